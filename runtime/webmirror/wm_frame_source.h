/* The flush observer: every area the display is about to flush is copied into the frame ring
 * (toolkit thread). Only a buffer covering the whole display in RGB565 is mirrored, since the
 * area's screen coordinates index it directly. Also the quality tiers' names. */
#ifndef WM_FRAME_SOURCE_H
#define WM_FRAME_SOURCE_H

#include "wm_ring.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _lv_display_t lv_display_t;
typedef struct wm_frame_source wm_frame_source;

enum { WM_QUALITY_LOSSLESS = 0, WM_QUALITY_HIGH = 1, WM_QUALITY_STD = 2, WM_QUALITY_LOW = 3 };

/* 0 with the observer installed on disp feeding ring; -1 for a null argument, an observer already
 * installed, or out of memory. */
WM_EXPORT int wm_frame_source_attach(wm_frame_source **out, lv_display_t *disp, wm_ring *ring);
/* Removes the observer when src is the installed one; anything else does nothing. */
WM_EXPORT void wm_frame_source_detach(wm_frame_source *src);
WM_EXPORT int wm_frame_source_installed(void);

WM_EXPORT int wm_quality_parse(const char *name);
WM_EXPORT const char *wm_quality_name(uint32_t tier);
WM_EXPORT int wm_quality_qfactor(uint32_t tier);

#ifdef __cplusplus
}
#endif

#endif
