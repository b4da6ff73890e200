// Frame header codec and the payload's raw DEFLATE on zlib.

#include "wm_frame.h"

#include "lvgl.h"

#include <zlib.h>

#include <cstring>

namespace
{

// Converts a frame header between its struct and its 26 little-endian wire bytes, and packs or
// unpacks payloads as raw DEFLATE. The put and get helpers work byte by byte, so neither the
// host's byte order nor the buffer's alignment matters. wm_deflate is the one-row case of
// wm_deflate_rows, which borrows the calling thread's Deflater and writes into one lv_malloc
// buffer that the caller then owns. wm_inflate sets up and ends its own stream per call. Both
// directions use kRawWindowBits, so they agree on having no zlib wrapper.
void put16(uint8_t *p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The low byte comes first: bytes 0x20 0x03 give 0x0320, which is 800.
uint16_t get16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t get32(const uint8_t *p)
{
    // The casts come before the shifts because a byte of 0x80 or more, shifted by 24 as a signed
    // int, would not fit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

constexpr int kRawWindowBits = -15; // negative: raw DEFLATE, 2^15 = 32 KiB window

} // namespace

extern "C" int wm_frame_encode_header(uint8_t *buf, const wm_frame_header *hdr)
{
    if (!buf || !hdr)
        return -1;
    buf[0] = 'W';
    buf[1] = 'M';
    buf[2] = 0x00;
    buf[3] = 0x01;
    buf[4] = hdr->kind;
    buf[5] = hdr->encoding;
    put16(buf + 6, hdr->screen_w);
    put16(buf + 8, hdr->screen_h);
    put16(buf + 10, hdr->x1);
    put16(buf + 12, hdr->y1);
    put16(buf + 14, hdr->x2);
    put16(buf + 16, hdr->y2);
    put32(buf + 18, hdr->seq);
    put32(buf + 22, hdr->payload_len);
    return WM_FRAME_HEADER_SIZE;
}

extern "C" int wm_frame_decode_header(const uint8_t *buf, wm_frame_header *out)
{
    // Only the four leading bytes decide success; the other fields are passed on as read, and out
    // stays untouched on failure.
    if (!buf || !out || buf[0] != 'W' || buf[1] != 'M' || buf[2] != 0x00 || buf[3] != 0x01)
        return -1;
    out->kind = buf[4];
    out->encoding = buf[5];
    out->screen_w = get16(buf + 6);
    out->screen_h = get16(buf + 8);
    out->x1 = get16(buf + 10);
    out->y1 = get16(buf + 12);
    out->x2 = get16(buf + 14);
    out->y2 = get16(buf + 16);
    out->seq = get32(buf + 18);
    out->payload_len = get32(buf + 22);
    return 0;
}

namespace
{

// One compressor per thread, reset between frames: setting up zlib's state costs more than a
// small update's compression.
struct Deflater {
    z_stream zs{};
    bool ready = false;
    // Runs at thread exit for the thread_local instance; ready keeps it from ending a stream that
    // was never set up.
    ~Deflater()
    {
        if (ready)
            deflateEnd(&zs);
    }
    z_stream *get()
    {
        if (ready)
            return deflateReset(&zs) == Z_OK ? &zs : nullptr;
        // A zeroed z_stream selects zlib's default allocator. If the setup fails, ready stays
        // false and the next call tries again.
        zs = z_stream{};
        ready = deflateInit2(&zs, 1, Z_DEFLATED, kRawWindowBits, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        return ready ? &zs : nullptr;
    }
};

thread_local Deflater t_deflater;

} // namespace

extern "C" int wm_deflate_rows(const void *first_row, uint32_t row_bytes, uint32_t rows, uint32_t stride_bytes,
                               uint32_t offset, void **out, uint32_t *out_len)
{
    if (!out || !out_len)
        return -1;
    *out = nullptr;
    *out_len = 0;
    // Computed in 64 bits, so 65536 rows of 65536 bytes are refused below instead of wrapping to
    // 0.
    const uint64_t total = static_cast<uint64_t>(row_bytes) * rows;
    if ((!first_row && total) || (rows > 1 && stride_bytes < row_bytes) || total > UINT32_MAX)
        return -1;
    z_stream *zs = t_deflater.get();
    if (!zs)
        return -1;
    // The worst-case size is reserved up front, so the buffer never has to grow during
    // compression.
    const uLong bound = deflateBound(zs, static_cast<uLong>(total));
    if (bound + offset > UINT32_MAX)
        return -1;
    auto *buf = static_cast<uint8_t *>(lv_malloc(bound + offset));
    if (!buf)
        return -1;
    const auto *src = static_cast<const Bytef *>(first_row ? first_row : "");
    // Rows that follow each other in memory go in as one piece.
    const bool contiguous = rows <= 1 || stride_bytes == row_bytes;
    // Three rows of 200 bytes at stride 200 go in as one 600-byte piece; at stride 256 they go in
    // as three pieces starting at 0, 256 and 512.
    const uint32_t pieces = contiguous ? 1 : rows;
    const uint32_t piece_bytes = contiguous ? static_cast<uint32_t>(total) : row_bytes;
    zs->next_out = buf + offset;
    zs->avail_out = static_cast<uInt>(bound);
    int rc = Z_OK;
    for (uint32_t i = 0; i < pieces && rc == Z_OK; ++i) {
        zs->next_in = const_cast<Bytef *>(src + static_cast<size_t>(i) * stride_bytes);
        zs->avail_in = piece_bytes;
        // Z_FINISH goes with the last piece alone, since it closes the stream. Success is
        // therefore Z_STREAM_END, not Z_OK.
        rc = deflate(zs, i + 1 == pieces ? Z_FINISH : Z_NO_FLUSH);
    }
    if (rc != Z_STREAM_END) {
        lv_free(buf);
        return -1;
    }
    *out = buf;
    *out_len = static_cast<uint32_t>(zs->total_out);
    return 0;
}

extern "C" int wm_deflate(const void *data, uint32_t len, void **out, uint32_t *out_len)
{
    // Reset here as well, because the check below can return before wm_deflate_rows does its own
    // reset.
    if (out)
        *out = nullptr;
    if (out_len)
        *out_len = 0;
    if (!data && len)
        return -1;
    return wm_deflate_rows(data, len, 1, len, 0, out, out_len);
}

extern "C" int wm_inflate(const void *data, uint32_t len, uint32_t max_out, void **out, uint32_t *out_len)
{
    if (!out || !out_len)
        return -1;
    *out = nullptr;
    *out_len = 0;
    // max_out must stay below UINT32_MAX so that max_out + 1 still fits the 32-bit avail_out.
    if (!data || !len || max_out >= UINT32_MAX)
        return -1;
    z_stream zs{};
    if (inflateInit2(&zs, kRawWindowBits) != Z_OK)
        return -1;
    // One byte beyond the cap tells "exactly the cap" from "more than the cap".
    auto *buf = static_cast<uint8_t *>(lv_malloc(static_cast<size_t>(max_out) + 1));
    if (!buf) {
        inflateEnd(&zs);
        return -1;
    }
    zs.next_in = static_cast<Bytef *>(const_cast<void *>(data));
    zs.avail_in = len;
    zs.next_out = buf;
    zs.avail_out = max_out + 1;
    const int rc = inflate(&zs, Z_FINISH);
    const uLong produced = zs.total_out;
    inflateEnd(&zs);
    // With max_out 100 the buffer holds 101 bytes: a 101-byte result ends normally but is refused
    // by its count, while a longer one runs out of room and never reaches Z_STREAM_END.
    if (rc != Z_STREAM_END || produced > max_out) {
        lv_free(buf);
        return -1;
    }
    *out = buf;
    *out_len = static_cast<uint32_t>(produced);
    return 0;
}
