// Chart, slider and text area methods through Lua: argument rules, series and cursor checks,
// bulk values, UTF-8 selections and the names that two tables share.
#include "widget_fixture.h"

#include "src/widgets/chart/lv_chart.h"
#include "src/widgets/label/lv_label.h"
#include "src/widgets/slider/lv_slider.h"
#include "src/widgets/textarea/lv_textarea.h"

namespace
{

// Checks chart, slider and text area methods by running Lua chunks and comparing the results with
// what LVGL's own C functions and structs report. Widgets, series and cursors are kept in Lua
// globals, so later chunks and the C++ side work on the same objects, and steps within a test
// build on earlier ones. The helper here turns a series into text such as 1,2,- in display order,
// with a dash for a point that has no value, so a whole series can be compared at once.
std::string y_values(lv_obj_t *chart, lv_chart_series_t *ser)
{
    std::string out;
    int32_t *ys = lv_chart_get_series_y_array(chart, ser);
    uint32_t n = lv_chart_get_point_count(chart);
    for (uint32_t i = 0; i < n; i++) {
        // The array is a ring whose oldest shown point is at start_point. With 5 points and a
        // start of 2, the slots are read as 2, 3, 4, 0, 1.
        int32_t v = ys[(ser->start_point + i) % n]; /* in the order shown */
        out += (i ? "," : "") + (v == LV_CHART_POINT_NONE ? std::string("-") : std::to_string(v));
    }
    return out;
}

} // namespace

TEST_F(WidgetLuaTest, ChartSeriesValues)
{
    ASSERT_EQ(run(R"(
        c = lvgl.chart_create(lvgl.scr_act())
        c:set_point_count(5)
        s = c:add_series(0xFF0000)
        s2 = c:add_series(0x00FF00, lvgl.CHART_AXIS_SECONDARY_Y)
        return s)"),
              "");
    lv_obj_t *chart = global("c");
    lv_chart_series_t *s = static_cast<lv_chart_series_t *>(lua_touserdata(L, 1));
    // The pointer came through Lua as plain userdata, so the chart has to recognise it before its
    // fields are read.
    ASSERT_TRUE(lv_chart_has_series(chart, s));
    EXPECT_EQ(s->y_axis_sec, 0u);
    EXPECT_EQ(integer("return c:get_point_count()"), 5);
    // Leaving the axis out selects the primary one, as s shows, but an explicit nil is an argument
    // error.
    EXPECT_NE(run("c:add_series(0xFF, nil)").find("bad argument"), std::string::npos);

    struct Row {
        const char *code;
        const char *expect;
    } rows[] = {
        {"c:set_series_values(s, {1, 2, 3})", "1,2,3,-,-"},
        {"c:set_series_values(s, {9, 8, 7, 6, 5, 4, 3})", "9,8,7,6,5"},
        {"c:set_series_values(s, {})", "9,8,7,6,5"},
        {"c:set_series_values(s, 'not a table')", "9,8,7,6,5"},
        {"c:set_value_by_id(s, 1, 42)", "9,42,7,6,5"},
        {"c:set_value_by_id2(s, 2, 100, 43)", "9,42,43,6,5"},
        {"c:set_next_value2(s, 5, 7)", "42,43,6,5,7"},
        {"c:set_next_value(s, 8)", "43,6,5,7,8"},
        {"c:set_all_values(s, 1) c:set_x_start_point(s, 3) c:set_series_ext_x_array(s, {1, 2})", "43,6,5,7,8"},
    };
    // The rows run in order on one series, so each expected text starts from the row before. A
    // short table leaves the remaining points empty, while an empty table or a non-table changes
    // nothing. Adding 7 to 9,42,43,6,5 drops the 9 at the front and gives 42,43,6,5,7.
    for (const Row &r : rows) {
        EXPECT_EQ(run(r.code), "") << r.code;
        EXPECT_EQ(y_values(chart, s), r.expect) << r.code;
    }
    EXPECT_EQ(integer("return c:get_x_start_point(s)"), 0);

    // A bad element raises before anything changes; elements past the point count are not read.
    EXPECT_NE(run("c:set_series_values(s, {1, 'x', 3})").find("bad argument"), std::string::npos);
    // 2.5 is a number but has no integer form, so it is refused just like a string.
    EXPECT_NE(run("c:set_series_ext_x_array(s, {1, 2.5})").find("bad argument"), std::string::npos);
    // The refused table had a valid 1 ahead of the bad element. Had values been stored while
    // reading, the first point would now be 1 and not 43.
    EXPECT_EQ(y_values(chart, s), "43,6,5,7,8");
    EXPECT_EQ(run("c:set_point_count(2) c:set_series_values(s, {1, 2, 'beyond'})"), "");
    EXPECT_EQ(y_values(chart, s), "1,2");
}

TEST_F(WidgetLuaTest, ChartSeriesAndCursorsOnlyOfTheirOwnChart)
{
    // The global gone keeps its value after remove_series, which gives the calls below a stale
    // series to pass in.
    ASSERT_EQ(run(R"(
        c = lvgl.chart_create(lvgl.scr_act()) c:set_point_count(3)
        other = lvgl.chart_create(lvgl.scr_act()) other:set_point_count(3)
        s = c:add_series(0xFF0000)
        foreign = other:add_series(0x0000FF)
        gone = c:add_series(0x00FF00)
        c:remove_series(gone)
        cur = c:add_cursor(0xFF00FF, lvgl.DIR_ALL)
        other_cur = other:add_cursor(0xFF00FF, lvgl.DIR_ALL)
        c:set_series_values(s, {1, 2, 3}))"),
              "");
    lv_obj_t *c = global("c");
    lv_obj_t *other = global("other");
    lua_getglobal(L, "foreign");
    lv_chart_series_t *foreign = static_cast<lv_chart_series_t *>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    ASSERT_NE(foreign, nullptr);

    // A removed series is freed memory and a foreign one belongs to another chart: neither is used.
    for (const char *code : {
             "c:set_series_values(gone, {7, 7, 7}) c:set_next_value(gone, 7) c:set_series_color(gone, 1)",
             "c:remove_series(gone) c:set_value_by_id(gone, 0, 7)",
             "c:set_series_values(foreign, {7, 7, 7}) c:set_next_value(foreign, 7) c:remove_series(foreign)",
             "c:set_cursor_point(other_cur, s, 1) c:set_cursor_point(cur, foreign, 1)",
             "c:set_series_values({}, {7}) c:set_next_value(42, 7) c:set_cursor_point(nil, s, 0)",
         }) {
        // An empty error text only shows that nothing was raised; the checks after the loop show
        // that the foreign series was not touched.
        EXPECT_EQ(run(code), "") << code;
    }
    EXPECT_TRUE(lv_chart_has_series(other, foreign));
    // Slot 0 is the first one that either set_series_values or set_next_value would have filled
    // with 7.
    EXPECT_EQ(lv_chart_get_series_y_array(other, foreign)[0], LV_CHART_POINT_NONE);
    EXPECT_TRUE(boolean("local x, y = c:get_point_pos_by_id(gone, 1) return x == 0 and y == 0"));
    EXPECT_TRUE(boolean("local x, y = c:get_point_pos_by_id(foreign, 1) return x == 0 and y == 0"));

    // The chart's own cursor on its own series follows that point.
    ASSERT_EQ(run("c:set_size(200, 100) c:set_cursor_point(cur, s, 2)"), "");
    // A new size takes effect only when the layout is updated, and point positions are computed
    // from the size, so this has to come before the position is read.
    lv_obj_update_layout(lv_screen_active());
    ASSERT_EQ(run("px, py = c:get_point_pos_by_id(s, 2)"), "");
    EXPECT_TRUE(boolean("return px > 0"));
    lua_getglobal(L, "cur");
    lv_chart_cursor_t *cur = static_cast<lv_chart_cursor_t *>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    EXPECT_EQ(cur->point_id, 2);
    // The values identify the series: s holds 1,2,3, while the points of the foreign one are still
    // empty.
    EXPECT_EQ(y_values(c, static_cast<lv_chart_series_t *>(cur->ser)), "1,2,3");
    EXPECT_EQ(run("c:set_cursor_point(cur, 'none', 1)"), "");
    // An argument that is no series detaches the cursor, which was on s until this call.
    EXPECT_EQ(cur->ser, nullptr);

    EXPECT_TRUE(boolean("return c:get_pressed_point() == nil"));
}

TEST_F(WidgetLuaTest, DeadOrForeignWidgetsDoNothing)
{
    // The globals still hold handles to the three deleted widgets, and s belonged to the deleted
    // chart. The label stays alive and serves as the widget of the wrong type.
    ASSERT_EQ(run(R"(
        c = lvgl.chart_create(lvgl.scr_act()) s = c:add_series(1)
        sl = lvgl.slider_create(lvgl.scr_act())
        ta = lvgl.textarea_create(lvgl.scr_act())
        lab = lvgl.label_create(lvgl.scr_act())
        c:delete() sl:delete() ta:delete())"),
              "");
    // Each row names the neutral answer for its kind of result: 0 for numbers, -1 for selection
    // ends, nil for objects and text, and false for flags. tostring makes nil and false comparable
    // as text, so two nil results read as nilnil.
    struct Row {
        const char *code;
        const char *expect;
    } rows[] = {
        {"return tostring(c:add_series(1))", "nil"},
        {"return tostring(c:add_cursor(1, 0))", "nil"},
        {"return c:get_point_count()", "0"},
        {"return table.concat({c:get_point_pos_by_id(s, 0)}, ',')", "0,0"},
        {"return tostring(c:get_pressed_point())", "nil"},
        {"c:set_type(1) c:set_point_count(3) c:set_series_values(s, {1}) c:refresh() return 'ok'", "ok"},
        {"return sl:get_min_value() + sl:get_max_value() + sl:get_mode()", "0"},
        {"return tostring(sl:is_dragged())", "false"},
        {"return ta:get_cursor_pos()", "0"},
        {"return ta:get_selection_start() .. ',' .. ta:get_selection_end()", "-1,-1"},
        {"return tostring(ta:get_selected_text()) .. tostring(ta:get_label())", "nilnil"},
        {"return tostring(ta:delete_selection()) .. tostring(ta:smart_delete_char())", "falsefalse"},
        {"return tostring(ta:text_is_selected()) .. tostring(ta:get_text_selection())", "falsefalse"},
        {"ta:add_text('x') ta:add_char(65) ta:set_cursor_pos(1) ta:set_placeholder_text('p') return 'ok'", "ok"},
        {"return lab:get_selection_start()", "-1"},
        {"return lab:get_min_value() .. tostring(lab:get_x_start_point())", "00"},
        {"return lvgl.textarea_get_text(ta) .. lvgl.textarea_get_text(lvgl.button_create(lvgl.scr_act()))", ""},
        {"lab:set_text('abc') return lvgl.textarea_get_text(lab)", "abc"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(text(r.code), r.expect) << r.code;

    // Other bad arguments still raise Lua's standard errors.
    for (const char *code : {"lab:set_max_length('many')", "lab:add_text()", "lab:get_point_pos_by_id(nil)",
                             "lab:set_div_line_count(1)", "lab:set_next_value2(nil, 1)"})
        EXPECT_NE(run(code).find("bad argument"), std::string::npos) << code;
}

TEST_F(WidgetLuaTest, SliderMethods)
{
    ASSERT_EQ(
        run(R"(sl = lvgl.slider_create(lvgl.scr_act()) sl:set_range(-20, 80) sl:set_mode(lvgl.SLIDER_MODE_RANGE))"),
        "");
    EXPECT_EQ(text("return sl:get_min_value() .. ',' .. sl:get_max_value() .. ',' .. sl:get_mode()"), "-20,80,2");
    EXPECT_FALSE(boolean("return sl:is_dragged()"));
    // The table's own entries, whatever shadows them in the merged method table.
    lua_newtable(L);
    // The 0 means the functions get no upvalues; they are copied into the new table, which
    // setglobal then takes off the stack.
    luaL_setfuncs(L, lvgl_get_slider_methods(), 0);
    lua_setglobal(L, "own");
    // 30 lies inside both the old range of -20 to 80 and the new one of 0 to 50, so changing the
    // range must not move it.
    EXPECT_EQ(integer("own.set_value(sl, 30, false) own.set_range(sl, 0, 50) return own.get_value(sl)"), 30);
    EXPECT_EQ(lv_slider_get_max_value(global("sl")), 50);
    EXPECT_EQ(integer("own.set_mode(sl, lvgl.SLIDER_MODE_NORMAL) return own.get_mode(sl)"), 0);
    EXPECT_EQ(integer("return own.get_value(lvgl.label_create(lvgl.scr_act()))"), 0);
}

TEST_F(WidgetLuaTest, TextAreaSelectionOverUtf8)
{
    // The text has four characters in seven bytes: one for a, two and three for the next two, and
    // one for b. The literal is split before b because b is a hex digit and would otherwise become
    // part of the last escape.
    ASSERT_EQ(run("ta = lvgl.textarea_create(lvgl.scr_act()) ta:set_text('a\xC3\xA9\xE2\x82\xAC"
                  "b')"),
              "");
    lv_obj_t *ta = global("ta");
    // A live text area without a selection reports LVGL's 0xFFFF marker, whereas a deleted one
    // answers -1.
    EXPECT_EQ(integer("return ta:get_selection_start()"), 65535);
    EXPECT_EQ(integer("return ta:get_selection_end()"), 65535);
    EXPECT_TRUE(boolean("return ta:get_selected_text() == nil and not ta:text_is_selected()"));
    EXPECT_FALSE(boolean("return ta:delete_selection()"));

    lv_label_set_text_selection_start(lv_textarea_get_label(ta), 3);
    lv_label_set_text_selection_end(lv_textarea_get_label(ta), 1); // either order
    // Selection ends count characters, not bytes. From 1 up to but not including 3 covers the two
    // middle characters, which are five bytes.
    EXPECT_EQ(text("return ta:get_selected_text()"), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_TRUE(boolean("return ta:delete_selection()"));
    EXPECT_EQ(text("return lvgl.textarea_get_text(ta)"), "ab");
    // The cursor ends up at the lower end of the removed range, whichever end was set first.
    EXPECT_EQ(integer("return ta:get_cursor_pos()"), 1);

    // Without a selection the smart deletes take one character back or forward.
    struct Row {
        // Cursor position in characters, set before the code runs.
        int cursor;
        const char *code;
        const char *text;
        int after;
    } rows[] = {
        {0, "return ta:smart_delete_char()", "ab", 0},
        {2, "return ta:smart_delete_char()", "a", 1},
        {0, "return ta:smart_delete_char_forward()", "", 0},
    };
    // The rows share one text, so each continues from the last: ab stays ab because nothing
    // precedes position 0, then loses b, then loses a.
    for (const Row &r : rows) {
        lv_textarea_set_cursor_pos(ta, r.cursor);
        // The result is true even in the first row, where there is no character to remove.
        EXPECT_TRUE(boolean(r.code)) << r.code;
        EXPECT_EQ(lv_textarea_get_text(ta), std::string(r.text)) << r.code;
        EXPECT_EQ(lv_textarea_get_cursor_pos(ta), static_cast<uint32_t>(r.after)) << r.code;
    }

    // A selection that runs past the end stops at the end; smart delete removes it.
    ASSERT_EQ(run("ta:set_text('xyz')"), "");
    lv_label_set_text_selection_start(lv_textarea_get_label(ta), 1);
    // The text has only three characters, so 9 is far past its end and the selection must be cut
    // to y and z.
    lv_label_set_text_selection_end(lv_textarea_get_label(ta), 9);
    EXPECT_EQ(text("return ta:get_selected_text()"), "yz");
    EXPECT_TRUE(boolean("return ta:smart_delete_char_forward()"));
    EXPECT_EQ(lv_textarea_get_text(ta), std::string("x"));
}

TEST_F(WidgetLuaTest, TextAreaHandlerDeletingItDuringASelectionDelete)
{
    // The handler deletes the text area from inside the change event, while delete_selection is
    // still at work on it. After that event the method must not touch the widget again.
    ASSERT_EQ(run(R"(
        ta = lvgl.textarea_create(lvgl.scr_act()) ta:set_text('abcdef')
        changes = 0
        ta:add_event_cb(function() changes = changes + 1 ta:delete() end, lvgl.EVENT_VALUE_CHANGED))"),
              "");
    lv_obj_t *ta = global("ta");
    lv_label_set_text_selection_start(lv_textarea_get_label(ta), 1);
    lv_label_set_text_selection_end(lv_textarea_get_label(ta), 5);
    // Four characters, bcde, are selected. The call still reports success although the widget is
    // gone by the time it returns.
    EXPECT_TRUE(boolean("return ta:delete_selection()"));
    EXPECT_EQ(integer("return changes"), 1);
    // The check goes through the Lua handle, which gives null for a deleted widget; the C++
    // pointer ta is dangling by now and must not be used.
    EXPECT_EQ(global("ta"), nullptr);
}

TEST_F(WidgetLuaTest, TextAreaEntryAndSharedNames)
{
    // LVGL stores only a pointer to the accepted characters, so the list has to stay readable
    // after the call. The collections run before any text is added, which is when the list is
    // first consulted.
    ASSERT_EQ(run(R"(
        ta = lvgl.textarea_create(lvgl.scr_act())
        ta:set_accepted_chars(string.rep('0123456789', 1))
        collectgarbage() collectgarbage()
        ta:add_text('1a2') ta:add_char(0x33) ta:add_char(0x41)
        ta:set_cursor_pos(1) ta:add_text('9')
        c = lvgl.chart_create(lvgl.scr_act()))"),
              "");
    lv_obj_t *ta = global("ta");
    // Only digits pass: 1a2 becomes 12, 0x33 adds 3, and 0x41, the letter A, is dropped. The 9
    // then goes in after the first character and moves the cursor to 2.
    EXPECT_EQ(lv_textarea_get_text(ta), std::string("1923"));
    EXPECT_EQ(integer("return ta:get_cursor_pos()"), 2);
    // Charts and text areas both have a set_cursor_pos, with different arguments, so the call has
    // to be resolved by the kind of widget. The delete then removes the 9 before the text area's
    // cursor.
    EXPECT_EQ(run("c:set_cursor_pos(nil, 1, 2) ta:delete_char()"), "");
    EXPECT_EQ(lv_textarea_get_text(ta), std::string("123"));

    ASSERT_EQ(run(R"(ta:set_max_length(4) ta:set_one_line(true) ta:set_password_mode(1)
                     ta:set_text_selection(true) ta:set_cursor_click_pos(false) ta:add_text('4567'))"),
              "");
    // With 123 in place and a limit of 4, only the first of the four new characters fits, at
    // cursor position 1. Password mode hides the text on screen, but this getter still returns the
    // real one.
    EXPECT_EQ(lv_textarea_get_text(ta), std::string("1423"));
    EXPECT_TRUE(lv_textarea_get_one_line(ta));
    EXPECT_TRUE(lv_textarea_get_password_mode(ta));
    EXPECT_FALSE(lv_textarea_get_cursor_click_pos(ta));
    EXPECT_TRUE(boolean("return ta:get_text_selection()"));
    EXPECT_EQ(global("ta"), ta);
    EXPECT_TRUE(boolean("return ta:get_label() ~= nil"));
    ASSERT_EQ(run("return ta:get_label()"), "");
    // The label that Lua receives has to convert back to the very object LVGL uses, not just to
    // some non-nil value.
    EXPECT_EQ(check_lv_obj(L, 1), lv_textarea_get_label(ta));
}
