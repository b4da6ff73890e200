/**
 * @file lv_color.cpp
 * Colour construction, conversion and mixing.
 */
#include "lv_color.h"

extern "C" {

// Builds colours from packed numbers or channels, packs them again, blends them and reports pixel
// sizes of colour formats. Colours are passed and returned by value, and lightening and darkening
// are blends with white or black. Only the filter descriptor setup writes through a pointer.
lv_color_t lv_color_hex(uint32_t c)
{
    lv_color_t r;
    r.red = (uint8_t)((c >> 16) & 0xff);
    r.green = (uint8_t)((c >> 8) & 0xff);
    r.blue = (uint8_t)(c & 0xff);
    return r;
}

// Each hex digit is doubled to fill its channel, so 0xf80 becomes ff, 88, 00.
lv_color_t lv_color_hex3(uint32_t c)
{
    uint8_t r = (uint8_t)((c >> 8) & 0xf), g = (uint8_t)((c >> 4) & 0xf), b = (uint8_t)(c & 0xf);
    return lv_color_make((uint8_t)(r << 4 | r), (uint8_t)(g << 4 | g), (uint8_t)(b << 4 | b));
}

lv_color_t lv_color_make(uint8_t r, uint8_t g, uint8_t b)
{
    lv_color_t c;
    c.red = r;
    c.green = g;
    c.blue = b;
    return c;
}

lv_color_t lv_color_white(void)
{
    return lv_color_make(0xff, 0xff, 0xff);
}

lv_color_t lv_color_black(void)
{
    return lv_color_make(0, 0, 0);
}

uint32_t lv_color_to_u32(lv_color_t c)
{
    return ((uint32_t)c.red << 16) | ((uint32_t)c.green << 8) | c.blue;
}

// Packs 5 red, 6 green and 5 blue bits, dropping the low bits of each channel.
uint16_t lv_color_to_u16(lv_color_t c)
{
    return (uint16_t)(((c.red & 0xF8) << 8) | ((c.green & 0xFC) << 3) | (c.blue >> 3));
}

bool lv_color_eq(lv_color_t c1, lv_color_t c2)
{
    return c1.red == c2.red && c1.green == c2.green && c1.blue == c2.blue;
}

static uint8_t mix_ch(uint8_t a, uint8_t b, uint8_t mix)
{
    // Adding 127 rounds to nearest instead of down. The ends are exact: mix 255 returns a and mix
    // 0 returns b; a = 255, b = 0, mix = 128 gives 128.
    return (uint8_t)(((uint32_t)a * mix + (uint32_t)b * (255 - mix) + 127) / 255);
}

lv_color_t lv_color_mix(lv_color_t c1, lv_color_t c2, uint8_t mix)
{
    return lv_color_make(mix_ch(c1.red, c2.red, mix), mix_ch(c1.green, c2.green, mix), mix_ch(c1.blue, c2.blue, mix));
}

lv_color_t lv_color_lighten(lv_color_t c, lv_opa_t lvl)
{
    // White goes first because mix weights the first colour: lvl 0 keeps c and 255 gives white.
    return lv_color_mix(lv_color_white(), c, lvl);
}

lv_color_t lv_color_darken(lv_color_t c, lv_opa_t lvl)
{
    return lv_color_mix(lv_color_black(), c, lvl);
}

uint8_t lv_color_format_get_bpp(lv_color_format_t cf)
{
    switch (cf) {
    case LV_COLOR_FORMAT_I1:
        return 1;
    case LV_COLOR_FORMAT_I2:
        return 2;
    case LV_COLOR_FORMAT_I4:
        return 4;
    case LV_COLOR_FORMAT_L8:
    case LV_COLOR_FORMAT_A8:
    case LV_COLOR_FORMAT_I8:
        return 8;
    case LV_COLOR_FORMAT_RGB565:
        return 16;
    case LV_COLOR_FORMAT_RGB565A8:
    case LV_COLOR_FORMAT_ARGB8565:
    case LV_COLOR_FORMAT_RGB888:
        return 24;
    case LV_COLOR_FORMAT_ARGB8888:
    case LV_COLOR_FORMAT_XRGB8888:
        return 32;
    default:
        return 0;
    }
}

uint8_t lv_color_format_get_size(lv_color_format_t cf)
{
    if (cf == LV_COLOR_FORMAT_RGB565A8)
        return 2; /* the alpha plane follows the colour plane */
    uint8_t bpp = lv_color_format_get_bpp(cf);
    // Formats below one byte per pixel give 0, as do unlisted ones, so callers must not divide by
    // the result unchecked.
    return bpp < 8 ? 0 : (uint8_t)(bpp >> 3);
}

void lv_color_filter_dsc_init(lv_color_filter_dsc_t *dsc, lv_color_filter_cb_t cb)
{
    if (!dsc)
        return;
    dsc->filter_cb = cb;
    dsc->user_data = nullptr;
}

} /* extern "C" */
