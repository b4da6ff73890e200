/* The default theme's widget rows: the values the table promises, read back through the styles. */
#include "widget_fixture.h"

#include "src/core/lv_obj_private.h"

using Theme = WidgetTest;

namespace
{
uint32_t bg(lv_obj_t *o, lv_part_t p)
{
    return lv_color_to_u32(lv_obj_get_style_bg_color(o, p));
}
} // namespace

TEST_F(Theme, WidgetClassesGetTheirRows)
{
    lv_obj_t *btn = lv_button_create(scr);
    EXPECT_EQ(bg(btn, LV_PART_MAIN), 0x2196F3u);
    EXPECT_EQ(lv_obj_get_style_radius(btn, LV_PART_MAIN), 10);
    EXPECT_EQ(lv_obj_get_style_pad_left(btn, LV_PART_MAIN), 16);
    EXPECT_EQ(lv_obj_get_style_pad_top(btn, LV_PART_MAIN), 10);
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_text_color(btn, LV_PART_MAIN)), 0xFFFFFFu);
    lv_obj_add_state(btn, LV_STATE_PRESSED);
    EXPECT_EQ(bg(btn, LV_PART_MAIN), 0x1976D2u);
    lv_obj_remove_state(btn, LV_STATE_PRESSED);
    lv_obj_add_state(btn, LV_STATE_DISABLED);
    EXPECT_EQ(bg(btn, LV_PART_MAIN), 0xE0E0E0u);

    lv_obj_t *bar = lv_bar_create(scr);
    EXPECT_EQ(lv_obj_get_style_bg_opa(bar, LV_PART_MAIN), 51);
    EXPECT_EQ(lv_obj_get_style_bg_opa(bar, LV_PART_INDICATOR), 255);
    EXPECT_EQ(lv_obj_get_style_radius(bar, LV_PART_INDICATOR), LV_RADIUS_CIRCLE);
    EXPECT_EQ(lv_obj_get_style_anim_duration(bar, LV_PART_MAIN), 200u);

    lv_obj_t *slider = lv_slider_create(scr);
    EXPECT_EQ(lv_obj_get_style_pad_left(slider, LV_PART_KNOB), 5);
    EXPECT_EQ(lv_obj_get_style_border_width(slider, LV_PART_KNOB), 0);

    lv_obj_t *arc = lv_arc_create(scr);
    EXPECT_EQ(lv_obj_get_style_arc_width(arc, LV_PART_MAIN), 12);
    EXPECT_EQ(lv_obj_get_style_arc_width(arc, LV_PART_INDICATOR), 12);
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_arc_color(arc, LV_PART_MAIN)), 0xE0E0E0u);
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_arc_color(arc, LV_PART_INDICATOR)), 0x2196F3u);
    EXPECT_TRUE(lv_obj_get_style_arc_rounded(arc, LV_PART_INDICATOR));
    EXPECT_EQ(lv_obj_get_style_bg_opa(arc, LV_PART_MAIN), 0);

    lv_obj_t *sw = lv_switch_create(scr);
    EXPECT_EQ(bg(sw, LV_PART_MAIN), 0xE0E0E0u);
    EXPECT_EQ(lv_obj_get_style_pad_left(sw, LV_PART_KNOB), -3);
    EXPECT_EQ(lv_obj_get_style_bg_opa(sw, LV_PART_INDICATOR), 0); /* only when checked */
    lv_obj_add_state(sw, LV_STATE_CHECKED);
    EXPECT_EQ(bg(sw, LV_PART_INDICATOR), 0x2196F3u);

    lv_obj_t *cb = lv_checkbox_create(scr);
    EXPECT_EQ(lv_obj_get_style_pad_column(cb, LV_PART_MAIN), 8);
    EXPECT_EQ(lv_obj_get_style_border_width(cb, LV_PART_INDICATOR), 2);
    EXPECT_EQ(lv_obj_get_style_radius(cb, LV_PART_INDICATOR), 3);

    lv_obj_t *led = lv_led_create(scr);
    EXPECT_EQ(lv_obj_get_style_radius(led, LV_PART_MAIN), LV_RADIUS_CIRCLE);
    EXPECT_EQ(lv_obj_get_style_shadow_width(led, LV_PART_MAIN), 10);

    lv_obj_t *list = lv_list_create(scr);
    lv_obj_t *lb = lv_list_add_button(list, nullptr, "x");
    EXPECT_EQ(lv_obj_get_style_pad_row(list, LV_PART_MAIN), 0);
    EXPECT_EQ(bg(lb, LV_PART_MAIN), 0xFFFFFFu);
    EXPECT_EQ(lv_obj_get_style_border_side(lb, LV_PART_MAIN), LV_BORDER_SIDE_BOTTOM);
    EXPECT_EQ(lv_obj_get_style_width(list, LV_PART_SCROLLBAR), 5);
    EXPECT_EQ(bg(list, LV_PART_SCROLLBAR), 0xE0E0E0u);

    /* The window's header and content are plain objects, but not styled as cards. */
    lv_obj_t *win = lv_win_create(scr);
    lv_obj_t *header = lv_win_get_header(win);
    EXPECT_TRUE(lv_obj_check_type(header, &lv_obj_class));
    EXPECT_EQ(bg(header, LV_PART_MAIN), 0xE0E0E0u);
    EXPECT_EQ(lv_obj_get_style_radius(header, LV_PART_MAIN), 0);
    EXPECT_EQ(lv_obj_get_style_border_width(lv_win_get_content(win), LV_PART_MAIN), 0);

    /* Labels, images and lines carry no rows: they inherit text styles and draw no box. */
    lv_obj_t *label = lv_label_create(scr);
    EXPECT_EQ(lv_obj_get_style_bg_opa(label, LV_PART_MAIN), 0);
    for (uint32_t i = 0; i < label->style_cnt; i++)
        EXPECT_FALSE(label->styles[i].is_theme);
    lv_theme_apply(nullptr); /* no object: nothing to style, no crash */
}

namespace
{
uint32_t mix_grey(uint32_t c)
{
    return lv_color_to_u32(lv_color_mix(lv_color_hex(0xE0E0E0), lv_color_hex(c), LV_OPA_50)) & 0xFFFFFF;
}
} // namespace

/* Disabled controls are drawn faded: each colour half-way to light grey. The probe sits on a part
 * of known colour, drawn once enabled and once disabled. */
TEST_F(Theme, DisabledControlsAreFaded)
{
    struct Case {
        const char *name;
        lv_obj_t *(*make)(lv_obj_t *);
        int32_t px, py; /* probe, relative to the widget */
        uint32_t enabled;
    } cases[] = {
        {"button", lv_button_create, 4, 20, 0x2196F3},
        {"switch (checked)", lv_switch_create, 8, 15, 0x2196F3},
        {"slider (full)", lv_slider_create, 30, 6, 0x2196F3},
        {"checkbox (checked)", lv_checkbox_create, 3, 10, 0x2196F3},
        {"text area", lv_textarea_create, 40, 20, 0xFFFFFF},
        {"bar (full)", lv_bar_create, 30, 6, 0x2196F3},
        {"drop-down", lv_dropdown_create, 4, 18, 0xFFFFFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lv_obj_t *o = c.make(scr);
        lv_obj_set_pos(o, 20, 20);
        if (c.make == lv_button_create)
            lv_obj_set_size(o, 100, 40);
        if (c.make == lv_switch_create || c.make == lv_checkbox_create)
            lv_obj_add_state(o, LV_STATE_CHECKED);
        if (c.make == lv_slider_create)
            lv_slider_set_value(o, 100, LV_ANIM_OFF);
        if (c.make == lv_bar_create)
            lv_bar_set_value(o, 100, LV_ANIM_OFF);
        refresh();
        EXPECT_COLOR_NEAR(px(20 + c.px, 20 + c.py), c.enabled);
        lv_obj_add_state(o, LV_STATE_DISABLED);
        refresh();
        /* the button's own disabled row is grey already */
        uint32_t want = c.make == lv_button_create ? 0xE0E0E0 : mix_grey(c.enabled);
        EXPECT_COLOR_NEAR(px(20 + c.px, 20 + c.py), want);
        lv_obj_delete(o);
    }
}

/* Default sizes of the widgets the theme pads (the 320 x 240 test display, default DPI). */
TEST_F(Theme, DefaultSizes)
{
    struct Case {
        const char *name;
        lv_obj_t *(*make)(lv_obj_t *);
        int32_t w, h;
    } cases[] = {
        {"arc", lv_arc_create, 130, 130},
        /* three rows of (line height 17 + line space 16) inside 2 px borders; 60 px of text + 2 x (16 + 2) */
        {"roller", lv_roller_create, 96, 103},
        {"switch", lv_switch_create, 52, 30},
        {"slider", lv_slider_create, 260, 13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lv_obj_t *o = c.make(scr);
        if (c.make == lv_roller_create)
            lv_roller_set_options(o, "Option 1\nOption 2\nOption 3\nOption 4\nOption 5", LV_ROLLER_MODE_NORMAL);
        lv_obj_update_layout(o);
        EXPECT_EQ(lv_obj_get_width(o), c.w);
        EXPECT_EQ(lv_obj_get_height(o), c.h);
        lv_obj_delete(o);
    }
}

/* An arc nobody gave a value shows its default indicator range (135..270 degrees) with the knob
 * at its end, as the ring's whole box. */
TEST_F(Theme, ArcWithoutValueShowsItsDefaultRange)
{
    lv_obj_t *arc = lv_arc_create(scr);
    lv_obj_set_pos(arc, 50, 50);
    refresh();
    const int32_t cx = 115, cy = 115, r = 59;
    EXPECT_COLOR_NEAR(px(cx - r, cy), 0x2196F3u); /* 180 degrees: inside the indicator */
    EXPECT_COLOR_NEAR(px(cx + r, cy), 0xE0E0E0u); /* 0 degrees: background only */
    EXPECT_COLOR_NEAR(px(cx, cy - r), 0x2196F3u); /* the knob at 270 degrees */
    lv_arc_set_value(arc, 0);                     /* a value given: the indicator follows it */
    refresh();
    EXPECT_COLOR_NEAR(px(cx - r, cy), 0xE0E0E0u);
}

/* Buttons and button matrix keys cast a grey shadow below them; items of a flex screen keep a gap. */
TEST_F(Theme, ShadowsAndScreenGap)
{
    lv_obj_t *btn = lv_button_create(scr);
    lv_obj_set_pos(btn, 20, 20);
    lv_obj_set_size(btn, 80, 30);
    lv_obj_t *bm = lv_buttonmatrix_create(scr);
    static const char *map[] = {"A", ""};
    lv_buttonmatrix_set_map(bm, map);
    lv_obj_set_pos(bm, 150, 20);
    lv_obj_set_size(bm, 100, 80);
    refresh();
    /* just below the button's bottom edge, in the middle: shadow, not the white screen */
    uint32_t below = px(60, 51);
    EXPECT_NE(below, 0xFFFFFFu);
    EXPECT_LT(below & 0xFF, 0xF8u);
    lv_area_t key;
    ASSERT_TRUE(lv_buttonmatrix_get_button_area(bm, 0, &key));
    uint32_t below_key = px((key.x1 + key.x2) / 2, key.y2 + 2);
    EXPECT_LT(below_key & 0xFF, 0xFCu) << std::hex << below_key; /* darker than the white matrix */
    lv_obj_clean(scr);

    /* a flex column on the screen (the screen's own padding set to 0 by the fixture) */
    lv_obj_remove_local_style_prop(scr, LV_STYLE_PAD_ROW, 0);
    lv_obj_set_flex_flow(scr, LV_FLEX_FLOW_COLUMN);
    lv_obj_t *a = lv_obj_create(scr);
    lv_obj_t *b = lv_obj_create(scr);
    lv_obj_set_size(a, 50, 20);
    lv_obj_set_size(b, 50, 20);
    lv_obj_update_layout(scr);
    EXPECT_EQ(lv_obj_get_y(b) - (lv_obj_get_y(a) + 20), 10);
}
