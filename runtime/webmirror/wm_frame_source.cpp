/* The flush observer and the quality tiers. */
#include "wm_frame_source.h"

#include "lvgl.h"

#include <stdio.h>
#include <string.h>

// Hands the area of a display's flush-start event to the frame ring, and maps quality tiers to
// names and factors. g_installed holds the single active observer: attach sets it once the event
// callback is registered, the callback ignores a record that is not the installed one, and detach
// clears it and frees the record. The record borrows the display and the ring, so both must stay
// valid until detach.
struct wm_frame_source {
    lv_display_t *display;
    wm_ring *ring;
    int warned; /* the "not mirrored" warning is given once per attach */
};

namespace
{

wm_frame_source *g_installed = nullptr;

void warn_once(wm_frame_source *src, const char *why)
{
    if (src->warned)
        return;
    src->warned = 1;
    fprintf(stderr, "[webmirror] display not mirrored: %s\n", why);
}

void wm_on_flush_start(lv_event_t *e)
{
    wm_frame_source *src = static_cast<wm_frame_source *>(lv_event_get_user_data(e));
    const lv_area_t *area = static_cast<const lv_area_t *>(lv_event_get_param(e));
    if (!src || src != g_installed || !src->display || !src->ring || !area)
        return;
    lv_draw_buf_t *buf = lv_display_get_buf_active(src->display);
    if (!buf || !buf->data)
        return;
    if (buf->header.cf != LV_COLOR_FORMAT_RGB565) {
        warn_once(src, "draw buffer is not RGB565");
        return;
    }
    const int32_t hor = lv_display_get_horizontal_resolution(src->display);
    const int32_t ver = lv_display_get_vertical_resolution(src->display);
    // A partial buffer holds the area's pixels at its start, not at their screen position:
    // reading it by screen coordinates would mirror wrong pixels.
    if (static_cast<int32_t>(buf->header.w) < hor || static_cast<int32_t>(buf->header.h) < ver) {
        warn_once(src, "draw buffer does not cover the whole screen (direct or full mode needed)");
        return;
    }
    // Corners are inclusive: in an 800-pixel-wide buffer x2 may be 799 but not 800.
    if (area->x1 < 0 || area->y1 < 0 || area->x2 >= static_cast<int32_t>(buf->header.w) ||
        area->y2 >= static_cast<int32_t>(buf->header.h) || area->y2 < area->y1 || area->x2 < area->x1)
        return;
    // The header's stride is in bytes, the ring's in RGB565 pixels: 1600 bytes become 800 pixels.
    // A stride of 0 is taken as tightly packed rows.
    const uint32_t stride = buf->header.stride ? buf->header.stride / 2u : static_cast<uint32_t>(hor);
    // Read in place: the ring copies the area once, straight from the draw buffer.
    const uint16_t *px = reinterpret_cast<const uint16_t *>(buf->data);
    // Points at the area's first pixel: with a stride of 800, an area at x 10, y 2 starts 1610
    // pixels in.
    wm_ring_push_stride(src->ring, area->x1, area->y1, area->x2, area->y2,
                        px + static_cast<size_t>(area->y1) * stride + area->x1, stride);
}

} // namespace

extern "C" int wm_frame_source_attach(wm_frame_source **out, lv_display_t *disp, wm_ring *ring)
{
    if (!out || !disp || !ring || g_installed)
        return -1;
    wm_frame_source *src = static_cast<wm_frame_source *>(lv_malloc_zeroed(sizeof(wm_frame_source)));
    if (!src)
        return -1;
    src->display = disp;
    src->ring = ring;
    // The record is published only after registration succeeds, so a failure leaves nothing
    // installed and *out untouched.
    if (!lv_display_add_event_cb(disp, wm_on_flush_start, LV_EVENT_FLUSH_START, src)) {
        lv_free(src);
        return -1;
    }
    g_installed = src;
    *out = src;
    return 0;
}

extern "C" void wm_frame_source_detach(wm_frame_source *src)
{
    // The pointer is compared before it is read, so a second detach of the same record does
    // nothing.
    if (!src || src != g_installed)
        return;
    // The event holds src as its user data, so it has to go before src is freed.
    lv_display_remove_event_cb_with_user_data(src->display, wm_on_flush_start, src);
    g_installed = nullptr;
    lv_free(src);
}

extern "C" int wm_frame_source_installed(void)
{
    return g_installed ? 1 : 0;
}

namespace
{
// Indexed by tier, so the order must match the WM_QUALITY_ values.
const char *const kQualityNames[] = {"lossless", "high", "std", "low"};
}

extern "C" int wm_quality_parse(const char *name)
{
    if (!name)
        return -1;
    // The match is exact and case-sensitive: "std" gives 2, "STD" gives -1.
    for (int i = 0; i < 4; i++)
        if (strcmp(name, kQualityNames[i]) == 0)
            return i;
    return -1;
}

extern "C" const char *wm_quality_name(uint32_t tier)
{
    return tier < 4 ? kQualityNames[tier] : "unknown";
}

extern "C" int wm_quality_qfactor(uint32_t tier)
{
    switch (tier) {
    case WM_QUALITY_HIGH:
        return 70;
    case WM_QUALITY_STD:
        return 30;
    case WM_QUALITY_LOW:
        return 15;
    // Lossless has no factor and ends here too, the same as an unknown tier.
    default:
        return -1;
    }
}
