/**
 * @file lv_image_private.h
 * Instance layout of image widgets, for classes that extend them (an animated image sets
 * frames through lv_image_set_src with an lv_image_dsc_t).
 */
#ifndef LV_IMAGE_PRIVATE_H
#define LV_IMAGE_PRIVATE_H

#include "lv_image.h"
#include "../../core/lv_obj_private.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    lv_obj_t obj;
    const void *src; /* own copy for texts, the caller's descriptor for variables */
    lv_image_src_t src_type;
    int32_t w; /* natural size of the source */
    int32_t h;
    lv_point_t offset;
    lv_point_t pivot;
    int32_t rotation;
    int32_t scale_x;
    int32_t scale_y;
    lv_image_align_t align;
    uint8_t antialias : 1;
    uint8_t pivot_set : 1; /* pivot given by the caller (else the image's centre) */
} lv_image_t;

#ifdef __cplusplus
}
#endif

#endif /* LV_IMAGE_PRIVATE_H */
