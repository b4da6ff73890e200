/**
 * @file lv_draw.h
 * Drawing primitives: layers over a pixel buffer and the rectangle, label, line, arc and image
 * descriptors. All coordinates are screen coordinates; every primitive is clipped to the layer's
 * clip area.
 */
#ifndef LV_DRAW_H
#define LV_DRAW_H

/* Cairo's own typedefs, so that users of the toolkit's headers need no Cairo headers. */
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

#include "../misc/lv_types.h"
#include "../misc/lv_area.h"
#include "../misc/lv_color.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Corner radius that makes the short side fully round. */
#ifndef LV_RADIUS_CIRCLE
#define LV_RADIUS_CIRCLE 0x7FFF
#endif

typedef enum {
    LV_BORDER_SIDE_NONE = 0x00,
    LV_BORDER_SIDE_BOTTOM = 0x01,
    LV_BORDER_SIDE_TOP = 0x02,
    LV_BORDER_SIDE_LEFT = 0x04,
    LV_BORDER_SIDE_RIGHT = 0x08,
    LV_BORDER_SIDE_FULL = 0x0F,
    LV_BORDER_SIDE_INTERNAL = 0x10, /**< only meaningful for widgets with cells (table) */
} lv_border_side_t;

/**
 * A drawing target: a part of a pixel buffer in screen coordinates.
 * The buffer holds RGB565 or ARGB8888; ARGB8888 is drawn premultiplied (Cairo's own format) and
 * turned to straight alpha after the frame with lv_draw_buf_unpremultiply().
 */
struct _lv_layer_t {
    cairo_t *cr;                    /**< Cairo context over the buffer; pixel (0,0) is buf_area.x1/y1 */
    void *buf;                      /**< first pixel of the buffer */
    lv_color_format_t color_format; /**< LV_COLOR_FORMAT_RGB565 or LV_COLOR_FORMAT_ARGB8888/XRGB8888 */
    uint32_t stride;                /**< bytes per buffer row */
    lv_area_t buf_area;             /**< screen area the buffer covers */
    lv_area_t _clip_area;           /**< screen area drawing is limited to */
    lv_opa_t opa;                   /**< opacity multiplied into everything drawn on the layer */
    void *user_data;
    cairo_surface_t *_surface; /**< surface made by lv_layer_init_buf, or NULL */
    void *_user_buf;           /**< the caller's buffer when its stride did not suit Cairo: */
    uint32_t _user_stride;     /**< drawing goes to an aligned copy, written back by lv_layer_deinit */
};

/**
 * Make a layer over a buffer: creates the Cairo surface and context (released by lv_layer_deinit).
 * clip area = buffer area, opa = cover. stride 0 means rows without padding. A stride Cairo cannot
 * use (an odd RGB565 width) is served by an aligned copy that lv_layer_deinit writes back.
 * Returns LV_RESULT_INVALID for an unsupported format, a NULL buffer, a stride shorter than a row
 * or an empty area.
 */
lv_result_t lv_layer_init_buf(lv_layer_t *layer, void *buf, lv_color_format_t cf, uint32_t stride,
                              const lv_area_t *buf_area);
/** Release what lv_layer_init_buf made (the buffer itself is the caller's). */
void lv_layer_deinit(lv_layer_t *layer);

/** Premultiplied ARGB8888 -> straight alpha, in place, for w x h pixels at buf with stride bytes per row. */
void lv_draw_buf_unpremultiply(void *buf, uint32_t stride, int32_t w, int32_t h);

/** Common head of every descriptor. */
typedef struct {
    lv_opa_t opa;  /**< opacity of the whole element (multiplied with the part opacities) */
    lv_obj_t *obj; /**< widget being drawn, for draw events; may be NULL */
    lv_part_t part;
    uint32_t id1;
    uint32_t id2;
    lv_layer_t *layer;
    void *user_data;
} lv_draw_dsc_base_t;

typedef struct {
    lv_draw_dsc_base_t base;
    int32_t radius; /**< LV_RADIUS_CIRCLE for a pill/circle */

    lv_color_t bg_color;
    lv_opa_t bg_opa;

    lv_color_t border_color;
    int32_t border_width;
    lv_opa_t border_opa;
    lv_border_side_t border_side;

    lv_color_t outline_color;
    int32_t outline_width;
    int32_t outline_pad;
    lv_opa_t outline_opa;

    lv_color_t shadow_color;
    int32_t shadow_width; /**< blur size */
    int32_t shadow_offset_x;
    int32_t shadow_offset_y;
    int32_t shadow_spread;
    lv_opa_t shadow_opa;

    const void *bg_image_src; /**< drawn centred over the background: an image or a symbol */
    const lv_font_t *bg_image_symbol_font;
    lv_color_t bg_image_recolor; /**< a symbol's colour */
    lv_opa_t bg_image_opa;
} lv_draw_rect_dsc_t;

/** No text selection. */
#define LV_DRAW_LABEL_NO_TXT_SEL (0xFFFF)

typedef enum {
    LV_TEXT_ALIGN_AUTO = 0,
    LV_TEXT_ALIGN_LEFT = 1,
    LV_TEXT_ALIGN_CENTER = 2,
    LV_TEXT_ALIGN_RIGHT = 3,
} lv_text_align_t;

typedef enum {
    LV_TEXT_FLAG_NONE = 0x00,
    LV_TEXT_FLAG_EXPAND = 0x01,    /**< ignore the width limit: no wrapping */
    LV_TEXT_FLAG_FIT = 0x02,       /**< max width is already the text's width */
    LV_TEXT_FLAG_BREAK_ALL = 0x04, /**< break anywhere, not only at word boundaries */
    LV_TEXT_FLAG_RECOLOR = 0x08,   /**< "#RRGGBB text#" changes the colour of text */
} lv_text_flag_t;

typedef struct {
    lv_draw_dsc_base_t base;
    const char *text;
    const lv_font_t *font;
    uint32_t sel_start; /**< selected characters (not bytes); LV_DRAW_LABEL_NO_TXT_SEL for none */
    uint32_t sel_end;
    lv_color_t color;
    lv_color_t sel_color;
    lv_color_t sel_bg_color;
    int32_t line_space;
    int32_t letter_space;
    int32_t ofs_x; /**< scroll offset of the text inside the area */
    int32_t ofs_y;
    lv_opa_t opa;
    lv_text_align_t align;
    lv_text_flag_t flag;
    uint8_t recolor : 1; /**< same as LV_TEXT_FLAG_RECOLOR */
} lv_draw_label_dsc_t;

typedef struct {
    lv_draw_dsc_base_t base;
    lv_point_precise_t p1;
    lv_point_precise_t p2;
    lv_color_t color;
    int32_t width;
    int32_t dash_width;
    int32_t dash_gap;
    lv_opa_t opa;
    uint8_t round_start : 1;
    uint8_t round_end : 1;
} lv_draw_line_dsc_t;

typedef struct {
    lv_draw_dsc_base_t base;
    lv_color_t color;
    int32_t width;
    lv_value_precise_t start_angle; /**< degrees, 0 = 3 o'clock, growing clockwise */
    lv_value_precise_t end_angle;
    lv_point_t center;
    uint16_t radius;     /**< outer radius */
    const void *img_src; /**< an image drawn through the arc's shape instead of the colour */
    lv_opa_t opa;
    uint8_t rounded : 1;
} lv_draw_arc_dsc_t;

typedef struct {
    lv_draw_dsc_base_t base;
    const void *src;  /**< image source: "A:path", a path, or a symbol text */
    int32_t rotation; /**< 0.1 degree, clockwise */
    int32_t scale_x;  /**< 256 = 100 % */
    int32_t scale_y;
    lv_point_t pivot; /**< rotation/scale centre relative to the image's top-left corner */
    lv_opa_t opa;
    uint8_t antialias : 1;
    uint8_t tile : 1;    /**< repeat the image over the whole of coords (scaled, not rotated) */
    lv_point_t tile_ofs; /**< with tile: shift of the pattern from coords' top-left corner */
} lv_draw_image_dsc_t;

void lv_draw_rect_dsc_init(lv_draw_rect_dsc_t *dsc);
void lv_draw_label_dsc_init(lv_draw_label_dsc_t *dsc);
void lv_draw_line_dsc_init(lv_draw_line_dsc_t *dsc);
void lv_draw_arc_dsc_init(lv_draw_arc_dsc_t *dsc);
void lv_draw_image_dsc_init(lv_draw_image_dsc_t *dsc);

/** Shadow, background, border and outline of coords, in that order. */
void lv_draw_rect(lv_layer_t *layer, const lv_draw_rect_dsc_t *dsc, const lv_area_t *coords);
/** Text laid out inside coords (wrapped to its width unless LV_TEXT_FLAG_EXPAND). */
void lv_draw_label(lv_layer_t *layer, const lv_draw_label_dsc_t *dsc, const lv_area_t *coords);
/** One glyph with its top-left box at pos (base line at pos->y + font->line_height - font->base_line). */
void lv_draw_character(lv_layer_t *layer, lv_draw_label_dsc_t *dsc, const lv_point_t *pos, uint32_t unicode_letter);
void lv_draw_line(lv_layer_t *layer, const lv_draw_line_dsc_t *dsc);
void lv_draw_arc(lv_layer_t *layer, const lv_draw_arc_dsc_t *dsc);
/** The image at coords (its natural box), scaled and rotated about pivot; with tile, repeated over coords. */
void lv_draw_image(lv_layer_t *layer, const lv_draw_image_dsc_t *dsc, const lv_area_t *coords);

/** Extra size a rect needs around its coords for shadow and outline (for invalidation). */
int32_t lv_draw_rect_get_ext_size(const lv_draw_rect_dsc_t *dsc);

#ifdef __cplusplus
}
#endif

#endif /* LV_DRAW_H */
