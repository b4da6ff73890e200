/**
 * @file lv_chart.h
 * Chart: line, bar and scatter series over division lines, with cursors.
 */
#ifndef LV_CHART_H
#define LV_CHART_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

/** A value that draws no point. */
#define LV_CHART_POINT_NONE (INT32_MAX)

typedef enum {
    LV_CHART_TYPE_NONE = 0,
    LV_CHART_TYPE_LINE = 1,
    LV_CHART_TYPE_BAR = 2,
    LV_CHART_TYPE_STACKED = 3,
    LV_CHART_TYPE_SCATTER = 4,
} lv_chart_type_t;

typedef enum {
    LV_CHART_UPDATE_MODE_SHIFT = 0,    /**< new values push the old ones to the left */
    LV_CHART_UPDATE_MODE_CIRCULAR = 1, /**< new values overwrite the oldest in place */
} lv_chart_update_mode_t;

typedef enum {
    LV_CHART_AXIS_PRIMARY_Y = 0x00,
    LV_CHART_AXIS_SECONDARY_Y = 0x01,
    LV_CHART_AXIS_PRIMARY_X = 0x02,
    LV_CHART_AXIS_SECONDARY_X = 0x04,
    LV_CHART_AXIS_LAST,
} lv_chart_axis_t;

struct _lv_chart_series_t {
    int32_t *x_points; /**< scatter charts only (NULL otherwise) */
    int32_t *y_points;
    lv_color_t color;
    uint32_t start_point; /**< index of the oldest value (where the next value goes) */
    uint32_t hidden : 1;
    uint32_t x_axis_sec : 1;
    uint32_t y_axis_sec : 1;
};

struct _lv_chart_cursor_t {
    lv_point_t pos; /**< used when no series is given */
    int32_t point_id;
    lv_color_t color;
    lv_chart_series_t *ser;
    lv_dir_t dir;
    uint32_t pos_set : 1;
};

extern const lv_obj_class_t lv_chart_class;

lv_obj_t *lv_chart_create(lv_obj_t *parent);
void lv_chart_set_type(lv_obj_t *obj, lv_chart_type_t type);
lv_chart_type_t lv_chart_get_type(const lv_obj_t *obj);
/** Points per series (at least 1); values are kept in the order they show. */
void lv_chart_set_point_count(lv_obj_t *obj, uint32_t cnt);
uint32_t lv_chart_get_point_count(const lv_obj_t *obj);
void lv_chart_set_update_mode(lv_obj_t *obj, lv_chart_update_mode_t update_mode);
/** Range of an axis; max <= min gives min .. min + 1. */
void lv_chart_set_axis_range(lv_obj_t *obj, lv_chart_axis_t axis, int32_t min, int32_t max);
void lv_chart_set_div_line_count(lv_obj_t *obj, uint8_t hdiv, uint8_t vdiv);

lv_chart_series_t *lv_chart_add_series(lv_obj_t *obj, lv_color_t color, lv_chart_axis_t axis);
/** Remove and free a series of this chart (cursors on it lose it); other pointers are ignored. */
void lv_chart_remove_series(lv_obj_t *obj, lv_chart_series_t *series);
/** True when series is a live series of this chart. */
bool lv_chart_has_series(const lv_obj_t *obj, const lv_chart_series_t *series);
/** Series after ser (NULL: the first), NULL at the end or for a foreign ser. */
lv_chart_series_t *lv_chart_get_series_next(const lv_obj_t *obj, const lv_chart_series_t *ser);
void lv_chart_hide_series(lv_obj_t *chart, lv_chart_series_t *series, bool hide);
void lv_chart_set_series_color(lv_obj_t *chart, lv_chart_series_t *series, lv_color_t color);
lv_color_t lv_chart_get_series_color(lv_obj_t *chart, const lv_chart_series_t *series);

void lv_chart_set_all_value(lv_obj_t *obj, lv_chart_series_t *ser, int32_t value);
/** Append a value: the newest point (shift mode) or the next slot (circular mode). */
void lv_chart_set_next_value(lv_obj_t *obj, lv_chart_series_t *ser, int32_t value);
void lv_chart_set_next_value2(lv_obj_t *obj, lv_chart_series_t *ser, int32_t x_value, int32_t y_value);
/** Set the first values_cnt points (at most the point count) in the order they show. */
void lv_chart_set_series_values(lv_obj_t *obj, lv_chart_series_t *ser, const int32_t values[], size_t values_cnt);
/** Set the value of the id-th slot of the series' array. */
void lv_chart_set_series_value_by_id(lv_obj_t *obj, lv_chart_series_t *ser, uint32_t id, int32_t value);
int32_t *lv_chart_get_series_y_array(const lv_obj_t *obj, lv_chart_series_t *ser);
uint32_t lv_chart_get_x_start_point(const lv_obj_t *obj, lv_chart_series_t *ser);

lv_chart_cursor_t *lv_chart_add_cursor(lv_obj_t *obj, lv_color_t color, lv_dir_t dir);
bool lv_chart_has_cursor(const lv_obj_t *obj, const lv_chart_cursor_t *cursor);
void lv_chart_remove_cursor(lv_obj_t *obj, lv_chart_cursor_t *cursor);
void lv_chart_set_cursor_pos(lv_obj_t *chart, lv_chart_cursor_t *cursor, lv_point_t *pos);
/** Put the cursor on the point_id-th shown point of ser (ser NULL or foreign: no series). */
void lv_chart_set_cursor_point(lv_obj_t *chart, lv_chart_cursor_t *cursor, lv_chart_series_t *ser, uint32_t point_id);
lv_point_t lv_chart_get_cursor_point(lv_obj_t *chart, lv_chart_cursor_t *cursor);

/** Position of the id-th shown point relative to the chart's top-left corner ((0,0) when invalid). */
void lv_chart_get_point_pos_by_id(lv_obj_t *obj, lv_chart_series_t *ser, uint32_t id, lv_point_t *p_out);
/** Index of the pressed point, LV_CHART_POINT_NONE when none. */
uint32_t lv_chart_get_pressed_point(const lv_obj_t *obj);
/** Redraw with the current data (after writing into the arrays directly). */
void lv_chart_refresh(lv_obj_t *obj);

#ifdef __cplusplus
}
#endif

#endif /* LV_CHART_H */
