// Fonts: built-in metrics and symbols, fallback chains, run-time TrueType fonts and their lifetime.
#include "canvas.h"

#include "src/font/lv_font_private.h"

#include <fstream>
#include <iterator>
#include <string>

namespace
{

std::vector<uint8_t> read_all(const char *path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

const char *kTtf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Draws text with font into the canvas's area from (0, 0) to (w - 1, h - 1).
void draw_text(Canvas &c, const lv_font_t *font, const char *text, int32_t w, int32_t h)
{
    lv_draw_label_dsc_t d;
    lv_draw_label_dsc_init(&d);
    d.font = font;
    d.text = text;
    lv_area_t a = {0, 0, w - 1, h - 1};
    lv_draw_label(&c.layer, &d, &a);
}

} // namespace

TEST(Font, BuiltinMetricsMatchTheEngine)
{
    struct {
        const lv_font_t *font;
        int px;
    } table[] = {{&lv_font_montserrat_14, 14},
                 {&lv_font_montserrat_20, 20},
                 {&lv_font_montserrat_24, 24},
                 {&lv_font_montserrat_26, 26}};
    for (auto &row : table) {
        int32_t lh, bl;
        tk_font_builtin_metrics(row.px, &lh, &bl);
        EXPECT_EQ(row.font->line_height, lh) << row.px;
        EXPECT_EQ(row.font->base_line, bl) << row.px;
        EXPECT_GT(lh, row.px);
        EXPECT_TRUE(lv_font_is_builtin(row.font));
    }
    EXPECT_EQ(lv_font_get_builtin(20), &lv_font_montserrat_20);
    EXPECT_EQ(lv_font_get_builtin(18), &lv_font_montserrat_14);
    EXPECT_EQ(lv_font_get_default(), &lv_font_montserrat_14);
}

TEST(Font, GlyphsAndSymbolsOfTheBuiltins)
{
    lv_font_glyph_dsc_t g;
    ASSERT_TRUE(lv_font_get_glyph_dsc(&lv_font_montserrat_20, &g, 'H', 0));
    EXPECT_GT(g.adv_w, 8);
    EXPECT_GT(g.box_h, 10);
    EXPECT_EQ(g.ofs_y, 0); // 'H' sits on the base line
    const uint8_t *bm = lv_font_get_glyph_bitmap(&g);
    ASSERT_NE(bm, nullptr);
    int ink = 0;
    for (int i = 0; i < g.box_h * g.stride; i++)
        ink += bm[i] > 128;
    EXPECT_GT(ink, 20);

    // Every symbol the widgets use has a glyph, including those mapped to other code points.
    const char *symbols[] = {LV_SYMBOL_OK,        LV_SYMBOL_CLOSE,    LV_SYMBOL_LEFT,     LV_SYMBOL_RIGHT,
                             LV_SYMBOL_UP,        LV_SYMBOL_DOWN,     LV_SYMBOL_NEW_LINE, LV_SYMBOL_KEYBOARD,
                             LV_SYMBOL_BACKSPACE, LV_SYMBOL_TRASH,    LV_SYMBOL_EDIT,     LV_SYMBOL_SD_CARD,
                             LV_SYMBOL_HOME,      LV_SYMBOL_SETTINGS, LV_SYMBOL_WIFI,     LV_SYMBOL_BULLET};
    for (const char *s : symbols) {
        uint32_t i = 0;
        uint32_t cp = lv_text_encoded_next(s, &i);
        EXPECT_EQ(s[i], 0);
        for (const lv_font_t *f : {&lv_font_montserrat_14, &lv_font_montserrat_26}) {
            EXPECT_TRUE(lv_font_get_glyph_dsc(f, &g, cp, 0)) << std::hex << cp;
            EXPECT_GT(g.box_w, 2) << std::hex << cp;
            EXPECT_NE(lv_font_get_glyph_bitmap(&g), nullptr) << std::hex << cp;
        }
    }
    EXPECT_STREQ(LV_SYMBOL_BACKSPACE, "\xEF\x95\x9A");
    EXPECT_STREQ(LV_SYMBOL_OK, "\xEF\x80\x8C");

    // A code point no font has: placeholder box, reported as missing.
    EXPECT_FALSE(lv_font_get_glyph_dsc(&lv_font_montserrat_14, &g, 0x10FFFD, 0));
    EXPECT_TRUE(g.is_placeholder);
    EXPECT_GT(g.adv_w, 0);
    EXPECT_EQ(lv_font_get_glyph_bitmap(&g), nullptr);
}

TEST(TinyTtf, InvalidInputGivesNull)
{
    std::vector<uint8_t> good = read_all(kTtf);
    ASSERT_GT(good.size(), 1000u);
    std::vector<uint8_t> garbage(4096, 0x5A);
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 200);
    std::vector<uint8_t> bad_tables = good;
    std::fill(bad_tables.begin() + 12, bad_tables.begin() + 400, 0xFF); // table directory destroyed
    struct {
        const char *name;
        const void *data;
        size_t size;
        int px;
    } table[] = {
        {"null", nullptr, 100, 16},
        {"empty", good.data(), 0, 16},
        {"garbage", garbage.data(), garbage.size(), 16},
        {"truncated", truncated.data(), truncated.size(), 16},
        {"broken tables", bad_tables.data(), bad_tables.size(), 16},
        {"zero size", good.data(), good.size(), 0},
        {"negative size", good.data(), good.size(), -5},
    };
    for (auto &row : table)
        EXPECT_EQ(lv_tiny_ttf_create_data_ex(row.data, row.size, row.px, LV_FONT_KERNING_NORMAL, 128), nullptr)
            << row.name;
    EXPECT_EQ(lv_tiny_ttf_create_file("/nonexistent/font.ttf", 16), nullptr);
    EXPECT_EQ(lv_tiny_ttf_create_file(nullptr, 16), nullptr);
}

// Fonts damaged in their tables load or fail, and a loaded one measures and draws without
// reading out of bounds (run under ASan).
TEST(TinyTtf, DamagedFontsNeverCrash)
{
    const std::vector<uint8_t> good = read_all(kTtf);
    uint32_t seed = 777;
    auto rnd = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int k = 0; k < 24; k++) {
        std::vector<uint8_t> v = good;
        for (int e = 0; e < 8; e++)
            v[rnd() % 4096] = (uint8_t)rnd(); // table directory and first tables
        if (k % 4 == 0)
            v.resize(rnd() % v.size());
        lv_font_t *f = lv_tiny_ttf_create_data_ex(v.data(), v.size(), 18, LV_FONT_KERNING_NORMAL, 16);
        if (!f)
            continue;
        lv_point_t sz;
        lv_text_get_size(&sz, "Hello 123 \xC3\xA9", f, 0, 0, 100, LV_TEXT_FLAG_NONE);
        Canvas c(60, 30, LV_COLOR_FORMAT_RGB565, 0xFFFF);
        draw_text(c, f, "Hello 123", 60, 30);
        lv_tiny_ttf_destroy(f);
    }
}

TEST(TinyTtf, SizesMetricsCacheAndFallback)
{
    std::vector<uint8_t> data = read_all(kTtf);
    lv_font_t *f16 = lv_tiny_ttf_create_data_ex(data.data(), data.size(), 16, LV_FONT_KERNING_NORMAL, 8);
    lv_font_t *f32 = lv_tiny_ttf_create_data(data.data(), data.size(), 32);
    ASSERT_NE(f16, nullptr);
    ASSERT_NE(f32, nullptr);
    // The size is the line's height from descender to ascender.
    EXPECT_NEAR(f16->line_height, 16, 1);
    EXPECT_NEAR(f32->line_height, 32, 1);
    EXPECT_GT(f16->base_line, 0);
    EXPECT_NEAR(lv_text_get_width("Hello", 5, f32, 0), 2 * lv_text_get_width("Hello", 5, f16, 0), 4);

    // A tiny glyph cache still gives right glyphs while it evicts.
    const std::string text = "The quick brown fox jumps over the lazy dog 0123456789";
    int32_t w1 = lv_text_get_width(text.c_str(), (uint32_t)text.size(), f16, 0);
    int32_t w2 = lv_text_get_width(text.c_str(), (uint32_t)text.size(), f16, 0);
    EXPECT_EQ(w1, w2);

    // Drawn with a 2-glyph cache the text looks exactly as with a large one.
    lv_font_t *tiny = lv_tiny_ttf_create_data_ex(data.data(), data.size(), 16, LV_FONT_KERNING_NORMAL, 2);
    lv_font_t *big = lv_tiny_ttf_create_data_ex(data.data(), data.size(), 16, LV_FONT_KERNING_NORMAL, 1000);
    ASSERT_NE(tiny, nullptr);
    ASSERT_NE(big, nullptr);
    std::vector<Rgba> shots[2];
    for (int k = 0; k < 2; k++) {
        Canvas c(200, 40, LV_COLOR_FORMAT_ARGB8888, 0);
        draw_text(c, k ? big : tiny, "AVATAR Wave: the quick brown fox, again and again", 200, 40);
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 200; x++)
                shots[k].push_back(c.at(x, y));
    }
    int diff = 0;
    for (size_t i = 0; i < shots[0].size(); i++)
        diff += shots[0][i].a != shots[1][i].a;
    EXPECT_EQ(diff, 0);
    lv_tiny_ttf_destroy(tiny);
    lv_tiny_ttf_destroy(big);

    // Kerning: "AV" is narrower than A and V apart.
    int32_t av = lv_text_get_width("AV", 2, f32, 0);
    int32_t apart = lv_text_get_width("A", 1, f32, 0) + lv_text_get_width("V", 1, f32, 0);
    EXPECT_LT(av, apart);
    lv_font_t *nokern = lv_tiny_ttf_create_data_ex(data.data(), data.size(), 32, LV_FONT_KERNING_NONE, 0);
    ASSERT_NE(nokern, nullptr);
    EXPECT_EQ(lv_text_get_width("AV", 2, nokern, 0), apart);

    // DejaVu has no private-use symbols: with a built-in as fallback the symbol comes from there.
    lv_font_glyph_dsc_t g;
    EXPECT_FALSE(f16->get_glyph_dsc(f16, &g, 0xF00C, 0));
    f16->fallback = &lv_font_montserrat_14;
    ASSERT_TRUE(lv_font_get_glyph_dsc(f16, &g, 0xF00C, 0));
    EXPECT_EQ(g.resolved_font, &lv_font_montserrat_14);
    ASSERT_TRUE(lv_font_get_glyph_dsc(f16, &g, 'x', 0));
    EXPECT_EQ(g.resolved_font, f16);

    // A fallback loop does not hang.
    f32->fallback = f16;
    f16->fallback = f32;
    EXPECT_FALSE(lv_font_get_glyph_dsc(f16, &g, 0x10FFFD, 0));

    lv_tiny_ttf_destroy(f16);
    lv_tiny_ttf_destroy(f32);
    lv_tiny_ttf_destroy(nokern);
}

// A run-time font falls back to another run-time font, here the first face of a TrueType
// collection with CJK glyphs: a Latin-only font draws a Chinese text from it.
TEST(TinyTtf, FallbackToAnotherTrueTypeFontOfACollection)
{
    std::vector<uint8_t> latin_data = read_all(kTtf);
    std::vector<uint8_t> cjk_data = read_all("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    lv_font_t *latin = lv_tiny_ttf_create_data(latin_data.data(), latin_data.size(), 20);
    lv_font_t *cjk = lv_tiny_ttf_create_data(cjk_data.data(), cjk_data.size(), 20);
    ASSERT_NE(latin, nullptr);
    ASSERT_NE(cjk, nullptr);
    const auto ink = [&] {
        Canvas c(80, 30, LV_COLOR_FORMAT_ARGB8888, 0);
        draw_text(c, latin, "液位", 80, 30);
        int n = 0;
        for (int y = 0; y < 30; y++)
            for (int x = 0; x < 80; x++)
                n += c.at(x, y).a > 128;
        return n;
    };
    EXPECT_EQ(ink(), 0); // no such glyphs of its own
    latin->fallback = cjk;
    EXPECT_GT(ink(), 40);
    lv_font_glyph_dsc_t g;
    ASSERT_TRUE(lv_font_get_glyph_dsc(latin, &g, 0x6DB2, 0));
    EXPECT_EQ(g.resolved_font, cjk);
    lv_tiny_ttf_destroy(latin);
    lv_tiny_ttf_destroy(cjk);
}

TEST(TinyTtf, FromFileWithDrive)
{
    std::string path = std::string("A:") + kTtf;
    lv_font_t *f = lv_tiny_ttf_create_file(path.c_str(), 20);
    ASSERT_NE(f, nullptr);
    EXPECT_GT(lv_font_get_glyph_width(f, 'W', 0), 10);
    lv_tiny_ttf_destroy(f);
}

// A font destroyed while widgets still point at it stays a valid object: no glyphs of its own,
// text drawn with the nearest built-in, same line metrics. Run under ASan.
TEST(TinyTtf, DestroyWhileInUseStaysSafe)
{
    auto *data = new std::vector<uint8_t>(read_all(kTtf));
    lv_font_t *f = lv_tiny_ttf_create_data_ex(data->data(), data->size(), 24, LV_FONT_KERNING_NORMAL, 128);
    ASSERT_NE(f, nullptr);
    const int32_t lh = f->line_height;
    lv_draw_label_dsc_t d;
    lv_draw_label_dsc_init(&d);
    d.font = f;
    d.text = "Pump 1";
    d.color = lv_color_t{0, 0, 0};
    {
        Canvas c(100, 40, LV_COLOR_FORMAT_ARGB8888, 0xFFFFFFFF);
        lv_area_t a = {0, 0, 99, 39};
        lv_draw_label(&c.layer, &d, &a);
        EXPECT_GT(c.count_not({255, 255, 255, 255}, 0, 0, 99, 39), 20);
    }

    lv_tiny_ttf_destroy(f);
    delete data; // the caller frees the bytes: the zombie must never read them
    EXPECT_TRUE(lv_tiny_ttf_is_destroyed(f));
    EXPECT_EQ(f->line_height, lh);
    EXPECT_EQ(f->fallback, &lv_font_montserrat_24);
    lv_font_glyph_dsc_t g;
    EXPECT_FALSE(f->get_glyph_dsc(f, &g, 'P', 0));
    {
        Canvas c(100, 40, LV_COLOR_FORMAT_ARGB8888, 0xFFFFFFFF);
        lv_area_t a = {0, 0, 99, 39};
        lv_draw_label(&c.layer, &d, &a); // drawn with the built-in fallback
        EXPECT_GT(c.count_not({255, 255, 255, 255}, 0, 0, 99, 39), 20);
        lv_point_t sz;
        lv_text_get_size(&sz, d.text, f, 0, 0, 100, LV_TEXT_FLAG_NONE);
        EXPECT_GT(sz.x, 0);
    }
    // Destroying again, a built-in or NULL does nothing.
    lv_tiny_ttf_destroy(f);
    lv_tiny_ttf_destroy(const_cast<lv_font_t *>(&lv_font_montserrat_14));
    lv_tiny_ttf_destroy(nullptr);
    EXPECT_FALSE(lv_tiny_ttf_is_destroyed(&lv_font_montserrat_14));
    EXPECT_TRUE(lv_font_get_glyph_dsc(&lv_font_montserrat_14, &g, 'P', 0));
}
