/**
 * @file lv_anim.h
 * Animations: a description set up with lv_anim_set_*, started as a running copy that a timer advances.
 */
#ifndef LV_ANIM_H
#define LV_ANIM_H

#include "lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LV_ANIM_REPEAT_INFINITE 0xFFFFFFFF
#define LV_ANIM_PLAYTIME_INFINITE 0xFFFFFFFF
/** Resolution of the path functions: a step of 1024 is the whole way. */
#define LV_ANIM_RESOLUTION 1024
#define LV_ANIM_RES_SHIFT 10

typedef enum {
    LV_ANIM_OFF = 0,
    LV_ANIM_ON = 1,
} lv_anim_enable_t;

typedef int32_t (*lv_anim_path_cb_t)(const lv_anim_t *);
typedef void (*lv_anim_exec_xcb_t)(void *, int32_t);
typedef void (*lv_anim_custom_exec_cb_t)(lv_anim_t *, int32_t);
typedef void (*lv_anim_completed_cb_t)(lv_anim_t *);
typedef void (*lv_anim_start_cb_t)(lv_anim_t *);
typedef int32_t (*lv_anim_get_value_cb_t)(lv_anim_t *);
typedef void (*lv_anim_deleted_cb_t)(lv_anim_t *);

/** An animation description or running copy. Set it up with the functions below, not directly. */
struct _lv_anim_t {
    void *var;
    lv_anim_exec_xcb_t exec_cb;
    lv_anim_custom_exec_cb_t custom_exec_cb;
    lv_anim_start_cb_t start_cb;
    lv_anim_completed_cb_t completed_cb;
    lv_anim_deleted_cb_t deleted_cb;
    lv_anim_get_value_cb_t get_value_cb;
    void *user_data;
    lv_anim_path_cb_t path_cb;
    int32_t start_value;
    int32_t current_value;
    int32_t end_value;
    int32_t duration;
    int32_t act_time;
    uint32_t reverse_delay;
    uint32_t reverse_duration;
    uint32_t repeat_delay;
    uint32_t repeat_cnt;
    uint32_t last_timer_run;
    uint8_t early_apply : 1;
    uint8_t reverse_play_in_progress : 1;
    uint8_t start_cb_called : 1;
    uint8_t run_round : 1;
    uint8_t is_paused : 1;
};

/** Fill a description with the defaults: linear path, 500 ms, values 0..100, one run, early apply. */
void lv_anim_init(lv_anim_t *a);
void lv_anim_set_var(lv_anim_t *a, void *var);
void lv_anim_set_exec_cb(lv_anim_t *a, lv_anim_exec_xcb_t exec_cb);
/** An exec callback that receives the running animation itself instead of its variable. */
void lv_anim_set_custom_exec_cb(lv_anim_t *a, lv_anim_custom_exec_cb_t exec_cb);
void lv_anim_set_duration(lv_anim_t *a, uint32_t duration);
/** Wait delay ms before the first step. */
void lv_anim_set_delay(lv_anim_t *a, uint32_t delay);
void lv_anim_set_values(lv_anim_t *a, int32_t start, int32_t end);
void lv_anim_set_path_cb(lv_anim_t *a, lv_anim_path_cb_t path_cb);
void lv_anim_set_start_cb(lv_anim_t *a, lv_anim_start_cb_t start_cb);
void lv_anim_set_get_value_cb(lv_anim_t *a, lv_anim_get_value_cb_t get_value_cb);
void lv_anim_set_completed_cb(lv_anim_t *a, lv_anim_completed_cb_t completed_cb);
/** Called when the running copy is freed, whether it completed or was deleted. */
void lv_anim_set_deleted_cb(lv_anim_t *a, lv_anim_deleted_cb_t deleted_cb);
void lv_anim_set_reverse_duration(lv_anim_t *a, uint32_t duration);
void lv_anim_set_reverse_delay(lv_anim_t *a, uint32_t delay);
void lv_anim_set_repeat_count(lv_anim_t *a, uint32_t cnt);
void lv_anim_set_repeat_delay(lv_anim_t *a, uint32_t delay);
void lv_anim_set_early_apply(lv_anim_t *a, bool en);
void lv_anim_set_user_data(lv_anim_t *a, void *user_data);
void *lv_anim_get_user_data(const lv_anim_t *a);
void *lv_anim_get_var(const lv_anim_t *a);
int32_t lv_anim_get_delay(const lv_anim_t *a);
uint32_t lv_anim_get_time(const lv_anim_t *a);
/** Duration of the whole animation incl. delays, reverse and repeats (LV_ANIM_PLAYTIME_INFINITE). */
uint32_t lv_anim_get_playtime(const lv_anim_t *a);
#define lv_anim_set_playback_duration lv_anim_set_reverse_duration
#define lv_anim_set_playback_delay lv_anim_set_reverse_delay

/** Start a running copy of the description and return it (NULL when out of memory). A running
 *  animation with the same variable and exec callback is deleted first. */
lv_anim_t *lv_anim_start(const lv_anim_t *a);
/** Delete the running animations of var (NULL: any) with exec_cb (NULL: any); true when one was deleted. */
bool lv_anim_delete(void *var, lv_anim_exec_xcb_t exec_cb);
void lv_anim_delete_all(void);
/** First running animation of var with exec_cb (NULL: any exec callback). */
lv_anim_t *lv_anim_get(void *var, lv_anim_exec_xcb_t exec_cb);
/** Whether a is a running copy that still lives; safe on a stale pointer. */
bool lv_anim_is_running(const lv_anim_t *a);
/** Stop the running copy a (same as its completion never coming). */
bool lv_anim_delete_running(lv_anim_t *a);
uint16_t lv_anim_count_running(void);
lv_timer_t *lv_anim_get_timer(void);
/** Duration in ms for travelling a distance at speed units per second. */
uint32_t lv_anim_speed_to_time(uint32_t speed, int32_t start, int32_t end);
/** Apply the running animations now (without waiting for their timer). */
void lv_anim_refr_now(void);

int32_t lv_anim_path_linear(const lv_anim_t *a);
int32_t lv_anim_path_ease_in(const lv_anim_t *a);
int32_t lv_anim_path_ease_out(const lv_anim_t *a);
int32_t lv_anim_path_ease_in_out(const lv_anim_t *a);
int32_t lv_anim_path_overshoot(const lv_anim_t *a);
int32_t lv_anim_path_bounce(const lv_anim_t *a);
int32_t lv_anim_path_step(const lv_anim_t *a);

/** Map x from [min_in, max_in] to [min_out, max_out], clamped. */
int32_t lv_map(int32_t x, int32_t min_in, int32_t max_in, int32_t min_out, int32_t max_out);

#ifdef __cplusplus
}
#endif

#endif /* LV_ANIM_H */
