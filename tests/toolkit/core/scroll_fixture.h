/* Shared fixture of the scroll tests: a 320x240 test display with the virtual pointer, plain
 * (style-free) containers, and a recorder of the scroll and input events. */
#pragma once

#include "lvgl.h"
#include "src/test/lv_test_display.h"
#include "src/indev/lv_test_indev.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class ScrollTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        lv_init();
        disp = lv_test_display_create(320, 240, LV_COLOR_FORMAT_RGB565);
        ASSERT_NE(disp, nullptr);
        lv_test_indev_create_all();
        scr = lv_screen_active();
    }
    void TearDown() override
    {
        lv_test_indev_delete_all();
        lv_deinit();
    }

    /* A style-free object at (x, y) of w x h, its events recorded under name n. */
    lv_obj_t *box(lv_obj_t *parent, const char *n, int32_t x, int32_t y, int32_t w, int32_t h)
    {
        lv_obj_t *o = lv_obj_create(parent);
        lv_obj_remove_style_all(o);
        lv_obj_set_pos(o, x, y);
        lv_obj_set_size(o, w, h);
        names.push_back({o, n});
        lv_obj_add_event_cb(o, record_cb, LV_EVENT_ALL, this);
        return o;
    }

    /* A 200x100 viewport at (10, 10) holding `items` children of 200 x item_h stacked downwards. */
    lv_obj_t *list(int items, int32_t item_h, int32_t view_h = 100)
    {
        lv_obj_t *v = box(scr, "view", 10, 10, 200, view_h);
        for (int i = 0; i < items; i++) {
            std::string n = "item" + std::to_string(i);
            item_names.push_back(n);
            box(v, item_names.back().c_str(), 0, i * item_h, 200, item_h);
        }
        lv_obj_update_layout(v);
        return v;
    }

    static bool recorded(lv_event_code_t c)
    {
        return c == LV_EVENT_SCROLL_BEGIN || c == LV_EVENT_SCROLL || c == LV_EVENT_SCROLL_END ||
               c == LV_EVENT_PRESSED || c == LV_EVENT_RELEASED || c == LV_EVENT_CLICKED ||
               c == LV_EVENT_SHORT_CLICKED || c == LV_EVENT_LONG_PRESSED || c == LV_EVENT_PRESS_LOST;
    }

    static void record_cb(lv_event_t *e)
    {
        auto *self = static_cast<ScrollTest *>(lv_event_get_user_data(e));
        lv_event_code_t c = lv_event_get_code(e);
        /* Own events only: bubbling would record children's events twice. */
        if (!recorded(c) || lv_event_get_current_target(e) != lv_event_get_target(e))
            return;
        self->log.push_back(self->name_of(lv_event_get_current_target(e)) + ":" + code_name(c));
    }

    std::string name_of(const void *o) const
    {
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            if (it->first == o)
                return it->second;
        return "?";
    }

    static std::string code_name(lv_event_code_t c)
    {
        switch (c) {
        case LV_EVENT_SCROLL_BEGIN:
            return "SCROLL_BEGIN";
        case LV_EVENT_SCROLL:
            return "SCROLL";
        case LV_EVENT_SCROLL_END:
            return "SCROLL_END";
        case LV_EVENT_PRESSED:
            return "PRESSED";
        case LV_EVENT_RELEASED:
            return "RELEASED";
        case LV_EVENT_CLICKED:
            return "CLICKED";
        case LV_EVENT_SHORT_CLICKED:
            return "SHORT_CLICKED";
        case LV_EVENT_LONG_PRESSED:
            return "LONG_PRESSED";
        case LV_EVENT_PRESS_LOST:
            return "PRESS_LOST";
        default:
            return std::to_string((int)c);
        }
    }

    /* The log with runs of one repeated entry collapsed to one ("view:SCROLL" x 5 -> once). */
    std::vector<std::string> seq() const
    {
        std::vector<std::string> out;
        for (auto &s : log)
            if (out.empty() || out.back() != s)
                out.push_back(s);
        return out;
    }

    int count(const std::string &entry) const
    {
        int n = 0;
        for (auto &s : log)
            n += s == entry;
        return n;
    }

    /* Press at (x, y), move by (dx, dy) per pointer read for `steps` reads, release, then let
     * `after` ms pass. */
    void drag(int32_t x, int32_t y, int32_t dx, int32_t dy, int steps, uint32_t after = 0)
    {
        lv_test_mouse_move_to(x, y);
        lv_test_mouse_press();
        lv_test_run(LV_INDEV_DEF_READ_PERIOD);
        for (int i = 0; i < steps; i++) {
            lv_test_mouse_move_by(dx, dy);
            lv_test_run(LV_INDEV_DEF_READ_PERIOD);
        }
        lv_test_mouse_release();
        lv_test_run(LV_INDEV_DEF_READ_PERIOD);
        if (after)
            lv_test_run(after);
    }

    lv_display_t *disp = nullptr;
    lv_obj_t *scr = nullptr;
    std::vector<std::pair<const void *, std::string>> names;
    std::vector<std::string> item_names;
    std::vector<std::string> log;
};

using Seq = std::vector<std::string>;
