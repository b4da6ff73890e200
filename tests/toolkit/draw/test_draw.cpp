// Drawing primitives probed pixel by pixel on RGB565 and ARGB8888 (straight alpha) buffers.
#include "canvas.h"

#include "src/draw/lv_draw_private.h"

#include <cmath>

namespace
{

const Rgba kWhite{255, 255, 255, 255};
const Rgba kClear{0, 0, 0, 0};

lv_color_t rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return lv_color_t{b, g, r};
}

lv_draw_rect_dsc_t fill(lv_color_t c, int32_t radius = 0)
{
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    d.bg_color = c;
    d.radius = radius;
    return d;
}

// Each case runs on RGB565 and ARGB8888, drawn directly and through Cairo.
class DrawFormats : public ::testing::TestWithParam<std::tuple<lv_color_format_t, bool>>
{
  protected:
    void SetUp() override { tk_draw_set_direct_enabled(std::get<1>(GetParam())); }
    void TearDown() override { tk_draw_set_direct_enabled(true); }
    lv_color_format_t format() const { return std::get<0>(GetParam()); }
    // White RGB565 or transparent ARGB8888 canvas.
    Canvas make(int w, int h)
    {
        return Canvas(w, h, format(), format() == LV_COLOR_FORMAT_RGB565 ? 0xFFFF : 0x00000000);
    }
    Rgba empty() const { return format() == LV_COLOR_FORMAT_RGB565 ? kWhite : kClear; }
};

} // namespace

TEST_P(DrawFormats, BackgroundRadiusAndOpacity)
{
    Canvas c = make(100, 60);
    lv_draw_rect_dsc_t d = fill(rgb(255, 0, 0));
    lv_area_t a = {10, 10, 49, 29};
    lv_draw_rect(&c.layer, &d, &a);
    EXPECT_COLOR(c.at(10, 10), {255, 0, 0, 255}, 8);
    EXPECT_COLOR(c.at(49, 29), {255, 0, 0, 255}, 8);
    EXPECT_COLOR(c.at(50, 29), empty()); // inclusive corners: nothing past x2
    EXPECT_COLOR(c.at(9, 10), empty());

    // Rounded: the corner pixel stays empty, the middle of the edge is filled.
    lv_draw_rect_dsc_t r = fill(rgb(0, 0, 255), 10);
    lv_area_t b = {60, 10, 99, 49};
    lv_draw_rect(&c.layer, &r, &b);
    EXPECT_COLOR(c.at(60, 10), empty());
    EXPECT_COLOR(c.at(79, 10), {0, 0, 255, 255}, 8);
    EXPECT_COLOR(c.at(60, 30), {0, 0, 255, 255}, 8);

    // Half-transparent green over nothing: straight alpha keeps the colour in ARGB8888.
    Canvas h = make(20, 20);
    lv_draw_rect_dsc_t g = fill(rgb(0, 255, 0));
    g.bg_opa = LV_OPA_50;
    lv_area_t all = {0, 0, 19, 19};
    lv_draw_rect(&h.layer, &g, &all);
    Rgba want = format() == LV_COLOR_FORMAT_ARGB8888 ? Rgba{0, 255, 0, 127} : Rgba{128, 255, 128, 255};
    EXPECT_COLOR(h.at(5, 5), want, 8);

    // Layer and element opacity multiply.
    Canvas m = make(20, 20);
    m.layer.opa = LV_OPA_50;
    lv_draw_rect_dsc_t k = fill(rgb(0, 0, 0));
    k.base.opa = LV_OPA_50;
    lv_draw_rect(&m.layer, &k, &all);
    want = format() == LV_COLOR_FORMAT_ARGB8888 ? Rgba{0, 0, 0, 64} : Rgba{191, 191, 191, 255};
    EXPECT_COLOR(m.at(5, 5), want, 8);
}

TEST_P(DrawFormats, CircleRadius)
{
    Canvas c = make(60, 40);
    lv_draw_rect_dsc_t d = fill(rgb(255, 0, 0), LV_RADIUS_CIRCLE);
    lv_area_t a = {0, 0, 59, 39}; // a pill: ends are half circles of radius 20
    lv_draw_rect(&c.layer, &d, &a);
    EXPECT_COLOR(c.at(30, 0), {255, 0, 0, 255}, 8);
    EXPECT_COLOR(c.at(0, 20), {255, 0, 0, 255}, 40); // edge pixel, anti-aliased
    EXPECT_COLOR(c.at(2, 2), empty());
    EXPECT_COLOR(c.at(57, 37), empty());
}

TEST_P(DrawFormats, BorderSidesAndOutline)
{
    struct {
        lv_border_side_t side;
        bool top, bottom, left, right;
    } table[] = {
        {LV_BORDER_SIDE_FULL, true, true, true, true},
        {LV_BORDER_SIDE_BOTTOM, false, true, false, false},
        {(lv_border_side_t)(LV_BORDER_SIDE_LEFT | LV_BORDER_SIDE_TOP), true, false, true, false},
        {LV_BORDER_SIDE_RIGHT, false, false, false, true},
    };
    for (auto &row : table) {
        Canvas c = make(60, 60);
        lv_draw_rect_dsc_t d = fill(rgb(255, 255, 255));
        d.bg_opa = LV_OPA_TRANSP;
        d.border_width = 3;
        d.border_color = rgb(0, 0, 0);
        d.border_side = row.side;
        lv_area_t a = {10, 10, 49, 49};
        lv_draw_rect(&c.layer, &d, &a);
        const Rgba black{0, 0, 0, 255};
        auto check = [&](int x, int y, bool on) {
            if (on) {
                EXPECT_COLOR(c.at(x, y), black, 8) << "side " << row.side << " at " << x << "," << y;
            } else {
                EXPECT_COLOR(c.at(x, y), empty()) << "side " << row.side << " at " << x << "," << y;
            }
        };
        check(30, 11, row.top);
        check(30, 48, row.bottom);
        check(11, 30, row.left);
        check(48, 30, row.right);
        check(30, 13, false); // inside the 3 px border
        check(30, 30, false);
    }

    Canvas c = make(60, 60);
    lv_draw_rect_dsc_t d = fill(rgb(0, 0, 255));
    d.outline_width = 2;
    d.outline_pad = 3;
    d.outline_color = rgb(255, 0, 0);
    lv_area_t a = {20, 20, 39, 39};
    lv_draw_rect(&c.layer, &d, &a);
    EXPECT_COLOR(c.at(30, 30), {0, 0, 255, 255}, 8);
    EXPECT_COLOR(c.at(30, 18), empty());             // the gap of outline_pad
    EXPECT_COLOR(c.at(30, 16), {255, 0, 0, 255}, 8); // 20 - 3 - 1
    EXPECT_COLOR(c.at(30, 15), {255, 0, 0, 255}, 8);
    EXPECT_COLOR(c.at(30, 14), empty());
    EXPECT_COLOR(c.at(43, 30), {255, 0, 0, 255}, 8); // right side: 39 + 3 + 1
    EXPECT_GE(lv_draw_rect_get_ext_size(&d), 5);
}

TEST_P(DrawFormats, ShadowIsBlurred)
{
    Canvas c = make(120, 120);
    lv_draw_rect_dsc_t d = fill(rgb(255, 255, 255));
    d.bg_opa = LV_OPA_TRANSP;
    d.shadow_width = 20;
    d.shadow_color = rgb(0, 0, 0);
    lv_area_t a = {30, 30, 89, 89};
    lv_draw_rect(&c.layer, &d, &a);
    // Alpha (ARGB) or darkness (RGB565) falls off smoothly across the edge at x = 30.
    auto strength = [&](int x) {
        Rgba p = c.at(x, 60);
        return format() == LV_COLOR_FORMAT_ARGB8888 ? p.a : 255 - p.r;
    };
    EXPECT_GT(strength(45), 240); // well inside
    EXPECT_LT(strength(15), 10);  // beyond blur/2
    int mid = strength(30);
    EXPECT_GT(mid, 80);
    EXPECT_LT(mid, 180); // about half at the edge
    int prev = 0;
    int distinct = 0;
    for (int x = 18; x <= 42; x++) { // monotonic ramp with many steps, not a hard edge
        int s = strength(x);
        EXPECT_GE(s + 2, prev) << x;
        if (s != prev)
            distinct++;
        prev = s;
    }
    EXPECT_GT(distinct, 10);
    // Offset moves it.
    Canvas o = make(120, 120);
    d.shadow_offset_x = 10;
    d.shadow_offset_y = 5;
    d.shadow_spread = 4;
    lv_draw_rect(&o.layer, &d, &a);
    Rgba left = o.at(25, 60), right = o.at(104, 60);
    int ls = format() == LV_COLOR_FORMAT_ARGB8888 ? left.a : 255 - left.r;
    int rs = format() == LV_COLOR_FORMAT_ARGB8888 ? right.a : 255 - right.r;
    EXPECT_GT(rs, ls + 50);
}

TEST_P(DrawFormats, ClipAreaAndBufferOffset)
{
    // The buffer covers the screen area 100..149 x 200..229; the clip is a part of it.
    Canvas c(50, 30, format(), format() == LV_COLOR_FORMAT_RGB565 ? 0xFFFF : 0, 100, 200);
    c.set_clip(110, 205, 129, 219);
    lv_draw_rect_dsc_t d = fill(rgb(255, 0, 0));
    lv_area_t a = {0, 0, 1000, 1000};
    lv_draw_rect(&c.layer, &d, &a);
    EXPECT_COLOR(c.at(110, 205), {255, 0, 0, 255}, 8);
    EXPECT_COLOR(c.at(129, 219), {255, 0, 0, 255}, 8);
    EXPECT_COLOR(c.at(109, 210), empty());
    EXPECT_COLOR(c.at(130, 210), empty());
    EXPECT_COLOR(c.at(120, 220), empty());
    EXPECT_EQ(c.count_not(empty(), 100, 200, 149, 229, 8), 20 * 15);

    lv_draw_label_dsc_t l;
    lv_draw_label_dsc_init(&l);
    l.text = "WWWWWWWWWWWW";
    l.color = rgb(0, 0, 255);
    lv_area_t ta = {100, 200, 149, 229};
    c.set_clip(100, 200, 104, 229); // a 5 px strip left of the red box
    lv_draw_label(&c.layer, &l, &ta);
    EXPECT_GT(c.count_not(empty(), 100, 200, 104, 229, 8), 0);
    EXPECT_EQ(c.count_not(empty(), 105, 200, 109, 229, 8), 0);
}

TEST_P(DrawFormats, Lines)
{
    Canvas c = make(60, 60);
    lv_draw_line_dsc_t d;
    lv_draw_line_dsc_init(&d);
    d.color = rgb(255, 0, 0);
    d.width = 1;
    d.p1 = {10, 20};
    d.p2 = {50, 20};
    lv_draw_line(&c.layer, &d);
    EXPECT_COLOR(c.at(10, 20), {255, 0, 0, 255}, 8); // both end pixels covered
    EXPECT_COLOR(c.at(50, 20), {255, 0, 0, 255}, 8);
    EXPECT_COLOR(c.at(30, 19), empty());
    EXPECT_COLOR(c.at(30, 21), empty());
    EXPECT_COLOR(c.at(52, 20), empty());

    // Thick vertical line with round ends reaches past its end points by half its width.
    d.width = 8;
    d.p1 = {30, 30};
    d.p2 = {30, 45};
    d.round_start = d.round_end = 1;
    d.color = rgb(0, 0, 255);
    lv_draw_line(&c.layer, &d);
    EXPECT_COLOR(c.at(30, 37), {0, 0, 255, 255}, 8);
    EXPECT_COLOR(c.at(27, 37), {0, 0, 255, 255}, 8);
    EXPECT_COLOR(c.at(30, 27), {0, 0, 255, 255}, 60);
    EXPECT_COLOR(c.at(30, 48), {0, 0, 255, 255}, 60);
    EXPECT_COLOR(c.at(26, 27), empty(), 60); // corner outside the round cap
    // Butt ends stop at the end points.
    Canvas b = make(60, 60);
    d.round_start = d.round_end = 0;
    lv_draw_line(&b.layer, &d);
    EXPECT_COLOR(b.at(30, 28), empty());
    EXPECT_COLOR(b.at(26, 30), {0, 0, 255, 255}, 8);

    // Dashes: 4 on, 4 off along a horizontal line.
    Canvas s = make(60, 10);
    lv_draw_line_dsc_init(&d);
    d.color = rgb(255, 0, 0);
    d.width = 1;
    d.dash_width = 4;
    d.dash_gap = 4;
    d.p1 = {0, 5};
    d.p2 = {40, 5};
    lv_draw_line(&s.layer, &d);
    EXPECT_COLOR(s.at(1, 5), {255, 0, 0, 255}, 40);
    EXPECT_COLOR(s.at(6, 5), empty(), 40);
    EXPECT_COLOR(s.at(9, 5), {255, 0, 0, 255}, 40);
}

TEST_P(DrawFormats, Arcs)
{
    Canvas c = make(100, 100);
    lv_draw_arc_dsc_t d;
    lv_draw_arc_dsc_init(&d);
    d.center = {50, 50};
    d.radius = 40;
    d.width = 10;
    d.color = rgb(255, 0, 0);
    d.start_angle = 0; // 3 o'clock, clockwise to 6 o'clock
    d.end_angle = 90;
    lv_draw_arc(&c.layer, &d);
    const Rgba red{255, 0, 0, 255};
    EXPECT_COLOR(c.at(50 + 35, 52), red, 8);      // start region, on the ring
    EXPECT_COLOR(c.at(52, 50 + 35), red, 8);      // end region (bottom)
    EXPECT_COLOR(c.at(50 + 25, 50 + 25), red, 8); // 45 degrees: r = 35.4
    EXPECT_COLOR(c.at(50, 50), empty());          // centre is not filled
    EXPECT_COLOR(c.at(50 - 35, 50), empty());     // 180 degrees: not part of the arc
    EXPECT_COLOR(c.at(50, 50 - 35), empty());     // 270 degrees
    EXPECT_COLOR(c.at(50 + 35, 47), empty());     // just before the butt start

    // Rounded ends reach past the start angle.
    Canvas r = make(100, 100);
    d.rounded = 1;
    lv_draw_arc(&r.layer, &d);
    EXPECT_COLOR(r.at(50 + 35, 47), red, 30);

    // Wrapping angles and full circles.
    Canvas f = make(100, 100);
    d.rounded = 0;
    d.start_angle = 270;
    d.end_angle = 270 + 360;
    lv_draw_arc(&f.layer, &d);
    for (int deg = 0; deg < 360; deg += 45) {
        int x = 50 + (int)std::lround(35 * std::cos(deg * M_PI / 180));
        int y = 50 + (int)std::lround(35 * std::sin(deg * M_PI / 180));
        EXPECT_COLOR(f.at(x, y), red, 8) << deg;
    }
    Canvas w = make(100, 100);
    d.start_angle = 315;
    d.end_angle = 45; // passes through 0
    lv_draw_arc(&w.layer, &d);
    EXPECT_COLOR(w.at(85, 50), red, 8);
    EXPECT_COLOR(w.at(15, 50), empty());
}

TEST_P(DrawFormats, LabelTextColourAlignAndRecolor)
{
    const lv_font_t *f = &lv_font_montserrat_20;
    Canvas c = make(200, 40);
    lv_draw_label_dsc_t d;
    lv_draw_label_dsc_init(&d);
    d.font = f;
    d.text = "HH";
    d.color = rgb(0, 0, 255);
    lv_area_t a = {0, 0, 199, 39};
    int32_t tw = lv_text_get_width("HH", 2, f, 0);
    struct {
        lv_text_align_t align;
        int32_t x1;
    } table[] = {{LV_TEXT_ALIGN_LEFT, 0}, {LV_TEXT_ALIGN_CENTER, (200 - tw) / 2}, {LV_TEXT_ALIGN_RIGHT, 200 - tw}};
    for (auto &row : table) {
        Canvas k = make(200, 40);
        d.align = row.align;
        lv_draw_label(&k.layer, &d, &a);
        // Ink only within the text's box (glyph side bearings allowed).
        EXPECT_GT(k.count_not(empty(), row.x1, 0, row.x1 + tw - 1, f->line_height - 1), 30) << row.align;
        EXPECT_EQ(k.count_not(empty(), 0, 0, LV_MAX(0, row.x1 - 2), 39),
                  row.x1 > 2 ? 0 : k.count_not(empty(), 0, 0, 0, 39));
        if (row.x1 + tw + 2 < 200) {
            EXPECT_EQ(k.count_not(empty(), row.x1 + tw + 2, 0, 199, 39), 0) << row.align;
        }
        // The base line: 'H' has ink right above it and none below it.
        int base = f->line_height - f->base_line;
        EXPECT_GT(k.count_not(empty(), 0, base - 2, 199, base - 1), 0);
        EXPECT_EQ(k.count_not(empty(), 0, base + 1, 199, 39), 0);
    }
    // Some pixel is fully the text colour.
    d.align = LV_TEXT_ALIGN_LEFT;
    d.text = "#ff0000 H# H";
    d.flag = LV_TEXT_FLAG_RECOLOR;
    lv_draw_label(&c.layer, &d, &a);
    int32_t hw = lv_text_get_width("H", 1, f, 0);
    int reds = 0, blues = 0;
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 100; x++) {
            Rgba p = c.at(x, y);
            if (p.a > 200 && p.r > 220 && p.b < 40) {
                reds++;
                EXPECT_LT(x, hw + 1);
            }
            if (p.a > 200 && p.b > 220 && p.r < 40) {
                blues++;
                EXPECT_GT(x, hw);
            }
        }
    EXPECT_GT(reds, 10);
    EXPECT_GT(blues, 10);
}

TEST_P(DrawFormats, LabelWrapsSelectsAndScrolls)
{
    const lv_font_t *f = &lv_font_montserrat_14;
    const int32_t lh = f->line_height;
    lv_draw_label_dsc_t d;
    lv_draw_label_dsc_init(&d);
    d.font = f;
    d.color = rgb(0, 0, 0);
    d.text = "Alarm Alarm Alarm";
    d.line_space = 4;
    int32_t w = lv_text_get_width("Alarm", 5, f, 0);
    Canvas c = make(200, 100);
    lv_area_t a = {0, 0, w + 4, 99};
    lv_draw_label(&c.layer, &d, &a);
    for (int line = 0; line < 3; line++)
        EXPECT_GT(c.count_not(empty(), 0, line * (lh + 4), w + 4, line * (lh + 4) + lh - 1), 10) << line;
    EXPECT_EQ(c.count_not(empty(), 0, 3 * (lh + 4), 199, 99), 0);

    // Selection: background behind the selected characters.
    Canvas s = make(200, 30);
    d.text = "ABCDEF";
    d.sel_start = 2;
    d.sel_end = 4;
    d.sel_bg_color = rgb(0, 255, 0);
    lv_area_t sa = {0, 0, 199, 29};
    lv_draw_label(&s.layer, &d, &sa);
    int32_t x_c = lv_text_get_width("AB", 2, f, 0);
    int32_t x_e = lv_text_get_width("ABCD", 4, f, 0);
    EXPECT_COLOR(s.at(x_c + 1, 1), {0, 255, 0, 255}, 8);
    EXPECT_COLOR(s.at(x_e - 1, lh - 1), {0, 255, 0, 255}, 8);
    EXPECT_COLOR(s.at(x_c - 2, 1), empty());
    EXPECT_COLOR(s.at(x_e + 3, 1), empty());

    // Offsets move the text.
    Canvas o = make(200, 60);
    d.sel_start = d.sel_end = LV_DRAW_LABEL_NO_TXT_SEL;
    d.ofs_y = 30;
    lv_draw_label(&o.layer, &d, &sa); // area is 30 px high: the text is scrolled out
    EXPECT_EQ(o.count_not(empty(), 0, 0, 199, 59), 0);
}

TEST_P(DrawFormats, SymbolsAndFallbackDraw)
{
    Canvas c = make(60, 30);
    lv_draw_label_dsc_t d;
    lv_draw_label_dsc_init(&d);
    d.text = LV_SYMBOL_BACKSPACE " " LV_SYMBOL_OK;
    d.color = rgb(0, 0, 0);
    lv_area_t a = {0, 0, 59, 29};
    lv_draw_label(&c.layer, &d, &a);
    EXPECT_GT(c.count_not(empty(), 0, 0, 59, 29), 30);
}

INSTANTIATE_TEST_SUITE_P(Formats, DrawFormats,
                         ::testing::Combine(::testing::Values(LV_COLOR_FORMAT_RGB565, LV_COLOR_FORMAT_ARGB8888),
                                            ::testing::Bool()),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param) == LV_COLOR_FORMAT_RGB565 ? "RGB565"
                                                                                                  : "ARGB8888") +
                                    (std::get<1>(info.param) ? "_direct" : "_cairo");
                         });

TEST(Layer, RejectsBadBuffers)
{
    lv_layer_t l;
    uint8_t buf[64];
    lv_area_t a = {0, 0, 3, 3};
    lv_area_t bad = {5, 5, 4, 4};
    EXPECT_EQ(lv_layer_init_buf(&l, nullptr, LV_COLOR_FORMAT_RGB565, 8, &a), LV_RESULT_INVALID);
    EXPECT_EQ(lv_layer_init_buf(&l, buf, LV_COLOR_FORMAT_L8, 4, &a), LV_RESULT_INVALID);
    EXPECT_EQ(lv_layer_init_buf(&l, buf, LV_COLOR_FORMAT_RGB565, 8, &bad), LV_RESULT_INVALID);
    // Drawing on a layer that failed to initialise does nothing.
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    lv_draw_rect(&l, &d, &a);
    lv_draw_rect(nullptr, &d, &a);
    lv_layer_deinit(&l);
}

// An odd RGB565 width gives rows Cairo cannot use: the layer draws into an aligned copy and
// writes it back without touching the bytes after each row.
TEST(Layer, OddWidthRgb565)
{
    const int w = 5, h = 3, stride = 12; // 10 bytes of pixels + 2 bytes the caller keeps
    std::vector<uint8_t> buf(stride * h, 0xAB);
    lv_layer_t l;
    lv_area_t a = {10, 20, 10 + w - 1, 20 + h - 1};
    ASSERT_EQ(lv_layer_init_buf(&l, buf.data(), LV_COLOR_FORMAT_RGB565, 10, &a), LV_RESULT_OK);
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    d.bg_color = lv_color_t{0, 0, 255}; // red
    lv_area_t r = {11, 21, 13, 21};
    lv_draw_rect(&l, &d, &r);
    lv_layer_deinit(&l);
    auto px = [&](int x, int y) { return (uint16_t)(buf[y * 10 + x * 2] | (buf[y * 10 + x * 2 + 1] << 8)); };
    EXPECT_EQ(px(1, 1), 0xF800);
    EXPECT_EQ(px(3, 1), 0xF800);
    EXPECT_EQ(px(0, 1), 0xABAB);
    EXPECT_EQ(px(4, 1), 0xABAB);
    EXPECT_EQ(px(1, 0), 0xABAB);
    EXPECT_EQ(buf[30], 0xAB); // past the last row: untouched
    EXPECT_EQ(lv_layer_init_buf(&l, buf.data(), LV_COLOR_FORMAT_RGB565, 8, &a), LV_RESULT_INVALID); // short rows
}

TEST(Layer, UnpremultiplyRoundTrips)
{
    uint32_t px[4] = {0x80400000u, 0xFF123456u, 0x00000000u, 0x40202020u};
    lv_draw_buf_unpremultiply(px, sizeof(px), 4, 1);
    EXPECT_EQ(px[0], 0x80800000u);
    EXPECT_EQ(px[1], 0xFF123456u);
    EXPECT_EQ(px[2], 0u);
    EXPECT_EQ(px[3], 0x40808080u);
}
