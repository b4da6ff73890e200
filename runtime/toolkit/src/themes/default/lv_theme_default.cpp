/**
 * @file lv_theme_default.cpp
 * The default theme. Its values (sizes for a display of 130 DPI):
 *
 * | Target              | Property                         | Value              |
 * |---------------------|----------------------------------|--------------------|
 * | screen              | bg_color / bg_opa                | 0xF5F5F5 / cover   |
 * | screen              | text_color / text_font           | 0x212121 / normal  |
 * | object (card)       | bg_color / bg_opa                | 0xFFFFFF / cover   |
 * | object (card)       | border_color / width             | 0xE0E0E0 / 2       |
 * | object (card)       | radius                           | 10                 |
 * | object (card)       | pad all / pad_row, pad_column    | 20 / 11            |
 * | object, focus key   | outline primary, width 3, pad 3  |                    |
 * | object, scrollbar   | bg 0xE0E0E0 cover, radius circle, width 5 |           |
 *
 * Widget classes add their rows in the apply callback below, so that applying the theme again
 * (lv_theme_apply) keeps every class's look.
 */
#include "lv_theme_default.h"
#include "../../core/lv_obj_private.h"
#include "../../display/lv_display_private.h"
#include "../../font/lv_font.h"
#include "../../widgets/lv_widgets_theme.h"
#include "../../widgets/buttonmatrix/lv_buttonmatrix_private.h"
#include "../../widgets/chart/lv_widgets2_util.h"

namespace
{
struct Styles {
    lv_style_t scr;
    lv_style_t card;
    lv_style_t outline_primary;
    lv_style_t scrollbar;
};

bool g_inited = false;
lv_theme_t g_theme;
Styles g_styles;

void init_styles(const lv_font_t *font)
{
    lv_style_t *s = &g_styles.scr;
    lv_style_reset(s);
    lv_style_set_bg_color(s, lv_color_hex(LV_THEME_DEFAULT_COLOR_SCR));
    lv_style_set_bg_opa(s, LV_OPA_COVER);
    lv_style_set_text_color(s, lv_color_hex(LV_THEME_DEFAULT_COLOR_TEXT));
    if (font)
        lv_style_set_text_font(s, font);

    s = &g_styles.card;
    lv_style_reset(s);
    lv_style_set_bg_color(s, lv_color_hex(LV_THEME_DEFAULT_COLOR_CARD));
    lv_style_set_bg_opa(s, LV_OPA_COVER);
    lv_style_set_border_color(s, lv_color_hex(LV_THEME_DEFAULT_COLOR_GREY));
    lv_style_set_border_width(s, 2);
    lv_style_set_radius(s, 10);
    lv_style_set_pad_all(s, 20);
    lv_style_set_pad_gap(s, 11);

    s = &g_styles.outline_primary;
    lv_style_reset(s);
    lv_style_set_outline_color(s, g_theme.color_primary);
    lv_style_set_outline_width(s, 3);
    lv_style_set_outline_pad(s, 3);
    lv_style_set_outline_opa(s, LV_OPA_50);

    s = &g_styles.scrollbar;
    lv_style_reset(s);
    lv_style_set_bg_color(s, lv_color_hex(LV_THEME_DEFAULT_COLOR_GREY));
    lv_style_set_bg_opa(s, LV_OPA_COVER);
    lv_style_set_radius(s, LV_RADIUS_CIRCLE);
    lv_style_set_width(s, 5);
    lv_style_set_pad_all(s, 7);
}

void apply_cb(lv_theme_t *th, lv_obj_t *obj)
{
    if (obj->parent == nullptr) {
        lv_theme_add_style(obj, &g_styles.scr, 0);
        lv_theme_add_style(obj, &g_styles.scrollbar, LV_PART_SCROLLBAR);
        return;
    }
    /* Parts widgets build from plain objects (a window's header) get their own look, not a card's. */
    bool widget_styled = lv_widgets_theme_apply(th, obj);
    if (!widget_styled && lv_obj_check_type(obj, &lv_obj_class)) {
        lv_theme_add_style(obj, &g_styles.card, 0);
        lv_theme_add_style(obj, &g_styles.outline_primary, LV_STATE_FOCUS_KEY);
        lv_theme_add_style(obj, &g_styles.scrollbar, LV_PART_SCROLLBAR);
    }
    lv_textinput_theme_apply(obj);
    lv_widgets2_theme_apply(obj);
}
} // namespace

extern "C" {

lv_theme_t *lv_theme_default_init(lv_display_t *disp, lv_color_t color_primary, lv_color_t color_secondary, bool dark,
                                  const lv_font_t *font)
{
    LV_UNUSED(dark);
    g_theme.apply_cb = apply_cb;
    g_theme.parent = nullptr;
    g_theme.disp = disp;
    g_theme.color_primary = color_primary;
    g_theme.color_secondary = color_secondary;
    g_theme.font_small = font;
    g_theme.font_normal = font;
    g_theme.font_large = font;
    if (!g_inited) {
        lv_style_init(&g_styles.scr);
        lv_style_init(&g_styles.card);
        lv_style_init(&g_styles.outline_primary);
        lv_style_init(&g_styles.scrollbar);
    }
    init_styles(font);
    if (g_inited)
        lv_obj_report_style_change(nullptr);
    g_inited = true;
    return &g_theme;
}

lv_theme_t *lv_theme_default_get(void)
{
    return g_inited ? &g_theme : nullptr;
}

bool lv_theme_default_is_inited(void)
{
    return g_inited;
}

void lv_theme_default_deinit(void)
{
    if (!g_inited)
        return;
    lv_style_reset(&g_styles.scr);
    lv_style_reset(&g_styles.card);
    lv_style_reset(&g_styles.outline_primary);
    lv_style_reset(&g_styles.scrollbar);
    g_inited = false;
}

} /* extern "C" */
