/**
 * @file lv_theme.cpp
 * Applying themes to objects.
 */
#include "lv_theme.h"
#include "../core/lv_obj_private.h"
#include "../display/lv_display_private.h"
#include "../font/lv_font.h"

namespace
{
// Recurses to the root of the parent chain before running any callback, so with A whose parent is
// B, B styles the object first and A adds its styles afterwards. The chain must end in a null
// parent or the recursion never stops.
void apply_theme(lv_theme_t *th, lv_obj_t *obj)
{
    if (th->parent)
        apply_theme(th->parent, obj);
    if (th->apply_cb)
        th->apply_cb(th, obj);
}
} // namespace

extern "C" {

// A null object falls back to the default display; the result is null if there is no display or it
// has no theme.
lv_theme_t *lv_theme_get_from_obj(lv_obj_t *obj)
{
    lv_display_t *d = obj ? lv_obj_get_display(obj) : lv_display_get_default();
    return d ? d->theme : nullptr;
}

void lv_theme_apply(lv_obj_t *obj)
{
    lv_theme_t *th = obj ? lv_theme_get_from_obj(obj) : nullptr;
    // With no theme, the object keeps whatever theme styles it already has.
    if (!th)
        return;
    // Clears the earlier theme's styles first, so applying again doesn't stack duplicates.
    lv_obj_remove_theme_styles(obj);
    // Refreshing is held off while callbacks add styles; one refresh below then covers every part,
    // state and property.
    lv_obj_enable_style_refresh(false);
    apply_theme(th, obj);
    lv_obj_enable_style_refresh(true);
    lv_obj_refresh_style(obj, LV_PART_ANY | LV_STATE_ANY, LV_STYLE_PROP_INV);
}

void lv_theme_set_parent(lv_theme_t *new_theme, lv_theme_t *parent)
{
    // A null parent detaches the theme from its chain.
    if (new_theme && new_theme != parent)
        new_theme->parent = parent;
}

void lv_theme_set_apply_cb(lv_theme_t *theme, lv_theme_apply_cb_t apply_cb)
{
    if (theme)
        theme->apply_cb = apply_cb;
}

void lv_theme_add_style(lv_obj_t *obj, const lv_style_t *style, lv_style_selector_t selector)
{
    lv_obj_add_theme_style(obj, style, selector);
}

const lv_font_t *lv_theme_get_font_small(lv_obj_t *obj)
{
    lv_theme_t *th = lv_theme_get_from_obj(obj);
    return th && th->font_small ? th->font_small : lv_font_get_default();
}

const lv_font_t *lv_theme_get_font_normal(lv_obj_t *obj)
{
    lv_theme_t *th = lv_theme_get_from_obj(obj);
    return th && th->font_normal ? th->font_normal : lv_font_get_default();
}

const lv_font_t *lv_theme_get_font_large(lv_obj_t *obj)
{
    lv_theme_t *th = lv_theme_get_from_obj(obj);
    return th && th->font_large ? th->font_large : lv_font_get_default();
}

lv_color_t lv_theme_get_color_primary(lv_obj_t *obj)
{
    lv_theme_t *th = lv_theme_get_from_obj(obj);
    // Same value as LV_THEME_DEFAULT_COLOR_PRIMARY; keep both in step.
    return th ? th->color_primary : lv_color_hex(0x2196F3);
}

lv_color_t lv_theme_get_color_secondary(lv_obj_t *obj)
{
    lv_theme_t *th = lv_theme_get_from_obj(obj);
    return th ? th->color_secondary : lv_color_hex(0xF44336);
}

// Only stores the pointer: existing objects keep their styles until lv_theme_apply runs on them.
void lv_display_set_theme(lv_display_t *disp, lv_theme_t *th)
{
    if (!disp)
        disp = lv_display_get_default();
    if (disp)
        disp->theme = th;
}

lv_theme_t *lv_display_get_theme(lv_display_t *disp)
{
    if (!disp)
        disp = lv_display_get_default();
    return disp ? disp->theme : nullptr;
}

} /* extern "C" */
