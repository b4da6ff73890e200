/**
 * @file lv_timer.h
 * Periodic callbacks run by lv_timer_handler on the toolkit thread.
 */
#ifndef LV_TIMER_H
#define LV_TIMER_H

#include "lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*lv_timer_cb_t)(lv_timer_t *timer);

/** Create a timer that runs cb every period ms until deleted. NULL when out of memory. */
lv_timer_t *lv_timer_create(lv_timer_cb_t timer_xcb, uint32_t period, void *user_data);
/** A paused timer without callback, period 500 ms. */
lv_timer_t *lv_timer_create_basic(void);
/** Delete a timer; safe inside any timer callback, its own included. */
void lv_timer_delete(lv_timer_t *timer);
void lv_timer_pause(lv_timer_t *timer);
void lv_timer_resume(lv_timer_t *timer);
void lv_timer_set_cb(lv_timer_t *timer, lv_timer_cb_t timer_cb);
void lv_timer_set_period(lv_timer_t *timer, uint32_t period);
/** Run the timer at the next lv_timer_handler call. */
void lv_timer_ready(lv_timer_t *timer);
/** Number of runs before the timer ends (-1: for ever). */
void lv_timer_set_repeat_count(lv_timer_t *timer, int32_t repeat_count);
/** Delete the timer when its repeat count is used up (default), or else only pause it. */
void lv_timer_set_auto_delete(lv_timer_t *timer, bool auto_delete);
void lv_timer_set_user_data(lv_timer_t *timer, void *user_data);
/** Restart the period from now. */
void lv_timer_reset(lv_timer_t *timer);
void *lv_timer_get_user_data(lv_timer_t *timer);
bool lv_timer_get_paused(lv_timer_t *timer);
uint32_t lv_timer_get_period(lv_timer_t *timer);
int32_t lv_timer_get_repeat_count(lv_timer_t *timer);
/** Walk the timers: NULL gives the first, a timer gives the one after it; NULL at the end. */
lv_timer_t *lv_timer_get_next(lv_timer_t *timer);
/** Whether the pointer names a live timer (unlike lv_timer_get_next, safe on a stale pointer). */
bool lv_timer_is_valid(const lv_timer_t *timer);
/** Run the due timers. Returns ms until the next timer is due, LV_NO_TIMER_READY when none runs;
 *  a nested call from inside a callback returns 1 at once. */
uint32_t lv_timer_handler(void);
/** Call lv_timer_handler at most once per period ms. */
uint32_t lv_timer_handler_run_in_period(uint32_t period);
/** Enable or disable all timers (lv_timer_handler does nothing while disabled). */
void lv_timer_enable(bool en);
/** Percentage of the last second spent outside timer callbacks. */
uint32_t lv_timer_get_idle(void);
uint32_t lv_timer_get_time_until_next(void);

#ifdef __cplusplus
}
#endif

#endif /* LV_TIMER_H */
