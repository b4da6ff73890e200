/**
 * @file lv_led.cpp
 * LED widget: its colour and brightness drive the background, border and glow of its main part.
 */
#include "lv_led.h"
#include "../lv_widgets_private.h"
#include "../../themes/lv_theme.h"

namespace
{

// Draws an LED as a rectangle whose colour and glow follow a stored colour and brightness. The
// setters change these two values and invalidate the object, and led_event reads them at the next
// draw, so nothing derived from them is stored. On, off and toggle all go through the brightness
// setter. The base object must stay the first member, because the code casts between the two
// pointer types.
struct lv_led_t {
    lv_obj_t obj;
    lv_color_t color;
    uint8_t bright;
};

void led_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void led_event(const lv_obj_class_t *, lv_event_t *e);

} // namespace

extern "C" const lv_obj_class_t lv_led_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = led_constructor,
    .event_cb = led_event,
    .name = "lv_led",
    .width_def = LV_DPI_DEF / 5,
    .height_def = LV_DPI_DEF / 5,
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_FALSE,
    .instance_size = sizeof(lv_led_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

lv_led_t *as_led(const lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_led_class) ? (lv_led_t *)obj : nullptr;
}

void led_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_led_t *led = (lv_led_t *)obj;
    // Taken from the theme once, at creation; after that only lv_led_set_color changes it.
    led->color = lv_theme_get_color_primary(obj);
    led->bright = LV_LED_BRIGHT_MAX;
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
}

void led_event(const lv_obj_class_t *, lv_event_t *e)
{
    lv_event_code_t code = lv_event_get_code(e);
    /* The LED draws its main part itself; everything else goes to the base class. */
    if (code != LV_EVENT_DRAW_MAIN) {
        lv_obj_event_base(&lv_led_class, e);
        return;
    }
    lv_obj_t *obj = lv_event_get_current_target_obj(e);
    lv_led_t *led = (lv_led_t *)obj;
    lv_layer_t *layer = lv_event_get_layer(e);
    if (!layer)
        return;
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    // Styles fill the descriptor first, so corner radius, border width and glow size remain
    // styleable; the lines below then override the colours and scale the glow.
    lv_obj_init_draw_rect_dsc(obj, LV_PART_MAIN, &d);
    /* Toward black with lower brightness; the glow shrinks from full at MAX to none at MIN. */
    d.bg_color = lv_color_mix(led->color, lv_color_black(), led->bright);
    d.border_color = lv_color_mix(led->color, lv_color_black(), led->bright);
    d.shadow_color = lv_color_mix(led->color, lv_color_black(), led->bright);
    // Brightness below the minimum counts as no glow instead of giving a negative size.
    int32_t glow = led->bright > LV_LED_BRIGHT_MIN ? led->bright - LV_LED_BRIGHT_MIN : 0;
    const int32_t span = LV_LED_BRIGHT_MAX - LV_LED_BRIGHT_MIN;
    // Multiplied before dividing to keep precision in whole numbers: halfway through the span, a
    // 12 px shadow becomes 6 px, and at full brightness it stays 12.
    d.shadow_width = d.shadow_width * glow / span;
    d.shadow_spread = d.shadow_spread * glow / span;
    // With no width and no spread left, the shadow is made fully transparent.
    if (d.shadow_width == 0 && d.shadow_spread == 0)
        d.shadow_opa = LV_OPA_TRANSP;
    lv_draw_rect(layer, &d, &obj->coords);
}

} // namespace

extern "C" {

lv_obj_t *lv_led_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_led_class, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}

void lv_led_set_color(lv_obj_t *obj, lv_color_t color)
{
    lv_led_t *led = as_led(obj);
    if (!led)
        return;
    led->color = color;
    lv_obj_invalidate(obj);
}

void lv_led_set_brightness(lv_obj_t *obj, uint8_t bright)
{
    lv_led_t *led = as_led(obj);
    // An unchanged brightness causes no repaint.
    if (!led || led->bright == bright)
        return;
    led->bright = bright;
    lv_obj_invalidate(obj);
}

void lv_led_on(lv_obj_t *obj)
{
    lv_led_set_brightness(obj, LV_LED_BRIGHT_MAX);
}

void lv_led_off(lv_obj_t *obj)
{
    // Off means the minimum brightness, at which led_event draws no glow.
    lv_led_set_brightness(obj, LV_LED_BRIGHT_MIN);
}

void lv_led_toggle(lv_obj_t *obj)
{
    lv_led_t *led = as_led(obj);
    if (!led)
        return;
    // Any brightness can be toggled: above the midpoint it goes to off, at or below it to on. Both
    // results lie on opposite sides, so repeated calls alternate.
    if (led->bright > (LV_LED_BRIGHT_MIN + LV_LED_BRIGHT_MAX) / 2)
        lv_led_off(obj);
    else
        lv_led_on(obj);
}

uint8_t lv_led_get_brightness(const lv_obj_t *obj)
{
    lv_led_t *led = as_led(obj);
    return led ? led->bright : 0;
}

lv_color_t lv_led_get_color(const lv_obj_t *obj)
{
    lv_led_t *led = as_led(obj);
    return led ? led->color : lv_color_black();
}

} /* extern "C" */
