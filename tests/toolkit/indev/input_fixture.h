/* Shared fixture of the input tests: a 320x240 test display, the virtual pointer and keypad,
 * and a recorder of the input events objects receive. */
#pragma once

#include "lvgl.h"
#include "src/test/lv_test_display.h"
#include "src/indev/lv_test_indev.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

/* Names are stored as text, so a record stays readable after its object is deleted. obj and target
   differ when an event bubbled up to a parent. */
struct RecordedEvent {
    std::string obj;    /* name of the object whose handler ran */
    std::string target; /* name of the original target */
    lv_event_code_t code;
    uint32_t tick;
};

class InputTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        lv_init();
        disp = lv_test_display_create(320, 240, LV_COLOR_FORMAT_RGB565);
        ASSERT_NE(disp, nullptr);
        lv_test_indev_create_all();
        scr = lv_screen_active();
        /* The screen is recorded too, so input that misses the other objects or bubbles up to it
           appears in the log. */
        name(scr, "scr");
    }
    void TearDown() override
    {
        /* The devices are removed while the toolkit they are registered with still exists. */
        lv_test_indev_delete_all();
        lv_deinit();
        names.clear();
    }

    /* An object at (x, y) of w x h on the screen, recorded under its name. */
    lv_obj_t *make(const char *n, int32_t x, int32_t y, int32_t w, int32_t h, lv_obj_t *parent = nullptr)
    {
        /* The position counts from the parent, which is the screen unless another one is given. */
        lv_obj_t *o = lv_obj_create(parent ? parent : scr);
        lv_obj_set_pos(o, x, y);
        lv_obj_set_size(o, w, h);
        name(o, n);
        return o;
    }

    /* Each call adds a handler, so naming an object twice would record each of its events twice. */
    void name(lv_obj_t *o, const char *n)
    {
        names.push_back({o, n});
        lv_obj_add_event_cb(o, record_cb, LV_EVENT_ALL, this);
    }

    std::string name_of(const void *o) const
    {
        /* Newest first: a deleted object's address may come back for a new one. */
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            if (it->first == o)
                return it->second;
        return "?";
    }

    static bool is_input(lv_event_code_t c)
    {
        /* The range test relies on the order of the event enum: a code added between PRESSED and
           LEAVE is recorded as well. */
        return (c >= LV_EVENT_PRESSED && c <= LV_EVENT_LEAVE && c != LV_EVENT_ROTARY) || c == LV_EVENT_CANCEL ||
               c == LV_EVENT_VALUE_CHANGED;
    }

    static void record_cb(lv_event_t *e)
    {
        auto *self = static_cast<InputTest *>(lv_event_get_user_data(e));
        lv_event_code_t c = lv_event_get_code(e);
        if (!is_input(c))
            return;
        /* The current target is the object whose handler runs, the target the one the event was
           first sent to. */
        self->log.push_back(
            {self->name_of(lv_event_get_current_target(e)), self->name_of(lv_event_get_target(e)), c, lv_tick_get()});
    }

    /* "obj:CODE" list of what was recorded, consecutive PRESSING of one object collapsed. */
    std::vector<std::string> seq(bool with_pressing = false) const
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < log.size(); i++) {
            const RecordedEvent &r = log[i];
            /* PRESSING is left out unless asked for. With it, PRESSED, three PRESSING and RELEASED
               of one object give three entries. The comparison is with the record just before, so
               PRESSING alternating between two objects is not collapsed. */
            if (r.code == LV_EVENT_PRESSING &&
                (!with_pressing || (i > 0 && log[i - 1].code == LV_EVENT_PRESSING && log[i - 1].obj == r.obj)))
                continue;
            out.push_back(r.obj + ":" + code_name(r.code));
        }
        return out;
    }

    /* Counts raw records, so each PRESSING counts, unlike in seq. It goes by the object whose
       handler ran, so bubbled events count for the parent too. */
    int count(const std::string &obj, lv_event_code_t code) const
    {
        int n = 0;
        for (auto &r : log)
            n += r.obj == obj && r.code == code;
        return n;
    }

    static std::string code_name(lv_event_code_t c)
    {
        switch (c) {
        case LV_EVENT_PRESSED:
            return "PRESSED";
        case LV_EVENT_PRESSING:
            return "PRESSING";
        case LV_EVENT_PRESS_LOST:
            return "PRESS_LOST";
        case LV_EVENT_SHORT_CLICKED:
            return "SHORT_CLICKED";
        case LV_EVENT_SINGLE_CLICKED:
            return "SINGLE_CLICKED";
        case LV_EVENT_DOUBLE_CLICKED:
            return "DOUBLE_CLICKED";
        case LV_EVENT_TRIPLE_CLICKED:
            return "TRIPLE_CLICKED";
        case LV_EVENT_LONG_PRESSED:
            return "LONG_PRESSED";
        case LV_EVENT_LONG_PRESSED_REPEAT:
            return "LONG_PRESSED_REPEAT";
        case LV_EVENT_CLICKED:
            return "CLICKED";
        case LV_EVENT_RELEASED:
            return "RELEASED";
        case LV_EVENT_GESTURE:
            return "GESTURE";
        case LV_EVENT_KEY:
            return "KEY";
        case LV_EVENT_FOCUSED:
            return "FOCUSED";
        case LV_EVENT_DEFOCUSED:
            return "DEFOCUSED";
        case LV_EVENT_LEAVE:
            return "LEAVE";
        case LV_EVENT_CANCEL:
            return "CANCEL";
        case LV_EVENT_VALUE_CHANGED:
            return "VALUE_CHANGED";
        default:
            /* A code without a name here shows as its number, so it still appears in a compared
               sequence instead of vanishing. */
            return std::to_string((int)c);
        }
    }

    lv_display_t *disp = nullptr;
    lv_obj_t *scr = nullptr;
    /* Grows in order of naming and keeps the entries of deleted objects; name_of relies on that
       order to find the newest owner of an address. */
    std::vector<std::pair<const void *, std::string>> names;
    std::vector<RecordedEvent> log;
};

using Seq = std::vector<std::string>;
