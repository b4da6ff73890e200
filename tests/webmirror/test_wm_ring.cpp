// The frame ring: clipping, union and tile updates, numbering, key frames, and consistent
// snapshots while another thread pushes.

#include "wm_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{

struct Ring {
    wm_ring r{};
    Ring(uint16_t w, uint16_t h) { EXPECT_EQ(wm_ring_init(&r, w, h), 0); }
    ~Ring() { wm_ring_free(&r); }
    void fill(int x1, int y1, int x2, int y2, uint16_t colour)
    {
        std::vector<uint16_t> px(static_cast<size_t>(x2 - x1 + 1) * (y2 - y1 + 1), colour);
        wm_ring_push(&r, x1, y1, x2, y2, px.data());
    }
    int pop(int tile_mode)
    {
        count = 0;
        return wm_ring_pop_rects(&r, &hdr, rects, &count, &pixels, tile_mode);
    }
    uint16_t at(int x, int y) const { return static_cast<const uint16_t *>(pixels)[y * r.w + x]; }
    wm_frame_header hdr{};
    wm_rect rects[WM_RING_MAX_RECTS]{};
    int count = 0;
    const void *pixels = nullptr;
};

TEST(WmRing, InitSizesAndBadArguments)
{
    Ring ring(800, 480);
    EXPECT_EQ(ring.r.tiles_x, 25);
    EXPECT_EQ(ring.r.tiles_y, 15);
    EXPECT_EQ(ring.r.tiles_bytes, 47);
    EXPECT_EQ(ring.r.frame_bytes, 768000u);
    wm_ring z{};
    EXPECT_EQ(wm_ring_init(&z, 0, 10), -1);
    wm_ring_free(&z);
    EXPECT_EQ(wm_ring_init(nullptr, 10, 10), -1);
    EXPECT_EQ(ring.pop(0), 1); // nothing changed yet
    EXPECT_EQ(wm_ring_pop_rects(&ring.r, nullptr, ring.rects, &ring.count, &ring.pixels, 0), 1);
    EXPECT_EQ(wm_ring_seq(nullptr), 0u);
}

TEST(WmRing, PushClipsToTheScreen)
{
    Ring ring(800, 480);
    // 20 pixels from x = -10: the source's eleventh pixel lands in column 0.
    std::vector<uint16_t> row(20);
    for (int i = 0; i < 20; ++i)
        row[i] = static_cast<uint16_t>(100 + i);
    wm_ring_push(&ring.r, -10, 5, 9, 5, row.data());
    ASSERT_EQ(ring.pop(0), 0);
    EXPECT_EQ(ring.at(0, 5), 110);
    EXPECT_EQ(ring.at(9, 5), 119);
    EXPECT_EQ(ring.rects[0].x1, 0);
    EXPECT_EQ(ring.rects[0].x2, 9);
    // Entirely outside, or inverted: nothing recorded.
    ring.fill(800, 0, 810, 5, 1);
    const uint16_t one = 1;
    wm_ring_push(&ring.r, 10, 10, 5, 20, &one);
    wm_ring_push(&ring.r, 10, 10, 10, 10, nullptr);
    EXPECT_EQ(ring.pop(0), 1);
    // Over the bottom-right corner: clipped, not written past the buffer.
    ring.fill(790, 470, 820, 500, 7);
    ASSERT_EQ(ring.pop(0), 0);
    EXPECT_EQ(ring.rects[0].x2, 799);
    EXPECT_EQ(ring.rects[0].y2, 479);
    EXPECT_EQ(ring.at(799, 479), 7);
}

TEST(WmRing, UnionModeTurnsSixtyPercentIntoAWholeScreen)
{
    Ring ring(800, 480);
    ring.fill(0, 0, 479, 479, 3);
    ASSERT_EQ(ring.pop(0), 0);
    EXPECT_EQ(ring.hdr.kind, WM_KIND_FULL);
    EXPECT_EQ(ring.rects[0].x2, 799);
    EXPECT_EQ(ring.hdr.x2, 799);
    EXPECT_EQ(ring.hdr.y2, 479);
    ring.fill(0, 0, 478, 479, 4);
    ASSERT_EQ(ring.pop(0), 0);
    EXPECT_EQ(ring.hdr.kind, WM_KIND_RECT);
    EXPECT_EQ(ring.count, 1);
    EXPECT_EQ(ring.rects[0].x2, 478);
    EXPECT_EQ(ring.pop(0), 1); // two updates in a row: the second has nothing
}

TEST(WmRing, KeyFrameWaitsForAChangeThenIsWholeInBothModes)
{
    for (int tile_mode : {0, 1}) {
        SCOPED_TRACE(tile_mode);
        Ring ring(800, 480);
        wm_ring_request_keyframe(&ring.r);
        EXPECT_EQ(ring.pop(tile_mode), 1);
        ring.fill(10, 10, 12, 12, 9);
        ASSERT_EQ(ring.pop(tile_mode), 0);
        EXPECT_EQ(ring.hdr.kind, WM_KIND_FULL);
        EXPECT_EQ(ring.count, 1);
        ring.fill(10, 10, 12, 12, 9);
        ASSERT_EQ(ring.pop(tile_mode), 0);
        EXPECT_EQ(ring.hdr.kind, WM_KIND_RECT); // the request was served once
    }
}

TEST(WmRing, TileModeMergesRuns)
{
    Ring ring(800, 480);
    // Two tile columns (2 and 3) on tile rows 1, 2 and 3: one rectangle three tiles high.
    ring.fill(64, 32, 127, 127, 1);
    ASSERT_EQ(ring.pop(1), 0);
    ASSERT_EQ(ring.count, 1);
    EXPECT_EQ(ring.rects[0].x1, 64);
    EXPECT_EQ(ring.rects[0].y1, 32);
    EXPECT_EQ(ring.rects[0].x2, 127);
    EXPECT_EQ(ring.rects[0].y2, 127);

    // Nine separated tiles: eight rectangles, the closest pair merged into its bounding box.
    const int cols[9] = {0, 4, 8, 12, 16, 20, 24, 0, 10};
    const int rows[9] = {0, 0, 0, 0, 0, 0, 0, 6, 12};
    for (int i = 0; i < 9; ++i)
        ring.fill(cols[i] * 32, rows[i] * 32, cols[i] * 32, rows[i] * 32, 2);
    ASSERT_EQ(ring.pop(1), 0);
    ASSERT_EQ(ring.count, 8);
    EXPECT_EQ(ring.hdr.kind, WM_KIND_RECT);
    // The first pair at distance 4 (columns 0 and 4 of row 0) became one box.
    EXPECT_EQ(ring.rects[0].x1, 0);
    EXPECT_EQ(ring.rects[0].x2, 4 * 32 + 31);
    EXPECT_EQ(ring.rects[0].y2, 31);
    int covered = 0;
    for (int i = 0; i < 9; ++i) {
        for (int k = 0; k < ring.count; ++k) {
            if (ring.rects[k].x1 <= cols[i] * 32 && cols[i] * 32 <= ring.rects[k].x2 &&
                ring.rects[k].y1 <= rows[i] * 32 && rows[i] * 32 <= ring.rects[k].y2) {
                ++covered;
                break;
            }
        }
    }
    EXPECT_EQ(covered, 9);
}

TEST(WmRing, LastTileColumnEndsAtTheScreenEdge)
{
    Ring ring(810, 100);
    EXPECT_EQ(ring.r.tiles_x, 26);
    ring.fill(805, 0, 809, 0, 1);
    ASSERT_EQ(ring.pop(1), 0);
    EXPECT_EQ(ring.rects[0].x1, 800);
    EXPECT_EQ(ring.rects[0].x2, 809);
    EXPECT_EQ(ring.rects[0].y2, 31);
}

TEST(WmRing, SequenceNumbersReserveOnePerRectangle)
{
    Ring ring(800, 480);
    ring.fill(0, 0, 0, 0, 1);
    ASSERT_EQ(ring.pop(1), 0);
    EXPECT_EQ(ring.hdr.seq, 1u);
    // Three separated tiles: numbers 2, 3, 4.
    for (int c : {0, 10, 20})
        ring.fill(c * 32, 0, c * 32, 0, 1);
    ASSERT_EQ(ring.pop(1), 0);
    ASSERT_EQ(ring.count, 3);
    EXPECT_EQ(ring.hdr.seq, 2u);
    EXPECT_EQ(wm_ring_seq(&ring.r), 4u);
    // A whole screen on demand carries the last number and leaves the next one alone.
    ring.fill(0, 0, 0, 0, 1);
    wm_frame_header full{};
    const void *px = nullptr;
    ASSERT_EQ(wm_ring_pop_full(&ring.r, &full, &px), 0);
    EXPECT_EQ(full.seq, 4u);
    EXPECT_EQ(full.kind, WM_KIND_FULL);
    EXPECT_EQ(full.x2, 799);
    ASSERT_EQ(ring.pop(1), 0); // the pending change is still there
    EXPECT_EQ(ring.hdr.seq, 5u);
}

TEST(WmRing, SnapshotsStayValidForThreeUpdates)
{
    Ring ring(64, 64);
    const void *first = nullptr;
    for (int i = 0; i < 4; ++i) {
        ring.fill(0, 0, 63, 63, static_cast<uint16_t>(i + 1));
        ASSERT_EQ(ring.pop(0), 0);
        if (i == 0)
            first = ring.pixels;
        EXPECT_EQ(static_cast<const uint16_t *>(first)[0], 1) << "update " << i;
    }
    ring.fill(0, 0, 63, 63, 9);
    ASSERT_EQ(ring.pop(0), 0);
    EXPECT_EQ(ring.pixels, first); // the fifth update reuses the first buffer
}

// Snapshots are brought up to date by copying only what changed since each was last written:
// whatever mix of small and wide pushes, full and rectangle updates, every snapshot handed out
// equals the whole live screen.
TEST(WmRing, EverySnapshotEqualsTheLiveScreen)
{
    Ring ring(200, 120);
    std::vector<uint16_t> screen(200 * 120, 0);
    uint32_t rng = 12345;
    auto next = [&](int n) {
        rng = rng * 1103515245u + 12345u;
        return static_cast<int>((rng >> 8) % static_cast<uint32_t>(n));
    };
    for (int round = 0; round < 200; ++round) {
        const int pushes = 1 + next(3);
        for (int p = 0; p < pushes; ++p) {
            const bool wide = next(4) == 0;
            const int x1 = wide ? 0 : next(200), y1 = next(120);
            const int x2 = wide ? 199 : std::min(199, x1 + next(40)), y2 = std::min(119, y1 + next(30));
            const uint16_t colour = static_cast<uint16_t>(round * 7 + p + 1);
            ring.fill(x1, y1, x2, y2, colour);
            for (int y = y1; y <= y2; ++y)
                for (int x = x1; x <= x2; ++x)
                    screen[static_cast<size_t>(y) * 200 + x] = colour;
        }
        if (next(5) == 0)
            ASSERT_EQ(wm_ring_pop_full(&ring.r, &ring.hdr, &ring.pixels), 0);
        else
            ASSERT_EQ(ring.pop(next(2)), 0);
        const auto *snap = static_cast<const uint16_t *>(ring.pixels);
        ASSERT_TRUE(std::equal(screen.begin(), screen.end(), snap)) << "round " << round;
    }
}

// A draw buffer read in place: rows a stride apart, the padding never reaches the screen.
TEST(WmRing, PushWithStrideTakesOnlyTheArea)
{
    Ring ring(64, 32);
    std::vector<uint16_t> buffer(100 * 10, 0xDEAD);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            buffer[static_cast<size_t>(y) * 100 + x] = static_cast<uint16_t>(y * 8 + x);
    wm_ring_push_stride(&ring.r, 10, 5, 17, 8, buffer.data(), 100);
    wm_ring_push_stride(&ring.r, 0, 0, 7, 3, buffer.data(), 7); // a stride shorter than a row is refused
    ASSERT_EQ(ring.pop(0), 0);
    EXPECT_EQ(ring.rects[0].x1, 10);
    EXPECT_EQ(ring.rects[0].y2, 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(ring.at(10 + x, 5 + y), y * 8 + x);
    EXPECT_EQ(ring.at(18, 5), 0);
    EXPECT_EQ(ring.at(0, 0), 0);
}

// Two threads push whole screens, each in its own colour, while a third takes snapshots:
// every snapshot is one colour, never half of a push. The pushers pace themselves as display
// flushes do; spinning on the ring's mutex starved the reader for minutes under a sanitizer.
TEST(WmRing, SnapshotsNeverShowHalfAPush)
{
    Ring ring(128, 96);
    std::atomic<bool> stop{false};
    auto pusher = [&](uint16_t colour) {
        std::vector<uint16_t> px(128 * 96, colour);
        while (!stop.load()) {
            wm_ring_push(&ring.r, 0, 0, 127, 95, px.data());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    };
    std::thread a(pusher, 0x1111), b(pusher, 0x2222);
    // 2000 rounds or 20 s, whichever comes first; either way enough snapshots must be checked.
    const int wanted = 200;
    int checked = 0;
    int rounds = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (; rounds < 2000 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        wm_frame_header hdr;
        wm_rect rects[WM_RING_MAX_RECTS];
        int count = 0;
        const void *pixels = nullptr;
        int rc = (rounds % 3 == 0) ? wm_ring_pop_full(&ring.r, &hdr, &pixels)
                                   : wm_ring_pop_rects(&ring.r, &hdr, rects, &count, &pixels, rounds % 2);
        if (rc != 0) {
            std::this_thread::yield();
            continue;
        }
        // Read before the buffer comes round again (three more updates), on this thread only.
        const auto *px = static_cast<const uint16_t *>(pixels);
        const uint16_t c0 = px[0];
        bool uniform = true;
        for (int k = 0; k < 128 * 96 && uniform; ++k)
            uniform = px[k] == c0;
        ASSERT_TRUE(uniform) << "snapshot " << rounds;
        checked += c0 != 0;
    }
    stop.store(true);
    a.join();
    b.join();
    EXPECT_GE(checked, wanted) << "only " << checked << " snapshots with a push in them were checked in " << rounds
                               << " rounds";
}

} // namespace
