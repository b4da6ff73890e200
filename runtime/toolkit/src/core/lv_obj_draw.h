/**
 * @file lv_obj_draw.h
 * Fill draw descriptors from an object's resolved styles for one part.
 */
#ifndef LV_OBJ_DRAW_H
#define LV_OBJ_DRAW_H

#include "../misc/lv_types.h"
#include "../draw/lv_draw.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Background, border, outline and shadow of part (the whole-widget opa of MAIN is applied by the refresh). */
void lv_obj_init_draw_rect_dsc(lv_obj_t *obj, lv_part_t part, lv_draw_rect_dsc_t *draw_dsc);
/** Text colour, opacity, font, spacing and alignment of part. */
void lv_obj_init_draw_label_dsc(lv_obj_t *obj, lv_part_t part, lv_draw_label_dsc_t *draw_dsc);
/** Line colour, opacity, width, dashes and rounded ends of part. */
void lv_obj_init_draw_line_dsc(lv_obj_t *obj, lv_part_t part, lv_draw_line_dsc_t *draw_dsc);
/** Arc colour, opacity, width, rounded ends and image of part. */
void lv_obj_init_draw_arc_dsc(lv_obj_t *obj, lv_part_t part, lv_draw_arc_dsc_t *draw_dsc);
/** Image opacity of part. */
void lv_obj_init_draw_image_dsc(lv_obj_t *obj, lv_part_t part, lv_draw_image_dsc_t *draw_dsc);
/** Extra size part draws beyond the coordinates (shadow, outline, transform). */
int32_t lv_obj_calculate_ext_draw_size(lv_obj_t *obj, lv_part_t part);

#ifdef __cplusplus
}
#endif

#endif /* LV_OBJ_DRAW_H */
