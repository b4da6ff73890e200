/**
 * @file lv_evdev.h
 * Input devices read from Linux evdev nodes (/dev/input/eventN): touch screens, mice, keypads.
 */
#ifndef LV_EVDEV_H
#define LV_EVDEV_H

#include "../../indev/lv_indev.h"

#ifdef __cplusplus
extern "C" {
#endif

/** A device of indev_type (LV_INDEV_TYPE_POINTER or LV_INDEV_TYPE_KEYPAD) reading dev_path without
 *  blocking. Pointers take absolute touch (single touch and the first slot of multi-touch),
 *  relative mouse motion and buttons; absolute axes are scaled from the device's range to the
 *  display. Keypads map keys to LV_KEY_* and to characters (US layout, shift). NULL, with the
 *  reason logged, when the path cannot be opened or the type is neither. */
lv_indev_t *lv_evdev_create(lv_indev_type_t indev_type, const char *dev_path);
/** Map raw absolute coordinates min..max to the display instead of the device's own range
 *  (min > max flips an axis). */
void lv_evdev_set_calibration(lv_indev_t *indev, int min_x, int min_y, int max_x, int max_y);
/** Exchange x and y (for panels mounted rotated). */
void lv_evdev_set_swap_axes(lv_indev_t *indev, bool swap_axes);
/** Close the device node and delete the device (lv_indev_delete does the same). */
void lv_evdev_delete(lv_indev_t *indev);

#ifdef __cplusplus
}
#endif

#endif /* LV_EVDEV_H */
