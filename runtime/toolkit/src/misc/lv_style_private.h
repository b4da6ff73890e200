/**
 * @file lv_style_private.h
 * The property table behind the style functions.
 */
#ifndef LV_STYLE_PRIVATE_H
#define LV_STYLE_PRIVATE_H

#include "lv_style.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { LV_STYLE_KIND_NUM, LV_STYLE_KIND_COLOR, LV_STYLE_KIND_PTR };

typedef struct {
    const char *name;
    uint8_t flags;
    uint8_t kind;
    int32_t def_num;
    uint32_t def_color; /**< 0xRRGGBB */
} lv_style_prop_dsc_t;

extern const lv_style_prop_dsc_t lv_style_prop_table[LV_STYLE_LAST_BUILT_IN_PROP + 1];

#ifdef __cplusplus
}
#endif

#endif /* LV_STYLE_PRIVATE_H */
