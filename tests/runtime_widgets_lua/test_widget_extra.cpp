// Class-bound, dispatch and LED methods through Lua: each method on its own classes, on other
// classes and on dead handles, the names several classes share, and the line point and scale label
// arrays the bindings keep alive for the toolkit.
#include "widget_fixture.h"

#include <functional>
#include <set>

#include "src/widgets/arc/lv_arc.h"
#include "src/widgets/bar/lv_bar.h"
#include "src/widgets/chart/lv_chart.h"
#include "src/widgets/dropdown/lv_dropdown.h"
#include "src/widgets/gif/lv_gif.h"
#include "src/widgets/image/lv_image.h"
#include "src/widgets/label/lv_label.h"
#include "src/widgets/led/lv_led.h"
#include "src/widgets/line/lv_line.h"
#include "src/widgets/roller/lv_roller.h"
#include "src/widgets/scale/lv_scale.h"
#include "src/widgets/slider/lv_slider.h"
#include "src/widgets/table/lv_table.h"
#include "src/widgets/tabview/lv_tabview.h"
#include "src/widgets/textarea/lv_textarea.h"
#include "src/widgets/tileview/lv_tileview.h"
#include "lvgl_widget_extra_lua_bindings.h"

namespace
{

using Getter = std::function<long(lv_obj_t *)>;

// One case of MethodsActOnTheirClasses: the create and call parts become one Lua chunk, and get
// then reads the result through the toolkit's C interface, so a setter is not checked by its own
// binding.
struct Row {
    const char *create; /* Lua expression making the widget */
    const char *call;   /* code acting on the widget `w` */
    Getter get;         /* what the toolkit then reports */
    long expect;
};

// Packs the colour as 0xRRGGBB, the form set_color takes, so 0x112233 comes back unchanged.
long led_rgb(lv_obj_t *w)
{
    lv_color_t c = lv_led_get_color(w);
    return (long)c.red << 16 | (long)c.green << 8 | c.blue;
}

} // namespace

TEST_F(WidgetLuaTest, MethodsActOnTheirClasses)
{
    // Where a call sets several values, the getter packs them into one number, so that a mistake
    // in one of them changes the result: left value 15 and value 60 give 15 * 1000 + 60 = 15060,
    // offsets 7 and -2 give 7 * 10 - 2 = 68. The LED rows also show clamping: 300 becomes 255 and
    // -5 becomes 0.
    const Row rows[] = {
        {"arc_create", "w:set_bg_angles(10, 200)", [](lv_obj_t *w) { return (long)lv_arc_get_bg_angle_end(w); }, 200},
        {"arc_create", "w:set_range(0, 50) w:set_value(40)", [](lv_obj_t *w) { return (long)lv_arc_get_value(w); }, 40},
        {"arc_create", "w:set_mode(lvgl.ARC_MODE_REVERSE)", [](lv_obj_t *w) { return (long)lv_arc_get_mode(w); }, 2},
        {"arc_create", "w:set_rotation(90)", [](lv_obj_t *w) { return (long)lv_arc_get_rotation(w); }, 90},
        {"bar_create", "w:set_mode(lvgl.BAR_MODE_RANGE) w:set_value(50) w:set_start_value(20)",
         [](lv_obj_t *w) { return (long)lv_bar_get_start_value(w); }, 20},
        {"bar_create", "w:set_orientation(lvgl.BAR_ORIENTATION_VERTICAL)",
         [](lv_obj_t *w) { return (long)lv_bar_get_orientation(w); }, 2},
        {"bar_create", "w:set_range(-10, 10) w:set_value(-4, lvgl.ANIM_OFF)",
         [](lv_obj_t *w) { return (long)lv_bar_get_value(w); }, -4},
        {"slider_create", "w:set_mode(lvgl.SLIDER_MODE_RANGE) w:set_value(60) w:set_left_value(15)",
         [](lv_obj_t *w) { return (long)lv_slider_get_left_value(w) * 1000 + lv_slider_get_value(w); }, 15060},
        {"slider_create", "w:set_range(0, 500) w:set_value(321)",
         [](lv_obj_t *w) { return (long)lv_slider_get_max_value(w) + lv_slider_get_value(w); }, 821},
        {"dropdown_create", "w:set_dir(lvgl.DIR_TOP)", [](lv_obj_t *w) { return (long)lv_dropdown_get_dir(w); }, 4},
        {"dropdown_create", "w:set_options('a\\nb\\nc') w:set_selected(2)",
         [](lv_obj_t *w) { return (long)lv_dropdown_get_option_count(w) * 10 + lv_dropdown_get_selected(w); }, 32},
        {"roller_create", "w:set_options('a\\nb', lvgl.ROLLER_MODE_NORMAL) w:set_selected(1, 0)",
         [](lv_obj_t *w) { return (long)lv_roller_get_option_count(w) * 10 + lv_roller_get_selected(w); }, 21},
        {"label_create", "w:set_long_mode(lvgl.LABEL_LONG_CLIP)",
         [](lv_obj_t *w) { return (long)lv_label_get_long_mode(w); }, 4},
        {"label_create", "w:set_recolor(true)", [](lv_obj_t *w) { return (long)lv_label_get_recolor(w); }, 1},
        {"scale_create", "w:set_total_tick_count(21) w:set_major_tick_every(5)",
         [](lv_obj_t *w) { return (long)lv_scale_get_total_tick_count(w) * 100 + lv_scale_get_major_tick_every(w); },
         2105},
        {"scale_create", "w:set_label_show(true)", [](lv_obj_t *w) { return (long)lv_scale_get_label_show(w); }, 1},
        {"scale_create", "w:set_angle_range(180) w:set_scale_rotation(135)",
         [](lv_obj_t *w) { return (long)lv_scale_get_angle_range(w) * 1000 + lv_scale_get_rotation(w); }, 180135},
        {"scale_create", "w:set_range(5, 200) w:set_mode(lvgl.SCALE_MODE_ROUND_INNER)",
         [](lv_obj_t *w) {
             // Maximum 200, minimum 5 and mode 8 give 200 + 5000 + 800000 = 805200.
             return (long)lv_scale_get_range_max_value(w) + lv_scale_get_range_min_value(w) * 1000 +
                    lv_scale_get_mode(w) * 100000;
         },
         805200},
        {"table_create", "w:set_col_cnt(3) w:set_row_cnt(4) w:set_col_width(1, 77)",
         [](lv_obj_t *w) {
             // Three columns and four rows give 3400; the width adds 77 - 77 = 0, so any other
             // width shifts the sum.
             return (long)lv_table_get_column_count(w) * 1000 + lv_table_get_row_count(w) * 100 +
                    lv_table_get_column_width(w, 1) - 77;
         },
         3400},
        {"tabview_create", "w:add_tab('A') w:add_tab('B') w:set_act(1)",
         [](lv_obj_t *w) { return (long)lv_tabview_get_tab_count(w) * 10 + lv_tabview_get_tab_active(w); }, 21},
        {"image_create", "w:set_scale(512)", [](lv_obj_t *w) { return (long)lv_image_get_scale(w); }, 512},
        {"image_create", "w:set_scale_x(300) w:set_scale_y(128)",
         [](lv_obj_t *w) { return (long)lv_image_get_scale_x(w) * 1000 + lv_image_get_scale_y(w); }, 300128},
        {"image_create", "w:set_rotation(450)", [](lv_obj_t *w) { return (long)lv_image_get_rotation(w); }, 450},
        {"image_create", "w:set_pivot(3, 4)",
         [](lv_obj_t *w) {
             // The pivot comes back through an out parameter, so it needs a local point; (3, 4)
             // packs to 34.
             lv_point_t p;
             lv_image_get_pivot(w, &p);
             return (long)p.x * 10 + p.y;
         },
         34},
        {"image_create", "w:set_inner_align(lvgl.IMAGE_ALIGN_CENTER)",
         [](lv_obj_t *w) { return (long)lv_image_get_inner_align(w); }, 9},
        {"image_create", "w:set_antialias(false)", [](lv_obj_t *w) { return (long)lv_image_get_antialias(w); }, 0},
        {"image_create", "w:set_offset_x(7) w:set_offset_y(-2)",
         [](lv_obj_t *w) { return (long)lv_image_get_offset_x(w) * 10 + lv_image_get_offset_y(w); }, 68},
        {"gif_create", "w:set_scale(128) w:set_rotation(20)",
         [](lv_obj_t *w) { return (long)lv_image_get_scale(w) * 100 + lv_image_get_rotation(w); }, 12820},
        {"gif_create", "w:gif_set_loop_count(3)", [](lv_obj_t *w) { return (long)lv_gif_get_loop_count(w); }, 3},
        {"led_create", "w:set_brightness(300)", [](lv_obj_t *w) { return (long)lv_led_get_brightness(w); }, 255},
        {"led_create", "w:set_brightness(-5)", [](lv_obj_t *w) { return (long)lv_led_get_brightness(w); }, 0},
        {"led_create", "w:led_on() w:led_toggle()", [](lv_obj_t *w) { return (long)lv_led_get_brightness(w); }, 80},
        {"led_create", "w:led_off() w:led_toggle()", [](lv_obj_t *w) { return (long)lv_led_get_brightness(w); }, 255},
        {"led_create", "w:set_color(0x112233)", led_rgb, 0x112233},
        {"obj_create", "lvgl.label_create(w) lvgl.button_create(w) w:clean()",
         [](lv_obj_t *w) { return (long)lv_obj_get_child_count(w); }, 0},
        {"list_create", "w:add_text('Section') w:add_btn(nil, 'One') w:add_btn()",
         [](lv_obj_t *w) { return (long)lv_obj_get_child_count(w); }, 3},
    };
    for (const Row &r : rows) {
        // For the first row this gives "w = lvgl.arc_create(lvgl.scr_act()) w:set_bg_angles(10,
        // 200)". The global w is overwritten in every pass, while the earlier widgets stay on the
        // screen.
        std::string code = std::string("w = lvgl.") + r.create + "(lvgl.scr_act()) " + r.call;
        ASSERT_EQ(run(code), "") << code;
        lv_obj_t *w = global("w");
        ASSERT_NE(w, nullptr) << code;
        EXPECT_EQ(r.get(w), r.expect) << code;
    }

    // Getters through Lua.
    struct TextRow {
        const char *code;
        const char *expect;
    } texts[] = {
        {"w = lvgl.checkbox_create(lvgl.scr_act()) w:set_checkbox_text('Go') return w:get_checkbox_text()", "Go"},
        {"w = lvgl.table_create(lvgl.scr_act()) w:set_cell_value(1, 2, 'x') "
         "return w:get_cell_value(1, 2) .. '|' .. w:get_cell_value(0, 0)",
         "x|"},
        {"local r, c = lvgl.table_create(lvgl.scr_act()):get_selected_cell() return type(r) .. type(c)",
         "numbernumber"},
        {"w = lvgl.tabview_create(lvgl.scr_act()) w:add_tab('A') w:add_tab('B') w:rename_tab(0, 'Z') w:set_act(1) "
         "return w:get_tab_act() .. w:get_tab_count() .. lvgl.label_create(w):get_tab_count()",
         "120"},
        {"w = lvgl.tabview_create(lvgl.scr_act()) w:add_tab('A') "
         "return tostring(w:get_tab_button(0) ~= nil and w:get_tab_bar() ~= nil and w:get_content() ~= nil)",
         "true"},
        {"w = lvgl.dropdown_create(lvgl.scr_act()) return tostring(w:get_list() ~= nil)", "true"},
        {"w = lvgl.roller_create(lvgl.scr_act()) w:set_options('a\\nb\\nc') w:set_selected(2) "
         "return w:get_selected() .. lvgl.label_create(w):get_selected()",
         "20"},
        {"w = lvgl.slider_create(lvgl.scr_act()) w:set_value(50, lvgl.ANIM_OFF) return w:get_value()", "50"},
        {"w = lvgl.gif_create(lvgl.scr_act()) w:gif_set_loop_count(4) return w:gif_get_loop_count()", "4"},
    };
    for (const TextRow &t : texts)
        EXPECT_EQ(text(t.code), t.expect) << t.code;

    // A tile view moves to the tile at (column, row).
    ASSERT_EQ(run("tv = lvgl.tileview_create(lvgl.scr_act()) lvgl.tileview_add_tile(tv, 0, 0) "
                  "t1 = lvgl.tileview_add_tile(tv, 1, 0) tv:set_tile_id(1, 0)"),
              "");
    // Column 1, row 0 is the second tile; swapping the two arguments would ask for a tile that was
    // never added.
    EXPECT_EQ(lv_tileview_get_tile_active(global("tv")), global("t1"));

    // A menu page set directly, and one loaded by a click on a widget.
    ASSERT_EQ(run("m = lvgl.menu_create(lvgl.scr_act()) p = lvgl.menu_page_create(m, 'P') m:set_page(p)"), "");
    EXPECT_EQ(lv_menu_get_cur_main_page(global("m")), global("p"));
    // Calling without a page clears the current one. That also prepares the click below, whose
    // effect could not be seen if p were still showing.
    EXPECT_EQ(run("m:set_page()"), "");
    EXPECT_EQ(lv_menu_get_cur_main_page(global("m")), nullptr);
    ASSERT_EQ(run("b = lvgl.button_create(m) m:set_load_page_event(b, p)"), "");
    // The event is sent straight to the button, so the test needs no pointer device or layout.
    lv_obj_send_event(global("b"), LV_EVENT_CLICKED, nullptr);
    EXPECT_EQ(lv_menu_get_cur_main_page(global("m")), global("p"));
}

TEST_F(WidgetLuaTest, SharedNamesReachEachClass)
{
    // add_text: insert at the cursor of a text area, a text item on any other widget.
    ASSERT_EQ(run("ta = lvgl.textarea_create(lvgl.scr_act()) ta:set_text('ac') ta:set_cursor_pos(1) "
                  "r = ta:add_text('b')"),
              "");
    // The cursor stood at 1, between "a" and "c"; appending would have given "acb".
    EXPECT_STREQ(lv_textarea_get_text(global("ta")), "abc");
    EXPECT_EQ(lv_obj_get_child_count(global("ta")), 1u); /* its label only */
    ASSERT_EQ(run("l = lvgl.list_create(lvgl.scr_act()) item = l:add_text('Head')"), "");
    EXPECT_EQ(lv_obj_get_child_count(global("l")), 1u);
    // add_text on a list returns the new label, which is how item can be read here.
    EXPECT_STREQ(lv_label_get_text(global("item")), "Head");

    // set_rotation: an arc's rotation, an image's rotation, nothing on a label.
    ASSERT_EQ(run("a = lvgl.arc_create(lvgl.scr_act()) a:set_rotation(45) "
                  "i = lvgl.image_create(lvgl.scr_act()) i:set_rotation(45) "
                  "lab = lvgl.label_create(lvgl.scr_act()) lab:set_rotation(45) lab:set_scale(512)"),
              "");
    EXPECT_EQ(lv_arc_get_rotation(global("a")), 45);
    EXPECT_EQ(lv_image_get_rotation(global("i")), 45);
    // The name is shared through one method table, so a label has set_rotation too; the call must
    // not fall through to a style transform.
    EXPECT_EQ(lv_obj_get_style_transform_rotation(global("lab"), LV_PART_MAIN), 0);

    // set_src: a file source through the image root with the drive letter; an empty path clears it.
    lvgl_lua_set_image_root("/assets");
    ASSERT_EQ(run("i:set_src('pics/logo.png') lab:set_src('pics/logo.png')"), "");
    lvgl_lua_set_image_root(nullptr);
    const void *src = lv_image_get_src(global("i"));
    // Stops here when no source was set, because the string comparison would read through the null
    // pointer.
    ASSERT_NE(src, nullptr);
    EXPECT_STREQ(static_cast<const char *>(src), "A:/assets/pics/logo.png");
    ASSERT_EQ(run("i:set_src('')"), "");
    EXPECT_EQ(lv_image_get_src(global("i")), nullptr);
    // Counts the distinct names in the method table that widgets share. Adding or removing a
    // method changes it, so this number has to be updated along with the bindings; a name
    // registered twice counts once.
    EXPECT_EQ(integer("local n = 0 for _ in pairs(getmetatable(i).__index) do n = n + 1 end return n"), 228);

    // set_range on a chart: rounded bounds in order, equal bounds one apart. Compared by where a point
    // lands against charts given the expected range directly.
    ASSERT_EQ(run(R"(
        function chart(y)
            local c = lvgl.chart_create(lvgl.scr_act())
            c:set_size(100, 101) c:set_style_pad_all(0, 0) c:set_style_border_width(0, 0)
            c:set_point_count(2)
            local s = c:add_series(0xFF0000)
            c:set_series_values(s, {y, y})
            return c, s
        end
        c1, s1 = chart(5) c1:set_range(lvgl.CHART_AXIS_PRIMARY_Y, 10.5, 2)
        r1, q1 = chart(5)
        c2, s2 = chart(5) c2:set_range(lvgl.CHART_AXIS_PRIMARY_Y, 5, 5)
        r2, q2 = chart(5)
        c3, s3 = chart(5) c3:set_range(lvgl.CHART_AXIS_PRIMARY_Y, -2.5, 9.4))"),
              "");
    // The bounds 10.5 and 2 become 11 and 2, then are put in order: 2 to 11.
    lv_chart_set_axis_range(global("r1"), LV_CHART_AXIS_PRIMARY_Y, 2, 11);
    // Equal bounds 5 and 5 become 5 to 6, so the axis never has a span of zero.
    lv_chart_set_axis_range(global("r2"), LV_CHART_AXIS_PRIMARY_Y, 5, 6);
    // Point positions depend on the chart's laid-out size, so the layout has to be current before
    // they are read.
    lv_obj_update_layout(lv_screen_active());
    // Gives the height at which a chart draws its first point. Both points hold the same value and
    // size, padding and border are fixed, so two charts agree when their axis ranges place that
    // value alike.
    auto point_y = [&](const char *chart, const char *series) {
        lua_getglobal(L, series);
        // The Lua series handle is read as the toolkit's own series pointer. The value is popped
        // at once, which leaves the stack as it was; the series itself belongs to the chart.
        auto *ser = static_cast<lv_chart_series_t *>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        lv_point_t p{};
        lv_chart_get_point_pos_by_id(global(chart), ser, 0, &p);
        return p.y;
    };
    EXPECT_EQ(point_y("c1", "s1"), point_y("r1", "q1"));
    EXPECT_EQ(point_y("c2", "s2"), point_y("r2", "q2"));
    // Shows that the comparison can tell ranges apart: 5 lies a third of the way up from 2 to 11,
    // but at the very bottom from 5 to 6.
    EXPECT_NE(point_y("c1", "s1"), point_y("c2", "s2"));
    // The reference chart r1 is reused with a new range, so c1 can no longer be compared with it
    // after this line.
    lv_chart_set_axis_range(global("r1"), LV_CHART_AXIS_PRIMARY_Y, -3, 9); /* -2.5 rounds away from zero */
    lv_obj_update_layout(lv_screen_active());
    EXPECT_EQ(point_y("c3", "s3"), point_y("r1", "q1"));
    // A bound that is not a number raises instead of counting as 0.
    EXPECT_NE(run("c1:set_range(lvgl.CHART_AXIS_PRIMARY_Y, 'low', 2)").find("bad argument"), std::string::npos);
}

TEST_F(WidgetLuaTest, OtherClassesAndDeadHandlesAreLeftAlone)
{
    // Every method of the three tables with arguments its own class would take.
    std::string calls = "local results = {} local function each(w)\n";
    for (const luaL_Reg *table :
         {lvgl_get_led_methods(), lvgl_get_widget_extra_methods(), lvgl_get_widget_dispatch_methods()}) {
        // The tables end with an entry whose name is null. Walking them means a newly registered
        // method is covered without touching this test.
        for (const luaL_Reg *r = table; r->name; r++) {
            std::string name = r->name;
            if (name == "clean" || name == "add_text" || name == "add_btn")
                continue; /* these act on any widget */
            // Three methods need a table or a line as argument. The rest get four numbers: a
            // binding that wants fewer ignores the surplus, and Lua's string check accepts a
            // number.
            std::string args = name == "set_points"              ? "{0, 0, 5, 5}"
                               : name == "set_text_src"          ? "{'a', 'b'}"
                               : name == "set_line_needle_value" ? "lvgl.line_create(lvgl.scr_act()), 10, 5"
                                                                 : "1, 2, 3, 4";
            // A second result is appended directly when there is one. A nil result is written as
            // "nil" and an empty string as nothing, which is why get_checkbox_text= has no value
            // below.
            calls += "  local a, b = w:" + name + "(" + args +
                     ")\n"
                     "  results[#results + 1] = '" +
                     name + "=' .. tostring(a) .. (b ~= nil and tostring(b) or '')\n";
        }
    }
    calls += "end\n";

    // The entries stand in the order of the method tables, since the comparison is of whole
    // strings: moving a getter in its table, or adding one, changes this text. The neutral loop
    // count is -1 rather than 0.
    const std::string neutral = "get_list=nil get_checkbox_text= get_cell_value= get_selected_cell=nil add_tab=nil "
                                "get_tab_act=0 get_tab_count=0 get_tab_button=nil get_tab_bar=nil get_content=nil "
                                "gif_get_loop_count=-1 get_value=0 get_selected=0";
    // Cuts the space-separated results apart and keeps those named get_, add_tab or gif_get,
    // joined again by single spaces. Setters are dropped because they have no result worth
    // comparing.
    auto getters = [](const std::string &all) {
        std::string out;
        size_t at = 0;
        while (at < all.size()) {
            size_t end = all.find(' ', at);
            std::string item = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
            // rfind with position 0 can match at the start alone, so this is a prefix test.
            if (item.rfind("get_", 0) == 0 || item.rfind("add_tab", 0) == 0 || item.rfind("gif_get", 0) == 0)
                out += (out.empty() ? "" : " ") + item;
            // The last item has no space after it; leaving here keeps npos + 1 from wrapping to 0
            // and starting over.
            if (end == std::string::npos)
                break;
            at = end + 1;
        }
        return out;
    };

    // A button, which none of them serves: nothing changes, getters give their neutral results.
    ASSERT_EQ(run(calls + "btn = lvgl.button_create(lvgl.scr_act()) each(btn) return table.concat(results, ' ')"), "");
    // The chunk's results are read from the Lua stack after run, the first one at index 1, so they
    // have to be used before the next run.
    EXPECT_EQ(getters(lua_tostring(L, 1)), neutral);
    // No method may have created a child on the button, add_tab included.
    EXPECT_EQ(lv_obj_get_child_count(global("btn")), 0u);
    EXPECT_EQ(lv_obj_get_style_transform_rotation(global("btn"), LV_PART_MAIN), 0);

    // Dead handles of every class: nothing happens, no error, neutral results; the any-widget
    // methods too.
    for (const char *creator :
         {"arc_create", "bar_create", "slider_create", "led_create", "line_create", "scale_create", "table_create",
          "tabview_create", "tileview_create", "dropdown_create", "roller_create", "checkbox_create", "image_create",
          "gif_create", "menu_create", "list_create", "chart_create", "textarea_create"}) {
        // The widget is deleted before each(w) gets it, so the calls meet a handle whose object
        // has gone. The second result covers the methods left out of the generated function: two
        // nils and a count of 0 from clean read "nilnil0".
        std::string code =
            calls + "local w = lvgl." + creator + "(lvgl.scr_act()) w:delete() each(w) " +
            "return table.concat(results, ' '), tostring(w:add_text('x')) .. tostring(w:add_btn(nil, 'b'))"
            " .. select('#', w:clean())";
        ASSERT_EQ(run(code), "") << creator;
        EXPECT_EQ(getters(lua_tostring(L, 1)), neutral) << creator;
        EXPECT_STREQ(lua_tostring(L, 2), "nilnil0") << creator;
    }
    // One button plus 19 lines: the pass over the button and the 18 passes over dead handles each
    // create a line for set_line_needle_value, while the widgets under test are deleted.
    EXPECT_EQ(lv_obj_get_child_count(lv_screen_active()), 20u); /* the button and one needle line per pass */

    // Missing or mistyped further arguments still raise the standard errors.
    for (const char *code :
         {"btn:add_text()", "lvgl.led_create(lvgl.scr_act()):set_brightness('x')", "btn:set_brightness()",
          "lvgl.table_create(lvgl.scr_act()):set_cell_value(0, 0)", "lvgl.arc_create(lvgl.scr_act()):set_value('x')"})
        EXPECT_NE(run(code).find("bad argument"), std::string::npos) << code;
}

// The toolkit's line keeps a pointer to the points instead of a copy, so the bindings must own the
// array for as long as the line may draw it. The test replaces the array, feeds bad input and
// deletes the line in several ways.
TEST_F(WidgetLuaTest, LinePointsLiveAsLongAsTheLine)
{
    ASSERT_EQ(run("l = lvgl.line_create(lvgl.scr_act()) l:set_points({0, 0, 10, 10})"), "");
    lv_obj_t *line = global("l");
    ASSERT_EQ(lv_line_get_point_count(line), 2u);
    EXPECT_FLOAT_EQ(lv_line_get_points(line)[1].x, 10.0f);
    // Drawing is what reads the points, so a refresh after each change is where a stale array
    // would show.
    lv_refr_now(disp);

    // Replaced: the new points are drawn, the old array is gone (ASan: no read of freed points).
    ASSERT_EQ(run("l:set_points({1, 2, 3, 4, 'x', 6})"), "");
    // Six entries make three points, and the "x" in fifth place is the x of the third.
    ASSERT_EQ(lv_line_get_point_count(line), 3u);
    EXPECT_FLOAT_EQ(lv_line_get_points(line)[2].x, 0.0f); /* not a number counts as 0 */
    EXPECT_FLOAT_EQ(lv_line_get_points(line)[2].y, 6.0f);
    lv_refr_now(disp);

    // Malformed tables raise and keep the points.
    for (const char *code : {"l:set_points({0, 0, 10})", "l:set_points({0, 0})", "l:set_points(5)", "l:set_points()"})
        EXPECT_NE(run(code).find("line:set_points expects {x1,y1,x2,y2,...}"), std::string::npos) << code;
    // Still three, so a refused table is turned down before the current points are released.
    EXPECT_EQ(lv_line_get_point_count(line), 3u);

    // Deleted directly and through a parent's clean; then calls through the old handles do nothing.
    ASSERT_EQ(run("l:delete() l:set_points({0, 0, 1, 1}) "
                  "box = lvgl.obj_create(lvgl.scr_act()) inner = lvgl.line_create(box) inner:set_points({0, 0, 4, 4}) "
                  "inner:set_points({0, 0, 8, 8}) box:clean() inner:set_points({0, 0, 2, 2})"),
              "");
    lv_refr_now(disp);

    // Lines that die with the display keep no array behind (LeakSanitizer checks at exit).
    ASSERT_EQ(run("for i = 1, 5 do lvgl.line_create(lvgl.scr_act()):set_points({0, i, i, 0}) end"), "");
}

TEST_F(WidgetLuaTest, ScaleLabelsLiveAsLongAsTheScale)
{
    // Eleven ticks with every fifth one major put labels at ticks 0, 5 and 10, so three texts
    // match exactly and a single one is too few.
    const char *setup = R"(
        s = lvgl.scale_create(lvgl.scr_act())
        s:set_size(200, 40) s:set_total_tick_count(11) s:set_major_tick_every(5) s:set_label_show(true)
        s:set_range(0, 100))";
    ASSERT_EQ(run(setup), "");
    struct Step {
        const char *code;
    } steps[] = {
        {"s:set_text_src({'low', 'mid', 'high'})"},
        {"s:set_text_src({'a', 2, 'c'})"}, /* replaced while drawn; numbers become texts */
        {"s:set_text_src(nil)"},           /* back to the numbers, texts freed */
        {"s:set_text_src()"},              /* nothing to free */
        {"s:set_text_src({'x'})"},         /* fewer texts than labels */
    };
    // The order matters: each step starts from the labels the previous one left, so replacing,
    // clearing and clearing twice are all exercised on one scale.
    for (const Step &st : steps) {
        ASSERT_EQ(run(st.code), "") << st.code;
        lv_obj_invalidate(global("s")); /* drawn again whether or not the labels changed */
        lv_refr_now(disp);
    }
    // A bad table raises and leaves the labels in place.
    EXPECT_NE(run("s:set_text_src({'ok', {}})").find("scale:set_text_src"), std::string::npos);
    EXPECT_NE(run("s:set_text_src(7)").find("bad argument"), std::string::npos);
    // Draws once more with the texts of the last successful step, which would show if a failed
    // call had released them.
    lv_refr_now(disp);

    // Deleted with labels, then called through the dead handle; a second scale dies with the display.
    ASSERT_EQ(run("s:delete() s:set_text_src({'z'}) s:set_text_src(nil) "
                  "t = lvgl.scale_create(lvgl.scr_act()) t:set_label_show(true) t:set_text_src({'1', '2'}) "
                  "t:set_text_src(nil) t:set_text_src({'3'})"),
              "");
    lv_refr_now(disp);
    // Setting and clearing texts must not switch the labels off.
    EXPECT_EQ(lv_scale_get_label_show(global("t")), true);
}

// A needle line reads points that belong to the scale's side, so the points must stay in place
// while needles come and go, and the lines must let go of them when the scale is deleted.
TEST_F(WidgetLuaTest, NeedleLinesFollowTheirScale)
{
    // Several needles on one scale, one deleted between, one added after: every line keeps reading
    // live points (ASan), and each shows its own value.
    ASSERT_EQ(run(R"(
        s = lvgl.scale_create(lvgl.scr_act()) s:set_size(120, 120) s:set_mode(lvgl.SCALE_MODE_ROUND_INNER)
        s:set_range(0, 100)
        n = {}
        for i = 1, 3 do n[i] = lvgl.line_create(lvgl.scr_act()) s:set_line_needle_value(n[i], 50, i * 25) end)"),
              "");
    lv_refr_now(disp);
    // The first needle goes while the others stay, two are added and the second is set again with
    // length 40, so removal, growth and update are mixed before anything is drawn.
    ASSERT_EQ(run("n[1]:delete() n[4] = lvgl.line_create(lvgl.scr_act()) s:set_line_needle_value(n[4], 50, 0) "
                  "n[5] = lvgl.line_create(lvgl.scr_act()) s:set_line_needle_value(n[5], 50, 100) "
                  "s:set_line_needle_value(n[2], 40, 50)"),
              "");
    // Marks the whole screen, so that lines which did not change are drawn and their points read
    // as well.
    lv_obj_invalidate(lv_screen_active());
    lv_refr_now(disp);
    // If the lines shared one array, they would show the value set last and the set would hold a
    // single end. The expected ends belong to the values 50, 75, 0 and 100.
    std::set<std::string> ends; /* four values, four needle ends */
    for (const char *name : {"return n[2]", "return n[3]", "return n[4]", "return n[5]"}) {
        lv_obj_t *line = widget(name);
        // Has to hold before p[1] is read below.
        ASSERT_EQ(lv_line_get_point_count(line), 2u) << name;
        const lv_point_precise_t *p = lv_line_get_points(line);
        // Cut down to whole pixels, which is enough to tell these needles apart.
        ends.insert(std::to_string((int)p[1].x) + "," + std::to_string((int)p[1].y));
    }
    EXPECT_EQ(ends.size(), 4u);
    // Drawn again after the scale is gone: the lines no longer point into it.
    ASSERT_EQ(run("s:delete()"), "");
    lv_obj_invalidate(lv_screen_active());
    lv_refr_now(disp);
    // The line outlives its scale but has no points left, so the redraw above had nothing to read.
    EXPECT_EQ(lv_line_get_point_count(widget("return n[2]")), 0u);
}

namespace
{

// Rows and columns are capped one by one, so their product needs a cap of its own: a
// 32767 x 32767 table would take gigabytes of cell pointers.
TEST_F(WidgetLuaTest, TableCellCountIsCapped)
{
    lv_obj_t *t = widget("w = lvgl.table_create(lvgl.scr_act()) return w");
    ASSERT_NE(t, nullptr);
    // The cases run in order on one table, so each starts from the size the previous one left. A
    // call that would pass the cap raises no error and leaves the size as it was.
    struct Case {
        const char *call;
        uint32_t rows, cols;
    } cases[] = {
        {"w:set_row_cnt(256) w:set_col_cnt(256)", 256, 256}, {"w:set_row_cnt(32767)", 256, 256},
        {"w:set_row_cnt(2) w:set_col_cnt(32767)", 2, 32767}, {"w:set_row_cnt(3)", 2, 32767},
        {"w:set_cell_value(30000, 1, 'x')", 2, 32767},       {"w:set_col_cnt(2) w:set_cell_value(9, 1, 'x')", 10, 2},
    };
    // 256 x 256 = 65536 cells and 2 x 32767 = 65534 are accepted, 3 x 32767 = 98301 is not. The
    // row count drops to 2 before the columns grow, since 256 rows would pass the cap. Writing a
    // cell can also enlarge the table, so it is held to the same cap; with two columns, writing
    // row 9 grows it to 10 rows.
    for (const Case &c : cases) {
        ASSERT_EQ(run(c.call), "") << c.call;
        EXPECT_EQ(lv_table_get_row_count(t), c.rows) << c.call;
        EXPECT_EQ(lv_table_get_column_count(t), c.cols) << c.call;
    }
    // Draws the table at its final size of 10 x 2, to show that it is still usable after the
    // refused calls.
    lv_refr_now(disp);
}

} // namespace
