/**
 * @file lv_image.h
 * Image sources, headers, decoding (PNG, BMP, GIF first frame) and the decoded-image cache.
 */
#ifndef LV_IMAGE_DECODER_H
#define LV_IMAGE_DECODER_H

#include "../misc/lv_types.h"
#include "../misc/lv_area.h"
#include "../misc/lv_color.h"
#include "../draw/lv_draw.h"

#ifdef __cplusplus
extern "C" {
#endif

/** 256 = 100 % */
#ifndef LV_SCALE_NONE
#define LV_SCALE_NONE 256
#endif
#define LV_IMAGE_HEADER_MAGIC 0x19

typedef enum {
    LV_IMAGE_SRC_VARIABLE = 0, /**< pointer to an lv_image_dsc_t */
    LV_IMAGE_SRC_FILE = 1,     /**< text path, first byte ASCII */
    LV_IMAGE_SRC_SYMBOL = 2,   /**< text whose first byte is >= 0x80, drawn with the font */
    LV_IMAGE_SRC_UNKNOWN = 3,
} lv_image_src_t;

typedef enum {
    LV_IMAGE_ALIGN_DEFAULT = 0,
    LV_IMAGE_ALIGN_TOP_LEFT,
    LV_IMAGE_ALIGN_TOP_MID,
    LV_IMAGE_ALIGN_TOP_RIGHT,
    LV_IMAGE_ALIGN_BOTTOM_LEFT,
    LV_IMAGE_ALIGN_BOTTOM_MID,
    LV_IMAGE_ALIGN_BOTTOM_RIGHT,
    LV_IMAGE_ALIGN_LEFT_MID,
    LV_IMAGE_ALIGN_RIGHT_MID,
    LV_IMAGE_ALIGN_CENTER,
    LV_IMAGE_ALIGN_AUTO_TRANSFORM,
    LV_IMAGE_ALIGN_STRETCH,
    LV_IMAGE_ALIGN_TILE,
    LV_IMAGE_ALIGN_CONTAIN,
    LV_IMAGE_ALIGN_COVER,
} lv_image_align_t;

typedef struct {
    uint32_t magic : 8;
    uint32_t cf : 8; /**< lv_color_format_t */
    uint32_t flags : 16;
    uint32_t w : 16;
    uint32_t h : 16;
    uint32_t stride : 16;
    uint32_t reserved_2 : 16;
} lv_image_header_t;

/** An image in memory (a "variable" source). ARGB8888 (straight alpha), XRGB8888, RGB565 and A8 are drawable. */
typedef struct {
    lv_image_header_t header;
    uint32_t data_size;
    const uint8_t *data;
} lv_image_dsc_t;

/** Kind of an image source. */
lv_image_src_t lv_image_src_get_type(const void *src);

/**
 * Size and colour format of an image source without keeping it decoded (for files, only the
 * header is read when the format allows). Symbols get their size from the default font.
 * LV_RESULT_INVALID for unknown, missing, corrupt or truncated sources.
 */
lv_result_t lv_image_decoder_get_info(const void *src, lv_image_header_t *header);

/**
 * A decoded image: premultiplied ARGB32 pixels in a Cairo-compatible layout, shared through the
 * cache. Take it with lv_image_decoded_get and give it back with lv_image_decoded_release.
 */
typedef struct _lv_image_decoded_t {
    int32_t w;
    int32_t h;
    uint32_t stride;
    uint8_t *data; /**< premultiplied ARGB32, native endian */
    bool has_alpha;
    void *_surface; /**< cairo_surface_t over data */
    uint32_t _refs;
} lv_image_decoded_t;

/**
 * Decode (or find in the cache) a file or variable source. A cached file whose size or time stamp
 * changed is decoded again. NULL on any failure (logged).
 */
const lv_image_decoded_t *lv_image_decoded_get(const void *src);
void lv_image_decoded_release(const lv_image_decoded_t *img);

/** Drop the cached decoded image of src (a path, with or without "A:"); NULL drops all. */
void lv_image_cache_drop(const void *src);
/** Write the cache's entries (path, size, bytes, users) to the log. */
void lv_image_cache_dump(void);
/** Limit of the bytes of decoded images the cache keeps (0 = no caching). The entry used last and
 *  every file image that a shown widget draws (image source, background or arc image) are kept even
 *  when together they pass the limit, so an image on screen is not decoded again for every frame. */
void lv_image_cache_set_size(uint32_t bytes);
/** Files decoded since the process started (cache misses), for tests and benchmarks. */
uint32_t lv_image_cache_get_decode_count(void);
/** Called by the refresh before it draws: the widgets may have changed since the last one. */
void lv_image_cache_frame_begin(void);

/**
 * Largest decoded image (PNG, BMP, the first frame of a GIF) and GIF widget canvas, in bytes of
 * 32-bit pixels: larger ones are refused with a warning before they are decoded, since a small
 * file can ask for hundreds of megabytes. 0 restores the default: four times the default display's
 * area or the cache limit, whichever is larger.
 */
void lv_image_set_decode_budget(uint64_t bytes);
/** The budget in force (see lv_image_set_decode_budget). */
uint64_t lv_image_get_decode_budget(void);
/** True when a w x h image fits the decode budget; else logs a warning naming what (may be NULL). */
bool lv_image_fits_decode_budget(uint32_t w, uint32_t h, const char *what);

/**
 * Place an img_w x img_h image inside a widget's content area for an inner alignment: fills
 * img_area (the natural-size box to give lv_draw_image) and, for STRETCH, CONTAIN, COVER and TILE,
 * the descriptor's scale, pivot and tile flag. The other alignments keep the descriptor's own
 * scale and pivot; DEFAULT centres like CENTER. ofs_x/ofs_y shift the result.
 */
void lv_image_align_area(lv_image_align_t align, int32_t img_w, int32_t img_h, const lv_area_t *content, int32_t ofs_x,
                         int32_t ofs_y, lv_draw_image_dsc_t *dsc, lv_area_t *img_area);

/**
 * Map a source path to a file-system path: "A:" (either case) is the standard file system with no
 * prefix, so "A:/x.png" -> "/x.png"; a path without a drive letter is used as it is. Returns false
 * for another drive letter or a result that does not fit out_size.
 */
bool lv_fs_path_resolve(const char *src, char *out, size_t out_size);

/** Outcome of lv_fs_read_file. */
typedef enum {
    LV_FS_READ_OK = 0,
    LV_FS_READ_CANNOT_OPEN,
    LV_FS_READ_NOT_REGULAR, /**< a directory, a device or a pipe: its "size" means nothing */
    LV_FS_READ_EMPTY,
    LV_FS_READ_TOO_LARGE,
    LV_FS_READ_FAILED, /**< a short read or no memory */
} lv_fs_read_res_t;

/** Upper bound of every file the toolkit and the runtime read whole (fonts, images, GIFs). */
#define LV_FS_READ_MAX_SIZE (64u * 1024u * 1024u)

/**
 * Read the file at path (a plain path, see lv_fs_path_resolve) whole into a malloc'ed buffer,
 * only when fstat reports a regular file of 1 to max_size bytes. With prefix_only, a larger file
 * is no fault: its first max_size bytes are read. *data and *size are set on LV_FS_READ_OK only.
 */
lv_fs_read_res_t lv_fs_read_file(const char *path, size_t max_size, bool prefix_only, uint8_t **data, size_t *size);

/** A short English text for a result of lv_fs_read_file. */
const char *lv_fs_read_res_text(lv_fs_read_res_t res);

#ifdef __cplusplus
}

#include <vector>

/** lv_fs_read_file straight into a vector, for C++ callers that keep the bytes (no second copy):
 *  out is replaced on LV_FS_READ_OK only; no memory is LV_FS_READ_FAILED, as above. */
lv_fs_read_res_t lv_fs_read_file(const char *path, size_t max_size, bool prefix_only, std::vector<uint8_t> &out);
#endif

#endif /* LV_IMAGE_DECODER_H */
