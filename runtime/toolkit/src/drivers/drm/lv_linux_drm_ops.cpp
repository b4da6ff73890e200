/**
 * @file lv_linux_drm_ops.cpp
 * The DRM display's device operations on real devices, through libdrm.
 */
#include "lv_linux_drm_private.h"

#include <xf86drm.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <cerrno>
#include <string_view>

namespace
{

// Wraps libdrm, ioctl and mmap calls in small functions and gathers them in one table of function
// pointers. The functions keep no state of their own: the caller holds the descriptor, handles and
// framebuffer ids and passes them back in. drm_probe describes the device; a buffer then goes
// through drm_create_dumb, drm_add_fb and drm_map_dumb before drm_set_crtc can show it. The pitch,
// handle and size that drm_create_dumb fills in are what the later steps work from.
int drm_open(const char *path)
{
    return ::open(path, O_RDWR | O_CLOEXEC);
}

void drm_close(int fd)
{
    ::close(fd);
}

// Appends to out without clearing it, so the caller passes an empty structure. Only a failure to
// read the resources gives false; a connector, encoder or plane that cannot be read is left out
// and the rest is still reported.
bool drm_probe(int fd, lv_linux_drm_device_info_t *out)
{
    drmModeRes *res = drmModeGetResources(fd);
    if (!res)
        return false;
    // The order is kept because possible_crtcs masks refer to positions in this list, not to ids:
    // bit 1 means out->crtcs[1].
    for (int i = 0; i < res->count_crtcs; i++)
        out->crtcs.push_back(res->crtcs[i]);
    for (int i = 0; i < res->count_connectors; i++) {
        drmModeConnector *c = drmModeGetConnector(fd, res->connectors[i]);
        if (!c)
            continue;
        lv_linux_drm_connector_info_t info;
        info.id = c->connector_id;
        info.connected = c->connection == DRM_MODE_CONNECTED;
        for (int m = 0; m < c->count_modes; m++)
            info.modes.push_back(c->modes[m]);
        // An encoder id of 0 means that nothing drives the connector now, and info.crtc_id then
        // stays 0.
        if (c->encoder_id) {
            drmModeEncoder *e = drmModeGetEncoder(fd, c->encoder_id);
            if (e) {
                info.crtc_id = e->crtc_id;
                drmModeFreeEncoder(e);
            }
        }
        // A connector may be reachable through several encoders, so their masks are joined: 0b01
        // and 0b10 give 0b11, meaning that either of the first two CRTCs will do.
        for (int k = 0; k < c->count_encoders; k++) {
            drmModeEncoder *e = drmModeGetEncoder(fd, c->encoders[k]);
            if (e) {
                info.possible_crtcs |= e->possible_crtcs;
                drmModeFreeEncoder(e);
            }
        }
        out->connectors.push_back(std::move(info));
        drmModeFreeConnector(c);
    }
    drmModeFreeResources(res);

    /* Primary planes are listed only to clients that ask for them. */
    drmSetClientCap(fd, DRM_CLIENT_CAP_UNIVERSAL_PLANES, 1);
    drmModePlaneRes *pres = drmModeGetPlaneResources(fd);
    if (pres) {
        for (uint32_t i = 0; i < pres->count_planes; i++) {
            drmModePlane *p = drmModeGetPlane(fd, pres->planes[i]);
            if (!p)
                continue;
            lv_linux_drm_plane_info_t info;
            info.id = p->plane_id;
            info.possible_crtcs = p->possible_crtcs;
            // The formats are copied because drmModeFreePlane releases the array they come from.
            info.formats.assign(p->formats, p->formats + p->count_formats);
            // Replaces the structure's default of primary. A plane without a readable "type"
            // property is taken as an overlay, the kind the kernel also lists when the capability
            // above is refused.
            info.type = DRM_PLANE_TYPE_OVERLAY;
            drmModeObjectProperties *props = drmModeObjectGetProperties(fd, p->plane_id, DRM_MODE_OBJECT_PLANE);
            if (props) {
                // props and prop_values run in parallel, so index k gives both the property's id
                // and its value for this plane.
                for (uint32_t k = 0; k < props->count_props; k++) {
                    drmModePropertyRes *pr = drmModeGetProperty(fd, props->props[k]);
                    if (pr) {
                        if (std::string_view(pr->name) == "type")
                            info.type = (uint32_t)props->prop_values[k];
                        drmModeFreeProperty(pr);
                    }
                }
                drmModeFreeObjectProperties(props);
            }
            out->planes.push_back(std::move(info));
            drmModeFreePlane(p);
        }
        drmModeFreePlaneResources(pres);
    }
    return true;
}

// The driver chooses the pitch, which can be larger than the visible row: 1366 pixels at 16 bpp
// need 2732 bytes, and a driver that aligns to 64 returns 2752. Rows must be stepped by
// out->pitch. On failure out is left untouched.
bool drm_create_dumb(int fd, uint32_t w, uint32_t h, uint32_t bpp, lv_linux_drm_dumb_t *out)
{
    drm_mode_create_dumb req = {};
    req.width = w;
    req.height = h;
    req.bpp = bpp;
    if (drmIoctl(fd, DRM_IOCTL_MODE_CREATE_DUMB, &req) < 0)
        return false;
    out->handle = req.handle;
    out->pitch = req.pitch;
    out->size = req.size;
    return true;
}

void drm_destroy_dumb(int fd, uint32_t handle)
{
    drm_mode_destroy_dumb req = {};
    req.handle = handle;
    drmIoctl(fd, DRM_IOCTL_MODE_DESTROY_DUMB, &req);
}

bool drm_add_fb(int fd, uint32_t w, uint32_t h, uint32_t fourcc, const lv_linux_drm_dumb_t *dumb, uint32_t *fb_id)
{
    // The call takes up to four memory planes. Only the first is filled, so fourcc must be a
    // format that keeps all its data in one plane.
    uint32_t handles[4] = {dumb->handle, 0, 0, 0};
    uint32_t pitches[4] = {dumb->pitch, 0, 0, 0};
    uint32_t offsets[4] = {0, 0, 0, 0};
    return drmModeAddFB2(fd, w, h, fourcc, handles, pitches, offsets, fb_id, 0) == 0;
}

void drm_remove_fb(int fd, uint32_t fb_id)
{
    drmModeRmFB(fd, fb_id);
}

// The ioctl maps nothing itself; it returns an offset that stands for the buffer when passed to
// mmap on the same descriptor. The caller hands the same size to drm_unmap later.
void *drm_map_dumb(int fd, const lv_linux_drm_dumb_t *dumb)
{
    drm_mode_map_dumb req = {};
    req.handle = dumb->handle;
    if (drmIoctl(fd, DRM_IOCTL_MODE_MAP_DUMB, &req) < 0)
        return nullptr;
    void *p = mmap(nullptr, dumb->size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, (off_t)req.offset);
    // mmap reports failure as MAP_FAILED, not as null, so it is turned into the null that the
    // table promises.
    return p == MAP_FAILED ? nullptr : p;
}

void drm_unmap(void *map, uint64_t size)
{
    munmap(map, size);
}

bool drm_set_crtc(int fd, uint32_t crtc_id, uint32_t fb_id, uint32_t connector_id, const drmModeModeInfo *mode)
{
    // Shows the framebuffer from its top left corner on one connector. The cast is needed only
    // because libdrm takes the mode as non-const.
    return drmModeSetCrtc(fd, crtc_id, fb_id, 0, 0, &connector_id, 1, const_cast<drmModeModeInfo *>(mode)) == 0;
}

void drm_dirty(int fd, uint32_t fb_id, const lv_area_t *a)
{
    // Area corners are inclusive while the clip's x2 and y2 are exclusive, hence the + 1: columns
    // 0 to 799 become 0 to 800.
    drmModeClip clip = {(uint16_t)a->x1, (uint16_t)a->y1, (uint16_t)(a->x2 + 1), (uint16_t)(a->y2 + 1)};
    drmModeDirtyFB(fd, fb_id, &clip, 1); /* most drivers do not need it and say so; that is fine */
}

} // namespace

// The entries are matched by position and must follow the member order of lv_linux_drm_ops_t. Some
// share a signature, such as drm_destroy_dumb and drm_remove_fb, so swapping those would still
// compile.
const lv_linux_drm_ops_t lv_linux_drm_libdrm_ops = {
    drm_open,      drm_close,    drm_probe, drm_create_dumb, drm_destroy_dumb, drm_add_fb,
    drm_remove_fb, drm_map_dumb, drm_unmap, drm_set_crtc,    drm_dirty,
};
