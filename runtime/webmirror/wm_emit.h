/* Tier emitters: one update (a header template and up to eight rectangles of a snapshot) turned
 * into frame messages per quality tier through a table of operations, so that an encoder can
 * take the JPEG tiers while tier 0 stays raw DEFLATE. A tier is all or nothing per update: when
 * one of its rectangles fails, none of its messages goes out and the caller serves it otherwise. */
#ifndef WM_EMIT_H
#define WM_EMIT_H

#include "wm_frame.h"
#include "wm_server.h"

#include <stdint.h>

#define WM_EMIT_MAX_RECTS 8

#ifdef __cplusplus
extern "C" {
#endif

typedef struct wm_emit_ops {
    int (*prepare_rect)(void *ctx, const uint16_t *pixels, int w, int h, int *rect_handle);
    void (*release_rect)(void *ctx, int rect_handle);
    int (*encode_tier)(void *ctx, int tier, int rect_handle, void **out, uint32_t *out_len);
    int (*encode_lossless)(void *ctx, const uint16_t *pixels, int w, int h, void **out, uint32_t *out_len);
    int (*send_tier)(void *ctx, int tier, const void *message, uint32_t size);
} wm_emit_ops;

/* The pump's context of the operations below. */
typedef struct wm_emit_ctx {
    int codec;
    wm_server *server;
} wm_emit_ctx;

typedef int (*wm_emit_encode_fn)(void *user, const uint16_t *pixels, int w, int h, void **out, uint32_t *out_len);
typedef void (*wm_emit_send_fn)(void *user, const void *message, uint32_t size);

/* A single-encoding emitter for all sessions; disabled after an encoder's -2 or three failed
 * batches in a row. */
typedef struct wm_emitter {
    wm_emit_encode_fn encode;
    wm_emit_send_fn send;
    void *encode_user;
    void *send_user;
    int failures;
    int disabled;
} wm_emitter;

/* Messages sent, or -1 for invalid arguments or missing operations; *failed_out = failed tiers. */
WM_EXPORT int wm_emit_tiers(const wm_frame_header *tmpl, const wm_rect *rects, int count, const uint16_t *snapshot,
                            int tier_mask, const wm_emit_ops *ops, void *ctx, int *failed_out);
/* wm_emit_tiers for the one whole-screen rectangle of the template's screen. */
WM_EXPORT int wm_emit_full_tiers(const wm_frame_header *tmpl, const uint16_t *snapshot, int tier_mask,
                                 const wm_emit_ops *ops, void *ctx, int *failed_out);
/* dst = the whole-screen header that replaces an update of count rectangles (its last seq). */
WM_EXPORT void wm_emit_make_fallback(const wm_frame_header *src, int count, wm_frame_header *dst);
WM_EXPORT void wm_emit_init(wm_emitter *em, wm_emit_encode_fn encode, wm_emit_send_fn send, void *encode_user,
                            void *send_user);
/* 0 sent (*sent_out messages), 1 refused or failed, 2 disabled. */
WM_EXPORT int wm_emit_batch(wm_emitter *em, const wm_frame_header *tmpl, const wm_rect *rects, int count,
                            const uint16_t *snapshot, int *sent_out);

/* The pump's operations; ctx is a wm_emit_ctx. */
WM_EXPORT int wm_lossless_adapter(void *ctx, const uint16_t *pixels, int w, int h, void **out, uint32_t *out_len);
WM_EXPORT int wm_prepare_adapter(void *ctx, const uint16_t *pixels, int w, int h, int *rect_handle);
WM_EXPORT int wm_encode_tier_adapter(void *ctx, int tier, int rect_handle, void **out, uint32_t *out_len);
WM_EXPORT void wm_release_adapter(void *ctx, int rect_handle);
WM_EXPORT int wm_send_tier_adapter(void *ctx, int tier, const void *message, uint32_t size);

/* Shared by the emitters and the software sender. A new lv_malloc buffer with the rectangle's
 * rows (stride = screen width), or NULL when out of memory. */
uint16_t *wm_emit_crop(const uint16_t *snapshot, uint16_t screen_w, const wm_rect *r);
/* A new lv_malloc buffer of the 26-byte header (payload_len = len) and the payload; NULL when out
 * of memory. */
uint8_t *wm_emit_message(const wm_frame_header *hdr, const void *payload, uint32_t len);

#ifdef __cplusplus
}
#endif

#endif
