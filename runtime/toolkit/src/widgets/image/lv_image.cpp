/**
 * @file lv_image.cpp
 * Image widget.
 */
#include "lv_image_private.h"
#include "../lv_widgets_private.h"

#include <cstring>

namespace
{

// Keeps one image source per widget together with its natural size, and turns alignment, offset,
// scale, rotation and pivot into image or label draw calls. lv_image_set_src takes over the source
// and measures it through the decoder. The other setters store a value and request a repaint, and
// image_event later reads the stored fields to report the content size, reserve drawing room
// outside the widget and paint. Scales use 256 for natural size and rotation is held in tenths of
// a degree from 0 to 3599. A source whose size stays 0 x 0 is kept but not drawn.
void image_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void image_destructor(const lv_obj_class_t *, lv_obj_t *obj);
void image_event(const lv_obj_class_t *, lv_event_t *e);

} // namespace

extern "C" const lv_obj_class_t lv_image_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = image_constructor,
    .destructor_cb = image_destructor,
    .event_cb = image_event,
    .name = "lv_image",
    .width_def = LV_SIZE_CONTENT,
    .height_def = LV_SIZE_CONTENT,
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_FALSE,
    .instance_size = sizeof(lv_image_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

// The public setters and getters go through this check, so an object that fails it makes a setter
// do nothing and a getter return its default, rather than having foreign memory read as
// lv_image_t.
lv_image_t *as_image(const lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_image_class) ? (lv_image_t *)obj : nullptr;
}

void free_src(lv_image_t *img)
{
    // Paths and symbol texts are the widget's own lv_strdup copies. A descriptor belongs to the
    // caller and is not freed, so it has to stay alive for as long as the widget shows it.
    if (img->src && (img->src_type == LV_IMAGE_SRC_FILE || img->src_type == LV_IMAGE_SRC_SYMBOL))
        lv_free((void *)img->src);
    img->src = nullptr;
    img->src_type = LV_IMAGE_SRC_UNKNOWN;
    // The size is cleared with the source, so a widget without a picture measures as empty until a
    // new size is read.
    img->w = 0;
    img->h = 0;
}

// The default centre is computed on demand instead of stored, so it follows the source when a
// picture of another size is set. A pivot given by the caller stays fixed.
lv_point_t pivot_of(const lv_image_t *img)
{
    if (img->pivot_set)
        return img->pivot;
    return lv_point_t{img->w / 2, img->h / 2};
}

/* Box the image is drawn in (before rotation) and the scale it is drawn at. */
void image_box(const lv_image_t *img, const lv_area_t *content, lv_area_t *box, int32_t *sx, int32_t *sy)
{
    int32_t cw = lv_area_get_width(content), ch = lv_area_get_height(content);
    *sx = img->scale_x;
    *sy = img->scale_y;
    // First switch: the filling modes replace the stored scale. With a 100 x 100 image in a 200 x
    // 100 content area, fx is 512 and fy is 256, so contain draws at 256 (100 x 100) and cover at
    // 512 (200 x 200, cut to the content). The product is widened to 64 bits before the division
    // so large sizes do not overflow.
    switch (img->align) {
    case LV_IMAGE_ALIGN_STRETCH:
        *sx = img->w ? (int32_t)((int64_t)cw * 256 / img->w) : 256;
        *sy = img->h ? (int32_t)((int64_t)ch * 256 / img->h) : 256;
        break;
    case LV_IMAGE_ALIGN_CONTAIN:
    case LV_IMAGE_ALIGN_COVER: {
        int32_t fx = img->w ? (int32_t)((int64_t)cw * 256 / img->w) : 256;
        int32_t fy = img->h ? (int32_t)((int64_t)ch * 256 / img->h) : 256;
        *sx = *sy = img->align == LV_IMAGE_ALIGN_CONTAIN ? LV_MIN(fx, fy) : LV_MAX(fx, fy);
        break;
    }
    default:
        break;
    }
    /* The natural box is aligned; scale and rotation then act about the pivot (the image's
     * centre for the filling modes, so the scaled image stays centred). */
    lv_area_t natural = {0, 0, img->w - 1, img->h - 1};
    lv_align_t al;
    switch (img->align) {
    case LV_IMAGE_ALIGN_DEFAULT:
    case LV_IMAGE_ALIGN_TOP_LEFT:
    case LV_IMAGE_ALIGN_TILE:
        al = LV_ALIGN_TOP_LEFT;
        break;
    case LV_IMAGE_ALIGN_AUTO_TRANSFORM:
    case LV_IMAGE_ALIGN_STRETCH:
    case LV_IMAGE_ALIGN_CONTAIN:
    case LV_IMAGE_ALIGN_COVER:
        al = LV_ALIGN_CENTER;
        break;
    default:
        al = (lv_align_t)img->align; /* TOP_MID .. CENTER share the object alignments' values */
        break;
    }
    lv_area_align(content, &natural, al, 0, 0);
    *box = natural;
    // The offset is added after aligning, so it shifts the picture from its aligned place in whole
    // pixels and is not scaled.
    lv_area_move(box, img->offset.x, img->offset.y);
}

// Draws with the layer's clip area narrowed where needed. That clip is shared with whatever is
// drawn next on the layer, so each way out after it has been changed must put the saved one back.
void draw_image(lv_image_t *img, lv_layer_t *layer)
{
    lv_obj_t *obj = &img->obj;
    if (!img->src || img->w <= 0 || img->h <= 0)
        return;
    lv_area_t content;
    lv_obj_get_content_coords(obj, &content);
    /* Scaled or rotated images may reach past the widget (its extra draw size covers that). */
    lv_area_t clip = layer->_clip_area;
    lv_draw_image_dsc_t d;
    lv_draw_image_dsc_init(&d);
    d.base.obj = obj;
    d.src = img->src;
    d.rotation = img->rotation;
    d.pivot = pivot_of(img);
    d.opa = lv_obj_get_style_image_opa(obj, LV_PART_MAIN);
    d.antialias = img->antialias;
    lv_area_t saved = layer->_clip_area;
    layer->_clip_area = clip;
    if (img->align == LV_IMAGE_ALIGN_TILE) {
        /* Repeat the image from the content's corner (shifted by the offset) over the content. */
        d.scale_x = img->scale_x;
        d.scale_y = img->scale_y;
        // The tile step is the scaled size, at least 1. Without that minimum a tiny scale would
        // give a step of 0, which would break the modulo below and keep the loops from ending.
        int32_t tw = LV_MAX(1, (int32_t)((int64_t)img->w * img->scale_x / 256));
        int32_t th = LV_MAX(1, (int32_t)((int64_t)img->h * img->scale_y / 256));
        // The offset is reduced to less than one tile, and a positive rest is moved back by a tile
        // so no gap opens at the left or top. With 50 pixel tiles, an offset of 70 leaves 20 and
        // becomes -30; an offset of -70 leaves -20 and stays.
        int32_t ox = img->offset.x % tw, oy = img->offset.y % th;
        if (ox > 0)
            ox -= tw;
        if (oy > 0)
            oy -= th;
        lv_area_t c2;
        if (lv_area_intersect(&c2, &clip, &content)) {
            layer->_clip_area = c2;
            // Each tile scales from its own top-left corner, which makes the scaled tiles meet at
            // the step used by the loops. A centre pivot would shift them off that grid.
            d.pivot = lv_point_t{0, 0};
            for (int32_t y = content.y1 + oy; y <= content.y2; y += th)
                for (int32_t x = content.x1 + ox; x <= content.x2; x += tw) {
                    lv_area_t box = {x, y, x + img->w - 1, y + img->h - 1};
                    lv_draw_image(layer, &d, &box);
                }
        }
    } else {
        lv_area_t box;
        int32_t sx, sy;
        image_box(img, &content, &box, &sx, &sy);
        d.scale_x = sx;
        d.scale_y = sy;
        if (img->align == LV_IMAGE_ALIGN_COVER || img->align == LV_IMAGE_ALIGN_STRETCH ||
            img->align == LV_IMAGE_ALIGN_CONTAIN) {
            // The filling modes ignore a pivot set by the caller, since any other point would push
            // the scaled picture off the content's centre. They are also clipped to the content,
            // because a covering image is usually larger than it in one direction.
            d.pivot = lv_point_t{img->w / 2, img->h / 2};
            lv_area_t c2;
            if (!lv_area_intersect(&c2, &clip, &content)) {
                layer->_clip_area = saved;
                return;
            }
            layer->_clip_area = c2;
        }
        // Scale and rotation are not passed to the label, so a symbol follows alignment and offset
        // but keeps the size of its font.
        if (img->src_type == LV_IMAGE_SRC_SYMBOL) {
            /* a symbol is text in the widget's own text style (white on a button, say) */
            lv_draw_label_dsc_t ld;
            lv_draw_label_dsc_init(&ld);
            lv_obj_init_draw_label_dsc(obj, LV_PART_MAIN, &ld);
            ld.text = (const char *)img->src;
            // Text opacity and image opacity are multiplied: 128 and 128 give 64. The product is
            // formed in 32 bits because it does not fit in lv_opa_t.
            ld.opa = (lv_opa_t)((uint32_t)ld.opa * d.opa / 255);
            ld.flag = LV_TEXT_FLAG_EXPAND;
            lv_draw_label(layer, &ld, &box);
        } else {
            lv_draw_image(layer, &d, &box);
        }
    }
    layer->_clip_area = saved;
}

// Sets the fields whose neutral value is not zero. The source, size, offset and pivot flag are not
// set here, so they rely on the instance starting out zeroed.
void image_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_image_t *img = (lv_image_t *)obj;
    img->src_type = LV_IMAGE_SRC_UNKNOWN;
    img->scale_x = LV_SCALE_NONE;
    img->scale_y = LV_SCALE_NONE;
    img->antialias = 1;
    img->align = LV_IMAGE_ALIGN_DEFAULT;
    lv_obj_remove_flag(obj, (lv_obj_flag_t)(LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_SCROLLABLE));
    lv_obj_add_flag(obj, LV_OBJ_FLAG_ADV_HITTEST);
}

void image_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    free_src((lv_image_t *)obj);
}

void image_event(const lv_obj_class_t *, lv_event_t *e)
{
    // The base class handles the event first. If it reports anything but OK the object may no
    // longer exist, so its fields must not be touched.
    if (lv_obj_event_base(&lv_image_class, e) != LV_RESULT_OK)
        return;
    lv_obj_t *obj = lv_event_get_current_target_obj(e);
    lv_image_t *img = (lv_image_t *)obj;
    switch (lv_event_get_code(e)) {
    case LV_EVENT_GET_SELF_SIZE: {
        lv_point_t *p = lv_event_get_self_size_info(e);
        if (p) {
            // The natural size is reported, not the scaled one, so enlarging a content-sized image
            // does not change its layout. Taking the maximum keeps a larger size already found by
            // the base class.
            p->x = LV_MAX(p->x, img->w);
            p->y = LV_MAX(p->y, img->h);
        }
        break;
    }
    case LV_EVENT_REFR_EXT_DRAW_SIZE: {
        /* A rotated or enlarged image may reach past the widget. */
        if (img->rotation == 0 && img->scale_x <= LV_SCALE_NONE && img->scale_y <= LV_SCALE_NONE)
            break;
        // The scaled diagonal bounds the reach of the picture at any angle about its centre. The
        // loop finds the smallest whole number whose square is not below the sum of squares: a 30
        // x 40 image at scale 512 is 60 x 80 and gives 100.
        int32_t sw = (int32_t)((int64_t)img->w * img->scale_x / 256),
                sh = (int32_t)((int64_t)img->h * img->scale_y / 256);
        int32_t diag = 0;
        while ((int64_t)diag * diag < (int64_t)sw * sw + (int64_t)sh * sh)
            diag++;
        lv_event_set_ext_draw_size(e, diag);
        break;
    }
    case LV_EVENT_DRAW_MAIN: {
        lv_layer_t *layer = lv_event_get_layer(e);
        if (layer)
            draw_image(img, layer);
        break;
    }
    default:
        break;
    }
}

// Invalidates on both sides of the size refresh: the first call covers the area the old look could
// reach, the second the area the new one can. With one call alone, leftovers of a larger picture
// could stay on screen.
void changed(lv_image_t *img)
{
    lv_obj_invalidate(&img->obj);
    lv_obj_refresh_ext_draw_size(&img->obj);
    lv_obj_invalidate(&img->obj);
}

} // namespace

extern "C" {

lv_obj_t *lv_image_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_image_class, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}

void lv_image_set_src(lv_obj_t *obj, const void *src)
{
    lv_image_t *img = as_image(obj);
    if (!img)
        return;
    lv_obj_invalidate(obj);
    lv_image_src_t type = src ? lv_image_src_get_type(src) : LV_IMAGE_SRC_UNKNOWN;
    // This branch is reached when the widget's own copy, as returned by lv_image_get_src, is
    // passed back in. If the file cannot be read this time, the previous size is kept. Descriptors
    // skip it and take the full path below.
    if (src && img->src == src && type != LV_IMAGE_SRC_VARIABLE) {
        /* the same text again (e.g. after the file changed): re-read its size */
        lv_image_header_t hdr;
        if (lv_image_decoder_get_info(src, &hdr) == LV_RESULT_OK) {
            img->w = hdr.w;
            img->h = hdr.h;
        }
        lv_obj_mark_layout_as_dirty(obj);
        changed(img);
        return;
    }
    const void *new_src = nullptr;
    if (src && (type == LV_IMAGE_SRC_FILE || type == LV_IMAGE_SRC_SYMBOL)) {
        // The copy is made before the old source is released, so running out of memory leaves the
        // current picture in place.
        new_src = lv_strdup((const char *)src);
        if (!new_src)
            return;
    } else if (src && type == LV_IMAGE_SRC_VARIABLE) {
        new_src = src;
    }
    // A null source, or one of a type not handled above, arrives here with new_src still null and
    // simply clears the widget.
    free_src(img);
    if (new_src) {
        img->src = new_src;
        img->src_type = type;
        lv_image_header_t hdr;
        if (lv_image_decoder_get_info(new_src, &hdr) == LV_RESULT_OK) {
            img->w = hdr.w;
            img->h = hdr.h;
        } else {
            LV_LOG_WARN("image source could not be read");
        }
    }
    lv_obj_mark_layout_as_dirty(obj);
    changed(img);
}

void lv_image_set_offset_x(lv_obj_t *obj, int32_t x)
{
    lv_image_t *img = as_image(obj);
    if (!img || img->offset.x == x)
        return;
    img->offset.x = x;
    lv_obj_invalidate(obj);
}

void lv_image_set_offset_y(lv_obj_t *obj, int32_t y)
{
    lv_image_t *img = as_image(obj);
    if (!img || img->offset.y == y)
        return;
    img->offset.y = y;
    lv_obj_invalidate(obj);
}

void lv_image_set_rotation(lv_obj_t *obj, int32_t angle)
{
    lv_image_t *img = as_image(obj);
    if (!img)
        return;
    // Brings the angle into 0 to 3599, so equal directions compare equal and cause no repaint:
    // -900 becomes 2700 and 3600 becomes 0.
    angle %= 3600;
    if (angle < 0)
        angle += 3600;
    if (img->rotation == angle)
        return;
    img->rotation = angle;
    changed(img);
}

void lv_image_set_pivot(lv_obj_t *obj, int32_t x, int32_t y)
{
    lv_image_t *img = as_image(obj);
    if (!img)
        return;
    img->pivot = lv_point_t{x, y};
    img->pivot_set = 1;
    changed(img);
}

void lv_image_set_scale_x(lv_obj_t *obj, uint32_t zoom)
{
    lv_image_t *img = as_image(obj);
    if (!img)
        return;
    // The range 1 to 65535 keeps the scale from reaching zero and makes the conversion to a signed
    // number lossless.
    int32_t z = (int32_t)LV_CLAMP(1u, zoom, 0xFFFFu);
    if (img->scale_x == z)
        return;
    img->scale_x = z;
    changed(img);
}

void lv_image_set_scale_y(lv_obj_t *obj, uint32_t zoom)
{
    lv_image_t *img = as_image(obj);
    if (!img)
        return;
    int32_t z = (int32_t)LV_CLAMP(1u, zoom, 0xFFFFu);
    if (img->scale_y == z)
        return;
    img->scale_y = z;
    changed(img);
}

void lv_image_set_scale(lv_obj_t *obj, uint32_t zoom)
{
    lv_image_set_scale_x(obj, zoom);
    lv_image_set_scale_y(obj, zoom);
}

void lv_image_set_antialias(lv_obj_t *obj, bool antialias)
{
    lv_image_t *img = as_image(obj);
    if (!img || img->antialias == (uint8_t)antialias)
        return;
    img->antialias = antialias;
    lv_obj_invalidate(obj);
}

void lv_image_set_inner_align(lv_obj_t *obj, lv_image_align_t align)
{
    lv_image_t *img = as_image(obj);
    // The unsigned comparison also rejects negative values. It takes LV_IMAGE_ALIGN_COVER as the
    // highest alignment, so a new one placed after it would be refused here.
    if (!img || (uint32_t)align > LV_IMAGE_ALIGN_COVER || img->align == align)
        return;
    img->align = align;
    changed(img);
}

const void *lv_image_get_src(lv_obj_t *obj)
{
    lv_image_t *img = as_image(obj);
    return img ? img->src : nullptr;
}

int32_t lv_image_get_offset_x(lv_obj_t *obj)
{
    lv_image_t *img = as_image(obj);
    return img ? img->offset.x : 0;
}

int32_t lv_image_get_offset_y(lv_obj_t *obj)
{
    lv_image_t *img = as_image(obj);
    return img ? img->offset.y : 0;
}

int32_t lv_image_get_rotation(lv_obj_t *obj)
{
    lv_image_t *img = as_image(obj);
    return img ? img->rotation : 0;
}

void lv_image_get_pivot(lv_obj_t *obj, lv_point_t *pivot)
{
    if (!pivot)
        return;
    lv_image_t *img = as_image(obj);
    *pivot = img ? pivot_of(img) : lv_point_t{0, 0};
}

// Reports the horizontal scale, which stands for both only while the two axes are equal.
int32_t lv_image_get_scale(lv_obj_t *obj)
{
    lv_image_t *img = as_image(obj);
    return img ? img->scale_x : LV_SCALE_NONE;
}

int32_t lv_image_get_scale_x(lv_obj_t *obj)
{
    lv_image_t *img = as_image(obj);
    return img ? img->scale_x : LV_SCALE_NONE;
}

int32_t lv_image_get_scale_y(lv_obj_t *obj)
{
    lv_image_t *img = as_image(obj);
    return img ? img->scale_y : LV_SCALE_NONE;
}

bool lv_image_get_antialias(lv_obj_t *obj)
{
    lv_image_t *img = as_image(obj);
    return img && img->antialias;
}

lv_image_align_t lv_image_get_inner_align(lv_obj_t *obj)
{
    lv_image_t *img = as_image(obj);
    return img ? img->align : LV_IMAGE_ALIGN_DEFAULT;
}

int32_t lv_image_get_src_width(lv_obj_t *obj)
{
    lv_image_t *img = as_image(obj);
    return img ? img->w : 0;
}

int32_t lv_image_get_src_height(lv_obj_t *obj)
{
    lv_image_t *img = as_image(obj);
    return img ? img->h : 0;
}

} /* extern "C" */
