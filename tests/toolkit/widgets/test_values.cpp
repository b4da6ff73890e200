/* Bar, slider and arc: value rules, indicator drawing, animation and dragging. */
#include "widget_fixture.h"

#include <vector>

namespace
{
// Checks bars, sliders and arcs from three sides: the values their setters and getters agree on,
// the pixels drawn, and dragging with the pointer. The drawing tests call refresh() before px(),
// because a new value shows on the display only after a redraw. A slider is a kind of bar, so
// several tests pass sliders to the bar functions and the other way round. Callbacks report
// through an int in the test body, whose address is their user data.
void count_cb(lv_event_t *e)
{
    ++*(int *)lv_event_get_user_data(e);
}
constexpr uint32_t PRIMARY = 0x2196F3;
/* the bar's background: primary at 20 % over white */
constexpr uint32_t MUTED = 0xD2EAFD;
} // namespace

using Bar = WidgetTest;

TEST_F(Bar, ValueRulesPerMode)
{
    lv_obj_t *bar = lv_bar_create(scr);
    EXPECT_EQ(lv_bar_get_min_value(bar), 0);
    EXPECT_EQ(lv_bar_get_max_value(bar), 100);
    EXPECT_EQ(lv_bar_get_value(bar), 0);
    const struct {
        int32_t set, expect;
    } clamps[] = {{50, 50}, {150, 100}, {-5, 0}, {100, 100}};
    // The last row follows a value of 0, so it also shows that the limit itself is reachable.
    for (const auto &c : clamps) {
        lv_bar_set_value(bar, c.set, LV_ANIM_OFF);
        EXPECT_EQ(lv_bar_get_value(bar), c.expect) << c.set;
    }
    /* The start value is for RANGE mode only, and never passes the value. */
    lv_bar_set_value(bar, 60, LV_ANIM_OFF);
    // Outside RANGE mode the call is ignored and not remembered: the start still reads 0.
    lv_bar_set_start_value(bar, 20, LV_ANIM_OFF);
    EXPECT_EQ(lv_bar_get_start_value(bar), 0);
    lv_bar_set_mode(bar, LV_BAR_MODE_RANGE);
    lv_bar_set_start_value(bar, 20, LV_ANIM_OFF);
    EXPECT_EQ(lv_bar_get_start_value(bar), 20);
    // The value is 60, so a start of 80 is cut to 60.
    lv_bar_set_start_value(bar, 80, LV_ANIM_OFF);
    EXPECT_EQ(lv_bar_get_start_value(bar), 60);
    // The rule holds from the other side too: the value cannot go below the start, so 10 becomes
    // 60.
    lv_bar_set_value(bar, 10, LV_ANIM_OFF);
    EXPECT_EQ(lv_bar_get_value(bar), 60);
    // 7 is no known mode; the call is ignored and the mode stays RANGE.
    lv_bar_set_mode(bar, (lv_bar_mode_t)7);
    EXPECT_EQ(lv_bar_get_mode(bar), LV_BAR_MODE_RANGE);

    /* A new range pulls the values into it; min > max is kept as a reversed bar. */
    lv_bar_set_mode(bar, LV_BAR_MODE_NORMAL);
    // The value of 60 lies above the new maximum and is pulled down to 40.
    lv_bar_set_range(bar, 0, 40);
    EXPECT_EQ(lv_bar_get_value(bar), 40);
    // The getters return the limits in ascending order, 100 and 200, and the old value of 40 is
    // raised to 100.
    lv_bar_set_range(bar, 200, 100);
    EXPECT_EQ(lv_bar_get_min_value(bar), 100);
    EXPECT_EQ(lv_bar_get_max_value(bar), 200);
    EXPECT_EQ(lv_bar_get_value(bar), 100);
    // With both limits at 5 there is one possible value, so 9 becomes 5.
    lv_bar_set_range(bar, 5, 5);
    lv_bar_set_value(bar, 9, LV_ANIM_OFF);
    EXPECT_EQ(lv_bar_get_value(bar), 5);
    refresh(); /* an empty range draws without dividing by zero */

    lv_bar_set_range(bar, -50, 50);
    lv_bar_set_mode(bar, LV_BAR_MODE_SYMMETRICAL);
    EXPECT_TRUE(lv_bar_is_symmetrical(bar));

    lv_obj_t *label = lv_label_create(scr);
    // Neither null nor a label is a bar: the setters must leave them alone and the getters return
    // their defaults.
    for (lv_obj_t *o : {(lv_obj_t *)nullptr, label}) {
        lv_bar_set_value(o, 5, LV_ANIM_ON);
        lv_bar_set_range(o, 1, 2);
        lv_bar_set_mode(o, LV_BAR_MODE_RANGE);
        lv_bar_set_orientation(o, LV_BAR_ORIENTATION_VERTICAL);
        EXPECT_EQ(lv_bar_get_value(o), 0);
        EXPECT_EQ(lv_bar_get_max_value(o), 0);
        EXPECT_EQ(lv_bar_get_mode(o), LV_BAR_MODE_NORMAL);
        EXPECT_EQ(lv_bar_get_orientation(o), LV_BAR_ORIENTATION_AUTO);
    }
}

TEST_F(Bar, IndicatorFillsByModeAndOrientation)
{
    lv_obj_t *bar = lv_bar_create(scr);
    lv_obj_set_pos(bar, 10, 10);
    lv_obj_set_size(bar, 200, 20);
    struct Case {
        lv_bar_mode_t mode;
        int32_t min, max, start, value;
        int32_t filled_x, empty_x;
    };
    // The bar spans x = 10..210, 2 px for each of 100 steps. Value 50 fills 10..110; the reversed
    // 25 fills the right 50 px, 160..210. In the symmetrical rows zero is at 110, so -25 fills
    // 60..110 and 25 fills 110..160. The range 40..80 fills 90..170.
    const Case cases[] = {
        {LV_BAR_MODE_NORMAL, 0, 100, 0, 50, 60, 160},
        {LV_BAR_MODE_NORMAL, 100, 0, 0, 25, 200, 60}, /* reversed: fills from the right */
        {LV_BAR_MODE_SYMMETRICAL, -50, 50, 0, -25, 80, 140},
        {LV_BAR_MODE_SYMMETRICAL, -50, 50, 0, 25, 140, 80},
        {LV_BAR_MODE_RANGE, 0, 100, 40, 80, 130, 50},
    };
    for (const Case &c : cases) {
        lv_bar_set_mode(bar, c.mode);
        lv_bar_set_range(bar, c.min, c.max);
        // The value has to be set before the start. With 25 left over from the row before, a start
        // of 40 would be cut to 25.
        lv_bar_set_value(bar, c.value, LV_ANIM_OFF);
        lv_bar_set_start_value(bar, c.start, LV_ANIM_OFF);
        refresh();
        EXPECT_COLOR_NEAR(px(c.filled_x, 20), PRIMARY) << "mode " << c.mode << " value " << c.value;
        EXPECT_COLOR_NEAR(px(c.empty_x, 20), MUTED) << "mode " << c.mode << " value " << c.value;
    }
    /* Taller than wide: vertical, filling from the bottom. */
    lv_bar_set_mode(bar, LV_BAR_MODE_NORMAL);
    lv_bar_set_range(bar, 0, 100);
    lv_bar_set_value(bar, 30, LV_ANIM_OFF);
    // Now 200 px tall, from y = 10 to 210: 30 % is 60 px at the bottom, 150..210, so y = 190 is
    // filled and y = 60 is not.
    lv_obj_set_size(bar, 20, 200);
    refresh();
    EXPECT_COLOR_NEAR(px(20, 190), PRIMARY);
    EXPECT_COLOR_NEAR(px(20, 60), MUTED);
    // A set orientation overrides the one taken from the shape. The probe at x = 20 is 10 px into
    // the bar, past the filled part.
    lv_bar_set_orientation(bar, LV_BAR_ORIENTATION_HORIZONTAL);
    refresh();
    EXPECT_COLOR_NEAR(px(20, 190), MUTED); /* horizontally a 20 px bar at 30 % fills 6 px */
}

TEST_F(Bar, AnimatedValueSlidesToTheTarget)
{
    lv_obj_t *bar = lv_bar_create(scr);
    lv_obj_set_pos(bar, 10, 10);
    lv_obj_set_size(bar, 200, 20);
    refresh();
    lv_bar_set_value(bar, 100, LV_ANIM_ON);
    EXPECT_EQ(lv_bar_get_value(bar), 100); /* the target at once */
    refresh();
    EXPECT_COLOR_NEAR(px(190, 20), MUTED); /* the drawing not yet */
    // Part of the way through the animation the fill has passed 5 % of the width (x = 20) but not
    // 95 % (x = 200).
    lv_test_run(60);
    refresh();
    EXPECT_COLOR_NEAR(px(20, 20), PRIMARY);
    EXPECT_COLOR_NEAR(px(200, 20), MUTED);
    lv_test_run(400);
    refresh();
    EXPECT_COLOR_NEAR(px(200, 20), PRIMARY);
    /* Off: immediate; and deleting during an animation is safe. */
    lv_bar_set_value(bar, 0, LV_ANIM_OFF);
    refresh();
    EXPECT_COLOR_NEAR(px(20, 20), MUTED);
    lv_bar_set_value(bar, 80, LV_ANIM_ON);
    lv_test_run(30);
    // Deletes the bar with its animation under way; the run that follows would catch an animation
    // still working on the deleted object.
    lv_obj_delete(bar);
    lv_test_run(400);
}

TEST_F(Bar, ValueChangesRedrawWhatAFullRedrawWould)
{
    /* Value changes redraw only around the moved ends; no stale pixels may remain. */
    lv_obj_t *bar = lv_bar_create(scr);
    lv_obj_t *slider = lv_slider_create(scr);
    lv_obj_set_pos(bar, 20, 20);
    lv_obj_set_pos(slider, 20, 80);
    // 16 px high from y = 80, so the slider stays clear of the bar, which reaches y = 70 at its
    // tallest.
    lv_obj_set_size(slider, 240, 16);
    const struct {
        lv_bar_mode_t mode;
        int32_t min, max;
        int32_t w, h;
        // The pairs list the start first, but the calls set the value first. In the third RANGE
        // step the start is still 50, so 30 is held at 50 before the start drops to 5. The
        // comparison is between pixels, so the exact value does not matter.
        int32_t steps[4][2]; /* start, value */
    } cases[] = {
        {LV_BAR_MODE_NORMAL, 0, 100, 240, 20, {{0, 10}, {0, 90}, {0, 40}, {0, 41}}},
        {LV_BAR_MODE_RANGE, 0, 100, 240, 20, {{20, 60}, {50, 95}, {5, 30}, {10, 12}}},
        {LV_BAR_MODE_SYMMETRICAL, -50, 50, 240, 20, {{0, -40}, {0, 30}, {0, -5}, {0, 50}}},
        {LV_BAR_MODE_NORMAL, 100, 0, 20, 50, {{0, 10}, {0, 90}, {0, 55}, {0, 0}}},
    };
    for (const auto &c : cases) {
        lv_obj_set_size(bar, c.w, c.h);
        for (lv_obj_t *o : {bar, slider}) {
            lv_bar_set_mode(o, c.mode);
            lv_bar_set_range(o, c.min, c.max);
        }
        refresh();
        for (const auto &st : c.steps) {
            for (lv_obj_t *o : {bar, slider}) {
                lv_bar_set_value(o, st[1], LV_ANIM_OFF);
                lv_bar_set_start_value(o, st[0], LV_ANIM_OFF);
            }
            // Redrawing after each step keeps the changes separate; otherwise several would merge
            // into one redraw and a missed area could go unnoticed.
            refresh();
        }
        lv_bar_set_value(bar, c.steps[0][1], LV_ANIM_ON); /* and an animated change */
        // Longer than the animation, so the snapshot shows a finished drawing.
        lv_test_run(500);
        refresh();
        // Holds the screen as the small redraws left it. The 300 x 120 px cover both widgets with
        // a margin, so leftovers around the knob are found too.
        std::vector<uint32_t> partial;
        for (int32_t y = 0; y < 120; y++)
            for (int32_t x = 0; x < 300; x++)
                partial.push_back(px(x, y));
        // Marks the whole screen as changed, so the next refresh draws everything again as the
        // reference.
        lv_obj_invalidate(scr);
        refresh();
        // i runs through the snapshot in the order it was filled, row by row, so both loops must
        // have the same bounds.
        size_t i = 0, diff = 0;
        for (int32_t y = 0; y < 120; y++)
            for (int32_t x = 0; x < 300; x++)
                diff += partial[i++] != px(x, y);
        EXPECT_EQ(diff, 0u) << "mode " << c.mode << " range " << c.min << ".." << c.max;
    }
}

using Slider = WidgetTest;

TEST_F(Slider, DragSetsTheValueAndReportsIt)
{
    lv_obj_t *s = lv_slider_create(scr);
    lv_obj_set_pos(s, 60, 100);
    lv_obj_set_size(s, 200, 14);
    EXPECT_TRUE(lv_obj_has_class(s, &lv_bar_class));
    refresh();
    int changes = 0;
    lv_obj_add_event_cb(s, count_cb, LV_EVENT_VALUE_CHANGED, &changes);
    EXPECT_FALSE(lv_slider_is_dragged(s));

    // The slider spans x = 60..260. The press alone moves the knob: 50 of 200 px give 25 without
    // any movement.
    press_at(60 + 50, 107);
    EXPECT_TRUE(lv_slider_is_dragged(s));
    EXPECT_EQ(lv_slider_get_value(s), 25);
    move_to(60 + 150, 107);
    EXPECT_EQ(lv_slider_get_value(s), 75);
    move_to(400, 107); /* beyond the end: the maximum */
    EXPECT_EQ(lv_slider_get_value(s), 100);
    // Remembered to show that letting go does not report a change of its own.
    int before_release = changes;
    release();
    EXPECT_FALSE(lv_slider_is_dragged(s));
    // At least one event for each of 25, 75 and 100; more are allowed, as a move may be read in
    // several steps.
    EXPECT_GE(before_release, 3);
    EXPECT_EQ(changes, before_release);
    refresh();
    // 180 of 200 px is 90 %, covered by the indicator now that the value is 100.
    EXPECT_COLOR_NEAR(px(60 + 180, 107), PRIMARY);

    /* A reversed range maps the left end to the maximum. */
    lv_slider_set_range(s, 10, 0);
    // 20 of 200 px is a tenth of the way from 10 down to 0, so the value is 9.
    press_at(60 + 20, 107);
    EXPECT_EQ(lv_slider_get_value(s), 9);
    release();
}

TEST_F(Slider, RangeModeDragsTheNearerKnob)
{
    lv_obj_t *s = lv_slider_create(scr);
    lv_obj_set_pos(s, 60, 100);
    lv_obj_set_size(s, 200, 14);
    lv_slider_set_mode(s, LV_SLIDER_MODE_RANGE);
    EXPECT_EQ(lv_slider_get_mode(s), LV_SLIDER_MODE_RANGE);
    // The value goes first: a new slider is at 0, and a start of 20 would be cut to that.
    lv_slider_set_value(s, 80, LV_ANIM_OFF);
    lv_slider_set_start_value(s, 20, LV_ANIM_OFF);
    refresh();
    // The knobs are at x = 100 and 220. The press at 110 is 10 px from the start knob and 110 px
    // from the other, so the start follows the pointer to 60 of 200 px, 30 %.
    press_at(60 + 50, 107); /* near the start knob at 20 % */
    move_to(60 + 60, 107);
    release();
    EXPECT_EQ(lv_slider_get_start_value(s), 30);
    EXPECT_EQ(lv_slider_get_value(s), 80);
    // 150 of 200 px is 75 %, next to the value knob at 80. A press without a move is enough to set
    // it.
    press_at(60 + 150, 107);
    release();
    EXPECT_EQ(lv_slider_get_value(s), 75);
    EXPECT_EQ(lv_slider_get_left_value(s), 30);
}

TEST_F(Slider, AccessorsServeBarsAndRejectOtherClasses)
{
    /* The value functions are the bar's, so they serve plain bars too (scripts set a bar's start
     * value through them); only dragging is the slider's own. */
    lv_obj_t *bar = lv_bar_create(scr);
    lv_slider_set_range(bar, 0, 10);
    // 40 is cut to the maximum of 10 set just before, so the range has to come first.
    lv_slider_set_value(bar, 40, LV_ANIM_OFF);
    lv_slider_set_mode(bar, LV_SLIDER_MODE_RANGE);
    lv_slider_set_start_value(bar, 4, LV_ANIM_OFF);
    EXPECT_EQ(lv_bar_get_value(bar), 10);
    EXPECT_EQ(lv_slider_get_max_value(bar), 10);
    EXPECT_EQ(lv_bar_get_start_value(bar), 4);
    EXPECT_FALSE(lv_slider_is_dragged(bar));

    lv_obj_t *label = lv_label_create(scr);
    for (lv_obj_t *o : {(lv_obj_t *)nullptr, label}) {
        lv_slider_set_value(o, 40, LV_ANIM_OFF);
        lv_slider_set_range(o, 0, 10);
        EXPECT_EQ(lv_slider_get_value(o), 0);
        EXPECT_EQ(lv_slider_get_max_value(o), 0);
        EXPECT_EQ(lv_slider_get_mode(o), LV_SLIDER_MODE_NORMAL);
        EXPECT_FALSE(lv_slider_is_dragged(o));
    }
    // The label still has its default text, so the slider calls did not touch it.
    EXPECT_STREQ(lv_label_get_text(label), "Text");

    lv_obj_t *s = lv_slider_create(scr);
    lv_slider_set_range(s, -20, 20);
    EXPECT_EQ(lv_slider_get_min_value(s), -20);
    EXPECT_EQ(lv_slider_get_max_value(s), 20);
    lv_slider_set_value(s, 30, LV_ANIM_ON);
    // The getter returns the target while the animation has yet to start, and the target is
    // already cut to 20.
    EXPECT_EQ(lv_slider_get_value(s), 20);
    lv_slider_set_mode(s, LV_SLIDER_MODE_SYMMETRICAL);
    EXPECT_EQ(lv_slider_get_mode(s), LV_SLIDER_MODE_SYMMETRICAL);
    lv_slider_set_orientation(s, LV_SLIDER_ORIENTATION_VERTICAL);
    EXPECT_EQ(lv_slider_get_orientation(s), LV_SLIDER_ORIENTATION_VERTICAL);
}

using Arc = WidgetTest;

TEST_F(Arc, ValueMapsToIndicatorAnglesPerMode)
{
    lv_obj_t *arc = lv_arc_create(scr);
    EXPECT_EQ(lv_arc_get_bg_angle_start(arc), 135);
    EXPECT_EQ(lv_arc_get_bg_angle_end(arc), 45);
    EXPECT_EQ(lv_arc_get_value(arc), 0);
    // The background runs clockwise from 135 through 0 to 45, 270 degrees in all, so a value is at
    // 135 + 2.7 x value. 50 gives 270, and 100 gives 405, which is 45 after a full turn.
    // Symmetrical mode draws between the middle (270) and the value; reverse mode grows back from
    // the end, so 50 covers 270 to 45.
    const struct {
        lv_arc_mode_t mode;
        int32_t value;
        int32_t start, end;
    } cases[] = {
        {LV_ARC_MODE_NORMAL, 0, 135, 135},       {LV_ARC_MODE_NORMAL, 50, 135, 270},
        {LV_ARC_MODE_NORMAL, 100, 135, 45},      {LV_ARC_MODE_SYMMETRICAL, 50, 270, 270},
        {LV_ARC_MODE_SYMMETRICAL, 100, 270, 45}, {LV_ARC_MODE_SYMMETRICAL, 0, 135, 270},
        {LV_ARC_MODE_REVERSE, 50, 270, 45},      {LV_ARC_MODE_REVERSE, 100, 135, 45},
    };
    for (const auto &c : cases) {
        lv_arc_set_mode(arc, c.mode);
        lv_arc_set_value(arc, c.value);
        EXPECT_EQ(lv_arc_get_angle_start(arc), c.start) << "mode " << c.mode << " value " << c.value;
        EXPECT_EQ(lv_arc_get_angle_end(arc), c.end) << "mode " << c.mode << " value " << c.value;
    }
    lv_arc_set_mode(arc, LV_ARC_MODE_NORMAL);
    lv_arc_set_value(arc, 500);
    EXPECT_EQ(lv_arc_get_value(arc), 100);
    lv_arc_set_range(arc, 50, 10); /* swapped */
    EXPECT_EQ(lv_arc_get_min_value(arc), 10);
    EXPECT_EQ(lv_arc_get_max_value(arc), 50);
    // The value was 100 and is pulled down to the new maximum.
    EXPECT_EQ(lv_arc_get_value(arc), 50);
    // On a full circle a value of 25 out of 100 is a quarter turn, so the indicator ends at 90.
    lv_arc_set_bg_angles(arc, 0, 360);
    lv_arc_set_range(arc, 0, 100);
    lv_arc_set_value(arc, 25);
    EXPECT_EQ(lv_arc_get_angle_end(arc), 90);
    // The rotation is brought into one turn: -90 + 360 = 270.
    lv_arc_set_rotation(arc, -90);
    EXPECT_EQ(lv_arc_get_rotation(arc), 270);
    lv_arc_set_mode(arc, (lv_arc_mode_t)5);
    EXPECT_EQ(lv_arc_get_mode(arc), LV_ARC_MODE_NORMAL);

    lv_obj_t *bar = lv_bar_create(scr);
    // A bar is not an arc, so the call must leave its value at 0, and reading it as an arc gives 0
    // as well.
    lv_arc_set_value(bar, 30);
    lv_arc_set_rotation(nullptr, 30);
    EXPECT_EQ(lv_arc_get_value(bar), 0);
    EXPECT_EQ(lv_bar_get_value(bar), 0);
    EXPECT_EQ(lv_arc_get_rotation(nullptr), 0);
}

TEST_F(Arc, DrawsBackgroundIndicatorAndKnob)
{
    lv_obj_t *arc = lv_arc_create(scr);
    lv_obj_set_pos(arc, 50, 50);
    lv_obj_set_size(arc, 130, 130);
    lv_arc_set_value(arc, 50); /* 135 .. 270 degrees */
    refresh();
    /* centre 115,115; outer radius 65 (the ring fills the box); the 12 px ring is 53..65 */
    const int32_t cx = 115, cy = 115, r = 59;
    EXPECT_COLOR_NEAR(px(cx - r, cy), PRIMARY);  /* 180 degrees: inside the indicator */
    EXPECT_COLOR_NEAR(px(cx + r, cy), 0xE0E0E0); /* 0 degrees: background only */
    EXPECT_COLOR_NEAR(px(cx, cy + r), 0xFFFFFF); /* 90 degrees: the gap of the arc */
    EXPECT_COLOR_NEAR(px(cx, cy), 0xFFFFFF);     /* the middle stays empty */
    /* the knob sits on the ring at 270 degrees (the top), white-bordered primary */
    EXPECT_COLOR_NEAR(px(cx, cy - r), PRIMARY);
    // The gap runs from 45 to 135 degrees; turned by 90 it covers 135 to 225, so the left probe,
    // blue before, must now be white.
    lv_arc_set_rotation(arc, 90); /* the gap moves to 180 degrees */
    refresh();
    EXPECT_COLOR_NEAR(px(cx - r, cy), 0xFFFFFF);
}

TEST_F(Arc, DraggingAlongTheRingChangesTheValue)
{
    lv_obj_t *arc = lv_arc_create(scr);
    lv_obj_set_pos(arc, 50, 50);
    lv_obj_set_size(arc, 130, 130);
    // Without this the value would follow the pointer at a limited speed and the exact numbers
    // below would not be reached at once.
    lv_arc_set_change_rate(arc, 0); /* jump straight to the pointer */
    refresh();
    int changes = 0;
    lv_obj_add_event_cb(arc, count_cb, LV_EVENT_VALUE_CHANGED, &changes);
    // 53 is the inner edge of the 12 px ring, so the press still hits the arc.
    const int32_t cx = 115, cy = 115, r = 53;
    press_at(cx, cy - r); /* top: 270 degrees = half way */
    EXPECT_EQ(lv_arc_get_value(arc), 50);
    // From 135 to 360 is 225 degrees, and 225 / 270 x 100 = 83.3, cut to 83.
    move_to(cx + r, cy); /* 0 degrees: 225 of 270 */
    EXPECT_EQ(lv_arc_get_value(arc), 83);
    // The pointer is at about 79 degrees, 34 from the end at 45 but 56 from the start at 135, so
    // the value goes to the maximum.
    move_to(cx + 10, cy + r); /* in the gap, nearer the end: stays at the maximum side */
    EXPECT_EQ(lv_arc_get_value(arc), 100);
    release();
    // One event each for 50, 83 and 100; the release adds none.
    EXPECT_EQ(changes, 3);
    /* Presses in the middle do not reach the arc. */
    press_at(cx, cy);
    release();
    EXPECT_EQ(lv_arc_get_value(arc), 100);
    EXPECT_EQ(changes, 3);
}

TEST_F(Slider, DeletingItselfFromItsValueHandlerIsSafe)
{
    for (bool arc : {false, true}) {
        lv_obj_t *w = arc ? lv_arc_create(scr) : lv_slider_create(scr);
        lv_obj_set_pos(w, 60, 60);
        lv_obj_set_size(w, arc ? 130 : 200, arc ? 130 : 14);
        if (arc)
            lv_arc_set_change_rate(w, 0);
        refresh();
        // The handler deletes the widget on the first change, which the press itself causes, so w
        // must not be used as an object afterwards.
        lv_obj_add_event_cb(
            w, [](lv_event_t *e) { lv_obj_delete(lv_event_get_target_obj(e)); }, LV_EVENT_VALUE_CHANGED, nullptr);
        if (arc)
            press_at(125, 60 + 6 + 6);
        else
            press_at(160, 67);
        // The gesture goes on after its widget is gone; the input device must have let go of it by
        // then.
        move_to(170, 67);
        release();
        // The pointer is only looked up among the existing objects, so a stale one can be passed
        // here.
        EXPECT_FALSE(lv_obj_is_valid(w)) << (arc ? "arc" : "slider");
        refresh();
    }
}

TEST_F(Arc, ValueChangesRedrawWhatAFullRedrawWould)
{
    /* A value change redraws only the part of the ring it touches; no stale pixels may remain. */
    lv_obj_t *arc = lv_arc_create(scr);
    lv_obj_set_pos(arc, 40, 40);
    lv_obj_set_size(arc, 150, 150);
    // The symmetrical row crosses the middle: 10 draws 162..270 and 90 draws 270..18, so both ends
    // move and the old part has to be cleared. The reversed row is also rotated, to check that the
    // redrawn area turns with the ring.
    const struct {
        lv_arc_mode_t mode;
        int32_t rotation;
        int32_t values[4];
    } cases[] = {
        {LV_ARC_MODE_NORMAL, 0, {10, 80, 35, 100}},
        {LV_ARC_MODE_SYMMETRICAL, 0, {10, 90, 50, 20}},
        {LV_ARC_MODE_REVERSE, 45, {0, 60, 95, 5}},
    };
    for (const auto &c : cases) {
        lv_arc_set_mode(arc, c.mode);
        lv_arc_set_rotation(arc, c.rotation);
        for (int32_t v : c.values) {
            lv_arc_set_value(arc, v);
            // One redraw per value, so each change has to clean up after the one before it.
            refresh();
        }
        // The arc's box is 40..190 in both directions; the 20 px margin around it also catches
        // traces of the knob outside the ring.
        std::vector<uint32_t> partial;
        for (int32_t y = 20; y < 210; y++)
            for (int32_t x = 20; x < 210; x++)
                partial.push_back(px(x, y));
        lv_obj_invalidate(scr);
        refresh();
        size_t i = 0, diff = 0;
        for (int32_t y = 20; y < 210; y++)
            for (int32_t x = 20; x < 210; x++)
                diff += partial[i++] != px(x, y);
        EXPECT_EQ(diff, 0u) << "mode " << c.mode;
    }
}
