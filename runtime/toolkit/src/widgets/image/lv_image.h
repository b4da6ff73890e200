/**
 * @file lv_image.h
 * Image widget: shows an image file or a symbol, scaled, rotated about a pivot, aligned inside the
 * widget (centred, stretched, tiled, contained, covered) and shifted by an offset.
 */
#ifndef LV_IMAGE_H
#define LV_IMAGE_H

#include "../../core/lv_obj.h"
#include "../../image/lv_image.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const lv_obj_class_t lv_image_class;

lv_obj_t *lv_image_create(lv_obj_t *parent);
/** A path ("A:" drive or plain), a symbol text (first byte >= 0x80), an lv_image_dsc_t, or NULL to
 *  clear. Texts are copied. An unreadable file leaves the widget empty (0 x 0). */
void lv_image_set_src(lv_obj_t *obj, const void *src);
/** Offsets move the image inside the widget (and the pattern of a tiled image). */
void lv_image_set_offset_x(lv_obj_t *obj, int32_t x);
void lv_image_set_offset_y(lv_obj_t *obj, int32_t y);
/** Rotation in 0.1 degree, clockwise, about the pivot. */
void lv_image_set_rotation(lv_obj_t *obj, int32_t angle);
/** Rotation and scale centre relative to the image's top-left corner (default: its centre). */
void lv_image_set_pivot(lv_obj_t *obj, int32_t x, int32_t y);
/** 256 = 100 % (LV_SCALE_NONE); values below 1 become 1. */
void lv_image_set_scale(lv_obj_t *obj, uint32_t zoom);
void lv_image_set_scale_x(lv_obj_t *obj, uint32_t zoom);
void lv_image_set_scale_y(lv_obj_t *obj, uint32_t zoom);
void lv_image_set_antialias(lv_obj_t *obj, bool antialias);
void lv_image_set_inner_align(lv_obj_t *obj, lv_image_align_t align);
const void *lv_image_get_src(lv_obj_t *obj);
int32_t lv_image_get_offset_x(lv_obj_t *obj);
int32_t lv_image_get_offset_y(lv_obj_t *obj);
int32_t lv_image_get_rotation(lv_obj_t *obj);
void lv_image_get_pivot(lv_obj_t *obj, lv_point_t *pivot);
int32_t lv_image_get_scale(lv_obj_t *obj);
int32_t lv_image_get_scale_x(lv_obj_t *obj);
int32_t lv_image_get_scale_y(lv_obj_t *obj);
bool lv_image_get_antialias(lv_obj_t *obj);
lv_image_align_t lv_image_get_inner_align(lv_obj_t *obj);
/** Natural size of the image source (0 when none). */
int32_t lv_image_get_src_width(lv_obj_t *obj);
int32_t lv_image_get_src_height(lv_obj_t *obj);

#ifdef __cplusplus
}
#endif

#endif /* LV_IMAGE_H */
