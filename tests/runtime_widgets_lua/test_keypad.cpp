// The industrial numeric keypad, pressed through the virtual pointer: digits, backspace, clear,
// cancel, confirm, relinking, and handlers that delete the keypad or its text area.
#include "widget_fixture.h"

#include "src/indev/lv_test_indev.h"
#include "src/widgets/keyboard/lv_keyboard.h"
#include "src/widgets/textarea/lv_textarea.h"

namespace
{

// The enumerators double as button indexes of the matrix, counted row by row from 0: K7 is 0,
// KBACK 3, KCONFIRM 15. Their order has to match the keypad's map, which MapAndLook checks.
enum Key { K7, K8, K9, KBACK, K4, K5, K6, KCLEAR, K1, K2, K3, KCANCEL, KMINUS, K0, KDOT, KCONFIRM };

} // namespace

// Puts a text area and a linked keypad on the screen. Handlers on both append to one Lua table,
// log, so a test can see which object got an event and in what order.
class KeypadTest : public WidgetLuaTest
{
  protected:
    void SetUp() override
    {
        WidgetLuaTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the code below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        // press clicks through the virtual pointer, which has to exist before the first click.
        lv_test_indev_create_all();
        ASSERT_EQ(run(R"(
            ta = lvgl.textarea_create(lvgl.scr_act()) ta:set_pos(0, 0) ta:set_size(300, 60)
            kb = lvgl.keyboard_create_industrial_numeric(lvgl.scr_act(), ta)
            log = {}
            ta:add_event_cb(function(code) log[#log + 1] = 'ta' .. code end, lvgl.EVENT_READY)
            ta:add_event_cb(function(code) log[#log + 1] = 'ta' .. code end, lvgl.EVENT_CANCEL)
            kb:add_event_cb(function(code) log[#log + 1] = 'kb' .. code end, lvgl.EVENT_READY)
            kb:add_event_cb(function(code) log[#log + 1] = 'kb' .. code end, lvgl.EVENT_CANCEL))"),
                  "");
        kb = global("kb");
        ta = global("ta");
        ASSERT_NE(kb, nullptr);
        // Gives the toolkit time to lay out the new widgets before press asks for button areas.
        lv_test_run(50);
    }

    // Clicks the centre of each key in turn; x1 = 10 and x2 = 50 give x = 30. The area is looked
    // up on kb before every click, so a key whose handler deletes the keypad must come last in the
    // list. A failed lookup ends this method but not the calling test.
    void press(std::initializer_list<Key> keys)
    {
        for (Key k : keys) {
            lv_area_t a;
            ASSERT_TRUE(lv_buttonmatrix_get_button_area(kb, k, &a));
            lv_test_mouse_click_at((a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2);
        }
    }

    std::string ta_text() { return lv_textarea_get_text(ta); }
    // Entries are joined by one space, so a confirm reads "ta38 kb38" and an empty log gives "".
    std::string events() { return text("return table.concat(log, ' ')"); }

    // Plain pointers, which do not follow deletions made from Lua; a test that replaces the keypad
    // has to fetch kb again.
    lv_obj_t *kb = nullptr;
    lv_obj_t *ta = nullptr;
};

TEST_F(KeypadTest, MapAndLook)
{
    const char *const expect[] = {
        "7", "8", "9", LV_SYMBOL_BACKSPACE, "4", "5", "6", "清空", "1", "2", "3", "取消", "-", "0", ".", "确认"};
    ASSERT_EQ(lv_buttonmatrix_get_button_count(kb), 16u);
    for (uint32_t i = 0; i < 16; i++)
        EXPECT_STREQ(lv_buttonmatrix_get_button_text(kb, i), expect[i]) << i;
    // The checked state is what gives the confirm key its own colours: set_confirm_color writes to
    // the checked selector.
    EXPECT_TRUE(lv_buttonmatrix_has_button_ctrl(kb, KCONFIRM, LV_BUTTONMATRIX_CTRL_CHECKED));
    EXPECT_TRUE(lv_buttonmatrix_has_button_ctrl(kb, KBACK, LV_BUTTONMATRIX_CTRL_NO_REPEAT));
    EXPECT_FALSE(lv_buttonmatrix_has_button_ctrl(kb, K7, LV_BUTTONMATRIX_CTRL_NO_REPEAT));
    EXPECT_FALSE(lv_keyboard_get_popovers(kb));
    EXPECT_EQ(lv_keyboard_get_textarea(kb), ta);
    // lv_color_to_u32 fills the top byte with opaque alpha, so the mask leaves just the RGB part
    // to compare.
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_bg_color(kb, LV_PART_MAIN)) & 0xFFFFFF, 0x17212Eu);
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_bg_color(kb, LV_PART_ITEMS)) & 0xFFFFFF, 0x34465Au);
    EXPECT_EQ(lv_obj_get_style_pad_row(kb, LV_PART_MAIN), 7);
    EXPECT_EQ(lv_obj_get_style_radius(kb, LV_PART_ITEMS), 6);
    const lv_font_t *font = lv_obj_get_style_text_font(kb, LV_PART_ITEMS);
    ASSERT_NE(font, nullptr);
    // Which font is chosen stays open, but one that is not built in needs a fallback for glyphs it
    // lacks.
    EXPECT_TRUE(lv_font_is_builtin(font) || font->fallback != nullptr);

    ASSERT_EQ(run("kb:set_key_gap(3) kb:set_key_radius(2) kb:set_panel_color(0x010203) kb:set_key_color(0x040506) "
                  "kb:set_text_color(0x070809) kb:set_key_font_size(20)"),
              "");
    EXPECT_EQ(lv_obj_get_style_pad_column(kb, LV_PART_MAIN), 3);
    EXPECT_EQ(lv_obj_get_style_radius(kb, LV_PART_ITEMS), 2);
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_bg_color(kb, LV_PART_MAIN)) & 0xFFFFFF, 0x010203u);
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_bg_color(kb, LV_PART_ITEMS)) & 0xFFFFFF, 0x040506u);
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_text_color(kb, LV_PART_ITEMS)) & 0xFFFFFF, 0x070809u);
    EXPECT_NE(lv_obj_get_style_text_font(kb, LV_PART_ITEMS), nullptr);
    // The missing argument raises even though the keypad was deleted just before, whereas the
    // complete calls on the next line pass silently on the dead handle.
    EXPECT_NE(run("kb:delete() kb:set_key_font_size()").find("bad argument"), std::string::npos);
    EXPECT_EQ(run("kb:set_key_gap(1) kb:set_confirm_color(1) kb:set_textarea(ta)"), "");
}

TEST_F(KeypadTest, ConfirmAndPressedColoursTouchOnlyTheirSelectors)
{
    // Reads a style set on the keypad itself for exactly this selector, so a theme or inherited
    // value cannot stand in. 0xDEAD marks "not set" and equals none of the expected colours.
    auto local = [&](lv_style_prop_t prop, lv_style_selector_t sel) -> uint32_t {
        lv_style_value_t v;
        if (lv_obj_get_local_style_prop(kb, prop, &v, sel) != LV_STYLE_RES_FOUND)
            return 0xDEAD;
        return lv_color_to_u32(v.color) & 0xFFFFFF;
    };
    const lv_style_selector_t checked = LV_PART_ITEMS | LV_STATE_CHECKED;
    const lv_style_selector_t pressed = LV_PART_ITEMS | LV_STATE_PRESSED;
    ASSERT_EQ(run("kb:set_confirm_color(0x112233) kb:set_pressed_color(0x445566)"), "");
    // Confirm recolours background and border of the checked selector, while pressed recolours the
    // background alone: its border stays 0x65C8FF. The plain item rows show that neither call
    // leaks into the default state.
    struct Row {
        lv_style_prop_t prop;
        lv_style_selector_t sel;
        uint32_t expect;
    } rows[] = {
        {LV_STYLE_BG_COLOR, checked, 0x112233},           {LV_STYLE_BORDER_COLOR, checked, 0x112233},
        {LV_STYLE_TEXT_COLOR, checked, 0xFFFFFF},         {LV_STYLE_BG_COLOR, pressed, 0x445566},
        {LV_STYLE_BORDER_COLOR, pressed, 0x65C8FF},       {LV_STYLE_BG_COLOR, LV_PART_ITEMS, 0x34465A},
        {LV_STYLE_BORDER_COLOR, LV_PART_ITEMS, 0x50657A},
    };
    for (const Row &r : rows)
        EXPECT_EQ(local(r.prop, r.sel), r.expect) << r.prop << " " << r.sel;
}

TEST_F(KeypadTest, DigitsBackspaceAndClear)
{
    press({K1, KDOT, K5});
    EXPECT_EQ(ta_text(), "1.5");
    press({KBACK});
    EXPECT_EQ(ta_text(), "1.");
    // Minus is inserted at the cursor like any digit and does not flip a sign, so "1." becomes
    // "1.-09".
    press({KMINUS, K0, K9});
    EXPECT_EQ(ta_text(), "1.-09");
    press({KCLEAR});
    EXPECT_EQ(ta_text(), "");
    EXPECT_EQ(events(), "");

    // Held keys: backspace deletes one character only, a digit repeats.
    ASSERT_EQ(run("ta:set_text('123456')"), "");
    // Backspace is held first: one deletion turns "123456" into "12345", then the held 7 appends
    // repeatedly. A repeating backspace would eat further digits and break the "123457" prefix.
    for (Key k : {KBACK, K7}) {
        lv_area_t a;
        ASSERT_TRUE(lv_buttonmatrix_get_button_area(kb, k, &a));
        lv_test_mouse_move_to((a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2);
        lv_test_mouse_press();
        // Well past the toolkit's long-press delay, so a key that may repeat does so several
        // times.
        lv_test_run(1500);
        lv_test_mouse_release();
        // Lets the release be handled before the pointer moves to the next key.
        lv_test_run(50);
    }
    EXPECT_EQ(ta_text().substr(0, 6), "123457");
    // Eight characters or more mean that at least three 7s arrived.
    EXPECT_GT(ta_text().size(), 7u);

    // Unlinked: digits and clear change nothing.
    ASSERT_EQ(run("ta:set_text('42') kb:set_textarea(nil)"), "");
    EXPECT_EQ(lv_keyboard_get_textarea(kb), nullptr);
    press({K1, KCLEAR, KBACK});
    EXPECT_EQ(ta_text(), "42");
    ASSERT_EQ(run("kb:set_textarea(ta)"), "");
    press({K3});
    EXPECT_EQ(ta_text(), "423");
}

TEST_F(KeypadTest, ConfirmAndCancelReachTheTextAreaFirst)
{
    press({KCONFIRM});
    EXPECT_EQ(events(), "ta38 kb38");
    press({KCANCEL});
    EXPECT_EQ(events(), "ta38 kb38 ta39 kb39");
    // Leaving the argument out unlinks just as nil does. The handlers look up the global log when
    // they run, so they write to the new table.
    ASSERT_EQ(run("kb:set_textarea() log = {}"), "");
    press({KCONFIRM, KCANCEL});
    EXPECT_EQ(events(), "kb38 kb39");
}

TEST_F(KeypadTest, HandlersThatDeleteTheKeypadOrTheTextArea)
{
    // The text area's handler deletes the keypad: nothing is sent to the freed keypad.
    ASSERT_EQ(run("ta:add_event_cb(function() kb:delete() end, lvgl.EVENT_READY)"), "");
    // The fixture's handler was added first and logs "ta38" before the new one deletes the keypad;
    // the missing "kb38" shows that sending stopped there. The member kb is stale until it is
    // fetched again below.
    press({KCONFIRM});
    EXPECT_EQ(events(), "ta38");
    EXPECT_EQ(global("kb"), nullptr);

    // A new keypad whose text area deletes itself on cancel; later keys have no text area.
    ASSERT_EQ(run(R"(log = {}
        kb = lvgl.keyboard_create_industrial_numeric(lvgl.scr_act(), ta)
        kb:add_event_cb(function(code) log[#log + 1] = 'kb' .. code end, lvgl.EVENT_CANCEL)
        ta:add_event_cb(function() ta:delete() end, lvgl.EVENT_CANCEL))"),
              "");
    kb = global("kb");
    lv_test_run(50);
    press({KCANCEL});
    // The keypad still sends its own event after the text area has gone, so it must not touch the
    // text area once that event returns.
    EXPECT_EQ(events(), "ta39 kb39");
    EXPECT_EQ(global("ta"), nullptr);
    EXPECT_EQ(lv_keyboard_get_textarea(kb), nullptr);
    // The text area's ready handler from above, which deletes kb, died with the text area, so
    // confirm leaves this keypad alive for the next step.
    press({K1, KCLEAR, KCONFIRM});

    // The keypad's own handler deletes it.
    ASSERT_EQ(run("kb:add_event_cb(function() kb:delete() end, lvgl.EVENT_READY)"), "");
    press({KCONFIRM});
    EXPECT_EQ(global("kb"), nullptr);
}

TEST_F(KeypadTest, CreatorErrors)
{
    // No parent and a deleted parent both raise the creator's own error.
    for (const char *code :
         {"lvgl.keyboard_create_industrial_numeric()", "local p = lvgl.obj_create(lvgl.scr_act()) p:delete() "
                                                       "lvgl.keyboard_create_industrial_numeric(p)"}) {
        std::string err = run(code);
        EXPECT_NE(err.find("failed to create industrial keyboard"), std::string::npos) << code;
    }
    // A dead or foreign text area counts as none.
    lv_obj_t *k = widget("local t = lvgl.textarea_create(lvgl.scr_act()) t:delete() "
                         "return lvgl.keyboard_create_industrial_numeric(lvgl.scr_act(), t)");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(lv_keyboard_get_textarea(k), nullptr);
    // A label is alive but of the wrong class; the keypad is still created, just unlinked.
    k = widget("return lvgl.keyboard_create_industrial_numeric(lvgl.scr_act(), lvgl.label_create(lvgl.scr_act()))");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(lv_keyboard_get_textarea(k), nullptr);
}
