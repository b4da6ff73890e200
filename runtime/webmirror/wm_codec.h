/* The hardware JPEG encoder interface of the mirror's "high", "std" and "low" tiers. This build
 * carries the null encoder: it reports no encoder, so every tier is served with raw DEFLATE.
 * A real encoder replaces wm_codec.cpp; its outputs are freed by the callers with lv_free. */
#ifndef WM_CODEC_H
#define WM_CODEC_H

#include "wm_export.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when an encoder exists. */
WM_EXPORT int wm_codec_available(void);
/* 0 with *handle_out set; the null encoder sets it to 0 and returns -1. */
WM_EXPORT int wm_codec_init(int *handle_out, int w, int h);
WM_EXPORT int wm_codec_prepare_rect(int handle, const uint16_t *pixels, int w, int h, int *rect_out);
WM_EXPORT void wm_codec_release_rect(int handle, int rect);
/* JPEG of a prepared rectangle for tier 1-3; -1 failure, -2 a tier the interface has no JPEG for. */
WM_EXPORT int wm_codec_encode_tier(int handle, int tier, int rect, void **out, uint32_t *out_len);
WM_EXPORT int wm_codec_tier_available(int handle, int tier);
WM_EXPORT int wm_codec_encode(int handle, const uint16_t *pixels, int w, int h, void **out, uint32_t *out_len);
WM_EXPORT void wm_codec_destroy(int handle);
WM_EXPORT const char *wm_codec_name(int handle);

#ifdef __cplusplus
}
#endif

#endif
