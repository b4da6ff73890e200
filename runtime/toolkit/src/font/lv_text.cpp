/**
 * @file lv_text.cpp
 * UTF-8 handling, line breaking and measurement of texts.
 */
#include "lv_text.h"
#include "lv_text_private.h"

#include <cstring>
#include <string>

namespace
{

inline bool is_cont(uint8_t b)
{
    return (b & 0xC0) == 0x80;
}

// The scan ends at the list's NUL, so code point 0 never matches. The list also holds the space,
// which tk_text_next_line handles separately before it asks here.
bool is_break_char(uint32_t c)
{
    for (const char *p = LV_TXT_BREAK_CHARS; *p; p++)
        if ((uint32_t)(uint8_t)*p == c)
            return true;
    return false;
}

/* Decode at txt[i] without trusting the input: returns the code point and the sequence length;
 * a malformed sequence is one byte taken as its own value. Never reads past a NUL. */
uint32_t decode(const uint8_t *s, uint32_t *len)
{
    uint8_t c = s[0];
    uint32_t n;
    uint32_t v;
    if (c < 0x80) {
        *len = 1;
        return c;
    }
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        v = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        v = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        v = c & 0x07;
    } else {
        *len = 1;
        return c;
    }
    // Each continuation byte adds six bits: E2 80 A2 starts with v = 2, becomes 0x80 and ends as
    // 0x2022.
    for (uint32_t k = 1; k < n; k++) {
        if (!is_cont(s[k])) { /* also stops at the terminating NUL */
            *len = 1;
            return c;
        }
        v = (v << 6) | (s[k] & 0x3F);
    }
    // Indexed by sequence length, 2 to 4. A value below the minimum is an overlong form: C0 80
    // would give 0, so it is taken as the single byte 0xC0 and cannot pose as a terminator.
    // Surrogates and values above 0x10FFFF are treated the same way.
    static const uint32_t min_for_len[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < min_for_len[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
        *len = 1;
        return c;
    }
    *len = n;
    return v;
}

} // namespace

extern "C" {

uint8_t lv_text_encoded_size(const char *txt)
{
    if (!txt || !*txt)
        return 0;
    uint32_t len;
    decode((const uint8_t *)txt, &len);
    return (uint8_t)len;
}

// At the terminating NUL this returns 0 and leaves *i alone, so callers can look ahead for a
// following character without a check of their own. A null i decodes the first character.
uint32_t lv_text_encoded_next(const char *txt, uint32_t *i)
{
    uint32_t local = 0;
    if (!i)
        i = &local;
    if (!txt)
        return 0;
    const uint8_t *s = (const uint8_t *)txt + *i;
    if (*s == 0)
        return 0;
    uint32_t len;
    uint32_t v = decode(s, &len);
    *i += len;
    return v;
}

uint32_t lv_text_encoded_prev(const char *txt, uint32_t *i)
{
    if (!txt || !i || *i == 0)
        return 0;
    const uint8_t *s = (const uint8_t *)txt;
    uint32_t end = *i;
    /* Step back over at most three continuation bytes to a lead byte that decodes up to end. */
    for (uint32_t back = 1; back <= 4 && back <= end; back++) {
        uint32_t start = end - back;
        // A continuation byte cannot start a character, so the search moves on unless it has
        // reached the fourth byte or the start of the text.
        if (is_cont(s[start]) && back < 4 && start > 0)
            continue;
        uint32_t len;
        uint32_t v = decode(s + start, &len);
        // The lead byte counts only if its sequence ends exactly at end. For C3 A9 with *i = 2 it
        // does, giving U+00E9 at 0. For 'a' followed by a stray 80 it ends at 1, so the stray byte
        // is returned alone, as forward decoding would.
        if (start + len == end) {
            *i = start;
            return v;
        }
        break;
    }
    *i = end - 1;
    return s[end - 1];
}

uint32_t lv_text_encoded_get_byte_id(const char *txt, uint32_t char_id)
{
    if (!txt)
        return 0;
    uint32_t i = 0;
    for (uint32_t k = 0; k < char_id && txt[i]; k++)
        lv_text_encoded_next(txt, &i);
    return i;
}

uint32_t lv_text_encoded_get_char_id(const char *txt, uint32_t byte_id)
{
    if (!txt)
        return 0;
    uint32_t i = 0;
    uint32_t n = 0;
    // A byte_id inside a character counts that character too: for a two-byte character at the
    // start, byte_id 1 gives 1.
    while (i < byte_id && txt[i]) {
        lv_text_encoded_next(txt, &i);
        n++;
    }
    return n;
}

uint32_t lv_text_get_encoded_length(const char *txt)
{
    if (!txt)
        return 0;
    uint32_t i = 0;
    uint32_t n = 0;
    while (txt[i]) {
        lv_text_encoded_next(txt, &i);
        n++;
    }
    return n;
}

// The lead byte takes the top bits and each further byte six more: U+F00C becomes EF 80 8C. Values
// above 0x10FFFF give an empty string and 0.
uint32_t lv_text_unicode_to_encoded(uint32_t c, char out[5])
{
    uint32_t n;
    if (c < 0x80) {
        out[0] = (char)c;
        n = 1;
    } else if (c < 0x800) {
        out[0] = (char)(0xC0 | (c >> 6));
        out[1] = (char)(0x80 | (c & 0x3F));
        n = 2;
    } else if (c < 0x10000) {
        out[0] = (char)(0xE0 | (c >> 12));
        out[1] = (char)(0x80 | ((c >> 6) & 0x3F));
        out[2] = (char)(0x80 | (c & 0x3F));
        n = 3;
    } else if (c <= 0x10FFFF) {
        out[0] = (char)(0xF0 | (c >> 18));
        out[1] = (char)(0x80 | ((c >> 12) & 0x3F));
        out[2] = (char)(0x80 | ((c >> 6) & 0x3F));
        out[3] = (char)(0x80 | (c & 0x3F));
        n = 4;
    } else {
        n = 0;
    }
    out[n] = 0;
    return n;
}

// In "#FF0000 Hi#" the first '#' enters PAR, everything through the space is swallowed, "Hi"
// returns false and the last '#' returns to WAIT. State must persist between calls and characters
// must come in text order.
bool lv_text_is_cmd(lv_text_cmd_state_t *state, uint32_t c)
{
    bool ret = false;
    if (c == (uint32_t)LV_TXT_COLOR_CMD[0]) {
        if (*state == LV_TEXT_CMD_STATE_WAIT) {
            *state = LV_TEXT_CMD_STATE_PAR;
            ret = true;
        } else if (*state == LV_TEXT_CMD_STATE_PAR) {
            *state = LV_TEXT_CMD_STATE_WAIT; /* "##" draws one '#' */
        } else {
            *state = LV_TEXT_CMD_STATE_WAIT;
            ret = true;
        }
    }
    // Tested after the '#' branch, so it sees the updated state: an opening '#' is still in PAR
    // here, while the second '#' of "##" is already back in WAIT and gets drawn.
    if (*state == LV_TEXT_CMD_STATE_PAR) {
        if (c == ' ')
            *state = LV_TEXT_CMD_STATE_IN;
        ret = true;
    }
    return ret;
}

int32_t lv_text_get_width_with_flags(const char *txt, uint32_t length, const lv_font_t *font, int32_t letter_space,
                                     lv_text_flag_t flag)
{
    if (!txt || !length)
        return 0;
    if (!font)
        font = lv_font_get_default();
    lv_text_cmd_state_t st = LV_TEXT_CMD_STATE_WAIT;
    bool recolor = (flag & LV_TEXT_FLAG_RECOLOR) != 0;
    int32_t w = 0;
    bool any = false;
    uint32_t i = 0;
    while (i < length && txt[i]) {
        uint32_t c = lv_text_encoded_next(txt, &i);
        if (recolor && lv_text_is_cmd(&st, c))
            continue;
        if (c == '\n' || c == '\r')
            continue;
        uint32_t j = i;
        // The following character is passed for kerning; at the end of the measured range it is 0,
        // so text beyond length does not affect the last glyph.
        uint32_t next = i < length ? lv_text_encoded_next(txt, &j) : 0;
        w += lv_font_get_glyph_width(font, c, next) + letter_space;
        any = true;
    }
    // Every glyph added a letter space, but the last one has no neighbour: three 10 px glyphs with
    // spacing 2 sum to 36 and measure 34.
    if (any)
        w -= letter_space;
    return LV_MAX(0, w);
}

int32_t lv_text_get_width(const char *txt, uint32_t length, const lv_font_t *font, int32_t letter_space)
{
    return lv_text_get_width_with_flags(txt, length, font, letter_space, LV_TEXT_FLAG_NONE);
}

// Each call starts outside any recolor command. To walk a text whose coloured runs may wrap, use
// tk_text_next_line and keep one state across the calls.
uint32_t lv_text_get_next_line(const char *txt, const lv_font_t *font, int32_t letter_space, int32_t max_width,
                               int32_t *used_width, lv_text_flag_t flag)
{
    lv_text_cmd_state_t st = LV_TEXT_CMD_STATE_WAIT;
    return tk_text_next_line(txt, font, letter_space, max_width, used_width, flag, &st);
}

// Greedy scan: glyphs are added until one would overflow, then the line ends at the last
// remembered break opportunity, or before that glyph if there is none. Width, byte position and
// recolor state are saved together at each opportunity, so that going back restores all three.
uint32_t tk_text_next_line(const char *txt, const lv_font_t *font, int32_t letter_space, int32_t max_width,
                           int32_t *used_width, lv_text_flag_t flag, lv_text_cmd_state_t *cmd_state)
{
    int32_t dummy;
    if (!used_width)
        used_width = &dummy;
    *used_width = 0;
    if (!txt || !*txt)
        return 0;
    if (!font)
        font = lv_font_get_default();
    if ((flag & LV_TEXT_FLAG_EXPAND) || max_width <= 0)
        max_width = LV_COORD_MAX;
    const bool recolor = (flag & LV_TEXT_FLAG_RECOLOR) != 0;
    const bool break_all = (flag & LV_TEXT_FLAG_BREAK_ALL) != 0;

    /* The recolor state is handed on to the next line as it stands at the returned end, so a
     * coloured run may span lines. The scan works on a copy. */
    lv_text_cmd_state_t st = *cmd_state;
    lv_text_cmd_state_t brk_st = st;
    int32_t width = 0; /* visible width so far, with a letter space after each glyph */
    bool any = false;  /* a visible glyph is on the line */
    uint32_t brk = 0;  /* byte just after the last break opportunity */
    int32_t brk_w = 0;
    uint32_t i = 0;
    auto visible = [&](int32_t w) { return LV_MAX(0, w - letter_space); };
    while (txt[i]) {
        uint32_t start = i;
        // A drawn character can change the state too: the second '#' of "##" leaves PAR. If that
        // character moves to the next line, it must be parsed again from the state before it.
        const lv_text_cmd_state_t before = st;
        uint32_t c = lv_text_encoded_next(txt, &i);
        if (c == '\n' || c == '\r') {
            // CR LF is consumed as one break; otherwise the LF would produce an extra empty line.
            if (c == '\r' && txt[i] == '\n')
                i++;
            *used_width = any ? visible(width) : 0;
            *cmd_state = st;
            return i;
        }
        // Command characters add no width and do not set any, so a line that so far holds only a
        // command still accepts its first glyph.
        if (recolor && lv_text_is_cmd(&st, c))
            continue;
        uint32_t j = i;
        uint32_t next = lv_text_encoded_next(txt, &j);
        int32_t cw = lv_font_get_glyph_width(font, c, next);
        // The first glyph is accepted even when wider than max_width, which guarantees progress
        // for callers that loop. The new glyph's own trailing letter space is not counted against
        // the limit.
        if (any && width + cw > max_width) {
            if (c == ' ') {
                /* Spaces at the break stay on this line, invisibly. */
                while (txt[i] == ' ')
                    i++;
                *used_width = visible(width);
                *cmd_state = st;
                return i;
            }
            // With 10 px glyphs, no spacing and a limit of 35, "ab cd" overflows at 'c' (30 + 10).
            // The space had set brk to 3 and brk_w to 20, so "ab " is returned with width 20 and
            // the next line starts at 'c'.
            if (!break_all && brk > 0) {
                *used_width = brk_w;
                *cmd_state = brk_st;
                return brk;
            }
            *used_width = visible(width);
            *cmd_state = before;
            return start;
        }
        // Recorded before the space's width is added, so a space at the break is part of the
        // returned bytes but not of the measured width.
        if (c == ' ' && !break_all) {
            brk = i;
            brk_w = any ? visible(width) : 0;
            brk_st = st;
        }
        width += cw + letter_space;
        any = true;
        // Unlike a space, a hyphen or comma stays visible at the line end, so this opportunity is
        // recorded after its width is added.
        if (c != ' ' && is_break_char(c) && !break_all) {
            brk = i;
            brk_w = visible(width);
            brk_st = st;
        }
    }
    *used_width = any ? visible(width) : 0;
    *cmd_state = st;
    return i;
}

// Runs the same line breaker as drawing code can use, with one recolor state for the whole text,
// and takes the widest line.
void lv_text_get_size(lv_point_t *size_res, const char *text, const lv_font_t *font, int32_t letter_space,
                      int32_t line_space, int32_t max_width, lv_text_flag_t flag)
{
    if (!size_res)
        return;
    if (!font)
        font = lv_font_get_default();
    const int32_t lh = font->line_height;
    size_res->x = 0;
    size_res->y = 0;
    if (!text || !*text) {
        size_res->y = lh;
        return;
    }
    if ((flag & LV_TEXT_FLAG_EXPAND) || max_width <= 0)
        max_width = LV_COORD_MAX;
    uint32_t pos = 0;
    int32_t lines = 0;
    lv_text_cmd_state_t st = LV_TEXT_CMD_STATE_WAIT;
    // Each pass consumes one line; the check for 0 prevents an endless loop should the breaker
    // make no progress.
    while (text[pos]) {
        int32_t w = 0;
        uint32_t n = tk_text_next_line(text + pos, font, letter_space, max_width, &w, flag, &st);
        if (n == 0)
            break;
        size_res->x = LV_MAX(size_res->x, w);
        lines++;
        pos += n;
    }
    /* A text that ends with a line break has an empty last line. */
    if (pos > 0 && (text[pos - 1] == '\n' || text[pos - 1] == '\r'))
        lines++;
    // Spacing lies between lines only: "a\n" counts as two lines, so a line height of 16 and
    // spacing of 4 give 36.
    size_res->y = lines * lh + LV_MAX(0, lines - 1) * line_space;
}

// A pos past the end appends. The buffer needs room for both texts and the NUL, and ins_txt must
// not lie inside txt_buf, because the tail is moved before ins_txt is copied.
void lv_text_ins(char *txt_buf, uint32_t pos, const char *ins_txt)
{
    if (!txt_buf || !ins_txt)
        return;
    size_t old_len = std::strlen(txt_buf);
    size_t ins_len = std::strlen(ins_txt);
    if (ins_len == 0)
        return;
    uint32_t byte = lv_text_encoded_get_byte_id(txt_buf, pos);
    // The ranges may overlap, hence memmove; the extra byte carries the NUL along.
    std::memmove(txt_buf + byte + ins_len, txt_buf + byte, old_len - byte + 1);
    std::memcpy(txt_buf + byte, ins_txt, ins_len);
}

void lv_text_cut(char *txt, uint32_t pos, uint32_t len)
{
    if (!txt)
        return;
    size_t old_len = std::strlen(txt);
    uint32_t from = lv_text_encoded_get_byte_id(txt, pos);
    // The second lookup starts at from, so len counts characters from there; both lookups stop at
    // the NUL, so a len beyond the end cuts the rest.
    uint32_t to = from + lv_text_encoded_get_byte_id(txt + from, len);
    std::memmove(txt + from, txt + to, old_len - to + 1);
}

uint32_t lv_text_get_dots_cut(const char *txt, const lv_font_t *font, int32_t letter_space, int32_t line_space,
                              int32_t max_w, int32_t max_h, lv_text_flag_t flag)
{
    if (!txt)
        return 0;
    if (!font)
        font = lv_font_get_default();
    const uint32_t total = (uint32_t)std::strlen(txt);
    const int32_t lh = font->line_height;
    // The last line needs no spacing below it, so one spacing is added to the height first: height
    // 50, line height 16 and spacing 4 give 54 / 20 = 2 lines. At least one line is assumed even
    // in a lower box.
    int32_t fit_lines = (max_h + line_space) / LV_MAX(1, lh + line_space);
    if (fit_lines < 1)
        fit_lines = 1;
    if (max_w <= 0)
        return total;

    uint32_t pos = 0;
    lv_text_cmd_state_t line_st = LV_TEXT_CMD_STATE_WAIT;
    for (int32_t line = 0; txt[pos]; line++) {
        int32_t w = 0;
        uint32_t n = tk_text_next_line(txt + pos, font, letter_space, max_w, &w, flag, &line_st);
        if (n == 0)
            break;
        // Only the last line that fits vertically matters: if the text ends there, nothing is cut;
        // otherwise pos stays at that line's start for the trimming below.
        if (line == fit_lines - 1) {
            if (pos + n >= total)
                return total; /* the last line is the text's end: it fits */
            break;
        }
        pos += n;
    }
    if (!txt[pos])
        return total;
    /* pos: start of the last visible line. Keep as much of it as fits together with the dots,
     * measured as drawn (kerning against the first dot included). */
    std::string line;
    uint32_t i = pos;
    uint32_t keep = pos;
    while (txt[i]) {
        uint32_t start = i;
        uint32_t c = lv_text_encoded_next(txt, &i);
        if (c == '\n' || c == '\r')
            break;
        line.append(txt + start, i - start);
        // The whole candidate is measured again for each character, because kerning makes widths
        // depend on neighbours. If not even one character fits with the dots, keep stays at the
        // line start.
        std::string candidate = line + "...";
        if (lv_text_get_width_with_flags(candidate.c_str(), (uint32_t)candidate.size(), font, letter_space, flag) >
            max_w)
            break;
        keep = i;
    }
    return keep;
}

} // extern "C"
