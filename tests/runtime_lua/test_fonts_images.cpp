// Font roots, the default font, the font cache, TrueType files, and image paths with the cache.
#include "lua_fixture.h"

#include <fcntl.h>
#include <lodepng.h>
#include <sys/stat.h>
#include <unistd.h>

#include "src/image/lv_gif_reader.h"

#include "src/widgets/label/lv_label.h"

namespace
{

const char *const kSystemTtf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/* The settings are process-wide: every test starts from none. */
class FontTest : public LuaTest
{
  protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        reset();
        ttf = read_all(kSystemTtf);
        ASSERT_FALSE(ttf.empty());
    }
    void TearDown() override
    {
        reset();
        set_current_ttf_font(nullptr);
        LuaTest::TearDown();
    }
    static void reset()
    {
        lvgl_lua_set_font_root(nullptr);
        lvgl_lua_set_image_root(nullptr);
        lvgl_lua_set_default_font_file(nullptr, 16);
    }
    std::string ttf;
    TempDir dir;
};

} // namespace

TEST_F(FontTest, BuiltInFontsWithoutRootOrDefaultFile)
{
    EXPECT_EQ(font("return lvgl.font_get_by_size(20)"), &lv_font_montserrat_20);
    EXPECT_EQ(font("return lvgl.font_get_by_size(18)"), &lv_font_montserrat_14);
    EXPECT_EQ(font("return lvgl.builtin_font_get(26)"), &lv_font_montserrat_26);
    EXPECT_EQ(font("return lvgl.font_get()"), &lv_font_montserrat_14);
    EXPECT_EQ(font("return lvgl.font_get('missing.ttf', 24)"), &lv_font_montserrat_24);
    EXPECT_EQ(lvgl_lua_font_get("default", 0), &lv_font_montserrat_14);
}

TEST_F(FontTest, CacheSharesFontsPerSizeAndFileBytesAcrossSizes)
{
    std::string path = dir.file("a.ttf", ttf);
    const lv_font_t *f24 = font("return lvgl.font_get('" + path + "', 24)");
    ASSERT_NE(f24, nullptr);
    EXPECT_FALSE(lv_font_is_builtin(f24));
    EXPECT_EQ(font("return lvgl.font_get('" + path + "', 24)"), f24);
    // The bytes were read once: another size is made from them even though the file changed.
    dir.file("a.ttf", "not a font any more");
    const lv_font_t *f32 = font("return lvgl.font_get('" + path + "', 32)");
    EXPECT_NE(f32, f24);
    EXPECT_FALSE(lv_font_is_builtin(f32));
    EXPECT_GT(lv_font_get_line_height(f32), lv_font_get_line_height(f24));
}

TEST_F(FontTest, BrokenFileGivesBuiltInAndIsNotReadAgainUntilTheCacheClears)
{
    std::string path = dir.file("bad.ttf", "garbage");
    EXPECT_EQ(lvgl_lua_font_get(path.c_str(), 20), &lv_font_montserrat_20);
    dir.file("bad.ttf", ttf);
    EXPECT_EQ(lvgl_lua_font_get(path.c_str(), 20), &lv_font_montserrat_20);
    lvgl_lua_set_font_root(dir.path.c_str()); // clears the cache
    EXPECT_FALSE(lv_font_is_builtin(lvgl_lua_font_get(path.c_str(), 20)));
}

TEST_F(FontTest, RootChangesClearTheCacheAndFontsHandedOutStayUsable)
{
    dir.file("fonts/a.ttf", ttf);
    lvgl_lua_set_font_root((dir.path + "/fonts").c_str());
    const lv_font_t *first = lvgl_lua_font_get("a.ttf", 22);
    ASSERT_FALSE(lv_font_is_builtin(first));
    lvgl_lua_set_font_root((dir.path + "/fonts").c_str());
    EXPECT_EQ(lvgl_lua_font_get("a.ttf", 22), first);
    lvgl_lua_set_font_root((dir.path + "/fonts/").c_str());
    const lv_font_t *second = lvgl_lua_font_get("a.ttf", 22);
    EXPECT_NE(second, first);
    // A widget still drawing with a font of the cleared cache is safe.
    lv_obj_t *o = widget("return lvgl.obj_create(lvgl.scr_act())");
    lv_obj_set_style_text_font(o, first, 0);
    EXPECT_EQ(lv_font_get_glyph_width(first, 'W', 0), lv_font_get_glyph_width(second, 'W', 0));
    lv_refr_now(disp);
}

TEST_F(FontTest, DefaultFileIsJoinedToTheRootOnce)
{
    dir.file("fonts/a.ttf", ttf);
    char old_cwd[4096];
    ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    struct Row {
        const char *root;
        const char *file;
    } rows[] = {{nullptr, "fonts/a.ttf"}, {"fonts", "a.ttf"}, {"fonts/", "a.ttf"}};
    for (const Row &r : rows) {
        lvgl_lua_set_font_root(r.root);
        lvgl_lua_set_default_font_file(r.file, 18);
        EXPECT_FALSE(lv_font_is_builtin(lvgl_lua_font_get(nullptr, 0))) << (r.root ? r.root : "-") << " " << r.file;
        EXPECT_EQ(font("return lvgl.font_get(0)"), lvgl_lua_font_get(nullptr, 18));
        EXPECT_EQ(font("return lvgl.font_get(nil, 18)"), lvgl_lua_font_get("default", 18));
        EXPECT_EQ(font("return lvgl.font_get('18')"), lvgl_lua_font_get(nullptr, 18));
    }
    ASSERT_EQ(chdir(old_cwd), 0);
}

TEST_F(FontTest, TinyTtfFilesReportFailuresOnStandardOutput)
{
    std::string empty = dir.file("empty.ttf", "");
    std::string bad = dir.file("bad.ttf", "0123456789");
    struct Row {
        std::string path;
        std::string line;
    } rows[] = {
        {dir.path + "/none.ttf", "Failed to open TTF font file: " + dir.path + "/none.ttf\n"},
        {empty, "Empty TTF font file: " + empty + "\n"},
        {bad, "lv_tiny_ttf_create_data_ex failed: " + bad + "\n"},
        // A directory or a device has no size to read by: refused before anything is allocated.
        {dir.path, "Failed to read TTF font file: " + dir.path + "\n"},
        {"/dev/zero", "Failed to read TTF font file: /dev/zero\n"},
    };
    for (const Row &r : rows) {
        testing::internal::CaptureStdout();
        EXPECT_TRUE(boolean("return lvgl.tiny_ttf_create_file('" + r.path + "', 20) == nil"));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), r.line);
    }
    EXPECT_EQ(get_current_ttf_font(), nullptr);
}

// Every file the runtime and the toolkit read whole is read only when it is a regular file.
TEST_F(FontTest, DirectoriesAndDevicesAreNoFontsOrImages)
{
    for (const std::string &path : {dir.path, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(lv_font_is_builtin(lvgl_lua_font_get(path.c_str(), 20)));
        EXPECT_EQ(lv_tiny_ttf_create_file(path.c_str(), 20), nullptr);
        const std::string src = "A:" + path;
        lv_image_header_t hdr;
        EXPECT_EQ(lv_image_decoder_get_info(src.c_str(), &hdr), LV_RESULT_INVALID);
        EXPECT_EQ(lv_image_decoded_get(src.c_str()), nullptr);
        ASSERT_EQ(run("local g = lvgl.gif_create(lvgl.scr_act()) g:set_src('" + src +
                      "') local i = lvgl.image_create(lvgl.scr_act()) i:set_src('" + src + "') lvgl.refr_now()"),
                  "");
    }
    uint8_t *data = nullptr;
    size_t n = 0;
    EXPECT_EQ(lv_fs_read_file(dir.path.c_str(), 1024, false, &data, &n), LV_FS_READ_NOT_REGULAR);
    EXPECT_EQ(lv_fs_read_file(dir.file("big.bin", std::string(100, 'x')).c_str(), 10, false, &data, &n),
              LV_FS_READ_TOO_LARGE);
    ASSERT_EQ(lv_fs_read_file((dir.path + "/big.bin").c_str(), 10, true, &data, &n), LV_FS_READ_OK);
    EXPECT_EQ(n, 10u);
    free(data);
}

TEST_F(FontTest, TinyTtfFontBecomesCurrentAndADestroyedOneStaysSafeForItsLabels)
{
    std::string path = dir.file("t.ttf", ttf);
    lvgl_lua_set_font_root("/elsewhere"); // the path is used as given
    const lv_font_t *f = font("f = lvgl.tiny_ttf_create_file('" + path + "', 30) return f");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(get_current_ttf_font(), f);
    lv_obj_t *label = widget("lab = lvgl.label_create(lvgl.scr_act()) lab:set_text('Hello') return lab");
    EXPECT_EQ(lv_obj_get_style_text_font(label, LV_PART_MAIN), f);
    lv_refr_now(disp);
    ASSERT_EQ(run("lvgl.tiny_ttf_destroy(f) lvgl.tiny_ttf_destroy(f)"), "");
    EXPECT_EQ(get_current_ttf_font(), nullptr);
    EXPECT_EQ(font("return f"), nullptr);
    // The label still points at the font: drawing and measuring it must stay sound.
    ASSERT_EQ(run("lab:set_text('Hello again')"), "");
    lv_obj_invalidate(label);
    lv_refr_now(disp);
    EXPECT_EQ(lv_obj_get_parent(widget("return lvgl.label_create(lvgl.scr_act())")), lv_screen_active());
}

TEST_F(FontTest, DestroyingACachedOrBuiltInFontOnlyClearsTheHandle)
{
    std::string path = dir.file("c.ttf", ttf);
    const lv_font_t *cached = lvgl_lua_font_get(path.c_str(), 24);
    ASSERT_EQ(run("g = lvgl.font_get('" + path + "', 24) lvgl.set_default_font(g) lvgl.tiny_ttf_destroy(g)"), "");
    EXPECT_EQ(font("return g"), nullptr);
    EXPECT_FALSE(lv_tiny_ttf_is_destroyed(cached));
    EXPECT_EQ(lvgl_lua_font_get(path.c_str(), 24), cached);
    EXPECT_EQ(get_current_ttf_font(), cached); // set_default_font made it current
    ASSERT_EQ(run("lvgl.set_default_font(g) lvgl.set_default_font(5)"), "");
    EXPECT_EQ(get_current_ttf_font(), cached);
    EXPECT_EQ(set_current_ttf_font(&lv_font_montserrat_20), &lv_font_montserrat_20);
    EXPECT_EQ(get_current_ttf_font(), &lv_font_montserrat_20);
}

// A widget's own font falls back to the project font at its size, the project font to the built-in
// font: a Latin-only widget font still draws the project font's CJK letters.
TEST_F(FontTest, WidgetFontsFallBackToTheProjectFontAndItToTheBuiltInFont)
{
    dir.file("YaHei.ttf", read_all("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"));
    dir.file("latin.ttf", ttf);
    lvgl_lua_set_font_root(dir.path.c_str());
    lvgl_lua_set_default_font_file("YaHei.ttf", 16);
    for (int size : {16, 24}) {
        SCOPED_TRACE(size);
        const lv_font_t *project = lvgl_lua_font_get(nullptr, size);
        const lv_font_t *latin = lvgl_lua_font_get("latin.ttf", size);
        ASSERT_FALSE(lv_font_is_builtin(project));
        ASSERT_FALSE(lv_font_is_builtin(latin));
        EXPECT_EQ(project->fallback, lv_font_get_builtin(size));
        EXPECT_EQ(latin->fallback, project);
        lv_font_glyph_dsc_t g;
        EXPECT_TRUE(lv_font_get_glyph_dsc(latin, &g, 0x6DB2, 0)); // 液
        EXPECT_EQ(g.resolved_font, project);
        EXPECT_TRUE(lv_font_get_glyph_dsc(latin, &g, 'T', 0));
        EXPECT_EQ(g.resolved_font, latin);
    }
    // Drawn: the CJK text in the Latin-only font makes ink, as it does in the project font.
    const auto ink = [&](const char *font_expr) {
        lv_obj_t *label = widget(std::string("local l = lvgl.label_create(lvgl.scr_act()) l:set_text('液位') "
                                             "l:set_style_text_color(0x000000, 0) l:set_style_text_font(") +
                                 font_expr + ", 0) return l");
        lv_obj_update_layout(label);
        lv_refr_now(disp);
        lv_area_t a;
        lv_obj_get_coords(label, &a);
        int n = 0;
        for (int32_t y = a.y1; y <= a.y2; y++)
            for (int32_t x = a.x1; x <= a.x2; x++)
                n += (lv_test_display_get_pixel(disp, x, y) & 0xFF) < 0x80;
        lv_obj_delete(label);
        return n;
    };
    EXPECT_GT(ink("lvgl.font_get('latin.ttf', 24)"), 40);
    EXPECT_EQ(ink("lvgl.builtin_font_get(24)"), 0); // no CJK of its own
    // A font made straight from a file falls back to the built-in font of its size; handles of one
    // font compare equal.
    const lv_font_t *direct = font("return lvgl.tiny_ttf_create_file('" + dir.path + "/latin.ttf', 20)");
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->fallback, &lv_font_montserrat_20);
    EXPECT_EQ(run("assert(lvgl.font_get() == lvgl.font_get(16)) assert(lvgl.font_get() ~= lvgl.builtin_font_get(16))"),
              "");
}

TEST_F(FontTest, ImagePathsGetTheRootAndTheDriveLetter)
{
    struct Row {
        const char *root;
        const char *path;
        const char *expect;
    } rows[] = {
        {"/root/project", "img/logo.png", "A:/root/project/img/logo.png"},
        {"/root/project/", "img/logo.png", "A:/root/project/img/logo.png"},
        {"C:\\proj\\", "logo.png", "A:C:\\proj\\logo.png"},
        {"/root/project", "A:/x.png", "A:/x.png"},
        {"/root/project", "a:/x.png", "a:/x.png"},
        {"/root/project", "/data/x.png", "A:/data/x.png"},
        {"/root/project", "\\data\\x.png", "A:\\data\\x.png"},
        {nullptr, "img/logo.png", "A:img/logo.png"},
        {"", "logo.png", "A:logo.png"},
    };
    for (const Row &r : rows) {
        lvgl_lua_set_image_root(r.root);
        char *got = lvgl_lua_resolve_image_path(r.path);
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(got, r.expect) << r.path;
        free(got);
    }
    EXPECT_EQ(lvgl_lua_resolve_image_path(""), nullptr);
    EXPECT_EQ(lvgl_lua_resolve_image_path(nullptr), nullptr);
}

TEST_F(FontTest, ImageCacheDropResolvesThePathLikeImages)
{
    unsigned char px[4 * 4 * 4] = {0};
    std::filesystem::create_directories(dir.path + "/img");
    std::string file = dir.path + "/img/p.png";
    ASSERT_EQ(lodepng_encode32_file(file.c_str(), px, 4, 4), 0u);
    const lv_image_decoded_t *img = lv_image_decoded_get(("A:" + file).c_str());
    ASSERT_NE(img, nullptr);
    lv_image_decoded_release(img);
    auto dump = [&]() {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(run("lvgl.image_cache_dump()"), "");
        std::string out = testing::internal::GetCapturedStdout();
        return out + testing::internal::GetCapturedStderr();
    };
    ASSERT_NE(dump().find(file), std::string::npos);
    lvgl_lua_set_image_root(dir.path.c_str());
    ASSERT_EQ(run("lvgl.image_cache_drop('') lvgl.image_cache_drop('img/other.png')"), "");
    EXPECT_NE(dump().find(file), std::string::npos);
    ASSERT_EQ(run("lvgl.image_cache_drop('img/p.png')"), "");
    EXPECT_EQ(dump().find(file), std::string::npos);
}

namespace
{

/* A GIF whose header asks for a w x h canvas and whose one frame is a single pixel: a few dozen
 * bytes that would make the decoder allocate the whole canvas. */
std::string tiny_gif(uint16_t w, uint16_t h, int frames = 1)
{
    std::string g = "GIF89a";
    for (uint16_t v : {w, h}) {
        g += static_cast<char>(v & 0xFF);
        g += static_cast<char>(v >> 8);
    }
    // Two colours, then 1 x 1 frames and the trailer.
    static const char kColours[] = "\x80\0\0"
                                   "\xFF\0\0\0\0\xFF";
    static const char kFrame[] = "\x2C\0\0\0\0\x01\0\x01\0\0"
                                 "\x02\x02\x44\x01\0";
    g.append(kColours, sizeof kColours - 1);
    for (int i = 0; i < frames; i++)
        g.append(kFrame, sizeof kFrame - 1);
    g += '\x3B';
    return g;
}

class ImageBudgetTest : public FontTest
{
  protected:
    void TearDown() override
    {
        lv_image_set_decode_budget(0);
        lv_image_cache_set_size(32u * 1024 * 1024);
        lv_image_cache_drop(nullptr);
        FontTest::TearDown();
    }
    std::string png(const std::string &name, unsigned w, unsigned h, uint32_t rgba = 0xFF0000FFu)
    {
        std::vector<unsigned char> px((size_t)w * h * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = rgba >> 24;
            px[i + 1] = (rgba >> 16) & 0xFF;
            px[i + 2] = (rgba >> 8) & 0xFF;
            px[i + 3] = rgba & 0xFF;
        }
        std::string file = dir.path + "/" + name;
        EXPECT_EQ(lodepng_encode32_file(file.c_str(), px.data(), w, h), 0u);
        return file;
    }
};

// Images larger than the budget are refused from their header, before their pixels are decoded.
TEST_F(ImageBudgetTest, ImagesAndGifCanvasesPastTheBudgetAreRefusedBeforeDecoding)
{
    // The default: four times the display's area or the cache limit, whichever is larger.
    EXPECT_EQ(lv_image_get_decode_budget(), 32u * 1024 * 1024);
    lv_image_cache_set_size(1000);
    EXPECT_EQ(lv_image_get_decode_budget(), 4ull * 320 * 240 * 4);
    lv_image_cache_set_size(32u * 1024 * 1024);

    lv_image_set_decode_budget(100 * 100 * 4);
    struct Case {
        std::string file;
        bool fits;
    } cases[] = {
        {png("fits.png", 100, 100), true},
        {png("wide.png", 101, 100), false},
        {png("tall.png", 1, 10001), false},
        {dir.file("fits.gif", tiny_gif(100, 100)), true},
        {dir.file("bomb.gif", tiny_gif(4000, 4000)), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string src = "A:" + c.file;
        lv_image_header_t hdr;
        EXPECT_EQ(lv_image_decoder_get_info(src.c_str(), &hdr) == LV_RESULT_OK, c.fits);
        const lv_image_decoded_t *img = lv_image_decoded_get(src.c_str());
        EXPECT_EQ(img != nullptr, c.fits);
        lv_image_decoded_release(img);
    }
    // The GIF widget's canvas has the same budget: the bomb shows nothing and allocates nothing.
    lv_obj_t *gif = widget("g = lvgl.gif_create(lvgl.scr_act()) return g");
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(run("g:set_src('A:" + cases[4].file + "') lvgl.refr_now()"), "");
    lv_obj_update_layout(gif);
    EXPECT_EQ(lv_obj_get_width(gif), 0);
    ASSERT_EQ(run("g:set_src('A:" + cases[3].file + "')"), "");
    lv_obj_update_layout(gif);
    EXPECT_EQ(lv_obj_get_width(gif), 100);

    // A default budget follows the default display: a 4000 x 4000 canvas is too much for this panel.
    lv_image_set_decode_budget(0);
    EXPECT_EQ(lv_image_decoded_get(("A:" + cases[4].file).c_str()), nullptr);
}

// An image larger than the cache stays cached while it is the one drawn: redrawing it does not
// decode the file again (here: the file's bytes are spoiled behind the cache's back).
TEST_F(ImageBudgetTest, SecondRedrawOfAnImageLargerThanTheCacheDoesNotDecode)
{
    const std::string file = png("big.png", 64, 64);
    lv_image_cache_set_size(1000);
    ASSERT_EQ(run("local i = lvgl.image_create(lvgl.scr_act()) i:set_src('A:" + file + "') lvgl.refr_now()"), "");
    EXPECT_EQ(lv_test_display_get_pixel(disp, 10, 10) & 0xFFFFFFu, 0xFF0000u);

    struct stat before;
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    std::string garbage((size_t)before.st_size, 'x');
    dir.file("big.png", garbage);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

    ASSERT_EQ(run("lvgl.scr_act():invalidate() lvgl.refr_now()"), "");
    EXPECT_EQ(lv_test_display_get_pixel(disp, 10, 10) & 0xFFFFFFu, 0xFF0000u);
}

// Each frame keeps a palette and records besides its pixels; a file of many tiny frames (16 bytes
// each) must not take a hundred times its size in memory, so they count against the pixel budget.
TEST(GifReader, TinyFramesCountTheirRecordsAgainstThePixelBudget)
{
    const lv_gif_limits_t limits{4096, 64 * 1024, 0};
    struct Case {
        int frames;
        bool read;
    } cases[] = {{1, true}, {20, true}, {100, false}, {2000, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frames);
        const std::string bytes = tiny_gif(1, 1, c.frames);
        lv_gif_anim_t anim;
        const char *why = nullptr;
        EXPECT_EQ(lv_gif_read(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), limits, anim, &why),
                  c.read);
        if (c.read)
            EXPECT_EQ(anim.frames.size(), static_cast<size_t>(c.frames));
        else
            EXPECT_STREQ(why, "too many GIF frame pixels");
    }
}

TEST(GifReader, EmptySourceIsRefusedWithoutTouchingIt)
{
    lv_gif_anim_t anim;
    const char *why = nullptr;
    EXPECT_FALSE(lv_gif_read(nullptr, 0, lv_gif_limits_t{4096, 1u << 20, 0}, anim, &why));
    EXPECT_NE(why, nullptr);
}

} // namespace
