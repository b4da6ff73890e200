/**
 * @file lv_led.h
 * LED: a round light of a colour whose brightness dims it toward black.
 */
#ifndef LV_LED_H
#define LV_LED_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Brightness of an LED that is off. */
#define LV_LED_BRIGHT_MIN 80
/** Brightness of an LED that is on. */
#define LV_LED_BRIGHT_MAX 255

extern const lv_obj_class_t lv_led_class;

/** An LED in the theme's primary colour, on. */
lv_obj_t *lv_led_create(lv_obj_t *parent);
void lv_led_set_color(lv_obj_t *led, lv_color_t color);
/** Brightness 0..255, stored as given; below LV_LED_BRIGHT_MIN the LED looks off and darker still. */
void lv_led_set_brightness(lv_obj_t *led, uint8_t bright);
void lv_led_on(lv_obj_t *led);
void lv_led_off(lv_obj_t *led);
/** On when its brightness is above the middle of MIN..MAX, off otherwise; then the opposite. */
void lv_led_toggle(lv_obj_t *led);
uint8_t lv_led_get_brightness(const lv_obj_t *obj);
lv_color_t lv_led_get_color(const lv_obj_t *obj);

#ifdef __cplusplus
}
#endif

#endif /* LV_LED_H */
