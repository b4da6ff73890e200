// The blocking gateway queries against the stand-in gateway and a capturing loopback server: what
// they send, how replies, failures, time-outs and oversize replies come back, and refused input.

#include "net_fixture.h"

#include <cjson/cJSON.h>

namespace
{

using GatewayQueries = NetTest;

TEST_F(GatewayQueries, RequestsCarryTheirBodiesAndHeaders)
{
    CaptureServer srv(200, "{\"data\":[]}");
    ASSERT_NE(srv.port(), 0);
    std::string addr = "127.0.0.1:" + std::to_string(srv.port());
    // The short calls show the defaults: page 1 and size 15, count 100, period 0 for query_history
    // and 60 for query_sync. The ids are written anew: '["a", "b\"c"]' loses its space but keeps
    // the escaped quote. In the third case an empty start time leaves out both times, although an
    // end time is given.
    const struct {
        std::string call, path, body;
    } cases[] = {
        {"lvgl.get_real_data('" + addr + "', 'tok')", "/scada/getRealData", "{\"page\":1,\"size\":15}"},
        {"lvgl.get_real_data('http://" + addr + "/', 'tok', 3, 40)", "/scada/getRealData", "{\"page\":3,\"size\":40}"},
        {"lvgl.query_history('" + addr + "', 'tok', '[\"a\", \"b\\\\\\\"c\"]', '', '2026-01-01 00:00:00')",
         "/scada/queryHistory", "{\"ids\":[\"a\",\"b\\\"c\"],\"count\":100,\"period\":0,\"aggType\":\"LAST\"}"},
        {"lvgl.query_history('" + addr + "', 'tok', '[]', '2026-01-01 00:00:00', '2026-01-02 00:00:00', 5)",
         "/scada/queryHistory",
         "{\"ids\":[],\"count\":5,\"period\":0,\"startTime\":\"2026-01-01 00:00:00\",\"endTime\":\"2026-01-02 "
         "00:00:00\",\"aggType\":\"LAST\"}"},
        {"lvgl.query_sync('http://" + addr + "', 'Bearer k', '[\"x\"]')", "/scada/aggQueryHistory",
         "{\"ids\":[\"x\"],\"count\":100,\"period\":60,\"aggType\":\"LAST\"}"},
        {"lvgl.query_sync('" + addr + "', 'Bearer k', '[\"x\"]', 10, 300, 's', 'e', 'AVG')", "/scada/aggQueryHistory",
         "{\"ids\":[\"x\"],\"count\":10,\"period\":300,\"startTime\":\"s\",\"endTime\":\"e\",\"aggType\":\"AVG\"}"},
    };
    size_t n = 0;
    for (const auto &c : cases) {
        EXPECT_EQ(run("return " + c.call), "") << c.call;
        /* A 200 reply without any "code" member is a success for every query. */
        EXPECT_TRUE(lua_toboolean(L, 1)) << c.call;
        EXPECT_STREQ(lua_tostring(L, 2), "{\"data\":[]}") << c.call;
        auto reqs = srv.requests();
        // Exactly one new request per call, which also makes back() the request of this call.
        ASSERT_EQ(reqs.size(), ++n) << c.call;
        const auto &r = reqs.back();
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.target, c.path);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.host, addr) << c.call; /* the same Host rule for all three */
        EXPECT_EQ(r.content_type, "application/json");
        // This path takes the key in Authorization and must not send a token header; the other two
        // send it as token.
        if (c.path == "/scada/aggQueryHistory") {
            EXPECT_EQ(r.authorization, "Bearer k");
            EXPECT_EQ(r.token, "");
        } else {
            EXPECT_EQ(r.token, "tok");
        }
    }
    /* Nothing of an earlier query lingers: every connection was closed. */
    EXPECT_EQ(srv.requests().size(), n);
}

TEST_F(GatewayQueries, RefusedInputSendsNothing)
{
    // The server is really listening, so an empty request list at the end means that nothing was
    // sent, not that nobody was there to record it.
    CaptureServer srv(200, "{}");
    std::string addr = "127.0.0.1:" + std::to_string(srv.port());
    // Lua turns \r and \n into real line breaks, which would end the header and begin another. The
    // ids text is checked to its end: '["a"], "injected":1' starts with a good array, but the rest
    // would add a member to the body.
    const struct {
        std::string call, message;
    } cases[] = {
        {"lvgl.get_real_data('" + addr + "', 'tok\\r\\nX-Evil: 1')", "Invalid token value"},
        {"lvgl.query_history('" + addr + "', 'tok\\n', '[]', '', '')", "Invalid token value"},
        {"lvgl.query_sync('" + addr + "', 'a\\rb', '[]')", "Invalid Authorization value"},
        {"lvgl.query_history('" + addr + "', 'tok', '\"a\"', '', '')", "ids must be a JSON array of strings"},
        {"lvgl.query_sync('" + addr + "', 'k', '[1, 2]')", "ids must be a JSON array of strings"},
        {"lvgl.query_sync('" + addr + "', 'k', '[\"a\"], \"injected\":1')", "ids must be a JSON array of strings"},
        {"lvgl.get_real_data('', 'tok')", "Invalid server address"},
        {"lvgl.get_real_data('user:pw@" + addr + "', 'tok')", "Failed to create connection"},
        {"lvgl.query_sync('https://" + addr + "', 'k', '[]')", "Failed to create connection"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(run("return " + c.call), "") << c.call;
        EXPECT_FALSE(lua_toboolean(L, 1)) << c.call;
        // Searches for the reason within the message, so other text may surround it.
        EXPECT_NE(std::string(lua_tostring(L, 2)).find(c.message), std::string::npos)
            << c.call << " -> " << lua_tostring(L, 2);
    }
    EXPECT_TRUE(srv.requests().empty());
    /* Wrong argument types raise. */
    EXPECT_NE(run("lvgl.get_real_data('" + addr + "')"), "");
    // The end time is required even when it is empty, so leaving it out raises an error instead of
    // returning false with a message.
    EXPECT_NE(run("lvgl.query_history('" + addr + "', 't', '[]', '')"), "");
    EXPECT_NE(run("lvgl.query_sync('" + addr + "', 't', '[]', 'many')"), "");
}

TEST_F(GatewayQueries, AgainstTheGateway)
{
    GatewayProcess gw({"--token", "secret"});
    ASSERT_NE(gw.port(), 0);
    std::string a = gw.address();

    // select(2, ...) drops the success flag, leaving the body as the first result. After a failure
    // this would be the error text, which does not parse, so the null check comes before any
    // member is read.
    std::string body = text("return select(2, lvgl.get_real_data('" + a + "', 'secret', 1, 3))");
    cJSON *o = cJSON_Parse(body.c_str());
    ASSERT_NE(o, nullptr) << body;
    EXPECT_STREQ(cJSON_GetObjectItem(o, "code")->valuestring, "200");
    cJSON_Delete(o);
    EXPECT_TRUE(boolean("return lvgl.get_real_data('http://" + a + "', 'secret')"));

    EXPECT_EQ(run("return lvgl.get_real_data('" + a + "', 'wrong')"), "");
    EXPECT_FALSE(lua_toboolean(L, 1));
    // Here the refusal is an HTTP status, and the message is made from it. query_sync below meets
    // the same wrong token as a code inside the reply.
    EXPECT_STREQ(lua_tostring(L, 2), "Token invalid or missing (status 401)");

    EXPECT_EQ(run("return lvgl.query_history('" + a + "', 'secret', '[\"Line1.Temp\"]', '', '', 4)"), "");
    EXPECT_TRUE(lua_toboolean(L, 1));
    EXPECT_NE(std::string(lua_tostring(L, 2)).find("\"values\""), std::string::npos);
    EXPECT_EQ(run("return lvgl.query_history('" + a + "', 'wrong', '[\"Line1.Temp\"]', '', '')"), "");
    EXPECT_FALSE(lua_toboolean(L, 1));

    /* query_sync reads the business code of a 200 reply. */
    EXPECT_EQ(run("return lvgl.query_sync('" + a + "', 'secret', '[\"Line1.Temp\"]', 3, 60)"), "");
    EXPECT_TRUE(lua_toboolean(L, 1));
    EXPECT_EQ(run("return lvgl.query_sync('" + a + "', 'wrong', '[\"Line1.Temp\"]')"), "");
    EXPECT_FALSE(lua_toboolean(L, 1));
    // The second result is the reply body itself, so the caller can still read the code that made
    // the query fail.
    EXPECT_NE(std::string(lua_tostring(L, 2)).find("\"code\":\"401\""), std::string::npos);
    // The token is the accepted one, so this refusal is not about access.
    EXPECT_EQ(run("return lvgl.query_sync('" + a + "', 'secret', '[\"Line1.Temp\"]', 3, 60, '', '', 'BOGUS')"), "");
    EXPECT_FALSE(lua_toboolean(L, 1));
}

TEST_F(GatewayQueries, FailingGateways)
{
    // One way of failing: the flags that start the gateway and the text each of the three queries
    // must then report.
    struct Case {
        std::vector<std::string> flags;
        std::string needle;
    };
    const Case cases[] = {
        {{"--status", "500"}, "\"code\""},                         /* the reply body */
        {{"--oversize-reply", "600000"}, "larger than the limit"}, /* never cut and reported whole */
        {{"--close-mid-reply"}, "connection closed before the whole message arrived"},
    };
    for (const auto &c : cases) {
        // A new process for each set of flags; it ends with this round of the loop.
        GatewayProcess gw(c.flags);
        ASSERT_NE(gw.port(), 0);
        for (const char *call :
             {"lvgl.get_real_data('%s', 't')", "lvgl.query_history('%s', 't', '[\"Tank.Level\"]', '', '')",
              "lvgl.query_sync('%s', 't', '[\"Tank.Level\"]')"}) {
            char code[256];
            // The table entry is itself the format string, so each one must hold exactly one %s,
            // filled with this gateway's address.
            snprintf(code, sizeof code, call, gw.address().c_str());
            EXPECT_EQ(run(std::string("return ") + code), "") << code;
            EXPECT_FALSE(lua_toboolean(L, 1)) << c.flags[0] << " " << code;
            // Only the first 200 characters are printed, since the second result can be a whole
            // reply body.
            EXPECT_NE(std::string(lua_tostring(L, 2)).find(c.needle), std::string::npos)
                << c.flags[0] << " " << code << " -> " << std::string(lua_tostring(L, 2)).substr(0, 200);
        }
    }
    /* A reply just under the limit arrives whole. */
    GatewayProcess big({"--oversize-reply", "400000"});
    // Together with the 600000 case above, this places the limit between the two sizes.
    std::string reply = text("return select(2, lvgl.get_real_data('" + big.address() + "', 't'))");
    // The closing brace as the last byte shows that the end of the reply arrived as well.
    EXPECT_GT(reply.size(), 400000u);
    EXPECT_EQ(reply.back(), '}');
}

TEST_F(GatewayQueries, SilentGatewayTimesOut)
{
    // The reply is held back longer than the query is willing to wait, so the wait has to end by
    // itself.
    GatewayProcess gw({"--delay-ms", "8000"});
    ASSERT_NE(gw.port(), 0);
    int64_t start = bnet_monotonic_ms();
    EXPECT_EQ(run("return lvgl.get_real_data('" + gw.address() + "', 't')"), "");
    int64_t took = bnet_monotonic_ms() - start;
    EXPECT_FALSE(lua_toboolean(L, 1));
    // The query's deadline or, on a loaded machine, the read's own time limit may end the wait first.
    const std::string message = lua_tostring(L, 2);
    // "imeout" matches both "Timeout" and "timeout".
    EXPECT_TRUE(message.find("imeout") != std::string::npos || message.find("timed out") != std::string::npos)
        << message;
    // The lower bound rules out an immediate failure, such as a refused connection. The upper one
    // shows that the query gave up before the delayed reply was due.
    EXPECT_GE(took, 4500);
    EXPECT_LT(took, 8000);
}

/* Lua code that runs from a toolkit timer during a query's wait. */
lua_State *g_nested_L;
// A plain function can't capture the fixture, so the Lua state reaches it through g_nested_L,
// which must be set before the timer can fire.
void nested_query_cb(lv_timer_t *t)
{
    // Deleted first, so the nested query is tried once and not again on every period of the outer
    // wait.
    lv_timer_delete(t);
    // The results go into globals and the chunk returns nothing, because the outer query is still
    // in the middle of its own call on this same state.
    luaL_dostring(g_nested_L, "nested_ok, nested_msg = lvgl.get_real_data(nested_addr, 't')");
}

TEST_F(GatewayQueries, QueryDuringAnotherQueryIsRefused)
{
    // A delay of 300 ms keeps the first query waiting well past the 20 ms of the timer.
    GatewayProcess gw({"--delay-ms", "300"});
    ASSERT_NE(gw.port(), 0);
    lv_tick_set_cb(nullptr); /* the query's wait advances the counted tick, so timers fire */
    g_nested_L = L;
    run("nested_addr = '" + gw.address() + "'");
    lv_timer_create(nested_query_cb, 20, nullptr);
    // The outer query succeeds, so the refused one inside it did not disturb its connection or its
    // result.
    EXPECT_TRUE(boolean("return lvgl.get_real_data(nested_addr, 't')"));
    // An unset nested_ok would be false as well. The message check that follows proves that the
    // timer really fired.
    EXPECT_FALSE(boolean("return nested_ok"));
    EXPECT_NE(text("return nested_msg").find("Another gateway query"), std::string::npos);
    /* Once the first query is over, the next one runs. */
    EXPECT_TRUE(boolean("return lvgl.get_real_data(nested_addr, 't')"));
    // Counterpart of the lv_tick_set_cb(nullptr) above, which took away the tick source for this
    // test.
    lv_test_tick_install();
}

} // namespace
