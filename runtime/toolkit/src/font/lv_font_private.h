/**
 * @file lv_font_private.h
 * What the drawing code needs of the font engine beyond the public font API.
 */
#ifndef LV_FONT_PRIVATE_H
#define LV_FONT_PRIVATE_H

#include <cairo.h>

#include "lv_font.h"

#ifdef __cplusplus
extern "C" {
#endif

/** A8 Cairo surface of a glyph of the engine's own fonts (cached with the glyph), or NULL. */
cairo_surface_t *tk_font_glyph_surface(const lv_font_glyph_dsc_t *dsc);

extern const unsigned char tk_font_text_data[];
extern const unsigned char tk_font_text_data_end[];
extern const unsigned char tk_font_symbol_data[];
extern const unsigned char tk_font_symbol_data_end[];

/** Line metrics the engine computes for a built-in font size (checks the constants of the built-ins). */
void tk_font_builtin_metrics(int32_t px, int32_t *line_height, int32_t *base_line);

#ifdef __cplusplus
}
#endif

#endif /* LV_FONT_PRIVATE_H */
