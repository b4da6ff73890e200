// Timer handles: repeating and self-ending timers on the test tick, their methods, deletes from
// inside callbacks, handles that outlive their timer, raising callbacks and closing the state.
#include "timer_fixture.h"

#include <vector>

namespace
{

class Timers : public TimerLuaTest
{
};

TEST_F(Timers, RepeatingTimerRunsEveryPeriodAndPassesItsHandle)
{
    ASSERT_EQ(run(R"(
        runs, kinds = 0, {}
        t = lvgl.timer_create(function(h)
            runs = runs + 1
            kinds[#kinds + 1] = getmetatable(h) == getmetatable(t)
        end, 10)
    )"),
              "");
    EXPECT_EQ(timer_count(), baseline + 1);
    lv_test_run(9);
    EXPECT_EQ(integer("return runs"), 0);
    lv_test_run(1);
    EXPECT_EQ(integer("return runs"), 1);
    lv_test_run(90);
    EXPECT_EQ(integer("return runs"), 10);
    EXPECT_TRUE(boolean("for _, k in ipairs(kinds) do if not k then return false end end return true"));
    EXPECT_TRUE(boolean("return type(t.pause) == 'function' and type(t.set_period) == 'function'"));
}

TEST_F(Timers, PauseResumeSetPeriodReadyAndReset)
{
    ASSERT_EQ(run("runs = 0; t = lvgl.timer_create(function() runs = runs + 1 end, 10)"), "");
    lv_test_run(25);
    EXPECT_EQ(integer("return runs"), 2);

    run("t:pause()");
    lv_test_run(50);
    EXPECT_EQ(integer("return runs"), 2);
    run("t:resume()"); // overdue by then, so it runs at the next pass
    lv_test_run(1);
    EXPECT_EQ(integer("return runs"), 3);

    run("t:set_period(100)");
    lv_test_run(50);
    EXPECT_EQ(integer("return runs"), 3);

    run("t:ready()");
    lv_test_run(1);
    EXPECT_EQ(integer("return runs"), 4);

    // reset restarts the period from now: 60 ms in, a reset pushes the next run 100 ms out
    ASSERT_EQ(run("resets = 0; r = lvgl.timer_create(function() resets = resets + 1 end, 100)"), "");
    lv_test_run(60);
    run("r:reset()");
    lv_test_run(60);
    EXPECT_EQ(integer("return resets"), 0);
    lv_test_run(40);
    EXPECT_EQ(integer("return resets"), 1);
}

TEST_F(Timers, OneShotEndsByResultAndOnceFlag)
{
    struct Case {
        const char *body;
        const char *once;
        int runs_after_50ms;
        bool printed_error;
    };
    const Case cases[] = {
        {"return true", "false", 5, false}, // keeps running while it returns true
        {"return true", "true", 1, false},  // the once flag ends it anyway
        {"return 0", "nil", 5, false},      // any value other than false or nil continues
        {"", "false", 1, false},            // no result ends it at once
        {"return false", "false", 1, false},
        {"error('boom')", "false", 1, true}, // a raising callback ends it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.body) + " / once " + c.once);
        ASSERT_EQ(run(std::string("runs = 0; t = lvgl.timer_onest(function() runs = runs + 1; ") + c.body +
                      " end, 10, " + c.once + ")"),
                  "");
        std::string out = printed_while_running(50);
        EXPECT_EQ(integer("return runs"), c.runs_after_50ms);
        EXPECT_EQ(out.find("Lua timer callback error: ") != std::string::npos, c.printed_error) << out;
        if (c.runs_after_50ms == 1) {
            EXPECT_EQ(timer_count(), baseline) << "an ended timer is deleted";
        }
        run("t:delete()");
        EXPECT_EQ(timer_count(), baseline);
    }
}

TEST_F(Timers, OneShotWithPeriodZeroRunsAfterOneMillisecond)
{
    ASSERT_EQ(run("runs = 0; lvgl.timer_onest(function() runs = runs + 1 end, 0, true)"), "");
    lv_test_run(1);
    EXPECT_EQ(integer("return runs"), 1);
    lv_test_run(20);
    EXPECT_EQ(integer("return runs"), 1);
}

TEST_F(Timers, DeleteInsideItsOwnCallback)
{
    // Through the handle the callback gets, and through the outer one with the module function;
    // a one-shot that deletes itself and still returns true must not be ended a second time.
    const char *deleters[] = {
        "runs = 0; t = lvgl.timer_create(function(h) runs = runs + 1; h:delete() end, 10)",
        "runs = 0; t = lvgl.timer_create(function() runs = runs + 1; lvgl.timer_delete(t) end, 10)",
        "runs = 0; t = lvgl.timer_onest(function(h) runs = runs + 1; h:delete(); return true end, 10, false)",
    };
    for (const char *code : deleters) {
        SCOPED_TRACE(code);
        ASSERT_EQ(run(code), "");
        lv_test_run(50);
        EXPECT_EQ(integer("return runs"), 1);
        EXPECT_EQ(timer_count(), baseline);
        // the outer handle is dead too: every method does nothing and raises nothing
        EXPECT_EQ(run("t:pause(); t:resume(); t:set_period(5); t:ready(); t:reset(); t:delete(); lvgl.timer_delete(t)"),
                  "");
        lv_test_run(50);
        EXPECT_EQ(integer("return runs"), 1);
    }
}

TEST_F(Timers, StaleHandlesNeverReachAnotherTimer)
{
    // After a delete, and after a one-shot ended: the old handles must leave a newer timer alone,
    // whatever address the toolkit gives it.
    ASSERT_EQ(run(R"(
        a = lvgl.timer_create(function() end, 10)
        a:delete()
        b = lvgl.timer_onest(function() end, 5, true)
    )"),
              "");
    lv_test_run(10);
    ASSERT_EQ(run(R"(
        runs = 0
        c = lvgl.timer_create(function() runs = runs + 1 end, 10)
        a:pause(); b:pause(); a:set_period(1000); b:set_period(1000); a:delete(); b:delete()
    )"),
              "");
    lv_test_run(30);
    EXPECT_EQ(integer("return runs"), 3);
    EXPECT_EQ(timer_count(), baseline + 1);
}

TEST_F(Timers, RaisingCallbackIsPrintedAndTimerKeepsRunning)
{
    ASSERT_EQ(run(R"(
        runs = 0
        lvgl.timer_create(function() runs = runs + 1; error('bad tick', 0) end, 10)
        lvgl.timer_create(function() error({}) end, 10)
    )"),
              "");
    std::string out = printed_while_running(20);
    EXPECT_EQ(integer("return runs"), 2);
    EXPECT_NE(out.find("Lua timer callback error: bad tick\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Lua timer callback error: unknown\n"), std::string::npos) << out;
    EXPECT_EQ(lua_gettop(L), 1) << "callbacks leave the stack as they found it";
}

TEST_F(Timers, ArgumentErrors)
{
    const char *bad[] = {
        "lvgl.timer_create(nil, 10)",
        "lvgl.timer_create(function() end)",
        "lvgl.timer_onest(42, 10, true)",
        "local t = lvgl.timer_create(function() end, 10); t:delete(); t:set_period('soon')",
    };
    for (const char *code : bad)
        EXPECT_NE(run(code), "") << code;
    // not a timer at all: nothing happens
    EXPECT_EQ(run("lvgl.timer_delete(nil); lvgl.timer_delete(lvgl.scr_act()); lvgl.timer_delete({})"), "");
    EXPECT_EQ(timer_count(), baseline);
}

TEST_F(Timers, TimerMadeInACoroutineCallsBackOnTheMainState)
{
    ASSERT_EQ(run(R"(
        runs = 0
        local co = coroutine.create(function()
            lvgl.timer_create(function() runs = runs + 1 end, 10)
        end)
        assert(coroutine.resume(co))
        co = nil
        collectgarbage()
    )"),
              "");
    lv_test_run(30);
    EXPECT_EQ(integer("return runs"), 3);
}

TEST_F(Timers, ClosingTheStateDeletesItsTimers)
{
    ASSERT_EQ(run(R"(
        lvgl.timer_create(function() end, 10)
        lvgl.timer_onest(function() return true end, 10, false)
        lvgl.timer_create(function() end, 10):pause()
    )"),
              "");
    lv_timer_t *foreign = lv_timer_create([](lv_timer_t *) {}, 10, nullptr);
    EXPECT_EQ(timer_count(), baseline + 4);
    lua_close(L);
    L = nullptr;
    EXPECT_EQ(timer_count(), baseline + 1) << "only the state's own timers go";
    EXPECT_TRUE(lv_timer_is_valid(foreign));
    lv_test_run(50);
}

} // namespace
