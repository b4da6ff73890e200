/**
 * @file lv_display.h
 * Displays: resolution, colour format, draw buffers, flush callback, screens and layers.
 */
#ifndef LV_DISPLAY_H
#define LV_DISPLAY_H

#include "../misc/lv_types.h"
#include "../misc/lv_area.h"
#include "../misc/lv_color.h"
#include "../misc/lv_event.h"
#include "../misc/lv_timer.h"
#include "../image/lv_image.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifndef LV_INV_BUF_SIZE
/** Dirty areas kept per display; one more makes the whole screen dirty. */
#define LV_INV_BUF_SIZE 32
#endif

typedef enum {
    /** Buffers smaller than the screen; each dirty area is drawn in stripes, flushed one by one. */
    LV_DISPLAY_RENDER_MODE_PARTIAL,
    /** Screen-sized buffers; only dirty areas are drawn, at their screen position. */
    LV_DISPLAY_RENDER_MODE_DIRECT,
    /** Screen-sized buffers; the whole screen is drawn and flushed on every change. */
    LV_DISPLAY_RENDER_MODE_FULL,
} lv_display_render_mode_t;

typedef enum {
    LV_DISPLAY_ROTATION_0 = 0,
    LV_DISPLAY_ROTATION_90,
    LV_DISPLAY_ROTATION_180,
    LV_DISPLAY_ROTATION_270,
} lv_display_rotation_t;

typedef enum {
    LV_SCREEN_LOAD_ANIM_NONE,
    LV_SCREEN_LOAD_ANIM_OVER_LEFT,
    LV_SCREEN_LOAD_ANIM_OVER_RIGHT,
    LV_SCREEN_LOAD_ANIM_OVER_TOP,
    LV_SCREEN_LOAD_ANIM_OVER_BOTTOM,
    LV_SCREEN_LOAD_ANIM_MOVE_LEFT,
    LV_SCREEN_LOAD_ANIM_MOVE_RIGHT,
    LV_SCREEN_LOAD_ANIM_MOVE_TOP,
    LV_SCREEN_LOAD_ANIM_MOVE_BOTTOM,
    LV_SCREEN_LOAD_ANIM_FADE_IN,
    LV_SCREEN_LOAD_ANIM_FADE_ON = LV_SCREEN_LOAD_ANIM_FADE_IN,
    LV_SCREEN_LOAD_ANIM_FADE_OUT,
    LV_SCREEN_LOAD_ANIM_OUT_LEFT,
    LV_SCREEN_LOAD_ANIM_OUT_RIGHT,
    LV_SCREEN_LOAD_ANIM_OUT_TOP,
    LV_SCREEN_LOAD_ANIM_OUT_BOTTOM,
} lv_screen_load_anim_t;

/** A pixel buffer with its header (w, h, colour format, stride in bytes). */
struct _lv_draw_buf_t {
    lv_image_header_t header;
    uint32_t data_size;
    uint8_t *data;
    void *unaligned_data;
    const void *handlers;
};

/** Called with the rendered area: px_map is the buffer's first pixel in DIRECT and FULL mode (the
 *  area indexes it in screen coordinates) and the area's first pixel in PARTIAL mode. The callback
 *  must call lv_display_flush_ready when the pixels were taken. */
typedef void (*lv_display_flush_cb_t)(lv_display_t *disp, const lv_area_t *area, uint8_t *px_map);
typedef void (*lv_display_flush_wait_cb_t)(lv_display_t *disp);

/** A display of hor_res x ver_res with a screen, the top and system layers and a refresh timer;
 *  the first one becomes the default. NULL when out of memory or for a size below 1. */
lv_display_t *lv_display_create(int32_t hor_res, int32_t ver_res);
/** Delete a display with its screens (LV_EVENT_DELETE to its event handlers first). */
void lv_display_delete(lv_display_t *disp);
void lv_display_set_default(lv_display_t *disp);
lv_display_t *lv_display_get_default(void);
lv_display_t *lv_display_get_next(lv_display_t *disp);
void lv_display_set_resolution(lv_display_t *disp, int32_t hor_res, int32_t ver_res);
int32_t lv_display_get_horizontal_resolution(const lv_display_t *disp);
int32_t lv_display_get_vertical_resolution(const lv_display_t *disp);
void lv_display_set_dpi(lv_display_t *disp, int32_t dpi);
int32_t lv_display_get_dpi(const lv_display_t *disp);
/** RGB565 (little-endian, not byte-swapped) or ARGB8888 (straight alpha) or XRGB8888. */
void lv_display_set_color_format(lv_display_t *disp, lv_color_format_t color_format);
lv_color_format_t lv_display_get_color_format(lv_display_t *disp);
/** Give the display one or two buffers of buf_size bytes each. DIRECT and FULL need room for
 *  the whole screen; a buffer too small for the mode is refused (logged, nothing set). */
void lv_display_set_buffers(lv_display_t *disp, void *buf1, void *buf2, uint32_t buf_size,
                            lv_display_render_mode_t render_mode);
void lv_display_set_render_mode(lv_display_t *disp, lv_display_render_mode_t render_mode);
void lv_display_set_flush_cb(lv_display_t *disp, lv_display_flush_cb_t flush_cb);
void lv_display_set_flush_wait_cb(lv_display_t *disp, lv_display_flush_wait_cb_t wait_cb);
/** Tell the display that the flushed pixels were taken. */
void lv_display_flush_ready(lv_display_t *disp);
/** In the flush callback: true for the last area of this refresh. */
bool lv_display_flush_is_last(lv_display_t *disp);
bool lv_display_is_double_buffered(lv_display_t *disp);
/** The buffer being drawn and flushed (NULL without buffers). */
lv_draw_buf_t *lv_display_get_buf_active(lv_display_t *disp);
void lv_display_set_user_data(lv_display_t *disp, void *user_data);
void *lv_display_get_user_data(lv_display_t *disp);
void lv_display_set_driver_data(lv_display_t *disp, void *driver_data);
void *lv_display_get_driver_data(lv_display_t *disp);
lv_timer_t *lv_display_get_refr_timer(lv_display_t *disp);
/** Stop or restart invalidation (while off, changes draw nothing). */
void lv_display_enable_invalidation(lv_display_t *disp, bool en);
bool lv_display_is_invalidation_enabled(lv_display_t *disp);

/* Display events: LV_EVENT_FLUSH_START (param: the area, already rendered), LV_EVENT_FLUSH_FINISH,
 * LV_EVENT_REFR_START, LV_EVENT_REFR_READY, LV_EVENT_RENDER_START, LV_EVENT_RENDER_READY,
 * LV_EVENT_INVALIDATE_AREA (param: the area), LV_EVENT_RESOLUTION_CHANGED, LV_EVENT_DELETE. */
lv_event_dsc_t *lv_display_add_event_cb(lv_display_t *disp, lv_event_cb_t event_cb, lv_event_code_t filter,
                                        void *user_data);
uint32_t lv_display_get_event_count(lv_display_t *disp);
lv_event_dsc_t *lv_display_get_event_dsc(lv_display_t *disp, uint32_t index);
bool lv_display_delete_event(lv_display_t *disp, uint32_t index);
bool lv_display_remove_event_cb_with_user_data(lv_display_t *disp, lv_event_cb_t event_cb, void *user_data);
lv_result_t lv_display_send_event(lv_display_t *disp, lv_event_code_t code, void *param);
/** The display an event was sent to. */
lv_display_t *lv_event_get_display(lv_event_t *e);

lv_obj_t *lv_display_get_screen_active(lv_display_t *disp);
lv_obj_t *lv_display_get_screen_prev(lv_display_t *disp);
lv_obj_t *lv_display_get_layer_top(lv_display_t *disp);
lv_obj_t *lv_display_get_layer_sys(lv_display_t *disp);
lv_obj_t *lv_display_get_layer_bottom(lv_display_t *disp);
/** Number of screens of the display and the i-th of them. */
uint32_t lv_display_get_screen_count(lv_display_t *disp);
lv_obj_t *lv_display_get_screen(lv_display_t *disp, uint32_t index);

/** Make scr the active screen of its display. Objects that are not screens are refused. */
void lv_screen_load(lv_obj_t *scr);
/** Load scr with an animation of time ms after delay ms; auto_del deletes the old screen at the end. */
void lv_screen_load_anim(lv_obj_t *scr, lv_screen_load_anim_t anim_type, uint32_t time, uint32_t delay, bool auto_del);
lv_obj_t *lv_screen_active(void);
lv_obj_t *lv_layer_top(void);
lv_obj_t *lv_layer_sys(void);
lv_obj_t *lv_layer_bottom(void);

/** Scale a size in px at 160 DPI to the display's DPI. */
int32_t lv_display_dpx(const lv_display_t *disp, int32_t n);
int32_t lv_dpx(int32_t n);

#ifdef __cplusplus
}
#endif

#endif /* LV_DISPLAY_H */
