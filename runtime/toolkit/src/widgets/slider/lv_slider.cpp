/**
 * @file lv_slider.cpp
 * Slider widget: a bar with a knob at the value (and one at the start value in RANGE mode).
 */
#include "lv_slider.h"
#include "../bar/lv_bar_private.h"
#include "../lv_widgets_private.h"

namespace
{

// Builds a draggable slider on top of the bar, which keeps the values, range, mode and
// orientation; the slider adds only drag state and the knob rectangles. A press picks a knob, and
// each pointer move turns the position into a value, stores it through the bar's setters and
// reports a change. Drawing goes the other way: the bar's indicator area is computed from the
// stored values and the knobs are centred on its ends. The public setters and getters forward to
// the bar, so the two widgets share one set of values.
struct lv_slider_t {
    // Must stay the first member: the code casts freely between lv_obj_t, lv_bar_t and lv_slider_t
    // pointers to the same address.
    lv_bar_t bar;
    // Both knob areas are rewritten on each draw; this one only in RANGE mode, so in other modes
    // it keeps its earlier contents.
    lv_area_t left_knob_area;
    lv_area_t right_knob_area;
    uint8_t dragging : 1;
    uint8_t left_knob_focus : 1; /* the start-value knob is being dragged (RANGE mode) */
};

void slider_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void slider_event(const lv_obj_class_t *, lv_event_t *e);

} // namespace

extern "C" const lv_obj_class_t lv_slider_class = {
    .base_class = &lv_bar_class,
    .constructor_cb = slider_constructor,
    .event_cb = slider_event,
    .name = "lv_slider",
    .editable = LV_OBJ_CLASS_EDITABLE_TRUE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_TRUE,
    .instance_size = sizeof(lv_slider_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

lv_slider_t *as_slider(const lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_slider_class) ? (lv_slider_t *)obj : nullptr;
}

void slider_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    /* Dragging the knob must not scroll the parents. */
    lv_obj_remove_flag(obj, (lv_obj_flag_t)(LV_OBJ_FLAG_SCROLL_CHAIN | LV_OBJ_FLAG_SCROLLABLE));
    lv_obj_add_flag(obj, LV_OBJ_FLAG_SCROLL_ON_FOCUS);
}

// Largest of the four knob paddings. One figure serves all sides because the extra draw size is a
// single margin around the object.
int32_t knob_pad_max(lv_obj_t *obj)
{
    int32_t l = lv_obj_get_style_pad_left(obj, LV_PART_KNOB), r = lv_obj_get_style_pad_right(obj, LV_PART_KNOB);
    int32_t t = lv_obj_get_style_pad_top(obj, LV_PART_KNOB), b = lv_obj_get_style_pad_bottom(obj, LV_PART_KNOB);
    return LV_MAX(LV_MAX(l, r), LV_MAX(t, b));
}

/* Knob centred on the indicator's end at pos (x for horizontal, y for vertical sliders). */
void knob_area(lv_obj_t *obj, int32_t pos, bool vertical, lv_area_t *knob)
{
    int32_t w = lv_obj_get_width(obj), h = lv_obj_get_height(obj);
    // The knob is a square as wide as the bar is thick. With a thickness of 10 and pos 100 it
    // covers 95 to 104 along the bar, before padding.
    int32_t size = vertical ? w : h;
    if (!vertical) {
        knob->x1 = pos - size / 2;
        knob->x2 = knob->x1 + size - 1;
        knob->y1 = obj->coords.y1;
        knob->y2 = obj->coords.y2;
    } else {
        knob->y1 = pos - size / 2;
        knob->y2 = knob->y1 + size - 1;
        knob->x1 = obj->coords.x1;
        knob->x2 = obj->coords.x2;
    }
    // Padding on the KNOB part enlarges the knob outwards; negative padding would shrink it.
    knob->x1 -= lv_obj_get_style_pad_left(obj, LV_PART_KNOB);
    knob->x2 += lv_obj_get_style_pad_right(obj, LV_PART_KNOB);
    knob->y1 -= lv_obj_get_style_pad_top(obj, LV_PART_KNOB);
    knob->y2 += lv_obj_get_style_pad_bottom(obj, LV_PART_KNOB);
}

void draw_knobs(lv_slider_t *s, lv_layer_t *layer)
{
    lv_obj_t *obj = &s->bar.obj;
    lv_area_t indic;
    lv_bar_calc_indicator(obj, &indic);
    bool vertical = lv_bar_is_vertical(obj);
    bool rev = s->bar.val_reversed;
    /* The value's knob sits at the indicator's growing end. */
    int32_t value_pos, start_pos;
    // Positions are edges, not pixels, hence the + 1 on x2 and y2: an indicator from x 10 to 59
    // puts the value's knob at 60. Vertical sliders grow upwards, so y1 is the value's end unless
    // the direction is reversed.
    if (!vertical) {
        value_pos = rev ? indic.x1 : indic.x2 + 1;
        start_pos = rev ? indic.x2 + 1 : indic.x1;
    } else {
        value_pos = rev ? indic.y2 + 1 : indic.y1;
        start_pos = rev ? indic.y1 : indic.y2 + 1;
    }
    knob_area(obj, value_pos, vertical, &s->right_knob_area);
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    lv_obj_init_draw_rect_dsc(obj, LV_PART_KNOB, &d);
    lv_draw_rect(layer, &d, &s->right_knob_area);
    // The start knob is painted second and so lies over the value's knob where they overlap. It
    // reuses the same descriptor, so both look alike.
    if (s->bar.mode == LV_BAR_MODE_RANGE) {
        knob_area(obj, start_pos, vertical, &s->left_knob_area);
        lv_draw_rect(layer, &d, &s->left_knob_area);
    }
}

/* Value under the pointer point p. */
int32_t value_at(lv_slider_t *s, const lv_point_t &p)
{
    lv_obj_t *obj = &s->bar.obj;
    lv_area_t content;
    lv_obj_get_content_coords(obj, &content);
    bool vertical = lv_bar_is_vertical(obj);
    int32_t len = vertical ? lv_area_get_height(&content) : lv_area_get_width(&content);
    // Without any length to divide by, the minimum is returned.
    if (len <= 0)
        return s->bar.min_value;
    // Distance from the minimum's end: measured from the left edge, or from the bottom edge
    // upwards. A reversed slider then flips it.
    int32_t along = vertical ? content.y2 + 1 - p.y : p.x - content.x1;
    if (s->bar.val_reversed)
        along = len - along;
    // A pointer dragged past either end holds the value at that limit.
    along = LV_CLAMP(0, along, len);
    // Widened to 64 bits so that neither the range nor its product with the distance overflows.
    // With a length of 200, a range of 0 to 100 and the pointer 51 px in, (5100 + 100) / 200 gives
    // 26.
    int64_t range = (int64_t)s->bar.max_value - s->bar.min_value;
    /* Rounded to the nearest value. */
    return s->bar.min_value + (int32_t)((along * range + len / 2) / len);
}

// Moves the knob chosen at the press to the pointer. The start value is capped at the current
// value, so its knob cannot be dragged past the other one.
void drag_to(lv_slider_t *s, const lv_point_t &p, lv_event_t *e)
{
    lv_obj_t *obj = &s->bar.obj;
    int32_t v = value_at(s, p);
    int32_t before = s->left_knob_focus ? s->bar.start_value : s->bar.cur_value;
    if (s->left_knob_focus)
        lv_bar_set_start_value(obj, LV_MIN(v, s->bar.cur_value), LV_ANIM_OFF);
    else
        lv_bar_set_value(obj, v, LV_ANIM_OFF);
    // The stored value is read back and compared rather than v, so the event is sent only when the
    // bar's value really changed, not on each pointer move.
    int32_t after = s->left_knob_focus ? s->bar.start_value : s->bar.cur_value;
    if (after != before)
        lv_obj_send_event(obj, LV_EVENT_VALUE_CHANGED, nullptr);
    LV_UNUSED(e);
}

void slider_event(const lv_obj_class_t *, lv_event_t *e)
{
    // The bar's handling runs first, so the knobs are painted over what it draws; any result other
    // than OK ends the processing here.
    if (lv_obj_event_base(&lv_slider_class, e) != LV_RESULT_OK)
        return;
    lv_obj_t *obj = lv_event_get_current_target_obj(e);
    lv_slider_t *s = (lv_slider_t *)obj;
    switch (lv_event_get_code(e)) {
    case LV_EVENT_REFR_EXT_DRAW_SIZE: {
        // Negative padding can make this sum negative; it is clamped below so that it never eats
        // into the half knob.
        int32_t knob = knob_pad_max(obj) + lv_obj_calculate_ext_draw_size(obj, LV_PART_KNOB);
        /* The knob is as large as the bar is thick and hangs half out at the ends. */
        int32_t half = LV_MIN(lv_obj_get_width(obj), lv_obj_get_height(obj)) / 2 + 1;
        // The extra pixel in half covers odd sizes: a knob 11 thick centred on the edge after the
        // last pixel reaches 6 px beyond it, while 11 / 2 is 5.
        lv_event_set_ext_draw_size(e, LV_MAX(0, knob) + half);
        break;
    }
    // The overhang depends on the bar's thickness, so a resize makes the old extra draw size
    // stale.
    case LV_EVENT_SIZE_CHANGED:
        lv_obj_refresh_ext_draw_size(obj);
        break;
    case LV_EVENT_PRESSED: {
        lv_point_t p;
        s->dragging = 1;
        // Reset before the pointer is read: outside RANGE mode, or when there is no pointer, the
        // drag applies to the current value.
        s->left_knob_focus = 0;
        if (!lv_widgets_get_pointer(&p))
            break;
        if (s->bar.mode == LV_BAR_MODE_RANGE) {
            /* The nearer knob follows the pointer; between them, the one on the pointer's side. */
            int32_t v = value_at(s, p);
            int32_t ds = LV_ABS(v - s->bar.start_value), dv = LV_ABS(v - s->bar.cur_value);
            // With values 20 and 80, a press at 30 takes the start knob (10 against 50), and a tie
            // at 50 takes the value's knob. When both knobs sit at 40, a press at 35 takes the
            // start knob and one at 45 the other, so they can be pulled apart either way.
            s->left_knob_focus = ds < dv || (ds == dv && v < s->bar.start_value);
        }
        drag_to(s, p, e);
        break;
    }
    case LV_EVENT_PRESSING: {
        lv_point_t p;
        // The knob choice is kept for the whole drag, even when the pointer comes nearer to the
        // other knob.
        if (s->dragging && lv_widgets_get_pointer(&p))
            drag_to(s, p, e);
        break;
    }
    case LV_EVENT_RELEASED:
    // Losing the press ends the drag just like a release; the last value set stays.
    case LV_EVENT_PRESS_LOST:
        s->dragging = 0;
        s->left_knob_focus = 0;
        break;
    case LV_EVENT_DRAW_MAIN: {
        lv_layer_t *layer = lv_event_get_layer(e);
        if (layer)
            draw_knobs(s, layer);
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" {

lv_obj_t *lv_slider_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_slider_class, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}

void lv_slider_set_value(lv_obj_t *obj, int32_t value, lv_anim_enable_t anim)
{
    lv_bar_set_value(obj, value, anim);
}

void lv_slider_set_start_value(lv_obj_t *obj, int32_t value, lv_anim_enable_t anim)
{
    lv_bar_set_start_value(obj, value, anim);
}

void lv_slider_set_range(lv_obj_t *obj, int32_t min, int32_t max)
{
    lv_bar_set_range(obj, min, max);
}

void lv_slider_set_min_value(lv_obj_t *obj, int32_t min)
{
    lv_bar_set_min_value(obj, min);
}

void lv_slider_set_max_value(lv_obj_t *obj, int32_t max)
{
    lv_bar_set_max_value(obj, max);
}

void lv_slider_set_mode(lv_obj_t *obj, lv_slider_mode_t mode)
{
    // The slider's mode and orientation enums are defined from the bar's constants, so these casts
    // keep the meaning in both directions.
    lv_bar_set_mode(obj, (lv_bar_mode_t)mode);
}

void lv_slider_set_orientation(lv_obj_t *obj, lv_slider_orientation_t orientation)
{
    lv_bar_set_orientation(obj, (lv_bar_orientation_t)orientation);
    // A plain bar is accepted above but has no knobs, so only sliders refresh their draw margin.
    if (as_slider(obj))
        lv_obj_refresh_ext_draw_size(obj);
}

int32_t lv_slider_get_value(const lv_obj_t *obj)
{
    return lv_bar_get_value(obj);
}

int32_t lv_slider_get_start_value(const lv_obj_t *obj)
{
    return lv_bar_get_start_value(obj);
}

int32_t lv_slider_get_left_value(const lv_obj_t *obj)
{
    return lv_slider_get_start_value(obj);
}

int32_t lv_slider_get_min_value(const lv_obj_t *obj)
{
    return lv_bar_get_min_value(obj);
}

int32_t lv_slider_get_max_value(const lv_obj_t *obj)
{
    return lv_bar_get_max_value(obj);
}

lv_slider_mode_t lv_slider_get_mode(lv_obj_t *obj)
{
    return (lv_slider_mode_t)lv_bar_get_mode(obj);
}

lv_slider_orientation_t lv_slider_get_orientation(lv_obj_t *obj)
{
    return (lv_slider_orientation_t)lv_bar_get_orientation(obj);
}

bool lv_slider_is_dragged(const lv_obj_t *obj)
{
    lv_slider_t *s = as_slider(obj);
    // False for an object that is not a slider. The flag is set by the press itself, even if the
    // value has not changed.
    return s && s->dragging;
}

} /* extern "C" */
