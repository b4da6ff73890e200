/**
 * @file lv_linux_drm.cpp
 * The DRM display. The toolkit draws into a buffer in memory (the web mirror reads it as RGB565)
 * and each flushed area is copied into the mapped scan-out buffer, converted when the plane
 * only takes XRGB8888. Reading back from video memory is slow, so nothing renders into it.
 */
#include "lv_linux_drm_private.h"
#include "../../display/lv_display.h"
#include "../../stdlib/lv_mem.h"
#include "../../misc/lv_log.h"

#include <drm_fourcc.h>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

namespace
{

// All device access goes through this table, so another implementation can stand in for libdrm.
const lv_linux_drm_ops_t *g_ops = &lv_linux_drm_libdrm_ops;

constexpr int32_t kDefaultW = 800;
constexpr int32_t kDefaultH = 480;

// Everything held on one device. It has no destructor and copies are plain, so exactly one copy
// may be passed to release; the defaults mean "not acquired".
struct Scanout {
    int fd = -1;
    uint32_t connector_id = 0;
    uint32_t crtc_id = 0;
    uint32_t fb_id = 0;
    uint32_t fourcc = 0;
    uint32_t w = 0, h = 0;
    lv_linux_drm_dumb_t dumb;
    // Null while the display is off-screen, which is what flush_cb tests before copying.
    void *map = nullptr;
};

struct DrmDisplay {
    lv_display_t *disp = nullptr;
    uint8_t *buf = nullptr; /* the toolkit's full-screen RGB565 buffer */
    Scanout out;
};

/* Displays made here; driver data alone cannot tell them from other drivers' displays. */
std::vector<DrmDisplay *> g_displays;

// Confirms that a display was made here before its state is used; a null display matches nothing.
DrmDisplay *find(lv_display_t *disp)
{
    for (DrmDisplay *d : g_displays)
        if (d->disp == disp && disp)
            return d;
    return nullptr;
}

// Gives resources back in the reverse order of their creation. Each step checks its own field, so
// a Scanout that was only partly set up can be passed, and the reset at the end makes a second
// call harmless.
void release(Scanout &s)
{
    if (s.map)
        g_ops->unmap(s.map, s.dumb.size);
    if (s.fb_id)
        g_ops->remove_fb(s.fd, s.fb_id);
    if (s.dumb.handle)
        g_ops->destroy_dumb(s.fd, s.dumb.handle);
    if (s.fd >= 0)
        g_ops->close(s.fd);
    s = Scanout();
}

// The top bits of each channel are repeated in its low bits, so that full scale reaches 255: red
// 31 becomes 248 | 7 = 255, and 0xF800 turns into 0xFFFF0000.
inline uint32_t rgb565_to_xrgb8888(uint16_t c)
{
    uint32_t r = (c >> 11) & 0x1F, g = (c >> 5) & 0x3F, b = c & 0x1F;
    return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Copies one flushed area to the screen. In DIRECT mode px_map is the start of the full-screen
// buffer, not of the area, so the source is indexed by absolute screen position.
void flush_cb(lv_display_t *disp, const lv_area_t *area, uint8_t *px_map)
{
    DrmDisplay *d = (DrmDisplay *)lv_display_get_driver_data(disp);
    if (d && d->out.map) {
        Scanout &s = d->out;
        int32_t w = lv_display_get_horizontal_resolution(disp);
        lv_area_t a = *area;
        // Clipping to the scan-out size keeps the copy inside the mapping even if the display's
        // resolution differs from the mode's.
        a.x2 = LV_MIN(a.x2, (int32_t)s.w - 1);
        a.y2 = LV_MIN(a.y2, (int32_t)s.h - 1);
        a.x1 = LV_MAX(a.x1, 0);
        a.y1 = LV_MAX(a.y1, 0);
        if (a.x1 <= a.x2 && a.y1 <= a.y2) {
            uint32_t n = (uint32_t)(a.x2 - a.x1 + 1);
            for (int32_t y = a.y1; y <= a.y2; y++) {
                const uint16_t *src = (const uint16_t *)(px_map + ((size_t)y * w + a.x1) * 2);
                // Source rows are as long as the display is wide, while device rows are pitch
                // bytes apart and may carry padding.
                uint8_t *row = (uint8_t *)s.map + (size_t)y * s.dumb.pitch;
                if (s.fourcc == DRM_FORMAT_RGB565) {
                    memcpy(row + (size_t)a.x1 * 2, src, (size_t)n * 2);
                } else {
                    uint32_t *dst = (uint32_t *)row + a.x1;
                    for (uint32_t i = 0; i < n; i++)
                        dst[i] = rgb565_to_xrgb8888(src[i]);
                }
            }
            // The dirty call is optional in the table; it receives the clipped area.
            if (g_ops->dirty)
                g_ops->dirty(s.fd, s.fb_id, &a);
        }
    }
    // Reported on every path, including off-screen, because the toolkit waits for it before it
    // goes on drawing.
    lv_display_flush_ready(disp);
}

// Runs when the display is deleted and frees all that belongs to it: the device resources, the
// list entry, the draw buffer and the record.
void delete_cb(lv_event_t *e)
{
    lv_display_t *disp = lv_event_get_display(e);
    DrmDisplay *d = find(disp);
    if (!d)
        return;
    release(d->out);
    for (size_t i = 0; i < g_displays.size(); i++)
        if (g_displays[i] == d)
            g_displays.erase(g_displays.begin() + (long)i);
    lv_display_set_driver_data(disp, nullptr);
    /* The display still owns the buffer pointer until it is freed right after this event. */
    lv_free(d->buf);
    delete d;
}

bool has_format(const lv_linux_drm_plane_info_t &p, uint32_t f)
{
    for (uint32_t x : p.formats)
        if (x == f)
            return true;
    return false;
}

/* The device's choice for connector_id: connector, mode, CRTC and scan-out format. */
bool choose(const lv_linux_drm_device_info_t &dev, int64_t connector_id, Scanout &s, drmModeModeInfo &mode)
{
    const lv_linux_drm_connector_info_t *conn = nullptr;
    for (const auto &c : dev.connectors) {
        // A requested id is matched whatever its state, so that the check below can report it as
        // unconnected. Without an id, unusable connectors are passed over.
        if (connector_id >= 0 ? c.id == (uint64_t)connector_id : (c.connected && !c.modes.empty())) {
            conn = &c;
            break;
        }
    }
    if (!conn) {
        if (connector_id >= 0)
            LV_LOG_ERROR("drm: no connector %lld", (long long)connector_id);
        else
            LV_LOG_ERROR("drm: no connected connector with modes");
        return false;
    }
    if (!conn->connected || conn->modes.empty()) {
        LV_LOG_ERROR("drm: connector %u is not connected or has no modes", (unsigned)conn->id);
        return false;
    }
    // The first mode is the fallback when none is marked as preferred.
    mode = conn->modes[0];
    for (const auto &m : conn->modes)
        if (m.type & DRM_MODE_TYPE_PREFERRED) {
            mode = m;
            break;
        }

    // A CRTC already driving the connector is kept. Otherwise the first one allowed by the bit
    // mask is taken: possible_crtcs of binary 110 gives index 1. The mask has 32 bits, hence the
    // limit on the shift.
    int crtc_index = -1;
    for (size_t i = 0; i < dev.crtcs.size(); i++)
        if (conn->crtc_id && dev.crtcs[i] == conn->crtc_id)
            crtc_index = (int)i;
    for (size_t i = 0; crtc_index < 0 && i < dev.crtcs.size() && i < 32; i++)
        if (conn->possible_crtcs & (1u << i))
            crtc_index = (int)i;
    if (crtc_index < 0) {
        LV_LOG_ERROR("drm: no CRTC can drive connector %u", (unsigned)conn->id);
        return false;
    }

    /* Without plane information every device takes XRGB8888. */
    s.fourcc = DRM_FORMAT_XRGB8888;
    // The first primary plane that can work with the chosen CRTC decides the format. RGB565 is
    // preferred because flushing is then a plain copy.
    for (const auto &p : dev.planes) {
        if (p.type != DRM_PLANE_TYPE_PRIMARY || crtc_index >= 32 || !(p.possible_crtcs & (1u << crtc_index)))
            continue;
        if (has_format(p, DRM_FORMAT_RGB565))
            s.fourcc = DRM_FORMAT_RGB565;
        else if (has_format(p, DRM_FORMAT_XRGB8888))
            s.fourcc = DRM_FORMAT_XRGB8888;
        else {
            LV_LOG_ERROR("drm: the primary plane takes neither RGB565 nor XRGB8888");
            return false;
        }
        break;
    }
    s.connector_id = conn->id;
    s.crtc_id = dev.crtcs[(size_t)crtc_index];
    s.w = mode.hdisplay;
    s.h = mode.vdisplay;
    return s.w > 0 && s.h > 0;
}

} // namespace

// Null restores the libdrm table. Attached displays flush and release through whichever table is
// current, so change it only while no display holds a device.
void lv_linux_drm_set_ops(const lv_linux_drm_ops_t *ops)
{
    g_ops = ops ? ops : &lv_linux_drm_libdrm_ops;
}

extern "C" {

// Sets up the display in memory only, with a buffer of 800 * 480 * 2 = 768000 bytes; with no
// mapping yet, flushes simply complete.
lv_display_t *lv_linux_drm_create(void)
{
    DrmDisplay *d = new (std::nothrow) DrmDisplay();
    if (!d)
        return nullptr;
    d->buf = (uint8_t *)lv_malloc_zeroed((size_t)kDefaultW * kDefaultH * 2);
    lv_display_t *disp = d->buf ? lv_display_create(kDefaultW, kDefaultH) : nullptr;
    if (!disp) {
        lv_free(d->buf);
        delete d;
        return nullptr;
    }
    lv_display_set_color_format(disp, LV_COLOR_FORMAT_RGB565);
    lv_display_set_buffers(disp, d->buf, nullptr, (uint32_t)kDefaultW * kDefaultH * 2, LV_DISPLAY_RENDER_MODE_DIRECT);
    d->disp = disp;
    // An allocation failure in the vector must not escape as an exception through a C interface.
    try {
        g_displays.push_back(d);
    } catch (...) {
        // delete_cb is not registered yet, so deleting the display does not free the buffer and
        // record, and both are freed here.
        lv_display_delete(disp);
        lv_free(d->buf);
        delete d;
        return nullptr;
    }
    lv_display_set_driver_data(disp, d);
    lv_display_set_flush_cb(disp, flush_cb);
    lv_display_add_event_cb(disp, delete_cb, LV_EVENT_DELETE, nullptr);
    return disp;
}

// Builds the complete new output in the local s and hands it to the display only after the last
// step that can fail. Each earlier exit releases s and leaves the old output in place.
lv_result_t lv_linux_drm_set_file(lv_display_t *disp, const char *file, int64_t connector_id)
{
    DrmDisplay *d = find(disp);
    if (!d) {
        LV_LOG_ERROR("drm: not a display made by lv_linux_drm_create");
        return LV_RESULT_INVALID;
    }
    if (!file || !*file) {
        LV_LOG_ERROR("drm: no device path");
        return LV_RESULT_INVALID;
    }
    Scanout s;
    s.fd = g_ops->open(file);
    if (s.fd < 0) {
        LV_LOG_ERROR("drm: cannot open %s: %s", file, strerror(errno));
        return LV_RESULT_INVALID;
    }
    lv_linux_drm_device_info_t dev;
    drmModeModeInfo mode;
    memset(&mode, 0, sizeof(mode));
    if (!g_ops->probe(s.fd, &dev)) {
        LV_LOG_ERROR("drm: %s has no mode-setting resources", file);
        release(s);
        return LV_RESULT_INVALID;
    }
    if (!choose(dev, connector_id, s, mode)) {
        release(s);
        return LV_RESULT_INVALID;
    }
    uint32_t bpp = s.fourcc == DRM_FORMAT_RGB565 ? 16 : 32;
    // The driver may round pitch and size up but not down, since flush_cb relies on them. For
    // 1024x600 in XRGB8888 the pitch must be at least 4096 and the size at least 2457600.
    if (!g_ops->create_dumb(s.fd, s.w, s.h, bpp, &s.dumb) || s.dumb.pitch < s.w * (bpp / 8) ||
        s.dumb.size < (uint64_t)s.dumb.pitch * s.h) {
        LV_LOG_ERROR("drm: cannot create a %ux%u scan-out buffer", (unsigned)s.w, (unsigned)s.h);
        release(s);
        return LV_RESULT_INVALID;
    }
    if (!g_ops->add_fb(s.fd, s.w, s.h, s.fourcc, &s.dumb, &s.fb_id)) {
        LV_LOG_ERROR("drm: cannot add the frame buffer: %s", strerror(errno));
        release(s);
        return LV_RESULT_INVALID;
    }
    s.map = g_ops->map_dumb(s.fd, &s.dumb);
    if (!s.map) {
        LV_LOG_ERROR("drm: cannot map the scan-out buffer");
        release(s);
        return LV_RESULT_INVALID;
    }
    // Cleared before the mode is set, so the screen starts black instead of showing old memory.
    memset(s.map, 0, s.dumb.size);
    size_t buf_size = (size_t)s.w * s.h * 2;
    uint8_t *buf = (uint8_t *)lv_malloc_zeroed(buf_size);
    // The display takes its buffer size as 32 bits, so a larger buffer is refused rather than cut
    // short.
    if (!buf || buf_size > UINT32_MAX) {
        LV_LOG_ERROR("drm: out of memory for a %ux%u buffer", (unsigned)s.w, (unsigned)s.h);
        lv_free(buf);
        release(s);
        return LV_RESULT_INVALID;
    }
    // The last step that can fail, and the one that makes the new buffer visible.
    if (!g_ops->set_crtc(s.fd, s.crtc_id, s.fb_id, s.connector_id, &mode)) {
        LV_LOG_ERROR("drm: cannot set mode %ux%u on connector %u: %s", (unsigned)s.w, (unsigned)s.h,
                     (unsigned)s.connector_id, strerror(errno));
        lv_free(buf);
        release(s);
        return LV_RESULT_INVALID;
    }
    /* Only now the display changes: a failure above left it as it was. */
    release(d->out);
    // Ownership of the descriptor, buffer and mapping passes to the display here, so s must not be
    // released after this.
    d->out = s;
    lv_display_set_resolution(disp, (int32_t)s.w, (int32_t)s.h);
    lv_display_set_buffers(disp, buf, nullptr, (uint32_t)buf_size, LV_DISPLAY_RENDER_MODE_DIRECT);
    // The old buffer is freed only once the display has been given the new one, so it never points
    // to freed memory.
    lv_free(d->buf);
    d->buf = buf;
    LV_LOG_INFO("drm: %s connector %u, %ux%u, %s", file, (unsigned)s.connector_id, (unsigned)s.w, (unsigned)s.h,
                s.fourcc == DRM_FORMAT_RGB565 ? "RGB565" : "XRGB8888");
    return LV_RESULT_OK;
}

} /* extern "C" */
