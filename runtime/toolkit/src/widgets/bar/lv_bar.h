/**
 * @file lv_bar.h
 * Bar: an indicator (INDICATOR part) filling the bar from a start value to the value, animated.
 */
#ifndef LV_BAR_H
#define LV_BAR_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    LV_BAR_MODE_NORMAL = 0,      /**< from the minimum to the value */
    LV_BAR_MODE_SYMMETRICAL = 1, /**< from zero (clamped into the range) to the value */
    LV_BAR_MODE_RANGE = 2,       /**< from the start value to the value */
} lv_bar_mode_t;

typedef enum {
    LV_BAR_ORIENTATION_AUTO = 0, /**< horizontal when at least as wide as high */
    LV_BAR_ORIENTATION_HORIZONTAL = 1,
    LV_BAR_ORIENTATION_VERTICAL = 2,
} lv_bar_orientation_t;

extern const lv_obj_class_t lv_bar_class;

/** A bar with the range 0..100 at 0. */
lv_obj_t *lv_bar_create(lv_obj_t *parent);
/** Value clamped into the range (and not below the start value in RANGE mode); LV_ANIM_ON slides
 *  the indicator there over the main part's anim_duration. */
void lv_bar_set_value(lv_obj_t *obj, int32_t value, lv_anim_enable_t anim);
/** Start of the indicator in RANGE mode (clamped into min..value); ignored in other modes. */
void lv_bar_set_start_value(lv_obj_t *obj, int32_t start_value, lv_anim_enable_t anim);
/** min > max is allowed and fills the bar from the other end. Values are clamped into the range. */
void lv_bar_set_range(lv_obj_t *obj, int32_t min, int32_t max);
void lv_bar_set_min_value(lv_obj_t *obj, int32_t min);
void lv_bar_set_max_value(lv_obj_t *obj, int32_t max);
void lv_bar_set_mode(lv_obj_t *obj, lv_bar_mode_t mode);
void lv_bar_set_orientation(lv_obj_t *obj, lv_bar_orientation_t orientation);
/** The value set last (the target while an animation runs). */
int32_t lv_bar_get_value(const lv_obj_t *obj);
int32_t lv_bar_get_start_value(const lv_obj_t *obj);
/** The smaller end of the range. */
int32_t lv_bar_get_min_value(const lv_obj_t *obj);
/** The larger end of the range. */
int32_t lv_bar_get_max_value(const lv_obj_t *obj);
lv_bar_mode_t lv_bar_get_mode(lv_obj_t *obj);
lv_bar_orientation_t lv_bar_get_orientation(lv_obj_t *obj);
/** Whether the bar is in SYMMETRICAL mode with a range around zero. */
bool lv_bar_is_symmetrical(lv_obj_t *obj);

#ifdef __cplusplus
}
#endif

#endif /* LV_BAR_H */
