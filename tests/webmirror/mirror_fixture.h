// The mirror on the toolkit's test display (800x480, RGB565, direct) with the test tick, a real
// Lua state carrying `lvgl`, a web root in a temporary folder, and brindle_net's client.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "../runtime_lua/lua_fixture.h"
#include "lvgl.h"
#include "lvgl_lua_runtime.h"
#include "src/test/lv_test_display.h"
#include "webmirror.h"
#include "wm_frame.h"
#include "wm_test_client.h"

class MirrorTest : public LuaTest
{
  protected:
    MirrorTest() : LuaTest(800, 480, LV_COLOR_FORMAT_RGB565) {}
    void SetUp() override
    {
        LuaTest::SetUp();
        if (HasFatalFailure())
            return;
        char tmpl[] = "/tmp/tarn_wm_XXXXXX";
        root = mkdtemp(tmpl);
        webroot = root + "/web";
        std::filesystem::create_directories(webroot);
        std::ofstream(webroot + "/index.html") << "<html></html>";
        mgr = bnet_mgr_create();
        port = wmtest::free_port();
    }
    void TearDown() override
    {
        clients.clear();
        webmirror_stop();
        if (mgr)
            bnet_mgr_free(mgr);
        LuaTest::TearDown();
        std::filesystem::remove_all(root);
    }

    int start(int auth = 0, const char *pass = nullptr, int max_clients = 4)
    {
        webmirror_options o{};
        std::string w = webroot;
        o.webroot = w.data();
        o.auth = auth;
        std::string p = pass ? pass : "";
        o.pass = pass ? p.data() : nullptr;
        o.max_clients = max_clients;
        // The free port picked in SetUp can be taken by another test's connection before the
        // mirror binds it (-1): another one is picked then.
        int rc = webmirror_start(port, &o);
        for (int attempt = 0; rc == -1 && attempt < 5; ++attempt) {
            port = wmtest::free_port();
            rc = webmirror_start(port, &o);
        }
        return rc;
    }

    // Runs the toolkit's timers (10 ms of test tick a step) and the client until pred holds.
    bool spin(const std::function<bool()> &pred, int timeout_ms = 10000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < end) {
            lv_test_run(10);
            bnet_mgr_poll(mgr, 0);
            if (pred())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }
    void spin_for(int ms)
    {
        spin([] { return false; }, ms);
    }

    // A client whose session has joined; its sid in *sid.
    wmtest::WsClient *connect(int *sid = nullptr, const std::string &password = "")
    {
        const int before = webmirror_last_sid();
        clients.push_back(std::make_unique<wmtest::WsClient>(mgr, port));
        wmtest::WsClient *c = clients.back().get();
        EXPECT_TRUE(spin([&] { return c->opened; })) << c->error;
        if (!password.empty())
            c->send_text("auth:" + password);
        EXPECT_TRUE(spin([&] { return webmirror_last_sid() != before; }));
        if (sid)
            *sid = webmirror_last_sid();
        return c;
    }

    // The results of a chunk joined with ",".
    std::string eval(const std::string &code)
    {
        const std::string err = run(code);
        if (!err.empty())
            return "error: " + err;
        std::string out;
        for (int i = 1; i <= lua_gettop(L); i++) {
            if (i > 1)
                out += ",";
            if (lua_isboolean(L, i))
                out += lua_toboolean(L, i) ? "true" : "false";
            else if (lua_isnil(L, i))
                out += "nil";
            else
                out += lua_tostring(L, i) ? lua_tostring(L, i) : "?";
        }
        return out;
    }

    std::string root, webroot;
    bnet_mgr *mgr = nullptr;
    uint16_t port = 0;
    std::vector<std::unique_ptr<wmtest::WsClient>> clients;
};

// A frame message taken apart: its header and its inflated pixels.
struct Frame {
    wm_frame_header hdr{};
    std::vector<uint16_t> px;
    bool ok = false;
};

inline Frame decode_frame(const std::string &msg)
{
    Frame f;
    if (msg.size() < WM_FRAME_HEADER_SIZE ||
        wm_frame_decode_header(reinterpret_cast<const uint8_t *>(msg.data()), &f.hdr) != 0 ||
        msg.size() != WM_FRAME_HEADER_SIZE + f.hdr.payload_len)
        return f;
    const uint32_t w = f.hdr.x2 - f.hdr.x1 + 1u, h = f.hdr.y2 - f.hdr.y1 + 1u;
    void *out = nullptr;
    uint32_t len = 0;
    if (wm_inflate(msg.data() + WM_FRAME_HEADER_SIZE, f.hdr.payload_len, w * h * 2u, &out, &len) != 0)
        return f;
    f.px.assign(static_cast<uint16_t *>(out), static_cast<uint16_t *>(out) + len / 2);
    lv_free(out);
    f.ok = len == w * h * 2u;
    return f;
}

// The display buffer's pixels inside the frame's rectangle, row by row.
inline std::vector<uint16_t> screen_rect(lv_display_t *disp, const wm_frame_header &h)
{
    lv_draw_buf_t *buf = lv_display_get_buf_active(disp);
    const uint16_t *px = reinterpret_cast<const uint16_t *>(buf->data);
    const uint32_t stride = buf->header.stride / 2;
    std::vector<uint16_t> out;
    for (uint32_t y = h.y1; y <= h.y2; y++)
        out.insert(out.end(), px + y * stride + h.x1, px + y * stride + h.x2 + 1);
    return out;
}

// The binary messages a client received, decoded.
inline std::vector<Frame> frames_of(const wmtest::WsClient &c)
{
    std::vector<Frame> out;
    for (const auto &m : c.messages)
        if (m.binary)
            out.push_back(decode_frame(m.data));
    return out;
}
