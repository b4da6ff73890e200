/**
 * @file lv_bar_private.h
 * Instance layout of bars, for the slider class that extends them.
 */
#ifndef LV_BAR_PRIVATE_H
#define LV_BAR_PRIVATE_H

#include "lv_bar.h"
#include "../../core/lv_obj_private.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Animation of one bar value: state -1 when idle, else 0..256 along from anim_start to anim_end. */
typedef struct {
    lv_obj_t *bar;
    int32_t anim_start;
    int32_t anim_end;
    int32_t anim_state;
} lv_bar_anim_t;

#define LV_BAR_ANIM_STATE_INV (-1)
#define LV_BAR_ANIM_STATE_END 256

typedef struct {
    lv_obj_t obj;
    int32_t cur_value;
    int32_t min_value;
    int32_t max_value;
    int32_t start_value;
    lv_area_t indic_area; /**< where the indicator was drawn last (absolute) */
    bool indic_drawn;     /**< indic_area is valid */
    bool val_reversed;    /**< range given with min > max */
    lv_bar_mode_t mode;
    lv_bar_orientation_t orientation;
    lv_bar_anim_t cur_value_anim;
    lv_bar_anim_t start_value_anim;
} lv_bar_t;

/** Whether the bar is laid out vertically now (orientation or, for AUTO, its shape). */
bool lv_bar_is_vertical(const lv_obj_t *obj);
/** Compute the indicator area for the current (animated) values. */
void lv_bar_calc_indicator(lv_obj_t *obj, lv_area_t *indic);

#ifdef __cplusplus
}
#endif

#endif /* LV_BAR_PRIVATE_H */
