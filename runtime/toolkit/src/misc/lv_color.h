/**
 * @file lv_color.h
 * Colours, opacity and colour formats.
 */
#ifndef LV_COLOR_H
#define LV_COLOR_H

#include "lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** A 24-bit colour; the byte order matches a little-endian XRGB8888 pixel. */
typedef struct {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
} lv_color_t;

typedef struct {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t alpha;
} lv_color32_t;

typedef struct {
    uint16_t blue : 5;
    uint16_t green : 6;
    uint16_t red : 5;
} lv_color16_t;

enum {
    LV_OPA_TRANSP = 0,
    LV_OPA_0 = 0,
    LV_OPA_10 = 25,
    LV_OPA_20 = 51,
    LV_OPA_30 = 76,
    LV_OPA_40 = 102,
    LV_OPA_50 = 127,
    LV_OPA_60 = 153,
    LV_OPA_70 = 178,
    LV_OPA_80 = 204,
    LV_OPA_90 = 229,
    LV_OPA_100 = 255,
    LV_OPA_COVER = 255,
};
#define LV_OPA_MIN 2   /**< below this an element is not drawn */
#define LV_OPA_MAX 253 /**< above this an element is drawn as fully opaque */

typedef enum {
    LV_COLOR_FORMAT_UNKNOWN = 0,
    LV_COLOR_FORMAT_RAW = 0x01,
    LV_COLOR_FORMAT_RAW_ALPHA = 0x02,
    LV_COLOR_FORMAT_L8 = 0x06,
    LV_COLOR_FORMAT_I1 = 0x07,
    LV_COLOR_FORMAT_I2 = 0x08,
    LV_COLOR_FORMAT_I4 = 0x09,
    LV_COLOR_FORMAT_I8 = 0x0A,
    LV_COLOR_FORMAT_A8 = 0x0E,
    LV_COLOR_FORMAT_RGB888 = 0x0F,
    LV_COLOR_FORMAT_ARGB8888 = 0x10,
    LV_COLOR_FORMAT_XRGB8888 = 0x11,
    LV_COLOR_FORMAT_RGB565 = 0x12,
    LV_COLOR_FORMAT_ARGB8565 = 0x13,
    LV_COLOR_FORMAT_RGB565A8 = 0x14,
    LV_COLOR_FORMAT_NATIVE = LV_COLOR_FORMAT_RGB565,
} lv_color_format_t;

/** 0xRRGGBB -> colour. */
lv_color_t lv_color_hex(uint32_t c);
/** 0xRGB -> colour, each nibble doubled. */
lv_color_t lv_color_hex3(uint32_t c);
lv_color_t lv_color_make(uint8_t r, uint8_t g, uint8_t b);
lv_color_t lv_color_white(void);
lv_color_t lv_color_black(void);
/** Colour -> 0xRRGGBB. */
uint32_t lv_color_to_u32(lv_color_t c);
uint16_t lv_color_to_u16(lv_color_t c);
bool lv_color_eq(lv_color_t c1, lv_color_t c2);
/** mix = c1 * ratio/255 + c2 * (255-ratio)/255 */
lv_color_t lv_color_mix(lv_color_t c1, lv_color_t c2, uint8_t mix);
lv_color_t lv_color_lighten(lv_color_t c, lv_opa_t lvl);
lv_color_t lv_color_darken(lv_color_t c, lv_opa_t lvl);
/** A colour filter (color_filter_dsc style): maps each colour a part is drawn with, at the
 *  strength given by the color_filter_opa style. */
typedef struct _lv_color_filter_dsc_t lv_color_filter_dsc_t;
typedef lv_color_t (*lv_color_filter_cb_t)(const lv_color_filter_dsc_t *dsc, lv_color_t color, lv_opa_t opa);
struct _lv_color_filter_dsc_t {
    lv_color_filter_cb_t filter_cb;
    void *user_data;
};
void lv_color_filter_dsc_init(lv_color_filter_dsc_t *dsc, lv_color_filter_cb_t cb);

/** Bytes per pixel of a colour format (0 for formats below a byte). */
uint8_t lv_color_format_get_size(lv_color_format_t cf);
uint8_t lv_color_format_get_bpp(lv_color_format_t cf);

#ifdef __cplusplus
}
#endif

#endif /* LV_COLOR_H */
