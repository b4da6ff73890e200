/* Switch, checkbox, list and window: state from input, drawing of the parts, tree building. */
#include "widget_fixture.h"

namespace
{
// Adds one to the int passed as user data when the callback is registered. Each test counts in a
// local variable of its own, which has to live as long as events can still arrive.
void count_cb(lv_event_t *e)
{
    ++*(int *)lv_event_get_user_data(e);
}
} // namespace

using Switch = WidgetTest;

// The suite names in this file are aliases of WidgetTest, so all tests share its set-up and
// helpers. This one compares pixels at both ends of the track before, during and after the knob's
// move.
TEST_F(Switch, ClickTogglesAndTheKnobSlidesOver)
{
    lv_obj_t *sw = lv_switch_create(scr);
    lv_obj_set_pos(sw, 20, 20);
    lv_obj_update_layout(scr);
    EXPECT_TRUE(lv_obj_has_flag(sw, LV_OBJ_FLAG_CHECKABLE));
    int32_t w = lv_obj_get_width(sw), h = lv_obj_get_height(sw);
    EXPECT_EQ(w, 52);
    EXPECT_EQ(h, 30);
    int changes = 0;
    lv_obj_add_event_cb(sw, count_cb, LV_EVENT_VALUE_CHANGED, &changes);
    refresh();
    // Where the knob's centre rests at either end, half the height in from the edge. At position
    // 20 and 52 by 30 pixels: cy = 35, left = 35, right = 57.
    int32_t cy = 20 + h / 2, left = 20 + h / 2, right = 20 + w - h / 2;
    EXPECT_COLOR_NEAR(px(left, cy), 0xFFFFFF);  /* knob */
    EXPECT_COLOR_NEAR(px(right, cy), 0xE0E0E0); /* track */

    click_at(20 + w / 2, cy);
    EXPECT_TRUE(lv_obj_has_state(sw, LV_STATE_CHECKED));
    EXPECT_EQ(changes, 1);
    // A short run catches the knob on its way. The check after it rejects just the finished
    // picture, as the exact position at this moment doesn't matter.
    lv_test_run(20);
    refresh();
    /* Mid-way the knob is at neither end yet. */
    EXPECT_FALSE(near(px(right, cy), 0xFFFFFF, 8) && near(px(left, cy), 0x2196F3, 8));
    lv_test_run(400);
    refresh();
    EXPECT_COLOR_NEAR(px(right, cy), 0xFFFFFF);
    EXPECT_COLOR_NEAR(px(left, cy), 0x2196F3); /* checked indicator */

    click_at(20 + w / 2, cy);
    EXPECT_FALSE(lv_obj_has_state(sw, LV_STATE_CHECKED));
    lv_test_run(400);
    refresh();
    EXPECT_COLOR_NEAR(px(left, cy), 0xFFFFFF);
    EXPECT_EQ(changes, 2);
    /* Deleting it while the knob moves is safe. */
    click_at(20 + w / 2, cy);
    lv_obj_delete(sw);
    lv_test_run(300);
}

// The orientation stays automatic, and a switch of 30 by 60 is higher than wide, so it acts as a
// vertical one.
TEST_F(Switch, VerticalOrientationChecksUpwards)
{
    lv_obj_t *sw = lv_switch_create(scr);
    lv_obj_set_pos(sw, 20, 20);
    lv_obj_set_size(sw, 30, 60);
    // Not a valid orientation, so the setting stays as it was.
    lv_switch_set_orientation(sw, (lv_switch_orientation_t)9);
    EXPECT_EQ(lv_switch_get_orientation(sw), LV_SWITCH_ORIENTATION_AUTO);
    lv_obj_add_state(sw, LV_STATE_CHECKED);
    refresh();
    // Checked, the knob rests at the top: half the width below the edge is y = 35. The other end,
    // 20 + 60 - 15 = 65, shows the indicator.
    EXPECT_COLOR_NEAR(px(35, 35), 0xFFFFFF);
    EXPECT_COLOR_NEAR(px(35, 65), 0x2196F3);
    EXPECT_EQ(lv_switch_get_orientation(nullptr), LV_SWITCH_ORIENTATION_AUTO);
}

using Checkbox = WidgetTest;

TEST_F(Checkbox, TextAndInvalidArguments)
{
    lv_obj_t *cb = lv_checkbox_create(scr);
    EXPECT_STREQ(lv_checkbox_get_text(cb), "Check box");
    lv_checkbox_set_text(cb, "Alarm enabled");
    EXPECT_STREQ(lv_checkbox_get_text(cb), "Alarm enabled");
    // The new text starts at the seventh character of the stored one, so "Alarm enabled" becomes
    // "enabled". The setter must not release or overwrite the old text before it has copied from
    // it.
    lv_checkbox_set_text(cb, lv_checkbox_get_text(cb) + 6); /* its own text */
    EXPECT_STREQ(lv_checkbox_get_text(cb), "enabled");
    lv_checkbox_set_text(cb, nullptr);
    EXPECT_STREQ(lv_checkbox_get_text(cb), "");
    static const char fixed[] = "Static";
    lv_checkbox_set_text_static(cb, fixed);
    // Compares pointers, not characters: the static variant keeps the caller's buffer, which
    // therefore has to outlive its use by the checkbox.
    EXPECT_EQ(lv_checkbox_get_text(cb), fixed);

    lv_obj_t *label = lv_label_create(scr);
    lv_checkbox_set_text(label, "no");
    lv_checkbox_set_text(nullptr, "no");
    EXPECT_STREQ(lv_checkbox_get_text(label), "");
    EXPECT_STREQ(lv_checkbox_get_text(nullptr), "");
    // The setter was called on a label, which is another class, and must not have touched the
    // label's text.
    EXPECT_STREQ(lv_label_get_text(label), "Text");
}

// Positions follow from the default font, so the test holds for other font sizes as well.
TEST_F(Checkbox, ClickChecksAndTheBoxShowsIt)
{
    lv_obj_t *cb = lv_checkbox_create(scr);
    lv_checkbox_set_text(cb, "Pump");
    lv_obj_set_pos(cb, 10, 10);
    lv_obj_update_layout(scr);
    int32_t line_h = lv_font_get_line_height(lv_font_get_default());
    // The box is a square as high as a line plus 4. With a line of 16 it is 20 pixels and covers
    // 10 to 29 in both directions.
    int32_t box = line_h + 4;
    EXPECT_GT(lv_obj_get_width(cb), box + 8);
    EXPECT_EQ(lv_obj_get_height(cb), box);
    refresh();
    /* inside the border, off the check mark's strokes */
    int32_t bx = 10 + 4, by = 10 + box - 5;
    EXPECT_COLOR_NEAR(px(bx, by), 0xFFFFFF);
    EXPECT_COLOR_NEAR(px(10, 10 + box / 2), 0x2196F3); /* border */

    int changes = 0;
    lv_obj_add_event_cb(cb, count_cb, LV_EVENT_VALUE_CHANGED, &changes);
    click_at(10 + box / 2, 10 + box / 2);
    EXPECT_TRUE(lv_obj_has_state(cb, LV_STATE_CHECKED));
    EXPECT_EQ(changes, 1);
    refresh();
    EXPECT_COLOR_NEAR(px(bx, by), 0x2196F3);
    /* the mark: some white pixels inside the box */
    int white = 0;
    // Leaves out 3 pixels on each side, so the border and what lies around the box can't count as
    // the mark. The wide tolerance of 40 accepts blended edges of its strokes.
    for (int32_t y = 10 + 3; y < 10 + box - 3; y++)
        for (int32_t x = 10 + 3; x < 10 + box - 3; x++)
            white += near(px(x, y), 0xFFFFFF, 40);
    EXPECT_GT(white, 5);
    /* Clicking the text toggles too. */
    click_at(10 + box + 12, 10 + box / 2);
    EXPECT_FALSE(lv_obj_has_state(cb, LV_STATE_CHECKED));
}

using List = WidgetTest;

// Builds a list with a text and three buttons: icon and text, text only, icon only. The pieces are
// classes of their own, derived from label and button.
TEST_F(List, ButtonsAndTextsStackInAColumn)
{
    lv_obj_t *list = lv_list_create(scr);
    lv_obj_set_size(list, 200, 200);
    lv_obj_t *t = lv_list_add_text(list, "Pumps");
    lv_obj_t *b1 = lv_list_add_button(list, LV_SYMBOL_OK, "Start");
    lv_obj_t *b2 = lv_list_add_button(list, nullptr, "Stop");
    lv_obj_t *b3 = lv_list_add_button(list, LV_SYMBOL_CLOSE, nullptr);
    ASSERT_TRUE(t && b1 && b2 && b3);
    EXPECT_TRUE(lv_obj_check_type(t, &lv_list_text_class));
    EXPECT_TRUE(lv_obj_has_class(t, &lv_label_class));
    EXPECT_TRUE(lv_obj_check_type(b1, &lv_list_button_class));
    EXPECT_TRUE(lv_obj_has_class(b1, &lv_button_class));
    EXPECT_EQ(lv_obj_get_child_count(list), 4u);
    EXPECT_EQ(lv_obj_get_child_count(b1), 2u); /* icon and text */
    EXPECT_EQ(lv_obj_get_child_count(b2), 1u);
    EXPECT_STREQ(lv_label_get_text(t), "Pumps");
    EXPECT_STREQ(lv_list_get_button_text(list, b1), "Start");
    // The button has an icon but no text. The icon's symbol must not be returned as its text, and
    // setting a text later has to work all the same.
    EXPECT_STREQ(lv_list_get_button_text(list, b3), "");
    lv_list_set_button_text(list, b3, "Close");
    EXPECT_STREQ(lv_list_get_button_text(list, b3), "Close");
    // t is a text of the list, not a button, so it gives an empty string although it has text.
    EXPECT_STREQ(lv_list_get_button_text(list, t), "");

    lv_obj_update_layout(scr);
    lv_area_t a0, a1, a2;
    lv_obj_get_coords(t, &a0);
    lv_obj_get_coords(b1, &a1);
    lv_obj_get_coords(b2, &a2);
    EXPECT_LE(a0.y2, a1.y1);
    EXPECT_LE(a1.y2, a2.y1);
    // Buttons stretch over the list's full inner width.
    EXPECT_EQ(lv_obj_get_width(b1), lv_obj_get_content_width(list));
    refresh();

    lv_obj_t *label = lv_label_create(scr);
    EXPECT_EQ(lv_list_add_button(label, nullptr, "x"), nullptr);
    EXPECT_EQ(lv_list_add_text(nullptr, "x"), nullptr);
    // The refused call must not leave a half-made button behind in the label.
    EXPECT_EQ(lv_obj_get_child_count(label), 0u);
    EXPECT_STREQ(lv_list_get_button_text(nullptr, nullptr), "");
}

using Win = WidgetTest;

// Without a size of its own the window fills the screen of 320 by 240, with a header of fixed
// height and the content taking the rest.
TEST_F(Win, HeaderAboveContentFillingTheParent)
{
    lv_obj_t *win = lv_win_create(scr);
    lv_obj_t *title = lv_win_add_title(win, "Settings");
    lv_obj_t *btn = lv_win_add_button(win, LV_SYMBOL_CLOSE, 40);
    ASSERT_TRUE(title && btn);
    lv_obj_t *header = lv_win_get_header(win), *content = lv_win_get_content(win);
    ASSERT_TRUE(header && content);
    EXPECT_EQ(lv_obj_get_parent(title), header);
    EXPECT_EQ(lv_obj_get_parent(btn), header);
    EXPECT_STREQ(lv_label_get_text(title), "Settings");
    lv_obj_t *inside = lv_label_create(content);
    lv_label_set_text(inside, "body");

    lv_obj_update_layout(scr);
    EXPECT_EQ(lv_obj_get_width(win), 320);
    EXPECT_EQ(lv_obj_get_height(win), 240);
    lv_area_t h, c, b;
    lv_obj_get_coords(header, &h);
    lv_obj_get_coords(content, &c);
    lv_obj_get_coords(btn, &b);
    EXPECT_EQ(lv_area_get_height(&h), LV_DPI_DEF / 2);
    // Coordinates are inclusive, so content directly below the header starts one row after its
    // last one, and ends at 239 on a screen 240 high.
    EXPECT_EQ(c.y1, h.y2 + 1);
    EXPECT_EQ(c.y2, 239);
    EXPECT_EQ(lv_area_get_width(&b), 40);
    // The button was added after the title and is 40 wide; it gets this far right just because the
    // title grows.
    EXPECT_GT(b.x1, 200); /* the title takes the free width */
    refresh();
    // Two rows below the header's top edge, above the title's letters, so the sample is plain
    // header background.
    EXPECT_COLOR_NEAR(px(100, h.y1 + 2), 0xE0E0E0);

    EXPECT_EQ(lv_win_get_header(scr), nullptr);
    EXPECT_EQ(lv_win_get_content(nullptr), nullptr);
    EXPECT_EQ(lv_win_add_title(scr, "x"), nullptr);
    EXPECT_EQ(lv_win_add_button(nullptr, nullptr, 10), nullptr);
}

namespace
{
/* Pixels of the area near colour c. */
int count_near(const lv_area_t &a, uint32_t c, int tol = 40)
{
    int n = 0;
    for (int32_t y = a.y1; y <= a.y2; y++)
        for (int32_t x = a.x1; x <= a.x2; x++) {
            // The mask keeps the three colour channels and drops the top byte, which would
            // otherwise spoil the comparison.
            uint32_t p = lv_test_display_get_pixel(lv_display_get_default(), x, y) & 0xFFFFFF;
            bool near = true;
            // Compares blue, green and red one after the other at shifts 0, 8 and 16, and each has
            // to be within tol. With 40 a channel of 0xD7 still counts as 0xFF, since 255 - 215 =
            // 40.
            for (int s = 0; s < 24; s += 8)
                near = near && std::abs((int)((p >> s) & 0xFF) - (int)((c >> s) & 0xFF)) <= tol;
            n += near;
        }
    return n;
}
} // namespace

/* Marks and symbols that come from styles: the checkbox's mark is its indicator's background
 * image (none: a radio button), a symbol as bg_image_src is drawn in the text colour, and a
 * window header's symbol buttons draw their symbols in the button's white text colour. */
TEST_F(WidgetTest, MarksAndSymbolsFromStyles)
{
    lv_obj_t *cb = lv_checkbox_create(scr);
    // An empty text leaves the box as the object's one visible part, so the counts below can't
    // pick up pixels of letters.
    lv_checkbox_set_text(cb, "");
    lv_obj_set_pos(cb, 10, 10);
    lv_obj_add_state(cb, LV_STATE_CHECKED);
    lv_obj_t *radio = lv_checkbox_create(scr);
    lv_checkbox_set_text(radio, "");
    lv_obj_set_pos(radio, 60, 10);
    lv_obj_add_state(radio, LV_STATE_CHECKED);
    lv_obj_set_style_radius(radio, LV_RADIUS_CIRCLE, LV_PART_INDICATOR);
    // Removes the image for the checked state alone, which is the state in which the mark appears;
    // the filled circle remains.
    lv_obj_set_style_bg_image_src(radio, nullptr, LV_PART_INDICATOR | LV_STATE_CHECKED);

    lv_obj_t *plain = lv_obj_create(scr);
    lv_obj_set_pos(plain, 110, 10);
    lv_obj_set_size(plain, 40, 40);
    lv_obj_set_style_bg_image_src(plain, LV_SYMBOL_OK, 0);
    lv_obj_set_style_text_color(plain, lv_color_hex(0xFF0000), 0);

    lv_obj_t *win = lv_win_create(scr);
    lv_obj_set_size(win, 200, 120);
    lv_obj_set_pos(win, 100, 100);
    lv_obj_t *close = lv_win_add_button(win, LV_SYMBOL_CLOSE, 40);
    refresh();

    lv_area_t a;
    lv_obj_get_coords(cb, &a);
    EXPECT_GT(count_near(a, 0xFFFFFF, 30), 3) << "check mark";
    lv_obj_get_coords(radio, &a);
    // Five pixels in from each side leave out the border and the corners outside the circle, where
    // the white background would count as a mark.
    lv_area_t inner = {a.x1 + 5, a.y1 + 5, a.x2 - 5, a.y2 - 5};
    EXPECT_EQ(count_near(inner, 0xFFFFFF, 30), 0) << "no mark on the radio button";
    lv_obj_get_coords(plain, &a);
    // The middle 20 by 20 of the 40 by 40 object, where the centred symbol lies, away from the
    // object's own border.
    inner = {a.x1 + 10, a.y1 + 10, a.x2 - 10, a.y2 - 10};
    EXPECT_GT(count_near(inner, 0xFF0000), 3) << "symbol as background image";
    lv_obj_update_layout(win);
    lv_obj_get_coords(close, &a);
    EXPECT_GT(count_near(a, 0xFFFFFF, 30), 3) << "white symbol on the header button";
    // Both checks are needed: white pixels show that the symbol is there, and the absence of dark
    // ones that it took the button's text colour, not black.
    EXPECT_EQ(count_near(a, 0x000000, 60), 0) << "no black symbol";
}
