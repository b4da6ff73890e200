// Animation handles: values and paths on the test tick, completion, deletes while running and from
// inside callbacks, handles of ended copies, raising callbacks and closing the state.
#include "timer_fixture.h"

namespace
{

// Drives Lua animations on a simulated tick and checks what their callbacks saw. A script builds a
// description, and start() returns a second handle for the running copy, which can end or be
// deleted while the description stays usable. Callbacks write to Lua globals, lv_test_run advances
// the time, and the C++ side then reads the globals and LVGL's count of running animations. The
// globals carry over from one chunk to the next, so a loop that reuses them deletes its animation
// before building another.
class Anims : public TimerLuaTest
{
  protected:
    /* A global description `a` from 0 to 100 over ms that records every value in `vals` and counts
     * completions in `done`. */
    void make_anim(int ms, const std::string &path = "nil")
    {
        ASSERT_EQ(
            run("vals, done, last = {}, 0, nil\n"
                "a = lvgl.anim_create()\n"
                "a:set_values(0, 100)\n"
                "a:set_time(" +
                std::to_string(ms) +
                ")\n"
                "a:set_path_cb(" +
                path +
                ")\n"
                "a:set_exec_cb(function(h, v) vals[#vals + 1] = v; last = v; assert(getmetatable(h) == "
                "getmetatable(a)) end)\n"
                "a:set_completed_cb(function(h) done = done + 1; assert(getmetatable(h) == getmetatable(a)) end)\n"),
            "");
    }
};

TEST_F(Anims, ValuesRunFromStartToEndThenCompleteOnce)
{
    make_anim(100);
    ASSERT_EQ(run("c = a:start(); assert(c ~= nil and c ~= a)"), "");
    EXPECT_EQ(integer("return vals[1]"), 0) << "the start value is applied at once";
    lv_test_run(50);
    // Halfway through, the exact value depends on the tick steps, so only the open range between
    // start and end is checked.
    lua_Integer mid = integer("return last");
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 100);
    EXPECT_EQ(integer("return done"), 0);
    // This brings the total to 150 ms for a 100 ms animation, so the end has surely been reached.
    lv_test_run(100);
    EXPECT_EQ(integer("return last"), 100);
    EXPECT_EQ(integer("return done"), 1);
    // The loop starts at 2 because each value is compared with the one before it; the values may
    // repeat but not fall.
    EXPECT_TRUE(boolean("for i = 2, #vals do if vals[i] < vals[i - 1] then return false end end return true"));
    lv_test_run(200);
    EXPECT_EQ(integer("return done"), 1);
    EXPECT_EQ(lv_anim_count_running(), 0);
}

TEST_F(Anims, PathConstantsShapeTheCurve)
{
    struct Sample {
        const char *path;
        // mid is the value after 100 of 200 ms, peak the largest value recorded, and end the last
        // value once the animation is over.
        lua_Integer mid, peak, end;
    };
    std::vector<Sample> samples;
    // The checks below pick samples by position, so this order matters: 0 is linear, 1 nil, 2 ease
    // in, 3 ease out, 5 overshoot and 6 bounce.
    for (const char *path : {"lvgl.ANIM_PATH_LINEAR", "nil", "lvgl.ANIM_PATH_EASE_IN", "lvgl.ANIM_PATH_EASE_OUT",
                             "lvgl.ANIM_PATH_EASE_IN_OUT", "lvgl.ANIM_PATH_OVERSHOOT", "lvgl.ANIM_PATH_BOUNCE"}) {
        SCOPED_TRACE(path);
        make_anim(200, path);
        ASSERT_EQ(run("a:start()"), "");
        lv_test_run(100);
        Sample s{path, integer("return last"), 0, 0};
        lv_test_run(300);
        // The final value is 100 even for a path that overshoots, so the excess shows only in the
        // recorded history.
        s.peak = integer("return math.max(table.unpack(vals))");
        s.end = integer("return last");
        EXPECT_EQ(s.end, 100);
        EXPECT_EQ(integer("return done"), 1);
        run("a:delete()");
        samples.push_back(s);
    }
    const Sample &linear = samples[0];
    // The tolerance accepts 35 to 65, while the comparisons after it use the measured linear value
    // and not the ideal 50.
    EXPECT_NEAR(linear.mid, 50, 15);
    EXPECT_EQ(samples[1].mid, linear.mid) << "nil selects the linear path";
    EXPECT_LT(samples[2].mid, linear.mid) << "ease in starts slow";
    EXPECT_GT(samples[3].mid, linear.mid) << "ease out starts fast";
    EXPECT_GT(samples[5].peak, 100) << "overshoot goes past the end";
    EXPECT_EQ(samples[6].end, 100);

    // Only the module's constants are paths: another pointer would be called as code.
    for (const char *bad : {"a:set_path_cb(1)", "a:set_path_cb(lvgl.ANIM_ON)", "a:set_path_cb(print)"})
        EXPECT_NE(run(std::string("a = lvgl.anim_create(); ") + bad), "") << bad;
}

TEST_F(Anims, DelayHoldsTheStartValue)
{
    make_anim(100);
    ASSERT_EQ(run("a:set_delay(60); a:start()"), "");
    // 50 ms is still inside the 60 ms delay. The next run takes the total to 250 ms, past the 160
    // ms that delay and animation need together.
    lv_test_run(50);
    EXPECT_EQ(integer("return last"), 0);
    lv_test_run(200);
    EXPECT_EQ(integer("return last"), 100);
}

TEST_F(Anims, DeleteWhileRunningStopsIt)
{
    struct Case {
        const char *deleter;
        // Deleting the description also ends its running copy, but deleting the copy's handle
        // leaves the description able to start again.
        bool description_survives;
    };
    for (Case c : {Case{"a:delete()", false}, Case{"a:del()", false}, Case{"c:delete()", true}}) {
        SCOPED_TRACE(c.deleter);
        make_anim(200);
        ASSERT_EQ(run("c = a:start()"), "");
        lv_test_run(50);
        ASSERT_EQ(run(c.deleter), "");
        EXPECT_EQ(lv_anim_count_running(), 0);
        // The number of values is taken right after the delete, so a single late callback in the
        // next 300 ms would show.
        lua_Integer count = integer("return #vals");
        lv_test_run(300);
        EXPECT_EQ(integer("return #vals"), count) << "no value after the delete";
        EXPECT_EQ(integer("return done"), 0) << "a stopped animation does not complete";
        // every handle is now harmless
        EXPECT_EQ(run("c:set_values(1, 2); c:set_time(5); c:delete(); a:set_time(5)"), "");
        EXPECT_EQ(boolean("return a:start() ~= nil"), c.description_survives);
        // When the description survived, the check above has just started a new copy, which must
        // not outlive this round. For a dead handle the call does nothing.
        run("a:delete()");
    }
}

TEST_F(Anims, HandleOfAnEndedCopyIsDead)
{
    make_anim(50);
    ASSERT_EQ(run("c = a:start()"), "");
    lv_test_run(200);
    ASSERT_EQ(integer("return done"), 1);
    // a copy that ended is freed by the toolkit: its handle does nothing, the description lives on
    EXPECT_EQ(run("c:set_values(5, 6); c:set_delay(1); c:set_exec_cb(print); c:set_path_cb(lvgl.ANIM_PATH_BOUNCE)"),
              "");
    EXPECT_TRUE(boolean("return c:start() == nil"));
    EXPECT_EQ(run("c:delete()"), "");
    EXPECT_TRUE(boolean("return a:start() ~= nil"));
    lv_test_run(200);
    // The count goes from 1 to 2, so the calls on the dead handle did not replace the
    // description's own completion callback.
    EXPECT_EQ(integer("return done"), 2);
}

TEST_F(Anims, CompletionHandleRestartsAndDeletesFromInsideCallbacks)
{
    // Restarting from the completion callback, then deleting the description from inside the
    // value callback and from inside the completion callback.
    ASSERT_EQ(run(R"(
        rounds = 0
        a = lvgl.anim_create()
        a:set_time(30)
        a:set_exec_cb(function() end)
        a:set_completed_cb(function(h)
            rounds = rounds + 1
            if rounds < 3 then assert(h:start() ~= nil) else h:delete(); a:delete() end
        end)
        a:start()
    )"),
              "");
    // Three rounds of 30 ms fit well within this time, and the third one deletes instead of
    // restarting.
    lv_test_run(300);
    EXPECT_EQ(integer("return rounds"), 3);
    EXPECT_EQ(lv_anim_count_running(), 0);

    ASSERT_EQ(run(R"(
        steps = 0
        b = lvgl.anim_create()
        b:set_time(100)
        b:set_exec_cb(function(h, v) steps = steps + 1; if v > 0 then h:delete() end end)
        b:set_completed_cb(function() steps = steps + 100 end)
        b:start()
    )"),
              "");
    lv_test_run(300);
    // The start value 0 makes the first step, and the first value above 0 makes the second and
    // deletes the animation. A completion would have added 100, and a further value would have
    // made it 3.
    EXPECT_EQ(integer("return steps"), 2);
    EXPECT_EQ(lv_anim_count_running(), 0);
    // Only h was deleted, yet b is dead too: the handle given to a callback stands for the
    // description, unlike the one start() returns.
    EXPECT_TRUE(boolean("return b:start() == nil"));
}

TEST_F(Anims, CopiesWithoutValueCallbackAllStopWithTheDescription)
{
    // Without a value callback the toolkit keeps several copies of one description running; all
    // share its context, so deleting the description must stop every one of them.
    ASSERT_EQ(run(R"(
        done = 0
        a = lvgl.anim_create()
        a:set_time(100)
        a:set_completed_cb(function() done = done + 1 end)
        c1, c2 = a:start(), a:start()
    )"),
              "");
    EXPECT_EQ(lv_anim_count_running(), 2);
    ASSERT_EQ(run("a:delete()"), "");
    EXPECT_EQ(lv_anim_count_running(), 0);
    // Both copies would have completed at 100 ms, so a survivor would raise done during this run.
    lv_test_run(300);
    EXPECT_EQ(integer("return done"), 0);
    EXPECT_EQ(run("c1:delete(); c2:set_time(1)"), "");
}

TEST_F(Anims, RaisingCallbacksArePrintedAndContained)
{
    ASSERT_EQ(run(R"(
        last, finished = nil, false
        a = lvgl.anim_create()
        a:set_time(60)
        a:set_exec_cb(function(_, v) last = v; error('bad value ' .. v, 0) end)
        a:set_completed_cb(function() finished = true; error({}) end)
        a:start()
    )"),
              "");
    // Level 0 keeps the script position out of the message, so the text follows the prefix
    // directly. A table raised as an error has no text and is printed as unknown.
    std::string out = printed_while_running(200);
    EXPECT_EQ(integer("return last"), 100) << "the animation runs to its end despite the errors";
    EXPECT_TRUE(boolean("return finished"));
    EXPECT_NE(out.find("Lua anim exec callback error: bad value "), std::string::npos) << out;
    EXPECT_NE(out.find("Lua anim completed callback error: unknown\n"), std::string::npos) << out;
}

TEST_F(Anims, SetVarAndArgumentChecks)
{
    EXPECT_EQ(run("a = lvgl.anim_create(); a:set_var(lvgl.obj_create()); a:set_var(nil); a:set_var(42)"), "");
    // These chunks use the global a left by the chunk above, so each error comes from the
    // argument: a wrong type or a missing value.
    const char *bad[] = {"a:set_exec_cb(nil)", "a:set_completed_cb('f')", "a:set_time('x')", "a:set_values(1)",
                         "a:set_delay()"};
    for (const char *code : bad)
        EXPECT_NE(run(code), "") << code;
    // methods on something that is not an animation handle do nothing
    EXPECT_EQ(run("local m = getmetatable(a).__index; m.set_time({}, 5); m.start(nil); m.delete(lvgl.scr_act())"), "");
}

TEST_F(Anims, ClosingTheStateStopsItsAnimations)
{
    make_anim(200);
    ASSERT_EQ(run("a:start(); b = lvgl.anim_create(); b:set_exec_cb(function() end); b:start()"), "");
    lv_test_run(20);
    EXPECT_EQ(lv_anim_count_running(), 2);
    // Only 20 ms have passed, so a count of 0 right after this call comes from closing the state
    // and not from animations reaching their end.
    lua_close(L);
    L = nullptr;
    EXPECT_EQ(lv_anim_count_running(), 0);
    lv_test_run(300); // nothing may call into the closed state
}

} // namespace
