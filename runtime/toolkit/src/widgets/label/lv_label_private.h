/**
 * @file lv_label_private.h
 * Instance layout of labels, for classes that extend them.
 */
#ifndef LV_LABEL_PRIVATE_H
#define LV_LABEL_PRIVATE_H

#include "lv_label.h"
#include "../../core/lv_obj_private.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    lv_obj_t obj;
    char *text;
    char *dot_text; /* text cut with "..." for the DOTS mode, NULL when it fits */
    lv_point_t offset;
    lv_point_t text_size; /* laid-out size at the last refresh */
    uint32_t sel_start;
    uint32_t sel_end;
    lv_label_long_mode_t long_mode;
    uint8_t static_txt : 1;
    uint8_t recolor : 1;
} lv_label_t;

#ifdef __cplusplus
}
#endif

#endif /* LV_LABEL_PRIVATE_H */
