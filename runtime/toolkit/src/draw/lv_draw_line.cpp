/**
 * @file lv_draw_line.cpp
 * Lines: anti-aliased thick lines with butt or round ends, dashes.
 */
#include "lv_draw_raster.h"

using namespace tk_draw;

namespace
{

/* Anti-aliased thick line from a to b (continuous coordinates) with butt or round ends. Each row
 * is cut into the run surely inside the line (filled) and the edge pixels (computed). */
void raster_line(const Raster &R, float ax, float ay, float bx, float by, float width, bool round_a, bool round_b,
                 const Color &c, uint32_t opa)
{
    const float h = width / 2.0f;
    float dx = bx - ax, dy = by - ay;
    const float len = std::sqrt(dx * dx + dy * dy);
    float ux = 1, uy = 0;
    if (len > 0) {
        ux = dx / len;
        uy = dy / len;
    }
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
        const float m_across = -ax * nx + qy * ny, m_along = -ax * ux + qy * uy;
        int32_t xs, xe, s1, s2;
        /* anywhere near the line: the widened band and the widened length */
        if (!across.range(m_across, -(h + 1), h + 1, false, &xs, &xe))
            continue;
        if (!along.range(m_along, -(h + 1.5f), len + h + 1.5f, false, &s1, &s2))
            continue;
        xs = LV_MAX(LV_MAX(xs, s1), v.x1);
        xe = LV_MIN(LV_MIN(xe, s2), v.x2);
        if (xs > xe)
            continue;
        /* surely covered: within the band less half a pixel and between the end points */
        int32_t fs = 1, fe = 0;
        if (h >= 0.5f && across.range(m_across, -(h - 0.5f), h - 0.5f, true, &fs, &fe) &&
            along.range(m_along, 0, len, true, &s1, &s2)) {
            fs = LV_MAX(LV_MAX(fs, s1), xs);
            fe = LV_MIN(LV_MIN(fe, s2), xe);
        } else {
            fs = 1;
            fe = 0;
        }
        for (int32_t x = xs; x <= xe; x++) {
            if (x == fs && fs <= fe) {
                fill_span(R, y, fs, fe, c, opa);
                x = fe;
                continue;
            }
            const float px = x + 0.5f - ax;
            const float t = px * ux + qy * uy;
            const float sd = std::fabs(px * nx + qy * ny);
            float cov = 0;
            if (!(round_a && round_b)) { /* butt body, ends pushed out by e */
                float along = clamp01(fminf_(t + e, len + e - t) + 0.5f);
                cov = along * clamp01(h - sd + 0.5f);
            }
            if (round_a || round_b) {
                float tc;
                if (round_a && round_b)
                    tc = fminf_(fmaxf_(t, 0.0f), len);
                else
                    tc = round_a ? 0 : len;
                float ddx = px - tc * ux, ddy = qy - tc * uy;
                float d = std::sqrt(ddx * ddx + ddy * ddy);
                float disc = clamp01(h - d + 0.5f);
                if (!(round_a && round_b) && !((round_a && t <= 0) || (round_b && t >= len)))
                    disc = 0;
                cov = fmaxf_(cov, disc);
            }
            cover_px(R, y, x, c, cov, opa);
        }
    }
}

} // namespace

extern "C" {

void lv_draw_line_dsc_init(lv_draw_line_dsc_t *dsc)
{
    std::memset(dsc, 0, sizeof(*dsc));
    base_init(&dsc->base);
    dsc->width = 1;
    dsc->opa = LV_OPA_COVER;
}

void lv_draw_line(lv_layer_t *layer, const lv_draw_line_dsc_t *dsc)
{
    if (!dsc || dsc->width <= 0)
        return;
    const int32_t hw = dsc->width / 2 + 2;
    lv_area_t bounds = {LV_MIN(dsc->p1.x, dsc->p2.x) - hw, LV_MIN(dsc->p1.y, dsc->p2.y) - hw,
                        LV_MAX(dsc->p1.x, dsc->p2.x) + hw, LV_MAX(dsc->p1.y, dsc->p2.y) + hw};
    Scope sc;
    if (!sc.begin(layer, &bounds))
        return;
    lv_opa_t o = sc.opa(dsc->opa, dsc->base.opa);
    if (o < LV_OPA_MIN)
        return;
    /* Points name pixels: an odd-width line runs through their centres. */
    const double half = (dsc->width & 1) ? 0.5 : 0.0; /* even widths cover whole pixels from the point's edge */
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
    const bool both_round = dsc->round_start && dsc->round_end;
    /* A butt-ended line still covers its end pixels, as pixel-based renderers do. */
    cairo_set_line_cap(cr, both_round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    if (dsc->dash_width > 0 && dsc->dash_gap > 0) {
        double d[2] = {(double)dsc->dash_width, (double)dsc->dash_gap};
        cairo_set_dash(cr, d, 2, 0);
    }
    double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    if (len == 0) {
        if (!both_round) {
            cairo_rectangle(cr, x1 - dsc->width / 2.0, y1 - dsc->width / 2.0, dsc->width, dsc->width);
            cairo_fill(cr);
            return;
        }
    }
    double ex = 0, ey = 0;
    if (!both_round && len > 0) {
        ex = dx / len * 0.5;
        ey = dy / len * 0.5;
    }
    cairo_move_to(cr, x1 - ex, y1 - ey);
    cairo_line_to(cr, x2 + ex, y2 + ey);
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

} /* extern "C" */
