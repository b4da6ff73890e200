/* Scrolling a 200-item list (themed buttons with labels, 300 x 400 on an 800 x 480 RGB565
 * display): one step of a scroll and the redraw that follows. Only the list is redrawn; the
 * "px_redrawn" counter reports the pixels flushed per step. */
#include <benchmark/benchmark.h>

#include "lvgl.h"
#include "src/test/lv_test_display.h"
#include "src/indev/lv_test_indev.h"

#include <cstdio>

namespace
{

struct ListScreen {
    ListScreen()
    {
        lv_init();
        disp = lv_test_display_create(800, 480, LV_COLOR_FORMAT_RGB565);
        lv_obj_t *scr = lv_screen_active();
        list = lv_obj_create(scr);
        lv_obj_set_pos(list, 20, 40);
        lv_obj_set_size(list, 300, 400);
        for (int i = 0; i < 200; i++) {
            lv_obj_t *b = lv_button_create(list);
            lv_obj_set_pos(b, 0, i * 44);
            lv_obj_set_size(b, lv_pct(100), 40);
            lv_obj_t *l = lv_label_create(b);
            char txt[32];
            std::snprintf(txt, sizeof txt, "Item %d", i);
            lv_label_set_text(l, txt);
        }
        lv_refr_now(disp);
    }
    ~ListScreen() { lv_deinit(); }
    uint64_t flushed_px()
    {
        uint64_t px = 0;
        for (uint32_t i = 0; i < lv_test_display_get_flush_count(disp); i++) {
            const lv_area_t *a = lv_test_display_get_flush_area(disp, i);
            px += (uint64_t)lv_area_get_width(a) * lv_area_get_height(a);
        }
        return px;
    }
    lv_display_t *disp;
    lv_obj_t *list;
};

void BM_ScrollByAndRedraw(benchmark::State &state)
{
    ListScreen s;
    int32_t dir = -3;
    uint64_t px = 0, steps = 0;
    for (auto _ : state) {
        int32_t y = lv_obj_get_scroll_y(s.list);
        if (y > 8000 || y < 0)
            dir = -dir;
        lv_test_display_clear_flush_log(s.disp);
        lv_obj_scroll_by(s.list, 0, dir, LV_ANIM_OFF);
        lv_refr_now(s.disp);
        px += s.flushed_px();
        steps++;
    }
    state.counters["px_redrawn"] = steps ? (double)px / steps : 0;
}
BENCHMARK(BM_ScrollByAndRedraw)->Unit(benchmark::kMicrosecond);

void BM_DragStepAndRedraw(benchmark::State &state)
{
    ListScreen s;
    lv_test_indev_create_all();
    lv_test_mouse_move_to(150, 300);
    lv_test_mouse_press();
    lv_test_run(LV_INDEV_DEF_READ_PERIOD);
    int32_t dir = -4, travelled = 0;
    for (auto _ : state) {
        /* Stay on the display: turn round before the pointer would leave it. */
        if (travelled > 200 || travelled < -200) {
            dir = -dir;
        }
        travelled += dir;
        lv_test_mouse_move_by(0, dir);
        lv_test_run(LV_INDEV_DEF_READ_PERIOD);
        lv_refr_now(s.disp);
    }
    lv_test_mouse_release();
    lv_test_run(LV_INDEV_DEF_READ_PERIOD);
}
BENCHMARK(BM_DragStepAndRedraw)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
