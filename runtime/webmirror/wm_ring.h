/* The frame ring: a live RGB565 copy of the screen fed by display flushes, with what changed
 * since the last update (a union rectangle and a bitmap of 32 x 32 tiles), handed out as
 * snapshots in four rotating buffers. One recursive mutex guards it; seq reads need none. */
#ifndef WM_RING_H
#define WM_RING_H

#include "wm_frame.h"

#include <pthread.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define WM_RING_SNAPSHOTS 4
#define WM_RING_TILE 32
#define WM_RING_MAX_RECTS 8

typedef struct wm_ring {
    uint16_t w, h;
    uint32_t frame_bytes;
    void *snapshots[WM_RING_SNAPSHOTS];
    int snap_next;
    pthread_mutex_t mutex;
    int dirty;
    int ux1, uy1, ux2, uy2;
    uint16_t *live;
    int keyframe_requested;
    uint8_t *tiles;
    uint16_t tiles_x, tiles_y;
    int tiles_bytes;
    uint32_t seq; /* last frame number handed out; atomic access */
    int mutex_ready;
    /* per snapshot: the bounding box of what changed in the live copy since that snapshot was
     * last written (stale 0: it is current), so an update copies only that box */
    int stale[WM_RING_SNAPSHOTS];
    int sx1[WM_RING_SNAPSHOTS], sy1[WM_RING_SNAPSHOTS], sx2[WM_RING_SNAPSHOTS], sy2[WM_RING_SNAPSHOTS];
} wm_ring;

/* 0, or -1 for a null ring, a zero size or a failed allocation (then call wm_ring_free). */
WM_EXPORT int wm_ring_init(wm_ring *ring, uint16_t w, uint16_t h);
/* Copies a flushed area (row by row, x2 - x1 + 1 pixels a row) into the live copy. */
WM_EXPORT void wm_ring_push(wm_ring *ring, int x1, int y1, int x2, int y2, const uint16_t *pixels);
/* The same from rows stride pixels apart (a draw buffer read in place). */
WM_EXPORT void wm_ring_push_stride(wm_ring *ring, int x1, int y1, int x2, int y2, const uint16_t *pixels,
                                   uint32_t stride);
/* 0 with an update (count rectangles, a snapshot valid for the next three updates), 1 when
 * nothing changed or an argument is null. tile_mode 0: one union rectangle. */
WM_EXPORT int wm_ring_pop_rects(wm_ring *ring, wm_frame_header *hdr, wm_rect rects[WM_RING_MAX_RECTS], int *count,
                                const void **pixels, int tile_mode);
/* 0 with a whole-screen snapshot numbered with the current seq (which does not advance). */
WM_EXPORT int wm_ring_pop_full(wm_ring *ring, wm_frame_header *hdr, const void **pixels);
WM_EXPORT void wm_ring_request_keyframe(wm_ring *ring);
WM_EXPORT uint32_t wm_ring_seq(wm_ring *ring);
/* Frees the buffers, destroys the mutex and zeroes the record. */
WM_EXPORT void wm_ring_free(wm_ring *ring);

#ifdef __cplusplus
}
#endif

#endif
