// Rendering speed of the drawing primitives: a typical 800x480 operator panel drawn in full each
// frame (backgrounds, borders, shadows, text, bars, arcs, a chart, an image), and text throughput.
#include <benchmark/benchmark.h>

#include <lodepng.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include <cairo.h>

#include "lvgl.h"

namespace
{

// Draws a made-up operator panel with direct draw calls into a layer over a plain pixel buffer,
// without a display or widgets, and measures text drawing and text measuring on their own. The
// small helpers turn a position and size into the inclusive areas the draw calls take. A running
// frame number feeds the panel, so its values, bars and chart move from frame to frame while the
// layout stays put. The icon file is made on first use and shared by later frames.
constexpr int W = 800;
constexpr int H = 480;

// Stores the low byte first, in the blue, green, red order of lv_color_t: 0x2D6CDF becomes {0xDF,
// 0x6C, 0x2D}.
lv_color_t hex(uint32_t c)
{
    return lv_color_t{(uint8_t)c, (uint8_t)(c >> 8), (uint8_t)(c >> 16)};
}

/* A 48x48 PNG icon with a soft alpha edge, written once to a temporary file. */
const std::string &icon_path()
{
    // The string is set once and not changed afterwards, so the character pointer that draw_panel
    // takes from it stays valid between frames.
    static std::string path;
    if (path.empty()) {
        std::vector<uint8_t> rgba(48 * 48 * 4);
        for (int y = 0; y < 48; y++)
            for (int x = 0; x < 48; x++) {
                uint8_t *p = &rgba[(y * 48 + x) * 4];
                int dx = x - 24, dy = y - 24, d2 = dx * dx + dy * dy;
                p[0] = (uint8_t)(x * 5);
                p[1] = (uint8_t)(y * 5);
                p[2] = 200;
                // Opaque within radius 20, half transparent up to radius 24 and clear beyond. For
                // x = 24, y = 2 the squared distance is 484, which gives 128.
                p[3] = d2 < 400 ? 255 : d2 < 576 ? 128 : 0;
            }
        char tmpl[] = "/tmp/toolkit_bench_XXXXXX";
        // mkstemp creates the file to reserve a unique name. The descriptor is closed because the
        // encoder opens the file again by its path.
        int fd = mkstemp(tmpl);
        if (fd >= 0)
            close(fd);
        lodepng_encode32_file(tmpl, rgba.data(), 48, 48);
        // The encoder takes the plain path, while LVGL needs the drive letter in front to find its
        // file driver.
        path = std::string("A:") + tmpl;
    }
    return path;
}

void rect(lv_layer_t *l, int x, int y, int w, int h, uint32_t bg, int radius, int border = 0, int shadow = 0)
{
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    d.bg_color = hex(bg);
    d.radius = radius;
    d.border_width = border;
    d.border_color = hex(0x3A4A5C);
    d.shadow_width = shadow;
    d.shadow_offset_y = shadow ? 3 : 0;
    d.shadow_color = hex(0x000000);
    d.shadow_opa = LV_OPA_40;
    // Area corners are inclusive, hence the - 1: a rectangle at x = 0 with w = 800 ends at 799.
    lv_area_t a = {x, y, x + w - 1, y + h - 1};
    lv_draw_rect(l, &d, &a);
}

// The descriptor holds just the pointer to the text, and draw_panel overwrites its buffer soon
// after the call. This relies on the text having been used by the time lv_draw_label returns.
void text(lv_layer_t *l, int x, int y, int w, int h, const char *t, const lv_font_t *f, uint32_t color,
          lv_text_align_t align = LV_TEXT_ALIGN_LEFT)
{
    lv_draw_label_dsc_t d;
    lv_draw_label_dsc_init(&d);
    d.text = t;
    d.font = f;
    d.color = hex(color);
    d.align = align;
    lv_area_t a = {x, y, x + w - 1, y + h - 1};
    lv_draw_label(l, &d, &a);
}

// Paints back to front, starting with a background over the full area, so nothing of the previous
// frame shows through. The order of the calls decides what lies on top.
void draw_panel(lv_layer_t *l, int frame)
{
    rect(l, 0, 0, W, H, 0x1E2A38, 0);
    rect(l, 0, 0, W, 48, 0x2D6CDF, 0);
    text(l, 0, 12, W, 30, "Pump station 3 - overview", &lv_font_montserrat_24, 0xFFFFFF, LV_TEXT_ALIGN_CENTER);
    char buf[32];
    for (int i = 0; i < 8; i++) { /* value cards */
        int x = 10 + (i % 4) * 195, y = 60 + (i / 4) * 80;
        rect(l, x, y, 180, 70, 0x2A3A4C, 8, 1, 12);
        std::snprintf(buf, sizeof(buf), "Sensor %d", i + 1);
        text(l, x + 10, y + 8, 160, 20, buf, &lv_font_montserrat_14, 0xA0B0C0);
        // For frame = 3 and i = 2 the card reads "23.3 bar". The modulo keeps the whole part below
        // 1000.
        std::snprintf(buf, sizeof(buf), "%d.%d bar", (frame * 7 + i) % 1000, frame % 10);
        text(l, x + 10, y + 34, 160, 30, buf, &lv_font_montserrat_26, 0xFFFFFF, LV_TEXT_ALIGN_RIGHT);
    }
    for (int i = 0; i < 4; i++) { /* bars */
        int x = 10 + i * 195;
        rect(l, x, 230, 180, 16, 0x3A4A5C, LV_RADIUS_CIRCLE);
        // The extra 16 equals the bar height, so a value of 0 still gives a full round cap. For
        // frame = 10 and i = 2 the value is 52 and the width 93 + 16 = 109.
        rect(l, x, 230, 180 * ((frame * 3 + i * 11) % 100) / 100 + 16, 16, 0x2D9CDF, LV_RADIUS_CIRCLE);
    }
    for (int i = 0; i < 2; i++) { /* arcs and sliders */
        lv_draw_arc_dsc_t a;
        lv_draw_arc_dsc_init(&a);
        a.center = {65 + i * 130, 315};
        a.radius = 55;
        a.width = 10;
        // The end angle is smaller than the start, so the ring runs through 0 and covers 270
        // degrees.
        a.start_angle = 135;
        a.end_angle = 45;
        a.color = hex(0x3A4A5C);
        a.rounded = 1;
        lv_draw_arc(l, &a);
        // One tenth of the ring is 27 degrees: the first arc shows four tenths and ends at 243,
        // the second six tenths and ends at 297. The other descriptor fields carry over from the
        // ring drawn just before.
        a.end_angle = 135 + 27 * (4 + i * 2);
        a.color = hex(0x2D9CDF);
        lv_draw_arc(l, &a);
        rect(l, 290, 270 + i * 40, 200, 14, 0x3A4A5C, LV_RADIUS_CIRCLE);
        rect(l, 290, 270 + i * 40, 50 + i * 100, 14, 0x2D9CDF, LV_RADIUS_CIRCLE);
        // The knob starts 6 pixels above the 14 pixel track and is 26 high, so both share the same
        // vertical centre.
        rect(l, 280 + 50 + i * 100, 264 + i * 40, 26, 26, 0xFFFFFF, LV_RADIUS_CIRCLE, 0, 6);
    }
    /* chart: frame, division lines, a 100-point series */
    rect(l, 510, 260, 280, 100, 0x2A3A4C, 6, 1);
    lv_draw_line_dsc_t ln;
    lv_draw_line_dsc_init(&ln);
    ln.color = hex(0x3A4A5C);
    for (int i = 1; i < 5; i++) {
        ln.p1 = {512, 260 + i * 20};
        ln.p2 = {787, 260 + i * 20};
        lv_draw_line(l, &ln);
    }
    ln.color = hex(0xFF8800);
    ln.width = 2;
    for (int i = 0; i < 99; i++) {
        // Points are 2.7 pixels apart, kept in integers by multiplying before dividing: x runs
        // from 515 to 782. Values 0 to 99 map to y 350 to 271. The end of one segment uses the
        // same formula as the start of the next, so the 99 segments join up.
        ln.p1 = {515 + i * 27 / 10, 350 - ((i * 37 + frame) % 100) * 80 / 100};
        ln.p2 = {515 + (i + 1) * 27 / 10, 350 - (((i + 1) * 37 + frame) % 100) * 80 / 100};
        lv_draw_line(l, &ln);
    }
    for (int i = 0; i < 12; i++) { /* buttons */
        int x = 10 + (i % 6) * 130, y = 380 + (i / 6) * 50;
        rect(l, x, y, 110, 44, 0x2D6CDF, 6, 0, 6);
        std::snprintf(buf, sizeof(buf), "Valve %d", i + 1);
        text(l, x, y + 13, 110, 20, buf, &lv_font_montserrat_14, 0xFFFFFF, LV_TEXT_ALIGN_CENTER);
    }
    lv_draw_image_dsc_t img;
    lv_draw_image_dsc_init(&img);
    img.src = icon_path().c_str();
    lv_area_t ia = {740, 0, 787, 47};
    lv_draw_image(l, &img, &ia);
}

void BM_PanelFrame(benchmark::State &state)
{
    const lv_color_format_t cf = (lv_color_format_t)state.range(0);
    const int bpp = cf == LV_COLOR_FORMAT_RGB565 ? 2 : 4;
    std::vector<uint8_t> fb((size_t)W * H * bpp);
    lv_layer_t layer;
    lv_area_t screen = {0, 0, W - 1, H - 1};
    if (lv_layer_init_buf(&layer, fb.data(), cf, W * bpp, &screen) != LV_RESULT_OK) {
        state.SkipWithError("layer");
        return;
    }
    int frame = 0;
    // This frame is drawn before timing starts.
    draw_panel(&layer, frame++); /* warm the glyph, image and shadow caches */
    for (auto _ : state) {
        draw_panel(&layer, frame++);
        // Cairo may hold back drawing, so the surface must be flushed before the pixels are
        // touched directly.
        cairo_surface_flush(layer._surface);
        // Cairo keeps ARGB pixels premultiplied, so the conversion to straight alpha is part of
        // the frame cost. It works in place, which is fine for the next frame because that one
        // starts with an opaque background.
        if (cf == LV_COLOR_FORMAT_ARGB8888)
            lv_draw_buf_unpremultiply(fb.data(), W * 4, W, H);
        benchmark::ClobberMemory();
    }
    if (const char *dump = std::getenv("PANEL_DUMP")) { /* a PPM of the last frame, to look at */
        if (FILE *f = std::fopen(dump, "wb")) {
            std::fprintf(f, "P6 %d %d 255\n", W, H);
            for (int i = 0; i < W * H; i++) {
                uint8_t rgb[3];
                if (bpp == 2) {
                    // The 5 and 6 bit channels move to the top of their bytes and the low bits
                    // stay zero, so white comes out as 248, 252, 248.
                    uint16_t c = ((uint16_t *)fb.data())[i];
                    rgb[0] = (uint8_t)((c >> 11) << 3);
                    rgb[1] = (uint8_t)(((c >> 5) & 63) << 2);
                    rgb[2] = (uint8_t)((c & 31) << 3);
                } else {
                    uint32_t c = ((uint32_t *)fb.data())[i];
                    rgb[0] = (uint8_t)(c >> 16);
                    rgb[1] = (uint8_t)(c >> 8);
                    rgb[2] = (uint8_t)c;
                }
                std::fwrite(rgb, 1, 3, f);
            }
            std::fclose(f);
        }
    }
    lv_layer_deinit(&layer);
    // Given per iteration: the library multiplies the 384000 pixels by the iteration count and
    // divides by the time.
    state.counters["pixels/s"] = benchmark::Counter((double)W * H, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PanelFrame)->Arg(LV_COLOR_FORMAT_RGB565)->Arg(LV_COLOR_FORMAT_ARGB8888)->Unit(benchmark::kMillisecond);

const char *kParagraph =
    "Pump 3 tripped on high motor temperature at 14:02. Operator acknowledged the alarm and switched "
    "to the standby pump. Flow restored to 42.5 m3/h within two minutes; tank level steady at 71 %. "
    "Maintenance ticket opened for bearing inspection, next check scheduled for the morning shift. ";

void BM_TextDraw(benchmark::State &state)
{
    const lv_font_t *font = lv_font_get_builtin((int32_t)state.range(0));
    std::vector<uint16_t> fb((size_t)W * H);
    lv_layer_t layer;
    lv_area_t screen = {0, 0, W - 1, H - 1};
    lv_layer_init_buf(&layer, fb.data(), LV_COLOR_FORMAT_RGB565, W * 2, &screen);
    /* As much text as fills the screen, so every glyph counted is drawn. */
    std::string text;
    while (text.size() < 8000)
        text += kParagraph;
    size_t pos = 0;
    // Walks the text line by line as wrapped at the screen width and stops before a line that
    // would cross the bottom edge. pos ends as the byte offset just past the last line that fits,
    // and the text is cut there.
    for (int32_t y = 0; y + font->line_height <= H && pos < text.size(); y += font->line_height)
        pos += lv_text_get_next_line(text.c_str() + pos, font, 0, W, nullptr, LV_TEXT_FLAG_NONE);
    text.resize(pos);
    lv_draw_label_dsc_t d;
    lv_draw_label_dsc_init(&d);
    d.text = text.c_str();
    d.font = font;
    d.color = hex(0xFFFFFF);
    // Counts encoded characters rather than bytes, after the cut, so that the rate matches the
    // text drawn.
    const double glyphs = (double)lv_text_get_encoded_length(d.text);
    for (auto _ : state) {
        lv_draw_label(&layer, &d, &screen);
        benchmark::ClobberMemory();
    }
    lv_layer_deinit(&layer);
    state.counters["glyphs/s"] = benchmark::Counter(glyphs, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TextDraw)->Arg(14)->Arg(26)->Unit(benchmark::kMicrosecond);

void BM_TextMeasure(benchmark::State &state)
{
    std::string text;
    while (text.size() < 2000)
        text += kParagraph;
    const double glyphs = (double)lv_text_get_encoded_length(text.c_str());
    for (auto _ : state) {
        lv_point_t sz;
        // Wraps at 300 pixels with a line spacing of 2. No layer is involved, so this is the cost
        // of layout alone.
        lv_text_get_size(&sz, text.c_str(), &lv_font_montserrat_14, 0, 2, 300, LV_TEXT_FLAG_NONE);
        benchmark::DoNotOptimize(sz);
    }
    state.counters["glyphs/s"] = benchmark::Counter(glyphs, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TextMeasure)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
