/**
 * @file lv_widgets2_theme.h
 * The default-theme table of the chart, scale, drop-down, roller, table, tab view, tile view and
 * menu classes (for tests and for anyone restyling them).
 */
#ifndef LV_WIDGETS2_THEME_H
#define LV_WIDGETS2_THEME_H

#include "../../core/lv_obj.h"
#include "lv_chart.h"
#include "../scale/lv_scale.h"
#include "../dropdown/lv_dropdown.h"
#include "../roller/lv_roller.h"
#include "../table/lv_table.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    const lv_obj_class_t * cls;   /**< exact class the row styles */
    lv_style_selector_t selector; /**< part | state */
    lv_style_prop_t prop;
    int32_t value;                /**< colours as 0xRRGGBB */
} lv_widgets2_theme_row_t;

const lv_widgets2_theme_row_t * lv_widgets2_theme_get_rows(size_t * cnt);

#ifdef __cplusplus
}
#endif

#endif /* LV_WIDGETS2_THEME_H */
