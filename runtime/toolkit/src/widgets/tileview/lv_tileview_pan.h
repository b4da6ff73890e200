/**
 * @file lv_tileview_pan.h
 * Paging by dragging for the tab view and the tile view: a container whose content is moved by
 * its scroll offset, one page at a time, with an animation that settles on a page.
 */
#ifndef LV_TILEVIEW_PAN_H
#define LV_TILEVIEW_PAN_H

#include "../lv_widgets_private.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct lv_tileview_pan_t lv_tileview_pan_t;
/** Told when the pan settled on the page at (col, row) after a drag. */
typedef void (*lv_tileview_pan_settled_cb_t)(lv_tileview_pan_t *pan, int32_t col, int32_t row);
/** May the drag leave page (col, row) towards dir (LV_DIR_LEFT: to the page on the left ...)? */
typedef bool (*lv_tileview_pan_allowed_cb_t)(lv_tileview_pan_t *pan, int32_t col, int32_t row, lv_dir_t dir);

struct lv_tileview_pan_t {
    lv_obj_t *cont;  /**< the container whose scroll offset shows the pages */
    lv_obj_t *owner; /**< the widget the pan belongs to */
    int32_t sx, sy, tx, ty;
    int32_t col, row; /**< the page shown (or being settled on) */
    lv_point_t drag;  /**< movement of the current press */
    lv_tileview_pan_settled_cb_t settled_cb;
    lv_tileview_pan_allowed_cb_t allowed_cb;
    uint8_t dragging : 1;
    uint8_t drag_dir : 2; /**< 0 none, 1 horizontal, 2 vertical */
};

/** Show page (col, row): at once, or animated over the owner's anim_duration style (default 300 ms). */
void lv_tileview_pan_go(lv_tileview_pan_t *pan, int32_t col, int32_t row, bool anim);
/** Feed the container's input events (PRESSED, PRESSING, RELEASED, PRESS_LOST). */
void lv_tileview_pan_event(lv_tileview_pan_t *pan, lv_event_t *e);
/** Put the offset back on the current page (after a size change). */
void lv_tileview_pan_refresh(lv_tileview_pan_t *pan);
/** Stop its animation (before the pan's memory goes). */
void lv_tileview_pan_stop(lv_tileview_pan_t *pan);

#ifdef __cplusplus
}
#endif

#endif /* LV_TILEVIEW_PAN_H */
