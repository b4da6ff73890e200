// A fresh toolkit with a 320 x 240 test display per test, plus pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include "lvgl.h"
#include "src/test/lv_test_display.h"
#include "src/indev/lv_indev.h"

class ProbeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        lv_init();
        lv_test_tick_set(1000);
        disp = lv_test_display_create(320, 240, LV_COLOR_FORMAT_ARGB8888);
        ASSERT_NE(disp, nullptr);
        scr = lv_screen_active();
        ASSERT_NE(scr, nullptr);
        /* A white screen so that drawn colours are easy to tell apart. */
        lv_obj_set_style_bg_color(scr, lv_color_hex(0xFFFFFF), 0);
    }
    void TearDown() override
    {
        /* Input devices go first: their read timers end with lv_deinit. */
        lv_indev_core_deinit();
        lv_deinit();
    }

    void draw()
    {
        lv_obj_invalidate(scr);
        lv_refr_now(disp);
    }
    uint32_t px(int32_t x, int32_t y) { return lv_test_display_get_pixel(disp, x, y) & 0xFFFFFF; }
    /* True when some pixel of the box around (x, y) has colour c (anti-aliasing smears edges). */
    bool near_color(int32_t x, int32_t y, uint32_t c, int32_t r = 1)
    {
        for (int32_t dy = -r; dy <= r; dy++)
            for (int32_t dx = -r; dx <= r; dx++)
                if (px(x + dx, y + dy) == c)
                    return true;
        return false;
    }
    /* Number of pixels of the area that are not white. */
    int32_t ink(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        int32_t n = 0;
        for (int32_t y = y1; y <= y2; y++)
            for (int32_t x = x1; x <= x2; x++)
                if (px(x, y) != 0xFFFFFF)
                    n++;
        return n;
    }

    lv_display_t *disp = nullptr;
    lv_obj_t *scr = nullptr;
};

/* A widget with no padding, border or background, so geometry is exactly what a test sets. */
inline void probe_bare(lv_obj_t *o)
{
    lv_obj_set_style_pad_all(o, 0, 0);
    lv_obj_set_style_border_width(o, 0, 0);
    lv_obj_set_style_bg_opa(o, LV_OPA_TRANSP, 0);
    lv_obj_set_style_radius(o, 0, 0);
}
