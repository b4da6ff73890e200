// Chart and scale: API tables, series/cursor handle checks and pixel probes.
#include "probe_fixture.h"

#include "src/widgets/chart/lv_chart.h"
#include "src/widgets/scale/lv_scale.h"
#include "src/widgets/line/lv_line.h"
#include "src/widgets/image/lv_image.h"
#include "src/indev/lv_test_indev.h"

#include <vector>

namespace
{

// Packed as 0xRRGGBB, so the same constant serves lv_color_hex and the pixel comparisons.
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t BLUE = 0x0000FF;

class ChartTest : public ProbeTest
{
  protected:
    // Builds a chart whose pixels can be predicted: it sits at 0, 0 with no division lines, and
    // the zero indicator size switches the point markers off. What remains is a 3 px series line,
    // plus whatever a test adds.
    lv_obj_t *bare_chart(int32_t w, int32_t h)
    {
        lv_obj_t *c = lv_chart_create(scr);
        lv_obj_set_pos(c, 0, 0);
        lv_obj_set_size(c, w, h);
        probe_bare(c);
        lv_chart_set_div_line_count(c, 0, 0);
        lv_obj_set_style_width(c, 0, LV_PART_INDICATOR);
        lv_obj_set_style_height(c, 0, LV_PART_INDICATOR);
        lv_obj_set_style_line_width(c, 3, LV_PART_ITEMS);
        return c;
    }
    // Returns the values in the order they appear from left to right. The array is used as a ring
    // that begins at the start point: with 5, 2, 3, 4 stored and a start of 1, the result is 2, 3,
    // 4, 5. The series must belong to the chart, since its array is read without a check.
    std::vector<int32_t> shown(lv_obj_t *c, lv_chart_series_t *s)
    {
        std::vector<int32_t> v;
        int32_t *a = lv_chart_get_series_y_array(c, s);
        uint32_t n = lv_chart_get_point_count(c), st = lv_chart_get_x_start_point(c, s);
        for (uint32_t i = 0; i < n; i++)
            v.push_back(a[(st + i) % n]);
        return v;
    }
};

// A typed copy of the macro for the int32_t value vectors. Where the chart returns an unsigned
// point id, the tests cast the macro instead.
constexpr int32_t NONE = LV_CHART_POINT_NONE;

TEST_F(ChartTest, ConstantsKeepTheirValues)
{
    EXPECT_EQ(LV_CHART_TYPE_NONE, 0);
    EXPECT_EQ(LV_CHART_TYPE_LINE, 1);
    EXPECT_EQ(LV_CHART_TYPE_BAR, 2);
    EXPECT_EQ(LV_CHART_TYPE_SCATTER, 4);
    EXPECT_EQ(LV_CHART_UPDATE_MODE_SHIFT, 0);
    EXPECT_EQ(LV_CHART_UPDATE_MODE_CIRCULAR, 1);
    EXPECT_EQ(LV_CHART_AXIS_PRIMARY_Y, 0);
    EXPECT_EQ(LV_CHART_AXIS_SECONDARY_Y, 1);
    EXPECT_EQ(LV_CHART_AXIS_PRIMARY_X, 2);
    EXPECT_EQ(LV_CHART_AXIS_SECONDARY_X, 4);
}

TEST_F(ChartTest, TypeAndPointCountSettersValidate)
{
    lv_obj_t *c = lv_chart_create(scr);
    EXPECT_EQ(lv_chart_get_type(c), LV_CHART_TYPE_LINE);
    EXPECT_EQ(lv_chart_get_point_count(c), 10u);
    lv_chart_set_type(c, LV_CHART_TYPE_BAR);
    EXPECT_EQ(lv_chart_get_type(c), LV_CHART_TYPE_BAR);
    lv_chart_set_type(c, (lv_chart_type_t)7); /* unknown: ignored */
    EXPECT_EQ(lv_chart_get_type(c), LV_CHART_TYPE_BAR);
    // A count of zero is raised to one, so a chart has at least one point.
    lv_chart_set_point_count(c, 0);
    EXPECT_EQ(lv_chart_get_point_count(c), 1u);
    /* Another class, or nothing, is ignored and reads neutral. */
    lv_obj_t *o = lv_obj_create(scr);
    lv_chart_set_point_count(o, 5);
    EXPECT_EQ(lv_chart_get_point_count(o), 0u);
    EXPECT_EQ(lv_chart_get_point_count(nullptr), 0u);
    EXPECT_EQ(lv_chart_add_series(o, lv_color_hex(RED), LV_CHART_AXIS_PRIMARY_Y), nullptr);
    // Nothing has been pressed yet, so there is no point to report.
    EXPECT_EQ(lv_chart_get_pressed_point(c), (uint32_t)LV_CHART_POINT_NONE);
}

TEST_F(ChartTest, ValuesShiftCircleAndSurviveResizing)
{
    lv_obj_t *c = lv_chart_create(scr);
    lv_chart_set_point_count(c, 4);
    lv_chart_series_t *s = lv_chart_add_series(c, lv_color_hex(RED), LV_CHART_AXIS_PRIMARY_Y);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(shown(c, s), (std::vector<int32_t>{NONE, NONE, NONE, NONE}));
    // Five values go into four points, so the fifth wraps round the ring and pushes out the 1.
    for (int v : {1, 2, 3, 4, 5})
        lv_chart_set_next_value(c, s, v);
    EXPECT_EQ(shown(c, s), (std::vector<int32_t>{2, 3, 4, 5})); /* oldest dropped on the left */

    /* Growing keeps the order and adds empty points; shrinking keeps the newest. */
    lv_chart_set_point_count(c, 6);
    EXPECT_EQ(shown(c, s), (std::vector<int32_t>{2, 3, 4, 5, NONE, NONE}));
    // Six points shrink to the last three shown. Empty points count like the others, so 5 and two
    // empty ones remain, not 3, 4, 5.
    lv_chart_set_point_count(c, 3); /* the rightmost points stay */
    EXPECT_EQ(shown(c, s), (std::vector<int32_t>{5, NONE, NONE}));

    /* The bulk setter fills from the first shown point; extra values are ignored. */
    const int32_t vals[] = {7, 8, 9, 10, 11};
    // Only two values are handed over for three points; the third point was empty before and stays
    // so.
    lv_chart_set_series_values(c, s, vals, 2);
    EXPECT_EQ(shown(c, s), (std::vector<int32_t>{7, 8, NONE}));
    // Five values for three points: 10 and 11 have no place and are dropped.
    lv_chart_set_series_values(c, s, vals, 5);
    EXPECT_EQ(shown(c, s), (std::vector<int32_t>{7, 8, 9}));

    lv_chart_set_series_value_by_id(c, s, 1, 42);
    lv_chart_set_series_value_by_id(c, s, 3, 99); /* beyond the end: ignored */
    // The check reads the raw array, because the id is an array index and not a position counted
    // from the left.
    EXPECT_EQ(lv_chart_get_series_y_array(c, s)[1], 42);

    lv_chart_set_all_value(c, s, 5);
    EXPECT_EQ(shown(c, s), (std::vector<int32_t>{5, 5, 5}));

    /* Circular mode overwrites in place and shows the array as it is. */
    lv_chart_set_update_mode(c, LV_CHART_UPDATE_MODE_CIRCULAR);
    // The writes land on index 0 and then 1, so setting all values has also put the write position
    // back to the start. Index 2 keeps its 5.
    lv_chart_set_next_value(c, s, 1);
    lv_chart_set_next_value(c, s, 2);
    int32_t *a = lv_chart_get_series_y_array(c, s);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[1], 2);
    EXPECT_EQ(a[2], 5);
}

TEST_F(ChartTest, ForeignAndRemovedSeriesAndCursorsAreRecognised)
{
    lv_obj_t *a = lv_chart_create(scr);
    lv_obj_t *b = lv_chart_create(scr);
    // Chart a owns two series and a cursor, chart b a single series. Each handle is then tried on
    // its own chart and on the other one.
    lv_chart_series_t *sa = lv_chart_add_series(a, lv_color_hex(RED), LV_CHART_AXIS_PRIMARY_Y);
    lv_chart_series_t *sa2 = lv_chart_add_series(a, lv_color_hex(BLUE), LV_CHART_AXIS_SECONDARY_Y);
    lv_chart_series_t *sb = lv_chart_add_series(b, lv_color_hex(BLUE), LV_CHART_AXIS_PRIMARY_Y);
    lv_chart_cursor_t *ka = lv_chart_add_cursor(a, lv_color_hex(BLUE), LV_DIR_VER);
    EXPECT_TRUE(lv_chart_has_series(a, sa));
    EXPECT_FALSE(lv_chart_has_series(a, sb));
    EXPECT_FALSE(lv_chart_has_series(b, sa));
    EXPECT_TRUE(lv_chart_has_cursor(a, ka));
    EXPECT_FALSE(lv_chart_has_cursor(b, ka));
    // Passing null starts the walk, and the series come in the order they were added. The end of
    // the list and a foreign series both give null.
    EXPECT_EQ(lv_chart_get_series_next(a, nullptr), sa);
    EXPECT_EQ(lv_chart_get_series_next(a, sa), sa2);
    EXPECT_EQ(lv_chart_get_series_next(a, sa2), nullptr);
    EXPECT_EQ(lv_chart_get_series_next(a, sb), nullptr);

    /* A foreign series changes nothing on the other chart. */
    lv_chart_set_next_value(b, sa, 10);
    lv_chart_set_series_color(b, sa, lv_color_hex(0x00FF00));
    lv_chart_remove_series(b, sa);
    EXPECT_TRUE(lv_chart_has_series(a, sa));
    EXPECT_EQ(lv_chart_get_series_y_array(a, sa)[0], NONE);
    // The mask removes the alpha byte that lv_color_to_u32 adds above the colour.
    EXPECT_EQ(lv_color_to_u32(lv_chart_get_series_color(a, sa)) & 0xFFFFFF, RED);

    /* A cursor on a removed series loses it; the removed pointer is never used again. */
    lv_chart_set_cursor_point(a, ka, sa, 2);
    lv_chart_remove_series(a, sa);
    EXPECT_FALSE(lv_chart_has_series(a, sa));
    EXPECT_EQ(lv_chart_get_series_next(a, nullptr), sa2);
    // From here on sa is only an address. The chart has to look it up among its own series before
    // reading through it.
    lv_chart_set_next_value(a, sa, 1);
    lv_chart_remove_series(a, sa);
    // The start values are not zero, so the zeros checked below must have been written by the
    // call.
    lv_point_t p = {5, 5};
    lv_chart_get_point_pos_by_id(a, sa, 0, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    lv_chart_remove_cursor(a, ka);
    EXPECT_FALSE(lv_chart_has_cursor(a, ka));
    lv_chart_set_cursor_point(a, ka, sa2, 0);
    // Drawing has no result to check here. It makes the chart walk its remaining series and
    // cursors, which would expose a link to a removed one.
    draw();
}

TEST_F(ChartTest, LineIsDrawnWhereTheValuesSay)
{
    // The odd sizes give whole steps: 200 px over four gaps is 50 px per point, and 100 px over a
    // range of 100 is one pixel per value.
    lv_obj_t *c = bare_chart(201, 101);
    lv_chart_set_point_count(c, 5);
    lv_chart_set_axis_range(c, LV_CHART_AXIS_PRIMARY_Y, 0, 100);
    lv_chart_series_t *s = lv_chart_add_series(c, lv_color_hex(RED), LV_CHART_AXIS_PRIMARY_Y);
    const int32_t vals[] = {0, 25, 50, 75, 100};
    lv_chart_set_series_values(c, s, vals, 5);
    draw();
    /* Content 201 x 101: point i at x = 50 i, value v at y = 100 - v. */
    struct {
        uint32_t id;
        int32_t x, y;
    } cases[] = {{0, 0, 100}, {1, 50, 75}, {2, 100, 50}, {3, 150, 25}, {4, 200, 0}};
    for (auto &k : cases) {
        lv_point_t p;
        lv_chart_get_point_pos_by_id(c, s, k.id, &p);
        EXPECT_EQ(p.x, k.x) << k.id;
        EXPECT_EQ(p.y, k.y) << k.id;
    }
    // Halfway between 0, 100 and 50, 75 lies 25, 87.5, so the probe looks at row 88. The next one
    // does the same between points 2 and 3.
    EXPECT_TRUE(near_color(25, 88, RED)) << "midway between the first two points";
    EXPECT_TRUE(near_color(125, 38, RED));
    // At x = 25 the line runs near row 88, far from row 30. At x = 175 it runs near row 12, far
    // from row 80.
    EXPECT_FALSE(near_color(25, 30, RED, 3)) << "nothing far from the line";
    EXPECT_FALSE(near_color(175, 80, RED, 3));

    /* A value outside the range is clamped to the widget by the clip; NONE breaks the line. */
    lv_chart_set_series_value_by_id(c, s, 1, LV_CHART_POINT_NONE);
    draw();
    EXPECT_FALSE(near_color(25, 88, RED, 2));
    EXPECT_TRUE(near_color(125, 38, RED));

    /* Secondary axis: the same value lands elsewhere. */
    lv_chart_series_t *s2 = lv_chart_add_series(c, lv_color_hex(BLUE), LV_CHART_AXIS_SECONDARY_Y);
    lv_chart_set_axis_range(c, LV_CHART_AXIS_SECONDARY_Y, 0, 200);
    lv_chart_set_all_value(c, s2, 100);
    lv_point_t p;
    lv_chart_get_point_pos_by_id(c, s2, 2, &p);
    // On a range of 0 to 200 the value 100 is half way up, y = 50. On the primary axis it would be
    // at the top.
    EXPECT_EQ(p.y, 50);
    /* max <= min gives min .. min + 1 */
    lv_chart_set_axis_range(c, LV_CHART_AXIS_SECONDARY_Y, 100, 100);
    lv_chart_get_point_pos_by_id(c, s2, 2, &p);
    EXPECT_EQ(p.y, 100);
}

TEST_F(ChartTest, PointMarkersOnlyWhereTheyDoNotCrowd)
{
    lv_obj_t *c = bare_chart(201, 101);
    // The line is thinned to one pixel so that it cannot reach the probe, three rows above it. An
    // 8 px marker centred on row 50 does cover that row.
    lv_obj_set_style_line_width(c, 1, LV_PART_ITEMS);
    lv_obj_set_style_width(c, 8, LV_PART_INDICATOR);
    lv_obj_set_style_height(c, 8, LV_PART_INDICATOR);
    lv_chart_set_point_count(c, 3);
    lv_chart_series_t *s = lv_chart_add_series(c, lv_color_hex(RED), LV_CHART_AXIS_PRIMARY_Y);
    lv_chart_set_all_value(c, s, 50);
    draw();
    EXPECT_EQ(px(100, 47), RED) << "a marker around the middle point";
    lv_chart_set_point_count(c, 100);
    // Added points start empty, so the values are set again after each change of the count.
    lv_chart_set_all_value(c, s, 50);
    draw();
    EXPECT_EQ(px(100, 47), RED) << "100 points on 200 px: still markers";
    // With 201 points on 201 columns the points are one pixel apart, against about two pixels with
    // 100 points. This is where the markers must disappear, while the line stays.
    lv_chart_set_point_count(c, 201);
    lv_chart_set_all_value(c, s, 50);
    draw();
    EXPECT_NE(px(100, 47), RED) << "a point for every column: no markers";
    EXPECT_TRUE(near_color(100, 50, RED));
}

TEST_F(ChartTest, BarsAndCursorsArePainted)
{
    lv_obj_t *c = bare_chart(200, 100);
    lv_chart_set_type(c, LV_CHART_TYPE_BAR);
    // Without a column gap, 200 px split into four blocks of 50 px, with bar centres at x = 25,
    // 75, 125 and 175.
    lv_obj_set_style_pad_column(c, 0, 0);
    lv_chart_set_point_count(c, 4);
    lv_chart_series_t *s = lv_chart_add_series(c, lv_color_hex(RED), LV_CHART_AXIS_PRIMARY_Y);
    const int32_t vals[] = {100, 0, 50, 0};
    lv_chart_set_series_values(c, s, vals, 4);
    draw();
    EXPECT_EQ(px(25, 10), RED) << "full bar reaches the top";
    EXPECT_EQ(px(75, 60), 0xFFFFFF) << "empty bar";
    // The value 50 fills the lower half, roughly rows 50 to 99. Row 70 is inside the bar, and row
    // 30, checked next, is above it.
    EXPECT_EQ(px(125, 70), RED);
    EXPECT_EQ(px(125, 30), 0xFFFFFF) << "half bar stops half way";

    // Changing the type keeps the series and its values, so the cursor can be tied to point 2
    // straight away.
    lv_chart_set_type(c, LV_CHART_TYPE_LINE);
    lv_chart_cursor_t *k = lv_chart_add_cursor(c, lv_color_hex(BLUE), LV_DIR_VER);
    lv_chart_set_cursor_point(c, k, s, 2);
    draw();
    lv_point_t p;
    lv_chart_get_point_pos_by_id(c, s, 2, &p);
    // The probes at rows 10 and 90 are far from the point itself, at row 50, so only a cursor that
    // spans the height can colour them.
    EXPECT_TRUE(near_color(p.x, 10, BLUE)) << "vertical cursor through the point";
    EXPECT_TRUE(near_color(p.x, 90, BLUE));
}

TEST_F(ChartTest, PressingReportsTheNearestPoint)
{
    lv_test_indev_create_all();
    lv_obj_t *c = bare_chart(201, 101);
    // Five points lie at x = 0, 50, 100, 150 and 200. A press at 140 is 10 px from point 3 and 40
    // px from point 2. The chart has no series, so the point is found from the horizontal position
    // alone.
    lv_chart_set_point_count(c, 5);
    int changes = 0;
    // The lambda captures nothing, which lets it convert to a plain callback. The counter travels
    // as user data instead.
    lv_obj_add_event_cb(
        c, [](lv_event_t *e) { ++*(int *)lv_event_get_user_data(e); }, LV_EVENT_VALUE_CHANGED, &changes);
    // A first run settles the layout before the pointer is pressed on the chart.
    lv_test_run(50);
    lv_test_mouse_move_to(140, 50);
    lv_test_mouse_press();
    lv_test_run(60);
    EXPECT_EQ(lv_chart_get_pressed_point(c), 3u);
    // The pointer does not move while it is held, so one press gives one change.
    EXPECT_EQ(changes, 1);
    lv_test_mouse_release();
    lv_test_run(60);
    EXPECT_EQ(lv_chart_get_pressed_point(c), (uint32_t)LV_CHART_POINT_NONE);
}

TEST_F(ChartTest, DeletingAChartFreesItsSeries)
{
    /* Run under ASan: series, cursors and arrays are released with the chart. */
    lv_obj_t *c = lv_chart_create(scr);
    for (int i = 0; i < 3; i++)
        lv_chart_add_series(c, lv_color_hex(RED), LV_CHART_AXIS_PRIMARY_Y);
    lv_chart_add_cursor(c, lv_color_hex(BLUE), LV_DIR_HOR);
    // The count is changed after the series exist, so their arrays are resized before they are
    // released.
    lv_chart_set_point_count(c, 100);
    draw();
    lv_obj_delete(c);
    draw();
}

/* ---- scale ---- */

class ScaleTest : public ProbeTest
{
  protected:
    // Builds a scale that shows only its ticks: the main line and arc have no width. Major ticks
    // are red and 10 px long, minor ones blue and 4 px, each 1 px wide, so colour and reach tell
    // them apart. The position 10, 10 has to be added to coordinates inside the scale to get
    // display pixels.
    lv_obj_t *bare_scale(lv_scale_mode_t mode, int32_t w, int32_t h)
    {
        lv_obj_t *s = lv_scale_create(scr);
        probe_bare(s);
        lv_obj_set_pos(s, 10, 10);
        lv_obj_set_size(s, w, h);
        lv_scale_set_mode(s, mode);
        lv_obj_set_style_line_width(s, 0, LV_PART_MAIN);
        lv_obj_set_style_arc_width(s, 0, LV_PART_MAIN);
        lv_obj_set_style_line_color(s, lv_color_hex(RED), LV_PART_INDICATOR);
        lv_obj_set_style_line_color(s, lv_color_hex(BLUE), LV_PART_ITEMS);
        lv_obj_set_style_line_width(s, 1, LV_PART_INDICATOR);
        lv_obj_set_style_line_width(s, 1, LV_PART_ITEMS);
        lv_obj_set_style_length(s, 10, LV_PART_INDICATOR);
        lv_obj_set_style_length(s, 4, LV_PART_ITEMS);
        return s;
    }
};

TEST_F(ScaleTest, SettersClampAndIgnoreBadArguments)
{
    lv_obj_t *s = lv_scale_create(scr);
    EXPECT_EQ(LV_SCALE_MODE_HORIZONTAL_TOP, 0);
    EXPECT_EQ(LV_SCALE_MODE_HORIZONTAL_BOTTOM, 1);
    EXPECT_EQ(LV_SCALE_MODE_VERTICAL_LEFT, 2);
    EXPECT_EQ(LV_SCALE_MODE_VERTICAL_RIGHT, 4);
    EXPECT_EQ(LV_SCALE_MODE_ROUND_INNER, 8);
    EXPECT_EQ(LV_SCALE_MODE_ROUND_OUTER, 16);
    EXPECT_EQ(lv_scale_get_total_tick_count(s), 11u);
    EXPECT_EQ(lv_scale_get_major_tick_every(s), 5u);
    lv_scale_set_mode(s, LV_SCALE_MODE_ROUND_OUTER);
    // The modes are 0 and single bits, so 3 falls between two of them. The earlier mode must
    // survive.
    lv_scale_set_mode(s, (lv_scale_mode_t)3); /* not a mode: ignored */
    EXPECT_EQ(lv_scale_get_mode(s), LV_SCALE_MODE_ROUND_OUTER);
    // The two angles are treated differently: a range above a full turn is cut to 360, while a
    // rotation wraps, so -90 becomes 270.
    lv_scale_set_angle_range(s, 400);
    EXPECT_EQ(lv_scale_get_angle_range(s), 360u);
    lv_scale_set_rotation(s, -90);
    EXPECT_EQ(lv_scale_get_rotation(s), 270);
    // A minimum above the maximum is kept as given and not swapped.
    lv_scale_set_range(s, 10, -10);
    EXPECT_EQ(lv_scale_get_range_min_value(s), 10);
    EXPECT_EQ(lv_scale_get_range_max_value(s), -10);
    lv_scale_set_label_show(s, false);
    EXPECT_FALSE(lv_scale_get_label_show(s));
    lv_obj_t *o = lv_obj_create(scr);
    lv_scale_set_total_tick_count(o, 3);
    EXPECT_EQ(lv_scale_get_total_tick_count(o), 0u);
    // Drawing with a reversed range, a full circle and no labels has no expected pixels. It only
    // has to complete.
    draw();
}

TEST_F(ScaleTest, HorizontalTicksSitOnTheirPositions)
{
    // A width of 201 leaves 200 px for ten gaps, so the ticks fall on whole pixels, 20 apart.
    lv_obj_t *s = bare_scale(LV_SCALE_MODE_HORIZONTAL_BOTTOM, 201, 60);
    lv_scale_set_total_tick_count(s, 11);
    lv_scale_set_major_tick_every(s, 5);
    lv_scale_set_label_show(s, false);
    draw();
    /* Ticks every 20 px from x = 10, pointing down from y = 10; majors at 0, 5, 10. */
    for (int i = 0; i <= 10; i++) {
        int32_t x = 10 + 20 * i;
        bool major = i % 5 == 0;
        // Two pixels below the edge both kinds of tick are present. Seven pixels below it the 4 px
        // ticks have ended and only the 10 px ones are left. The zero tolerance demands the exact
        // column.
        EXPECT_TRUE(near_color(x, 12, major ? RED : BLUE, 0)) << i;
        EXPECT_EQ(near_color(x, 17, major ? RED : BLUE, 0), major) << "only majors reach 7 px" << i;
    }
    EXPECT_EQ(ink(11, 10, 28, 30), 0) << "nothing between ticks";

    /* Vertical left: the first value at the bottom, ticks pointing left from the right edge. */
    lv_scale_set_mode(s, LV_SCALE_MODE_VERTICAL_LEFT);
    // The right edge is now x = 49, so column 48 cuts through the ticks that point left. A height
    // of 101 puts them 10 px apart, from y = 10 to y = 110.
    lv_obj_set_size(s, 40, 101);
    draw();
    EXPECT_TRUE(near_color(48, 110, RED, 0)) << "min at the bottom";
    EXPECT_TRUE(near_color(48, 10, RED, 0)) << "max at the top";
    // The tick next to the top is number 9, which is not a multiple of 5 and therefore minor.
    EXPECT_TRUE(near_color(48, 20, BLUE, 0));
}

TEST_F(ScaleTest, LabelsComeFromTheTextArrayOrTheValues)
{
    lv_obj_t *s = bare_scale(LV_SCALE_MODE_HORIZONTAL_BOTTOM, 201, 60);
    // Three ticks that are all major stand at x = 10, 110 and 210, so each can have a label.
    lv_scale_set_total_tick_count(s, 3);
    lv_scale_set_major_tick_every(s, 1);
    lv_scale_set_label_show(s, true);
    lv_obj_set_style_text_color(s, lv_color_hex(0x000000), LV_PART_INDICATOR);
    draw();
    /* Labels below each tick: around x = 10, 110, 210. */
    EXPECT_GT(ink(100, 24, 120, 45), 0);
    EXPECT_GT(ink(195, 24, 225, 45), 0);
    /* A shorter array leaves the last ticks without labels. */
    const char *texts[] = {"lo", "mid", nullptr};
    lv_scale_set_text_src(s, texts);
    draw();
    EXPECT_GT(ink(100, 24, 120, 45), 0);
    EXPECT_EQ(ink(195, 24, 225, 45), 0);
    lv_scale_set_label_show(s, false);
    draw();
    EXPECT_EQ(ink(0, 24, 319, 45), 0);
}

TEST_F(ScaleTest, RoundTicksAndLineNeedle)
{
    lv_obj_t *s = bare_scale(LV_SCALE_MODE_ROUND_INNER, 101, 101);
    lv_scale_set_label_show(s, false);
    // The value 50 lies half way through the 180 degree sweep, at 180 + 90 = 270 degrees, which is
    // straight up.
    lv_scale_set_range(s, 0, 100);
    lv_scale_set_angle_range(s, 180);
    lv_scale_set_rotation(s, 180); /* 0 at 9 o'clock, 100 at 3 o'clock via 12 */
    lv_scale_set_total_tick_count(s, 3);
    lv_scale_set_major_tick_every(s, 1);
    draw();
    /* Centre (60, 60), radius 50. */
    EXPECT_TRUE(near_color(14, 60, RED)) << "value 0 on the left";
    EXPECT_TRUE(near_color(60, 14, RED)) << "value 50 at the top";
    EXPECT_TRUE(near_color(106, 60, RED)) << "value 100 on the right";
    EXPECT_FALSE(near_color(60, 106, RED, 3)) << "nothing below";

    lv_obj_t *needle = lv_line_create(s);
    lv_obj_set_style_line_width(needle, 3, 0);
    lv_obj_set_style_line_color(needle, lv_color_hex(0x00FF00), 0);
    // The needle is a child of the scale, so its points are relative to the scale: from the centre
    // 50, 50 to a tip 40 px above it at 50, 10.
    lv_scale_set_line_needle_value(s, needle, 40, 50);
    ASSERT_EQ(lv_line_get_point_count(needle), 2u);
    const lv_point_precise_t *pt = lv_line_get_points(needle);
    EXPECT_EQ(pt[0].x, 50);
    EXPECT_EQ(pt[0].y, 50);
    EXPECT_EQ(pt[1].x, 50);
    EXPECT_EQ(pt[1].y, 10);
    draw();
    // Display pixel 60, 40 is 50, 30 inside the scale, part way along the needle.
    EXPECT_TRUE(near_color(60, 40, 0x00FF00)) << "needle up from the centre";
    // The value 1000 becomes 100, at 360 degrees. The tip then points right, to 50 + 40 = 90 on
    // the centre row.
    lv_scale_set_line_needle_value(s, needle, 40, 1000); /* clamped to the range end */
    pt = lv_line_get_points(needle);
    EXPECT_EQ(pt[1].x, 90);
    EXPECT_EQ(pt[1].y, 50);
}

TEST_F(ScaleTest, ImageNeedleTurnsAboutItsPivotAtTheCentre)
{
    lv_obj_t *s = bare_scale(LV_SCALE_MODE_ROUND_OUTER, 101, 101);
    lv_scale_set_range(s, 0, 100);
    lv_scale_set_angle_range(s, 180);
    lv_scale_set_rotation(s, 180);
    // This needle is a child of the screen and not of the scale, so the scale's own position has
    // to be included when it is placed.
    lv_obj_t *img = lv_image_create(scr);
    lv_image_set_src(img, LV_SYMBOL_RIGHT);
    lv_image_set_pivot(img, 2, 5);
    lv_scale_set_image_needle_value(s, img, 50);
    // Image rotation counts tenths of a degree: 180 + 90 = 270 degrees is 2700.
    EXPECT_EQ(lv_image_get_rotation(img), 2700) << "straight up";
    // The new position is applied by the layout pass, so the coordinates are read after it.
    lv_obj_update_layout(img);
    lv_area_t c;
    lv_obj_get_coords(img, &c);
    // The pivot at 2, 5 must lie on the scale's centre at 60, 60, which puts the image's corner at
    // 58, 55.
    EXPECT_EQ(c.x1 + 2, 60);
    EXPECT_EQ(c.y1 + 5, 60);
    lv_scale_set_image_needle_value(s, img, -20); /* clamped to the range start */
    EXPECT_EQ(lv_image_get_rotation(img), 1800);
    /* A linear scale or another class moves nothing. */
    lv_scale_set_mode(s, LV_SCALE_MODE_HORIZONTAL_TOP);
    lv_scale_set_image_needle_value(s, img, 100);
    EXPECT_EQ(lv_image_get_rotation(img), 1800);
    // The scale is passed as its own needle, an object of the wrong class, and must be ignored.
    lv_scale_set_image_needle_value(s, s, 100);
    draw();
}

TEST_F(ScaleTest, NeedleLinesOutliveOrPrecedeTheirScale)
{
    /* Run under ASan: neither order of deletion leaves a dangling point array in use. */
    lv_obj_t *s1 = bare_scale(LV_SCALE_MODE_ROUND_OUTER, 80, 80);
    lv_obj_t *n1 = lv_line_create(scr);
    lv_scale_set_line_needle_value(s1, n1, 30, 20);
    lv_obj_delete(s1);
    // The line is a child of the screen and outlives the scale. Its point count drops to zero, so
    // the following draw reads no points that went with the scale.
    EXPECT_EQ(lv_line_get_point_count(n1), 0u);
    draw();

    lv_obj_t *s2 = bare_scale(LV_SCALE_MODE_ROUND_INNER, 80, 80);
    lv_obj_t *n2 = lv_line_create(scr);
    lv_scale_set_line_needle_value(s2, n2, 30, 20);
    // Now the needle goes first. The scale must forget it, because it is given another needle
    // below and is then deleted itself.
    lv_obj_delete(n2);
    lv_obj_t *n3 = lv_line_create(scr);
    lv_scale_set_line_needle_value(s2, n3, 30, 60);
    draw();
    lv_obj_delete(s2);
    draw();
}

TEST_F(ScaleTest, ThemeTablePinsTheTickLook)
{
    // These objects skip the bare helpers, so the values come from the theme. The helpers override
    // the same properties, and a change in the theme would not show in the other scale tests.
    lv_obj_t *s = lv_scale_create(scr);
    EXPECT_EQ(lv_obj_get_style_length(s, LV_PART_INDICATOR), 10);
    EXPECT_EQ(lv_obj_get_style_length(s, LV_PART_ITEMS), 5);
    EXPECT_EQ(lv_obj_get_style_line_width(s, LV_PART_INDICATOR), 2);
    lv_obj_t *c = lv_chart_create(scr);
    EXPECT_EQ(lv_obj_get_style_line_width(c, LV_PART_ITEMS), 2);
    EXPECT_EQ(lv_obj_get_style_width(c, LV_PART_INDICATOR), 8);
}

} // namespace
