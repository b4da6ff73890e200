/**
 * @file lv_obj_scroll.cpp
 * Scroll offsets, bounds, snapping, scroll animations, scrollbars and drag scrolling.
 *
 * Every change of an offset goes through scroll_by_raw, which moves the children's coordinates
 * (no layout pass), redraws the scrolled object once and sends LV_EVENT_SCROLL. Any handler may
 * delete the object: callers check before touching it again.
 */
#include "lv_obj_scroll.h"
#include "lv_obj_private.h"
#include "../widgets/tabview/lv_tabview.h"
#include "lv_obj_style.h"
#include "lv_obj_style_gen.h"
#include "../indev/lv_indev_private.h"
#include "../display/lv_display.h"
#include "../draw/lv_draw.h"

#include <climits>
#include <vector>

namespace
{

// Bounds of a scroll animation's duration in milliseconds, applied by anim_time.
constexpr uint32_t kAnimMinTime = 200;
constexpr uint32_t kAnimMaxTime = 400;

// Tells whether obj may still be touched after handlers ran. dels is the delete count read before
// the event went out: if it has not changed, nothing was freed and the lookup by lv_obj_is_valid
// is skipped.
bool still_valid(const lv_obj_t *obj, uint32_t dels)
{
    return dels == lv_obj_get_delete_count() || lv_obj_is_valid(obj);
}

// Shifts the coordinates of the whole subtree below obj, without events or redraws of its own. obj
// itself stays put.
void move_coords(lv_obj_t *obj, int32_t dx, int32_t dy, bool skip_floating)
{
    uint32_t n = lv_obj_get_child_count(obj);
    for (uint32_t i = 0; i < n; i++) {
        lv_obj_t *c = obj->spec_attr->children[i];
        if (skip_floating && (c->flags & LV_OBJ_FLAG_FLOATING))
            continue;
        lv_area_move(&c->coords, dx, dy);
        // Floating children are skipped at the top level only: a floating object deeper down must
        // follow its parent, which has just moved.
        move_coords(c, dx, dy, false);
    }
}

/* Move the content by dx/dy; false when a SCROLL handler deleted obj. */
bool scroll_by_raw(lv_obj_t *obj, int32_t dx, int32_t dy)
{
    // No movement means no redraw and no SCROLL event, so callers may pass zero differences
    // freely.
    if (dx == 0 && dy == 0)
        return true;
    lv_obj_allocate_spec_attr(obj);
    if (!obj->spec_attr)
        return true;
    // The offset runs against the movement: dx = -30 moves the children 30 px left and raises
    // scroll.x by 30. The children are moved by the same dx/dy below, which keeps offset and
    // coordinates in step.
    obj->spec_attr->scroll.x -= dx;
    obj->spec_attr->scroll.y -= dy;
    /* Children are clipped to obj, so one redraw of obj covers every moved pixel; children that
     * may draw outside it are redrawn where they were and where they are. */
    if (obj->flags & LV_OBJ_FLAG_OVERFLOW_VISIBLE) {
        lv_obj_move_children_by(obj, dx, dy, true);
    } else {
        move_coords(obj, dx, dy, true);
    }
    lv_obj_invalidate(obj);
    // Read before the event, since still_valid compares against the count from before the handlers
    // ran.
    uint32_t dels = lv_obj_get_delete_count();
    lv_obj_send_event(obj, LV_EVENT_SCROLL, nullptr);
    return still_valid(obj, dels);
}

// Sends an event and returns false when obj did not survive it. The caller must then return
// without using obj.
bool send_checked(lv_obj_t *obj, lv_event_code_t code, void *param)
{
    uint32_t dels = lv_obj_get_delete_count();
    lv_obj_send_event(obj, code, param);
    return still_valid(obj, dels);
}

// Animation step: v is the absolute offset for this frame, turned into a movement from the current
// offset. At offset 40 with v = 55 the content moves by -15 and ends at 55. The function's address
// also identifies the horizontal animation in lv_anim_get and lv_anim_delete.
void scroll_x_anim(void *var, int32_t v)
{
    lv_obj_t *obj = (lv_obj_t *)var;
    scroll_by_raw(obj, lv_obj_get_scroll_x(obj) - v, 0);
}

void scroll_y_anim(void *var, int32_t v)
{
    lv_obj_t *obj = (lv_obj_t *)var;
    scroll_by_raw(obj, 0, lv_obj_get_scroll_y(obj) - v);
}

// An object can have one animation per axis, found by the pair of object and step callback, so
// both have to be asked.
bool anim_running(const lv_obj_t *obj)
{
    return lv_anim_get((void *)obj, scroll_x_anim) || lv_anim_get((void *)obj, scroll_y_anim);
}

// Runs once for each axis that finishes. With both axes moving, the first one to finish finds the
// other still running and leaves SCROLL_END to it, so a diagonal scroll ends with a single event.
void scroll_anim_completed(lv_anim_t *a)
{
    lv_obj_t *obj = (lv_obj_t *)a->var;
    /* The finished animation is already off the list: END once both axes are done. */
    if (anim_running(obj))
        return;
    // The bars are redrawn after the event because a bar in ACTIVE mode has to disappear now that
    // the scroll is over.
    if (send_checked(obj, LV_EVENT_SCROLL_END, nullptr))
        lv_obj_scrollbar_invalidate(obj);
}

/* Stop obj's scroll animations; true when some ran (their SCROLL_BEGIN is still unanswered). */
bool stop_anims(lv_obj_t *obj)
{
    // Both calls are made before the results are combined: joined directly with ||, a deleted
    // horizontal animation would leave the vertical one running.
    bool x = lv_anim_delete(obj, scroll_x_anim);
    bool y = lv_anim_delete(obj, scroll_y_anim);
    return x || y;
}

// Two milliseconds per pixel within the limits: 50 px gives 100, raised to 200; 150 px gives 300;
// 500 px gives 1000, cut to 400.
uint32_t anim_time(int32_t dist)
{
    uint32_t t = (uint32_t)LV_ABS(dist) * 2;
    return LV_CLAMP(kAnimMinTime, t, kAnimMaxTime);
}

// Starts the animation of one axis. It sends no SCROLL_BEGIN: the caller must have an open one,
// because scroll_anim_completed will send the matching SCROLL_END.
void start_anim(lv_obj_t *obj, lv_anim_exec_xcb_t cb, int32_t from, int32_t to)
{
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, obj);
    lv_anim_set_exec_cb(&a, cb);
    lv_anim_set_values(&a, from, to);
    lv_anim_set_duration(&a, anim_time(to - from));
    lv_anim_set_path_cb(&a, lv_anim_path_ease_out);
    lv_anim_set_completed_cb(&a, scroll_anim_completed);
    lv_anim_start(&a);
}

/* Scroll to absolute offsets (INT32_MIN: that axis stays). */
void scroll_to_offsets(lv_obj_t *obj, int32_t x, int32_t y, lv_anim_enable_t anim_en)
{
    // These are the offsets on screen now, possibly halfway through an animation. The animations'
    // end values are looked up separately because the two answer different questions below.
    int32_t cx = lv_obj_get_scroll_x(obj), cy = lv_obj_get_scroll_y(obj);
    lv_anim_t *ax = lv_anim_get(obj, scroll_x_anim);
    lv_anim_t *ay = lv_anim_get(obj, scroll_y_anim);
    // An axis that stays keeps its running target, so it does not count as moved below. Without
    // animation the same value makes it jump to that target, since stop_anims ends both axes.
    if (x == INT32_MIN)
        x = ax ? ax->end_value : cx;
    if (y == INT32_MIN)
        y = ay ? ay->end_value : cy;
    if (anim_en == LV_ANIM_ON) {
        bool running = ax || ay;
        // Compared with the target under way, not with the current offset: if an animation to 100
        // is at 40, another request for 100 leaves it running undisturbed.
        bool move_x = x != (ax ? ax->end_value : cx);
        bool move_y = y != (ay ? ay->end_value : cy);
        if (!move_x && !move_y)
            return;
        // A retargeted scroll continues the one already announced, so SCROLL_BEGIN goes out only
        // from rest.
        if (!running && !send_checked(obj, LV_EVENT_SCROLL_BEGIN, nullptr))
            return;
        if (move_x) {
            lv_anim_delete(obj, scroll_x_anim);
            // Equal values mean the old animation was heading elsewhere and the content should
            // stay where it is now. Deleting that animation is then enough.
            if (x != cx)
                start_anim(obj, scroll_x_anim, cx, x);
        }
        if (move_y) {
            lv_anim_delete(obj, scroll_y_anim);
            if (y != cy)
                start_anim(obj, scroll_y_anim, cy, y);
        }
        // When the new target was the current position, no animation is left to report the end, so
        // it is reported here.
        if (!anim_running(obj) && send_checked(obj, LV_EVENT_SCROLL_END, nullptr))
            lv_obj_scrollbar_invalidate(obj);
        return;
    }
    // Jump without animation: running animations have to go first, or their next step would pull
    // the content back to their own path.
    bool was_running = stop_anims(obj);
    if (x == cx && y == cy) {
        // The content is already in place, but the stopped animation had announced a scroll that
        // still needs its end.
        if (was_running)
            lv_obj_send_event(obj, LV_EVENT_SCROLL_END, nullptr);
        return;
    }
    if (!was_running && !send_checked(obj, LV_EVENT_SCROLL_BEGIN, nullptr))
        return;
    // The operands are reversed because a growing offset moves the content backwards: from 20 to
    // 50 the movement is -30.
    if (!scroll_by_raw(obj, cx - x, cy - y))
        return;
    lv_obj_send_event(obj, LV_EVENT_SCROLL_END, nullptr);
}

// The four space helpers give the distance from the object's edges to its content box. Scroll
// range, snapping and scroll-to-view all measure against that box.
int32_t space_l(const lv_obj_t *o)
{
    return lv_obj_get_style_space_left(o, LV_PART_MAIN);
}
int32_t space_r(const lv_obj_t *o)
{
    return lv_obj_get_style_space_right(o, LV_PART_MAIN);
}
int32_t space_t(const lv_obj_t *o)
{
    return lv_obj_get_style_space_top(o, LV_PART_MAIN);
}
int32_t space_b(const lv_obj_t *o)
{
    return lv_obj_get_style_space_bottom(o, LV_PART_MAIN);
}

// Hidden and floating children neither extend the scroll range nor act as snap points.
bool counts_as_content(const lv_obj_t *c)
{
    return !(c->flags & (LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_FLOATING));
}

/* Snap offset of one child along an axis, or INT32_MIN when it does not snap. */
int32_t snap_offset(lv_obj_t *obj, lv_obj_t *c, bool hor)
{
    lv_scroll_snap_t snap = hor ? lv_obj_get_scroll_snap_x(obj) : lv_obj_get_scroll_snap_y(obj);
    if (snap == LV_SCROLL_SNAP_NONE || !counts_as_content(c) || !(c->flags & LV_OBJ_FLAG_SNAPPABLE))
        return INT32_MIN;
    // Child coordinates already include the current scroll, so the distance from child to view is
    // added to the current offset to get an absolute one. At offset 50, with the child's top at
    // 130 and the view's top at 100, START gives 80.
    int32_t cur = hor ? lv_obj_get_scroll_x(obj) : lv_obj_get_scroll_y(obj);
    int32_t c1 = hor ? c->coords.x1 : c->coords.y1, c2 = hor ? c->coords.x2 : c->coords.y2;
    int32_t v1 = hor ? obj->coords.x1 + space_l(obj) : obj->coords.y1 + space_t(obj);
    int32_t v2 = hor ? obj->coords.x2 - space_r(obj) : obj->coords.y2 - space_b(obj);
    switch (snap) {
    case LV_SCROLL_SNAP_START:
        return cur + c1 - v1;
    case LV_SCROLL_SNAP_END:
        return cur + c2 - v2;
    default:
        // Center on center: a child at 100..139 in a view of 0..199 gives 119 - 99 = 20 more than
        // the current offset.
        return cur + (c1 + c2) / 2 - (v1 + v2) / 2;
    }
}

// Collects the absolute offsets at which some child is aligned. They come in child order,
// unsorted, and can repeat when children share a position.
std::vector<int32_t> snap_points(lv_obj_t *obj, bool hor)
{
    std::vector<int32_t> pts;
    uint32_t n = lv_obj_get_child_count(obj);
    for (uint32_t i = 0; i < n; i++) {
        int32_t s = snap_offset(obj, obj->spec_attr->children[i], hor);
        if (s != INT32_MIN)
            pts.push_back(s);
    }
    return pts;
}

/* The snap offset nearest to target; with one_from set only that point or its neighbour in
 * the direction dir (-1/+1) may be chosen. INT32_MIN when nothing snaps. */
int32_t nearest_snap(lv_obj_t *obj, bool hor, int32_t target, bool one, int32_t start, int32_t dir)
{
    std::vector<int32_t> pts = snap_points(obj, hor);
    if (pts.empty())
        return INT32_MIN;
    // Needs at least one point. On a tie the earlier one in the list wins, because a later one
    // must be strictly closer.
    auto nearest = [](const std::vector<int32_t> &v, int32_t t) {
        int32_t best = v[0];
        for (int32_t p : v)
            if (LV_ABS(p - t) < LV_ABS(best - t))
                best = p;
        return best;
    };
    if (!one)
        return nearest(pts, target);
    // The point where the scroll began. From here at most one step in the direction dir is
    // offered, however far the throw would carry.
    int32_t from = nearest(pts, start);
    std::vector<int32_t> allowed = {from};
    int32_t next = INT32_MIN;
    // Finds the closest point beyond from without sorting. With points 0, 100, 200 and 300, a
    // start at 100, dir = 1 and a target of 290, the choice is between 100 and 200, and 200 wins.
    // With dir = 0 only from remains.
    for (int32_t p : pts)
        if ((dir > 0 && p > from && (next == INT32_MIN || p < next)) ||
            (dir < 0 && p < from && (next == INT32_MIN || p > next)))
            next = p;
    if (next != INT32_MIN)
        allowed.push_back(next);
    return nearest(allowed, target);
}

/* Bounds of one axis: how far the content may still move back (start) and on (end). */
void axis_bounds(lv_obj_t *obj, bool hor, int32_t *start, int32_t *end)
{
    *start = hor ? lv_obj_get_scroll_left(obj) : lv_obj_get_scroll_top(obj);
    *end = hor ? lv_obj_get_scroll_right(obj) : lv_obj_get_scroll_bottom(obj);
}

/* The movement a drag or throw of d px really makes: halved beyond an elastic edge, cut at a hard one. */
int32_t limit_diff(lv_obj_t *obj, bool hor, int32_t d)
{
    int32_t s, e;
    axis_bounds(obj, hor, &s, &e);
    // Only movement further out is halved; the way back keeps its full length. Integer division
    // turns a step of one pixel into 0, which release takes as the end of a throw.
    if (lv_obj_has_flag(obj, LV_OBJ_FLAG_SCROLL_ELASTIC)) {
        if ((s < 0 && d > 0) || (e < 0 && d < 0))
            return d / 2;
        return d;
    }
    // With 30 px left before the start, d = 50 becomes 30. A negative bound counts as 0, so no
    // movement further out is possible.
    if (d > 0)
        return LV_MIN(d, LV_MAX(s, 0));
    return LV_MAX(d, -LV_MAX(e, 0));
}

// Picks the object a new drag will scroll, walking up from the pressed one, and fixes the axis in
// pointer.scroll_dir when one is found. The longer side of the summed movement decides the axis;
// equal sides count as vertical.
lv_obj_t *find_scroll_obj(lv_indev_t *indev)
{
    lv_point_t sum = indev->pointer.scroll_sum;
    bool hor = LV_ABS(sum.x) > LV_ABS(sum.y);
    int32_t d = hor ? sum.x : sum.y;
    lv_obj_t *candidate = nullptr;
    for (lv_obj_t *o = indev->pointer.act_obj; o; o = o->parent) {
        lv_obj_flag_t chain = hor ? LV_OBJ_FLAG_SCROLL_CHAIN_HOR : LV_OBJ_FLAG_SCROLL_CHAIN_VER;
        if (lv_obj_has_flag(o, LV_OBJ_FLAG_SCROLLABLE)) {
            lv_dir_t dir = lv_obj_get_scroll_dir(o);
            int32_t s, e;
            axis_bounds(o, hor, &s, &e);
            /* Dragging right/down reveals what lies left/above. */
            bool allowed =
                (dir & (d > 0 ? (hor ? LV_DIR_LEFT : LV_DIR_TOP) : (hor ? LV_DIR_RIGHT : LV_DIR_BOTTOM))) != 0;
            // Room is required on the side the drag reveals, so an inner list at its end passes
            // the drag on to an outer one that can still move.
            bool can = allowed && (d > 0 ? s > 0 : e > 0);
            if (can) {
                indev->pointer.scroll_dir = hor ? LV_DIR_HOR : LV_DIR_VER;
                return o;
            }
            /* At its end already: scrolls (elastically) only if no ancestor can take the drag. */
            if (!candidate && allowed && (s > 0 || e > 0))
                candidate = o;
        }
        // Tested after the object itself had its chance: an object without the chain flag may
        // scroll but keeps the drag from its ancestors.
        if (!lv_obj_has_flag(o, chain))
            break;
    }
    if (candidate)
        indev->pointer.scroll_dir = hor ? LV_DIR_HOR : LV_DIR_VER;
    return candidate;
}

// Input counterpart of still_valid. Callers read reset_seq on entry and give up as soon as it has
// changed or the device is marked deleted, because the pointer state they were working on no
// longer applies.
bool seq_ok(lv_indev_t *indev, uint32_t seq)
{
    return !indev->deleted && indev->reset_seq == seq;
}

/* Where a throw of speed v would come to rest, relative to here. */
int32_t throw_predict(int32_t v)
{
    // Adds up the steps of a decaying throw, using the decay that release applies inside the
    // bounds. If the constant were 10, v = 3 would run 3, 2, 1, 0 and give 6. The loop ends
    // because the division truncates toward zero, which needs a constant above 0.
    int32_t sum = 0;
    while (v != 0) {
        sum += v;
        v = v * (100 - LV_INDEV_DEF_SCROLL_THROW) / 100;
    }
    return sum;
}

/* A throw has stopped: return inside the bounds or to the snap point, else end the scroll. */
void throw_finish(lv_obj_t *obj, bool hor)
{
    int32_t s, e;
    axis_bounds(obj, hor, &s, &e);
    int32_t cur = hor ? lv_obj_get_scroll_x(obj) : lv_obj_get_scroll_y(obj);
    int32_t target = cur;
    // A snap point takes precedence over the bounds. With no snapping child, an offset of -20 (s =
    // -20) returns to 0, and an offset of 120 that is 20 too far (e = -20) returns to 100.
    int32_t snap = nearest_snap(obj, hor, cur, false, 0, 0);
    if (snap != INT32_MIN)
        target = snap;
    else if (s < 0)
        target = cur - s;
    else if (e < 0)
        target = cur + e;
    // Already at rest in the right place: no animation will follow to report the end, so it is
    // sent here.
    if (target == cur) {
        if (send_checked(obj, LV_EVENT_SCROLL_END, nullptr))
            lv_obj_scrollbar_invalidate(obj);
        return;
    }
    /* The animation answers the drag's SCROLL_BEGIN with its SCROLL_END. */
    if (hor)
        start_anim(obj, scroll_x_anim, cur, target);
    else
        start_anim(obj, scroll_y_anim, cur, target);
}

} // namespace

extern "C" {

// Computes where the bars are now. Cheap tests come first, and measuring the content, which visits
// all children, comes last. any_active makes an ACTIVE bar count as shown even when nothing
// scrolls.
static void scrollbar_area(lv_obj_t *obj, lv_area_t *hor, lv_area_t *ver, bool any_active)
{
    // An area whose x2 is below x1 stands for "no bar". It is written before any early return, so
    // callers can test the result without knowing why a bar is absent.
    lv_area_t none = {0, 0, -1, -1};
    if (hor)
        *hor = none;
    if (ver)
        *ver = none;
    if (!obj)
        return;
    lv_scrollbar_mode_t mode = lv_obj_get_scrollbar_mode(obj);
    if (mode == LV_SCROLLBAR_MODE_OFF || !lv_obj_has_flag(obj, LV_OBJ_FLAG_SCROLLABLE))
        return;
    if (mode == LV_SCROLLBAR_MODE_ACTIVE && !any_active && !lv_obj_is_scrolling(obj))
        return;
    /* Unstyled bars cost nothing: most objects stop here, before the content is measured. */
    int32_t w = lv_obj_get_style_width(obj, LV_PART_SCROLLBAR);
    if (w <= 0 || w == LV_SIZE_CONTENT)
        return;
    lv_dir_t dir = lv_obj_get_scroll_dir(obj);
    if (!(dir & LV_DIR_ALL))
        return;
    int32_t st = lv_obj_get_scroll_top(obj), sb = lv_obj_get_scroll_bottom(obj);
    int32_t sl = lv_obj_get_scroll_left(obj), sr = lv_obj_get_scroll_right(obj);
    // Mode ON shows a bar even when everything fits; the other modes need something hidden on at
    // least one side.
    bool ver_on = (dir & LV_DIR_VER) && (mode == LV_SCROLLBAR_MODE_ON || st > 0 || sb > 0);
    bool hor_on = (dir & LV_DIR_HOR) && (mode == LV_SCROLLBAR_MODE_ON || sl > 0 || sr > 0);
    if (!ver_on && !hor_on)
        return;
    int32_t pt = lv_obj_get_style_pad_top(obj, LV_PART_SCROLLBAR);
    int32_t pb = lv_obj_get_style_pad_bottom(obj, LV_PART_SCROLLBAR);
    int32_t pl = lv_obj_get_style_pad_left(obj, LV_PART_SCROLLBAR);
    int32_t pr = lv_obj_get_style_pad_right(obj, LV_PART_SCROLLBAR);
    const lv_area_t &c = obj->coords;
    int32_t obj_h = lv_area_get_height(&c), obj_w = lv_area_get_width(&c);
    /* A bar along its track: the visible share of the content, at the scrolled share of the rest;
     * beyond an elastic end the bar shrinks instead of leaving its track. */
    auto place = [](int32_t track1, int32_t track2, int32_t view, int32_t before, int32_t after, int32_t *b1,
                    int32_t *b2) {
        // For a track of 100 px, a view of 200, 50 hidden before and 150 after, the content is
        // 400. The bar is 100 * 200 / 400 = 50 long and starts at (100 - 50) * 50 / 200 = 12. The
        // products are 64-bit so that long content cannot overflow them.
        int32_t track = track2 - track1 + 1;
        int64_t content = (int64_t)view + LV_MAX(before, 0) + LV_MAX(after, 0);
        int32_t len = content > 0 ? (int32_t)((int64_t)track * view / content) : track;
        // The bar keeps at least 8 px, or the whole track if that is shorter, so it stays visible
        // with very long content.
        int32_t min_len = LV_MIN(track, 8);
        len = LV_CLAMP(min_len, len, track);
        int32_t over = (before < 0 ? -before : 0) + (after < 0 ? -after : 0);
        len = LV_MAX(min_len, len - over);
        int32_t rest = LV_MAX(before, 0) + LV_MAX(after, 0);
        int32_t pos = rest > 0 ? (int32_t)((int64_t)(track - len) * LV_MAX(before, 0) / rest) : 0;
        // Beyond the end the shrunken bar sticks to the far end of its track. Beyond the start no
        // special case is needed, as before counts as 0 and puts it at the near end.
        if (after < 0)
            pos = track - len;
        *b1 = track1 + pos;
        *b2 = *b1 + len - 1;
    };
    // With both bars shown, each track stops short of the other bar, so they do not overlap in the
    // corner. This depends on which bars are on, not on which areas the caller asked for.
    int32_t hor_room = hor_on ? w + pb : 0, ver_room = ver_on ? w + pr : 0;
    if (ver && ver_on) {
        ver->x2 = c.x2 - pr;
        ver->x1 = ver->x2 - w + 1;
        place(c.y1 + pt, c.y2 - pb - hor_room, obj_h, st, sb, &ver->y1, &ver->y2);
    }
    if (hor && hor_on) {
        hor->y2 = c.y2 - pb;
        hor->y1 = hor->y2 - w + 1;
        place(c.x1 + pl, c.x2 - pr - ver_room, obj_w, sl, sr, &hor->x1, &hor->x2);
    }
}

// The unsigned comparison rejects negative values together with those above the last mode. When
// spec_attr could not be allocated, the mode stays as it was.
void lv_obj_set_scrollbar_mode(lv_obj_t *obj, lv_scrollbar_mode_t mode)
{
    if (!obj || (unsigned)mode > LV_SCROLLBAR_MODE_AUTO)
        return;
    lv_obj_allocate_spec_attr(obj);
    if (!obj->spec_attr || lv_obj_get_scrollbar_mode(obj) == mode)
        return;
    obj->spec_attr->scrollbar_mode_inv = (uint8_t)(mode ^ LV_SCROLLBAR_MODE_AUTO);
    lv_obj_invalidate(obj);
}

lv_scrollbar_mode_t lv_obj_get_scrollbar_mode(const lv_obj_t *obj)
{
    if (!obj || !obj->spec_attr)
        return LV_SCROLLBAR_MODE_AUTO;
    return (lv_scrollbar_mode_t)(obj->spec_attr->scrollbar_mode_inv ^ LV_SCROLLBAR_MODE_AUTO);
}

// Bits outside LV_DIR_ALL are dropped both for the comparison and for storing, so setting an
// equivalent direction again causes no redraw.
void lv_obj_set_scroll_dir(lv_obj_t *obj, lv_dir_t dir)
{
    if (!obj)
        return;
    lv_obj_allocate_spec_attr(obj);
    if (!obj->spec_attr || lv_obj_get_scroll_dir(obj) == (dir & LV_DIR_ALL))
        return;
    obj->spec_attr->scroll_dir_inv = (uint8_t)((dir & LV_DIR_ALL) ^ LV_DIR_ALL);
    lv_obj_invalidate(obj); /* scrollbars may come or go */
}

lv_dir_t lv_obj_get_scroll_dir(const lv_obj_t *obj)
{
    if (!obj || !obj->spec_attr)
        return LV_DIR_ALL;
    return (lv_dir_t)(obj->spec_attr->scroll_dir_inv ^ LV_DIR_ALL);
}

// Stores the alignment without moving anything. It takes effect at the next release of a drag or
// through lv_obj_update_snap.
void lv_obj_set_scroll_snap_x(lv_obj_t *obj, lv_scroll_snap_t align)
{
    if (!obj || (unsigned)align > LV_SCROLL_SNAP_CENTER)
        return;
    lv_obj_allocate_spec_attr(obj);
    if (obj->spec_attr)
        obj->spec_attr->scroll_snap_x = (uint8_t)align;
}

void lv_obj_set_scroll_snap_y(lv_obj_t *obj, lv_scroll_snap_t align)
{
    if (!obj || (unsigned)align > LV_SCROLL_SNAP_CENTER)
        return;
    lv_obj_allocate_spec_attr(obj);
    if (obj->spec_attr)
        obj->spec_attr->scroll_snap_y = (uint8_t)align;
}

lv_scroll_snap_t lv_obj_get_scroll_snap_x(const lv_obj_t *obj)
{
    return (obj && obj->spec_attr) ? (lv_scroll_snap_t)obj->spec_attr->scroll_snap_x : LV_SCROLL_SNAP_NONE;
}

lv_scroll_snap_t lv_obj_get_scroll_snap_y(const lv_obj_t *obj)
{
    return (obj && obj->spec_attr) ? (lv_scroll_snap_t)obj->spec_attr->scroll_snap_y : LV_SCROLL_SNAP_NONE;
}

// What is hidden above equals the offset itself, and is negative while the content is pulled down
// past its start.
int32_t lv_obj_get_scroll_top(lv_obj_t *obj)
{
    return lv_obj_get_scroll_y(obj);
}

int32_t lv_obj_get_scroll_left(lv_obj_t *obj)
{
    return lv_obj_get_scroll_x(obj);
}

// Pixels hidden below the view, negative when the content ends above the view's bottom. It reads
// the children's coordinates as they are, so the layout must be up to date.
int32_t lv_obj_get_scroll_bottom(lv_obj_t *obj)
{
    if (!obj)
        return 0;
    int32_t child_max = INT32_MIN;
    uint32_t n = lv_obj_get_child_count(obj);
    for (uint32_t i = 0; i < n; i++) {
        const lv_obj_t *c = obj->spec_attr->children[i];
        // The margin belongs to the content: a child ending at 260 with a margin of 10 in a view
        // ending at 199 leaves 71 px to scroll.
        if (counts_as_content(c))
            child_max = LV_MAX(child_max, c->coords.y2 + lv_obj_get_style_margin_bottom(c, LV_PART_MAIN));
    }
    int32_t sb = space_b(obj), st = space_t(obj);
    int32_t content_h = lv_area_get_height(&obj->coords) - st - sb;
    /* Content drawn by the object itself counts from the content top. */
    int32_t self = lv_obj_get_self_height(obj) - content_h - lv_obj_get_scroll_y(obj);
    if (child_max == INT32_MIN)
        return self;
    return LV_MAX(child_max - (obj->coords.y2 - sb), self);
}

// Horizontal twin of lv_obj_get_scroll_bottom, with the same sign and the same need for a current
// layout.
int32_t lv_obj_get_scroll_right(lv_obj_t *obj)
{
    if (!obj)
        return 0;
    int32_t child_max = INT32_MIN;
    uint32_t n = lv_obj_get_child_count(obj);
    for (uint32_t i = 0; i < n; i++) {
        const lv_obj_t *c = obj->spec_attr->children[i];
        if (counts_as_content(c))
            child_max = LV_MAX(child_max, c->coords.x2 + lv_obj_get_style_margin_right(c, LV_PART_MAIN));
    }
    int32_t sl = space_l(obj), sr = space_r(obj);
    int32_t content_w = lv_area_get_width(&obj->coords) - sl - sr;
    int32_t self = lv_obj_get_self_width(obj) - content_w - lv_obj_get_scroll_x(obj);
    if (child_max == INT32_MIN)
        return self;
    return LV_MAX(child_max - (obj->coords.x2 - sr), self);
}

// Gives the offsets the object is heading for: the end value on an animated axis, the current
// offset on the other.
void lv_obj_get_scroll_end(lv_obj_t *obj, lv_point_t *end)
{
    if (!end)
        return;
    end->x = lv_obj_get_scroll_x(obj);
    end->y = lv_obj_get_scroll_y(obj);
    if (!obj)
        return;
    lv_anim_t *ax = lv_anim_get(obj, scroll_x_anim);
    lv_anim_t *ay = lv_anim_get(obj, scroll_y_anim);
    if (ax)
        end->x = ax->end_value;
    if (ay)
        end->y = ay->end_value;
}

// Counts from the end of a running animation so that quick repeated calls add up: on the way to
// 100, dx = -50 leads to 150. The result is not held to the content's range;
// lv_obj_scroll_by_bounded is there for that.
void lv_obj_scroll_by(lv_obj_t *obj, int32_t dx, int32_t dy, lv_anim_enable_t anim_en)
{
    if (!obj || (dx == 0 && dy == 0))
        return;
    lv_point_t e;
    lv_obj_get_scroll_end(obj, &e);
    scroll_to_offsets(obj, dx ? e.x - dx : INT32_MIN, dy ? e.y - dy : INT32_MIN, anim_en);
}

void lv_obj_scroll_by_bounded(lv_obj_t *obj, int32_t dx, int32_t dy, lv_anim_enable_t anim_en)
{
    if (!obj || (dx == 0 && dy == 0))
        return;
    lv_obj_update_layout(obj);
    int32_t x = lv_obj_get_scroll_x(obj), y = lv_obj_get_scroll_y(obj);
    // The current offset plus what is still hidden gives the largest useful offset, and 0 when the
    // content fits. At offset 80 with 30 px left, dy = -50 asks for 130, is cut to 110 and is
    // passed on as -30.
    int32_t max_x = LV_MAX(0, x + lv_obj_get_scroll_right(obj));
    int32_t max_y = LV_MAX(0, y + lv_obj_get_scroll_bottom(obj));
    int32_t nx = LV_CLAMP(0, x - dx, max_x), ny = LV_CLAMP(0, y - dy, max_y);
    lv_obj_scroll_by(obj, x - nx, y - ny, anim_en);
}

// Takes absolute offsets and does not clamp them to the content. The layout is brought up to date
// first because the scroll moves the children from their present coordinates.
void lv_obj_scroll_to(lv_obj_t *obj, int32_t x, int32_t y, lv_anim_enable_t anim_en)
{
    if (!obj)
        return;
    lv_obj_update_layout(obj);
    scroll_to_offsets(obj, x, y, anim_en);
}

void lv_obj_scroll_to_x(lv_obj_t *obj, int32_t x, lv_anim_enable_t anim_en)
{
    if (!obj)
        return;
    lv_obj_update_layout(obj);
    scroll_to_offsets(obj, x, INT32_MIN, anim_en);
}

void lv_obj_scroll_to_y(lv_obj_t *obj, int32_t y, lv_anim_enable_t anim_en)
{
    if (!obj)
        return;
    lv_obj_update_layout(obj);
    scroll_to_offsets(obj, INT32_MIN, y, anim_en);
}

// Scrolls the direct parent just far enough to show obj. For nested containers use
// lv_obj_scroll_to_view_recursive.
void lv_obj_scroll_to_view(lv_obj_t *obj, lv_anim_enable_t anim_en)
{
    if (!obj || !obj->parent)
        return;
    lv_obj_update_layout(obj);
    lv_obj_t *par = obj->parent;
    /* A tab view pages its content itself: a page comes into view as the active tab. */
    lv_obj_t *tv = par->parent;
    if (tv && lv_obj_check_type(tv, &lv_tabview_class) && lv_tabview_get_content(tv) == par) {
        int32_t idx = lv_obj_get_index(obj);
        // The tab view reports a change only when another page becomes active; asking for the
        // active page does nothing.
        if (idx >= 0 && (uint32_t)idx != lv_tabview_get_tab_active(tv)) {
            lv_tabview_set_active(tv, (uint32_t)idx, anim_en);
            lv_obj_send_event(tv, LV_EVENT_VALUE_CHANGED, nullptr);
        }
        return;
    }
    if (!lv_obj_has_flag(par, LV_OBJ_FLAG_SCROLLABLE) || (obj->flags & LV_OBJ_FLAG_FLOATING))
        return;
    lv_dir_t dir = lv_obj_get_scroll_dir(par);
    /* Measure against where a running animation ends, so repeated calls do not overshoot. */
    lv_point_t end;
    lv_obj_get_scroll_end(par, &end);
    // The part of a running animation still to come. Shifting obj's area by it gives the place
    // where obj will be once the parent has come to rest.
    int32_t ox = end.x - lv_obj_get_scroll_x(par), oy = end.y - lv_obj_get_scroll_y(par);
    lv_area_t a = obj->coords;
    lv_area_move(&a, -ox, -oy);
    int32_t v_x1 = par->coords.x1 + space_l(par), v_x2 = par->coords.x2 - space_r(par);
    int32_t v_y1 = par->coords.y1 + space_t(par), v_y2 = par->coords.y2 - space_b(par);

    // Returns how much the offset must grow along one axis; negative means scrolling back.
    auto axis = [](lv_scroll_snap_t snap, int32_t a1, int32_t a2, int32_t v1, int32_t v2) -> int32_t {
        switch (snap) {
        case LV_SCROLL_SNAP_START:
            return a1 - v1;
        case LV_SCROLL_SNAP_END:
            return a2 - v2;
        case LV_SCROLL_SNAP_CENTER:
            return (a1 + a2) / 2 - (v1 + v2) / 2;
        default:
            /* Already visible: leave it; taller than the view: show its start. */
            if (a1 >= v1 && a2 <= v2)
                return 0;
            // In a view of 0..199 a child at 250..289 is aligned to the end and gives 90, while
            // one at 250..549 does not fit and gives 250, so that its start is shown.
            if (a1 < v1 || a2 - a1 > v2 - v1)
                return a1 - v1;
            return a2 - v2;
        }
    };
    int32_t sx = (dir & LV_DIR_HOR) ? axis(lv_obj_get_scroll_snap_x(par), a.x1, a.x2, v_x1, v_x2) : 0;
    int32_t sy = (dir & LV_DIR_VER) ? axis(lv_obj_get_scroll_snap_y(par), a.y1, a.y2, v_y1, v_y2) : 0;
    if (sx == 0 && sy == 0)
        return;
    /* Stay inside the content: a view never scrolls into empty space to show a child. */
    int32_t max_x = LV_MAX(0, end.x + lv_obj_get_scroll_right(par) - ox);
    int32_t max_y = LV_MAX(0, end.y + lv_obj_get_scroll_bottom(par) - oy);
    // The upper limit is at least the present target, so a view already past the content's end is
    // not pulled back merely to show a child.
    int32_t tx = LV_CLAMP(0, end.x + sx, LV_MAX(max_x, end.x));
    int32_t ty = LV_CLAMP(0, end.y + sy, LV_MAX(max_y, end.y));
    // An axis that needs no movement is passed as INT32_MIN and keeps its running animation.
    scroll_to_offsets(par, sx ? tx : INT32_MIN, sy ? ty : INT32_MIN, anim_en);
}

// Works from the inside out: obj is shown in its parent, then the parent in its own parent, up to
// the screen. The walk stops if a handler deletes either object of the current step.
void lv_obj_scroll_to_view_recursive(lv_obj_t *obj, lv_anim_enable_t anim_en)
{
    for (lv_obj_t *o = obj; o && o->parent; o = o->parent) {
        uint32_t dels = lv_obj_get_delete_count();
        // Kept in a local because o may be gone after the scroll, and its parent field with it.
        lv_obj_t *par = o->parent;
        lv_obj_scroll_to_view(o, anim_en);
        if (!still_valid(par, dels) || !still_valid(o, dels))
            return;
    }
}

// True during an animation and also while any input device drags or throws obj. ACTIVE scrollbars
// depend on this answer.
bool lv_obj_is_scrolling(const lv_obj_t *obj)
{
    if (!obj)
        return false;
    if (anim_running(obj))
        return true;
    for (lv_indev_t *i = lv_indev_get_next(nullptr); i; i = lv_indev_get_next(i))
        if (i->pointer.scroll_obj == obj || i->pointer.throw_obj == obj)
            return true;
    return false;
}

void lv_obj_update_snap(lv_obj_t *obj, lv_anim_enable_t anim_en)
{
    if (!obj)
        return;
    lv_obj_update_layout(obj);
    lv_point_t end;
    lv_obj_get_scroll_end(obj, &end);
    int32_t sx = nearest_snap(obj, true, end.x, false, 0, 0);
    int32_t sy = nearest_snap(obj, false, end.y, false, 0, 0);
    if (sx == INT32_MIN && sy == INT32_MIN)
        return;
    // nearest_snap's "no snap point" and scroll_to_offsets' "axis stays" are the same value,
    // INT32_MIN, so an axis without snapping passes through unchanged.
    scroll_to_offsets(obj, sx, sy, anim_en);
}

void lv_obj_get_scrollbar_area(lv_obj_t *obj, lv_area_t *hor, lv_area_t *ver)
{
    scrollbar_area(obj, hor, ver, false);
}

void lv_obj_scrollbar_invalidate(lv_obj_t *obj)
{
    /* Also where an ACTIVE bar was: this runs when the scroll has just ended. */
    lv_area_t h, v;
    scrollbar_area(obj, &h, &v, true);
    if (h.x2 >= h.x1)
        lv_obj_invalidate_area(obj, &h);
    if (v.x2 >= v.x1)
        lv_obj_invalidate_area(obj, &v);
}

void lv_obj_scrollbar_invalidate_tracks(lv_obj_t *obj)
{
    /* Where the bars would run, whatever their length: a change of content can make them
     * appear, vanish or move, and the old bar is no longer known. */
    if (!obj || lv_obj_get_scrollbar_mode(obj) == LV_SCROLLBAR_MODE_OFF ||
        !lv_obj_has_flag(obj, LV_OBJ_FLAG_SCROLLABLE))
        return;
    int32_t w = lv_obj_get_style_width(obj, LV_PART_SCROLLBAR);
    if (w <= 0 || w == LV_SIZE_CONTENT)
        return;
    lv_dir_t dir = lv_obj_get_scroll_dir(obj);
    const lv_area_t &c = obj->coords;
    // The strip covers the object's full height, more than the bar's own track, so padding and
    // room for the other bar need no calculation.
    if (dir & LV_DIR_VER) {
        int32_t pr = lv_obj_get_style_pad_right(obj, LV_PART_SCROLLBAR);
        lv_area_t a = {c.x2 - pr - w + 1, c.y1, c.x2 - pr, c.y2};
        lv_obj_invalidate_area(obj, &a);
    }
    if (dir & LV_DIR_HOR) {
        int32_t pb = lv_obj_get_style_pad_bottom(obj, LV_PART_SCROLLBAR);
        lv_area_t a = {c.x1, c.y2 - pb - w + 1, c.x2, c.y2 - pb};
        lv_obj_invalidate_area(obj, &a);
    }
}

void lv_obj_scrollbar_draw(lv_obj_t *obj, lv_layer_t *layer)
{
    /* The bars run along the right and the bottom edge: a redraw away from both needs no measuring
     * of the content. */
    int32_t w = lv_obj_get_style_width(obj, LV_PART_SCROLLBAR);
    if (w <= 0 || w == LV_SIZE_CONTENT || !layer)
        return;
    const lv_area_t &clip = layer->_clip_area, &c = obj->coords;
    int32_t right = c.x2 - lv_obj_get_style_pad_right(obj, LV_PART_SCROLLBAR);
    int32_t bottom = c.y2 - lv_obj_get_style_pad_bottom(obj, LV_PART_SCROLLBAR);
    // Drawing is skipped only if the redrawn area misses both strips. For an object at 0..199 with
    // 6 px bars and no padding, that means staying below 194 in both directions.
    if ((clip.x2 < right - w + 1 || clip.x1 > right) && (clip.y2 < bottom - w + 1 || clip.y1 > bottom))
        return;
    lv_area_t h, v;
    lv_obj_get_scrollbar_area(obj, &h, &v);
    if (h.x2 < h.x1 && v.x2 < v.x1)
        return;
    lv_draw_rect_dsc_t dsc;
    lv_draw_rect_dsc_init(&dsc);
    lv_obj_init_draw_rect_dsc(obj, LV_PART_SCROLLBAR, &dsc);
    if (h.x2 >= h.x1)
        lv_draw_rect(layer, &dsc, &h);
    if (v.x2 >= v.x1)
        lv_draw_rect(layer, &dsc, &v);
}

// Handles one movement of a pressed pointer: the first call with a started drag chooses the object
// and opens the scroll, and later ones move it. Returns false when a handler reset or deleted the
// device, and the caller must then drop its pointer state.
bool lv_indev_scroll_drag(lv_indev_t *indev)
{
    auto &p = indev->pointer;
    uint32_t seq = indev->reset_seq;
    if (!p.scroll_obj) {
        if (!p.drag_started || !p.act_obj)
            return true;
        lv_obj_t *o = find_scroll_obj(indev);
        if (!o)
            return true;
        // Set before the events go out, so handlers already see the object as scrolling. The start
        // offset is kept for release, which needs it for SCROLL_ONE and for the direction.
        p.scroll_obj = o;
        p.scroll_throw_vect = {0, 0};
        p.scroll_start = {lv_obj_get_scroll_x(o), lv_obj_get_scroll_y(o)};
        /* The drag takes over from a running animation, whose SCROLL_BEGIN stands for this one. */
        if (!stop_anims(o)) {
            lv_obj_send_event(o, LV_EVENT_SCROLL_BEGIN, indev);
            if (!seq_ok(indev, seq))
                return false;
        }
        lv_obj_add_state(o, LV_STATE_SCROLLED);
        if (!seq_ok(indev, seq))
            return false;
        // An ACTIVE bar has to appear now, even if the first movement turns out to be zero.
        lv_obj_scrollbar_invalidate(o);
    }
    lv_obj_t *o = p.scroll_obj;
    bool hor = p.scroll_dir == LV_DIR_HOR;
    int32_t d = hor ? p.vect.x : p.vect.y;
    int32_t &tv = hor ? p.scroll_throw_vect.x : p.scroll_throw_vect.y;
    // Smooths the throw speed as an average weighted to recent movement: steps of 10, 20 and 5
    // give 10, 15 and 10. It uses the pointer's movement before limit_diff cuts it.
    tv = tv == 0 ? d : (tv + d) / 2;
    d = limit_diff(o, hor, d);
    if (d == 0)
        return true;
    // The result can be ignored because o is not touched afterwards; what matters to the caller is
    // whether the device state still holds.
    scroll_by_raw(o, hor ? d : 0, hor ? 0 : d);
    return seq_ok(indev, seq);
}

// Ends a throw at once, where it stands, without snapping or springing back.
void lv_indev_scroll_throw_stop(lv_indev_t *indev)
{
    lv_obj_t *o = indev->pointer.throw_obj;
    if (!o)
        return;
    // Cleared before the state change and the event, so handlers find the throw finished and o is
    // reached through the local variable only.
    indev->pointer.throw_obj = nullptr;
    indev->pointer.scroll_throw_vect = {0, 0};
    lv_obj_remove_state(o, LV_STATE_SCROLLED);
    if (send_checked(o, LV_EVENT_SCROLL_END, indev))
        lv_obj_scrollbar_invalidate(o);
}

// Carries a scroll on after the pointer is released. The first call turns the dragged object into
// the thrown one; then, as in later calls, one step of the throw is made until the speed reaches 0
// and throw_finish takes over. Snapping objects skip the steps and get one animation.
bool lv_indev_scroll_release(lv_indev_t *indev)
{
    auto &p = indev->pointer;
    uint32_t seq = indev->reset_seq;
    bool hor = p.scroll_dir == LV_DIR_HOR;
    if (p.scroll_obj) {
        lv_obj_t *o = p.scroll_obj;
        p.scroll_obj = nullptr;
        p.throw_obj = o;
        // Without momentum the speed starts at 0, so the code below goes to throw_finish in this
        // same call.
        if (!lv_obj_has_flag(o, LV_OBJ_FLAG_SCROLL_MOMENTUM))
            p.scroll_throw_vect = {0, 0};
        lv_scroll_snap_t snap = hor ? lv_obj_get_scroll_snap_x(o) : lv_obj_get_scroll_snap_y(o);
        if (snap != LV_SCROLL_SNAP_NONE) {
            /* Snapping goes straight to the point where the throw would have ended. */
            int32_t tv = hor ? p.scroll_throw_vect.x : p.scroll_throw_vect.y;
            int32_t cur = hor ? lv_obj_get_scroll_x(o) : lv_obj_get_scroll_y(o);
            int32_t start = hor ? p.scroll_start.x : p.scroll_start.y;
            // Subtracted because positive speed moves the content right or down, which lowers the
            // offset. At offset 200 with a predicted 60 px of movement the target is 140.
            int32_t target = cur - throw_predict(tv);
            bool one = lv_obj_has_flag(o, LV_OBJ_FLAG_SCROLL_ONE);
            int32_t s = nearest_snap(o, hor, target, one, start, cur > start ? 1 : (cur < start ? -1 : 0));
            // The animation takes over from here, so the device lets go of the object before
            // anything can call a handler.
            p.throw_obj = nullptr;
            p.scroll_throw_vect = {0, 0};
            lv_obj_remove_state(o, LV_STATE_SCROLLED);
            if (!seq_ok(indev, seq))
                return false;
            if (s == INT32_MIN || s == cur) {
                // The axis is set to snap but no child offers a point, so only the return inside
                // the bounds remains.
                if (s == INT32_MIN) {
                    throw_finish(o, hor);
                } else if (send_checked(o, LV_EVENT_SCROLL_END, indev)) {
                    lv_obj_scrollbar_invalidate(o);
                }
            } else if (hor) {
                start_anim(o, scroll_x_anim, cur, s);
            } else {
                start_anim(o, scroll_y_anim, cur, s);
            }
            return seq_ok(indev, seq);
        }
    }
    lv_obj_t *o = p.throw_obj;
    if (!o)
        return true;
    int32_t &tv = hor ? p.scroll_throw_vect.x : p.scroll_throw_vect.y;
    int32_t s, e;
    axis_bounds(o, hor, &s, &e);
    // Either bound below zero means that there is empty space on that side of the view.
    bool outside = s < 0 || e < 0;
    if (outside) {
        /* Beyond an elastic end the throw dies quickly, then the content springs back. */
        tv = lv_obj_has_flag(o, LV_OBJ_FLAG_SCROLL_ELASTIC) ? tv * (100 - 4 * LV_INDEV_DEF_SCROLL_THROW) / 100 : 0;
    } else {
        tv = tv * (100 - LV_INDEV_DEF_SCROLL_THROW) / 100;
    }
    int32_t d = limit_diff(o, hor, tv);
    // A hard edge or a halved last pixel leaves nothing to move. Clearing the speed makes the
    // throw end in this call.
    if (d == 0)
        tv = 0;
    if (d != 0) {
        scroll_by_raw(o, hor ? d : 0, hor ? 0 : d);
        // A SCROLL handler may have stopped this throw or let another take its place, so o must
        // still be the thrown object before it is used again.
        if (!seq_ok(indev, seq) || p.throw_obj != o)
            return false;
    }
    if (tv != 0)
        return true;
    // The throw is over: the device gives up the object first, then throw_finish either reports
    // the end or starts the animation that will.
    p.throw_obj = nullptr;
    lv_obj_remove_state(o, LV_STATE_SCROLLED);
    if (!seq_ok(indev, seq))
        return false;
    throw_finish(o, hor);
    return seq_ok(indev, seq);
}

} // extern "C"
