/**
 * @file lv_draw_arc.cpp
 * Arcs: anti-aliased ring sectors with flat or round ends.
 */
#include "lv_draw_raster.h"
#include "../image/lv_image.h"

using namespace tk_draw;

namespace
{

/* Columns x1..x2 of a row (empty when x1 > x2). */
struct Run {
    // Both ends are inclusive, so {5, 5} is one column.
    int32_t x1, x2;
};

// Half of INT32_MAX stands for "no limit", which leaves room for the + 1 and - 1 done on run ends
// further down without integer overflow.
constexpr int32_t kNone = INT32_MAX / 2;

/* Columns whose centre qx = x + 0.5 - cx satisfies k * qx >= t, shrunk by a little so that every
 * column in it surely does. */
Run half_line(float k, float t, float cx)
{
    // Moves each limit inward, so float rounding can't put a partly covered column into a run that
    // is filled or skipped without a check.
    constexpr float eps = 1e-3f;
    // With k near zero the condition no longer depends on the column: the whole row passes or none
    // of it, and dividing by k is avoided.
    if (k > -1e-6f && k < 1e-6f)
        return 0 >= t + eps ? Run{-kNone, kNone} : Run{kNone, -kNone};
    // Solved for x, the limit is cx + t / k - 0.5. With k = 1, t = 2, cx = 10 the run starts at
    // ceil(11.501) = 12, whose centre is 2.5 from cx; column 11 is only 1.5 away. A negative k
    // flips the comparison, so the run then extends to the left.
    const float q = t / k;
    if (k > 0)
        return {ceilf_(cx + q - 0.5f + eps), kNone};
    return {-kNone, floorf_(cx + q - 0.5f - eps)};
}

// Intersection of two runs. An empty input gives an empty result, because x1 can only grow and x2
// only shrink.
Run cut(Run a, Run b)
{
    return {LV_MAX(a.x1, b.x1), LV_MIN(a.x2, b.x2)};
}

/* Anti-aliased ring sector around (cx, cy): outer radius ro, width w, clockwise from a to b
 * (radians, b > a), optionally with round ends. Per row, the columns surely inside the ring and
 * the sector are filled as runs; only the edge pixels get a coverage of their own. */
void raster_arc(const Raster &R, float cx, float cy, float ro, float w, double a, double b, bool full, bool rounded,
                const Color &c, uint32_t opa)
{
    const float ri = ro - w;
    const float rm = ro - w / 2;
    const float sa = (float)std::sin(a), ca = (float)std::cos(a), sb = (float)std::sin(b), cb = (float)std::cos(b);
    // A sector of up to half a turn is the intersection of the start and end half-planes, a larger
    // one is their union. Every wide test below picks between these two.
    const bool wide = (b - a) > M_PI;
    // The round ends are discs of diameter w, centred on the middle line of the ring at both
    // angles.
    const float cap_ax = cx + rm * ca, cap_ay = cy + rm * sa, cap_bx = cx + rm * cb, cap_by = cy + rm * sb;
    const float cap_reach2 = (w / 2 + 1) * (w / 2 + 1);
    // Squared distances between which the ring coverage is exactly 1. With ro = 10 and w = 4, ri
    // is 6 and the band runs from 6.5² = 42.25 to 9.5² = 90.25. The -1 for a tiny radius makes the
    // band empty.
    const float full_in2 = ri + 0.5f > 0 ? (ri + 0.5f) * (ri + 0.5f) : 0;
    const float full_out2 = ro - 0.5f > 0 ? (ro - 0.5f) * (ro - 0.5f) : -1;
    lv_area_t box = {floorf_(cx - ro - 1), floorf_(cy - ro - 1), ceilf_(cx + ro + 1), ceilf_(cy + ro + 1)};
    lv_area_t v;
    if (!intersect(&v, &box, &R.clip))
        return;
    // Exact coverage of one pixel, taken from its centre. Pixels in no run end up here, so leaving
    // a column out of the runs costs time but doesn't change the picture.
    auto edge_px = [&](int32_t x, int32_t y, float qy) {
        const float qx = x + 0.5f - cx;
        const float d2 = qx * qx + qy * qy;
        float cov;
        if (d2 >= full_in2 && d2 <= full_out2) {
            cov = 1; /* well inside the ring: no square root needed */
        } else {
            const float d = std::sqrt(d2);
            // Each edge fades over one pixel: coverage is 0.5 where the centre lies right on the
            // circle.
            cov = fminf_(clamp01(ro - d + 0.5f), clamp01(d - ri + 0.5f));
        }
        if (!full && cov > 0) {
            // Signed distances from the start and end rays, positive inside the sector. As y grows
            // downward, a = 0 gives ds = qy + 0.5, so pixels below the 3 o'clock ray count as
            // inside.
            float ds = clamp01(-sa * qx + ca * qy + 0.5f);
            float de = clamp01(sb * qx - cb * qy + 0.5f);
            cov *= wide ? fmaxf_(ds, de) : fminf_(ds, de);
        }
        // Only the nearer cap matters, and its coverage is merged by maximum. Drawing caps
        // separately would blend the overlap with the ring twice and show when opa is below cover.
        if (!full && rounded && cov < 1) {
            float ex = x + 0.5f - cap_ax, ey = y + 0.5f - cap_ay;
            float fx = x + 0.5f - cap_bx, fy = y + 0.5f - cap_by;
            float dc2 = fminf_(ex * ex + ey * ey, fx * fx + fy * fy);
            if (dc2 < cap_reach2)
                cov = fmaxf_(cov, clamp01(w / 2 - std::sqrt(dc2) + 0.5f));
        }
        cover_px(R, y, x, c, cov, opa);
    };
    for (int32_t y = v.y1; y <= v.y2; y++) {
        const float qy = y + 0.5f - cy;
        // Half the chord that this row cuts from the outer circle, widened by one pixel for the
        // soft edge; rows without a chord are left out.
        const float xo2 = (ro + 1) * (ro + 1) - qy * qy;
        if (xo2 <= 0)
            continue;
        const float xo = std::sqrt(xo2);
        const float hole2 = (ri - 1) * (ri - 1) - qy * qy;
        // Half the chord of the hole, narrowed by one pixel. -1 means the row misses the hole, and
        // the second segment is then {1, 0}, which is empty.
        const float xi = (ri > 1 && hole2 > 0) ? std::sqrt(hole2) : -1.0f;
        /* the row's pixels in the ring: left and right of the hole */
        Run segs[2] = {{floorf_(cx - xo), xi > 0 ? ceilf_(cx - xi) : ceilf_(cx + xo)},
                       {xi > 0 ? floorf_(cx + xi) : 1, xi > 0 ? ceilf_(cx + xo) : 0}};
        /* columns surely inside the ring: |qx| within [in, out] */
        Run inner[2] = {{kNone, -kNone}, {kNone, -kNone}};
        const float out2 = full_out2 - qy * qy;
        if (out2 >= 0) {
            const float qo = std::sqrt(out2);
            const float in2 = full_in2 - qy * qy;
            const float qi = in2 > 0 ? std::sqrt(in2) : 0;
            constexpr float eps = 1e-3f;
            // Above or below the hole, qi is 0 and the two sides join into one run.
            if (qi > 0) {
                inner[0] = {ceilf_(cx - qo - 0.5f + eps), floorf_(cx - qi - 0.5f - eps)};
                inner[1] = {ceilf_(cx + qi - 0.5f + eps), floorf_(cx + qo - 0.5f - eps)};
            } else {
                inner[0] = {ceilf_(cx - qo - 0.5f + eps), floorf_(cx + qo - 0.5f - eps)};
            }
        }
        /* ... and inside the sector: ds >= 1 and / or de >= 1, as disjoint runs */
        Run sect[2] = {{-kNone, kNone}, {kNone, -kNone}};
        if (!full) {
            const Run hs = half_line(-sa, 0.5f - ca * qy, cx); /* ds >= 1 */
            const Run he = half_line(sb, 0.5f + cb * qy, cx);  /* de >= 1 */
            if (!wide) {
                sect[0] = cut(hs, he);
            } else {
                // The union is split into hs and the part of he outside it. If the two runs
                // overlapped, translucent pixels would be filled twice.
                sect[0] = hs;
                /* he without hs: hs is a half-line, so what is left of he is one run */
                sect[1] = hs.x1 <= -kNone ? cut(he, Run{hs.x2 + 1, kNone}) : cut(he, Run{-kNone, hs.x1 - 1});
                // An empty hs takes nothing away from he.
                if (hs.x1 > hs.x2)
                    sect[1] = he;
            }
        }
        // At most two ring runs times two sector runs.
        Run fills[4];
        int nf = 0;
        for (const Run &in : inner)
            for (const Run &sc : sect) {
                Run f = cut(cut(in, sc), Run{v.x1, v.x2});
                if (f.x1 <= f.x2)
                    fills[nf++] = f;
            }
        /* columns surely outside the sector (and away from the round ends): skipped */
        Run skips[8];
        int ns = 0;
        if (!full) {
            const Run zs = half_line(sa, ca * qy + 0.5f, cx);  /* ds <= 0 */
            const Run ze = half_line(-sb, 0.5f - cb * qy, cx); /* de <= 0 */
            Run zero[2] = {zs, ze};
            int nz = 2;
            // In a wide sector a pixel is empty only if both distances say so; in a narrow one
            // either is enough, so there the two runs are joined if they touch and kept apart
            // otherwise.
            if (wide) {
                zero[0] = cut(zs, ze);
                nz = 1;
            } else if (zs.x1 <= ze.x2 + 1 && ze.x1 <= zs.x2 + 1) {
                zero[0] = {LV_MIN(zs.x1, ze.x1), LV_MAX(zs.x2, ze.x2)}; /* overlapping: one run */
                nz = 1;
            }
            Run caps[2];
            int nc = 0;
            // Round ends reach outside the sector, so the columns they may touch must not be
            // skipped. A cap counts only on rows within its reach.
            if (rounded) {
                const float reach = w / 2 + 1;
                const float py = y + 0.5f;
                if (std::fabs(py - cap_ay) < reach)
                    caps[nc++] = {floorf_(cap_ax - reach) - 1, ceilf_(cap_ax + reach) + 1};
                if (std::fabs(py - cap_by) < reach)
                    caps[nc++] = {floorf_(cap_bx - reach) - 1, ceilf_(cap_bx + reach) + 1};
            }
            // Cuts the cap columns out of each empty run. A cap inside a run leaves a left part,
            // kept in place, and a right part, appended; with cap columns 10..14, run 0..30
            // becomes 0..9 and 15..30. A right part that finds no free slot is dropped and its
            // columns go through edge_px.
            for (int i = 0; i < nz; i++) {
                Run pieces[3] = {cut(zero[i], Run{v.x1, v.x2}), {kNone, -kNone}, {kNone, -kNone}};
                int np = 1;
                for (int k = 0; k < nc; k++) {
                    int np2 = np;
                    for (int p = 0; p < np; p++) {
                        Run z = pieces[p];
                        if (z.x1 > z.x2 || caps[k].x2 < z.x1 || caps[k].x1 > z.x2)
                            continue;
                        pieces[p] = {z.x1, caps[k].x1 - 1};
                        if (np2 < 3)
                            pieces[np2++] = {caps[k].x2 + 1, z.x2};
                    }
                    np = np2;
                }
                for (int p = 0; p < np; p++)
                    if (pieces[p].x1 <= pieces[p].x2)
                        skips[ns++] = pieces[p];
            }
        }
        /* one sorted list of runs: fills (filled) and skips (left alone) */
        Run runs[12];
        bool is_fill[12];
        int nr = 0;
        for (int i = 0; i < nf; i++) {
            runs[nr] = fills[i];
            is_fill[nr++] = true;
        }
        for (int i = 0; i < ns; i++) {
            runs[nr] = skips[i];
            is_fill[nr++] = false;
        }
        for (int i = 1; i < nr; i++) /* by start; a handful */
            for (int j = i; j > 0 && runs[j].x1 < runs[j - 1].x1; j--) {
                std::swap(runs[j], runs[j - 1]);
                std::swap(is_fill[j], is_fill[j - 1]);
            }
        // Walks each segment from left to right: fill runs are drawn as spans, skip runs are
        // jumped over, and the gaps between runs go pixel by pixel. This relies on the runs being
        // sorted and not overlapping.
        for (const Run &sg : segs) {
            int32_t x = LV_MAX(sg.x1, v.x1);
            const int32_t xe = LV_MIN(sg.x2, v.x2);
            int k = 0;
            while (x <= xe) {
                while (k < nr && runs[k].x2 < x)
                    k++;
                if (k < nr && runs[k].x1 <= x) {
                    const int32_t e = LV_MIN(runs[k].x2, xe);
                    if (is_fill[k])
                        fill_span(R, y, x, e, c, opa);
                    x = e + 1;
                    continue;
                }
                // The gap ends one column before the next run, or at the segment's end if no run
                // is left.
                const int32_t stop = k < nr ? LV_MIN(xe, runs[k].x1 - 1) : xe;
                for (; x <= stop; x++)
                    edge_px(x, y, qy);
            }
        }
    }
}

} // namespace

extern "C" {

// Defaults describe a full circle one pixel wide, but the radius stays 0, so nothing is drawn
// until the caller sets it.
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
    // Equal angles mean an empty arc; a whole circle needs a difference of 360, such as 0 to 360.
    if (start == end)
        return;
    // Lets an arc cross 3 o'clock: 350 to 10 becomes 350 to 370, a sweep of 20 degrees.
    while (end < start)
        end += 360;
    bool full = end - start >= 360;
    const int32_t rad = dsc->radius;
    lv_area_t bounds = {dsc->center.x - rad - 1, dsc->center.y - rad - 1, dsc->center.x + rad + 1,
                        dsc->center.y + rad + 1};
    Scope sc;
    if (!sc.begin(layer, &bounds))
        return;
    lv_opa_t o = sc.opa(dsc->opa, dsc->base.opa);
    if (o < LV_OPA_MIN)
        return;
    // A width above the radius would make the inner radius negative; at the limit the ring becomes
    // a solid pie.
    const double w = LV_MIN(dsc->width, rad);
    if (sc.direct && !dsc->img_src) {
        raster_arc(sc.pixels(), (float)dsc->center.x, (float)dsc->center.y, (float)rad, (float)w, start * M_PI / 180.0,
                   end * M_PI / 180.0, full, dsc->rounded, Color(dsc->color), o);
        return;
    }
    cairo_t *cr = sc.cairo();
    // Cairo strokes to both sides of the path, so the path runs in the middle of the ring: radius
    // 50 and width 10 give a path at 45 and a stroke from 40 to 50.
    const double r = rad - w / 2.0;
    const double cx = sc.X(dsc->center.x), cy = sc.Y(dsc->center.y);
    const lv_image_decoded_t *img = nullptr;
    // If no decoded image comes back, the arc is drawn in its plain colour instead.
    if (dsc->img_src)
        img = lv_image_decoded_get(dsc->img_src);
    if (img) {
        cairo_set_source_surface(cr, static_cast<cairo_surface_t *>(img->_surface), cx - rad, cy - rad);
    } else {
        set_color(cr, dsc->color, o);
    }
    cairo_set_line_width(cr, w);
    cairo_new_path(cr);
    // A closed circle has no ends, so no cap style is needed.
    if (full) {
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_close_path(cr);
    } else {
        cairo_set_line_cap(cr, dsc->rounded ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        cairo_arc(cr, cx, cy, r, start * M_PI / 180.0, end * M_PI / 180.0);
    }
    // An image source carries no opacity of its own, unlike the colour set above. The stroke is
    // therefore made in a group, which is then painted with the opacity.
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
