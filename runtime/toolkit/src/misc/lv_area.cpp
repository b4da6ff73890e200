/**
 * @file lv_area.cpp
 * Areas with inclusive corners and the coordinate encoding.
 */
#include "lv_area.h"

extern "C" {

// Does integer geometry on rectangles whose x2 and y2 still belong to the area, so sizes add 1 and
// far corners subtract 1. Functions that change an area write through the caller's pointer, and
// nothing is kept between calls. A null area makes setters do nothing, measurements return 0 and
// tests return false. Rounded containment builds on the point test, and alignment on the width and
// height getters.
int32_t lv_pct(int32_t v)
{
    return LV_PCT(v);
}

// Plain pixels and LV_SIZE_CONTENT come back unchanged; only encoded percentages are scaled. The
// product is formed in 64 bits so a large base cannot overflow it, and the division truncates: 50
// % of 201 gives 100.
int32_t lv_pct_to_px(int32_t v, int32_t base)
{
    if (LV_COORD_IS_PCT(v)) {
        return (int32_t)(((int64_t)LV_COORD_GET_PCT(v) * base) / 100);
    }
    return v;
}

void lv_area_set(lv_area_t *area_p, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (!area_p)
        return;
    area_p->x1 = x1;
    area_p->y1 = y1;
    area_p->x2 = x2;
    area_p->y2 = y2;
}

void lv_area_copy(lv_area_t *dest, const lv_area_t *src)
{
    if (dest && src)
        *dest = *src;
}

int32_t lv_area_get_width(const lv_area_t *area_p)
{
    return area_p ? area_p->x2 - area_p->x1 + 1 : 0;
}

int32_t lv_area_get_height(const lv_area_t *area_p)
{
    return area_p ? area_p->y2 - area_p->y1 + 1 : 0;
}

// Reversed corners count as empty and give 0. The result is capped at UINT32_MAX, as 70000 by
// 70000 pixels would already exceed 32 bits.
uint32_t lv_area_get_size(const lv_area_t *area_p)
{
    if (!area_p || area_p->x2 < area_p->x1 || area_p->y2 < area_p->y1)
        return 0;
    uint64_t s = (uint64_t)(area_p->x2 - area_p->x1 + 1) * (uint64_t)(area_p->y2 - area_p->y1 + 1);
    return s > UINT32_MAX ? UINT32_MAX : (uint32_t)s;
}

void lv_area_set_width(lv_area_t *area_p, int32_t w)
{
    // A width of 0 gives x2 = x1 - 1, which lv_area_get_width reads back as 0.
    if (area_p)
        area_p->x2 = area_p->x1 + w - 1;
}

void lv_area_set_height(lv_area_t *area_p, int32_t h)
{
    if (area_p)
        area_p->y2 = area_p->y1 + h - 1;
}

void lv_area_move(lv_area_t *area, int32_t x_ofs, int32_t y_ofs)
{
    if (!area)
        return;
    area->x1 += x_ofs;
    area->x2 += x_ofs;
    area->y1 += y_ofs;
    area->y2 += y_ofs;
}

void lv_area_increase(lv_area_t *area, int32_t w_extra, int32_t h_extra)
{
    if (!area)
        return;
    area->x1 -= w_extra;
    area->x2 += w_extra;
    area->y1 -= h_extra;
    area->y2 += h_extra;
}

bool lv_area_intersect(lv_area_t *res, const lv_area_t *a1, const lv_area_t *a2)
{
    if (!res || !a1 || !a2)
        return false;
    // Built in a local so res may be the same area as a1 or a2. It is stored even without overlap:
    // columns 0..9 and 20..29 leave x1 = 20, x2 = 9 and return false.
    lv_area_t r;
    r.x1 = LV_MAX(a1->x1, a2->x1);
    r.y1 = LV_MAX(a1->y1, a2->y1);
    r.x2 = LV_MIN(a1->x2, a2->x2);
    r.y2 = LV_MIN(a1->y2, a2->y2);
    *res = r;
    return r.x1 <= r.x2 && r.y1 <= r.y2;
}

void lv_area_join(lv_area_t *res, const lv_area_t *a1, const lv_area_t *a2)
{
    if (!res || !a1 || !a2)
        return;
    lv_area_t r;
    r.x1 = LV_MIN(a1->x1, a2->x1);
    r.y1 = LV_MIN(a1->y1, a2->y1);
    r.x2 = LV_MAX(a1->x2, a2->x2);
    r.y2 = LV_MAX(a1->y2, a2->y2);
    *res = r;
}

bool lv_area_is_point_on(const lv_area_t *a, const lv_point_t *p, int32_t radius)
{
    if (!a || !p)
        return false;
    if (p->x < a->x1 || p->x > a->x2 || p->y < a->y1 || p->y > a->y2)
        return false;
    if (radius <= 0)
        return true;
    int32_t w = lv_area_get_width(a) / 2, h = lv_area_get_height(a) / 2;
    // Capped at half the shorter side, so an oversized radius gives fully rounded ends.
    int32_t r = LV_MIN(radius, LV_MIN(w, h));
    /* Only the corner squares can reject the point. */
    int32_t cx, cy;
    if (p->x < a->x1 + r)
        cx = a->x1 + r;
    else if (p->x > a->x2 - r)
        cx = a->x2 - r;
    else
        return true;
    if (p->y < a->y1 + r)
        cy = a->y1 + r;
    else if (p->y > a->y2 - r)
        cy = a->y2 - r;
    else
        return true;
    int64_t dx = p->x - cx, dy = p->y - cy;
    // Compares squared distances to the corner circle's centre, avoiding a root. In a 10 by 10
    // area at 0,0 with radius 4 the centre is 4,4: point 1,1 gives 18 > 16 and is outside, 1,2
    // gives 13 and is inside.
    return dx * dx + dy * dy <= (int64_t)r * r;
}

bool lv_area_is_on(const lv_area_t *a1, const lv_area_t *a2)
{
    if (!a1 || !a2)
        return false;
    // Sharing one pixel column or row is enough, but columns 0..9 and 10..19 are only neighbours
    // and give false.
    return a1->x1 <= a2->x2 && a1->x2 >= a2->x1 && a1->y1 <= a2->y2 && a1->y2 >= a2->y1;
}

bool lv_area_is_in(const lv_area_t *ain, const lv_area_t *aholder, int32_t radius)
{
    if (!ain || !aholder)
        return false;
    if (ain->x1 < aholder->x1 || ain->y1 < aholder->y1 || ain->x2 > aholder->x2 || ain->y2 > aholder->y2)
        return false;
    if (radius <= 0)
        return true;
    // A rounded rectangle is convex, so testing the four corners of ain covers its whole surface.
    lv_point_t p;
    p = {ain->x1, ain->y1};
    if (!lv_area_is_point_on(aholder, &p, radius))
        return false;
    p = {ain->x2, ain->y1};
    if (!lv_area_is_point_on(aholder, &p, radius))
        return false;
    p = {ain->x1, ain->y2};
    if (!lv_area_is_point_on(aholder, &p, radius))
        return false;
    p = {ain->x2, ain->y2};
    return lv_area_is_point_on(aholder, &p, radius);
}

bool lv_area_is_equal(const lv_area_t *a, const lv_area_t *b)
{
    if (!a || !b)
        return false;
    return a->x1 == b->x1 && a->x2 == b->x2 && a->y1 == b->y1 && a->y2 == b->y2;
}

void lv_area_align(const lv_area_t *base, lv_area_t *to_align, lv_align_t align, int32_t ofs_x, int32_t ofs_y)
{
    if (!base || !to_align)
        return;
    int32_t bw = lv_area_get_width(base), bh = lv_area_get_height(base);
    int32_t w = lv_area_get_width(to_align), h = lv_area_get_height(to_align);
    // Offsets from the top left corner of base; an align value without a case keeps 0,0 and acts
    // like top left.
    int32_t x = 0, y = 0;
    switch (align) {
    case LV_ALIGN_DEFAULT:
    case LV_ALIGN_TOP_LEFT:
        break;
    case LV_ALIGN_TOP_MID:
        // Each half is truncated separately: widths 100 and 31 give 50 - 15 = 35, while (100 - 31)
        // / 2 would give 34.
        x = bw / 2 - w / 2;
        break;
    case LV_ALIGN_TOP_RIGHT:
        x = bw - w;
        break;
    case LV_ALIGN_BOTTOM_LEFT:
        y = bh - h;
        break;
    case LV_ALIGN_BOTTOM_MID:
        x = bw / 2 - w / 2;
        y = bh - h;
        break;
    case LV_ALIGN_BOTTOM_RIGHT:
        x = bw - w;
        y = bh - h;
        break;
    case LV_ALIGN_LEFT_MID:
        y = bh / 2 - h / 2;
        break;
    case LV_ALIGN_RIGHT_MID:
        x = bw - w;
        y = bh / 2 - h / 2;
        break;
    case LV_ALIGN_CENTER:
        x = bw / 2 - w / 2;
        y = bh / 2 - h / 2;
        break;
    case LV_ALIGN_OUT_TOP_LEFT:
        // Puts the last row directly above base, without a gap or a shared row.
        y = -h;
        break;
    case LV_ALIGN_OUT_TOP_MID:
        x = bw / 2 - w / 2;
        y = -h;
        break;
    case LV_ALIGN_OUT_TOP_RIGHT:
        x = bw - w;
        y = -h;
        break;
    case LV_ALIGN_OUT_BOTTOM_LEFT:
        y = bh;
        break;
    case LV_ALIGN_OUT_BOTTOM_MID:
        x = bw / 2 - w / 2;
        y = bh;
        break;
    case LV_ALIGN_OUT_BOTTOM_RIGHT:
        x = bw - w;
        y = bh;
        break;
    case LV_ALIGN_OUT_LEFT_TOP:
        x = -w;
        break;
    case LV_ALIGN_OUT_LEFT_MID:
        x = -w;
        y = bh / 2 - h / 2;
        break;
    case LV_ALIGN_OUT_LEFT_BOTTOM:
        x = -w;
        y = bh - h;
        break;
    case LV_ALIGN_OUT_RIGHT_TOP:
        x = bw;
        break;
    case LV_ALIGN_OUT_RIGHT_MID:
        x = bw;
        y = bh / 2 - h / 2;
        break;
    case LV_ALIGN_OUT_RIGHT_BOTTOM:
        x = bw;
        y = bh - h;
        break;
    }
    // The last reads of base come before the first write, so both pointers may name the same area.
    x += base->x1 + ofs_x;
    y += base->y1 + ofs_y;
    to_align->x1 = x;
    to_align->y1 = y;
    to_align->x2 = x + w - 1;
    to_align->y2 = y + h - 1;
}

} /* extern "C" */
