/* Keypad input: keys go to the focused object (the last clicked focusable one). */
#include "input_fixture.h"

#include <algorithm>

namespace
{
// Outlives the single test because key_cb has no other place to write to, so SetUp empties it.
std::vector<uint32_t> g_keys;

// Records the key and also checks that the event names the keypad as its source, for each key that
// arrives.
void key_cb(lv_event_t *e)
{
    g_keys.push_back(lv_event_get_key(e));
    EXPECT_EQ(lv_event_get_indev(e), lv_test_indev_get_keypad());
}

// Clicks the middle of the object. The layout is updated first because the coordinates of a newly
// made object are not valid until then.
void click(lv_obj_t *o)
{
    lv_obj_update_layout(o);
    lv_area_t a;
    lv_obj_get_coords(o, &a);
    lv_test_mouse_click_at((a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2);
}
} // namespace

class KeypadTest : public InputTest
{
  protected:
    void SetUp() override
    {
        // The base set-up comes first, since make needs the toolkit running and a screen to put
        // the objects on.
        InputTest::SetUp();
        g_keys.clear();
        field = make("field", 10, 10, 120, 40);
        other = make("other", 10, 100, 120, 40);
        lv_obj_add_event_cb(field, key_cb, LV_EVENT_KEY, nullptr);
        lv_obj_add_event_cb(other, key_cb, LV_EVENT_KEY, nullptr);
    }
    lv_obj_t *field = nullptr;
    lv_obj_t *other = nullptr;
};

TEST_F(KeypadTest, KeysGoToTheLastClickedFocusableObject)
{
    lv_test_key_hit('a');
    // With no focused object a key has no target, so it is dropped and not kept for the object
    // focused later.
    EXPECT_TRUE(g_keys.empty()) << "nothing focused yet";

    click(field);
    EXPECT_EQ(lv_indev_get_focused(), field);
    lv_test_key_hit('a');
    lv_test_key_hit(LV_KEY_BACKSPACE);
    EXPECT_EQ(g_keys, (std::vector<uint32_t>{'a', LV_KEY_BACKSPACE}));

    log.clear();
    click(other);
    EXPECT_FALSE(lv_obj_has_state(field, LV_STATE_FOCUSED));
    EXPECT_TRUE(lv_obj_has_state(other, LV_STATE_FOCUSED));
    EXPECT_EQ(count("field", LV_EVENT_DEFOCUSED), 1);
    // The click on other has moved the focus, so the next key must reach other alone, although
    // both objects carry key_cb.
    g_keys.clear();
    lv_test_key_hit(LV_KEY_LEFT);
    EXPECT_EQ(count("field", LV_EVENT_KEY), 0);
    EXPECT_EQ(count("other", LV_EVENT_KEY), 1);

    /* Not click-focusable: the focus stays where it was. */
    lv_obj_t *label = make("label", 200, 10, 80, 40);
    // The label still takes the click itself; only the move of the focus is switched off.
    lv_obj_remove_flag(label, LV_OBJ_FLAG_CLICK_FOCUSABLE);
    click(label);
    EXPECT_EQ(lv_indev_get_focused(), other);
}

TEST_F(KeypadTest, EnterClicksEscCancelsAndHeldKeysRepeat)
{
    lv_obj_add_flag(field, LV_OBJ_FLAG_CHECKABLE);
    click(field);
    // The click that gives the focus also toggles the checkable field. Clearing the state here
    // means the CHECKED seen below can only come from ENTER.
    lv_obj_remove_state(field, LV_STATE_CHECKED);
    log.clear();
    lv_test_key_hit(LV_KEY_ENTER);
    EXPECT_EQ(count("field", LV_EVENT_VALUE_CHANGED), 1);
    // VALUE_CHANGED was counted just above and is taken out, so the comparison below does not
    // depend on where in the sequence it is sent.
    log.erase(
        std::remove_if(log.begin(), log.end(), [](const RecordedEvent &r) { return r.code == LV_EVENT_VALUE_CHANGED; }),
        log.end());
    EXPECT_EQ(seq(), (Seq{"field:KEY", "field:PRESSED", "field:RELEASED", "field:SHORT_CLICKED", "field:CLICKED"}));
    EXPECT_TRUE(lv_obj_has_state(field, LV_STATE_CHECKED));

    log.clear();
    lv_test_key_hit(LV_KEY_ESC);
    // ESC adds CANCEL to the key event but causes no press or click.
    EXPECT_EQ(seq(), (Seq{"field:KEY", "field:CANCEL"}));

    g_keys.clear();
    lv_test_key_press(LV_KEY_DOWN);
    // 700 ms leaves about 300 ms after a long-press time of 400 ms. That is room for two or three
    // repeats, so with the first press three or four keys are recorded.
    lv_test_run(700);
    lv_test_key_release();
    lv_test_run(40);
    /* One press, then a repeat every ~100 ms after the long-press time. */
    EXPECT_GE(g_keys.size(), 3u);
    EXPECT_LE(g_keys.size(), 4u);
    for (uint32_t k : g_keys)
        EXPECT_EQ(k, (uint32_t)LV_KEY_DOWN);

    /* A new key while another is held: the old one is released first, the new one pressed. */
    g_keys.clear();
    lv_test_key_press('1');
    lv_test_run(40);
    // There is no release of '1' before this, so the keypad goes straight from one held key to
    // another.
    lv_test_key_press('2');
    lv_test_run(40);
    lv_test_key_release();
    lv_test_run(40);
    EXPECT_EQ(g_keys, (std::vector<uint32_t>{'1', '2'}));
    // The device still reports the last key after its release.
    EXPECT_EQ(lv_indev_get_key(lv_test_indev_get_keypad()), (uint32_t)'2');
}

TEST_F(KeypadTest, DeletingTheFocusedObjectInItsKeyEventIsSafe)
{
    click(field);
    // ENTER would go on to press and click the field after its KEY event, but the field is gone by
    // then.
    lv_obj_add_event_cb(
        field, [](lv_event_t *e) { lv_obj_delete(lv_event_get_current_target_obj(e)); }, LV_EVENT_KEY, nullptr);
    lv_test_key_hit(LV_KEY_ENTER);
    EXPECT_EQ(lv_indev_get_focused(), nullptr);
    // The focus is now empty and does not pass to the other object, so this key reaches nobody.
    lv_test_key_hit('x');
    EXPECT_EQ(count("other", LV_EVENT_KEY), 0);
}
