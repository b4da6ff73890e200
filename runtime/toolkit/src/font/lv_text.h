/**
 * @file lv_text.h
 * UTF-8 texts: decoding, character/byte positions, line breaking, measurement, recolor commands.
 * Positions named "char" count characters; "byte" positions count bytes.
 */
#ifndef LV_TEXT_H
#define LV_TEXT_H

#include "../misc/lv_types.h"
#include "../misc/lv_area.h"
#include "../draw/lv_draw.h"
#include "lv_font.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Recolor command: "#RRGGBB text#". */
#define LV_TXT_COLOR_CMD "#"
/** Characters after which a line may break (besides spaces). */
#define LV_TXT_BREAK_CHARS " ,.;:-_)]}"
/** Words at least this long may be broken when they do not fit a line. */
#define LV_TXT_LINE_BREAK_LONG_LEN 0

typedef enum {
    LV_TEXT_CMD_STATE_WAIT, /**< outside a recolor command */
    LV_TEXT_CMD_STATE_PAR,  /**< reading the colour parameter */
    LV_TEXT_CMD_STATE_IN,   /**< inside recoloured text */
} lv_text_cmd_state_t;

/** Bytes of the UTF-8 sequence that starts with this byte (1 for an invalid lead byte). */
uint8_t lv_text_encoded_size(const char *txt);
/** Decode the character at byte *i and move *i past it. Malformed sequences decode as one byte each. */
uint32_t lv_text_encoded_next(const char *txt, uint32_t *i);
/** Decode the character before byte *i and move *i to its start. */
uint32_t lv_text_encoded_prev(const char *txt, uint32_t *i);
/** Byte index of character char_id (clamped at the end of the text). */
uint32_t lv_text_encoded_get_byte_id(const char *txt, uint32_t char_id);
/** Character index of byte byte_id. */
uint32_t lv_text_encoded_get_char_id(const char *txt, uint32_t byte_id);
/** Number of characters of a NUL-terminated text. */
uint32_t lv_text_get_encoded_length(const char *txt);
/** Encode one code point as UTF-8 into out (4 bytes + NUL); returns the byte count. */
uint32_t lv_text_unicode_to_encoded(uint32_t letter_uni, char out[5]);

/**
 * Size of the laid-out text: width of the widest line and height of all lines with line_space
 * between them. max_width <= 0 or LV_TEXT_FLAG_EXPAND means no wrapping. An empty text is one line high.
 */
void lv_text_get_size(lv_point_t *size_res, const char *text, const lv_font_t *font, int32_t letter_space,
                      int32_t line_space, int32_t max_width, lv_text_flag_t flag);
/**
 * Bytes from txt that make the next line (including the '\n' or the spaces it ends with), breaking
 * at word boundaries, or inside a word too long for a whole line. Always at least one character
 * of a non-empty text. used_width (optional) receives the width of the line's visible part.
 */
uint32_t lv_text_get_next_line(const char *txt, const lv_font_t *font, int32_t letter_space, int32_t max_width,
                               int32_t *used_width, lv_text_flag_t flag);
/** Width of the first length bytes of txt on one line (trailing letter space not counted). */
int32_t lv_text_get_width(const char *txt, uint32_t length, const lv_font_t *font, int32_t letter_space);
/** Same with recolor commands skipped when flag has LV_TEXT_FLAG_RECOLOR. */
int32_t lv_text_get_width_with_flags(const char *txt, uint32_t length, const lv_font_t *font, int32_t letter_space,
                                     lv_text_flag_t flag);
/**
 * Feed one character to the recolor parser; true when it belongs to a command ("#", the colour
 * and the space after it) and is not drawn.
 */
bool lv_text_is_cmd(lv_text_cmd_state_t *state, uint32_t c);

/** Insert ins_txt at character pos into txt_buf (which must have room). */
void lv_text_ins(char *txt_buf, uint32_t pos, const char *ins_txt);
/** Remove len characters from character pos. */
void lv_text_cut(char *txt, uint32_t pos, uint32_t len);

/**
 * For a text that overflows a max_w x max_h box: the byte index at which to cut it so that the
 * kept part followed by "..." fits the last visible line. Returns the text's length when it fits.
 */
uint32_t lv_text_get_dots_cut(const char *txt, const lv_font_t *font, int32_t letter_space, int32_t line_space,
                              int32_t max_w, int32_t max_h, lv_text_flag_t flag);

#ifdef __cplusplus
}
#endif

#endif /* LV_TEXT_H */
