/**
 * @file lv_test_display.cpp
 * The in-memory test display and the test tick.
 */
#include "lv_test_display.h"
#include "../display/lv_display_private.h"
#include "../misc/lv_timer.h"
#include "../tick/lv_tick.h"
#include "../stdlib/lv_mem.h"

#include <vector>

namespace
{
struct TestDisp {
    std::vector<lv_area_t> flushes;
    void *buf1 = nullptr;
    void *buf2 = nullptr;
    bool hold = false;
    bool held = false;
};

uint32_t g_tick = 0;

uint32_t test_tick_cb(void)
{
    return g_tick;
}

TestDisp *rec(lv_display_t *d)
{
    return d ? (TestDisp *)lv_display_get_driver_data(d) : nullptr;
}

void flush_cb(lv_display_t *d, const lv_area_t *area, uint8_t *)
{
    TestDisp *t = rec(d);
    if (t) {
        t->flushes.push_back(*area);
        if (t->hold) {
            t->held = true;
            return;
        }
    }
    lv_display_flush_ready(d);
}

void delete_cb(lv_event_t *e)
{
    lv_display_t *d = (lv_display_t *)lv_event_get_current_target(e);
    TestDisp *t = rec(d);
    if (!t)
        return;
    lv_display_set_driver_data(d, nullptr);
    lv_free(t->buf1);
    lv_free(t->buf2);
    delete t;
}
} // namespace

extern "C" {

void lv_test_tick_install(void)
{
    lv_tick_set_cb(test_tick_cb);
}

void lv_test_tick_set(uint32_t ms)
{
    g_tick = ms;
}

uint32_t lv_test_tick_get(void)
{
    return g_tick;
}

void lv_test_run(uint32_t ms)
{
    uint32_t left = ms;
    for (;;) {
        uint32_t next = lv_timer_handler();
        if (left == 0)
            break;
        uint32_t step = next == 0 ? 1 : (next < left ? next : left);
        g_tick += step;
        left -= step;
    }
}

void lv_test_fast_forward(uint32_t ms)
{
    g_tick += ms;
    lv_timer_handler();
}

lv_display_t *lv_test_display_create_ex(int32_t w, int32_t h, lv_color_format_t cf, lv_display_render_mode_t mode,
                                        int32_t partial_rows, bool double_buffered)
{
    lv_test_tick_install();
    lv_display_t *d = lv_display_create(w, h);
    if (!d)
        return nullptr;
    lv_display_set_color_format(d, cf);
    TestDisp *t = new (std::nothrow) TestDisp;
    if (!t) {
        lv_display_delete(d);
        return nullptr;
    }
    size_t px = lv_color_format_get_size(cf);
    size_t rows = mode == LV_DISPLAY_RENDER_MODE_PARTIAL ? (size_t)(partial_rows > 0 ? partial_rows : 1) : (size_t)h;
    size_t size = (size_t)w * rows * px;
    t->buf1 = lv_malloc_zeroed(size);
    t->buf2 = double_buffered ? lv_malloc_zeroed(size) : nullptr;
    lv_display_set_driver_data(d, t);
    lv_display_add_event_cb(d, delete_cb, LV_EVENT_DELETE, nullptr);
    if (!t->buf1 || (double_buffered && !t->buf2)) {
        lv_display_delete(d);
        return nullptr;
    }
    lv_display_set_buffers(d, t->buf1, t->buf2, (uint32_t)size, mode);
    lv_display_set_flush_cb(d, flush_cb);
    return d;
}

lv_display_t *lv_test_display_create(int32_t w, int32_t h, lv_color_format_t cf)
{
    return lv_test_display_create_ex(w, h, cf, LV_DISPLAY_RENDER_MODE_DIRECT, 0, false);
}

uint32_t lv_test_display_get_flush_count(lv_display_t *disp)
{
    TestDisp *t = rec(disp);
    return t ? (uint32_t)t->flushes.size() : 0;
}

const lv_area_t *lv_test_display_get_flush_area(lv_display_t *disp, uint32_t i)
{
    TestDisp *t = rec(disp);
    return (t && i < t->flushes.size()) ? &t->flushes[i] : nullptr;
}

bool lv_test_display_get_flush_union(lv_display_t *disp, lv_area_t *out)
{
    TestDisp *t = rec(disp);
    if (!t || t->flushes.empty() || !out)
        return false;
    *out = t->flushes[0];
    for (const lv_area_t &a : t->flushes)
        lv_area_join(out, out, &a);
    return true;
}

void lv_test_display_clear_flush_log(lv_display_t *disp)
{
    TestDisp *t = rec(disp);
    if (t)
        t->flushes.clear();
}

uint32_t lv_test_display_get_pixel(lv_display_t *disp, int32_t x, int32_t y)
{
    if (!disp || x < 0 || y < 0 || x >= disp->hor_res || y >= disp->ver_res || !disp->buf_act)
        return 0;
    if (disp->render_mode == LV_DISPLAY_RENDER_MODE_PARTIAL)
        return 0; /* the partial buffer holds only the last stripe */
    /* With two buffers the last frame is in the one that is not active any more. */
    lv_draw_buf_t *b = disp->buf_act;
    if (disp->buf_2.data)
        b = b == &disp->buf_1 ? &disp->buf_2 : &disp->buf_1;
    const uint8_t *p = b->data;
    switch (disp->color_format) {
    case LV_COLOR_FORMAT_RGB565: {
        uint16_t v = ((const uint16_t *)p)[(size_t)y * disp->hor_res + x];
        uint32_t r = (v >> 11) & 0x1F, g = (v >> 5) & 0x3F, bl = v & 0x1F;
        r = (r << 3) | (r >> 2);
        g = (g << 2) | (g >> 4);
        bl = (bl << 3) | (bl >> 2);
        return 0xFF000000u | (r << 16) | (g << 8) | bl;
    }
    case LV_COLOR_FORMAT_XRGB8888:
        return 0xFF000000u | (((const uint32_t *)p)[(size_t)y * disp->hor_res + x] & 0xFFFFFF);
    case LV_COLOR_FORMAT_ARGB8888:
        return ((const uint32_t *)p)[(size_t)y * disp->hor_res + x];
    default:
        return 0;
    }
}

void lv_test_display_hold_flush(lv_display_t *disp, bool hold)
{
    TestDisp *t = rec(disp);
    if (!t)
        return;
    t->hold = hold;
    if (!hold && t->held) {
        t->held = false;
        lv_display_flush_ready(disp);
    }
}

} /* extern "C" */
