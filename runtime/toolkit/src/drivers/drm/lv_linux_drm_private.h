/**
 * @file lv_linux_drm_private.h
 * The device operations the DRM display uses, replaceable so that tests run against a device
 * kept in memory.
 */
#ifndef LV_LINUX_DRM_PRIVATE_H
#define LV_LINUX_DRM_PRIVATE_H

#include "lv_linux_drm.h"
#include "../../misc/lv_area.h"

#include <xf86drmMode.h>
#include <vector>

struct lv_linux_drm_connector_info_t {
    uint32_t id = 0;
    bool connected = false;
    uint32_t crtc_id = 0;        /**< CRTC its encoder drives now (0: none) */
    uint32_t possible_crtcs = 0; /**< bit i: the i-th CRTC of the device can drive it */
    std::vector<drmModeModeInfo> modes;
};

struct lv_linux_drm_plane_info_t {
    uint32_t id = 0;
    uint32_t possible_crtcs = 0;
    uint32_t type = DRM_PLANE_TYPE_PRIMARY;
    std::vector<uint32_t> formats; /**< DRM fourcc codes */
};

struct lv_linux_drm_device_info_t {
    std::vector<uint32_t> crtcs;
    std::vector<lv_linux_drm_connector_info_t> connectors;
    std::vector<lv_linux_drm_plane_info_t> planes; /**< empty when the device lists none */
};

struct lv_linux_drm_dumb_t {
    uint32_t handle = 0;
    uint32_t pitch = 0;
    uint64_t size = 0;
};

/** Every call returns false / -1 / NULL on failure (errno set where the system sets it). */
struct lv_linux_drm_ops_t {
    int (*open)(const char *path);
    void (*close)(int fd);
    bool (*probe)(int fd, lv_linux_drm_device_info_t *out);
    bool (*create_dumb)(int fd, uint32_t w, uint32_t h, uint32_t bpp, lv_linux_drm_dumb_t *out);
    void (*destroy_dumb)(int fd, uint32_t handle);
    bool (*add_fb)(int fd, uint32_t w, uint32_t h, uint32_t fourcc, const lv_linux_drm_dumb_t *dumb, uint32_t *fb_id);
    void (*remove_fb)(int fd, uint32_t fb_id);
    void *(*map_dumb)(int fd, const lv_linux_drm_dumb_t *dumb);
    void (*unmap)(void *map, uint64_t size);
    bool (*set_crtc)(int fd, uint32_t crtc_id, uint32_t fb_id, uint32_t connector_id, const drmModeModeInfo *mode);
    /** Tell drivers that need it (USB and virtual displays) which area changed. */
    void (*dirty)(int fd, uint32_t fb_id, const lv_area_t *area);
};

/** The operations on real devices through libdrm. */
extern const lv_linux_drm_ops_t lv_linux_drm_libdrm_ops;
/** Use ops from now on (NULL: libdrm's). */
void lv_linux_drm_set_ops(const lv_linux_drm_ops_t *ops);

#endif /* LV_LINUX_DRM_PRIVATE_H */
