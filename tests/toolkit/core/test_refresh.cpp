// Dirty areas, flushes and pixels of the refresh.
#include "toolkit_fixture.h"

#include <vector>

namespace
{
// Gives the tests an opaque black screen with nothing left to draw and an empty flush log, so
// whatever is flushed later comes from the test's own changes.
class RefreshTest : public ToolkitTest
{
  protected:
    void SetUp() override
    {
        // Has to come first, since it provides the screen and display that the lines below use.
        ToolkitTest::SetUp();
        lv_obj_remove_style_all(scr);
        lv_obj_set_style_bg_color(scr, lv_color_hex(0x000000), 0);
        // Removing the styles leaves the background transparent, so the colour alone would not
        // show.
        lv_obj_set_style_bg_opa(scr, LV_OPA_COVER, 0);
        settle();
    }
    /* Draw whatever is pending and forget the flushes. */
    void settle()
    {
        // The refresh must come before the clearing, or its flushes would stay in the log and be
        // counted by the test.
        lv_refr_now(disp);
        lv_test_display_clear_flush_log(disp);
    }
    // The screen sits at 0,0, so the position is also the position on the display. Areas include
    // their last pixel: x 10 with width 20 covers 10 to 29.
    lv_obj_t *box(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color)
    {
        lv_obj_t *o = plain(scr);
        lv_obj_set_pos(o, x, y);
        lv_obj_set_size(o, w, h);
        lv_obj_set_style_bg_color(o, lv_color_hex(color), 0);
        lv_obj_set_style_bg_opa(o, LV_OPA_COVER, 0);
        return o;
    }
    // Copies the areas out, so a test can go on using them after it has cleared the display's log.
    std::vector<lv_area_t> flushes()
    {
        std::vector<lv_area_t> v;
        for (uint32_t i = 0; i < lv_test_display_get_flush_count(disp); i++)
            v.push_back(*lv_test_display_get_flush_area(disp, i));
        return v;
    }
};

bool eq(const lv_area_t &a, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return a.x1 == x1 && a.y1 == y1 && a.x2 == x2 && a.y2 == y2;
}

// A macro so that a failure is reported at the line of the test, together with the coordinates
// really found. The area argument is evaluated several times and must have no side effects.
#define EXPECT_AREA(a, ax1, ay1, ax2, ay2)                                                                             \
    EXPECT_TRUE(eq(a, ax1, ay1, ax2, ay2)) << (a).x1 << "," << (a).y1 << " " << (a).x2 << "," << (a).y2

// The two lists run in parallel: entry i of both belongs to the same flush.
struct FlushProbe {
    std::vector<lv_area_t> areas;
    std::vector<uint32_t> first_px;
};

// Records the area and its top left pixel at the moment the flush starts, which shows whether the
// buffer was already drawn by then.
void flush_start_cb(lv_event_t *e)
{
    auto *p = static_cast<FlushProbe *>(lv_event_get_user_data(e));
    const lv_area_t *a = static_cast<const lv_area_t *>(lv_event_get_param(e));
    lv_display_t *d = lv_event_get_display(e);
    lv_draw_buf_t *b = lv_display_get_buf_active(d);
    p->areas.push_back(*a);
    /* Screen coordinates index the full-screen buffer; the area is already drawn. */
    uint32_t stride = b->header.stride ? b->header.stride : (uint32_t)lv_display_get_horizontal_resolution(d) * 4;
    // The stride is in bytes and a pixel takes four, so this works for 32-bit formats only. For
    // the area starting at 20,30 and a stride of 800 the offset is 30 * 800 + 20 * 4 = 24080.
    p->first_px.push_back(*(const uint32_t *)(b->data + (size_t)a->y1 * stride + (size_t)a->x1 * 4));
}
} // namespace

TEST_F(RefreshTest, FirstFrameFlushesTheWholeScreenThenNothingWhileIdle)
{
    lv_display_t *d2 = disp;
    lv_test_display_clear_flush_log(d2);
    lv_obj_invalidate(scr);
    lv_refr_now(d2);
    auto f = flushes();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_AREA(f[0], 0, 0, 199, 99);
    lv_test_display_clear_flush_log(d2);
    // The timers keep running during this time, but with no dirty area they must not flush
    // anything.
    lv_test_run(200);
    EXPECT_EQ(lv_test_display_get_flush_count(d2), 0u);
}

TEST_F(RefreshTest, ChangesFlushTheirAreasJoinedWhenTheyTouch)
{
    lv_obj_t *a = box(10, 10, 20, 10, 0xFF0000);
    lv_obj_t *b = box(150, 60, 10, 10, 0x00FF00);
    lv_obj_t *c = box(30, 10, 10, 10, 0x0000FF); /* right next to a */
    settle();

    // Each step sets a colour not used before, so the pixel checks cannot be met by what an
    // earlier frame left behind.
    lv_obj_set_style_bg_color(a, lv_color_hex(0x110000), 0);
    lv_refr_now(disp);
    auto f = flushes();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_AREA(f[0], 10, 10, 29, 19);
    EXPECT_EQ(lv_test_display_get_pixel(disp, 15, 15), 0xFF110000u);

    lv_test_display_clear_flush_log(disp);
    lv_obj_set_style_bg_color(a, lv_color_hex(0x220000), 0);
    lv_obj_set_style_bg_color(b, lv_color_hex(0x002200), 0);
    lv_refr_now(disp);
    f = flushes();
    ASSERT_EQ(f.size(), 2u) << "far apart: two areas";
    EXPECT_AREA(f[0], 10, 10, 29, 19);
    EXPECT_AREA(f[1], 150, 60, 159, 69);

    lv_test_display_clear_flush_log(disp);
    lv_obj_set_style_bg_color(a, lv_color_hex(0x330000), 0);
    // The first box ends at x 29 and this one starts at 30. They share no pixel, yet they are
    // flushed as one area from 10 to 39.
    lv_obj_set_style_bg_color(c, lv_color_hex(0x000033), 0);
    lv_refr_now(disp);
    f = flushes();
    ASSERT_EQ(f.size(), 1u) << "adjacent: joined";
    EXPECT_AREA(f[0], 10, 10, 39, 19);

    lv_test_display_clear_flush_log(disp);
    // The old place is marked dirty before the new one, which is the order in which the two
    // flushes are expected.
    lv_obj_set_pos(b, 100, 50);
    lv_refr_now(disp);
    f = flushes();
    ASSERT_EQ(f.size(), 2u) << "a move redraws the old and the new place";
    EXPECT_AREA(f[0], 150, 60, 159, 69);
    EXPECT_AREA(f[1], 100, 50, 109, 59);
    EXPECT_EQ(lv_test_display_get_pixel(disp, 155, 65), 0xFF000000u) << "old place shows the screen again";
    EXPECT_EQ(lv_test_display_get_pixel(disp, 105, 55), 0xFF002200u);
}

// Three reasons not to draw are checked together: a hidden object, one on a screen that is not
// loaded, and one lying at 50,50 inside a parent that covers only 0 to 9.
TEST_F(RefreshTest, HiddenAndOffScreenObjectsInvalidateNothing)
{
    lv_obj_t *h = box(10, 10, 10, 10, 0xFF0000);
    lv_obj_t *other_scr = lv_obj_create(nullptr);
    lv_obj_t *o = lv_obj_create(other_scr);
    lv_obj_t *clipped = box(0, 0, 10, 10, 0xFF0000);
    lv_obj_t *inner = plain(clipped);
    lv_obj_set_pos(inner, 50, 50);
    lv_obj_set_size(inner, 5, 5);
    // Hiding redraws the place the object leaves, so it is done before settling. Showing it again
    // later must flush exactly its own box.
    lv_obj_add_flag(h, LV_OBJ_FLAG_HIDDEN);
    settle();
    lv_obj_set_style_bg_color(h, lv_color_hex(0x00FF00), 0);
    lv_obj_set_style_bg_color(o, lv_color_hex(0x00FF00), 0);
    lv_obj_set_style_bg_color(inner, lv_color_hex(0x00FF00), 0); /* outside its parent: clipped away */
    lv_refr_now(disp);
    EXPECT_EQ(lv_test_display_get_flush_count(disp), 0u);
    lv_obj_remove_flag(h, LV_OBJ_FLAG_HIDDEN);
    lv_refr_now(disp);
    auto f = flushes();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_AREA(f[0], 10, 10, 19, 19);
}

TEST_F(RefreshTest, ManyAreasBeyondTheCapRedrawTheWholeScreen)
{
    std::vector<lv_obj_t *> boxes;
    // The boxes are 2 by 2 on a grid of 10 by 50, far enough apart not to be joined; number 23
    // lands at 30,50. Two rows of twenty fit on the 100 lines, so the test needs a cap below 40 to
    // go beyond it with visible boxes.
    for (int i = 0; i < LV_INV_BUF_SIZE + 8; i++)
        boxes.push_back(box((i % 20) * 10, (i / 20) * 50, 2, 2, 0xFF0000));
    settle();
    for (lv_obj_t *b : boxes)
        lv_obj_set_style_bg_color(b, lv_color_hex(0x0000FF), 0);
    lv_refr_now(disp);
    auto f = flushes();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_AREA(f[0], 0, 0, 199, 99);
}

TEST_F(RefreshTest, FlushStartCarriesTheAreaOfARenderedBuffer)
{
    lv_obj_t *a = box(20, 30, 10, 10, 0x123456);
    settle();
    FlushProbe probe;
    // Added after settling, so the probe sees only the flush caused by the colour change below.
    lv_display_add_event_cb(disp, flush_start_cb, LV_EVENT_FLUSH_START, &probe);
    lv_obj_set_style_bg_color(a, lv_color_hex(0x654321), 0);
    lv_test_run(LV_DEF_REFR_PERIOD); /* the refresh timer, no lv_refr_now */
    ASSERT_EQ(probe.areas.size(), 1u);
    EXPECT_AREA(probe.areas[0], 20, 30, 29, 39);
    // The new colour is already in the buffer when the event arrives, so drawing comes before the
    // start of the flush.
    EXPECT_EQ(probe.first_px[0], 0xFF654321u);
    lv_draw_buf_t *b = lv_display_get_buf_active(disp);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->header.cf, LV_COLOR_FORMAT_ARGB8888);
    // Only a 10 by 10 area was flushed, but the buffer has the size of the whole screen, which is
    // why the probe can index it with screen coordinates.
    EXPECT_EQ(b->header.w, 200u);
    EXPECT_EQ(b->header.h, 100u);
}

TEST_F(RefreshTest, StraightAlphaOutputAndWholeWidgetOpacity)
{
    lv_obj_set_style_bg_opa(scr, LV_OPA_TRANSP, 0);
    lv_obj_t *half = box(0, 0, 10, 10, 0xFF0000);
    lv_obj_set_style_bg_opa(half, 128, 0);
    lv_obj_t *group = box(50, 0, 20, 20, 0x0000FF);
    // This opacity applies to the group as a whole: the child first covers its parent fully and
    // the result is then faded. Fading the two one by one would let some blue through, so the blue
    // channel must be 0.
    lv_obj_set_style_opa(group, 128, 0);
    lv_obj_t *child = plain(group);
    lv_obj_set_size(child, 10, 10);
    lv_obj_set_style_bg_color(child, lv_color_hex(0x00FF00), 0);
    lv_obj_set_style_bg_opa(child, LV_OPA_COVER, 0);
    lv_refr_now(disp);
    // In straight alpha the red stays at 255 beside an alpha of 128. Premultiplied, it would have
    // dropped to about 128.
    uint32_t p = lv_test_display_get_pixel(disp, 5, 5);
    EXPECT_EQ(p >> 24, 128u);
    EXPECT_EQ((p >> 16) & 0xFF, 0xFFu) << "straight, not premultiplied";
    EXPECT_EQ(lv_test_display_get_pixel(disp, 150, 50), 0u) << "transparent screen";
    uint32_t g = lv_test_display_get_pixel(disp, 55, 5);
    EXPECT_NEAR((double)(g >> 24), 128, 2) << "the child is faded with its parent";
    EXPECT_NEAR((double)((g >> 8) & 0xFF), 255, 2) << "and covers the parent inside the group";
    EXPECT_EQ(g & 0xFF, 0u);
}

// Runs without the fixture because it needs its own display format and mode, so it starts and
// stops the toolkit itself and resets the tick.
TEST(RefreshModes, Rgb565FullModeAndTopLayer)
{
    lv_init();
    lv_test_tick_set(0);
    lv_display_t *d = lv_test_display_create_ex(81, 40, LV_COLOR_FORMAT_RGB565, LV_DISPLAY_RENDER_MODE_FULL, 0, true);
    ASSERT_NE(d, nullptr);
    lv_obj_t *scr = lv_screen_active();
    // The colours used here have channels of 0 or 255 only, so they come back unchanged from
    // RGB565 and can be compared exactly.
    lv_obj_set_style_bg_color(scr, lv_color_hex(0xFF0000), 0);
    lv_obj_t *top = lv_obj_create(lv_layer_top());
    lv_obj_remove_style_all(top);
    lv_obj_set_size(top, 10, 10);
    lv_obj_set_style_bg_color(top, lv_color_hex(0x0000FF), 0);
    lv_obj_set_style_bg_opa(top, LV_OPA_COVER, 0);
    lv_obj_t *under = lv_obj_create(scr);
    lv_obj_remove_style_all(under);
    lv_obj_set_size(under, 20, 20);
    lv_obj_set_style_bg_color(under, lv_color_hex(0x00FF00), 0);
    lv_obj_set_style_bg_opa(under, LV_OPA_COVER, 0);
    lv_refr_now(d);
    // The last pixel of the last line is where an error in the row length, 81 pixels of two bytes,
    // would add up the most.
    EXPECT_EQ(lv_test_display_get_pixel(d, 80, 39), 0xFFFF0000u) << "odd width, RGB565";
    // Both objects cover this pixel and the green one was created later, so it is the layer and
    // not the order of creation that decides.
    EXPECT_EQ(lv_test_display_get_pixel(d, 5, 5), 0xFF0000FFu) << "the top layer is above the screen";
    EXPECT_EQ(lv_test_display_get_pixel(d, 15, 15), 0xFF00FF00u);
    lv_test_display_clear_flush_log(d);
    lv_obj_set_style_bg_color(under, lv_color_hex(0xFFFFFF), 0);
    lv_refr_now(d);
    // Only a 20 by 20 object changed, but this mode still sends the full 81 by 40 pixels in one
    // flush.
    ASSERT_EQ(lv_test_display_get_flush_count(d), 1u);
    EXPECT_TRUE(eq(*lv_test_display_get_flush_area(d, 0), 0, 0, 80, 39)) << "FULL mode flushes the whole screen";
    EXPECT_EQ(lv_test_display_get_pixel(d, 15, 15), 0xFFFFFFFFu) << "read from the last flushed of two buffers";
    lv_deinit();
}

TEST(RefreshModes, PartialStripesAndAHeldFlushDefersTheRest)
{
    lv_init();
    lv_test_tick_set(0);
    lv_display_t *d =
        lv_test_display_create_ex(50, 40, LV_COLOR_FORMAT_XRGB8888, LV_DISPLAY_RENDER_MODE_PARTIAL, 10, false);
    ASSERT_NE(d, nullptr);
    // The active buffer describes the stripe it holds, so readers never index it as the screen.
    const lv_draw_buf_t *buf = lv_display_get_buf_active(d);
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(buf->header.w, 50u);
    EXPECT_EQ(buf->header.h, 10u);
    lv_refr_now(d);
    ASSERT_EQ(lv_test_display_get_flush_count(d), 4u) << "four stripes of ten lines";
    EXPECT_TRUE(eq(*lv_test_display_get_flush_area(d, 3), 0, 30, 49, 39));
    lv_test_display_clear_flush_log(d);

    // With the flush held, the first stripe goes out and its buffer does not come back, so the
    // other three have nowhere to be drawn. Another refresh must neither overwrite it nor drop
    // what is waiting.
    lv_test_display_hold_flush(d, true);
    lv_obj_invalidate(lv_screen_active());
    lv_refr_now(d);
    EXPECT_EQ(lv_test_display_get_flush_count(d), 1u) << "the buffer is still out";
    lv_refr_now(d);
    EXPECT_EQ(lv_test_display_get_flush_count(d), 1u);
    lv_test_display_hold_flush(d, false);
    // Nothing is invalidated again here: the three stripes were kept as pending, and with the
    // first one they make four.
    lv_refr_now(d);
    EXPECT_EQ(lv_test_display_get_flush_count(d), 4u) << "the three stripes left over follow";
    lv_deinit();
}

TEST_F(RefreshTest, ScreenLoadAndMoveAnimationDrawBothScreens)
{
    lv_obj_t *s2 = lv_obj_create(nullptr);
    lv_obj_remove_style_all(s2);
    lv_obj_set_style_bg_color(s2, lv_color_hex(0x00FF00), 0);
    lv_obj_set_style_bg_opa(s2, LV_OPA_COVER, 0);
    lv_screen_load_anim(s2, LV_SCREEN_LOAD_ANIM_MOVE_LEFT, 330, 0, true);
    // The new screen counts as active from the start of the animation, not from its end.
    EXPECT_EQ(lv_screen_active(), s2);
    // Half of the 330 has passed. The pixels checked lie close to the left and right edges, so
    // they do not depend on exactly how far the screens have moved.
    lv_test_run(165);
    lv_refr_now(disp);
    EXPECT_EQ(lv_test_display_get_pixel(disp, 2, 50), 0xFF000000u) << "the old screen slides out on the left";
    EXPECT_EQ(lv_test_display_get_pixel(disp, 197, 50), 0xFF00FF00u) << "the new one comes in on the right";
    // Goes well past the end of the animation, which is when the old screen is deleted and the new
    // one comes to rest at 0,0.
    lv_test_run(400);
    EXPECT_FALSE(lv_obj_is_valid(scr)) << "auto delete of the old screen";
    EXPECT_EQ(lv_test_display_get_pixel(disp, 2, 50), 0xFF00FF00u);
    lv_area_t a;
    lv_obj_get_coords(s2, &a);
    EXPECT_TRUE(eq(a, 0, 0, 199, 99));
}

TEST_F(RefreshTest, RotatedWidgetDrawsAndInvalidatesItsRotatedBox)
{
    lv_obj_t *b = box(50, 40, 40, 10, 0xFFFFFF);
    lv_obj_set_style_transform_pivot_x(b, lv_pct(50), 0);
    lv_obj_set_style_transform_pivot_y(b, lv_pct(50), 0);
    settle();
    // Rotation is in tenths of a degree, so this is a quarter turn about the centre near 70,45.
    // The 40 by 10 box then stands about 10 wide and reaches from y 25 to 64.
    lv_obj_set_style_transform_rotation(b, 900, 0);
    lv_refr_now(disp);
    lv_area_t u;
    // The union is used because the old and new places may be flushed in one or more areas. The
    // limits are one-sided, so a margin around the rotated edge is allowed.
    ASSERT_TRUE(lv_test_display_get_flush_union(disp, &u));
    EXPECT_LE(u.y1, 25) << "the rotated box reaches up to y 25";
    EXPECT_GE(u.y2, 64);
    EXPECT_EQ(lv_test_display_get_pixel(disp, 70, 30), 0xFFFFFFFFu) << "upright now";
    EXPECT_EQ(lv_test_display_get_pixel(disp, 55, 45), 0xFF000000u) << "no longer lying";
}

TEST_F(RefreshTest, DeletingTheScreenBeingLoadedKeepsTheOldOneInPlace)
{
    lv_obj_t *s2 = lv_obj_create(nullptr);
    lv_screen_load_anim(s2, LV_SCREEN_LOAD_ANIM_MOVE_LEFT, 330, 0, true);
    lv_test_run(100);
    // Deleted in the middle of the move, with automatic deletion of the old screen asked for. That
    // request must lapse, or no screen would be left.
    lv_obj_delete(s2);
    EXPECT_EQ(lv_screen_active(), scr);
    // Runs beyond the planned end of the animation, so anything still due from it would have
    // shifted or deleted the old screen by now.
    lv_test_run(400);
    lv_area_t a;
    lv_obj_get_coords(scr, &a);
    EXPECT_TRUE(eq(a, 0, 0, 199, 99));
    EXPECT_TRUE(lv_obj_is_valid(scr));
    EXPECT_EQ(lv_test_display_get_pixel(disp, 2, 50), 0xFF000000u);
}
