/**
 * @file lv_gif_reader.h
 * The one GIF reader (giflib) of the toolkit, used by the image decoder (first frame) and the GIF
 * widget (all frames). Not part of the public API; C++ only.
 */
#ifndef LV_GIF_READER_H
#define LV_GIF_READER_H

#include <cstddef>
#include <cstdint>
#include <vector>

/* Disposal of a frame before the next one is painted (the file's values). */
enum lv_gif_disposal_t {
    LV_GIF_DISPOSE_NONE = 0,
    LV_GIF_DISPOSE_KEEP = 1,
    LV_GIF_DISPOSE_BACKGROUND = 2,
    LV_GIF_DISPOSE_PREVIOUS = 3,
};

struct lv_gif_frame_t {
    int32_t x, y, w, h;
    uint32_t delay_ms;
    int disposal;                  /**< lv_gif_disposal_t */
    int transparent;               /**< colour index painted as nothing, or -1 */
    std::vector<uint8_t> index;    /**< w * h colour indices */
    std::vector<uint32_t> palette; /**< 256 entries 0xAARRGGBB; indices past the colour map are 0 */
};

struct lv_gif_anim_t {
    uint32_t w = 0, h = 0;  /**< the canvas */
    int32_t file_loops = 1; /**< 0: for ever; without the looping extension a GIF plays once */
    std::vector<lv_gif_frame_t> frames;
};

/* What a file may ask for before anything is allocated for it. */
struct lv_gif_limits_t {
    uint32_t max_side;   /**< canvas and frame sides */
    uint64_t max_pixels; /**< the canvas, and all frames together (each frame also counts 2 KiB for its palette and records) */
    uint32_t max_frames; /**< frames read; 0: all */
};

/** The canvas size a GIF's header asks for, read before anything is decoded; false when d is no
 *  GIF header. */
bool lv_gif_canvas_size(const uint8_t *d, size_t n, uint32_t *w, uint32_t *h);

/** Read a GIF held in memory into out; false with a reason in *why on any fault. Frames are read
 *  record by record, so their sizes are checked against the limits before their pixels are. */
bool lv_gif_read(const uint8_t *d, size_t n, const lv_gif_limits_t &limits, lv_gif_anim_t &out, const char **why);

/** Paint frame f over a canvas of canvas_w x canvas_h 0xAARRGGBB pixels; transparent and
 *  off-canvas pixels are left as they are. */
void lv_gif_paint_frame(const lv_gif_frame_t &f, uint32_t *canvas, uint32_t canvas_w, uint32_t canvas_h);

#endif /* LV_GIF_READER_H */
