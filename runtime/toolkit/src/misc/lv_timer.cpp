/**
 * @file lv_timer.cpp
 * Timers. The list is walked again from the start whenever a callback creates or deletes a timer,
 * so a callback may delete any timer, itself included.
 */
#include "lv_timer.h"
#include "../tick/lv_tick.h"
#include "../stdlib/lv_mem.h"
#include "lv_log.h"

#include <vector>
#include <algorithm>

struct _lv_timer_t {
    uint32_t period;
    uint32_t last_run;
    lv_timer_cb_t timer_cb;
    void *user_data;
    // Runs left; a negative value means no limit and is never counted down.
    int32_t repeat_count;
    uint8_t paused : 1;
    // Decides what happens when repeat_count reaches 0: deleted if set, otherwise paused.
    uint8_t auto_delete : 1;
};

namespace
{
/* Newest first, as the handler runs them. */
std::vector<lv_timer_t *> g_timers;
bool g_running = false;
bool g_enabled = true;
// Set by creation and deletion, so that lv_timer_handler knows its index into g_timers no longer
// holds.
bool g_list_changed = false;
lv_timer_t *g_exec_timer = nullptr;
// Tells timer_exec that the callback deleted its own timer, whose memory must then not be touched.
bool g_exec_timer_deleted = false;
uint32_t g_idle_last = 0;
uint32_t g_busy_time = 0;
uint32_t g_idle_period_start = 0;
uint32_t g_run_in_period_last = 0;

// Ticks until t is due, 0 when overdue: with a period of 500, 120 elapsed gives 380 and 700 gives
// 0. Pausing is not considered, so callers check it themselves.
uint32_t time_remaining(const lv_timer_t *t)
{
    uint32_t elp = lv_tick_elaps(t->last_run);
    return elp >= t->period ? 0 : t->period - elp;
}

// Compares addresses only, so t is never dereferenced and may point to a deleted timer.
bool is_live(const lv_timer_t *t)
{
    return t && std::find(g_timers.begin(), g_timers.end(), t) != g_timers.end();
}

/* Runs t when due; true when it ran. */
bool timer_exec(lv_timer_t *t)
{
    if (t->paused || time_remaining(t) != 0)
        return false;
    // Kept from before the countdown: a count of 1 drops to 0 but must still run, while a count
    // that was already 0 skips the callback and goes straight to the deletion or pause below.
    int32_t original_repeat = t->repeat_count;
    if (t->repeat_count > 0)
        t->repeat_count--;
    // Set before the callback, so the period runs from start to start and a lv_timer_ready call
    // inside the callback is not overwritten.
    t->last_run = lv_tick_get();
    lv_timer_t *prev_exec = g_exec_timer;
    bool prev_deleted = g_exec_timer_deleted;
    g_exec_timer = t;
    g_exec_timer_deleted = false;
    if (t->timer_cb && original_repeat != 0)
        t->timer_cb(t);
    bool deleted = g_exec_timer_deleted;
    g_exec_timer = prev_exec;
    g_exec_timer_deleted = prev_deleted;
    // The count is read again after the callback, which may have set a new one to keep the timer
    // going. The deleted test must come first, as t may be freed.
    if (!deleted && t->repeat_count == 0) {
        if (t->auto_delete)
            lv_timer_delete(t);
        else
            t->paused = 1;
    }
    return true;
}
} // namespace

extern "C" {

// The timer starts unpaused with no run limit and first fires one full period from now.
lv_timer_t *lv_timer_create(lv_timer_cb_t timer_xcb, uint32_t period, void *user_data)
{
    lv_timer_t *t = (lv_timer_t *)lv_malloc_zeroed(sizeof(lv_timer_t));
    if (!t)
        return nullptr;
    t->period = period;
    t->timer_cb = timer_xcb;
    t->user_data = user_data;
    t->repeat_count = -1;
    t->auto_delete = 1;
    t->last_run = lv_tick_get();
    // Growing the vector can throw, and the exception must not leave a function with C linkage.
    try {
        g_timers.insert(g_timers.begin(), t);
    } catch (...) {
        lv_free(t);
        return nullptr;
    }
    g_list_changed = true;
    return t;
}

// Gives a paused timer without a callback; set one and call lv_timer_resume to start it.
lv_timer_t *lv_timer_create_basic(void)
{
    lv_timer_t *t = lv_timer_create(nullptr, 500, nullptr);
    if (t)
        t->paused = 1;
    return t;
}

// The list is searched before anything is read through the pointer, so an unknown timer only logs
// a warning and null is ignored.
void lv_timer_delete(lv_timer_t *timer)
{
    auto it = std::find(g_timers.begin(), g_timers.end(), timer);
    if (it == g_timers.end()) {
        if (timer)
            LV_LOG_WARN("not a live timer");
        return;
    }
    g_timers.erase(it);
    g_list_changed = true;
    if (timer == g_exec_timer)
        g_exec_timer_deleted = true;
    lv_free(timer);
}

void lv_timer_pause(lv_timer_t *timer)
{
    if (timer)
        timer->paused = 1;
}

// last_run is left alone, so time spent paused counts and an overdue timer fires on the next
// handler call. A timer paused because its count reached 0 needs a new count too, or it pauses
// again without a callback.
void lv_timer_resume(lv_timer_t *timer)
{
    if (timer)
        timer->paused = 0;
}

void lv_timer_set_cb(lv_timer_t *timer, lv_timer_cb_t timer_cb)
{
    if (timer)
        timer->timer_cb = timer_cb;
}

void lv_timer_set_period(lv_timer_t *timer, uint32_t period)
{
    if (timer)
        timer->period = period;
}

void lv_timer_ready(lv_timer_t *timer)
{
    // Puts the last run one tick more than a period back: at tick 1000 with period 100 it becomes
    // 899, so 101 ticks have elapsed.
    if (timer)
        timer->last_run = lv_tick_get() - timer->period - 1;
}

void lv_timer_set_repeat_count(lv_timer_t *timer, int32_t repeat_count)
{
    if (timer)
        timer->repeat_count = repeat_count;
}

void lv_timer_set_auto_delete(lv_timer_t *timer, bool auto_delete)
{
    if (timer)
        timer->auto_delete = auto_delete ? 1 : 0;
}

void lv_timer_set_user_data(lv_timer_t *timer, void *user_data)
{
    if (timer)
        timer->user_data = user_data;
}

void lv_timer_reset(lv_timer_t *timer)
{
    if (timer)
        timer->last_run = lv_tick_get();
}

void *lv_timer_get_user_data(lv_timer_t *timer)
{
    return timer ? timer->user_data : nullptr;
}

bool lv_timer_get_paused(lv_timer_t *timer)
{
    return timer ? timer->paused : false;
}

uint32_t lv_timer_get_period(lv_timer_t *timer)
{
    return timer ? timer->period : 0;
}

int32_t lv_timer_get_repeat_count(lv_timer_t *timer)
{
    return timer ? timer->repeat_count : 0;
}

// Pass null to get the first timer. Null comes back at the end and also for a timer not in the
// list, so fetch the next one before deleting the current one.
lv_timer_t *lv_timer_get_next(lv_timer_t *timer)
{
    if (!timer)
        return g_timers.empty() ? nullptr : g_timers.front();
    auto it = std::find(g_timers.begin(), g_timers.end(), timer);
    if (it == g_timers.end() || ++it == g_timers.end())
        return nullptr;
    return *it;
}

bool lv_timer_is_valid(const lv_timer_t *timer)
{
    return is_live(timer);
}

// Runs the due timers, then returns the ticks until the next one is due, or LV_NO_TIMER_READY if
// none is active.
uint32_t lv_timer_handler(void)
{
    if (g_running)
        return 1; /* nested call from inside a callback */
    if (!g_enabled)
        return 1;
    g_running = true;
    uint32_t start = lv_tick_get();

    bool restart;
    do {
        restart = false;
        g_list_changed = false;
        /* Walk a snapshot; a change of the list invalidates it, so begin again. */
        for (size_t i = 0; i < g_timers.size(); i++) {
            lv_timer_t *t = g_timers[i];
            // After a restart, timers that already ran are passed over until their period has
            // elapsed again, since last_run was renewed.
            if (timer_exec(t) && g_list_changed) {
                restart = true;
                break;
            }
        }
    } while (restart);

    // Computed in a separate pass, because callbacks may have changed periods, pauses or the list
    // itself.
    uint32_t next = LV_NO_TIMER_READY;
    for (lv_timer_t *t : g_timers) {
        if (t->paused)
            continue;
        uint32_t d = time_remaining(t);
        if (d < next)
            next = d;
    }

    g_busy_time += lv_tick_elaps(start);
    uint32_t period = lv_tick_elaps(g_idle_period_start);
    if (period >= 500) {
        // Holds the busy share for a moment, then is turned into the idle share: 100 busy ticks
        // out of 500 give 20, stored as 80. A busy share above 100 counts as no idle time.
        g_idle_last = period ? (g_busy_time * 100) / period : 0;
        g_idle_last = g_idle_last > 100 ? 0 : 100 - g_idle_last;
        g_busy_time = 0;
        g_idle_period_start = lv_tick_get();
    }
    g_running = false;
    return next;
}

// Meant to be called more often than period; calls that come too early run nothing and return 1.
uint32_t lv_timer_handler_run_in_period(uint32_t period)
{
    if (lv_tick_elaps(g_run_in_period_last) >= period) {
        g_run_in_period_last = lv_tick_get();
        return lv_timer_handler();
    }
    return 1;
}

void lv_timer_enable(bool en)
{
    g_enabled = en;
}

uint32_t lv_timer_get_idle(void)
{
    return g_idle_last;
}

uint32_t lv_timer_get_time_until_next(void)
{
    uint32_t next = LV_NO_TIMER_READY;
    for (lv_timer_t *t : g_timers)
        if (!t->paused)
            next = std::min(next, time_remaining(t));
    return next;
}

/* Used by lv_deinit. */
void lv_timer_core_deinit(void)
{
    // Deleting from the back avoids shifting the remaining entries each time.
    while (!g_timers.empty())
        lv_timer_delete(g_timers.back());
    g_timers.shrink_to_fit();
    g_enabled = true;
}

} /* extern "C" */
