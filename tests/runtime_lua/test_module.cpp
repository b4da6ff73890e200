// The module table, handles and the live-widget set, and the module functions.
#include "lua_fixture.h"

#include "src/indev/lv_test_indev.h"

// Runs short Lua chunks against the lvgl module table and compares what they return with the
// toolkit's own C state. In the shared state L, run() yields the error text, empty on success, and
// leaves the chunk's results on the stack from index 1, while integer(), boolean() and widget()
// turn a result into a C++ value. Globals a chunk sets, such as old or hs, stay visible to later
// chunks of the same test.
TEST_F(LuaTest, RequireGivesAnEqualTableAndConstantsHaveToolkitValues)
{
    // The two tables are separate objects, so equality is checked by walking the keys both ways:
    // the first loop finds a key missing from m or holding another type, the second a key that
    // only m has. The values themselves are not compared.
    EXPECT_TRUE(boolean(R"(
        local m = require('lvgl')
        if m == lvgl then return false end
        for k, v in pairs(lvgl) do if type(m[k]) ~= type(v) then return false end end
        for k in pairs(m) do if lvgl[k] == nil then return false end end
        return true)"));

    // Rows with a literal pin the number scripts see; rows with an enumerator follow the toolkit's
    // header. LABEL_LONG_DOT and LABEL_LONG_DOTS are two names for 1, and the SCROLL_CIRC pair two
    // names for 3, so dropping either spelling fails here.
    struct Row {
        const char *name;
        lua_Integer value;
    } rows[] = {
        {"ALIGN_OUT_RIGHT_BOTTOM", 21},
        {"FLEX_FLOW_COLUMN_WRAP", 5},
        {"OBJ_FLAG_GESTURE_BUBBLE", 32768},
        {"STATE_DISABLED", 128},
        {"EVENT_DELETE", LV_EVENT_DELETE},
        {"EVENT_GESTURE", LV_EVENT_GESTURE},
        {"SIZE_CONTENT", 0x3FFFFFFF},
        {"PCT_100", lv_pct(100)},
        {"PART_TEXTAREA_PLACEHOLDER", 0x80000},
        {"PART_INDICATOR", LV_PART_INDICATOR},
        {"IMAGE_ALIGN_COVER", 14},
        {"LABEL_LONG_DOT", 1},
        {"LABEL_LONG_DOTS", 1},
        {"LABEL_LONG_SCROLL_CIRC", 3},
        {"LABEL_LONG_SCROLL_CIRCULAR", 3},
        {"SCREEN_LOAD_ANIM_MOVE_BOTTOM", LV_SCREEN_LOAD_ANIM_MOVE_BOTTOM},
        {"ARC_MODE_REVERSE", 2},
        {"RADIUS_CIRCLE", 32767},
    };
    for (const Row &r : rows)
        EXPECT_EQ(integer(std::string("return lvgl.") + r.name), r.value) << r.name;

    ASSERT_EQ(run("return lvgl.ANIM_PATH_BOUNCE"), "");
    // lua_touserdata gives back the stored pointer only for a light userdata; for a full one it
    // gives the block's address. Equality therefore shows that the constant is the C function's
    // address itself.
    EXPECT_EQ(lua_touserdata(L, 1), reinterpret_cast<void *>(lv_anim_path_bounce));
    // Every constant of the module: integers and the six path functions.
    EXPECT_EQ(integer(R"(local n = 0
        for k, v in pairs(lvgl) do if type(v) ~= 'function' and type(v) ~= 'table' then n = n + 1 end end
        return n)"),
              181);
}

TEST_F(LuaTest, TwoHandlesOfOneWidgetDifferButReachIt)
{
    // Handles are separate userdata, so scripts cannot use == to tell whether two of them name one
    // widget; the flag set through a and read through b shows the shared target.
    EXPECT_TRUE(boolean("local a, b = lvgl.scr_act(), lvgl.screen_active() return a ~= b"));
    EXPECT_TRUE(boolean("local a, b = lvgl.scr_act(), lvgl.scr_act() a:add_flag(lvgl.OBJ_FLAG_CHECKABLE) "
                        "return b:has_flag(lvgl.OBJ_FLAG_CHECKABLE)"));
    EXPECT_EQ(widget("return lvgl.layer_top()"), lv_layer_top());
}

TEST_F(LuaTest, HandleOfADeletedWidgetNeverReachesANewWidgetAtTheSameAddress)
{
    // Freed fillers fill the allocator's per-size cache, so the next widget takes the old block
    // (sanitizers quarantine freed blocks instead; then only the dead handle is checked).
    ASSERT_EQ(run(R"(
        local fillers = {}
        for i = 1, 30 do fillers[i] = lvgl.obj_create(lvgl.scr_act()) end
        old = lvgl.obj_create(lvgl.scr_act())
        for i = 1, 30 do fillers[i]:delete() end
        return old)"),
              "");
    lv_obj_t *old_ptr = check_lv_obj(L, 1);
    ASSERT_NE(old_ptr, nullptr);
    lv_obj_delete(old_ptr); // deleted behind the handle's back
    bool reused = false;
    // None of these widgets is deleted, so each round takes another block, and the old address
    // comes up if the allocator hands it out again. The loop stops at the first match, leaving
    // fresh as the widget that lives there; after 200 misses reused stays false.
    for (int i = 0; i < 200 && !reused; i++) {
        ASSERT_EQ(run("fresh = lvgl.obj_create(lvgl.scr_act()) return fresh"), "");
        reused = check_lv_obj(L, 1) == old_ptr;
    }
    // A handle that remembered only the address would set the flag on fresh here.
    EXPECT_FALSE(boolean("old:add_flag(lvgl.OBJ_FLAG_CHECKABLE) return fresh:has_flag(lvgl.OBJ_FLAG_CHECKABLE)"));
    EXPECT_EQ(integer("return old:get_child_count()"), 0);
    EXPECT_TRUE(boolean("return old:get_parent() == nil and fresh:get_parent() ~= nil"));
    // A light userdata carries no identity: it names whatever lives at the address.
    if (reused) {
        lua_settop(L, 0);
        lua_pushlightuserdata(L, old_ptr);
        EXPECT_EQ(check_lv_obj(L, 1), old_ptr);
    }
}

TEST_F(LuaTest, ManyWidgetsStayLiveAndDieWithTheirScreen)
{
    // Enough to grow the set several times; tombstones of the first round are dropped by growth.
    ASSERT_EQ(run(R"(
        scr = lvgl.obj_create()
        hs = {}
        for i = 1, 1500 do hs[i] = lvgl.obj_create(scr) end
        for i = 1, 1500, 2 do hs[i]:delete() end
        for i = 1, 1500 do hs[#hs + 1] = lvgl.obj_create(scr) end)"),
              "");
    // Deleting every second of the first 1500 leaves 750. Dead handles stay in hs as non-nil
    // values, so #hs is still 1500 and the next round appends up to 3000. get_parent() is nil for
    // a dead handle, which makes it the liveness test: 2250 remain.
    EXPECT_EQ(integer("local n = 0 for i = 1, #hs do if hs[i]:get_parent() then n = n + 1 end end return n"),
              750 + 1500);
    EXPECT_EQ(integer("scr:delete() local n = 0 for i = 1, #hs do if hs[i]:get_parent() then n = n + 1 end end "
                      "return n"),
              0);
}

TEST_F(LuaTest, CreatorsWithoutUsableParentMakeScreens)
{
    EXPECT_EQ(lv_obj_get_parent(widget("return lvgl.obj_create()")), nullptr);
    // A dead handle counts as no parent rather than as an error, and so does the plain number
    // below.
    EXPECT_EQ(lv_obj_get_parent(widget("local d = lvgl.obj_create(lvgl.scr_act()) d:delete() "
                                       "return lvgl.obj_create(d)")),
              nullptr);
    EXPECT_EQ(lv_obj_get_parent(widget("return lvgl.obj_create(42)")), nullptr);
    EXPECT_EQ(lv_obj_get_parent(widget("return lvgl.obj_create(lvgl.scr_act())")), lv_screen_active());
    EXPECT_EQ(lv_obj_get_parent(widget("return lvgl.label_create()")), nullptr);
    // A light userdata naming a live widget is taken as that widget.
    lua_settop(L, 0);
    lua_getglobal(L, "lvgl");
    lua_getfield(L, -1, "obj_create");
    lua_pushlightuserdata(L, lv_screen_active());
    ASSERT_EQ(lua_pcall(L, 1, 1, 0), LUA_OK);
    EXPECT_EQ(lv_obj_get_parent(check_lv_obj(L, -1)), lv_screen_active());
}

TEST_F(LuaTest, ScreenLoadRefusesNonScreensAndTheActiveScreen)
{
    lv_obj_t *active = lv_screen_active();
    struct Row {
        const char *code;
        const char *warning;
    } rows[] = {
        {"lvgl.screen_load(lvgl.obj_create(lvgl.scr_act()))", "not a screen"},
        {"lvgl.scr_load(lvgl.layer_top())", "not a screen"},
        {"lvgl.screen_load(lvgl.scr_act())", "already active"},
        {"lvgl.screen_load_anim(lvgl.scr_act(), lvgl.SCREEN_LOAD_ANIM_MOVE_LEFT)", "already active"},
        {"lvgl.screen_load_anim(lvgl.obj_create(lvgl.scr_act()), lvgl.SCREEN_LOAD_ANIM_MOVE_LEFT)", "not a screen"},
    };
    for (const Row &r : rows) {
        // Capture starts before the call, since the refusal is written to stderr while the chunk
        // runs and run() itself still reports success.
        testing::internal::CaptureStderr();
        EXPECT_EQ(run(r.code), "") << r.code;
        lv_test_run(500);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(r.warning), std::string::npos) << r.code;
        EXPECT_EQ(lv_screen_active(), active) << r.code;
        EXPECT_EQ(lv_display_get_screen_count(disp), 1u) << r.code;
    }
    // A dead screen handle does nothing and says nothing more than a dead widget would.
    EXPECT_EQ(run("local s = lvgl.obj_create() s:delete() lvgl.screen_load(s)"), "");
    EXPECT_EQ(lv_screen_active(), active);

    lv_obj_t *next = widget("nxt = lvgl.obj_create() lvgl.screen_load(nxt) return nxt");
    EXPECT_EQ(lv_screen_active(), next);
}

TEST_F(LuaTest, ScreenLoadAnimDefaultsKeepTheOldScreen)
{
    lv_obj_t *old = lv_screen_active();
    lv_obj_t *next = widget("n = lvgl.obj_create() lvgl.screen_load_anim(n, lvgl.SCREEN_LOAD_ANIM_MOVE_LEFT) return n");
    // Only the screen and the animation kind were passed, so the checks below cover the defaults:
    // the new screen is active and the old one is not deleted.
    lv_test_run(400);
    EXPECT_EQ(lv_screen_active(), next);
    EXPECT_TRUE(lv_obj_is_valid(old));
    EXPECT_NE(run("lvgl.screen_load_anim(n, 'x')"), "");
}

TEST_F(LuaTest, DisplayQueriesAndPercentages)
{
    EXPECT_EQ(integer("return lvgl.display_get_hor_res()"), 320);
    EXPECT_EQ(integer("return lvgl.display_get_ver_res()"), 240);
    EXPECT_EQ(run("lvgl.refr_now()"), "");

    // 0x20000000 marks a percentage. Positive values are stored as they are, 100 giving
    // 0x20000064, and capped at 0x0FFFFFFF. A negative one is stored as 0x0FFFFFFF plus its size,
    // so -5 gives 0x10000004, or 0x30000004 with the mark. Its size is capped the same way, and
    // the last row ends at 0x3FFFFFFE, one below SIZE_CONTENT.
    struct Row {
        const char *arg;
        lua_Integer value;
    } rows[] = {
        {"100", 0x20000064},
        {"0", 0x20000000},
        {"-5", (0x0FFFFFFF + 5) | 0x20000000},
        {"0x10000000", 0x0FFFFFFF | 0x20000000},
        {"0x0FFFFFFF", 0x0FFFFFFF | 0x20000000},
        {"-0x7FFFFFFF", (0x0FFFFFFF + 0x0FFFFFFF) | 0x20000000},
    };
    for (const Row &r : rows)
        EXPECT_EQ(integer(std::string("return lvgl.pct(") + r.arg + ")"), r.value) << r.arg;
    EXPECT_NE(run("return lvgl.pct('x')").find("bad argument #1 to 'pct'"), std::string::npos);
    EXPECT_NE(run("return lvgl.pct()").find("number expected"), std::string::npos);
}

TEST_F(LuaTest, InputQueriesAreNeutralWithoutADevice)
{
    EXPECT_EQ(integer("return lvgl.get_mouse_x()"), 0);
    EXPECT_EQ(integer("return lvgl.get_mouse_y()"), 0);
    EXPECT_TRUE(boolean("return lvgl.indev_active() == nil"));
    // nil or a handle of another kind in place of a device yields zeros, not an argument error, so
    // a script can pass on the result of indev_active() without testing it.
    EXPECT_TRUE(boolean("local x, y = lvgl.indev_get_vect(nil) return x == 0 and y == 0"));
    EXPECT_EQ(integer("return lvgl.indev_get_gesture_dir(lvgl.scr_act())"), 0);
    lua_settop(L, 0);
    EXPECT_EQ(integer("local p = lvgl.indev_active() return lvgl.indev_get_gesture_dir(p)"), 0);
}

TEST_F(LuaTest, InputQueriesReadThePointerAndTheActiveDevice)
{
    lv_test_indev_create_all();
    lv_test_mouse_move_to(37, 45);
    lv_test_run(50);
    EXPECT_EQ(integer("return lvgl.get_mouse_x()"), 37);
    EXPECT_EQ(integer("return lvgl.get_mouse_y()"), 45);

    // Inside an event callback the active device is handed out and accepted back.
    ASSERT_EQ(run(R"(
        seen = nil
        local b = lvgl.obj_create(lvgl.scr_act())
        b:set_pos(0, 0) b:set_size(100, 100) b:add_flag(lvgl.OBJ_FLAG_CLICKABLE)
        b:add_event_cb(function()
            local d = lvgl.indev_active()
            local x, y = lvgl.indev_get_vect(d)
            seen = d ~= nil and math.type(x) == 'integer' and lvgl.indev_get_gesture_dir(d) >= 0
        end, lvgl.EVENT_CLICKED))"),
              "");
    // Lets the box get its coordinates first; it then covers 0 to 99 both ways, so the click at
    // 20, 20 hits it.
    lv_test_run(50);
    lv_test_mouse_click_at(20, 20);
    lv_test_run(100);
    EXPECT_TRUE(boolean("return seen"));
    lv_test_indev_delete_all();
}

TEST_F(LuaTest, EveryPresentCreatorMakesAChildOrAScreen)
{
    // Creators missing from the table are skipped. The second argument of assert puts the widget
    // name into the error text that run() returns.
    EXPECT_EQ(run(R"(
        local names = {'obj', 'label', 'button', 'btn', 'list', 'win', 'menu', 'tabview', 'textarea', 'checkbox',
                       'dropdown', 'slider', 'chart', 'scale', 'line', 'image', 'switch', 'bar', 'arc', 'led',
                       'roller', 'table', 'tileview', 'keyboard', 'gif', 'menu_cont'}
        for _, n in ipairs(names) do
            local create = lvgl[n .. '_create']
            if create then
                local child = create(lvgl.scr_act())
                assert(child and child:get_parent() ~= nil, n)
                local screen = create()
                assert(screen and screen:get_parent() == nil, n)
                screen:delete()
            end
        end)"),
              "");
}

TEST_F(LuaTest, TileviewTilesUseEightBitIndexes)
{
    // Only the low eight bits of 257 count, 257 - 256 = 1, so both calls name column 1, row 1 and
    // the tiles must share one position.
    ASSERT_EQ(run("tv = lvgl.tileview_create(lvgl.scr_act()) tv:set_size(100, 80) "
                  "a = lvgl.tileview_add_tile(tv, 257, 1) b = lvgl.tileview_add_tile(tv, 1, 1, lvgl.DIR_HOR)"),
              "");
    lv_obj_update_layout(lv_screen_active());
    EXPECT_TRUE(boolean("return a:get_parent() ~= nil and a:get_x() == b:get_x() and a:get_y() == b:get_y()"));
    EXPECT_TRUE(boolean("return lvgl.tileview_add_tile(lvgl.obj_create(lvgl.scr_act()), 0, 0) == nil"));
    EXPECT_NE(run("lvgl.tileview_add_tile(nil, 'col', 0)").find("bad argument #2"), std::string::npos);
}

TEST_F(LuaTest, MenuPagesNeedAMenu)
{
    // The title may be given, left out or nil; each still makes a page. With something other than
    // a menu the result is nil, but a title of a wrong type raises even when the menu is nil.
    EXPECT_TRUE(boolean("local m = lvgl.menu_create(lvgl.scr_act()) return lvgl.menu_page_create(m, 'Title') ~= nil "
                        "and lvgl.menu_page_create(m) ~= nil and lvgl.menu_page_create(m, nil) ~= nil"));
    EXPECT_TRUE(boolean("return lvgl.menu_page_create(lvgl.obj_create(lvgl.scr_act()), 'x') == nil"));
    EXPECT_NE(run("lvgl.menu_page_create(nil, {})").find("bad argument #2"), std::string::npos);
}
