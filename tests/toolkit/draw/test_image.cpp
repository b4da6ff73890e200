// Image sources and decoders (PNG, BMP, GIF first frame), corrupt files, the cache and image blits.
#include "canvas.h"

#include "src/draw/lv_draw_private.h"
#include "src/misc/lv_log.h"

#include <gif_lib.h>
#include <lodepng.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

// A 4x3 test picture: row 0 red, green, blue, half-transparent white; rows 1-2 black, the last
// pixel fully transparent.
struct Px {
    // Channel order here is r, g, b, a with straight alpha: the half-transparent white stays 255,
    // 255, 255, 128. Writers of BMP and ARGB8888 data have to swap red and blue themselves.
    uint8_t r, g, b, a;
};
// Reference picture for the PNG, BMP and in-memory builders; the GIF has its own pixels. x must be
// 0..3 and y 0..2, as row 0 indexes a four-entry array without a check.
Px pic(int x, int y)
{
    if (y == 0) {
        const Px row[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
        return row[x];
    }
    if (y == 2 && x == 3)
        return {0, 0, 0, 0};
    return {0, 0, 0, 255};
}

// Gives each test its own temporary directory and remembers the files made there. The builders
// png() and bmp() only return bytes, so tests can damage them before put() writes them; gif()
// writes its file directly, and read() fetches the bytes back.
class ImageFiles : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/toolkit_draw_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // Null drops every entry, so images decoded by an earlier test cannot answer requests made
        // in this one.
        lv_image_cache_drop(nullptr);
    }
    void TearDown() override
    {
        lv_image_cache_drop(nullptr);
        // A name written twice is listed twice; the second remove then fails, which does no harm
        // as the result is ignored. The files must go first because rmdir only removes an empty
        // directory.
        for (auto &f : files_)
            std::remove(f.c_str());
        rmdir(dir_.c_str());
    }
    // Writes the bytes under the test directory and returns the full path without a drive letter.
    // An existing file of that name is replaced, which the cache test uses to swap a PNG for a
    // BMP.
    std::string put(const std::string &name, const std::vector<uint8_t> &bytes)
    {
        std::string p = dir_ + "/" + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before a decoder opens it.
        std::ofstream(p, std::ios::binary).write((const char *)bytes.data(), (std::streamsize)bytes.size());
        files_.push_back(p);
        return p;
    }
    // Registers a name for removal without creating the file, for writers such as giflib that open
    // the path themselves.
    std::string path(const std::string &name)
    {
        files_.push_back(dir_ + "/" + name);
        return dir_ + "/" + name;
    }

    // With alpha false every pixel gets alpha 255: the white one becomes solid and the last one
    // turns into opaque black.
    std::vector<uint8_t> png(bool alpha = true)
    {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 4; x++) {
                Px p = pic(x, y);
                rgba.insert(rgba.end(), {p.r, p.g, p.b, alpha ? p.a : (uint8_t)255});
            }
        unsigned char *out = nullptr;
        size_t n = 0;
        // Zero means success. If encoding fails, the test is marked as failed but goes on with
        // whatever out and n hold, here null and 0 as initialised, giving an empty vector.
        EXPECT_EQ(lodepng_encode32(&out, &n, rgba.data(), 4, 3), 0u);
        std::vector<uint8_t> v(out, out + n);
        // lodepng hands over a malloc'ed buffer that the caller owns; the bytes were copied into v
        // just before.
        free(out);
        return v;
    }

    // BMP fields are stored low byte first. Shifting gives that order on any host, for example
    // 0x1234 becomes 34 12.
    static void le16(std::vector<uint8_t> &v, uint32_t x) { v.insert(v.end(), {(uint8_t)x, (uint8_t)(x >> 8)}); }
    static void le32(std::vector<uint8_t> &v, uint32_t x)
    {
        v.insert(v.end(), {(uint8_t)x, (uint8_t)(x >> 8), (uint8_t)(x >> 16), (uint8_t)(x >> 24)});
    }

    // 24-bit (alpha dropped) or 32-bit with an alpha bit-field mask; bottom-up unless top_down.
    std::vector<uint8_t> bmp(int bpp, bool top_down, bool alpha_mask = true)
    {
        const int w = 4, h = 3;
        // Rows are padded to a multiple of four bytes. At width 4 that gives (12 + 3) & ~3 = 12
        // for 24 bit and 16 for 32 bit.
        const int row = (w * bpp / 8 + 3) & ~3;
        // The masks are written only for 32 bit with alpha; otherwise the plain 40-byte header is
        // used and nothing in the file declares an alpha channel.
        const bool fields = bpp == 32 && alpha_mask;
        // 56 is the 40-byte header plus four 32-bit masks. With the 14-byte file header the pixels
        // start at byte 54 without masks and at byte 70 with them.
        const uint32_t dib = fields ? 56 : 40;
        const uint32_t off = 14 + dib;
        std::vector<uint8_t> v = {'B', 'M'};
        // Total file size, for example 54 + 12 * 3 = 90 bytes for 24 bit. The corruption test
        // picks its cut points and offsets from this layout.
        le32(v, off + row * h);
        le32(v, 0);
        le32(v, off);
        le32(v, dib);
        le32(v, w);
        // A negative height marks rows stored from the top. The cast keeps the two's complement
        // bits, so -3 is written as 0xFFFFFFFD.
        le32(v, (uint32_t)(top_down ? -h : h));
        le16(v, 1);
        le16(v, bpp);
        // Compression 3 announces that channel masks follow; 0 is plain uncompressed data.
        le32(v, fields ? 3 : 0);
        le32(v, row * h);
        le32(v, 2835);
        le32(v, 2835);
        le32(v, 0);
        le32(v, 0);
        // Mask order is red, green, blue, alpha. Read as a little-endian word, the pixel bytes b,
        // g, r, a written below match these masks.
        if (fields) {
            le32(v, 0x00FF0000);
            le32(v, 0x0000FF00);
            le32(v, 0x000000FF);
            le32(v, 0xFF000000);
        }
        for (int r = 0; r < h; r++) {
            // r counts rows in file order and y in picture order; in a bottom-up file the first
            // stored row is picture row 2.
            int y = top_down ? r : h - 1 - r;
            size_t start = v.size();
            for (int x = 0; x < w; x++) {
                Px p = pic(x, y);
                v.insert(v.end(), {p.b, p.g, p.r});
                // Without the mask the fourth byte is written as 0 for all pixels. A decoder that
                // took it for alpha would make the whole picture invisible, which the "zero alpha
                // is opaque" case checks.
                if (bpp == 32)
                    v.push_back(alpha_mask ? p.a : 0);
            }
            // Pads each row to its stride. At width 4 both formats already end on a multiple of
            // four, so this adds nothing until w changes.
            while (v.size() - start < (size_t)row)
                v.push_back(0);
        }
        return v;
    }

    // GIF89a with a 4-colour palette; index 3 is transparent and used for the last pixel.
    std::string gif(const std::string &name, bool interlaced = false)
    {
        std::string p = path(name);
        int err = 0;
        // Passing false lets giflib overwrite an existing file of that name.
        GifFileType *g = EGifOpenFileName(p.c_str(), false, &err);
        EXPECT_NE(g, nullptr);
        GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
        // giflib accepts only power-of-two palette sizes here. Entry 3 is black, so a decoder that
        // ignores transparency would show black there.
        ColorMapObject *cmap = GifMakeMapObject(4, colors);
        // Has to come before the screen descriptor, because the version stamp is written together
        // with it.
        EGifSetGifVersion(g, true);
        EXPECT_EQ(EGifPutScreenDesc(g, 4, 3, 2, 0, cmap), GIF_OK);
        GraphicsControlBlock gcb = {};
        gcb.TransparentColor = 3;
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        // The graphics control extension applies to the image that follows it, so it must be
        // written before the image descriptor or index 3 would not be transparent.
        EXPECT_EQ(EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext), GIF_OK);
        EXPECT_EQ(EGifPutImageDesc(g, 0, 0, 4, 3, interlaced, nullptr), GIF_OK);
        // Rows 1 and 2 are blue and green, unlike in pic(). With equal rows, a decoder that left
        // interlaced lines in stored order would go unnoticed.
        GifPixelType rows[3][4] = {{0, 1, 2, 3}, {2, 2, 2, 2}, {1, 1, 1, 3}};
        const int order[2][3] = {{0, 1, 2}, {0, 2, 1}}; // interlaced: passes give rows 0, 2, 1
        // The bool selects the row order. giflib writes lines as they are handed over, so the
        // interlaced flag alone does not reorder them.
        for (int k : order[interlaced])
            EXPECT_EQ(EGifPutLine(g, rows[k], 4), GIF_OK);
        // Closing finishes the file and frees g, and must happen before anyone reads the file.
        // giflib keeps its own copy of the palette, so cmap is freed separately.
        EGifCloseFile(g, &err);
        GifFreeMapObject(cmap);
        return p;
    }

    // Returns the whole file as raw bytes, or an empty vector if it cannot be opened.
    static std::vector<uint8_t> read(const std::string &p)
    {
        std::ifstream f(p, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
    }

    std::string dir_;
    std::vector<std::string> files_;
};

// Draw src 1:1 at (0,0) on a transparent ARGB canvas.
void blit(Canvas &c, const std::string &src, int32_t w, int32_t h)
{
    lv_draw_image_dsc_t d;
    lv_draw_image_dsc_init(&d);
    // The descriptor borrows the characters of src, so the string has to stay alive until the draw
    // call is done.
    d.src = src.c_str();
    // Areas include both ends, so a width of 4 runs from 0 to 3.
    lv_area_t a = {0, 0, w - 1, h - 1};
    lv_draw_image(&c.layer, &d, &a);
}

} // namespace

// Checks how an untyped source pointer is told apart by its first byte, then how file sources
// become operating system paths. A drive letter is optional and may be in either case, but only A
// is accepted.
TEST(ImageSource, TypesAndPaths)
{
    lv_image_dsc_t dsc = {};
    dsc.header.magic = LV_IMAGE_HEADER_MAGIC;
    EXPECT_EQ(lv_image_src_get_type(nullptr), LV_IMAGE_SRC_UNKNOWN);
    EXPECT_EQ(lv_image_src_get_type("A:/img/x.png"), LV_IMAGE_SRC_FILE);
    EXPECT_EQ(lv_image_src_get_type("x.png"), LV_IMAGE_SRC_FILE);
    EXPECT_EQ(lv_image_src_get_type(LV_SYMBOL_OK), LV_IMAGE_SRC_SYMBOL);
    EXPECT_EQ(lv_image_src_get_type(&dsc), LV_IMAGE_SRC_VARIABLE);
    // Any first byte below the printable characters is a descriptor (magic left out, or older).
    for (uint8_t magic : {0x00, 0x05, 0x1F}) {
        dsc.header.magic = magic;
        EXPECT_EQ(lv_image_src_get_type(&dsc), LV_IMAGE_SRC_VARIABLE) << (int)magic;
    }

    struct {
        const char *src;
        bool ok;
        const char *path;
    } table[] = {
        {"A:/root/project/img/logo.png", true, "/root/project/img/logo.png"},
        {"a:/x.png", true, "/x.png"},
        {"/data/x.png", true, "/data/x.png"},
        {"img/x.png", true, "img/x.png"},
        {"C:/x.png", false, ""},
        {"A:", false, ""},
    };
    for (auto &row : table) {
        // The result is compared only on success; what the buffer holds after a failed call is
        // left open.
        char out[256] = "";
        EXPECT_EQ(lv_fs_path_resolve(row.src, out, sizeof(out)), row.ok) << row.src;
        if (row.ok) {
            EXPECT_STREQ(out, row.path);
        }
    }
    // "/long/path" needs 11 bytes with its terminator. A buffer that is too small must give false,
    // not a shortened path that could name another file.
    char small[4];
    EXPECT_FALSE(lv_fs_path_resolve("A:/long/path", small, sizeof(small)));

    lv_image_header_t h;
    // A symbol has no image header, so its size comes from text measurement with the default font:
    // glyph width by line height.
    ASSERT_EQ(lv_image_decoder_get_info(LV_SYMBOL_OK, &h), LV_RESULT_OK);
    EXPECT_GT(h.w, 5u);
    EXPECT_EQ((int32_t)h.h, lv_font_get_default()->line_height);
}

// Decodes each format through the public draw call and compares canvas pixels, so header parsing,
// row order, channel order and alpha are covered together. The table writes its files while it is
// being initialised.
TEST_F(ImageFiles, DecodersGiveTheSamePicture)
{
    struct {
        const char *name;
        std::string file;
        bool alpha;  // the half-transparent pixel keeps its alpha
        bool transp; // the last pixel is transparent
    } table[] = {
        {"png", put("a.png", png()), true, true},
        {"bmp24 bottom-up", put("b24.bmp", bmp(24, false)), false, false},
        {"bmp24 top-down", put("b24t.bmp", bmp(24, true)), false, false},
        {"bmp32 alpha mask", put("b32.bmp", bmp(32, false)), true, true},
        {"bmp32 zero alpha is opaque", put("b32o.bmp", bmp(32, true, false)), false, false},
    };
    for (auto &row : table) {
        SCOPED_TRACE(row.name);
        std::string src = "A:" + row.file;
        lv_image_header_t h;
        ASSERT_EQ(lv_image_decoder_get_info(src.c_str(), &h), LV_RESULT_OK);
        EXPECT_EQ(h.w, 4u);
        EXPECT_EQ(h.h, 3u);
        // The canvas is larger than the image and starts fully transparent, so pixels drawn
        // outside the 4x3 area can be seen.
        Canvas c(8, 8, LV_COLOR_FORMAT_ARGB8888, 0);
        blit(c, src, 4, 3);
        EXPECT_COLOR(c.at(0, 0), {255, 0, 0, 255}, 2);
        EXPECT_COLOR(c.at(1, 0), {0, 255, 0, 255}, 2);
        EXPECT_COLOR(c.at(2, 0), {0, 0, 255, 255}, 2);
        EXPECT_COLOR(c.at(3, 0), {255, 255, 255, row.alpha ? 128 : 255}, 3);
        EXPECT_COLOR(c.at(0, 2), {0, 0, 0, 255}, 2);
        // Black at alpha 0 and at 255 differ only in alpha, so this pixel shows whether the
        // format's transparency was honoured.
        EXPECT_COLOR(c.at(3, 2), {0, 0, 0, row.transp ? 0 : 255}, 2);
        EXPECT_COLOR(c.at(4, 0), {0, 0, 0, 0}, 0); // nothing outside the image
    }

    // GIFs get their own loop because their lower rows differ from pic() and their transparent
    // pixels need a background that can be recognised.
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced gif" : "gif");
        std::string g = "A:" + gif(interlaced ? "i.gif" : "a.gif", interlaced);
        lv_image_header_t h;
        ASSERT_EQ(lv_image_decoder_get_info(g.c_str(), &h), LV_RESULT_OK);
        EXPECT_EQ(h.w, 4u);
        EXPECT_EQ(h.h, 3u);
        // On white, a transparent pixel reads as white while palette entry 3 drawn as a colour
        // would read as black. RGB565 keeps only 5 or 6 bits per channel, hence the wider margin
        // of 8.
        Canvas c(8, 8, LV_COLOR_FORMAT_RGB565, 0xFFFF);
        blit(c, g, 4, 3);
        EXPECT_COLOR(c.at(0, 0), {255, 0, 0, 255}, 8);
        EXPECT_COLOR(c.at(1, 0), {0, 255, 0, 255}, 8);
        // Together with the next check this proves the row order: blue and green would trade
        // places if interlacing were not undone.
        EXPECT_COLOR(c.at(0, 1), {0, 0, 255, 255}, 8);
        EXPECT_COLOR(c.at(0, 2), {0, 255, 0, 255}, 8);
        EXPECT_COLOR(c.at(3, 0), {255, 255, 255, 255}, 8); // transparent index shows the white canvas
    }
}

TEST_F(ImageFiles, CorruptAndTruncatedFilesFailCleanly)
{
    std::vector<uint8_t> p = png();
    std::vector<uint8_t> bad_crc = p;
    // XOR with a nonzero value is sure to change the byte, whatever it held before.
    bad_crc[p.size() / 2] ^= 0x55;
    std::vector<uint8_t> b = bmp(24, false);
    // Takes the vector by value, so the good fixture stays intact. Bytes are overwritten without
    // changing the length, and at() throws if a patch would run past the end.
    auto patch = [](std::vector<uint8_t> v, size_t at, std::initializer_list<uint8_t> bytes) {
        for (uint8_t x : bytes)
            v.at(at++) = x;
        return v;
    };
    // The width field starts at byte 18: 14 bytes of file header plus the 4-byte header size. The
    // bytes are low first, giving 0x00FFFFFF.
    std::vector<uint8_t> b_huge = patch(b, 18, {0xFF, 0xFF, 0xFF, 0x00}); // 16M pixels wide
    // Byte 10 holds the pixel offset. It becomes 0xFFF0 = 65520 in a file of 90 bytes.
    std::vector<uint8_t> b_off = patch(b, 10, {0xF0, 0xFF});              // pixel data past the end
    // Byte 28 is the bit depth, changed from 24 to 8; byte 30 in the next line is the compression
    // type, changed from 0 to 1.
    std::vector<uint8_t> b8 = patch(b, 28, {8});
    std::vector<uint8_t> b_rle = patch(b, 30, {1});
    std::vector<uint8_t> g = read(gif("g.gif"));
    // A 4x3 screen whose frame descriptor asks for 65535 x 65535 pixels, followed by no data.
    std::vector<uint8_t> huge_frame = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 3, 0,    0x80, 0,    0,    0, 0,
                                       0,   255, 255, 255, ',', 0,   0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2};
    // A fixed formula, so the bytes are the same on each run. They start 11, 48, 85 and match none
    // of the format signatures.
    std::vector<uint8_t> random(300);
    for (size_t i = 0; i < random.size(); i++)
        random[i] = (uint8_t)(i * 37 + 11);
    // The cuts hit chosen spots. 20 bytes of PNG end after the width in the first chunk, 30 bytes
    // of BMP end just before the compression field, and 13 bytes of GIF end after the screen
    // descriptor. Dropping 10 of the BMP's 90 bytes leaves two full rows and 2 bytes of the third.
    struct {
        const char *name;
        std::vector<uint8_t> bytes;
    } table[] = {
        {"png truncated", std::vector<uint8_t>(p.begin(), p.begin() + (long)p.size() / 2)},
        {"png header only", std::vector<uint8_t>(p.begin(), p.begin() + 20)},
        {"png bad crc", bad_crc},
        {"bmp truncated pixels", std::vector<uint8_t>(b.begin(), b.end() - 10)},
        {"bmp truncated header", std::vector<uint8_t>(b.begin(), b.begin() + 30)},
        {"bmp huge", b_huge},
        {"bmp offset past end", b_off},
        {"bmp 8 bit", b8},
        {"bmp compressed", b_rle},
        {"gif truncated", std::vector<uint8_t>(g.begin(), g.begin() + (long)g.size() - 12)},
        {"gif header only", std::vector<uint8_t>(g.begin(), g.begin() + 13)},
        {"gif frame claims 65535x65535", huge_frame},
        {"random", random},
        {"empty", {}},
    };
    for (auto &row : table) {
        SCOPED_TRACE(row.name);
        // The row index makes each name unique, so no case can be answered from another's cache
        // entry. The names have no extension to hint at the format.
        std::string src = "A:" + put(std::string("bad_") + std::to_string(&row - table), row.bytes);
        EXPECT_EQ(lv_image_decoded_get(src.c_str()), nullptr);
        Canvas c(8, 8, LV_COLOR_FORMAT_ARGB8888, 0);
        blit(c, src, 4, 3);
        // A failed decode must also leave the canvas as it was: no partial rows and no
        // placeholder.
        EXPECT_EQ(c.count_not({0, 0, 0, 0}, 0, 0, 7, 7, 0), 0);
    }
    lv_image_header_t h;
    EXPECT_EQ(lv_image_decoder_get_info("A:/nonexistent/file.png", &h), LV_RESULT_INVALID);
    EXPECT_EQ(lv_image_decoder_get_info("C:/x.png", &h), LV_RESULT_INVALID);
    EXPECT_EQ(lv_image_decoded_get(nullptr), nullptr);
}

// Damaged copies of every fixture (bytes changed, cut short) either decode to an image of sane
// size or fail; none may read out of bounds (run under ASan).
TEST_F(ImageFiles, DamagedFilesNeverCrash)
{
    std::vector<std::vector<uint8_t>> fixtures = {png(), bmp(24, false), bmp(32, true), read(gif("m.gif")),
                                                  read(gif("mi.gif", true))};
    // A fixed seed makes each run damage the same bytes, so a failure can be reproduced.
    uint32_t seed = 12345;
    auto rnd = [&seed]() {
        // Unsigned arithmetic wraps modulo 2^32, which this generator relies on. The low bits of
        // such a sequence repeat quickly, so the result drops the lowest eight.
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    int decoded = 0, failed = 0;
    for (size_t f = 0; f < fixtures.size(); f++) {
        for (int k = 0; k < 60; k++) {
            std::vector<uint8_t> v = fixtures[f];
            int edits = 1 + (int)(rnd() % 4);
            for (int e = 0; e < edits; e++)
                v[rnd() % v.size()] = (uint8_t)rnd();
            // Every third copy is also cut to a length from 0 to size - 1. This has to follow the
            // edits, since they take a remainder by the size and an empty vector would mean
            // division by zero.
            if (k % 3 == 0)
                v.resize(rnd() % v.size());
            std::string src = "A:" + put("dmg_" + std::to_string(f) + "_" + std::to_string(k), v);
            lv_image_header_t h;
            // The header may be readable while the pixels are damaged, so this result is not
            // compared with that of the full decode below.
            if (lv_image_decoder_get_info(src.c_str(), &h) == LV_RESULT_OK) {
                EXPECT_GT(h.w, 0u);
                EXPECT_GT(h.h, 0u);
            }
            const lv_image_decoded_t *img = lv_image_decoded_get(src.c_str());
            if (img) {
                decoded++;
                EXPECT_GT(img->w, 0);
                // Widening before the multiplication avoids overflow: 65535 * 65535 does not fit
                // in 32 signed bits. The limit is 64 Mi pixels.
                EXPECT_LE((uint64_t)img->w * img->h, 64ull * 1024 * 1024);
                Canvas c(8, 8, LV_COLOR_FORMAT_RGB565, 0);
                // Draws at the decoded size, which can be far larger than the 8x8 canvas, so
                // clipping is exercised too.
                blit(c, src, img->w, img->h);
                lv_image_decoded_release(img);
            } else {
                failed++;
            }
            // Dropped after each copy, once the reference is released, so the decoded images of
            // 300 files do not pile up.
            lv_image_cache_drop(src.c_str());
        }
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(decoded + failed, 0);
}

// Follows one file name through sharing, replacement and dropping. The PNG and BMP versions differ
// in the alpha of pixel (3,0), 128 against 255, which tells which file a decoded image came from.
TEST_F(ImageFiles, CacheKeepsDropsAndDumps)
{
    std::string f = put("c.png", png());
    std::string src = "A:" + f;
    const lv_image_decoded_t *a = lv_image_decoded_get(src.c_str());
    const lv_image_decoded_t *b = lv_image_decoded_get(f.c_str()); // same file without the drive
    ASSERT_NE(a, nullptr);
    // Equal pointers show that both spellings lead to one cache entry. Each successful get still
    // needs its own release, and releasing b must leave a usable.
    EXPECT_EQ(a, b);
    lv_image_decoded_release(b);

    // Dropped while still in use: the holder keeps valid pixels, the next request decodes anew.
    put("c.png", bmp(24, true));
    lv_image_cache_drop(src.c_str());
    // Index 3 is pixel (3,0), and alpha is the top byte of an ARGB8888 word.
    EXPECT_EQ(((const uint32_t *)a->data)[3] >> 24, 128u); // still the PNG's pixel
    const lv_image_decoded_t *c = lv_image_decoded_get(src.c_str());
    ASSERT_NE(c, nullptr);
    // The old image is still held here, so its address cannot have been reused and the inequality
    // really means a second decode.
    EXPECT_NE(c, a);
    EXPECT_EQ(((const uint32_t *)c->data)[3] >> 24, 255u); // the BMP has no alpha
    lv_image_decoded_release(a);
    lv_image_decoded_release(c);

    // A file replaced under the same name is decoded again without an explicit drop.
    put("c.png", png());
    const lv_image_decoded_t *d1 = lv_image_decoded_get(src.c_str());
    ASSERT_NE(d1, nullptr);
    EXPECT_EQ(((const uint32_t *)d1->data)[3] >> 24, 128u);
    lv_image_decoded_release(d1);
    put("c.png", bmp(24, true));
    // The PNG decode was released but not dropped. A cache that looked at the path alone would
    // return it again, with alpha 128 instead of 255.
    const lv_image_decoded_t *d2 = lv_image_decoded_get(src.c_str());
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(((const uint32_t *)d2->data)[3] >> 24, 255u);
    lv_image_decoded_release(d2);

    // Static because the callback is a lambda without captures, the only kind that converts to a
    // plain function pointer. It keeps its content between runs, hence the clear.
    static std::string log;
    log.clear();
    lv_log_register_print_cb([](lv_log_level_t, const char *buf) { log += buf; });
    lv_image_cache_dump();
    lv_log_register_print_cb(nullptr);
    EXPECT_NE(log.find(f), std::string::npos) << log;
    EXPECT_NE(log.find("4x3"), std::string::npos) << log;

    lv_image_cache_drop(nullptr);
    log.clear();
    lv_log_register_print_cb([](lv_log_level_t, const char *buf) { log += buf; });
    lv_image_cache_dump();
    lv_log_register_print_cb(nullptr);
    EXPECT_EQ(log.find(f), std::string::npos) << log;
    lv_image_cache_drop("A:/not/cached.png"); // nothing to drop
}

// One descriptor is reused by all three blocks and keeps its settings, so each block must reset
// what the one before changed. Moving a block means checking which scale, rotation and tile values
// it inherits.
TEST_F(ImageFiles, ScaleRotateTileAndOpacity)
{
    std::string src = "A:" + put("t.png", png(false));
    lv_draw_image_dsc_t d;
    lv_draw_image_dsc_init(&d);
    d.src = src.c_str();
    // Without smoothing the pixel edges stay hard, so single pixels can be compared with a small
    // margin.
    d.antialias = 0;
    lv_area_t a = {10, 10, 13, 12};

    // 2x about the top-left corner: pixel (1,0) green covers 12..13 x 10..11.
    {
        Canvas c(40, 40, LV_COLOR_FORMAT_ARGB8888, 0);
        // 256 is 1:1, so 512 doubles the size. The 4x3 image at (10,10) then covers 10..17 x
        // 10..15, which makes (17,15) its last pixel and (18,10) the first one outside.
        d.scale_x = d.scale_y = 512;
        d.pivot = {0, 0};
        lv_draw_image(&c.layer, &d, &a);
        EXPECT_COLOR(c.at(10, 10), {255, 0, 0, 255}, 2);
        EXPECT_COLOR(c.at(11, 11), {255, 0, 0, 255}, 2);
        EXPECT_COLOR(c.at(12, 10), {0, 255, 0, 255}, 2);
        EXPECT_COLOR(c.at(17, 15), {0, 0, 0, 255}, 2);
        EXPECT_COLOR(c.at(18, 10), {0, 0, 0, 0}, 0);
    }
    // 90 degrees clockwise about the top-left: row 0 runs downwards left of x = 10.
    {
        Canvas c(40, 40, LV_COLOR_FORMAT_ARGB8888, 0);
        d.scale_x = d.scale_y = LV_SCALE_NONE;
        // Angles are in tenths of a degree. Source pixel (x, y) lands at (9 - y, 10 + x), so (1,0)
        // goes to (9,11) and row 2 starts at (7,10).
        d.rotation = 900;
        lv_draw_image(&c.layer, &d, &a);
        EXPECT_COLOR(c.at(9, 10), {255, 0, 0, 255}, 2);
        EXPECT_COLOR(c.at(9, 11), {0, 255, 0, 255}, 2);
        EXPECT_COLOR(c.at(9, 12), {0, 0, 255, 255}, 2);
        EXPECT_COLOR(c.at(10, 10), {0, 0, 0, 0}, 0);
        EXPECT_COLOR(c.at(7, 10), {0, 0, 0, 255}, 2);
    }
    // Tiled over the clip area, half transparent, RGB565 on white.
    {
        Canvas c(16, 8, LV_COLOR_FORMAT_RGB565, 0xFFFF);
        d.rotation = 0;
        d.tile = 1;
        d.opa = LV_OPA_50;
        // The area is three tiles wide and not quite three tall. The source pixel is the remainder
        // by 4 and 3: (9,3) gives (1,0), which is green.
        lv_area_t t = {0, 0, 11, 7};
        lv_draw_image(&c.layer, &d, &t);
        EXPECT_COLOR(c.at(4, 0), {255, 128, 128, 255}, 10); // the red pixel repeated
        EXPECT_COLOR(c.at(9, 3), {128, 255, 128, 255}, 10); // green at (1,0) of the tile at (8,3)
        EXPECT_COLOR(c.at(12, 0), {255, 255, 255, 255}, 0); // only coords are filled
    }
}

// Checks the area, scale and pivot computed for a 40x20 image. The area keeps the unscaled size;
// enlarging is left to scale and pivot when the image is drawn.
TEST(ImageAlign, PlacesAndScalesInTheContentArea)
{
    const lv_area_t content = {100, 50, 299, 149}; // 200 x 100
    // Scale 256 means 1:1. Centring gives x = 100 + (200 - 40) / 2 = 180 and y = 50 + (100 - 20) /
    // 2 = 90. Stretching needs 200 / 40 = 5 times, so 1280, from the top-left corner, while
    // contain and cover grow about the image centre (20,10).
    struct {
        lv_image_align_t align;
        lv_area_t area;
        int32_t sx, sy;
        lv_point_t pivot;
    } table[] = {
        {LV_IMAGE_ALIGN_TOP_LEFT, {100, 50, 139, 69}, 256, 256, {7, 7}},
        {LV_IMAGE_ALIGN_TOP_MID, {180, 50, 219, 69}, 256, 256, {7, 7}},
        {LV_IMAGE_ALIGN_BOTTOM_RIGHT, {260, 130, 299, 149}, 256, 256, {7, 7}},
        {LV_IMAGE_ALIGN_LEFT_MID, {100, 90, 139, 109}, 256, 256, {7, 7}},
        {LV_IMAGE_ALIGN_CENTER, {180, 90, 219, 109}, 256, 256, {7, 7}},
        {LV_IMAGE_ALIGN_DEFAULT, {180, 90, 219, 109}, 256, 256, {7, 7}},
        {LV_IMAGE_ALIGN_STRETCH, {100, 50, 139, 69}, 1280, 1280, {0, 0}},
        {LV_IMAGE_ALIGN_CONTAIN, {180, 90, 219, 109}, 1280, 1280, {20, 10}},
        {LV_IMAGE_ALIGN_COVER, {180, 90, 219, 109}, 1280, 1280, {20, 10}},
    };
    for (auto &row : table) {
        lv_draw_image_dsc_t d;
        lv_draw_image_dsc_init(&d);
        // An arbitrary value that shows whether the call leaves the caller's pivot alone or
        // replaces it. Only stretch, contain and cover replace it.
        d.pivot = {7, 7};
        lv_area_t a;
        lv_image_align_area(row.align, 40, 20, &content, 0, 0, &d, &a);
        EXPECT_TRUE(a.x1 == row.area.x1 && a.y1 == row.area.y1 && a.x2 == row.area.x2 && a.y2 == row.area.y2)
            << row.align << ": " << a.x1 << "," << a.y1 << " " << a.x2 << "," << a.y2;
        EXPECT_EQ(d.scale_x, row.sx) << row.align;
        EXPECT_EQ(d.scale_y, row.sy) << row.align;
        EXPECT_EQ(d.pivot.x, row.pivot.x) << row.align;
        EXPECT_EQ(d.pivot.y, row.pivot.y) << row.align;
    }
    // A non-square image: contain picks the smaller scale, cover the larger.
    lv_draw_image_dsc_t d;
    lv_draw_image_dsc_init(&d);
    lv_area_t a;
    // A 100x100 image fits 200 / 100 = 2 times across and 100 / 100 = 1 time down. Contain takes 1
    // (256), cover takes 2 (512), and stretch uses both.
    lv_image_align_area(LV_IMAGE_ALIGN_CONTAIN, 100, 100, &content, 0, 0, &d, &a);
    EXPECT_EQ(d.scale_x, 256);
    lv_image_align_area(LV_IMAGE_ALIGN_COVER, 100, 100, &content, 0, 0, &d, &a);
    EXPECT_EQ(d.scale_x, 512);
    lv_image_align_area(LV_IMAGE_ALIGN_STRETCH, 100, 100, &content, 0, 0, &d, &a);
    EXPECT_EQ(d.scale_x, 512);
    EXPECT_EQ(d.scale_y, 256);
    // Offsets shift; tiling fills the content area and moves the pattern.
    lv_image_align_area(LV_IMAGE_ALIGN_TOP_LEFT, 40, 20, &content, 5, -3, &d, &a);
    EXPECT_EQ(a.x1, 105);
    EXPECT_EQ(a.y1, 47);
    // With tiling the offset goes into tile_ofs and leaves the area alone; shifting the area would
    // uncover a strip of the content.
    lv_image_align_area(LV_IMAGE_ALIGN_TILE, 40, 20, &content, 5, -3, &d, &a);
    EXPECT_TRUE(d.tile);
    EXPECT_EQ(a.x1, 100);
    EXPECT_EQ(a.x2, 299);
    EXPECT_EQ(d.tile_ofs.x, 5);
    EXPECT_EQ(d.tile_ofs.y, -3);
}

TEST_F(ImageFiles, ArcThroughAnImageAndSymbolSources)
{
    // A 4x3 picture stretched under an arc: the ring shows the picture, not the arc colour.
    std::string src = "A:" + put("arc.bmp", bmp(24, true));
    Canvas c(40, 40, LV_COLOR_FORMAT_ARGB8888, 0);
    lv_draw_arc_dsc_t a;
    lv_draw_arc_dsc_init(&a);
    a.center = {2, 2};
    a.radius = 2;
    // Width equals radius, so the ring has no hole and becomes a full disc around (2,2).
    a.width = 2;
    a.start_angle = 0;
    a.end_angle = 360;
    // White can be told from the green expected at (1,0), so falling back to the arc colour would
    // fail the check.
    a.color = lv_color_t{255, 255, 255};
    a.img_src = src.c_str();
    lv_draw_arc(&c.layer, &a);
    // This pixel is near the rim of a very small disc, where edge smoothing and stretching blend
    // it, hence the wide margin.
    EXPECT_COLOR(c.at(1, 0), {0, 255, 0, 255}, 60); // image pixel (1,0) is green
    EXPECT_COLOR(c.at(30, 30), {0, 0, 0, 0}, 0);

    // A symbol source is drawn as text with the default font.
    Canvas s(40, 30, LV_COLOR_FORMAT_ARGB8888, 0);
    lv_draw_image_dsc_t d;
    lv_draw_image_dsc_init(&d);
    d.src = LV_SYMBOL_OK;
    lv_area_t area = {0, 0, 39, 29};
    lv_draw_image(&s.layer, &d, &area);
    // Only asks that a fair number of pixels were drawn, so the test does not depend on the exact
    // glyph shape.
    EXPECT_GT(s.count_not({0, 0, 0, 0}, 0, 0, 39, 29), 10);
}

namespace
{
// The 4x3 picture as an image in memory, in one of the formats drawn from memory.
struct MemImage {
    // Owns the pixel bytes that dsc.data points into, so the object must outlive its draws and px
    // must not grow after construction.
    std::vector<uint8_t> px;
    lv_image_dsc_t dsc{};
    MemImage(lv_color_format_t cf, uint8_t magic = LV_IMAGE_HEADER_MAGIC)
    {
        // Counts bytes per pixel, not bits as in bmp().
        const uint32_t bpp = cf == LV_COLOR_FORMAT_RGB565 ? 2 : 4;
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 4; x++) {
                Px p = pic(x, y);
                if (bpp == 2) {
                    // Keeps the top 5, 6 and 5 bits. Green (0,255,0) gives 63 << 5 = 0x07E0,
                    // stored as E0 07. Alpha is lost, so the last pixel becomes opaque black.
                    uint16_t v = (uint16_t)(((p.r >> 3) << 11) | ((p.g >> 2) << 5) | (p.b >> 3));
                    px.push_back((uint8_t)v);
                    px.push_back((uint8_t)(v >> 8));
                } else {
                    // Memory order is b, g, r, a, which read as a little-endian word is ARGB. For
                    // XRGB8888 the unused byte is set to 0xFF.
                    px.insert(px.end(), {p.b, p.g, p.r, cf == LV_COLOR_FORMAT_ARGB8888 ? p.a : (uint8_t)0xFF});
                }
            }
        dsc.header.magic = magic;
        dsc.header.cf = cf;
        dsc.header.w = 4;
        dsc.header.h = 3;
        dsc.header.stride = 4 * bpp;
        dsc.data_size = (uint32_t)px.size();
        // Set last, because adding bytes to px can move its buffer.
        dsc.data = px.data();
    }
};

void blit_mem(Canvas &c, const void *src, int32_t x, int32_t y, lv_opa_t opa)
{
    lv_draw_image_dsc_t d;
    lv_draw_image_dsc_init(&d);
    d.src = src;
    d.opa = opa;
    lv_area_t a = {x, y, x + 3, y + 2};
    lv_draw_image(&c.layer, &d, &a);
}
} // namespace

// Untransformed images go straight into the pixels; they must look as Cairo draws them, for each
// source and target format, opacity, and a clip that cuts the image.
TEST(ImageBlit, DirectWritesMatchCairo)
{
    // Runs 3 targets x 3 sources x 2 opacities, 18 combinations, each drawn once by each path onto
    // equal canvases.
    for (lv_color_format_t target : {LV_COLOR_FORMAT_RGB565, LV_COLOR_FORMAT_ARGB8888, LV_COLOR_FORMAT_XRGB8888})
        for (lv_color_format_t cf : {LV_COLOR_FORMAT_ARGB8888, LV_COLOR_FORMAT_XRGB8888, LV_COLOR_FORMAT_RGB565})
            for (lv_opa_t opa : {LV_OPA_COVER, LV_OPA_50}) {
                SCOPED_TRACE(testing::Message()
                             << "target " << (int)target << " cf " << (int)cf << " opa " << (int)opa);
                MemImage img(cf);
                // The bytes of each fill differ, so swapped channels would show. The 32-bit fill
                // has alpha 0x80, so blending onto a half-transparent target is covered as well.
                const uint32_t fill = target == LV_COLOR_FORMAT_RGB565 ? 0x1234 : 0x80402010;
                Canvas direct(8, 6, target, fill), cairo(8, 6, target, fill);
                direct.layer._clip_area = {0, 0, 7, 4}; // cuts the last row of the lower copy
                cairo.layer._clip_area = direct.layer._clip_area;
                blit_mem(direct, &img.dsc, 1, 1, opa);
                // The second copy overlaps the first at (3,3) and (4,3), so blending over pixels
                // that were already drawn is compared too.
                blit_mem(direct, &img.dsc, 3, 3, opa);
                // The switch is not tied to a canvas and stays in force for later tests, so it
                // must be turned on again once the Cairo copy is drawn.
                tk_draw_set_direct_enabled(false);
                blit_mem(cairo, &img.dsc, 1, 1, opa);
                blit_mem(cairo, &img.dsc, 3, 3, opa);
                tk_draw_set_direct_enabled(true);
                // Compares the whole canvas, including the row below the clip, so writing outside
                // the clip also counts as a difference.
                for (int y = 0; y < 6; y++)
                    for (int x = 0; x < 8; x++)
                        EXPECT_COLOR(direct.at(x, y), cairo.at(x, y), 10) << x << "," << y;
            }
}

// A descriptor whose magic byte was left out is drawn and measured like any other, with a warning.
TEST(ImageBlit, DescriptorWithoutMagicIsDrawnAndWarned)
{
    // Magic 0 with all other fields valid, so the missing byte is the only thing that differs from
    // a normal descriptor.
    MemImage img(LV_COLOR_FORMAT_ARGB8888, 0);
    static std::string log;
    log.clear();
    lv_log_register_print_cb([](lv_log_level_t, const char *buf) { log += buf; });
    lv_image_header_t h;
    ASSERT_EQ(lv_image_decoder_get_info(&img.dsc, &h), LV_RESULT_OK);
    EXPECT_EQ(h.w, 4u);
    EXPECT_EQ(h.h, 3u);
    // Draws once by each path, since both have to accept the descriptor.
    for (bool direct : {true, false}) {
        tk_draw_set_direct_enabled(direct);
        Canvas c(4, 3, LV_COLOR_FORMAT_ARGB8888);
        blit_mem(c, &img.dsc, 0, 0, LV_OPA_COVER);
        EXPECT_COLOR(c.at(0, 0), {255, 0, 0, 255}, 4);
        EXPECT_COLOR(c.at(2, 0), {0, 0, 255, 255}, 4);
    }
    tk_draw_set_direct_enabled(true);
    lv_log_register_print_cb(nullptr);
    // The log collects messages from measuring and from both draws, so a warning from any of these
    // steps is enough.
    EXPECT_NE(log.find("magic"), std::string::npos) << log;
}
