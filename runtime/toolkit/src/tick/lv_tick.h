/**
 * @file lv_tick.h
 * The millisecond tick: either counted by lv_tick_inc or read from a callback.
 */
#ifndef LV_TICK_H
#define LV_TICK_H

#include "../misc/lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t (*lv_tick_get_cb_t)(void);
typedef void (*lv_delay_cb_t)(uint32_t ms);

/** Advance the counted tick; ignored while a tick callback is set. */
void lv_tick_inc(uint32_t tick_period);
/** Milliseconds since start; wraps at 2^32. */
uint32_t lv_tick_get(void);
/** Milliseconds since prev_tick, correct across one wrap of the counter. */
uint32_t lv_tick_elaps(uint32_t prev_tick);
uint32_t lv_tick_diff(uint32_t tick, uint32_t prev_tick);
/** Read the tick from cb from now on (NULL: back to the counted tick). */
void lv_tick_set_cb(lv_tick_get_cb_t cb);
lv_tick_get_cb_t lv_tick_get_cb(void);
void lv_delay_set_cb(lv_delay_cb_t cb);
void lv_delay_ms(uint32_t ms);

#ifdef __cplusplus
}
#endif

#endif /* LV_TICK_H */
