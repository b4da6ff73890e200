// The frame ring between the display's flushes (toolkit thread) and the frame pump (server thread).

#include "wm_ring.h"

#include "lvgl.h"

#include <algorithm>
#include <cstring>

namespace
{

// Gathers flushed areas into a live copy of the screen and hands out what changed, with a snapshot
// to read it from. A push clips the area, then under the mutex grows a union box, copies the rows,
// marks the snapshots stale and sets tile bits. wm_ring_pop_rects turns the box or the bits into
// rectangles, refreshes a snapshot, numbers the frames and clears the change state. Snapshots
// rotate, so a returned pixel pointer keeps its contents for the next WM_RING_SNAPSHOTS - 1 pops
// of either kind, and can be read outside the lock.
class RingLock
{
  public:
    explicit RingLock(wm_ring *r) : r_(r) { pthread_mutex_lock(&r_->mutex); }
    ~RingLock() { pthread_mutex_unlock(&r_->mutex); }
    RingLock(const RingLock &) = delete;
    RingLock &operator=(const RingLock &) = delete;

  private:
    wm_ring *r_;
};

// One bit per tile, row by row: with 50 tiles across, row 1, column 3 is tile 53, which is bit 5
// of byte 6. wm_ring_push_stride sets bits by the same rule.
bool tile_set(const wm_ring *r, int row, int col)
{
    const int n = row * r->tiles_x + col;
    return (r->tiles[n / 8] >> (n % 8)) & 1;
}

// Brings the next snapshot buffer up to the live copy: only the box that changed since it was
// last written, so a small change costs a small copy.
void take_snapshot(wm_ring *r, const void **pixels)
{
    const int i = r->snap_next;
    r->snap_next = (i + 1) % WM_RING_SNAPSHOTS;
    auto *snap = static_cast<uint16_t *>(r->snapshots[i]);
    if (r->stale[i]) {
        const int x1 = r->sx1[i], x2 = r->sx2[i];
        // Full-width rows follow each other in both buffers, so a single copy covers the whole
        // box.
        if (x1 == 0 && x2 == r->w - 1) {
            const size_t off = static_cast<size_t>(r->sy1[i]) * r->w;
            std::memcpy(snap + off, r->live + off, static_cast<size_t>(r->sy2[i] - r->sy1[i] + 1) * r->w * 2);
        } else {
            const size_t row_bytes = static_cast<size_t>(x2 - x1 + 1) * 2;
            for (int y = r->sy1[i]; y <= r->sy2[i]; ++y) {
                const size_t off = static_cast<size_t>(y) * r->w + x1;
                std::memcpy(snap + off, r->live + off, row_bytes);
            }
        }
        r->stale[i] = 0;
    }
    *pixels = snap;
}

// Snapshots are refreshed at different times, so each keeps its own box. (0,0)-(9,9) followed by
// (20,5)-(29,14) becomes (0,0)-(29,14); the unchanged pixels in between cost some copying but are
// still right, as they come from live.
void mark_stale(wm_ring *r, int x1, int y1, int x2, int y2)
{
    for (int i = 0; i < WM_RING_SNAPSHOTS; ++i) {
        if (r->stale[i]) {
            r->sx1[i] = std::min(r->sx1[i], x1);
            r->sy1[i] = std::min(r->sy1[i], y1);
            r->sx2[i] = std::max(r->sx2[i], x2);
            r->sy2[i] = std::max(r->sy2[i], y2);
        } else {
            r->stale[i] = 1;
            r->sx1[i] = x1;
            r->sy1[i] = y1;
            r->sx2[i] = x2;
            r->sy2[i] = y2;
        }
    }
}

struct TileRect {
    int x1, y1, x2, y2; // in tiles
};

// Columns 2 to 4 and 7 to 9 are 3 apart, direct neighbours are 1 apart, and overlapping spans give
// 0.
int axis_gap(int a1, int a2, int b1, int b2)
{
    if (b1 > a2)
        return b1 - a2;
    if (a1 > b2)
        return a1 - b2;
    return 0;
}

// Places one run of a tile row: extends a rectangle ending on the row above with the same
// columns, else appends, else merges the closest pair and tries again.
void place_run(TileRect *list, int *n, TileRect cand)
{
    for (;;) {
        // Runs arrive in row order and are one tile row high, so a rectangle ending at cand.y1 - 1
        // touches the run directly.
        for (int i = 0; i < *n; ++i) {
            if (list[i].x1 == cand.x1 && list[i].x2 == cand.x2 && list[i].y2 == cand.y1 - 1) {
                list[i].y2 = cand.y1;
                return;
            }
        }
        if (*n < WM_RING_MAX_RECTS) {
            list[(*n)++] = cand;
            return;
        }
        // The list is full. Merging the pair with the smallest summed gap keeps every set tile
        // covered, at the price of some clean tiles between them. That frees one entry, so the
        // next round extends or appends and the loop ends.
        int best_a = 0, best_b = 1, best_gap = -1;
        for (int a = 0; a < *n; ++a) {
            for (int b = a + 1; b < *n; ++b) {
                const int gap = axis_gap(list[a].x1, list[a].x2, list[b].x1, list[b].x2) +
                                axis_gap(list[a].y1, list[a].y2, list[b].y1, list[b].y2);
                if (best_gap < 0 || gap < best_gap) {
                    best_gap = gap;
                    best_a = a;
                    best_b = b;
                }
            }
        }
        TileRect &A = list[best_a];
        const TileRect &B = list[best_b];
        A = TileRect{std::min(A.x1, B.x1), std::min(A.y1, B.y1), std::max(A.x2, B.x2), std::max(A.y2, B.y2)};
        // The last entry fills the hole. best_b is greater than best_a, so the merged rectangle
        // itself is never the one moved.
        list[best_b] = list[*n - 1];
        --*n;
    }
}

void fill_header(const wm_ring *r, wm_frame_header *hdr, uint8_t kind)
{
    // Zeroing also gives a full frame its x1 and y1 of 0. seq is set by the pop, and payload_len
    // stays 0 because nothing is compressed here.
    std::memset(hdr, 0, sizeof *hdr);
    hdr->kind = kind;
    hdr->encoding = WM_ENCODING_DEFLATE;
    hdr->screen_w = r->w;
    hdr->screen_h = r->h;
    if (kind == WM_KIND_FULL) {
        hdr->x2 = static_cast<uint16_t>(r->w - 1);
        hdr->y2 = static_cast<uint16_t>(r->h - 1);
    } else {
        // In tile mode this is still the box around all changes; the separate pieces are in rects.
        hdr->x1 = static_cast<uint16_t>(r->ux1);
        hdr->y1 = static_cast<uint16_t>(r->uy1);
        hdr->x2 = static_cast<uint16_t>(r->ux2);
        hdr->y2 = static_cast<uint16_t>(r->uy2);
    }
}

} // namespace

extern "C" int wm_ring_init(wm_ring *r, uint16_t w, uint16_t h)
{
    if (!r)
        return -1;
    // Cleared before the size check, so wm_ring_free finds null pointers and no mutex after an
    // early failure. A ring in use must be freed first, or its buffers are lost here.
    std::memset(r, 0, sizeof *r);
    if (!w || !h)
        return -1;
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    const int rc = pthread_mutex_init(&r->mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    if (rc != 0)
        return -1;
    r->mutex_ready = 1;
    r->w = w;
    r->h = h;
    r->frame_bytes = static_cast<uint32_t>(w) * h * 2;
    // Rounds up so a partial tile at the edge counts: with 32-pixel tiles, a width of 100 gives
    // 131 / 32 = 4.
    r->tiles_x = static_cast<uint16_t>((w + WM_RING_TILE - 1) / WM_RING_TILE);
    r->tiles_y = static_cast<uint16_t>((h + WM_RING_TILE - 1) / WM_RING_TILE);
    r->tiles_bytes = (r->tiles_x * r->tiles_y + 7) / 8;
    r->live = static_cast<uint16_t *>(lv_malloc_zeroed(r->frame_bytes));
    r->tiles = static_cast<uint8_t *>(lv_malloc_zeroed(static_cast<size_t>(r->tiles_bytes)));
    // Buffers already obtained stay in r on this and the later failure; wm_ring_free releases
    // them.
    if (!r->live || !r->tiles)
        return -1;
    for (auto &snap : r->snapshots) {
        // Zeroed like live, so a snapshot starts out equal to it and needs no stale mark.
        snap = lv_malloc_zeroed(r->frame_bytes);
        if (!snap)
            return -1;
    }
    return 0;
}

extern "C" void wm_ring_push(wm_ring *r, int x1, int y1, int x2, int y2, const uint16_t *pixels)
{
    // Checked before the width is made unsigned, where a negative value would turn into a huge
    // stride.
    if (x2 < x1)
        return;
    wm_ring_push_stride(r, x1, y1, x2, y2, pixels, static_cast<uint32_t>(x2 - x1 + 1));
}

extern "C" void wm_ring_push_stride(wm_ring *r, int x1, int y1, int x2, int y2, const uint16_t *pixels, uint32_t stride)
{
    if (!r || !pixels || !r->live || y2 < y1 || x2 < x1 || stride < static_cast<uint32_t>(x2 - x1 + 1))
        return;
    const size_t src_stride = stride;
    const int cx1 = std::max(x1, 0), cy1 = std::max(y1, 0);
    const int cx2 = std::min(x2, r->w - 1), cy2 = std::min(y2, r->h - 1);
    if (cx2 < cx1 || cy2 < cy1)
        return;
    RingLock lock(r);
    // The union box has meaning only while dirty is set; the first push after a pop starts a new
    // one.
    if (r->dirty) {
        r->ux1 = std::min(r->ux1, cx1);
        r->uy1 = std::min(r->uy1, cy1);
        r->ux2 = std::max(r->ux2, cx2);
        r->uy2 = std::max(r->uy2, cy2);
    } else {
        r->ux1 = cx1;
        r->uy1 = cy1;
        r->ux2 = cx2;
        r->uy2 = cy2;
        r->dirty = 1;
    }
    const size_t row_bytes = static_cast<size_t>(cx2 - cx1 + 1) * 2;
    for (int y = cy1; y <= cy2; ++y) {
        // pixels points at the unclipped corner, so the part cut off is skipped: with x1 = -3 and
        // y1 = -2, screen pixel (0,0) comes from source row 2, column 3.
        const uint16_t *src = pixels + static_cast<size_t>(y - y1) * src_stride + (cx1 - x1);
        std::memcpy(r->live + static_cast<size_t>(y) * r->w + cx1, src, row_bytes);
    }
    mark_stale(r, cx1, cy1, cx2, cy2);
    for (int row = cy1 / WM_RING_TILE; row <= cy2 / WM_RING_TILE; ++row) {
        for (int col = cx1 / WM_RING_TILE; col <= cx2 / WM_RING_TILE; ++col) {
            const int n = row * r->tiles_x + col;
            r->tiles[n / 8] = static_cast<uint8_t>(r->tiles[n / 8] | (1u << (n % 8)));
        }
    }
}

extern "C" int wm_ring_pop_rects(wm_ring *r, wm_frame_header *hdr, wm_rect rects[WM_RING_MAX_RECTS], int *count,
                                 const void **pixels, int tile_mode)
{
    if (!r || !hdr || !rects || !count || !pixels || !r->live)
        return 1;
    RingLock lock(r);
    // A keyframe request alone yields no frame here; it stays pending until something has been
    // pushed.
    if (!r->dirty)
        return 1;
    uint8_t kind = WM_KIND_RECT;
    int n = 0;
    if (!tile_mode) {
        const uint64_t area = static_cast<uint64_t>(r->ux2 - r->ux1 + 1) * static_cast<uint64_t>(r->uy2 - r->uy1 + 1);
        const uint64_t screen = static_cast<uint64_t>(r->w) * r->h;
        // From 60 percent of the screen on, the whole screen goes out. On 800x480 a 480x480 box is
        // exactly 60 and goes full, while 479x480 divides down to 59 and stays a rectangle.
        if (r->keyframe_requested || 100 * area / screen >= 60) {
            kind = WM_KIND_FULL;
        } else {
            rects[0] = wm_rect{static_cast<uint16_t>(r->ux1), static_cast<uint16_t>(r->uy1),
                               static_cast<uint16_t>(r->ux2), static_cast<uint16_t>(r->uy2)};
        }
        n = 1;
    } else if (r->keyframe_requested) {
        kind = WM_KIND_FULL;
        n = 1;
    } else {
        TileRect list[WM_RING_MAX_RECTS];
        for (int row = 0; row < r->tiles_y; ++row) {
            int col = 0;
            while (col < r->tiles_x) {
                if (!tile_set(r, row, col)) {
                    ++col;
                    continue;
                }
                // col ends on the run's last set tile, giving inclusive columns c0 to col.
                const int c0 = col;
                while (col + 1 < r->tiles_x && tile_set(r, row, col + 1))
                    ++col;
                place_run(list, &n, TileRect{c0, row, col, row});
                ++col;
            }
        }
        if (n == 0)
            return 1;
        for (int i = 0; i < n; ++i) {
            rects[i].x1 = static_cast<uint16_t>(list[i].x1 * WM_RING_TILE);
            rects[i].y1 = static_cast<uint16_t>(list[i].y1 * WM_RING_TILE);
            // Edge tiles are cut to the screen: with 64-pixel tiles on 800 pixels, tile 12 spans
            // 768 to 831 and ends at 799.
            rects[i].x2 = static_cast<uint16_t>(std::min(list[i].x2 * WM_RING_TILE + WM_RING_TILE - 1, r->w - 1));
            rects[i].y2 = static_cast<uint16_t>(std::min(list[i].y2 * WM_RING_TILE + WM_RING_TILE - 1, r->h - 1));
        }
    }
    if (kind == WM_KIND_FULL)
        rects[0] = wm_rect{0, 0, static_cast<uint16_t>(r->w - 1), static_cast<uint16_t>(r->h - 1)};
    take_snapshot(r, pixels);
    fill_header(r, hdr, kind);
    // Reserves one number per rectangle: with seq at 10 and three rectangles, the header gets 11
    // and the ring ends at 13.
    const uint32_t first = __atomic_load_n(&r->seq, __ATOMIC_SEQ_CST) + 1;
    hdr->seq = first;
    __atomic_store_n(&r->seq, first - 1 + static_cast<uint32_t>(n), __ATOMIC_SEQ_CST);
    *count = n;
    // Cleared under the same lock that took the snapshot, so a push lands either in this frame or
    // in the next one.
    r->dirty = 0;
    r->keyframe_requested = 0;
    std::memset(r->tiles, 0, static_cast<size_t>(r->tiles_bytes));
    return 0;
}

extern "C" int wm_ring_pop_full(wm_ring *r, wm_frame_header *hdr, const void **pixels)
{
    if (!r || !hdr || !pixels || !r->live)
        return 1;
    RingLock lock(r);
    take_snapshot(r, pixels);
    fill_header(r, hdr, WM_KIND_FULL);
    // Carries the current number without advancing it. The change state and a pending keyframe
    // request stay as they are, so wm_ring_pop_rects still delivers those changes.
    hdr->seq = __atomic_load_n(&r->seq, __ATOMIC_SEQ_CST);
    return 0;
}

extern "C" void wm_ring_request_keyframe(wm_ring *r)
{
    if (!r || !r->mutex_ready)
        return;
    RingLock lock(r);
    r->keyframe_requested = 1;
}

extern "C" uint32_t wm_ring_seq(wm_ring *r)
{
    // Read atomically without the mutex, so it does not wait for a push or pop in progress.
    return r ? __atomic_load_n(&r->seq, __ATOMIC_SEQ_CST) : 0;
}

extern "C" void wm_ring_free(wm_ring *r)
{
    if (!r)
        return;
    // No lock is taken, so both threads must have finished with the ring and its snapshot pointers
    // beforehand.
    lv_free(r->live);
    lv_free(r->tiles);
    for (auto &snap : r->snapshots)
        lv_free(snap);
    if (r->mutex_ready)
        pthread_mutex_destroy(&r->mutex);
    // With live null and mutex_ready 0, later pushes, pops, keyframe requests and a second free do
    // nothing.
    std::memset(r, 0, sizeof *r);
}
