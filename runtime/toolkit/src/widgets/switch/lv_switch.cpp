/**
 * @file lv_switch.cpp
 * Switch widget: MAIN is the track, INDICATOR the track's checked look, KNOB the sliding knob.
 */
#include "lv_switch.h"
#include "../lv_widgets_private.h"
#include "../../misc/lv_anim.h"

namespace
{

/* Knob position: 0 at the unchecked end, 256 at the checked end; -1 when no animation runs. */
constexpr int32_t k_anim_end = 256;
constexpr int32_t k_anim_none = -1;

// The checked state itself lives in the base object's LV_STATE_CHECKED; this struct adds only what
// is needed to show the knob on its way. A change event starts an animation that writes
// anim_state, and drawing uses that position while it runs and the state otherwise.
struct lv_switch_t {
    // Must stay first: the object and the switch are cast into each other, and animations are
    // registered and deleted by this shared address.
    lv_obj_t obj;
    int32_t anim_state;
    lv_switch_orientation_t orientation;
};

void switch_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void switch_destructor(const lv_obj_class_t *, lv_obj_t *obj);
void switch_event(const lv_obj_class_t *, lv_event_t *e);

} // namespace

extern "C" const lv_obj_class_t lv_switch_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = switch_constructor,
    .destructor_cb = switch_destructor,
    .event_cb = switch_event,
    .name = "lv_switch",
    .width_def = (4 * LV_DPI_DEF) / 10,
    .height_def = (4 * LV_DPI_DEF) / 17,
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_TRUE,
    .instance_size = sizeof(lv_switch_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

lv_switch_t *as_switch(const lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_switch_class) ? (lv_switch_t *)obj : nullptr;
}

// Runs on each animation step. Together with the switch's address, this function also identifies
// the slide when trigger_anim deletes it.
void anim_exec(void *var, int32_t v)
{
    lv_switch_t *sw = (lv_switch_t *)var;
    sw->anim_state = v;
    lv_obj_invalidate(&sw->obj);
}

void anim_completed(lv_anim_t *a)
{
    lv_switch_t *sw = (lv_switch_t *)lv_anim_get_var(a);
    // Hands the position back to the CHECKED state. Without this, later state changes made without
    // an event would not move the knob.
    sw->anim_state = k_anim_none;
    lv_obj_invalidate(&sw->obj);
}

bool is_vertical(const lv_switch_t *sw)
{
    if (sw->orientation == LV_SWITCH_ORIENTATION_VERTICAL)
        return true;
    if (sw->orientation == LV_SWITCH_ORIENTATION_HORIZONTAL)
        return false;
    // In automatic mode the longer side decides, from the current coordinates; a square switch
    // counts as horizontal.
    return lv_area_get_height(&sw->obj.coords) > lv_area_get_width(&sw->obj.coords);
}

/* Slide the knob to the side the CHECKED state now asks for. */
void trigger_anim(lv_switch_t *sw)
{
    lv_obj_t *obj = &sw->obj;
    uint32_t duration = lv_widgets_anim_duration(obj);
    bool checked = lv_obj_has_state(obj, LV_STATE_CHECKED);
    int32_t target = checked ? k_anim_end : 0;
    // A slide interrupted halfway continues from where the knob is. With none running, the knob is
    // taken to come from the opposite end, since the state has already changed by now.
    int32_t from = sw->anim_state != k_anim_none ? sw->anim_state : (checked ? 0 : k_anim_end);
    // The old slide must go before a new one starts, or two animations would write anim_state in
    // turn.
    lv_anim_delete(sw, anim_exec);
    // With animations disabled or no distance left, the knob is drawn straight at the end the
    // state gives.
    if (duration == 0 || from == target) {
        sw->anim_state = k_anim_none;
        lv_obj_invalidate(obj);
        return;
    }
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, sw);
    lv_anim_set_exec_cb(&a, anim_exec);
    lv_anim_set_values(&a, from, target);
    // Time is scaled to the remaining distance, so the speed stays the same. If a 200 ms slide is
    // reversed at position 64, the way back to 0 takes 200 * 64 / 256 = 50 ms. The 64-bit product
    // keeps long durations from overflowing.
    lv_anim_set_duration(&a, (uint32_t)((uint64_t)duration * LV_ABS(target - from) / k_anim_end));
    lv_anim_set_completed_cb(&a, anim_completed);
    lv_anim_start(&a);
}

void draw_main(lv_switch_t *sw, lv_layer_t *layer)
{
    lv_obj_t *obj = &sw->obj;
    /* The indicator covers the track; the theme makes it visible in the checked state only. */
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    lv_obj_init_draw_rect_dsc(obj, LV_PART_INDICATOR, &d);
    lv_area_t indic = obj->coords;
    // Padding of the MAIN part insets the indicator from the track's edges, whereas the knob
    // ignores it and spans the full thickness.
    indic.x1 += lv_obj_get_style_pad_left(obj, LV_PART_MAIN);
    indic.x2 -= lv_obj_get_style_pad_right(obj, LV_PART_MAIN);
    indic.y1 += lv_obj_get_style_pad_top(obj, LV_PART_MAIN);
    indic.y2 -= lv_obj_get_style_pad_bottom(obj, LV_PART_MAIN);
    lv_draw_rect(layer, &d, &indic);

    // When idle, the position is derived from the state at each draw, so setting LV_STATE_CHECKED
    // directly makes the knob jump without a slide.
    int32_t pos =
        sw->anim_state != k_anim_none ? sw->anim_state : (lv_obj_has_state(obj, LV_STATE_CHECKED) ? k_anim_end : 0);
    bool vertical = is_vertical(sw);
    int32_t w = lv_obj_get_width(obj), h = lv_obj_get_height(obj);
    lv_area_t knob;
    if (!vertical) {
        int32_t size = h;
        // The knob is a square of the track's thickness and travels over what is left of the
        // length. A 40 by 20 switch has a travel of 20, so position 128 puts the knob 10 px from
        // the left. A track shorter than it is thick gives no travel.
        int32_t travel = LV_MAX(0, w - size);
        int32_t x = obj->coords.x1 + (int32_t)((int64_t)travel * pos / k_anim_end);
        lv_area_set(&knob, x, obj->coords.y1, x + size - 1, obj->coords.y2);
    } else {
        /* Vertical switches are checked at the top. */
        int32_t size = w;
        int32_t travel = LV_MAX(0, h - size);
        // Measured from the bottom edge: for a switch 20 wide and 40 high with y2 at 39, the
        // knob's top is at 20 when unchecked and at 0 when checked.
        int32_t y = obj->coords.y2 - size + 1 - (int32_t)((int64_t)travel * pos / k_anim_end);
        lv_area_set(&knob, obj->coords.x1, y, obj->coords.x2, y + size - 1);
    }
    // Knob padding is applied after the travel is computed, so it changes the knob's size but not
    // its path.
    knob.x1 -= lv_obj_get_style_pad_left(obj, LV_PART_KNOB);
    knob.x2 += lv_obj_get_style_pad_right(obj, LV_PART_KNOB);
    knob.y1 -= lv_obj_get_style_pad_top(obj, LV_PART_KNOB);
    knob.y2 += lv_obj_get_style_pad_bottom(obj, LV_PART_KNOB);
    lv_draw_rect_dsc_t kd;
    lv_draw_rect_dsc_init(&kd);
    lv_obj_init_draw_rect_dsc(obj, LV_PART_KNOB, &kd);
    lv_draw_rect(layer, &kd, &knob);
}

void switch_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_switch_t *sw = (lv_switch_t *)obj;
    sw->anim_state = k_anim_none;
    sw->orientation = LV_SWITCH_ORIENTATION_AUTO;
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    // CHECKABLE makes the base object toggle LV_STATE_CHECKED on a click and send
    // LV_EVENT_VALUE_CHANGED, which is what starts the slide.
    lv_obj_add_flag(obj, (lv_obj_flag_t)(LV_OBJ_FLAG_CHECKABLE | LV_OBJ_FLAG_SCROLL_ON_FOCUS));
}

void switch_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    // A null callback matches every animation on this object, so none can write into the switch
    // after it is freed.
    lv_anim_delete(obj, nullptr);
}

void switch_event(const lv_obj_class_t *, lv_event_t *e)
{
    if (lv_obj_event_base(&lv_switch_class, e) != LV_RESULT_OK)
        return;
    lv_obj_t *obj = lv_event_get_current_target_obj(e);
    lv_switch_t *sw = (lv_switch_t *)obj;
    switch (lv_event_get_code(e)) {
    case LV_EVENT_REFR_EXT_DRAW_SIZE: {
        int32_t kp =
            LV_MAX(LV_MAX(lv_obj_get_style_pad_left(obj, LV_PART_KNOB), lv_obj_get_style_pad_right(obj, LV_PART_KNOB)),
                   LV_MAX(lv_obj_get_style_pad_top(obj, LV_PART_KNOB), lv_obj_get_style_pad_bottom(obj, LV_PART_KNOB)));
        // The unpadded knob stays within the track's length, so only positive padding and the
        // knob's own effects, such as a shadow, need room outside. Negative padding counts as 0.
        lv_event_set_ext_draw_size(e, LV_MAX(0, kp) + lv_obj_calculate_ext_draw_size(obj, LV_PART_KNOB));
        break;
    }
    // The slide starts from this event, not from the state change itself; by now the new state can
    // be read from the object.
    case LV_EVENT_VALUE_CHANGED:
        trigger_anim(sw);
        break;
    case LV_EVENT_DRAW_MAIN: {
        lv_layer_t *layer = lv_event_get_layer(e);
        if (layer)
            draw_main(sw, layer);
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" {

lv_obj_t *lv_switch_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_switch_class, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}

void lv_switch_set_orientation(lv_obj_t *obj, lv_switch_orientation_t orientation)
{
    lv_switch_t *sw = as_switch(obj);
    // The unsigned cast makes negative values large, so they are ignored along with those above
    // the vertical constant.
    if (!sw || (uint32_t)orientation > LV_SWITCH_ORIENTATION_VERTICAL)
        return;
    sw->orientation = orientation;
    // A redraw is enough, because the orientation is looked up at each draw and the object's size
    // is left as it is.
    lv_obj_invalidate(obj);
}

lv_switch_orientation_t lv_switch_get_orientation(lv_obj_t *obj)
{
    lv_switch_t *sw = as_switch(obj);
    // An object that is not a switch reports the automatic orientation.
    return sw ? sw->orientation : LV_SWITCH_ORIENTATION_AUTO;
}

} /* extern "C" */
