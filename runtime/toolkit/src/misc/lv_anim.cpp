/**
 * @file lv_anim.cpp
 * Animations, advanced by one timer. As with timers, the list is walked again from the start when a
 * callback starts or deletes an animation; each animation is stepped once per timer run.
 */
#include "lv_anim.h"
#include "lv_timer.h"
#include "../tick/lv_tick.h"
#include "../stdlib/lv_mem.h"

#include <vector>
#include <algorithm>
#include <cmath>

namespace
{
// Keeps heap copies of the started animations in one list and lets a single timer advance them. A
// run adds the elapsed time to each animation's act_time, maps it through the path callback to a
// value and hands that to the exec callback; at the end of a leg the animation is reversed,
// repeated or freed. Callbacks may start or delete animations at any of these points, so the
// list-changed flag and the round mark let a run begin its walk again without stepping one twice.
// The timer is created by the first start and is paused while the list is empty.
std::vector<lv_anim_t *> g_anims;
lv_timer_t *g_timer = nullptr;
uint32_t g_last_timer_run = 0;
bool g_list_changed = false;
// Flips between 0 and 1 with each run. An animation whose run_round equals it has had its turn in
// this run.
uint8_t g_run_round = 0;

// Compares addresses without reading through the pointer, so it can be asked about an animation
// that a callback may have freed.
bool is_running(const lv_anim_t *a)
{
    return a && std::find(g_anims.begin(), g_anims.end(), a) != g_anims.end();
}

void remove_and_free(lv_anim_t *a, bool completed)
{
    auto it = std::find(g_anims.begin(), g_anims.end(), a);
    if (it == g_anims.end())
        return;
    // Off the list before the callbacks run, so a callback that deletes this same animation finds
    // nothing and it is freed once. The memory stays valid until both callbacks are done.
    g_anims.erase(it);
    g_list_changed = true;
    if (completed && a->completed_cb)
        a->completed_cb(a);
    if (a->deleted_cb)
        a->deleted_cb(a);
    lv_free(a);
    // Checked after the callbacks, as they may have started another animation that still needs the
    // timer.
    if (g_anims.empty() && g_timer)
        lv_timer_pause(g_timer);
}

void exec(lv_anim_t *a, int32_t v)
{
    // exec_cb wins when both callbacks are set.
    if (a->exec_cb)
        a->exec_cb(a->var, v);
    else if (a->custom_exec_cb)
        a->custom_exec_cb(a, v);
}

void completed_handler(lv_anim_t *a)
{
    // One repeat is a forward leg plus its reverse leg, if any, so only the end of a forward leg
    // counts down. With a count of 1 and a reverse duration, the count drops to 0 after the
    // forward leg, but the animation is removed only after the reverse leg.
    if (!a->reverse_play_in_progress && a->repeat_cnt > 0 && a->repeat_cnt != LV_ANIM_REPEAT_INFINITE)
        a->repeat_cnt--;
    if (a->repeat_cnt == 0 && (a->reverse_duration == 0 || a->reverse_play_in_progress)) {
        remove_and_free(a, true);
        return;
    }
    // act_time is negative while waiting: the next leg begins when it has counted up to 0. The
    // repeat delay precedes a forward leg, the reverse delay a reverse one.
    a->act_time = -(int32_t)a->repeat_delay;
    if (a->reverse_duration != 0) {
        if (!a->reverse_play_in_progress)
            a->act_time = -(int32_t)a->reverse_delay;
        a->reverse_play_in_progress = !a->reverse_play_in_progress;
        // Values and durations are swapped in place, so the stepping code treats a reverse leg
        // like any other. During that leg reverse_duration holds the forward duration, and the
        // swap at its end restores both.
        std::swap(a->start_value, a->end_value);
        uint32_t d = (uint32_t)a->duration;
        a->duration = (int32_t)a->reverse_duration;
        a->reverse_duration = d;
    }
}

void anim_timer_cb(lv_timer_t *)
{
    uint32_t elaps = lv_tick_elaps(g_last_timer_run);
    g_last_timer_run = lv_tick_get();
    // Flipping makes every listed animation due again. Paused ones are marked as well, which keeps
    // all marks in step.
    g_run_round = !g_run_round;
    bool restart;
    do {
        restart = false;
        g_list_changed = false;
        for (size_t i = 0; i < g_anims.size(); i++) {
            lv_anim_t *a = g_anims[i];
            if (a->run_round == g_run_round)
                continue;
            // Marked before any callback, so a walk begun again after a list change skips it.
            a->run_round = g_run_round;
            if (a->is_paused)
                continue;
            a->act_time += (int32_t)elaps;
            if (a->act_time >= 0) {
                if (!a->start_cb_called) {
                    a->start_cb_called = 1;
                    if (a->get_value_cb) {
                        // Makes the values relative: with 0 to 60 set and 40 returned, the
                        // animation runs from 40 to 100. start_cb_called ensures this is added
                        // once and not on each repeat.
                        int32_t ofs = a->get_value_cb(a);
                        a->start_value += ofs;
                        a->end_value += ofs;
                    }
                    if (a->start_cb)
                        a->start_cb(a);
                    if (g_list_changed) {
                        restart = true;
                        // start_cb may have deleted the animation, and then it must not be touched
                        // again.
                        if (!is_running(a))
                            break;
                    }
                }
                // Time beyond the end is dropped, so the last step gives the exact end value.
                if (a->act_time > a->duration)
                    a->act_time = a->duration;
                int32_t v = a->path_cb ? a->path_cb(a) : lv_anim_path_linear(a);
                // Slow animations often give the same integer in successive runs; the exec
                // callback is spared then.
                if (v != a->current_value) {
                    a->current_value = v;
                    exec(a, v);
                }
                // The exec callback may have deleted the animation, so it is looked up again
                // before its fields are read.
                if (!g_list_changed || is_running(a)) {
                    if (a->act_time >= a->duration)
                        completed_handler(a);
                }
            }
            // Indexes are stale after a change, so the walk starts over, and the round marks limit
            // it to animations still due.
            if (g_list_changed) {
                restart = true;
                break;
            }
        }
    } while (restart);
}

/* Cubic bezier with end points (0,0) and (1,1); returns y for x, both 0..1. */
double bezier_xy(double x, double x1, double y1, double x2, double y2)
{
    auto bx = [&](double t) { return 3 * (1 - t) * (1 - t) * t * x1 + 3 * (1 - t) * t * t * x2 + t * t * t; };
    auto by = [&](double t) { return 3 * (1 - t) * (1 - t) * t * y1 + 3 * (1 - t) * t * t * y2 + t * t * t; };
    double lo = 0, hi = 1, t = x;
    // Halves the range 30 times to find the curve parameter whose x matches. This needs x to rise
    // steadily along the curve, which holds for x1 and x2 within 0 to 1.
    for (int i = 0; i < 30; i++) {
        t = (lo + hi) / 2;
        if (bx(t) < x)
            lo = t;
        else
            hi = t;
    }
    return by(t);
}

int32_t bezier3(int32_t t, int32_t u0, int32_t u1, int32_t u2, int32_t u3)
{
    // t runs from 0 to 1024. The result is u0 at 0 and u3 at 1024, while u1 and u2 only pull the
    // curve and need not be reached.
    double x = t / 1024.0;
    double r =
        (1 - x) * (1 - x) * (1 - x) * u0 + 3 * (1 - x) * (1 - x) * x * u1 + 3 * (1 - x) * x * x * u2 + x * x * x * u3;
    return (int32_t)std::lround(r);
}

int32_t eased(const lv_anim_t *a, double x1, double y1, double x2, double y2)
{
    int32_t t = lv_map(a->act_time, 0, a->duration, 0, LV_ANIM_RESOLUTION);
    // Returns the end value directly, so rounding in the curve cannot leave the animation short of
    // it.
    if (t >= LV_ANIM_RESOLUTION)
        return a->end_value;
    int32_t step = (int32_t)std::lround(bezier_xy(t / 1024.0, x1, y1, x2, y2) * 1024);
    return (int32_t)(((int64_t)step * (a->end_value - a->start_value)) >> LV_ANIM_RES_SHIFT) + a->start_value;
}
} // namespace

extern "C" {

int32_t lv_map(int32_t x, int32_t min_in, int32_t max_in, int32_t min_out, int32_t max_out)
{
    // The four tests clamp x to the input range, for falling ranges too. They also catch an empty
    // range, so the division below has no zero divisor: an animation of duration 0 maps straight
    // to the end. Inside the range, 250 of 0 to 1000 maps to 256 of 0 to 1024.
    if (max_in >= min_in && x >= max_in)
        return max_out;
    if (max_in >= min_in && x <= min_in)
        return min_out;
    if (max_in <= min_in && x <= max_in)
        return max_out;
    if (max_in <= min_in && x >= min_in)
        return min_out;
    int64_t delta_in = (int64_t)max_in - min_in;
    int64_t delta_out = (int64_t)max_out - min_out;
    return (int32_t)(((int64_t)x - min_in) * delta_out / delta_in + min_out);
}

void lv_anim_init(lv_anim_t *a)
{
    if (!a)
        return;
    // Wipes all callbacks and settings, so it has to come before the setters.
    lv_memzero(a, sizeof(*a));
    a->duration = 500;
    a->start_value = 0;
    a->end_value = 100;
    a->repeat_cnt = 1;
    a->path_cb = lv_anim_path_linear;
    a->early_apply = 1;
}

void lv_anim_set_var(lv_anim_t *a, void *var)
{
    if (a)
        a->var = var;
}

void lv_anim_set_exec_cb(lv_anim_t *a, lv_anim_exec_xcb_t exec_cb)
{
    if (a)
        a->exec_cb = exec_cb;
}

void lv_anim_set_custom_exec_cb(lv_anim_t *a, lv_anim_custom_exec_cb_t exec_cb)
{
    if (a)
        a->custom_exec_cb = exec_cb;
}

void lv_anim_set_duration(lv_anim_t *a, uint32_t duration)
{
    // duration is signed, as it is compared with act_time, so larger values are capped.
    if (a)
        a->duration = (int32_t)LV_MIN(duration, (uint32_t)INT32_MAX);
}

void lv_anim_set_delay(lv_anim_t *a, uint32_t delay)
{
    // The delay has no field of its own: act_time starts below zero and playing begins when it
    // reaches 0.
    if (a)
        a->act_time = -(int32_t)LV_MIN(delay, (uint32_t)INT32_MAX);
}

void lv_anim_set_values(lv_anim_t *a, int32_t start, int32_t end)
{
    if (!a)
        return;
    a->start_value = start;
    // Differs from any ordinary value, so the first step is written even if it equals the start
    // value.
    a->current_value = INT32_MIN;
    a->end_value = end;
}

void lv_anim_set_path_cb(lv_anim_t *a, lv_anim_path_cb_t path_cb)
{
    if (a)
        a->path_cb = path_cb ? path_cb : lv_anim_path_linear;
}

void lv_anim_set_start_cb(lv_anim_t *a, lv_anim_start_cb_t start_cb)
{
    if (a)
        a->start_cb = start_cb;
}

void lv_anim_set_get_value_cb(lv_anim_t *a, lv_anim_get_value_cb_t get_value_cb)
{
    if (a)
        a->get_value_cb = get_value_cb;
}

void lv_anim_set_completed_cb(lv_anim_t *a, lv_anim_completed_cb_t completed_cb)
{
    if (a)
        a->completed_cb = completed_cb;
}

void lv_anim_set_deleted_cb(lv_anim_t *a, lv_anim_deleted_cb_t deleted_cb)
{
    if (a)
        a->deleted_cb = deleted_cb;
}

void lv_anim_set_reverse_duration(lv_anim_t *a, uint32_t duration)
{
    if (a)
        a->reverse_duration = duration;
}

void lv_anim_set_reverse_delay(lv_anim_t *a, uint32_t delay)
{
    if (a)
        a->reverse_delay = delay;
}

void lv_anim_set_repeat_count(lv_anim_t *a, uint32_t cnt)
{
    // 0 and 1 both play once, since the count is only lowered while above zero.
    if (a)
        a->repeat_cnt = cnt;
}

void lv_anim_set_repeat_delay(lv_anim_t *a, uint32_t delay)
{
    if (a)
        a->repeat_delay = delay;
}

void lv_anim_set_early_apply(lv_anim_t *a, bool en)
{
    if (a)
        a->early_apply = en ? 1 : 0;
}

void lv_anim_set_user_data(lv_anim_t *a, void *user_data)
{
    if (a)
        a->user_data = user_data;
}

void *lv_anim_get_user_data(const lv_anim_t *a)
{
    return a ? a->user_data : nullptr;
}

void *lv_anim_get_var(const lv_anim_t *a)
{
    return a ? a->var : nullptr;
}

int32_t lv_anim_get_delay(const lv_anim_t *a)
{
    // Counts down to 0 as the delay passes and is negative once the animation plays.
    return a ? -a->act_time : 0;
}

uint32_t lv_anim_get_time(const lv_anim_t *a)
{
    return a ? (uint32_t)a->duration : 0;
}

uint32_t lv_anim_get_playtime(const lv_anim_t *a)
{
    if (!a)
        return 0;
    if (a->repeat_cnt == LV_ANIM_REPEAT_INFINITE)
        return LV_ANIM_PLAYTIME_INFINITE;
    // Summed in 64 bits. Duration 500, reverse delay 100, reverse duration 300, two repeats and a
    // repeat delay of 50 give 2 * 900 + 50 = 1850, as the repeat delay lies only between repeats.
    uint64_t one = (uint64_t)a->duration + a->reverse_delay + a->reverse_duration;
    uint64_t total = one * LV_MAX(a->repeat_cnt, 1u) + (uint64_t)a->repeat_delay * (LV_MAX(a->repeat_cnt, 1u) - 1);
    total += (uint64_t)(a->act_time < 0 ? -a->act_time : 0);
    // A huge finite time is kept one below the infinite mark, so the two cannot be confused.
    return total >= LV_ANIM_PLAYTIME_INFINITE ? LV_ANIM_PLAYTIME_INFINITE - 1 : (uint32_t)total;
}

lv_anim_t *lv_anim_start(const lv_anim_t *a)
{
    if (!a)
        return nullptr;
    // Replaces an animation that drives the same variable through the same exec_cb, so the two do
    // not write against each other. One with only a custom_exec_cb replaces nothing.
    if (a->exec_cb)
        lv_anim_delete(a->var, a->exec_cb);
    if (!g_timer) {
        g_timer = lv_timer_create(anim_timer_cb, LV_DEF_REFR_PERIOD, nullptr);
        if (!g_timer)
            return nullptr;
        lv_timer_pause(g_timer);
    }
    lv_anim_t *n = (lv_anim_t *)lv_malloc(sizeof(lv_anim_t));
    if (!n)
        return nullptr;
    *n = *a;
    if (n->path_cb == nullptr)
        n->path_cb = lv_anim_path_linear;
    n->run_round = g_run_round; /* not stepped by a timer run that is in progress */
    n->last_timer_run = lv_tick_get();
    n->start_cb_called = 0;
    n->reverse_play_in_progress = 0;
    if (g_anims.empty() || lv_timer_get_paused(g_timer)) {
        // The clock restarts here, or the time spent paused would be added to the first step.
        g_last_timer_run = lv_tick_get();
        lv_timer_resume(g_timer);
        lv_timer_reset(g_timer);
    }
    // Callers may be C code, so a failed allocation is turned into a null result here.
    try {
        g_anims.push_back(n);
    } catch (...) {
        lv_free(n);
        return nullptr;
    }
    g_list_changed = true;
    if (n->early_apply) {
        // With a get_value_cb the start value is known only when playing begins, so a delayed
        // animation leaves this to the timer. Setting start_cb_called keeps the timer from adding
        // the offset a second time.
        if (n->get_value_cb && n->act_time >= 0) {
            int32_t ofs = n->get_value_cb(n);
            n->start_value += ofs;
            n->end_value += ofs;
            n->start_cb_called = 1;
            if (n->start_cb)
                n->start_cb(n);
        }
        // Writes the start value at once, even during a delay. The lookup is needed because
        // start_cb may have deleted the animation.
        if (is_running(n) && (n->get_value_cb == nullptr || n->start_cb_called)) {
            n->current_value = n->start_value;
            exec(n, n->start_value);
        }
    }
    // The exec callback may have deleted it too; the caller then gets null, not a freed pointer.
    return is_running(n) ? n : nullptr;
}

bool lv_anim_delete(void *var, lv_anim_exec_xcb_t exec_cb)
{
    bool del = false;
    for (size_t i = 0; i < g_anims.size();) {
        lv_anim_t *a = g_anims[i];
        // A null var or exec_cb matches everything, so two nulls delete all animations. A
        // custom_exec_cb can be given as exec_cb as well.
        bool match = (var == nullptr || a->var == var) &&
                     (exec_cb == nullptr || a->exec_cb == exec_cb || (void *)a->custom_exec_cb == (void *)exec_cb);
        if (match) {
            remove_and_free(a, false);
            del = true;
            i = 0; /* a deleted callback may have changed the list */
        } else {
            i++;
        }
    }
    return del;
}

void lv_anim_delete_all(void)
{
    // Tests the list anew after each removal, so animations started by a deleted_cb are removed
    // too.
    while (!g_anims.empty())
        remove_and_free(g_anims.back(), false);
}

lv_anim_t *lv_anim_get(void *var, lv_anim_exec_xcb_t exec_cb)
{
    // Unlike in lv_anim_delete, a null var is no wildcard here and finds only animations whose var
    // is null.
    for (lv_anim_t *a : g_anims)
        if (a->var == var &&
            (exec_cb == nullptr || a->exec_cb == exec_cb || (void *)a->custom_exec_cb == (void *)exec_cb))
            return a;
    return nullptr;
}

bool lv_anim_is_running(const lv_anim_t *a)
{
    return is_running(a);
}

bool lv_anim_delete_running(lv_anim_t *a)
{
    if (!is_running(a))
        return false;
    remove_and_free(a, false);
    return true;
}

uint16_t lv_anim_count_running(void)
{
    // Paused and delayed animations count too.
    return (uint16_t)LV_MIN(g_anims.size(), (size_t)UINT16_MAX);
}

lv_timer_t *lv_anim_get_timer(void)
{
    return g_timer;
}

uint32_t lv_anim_speed_to_time(uint32_t speed, int32_t start, int32_t end)
{
    if (speed == 0)
        return 0;
    uint32_t d = (uint32_t)LV_ABS((int64_t)start - end);
    uint32_t t = (uint32_t)(((uint64_t)d * 1000) / speed);
    // A distance of 100 at speed 50 takes 2000. Results that round to 0 become 1, so 0 is returned
    // only for speed 0.
    return t == 0 ? 1 : t;
}

void lv_anim_refr_now(void)
{
    // The callback ignores its argument and measures from the last run, so the next timer run adds
    // only the time after this call.
    anim_timer_cb(nullptr);
}

int32_t lv_anim_path_linear(const lv_anim_t *a)
{
    int32_t step = lv_map(a->act_time, 0, a->duration, 0, LV_ANIM_RESOLUTION);
    return (int32_t)(((int64_t)step * (a->end_value - a->start_value)) >> LV_ANIM_RES_SHIFT) + a->start_value;
}

int32_t lv_anim_path_ease_in(const lv_anim_t *a)
{
    return eased(a, 0.42, 0, 1, 1);
}

int32_t lv_anim_path_ease_out(const lv_anim_t *a)
{
    return eased(a, 0, 0, 0.58, 1);
}

int32_t lv_anim_path_ease_in_out(const lv_anim_t *a)
{
    return eased(a, 0.42, 0, 0.58, 1);
}

int32_t lv_anim_path_overshoot(const lv_anim_t *a)
{
    int32_t t = lv_map(a->act_time, 0, a->duration, 0, LV_ANIM_RESOLUTION);
    if (t >= LV_ANIM_RESOLUTION)
        return a->end_value;
    // The curve passes 1024 before it returns: at t = 768 the step is 1121, so an animation from 0
    // to 100 shows 109 there.
    int32_t step = bezier3(t, 0, 1000, 1300, 1024);
    return (int32_t)(((int64_t)step * (a->end_value - a->start_value)) >> LV_ANIM_RES_SHIFT) + a->start_value;
}

int32_t lv_anim_path_bounce(const lv_anim_t *a)
{
    int32_t t = lv_map(a->act_time, 0, a->duration, 0, LV_ANIM_RESOLUTION);
    int64_t diff = (int64_t)a->end_value - a->start_value;
    /* Three falls and two bounces back, each bounce smaller. */
    if (t < 408) {
        t = (t * 2500) >> 10;
    } else if (t < 614) {
        // Walks the same curve backwards, away from the end value, by a twentieth of the distance:
        // from 0 to 100 it drops back to 95, and the later, smaller bounce to 98.
        t = 1024 - (t - 408) * 5;
        diff /= 20;
    } else if (t < 819) {
        t = (t - 614) * 5;
        diff /= 20;
    } else if (t < 921) {
        t = 1024 - (t - 819) * 10;
        diff /= 40;
    } else {
        t = (t - 921) * 10;
        diff /= 40;
    }
    // The scaled segments can overshoot slightly: t = 613 gives -1 and t = 1024 gives 1030.
    // Clamping the latter makes the step 0, so the animation ends exactly on the end value.
    t = LV_CLAMP(0, t, 1024);
    int32_t step = bezier3(t, 1024, 800, 500, 0);
    return a->end_value - (int32_t)((step * diff) >> 10);
}

int32_t lv_anim_path_step(const lv_anim_t *a)
{
    // Holds the start value for the whole duration and jumps at its end.
    return a->act_time >= a->duration ? a->end_value : a->start_value;
}

void lv_anim_core_deinit(void)
{
    // Must run while the timer still exists, because removing the last animation pauses it.
    // Clearing the pointer makes the next start create a new timer.
    lv_anim_delete_all();
    g_timer = nullptr; /* deleted with the other timers */
}

} /* extern "C" */
