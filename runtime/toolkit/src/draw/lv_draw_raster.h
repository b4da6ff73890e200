/**
 * @file lv_draw_raster.h
 * What the drawing primitives share: clipping and opacity arithmetic, direct pixel access to a
 * layer's RGB565 / (X)RGB8888 buffer (spans, masks, rounded-rectangle rings, anti-aliased
 * coverage), and the drawing scope that switches between direct writes and Cairo. Private to
 * the lv_draw_*.cpp units; C++ only.
 */
#ifndef LV_DRAW_RASTER_H
#define LV_DRAW_RASTER_H

#include "lv_draw.h"
#include "lv_draw_private.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tk_draw
{

/* Off: every primitive goes through Cairo (tests compare both ways). */
inline bool g_direct_enabled = true;

/* The helpers are internal to each drawing unit, so the compiler inlines and specialises them
 * there as it would for a unit's own functions. */
namespace
{

inline bool intersect(lv_area_t *res, const lv_area_t *a, const lv_area_t *b)
{
    res->x1 = LV_MAX(a->x1, b->x1);
    res->y1 = LV_MAX(a->y1, b->y1);
    res->x2 = LV_MIN(a->x2, b->x2);
    res->y2 = LV_MIN(a->y2, b->y2);
    return res->x1 <= res->x2 && res->y1 <= res->y2;
}

inline lv_opa_t mul_opa(lv_opa_t a, lv_opa_t b)
{
    if (a >= LV_OPA_MAX)
        return b;
    if (b >= LV_OPA_MAX)
        return a;
    return (lv_opa_t)(((uint32_t)a * b + 127) / 255);
}

inline void set_color(cairo_t *cr, lv_color_t c, lv_opa_t opa)
{
    if (opa >= LV_OPA_MAX)
        cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
    else
        cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, opa / 255.0);
}

/* Direct access to the layer's pixels, for the primitives drawn without Cairo. */
struct Raster {
    uint8_t *buf = nullptr;
    uint32_t stride = 0;
    lv_color_format_t cf = LV_COLOR_FORMAT_UNKNOWN;
    int32_t bx = 0, by = 0; /* screen position of the buffer's first pixel */
    lv_area_t clip{};

    uint16_t *px16(int32_t y, int32_t x) const { return (uint16_t *)(buf + (size_t)(y - by) * stride) + (x - bx); }
    uint32_t *px32(int32_t y, int32_t x) const { return (uint32_t *)(buf + (size_t)(y - by) * stride) + (x - bx); }
};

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

inline uint32_t div255(uint32_t v)
{
    return (v + 128 + ((v + 128) >> 8)) >> 8;
}

/* Blend colour c with coverage a (1..255) into one pixel, in 565 space with 5-bit alpha:
 * the green field sits in the upper half so all three channels scale in one multiply. */
inline void blend16(uint16_t *d, const Color &c, uint32_t a)
{
    if (a >= 252) {
        *d = c.c565;
        return;
    }
    const uint32_t a5 = (a + 4) >> 3;
    if (a5 == 0)
        return;
    uint32_t bg = *d;
    bg = (bg | (bg << 16)) & 0x07E0F81Fu;
    uint32_t fg = c.c565;
    fg = (fg | (fg << 16)) & 0x07E0F81Fu;
    uint32_t res = ((((fg - bg) * a5) >> 5) + bg) & 0x07E0F81Fu;
    *d = (uint16_t)(res | (res >> 16));
}

inline void blend32(uint32_t *d, const Color &c, uint32_t a, bool xrgb)
{
    if (a >= 255) {
        *d = c.c8888;
        return;
    }
    /* premultiplied source over premultiplied destination */
    uint32_t p = *d, ia = 255 - a;
    uint32_t da = xrgb ? 255 : (p >> 24);
    uint32_t oa = a + div255(da * ia);
    uint32_t r = div255(c.r * a + ((p >> 16) & 0xFF) * ia);
    uint32_t g = div255(c.g * a + ((p >> 8) & 0xFF) * ia);
    uint32_t b = div255(c.b * a + (p & 0xFF) * ia);
    *d = (oa << 24) | (r << 16) | (g << 8) | b;
}

/* Opaque runs: 64-bit stores once aligned (the compiler keeps a 16-bit fill scalar). */
inline void fill16(uint16_t *d, int32_t n, uint16_t v)
{
    while (n > 0 && ((uintptr_t)d & 7)) {
        *d++ = v;
        n--;
    }
    const uint64_t v4 = v * 0x0001000100010001ull;
    uint64_t *q = (uint64_t *)d;
    int32_t n4 = n >> 2;
    for (int32_t i = 0; i < n4; i++)
        q[i] = v4;
    d += (size_t)n4 * 4;
    for (n &= 3; n > 0; n--)
        *d++ = v;
}

/* Pixels x1..x2 of row y (already clipped) with coverage a. */
inline void fill_span(const Raster &R, int32_t y, int32_t x1, int32_t x2, const Color &c, uint32_t a)
{
    if (x1 > x2 || a == 0)
        return;
    const int32_t n = x2 - x1 + 1;
    if (R.cf == LV_COLOR_FORMAT_RGB565) {
        uint16_t *d = R.px16(y, x1);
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
        if (y >= a.y1 + r && y <= a.y2 - r) {
            *x1 = a.x1;
            *x2 = a.x2;
        } else {
            *x1 = a.x1 + r;
            *x2 = a.x2 - r;
        }
        return *x1 <= *x2;
    }
};

template <typename Px, typename Blend>
inline void mask_row(Px *d, const uint8_t *m, int32_t n, uint32_t opa, Blend blend)
{
    for (int32_t i = 0; i < n; i++) {
        uint32_t a = m[i];
        if (!a)
            continue;
        if (opa < 255)
            a = div255(a * opa);
        if (a)
            blend(d + i, a);
    }
}

inline void blit_mask(const Raster &R, const uint8_t *m0, uint32_t mstride, int32_t gx, int32_t gy, int32_t gw,
                      int32_t gh, const Color &c, uint32_t opa, const Hole *hole = nullptr)
{
    lv_area_t ga = {gx, gy, gx + gw - 1, gy + gh - 1};
    lv_area_t v;
    if (!intersect(&v, &ga, &R.clip))
        return;
    const bool is565 = R.cf == LV_COLOR_FORMAT_RGB565, xrgb = R.cf == LV_COLOR_FORMAT_XRGB8888;
    auto b16 = [&c](uint16_t *d, uint32_t a) { blend16(d, c, a); };
    auto b32 = [&c, xrgb](uint32_t *d, uint32_t a) { blend32(d, c, a, xrgb); };
    for (int32_t y = v.y1; y <= v.y2; y++) {
        const uint8_t *m = m0 + (size_t)(y - gy) * mstride;
        int32_t h1 = 0, h2 = -1;
        if (hole && hole->row(y, &h1, &h2)) {
            h1 = LV_MAX(h1, v.x1);
            h2 = LV_MIN(h2, v.x2);
        }
        /* one or two pieces of the row, around the hole */
        int32_t pieces[2][2] = {{v.x1, v.x2}, {1, 0}};
        if (h1 <= h2) {
            pieces[0][1] = h1 - 1;
            pieces[1][0] = h2 + 1;
            pieces[1][1] = v.x2;
        }
        for (auto &pc : pieces) {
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
    int32_t x1, y1, x2, y2, r;

    /* vertical distance of row y's centre into a corner circle (0: a straight row); false outside */
    bool row(int32_t y, float *dy) const
    {
        if (y < y1 || y > y2)
            return false;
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
        if (dy <= 0) {
            *a = x1;
            *b = x2;
            return;
        }
        *a = x1 + r;
        *b = x2 - r;
        /* In a corner row of a large radius the circle still covers the pixels whose centre is within
         * r - 0.5 of its centre (cov() gives them 255); one pixel less on each side keeps float
         * rounding out of it. Small corners are not worth the square root. */
        if (r < 6)
            return;
        float rr = (r - 0.5f) * (r - 0.5f) - dy * dy;
        if (rr <= 4)
            return;
        float m = std::sqrt(rr);
        float l = x1 + r - m - 0.5f, rgt = x2 + 0.5f - r + m;
        int32_t li = (int32_t)l, ri = (int32_t)rgt;
        li += l > (float)li;  /* ceil */
        ri -= rgt < (float)ri; /* floor */
        *a = LV_MIN(li + 1, *a);
        *b = LV_MAX(ri - 1, *b);
    }
};

/* Fill `outer` minus `inner` (optional) with anti-aliased round corners. */
inline void fill_ring(const Raster &R, const RRect &outer, const RRect *inner, const Color &c, uint32_t opa)
{
    lv_area_t oa = {outer.x1, outer.y1, outer.x2, outer.y2};
    lv_area_t v;
    if (!intersect(&v, &oa, &R.clip))
        return;
    for (int32_t y = v.y1; y <= v.y2; y++) {
        float dyo = 0, dyi = 0;
        outer.row(y, &dyo);
        int32_t fa, fb; /* fully covered by the outer shape */
        outer.full_span(dyo, &fa, &fb);
        bool in_row = inner && inner->row(y, &dyi);
        int32_t ia = 1, ib = 0; /* touched by the inner shape */
        int32_t ha = 1, hb = 0; /* fully inside the inner shape */
        if (in_row) {
            ia = inner->x1;
            ib = inner->x2;
            inner->full_span(dyi, &ha, &hb);
        }
        if (fa == outer.x1 && fb == outer.x2 && (!in_row || (ha == ia && hb == ib))) {
            /* A row of the straight part whose hole (if any) has whole-pixel edges: one span, or the
             * two beside the hole. */
            if (!in_row) {
                fill_span(R, y, LV_MAX(v.x1, fa), LV_MIN(v.x2, fb), c, opa);
            } else {
                int32_t l2 = LV_MIN(v.x2, ia - 1), r1 = LV_MAX(v.x1, ib + 1);
                if (l2 >= LV_MAX(v.x1, fa))
                    fill_span(R, y, LV_MAX(v.x1, fa), l2, c, opa);
                if (LV_MIN(v.x2, fb) >= r1)
                    fill_span(R, y, r1, LV_MIN(v.x2, fb), c, opa);
            }
            continue;
        }
        /* Break the row where the classification can change, then treat each piece as a whole. */
        int32_t pts[10] = {v.x1, fa, fb + 1, ia, ib + 1, ha, hb + 1, outer.x1, outer.x2 + 1, v.x2 + 1};
        std::sort(pts, pts + 10);
        for (int k = 0; k < 9; k++) {
            int32_t s0 = LV_MAX(pts[k], v.x1), e0 = LV_MIN(pts[k + 1] - 1, v.x2);
            if (s0 > e0)
                continue;
            const bool in_hole = in_row && s0 >= ha && s0 <= hb;
            if (in_hole)
                continue;
            const bool touches_inner = in_row && s0 >= ia && s0 <= ib;
            if (s0 >= fa && s0 <= fb && !touches_inner) {
                fill_span(R, y, s0, e0, c, opa);
                continue;
            }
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
    cairo_t *cr = nullptr;
    lv_area_t clip{};
    double ox = 0, oy = 0; /* screen -> buffer offset */
    lv_opa_t layer_opa = LV_OPA_COVER;
    Raster raster;
    bool direct = false; /* the layer's pixels can be written straight */
    cairo_surface_t *target = nullptr;
    bool cairo_on = false;
    bool wrote = false;

    /* false when nothing of `bounds` (screen coordinates) is visible */
    bool begin(lv_layer_t *layer, const lv_area_t *bounds)
    {
        if (!layer || !layer->cr)
            return false;
        lv_area_t lc;
        if (!intersect(&lc, &layer->_clip_area, &layer->buf_area))
            return false;
        if (bounds && !intersect(&clip, &lc, bounds))
            return false;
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
        if (wrote) {
            cairo_surface_mark_dirty(target);
            wrote = false;
        }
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
        if (!wrote) {
            cairo_surface_flush(target);
            wrote = true;
        }
        return raster;
    }
    ~Scope()
    {
        if (wrote)
            cairo_surface_mark_dirty(target);
        if (cairo_on)
            cairo_restore(cr);
    }
    double X(double x) const { return x + ox; }
    double Y(double y) const { return y + oy; }
    /* What a primitive is drawn with: its own opacity, its descriptor base's and the layer's. */
    lv_opa_t opa(lv_opa_t own, lv_opa_t base) const { return mul_opa(mul_opa(own, base), layer_opa); }
};

/* Rounded rectangle over whole pixels x1..x2, y1..y2 (inclusive), in buffer coordinates. */
inline void rrect_path(cairo_t *cr, double x1, double y1, double x2, double y2, double r)
{
    double w = x2 - x1 + 1, h = y2 - y1 + 1;
    if (w <= 0 || h <= 0)
        return;
    r = std::fmin(r, std::fmin(w, h) / 2);
    if (r <= 0) {
        cairo_rectangle(cr, x1, y1, w, h);
        return;
    }
    double l = x1, t = y1, rt = x1 + w, b = y1 + h;
    cairo_new_sub_path(cr);
    cairo_arc(cr, rt - r, t + r, r, -M_PI / 2, 0);
    cairo_arc(cr, rt - r, b - r, r, 0, M_PI / 2);
    cairo_arc(cr, l + r, b - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, l + r, t + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

inline int32_t clamp_radius(int32_t r, const lv_area_t *a)
{
    int32_t w = a->x2 - a->x1 + 1, h = a->y2 - a->y1 + 1;
    int32_t m = LV_MIN(w, h) / 2;
    return LV_MAX(0, LV_MIN(r, m));
}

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
    int32_t i = (int32_t)v;
    return (float)i > v ? i - 1 : i;
}
inline int32_t ceilf_(float v)
{
    int32_t i = (int32_t)v;
    return (float)i < v ? i + 1 : i;
}

inline void cover_px(const Raster &R, int32_t y, int32_t x, const Color &c, float cov, uint32_t opa)
{
    if (cov <= 0)
        return;
    uint32_t a = cov >= 1 ? opa : (uint32_t)(cov * (float)opa + 0.5f);
    blend_px(R, y, x, c, a);
}

/* A linear condition lo <= k * (x + 0.5) + m <= hi on the pixel columns of a row; k is fixed per
 * line, so its reciprocal is taken once. */
struct LinCond {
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
        if (flat) {
            if (m < lo || m > hi)
                return false;
            *x1 = INT32_MIN / 4;
            *x2 = INT32_MAX / 4;
            return true;
        }
        float L = (lo - m) * inv, H = (hi - m) * inv;
        if (L > H)
            std::swap(L, H);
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

inline void base_init(lv_draw_dsc_base_t *b)
{
    std::memset(b, 0, sizeof(*b));
    b->opa = LV_OPA_COVER;
}

} // namespace
} // namespace tk_draw

#endif /* LV_DRAW_RASTER_H */
