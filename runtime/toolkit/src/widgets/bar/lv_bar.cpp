/**
 * @file lv_bar.cpp
 * Bar widget.
 */
#include "lv_bar_private.h"
#include "../lv_widgets_private.h"
#include "../../misc/lv_anim.h"

namespace
{

// Shows a value, or a section between two values, as a filled part of the bar, with optional
// animation. Setters clamp the new value and hand it to set_animated, which stores it at once and
// lets an animation move the drawn position after it. lv_bar_calc_indicator turns the drawn
// positions into an area, used both for drawing and for finding what to redraw. draw_indicator
// records the area it drew, and invalidate_value compares it with the current one to redraw just
// around the ends that moved. Value and start value have separate animation states, so they can
// move independently.
void bar_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void bar_destructor(const lv_obj_class_t *, lv_obj_t *obj);
void bar_event(const lv_obj_class_t *, lv_event_t *e);

} // namespace

// The destructor is needed because running animations point into the instance; instance_size must
// cover the whole lv_bar_t, including those animation states.
extern "C" const lv_obj_class_t lv_bar_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = bar_constructor,
    .destructor_cb = bar_destructor,
    .event_cb = bar_event,
    .name = "lv_bar",
    .width_def = LV_DPI_DEF * 2,
    .height_def = LV_DPI_DEF / 10,
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_FALSE,
    .instance_size = sizeof(lv_bar_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

// Gives nullptr for other classes, on which the setters do nothing and the getters return their
// defaults.
lv_bar_t *as_bar(const lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_bar_class) ? (lv_bar_t *)obj : nullptr;
}

/* The value drawn now: the animation's position while one runs. */
int32_t shown(const lv_bar_anim_t &a, int32_t value)
{
    if (a.anim_state == LV_BAR_ANIM_STATE_INV)
        return value;
    // anim_state counts in 256ths of the way: from 20 to 80 at state 128 it gives 20 + (60 * 128
    // >> 8) = 50.
    return a.anim_start + (int32_t)(((int64_t)(a.anim_end - a.anim_start) * a.anim_state) >> 8);
}

/* Redraw what a value change touches: around the indicator ends that moved (the rounded end,
 * a slider's knob), across the whole thickness of the bar. */
void invalidate_value(lv_bar_t *bar)
{
    lv_obj_t *obj = &bar->obj;
    // Until the indicator has been drawn once there is no old area to compare with, so the whole
    // bar is redrawn.
    if (!bar->indic_drawn) {
        lv_obj_invalidate(obj);
        return;
    }
    lv_area_t now;
    lv_bar_calc_indicator(obj, &now);
    const lv_area_t &old = bar->indic_area;
    bool vertical = lv_bar_is_vertical(obj);
    // The short side covers a rounded end or a knob around the moved edge, plus what is drawn
    // outside the bar.
    int32_t margin = LV_MIN(lv_obj_get_width(obj), lv_obj_get_height(obj)) + lv_obj_get_ext_draw_size(obj) + 2;
    int32_t ends_old[2] = {vertical ? old.y1 : old.x1, vertical ? old.y2 : old.x2};
    int32_t ends_now[2] = {vertical ? now.y1 : now.x1, vertical ? now.y2 : now.x2};
    lv_area_t cross = obj->coords;
    int32_t ext = lv_obj_get_ext_draw_size(obj);
    lv_area_increase(&cross, ext, ext);
    // Each end is handled by itself, so a change at one end leaves the other alone. On a 200 by 10
    // bar without extra draw size the margin is 12, and an end moving from 50 to 80 redraws
    // 38..92.
    for (int i = 0; i < 2; i++) {
        if (ends_old[i] == ends_now[i])
            continue;
        int32_t lo = LV_MIN(ends_old[i], ends_now[i]) - margin, hi = LV_MAX(ends_old[i], ends_now[i]) + margin;
        lv_area_t a = cross;
        if (vertical) {
            a.y1 = lo;
            a.y2 = hi;
        } else {
            a.x1 = lo;
            a.x2 = hi;
        }
        lv_obj_invalidate_area(obj, &a);
    }
}

// The animated variable is the lv_bar_anim_t, not the bar, which keeps the value's and the start
// value's animations apart; its bar member leads back to the object.
void anim_exec(void *var, int32_t v)
{
    lv_bar_anim_t *a = (lv_bar_anim_t *)var;
    a->anim_state = v;
    invalidate_value((lv_bar_t *)a->bar);
}

// Runs when an animation ends and when it is deleted. Resetting the state makes shown return the
// stored value again. A bar being deleted is no longer redrawn.
void anim_deleted(lv_anim_t *anim)
{
    lv_bar_anim_t *a = (lv_bar_anim_t *)lv_anim_get_var(anim);
    a->anim_state = LV_BAR_ANIM_STATE_INV;
    if (!a->bar->is_deleting)
        invalidate_value((lv_bar_t *)a->bar);
}

// Stores new_value in *value right away, so getters return the target while the drawing is still
// on its way.
void set_animated(lv_bar_t *bar, int32_t *value, int32_t new_value, lv_bar_anim_t *a, lv_anim_enable_t en)
{
    uint32_t duration = lv_widgets_anim_duration(&bar->obj);
    if (en == LV_ANIM_OFF || duration == 0) {
        lv_anim_delete(a, anim_exec);
        a->anim_state = LV_BAR_ANIM_STATE_INV;
        *value = new_value;
        invalidate_value(bar);
        return;
    }
    /* A running animation continues from where it is drawn now. */
    int32_t from = shown(*a, *value);
    lv_anim_delete(a, anim_exec);
    *value = new_value;
    // The bar already shows the new value, so there is nothing to animate.
    if (from == new_value) {
        a->anim_state = LV_BAR_ANIM_STATE_INV;
        invalidate_value(bar);
        return;
    }
    a->anim_start = from;
    a->anim_end = new_value;
    // Set after the deletion above, which resets the state, and before the start, so a redraw in
    // between shows the old position and not the target.
    a->anim_state = 0;
    lv_anim_t anim;
    lv_anim_init(&anim);
    lv_anim_set_var(&anim, a);
    lv_anim_set_exec_cb(&anim, anim_exec);
    lv_anim_set_values(&anim, 0, LV_BAR_ANIM_STATE_END);
    lv_anim_set_duration(&anim, duration);
    lv_anim_set_deleted_cb(&anim, anim_deleted);
    lv_anim_set_path_cb(&anim, lv_anim_path_ease_out);
    lv_anim_start(&anim);
}

void bar_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_bar_t *bar = (lv_bar_t *)obj;
    bar->min_value = 0;
    bar->max_value = 100;
    bar->cur_value = 0;
    bar->start_value = 0;
    bar->mode = LV_BAR_MODE_NORMAL;
    bar->orientation = LV_BAR_ORIENTATION_AUTO;
    // Both states carry the object's pointer, from which the animation callbacks find the bar, and
    // start out as not running.
    bar->cur_value_anim = {obj, 0, 0, LV_BAR_ANIM_STATE_INV};
    bar->start_value_anim = {obj, 0, 0, LV_BAR_ANIM_STATE_INV};
    lv_obj_remove_flag(obj, (lv_obj_flag_t)(LV_OBJ_FLAG_CHECKABLE | LV_OBJ_FLAG_SCROLLABLE));
    lv_obj_add_flag(obj, LV_OBJ_FLAG_SCROLL_ON_FOCUS);
}

void bar_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_bar_t *bar = (lv_bar_t *)obj;
    // A null callback matches every animation of that variable. They must be gone before the
    // instance is freed, since they write into it.
    lv_anim_delete(&bar->cur_value_anim, nullptr);
    lv_anim_delete(&bar->start_value_anim, nullptr);
}

void draw_indicator(lv_bar_t *bar, lv_layer_t *layer)
{
    lv_obj_t *obj = &bar->obj;
    lv_area_t indic;
    lv_bar_calc_indicator(obj, &indic);
    // Recorded before the check for an empty area, so that a later change is compared with what is
    // really on screen, even if that was nothing.
    bar->indic_area = indic;
    bar->indic_drawn = true;
    if (lv_area_get_width(&indic) <= 0 || lv_area_get_height(&indic) <= 0)
        return;
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    lv_obj_init_draw_rect_dsc(obj, LV_PART_INDICATOR, &d);
    /* A rounded indicator never has a larger radius than its own short side allows, nor than the bar. */
    int32_t short_side = LV_MIN(lv_area_get_width(&indic), lv_area_get_height(&indic));
    // A piece 4 wide and 10 high gets a radius of at most 2.
    d.radius = LV_MIN(d.radius, short_side / 2);
    lv_draw_rect(layer, &d, &indic);
}

void bar_event(const lv_obj_class_t *, lv_event_t *e)
{
    // The base class comes first, so the indicator is drawn over whatever the base class draws for
    // the bar.
    if (lv_obj_event_base(&lv_bar_class, e) != LV_RESULT_OK)
        return;
    lv_obj_t *obj = lv_event_get_current_target_obj(e);
    lv_bar_t *bar = (lv_bar_t *)obj;
    switch (lv_event_get_code(e)) {
    case LV_EVENT_REFR_EXT_DRAW_SIZE: {
        /* The indicator may be larger than the bar (negative paddings) and carry a shadow or outline. */
        int32_t pad = -LV_MIN(
            LV_MIN(lv_obj_get_style_pad_left(obj, LV_PART_MAIN), lv_obj_get_style_pad_right(obj, LV_PART_MAIN)),
            LV_MIN(lv_obj_get_style_pad_top(obj, LV_PART_MAIN), lv_obj_get_style_pad_bottom(obj, LV_PART_MAIN)));
        // A smallest padding of -4 lets the indicator stick out by 4; positive paddings would
        // count as negative here and are raised to 0.
        lv_event_set_ext_draw_size(e, LV_MAX(0, pad) + lv_obj_calculate_ext_draw_size(obj, LV_PART_INDICATOR));
        break;
    }
    case LV_EVENT_SIZE_CHANGED:
    case LV_EVENT_STYLE_CHANGED:
        lv_obj_invalidate(obj);
        break;
    case LV_EVENT_DRAW_MAIN: {
        lv_layer_t *layer = lv_event_get_layer(e);
        if (layer)
            draw_indicator(bar, layer);
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" {

bool lv_bar_is_vertical(const lv_obj_t *obj)
{
    lv_bar_t *bar = as_bar(obj);
    if (!bar)
        return false;
    if (bar->orientation == LV_BAR_ORIENTATION_VERTICAL)
        return true;
    if (bar->orientation == LV_BAR_ORIENTATION_HORIZONTAL)
        return false;
    // In automatic mode the current size decides; a square bar counts as horizontal.
    return lv_area_get_height(&obj->coords) > lv_area_get_width(&obj->coords);
}

// Uses the positions drawn now, so during an animation the area follows it. A null indic or an
// object that is not a bar leaves the output untouched.
void lv_bar_calc_indicator(lv_obj_t *obj, lv_area_t *indic)
{
    lv_bar_t *bar = as_bar(obj);
    if (!bar || !indic)
        return;
    lv_area_t content;
    lv_obj_get_content_coords(obj, &content);
    *indic = content;
    bool vertical = lv_bar_is_vertical(obj);
    int32_t len = vertical ? lv_area_get_height(&content) : lv_area_get_width(&content);
    int64_t range = (int64_t)bar->max_value - bar->min_value;
    int32_t cur = shown(bar->cur_value_anim, bar->cur_value);
    int32_t start;
    // The start is the animated start value in range mode, and 0 moved into the range in
    // symmetrical mode: with 10..100 that is 10, the same as in normal mode.
    if (bar->mode == LV_BAR_MODE_RANGE)
        start = shown(bar->start_value_anim, bar->start_value);
    else if (bar->mode == LV_BAR_MODE_SYMMETRICAL)
        start = LV_CLAMP(bar->min_value, 0, bar->max_value);
    else
        start = bar->min_value;
    if (range <= 0 || len <= 0) {
        /* an empty range fills nothing */
        if (vertical)
            indic->y2 = indic->y1 - 1;
        else
            indic->x2 = indic->x1 - 1;
        return;
    }
    // Sorted because in symmetrical mode the value can lie below the start, and in range mode two
    // animations may cross.
    int32_t a = LV_MIN(start, cur), b = LV_MAX(start, cur);
    // Pixels from the range's minimum. For -50..100 in symmetrical mode, 200 pixels long and at
    // -20, the section -20..0 gives 40 and 66.
    int32_t pa = (int32_t)(((int64_t)(a - bar->min_value) * len) / range);
    int32_t pb = (int32_t)(((int64_t)(b - bar->min_value) * len) / range);
    /* Horizontal bars grow to the right, vertical ones upwards; a reversed range the other way. */
    bool from_far_end = vertical != bar->val_reversed;
    // Area ends are inclusive, so the far one is taken one pixel short and equal positions give an
    // empty area. On x 0..199 with 25 of 0..100 the bar covers 0..49, or 150..199 when reversed.
    if (!vertical) {
        if (!from_far_end) {
            indic->x1 = content.x1 + pa;
            indic->x2 = content.x1 + pb - 1;
        } else {
            indic->x2 = content.x2 - pa;
            indic->x1 = content.x2 - pb + 1;
        }
    } else {
        if (from_far_end) {
            indic->y2 = content.y2 - pa;
            indic->y1 = content.y2 - pb + 1;
        } else {
            indic->y1 = content.y1 + pa;
            indic->y2 = content.y1 + pb - 1;
        }
    }
}

lv_obj_t *lv_bar_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_bar_class, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}

void lv_bar_set_value(lv_obj_t *obj, int32_t value, lv_anim_enable_t anim)
{
    lv_bar_t *bar = as_bar(obj);
    if (!bar)
        return;
    // Clamped to the range first and then, in range mode, raised to the start value: with start
    // 30, a value of 10 becomes 30.
    value = LV_CLAMP(bar->min_value, value, bar->max_value);
    if (bar->mode == LV_BAR_MODE_RANGE && value < bar->start_value)
        value = bar->start_value;
    // A running animation already heads for cur_value, so it goes on undisturbed.
    if (value == bar->cur_value)
        return;
    set_animated(bar, &bar->cur_value, value, &bar->cur_value_anim, anim);
}

void lv_bar_set_start_value(lv_obj_t *obj, int32_t start_value, lv_anim_enable_t anim)
{
    lv_bar_t *bar = as_bar(obj);
    // The start value can be changed in range mode only; in the other modes it stays at the
    // minimum.
    if (!bar || bar->mode != LV_BAR_MODE_RANGE)
        return;
    start_value = LV_CLAMP(bar->min_value, start_value, bar->max_value);
    // Limited by the value's target, not by the position drawn at the moment.
    if (start_value > bar->cur_value)
        start_value = bar->cur_value;
    if (start_value == bar->start_value)
        return;
    set_animated(bar, &bar->start_value, start_value, &bar->start_value_anim, anim);
}

void lv_bar_set_range(lv_obj_t *obj, int32_t min, int32_t max)
{
    lv_bar_t *bar = as_bar(obj);
    if (!bar)
        return;
    // Limits are stored in ascending order with the direction in a flag, so clamping and scaling
    // work the same both ways: 100..0 becomes 0..100 reversed.
    bool reversed = min > max;
    int32_t lo = LV_MIN(min, max), hi = LV_MAX(min, max);
    if (bar->min_value == lo && bar->max_value == hi && bar->val_reversed == reversed)
        return;
    bar->min_value = lo;
    bar->max_value = hi;
    bar->val_reversed = reversed;
    bar->cur_value = LV_CLAMP(lo, bar->cur_value, hi);
    bar->start_value = LV_CLAMP(lo, bar->start_value, hi);
    if (bar->mode != LV_BAR_MODE_RANGE)
        bar->start_value = lo;
    // Keeps start_value at or below cur_value, which the range mode's setters rely on.
    if (bar->start_value > bar->cur_value)
        bar->start_value = bar->cur_value;
    // The animations aim at values of the old range. Deleting them calls anim_deleted, which
    // returns the drawing to the values just clamped.
    lv_anim_delete(&bar->cur_value_anim, anim_exec);
    lv_anim_delete(&bar->start_value_anim, anim_exec);
    lv_obj_invalidate(obj);
}

// On a reversed bar the caller's minimum is the larger limit, so the other one is min_value. After
// a range of 100..0, a minimum of 200 calls lv_bar_set_range with 200 and 0 and keeps the
// direction.
void lv_bar_set_min_value(lv_obj_t *obj, int32_t min)
{
    lv_bar_t *bar = as_bar(obj);
    if (bar)
        lv_bar_set_range(obj, min, bar->val_reversed ? bar->min_value : bar->max_value);
}

void lv_bar_set_max_value(lv_obj_t *obj, int32_t max)
{
    lv_bar_t *bar = as_bar(obj);
    if (bar)
        lv_bar_set_range(obj, bar->val_reversed ? bar->max_value : bar->min_value, max);
}

void lv_bar_set_mode(lv_obj_t *obj, lv_bar_mode_t mode)
{
    lv_bar_t *bar = as_bar(obj);
    if (!bar || (uint32_t)mode > LV_BAR_MODE_RANGE)
        return;
    bar->mode = mode;
    // Leaving range mode drops the start value, so a later return to it begins at the minimum.
    if (mode != LV_BAR_MODE_RANGE)
        bar->start_value = bar->min_value;
    lv_obj_invalidate(obj);
}

void lv_bar_set_orientation(lv_obj_t *obj, lv_bar_orientation_t orientation)
{
    lv_bar_t *bar = as_bar(obj);
    if (!bar || (uint32_t)orientation > LV_BAR_ORIENTATION_VERTICAL)
        return;
    bar->orientation = orientation;
    lv_obj_invalidate(obj);
}

int32_t lv_bar_get_value(const lv_obj_t *obj)
{
    lv_bar_t *bar = as_bar(obj);
    // The target value, even while an animation still shows another.
    return bar ? bar->cur_value : 0;
}

int32_t lv_bar_get_start_value(const lv_obj_t *obj)
{
    lv_bar_t *bar = as_bar(obj);
    if (!bar)
        return 0;
    return bar->mode == LV_BAR_MODE_RANGE ? bar->start_value : bar->min_value;
}

int32_t lv_bar_get_min_value(const lv_obj_t *obj)
{
    lv_bar_t *bar = as_bar(obj);
    // The smaller limit, also on a reversed bar: a range set as 100..0 returns 0 here.
    return bar ? bar->min_value : 0;
}

int32_t lv_bar_get_max_value(const lv_obj_t *obj)
{
    lv_bar_t *bar = as_bar(obj);
    return bar ? bar->max_value : 0;
}

lv_bar_mode_t lv_bar_get_mode(lv_obj_t *obj)
{
    lv_bar_t *bar = as_bar(obj);
    return bar ? bar->mode : LV_BAR_MODE_NORMAL;
}

lv_bar_orientation_t lv_bar_get_orientation(lv_obj_t *obj)
{
    lv_bar_t *bar = as_bar(obj);
    return bar ? bar->orientation : LV_BAR_ORIENTATION_AUTO;
}

bool lv_bar_is_symmetrical(lv_obj_t *obj)
{
    lv_bar_t *bar = as_bar(obj);
    // The mode alone isn't enough: 0 must lie strictly inside the range, so 0..100 gives false.
    return bar && bar->mode == LV_BAR_MODE_SYMMETRICAL && bar->min_value < 0 && bar->max_value > 0;
}

} /* extern "C" */
