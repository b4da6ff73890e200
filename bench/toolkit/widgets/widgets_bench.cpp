/* Widget costs: creating and deleting mixed widgets, and a screen of animated values at 30 fps. */
#include <benchmark/benchmark.h>

#include "lvgl.h"
#include "src/test/lv_test_display.h"

namespace
{

// Times creating and deleting a mix of widgets, a screen of fifty animated values, and a single
// large arc that steps its value. The widget factory picks a kind from the index, so the mix is
// the same on each run. Every benchmark holds one toolkit object that starts LVGL with a test
// display and shuts it down at the end. The screens of the last two are drawn once before timing
// begins.
lv_obj_t *make_widget(lv_obj_t *parent, int i)
{
    // An LVGL line keeps the pointer to its points instead of a copy, so the array is static to
    // outlive the widgets.
    static const lv_point_precise_t pts[] = {{0, 0}, {30, 10}, {60, 0}};
    // Remainders 0 to 9 have their own case and 10 falls to the list. Of 1000 widgets, 90 are
    // lists and each other kind appears 91 times.
    switch (i % 11) {
    case 0: {
        lv_obj_t *l = lv_label_create(parent);
        lv_label_set_text_fmt(l, "Value %d", i);
        return l;
    }
    case 1: {
        lv_obj_t *b = lv_button_create(parent);
        lv_label_set_text(lv_label_create(b), "OK");
        return b;
    }
    case 2:
        return lv_bar_create(parent);
    case 3:
        return lv_slider_create(parent);
    case 4:
        return lv_arc_create(parent);
    case 5:
        return lv_switch_create(parent);
    case 6:
        return lv_checkbox_create(parent);
    case 7:
        return lv_led_create(parent);
    case 8: {
        lv_obj_t *img = lv_image_create(parent);
        // A symbol is a text string, so this image draws a glyph and reads no file.
        lv_image_set_src(img, LV_SYMBOL_OK);
        return img;
    }
    case 9: {
        lv_obj_t *line = lv_line_create(parent);
        lv_line_set_points(line, pts, 3);
        return line;
    }
    default: {
        lv_obj_t *list = lv_list_create(parent);
        lv_list_add_button(list, nullptr, "Item");
        return list;
    }
    }
}

// The library calls a benchmark function more than once while it settles the iteration count, so
// setup and shutdown must pair up on each call.
struct Toolkit {
    Toolkit(int32_t w, int32_t h, lv_color_format_t cf)
    {
        lv_init();
        disp = lv_test_display_create(w, h, cf);
    }
    ~Toolkit() { lv_deinit(); }
    lv_display_t *disp;
};

void BM_CreateDelete1000Mixed(benchmark::State &state)
{
    Toolkit tk(800, 480, LV_COLOR_FORMAT_RGB565);
    lv_obj_t *scr = lv_screen_active();
    for (auto _ : state) {
        for (int i = 0; i < 1000; i++) {
            lv_obj_t *o = make_widget(scr, i);
            // Spreads the widgets in a fixed pattern: i = 20 lands at (40, 260).
            lv_obj_set_pos(o, (i * 37) % 700, (i * 53) % 400);
        }
        // Layout is otherwise put off until a refresh, and none runs in this loop. Forcing it here
        // makes its cost part of the result before the widgets go.
        lv_obj_update_layout(scr);
        // Deletes the children but keeps the screen, so the next iteration starts empty.
        lv_obj_clean(scr);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CreateDelete1000Mixed)->Unit(benchmark::kMillisecond);

/* 50 widgets whose values are animated; each iteration is one 33 ms frame (timers, animations,
 * layout, drawing of the changed areas). */
void BM_AnimatedScreen50At30fps(benchmark::State &state)
{
    Toolkit tk(800, 480, LV_COLOR_FORMAT_RGB565);
    lv_obj_t *scr = lv_screen_active();
    for (int i = 0; i < 50; i++) {
        // Five columns and ten rows: i = 7 is placed at (326, 56).
        int32_t x = 10 + (i % 5) * 158, y = 10 + (i / 5) * 46;
        lv_obj_t *o;
        switch (i % 5) {
        case 0:
            o = lv_bar_create(scr);
            lv_obj_set_size(o, 140, 14);
            break;
        case 1:
            o = lv_slider_create(scr);
            lv_obj_set_size(o, 130, 12);
            break;
        case 2:
            o = lv_arc_create(scr);
            lv_obj_set_size(o, 40, 40);
            break;
        case 3:
            o = lv_label_create(scr);
            break;
        default:
            o = lv_led_create(scr);
            break;
        }
        lv_obj_set_pos(o, x, y);
        /* A repeating animation drives each widget's value. */
        lv_anim_t a;
        lv_anim_init(&a);
        lv_anim_set_var(&a, o);
        lv_anim_set_values(&a, 0, 100);
        // The forward time grows from 1000 to 1980 ms across the widgets, so they drift out of
        // step instead of turning round together.
        lv_anim_set_duration(&a, 1000 + i * 20);
        lv_anim_set_repeat_count(&a, LV_ANIM_REPEAT_INFINITE);
        lv_anim_set_reverse_duration(&a, 1000);
        // The cases must match the creation switch above, since each callback casts its pointer to
        // that kind of widget. A slider is built on the bar, so both share the bar setter.
        switch (i % 5) {
        case 0:
        case 1:
            lv_anim_set_exec_cb(&a, [](void *v, int32_t val) { lv_bar_set_value((lv_obj_t *)v, val, LV_ANIM_OFF); });
            break;
        case 2:
            lv_anim_set_exec_cb(&a, [](void *v, int32_t val) { lv_arc_set_value((lv_obj_t *)v, val); });
            break;
        case 3:
            lv_anim_set_exec_cb(&a, [](void *v, int32_t val) {
                // Shows the value in tenths: 37 reads "3.7 bar".
                lv_label_set_text_fmt((lv_obj_t *)v, "%d.%d bar", val / 10, val % 10);
            });
            break;
        default:
            // Scales 0 to 100 onto 0 to 255; 50 gives 127.
            lv_anim_set_exec_cb(
                &a, [](void *v, int32_t val) { lv_led_set_brightness((lv_obj_t *)v, (uint8_t)(val * 255 / 100)); });
            break;
        }
        lv_anim_start(&a);
    }
    lv_refr_now(nullptr);
    for (auto _ : state)
        lv_test_fast_forward(33);
    state.SetLabel("one iteration = one frame");
}
BENCHMARK(BM_AnimatedScreen50At30fps)->Unit(benchmark::kMicrosecond);

/* One large gauge arc stepping its value: the redraw is limited to the changed part of the ring. */
void BM_LargeArcValueStep(benchmark::State &state)
{
    Toolkit tk(800, 480, LV_COLOR_FORMAT_RGB565);
    lv_obj_t *arc = lv_arc_create(lv_screen_active());
    lv_obj_set_size(arc, 400, 400);
    lv_obj_center(arc);
    lv_refr_now(nullptr);
    int32_t v = 0;
    for (auto _ : state) {
        // Runs 1 to 99 and then back to 0, so one step in a hundred changes a long stretch of the
        // ring instead of a short one.
        v = (v + 1) % 100;
        lv_arc_set_value(arc, v);
        lv_refr_now(nullptr);
    }
}
BENCHMARK(BM_LargeArcValueStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
