/**
 * @file lv_test_indev.h
 * A virtual pointer and keypad for tests: set the point, the button or the key, then run the
 * timers (lv_test_run) and the devices read what was set, like a touch screen would report it.
 *
 *     lv_test_indev_create_all();
 *     lv_test_mouse_move_to(100, 50);
 *     lv_test_mouse_press();
 *     lv_test_run(100);
 *     lv_test_mouse_release();
 *     lv_test_run(50);
 */
#ifndef LV_TEST_INDEV_H
#define LV_TEST_INDEV_H

#include "lv_indev.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Create the virtual pointer and keypad on the default display (again: nothing new). */
void lv_test_indev_create_all(void);
/** Delete both devices. */
void lv_test_indev_delete_all(void);
lv_indev_t *lv_test_indev_get_pointer(void);
lv_indev_t *lv_test_indev_get_keypad(void);

void lv_test_mouse_move_to(int32_t x, int32_t y);
void lv_test_mouse_move_by(int32_t dx, int32_t dy);
void lv_test_mouse_press(void);
void lv_test_mouse_release(void);
/** Move to (x, y), press for 50 ms, release and run 50 ms more. */
void lv_test_mouse_click_at(int32_t x, int32_t y);

void lv_test_key_press(uint32_t key);
void lv_test_key_release(void);
/** Press key for 50 ms, release it and run 50 ms more. */
void lv_test_key_hit(uint32_t key);

#ifdef __cplusplus
}
#endif

#endif /* LV_TEST_INDEV_H */
