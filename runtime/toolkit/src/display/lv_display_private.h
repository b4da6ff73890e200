/**
 * @file lv_display_private.h
 * Layout of lv_display_t, for the refresh and the drivers of the toolkit.
 */
#ifndef LV_DISPLAY_PRIVATE_H
#define LV_DISPLAY_PRIVATE_H

#include "lv_display.h"

#ifdef __cplusplus
extern "C" {
#endif

struct _lv_display_t {
    int32_t hor_res;
    int32_t ver_res;
    int32_t dpi;
    lv_color_format_t color_format;
    lv_display_render_mode_t render_mode;
    lv_draw_buf_t buf_1;
    lv_draw_buf_t buf_2;
    lv_draw_buf_t *buf_act; /**< NULL until buffers are set */
    lv_display_flush_cb_t flush_cb;
    lv_display_flush_wait_cb_t flush_wait_cb;
    volatile int flushing;
    int flushing_last;
    lv_timer_t *refr_timer;
    lv_event_list_t event_list;
    void *user_data;
    void *driver_data;

    lv_area_t inv_areas[LV_INV_BUF_SIZE];
    uint8_t inv_area_joined[LV_INV_BUF_SIZE];
    uint32_t inv_p;
    int32_t inv_en_cnt; /**< invalidation is on while > 0 */
    /** The areas drawn by the last refresh (to sync the second buffer of DIRECT mode). */
    lv_area_t last_areas[LV_INV_BUF_SIZE];
    uint32_t last_area_cnt;
    uint8_t rendering_in_progress;
    uint8_t del_prev;           /**< delete prev_scr when its load animation ends */
    uint8_t draw_prev_over_act; /**< during a load animation the old screen is drawn on top */
    lv_theme_t *theme;
    void *scratch; /**< full-screen render target when the buffer's stride does not suit Cairo */
    uint32_t scratch_stride;

    lv_obj_t **screens;
    uint32_t screen_cnt;
    lv_obj_t *act_scr;
    lv_obj_t *prev_scr;
    lv_obj_t *scr_to_load;
    lv_obj_t *bottom_layer;
    lv_obj_t *top_layer;
    lv_obj_t *sys_layer;
    lv_display_t *next;
};

/* Used by the object code: screens live in their display's list. */
void lv_display_add_screen(lv_display_t *disp, lv_obj_t *scr);
void lv_display_remove_screen(lv_display_t *disp, lv_obj_t *scr);
/* The first display (for walks over all of them). */
lv_display_t *lv_display_get_first(void);

#ifdef __cplusplus
}
#endif

#endif /* LV_DISPLAY_PRIVATE_H */
