/**
 * @file lv_arc.cpp
 * Arc widget.
 */
#include "lv_arc.h"
#include "../lv_widgets_private.h"
#include "../../tick/lv_tick.h"

#include <cmath>

namespace
{

// Keeps a value within a range and turns it into indicator angles along a background arc, drawn
// with a knob at the indicator's moving end. Setters change the stored state, then either
// recompute the angles through value_update or just mark the object for redraw. Presses reach
// arc_event, and drag_to turns the pointer's position into an angle, limits its speed and converts
// it to a value. That value goes through lv_arc_set_value, so dragging and calls from code share
// one path. Stored angles leave out the rotation: drawing adds it and rel_angle takes it off
// again.
struct lv_arc_t {
    // Must stay the first member: the code casts freely between lv_obj_t * and lv_arc_t *, which
    // works only while both start at the same address.
    lv_obj_t obj;
    int32_t rotation;
    int32_t indic_angle_start;
    int32_t indic_angle_end;
    int32_t bg_angle_start;
    int32_t bg_angle_end;
    int32_t value;
    int32_t min_value;
    int32_t max_value;
    int32_t knob_offset;
    uint32_t chg_rate; /* degrees per second while dragging, 0: unlimited */
    uint32_t last_tick;
    int32_t last_angle; /* angle (relative to the background's start) reached while dragging */
    lv_arc_mode_t mode;
    uint8_t dragging : 1;
    uint8_t min_close : 1;   /* while dragging: the last angle was nearer the minimum */
    uint8_t value_unset : 1; /* no value given yet: the indicator keeps its default angles */
};

// Declared ahead because the class table needs both callbacks, while their bodies use helpers that
// in turn need the table.
void arc_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void arc_event(const lv_obj_class_t *, lv_event_t *e);

} // namespace

// instance_size has to follow lv_arc_t, since the constructor and event handler treat the object
// they are given as a whole lv_arc_t.
extern "C" const lv_obj_class_t lv_arc_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = arc_constructor,
    .event_cb = arc_event,
    .name = "lv_arc",
    .width_def = LV_DPI_DEF,
    .height_def = LV_DPI_DEF,
    .editable = LV_OBJ_CLASS_EDITABLE_TRUE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_TRUE,
    .instance_size = sizeof(lv_arc_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

constexpr uint32_t k_default_chg_rate = 720;

// Gives nullptr when the object is not an arc. The public setters then do nothing and the getters
// return 0 or the normal mode.
lv_arc_t *as_arc(const lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_arc_class) ? (lv_arc_t *)obj : nullptr;
}

int32_t norm360(int32_t a)
{
    // The remainder keeps the sign of a, so negative angles need one more turn: -90 stays -90 and
    // becomes 270, while -360 gives 0.
    a %= 360;
    return a < 0 ? a + 360 : a;
}

/* Span of the background arc, 0..360 (equal angles: a full circle). */
int32_t bg_span(const lv_arc_t *arc)
{
    // The default background from 135 to 45 gives 45 - 135 = -90, normalised to 270 degrees.
    int32_t s = norm360(arc->bg_angle_end - arc->bg_angle_start);
    return s == 0 ? 360 : s;
}

/* Centre and outer radius of the background arc. */
void geometry(const lv_obj_t *obj, lv_point_t *center, int32_t *radius)
{
    int32_t l = lv_obj_get_style_pad_left(obj, LV_PART_MAIN), r = lv_obj_get_style_pad_right(obj, LV_PART_MAIN);
    int32_t t = lv_obj_get_style_pad_top(obj, LV_PART_MAIN), b = lv_obj_get_style_pad_bottom(obj, LV_PART_MAIN);
    // The shorter side decides the radius, so in an oblong object the arc stays a circle centred
    // in the padded area. Paddings larger than the object give radius 0.
    int32_t w = lv_obj_get_width(obj) - l - r, h = lv_obj_get_height(obj) - t - b;
    *radius = LV_MAX(0, LV_MIN(w, h) / 2);
    center->x = obj->coords.x1 + l + w / 2;
    center->y = obj->coords.y1 + t + h / 2;
}

// Recomputes the indicator angles from value, range, mode and background, so it must run after a
// change to one of these. Pass invalidate = false when the caller marks a smaller area itself, as
// lv_arc_set_value does.
void value_update(lv_arc_t *arc, bool invalidate = true)
{
    // Before a value is given the angles are left alone, which keeps the constructor's defaults or
    // those set by hand.
    if (arc->value_unset) {
        if (invalidate)
            lv_obj_invalidate(&arc->obj);
        return;
    }
    /* Angles of the indicator from the value, by mode. */
    int32_t span = bg_span(arc);
    int64_t range = (int64_t)arc->max_value - arc->min_value;
    // Degrees covered by the value, rounded down: 25 in 0..100 over 270 degrees gives 67. A range
    // with min equal to max counts as 0 and avoids dividing by zero.
    int32_t along = range > 0 ? (int32_t)(((int64_t)(arc->value - arc->min_value) * span) / range) : 0;
    int32_t start = arc->bg_angle_start, end = arc->bg_angle_start + along;
    switch (arc->mode) {
    case LV_ARC_MODE_SYMMETRICAL: {
        // The indicator lies between the middle and the value, whichever comes first. With the
        // default background the middle is 270: value 25 gives 202..270 and value 75 gives
        // 270..337.
        int32_t mid = arc->bg_angle_start + span / 2;
        if (end < mid) {
            start = end;
            end = mid;
        } else {
            start = mid;
        }
        break;
    }
    case LV_ARC_MODE_REVERSE:
        // The end stays fixed and the start moves back: value 25 on the default background runs
        // from 135 + 270 - 67 = 338 to 405, stored as 45.
        start = arc->bg_angle_start + span - along;
        end = arc->bg_angle_start + span;
        break;
    default:
        break;
    }
    // Normalising comes after the mode's comparisons, because start and end may pass 360 here and
    // would no longer compare in order along the arc.
    arc->indic_angle_start = norm360(start);
    arc->indic_angle_end = norm360(end);
    /* A full indicator would collapse to nothing when normalised. */
    if (along >= span && span == 360 && arc->mode != LV_ARC_MODE_SYMMETRICAL)
        arc->indic_angle_end = arc->indic_angle_start == 0 ? 360 : arc->indic_angle_start + 360;
    if (invalidate)
        lv_obj_invalidate(&arc->obj);
}

/* Angle (absolute, degrees) of the knob: the indicator's moving end. */
int32_t knob_angle(const lv_arc_t *arc)
{
    int32_t a;
    if (arc->mode == LV_ARC_MODE_REVERSE)
        a = arc->indic_angle_start;
    else if (arc->mode == LV_ARC_MODE_SYMMETRICAL) {
        // Has to match the middle computed in value_update: the end that is not the middle is the
        // one that moves. With the value exactly in the middle both ends are equal and either will
        // do.
        int32_t mid = norm360(arc->bg_angle_start + bg_span(arc) / 2);
        a = arc->indic_angle_start == mid ? arc->indic_angle_end : arc->indic_angle_start;
    } else
        a = arc->indic_angle_end;
    // The offset moves the knob alone; the indicator's own ends stay where they are. The sum may
    // leave 0..359, so callers normalise it or pass it to sin and cos.
    return a + arc->knob_offset;
}

// Gives the knob's box in the same absolute coordinates as the object. Drawing, hit testing and
// partial redraw all use it, so they agree on where the knob is.
void knob_area(lv_arc_t *arc, lv_area_t *knob)
{
    lv_obj_t *obj = &arc->obj;
    lv_point_t c;
    int32_t r;
    geometry(obj, &c, &r);
    int32_t indic_w = lv_obj_get_style_arc_width(obj, LV_PART_INDICATOR);
    int32_t ind_pad = lv_obj_get_style_pad_left(obj, LV_PART_INDICATOR);
    // Radius of the indicator's centre line, so that the knob sits in the middle of its stroke.
    int32_t kr = r - ind_pad - indic_w / 2;
    // Screen y grows downwards, so increasing angles run clockwise with plain cos and sin.
    double ang = (knob_angle(arc) + arc->rotation) * M_PI / 180.0;
    int32_t kx = c.x + (int32_t)lround(kr * cos(ang)), ky = c.y + (int32_t)lround(kr * sin(ang));
    int32_t half = indic_w / 2;
    // Area ends are inclusive, hence the -1: a width of 10 covers kx - 5 to kx + 4. The knob
    // paddings then enlarge this square on each side.
    lv_area_set(knob, kx - half, ky - half, kx - half + indic_w - 1, ky - half + indic_w - 1);
    knob->x1 -= lv_obj_get_style_pad_left(obj, LV_PART_KNOB);
    knob->x2 += lv_obj_get_style_pad_right(obj, LV_PART_KNOB);
    knob->y1 -= lv_obj_get_style_pad_top(obj, LV_PART_KNOB);
    knob->y2 += lv_obj_get_style_pad_bottom(obj, LV_PART_KNOB);
}

// Fills the descriptor from the styles of one part. Centre, radius and angles are left to
// draw_arc.
void init_arc_dsc(lv_obj_t *obj, lv_part_t part, lv_draw_arc_dsc_t *d)
{
    lv_draw_arc_dsc_init(d);
    d->base.obj = obj;
    d->base.part = part;
    d->color = lv_obj_get_style_arc_color(obj, part);
    d->width = lv_obj_get_style_arc_width(obj, part);
    d->opa = lv_obj_get_style_arc_opa(obj, part);
    d->rounded = lv_obj_get_style_arc_rounded(obj, part);
    d->img_src = lv_obj_get_style_arc_image_src(obj, part);
}

// Draws background, indicator and knob in that order, so that each lies on top of the one before.
void draw_arc(lv_arc_t *arc, lv_layer_t *layer)
{
    lv_obj_t *obj = &arc->obj;
    lv_point_t c;
    int32_t r;
    geometry(obj, &c, &r);
    lv_draw_arc_dsc_t d;
    init_arc_dsc(obj, LV_PART_MAIN, &d);
    if (r > 0 && d.width > 0 && d.opa >= LV_OPA_MIN) {
        d.center = c;
        d.radius = (uint16_t)r;
        d.start_angle = arc->bg_angle_start + arc->rotation;
        d.end_angle = arc->bg_angle_end + arc->rotation;
        lv_draw_arc(layer, &d);
    }
    int32_t ind_pad = lv_obj_get_style_pad_left(obj, LV_PART_INDICATOR);
    int32_t ir = r - ind_pad;
    // Initialises the shared descriptor afresh, so nothing from the background part carries over.
    init_arc_dsc(obj, LV_PART_INDICATOR, &d);
    // Equal angles mean an empty indicator, as at the minimum in normal mode, and are skipped. A
    // full one has its end 360 above its start and passes this test.
    if (ir > 0 && d.width > 0 && d.opa >= LV_OPA_MIN && arc->indic_angle_start != arc->indic_angle_end) {
        d.center = c;
        d.radius = (uint16_t)ir;
        d.start_angle = arc->indic_angle_start + arc->rotation;
        d.end_angle = arc->indic_angle_end + arc->rotation;
        lv_draw_arc(layer, &d);
    }
    lv_area_t knob;
    knob_area(arc, &knob);
    lv_draw_rect_dsc_t kd;
    lv_draw_rect_dsc_init(&kd);
    lv_obj_init_draw_rect_dsc(obj, LV_PART_KNOB, &kd);
    lv_draw_rect(layer, &kd, &knob);
}

/* Redraw only what a value change touches: the ring between the old and the new knob angle and
 * both knobs (the rest of the arc looks the same). */
void invalidate_change(lv_arc_t *arc, int32_t old_angle, const lv_area_t &old_knob)
{
    lv_obj_t *obj = &arc->obj;
    lv_point_t c;
    int32_t r;
    geometry(obj, &c, &r);
    int32_t w =
        LV_MAX(lv_obj_get_style_arc_width(obj, LV_PART_MAIN), lv_obj_get_style_arc_width(obj, LV_PART_INDICATOR));
    int32_t span = bg_span(arc);
    // Both knob angles become distances from the background's start, so they can be ordered even
    // where the arc crosses 0 degrees. This needs the new indicator angles, so value_update must
    // have run.
    int32_t a0 = norm360(old_angle - arc->bg_angle_start), a1 = norm360(knob_angle(arc) - arc->bg_angle_start);
    if (a0 > span)
        a0 = span;
    if (a1 > span)
        a1 = span;
    int32_t lo = LV_MIN(a0, a1), hi = LV_MAX(a0, a1);
    lv_area_t box = {c.x, c.y, c.x, c.y};
    bool first = true;
    // Grows the box to hold the point at this angle and radius. The first point replaces the
    // initial box, so the centre isn't included needlessly.
    auto add = [&](int32_t abs_deg, int32_t rad) {
        double t = abs_deg * M_PI / 180.0;
        int32_t x = c.x + (int32_t)lround(rad * cos(t)), y = c.y + (int32_t)lround(rad * sin(t));
        if (first) {
            lv_area_set(&box, x, y, x, y);
            first = false;
        } else {
            box.x1 = LV_MIN(box.x1, x);
            box.y1 = LV_MIN(box.y1, y);
            box.x2 = LV_MAX(box.x2, x);
            box.y2 = LV_MAX(box.y2, y);
        }
    };
    int32_t base = arc->bg_angle_start + arc->rotation;
    int32_t r_in = LV_MAX(0, r - w);
    // The four corners of the ring section: outer and inner edge at both angles.
    add(base + lo, r);
    add(base + lo, r_in);
    add(base + hi, r);
    add(base + hi, r_in);
    /* The sector bulges out where it passes a quarter point. */
    for (int32_t q = 0; q < 720; q += 90) {
        // Running q over two turns finds quarter points past 360 too. Going from value 25 to 75 on
        // the default arc, base is 135 and the section 67..202, so q = 270 gives 135 and adds the
        // topmost point, which the corners alone would miss.
        int32_t rel = q - norm360(base);
        if (rel >= lo && rel <= hi)
            add(base + rel, r);
    }
    lv_area_increase(&box, w / 2 + 2, w / 2 + 2); /* rounded ends and anti-aliasing */
    lv_area_t knob;
    knob_area(arc, &knob);
    lv_area_join(&box, &box, &knob);
    // The old knob has to be cleared as well as the new one drawn, and either can reach beyond the
    // ring.
    lv_area_join(&box, &box, &old_knob);
    // Leaves room for what the knob's styles draw outside its box.
    int32_t ext = lv_obj_calculate_ext_draw_size(obj, LV_PART_KNOB) + 1;
    lv_area_increase(&box, ext, ext);
    lv_obj_invalidate_area(obj, &box);
}

void arc_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    // Starts as a 270 degree arc over 0..100. The default indicator, 135..270, does not correspond
    // to the stored value 0; value_unset keeps the two apart.
    lv_arc_t *arc = (lv_arc_t *)obj;
    arc->rotation = 0;
    arc->bg_angle_start = 135;
    arc->bg_angle_end = 45;
    /* Until a value is set the indicator shows its default range, the knob at its end. */
    arc->indic_angle_start = 135;
    arc->indic_angle_end = 270;
    arc->value_unset = 1;
    arc->min_value = 0;
    arc->max_value = 100;
    arc->value = 0;
    arc->mode = LV_ARC_MODE_NORMAL;
    arc->chg_rate = k_default_chg_rate;
    arc->min_close = 1;
    // The advanced hit test makes the object receive LV_EVENT_HIT_TEST, where presses off the ring
    // are refused.
    lv_obj_add_flag(obj, (lv_obj_flag_t)(LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_ADV_HITTEST));
    // Without these flags a drag along the arc turns the knob instead of scrolling the arc or
    // passing the scroll on to its parent.
    lv_obj_remove_flag(obj, (lv_obj_flag_t)(LV_OBJ_FLAG_SCROLL_CHAIN | LV_OBJ_FLAG_SCROLLABLE));
    value_update(arc);
}

/* Angle of point p relative to the background's start, 0..359 (the arc's rotation removed). */
int32_t rel_angle(lv_arc_t *arc, const lv_point_t &p)
{
    lv_point_t c;
    int32_t r;
    geometry(&arc->obj, &c, &r);
    double deg = atan2((double)(p.y - c.y), (double)(p.x - c.x)) * 180.0 / M_PI;
    int32_t a = (int32_t)lround(deg);
    // Taking off rotation and background start gives the distance along the arc. A point straight
    // above the centre is -90 degrees, and -90 - 135 = -225 becomes 135, the middle of the default
    // arc.
    return norm360(a - arc->rotation - arc->bg_angle_start);
}

// Moves the value towards pointer p. With first set the knob jumps straight there; later calls are
// held to the change rate.
void drag_to(lv_arc_t *arc, const lv_point_t &p, bool first)
{
    lv_obj_t *obj = &arc->obj;
    lv_point_t c;
    int32_t r;
    geometry(obj, &c, &r);
    /* Too near the centre the angle means nothing. */
    int32_t dx = p.x - c.x, dy = p.y - c.y;
    int32_t min_r = lv_obj_get_style_arc_width(obj, LV_PART_MAIN) / 2;
    // Compares squared distances in 64 bits, which saves a root. Returning here leaves last_tick
    // alone, so the time spent near the centre counts towards the next step.
    if ((int64_t)dx * dx + (int64_t)dy * dy < (int64_t)min_r * min_r)
        return;
    int32_t span = bg_span(arc);
    int32_t a = rel_angle(arc, p);
    if (a > span) {
        /* Outside the arc: stay at the end the pointer was last closest to. */
        a = arc->min_close ? 0 : span;
    } else {
        // Remembered for when the pointer enters the gap. With a span of 270, leaving at 260 holds
        // the maximum end and leaving at 20 the minimum one, so the value doesn't flip between
        // ends across the gap.
        arc->min_close = a < span / 2;
    }
    if (!first && arc->chg_rate) {
        uint32_t elaps = lv_tick_elaps(arc->last_tick);
        // Degrees allowed since the last update: 720 per second over 20 ms gives 14.
        int32_t max_step = (int32_t)((uint64_t)arc->chg_rate * elaps / 1000);
        // At least one degree each time. last_tick is reset on every update, so steps rounded down
        // to 0 would be lost and a slow rate might never move.
        if (max_step < 1)
            max_step = 1;
        int32_t delta = a - arc->last_angle;
        if (LV_ABS(delta) > max_step)
            a = arc->last_angle + (delta > 0 ? max_step : -max_step);
    }
    // Stores the limited angle, not the pointer's, so the next step continues from where the knob
    // has got to.
    arc->last_angle = a;
    arc->last_tick = lv_tick_get();
    int64_t range = (int64_t)arc->max_value - arc->min_value;
    // Adding half the span rounds to the nearest value. Value 25 is shown at 67 degrees, and (6700
    // + 135) / 270 gives 25 again, where plain division would give 24.
    int32_t v = arc->min_value + (int32_t)((a * range + span / 2) / span);
    if (arc->mode == LV_ARC_MODE_REVERSE)
        v = arc->max_value - (v - arc->min_value);
    v = LV_CLAMP(arc->min_value, v, arc->max_value);
    if (v != arc->value) {
        lv_arc_set_value(obj, v);
        // Sent last, so a handler that reads the arc sees the new value. Calls to lv_arc_set_value
        // from code send no event.
        lv_obj_send_event(obj, LV_EVENT_VALUE_CHANGED, nullptr);
    }
}

void arc_event(const lv_obj_class_t *, lv_event_t *e)
{
    // The base class handles the event first; with another result than LV_RESULT_OK the arc is not
    // touched any more.
    if (lv_obj_event_base(&lv_arc_class, e) != LV_RESULT_OK)
        return;
    lv_obj_t *obj = lv_event_get_current_target_obj(e);
    lv_arc_t *arc = (lv_arc_t *)obj;
    switch (lv_event_get_code(e)) {
    case LV_EVENT_REFR_EXT_DRAW_SIZE: {
        int32_t kp =
            LV_MAX(LV_MAX(lv_obj_get_style_pad_left(obj, LV_PART_KNOB), lv_obj_get_style_pad_right(obj, LV_PART_KNOB)),
                   LV_MAX(lv_obj_get_style_pad_top(obj, LV_PART_KNOB), lv_obj_get_style_pad_bottom(obj, LV_PART_KNOB)));
        // The knob's paddings push it beyond the object's edge, so that much room, with 2 pixels
        // to spare, is requested for drawing outside.
        lv_event_set_ext_draw_size(e, LV_MAX(0, kp) + 2 + lv_obj_calculate_ext_draw_size(obj, LV_PART_KNOB));
        break;
    }
    case LV_EVENT_HIT_TEST: {
        /* Only the ring (and the knob) takes presses, not the middle or the corners. */
        lv_hit_test_info_t *info = lv_event_get_hit_test_info(e);
        if (!info || !info->point)
            break;
        lv_point_t c;
        int32_t r;
        geometry(obj, &c, &r);
        int32_t w =
            LV_MAX(lv_obj_get_style_arc_width(obj, LV_PART_MAIN), lv_obj_get_style_arc_width(obj, LV_PART_INDICATOR));
        int32_t ext = LV_MAX(0, lv_obj_get_style_pad_left(obj, LV_PART_KNOB)) + w / 2;
        int64_t dx = info->point->x - c.x, dy = info->point->y - c.y;
        int64_t d2 = dx * dx + dy * dy;
        // With r = 50, width 10 and knob padding 2, ext is 7 and presses count from 33 to 57
        // pixels off the centre. The angle isn't checked, so the gap takes presses too and drag_to
        // moves them to one end.
        int64_t ro = r + ext, ri = LV_MAX(0, r - w - ext);
        lv_area_t knob;
        knob_area(arc, &knob);
        info->res = (d2 <= ro * ro && d2 >= ri * ri) || lv_area_is_point_on(&knob, info->point, LV_RADIUS_CIRCLE);
        break;
    }
    // The press itself already moves the knob. If no pointer position is available, dragging still
    // begins but the value stays.
    case LV_EVENT_PRESSED: {
        arc->dragging = 1;
        arc->last_tick = lv_tick_get();
        lv_point_t p;
        if (lv_widgets_get_pointer(&p))
            drag_to(arc, p, true);
        break;
    }
    case LV_EVENT_PRESSING: {
        lv_point_t p;
        if (arc->dragging && lv_widgets_get_pointer(&p))
            drag_to(arc, p, false);
        break;
    }
    case LV_EVENT_RELEASED:
    case LV_EVENT_PRESS_LOST:
        arc->dragging = 0;
        break;
    // The stored angles don't depend on size or style, and geometry is worked out at each use, so
    // a redraw is enough.
    case LV_EVENT_SIZE_CHANGED:
    case LV_EVENT_STYLE_CHANGED:
        lv_obj_invalidate(obj);
        break;
    case LV_EVENT_DRAW_MAIN: {
        lv_layer_t *layer = lv_event_get_layer(e);
        if (layer)
            draw_arc(arc, layer);
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" {

lv_obj_t *lv_arc_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_arc_class, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}

void lv_arc_set_start_angle(lv_obj_t *obj, lv_value_precise_t start)
{
    lv_arc_t *arc = as_arc(obj);
    if (!arc)
        return;
    // Lasts until value_update next runs with a value given, which replaces both indicator angles.
    arc->indic_angle_start = norm360((int32_t)start);
    lv_obj_invalidate(obj);
}

void lv_arc_set_end_angle(lv_obj_t *obj, lv_value_precise_t end)
{
    lv_arc_t *arc = as_arc(obj);
    if (!arc)
        return;
    int32_t e = (int32_t)end;
    // Tells a full circle from an empty one: with start 0, an end of 360 is kept as 360, while an
    // end of 0 equals the start and draws nothing.
    arc->indic_angle_end = e >= 360 && norm360(e) == arc->indic_angle_start ? arc->indic_angle_start + 360 : norm360(e);
    lv_obj_invalidate(obj);
}

void lv_arc_set_angles(lv_obj_t *obj, lv_value_precise_t start, lv_value_precise_t end)
{
    // The start must go first, because lv_arc_set_end_angle compares the end with it to recognise
    // a full circle.
    lv_arc_set_start_angle(obj, start);
    lv_arc_set_end_angle(obj, end);
}

void lv_arc_set_bg_start_angle(lv_obj_t *obj, lv_value_precise_t start)
{
    lv_arc_t *arc = as_arc(obj);
    if (!arc)
        return;
    // 360 is stored as 0, so a background of 0..360 becomes 0..0, which bg_span takes as a full
    // circle.
    arc->bg_angle_start = norm360((int32_t)start);
    value_update(arc);
}

void lv_arc_set_bg_end_angle(lv_obj_t *obj, lv_value_precise_t end)
{
    lv_arc_t *arc = as_arc(obj);
    if (!arc)
        return;
    arc->bg_angle_end = norm360((int32_t)end);
    value_update(arc);
}

void lv_arc_set_bg_angles(lv_obj_t *obj, lv_value_precise_t start, lv_value_precise_t end)
{
    lv_arc_t *arc = as_arc(obj);
    if (!arc)
        return;
    arc->bg_angle_start = norm360((int32_t)start);
    arc->bg_angle_end = norm360((int32_t)end);
    // Both angles are in place before the single update, so the indicator is never computed for a
    // half-changed background.
    value_update(arc);
}

void lv_arc_set_rotation(lv_obj_t *obj, int32_t rotation)
{
    lv_arc_t *arc = as_arc(obj);
    if (!arc)
        return;
    // The rotation isn't part of the stored angles, so they need no recomputing.
    arc->rotation = norm360(rotation);
    lv_obj_invalidate(obj);
}

void lv_arc_set_mode(lv_obj_t *obj, lv_arc_mode_t type)
{
    lv_arc_t *arc = as_arc(obj);
    // The unsigned cast also catches negative numbers; unknown modes are ignored and the old one
    // stays.
    if (!arc || (uint32_t)type > LV_ARC_MODE_REVERSE)
        return;
    arc->mode = type;
    value_update(arc);
}

void lv_arc_set_value(lv_obj_t *obj, int32_t value)
{
    lv_arc_t *arc = as_arc(obj);
    if (!arc)
        return;
    value = LV_CLAMP(arc->min_value, value, arc->max_value);
    // While no value has been given even an equal one goes on: setting 0 on a new arc must replace
    // the default indicator.
    if (value == arc->value && !arc->value_unset)
        return;
    // Knob angle and area have to be taken before the value changes, as both are derived from the
    // indicator angles that value_update overwrites.
    int32_t old_angle = knob_angle(arc);
    lv_area_t old_knob;
    knob_area(arc, &old_knob);
    arc->value = value;
    arc->value_unset = 0;
    value_update(arc, false);
    invalidate_change(arc, old_angle, old_knob);
}

void lv_arc_set_range(lv_obj_t *obj, int32_t min, int32_t max)
{
    lv_arc_t *arc = as_arc(obj);
    if (!arc)
        return;
    if (min > max) {
        int32_t t = min;
        min = max;
        max = t;
    }
    arc->min_value = min;
    arc->max_value = max;
    arc->value = LV_CLAMP(min, arc->value, max);
    // From here on the indicator follows the value, even if lv_arc_set_value was never called: a
    // new arc with range 0..50 shows value 0.
    arc->value_unset = 0; /* the value is the range's nearest now */
    value_update(arc);
}

// A minimum above the current maximum swaps the two: 150 on a range of 0..100 gives 100..150.
void lv_arc_set_min_value(lv_obj_t *obj, int32_t min)
{
    lv_arc_t *arc = as_arc(obj);
    if (arc)
        lv_arc_set_range(obj, min, arc->max_value);
}

void lv_arc_set_max_value(lv_obj_t *obj, int32_t max)
{
    lv_arc_t *arc = as_arc(obj);
    if (arc)
        lv_arc_set_range(obj, arc->min_value, max);
}

void lv_arc_set_change_rate(lv_obj_t *obj, uint32_t rate)
{
    lv_arc_t *arc = as_arc(obj);
    // Read at each drag step, so it takes effect within a drag already going on.
    if (arc)
        arc->chg_rate = rate;
}

void lv_arc_set_knob_offset(lv_obj_t *obj, int32_t offset)
{
    lv_arc_t *arc = as_arc(obj);
    if (!arc)
        return;
    arc->knob_offset = offset;
    lv_obj_invalidate(obj);
}

lv_value_precise_t lv_arc_get_angle_start(lv_obj_t *obj)
{
    lv_arc_t *arc = as_arc(obj);
    return arc ? arc->indic_angle_start : 0;
}

lv_value_precise_t lv_arc_get_angle_end(lv_obj_t *obj)
{
    lv_arc_t *arc = as_arc(obj);
    // Is 360 or more for a full indicator, otherwise 0..359.
    return arc ? arc->indic_angle_end : 0;
}

lv_value_precise_t lv_arc_get_bg_angle_start(lv_obj_t *obj)
{
    lv_arc_t *arc = as_arc(obj);
    return arc ? arc->bg_angle_start : 0;
}

lv_value_precise_t lv_arc_get_bg_angle_end(lv_obj_t *obj)
{
    lv_arc_t *arc = as_arc(obj);
    return arc ? arc->bg_angle_end : 0;
}

int32_t lv_arc_get_value(const lv_obj_t *obj)
{
    lv_arc_t *arc = as_arc(obj);
    return arc ? arc->value : 0;
}

int32_t lv_arc_get_min_value(const lv_obj_t *obj)
{
    lv_arc_t *arc = as_arc(obj);
    return arc ? arc->min_value : 0;
}

int32_t lv_arc_get_max_value(const lv_obj_t *obj)
{
    lv_arc_t *arc = as_arc(obj);
    return arc ? arc->max_value : 0;
}

lv_arc_mode_t lv_arc_get_mode(const lv_obj_t *obj)
{
    lv_arc_t *arc = as_arc(obj);
    return arc ? arc->mode : LV_ARC_MODE_NORMAL;
}

int32_t lv_arc_get_rotation(const lv_obj_t *obj)
{
    lv_arc_t *arc = as_arc(obj);
    return arc ? arc->rotation : 0;
}

int32_t lv_arc_get_knob_offset(const lv_obj_t *obj)
{
    lv_arc_t *arc = as_arc(obj);
    return arc ? arc->knob_offset : 0;
}

} /* extern "C" */
