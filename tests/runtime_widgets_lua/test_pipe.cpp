// The pipe widget: geometry of the four shapes, the flow timer, styling, and its lifetime.
#include "widget_fixture.h"

#include <cstring>

#include "src/widgets/label/lv_label.h"

namespace
{

// Position and size of a widget, with the comparison that EXPECT_EQ needs.
struct Box {
    int32_t x, y, w, h;
    bool operator==(const Box &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// Lets a failed comparison print readable values, such as (0,8 18x8).
std::ostream &operator<<(std::ostream &os, const Box &b)
{
    return os << "(" << b.x << "," << b.y << " " << b.w << "x" << b.h << ")";
}

// Setters only mark a widget for layout, so the layout is brought up to date before reading. The
// position is relative to the parent: a dash is measured within its pipe.
Box box(lv_obj_t *obj)
{
    lv_obj_update_layout(obj);
    return {lv_obj_get_x(obj), lv_obj_get_y(obj), lv_obj_get_width(obj), lv_obj_get_height(obj)};
}

} // namespace

TEST_F(WidgetLuaTest, PipeGeometryOfTheShapes)
{
    struct Row {
        const char *create;
        Box size;
        // An arm is one track followed by five dashes. One arm gives 6 children; two give 12, with
        // the second track at index 6 and its first dash at 7.
        uint32_t children;
        Box track0;
        Box dash0; /* arm 0's first dash */
        // Distance between dash starts, mostly a fifth of the track: 240 / 5 = 48, 200 / 5 = 40.
        // The pipe asked for as 5 x 2 is raised to 12 x 6 and expects 5, more than its 3 px dash.
        int32_t spacing;
        Box track1; /* arm 1 (w 0: none) */
    } rows[] = {
        {"lvgl.pipe_create(lvgl.scr_act())", {0, 0, 240, 24}, 6, {0, 0, 240, 24}, {0, 8, 18, 8}, 48, {}},
        {"lvgl.pipe_create(lvgl.scr_act(), 24, 240, 'vertical')",
         {0, 0, 24, 240},
         6,
         {8, 0, 8, 240},
         {11, 0, 2, 18},
         48,
         {}},
        {"lvgl.pipe_create(lvgl.scr_act(), 5, 2)", {0, 0, 12, 6}, 6, {0, 0, 12, 6}, {0, 2, 3, 2}, 5, {}},
        {"lvgl.pipe_create(lvgl.scr_act(), 200, 100, 't')",
         {0, 0, 200, 100},
         12,
         {0, 0, 200, 20},
         {0, 7, 18, 6},
         40,
         {90, 0, 20, 100}},
        {"lvgl.pipe_create(lvgl.scr_act(), 200, 100, 'l')",
         {0, 0, 200, 100},
         12,
         {0, 0, 200, 20},
         {0, 7, 18, 6},
         40,
         {180, 0, 20, 100}},
        {"lvgl.pipe_create(lvgl.scr_act(), 100, 40, 1)", {0, 0, 100, 40}, 6, {45, 0, 10, 40}, {48, 0, 3, 4}, 8, {}},
        {"lvgl.pipe_create(lvgl.scr_act(), 100, 40, 2.5)",
         {0, 0, 100, 40},
         6,
         {0, 0, 100, 40},
         {0, 13, 10, 13},
         20,
         {}},
    };
    for (const Row &r : rows) {
        lv_obj_t *pipe = widget(std::string("return ") + r.create);
        ASSERT_NE(pipe, nullptr) << r.create;
        EXPECT_EQ(box(pipe), r.size) << r.create;
        // Stops the test on a wrong count, before children are fetched by index below.
        ASSERT_EQ(lv_obj_get_child_count(pipe), r.children) << r.create;
        EXPECT_EQ(box(lv_obj_get_child(pipe, 0)), r.track0) << r.create;
        EXPECT_EQ(box(lv_obj_get_child(pipe, 1)), r.dash0) << r.create;
        for (int j = 1; j < 5; j++) {
            Box d = box(lv_obj_get_child(pipe, 1 + j));
            Box first = r.dash0;
            bool vertical = r.track0.h > r.track0.w;
            int32_t along = vertical ? d.y : d.x;
            int32_t len = vertical ? r.track0.h : r.track0.w;
            // Dashes wrap after track length plus dash length, and one past the end moves back by
            // that period to before the start. For the 12 px track with 3 px dashes the period is
            // 15, so dashes 1 to 4 start at 5, 10, 15 % 15 = 0 and 20 % 15 = 5.
            int32_t expect = (j * r.spacing) % (len + (vertical ? first.h : first.w));
            if (expect > len)
                expect -= len + (vertical ? first.h : first.w);
            EXPECT_EQ(along, expect) << r.create << " dash " << j;
        }
        if (r.track1.w) {
            EXPECT_EQ(box(lv_obj_get_child(pipe, 6)), r.track1) << r.create;
        }
        lv_obj_delete(pipe);
    }
    EXPECT_EQ(lvgl_pipe_live_count(), 0u);
}

TEST_F(WidgetLuaTest, PipeFlowTimer)
{
    ASSERT_EQ(run("p = lvgl.pipe_create(lvgl.scr_act())"), "");
    lv_obj_t *pipe = global("p");
    lv_obj_t *dash = lv_obj_get_child(pipe, 1);
    // Runs the toolkit for the given time, then reads where the first dash stands.
    auto x_after = [&](uint32_t ms) {
        lv_test_run(ms);
        return box(dash).x;
    };
    // 90 px/s in 20 ms ticks: 1.8 px a tick on average, carried over in whole pixels.
    std::string steps;
    int32_t last = box(dash).x;
    for (int i = 0; i < 6; i++) {
        int32_t x = x_after(20);
        steps += std::to_string(x - last);
        last = x;
    }
    // The fraction is kept between ticks: 1.8 moves 1 and leaves 0.8, then 2.6 moves 2, 2.4, 2.2
    // and 2.0 move 2 each, and the sixth tick starts again from 1.8 with 1.
    EXPECT_EQ(steps, "122221");

    // The rows build on each other: speed 1000 from the third row gives the 20 px of the later
    // ones. Speed 5000 moves 40 px in 20 ms, so it is capped at 2000 px/s, and a negative speed
    // stands still.
    struct Row {
        const char *code;
        int32_t per_tick; /* movement of dash 0 per tick, period 258 */
    } rows[] = {
        {"p:set_speed(5000)", 40},
        {"p:set_speed(-3)", 0},
        {"p:set_speed(1000) p:set_direction('reverse')", -20},
        {"p:set_direction(true)", -20},
        {"p:set_direction(0)", 20},
        {"p:set_direction(1.5)", 20},
        {"p:set_direction(2)", -20},
        {"p:set_flow(false)", 0},
        {"p:set_flow(true) p:set_direction('x')", 20},
    };
    for (const Row &r : rows) {
        ASSERT_EQ(run(r.code), "") << r.code;
        // The first tick after the change is left out of the measurement.
        lv_test_run(20);
        int32_t before = box(dash).x;
        int32_t after = x_after(20);
        // Folds the difference into -129 to 128, so a wrap does not look like a jump. From 230 to
        // -8 the difference is -238, and (-238 + 258 + 129) % 258 - 129 = 20.
        int32_t moved = ((after - before) % 258 + 258 + 129) % 258 - 129;
        EXPECT_EQ(moved, r.per_tick) << r.code;
    }
}

TEST_F(WidgetLuaTest, PipeShapeChangesAndStyles)
{
    ASSERT_EQ(run("p = lvgl.pipe_create(lvgl.scr_act(), 200, 100, 'l')"), "");
    lv_obj_t *pipe = global("p");
    lv_obj_t *track0 = lv_obj_get_child(pipe, 0);
    ASSERT_EQ(lv_obj_get_child_count(pipe), 12u);
    ASSERT_EQ(run("p:set_pipe_shape('horizontal')"), "");
    EXPECT_EQ(lv_obj_get_child_count(pipe), 6u);
    // Dropping the second arm keeps the first arm's objects, so the pointer taken before the
    // change stays valid for the checks below.
    EXPECT_EQ(lv_obj_get_child(pipe, 0), track0);
    EXPECT_EQ(box(track0), (Box{0, 0, 200, 100}));
    ASSERT_EQ(run("p:set_pipe_shape(3)"), "");
    EXPECT_EQ(lv_obj_get_child_count(pipe), 12u);
    // The stem is centred: (200 - 20) / 2 = 90. At width 40 with a 10 px stem it is (40 - 10) / 2
    // = 15.
    EXPECT_EQ(box(lv_obj_get_child(pipe, 6)), (Box{90, 0, 20, 100}));

    ASSERT_EQ(run("p:set_pipe_size(40, 300)"), "");
    EXPECT_EQ(box(pipe), (Box{0, 0, 40, 300}));
    EXPECT_EQ(box(track0), (Box{0, 0, 40, 10}));
    EXPECT_EQ(box(lv_obj_get_child(pipe, 6)), (Box{15, 0, 10, 300}));
    ASSERT_EQ(run("p:set_pipe_size(1, 1)"), "");
    EXPECT_EQ(box(pipe), (Box{0, 0, 12, 6}));
    EXPECT_NE(run("p:set_pipe_size(40)").find("bad argument"), std::string::npos);
    // Sizes past the coordinate range are capped; the flow arithmetic stays in range.
    ASSERT_EQ(run("p:set_pipe_size(0x7FFFFFFF, 0x7FFFFFFF) p:set_speed(2000) p:set_direction('reverse')"), "");
    EXPECT_EQ(box(pipe).w, LV_COORD_MAX);
    // Lets the timer run at the largest size, at full speed and backwards, where its arithmetic
    // reaches furthest.
    lv_test_run(100);
    ASSERT_EQ(run("p:set_pipe_size(200, 100)"), "");

    lv_obj_t *dash = lv_obj_get_child(pipe, 1);
    struct Row {
        const char *code;
        // The number 1 selects square ends while true selects round ones, so the two are not
        // interchangeable.
        int32_t dash_radius;
    } rows[] = {
        {"p:set_end_style(1)", 0},
        {"p:set_end_style('round')", LV_RADIUS_CIRCLE},
        {"p:set_end_style('square')", 0},
        {"p:set_end_style(true)", LV_RADIUS_CIRCLE},
    };
    for (const Row &r : rows) {
        ASSERT_EQ(run(r.code), "") << r.code;
        EXPECT_EQ(lv_obj_get_style_radius(dash, LV_PART_MAIN), r.dash_radius) << r.code;
    }
    ASSERT_EQ(run("p:set_flow_color(0x123456) p:set_track_color(0x654321)"), "");
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_bg_color(dash, LV_PART_MAIN)) & 0xFFFFFF, 0x123456u);
    // Child 6 is the second arm's track and child 7 its first dash, so colours have to reach both
    // arms.
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_bg_color(lv_obj_get_child(pipe, 6), LV_PART_MAIN)) & 0xFFFFFF,
              0x654321u);
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_bg_color(lv_obj_get_child(pipe, 7), LV_PART_MAIN)) & 0xFFFFFF,
              0x123456u);
}

TEST_F(WidgetLuaTest, PipesAreKnownByTheirOwnRegistry)
{
    // A label whose user data happens to start with the bytes a pipe's state starts with.
    struct Lookalike {
        uint32_t magic;
        char rest[256];
    } fake;
    fake.magic = 0x50495045u;
    // A known fill makes any write through a mistaken pipe pointer show up in the byte check
    // below.
    memset(fake.rest, 0x5A, sizeof fake.rest);
    ASSERT_EQ(run("lab = lvgl.label_create(lvgl.scr_act())"), "");
    lv_obj_t *lab = global("lab");
    lv_obj_set_user_data(lab, &fake);
    ASSERT_EQ(run(R"(lab:set_flow(false) lab:set_speed(9) lab:set_flow_color(1) lab:set_track_color(2)
                     lab:set_end_style(1) lab:set_direction(1) lab:set_pipe_size(50, 50) lab:set_pipe_shape('t'))"),
              "");
    EXPECT_EQ(fake.magic, 0x50495045u);
    for (char c : fake.rest)
        ASSERT_EQ(c, 0x5A);
    EXPECT_EQ(lv_obj_get_child_count(lab), 0u);

    // A dead pipe handle and a deleted part are ignored as well.
    ASSERT_EQ(
        run("p = lvgl.pipe_create(lvgl.scr_act(), 200, 100, 'l') p:get_child(7):delete() p:get_child(0):delete()"), "");
    // The setters now meet an arm without its track and one without its first dash, and the shape
    // change removes the second arm in that state.
    ASSERT_EQ(run("p:set_flow_color(0xFF) p:set_track_color(0xFF) p:set_end_style('square') p:set_pipe_shape(0)"), "");
    lv_test_run(100);
    ASSERT_EQ(run("p:delete() p:set_flow(true) p:set_speed(5) p:set_pipe_shape(2)"), "");
    EXPECT_EQ(lvgl_pipe_live_count(), 0u);
}

TEST_F(WidgetLuaTest, DeletingTheParentEndsThePipe)
{
    ASSERT_EQ(
        run("box = lvgl.obj_create(lvgl.scr_act()) p = lvgl.pipe_create(box) q = lvgl.pipe_create(box, 80, 80, 'l')"),
        "");
    // The count is of pipes, not arms: the second one has two arms and still counts once.
    EXPECT_EQ(lvgl_pipe_live_count(), 2u);
    ASSERT_EQ(run("box:delete()"), "");
    EXPECT_EQ(lvgl_pipe_live_count(), 0u);
    // Ten periods of the 20 ms flow timer.
    lv_test_run(200); // no timer of a freed pipe runs
    EXPECT_EQ(global("p"), nullptr);

    // Pipes left alive are freed with the toolkit.
    ASSERT_EQ(run("lvgl.pipe_create(lvgl.scr_act()) lvgl.pipe_create(nil)"), "");
    // A nil parent still yields a pipe, hence 2. Both are left for the fixture's teardown to free.
    EXPECT_EQ(lvgl_pipe_live_count(), 2u);
}
