/* Scroll offsets, bounds and the programmatic scroll calls: events, animations, scrolling into
 * view, snapping, scrollbars and the areas a scroll redraws. */
#include "scroll_fixture.h"

// Checks scroll geometry and the scroll calls against exact pixel results, mostly from tables of
// cases. A typical test builds a 200x100 view at (10,10) with box() or list(), sets a starting
// offset without animation, makes one call, then reads back the offset, the bounds or the screen
// coordinates. Animated calls only take effect as lv_test_run() advances, so their results are
// read after it. The event tests clear the fixture's shared log just before the action, so that
// setup leaves no entries in it, and the drawing tests refresh the display before they read pixels
// or flushed areas.
TEST_F(ScrollTest, BoundsFollowContentPaddingAndOffset)
{
    struct Case {
        const char *what;
        int32_t pad, border;
        int32_t child_x, child_y, child_w, child_h;
        int32_t scroll_x, scroll_y;
        // Top and left equal the offset itself. Bottom and right are what remains beyond the view,
        // and go negative when the content ends short of its edge.
        int32_t top, bottom, left, right;
    };
    // Bottom is content end plus padding and border, less view height and offset. "border counts
    // too" gives 300 + 2 * (5 + 3) - 100 = 216, and "scrolled" gives 300 - 100 - 50 = 150.
    const Case cases[] = {
        {"fits", 0, 0, 0, 0, 100, 50, 0, 0, 0, -50, 0, -100},
        {"taller", 0, 0, 0, 0, 200, 300, 0, 0, 0, 200, 0, 0},
        {"scrolled", 0, 0, 0, 0, 300, 300, 40, 50, 50, 150, 40, 60},
        {"padding counts below the content", 10, 0, 0, 0, 180, 300, 0, 0, 0, 220, 0, 0},
        {"border counts too", 5, 3, 0, 0, 184, 300, 0, 0, 0, 216, 0, 0},
        {"child off to the right", 0, 0, 250, 0, 50, 10, 0, 0, 0, -90, 0, 100},
        {"scrolled beyond the end", 0, 0, 0, 0, 200, 150, 0, 80, 80, -30, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        lv_obj_t *v = box(scr, "view", 10, 10, 200, 100);
        lv_obj_set_style_pad_all(v, c.pad, 0);
        lv_obj_set_style_border_width(v, c.border, 0);
        lv_obj_t *ch = box(v, "child", c.child_x, c.child_y, c.child_w, c.child_h);
        lv_obj_update_layout(v);
        // This call does not clamp. The last case may go to 80 although only 50 px can be
        // scrolled, which is how bottom becomes 150 - 100 - 80 = -30.
        lv_obj_scroll_to(v, c.scroll_x, c.scroll_y, LV_ANIM_OFF);
        EXPECT_EQ(lv_obj_get_scroll_x(v), c.scroll_x);
        EXPECT_EQ(lv_obj_get_scroll_y(v), c.scroll_y);
        EXPECT_EQ(lv_obj_get_scroll_top(v), c.top);
        EXPECT_EQ(lv_obj_get_scroll_bottom(v), c.bottom);
        EXPECT_EQ(lv_obj_get_scroll_left(v), c.left);
        EXPECT_EQ(lv_obj_get_scroll_right(v), c.right);
        /* Screen positions include the offset, the child's own position does not. */
        EXPECT_EQ(lv_obj_get_x(ch), c.child_x);
        EXPECT_EQ(lv_obj_get_y(ch), c.child_y);
        lv_area_t a;
        lv_obj_get_coords(ch, &a);
        EXPECT_EQ(a.x1, 10 + c.pad + c.border + c.child_x - c.scroll_x);
        EXPECT_EQ(a.y1, 10 + c.pad + c.border + c.child_y - c.scroll_y);
        /* A new layout pass keeps the offset. */
        lv_obj_set_height(ch, c.child_h + 1);
        // The height change just before gives this pass real work; a pass that placed children
        // from their own positions alone would lose the offset here.
        lv_obj_update_layout(v);
        lv_obj_get_coords(ch, &a);
        EXPECT_EQ(a.y1, 10 + c.pad + c.border + c.child_y - c.scroll_y);
        lv_obj_delete(v);
    }
}

TEST_F(ScrollTest, HiddenAndFloatingChildrenAreNoContent)
{
    lv_obj_t *v = box(scr, "view", 10, 10, 200, 100);
    lv_obj_t *hidden = box(v, "hidden", 0, 0, 10, 500);
    lv_obj_t *floating = box(v, "floating", 0, 0, 10, 400);
    box(v, "shown", 0, 0, 10, 150);
    lv_obj_add_flag(hidden, LV_OBJ_FLAG_HIDDEN);
    lv_obj_add_flag(floating, LV_OBJ_FLAG_FLOATING);
    lv_obj_update_layout(v);
    // Only the 150 px child counts: 150 - 100 = 50. Counting the hidden one would give 400, the
    // floating one 300.
    EXPECT_EQ(lv_obj_get_scroll_bottom(v), 50);
    /* Floating children stay put while the rest scrolls. */
    lv_obj_scroll_to_y(v, 30, LV_ANIM_OFF);
    lv_area_t a;
    lv_obj_get_coords(floating, &a);
    // The view's own top edge. A child that scrolled along would be at 10 - 30 = -20.
    EXPECT_EQ(a.y1, 10);
}

TEST_F(ScrollTest, ScrollByMovesContentAndBoundedStaysInside)
{
    lv_obj_t *v = list(10, 50); /* 500 px of content in 100: 400 to scroll */
    struct Case {
        int32_t start, dy;
        // The plain call gives start - dy with no limit, the bounded one the same value held
        // within 0 and 400. So 380 with dy -50 gives 430 and 400.
        int32_t by, bounded; /* resulting offsets */
    } cases[] = {
        {0, -30, 30, 30},     /* negative dy moves the content up: the offset grows */
        {100, 40, 60, 60},    /* and positive back down */
        {10, 40, -30, 0},     /* bounded stops at the top */
        {380, -50, 430, 400}, /* and at the bottom */
        {-20, -5, -15, 0},    /* from outside, bounded comes back inside */
        {0, 0, 0, 0},
    };
    for (auto &c : cases) {
        // Packs both inputs into one number for the failure message: start 100 with dy 40 shows as
        // 100040.
        SCOPED_TRACE(c.start * 1000 + c.dy);
        lv_obj_scroll_to_y(v, c.start, LV_ANIM_OFF);
        lv_obj_scroll_by(v, 0, c.dy, LV_ANIM_OFF);
        EXPECT_EQ(lv_obj_get_scroll_y(v), c.by);
        // The unbounded call has moved the view, so the start is restored to let both variants
        // begin from the same offset.
        lv_obj_scroll_to_y(v, c.start, LV_ANIM_OFF);
        lv_obj_scroll_by_bounded(v, 0, c.dy, LV_ANIM_OFF);
        EXPECT_EQ(lv_obj_get_scroll_y(v), c.bounded);
    }
    /* Programmatic scrolls ignore the drag directions. */
    lv_obj_set_scroll_dir(v, LV_DIR_NONE);
    lv_obj_scroll_to_y(v, 70, LV_ANIM_OFF);
    EXPECT_EQ(lv_obj_get_scroll_y(v), 70);
}

TEST_F(ScrollTest, SettersKeepTheirValuesAndDefaults)
{
    lv_obj_t *v = box(scr, "view", 0, 0, 100, 100);
    EXPECT_EQ(lv_obj_get_scroll_dir(v), LV_DIR_ALL);
    EXPECT_EQ(lv_obj_get_scrollbar_mode(v), LV_SCROLLBAR_MODE_AUTO);
    EXPECT_EQ(lv_obj_get_scroll_snap_x(v), LV_SCROLL_SNAP_NONE);
    // The numeric values are pinned as well as the names, so reordering an enum fails here.
    EXPECT_EQ((int)LV_SCROLL_SNAP_START, 1);
    EXPECT_EQ((int)LV_SCROLL_SNAP_END, 2);
    EXPECT_EQ((int)LV_SCROLL_SNAP_CENTER, 3);
    EXPECT_EQ((int)LV_SCROLLBAR_MODE_OFF, 0);
    EXPECT_EQ((int)LV_SCROLLBAR_MODE_ON, 1);
    EXPECT_EQ((int)LV_SCROLLBAR_MODE_ACTIVE, 2);
    EXPECT_EQ((int)LV_SCROLLBAR_MODE_AUTO, 3);
    lv_obj_set_scroll_dir(v, LV_DIR_VER);
    lv_obj_set_scrollbar_mode(v, LV_SCROLLBAR_MODE_OFF);
    lv_obj_set_scroll_snap_x(v, LV_SCROLL_SNAP_CENTER);
    lv_obj_set_scroll_snap_y(v, LV_SCROLL_SNAP_END);
    EXPECT_EQ(lv_obj_get_scroll_dir(v), LV_DIR_VER);
    EXPECT_EQ(lv_obj_get_scrollbar_mode(v), LV_SCROLLBAR_MODE_OFF);
    EXPECT_EQ(lv_obj_get_scroll_snap_x(v), LV_SCROLL_SNAP_CENTER);
    EXPECT_EQ(lv_obj_get_scroll_snap_y(v), LV_SCROLL_SNAP_END);
    /* Out-of-range values are refused, not stored truncated. */
    lv_obj_set_scrollbar_mode(v, (lv_scrollbar_mode_t)7);
    lv_obj_set_scroll_snap_y(v, (lv_scroll_snap_t)9);
    // The two values are picked so that truncation would show: cut to two bits, 7 would read as 3
    // (AUTO) and 9 as 1 (START), and neither is what was stored before.
    EXPECT_EQ(lv_obj_get_scrollbar_mode(v), LV_SCROLLBAR_MODE_OFF);
    EXPECT_EQ(lv_obj_get_scroll_snap_y(v), LV_SCROLL_SNAP_END);
    /* NULL is harmless everywhere. */
    lv_obj_scroll_to(nullptr, 1, 1, LV_ANIM_ON);
    lv_obj_scroll_to_view_recursive(nullptr, LV_ANIM_ON);
    lv_obj_update_snap(nullptr, LV_ANIM_OFF);
    EXPECT_FALSE(lv_obj_is_scrolling(nullptr));
    EXPECT_EQ(lv_obj_get_scroll_bottom(nullptr), 0);
}

TEST_F(ScrollTest, ScrollSendsBeginScrollEndOnce)
{
    lv_obj_t *v = list(10, 50);
    log.clear();
    lv_obj_scroll_to_y(v, 120, LV_ANIM_OFF);
    // seq() checks the order rather than the number of events: the drag test expects a single
    // SCROLL from it where count() finds 8.
    EXPECT_EQ(seq(), (Seq{"view:SCROLL_BEGIN", "view:SCROLL", "view:SCROLL_END"}));
    EXPECT_FALSE(lv_obj_is_scrolling(v));
    /* Nothing to do: no events. */
    log.clear();
    lv_obj_scroll_to_y(v, 120, LV_ANIM_OFF);
    // Even with animation asked for, a zero distance must not start one, or a BEGIN would appear
    // in the log.
    lv_obj_scroll_by(v, 0, 0, LV_ANIM_ON);
    EXPECT_TRUE(log.empty());
}

TEST_F(ScrollTest, AnimatedScrollEndsWhereAsked)
{
    lv_obj_t *v = list(10, 50);
    log.clear();
    lv_obj_scroll_to(v, 0, 200, LV_ANIM_ON);
    EXPECT_TRUE(lv_obj_is_scrolling(v));
    lv_point_t end;
    // While an animation runs this reports its target, whereas lv_obj_get_scroll_y() reports the
    // offset reached so far.
    lv_obj_get_scroll_end(v, &end);
    EXPECT_EQ(end.y, 200);
    EXPECT_EQ(lv_obj_get_scroll_y(v), 0); /* not moved yet */
    lv_test_run(100);
    int32_t mid = lv_obj_get_scroll_y(v);
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 200);
    /* Asked again mid-way: the one animation retargets, no second BEGIN. */
    lv_obj_scroll_by(v, 0, 50, LV_ANIM_ON);
    lv_obj_get_scroll_end(v, &end);
    // A relative scroll during an animation counts from the pending end, not from the current
    // offset: 200 - 50 = 150. Counted from the current offset it would end at mid - 50.
    EXPECT_EQ(end.y, 150);
    lv_test_run(600);
    EXPECT_EQ(lv_obj_get_scroll_y(v), 150);
    EXPECT_FALSE(lv_obj_is_scrolling(v));
    EXPECT_EQ(count("view:SCROLL_BEGIN"), 1);
    EXPECT_EQ(count("view:SCROLL_END"), 1);
    EXPECT_GT(count("view:SCROLL"), 2);
    EXPECT_EQ(log.front(), "view:SCROLL_BEGIN");
    EXPECT_EQ(log.back(), "view:SCROLL_END");

    /* Both axes at once still end once. */
    lv_obj_t *wide = box(v, "wide", 0, 0, 600, 10);
    (void)wide;
    lv_obj_update_layout(v);
    log.clear();
    // From (0,150) to (100,50), so both axes really move and each could report its own end.
    lv_obj_scroll_to(v, 100, 50, LV_ANIM_ON);
    lv_test_run(600);
    EXPECT_EQ(lv_obj_get_scroll_x(v), 100);
    EXPECT_EQ(lv_obj_get_scroll_y(v), 50);
    EXPECT_EQ(count("view:SCROLL_BEGIN"), 1);
    EXPECT_EQ(count("view:SCROLL_END"), 1);

    /* An immediate scroll replaces a running animation and answers its BEGIN. */
    log.clear();
    lv_obj_scroll_to_y(v, 300, LV_ANIM_ON);
    lv_test_run(50);
    lv_obj_scroll_to_y(v, 10, LV_ANIM_OFF);
    // Time enough for the replaced animation to show itself: were it still alive, it would carry
    // the offset on towards 300 and send another END.
    lv_test_run(600);
    EXPECT_EQ(lv_obj_get_scroll_y(v), 10);
    EXPECT_EQ(count("view:SCROLL_BEGIN"), 1);
    EXPECT_EQ(count("view:SCROLL_END"), 1);
}

TEST_F(ScrollTest, ScrollToViewBringsChildIn)
{
    struct Case {
        const char *what;
        lv_scroll_snap_t snap;
        // Item n covers n * 50 to n * 50 + 50 in a 100 px view, which gives the expected offsets.
        // Item 4 without snap needs its bottom at the edge: 250 - 100 = 150. Item 5 centred needs
        // 275 - 50 = 225. Item 19 at the start would need 950 but is held at 1000 - 100 = 900, and
        // item 0 centred would need -25 but is held at 0.
        int32_t start, item; /* offset before, item (50 px tall, 20 items) to show */
        int32_t expect;
    } cases[] = {
        {"below: its bottom at the bottom", LV_SCROLL_SNAP_NONE, 0, 4, 150},
        {"above: its top at the top", LV_SCROLL_SNAP_NONE, 300, 2, 100},
        {"visible: no move", LV_SCROLL_SNAP_NONE, 100, 2, 100},
        {"snap start", LV_SCROLL_SNAP_START, 0, 3, 150},
        {"snap center", LV_SCROLL_SNAP_CENTER, 0, 5, 225},
        {"snap end", LV_SCROLL_SNAP_END, 0, 5, 200},
        {"never past the content's end", LV_SCROLL_SNAP_START, 0, 19, 900},
        {"nor before its start", LV_SCROLL_SNAP_CENTER, 200, 0, 0},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        lv_obj_t *v = list(20, 50);
        lv_obj_set_scroll_snap_y(v, c.snap);
        lv_obj_scroll_to_y(v, c.start, LV_ANIM_OFF);
        lv_obj_scroll_to_view(lv_obj_get_child(v, c.item), LV_ANIM_OFF);
        EXPECT_EQ(lv_obj_get_scroll_y(v), c.expect);
        /* Animated, it ends at the same place. */
        lv_obj_scroll_to_y(v, c.start, LV_ANIM_OFF);
        lv_obj_scroll_to_view(lv_obj_get_child(v, c.item), LV_ANIM_ON);
        // The second call arrives before the first has moved anything. It must measure from the
        // pending end; adding its distance again would take item 4 to 300 instead of 150.
        lv_obj_scroll_to_view(lv_obj_get_child(v, c.item), LV_ANIM_ON); /* twice: no overshoot */
        lv_test_run(600);
        EXPECT_EQ(lv_obj_get_scroll_y(v), c.expect);
        lv_obj_delete(v);
    }
}

TEST_F(ScrollTest, ScrollToViewRecursiveAndOnFocus)
{
    /* A horizontal strip inside a vertical list: both must move to show the last cell. */
    lv_obj_t *outer = list(6, 50);
    lv_obj_t *strip = box(outer, "strip", 0, 400, 200, 50);
    lv_obj_t *cell = nullptr;
    for (int i = 0; i < 5; i++)
        cell = box(strip, "cell", i * 100, 0, 100, 50);
    lv_obj_update_layout(outer);
    lv_obj_scroll_to_view_recursive(cell, LV_ANIM_OFF);
    // The last cell ends at 500 in a 200 px strip, so 300. The strip ends at 450 in the 100 px
    // list, so 350. On screen the cell is then at 10 + 400 - 300 = 110 and 10 + 400 - 350 = 60.
    EXPECT_EQ(lv_obj_get_scroll_x(strip), 300);
    EXPECT_EQ(lv_obj_get_scroll_y(outer), 350);
    lv_area_t a;
    lv_obj_get_coords(cell, &a);
    EXPECT_EQ(a.x1, 110);
    EXPECT_EQ(a.y1, 60);

    /* Focusing a child with SCROLL_ON_FOCUS scrolls it into view; without the flag nothing moves. */
    lv_obj_scroll_to(outer, 0, 0, LV_ANIM_OFF);
    lv_obj_scroll_to(strip, 0, 0, LV_ANIM_OFF);
    lv_obj_t *item5 = lv_obj_get_child(outer, 5);
    lv_obj_remove_flag(item5, LV_OBJ_FLAG_SCROLL_ON_FOCUS);
    lv_indev_set_focused(item5);
    // Run as long as in the positive case below, so that an offset of 0 means no scroll was
    // started rather than one not yet seen.
    lv_test_run(600);
    EXPECT_EQ(lv_obj_get_scroll_y(outer), 0);
    lv_obj_add_flag(item5, LV_OBJ_FLAG_SCROLL_ON_FOCUS);
    // The item already has the focus from the first half, so it is taken away to make the next
    // call a real change of focus.
    lv_indev_set_focused(nullptr);
    lv_indev_set_focused(item5);
    lv_test_run(600);
    // Item 5 covers 250 to 300, so its bottom reaches the view's edge at 300 - 100 = 200.
    EXPECT_EQ(lv_obj_get_scroll_y(outer), 200);
}

TEST_F(ScrollTest, UpdateSnapGoesToNearestChild)
{
    lv_obj_t *v = list(10, 50);
    struct Case {
        // The nearest child is the one whose snap edge or centre is closest to the view's. From
        // 70, START has 50 at 20 px and 100 at 30 px, so 50. From 60, CENTER has the view's middle
        // at 110 and item 2's at 125, so 60 + 15 = 75.
        lv_scroll_snap_t snap;
        int32_t start, expect;
    } cases[] = {
        {LV_SCROLL_SNAP_START, 70, 50},  {LV_SCROLL_SNAP_START, 80, 100}, {LV_SCROLL_SNAP_END, 80, 100},
        {LV_SCROLL_SNAP_CENTER, 60, 75}, {LV_SCROLL_SNAP_NONE, 61, 61},
    };
    for (auto &c : cases) {
        lv_obj_set_scroll_snap_y(v, c.snap);
        lv_obj_scroll_to_y(v, c.start, LV_ANIM_OFF);
        lv_obj_update_snap(v, LV_ANIM_OFF);
        EXPECT_EQ(lv_obj_get_scroll_y(v), c.expect) << c.snap << " from " << c.start;
    }
    /* Children that are not SNAPPABLE are passed over. */
    lv_obj_set_scroll_snap_y(v, LV_SCROLL_SNAP_START);
    lv_obj_remove_flag(lv_obj_get_child(v, 2), LV_OBJ_FLAG_SNAPPABLE);
    lv_obj_scroll_to_y(v, 105, LV_ANIM_OFF);
    lv_obj_update_snap(v, LV_ANIM_ON);
    lv_test_run(600);
    // Item 2, only 5 px away at 100, would win if it counted. Of the others, item 3 at 150 is 45
    // px away and item 1 at 50 is 55 px away.
    EXPECT_EQ(lv_obj_get_scroll_y(v), 150);
}

TEST_F(ScrollTest, ScrollbarsFollowModeAndContent)
{
    lv_obj_t *v = list(4, 50); /* 200 px in 100 */
    lv_obj_set_style_width(v, 4, LV_PART_SCROLLBAR);
    lv_obj_set_style_pad_right(v, 2, LV_PART_SCROLLBAR);
    lv_obj_set_style_pad_top(v, 0, LV_PART_SCROLLBAR);
    lv_obj_set_style_pad_bottom(v, 0, LV_PART_SCROLLBAR);
    lv_obj_set_style_bg_color(v, lv_color_hex(0xff0000), LV_PART_SCROLLBAR);
    lv_obj_set_style_bg_opa(v, LV_OPA_COVER, LV_PART_SCROLLBAR);
    lv_obj_set_scroll_dir(v, LV_DIR_VER);
    lv_area_t h, a;
    lv_obj_get_scrollbar_area(v, &h, &a);
    // A bar that does not exist is reported as an empty area, with x2 less than x1.
    EXPECT_LT(h.x2, h.x1); /* nothing to scroll sideways */
    /* Half the content shows: the bar is half the track, at its top. */
    EXPECT_EQ(a.x1, 10 + 200 - 2 - 4);
    EXPECT_EQ(a.x2, 10 + 200 - 2 - 1);
    EXPECT_EQ(a.y1, 10);
    EXPECT_EQ(lv_area_get_height(&a), 50);
    lv_obj_scroll_to_y(v, 100, LV_ANIM_OFF);
    lv_obj_get_scrollbar_area(v, &h, &a);
    EXPECT_EQ(a.y2, 109); /* at the end: the bar at the track's end */

    // Redraws before reading, so each check sees the mode and offset just set. The mask drops the
    // top byte and leaves the colour, which matches exactly because the bar is fully opaque.
    auto red_at = [&](int32_t x, int32_t y) {
        lv_refr_now(disp);
        return (lv_test_display_get_pixel(disp, x, y) & 0xffffff) == 0xff0000;
    };
    // Inside the bar at the end position: it covers x 204 to 207 and y 60 to 109.
    int32_t bx = 10 + 200 - 2 - 2, by = 90;
    EXPECT_TRUE(red_at(bx, by));
    lv_obj_set_scrollbar_mode(v, LV_SCROLLBAR_MODE_OFF);
    EXPECT_FALSE(red_at(bx, by));
    /* ACTIVE: only while it scrolls. */
    lv_obj_set_scrollbar_mode(v, LV_SCROLLBAR_MODE_ACTIVE);
    EXPECT_FALSE(red_at(bx, by));
    lv_obj_scroll_to_y(v, 0, LV_ANIM_ON);
    lv_test_run(50);
    // The bar is moving, so its place is read now, with ON to have an area whatever the scroll
    // state. No time passes before ACTIVE is back and the pixel is read, so mid_y still lies on
    // the bar.
    lv_obj_set_scrollbar_mode(v, LV_SCROLLBAR_MODE_ON);
    lv_obj_get_scrollbar_area(v, &h, &a);
    lv_obj_set_scrollbar_mode(v, LV_SCROLLBAR_MODE_ACTIVE);
    int32_t mid_y = (a.y1 + a.y2) / 2;
    EXPECT_TRUE(red_at(bx, mid_y));
    lv_test_run(600);
    // At offset 0 the bar would cover y 10 to 59, so 20 is a spot where it would show if it were
    // still drawn.
    EXPECT_FALSE(red_at(bx, 20));
    /* AUTO without overflow: no bar; ON: a bar even so. */
    lv_obj_t *small = list(1, 50);
    lv_obj_set_style_width(small, 4, LV_PART_SCROLLBAR);
    lv_obj_get_scrollbar_area(small, &h, &a);
    EXPECT_LT(a.x2, a.x1);
    lv_obj_set_scrollbar_mode(small, LV_SCROLLBAR_MODE_ON);
    lv_obj_get_scrollbar_area(small, &h, &a);
    EXPECT_GE(a.x2, a.x1);
}

TEST_F(ScrollTest, ScrollbarShowsOnceContentOverflows)
{
    /* Content added after a frame: the bar must appear even where no child is drawn. */
    lv_obj_t *v = box(scr, "view", 10, 10, 200, 100);
    lv_obj_set_style_width(v, 4, LV_PART_SCROLLBAR);
    lv_obj_set_style_bg_color(v, lv_color_hex(0xff0000), LV_PART_SCROLLBAR);
    lv_obj_set_style_bg_opa(v, LV_OPA_COVER, LV_PART_SCROLLBAR);
    box(v, "narrow", 0, 0, 50, 50);
    lv_refr_now(disp);
    // Near the right edge, far from the children, which end at x 59. Redrawing just the area of an
    // added or deleted child would leave this pixel stale.
    int32_t bx = 10 + 200 - 2;
    EXPECT_NE(lv_test_display_get_pixel(disp, bx, 20) & 0xffffff, 0xff0000u);
    box(v, "narrow2", 0, 60, 50, 150);
    // No layout call comes first: the refresh itself has to notice that the content now ends at 60
    // + 150 = 210 and redraw the bar's area too.
    lv_refr_now(disp);
    EXPECT_EQ(lv_test_display_get_pixel(disp, bx, 20) & 0xffffff, 0xff0000u);
    /* And go again when the content goes. */
    lv_obj_delete(lv_obj_get_child(v, 1));
    lv_refr_now(disp);
    EXPECT_NE(lv_test_display_get_pixel(disp, bx, 20) & 0xffffff, 0xff0000u);
}

TEST_F(ScrollTest, ScrollingALongListRedrawsOnlyTheList)
{
    lv_obj_t *v = list(200, 30, 200);
    // Draws the new list once, so that the flushes logged below come from scrolling alone.
    lv_refr_now(disp);
    for (int32_t dy : {-7, -30, 25}) {
        lv_test_display_clear_flush_log(disp);
        lv_obj_scroll_by(v, 0, dy, LV_ANIM_OFF);
        lv_refr_now(disp);
        lv_area_t u;
        // Has to be an ASSERT: without any flush, u would hold no area to compare.
        ASSERT_TRUE(lv_test_display_get_flush_union(disp, &u));
        lv_area_t c;
        lv_obj_get_coords(v, &c);
        EXPECT_GE(u.x1, c.x1);
        EXPECT_GE(u.y1, c.y1);
        EXPECT_LE(u.x2, c.x2);
        EXPECT_LE(u.y2, c.y2);
    }
    /* What shows is where the items now are: item 1 sits at the list's top after 30 px more. */
    lv_obj_scroll_to_y(v, 30, LV_ANIM_OFF);
    lv_area_t a;
    lv_obj_get_coords(lv_obj_get_child(v, 1), &a);
    EXPECT_EQ(a.y1, 10);
    EXPECT_EQ(lv_obj_get_y(lv_obj_get_child(v, 1)), 30);
}

namespace
{
// Deletes the object whose handler is running, so by the time the event call returns to the scroll
// code that object is gone.
void delete_on_scroll(lv_event_t *e)
{
    lv_obj_delete((lv_obj_t *)lv_event_get_current_target(e));
}
} // namespace

TEST_F(ScrollTest, DeletingTheObjectInsideScrollIsSafe)
{
    for (lv_event_code_t code : {LV_EVENT_SCROLL_BEGIN, LV_EVENT_SCROLL, LV_EVENT_SCROLL_END}) {
        for (lv_anim_enable_t anim : {LV_ANIM_OFF, LV_ANIM_ON}) {
            SCOPED_TRACE((int)code * 10 + anim);
            lv_obj_t *v = list(10, 50);
            lv_obj_add_event_cb(v, delete_on_scroll, code, nullptr);
            // The list may already be deleted when this returns, so v must not be used from here
            // on.
            lv_obj_scroll_to_y(v, 100, anim);
            lv_test_run(600);
            // An empty screen shows that the handler did run for this event, and leaves nothing
            // behind for the next combination.
            EXPECT_EQ(lv_obj_get_child_count(scr), 0u);
        }
    }
}
