/**
 * @file lv_test_display.h
 * A display in memory for tests: a screen-sized buffer, a record of every flushed area, pixel
 * reads, and a tick the test drives.
 *
 *     lv_init();
 *     lv_display_t * d = lv_test_display_create(800, 480, LV_COLOR_FORMAT_ARGB8888);
 *     ... build objects ...
 *     lv_test_run(100);             // 100 ms of timers: layout, animations, refresh
 *     lv_test_display_get_pixel(d, x, y);
 *     lv_deinit();                  // frees the display and its buffer
 */
#ifndef LV_TEST_DISPLAY_H
#define LV_TEST_DISPLAY_H

#include "../misc/lv_types.h"
#include "../misc/lv_area.h"
#include "../misc/lv_color.h"
#include "../display/lv_display.h"

#ifdef __cplusplus
extern "C" {
#endif

/** A w x h display (DIRECT mode, one buffer) that flushes into its log, and the test tick installed.
 *  cf: LV_COLOR_FORMAT_RGB565, ARGB8888 or XRGB8888. NULL when out of memory. */
lv_display_t *lv_test_display_create(int32_t w, int32_t h, lv_color_format_t cf);
/** As lv_test_display_create with a mode: FULL and DIRECT use a screen buffer, PARTIAL one of
 *  partial_rows lines. double_buffered adds a second buffer. */
lv_display_t *lv_test_display_create_ex(int32_t w, int32_t h, lv_color_format_t cf, lv_display_render_mode_t mode,
                                        int32_t partial_rows, bool double_buffered);
/** Number of flushes recorded since creation or the last clear. */
uint32_t lv_test_display_get_flush_count(lv_display_t *disp);
/** The i-th recorded flush area (screen coordinates), or NULL. */
const lv_area_t *lv_test_display_get_flush_area(lv_display_t *disp, uint32_t i);
/** Smallest area covering every recorded flush (false when none). */
bool lv_test_display_get_flush_union(lv_display_t *disp, lv_area_t *out);
void lv_test_display_clear_flush_log(lv_display_t *disp);
/** Pixel at (x, y) of the last flushed frame as 0xAARRGGBB (RGB565 expanded, alpha 0xFF for opaque formats). */
uint32_t lv_test_display_get_pixel(lv_display_t *disp, int32_t x, int32_t y);
/** Make the flush callback hold the buffer (no lv_display_flush_ready) until released. */
void lv_test_display_hold_flush(lv_display_t *disp, bool hold);

/** The test tick: set, read; installed by lv_test_display_create. */
void lv_test_tick_install(void);
void lv_test_tick_set(uint32_t ms);
uint32_t lv_test_tick_get(void);
/** Advance the test tick by ms, running lv_timer_handler whenever a timer is due on the way
 *  (timers see the exact due times, not one big jump). */
void lv_test_run(uint32_t ms);
/** Advance the tick by ms at once and run lv_timer_handler once. */
void lv_test_fast_forward(uint32_t ms);

#ifdef __cplusplus
}
#endif

#endif /* LV_TEST_DISPLAY_H */
