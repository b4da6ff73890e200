/* Shared fixture of the widget tests: a 320 x 240 test display with the virtual pointer. */
#pragma once

#include <gtest/gtest.h>

#include "lvgl.h"
#include "src/test/lv_test_display.h"
#include "src/indev/lv_test_indev.h"

#include <cstdlib>

/* SetUp starts the toolkit anew and TearDown shuts it down, so widgets and styles of one test
   cannot reach the next. The pointer devices go before lv_deinit(), while the toolkit still runs.
   px() reads what is already drawn, so call refresh() after a change and before a probe. */
class WidgetTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        lv_init();
        disp = lv_test_display_create(320, 240, LV_COLOR_FORMAT_XRGB8888);
        ASSERT_NE(disp, nullptr);
        lv_test_indev_create_all();
        scr = lv_screen_active();
        /* A plain white screen makes probes independent of the theme's screen colour. */
        lv_obj_set_style_bg_color(scr, lv_color_hex(0xFFFFFF), 0);
        lv_obj_set_style_pad_all(scr, 0, 0);
    }
    void TearDown() override
    {
        lv_test_indev_delete_all();
        lv_deinit();
    }
    /** Draw everything that changed. */
    void refresh()
    {
        lv_obj_update_layout(scr);
        lv_refr_now(nullptr);
    }
    uint32_t px(int32_t x, int32_t y) { return lv_test_display_get_pixel(disp, x, y) & 0xFFFFFF; }
    /* Compares channel by channel: with tol 24, 0xFFFFFF and 0xE7E7E7 match (255 - 231 = 24),
       while one channel at 0xE6 is enough to fail. */
    static bool near(uint32_t a, uint32_t b, int tol = 24)
    {
        for (int s = 0; s < 24; s += 8) {
            int ca = (a >> s) & 0xFF, cb = (b >> s) & 0xFF;
            if (std::abs(ca - cb) > tol)
                return false;
        }
        return true;
    }
    /* Pointer gestures through the virtual pointer. */
    void press_at(int32_t x, int32_t y)
    {
        lv_test_mouse_move_to(x, y);
        lv_test_mouse_press();
        lv_test_run(50);
    }
    void move_to(int32_t x, int32_t y)
    {
        lv_test_mouse_move_to(x, y);
        lv_test_run(50);
    }
    void release()
    {
        lv_test_mouse_release();
        lv_test_run(50);
    }
    void click_at(int32_t x, int32_t y) { lv_test_mouse_click_at(x, y); }

    lv_display_t *disp = nullptr;
    lv_obj_t *scr = nullptr;
};

/* The lambda supplies the default tolerance, which a plain pointer to near() would lose. near() is
   protected, so the macro works inside tests of this fixture. A failure evaluates actual a second
   time for the message. */
#define EXPECT_COLOR_NEAR(actual, expected)                                                                            \
    EXPECT_PRED2([](uint32_t a, uint32_t b) { return WidgetTest::near(a, b); }, (actual), (uint32_t)(expected))        \
        << std::hex << "actual 0x" << (actual) << " expected 0x" << (uint32_t)(expected)
