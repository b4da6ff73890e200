/**
 * @file lv_gif.h
 * Animated GIF: an image widget that plays every frame of a GIF file (or of GIF bytes in an
 * lv_image_dsc_t) with the file's frame delays, disposal and loop count. LV_EVENT_READY is sent
 * when the last loop ends.
 */
#ifndef LV_GIF_H
#define LV_GIF_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const lv_obj_class_t lv_gif_class;

lv_obj_t *lv_gif_create(lv_obj_t *parent);
/** Load a GIF from a path or from an lv_image_dsc_t holding the file's bytes, and play it from
 *  the first frame. A source that cannot be read or decoded is logged and changes nothing. */
void lv_gif_set_src(lv_obj_t *obj, const void *src);
/** Play again from the first frame, with the loops counted anew. */
void lv_gif_restart(lv_obj_t *obj);
void lv_gif_pause(lv_obj_t *obj);
void lv_gif_resume(lv_obj_t *obj);
bool lv_gif_is_loaded(lv_obj_t *obj);
/** Times to play (0: for ever; negative: as the file says). */
void lv_gif_set_loop_count(lv_obj_t *obj, int32_t count);
/** The loop count in use (0: for ever), -1 for anything that is not a GIF widget. */
int32_t lv_gif_get_loop_count(lv_obj_t *obj);
/** Index of the frame shown, -1 when nothing is loaded. */
int32_t lv_gif_get_current_frame(lv_obj_t *obj);
uint32_t lv_gif_get_frame_count(lv_obj_t *obj);

#ifdef __cplusplus
}
#endif

#endif /* LV_GIF_H */
