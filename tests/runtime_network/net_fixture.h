// The stand-in gateway as a child process, a capturing loopback server, and a toolkit with a test
// display and a Lua state carrying the lvgl module.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "brindle_net.h"
#include "gateway_process.h"
#include "lvgl.h"
#include "lvgl_lua_network.h"
#include "lvgl_lua_runtime.h"
#include "src/test/lv_test_display.h"

/* A loopback HTTP server on its own thread that records each request and answers with a canned
 * status and body. */
class CaptureServer
{
  public:
    // Holds its own strings, so a record can outlive the event it was taken from. A header that
    // was not sent is stored as "".
    struct Request {
        std::string method, target, host, token, authorization, content_type, body;
    };
    // Port 0 lets the system choose a free port, which comes back through port_; tests check it
    // for 0 before use. The thread starts last, when the manager and its listener have been set
    // up.
    CaptureServer(int status, std::string body) : status_(status), body_(std::move(body))
    {
        mgr_ = bnet_mgr_create();
        bnet_http_listen(mgr_, "127.0.0.1", 0, on_event, this, &port_, nullptr, 0);
        thread_ = std::thread([this] {
            while (!stop_) {
                // Held for the whole poll, because on_event runs inside it and appends to
                // requests_. on_event must not take this lock itself: the mutex is not recursive
                // and the thread would block on itself.
                std::lock_guard<std::mutex> hold(lock_);
                bnet_mgr_poll(mgr_, 5);
            }
        });
    }
    // The thread has to be joined before the manager is freed, since it polls the manager until it
    // sees stop_.
    ~CaptureServer()
    {
        stop_ = true;
        thread_.join();
        bnet_mgr_free(mgr_);
    }
    uint16_t port() const { return port_; }
    // Returns a copy made under the lock, so the caller can go through it while the server keeps
    // recording.
    std::vector<Request> requests()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return requests_;
    }

  private:
    static void on_event(bnet_mgr *mgr, const bnet_event *ev)
    {
        auto *self = static_cast<CaptureServer *>(ev->user);
        if (ev->kind != BNET_EV_HTTP_REQUEST)
            return;
        // Building a std::string from a null pointer is undefined, so an absent header is turned
        // into "" first.
        auto header = [ev](const char *name) {
            const char *v = bnet_event_header(ev, name);
            return std::string(v ? v : "");
        };
        // Recorded before the reply goes out, so a client that has its answer will find its
        // request in requests().
        self->requests_.push_back({ev->method, ev->target, header("Host"), header("token"), header("Authorization"),
                                   header("Content-Type"), std::string(ev->data, ev->len)});
        bnet_http_reply(mgr, ev->conn, self->status_, nullptr, 0, self->body_.data(), self->body_.size());
    }

    bnet_mgr *mgr_ = nullptr;
    uint16_t port_ = 0;
    int status_;
    std::string body_;
    std::mutex lock_;
    std::vector<Request> requests_;
    // Atomic because the destructor sets it on one thread while the polling thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Every test gets its own display, Lua state and temporary folder. GoogleTest calls TearDown even
// when an ASSERT ended SetUp early, hence the check of L there.
class NetTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        lv_init();
        lv_test_tick_set(1000);
        disp = lv_test_display_create(320, 240, LV_COLOR_FORMAT_ARGB8888);
        ASSERT_NE(disp, nullptr);
        L = lvgl_lua_runtime_create_state();
        ASSERT_NE(L, nullptr);
        // A writable array, because mkdtemp replaces the X characters in place.
        char tmpl[] = "/tmp/tarn_net_XXXXXX";
        dir = mkdtemp(tmpl);
        // Sends the operation log into this test's folder, so each test starts without one.
        lvgl_lua_network_set_oplog_path((dir + "/HistoryLog.txt").c_str());
    }
    void TearDown() override
    {
        if (L) {
            // Needs a live Lua state and toolkit, so it comes before lua_close and lv_deinit.
            run("lvgl.disconnect()");
            lua_close(L);
        }
        lv_deinit();
        lvgl_lua_network_set_oplog_path(nullptr);
        std::filesystem::remove_all(dir);
    }

    /* Runs a chunk; "" on success, else the error message. Results stay on the stack. */
    std::string run(const std::string &code)
    {
        // Clears earlier results, so those of this chunk start at index 1, where the helpers below
        // look for them.
        lua_settop(L, 0);
        // Loading and running both leave their error on top of the stack, so one branch serves the
        // two.
        if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, LUA_MULTRET, 0) != LUA_OK) {
            std::string msg = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(non-string error)";
            lua_settop(L, 0);
            return msg;
        }
        return "";
    }
    // After a failed chunk the stack is empty, so index 1 reads as false on top of the reported
    // failure.
    bool boolean(const std::string &code)
    {
        EXPECT_EQ(run(code), "") << code;
        return lua_toboolean(L, 1);
    }
    // The length from lua_tolstring keeps embedded zero bytes. "<nil>" marks a result without a
    // string form, so it can't be mistaken for an empty string.
    std::string text(const std::string &code, int index = 1)
    {
        EXPECT_EQ(run(code), "") << code;
        size_t n = 0;
        const char *s = lua_tolstring(L, index, &n);
        return s ? std::string(s, n) : "<nil>";
    }
    // A result that is not an integer reads as 0.
    lua_Integer integer(const std::string &code, int index = 1)
    {
        EXPECT_EQ(run(code), "") << code;
        return lua_tointeger(L, index);
    }

    /* Lets the toolkit's timers (the data client's poll timer among them) run until cond holds or
     * ms of real time have passed. */
    bool pump_until(const std::function<bool()> &cond, int ms)
    {
        // The limit counts real time because the peers, a child process or a server thread, run in
        // real time. The short sleep in each round leaves them room to work.
        int64_t end = bnet_monotonic_ms() + ms;
        while (bnet_monotonic_ms() < end) {
            lv_test_run(50);
            if (cond())
                return true;
            usleep(2000);
        }
        // Checks once more at the end, so a condition met in the last round still counts, even
        // with ms at 0.
        return cond();
    }
    void pump(int ms)
    {
        pump_until([] { return false; }, ms);
    }

    /* Callbacks that record into the Lua globals `status`, `errors` and `msgs`. */
    void record_callbacks()
    {
        // Creates fresh tables, so the counts restart at 0. The message callback returns true to
        // mark each message as handled.
        ASSERT_EQ(run("status, errors, msgs = {}, {}, {}\n"
                      "lvgl.set_callbacks(function(up, s) status[#status + 1] = s end, nil,\n"
                      "  function(e) errors[#errors + 1] = e end,\n"
                      "  function(m) msgs[#msgs + 1] = m; return true end)"),
                  "");
    }
    /* Starts the service, connects to the gateway and waits for the handshake. */
    void connect_to(const GatewayProcess &gw)
    {
        // The callbacks are set before connecting so that "connected" can't be missed. A failed
        // ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(boolean("return lvgl.start_network_service()"));
        record_callbacks();
        ASSERT_TRUE(boolean("return lvgl.connect('ws://" + gw.address() + "/ws/')"));
        ASSERT_TRUE(pump_until([&] { return count("status") == 1; }, 15000));
        ASSERT_EQ(text("return status[1]"), "connected");
    }
    // Goes through run(), which empties the Lua stack: read earlier results before calling it.
    lua_Integer count(const std::string &table) { return integer("return #" + table); }
    /* Waits for the first recorded message that contains needle; "" when none came. */
    std::string message_with(const std::string &needle, int ms = 15000)
    {
        std::string found;
        pump_until(
            [&] {
                for (lua_Integer i = 1; i <= count("msgs"); i++) {
                    std::string m = text("return msgs[" + std::to_string(i) + "]");
                    if (m.find(needle) != std::string::npos) {
                        found = m;
                        return true;
                    }
                }
                return false;
            },
            ms);
        return found;
    }
    std::string read_file(const std::string &path)
    {
        // A file that can't be opened gives "".
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    lv_display_t *disp = nullptr;
    lua_State *L = nullptr;
    std::string dir;
};
