/**
 * @file lv_draw_image.cpp
 * Images: untransformed images written straight into the layer's pixels (from the descriptor's
 * own pixels for images in memory, from the decoded cache for files); scaled, rotated and tiled
 * ones through Cairo; symbol sources as text.
 */
#include "lv_draw_raster.h"
#include "../image/lv_image.h"

using namespace tk_draw;

namespace
{

// Font and colour stay at the label defaults. LV_TEXT_FLAG_EXPAND keeps a symbol wider than coords
// on one line.
void draw_symbol_image(lv_layer_t *layer, const char *txt, const lv_area_t *coords, lv_opa_t opa)
{
    lv_draw_label_dsc_t ld;
    lv_draw_label_dsc_init(&ld);
    ld.text = txt;
    ld.opa = opa;
    ld.flag = LV_TEXT_FLAG_EXPAND;
    lv_draw_label(layer, &ld, coords);
}

/* Rows of an untransformed image, either a descriptor's own pixels (straight alpha) or a decoded
 * image (premultiplied ARGB32). */
struct ImageRows {
    // Borrowed pixels: the descriptor or decoded image they belong to must outlive this struct.
    const uint8_t *data = nullptr;
    uint32_t stride = 0;
    int32_t w = 0, h = 0;
    lv_color_format_t cf = LV_COLOR_FORMAT_UNKNOWN; /* LV_COLOR_FORMAT_UNKNOWN: premultiplied ARGB32 */
};

// Fills r only if the descriptor's pixels can be read as they are. On false, lv_draw_image goes on
// to the decoded image.
bool rows_of_variable(const lv_image_dsc_t *dsc, ImageRows &r)
{
    const lv_image_header_t &h = dsc->header;
    const uint32_t bpp = h.cf == LV_COLOR_FORMAT_RGB565 ? 2 : 4;
    if (!dsc->data ||
        (h.cf != LV_COLOR_FORMAT_ARGB8888 && h.cf != LV_COLOR_FORMAT_XRGB8888 && h.cf != LV_COLOR_FORMAT_RGB565))
        return false;
    // A stride of 0 means packed rows.
    const uint32_t stride = h.stride ? h.stride : h.w * bpp;
    // The product is taken in 64 bits so that large sizes can't wrap past the check. A 100 x 50
    // RGB565 image with packed rows needs 200 * 50 = 10000 bytes.
    if (h.w == 0 || h.h == 0 || stride < h.w * bpp || (uint64_t)stride * h.h > dsc->data_size)
        return false;
    r = ImageRows{dsc->data, stride, (int32_t)h.w, (int32_t)h.h, (lv_color_format_t)h.cf};
    return true;
}

// Low bits are cut off, not rounded: 255, 128, 0 becomes 31, 32, 0, or 0xFC00.
inline uint16_t pack565(uint32_t r, uint32_t g, uint32_t b)
{
    return (uint16_t)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

/* One pixel whose colour, already multiplied by its alpha a (pr, pg, pb: 8 bit x 8 bit), goes over
 * the destination. */
inline void over16(uint16_t *d, uint32_t pr, uint32_t pg, uint32_t pb, uint32_t a)
{
    // Repeating the top bits below the value widens 5 or 6 bits to the full range, so 31 becomes
    // 248 | 7 = 255 and white stays white.
    const uint32_t v = *d, ia = 255 - a;
    const uint32_t dr = ((v >> 11) << 3) | (v >> 13), dg = (((v >> 5) & 63) << 2) | ((v >> 9) & 3),
                   db = ((v & 31) << 3) | ((v >> 2) & 7);
    *d = pack565(div255(pr + dr * ia), div255(pg + dg * ia), div255(pb + db * ia));
}

// The destination is premultiplied, so its channels are only scaled by the remaining 255 - a. With
// xrgb the destination counts as opaque and its top byte is written as 255.
inline void over32(uint32_t *d, uint32_t pr, uint32_t pg, uint32_t pb, uint32_t a, bool xrgb)
{
    const uint32_t p = *d, ia = 255 - a;
    const uint32_t da = xrgb ? 255 : (p >> 24);
    const uint32_t oa = a + div255(da * ia);
    *d = (oa << 24) | (div255(pr + ((p >> 16) & 0xFF) * ia) << 16) | (div255(pg + ((p >> 8) & 0xFF) * ia) << 8) |
         div255(pb + (p & 0xFF) * ia);
}

/* Source pixel x of a row as straight r, g, b and alpha (scaled by opa), or premultiplied. */
template <lv_color_format_t CF>
inline void fetch(const uint8_t *row, int32_t x, uint32_t opa, uint32_t &pr, uint32_t &pg, uint32_t &pb, uint32_t &a,
                  uint32_t &r, uint32_t &g, uint32_t &b)
{
    // The result takes one of two forms. For an opaque pixel r, g, b hold the colour and the
    // products are not set; otherwise pr, pg, pb hold the products and r, g, b are 0xFFFF, which
    // no 8-bit channel can be.
    if constexpr (CF == LV_COLOR_FORMAT_RGB565) {
        const uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
        r = ((v >> 11) << 3) | (v >> 13);
        g = (((v >> 5) & 63) << 2) | ((v >> 9) & 3);
        b = ((v & 31) << 3) | ((v >> 2) & 7);
        a = opa;
    } else if constexpr (CF == LV_COLOR_FORMAT_XRGB8888 || CF == LV_COLOR_FORMAT_ARGB8888) {
        const uint8_t *s = row + 4 * x; /* B, G, R, A in memory */
        b = s[0];
        g = s[1];
        r = s[2];
        a = CF == LV_COLOR_FORMAT_XRGB8888 ? opa : (opa >= 255 ? s[3] : div255(s[3] * opa));
    } else { /* premultiplied ARGB32, native endian */
        const uint32_t v = ((const uint32_t *)row)[x];
        const uint32_t sa = v >> 24;
        a = opa >= 255 ? sa : div255(sa * opa);
        r = (v >> 16) & 0xFF;
        g = (v >> 8) & 0xFF;
        b = v & 0xFF;
        if (sa == 255 && a == 255)
            return; /* opaque: taken as it is */
        // The channels already contain the source alpha, so only opa is multiplied in; using a
        // here would apply the source alpha twice.
        pr = r * opa;
        pg = g * opa;
        pb = b * opa;
        r = g = b = 0xFFFF; /* marks the products as set */
        return;
    }
    if (a < 255) {
        pr = r * a;
        pg = g * a;
        pb = b * a;
        r = g = b = 0xFFFF;
    }
}

/* 565 colour c over the pixel with 5-bit alpha a5 (1..31): all channels in one multiply, as
 * blend16 does. */
inline void mix16(uint16_t *d, uint32_t c, uint32_t a5)
{
    // Copying the value into the upper half and masking moves green away from red and blue. The
    // gaps leave room for a 5-bit factor, so one multiply serves three channels. Blue going from 0
    // to 31 with a5 = 16 ends at (31 * 16) >> 5 = 15.
    uint32_t bg = *d;
    bg = (bg | (bg << 16)) & 0x07E0F81Fu;
    const uint32_t fg = (c | (c << 16)) & 0x07E0F81Fu;
    // fg - bg may wrap when a channel gets darker; adding bg back and masking brings the fields
    // into range again.
    const uint32_t res = ((((fg - bg) * a5) >> 5) + bg) & 0x07E0F81Fu;
    *d = (uint16_t)(res | (res >> 16));
}

/* The common case: images in memory onto an RGB565 buffer. */
template <lv_color_format_t CF>
void blit_rows16(const Raster &R, const ImageRows &img, int32_t ix, int32_t iy, const lv_area_t &a, uint32_t opa)
{
    // First image column and number of columns to draw. The area must lie inside the image's box,
    // or the row pointers would leave the pixel data.
    const int32_t x0 = a.x1 - ix, n = a.x2 - a.x1 + 1;
    for (int32_t y = a.y1; y <= a.y2; y++) {
        const uint8_t *row = img.data + (size_t)(y - iy) * img.stride;
        uint16_t *d = R.px16(y, a.x1);
        if constexpr (CF == LV_COLOR_FORMAT_RGB565) {
            // From 252 on, (opa + 4) >> 3 would be 32, beyond what mix16 takes, so the rows are
            // copied as opaque.
            if (opa >= 252) {
                std::memcpy(d, row + 2 * x0, (size_t)n * 2);
                continue;
            }
            const uint32_t a5 = (opa + 4) >> 3;
            // An opacity below 4 rounds to no visible step, and as it holds for the whole image
            // the work ends here.
            if (a5 == 0)
                return;
            const uint16_t *s = (const uint16_t *)(row + 2 * x0);
            for (int32_t i = 0; i < n; i++) {
                uint16_t v;
                // memcpy is used because image data need not be aligned for 16-bit reads.
                std::memcpy(&v, s + i, 2);
                mix16(d + i, v, a5);
            }
        } else {
            const uint8_t *s = row + 4 * x0;
            for (int32_t i = 0; i < n; i++, s += 4) {
                uint32_t v;
                std::memcpy(&v, s, 4); /* 0xAARRGGBB */
                uint32_t al = CF == LV_COLOR_FORMAT_XRGB8888 ? opa : (v >> 24);
                // Cheap scaling without a division: alpha 255 with opa 128 gives 32895 >> 8 = 128,
                // and alpha 0 stays 0.
                if (CF == LV_COLOR_FORMAT_ARGB8888 && opa < 255)
                    al = (al * opa + 255) >> 8;
                // Shifts each channel straight to its RGB565 place: 0xFFFF8000 becomes 0xFC00.
                const uint32_t c = ((v >> 8) & 0xF800) | ((v >> 5) & 0x07E0) | ((v >> 3) & 0x001F);
                // The same limits as for RGB565 sources, now per pixel: 252 and up is stored, 4 to
                // 251 is mixed with a factor of 1 to 31, and less leaves the pixel alone.
                if (al >= 252)
                    d[i] = (uint16_t)c;
                else if (al >= 4)
                    mix16(d + i, c, (al + 4) >> 3);
            }
        }
    }
}

// General version with 8-bit blending. It serves 32-bit buffers, and decoded images on any buffer.
template <lv_color_format_t CF>
void blit_rows(const Raster &R, const ImageRows &img, int32_t ix, int32_t iy, const lv_area_t &a, uint32_t opa)
{
    const bool r565 = R.cf == LV_COLOR_FORMAT_RGB565, xrgb = R.cf == LV_COLOR_FORMAT_XRGB8888;
    for (int32_t y = a.y1; y <= a.y2; y++) {
        const uint8_t *row = img.data + (size_t)(y - iy) * img.stride;
        const int32_t x0 = a.x1 - ix, n = a.x2 - a.x1 + 1;
        if constexpr (CF == LV_COLOR_FORMAT_RGB565) {
            if (r565 && opa >= 255) {
                std::memcpy(R.px16(y, a.x1), row + 2 * x0, (size_t)n * 2);
                continue;
            }
        }
        for (int32_t i = 0; i < n; i++) {
            uint32_t pr = 0, pg = 0, pb = 0, al, r, g, b;
            fetch<CF>(row, x0 + i, opa, pr, pg, pb, al, r, g, b);
            // Fully transparent pixels leave the destination as it is.
            if (al == 0)
                continue;
            // Reads the marker set by fetch, which tells whether to store the colour or blend the
            // products.
            const bool opaque = r != 0xFFFF;
            if (r565) {
                uint16_t *d = R.px16(y, a.x1 + i);
                if (opaque)
                    *d = pack565(r, g, b);
                else
                    over16(d, pr, pg, pb, al);
            } else {
                uint32_t *d = R.px32(y, a.x1 + i);
                if (opaque)
                    *d = 0xFF000000u | (r << 16) | (g << 8) | b;
                else
                    over32(d, pr, pg, pb, al, xrgb);
            }
        }
    }
}

/* An untransformed image at (x, y), clipped to the scope: straight into the layer's pixels. */
void blit(Scope &sc, const ImageRows &img, int32_t x, int32_t y, lv_opa_t opa)
{
    // Areas include their last pixel, hence the - 1.
    const lv_area_t box = {x, y, x + img.w - 1, y + img.h - 1};
    lv_area_t a;
    if (!intersect(&a, &box, &sc.clip))
        return;
    const Raster &R = sc.pixels();
    // The three in-memory formats have a faster loop for RGB565 buffers. Decoded images match no
    // case and go on to the general loops below.
    if (R.cf == LV_COLOR_FORMAT_RGB565) {
        switch (img.cf) {
        case LV_COLOR_FORMAT_ARGB8888:
            return blit_rows16<LV_COLOR_FORMAT_ARGB8888>(R, img, x, y, a, opa);
        case LV_COLOR_FORMAT_XRGB8888:
            return blit_rows16<LV_COLOR_FORMAT_XRGB8888>(R, img, x, y, a, opa);
        case LV_COLOR_FORMAT_RGB565:
            return blit_rows16<LV_COLOR_FORMAT_RGB565>(R, img, x, y, a, opa);
        default:
            break;
        }
    }
    switch (img.cf) {
    case LV_COLOR_FORMAT_ARGB8888:
        blit_rows<LV_COLOR_FORMAT_ARGB8888>(R, img, x, y, a, opa);
        break;
    case LV_COLOR_FORMAT_XRGB8888:
        blit_rows<LV_COLOR_FORMAT_XRGB8888>(R, img, x, y, a, opa);
        break;
    case LV_COLOR_FORMAT_RGB565:
        blit_rows<LV_COLOR_FORMAT_RGB565>(R, img, x, y, a, opa);
        break;
    default:
        blit_rows<LV_COLOR_FORMAT_UNKNOWN>(R, img, x, y, a, opa);
        break;
    }
}

} // namespace

extern "C" {

// The scales need real defaults: left at 0 by the memset, lv_draw_image would reject the
// descriptor.
void lv_draw_image_dsc_init(lv_draw_image_dsc_t *dsc)
{
    std::memset(dsc, 0, sizeof(*dsc));
    base_init(&dsc->base);
    dsc->opa = LV_OPA_COVER;
    dsc->scale_x = LV_SCALE_NONE;
    dsc->scale_y = LV_SCALE_NONE;
    dsc->antialias = 1;
}

void lv_draw_image(lv_layer_t *layer, const lv_draw_image_dsc_t *dsc, const lv_area_t *coords)
{
    if (!dsc || !coords || !dsc->src)
        return;
    if (lv_image_src_get_type(dsc->src) == LV_IMAGE_SRC_SYMBOL) {
        draw_symbol_image(layer, static_cast<const char *>(dsc->src), coords, mul_opa(dsc->opa, dsc->base.opa));
        return;
    }
    const bool transformed = dsc->rotation != 0 || dsc->scale_x != LV_SCALE_NONE || dsc->scale_y != LV_SCALE_NONE;
    // A scale of zero has no area, and Cairo can't invert such a matrix; mirroring through
    // negative scales is not supported.
    if (dsc->scale_x <= 0 || dsc->scale_y <= 0)
        return;
    Scope sc;
    /* A transformed image can reach anywhere around its box: clip to the layer only. A tiled one
     * fills coords. */
    if (!sc.begin(layer, (transformed && !dsc->tile) ? nullptr : coords))
        return;
    lv_opa_t o = sc.opa(dsc->opa, dsc->base.opa);
    if (o < LV_OPA_MIN)
        return;
    // Only an image at natural size, not tiled, on a layer open to direct pixel access can be
    // copied by blit.
    const bool plain = !transformed && !dsc->tile && sc.direct;
    // Pixels in memory are used in place, without decoding. If the header or the size check fails,
    // the decoded image is tried next.
    if (plain && lv_image_src_get_type(dsc->src) == LV_IMAGE_SRC_VARIABLE) {
        ImageRows rows;
        lv_image_header_t header;
        /* (the header check warns about a descriptor without the magic byte) */
        if (lv_image_decoder_get_info(dsc->src, &header) == LV_RESULT_OK &&
            rows_of_variable(static_cast<const lv_image_dsc_t *>(dsc->src), rows)) {
            blit(sc, rows, coords->x1, coords->y1, o);
            return;
        }
    }
    const lv_image_decoded_t *img = lv_image_decoded_get(dsc->src);
    if (!img)
        return;
    if (plain) {
        // LV_COLOR_FORMAT_UNKNOWN tells blit that the pixels are premultiplied. The release has to
        // come after it, as the rows point into the decoded image.
        blit(sc, ImageRows{img->data, img->stride, img->w, img->h, LV_COLOR_FORMAT_UNKNOWN}, coords->x1, coords->y1, o);
        lv_image_decoded_release(img);
        return;
    }
    cairo_t *cr = sc.cairo();
    cairo_surface_t *surf = static_cast<cairo_surface_t *>(img->_surface);
    cairo_pattern_t *pat = cairo_pattern_create_for_surface(surf);
    cairo_pattern_set_filter(pat, dsc->antialias ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    if (dsc->tile) {
        // Puts the pattern's origin at the corner of coords plus the offset. The paint below has
        // no shape of its own; the scope, opened with coords, limits it.
        cairo_translate(cr, sc.X(coords->x1) + dsc->tile_ofs.x, sc.Y(coords->y1) + dsc->tile_ofs.y);
        if (transformed)
            cairo_scale(cr, dsc->scale_x / 256.0, dsc->scale_y / 256.0);
        cairo_set_source(cr, pat);
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
        cairo_paint_with_alpha(cr, o / 255.0);
    } else {
        // Cairo applies the last transformation to the image first: the pivot moves to the origin,
        // then scale, rotation and the move into place. With coords at 100,100, pivot 50,50 and
        // scale 512, the image's corner goes to -50, then -100, then 150 - 100 = 50, while the
        // pivot stays at 150.
        const double px = sc.X(coords->x1) + dsc->pivot.x, py = sc.Y(coords->y1) + dsc->pivot.y;
        cairo_translate(cr, px, py);
        // Tenths of a degree to radians: 900 gives a quarter turn.
        if (dsc->rotation)
            cairo_rotate(cr, dsc->rotation * M_PI / 1800.0);
        if (dsc->scale_x != LV_SCALE_NONE || dsc->scale_y != LV_SCALE_NONE)
            cairo_scale(cr, dsc->scale_x / 256.0, dsc->scale_y / 256.0);
        cairo_translate(cr, -dsc->pivot.x, -dsc->pivot.y);
        cairo_set_source(cr, pat);
        cairo_rectangle(cr, 0, 0, img->w, img->h);
        // cairo_fill has no opacity argument, so a translucent image is clipped to its rectangle
        // and painted with alpha instead.
        if (o >= LV_OPA_MAX) {
            cairo_fill(cr);
        } else {
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, o / 255.0);
        }
    }
    // Gives up this function's own reference to the pattern; the context took another when the
    // source was set.
    cairo_pattern_destroy(pat);
    lv_image_decoded_release(img);
}

} /* extern "C" */
