/* Scrolling by dragging the virtual pointer: the threshold, the event sequence, direction lock,
 * chaining to the parent, elastic ends, momentum, snapping and deletion from inside handlers. */
#include "scroll_fixture.h"

TEST_F(ScrollTest, DragScrollsTheListNotTheChild)
{
    lv_obj_t *v = list(10, 50);
    lv_obj_remove_flag(v, LV_OBJ_FLAG_SCROLL_MOMENTUM);
    log.clear();
    /* 5 px per read: the third move passes the 10 px threshold and is the first that scrolls. */
    lv_test_mouse_move_to(100, 50);
    lv_test_mouse_press();
    lv_test_run(LV_INDEV_DEF_READ_PERIOD);
    for (int i = 0; i < 10; i++) {
        lv_test_mouse_move_by(0, -5);
        lv_test_run(LV_INDEV_DEF_READ_PERIOD);
        EXPECT_EQ(lv_obj_get_scroll_y(v), i < 2 ? 0 : (i - 1) * 5) << i;
        EXPECT_EQ(lv_indev_get_scroll_obj(lv_test_indev_get_pointer()), i < 2 ? nullptr : v);
    }
    EXPECT_TRUE(lv_obj_is_scrolling(v));
    EXPECT_TRUE(lv_obj_has_state(v, LV_STATE_SCROLLED));
    lv_test_mouse_release();
    lv_test_run(200);
    EXPECT_EQ(lv_obj_get_scroll_y(v), 40);
    EXPECT_FALSE(lv_obj_is_scrolling(v));
    EXPECT_FALSE(lv_obj_has_state(v, LV_STATE_SCROLLED));
    EXPECT_EQ(seq(), (Seq{"item0:PRESSED", "view:SCROLL_BEGIN", "view:SCROLL", "item0:RELEASED", "view:SCROLL_END"}));
    EXPECT_EQ(count("view:SCROLL"), 8);
    EXPECT_EQ(lv_obj_get_y(lv_obj_get_child(v, 0)), 0);

    /* A plain click afterwards still clicks. */
    log.clear();
    lv_test_mouse_click_at(100, 50);
    EXPECT_EQ(count("item1:CLICKED") + count("item0:CLICKED"), 1);
    EXPECT_EQ(count("view:SCROLL"), 0);
}

TEST_F(ScrollTest, DragLocksToOneAxisAndHonoursDirections)
{
    struct Case {
        const char *what;
        lv_dir_t dir;
        int32_t dx, dy;
        int32_t sx, sy;
        bool clicked;
    } cases[] = {
        {"mostly down-up: vertical only", LV_DIR_ALL, -3, -5, 0, 40, false},
        {"mostly sideways: horizontal only", LV_DIR_ALL, -5, -3, 40, 0, false},
        {"vertical drag, horizontal-only view", LV_DIR_HOR, 0, -5, 0, 0, true},
        /* A direction names the side that comes into view: TOP is a drag downwards. */
        {"only the top may come into view", LV_DIR_TOP, 0, -5, 0, 0, true},
        {"only the bottom may come into view", LV_DIR_BOTTOM, 0, -5, 0, 40, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        lv_obj_t *v = box(scr, "view", 10, 10, 200, 100);
        lv_obj_remove_flag(v, LV_OBJ_FLAG_SCROLL_MOMENTUM);
        lv_obj_set_scroll_dir(v, c.dir);
        box(v, "big", 0, 0, 400, 400);
        lv_obj_update_layout(v);
        log.clear();
        drag(150, 80, c.dx, c.dy, 10, 100);
        EXPECT_EQ(lv_obj_get_scroll_x(v), c.sx);
        EXPECT_EQ(lv_obj_get_scroll_y(v), c.sy);
        EXPECT_EQ(count("big:CLICKED"), c.clicked ? 1 : 0);
        lv_obj_delete(v);
    }
}

TEST_F(ScrollTest, DragChainsToTheParentThatCanScroll)
{
    /* A vertical list holding a horizontal strip and an inner vertical list. */
    lv_obj_t *outer = box(scr, "outer", 10, 10, 200, 200);
    lv_obj_remove_flag(outer, LV_OBJ_FLAG_SCROLL_MOMENTUM);
    lv_obj_t *strip = box(outer, "strip", 0, 0, 200, 80);
    lv_obj_remove_flag(strip, LV_OBJ_FLAG_SCROLL_MOMENTUM);
    box(strip, "cells", 0, 0, 600, 80);
    lv_obj_t *inner = box(outer, "inner", 0, 100, 200, 80);
    lv_obj_remove_flag(inner, LV_OBJ_FLAG_SCROLL_MOMENTUM);
    box(inner, "rows", 0, 0, 200, 160);
    box(outer, "filler", 0, 180, 200, 400);
    lv_obj_update_layout(outer);

    /* Sideways on the strip: the strip. Up and down on it: the list. */
    drag(100, 50, -5, 0, 10, 100);
    EXPECT_EQ(lv_obj_get_scroll_x(strip), 40);
    EXPECT_EQ(lv_obj_get_scroll_y(outer), 0);
    drag(100, 50, 0, -5, 10, 100);
    EXPECT_EQ(lv_obj_get_scroll_y(outer), 40);
    EXPECT_EQ(lv_obj_get_scroll_x(strip), 40);
    lv_obj_scroll_to_y(outer, 0, LV_ANIM_OFF);

    /* The inner list first; at its end the drag goes on to the outer one. */
    drag(100, 150, 0, -5, 10, 100);
    EXPECT_EQ(lv_obj_get_scroll_y(inner), 40);
    lv_obj_scroll_to_y(inner, 80, LV_ANIM_OFF); /* its end */
    drag(100, 150, 0, -5, 10, 100);
    EXPECT_EQ(lv_obj_get_scroll_y(inner), 80);
    EXPECT_EQ(lv_obj_get_scroll_y(outer), 40);

    /* Without SCROLL_CHAIN_VER the inner list keeps the drag (and, elastic, gives way a little). */
    lv_obj_scroll_to_y(outer, 0, LV_ANIM_OFF);
    lv_obj_remove_flag(inner, LV_OBJ_FLAG_SCROLL_CHAIN_VER);
    lv_obj_remove_flag(inner, LV_OBJ_FLAG_SCROLL_ELASTIC);
    log.clear();
    drag(100, 150, 0, -5, 10, 100);
    EXPECT_EQ(lv_obj_get_scroll_y(outer), 0);
    EXPECT_EQ(lv_obj_get_scroll_y(inner), 80);
    EXPECT_EQ(count("inner:SCROLL_BEGIN"), 1);
    EXPECT_EQ(count("inner:SCROLL_END"), 1);
    EXPECT_EQ(count("rows:CLICKED"), 0);
}

TEST_F(ScrollTest, ElasticEndsGiveWayAndSpringBack)
{
    lv_obj_t *v = list(10, 50);
    log.clear();
    /* Down at the top: the first scrolling move goes in full, the rest at half. */
    lv_test_mouse_move_to(100, 50);
    lv_test_mouse_press();
    lv_test_run(LV_INDEV_DEF_READ_PERIOD);
    for (int i = 0; i < 10; i++) {
        lv_test_mouse_move_by(0, 6);
        lv_test_run(LV_INDEV_DEF_READ_PERIOD);
    }
    EXPECT_EQ(lv_obj_get_scroll_y(v), -(6 + 8 * 3));
    EXPECT_EQ(lv_obj_get_scroll_top(v), -30);
    lv_test_mouse_release();
    lv_test_run(1000);
    EXPECT_EQ(lv_obj_get_scroll_y(v), 0);
    EXPECT_FALSE(lv_obj_is_scrolling(v));
    EXPECT_EQ(count("view:SCROLL_BEGIN"), 1);
    EXPECT_EQ(count("view:SCROLL_END"), 1);
    EXPECT_EQ(log.back(), "view:SCROLL_END");

    /* Past the bottom the same, back to the last position. */
    lv_obj_scroll_to_y(v, 400, LV_ANIM_OFF);
    drag(100, 80, 0, -6, 10, 1000);
    EXPECT_EQ(lv_obj_get_scroll_y(v), 400);

    /* Not elastic: the end is a wall. */
    lv_obj_remove_flag(v, LV_OBJ_FLAG_SCROLL_ELASTIC);
    lv_obj_scroll_to_y(v, 0, LV_ANIM_OFF);
    lv_test_mouse_move_to(100, 50);
    lv_test_mouse_press();
    lv_test_run(LV_INDEV_DEF_READ_PERIOD);
    for (int i = 0; i < 10; i++) {
        lv_test_mouse_move_by(0, 6);
        lv_test_run(LV_INDEV_DEF_READ_PERIOD);
        EXPECT_EQ(lv_obj_get_scroll_y(v), 0);
    }
    lv_test_mouse_release();
    lv_test_run(500);
    EXPECT_EQ(lv_obj_get_scroll_y(v), 0);
}

TEST_F(ScrollTest, MomentumCarriesOnAfterReleaseAndDecays)
{
    lv_obj_t *v = list(40, 50); /* 1900 px to scroll */
    log.clear();
    lv_test_mouse_move_to(100, 100);
    lv_test_mouse_press();
    lv_test_run(LV_INDEV_DEF_READ_PERIOD);
    for (int i = 0; i < 4; i++) {
        lv_test_mouse_move_by(0, -20);
        lv_test_run(LV_INDEV_DEF_READ_PERIOD);
    }
    int32_t at_release = lv_obj_get_scroll_y(v);
    EXPECT_EQ(at_release, 80); /* the move that passes the threshold scrolls in full */
    lv_test_mouse_release();
    lv_test_run(LV_INDEV_DEF_READ_PERIOD);
    EXPECT_TRUE(lv_obj_is_scrolling(v));
    lv_test_run(3000);
    int32_t rest = lv_obj_get_scroll_y(v);
    EXPECT_GT(rest, at_release + 60);
    EXPECT_LT(rest, at_release + 400);
    EXPECT_FALSE(lv_obj_is_scrolling(v));
    lv_test_run(1000);
    EXPECT_EQ(lv_obj_get_scroll_y(v), rest);
    EXPECT_EQ(count("view:SCROLL_END"), 1);
    EXPECT_EQ(count("item1:CLICKED") + count("item2:CLICKED"), 0);

    /* Without momentum it stops at the release. */
    lv_obj_remove_flag(v, LV_OBJ_FLAG_SCROLL_MOMENTUM);
    lv_obj_scroll_to_y(v, 0, LV_ANIM_OFF);
    drag(100, 100, 0, -20, 4, 1000);
    EXPECT_EQ(lv_obj_get_scroll_y(v), at_release);
    lv_obj_add_flag(v, LV_OBJ_FLAG_SCROLL_MOMENTUM);

    /* A touch stops a throw where it is, and that touch is no click. */
    lv_obj_scroll_to_y(v, 0, LV_ANIM_OFF);
    drag(100, 100, 0, -20, 4, 60);
    log.clear();
    int32_t moving = lv_obj_get_scroll_y(v);
    lv_test_mouse_press();
    lv_test_run(LV_INDEV_DEF_READ_PERIOD);
    int32_t stopped = lv_obj_get_scroll_y(v);
    EXPECT_GE(stopped, moving);
    lv_test_run(300);
    EXPECT_EQ(lv_obj_get_scroll_y(v), stopped);
    EXPECT_EQ(log.front(), "view:SCROLL_END");
    lv_test_mouse_release();
    lv_test_run(100);

    /* A throw into the end stops at the end (after giving way elastically). */
    lv_obj_scroll_to_y(v, 1850, LV_ANIM_OFF);
    drag(100, 100, 0, -20, 4, 3000);
    EXPECT_EQ(lv_obj_get_scroll_y(v), 1900);
}

TEST_F(ScrollTest, ReleaseSnapsToAChild)
{
    struct Case {
        const char *what;
        lv_scroll_snap_t snap;
        bool one;
        int32_t step;
        int steps;
        int32_t expect;
    } cases[] = {
        /* 3 px moves: 15 px scrolled, a throw of 6 more: 21 is nearer 0. Below, 40 and 55. */
        {"short drag falls back", LV_SCROLL_SNAP_START, false, -3, 8, 0},
        {"longer drag goes on", LV_SCROLL_SNAP_START, false, -10, 4, 100},
        {"centred items", LV_SCROLL_SNAP_CENTER, false, -10, 4, 125},
        /* 100 scrolled and 167 more predicted. */
        {"a fast throw passes several items", LV_SCROLL_SNAP_START, false, -25, 4, 250},
        {"SCROLL_ONE stops at the next one", LV_SCROLL_SNAP_START, true, -25, 4, 50},
        {"SCROLL_ONE back up", LV_SCROLL_SNAP_START, true, 25, 4, 200},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        lv_obj_t *v = list(20, 50);
        lv_obj_set_scroll_snap_y(v, c.snap);
        if (c.one)
            lv_obj_add_flag(v, LV_OBJ_FLAG_SCROLL_ONE);
        lv_obj_scroll_to_y(v, c.step > 0 ? 250 : (c.snap == LV_SCROLL_SNAP_CENTER ? 25 : 0), LV_ANIM_OFF);
        log.clear();
        drag(100, 105, 0, c.step, c.steps, 1000);
        EXPECT_EQ(lv_obj_get_scroll_y(v), c.expect);
        EXPECT_EQ(count("view:SCROLL_BEGIN"), 1);
        EXPECT_EQ(count("view:SCROLL_END"), 1);
        EXPECT_EQ(log.back(), "view:SCROLL_END");
        lv_obj_delete(v);
    }
}

namespace
{
struct Deleter {
    lv_obj_t *victim;
    int after; /* events to let pass first */
};

void delete_victim(lv_event_t *e)
{
    Deleter *d = (Deleter *)lv_event_get_user_data(e);
    if (d->victim && d->after-- == 0) {
        lv_obj_t *o = d->victim;
        d->victim = nullptr;
        lv_obj_delete(o);
    }
}
} // namespace

TEST_F(ScrollTest, DeletingInsideScrollHandlersDuringADragIsSafe)
{
    struct Case {
        const char *what;
        lv_event_code_t code;
        int after;
        bool delete_child; /* the pressed child rather than the scrolled list */
        bool snap;
    } cases[] = {
        {"the list at the drag's BEGIN", LV_EVENT_SCROLL_BEGIN, 0, false, false},
        {"the list while dragged", LV_EVENT_SCROLL, 2, false, false},
        {"the list during its throw", LV_EVENT_SCROLL, 7, false, false},
        {"the list during its snap", LV_EVENT_SCROLL, 7, false, true},
        {"the list at the END", LV_EVENT_SCROLL_END, 0, false, true},
        {"the pressed child while dragging", LV_EVENT_SCROLL, 2, true, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        lv_obj_t *v = list(20, 50);
        if (c.snap)
            lv_obj_set_scroll_snap_y(v, LV_SCROLL_SNAP_START);
        lv_obj_t *child = lv_obj_get_child(v, 1); /* the one under the pointer */
        Deleter d = {c.delete_child ? child : v, c.after};
        lv_obj_add_event_cb(v, delete_victim, c.code, &d);
        log.clear();
        drag(100, 105, 0, -15, 6, 1000); /* 6 SCROLL events while dragged */
        EXPECT_EQ(d.victim, nullptr);
        if (c.delete_child) {
            /* The list lives on and its scroll still ends. */
            EXPECT_EQ(lv_obj_get_child_count(v), 19u);
            EXPECT_EQ(count("view:SCROLL_END"), 1);
            EXPECT_FALSE(lv_obj_is_scrolling(v));
            lv_obj_delete(v);
        }
        EXPECT_EQ(lv_obj_get_child_count(scr), 0u);
        /* The pointer works on afterwards. */
        lv_obj_t *b = box(scr, "after", 0, 0, 100, 100);
        log.clear();
        lv_test_mouse_click_at(50, 50);
        EXPECT_EQ(count("after:CLICKED"), 1);
        lv_obj_delete(b);
    }
}
