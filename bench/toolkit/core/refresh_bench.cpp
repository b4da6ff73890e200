// Layout and refresh of a screen of 200 themed objects at 800x480.
#include <benchmark/benchmark.h>

#include "lvgl.h"
#include "src/test/lv_test_display.h"

#include <vector>

namespace
{
// Builds a screen of twenty cards with nine children each, then times a full redraw, a one-object
// colour change, a layout pass and a resize with redraw. Each benchmark creates its own screen,
// which starts LVGL, draws once outside the timed loop and shuts LVGL down when it goes out of
// scope. The flag picks fixed child positions or a wrapping flex layout inside the cards.
struct Screen {
    lv_display_t *disp = nullptr;
    std::vector<lv_obj_t *> objs;

    explicit Screen(bool flex)
    {
        lv_init();
        disp = lv_test_display_create(800, 480, LV_COLOR_FORMAT_RGB565);
        lv_obj_t *scr = lv_screen_active();
        /* 20 cards, each holding 9 small objects: 200 objects. */
        for (int c = 0; c < 20; c++) {
            lv_obj_t *card = lv_obj_create(scr);
            lv_obj_set_size(card, 190, 110);
            lv_obj_set_pos(card, 8 + (c % 4) * 198, 8 + (c / 4) * 94);
            lv_obj_set_style_pad_all(card, 6, 0);
            if (flex) {
                lv_obj_set_flex_flow(card, LV_FLEX_FLOW_ROW_WRAP);
                lv_obj_set_style_pad_gap(card, 4, 0);
            }
            objs.push_back(card);
            for (int i = 0; i < 9; i++) {
                lv_obj_t *o = lv_obj_create(card);
                lv_obj_set_size(o, 52, 26);
                if (!flex)
                    lv_obj_set_pos(o, (i % 3) * 58, (i / 3) * 30);
                lv_obj_set_style_radius(o, 4, 0);
                lv_obj_set_style_pad_all(o, 2, 0);
                // Adding 0x101 raises green and blue by one per child without a carry: i = 8 gives
                // 0x219EFB.
                lv_obj_set_style_bg_color(o, lv_color_hex(0x2196F3 + i * 0x101), 0);
                objs.push_back(o);
            }
        }
        lv_refr_now(disp);
    }
    ~Screen() { lv_deinit(); }
};

void BM_FullRefresh(benchmark::State &state)
{
    Screen s(false);
    for (auto _ : state) {
        lv_obj_invalidate(lv_screen_active());
        lv_refr_now(s.disp);
    }
}
BENCHMARK(BM_FullRefresh)->Unit(benchmark::kMillisecond);

void BM_SmallUpdate(benchmark::State &state)
{
    Screen s(false);
    uint32_t n = 0;
    for (auto _ : state) {
        // Entry 0 is the first card and entries 1 to 9 are its children, so the updates stay
        // inside one card.
        lv_obj_t *o = s.objs[1 + (n % 9)];
        // Nine is odd, so an object gets the other colour on its next turn: entry 1 is green at n
        // = 0 and red at n = 9. A step therefore always has something to redraw.
        lv_obj_set_style_bg_color(o, lv_color_hex(n & 1 ? 0xFF0000 : 0x00FF00), 0);
        lv_refr_now(s.disp);
        n++;
    }
}
BENCHMARK(BM_SmallUpdate)->Unit(benchmark::kMicrosecond);

void BM_LayoutFlex200(benchmark::State &state)
{
    Screen s(true);
    uint32_t n = 0;
    for (auto _ : state) {
        /* A size change relayouts the whole screen. */
        lv_obj_set_width(s.objs[0], 190 - (int32_t)(n & 1));
        lv_obj_update_layout(s.objs[0]);
        n++;
    }
}
BENCHMARK(BM_LayoutFlex200)->Unit(benchmark::kMicrosecond);

void BM_ResizeAndRefresh(benchmark::State &state)
{
    Screen s(true);
    uint32_t n = 0;
    for (auto _ : state) {
        // The width alternates between 190 and 180, so from the second step on the layout really
        // changes.
        lv_obj_set_width(s.objs[0], 190 - (int32_t)(n & 1) * 10);
        lv_refr_now(s.disp);
        n++;
    }
}
BENCHMARK(BM_ResizeAndRefresh)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
