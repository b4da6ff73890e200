/* Trend chart and gauge costs on an 800 x 480 RGB565 display: a full redraw of a 100-point line
 * chart, appending a value and redrawing, and a round scale with 41 ticks and labels. */
#include <benchmark/benchmark.h>

#include "lvgl.h"
#include "src/test/lv_test_display.h"

namespace
{

// Times redraws of a line chart and a round scale on a fresh test display. Each benchmark builds
// its widget on its own screen and redraws once before the loop, which keeps the first drawing out
// of the result. The full redraws invalidate the whole screen, while the append case leaves it to
// the chart to mark what has changed. LVGL is shut down when the screen object goes out of scope.
struct Screen {
    Screen()
    {
        lv_init();
        disp = lv_test_display_create(800, 480, LV_COLOR_FORMAT_RGB565);
        scr = lv_screen_active();
    }
    ~Screen() { lv_deinit(); }
    void redraw()
    {
        lv_obj_invalidate(scr);
        lv_refr_now(disp);
    }
    lv_display_t *disp;
    lv_obj_t *scr;
};

lv_chart_series_t *trend(lv_obj_t *scr, lv_obj_t **chart_out)
{
    lv_obj_t *chart = lv_chart_create(scr);
    lv_obj_set_size(chart, 280, 100);
    lv_obj_set_pos(chart, 510, 260);
    lv_chart_set_point_count(chart, 100);
    lv_chart_series_t *ser = lv_chart_add_series(chart, lv_color_hex(0xFF8800), LV_CHART_AXIS_PRIMARY_Y);
    // 37 and 100 share no factor, so the hundred points take each value from 0 to 99 once, in a
    // jagged order.
    for (int i = 0; i < 100; i++)
        lv_chart_set_next_value(chart, ser, (i * 37) % 100);
    *chart_out = chart;
    return ser;
}

void BM_ChartFullRedraw(benchmark::State &state)
{
    Screen s;
    lv_obj_t *chart;
    trend(s.scr, &chart);
    s.redraw();
    for (auto _ : state)
        s.redraw();
}
BENCHMARK(BM_ChartFullRedraw)->Unit(benchmark::kMicrosecond);

void BM_ChartAppendValue(benchmark::State &state)
{
    Screen s;
    lv_obj_t *chart;
    lv_chart_series_t *ser = trend(s.scr, &chart);
    s.redraw();
    int v = 0;
    for (auto _ : state) {
        lv_chart_set_next_value(chart, ser, (v++ * 13) % 100);
        lv_refr_now(s.disp);
    }
}
BENCHMARK(BM_ChartAppendValue)->Unit(benchmark::kMicrosecond);

void BM_RoundScaleRedraw(benchmark::State &state)
{
    Screen s;
    lv_obj_t *scale = lv_scale_create(s.scr);
    lv_obj_set_size(scale, 200, 200);
    lv_obj_center(scale);
    lv_scale_set_mode(scale, LV_SCALE_MODE_ROUND_INNER);
    lv_scale_set_total_tick_count(scale, 41);
    // With 41 ticks, numbers 0, 5, 10 and so on to 40 are major, nine in total.
    lv_scale_set_major_tick_every(scale, 5);
    s.redraw();
    for (auto _ : state)
        s.redraw();
}
BENCHMARK(BM_RoundScaleRedraw)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
