// The web mirror's cost per frame on an 800x480 RGB565 panel (never a test):
//  1. DEFLATE alone, whole-buffer raw DEFLATE of a full frame and of a typical update's
//     rectangles: LodePNG (window 1024, no lazy matching, as first specified), zlib level 1 (the
//     mirror's), libdeflate levels 1 and 6.
//  2. The whole pipeline: change three values, a bar and a gauge (or the whole screen), render,
//     flush observer, ring, pump, DEFLATE, server, three loopback clients inflating; the time from
//     the change until all three have inflated every rectangle, and the bytes sent per update.
//  3. The longest hold of the server's lock while three clients take full frames.
//  4. The mirror's own costs against their goals: a full frame's encode and send to three
//     sessions, the flush observer's share of a whole-screen redraw on the toolkit thread, one
//     label change's pump round (update, DEFLATE, sends to three sessions), and the CPU time the
//     idle mirror (no session) takes on the toolkit and the server thread.
// Usage: bench_webmirror_pipeline [rounds]   (default 40; medians and the slowest round are printed)
#include <lodepng.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lvgl.h"
#include "src/test/lv_test_display.h"
#include "webmirror.h"
#include "wm_frame.h"
#include "wm_frame_source.h"
#include "wm_ring.h"
#include "wm_server.h"
#include "wm_test_client.h"

#include <sys/resource.h>
#include <time.h>
#include <thread>

namespace
{

// The display, the ring, the frame headers and the row arithmetic in rect_pixels all take their
// size from W and H, so the two must change together.
constexpr int W = 800;
constexpr int H = 480;

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The toolkit's tick source, registered in main. It reads the same steady clock as the
// measurements. The cast keeps the low 32 bits, so the value wraps after about 49.7 days, and
// elapsed time has to be taken by unsigned subtraction.
uint32_t tick_ms()
{
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

// Samples of one measurement, in milliseconds. Both results are 0 when nothing was added.
struct Stats {
    std::vector<double> v;
    void add(double x) { v.push_back(x); }
    // Sorts the samples in place, so their order of arrival is lost. With an even count the upper
    // of the two middle samples is taken: 40 samples give index 20, the 21st smallest.
    double median()
    {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    double max() { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
};

// ------------------------------------------------------------------ the panel

struct Panel {
    // The widgets that the benchmarks change after the panel is built. The screen owns them; these
    // are plain pointers that stay valid as long as the screen keeps its children.
    lv_obj_t *values[8]{};
    lv_obj_t *bar = nullptr;
    lv_obj_t *gauge = nullptr;
};

Panel build_panel()
{
    Panel p;
    lv_obj_t *scr = lv_screen_active();
    lv_obj_set_style_bg_color(scr, lv_color_hex(0x20252b), 0);
    lv_obj_t *header = lv_obj_create(scr);
    lv_obj_set_size(header, W, 48);
    lv_obj_set_style_bg_color(header, lv_color_hex(0x0f2438), 0);
    lv_obj_t *title = lv_label_create(header);
    lv_label_set_text(title, "Filling line 3");
    lv_obj_align(title, LV_ALIGN_LEFT_MID, 12, 0);
    for (int i = 0; i < 8; ++i) {
        lv_obj_t *card = lv_obj_create(scr);
        // Four cards to a row: card 5 lands in column 1, row 1, at x = 16 + 146 = 162 and y = 64 +
        // 110 = 174. Cards of 134x96 leave gaps of 12 and 14 pixels.
        lv_obj_set_pos(card, 16 + (i % 4) * 146, 64 + (i / 4) * 110);
        lv_obj_set_size(card, 134, 96);
        lv_obj_t *name = lv_label_create(card);
        lv_label_set_text_fmt(name, "Sensor %d", i + 1);
        lv_obj_align(name, LV_ALIGN_TOP_LEFT, 0, 0);
        p.values[i] = lv_label_create(card);
        lv_label_set_text(p.values[i], "0.0");
        lv_obj_set_style_text_font(p.values[i], &lv_font_montserrat_26, 0);
        lv_obj_align(p.values[i], LV_ALIGN_BOTTOM_LEFT, 0, 0);
    }
    for (int i = 0; i < 6; ++i) {
        lv_obj_t *button = lv_button_create(scr);
        // A step of 98 with a width of 88 leaves 10 pixels between buttons; the last starts at 16
        // + 5 * 98 = 506.
        lv_obj_set_pos(button, 16 + i * 98, 300);
        lv_obj_set_size(button, 88, 48);
        lv_obj_t *label = lv_label_create(button);
        lv_label_set_text_fmt(label, "F%d", i + 1);
        lv_obj_center(label);
    }
    // The bar and the arc keep the toolkit's default range of 0 to 100, which is why update_panel
    // takes their values modulo 101.
    p.bar = lv_bar_create(scr);
    lv_obj_set_pos(p.bar, 16, 380);
    lv_obj_set_size(p.bar, 570, 28);
    p.gauge = lv_arc_create(scr);
    lv_obj_set_pos(p.gauge, 610, 90);
    lv_obj_set_size(p.gauge, 170, 170);
    return p;
}

// A typical update: three values, the bar and the gauge.
void update_panel(Panel &p, int round)
{
    // Round 1 writes "7.1", "20.1" and "33.1". The digit after the point differs between
    // consecutive rounds, so each round really changes the text and there is something to redraw.
    for (int i = 0; i < 3; ++i)
        lv_label_set_text_fmt(p.values[i], "%d.%d", (round * 7 + i * 13) % 1000, round % 10);
    // Without animation the new value is complete in the next refresh; an animated bar would
    // spread one update over several frames. Steps of 9 and 11 modulo 101 never repeat a value
    // from one round to the next.
    lv_bar_set_value(p.bar, (round * 9) % 101, LV_ANIM_OFF);
    lv_arc_set_value(p.gauge, (round * 11) % 101);
}

// Points into the display's active buffer and copies nothing, so the pixels change with the next
// refresh. Callers treat the buffer as one full screen of W pixels per row without padding.
const uint16_t *screen_pixels(lv_display_t *disp)
{
    return reinterpret_cast<const uint16_t *>(lv_display_get_buf_active(disp)->data);
}

// Copies a rectangle out of the screen into tightly packed rows. Both corners of an area are
// inclusive, hence the + 1: x1 = 10 and x2 = 19 are 10 pixels, 20 bytes a row.
std::vector<uint8_t> rect_pixels(lv_display_t *disp, const lv_area_t &a)
{
    const uint16_t *px = screen_pixels(disp);
    std::vector<uint8_t> out;
    for (int32_t y = a.y1; y <= a.y2; ++y) {
        // The offset is counted in 16-bit pixels, so it has to be added before the cast to bytes.
        const uint8_t *row = reinterpret_cast<const uint8_t *>(px + y * W + a.x1);
        out.insert(out.end(), row, row + (a.x2 - a.x1 + 1) * 2);
    }
    return out;
}

// ------------------------------------------------------------------ 1. the codecs

struct Codec {
    const char *name;
    // Only the size is returned and the compressed data is dropped, so a timed call also includes
    // allocating and releasing the output.
    std::function<size_t(const std::vector<uint8_t> &)> compress; // compressed bytes, 0 on failure
};

std::vector<Codec> codecs()
{
    std::vector<Codec> list;
    list.push_back({"LodePNG (window 1024, no lazy)", [](const std::vector<uint8_t> &in) -> size_t {
                        LodePNGCompressSettings s;
                        // Fills in the library's defaults, so it must come before the two settings
                        // that differ from them.
                        lodepng_compress_settings_init(&s);
                        s.windowsize = 1024;
                        s.lazymatching = 0;
                        unsigned char *out = nullptr;
                        size_t size = 0;
                        const unsigned rc = lodepng_deflate(&out, &size, in.data(), in.size(), &s);
                        // Released on success and on failure alike: out starts as null, and
                        // freeing null does nothing.
                        std::free(out);
                        return rc ? 0 : size;
                    }});
    list.push_back({"zlib level 1 (the mirror's)", [](const std::vector<uint8_t> &in) -> size_t {
                        void *out = nullptr;
                        uint32_t size = 0;
                        if (wm_deflate(in.data(), static_cast<uint32_t>(in.size()), &out, &size) != 0)
                            return 0;
                        // This buffer goes back through the toolkit's allocator, unlike LodePNG's,
                        // which was released with std::free.
                        lv_free(out);
                        return size;
                    }});
    for (int level : {1, 6}) {
        list.push_back({level == 1 ? "libdeflate level 1" : "libdeflate level 6",
                        [level](const std::vector<uint8_t> &in) -> size_t {
                            // One compressor per level, made on first use and kept, so only the
                            // first call pays for its allocation. Both levels come from the same
                            // lambda expression and share this array; the 13 slots cover
                            // libdeflate's levels 0 to 12.
                            static libdeflate_compressor *c[13] = {};
                            if (!c[level])
                                c[level] = libdeflate_alloc_compressor(level);
                            // The bound is the worst case for this input size, so the compressor
                            // cannot run out of room.
                            std::vector<uint8_t> out(libdeflate_deflate_compress_bound(c[level], in.size()));
                            return libdeflate_deflate_compress(c[level], in.data(), in.size(), out.data(), out.size());
                        }});
    }
    return list;
}

// Captures its input once, a whole frame and the rectangles of one update, and gives every codec
// the same bytes. The toolkit takes no part in the timed loops.
void bench_codecs(lv_display_t *disp, Panel &panel, int rounds)
{
    lv_obj_invalidate(lv_screen_active());
    lv_refr_now(disp);
    const lv_area_t full{0, 0, W - 1, H - 1};
    const std::vector<uint8_t> frame = rect_pixels(disp, full);
    // Clearing the log after the full redraw leaves only the areas flushed by the update that
    // follows.
    lv_test_display_clear_flush_log(disp);
    update_panel(panel, 1);
    lv_refr_now(disp);
    std::vector<std::vector<uint8_t>> rects;
    size_t update_raw = 0;
    for (uint32_t i = 0; i < lv_test_display_get_flush_count(disp); ++i) {
        // The pixels are copied right after the refresh, while the screen still shows this update.
        rects.push_back(rect_pixels(disp, *lv_test_display_get_flush_area(disp, i)));
        update_raw += rects.back().size();
    }
    std::printf("\n1. DEFLATE alone (median of %d)\n", rounds);
    std::printf("%-32s %12s %12s %14s %12s\n", "codec", "full ms", "full bytes", "update ms", "update bytes");
    for (const Codec &c : codecs()) {
        Stats tf, tu;
        size_t bf = 0, bu = 0;
        for (int r = 0; r < rounds; ++r) {
            auto t0 = Clock::now();
            bf = c.compress(frame);
            tf.add(ms_since(t0));
            t0 = Clock::now();
            // Starts again each round, so the printed size is that of one update and not the sum
            // over all rounds.
            bu = 0;
            // Each rectangle is compressed as a stream of its own, so no match can reach from one
            // rectangle into another.
            for (const auto &rect : rects)
                bu += c.compress(rect);
            tu.add(ms_since(t0));
        }
        std::printf("%-32s %12.2f %12zu %14.3f %12zu\n", c.name, tf.median(), bf, tu.median(), bu);
    }
    std::printf("(raw: full frame %zu bytes; the update %zu rectangles, %zu bytes)\n", frame.size(), rects.size(),
                update_raw);
}

// ------------------------------------------------------------------ 2. the pipeline

struct Watcher {
    std::unique_ptr<wmtest::WsClient> ws;
    // Index just past the last message handled. inflate_new runs again and again as a polling
    // condition, and this keeps it from inflating a message twice.
    size_t seen = 0; // messages inflated so far
};

// Inflates every new frame message of every client; true once each has inflated `want` new
// messages (or one full frame) since `from`.
bool inflate_new(std::vector<Watcher> &watchers, const std::vector<size_t> &from, int want, size_t *bytes)
{
    // Each call counts again from the start position, so got is the total since then and not the
    // growth since the last call. Only the inflating is limited to messages not seen before.
    bool all = true;
    for (size_t i = 0; i < watchers.size(); ++i) {
        Watcher &w = watchers[i];
        int got = 0;
        bool full = false;
        for (size_t m = from[i]; m < w.ws->messages.size(); ++m) {
            const auto &msg = w.ws->messages[m];
            // Text messages, and below them binary ones whose header does not decode, are passed
            // over and do not count towards want.
            if (!msg.binary)
                continue;
            wm_frame_header h;
            const uint8_t *data = reinterpret_cast<const uint8_t *>(msg.data.data());
            if (wm_frame_decode_header(data, &h) != 0)
                continue;
            if (m >= w.seen) {
                void *out = nullptr;
                uint32_t len = 0;
                // The exact raw size of the rectangle at two bytes a pixel, corners inclusive. A
                // whole screen gives 2 * 800 * 480 = 768000 bytes.
                const uint32_t cap = 2u * (h.x2 - h.x1 + 1) * (h.y2 - h.y1 + 1);
                if (wm_inflate(data + WM_FRAME_HEADER_SIZE, h.payload_len, cap, &out, &len) == 0)
                    lv_free(out);
                w.seen = m + 1;
                // Bytes are added for the first client only, so the printed figure is what one
                // client receives, not the sum of three.
                if (i == 0 && bytes)
                    *bytes += msg.data.size();
            }
            ++got;
            full = full || h.kind == WM_KIND_FULL;
        }
        // With want at 0 a count would be met at once, so then only a full frame will do; the wait
        // for the first picture relies on this. Otherwise a full frame also stands in for any
        // number of rectangles.
        all = all && (full || (want > 0 && got >= want));
    }
    return all;
}

// Drives the toolkit, with the mirror's work in its timers, and the three clients from this one
// thread. Every wait must therefore go through pump: blocking elsewhere would stop the frames
// being waited for.
void bench_pipeline(lv_display_t *disp, Panel &panel, int rounds)
{
    const std::string root = (std::filesystem::temp_directory_path() / "bench_webmirror_root").string();
    std::filesystem::create_directories(root);
    webmirror_options opts{};
    std::vector<char> webroot(root.begin(), root.end());
    // The characters copied from the string do not include its terminator, so it is added here.
    // The vector lives until after webmirror_stop, so the pointer in opts stays valid for the
    // whole run.
    webroot.push_back('\0');
    opts.webroot = webroot.data();
    opts.auth = 0;
    opts.max_clients = 4;
    const uint16_t port = wmtest::free_port();
    if (webmirror_start(port, &opts) != 0) {
        std::printf("\n2. pipeline: webmirror_start failed\n");
        return;
    }
    bnet_mgr *mgr = bnet_mgr_create();
    std::vector<Watcher> watchers(3);
    for (Watcher &w : watchers)
        w.ws = std::make_unique<wmtest::WsClient>(mgr, port);
    // Runs timers and client polling in turn until done() holds, or returns false after the
    // timeout. The condition is tested first, so one that already holds costs no extra round.
    auto pump = [&](const std::function<bool()> &done, int timeout_ms) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
        while (!done()) {
            if (Clock::now() > end)
                return false;
            lv_timer_handler();
            bnet_mgr_poll(mgr, 0);
        }
        return true;
    };
    std::vector<size_t> from(3, 0);
    if (!pump([&] { return inflate_new(watchers, from, 0, nullptr); }, 5000)) {
        std::printf("\n2. pipeline: the clients got no first frame\n");
    } else {
        for (const bool full : {false, true}) {
            Stats t, render, first;
            size_t bytes = 0;
            int rects = 0;
            for (int r = 0; r < rounds; ++r) {
                // Marks where each client's messages end before anything changes, so earlier
                // frames cannot count for this round.
                for (size_t i = 0; i < watchers.size(); ++i)
                    from[i] = watchers[i].ws->messages.size();
                size_t b = 0;
                const auto t0 = Clock::now();
                // bench_codecs left the panel at round 1, so starting at 2 makes the very first
                // update a real change.
                update_panel(panel, r + 2);
                if (full)
                    lv_obj_invalidate(lv_screen_active());
                lv_refr_now(disp);
                // All three times run from the same t0 and are cumulative: the first message
                // includes the render, and the total includes both, so they must not be added up.
                render.add(ms_since(t0));
                // The pump sets the update's rectangle count when it takes it from the ring.
                pump([&] { return watchers[0].ws->messages.size() > from[0]; }, 2000);
                first.add(ms_since(t0));
                // Has to be read after the wait above; read earlier, it would still describe the
                // previous update.
                const int want = webmirror_rects_last();
                pump([&] { return inflate_new(watchers, from, want, &b); }, 2000);
                t.add(ms_since(t0));
                bytes += b;
                rects += want;
            }
            std::printf("%-15s median %6.2f ms (render %5.2f, first message %5.2f), slowest %6.2f ms; "
                        "%zu bytes and %.1f messages per update\n",
                        full ? "full frame" : "typical update", t.median(), render.median(), first.median(), t.max(),
                        bytes / rounds, static_cast<double>(rects) / rounds);
        }
    }
    // The clients go before the manager they were created with, and the mirror is stopped before
    // its web root is deleted.
    watchers.clear();
    bnet_mgr_free(mgr);
    webmirror_stop();
    std::filesystem::remove_all(root);
}

// ------------------------------------------------------------------ 3. the server lock

// Polls until every client holds at least want binary messages (bounded).
void wait_all(bnet_mgr *mgr, const std::vector<std::unique_ptr<wmtest::WsClient>> &clients, size_t want)
{
    wmtest::until(
        mgr,
        [&] {
            // The count covers all messages a client still keeps, so want must grow from round to
            // round unless the caller clears them in between.
            for (const auto &c : clients)
                if (c->binaries() < want)
                    return false;
            return true;
        },
        3000);
}

// Uses the server alone, without ring or frame source: one message is built in advance and sent
// again each round, so neither rendering nor DEFLATE enters the times.
void bench_lock(lv_display_t *disp, int rounds)
{
    const std::string root = (std::filesystem::temp_directory_path() / "bench_webmirror_lock").string();
    std::filesystem::create_directories(root);
    wm_server *server = nullptr;
    wm_server_hooks hooks{};
    hooks.on_join = [](void *, int, const char *) {};
    hooks.on_leave = [](void *, int) {};
    const uint16_t port = wmtest::free_port();
    if (wm_server_start(&server, port, root.c_str(), 4, &hooks) != 0) {
        std::printf("3. lock: wm_server_start failed\n");
        return;
    }
    wm_server_set_default_visible(server, 1);
    lv_obj_invalidate(lv_screen_active());
    lv_refr_now(disp);
    void *payload = nullptr;
    uint32_t payload_len = 0;
    wm_deflate(screen_pixels(disp), W * H * 2, &payload, &payload_len);
    // Header and compressed pixels travel as one message. The payload is copied in behind the
    // header, after which the separate buffer can be released.
    std::vector<uint8_t> msg(WM_FRAME_HEADER_SIZE + payload_len);
    // The rectangle's last corner is inclusive, so the whole screen runs from 0,0 to 799,479.
    wm_frame_header h{WM_KIND_FULL, WM_ENCODING_DEFLATE, W, H, 0, 0, W - 1, H - 1, 1, payload_len};
    wm_frame_encode_header(msg.data(), &h);
    std::memcpy(msg.data() + WM_FRAME_HEADER_SIZE, payload, payload_len);
    lv_free(payload);

    bnet_mgr *mgr = bnet_mgr_create();
    std::vector<std::unique_ptr<wmtest::WsClient>> clients;
    for (int i = 0; i < 3; ++i)
        clients.push_back(std::make_unique<wmtest::WsClient>(mgr, port));
    // Waits for all three clients, so that the first timed frame already has its full number of
    // receivers.
    wmtest::until(
        mgr, [&] { return wm_server_visible_count(server) == 3; }, 3000);
    wm_server_max_lock_hold_us(server, 1);
    Stats t;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = Clock::now();
        wm_server_send_binary(server, msg.data(), static_cast<uint32_t>(msg.size()));
        // Nothing is cleared here, so after round r each client should hold r + 1 binary messages:
        // 1 after the first round, 40 after the fortieth.
        wait_all(mgr, clients, static_cast<size_t>(r + 1));
        t.add(ms_since(t0));
    }
    std::printf("3. longest server lock hold over %d full frames to 3 clients: %u us "
                "(send to all received: median %.2f ms)\n",
                rounds, wm_server_max_lock_hold_us(server, 0), t.median());
    clients.clear();
    bnet_mgr_free(mgr);
    wm_server_stop(server);
    std::filesystem::remove_all(root);
}

// ------------------------------------------------------------------ 4. the goals

double cpu_ms(clockid_t clock)
{
    timespec ts;
    clock_gettime(clock, &ts);
    // Joins seconds and nanoseconds into milliseconds: 2 s and 500000000 ns become 2500.
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The toolkit's loop for ms of real time: timers run when due, the thread sleeps in between.
int g_wakes = 0; // rounds of the last run_toolkit
void run_toolkit(int ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    g_wakes = 0;
    while (Clock::now() < end) {
        const uint32_t wait = lv_timer_handler();
        ++g_wakes;
        // The toolkit returns the time to its next timer, which can be very long or "none". The
        // cap of 50 ms makes the loop look at its end time regularly, so it overruns by about one
        // short sleep.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint32_t>(wait, 50)));
    }
}

// Takes the mirror apart to time its stages singly: first the observer, then encoding and sending
// through a bare server, and last the complete mirror at rest. One ring serves the first two parts
// and is released on both ways out of them.
void bench_goals(lv_display_t *disp, Panel &panel, int rounds)
{
    const std::string root = (std::filesystem::temp_directory_path() / "bench_webmirror_goals").string();
    std::filesystem::create_directories(root);

    // The flush observer's share of a whole-screen redraw.
    Stats plain, observed;
    wm_ring ring;
    wm_ring_init(&ring, W, H);
    wm_frame_source *source = nullptr;
    for (int r = 0; r < rounds; ++r) {
        // Plain and observed redraws alternate within each round, so a slow drift of the machine
        // affects both medians alike. Attaching and detaching stay outside the timed span.
        for (const bool with : {false, true}) {
            if (with)
                wm_frame_source_attach(&source, disp, &ring);
            lv_obj_invalidate(lv_screen_active());
            const auto t0 = Clock::now();
            lv_refr_now(disp);
            (with ? observed : plain).add(ms_since(t0));
            if (with)
                wm_frame_source_detach(source);
        }
    }
    const double p = plain.median(), o = observed.median();
    // The extra cost relative to the plain redraw: 10.0 ms against 10.2 ms prints +2.0 %.
    std::printf("4a. whole-screen redraw: %.3f ms, with the flush observer %.3f ms (+%.1f %%)\n", p, o,
                100.0 * (o - p) / p);

    // A full frame and a label change, each encoded and sent to three sessions.
    wm_server *server = nullptr;
    wm_server_hooks hooks{};
    const uint16_t port = wmtest::free_port();
    if (wm_server_start(&server, port, root.c_str(), 4, &hooks) != 0) {
        std::printf("4. goals: wm_server_start failed\n");
        wm_ring_free(&ring);
        return;
    }
    wm_server_set_default_visible(server, 1);
    bnet_mgr *mgr = bnet_mgr_create();
    std::vector<std::unique_ptr<wmtest::WsClient>> clients;
    for (int i = 0; i < 3; ++i)
        clients.push_back(std::make_unique<wmtest::WsClient>(mgr, port));
    wmtest::until(
        mgr, [&] { return wm_server_visible_count(server) == 3; }, 3000);
    // Waits for the clients, then empties their lists, so every round can wait for a count of 1
    // again. It runs after the sample is taken, so delivery is not part of the encode and send
    // time.
    auto drain = [&](size_t want) {
        wait_all(mgr, clients, want);
        for (auto &c : clients)
            c->messages.clear();
    };
    // The first whole screen each session waits for.
    wm_frame_header hdr{};
    const void *snap = nullptr;
    // Attached before the screen is invalidated, so that the whole redraw passes through the
    // observer into the ring.
    wm_frame_source_attach(&source, disp, &ring);
    lv_obj_invalidate(lv_screen_active());
    lv_refr_now(disp);
    Stats full, label;
    size_t label_bytes = 0;
    for (int r = 0; r < rounds; ++r) {
        // The pop is done before the clock starts, so the sample holds only encoding and sending.
        // No redraw happens between these rounds; each one sends the same picture.
        wm_ring_pop_full(&ring, &hdr, &snap);
        const auto t0 = Clock::now();
        wm_send_frame_sw(server, &hdr, static_cast<const uint16_t *>(snap), 0);
        full.add(ms_since(t0));
        drain(1);
    }
    for (int r = 0; r < rounds; ++r) {
        lv_label_set_text_fmt(panel.values[0], "%d.%d", r * 37 % 1000, r % 10);
        // Rendering is left out of the sample, which begins at the pop from the ring. Unlike the
        // full frame above, the pop is timed here, because updating the snapshot is part of a pump
        // round.
        lv_refr_now(disp);
        wm_rect rects[WM_RING_MAX_RECTS];
        int count = 0;
        const auto t0 = Clock::now();
        if (wm_ring_pop_rects(&ring, &hdr, rects, &count, &snap, 0) == 0)
            wm_send_frame_sw(server, &hdr, static_cast<const uint16_t *>(snap), 0);
        label.add(ms_since(t0));
        // The message size has to be read before drain clears the lists, hence this separate wait
        // on the first client. The size printed is that of the last round.
        wmtest::until(
            mgr, [&] { return clients[0]->binaries() >= 1; }, 3000);
        if (!clients[0]->messages.empty())
            label_bytes = clients[0]->messages.back().data.size();
        drain(1);
    }
    // The source was given the ring, so it is detached before the ring is freed.
    wm_frame_source_detach(source);
    std::printf("4b. full frame, encode and send to 3 sessions: median %.3f ms, slowest %.3f ms\n", full.median(),
                full.max());
    std::printf("4c. label change, update + DEFLATE + sends to 3 sessions: median %.3f ms, slowest %.3f ms "
                "(%zu bytes)\n",
                label.median(), label.max(), label_bytes);
    clients.clear();
    bnet_mgr_free(mgr);
    wm_server_stop(server);
    wm_ring_free(&ring);

    // Idle: the whole mirror started, nobody connected; CPU per second of the toolkit thread
    // (this one) and of the rest of the process (the server thread), against the same loop
    // without the mirror.
    auto measure = [&](double *toolkit, double *others) {
        const double t0 = cpu_ms(CLOCK_THREAD_CPUTIME_ID), p0 = cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
        run_toolkit(3000);
        const double t = cpu_ms(CLOCK_THREAD_CPUTIME_ID) - t0, all = cpu_ms(CLOCK_PROCESS_CPUTIME_ID) - p0;
        *toolkit = t / 3.0;
        *others = (all - t) / 3.0;
    };
    double base_t = 0, base_o = 0, idle_t = 0, idle_o = 0;
    // The baseline has to be taken before the mirror starts, since its figures are subtracted from
    // the later ones.
    measure(&base_t, &base_o);
    webmirror_options opts{};
    std::vector<char> webroot(root.begin(), root.end());
    webroot.push_back('\0');
    opts.webroot = webroot.data();
    opts.auth = 1;
    opts.max_clients = 4;
    if (webmirror_start(wmtest::free_port(), &opts) == 0) {
        // Saved now, because each run_toolkit call starts g_wakes from 0 again.
        const int base_wakes = g_wakes;
        // Lets start-up work pass before the idle measurement begins.
        run_toolkit(300);
        measure(&idle_t, &idle_o);
        webmirror_stop();
        std::printf("4d. idle mirror, no session, CPU per second: toolkit thread %.3f ms (loop alone %.3f, "
                    "%d rounds in 3 s, %d with the mirror), server thread %.3f ms (%.3f without the mirror)\n",
                    idle_t - base_t, base_t, base_wakes, g_wakes, idle_o - base_o, base_o);
    } else {
        std::printf("4d. webmirror_start failed\n");
    }
    std::filesystem::remove_all(root);
}

} // namespace

int main(int argc, char **argv)
{
    // Text that is not a number gives 0 from atoi, and the lower limit turns that or a negative
    // count into one round. The averages divide by rounds, so it must not be 0.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    lv_init();
    lv_display_t *disp = lv_test_display_create(W, H, LV_COLOR_FORMAT_RGB565);
    lv_tick_set_cb(tick_ms);
    Panel panel = build_panel();
    // Draws the new panel once, so its first layout and rendering fall outside every measurement.
    lv_refr_now(disp);
    // The sections share one display and run in this order: the pipeline continues from the values
    // set here, and it stops its mirror before the later sections use the display.
    bench_codecs(disp, panel, rounds);
    std::printf("\n2. the pipeline (%d rounds)\n", rounds);
    bench_pipeline(disp, panel, rounds);
    std::printf("\n");
    bench_lock(disp, rounds);
    std::printf("\n");
    bench_goals(disp, panel, rounds);
    lv_deinit();
    return 0;
}
