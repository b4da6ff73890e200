/**
 * @file lv_indev_private.h
 * Layout of lv_indev_t, for the drivers and the (future) drag-scroll code of the toolkit.
 */
#ifndef LV_INDEV_PRIVATE_H
#define LV_INDEV_PRIVATE_H

#include "lv_indev.h"

#ifdef __cplusplus
extern "C" {
#endif

struct _lv_indev_t {
    lv_indev_type_t type;
    lv_indev_read_cb_t read_cb;
    lv_display_t *disp;
    lv_timer_t *read_timer;
    void *user_data;
    void *driver_data;
    lv_event_list_t event_list;
    lv_indev_t *next;

    uint16_t long_press_time;
    uint16_t long_press_repeat_time;
    uint8_t scroll_limit;
    uint8_t gesture_limit;
    uint8_t gesture_min_velocity;

    lv_indev_state_t state;      /**< state of the last read */
    lv_indev_state_t prev_state; /**< state before the last read */
    uint8_t enabled : 1;
    uint8_t deleted : 1; /**< lv_indev_delete ran while the device was being read */
    uint8_t wait_until_release : 1;
    uint8_t long_pr_sent : 1;
    uint32_t reading;   /**< nesting of lv_indev_read on this device */
    uint32_t reset_seq; /**< bumped whenever the press is forgotten: processing stops */
    uint32_t pr_timestamp;
    uint32_t longpr_rep_timestamp;

    struct {
        lv_point_t act_point;
        lv_point_t last_point;
        lv_point_t press_point;
        lv_point_t vect;
        lv_point_t scroll_sum; /**< drag since the press; beyond scroll_limit the press is a drag */
        lv_point_t gesture_sum;
        lv_obj_t *act_obj;            /**< the pressed object */
        lv_obj_t *last_obj;           /**< the object pressed last (kept after the release) */
        lv_obj_t *scroll_obj;         /**< the object a drag scrolls (set by the scroll code) */
        lv_obj_t *throw_obj;          /**< the object still moving after the release (momentum, elastic return) */
        lv_point_t scroll_throw_vect; /**< the drag's recent speed, px per read */
        lv_point_t scroll_start;      /**< the scroll offset when the drag began */
        lv_dir_t scroll_dir;          /**< the one axis a drag scrolls (LV_DIR_HOR or LV_DIR_VER) */
        lv_dir_t gesture_dir;
        uint8_t gesture_sent : 1;
        uint8_t drag_started : 1;
        /* Click streak (double clicks). */
        lv_obj_t *streak_obj;
        lv_point_t streak_point;
        uint32_t streak_release_time;
        uint8_t streak_count;
    } pointer;

    struct {
        uint32_t last_key;
    } keypad;
};

/* Drag scrolling, called by the pointer processing; false when processing of the sample must stop. */
#define LV_INDEV_DEF_SCROLL_THROW 10 /**< momentum lost per read, percent */
bool lv_indev_scroll_drag(lv_indev_t *indev);
/* Every read while released: hands a finished drag over to its throw, then moves the throw on. */
bool lv_indev_scroll_release(lv_indev_t *indev);
/* A new press stops a throw where it is. */
void lv_indev_scroll_throw_stop(lv_indev_t *indev);

#ifdef __cplusplus
}
#endif

#endif /* LV_INDEV_PRIVATE_H */
