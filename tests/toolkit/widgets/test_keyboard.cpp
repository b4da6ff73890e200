// Keyboard: default maps, placement, typing into a text area by pressing keys, mode keys,
// READY/CANCEL, replacing the standard handler, custom maps, and deletion from its own handlers.
#include "textinput_fixture.h"

#include <cstring>

#include "src/widgets/buttonmatrix/lv_buttonmatrix_private.h"

namespace
{

// Gives each test an empty text area at 10,10 linked to a lower-case keyboard, with the layout
// already computed so that key areas can be read and pressed at once. The tests look a key up by
// its text, press it, and then read the result from `ta` or from the keyboard's mode.
class KeyboardTest : public TextInputTest
{
  protected:
    void SetUp() override
    {
        // The base set-up has to run first, because both widgets are created on `scr`, which this
        // class takes from its base.
        TextInputTest::SetUp();
        ta = lv_textarea_create(scr);
        lv_obj_set_pos(ta, 10, 10);
        kb = lv_keyboard_create(scr);
        // A failed ASSERT leaves SetUp at once, so the calls below do not run with a null
        // keyboard.
        ASSERT_NE(kb, nullptr);
        lv_keyboard_set_textarea(kb, ta);
        lv_obj_update_layout(kb);
    }
    // Returns a copy, so EXPECT_EQ compares characters rather than pointers and a saved value
    // stays valid after later edits. It reads `ta` directly, so it may be called only while the
    // text area exists.
    std::string text() { return lv_textarea_get_text(ta); }
    lv_obj_t *ta = nullptr;
    lv_obj_t *kb = nullptr;
};

/* Appends "<who>:<code>" for READY and CANCEL. */
struct Order {
    std::vector<std::string> seen;
    // Handed over as a raw pointer in the event's user data, so a Tag and the Order it points to
    // must outlive the events that can reach the handler. Two tags sharing one Order put the
    // events of two widgets into a single sequence.
    struct Tag {
        Order *o;
        const char *who;
    };
    static void cb(lv_event_t *e)
    {
        auto *t = (Tag *)lv_event_get_user_data(e);
        // The code is stored as a number: READY from the keyboard becomes "kb:38" and CANCEL
        // becomes "kb:39".
        t->o->seen.push_back(std::string(t->who) + ":" + std::to_string(lv_event_get_code(e)));
    }
};

TEST_F(KeyboardTest, CreatedFullWidthHalfHeightAtTheBottom)
{
    lv_area_t c;
    lv_obj_get_coords(kb, &c);
    EXPECT_EQ(lv_area_get_width(&c), 480);
    EXPECT_EQ(lv_area_get_height(&c), 160);
    // Area edges are inclusive, so a height of 160 that ends at row 319 starts at row 319 - 160 +
    // 1 = 160.
    EXPECT_EQ(c.y2, 319);
    // A keyboard is a kind of button matrix, which is why the tests can call the lv_buttonmatrix
    // getters on it.
    EXPECT_TRUE(lv_obj_has_class(kb, &lv_buttonmatrix_class));
    EXPECT_EQ(lv_keyboard_get_mode(kb), LV_KEYBOARD_MODE_TEXT_LOWER);
    EXPECT_EQ(lv_keyboard_get_textarea(kb), ta);
    // Linking the text area in SetUp also gave it the focused state;
    // WithoutTextAreaOnlyCommandKeysAct checks that unlinking takes it away again.
    EXPECT_TRUE(lv_obj_has_state(ta, LV_STATE_FOCUSED));
    // Pins the highest mode value, which makes 8 the first value out of range in the next test.
    EXPECT_EQ(LV_KEYBOARD_MODE_USER_4, 7);
}

TEST_F(KeyboardTest, EveryModeHasItsMapWithConsistentControls)
{
    // `first` is the text of button 0. The two letter modes share "1#" and the other two share
    // "1", so `has` names a second key to look for in each map.
    struct {
        lv_keyboard_mode_t mode;
        const char *first;
        const char *has;
    } cases[] = {{LV_KEYBOARD_MODE_TEXT_LOWER, "1#", "q"},
                 {LV_KEYBOARD_MODE_TEXT_UPPER, "1#", "Q"},
                 {LV_KEYBOARD_MODE_SPECIAL, "1", "abc"},
                 {LV_KEYBOARD_MODE_NUMBER, "1", "+/-"}};
    for (auto &c : cases) {
        lv_keyboard_set_mode(kb, c.mode);
        EXPECT_EQ(lv_keyboard_get_mode(kb), c.mode);
        EXPECT_STREQ(lv_keyboard_get_button_text(kb, 0), c.first);
        EXPECT_NE(find_button(kb, c.has), (uint32_t)LV_BUTTONMATRIX_BUTTON_NONE) << c.has;
        EXPECT_NE(find_button(kb, LV_SYMBOL_BACKSPACE), (uint32_t)LV_BUTTONMATRIX_BUTTON_NONE);
        EXPECT_NE(find_button(kb, LV_SYMBOL_OK), (uint32_t)LV_BUTTONMATRIX_BUTTON_NONE);
        /* every key got a control word (a short control map would leave keys at width 0 bits, i.e. 1,
           and drop the command flags) */
        uint32_t bs = find_button(kb, LV_SYMBOL_BACKSPACE);
        EXPECT_TRUE(lv_buttonmatrix_has_button_ctrl(kb, bs, LV_BUTTONMATRIX_CTRL_CHECKED));
        // The mode change installed another map, so the key areas must be laid out again before
        // they are read.
        lv_obj_update_layout(kb);
        uint32_t n = lv_buttonmatrix_get_button_count(kb);
        lv_area_t last;
        lv_buttonmatrix_get_button_area(kb, n - 1, &last);
        lv_area_t content;
        lv_obj_get_content_coords(kb, &content);
        // The last key has to end exactly in the bottom right corner of the content area. Widths
        // or rows that did not add up would leave it short of that corner or push it past.
        EXPECT_EQ(last.x2, content.x2);
        EXPECT_EQ(last.y2, content.y2);
    }
    // NUMBER was the last mode set by the loop, so it is the one that must still be there.
    lv_keyboard_set_mode(kb, (lv_keyboard_mode_t)8); /* out of range: ignored */
    EXPECT_EQ(lv_keyboard_get_mode(kb), LV_KEYBOARD_MODE_NUMBER);
}

TEST_F(KeyboardTest, TypingByPressingKeys)
{
    tap_text(kb, "h");
    tap_text(kb, "i");
    tap_text(kb, " ");
    EXPECT_EQ(text(), "hi ");
    tap_text(kb, LV_SYMBOL_BACKSPACE);
    EXPECT_EQ(text(), "hi");
    // The cursor goes from 2 to 1, between "h" and "i". It stays there through the mode switch, so
    // the "X" lands in the middle and gives "hXi".
    tap_text(kb, LV_SYMBOL_LEFT);
    tap_text(kb, "ABC"); /* mode key: switches, types nothing */
    EXPECT_EQ(lv_keyboard_get_mode(kb), LV_KEYBOARD_MODE_TEXT_UPPER);
    tap_text(kb, "X");
    EXPECT_EQ(text(), "hXi");
    // After the "X" the cursor stands at 2. One step right brings it behind the "i", so the new
    // line is added at the end.
    tap_text(kb, LV_SYMBOL_RIGHT);
    tap_text(kb, LV_SYMBOL_NEW_LINE);
    EXPECT_EQ(text(), "hXi\n");
    tap_text(kb, "1#");
    EXPECT_EQ(lv_keyboard_get_mode(kb), LV_KEYBOARD_MODE_SPECIAL);
    tap_text(kb, "@");
    tap_text(kb, "abc");
    EXPECT_EQ(lv_keyboard_get_mode(kb), LV_KEYBOARD_MODE_TEXT_LOWER);
    EXPECT_EQ(text(), "hXi\n@");

    lv_keyboard_set_mode(kb, LV_KEYBOARD_MODE_NUMBER);
    lv_textarea_set_text(ta, "12");
    // The key works on the text already there: a missing minus is put in front, an existing one is
    // removed, so two presses give "12" again.
    tap_text(kb, "+/-");
    EXPECT_EQ(text(), "-12");
    tap_text(kb, "+/-");
    EXPECT_EQ(text(), "12");
}

TEST_F(KeyboardTest, HeldKeysRepeatButModeKeysActOnce)
{
    // Typing starts while the key is down and repeats as long as it is held. The exact number
    // depends on the repeat timing, so the test asks only for more than 3 letters, all of them
    // "a".
    press(kb, find_button(kb, "a"));
    lv_test_run(1000);
    release();
    size_t n = text().size();
    EXPECT_GT(n, 3u);
    EXPECT_EQ(text(), std::string(n, 'a'));
    press(kb, find_button(kb, LV_SYMBOL_BACKSPACE));
    lv_test_run(300);
    release();
    // The shorter hold must remove at least one letter; how many is left open.
    EXPECT_GT(n, text().size());
    /* a mode key acts once, on release */
    press(kb, find_button(kb, "ABC"));
    // The mode is read while the key is still down. A mode key that acted on press, or repeated
    // like a letter, would already have changed the map under the finger.
    lv_test_run(1000);
    EXPECT_EQ(lv_keyboard_get_mode(kb), LV_KEYBOARD_MODE_TEXT_LOWER);
    release();
    EXPECT_EQ(lv_keyboard_get_mode(kb), LV_KEYBOARD_MODE_TEXT_UPPER);
}

TEST_F(KeyboardTest, OkSendsReadyAndCloseSendsCancelKeyboardFirst)
{
    Order order;
    // Both tags write to the same Order, which is what makes the sequence between the two widgets
    // visible.
    Order::Tag tk{&order, "kb"}, tt{&order, "ta"};
    lv_obj_add_event_cb(kb, Order::cb, LV_EVENT_READY, &tk);
    lv_obj_add_event_cb(kb, Order::cb, LV_EVENT_CANCEL, &tk);
    lv_obj_add_event_cb(ta, Order::cb, LV_EVENT_READY, &tt);
    lv_obj_add_event_cb(ta, Order::cb, LV_EVENT_CANCEL, &tt);
    tap_text(kb, LV_SYMBOL_OK);
    tap_text(kb, LV_SYMBOL_KEYBOARD);
    // For each command key the keyboard gets its event before the text area does. The pad handler
    // further down sends them the other way round.
    std::vector<std::string> expect = {"kb:38", "ta:38", "kb:39", "ta:39"};
    EXPECT_EQ(order.seen, expect);
    EXPECT_EQ(text(), "");

    /* a one-line text area gets READY from the new-line key */
    order.seen.clear();
    lv_textarea_set_one_line(ta, true);
    tap_text(kb, LV_SYMBOL_NEW_LINE);
    // The keyboard's READY handler is still attached, so the single entry also shows that this key
    // sends nothing to the keyboard itself.
    EXPECT_EQ(order.seen, std::vector<std::string>{"ta:38"});
    EXPECT_EQ(text(), "");
}

TEST_F(KeyboardTest, WithoutTextAreaOnlyCommandKeysAct)
{
    // Passing null is the way to unlink; the old text area loses its focused state with it.
    lv_keyboard_set_textarea(kb, nullptr);
    EXPECT_FALSE(lv_obj_has_state(ta, LV_STATE_FOCUSED));
    Order order;
    Order::Tag tk{&order, "kb"};
    lv_obj_add_event_cb(kb, Order::cb, LV_EVENT_READY, &tk);
    tap_text(kb, "q");
    tap_text(kb, LV_SYMBOL_OK);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(order.seen, std::vector<std::string>{"kb:38"});
    /* linking something that is no text area is ignored */
    lv_obj_t *label = lv_label_create(scr);
    // The link was already null, and the label must not take its place.
    lv_keyboard_set_textarea(kb, label);
    EXPECT_EQ(lv_keyboard_get_textarea(kb), nullptr);
}

/* A numeric pad with command keys of its own, handled instead of the standard handler for those. */
const char *const kPadMap[] = {
    "7", "8",  "9", LV_SYMBOL_BACKSPACE, "\n", "4", "5", "6", "C", "\n", "1", "2", "3", "Esc", "\n", "-", "0",
    ".", "OK", ""};
// One entry per button, 16 in all, in map order; the "\n" entries of the map get none. The low
// bits hold the width, and 0 counts as 1. 0x20 stops repeating, and 0x120 on "OK" adds the checked
// flag 0x100.
const lv_buttonmatrix_ctrl_t kPadCtrl[] = {1, 1, 1, 0x20, 1, 1, 1, 0x20, 1, 1, 1, 0x20, 1, 1, 1, 0x120};

// Handles "C" and "OK" itself and passes the same event on to the standard handler for other keys,
// which then types or deletes as usual. It reads the key from the matrix's selected button, so it
// has to run while that selection still stands.
void pad_cb(lv_event_t *e)
{
    lv_obj_t *kb = (lv_obj_t *)lv_event_get_target(e);
    const char *t = lv_buttonmatrix_get_button_text(kb, lv_buttonmatrix_get_selected_button(kb));
    lv_obj_t *ta = lv_keyboard_get_textarea(kb);
    // With no button selected there is no text, and strcmp must not be given a null pointer.
    if (!t)
        return;
    if (strcmp(t, "C") == 0) {
        if (ta)
            lv_textarea_set_text(ta, "");
    } else if (strcmp(t, "OK") == 0) {
        if (ta)
            lv_obj_send_event(ta, LV_EVENT_READY, nullptr);
        // The keyboard's READY comes last, and nothing after it touches `kb`.
        lv_obj_send_event(kb, LV_EVENT_READY, nullptr);
    } else {
        lv_keyboard_def_event_cb(e);
    }
}

TEST_F(KeyboardTest, UserMapWithItsOwnHandler)
{
    // Until a user mode is given a map it shows the default keys, as the second keyboard at the
    // end of this test does, so the map is set before the mode is chosen.
    lv_keyboard_set_map(kb, LV_KEYBOARD_MODE_USER_1, kPadMap, kPadCtrl);
    lv_keyboard_set_mode(kb, LV_KEYBOARD_MODE_USER_1);
    lv_keyboard_set_popovers(kb, false);
    // Exactly one registration must go. pad_cb calls the standard handler itself, so leaving it
    // attached would handle each digit twice and turn "1" into "11".
    EXPECT_EQ(lv_obj_remove_event_cb_with_user_data(kb, lv_keyboard_def_event_cb, nullptr), 1u);
    lv_obj_add_event_cb(kb, pad_cb, LV_EVENT_VALUE_CHANGED, nullptr);
    // The pointers are equal: the keyboard uses the caller's array and makes no copy, so the map
    // must stay alive as long as it is in use.
    EXPECT_EQ(lv_keyboard_get_map_array(kb), kPadMap);
    // Button 15 is "OK": three full rows of four come before the last row, and "OK" is the fourth
    // key there, so 3 * 4 + 3 = 15.
    EXPECT_TRUE(lv_buttonmatrix_has_button_ctrl(kb, 15, LV_BUTTONMATRIX_CTRL_CHECKED));

    tap_text(kb, "1");
    tap_text(kb, ".");
    tap_text(kb, "5");
    EXPECT_EQ(text(), "1.5");
    tap_text(kb, LV_SYMBOL_BACKSPACE);
    EXPECT_EQ(text(), "1.");
    tap_text(kb, "C");
    EXPECT_EQ(text(), "");
    /* held: digits repeat, backspace (no-repeat) deletes one */
    press(kb, find_button(kb, "7"));
    lv_test_run(1000);
    release();
    size_t n = text().size();
    EXPECT_GT(n, 3u);
    press(kb, find_button(kb, LV_SYMBOL_BACKSPACE));
    lv_test_run(1000);
    release();
    // After the same hold of 1000 that typed more than 3 digits, exactly one is gone, because the
    // pad's control word for this key carries the no-repeat flag.
    EXPECT_EQ(text().size(), n - 1);
    tap_text(kb, "C");
    Order order;
    Order::Tag tk{&order, "kb"}, tt{&order, "ta"};
    lv_obj_add_event_cb(kb, Order::cb, LV_EVENT_READY, &tk);
    lv_obj_add_event_cb(ta, Order::cb, LV_EVENT_READY, &tt);
    tap_text(kb, "OK");
    std::vector<std::string> expect = {"ta:38", "kb:38"};
    EXPECT_EQ(order.seen, expect);

    /* the map belongs to this keyboard only */
    lv_obj_t *other = lv_keyboard_create(scr);
    lv_keyboard_set_mode(other, LV_KEYBOARD_MODE_USER_1);
    EXPECT_STREQ(lv_keyboard_get_button_text(other, 0), "1#");
}

TEST_F(KeyboardTest, WithoutTheStandardHandlerKeysTypeNothing)
{
    EXPECT_TRUE(lv_obj_remove_event_cb(kb, lv_keyboard_def_event_cb));
    tap_text(kb, "q");
    // Mode switching is done by the standard handler too, so without it the key "ABC" leaves the
    // map alone.
    tap_text(kb, "ABC");
    EXPECT_EQ(text(), "");
    EXPECT_EQ(lv_keyboard_get_mode(kb), LV_KEYBOARD_MODE_TEXT_LOWER);
}

TEST_F(KeyboardTest, DeletingTheKeyboardFromItsReadyHandlerIsSafe)
{
    Order order;
    Order::Tag tt{&order, "ta"};
    lv_obj_add_event_cb(ta, Order::cb, LV_EVENT_READY, &tt);
    // The lambda captures nothing, which lets it serve as a plain callback pointer. It takes the
    // keyboard from the event and deletes it while that event is still being sent.
    lv_obj_add_event_cb(
        kb, [](lv_event_t *e) { lv_obj_delete((lv_obj_t *)lv_event_get_current_target(e)); }, LV_EVENT_READY, nullptr);
    tap_text(kb, LV_SYMBOL_OK);
    EXPECT_FALSE(lv_obj_is_valid(kb));
    EXPECT_TRUE(order.seen.empty()); /* the keyboard went away before the text area's turn */
    // Lets timers and redraws run with the keyboard gone, before the text area is used again.
    lv_test_run(200);
    lv_textarea_add_text(ta, "ok");
    EXPECT_EQ(text(), "ok");
}

TEST_F(KeyboardTest, TextAreaDeletedByItsChangeHandlerMidKeyIsSafe)
{
    lv_keyboard_set_mode(kb, LV_KEYBOARD_MODE_NUMBER);
    lv_textarea_set_text(ta, "12");
    // Attached only after the text is set to "12", so that the first change it sees comes from the
    // key press.
    lv_obj_add_event_cb(
        ta, [](lv_event_t *e) { lv_obj_delete((lv_obj_t *)lv_event_get_current_target(e)); }, LV_EVENT_VALUE_CHANGED,
        nullptr);
    tap_text(kb, "+/-"); /* two steps: the first one deletes the text area */
    EXPECT_FALSE(lv_obj_is_valid(ta));
    EXPECT_EQ(lv_keyboard_get_textarea(kb), nullptr);
    // The link is null by now, so the key has nowhere to type; the press only has to go through
    // without touching the deleted text area.
    tap_text(kb, "5");
}

TEST_F(KeyboardTest, ADeletedTextAreaUnlinksItself)
{
    lv_obj_delete(ta);
    EXPECT_EQ(lv_keyboard_get_textarea(kb), nullptr);
    tap_text(kb, "q");
    tap_text(kb, LV_SYMBOL_BACKSPACE);
    tap_text(kb, LV_SYMBOL_OK);
    /* and a keyboard deleted first leaves nothing behind on the text area */
    lv_obj_t *ta2 = lv_textarea_create(scr);
    lv_keyboard_set_textarea(kb, ta2);
    // The count includes the handler the keyboard placed on the text area when it was linked.
    // Deleting the keyboard must take away exactly that one.
    uint32_t before = lv_obj_get_event_count(ta2);
    lv_obj_delete(kb);
    EXPECT_EQ(lv_obj_get_event_count(ta2), before - 1);
    lv_obj_delete(ta2);
}

TEST_F(KeyboardTest, NullAndForeignObjectsDoNothing)
{
    lv_obj_t *bm = lv_buttonmatrix_create(scr);
    // The cast gives both list elements the same type, which the loop needs. A plain button matrix
    // is the harder case, since it is the keyboard's base class but not a keyboard.
    for (lv_obj_t *o : {(lv_obj_t *)nullptr, bm}) {
        lv_keyboard_set_textarea(o, ta);
        lv_keyboard_set_mode(o, LV_KEYBOARD_MODE_NUMBER);
        lv_keyboard_set_map(o, LV_KEYBOARD_MODE_USER_1, kPadMap, kPadCtrl);
        lv_keyboard_set_popovers(o, true);
        EXPECT_EQ(lv_keyboard_get_textarea(o), nullptr);
        EXPECT_EQ(lv_keyboard_get_mode(o), LV_KEYBOARD_MODE_TEXT_LOWER);
        EXPECT_FALSE(lv_keyboard_get_popovers(o));
    }
    // The matrix still shows its own default map, so neither the mode nor the map setter reached
    // through to it.
    EXPECT_STREQ(lv_buttonmatrix_get_button_text(bm, 0), "Btn1");
}

TEST_F(KeyboardTest, PopoverShowsThePressedKeyAboveIt)
{
    lv_keyboard_set_popovers(kb, true);
    EXPECT_TRUE(lv_keyboard_get_popovers(kb));
    // Idle and pressed keys get different colours, so one pixel tells whether the pressed key was
    // drawn there.
    lv_obj_set_style_bg_color(kb, lv_color_hex(0x000080), LV_PART_ITEMS);
    lv_obj_set_style_bg_color(kb, lv_color_hex(0x800000), LV_PART_ITEMS | LV_STATE_PRESSED);
    uint32_t id = find_button(kb, "j"); /* second row: its pop-over covers part of the first */
    lv_area_t a;
    lv_buttonmatrix_get_button_area(kb, id, &a);
    // Half a key height above the key's top edge: for a key 40 high, 20 rows above it. Without a
    // pop-over this spot is outside the key's box.
    int32_t above = a.y1 - lv_area_get_height(&a) / 2;
    press(kb, id);
    render();
    EXPECT_EQ(rgb(lv_test_display_get_pixel(disp, (a.x1 + a.x2) / 2, a.y1 + 3)), 0x800000u);
    EXPECT_EQ(rgb(lv_test_display_get_pixel(disp, a.x1 + 3, above)), 0x800000u);
    release();
    render();
    EXPECT_NE(rgb(lv_test_display_get_pixel(disp, a.x1 + 3, above)), 0x800000u);
    /* a top-row key's pop-over reaches above a keyboard that got pop-overs before its first layout */
    lv_obj_t *kb2 = lv_keyboard_create(scr);
    lv_keyboard_set_popovers(kb2, true);
    lv_obj_set_style_bg_color(kb2, lv_color_hex(0x800000), LV_PART_ITEMS | LV_STATE_PRESSED);
    lv_obj_update_layout(kb2);
    lv_area_t a2, kc;
    lv_buttonmatrix_get_button_area(kb2, find_button(kb2, "w"), &a2);
    lv_obj_get_coords(kb2, &kc);
    press(kb2, find_button(kb2, "w"));
    render();
    // This pixel lies 10 rows above the keyboard's own top edge, so the pop-over has to be drawn
    // outside the widget's area.
    EXPECT_EQ(rgb(lv_test_display_get_pixel(disp, (a2.x1 + a2.x2) / 2, kc.y1 - 10)), 0x800000u);
    release();
    // This keyboard has the same default place as `kb` and lies on top of it, so it must go before
    // `kb` is pressed and drawn again.
    lv_obj_delete(kb2);

    /* without pop-overs the key stays in its own box */
    lv_keyboard_set_popovers(kb, false);
    press(kb, id);
    render();
    EXPECT_EQ(rgb(lv_test_display_get_pixel(disp, (a.x1 + a.x2) / 2, a.y1 + 3)), 0x800000u);
    EXPECT_NE(rgb(lv_test_display_get_pixel(disp, a.x1 + 3, above)), 0x800000u);
    release();
}

} // namespace

namespace
{

/* The default-theme table of the text input classes. */
TEST_F(TextInputTest, DefaultThemeValues)
{
    lv_obj_t *bm = lv_buttonmatrix_create(scr);
    lv_obj_t *kb = lv_keyboard_create(scr);
    lv_obj_t *ta = lv_textarea_create(scr);
    // One row per widget, part and state. 0xFFFFFFFF can mark a skipped colour because the checked
    // colours have only 24 bits.
    struct Row {
        lv_obj_t *obj;
        lv_part_t part;
        lv_state_t state;
        uint32_t bg;   /* 0xFFFFFFFF: not checked */
        uint32_t text; /* 0xFFFFFFFF: not checked */
    } rows[] = {
        {bm, LV_PART_MAIN, 0, 0xFFFFFF, 0xFFFFFFFF},
        {bm, LV_PART_ITEMS, 0, 0xE0E0E0, 0x212121},
        {bm, LV_PART_ITEMS, LV_STATE_PRESSED, 0xBDBDBD, 0x212121},
        {bm, LV_PART_ITEMS, LV_STATE_CHECKED, 0x2196F3, 0xFFFFFF},
        {bm, LV_PART_ITEMS, LV_STATE_DISABLED, 0xEEEEEE, 0x9E9E9E},
        {kb, LV_PART_MAIN, 0, 0xF5F5F5, 0xFFFFFFFF},
        {kb, LV_PART_ITEMS, 0, 0xFFFFFF, 0x212121},
        {kb, LV_PART_ITEMS, LV_STATE_CHECKED, 0xBDBDBD, 0x212121},
        {kb, LV_PART_ITEMS, LV_STATE_PRESSED, 0x2196F3, 0xFFFFFF},
        {ta, LV_PART_MAIN, 0, 0xFFFFFF, 0xFFFFFFFF},
        {ta, LV_PART_TEXTAREA_PLACEHOLDER, 0, 0xFFFFFFFF, 0x9E9E9E},
    };
    for (auto &r : rows) {
        // Clears what the previous row set; otherwise the matrix would still be pressed when its
        // checked colours are read.
        lv_obj_set_state(r.obj, LV_STATE_ANY, false);
        lv_obj_add_state(r.obj, r.state);
        if (r.bg != 0xFFFFFFFF) {
            EXPECT_EQ(rgb(lv_color_to_u32(lv_obj_get_style_bg_color(r.obj, r.part))), r.bg)
                << lv_obj_get_class(r.obj)->name << " part " << std::hex << r.part << " state " << r.state;
        }
        if (r.text != 0xFFFFFFFF) {
            EXPECT_EQ(rgb(lv_color_to_u32(lv_obj_get_style_text_color(r.obj, r.part))), r.text)
                << lv_obj_get_class(r.obj)->name << " part " << std::hex << r.part << " state " << r.state;
        }
    }
    lv_obj_set_state(ta, LV_STATE_ANY, false);
    EXPECT_EQ(lv_obj_get_style_border_width(ta, LV_PART_CURSOR), 2);
    EXPECT_EQ(lv_obj_get_style_border_side(ta, LV_PART_CURSOR), LV_BORDER_SIDE_LEFT);
    EXPECT_EQ(lv_obj_get_style_anim_duration(ta, LV_PART_CURSOR), 500u);
    lv_obj_add_state(ta, LV_STATE_FOCUSED); /* the cursor shows focus; the border keeps its grey */
    EXPECT_EQ(rgb(lv_color_to_u32(lv_obj_get_style_border_color(ta, LV_PART_MAIN))), 0xE0E0E0u);
    lv_obj_add_state(ta, LV_STATE_FOCUS_KEY); /* focused by keys: a primary outline */
    EXPECT_EQ(rgb(lv_color_to_u32(lv_obj_get_style_outline_color(ta, LV_PART_MAIN))), 0x2196F3u);
    EXPECT_EQ(lv_obj_get_style_outline_width(ta, LV_PART_MAIN), 3);

    /* applying the styles again (as a theme's apply callback may) adds nothing */
    for (lv_obj_t *o : {bm, kb, ta}) {
        uint32_t before = o->style_cnt;
        lv_theme_apply(o);
        EXPECT_EQ(o->style_cnt, before);
    }

    /* a theme with another primary colour recolours the accents */
    lv_theme_default_init(disp, lv_color_hex(0x00FF00), lv_color_hex(0xFF0000), false, lv_font_get_default());
    lv_obj_t *bm2 = lv_buttonmatrix_create(scr);
    lv_obj_add_state(bm2, LV_STATE_CHECKED);
    EXPECT_EQ(rgb(lv_color_to_u32(lv_obj_get_style_bg_color(bm2, LV_PART_ITEMS))), 0x00FF00u);
    // Puts back the primary colour that the table above expects, 0x2196F3.
    lv_theme_default_init(disp, lv_color_hex(0x2196F3), lv_color_hex(0xF44336), false, lv_font_get_default());
}

} // namespace
