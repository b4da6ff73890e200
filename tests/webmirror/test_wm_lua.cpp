// The "webmirror_" functions of the `lvgl` module in a real Lua state: start and its errors,
// status, handlers (replacement, errors, re-entry, closed states, coroutines), the life queue and
// local presses, against the loopback server.
#include "mirror_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// Calls the module's functions from Lua scripts and compares their results as comma-joined text,
// while loopback clients supply the sessions and messages. Handlers under test write to a Lua
// table through log(), and calls() joins its entries with spaces, so one string comparison checks
// content, order and number of deliveries. Events wait until the toolkit runs, which is why tests
// spin or run it before looking at the log. The tests go from return values to delivery, then to
// what becomes of handlers on replacement, failure, stop and the closing of their Lua state.
class MirrorLua : public MirrorTest
{
  protected:
    void SetUp() override
    {
        // Comes first because the lines below use the Lua state, the web root and the port.
        MirrorTest::SetUp();
        lua_pushstring(L, webroot.c_str());
        lua_setglobal(L, "WEBROOT");
        lua_pushinteger(L, port);
        lua_setglobal(L, "PORT");
        ASSERT_EQ(run("calls = {}; function log(s) calls[#calls + 1] = s end"), "");
    }
    std::string calls() { return eval("return table.concat(calls, ' ')"); }
    // A port taken between its pick and the bind is replaced by another one, as start() does.
    std::string lua_start()
    {
        std::string result = eval("return lvgl.webmirror_start(PORT, {webroot = WEBROOT, auth = false})");
        // Only this one error is retried. It also stands for having no display, which a new port
        // cannot cure, so the attempts are limited to five.
        for (int attempt = 0; result == "false,port-busy-or-no-display" && attempt < 5; ++attempt) {
            // The C++ member and the Lua global must change together: scripts start the server on
            // PORT, while clients connect to the member.
            port = wmtest::free_port();
            lua_pushinteger(L, port);
            lua_setglobal(L, "PORT");
            result = eval("return lvgl.webmirror_start(PORT, {webroot = WEBROOT, auth = false})");
        }
        return result;
    }
    static size_t count(const std::string &text, const std::string &what)
    {
        size_t n = 0;
        // The search resumes one character after each hit, so overlapping matches would be counted
        // too.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(MirrorLua, StartAnswersItsErrors)
{
    // Gives the '/../file.txt' case a path that names a regular file, which is not accepted as a
    // web root.
    std::ofstream(root + "/file.txt") << "x";
    // A port somebody else listens on.
    const int busy = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind takes a free one and getsockname then tells which. The socket
    // stays open until the cases are done, which keeps that port busy.
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(::bind(busy, reinterpret_cast<sockaddr *>(&sa), sizeof sa), 0);
    ASSERT_EQ(::listen(busy, 1), 0);
    socklen_t len = sizeof sa;
    ::getsockname(busy, reinterpret_cast<sockaddr *>(&sa), &len);
    // The socket address holds the port in network byte order, while Lua needs the plain number.
    lua_pushinteger(L, ntohs(sa.sin_port));
    lua_setglobal(L, "BUSY");

    // Order matters. The first eight starts fail and must leave the mirror stopped, which the
    // ninth line checks. The next one starts it, and the one after that returns true despite
    // another port and a bad web root, because a running mirror keeps its settings; the last line
    // confirms the port. 0 and 65536 lie just outside the valid ports.
    const struct {
        const char *code, *want;
    } cases[] = {
        {"return lvgl.webmirror_start()", "false,webroot-invalid"},
        {"return lvgl.webmirror_start(PORT, {webroot = WEBROOT .. '/../file.txt'})", "false,webroot-invalid"},
        {"return lvgl.webmirror_start(PORT, {webroot = WEBROOT .. '/missing'})", "false,webroot-invalid"},
        {"return lvgl.webmirror_start(PORT, {webroot = string.rep('a', 600)})", "false,webroot-invalid"},
        {"return lvgl.webmirror_start(PORT, 'not a table')", "false,webroot-invalid"},
        {"return lvgl.webmirror_start(BUSY, {webroot = WEBROOT})", "false,port-busy-or-no-display"},
        {"return lvgl.webmirror_start(0, {webroot = WEBROOT})", "false,port-busy-or-no-display"},
        {"return lvgl.webmirror_start(65536, {webroot = WEBROOT})", "false,port-busy-or-no-display"},
        {"return lvgl.webmirror_status().running", "false"},
        {"return lvgl.webmirror_start(PORT, {webroot = WEBROOT, max_clients = 2.5})", "true"},
        {"return lvgl.webmirror_start(PORT + 1, {webroot = '/nowhere'})", "true"},
        {"return lvgl.webmirror_status().port == PORT", "true"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(eval(k.code), k.want) << k.code;
    ::close(busy);
}

TEST_F(MirrorLua, StatusTableAndCallsWhileStopped)
{
    // While stopped, these calls answer with fixed values instead of raising a Lua error. The
    // screen size still comes through, and stopping again returns true.
    const struct {
        const char *code, *want;
    } stopped[] = {
        {"return lvgl.webmirror_send(1, 'x')", "-1"},
        {"return lvgl.webmirror_request_full(1)", "0"},
        {"return lvgl.webmirror_set_quality(1, 'low')", "0"},
        {"lvgl.webmirror_kick(1); lvgl.webmirror_request_keyframe(); return true", "true"},
        {"return lvgl.webmirror_set_visible(1)", "-1"},
        {"return lvgl.webmirror_screen()", "800,480"},
        {"return lvgl.webmirror_stop()", "true"},
    };
    for (const auto &k : stopped)
        EXPECT_EQ(eval(k.code), k.want) << k.code;

    ASSERT_EQ(lua_start(), "true");
    int sid = 0;
    wmtest::WsClient *c = connect(&sid);
    // A frame has to go out first, or the sequence number and byte count checked below could still
    // be zero.
    ASSERT_TRUE(spin([&] { return c->binaries() >= 1; }));
    spin_for(100); // the start's redraw has gone out as a numbered update
    EXPECT_EQ(run("lvgl.webmirror_set_operator_sid(" + std::to_string(sid) + ")"), "");
    // Counts the table's keys as well as reading them, so a field added to or dropped from the
    // status shows up here even if the named ones are right.
    const std::string status =
        eval("local s = lvgl.webmirror_status(); local n = 0; for _ in pairs(s) do n = n + 1 end; "
             "return n, s.running, s.port == PORT, s.clients, s.operator_sid, s.seq > 0, s.bytes_sent > 0, "
             "s.encoder, s.rects_last, s.backlog_kicks");
    // Nine keys, then the nine values in the order returned: the first session has id 1 and is
    // also the operator, one rectangle was in the last update, and no session was kicked for
    // backlog.
    EXPECT_EQ(status, "9,true,true,1,1,true,true,sw,1,0");
    EXPECT_EQ(webmirror_operator_sid(), sid);
    EXPECT_STREQ(webmirror_encoder_name(), "sw");
    // The two counts are checked separately and must agree, so a new callback has to raise both,
    // and these numbers with them.
    EXPECT_EQ(webmirror_cb_count(), 13);
    EXPECT_EQ(webmirror_cb_enum_slots(), 13);
    EXPECT_EQ(eval("return lvgl.webmirror_screen()"), "800,480");

    // Texts both ways and a kick.
    const std::string send = "return lvgl.webmirror_send(" + std::to_string(sid) + ", 'yo\\0cut')";
    // The text ends at the zero byte that Lua makes of \0, so the result is 2, the length of 'yo',
    // and the client receives just that.
    EXPECT_EQ(eval(send), "2");
    ASSERT_TRUE(spin([&] { return !c->texts().empty(); }));
    EXPECT_EQ(c->texts().back(), "yo");
    EXPECT_EQ(eval("return lvgl.webmirror_send(99, 'x')"), "-1");
    EXPECT_EQ(run("lvgl.webmirror_kick(" + std::to_string(sid) + ")"), "");
    EXPECT_TRUE(spin([&] { return c->closed; }));

    // Stopping clears the counters along with the sessions, and the operator id goes back to 0.
    EXPECT_EQ(eval("lvgl.webmirror_stop(); local s = lvgl.webmirror_status(); return s.running, s.seq, s.clients"),
              "false,0,0");
    EXPECT_EQ(webmirror_operator_sid(), 0);
}

TEST_F(MirrorLua, SessionEventsAndTextsReachTheHandlersInOrder)
{
    ASSERT_EQ(run("lvgl.webmirror_set_ui_handlers({"
                  "on_join = function(sid, addr) log('join' .. sid .. '@' .. addr) end,"
                  "on_text = function(sid, t) log('text' .. sid .. ':' .. t) end,"
                  "on_leave = function(sid) log('leave' .. sid) end})"),
              "");
    ASSERT_EQ(lua_start(), "true"); // handlers set before a start stay
    wmtest::WsClient *c = connect();
    c->send_text("hi");
    c->send_text("there");
    ASSERT_TRUE(spin([&] { return count(calls(), "text") == 2; }));
    // Sent after the first two were handled, which shows that delivery goes on after a batch and
    // does not end with it.
    c->send_text("bye");
    ASSERT_TRUE(spin([&] { return count(calls(), "text") == 3; }));
    // Destroying the client ends its connection, which is what triggers on_leave. The pointer c
    // must not be used after this.
    clients.clear();
    ASSERT_TRUE(spin([&] { return calls().find("leave1") != std::string::npos; }));
    // The exact string proves that the join came before the texts, the texts kept their order, and
    // the leave came last, each delivered once.
    EXPECT_EQ(calls(), "join1@127.0.0.1 text1:hi text1:there text1:bye leave1");
}

TEST_F(MirrorLua, HandlersAreReplacedAsAWholeAndUiNamesOnlyAreEmitted)
{
    ASSERT_EQ(run("lvgl.webmirror_set_ui_handlers({"
                  "on_grant = function(sid) log('grant' .. sid) end,"
                  "on_granted = function(sid, t) log('granted' .. sid .. ':' .. t) end})"),
              "");
    testing::internal::CaptureStderr();
    // on_join and on_grant are refused here, even though on_grant has a handler. Left out
    // arguments become 0 and an empty text, and the number 12 arrives as text. The new table holds
    // on_deny alone, so grant(6) and the last emit find no handler and log nothing.
    const struct {
        const char *code;
    } steps[] = {
        {"lvgl.webmirror_emit_ui_handler('on_join', 1, 'x')"},
        {"lvgl.webmirror_emit_ui_handler('on_grant', 1, 'x')"},
        {"lvgl.webmirror_emit_ui_handler('on_granted', 3)"},
        {"lvgl.webmirror_emit_ui_handler('on_granted', 4, 12)"},
        {"lvgl.webmirror_emit_ui_handler('on_granted')"},
        {"lvgl.webmirror_grant(5)"},
        {"lvgl.webmirror_set_ui_handlers({on_deny = function(sid) log('deny' .. sid) end})"},
        {"lvgl.webmirror_grant(6); lvgl.webmirror_deny(6)"},
        {"lvgl.webmirror_emit_ui_handler('on_granted', 7)"},
    };
    for (const auto &s : steps)
        EXPECT_EQ(run(s.code), "") << s.code;
    EXPECT_EQ(run("lvgl.webmirror_set_ui_handlers({on_tick = function(ms) log('tick' .. ms) end})"), "");
    // Posts a tick by hand. The mirror was not started in this test, so handlers can be called
    // without a server.
    webmirror_post_tick(25);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(calls(), "granted3: granted4:12 granted0: grant5 deny6 tick25");
    EXPECT_EQ(count(err, "[webmirror] ignored non-UI handler name: on_join\n"), 1u) << err;
    EXPECT_EQ(count(err, "[webmirror] ignored non-UI handler name: on_grant\n"), 1u) << err;
    // Unlike an ignored name, a wrong argument type or no argument at all raises a Lua error.
    EXPECT_NE(run("lvgl.webmirror_set_ui_handlers(3)"), "");
    EXPECT_NE(run("lvgl.webmirror_emit_ui_handler()"), "");
}

TEST_F(MirrorLua, AFailingHandlerLogsOneLinePerCallAndTheMirrorRuns)
{
    // Odd calls fail with a string, to which Lua adds the chunk name and line, giving ':1: boom
    // 10'. Even calls fail with a table, which has no message and is logged as 'unknown'.
    ASSERT_EQ(run("n = 0; lvgl.webmirror_set_ui_handlers({on_tick = function(ms) n = n + 1; "
                  "if n % 2 == 0 then error({}) end; error('boom ' .. ms) end})"),
              "");
    ASSERT_EQ(lua_start(), "true");
    testing::internal::CaptureStderr();
    lv_test_run(40);
    const std::string err = testing::internal::GetCapturedStderr();
    // run() leaves the script's result on the Lua stack, so index 1 holds n.
    const lua_Integer calls_made = (run("return n"), lua_tointeger(L, 1));
    EXPECT_GE(calls_made, 3);
    // One line for every call also shows that a handler which has failed is still called on the
    // next tick.
    EXPECT_EQ(count(err, "[webmirror] Lua on_tick callback failed: "), static_cast<size_t>(calls_made)) << err;
    EXPECT_GE(count(err, "failed: unknown\n"), 1u);
    EXPECT_GE(count(err, ":1: boom 10\n"), 1u) << err;
    EXPECT_EQ(eval("return lvgl.webmirror_status().running"), "true");
}

TEST_F(MirrorLua, SixteenJoinsBetweenTicksAreAllDelivered)
{
    ASSERT_EQ(run("joins = {}; lvgl.webmirror_set_ui_handlers({on_join = function(sid) joins[#joins + 1] = sid end})"),
              "");
    ASSERT_EQ(start(0, nullptr, 16), 0);
    // The toolkit does not run while the browsers connect.
    for (int i = 0; i < 16; i++)
        clients.push_back(std::make_unique<wmtest::WsClient>(mgr, port));
    ASSERT_TRUE(wmtest::until(mgr, [&] {
        for (auto &c : clients)
            if (!c->opened)
                return false;
        return true;
    }));
    // The condition is never true, so this just polls for the given time and lets the server
    // finish with the new connections before the queue is checked.
    wmtest::until(
        mgr, [] { return false; }, 100);
    EXPECT_EQ(webmirror_life_dropped(), 0);
    ASSERT_TRUE(spin([&] { return eval("return #joins") == "16"; }));
    // Sorted first, because the order in which parallel connections are accepted is not fixed.
    EXPECT_EQ(eval("table.sort(joins); return table.concat(joins, ',')"), "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
    EXPECT_EQ(webmirror_last_sid(), 16);
    EXPECT_EQ(webmirror_life_dropped(), 0);
}

// One shared state for both pointers of the next test: local_read ignores which device asks, so
// the sample is set just before the wanted device is read.
bool g_local_pressed = false;
int g_local_x = 0, g_local_y = 0;
void local_read(lv_indev_t *, lv_indev_data_t *d)
{
    d->state = g_local_pressed ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
    d->point.x = g_local_x;
    d->point.y = g_local_y;
}

TEST_F(MirrorLua, OnlyTheLastLocalPressOfATickIsDelivered)
{
    // Created before the start, so the sniffer that the start installs already finds it.
    lv_indev_t *touch = lv_indev_create();
    lv_indev_set_type(touch, LV_INDEV_TYPE_POINTER);
    lv_indev_set_read_cb(touch, local_read);
    g_local_pressed = false;
    ASSERT_EQ(run("lvgl.webmirror_set_ui_handlers({on_local_press = function(x, y) log(x .. ',' .. y) end})"), "");
    ASSERT_EQ(lua_start(), "true");
    lv_test_run(20);
    // Two separate presses, with a release between them because a held press counts once. They are
    // read by hand without running the toolkit, so both fall between two ticks and the second
    // replaces the first.
    const struct {
        bool pressed;
        int x, y;
    } samples[] = {{true, 10, 20}, {false, 10, 20}, {true, 30, 40}};
    for (const auto &s : samples) {
        g_local_pressed = s.pressed;
        g_local_x = s.x;
        g_local_y = s.y;
        lv_indev_read(touch);
    }
    lv_test_run(20);
    EXPECT_EQ(calls(), "30,40");

    // A pointer made after the start is watched once the sniffer is installed again.
    g_local_pressed = false;
    // Lets the sniffer see the release before it is installed again, so the earlier press is over
    // by then.
    lv_indev_read(touch);
    lv_indev_t *late = lv_indev_create();
    lv_indev_set_type(late, LV_INDEV_TYPE_POINTER);
    lv_indev_set_read_cb(late, local_read);
    webmirror_reinstall_local_sniff();
    g_local_pressed = true;
    g_local_x = 7;
    g_local_y = 8;
    lv_indev_read(late);
    lv_test_run(20);
    EXPECT_EQ(calls(), "30,40 7,8");
    g_local_pressed = false;
}

TEST_F(MirrorLua, StopForgetsHandlersAndIsSafeFromInsideOne)
{
    ASSERT_EQ(run("ticks = 0; lvgl.webmirror_set_ui_handlers({on_tick = function() ticks = ticks + 1 end})"), "");
    ASSERT_EQ(lua_start(), "true");
    lv_test_run(50);
    EXPECT_NE(eval("return ticks"), "0");
    // Stop, reset and start happen in one script, so no tick can run in between. A count still at
    // 0 afterwards means that the stop dropped the handler.
    EXPECT_EQ(eval("lvgl.webmirror_stop(); ticks = 0; return lvgl.webmirror_start(PORT, {webroot = WEBROOT, auth = "
                   "false})"),
              "true");
    lv_test_run(50);
    EXPECT_EQ(eval("return ticks"), "0") << "a new start needs its handlers set again";

    // on_text stops and restarts the mirror, then replaces the handlers from inside on_tick.
    ASSERT_EQ(run("lvgl.webmirror_set_ui_handlers({on_text = function(sid, t) log(t); lvgl.webmirror_stop(); "
                  "log(tostring(lvgl.webmirror_start(PORT, {webroot = WEBROOT, auth = false}))); "
                  "lvgl.webmirror_set_ui_handlers({on_tick = function() "
                  "lvgl.webmirror_set_ui_handlers({on_text = function(_, t2) log('again ' .. t2) end}) end}) end})"),
              "");
    wmtest::WsClient *c = connect();
    c->send_text("one");
    c->send_text("two");
    ASSERT_TRUE(spin([&] { return c->closed; }));
    // Gives the new on_tick time to run once and put the 'again' handler in its own place, which
    // the third message relies on.
    spin_for(50);
    // 'true' is logged after the stop, so the handler runs on to its end even though the stop has
    // already forgotten it, and the same port can be bound again at once.
    EXPECT_EQ(calls(), "one true") << "the old session's second text died with its server";
    EXPECT_EQ(eval("return lvgl.webmirror_status().running"), "true");
    wmtest::WsClient *c2 = connect();
    c2->send_text("three");
    ASSERT_TRUE(spin([&] { return calls().find("again three") != std::string::npos; }));
}

TEST_F(MirrorLua, ClosedStatesAndCoroutinesLeaveNoDanglingHandler)
{
    ASSERT_EQ(lua_start(), "true");
    // Handlers of a state that is closed are forgotten with it.
    lua_State *other = lvgl_lua_runtime_create_state();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(luaL_dostring(other, "lvgl.webmirror_set_ui_handlers({on_tick = function() end})"), LUA_OK);
    // Closing the state must remove its handler; otherwise the ticks that follow would call into
    // freed memory.
    lua_close(other);
    lv_test_run(50);
    EXPECT_EQ(eval("return lvgl.webmirror_status().running"), "true");

    // Set from a coroutine that is gone afterwards: the handlers live in the main thread.
    ASSERT_EQ(run("ticks = 0; local co = coroutine.create(function() "
                  "lvgl.webmirror_set_ui_handlers({on_tick = function() ticks = ticks + 1 end}) end); "
                  "assert(coroutine.resume(co)); co = nil; collectgarbage(); collectgarbage()"),
              "");
    lv_test_run(50);
    EXPECT_NE(eval("return ticks"), "0");
}

} // namespace
