/**
 * @file lv_tiny_ttf.h
 * TrueType/OpenType fonts made at run time from file bytes (FreeType with a glyph cache).
 */
#ifndef LV_TINY_TTF_H
#define LV_TINY_TTF_H

#include "lv_font.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Make a font of font_size pixels from TTF/OTF bytes. The bytes belong to the caller and must stay
 * valid until lv_tiny_ttf_destroy. cache_size: glyphs kept rendered (0 = a default).
 * Returns NULL for invalid data, a size <= 0 or a failed allocation.
 */
lv_font_t *lv_tiny_ttf_create_data_ex(const void *data, size_t data_size, int32_t font_size, lv_font_kerning_t kerning,
                                      size_t cache_size);
lv_font_t *lv_tiny_ttf_create_data(const void *data, size_t data_size, int32_t font_size);
/** From a file (an "A:" drive letter is accepted); the bytes are read and owned by the font. */
lv_font_t *lv_tiny_ttf_create_file_ex(const char *path, int32_t font_size, lv_font_kerning_t kerning,
                                      size_t cache_size);
lv_font_t *lv_tiny_ttf_create_file(const char *path, int32_t font_size);
/** Change the pixel size of a font made here. */
void lv_tiny_ttf_set_size(lv_font_t *font, int32_t font_size);
/**
 * Release the FreeType face and glyphs (and bytes read by create_file). The font object itself
 * stays as an inert zombie: it keeps its line metrics, has no glyphs of its own and falls back to
 * the built-in font of the nearest size, so widgets still pointing at it stay safe and readable.
 * Destroying a built-in font, NULL or a zombie does nothing.
 */
void lv_tiny_ttf_destroy(lv_font_t *font);
/** True for a font that lv_tiny_ttf_destroy has released. */
bool lv_tiny_ttf_is_destroyed(const lv_font_t *font);

#ifdef __cplusplus
}
#endif

#endif /* LV_TINY_TTF_H */
