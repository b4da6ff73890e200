/**
 * @file lv_style.h
 * Style objects: sets of property values that objects get by selector (part | state).
 */
#ifndef LV_STYLE_H
#define LV_STYLE_H

#include "lv_types.h"
#include "lv_area.h"
#include "lv_color.h"
#include "../layouts/flex/lv_flex.h"
#include "../draw/lv_draw.h" /* lv_border_side_t, lv_text_align_t */

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    LV_GRAD_DIR_NONE,
    LV_GRAD_DIR_VER,
    LV_GRAD_DIR_HOR,
} lv_grad_dir_t;

typedef enum {
    LV_BLEND_MODE_NORMAL,
    LV_BLEND_MODE_ADDITIVE,
    LV_BLEND_MODE_SUBTRACTIVE,
    LV_BLEND_MODE_MULTIPLY,
} lv_blend_mode_t;

typedef enum {
    LV_TEXT_DECOR_NONE = 0x00,
    LV_TEXT_DECOR_UNDERLINE = 0x01,
    LV_TEXT_DECOR_STRIKETHROUGH = 0x02,
} lv_text_decor_t;

typedef enum {
    LV_BASE_DIR_LTR = 0x00,
    LV_BASE_DIR_RTL = 0x01,
    LV_BASE_DIR_AUTO = 0x02,
} lv_base_dir_t;

/** A property value; which member is used depends on the property. */
typedef union {
    int32_t num;
    const void *ptr;
    lv_color_t color;
} lv_style_value_t;

typedef enum {
    LV_STYLE_RES_NOT_FOUND,
    LV_STYLE_RES_FOUND,
} lv_style_res_t;

/** Property flags */
#define LV_STYLE_PROP_FLAG_NONE 0
#define LV_STYLE_PROP_FLAG_INHERITABLE (1 << 0)
#define LV_STYLE_PROP_FLAG_EXT_DRAW_UPDATE (1 << 1)
#define LV_STYLE_PROP_FLAG_LAYOUT_UPDATE (1 << 2)
#define LV_STYLE_PROP_FLAG_PARENT_LAYOUT_UPDATE (1 << 3)

/** Set of properties; initialise with lv_style_init before use, release with lv_style_reset. */
struct _lv_style_t {
    lv_style_prop_t *props;
    lv_style_value_t *values;
    uint32_t has_prop[3]; /**< one bit per property: a quick "not here" for lookups */
    uint8_t prop_cnt;
};

void lv_style_init(lv_style_t *style);
/** Drop every property (frees the style's storage). */
void lv_style_reset(lv_style_t *style);
void lv_style_set_prop(lv_style_t *style, lv_style_prop_t prop, lv_style_value_t value);
bool lv_style_remove_prop(lv_style_t *style, lv_style_prop_t prop);
lv_style_res_t lv_style_get_prop(const lv_style_t *style, lv_style_prop_t prop, lv_style_value_t *value);
bool lv_style_is_empty(const lv_style_t *style);
/** Default value of a property when no style sets it. */
lv_style_value_t lv_style_prop_get_default(lv_style_prop_t prop);
/** Flags of a property (LV_STYLE_PROP_FLAG_*). */
uint32_t lv_style_prop_get_flags(lv_style_prop_t prop);
/** Name of a property ("bg_color"), or NULL. */
const char *lv_style_prop_get_name(lv_style_prop_t prop);

void lv_style_set_size(lv_style_t *style, int32_t width, int32_t height);
void lv_style_set_pad_all(lv_style_t *style, int32_t value);
void lv_style_set_pad_hor(lv_style_t *style, int32_t value);
void lv_style_set_pad_ver(lv_style_t *style, int32_t value);
void lv_style_set_pad_gap(lv_style_t *style, int32_t value);

#ifdef __cplusplus
}
#endif

#include "lv_style_gen.h"

#endif /* LV_STYLE_H */
