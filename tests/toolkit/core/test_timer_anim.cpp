// Timers and animations on the test tick.
#include "toolkit_fixture.h"

#include <vector>
#include <string>

namespace
{
// Records the tick of each run, so a test can check when a timer fired and not just how often.
struct TimerLog {
    std::vector<uint32_t> at;
};

// The log is reached through the timer's user data, so it must outlive the timer.
void log_cb(lv_timer_t *t)
{
    static_cast<TimerLog *>(lv_timer_get_user_data(t))->at.push_back(lv_test_tick_get());
}

// Gives each test a freshly initialised library and a clock that moves only when the test moves
// it. Starting at 500 rather than 0 keeps absolute ticks and elapsed times apart.
class TimerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        lv_init();
        lv_test_tick_install();
        lv_test_tick_set(500);
    }
    void TearDown() override { lv_deinit(); }
};
} // namespace

// The first run comes one full period after creation, at 500 + 100 = 600. The run lasts well past
// 800, so a fourth entry would show if the repeat count failed.
TEST_F(TimerTest, RunsAtItsPeriodAndHonoursRepeatCountPauseAndReady)
{
    TimerLog log;
    lv_timer_t *t = lv_timer_create(log_cb, 100, &log);
    lv_timer_set_repeat_count(t, 3);
    lv_test_run(1000);
    EXPECT_EQ(log.at, (std::vector<uint32_t>{600, 700, 800}));
    EXPECT_FALSE(lv_timer_is_valid(t)) << "a used-up timer deletes itself";

    TimerLog log2;
    lv_timer_t *t2 = lv_timer_create(log_cb, 50, &log2);
    lv_timer_pause(t2);
    // Four periods pass while paused, and none of them may be recorded or made up for later.
    lv_test_run(200);
    EXPECT_TRUE(log2.at.empty());
    lv_timer_resume(t2);
    lv_timer_ready(t2);
    // The clock does not move before this call, so the run can only come from marking the timer
    // ready.
    lv_timer_handler();
    ASSERT_EQ(log2.at.size(), 1u);
    EXPECT_EQ(log2.at[0], lv_test_tick_get()) << "ready runs it at the next handler call";
    lv_timer_set_period(t2, 30);
    // Reset restarts the period from the current tick, so the next run is 30 later. Running for 31
    // covers that tick but not the following one at 60.
    lv_timer_reset(t2);
    uint32_t start = lv_test_tick_get();
    lv_test_run(31);
    ASSERT_EQ(log2.at.size(), 2u);
    EXPECT_EQ(log2.at[1], start + 30);
}

// The return value is the wait until the nearest due timer, which a main loop can use as its sleep
// time. The clock is moved by hand here, so no handler call happens in between.
TEST_F(TimerTest, HandlerReturnsTimeToNextTimerOrNoTimerReady)
{
    EXPECT_EQ(lv_timer_handler(), (uint32_t)LV_NO_TIMER_READY);
    TimerLog log;
    lv_timer_t *a = lv_timer_create(log_cb, 100, &log);
    lv_timer_create(log_cb, 40, &log);
    EXPECT_EQ(lv_timer_handler(), 40u);
    lv_test_tick_set(lv_test_tick_get() + 25);
    // The 40 ms timer has used 25 of its period and 15 remain; the 100 ms timer is further away.
    EXPECT_EQ(lv_timer_handler(), 15u);
    lv_timer_pause(a);
    lv_test_tick_set(lv_test_tick_get() + 15);
    EXPECT_EQ(lv_timer_handler(), 40u) << "the 40 ms timer ran and is due again in 40; the paused one does not count";
}

namespace
{
uint32_t nested_result = 0;
// Calls the handler from within a callback that the handler itself is running, and keeps the inner
// call's result for the test.
void nested_cb(lv_timer_t *)
{
    nested_result = lv_timer_handler();
}

// Counts before deleting, since the timer must not be touched once it is deleted.
void self_delete_cb(lv_timer_t *t)
{
    int *runs = static_cast<int *>(lv_timer_get_user_data(t));
    (*runs)++;
    lv_timer_delete(t);
}

// Holds the timer to delete. The pointer is cleared after use because the owning timer keeps
// running, and a second delete would act on a dead pointer.
struct DeleteOther {
    lv_timer_t *victim = nullptr;
    int runs = 0;
};
void delete_other_cb(lv_timer_t *t)
{
    auto *d = static_cast<DeleteOther *>(lv_timer_get_user_data(t));
    d->runs++;
    if (d->victim) {
        lv_timer_delete(d->victim);
        d->victim = nullptr;
    }
}
void count_cb(lv_timer_t *t)
{
    (*static_cast<int *>(lv_timer_get_user_data(t)))++;
}
} // namespace

TEST_F(TimerTest, NestedHandlerCallReturnsAtOnce)
{
    lv_timer_create(nested_cb, 10, nullptr);
    lv_test_run(10);
    // The inner call returns 1 without running timers. If it ran them, this still-due callback
    // could call itself again without end.
    EXPECT_EQ(nested_result, 1u);
}

// Covers a timer that deletes itself and one that deletes another due in the same pass. The
// handler must carry on with the list in both cases, which the killer's full ten runs confirm.
TEST_F(TimerTest, DeletionInsideCallbacksIsSafe)
{
    int self_runs = 0;
    lv_timer_t *self = lv_timer_create(self_delete_cb, 10, &self_runs);
    int victim_runs = 0;
    // Creation order matters: timers run newest first, so a victim created after the killer would
    // run once before being deleted.
    lv_timer_t *victim = lv_timer_create(count_cb, 10, &victim_runs);
    DeleteOther killer;
    killer.victim = victim;
    /* Newest first: the killer runs before the victim in the same pass. */
    lv_timer_create(delete_other_cb, 10, &killer);
    lv_test_run(100);
    EXPECT_EQ(self_runs, 1);
    EXPECT_FALSE(lv_timer_is_valid(self));
    EXPECT_FALSE(lv_timer_is_valid(victim));
    EXPECT_EQ(victim_runs, 0);
    EXPECT_EQ(killer.runs, 10);
}

TEST_F(TimerTest, GetNextWalksEveryTimerAndTickWrapsSafely)
{
    // These two have no user data, which the callback would dereference, so they are deleted
    // before the clock runs.
    lv_timer_t *a = lv_timer_create(count_cb, 10, nullptr);
    lv_timer_t *b = lv_timer_create(count_cb, 10, nullptr);
    std::vector<lv_timer_t *> seen;
    for (lv_timer_t *t = lv_timer_get_next(nullptr); t; t = lv_timer_get_next(t))
        seen.push_back(t);
    EXPECT_EQ(seen, (std::vector<lv_timer_t *>{b, a}));
    lv_timer_delete(a);
    lv_timer_delete(b);

    lv_test_tick_set(0xFFFFFFF0u);
    uint32_t prev = lv_tick_get();
    lv_test_tick_set(0x10);
    // Unsigned subtraction handles the wrap: 0x10 - 0xFFFFFFF0 is 0x20 modulo 2^32.
    EXPECT_EQ(lv_tick_elaps(prev), 0x20u);

    int runs = 0;
    lv_test_tick_set(0xFFFFFFF0u);
    // Created 16 ticks before the wrap, the timer is due 14 ticks after it. Comparing absolute
    // ticks instead of elapsed time would fire it at the wrong moment.
    lv_timer_create(count_cb, 30, &runs);
    lv_test_run(29);
    EXPECT_EQ(runs, 0);
    lv_test_run(1);
    EXPECT_EQ(runs, 1) << "a period across the wrap of the tick";
}

// Without a callback the tick is a counter moved by lv_tick_inc; with one installed, the reading
// comes from the callback alone and stays at 77.
TEST_F(TimerTest, CountedTickIgnoresIncWhileCallbackIsSet)
{
    lv_tick_set_cb(nullptr);
    uint32_t t0 = lv_tick_get();
    lv_tick_inc(5);
    EXPECT_EQ(lv_tick_get(), t0 + 5);
    lv_test_tick_install();
    lv_test_tick_set(77);
    lv_tick_inc(5);
    EXPECT_EQ(lv_tick_get(), 77u);
}

/* ---- animations ---- */

namespace
{
// Collects the values an animation applied, in order, and counts the two end callbacks separately,
// because a deleted animation need not have completed.
struct Var {
    std::vector<int32_t> values;
    int completed = 0;
    int deleted = 0;
};

void exec_cb(void *var, int32_t v)
{
    static_cast<Var *>(var)->values.push_back(v);
}
void completed_cb(lv_anim_t *a)
{
    static_cast<Var *>(a->var)->completed++;
}
void deleted_cb(lv_anim_t *a)
{
    static_cast<Var *>(a->var)->deleted++;
}
// Stores the value first, so the last entry is the one that triggered deletion. Delete matches on
// variable and exec callback together, hence it passes itself.
void self_delete_exec(void *var, int32_t v)
{
    auto *x = static_cast<Var *>(var);
    x->values.push_back(v);
    if (v >= 50)
        lv_anim_delete(var, self_delete_exec);
}
struct CustomCtx {
    std::vector<lv_anim_t *> seen;
};
// A custom exec callback receives the animation instead of the variable, so the context travels as
// user data.
void custom_exec(lv_anim_t *a, int32_t)
{
    static_cast<CustomCtx *>(lv_anim_get_user_data(a))->seen.push_back(a);
}

class AnimTest : public TimerTest
{
};

// Builds a 0 to 100 template returned by value. Starting it makes a separate copy, so the template
// may go away, but the Var it points to must outlive the run.
lv_anim_t make(Var *v, uint32_t duration)
{
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, v);
    lv_anim_set_exec_cb(&a, exec_cb);
    lv_anim_set_values(&a, 0, 100);
    lv_anim_set_duration(&a, duration);
    lv_anim_set_completed_cb(&a, completed_cb);
    lv_anim_set_deleted_cb(&a, deleted_cb);
    return a;
}
} // namespace

TEST_F(AnimTest, RunsLinearlyWithDelayAndCompletesOnce)
{
    Var v;
    lv_anim_t a = make(&v, 330);
    lv_anim_set_delay(&a, 66);
    // With early apply off, nothing is written during the delay, so the first value is the 0 at 66
    // ms.
    lv_anim_set_early_apply(&a, false);
    lv_anim_t *run = lv_anim_start(&a);
    ASSERT_NE(run, nullptr);
    EXPECT_NE(run, &a) << "a running copy";
    EXPECT_TRUE(lv_anim_is_running(run));
    lv_test_run(66);
    EXPECT_EQ(v.values, (std::vector<int32_t>{0}));
    lv_test_run(330);
    ASSERT_FALSE(v.values.empty());
    EXPECT_EQ(v.values.back(), 100);
    for (size_t i = 1; i < v.values.size(); i++)
        EXPECT_GT(v.values[i], v.values[i - 1]);
    // The 330 ms take ten steps of 33 ms, plus the starting value.
    EXPECT_EQ(v.values.size(), 11u) << "one step per 33 ms animation tick";
    EXPECT_EQ(v.completed, 1);
    EXPECT_EQ(v.deleted, 1);
    EXPECT_FALSE(lv_anim_is_running(run));
}

TEST_F(AnimTest, RepeatAndReversePlayBack)
{
    Var v;
    lv_anim_t a = make(&v, 99);
    lv_anim_set_reverse_duration(&a, 99);
    lv_anim_set_repeat_count(&a, 2);
    lv_anim_start(&a);
    // Two repeats of 99 ms forward and 99 ms back take 396 ms, so this leaves ample time to
    // finish.
    lv_test_run(1000);
    int tops = 0, bottoms = 0;
    for (int32_t x : v.values) {
        tops += x == 100;
        bottoms += x == 0;
    }
    EXPECT_EQ(tops, 2);
    EXPECT_EQ(bottoms, 3) << "early apply, then back to 0 after each of the two reversals";
    EXPECT_EQ(v.completed, 1);
}

TEST_F(AnimTest, DeleteByVarAndExecAllAndInsideExec)
{
    Var v1, v2;
    lv_anim_t a1 = make(&v1, 500), a2 = make(&v2, 500);
    lv_anim_t *r1 = lv_anim_start(&a1);
    lv_anim_t *r2 = lv_anim_start(&a2);
    // The variable matches but the callback does not, so the animation must survive.
    EXPECT_FALSE(lv_anim_delete(&v1, self_delete_exec)) << "other exec callback: nothing";
    EXPECT_TRUE(lv_anim_delete(&v1, exec_cb));
    EXPECT_FALSE(lv_anim_is_running(r1));
    EXPECT_TRUE(lv_anim_is_running(r2));
    EXPECT_EQ(v1.completed, 0) << "deleting is not completing";
    EXPECT_EQ(v1.deleted, 1);
    lv_anim_delete_all();
    EXPECT_FALSE(lv_anim_is_running(r2));
    EXPECT_EQ(lv_anim_count_running(), 0);

    Var v3;
    lv_anim_t a3 = make(&v3, 330);
    // The callback deletes its own animation about half way, at the first value of 50 or more, so
    // 100 is never applied. A second animation runs alongside to show that the walk over the list
    // goes on.
    lv_anim_set_exec_cb(&a3, self_delete_exec);
    lv_anim_t *r3 = lv_anim_start(&a3);
    lv_anim_t a4 = make(&v1, 330);
    lv_anim_start(&a4);
    lv_test_run(500);
    EXPECT_FALSE(lv_anim_is_running(r3));
    EXPECT_GE(v3.values.back(), 50);
    EXPECT_LT(v3.values.back(), 100);
    EXPECT_EQ(v1.values.back(), 100) << "the other animation carries on";
}

TEST_F(AnimTest, StartingAgainReplacesTheRunningCopyAndCustomExecGetsTheCopy)
{
    Var v;
    lv_anim_t a = make(&v, 500);
    lv_anim_start(&a);
    // Starting with the same variable and exec callback removes the earlier run, so the two never
    // write to one variable at once.
    lv_anim_t *r2 = lv_anim_start(&a);
    EXPECT_EQ(v.deleted, 1) << "the first copy was deleted";
    EXPECT_TRUE(lv_anim_is_running(r2));
    EXPECT_EQ(lv_anim_count_running(), 1);

    CustomCtx ctx;
    lv_anim_t c;
    lv_anim_init(&c);
    lv_anim_set_custom_exec_cb(&c, custom_exec);
    lv_anim_set_user_data(&c, &ctx);
    lv_anim_set_duration(&c, 100);
    lv_anim_t *rc = lv_anim_start(&c);
    lv_test_run(50);
    ASSERT_FALSE(ctx.seen.empty());
    for (lv_anim_t *p : ctx.seen)
        EXPECT_EQ(p, rc);
}

TEST_F(AnimTest, PathsStartAndEndAtTheirValues)
{
    struct Case {
        const char *name;
        lv_anim_path_cb_t path;
    } cases[] = {{"linear", lv_anim_path_linear},       {"ease_in", lv_anim_path_ease_in},
                 {"ease_out", lv_anim_path_ease_out},   {"ease_in_out", lv_anim_path_ease_in_out},
                 {"overshoot", lv_anim_path_overshoot}, {"bounce", lv_anim_path_bounce}};
    // Path functions are called directly with act_time set by hand, so no animation is started and
    // the clock plays no part.
    for (const Case &c : cases) {
        lv_anim_t a;
        lv_anim_init(&a);
        lv_anim_set_values(&a, -200, 300);
        lv_anim_set_duration(&a, 1000);
        a.act_time = 0;
        EXPECT_EQ(c.path(&a), -200) << c.name;
        a.act_time = 1000;
        EXPECT_EQ(c.path(&a), 300) << c.name;
        a.act_time = 500;
        int32_t mid = c.path(&a);
        EXPECT_GT(mid, -200) << c.name;
        // The bound lies 100 above the end value, leaving room for paths that go past it.
        EXPECT_LT(mid, 400) << c.name;
    }
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_values(&a, 0, 1000);
    // Value range and duration are equal, so a linear path would return act_time itself. At 250,
    // easing in must lag behind that and easing out must lead it.
    lv_anim_set_duration(&a, 1000);
    a.act_time = 250;
    EXPECT_LT(lv_anim_path_ease_in(&a), 250);
    EXPECT_GT(lv_anim_path_ease_out(&a), 250);
    a.act_time = 800;
    EXPECT_GT(lv_anim_path_overshoot(&a), 1000) << "overshoot passes the end";
}
