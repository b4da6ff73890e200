/**
 * @file lv_theme_default.h
 * The default theme (light). Its values are listed in lv_theme_default.cpp.
 */
#ifndef LV_THEME_DEFAULT_H
#define LV_THEME_DEFAULT_H

#include "../lv_theme.h"
#include "../../misc/lv_style.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/** (Re)initialise the default theme for disp and return it. dark is accepted and ignored (light only). */
lv_theme_t *lv_theme_default_init(lv_display_t *disp, lv_color_t color_primary, lv_color_t color_secondary, bool dark,
                                  const lv_font_t *font);
lv_theme_t *lv_theme_default_get(void);
bool lv_theme_default_is_inited(void);
void lv_theme_default_deinit(void);

/** One row of the default theme: the value of one style property of a class's part and state. */
typedef struct {
    const lv_obj_class_t *cls;    /**< exact class the row styles (or the key of a part's role) */
    lv_style_selector_t selector; /**< part | state */
    lv_style_prop_t prop;
    int32_t value;           /**< colours as 0xRRGGBB; pointers (filter, image) by index, see the table */
    uint8_t follows_primary; /**< a colour that takes the theme's primary colour instead of value */
} lv_theme_default_row_t;

/** The theme's rows (for tests and for anyone restyling these classes). */
const lv_theme_default_row_t *lv_theme_default_get_rows(size_t *cnt);

/* Colours of the default theme (also used by widget classes for their parts). */
#define LV_THEME_DEFAULT_COLOR_SCR 0xF5F5F5
#define LV_THEME_DEFAULT_COLOR_CARD 0xFFFFFF
#define LV_THEME_DEFAULT_COLOR_TEXT 0x212121
#define LV_THEME_DEFAULT_COLOR_GREY 0xE0E0E0
#define LV_THEME_DEFAULT_COLOR_PRIMARY 0x2196F3
#define LV_THEME_DEFAULT_COLOR_SECONDARY 0xF44336

#ifdef __cplusplus
}
#endif

#endif /* LV_THEME_DEFAULT_H */
