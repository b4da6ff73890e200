/**
 * @file lv_draw_buffer.cpp
 * Layers over a pixel buffer (a Cairo image surface on it) and the straight-alpha pass.
 */
#include "lv_draw_raster.h"

using namespace tk_draw;

extern "C" {

void tk_draw_set_direct_enabled(bool enabled)
{
    g_direct_enabled = enabled;
}

lv_result_t lv_layer_init_buf(lv_layer_t *layer, void *buf, lv_color_format_t cf, uint32_t stride,
                              const lv_area_t *buf_area)
{
    if (!layer)
        return LV_RESULT_INVALID;
    // Cleared before the other checks, so after a failure lv_layer_deinit finds no context and
    // does nothing. A layer still in use must be released first, as its pointers are wiped here.
    std::memset(layer, 0, sizeof(*layer));
    if (!buf || !buf_area || buf_area->x2 < buf_area->x1 || buf_area->y2 < buf_area->y1)
        return LV_RESULT_INVALID;
    cairo_format_t fmt;
    switch (cf) {
    case LV_COLOR_FORMAT_RGB565:
        fmt = CAIRO_FORMAT_RGB16_565;
        break;
    case LV_COLOR_FORMAT_ARGB8888:
        fmt = CAIRO_FORMAT_ARGB32;
        break;
    case LV_COLOR_FORMAT_XRGB8888:
        fmt = CAIRO_FORMAT_RGB24;
        break;
    default:
        return LV_RESULT_INVALID;
    }
    const int w = buf_area->x2 - buf_area->x1 + 1, h = buf_area->y2 - buf_area->y1 + 1;
    // Bytes of real pixels in a row. An RGB565 row of 5 pixels has 10, while Cairo's stride for it
    // is 12.
    const uint32_t row = (uint32_t)w * (cf == LV_COLOR_FORMAT_RGB565 ? 2 : 4);
    if (stride == 0)
        stride = row;
    if (stride < row)
        return LV_RESULT_INVALID;
    const uint32_t cairo_stride = (uint32_t)cairo_format_stride_for_width(fmt, w);
    void *user_buf = nullptr;
    const uint32_t user_stride = stride;
    if (stride % 4 != 0) {
        /* Cairo wants 4-byte aligned rows: draw into an aligned copy. */
        void *copy = std::malloc((size_t)cairo_stride * h);
        if (!copy)
            return LV_RESULT_INVALID;
        // The present contents are copied too, since drawing blends over them and the whole area
        // is written back later.
        for (int y = 0; y < h; y++)
            std::memcpy((uint8_t *)copy + (size_t)y * cairo_stride, (uint8_t *)buf + (size_t)y * stride, row);
        user_buf = buf;
        buf = copy;
        stride = cairo_stride;
    }
    cairo_surface_t *s = cairo_image_surface_create_for_data((unsigned char *)buf, fmt, w, h, (int)stride);
    // Cairo reports failure through the object's status, and the failed object still has to be
    // destroyed. buf is freed only when it is the aligned copy; otherwise it belongs to the
    // caller.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        if (user_buf)
            std::free(buf);
        return LV_RESULT_INVALID;
    }
    cairo_t *cr = cairo_create(s);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        if (user_buf)
            std::free(buf);
        return LV_RESULT_INVALID;
    }
    // The layer is filled in only once everything has succeeded.
    layer->_user_buf = user_buf;
    layer->_user_stride = user_stride;
    layer->cr = cr;
    layer->buf = buf;
    layer->color_format = cf;
    layer->stride = stride;
    layer->buf_area = *buf_area;
    layer->_clip_area = *buf_area;
    layer->opa = LV_OPA_COVER;
    layer->_surface = s;
    return LV_RESULT_OK;
}

void lv_layer_deinit(lv_layer_t *layer)
{
    if (!layer)
        return;
    // The pointers are cleared below, so a second call does nothing.
    if (layer->cr && layer->_surface) {
        // The context goes first, then the flush completes pending drawing before the pixels are
        // read directly.
        cairo_destroy(layer->cr);
        cairo_surface_flush(layer->_surface);
        cairo_surface_destroy(layer->_surface);
        layer->cr = nullptr;
        layer->_surface = nullptr;
        // Until this point the caller's own buffer has not received any of the drawing. The size
        // comes from buf_area, which must therefore stay unchanged while the layer is in use. Only
        // the pixel bytes of a row are written, so the caller's padding is kept.
        if (layer->_user_buf) { /* write the aligned copy back */
            const int32_t w = layer->buf_area.x2 - layer->buf_area.x1 + 1,
                          h = layer->buf_area.y2 - layer->buf_area.y1 + 1;
            const size_t row = (size_t)w * (layer->color_format == LV_COLOR_FORMAT_RGB565 ? 2 : 4);
            for (int32_t y = 0; y < h; y++)
                std::memcpy((uint8_t *)layer->_user_buf + (size_t)y * layer->_user_stride,
                            (uint8_t *)layer->buf + (size_t)y * layer->stride, row);
            std::free(layer->buf);
            // Points the layer back at the caller's memory, as the copy is gone.
            layer->buf = layer->_user_buf;
            layer->stride = layer->_user_stride;
            layer->_user_buf = nullptr;
        }
    }
}

// Run it once per finished frame: a second pass would divide by alpha again and brighten
// translucent pixels.
void lv_draw_buf_unpremultiply(void *buf, uint32_t stride, int32_t w, int32_t h)
{
    if (!buf)
        return;
    for (int32_t y = 0; y < h; y++) {
        uint32_t *p = (uint32_t *)((uint8_t *)buf + (size_t)y * stride);
        for (int32_t x = 0; x < w; x++) {
            uint32_t v = p[x];
            uint32_t a = v >> 24;
            if (a == 255)
                continue;
            // Avoids dividing by zero; a fully transparent pixel has no colour to recover.
            if (a == 0) {
                p[x] = 0;
                continue;
            }
            // Adding a / 2 rounds to nearest: alpha 128 with red 64 gives (16320 + 64) / 128 =
            // 128. The limit of 255 keeps a channel larger than its alpha from spilling into its
            // neighbour.
            uint32_t r = LV_MIN(255u, (((v >> 16) & 0xFF) * 255 + a / 2) / a);
            uint32_t g = LV_MIN(255u, (((v >> 8) & 0xFF) * 255 + a / 2) / a);
            uint32_t b = LV_MIN(255u, ((v & 0xFF) * 255 + a / 2) / a);
            p[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

} /* extern "C" */
