// The WebSocket channel of the data client against the stand-in gateway: service start, connect,
// read and write messages, batches, callbacks, the operation log, disconnect and reconnect.

#include "net_fixture.h"

#include <cjson/cJSON.h>

#include <fcntl.h>

namespace
{

using DataClient = NetTest;

TEST_F(DataClient, ModuleCarriesTheClientFunctionsAndTheSqliteTable)
{
    for (const char *name :
         {"connect", "send", "send_raw", "disconnect", "set_callbacks", "write", "write_batch", "read", "read_multiple",
          "query_sync", "query_history", "get_real_data", "start_network_service"})
        EXPECT_TRUE(boolean(std::string("return type(lvgl.") + name + ") == 'function'")) << name;
    const luaL_Reg *methods = lvgl_get_network_methods();
    int n = 0;
    while (methods[n].name)
        n++;
    EXPECT_EQ(n, 13);

    EXPECT_EQ(text("local db = assert(lvgl.sqlite.open(':memory:'))\n"
                   "db:exec('CREATE TABLE t(v TEXT)')\n"
                   "db:exec('INSERT INTO t VALUES (?)', {'kept'})\n"
                   "local rows = db:query('SELECT v FROM t')\n"
                   "db:close()\n"
                   "return rows[1].v"),
              "kept");
}

TEST_F(DataClient, ServiceStartsOnceAndConnectNeedsIt)
{
    /* Nothing started in this process yet: connect refuses and starts nothing. */
    EXPECT_EQ(run("return lvgl.connect('ws://127.0.0.1:1/ws/')"), "");
    EXPECT_FALSE(lua_toboolean(L, 1));

    auto timers = [] {
        int n = 0;
        for (lv_timer_t *t = lv_timer_get_next(nullptr); t; t = lv_timer_get_next(t))
            n++;
        return n;
    };
    int before = timers();
    EXPECT_TRUE(boolean("return lvgl.start_network_service()"));
    EXPECT_EQ(timers(), before + 1);
    EXPECT_TRUE(boolean("return lvgl.start_network_service()"));
    EXPECT_EQ(timers(), before + 1);

    /* Arguments of the wrong type raise; a refused URL is a false result with its reason. */
    EXPECT_NE(run("lvgl.connect({})"), "");
    EXPECT_NE(run("lvgl.write_batch('x')"), "");
    EXPECT_NE(run("lvgl.read('a', {})"), "");
    EXPECT_EQ(run("return lvgl.connect('wss://127.0.0.1:1/ws/')"), "");
    EXPECT_FALSE(lua_toboolean(L, 1));
    EXPECT_NE(std::string(lua_tostring(L, 2)).find("Could not create connection"), std::string::npos);
    run("lvgl.disconnect()");
}

TEST_F(DataClient, SendingNeedsTheHandshake)
{
    EXPECT_TRUE(boolean("return lvgl.start_network_service()"));
    const struct {
        const char *call, *message;
    } cases[] = {
        {"lvgl.send('x')", "not connected"},
        {"lvgl.send_raw('x')", "WebSocket not connected"},
        {"lvgl.read('a')", "WebSocket not connected"},
        {"lvgl.write('a', '1')", "WebSocket not connected"},
        {"lvgl.write_batch({a = '1'})", "WebSocket not connected"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(run(std::string("return ") + c.call), "") << c.call;
        EXPECT_FALSE(lua_toboolean(L, 1)) << c.call;
        EXPECT_STREQ(lua_tostring(L, 2), c.message) << c.call;
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/HistoryLog.txt"));
}

TEST_F(DataClient, ReadsInEitherFormAndGetsTheGatewayAnswers)
{
    GatewayProcess gw;
    ASSERT_NE(gw.port(), 0);
    connect_to(gw);

    /* Two ids of two characters: a 33-byte message in a masked frame of 39 bytes. */
    EXPECT_EQ(run("return lvgl.read({'ab', 'cd'})"), "");
    EXPECT_TRUE(lua_toboolean(L, 1));
    EXPECT_EQ(lua_tointeger(L, 2), 39);
    EXPECT_EQ(integer("return select(2, lvgl.read_multiple('ab', 'cd'))"), 39);
    EXPECT_EQ(integer("return select(2, lvgl.read({}))"), static_cast<lua_Integer>(bnet_ws_frame_size(24, 1)));

    EXPECT_TRUE(boolean("return lvgl.read('Line1.Temp', 'Tank.Level')"));
    std::string reply = message_with("Tank.Level");
    ASSERT_NE(reply, "");
    cJSON *o = cJSON_Parse(reply.c_str());
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(cJSON_GetObjectItem(o, "code")->valuestring, "200");
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(o, "data")), 2);
    cJSON_Delete(o);
}

TEST_F(DataClient, WritesAreValidJsonAndLogged)
{
    GatewayProcess gw;
    ASSERT_NE(gw.port(), 0);
    connect_to(gw);

    /* A number as value becomes a JSON string; the gateway takes the write. */
    EXPECT_TRUE(boolean("return lvgl.write('Tank.Level', 5)"));
    std::string reply = message_with("\"type\":\"write\"");
    EXPECT_NE(reply.find("\"code\":\"200\""), std::string::npos) << reply;
    EXPECT_NE(reply.find("\"val\":\"5\""), std::string::npos) << reply;

    /* Quotes, backslashes and control bytes travel escaped: the gateway parses the message and
     * answers with the id it read. */
    run("msgs = {}");
    EXPECT_TRUE(boolean("return lvgl.write('odd\"id\\\\x\\n\\1', 'v')"));
    reply = message_with("\"type\":\"write\"");
    cJSON *o = cJSON_Parse(reply.c_str());
    ASSERT_NE(o, nullptr) << reply;
    EXPECT_STREQ(cJSON_GetObjectItem(o, "code")->valuestring, "404");
    EXPECT_STREQ(cJSON_GetObjectItem(o, "id")->valuestring, "odd\"id\\x\n\x01");
    cJSON_Delete(o);

    /* The log: one line per write, no user without PermissionGroup, line breaks escaped. */
    std::string log = read_file(dir + "/HistoryLog.txt");
    EXPECT_NE(log.find("] [WS_WRITE] Write command sent: Tank.Level = 5 ("), std::string::npos) << log;
    EXPECT_NE(log.find("Write command sent: odd\"id\\x\\n\x01 = v ("), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
    EXPECT_FALSE(std::filesystem::exists(dir + "/HistoryLog.txt.tmp"));

    /* A long value is neither cut in the message nor split into several log lines. */
    run("msgs = {}");
    EXPECT_TRUE(boolean("return lvgl.write('Tank.Mode', string.rep('v', 700))"));
    reply = message_with("\"type\":\"write\"");
    EXPECT_NE(reply.find("\"val\":\"" + std::string(700, 'v') + "\""), std::string::npos) << reply;
    log = read_file(dir + "/HistoryLog.txt");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
    EXPECT_NE(log.find("Tank.Mode = " + std::string(700, 'v') + " ("), std::string::npos);

    run("PermissionGroup = {currentUser = 'oper\\r\\nator'}");
    EXPECT_TRUE(boolean("return lvgl.write('Tank.Mode', 'manual')"));
    log = read_file(dir + "/HistoryLog.txt");
    EXPECT_NE(log.find("] [oper\\r\\nator] [WS_WRITE] Write command sent: Tank.Mode = manual ("), std::string::npos)
        << log;
}

TEST_F(DataClient, LogKeepsTheNewestTwentyWrites)
{
    GatewayProcess gw;
    ASSERT_NE(gw.port(), 0);
    connect_to(gw);
    EXPECT_TRUE(boolean("for i = 1, 21 do assert(lvgl.write('Tank.Level', 'w' .. i)) end return true"));
    std::string log = read_file(dir + "/HistoryLog.txt");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 20);
    EXPECT_EQ(log.find("= w1 ("), std::string::npos);
    EXPECT_NE(log.find("= w2 ("), std::string::npos);
    EXPECT_NE(log.find("= w21 ("), std::string::npos);

    /* An unwritable log is skipped; the write itself still succeeds. */
    lvgl_lua_network_set_oplog_path((dir + "/missing/folder/log.txt").c_str());
    EXPECT_TRUE(boolean("return lvgl.write('Tank.Level', 'x')"));
}

TEST_F(DataClient, BatchOfManyItemsIsSentWhole)
{
    GatewayProcess gw;
    ASSERT_NE(gw.port(), 0);
    connect_to(gw);
    /* Far more than a kilobyte of items, long values and a numeric key: nothing is cut. */
    EXPECT_EQ(run("local t = {['Tank.Mode'] = string.rep('m', 300), [7] = 'seven', skip = {}}\n"
                  "for i = 1, 60 do t['Line1.Temp' .. i] = tostring(i) end\n"
                  "return lvgl.write_batch(t)"),
              "");
    ASSERT_TRUE(lua_toboolean(L, 1));
    EXPECT_GT(lua_tointeger(L, 2), 1024);
    std::string reply = message_with("\"type\":\"write_batch\"");
    cJSON *o = cJSON_Parse(reply.c_str());
    ASSERT_NE(o, nullptr) << reply;
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(o, "results")), 62);
    cJSON_Delete(o);
    EXPECT_FALSE(std::filesystem::exists(dir + "/HistoryLog.txt")); /* batches are not logged */
}

TEST_F(DataClient, BatchWithoutIdValuePairsIsRefused)
{
    GatewayProcess gw;
    ASSERT_NE(gw.port(), 0);
    connect_to(gw);
    for (const char *batch : {"{}", "{skip = {}, [true] = 'x'}", "{{1, 2}}"}) {
        SCOPED_TRACE(batch);
        EXPECT_EQ(run(std::string("return lvgl.write_batch(") + batch + ")"), "");
        EXPECT_FALSE(lua_toboolean(L, 1));
        EXPECT_STREQ(lua_tostring(L, 2), "no id/value pairs");
    }
    pump(300);
    EXPECT_EQ(message_with("\"type\":\"write_batch\"", 200), ""); /* nothing went out */
}

TEST_F(DataClient, CallbacksMayCallTheClientAndFailWithoutHarm)
{
    GatewayProcess gw;
    ASSERT_NE(gw.port(), 0);
    ASSERT_TRUE(boolean("return lvgl.start_network_service()"));
    /* The status callback disconnects as soon as it is connected; the raw callback raises. */
    ASSERT_EQ(run("status = {}\n"
                  "lvgl.set_callbacks(function(up, s)\n"
                  "  status[#status + 1] = s\n"
                  "  if up then lvgl.send_raw('{}'); lvgl.disconnect() end\n"
                  "end, nil, nil, function(m) error('plugin broke') end)"),
              "");
    ASSERT_TRUE(boolean("return lvgl.connect('ws://" + gw.address() + "/ws/')"));
    ASSERT_TRUE(pump_until([&] { return count("status") >= 2; }, 15000));
    EXPECT_EQ(text("return status[1]"), "connected");
    EXPECT_EQ(text("return status[2]"), "disconnected");
    pump(500); /* no reconnect follows a disconnect */
    EXPECT_EQ(count("status"), 2);
}

TEST_F(DataClient, CallbacksOfAClosedStateAreForgotten)
{
    GatewayProcess gw;
    ASSERT_NE(gw.port(), 0);
    connect_to(gw);
    /* Another state takes the callbacks and closes; messages and events then reach no Lua. */
    lua_State *other = lvgl_lua_runtime_create_state();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(
        luaL_dostring(other, "lvgl.set_callbacks(function() end, nil, function() end, function() return true end)"),
        LUA_OK);
    lua_close(other);
    EXPECT_TRUE(boolean("return lvgl.read('Line1.Temp')"));
    pump(300);
    run("lvgl.disconnect()");
    pump(100);
}

TEST_F(DataClient, ReconnectsAfterTheGatewayRestarts)
{
    auto gw = std::make_unique<GatewayProcess>();
    uint16_t port = gw->port();
    ASSERT_NE(port, 0);
    connect_to(*gw);

    /* The gateway goes and comes back on the same port before the client notices: the first
     * attempt after the loss comes at once. */
    gw.reset();
    gw = std::make_unique<GatewayProcess>(std::vector<std::string>{}, port);
    ASSERT_EQ(gw->port(), port);
    ASSERT_TRUE(pump_until([&] { return count("status") >= 3; }, 5000));
    EXPECT_EQ(text("return status[2]"), "disconnected");
    EXPECT_EQ(text("return status[3]"), "connected");
    EXPECT_TRUE(boolean("return lvgl.read('Line2.Speed')"));
    EXPECT_NE(message_with("Line2.Speed"), "");
}

TEST_F(DataClient, FailedAttemptsBackOff)
{
    auto gw = std::make_unique<GatewayProcess>();
    ASSERT_NE(gw->port(), 0);
    connect_to(*gw);
    /* The gateway stays away: the loss, then the first attempt at once (refused); the next
     * attempt is due only seconds later. */
    gw.reset();
    ASSERT_TRUE(pump_until([&] { return count("errors") >= 1; }, 15000));
    pump(1500);
    EXPECT_EQ(count("errors"), 1);
    EXPECT_EQ(count("status"), 3); /* connected, disconnected, disconnected */
    EXPECT_EQ(text("return status[3]"), "disconnected");
}

/* A gateway that completes every handshake and then sends a frame above the client's message
 * limit, so the client drops each link right after it came up. */
class DroppingGateway
{
  public:
    DroppingGateway()
    {
        mgr_ = bnet_mgr_create();
        bnet_http_listen(mgr_, "127.0.0.1", 0, on_event, this, &port_, nullptr, 0);
        thread_ = std::thread([this] {
            while (!stop_)
                bnet_mgr_poll(mgr_, 5);
        });
    }
    ~DroppingGateway()
    {
        stop_ = true;
        thread_.join();
        bnet_mgr_free(mgr_);
    }
    uint16_t port() const { return port_; }
    int handshakes() const { return handshakes_; }

  private:
    static void on_event(bnet_mgr *mgr, const bnet_event *ev)
    {
        auto *self = static_cast<DroppingGateway *>(ev->user);
        if (ev->kind == BNET_EV_HTTP_REQUEST) {
            bnet_ws_upgrade(mgr, ev->conn);
        } else if (ev->kind == BNET_EV_WS_OPEN) {
            self->handshakes_++;
            const std::string frame(2u << 20, 'x');
            bnet_ws_send(mgr, ev->conn, frame.data(), frame.size(), 0, 0);
        }
    }

    bnet_mgr *mgr_ = nullptr;
    uint16_t port_ = 0;
    std::atomic<int> handshakes_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(DataClient, GatewayThatDropsEachLinkIsNotReconnectedEveryPoll)
{
    DroppingGateway gw;
    ASSERT_NE(gw.port(), 0);
    ASSERT_TRUE(boolean("return lvgl.start_network_service()"));
    record_callbacks();
    ASSERT_TRUE(boolean("return lvgl.connect('ws://127.0.0.1:" + std::to_string(gw.port()) + "/ws/')"));
    /* A handshake alone does not reset the pacing: after the connect, the first reconnect comes
     * at once and the next one 4 s after it, so 6 s see three links, not one per poll. */
    pump(6000);
    EXPECT_GE(gw.handshakes(), 2);
    EXPECT_LE(gw.handshakes(), 3);
    EXPECT_GE(count("errors"), 1);
}

/* Everything the client prints while fn runs. */
std::string printed(const std::function<void()> &fn)
{
    fflush(stdout);
    int saved = dup(1);
    char path[] = "/tmp/tarn_net_out_XXXXXX";
    int fd = mkstemp(path);
    dup2(fd, 1);
    fn();
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::string out;
    char buf[4096];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(n));
    close(fd);
    unlink(path);
    return out;
}

TEST_F(DataClient, TokensNeverReachTheOutput)
{
    GatewayProcess gw({"--token", "s3cret"});
    ASSERT_NE(gw.port(), 0);
    ASSERT_TRUE(boolean("return lvgl.start_network_service()"));
    record_callbacks();
    std::string out = printed([&] {
        EXPECT_TRUE(boolean("return lvgl.connect('ws://" + gw.address() + "/ws/?token=s3cret')"));
        EXPECT_TRUE(pump_until([&] { return count("status") == 1; }, 15000));
        EXPECT_TRUE(boolean("return lvgl.get_real_data('" + gw.address() + "', 's3cret')"));
        EXPECT_TRUE(boolean("return lvgl.query_sync('" + gw.address() + "', 's3cret', '[\"Tank.Level\"]')"));
        EXPECT_TRUE(boolean("return lvgl.read('Tank.Level')"));
        EXPECT_NE(message_with("Tank.Level"), "");
    });
    EXPECT_EQ(text("return status[1]"), "connected");
    EXPECT_NE(out.find("[WS_CONNECT] Attempting to connect to: ws://" + gw.address() + "/ws/?***"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("s3cret"), std::string::npos) << out;
}

TEST_F(DataClient, UnhandledMessagesArePrinted)
{
    GatewayProcess gw;
    ASSERT_NE(gw.port(), 0);
    connect_to(gw);
    const struct {
        const char *callback, *expected;
    } cases[] = {
        {"function(m) got = m end", "Raw message was not handled by Lua protocol plugin: {\"type\":\"read\""},
        {"function(m) got = m; error('plugin broke') end", "[WS_EVENT] Lua raw callback error: "},
        {"function(m) got = m; return false end", "Raw message was not handled by Lua protocol plugin: "},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(run(std::string("got = nil; lvgl.set_callbacks(nil, nil, nil, ") + c.callback + ")"), "");
        std::string out = printed([&] {
            EXPECT_TRUE(boolean("return lvgl.read('Line1.Temp')"));
            EXPECT_TRUE(pump_until([&] { return boolean("return got ~= nil"); }, 15000));
        });
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.callback << "\n" << out;
    }
}

} // namespace
