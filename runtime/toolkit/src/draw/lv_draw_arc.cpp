/**
 * @file lv_draw_arc.cpp
 * Arcs: anti-aliased ring sectors with flat or round ends.
 */
#include "lv_draw_raster.h"
#include "../image/lv_image.h"

using namespace tk_draw;

namespace
{

/* Anti-aliased ring sector around (cx, cy): outer radius ro, width w, clockwise from a to b
 * (radians, b > a), optionally with round ends. */
void raster_arc(const Raster &R, float cx, float cy, float ro, float w, double a, double b, bool full, bool rounded,
                const Color &c, uint32_t opa)
{
    const float ri = ro - w;
    const float rm = ro - w / 2;
    const float sa = (float)std::sin(a), ca = (float)std::cos(a), sb = (float)std::sin(b), cb = (float)std::cos(b);
    const bool wide = (b - a) > M_PI;
    const float cap_ax = cx + rm * ca, cap_ay = cy + rm * sa, cap_bx = cx + rm * cb, cap_by = cy + rm * sb;
    const float cap_reach2 = (w / 2 + 1) * (w / 2 + 1);
    const float full_in2 = ri + 0.5f > 0 ? (ri + 0.5f) * (ri + 0.5f) : 0;
    const float full_out2 = ro - 0.5f > 0 ? (ro - 0.5f) * (ro - 0.5f) : -1;
    lv_area_t box = {floorf_(cx - ro - 1), floorf_(cy - ro - 1), ceilf_(cx + ro + 1), ceilf_(cy + ro + 1)};
    lv_area_t v;
    if (!intersect(&v, &box, &R.clip))
        return;
    for (int32_t y = v.y1; y <= v.y2; y++) {
        const float qy = y + 0.5f - cy;
        const float xo2 = (ro + 1) * (ro + 1) - qy * qy;
        if (xo2 <= 0)
            continue;
        const float xo = std::sqrt(xo2);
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
                    cov = fminf_(clamp01(ro - d + 0.5f), clamp01(d - ri + 0.5f));
                }
                if (!full && cov > 0) {
                    float ds = clamp01(-sa * qx + ca * qy + 0.5f);
                    float de = clamp01(sb * qx - cb * qy + 0.5f);
                    cov *= wide ? fmaxf_(ds, de) : fminf_(ds, de);
                }
                if (!full && rounded && cov < 1) {
                    float ex = x + 0.5f - cap_ax, ey = y + 0.5f - cap_ay;
                    float fx = x + 0.5f - cap_bx, fy = y + 0.5f - cap_by;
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

void lv_draw_arc_dsc_init(lv_draw_arc_dsc_t *dsc)
{
    std::memset(dsc, 0, sizeof(*dsc));
    base_init(&dsc->base);
    dsc->width = 1;
    dsc->opa = LV_OPA_COVER;
    dsc->end_angle = 360;
}

void lv_draw_arc(lv_layer_t *layer, const lv_draw_arc_dsc_t *dsc)
{
    if (!dsc || dsc->radius == 0 || dsc->width <= 0)
        return;
    double start = dsc->start_angle, end = dsc->end_angle;
    if (start == end)
        return;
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
    const double w = LV_MIN(dsc->width, rad);
    if (sc.direct && !dsc->img_src) {
        raster_arc(sc.pixels(), (float)dsc->center.x, (float)dsc->center.y, (float)rad, (float)w, start * M_PI / 180.0,
                   end * M_PI / 180.0, full, dsc->rounded, Color(dsc->color), o);
        return;
    }
    cairo_t *cr = sc.cairo();
    const double r = rad - w / 2.0;
    const double cx = sc.X(dsc->center.x), cy = sc.Y(dsc->center.y);
    const lv_image_decoded_t *img = nullptr;
    if (dsc->img_src)
        img = lv_image_decoded_get(dsc->img_src);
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

} /* extern "C" */
