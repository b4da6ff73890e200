/**
 * @file lv_indev.h
 * Input devices: pointers (touch, mouse) and keypads, read by a timer and turned into the
 * widgets' input events.
 */
#ifndef LV_INDEV_H
#define LV_INDEV_H

#include "../misc/lv_types.h"
#include "../misc/lv_area.h"
#include "../misc/lv_event.h"
#include "../misc/lv_timer.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    LV_INDEV_TYPE_NONE = 0,
    LV_INDEV_TYPE_POINTER = 1, /**< touch pad, mouse, external button pressed at a point */
    LV_INDEV_TYPE_KEYPAD = 2,  /**< keyboard or keypad */
    LV_INDEV_TYPE_BUTTON = 3,  /**< not processed by this toolkit */
    LV_INDEV_TYPE_ENCODER = 4, /**< not processed by this toolkit */
} lv_indev_type_t;

typedef enum {
    LV_INDEV_STATE_RELEASED = 0,
    LV_INDEV_STATE_PRESSED = 1,
} lv_indev_state_t;

/** Keys of keypads. Printable characters are sent as their Unicode code point. */
typedef enum {
    LV_KEY_UP = 17,
    LV_KEY_DOWN = 18,
    LV_KEY_RIGHT = 19,
    LV_KEY_LEFT = 20,
    LV_KEY_ESC = 27,
    LV_KEY_DEL = 127,
    LV_KEY_BACKSPACE = 8,
    LV_KEY_ENTER = 10,
    LV_KEY_NEXT = 9,
    LV_KEY_PREV = 11,
    LV_KEY_HOME = 2,
    LV_KEY_END = 3,
} lv_key_t;

/** What a read callback reports. */
typedef struct {
    lv_point_t point;       /**< pointer: position in display coordinates */
    uint32_t key;           /**< keypad: the key (lv_key_t or a character) */
    uint32_t btn_id;        /**< unused by pointers and keypads */
    int16_t enc_diff;       /**< unused by pointers and keypads */
    lv_indev_state_t state; /**< pressed or released */
    bool continue_reading;  /**< more samples are buffered: call the read callback again at once */
} lv_indev_data_t;

typedef void (*lv_indev_read_cb_t)(lv_indev_t *indev, lv_indev_data_t *data);

/* Defaults of a new device. */
#define LV_INDEV_DEF_READ_PERIOD 30
#define LV_INDEV_DEF_LONG_PRESS_TIME 400
#define LV_INDEV_DEF_LONG_PRESS_REPEAT_TIME 100
/** Movement (px) after which a press counts as a drag: no click, and a scroll may start. */
#define LV_INDEV_DEF_SCROLL_LIMIT 10
#define LV_INDEV_DEF_GESTURE_LIMIT 50
#define LV_INDEV_DEF_GESTURE_MIN_VELOCITY 3
/** A click counts towards a double click when it is pressed within this time (ms) of the last
 *  click's release, on the same object, within the scroll limit of the last press point. */
#define LV_INDEV_DEF_CLICK_STREAK_TIME 300

/** A new device of type NONE on the default display with a read timer; NULL when out of memory. */
lv_indev_t *lv_indev_create(void);
/** Send the device's LV_EVENT_DELETE, then remove it. Safe inside its own read callback and inside
 *  any event it caused. */
void lv_indev_delete(lv_indev_t *indev);
/** Walk the devices: NULL gives the first, a device the one after it; NULL at the end. */
lv_indev_t *lv_indev_get_next(lv_indev_t *indev);
/** Read the device now: call its read callback (again while it asks to continue) and process. */
void lv_indev_read(lv_indev_t *indev);
/** The read timer's callback (its user data is the device). */
void lv_indev_read_timer_cb(lv_timer_t *timer);
lv_timer_t *lv_indev_get_read_timer(lv_indev_t *indev);

void lv_indev_set_type(lv_indev_t *indev, lv_indev_type_t indev_type);
lv_indev_type_t lv_indev_get_type(const lv_indev_t *indev);
void lv_indev_set_read_cb(lv_indev_t *indev, lv_indev_read_cb_t read_cb);
lv_indev_read_cb_t lv_indev_get_read_cb(lv_indev_t *indev);
/** The display the device works on (NULL: the default display at each read). */
void lv_indev_set_display(lv_indev_t *indev, lv_display_t *disp);
lv_display_t *lv_indev_get_display(const lv_indev_t *indev);
void lv_indev_set_user_data(lv_indev_t *indev, void *user_data);
void *lv_indev_get_user_data(const lv_indev_t *indev);
void lv_indev_set_driver_data(lv_indev_t *indev, void *driver_data);
void *lv_indev_get_driver_data(const lv_indev_t *indev);
/** Stop or resume reading the device (a disabled device forgets its press). */
void lv_indev_enable(lv_indev_t *indev, bool en);
void lv_indev_set_long_press_time(lv_indev_t *indev, uint16_t long_press_time);
void lv_indev_set_long_press_repeat_time(lv_indev_t *indev, uint16_t long_press_repeat_time);
void lv_indev_set_scroll_limit(lv_indev_t *indev, uint8_t scroll_limit);

/** The device whose input is being processed (inside the events it causes), else NULL. */
lv_indev_t *lv_indev_active(void);
/** Last state read from the device. */
lv_indev_state_t lv_indev_get_state(const lv_indev_t *indev);
/** Last point of a pointer ((0,0) for other types). */
void lv_indev_get_point(const lv_indev_t *indev, lv_point_t *point);
/** Last key of a keypad (0 for other types). */
uint32_t lv_indev_get_key(const lv_indev_t *indev);
/** Direction of the last gesture (LV_DIR_LEFT, RIGHT, TOP, BOTTOM; LV_DIR_NONE before any). */
lv_dir_t lv_indev_get_gesture_dir(const lv_indev_t *indev);
/** Movement of the pointer between its last two reads. */
void lv_indev_get_vect(const lv_indev_t *indev, lv_point_t *point);
/** The object being pressed (NULL when none). */
lv_obj_t *lv_indev_get_active_obj(void);
/** The object being scrolled by this device's drag (NULL while it is not scrolling). */
lv_obj_t *lv_indev_get_scroll_obj(const lv_indev_t *indev);
/** Ignore the device until its current press is released. */
void lv_indev_wait_release(lv_indev_t *indev);
/** Forget the device's press (NULL indev: every device); with obj, only when obj is involved. */
void lv_indev_reset(lv_indev_t *indev, lv_obj_t *obj);
/** The top-most clickable object of obj's tree at point (hidden trees skipped), or NULL. */
lv_obj_t *lv_indev_search_obj(lv_obj_t *obj, const lv_point_t *point);

/** The object keypads send their keys to: the last clicked focusable object, or one given here. */
lv_obj_t *lv_indev_get_focused(void);
void lv_indev_set_focused(lv_obj_t *obj);

/* Device events: LV_EVENT_DELETE (sent before the device goes). */
lv_event_dsc_t *lv_indev_add_event_cb(lv_indev_t *indev, lv_event_cb_t event_cb, lv_event_code_t filter,
                                      void *user_data);
uint32_t lv_indev_get_event_count(lv_indev_t *indev);
lv_event_dsc_t *lv_indev_get_event_dsc(lv_indev_t *indev, uint32_t index);
bool lv_indev_remove_event(lv_indev_t *indev, uint32_t index);
uint32_t lv_indev_remove_event_cb_with_user_data(lv_indev_t *indev, lv_event_cb_t event_cb, void *user_data);
lv_result_t lv_indev_send_event(lv_indev_t *indev, lv_event_code_t code, void *param);

/** The device behind an input event of an object (NULL for other events). */
lv_indev_t *lv_event_get_indev(lv_event_t *e);
/** The key of an LV_EVENT_KEY (0 for other events). */
uint32_t lv_event_get_key(lv_event_t *e);

/** Delete every device (for lv_deinit, before the timers go). */
void lv_indev_core_deinit(void);

#ifdef __cplusplus
}
#endif

#endif /* LV_INDEV_H */
