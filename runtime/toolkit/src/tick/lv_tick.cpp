/**
 * @file lv_tick.cpp
 * Millisecond tick, counted or read from a callback.
 */
#include "lv_tick.h"

namespace
{
uint32_t g_sys_time = 0;
lv_tick_get_cb_t g_tick_cb = nullptr;
lv_delay_cb_t g_delay_cb = nullptr;
} // namespace

extern "C" {

void lv_tick_inc(uint32_t tick_period)
{
    if (!g_tick_cb)
        g_sys_time += tick_period;
}

uint32_t lv_tick_get(void)
{
    return g_tick_cb ? g_tick_cb() : g_sys_time;
}

uint32_t lv_tick_elaps(uint32_t prev_tick)
{
    return lv_tick_get() - prev_tick; /* unsigned arithmetic wraps correctly */
}

uint32_t lv_tick_diff(uint32_t tick, uint32_t prev_tick)
{
    return tick - prev_tick;
}

void lv_tick_set_cb(lv_tick_get_cb_t cb)
{
    g_tick_cb = cb;
}

lv_tick_get_cb_t lv_tick_get_cb(void)
{
    return g_tick_cb;
}

void lv_delay_set_cb(lv_delay_cb_t cb)
{
    g_delay_cb = cb;
}

void lv_delay_ms(uint32_t ms)
{
    if (g_delay_cb) {
        g_delay_cb(ms);
        return;
    }
    /* Without a delay callback wait on the tick (which must then be driven by a callback). */
    if (!g_tick_cb)
        return;
    uint32_t start = lv_tick_get();
    while (lv_tick_elaps(start) < ms) {
    }
}

} /* extern "C" */
