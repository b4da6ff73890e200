// A fresh toolkit with one test display per test.
#pragma once

#include <gtest/gtest.h>

#include "lvgl.h"
#include "src/test/lv_test_display.h"

class ToolkitTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        lv_init();
        lv_test_tick_set(1000);
        disp = lv_test_display_create(200, 100, LV_COLOR_FORMAT_ARGB8888);
        ASSERT_NE(disp, nullptr);
        scr = lv_screen_active();
        ASSERT_NE(scr, nullptr);
    }
    void TearDown() override { lv_deinit(); }

    /* A plain container without theme styles, so geometry is exactly what a test sets. */
    lv_obj_t *plain(lv_obj_t *parent)
    {
        lv_obj_t *o = lv_obj_create(parent);
        lv_obj_remove_style_all(o);
        return o;
    }

    lv_display_t *disp = nullptr;
    lv_obj_t *scr = nullptr;
};
