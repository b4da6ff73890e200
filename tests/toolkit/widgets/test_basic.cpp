/* Button, image, line and LED: their API tables, their drawing and (button) their input. */
#include "widget_fixture.h"

#include <lodepng.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using Button = WidgetTest;

TEST_F(Button, PressedLookAndCheckableToggleComeFromInput)
{
    lv_obj_t *b = lv_button_create(scr);
    lv_obj_set_size(b, 100, 40);
    lv_obj_set_pos(b, 20, 20);
    // The button covers 100 x 40 px from 20,20, so the pixel at 70,40 read throughout this test is
    // its middle.
    refresh();
    EXPECT_COLOR_NEAR(px(70, 40), 0x2196F3);

    press_at(70, 40);
    EXPECT_TRUE(lv_obj_has_state(b, LV_STATE_PRESSED));
    refresh();
    EXPECT_COLOR_NEAR(px(70, 40), 0x1976D2);
    release();
    refresh();
    EXPECT_COLOR_NEAR(px(70, 40), 0x2196F3);
    EXPECT_FALSE(lv_obj_has_state(b, LV_STATE_CHECKED)); /* not checkable yet */

    int changes = 0;
    // The counter is passed as user data because the callback cannot capture. It is a local
    // variable, so it only serves events sent while this test runs.
    lv_obj_add_event_cb(
        b, [](lv_event_t *e) { ++*(int *)lv_event_get_user_data(e); }, LV_EVENT_VALUE_CHANGED, &changes);
    lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
    click_at(70, 40);
    EXPECT_TRUE(lv_obj_has_state(b, LV_STATE_CHECKED));
    refresh();
    // Checked has a colour of its own, different from both the normal and the pressed one.
    EXPECT_COLOR_NEAR(px(70, 40), 0x1565C0);
    click_at(70, 40);
    EXPECT_FALSE(lv_obj_has_state(b, LV_STATE_CHECKED));
    EXPECT_EQ(changes, 2);
}

TEST_F(Button, SizesToItsLabel)
{
    lv_obj_t *b = lv_button_create(scr);
    lv_obj_t *l = lv_label_create(b);
    lv_label_set_text(l, "Start pump");
    // Sizes that depend on content are only known after a layout pass, so it must come before the
    // widths and heights are read.
    lv_obj_update_layout(scr);
    /* padding 16 left and right, 10 top and bottom around the label */
    EXPECT_EQ(lv_obj_get_width(b), lv_obj_get_width(l) + 32);
    EXPECT_EQ(lv_obj_get_height(b), lv_obj_get_height(l) + 20);
    EXPECT_FALSE(lv_obj_has_flag(b, LV_OBJ_FLAG_SCROLLABLE));
}

// Gives each test its own temporary directory with one small PNG. The blue quarter makes the
// picture asymmetric, so a wrong position, turn or scale shows up in single pixels.
class Image : public WidgetTest
{
  protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/toolkit_widgets_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        /* 10 x 10: red, with a blue top-left quarter (5 x 5). */
        std::vector<unsigned char> rgba(10 * 10 * 4);
        for (int y = 0; y < 10; y++)
            for (int x = 0; x < 10; x++) {
                // Four bytes per pixel, row after row: x 3, y 2 starts at byte (2 * 10 + 3) * 4 =
                // 92.
                unsigned char *p = &rgba[(y * 10 + x) * 4];
                bool blue = x < 5 && y < 5;
                p[0] = blue ? 0 : 255;
                p[1] = 0;
                p[2] = blue ? 255 : 0;
                p[3] = 255;
            }
        path_ = dir_ + "/red.png";
        // lodepng returns 0 on success and an error number otherwise.
        ASSERT_EQ(lodepng_encode32_file(path_.c_str(), rgba.data(), 10, 10), 0u);
    }
    void TearDown() override
    {
        // A null source drops all cached images, and this must happen while the toolkit is still
        // running. The file is removed before the directory because rmdir only takes an empty one.
        lv_image_cache_drop(nullptr);
        unlink(path_.c_str());
        rmdir(dir_.c_str());
        WidgetTest::TearDown();
    }
    std::string dir_, path_;
};

TEST_F(Image, SourcesSetTheNaturalSize)
{
    lv_obj_t *img = lv_image_create(scr);
    EXPECT_EQ(lv_image_get_src(img), nullptr);
    lv_image_set_src(img, path_.c_str());
    lv_obj_update_layout(scr);
    EXPECT_EQ(lv_obj_get_width(img), 10);
    EXPECT_EQ(lv_obj_get_height(img), 10);
    EXPECT_STREQ((const char *)lv_image_get_src(img), path_.c_str());

    // The same file with a drive letter in front, as the toolkit's file system paths are written.
    // Both forms must open it.
    std::string drive = "A:" + path_;
    lv_image_set_src(img, drive.c_str());
    EXPECT_EQ(lv_image_get_src_width(img), 10);

    // A symbol is text and not a file, so its width comes from the font and only has to be more
    // than zero.
    lv_image_set_src(img, LV_SYMBOL_OK);
    EXPECT_GT(lv_image_get_src_width(img), 0);

    // A file that cannot be opened sets the size to 0 and does not keep that of the previous
    // source.
    lv_image_set_src(img, (dir_ + "/missing.png").c_str());
    EXPECT_EQ(lv_image_get_src_width(img), 0);
    lv_image_set_src(img, nullptr);
    EXPECT_EQ(lv_image_get_src(img), nullptr);
    lv_obj_update_layout(scr);
    EXPECT_EQ(lv_obj_get_width(img), 0);
    refresh(); /* nothing to draw, nothing breaks */
}

TEST_F(Image, TransformSettersNormaliseAndIgnoreForeignObjects)
{
    lv_obj_t *img = lv_image_create(scr);
    lv_image_set_src(img, path_.c_str());
    const struct {
        int32_t set, expect;
    } rotations[] = {{450, 450}, {3610, 10}, {-900, 2700}, {0, 0}};
    for (const auto &r : rotations) {
        lv_image_set_rotation(img, r.set);
        EXPECT_EQ(lv_image_get_rotation(img), r.expect) << r.set;
    }
    // 256 is the natural size, so 512 doubles it, and this setter changes both axes.
    lv_image_set_scale(img, 512);
    EXPECT_EQ(lv_image_get_scale_x(img), 512);
    EXPECT_EQ(lv_image_get_scale_y(img), 512);
    // A scale of 0 is raised to 1, so it can never be used as a zero divisor.
    lv_image_set_scale_y(img, 0);
    EXPECT_EQ(lv_image_get_scale_y(img), 1);
    lv_point_t pv;
    lv_image_get_pivot(img, &pv);
    // Until a pivot is set, it is the middle of the 10 x 10 image.
    EXPECT_EQ(pv.x, 5);
    EXPECT_EQ(pv.y, 5);
    lv_image_set_pivot(img, 0, 3);
    lv_image_get_pivot(img, &pv);
    EXPECT_EQ(pv.x, 0);
    EXPECT_EQ(pv.y, 3);
    lv_image_set_offset_x(img, 4);
    lv_image_set_offset_y(img, -2);
    EXPECT_EQ(lv_image_get_offset_x(img), 4);
    EXPECT_EQ(lv_image_get_offset_y(img), -2);
    lv_image_set_inner_align(img, LV_IMAGE_ALIGN_COVER);
    // 99 is no known alignment, so the call is ignored and the earlier value stays.
    lv_image_set_inner_align(img, (lv_image_align_t)99);
    EXPECT_EQ(lv_image_get_inner_align(img), LV_IMAGE_ALIGN_COVER);
    lv_image_set_antialias(img, false);
    EXPECT_FALSE(lv_image_get_antialias(img));

    lv_obj_t *label = lv_label_create(scr);
    // Neither null nor a label is an image: the setters must do nothing, and the getters must
    // answer with defaults.
    for (lv_obj_t *o : {(lv_obj_t *)nullptr, label}) {
        lv_image_set_src(o, path_.c_str());
        lv_image_set_scale(o, 100);
        lv_image_set_rotation(o, 10);
        lv_image_set_inner_align(o, LV_IMAGE_ALIGN_TILE);
        EXPECT_EQ(lv_image_get_src(o), nullptr);
        EXPECT_EQ(lv_image_get_scale(o), LV_SCALE_NONE);
        EXPECT_EQ(lv_image_get_rotation(o), 0);
    }
    // The label still has its default text, so the image setters did not write into another
    // widget's data.
    EXPECT_STREQ(lv_label_get_text(label), "Text");
}

TEST_F(Image, InnerAlignPlacesAndFillsTheImage)
{
    lv_obj_t *img = lv_image_create(scr);
    lv_image_set_src(img, path_.c_str());
    lv_obj_set_pos(img, 20, 20);
    lv_obj_set_size(img, 40, 40);
    // A display position and the colour expected there. The widget covers 20 to 59 on both axes.
    struct Probe {
        int32_t x, y;
        uint32_t color;
    };
    // Positions are worked out from the widget's corner at 20,20. In the tiled case 52,42 is 32,22
    // inside the widget, which is 2,2 within a tile and so blue; 57,57 is 7,7 within a tile and so
    // red.
    const struct {
        lv_image_align_t align;
        Probe probes[3];
    } cases[] = {
        /* top-left: the blue quarter at the corner, nothing at the far corner */
        {LV_IMAGE_ALIGN_TOP_LEFT, {{22, 22, 0x0000FF}, {27, 27, 0xFF0000}, {55, 55, 0xFFFFFF}}},
        /* centre: the image at 35..44 */
        {LV_IMAGE_ALIGN_CENTER, {{36, 36, 0x0000FF}, {43, 43, 0xFF0000}, {22, 22, 0xFFFFFF}}},
        /* stretched to 40 x 40: the blue quarter fills the top-left 20 x 20 */
        {LV_IMAGE_ALIGN_STRETCH, {{35, 35, 0x0000FF}, {45, 45, 0xFF0000}, {55, 25, 0xFF0000}}},
        /* tiled: the pattern repeats every 10 px */
        {LV_IMAGE_ALIGN_TILE, {{32, 32, 0x0000FF}, {52, 42, 0x0000FF}, {57, 57, 0xFF0000}}},
    };
    for (const auto &c : cases) {
        lv_image_set_inner_align(img, c.align);
        refresh();
        for (const Probe &p : c.probes)
            EXPECT_COLOR_NEAR(px(p.x, p.y), p.color) << " align " << c.align << " at " << p.x << "," << p.y;
    }
}

TEST_F(Image, ScaleAndRotationTransformTheDrawing)
{
    lv_obj_t *img = lv_image_create(scr);
    lv_image_set_src(img, path_.c_str());
    lv_obj_set_pos(img, 50, 50);
    lv_obj_set_style_pad_all(img, 0, 0);
    refresh();
    EXPECT_COLOR_NEAR(px(51, 51), 0x0000FF);
    /* Rotated a half turn about its centre, the blue quarter is at the bottom right. */
    lv_image_set_rotation(img, 1800);
    refresh();
    EXPECT_COLOR_NEAR(px(58, 58), 0x0000FF);
    EXPECT_COLOR_NEAR(px(51, 51), 0xFF0000);
    /* Doubled about its centre, it reaches 5 px beyond the widget. */
    lv_image_set_rotation(img, 0);
    lv_image_set_scale(img, 512);
    refresh();
    // Doubled, the image covers 45 to 64 around its middle at 55. Both pixels lie outside the 50
    // to 59 of the widget, so they only have colour if the drawing is not clipped to it.
    EXPECT_COLOR_NEAR(px(46, 46), 0x0000FF);
    EXPECT_COLOR_NEAR(px(63, 63), 0xFF0000);
}

using Line = WidgetTest;

TEST_F(Line, DrawsThroughCallerPointsWithLineStyles)
{
    // Static because the line keeps the caller's pointer and makes no copy, as the check of
    // lv_line_get_points shows. The array has to live as long as the line uses it.
    static const lv_point_precise_t pts[] = {{0, 5}, {60, 5}, {60, 40}};
    lv_obj_t *line = lv_line_create(scr);
    lv_obj_set_pos(line, 10, 10);
    lv_obj_set_style_line_width(line, 4, 0);
    lv_obj_set_style_line_color(line, lv_color_hex(0x00AA00), 0);
    lv_line_set_points(line, pts, 3);
    EXPECT_EQ(lv_line_get_points(line), pts);
    EXPECT_EQ(lv_line_get_point_count(line), 3u);
    refresh();
    // The largest coordinates plus the line width: 60 + 4 across and 40 + 4 down.
    EXPECT_EQ(lv_obj_get_width(line), 64);
    EXPECT_EQ(lv_obj_get_height(line), 44);
    // With the widget at 10,10 the first segment runs along y 15 and the second along x 70. The
    // third pixel lies in the open area between them.
    EXPECT_COLOR_NEAR(px(40, 15), 0x00AA00);
    EXPECT_COLOR_NEAR(px(70, 35), 0x00AA00);
    EXPECT_COLOR_NEAR(px(40, 35), 0xFFFFFF);

    lv_line_set_y_invert(line, true);
    EXPECT_TRUE(lv_line_get_y_invert(line));
    refresh();
    // Measured from the lower edge: 10 + 44 - 5 = 49.
    EXPECT_COLOR_NEAR(px(40, 49), 0x00AA00); /* y 5 from the bottom of a 44 px widget */

    /* One point or none draws nothing and keeps working. */
    lv_line_set_points(line, pts, 1);
    refresh();
    EXPECT_COLOR_NEAR(px(40, 49), 0xFFFFFF);
    // With no array the count of 5 is not kept, so the next drawing does not read through a null
    // pointer.
    lv_line_set_points(line, nullptr, 5);
    EXPECT_EQ(lv_line_get_point_count(line), 0u);
    refresh();
    lv_line_set_points(nullptr, pts, 3);
    // A screen is not a line, so nothing is stored and its point count stays 0.
    lv_line_set_points(scr, pts, 3);
    EXPECT_EQ(lv_line_get_point_count(scr), 0u);
}

using Led = WidgetTest;

TEST_F(Led, BrightnessIsStoredRawAndSwitchesBetweenOnAndOff)
{
    lv_obj_t *led = lv_led_create(scr);
    EXPECT_EQ(lv_led_get_brightness(led), LV_LED_BRIGHT_MAX);
    // The steps build on each other, so their order matters: each toggle starts from the
    // brightness that the step before it left.
    const struct {
        void (*op)(lv_obj_t *);
        uint8_t expect;
    } steps[] = {
        {lv_led_off, LV_LED_BRIGHT_MIN},
        {lv_led_toggle, 255},
        {lv_led_toggle, 80},
        {lv_led_on, 255},
    };
    for (const auto &s : steps) {
        s.op(led);
        EXPECT_EQ(lv_led_get_brightness(led), s.expect);
    }
    // Lower than LV_LED_BRIGHT_MIN, yet it is kept as given and not raised to that minimum.
    lv_led_set_brightness(led, 10);
    EXPECT_EQ(lv_led_get_brightness(led), 10);
    lv_led_toggle(led); /* dim counts as off */
    EXPECT_EQ(lv_led_get_brightness(led), 255);

    // A label and null are ignored by the setters, and both read back as brightness 0.
    lv_obj_t *label = lv_label_create(scr);
    lv_led_set_brightness(label, 3);
    lv_led_on(nullptr);
    lv_led_set_color(label, lv_color_hex(0x123456));
    EXPECT_EQ(lv_led_get_brightness(label), 0);
    EXPECT_EQ(lv_led_get_brightness(nullptr), 0);
}

TEST_F(Led, DrawsDimmerTowardBlack)
{
    lv_obj_t *led = lv_led_create(scr);
    lv_obj_set_pos(led, 40, 40);
    lv_obj_set_size(led, 30, 30);
    lv_led_set_color(led, lv_color_hex(0xFF0000));
    EXPECT_EQ(lv_color_to_u32(lv_led_get_color(led)), 0xFF0000u);
    // The colour is scaled by brightness / 255. The minimum of 80 turns the red of 255 into 80,
    // which is 0x50, and brightness 0 gives black.
    const struct {
        uint8_t bright;
        uint32_t centre;
    } cases[] = {{255, 0xFF0000}, {LV_LED_BRIGHT_MIN, 0x500000}, {0, 0x000000}};
    for (const auto &c : cases) {
        lv_led_set_brightness(led, c.bright);
        refresh();
        // The middle of the 30 x 30 box that starts at 40,40, far from the rounded edge.
        EXPECT_COLOR_NEAR(px(55, 55), c.centre) << (int)c.bright;
    }
    /* Round: the corner of its box stays background. */
    EXPECT_COLOR_NEAR(px(40, 40), 0xFFFFFF);
}
