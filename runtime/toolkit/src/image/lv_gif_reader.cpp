/**
 * @file lv_gif_reader.cpp
 * Reading GIF files with giflib (see lv_gif_reader.h).
 */
#include "lv_gif_reader.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace
{

// Read cursor over the caller's bytes, which are not copied. pos never exceeds n, so n - pos
// cannot wrap.
struct MemReader {
    const uint8_t *d;
    size_t n, pos;
};

// Near the end this returns fewer bytes than asked, which giflib takes as a read error; a cut-off
// file therefore fails in the call that needed the bytes.
int mem_read(GifFileType *gif, GifByteType *buf, int len)
{
    MemReader *r = static_cast<MemReader *>(gif->UserData);
    if (len <= 0)
        return 0;
    size_t k = std::min((size_t)len, r->n - r->pos);
    if (k == 0) /* also an empty source, whose pointer may be null */
        return 0;
    std::memcpy(buf, r->d + r->pos, k);
    r->pos += k;
    return (int)k;
}

/* What a frame takes besides its pixels, counted against the pixel budget as bytes: its palette of
 * 1 KiB and its record, rounded up. */
constexpr uint64_t kFrameBytes = 2048;

bool side_ok(int v, uint32_t max)
{
    return v > 0 && (uint32_t)v <= max;
}

// Extension blocks start with their length: 11 is the eight-byte application identifier plus its
// three-byte code.
bool is_looping_ext(int code, const GifByteType *ext)
{
    return code == APPLICATION_EXT_FUNC_CODE && ext && ext[0] == 11 &&
           (std::memcmp(ext + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(ext + 1, "ANIMEXTS1.0", 11) == 0);
}

// Walks the records up to the trailer or the frame limit, appending each image to out.frames.
// Frames are stored undisposed and uncomposed, with their own palette and indices. On failure,
// frames read earlier remain in out, so the return value must be checked.
bool read_records(GifFileType *gif, const lv_gif_limits_t &lim, lv_gif_anim_t &out, const char **why)
{
    auto fail = [&](const char *reason) {
        *why = reason;
        return false;
    };
    if (!side_ok(gif->SWidth, lim.max_side) || !side_ok(gif->SHeight, lim.max_side) ||
        (uint64_t)gif->SWidth * (uint64_t)gif->SHeight > lim.max_pixels)
        return fail("unsupported GIF canvas size");
    out.w = (uint32_t)gif->SWidth;
    out.h = (uint32_t)gif->SHeight;
    out.file_loops = 1;
    uint64_t budget = lim.max_pixels;
    // A graphics control block comes before the image it describes, so its values wait here until
    // the next image record.
    GraphicsControlBlock gcb = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    for (;;) {
        // A max_frames of 0 means no limit. Reaching the limit counts as success, and the rest of
        // the file is not read.
        if (lim.max_frames && out.frames.size() >= lim.max_frames)
            return true;
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) != GIF_OK)
            return fail("truncated GIF");
        if (type == TERMINATE_RECORD_TYPE)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) != GIF_OK)
                return fail("truncated GIF");
            bool looping = is_looping_ext(code, ext);
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4)
                DGifExtensionToGCB(ext[0], ext + 1, &gcb);
            // All sub-blocks must be consumed before the next record can be read; ext becomes null
            // at the block terminator.
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) != GIF_OK)
                    return fail("truncated GIF");
                // The loop sub-block holds its length, the id 1 and a little-endian count: 03 01
                // 05 00 gives 5. A file without one keeps the initial 1.
                if (looping && ext && ext[0] >= 3 && ext[1] == 1) {
                    out.file_loops = ext[2] | (ext[3] << 8);
                    looping = false;
                }
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            return fail("corrupt GIF");
        if (DGifGetImageDesc(gif) != GIF_OK)
            return fail("truncated GIF");
        const GifImageDesc &desc = gif->Image;
        if (!side_ok(desc.Width, lim.max_side) || !side_ok(desc.Height, lim.max_side))
            return fail("unsupported GIF frame size");
        // A frame's local colour map takes precedence over the file's global one.
        const ColorMapObject *cmap = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!cmap || !cmap->Colors)
            return fail("GIF frame without colours");
        uint64_t area = (uint64_t)desc.Width * (uint64_t)desc.Height;
        /* Without the frame's own bytes a file of tiny frames would take a hundred times its size. */
        const uint64_t cost = area + kFrameBytes;
        // A 1x1 frame costs 2049, so a budget of 1,000,000 admits 488 of them. Checking before the
        // allocations below bounds memory by the budget rather than by sizes the file claims.
        if (cost > budget)
            return fail("too many GIF frame pixels");
        budget -= cost;
        lv_gif_frame_t f;
        f.x = desc.Left;
        f.y = desc.Top;
        f.w = desc.Width;
        f.h = desc.Height;
        /* Delays of 0 or 10 ms play at 100 ms, as viewers commonly do. */
        f.delay_ms = gcb.DelayTime <= 1 ? 100u : (uint32_t)gcb.DelayTime * 10u;
        f.disposal = gcb.DisposalMode;
        f.transparent = gcb.TransparentColor;
        // Reset so that a following image without its own control block does not inherit this
        // frame's delay, disposal or transparency.
        gcb = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        // Unused entries stay 0, while real colours get alpha 0xFF and so are never 0.
        // lv_gif_paint_frame relies on this to recognise indices past the colour map.
        f.palette.assign(256, 0);
        for (int c = 0; c < cmap->ColorCount && c < 256; c++) {
            const GifColorType &k = cmap->Colors[c];
            f.palette[(size_t)c] = 0xFF000000u | ((uint32_t)k.Red << 16) | ((uint32_t)k.Green << 8) | k.Blue;
        }
        f.index.assign((size_t)area, 0);
        /* interlaced frames store rows in four passes */
        static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        const int passes = desc.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; pass++) {
            // For 10 interlaced rows the passes fill 0 and 8, then 4, then 2 and 6, then the odd
            // rows. In a short frame a pass whose first row is past the end does nothing.
            const int y0 = desc.Interlace ? start[pass] : 0, dy = desc.Interlace ? step[pass] : 1;
            for (int y = y0; y < f.h; y += dy)
                if (DGifGetLine(gif, &f.index[(size_t)y * f.w], f.w) != GIF_OK)
                    return fail("truncated GIF");
        }
        out.frames.push_back(std::move(f));
        /* giflib keeps a record and a colour map of every frame for its whole-file reader; this
         * reader keeps its own, so giflib's is dropped at once instead of growing frame by frame. */
        GifFreeSavedImages(gif);
        // giflib uses this count as the index of the next saved image, so it must return to zero
        // together with the freed array.
        gif->ImageCount = 0;
    }
    return true;
}

} // namespace

// Reads just the fixed header: signature in bytes 0 to 5, then width and height as little-endian
// pairs, so 40 01 is 320. No limits are applied, and *w and *h are untouched on failure.
bool lv_gif_canvas_size(const uint8_t *d, size_t n, uint32_t *w, uint32_t *h)
{
    if (!d || n < 10 || std::memcmp(d, "GIF8", 4) != 0)
        return false;
    *w = (uint32_t)d[6] | ((uint32_t)d[7] << 8);
    *h = (uint32_t)d[8] | ((uint32_t)d[9] << 8);
    return true;
}

bool lv_gif_read(const uint8_t *d, size_t n, const lv_gif_limits_t &limits, lv_gif_anim_t &out, const char **why)
{
    MemReader r = {d, n, 0};
    int err = 0;
    GifFileType *gif = DGifOpen(&r, mem_read, &err);
    if (!gif) {
        *why = GifErrorString(err) ? GifErrorString(err) : "not a GIF";
        return false;
    }
    bool ok;
    // Allocation failures are caught here so that the giflib handle is closed on this path too.
    try {
        ok = read_records(gif, limits, out, why);
    } catch (const std::bad_alloc &) {
        *why = "out of memory";
        ok = false;
    }
    int cerr = 0;
    DGifCloseFile(gif, &cerr);
    if (ok && out.frames.empty()) {
        *why = "GIF without frames";
        ok = false;
    }
    return ok;
}

// Draws one frame over what the canvas already holds, clipped to its edges. The canvas is
// row-major with canvas_w pixels per row. f.disposal is not applied here, so frames must be
// painted in order with disposal handled between calls.
void lv_gif_paint_frame(const lv_gif_frame_t &f, uint32_t *canvas, uint32_t canvas_w, uint32_t canvas_h)
{
    for (int32_t y = 0; y < f.h; y++) {
        int32_t cy = f.y + y;
        if (cy < 0 || (uint32_t)cy >= canvas_h)
            continue;
        const uint8_t *row = &f.index[(size_t)y * f.w];
        for (int32_t x = 0; x < f.w; x++) {
            int32_t cx = f.x + x;
            if (cx < 0 || (uint32_t)cx >= canvas_w)
                continue;
            int idx = row[x];
            uint32_t c = f.palette[(size_t)idx];
            /* indices past the colour map paint nothing, as the transparent one does */
            if (idx == f.transparent || c == 0)
                continue;
            canvas[(size_t)cy * canvas_w + cx] = c;
        }
    }
}
