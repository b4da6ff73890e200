/* The widget examples every panel designer knows, rebuilt on a 480 x 320 display with the default theme and
 * held to the reference toolkit's geometry and looks. Sizes that follow from the text font's line height carry
 * the difference of our built-in 14 px font (one line is `dl` px taller than the reference's 16 px); all other
 * figures are the reference's own, within 1 px.
 *
 * TOOLKIT_SCENE_DUMP=<folder> writes each scene's final frame as <folder>/<scene>.ppm to compare by eye. */
#include <gtest/gtest.h>

#include "lvgl.h"
#include "src/test/lv_test_display.h"
#include "src/indev/lv_indev.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

// Builds common LVGL scenes on a test display and checks them in three ways: object boxes,
// resolved style values and single pixels of the drawn frame. A scene creates its widgets on scr,
// calls settle to run the clock and draw, then asserts with expect_boxes, expect_pads and
// is_color. Pixels come from the last drawn frame, so px and row_has_ink mean something only after
// settle or lv_refr_now. Expected sizes are built from dl, which SetUp measures from the default
// font before a test works out its geometry.
class SceneTest : public ::testing::Test
{
  protected:
    // The library and display are set up anew for each test, so styles, screens and timers of one
    // scene can't reach the next.
    void SetUp() override
    {
        lv_init();
        // RGB565 rounds colours, which is why pixel checks go through is_color and its tolerance.
        // The size is repeated as literals in dump and in the expected figures, so they must
        // change together.
        disp = lv_test_display_create(480, 320, LV_COLOR_FORMAT_RGB565);
        ASSERT_NE(disp, nullptr);
        scr = lv_screen_active();
        // A font with a 17 px line gives dl = 1, and a box of two text lines then grows by 2 * dl
        // = 2 px.
        dl = lv_font_get_line_height(lv_font_get_default()) - 16;
    }
    void TearDown() override
    {
        lv_indev_core_deinit();
        lv_deinit();
    }
    /* The reference's run: one second of 16 ms ticks, then a forced refresh. */
    void settle(const char *scene)
    {
        // 62 steps of 16 ms are 992 ms. The small steps let timers and animations, such as the tab
        // view's scroll, run to their end before anything is measured.
        for (int i = 0; i < 62; i++)
            lv_test_run(16);
        // Marks the whole screen dirty so that the refresh draws a complete frame and not just
        // what changed last.
        lv_obj_invalidate(scr);
        lv_refr_now(disp);
        dump(scene);
    }
    // An unset or empty variable, or a file that can't be opened, ends this quietly, so the dump
    // never decides whether a test passes.
    void dump(const char *scene)
    {
        const char *dir = std::getenv("TOOLKIT_SCENE_DUMP");
        if (!dir || !*dir)
            return;
        std::string path = std::string(dir) + "/" + scene + ".ppm";
        FILE *f = std::fopen(path.c_str(), "wb");
        if (!f)
            return;
        // Binary PPM is a text header followed by three bytes per pixel, row by row from the top
        // left. The size written here must equal the loop bounds below, or the picture comes out
        // skewed.
        std::fprintf(f, "P6\n480 320\n255\n");
        for (int32_t y = 0; y < 320; y++)
            for (int32_t x = 0; x < 480; x++) {
                uint32_t c = px(x, y);
                unsigned char rgb[3] = {(unsigned char)(c >> 16), (unsigned char)(c >> 8), (unsigned char)c};
                std::fwrite(rgb, 1, 3, f);
            }
        std::fclose(f);
    }
    // Drops the top byte so that the result compares directly with 0xRRGGBB values.
    uint32_t px(int32_t x, int32_t y) { return lv_test_display_get_pixel(disp, x, y) & 0xFFFFFF; }
    /* Dark text ink in a row range of a column range. */
    bool row_has_ink(int32_t y, int32_t x1, int32_t x2, uint32_t bg)
    {
        for (int32_t x = x1; x <= x2; x++) {
            uint32_t c = px(x, y);
            // Sums the channel distances from bg. Text 0x212121 on 0xF5F5F5 gives 3 * 212 = 636
            // and counts; a faint edge pixel 0xD0D0D0 gives 3 * 37 = 111 and doesn't. The
            // distances are absolute, so light text on a darker band counts too: white on 0x2196F3
            // gives 222 + 105 + 12 = 339.
            int d = std::abs((int)((c >> 16) & 0xFF) - (int)((bg >> 16) & 0xFF)) +
                    std::abs((int)((c >> 8) & 0xFF) - (int)((bg >> 8) & 0xFF)) +
                    std::abs((int)(c & 0xFF) - (int)(bg & 0xFF));
            if (d > 120)
                return true;
        }
        return false;
    }

    lv_display_t *disp = nullptr;
    lv_obj_t *scr = nullptr;
    int32_t dl = 0;
};

/* One object's expected box on the screen; -1 skips a field (text widths depend on the glyphs). */
struct Box {
    const char *what;
    lv_obj_t *obj;
    // For x and y, -1 is an ordinary coordinate; only values below -10000, such as ANY, switch the
    // check off. For w and h any negative value does.
    int32_t x, y, w, h;
};

// Compares absolute screen coordinates, so a nested or scrolled child is given where it appears
// and not relative to its parent. A null object ends the whole call and leaves the remaining boxes
// unchecked, because ASSERT_NE returns from the function.
void expect_boxes(std::initializer_list<Box> boxes)
{
    for (const Box &b : boxes) {
        ASSERT_NE(b.obj, nullptr) << b.what;
        lv_area_t a;
        lv_obj_get_coords(b.obj, &a);
        if (b.x >= -10000) {
            EXPECT_NEAR(a.x1, b.x, 1) << b.what << " x";
        }
        if (b.y >= -10000) {
            EXPECT_NEAR(a.y1, b.y, 1) << b.what << " y";
        }
        if (b.w >= 0) {
            EXPECT_NEAR(lv_area_get_width(&a), b.w, 1) << b.what << " width";
        }
        if (b.h >= 0) {
            EXPECT_NEAR(lv_area_get_height(&a), b.h, 1) << b.what << " height";
        }
    }
}
// Lies below the -10000 limit, so a child scrolled a screen or two off the edge can't be mistaken
// for it. Being negative, it skips a width or height as well.
constexpr int32_t ANY = -20000;

// Filled by position: {10, 10, 16, 16, 4, 4} means 10 above and below, 16 left and right, 4
// between rows and columns.
struct Pads {
    int32_t top, bottom, left, right, row, column;
};
// Reads the main part's style as resolved for the object's current state. There is no tolerance,
// since paddings are set values and not results of layout.
void expect_pads(const char *what, lv_obj_t *obj, Pads p)
{
    EXPECT_EQ(lv_obj_get_style_pad_top(obj, LV_PART_MAIN), p.top) << what;
    EXPECT_EQ(lv_obj_get_style_pad_bottom(obj, LV_PART_MAIN), p.bottom) << what;
    EXPECT_EQ(lv_obj_get_style_pad_left(obj, LV_PART_MAIN), p.left) << what;
    EXPECT_EQ(lv_obj_get_style_pad_right(obj, LV_PART_MAIN), p.right) << what;
    EXPECT_EQ(lv_obj_get_style_pad_row(obj, LV_PART_MAIN), p.row) << what;
    EXPECT_EQ(lv_obj_get_style_pad_column(obj, LV_PART_MAIN), p.column) << what;
}
uint32_t hex(lv_color_t c)
{
    // The conversion puts an opaque alpha in the top byte; it is masked off so that expected
    // values can be written as plain RGB.
    return lv_color_to_u32(c) & 0xFFFFFF;
}
/* A pixel of the RGB565 frame against a colour, within the 565 rounding. */
::testing::AssertionResult is_color(uint32_t px, uint32_t want)
{
    // Checks one channel per round. Red and blue keep 5 bits, a step of 8, so a limit of 10
    // absorbs the rounding, while 0xE0E0E0 and 0xF5F5F5, 21 apart, still differ.
    for (int s = 0; s < 24; s += 8)
        if (std::abs((int)((px >> s) & 0xFF) - (int)((want >> s) & 0xFF)) > 10)
            return ::testing::AssertionFailure() << std::hex << "pixel 0x" << px << ", expected 0x" << want;
    return ::testing::AssertionSuccess();
}

TEST_F(SceneTest, TabViewBarTabsAndPages)
{
    lv_obj_t *tv = lv_tabview_create(scr);
    lv_obj_t *t1 = lv_tabview_add_tab(tv, "Tab 1");
    lv_obj_t *t2 = lv_tabview_add_tab(tv, "Tab 2");
    lv_obj_t *t3 = lv_tabview_add_tab(tv, "Tab 3");
    lv_obj_t *l1 = lv_label_create(t1);
    lv_label_set_text(l1, "This the first tab\n\nIf the content\nof a tab\nbecomes too\nlonger\nthan the\n"
                          "container\nthen it\nautomatically\nbecomes\nscrollable.\n\n\n\nCan you see it?");
    lv_obj_t *l2 = lv_label_create(t2);
    lv_label_set_text(l2, "Second tab");
    lv_obj_t *l3 = lv_label_create(t3);
    lv_label_set_text(l3, "Third tab");
    // The scroll is animated, so the active tab and the scroll offset can be checked only after
    // settle has let it finish.
    lv_obj_scroll_to_view_recursive(l3, LV_ANIM_ON);
    settle("tabview_1");

    EXPECT_EQ(lv_tabview_get_tab_active(tv), 2u) << "scrolling a page's child into view activates its tab";
    lv_obj_t *bar = lv_tabview_get_tab_bar(tv);
    lv_obj_t *content = lv_tabview_get_content(tv);
    lv_obj_t *b3 = lv_tabview_get_tab_button(tv, 2);
    // Three buttons share 480 px, 160 each. The content takes what the bar leaves, 320 - 65 = 255,
    // and the page's label starts 16 px of padding inside it, at 81. The x of a tab's label
    // depends on its glyph widths, hence ANY.
    expect_boxes({
        {"tab bar", bar, 0, 0, 480, 65},
        {"tab button 1", lv_tabview_get_tab_button(tv, 0), 0, 0, 160, 65},
        {"tab button 2", lv_tabview_get_tab_button(tv, 1), 160, 0, 160, 65},
        {"tab button 3", b3, 320, 0, 160, 65},
        {"label of tab 1", lv_obj_get_child(lv_tabview_get_tab_button(tv, 0), 0), ANY, 24, -1, 16 + dl},
        {"label of the active tab", lv_obj_get_child(b3, 0), ANY, 24, -1, 16 + dl},
        {"content", content, 0, 65, 480, 255},
        {"page 3", t3, 0, 65, 480, 255},
        {"label of page 3", l3, 16, 81, -1, 16 + dl},
    });
    // The pages lie side by side, each as wide as the view, so the third one starts at 2 * 480 =
    // 960.
    EXPECT_EQ(lv_obj_get_scroll_x(content), 960);
    expect_pads("page", t1, {16, 16, 16, 16, 16, 16});
    EXPECT_EQ(hex(lv_obj_get_style_bg_color(bar, LV_PART_MAIN)), 0xFFFFFFu);

    /* The active tab: a faint primary tint, a 4 px primary line below, primary text. */
    EXPECT_TRUE(lv_obj_has_state(b3, LV_STATE_CHECKED));
    EXPECT_EQ(lv_obj_get_style_bg_opa(b3, LV_PART_MAIN), 51);
    EXPECT_EQ(hex(lv_obj_get_style_bg_color(b3, LV_PART_MAIN)), 0x2196F3u);
    EXPECT_EQ(lv_obj_get_style_border_width(b3, LV_PART_MAIN), 4);
    EXPECT_EQ(lv_obj_get_style_border_side(b3, LV_PART_MAIN), LV_BORDER_SIDE_BOTTOM);
    // Balances the 4 px line at the bottom, so the active tab's label keeps the same y as the
    // others.
    EXPECT_EQ(lv_obj_get_style_pad_top(b3, LV_PART_MAIN), 4);
    EXPECT_EQ(hex(lv_obj_get_style_text_color(b3, LV_PART_MAIN)), 0x2196F3u);
    EXPECT_EQ(lv_obj_get_style_bg_opa(lv_tabview_get_tab_button(tv, 0), LV_PART_MAIN), LV_OPA_TRANSP);
    /* In the picture: the line under tab 3, the tint above it, and a white bar under tab 1. */
    EXPECT_TRUE(is_color(px(400, 62), 0x2196F3));
    // Opacity 51 of 255 is one fifth: red 255 - 222 / 5 is 211 (0xD3), green 255 - 105 / 5 is 234
    // (0xEA), blue 255 - 12 / 5 is 253 (0xFD).
    EXPECT_TRUE(is_color(px(330, 10), 0xD3EAFD)) << "primary at 51 over white";
    EXPECT_TRUE(is_color(px(10, 10), 0xFFFFFF));
}

TEST_F(SceneTest, CheckBoxColumnCentredAsOneTrack)
{
    lv_obj_set_flex_flow(scr, LV_FLEX_FLOW_COLUMN);
    // The first value centres the stack vertically, the second lines the boxes up at the left of
    // their column, the third centres the column itself on the screen.
    lv_obj_set_flex_align(scr, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER);
    lv_obj_t *cb[4];
    const char *texts[] = {"Apple", "Banana", "Lemon", "Melon\nand a new line"};
    for (int i = 0; i < 4; i++) {
        cb[i] = lv_checkbox_create(scr);
        lv_checkbox_set_text(cb[i], texts[i]);
    }
    // The states may change the looks but not the layout: the expected boxes below make no
    // difference between them.
    lv_obj_add_state(cb[1], LV_STATE_CHECKED);
    lv_obj_add_state(cb[2], LV_STATE_DISABLED);
    lv_obj_add_state(cb[3], (lv_state_t)(LV_STATE_CHECKED | LV_STATE_DISABLED));
    lv_obj_update_layout(cb[3]);
    settle("checkbox_1");

    /* The widest check box sets the track; the track is centred, the boxes start at its left. */
    int32_t widest = 0;
    for (lv_obj_t *c : cb)
        widest = LV_MAX(widest, lv_obj_get_width(c));
    int32_t x = (480 - widest) / 2;
    // A one-line box is as high as its indicator, a text line plus 2 px of padding above and
    // below; the two-line box is as high as its text.
    int32_t h1 = 20 + dl, h2 = 32 + 2 * dl;
    // Three one-line boxes, one two-line box and three 10 px gaps. With dl = 0 that is 60 + 32 +
    // 30 = 122, so the stack starts at (320 - 122) / 2 = 99.
    int32_t y0 = (320 - (3 * h1 + h2 + 30)) / 2;
    expect_boxes({
        {"Apple", cb[0], x, y0, -1, h1},
        {"Banana", cb[1], x, y0 + h1 + 10, -1, h1},
        {"Lemon", cb[2], x, y0 + 2 * (h1 + 10), -1, h1},
        {"Melon", cb[3], x, y0 + 3 * (h1 + 10), -1, h2},
    });
    EXPECT_NEAR(widest, 134, 12) << "glyph widths differ a little, the layout not";
    expect_pads("check box", cb[0], {0, 0, 0, 0, 8, 8});
    EXPECT_EQ(lv_obj_get_style_pad_left(cb[0], LV_PART_INDICATOR), 2);
    EXPECT_EQ(lv_obj_get_style_border_width(cb[0], LV_PART_INDICATOR), 2);
    EXPECT_EQ(lv_obj_get_style_radius(cb[0], LV_PART_INDICATOR), 3);

    /* The two-line text: its first line beside the box, the second below it, with a gap of no ink
     * between them (the lines do not run into each other). */
    lv_area_t a;
    lv_obj_get_coords(cb[3], &a);
    // The text starts after the indicator, a square of side h1, and the 8 px gap, so the scan
    // leaves out the box and its tick.
    int32_t tx1 = a.x1 + h1 + 8, tx2 = a.x2;
    uint32_t bg = px(5, 5);
    int32_t first_ink = -1, last_ink = -1, blank_between = 0;
    // Starts 4 px above the check box and ends 4 px below it, so text drawn too high is seen and
    // makes first_ink smaller than a.y1.
    for (int32_t y = a.y1 - 4; y <= a.y2 + 4; y++) {
        bool ink = row_has_ink(y, tx1, tx2, bg);
        if (ink && first_ink < 0)
            first_ink = y;
        if (ink) {
            // Counts each gap once: ink at row 110 and next at 115 is a jump of 5. The dot of an i
            // can leave a gap too, so the check asks for at least one and the total span is
            // checked as well.
            if (last_ink >= 0 && y - last_ink > 1)
                blank_between++;
            last_ink = y;
        }
    }
    EXPECT_GE(first_ink, a.y1) << "the first line starts inside the check box";
    EXPECT_GE(blank_between, 1) << "the two lines are apart";
    EXPECT_GT(last_ink - first_ink, 16 + dl) << "the second line is below the first";
}

TEST_F(SceneTest, WindowHeaderButtonsTitleAndContent)
{
    lv_obj_t *win = lv_win_create(scr);
    // The order of the add calls is the order in the header, from left to right: the title, added
    // second, stands between the left button and the other two.
    lv_obj_t *b1 = lv_win_add_button(win, LV_SYMBOL_LEFT, 40);
    lv_obj_t *title = lv_win_add_title(win, "A title");
    lv_obj_t *b2 = lv_win_add_button(win, LV_SYMBOL_RIGHT, 40);
    lv_obj_t *b3 = lv_win_add_button(win, LV_SYMBOL_CLOSE, 60);
    lv_obj_t *cont = lv_win_get_content(win);
    lv_obj_t *label = lv_label_create(cont);
    lv_label_set_text(label, "This is\na pretty\nlong text\nto see how\nthe window\nbecomes\nscrollable.\n\n\n"
                             "Some more\ntext to be\nsure it\noverflows. :)");
    settle("win_1");

    lv_obj_t *header = lv_win_get_header(win);
    // From the left, padding 5, button 40 and gap 5 put the title at 50. From the right, 480 - 5 -
    // 60 = 415 is the close button and 415 - 5 - 40 = 370 the one before it. The buttons fill the
    // header's inner height, 65 - 10 = 55.
    expect_boxes({
        {"window", win, 0, 0, 480, 320},
        {"header", header, 0, 0, 480, 65},
        {"left button", b1, 5, 5, 40, 55},
        {"title", title, 50, 25, ANY, -1},
        {"right button", b2, 370, 5, 40, 55},
        {"close button", b3, 415, 5, 60, 55},
        {"content", cont, 0, 65, 480, 255},
        {"content label", label, 16, 81, -1, -1},
    });
    // It runs from 50 to the gap before the right button: 370 - 5 - 50 = 315. No glyph width
    // enters, so the value is exact.
    EXPECT_EQ(lv_obj_get_width(title), 315) << "the title grows into the rest of the row";
    expect_pads("header", header, {5, 5, 5, 5, 5, 5});
    expect_pads("content", cont, {16, 16, 16, 16, 16, 16});
    expect_pads("header button", b1, {10, 10, 16, 16, 4, 4});
    EXPECT_EQ(lv_obj_get_style_radius(b1, LV_PART_MAIN), 10);
    EXPECT_EQ(hex(lv_obj_get_style_bg_color(header, LV_PART_MAIN)), 0xE0E0E0u);
    EXPECT_EQ(hex(lv_obj_get_style_bg_color(cont, LV_PART_MAIN)), 0xF5F5F5u);
    EXPECT_EQ(lv_obj_get_style_bg_opa(win, LV_PART_MAIN), LV_OPA_TRANSP) << "the window draws no background";
    EXPECT_TRUE(lv_obj_get_style_clip_corner(win, LV_PART_MAIN));
}

TEST_F(SceneTest, ListSectionsButtonsAndClippedCorners)
{
    lv_obj_t *list = lv_list_create(scr);
    lv_obj_set_size(list, 180, 220);
    lv_obj_center(list);
    lv_obj_t *file = lv_list_add_text(list, "File");
    lv_obj_t *bnew = lv_list_add_button(list, LV_SYMBOL_FILE, "New");
    lv_obj_t *bopen = lv_list_add_button(list, LV_SYMBOL_DIRECTORY, "Open");
    lv_list_add_button(list, LV_SYMBOL_SAVE, "Save");
    lv_list_add_button(list, LV_SYMBOL_CLOSE, "Delete");
    lv_list_add_button(list, LV_SYMBOL_EDIT, "Edit");
    lv_obj_t *conn = lv_list_add_text(list, "Connectivity");
    lv_list_add_button(list, LV_SYMBOL_BLUETOOTH, "Bluetooth");
    lv_list_add_button(list, LV_SYMBOL_GPS, "Navigation");
    lv_list_add_button(list, LV_SYMBOL_USB, "USB");
    lv_list_add_button(list, LV_SYMBOL_BATTERY_FULL, "Battery");
    lv_list_add_text(list, "Exit");
    lv_list_add_button(list, LV_SYMBOL_OK, "Apply");
    lv_list_add_button(list, LV_SYMBOL_CLOSE, "Close");
    settle("list_1");

    // A section text is one bare line. A button adds 10 px above and below and a 1 px separator:
    // 16 + 20 + 1 = 37.
    int32_t th = 16 + dl, bh = 37 + dl;
    // The list is centred, at (480 - 180) / 2 = 150 and (320 - 220) / 2 = 50. Border 2 and side
    // padding 16 move the rows in to 168 and leave 180 - 36 = 144 px. There is no vertical
    // padding, so the first row is at 52. Five buttons, New to Edit, lie between the two section
    // texts.
    expect_boxes({
        {"list", list, 150, 50, 180, 220},
        {"text File", file, 168, 52, 144, th},
        {"button New", bnew, 168, 52 + th, 144, bh},
        {"button Open", bopen, 168, 52 + th + bh, 144, bh},
        {"text Connectivity", conn, 168, 52 + th + 5 * bh, 144, th},
        {"icon of New", lv_obj_get_child(bnew, 0), 178, 62 + th, -1, th},
    });
    lv_obj_t *icon = lv_obj_get_child(bnew, 0), *lbl = lv_obj_get_child(bnew, 1);
    EXPECT_EQ(lv_obj_get_x(lbl), lv_obj_get_x(icon) + lv_obj_get_width(icon) + 10) << "label 10 px after the icon";
    // Both sides count from the left of the button's content area, so equality means that the
    // label ends exactly at the right padding.
    EXPECT_EQ(lv_obj_get_x(lbl) + lv_obj_get_width(lbl), lv_obj_get_content_width(bnew))
        << "the label grows to the end of the row";

    expect_pads("list", list, {0, 0, 16, 16, 0, 0});
    EXPECT_EQ(lv_obj_get_style_border_width(list, LV_PART_MAIN), 2);
    EXPECT_EQ(lv_obj_get_style_radius(list, LV_PART_MAIN), 7);
    EXPECT_TRUE(lv_obj_get_style_clip_corner(list, LV_PART_MAIN));
    expect_pads("section text", file, {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(hex(lv_obj_get_style_bg_color(file, LV_PART_MAIN)), 0xE0E0E0u);
    EXPECT_EQ(hex(lv_obj_get_style_text_color(file, LV_PART_MAIN)), 0x212121u);
    // Widens the drawing but not the layout: the box stays at 168 while its grey background is
    // drawn from 152.
    EXPECT_EQ(lv_obj_get_style_transform_width(file, LV_PART_MAIN), 16);
    expect_pads("list button", bnew, {10, 10, 10, 10, 0, 10});
    EXPECT_EQ(lv_obj_get_style_border_side(bnew, LV_PART_MAIN), LV_BORDER_SIDE_BOTTOM);

    /* The grey band of a section runs over the list's side padding, to the border; the separator
     * under a button stops at the padding. */
    EXPECT_TRUE(is_color(px(155, 60), 0xE0E0E0));
    // The last pixel row of the New button; with dl = 0 it is 52 + 16 + 37 - 1 = 104.
    int32_t sep_y = 52 + th + bh - 1;
    EXPECT_TRUE(is_color(px(200, sep_y), 0xE0E0E0));
    EXPECT_TRUE(is_color(px(160, sep_y), 0xFFFFFF));
}

TEST_F(SceneTest, RollerRowsCentredInTheirBandAndCutRowsDrawn)
{
    lv_obj_t *r = lv_roller_create(scr);
    // January, the first option, is selected at the start. Infinite mode wraps the list, so
    // December and November stand above it; without the wrap there would be no text at the top
    // edge.
    lv_roller_set_options(r, "January\nFebruary\nMarch\nApril\nMay\nJune\nJuly\nAugust\nSeptember\nOctober\nNovember\n"
                             "December",
                          LV_ROLLER_MODE_INFINITE);
    // With the selected row in the middle, four visible rows leave one and a half on either side,
    // which is what puts a cut row at both edges.
    lv_roller_set_visible_row_count(r, 4);
    lv_obj_center(r);
    settle("roller_1");

    // A text line plus the 16 px line space. With dl = 0, four rows and two 2 px borders make 4 *
    // 32 + 4 = 132, so the roller starts at (320 - 132) / 2 = 94.
    int32_t pitch = 32 + dl;
    int32_t h = 4 * pitch + 4;
    expect_boxes({{"roller", r, ANY, (320 - h) / 2, -1, h}});
    EXPECT_NEAR(lv_obj_get_width(r), 119, 8);
    expect_pads("roller", r, {16, 16, 16, 16, 10, 10});
    EXPECT_EQ(lv_obj_get_style_radius(r, LV_PART_MAIN), 7);
    EXPECT_EQ(lv_obj_get_style_text_line_space(r, LV_PART_MAIN), 16);

    lv_area_t a;
    lv_obj_get_coords(r, &a);
    /* The selected band is the middle of the content area. */
    int32_t mid = (a.y1 + 2 + 16 + a.y2 - 2 - 16 + 1) / 2;
    // With a pitch of 32 and mid at 160 the band is 144 to 175, both ends included.
    int32_t band1 = mid - pitch / 2, band2 = band1 + pitch - 1;
    EXPECT_TRUE(is_color(px(a.x1 + 20, band1 + 1), 0x2196F3));
    /* "January" ink sits in the middle of the band: as much room above as below. */
    int32_t ink1 = -1, ink2 = -1;
    // The background is the band's own colour, taken near its left edge above the glyphs, so the
    // text is found by contrast whatever its colour.
    for (int32_t y = band1; y <= band2; y++)
        if (row_has_ink(y, a.x1 + 4, a.x2 - 4, px(a.x1 + 4, band1 + 1))) {
            if (ink1 < 0)
                ink1 = y;
            ink2 = y;
        }
    // Without ink both marks stay -1 and the comparison below would measure nothing, so the test
    // stops here.
    ASSERT_GE(ink1, 0);
    EXPECT_NEAR(ink1 - band1, band2 - ink2, 5) << "band " << band1 << ".." << band2 << " ink " << ink1 << ".." << ink2;
    /* The rows cut by the roller's top and bottom edges are drawn ("November", "March"). */
    bool top_cut = false, bottom_cut = false;
    // Searches the 8 rows just inside the border. With dl = 0 these are 96 to 103, while
    // December's text begins only at 120, so ink here belongs to November.
    for (int32_t y = a.y1 + 2; y < a.y1 + 2 + 8; y++)
        top_cut = top_cut || row_has_ink(y, a.x1 + 4, a.x2 - 4, 0xFFFFFF);
    for (int32_t y = a.y2 - 2 - 8; y <= a.y2 - 2; y++)
        bottom_cut = bottom_cut || row_has_ink(y, a.x1 + 4, a.x2 - 4, 0xFFFFFF);
    EXPECT_TRUE(top_cut);
    EXPECT_TRUE(bottom_cut);
}

TEST_F(SceneTest, MenuPagesAndRows)
{
    lv_obj_t *menu = lv_menu_create(scr);
    lv_obj_set_size(menu, 480, 320);
    lv_obj_center(menu);
    lv_obj_t *sub = lv_menu_page_create(menu, nullptr);
    lv_obj_t *c = lv_menu_cont_create(sub);
    lv_label_set_text(lv_label_create(c), "Hello, I am hiding here");
    lv_obj_t *main_page = lv_menu_page_create(menu, nullptr);
    lv_obj_t *rows[3];
    lv_obj_t *labels[3];
    const char *texts[] = {"Item 1", "Item 2", "Item 3 (Click me!)"};
    for (int i = 0; i < 3; i++) {
        rows[i] = lv_menu_cont_create(main_page);
        labels[i] = lv_label_create(rows[i]);
        lv_label_set_text(labels[i], texts[i]);
    }
    // Links the third row to the sub page. No click is sent, so the main page stays on view.
    lv_menu_set_load_page_event(menu, rows[2], sub);
    lv_menu_set_page(menu, main_page);
    settle("menu_1");

    // One text line with 10 px of padding above and below: 16 + 20 = 36. The rows follow without a
    // gap, so with dl = 0 row 3 starts at 72 and its label at 82.
    int32_t rh = 36 + dl;
    expect_boxes({
        {"menu", menu, 0, 0, 480, 320},
        {"row 1", rows[0], 0, 0, 480, rh},
        {"row 2", rows[1], 0, rh, 480, rh},
        {"row 3", rows[2], 0, 2 * rh, 480, rh},
        {"label 1", labels[0], 10, 10, -1, 16 + dl},
        {"label 3", labels[2], 10, 2 * rh + 10, -1, 16 + dl},
    });
    EXPECT_EQ(hex(lv_obj_get_style_bg_color(menu, LV_PART_MAIN)), 0xFFFFFFu);
    EXPECT_TRUE(lv_obj_get_style_clip_corner(menu, LV_PART_MAIN));
    expect_pads("main page", main_page, {0, 0, 0, 0, 0, 0});
    expect_pads("row", rows[0], {10, 10, 10, 10, 10, 10});
    // This point lies below the third row, which ends at 3 * rh, so no text is hit.
    EXPECT_TRUE(is_color(px(300, 200), 0xFFFFFF)) << "the main page is white";
}

/* The defaults of the widgets every panel uses, from the reference's ordinary examples. */
TEST_F(SceneTest, OrdinaryDefaults)
{
    expect_pads("screen", scr, {0, 0, 0, 0, 10, 10});
    lv_obj_t *plain = lv_obj_create(scr);
    expect_pads("plain object", plain, {16, 16, 16, 16, 10, 10});
    EXPECT_EQ(lv_obj_get_style_radius(plain, LV_PART_MAIN), 7);
    EXPECT_EQ(lv_obj_get_style_border_width(plain, LV_PART_MAIN), 2);

    lv_obj_t *btn = lv_button_create(scr);
    lv_obj_t *bl = lv_label_create(btn);
    lv_label_set_text(bl, "Button");
    lv_obj_t *dd = lv_dropdown_create(scr);
    lv_dropdown_set_options(dd, "Apple\nBanana\nOrange");
    lv_obj_t *ta = lv_textarea_create(scr);
    lv_textarea_set_one_line(ta, true);
    lv_obj_t *kb = lv_keyboard_create(scr);
    lv_obj_t *sw = lv_switch_create(scr);
    lv_obj_t *sl = lv_slider_create(scr);
    lv_obj_t *bm = lv_buttonmatrix_create(scr);
    // This test draws no frame. The sizes read below are valid only after this layout pass.
    lv_obj_update_layout(scr);

    expect_pads("button", btn, {10, 10, 16, 16, 4, 4});
    EXPECT_EQ(lv_obj_get_style_radius(btn, LV_PART_MAIN), 10);
    EXPECT_EQ(lv_obj_get_style_shadow_offset_y(btn, LV_PART_MAIN), 2);
    EXPECT_EQ(lv_obj_get_height(btn), 36 + dl);
    // The button fits its content: the label plus 16 px of padding on each side.
    EXPECT_EQ(lv_obj_get_width(btn), lv_obj_get_width(bl) + 32);

    EXPECT_EQ(lv_obj_get_width(dd), 130);
    // One text line, with 10 px of padding and a 2 px border above and below: 16 + 20 + 4 = 40.
    EXPECT_EQ(lv_obj_get_height(dd), 40 + dl);
    expect_pads("drop-down", dd, {10, 10, 10, 10, 10, 10});
    EXPECT_EQ(lv_obj_get_style_radius(dd, LV_PART_MAIN), 7);
    // The list object exists while closed, so its style can be read before the drop-down is first
    // opened.
    lv_obj_t *list = lv_dropdown_get_list(dd);
    ASSERT_NE(list, nullptr);
    lv_obj_t *top = lv_display_get_layer_top(disp);
    EXPECT_EQ(lv_obj_get_parent(list), scr) << "a closed list waits on the drop-down's screen";
    expect_pads("drop-down list", list, {16, 16, 16, 16, 10, 10});
    EXPECT_EQ(lv_obj_get_style_radius(list, LV_PART_MAIN), 7);
    EXPECT_TRUE(lv_obj_get_style_clip_corner(list, LV_PART_MAIN));
    EXPECT_EQ(hex(lv_obj_get_style_text_color(list, LV_PART_MAIN)), 0x212121u);
    // Opening moves the same list object to the top layer and closing moves it back, so the
    // pointer stays good through both.
    lv_dropdown_open(dd);
    EXPECT_EQ(lv_obj_get_parent(list), top) << "an open list is above everything";
    lv_dropdown_close(dd);
    EXPECT_EQ(lv_obj_get_parent(list), scr);
    lv_obj_delete(dd);
    EXPECT_EQ(lv_obj_get_child_count(top), 0u) << "the list goes with its drop-down";

    EXPECT_EQ(lv_obj_get_style_radius(ta, LV_PART_MAIN), 7);
    expect_pads("text area", ta, {10, 10, 10, 10, 10, 10});
    lv_obj_t *tal = lv_obj_get_child(ta, 0);
    EXPECT_EQ(lv_obj_get_width(tal), lv_obj_get_content_width(ta)) << "an empty one-line label spans the field";

    expect_pads("keyboard", kb, {5, 5, 5, 5, 5, 5});
    EXPECT_EQ(hex(lv_obj_get_style_bg_color(kb, LV_PART_MAIN)), 0xF5F5F5u);
    EXPECT_EQ(lv_obj_get_style_radius(kb, LV_PART_ITEMS), 7);

    EXPECT_EQ(lv_obj_get_style_radius(sw, LV_PART_INDICATOR), LV_RADIUS_CIRCLE) << "unchecked too";
    EXPECT_EQ(lv_obj_get_style_border_width(sl, LV_PART_KNOB), 0);
    EXPECT_EQ(lv_obj_get_style_pad_left(sl, LV_PART_KNOB), 5);

    expect_pads("button matrix", bm, {16, 16, 16, 16, 10, 10});
    EXPECT_EQ(lv_obj_get_style_radius(bm, LV_PART_MAIN), 7);
    EXPECT_EQ(lv_obj_get_style_radius(bm, LV_PART_ITEMS), 10);
}

/* A rounded container with clip corner cuts its children to its outline; without it they show. */
TEST_F(SceneTest, ClipCornerCutsChildrenToTheRoundedOutline)
{
    lv_obj_set_style_bg_color(scr, lv_color_hex(0x000000), 0);
    lv_obj_t *boxes[2];
    for (int i = 0; i < 2; i++) {
        lv_obj_t *cont = lv_obj_create(scr);
        // The containers stand at x = 20 and x = 220 and differ only in the clip flag, which the
        // first one has.
        lv_obj_set_pos(cont, 20 + 200 * i, 20);
        lv_obj_set_size(cont, 150, 150);
        lv_obj_set_style_radius(cont, 40, 0);
        // Without border and padding the child covers its parent exactly, square corners over
        // rounded ones, so the corners alone tell whether clipping took place.
        lv_obj_set_style_border_width(cont, 0, 0);
        lv_obj_set_style_pad_all(cont, 0, 0);
        lv_obj_set_style_clip_corner(cont, i == 0, 0);
        lv_obj_t *child = lv_obj_create(cont);
        lv_obj_set_size(child, 150, 150);
        lv_obj_set_style_radius(child, 0, 0);
        lv_obj_set_style_border_width(child, 0, 0);
        lv_obj_set_style_bg_color(child, lv_color_hex(0xFF0000), 0);
        boxes[i] = cont;
    }
    settle("clip_corner");
    /* The outermost corner pixel: black (the screen) when clipped, red (the child) when not. */
    EXPECT_TRUE(is_color(px(21, 21), 0x000000));
    EXPECT_TRUE(is_color(px(221, 21), 0xFF0000));
    // The opposite corner's circle is centred at (130, 130); 168 is 38 px away on both axes, about
    // 54 px in all.
    EXPECT_TRUE(is_color(px(20 + 149 - 1, 20 + 149 - 1), 0x000000));
    /* Inside the outline the child shows in both. */
    EXPECT_TRUE(is_color(px(95, 95), 0xFF0000));
    EXPECT_TRUE(is_color(px(295, 95), 0xFF0000));
    EXPECT_TRUE(is_color(px(95, 21), 0xFF0000)) << "the straight top edge is not cut";

    /* Redrawing only the child, corners included, keeps the clipped look. */
    lv_obj_invalidate(lv_obj_get_child(boxes[0], 0));
    // The dirty area is the child's, which includes the corners, so the clipping has to be applied
    // in a partial redraw too.
    lv_refr_now(disp);
    EXPECT_TRUE(is_color(px(21, 21), 0x000000));
    EXPECT_TRUE(is_color(px(90, 90), 0xFF0000));
}

} // namespace
