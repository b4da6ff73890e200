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
#include "../tabview/lv_tabview.h"
#include "../tileview/lv_tileview.h"
#include "../menu/lv_menu.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    const lv_obj_class_t *cls;    /**< exact class the row styles */
    lv_style_selector_t selector; /**< part | state */
    lv_style_prop_t prop;
    int32_t value; /**< colours as 0xRRGGBB */
} lv_widgets2_theme_row_t;

const lv_widgets2_theme_row_t *lv_widgets2_theme_get_rows(size_t *cnt);

/* Keys of the table for parts that widgets build from plain objects and buttons (never classes
 * of real objects). */
extern const lv_obj_class_t lv_w2_role_tab_bar;
extern const lv_obj_class_t lv_w2_role_tab_button;
extern const lv_obj_class_t lv_w2_role_tab_content;
extern const lv_obj_class_t lv_w2_role_tab_page;
extern const lv_obj_class_t lv_w2_role_menu_header;
extern const lv_obj_class_t lv_w2_role_menu_back;

/** Replace obj's theme styles by the rows of a role (nothing under another theme). */
void lv_widgets2_theme_apply_as(lv_obj_t *obj, const lv_obj_class_t *role);

#ifdef __cplusplus
}
#endif

#endif /* LV_WIDGETS2_THEME_H */
