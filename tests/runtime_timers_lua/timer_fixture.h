// The Lua fixture plus what timer and animation tests look at: the toolkit's timers and captured output.
#pragma once

#include "../runtime_lua/lua_fixture.h"

#include <string>

class TimerLuaTest : public LuaTest
{
  protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        baseline = timer_count();
    }

    static int timer_count()
    {
        int n = 0;
        for (lv_timer_t *t = lv_timer_get_next(nullptr); t; t = lv_timer_get_next(t))
            n++;
        return n;
    }

    /* Run a chunk and return what it printed on standard output. */
    std::string printed(const std::string &code)
    {
        testing::internal::CaptureStdout();
        std::string err = run(code);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(err, "") << code;
        return out;
    }
    /* Advance the test tick and return what the callbacks printed. */
    std::string printed_while_running(uint32_t ms)
    {
        testing::internal::CaptureStdout();
        lv_test_run(ms);
        return testing::internal::GetCapturedStdout();
    }

    int baseline = 0;
};
