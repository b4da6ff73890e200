/**
 * @file lv_arc.h
 * Arc: a background arc (MAIN), an indicator arc for the value (INDICATOR) and a knob (KNOB) the
 * user drags along the arc. Angles are degrees, 0 at 3 o'clock, growing clockwise.
 */
#ifndef LV_ARC_H
#define LV_ARC_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    LV_ARC_MODE_NORMAL = 0,      /**< indicator from the background's start to the value */
    LV_ARC_MODE_SYMMETRICAL = 1, /**< from the middle of the background to the value */
    LV_ARC_MODE_REVERSE = 2,     /**< from the background's end back to the value */
} lv_arc_mode_t;

extern const lv_obj_class_t lv_arc_class;

/** An arc with the background from 135 to 45 degrees, range 0..100, value 0. */
lv_obj_t *lv_arc_create(lv_obj_t *parent);
/** Indicator angles (the value is left as it is). */
void lv_arc_set_start_angle(lv_obj_t *obj, lv_value_precise_t start);
void lv_arc_set_end_angle(lv_obj_t *obj, lv_value_precise_t end);
void lv_arc_set_angles(lv_obj_t *obj, lv_value_precise_t start, lv_value_precise_t end);
/** Background angles; the indicator follows for the current value. */
void lv_arc_set_bg_start_angle(lv_obj_t *obj, lv_value_precise_t start);
void lv_arc_set_bg_end_angle(lv_obj_t *obj, lv_value_precise_t end);
void lv_arc_set_bg_angles(lv_obj_t *obj, lv_value_precise_t start, lv_value_precise_t end);
/** Rotation of the whole arc, degrees. */
void lv_arc_set_rotation(lv_obj_t *obj, int32_t rotation);
void lv_arc_set_mode(lv_obj_t *obj, lv_arc_mode_t type);
/** Value clamped into the range. */
void lv_arc_set_value(lv_obj_t *obj, int32_t value);
/** min > max is swapped; the value is clamped into the new range. */
void lv_arc_set_range(lv_obj_t *obj, int32_t min, int32_t max);
void lv_arc_set_min_value(lv_obj_t *obj, int32_t min);
void lv_arc_set_max_value(lv_obj_t *obj, int32_t max);
/** Fastest change while dragging, degrees per second (0: no limit). */
void lv_arc_set_change_rate(lv_obj_t *obj, uint32_t rate);
/** Offset of the knob along the arc, degrees. */
void lv_arc_set_knob_offset(lv_obj_t *obj, int32_t offset);
lv_value_precise_t lv_arc_get_angle_start(lv_obj_t *obj);
lv_value_precise_t lv_arc_get_angle_end(lv_obj_t *obj);
lv_value_precise_t lv_arc_get_bg_angle_start(lv_obj_t *obj);
lv_value_precise_t lv_arc_get_bg_angle_end(lv_obj_t *obj);
int32_t lv_arc_get_value(const lv_obj_t *obj);
int32_t lv_arc_get_min_value(const lv_obj_t *obj);
int32_t lv_arc_get_max_value(const lv_obj_t *obj);
lv_arc_mode_t lv_arc_get_mode(const lv_obj_t *obj);
int32_t lv_arc_get_rotation(const lv_obj_t *obj);
int32_t lv_arc_get_knob_offset(const lv_obj_t *obj);

#ifdef __cplusplus
}
#endif

#endif /* LV_ARC_H */
