// A fresh toolkit per test: a 480x320 test display, the virtual pointer and keypad, and helpers
// that press buttons of a button matrix where a finger would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lvgl.h"
#include "src/indev/lv_test_indev.h"
#include "src/test/lv_test_display.h"

class TextInputTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        lv_init();
        lv_test_tick_set(1000);
        disp = lv_test_display_create(480, 320, LV_COLOR_FORMAT_ARGB8888);
        ASSERT_NE(disp, nullptr);
        scr = lv_screen_active();
        lv_test_indev_create_all();
    }
    void TearDown() override
    {
        lv_test_indev_delete_all();
        lv_deinit();
    }

    lv_point_t center_of(lv_obj_t *bm, uint32_t id)
    {
        lv_obj_update_layout(bm);
        lv_area_t a{};
        EXPECT_TRUE(lv_buttonmatrix_get_button_area(bm, id, &a)) << "button " << id;
        return {(a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2};
    }
    /* Index of the button with text txt, or NONE. */
    static uint32_t find_button(lv_obj_t *bm, const char *txt)
    {
        for (uint32_t i = 0; i < lv_buttonmatrix_get_button_count(bm); i++)
            if (std::string(lv_buttonmatrix_get_button_text(bm, i)) == txt)
                return i;
        return LV_BUTTONMATRIX_BUTTON_NONE;
    }
    void press(lv_obj_t *bm, uint32_t id)
    {
        lv_point_t p = center_of(bm, id);
        lv_test_mouse_move_to(p.x, p.y);
        lv_test_mouse_press();
        lv_test_run(50);
    }
    void release()
    {
        lv_test_mouse_release();
        lv_test_run(50);
    }
    void tap(lv_obj_t *bm, uint32_t id)
    {
        press(bm, id);
        release();
    }
    void tap_text(lv_obj_t *bm, const char *txt)
    {
        uint32_t id = find_button(bm, txt);
        ASSERT_NE(id, (uint32_t)LV_BUTTONMATRIX_BUTTON_NONE) << "no key " << txt;
        tap(bm, id);
    }
    void render()
    {
        lv_obj_invalidate(scr);
        lv_refr_now(disp);
    }
    static uint32_t rgb(uint32_t argb) { return argb & 0xFFFFFF; }

    lv_display_t *disp = nullptr;
    lv_obj_t *scr = nullptr;
};

/* Records events of one code with their parameter (a button id for VALUE_CHANGED of a matrix). */
struct EventLog {
    std::vector<std::string> names;
    std::vector<uint32_t> ids;
    static void cb(lv_event_t *e)
    {
        auto *log = (EventLog *)lv_event_get_user_data(e);
        uint32_t *p = (uint32_t *)lv_event_get_param(e);
        log->ids.push_back(p ? *p : 0xFFFFFFFF);
    }
};
