/**
 * @file lv_test_indev.cpp
 * The virtual pointer and keypad of the tests.
 */
#include "lv_test_indev.h"
#include "../test/lv_test_display.h"

namespace
{
// Shared variables hold the simulated position, button and key, and the read callbacks copy them
// into the sample when the toolkit polls a device. The setters only change these variables, so
// nothing reaches the widgets until time is run with lv_test_run. The click and hit helpers do
// both steps.
lv_indev_t *g_pointer = nullptr;
lv_indev_t *g_keypad = nullptr;
lv_point_t g_point = {0, 0};
bool g_pressed = false;
uint32_t g_key = 0;
bool g_key_pressed = false;

void pointer_read(lv_indev_t *, lv_indev_data_t *data)
{
    data->point = g_point;
    data->state = g_pressed ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
}

void keypad_read(lv_indev_t *, lv_indev_data_t *data)
{
    data->key = g_key;
    data->state = g_key_pressed ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
}

// Runs on a device's LV_EVENT_DELETE, so a device removed elsewhere, as by lv_deinit, leaves no
// dangling pointer here and the next create_all makes a new one.
void forget_cb(lv_event_t *e)
{
    lv_indev_t *indev = (lv_indev_t *)lv_event_get_current_target(e);
    if (indev == g_pointer)
        g_pointer = nullptr;
    if (indev == g_keypad)
        g_keypad = nullptr;
}

lv_indev_t *make(lv_indev_type_t type, lv_indev_read_cb_t cb)
{
    lv_indev_t *indev = lv_indev_create();
    if (!indev)
        return nullptr;
    lv_indev_set_type(indev, type);
    lv_indev_set_read_cb(indev, cb);
    lv_indev_add_event_cb(indev, forget_cb, LV_EVENT_DELETE, nullptr);
    return indev;
}
} // namespace

extern "C" {

void lv_test_indev_create_all(void)
{
    // Reset even when the devices already exist, so a test does not inherit a held button or key.
    g_point = {0, 0};
    g_pressed = false;
    g_key = 0;
    g_key_pressed = false;
    if (!g_pointer)
        g_pointer = make(LV_INDEV_TYPE_POINTER, pointer_read);
    if (!g_keypad)
        g_keypad = make(LV_INDEV_TYPE_KEYPAD, keypad_read);
}

void lv_test_indev_delete_all(void)
{
    lv_indev_delete(g_pointer);
    lv_indev_delete(g_keypad);
    g_pointer = g_keypad = nullptr;
}

lv_indev_t *lv_test_indev_get_pointer(void)
{
    return g_pointer;
}

lv_indev_t *lv_test_indev_get_keypad(void)
{
    return g_keypad;
}

void lv_test_mouse_move_to(int32_t x, int32_t y)
{
    g_point = {x, y};
}

void lv_test_mouse_move_by(int32_t dx, int32_t dy)
{
    g_point.x += dx;
    g_point.y += dy;
}

void lv_test_mouse_press(void)
{
    g_pressed = true;
}

void lv_test_mouse_release(void)
{
    g_pressed = false;
}

void lv_test_mouse_click_at(int32_t x, int32_t y)
{
    lv_test_mouse_move_to(x, y);
    lv_test_mouse_press();
    // Longer than the default 30 ms read period, so the press is read before the release
    // overwrites it.
    lv_test_run(50);
    lv_test_mouse_release();
    lv_test_run(50);
}

void lv_test_key_press(uint32_t key)
{
    g_key = key;
    g_key_pressed = true;
}

void lv_test_key_release(void)
{
    // g_key stays, so the release sample still names the key.
    g_key_pressed = false;
}

void lv_test_key_hit(uint32_t key)
{
    lv_test_key_press(key);
    lv_test_run(50);
    lv_test_key_release();
    lv_test_run(50);
}

} /* extern "C" */
