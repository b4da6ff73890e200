/**
 * @file lv_draw.cpp
 * The drawing primitives on Cairo: rectangles (shadow, background, border, outline), lines, arcs,
 * text and images.
 */
#include "lv_draw.h"

#include <cairo.h>
#include "lv_draw_private.h"
#include "../font/lv_font.h"
#include "../font/lv_font_private.h"
#include "../font/lv_text.h"
#include "../font/lv_text_private.h"
#include "../image/lv_image.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <vector>

namespace
{

// Intersects two areas with inclusive corners, so a one-pixel overlap (x1 == x2) still counts as
// visible. The result is written even when there is no overlap; it is then inverted and must not
// be used as an area.
inline bool intersect(lv_area_t *res, const lv_area_t *a, const lv_area_t *b)
{
    res->x1 = LV_MAX(a->x1, b->x1);
    res->y1 = LV_MAX(a->y1, b->y1);
    res->x2 = LV_MIN(a->x2, b->x2);
    res->y2 = LV_MIN(a->y2, b->y2);
    return res->x1 <= res->x2 && res->y1 <= res->y2;
}

// Combines two opacities. A factor at or above LV_OPA_MAX counts as fully opaque and leaves the
// other one unchanged, so nested near-opaque values do not darken step by step. Otherwise it is a
// rounded product: 128 and 128 give (16384 + 127) / 255 = 64.
inline lv_opa_t mul_opa(lv_opa_t a, lv_opa_t b)
{
    if (a >= LV_OPA_MAX)
        return b;
    if (b >= LV_OPA_MAX)
        return a;
    return (lv_opa_t)(((uint32_t)a * b + 127) / 255);
}

// Sets the Cairo source, scaling 8-bit channels to Cairo's 0..1 range. Opacities from LV_OPA_MAX
// up become an opaque source, matching the cut-off in mul_opa.
void set_color(cairo_t *cr, lv_color_t c, lv_opa_t opa)
{
    if (opa >= LV_OPA_MAX)
        cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
    else
        cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, opa / 255.0);
}

// Process-wide switch read in Scope::begin. While it is false, primitives take their Cairo branch
// even on layers whose pixels could be written straight.
bool g_direct_enabled = true;

/* Direct access to the layer's pixels, for the primitives drawn without Cairo. */
struct Raster {
    uint8_t *buf = nullptr;
    // Bytes per row, not pixels; px16 and px32 add it before casting to the pixel type.
    uint32_t stride = 0;
    lv_color_format_t cf = LV_COLOR_FORMAT_UNKNOWN;
    int32_t bx = 0, by = 0; /* screen position of the buffer's first pixel */
    // Screen coordinates. The pixel writers do no bounds checks, so callers must intersect their
    // area with this clip before they form a pixel pointer.
    lv_area_t clip{};

    // Takes screen coordinates: rows are stepped in bytes, columns in pixels. With bx = 10, x = 12
    // is the third pixel of the row. Both y and x must lie inside the buffer.
    uint16_t *px16(int32_t y, int32_t x) const { return (uint16_t *)(buf + (size_t)(y - by) * stride) + (x - bx); }
    uint32_t *px32(int32_t y, int32_t x) const { return (uint32_t *)(buf + (size_t)(y - by) * stride) + (x - bx); }
};

// A colour converted once into the forms the pixel loops need, so nothing is packed per pixel. Red
// 255, green 128, blue 0 gives c565 = 0xF800 | (32 << 5) = 0xFC00 and c8888 = 0xFFFF8000.
struct Color {
    uint32_t r, g, b; /* 8 bit */
    uint16_t c565;
    uint32_t c8888; /* opaque premultiplied */
    explicit Color(lv_color_t c)
        : r(c.red), g(c.green), b(c.blue),
          c565((uint16_t)(((c.red >> 3) << 11) | ((c.green >> 2) << 5) | (c.blue >> 3))),
          c8888(0xFF000000u | ((uint32_t)c.red << 16) | ((uint32_t)c.green << 8) | c.blue)
    {
    }
};

// Rounded division by 255 without a divide, for products of two 8-bit values (up to 65025). For
// 128 * 255 = 32640 it computes (32768 + 128) >> 8 = 128.
inline uint32_t div255(uint32_t v)
{
    return (v + 128 + ((v + 128) >> 8)) >> 8;
}

/* Blend colour c with coverage a (1..255) into one pixel, in 565 space with 5-bit alpha:
 * the green field sits in the upper half so all three channels scale in one multiply. */
inline void blend16(uint16_t *d, const Color &c, uint32_t a)
{
    // From 252 up, (a + 4) >> 3 would reach 32, which is full coverage in 5-bit alpha, so the
    // colour is stored as it is.
    if (a >= 252) {
        *d = c.c565;
        return;
    }
    // Rounds coverage to 0..31. Values 1 to 3 become 0 and leave the pixel alone; 4 is the first
    // that changes it.
    const uint32_t a5 = (a + 4) >> 3;
    if (a5 == 0)
        return;
    uint32_t bg = *d;
    // Copies the pixel into both halves and keeps blue in bits 0-4, red in 11-15 and green in
    // 21-26. Each field then has at least five free bits above it, room for a multiplication by up
    // to 31.
    bg = (bg | (bg << 16)) & 0x07E0F81Fu;
    uint32_t fg = c.c565;
    fg = (fg | (fg << 16)) & 0x07E0F81Fu;
    // A channel where fg is below bg makes the difference borrow from its neighbour. The
    // arithmetic wraps modulo 2^32 and adding bg back cancels it within the fields; the mask drops
    // what is left between them.
    uint32_t res = ((((fg - bg) * a5) >> 5) + bg) & 0x07E0F81Fu;
    *d = (uint16_t)(res | (res >> 16));
}

// Source-over for 32-bit pixels. The stored pixel is premultiplied while the colour in c is not,
// so only c's channels are multiplied by a. Half coverage (128) of white over opaque black gives
// 128 in each channel and alpha 128 + 127 = 255.
inline void blend32(uint32_t *d, const Color &c, uint32_t a, bool xrgb)
{
    if (a >= 255) {
        *d = c.c8888;
        return;
    }
    /* premultiplied source over premultiplied destination */
    uint32_t p = *d, ia = 255 - a;
    // The top byte of an XRGB pixel carries no alpha, so the destination is taken as opaque; oa
    // then comes out as a + (255 - a) = 255.
    uint32_t da = xrgb ? 255 : (p >> 24);
    uint32_t oa = a + div255(da * ia);
    // Both products are summed before the one division. As a and ia add up to 255, the sum stays
    // within 255 * 255, the range div255 is meant for.
    uint32_t r = div255(c.r * a + ((p >> 16) & 0xFF) * ia);
    uint32_t g = div255(c.g * a + ((p >> 8) & 0xFF) * ia);
    uint32_t b = div255(c.b * a + (p & 0xFF) * ia);
    *d = (oa << 24) | (r << 16) | (g << 8) | b;
}

/* Opaque runs: 64-bit stores once aligned (the compiler keeps a 16-bit fill scalar). */
inline void fill16(uint16_t *d, int32_t n, uint16_t v)
{
    // Stores single pixels until d sits on an 8-byte boundary, at most three of them for a 2-byte
    // aligned start. The 64-bit stores below depend on it.
    while (n > 0 && ((uintptr_t)d & 7)) {
        *d++ = v;
        n--;
    }
    // The multiplication repeats the pixel in all four 16-bit lanes: 0x1234 becomes
    // 0x1234123412341234.
    const uint64_t v4 = v * 0x0001000100010001ull;
    uint64_t *q = (uint64_t *)d;
    int32_t n4 = n >> 2;
    for (int32_t i = 0; i < n4; i++)
        q[i] = v4;
    d += (size_t)n4 * 4;
    // The zero to three pixels left after the groups of four. A run of 11 starting two bytes
    // before a boundary is written as 1 + 2 * 4 + 2.
    for (n &= 3; n > 0; n--)
        *d++ = v;
}

/* Pixels x1..x2 of row y (already clipped) with coverage a. */
void fill_span(const Raster &R, int32_t y, int32_t x1, int32_t x2, const Color &c, uint32_t a)
{
    // Inverted spans are allowed and draw nothing, so callers can pass the result of a clip
    // without testing it.
    if (x1 > x2 || a == 0)
        return;
    const int32_t n = x2 - x1 + 1;
    if (R.cf == LV_COLOR_FORMAT_RGB565) {
        uint16_t *d = R.px16(y, x1);
        // Same limit as in blend16, so a run and a single pixel of equal coverage get the same
        // value. The 32-bit branch blends with full 8-bit precision and treats just 255 as opaque.
        if (a >= 252)
            fill16(d, n, c.c565);
        else
            for (int32_t i = 0; i < n; i++)
                blend16(d + i, c, a);
    } else {
        uint32_t *d = R.px32(y, x1);
        if (a >= 255)
            std::fill(d, d + n, c.c8888);
        else {
            const bool xrgb = R.cf == LV_COLOR_FORMAT_XRGB8888;
            for (int32_t i = 0; i < n; i++)
                blend32(d + i, c, a, xrgb);
        }
    }
}

// Blends one pixel in the raster's format. Position is not checked against the clip; zero coverage
// is accepted and leaves the pixel unread.
inline void blend_px(const Raster &R, int32_t y, int32_t x, const Color &c, uint32_t a)
{
    if (a == 0)
        return;
    if (R.cf == LV_COLOR_FORMAT_RGB565)
        blend16(R.px16(y, x), c, a);
    else
        blend32(R.px32(y, x), c, a, R.cf == LV_COLOR_FORMAT_XRGB8888);
}

/* An A8 mask (coverage) at screen position gx, gy, in colour c at opacity opa. Pixels inside
 * `hole` (optional: what an opaque shape drawn next covers anyway) are left alone. */
struct Hole {
    lv_area_t a; /* the shape */
    int32_t r;   /* its corner radius */
    /* x-range of row y that is surely inside the shape */
    bool row(int32_t y, int32_t *x1, int32_t *x2) const
    {
        if (y < a.y1 || y > a.y2)
            return false;
        // Rows between the corner bands are covered across the full width. In the bands the span
        // is cut by the whole radius, which may be too narrow but does not reach into the round
        // corner: for x 0..99 and r = 10 the top row reports 10..89.
        if (y >= a.y1 + r && y <= a.y2 - r) {
            *x1 = a.x1;
            *x2 = a.x2;
        } else {
            *x1 = a.x1 + r;
            *x2 = a.x2 - r;
        }
        // When the radius takes up the whole width, a corner row has no sure span and the row
        // counts as having no hole.
        return *x1 <= *x2;
    }
};

// Walks one mask row for either pixel size; the format is chosen once per row by the caller
// through the blend functor, not per pixel. Zero mask bytes are skipped before anything else, as
// much of a glyph or shadow mask is empty.
template <typename Px, typename Blend>
inline void mask_row(Px *d, const uint8_t *m, int32_t n, uint32_t opa, Blend blend)
{
    for (int32_t i = 0; i < n; i++) {
        uint32_t a = m[i];
        if (!a)
            continue;
        // Scales the mask by the opacity. The product can round to 0 for faint pixels, hence the
        // second test before blending.
        if (opa < 255)
            a = div255(a * opa);
        if (a)
            blend(d + i, a);
    }
}

void blit_mask(const Raster &R, const uint8_t *m0, uint32_t mstride, int32_t gx, int32_t gy, int32_t gw, int32_t gh,
               const Color &c, uint32_t opa, const Hole *hole = nullptr)
{
    // The mask's rectangle on screen, with inclusive corners. Only its overlap with the clip is
    // walked, so the mask may lie partly or wholly outside the buffer.
    lv_area_t ga = {gx, gy, gx + gw - 1, gy + gh - 1};
    lv_area_t v;
    if (!intersect(&v, &ga, &R.clip))
        return;
    const bool is565 = R.cf == LV_COLOR_FORMAT_RGB565, xrgb = R.cf == LV_COLOR_FORMAT_XRGB8888;
    auto b16 = [&c](uint16_t *d, uint32_t a) { blend16(d, c, a); };
    auto b32 = [&c, xrgb](uint32_t *d, uint32_t a) { blend32(d, c, a, xrgb); };
    for (int32_t y = v.y1; y <= v.y2; y++) {
        // Start of the mask row for screen row y; columns are later addressed relative to gx, so
        // clipping on the left moves the read position along with the write position.
        const uint8_t *m = m0 + (size_t)(y - gy) * mstride;
        // An empty hole by default. If Hole::row reports nothing, h1 and h2 stay or become
        // inverted and the row is drawn in one piece.
        int32_t h1 = 0, h2 = -1;
        // Limits the hole to the visible columns. A hole beside the visible part becomes inverted
        // here and is then ignored.
        if (hole && hole->row(y, &h1, &h2)) {
            h1 = LV_MAX(h1, v.x1);
            h2 = LV_MIN(h2, v.x2);
        }
        /* one or two pieces of the row, around the hole */
        int32_t pieces[2][2] = {{v.x1, v.x2}, {1, 0}};
        // Splits the row at the hole: visible columns 0..99 with a hole at 20..79 leave 0..19 and
        // 80..99.
        if (h1 <= h2) {
            pieces[0][1] = h1 - 1;
            pieces[1][0] = h2 + 1;
            pieces[1][1] = v.x2;
        }
        for (auto &pc : pieces) {
            // A hole that touches an end of the visible row leaves an inverted piece there, and
            // without a hole the second piece is the inverted {1, 0}.
            if (pc[0] > pc[1])
                continue;
            if (is565)
                mask_row(R.px16(y, pc[0]), m + (pc[0] - gx), pc[1] - pc[0] + 1, opa, b16);
            else
                mask_row(R.px32(y, pc[0]), m + (pc[0] - gx), pc[1] - pc[0] + 1, opa, b32);
        }
    }
}

/* A rounded rectangle over whole pixels (inclusive corners), radius already clamped. */
struct RRect {
    // Corners are inclusive, so the right and bottom edges in continuous coordinates are x2 + 1
    // and y2 + 1. The other methods use those when they place the corner circles.
    int32_t x1, y1, x2, y2, r;

    /* vertical distance of row y's centre into a corner circle (0: a straight row); false outside */
    bool row(int32_t y, float *dy) const
    {
        if (y < y1 || y > y2)
            return false;
        // Distances are measured from pixel centres. With y1 = 0 and r = 4 the circle's centre is
        // at 4, so row 0 gives dy = 3.5 and row 3 gives 0.5; the bottom rows mirror this.
        float py = y + 0.5f;
        if (y < y1 + r)
            *dy = (y1 + r) - py;
        else if (y > y2 - r)
            *dy = py - (float)(y2 + 1 - r);
        else
            *dy = 0;
        return true;
    }
    /* coverage 0..255 of pixel x in a row with corner distance dy */
    uint32_t cov(int32_t x, float dy) const
    {
        // Columns outside the rectangle have no coverage, and on straight rows (dy = 0) each
        // column inside is full, so the square root is kept for the corners.
        if (x < x1 || x > x2)
            return 0;
        if (dy <= 0)
            return 255;
        float px = x + 0.5f, dx;
        if (x < x1 + r)
            dx = (x1 + r) - px;
        else if (x > x2 - r)
            dx = px - (float)(x2 + 1 - r);
        else
            return 255;
        // Coverage is estimated from the distance to the corner circle: half a pixel inside is
        // full, half a pixel outside is nothing, linear between. For r = 4 in the top row, pixel
        // x1 + 1 has d = sqrt(2.5² + 3.5²) = 4.30, c = 0.20 and coverage 51.
        float d = std::sqrt(dx * dx + dy * dy);
        float c = r - d + 0.5f;
        if (c <= 0)
            return 0;
        if (c >= 1)
            return 255;
        return (uint32_t)(c * 255.0f + 0.5f);
    }
    /* pixels of row y (dy from row()) that are fully covered */
    void full_span(float dy, int32_t *a, int32_t *b) const
    {
        // On a corner row the pixels over the rounded parts are left out even if some are full;
        // cov() settles those one by one. The span comes back inverted if the two radii fill the
        // width.
        if (dy <= 0) {
            *a = x1;
            *b = x2;
        } else {
            *a = x1 + r;
            *b = x2 - r;
        }
    }
};

/* Fill `outer` minus `inner` (optional) with anti-aliased round corners. */
void fill_ring(const Raster &R, const RRect &outer, const RRect *inner, const Color &c, uint32_t opa)
{
    // The inner shape cuts a hole with its own anti-aliased corners. It may reach beyond the outer
    // shape, which lv_draw_rect uses for sides without a border, since drawing is limited to the
    // outer rectangle and the clip.
    lv_area_t oa = {outer.x1, outer.y1, outer.x2, outer.y2};
    lv_area_t v;
    if (!intersect(&v, &oa, &R.clip))
        return;
    for (int32_t y = v.y1; y <= v.y2; y++) {
        float dyo = 0, dyi = 0;
        // The result needs no test: y runs over the intersection with the outer area, so the row
        // exists.
        outer.row(y, &dyo);
        int32_t fa, fb; /* fully covered by the outer shape */
        outer.full_span(dyo, &fa, &fb);
        bool in_row = inner && inner->row(y, &dyi);
        // Both inner ranges start empty, so without an inner shape on this row the tests below
        // treat every piece as plain outer shape.
        int32_t ia = 1, ib = 0; /* touched by the inner shape */
        int32_t ha = 1, hb = 0; /* fully inside the inner shape */
        if (in_row) {
            ia = inner->x1;
            ib = inner->x2;
            inner->full_span(dyi, &ha, &hb);
        }
        /* Break the row where the classification can change, then treat each piece as a whole. */
        int32_t pts[10] = {v.x1, fa, fb + 1, ia, ib + 1, ha, hb + 1, outer.x1, outer.x2 + 1, v.x2 + 1};
        // Ends are stored as the first column after the range, so neighbouring points delimit
        // half-open pieces. For an outer 0..99 and an inner 10..89 with square corners the pieces
        // that remain are 0..9, 10..89 and 90..99.
        std::sort(pts, pts + 10);
        for (int k = 0; k < 9; k++) {
            // Sorted points can lie outside the clip or coincide. Clamping here turns such pieces
            // empty and keeps every write inside the clip.
            int32_t s0 = LV_MAX(pts[k], v.x1), e0 = LV_MIN(pts[k + 1] - 1, v.x2);
            if (s0 > e0)
                continue;
            // Testing the first pixel is enough for the whole piece, because every column where
            // the answer may change is one of the break points. A new kind of range must add its
            // limits to pts too.
            const bool in_hole = in_row && s0 >= ha && s0 <= hb;
            if (in_hole)
                continue;
            const bool touches_inner = in_row && s0 >= ia && s0 <= ib;
            // The common case: full outer coverage and no contact with the inner shape, so the
            // piece is one run at the plain opacity.
            if (s0 >= fa && s0 <= fb && !touches_inner) {
                fill_span(R, y, s0, e0, c, opa);
                continue;
            }
            // What remains are corner pixels of the outer or inner shape. Outer coverage is
            // multiplied by the share the inner shape leaves free, so where a background and a
            // border meet at the inner curve each pixel gets a partial share.
            for (int32_t x = s0; x <= e0; x++) {
                uint32_t a = outer.cov(x, dyo);
                if (a && touches_inner)
                    a = div255(a * (255 - inner->cov(x, dyi)));
                if (a && opa < 255)
                    a = div255(a * opa);
                blend_px(R, y, x, c, a);
            }
        }
    }
}

/* Drawing state of one primitive: the clip, and either direct pixel access or the Cairo context
 * in buffer coordinates (clipped on first use). */
struct Scope {
    // Borrowed from the layer; the scope saves and restores its state but does not destroy it.
    cairo_t *cr = nullptr;
    lv_area_t clip{};
    // Added to screen coordinates by X() and Y(); it is the negated origin of the buffer area, so
    // a stripe that starts at y = 100 has oy = -100.
    double ox = 0, oy = 0; /* screen -> buffer offset */
    lv_opa_t layer_opa = LV_OPA_COVER;
    Raster raster;
    bool direct = false; /* the layer's pixels can be written straight */
    cairo_surface_t *target = nullptr;
    // Set once the context was saved and clipped, which tells the destructor that there is a state
    // to restore.
    bool cairo_on = false;
    // Set while pixels have been written directly and Cairo was not yet told. cairo() and pixels()
    // switch it back and forth, so one primitive can mix both ways of drawing.
    bool wrote = false;

    /* false when nothing of `bounds` (screen coordinates) is visible */
    bool begin(lv_layer_t *layer, const lv_area_t *bounds)
    {
        // A layer without a context cannot be drawn to; lv_layer_init_buf leaves cr null on
        // failure and lv_layer_deinit clears it.
        if (!layer || !layer->cr)
            return false;
        lv_area_t lc;
        // The layer's clip can be larger than its buffer. Intersecting with buf_area is what keeps
        // the unchecked direct writes within the memory.
        if (!intersect(&lc, &layer->_clip_area, &layer->buf_area))
            return false;
        if (bounds && !intersect(&clip, &lc, bounds))
            return false;
        // Without bounds the whole visible part of the layer is open, as transformed images need
        // it.
        if (!bounds)
            clip = lc;
        cr = layer->cr;
        ox = -layer->buf_area.x1;
        oy = -layer->buf_area.y1;
        layer_opa = layer->opa;
        /* Direct writes need a context that draws 1:1 into this very buffer. */
        target = cairo_get_target(cr);
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        double dox = 0, doy = 0;
        cairo_surface_get_device_offset(target, &dox, &doy);
        // Each condition guards an assumption of the direct code: the target is an image surface
        // over this buffer, a user unit is a pixel with no shift, and the format is one that
        // Raster handles. A caller that set a transformation on the context gets Cairo drawing
        // instead.
        direct = g_direct_enabled && layer->buf && cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
                 cairo_image_surface_get_data(target) == (unsigned char *)layer->buf && m.xx == 1 && m.yy == 1 &&
                 m.xy == 0 && m.yx == 0 && m.x0 == 0 && m.y0 == 0 && dox == 0 && doy == 0 &&
                 (layer->color_format == LV_COLOR_FORMAT_RGB565 || layer->color_format == LV_COLOR_FORMAT_ARGB8888 ||
                  layer->color_format == LV_COLOR_FORMAT_XRGB8888);
        if (direct) {
            raster.buf = (uint8_t *)layer->buf;
            raster.stride = layer->stride;
            raster.cf = layer->color_format;
            raster.bx = layer->buf_area.x1;
            raster.by = layer->buf_area.y1;
            raster.clip = clip;
        }
        return true;
    }
    /* Before Cairo draws: clip it, and let it see the pixels written directly. */
    cairo_t *cairo()
    {
        // Cairo may hold its own view of an image surface, so it has to be told of outside changes
        // before it draws over them.
        if (wrote) {
            cairo_surface_mark_dirty(target);
            wrote = false;
        }
        // Save and clip happen once per scope. The new path drops anything left in the context,
        // which would otherwise become part of the clip.
        if (!cairo_on) {
            cairo_save(cr);
            cairo_new_path(cr);
            cairo_rectangle(cr, clip.x1 + ox, clip.y1 + oy, clip.x2 - clip.x1 + 1, clip.y2 - clip.y1 + 1);
            cairo_clip(cr);
            cairo_on = true;
        }
        return cr;
    }
    /* Before direct writes: Cairo's own work must have reached the pixels. */
    const Raster &pixels()
    {
        // One flush is enough for a run of direct writes. After a call to cairo() has cleared the
        // flag, the next call here flushes again, so Cairo's pending work lands before the new
        // pixels.
        if (!wrote) {
            cairo_surface_flush(target);
            wrote = true;
        }
        return raster;
    }
    // Leaves surface and context as the next primitive expects them. The restore also undoes
    // source, line width, cap, dash and transformation, so the drawing functions may return early
    // without cleaning those up.
    ~Scope()
    {
        if (wrote)
            cairo_surface_mark_dirty(target);
        if (cairo_on)
            cairo_restore(cr);
    }
    double X(double x) const { return x + ox; }
    double Y(double y) const { return y + oy; }
};

/* Rounded rectangle over whole pixels x1..x2, y1..y2 (inclusive), in buffer coordinates. */
void rrect_path(cairo_t *cr, double x1, double y1, double x2, double y2, double r)
{
    double w = x2 - x1 + 1, h = y2 - y1 + 1;
    if (w <= 0 || h <= 0)
        return;
    // The radius is held to half the shorter side, so opposite arcs meet but do not cross. An
    // empty rectangle adds nothing to the path.
    r = std::fmin(r, std::fmin(w, h) / 2);
    if (r <= 0) {
        cairo_rectangle(cr, x1, y1, w, h);
        return;
    }
    double l = x1, t = y1, rt = x1 + w, b = y1 + h;
    // Starts a separate figure; without it Cairo would join the first arc to the current point by
    // a line. Borders and outlines put two of these shapes in one path.
    cairo_new_sub_path(cr);
    // With y pointing down, growing angles run clockwise. The arcs go top right, bottom right,
    // bottom left, top left, and Cairo adds the straight edges between them.
    cairo_arc(cr, rt - r, t + r, r, -M_PI / 2, 0);
    cairo_arc(cr, rt - r, b - r, r, 0, M_PI / 2);
    cairo_arc(cr, l + r, b - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, l + r, t + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Limits a corner radius to half the shorter side in whole pixels: a 40 x 5 area allows 2. A very
// large radius therefore gives the roundest shape that fits, and a negative one gives square
// corners.
int32_t clamp_radius(int32_t r, const lv_area_t *a)
{
    int32_t w = a->x2 - a->x1 + 1, h = a->y2 - a->y1 + 1;
    int32_t m = LV_MIN(w, h) / 2;
    return LV_MAX(0, LV_MIN(r, m));
}

/* ---- shadows: blurred A8 masks, cached by shape ---- */

struct ShadowKey {
    // What the mask's pixels depend on. Colour, opacity and position are left out because they are
    // applied when the mask is drawn, so equal boxes anywhere on the screen share one mask.
    int32_t w, h, r, blur;
    bool operator==(const ShadowKey &o) const { return w == o.w && h == o.h && r == o.r && blur == o.blur; }
};

// The Cairo surface points into data, so data must not be resized once surf exists. On destruction
// the surface goes first, since members are freed after the destructor body has run.
struct ShadowMask {
    ShadowKey key;
    int32_t pad; /* the mask extends this far around the shape */
    std::vector<uint8_t> data;
    int32_t stride = 0;
    cairo_surface_t *surf = nullptr;
    ~ShadowMask()
    {
        if (surf)
            cairo_surface_destroy(surf);
    }
};

std::list<std::unique_ptr<ShadowMask>> g_shadow_cache; /* most recently used first */
// Upper limit on masks kept; shadow_mask drops the least recently used one beyond it.
constexpr size_t kShadowCacheMax = 16;

/* One box blur pass of radius r along rows (horizontal) or columns, into dst. */
void box_pass(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t stride, int32_t r, bool horizontal)
{
    // Describes the image as lines of n samples, step bytes apart, so one loop serves rows and
    // columns.
    const int32_t n = horizontal ? w : h;
    const int32_t lines = horizontal ? h : w;
    const int32_t step = horizontal ? 1 : stride;
    const int32_t lstep = horizontal ? stride : 1;
    // The divisor is the full window even near the border, where samples outside the image count
    // as zero. The blur therefore fades out at the edges instead of repeating them.
    const uint32_t win = (uint32_t)(2 * r + 1);
    for (int32_t l = 0; l < lines; l++) {
        const uint8_t *s = src + (ptrdiff_t)l * lstep;
        uint8_t *d = dst + (ptrdiff_t)l * lstep;
        uint32_t sum = 0;
        // Window sum for the first sample; the main loop keeps it up to date with one addition and
        // one subtraction per sample, whatever the radius.
        for (int32_t k = -r; k <= r; k++)
            if (k >= 0 && k < n)
                sum += s[(ptrdiff_t)k * step];
        for (int32_t i = 0; i < n; i++) {
            d[(ptrdiff_t)i * step] = (uint8_t)((sum + win / 2) / win);
            int32_t add = i + r + 1, sub = i - r;
            if (add < n)
                sum += s[(ptrdiff_t)add * step];
            if (sub >= 0)
                sum -= s[(ptrdiff_t)sub * step];
        }
    }
}

// Returns a mask owned by the cache, or null if the mask is too large or Cairo refuses it. The
// pointer must be used before the next call, which may evict the entry.
const ShadowMask *shadow_mask(int32_t w, int32_t h, int32_t r, int32_t blur)
{
    ShadowKey key{w, h, r, blur};
    for (auto it = g_shadow_cache.begin(); it != g_shadow_cache.end(); ++it) {
        if ((*it)->key == key) {
            // Moves the hit to the front by relinking the list node; neither the mask nor its
            // pixels are copied.
            g_shadow_cache.splice(g_shadow_cache.begin(), g_shadow_cache, it);
            return g_shadow_cache.front().get();
        }
    }
    auto m = std::make_unique<ShadowMask>();
    m->key = key;
    // Room for the blur to spread. For blur = 12 the pad is 7, while three passes of radius 12 / 6
    // = 2 reach 6 pixels out.
    m->pad = blur / 2 + 1;
    const int32_t mw = w + 2 * m->pad, mh = h + 2 * m->pad;
    // Refuses masks of more than 64 Mi pixels; the product is formed in 64 bits so that it cannot
    // overflow before the comparison. The caller then draws no shadow.
    if ((int64_t)mw * mh > 64ll * 1024 * 1024)
        return nullptr;
    m->stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, mw);
    // Starts fully transparent, which the padding around the shape depends on.
    m->data.assign((size_t)m->stride * mh, 0);
    /* The shape itself, anti-aliased, then three box passes: close to a Gaussian whose visible
     * edge is `blur` pixels wide, centred on the shape's edge. */
    cairo_surface_t *s = cairo_image_surface_create_for_data(m->data.data(), CAIRO_FORMAT_A8, mw, mh, m->stride);
    // Cairo reports failure through an error surface rather than a null pointer, so the object has
    // to be destroyed on this path too.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    {
        cairo_t *cr = cairo_create(s);
        rrect_path(cr, m->pad, m->pad, m->pad + w - 1, m->pad + h - 1, r);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
        cairo_destroy(cr);
    }
    // The blur reads the bytes behind Cairo's back, so the drawn shape must have reached them
    // first.
    cairo_surface_flush(s);
    int32_t br = LV_MAX(1, blur / 6);
    if (blur > 1) {
        std::vector<uint8_t> tmp(m->data.size());
        for (int pass = 0; pass < 3; pass++) {
            // Rows go into tmp and columns come back, so each round ends in data, the memory that
            // the surface refers to.
            box_pass(m->data.data(), tmp.data(), mw, mh, m->stride, br, true);
            box_pass(tmp.data(), m->data.data(), mw, mh, m->stride, br, false);
        }
    }
    cairo_surface_mark_dirty(s);
    m->surf = s;
    // The new mask goes in at the front before the oldest is dropped from the back, so the entry
    // returned below is not the one evicted.
    g_shadow_cache.push_front(std::move(m));
    if (g_shadow_cache.size() > kShadowCacheMax)
        g_shadow_cache.pop_back();
    return g_shadow_cache.front().get();
}

// Draws the shadow below the box. bg_covers says that an opaque background will follow; the direct
// branch then skips pixels that it would hide.
void draw_shadow(Scope &sc, const lv_draw_rect_dsc_t *dsc, const lv_area_t *coords, lv_opa_t opa, bool bg_covers)
{
    lv_area_t sh = *coords;
    // Offset shifts both edges, spread pushes them apart: x 0..99 with offset 5 and spread 2
    // becomes 3..106. A negative spread can shrink the shape to nothing, which is tested below.
    sh.x1 += dsc->shadow_offset_x - dsc->shadow_spread;
    sh.x2 += dsc->shadow_offset_x + dsc->shadow_spread;
    sh.y1 += dsc->shadow_offset_y - dsc->shadow_spread;
    sh.y2 += dsc->shadow_offset_y + dsc->shadow_spread;
    int32_t w = sh.x2 - sh.x1 + 1, h = sh.y2 - sh.y1 + 1;
    if (w <= 0 || h <= 0)
        return;
    // A circle gets its radius from the enlarged shape so that it stays round; other corners grow
    // by the spread. The result is clamped to the shadow's own size, not the box's.
    int32_t r = dsc->radius == LV_RADIUS_CIRCLE ? LV_MIN(w, h) / 2 : dsc->radius + dsc->shadow_spread;
    r = clamp_radius(r, &sh);
    int32_t blur = LV_MAX(0, dsc->shadow_width);
    // A blur of 0 or 1 leaves a crisp edge, so the shape is filled at once and takes no place in
    // the cache.
    if (blur <= 1) {
        if (sc.direct) {
            fill_ring(sc.pixels(), RRect{sh.x1, sh.y1, sh.x2, sh.y2, r}, nullptr, Color(dsc->shadow_color), opa);
            return;
        }
        cairo_t *cr = sc.cairo();
        set_color(cr, dsc->shadow_color, opa);
        rrect_path(cr, sc.X(sh.x1), sc.Y(sh.y1), sc.X(sh.x2), sc.Y(sh.y2), r);
        cairo_fill(cr);
        return;
    }
    const ShadowMask *m = shadow_mask(w, h, r, blur);
    if (!m)
        return;
    if (sc.direct) {
        // Built from the box itself, not from the shifted shadow, because the box's background is
        // what will cover these pixels.
        Hole hole{*coords, clamp_radius(dsc->radius, coords)};
        blit_mask(sc.pixels(), m->data.data(), (uint32_t)m->stride, sh.x1 - m->pad, sh.y1 - m->pad, w + 2 * m->pad,
                  h + 2 * m->pad, Color(dsc->shadow_color), opa, bg_covers ? &hole : nullptr);
        return;
    }
    cairo_t *cr = sc.cairo();
    set_color(cr, dsc->shadow_color, opa);
    // The mask is larger than the shape by pad on each side, so its origin moves up and left by
    // the same amount.
    cairo_mask_surface(cr, m->surf, sc.X(sh.x1 - m->pad), sc.Y(sh.y1 - m->pad));
}

/* ---- glyphs ---- */

/* A8 surface of a glyph; for fonts of other engines the bitmap is copied into `hold`. */
cairo_surface_t *glyph_surface(const lv_font_glyph_dsc_t &g, std::vector<uint8_t> &hold, bool *temp)
{
    *temp = false;
    // A surface handed out by the font code is not the caller's to destroy, which is why temp
    // stays false for it.
    cairo_surface_t *s = tk_font_glyph_surface(&g);
    if (s)
        return s;
    const uint8_t *bm = lv_font_get_glyph_bitmap(&g);
    if (!bm || g.box_w == 0 || g.box_h == 0)
        return nullptr;
    // Cairo's row length for A8 can exceed the glyph's width, so the bitmap is copied row by row
    // into a zeroed buffer. A source stride of 0 means that its rows are packed.
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, g.box_w);
    uint32_t src_stride = g.stride ? g.stride : g.box_w;
    hold.assign((size_t)stride * g.box_h, 0);
    for (uint32_t y = 0; y < g.box_h; y++)
        std::memcpy(&hold[(size_t)y * stride], bm + (size_t)y * src_stride, g.box_w);
    // The surface uses hold's memory directly: the caller must draw with it and destroy it before
    // hold is filled again.
    s = cairo_image_surface_create_for_data(hold.data(), CAIRO_FORMAT_A8, g.box_w, g.box_h, stride);
    *temp = true;
    return s;
}

// Draws glyphs within one Scope. The buffer for copied bitmaps lives here, so a text run reuses
// its allocation from glyph to glyph.
struct GlyphDrawer {
    Scope &sc;
    std::vector<uint8_t> hold;

    explicit GlyphDrawer(Scope &s) : sc(s) {}

    /* Draw glyph g with its pen position at x and the base line at base_y (screen coordinates). */
    void draw(const lv_font_glyph_dsc_t &g, int32_t x, int32_t base_y, lv_color_t c, lv_opa_t opa)
    {
        // Placeholders, empty boxes such as spaces, and almost invisible text draw nothing;
        // advancing the pen is left to the caller.
        if (g.is_placeholder || g.box_w == 0 || g.box_h == 0 || opa < LV_OPA_MIN)
            return;
        const int32_t gx = x + g.ofs_x;
        // ofs_y runs upwards from the base line to the bottom of the box, while screen y runs
        // down. With base_y = 20, ofs_y = -3 and box_h = 12 the glyph covers rows 11 to 22.
        const int32_t gy = base_y - (g.ofs_y + g.box_h);
        // Rejects glyphs outside the clip before their bitmap is requested.
        if (gx > sc.clip.x2 || gy > sc.clip.y2 || gx + g.box_w <= sc.clip.x1 || gy + g.box_h <= sc.clip.y1)
            return;
        if (sc.direct) {
            // The bitmap is read as one coverage byte per pixel, with the same rule for a zero
            // stride as in glyph_surface.
            const uint8_t *bm = lv_font_get_glyph_bitmap(&g);
            if (bm)
                blit_mask(sc.pixels(), bm, g.stride ? g.stride : g.box_w, gx, gy, g.box_w, g.box_h, Color(c), opa);
            return;
        }
        bool temp;
        cairo_surface_t *s = glyph_surface(g, hold, &temp);
        if (!s)
            return;
        cairo_t *cr = sc.cairo();
        set_color(cr, c, opa);
        cairo_mask_surface(cr, s, sc.X(gx), sc.Y(gy));
        // Only a surface made for this call is destroyed; one owned by the font code stays alive.
        if (temp)
            cairo_surface_destroy(s);
    }
};

// Value of a hex digit in either case, or -1, which parse_recolor takes as "not a colour".
int hexval(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

/* Parse the colour after '#' at txt[i] ("RRGGBB" or "RGB"); false if it is not a colour. */
bool parse_recolor(const char *txt, uint32_t i, lv_color_t *out)
{
    int v[6];
    int n = 0;
    // Reads up to six digits and stops early at a space or the end of the text. Any other
    // character that is not a hex digit rejects the colour; out is written only on success.
    while (n < 6 && txt[i + n] && txt[i + n] != ' ') {
        v[n] = hexval(txt[i + n]);
        if (v[n] < 0)
            return false;
        n++;
    }
    // lv_color_t is initialised in the order blue, green, red, hence the reversed digit pairs.
    // "FF8000" gives red 255, green 128, blue 0.
    if (n == 6) {
        *out = lv_color_t{(uint8_t)(v[4] * 16 + v[5]), (uint8_t)(v[2] * 16 + v[3]), (uint8_t)(v[0] * 16 + v[1])};
        return true;
    }
    // Short form: multiplying by 17 doubles a digit (F becomes FF, 8 becomes 88), so "F80" gives
    // red 255, green 136, blue 0.
    if (n == 3) {
        *out = lv_color_t{(uint8_t)(v[2] * 17), (uint8_t)(v[1] * 17), (uint8_t)(v[0] * 17)};
        return true;
    }
    return false;
}

// Declared ahead of lv_draw_image, which calls it for symbol sources; the definition goes back
// through lv_draw_label.
void draw_symbol_image(lv_layer_t *layer, const char *txt, const lv_area_t *coords, lv_opa_t opa);

/* Plain min/max/floor: the library versions are calls without fast-math, in the inner loops. */
inline float fminf_(float a, float b)
{
    return a < b ? a : b;
}
inline float fmaxf_(float a, float b)
{
    return a > b ? a : b;
}
/* branch-free: compiles to min/max instructions */
inline float clamp01(float v)
{
    return fminf_(fmaxf_(v, 0.0f), 1.0f);
}

inline int32_t floorf_(float v)
{
    // The cast cuts towards zero, which is already the floor for positive values. For -2.5 it
    // gives -2, which is greater than v, so one is subtracted.
    int32_t i = (int32_t)v;
    return (float)i > v ? i - 1 : i;
}
inline int32_t ceilf_(float v)
{
    // The mirror case: 2.5 is cut to 2 and raised to 3, while -2.5 is cut to -2, which is already
    // the ceiling.
    int32_t i = (int32_t)v;
    return (float)i < v ? i + 1 : i;
}

inline void cover_px(const Raster &R, int32_t y, int32_t x, const Color &c, float cov, uint32_t opa)
{
    if (cov <= 0)
        return;
    // Turns coverage 0..1 into an 8-bit alpha scaled by the opacity, rounded: half coverage at
    // opacity 255 gives 128.
    uint32_t a = cov >= 1 ? opa : (uint32_t)(cov * (float)opa + 0.5f);
    blend_px(R, y, x, c, a);
}

/* A linear condition lo <= k * (x + 0.5) + m <= hi on the pixel columns of a row; k is fixed per
 * line, so its reciprocal is taken once. */
struct LinCond {
    // Solves the condition for x once per row instead of testing every pixel. raster_line keeps
    // one for the distance across the line and one for the distance along it.
    float k, inv;
    bool flat;
    explicit LinCond(float k_) : k(k_), inv(0), flat(k_ > -1e-6f && k_ < 1e-6f)
    {
        if (!flat)
            inv = 1.0f / k_;
    }
    /* the columns exactly (inner) or with a pixel of margin (outer); false when there are none */
    bool range(float m, float lo, float hi, bool inner, int32_t *x1, int32_t *x2) const
    {
        // When k is close to zero the value hardly changes along the row and there is no
        // reciprocal, so m alone decides for all columns. The wide limits are a quarter of the
        // integer range to leave headroom for arithmetic on them.
        if (flat) {
            if (m < lo || m > hi)
                return false;
            *x1 = INT32_MIN / 4;
            *x2 = INT32_MAX / 4;
            return true;
        }
        // Solves for x + 0.5, the pixel centre. A negative k reverses the inequality, so the two
        // limits are swapped.
        float L = (lo - m) * inv, H = (hi - m) * inv;
        if (L > H)
            std::swap(L, H);
        // With k = 1, m = 0 and limits 2..5 the inner range is 2..4, the pixels whose centres 2.5
        // to 4.5 satisfy the condition. The outer range is 0..6, wide enough for edge pixels with
        // partial coverage.
        if (inner) {
            *x1 = ceilf_(L - 0.5f);
            *x2 = floorf_(H - 0.5f);
        } else {
            *x1 = floorf_(L - 0.5f) - 1;
            *x2 = ceilf_(H - 0.5f) + 1;
        }
        return *x1 <= *x2;
    }
};

/* Anti-aliased thick line from a to b (continuous coordinates) with butt or round ends. Each row
 * is cut into the run surely inside the line (filled) and the edge pixels (computed). */
void raster_line(const Raster &R, float ax, float ay, float bx, float by, float width, bool round_a, bool round_b,
                 const Color &c, uint32_t opa)
{
    // Half the line's width. Pixel coverage falls from 1 to 0 between h - 0.5 and h + 0.5 from the
    // centre line.
    const float h = width / 2.0f;
    float dx = bx - ax, dy = by - ay;
    const float len = std::sqrt(dx * dx + dy * dy);
    float ux = 1, uy = 0;
    // For a line of zero length the direction stays (1, 0), which avoids the division by zero and
    // still gives a dot as wide as the line.
    if (len > 0) {
        ux = dx / len;
        uy = dy / len;
    }
    // Unit normal. The signed distance across the line is the dot product with it, the distance
    // along the line that with (ux, uy).
    const float nx = -uy, ny = ux;
    const float e = 0.5f; /* butt ends still cover their end pixels */
    const float ext = h + 1.5f;
    lv_area_t box = {floorf_(fminf_(ax, bx) - ext), floorf_(fminf_(ay, by) - ext), ceilf_(fmaxf_(ax, bx) + ext),
                     ceilf_(fmaxf_(ay, by) + ext)};
    lv_area_t v;
    if (!intersect(&v, &box, &R.clip))
        return;
    const LinCond across(nx), along(ux);
    for (int32_t y = v.y1; y <= v.y2; y++) {
        const float py = y + 0.5f, qy = py - ay;
        // The parts of both dot products that are constant in this row; LinCond adds the part that
        // depends on x.
        const float m_across = -ax * nx + qy * ny, m_along = -ax * ux + qy * uy;
        int32_t xs, xe, s1, s2;
        /* anywhere near the line: the widened band and the widened length */
        if (!across.range(m_across, -(h + 1), h + 1, false, &xs, &xe))
            continue;
        if (!along.range(m_along, -(h + 1.5f), len + h + 1.5f, false, &s1, &s2))
            continue;
        // The candidates: columns near both the band and the length, cut to the clip. Pixels
        // outside this range have no coverage.
        xs = LV_MAX(LV_MAX(xs, s1), v.x1);
        xe = LV_MIN(LV_MIN(xe, s2), v.x2);
        if (xs > xe)
            continue;
        /* surely covered: within the band less half a pixel and between the end points */
        int32_t fs = 1, fe = 0;
        // Lines thinner than one pixel have no fully covered pixels, so the inner band would be
        // inverted; they are computed pixel by pixel.
        if (h >= 0.5f && across.range(m_across, -(h - 0.5f), h - 0.5f, true, &fs, &fe) &&
            along.range(m_along, 0, len, true, &s1, &s2)) {
            fs = LV_MAX(LV_MAX(fs, s1), xs);
            fe = LV_MIN(LV_MIN(fe, s2), xe);
        } else {
            // range() may have written fs and fe before a later test failed, so the empty run is
            // set again.
            fs = 1;
            fe = 0;
        }
        for (int32_t x = xs; x <= xe; x++) {
            // At the start of the sure run the whole run is filled and x jumps to its end. Each
            // column is thus handled once, which keeps translucent lines even.
            if (x == fs && fs <= fe) {
                fill_span(R, y, fs, fe, c, opa);
                x = fe;
                continue;
            }
            const float px = x + 0.5f - ax;
            // t is the position along the line from a, sd the distance from its centre line.
            const float t = px * ux + qy * uy;
            const float sd = std::fabs(px * nx + qy * ny);
            float cov = 0;
            if (!(round_a && round_b)) { /* butt body, ends pushed out by e */
                // Butt ends reach e = 0.5 beyond the end points. For a one pixel line from 0.5 to
                // 10.5 the pixel at t = 0 gets full coverage and the one at t = -1 none, so pixels
                // 0 to 10 are drawn.
                float along = clamp01(fminf_(t + e, len + e - t) + 0.5f);
                cov = along * clamp01(h - sd + 0.5f);
            }
            if (round_a || round_b) {
                float tc;
                // With two round ends the shape is all points within h of the segment, so clamping
                // t to the segment gives the nearest point for body and caps alike.
                if (round_a && round_b)
                    tc = fminf_(fmaxf_(t, 0.0f), len);
                else
                    tc = round_a ? 0 : len;
                float ddx = px - tc * ux, ddy = qy - tc * uy;
                float d = std::sqrt(ddx * ddx + ddy * ddy);
                float disc = clamp01(h - d + 0.5f);
                // With one round end the disc counts only beyond its end point; next to the body
                // the butt coverage applies.
                if (!(round_a && round_b) && !((round_a && t <= 0) || (round_b && t >= len)))
                    disc = 0;
                // The larger of the two is taken, not the sum, so the overlap of cap and body is
                // not counted twice.
                cov = fmaxf_(cov, disc);
            }
            cover_px(R, y, x, c, cov, opa);
        }
    }
}

/* Anti-aliased ring sector around (cx, cy): outer radius ro, width w, clockwise from a to b
 * (radians, b > a), optionally with round ends. */
void raster_arc(const Raster &R, float cx, float cy, float ro, float w, double a, double b, bool full, bool rounded,
                const Color &c, uint32_t opa)
{
    // The band lies between ri and ro; round caps are circles of radius w / 2 centred on its
    // middle, rm.
    const float ri = ro - w;
    const float rm = ro - w / 2;
    const float sa = (float)std::sin(a), ca = (float)std::cos(a), sb = (float)std::sin(b), cb = (float)std::cos(b);
    // Decides how the two end rays are combined: up to half a turn a pixel must satisfy both,
    // beyond that either one is enough.
    const bool wide = (b - a) > M_PI;
    const float cap_ax = cx + rm * ca, cap_ay = cy + rm * sa, cap_bx = cx + rm * cb, cap_by = cy + rm * sb;
    const float cap_reach2 = (w / 2 + 1) * (w / 2 + 1);
    // Squared limits between which a pixel is fully covered, half a pixel inside both edges. For a
    // tiny radius the outer one is -1, which no squared distance can stay below.
    const float full_in2 = ri + 0.5f > 0 ? (ri + 0.5f) * (ri + 0.5f) : 0;
    const float full_out2 = ro - 0.5f > 0 ? (ro - 0.5f) * (ro - 0.5f) : -1;
    lv_area_t box = {floorf_(cx - ro - 1), floorf_(cy - ro - 1), ceilf_(cx + ro + 1), ceilf_(cy + ro + 1)};
    lv_area_t v;
    if (!intersect(&v, &box, &R.clip))
        return;
    for (int32_t y = v.y1; y <= v.y2; y++) {
        const float qy = y + 0.5f - cy;
        // Half the row's chord through the outer circle, widened by one pixel for the soft edge;
        // rows that miss the circle are skipped.
        const float xo2 = (ro + 1) * (ro + 1) - qy * qy;
        if (xo2 <= 0)
            continue;
        const float xo = std::sqrt(xo2);
        // The same for the hole, made one pixel smaller. A value of -1 marks a row without a hole,
        // which is then walked as one segment with the second one empty.
        const float hole2 = (ri - 1) * (ri - 1) - qy * qy;
        const float xi = (ri > 1 && hole2 > 0) ? std::sqrt(hole2) : -1.0f;
        /* the row's pixels in the ring: left and right of the hole */
        int32_t segs[2][2] = {{floorf_(cx - xo), xi > 0 ? ceilf_(cx - xi) : ceilf_(cx + xo)},
                              {xi > 0 ? floorf_(cx + xi) : 1, xi > 0 ? ceilf_(cx + xo) : 0}};
        for (auto &sg : segs) {
            int32_t xs = LV_MAX(sg[0], v.x1), xe = LV_MIN(sg[1], v.x2);
            for (int32_t x = xs; x <= xe; x++) {
                const float qx = x + 0.5f - cx;
                const float d2 = qx * qx + qy * qy;
                float cov;
                if (d2 >= full_in2 && d2 <= full_out2) {
                    cov = 1; /* well inside the ring: no square root needed */
                } else {
                    const float d = std::sqrt(d2);
                    // Coverage against the outer edge and against the inner edge; the smaller one
                    // holds, as in the rounded corners.
                    cov = fminf_(clamp01(ro - d + 0.5f), clamp01(d - ri + 0.5f));
                }
                if (!full && cov > 0) {
                    // Signed distances to the two end rays, positive on the arc's side, softened
                    // over one pixel. For a sweep from 0 to 90 degrees they are qy and qx, so both
                    // are positive in the lower right quarter, which is where y pointing down puts
                    // it.
                    float ds = clamp01(-sa * qx + ca * qy + 0.5f);
                    float de = clamp01(sb * qx - cb * qy + 0.5f);
                    // The minimum is the overlap of two half planes, the maximum their union. A
                    // sweep from 0 to 270 degrees is the lower half joined with the left half,
                    // leaving out the upper right quarter.
                    cov *= wide ? fmaxf_(ds, de) : fminf_(ds, de);
                }
                if (!full && rounded && cov < 1) {
                    float ex = x + 0.5f - cap_ax, ey = y + 0.5f - cap_ay;
                    float fx = x + 0.5f - cap_bx, fy = y + 0.5f - cap_by;
                    // The nearer cap is enough, and comparing squares leaves the square root for
                    // pixels that the cap can reach.
                    float dc2 = fminf_(ex * ex + ey * ey, fx * fx + fy * fy);
                    if (dc2 < cap_reach2)
                        cov = fmaxf_(cov, clamp01(w / 2 - std::sqrt(dc2) + 0.5f));
                }
                cover_px(R, y, x, c, cov, opa);
            }
        }
    }
}

} // namespace

extern "C" {

// Takes effect with the next primitive, as Scope::begin reads the flag when drawing starts.
void tk_draw_set_direct_enabled(bool enabled)
{
    g_direct_enabled = enabled;
}

lv_result_t lv_layer_init_buf(lv_layer_t *layer, void *buf, lv_color_format_t cf, uint32_t stride,
                              const lv_area_t *buf_area)
{
    if (!layer)
        return LV_RESULT_INVALID;
    // Clears the layer before any other check, so after a failure cr is null: drawing on it does
    // nothing and lv_layer_deinit has nothing to free.
    std::memset(layer, 0, sizeof(*layer));
    if (!buf || !buf_area || buf_area->x2 < buf_area->x1 || buf_area->y2 < buf_area->y1)
        return LV_RESULT_INVALID;
    cairo_format_t fmt;
    switch (cf) {
    case LV_COLOR_FORMAT_RGB565:
        fmt = CAIRO_FORMAT_RGB16_565;
        break;
    // Cairo's ARGB32 holds premultiplied colour, so the buffer does too while it is drawn on;
    // lv_draw_buf_unpremultiply converts it to straight alpha afterwards.
    case LV_COLOR_FORMAT_ARGB8888:
        fmt = CAIRO_FORMAT_ARGB32;
        break;
    case LV_COLOR_FORMAT_XRGB8888:
        fmt = CAIRO_FORMAT_RGB24;
        break;
    default:
        return LV_RESULT_INVALID;
    }
    const int w = buf_area->x2 - buf_area->x1 + 1, h = buf_area->y2 - buf_area->y1 + 1;
    const uint32_t row = (uint32_t)w * (cf == LV_COLOR_FORMAT_RGB565 ? 2 : 4);
    // A stride of 0 means packed rows. One shorter than a row of pixels is refused, since rows
    // would overlap.
    if (stride == 0)
        stride = row;
    if (stride < row)
        return LV_RESULT_INVALID;
    const uint32_t cairo_stride = (uint32_t)cairo_format_stride_for_width(fmt, w);
    void *user_buf = nullptr;
    const uint32_t user_stride = stride;
    // This happens with packed RGB565 of odd width: 5 pixels need 10 bytes, so the copy uses rows
    // of 12.
    if (stride % 4 != 0) {
        /* Cairo wants 4-byte aligned rows: draw into an aligned copy. */
        void *copy = std::malloc((size_t)cairo_stride * h);
        if (!copy)
            return LV_RESULT_INVALID;
        // Existing pixels are copied in too, because drawing blends over them and the whole area
        // is written back at the end.
        for (int y = 0; y < h; y++)
            std::memcpy((uint8_t *)copy + (size_t)y * cairo_stride, (uint8_t *)buf + (size_t)y * stride, row);
        user_buf = buf;
        buf = copy;
        stride = cairo_stride;
    }
    cairo_surface_t *s = cairo_image_surface_create_for_data((unsigned char *)buf, fmt, w, h, (int)stride);
    // On failure buf points to the aligned copy only if user_buf is set, so the caller's own
    // memory is not freed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        if (user_buf)
            std::free(buf);
        return LV_RESULT_INVALID;
    }
    cairo_t *cr = cairo_create(s);
    // A failed context is still an object that must be destroyed, and the surface needs its own
    // release.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        if (user_buf)
            std::free(buf);
        return LV_RESULT_INVALID;
    }
    layer->_user_buf = user_buf;
    layer->_user_stride = user_stride;
    layer->cr = cr;
    layer->buf = buf;
    layer->color_format = cf;
    layer->stride = stride;
    layer->buf_area = *buf_area;
    // The clip starts as the whole buffer; Scope::begin intersects it with buf_area again, so it
    // may be changed later.
    layer->_clip_area = *buf_area;
    layer->opa = LV_OPA_COVER;
    // Marks the context and surface as created here, which lv_layer_deinit checks before it
    // destroys them.
    layer->_surface = s;
    return LV_RESULT_OK;
}

void lv_layer_deinit(lv_layer_t *layer)
{
    if (!layer)
        return;
    // Contexts that were not set up by lv_layer_init_buf have no _surface and are left to their
    // owner. Both pointers are cleared below, so a second call does nothing.
    if (layer->cr && layer->_surface) {
        cairo_destroy(layer->cr);
        // The flush comes before the copy back, so all of Cairo's drawing is in the buffer when it
        // is read.
        cairo_surface_flush(layer->_surface);
        cairo_surface_destroy(layer->_surface);
        layer->cr = nullptr;
        layer->_surface = nullptr;
        if (layer->_user_buf) { /* write the aligned copy back */
            const int32_t w = layer->buf_area.x2 - layer->buf_area.x1 + 1,
                          h = layer->buf_area.y2 - layer->buf_area.y1 + 1;
            // Only the pixels of each row are written back; padding bytes in the caller's buffer
            // keep their contents.
            const size_t row = (size_t)w * (layer->color_format == LV_COLOR_FORMAT_RGB565 ? 2 : 4);
            for (int32_t y = 0; y < h; y++)
                std::memcpy((uint8_t *)layer->_user_buf + (size_t)y * layer->_user_stride,
                            (uint8_t *)layer->buf + (size_t)y * layer->stride, row);
            std::free(layer->buf);
            // After the copy is freed the layer describes the caller's buffer again, with the
            // caller's stride.
            layer->buf = layer->_user_buf;
            layer->stride = layer->_user_stride;
            layer->_user_buf = nullptr;
        }
    }
}

// Converts 32-bit pixels in place from premultiplied to straight alpha. It must run once per
// rendered buffer: a second pass would brighten translucent pixels again.
void lv_draw_buf_unpremultiply(void *buf, uint32_t stride, int32_t w, int32_t h)
{
    if (!buf)
        return;
    for (int32_t y = 0; y < h; y++) {
        uint32_t *p = (uint32_t *)((uint8_t *)buf + (size_t)y * stride);
        for (int32_t x = 0; x < w; x++) {
            uint32_t v = p[x];
            uint32_t a = v >> 24;
            if (a == 255)
                continue;
            // Fully transparent pixels have no recoverable colour; setting them to 0 also avoids
            // dividing by zero below.
            if (a == 0) {
                p[x] = 0;
                continue;
            }
            // Rounded division by alpha: channel 64 at alpha 128 gives (16320 + 64) / 128 = 128.
            // The minimum catches channels larger than their alpha, which would spill into the
            // next field.
            uint32_t r = LV_MIN(255u, (((v >> 16) & 0xFF) * 255 + a / 2) / a);
            uint32_t g = LV_MIN(255u, (((v >> 8) & 0xFF) * 255 + a / 2) / a);
            uint32_t b = LV_MIN(255u, ((v & 0xFF) * 255 + a / 2) / a);
            p[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

static void base_init(lv_draw_dsc_base_t *b)
{
    std::memset(b, 0, sizeof(*b));
    // This opacity multiplies all others of the descriptor, so leaving it at the zero of the
    // memset would hide everything.
    b->opa = LV_OPA_COVER;
}

// Border, outline and shadow start opaque but with zero width, so setting a width is enough to
// show them, while the white background is drawn at once.
void lv_draw_rect_dsc_init(lv_draw_rect_dsc_t *dsc)
{
    std::memset(dsc, 0, sizeof(*dsc));
    base_init(&dsc->base);
    dsc->bg_color = lv_color_t{255, 255, 255};
    dsc->bg_opa = LV_OPA_COVER;
    dsc->border_opa = LV_OPA_COVER;
    dsc->border_side = LV_BORDER_SIDE_FULL;
    dsc->outline_opa = LV_OPA_COVER;
    dsc->shadow_opa = LV_OPA_COVER;
}

void lv_draw_label_dsc_init(lv_draw_label_dsc_t *dsc)
{
    std::memset(dsc, 0, sizeof(*dsc));
    base_init(&dsc->base);
    dsc->opa = LV_OPA_COVER;
    dsc->font = lv_font_get_default();
    // Marks "no selection"; both ends must be set for lv_draw_label to highlight anything.
    dsc->sel_start = LV_DRAW_LABEL_NO_TXT_SEL;
    dsc->sel_end = LV_DRAW_LABEL_NO_TXT_SEL;
    dsc->sel_color = lv_color_t{0, 0, 0};
    dsc->sel_bg_color = lv_color_t{0xF3, 0x96, 0x21}; /* 0x2196F3 */
    dsc->align = LV_TEXT_ALIGN_AUTO;
}

void lv_draw_line_dsc_init(lv_draw_line_dsc_t *dsc)
{
    std::memset(dsc, 0, sizeof(*dsc));
    base_init(&dsc->base);
    dsc->width = 1;
    dsc->opa = LV_OPA_COVER;
}

void lv_draw_arc_dsc_init(lv_draw_arc_dsc_t *dsc)
{
    std::memset(dsc, 0, sizeof(*dsc));
    base_init(&dsc->base);
    dsc->width = 1;
    dsc->opa = LV_OPA_COVER;
    // With the start at 0 this is a full circle. The radius stays 0, for which lv_draw_arc draws
    // nothing.
    dsc->end_angle = 360;
}

void lv_draw_image_dsc_init(lv_draw_image_dsc_t *dsc)
{
    std::memset(dsc, 0, sizeof(*dsc));
    base_init(&dsc->base);
    dsc->opa = LV_OPA_COVER;
    // Must be set explicitly: lv_draw_image refuses a scale of zero, so a merely zeroed descriptor
    // would draw nothing.
    dsc->scale_x = LV_SCALE_NONE;
    dsc->scale_y = LV_SCALE_NONE;
    dsc->antialias = 1;
}

// How far the drawing can reach beyond the rectangle. lv_draw_rect uses it as its clip bounds, so
// any new decoration outside the box has to be added here or it will be cut off.
int32_t lv_draw_rect_get_ext_size(const lv_draw_rect_dsc_t *dsc)
{
    if (!dsc)
        return 0;
    int32_t ext = 0;
    if (dsc->shadow_opa >= LV_OPA_MIN &&
        (dsc->shadow_width > 0 || dsc->shadow_spread > 0 || dsc->shadow_offset_x || dsc->shadow_offset_y)) {
        // Blur, spread and the larger offset add up, applied to all four sides: width 20, spread 2
        // and offset (3, -5) give 10 + 1 + 2 + 5 = 18. The + 1 matches the mask's pad.
        ext = dsc->shadow_width / 2 + 1 + dsc->shadow_spread +
              LV_MAX(LV_ABS(dsc->shadow_offset_x), LV_ABS(dsc->shadow_offset_y));
    }
    // Outline and shadow overlap rather than stack, so the larger reach counts.
    if (dsc->outline_opa >= LV_OPA_MIN && dsc->outline_width > 0)
        ext = LV_MAX(ext, dsc->outline_width + LV_MAX(0, dsc->outline_pad));
    return ext;
}

// Paints back to front: shadow, background, border, outline. Each part has its own opacity
// multiplied by the shared one and is skipped when it becomes too faint.
void lv_draw_rect(lv_layer_t *layer, const lv_draw_rect_dsc_t *dsc, const lv_area_t *coords)
{
    if (!dsc || !coords || coords->x2 < coords->x1 || coords->y2 < coords->y1)
        return;
    lv_area_t bounds = *coords;
    int32_t ext = lv_draw_rect_get_ext_size(dsc);
    bounds.x1 -= ext;
    bounds.y1 -= ext;
    bounds.x2 += ext;
    bounds.y2 += ext;
    Scope sc;
    if (!sc.begin(layer, &bounds))
        return;
    const lv_opa_t base = mul_opa(dsc->base.opa, sc.layer_opa);
    if (base < LV_OPA_MIN)
        return;
    // Clamped for the box itself; the border and outline radii are derived from this value.
    const int32_t r = clamp_radius(dsc->radius, coords);

    lv_opa_t o = mul_opa(dsc->shadow_opa, base);
    if (o >= LV_OPA_MIN &&
        (dsc->shadow_width > 0 || dsc->shadow_spread > 0 || dsc->shadow_offset_x || dsc->shadow_offset_y))
        draw_shadow(sc, dsc, coords, o, mul_opa(dsc->bg_opa, base) >= LV_OPA_MAX);

    o = mul_opa(dsc->bg_opa, base);
    if (o >= LV_OPA_MIN) {
        if (sc.direct) {
            fill_ring(sc.pixels(), RRect{coords->x1, coords->y1, coords->x2, coords->y2, r}, nullptr,
                      Color(dsc->bg_color), o);
        } else {
            cairo_t *cr = sc.cairo();
            set_color(cr, dsc->bg_color, o);
            rrect_path(cr, sc.X(coords->x1), sc.Y(coords->y1), sc.X(coords->x2), sc.Y(coords->y2), r);
            cairo_fill(cr);
        }
    }

    o = mul_opa(dsc->border_opa, base);
    const int32_t bw = dsc->border_width;
    if (o >= LV_OPA_MIN && bw > 0 && dsc->border_side != LV_BORDER_SIDE_NONE) {
        const int side = dsc->border_side;
        /* The inner edge moves in only on the sides that have a border; elsewhere it moves out, so
         * the ring is empty there. */
        lv_area_t in = *coords;
        in.x1 += (side & LV_BORDER_SIDE_LEFT) ? bw : -(bw + r);
        in.x2 -= (side & LV_BORDER_SIDE_RIGHT) ? bw : -(bw + r);
        in.y1 += (side & LV_BORDER_SIDE_TOP) ? bw : -(bw + r);
        in.y2 -= (side & LV_BORDER_SIDE_BOTTOM) ? bw : -(bw + r);
        // A border at least half as thick as the box leaves no interior: a 10 pixel box with a 5
        // pixel border gives 5..4, and the whole shape is filled.
        const bool has_in = in.x1 <= in.x2 && in.y1 <= in.y2;
        // Reduced by the border's width so that both curves share a centre; once the border is as
        // thick as the radius, the inner corner is square.
        const int32_t rin = has_in ? clamp_radius(LV_MAX(0, r - bw), &in) : 0;
        if (sc.direct) {
            RRect inner{in.x1, in.y1, in.x2, in.y2, rin};
            fill_ring(sc.pixels(), RRect{coords->x1, coords->y1, coords->x2, coords->y2, r}, has_in ? &inner : nullptr,
                      Color(dsc->border_color), o);
        } else {
            cairo_t *cr = sc.cairo();
            // The clip to the outer shape is needed because the inner rectangle may extend past it
            // on sides without a border, and the even-odd rule would fill that part.
            cairo_save(cr);
            rrect_path(cr, sc.X(coords->x1), sc.Y(coords->y1), sc.X(coords->x2), sc.Y(coords->y2), r);
            cairo_clip(cr);
            set_color(cr, dsc->border_color, o);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            rrect_path(cr, sc.X(coords->x1), sc.Y(coords->y1), sc.X(coords->x2), sc.Y(coords->y2), r);
            if (has_in)
                rrect_path(cr, sc.X(in.x1), sc.Y(in.y1), sc.X(in.x2), sc.Y(in.y2), rin);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }

    o = mul_opa(dsc->outline_opa, base);
    const int32_t ow = dsc->outline_width;
    if (o >= LV_OPA_MIN && ow > 0) {
        const int32_t pad = dsc->outline_pad;
        // The gap between box and outline is pad pixels wide: for x 0..99, pad 2 and width 3 the
        // outline covers -5..-3 and 102..104.
        lv_area_t in = {coords->x1 - pad, coords->y1 - pad, coords->x2 + pad, coords->y2 + pad};
        lv_area_t out = {in.x1 - ow, in.y1 - ow, in.x2 + ow, in.y2 + ow};
        // Square boxes keep square outlines. Otherwise the radius grows with the distance from the
        // box, and a circle takes the largest radius that fits so that it stays round.
        int32_t rin = r > 0 ? clamp_radius(r + pad, &in) : 0;
        if (dsc->radius == LV_RADIUS_CIRCLE)
            rin = clamp_radius(LV_RADIUS_CIRCLE, &in);
        int32_t rout = rin > 0 ? clamp_radius(rin + ow, &out) : 0;
        const bool has_in = in.x1 <= in.x2 && in.y1 <= in.y2;
        if (sc.direct) {
            RRect inner{in.x1, in.y1, in.x2, in.y2, rin};
            fill_ring(sc.pixels(), RRect{out.x1, out.y1, out.x2, out.y2, rout}, has_in ? &inner : nullptr,
                      Color(dsc->outline_color), o);
        } else {
            cairo_t *cr = sc.cairo();
            set_color(cr, dsc->outline_color, o);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            rrect_path(cr, sc.X(out.x1), sc.Y(out.y1), sc.X(out.x2), sc.Y(out.y2), rout);
            if (has_in)
                rrect_path(cr, sc.X(in.x1), sc.Y(in.y1), sc.X(in.x2), sc.Y(in.y2), rin);
            cairo_fill(cr);
            // Undoes the even-odd rule on the context that the scope is still using.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
    }
}

void lv_draw_line(lv_layer_t *layer, const lv_draw_line_dsc_t *dsc)
{
    if (!dsc || dsc->width <= 0)
        return;
    // Half the width plus two pixels of margin for the soft edges and the extension of butt ends.
    const int32_t hw = dsc->width / 2 + 2;
    lv_area_t bounds = {LV_MIN(dsc->p1.x, dsc->p2.x) - hw, LV_MIN(dsc->p1.y, dsc->p2.y) - hw,
                        LV_MAX(dsc->p1.x, dsc->p2.x) + hw, LV_MAX(dsc->p1.y, dsc->p2.y) + hw};
    Scope sc;
    if (!sc.begin(layer, &bounds))
        return;
    lv_opa_t o = mul_opa(mul_opa(dsc->opa, dsc->base.opa), sc.layer_opa);
    if (o < LV_OPA_MIN)
        return;
    /* Points name pixels: an odd-width line runs through their centres. */
    const double half = (dsc->width & 1) ? 0.5 : 0.0; /* even widths cover whole pixels from the point's edge */
    // raster_line knows no dashes, so a line with both a dash and a gap goes through Cairo.
    if (sc.direct && !(dsc->dash_width > 0 && dsc->dash_gap > 0)) {
        raster_line(sc.pixels(), (float)(dsc->p1.x + half), (float)(dsc->p1.y + half), (float)(dsc->p2.x + half),
                    (float)(dsc->p2.y + half), (float)dsc->width, dsc->round_start, dsc->round_end, Color(dsc->color),
                    o);
        return;
    }
    cairo_t *cr = sc.cairo();
    double x1 = sc.X(dsc->p1.x) + half, y1 = sc.Y(dsc->p1.y) + half;
    double x2 = sc.X(dsc->p2.x) + half, y2 = sc.Y(dsc->p2.y) + half;
    set_color(cr, dsc->color, o);
    cairo_set_line_width(cr, dsc->width);
    // Cairo has one cap style for both ends, so a line with a single round end is stroked with
    // butt ends and gets a disc added below.
    const bool both_round = dsc->round_start && dsc->round_end;
    /* A butt-ended line still covers its end pixels, as pixel-based renderers do. */
    cairo_set_line_cap(cr, both_round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    if (dsc->dash_width > 0 && dsc->dash_gap > 0) {
        double d[2] = {(double)dsc->dash_width, (double)dsc->dash_gap};
        cairo_set_dash(cr, d, 2, 0);
    }
    double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    // A stroke of zero length has no direction. With butt ends the result is a square as wide as
    // the line; with round ends a tiny segment is added further down.
    if (len == 0) {
        if (!both_round) {
            cairo_rectangle(cr, x1 - dsc->width / 2.0, y1 - dsc->width / 2.0, dsc->width, dsc->width);
            cairo_fill(cr);
            return;
        }
    }
    double ex = 0, ey = 0;
    if (!both_round && len > 0) {
        // Extends butt ends by half a pixel along the line, the same amount as e in raster_line. A
        // horizontal line from point 0 to 10 then runs from 0 to 11 and covers 11 pixels.
        ex = dx / len * 0.5;
        ey = dy / len * 0.5;
    }
    cairo_move_to(cr, x1 - ex, y1 - ey);
    cairo_line_to(cr, x2 + ex, y2 + ey);
    // Gives the stroke a segment just long enough to carry its two round caps, which together form
    // a dot.
    if (len == 0)
        cairo_line_to(cr, x2 + 0.001, y2);
    cairo_stroke(cr);
    if (!both_round && (dsc->round_start || dsc->round_end)) {
        cairo_set_dash(cr, nullptr, 0, 0);
        double cx = dsc->round_start ? x1 : x2, cy = dsc->round_start ? y1 : y2;
        cairo_arc(cr, cx, cy, dsc->width / 2.0, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void lv_draw_arc(lv_layer_t *layer, const lv_draw_arc_dsc_t *dsc)
{
    if (!dsc || dsc->radius == 0 || dsc->width <= 0)
        return;
    double start = dsc->start_angle, end = dsc->end_angle;
    // Tested before the wrap below, so 90 to 90 is empty while 0 to 360 is a full circle.
    if (start == end)
        return;
    // Makes the sweep positive: 270 to 90 becomes 270 to 450, half a turn through 0.
    while (end < start)
        end += 360;
    bool full = end - start >= 360;
    const int32_t rad = dsc->radius;
    lv_area_t bounds = {dsc->center.x - rad - 1, dsc->center.y - rad - 1, dsc->center.x + rad + 1,
                        dsc->center.y + rad + 1};
    Scope sc;
    if (!sc.begin(layer, &bounds))
        return;
    lv_opa_t o = mul_opa(mul_opa(dsc->opa, dsc->base.opa), sc.layer_opa);
    if (o < LV_OPA_MIN)
        return;
    // A width beyond the radius is cut to it, which turns the ring into a filled sector or disc.
    const double w = LV_MIN(dsc->width, rad);
    if (sc.direct && !dsc->img_src) {
        raster_arc(sc.pixels(), (float)dsc->center.x, (float)dsc->center.y, (float)rad, (float)w, start * M_PI / 180.0,
                   end * M_PI / 180.0, full, dsc->rounded, Color(dsc->color), o);
        return;
    }
    cairo_t *cr = sc.cairo();
    // Cairo strokes to both sides of the path, so the path runs through the middle of the band and
    // its outer edge lands on rad.
    const double r = rad - w / 2.0;
    const double cx = sc.X(dsc->center.x), cy = sc.Y(dsc->center.y);
    const lv_image_decoded_t *img = nullptr;
    if (dsc->img_src)
        img = lv_image_decoded_get(dsc->img_src);
    // If the image could not be obtained, the arc is drawn in its plain colour instead.
    if (img) {
        cairo_set_source_surface(cr, static_cast<cairo_surface_t *>(img->_surface), cx - rad, cy - rad);
    } else {
        set_color(cr, dsc->color, o);
    }
    cairo_set_line_width(cr, w);
    cairo_new_path(cr);
    if (full) {
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_close_path(cr);
    } else {
        cairo_set_line_cap(cr, dsc->rounded ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        cairo_arc(cr, cx, cy, r, start * M_PI / 180.0, end * M_PI / 180.0);
    }
    if (img && o < LV_OPA_MAX) {
        // A stroke takes no separate opacity, so the image is stroked at full strength into a
        // temporary group, which is then painted with the alpha.
        cairo_push_group(cr);
        cairo_set_source_surface(cr, static_cast<cairo_surface_t *>(img->_surface), cx - rad, cy - rad);
        cairo_stroke(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, o / 255.0);
    } else {
        cairo_stroke(cr);
    }
    if (img)
        lv_image_decoded_release(img);
}

void lv_draw_character(lv_layer_t *layer, lv_draw_label_dsc_t *dsc, const lv_point_t *pos, uint32_t letter)
{
    if (!dsc || !pos)
        return;
    const lv_font_t *font = dsc->font ? dsc->font : lv_font_get_default();
    lv_font_glyph_dsc_t g;
    // The following letter is passed as 0 because a single character has no neighbour to kern
    // with.
    lv_font_get_glyph_dsc(font, &g, letter, 0);
    // Deliberately roomy, as glyphs can reach outside their advance width and line height; it only
    // limits the clip.
    lv_area_t bounds = {pos->x - 2 + LV_MIN(0, (int32_t)g.ofs_x), pos->y - font->line_height,
                        pos->x + g.box_w + g.adv_w + 2, pos->y + 2 * font->line_height};
    Scope sc;
    if (!sc.begin(layer, &bounds))
        return;
    lv_opa_t o = mul_opa(mul_opa(dsc->opa, dsc->base.opa), sc.layer_opa);
    if (o < LV_OPA_MIN)
        return;
    GlyphDrawer gd(sc);
    // pos is the top left of the text line. With a line height of 20 and base_line 4, pos.y = 100
    // puts the base line at 116.
    gd.draw(g, pos->x, pos->y + font->line_height - font->base_line, dsc->color, o);
}

void lv_draw_label(lv_layer_t *layer, const lv_draw_label_dsc_t *dsc, const lv_area_t *coords)
{
    if (!dsc || !coords || !dsc->text || !dsc->text[0])
        return;
    Scope sc;
    // The label's own area is the clip, so text that is shifted, unwrapped or too long is cut at
    // its edges.
    if (!sc.begin(layer, coords))
        return;
    const lv_opa_t opa = mul_opa(mul_opa(dsc->opa, dsc->base.opa), sc.layer_opa);
    if (opa < LV_OPA_MIN)
        return;
    const lv_font_t *font = dsc->font ? dsc->font : lv_font_get_default();
    const char *txt = dsc->text;
    lv_text_flag_t flag = dsc->flag;
    if (dsc->recolor)
        flag = (lv_text_flag_t)(flag | LV_TEXT_FLAG_RECOLOR);
    const bool recolor = (flag & LV_TEXT_FLAG_RECOLOR) != 0;
    const int32_t w = coords->x2 - coords->x1 + 1;
    // With the expand flag the width no longer limits a line; w is still used for the alignment.
    const int32_t max_w = (flag & LV_TEXT_FLAG_EXPAND) ? LV_COORD_MAX : w;
    const int32_t lh = font->line_height;
    const int32_t line_step = lh + dsc->line_space;
    // A selection may be made in either direction, so its ends are sorted; the end index is
    // exclusive.
    const uint32_t sel_s = LV_MIN(dsc->sel_start, dsc->sel_end);
    const uint32_t sel_e = LV_MAX(dsc->sel_start, dsc->sel_end);
    const bool has_sel =
        dsc->sel_start != LV_DRAW_LABEL_NO_TXT_SEL && dsc->sel_end != LV_DRAW_LABEL_NO_TXT_SEL && sel_s != sel_e;

    GlyphDrawer gd(sc);
    int32_t y = coords->y1 + dsc->ofs_y;
    uint32_t pos = 0;
    // Counts every character passed, including line breaks and recolour commands, as the selection
    // indices refer to positions in the raw text.
    uint32_t char_idx = 0;
    lv_text_cmd_state_t st = LV_TEXT_CMD_STATE_WAIT;      /* of the characters drawn */
    lv_text_cmd_state_t line_st = LV_TEXT_CMD_STATE_WAIT; /* of the line breaking */
    lv_color_t cur = dsc->color;
    while (txt[pos] && y <= sc.clip.y2) {
        int32_t line_w = 0;
        uint32_t n = tk_text_next_line(txt + pos, font, dsc->letter_space, max_w, &line_w, flag, &line_st);
        // Stops if no progress was made, which would otherwise repeat the same line forever.
        if (n == 0)
            break;
        const uint32_t end = pos + n;
        // Skipping is possible only if nothing has to be carried over: colour commands and
        // selection indices need every character to be read, even on hidden lines.
        if (y + line_step <= sc.clip.y1 && !recolor && !has_sel) { /* above the clip: only count */
            pos = end;
            y += line_step;
            continue;
        }
        int32_t x = coords->x1 + dsc->ofs_x;
        if (dsc->align == LV_TEXT_ALIGN_CENTER)
            x += (w - line_w) / 2;
        else if (dsc->align == LV_TEXT_ALIGN_RIGHT)
            x += w - line_w;
        const int32_t base_y = y + lh - font->base_line;
        // A hidden line is still walked for its state when recolouring or a selection is active,
        // but nothing is painted for it.
        const bool visible = y + lh > sc.clip.y1;
        uint32_t i = pos;
        while (i < end) {
            uint32_t start = i;
            // Moves i to the character after c. The byte position is therefore just past the '#'
            // when a colour is parsed below.
            uint32_t c = lv_text_encoded_next(txt, &i);
            if (recolor) {
                lv_text_cmd_state_t before = st;
                if (lv_text_is_cmd(&st, c)) {
                    // An opening '#' selects the new colour, or the label's colour if the digits
                    // are not valid. The characters of a command are consumed here and get no
                    // glyph; when the state returns to waiting, the label's colour comes back.
                    if (before == LV_TEXT_CMD_STATE_WAIT && st == LV_TEXT_CMD_STATE_PAR) {
                        lv_color_t rc;
                        cur = parse_recolor(txt, i, &rc) ? rc : dsc->color;
                    } else if (st == LV_TEXT_CMD_STATE_WAIT) {
                        cur = dsc->color;
                    }
                    char_idx++;
                    continue;
                }
            }
            (void)start;
            if (c == '\n' || c == '\r') {
                char_idx++;
                continue;
            }
            // Looks at the next character through a copy of the position, for kerning. The last
            // character of a line gets 0, so pairs are not kerned across a line break.
            uint32_t j = i;
            uint32_t next = i < end ? lv_text_encoded_next(txt, &j) : 0;
            lv_font_glyph_dsc_t g;
            lv_font_get_glyph_dsc(font, &g, c, next);
            lv_color_t color = cur;
            if (has_sel && char_idx >= sel_s && char_idx < sel_e) {
                if (visible) {
                    // Includes the letter spacing, so the boxes of neighbouring selected
                    // characters join without gaps.
                    lv_area_t box = {x, y, x + g.adv_w + dsc->letter_space - 1, y + lh - 1};
                    if (sc.direct) {
                        fill_ring(sc.pixels(), RRect{box.x1, box.y1, box.x2, box.y2, 0}, nullptr,
                                  Color(dsc->sel_bg_color), opa);
                    } else {
                        cairo_t *cr = sc.cairo();
                        set_color(cr, dsc->sel_bg_color, opa);
                        cairo_rectangle(cr, sc.X(box.x1), sc.Y(box.y1), box.x2 - box.x1 + 1, lh);
                        cairo_fill(cr);
                    }
                }
                color = dsc->sel_color;
            }
            // Characters past the right edge are not drawn, but the loop goes on so that the index
            // and colour state stay correct for the next line.
            if (visible && x <= sc.clip.x2)
                gd.draw(g, x, base_y, color, opa);
            x += g.adv_w + dsc->letter_space;
            char_idx++;
        }
        pos = end;
        y += line_step;
    }
}

void lv_draw_image(lv_layer_t *layer, const lv_draw_image_dsc_t *dsc, const lv_area_t *coords)
{
    if (!dsc || !coords || !dsc->src)
        return;
    if (lv_image_src_get_type(dsc->src) == LV_IMAGE_SRC_SYMBOL) {
        // The layer's opacity is left out here because lv_draw_label multiplies it in itself.
        draw_symbol_image(layer, static_cast<const char *>(dsc->src), coords, mul_opa(dsc->opa, dsc->base.opa));
        return;
    }
    const bool transformed = dsc->rotation != 0 || dsc->scale_x != LV_SCALE_NONE || dsc->scale_y != LV_SCALE_NONE;
    // Tested on both axes: a zero scale would give Cairo a matrix that cannot be inverted, and
    // mirroring by a negative scale is not supported.
    if (dsc->scale_x <= 0 || dsc->scale_y <= 0)
        return;
    Scope sc;
    /* A transformed image can reach anywhere around its box: clip to the layer only. A tiled one
     * fills coords. */
    if (!sc.begin(layer, (transformed && !dsc->tile) ? nullptr : coords))
        return;
    lv_opa_t o = mul_opa(mul_opa(dsc->opa, dsc->base.opa), sc.layer_opa);
    if (o < LV_OPA_MIN)
        return;
    const lv_image_decoded_t *img = lv_image_decoded_get(dsc->src);
    if (!img)
        return;
    // Images go through Cairo on every layer, as scaling, rotation and filtering are its work; the
    // scope marks direct writes and sets the clip.
    cairo_t *cr = sc.cairo();
    cairo_surface_t *surf = static_cast<cairo_surface_t *>(img->_surface);
    cairo_pattern_t *pat = cairo_pattern_create_for_surface(surf);
    cairo_pattern_set_filter(pat, dsc->antialias ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    if (dsc->tile) {
        // Moves the pattern's origin to the tile offset. The repeat mode then fills the whole
        // clip, which is the image's area, in all directions from there.
        cairo_translate(cr, sc.X(coords->x1) + dsc->tile_ofs.x, sc.Y(coords->y1) + dsc->tile_ofs.y);
        if (transformed)
            cairo_scale(cr, dsc->scale_x / 256.0, dsc->scale_y / 256.0);
        cairo_set_source(cr, pat);
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
        cairo_paint_with_alpha(cr, o / 255.0);
    } else {
        // The pivot is given in image pixels from its top left corner and is the point that stays
        // in place.
        const double px = sc.X(coords->x1) + dsc->pivot.x, py = sc.Y(coords->y1) + dsc->pivot.y;
        // Cairo applies the last call to a point first: the pivot moves to the origin, then come
        // scale and rotation, and last the move to its place on the screen.
        cairo_translate(cr, px, py);
        // Rotation is in tenths of a degree: 900 * pi / 1800 is a quarter turn.
        if (dsc->rotation)
            cairo_rotate(cr, dsc->rotation * M_PI / 1800.0);
        if (dsc->scale_x != LV_SCALE_NONE || dsc->scale_y != LV_SCALE_NONE)
            cairo_scale(cr, dsc->scale_x / 256.0, dsc->scale_y / 256.0);
        cairo_translate(cr, -dsc->pivot.x, -dsc->pivot.y);
        cairo_set_source(cr, pat);
        cairo_rectangle(cr, 0, 0, img->w, img->h);
        if (o >= LV_OPA_MAX) {
            cairo_fill(cr);
        } else {
            // cairo_fill has no opacity argument, so the image's rectangle becomes the clip and
            // the paint applies the alpha.
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, o / 255.0);
        }
    }
    // Drops this function's reference; the context keeps its own until the scope restores its
    // state.
    cairo_pattern_destroy(pat);
    lv_image_decoded_release(img);
}

} // extern "C"

namespace
{

// Draws a symbol as text in the label's default font and colour. The expand flag keeps it on one
// line, and lv_draw_label still cuts it at coords.
void draw_symbol_image(lv_layer_t *layer, const char *txt, const lv_area_t *coords, lv_opa_t opa)
{
    lv_draw_label_dsc_t ld;
    lv_draw_label_dsc_init(&ld);
    ld.text = txt;
    ld.opa = opa;
    ld.flag = LV_TEXT_FLAG_EXPAND;
    lv_draw_label(layer, &ld, coords);
}

} // namespace
