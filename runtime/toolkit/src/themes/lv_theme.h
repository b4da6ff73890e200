/**
 * @file lv_theme.h
 * Themes: the styles every new object gets below its own. A theme's apply callback adds styles by
 * the object's class (lv_obj_check_type); a theme may have a parent theme, applied first.
 */
#ifndef LV_THEME_H
#define LV_THEME_H

#include "../misc/lv_types.h"
#include "../misc/lv_color.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*lv_theme_apply_cb_t)(lv_theme_t *th, lv_obj_t *obj);

struct _lv_theme_t {
    lv_theme_apply_cb_t apply_cb;
    lv_theme_t *parent;
    void *user_data;
    lv_display_t *disp;
    lv_color_t color_primary;
    lv_color_t color_secondary;
    const lv_font_t *font_small;
    const lv_font_t *font_normal;
    const lv_font_t *font_large;
    uint32_t flags;
};

/** The theme of obj's display (NULL: none). */
lv_theme_t *lv_theme_get_from_obj(lv_obj_t *obj);
/** Drop obj's theme styles and apply its display's theme again. */
void lv_theme_apply(lv_obj_t *obj);
void lv_theme_set_parent(lv_theme_t *new_theme, lv_theme_t *parent);
void lv_theme_set_apply_cb(lv_theme_t *theme, lv_theme_apply_cb_t apply_cb);
/** For theme apply callbacks: add a style below the object's own styles. */
void lv_theme_add_style(lv_obj_t *obj, const lv_style_t *style, lv_style_selector_t selector);
const lv_font_t *lv_theme_get_font_small(lv_obj_t *obj);
const lv_font_t *lv_theme_get_font_normal(lv_obj_t *obj);
const lv_font_t *lv_theme_get_font_large(lv_obj_t *obj);
lv_color_t lv_theme_get_color_primary(lv_obj_t *obj);
lv_color_t lv_theme_get_color_secondary(lv_obj_t *obj);
void lv_display_set_theme(lv_display_t *disp, lv_theme_t *th);
lv_theme_t *lv_display_get_theme(lv_display_t *disp);

#ifdef __cplusplus
}
#endif

#endif /* LV_THEME_H */
