// Button matrix: map and control API, layout, pointer input (press, release, long-press repeat)
// and the look of checked and pressed buttons.
#include "textinput_fixture.h"

namespace
{

// The seven entries give five buttons: the newline entry starts the second row and the last entry
// closes the map, so neither takes an id. A, B, C are ids 0 to 2 on the first row, and D, E are
// ids 3 and 4 on the second. The array sits at namespace scope because the matrix keeps the
// pointer it is given.
const char *const kMap[] = {"A", "B", "C", "\n", "D", "E", ""};

// GoogleTest builds a new fixture object for each test, so a test starts with its own matrix and
// an empty log. Control bits, widths and selection set in one test do not reach the next.
class ButtonMatrixTest : public TextInputTest
{
  protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the matrix is created on scr.
        TextInputTest::SetUp();
        bm = lv_buttonmatrix_create(scr);
        // A fatal failure here makes GoogleTest skip the test body, so the bodies can use bm
        // without a null check.
        ASSERT_NE(bm, nullptr);
        lv_obj_set_pos(bm, 10, 10);
        lv_obj_set_size(bm, 300, 160);
        lv_buttonmatrix_set_map(bm, kMap);
        // Only value changes are logged. The log is passed as user data by address and is a
        // member, so it stays valid for the whole test body.
        lv_obj_add_event_cb(bm, EventLog::cb, LV_EVENT_VALUE_CHANGED, &log);
        // Position and size take effect with the layout pass. Without it, button areas and centres
        // would be asked for before the matrix has its final coordinates.
        lv_obj_update_layout(bm);
    }
    lv_obj_t *bm = nullptr;
    EventLog log;
};

TEST_F(ButtonMatrixTest, MapTextsAndControlBits)
{
    EXPECT_EQ(lv_buttonmatrix_get_button_count(bm), 5u);
    // This compares addresses, not contents: an equal copy of the map would fail.
    EXPECT_EQ(lv_buttonmatrix_get_map(bm), kMap); /* the caller's pointer is kept */
    const char *expect[] = {"A", "B", "C", "D", "E"};
    for (uint32_t i = 0; i < 5; i++)
        EXPECT_STREQ(lv_buttonmatrix_get_button_text(bm, i), expect[i]);
    // Id 5 is the first one past the end. It and the "none" id both read as a null text.
    EXPECT_EQ(lv_buttonmatrix_get_button_text(bm, 5), nullptr);
    EXPECT_EQ(lv_buttonmatrix_get_button_text(bm, LV_BUTTONMATRIX_BUTTON_NONE), nullptr);

    // Two flags are set in one call and one of them is cleared below: 0x80 | 0x20 gives 0xA0, and
    // clearing 0x20 must leave 0x80.
    lv_buttonmatrix_set_button_ctrl(bm, 1, LV_BUTTONMATRIX_CTRL_CHECKABLE | LV_BUTTONMATRIX_CTRL_NO_REPEAT);
    EXPECT_TRUE(lv_buttonmatrix_has_button_ctrl(bm, 1, LV_BUTTONMATRIX_CTRL_CHECKABLE));
    EXPECT_TRUE(lv_buttonmatrix_has_button_ctrl(bm, 1, LV_BUTTONMATRIX_CTRL_NO_REPEAT));
    EXPECT_FALSE(lv_buttonmatrix_has_button_ctrl(bm, 1, LV_BUTTONMATRIX_CTRL_HIDDEN));
    lv_buttonmatrix_clear_button_ctrl(bm, 1, LV_BUTTONMATRIX_CTRL_NO_REPEAT);
    EXPECT_FALSE(lv_buttonmatrix_has_button_ctrl(bm, 1, LV_BUTTONMATRIX_CTRL_NO_REPEAT));
    EXPECT_TRUE(lv_buttonmatrix_has_button_ctrl(bm, 1, LV_BUTTONMATRIX_CTRL_CHECKABLE));

    lv_buttonmatrix_set_button_ctrl_all(bm, LV_BUTTONMATRIX_CTRL_DISABLED);
    for (uint32_t i = 0; i < 5; i++)
        EXPECT_TRUE(lv_buttonmatrix_has_button_ctrl(bm, i, LV_BUTTONMATRIX_CTRL_DISABLED));
    lv_buttonmatrix_clear_button_ctrl_all(bm, LV_BUTTONMATRIX_CTRL_DISABLED);
    EXPECT_FALSE(lv_buttonmatrix_has_button_ctrl(bm, 4, LV_BUTTONMATRIX_CTRL_DISABLED));

    /* a ctrl map is copied, and a new map resets the bits */
    lv_buttonmatrix_ctrl_t ctrl[] = {0x20, 0x40, 0x120, 2, 3};
    // The call takes no length, so the array needs one entry per button, with none for the line
    // break. Flags and width share an entry: 0x120 is CHECKED plus NO_REPEAT, while the plain 2
    // and 3 are widths in the low four bits.
    lv_buttonmatrix_set_ctrl_map(bm, ctrl);
    // Changing the caller's array after the call tells a copy from a kept pointer. Button 0 must
    // still have its 0x20 bit.
    ctrl[0] = 0;
    EXPECT_TRUE(lv_buttonmatrix_has_button_ctrl(bm, 0, LV_BUTTONMATRIX_CTRL_NO_REPEAT));
    EXPECT_TRUE(lv_buttonmatrix_has_button_ctrl(bm, 2, LV_BUTTONMATRIX_CTRL_CHECKED));
    // The same map pointer is passed again, so the reset must happen even when the texts do not
    // change.
    lv_buttonmatrix_set_map(bm, kMap);
    EXPECT_FALSE(lv_buttonmatrix_has_button_ctrl(bm, 2, LV_BUTTONMATRIX_CTRL_CHECKED));

    /* selection: out of range selects none */
    lv_buttonmatrix_set_selected_button(bm, 3);
    EXPECT_EQ(lv_buttonmatrix_get_selected_button(bm), 3u);
    // With five buttons, 9 is no valid id. The old selection of 3 must be dropped, not kept.
    lv_buttonmatrix_set_selected_button(bm, 9);
    EXPECT_EQ(lv_buttonmatrix_get_selected_button(bm), (uint32_t)LV_BUTTONMATRIX_BUTTON_NONE);
}

TEST_F(ButtonMatrixTest, ControlValuesAreTheKnownOnes)
{
    // Each flag is a single bit from 0x10 upwards, so flags can be combined with each other and
    // with a width of 0 to 15 in the low four bits. The control map in the test above is written
    // with raw numbers and depends on these values.
    EXPECT_EQ(LV_BUTTONMATRIX_CTRL_HIDDEN, 0x10);
    EXPECT_EQ(LV_BUTTONMATRIX_CTRL_NO_REPEAT, 0x20);
    EXPECT_EQ(LV_BUTTONMATRIX_CTRL_DISABLED, 0x40);
    EXPECT_EQ(LV_BUTTONMATRIX_CTRL_CHECKABLE, 0x80);
    EXPECT_EQ(LV_BUTTONMATRIX_CTRL_CHECKED, 0x100);
    EXPECT_EQ(LV_BUTTONMATRIX_CTRL_CLICK_TRIG, 0x200);
    EXPECT_EQ(LV_BUTTONMATRIX_CTRL_POPOVER, 0x400);
    EXPECT_EQ(LV_BUTTONMATRIX_CTRL_RECOLOR, 0x800);
    EXPECT_EQ(LV_BUTTONMATRIX_BUTTON_NONE, 0xFFFF);
}

TEST_F(ButtonMatrixTest, NullAndForeignObjectsDoNothing)
{
    lv_obj_t *plain = lv_obj_create(scr);
    // The cast gives both list entries the same type. A bare nullptr next to plain would leave the
    // loop's initializer list without a deducible type.
    for (lv_obj_t *o : {(lv_obj_t *)nullptr, plain}) {
        lv_buttonmatrix_set_map(o, kMap);
        lv_buttonmatrix_set_button_ctrl(o, 0, LV_BUTTONMATRIX_CTRL_CHECKED);
        lv_buttonmatrix_set_button_width(o, 0, 3);
        lv_buttonmatrix_set_selected_button(o, 0);
        lv_buttonmatrix_set_one_checked(o, true);
        // The getters must answer neutrally after the setters above were ignored: null, "none" or
        // false.
        EXPECT_EQ(lv_buttonmatrix_get_map(o), nullptr);
        EXPECT_EQ(lv_buttonmatrix_get_selected_button(o), (uint32_t)LV_BUTTONMATRIX_BUTTON_NONE);
        EXPECT_EQ(lv_buttonmatrix_get_button_text(o, 0), nullptr);
        EXPECT_FALSE(lv_buttonmatrix_has_button_ctrl(o, 0, LV_BUTTONMATRIX_CTRL_CHECKED));
    }
    /* NULL map and invalid ids leave the matrix as it was */
    lv_buttonmatrix_set_map(bm, nullptr);
    lv_buttonmatrix_set_ctrl_map(bm, nullptr);
    // Id 5 is one past the last button, the closest id that has to be refused.
    lv_buttonmatrix_set_button_ctrl(bm, 5, LV_BUTTONMATRIX_CTRL_CHECKED);
    EXPECT_EQ(lv_buttonmatrix_get_button_count(bm), 5u);
    EXPECT_STREQ(lv_buttonmatrix_get_button_text(bm, 4), "E");
}

TEST_F(ButtonMatrixTest, LayoutFollowsWidthsAndFillsTheContentArea)
{
    // The widths are shares of a row, so the first row is split 2 : 1 : 15, in 18 units. The
    // second row keeps its default widths and is divided independently.
    lv_buttonmatrix_set_button_width(bm, 0, 2);
    lv_buttonmatrix_set_button_width(bm, 1, 0);  /* clamped to 1 */
    lv_buttonmatrix_set_button_width(bm, 2, 99); /* clamped to 15 */
    // The width 15 fills the four low bits, hence the mask 0x0F. Clamping matters here: 99 is
    // 0x63, and merely masking it would give a width of 3.
    EXPECT_EQ(lv_buttonmatrix_has_button_ctrl(bm, 2, 0x0F), true);
    lv_obj_update_layout(bm);
    lv_area_t a[5];
    // The areas start uninitialised, so a failed lookup must end the test before they are
    // compared.
    for (uint32_t i = 0; i < 5; i++)
        ASSERT_TRUE(lv_buttonmatrix_get_button_area(bm, i, &a[i]));
    lv_area_t content;
    lv_obj_get_content_coords(bm, &content);
    int32_t w0 = lv_area_get_width(&a[0]), w1 = lv_area_get_width(&a[1]), w2 = lv_area_get_width(&a[2]);
    // The tolerance grows with the factor, because a rounding error of one pixel in w1 is
    // multiplied by 2 here and by 15 on the next line.
    EXPECT_NEAR(w0, 2 * w1, 2);
    EXPECT_NEAR(w2, 15 * w1, 15);
    // The outer edges are compared exactly: rounding may shift the borders between buttons, but
    // both rows must still end on the last content column.
    EXPECT_EQ(a[0].x1, content.x1);
    EXPECT_EQ(a[2].x2, content.x2);
    EXPECT_EQ(a[4].x2, content.x2);
    EXPECT_EQ(a[3].y2, content.y2);
    // Area ends are inclusive, so strictly less means that neighbours share no pixel column. The
    // next line says the same for the rows.
    EXPECT_LT(a[0].x2, a[1].x1);
    EXPECT_LT(a[0].y2, a[3].y1);
    EXPECT_EQ(lv_area_get_height(&a[0]), lv_area_get_height(&a[3]));
    /* hit testing finds each button at its centre, and none outside the matrix */
    for (uint32_t i = 0; i < 5; i++) {
        lv_point_t c = center_of(bm, i);
        EXPECT_EQ(lv_buttonmatrix_get_button_at(bm, &c), i);
    }
    // This point lies beyond both the right and the bottom edge of a 300 x 160 matrix placed at
    // 10, 10.
    lv_point_t out = {400, 300};
    EXPECT_EQ(lv_buttonmatrix_get_button_at(bm, &out), (uint32_t)LV_BUTTONMATRIX_BUTTON_NONE);
}

TEST_F(ButtonMatrixTest, PressSendsValueChangedWithTheButton)
{
    tap(bm, 4);
    // The fatal check protects the index on the next line, which would read past the end of an
    // empty log.
    ASSERT_EQ(log.ids.size(), 1u);
    EXPECT_EQ(log.ids[0], 4u);
    EXPECT_EQ(lv_buttonmatrix_get_selected_button(bm), 4u);

    /* disabled and hidden buttons are not pressable */
    lv_buttonmatrix_set_button_ctrl(bm, 0, LV_BUTTONMATRIX_CTRL_DISABLED);
    lv_buttonmatrix_set_button_ctrl(bm, 1, LV_BUTTONMATRIX_CTRL_HIDDEN);
    tap(bm, 0);
    tap(bm, 1);
    // The log still holds just the tap on button 4, so neither of the two taps added an entry.
    EXPECT_EQ(log.ids.size(), 1u);

    /* CLICK_TRIG reports on release, not on press */
    lv_buttonmatrix_set_button_ctrl(bm, 2, LV_BUTTONMATRIX_CTRL_CLICK_TRIG);
    press(bm, 2);
    EXPECT_EQ(log.ids.size(), 1u);
    release();
    ASSERT_EQ(log.ids.size(), 2u);
    EXPECT_EQ(log.ids[1], 2u);
}

TEST_F(ButtonMatrixTest, CheckableButtonsToggleAndOneCheckedKeepsOne)
{
    lv_buttonmatrix_set_button_ctrl_all(bm, LV_BUTTONMATRIX_CTRL_CHECKABLE);
    tap(bm, 0);
    EXPECT_TRUE(lv_buttonmatrix_has_button_ctrl(bm, 0, LV_BUTTONMATRIX_CTRL_CHECKED));
    tap(bm, 0);
    EXPECT_FALSE(lv_buttonmatrix_has_button_ctrl(bm, 0, LV_BUTTONMATRIX_CTRL_CHECKED));

    // Button 0 was unchecked by its second tap. These taps leave 0 and 1 both checked, so that
    // one-checked mode has a conflict to resolve when it is switched on.
    tap(bm, 0);
    tap(bm, 1);
    lv_buttonmatrix_set_one_checked(bm, true); /* keeps the first checked one */
    EXPECT_TRUE(lv_buttonmatrix_has_button_ctrl(bm, 0, LV_BUTTONMATRIX_CTRL_CHECKED));
    EXPECT_FALSE(lv_buttonmatrix_has_button_ctrl(bm, 1, LV_BUTTONMATRIX_CTRL_CHECKED));
    // Checking button 3 by pointer must clear button 0, the one that was kept.
    tap(bm, 3);
    EXPECT_FALSE(lv_buttonmatrix_has_button_ctrl(bm, 0, LV_BUTTONMATRIX_CTRL_CHECKED));
    EXPECT_TRUE(lv_buttonmatrix_has_button_ctrl(bm, 3, LV_BUTTONMATRIX_CTRL_CHECKED));
    tap(bm, 3); /* one-checked: the checked one stays checked */
    EXPECT_TRUE(lv_buttonmatrix_has_button_ctrl(bm, 3, LV_BUTTONMATRIX_CTRL_CHECKED));
    // The rule also holds for a bit set by code: checking 4 clears 3 without a tap.
    lv_buttonmatrix_set_button_ctrl(bm, 4, LV_BUTTONMATRIX_CTRL_CHECKED);
    EXPECT_FALSE(lv_buttonmatrix_has_button_ctrl(bm, 3, LV_BUTTONMATRIX_CTRL_CHECKED));
}

TEST_F(ButtonMatrixTest, LongPressRepeatsUnlessNoRepeat)
{
    press(bm, 0);
    lv_test_run(1500);
    release();
    size_t held = log.ids.size();
    // The exact count depends on the long-press and repeat times, so only a lower bound is tested.
    EXPECT_GT(held, 5u); /* the press and several repeats */
    for (uint32_t id : log.ids)
        EXPECT_EQ(id, 0u);

    // The log is emptied so that the second half counts from zero.
    log.ids.clear();
    lv_buttonmatrix_set_button_ctrl(bm, 1, LV_BUTTONMATRIX_CTRL_NO_REPEAT);
    press(bm, 1);
    lv_test_run(1500);
    release();
    // One entry is the press itself. Neither the hold of the same length nor the release may add
    // another.
    EXPECT_EQ(log.ids.size(), 1u);
}

TEST_F(ButtonMatrixTest, SlidingOntoAnotherButtonPressesIt)
{
    press(bm, 0);
    lv_point_t c = center_of(bm, 1);
    lv_test_mouse_move_to(c.x, c.y);
    // The pointer is still down here. The run lets the input device read the new position before
    // the release ends the press.
    lv_test_run(50);
    release();
    // Button 0 reports its press and button 1 the slide, so two entries are the minimum, and the
    // last one must be button 1.
    ASSERT_GE(log.ids.size(), 2u);
    EXPECT_EQ(log.ids.back(), 1u);
    EXPECT_EQ(lv_buttonmatrix_get_selected_button(bm), 1u);
}

TEST_F(ButtonMatrixTest, KeypadArrowsMoveTheSelection)
{
    // For a key event the parameter is a pointer to the key code, so the variable is reused and
    // must live through each call.
    uint32_t key = LV_KEY_RIGHT;
    lv_obj_send_event(bm, LV_EVENT_KEY, &key);
    // With nothing selected, the first arrow picks button 0 instead of moving on from it.
    EXPECT_EQ(lv_buttonmatrix_get_selected_button(bm), 0u);
    lv_obj_send_event(bm, LV_EVENT_KEY, &key);
    EXPECT_EQ(lv_buttonmatrix_get_selected_button(bm), 1u);
    key = LV_KEY_DOWN;
    lv_obj_send_event(bm, LV_EVENT_KEY, &key);
    // Down from B, id 1, leads to D, the first button of the second row.
    EXPECT_EQ(lv_buttonmatrix_get_selected_button(bm), 3u);
    key = LV_KEY_UP;
    lv_obj_send_event(bm, LV_EVENT_KEY, &key);
    // D spans more than one button of the row above, so only the row is tested. The "none" id is
    // 0xFFFF and would fail this too.
    EXPECT_LT(lv_buttonmatrix_get_selected_button(bm), 3u);
    /* an event sent by code acts on the selected button */
    lv_buttonmatrix_set_selected_button(bm, 4);
    lv_obj_send_event(bm, LV_EVENT_PRESSED, nullptr);
    // The count of one also shows that the four arrow keys sent no value change.
    ASSERT_EQ(log.ids.size(), 1u);
    EXPECT_EQ(log.ids[0], 4u);
}

TEST_F(ButtonMatrixTest, CheckedPressedAndDisabledButtonsUseTheirItemStyles)
{
    lv_obj_set_style_bg_color(bm, lv_color_hex(0x101010), LV_PART_ITEMS);
    lv_obj_set_style_bg_color(bm, lv_color_hex(0x00C000), LV_PART_ITEMS | LV_STATE_CHECKED);
    lv_obj_set_style_bg_color(bm, lv_color_hex(0xC00000), LV_PART_ITEMS | LV_STATE_PRESSED);
    lv_obj_set_style_bg_color(bm, lv_color_hex(0x0000C0), LV_PART_ITEMS | LV_STATE_DISABLED);
    lv_buttonmatrix_set_button_ctrl(bm, 1, LV_BUTTONMATRIX_CTRL_CHECKED);
    lv_buttonmatrix_set_button_ctrl(bm, 2, LV_BUTTONMATRIX_CTRL_DISABLED);
    lv_buttonmatrix_set_button_ctrl(bm, 4, LV_BUTTONMATRIX_CTRL_HIDDEN);
    // The button stays held across the render, because the pressed look lasts only as long as the
    // press.
    press(bm, 3);
    render();
    auto probe = [&](uint32_t id) {
        lv_area_t a;
        lv_buttonmatrix_get_button_area(bm, id, &a);
        return rgb(lv_test_display_get_pixel(disp, a.x1 + 4, a.y1 + 4)); /* inside, clear of the text */
    };
    EXPECT_EQ(probe(0), 0x101010u);
    EXPECT_EQ(probe(1), 0x00C000u);
    EXPECT_EQ(probe(2), 0x0000C0u);
    EXPECT_EQ(probe(3), 0xC00000u);
    // The colour behind a hidden button comes from the matrix background, so the test only rules
    // out the plain button colour.
    EXPECT_NE(probe(4), 0x101010u); /* hidden: the matrix background shows */
    release();
    // The display keeps the old pixels until the next render, so the release alone would not
    // change what the probe reads.
    render();
    EXPECT_EQ(probe(3), 0x101010u);
}

TEST_F(ButtonMatrixTest, TextIsDrawnInsideTheButton)
{
    lv_obj_set_style_bg_color(bm, lv_color_hex(0xFFFFFF), LV_PART_ITEMS);
    lv_obj_set_style_text_color(bm, lv_color_hex(0x000000), LV_PART_ITEMS);
    render();
    lv_area_t a;
    lv_buttonmatrix_get_button_area(bm, 0, &a);
    // White and black are set so that text pixels stand out. Antialiased pixels between them are
    // greys, for which the packed number rises with brightness: 0x3F3F3F counts as dark, 0x404040
    // does not.
    int dark = 0;
    for (int32_t y = a.y1; y <= a.y2; y++)
        for (int32_t x = a.x1; x <= a.x2; x++)
            if (rgb(lv_test_display_get_pixel(disp, x, y)) < 0x404040)
                dark++;
    EXPECT_GT(dark, 10);
}

TEST_F(ButtonMatrixTest, DefaultThemeGivesCheckedButtonsThePrimaryColour)
{
    lv_buttonmatrix_set_button_ctrl(bm, 0, LV_BUTTONMATRIX_CTRL_CHECKED);
    lv_obj_update_layout(bm);
    EXPECT_EQ(rgb(lv_color_to_u32(lv_obj_get_style_bg_color(bm, LV_PART_MAIN))), 0xFFFFFFu);
    render();
    lv_area_t a;
    lv_buttonmatrix_get_button_area(bm, 0, &a);
    EXPECT_EQ(rgb(lv_test_display_get_pixel(disp, a.x1 + 6, a.y1 + 6)), (uint32_t)LV_THEME_DEFAULT_COLOR_PRIMARY);
    // The unchecked neighbour is read from the same frame, so the two colours differ only by the
    // checked state.
    lv_buttonmatrix_get_button_area(bm, 1, &a);
    EXPECT_EQ(rgb(lv_test_display_get_pixel(disp, a.x1 + 6, a.y1 + 6)), (uint32_t)LV_THEME_DEFAULT_COLOR_GREY);
}

} // namespace
