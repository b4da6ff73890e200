/**
 * @file lv_draw_image.cpp
 * Images: decoded sources blitted, scaled and rotated through Cairo; symbol sources as text.
 */
#include "lv_draw_raster.h"
#include "../image/lv_image.h"

using namespace tk_draw;

namespace
{

void draw_symbol_image(lv_layer_t *layer, const char *txt, const lv_area_t *coords, lv_opa_t opa)
{
    lv_draw_label_dsc_t ld;
    lv_draw_label_dsc_init(&ld);
    ld.text = txt;
    ld.opa = opa;
    ld.flag = LV_TEXT_FLAG_EXPAND;
    lv_draw_label(layer, &ld, coords);
}

} // namespace

extern "C" {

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
    if (dsc->scale_x <= 0 || dsc->scale_y <= 0)
        return;
    Scope sc;
    /* A transformed image can reach anywhere around its box: clip to the layer only. A tiled one
     * fills coords. */
    if (!sc.begin(layer, (transformed && !dsc->tile) ? nullptr : coords))
        return;
    lv_opa_t o = mul_opa(mul_opa(dsc->opa, dsc->base.opa), sc.layer_opa);
    if (o < LV_OPA_MIN)
        return;
    const lv_image_decoded_t *img = lv_image_decoded_get(dsc->src);
    if (!img)
        return;
    cairo_t *cr = sc.cairo();
    cairo_surface_t *surf = static_cast<cairo_surface_t *>(img->_surface);
    cairo_pattern_t *pat = cairo_pattern_create_for_surface(surf);
    cairo_pattern_set_filter(pat, dsc->antialias ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    if (dsc->tile) {
        cairo_translate(cr, sc.X(coords->x1) + dsc->tile_ofs.x, sc.Y(coords->y1) + dsc->tile_ofs.y);
        if (transformed)
            cairo_scale(cr, dsc->scale_x / 256.0, dsc->scale_y / 256.0);
        cairo_set_source(cr, pat);
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
        cairo_paint_with_alpha(cr, o / 255.0);
    } else {
        const double px = sc.X(coords->x1) + dsc->pivot.x, py = sc.Y(coords->y1) + dsc->pivot.y;
        cairo_translate(cr, px, py);
        if (dsc->rotation)
            cairo_rotate(cr, dsc->rotation * M_PI / 1800.0);
        if (dsc->scale_x != LV_SCALE_NONE || dsc->scale_y != LV_SCALE_NONE)
            cairo_scale(cr, dsc->scale_x / 256.0, dsc->scale_y / 256.0);
        cairo_translate(cr, -dsc->pivot.x, -dsc->pivot.y);
        cairo_set_source(cr, pat);
        cairo_rectangle(cr, 0, 0, img->w, img->h);
        if (o >= LV_OPA_MAX) {
            cairo_fill(cr);
        } else {
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, o / 255.0);
        }
    }
    cairo_pattern_destroy(pat);
    lv_image_decoded_release(img);
}

} /* extern "C" */
