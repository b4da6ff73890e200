/**
 * @file lv_draw_label.cpp
 * Text: glyphs from the font engines, recolouring, selection and decoration.
 */
#include "lv_draw_raster.h"
#include "../font/lv_font.h"
#include "../font/lv_font_private.h"
#include "../font/lv_text.h"
#include "../font/lv_text_private.h"
#include <vector>

using namespace tk_draw;

namespace
{

/* ---- glyphs ---- */

/* A8 surface of a glyph; for fonts of other engines the bitmap is copied into `hold`. */
cairo_surface_t *glyph_surface(const lv_font_glyph_dsc_t &g, std::vector<uint8_t> &hold, bool *temp)
{
    *temp = false;
    // A surface returned here stays with its provider, so `temp` stays false and the caller must
    // not destroy it. Only the fallback below hands out one that the caller has to release.
    cairo_surface_t *s = tk_font_glyph_surface(&g);
    if (s)
        return s;
    const uint8_t *bm = lv_font_get_glyph_bitmap(&g);
    if (!bm || g.box_w == 0 || g.box_h == 0)
        return nullptr;
    // Cairo pads A8 rows to its own alignment, so a 5-pixel-wide glyph takes 8 bytes per row. That
    // is why the bitmap is copied row by row rather than used in place.
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, g.box_w);
    // A glyph stride of 0 means the rows are packed with no padding.
    uint32_t src_stride = g.stride ? g.stride : g.box_w;
    hold.assign((size_t)stride * g.box_h, 0);
    for (uint32_t y = 0; y < g.box_h; y++)
        std::memcpy(&hold[(size_t)y * stride], bm + (size_t)y * src_stride, g.box_w);
    // The surface borrows the memory of `hold`, so it must be destroyed before `hold` is refilled
    // for the next glyph or goes away.
    s = cairo_image_surface_create_for_data(hold.data(), CAIRO_FORMAT_A8, g.box_w, g.box_h, stride);
    *temp = true;
    return s;
}

// Draws glyphs one after another within one Scope, which must outlive it. Keeping `hold` as a
// member lets its allocation be reused from glyph to glyph.
struct GlyphDrawer {
    Scope &sc;
    std::vector<uint8_t> hold;

    explicit GlyphDrawer(Scope &s) : sc(s) {}

    /* Draw glyph g with its pen position at x and the base line at base_y (screen coordinates). */
    void draw(const lv_font_glyph_dsc_t &g, int32_t x, int32_t base_y, lv_color_t c, lv_opa_t opa)
    {
        if (g.is_placeholder || g.box_w == 0 || g.box_h == 0 || opa < LV_OPA_MIN)
            return;
        const int32_t gx = x + g.ofs_x;
        // ofs_y counts upwards from the base line to the bottom of the box, while screen y grows
        // downwards. With base_y 20, ofs_y -3 and box_h 10, gy is 13 and the glyph covers rows 13
        // to 22.
        const int32_t gy = base_y - (g.ofs_y + g.box_h);
        if (gx > sc.clip.x2 || gy > sc.clip.y2 || gx + g.box_w <= sc.clip.x1 || gy + g.box_h <= sc.clip.y1)
            return;
        // blit_mask() cuts the glyph to the clip itself, so a partly visible glyph needs no extra
        // care here.
        if (sc.direct) {
            const uint8_t *bm = lv_font_get_glyph_bitmap(&g);
            if (bm)
                blit_mask(sc.pixels(), bm, g.stride ? g.stride : g.box_w, gx, gy, g.box_w, g.box_h, Color(c), opa);
            return;
        }
        bool temp;
        cairo_surface_t *s = glyph_surface(g, hold, &temp);
        if (!s)
            return;
        cairo_t *cr = sc.cairo();
        set_color(cr, c, opa);
        cairo_mask_surface(cr, s, sc.X(gx), sc.Y(gy));
        if (temp)
            cairo_surface_destroy(s);
    }
};

// Value of one hex digit, or -1 for anything else, including the terminating zero.
int hexval(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

/* Parse the colour after '#' at txt[i] ("RRGGBB" or "RGB"); false if it is not a colour. */
bool parse_recolor(const char *txt, uint32_t i, lv_color_t *out)
{
    int v[6];
    int n = 0;
    // Stops at the terminator, so a short string is not read past its end. At most six digits are
    // looked at; a seventh does not make the colour invalid.
    while (n < 6 && txt[i + n] && txt[i + n] != ' ') {
        v[n] = hexval(txt[i + n]);
        if (v[n] < 0)
            return false;
        n++;
    }
    if (n == 6) {
        *out = lv_color_t{(uint8_t)(v[4] * 16 + v[5]), (uint8_t)(v[2] * 16 + v[3]), (uint8_t)(v[0] * 16 + v[1])};
        return true;
    }
    // Multiplying by 17 doubles the digit: F80 gives red 255, green 136, blue 0, the same as
    // FF8800. lv_color_t lists blue first, hence the reversed order.
    if (n == 3) {
        *out = lv_color_t{(uint8_t)(v[2] * 17), (uint8_t)(v[1] * 17), (uint8_t)(v[0] * 17)};
        return true;
    }
    return false;
}

} // namespace

extern "C" {

void lv_draw_label_dsc_init(lv_draw_label_dsc_t *dsc)
{
    std::memset(dsc, 0, sizeof(*dsc));
    // Has to come after the memset, which would otherwise clear the base opacity again and make
    // the text invisible.
    base_init(&dsc->base);
    dsc->opa = LV_OPA_COVER;
    dsc->font = lv_font_get_default();
    dsc->sel_start = LV_DRAW_LABEL_NO_TXT_SEL;
    dsc->sel_end = LV_DRAW_LABEL_NO_TXT_SEL;
    dsc->sel_color = lv_color_t{0, 0, 0};
    dsc->sel_bg_color = lv_color_t{0xF3, 0x96, 0x21}; /* 0x2196F3 */
    dsc->align = LV_TEXT_ALIGN_AUTO;
}

void lv_draw_character(lv_layer_t *layer, lv_draw_label_dsc_t *dsc, const lv_point_t *pos, uint32_t letter)
{
    if (!dsc || !pos)
        return;
    const lv_font_t *font = dsc->font ? dsc->font : lv_font_get_default();
    lv_font_glyph_dsc_t g;
    lv_font_get_glyph_dsc(font, &g, letter, 0);
    // A generous box, since the Scope clips to it and glyphs may reach beyond their line cell.
    lv_area_t bounds = {pos->x - 2 + LV_MIN(0, (int32_t)g.ofs_x), pos->y - font->line_height,
                        pos->x + g.box_w + g.adv_w + 2, pos->y + 2 * font->line_height};
    Scope sc;
    if (!sc.begin(layer, &bounds))
        return;
    lv_opa_t o = sc.opa(dsc->opa, dsc->base.opa);
    if (o < LV_OPA_MIN)
        return;
    GlyphDrawer gd(sc);
    // pos->y is the top of the line. With line_height 20 and base_line 4, a pos->y of 100 puts the
    // base line at 116.
    gd.draw(g, pos->x, pos->y + font->line_height - font->base_line, dsc->color, o);
}

void lv_draw_label(lv_layer_t *layer, const lv_draw_label_dsc_t *dsc, const lv_area_t *coords)
{
    if (!dsc || !coords || !dsc->text || !dsc->text[0])
        return;
    Scope sc;
    // The clip is limited to coords, so text running beyond the label's area is cut off, even when
    // it is laid out with unlimited width.
    if (!sc.begin(layer, coords))
        return;
    const lv_opa_t opa = sc.opa(dsc->opa, dsc->base.opa);
    if (opa < LV_OPA_MIN)
        return;
    const lv_font_t *font = dsc->font ? dsc->font : lv_font_get_default();
    const char *txt = dsc->text;
    lv_text_flag_t flag = dsc->flag;
    if (dsc->recolor)
        flag = (lv_text_flag_t)(flag | LV_TEXT_FLAG_RECOLOR);
    const bool recolor = (flag & LV_TEXT_FLAG_RECOLOR) != 0;
    const int32_t w = coords->x2 - coords->x1 + 1;
    const int32_t max_w = (flag & LV_TEXT_FLAG_EXPAND) ? LV_COORD_MAX : w;
    const int32_t lh = font->line_height;
    const int32_t line_step = lh + dsc->line_space;
    // The selection may be given in either order and excludes its end: 7 and 3 select characters 3
    // to 6.
    const uint32_t sel_s = LV_MIN(dsc->sel_start, dsc->sel_end);
    const uint32_t sel_e = LV_MAX(dsc->sel_start, dsc->sel_end);
    const bool has_sel =
        dsc->sel_start != LV_DRAW_LABEL_NO_TXT_SEL && dsc->sel_end != LV_DRAW_LABEL_NO_TXT_SEL && sel_s != sel_e;

    GlyphDrawer gd(sc);
    int32_t y = coords->y1 + dsc->ofs_y;
    uint32_t pos = 0;
    // Counts characters, not bytes, and includes line breaks and recolour commands, so selection
    // indices refer to the raw text.
    uint32_t char_idx = 0;
    lv_text_cmd_state_t st = LV_TEXT_CMD_STATE_WAIT;      /* of the characters drawn */
    // Line breaking runs through a whole line before its characters are drawn. With one shared
    // state, drawing would start from the state at the line's end.
    lv_text_cmd_state_t line_st = LV_TEXT_CMD_STATE_WAIT; /* of the line breaking */
    lv_color_t cur = dsc->color;
    while (txt[pos] && y <= sc.clip.y2) {
        int32_t line_w = 0;
        uint32_t n = tk_text_next_line(txt + pos, font, dsc->letter_space, max_w, &line_w, flag, &line_st);
        // Without progress the loop would never end.
        if (n == 0)
            break;
        const uint32_t end = pos + n;
        // With recolouring or a selection the line is still walked, because the current colour,
        // command state and character index must be right when the first visible line starts.
        if (y + line_step <= sc.clip.y1 && !recolor && !has_sel) { /* above the clip: only count */
            pos = end;
            y += line_step;
            continue;
        }
        int32_t x = coords->x1 + dsc->ofs_x;
        // Any other alignment, AUTO included, starts at the left edge. For CENTER, a 60-pixel line
        // in a width of 100 is shifted by 20.
        if (dsc->align == LV_TEXT_ALIGN_CENTER)
            x += (w - line_w) / 2;
        else if (dsc->align == LV_TEXT_ALIGN_RIGHT)
            x += w - line_w;
        const int32_t base_y = y + lh - font->base_line;
        const bool visible = y + lh > sc.clip.y1;
        uint32_t i = pos;
        while (i < end) {
            uint32_t start = i;
            uint32_t c = lv_text_encoded_next(txt, &i);
            if (recolor) {
                lv_text_cmd_state_t before = st;
                // Command characters update the state and are skipped: they take no width but
                // still count in char_idx.
                if (lv_text_is_cmd(&st, c)) {
                    if (before == LV_TEXT_CMD_STATE_WAIT && st == LV_TEXT_CMD_STATE_PAR) {
                        lv_color_t rc;
                        // `i` is already past the '#', so the whole colour is read ahead here
                        // while its digits are skipped in later passes. An unreadable colour falls
                        // back to the label's own.
                        cur = parse_recolor(txt, i, &rc) ? rc : dsc->color;
                    } else if (st == LV_TEXT_CMD_STATE_WAIT) {
                        cur = dsc->color;
                    }
                    char_idx++;
                    continue;
                }
            }
            (void)start;
            if (c == '\n' || c == '\r') {
                char_idx++;
                continue;
            }
            uint32_t j = i;
            // Decodes ahead through `j` so that `i` stays put. The last character of a line gets
            // 0, so its glyph does not depend on the next line.
            uint32_t next = i < end ? lv_text_encoded_next(txt, &j) : 0;
            lv_font_glyph_dsc_t g;
            lv_font_get_glyph_dsc(font, &g, c, next);
            lv_color_t color = cur;
            if (has_sel && char_idx >= sel_s && char_idx < sel_e) {
                if (visible) {
                    // Includes the letter spacing, so the boxes of neighbouring selected
                    // characters join without gaps. It is painted before the glyph, which must end
                    // up on top.
                    lv_area_t box = {x, y, x + g.adv_w + dsc->letter_space - 1, y + lh - 1};
                    if (sc.direct) {
                        fill_ring(sc.pixels(), RRect{box.x1, box.y1, box.x2, box.y2, 0}, nullptr,
                                  Color(dsc->sel_bg_color), opa);
                    } else {
                        cairo_t *cr = sc.cairo();
                        set_color(cr, dsc->sel_bg_color, opa);
                        cairo_rectangle(cr, sc.X(box.x1), sc.Y(box.y1), box.x2 - box.x1 + 1, lh);
                        cairo_fill(cr);
                    }
                }
                color = dsc->sel_color;
            }
            if (visible && x <= sc.clip.x2)
                gd.draw(g, x, base_y, color, opa);
            // Advances even for glyphs that were not drawn, since the rest of the line is placed
            // from here.
            x += g.adv_w + dsc->letter_space;
            char_idx++;
        }
        pos = end;
        y += line_step;
    }
}

} /* extern "C" */
