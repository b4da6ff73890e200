/**
 * @file lv_obj_private.h
 * Layout of lv_obj_t, for widget classes of the toolkit (their instance structs begin with it).
 */
#ifndef LV_OBJ_PRIVATE_H
#define LV_OBJ_PRIVATE_H

#include "lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

/** One style attached to an object. */
typedef struct {
    lv_style_t *style;
    uint32_t selector : 24;
    uint32_t is_local : 1; /**< owned by the object (lv_obj_set_style_*) */
    uint32_t is_theme : 1; /**< added by the theme; below all others */
} lv_obj_style_t;

/** Rarely needed parts of an object, allocated on first use. */
typedef struct {
    lv_obj_t **children;
    uint32_t child_cnt;
    lv_event_list_t event_list;
    lv_point_t scroll; /**< content scrolled by this much (positive: content moved up/left) */
    int32_t ext_draw_size;
    /* Stored so that zeroed memory means the defaults: LV_DIR_ALL and LV_SCROLLBAR_MODE_AUTO. */
    uint8_t scroll_dir_inv;     /**< allowed scroll directions XOR LV_DIR_ALL */
    uint8_t scrollbar_mode_inv; /**< scrollbar mode XOR LV_SCROLLBAR_MODE_AUTO */
    uint8_t scroll_snap_x;
    uint8_t scroll_snap_y;
} lv_obj_spec_attr_t;

struct _lv_obj_t {
    const lv_obj_class_t *class_p;
    lv_obj_t *parent;
    lv_obj_spec_attr_t *spec_attr;
    lv_obj_style_t *styles;
    void *user_data;
    lv_area_t coords;
    uint32_t flags;
    lv_state_t state;
    uint32_t style_cnt : 8;
    uint32_t layout_inv : 1;     /**< own size or children's layout must be recomputed */
    uint32_t scr_layout_inv : 1; /**< (screens) some object of the tree needs a layout update */
    uint32_t is_deleting : 1;
    uint32_t w_layout : 1; /**< width set by the parent's layout (flex grow) */
    uint32_t h_layout : 1;
    uint32_t ext_draw_inv : 1;
    uint32_t del_queued : 1;
    uint32_t child_layout_inv : 1; /**< some descendant has layout_inv */
    uint32_t lay_done : 1;         /**< lay_* hold a finished size pass for the box lay_pw x lay_ph */
    /* Scratch of the layout pass: size and position relative to the parent's content origin. */
    int32_t lay_w;
    int32_t lay_h;
    int32_t lay_x;
    int32_t lay_y;
    int32_t lay_space[4];   /**< left, right, top, bottom space (padding + border) of the last pass */
    int32_t lay_pw, lay_ph; /**< the parent content box of the last size pass */
    uint32_t style_mask[3]; /**< union of the properties of all attached styles (valid when style_mask_ok) */
    uint8_t style_mask_ok;
    uint8_t lay_flex; /**< the last pass found a flex layout */
};

/** The object's children array (NULL when none). */
static inline lv_obj_t **lv_obj_get_children_array(const lv_obj_t *obj)
{
    return obj->spec_attr ? obj->spec_attr->children : (lv_obj_t **)0;
}

/** Mark obj and every object below it for the next layout pass (a change their sizes all follow). */
void lv_obj_mark_layout_as_dirty_recursive(lv_obj_t *obj);

/** Allocate spec_attr when missing. */
void lv_obj_allocate_spec_attr(lv_obj_t *obj);

/** Resolve prop in obj's own styles for part (no inheritance, no default); true when found. */
bool lv_obj_find_style_prop(const lv_obj_t *obj, lv_part_t part, lv_style_prop_t prop, lv_style_value_t *v);
/** The theme's way of adding styles (below all others) and of dropping them again. */
void lv_obj_add_theme_style(lv_obj_t *obj, const lv_style_t *style, lv_style_selector_t selector);
void lv_obj_remove_theme_styles(lv_obj_t *obj);
/** Style changes during construction are refreshed once, at the end. */
void lv_obj_enable_style_refresh(bool en);
/** Get told about every object just before it is freed (input devices drop their references). */
void lv_obj_add_delete_observer(void (*cb)(lv_obj_t *obj));

/** Pivot of obj's transform_rotation in screen coordinates. */
void lv_obj_get_transform_pivot(const lv_obj_t *obj, int32_t *px, int32_t *py);

/** Counts object deletions; the refresh and layout walks restart when it changes under them. */
uint32_t lv_obj_get_delete_count(void);

/* Used by the refresh: the base class's drawing of obj's main part. */
void lv_obj_init_draw_rect_dsc(lv_obj_t *obj, lv_part_t part, lv_draw_rect_dsc_t *draw_dsc);
/* Used by the base class: draw obj's scrollbars (LV_EVENT_DRAW_POST). */
void lv_obj_scrollbar_draw(lv_obj_t *obj, lv_layer_t *layer);
/* Redraw where obj's scrollbars can show (its children came, went or moved). */
void lv_obj_scrollbar_invalidate_tracks(lv_obj_t *obj);
/* Cached extra draw size (recomputed when marked). */
int32_t lv_obj_calculate_ext_draw_size(lv_obj_t *obj, lv_part_t part);

#ifdef __cplusplus
}
#endif

#endif /* LV_OBJ_PRIVATE_H */
