/**
 * @file lv_obj_pos.cpp
 * Geometry and layout. A change marks the screen's layout dirty; lv_obj_update_layout recomputes
 * the whole screen tree: sizes top-down (content sizes bottom-up), then positions top-down.
 * Objects whose coordinates change invalidate their old and new areas.
 */
#include "lv_obj_private.h"
#include "lv_refr.h"
#include "../display/lv_display_private.h"
#include "../misc/lv_log.h"
#include "../layouts/lv_layout_private.h"

#include <cmath>

namespace
{

// Tells whether a flex parent places this child. Hidden, ignore-layout and floating children are
// left out; except for hidden ones in the size pass, they are placed by their own x, y and align
// styles instead.
bool lays_out(const lv_obj_t *child)
{
    return !(child->flags & (LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_IGNORE_LAYOUT | LV_OBJ_FLAG_FLOATING));
}

bool has_flex(const lv_obj_t *obj)
{
    return lv_obj_get_style_layout(obj, LV_PART_MAIN) == LV_LAYOUT_FLEX;
}

// Default width or height from the class chain. A 0 means not given here, so the walk goes on to
// the base class until one gives a value; when none does, LV_DPI_DEF is used.
int32_t class_def(const lv_obj_t *obj, bool width)
{
    const lv_obj_class_t *c = obj->class_p;
    while (c && (width ? c->width_def : c->height_def) == 0)
        c = c->base_class;
    return c ? (width ? c->width_def : c->height_def) : LV_DPI_DEF;
}

// The styles decide first and the class default is only the fallback, so a style that sets the
// size to 0 still counts as set. The result is raw: it may be a percentage or LV_SIZE_CONTENT and
// has to go through resolve_len.
int32_t size_setting(const lv_obj_t *obj, bool width)
{
    lv_style_value_t v;
    if (lv_obj_find_style_prop(obj, LV_PART_MAIN, width ? LV_STYLE_WIDTH : LV_STYLE_HEIGHT, &v))
        return v.num;
    return class_def(obj, width);
}

/* -1: depends on content. */
int32_t resolve_len(int32_t v, int32_t base)
{
    if (v == LV_SIZE_CONTENT)
        return -1;
    // A percentage of an unknown base (-1) gives 0, since the parent's size is then still being
    // worked out from its children. Otherwise 50 percent of 240 is 50 * 240 / 100 = 120,
    // multiplied in 64 bits so that large bases do not overflow.
    if (LV_COORD_IS_PCT(v))
        return base < 0 ? 0 : (int32_t)(((int64_t)LV_COORD_GET_PCT(v) * base) / 100);
    return v;
}

// Applies the max and min size styles, both resolved against the same parent content size as the
// length itself. The result is never negative.
int32_t clamp_len(const lv_obj_t *obj, bool width, int32_t len, int32_t base)
{
    int32_t mn = resolve_len(
        width ? lv_obj_get_style_min_width(obj, LV_PART_MAIN) : lv_obj_get_style_min_height(obj, LV_PART_MAIN), base);
    int32_t mxs =
        width ? lv_obj_get_style_max_width(obj, LV_PART_MAIN) : lv_obj_get_style_max_height(obj, LV_PART_MAIN);
    // LV_COORD_MAX stands for no limit and is kept as it is. A maximum of LV_SIZE_CONTENT resolves
    // to -1, which the test below also takes as no limit.
    int32_t mx = mxs == LV_COORD_MAX ? LV_COORD_MAX : resolve_len(mxs, base);
    if (mx >= 0 && len > mx)
        len = mx;
    // The minimum is applied last, so it wins when the two conflict: length 50 with max 80 and min
    // 100 gives 100.
    if (mn > 0 && len < mn)
        len = mn;
    return len < 0 ? 0 : len;
}

// Distance from each edge of an object to its content area. The order left, right, top, bottom is
// shared by the initialiser in spaces() and by the indices 0 to 3 of lay_space, so all three must
// change together.
struct Spaces {
    int32_t l, r, t, b;
};

Spaces spaces(const lv_obj_t *obj)
{
    return {lv_obj_get_style_space_left(obj, LV_PART_MAIN), lv_obj_get_style_space_right(obj, LV_PART_MAIN),
            lv_obj_get_style_space_top(obj, LV_PART_MAIN), lv_obj_get_style_space_bottom(obj, LV_PART_MAIN)};
}

// Declared ahead because layout_children and the size pass call each other, once per level of the
// tree.
void size_pass(lv_obj_t *obj, int32_t pw, int32_t ph);
void size_pass_body(lv_obj_t *obj, int32_t pw, int32_t ph);

/* Recompute children of obj for a content box of cw x ch (-1: unknown) and place flex items. */
void layout_children(lv_obj_t *obj, int32_t cw, int32_t ch)
{
    // The flex step comes after the loop because it works from children that have already been
    // sized. It reads lay_flex, which size_pass_body must therefore set before calling this.
    uint32_t n = lv_obj_get_child_count(obj);
    for (uint32_t i = 0; i < n; i++)
        size_pass(obj->spec_attr->children[i], cw, ch);
    if (n && obj->lay_flex)
        lv_flex_place(obj, cw, ch);
}

/* Extent of the children on one axis, relative to the content origin. */
int32_t content_extent(const lv_obj_t *obj, bool width)
{
    // Works from the lay_ fields of the current pass, not from coords, which still hold the
    // previous layout at this point. The children must have been through size_pass.
    bool flex = obj->lay_flex;
    int32_t ext = 0;
    uint32_t n = lv_obj_get_child_count(obj);
    for (uint32_t i = 0; i < n; i++) {
        const lv_obj_t *c = obj->spec_attr->children[i];
        // Floating and hidden children do not make the parent grow. An ignore-layout child still
        // does, through its own x and y.
        if (c->flags & (LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_FLOATING))
            continue;
        int32_t len = width ? c->lay_w : c->lay_h;
        int32_t pos;
        if (flex && lays_out(c)) {
            pos = width ? c->lay_x : c->lay_y;
        } else {
            lv_align_t al = lv_obj_get_style_align(c, LV_PART_MAIN);
            int32_t off = width ? lv_obj_get_style_x(c, LV_PART_MAIN) : lv_obj_get_style_y(c, LV_PART_MAIN);
            // A percentage offset depends on the very content size being measured, so it counts as
            // 0 here; pos_pass resolves it later against the final box.
            off = LV_COORD_IS_PCT(off) ? 0 : off;
            // For top-left alignment the offset is the position, and a negative one is raised to
            // 0. For other alignments the parent needs room for the shift in either direction: a
            // centred child 40 wide with offset -5 asks for 45.
            pos = (al == LV_ALIGN_DEFAULT || al == LV_ALIGN_TOP_LEFT) ? off : LV_ABS(off);
            if (pos < 0)
                pos = 0;
        }
        ext = LV_MAX(ext, pos + len);
    }
    return ext;
}

// Sizes obj and its subtree for a parent content box of pw x ph, storing results in the lay_
// fields without touching coords. A subtree is skipped only if neither it nor a descendant is
// marked and the box is the same as last time. Objects whose width or height is given by the
// layout are always redone, because lay_w or lay_h may have been changed from outside.
void size_pass(lv_obj_t *obj, int32_t pw, int32_t ph)
{
    /* A clean subtree laid out for the same parent content box keeps the last pass's results. */
    if (obj->parent && obj->lay_done && !obj->layout_inv && !obj->child_layout_inv && !obj->w_layout &&
        !obj->h_layout && obj->lay_pw == pw && obj->lay_ph == ph)
        return;
    /* Marks made from here on (by size handlers) stay for the next round. */
    obj->layout_inv = 0;
    obj->child_layout_inv = 0;
    size_pass_body(obj, pw, ph);
    // The box is remembered for the skip test above. A parent sized by its content calls this
    // twice, first with -1 and then with the real box, and the last one is what stays.
    obj->lay_pw = pw;
    obj->lay_ph = ph;
    obj->lay_done = 1;
}

void size_pass_body(lv_obj_t *obj, int32_t pw, int32_t ph)
{
    int32_t w, h;
    // A screen has no parent box to resolve against: it fills its display, or keeps its current
    // size when it has none.
    if (!obj->parent) {
        lv_display_t *d = lv_obj_get_display(obj);
        w = d ? d->hor_res : lv_area_get_width(&obj->coords);
        h = d ? d->ver_res : lv_area_get_height(&obj->coords);
    } else {
        // With w_layout or h_layout set, lay_w or lay_h is an input that already holds the length,
        // so styles and the min and max limits are bypassed on that axis.
        w = obj->w_layout ? obj->lay_w : resolve_len(size_setting(obj, true), pw);
        h = obj->h_layout ? obj->lay_h : resolve_len(size_setting(obj, false), ph);
        if (w >= 0 && !obj->w_layout)
            w = clamp_len(obj, true, w, pw);
        if (h >= 0 && !obj->h_layout)
            h = clamp_len(obj, false, h, ph);
    }
    Spaces s = spaces(obj);
    // Kept for pos_pass, which places the children with the same spaces that sized them and does
    // not look the styles up again.
    obj->lay_space[0] = s.l;
    obj->lay_space[1] = s.r;
    obj->lay_space[2] = s.t;
    obj->lay_space[3] = s.b;
    obj->lay_flex = has_flex(obj);
    // Held at 0 when the spaces exceed the size, because a negative value would be read as an
    // unknown size. Width 100 with 10 on each side gives 80; width 15 gives 0, not -5.
    int32_t cw = w >= 0 ? LV_MAX(0, w - s.l - s.r) : -1;
    int32_t ch = h >= 0 ? LV_MAX(0, h - s.t - s.b) : -1;
    layout_children(obj, cw, ch);
    // At least one axis depends on content. The children have now been sized once, so their extent
    // can be measured and compared with what the object itself draws, such as text; the larger one
    // counts. Extent 80, self size 60 and spaces of 10 on each side give 80 + 20 = 100, before
    // limits.
    if (w < 0 || h < 0) {
        lv_point_t self = {0, 0};
        lv_obj_send_event(obj, LV_EVENT_GET_SELF_SIZE, &self);
        if (w < 0)
            w = clamp_len(obj, true, LV_MAX(content_extent(obj, true), self.x) + s.l + s.r, pw);
        if (h < 0)
            h = clamp_len(obj, false, LV_MAX(content_extent(obj, false), self.y) + s.t + s.b, ph);
        /* Children sized in percent or aligned need the final content box. */
        layout_children(obj, LV_MAX(0, w - s.l - s.r), LV_MAX(0, h - s.t - s.b));
    }
    obj->lay_w = w;
    obj->lay_h = h;
}

// Set by pos_pass when a size handler deleted something, to unwind the whole recursion.
// layout_screen clears it before every round.
bool g_layout_aborted = false;

// Turns the sizes of the finished size pass into absolute coordinates, parent before child. x1, y1
// is the final top-left corner, with alignment, translation and scroll already applied by the
// caller.
void pos_pass(lv_obj_t *obj, int32_t x1, int32_t y1)
{
    lv_area_t nc = {x1, y1, x1 + obj->lay_w - 1, y1 + obj->lay_h - 1};
    if (!lv_area_is_equal(&nc, &obj->coords)) {
        lv_area_t old = obj->coords;
        bool size_changed = lv_area_get_width(&old) != obj->lay_w || lv_area_get_height(&old) != obj->lay_h;
        // Invalidated once with the old coordinates and once with the new: the first call redraws
        // what the object uncovers, the second the place it moves to. Assigning coords before the
        // first call would leave the old image on screen.
        lv_obj_invalidate(obj);
        obj->coords = nc;
        lv_obj_invalidate(obj);
        if (size_changed) {
            // The handler may delete any object, obj included. A changed delete count is the
            // signal to return without touching obj or the child arrays again.
            uint32_t cnt = lv_obj_get_delete_count();
            lv_obj_send_event(obj, LV_EVENT_SIZE_CHANGED, &old);
            if (cnt != lv_obj_get_delete_count()) {
                g_layout_aborted = true;
                return;
            }
        }
    }
    Spaces s = {obj->lay_space[0], obj->lay_space[1], obj->lay_space[2], obj->lay_space[3]};
    lv_point_t scroll = obj->spec_attr ? obj->spec_attr->scroll : lv_point_t{0, 0};
    lv_area_t content = {nc.x1 + s.l, nc.y1 + s.t, nc.x2 - s.r, nc.y2 - s.b};
    int32_t cw = lv_area_get_width(&content), ch = lv_area_get_height(&content);
    bool flex = obj->lay_flex;
    uint32_t n = lv_obj_get_child_count(obj);
    // The abort flag is checked before each child, since a deletion deeper in the tree may have
    // changed this array or freed obj.
    for (uint32_t i = 0; i < n && !g_layout_aborted; i++) {
        lv_obj_t *c = obj->spec_attr->children[i];
        int32_t ax, ay;
        if (flex && lays_out(c)) {
            ax = content.x1 + c->lay_x;
            ay = content.y1 + c->lay_y;
        } else {
            // Percentages are of the parent's content box: x of 25 percent in a content width of
            // 200 is 50.
            int32_t x = lv_pct_to_px(lv_obj_get_style_x(c, LV_PART_MAIN), cw);
            int32_t y = lv_pct_to_px(lv_obj_get_style_y(c, LV_PART_MAIN), ch);
            lv_align_t al = lv_obj_get_style_align(c, LV_PART_MAIN);
            if (al == LV_ALIGN_DEFAULT || al == LV_ALIGN_TOP_LEFT) {
                ax = content.x1 + x;
                ay = content.y1 + y;
            } else {
                // Only the size of this area matters; lv_area_align moves it to its place within
                // the content box.
                lv_area_t a = {0, 0, c->lay_w - 1, c->lay_h - 1};
                lv_area_align(&content, &a, al, x, y);
                ax = a.x1;
                ay = a.y1;
            }
        }
        // Translation comes on top of any placement, flex included, and its percentages are of the
        // child's own size. It is not counted in content_extent, so it does not enlarge a parent
        // sized by content.
        ax += lv_pct_to_px(lv_obj_get_style_translate_x(c, LV_PART_MAIN), c->lay_w);
        ay += lv_pct_to_px(lv_obj_get_style_translate_y(c, LV_PART_MAIN), c->lay_h);
        // Scrolling by 30 moves the children 30 px to the left or up. Floating children stay where
        // they are.
        if (!(c->flags & LV_OBJ_FLAG_FLOATING)) {
            ax -= scroll.x;
            ay -= scroll.y;
        }
        pos_pass(c, ax, ay);
    }
}

// One flag for all screens, so a nested request returns at once, whichever screen it names, and
// its caller reads the coordinates as they stand at that moment.
bool g_layout_running = false;

// Runs the size pass and then the position pass until no handler marks the screen again, four
// rounds at most. Marks left after that wait for the next update.
void layout_screen(lv_obj_t *scr)
{
    /* A size handler asking for the layout gets the pass that is already running. */
    if (g_layout_running)
        return;
    g_layout_running = true;
    /* Size events may change styles again; a few rounds settle it. */
    for (int round = 0; round < 4 && scr->scr_layout_inv; round++) {
        // Cleared before the passes, not after, so that a change made by a handler during them is
        // seen by the loop condition and starts another round.
        scr->scr_layout_inv = 0;
        g_layout_aborted = false;
        uint32_t cnt = lv_obj_get_delete_count();
        // The box is not used for a screen, which takes its size from the display.
        size_pass(scr, -1, -1);
        if (cnt != lv_obj_get_delete_count()) {
            /* a pass cut short leaves results half made: the next one recomputes everything */
            lv_obj_mark_layout_as_dirty_recursive(scr);
            continue;
        }
        // The screen keeps its own origin; everything below it is placed from there.
        pos_pass(scr, scr->coords.x1, scr->coords.y1);
        if (g_layout_aborted) {
            lv_obj_mark_layout_as_dirty_recursive(scr);
            break; /* objects were deleted: the next update starts from a consistent tree */
        }
    }
    g_layout_running = false;
}

lv_display_t *display_of(const lv_obj_t *obj)
{
    return lv_obj_get_display(obj);
}

bool screen_is_shown(const lv_obj_t *scr)
{
    lv_display_t *d = display_of(scr);
    if (!d)
        return false;
    // Only these screens and layers of the display count as shown. Objects on any other screen
    // fail the visibility test, so changes to them cause no redraw.
    return scr == d->act_scr || scr == d->prev_scr || scr == d->top_layer || scr == d->sys_layer ||
           scr == d->bottom_layer;
}

/* Rotate an area's corners about a pivot; the box around them. */
void rotate_area(lv_area_t *a, int32_t angle_01deg, int32_t px, int32_t py)
{
    // The angle is in tenths of a degree: 900 * pi / 1800 is pi / 2, a quarter turn.
    double rad = angle_01deg * M_PI / 1800.0;
    double cs = std::cos(rad), sn = std::sin(rad);
    // Areas are inclusive, so the outer edge is at x2 + 1: columns 0 to 9 span 0 to 10.
    double xs[4] = {(double)a->x1, (double)a->x2 + 1, (double)a->x2 + 1, (double)a->x1};
    double ys[4] = {(double)a->y1, (double)a->y1, (double)a->y2 + 1, (double)a->y2 + 1};
    double minx = 1e18, miny = 1e18, maxx = -1e18, maxy = -1e18;
    for (int k = 0; k < 4; k++) {
        double dx = xs[k] - px, dy = ys[k] - py;
        double rx = px + dx * cs - dy * sn, ry = py + dx * sn + dy * cs;
        minx = std::min(minx, rx);
        maxx = std::max(maxx, rx);
        miny = std::min(miny, ry);
        maxy = std::max(maxy, ry);
    }
    // Rounded outwards with at least one spare pixel on each side, so edge pixels of the rotated
    // shape stay inside the box.
    a->x1 = (int32_t)std::floor(minx) - 1;
    a->y1 = (int32_t)std::floor(miny) - 1;
    a->x2 = (int32_t)std::ceil(maxx);
    a->y2 = (int32_t)std::ceil(maxy);
}

} // namespace

extern "C" {

/* Pivot of obj's rotation in screen coordinates. */
void lv_obj_get_transform_pivot(const lv_obj_t *obj, int32_t *px, int32_t *py)
{
    // A percentage pivot is relative to the object's size: 50 percent of a width of 80 lies 40 px
    // right of x1. It uses coords, so it is only as current as the last layout.
    int32_t w = lv_area_get_width(&obj->coords), h = lv_area_get_height(&obj->coords);
    *px = obj->coords.x1 + lv_pct_to_px(lv_obj_get_style_transform_pivot_x(obj, LV_PART_MAIN), w);
    *py = obj->coords.y1 + lv_pct_to_px(lv_obj_get_style_transform_pivot_y(obj, LV_PART_MAIN), h);
}

void lv_obj_get_transformed_area(const lv_obj_t *obj, lv_area_t *area, bool recursive, bool inv)
{
    LV_UNUSED(inv);
    if (!obj || !area)
        return;
    // Works from the inside out: the object's own rotation first, then, when recursive, each
    // parent's around that parent's pivot. Each step boxes the previous box, so several rotations
    // can give a larger area than the exact shape.
    for (const lv_obj_t *o = obj; o; o = recursive ? o->parent : nullptr) {
        int32_t rot = lv_obj_get_style_transform_rotation(o, LV_PART_MAIN);
        if (rot) {
            int32_t px, py;
            lv_obj_get_transform_pivot(o, &px, &py);
            rotate_area(area, rot, px, py);
        }
        if (!recursive)
            break;
    }
}

void lv_obj_set_pos(lv_obj_t *obj, int32_t x, int32_t y)
{
    lv_obj_set_x(obj, x);
    lv_obj_set_y(obj, y);
}

void lv_obj_set_x(lv_obj_t *obj, int32_t x)
{
    if (!obj)
        return;
    lv_style_value_t v;
    // Setting the value it already has is dropped here, so code that repeats the same call does
    // not restyle the object. Selector 0 is the main part in the default state, the same one
    // written below.
    if (lv_obj_get_local_style_prop(obj, LV_STYLE_X, &v, 0) == LV_STYLE_RES_FOUND && v.num == x)
        return;
    lv_obj_set_style_x(obj, x, 0);
}

void lv_obj_set_y(lv_obj_t *obj, int32_t y)
{
    if (!obj)
        return;
    lv_style_value_t v;
    if (lv_obj_get_local_style_prop(obj, LV_STYLE_Y, &v, 0) == LV_STYLE_RES_FOUND && v.num == y)
        return;
    lv_obj_set_style_y(obj, y, 0);
}

void lv_obj_set_size(lv_obj_t *obj, int32_t w, int32_t h)
{
    lv_obj_set_width(obj, w);
    lv_obj_set_height(obj, h);
}

void lv_obj_set_width(lv_obj_t *obj, int32_t w)
{
    if (!obj)
        return;
    lv_style_value_t v;
    if (lv_obj_get_local_style_prop(obj, LV_STYLE_WIDTH, &v, 0) == LV_STYLE_RES_FOUND && v.num == w)
        return;
    lv_obj_set_style_width(obj, w, 0);
}

void lv_obj_set_height(lv_obj_t *obj, int32_t h)
{
    if (!obj)
        return;
    lv_style_value_t v;
    if (lv_obj_get_local_style_prop(obj, LV_STYLE_HEIGHT, &v, 0) == LV_STYLE_RES_FOUND && v.num == h)
        return;
    lv_obj_set_style_height(obj, h, 0);
}

void lv_obj_set_content_width(lv_obj_t *obj, int32_t w)
{
    if (!obj)
        return;
    // w has to be in pixels, because the spaces are added to the number itself: 100 with 12 on
    // each side sets a width of 124.
    lv_obj_set_width(obj, w + lv_obj_get_style_space_left(obj, LV_PART_MAIN) +
                              lv_obj_get_style_space_right(obj, LV_PART_MAIN));
}

void lv_obj_set_content_height(lv_obj_t *obj, int32_t h)
{
    if (!obj)
        return;
    lv_obj_set_height(obj, h + lv_obj_get_style_space_top(obj, LV_PART_MAIN) +
                               lv_obj_get_style_space_bottom(obj, LV_PART_MAIN));
}

void lv_obj_set_align(lv_obj_t *obj, lv_align_t align)
{
    if (obj)
        lv_obj_set_style_align(obj, align, 0);
}

void lv_obj_align(lv_obj_t *obj, lv_align_t align, int32_t x_ofs, int32_t y_ofs)
{
    if (!obj)
        return;
    // Values above LV_ALIGN_CENTER are the outside alignments, which need a computed position.
    // lv_obj_align_to sends only the inside ones back here, so the two functions do not call each
    // other endlessly.
    if (align > LV_ALIGN_CENTER) {
        lv_obj_align_to(obj, nullptr, align, x_ofs, y_ofs);
        return;
    }
    lv_obj_set_style_align(obj, align, 0);
    lv_obj_set_pos(obj, x_ofs, y_ofs);
}

void lv_obj_align_to(lv_obj_t *obj, const lv_obj_t *base, lv_align_t align, int32_t x_ofs, int32_t y_ofs)
{
    if (!obj || !obj->parent)
        return;
    if (!base)
        base = obj->parent;
    // Aligning inside the parent stays a style, so the layout keeps it up to date when either size
    // changes. Every other case below becomes a fixed position that does not follow the base
    // later.
    if (base == obj->parent && align <= LV_ALIGN_CENTER) {
        lv_obj_align(obj, align, x_ofs, y_ofs);
        return;
    }
    // The sizes and positions read below must be current, so pending changes are laid out first.
    lv_obj_update_layout(obj);
    lv_obj_t *par = obj->parent;
    lv_area_t ref = base->coords;
    if (base == par) {
        /* Outside the parent means outside its content box's edges as for any base: use its coords. */
        ref = par->coords;
    }
    lv_area_t a = {0, 0, lv_obj_get_width(obj) - 1, lv_obj_get_height(obj) - 1};
    lv_area_align(&ref, &a, align, x_ofs, y_ofs);
    // Converts the absolute result to the style x that pos_pass turns back into the same place: it
    // adds the parent's edge and left space and subtracts the scroll, so here these are taken off
    // and the scroll is added.
    int32_t x = a.x1 - par->coords.x1 - lv_obj_get_style_space_left(par, LV_PART_MAIN) + lv_obj_get_scroll_x(par);
    int32_t y = a.y1 - par->coords.y1 - lv_obj_get_style_space_top(par, LV_PART_MAIN) + lv_obj_get_scroll_y(par);
    // The computed x and y count from the content origin, so any alignment left from before would
    // shift them.
    lv_obj_set_style_align(obj, LV_ALIGN_TOP_LEFT, 0);
    lv_obj_set_pos(obj, x, y);
}

void lv_obj_center(lv_obj_t *obj)
{
    lv_obj_align(obj, LV_ALIGN_CENTER, 0, 0);
}

void lv_obj_get_coords(const lv_obj_t *obj, lv_area_t *coords)
{
    if (obj && coords)
        *coords = obj->coords;
}

int32_t lv_obj_get_x(const lv_obj_t *obj)
{
    if (!obj)
        return 0;
    if (!obj->parent)
        return obj->coords.x1;
    const lv_obj_t *p = obj->parent;
    // Reverses the placement in pos_pass: a child at 115 in a parent at 100 with left space 10 and
    // scroll 0 has x = 115 - 100 - 10 = 5. Any alignment and translation are included, unlike in
    // lv_obj_get_x_aligned.
    return obj->coords.x1 - p->coords.x1 + lv_obj_get_scroll_x(p) - lv_obj_get_style_space_left(p, LV_PART_MAIN);
}

int32_t lv_obj_get_y(const lv_obj_t *obj)
{
    if (!obj)
        return 0;
    if (!obj->parent)
        return obj->coords.y1;
    const lv_obj_t *p = obj->parent;
    return obj->coords.y1 - p->coords.y1 + lv_obj_get_scroll_y(p) - lv_obj_get_style_space_top(p, LV_PART_MAIN);
}

int32_t lv_obj_get_x2(const lv_obj_t *obj)
{
    // This is the position just past the right edge: x 10 and width 50 give 60, while the last
    // column is 59.
    return lv_obj_get_x(obj) + lv_obj_get_width(obj);
}

int32_t lv_obj_get_y2(const lv_obj_t *obj)
{
    return lv_obj_get_y(obj) + lv_obj_get_height(obj);
}

int32_t lv_obj_get_x_aligned(const lv_obj_t *obj)
{
    return obj ? lv_obj_get_style_x(obj, LV_PART_MAIN) : 0;
}

int32_t lv_obj_get_y_aligned(const lv_obj_t *obj)
{
    return obj ? lv_obj_get_style_y(obj, LV_PART_MAIN) : 0;
}

int32_t lv_obj_get_width(const lv_obj_t *obj)
{
    // Comes from the last finished layout. To read a size that was set since then, call
    // lv_obj_update_layout first.
    return obj ? lv_area_get_width(&obj->coords) : 0;
}

int32_t lv_obj_get_height(const lv_obj_t *obj)
{
    return obj ? lv_area_get_height(&obj->coords) : 0;
}

int32_t lv_obj_get_content_width(const lv_obj_t *obj)
{
    if (!obj)
        return 0;
    return lv_obj_get_width(obj) - lv_obj_get_style_space_left(obj, LV_PART_MAIN) -
           lv_obj_get_style_space_right(obj, LV_PART_MAIN);
}

int32_t lv_obj_get_content_height(const lv_obj_t *obj)
{
    if (!obj)
        return 0;
    return lv_obj_get_height(obj) - lv_obj_get_style_space_top(obj, LV_PART_MAIN) -
           lv_obj_get_style_space_bottom(obj, LV_PART_MAIN);
}

void lv_obj_get_content_coords(const lv_obj_t *obj, lv_area_t *area)
{
    if (!obj || !area)
        return;
    *area = obj->coords;
    area->x1 += lv_obj_get_style_space_left(obj, LV_PART_MAIN);
    area->x2 -= lv_obj_get_style_space_right(obj, LV_PART_MAIN);
    area->y1 += lv_obj_get_style_space_top(obj, LV_PART_MAIN);
    area->y2 -= lv_obj_get_style_space_bottom(obj, LV_PART_MAIN);
}

int32_t lv_obj_get_self_width(const lv_obj_t *obj)
{
    // Starts at 0 and handlers raise it, so an object with no content of its own reports 0.
    lv_point_t p = {0, 0};
    if (obj)
        lv_obj_send_event((lv_obj_t *)obj, LV_EVENT_GET_SELF_SIZE, &p);
    return p.x;
}

int32_t lv_obj_get_self_height(const lv_obj_t *obj)
{
    lv_point_t p = {0, 0};
    if (obj)
        lv_obj_send_event((lv_obj_t *)obj, LV_EVENT_GET_SELF_SIZE, &p);
    return p.y;
}

void lv_obj_update_layout(const lv_obj_t *obj)
{
    if (!obj)
        return;
    lv_obj_t *scr = lv_obj_get_screen(obj);
    // Does nothing when no change is pending, so it is cheap to call before reading coordinates.
    if (scr->scr_layout_inv)
        layout_screen(scr);
}

void lv_obj_mark_layout_as_dirty(lv_obj_t *obj)
{
    if (!obj)
        return;
    // Three marks work together: this one makes the size pass redo obj, child_layout_inv leads the
    // pass down to it through otherwise clean parents, and scr_layout_inv makes
    // lv_obj_update_layout run at all. Without any one of them the change is not picked up.
    obj->layout_inv = 1;
    /* the way down to it from the screen: the size pass skips clean subtrees */
    for (lv_obj_t *p = obj->parent; p; p = p->parent)
        p->child_layout_inv = 1;
    lv_obj_t *scr = lv_obj_get_screen(obj);
    scr->scr_layout_inv = 1;
}

/* obj's descendants: their ancestors below obj are marked on the way down. */
static void mark_subtree(lv_obj_t *obj)
{
    uint32_t n = lv_obj_get_child_count(obj);
    if (n)
        obj->child_layout_inv = 1;
    for (uint32_t i = 0; i < n; i++) {
        lv_obj_t *c = obj->spec_attr->children[i];
        c->layout_inv = 1;
        mark_subtree(c);
    }
}

void lv_obj_mark_layout_as_dirty_recursive(lv_obj_t *obj)
{
    if (!obj)
        return;
    // Marks obj and the path up to the screen; mark_subtree then adds everything below, so that no
    // stored result is reused in the next pass.
    lv_obj_mark_layout_as_dirty(obj);
    mark_subtree(obj);
}

bool lv_obj_refr_size(lv_obj_t *obj)
{
    if (!obj)
        return false;
    // Read before the update for comparison afterwards. The whole screen is laid out, not only
    // obj, and within a running pass no new one starts, so the sizes then compare equal.
    int32_t w = lv_obj_get_width(obj), h = lv_obj_get_height(obj);
    lv_obj_mark_layout_as_dirty(obj);
    lv_obj_update_layout(obj);
    return w != lv_obj_get_width(obj) || h != lv_obj_get_height(obj);
}

void lv_obj_refr_pos(lv_obj_t *obj)
{
    if (!obj)
        return;
    lv_obj_mark_layout_as_dirty(obj);
    lv_obj_update_layout(obj);
}

void lv_obj_move_children_by(lv_obj_t *obj, int32_t x_diff, int32_t y_diff, bool ignore_floating)
{
    uint32_t n = lv_obj_get_child_count(obj);
    for (uint32_t i = 0; i < n; i++) {
        lv_obj_t *c = obj->spec_attr->children[i];
        // Only the direct children may be exempt. Further down the call passes false, because a
        // floating object inside a moved child has to move along with its parent.
        if (ignore_floating && (c->flags & LV_OBJ_FLAG_FLOATING))
            continue;
        lv_obj_invalidate(c);
        lv_area_move(&c->coords, x_diff, y_diff);
        lv_obj_invalidate(c);
        lv_obj_move_children_by(c, x_diff, y_diff, false);
    }
}

int32_t lv_obj_get_scroll_x(const lv_obj_t *obj)
{
    return (obj && obj->spec_attr) ? obj->spec_attr->scroll.x : 0;
}

int32_t lv_obj_get_scroll_y(const lv_obj_t *obj)
{
    return (obj && obj->spec_attr) ? obj->spec_attr->scroll.y : 0;
}

void lv_obj_set_scroll_offset(lv_obj_t *obj, int32_t x, int32_t y)
{
    if (!obj)
        return;
    // Scroll lives in the optional attribute block, and without one it reads as 0. If the block
    // cannot be had, the offset stays unchanged.
    lv_obj_allocate_spec_attr(obj);
    if (!obj->spec_attr)
        return;
    // Old minus new, since content moves against the scroll: from 0 to 30 moves the children by
    // -30. This matches the subtraction in pos_pass, so a later layout leaves them where they are.
    int32_t dx = obj->spec_attr->scroll.x - x, dy = obj->spec_attr->scroll.y - y;
    obj->spec_attr->scroll.x = x;
    obj->spec_attr->scroll.y = y;
    lv_obj_move_children_by(obj, dx, dy, true);
}

void lv_obj_invalidate_area(const lv_obj_t *obj, const lv_area_t *area)
{
    if (!obj || !area)
        return;
    lv_display_t *d = display_of(obj);
    if (!d || !lv_display_is_invalidation_enabled(d))
        return;
    // A copy, because the visibility test clips the area in place and the caller's must stay as it
    // was.
    lv_area_t a = *area;
    if (lv_obj_area_is_visible(obj, &a))
        lv_inv_area(d, &a);
}

void lv_obj_invalidate(const lv_obj_t *obj)
{
    if (!obj)
        return;
    lv_area_t a = obj->coords;
    // Includes what is drawn outside the coordinates, such as a shadow: x 10 to 59 with an extra
    // size of 5 becomes 5 to 64.
    int32_t ext = lv_obj_get_ext_draw_size(obj);
    lv_area_increase(&a, ext, ext);
    lv_obj_invalidate_area(obj, &a);
}

bool lv_obj_area_is_visible(const lv_obj_t *obj, lv_area_t *area)
{
    if (!obj || !area)
        return false;
    const lv_obj_t *scr = lv_obj_get_screen(obj);
    if (!screen_is_shown(scr))
        return false;
    // A hidden object is treated as not visible at once, so it has to be invalidated before the
    // flag is set for its old image to be redrawn.
    if (obj->flags & LV_OBJ_FLAG_HIDDEN)
        return false;
    if (!(obj->flags & LV_OBJ_FLAG_OVERFLOW_VISIBLE)) {
        /* Nothing of obj is drawn beyond its coordinates and extra draw size. */
        lv_area_t own = obj->coords;
        int32_t e = lv_obj_get_ext_draw_size(obj);
        lv_area_increase(&own, e, e);
        if (!lv_area_intersect(area, area, &own))
            return false;
    }
    lv_obj_get_transformed_area(obj, area, false, false);
    lv_area_t scr_area = scr->coords;
    if (!lv_area_intersect(area, area, &scr_area))
        return false;
    for (const lv_obj_t *p = obj->parent; p; p = p->parent) {
        if (p->flags & LV_OBJ_FLAG_HIDDEN)
            return false;
        lv_area_t pc = p->coords;
        if (p->flags & LV_OBJ_FLAG_OVERFLOW_VISIBLE) {
            int32_t e = lv_obj_get_ext_draw_size(p);
            lv_area_increase(&pc, e, e);
        }
        lv_obj_get_transformed_area(p, area, false, false);
        if (!lv_area_intersect(area, area, &pc))
            return false;
    }
    return true;
}

bool lv_obj_is_visible(const lv_obj_t *obj)
{
    if (!obj)
        return false;
    // Only the coordinates are tested, without the extra draw size, so an object of which just the
    // shadow would show counts as not visible.
    lv_area_t a = obj->coords;
    return lv_obj_area_is_visible(obj, &a);
}

void lv_obj_refresh_ext_draw_size(lv_obj_t *obj)
{
    if (!obj)
        return;
    int32_t s = 0;
    lv_obj_send_event(obj, LV_EVENT_REFR_EXT_DRAW_SIZE, &s);
    // A missing attribute block already reads as size 0, so objects that draw nothing outside
    // their coordinates are spared the allocation.
    if (s == 0 && !obj->spec_attr)
        return;
    lv_obj_allocate_spec_attr(obj);
    if (!obj->spec_attr)
        return;
    if (s != obj->spec_attr->ext_draw_size) {
        // The first call covers the old extent and the second the new one. When a shadow shrinks
        // from 10 to 4, only the first reaches the outer pixels that must be cleared.
        lv_obj_invalidate(obj);
        obj->spec_attr->ext_draw_size = s;
        lv_obj_invalidate(obj);
    }
}

int32_t lv_obj_get_ext_draw_size(const lv_obj_t *obj)
{
    return (obj && obj->spec_attr) ? obj->spec_attr->ext_draw_size : 0;
}

bool lv_obj_hit_test(lv_obj_t *obj, const lv_point_t *point)
{
    if (!obj || !point)
        return false;
    lv_area_t a = obj->coords;
    if (!lv_area_is_point_on(&a, point, 0))
        return false;
    if (obj->flags & LV_OBJ_FLAG_ADV_HITTEST) {
        // Starts as a hit, so an object whose handlers do not answer behaves like a plain
        // rectangle. The event is sent only for points already inside the coordinates, so a
        // handler can narrow the area but not widen it.
        lv_hit_test_info_t info = {point, true};
        lv_obj_send_event(obj, LV_EVENT_HIT_TEST, &info);
        return info.res;
    }
    return true;
}

// Gives code outside this namespace access to the size pass. Results go to lay_w and lay_h; coords
// change only in the position pass.
void lv_obj_layout_size(lv_obj_t *obj, int32_t pw, int32_t ph)
{
    size_pass(obj, pw, ph);
}

// The same test that content_extent and pos_pass use, so a layout that asks here agrees with them
// on which children it places. obj must not be NULL.
bool lv_obj_is_layout_item(const lv_obj_t *obj)
{
    return lays_out(obj);
}

} /* extern "C" */
