/* The web mirror's frame message: a 26-byte header and a raw DEFLATE payload of RGB565 pixels.
 *
 * Wire header, little-endian: 'W' 'M' 0x00 0x01, kind, encoding, screen_w, screen_h, x1, y1, x2,
 * y2 (u16 each), seq (u32), payload_len (u32). */
#ifndef WM_FRAME_H
#define WM_FRAME_H

#include "wm_export.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define WM_FRAME_HEADER_SIZE 26

enum { WM_KIND_RECT = 0, WM_KIND_FULL = 1 };
enum { WM_ENCODING_DEFLATE = 0, WM_ENCODING_JPEG = 2 };

typedef struct wm_frame_header {
    uint8_t kind;     /* 0 a rectangle, 1 the whole screen */
    uint8_t encoding; /* 0 raw DEFLATE of RGB565, 2 JPEG */
    uint16_t screen_w, screen_h;
    uint16_t x1, y1, x2, y2; /* inclusive corners */
    uint32_t seq;
    uint32_t payload_len;
} wm_frame_header;

typedef struct wm_rect {
    uint16_t x1, y1, x2, y2; /* inclusive */
} wm_rect;

/* Writes the 26 wire bytes of hdr into buf; returns 26 (-1 for a null argument). */
WM_EXPORT int wm_frame_encode_header(uint8_t *buf, const wm_frame_header *hdr);
/* Reads a wire header: -1 unless buf starts 'W' 'M' 0x00 0x01, else 0 with out filled. */
WM_EXPORT int wm_frame_decode_header(const uint8_t *buf, wm_frame_header *out);

/* Raw DEFLATE (no zlib or gzip wrapper) at level 1 with a 32 KiB window. 0 with a new buffer
 * in *out (free with lv_free), -1 on failure. *out and *out_len are reset first and on failure. */
WM_EXPORT int wm_deflate(const void *data, uint32_t len, void **out, uint32_t *out_len);
/* Raw DEFLATE of rows rows of row_bytes each, stride_bytes apart, written after offset bytes left
 * free at the start of a new buffer (a message header goes there); *out_len counts the compressed
 * bytes only. 0, or -1 on failure with *out null. */
WM_EXPORT int wm_deflate_rows(const void *first_row, uint32_t row_bytes, uint32_t rows, uint32_t stride_bytes,
                              uint32_t offset, void **out, uint32_t *out_len);
/* Inflates raw DEFLATE data of at most max_out bytes (a frame: 2 x w x h). Corrupt or cut
 * input, or output beyond max_out, fails with -1 and nothing allocated. */
WM_EXPORT int wm_inflate(const void *data, uint32_t len, uint32_t max_out, void **out, uint32_t *out_len);

#ifdef __cplusplus
}
#endif

#endif
