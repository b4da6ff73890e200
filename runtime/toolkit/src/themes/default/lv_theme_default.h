/**
 * @file lv_theme_default.h
 * The default theme (light). Its values are listed in lv_theme_default.cpp.
 */
#ifndef LV_THEME_DEFAULT_H
#define LV_THEME_DEFAULT_H

#include "../lv_theme.h"

#ifdef __cplusplus
extern "C" {
#endif

/** (Re)initialise the default theme for disp and return it. dark is accepted and ignored (light only). */
lv_theme_t *lv_theme_default_init(lv_display_t *disp, lv_color_t color_primary, lv_color_t color_secondary, bool dark,
                                  const lv_font_t *font);
lv_theme_t *lv_theme_default_get(void);
bool lv_theme_default_is_inited(void);
void lv_theme_default_deinit(void);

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
