/* Pointer input: hit test, press/click sequences, long press, click streaks, press lost and
 * press lock, gestures, state changes, and objects deleted by their own input events. */
#include "input_fixture.h"

namespace
{

// Integer middle of the object in display coordinates. The layout is updated first, so it can be
// called straight after an object is made or moved.
lv_point_t center(lv_obj_t *o)
{
    lv_obj_update_layout(o);
    lv_area_t a;
    lv_obj_get_coords(o, &a);
    return {(a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2};
}

// Leaves the button down. The caller lets time run so that the device is read, and releases the
// button itself.
void press_at(lv_point_t p)
{
    lv_test_mouse_move_to(p.x, p.y);
    lv_test_mouse_press();
}

} // namespace

TEST_F(InputTest, ClickSendsTheFullSequenceToTheTopMostObject)
{
    lv_obj_t *btn = make("btn", 40, 40, 100, 60);
    press_at(center(btn));
    // 100 ms stays well below the 400 ms long-press time, so the release counts as a short click.
    lv_test_run(100);
    EXPECT_TRUE(lv_obj_has_state(btn, LV_STATE_PRESSED));
    lv_point_t p;
    lv_indev_get_point(lv_test_indev_get_pointer(), &p);
    EXPECT_EQ(p.x, center(btn).x);
    EXPECT_EQ(lv_indev_get_state(lv_test_indev_get_pointer()), LV_INDEV_STATE_PRESSED);
    lv_test_mouse_release();
    lv_test_run(50);
    EXPECT_FALSE(lv_obj_has_state(btn, LV_STATE_PRESSED));
    EXPECT_TRUE(lv_obj_has_state(btn, LV_STATE_FOCUSED));
    // The focus moves on the press and not on the release, and CLICKED comes last, after the short
    // click and the streak event.
    EXPECT_EQ(seq(true), (Seq{"btn:PRESSED", "btn:FOCUSED", "btn:PRESSING", "btn:RELEASED", "btn:SHORT_CLICKED",
                              "btn:SINGLE_CLICKED", "btn:CLICKED"}));
    // There is an active device only while input is being handled, so outside an event the answer
    // is nullptr.
    EXPECT_EQ(lv_indev_active(), nullptr);
}

TEST_F(InputTest, EventsCarryTheDeviceAndBubbleOnlyWhenAsked)
{
    lv_obj_t *parent = make("parent", 10, 10, 200, 150);
    lv_obj_t *child = make("child", 10, 10, 80, 50, parent);
    // Static because a lambda without captures can reach them, which a plain function pointer
    // callback requires. They are cleared by hand, as an initialiser would run only once per
    // process.
    static lv_indev_t *seen_active, *seen_param;
    seen_active = seen_param = nullptr;
    lv_obj_add_event_cb(
        child,
        [](lv_event_t *e) {
            seen_active = lv_indev_active();
            seen_param = lv_event_get_indev(e);
        },
        LV_EVENT_CLICKED, nullptr);

    lv_test_mouse_click_at(center(child).x, center(child).y);
    EXPECT_EQ(count("parent", LV_EVENT_CLICKED), 0);
    EXPECT_EQ(seen_active, lv_test_indev_get_pointer());
    EXPECT_EQ(seen_param, lv_test_indev_get_pointer());

    log.clear();
    lv_obj_add_flag(child, LV_OBJ_FLAG_EVENT_BUBBLE);
    lv_test_mouse_click_at(center(child).x, center(child).y);
    ASSERT_EQ(count("parent", LV_EVENT_CLICKED), 1);
    // obj is the object that heard the event and target the one it was sent to. After bubbling
    // these differ: the parent hears the click, but the target is still the child.
    for (auto &r : log) {
        if (r.obj == "parent" && r.code == LV_EVENT_CLICKED) {
            EXPECT_EQ(r.target, "child");
        }
    }
}

TEST_F(InputTest, HitTestPicksTheTopMostClickableVisibleObject)
{
    // setup changes two overlapping objects, and pressed names the one that must hear PRESSED. An
    // empty name means that nobody does.
    struct Case {
        const char *what;
        void (*setup)(lv_obj_t *back, lv_obj_t *front);
        const char *pressed;
    };
    const Case cases[] = {
        {"later sibling is on top", [](lv_obj_t *, lv_obj_t *) {}, "front"},
        {"moved to the background", [](lv_obj_t *, lv_obj_t *f) { lv_obj_move_background(f); }, "back"},
        {"hidden is skipped", [](lv_obj_t *, lv_obj_t *f) { lv_obj_add_flag(f, LV_OBJ_FLAG_HIDDEN); }, "back"},
        {"not clickable passes through", [](lv_obj_t *, lv_obj_t *f) { lv_obj_remove_flag(f, LV_OBJ_FLAG_CLICKABLE); },
         "back"},
        {"hit-test handler refuses",
         [](lv_obj_t *, lv_obj_t *f) {
             // The HIT_TEST event is only sent to objects with this flag. Without it the handler
             // would not run and front would take the press.
             lv_obj_add_flag(f, LV_OBJ_FLAG_ADV_HITTEST);
             lv_obj_add_event_cb(
                 f, [](lv_event_t *e) { lv_event_get_hit_test_info(e)->res = false; }, LV_EVENT_HIT_TEST, nullptr);
         },
         "back"},
        {"disabled takes the hit but hears nothing",
         [](lv_obj_t *, lv_obj_t *f) { lv_obj_add_state(f, LV_STATE_DISABLED); }, ""},
        {"hidden parent hides its children",
         [](lv_obj_t *b, lv_obj_t *f) {
             // Front becomes a child of back, so hiding back alone takes both out of the hit test
             // and only the screen is left.
             lv_obj_set_parent(f, b);
             lv_obj_add_flag(b, LV_OBJ_FLAG_HIDDEN);
         },
         "scr"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the children left by the previous case but keeps the screen. The log is cleared
        // after that, so events caused by the deletion do not count for the new case.
        lv_obj_clean(scr);
        log.clear();
        lv_obj_t *back = make("back", 20, 20, 150, 100);
        lv_obj_t *front = make("front", 60, 40, 150, 100);
        c.setup(back, front);
        // This point lies inside both objects, so only order, flags and state decide which one is
        // hit. With front moved inside back it starts at about 80,60 and still covers the point.
        lv_test_mouse_click_at(100, 80);
        // Stays empty when no PRESSED was logged, which is what the disabled case expects: front
        // blocks the point, so back does not hear the press either.
        std::string got;
        for (auto &r : log)
            if (r.code == LV_EVENT_PRESSED)
                got = r.obj;
        EXPECT_EQ(got, c.pressed);
    }
}

TEST_F(InputTest, TopLayerIsAboveTheActiveScreen)
{
    make("under", 0, 0, 200, 200);
    lv_obj_t *popup = lv_obj_create(lv_layer_top());
    lv_obj_set_pos(popup, 50, 50);
    lv_obj_set_size(popup, 60, 60);
    // Gives the object the name under which the log and count find it.
    name(popup, "popup");
    lv_test_mouse_click_at(center(popup).x, center(popup).y);
    EXPECT_EQ(count("popup", LV_EVENT_CLICKED), 1);
    // The popup lies wholly within the area of under, so under would have been pressed if the
    // screen were searched before the top layer.
    EXPECT_EQ(count("under", LV_EVENT_PRESSED), 0);
    /* The see-through layer itself lets other points reach the screen. */
    lv_test_mouse_click_at(10, 10);
    EXPECT_EQ(count("under", LV_EVENT_CLICKED), 1);
}

TEST_F(InputTest, LongPressAndRepeat)
{
    lv_obj_t *btn = make("btn", 40, 40, 100, 60);
    press_at(center(btn));
    // Just short of the 400 ms threshold, so no long press may have been sent yet.
    lv_test_run(380);
    EXPECT_EQ(count("btn", LV_EVENT_LONG_PRESSED), 0);
    lv_test_run(320); /* 700 ms held */
    lv_test_mouse_release();
    lv_test_run(50);
    ASSERT_EQ(count("btn", LV_EVENT_LONG_PRESSED), 1);
    uint32_t t_long = 0;
    std::vector<uint32_t> reps;
    for (auto &r : log) {
        if (r.code == LV_EVENT_LONG_PRESSED)
            t_long = r.tick;
        if (r.code == LV_EVENT_LONG_PRESSED_REPEAT)
            reps.push_back(r.tick);
    }
    // Nothing else happened before the press, so the first record is the press and its tick is the
    // start of the hold.
    uint32_t t_press = log.front().tick;
    // The threshold must be passed, not just reached, and the device is only looked at once per
    // read period. The event can therefore come up to one period late but not early.
    EXPECT_GT(t_long - t_press, 400u);
    EXPECT_LE(t_long - t_press, 400u + LV_INDEV_DEF_READ_PERIOD);
    // About 300 ms of the hold remain after the long press. Repeats come a little over 100 ms
    // apart, so two fit for certain and a third may.
    ASSERT_GE(reps.size(), 2u);
    EXPECT_LE(reps.size(), 3u);
    // The first interval is measured from the long press, each later one from the repeat before
    // it. Lateness of one repeat therefore does not shrink the next interval.
    uint32_t prev = t_long;
    for (uint32_t t : reps) {
        EXPECT_GT(t - prev, 100u);
        EXPECT_LE(t - prev, 100u + LV_INDEV_DEF_READ_PERIOD);
        prev = t;
    }
    /* A long press still clicks, but not short or single. */
    EXPECT_EQ(count("btn", LV_EVENT_CLICKED), 1);
    EXPECT_EQ(count("btn", LV_EVENT_SHORT_CLICKED), 0);
    EXPECT_EQ(count("btn", LV_EVENT_SINGLE_CLICKED), 0);
}

TEST_F(InputTest, ClickStreakCountsDoubleClicksInsideTheWindow)
{
    // gap_ms is the time between the first release and the second press, dx how far the second
    // press is moved, and second the streak event that the second click must give.
    struct Case {
        uint32_t gap_ms;
        int dx;
        lv_event_code_t second;
    };
    const Case cases[] = {
        {60, 0, LV_EVENT_DOUBLE_CLICKED},
        {60, 5, LV_EVENT_DOUBLE_CLICKED},
        {60, 40, LV_EVENT_SINGLE_CLICKED}, /* too far from the first click */
        {400, 0, LV_EVENT_SINGLE_CLICKED}, /* too late */
    };
    lv_obj_t *btn = make("btn", 20, 20, 200, 100);
    lv_point_t c = center(btn);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.gap_ms);
        lv_test_run(1000); /* forget any earlier streak */
        log.clear();
        press_at(c);
        lv_test_run(40);
        lv_test_mouse_release();
        lv_test_run(k.gap_ms);
        // Even a shift of 40 px stays on the 200 px wide button. The same object is clicked each
        // time, so distance alone breaks the streak.
        press_at({c.x + k.dx, c.y});
        lv_test_run(40);
        lv_test_mouse_release();
        lv_test_run(40);
        std::vector<lv_event_code_t> streak;
        for (auto &r : log)
            if (r.code == LV_EVENT_SINGLE_CLICKED || r.code == LV_EVENT_DOUBLE_CLICKED)
                streak.push_back(r.code);
        // Each click gives exactly one of the two events, so two clicks must leave two entries, of
        // which the first is single in every case.
        ASSERT_EQ(streak.size(), 2u);
        EXPECT_EQ(streak[0], LV_EVENT_SINGLE_CLICKED);
        EXPECT_EQ(streak[1], k.second);
    }
}

TEST_F(InputTest, LeavingAnObjectLosesThePressUnlessLocked)
{
    lv_obj_t *btn = make("btn", 20, 20, 100, 60);
    lv_point_t c = center(btn);

    /* Locked (the default for children): the press stays with the button. */
    press_at(c);
    lv_test_run(60);
    // Far outside the button, over the bare screen, while the mouse button is still down.
    lv_test_mouse_move_to(250, 200);
    lv_test_run(60);
    lv_test_mouse_release();
    lv_test_run(40);
    EXPECT_EQ(count("btn", LV_EVENT_PRESS_LOST), 0);
    EXPECT_EQ(count("btn", LV_EVENT_CLICKED), 1);
    EXPECT_EQ(count("scr", LV_EVENT_PRESSED), 0);

    log.clear();
    // The same movement again, now without the lock, so the press can be lost.
    lv_obj_remove_flag(btn, LV_OBJ_FLAG_PRESS_LOCK);
    press_at(c);
    lv_test_run(60);
    lv_test_mouse_move_to(250, 200);
    lv_test_run(60);
    // The pressed state must go as soon as the pointer has left, before the release.
    EXPECT_FALSE(lv_obj_has_state(btn, LV_STATE_PRESSED));
    lv_test_mouse_release();
    lv_test_run(40);
    // The screen takes over the press that started on the button: it gets its own PRESSED and the
    // focus, and then a full click although the mouse went down elsewhere.
    EXPECT_EQ(seq(), (Seq{"btn:PRESSED", "btn:PRESS_LOST", "scr:PRESSED", "btn:DEFOCUSED", "scr:FOCUSED",
                          "scr:RELEASED", "scr:SHORT_CLICKED", "scr:SINGLE_CLICKED", "scr:CLICKED"}));
}

TEST_F(InputTest, SwipesGiveTheGestureDirectionToTheFirstNonBubblingParent)
{
    // dx and dy are the movement for each read, made four times, and dir is the direction the
    // device must report.
    struct Case {
        int dx, dy;
        lv_dir_t dir;
    };
    // In the last case both axes move, 80 px left and 32 px down in total. The larger one decides,
    // so the answer is left.
    const Case cases[] = {
        {-20, 0, LV_DIR_LEFT},  {20, 0, LV_DIR_RIGHT}, {0, -20, LV_DIR_TOP},
        {0, 20, LV_DIR_BOTTOM}, {-20, 8, LV_DIR_LEFT},
    };
    lv_obj_t *card = make("card", 110, 70, 100, 100);
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.dx << "," << k.dy);
        log.clear();
        press_at(center(card));
        lv_test_run(40);
        for (int i = 0; i < 4; i++) {
            lv_test_mouse_move_by(k.dx, k.dy);
            // One read period per step, so that each read sees one step. This is why the vector
            // checked below equals a single step and not the whole 80 px.
            lv_test_run(LV_INDEV_DEF_READ_PERIOD);
        }
        lv_point_t v;
        // Read while the button is still down, because the vector describes the latest read and
        // later reads without movement would set it back to zero.
        lv_indev_get_vect(lv_test_indev_get_pointer(), &v);
        EXPECT_EQ(v.x, k.dx);
        EXPECT_EQ(v.y, k.dy);
        lv_test_mouse_release();
        lv_test_run(40);
        EXPECT_EQ(count("card", LV_EVENT_GESTURE), 0);
        // One gesture per press, although the pointer goes on moving in the same direction.
        EXPECT_EQ(count("scr", LV_EVENT_GESTURE), 1);
        EXPECT_EQ(lv_indev_get_gesture_dir(lv_test_indev_get_pointer()), k.dir);
    }

    /* Without GESTURE_BUBBLE the card keeps its own gestures; slow drags are no swipe. */
    lv_obj_remove_flag(card, LV_OBJ_FLAG_GESTURE_BUBBLE);
    log.clear();
    press_at(center(card));
    lv_test_run(40);
    // 30 steps of 2 px make 60 px in all, yet no read sees more than 2 px. The speed and not the
    // distance keeps this from being a swipe.
    for (int i = 0; i < 30; i++) {
        lv_test_mouse_move_by(-2, 0);
        lv_test_run(LV_INDEV_DEF_READ_PERIOD);
    }
    EXPECT_EQ(count("card", LV_EVENT_GESTURE), 0);
    // Still the same press: the slow drag has not used up its gesture, so a fast move to the right
    // gives one now.
    for (int i = 0; i < 4; i++) {
        lv_test_mouse_move_by(20, 0);
        lv_test_run(LV_INDEV_DEF_READ_PERIOD);
    }
    lv_test_mouse_release();
    lv_test_run(40);
    EXPECT_EQ(count("card", LV_EVENT_GESTURE), 1);
    EXPECT_EQ(count("scr", LV_EVENT_GESTURE), 0);
    EXPECT_EQ(lv_indev_get_gesture_dir(lv_test_indev_get_pointer()), LV_DIR_RIGHT);
}

TEST_F(InputTest, CheckableTogglesOnClickAndDisabledBlocksInput)
{
    lv_obj_t *sw = make("sw", 20, 20, 100, 60);
    lv_obj_add_flag(sw, LV_OBJ_FLAG_CHECKABLE);
    lv_point_t c = center(sw);
    lv_test_mouse_click_at(c.x, c.y);
    EXPECT_TRUE(lv_obj_has_state(sw, LV_STATE_CHECKED));
    EXPECT_EQ(count("sw", LV_EVENT_VALUE_CHANGED), 1);
    lv_test_mouse_click_at(c.x, c.y);
    EXPECT_FALSE(lv_obj_has_state(sw, LV_STATE_CHECKED));

    // Cleared before the object is disabled. The empty log below then shows that no object heard
    // the click, so it did not fall through to the screen either.
    log.clear();
    lv_obj_add_state(sw, LV_STATE_DISABLED);
    lv_test_mouse_click_at(c.x, c.y);
    EXPECT_FALSE(lv_obj_has_state(sw, LV_STATE_CHECKED));
    EXPECT_TRUE(log.empty());
}

/* A handler that deletes the object (or the device) at one point of the sequence; what follows
 * must neither crash nor land on the object that lies beneath. */
TEST_F(InputTest, DeletingTheTargetInsideItsInputEventsIsSafe)
{
    // code is the event in which the victim deletes itself. hold_ms must be long enough for that
    // event to occur at all.
    struct Case {
        lv_event_code_t code;
        uint32_t hold_ms; /* after the swipe */
    };
    // The two long-press events need a hold beyond 400 ms. With 700 ms the CLICKED case ends a
    // long press, so it arrives without a short click before it.
    const Case cases[] = {{LV_EVENT_PRESSED, 100},
                          {LV_EVENT_FOCUSED, 100},
                          {LV_EVENT_PRESSING, 100},
                          {LV_EVENT_LONG_PRESSED, 700},
                          {LV_EVENT_LONG_PRESSED_REPEAT, 700},
                          {LV_EVENT_RELEASED, 100},
                          {LV_EVENT_SHORT_CLICKED, 100},
                          {LV_EVENT_CLICKED, 700},
                          {LV_EVENT_GESTURE, 100}};
    for (const Case &k : cases) {
        lv_event_code_t code = k.code;
        SCOPED_TRACE(code_name(code));
        lv_obj_clean(scr);
        log.clear();
        lv_obj_t *under = make("under", 10, 10, 250, 200);
        lv_obj_t *victim = make("victim", 30, 30, 120, 80, under);
        // Otherwise the gesture would go to the parent, the handler for GESTURE would never run
        // and that case would not delete anything.
        lv_obj_remove_flag(victim, LV_OBJ_FLAG_GESTURE_BUBBLE);
        lv_obj_add_event_cb(
            victim, [](lv_event_t *e) { lv_obj_delete(lv_event_get_current_target_obj(e)); }, code, nullptr);
        press_at(center(victim));
        lv_test_run(40);
        // Moves 80 px to the left but stays over under. A press wrongly handed on after the
        // deletion would therefore show up in its log.
        for (int i = 0; i < 4; i++) {
            lv_test_mouse_move_by(-20, 0);
            lv_test_run(LV_INDEV_DEF_READ_PERIOD);
        }
        lv_test_run(k.hold_ms);
        lv_test_mouse_release();
        lv_test_run(60);
        EXPECT_EQ(count("under", LV_EVENT_PRESSED), 0);
        EXPECT_EQ(count("under", LV_EVENT_CLICKED), 0);
        int victim_events_after = 0;
        bool gone = false;
        // The first record of the chosen event marks the deletion and is skipped. Any later record
        // for the victim counts as an error, including a second one with the same code.
        for (auto &r : log) {
            if (r.obj == "victim" && r.code == code && !gone) {
                gone = true;
                continue;
            }
            victim_events_after += gone && r.obj == "victim";
        }
        EXPECT_TRUE(gone);
        EXPECT_EQ(victim_events_after, 0);
        /* The next press works normally. */
        log.clear();
        // Inside under and away from where the victim was. It shows that the device has dropped
        // its link to the deleted object and accepts a new press.
        lv_test_mouse_click_at(250, 200);
        EXPECT_EQ(count("under", LV_EVENT_CLICKED), 1);
    }
}

TEST_F(InputTest, DeletingTheScreenOnClickLeavesTheNextPressToTheNewScreen)
{
    lv_obj_t *btn = make("btn", 20, 20, 100, 60);
    // Static so that the handler below can reach it without a capture. A null parent makes the
    // object a screen of its own.
    static lv_obj_t *next_scr;
    next_scr = lv_obj_create(nullptr);
    name(next_scr, "next");
    lv_obj_add_event_cb(
        btn,
        [](lv_event_t *e) {
            lv_obj_t *old = lv_obj_get_screen(lv_event_get_current_target_obj(e));
            // The new screen is loaded before the old one is deleted, so the display has a valid
            // active screen throughout. The fixture's scr is stale from then on and is not used
            // again in this test.
            lv_screen_load(next_scr);
            lv_obj_delete(old);
        },
        LV_EVENT_CLICKED, nullptr);
    lv_test_mouse_click_at(center(btn).x, center(btn).y);
    EXPECT_EQ(lv_screen_active(), next_scr);
    log.clear();
    lv_test_mouse_click_at(50, 50);
    EXPECT_EQ(count("next", LV_EVENT_CLICKED), 1);
}

TEST_F(InputTest, DeletingTheDeviceInsideAnEventItCausedIsSafe)
{
    lv_obj_t *btn = make("btn", 20, 20, 100, 60);
    static bool deleted_seen;
    deleted_seen = false;
    lv_indev_add_event_cb(
        lv_test_indev_get_pointer(), [](lv_event_t *) { deleted_seen = true; }, LV_EVENT_DELETE, nullptr);
    // The device is deleted while it is still sending PRESSED, so its own processing has to stop
    // as soon as the handler returns.
    lv_obj_add_event_cb(
        btn, [](lv_event_t *e) { lv_indev_delete(lv_event_get_indev(e)); }, LV_EVENT_PRESSED, nullptr);
    press_at(center(btn));
    lv_test_run(100);
    // The simulated mouse no longer has a device behind it here, and the call must cope with that.
    lv_test_mouse_release();
    lv_test_run(50);
    EXPECT_TRUE(deleted_seen);
    EXPECT_EQ(lv_test_indev_get_pointer(), nullptr);
    // PRESSING would be the next event of the same press, so a count of zero shows that the
    // sequence ended at the deletion.
    EXPECT_EQ(count("btn", LV_EVENT_PRESSING), 0);
    EXPECT_EQ(lv_indev_active(), nullptr);
}

TEST_F(InputTest, DeletingObjectsFromAHitTestHandlerIsSafe)
{
    lv_obj_t *under = make("under", 10, 10, 250, 200);
    lv_obj_t *victim = make("victim", 30, 30, 120, 80, under);
    // Made after the victim, so it is the last child of under and index -1 finds it.
    make("sibling", 160, 30, 60, 60, under);
    lv_obj_add_flag(victim, LV_OBJ_FLAG_ADV_HITTEST);
    lv_obj_add_event_cb(
        victim,
        [](lv_event_t *e) {
            lv_obj_t *self = lv_event_get_current_target_obj(e);
            // The parent is reached through self, so self has to be deleted last. Both deletions
            // change the child list of under while the hit test is going through it.
            lv_obj_delete(lv_obj_get_child(lv_obj_get_parent(self), -1)); /* the sibling */
            lv_obj_delete(self);
        },
        LV_EVENT_HIT_TEST, nullptr);
    press_at(center(victim));
    lv_test_run(100);
    lv_test_mouse_release();
    lv_test_run(40);
    EXPECT_EQ(lv_obj_get_child_count(under), 0u);
    // The mouse button was still down at the next read, so under was pressed then and clicked on
    // release.
    EXPECT_EQ(count("under", LV_EVENT_CLICKED), 1) << "the next read found what was left";
}

TEST_F(InputTest, WaitReleaseIgnoresTheRestOfThePress)
{
    lv_obj_t *btn = make("btn", 20, 20, 100, 60);
    // Called from inside PRESSED, when lv_indev_active gives the device that sent the event.
    lv_obj_add_event_cb(
        btn, [](lv_event_t *) { lv_indev_wait_release(lv_indev_active()); }, LV_EVENT_PRESSED, nullptr);
    press_at(center(btn));
    // Long enough for a long press, so its absence from the list below shows that the rest of the
    // hold was ignored.
    lv_test_run(600);
    lv_test_mouse_release();
    lv_test_run(40);
    // The press ends with PRESS_LOST in place of RELEASED, and neither focus nor click follows.
    EXPECT_EQ(seq(true), (Seq{"btn:PRESSED", "btn:PRESS_LOST"}));
    EXPECT_FALSE(lv_obj_has_state(btn, LV_STATE_PRESSED));
    log.clear();
    lv_test_mouse_click_at(250, 200);
    EXPECT_EQ(count("scr", LV_EVENT_CLICKED), 1) << "the next press is normal";
}
