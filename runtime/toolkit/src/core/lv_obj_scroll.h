/**
 * @file lv_obj_scroll.h
 * Scrolling of an object's content: offsets, bounds, allowed directions, snapping, scrollbars.
 *
 * The scroll offset is how far the content is moved up/left: children's screen positions include
 * it, their own x/y do not. Scrolling by a positive dx/dy moves the content right/down.
 */
#ifndef LV_OBJ_SCROLL_H
#define LV_OBJ_SCROLL_H

#include "lv_obj.h"
#include "../misc/lv_anim.h"

#ifdef __cplusplus
extern "C" {
#endif

/** How children align to the visible area when scrolling stops. */
typedef enum {
    LV_SCROLL_SNAP_NONE = 0,
    LV_SCROLL_SNAP_START = 1,
    LV_SCROLL_SNAP_END = 2,
    LV_SCROLL_SNAP_CENTER = 3,
} lv_scroll_snap_t;

/** When the scrollbars show. */
typedef enum {
    LV_SCROLLBAR_MODE_OFF = 0,
    LV_SCROLLBAR_MODE_ON = 1,
    LV_SCROLLBAR_MODE_ACTIVE = 2, /**< while the object scrolls */
    LV_SCROLLBAR_MODE_AUTO = 3,   /**< when the content overflows */
} lv_scrollbar_mode_t;

void lv_obj_set_scrollbar_mode(lv_obj_t *obj, lv_scrollbar_mode_t mode);
lv_scrollbar_mode_t lv_obj_get_scrollbar_mode(const lv_obj_t *obj);
/** Directions a drag may scroll obj in (LV_DIR_ALL by default). */
void lv_obj_set_scroll_dir(lv_obj_t *obj, lv_dir_t dir);
lv_dir_t lv_obj_get_scroll_dir(const lv_obj_t *obj);
void lv_obj_set_scroll_snap_x(lv_obj_t *obj, lv_scroll_snap_t align);
void lv_obj_set_scroll_snap_y(lv_obj_t *obj, lv_scroll_snap_t align);
lv_scroll_snap_t lv_obj_get_scroll_snap_x(const lv_obj_t *obj);
lv_scroll_snap_t lv_obj_get_scroll_snap_y(const lv_obj_t *obj);

/** Pixels of content hidden above / below / left / right of the visible area (negative: room to spare). */
int32_t lv_obj_get_scroll_top(lv_obj_t *obj);
int32_t lv_obj_get_scroll_bottom(lv_obj_t *obj);
int32_t lv_obj_get_scroll_left(lv_obj_t *obj);
int32_t lv_obj_get_scroll_right(lv_obj_t *obj);
/** Where the running scroll animations end (the current offset when none runs). */
void lv_obj_get_scroll_end(lv_obj_t *obj, lv_point_t *end);

/** Move the content by dx/dy (positive: right/down), without bounds. */
void lv_obj_scroll_by(lv_obj_t *obj, int32_t dx, int32_t dy, lv_anim_enable_t anim_en);
/** As lv_obj_scroll_by, but the result stays within the content. */
void lv_obj_scroll_by_bounded(lv_obj_t *obj, int32_t dx, int32_t dy, lv_anim_enable_t anim_en);
/** Scroll so that the offset becomes x/y. */
void lv_obj_scroll_to(lv_obj_t *obj, int32_t x, int32_t y, lv_anim_enable_t anim_en);
void lv_obj_scroll_to_x(lv_obj_t *obj, int32_t x, lv_anim_enable_t anim_en);
void lv_obj_scroll_to_y(lv_obj_t *obj, int32_t y, lv_anim_enable_t anim_en);
/** Scroll obj's parent so that obj becomes visible in it. */
void lv_obj_scroll_to_view(lv_obj_t *obj, lv_anim_enable_t anim_en);
/** Scroll every ancestor so that obj becomes visible on the screen. */
void lv_obj_scroll_to_view_recursive(lv_obj_t *obj, lv_anim_enable_t anim_en);
/** True while obj is dragged, thrown or animated. */
bool lv_obj_is_scrolling(const lv_obj_t *obj);
/** Scroll to the nearest snap position of obj's children. */
void lv_obj_update_snap(lv_obj_t *obj, lv_anim_enable_t anim_en);
/** The areas of obj's scrollbars (empty, x2 < x1, when not shown). */
void lv_obj_get_scrollbar_area(lv_obj_t *obj, lv_area_t *hor, lv_area_t *ver);
/** Redraw the scrollbars. */
void lv_obj_scrollbar_invalidate(lv_obj_t *obj);

#ifdef __cplusplus
}
#endif

#endif /* LV_OBJ_SCROLL_H */
