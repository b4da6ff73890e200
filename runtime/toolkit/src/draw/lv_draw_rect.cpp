/**
 * @file lv_draw_rect.cpp
 * Rectangles: shadow (blurred masks cached by shape), background, border and outline.
 */
#include "lv_draw_raster.h"
#include "../font/lv_font.h"
#include "../font/lv_text.h"
#include "../image/lv_image.h"
#include <list>
#include <memory>
#include <vector>

using namespace tk_draw;

namespace
{

/* ---- shadows: blurred A8 masks, cached by shape ---- */

struct ShadowKey {
    // Colour, opacity and position are not part of the key because they are applied when the mask
    // is painted, so equal shapes share one mask wherever and in whatever colour they are drawn.
    int32_t w, h, r, blur;
    bool operator==(const ShadowKey &o) const { return w == o.w && h == o.h && r == o.r && blur == o.blur; }
};

struct ShadowMask {
    ShadowKey key;
    int32_t pad; /* the mask extends this far around the shape */
    // The surface in surf points straight into this vector, so it must not be resized while surf
    // exists.
    std::vector<uint8_t> data;
    int32_t stride = 0;
    cairo_surface_t *surf = nullptr;
    // This body runs before the members are destroyed, so the surface goes while the pixels it
    // points to are still allocated.
    ~ShadowMask()
    {
        if (surf)
            cairo_surface_destroy(surf);
    }
};

std::list<std::unique_ptr<ShadowMask>> g_shadow_cache; /* most recently used first */
constexpr size_t kShadowCacheMax = 16;

/* One box blur pass of radius r along rows (horizontal) or columns, into dst. */
void box_pass(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, int32_t stride, int32_t r, bool horizontal)
{
    // Rows and columns share one loop: step moves along the line being blurred and lstep moves to
    // the next line, with the two swapped for the vertical pass.
    const int32_t n = horizontal ? w : h;
    const int32_t lines = horizontal ? h : w;
    const int32_t step = horizontal ? 1 : stride;
    const int32_t lstep = horizontal ? stride : 1;
    const uint32_t win = (uint32_t)(2 * r + 1);
    for (int32_t l = 0; l < lines; l++) {
        const uint8_t *s = src + (ptrdiff_t)l * lstep;
        uint8_t *d = dst + (ptrdiff_t)l * lstep;
        uint32_t sum = 0;
        // The starting sum covers the window around pixel 0. Positions outside the line add
        // nothing but still count in the divisor, so the shape fades out towards the border of the
        // mask.
        for (int32_t k = -r; k <= r; k++)
            if (k >= 0 && k < n)
                sum += s[(ptrdiff_t)k * step];
        for (int32_t i = 0; i < n; i++) {
            d[(ptrdiff_t)i * step] = (uint8_t)((sum + win / 2) / win);
            // The window slides by adding the pixel that enters and subtracting the one that
            // leaves, so the cost does not depend on r. The leaving pixel is read after its place
            // in the output was written, which is why src and dst must be different buffers.
            int32_t add = i + r + 1, sub = i - r;
            if (add < n)
                sum += s[(ptrdiff_t)add * step];
            if (sub >= 0)
                sum -= s[(ptrdiff_t)sub * step];
        }
    }
}

// Returns the cached mask for the shape, building it on a miss, or null when the mask would be too
// large or Cairo fails. The cache keeps ownership: a later call may evict the mask, so use the
// pointer at once and do not store it.
const ShadowMask *shadow_mask(int32_t w, int32_t h, int32_t r, int32_t blur)
{
    ShadowKey key{w, h, r, blur};
    for (auto it = g_shadow_cache.begin(); it != g_shadow_cache.end(); ++it) {
        if ((*it)->key == key) {
            // Splicing relinks the list node without copying the mask, so the hit becomes the most
            // recently used entry.
            g_shadow_cache.splice(g_shadow_cache.begin(), g_shadow_cache, it);
            return g_shadow_cache.front().get();
        }
    }
    auto m = std::make_unique<ShadowMask>();
    m->key = key;
    // The margin gives the blur room to spread outside the shape. A blur of 12 gives 7 pixels,
    // while its three passes of radius 2 reach 6.
    m->pad = blur / 2 + 1;
    const int32_t mw = w + 2 * m->pad, mh = h + 2 * m->pad;
    // The product is taken in 64 bits so that the size test cannot itself overflow.
    if ((int64_t)mw * mh > 64ll * 1024 * 1024)
        return nullptr;
    // Cairo expects its own row alignment for memory it is handed, so a row can be longer than mw.
    // Index the data by stride, not by width.
    m->stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, mw);
    m->data.assign((size_t)m->stride * mh, 0);
    /* The shape itself, anti-aliased, then three box passes: close to a Gaussian whose visible
     * edge is `blur` pixels wide, centred on the shape's edge. */
    cairo_surface_t *s = cairo_image_surface_create_for_data(m->data.data(), CAIRO_FORMAT_A8, mw, mh, m->stride);
    // Cairo returns an error surface rather than null on failure, and that object is released too.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    {
        cairo_t *cr = cairo_create(s);
        rrect_path(cr, m->pad, m->pad, m->pad + w - 1, m->pad + h - 1, r);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
        cairo_destroy(cr);
    }
    // The blur below writes the pixels behind Cairo's back: pending drawing has to be flushed
    // first, and the surface marked dirty afterwards.
    cairo_surface_flush(s);
    // Three passes of radius blur / 6 spread the edge by about blur / 2 to each side: a blur of 18
    // gives radius 3 and a reach of 9.
    int32_t br = LV_MAX(1, blur / 6);
    if (blur > 1) {
        // Each pass blurs rows into tmp and columns back into data, so the result always ends up
        // in the memory that surf refers to.
        std::vector<uint8_t> tmp(m->data.size());
        for (int pass = 0; pass < 3; pass++) {
            box_pass(m->data.data(), tmp.data(), mw, mh, m->stride, br, true);
            box_pass(tmp.data(), m->data.data(), mw, mh, m->stride, br, false);
        }
    }
    cairo_surface_mark_dirty(s);
    // From here the mask's destructor releases the surface; the error path above had to do it by
    // hand.
    m->surf = s;
    g_shadow_cache.push_front(std::move(m));
    // The new mask sits at the front, so dropping the last entry cannot remove the one being
    // returned.
    if (g_shadow_cache.size() > kShadowCacheMax)
        g_shadow_cache.pop_back();
    return g_shadow_cache.front().get();
}

// Paints the shadow below the other parts of the rectangle. bg_covers says that an opaque
// background will follow, which lets the direct route leave out the pixels it would hide.
void draw_shadow(Scope &sc, const lv_draw_rect_dsc_t *dsc, const lv_area_t *coords, lv_opa_t opa, bool bg_covers)
{
    // The shadow shape is the rectangle moved by the offset and grown by the spread on each side.
    // For x 10 to 19, offset 2 and spread 3 it runs from 9 to 24, 16 pixels wide.
    lv_area_t sh = *coords;
    sh.x1 += dsc->shadow_offset_x - dsc->shadow_spread;
    sh.x2 += dsc->shadow_offset_x + dsc->shadow_spread;
    sh.y1 += dsc->shadow_offset_y - dsc->shadow_spread;
    sh.y2 += dsc->shadow_offset_y + dsc->shadow_spread;
    int32_t w = sh.x2 - sh.x1 + 1, h = sh.y2 - sh.y1 + 1;
    // A negative spread can shrink the shape to nothing.
    if (w <= 0 || h <= 0)
        return;
    // LV_RADIUS_CIRCLE is a marker, not a length, so the spread must not be added to it; half the
    // shorter side of the grown shape is used instead.
    int32_t r = dsc->radius == LV_RADIUS_CIRCLE ? LV_MIN(w, h) / 2 : dsc->radius + dsc->shadow_spread;
    r = clamp_radius(r, &sh);
    int32_t blur = LV_MAX(0, dsc->shadow_width);
    // A blur this small leaves a hard edge, so the shape is filled directly and the cache is not
    // touched.
    if (blur <= 1) {
        if (sc.direct) {
            fill_ring(sc.pixels(), RRect{sh.x1, sh.y1, sh.x2, sh.y2, r}, nullptr, Color(dsc->shadow_color), opa);
            return;
        }
        cairo_t *cr = sc.cairo();
        set_color(cr, dsc->shadow_color, opa);
        rrect_path(cr, sc.X(sh.x1), sc.Y(sh.y1), sc.X(sh.x2), sc.Y(sh.y2), r);
        cairo_fill(cr);
        return;
    }
    const ShadowMask *m = shadow_mask(w, h, r, blur);
    if (!m)
        return;
    // The hole is the rectangle itself, at its unshifted place and with its own radius, not the
    // shadow's shape.
    if (sc.direct) {
        Hole hole{*coords, clamp_radius(dsc->radius, coords)};
        // The shape starts pad pixels inside the mask, so the mask is placed that much further
        // left and up.
        blit_mask(sc.pixels(), m->data.data(), (uint32_t)m->stride, sh.x1 - m->pad, sh.y1 - m->pad, w + 2 * m->pad,
                  h + 2 * m->pad, Color(dsc->shadow_color), opa, bg_covers ? &hole : nullptr);
        return;
    }
    cairo_t *cr = sc.cairo();
    set_color(cr, dsc->shadow_color, opa);
    cairo_mask_surface(cr, m->surf, sc.X(sh.x1 - m->pad), sc.Y(sh.y1 - m->pad));
}

} // namespace

extern "C" {

// Opacities start at full while widths start at zero, so an untouched descriptor draws a plain
// white background, and a border or outline appears once its width is set.
void lv_draw_rect_dsc_init(lv_draw_rect_dsc_t *dsc)
{
    std::memset(dsc, 0, sizeof(*dsc));
    base_init(&dsc->base);
    dsc->bg_color = lv_color_t{255, 255, 255};
    dsc->bg_opa = LV_OPA_COVER;
    dsc->border_opa = LV_OPA_COVER;
    dsc->border_side = LV_BORDER_SIDE_FULL;
    dsc->outline_opa = LV_OPA_COVER;
    dsc->shadow_opa = LV_OPA_COVER;
}

// Tells how far drawing can reach beyond the rectangle on any side. Shadow and outline both start
// from the rectangle, so the larger reach counts, not the sum.
int32_t lv_draw_rect_get_ext_size(const lv_draw_rect_dsc_t *dsc)
{
    if (!dsc)
        return 0;
    int32_t ext = 0;
    if (dsc->shadow_opa >= LV_OPA_MIN &&
        (dsc->shadow_width > 0 || dsc->shadow_spread > 0 || dsc->shadow_offset_x || dsc->shadow_offset_y)) {
        // A shadow width of 20, spread 4 and offsets 3 and -5 give 10 + 1 + 4 + 5 = 20. The larger
        // offset is applied to all four sides.
        ext = dsc->shadow_width / 2 + 1 + dsc->shadow_spread +
              LV_MAX(LV_ABS(dsc->shadow_offset_x), LV_ABS(dsc->shadow_offset_y));
    }
    if (dsc->outline_opa >= LV_OPA_MIN && dsc->outline_width > 0)
        ext = LV_MAX(ext, dsc->outline_width + LV_MAX(0, dsc->outline_pad));
    return ext;
}

// Draws shadow, background, border and outline in that order within one Scope, each part covering
// the ones before it. Each has a direct pixel route and a Cairo route, which must keep the same
// geometry.
static void draw_rect_body(lv_layer_t *layer, const lv_draw_rect_dsc_t *dsc, const lv_area_t *coords)
{
    if (!dsc || !coords || coords->x2 < coords->x1 || coords->y2 < coords->y1)
        return;
    lv_area_t bounds = *coords;
    int32_t ext = lv_draw_rect_get_ext_size(dsc);
    bounds.x1 -= ext;
    bounds.y1 -= ext;
    bounds.x2 += ext;
    bounds.y2 += ext;
    Scope sc;
    if (!sc.begin(layer, &bounds))
        return;
    // The descriptor's opacity and the layer's are combined once here, and each part then
    // multiplies in its own.
    const lv_opa_t base = mul_opa(dsc->base.opa, sc.layer_opa);
    if (base < LV_OPA_MIN)
        return;
    const int32_t r = clamp_radius(dsc->radius, coords);

    // The condition matches the one in lv_draw_rect_get_ext_size; if they differ, a shadow could
    // be drawn for which the bounds made no room.
    lv_opa_t o = mul_opa(dsc->shadow_opa, base);
    if (o >= LV_OPA_MIN &&
        (dsc->shadow_width > 0 || dsc->shadow_spread > 0 || dsc->shadow_offset_x || dsc->shadow_offset_y))
        draw_shadow(sc, dsc, coords, o, mul_opa(dsc->bg_opa, base) >= LV_OPA_MAX);

    o = mul_opa(dsc->bg_opa, base);
    if (o >= LV_OPA_MIN) {
        if (sc.direct) {
            fill_ring(sc.pixels(), RRect{coords->x1, coords->y1, coords->x2, coords->y2, r}, nullptr,
                      Color(dsc->bg_color), o);
        } else {
            cairo_t *cr = sc.cairo();
            set_color(cr, dsc->bg_color, o);
            rrect_path(cr, sc.X(coords->x1), sc.Y(coords->y1), sc.X(coords->x2), sc.Y(coords->y2), r);
            cairo_fill(cr);
        }
    }

    o = mul_opa(dsc->border_opa, base);
    const int32_t bw = dsc->border_width;
    if (o >= LV_OPA_MIN && bw > 0 && dsc->border_side != LV_BORDER_SIDE_NONE) {
        const int side = dsc->border_side;
        /* The inner edge moves in only on the sides that have a border; elsewhere it moves out, so
         * the ring is empty there. */
        lv_area_t in = *coords;
        // With x and y from 0 to 99, r = 8 and only a bottom border of 2, the inner area spans x
        // -10 to 109 and y -10 to 97. That leaves rows 98 and 99, and the inner corners fall
        // outside the rectangle, so the border's inner edge is straight.
        in.x1 += (side & LV_BORDER_SIDE_LEFT) ? bw : -(bw + r);
        in.x2 -= (side & LV_BORDER_SIDE_RIGHT) ? bw : -(bw + r);
        in.y1 += (side & LV_BORDER_SIDE_TOP) ? bw : -(bw + r);
        in.y2 -= (side & LV_BORDER_SIDE_BOTTOM) ? bw : -(bw + r);
        // Borders that meet in the middle leave no inner area, and the whole rectangle is then
        // filled with the border colour.
        const bool has_in = in.x1 <= in.x2 && in.y1 <= in.y2;
        const int32_t rin = has_in ? clamp_radius(LV_MAX(0, r - bw), &in) : 0;
        if (sc.direct) {
            RRect inner{in.x1, in.y1, in.x2, in.y2, rin};
            fill_ring(sc.pixels(), RRect{coords->x1, coords->y1, coords->x2, coords->y2, r}, has_in ? &inner : nullptr,
                      Color(dsc->border_color), o);
        } else {
            cairo_t *cr = sc.cairo();
            cairo_save(cr);
            rrect_path(cr, sc.X(coords->x1), sc.Y(coords->y1), sc.X(coords->x2), sc.Y(coords->y2), r);
            // Where the inner area sticks out on a side without a border, the even-odd rule would
            // paint that excess. The clip to the outer shape prevents it, and the restore below
            // drops both clip and fill rule.
            cairo_clip(cr);
            set_color(cr, dsc->border_color, o);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            rrect_path(cr, sc.X(coords->x1), sc.Y(coords->y1), sc.X(coords->x2), sc.Y(coords->y2), r);
            if (has_in)
                rrect_path(cr, sc.X(in.x1), sc.Y(in.y1), sc.X(in.x2), sc.Y(in.y2), rin);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }

    o = mul_opa(dsc->outline_opa, base);
    const int32_t ow = dsc->outline_width;
    if (o >= LV_OPA_MIN && ow > 0) {
        const int32_t pad = dsc->outline_pad;
        // The pad is the gap between rectangle and outline. For x 10 to 19, pad 2 and width 3, the
        // inner edge is 8 to 21 and the outer 5 to 24.
        lv_area_t in = {coords->x1 - pad, coords->y1 - pad, coords->x2 + pad, coords->y2 + pad};
        lv_area_t out = {in.x1 - ow, in.y1 - ow, in.x2 + ow, in.y2 + ow};
        // Square corners stay square whatever the pad, while rounded ones grow with it so that the
        // gap keeps an even width.
        int32_t rin = r > 0 ? clamp_radius(r + pad, &in) : 0;
        if (dsc->radius == LV_RADIUS_CIRCLE)
            rin = clamp_radius(LV_RADIUS_CIRCLE, &in);
        int32_t rout = rin > 0 ? clamp_radius(rin + ow, &out) : 0;
        const bool has_in = in.x1 <= in.x2 && in.y1 <= in.y2;
        if (sc.direct) {
            RRect inner{in.x1, in.y1, in.x2, in.y2, rin};
            fill_ring(sc.pixels(), RRect{out.x1, out.y1, out.x2, out.y2, rout}, has_in ? &inner : nullptr,
                      Color(dsc->outline_color), o);
        } else {
            cairo_t *cr = sc.cairo();
            set_color(cr, dsc->outline_color, o);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            rrect_path(cr, sc.X(out.x1), sc.Y(out.y1), sc.X(out.x2), sc.Y(out.y2), rout);
            if (has_in)
                rrect_path(cr, sc.X(in.x1), sc.Y(in.y1), sc.X(in.x2), sc.Y(in.y2), rin);
            cairo_fill(cr);
            // There is no save and restore around this part, so the fill rule is put back for
            // later fills on the same context.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
    }
}

/* The background image, centred over the background at its own size: a symbol as text in the
 * descriptor's colour and font, anything else as an image. */
static void draw_bg_image(lv_layer_t *layer, const lv_draw_rect_dsc_t *dsc, const lv_area_t *coords)
{
    const lv_opa_t opa = mul_opa(dsc->bg_image_opa, dsc->base.opa);
    if (opa < LV_OPA_MIN)
        return;
    const int32_t cw = coords->x2 - coords->x1 + 1, ch = coords->y2 - coords->y1 + 1;
    if (lv_image_src_get_type(dsc->bg_image_src) == LV_IMAGE_SRC_SYMBOL) {
        const char *txt = static_cast<const char *>(dsc->bg_image_src);
        const lv_font_t *font = dsc->bg_image_symbol_font ? dsc->bg_image_symbol_font : lv_font_get_default();
        lv_point_t sz;
        lv_text_get_size(&sz, txt, font, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
        // Half the spare space goes on each side: 30 pixels in 100 start at offset 35. Content
        // larger than the rectangle gets a negative offset and overhangs both sides.
        lv_area_t a = {coords->x1 + (cw - sz.x) / 2, coords->y1 + (ch - sz.y) / 2, 0, 0};
        a.x2 = a.x1 + sz.x - 1;
        a.y2 = a.y1 + sz.y - 1;
        lv_draw_label_dsc_t ld;
        lv_draw_label_dsc_init(&ld);
        ld.base = dsc->base;
        ld.text = txt;
        ld.font = font;
        ld.color = dsc->bg_image_recolor;
        ld.opa = opa;
        ld.flag = LV_TEXT_FLAG_EXPAND;
        lv_draw_label(layer, &ld, &a);
        return;
    }
    lv_image_header_t h;
    // An image whose header cannot be read, or that has no size, is skipped silently.
    if (lv_image_decoder_get_info(dsc->bg_image_src, &h) != LV_RESULT_OK || h.w == 0 || h.h == 0)
        return;
    lv_area_t a = {coords->x1 + (cw - (int32_t)h.w) / 2, coords->y1 + (ch - (int32_t)h.h) / 2, 0, 0};
    a.x2 = a.x1 + (int32_t)h.w - 1;
    a.y2 = a.y1 + (int32_t)h.h - 1;
    lv_draw_image_dsc_t id;
    lv_draw_image_dsc_init(&id);
    id.base = dsc->base;
    id.src = dsc->bg_image_src;
    id.opa = opa;
    lv_draw_image(layer, &id, &a);
}

// The background image comes after the whole body, so it also lies over the border. The checks are
// repeated here because the body returns nothing and draw_bg_image uses its pointers unchecked.
void lv_draw_rect(lv_layer_t *layer, const lv_draw_rect_dsc_t *dsc, const lv_area_t *coords)
{
    draw_rect_body(layer, dsc, coords);
    if (dsc && coords && dsc->bg_image_src && coords->x2 >= coords->x1 && coords->y2 >= coords->y1)
        draw_bg_image(layer, dsc, coords);
}

} /* extern "C" */
