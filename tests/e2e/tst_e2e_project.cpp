// A project made with the model API, deployed and compiled like the designer does it, then run
// by the script runner on the test display; clicks come from the virtual pointer.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "compileprojectfile.h"
#include "datavariable.h"
#include "projectdata.h"
#include "projectfile.h"

#include "lvgl.h"
#include "lvgl_lua_runtime.h"
#include "src/indev/lv_test_indev.h"
#include "src/test/lv_test_display.h"

namespace
{

// Uses the id as the display name too, so the Lua side can be asked for a widget by the same short
// key given here, such as lbl. Fields not set here, like zOrder, isGlobal, events and properties,
// keep their defaults until the caller changes them.
WidgetInstance widget(const QString &id, const QString &type, int x, int y, int w, int h)
{
    WidgetInstance inst;
    inst.instanceId = id;
    inst.widgetId = type;
    inst.name = id;
    inst.x = x;
    inst.y = y;
    inst.width = w;
    inst.height = h;
    return inst;
}

// The id is type and target joined, for example "set_variable$status", so two actions with the
// same type and target would get equal ids. Parameters are left for the caller to add.
EventAction action(const QString &type, const QString &target)
{
    EventAction a;
    a.id = type + target;
    a.type = type;
    a.targetId = target;
    return a;
}

// Two pages: "main" with a button whose click sets $status (shown by a bound label) and then
// loads "second", whose label says where we are.
ProjectData sampleProject()
{
    ProjectData p;
    p.name = QStringLiteral("E2E");
    p.target.width = 320;
    p.target.height = 240;
    ensureBuiltinVariables(p);

    DataVariable status;
    status.id = QStringLiteral("v_status");
    status.name = QStringLiteral("$status");
    status.type = QStringLiteral("string");
    status.value = QStringLiteral("idle");
    p.dataVariables.append(status);

    ScreenData main;
    main.id = QStringLiteral("main");
    main.name = QStringLiteral("Main");
    main.order = 0;
    main.bgColor = QStringLiteral("#000000");
    // Covers x 20 to 139 and y 60 to 109. The click test aims at its centre, so moving or resizing
    // it means changing that point too.
    WidgetInstance button = widget(QStringLiteral("btn"), QStringLiteral("lv_button_basic"), 20, 60, 120, 50);
    button.properties[QStringLiteral("label")] = QStringLiteral("Go");
    EventBinding clicked;
    clicked.eventName = QStringLiteral("clicked");
    EventAction set = action(QStringLiteral("set_variable"), QStringLiteral("$status"));
    set.params[QStringLiteral("value")] = QStringLiteral("pressed");
    // The variable is set first and the page changed second; the click test expects both effects
    // from one click.
    clicked.actions.append(set);
    clicked.actions.append(action(QStringLiteral("load_screen"), QStringLiteral("second")));
    button.events.append(clicked);
    WidgetInstance label = widget(QStringLiteral("lbl"), QStringLiteral("lv_label_basic"), 160, 75, 140, 30);
    // The text is the variable's name, not a literal: the running label shows "idle" at first and
    // "pressed" after the click.
    label.properties[QStringLiteral("text")] = QStringLiteral("$status");
    label.zOrder = 1;
    WidgetInstance slider = widget(QStringLiteral("sld"), QStringLiteral("lv_slider_basic"), 20, 150, 280, 20);
    main.widgets = {button, label, slider};

    // A status bar over every page.
    WidgetInstance bar = widget(QStringLiteral("bar"), QStringLiteral("status_bar"), 0, 0, 320, 32);
    bar.isGlobal = true;
    bar.properties[QStringLiteral("title")] = QStringLiteral("TarnHMI sample");
    p.globalWidgets = {bar};

    ScreenData second;
    second.id = QStringLiteral("second");
    second.name = QStringLiteral("Second");
    second.order = 1;
    // White against the first page's black, so one pixel in an empty corner tells which page was
    // drawn.
    second.bgColor = QStringLiteral("#ffffff");
    WidgetInstance title = widget(QStringLiteral("title"), QStringLiteral("lv_label_basic"), 10, 10, 200, 30);
    title.properties[QStringLiteral("text")] = QStringLiteral("Second page");
    second.widgets = {title};

    p.screens = {main, second};
    return p;
}

// Googletest builds a new fixture for each test, so every test has its own project folder, display
// and Lua state, and a variable changed by one click can't leak into the next test.
class E2eProject : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // TARN_E2E_KEEP keeps the compiled project folder, to run it in the simulator by hand.
        if (qEnvironmentVariableIsSet("TARN_E2E_KEEP")) {
            dir.setAutoRemove(false);
            std::printf("project folder: %s\n", qPrintable(dir.path()));
        }
        QString error;
        const QString tarn = dir.filePath(QStringLiteral("e2e.tarn"));
        // The order matters: compiling reads the saved project file, and the script lands in the
        // folder that the Lua runtime was deployed to.
        ASSERT_TRUE(saveProjectFile(sampleProject(), tarn, &error)) << error.toStdString();
        ASSERT_TRUE(deployLuaRuntimeFromProgramDir(dir.path(), QStringLiteral(TARN_SOURCE_DIR), &error)) << error.toStdString();
        script = dir.filePath(QStringLiteral("project.lua")).toStdString();
        ASSERT_TRUE(compileProjectFile(tarn, QString::fromStdString(script), &error)) << error.toStdString();

        lv_init();
        lv_test_tick_set(1000);
        // Same size as the sample project's target, so widget coordinates can be used directly as
        // display pixels and click points.
        disp = lv_test_display_create(320, 240, LV_COLOR_FORMAT_ARGB8888);
        ASSERT_NE(disp, nullptr);
        lv_test_indev_create_all();
        L = lvgl_lua_runtime_create_state();
        ASSERT_NE(L, nullptr);
    }
    void TearDown() override
    {
        // L is still null when an assertion ended SetUp early. The state is closed while LVGL is
        // still initialised, before the input devices and the library go.
        if (L)
            lua_close(L);
        lv_test_indev_delete_all();
        lv_deinit();
    }

    // The value of a Lua expression evaluated in the running project, as text.
    std::string eval(const std::string &expr)
    {
        // tostring turns nil, booleans and numbers into text as well, so a missing value reads as
        // "nil". A Lua error comes back as "error: ..." and shows up in the failed comparison.
        const std::string code = "return tostring(" + expr + ")";
        if (luaL_dostring(L, code.c_str()) != LUA_OK) {
            std::string msg = lua_tostring(L, -1);
            lua_pop(L, 1);
            return "error: " + msg;
        }
        // Copied before the pop, since Lua may free the string once it leaves the stack.
        std::string out = lua_tostring(L, -1);
        lua_pop(L, 1);
        return out;
    }

    QTemporaryDir dir;
    std::string script;
    lv_display_t *disp = nullptr;
    lua_State *L = nullptr;
};

TEST_F(E2eProject, ClickSetsTheBoundLabelAndLoadsTheSecondPage)
{
    ASSERT_EQ(lvgl_lua_runtime_run_script(L, script.c_str(), "e2e"), 0);
    lv_test_run(50);

    EXPECT_EQ(eval("PageNavigation.current()"), "main");
    EXPECT_EQ(eval("package.loaded.runtime.get_variable('$status')"), "idle");
    EXPECT_EQ(eval("package.loaded.runtime.widgets.lbl.obj:get_text()"), "idle");
    // Kept from before the click, to prove that a different screen object becomes active.
    lv_obj_t *main_screen = lv_screen_active();

    // The button's centre: 20 + 120 / 2 = 80 and 60 + 50 / 2 = 85.
    lv_test_mouse_click_at(80, 85);
    lv_test_run(500);

    EXPECT_EQ(eval("package.loaded.runtime.get_variable('$status')"), "pressed");
    // Read after the page change, so this also needs the first page's label object to outlive the
    // switch.
    EXPECT_EQ(eval("package.loaded.runtime.widgets.lbl.obj:get_text()"), "pressed");
    EXPECT_EQ(eval("PageNavigation.current()"), "second");
    EXPECT_NE(lv_screen_active(), main_screen);

    // The second page is drawn: its white background fills the corner of the rendered buffer.
    EXPECT_EQ(lv_test_display_get_pixel(disp, 300, 220) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(E2eProject, ClickOnEmptySpaceChangesNothing)
{
    ASSERT_EQ(lvgl_lua_runtime_run_script(L, script.c_str(), "e2e"), 0);
    // Below and right of everything on the first page: the slider, the lowest widget, ends at x
    // 299 and y 169.
    lv_test_mouse_click_at(300, 220);
    lv_test_run(200);
    EXPECT_EQ(eval("package.loaded.runtime.get_variable('$status')"), "idle");
    EXPECT_EQ(eval("PageNavigation.current()"), "main");
}

} // namespace
