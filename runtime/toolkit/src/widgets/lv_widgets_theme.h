/**
 * @file lv_widgets_theme.h
 * Default-theme styles of the widget classes (the values are in lv_widgets_theme.cpp).
 */
#ifndef LV_WIDGETS_THEME_H
#define LV_WIDGETS_THEME_H

#include "../misc/lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Add the default-theme styles of obj's widget class (and of the parts widgets make for
 * themselves, such as a window's header and content). Returns true when obj got widget styles,
 * so a theme can skip its generic object styles for it. Called by the default theme's apply
 * callback; objects of classes without widget styles return false.
 */
bool lv_widgets_theme_apply(lv_theme_t *th, lv_obj_t *obj);

#ifdef __cplusplus
}
#endif

#endif /* LV_WIDGETS_THEME_H */
