// Text area: editing API on UTF-8 text, filters, events (INSERT, VALUE_CHANGED, READY), keypad
// keys, selection, password mode, and what is drawn (text, cursor, placeholder).
#include "textinput_fixture.h"

#include <cstring>

namespace
{

// Drives a text area through its calls, key events and a simulated pointer, then checks the stored
// text, the cursor, the events sent and the pixels drawn. Each test starts with its own empty 300
// x 120 widget at (10, 10), so clicks and pixel probes can use fixed coordinates. key() sends a
// key event straight to the widget, while lv_test_key_hit goes through an input device and needs
// the widget focused first. Counter and InsertRule objects live on the test's stack and reach the
// callbacks as user data, so no matching event may be sent once they are out of scope.
class TextAreaTest : public TextInputTest
{
  protected:
    void SetUp() override
    {
        // The base fixture provides scr, so its SetUp has to run before the widget is created.
        TextInputTest::SetUp();
        ta = lv_textarea_create(scr);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a null
        // ta.
        ASSERT_NE(ta, nullptr);
        lv_obj_set_pos(ta, 10, 10);
        lv_obj_set_size(ta, 300, 120);
    }
    // The event carries the address of the parameter k. That works because the handlers run before
    // lv_obj_send_event returns.
    void key(uint32_t k) { lv_obj_send_event(ta, LV_EVENT_KEY, &k); }
    // Returns a copy, so a result stays comparable after later edits to the widget.
    std::string text() { return lv_textarea_get_text(ta); }
    lv_obj_t *ta = nullptr;
};

struct Counter {
    int n = 0;
    // The counter to raise comes from the user data, so the same static function serves any event
    // it is registered for.
    static void cb(lv_event_t *e) { ((Counter *)lv_event_get_user_data(e))->n++; }
};

TEST_F(TextAreaTest, EditsCountCharactersNotBytes)
{
    // Three characters in 1 + 2 + 3 = 6 bytes; with the b below the cursor must read 4, where a
    // byte count would give 7.
    lv_textarea_add_text(ta, "a\xC3\xA9\xE2\x82\xAC"); /* a é € */
    lv_textarea_add_char(ta, 'b');
    // The literal is split because b is a hex digit: \xACb would be read as a single escape.
    EXPECT_EQ(text(), "a\xC3\xA9\xE2\x82\xAC"
                      "b");
    EXPECT_EQ(lv_textarea_get_cursor_pos(ta), 4u);
    // Position 2 lies between é and €. The backward delete takes é and moves the cursor to 1; the
    // forward delete then takes € and leaves the cursor at 1.
    lv_textarea_set_cursor_pos(ta, 2);
    lv_textarea_delete_char(ta); /* é */
    EXPECT_EQ(text(), "a\xE2\x82\xAC"
                      "b");
    EXPECT_EQ(lv_textarea_get_cursor_pos(ta), 1u);
    lv_textarea_delete_char_forward(ta); /* € */
    EXPECT_EQ(text(), "ab");
    EXPECT_EQ(lv_textarea_get_cursor_pos(ta), 1u);
    // The argument is a code point, not a byte: 0x20AC is stored as the three bytes E2 82 AC.
    lv_textarea_add_char(ta, 0x20AC);
    EXPECT_EQ(text(), "a\xE2\x82\xAC"
                      "b");
    // The insertion moved the cursor from 1 to 2, and the current character is the one left of it,
    // not the b on its right.
    EXPECT_EQ(lv_textarea_get_current_char(ta), 0x20ACu);
    /* nothing before the start or after the end */
    lv_textarea_set_cursor_pos(ta, 0);
    lv_textarea_delete_char(ta);
    lv_textarea_set_cursor_pos(ta, LV_TEXTAREA_CURSOR_LAST);
    lv_textarea_delete_char_forward(ta);
    EXPECT_EQ(text(), "a\xE2\x82\xAC"
                      "b");
    /* the label shows the text */
    EXPECT_STREQ(lv_label_get_text(lv_textarea_get_label(ta)), "a\xE2\x82\xAC"
                                                               "b");
}

TEST_F(TextAreaTest, CursorPositionIsClamped)
{
    // Setting a text puts the cursor behind its last character, here 5.
    lv_textarea_set_text(ta, "hello");
    EXPECT_EQ(lv_textarea_get_cursor_pos(ta), 5u);
    // Negative positions count back from the end: -1 gives 5 - 1 = 4 and -5 gives 0. Whatever
    // still falls outside 0..5 is cut to the nearer end, so 1000 gives 5 and -99 gives 0.
    struct {
        int32_t set;
        uint32_t expect;
    } cases[] = {{0, 0}, {3, 3}, {5, 5}, {6, 5}, {1000, 5}, {LV_TEXTAREA_CURSOR_LAST, 5}, {-1, 4}, {-5, 0}, {-99, 0}};
    for (auto &c : cases) {
        lv_textarea_set_cursor_pos(ta, c.set);
        EXPECT_EQ(lv_textarea_get_cursor_pos(ta), c.expect) << "set " << c.set;
    }
    lv_textarea_set_cursor_pos(ta, 5);
    lv_textarea_cursor_right(ta);
    EXPECT_EQ(lv_textarea_get_cursor_pos(ta), 5u);
    // A step left from 0 must stay there. Passed on as position -1 it would mean one before the
    // end and land on 4.
    lv_textarea_set_cursor_pos(ta, 0);
    lv_textarea_cursor_left(ta);
    EXPECT_EQ(lv_textarea_get_cursor_pos(ta), 0u);
}

TEST_F(TextAreaTest, AcceptedCharsMaxLengthAndOneLineFilterInput)
{
    {
        std::string digits = "0123456789";
        lv_textarea_set_accepted_chars(ta, digits.c_str());
        // Ten x overwrite the ten digits in a string of the same length. A text area that had kept
        // the pointer would now accept x only and turn "1a2-3x" into "x".
        digits.assign(10, 'x'); /* the text area keeps its own copy */
    }
    // The filter works per character: a, - and x are dropped while the digits around them still go
    // in.
    lv_textarea_add_text(ta, "1a2-3x");
    EXPECT_EQ(text(), "123");
    lv_textarea_set_max_length(ta, 5);
    EXPECT_EQ(lv_textarea_get_max_length(ta), 5u);
    // Three characters are present and the limit is 5, so 4 and 5 fit and the rest is cut off.
    lv_textarea_add_text(ta, "456789");
    EXPECT_EQ(text(), "12345");
    lv_textarea_add_char(ta, '6');
    EXPECT_EQ(text(), "12345");
    // The rejected x does not use up a place: five digits remain, where counting it first would
    // leave "9876".
    lv_textarea_set_text(ta, "98x7654321"); /* set_text is filtered too */
    EXPECT_EQ(text(), "98765");

    // A null list lifts the character filter and a maximum of 0 lifts the length limit; without
    // both calls the letters below would not get in.
    lv_textarea_set_accepted_chars(ta, nullptr);
    lv_textarea_set_max_length(ta, 0);
    lv_textarea_set_text(ta, "");
    lv_textarea_set_one_line(ta, true);
    EXPECT_TRUE(lv_textarea_get_one_line(ta));
    lv_textarea_add_text(ta, "a\nb\rc");
    EXPECT_EQ(text(), "abc");
    /* multi-byte accepted characters */
    lv_textarea_set_accepted_chars(ta, "\xC3\xA9"
                                       "e");
    // Accepted characters are compared whole, so é and e pass while x and € are dropped. The abc
    // already there stays, although the new list does not contain it.
    lv_textarea_add_text(ta, "\xC3\xA9xe\xE2\x82\xAC");
    EXPECT_EQ(text(), "abc\xC3\xA9"
                      "e");
}

// A rule for one INSERT handler: when the pending text equals from, to is offered instead. An
// empty to refuses the text, a null to makes no replacement call at all. seen records each text
// the handler was given, in order and as copies.
struct InsertRule {
    const char *from;
    const char *to; /* nullptr: leave as is */
    std::vector<std::string> seen;
    static void cb(lv_event_t *e)
    {
        auto *r = (InsertRule *)lv_event_get_user_data(e);
        const char *txt = (const char *)lv_event_get_param(e);
        r->seen.push_back(txt);
        // The replacement has to be set while the event is being handled, because the text area
        // inserts the text only after its handlers have run.
        if (r->to && strcmp(txt, r->from) == 0)
            lv_textarea_set_insert_replace((lv_obj_t *)lv_event_get_target(e), r->to);
    }
};

TEST_F(TextAreaTest, InsertHandlerCanRefuseOrReplaceText)
{
    // In the last row "ab" does not equal from and goes in unchanged. The deletions that follow
    // are announced as an INSERT with the text "\x7f", which the empty replacement turns down.
    struct {
        const char *from, *to, *typed, *expect;
    } cases[] = {
        {"x", "", "x", ""},       /* refused */
        {"x", "yz", "x", "yz"},   /* replaced */
        {"x", "x", "x", "x"},     /* same text: kept */
        {"x", nullptr, "x", "x"}, /* untouched */
        {"\x7f", "", "ab", "ab"}, /* deletion refused: the backspace below does nothing */
    };
    for (auto &c : cases) {
        // Cleared before the handler is registered, so seen[0] is certain to come from the typed
        // text.
        lv_textarea_set_text(ta, "");
        InsertRule rule{c.from, c.to, {}};
        lv_obj_add_event_cb(ta, InsertRule::cb, LV_EVENT_INSERT, &rule);
        lv_textarea_add_text(ta, c.typed);
        if (strcmp(c.from, "\x7f") == 0) {
            lv_textarea_delete_char(ta);
            // After typing "ab" the cursor is at 2, where a forward delete has nothing to remove.
            // At 0 it would take the a unless the handler refuses.
            lv_textarea_set_cursor_pos(ta, 0);
            lv_textarea_delete_char_forward(ta);
            EXPECT_EQ(lv_textarea_get_cursor_pos(ta), 0u);
        }
        EXPECT_EQ(text(), c.expect) << c.from << " -> " << (c.to ? c.to : "(none)");
        ASSERT_FALSE(rule.seen.empty());
        EXPECT_EQ(rule.seen[0], c.typed);
        // rule ends with this pass of the loop. Left registered, the callback would use a dead
        // object on the next insertion.
        lv_obj_remove_event_cb(ta, InsertRule::cb);
    }
}

TEST_F(TextAreaTest, ValueChangedAfterEachChangeOnly)
{
    Counter changed;
    lv_obj_add_event_cb(ta, Counter::cb, LV_EVENT_VALUE_CHANGED, &changed);
    lv_textarea_add_text(ta, "ab");
    lv_textarea_add_char(ta, 'c');
    lv_textarea_delete_char(ta);
    lv_textarea_set_text(ta, "xyz");
    // One event per call, not per character: the two letters of "ab" count once, and set_text
    // counts once although it replaces the whole text.
    EXPECT_EQ(changed.n, 4);
    lv_textarea_set_cursor_pos(ta, 1); /* moving the cursor changes no text */
    // "xyz" already has three characters, so the new limit cuts nothing and sends no event, but
    // leaves no room for q.
    lv_textarea_set_max_length(ta, 3);
    lv_textarea_add_char(ta, 'q'); /* refused by the length */
    lv_textarea_set_cursor_pos(ta, 0);
    lv_textarea_delete_char(ta); /* nothing before the cursor */
    EXPECT_EQ(changed.n, 4);
}

TEST_F(TextAreaTest, KeypadKeysEditAndMove)
{
    lv_textarea_set_text(ta, "abc");
    key(LV_KEY_LEFT);
    EXPECT_EQ(lv_textarea_get_cursor_pos(ta), 2u);
    key(LV_KEY_HOME);
    EXPECT_EQ(lv_textarea_get_cursor_pos(ta), 0u);
    // RIGHT moves the cursor from 0 to 1, so BACKSPACE has the a to remove. That leaves the cursor
    // at 0, in front of the b that DEL takes.
    key(LV_KEY_RIGHT);
    key(LV_KEY_BACKSPACE);
    EXPECT_EQ(text(), "bc");
    key(LV_KEY_DEL);
    EXPECT_EQ(text(), "c");
    // Codes that are not control keys are typed as code points: x goes in at 0 and é at 1, both
    // ahead of the c.
    key('x');
    key(0x00E9);
    EXPECT_EQ(text(), "x\xC3\xA9"
                      "c");
    key(LV_KEY_END);
    EXPECT_EQ(lv_textarea_get_cursor_pos(ta), 3u);
    // In multi-line mode Enter inserts a line break, which counts as a character, so the cursor
    // goes to 4, column 0 of the second line.
    key(LV_KEY_ENTER);
    EXPECT_EQ(text(), "x\xC3\xA9"
                      "c\n");
    // UP and DOWN keep the column: from column 0 of the second line to position 0, and back to
    // position 4.
    key(LV_KEY_UP);
    EXPECT_EQ(lv_textarea_get_cursor_pos(ta), 0u);
    key(LV_KEY_DOWN);
    EXPECT_EQ(lv_textarea_get_cursor_pos(ta), 4u);
}

TEST_F(TextAreaTest, EnterInOneLineModeSendsReady)
{
    Counter ready;
    lv_obj_add_event_cb(ta, Counter::cb, LV_EVENT_READY, &ready);
    lv_textarea_set_one_line(ta, true);
    lv_textarea_set_text(ta, "42");
    // This event bypasses the input device; the key hit further down goes through it and must add
    // exactly one more READY.
    key(LV_KEY_ENTER);
    EXPECT_EQ(ready.n, 1);
    EXPECT_EQ(text(), "42");
    /* through the virtual keypad, with the text area focused */
    lv_indev_set_focused(ta);
    lv_test_key_hit(LV_KEY_ENTER);
    EXPECT_EQ(ready.n, 2);
    // The two Enter keys left the cursor behind "42", so the digit is appended.
    lv_test_key_hit('7');
    EXPECT_EQ(text(), "427");
}

TEST_F(TextAreaTest, SelectionLivesInTheLabel)
{
    lv_textarea_set_text(ta, "a\xC3\xA9\xE2\x82\xAC"
                             "b");
    lv_obj_t *label = lv_textarea_get_label(ta);
    EXPECT_FALSE(lv_textarea_text_is_selected(ta));
    // 0xFFFF is the index that stands for no selection, at both the start and the end.
    EXPECT_EQ(lv_label_get_text_selection_start(label), 0xFFFFu);
    // Indices count characters, and writing them on the label is enough for the text area to
    // report a selection.
    lv_label_set_text_selection_start(label, 1);
    lv_label_set_text_selection_end(label, 3);
    EXPECT_TRUE(lv_textarea_text_is_selected(ta));
    lv_textarea_clear_selection(ta);
    EXPECT_FALSE(lv_textarea_text_is_selected(ta));
    EXPECT_EQ(lv_label_get_text_selection_start(label), 0xFFFFu);
    EXPECT_EQ(lv_label_get_text_selection_end(label), 0xFFFFu);

    lv_textarea_set_text_selection(ta, true);
    EXPECT_TRUE(lv_textarea_get_text_selection(ta));
    /* drag across the first characters with the pointer */
    lv_obj_update_layout(ta);
    lv_area_t lc;
    lv_obj_get_coords(label, &lc);
    int32_t y = lc.y1 + 5;
    lv_test_mouse_move_to(lc.x1, y);
    lv_test_mouse_press();
    // The pauses let the input device read the press, the move and the release one after another,
    // so that a drag is seen rather than just the final state.
    lv_test_run(50);
    lv_test_mouse_move_to(lc.x2 - 1, y);
    lv_test_run(50);
    lv_test_mouse_release();
    lv_test_run(50);
    EXPECT_TRUE(lv_textarea_text_is_selected(ta));
    EXPECT_EQ(lv_label_get_text_selection_start(label), 0u);
    // The end index lies one past the last selected character: all four characters give 0 and 4,
    // although the text has seven bytes.
    EXPECT_EQ(lv_label_get_text_selection_end(label), 4u);
}

TEST_F(TextAreaTest, ClickPutsTheCursorUnderThePointer)
{
    lv_textarea_set_text(ta, "abcdef");
    // Starting from 0 makes the first click prove something, since set_text had already put the
    // cursor at 6.
    lv_textarea_set_cursor_pos(ta, 0);
    lv_obj_update_layout(ta);
    lv_area_t lc;
    lv_obj_get_coords(lv_textarea_get_label(ta), &lc);
    lv_test_mouse_click_at(lc.x1 + 200, lc.y1 + 5); /* right of the text: the end */
    EXPECT_EQ(lv_textarea_get_cursor_pos(ta), 6u);
    lv_test_mouse_click_at(lc.x1 + 1, lc.y1 + 5);
    EXPECT_EQ(lv_textarea_get_cursor_pos(ta), 0u);
    lv_textarea_set_cursor_click_pos(ta, false);
    EXPECT_FALSE(lv_textarea_get_cursor_click_pos(ta));
    // The same click that gave 6 before must now leave the cursor at 0.
    lv_test_mouse_click_at(lc.x1 + 200, lc.y1 + 5);
    EXPECT_EQ(lv_textarea_get_cursor_pos(ta), 0u);
}

TEST_F(TextAreaTest, PasswordModeShowsBulletsAndRevealsTheLastCharacterForAWhile)
{
    lv_obj_t *label = lv_textarea_get_label(ta);
    lv_textarea_set_password_show_time(ta, 300);
    EXPECT_EQ(lv_textarea_get_password_show_time(ta), 300u);
    // Set before password mode is switched on, so neither character counts as just typed and both
    // show as bullets.
    lv_textarea_set_text(ta, "ab");
    lv_textarea_set_password_mode(ta, true);
    EXPECT_TRUE(lv_textarea_get_password_mode(ta));
    EXPECT_STREQ(lv_label_get_text(label), LV_SYMBOL_BULLET LV_SYMBOL_BULLET);
    lv_textarea_add_char(ta, 'c');
    EXPECT_STREQ(lv_label_get_text(label), LV_SYMBOL_BULLET LV_SYMBOL_BULLET "c");
    EXPECT_EQ(text(), "abc"); /* the real text */
    // 400 ms is longer than the 300 ms show time, so the c has turned into a bullet by itself.
    lv_test_run(400);
    EXPECT_STREQ(lv_label_get_text(label), LV_SYMBOL_BULLET LV_SYMBOL_BULLET LV_SYMBOL_BULLET);
    lv_textarea_set_password_bullet(ta, "*");
    EXPECT_STREQ(lv_label_get_text(label), "***");
    lv_textarea_set_password_mode(ta, false);
    EXPECT_STREQ(lv_label_get_text(label), "abc");
}

TEST_F(TextAreaTest, PlaceholderTextIsKeptAndDrawnWhileEmpty)
{
    EXPECT_STREQ(lv_textarea_get_placeholder_text(ta), "");
    std::string ph = "Set point";
    lv_textarea_set_placeholder_text(ta, ph.c_str());
    // Overwrites the caller's string, so the next check passes only if the text area holds its own
    // copy.
    ph.assign(ph.size(), '?');
    EXPECT_STREQ(lv_textarea_get_placeholder_text(ta), "Set point");
    lv_obj_set_style_text_color(ta, lv_color_hex(0xFF0000), LV_PART_TEXTAREA_PLACEHOLDER);
    render();
    lv_area_t content;
    lv_obj_get_content_coords(ta, &content);
    // Counts clearly red pixels in the top left 120 x 30 of the content. White fails on its green
    // value of 0xFF, and so does an edge pixel half covered by red, 0xFF8080, because green must
    // be below 0x80.
    auto reddish = [&]() {
        int n = 0;
        for (int32_t y = content.y1; y < content.y1 + 30; y++)
            for (int32_t x = content.x1; x < content.x1 + 120; x++) {
                uint32_t c = rgb(lv_test_display_get_pixel(disp, x, y));
                if ((c >> 16) > 0xC0 && ((c >> 8) & 0xFF) < 0x80)
                    n++;
            }
        return n;
    };
    EXPECT_GT(reddish(), 10);
    // The red is set for the placeholder part only, so the 1 is not drawn in red and any red pixel
    // left would be the placeholder.
    lv_textarea_set_text(ta, "1");
    render();
    EXPECT_EQ(reddish(), 0);
}

TEST_F(TextAreaTest, CursorIsDrawnAtItsPositionWhenFocusedAndBlinks)
{
    lv_obj_set_style_text_color(ta, lv_color_hex(0x000000), 0);
    // Green sets the cursor apart from the black text, so the pixel count cannot mistake a letter
    // for it.
    lv_obj_set_style_border_color(ta, lv_color_hex(0x00A000), LV_PART_CURSOR);
    lv_obj_set_style_border_width(ta, 2, LV_PART_CURSOR);
    lv_obj_set_style_anim_duration(ta, 400, LV_PART_CURSOR);
    lv_textarea_set_text(ta, "abc");
    lv_textarea_set_cursor_pos(ta, 1);
    lv_area_t cur;
    // Taken once, with the cursor at 1. The tests below move the cursor but bring it back to 1, so
    // the area still fits.
    ASSERT_TRUE(lv_textarea_get_cursor_area(ta, &cur));
    auto green_in_column = [&]() {
        int n = 0;
        for (int32_t y = cur.y1; y <= cur.y2; y++)
            for (int32_t x = cur.x1; x < cur.x1 + 2; x++)
                if (rgb(lv_test_display_get_pixel(disp, x, y)) == 0x00A000)
                    n++;
        return n;
    };
    render();
    EXPECT_EQ(green_in_column(), 0); /* not focused: no cursor */
    lv_obj_add_state(ta, LV_STATE_FOCUSED);
    lv_textarea_set_cursor_pos(ta, 2);
    lv_textarea_set_cursor_pos(ta, 1); /* restarts the blinking: visible now */
    render();
    EXPECT_GT(green_in_column(), (cur.y2 - cur.y1) / 2);
    /* the text is visible left of the cursor */
    lv_area_t lc;
    lv_obj_get_coords(lv_textarea_get_label(ta), &lc);
    // Compared as one number, a colour below 0x404040 is mostly one with little red, and the
    // cursor's 0x00A000 would qualify too. The scan therefore stops before cur.x1.
    int dark = 0;
    for (int32_t y = cur.y1; y <= cur.y2; y++)
        for (int32_t x = lc.x1; x < cur.x1; x++)
            if (rgb(lv_test_display_get_pixel(disp, x, y)) < 0x404040)
                dark++;
    EXPECT_GT(dark, 5);
    lv_test_run(450); /* one blink period later: hidden */
    render();
    EXPECT_EQ(green_in_column(), 0);
    // 450 + 400 = 850 ms after the restart falls in the third 400 ms phase, when the cursor is
    // shown again.
    lv_test_run(400);
    render();
    EXPECT_GT(green_in_column(), 0);
}

/* With the default theme alone: a text area focused by a tap shows the theme's cursor (2 px in
 * the text colour) and keeps its grey border. */
TEST_F(TextAreaTest, FocusedByTapShowsTheThemeCursorAndNoFocusBorder)
{
    lv_textarea_set_text(ta, "abc");
    // (200, 60) is inside the widget and right of the short text, so the cursor stays behind the
    // c.
    lv_test_mouse_click_at(200, 60);
    lv_test_run(50);
    ASSERT_TRUE(lv_obj_has_state(ta, LV_STATE_FOCUSED));
    render();
    lv_area_t cur;
    ASSERT_TRUE(lv_textarea_get_cursor_area(ta, &cur));
    int dark = 0;
    for (int32_t y = cur.y1; y <= cur.y2; y++)
        for (int32_t x = cur.x1 - 1; x <= cur.x1 + 1; x++)
            if (rgb(lv_test_display_get_pixel(disp, x, y)) < 0x404040)
                dark++;
    EXPECT_GT(dark, (cur.y2 - cur.y1) / 2) << "cursor";
    // x = 10 is the widget's leftmost column, the border itself; a focus colour would show up
    // here.
    EXPECT_EQ(rgb(lv_test_display_get_pixel(disp, 10, 60)), 0xE0E0E0u) << "border";
}

TEST_F(TextAreaTest, OneLineTextScrollsToKeepTheCursorVisible)
{
    lv_textarea_set_one_line(ta, true);
    // 200 letters are far wider than the 300 px box, so the cursor at the end is visible only if
    // the text has scrolled. The 2 px margins in the checks allow for the cursor's own width.
    lv_textarea_set_text(ta, std::string(200, 'm').c_str());
    lv_area_t cur, content;
    ASSERT_TRUE(lv_textarea_get_cursor_area(ta, &cur));
    lv_obj_get_content_coords(ta, &content);
    EXPECT_LE(cur.x2, content.x2 + 2);
    EXPECT_GE(cur.x1, content.x1 - 2);
    // Back at the first character the text has to scroll the other way, or the cursor would lie
    // left of the content.
    lv_textarea_set_cursor_pos(ta, 0);
    ASSERT_TRUE(lv_textarea_get_cursor_area(ta, &cur));
    EXPECT_GE(cur.x1, content.x1 - 2);
    EXPECT_LT(lv_obj_get_height(ta), 120); /* one line high */
}

TEST_F(TextAreaTest, NullAndForeignObjectsDoNothing)
{
    lv_obj_t *plain = lv_obj_create(scr);
    // A null pointer and an object of another class take the same path: setters change nothing and
    // getters return an empty or zero value.
    for (lv_obj_t *o : {(lv_obj_t *)nullptr, plain}) {
        lv_textarea_set_text(o, "x");
        lv_textarea_add_text(o, "x");
        lv_textarea_add_char(o, 'x');
        lv_textarea_delete_char(o);
        lv_textarea_delete_char_forward(o);
        lv_textarea_set_cursor_pos(o, 1);
        lv_textarea_set_one_line(o, true);
        lv_textarea_set_password_mode(o, true);
        lv_textarea_set_accepted_chars(o, "1");
        lv_textarea_set_max_length(o, 3);
        lv_textarea_set_placeholder_text(o, "p");
        lv_textarea_clear_selection(o);
        EXPECT_STREQ(lv_textarea_get_text(o), "");
        EXPECT_EQ(lv_textarea_get_label(o), nullptr);
        EXPECT_EQ(lv_textarea_get_cursor_pos(o), 0u);
        EXPECT_FALSE(lv_textarea_text_is_selected(o));
        EXPECT_EQ(lv_textarea_get_max_length(o), 0u);
    }
    // With a real text area, null text adds nothing and the content stays empty.
    lv_textarea_set_text(ta, nullptr);
    lv_textarea_add_text(ta, nullptr);
    EXPECT_EQ(text(), "");
}

TEST_F(TextAreaTest, DeletingTheTextAreaFromItsInsertHandlerIsSafe)
{
    // The handler deletes the widget while lv_textarea_add_text is still running, so that call
    // must not use the object once the event returns.
    lv_obj_add_event_cb(
        ta, [](lv_event_t *e) { lv_obj_delete((lv_obj_t *)lv_event_get_target(e)); }, LV_EVENT_INSERT, nullptr);
    lv_textarea_add_text(ta, "boom");
    EXPECT_FALSE(lv_obj_is_valid(ta));
    // Gives timers and animations of the deleted widget time to fire, which would show if one had
    // been left behind.
    lv_test_run(100);
}

} // namespace
