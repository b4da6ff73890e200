// The mirror server on 127.0.0.1 with an injected clock: sessions, limits, static files,
// origin and login rules, frame pacing, slow and stalled browsers, the server table.

#include "wm_server.h"

#include "wm_frame.h"
#include "wm_test_client.h"

#include "lvgl.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace wmtest;

namespace
{

// Server time in milliseconds, read on the server's thread through test_clock and moved by the
// test thread, hence atomic. SetUp puts it back to 1000. It stands still unless a test adds to it,
// so a limit such as 9999 against 10000 ms can be hit exactly, while sleeps, polls and the waits
// in until still run on real time.
std::atomic<uint64_t> g_now{1000};

uint64_t test_clock(void *)
{
    return g_now.load();
}

// What the hooks saw, on the server thread.
struct Hooks {
    // Guards joins, leaves and texts: the callbacks append to them on the server thread while the
    // test thread counts them. The two atomics below are used without it.
    std::mutex m;
    std::vector<std::pair<int, std::string>> joins;
    std::vector<int> leaves;
    std::vector<std::pair<int, std::string>> texts;
    // Delay for the next join, in real milliseconds. It works once: on_join swaps it for zero, so
    // later joins run at full speed until a test sets it again.
    std::atomic<int> slow_join_ms{0};
    std::atomic<int> rounds{0};

    static void on_join(void *u, int sid, const char *addr)
    {
        auto *h = static_cast<Hooks *>(u);
        // Sleeps before taking the mutex, so the server thread is held up while join_count and the
        // other counters still answer the test thread. The join is recorded after the sleep, which
        // means a test that waits for the join also waits for the delay to end.
        if (int ms = h->slow_join_ms.exchange(0))
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        std::lock_guard<std::mutex> l(h->m);
        h->joins.emplace_back(sid, addr);
    }
    static void on_leave(void *u, int sid)
    {
        auto *h = static_cast<Hooks *>(u);
        std::lock_guard<std::mutex> l(h->m);
        h->leaves.push_back(sid);
    }
    static void on_text(void *u, int sid, const char *text, int len)
    {
        auto *h = static_cast<Hooks *>(u);
        std::lock_guard<std::mutex> l(h->m);
        // Built from the given length and not from the terminator, so a text with a zero byte
        // inside is kept whole; the inbox test compares all eight bytes of such a text.
        h->texts.emplace_back(sid, std::string(text, static_cast<size_t>(len)));
    }
    static void on_poll_round(void *u) { ++static_cast<Hooks *>(u)->rounds; }
    size_t join_count()
    {
        std::lock_guard<std::mutex> l(m);
        return joins.size();
    }
    size_t leave_count()
    {
        std::lock_guard<std::mutex> l(m);
        return leaves.size();
    }
    size_t text_count()
    {
        std::lock_guard<std::mutex> l(m);
        return texts.size();
    }
    int last_sid()
    {
        std::lock_guard<std::mutex> l(m);
        // Zero stands for no join yet. It cannot be mistaken for a session, because the first sid
        // given out is 1.
        return joins.empty() ? 0 : joins.back().first;
    }
};

// Builds a complete binary message: encoded header, then the deflated pixels. The corners are
// inclusive, so pixels must hold (x2 - x1 + 1) * (y2 - y1 + 1) values, row by row. A 64 x 64 block
// at the origin therefore has x2 = y2 = 63 and 4096 values.
std::string make_frame(uint8_t kind, uint16_t w, uint16_t h, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                       uint32_t seq, const std::vector<uint16_t> &pixels)
{
    void *packed = nullptr;
    uint32_t packed_len = 0;
    // Compression has to come first because the header carries the packed length. Pixels are 16
    // bits wide, so the byte count is twice the pixel count. The result is allocated by the callee
    // and given back with lv_free once it has been copied into the message.
    wm_deflate(pixels.data(), static_cast<uint32_t>(pixels.size() * 2), &packed, &packed_len);
    wm_frame_header hdr{kind, WM_ENCODING_DEFLATE, w, h, x1, y1, x2, y2, seq, packed_len};
    std::string out(WM_FRAME_HEADER_SIZE, '\0');
    wm_frame_encode_header(reinterpret_cast<uint8_t *>(&out[0]), &hdr);
    out.append(static_cast<const char *>(packed), packed_len);
    lv_free(packed);
    return out;
}

// A 4 x 4 frame whose pixels all hold the sequence number, so frames with different numbers differ
// in content as well as in header. A rectangle made here covers the whole 4 x 4 area too; it is
// the kind field that makes the server treat it differently from a full frame.
std::string small_frame(uint8_t kind, uint32_t seq = 1)
{
    return make_frame(kind, 4, 4, 0, 0, 3, 3, seq, std::vector<uint16_t>(16, static_cast<uint16_t>(seq)));
}

// A WebSocket handshake by plain HTTP, to read the status of a refused upgrade.
std::vector<std::pair<std::string, std::string>> upgrade_headers()
{
    // With these headers the request counts as an upgrade and a refusal shows its own status, 403
    // for a foreign origin or 429 for a barred address. Without Upgrade, /ws is an ordinary path
    // and gives 404.
    return {{"Upgrade", "websocket"},
            {"Connection", "Upgrade"},
            {"Sec-WebSocket-Version", "13"},
            {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="}};
}

// Fixture with a temporary web root, one client manager polled by the test thread, and the servers
// a test starts, each running its own thread. Server events arrive through Hooks, so a test
// usually connects, waits for the client's side with wait_open, then waits for the server's side
// with joined before it uses a sid.
class MirrorServer : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        g_now = 1000;
        char tmpl[] = "/tmp/tst_wm_root_XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so the template has to be a
        // writable array and dir can be read from it only afterwards.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        root = dir / "web";
        fs::create_directories(root / "sub");
        fs::create_directories(root / "empty");
        fs::create_directories(root / ".git");
        std::ofstream(root / "index.html") << "<html>mirror</html>";
        // Ten bytes long; the HEAD case checks this length in Content-Length.
        std::ofstream(root / "app.js") << "let a = 1;";
        std::ofstream(root / "sub" / "index.html") << "sub index";
        // Files that must not be served hold the word "secret", and the routing test searches each
        // response body for it. A leak is then noticed even where a case does not compare the
        // body.
        std::ofstream(root / ".env") << "secret";
        std::ofstream(root / ".git" / "config") << "secret";
        for (const char *name : {"panel.tarn", "Other.TARN", "project.lua", "user_permissions.json",
                                 "alarm_config.json", "screensaver_config.json"})
            std::ofstream(root / "sub" / name) << "secret";
        std::ofstream(dir / "outside.txt") << "secret";
        // Two links that a check of the requested name alone would let through: one leads out of
        // the root, the other stays inside it but ends at a project file.
        fs::create_symlink(dir / "outside.txt", root / "link.txt");
        fs::create_symlink(root / "sub" / "project.lua", root / "innocent.txt");
        client_mgr = bnet_mgr_create();
        hooks_rec = std::make_unique<Hooks>();
        // The servers get a bare pointer to the recorder, so it has to outlive them. TearDown
        // stops the servers while hooks_rec still exists, and a test that replaces the recorder
        // must stop its server before doing so.
        hooks.user = hooks_rec.get();
        hooks.on_join = Hooks::on_join;
        hooks.on_leave = Hooks::on_leave;
        hooks.on_text = Hooks::on_text;
        hooks.on_poll_round = Hooks::on_poll_round;
    }
    void TearDown() override
    {
        // The clients were made with client_mgr, so they go before it is freed. The servers are
        // stopped before the folder they serve is removed. A handle that a test has already
        // stopped may still be in the list, as a second stop does nothing.
        clients.clear();
        bnet_mgr_free(client_mgr);
        for (wm_server *s : servers)
            wm_server_stop(s);
        fs::remove_all(dir);
    }

    wm_server_options options(int auth = 0, const char *password = nullptr, uint32_t stall_ms = 0)
    {
        // Value-initialised, so a field not set here is zero. The password pointer is passed on as
        // it is given; the tests pass literals or the constant kStored.
        wm_server_options o{};
        o.auth = auth;
        o.password = password;
        o.listen_address = "127.0.0.1";
        o.stall_ms = stall_ms;
        o.clock = test_clock;
        return o;
    }

    // Starts a server on a free port and leaves that port in the member, so connect reaches the
    // server started last. Without arguments it uses the fixture's hooks and no login. A failed
    // start is reported by EXPECT and returns null, because ASSERT cannot be used in a function
    // that returns a value.
    wm_server *start(int max_clients = 4, const wm_server_options *o = nullptr, const wm_server_hooks *h = nullptr)
    {
        port = free_port();
        wm_server_options def = options();
        wm_server *s = nullptr;
        EXPECT_EQ(wm_server_start_opts(&s, port, root.c_str(), max_clients, h ? h : &hooks, o ? o : &def), 0);
        if (s)
            servers.push_back(s);
        return s;
    }

    WsClient &connect(const std::vector<std::pair<std::string, std::string>> &headers = {})
    {
        // The client lives on the heap behind a unique_ptr, so the returned reference stays valid
        // when later connects make the vector grow. It ends with clients.clear(). The handshake is
        // still under way on return, so callers wait for wait_open or for a message before they
        // rely on the session.
        clients.push_back(std::make_unique<WsClient>(client_mgr, port, headers));
        return *clients.back();
    }

    // Polls the clients until the server's hooks saw n joins.
    bool joined(size_t n)
    {
        // The count runs from the creation of the recorder and does not drop when a session
        // leaves. After one session has come and gone, the next is therefore waited for with
        // joined(2).
        return until(client_mgr, [&] { return hooks_rec->join_count() >= n; });
    }
    bool left(size_t n)
    {
        return until(client_mgr, [&] { return hooks_rec->leave_count() >= n; });
    }
    // Polls the clients for a fixed span of real time. It serves checks that something does not
    // happen, such as a session staying open, where there is no event to wait for.
    void pump(int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
            bnet_mgr_poll(client_mgr, 2);
    }

    fs::path dir, root;
    uint16_t port = 0;
    bnet_mgr *client_mgr = nullptr;
    std::unique_ptr<Hooks> hooks_rec;
    wm_server_hooks hooks{};
    std::vector<wm_server *> servers;
    std::vector<std::unique_ptr<WsClient>> clients;
};

// ---------------------------------------------------------------- sessions

TEST_F(MirrorServer, SidsCountUpAndJoinsAndLeavesReachTheHooks)
{
    wm_server *s = start();
    WsClient &a = connect();
    ASSERT_TRUE(a.wait_open());
    ASSERT_TRUE(joined(1));
    // The entry may be read by index because joined has just seen it. The sid comes from the
    // server and the address is that of the peer.
    EXPECT_EQ(hooks_rec->joins[0].first, 1);
    EXPECT_EQ(hooks_rec->joins[0].second, "127.0.0.1");
    EXPECT_EQ(wm_server_client_count(s), 1);
    EXPECT_EQ(wm_server_visible_count(s), 0);
    EXPECT_TRUE(a.messages.empty()); // nothing of its own when a session opens
    // The client closes, and the server notices on its own thread, so the test waits for the leave
    // hook before it looks at the session list again.
    bnet_conn_close(client_mgr, a.conn);
    ASSERT_TRUE(left(1));
    EXPECT_EQ(hooks_rec->leaves[0], 1);
    WsClient &b = connect();
    ASSERT_TRUE(b.wait_open());
    ASSERT_TRUE(joined(2));
    EXPECT_EQ(hooks_rec->joins[1].first, 2); // never reused
    // The result tells a session that is gone (-1) from one that is connected but not visible (0).
    EXPECT_EQ(wm_server_is_visible(s, 1), -1);
    EXPECT_EQ(wm_server_is_visible(s, 2), 0);
    EXPECT_GT(hooks_rec->rounds.load(), 0); // the frame pump's place after every poll
}

TEST_F(MirrorServer, MaxClientsRefusesWithoutSpendingASid)
{
    struct Case {
        int max_clients, effective;
    };
    // A request for 0 places gives the default of 4, and 20 is cut down to 16. Each round connects
    // four clients more than fit, so 8 and 20 clients, and expects four refusals in both.
    for (const Case c : {Case{0, 4}, Case{20, 16}}) {
        SCOPED_TRACE(c.max_clients);
        // The recorder is replaced so that counts and sids start afresh. The previous round has
        // stopped its server by then, so no server thread still holds the old pointer.
        hooks_rec = std::make_unique<Hooks>();
        hooks.user = hooks_rec.get();
        wm_server *s = start(c.max_clients);
        const int total = c.effective + 4;
        for (int i = 0; i < total; ++i)
            connect();
        // A client is settled when it was closed, or when it is open and the expected joins have
        // been recorded. Waiting on both sides matters because a client can see its handshake
        // finish before the server thread has run the join hook.
        ASSERT_TRUE(until(client_mgr, [&] {
            int settled = 0;
            for (auto &cl : clients)
                settled += cl->closed || (cl->opened && hooks_rec->join_count() >= size_t(c.effective));
            return settled == total && hooks_rec->join_count() == size_t(c.effective);
        }));
        // Gives a late close or an extra join time to show up before the refusals are counted.
        pump(50);
        int refused = 0;
        for (auto &cl : clients)
            refused += cl->closed;
        EXPECT_EQ(refused, 4);
        EXPECT_EQ(wm_server_client_count(s), c.effective);
        // Refused clients take no sid: with four places and eight clients the last sid is 4, and
        // the client that takes the freed place below gets 5.
        EXPECT_EQ(hooks_rec->last_sid(), c.effective);
        // A freed place takes the next sid after the last one given out.
        for (auto &cl : clients) {
            if (!cl->closed) {
                bnet_conn_close(client_mgr, cl->conn);
                break;
            }
        }
        ASSERT_TRUE(left(1));
        WsClient &late = connect();
        ASSERT_TRUE(late.wait_open());
        ASSERT_TRUE(joined(size_t(c.effective) + 1));
        EXPECT_EQ(hooks_rec->last_sid(), c.effective + 1);
        clients.clear();
        wm_server_stop(s);
        servers.clear();
    }
}

TEST_F(MirrorServer, InboundTextsLimitsAndInbox)
{
    wm_server *s = start();
    WsClient &a = connect();
    ASSERT_TRUE(a.wait_open());
    ASSERT_TRUE(joined(1));
    const std::string at_limit(256, 'x');
    a.send_text(at_limit);
    a.send_text(std::string("nul\0byte", 8));
    // The buffer has to hold the longest text plus a terminator, so 257 bytes at least. A size of
    // 256 is turned down below with -1, even though the inbox is empty at that moment.
    char buf[300];
    int sid = 0;
    ASSERT_TRUE(until(client_mgr, [&] { return hooks_rec->text_count() == 2; }));
    ASSERT_EQ(wm_server_inbound_pop(s, &sid, buf, sizeof buf), 0);
    EXPECT_EQ(sid, 1);
    EXPECT_EQ(std::string(buf), at_limit);
    ASSERT_EQ(wm_server_inbound_pop(s, &sid, buf, sizeof buf), 0);
    // Nine bytes are compared: the eight of the text, including the zero in its middle, and the
    // terminator that the pop adds after them.
    EXPECT_EQ(std::memcmp(buf, "nul\0byte", 9), 0);
    EXPECT_EQ(hooks_rec->texts[1].second, std::string("nul\0byte", 8));
    // An empty inbox gives 1, while unusable arguments give -1, so a loop can tell that it is done
    // from being called wrongly.
    EXPECT_EQ(wm_server_inbound_pop(s, &sid, buf, sizeof buf), 1);
    EXPECT_EQ(wm_server_inbound_pop(s, &sid, buf, 256), -1);
    EXPECT_EQ(wm_server_inbound_pop(s, &sid, nullptr, 300), -1);
    EXPECT_EQ(wm_server_inbound_pop(nullptr, &sid, buf, 300), -1);

    // 32 texts: 31 wait, the next is dropped and counted.
    for (int i = 0; i < 32; ++i)
        a.send_text("t" + std::to_string(i));
    // Nothing is popped while the texts arrive, so the inbox fills. A drop count of one shows that
    // the server has reached the last text; the pops below then find t0 to t30, which means the
    // newest text, t31, was lost and the order of the rest was kept.
    ASSERT_TRUE(until(client_mgr, [&] { return wm_server_inbox_dropped(s) == 1; }));
    int popped = 0;
    while (wm_server_inbound_pop(s, &sid, buf, sizeof buf) == 0) {
        EXPECT_EQ(std::string(buf), "t" + std::to_string(popped));
        ++popped;
    }
    EXPECT_EQ(popped, 31);
}

TEST_F(MirrorServer, MalformedInputClosesOnlyThatSession)
{
    wm_server *s = start(8);
    WsClient &keeper = connect();
    ASSERT_TRUE(keeper.wait_open());
    ASSERT_TRUE(joined(1));
    // closes tells whether the server ends the session because of the frame. The "ignored" case is
    // the counterexample: a short binary message leaves the session open.
    struct Case {
        const char *what;
        std::string frame;
        bool closes;
    };
    // Text and binary are both tried one byte over the 256-byte limit. In the UTF-8 case 0xC3
    // opens a two-byte character, but 0x28 is not a continuation byte. The last case sends the
    // first four bytes of a frame and then hangs up, so the server is left with an unfinished
    // message.
    const Case cases[] = {
        {"257-byte text", client_frame(1, std::string(257, 'x')), true},
        {"257-byte binary", client_frame(2, std::string(257, 'x')), true},
        {"invalid UTF-8", client_frame(1, "\xC3\x28"), true},
        {"small binary", client_frame(2, "ignored"), false},
        {"half a frame, then gone", client_frame(1, "hello").substr(0, 4), true},
    };
    // Starts at one for the keeper. Each case adds a session that has left again by the end of its
    // round, so joins grow while the places in use do not.
    size_t joins = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RawWs raw;
        ASSERT_TRUE(raw.open(port));
        ASSERT_TRUE(joined(++joins));
        // Taken before the frame is sent, so that a leave caused by it cannot slip into the
        // starting value.
        const size_t leaves = hooks_rec->leave_count();
        ASSERT_TRUE(raw.send_raw(c.frame));
        if (std::string(c.what).find("gone") != std::string::npos)
            raw.close_now();
        if (c.closes) {
            // The server answers bad input with a close frame, which a browser returns.
            if (raw.fd >= 0) {
                bool close_frame = false;
                Message m;
                // RawWs reads its own socket, so there is no client manager to poll and until gets
                // null. A negative read also ends the wait, because no close frame can follow once
                // the connection has ended.
                ASSERT_TRUE(until(nullptr, [&] {
                    if (raw.read_some(4096) < 0)
                        return true;
                    while (!close_frame && raw.next(&m, &close_frame)) {
                    }
                    return close_frame;
                }));
                // Returns the close frame as a browser would, which completes the closing
                // handshake from the client's side; the leave is awaited after that.
                raw.send_raw(client_frame(8, ""));
            }
            ASSERT_TRUE(left(leaves + 1));
        } else {
            pump(100);
            EXPECT_EQ(hooks_rec->leave_count(), leaves);
            raw.close_now();
            ASSERT_TRUE(left(leaves + 1));
        }
    }
    // The well-behaved session never noticed.
    EXPECT_FALSE(keeper.closed);
    // The keeper's sid and inbox are used again after the bad sessions, which shows that their
    // failures touched neither its connection nor the shared inbox.
    keeper.send_text("still here");
    char buf[300];
    int sid = 0;
    ASSERT_TRUE(until(client_mgr, [&] { return wm_server_inbound_pop(s, &sid, buf, sizeof buf) == 0; }));
    EXPECT_EQ(std::string(buf), "still here");
    EXPECT_EQ(sid, 1);
}

TEST_F(MirrorServer, JoinsAndLeavesSurviveAFullHookQueue)
{
    wm_server *s = start(16);
    // The first join holds the server thread, so the rest arrive in one poll.
    hooks_rec->slow_join_ms = 300;
    for (int i = 0; i < 14; ++i)
        connect();
    ASSERT_TRUE(joined(14));
    WsClient &talker = *clients[0];
    // Forty texts are more than the hook queue may take at once. Texts may be dropped and counted,
    // so the wait below adds delivered and dropped texts up to 40. Joins and leaves have no such
    // allowance, as the final lists show.
    for (int i = 0; i < 40; ++i)
        talker.send_text("m" + std::to_string(i));
    hooks_rec->slow_join_ms = 0;
    ASSERT_TRUE(
        until(client_mgr, [&] { return hooks_rec->text_count() + size_t(wm_server_pending_dropped(s)) == 40; }));
    // The extra client's join holds the server thread again, so the fourteen closes can pile up
    // behind it. Extra itself stays open until those leaves have been seen.
    hooks_rec->slow_join_ms = 300;
    WsClient &extra = connect();
    for (auto &c : clients)
        if (c.get() != &extra)
            bnet_conn_close(client_mgr, c->conn);
    ASSERT_TRUE(left(14));
    ASSERT_TRUE(joined(15));
    bnet_conn_close(client_mgr, extra.conn);
    ASSERT_TRUE(left(15));
    pump(50);
    // The vectors are read directly from here on, so the lock is held to the end of the test.
    std::lock_guard<std::mutex> l(hooks_rec->m);
    std::vector<int> sids;
    for (auto &j : hooks_rec->joins)
        sids.push_back(j.first);
    // The order of arrival is not fixed, so both lists are sorted. Joins must then be 1 to 15, and
    // the equal list of leaves shows that each session left exactly once, with none missing and
    // none repeated.
    std::sort(sids.begin(), sids.end());
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(sids[i], i + 1);
    std::vector<int> leaves = hooks_rec->leaves;
    std::sort(leaves.begin(), leaves.end());
    EXPECT_EQ(leaves, sids);
}

// ---------------------------------------------------------------- frames and pacing

TEST_F(MirrorServer, VisibleSessionsAwaitAWholeScreenFirst)
{
    wm_server *s = start();
    WsClient &a = connect();
    ASSERT_TRUE(a.wait_open());
    ASSERT_TRUE(joined(1));
    EXPECT_EQ(wm_server_send_binary(s, small_frame(WM_KIND_RECT).data(), 100), 0); // invisible
    EXPECT_EQ(wm_server_take_force_full_mask(s), 0);
    // A take just happened (pacing would hold a request back), yet a new viewer is served at once.
    ASSERT_EQ(wm_server_set_quality(s, 1, 2), 1);
    // The mask has one bit per quality tier that wants a whole screen; tier 2 gives 1 << 2, which
    // is 4. Taking it clears the request and starts the pacing interval that the next lines work
    // against.
    ASSERT_EQ(wm_server_take_force_full_mask(s), 1 << 2);
    g_now += 10;
    ASSERT_EQ(wm_server_set_visible(s, 1, 1), 0);
    EXPECT_EQ(wm_server_take_force_full_mask(s), 1 << 2);
    const std::string rect = small_frame(WM_KIND_RECT, 5), full = small_frame(WM_KIND_FULL, 6);
    // The session is visible but has no picture to draw a rectangle on, so the frame reaches
    // nobody. The return value is the number of sessions the frame was queued for.
    EXPECT_EQ(wm_server_send_binary(s, rect.data(), uint32_t(rect.size())), 0);
    EXPECT_EQ(wm_server_send_binary_tier(s, 1, full.data(), uint32_t(full.size())), 0); // other tier
    EXPECT_EQ(wm_server_send_binary_tier(s, 2, full.data(), uint32_t(full.size())), 1);
    EXPECT_EQ(wm_server_send_binary(s, rect.data(), uint32_t(rect.size())), 1);
    // Tiers run from 0 to 3, so tier 4 matches no session, although this one is now ready for
    // rectangles.
    EXPECT_EQ(wm_server_send_binary_tier(s, 4, rect.data(), uint32_t(rect.size())), 0);
    // Exactly the two accepted frames arrive, the full one with number 6 first. The rectangle
    // offered before it was left out and not kept for later.
    ASSERT_TRUE(a.wait_messages(2));
    wm_frame_header h{};
    ASSERT_EQ(wm_frame_decode_header(reinterpret_cast<const uint8_t *>(a.messages[0].data.data()), &h), 0);
    EXPECT_EQ(h.kind, WM_KIND_FULL);
    EXPECT_EQ(h.seq, 6u);
    EXPECT_EQ(a.messages[1].data, rect);
    int sids[4], tiers[4];
    EXPECT_EQ(wm_server_quality_snapshot(s, sids, tiers, 4), 1);
    EXPECT_EQ(sids[0], 1);
    EXPECT_EQ(tiers[0], 2);
    // Without room for results the snapshot reports 0 sessions, not the number that exist.
    EXPECT_EQ(wm_server_quality_snapshot(s, nullptr, nullptr, 0), 0);
    EXPECT_EQ(wm_server_visible_count(s), 1);
    // Texts reach a session whatever its visibility.
    ASSERT_EQ(wm_server_set_visible(s, 1, 0), 0);
    // A successful send returns the length of the text, 5 here; a sid that does not exist gives
    // -1.
    EXPECT_EQ(wm_server_send_text(s, 1, "hello"), 5);
    EXPECT_EQ(wm_server_send_text(s, 7, "hello"), -1);
    ASSERT_TRUE(a.wait_messages(3));
    EXPECT_EQ(a.messages[2].data, "hello");
    EXPECT_FALSE(a.messages[2].binary);
}

TEST_F(MirrorServer, QualityAndFullFrameTiming)
{
    wm_server *s = start();
    wm_server_set_default_visible(s, 1);
    WsClient &a = connect();
    ASSERT_TRUE(a.wait_open());
    ASSERT_TRUE(joined(1));
    // The whole screen goes out first, as the pump sends it: until then every poll of the server
    // thread asks again for the session's tier, which would race with the takes below.
    const std::string full = small_frame(WM_KIND_FULL, 1);
    ASSERT_EQ(wm_server_send_binary(s, full.data(), uint32_t(full.size())), 1);
    EXPECT_EQ(wm_server_take_force_full_mask(s), 1); // first frame, tier 0
    EXPECT_EQ(wm_server_quality_of(s, 1), 0);
    EXPECT_EQ(wm_server_set_quality(s, 1, 4), -1);
    EXPECT_EQ(wm_server_set_quality(s, 9, 1), -1);
    // Asking for the current tier is no change and does not start the waiting time, so the real
    // change on the next line succeeds at the same clock value.
    EXPECT_EQ(wm_server_set_quality(s, 1, 0), 0); // unchanged
    EXPECT_EQ(wm_server_set_quality(s, 1, 1), 1);
    // The last change was at 1000. At 1999 a new tier is ignored and the old one stays; at 2000,
    // exactly 1000 ms later, it is accepted.
    g_now += 999;
    EXPECT_EQ(wm_server_set_quality(s, 1, 2), 0); // within 1000 ms of the last change
    EXPECT_EQ(wm_server_quality_of(s, 1), 1);
    g_now += 1;
    EXPECT_EQ(wm_server_set_quality(s, 1, 2), 1);
    // Both changes since the last take left their mark, so the mask holds tiers 1 and 2, which is
    // 6. The last take was at 1000 and the clock is at 2000, so the interval has just passed.
    EXPECT_EQ(wm_server_take_force_full_mask(s), (1 << 1) | (1 << 2));

    // A request 200 ms after the take waits until 1000 ms after it.
    g_now += 200;
    EXPECT_EQ(wm_server_request_full(s, 1), 1);
    EXPECT_EQ(wm_server_request_full(s, 1), 0); // already marked
    EXPECT_EQ(wm_server_request_full(s, 5), -1);
    // A take that comes too early returns 0 but keeps the request. The take was at 2000 and the
    // request came at 2200; it is still held back at 2999 and is handed out at 3000.
    EXPECT_EQ(wm_server_take_force_full_mask(s), 0);
    g_now += 799;
    EXPECT_EQ(wm_server_take_force_full_mask(s), 0);
    g_now += 1;
    EXPECT_EQ(wm_server_take_force_full_mask(s), 1 << 2);
    EXPECT_EQ(wm_server_take_force_full_mask(s), 0);
    // A clock earlier than the last take does not hold a request back.
    EXPECT_EQ(wm_server_request_full(s, 1), 1);
    g_now -= 5000;
    EXPECT_EQ(wm_server_take_force_full_mask(s), 1 << 2);
    wm_server_set_visible(s, 1, 0);
    EXPECT_EQ(wm_server_request_full(s, 1), 0); // invisible
}

TEST_F(MirrorServer, KickClosesAfterTheQueueDrains)
{
    wm_server *s = start();
    wm_server_set_default_visible(s, 1);
    WsClient &a = connect();
    ASSERT_TRUE(a.wait_open());
    ASSERT_TRUE(joined(1));
    const std::string full = small_frame(WM_KIND_FULL, 1);
    ASSERT_EQ(wm_server_send_binary(s, full.data(), uint32_t(full.size())), 1);
    // The full frame comes first because rectangles are accepted only after it. With three
    // rectangles behind it, four binary messages are waiting or under way when the kick is made.
    for (uint32_t i = 2; i <= 4; ++i) {
        const std::string rect = small_frame(WM_KIND_RECT, i);
        ASSERT_EQ(wm_server_send_binary(s, rect.data(), uint32_t(rect.size())), 1);
    }
    wm_server_kick(s, 1);
    // The close comes after the queued frames, so the client has counted all four by the time it
    // is closed.
    ASSERT_TRUE(a.wait_closed());
    EXPECT_EQ(a.binaries(), 4u);
    ASSERT_TRUE(left(1));
    wm_server_kick(s, 1); // gone: nothing happens
    EXPECT_EQ(wm_server_set_visible(s, 1, 1), -1);
}

// ---------------------------------------------------------------- start, table and handles

TEST_F(MirrorServer, StartArgumentsAndWebRoot)
{
    wm_server *s = nullptr;
    const uint16_t p = free_port();
    wm_server_options o = options();
    // A null place for the handle or port 0 gives -1; a web root that cannot be used gives -2. The
    // failed starts leave the port free, so the same p serves for the next attempt.
    EXPECT_EQ(wm_server_start_opts(nullptr, p, root.c_str(), 4, nullptr, &o), -1);
    EXPECT_EQ(wm_server_start_opts(&s, 0, root.c_str(), 4, nullptr, &o), -1);
    EXPECT_EQ(wm_server_start_opts(&s, p, "", 4, nullptr, &o), -2);
    EXPECT_EQ(wm_server_start_opts(&s, p, nullptr, 4, nullptr, &o), -2);
    EXPECT_EQ(wm_server_start_opts(&s, p, (root / "index.html").c_str(), 4, nullptr, &o), -2);
    EXPECT_EQ(wm_server_start_opts(&s, p, "/", 4, nullptr, &o), -2);
    // The folder is judged by where it leads and not by its spelling: root/.. is the fixture's own
    // folder and is accepted, while the link to / made below is refused as / itself is.
    EXPECT_EQ(wm_server_start_opts(&s, p, (root / "..").c_str(), 4, nullptr, &o), 0); // an ordinary folder
    wm_server_stop(s);
    fs::create_directory_symlink("/", dir / "slash");
    EXPECT_EQ(wm_server_start_opts(&s, p, (dir / "slash").c_str(), 4, nullptr, &o), -2);

    // 511 characters are taken, 512 are not.
    std::string deep = dir.string();
    // Each turn adds 51 characters, and the last part fills up what is missing. From the 23
    // characters of the temporary folder nine turns give 482; a slash and 28 letters then make
    // 511. Short parts are needed because a single file name has a length limit of its own.
    while (deep.size() < 511 - 60)
        deep += "/" + std::string(50, 'd');
    deep += "/" + std::string(511 - deep.size() - 1, 'e');
    ASSERT_EQ(deep.size(), 511u);
    fs::create_directories(deep);
    EXPECT_EQ(wm_server_start_opts(&s, p, deep.c_str(), 4, nullptr, &o), 0);
    wm_server_stop(s);
    const std::string longer = deep + "f";
    // The longer folder is created too, so its length is the one reason left for the refusal.
    fs::create_directories(longer);
    testing::internal::CaptureStderr();
    EXPECT_EQ(wm_server_start_opts(&s, p, longer.c_str(), 4, nullptr, &o), -2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[webmirror] wm_server: webroot path too long (512 > 511)"),
              std::string::npos);
}

TEST_F(MirrorServer, BusyPortFailsTheStart)
{
    const uint16_t p = free_port();
    // The port is taken by a listener of the client manager, which stays open until TearDown frees
    // the manager. The start has to fail with -1, leave the handle null and name the port in its
    // message.
    bnet_conn l = bnet_http_listen(client_mgr, "127.0.0.1", p, nullptr, nullptr, nullptr, nullptr, 0);
    ASSERT_NE(l, 0u);
    wm_server *s = nullptr;
    wm_server_options o = options();
    testing::internal::CaptureStderr();
    EXPECT_EQ(wm_server_start_opts(&s, p, root.c_str(), 4, nullptr, &o), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s, nullptr);
    EXPECT_NE(err.find("[webmirror] wm_server: port " + std::to_string(p) + " already LISTENed (see /proc/net/tcp)"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("gate state -1: listener refused to come up"), std::string::npos);
}

TEST_F(MirrorServer, SixteenLiveServersAndStaleHandles)
{
    std::vector<wm_server *> live;
    for (int i = 0; i < WM_SERVER_MAX_LIVE; ++i) {
        wm_server *s = start();
        ASSERT_NE(s, nullptr);
        live.push_back(s);
    }
    // From here the test stops its servers itself, through live. They all share the fixture's
    // hooks, which is why the join counted further down must come from the one server a client is
    // connected to.
    servers.clear();
    wm_server *extra = nullptr;
    wm_server_options o = options();
    testing::internal::CaptureStderr();
    EXPECT_EQ(wm_server_start_opts(&extra, free_port(), root.c_str(), 4, nullptr, &o), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("too many live servers (max 16)"), std::string::npos);

    // The handle is kept after the stop so that it can be used against the server that takes over
    // its table place.
    wm_server *stale = live[3];
    wm_server_stop(stale);
    testing::internal::CaptureStderr();
    wm_server_stop(stale); // a second stop does nothing and says nothing
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const uint16_t p17 = free_port();
    ASSERT_EQ(wm_server_start_opts(&extra, p17, root.c_str(), 4, &hooks, &o), 0);
    EXPECT_NE(extra, stale);
    live[3] = extra;

    // The new server took the stopped one's table place; the old handle never reaches it.
    port = p17;
    WsClient &a = connect();
    ASSERT_TRUE(a.wait_open());
    ASSERT_TRUE(joined(1));
    EXPECT_EQ(wm_server_client_count(extra), 1);
    // Each call with the old handle answers as it would for a server or session that does not
    // exist. Sid 1 does exist on the new server, so a handle that led there would give different
    // answers.
    EXPECT_EQ(wm_server_client_count(stale), 0);
    EXPECT_EQ(wm_server_is_visible(stale, 1), -1);
    EXPECT_EQ(wm_server_set_visible(stale, 1, 1), -1);
    EXPECT_EQ(wm_server_send_text(stale, 1, "x"), -1);
    EXPECT_EQ(wm_server_request_full(stale, 1), -1);
    wm_server_kick(stale, 1);
    wm_server_stop(stale);
    // The kick and the stop above could take effect a little later on the server thread, so time
    // passes before the new server's session is checked.
    pump(50);
    EXPECT_FALSE(a.closed);
    EXPECT_EQ(wm_server_client_count(extra), 1);
    // Handles that were never given out act as null too.
    EXPECT_EQ(wm_server_client_count(reinterpret_cast<wm_server *>(uintptr_t(0x12345678))), 0);
    wm_server_stop(reinterpret_cast<wm_server *>(uintptr_t(0xFFFF)));
    wm_server_stop(nullptr);
    clients.clear();
    for (wm_server *s : live)
        wm_server_stop(s);
}

// ---------------------------------------------------------------- HTTP

TEST_F(MirrorServer, StaticFilesAndRouting)
{
    start();
    struct Case {
        const char *method, *target;
        int status;
        const char *body;
    };
    // Two kinds of refusal are told apart. A path that climbs with .., holds a backslash or a zero
    // byte, or has a broken escape gives 400. A hidden or protected file, or a link to one, gives
    // the same 404 as a missing file, so the answer does not show that it exists. Escapes are
    // decoded before the check, as %2e%2e is treated like the plain dots.
    const Case cases[] = {
        {"GET", "/", 200, "<html>mirror</html>"},
        {"GET", "/app.js?v=1", 200, "let a = 1;"},
        {"GET", "/%61pp.js", 200, "let a = 1;"},
        {"GET", "/sub", 200, "sub index"},
        {"GET", "/sub/", 200, "sub index"},
        {"GET", "/empty/", 404, nullptr}, // a folder: never a listing
        {"GET", "/empty", 404, nullptr},
        {"GET", "/missing", 404, nullptr},
        {"GET", "/../outside.txt", 400, "Invalid path"},
        {"GET", "/%2e%2e/outside.txt", 400, "Invalid path"},
        {"GET", "/sub/%2E%2E%2F%2E%2E/outside.txt", 400, "Invalid path"},
        {"GET", "/..%5coutside.txt", 400, "Invalid path"},
        {"GET", "/~root", 404, nullptr},
        {"GET", "/bad%zz", 400, "Invalid path"},
        {"GET", "/bad%4", 400, "Invalid path"},
        {"GET", "/nul%00.txt", 400, "Invalid path"},
        {"GET", "/link.txt", 404, nullptr},     // a link out of the root
        {"GET", "/innocent.txt", 404, nullptr}, // a link to a project file
        {"GET", "/.env", 404, nullptr},
        {"GET", "/.git/config", 404, nullptr},
        {"GET", "/sub/panel.tarn", 404, nullptr},
        {"GET", "/sub/Other.TARN", 404, nullptr},
        {"GET", "/sub/project.lua", 404, nullptr},
        {"GET", "/sub/user_permissions.json", 404, nullptr},
        {"GET", "/sub/alarm_config.json", 404, nullptr},
        {"GET", "/sub/screensaver_config.json", 404, nullptr},
        {"HEAD", "/app.js", 200, ""},
        {"POST", "/app.js", 405, nullptr},
        {"PUT", "/", 405, nullptr},
        {"GET", "/ws", 404, nullptr}, // no Upgrade: an ordinary path
        {"GET", "/WS", 404, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.target);
        HttpResult r = http(port, c.method, c.target);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.status, c.status);
        // Cases with a null body leave the text of the answer open and check the status alone.
        if (c.body) {
            EXPECT_EQ(r.body, c.body);
        }
        EXPECT_EQ(r.body.find("secret"), std::string::npos);
        // HEAD returns the headers of the matching GET without its body, so the length of app.js
        // is given although nothing follows.
        if (std::string(c.method) == "HEAD") {
            EXPECT_EQ(r.header("Content-Length"), "10");
        }
        if (c.status == 405) {
            EXPECT_EQ(r.header("Allow"), "GET, HEAD");
        }
    }
    // A request head over 8 KiB is refused.
    HttpResult big = http(port, "GET", "/", {{"X-Big", std::string(9000, 'a')}});
    EXPECT_EQ(big.status, 431);
}

TEST_F(MirrorServer, OriginMustNameTheServer)
{
    start();
    // The port is part of the comparison value, as a browser puts it in both Host and Origin when
    // it is not the default one.
    const std::string host = "127.0.0.1:" + std::to_string(port);
    struct Case {
        std::vector<std::pair<std::string, std::string>> headers;
        bool opens;
    };
    // A client that sends no Origin is let in. When one is sent, the whole host and port must
    // match after the scheme, with the scheme in either case. The name that merely begins with the
    // right host shows that comparing a prefix would not do.
    const Case cases[] = {
        {{}, true},
        {{{"Origin", "http://" + host}}, true},
        {{{"Origin", "https://" + host}}, true},
        {{{"Origin", "HTTP://" + host}}, true},
        {{{"Origin", "http://evil.example"}}, false},
        {{{"Origin", "http://" + host + ".evil.example"}}, false},
        {{{"Origin", "null"}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.headers.empty() ? "none" : c.headers[0].second);
        WsClient &cl = connect(c.headers);
        if (c.opens) {
            EXPECT_TRUE(cl.wait_open());
        } else {
            ASSERT_TRUE(cl.wait_closed());
            EXPECT_FALSE(cl.opened);
        }
        // Ends the session before the next case, so that the accepted ones do not add up to the
        // limit of four places.
        bnet_conn_close(client_mgr, cl.conn);
    }
    auto headers = upgrade_headers();
    headers.emplace_back("Origin", "http://evil.example");
    // The client above sees no more than a closed connection, so the refusal is repeated over
    // plain HTTP to read its status.
    HttpResult r = http(port, "GET", "/ws", headers);
    EXPECT_EQ(r.status, 403);
}

// ---------------------------------------------------------------- logins

// A stored hash of "open sesame": PBKDF2-HMAC-SHA256, 1000 iterations, salt "0123456789abcdef".
const char kStored[] = "pbkdf2-sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$Mqp8wAsrOsjVEIymTD0kATxTpTf4f+0ZMgQPDlukk/w=";

TEST_F(MirrorServer, LoginByTextOrHeader)
{
    wm_server_options o = options(1, kStored);
    wm_server *s = start(4, &o);
    wm_server_set_default_visible(s, 1);
    struct Case {
        const char *what;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string first_text; // empty: none
        bool admitted;
    };
    // The stored hash itself is tried as a password and has to fail. In the last case the text is
    // 21 bytes long: a comparison that stopped at the zero byte would see the right password in
    // the first 16 and accept it.
    const Case cases[] = {
        {"right text", {}, "auth:open sesame", true},
        {"right header", {{"Authorization", "Bearer open sesame"}}, "", true},
        {"wrong text", {}, "auth:open sesame!", false},
        {"not a login", {}, "hello", false},
        {"wrong header", {{"Authorization", "Bearer nope"}}, "", false},
        {"hash as password", {}, std::string("auth:") + kStored, false},
        {"cut by a zero byte", {}, std::string("auth:open sesame\0tail", 21), false},
    };
    size_t joins = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        g_now += 61000; // earlier failures never bar this address here
        WsClient &cl = connect(c.headers);
        ASSERT_TRUE(cl.wait_open());
        ASSERT_TRUE(cl.wait_messages(1));
        EXPECT_EQ(cl.messages[0].data, "auth:required");
        const std::string full = small_frame(WM_KIND_FULL);
        // Sessions without a header wait for a login text, so their state can be examined in
        // between. With a header the login may already be finished at this point, and these checks
        // would depend on timing.
        if (c.headers.empty()) {
            // Until logged in: no sid, no frames, no inbox.
            EXPECT_EQ(wm_server_client_count(s), int(joins));
            // The frame reaches the sessions admitted in earlier cases and not the waiting one, so
            // the result equals joins: 0 in the first case, 2 once both right logins are through.
            EXPECT_EQ(wm_server_send_binary(s, full.data(), uint32_t(full.size())), int(joins));
            cl.send_text(c.first_text);
        }
        ASSERT_TRUE(cl.wait_messages(2));
        EXPECT_EQ(cl.messages[1].data, c.admitted ? "auth:ok" : "auth:failed");
        if (c.admitted) {
            ASSERT_TRUE(joined(++joins));
            cl.send_text("after login");
            char buf[300];
            int sid = 0;
            ASSERT_TRUE(until(client_mgr, [&] { return wm_server_inbound_pop(s, &sid, buf, sizeof buf) == 0; }));
            EXPECT_EQ(std::string(buf), "after login"); // the login text itself never reaches the inbox
            EXPECT_EQ(sid, int(joins));
        } else {
            EXPECT_TRUE(cl.wait_closed());
            EXPECT_EQ(hooks_rec->join_count(), joins);
        }
    }
    EXPECT_EQ(wm_server_client_count(s), 2);
}

TEST_F(MirrorServer, SessionsThatDoNotLogInCloseAfterTenSeconds)
{
    wm_server_options o = options(1, "plain");
    // Two places, to show that a session counts against the limit before it has logged in: the
    // third client is refused while both wait.
    wm_server *s = start(2, &o);
    WsClient &a = connect();
    WsClient &b = connect();
    ASSERT_TRUE(a.wait_open() && b.wait_open());
    ASSERT_TRUE(a.wait_messages(1) && b.wait_messages(1));
    // Both places are taken by sessions that have not logged in yet.
    WsClient &c = connect();
    ASSERT_TRUE(c.wait_closed());
    // One millisecond short of the limit both sessions are still open, and b logs in. One more
    // millisecond closes a and leaves b alone, so the limit applies to sessions that are still
    // waiting for their login.
    g_now += 9999;
    pump(50);
    EXPECT_FALSE(a.closed);
    b.send_text("auth:plain");
    ASSERT_TRUE(b.wait_messages(2));
    EXPECT_EQ(b.messages[1].data, "auth:ok");
    g_now += 1;
    ASSERT_TRUE(a.wait_closed());
    pump(50);
    EXPECT_FALSE(b.closed);
    EXPECT_EQ(wm_server_client_count(s), 1);
    EXPECT_EQ(hooks_rec->leave_count(), 0u); // it never joined, so it never leaves
}

TEST_F(MirrorServer, FiveFailuresBarTheAddressForSixtySeconds)
{
    wm_server_options o = options(1, "right");
    start(4, &o);
    // Makes one login attempt and returns the server's answer. "refused" means that the session
    // did not open, "none" that it opened but gave no answer to the password. The connection is
    // closed at the end so that repeated attempts do not use up the four places.
    auto attempt = [&](const std::string &password) -> std::string {
        WsClient &cl = connect();
        if (!cl.wait_open())
            return "refused";
        cl.wait_messages(1);
        cl.send_text("auth:" + password);
        cl.wait_messages(2);
        std::string answer = cl.messages.size() >= 2 ? cl.messages[1].data : "none";
        bnet_conn_close(client_mgr, cl.conn);
        return answer;
    };
    testing::internal::CaptureStderr();
    // Four failures at 1000, 2000, 3000 and 4000 leave the clock at 5000, still one short of a
    // bar.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(attempt("wrong" + std::to_string(i)), "auth:failed");
        g_now += 1000;
    }
    // A time-out counts as a failure too: the fifth bars the address.
    {
        WsClient &idle = connect();
        ASSERT_TRUE(idle.wait_messages(1)); // "auth:required": the server's session has begun
        // The idle session began at 5000 and times out at 15000, which is the fifth failure. The
        // bar therefore runs from 15000 to 75000.
        g_now += 10000;
        ASSERT_TRUE(idle.wait_closed());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("127.0.0.1 barred for 60 s after 5 failed logins"), std::string::npos) << log;
    EXPECT_EQ(log.find("wrong"), std::string::npos); // passwords are never logged
    EXPECT_EQ(attempt("right"), "refused");
    HttpResult r = http(port, "GET", "/ws", upgrade_headers());
    EXPECT_EQ(r.status, 429);
    // Moves the clock to 64999, inside the bar, where even the right password is refused. The next
    // step leads to 75000, exactly 60 seconds after the bar began, and the login works. The
    // refused attempts in between did not lengthen it.
    g_now += 59999 - 10000;
    EXPECT_EQ(attempt("right"), "refused");
    g_now += 10001;
    EXPECT_EQ(attempt("right"), "auth:ok");
}

TEST_F(MirrorServer, EmptyPasswordRefusesEveryLogin)
{
    testing::internal::CaptureStderr();
    wm_server_options o = options(1, "");
    start(4, &o);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("every session"), std::string::npos);
    // "auth:" carries an empty password and would equal the configured one in a plain comparison,
    // yet it fails like any other. With the header below there are three failures, too few for a
    // bar to change the answers.
    for (const char *typed : {"auth:", "auth:x"}) {
        WsClient &cl = connect();
        ASSERT_TRUE(cl.wait_messages(1));
        cl.send_text(typed);
        ASSERT_TRUE(cl.wait_messages(2));
        EXPECT_EQ(cl.messages[1].data, "auth:failed");
    }
    WsClient &h = connect({{"Authorization", "Bearer anything"}});
    ASSERT_TRUE(h.wait_messages(2));
    EXPECT_EQ(h.messages[1].data, "auth:failed");
}

// ---------------------------------------------------------------- slow, stalled and greedy browsers

// The picture a test panel shows at step n: noise, so frames do not compress away.
struct Panel {
    static constexpr uint16_t W = 256, H = 128;
    std::vector<uint16_t> px = std::vector<uint16_t>(W * H, 0);
    // The fixed seed gives the same noise on each run, so frame sizes do not vary from run to run.
    std::mt19937 rng{11};
    uint32_t seq = 0;
    // Changes one 64 x 64 block and returns its rectangle frame.
    std::string change(int step)
    {
        // Steps go through eight blocks, four across and two down, and then start again. Step 5
        // gives column 1 of row 1, so bx = 64 and by = 64.
        const int bx = (step % 4) * 64, by = ((step / 4) % 2) * 64;
        std::vector<uint16_t> block(64 * 64);
        for (auto &v : block)
            v = static_cast<uint16_t>(rng());
        // The block goes into the panel's own picture as well as into the frame, so full() and the
        // final comparisons see what the rectangles have described.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                px[(by + y) * W + bx + x] = block[y * 64 + x];
        return make_frame(WM_KIND_RECT, W, H, uint16_t(bx), uint16_t(by), uint16_t(bx + 63), uint16_t(by + 63), ++seq,
                          block);
    }
    // Carries the number of the last rectangle without using up a new one, since the picture is
    // the state after that rectangle.
    std::string full() { return make_frame(WM_KIND_FULL, W, H, 0, 0, W - 1, H - 1, seq, px); }
};

// Applies frames the way the browser page does.
struct Screen {
    std::vector<uint16_t> px = std::vector<uint16_t>(Panel::W * Panel::H, 0);
    bool apply(const std::string &msg)
    {
        wm_frame_header h{};
        if (msg.size() < WM_FRAME_HEADER_SIZE ||
            wm_frame_decode_header(reinterpret_cast<const uint8_t *>(msg.data()), &h) != 0)
            return false;
        // The corners are inclusive, so one is added: 64 to 127 is 64 pixels wide.
        const uint32_t w = h.x2 - h.x1 + 1u, hh = h.y2 - h.y1 + 1u;
        void *out = nullptr;
        uint32_t len = 0;
        // The unpacked size is known from the rectangle, two bytes per pixel. It is passed as the
        // limit and compared afterwards, so a payload that is too short is reported as a bad frame
        // and not drawn in part.
        if (wm_inflate(msg.data() + WM_FRAME_HEADER_SIZE, h.payload_len, 2 * w * hh, &out, &len) != 0 ||
            len != 2 * w * hh)
            return false;
        const auto *src = static_cast<const uint16_t *>(out);
        // The unpacked rows lie close together while those of the screen are Panel::W apart, so
        // the copy goes row by row.
        for (uint32_t y = 0; y < hh; ++y)
            std::memcpy(&px[(h.y1 + y) * Panel::W + h.x1], src + y * w, w * 2);
        lv_free(out);
        return true;
    }
};

// The pump of the test panel: rectangles as the panel changes, whole screens when asked.
void pump_frames(wm_server *s, Panel &panel, int steps, int every_ms, const std::function<void()> &between,
                 uint64_t clock_step_ms)
{
    // The rectangle is offered first and a whole screen after it, so a session that was passed
    // over gets a picture that already includes this change. Whatever tier bits the mask holds,
    // the screen goes to all ready sessions. With a clock step of 0 the server's time stands still
    // however long the loop takes.
    for (int i = 0; i < steps; ++i) {
        const std::string rect = panel.change(i);
        wm_server_send_binary(s, rect.data(), uint32_t(rect.size()));
        if (wm_server_take_force_full_mask(s)) {
            const std::string full = panel.full();
            wm_server_send_binary(s, full.data(), uint32_t(full.size()));
        }
        between();
        std::this_thread::sleep_for(std::chrono::milliseconds(every_ms));
        g_now += clock_step_ms;
    }
}

TEST_F(MirrorServer, SlowBrowserEndsWithTheRightPicture)
{
    wm_server *s = start();
    wm_server_set_default_visible(s, 1);
    RawWs slow;
    ASSERT_TRUE(slow.open(port));
    WsClient &fast = connect();
    ASSERT_TRUE(fast.wait_open());
    ASSERT_TRUE(joined(2));
    Panel panel;
    Screen slow_screen, fast_screen;
    size_t slow_bytes = 0, fast_seen = 0;
    std::atomic<bool> reading{true}, slow_phase{true};
    std::atomic<bool> bad{false};
    // Guards slow_screen and slow_bytes, which the reader thread updates while the main thread
    // compares the picture.
    std::mutex sm;
    // About 100 KB/s (1 KiB every 10 ms) while the panel changes; then it catches up.
    std::thread reader([&] {
        while (reading.load()) {
            long n = slow.read_some(slow_phase.load() ? 1024 : 256 * 1024);
            if (n < 0)
                break;
            Message m;
            bool close_frame;
            std::lock_guard<std::mutex> l(sm);
            slow_bytes += size_t(n);
            while (slow.next(&m, &close_frame))
                if (m.binary && !slow_screen.apply(m.data))
                    bad = true;
            if (slow_phase.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            else if (n == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Polls without waiting and applies messages from fast_seen onwards, so calling it again does
    // not draw a frame twice. It runs between frames on the main thread, which keeps the fast
    // browser up to date.
    auto drain_fast = [&] {
        bnet_mgr_poll(client_mgr, 0);
        for (; fast_seen < fast.messages.size(); ++fast_seen)
            if (fast.messages[fast_seen].binary && !fast_screen.apply(fast.messages[fast_seen].data))
                bad = true;
    };
    // ~8 KiB rectangles every 2 ms, about 10 MB in all: far more than the socket buffers hold
    // and than 100 KB/s takes away.
    pump_frames(s, panel, 1200, 2, drain_fast, 2);
    // Roughly what a session would get if nothing were skipped: 1200 rectangles of 8200 bytes make
    // 9,840,000. The last check wants the slow browser below three quarters of that, 7,380,000.
    const size_t offered = size_t(panel.seq) * 8200;
    slow_phase = false;
    // The panel stands still; the pump keeps serving full-frame requests.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(25);
    bool same = false;
    // The slow session has missed rectangles, so it can match the panel again only through a whole
    // screen. Requests for one are paced by the injected clock, which is why the loop has to move
    // g_now as well as wait.
    while (!same && std::chrono::steady_clock::now() < end) {
        if (wm_server_take_force_full_mask(s)) {
            const std::string full = panel.full();
            wm_server_send_binary(s, full.data(), uint32_t(full.size()));
        }
        drain_fast();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        g_now += 20;
        std::lock_guard<std::mutex> l(sm);
        same = slow_screen.px == panel.px;
    }
    // The fast browser's last messages may still be on their way.
    EXPECT_TRUE(until(nullptr, [&] {
        if (wm_server_take_force_full_mask(s)) {
            const std::string full = panel.full();
            wm_server_send_binary(s, full.data(), uint32_t(full.size()));
        }
        g_now += 2;
        drain_fast();
        return fast_screen.px == panel.px;
    }));
    reading = false;
    // Joined before the results are read, so slow_bytes needs no lock below. The checks since the
    // thread was started use EXPECT: an ASSERT would return from the test with the thread still
    // joinable, and its destructor would end the program.
    reader.join();
    EXPECT_FALSE(bad.load());
    EXPECT_TRUE(same);
    EXPECT_EQ(wm_server_backlog_kicks(s), 0);
    EXPECT_EQ(wm_server_client_count(s), 2);
    // Rectangles were skipped rather than queued for it up to the cap.
    EXPECT_LT(slow_bytes, offered * 3 / 4);
}

TEST_F(MirrorServer, GreedyBacklogIsKickedWhileOthersAreServed)
{
    wm_server *s = start();
    wm_server_set_default_visible(s, 1);
    RawWs dead;
    ASSERT_TRUE(dead.open(port));
    // Waiting here before the second client connects fixes the sids: the one that does not read is
    // 1, the live one is 2.
    ASSERT_TRUE(joined(1));
    WsClient &live = connect();
    ASSERT_TRUE(live.wait_open());
    ASSERT_TRUE(joined(2));
    // Texts have no slow-session rule: they fill the queue to the 4 MiB cap.
    const std::string chunk(64 * 1024, 'x');
    int sent = 0;
    // The cap equals 64 chunks of 64 KiB. The limit of 200 turns leaves room for what the sockets
    // take on top and still ends the loop if no kick comes. Polling in each turn lets the live
    // session receive its pings.
    for (int i = 0; i < 200 && wm_server_backlog_kicks(s) == 0; ++i) {
        if (wm_server_send_text(s, 1, chunk.c_str()) > 0)
            ++sent;
        wm_server_send_text(s, 2, "ping");
        bnet_mgr_poll(client_mgr, 1);
    }
    EXPECT_EQ(wm_server_backlog_kicks(s), 1);
    EXPECT_GT(sent, 10);
    ASSERT_TRUE(left(1));
    EXPECT_EQ(hooks_rec->leaves[0], 1);
    EXPECT_EQ(wm_server_client_count(s), 1);
    const std::string full = small_frame(WM_KIND_FULL);
    EXPECT_EQ(wm_server_send_binary(s, full.data(), uint32_t(full.size())), 1);
    ASSERT_TRUE(until(client_mgr, [&] { return live.binaries() == 1; }));
    EXPECT_FALSE(live.closed);
    // The cap itself is allowed: a full 4 MiB fits an empty queue, and one byte more, whether
    // already waiting or new, does not.
    EXPECT_EQ(wm_server_backlog_would_exceed(0, WM_BACKLOG_CAP), 0);
    EXPECT_EQ(wm_server_backlog_would_exceed(1, WM_BACKLOG_CAP), 1);
    EXPECT_EQ(wm_server_backlog_would_exceed(0, WM_BACKLOG_CAP + 1), 1);
    // The first number is what was queued, the second the payload. A server frame has a header of
    // 2 bytes up to 125 bytes of payload, 4 up to 65535 and 10 above, so 127, 130 and 65546 are
    // complete. 65540 is six bytes short for a payload of 65536 and counts as not fully queued.
    EXPECT_EQ(wm_ws_send_fully_queued(127, 125), 1);
    EXPECT_EQ(wm_ws_send_fully_queued(130, 126), 1);
    EXPECT_EQ(wm_ws_send_fully_queued(65546, 65536), 1);
    EXPECT_EQ(wm_ws_send_fully_queued(65540, 65536), 0);
}

TEST_F(MirrorServer, BrowserThatStopsReadingIsDroppedAfterTheStallTime)
{
    wm_server_options o = options(1, kStored, 2000);
    wm_server *s = start(2, &o);
    wm_server_set_default_visible(s, 1);
    RawWs dead;
    ASSERT_TRUE(dead.open(port));
    ASSERT_TRUE(dead.send_text("auth:open sesame"));
    // The silent session has to join first so that it gets sid 1, which the leave is checked
    // against. RawWs reads when told to, and after the login text nothing here tells it to.
    ASSERT_TRUE(joined(1));
    WsClient &live = connect({{"Authorization", "Bearer open sesame"}});
    ASSERT_TRUE(joined(2));
    Panel panel;
    Screen live_screen;
    size_t seen = 0;
    uint64_t dead_since = 0;
    bool dropped = false;
    auto watch = [&] {
        bnet_mgr_poll(client_mgr, 0);
        for (; seen < live.messages.size(); ++seen)
            if (live.messages[seen].binary)
                live_screen.apply(live.messages[seen].data);
        // Notes the server time when the first leave is seen. The hook itself records no time, so
        // the value can be later than the drop by the steps between two calls.
        if (!dropped && hooks_rec->leave_count() == 1) {
            dropped = true;
            dead_since = g_now.load();
        }
    };
    // Frames only, with the clock standing still: the dead session's socket buffers fill and its
    // queue passes the slow mark, never the 4 MiB cap; its last progress is at stood.
    const uint64_t stood = g_now.load();
    // A thousand frames go out with a clock step of 0. The stall time cannot pass, so being slow
    // must not be enough for a drop, as the next line checks.
    pump_frames(s, panel, 1000, 1, watch, 0);
    ASSERT_FALSE(dropped);
    // Time moves on in 50 ms steps while the panel keeps changing.
    const size_t before = live.binaries();
    // Up to 5000 ms of server time in steps of 50; the drop is due after 2000, so in about 40
    // steps. The loop ends at the first leave, which keeps dead_since close to it.
    for (int i = 0; i < 100 && !dropped; ++i)
        pump_frames(s, panel, 1, 5, watch, 50);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(hooks_rec->leaves[0], 1);
    EXPECT_EQ(wm_server_backlog_kicks(s), 0);
    EXPECT_GE(dead_since - stood, 2000u);
    EXPECT_LE(dead_since - stood, 2000u + 100u); // the stall time plus one poll (and one test step)
    EXPECT_FALSE(live.closed);
    EXPECT_GT(live.binaries(), before);
    // The live browser kept up throughout.
    for (int i = 0; i < 50; ++i) {
        if (wm_server_take_force_full_mask(s)) {
            const std::string full = panel.full();
            wm_server_send_binary(s, full.data(), uint32_t(full.size()));
        }
        watch();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(live_screen.px, panel.px);
    // The freed place is taken by a new browser.
    WsClient &next = connect({{"Authorization", "Bearer open sesame"}});
    // Both places were in use, so this login succeeds only if the dropped session has given its
    // place back. The first message is the request to log in, the second the answer.
    ASSERT_TRUE(next.wait_messages(2));
    EXPECT_EQ(next.messages[1].data, "auth:ok");
    EXPECT_EQ(wm_server_client_count(s), 2);
}

// ---------------------------------------------------------------- hostile and vanished clients

int open_descriptors()
{
    int n = 0;
    for (const auto &e : fs::directory_iterator("/proc/self/fd")) {
        (void)e;
        ++n;
    }
    return n;
}

// One connection on a plain socket: the request is sent whole, then what the server answers is
// collected until it closes or the time runs out.
struct RawHttp {
    int fd = -1;
    std::string answer;
    bool closed = false;
    RawHttp(uint16_t port, const std::string &request)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // MSG_NOSIGNAL turns a send to a peer that has already closed into an error; without it
        // the signal SIGPIPE would end the test program.
        if (::connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0)
            ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    }
    ~RawHttp()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool wait_closed(int timeout_ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (!closed && std::chrono::steady_clock::now() < end) {
            pollfd p{fd, POLLIN, 0};
            // Waits in slices of 10 ms so that the time limit is checked again even when no data
            // arrives. A receive of zero or an error both count as closed, since a reset ends the
            // connection just as well.
            if (::poll(&p, 1, 10) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                closed = true;
            else
                answer.append(buf, static_cast<size_t>(n));
        }
        return closed;
    }
};

std::string upgrade_request(uint16_t port, const std::string &method, const std::string &version,
                            const std::string &connection)
{
    std::string r = method + " /ws " + version + "\r\nHost: 127.0.0.1:" + std::to_string(port) +
                    "\r\nUpgrade: websocket\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                    "Sec-WebSocket-Version: 13\r\n";
    // An empty value leaves the header out, which is a different case from a header that lacks the
    // word upgrade.
    if (!connection.empty())
        r += "Connection: " + connection + "\r\n";
    if (method == "POST")
        r += "Content-Length: 0\r\n";
    return r + "\r\n";
}

TEST_F(MirrorServer, BadUpgradesAreAnsweredAndTheirSocketsReleased)
{
    start(4);
    struct Case {
        const char *what, *method, *version, *connection;
    };
    const Case cases[] = {
        {"POST", "POST", "HTTP/1.1", "Upgrade"},
        {"HTTP/1.0", "GET", "HTTP/1.0", "Upgrade"},
        {"Connection without upgrade", "GET", "HTTP/1.1", "keep-alive"},
        {"no Connection header", "GET", "HTTP/1.1", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RawHttp raw(port, upgrade_request(port, c.method, c.version, c.connection));
        // The answer has to be followed by a close from the server: a reply alone, with the socket
        // left open, would run into the 2 seconds. The rfind at position 0 then tests that the
        // answer begins with the status line.
        ASSERT_TRUE(raw.wait_closed(2000)) << raw.answer;
        EXPECT_EQ(raw.answer.rfind("HTTP/1.1 400", 0), 0u) << raw.answer;
    }
    // Clients that leave at once must not leave the server holding their sockets.
    const int before = open_descriptors();
    {
        std::vector<std::unique_ptr<RawHttp>> many;
        for (int i = 0; i < 50; ++i)
            many.push_back(std::make_unique<RawHttp>(port, upgrade_request(port, "POST", "HTTP/1.1", "Upgrade")));
        pump(50);
    }
    EXPECT_TRUE(until(
        nullptr, [&] { return open_descriptors() <= before; }, 3000))
        << open_descriptors() << " descriptors open, " << before << " before";
    HttpResult page = http(port, "GET", "/");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "<html>mirror</html>");
}

// The browser's Close frame ends the session at once, although the peer keeps TCP open.
TEST_F(MirrorServer, ClosedSessionFreesItsPlaceAtOnce)
{
    // One place in all, so the new client at the end can join only if the closed session no longer
    // counts.
    wm_server *s = start(1);
    RawWs raw;
    ASSERT_TRUE(raw.open(port));
    ASSERT_TRUE(joined(1));
    const auto sent = std::chrono::steady_clock::now();
    // The payload is the status code of the close frame in network byte order: 0x03e8 is 1000, a
    // normal closure.
    ASSERT_TRUE(raw.send_raw(client_frame(8, std::string("\x03\xe8", 2))));
    bool close_frame = false, tcp_closed = false;
    Message m;
    ASSERT_TRUE(until(
        nullptr,
        [&] {
            // The test keeps its end of the connection open and reads on, so a negative result
            // means that the server closed it. The wait wants both that and the leave hook.
            if (raw.read_some(4096) < 0)
                tcp_closed = true;
            while (!close_frame && raw.next(&m, &close_frame)) {
            }
            return tcp_closed && hooks_rec->leave_count() == 1;
        },
        4000));
    EXPECT_TRUE(close_frame); // answered before TCP was closed
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(2000));
    WsClient &next = connect();
    ASSERT_TRUE(next.wait_open());
    ASSERT_TRUE(joined(2));
    EXPECT_EQ(wm_server_client_count(s), 1);
}

// An address barred after five failures stays barred however many other addresses fail; when
// every record bars an address, new addresses are refused instead of lifting a bar.
TEST_F(MirrorServer, LoginBarHoldsAgainstManyAddresses)
{
    wm_server_options o = options(1, "right");
    // Listening on all addresses lets clients from different loopback addresses reach the server,
    // so one machine can play many peers.
    o.listen_address = "0.0.0.0";
    start(4, &o);
    // "auth:failed" or "auth:ok" as answered, "refused" when no session opened.
    auto attempt = [&](const std::string &from, const std::string &password) -> std::string {
        RawWs raw;
        if (!raw.open(port, 16 * 1024, from.c_str()))
            return "refused";
        if (!raw.send_text("auth:" + password))
            return "refused";
        std::string last;
        bool close_frame = false;
        Message m;
        until(
            nullptr,
            [&] {
                const long n = raw.read_some(4096);
                while (raw.next(&m, &close_frame) && !close_frame)
                    if (m.data != "auth:required")
                        last = m.data;
                return !last.empty() || n < 0;
            },
            3000);
        return last.empty() ? "none" : last;
    };
    auto address = [](int i) { return "127.0.1." + std::to_string(i); };
    // Address 1 collects five failures and is barred; 32 others then fail once each. That is 33
    // addresses for 32 records, so one has to make way, and it must not be the barred one.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(attempt(address(1), "wrong"), "auth:failed");
    for (int i = 2; i <= 33; ++i)
        ASSERT_EQ(attempt(address(i), "wrong"), "auth:failed") << address(i);
    EXPECT_EQ(attempt(address(1), "right"), "refused");
    EXPECT_EQ(attempt(address(2), "right"), "auth:ok"); // one failure bars nobody

    // 32 barred addresses take every record: a 33rd address may not sign in for the bar time.
    g_now += 61000;
    testing::internal::CaptureStderr();
    for (int i = 100; i < 132; ++i)
        for (int k = 0; k < 5; ++k)
            ASSERT_EQ(attempt(address(i), "wrong"), "auth:failed") << address(i);
    // This address has no record and none can be freed, so its failure brings on the general
    // refusal. Address 201 has not failed before and is turned away all the same.
    EXPECT_EQ(attempt(address(200), "wrong"), "auth:failed");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("sign-ins from other addresses refused for 60 s"), std::string::npos) << log;
    EXPECT_EQ(attempt(address(201), "right"), "refused");
    EXPECT_EQ(attempt(address(100), "right"), "refused");
    // One millisecond past the bar time, both the general refusal and the bars on the single
    // addresses have ended.
    g_now += 60001;
    EXPECT_EQ(attempt(address(201), "right"), "auth:ok");
    EXPECT_EQ(attempt(address(100), "right"), "auth:ok");
}

// A browser that vanished without a FIN neither reads nor answers pings; it is found by the
// keep-alive ping and its place freed within half a minute, even on a static screen.
TEST_F(MirrorServer, DeadPeerIsFoundWithinThirtySeconds)
{
    wm_server *s = start(1);
    RawWs dead;
    ASSERT_TRUE(dead.open(port));
    ASSERT_TRUE(joined(1));
    const auto opened = std::chrono::steady_clock::now();
    // The injected clock is not moved here, so the search for dead peers has to run on real time
    // and the test waits for it. until gets null and nothing reads from dead, so pings stay
    // unanswered. The wait is a little longer than the 30 seconds checked below, so a late leave
    // fails on its time.
    ASSERT_TRUE(until(
        nullptr, [&] { return hooks_rec->leave_count() == 1; }, 32000));
    EXPECT_LT(std::chrono::steady_clock::now() - opened, std::chrono::seconds(30));
    EXPECT_EQ(wm_server_client_count(s), 0);
}

} // namespace
