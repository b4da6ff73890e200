/**
 * @file lv_linux_drm.h
 * A display on a Linux DRM/KMS device, scanned out from a dumb buffer.
 */
#ifndef LV_LINUX_DRM_H
#define LV_LINUX_DRM_H

#include "../../misc/lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** A display (800 x 480, RGB565, a full-screen buffer in DIRECT mode) that draws off-screen until
 *  lv_linux_drm_set_file attaches a device. Touches no device; NULL when out of memory. */
lv_display_t *lv_linux_drm_create(void);

/** Show disp on the DRM device at file (e.g. "/dev/dri/card0") through connector connector_id
 *  (-1: the first connected connector that has modes), in the connector's preferred mode. The
 *  display takes that mode's resolution; the scan-out buffer is RGB565 where the primary plane
 *  supports it, else XRGB8888 converted while flushing. On failure the reason is logged,
 *  LV_RESULT_INVALID returned and the display keeps working as before (off-screen or on the
 *  device it had). */
lv_result_t lv_linux_drm_set_file(lv_display_t *disp, const char *file, int64_t connector_id);

#ifdef __cplusplus
}
#endif

#endif /* LV_LINUX_DRM_H */
