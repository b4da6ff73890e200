/* The DRM display against a device kept in memory: connector, mode and format choice, failures
 * that leave the display as it was, and flushes copied (and converted) into the scan-out buffer. */
#include "lvgl.h"
#include "src/drivers/drm/lv_linux_drm_private.h"
#include "src/test/lv_test_display.h"

#include <drm_fourcc.h>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>

namespace
{

/* ---- the fake device ---- */
struct FakeDumb {
    // pitch is the length of a row in bytes and exceeds w * bpp / 8, so pixel rows can't be found
    // from the width alone.
    uint32_t w, h, bpp, pitch;
    std::vector<uint8_t> mem;
};

// State behind the f_ functions below, which reach it through g_dev. It can be copied as a whole,
// which lets a test save it, spoil it for one case and put it back.
struct FakeDevice {
    lv_linux_drm_device_info_t info;
    bool open_fails = false;
    bool set_crtc_fails = false;
    // Keyed by handle. An entry lives from f_create_dumb to f_destroy_dumb, so an empty map means
    // that every buffer was given back.
    std::map<uint32_t, FakeDumb> dumbs;
    // Handles count up from 1 and are not reused, so a handle missing from dumbs means that very
    // buffer was destroyed.
    uint32_t next_handle = 1;
    int open_fds = 0;
    /* What the driver asked for. */
    uint32_t fb_fourcc = 0, fb_handle = 0;
    // These and mode are written only when f_set_crtc succeeds; a refused call leaves the previous
    // values.
    uint32_t crtc = 0, connector = 0;
    drmModeModeInfo mode = {};
    int set_crtc_calls = 0;
};
// The operations are plain functions without a user pointer, so they find the device here. SetUp
// points it at the fixture's own member before the driver can call any of them.
FakeDevice *g_dev;

drmModeModeInfo make_mode(uint16_t w, uint16_t h, bool preferred)
{
    drmModeModeInfo m;
    memset(&m, 0, sizeof(m));
    m.hdisplay = w;
    m.vdisplay = h;
    m.vrefresh = 60;
    // The preferred flag is a bit in type, not a matter of list order, so a mode can be preferred
    // wherever it stands in the list.
    m.type = preferred ? DRM_MODE_TYPE_PREFERRED : 0;
    snprintf(m.name, sizeof(m.name), "%ux%u", w, h);
    return m;
}

int f_open(const char *path)
{
    // Any other path, the empty one included, fails before the open count changes: a failed open
    // must not be matched by a close.
    if (g_dev->open_fails || std::string(path) != "/dev/dri/fake") {
        errno = ENOENT;
        return -1;
    }
    g_dev->open_fds++;
    // Each open returns the same descriptor and the other functions ignore it, so overlapping
    // opens show up only in open_fds.
    return 42;
}
void f_close(int)
{
    g_dev->open_fds--;
}
bool f_probe(int, lv_linux_drm_device_info_t *out)
{
    *out = g_dev->info;
    return true;
}
bool f_create_dumb(int, uint32_t w, uint32_t h, uint32_t bpp, lv_linux_drm_dumb_t *out)
{
    // For 320 pixels at 16 bpp the pitch is 640 + 64 = 704 bytes, at 32 bpp it is 1280 + 64 =
    // 1344. A copy that assumes tightly packed rows would drift by 64 bytes with each row.
    FakeDumb d{w, h, bpp, w * bpp / 8 + 64, {}}; /* padded rows, as real devices do */
    // The filler differs from every colour the tests expect, so a pixel that was not copied can't
    // pass for a drawn one.
    d.mem.assign((size_t)d.pitch * h, 0xAB);
    out->handle = g_dev->next_handle++;
    out->pitch = d.pitch;
    out->size = d.mem.size();
    // Moving d empties its vector, so the size is taken from it beforehand.
    g_dev->dumbs[out->handle] = std::move(d);
    return true;
}
void f_destroy_dumb(int, uint32_t handle)
{
    // This also frees the memory f_map returned, so the driver must not write through that pointer
    // afterwards.
    g_dev->dumbs.erase(handle);
}
bool f_add_fb(int, uint32_t, uint32_t, uint32_t fourcc, const lv_linux_drm_dumb_t *dumb, uint32_t *fb_id)
{
    // The handle of the latest framebuffer is kept because scanout_rgb reads the pixels of that
    // buffer.
    g_dev->fb_fourcc = fourcc;
    g_dev->fb_handle = dumb->handle;
    *fb_id = 100 + dumb->handle;
    return true;
}
void f_remove_fb(int, uint32_t) {}
void *f_map(int, const lv_linux_drm_dumb_t *dumb)
{
    // The pointer stays valid until the buffer is destroyed, since adding or removing other map
    // entries does not move this vector.
    return g_dev->dumbs[dumb->handle].mem.data();
}
void f_unmap(void *, uint64_t) {}
bool f_set_crtc(int, uint32_t crtc, uint32_t, uint32_t connector, const drmModeModeInfo *mode)
{
    // Counted before the failure check, so refused attempts are included.
    g_dev->set_crtc_calls++;
    if (g_dev->set_crtc_fails) {
        errno = EINVAL;
        return false;
    }
    g_dev->crtc = crtc;
    g_dev->connector = connector;
    // A copy is kept, as the caller's mode need not outlive the call.
    g_dev->mode = *mode;
    return true;
}

// The functions are matched to the members of the struct by position, so their order here must
// follow its declaration.
const lv_linux_drm_ops_t kFakeOps = {f_open,      f_close, f_probe, f_create_dumb, f_destroy_dumb, f_add_fb,
                                     f_remove_fb, f_map,   f_unmap, f_set_crtc,    nullptr};

// Bit n of possible_crtcs stands for the CRTC at index n of info.crtcs. The default 0x3 therefore
// allows both CRTCs of the fixture, 31 and 32.
lv_linux_drm_connector_info_t connector(uint32_t id, bool connected, std::vector<drmModeModeInfo> modes,
                                        uint32_t possible_crtcs = 0x3, uint32_t crtc_id = 0)
{
    lv_linux_drm_connector_info_t c;
    c.id = id;
    c.connected = connected;
    c.modes = std::move(modes);
    c.possible_crtcs = possible_crtcs;
    c.crtc_id = crtc_id;
    return c;
}

// possible_crtcs is a mask of CRTC indexes as for connectors. Each plane gets the same id, so the
// tests judge the choice of plane by the format that results.
lv_linux_drm_plane_info_t plane(uint32_t possible_crtcs, std::vector<uint32_t> formats,
                                uint32_t type = DRM_PLANE_TYPE_PRIMARY)
{
    lv_linux_drm_plane_info_t p;
    p.id = 50;
    p.possible_crtcs = possible_crtcs;
    p.formats = std::move(formats);
    p.type = type;
    return p;
}

class DrmTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        g_dev = &dev;
        lv_linux_drm_set_ops(&kFakeOps);
        lv_init();
        lv_test_tick_install();
        dev.info.crtcs = {31, 32};
        // Connector 7 is disconnected and must be skipped. Connector 8 lists its preferred mode
        // second, so taking simply the first mode would give 1024x600 instead of 320x240.
        // Connector 9 is reached only when asked for by id.
        dev.info.connectors = {connector(7, false, {}),
                               connector(8, true, {make_mode(1024, 600, false), make_mode(320, 240, true)}),
                               connector(9, true, {make_mode(640, 480, true)})};
        dev.info.planes = {plane(0x1, {DRM_FORMAT_XRGB8888, DRM_FORMAT_RGB565})};
    }
    void TearDown() override
    {
        // The display has to go while the fake operations are still installed, because its closing
        // and freeing must reach the fake device for the checks below to hold.
        lv_deinit();
        lv_linux_drm_set_ops(nullptr);
        EXPECT_EQ(dev.open_fds, 0) << "the device is closed with the display";
        EXPECT_TRUE(dev.dumbs.empty()) << "scan-out buffers are freed with the display";
    }

    /* Pixel (x, y) of the scan-out buffer as 0xRRGGBB. */
    uint32_t scanout_rgb(int x, int y)
    {
        // at() throws when the buffer on screen has been destroyed, so the test fails instead of
        // reading freed memory.
        FakeDumb &d = dev.dumbs.at(dev.fb_handle);
        const uint8_t *row = d.mem.data() + (size_t)y * d.pitch;
        if (d.bpp == 16) {
            uint16_t c;
            memcpy(&c, row + x * 2, 2);
            // The top bits of each channel are repeated in its low bits so that full scale stays
            // full scale: red 31 becomes 248 | 7 = 255, green 63 becomes 252 | 3 = 255. Pure
            // colours thus compare equal in both formats.
            uint32_t r = (c >> 11) & 0x1F, g = (c >> 5) & 0x3F, b = c & 0x1F;
            return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
        }
        uint32_t c;
        memcpy(&c, row + x * 4, 4);
        // The top byte of XRGB8888 carries no colour and may hold anything, so it is masked off.
        return c & 0xFFFFFF;
    }

    FakeDevice dev;
};

} // namespace

TEST_F(DrmTest, PicksConnectorModeAndFormat)
{
    struct Case {
        const char *what;
        // -1 leaves the choice of connector to the driver.
        int64_t connector_id;
        std::vector<lv_linux_drm_plane_info_t> planes;
        uint32_t connector, w, h, fourcc;
    };
    // RGB565 is expected whenever the primary plane of the chosen CRTC offers it, even listed
    // second. In the last case CRTC 31 has index 0: the first plane is an overlay and the second
    // has mask 0x2, index 1, so only the third counts and XRGB8888 remains.
    const Case cases[] = {
        {"first connected with modes, preferred mode, RGB565",
         -1,
         {plane(0x1, {DRM_FORMAT_XRGB8888, DRM_FORMAT_RGB565})},
         8,
         320,
         240,
         DRM_FORMAT_RGB565},
        {"named connector", 9, {plane(0x1, {DRM_FORMAT_RGB565})}, 9, 640, 480, DRM_FORMAT_RGB565},
        {"plane without RGB565", -1, {plane(0x1, {DRM_FORMAT_XRGB8888})}, 8, 320, 240, DRM_FORMAT_XRGB8888},
        {"no plane information", -1, {}, 8, 320, 240, DRM_FORMAT_XRGB8888},
        {"RGB565 only on an overlay and on another CRTC's plane",
         -1,
         {plane(0x1, {DRM_FORMAT_RGB565}, DRM_PLANE_TYPE_OVERLAY), plane(0x2, {DRM_FORMAT_RGB565}),
          plane(0x1, {DRM_FORMAT_XRGB8888})},
         8,
         320,
         240,
         DRM_FORMAT_XRGB8888},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dev.info.planes = c.planes;
        lv_display_t *disp = lv_linux_drm_create();
        ASSERT_NE(disp, nullptr);
        ASSERT_EQ(lv_linux_drm_set_file(disp, "/dev/dri/fake", c.connector_id), LV_RESULT_OK);
        EXPECT_EQ(dev.connector, c.connector);
        EXPECT_EQ(dev.crtc, 31u);
        EXPECT_EQ(dev.mode.hdisplay, c.w);
        EXPECT_EQ(dev.fb_fourcc, c.fourcc);
        EXPECT_EQ(lv_display_get_horizontal_resolution(disp), (int32_t)c.w);
        EXPECT_EQ(lv_display_get_vertical_resolution(disp), (int32_t)c.h);
        lv_draw_buf_t *buf = lv_display_get_buf_active(disp);
        ASSERT_NE(buf, nullptr);
        // Drawing stays in RGB565 even when the scan-out buffer is XRGB8888; the conversion is
        // left to the flush.
        EXPECT_EQ(buf->header.cf, LV_COLOR_FORMAT_RGB565);
        EXPECT_EQ(buf->header.w, c.w);
        lv_display_delete(disp);
    }
}

TEST_F(DrmTest, FailuresAreReportedAndLeaveTheDisplayUsable)
{
    struct Case {
        const char *what;
        const char *path;
        int64_t connector_id;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*setup)(FakeDevice &);
    };
    const Case cases[] = {
        {"missing device", "/dev/dri/none", -1, [](FakeDevice &) {}},
        {"empty path", "", -1, [](FakeDevice &) {}},
        {"disconnected connector", "/dev/dri/fake", 7, [](FakeDevice &) {}},
        {"unknown connector", "/dev/dri/fake", 99, [](FakeDevice &) {}},
        {"nothing connected", "/dev/dri/fake", -1, [](FakeDevice &d) { d.info.connectors.resize(1); }},
        {"no usable CRTC", "/dev/dri/fake", -1,
         [](FakeDevice &d) {
             // With every mask at 0 a connector can be connected and have modes, yet no CRTC is
             // able to drive it.
             for (auto &c : d.info.connectors)
                 c.possible_crtcs = 0;
         }},
        {"plane takes neither format", "/dev/dri/fake", -1,
         [](FakeDevice &d) { d.info.planes = {plane(0x1, {DRM_FORMAT_NV12})}; }},
        {"mode setting refused", "/dev/dri/fake", -1, [](FakeDevice &d) { d.set_crtc_fails = true; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before setup changes the device, so that one case does not affect the next.
        FakeDevice saved = dev;
        c.setup(dev);
        lv_display_t *disp = lv_linux_drm_create();
        ASSERT_NE(disp, nullptr);
        EXPECT_EQ(lv_linux_drm_set_file(disp, c.path, c.connector_id), LV_RESULT_INVALID);
        // Some cases can fail after the device was opened, so whatever had been opened or created
        // by then must be released again.
        EXPECT_EQ(dev.open_fds, 0);
        EXPECT_TRUE(dev.dumbs.empty());
        /* Still an 800x480 display drawing into memory. */
        EXPECT_EQ(lv_display_get_horizontal_resolution(disp), 800);
        lv_obj_set_style_bg_color(lv_display_get_screen_active(disp), lv_color_hex(0x00FF00), 0);
        lv_refr_now(disp);
        lv_draw_buf_t *buf = lv_display_get_buf_active(disp);
        uint16_t px;
        // Rows are 800 pixels of 2 bytes without padding, so pixel (10, 10) is at byte (8000 + 10)
        // * 2 = 16020.
        memcpy(&px, buf->data + (10 * 800 + 10) * 2, 2);
        // Full green in RGB565: 63 << 5 = 0x07E0.
        EXPECT_EQ(px, 0x07E0);
        lv_display_delete(disp);
        // Restored after the display is deleted, so that calls made by the deletion can't disturb
        // the restored state.
        dev = saved;
        g_dev = &dev;
    }
    EXPECT_EQ(lv_linux_drm_set_file(nullptr, "/dev/dri/fake", -1), LV_RESULT_INVALID);
}

TEST_F(DrmTest, FlushCopiesIntoTheScanOutBufferConverting)
{
    // The same drawing is checked once with matching formats and once with conversion to 32 bits.
    for (bool rgb565 : {true, false}) {
        SCOPED_TRACE(rgb565 ? "RGB565" : "XRGB8888");
        dev.info.planes = {
            plane(0x1, rgb565 ? std::vector<uint32_t>{DRM_FORMAT_RGB565} : std::vector<uint32_t>{DRM_FORMAT_XRGB8888})};
        lv_display_t *disp = lv_linux_drm_create();
        ASSERT_EQ(lv_linux_drm_set_file(disp, "/dev/dri/fake", -1), LV_RESULT_OK);
        lv_obj_t *scr = lv_display_get_screen_active(disp);
        // Borders, padding and rounded corners would change the sampled pixels. This also drops
        // the background opacity, which is why it is set again.
        lv_obj_remove_style_all(scr);
        lv_obj_set_style_bg_opa(scr, LV_OPA_COVER, 0);
        lv_obj_set_style_bg_color(scr, lv_color_hex(0x0000FF), 0);
        lv_obj_t *box = lv_obj_create(scr);
        lv_obj_remove_style_all(box);
        lv_obj_set_style_bg_opa(box, LV_OPA_COVER, 0);
        lv_obj_set_style_bg_color(box, lv_color_hex(0xFF0000), 0);
        lv_obj_set_pos(box, 300, 200);
        lv_obj_set_size(box, 20, 40); /* reaches the last column and row */
        lv_refr_now(disp);
        EXPECT_EQ(scanout_rgb(0, 0), 0x0000FFu);
        // The pixel just left of the box in the last row: it turns red if the copied area is one
        // column off.
        EXPECT_EQ(scanout_rgb(299, 239), 0x0000FFu);
        EXPECT_EQ(scanout_rgb(300, 200), 0xFF0000u);
        EXPECT_EQ(scanout_rgb(319, 239), 0xFF0000u);

        /* A small change reaches the device too. */
        lv_obj_set_style_bg_color(box, lv_color_hex(0x00FF00), 0);
        lv_refr_now(disp);
        EXPECT_EQ(scanout_rgb(310, 220), 0x00FF00u);
        // Outside the changed box, so it must keep what the first refresh copied.
        EXPECT_EQ(scanout_rgb(10, 10), 0x0000FFu);
        lv_display_delete(disp);
    }
}

TEST_F(DrmTest, SecondDeviceReplacesTheFirstOnlyWhenItWorks)
{
    lv_display_t *disp = lv_linux_drm_create();
    ASSERT_EQ(lv_linux_drm_set_file(disp, "/dev/dri/fake", 8), LV_RESULT_OK);
    uint32_t first_fb = dev.fb_handle;
    // Connector 7 is disconnected, so this attempt fails and the first device must stay open with
    // its buffer and resolution.
    EXPECT_EQ(lv_linux_drm_set_file(disp, "/dev/dri/fake", 7), LV_RESULT_INVALID);
    EXPECT_EQ(dev.dumbs.count(first_fb), 1u);
    EXPECT_EQ(dev.open_fds, 1);
    EXPECT_EQ(lv_display_get_horizontal_resolution(disp), 320);
    ASSERT_EQ(lv_linux_drm_set_file(disp, "/dev/dri/fake", 9), LV_RESULT_OK);
    // After a successful switch the old buffer is gone and one device is open, so the first was
    // released and not just abandoned.
    EXPECT_EQ(dev.dumbs.count(first_fb), 0u);
    EXPECT_EQ(dev.open_fds, 1);
    EXPECT_EQ(lv_display_get_horizontal_resolution(disp), 640);
}

TEST_F(DrmTest, RealDeviceOperationsReportWhatIsNotADisplayDevice)
{
    // Null takes the fake operations out, so the paths below are opened on the real system.
    lv_linux_drm_set_ops(nullptr);
    lv_display_t *disp = lv_linux_drm_create();
    ASSERT_NE(disp, nullptr);
    EXPECT_EQ(lv_linux_drm_set_file(disp, "/nonexistent/card0", -1), LV_RESULT_INVALID);
    EXPECT_EQ(lv_linux_drm_set_file(disp, "/dev/null", -1), LV_RESULT_INVALID); /* opens, but no KMS */
    EXPECT_EQ(lv_display_get_horizontal_resolution(disp), 800);
    // Deleted before the fakes return, so the display is torn down with the operations it was used
    // with.
    lv_display_delete(disp);
    lv_linux_drm_set_ops(&kFakeOps);
}
