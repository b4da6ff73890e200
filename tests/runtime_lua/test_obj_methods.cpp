// Object methods: geometry, tree, flags, text, styles, Lua event handlers and their release.
#include "lua_fixture.h"

#include "src/widgets/arc/lv_arc.h"
#include "src/core/lv_obj_scroll.h"
#include "src/widgets/keyboard/lv_keyboard.h"

// Calls the methods of widget handles from Lua and reads the effect back through Lua getters or
// straight from the toolkit in C. Chunks keep their widgets in globals such as o and p, so later
// chunks of a test act on the same ones. Coordinates come from a layout pass, so
// lv_obj_update_layout() runs before they are read. The event tests send events from C and use
// lvgl_lua_live_handler_count() to see that handler records go with their widget. Dead handles
// ignore setters and give neutral values, yet bad arguments still raise on them.
TEST_F(LuaTest, GeometryAndTree)
{
    // Without padding and border the content area is the full 200 by 100, which the expected
    // coordinates below rely on.
    ASSERT_EQ(run(R"(
        p = lvgl.obj_create(lvgl.scr_act())
        p:set_style_pad_all(0) p:set_style_border_width(0)
        p:set_pos(10, 20) p:set_size(200, 100)
        a = lvgl.obj_create(p) a:set_size(20, 10)
        b = lvgl.obj_create(p) b:set_size(30, 10) b:align(lvgl.ALIGN_BOTTOM_RIGHT, -5, -5))"),
              "");
    lv_obj_update_layout(lv_screen_active());
    EXPECT_EQ(integer("return p:get_x()"), 10);
    EXPECT_EQ(integer("return p:get_height()"), 100);
    // BOTTOM_RIGHT puts b's right edge on the parent's, at x = 200 - 30 = 170, and the offset of
    // -5 moves it to 165.
    EXPECT_EQ(integer("return b:get_x()"), 200 - 30 - 5);
    // The far corner is inclusive: 10 + 200 - 1 = 209 and 20 + 100 - 1 = 119.
    EXPECT_TRUE(
        boolean(R"(local x1, y1, x2, y2 = p:get_coords() return x1 == 10 and y1 == 20 and x2 == 209 and y2 == 119)"));
    EXPECT_EQ(integer("return p:get_child_count()"), 2);
    // Negative indexes count from the end, so -1 is b, the child made last; -3 is out of range
    // with two children and gives nil like 99.
    EXPECT_TRUE(boolean("return p:get_child(-1):get_width() == 30 and p:get_child(0):get_width() == 20"));
    EXPECT_TRUE(boolean("return p:get_child(99) == nil and p:get_child(-3) == nil"));
    // Foreground means last in the child list and background first, so a is found at -1 now and at
    // 0 after the next move.
    EXPECT_EQ(run("a:move_foreground()"), "");
    EXPECT_EQ(integer("return p:get_child(-1):get_width()"), 20);
    EXPECT_EQ(run("a:move_background() a:center()"), "");
    lv_obj_update_layout(lv_screen_active());
    EXPECT_EQ(integer("return a:get_x()"), 90);
    EXPECT_EQ(integer("return p:get_child(0):get_width()"), 20);

    // A screen has no siblings: moving it changes nothing.
    EXPECT_EQ(run("local s = lvgl.scr_act() s:move_foreground() s:move_background()"), "");
    EXPECT_EQ(lv_screen_active(), lv_display_get_screen_active(disp));

    EXPECT_EQ(run("q = lvgl.obj_create(lvgl.scr_act()) a:set_parent(q) a:align_to(b, lvgl.ALIGN_OUT_TOP_MID)"), "");
    EXPECT_TRUE(boolean("return a:get_parent():get_child_count() == 1 and p:get_child_count() == 1"));
    EXPECT_TRUE(boolean("return lvgl.scr_act():get_parent() == nil"));
}

TEST_F(LuaTest, FlagsAndStates)
{
    ASSERT_EQ(run("o = lvgl.obj_create(lvgl.scr_act()) o:add_flag(lvgl.OBJ_FLAG_HIDDEN | lvgl.OBJ_FLAG_CHECKABLE)"),
              "");
    // has_flag() needs all the given bits, so clearing HIDDEN makes the same query false.
    EXPECT_TRUE(boolean("return o:has_flag(lvgl.OBJ_FLAG_HIDDEN | lvgl.OBJ_FLAG_CHECKABLE)"));
    EXPECT_FALSE(boolean(
        "o:clear_flag(lvgl.OBJ_FLAG_HIDDEN) return o:has_flag(lvgl.OBJ_FLAG_HIDDEN | lvgl.OBJ_FLAG_CHECKABLE)"));
    // Unlike has_flag(), has_state() is satisfied by any of the given bits: only CHECKED is set,
    // PRESSED is not.
    EXPECT_TRUE(boolean("o:add_state(lvgl.STATE_CHECKED) return o:has_state(lvgl.STATE_CHECKED | lvgl.STATE_PRESSED)"));
    EXPECT_FALSE(boolean("o:clear_state(lvgl.STATE_CHECKED) return o:has_state(lvgl.STATE_CHECKED)"));
    EXPECT_EQ(
        run("o:set_flex_flow(lvgl.FLEX_FLOW_ROW) o:set_flex_align(0, 2, 2) o:set_flex_grow(257) o:clear_layout()"), "");
}

TEST_F(LuaTest, DeadWidgetSettersDoNothingAndGettersGiveNeutralValues)
{
    ASSERT_EQ(run(R"(
        p = lvgl.obj_create(lvgl.scr_act())
        w = lvgl.obj_create(p) w:set_width(50)
        w2 = p:get_child(0)
        w:delete())"),
              "");
    // w came from the creator and w2 from get_child(), so the deletion through w must have killed
    // the second handle too.
    for (const char *h : {"w", "w2"}) {
        std::string x(h);
        struct Row {
            std::string code;
            std::string expect;
        } rows[] = {
            {"return " + x + ":get_width()", "0"},
            {"return " + x + ":get_x()", "0"},
            {"return " + x + ":get_child_count()", "0"},
            {"return table.concat({" + x + ":get_coords()}, ',')", "0,0,0,0"},
            {"return tostring(" + x + ":get_parent())", "nil"},
            {"return tostring(" + x + ":get_child(0))", "nil"},
            {"return tostring(" + x + ":has_flag(1))", "false"},
            {"return tostring(" + x + ":has_state(0xFF))", "false"},
            {"return " + x + ":get_text()", ""},
        };
        for (const Row &r : rows)
            EXPECT_EQ(text(r.code), r.expect) << r.code;
        // The setters run in one chunk, so an empty result means that none raised. set_parent()
        // and add_event_cb() could leave something behind; the two counts after the loop check
        // that they did not.
        EXPECT_EQ(run(x + ":set_x(5) " + x + ":set_size(1, 2) " + x + ":add_flag(1) " + x +
                      ":set_style_bg_color(0xFF0000) " + x + ":add_event_cb(function() end, 10) " + x +
                      ":set_text('t') " + x + ":align(1) " + x + ":set_parent(p) " + x + ":delete() " + x +
                      ":remove_event_cb()"),
                  "");
    }
    EXPECT_EQ(integer("return p:get_child_count()"), 0);
    EXPECT_EQ(lvgl_lua_live_handler_count(), 0u);
}

TEST_F(LuaTest, OtherBadArgumentsRaiseStandardErrors)
{
    // dead is made without a parent and deleted at once; its rows show that a dead handle does not
    // excuse a bad argument.
    ASSERT_EQ(run("o = lvgl.obj_create(lvgl.scr_act()) dead = lvgl.obj_create() dead:delete()"), "");
    struct Row {
        const char *code;
        const char *error;
    } rows[] = {
        {"o:set_x()", "number expected, got no value"},
        {"o:set_pos(1, 'a')", "number expected, got string"},
        {"o:set_width(1.5)", "number has no integer representation"},
        {"o:add_event_cb(10)", "function expected"},
        {"dead:add_event_cb('f', 10)", "function expected"},
        {"dead:add_event_cb(function() end)", "number expected"},
        {"dead:set_text(nil)", "string expected"},
        {"o:set_style_text_font('big')", "lv_font or integer expected"},
        {"o:set_style_bg_color(0xFF, 'x')", "number expected"},
        {"lvgl.font_get_by_size()", "number expected"},
        {"lvgl.tiny_ttf_create_file()", "string expected"},
        {"lvgl.image_cache_drop()", "string expected"},
    };
    for (const Row &r : rows) {
        std::string err = run(r.code);
        EXPECT_NE(err.find("bad argument"), std::string::npos) << r.code << ": " << err;
        EXPECT_NE(err.find(r.error), std::string::npos) << r.code << ": " << err;
    }
}

TEST_F(LuaTest, TextOfLabelsCheckboxesTextAreasAndOthers)
{
    EXPECT_EQ(text("return lvgl.button_create and lvgl.button_create(lvgl.scr_act()):get_text() or ''"), "");
    // A live widget of a class without text raises here, while a dead one ignores set_text().
    EXPECT_NE(run("lvgl.obj_create(lvgl.scr_act()):set_text('x')")
                  .find("set_text is not supported for this LVGL object type"),
              std::string::npos);
    EXPECT_EQ(text("local l = lvgl.label_create(lvgl.scr_act()) l:set_text('hello') return l:get_text()"), "hello");
    EXPECT_EQ(text("local c = lvgl.checkbox_create(lvgl.scr_act()) c:set_text('opt') return c:get_text()"), "opt");
    EXPECT_EQ(
        text("local c = lvgl.checkbox_create(lvgl.scr_act()) lvgl.checkbox_set_text(c, 'two') return c:get_text()"),
        "two");
    // Another class is left alone; the text is checked first all the same.
    EXPECT_EQ(run("lvgl.checkbox_set_text(lvgl.obj_create(lvgl.scr_act()), 'x')"), "");
    EXPECT_NE(run("lvgl.checkbox_set_text(nil, nil)").find("bad argument #2"), std::string::npos);
    EXPECT_EQ(text("local t = lvgl.textarea_create(lvgl.scr_act()) t:set_text('typed') return t:get_text()"), "typed");
}

TEST_F(LuaTest, StyleSettersUseLowBitsAndSelectors)
{
    lv_obj_t *o = widget("o = lvgl.obj_create(lvgl.scr_act()) return o");
    ASSERT_NE(o, nullptr);
    // The opacity keeps the low 8 bits, so 256 becomes 0. The colour uses the low 24, so
    // 0x7F112233 becomes 0x112233; the second colour goes to the scrollbar part and must leave the
    // main one alone.
    ASSERT_EQ(run("o:set_style_pad_all(4) o:set_style_bg_opa(256) o:set_style_bg_color(0x7F112233) "
                  "o:set_style_bg_color(0x00FF00, lvgl.PART_SCROLLBAR) o:set_style_text_font(24)"),
              "");
    EXPECT_EQ(lv_obj_get_style_pad_left(o, LV_PART_MAIN), 4);
    EXPECT_EQ(lv_obj_get_style_pad_right(o, LV_PART_MAIN), 4);
    EXPECT_EQ(lv_obj_get_style_pad_top(o, LV_PART_MAIN), 4);
    EXPECT_EQ(lv_obj_get_style_pad_bottom(o, LV_PART_MAIN), 4);
    EXPECT_EQ(lv_obj_get_style_bg_opa(o, LV_PART_MAIN), 0);
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_bg_color(o, LV_PART_MAIN)) & 0xFFFFFFu, 0x112233u);
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_bg_color(o, LV_PART_SCROLLBAR)) & 0xFFFFFFu, 0x00FF00u);
    // An integer is taken as a font size, so the style must hold the same font pointer that the
    // lookup for 24 gives.
    EXPECT_EQ(lv_obj_get_style_text_font(o, LV_PART_MAIN), lvgl_lua_font_get(nullptr, 24));

    // An emptied font handle or another userdata sets nothing.
    ASSERT_EQ(run("local f = lvgl.builtin_font_get(20) lvgl.tiny_ttf_destroy(f) o:set_style_text_font(f) "
                  "o:set_style_text_font(lvgl.scr_act())"),
              "");
    EXPECT_EQ(lv_obj_get_style_text_font(o, LV_PART_MAIN), lvgl_lua_font_get(nullptr, 24));

    ASSERT_EQ(run("o:set_arc_width(7)"), "");
    EXPECT_EQ(lv_obj_get_style_arc_width(o, LV_PART_MAIN), 7);
    EXPECT_EQ(lv_obj_get_style_arc_width(o, LV_PART_INDICATOR), 7);

    // Every style setter accepts its value and a selector.
    EXPECT_EQ(run(R"(
        local n = 0
        for name, fn in pairs(getmetatable(o).__index) do
            if name:sub(1, 10) == 'set_style_' then
                local v = name == 'set_style_text_font' and 14 or 1
                fn(o, v, lvgl.PART_MAIN | lvgl.STATE_PRESSED) n = n + 1
            end
        end
        assert(n == 43, n))"),
              "");
}

// Coordinates beyond what a panel can use are clamped at the binding as the full Lua integer (a
// value past 32 bits gives the limit, not its low bits); special sizes pass; enumerated styles
// out of range are not stored.
TEST_F(LuaTest, CoordinatesAreClampedAndEnumStylesChecked)
{
    lv_obj_t *o = widget("o = lvgl.obj_create(lvgl.scr_act()) return o");
    ASSERT_NE(o, nullptr);
    // Each call runs on the same widget, and get reads back the one property that want describes.
    // The values past 32 bits are built so that cutting them would show: (1 << 32) + 10 would turn
    // into 10 and 0xFFFFFFFF into -1. Text spacing has its own limit of 1024. The last two rows
    // store a valid value and then an invalid one, so the first must survive.
    struct Case {
        const char *call;
        int32_t (*get)(lv_obj_t *);
        int32_t want;
    } cases[] = {
        {"o:set_x(0x7FFFFFFF)", [](lv_obj_t *w) { return lv_obj_get_style_x(w, LV_PART_MAIN); }, LVGL_LUA_COORD_LIMIT},
        {"o:set_y(-0x80000000)", [](lv_obj_t *w) { return lv_obj_get_style_y(w, LV_PART_MAIN); },
         -LVGL_LUA_COORD_LIMIT},
        {"o:set_width(0x100000005)", [](lv_obj_t *w) { return lv_obj_get_style_width(w, LV_PART_MAIN); },
         LVGL_LUA_COORD_LIMIT},
        {"o:set_x((1 << 32) + 10)", [](lv_obj_t *w) { return lv_obj_get_style_x(w, LV_PART_MAIN); },
         LVGL_LUA_COORD_LIMIT},
        {"o:set_x(-((1 << 32)) - 10)", [](lv_obj_t *w) { return lv_obj_get_style_x(w, LV_PART_MAIN); },
         -LVGL_LUA_COORD_LIMIT},
        {"o:set_y(0xFFFFFFFF)", [](lv_obj_t *w) { return lv_obj_get_style_y(w, LV_PART_MAIN); },
         LVGL_LUA_COORD_LIMIT},
        {"o:set_y(math.maxinteger)", [](lv_obj_t *w) { return lv_obj_get_style_y(w, LV_PART_MAIN); },
         LVGL_LUA_COORD_LIMIT},
        {"o:set_height(math.mininteger)", [](lv_obj_t *w) { return lv_obj_get_style_height(w, LV_PART_MAIN); },
         -LVGL_LUA_COORD_LIMIT},
        {"o:set_pos((1 << 40) + 3, -((1 << 40)))", [](lv_obj_t *w) { return lv_obj_get_style_x(w, LV_PART_MAIN); },
         LVGL_LUA_COORD_LIMIT},
        {"o:set_style_pad_top((1 << 32) + 10)",
         [](lv_obj_t *w) { return lv_obj_get_style_pad_top(w, LV_PART_MAIN); }, LVGL_LUA_COORD_LIMIT},
        {"o:set_style_text_line_space((1 << 32) + 10)",
         [](lv_obj_t *w) { return lv_obj_get_style_text_line_space(w, LV_PART_MAIN); }, 1024},
        {"o:set_height(lvgl.SIZE_CONTENT)", [](lv_obj_t *w) { return lv_obj_get_style_height(w, LV_PART_MAIN); },
         LV_SIZE_CONTENT},
        {"o:set_width(lvgl.PCT_50)", [](lv_obj_t *w) { return lv_obj_get_style_width(w, LV_PART_MAIN); }, LV_PCT(50)},
        {"o:set_style_pad_left(0x7FFFFFFF)", [](lv_obj_t *w) { return lv_obj_get_style_pad_left(w, LV_PART_MAIN); },
         LVGL_LUA_COORD_LIMIT},
        {"o:set_style_text_letter_space(-0x7FFFFFFF)",
         [](lv_obj_t *w) { return lv_obj_get_style_text_letter_space(w, LV_PART_MAIN); }, -1024},
        {"o:set_style_text_align(lvgl.TEXT_ALIGN_CENTER) o:set_style_text_align(99)",
         [](lv_obj_t *w) { return static_cast<int32_t>(lv_obj_get_style_text_align(w, LV_PART_MAIN)); },
         LV_TEXT_ALIGN_CENTER},
        {"o:set_style_border_side(lvgl.BORDER_SIDE_TOP) o:set_style_border_side(0x20)",
         [](lv_obj_t *w) { return static_cast<int32_t>(lv_obj_get_style_border_side(w, LV_PART_MAIN)); },
         LV_BORDER_SIDE_TOP},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(run(c.call), "") << c.call;
        EXPECT_EQ(c.get(o), c.want) << c.call;
    }
    // An alignment the toolkit does not know moves nothing.
    ASSERT_EQ(run("o:set_pos(3, 4) o:align(99, 10, 10) o:align_to(lvgl.scr_act(), -1, 10, 10)"), "");
    // Still 3, not the offset 10: an unknown alignment drops the whole call, offsets included.
    EXPECT_EQ(lv_obj_get_style_x(o, LV_PART_MAIN), 3);
    EXPECT_EQ(lv_obj_get_style_align(o, LV_PART_MAIN), LV_ALIGN_DEFAULT);
}

TEST_F(LuaTest, EventHandlersRunInOrderWithTheCode)
{
    // Both handlers watch the same event, so the log shows the order of registration; the code
    // passed in is 10 for CLICKED.
    lv_obj_t *o = widget(R"(
        log = {}
        o = lvgl.obj_create(lvgl.scr_act())
        o:add_event_cb(function(code) log[#log + 1] = 'a' .. code end, lvgl.EVENT_CLICKED)
        o:add_event_cb(function(code) log[#log + 1] = 'b' .. code end, lvgl.EVENT_CLICKED)
        return o)");
    lv_obj_send_event(o, LV_EVENT_CLICKED, nullptr);
    lv_obj_send_event(o, LV_EVENT_PRESSED, nullptr);
    EXPECT_EQ(text("return table.concat(log, ' ')"), "a10 b10");

    // Code 0 subscribes to every event. The CLICKED handlers are still there but stay silent, as
    // only PRESSED (1) and VALUE_CHANGED (35) are sent.
    ASSERT_EQ(run("log = {} o:add_event_cb(function(code) log[#log + 1] = code end, 0)"), "");
    lv_obj_send_event(o, LV_EVENT_PRESSED, nullptr);
    lv_obj_send_event(o, LV_EVENT_VALUE_CHANGED, nullptr);
    EXPECT_EQ(text("return table.concat(log, ' ')"), "1 35");

    // Called without arguments, remove_event_cb() drops all three handlers at once, and their
    // records with them.
    ASSERT_EQ(run("log = {} o:remove_event_cb()"), "");
    lv_obj_send_event(o, LV_EVENT_CLICKED, nullptr);
    EXPECT_EQ(integer("return #log"), 0);
    EXPECT_EQ(lvgl_lua_live_handler_count(), 0u);
}

TEST_F(LuaTest, RaisingHandlersArePrintedAndContained)
{
    // The two errors differ in kind: a string gets the chunk position in front, hence the
    // "[string" below, while a table has no text and is printed as unknown.
    lv_obj_t *o = widget(R"(
        calls = 0
        o = lvgl.obj_create(lvgl.scr_act())
        o:add_event_cb(function() calls = calls + 1 error('boom') end, lvgl.EVENT_CLICKED)
        o:add_event_cb(function() error({}) end, lvgl.EVENT_PRESSED)
        return o)");
    testing::internal::CaptureStdout();
    lv_obj_send_event(o, LV_EVENT_CLICKED, nullptr);
    // Sent again to show that an error does not unregister the handler; calls must reach 2.
    lv_obj_send_event(o, LV_EVENT_CLICKED, nullptr);
    lv_obj_send_event(o, LV_EVENT_PRESSED, nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Lua event callback error: [string"), std::string::npos) << out;
    EXPECT_NE(out.find("boom\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Lua event callback error: unknown\n"), std::string::npos) << out;
    EXPECT_EQ(integer("return calls"), 2);
    EXPECT_EQ(lua_gettop(L), 1); // the error values were popped
}

TEST_F(LuaTest, HandlerRecordsAndReferencesGoWithTheWidgetAndItsChildren)
{
    // Builds a parent, child and grandchild with two handlers each, removes the tree in the given
    // way and checks that everything is released. The weak table does not keep the functions f
    // alive, so once the module lets go of them, the collector empties it.
    auto released = [&](const std::string &remove) {
        EXPECT_EQ(run(R"(
            weak = setmetatable({}, {__mode = 'v'})
            deleted = 0
            parent = lvgl.obj_create(lvgl.scr_act())
            local child = lvgl.obj_create(parent)
            local grandchild = lvgl.obj_create(child)
            for i, w in ipairs({parent, child, grandchild}) do
                local f = function() end
                weak[i] = f
                w:add_event_cb(f, lvgl.EVENT_CLICKED)
                w:add_event_cb(function() deleted = deleted + 1 end, lvgl.EVENT_DELETE)
            end)"),
                  "");
        EXPECT_EQ(lvgl_lua_live_handler_count(), 6u);
        // "toolkit" stands for a deletion from C that no handle takes part in; any other string is
        // run as Lua.
        if (remove == "toolkit")
            lv_obj_clean(lv_screen_active());
        else
            EXPECT_EQ(run(remove), "");
        // The DELETE handlers must have run before their records were freed; releasing first would
        // leave the count below 3.
        EXPECT_EQ(integer("return deleted"), 3) << remove; // Lua handlers of EVENT_DELETE still ran
        EXPECT_EQ(lvgl_lua_live_handler_count(), 0u) << remove;
        EXPECT_EQ(integer("collectgarbage() collectgarbage() local n = 0 for _ in pairs(weak) do n = n + 1 end "
                          "return n"),
                  0)
            << remove;
    };
    released("parent:delete()");
    released("parent:del()");
    released("toolkit");
}

TEST_F(LuaTest, HandlersMayDeleteTheirOwnWidget)
{
    // The first handler frees the widget whose event is being sent and makes a new one, which may
    // take the freed memory. The second must be skipped; if it ran, its error would be printed and
    // the captured output would not be empty.
    lv_obj_t *o = widget(R"(
        o = lvgl.obj_create(lvgl.scr_act())
        o:add_event_cb(function() o:delete() lvgl.obj_create(lvgl.scr_act()) end, lvgl.EVENT_CLICKED)
        o:add_event_cb(function() error('must not run after the delete') end, lvgl.EVENT_CLICKED)
        return o)");
    testing::internal::CaptureStdout();
    lv_obj_send_event(o, LV_EVENT_CLICKED, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Includes the record of the handler that was running during the delete.
    EXPECT_EQ(lvgl_lua_live_handler_count(), 0u);
    EXPECT_EQ(integer("return lvgl.scr_act():get_child_count()"), 1);
}

TEST_F(LuaTest, WidgetsOutlivingTheirLuaStateKeepNoDanglingHandlers)
{
    lv_obj_t *o = widget("o = lvgl.obj_create(lvgl.scr_act()) o:add_event_cb(function() end, 10) return o");
    // From here on nothing may use the state, so L is cleared together with it. The widget belongs
    // to the toolkit and lives on with its handler record.
    lua_close(L);
    L = nullptr;
    lv_obj_send_event(o, LV_EVENT_CLICKED, nullptr); // the handler is orphaned, not called
    // The delete has to free the handler record without a Lua state to release the function from.
    lv_obj_delete(o);
    EXPECT_EQ(lvgl_lua_live_handler_count(), 0u);
}

TEST_F(LuaTest, ArcRotationOnlyForArcs)
{
    lv_obj_t *arc = widget("a = lvgl.arc_create(lvgl.scr_act()) a:set_arc_rotation(45) return a");
    EXPECT_EQ(lv_arc_get_rotation(arc), 45);
    // A widget of another class ignores the call without an error, unlike set_text().
    EXPECT_EQ(run("lvgl.obj_create(lvgl.scr_act()):set_arc_rotation(30)"), "");
}

TEST_F(LuaTest, KeyboardLinksToATextArea)
{
    lv_obj_t *kb = widget("kb = lvgl.keyboard_create(lvgl.scr_act()) ta = lvgl.textarea_create(lvgl.scr_act()) "
                          "kb:keyboard_set_textarea(ta) return kb");
    ASSERT_EQ(run("return ta"), "");
    EXPECT_EQ(lv_keyboard_get_textarea(kb), check_lv_obj(L, 1));
    // Neither a receiver that is no keyboard nor a nil text area changes the link; nil does not
    // unlink.
    EXPECT_EQ(run("ta:keyboard_set_textarea(kb) kb:keyboard_set_textarea(nil)"), "");
    ASSERT_EQ(run("return ta"), "");
    EXPECT_EQ(lv_keyboard_get_textarea(kb), check_lv_obj(L, 1));
}

TEST_F(LuaTest, ScrollSettingsAndScrollToView)
{
    // far lies at y = 300 in a box 60 high, so it is out of view until the box scrolls.
    lv_obj_t *box = widget(R"(
        box = lvgl.obj_create(lvgl.scr_act()) box:set_size(100, 60)
        box:set_scroll_dir(lvgl.DIR_VER) box:set_scrollbar_mode(lvgl.SCROLLBAR_MODE_OFF)
        box:set_scroll_snap_x(lvgl.SCROLL_SNAP_CENTER) box:set_scroll_snap_y(lvgl.SCROLL_SNAP_START)
        far = lvgl.obj_create(box) far:set_size(20, 20) far:set_pos(0, 300)
        return box)");
    EXPECT_EQ(lv_obj_get_scroll_dir(box), LV_DIR_VER);
    EXPECT_EQ(lv_obj_get_scrollbar_mode(box), LV_SCROLLBAR_MODE_OFF);
    EXPECT_EQ(lv_obj_get_scroll_snap_x(box), 3);
    EXPECT_EQ(lv_obj_get_scroll_snap_y(box), 1);
    // Scrolling works with computed coordinates, so the layout pass has to come first.
    lv_obj_update_layout(box);
    // false asks for no animation, so the new offset can be read straight away.
    EXPECT_EQ(run("far:scroll_to_view(false)"), "");
    EXPECT_GT(lv_obj_get_scroll_y(box), 0);
    EXPECT_EQ(run("local d = lvgl.obj_create() d:delete() d:scroll_to_view(true) d:set_scroll_dir(1)"), "");
}
