/**
 * @file lv_image.cpp
 * Image sources, the PNG/BMP/GIF decoders and the cache of decoded images.
 */
#include "lv_image.h"
#include "../font/lv_font.h"
#include "../font/lv_text.h"
#include "../display/lv_display.h"
#include "../core/lv_obj.h"
#include "../core/lv_obj_style_gen.h"
#include "../core/lv_refr.h"
#include "../misc/lv_log.h"
#include "../widgets/image/lv_image.h"

#include <cairo.h>
#include "lv_gif_reader.h"
#include <lodepng.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <new>
#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{

/* Larger images are refused before any pixel memory is taken. */
constexpr uint32_t kMaxSide = 16384;
// This equals 8192 x 8192, or 256 MiB of decoded pixels at four bytes each. An image of 16384 x
// 4096 just fits, while 16384 x 16384 passes the side check and fails this one.
constexpr uint64_t kMaxPixels = 64ull * 1024 * 1024;

// The sides are tested before the product, so w * h is at most 2^28 when it is compared and cannot
// wrap in 64 bits. A zero side is refused too, so code after this check may rely on at least one
// pixel.
bool size_ok(uint64_t w, uint64_t h)
{
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

/* The decode budget (see lv_image_set_decode_budget) as an error text for the decoders. */
bool within_budget(uint32_t w, uint32_t h, std::string &err)
{
    // A null name keeps the budget check from logging; the text goes into err instead, and the
    // caller logs it once with the image's name.
    if (lv_image_fits_decode_budget(w, h, nullptr))
        return true;
    err = "image of " + std::to_string(w) + " x " + std::to_string(h) + " exceeds the decode budget of " +
          std::to_string(lv_image_get_decode_budget()) + " bytes";
    return false;
}

// Little-endian read put together byte by byte, so p needs no alignment and the host's byte order
// does not matter. The caller must have checked that the bytes are there.
uint16_t rd16(const uint8_t *p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}
uint32_t rd32(const uint8_t *p)
{
    // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or
    // more shifted by 24 would run into the sign bit.
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

enum class Kind { Unknown, Png, Bmp, Gif };

// Chooses the decoder from the leading bytes alone, so a file's extension has no influence. Each
// length test stands before its comparison, which keeps short input from being read past its end.
Kind sniff(const uint8_t *d, size_t n)
{
    static const uint8_t png_sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= 8 && std::memcmp(d, png_sig, 8) == 0)
        return Kind::Png;
    if (n >= 2 && d[0] == 'B' && d[1] == 'M')
        return Kind::Bmp;
    if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0))
        return Kind::Gif;
    return Kind::Unknown;
}

/* Pixels being decoded: premultiplied ARGB32, rows of w*4 bytes. */
struct Pixels {
    int32_t w = 0;
    int32_t h = 0;
    // Sized only by alloc(), so it holds exactly w * h pixels once a decoder has succeeded.
    std::vector<uint32_t> px;
    // Set as soon as one pixel is not fully opaque. make_entry() picks the cairo format from it,
    // and with the opaque format cairo ignores the alpha byte.
    bool has_alpha = false;
};

// Cairo's ARGB32 format wants colours already multiplied by alpha. Opaque and fully transparent
// pixels skip the divisions, and a transparent pixel loses its colour and becomes 0.
inline uint32_t premul(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    if (a == 255)
        return 0xFF000000u | ((uint32_t)r << 16) | ((uint32_t)g << 8) | b;
    if (a == 0)
        return 0;
    // Adding 127 before dividing by 255 rounds to nearest: r = 255 with a = 128 gives 32767 / 255
    // = 128. A result never exceeds a, as premultiplied pixels require.
    r = (uint8_t)((r * a + 127) / 255);
    g = (uint8_t)((g * a + 127) / 255);
    b = (uint8_t)((b * a + 127) / 255);
    return ((uint32_t)a << 24) | ((uint32_t)r << 16) | ((uint32_t)g << 8) | b;
}

// Zero-fills the pixels, which gif_decode() relies on for the parts of the canvas that its frame
// leaves unpainted. w and h are set only after the memory was obtained, and a failed allocation
// becomes false instead of an exception.
bool alloc(Pixels &out, uint32_t w, uint32_t h)
{
    if (!size_ok(w, h))
        return false;
    try {
        out.px.assign((size_t)w * h, 0);
    } catch (...) {
        return false;
    }
    out.w = (int32_t)w;
    out.h = (int32_t)h;
    return true;
}

/* ---- PNG ---- */

bool png_info(const uint8_t *d, size_t n, uint32_t *w, uint32_t *h, std::string &err)
{
    LodePNGState st;
    lodepng_state_init(&st);
    unsigned uw = 0, uh = 0;
    // lodepng_inspect reads only the signature and the IHDR chunk, so the first bytes of a file
    // are enough. lv_image_decoder_get_info() depends on that when it passes in a short prefix.
    unsigned e = lodepng_inspect(&uw, &uh, &st, d, n);
    lodepng_state_cleanup(&st);
    if (e) {
        err = lodepng_error_text(e);
        return false;
    }
    *w = uw;
    *h = uh;
    return true;
}

// Checks the size from the header against the fixed limits and then the budget before lodepng
// unpacks anything. During the conversion both lodepng's RGBA buffer and the premultiplied copy
// are in memory, so the peak is about twice the decoded size.
bool png_decode(const uint8_t *d, size_t n, Pixels &out, std::string &err)
{
    uint32_t w, h;
    if (!png_info(d, n, &w, &h, err))
        return false;
    if (!size_ok(w, h)) {
        err = "image too large";
        return false;
    }
    if (!within_budget(w, h, err))
        return false;
    unsigned char *rgba = nullptr;
    unsigned uw = 0, uh = 0;
    unsigned e = lodepng_decode32(&rgba, &uw, &uh, d, n);
    if (e || !rgba) {
        // lodepng may have allocated the buffer before it failed; free() accepts null, so one call
        // covers both cases.
        std::free(rgba);
        err = e ? lodepng_error_text(e) : "out of memory";
        return false;
    }
    if (!alloc(out, uw, uh)) {
        std::free(rgba);
        err = "out of memory";
        return false;
    }
    const uint8_t *s = rgba;
    // lodepng delivers bytes in the order R, G, B, A whatever the host, while the result is one
    // 0xAARRGGBB word per pixel.
    for (size_t i = 0; i < out.px.size(); i++, s += 4) {
        out.px[i] = premul(s[0], s[1], s[2], s[3]);
        if (s[3] != 255)
            out.has_alpha = true;
    }
    std::free(rgba);
    return true;
}

/* ---- BMP: uncompressed 24 and 32 bit, bottom-up or top-down ---- */

struct BmpHeader {
    uint32_t w = 0, h = 0;
    bool top_down = false;
    uint32_t bpp = 0;
    // Counted from the start of the file, and not checked by bmp_header(); bmp_decode() compares
    // it with the file's length.
    uint32_t offset = 0;
    // Bit masks for red, green, blue and alpha in a 32-bit pixel. The defaults fit the usual B, G,
    // R, X byte order once rd32() has read it as 0xXXRRGGBB; bit-field files overwrite them.
    uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    // Tells a declared alpha channel from a fourth byte that merely exists. With a declared one
    // bmp_decode() believes even an alpha of 0 in every pixel.
    bool alpha_mask = false;
};

// Parses and checks the headers without touching pixel data, so it serves both bmp_decode() with
// the whole file and lv_image_decoder_get_info() with a prefix. The furthest byte it reads is
// number 70, when four masks follow the first 54 bytes.
bool bmp_header(const uint8_t *d, size_t n, BmpHeader &hd, std::string &err)
{
    if (n < 26) {
        err = "truncated BMP header";
        return false;
    }
    hd.offset = rd32(d + 10);
    uint32_t dib = rd32(d + 14);
    // The 14-byte file header and the 40-byte info header must both be present before the fields
    // below are read. A header size of 12 marks the old OS/2 layout, whose fields have other
    // widths, so it gets its own message.
    if (dib < 40 || n < 14 + (size_t)40) {
        err = dib == 12 ? "unsupported BMP (OS/2 header)" : "truncated BMP header";
        return false;
    }
    int32_t w = (int32_t)rd32(d + 18);
    int32_t h = (int32_t)rd32(d + 22);
    uint16_t planes = rd16(d + 26);
    hd.bpp = rd16(d + 28);
    uint32_t comp = rd32(d + 30);
    if (planes != 1) {
        err = "corrupt BMP header";
        return false;
    }
    if (hd.bpp != 24 && hd.bpp != 32) {
        err = "unsupported BMP bit depth " + std::to_string(hd.bpp);
        return false;
    }
    // INT32_MIN has no positive counterpart, so it has to be refused before the height is negated
    // below.
    if (h == INT32_MIN || w <= 0 || h == 0) {
        err = "invalid BMP size";
        return false;
    }
    // A negative height means that rows are stored from the top: -480 becomes h = 480 with
    // top_down set.
    hd.top_down = h < 0;
    hd.w = (uint32_t)w;
    hd.h = (uint32_t)(h < 0 ? -h : h);
    if (comp == 3 || comp == 6) { /* bit fields */
        if (hd.bpp != 32) {
            err = "unsupported BMP compression";
            return false;
        }
        size_t mpos = 14 + 40;
        // The masks start at byte 54 in either layout, right after a 40-byte header or as part of
        // a longer one. The alpha mask is there only with compression 6 or a header of at least 56
        // bytes; otherwise just three are read and masks[3] stays 0.
        size_t count = comp == 6 || dib >= 56 ? 4 : 3;
        if (n < mpos + count * 4) {
            err = "truncated BMP header";
            return false;
        }
        for (size_t k = 0; k < count; k++)
            hd.masks[k] = rd32(d + mpos + k * 4);
        hd.alpha_mask = count == 4 && hd.masks[3] != 0;
    } else if (comp != 0) {
        err = "unsupported BMP compression";
        return false;
    }
    if (!size_ok(hd.w, hd.h)) {
        err = "invalid BMP size";
        return false;
    }
    return true;
}

// Takes one channel out of a pixel and scales it to 0..255 with rounding. With mask 0x7C00 and v =
// 0x4000 the shift is 10, x is 16 and bits is 31, so the result is (16 * 255 + 15) / 31 = 132.
uint8_t extract(uint32_t v, uint32_t mask)
{
    // The count of trailing zeros is undefined for 0, and the division below would be by zero.
    if (!mask)
        return 0;
    int shift = __builtin_ctz(mask);
    uint32_t bits = mask >> shift;
    uint32_t x = (v & mask) >> shift;
    if (bits == 0xFF)
        return (uint8_t)x;
    return (uint8_t)((x * 255 + bits / 2) / bits);
}

// Works in two passes for 32-bit files: the first unpacks straight colours and notes whether any
// alpha byte is set, the second premultiplies. Whether the alpha counts at all is known only after
// the last pixel.
bool bmp_decode(const uint8_t *d, size_t n, Pixels &out, std::string &err)
{
    BmpHeader hd;
    if (!bmp_header(d, n, hd, err) || !within_budget(hd.w, hd.h, err))
        return false;
    // Rows are padded to a multiple of four bytes. Three pixels of 24 bits take 9 bytes: (72 + 31)
    // / 32 * 4 = 12.
    const uint64_t row = ((uint64_t)hd.w * hd.bpp + 31) / 32 * 4;
    // The offset is compared with n before the subtraction, which would wrap otherwise. Once this
    // passes, every row addressed below lies inside the file.
    if (hd.offset < 14 + 40 || hd.offset > n || (uint64_t)(n - hd.offset) < row * hd.h) {
        err = "truncated BMP pixel data";
        return false;
    }
    if (!alloc(out, hd.w, hd.h)) {
        err = "out of memory";
        return false;
    }
    bool any_alpha = false;
    for (uint32_t y = 0; y < hd.h; y++) {
        // The output is always top-down, so for a bottom-up file output row 0 comes from the last
        // stored row, hd.h - 1.
        const uint8_t *s = d + hd.offset + row * (hd.top_down ? y : hd.h - 1 - y);
        uint32_t *o = &out.px[(size_t)y * hd.w];
        for (uint32_t x = 0; x < hd.w; x++) {
            if (hd.bpp == 24) {
                // Stored as B, G, R. These pixels are opaque, so they are final here and the
                // second pass skips 24-bit files.
                o[x] = premul(s[2], s[1], s[0], 255);
                s += 3;
            } else {
                uint32_t v = rd32(s);
                s += 4;
                uint8_t a = hd.alpha_mask ? extract(v, hd.masks[3]) : (uint8_t)(v >> 24);
                if (a)
                    any_alpha = true;
                /* straight values for now; premultiplied below once the alpha question is settled */
                o[x] = ((uint32_t)a << 24) | ((uint32_t)extract(v, hd.masks[0]) << 16) |
                       ((uint32_t)extract(v, hd.masks[1]) << 8) | extract(v, hd.masks[2]);
            }
        }
    }
    if (hd.bpp == 32) {
        /* 32-bit files without an alpha mask often leave the fourth byte 0: then they are opaque. */
        bool use_alpha = hd.alpha_mask || any_alpha;
        // Pixels still hold straight colours here, so this pass must run exactly once; a second
        // multiplication would darken translucent pixels.
        for (uint32_t &p : out.px) {
            uint8_t a = use_alpha ? (uint8_t)(p >> 24) : 255;
            p = premul((uint8_t)(p >> 16), (uint8_t)(p >> 8), (uint8_t)p, a);
            if (a != 255)
                out.has_alpha = true;
        }
    }
    return true;
}

/* ---- GIF: the first frame ---- */

bool gif_decode(const uint8_t *d, size_t n, Pixels &out, std::string &err)
{
    lv_gif_anim_t anim;
    // Fallback text in case the reader fails without giving a reason.
    const char *why = "corrupt GIF";
    uint32_t cw = 0, ch = 0;
    // Compares the canvas with the budget before the reader allocates anything. A header that
    // cannot be read is not an error yet; lv_gif_read() then supplies the reason.
    if (lv_gif_canvas_size(d, n, &cw, &ch) && !within_budget(cw, ch, err))
        return false;
    // The frame limit of 1 stops the reader after the first frame, so a long animation costs no
    // more than a still image here.
    if (!lv_gif_read(d, n, lv_gif_limits_t{kMaxSide, kMaxPixels, 1}, anim, &why)) {
        err = why;
        return false;
    }
    if (!alloc(out, anim.w, anim.h)) {
        err = "out of memory";
        return false;
    }
    /* The palette is opaque, so its colours are premultiplied already. */
    lv_gif_paint_frame(anim.frames[0], out.px.data(), anim.w, anim.h);
    // Canvas pixels outside the frame or with the transparent index keep the 0 from alloc(), so
    // alpha has to be looked for in the painted result.
    out.has_alpha = std::any_of(out.px.begin(), out.px.end(), [](uint32_t v) { return (v >> 24) != 255; });
    return true;
}

/* The one reader behind both forms of lv_fs_read_file: checks what path names, then reads it into
 * the room buffer(n) gives for its n bytes (nullptr: no memory). */
template <class Buffer>
lv_fs_read_res_t read_whole(const char *path, size_t max_size, bool prefix_only, Buffer buffer)
{
    if (!path)
        return LV_FS_READ_CANNOT_OPEN;
    // The handle closes the file on every return below.
    std::unique_ptr<FILE, int (*)(FILE *)> f(std::fopen(path, "rb"), std::fclose);
    if (!f)
        return LV_FS_READ_CANNOT_OPEN;
    struct stat sb;
    // The check is made on the open file rather than on the path, so type and size belong to the
    // very file that is read. Directories and devices are turned away here.
    if (fstat(fileno(f.get()), &sb) != 0 || !S_ISREG(sb.st_mode))
        return LV_FS_READ_NOT_REGULAR;
    if (sb.st_size <= 0)
        return LV_FS_READ_EMPTY;
    // Without prefix_only a file over max_size is an error; with it the size is cut to max_size
    // below. A 5000-byte file with max_size 128 gives either TOO_LARGE or its first 128 bytes.
    if ((uint64_t)sb.st_size > max_size && !prefix_only)
        return LV_FS_READ_TOO_LARGE;
    const size_t want = (size_t)LV_MIN((uint64_t)sb.st_size, (uint64_t)max_size);
    uint8_t *bytes = buffer(want);
    // A file that became shorter after its size was taken yields a short read, which counts as a
    // failure, so a caller never gets a partly filled buffer as OK.
    if (!bytes || std::fread(bytes, 1, want, f.get()) != want)
        return LV_FS_READ_FAILED;
    return LV_FS_READ_OK;
}

// A limit of 0 asks for the whole file, up to LV_FS_READ_MAX_SIZE; any other limit asks for at
// most that many leading bytes and accepts longer files.
bool read_file(const char *path, std::vector<uint8_t> &bytes, size_t limit, std::string &err)
{
    const lv_fs_read_res_t res = lv_fs_read_file(path, limit ? limit : LV_FS_READ_MAX_SIZE, limit != 0, bytes);
    if (res != LV_FS_READ_OK) {
        err = lv_fs_read_res_text(res);
        return false;
    }
    return true;
}

bool decode_bytes(const uint8_t *d, size_t n, Pixels &out, std::string &err)
{
    switch (sniff(d, n)) {
    case Kind::Png:
        return png_decode(d, n, out, err);
    case Kind::Bmp:
        return bmp_decode(d, n, out, err);
    case Kind::Gif:
        return gif_decode(d, n, out, err);
    default:
        err = "unknown image format";
        return false;
    }
}

/* ---- cache ---- */

/* What identifies a file's version: a file replaced under the same name is decoded anew. */
struct FileStamp {
    // A size of -1 stands for a failed stat. No real file has it, so an entry for a file that has
    // since vanished no longer matches its stamp.
    long long size = -1;
    long long mtime_ns = 0;
    bool operator==(const FileStamp &o) const { return size == o.size && mtime_ns == o.mtime_ns; }
};

FileStamp stamp_of(const char *path)
{
    FileStamp st;
    struct stat sb;
    if (stat(path, &sb) == 0) {
        st.size = (long long)sb.st_size;
        st.mtime_ns = (long long)sb.st_mtim.tv_sec * 1000000000ll + sb.st_mtim.tv_nsec;
    }
    return st;
}

// One decoded image with its bookkeeping. It lives on the heap and must not move: callers hold the
// address of img, g_out uses that address as its key, and the cairo surface points into px.
struct Entry {
    // The resolved path, or empty for a descriptor, which is never put in the cache.
    std::string key;
    lv_image_decoded_t img{};
    // Owns the memory behind img.data and the cairo surface; resizing it would leave both
    // dangling.
    std::vector<uint32_t> px;
    bool cached = true; /* false once dropped: freed with its last user */
    FileStamp stamp;
};

// Holds the same entries as g_cache, namely those with cached set. Both tables, the flag and
// g_cache_bytes have to change together.
std::list<Entry *> g_lru; /* cached entries, most recently used first */
std::unordered_map<std::string, Entry *> g_cache;
// Lets lv_image_decoded_release() get from the public pointer back to its entry, also for entries
// that were dropped from the cache but still have users.
std::unordered_map<const lv_image_decoded_t *, Entry *> g_out; /* every entry handed out or cached */
// Sum of px.size() * 4 over the cached entries. Dropped entries that are still in use are not
// counted, so real memory use can be higher.
uint64_t g_cache_bytes = 0;
uint32_t g_cache_limit = 32u * 1024 * 1024;
uint64_t g_decode_budget = 0; /* 0: the default (see lv_image_set_decode_budget) */
uint32_t g_decode_count = 0;

/* The cached files that a shown widget draws: found once per refresh, when eviction first asks. */
std::unordered_set<std::string> g_in_view;
// Becomes true only for a set gathered during a refresh; lv_image_cache_frame_begin() clears it so
// that the next refresh gathers anew.
bool g_in_view_known = false;

// Stores the resolved path, the same form as the cache keys; the raw source string would not match
// when it carries a drive prefix.
void add_view_src(const void *src)
{
    char path[4096];
    if (src && lv_image_src_get_type(src) == LV_IMAGE_SRC_FILE &&
        lv_fs_path_resolve(static_cast<const char *>(src), path, sizeof(path)))
        g_in_view.insert(path);
}

// Walks a widget tree and notes the files its image widgets, backgrounds and arcs use. A hidden
// widget ends the walk for its whole subtree, and the depth limit bounds the recursion.
void collect_in_view(lv_obj_t *obj, int depth)
{
    if (obj == nullptr || depth > 64 || lv_obj_has_flag(obj, LV_OBJ_FLAG_HIDDEN))
        return;
    if (lv_obj_check_type(obj, &lv_image_class))
        add_view_src(lv_image_get_src(obj));
    add_view_src(lv_obj_get_style_bg_image_src(obj, LV_PART_MAIN));
    add_view_src(lv_obj_get_style_arc_image_src(obj, LV_PART_MAIN));
    add_view_src(lv_obj_get_style_arc_image_src(obj, LV_PART_INDICATOR));
    const uint32_t n = lv_obj_get_child_count(obj);
    for (uint32_t i = 0; i < n; i++)
        collect_in_view(lv_obj_get_child(obj, (int32_t)i), depth + 1);
}

/* True when a visible widget of a shown screen or layer of any display draws the file key. Known
 * for the length of one refresh (nothing changes the widgets while it draws); outside a refresh
 * it is looked up afresh once per trim (looked: already done for this trim). */
bool in_view(const std::string &key, bool &looked)
{
    // During a refresh the set is built once and reused by all trims. Outside one, g_in_view_known
    // does not count, and only looked keeps a single trim from walking all widgets for every
    // candidate.
    if (!looked && (!g_in_view_known || lv_refr_get_disp_refreshing() == nullptr)) {
        g_in_view.clear();
        for (lv_display_t *d = lv_display_get_next(nullptr); d; d = lv_display_get_next(d)) {
            // The previous screen is included because it may still be drawn during a screen
            // transition; collect_in_view() ignores null roots.
            lv_obj_t *shown[] = {lv_display_get_layer_bottom(d), lv_display_get_screen_prev(d),
                                 lv_display_get_screen_active(d), lv_display_get_layer_top(d),
                                 lv_display_get_layer_sys(d)};
            for (lv_obj_t *root : shown)
                collect_in_view(root, 0);
        }
        g_in_view_known = lv_refr_get_disp_refreshing() != nullptr;
    }
    looked = true;
    return g_in_view.count(key) != 0;
}

void free_entry(Entry *e);

/* Declared after the tables, so it runs first at exit: the decoded pixels of a process that ends
 * with a full cache go back before the tables that reach them do. */
struct CacheReaper {
    ~CacheReaper()
    {
        // Does the steps of uncache() by hand, since uncache() removes from g_lru and would
        // invalidate this loop. Entries with users are only marked as dropped, not freed.
        for (Entry *e : g_lru) {
            e->cached = false;
            if (e->img._refs == 0)
                free_entry(e);
        }
        g_lru.clear();
        g_cache.clear();
        g_cache_bytes = 0;
    }
} g_cache_reaper;

// The surface goes first because it borrows px, which dies with the entry. The caller must already
// have taken the entry out of g_lru and g_cache, as only g_out is cleaned here.
void free_entry(Entry *e)
{
    if (e->img._surface)
        cairo_surface_destroy(static_cast<cairo_surface_t *>(e->img._surface));
    g_out.erase(&e->img);
    delete e;
}

// Takes an entry out of the cache at once but frees it only without users; otherwise the last
// release does. The caller must not touch e afterwards, and g_lru.remove() means it cannot be
// called while iterating over that list.
void uncache(Entry *e)
{
    if (!e->cached)
        return;
    e->cached = false;
    g_cache.erase(e->key);
    g_lru.remove(e);
    g_cache_bytes -= (uint64_t)e->px.size() * 4;
    if (e->img._refs == 0)
        free_entry(e);
}

/* Drops unused entries, least recently used first, down to the limit. The entry used last and
 * every image a shown widget draws stay even when they pass the limit together: dropping one of
 * them would decode it again for every frame. */
void trim_cache()
{
    auto it = g_lru.end();
    bool looked = false;
    while (g_cache_bytes > g_cache_limit && it != g_lru.begin()) {
        --it;
        Entry *e = *it;
        // Comparing with begin() spares the most recently used entry. in_view() comes last because
        // it may walk every widget tree, which is needless for an entry that is in use anyway.
        if (e->img._refs == 0 && it != g_lru.begin() && !in_view(e->key, looked)) {
            // erase() returns the element after the removed one, already examined, so the --it of
            // the next round moves on to the next older-to-newer candidate without skipping any.
            it = g_lru.erase(it);
            e->cached = false;
            g_cache.erase(e->key);
            g_cache_bytes -= (uint64_t)e->px.size() * 4;
            free_entry(e);
        }
    }
}

// Takes over the pixels and wraps them in a cairo surface without copying. The entry is registered
// in g_out only; the caller sets the reference count and decides about caching. Null means no
// memory or a cairo error, with nothing left behind.
Entry *make_entry(std::string key, Pixels &&p)
{
    Entry *e = new (std::nothrow) Entry;
    if (!e)
        return nullptr;
    e->key = std::move(key);
    // Must come before img.data is set, since the surface needs the address of the buffer in its
    // final owner.
    e->px = std::move(p.px);
    e->img.w = p.w;
    e->img.h = p.h;
    e->img.stride = (uint32_t)p.w * 4;
    e->img.data = reinterpret_cast<uint8_t *>(e->px.data());
    e->img.has_alpha = p.has_alpha;
    cairo_surface_t *s = cairo_image_surface_create_for_data(
        e->img.data, p.has_alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, p.w, p.h, (int)e->img.stride);
    // Cairo reports failure through an error surface rather than null, so the status is tested and
    // the surface is destroyed in that case too.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        delete e;
        return nullptr;
    }
    e->img._surface = s;
    g_out[&e->img] = e;
    return e;
}

/* Variable sources: convert the descriptor's pixels. */
/* A descriptor without the magic byte is still drawn, with a warning (once for the same one, as
 * it is looked at every frame). */
void check_magic(const lv_image_dsc_t *dsc)
{
    static const lv_image_dsc_t *warned = nullptr;
    if (dsc->header.magic == LV_IMAGE_HEADER_MAGIC || dsc == warned)
        return;
    // Only the latest descriptor is remembered, so two faulty ones drawn in turn each warn again.
    warned = dsc;
    LV_LOG_WARN("image descriptor %p: magic 0x%02x, not 0x%02x; read as an image anyway", (const void *)dsc,
                (unsigned)dsc->header.magic, (unsigned)LV_IMAGE_HEADER_MAGIC);
}

bool decode_variable(const lv_image_dsc_t *dsc, Pixels &out, std::string &err)
{
    check_magic(dsc);
    const lv_image_header_t &h = dsc->header;
    uint32_t bpp = h.cf == LV_COLOR_FORMAT_RGB565 ? 2 : h.cf == LV_COLOR_FORMAT_A8 ? 1 : 4;
    if (!dsc->data || !bpp ||
        (h.cf != LV_COLOR_FORMAT_ARGB8888 && h.cf != LV_COLOR_FORMAT_XRGB8888 && h.cf != LV_COLOR_FORMAT_RGB565 &&
         h.cf != LV_COLOR_FORMAT_A8)) {
        err = "unsupported image descriptor";
        return false;
    }
    // A stride of 0 means tightly packed rows. An RGB565 image 10 pixels wide then has 20 bytes
    // per row; a larger given stride is padding that the row loop steps over.
    uint32_t stride = h.stride ? h.stride : h.w * bpp;
    if (stride < h.w * bpp || (uint64_t)stride * h.h > dsc->data_size) {
        err = "image descriptor data too small";
        return false;
    }
    if (!alloc(out, h.w, h.h)) {
        err = "invalid image size";
        return false;
    }
    for (uint32_t y = 0; y < h.h; y++) {
        const uint8_t *s = dsc->data + (size_t)y * stride;
        uint32_t *o = &out.px[(size_t)y * h.w];
        for (uint32_t x = 0; x < h.w; x++) {
            switch (h.cf) {
            case LV_COLOR_FORMAT_ARGB8888:
                o[x] = premul(s[2], s[1], s[0], s[3]);
                if (s[3] != 255)
                    out.has_alpha = true;
                s += 4;
                break;
            case LV_COLOR_FORMAT_XRGB8888:
                o[x] = premul(s[2], s[1], s[0], 255);
                s += 4;
                break;
            case LV_COLOR_FORMAT_RGB565: {
                uint16_t v = rd16(s);
                // Scales 5 and 6 bits to the full range, so 31 and 63 become exactly 255; a value
                // of 16 in red gives 16 * 255 / 31 = 131.
                uint8_t r = (uint8_t)(((v >> 11) & 0x1F) * 255 / 31);
                uint8_t g = (uint8_t)(((v >> 5) & 0x3F) * 255 / 63);
                uint8_t b = (uint8_t)((v & 0x1F) * 255 / 31);
                o[x] = premul(r, g, b, 255);
                s += 2;
                break;
            }
            default: /* A8: black with coverage */
                // The byte is the alpha of a black pixel, and black stays 0 when premultiplied, so
                // only the alpha byte of the result differs from 0.
                o[x] = premul(0, 0, 0, s[0]);
                out.has_alpha = true;
                s += 1;
                break;
            }
        }
    }
    return true;
}

} // namespace

extern "C" {

// Tells the three kinds of source apart by the first byte alone. Symbols are UTF-8 text whose
// first byte is at least 0x80, so a path that begins with a non-ASCII character is taken for a
// symbol as well.
lv_image_src_t lv_image_src_get_type(const void *src)
{
    if (!src)
        return LV_IMAGE_SRC_UNKNOWN;
    /* A descriptor starts with its magic byte (or, from older converters, another small value):
     * below the printable characters that begin a path or a symbol. */
    const uint8_t b = *static_cast<const uint8_t *>(src);
    if (b >= 0x80)
        return LV_IMAGE_SRC_SYMBOL;
    if (b >= 0x20)
        return LV_IMAGE_SRC_FILE;
    return LV_IMAGE_SRC_VARIABLE;
}

// Places the image inside content and, for the scaling modes, fills in dsc. Except for tiling,
// img_area keeps the unscaled image size; scale and pivot then describe how it is to cover the
// content. dsc may be null when only the area is wanted.
void lv_image_align_area(lv_image_align_t align, int32_t img_w, int32_t img_h, const lv_area_t *content, int32_t ofs_x,
                         int32_t ofs_y, lv_draw_image_dsc_t *dsc, lv_area_t *img_area)
{
    if (!content || !img_area)
        return;
    // Area corners are inclusive, hence the + 1 here and the - 1 when img_area is filled in.
    const int32_t cw = content->x2 - content->x1 + 1, ch = content->y2 - content->y1 + 1;
    // Keeps the divisions for the scales below from dividing by zero when a size is 0.
    img_w = LV_MAX(1, img_w);
    img_h = LV_MAX(1, img_h);
    int32_t x = content->x1, y = content->y1;
    const int32_t right = content->x1 + cw - img_w, bottom = content->y1 + ch - img_h;
    // An image larger than the content gives a negative difference and so sticks out on both
    // sides: content 100 wide and image 140 wide start at x1 - 20.
    const int32_t mid_x = content->x1 + (cw - img_w) / 2, mid_y = content->y1 + (ch - img_h) / 2;
    switch (align) {
    case LV_IMAGE_ALIGN_TOP_LEFT:
    case LV_IMAGE_ALIGN_AUTO_TRANSFORM:
        break;
    case LV_IMAGE_ALIGN_TOP_MID:
        x = mid_x;
        break;
    case LV_IMAGE_ALIGN_TOP_RIGHT:
        x = right;
        break;
    case LV_IMAGE_ALIGN_BOTTOM_LEFT:
        y = bottom;
        break;
    case LV_IMAGE_ALIGN_BOTTOM_MID:
        x = mid_x;
        y = bottom;
        break;
    case LV_IMAGE_ALIGN_BOTTOM_RIGHT:
        x = right;
        y = bottom;
        break;
    case LV_IMAGE_ALIGN_LEFT_MID:
        y = mid_y;
        break;
    case LV_IMAGE_ALIGN_RIGHT_MID:
        x = right;
        y = mid_y;
        break;
    case LV_IMAGE_ALIGN_STRETCH:
        if (dsc) {
            // A scale of 256 means original size: a 50 pixel image in 200 pixels of content gets
            // 1024. The pivot at the top left corner makes it grow right and down from the
            // content's origin.
            dsc->scale_x = LV_MAX(1, cw * 256 / img_w);
            dsc->scale_y = LV_MAX(1, ch * 256 / img_h);
            dsc->pivot = {0, 0};
        }
        break;
    case LV_IMAGE_ALIGN_CONTAIN:
    case LV_IMAGE_ALIGN_COVER: {
        int32_t sx = cw * 256 / img_w, sy = ch * 256 / img_h;
        // One factor for both axes keeps the proportions. For a 100 x 100 image in 200 x 100, sx
        // is 512 and sy is 256: contain takes 256 and leaves bars at the sides, cover takes 512
        // and overflows in height.
        int32_t sc = align == LV_IMAGE_ALIGN_CONTAIN ? LV_MIN(sx, sy) : LV_MAX(sx, sy);
        x = mid_x;
        y = mid_y;
        if (dsc) {
            dsc->scale_x = dsc->scale_y = LV_MAX(1, sc);
            // Scaling about the image's middle keeps it centred, as x and y centre the unscaled
            // size.
            dsc->pivot = {img_w / 2, img_h / 2};
        }
        break;
    }
    case LV_IMAGE_ALIGN_TILE:
        /* the whole content is filled; the offset moves the pattern */
        *img_area = *content;
        if (dsc) {
            dsc->tile = 1;
            dsc->rotation = 0;
            dsc->tile_ofs = {ofs_x, ofs_y};
        }
        return;
    case LV_IMAGE_ALIGN_DEFAULT:
    case LV_IMAGE_ALIGN_CENTER:
    default:
        x = mid_x;
        y = mid_y;
        break;
    }
    img_area->x1 = x + ofs_x;
    img_area->y1 = y + ofs_y;
    img_area->x2 = img_area->x1 + img_w - 1;
    img_area->y2 = img_area->y1 + img_h - 1;
}

// Turns a source path into one for the C library by removing the drive prefix: "A:/img/a.png"
// becomes "/img/a.png", a path without a prefix stays as it is, and any letter but A is refused.
// The result must fit with its terminator, otherwise out is left untouched.
bool lv_fs_path_resolve(const char *src, char *out, size_t out_size)
{
    if (!src || !out || out_size == 0)
        return false;
    const char *p = src;
    if (((src[0] >= 'A' && src[0] <= 'Z') || (src[0] >= 'a' && src[0] <= 'z')) && src[1] == ':') {
        if (src[0] != 'A' && src[0] != 'a')
            return false;
        p = src + 2;
    }
    size_t n = std::strlen(p);
    if (n == 0 || n >= out_size)
        return false;
    std::memcpy(out, p, n + 1);
    return true;
}

// On success the caller owns *data and releases it with free(). On failure neither output is
// written.
lv_fs_read_res_t lv_fs_read_file(const char *path, size_t max_size, bool prefix_only, uint8_t **data, size_t *size)
{
    if (!data || !size)
        return LV_FS_READ_CANNOT_OPEN;
    uint8_t *bytes = nullptr;
    size_t got = 0;
    const lv_fs_read_res_t res = read_whole(path, max_size, prefix_only, [&](size_t n) {
        got = n;
        return bytes = static_cast<uint8_t *>(std::malloc(n));
    });
    if (res != LV_FS_READ_OK) {
        // The buffer may exist although the read failed, so it is released here; it is still null
        // if the failure came earlier.
        std::free(bytes);
        return res;
    }
    *data = bytes;
    *size = got;
    return res;
}

const char *lv_fs_read_res_text(lv_fs_read_res_t res)
{
    switch (res) {
    case LV_FS_READ_OK:
        return "ok";
    case LV_FS_READ_CANNOT_OPEN:
        return "cannot open";
    case LV_FS_READ_NOT_REGULAR:
        return "not a regular file";
    case LV_FS_READ_EMPTY:
        return "empty file";
    case LV_FS_READ_TOO_LARGE:
        return "file too large";
    default:
        return "read error";
    }
}

// Finds size and format without decoding pixels. Descriptors give a copy of their header, symbols
// are measured in the default font, and files are judged by their first bytes. The header is
// zeroed first, so it holds no stale values after a failure.
lv_result_t lv_image_decoder_get_info(const void *src, lv_image_header_t *header)
{
    if (!header)
        return LV_RESULT_INVALID;
    std::memset(header, 0, sizeof(*header));
    switch (lv_image_src_get_type(src)) {
    case LV_IMAGE_SRC_VARIABLE: {
        const lv_image_dsc_t *dsc = static_cast<const lv_image_dsc_t *>(src);
        check_magic(dsc);
        *header = dsc->header;
        header->magic = LV_IMAGE_HEADER_MAGIC;
        return LV_RESULT_OK;
    }
    case LV_IMAGE_SRC_SYMBOL: {
        lv_point_t sz;
        lv_text_get_size(&sz, static_cast<const char *>(src), lv_font_get_default(), 0, 0, LV_COORD_MAX,
                         LV_TEXT_FLAG_NONE);
        header->magic = LV_IMAGE_HEADER_MAGIC;
        header->cf = LV_COLOR_FORMAT_A8;
        header->w = (uint32_t)sz.x;
        header->h = (uint32_t)sz.y;
        // One byte per pixel in A8, so the stride equals the width.
        header->stride = (uint32_t)sz.x;
        return LV_RESULT_OK;
    }
    case LV_IMAGE_SRC_FILE:
        break;
    default:
        return LV_RESULT_INVALID;
    }
    char path[4096];
    std::string err;
    std::vector<uint8_t> head;
    if (!lv_fs_path_resolve(static_cast<const char *>(src), path, sizeof(path)))
        return LV_RESULT_INVALID;
    /* PNG, BMP and GIF keep their size in the first bytes. */
    if (!read_file(path, head, 128, err))
        return LV_RESULT_INVALID;
    uint32_t w = 0, h = 0;
    // PNG and GIF are reported with alpha without looking at pixels, as is a 32-bit BMP; the
    // decoded image may still turn out opaque and say so in has_alpha.
    bool alpha = true;
    switch (sniff(head.data(), head.size())) {
    case Kind::Png: {
        if (!png_info(head.data(), head.size(), &w, &h, err))
            return LV_RESULT_INVALID;
        break;
    }
    case Kind::Bmp: {
        BmpHeader hd;
        if (!bmp_header(head.data(), head.size(), hd, err))
            return LV_RESULT_INVALID;
        w = hd.w;
        h = hd.h;
        alpha = hd.bpp == 32;
        break;
    }
    case Kind::Gif: {
        if (!lv_gif_canvas_size(head.data(), head.size(), &w, &h))
            return LV_RESULT_INVALID;
        break;
    }
    default:
        return LV_RESULT_INVALID;
    }
    // Applies the same size and budget limits as the decoders, so an image too large to decode is
    // already refused when its size is asked for.
    if (!size_ok(w, h) || !lv_image_fits_decode_budget(w, h, path))
        return LV_RESULT_INVALID;
    header->magic = LV_IMAGE_HEADER_MAGIC;
    header->cf = alpha ? LV_COLOR_FORMAT_ARGB8888 : LV_COLOR_FORMAT_XRGB8888;
    header->w = w;
    header->h = h;
    header->stride = w * 4;
    return LV_RESULT_OK;
}

// Returns a decoded image with one reference taken, which the caller gives back through
// lv_image_decoded_release(). Files are served from the cache while their stamp matches;
// descriptors are converted anew on every call. Symbols and failures give null.
const lv_image_decoded_t *lv_image_decoded_get(const void *src)
{
    lv_image_src_t type = lv_image_src_get_type(src);
    Pixels p;
    std::string err;
    if (type == LV_IMAGE_SRC_VARIABLE) {
        if (!decode_variable(static_cast<const lv_image_dsc_t *>(src), p, err)) {
            LV_LOG_WARN("image descriptor %p: %s", src, err.c_str());
            return nullptr;
        }
        Entry *e = make_entry(std::string(), std::move(p));
        if (!e)
            return nullptr;
        // Marked as not cached, so the entry is freed as soon as its single reference is released.
        e->cached = false;
        e->img._refs = 1;
        return &e->img;
    }
    if (type != LV_IMAGE_SRC_FILE)
        return nullptr;
    char path[4096];
    const char *name = static_cast<const char *>(src);
    if (!lv_fs_path_resolve(name, path, sizeof(path))) {
        LV_LOG_WARN("image %s: unknown drive or path too long", name);
        return nullptr;
    }
    // Taken before the file is read: if the file is replaced in between, the entry carries the old
    // stamp and the next call decodes again.
    const FileStamp stamp = stamp_of(path);
    // Looked up by resolved path, so "A:/x.png" and "/x.png" share one entry.
    auto it = g_cache.find(path);
    if (it != g_cache.end()) {
        Entry *e = it->second;
        if (e->stamp == stamp) {
            g_lru.remove(e);
            g_lru.push_front(e);
            e->img._refs++;
            return &e->img;
        }
        // Users of the old pixels keep them until they release them. The key has to be free before
        // the new entry is stored under it below.
        uncache(e); /* the file changed since it was decoded */
    }
    std::vector<uint8_t> bytes;
    if (!read_file(path, bytes, 0, err) || !decode_bytes(bytes.data(), bytes.size(), p, err)) {
        LV_LOG_WARN("image %s: %s", name, err.c_str());
        return nullptr;
    }
    g_decode_count++;
    Entry *e = make_entry(path, std::move(p));
    if (!e)
        return nullptr;
    // Must be set before trim_cache() runs, which would see an entry without a reference as a
    // candidate for eviction.
    e->img._refs = 1;
    e->stamp = stamp;
    if (g_cache_limit > 0) {
        g_cache[e->key] = e;
        g_lru.push_front(e);
        g_cache_bytes += (uint64_t)e->px.size() * 4;
        trim_cache();
    } else {
        // With caching off the entry lives just as long as its users.
        e->cached = false;
    }
    return &e->img;
}

// Ends one use of an image. Null and pointers not found in g_out are ignored. After the last
// release the pointer must not be used, since the entry may be freed at once.
void lv_image_decoded_release(const lv_image_decoded_t *img)
{
    if (!img)
        return;
    auto it = g_out.find(img);
    if (it == g_out.end())
        return;
    Entry *e = it->second;
    if (e->img._refs > 0)
        e->img._refs--;
    if (e->img._refs == 0) {
        // A cached entry stays for later use, but while it was in use it could not be evicted, so
        // the cache may be over its limit and is trimmed now.
        if (!e->cached)
            free_entry(e);
        else
            trim_cache();
    }
}

void lv_image_cache_drop(const void *src)
{
    if (!src) {
        // Works on a copy of the list because uncache() removes each entry from g_lru.
        std::vector<Entry *> all(g_lru.begin(), g_lru.end());
        for (Entry *e : all)
            uncache(e);
        return;
    }
    // Only files are cached, so there is nothing to drop for other sources.
    if (lv_image_src_get_type(src) != LV_IMAGE_SRC_FILE)
        return;
    char path[4096];
    if (!lv_fs_path_resolve(static_cast<const char *>(src), path, sizeof(path)))
        return;
    auto it = g_cache.find(path);
    if (it != g_cache.end())
        uncache(it->second);
}

void lv_image_cache_dump(void)
{
    LV_LOG_USER("image cache: %u entries, %llu of %u bytes", (unsigned)g_cache.size(),
                (unsigned long long)g_cache_bytes, g_cache_limit);
    for (Entry *e : g_lru)
        LV_LOG_USER("  %s: %dx%d, %u bytes, %u users", e->key.c_str(), e->img.w, e->img.h, (unsigned)(e->px.size() * 4),
                    e->img._refs);
}

uint32_t lv_image_cache_get_decode_count(void)
{
    return g_decode_count;
}

// Has to run at the start of each refresh. Otherwise eviction would go on protecting the images in
// view during an earlier refresh and could drop those needed now.
void lv_image_cache_frame_begin(void)
{
    g_in_view_known = false;
}

void lv_image_set_decode_budget(uint64_t bytes)
{
    g_decode_budget = bytes;
}

uint64_t lv_image_get_decode_budget(void)
{
    if (g_decode_budget)
        return g_decode_budget;
    uint64_t screen = 0;
    if (lv_display_t *disp = lv_display_get_default())
        screen = 4ull * (uint64_t)LV_MAX(0, lv_display_get_horizontal_resolution(disp)) *
                 (uint64_t)LV_MAX(0, lv_display_get_vertical_resolution(disp)) * 4u;
    return LV_MAX(screen, (uint64_t)g_cache_limit);
}

bool lv_image_fits_decode_budget(uint32_t w, uint32_t h, const char *what)
{
    // Widened before multiplying, as sides that fit in 32 bits can have a product that does not.
    const uint64_t need = (uint64_t)w * h * 4u;
    const uint64_t budget = lv_image_get_decode_budget();
    if (need <= budget)
        return true;
    if (what)
        LV_LOG_WARN("image %s: %u x %u needs %llu bytes, more than the decode budget of %llu", what, (unsigned)w,
                    (unsigned)h, (unsigned long long)need, (unsigned long long)budget);
    return false;
}

void lv_image_cache_set_size(uint32_t bytes)
{
    g_cache_limit = bytes;
    // Zero empties the cache, including the entry used last, which trim_cache() would keep. Images
    // in use survive until released, and later decodes are not cached.
    if (bytes == 0)
        lv_image_cache_drop(nullptr);
    else
        trim_cache();
}

} // extern "C"

lv_fs_read_res_t lv_fs_read_file(const char *path, size_t max_size, bool prefix_only, std::vector<uint8_t> &out)
{
    // Reads into a local buffer and swaps it in only on success, so out keeps its old contents
    // after a failure.
    std::vector<uint8_t> bytes;
    const lv_fs_read_res_t res = read_whole(path, max_size, prefix_only, [&](size_t n) -> uint8_t * {
        // Turns a failed allocation into the null that read_whole() reports as LV_FS_READ_FAILED.
        try {
            bytes.resize(n);
        } catch (const std::bad_alloc &) {
            return nullptr;
        }
        return bytes.data();
    });
    if (res == LV_FS_READ_OK)
        out.swap(bytes);
    return res;
}
