/**
 * @file lv_obj.h
 * The base object: tree, flags, states, user data, events, geometry.
 */
#ifndef LV_OBJ_H
#define LV_OBJ_H

#include "../misc/lv_types.h"
#include "../misc/lv_area.h"
#include "../misc/lv_color.h"
#include "../misc/lv_event.h"
#include "../misc/lv_style.h"
#include "../misc/lv_anim.h"
#include "lv_obj_class.h"

#ifdef __cplusplus
extern "C" {
#endif

/* States: an object has any combination of these. */
enum {
    LV_STATE_DEFAULT = 0x0000,
    LV_STATE_CHECKED = 0x0001,
    LV_STATE_FOCUSED = 0x0002,
    LV_STATE_FOCUS_KEY = 0x0004,
    LV_STATE_EDITED = 0x0008,
    LV_STATE_HOVERED = 0x0010,
    LV_STATE_PRESSED = 0x0020,
    LV_STATE_SCROLLED = 0x0040,
    LV_STATE_DISABLED = 0x0080,
    LV_STATE_USER_1 = 0x1000,
    LV_STATE_USER_2 = 0x2000,
    LV_STATE_USER_3 = 0x4000,
    LV_STATE_USER_4 = 0x8000,
    LV_STATE_ANY = 0xFFFF,
};

/* Parts: the pieces of a widget that styles address (the high bits of a selector). */
enum {
    LV_PART_MAIN = 0x000000,
    LV_PART_SCROLLBAR = 0x010000,
    LV_PART_INDICATOR = 0x020000,
    LV_PART_KNOB = 0x030000,
    LV_PART_SELECTED = 0x040000,
    LV_PART_ITEMS = 0x050000,
    LV_PART_CURSOR = 0x060000,
    LV_PART_CUSTOM_FIRST = 0x080000,
    LV_PART_ANY = 0x0F0000,
};

typedef enum {
    LV_OBJ_FLAG_HIDDEN = (1L << 0),
    LV_OBJ_FLAG_CLICKABLE = (1L << 1),
    LV_OBJ_FLAG_CLICK_FOCUSABLE = (1L << 2),
    LV_OBJ_FLAG_CHECKABLE = (1L << 3),
    LV_OBJ_FLAG_SCROLLABLE = (1L << 4),
    LV_OBJ_FLAG_SCROLL_ELASTIC = (1L << 5),
    LV_OBJ_FLAG_SCROLL_MOMENTUM = (1L << 6),
    LV_OBJ_FLAG_SCROLL_ONE = (1L << 7),
    LV_OBJ_FLAG_SCROLL_CHAIN_HOR = (1L << 8),
    LV_OBJ_FLAG_SCROLL_CHAIN_VER = (1L << 9),
    LV_OBJ_FLAG_SCROLL_CHAIN = (LV_OBJ_FLAG_SCROLL_CHAIN_HOR | LV_OBJ_FLAG_SCROLL_CHAIN_VER),
    LV_OBJ_FLAG_SCROLL_ON_FOCUS = (1L << 10),
    LV_OBJ_FLAG_SCROLL_WITH_ARROW = (1L << 11),
    LV_OBJ_FLAG_SNAPPABLE = (1L << 12),
    LV_OBJ_FLAG_PRESS_LOCK = (1L << 13),
    LV_OBJ_FLAG_EVENT_BUBBLE = (1L << 14),
    LV_OBJ_FLAG_GESTURE_BUBBLE = (1L << 15),
    LV_OBJ_FLAG_ADV_HITTEST = (1L << 16),
    LV_OBJ_FLAG_IGNORE_LAYOUT = (1L << 17),
    LV_OBJ_FLAG_FLOATING = (1L << 18),
    LV_OBJ_FLAG_SEND_DRAW_TASK_EVENTS = (1L << 19),
    LV_OBJ_FLAG_OVERFLOW_VISIBLE = (1L << 20),
    LV_OBJ_FLAG_EVENT_TRICKLE = (1L << 21),
    LV_OBJ_FLAG_STATE_TRICKLE = (1L << 22),
    LV_OBJ_FLAG_LAYOUT_1 = (1L << 23),
    LV_OBJ_FLAG_LAYOUT_2 = (1L << 24),
    LV_OBJ_FLAG_FLEX_IN_NEW_TRACK = LV_OBJ_FLAG_LAYOUT_1,
    LV_OBJ_FLAG_WIDGET_1 = (1L << 25),
    LV_OBJ_FLAG_WIDGET_2 = (1L << 26),
    LV_OBJ_FLAG_USER_1 = (1L << 27),
    LV_OBJ_FLAG_USER_2 = (1L << 28),
    LV_OBJ_FLAG_USER_3 = (1L << 29),
    LV_OBJ_FLAG_USER_4 = (1L << 30),
} lv_obj_flag_t;

typedef enum {
    LV_COVER_RES_COVER = 0,
    LV_COVER_RES_NOT_COVER = 1,
    LV_COVER_RES_MASKED = 2,
} lv_cover_res_t;

/** Parameter of LV_EVENT_HIT_TEST: set res false to let the point pass through. */
typedef struct {
    const lv_point_t *point;
    bool res;
} lv_hit_test_info_t;

/** Parameter of LV_EVENT_COVER_CHECK. */
typedef struct {
    lv_cover_res_t res;
    const lv_area_t *area;
} lv_cover_check_info_t;

extern const lv_obj_class_t lv_obj_class;

/* ---- create, delete, tree ---- */

/** A base object under parent; NULL parent makes a screen of the default display. */
lv_obj_t *lv_obj_create(lv_obj_t *parent);
/** Delete obj and its children (each child gets LV_EVENT_DELETE before its parent). Safe inside any
 *  event callback, the object's own included; a delete requested while another delete sends its
 *  LV_EVENT_DELETE events runs right after that one. */
void lv_obj_delete(lv_obj_t *obj);
/** Delete all children of obj. */
void lv_obj_clean(lv_obj_t *obj);
/** Delete obj on the next timer pass. */
void lv_obj_delete_async(lv_obj_t *obj);
/** Delete obj after delay_ms. */
void lv_obj_delete_delayed(lv_obj_t *obj, uint32_t delay_ms);
/** True when obj is an object that still exists on some display (walks every screen and layer). */
bool lv_obj_is_valid(const lv_obj_t *obj);
void lv_obj_set_parent(lv_obj_t *obj, lv_obj_t *parent);
lv_obj_t *lv_obj_get_parent(const lv_obj_t *obj);
lv_obj_t *lv_obj_get_screen(const lv_obj_t *obj);
lv_display_t *lv_obj_get_display(const lv_obj_t *obj);
/** Child at idx; a negative idx counts from the end (-1: the last). */
lv_obj_t *lv_obj_get_child(const lv_obj_t *obj, int32_t idx);
uint32_t lv_obj_get_child_count(const lv_obj_t *obj);
/** Index among the parent's children, -1 without a parent. */
int32_t lv_obj_get_index(const lv_obj_t *obj);
/** Move obj to index among its siblings (negative: from the end). */
void lv_obj_move_to_index(lv_obj_t *obj, int32_t index);
void lv_obj_move_foreground(lv_obj_t *obj);
void lv_obj_move_background(lv_obj_t *obj);
void lv_obj_swap(lv_obj_t *obj1, lv_obj_t *obj2);

/* ---- classes ---- */

const lv_obj_class_t *lv_obj_get_class(const lv_obj_t *obj);
/** True when obj's class is exactly class_p. */
bool lv_obj_check_type(const lv_obj_t *obj, const lv_obj_class_t *class_p);
/** True when obj's class is class_p or derives from it. */
bool lv_obj_has_class(const lv_obj_t *obj, const lv_obj_class_t *class_p);

/* ---- flags, states, user data ---- */

void lv_obj_add_flag(lv_obj_t *obj, lv_obj_flag_t f);
void lv_obj_remove_flag(lv_obj_t *obj, lv_obj_flag_t f);
void lv_obj_update_flag(lv_obj_t *obj, lv_obj_flag_t f, bool v);
/** True when all bits of f are set. */
bool lv_obj_has_flag(const lv_obj_t *obj, lv_obj_flag_t f);
/** True when any bit of f is set. */
bool lv_obj_has_flag_any(const lv_obj_t *obj, lv_obj_flag_t f);
void lv_obj_add_state(lv_obj_t *obj, lv_state_t state);
void lv_obj_remove_state(lv_obj_t *obj, lv_state_t state);
void lv_obj_set_state(lv_obj_t *obj, lv_state_t state, bool v);
lv_state_t lv_obj_get_state(const lv_obj_t *obj);
/** True when any bit of state is set. */
bool lv_obj_has_state(const lv_obj_t *obj, lv_state_t state);
void lv_obj_set_user_data(lv_obj_t *obj, void *user_data);
void *lv_obj_get_user_data(lv_obj_t *obj);

/* ---- events ---- */

/** Add a handler for filter (LV_EVENT_ALL: every code; | LV_EVENT_PREPROCESS: before the class).
 *  Handlers of one code run in the order they were added. */
lv_event_dsc_t *lv_obj_add_event_cb(lv_obj_t *obj, lv_event_cb_t event_cb, lv_event_code_t filter, void *user_data);
uint32_t lv_obj_get_event_count(lv_obj_t *obj);
lv_event_dsc_t *lv_obj_get_event_dsc(lv_obj_t *obj, uint32_t index);
bool lv_obj_remove_event(lv_obj_t *obj, uint32_t index);
/** Remove the first handler with event_cb. */
bool lv_obj_remove_event_cb(lv_obj_t *obj, lv_event_cb_t event_cb);
bool lv_obj_remove_event_dsc(lv_obj_t *obj, lv_event_dsc_t *dsc);
/** Remove every handler with event_cb and user_data (user_data NULL: any); returns how many. */
uint32_t lv_obj_remove_event_cb_with_user_data(lv_obj_t *obj, lv_event_cb_t event_cb, void *user_data);
/** Send an event to obj: preprocess handlers, the class, the handlers, then the parents when it
 *  bubbles. LV_RESULT_INVALID when obj was deleted meanwhile. */
lv_result_t lv_obj_send_event(lv_obj_t *obj, lv_event_code_t event_code, void *param);
lv_obj_t *lv_event_get_target_obj(lv_event_t *e);
lv_obj_t *lv_event_get_current_target_obj(lv_event_t *e);
/** Layer to draw on, in the draw events. */
lv_layer_t *lv_event_get_layer(lv_event_t *e);
/** In LV_EVENT_REFR_EXT_DRAW_SIZE: grow the extra draw size to at least size. */
void lv_event_set_ext_draw_size(lv_event_t *e, int32_t size);
/** In LV_EVENT_GET_SELF_SIZE: the point whose x/y the handler raises to its content size. */
lv_point_t *lv_event_get_self_size_info(lv_event_t *e);
lv_hit_test_info_t *lv_event_get_hit_test_info(lv_event_t *e);
const lv_area_t *lv_event_get_cover_area(lv_event_t *e);
void lv_event_set_cover_res(lv_event_t *e, lv_cover_res_t res);

/* ---- geometry ---- */

void lv_obj_set_pos(lv_obj_t *obj, int32_t x, int32_t y);
void lv_obj_set_x(lv_obj_t *obj, int32_t x);
void lv_obj_set_y(lv_obj_t *obj, int32_t y);
/** Size in px, lv_pct(v) of the parent's content size, or LV_SIZE_CONTENT. */
void lv_obj_set_size(lv_obj_t *obj, int32_t w, int32_t h);
void lv_obj_set_width(lv_obj_t *obj, int32_t w);
void lv_obj_set_height(lv_obj_t *obj, int32_t h);
/** Size of the content area (inside padding and border). */
void lv_obj_set_content_width(lv_obj_t *obj, int32_t w);
void lv_obj_set_content_height(lv_obj_t *obj, int32_t h);
void lv_obj_set_align(lv_obj_t *obj, lv_align_t align);
/** Align inside the parent's content area with an offset. */
void lv_obj_align(lv_obj_t *obj, lv_align_t align, int32_t x_ofs, int32_t y_ofs);
/** Align to another object (NULL: the parent), inside or outside it; computed now. */
void lv_obj_align_to(lv_obj_t *obj, const lv_obj_t *base, lv_align_t align, int32_t x_ofs, int32_t y_ofs);
void lv_obj_center(lv_obj_t *obj);
/** Absolute coordinates, inclusive. */
void lv_obj_get_coords(const lv_obj_t *obj, lv_area_t *coords);
/** Position relative to the parent's content origin (inside border and padding, scroll included). */
int32_t lv_obj_get_x(const lv_obj_t *obj);
int32_t lv_obj_get_y(const lv_obj_t *obj);
int32_t lv_obj_get_x2(const lv_obj_t *obj);
int32_t lv_obj_get_y2(const lv_obj_t *obj);
/** x, y as set (style), before alignment. */
int32_t lv_obj_get_x_aligned(const lv_obj_t *obj);
int32_t lv_obj_get_y_aligned(const lv_obj_t *obj);
int32_t lv_obj_get_width(const lv_obj_t *obj);
int32_t lv_obj_get_height(const lv_obj_t *obj);
int32_t lv_obj_get_content_width(const lv_obj_t *obj);
int32_t lv_obj_get_content_height(const lv_obj_t *obj);
void lv_obj_get_content_coords(const lv_obj_t *obj, lv_area_t *area);
/** Width and height the object's own content needs (LV_EVENT_GET_SELF_SIZE). */
int32_t lv_obj_get_self_width(const lv_obj_t *obj);
int32_t lv_obj_get_self_height(const lv_obj_t *obj);
/** Recompute positions and sizes of obj's screen now, when anything changed. */
void lv_obj_update_layout(const lv_obj_t *obj);
/** Mark the layout of obj's screen as needing an update. */
void lv_obj_mark_layout_as_dirty(lv_obj_t *obj);
/** Redraw obj (with its extra draw size) at the next refresh. */
void lv_obj_invalidate(const lv_obj_t *obj);
/** Redraw an area (absolute coordinates) of obj at the next refresh. */
void lv_obj_invalidate_area(const lv_obj_t *obj, const lv_area_t *area);
/** Clip area to what of obj is visible (inside its parents, on a shown screen); false if nothing. */
bool lv_obj_area_is_visible(const lv_obj_t *obj, lv_area_t *area);
bool lv_obj_is_visible(const lv_obj_t *obj);
/** Ask obj for its extra draw size again (shadow, outline, ...). */
void lv_obj_refresh_ext_draw_size(lv_obj_t *obj);
int32_t lv_obj_get_ext_draw_size(const lv_obj_t *obj);
/** Coordinates of obj after its transform (rotation), the box around the rotated area. */
void lv_obj_get_transformed_area(const lv_obj_t *obj, lv_area_t *area, bool recursive, bool inv);
bool lv_obj_hit_test(lv_obj_t *obj, const lv_point_t *point);
/** Recompute obj's size from its styles now; true when it changed. */
bool lv_obj_refr_size(lv_obj_t *obj);
void lv_obj_refr_pos(lv_obj_t *obj);
/** Move obj (and its children) by a delta without touching its styles. */
void lv_obj_move_children_by(lv_obj_t *obj, int32_t x_diff, int32_t y_diff, bool ignore_floating);
/** Scroll offset of the content (set by the scrolling code). */
int32_t lv_obj_get_scroll_x(const lv_obj_t *obj);
int32_t lv_obj_get_scroll_y(const lv_obj_t *obj);
/** Set the scroll offset directly (no animation, no events). */
void lv_obj_set_scroll_offset(lv_obj_t *obj, int32_t x, int32_t y);

#ifdef __cplusplus
}
#endif

#include "lv_obj_style.h"
#include "lv_obj_draw.h"

#endif /* LV_OBJ_H */
