/**
 * @file lv_font.h
 * Fonts: line metrics, glyph metrics and 8-bit coverage bitmaps, fallback chains, built-in fonts.
 */
#ifndef LV_FONT_H
#define LV_FONT_H

#include "../misc/lv_types.h"
#include "../misc/lv_area.h"
#include "lv_symbol_def.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    LV_FONT_GLYPH_FORMAT_NONE = 0,
    LV_FONT_GLYPH_FORMAT_A1 = 0x01,
    LV_FONT_GLYPH_FORMAT_A2 = 0x02,
    LV_FONT_GLYPH_FORMAT_A4 = 0x04,
    LV_FONT_GLYPH_FORMAT_A8 = 0x08,
} lv_font_glyph_format_t;

typedef enum {
    LV_FONT_KERNING_NORMAL = 0,
    LV_FONT_KERNING_NONE = 1,
} lv_font_kerning_t;

/** Metrics of one glyph. Coordinates: x right, y up from the base line. */
typedef struct {
    const lv_font_t *resolved_font; /**< font (of the fallback chain) that has the glyph */
    uint16_t adv_w;                 /**< advance to the next glyph, kerning included */
    uint16_t box_w;                 /**< bitmap width */
    uint16_t box_h;                 /**< bitmap height */
    int16_t ofs_x;                  /**< bitmap left from the pen position */
    int16_t ofs_y;                  /**< bitmap bottom above the base line */
    uint16_t stride;                /**< bytes per bitmap row */
    lv_font_glyph_format_t format;
    uint8_t is_placeholder : 1; /**< no font of the chain has it: an empty box is drawn */
    uint32_t gid;               /**< glyph index in resolved_font */
    const void *entry;          /**< the engine's own record of the glyph (internal) */
} lv_font_glyph_dsc_t;

struct _lv_font_t {
    /** Fill dsc for letter (letter_next for kerning); false when this font lacks the glyph. */
    bool (*get_glyph_dsc)(const lv_font_t *font, lv_font_glyph_dsc_t *dsc, uint32_t letter, uint32_t letter_next);
    /** A8 coverage of the glyph described by dsc (box_h rows of dsc->stride bytes), or NULL. */
    const uint8_t *(*get_glyph_bitmap)(const lv_font_glyph_dsc_t *dsc);
    int32_t line_height; /**< distance of two lines' tops */
    int32_t base_line;   /**< base line above the bottom of the line */
    int8_t underline_position;
    int8_t underline_thickness;
    uint8_t kerning;           /**< lv_font_kerning_t */
    const void *dsc;           /**< engine data */
    const lv_font_t *fallback; /**< font asked when this one lacks a glyph */
    void *user_data;
};

/**
 * Glyph metrics for letter, walking the fallback chain. Returns false (and fills a placeholder
 * box of the first font's size) when no font of the chain has the glyph.
 */
bool lv_font_get_glyph_dsc(const lv_font_t *font, lv_font_glyph_dsc_t *dsc, uint32_t letter, uint32_t letter_next);
/** A8 bitmap of the glyph lv_font_get_glyph_dsc described, or NULL (placeholder, space). */
const uint8_t *lv_font_get_glyph_bitmap(const lv_font_glyph_dsc_t *dsc);
/** Advance width of letter in pixels (kerning with letter_next), fallbacks included. */
uint16_t lv_font_get_glyph_width(const lv_font_t *font, uint32_t letter, uint32_t letter_next);
int32_t lv_font_get_line_height(const lv_font_t *font);
/** The default font (built-in 14 px). */
const lv_font_t *lv_font_get_default(void);
/** True for the toolkit's own fonts (which are never destroyed or changed). */
bool lv_font_is_builtin(const lv_font_t *font);

/* Built-in fonts (the names are kept for compatibility; the glyphs come from DejaVu Sans and the
 * symbols from FontAwesome 4.7). */
extern const lv_font_t lv_font_montserrat_14;
extern const lv_font_t lv_font_montserrat_20;
extern const lv_font_t lv_font_montserrat_24;
extern const lv_font_t lv_font_montserrat_26;

/** Built-in font for a pixel size: 20, 24, 26 pick those, any other size 14. */
const lv_font_t *lv_font_get_builtin(int32_t size);

#ifdef __cplusplus
}
#endif

#endif /* LV_FONT_H */
