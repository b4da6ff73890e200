/**
 * @file lv_refr.h
 * The refresh: layout, drawing of dirty areas and flushing.
 */
#ifndef LV_REFR_H
#define LV_REFR_H

#include "../misc/lv_types.h"
#include "../misc/lv_area.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Refresh disp now (NULL: every display): layout, draw the dirty areas, flush. */
void lv_refr_now(lv_display_t *disp);
/** Mark an area of disp dirty (NULL area: the whole screen). Joined with the other dirty areas at
 *  the next refresh; beyond LV_INV_BUF_SIZE areas the whole screen is redrawn. */
void lv_inv_area(lv_display_t *disp, const lv_area_t *area_p);
/** The display being refreshed, while a refresh runs. */
lv_display_t *lv_refr_get_disp_refreshing(void);
/** Draw obj and its children onto layer (clipped to the layer's clip area). */
void lv_obj_redraw(lv_layer_t *layer, lv_obj_t *obj);
/** The radius obj's children are cut to where they are drawn in area (clip corner), 0 when area reaches
 *  none of its rounded corners or obj does not cut them. */
int32_t lv_obj_get_clip_corner_radius(lv_obj_t *obj, const lv_area_t *area);
/** The refresh timer's callback. */
void lv_display_refr_timer(lv_timer_t *timer);

#ifdef __cplusplus
}
#endif

#endif /* LV_REFR_H */
