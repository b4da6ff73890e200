// A memory buffer with a layer over it, and pixel probes that read straight colours.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <cairo.h>

#include "lvgl.h"

// Channels run 0 to 255 but are ints, so they print as numbers and not as characters.
struct Rgba {
    int r, g, b, a;
};

inline std::ostream &operator<<(std::ostream &os, const Rgba &c)
{
    return os << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// Tests draw through the public layer in screen coordinates, then probe with at() or count_not(),
// which call finish() first. The layer draws into buf_, so buf_ is sized once, before the layer is
// set up, and never resized.
class Canvas
{
  public:
    Canvas(int w, int h, lv_color_format_t cf, uint32_t fill = 0, int x0 = 0, int y0 = 0) : w_(w), h_(h), cf_(cf)
    {
        bpp_ = cf == LV_COLOR_FORMAT_RGB565 ? 2 : 4;
        // Rows are padded to a multiple of 4 bytes: 5 RGB565 pixels take 10 bytes, giving a stride
        // of 12.
        stride_ = (uint32_t)((w * bpp_ + 3) & ~3);
        buf_.assign((size_t)stride_ * h, 0);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                uint8_t *p = &buf_[(size_t)y * stride_ + (size_t)x * bpp_];
                if (bpp_ == 2) {
                    // The fill is a raw pixel value in the buffer's own format; RGB565 uses its
                    // low 16 bits, low byte first.
                    uint16_t v = (uint16_t)fill;
                    p[0] = (uint8_t)v;
                    p[1] = (uint8_t)(v >> 8);
                } else {
                    *(uint32_t *)p = fill;
                }
            }
        lv_area_t a = {x0, y0, x0 + w - 1, y0 + h - 1};
        EXPECT_EQ(lv_layer_init_buf(&layer, buf_.data(), cf, stride_, &a), LV_RESULT_OK);
        x0_ = x0;
        y0_ = y0;
    }
    // This body runs before the members are destroyed, so buf_ still exists while the layer is
    // torn down.
    ~Canvas() { lv_layer_deinit(&layer); }

    /** Finish drawing; ARGB8888 is turned to straight alpha like the display does. */
    void finish()
    {
        cairo_surface_flush(layer._surface);
        // The conversion works in place, so the flag limits it to one run: 0x80400000 becomes
        // 0x80800000, and a second division would raise red again.
        if (cf_ == LV_COLOR_FORMAT_ARGB8888 && !unpremultiplied_) {
            lv_draw_buf_unpremultiply(buf_.data(), stride_, w_, h_);
            unpremultiplied_ = true;
        }
    }

    /** Colour at screen point (x, y), 8 bits per channel. */
    Rgba at(int x, int y)
    {
        finish();
        x -= x0_;
        y -= y0_;
        EXPECT_TRUE(x >= 0 && y >= 0 && x < w_ && y < h_) << x << "," << y;
        const uint8_t *p = &buf_[(size_t)y * stride_ + (size_t)x * bpp_];
        if (bpp_ == 2) {
            uint16_t v = (uint16_t)(p[0] | (p[1] << 8));
            // Scales 5 and 6 bits to the full range: 0xF800 has red 31, and 31 * 255 / 31 = 255.
            return {((v >> 11) & 0x1F) * 255 / 31, ((v >> 5) & 0x3F) * 255 / 63, (v & 0x1F) * 255 / 31, 255};
        }
        uint32_t v = *(const uint32_t *)p;
        return {(int)((v >> 16) & 0xFF), (int)((v >> 8) & 0xFF), (int)(v & 0xFF),
                cf_ == LV_COLOR_FORMAT_XRGB8888 ? 255 : (int)(v >> 24)};
    }

    /** Count of pixels in the area whose colour differs from `bg` by more than tol in any channel. */
    int count_not(Rgba bg, int x1, int y1, int x2, int y2, int tol = 8)
    {
        int n = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) {
                Rgba c = at(x, y);
                if (std::abs(c.r - bg.r) > tol || std::abs(c.g - bg.g) > tol || std::abs(c.b - bg.b) > tol ||
                    std::abs(c.a - bg.a) > tol)
                    n++;
            }
        return n;
    }

    // Corners are inclusive screen coordinates: 110 to 129 leaves 20 columns.
    void set_clip(int x1, int y1, int x2, int y2) { layer._clip_area = {x1, y1, x2, y2}; }

    lv_layer_t layer{};
    int w_, h_;

  private:
    lv_color_format_t cf_;
    int bpp_;
    uint32_t stride_;
    int x0_ = 0, y0_ = 0;
    bool unpremultiplied_ = false;
    std::vector<uint8_t> buf_;
};

inline ::testing::AssertionResult near_color(Rgba got, Rgba want, int tol = 10)
{
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol &&
        std::abs(got.a - want.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// Variadic because the preprocessor splits a braced colour such as {255, 0, 0, 255} at its commas;
// an optional tolerance may follow.
#define EXPECT_COLOR(got, ...) EXPECT_TRUE(near_color((got), __VA_ARGS__))
