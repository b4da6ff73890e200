// The runtime framework on hand-written project tables (the shape the generator writes): layout
// of parents, z order and groups, the event actions, language switching and gesture bindings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "lvgl_lua_bindings.h"
#include "panel_fixture.h"

namespace fs = std::filesystem;

namespace
{

// Opening of each project script: it declares `project` and the tables the tests share. It stops
// before `project.screens`, so statements placed after it can replace a table set here, as the web
// mirror test does. `$d` starts at 0 with a default of 4, so a reset to the default can be told
// from a variable that was left alone.
const char *kHead = R"(
local project = {}
project.name = "T"
project.target = { width = 320, height = 240 }
project.i18n = { separator = "||", locales = { "en", "zh_CN" } }
project.dataClient = { enabled = false }
project.webmirror = { enabled = false }
project.dataVariables = {
  { id = "system.currentLanguage", name = "$currentLanguage", type = "string", value = "en", events = {} },
  { id = "v1", name = "$n", type = "number", value = 1, max = 100, events = {} },
  { id = "v2", name = "$s", type = "string", value = "", events = {} },
  { id = "v3", name = "$d", type = "number", value = 0, defaultValue = 4, events = {} },
  { id = "v4", name = "$b", type = "boolean", value = false, events = {} },
}
project.globalWidgets = {}
)";

// Has to follow the `project.screens` assignment, since `run` is handed the finished table.
// `PageNavigation` is assigned without `local`, which makes it a global that later `eval` calls
// can read.
const char *kTail = R"(
PageNavigation = require("common.page_navigation")
require("runtime").run(project)
return project
)";

// Builds one widget record as Lua source, using `id` as both instance id and name. Nothing is
// escaped, so `id` and `type` must not hold quotes or backslashes. `extra` is a comma-separated
// field list without a trailing comma; the comma and newline added here let records be joined by
// plain concatenation.
std::string w(const std::string &id, const std::string &type, const std::string &extra)
{
    return "{ instanceId = \"" + id + "\", widgetId = \"" + type + "\", name = \"" + id +
           "\", tabIndex = -1, visible = true, " + extra + " },\n";
}

// Gives each test its own writable copy of the Lua tree, so a test can add a project script, a
// manifest or fonts without touching the source tree. Tests describe screens as Lua text, run them
// through `runProject`, drive the simulated mouse, and read results back as strings with `eval`.
class Framework : public PanelFixture
{
  protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Tests within one process reuse the same path one after another.
        dir = fs::temp_directory_path() / ("tst_framework_" + std::to_string(getpid()));
        // Clears what an aborted run may have left under the same process id; without this the
        // copy below would fail on files that already exist.
        fs::remove_all(dir);
        fs::copy(fs::path(TARN_SOURCE_DIR) / "lua", dir, fs::copy_options::recursive);
        // Replaces the copied manifest with just the widget modules these tests place on their
        // screens. A test that uses another widget type needs its module added here. The stream is
        // a temporary, so the file is flushed and closed at the end of the statement, before the
        // panel starts.
        std::ofstream(dir / "manifest.lua")
            << "return { \"basic/lv_button_basic\", \"basic/lv_label_basic\", "
               "\"containers/lv_container_basic\", \"global_widgets/notification_panel\", "
               "\"controls/lv_slider_basic\" }\n";
        startPanel();
    }
    void TearDown() override
    {
        // Undoes `SetUp` in reverse: the panel goes down first, then the folder it was started on.
        PanelFixture::TearDown();
        fs::remove_all(dir);
    }
    // Joins the script as head, `extra`, screens, tail and runs it. `screens` is a list of screen
    // records, each ending in a comma; `extra` is whole Lua statements that run after the defaults
    // in `kHead` and so override them. The function must return void because it uses a fatal
    // assertion, and that assertion leaves only this helper: the calling test carries on after a
    // failure.
    void runProject(const std::string &screens, const std::string &extra = "")
    {
        const fs::path script = dir / "project.lua";
        // The temporary stream closes at the semicolon, so the full text is on disk before the
        // next line loads it.
        std::ofstream(script) << kHead << extra << "project.screens = {\n" << screens << "}\n" << kTail;
        ASSERT_EQ(lvgl_lua_runtime_run_script(L, script.c_str(), "test"), 0);
        lv_test_run(50);
    }
    // Root of the copied Lua tree and the folder of `project.lua`. Set in `SetUp` and deleted in
    // `TearDown`; it stays in place when a test restarts the panel partway.
    fs::path dir;
};

TEST_F(Framework, ParentsCoordinatesZOrderAndGroups)
{
    // `top` is listed first but has the highest z order, so list order alone cannot make the z
    // order check pass. The three groups cover hiding by property, hiding by the record's own
    // flag, and a visible group as the counter-case.
    runProject(
        "{ id = \"p1\", name = \"P1\", order = 0, screenType = \"normal\", gestureBindings = {}, widgets = {\n" +
        w("top", "lv_label_basic",
          "parentId = \"\", zOrder = 5, x = 0, y = 0, width = 50, height = 20, properties = { text = \"TOP\" }") +
        w("box", "lv_container_basic", "parentId = \"\", zOrder = 1, x = 50, y = 40, width = 200, height = 150") +
        // page coordinates inside the box, then coordinates relative to it
        w("paged", "lv_label_basic", "parentId = \"box\", x = 60, y = 55, width = 50, height = 20") +
        w("local", "lv_label_basic",
          "parentId = \"box\", coordinateMode = \"local\", x = 5, y = 6, width = 50, height = 20") +
        w("g1", "__group__", "parentId = \"\", isGroup = true, properties = { visible = false }") +
        w("g2", "__group__", "parentId = \"\", isGroup = true, visible = false, properties = {}") +
        w("g3", "__group__", "parentId = \"\", isGroup = true, properties = { visible = true }") +
        w("in_g1", "lv_label_basic", "parentId = \"\", groupId = \"g1\", x = 0, y = 100") +
        w("in_g2", "lv_label_basic", "parentId = \"\", groupId = \"g2\", x = 0, y = 120") +
        w("in_g3", "lv_label_basic", "parentId = \"\", groupId = \"g3\", x = 0, y = 140") +
        w("own", "lv_label_basic", "parentId = \"\", visible = false, properties = { visible = true }") + "} },\n");
    // Page coordinates are turned into parent-relative ones by subtracting the box's origin: 60 -
    // 50 = 10 and 55 - 40 = 15.
    EXPECT_EQ(eval("R.widgets.paged.obj:get_x() .. ',' .. R.widgets.paged.obj:get_y()"), "10,15");
    // With `coordinateMode = "local"` the numbers are taken as they stand. The bracket form is
    // needed because `local` is a reserved word in Lua.
    EXPECT_EQ(eval("R.widgets['local'].obj:get_x() .. ',' .. R.widgets['local'].obj:get_y()"), "5,6");
    // Just `paged` and `local` name the box as parent.
    EXPECT_EQ(eval("R.widgets.box.obj:get_child_count()"), "2");
    // Higher z order lies above: created later, so it is the screen's last child.
    EXPECT_EQ(eval("lvgl.screen_active():get_child(-1):get_text()"), "TOP");
    const char *hidden = ".obj:has_flag(lvgl.OBJ_FLAG_HIDDEN)";
    // The labels carry no hidden flag of their own, so a hidden result here must come from their
    // group.
    EXPECT_EQ(eval(std::string("R.widgets.in_g1") + hidden), "true");
    EXPECT_EQ(eval(std::string("R.widgets.in_g2") + hidden), "true");
    EXPECT_EQ(eval(std::string("R.widgets.in_g3") + hidden), "false");
    // The "visible" property wins over the record's flag.
    EXPECT_EQ(eval(std::string("R.widgets.own") + hidden), "false");
}

TEST_F(Framework, ClickRunsTheActionSequence)
{
    // The steps depend on each other, so their order matters. a1 passes its condition (1 < 3) and
    // sets `$n` to 5. a3 then has two true conditions, 5 > 4 and `true`, and must take the first.
    // a4 copies the `$s` that a3 has just written. a7 tests `$n == 1`, which held at the moment of
    // the click but no longer does, so it is skipped only if conditions are evaluated when their
    // step is reached.
    const std::string actions = R"(events = { clicked = { executionMode = "sequence", actions = {
        { id = "a1", type = "set_variable", targetId = "$n", params = { value = 5 }, condition = "$n < 3", delayMs = 0, enabled = true },
        { id = "a2", type = "set_variable", targetId = "$s", params = { value = "disabled ran" }, condition = "", delayMs = 0, enabled = false },
        { id = "a3", type = "set_variable", targetId = "$s", params = {}, condition = "", delayMs = 0, enabled = true,
          conditionalValues = { { condition = "$n > 4", value = "big" }, { condition = "true", value = "small" } } },
        { id = "a4", type = "set_property", targetId = "lbl", params = { property = "text", value = "$s" }, condition = "", delayMs = 0, enabled = true },
        { id = "a5", type = "custom_code", code = "_G.__custom = $n * 2", condition = "", delayMs = 0, enabled = true },
        { id = "a6", type = "set_variable", targetId = "$d", params = { value = 1 }, condition = "", delayMs = 100, enabled = true },
        { id = "a7", type = "set_variable", targetId = "$n", params = { value = 9 }, condition = "$n == 1", delayMs = 0, enabled = true },
        { id = "a8", type = "call_module", targetName = "page_navigation", method = "go_to", params = { page_id = "p2" }, condition = "", delayMs = 0, enabled = true },
      } } })";
    runProject(
        "{ id = \"p1\", name = \"P1\", order = 0, screenType = \"normal\", gestureBindings = {}, widgets = {\n" +
        w("btn", "lv_button_basic", "parentId = \"\", x = 10, y = 10, width = 100, height = 40, " + actions) +
        w("lbl", "lv_label_basic", "parentId = \"\", x = 10, y = 100, width = 100, height = 20") +
        w("num", "lv_label_basic", "parentId = \"\", x = 10, y = 130, properties = { text = \"$n\" }") +
        w("max", "lv_label_basic", "parentId = \"\", x = 10, y = 160, properties = { text = \"$n.max\" }") + "} },\n" +
        "{ id = \"p2\", name = \"P2\", order = 1, screenType = \"normal\", gestureBindings = {}, widgets = {} },\n");
    // Read before the click, to show that the bindings to `$n` and to its `max` field are filled
    // in when the page is built.
    EXPECT_EQ(eval("R.widgets.num.obj:get_text()"), "1");
    EXPECT_EQ(eval("R.widgets.max.obj:get_text()"), "100");
    // Inside the button, which spans x 10 to 110 and y 10 to 50.
    lv_test_mouse_click_at(50, 30);
    // Must outlast the delay of 100 on a6, since the page change in a8 comes after it in the
    // sequence.
    lv_test_run(400);
    // 5 and not 9, which shows that a7 was skipped.
    EXPECT_EQ(eval("R.get_variable('$n')"), "5");
    // The page change has happened by now, so this and the `lbl` check below also rely on p1's
    // widgets staying reachable while p2 is shown.
    EXPECT_EQ(eval("R.widgets.num.obj:get_text()"), "5");
    // "small" would mean that a later match won, "disabled ran" that a2 was not skipped.
    EXPECT_EQ(eval("R.get_variable('$s')"), "big");
    EXPECT_EQ(eval("R.widgets.lbl.obj:get_text()"), "big");
    EXPECT_EQ(eval("__custom"), "10");
    EXPECT_EQ(eval("R.get_variable('$d')"), "1");
    EXPECT_EQ(eval("PageNavigation.current()"), "p2");
}

TEST_F(Framework, LanguageSwitchAndGestureBinding)
{
    // The text holds one part per locale, split at `||` in the order of `project.i18n.locales`:
    // the first part is `en`, the second `zh_CN`.
    runProject("{ id = \"p1\", name = \"P1\", order = 0, screenType = \"normal\", gestureBindings = { left = \"p2\" }, "
               "widgets = {\n" +
               w("hello", "lv_label_basic",
                 "parentId = \"\", x = 10, y = 10, width = 100, height = 20, properties = { text = \"Hello||你好\" }") +
               "} },\n{ id = \"p2\", name = \"P2\", order = 1, screenType = \"normal\", gestureBindings = {}, widgets "
               "= {} },\n");
    EXPECT_EQ(eval("R.widgets.hello.obj:get_text()"), "Hello");
    EXPECT_EQ(eval("R.set_variable('$currentLanguage', 'zh_CN')"), "true");
    // Nothing runs between the write and this read, so the label has to be updated within
    // `set_variable` itself.
    EXPECT_EQ(eval("R.widgets.hello.obj:get_text()"), "你好");

    // The drag starts clear of the label and keeps y at 150, so the movement is purely horizontal.
    lv_test_mouse_move_to(280, 150);
    lv_test_mouse_press();
    lv_test_run(20);
    // Six moves, from 260 down to 60. The short run after each lets the input be read at that
    // position; a single jump would not look like a continuous swipe.
    for (int x = 260; x >= 60; x -= 40) {
        lv_test_mouse_move_to(x, 150);
        lv_test_run(10);
    }
    lv_test_mouse_release();
    // Leaves time for the gesture to be recognised and the page change to finish.
    lv_test_run(500);
    EXPECT_EQ(eval("PageNavigation.current()"), "p2");
}

// "$name" in a parameter that names a variable reaches the module as the name; in the other
// parameters as the value. Variable actions apply their value method.
TEST_F(Framework, VariableNamesAndValueMethods)
{
    // a1 uses `$n` in both roles: as the variable to change and, for `step`, as the value 1. a1
    // and a2 name the same module in its short and its full form. The amounts in a6 and a7 are
    // strings, so they must be converted before the arithmetic: 2 + 5 = 7, then 7 - 1 = 6. a10
    // comes last so that `$d` picks up that final 6.
    const std::string actions = R"(events = { clicked = { executionMode = "sequence", actions = {
        { id = "a1", type = "call_module", targetName = "variable_actions", method = "increment", params = { variable = "$n", step = "$n" }, enabled = true },
        { id = "a2", type = "call_module", targetName = "common.variable_actions", method = "toggle", params = { variable = "$b" }, enabled = true },
        { id = "a3", type = "call_module", targetName = "variable_actions", method = "reset", params = { variable = "$d" }, enabled = true },
        { id = "a4", type = "data_variable", targetId = "$s", method = "append", params = { value = "x" }, enabled = true },
        { id = "a5", type = "data_variable", targetId = "$s", method = "append", params = { value = "y" }, enabled = true },
        { id = "a6", type = "data_variable", targetId = "$n", method = "increment", params = { value = "5" }, enabled = true },
        { id = "a7", type = "data_variable", targetId = "$n", method = "decrement", params = { value = "1" }, enabled = true },
        { id = "a8", type = "data_variable", targetId = "$currentLanguage", method = "cycle", params = { value = "en,zh_CN" }, enabled = true },
        { id = "a9", type = "data_variable", targetId = "$b", method = "set_false", params = {}, enabled = true },
        { id = "a10", type = "data_variable", targetId = "$d", method = "set", params = { value = "$n" }, enabled = true },
      } } })";
    runProject("{ id = \"p1\", name = \"P1\", order = 0, screenType = \"normal\", gestureBindings = {}, widgets = {\n" +
               w("btn", "lv_button_basic", "parentId = \"\", x = 10, y = 10, width = 100, height = 40, " + actions) +
               "} },\n");
    lv_test_mouse_click_at(50, 30);
    lv_test_run(100);
    EXPECT_EQ(eval("R.get_variable('$n')"), "6"); // 1 + 1, + 5, - 1
    EXPECT_EQ(eval("R.get_variable('$s')"), "xy");
    EXPECT_EQ(eval("R.get_variable('$currentLanguage')"), "zh_CN");
    EXPECT_EQ(eval("R.get_variable('$b')"), "false"); // toggled on, then set false
    EXPECT_EQ(eval("R.get_variable('$d')"), "6");     // reset to 4, then set to $n
    // The second click shows what builds on earlier state: `cycle` wraps from the last entry of
    // its list to the first, and `append` adds to the text already there.
    lv_test_mouse_click_at(50, 30);
    lv_test_run(100);
    EXPECT_EQ(eval("R.get_variable('$currentLanguage')"), "en");
    EXPECT_EQ(eval("R.get_variable('$s')"), "xyxy");
}

// The event binding editor's actions: the value methods the first test leaves out, a meta field,
// a value taken from the slider's event, and conditions that name widgets by a name unique on
// the page (Chinese too) or, for a duplicated name, by instance id.
TEST_F(Framework, EditorActionsOnTheDevice)
{
    // In c1 to c3 the `?` would show up only if no conditional value applied. The closing `true`
    // branch gives each failed lookup its own text, so a wrong label tells which lookup missed. In
    // c3 that branch is the expected one: `dupA` holds "first", so comparing it with "second" must
    // fail.
    const std::string clicks = R"(events = { clicked = { executionMode = "sequence", actions = {
        { id = "a1", type = "data_variable", targetId = "$b", method = "set_true", params = {}, enabled = true },
        { id = "a2", type = "data_variable", targetId = "$b", method = "toggle", params = {}, enabled = true },
        { id = "a3", type = "data_variable", targetId = "$b", method = "toggle", params = {}, enabled = true },
        { id = "a4", type = "data_variable", targetId = "$s", method = "set", params = { value = "abc" }, enabled = true },
        { id = "a5", type = "data_variable", targetId = "$s", method = "clear", params = {}, enabled = true },
        { id = "a6", type = "data_variable", targetId = "$d", method = "set", params = { value = "9" }, enabled = true },
        { id = "a7", type = "data_variable", targetId = "$d", method = "reset", params = {}, enabled = true },
        { id = "a8", type = "data_variable", targetId = "$n", method = "set", params = { field = "max", value = "50" }, enabled = true },
        { id = "c1", type = "set_property", targetId = "out1", params = { property = "text", value = "?" }, condition = "true",
          conditionalValues = { { condition = 'widgets["温度"]:get_property("text") == "hot"', value = "cn-hit" },
                                { condition = "true", value = "cn-miss" } } },
        { id = "c2", type = "set_property", targetId = "out2", params = { property = "text", value = "?" }, condition = "true",
          conditionalValues = { { condition = 'widgets.dupB:get_property("text") == "second"', value = "id-hit" },
                                { condition = "true", value = "id-miss" } } },
        { id = "c3", type = "set_property", targetId = "out3", params = { property = "text", value = "?" }, condition = "true",
          conditionalValues = { { condition = 'widgets.dupA:get_property("text") == "second"', value = "wrong" },
                                { condition = "true", value = "else" } } },
      } } })";
    // Both actions carry a literal value as well as `valueSource = "event"`. The literals "0" and
    // "fixed" must lose to the slider's value.
    const std::string slides = R"(events = { value_changed = { executionMode = "sequence", actions = {
        { id = "s1", type = "data_variable", targetId = "$n", method = "set", params = { value = "0", valueSource = "event" }, enabled = true },
        { id = "s2", type = "set_property", targetId = "out4", params = { property = "text", value = "fixed", valueSource = "event" }, enabled = true },
      } } })";
    // The label named in Chinese and the two named `dup` are written out by hand, because `w`
    // would make their names equal to their instance ids.
    runProject("{ id = \"p1\", name = \"P1\", order = 0, screenType = \"normal\", gestureBindings = {}, widgets = {\n" +
               w("btn", "lv_button_basic", "parentId = \"\", x = 10, y = 10, width = 100, height = 40, " + clicks) +
               w("sld", "lv_slider_basic", "parentId = \"\", x = 10, y = 200, width = 300, height = 20, " + slides) +
               "{ instanceId = \"t1\", widgetId = \"lv_label_basic\", name = \"温度\", tabIndex = -1, visible = true, "
               "parentId = \"\", x = 120, y = 10, properties = { text = \"hot\" } },\n"
               "{ instanceId = \"dupA\", widgetId = \"lv_label_basic\", name = \"dup\", tabIndex = -1, visible = true, "
               "parentId = \"\", x = 120, y = 40, properties = { text = \"first\" } },\n"
               "{ instanceId = \"dupB\", widgetId = \"lv_label_basic\", name = \"dup\", tabIndex = -1, visible = true, "
               "parentId = \"\", x = 120, y = 70, properties = { text = \"second\" } },\n" +
               w("out1", "lv_label_basic", "parentId = \"\", x = 200, y = 10") +
               w("out2", "lv_label_basic", "parentId = \"\", x = 200, y = 40") +
               w("out3", "lv_label_basic", "parentId = \"\", x = 200, y = 70") +
               w("out4", "lv_label_basic", "parentId = \"\", x = 200, y = 100") +
               w("max", "lv_label_basic", "parentId = \"\", x = 200, y = 130, properties = { text = \"$n.max\" }") +
               "} },\n");
    lv_test_mouse_click_at(50, 30);
    lv_test_run(100);
    EXPECT_EQ(eval("R.get_variable('$b')"), "true"); // set true, toggled twice
    // Empty is also the starting value, but a4 wrote "abc" just before, so `clear` has to work for
    // this to hold.
    EXPECT_EQ(eval("R.get_variable('$s')"), "");
    EXPECT_EQ(eval("R.get_variable('$d')"), "4"); // back to its default
    EXPECT_EQ(eval("R.widgets.max.obj:get_text()"), "50");
    EXPECT_EQ(eval("R.get_variable('$n')"), "1"); // a field write leaves the value alone
    EXPECT_EQ(eval("R.widgets.out1.obj:get_text()"), "cn-hit");
    EXPECT_EQ(eval("R.widgets.out2.obj:get_text()"), "id-hit");
    EXPECT_EQ(eval("R.widgets.out3.obj:get_text()"), "else");

    // The middle of the slider's track, which spans x 10 to 310 and y 200 to 220.
    lv_test_mouse_click_at(160, 210);
    lv_test_run(100);
    // The expected number is read from the slider, so the test does not depend on its range or on
    // rounding.
    const std::string position = eval("R.widgets.sld.obj:get_value()");
    // Needed because s1's literal is "0": with a slider still at 0, the next check could not tell
    // the event's value from the literal.
    EXPECT_NE(position, "0");
    EXPECT_EQ(eval("R.get_variable('$n')"), position);
    EXPECT_EQ(eval("R.widgets.out4.obj:get_text()"), position);
}

// The panel's own "opened" and "closed" run their bindings; a swipe up on the open panel closes it.
TEST_F(Framework, NotificationPanelEventsAndSwipeUp)
{
    // The two events write different words to `$s`, so its value shows which binding ran last.
    const std::string events = R"(events = {
        opened = { executionMode = "sequence", actions = { { id = "o", type = "set_variable", targetId = "$s", params = { value = "open" }, enabled = true } } },
        closed = { executionMode = "sequence", actions = { { id = "c", type = "set_variable", targetId = "$s", params = { value = "shut" }, enabled = true } } } })";
    runProject(
        "{ id = \"p1\", name = \"P1\", order = 0, screenType = \"normal\", gestureBindings = {}, widgets = {} },\n"
        "{ id = \"np\", name = \"Panel\", order = 1, screenType = \"notification_panel\", gestureBindings = {}, "
        "width = 320, height = 120, widgets = {\n" +
        w("panel", "notification_panel",
          "parentId = \"\", x = 0, y = 0, width = 320, height = 120, properties = { anim_duration = 100 }, " + events) +
        "} },\n");
    EXPECT_EQ(eval("R.widgets.panel.is_open"), "false");
    // `select('#', ...)` counts returned values, so this asks that `open` return nothing at all;
    // an explicit nil would count as 1.
    EXPECT_EQ(eval("select('#', R.widgets.panel:open())"), "0");
    // Longer than the `anim_duration` of 100, so the opening animation is over before the state is
    // read.
    lv_test_run(300);
    EXPECT_EQ(eval("R.widgets.panel.is_open"), "true");
    EXPECT_EQ(eval("R.get_variable('$s')"), "open");

    // Drag up on the panel's background, away from its handle.
    lv_test_mouse_move_to(40, 90);
    lv_test_mouse_press();
    lv_test_run(20);
    // Four moves, from 80 up to 20, with x fixed at 40. Each stays within the panel's height of
    // 120.
    for (int y = 80; y >= 20; y -= 20) {
        lv_test_mouse_move_to(40, y);
        lv_test_run(10);
    }
    lv_test_mouse_release();
    lv_test_run(300);
    EXPECT_EQ(eval("R.widgets.panel.is_open"), "false");
    EXPECT_EQ(eval("R.get_variable('$s')"), "shut");
    // Beyond the state flag, the object itself must be hidden once the closing animation ends.
    EXPECT_EQ(eval("R.widgets.panel.obj:has_flag(lvgl.OBJ_FLAG_HIDDEN)"), "true");
}

// A web root outside the project (or the project folder itself) starts no mirror, with one line why.
TEST_F(Framework, WebRootOutsideTheProjectStartsNoMirror)
{
    // An absolute path, a direct climb out, a climb out after stepping into a folder, a backslash,
    // and the project folder itself. The backslash is escaped twice, once for C++ and once for the
    // Lua string it is pasted into, so the runtime sees `www\sub`.
    for (const char *webroot : {"/etc", "../other", "www/../../x", "www\\\\sub", "."}) {
        SCOPED_TRACE(webroot);
        // Has to begin before the run, as the message is printed while the project starts. Only
        // one stdout capture can be active, so each round ends its own before the next begins.
        testing::internal::CaptureStdout();
        // This assignment comes after the disabled `webmirror` table in `kHead` and replaces it
        // whole, so the root is the one thing left to stop the mirror.
        runProject("{ id = \"p1\", name = \"P1\", order = 0, screenType = \"normal\", gestureBindings = {}, "
                   "widgets = {} },\n",
                   std::string("project.webmirror = { enabled = true, port = 1, auth = true, password = \"x\", "
                               "webroot = \"") +
                       webroot + "\" }\n");
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("[runtime] web mirror not started: the web root must be a folder inside the project"),
                  std::string::npos)
            << out;
        EXPECT_EQ(eval("lvgl.webmirror_status().running"), "false");
        // Calls the base class version on purpose: the fixture's own `TearDown` would delete
        // `dir`, which the next round still needs. The restart after the last round leaves a
        // running panel for the regular `TearDown`.
        PanelFixture::TearDown();
        startPanel();
    }
}

// The project font, named relative to project.lua's folder, draws every text of the pages; a
// file that cannot be used is reported in one line and the texts still show in the built-in font.
TEST_F(Framework, ProjectFontFromTheProjectFolderOrOneLineAndTheBuiltInFont)
{
    // Needs this font installed on the machine and a `fonts` folder in the copied Lua tree;
    // `copy_file` throws if either is absent.
    fs::copy_file("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", dir / "fonts" / "YaHei.ttf");
    // A file that exists but cannot be parsed, as opposed to `none.ttf`, which is not there at
    // all. The two must be reported with different reasons.
    std::ofstream(dir / "fonts" / "broken.ttf") << "not a font";
    struct Case {
        const char *file;
        const char *text;
        // Compared as the part of the message after the project folder, so it starts with the
        // relative file name.
        const char *line; // what the run prints, empty when the font is used
    } cases[] = {
        {"fonts/YaHei.ttf", "液位 Tank", ""},
        {"fonts/none.ttf", "Tank", "fonts/none.ttf not used: No such file or directory; the built-in font is used"},
        {"fonts/broken.ttf", "Tank", "fonts/broken.ttf not used: not a usable font file; the built-in font is used"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        testing::internal::CaptureStdout();
        // Black text on a white page, so that the drawn glyphs can be counted as dark pixels
        // below.
        runProject("{ id = \"p1\", name = \"P1\", order = 0, bgColor = \"#ffffff\", screenType = \"normal\", "
                   "gestureBindings = {}, widgets = {\n" +
                       w("lbl", "lv_label_basic",
                         std::string("parentId = \"\", x = 10, y = 10, width = 200, height = 30, "
                                     "properties = { text = \"") +
                             c.text + "\", color = \"#000000\" }") +
                       "} },\n",
                   std::string("project.font = { file = \"") + c.file + "\", size = 20 }\n");
        const std::string out = testing::internal::GetCapturedStdout();
        // Counts the pixels in the label's area of 200 by 30 whose low byte is under 0x80. The
        // threshold of 40 only shows that something was drawn; which font drew it is checked
        // separately.
        int ink = 0;
        for (int y = 10; y < 40; ++y)
            for (int x = 10; x < 210; ++x)
                ink += (lv_test_display_get_pixel(disp, x, y) & 0xFF) < 0x80;
        EXPECT_GT(ink, 40);
        // Takes the font from the label object on the active screen. The assertion after the loop
        // stops the test if no label was found, before the pointer is used.
        const lv_font_t *font = nullptr;
        for (uint32_t i = 0; i < lv_obj_get_child_count(lv_screen_active()); ++i) {
            lv_obj_t *child = lv_obj_get_child(lv_screen_active(), static_cast<int32_t>(i));
            if (lv_obj_check_type(child, &lv_label_class))
                font = lv_obj_get_style_text_font(child, LV_PART_MAIN);
        }
        ASSERT_NE(font, nullptr);
        // An empty `line` marks the case where the font must load: no message may appear and the
        // label's font must not be a built-in one.
        if (*c.line) {
            EXPECT_NE(out.find(std::string("[runtime] project font ") + dir.string() + "/" + c.line), std::string::npos)
                << out;
            EXPECT_TRUE(lv_font_is_builtin(font));
        } else {
            EXPECT_EQ(out.find("project font"), std::string::npos) << out;
            EXPECT_FALSE(lv_font_is_builtin(font));
        }
        // The base version again, so the fonts placed in `dir` before the loop are still there for
        // the next case.
        PanelFixture::TearDown();
        // The font settings are the process's: the next run starts without a project font.
        lvgl_lua_set_font_root(nullptr);
        lvgl_lua_set_default_font_file(nullptr, 16);
        set_current_ttf_font(nullptr);
        startPanel();
    }
}

} // namespace
