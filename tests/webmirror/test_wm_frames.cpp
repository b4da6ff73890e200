// Frame capture and emission end to end: display flushes through the ring and the pump to
// browsers on loopback, compared with the display buffer.
#include "mirror_fixture.h"

#include "wm_frame_source.h"
#include "wm_ring.h"

namespace
{

// Changes the display, lets the mirror carry the change to loopback clients, and compares the
// decoded frames with the same area of the display buffer. The fixture tests share one pattern:
// let earlier frames drain, note a client's count of binary messages, make the change, then wait
// for the count to pass that mark. Skipping the drain could let an older frame satisfy the wait.
// The two plain tests at the end need no server: one attaches a frame source to its own display
// and ring, the other checks the quality tier lookups.
class MirrorFrames : public MirrorTest
{
  protected:
    // Waits until c holds more than `after` binary messages and returns the newest.
    Frame next_frame(wmtest::WsClient *c, size_t after, int timeout_ms = 3000)
    {
        // A timeout is recorded as a failure but does not stop here: the caller then gets the
        // newest earlier frame, or an empty one when nothing has arrived.
        EXPECT_TRUE(spin([&] { return c->binaries() > after; }, timeout_ms));
        std::vector<Frame> f = frames_of(*c);
        return f.empty() ? Frame{} : f.back();
    }
    void expect_matches_screen(const Frame &f)
    {
        // ASSERT leaves only this helper, not the calling test. The comparison uses the buffer as
        // it is now, so the screen must not have changed since the frame was captured.
        ASSERT_TRUE(f.ok);
        EXPECT_TRUE(f.px == screen_rect(disp, f.hdr))
            << "frame " << f.hdr.x1 << "," << f.hdr.y1 << "-" << f.hdr.x2 << "," << f.hdr.y2 << " differs";
    }
    void invalidate(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        // Corners are inclusive, so x from 0 to 471 is 472 columns. Invalidating forces a redraw
        // even though no object has changed.
        lv_area_t a = {x1, y1, x2, y2};
        lv_inv_area(disp, &a);
    }
};

TEST_F(MirrorFrames, FirstFrameIsTheWholeScreenThenChangedRectangles)
{
    lv_obj_t *label = lv_label_create(lv_screen_active());
    lv_label_set_text(label, "Boiler 1");
    lv_obj_set_pos(label, 100, 100);
    // Draws the label before the mirror exists, so the first frame has to bring content that was
    // already on screen.
    lv_test_run(50);
    ASSERT_EQ(start(), 0);
    wmtest::WsClient *c = connect();

    Frame first = next_frame(c, 0);
    EXPECT_EQ(first.hdr.kind, WM_KIND_FULL);
    EXPECT_EQ(first.hdr.screen_w, 800);
    EXPECT_EQ(first.hdr.x2, 799);
    EXPECT_EQ(first.hdr.y2, 479);
    EXPECT_EQ(first.px.size(), 800u * 480u);
    expect_matches_screen(first);
    // No rectangle reached the new session before its whole screen.
    EXPECT_EQ(frames_of(*c).front().hdr.kind, WM_KIND_FULL);

    // Lets frames left over from the start go out first; otherwise one of them could pass for the
    // label's update.
    spin_for(100);
    const size_t before = c->binaries();
    lv_label_set_text(label, "Boiler 2 hot");
    Frame rect = next_frame(c, before);
    EXPECT_EQ(rect.hdr.kind, WM_KIND_RECT);
    EXPECT_GT(rect.hdr.seq, first.hdr.seq);
    // The label starts at x = 100, so its rectangle must begin there or further left, while a
    // right edge below 400 shows that the update is not full width.
    EXPECT_LE(rect.hdr.x1, 100);
    EXPECT_LT(rect.hdr.x2, 400);
    expect_matches_screen(rect);
    EXPECT_EQ(webmirror_rects_last(), 1);
    EXPECT_GT(webmirror_bytes_sent(), 0u);
}

TEST_F(MirrorFrames, FiftyNinePercentIsARectangleSixtyAWholeScreen)
{
    lv_test_run(50);
    ASSERT_EQ(start(), 0);
    wmtest::WsClient *c = connect();
    next_frame(c, 0);
    spin_for(100);

    struct Case {
        // Inclusive right edge. The area spans the full height, so its share of the screen is (x2
        // + 1) / 800.
        int32_t x2;
        uint8_t kind;
    } cases[] = {{471, WM_KIND_RECT}, {479, WM_KIND_FULL}}; // 472 x 480 = 59 %, 480 x 480 = 60 %
    for (const Case &k : cases) {
        const size_t before = c->binaries();
        invalidate(0, 0, k.x2, 479);
        Frame f = next_frame(c, before);
        EXPECT_EQ(f.hdr.kind, k.kind) << k.x2;
        // A whole-screen frame ends at x = 799 whatever area was invalidated, so the edge is
        // compared for rectangles only.
        if (k.kind == WM_KIND_RECT) {
            EXPECT_EQ(f.hdr.x2, k.x2);
        }
        expect_matches_screen(f);
        spin_for(50);
    }
}

TEST_F(MirrorFrames, TiersGetIdenticalBytesAndIdleRequestsRepeatTheLastSeq)
{
    lv_obj_t *label = lv_label_create(lv_screen_active());
    lv_label_set_text(label, "A");
    lv_test_run(50);
    ASSERT_EQ(start(), 0);
    int sid0 = 0, sid2 = 0;
    wmtest::WsClient *c0 = connect(&sid0);
    wmtest::WsClient *c2 = connect(&sid2);
    ASSERT_TRUE(spin([&] { return c0->binaries() >= 1 && c2->binaries() >= 1; }));
    // The four answers: 1 for a changed tier, 0 when the session already has it, -1 for an unknown
    // session, and 0 again for an unknown tier name.
    EXPECT_EQ(eval("return lvgl.webmirror_set_quality(" + std::to_string(sid2) + ", 'std')"), "1");
    EXPECT_EQ(eval("return lvgl.webmirror_set_quality(" + std::to_string(sid2) + ", 'std')"), "0");
    EXPECT_EQ(eval("return lvgl.webmirror_set_quality(99, 'std')"), "-1");
    EXPECT_EQ(eval("return lvgl.webmirror_set_quality(" + std::to_string(sid2) + ", 'ultra')"), "0");
    // The new tier's whole screen arrives within about a second of the change.
    ASSERT_TRUE(spin(
        [&] {
            // The frame sent on connecting is the first of the two, so a second one is required
            // before the newest counts as the new tier's whole screen.
            auto f = frames_of(*c2);
            return f.size() >= 2 && f.back().hdr.kind == WM_KIND_FULL;
        },
        2500));
    spin_for(100);

    // Both marks are taken before the label changes, so neither client's wait can end on an
    // earlier message.
    const size_t b0 = c0->binaries(), b2 = c2->binaries();
    lv_label_set_text(label, "Changed");
    ASSERT_TRUE(spin([&] { return c0->binaries() > b0 && c2->binaries() > b2; }));
    std::string m0, m2;
    // Keeps the last binary message undecoded, so the comparison below covers the header, with its
    // number and corners, as well as the pixels.
    for (const auto &m : c0->messages)
        if (m.binary)
            m0 = m.data;
    for (const auto &m : c2->messages)
        if (m.binary)
            m2 = m.data;
    EXPECT_EQ(m0, m2);
    const Frame last = decode_frame(m0);
    EXPECT_EQ(last.hdr.kind, WM_KIND_RECT);

    // Nothing changes on screen: a requested whole screen repeats the last frame's number.
    spin_for(100);
    const size_t before = c0->binaries();
    const std::string req = "return lvgl.webmirror_request_full(" + std::to_string(sid0) + ")";
    EXPECT_EQ(eval(req), "1");
    EXPECT_EQ(eval(req), "0"); // already marked
    Frame full = next_frame(c0, before, 2500);
    EXPECT_EQ(full.hdr.kind, WM_KIND_FULL);
    // No new capture took place, so the number stays the same: a receiver must accept a whole
    // screen whose number is not higher than the last one.
    EXPECT_EQ(full.hdr.seq, last.hdr.seq);
    expect_matches_screen(full);
}

TEST_F(MirrorFrames, LowTierBringsAWholeFrameWithinASecond)
{
    lv_test_run(50);
    ASSERT_EQ(start(), 0);
    int sid = 0;
    wmtest::WsClient *c = connect(&sid);
    next_frame(c, 0);
    spin_for(1100); // past the once-a-second pacing of the first frame
    const size_t before = c->binaries();
    // The clock starts before the tier call, so the measured time includes the call itself and the
    // wait for the frame.
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(eval("return lvgl.webmirror_set_quality(" + std::to_string(sid) + ", 'low')"), "1");
    Frame f = next_frame(c, before, 2000);
    EXPECT_EQ(f.hdr.kind, WM_KIND_FULL);
    // The request is taken at once (the pacing second has passed); the slack is for loaded machines.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1800));
}

TEST_F(MirrorFrames, WithoutAVisibleSessionTheRingWaits)
{
    lv_obj_t *label = lv_label_create(lv_screen_active());
    lv_label_set_text(label, "hidden");
    lv_test_run(50);
    // Started this way, a connected session is not visible until webmirror_set_visible turns it
    // on.
    ASSERT_EQ(start(1, "pw"), 0);
    int sid = 0;
    wmtest::WsClient *c = connect(&sid, "pw");
    lv_label_set_text(label, "still hidden");
    spin_for(200);
    EXPECT_EQ(c->binaries(), 0u);
    // The label changed while a client was connected, yet no number was used up.
    EXPECT_EQ(wm_ring_seq(webmirror_ring()), 0u);
    EXPECT_EQ(webmirror_is_visible(sid), 0);

    EXPECT_EQ(webmirror_set_visible(sid, 1), 0);
    Frame f = next_frame(c, 0);
    EXPECT_EQ(f.hdr.kind, WM_KIND_FULL);
    // Numbering begins with the first frame captured for a visible session; the changes made while
    // hidden are simply part of that whole screen.
    EXPECT_EQ(f.hdr.seq, 1u);
    expect_matches_screen(f);
    EXPECT_EQ(webmirror_set_visible(99, 1), -1);
}

TEST_F(MirrorFrames, DeletingTheDisplayStopsTheMirror)
{
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(webmirror_installed_display(), disp);
    lv_display_delete(disp);
    // Clears the fixture's pointer so that nothing later uses the deleted display.
    disp = nullptr;
    // No stop was called: deleting the display alone makes the mirror let go of it and of the
    // ring.
    EXPECT_EQ(webmirror_installed_display(), nullptr);
    EXPECT_EQ(webmirror_ring(), nullptr);
    EXPECT_EQ(eval("return lvgl.webmirror_status().running"), "false");
}

// Only a whole-screen RGB565 buffer is mirrored; anything else gives one warning and no pixels.
TEST(FrameSource, OnlyWholeScreenRgb565BuffersAreMirrored)
{
    struct Case {
        const char *name;
        lv_color_format_t cf;
        lv_display_render_mode_t mode;
        bool mirrored;
    } cases[] = {
        {"rgb565 direct", LV_COLOR_FORMAT_RGB565, LV_DISPLAY_RENDER_MODE_DIRECT, true},
        {"rgb565 full", LV_COLOR_FORMAT_RGB565, LV_DISPLAY_RENDER_MODE_FULL, true},
        {"argb8888 direct", LV_COLOR_FORMAT_ARGB8888, LV_DISPLAY_RENDER_MODE_DIRECT, false},
        {"rgb565 partial", LV_COLOR_FORMAT_RGB565, LV_DISPLAY_RENDER_MODE_PARTIAL, false},
    };
    for (const Case &k : cases) {
        // Each case sets up and tears down the toolkit, so displays and warnings do not carry over
        // to the next one.
        lv_init();
        lv_display_t *d = lv_test_display_create_ex(200, 100, k.cf, k.mode, 20, false);
        ASSERT_NE(d, nullptr);
        wm_ring ring{};
        ASSERT_EQ(wm_ring_init(&ring, 200, 100), 0);
        wm_frame_source *src = nullptr;
        ASSERT_EQ(wm_frame_source_attach(&src, d, &ring), 0);
        EXPECT_EQ(wm_frame_source_installed(), 1);
        wm_frame_source *other = nullptr;
        EXPECT_EQ(wm_frame_source_attach(&other, d, &ring), -1) << "one observer at a time";
        lv_obj_set_style_bg_color(lv_screen_active(), lv_color_hex(0xFF0000), 0);
        // The capture spans two redraws, red then green, so a count of one below shows that the
        // warning is not repeated for later flushes.
        testing::internal::CaptureStderr();
        lv_test_run(50);
        lv_obj_set_style_bg_color(lv_screen_active(), lv_color_hex(0x00FF00), 0);
        lv_test_run(50);
        const std::string err = testing::internal::GetCapturedStderr();
        wm_frame_header h{};
        wm_rect rects[8];
        int count = 0;
        const void *px = nullptr;
        // Returns 0 when rectangles were waiting and 1 when the ring has nothing to give.
        const int rc = wm_ring_pop_rects(&ring, &h, rects, &count, &px, 0);
        EXPECT_EQ(rc, k.mirrored ? 0 : 1) << k.name;
        if (k.mirrored) {
            // Green 255 keeps its top six bits, 63, and 63 << 5 is 0x07E0. Red would be 0xF800 and
            // would mean that the pop returned the older redraw.
            EXPECT_EQ(static_cast<const uint16_t *>(px)[0], 0x07E0) << k.name; // green in RGB565
            EXPECT_EQ(err.find("not mirrored"), std::string::npos) << k.name;
        } else {
            size_t n = 0;
            for (size_t at = err.find("not mirrored"); at != std::string::npos; at = err.find("not mirrored", at + 1))
                ++n;
            EXPECT_EQ(n, 1u) << k.name << ": " << err;
        }
        // The source was attached to this ring and display, so it is detached before either of
        // them goes away.
        wm_frame_source_detach(src);
        EXPECT_EQ(wm_frame_source_installed(), 0);
        wm_ring_free(&ring);
        lv_deinit();
    }
}

TEST(Quality, NamesAndFactors)
{
    const struct {
        const char *name;
        // A factor of -1 means that the tier has none. Tier 4 below also gives -1, so the factor
        // alone cannot tell lossless from an unknown tier.
        int tier, q;
    } cases[] = {{"lossless", 0, -1}, {"high", 1, 70}, {"std", 2, 30}, {"low", 3, 15}};
    for (const auto &k : cases) {
        EXPECT_EQ(wm_quality_parse(k.name), k.tier);
        EXPECT_STREQ(wm_quality_name(static_cast<uint32_t>(k.tier)), k.name);
        EXPECT_EQ(wm_quality_qfactor(static_cast<uint32_t>(k.tier)), k.q);
    }
    // Names are case sensitive, and a null name is answered like an unknown one.
    EXPECT_EQ(wm_quality_parse("Low"), -1);
    EXPECT_EQ(wm_quality_parse(nullptr), -1);
    EXPECT_STREQ(wm_quality_name(4), "unknown");
    EXPECT_EQ(wm_quality_qfactor(4), -1);
}

} // namespace
