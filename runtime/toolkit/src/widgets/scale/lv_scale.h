/**
 * @file lv_scale.h
 * Scale: a linear or round row of ticks with labels, and needles that point at values.
 * Major ticks are styled by LV_PART_INDICATOR, minor ticks by LV_PART_ITEMS (length and line
 * properties), the main line or arc by LV_PART_MAIN.
 */
#ifndef LV_SCALE_H
#define LV_SCALE_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LV_SCALE_TOTAL_TICK_COUNT_DEFAULT (11U)
#define LV_SCALE_MAJOR_TICK_EVERY_DEFAULT (5U)
#define LV_SCALE_LABEL_ENABLED_DEFAULT (1U)

typedef enum {
    LV_SCALE_MODE_HORIZONTAL_TOP = 0x00U,
    LV_SCALE_MODE_HORIZONTAL_BOTTOM = 0x01U,
    LV_SCALE_MODE_VERTICAL_LEFT = 0x02U,
    LV_SCALE_MODE_VERTICAL_RIGHT = 0x04U,
    LV_SCALE_MODE_ROUND_INNER = 0x08U,
    LV_SCALE_MODE_ROUND_OUTER = 0x10U,
    LV_SCALE_MODE_LAST
} lv_scale_mode_t;

extern const lv_obj_class_t lv_scale_class;

lv_obj_t *lv_scale_create(lv_obj_t *parent);
void lv_scale_set_mode(lv_obj_t *obj, lv_scale_mode_t mode);
lv_scale_mode_t lv_scale_get_mode(lv_obj_t *obj);
/** Ticks in all, major and minor (0 draws none). */
void lv_scale_set_total_tick_count(lv_obj_t *obj, uint32_t total_tick_count);
uint32_t lv_scale_get_total_tick_count(lv_obj_t *obj);
/** Every nth tick is a major one (0: none). */
void lv_scale_set_major_tick_every(lv_obj_t *obj, uint32_t major_tick_every);
uint32_t lv_scale_get_major_tick_every(lv_obj_t *obj);
void lv_scale_set_label_show(lv_obj_t *obj, bool show_label);
bool lv_scale_get_label_show(lv_obj_t *obj);
/** Values at the first and the last tick (max may be below min: a falling scale). */
void lv_scale_set_range(lv_obj_t *obj, int32_t min, int32_t max);
int32_t lv_scale_get_range_min_value(lv_obj_t *obj);
int32_t lv_scale_get_range_max_value(lv_obj_t *obj);
/** Degrees a round scale spans (clamped to 0 ... 360). */
void lv_scale_set_angle_range(lv_obj_t *obj, uint32_t angle_range);
uint32_t lv_scale_get_angle_range(lv_obj_t *obj);
/** Angle (degrees, 0 = 3 o'clock, clockwise) of a round scale's first tick. */
void lv_scale_set_rotation(lv_obj_t *obj, int32_t rotation);
int32_t lv_scale_get_rotation(lv_obj_t *obj);
/** Texts of the major ticks' labels: a caller-owned NULL-terminated array that must outlive its
 *  use (NULL: the tick values). Ticks beyond the array's end get no label. */
void lv_scale_set_text_src(lv_obj_t *obj, const char *txt_src[]);
/** Draw the ticks after the children (over them). */
void lv_scale_set_post_draw(lv_obj_t *obj, bool en);
/** Draw the ticks over the main line or arc. */
void lv_scale_set_draw_ticks_on_top(lv_obj_t *obj, bool en);
/** Point a line widget from the scale's centre towards value, needle_length px long (negative:
 *  to the ticks). The scale owns the line's two points until the scale or the line goes. */
void lv_scale_set_line_needle_value(lv_obj_t *obj, lv_obj_t *needle_line, int32_t needle_length, int32_t value);
/** Rotate an image about its pivot, placed at the scale's centre, to point at value. */
void lv_scale_set_image_needle_value(lv_obj_t *obj, lv_obj_t *needle_img, int32_t value);

#ifdef __cplusplus
}
#endif

#endif /* LV_SCALE_H */
