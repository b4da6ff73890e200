/**
 * @file lv_textinput_theme.cpp
 * Default-theme styles of the text input classes. They are added as theme styles (below every
 * style the application adds) right after an object of these classes is created.
 *
 * | Class          | Selector                     | Property                                   | Value            |
 * |----------------|------------------------------|--------------------------------------------|------------------|
 * | button matrix  | main                         | bg 0xFFFFFF cover, border 0xE0E0E0 2, radius 10 | pad all 10, gap 8
 * | | button matrix  | items                        | bg 0xE0E0E0 cover, radius 6, text 0x212121 |                  |
 * | button matrix  | items, pressed               | bg 0xBDBDBD                                |                  |
 * | button matrix  | items, checked               | bg primary (theme's, 0x2196F3), text 0xFFFFFF         | | | button
 * matrix  | items, disabled              | bg 0xEEEEEE, text 0x9E9E9E                 |                  | | keyboard
 * | main                         | bg 0xE0E0E0 cover, radius 0, border 0, pad all 4, gap 4 |        | | keyboard |
 * items                        | bg 0xFFFFFF cover, radius 6, text 0x212121 |                  | | keyboard       |
 * items, checked (command keys)| bg 0xBDBDBD, text 0x212121                 |                  | | keyboard       |
 * items, pressed               | bg primary 0x2196F3, text 0xFFFFFF         |                  | | text area      |
 * main                         | bg 0xFFFFFF cover, border 0xE0E0E0 2, radius 6, pad all 10 |      | | text area      |
 * main, focused                | border primary 0x2196F3                    |                  | | text area      |
 * cursor                       | border left 2 px 0x212121, pad left -1, anim duration 500 ms | | | text area      |
 * placeholder                  | text 0x9E9E9E                              |                  |
 */
#include "lv_buttonmatrix_private.h"
#include "../keyboard/lv_keyboard.h"
#include "../textarea/lv_textarea.h"
#include "../../themes/default/lv_theme_default.h"

namespace
{

struct Styles {
    lv_style_t bm_main, bm_items, bm_pr, bm_chk, bm_dis;
    lv_style_t kb_main, kb_items, kb_chk, kb_pr;
    lv_style_t ta_main, ta_focus, ta_cursor, ta_ph;
};

Styles *g_styles = nullptr;
lv_color_t g_primary;

void init_card(lv_style_t *s, uint32_t bg, int32_t border, int32_t radius, int32_t pad)
{
    lv_style_set_bg_color(s, lv_color_hex(bg));
    lv_style_set_bg_opa(s, LV_OPA_COVER);
    lv_style_set_border_color(s, lv_color_hex(LV_THEME_DEFAULT_COLOR_GREY));
    lv_style_set_border_width(s, border);
    lv_style_set_radius(s, radius);
    lv_style_set_pad_all(s, pad);
}

void init_fill(lv_style_t *s, uint32_t bg, uint32_t text)
{
    lv_style_set_bg_color(s, lv_color_hex(bg));
    lv_style_set_bg_opa(s, LV_OPA_COVER);
    lv_style_set_text_color(s, lv_color_hex(text));
}

/* The styles live for the whole process; colours do not depend on the display. */
Styles *styles()
{
    if (g_styles)
        return g_styles;
    static Styles s;
    lv_style_t *all[] = {&s.bm_main, &s.bm_items, &s.bm_pr,   &s.bm_chk,   &s.bm_dis,    &s.kb_main, &s.kb_items,
                         &s.kb_chk,  &s.kb_pr,    &s.ta_main, &s.ta_focus, &s.ta_cursor, &s.ta_ph};
    for (lv_style_t *st : all)
        lv_style_init(st);

    init_card(&s.bm_main, LV_THEME_DEFAULT_COLOR_CARD, 2, 10, 10);
    lv_style_set_pad_gap(&s.bm_main, 8);
    init_fill(&s.bm_items, LV_THEME_DEFAULT_COLOR_GREY, LV_THEME_DEFAULT_COLOR_TEXT);
    lv_style_set_radius(&s.bm_items, 6);
    lv_style_set_bg_color(&s.bm_pr, lv_color_hex(0xBDBDBD));
    init_fill(&s.bm_chk, LV_THEME_DEFAULT_COLOR_PRIMARY, 0xFFFFFF);
    init_fill(&s.bm_dis, 0xEEEEEE, 0x9E9E9E);

    init_card(&s.kb_main, LV_THEME_DEFAULT_COLOR_GREY, 0, 0, 4);
    lv_style_set_pad_gap(&s.kb_main, 4);
    init_fill(&s.kb_items, 0xFFFFFF, LV_THEME_DEFAULT_COLOR_TEXT);
    lv_style_set_radius(&s.kb_items, 6);
    init_fill(&s.kb_chk, 0xBDBDBD, LV_THEME_DEFAULT_COLOR_TEXT);
    init_fill(&s.kb_pr, LV_THEME_DEFAULT_COLOR_PRIMARY, 0xFFFFFF);

    init_card(&s.ta_main, LV_THEME_DEFAULT_COLOR_CARD, 2, 6, 10);
    lv_style_set_border_color(&s.ta_focus, lv_color_hex(LV_THEME_DEFAULT_COLOR_PRIMARY));
    lv_style_set_border_color(&s.ta_cursor, lv_color_hex(LV_THEME_DEFAULT_COLOR_TEXT));
    lv_style_set_border_width(&s.ta_cursor, 2);
    lv_style_set_border_side(&s.ta_cursor, LV_BORDER_SIDE_LEFT);
    lv_style_set_pad_left(&s.ta_cursor, -1);
    lv_style_set_anim_duration(&s.ta_cursor, 500);
    lv_style_set_text_color(&s.ta_ph, lv_color_hex(0x9E9E9E));
    g_primary = lv_color_hex(LV_THEME_DEFAULT_COLOR_PRIMARY);
    g_styles = &s;
    return g_styles;
}

/* The accents follow the theme's primary colour. */
void set_primary(Styles *s, lv_color_t c)
{
    if (lv_color_to_u32(c) == lv_color_to_u32(g_primary))
        return;
    g_primary = c;
    lv_style_set_bg_color(&s->bm_chk, c);
    lv_style_set_bg_color(&s->kb_pr, c);
    lv_style_set_border_color(&s->ta_focus, c);
    lv_obj_report_style_change(&s->bm_chk);
    lv_obj_report_style_change(&s->kb_pr);
    lv_obj_report_style_change(&s->ta_focus);
}

bool has_theme_style(const lv_obj_t *obj, const lv_style_t *style)
{
    for (uint32_t i = 0; i < obj->style_cnt; i++)
        if (obj->styles[i].is_theme && obj->styles[i].style == style)
            return true;
    return false;
}

} // namespace

/* Safe to call again (a theme's apply callback may call it too): styles already there are not added twice. */
extern "C" void lv_textinput_theme_apply(lv_obj_t *obj)
{
    if (!obj || !lv_theme_get_from_obj(obj))
        return;
    Styles *s = styles();
    set_primary(s, lv_theme_get_color_primary(obj));
    if (has_theme_style(obj, &s->kb_main) || has_theme_style(obj, &s->bm_main) || has_theme_style(obj, &s->ta_main))
        return;
    if (lv_obj_check_type(obj, &lv_keyboard_class)) {
        lv_obj_add_theme_style(obj, &s->kb_main, LV_PART_MAIN);
        lv_obj_add_theme_style(obj, &s->kb_items, LV_PART_ITEMS);
        lv_obj_add_theme_style(obj, &s->kb_chk, LV_PART_ITEMS | LV_STATE_CHECKED);
        lv_obj_add_theme_style(obj, &s->kb_pr, LV_PART_ITEMS | LV_STATE_PRESSED);
        lv_obj_add_theme_style(obj, &s->bm_dis, LV_PART_ITEMS | LV_STATE_DISABLED);
    } else if (lv_obj_check_type(obj, &lv_buttonmatrix_class)) {
        lv_obj_add_theme_style(obj, &s->bm_main, LV_PART_MAIN);
        lv_obj_add_theme_style(obj, &s->bm_items, LV_PART_ITEMS);
        lv_obj_add_theme_style(obj, &s->bm_pr, LV_PART_ITEMS | LV_STATE_PRESSED);
        lv_obj_add_theme_style(obj, &s->bm_chk, LV_PART_ITEMS | LV_STATE_CHECKED);
        lv_obj_add_theme_style(obj, &s->bm_dis, LV_PART_ITEMS | LV_STATE_DISABLED);
    } else if (lv_obj_check_type(obj, &lv_textarea_class)) {
        lv_obj_add_theme_style(obj, &s->ta_main, LV_PART_MAIN);
        lv_obj_add_theme_style(obj, &s->ta_focus, LV_PART_MAIN | LV_STATE_FOCUSED);
        lv_obj_add_theme_style(obj, &s->ta_cursor, LV_PART_CURSOR);
        lv_obj_add_theme_style(obj, &s->ta_ph, LV_PART_TEXTAREA_PLACEHOLDER);
    }
}
