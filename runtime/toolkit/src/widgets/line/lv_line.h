/**
 * @file lv_line.h
 * Line: a polyline through caller-owned points, drawn with the line style properties.
 */
#ifndef LV_LINE_H
#define LV_LINE_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const lv_obj_class_t lv_line_class;

lv_obj_t *lv_line_create(lv_obj_t *parent);
/** Points relative to the widget's top-left corner. The array is not copied: it must live as long
 *  as the line uses it. Fewer than two points draw nothing. */
void lv_line_set_points(lv_obj_t *obj, const lv_point_precise_t points[], uint32_t point_num);
/** Count y downwards (false, default) or upwards from the bottom of the widget (true). */
void lv_line_set_y_invert(lv_obj_t *obj, bool en);
const lv_point_precise_t *lv_line_get_points(lv_obj_t *obj);
uint32_t lv_line_get_point_count(lv_obj_t *obj);
bool lv_line_get_y_invert(const lv_obj_t *obj);

#ifdef __cplusplus
}
#endif

#endif /* LV_LINE_H */
