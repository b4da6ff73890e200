// A project made with the model API, deployed and compiled like the designer does it, then run
// by the script runner on the test display; clicks come from the virtual pointer.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <lodepng.h>
#include <unistd.h>

#include "model/compileprojectfile.h"
#include "model/datavariable.h"
#include "model/projectdata.h"
#include "model/projectfile.h"

#include "gateway_process.h"
#include "lvgl_lua_network.h"
#include "panel_fixture.h"
#include "placed_widget.h"

namespace
{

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
    WidgetInstance button = placedWidget(QStringLiteral("btn"), QStringLiteral("lv_button_basic"), 20, 60, 120, 50);
    button.properties[QStringLiteral("label")] = QStringLiteral("Go");
    EventBinding clicked;
    clicked.eventName = QStringLiteral("clicked");
    EventAction set = action(QStringLiteral("set_variable"), QStringLiteral("$status"));
    set.params[QStringLiteral("value")] = QStringLiteral("pressed");
    clicked.actions.append(set);
    clicked.actions.append(action(QStringLiteral("load_screen"), QStringLiteral("second")));
    button.events.append(clicked);
    WidgetInstance label = placedWidget(QStringLiteral("lbl"), QStringLiteral("lv_label_basic"), 160, 75, 140, 30);
    label.properties[QStringLiteral("text")] = QStringLiteral("$status");
    label.zOrder = 1;
    WidgetInstance slider = placedWidget(QStringLiteral("sld"), QStringLiteral("lv_slider_basic"), 20, 150, 280, 20);
    main.widgets = {button, label, slider};

    // A status bar over every page.
    WidgetInstance bar = placedWidget(QStringLiteral("bar"), QStringLiteral("status_bar"), 0, 0, 320, 32);
    bar.isGlobal = true;
    bar.properties[QStringLiteral("title")] = QStringLiteral("TarnHMI sample");
    p.globalWidgets = {bar};

    ScreenData second;
    second.id = QStringLiteral("second");
    second.name = QStringLiteral("Second");
    second.order = 1;
    second.bgColor = QStringLiteral("#ffffff");
    WidgetInstance title = placedWidget(QStringLiteral("title"), QStringLiteral("lv_label_basic"), 10, 10, 200, 30);
    title.properties[QStringLiteral("text")] = QStringLiteral("Second page");
    second.widgets = {title};

    p.screens = {main, second};
    return p;
}

class E2eProject : public PanelFixture
{
  protected:
    void SetUp() override { build(sampleProject()); }

    // Saves, deploys and compiles the project like the designer, then starts the test display.
    void build(const ProjectData &project)
    {
        ASSERT_TRUE(dir.isValid());
        // TARN_E2E_KEEP keeps the compiled project folder, to run it in the simulator by hand.
        if (qEnvironmentVariableIsSet("TARN_E2E_KEEP")) {
            dir.setAutoRemove(false);
            std::printf("project folder: %s\n", qPrintable(dir.path()));
        }
        QString error;
        const QString tarn = dir.filePath(QStringLiteral("e2e.tarn"));
        ASSERT_TRUE(saveProjectFile(project, tarn, &error)) << error.toStdString();
        ASSERT_TRUE(deployLuaRuntimeFromProgramDir(dir.path(), QStringLiteral(TARN_SOURCE_DIR), &error))
            << error.toStdString();
        script = dir.filePath(QStringLiteral("project.lua")).toStdString();
        ASSERT_TRUE(compileProjectFile(tarn, QString::fromStdString(script), &error)) << error.toStdString();

        startPanel();
    }

    // Runs the toolkit in real time until the expression gives want, for at most 20 s (a
    // sanitizer build on a loaded machine is slow to connect).
    bool waitFor(const std::string &expr, const std::string &want)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            if (eval(expr) == want)
                return true;
            lv_test_run(10);
            usleep(10000);
        }
        return eval(expr) == want;
    }

    QTemporaryDir dir;
    std::string script;
};

TEST_F(E2eProject, ClickSetsTheBoundLabelAndLoadsTheSecondPage)
{
    ASSERT_EQ(lvgl_lua_runtime_run_script(L, script.c_str(), "e2e"), 0);
    lv_test_run(50);

    EXPECT_EQ(eval("PageNavigation.current()"), "main");
    EXPECT_EQ(eval("package.loaded.runtime.get_variable('$status')"), "idle");
    EXPECT_EQ(eval("package.loaded.runtime.widgets.lbl.obj:get_text()"), "idle");
    lv_obj_t *main_screen = lv_screen_active();

    lv_test_mouse_click_at(80, 85);
    lv_test_run(500);

    EXPECT_EQ(eval("package.loaded.runtime.get_variable('$status')"), "pressed");
    EXPECT_EQ(eval("package.loaded.runtime.widgets.lbl.obj:get_text()"), "pressed");
    EXPECT_EQ(eval("PageNavigation.current()"), "second");
    EXPECT_NE(lv_screen_active(), main_screen);

    // The second page is drawn: its white background fills the corner of the rendered buffer.
    EXPECT_EQ(lv_test_display_get_pixel(disp, 300, 220) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(E2eProject, ClickOnEmptySpaceChangesNothing)
{
    ASSERT_EQ(lvgl_lua_runtime_run_script(L, script.c_str(), "e2e"), 0);
    lv_test_mouse_click_at(300, 220);
    lv_test_run(200);
    EXPECT_EQ(eval("package.loaded.runtime.get_variable('$status')"), "idle");
    EXPECT_EQ(eval("PageNavigation.current()"), "main");
}

// A project whose runtime folder holds a broken runtime.lua reports it and fails the run.
TEST_F(E2eProject, BrokenRuntimeFailsTheRun)
{
    std::ofstream(dir.filePath(QStringLiteral("runtime.lua")).toStdString()) << "return {\n";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int rc = lvgl_lua_runtime_run_script(L, script.c_str(), "e2e");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 4);
    EXPECT_NE(out.find("[project] error: failed to load runtime: "), std::string::npos) << out;
    EXPECT_NE(out.find("runtime.lua"), std::string::npos) << out; // the reason names the file
    EXPECT_NE(err.find("[e2e] lua error: failed to load runtime: "), std::string::npos) << err;
}

// What the event dock stores for a page load, a counter and a condition does on the device:
// three pages; buttons whose page loads name the page in their value (by id, by name, unknown),
// a switch whose page comes from IF/ELSE branches on e.value, a text input whose typed text is
// the page (the event value), and counter buttons on a variable with and one without a range.
ProjectData actionsProject()
{
    ProjectData p;
    p.name = QStringLiteral("E2E actions");
    p.target.width = 320;
    p.target.height = 240;
    ensureBuiltinVariables(p);

    auto number = [](const QString &name, double min, double max) {
        DataVariable v;
        v.id = QStringLiteral("v_") + name.mid(1);
        v.name = name;
        v.type = QStringLiteral("number");
        v.value = 0;
        v.min = min;
        v.max = max;
        return v;
    };
    p.dataVariables.append(number(QStringLiteral("$count"), 0, 0)); // equal bounds: no range
    p.dataVariables.append(number(QStringLiteral("$limited"), 5, 25));
    DataVariable status;
    status.id = QStringLiteral("v_status");
    status.name = QStringLiteral("$status");
    status.type = QStringLiteral("string");
    status.value = QStringLiteral("idle");
    p.dataVariables.append(status);

    auto page = [](const QString &id, const QString &name, int order) {
        ScreenData s;
        s.id = id;
        s.name = name;
        s.order = order;
        s.bgColor = QStringLiteral("#000000");
        return s;
    };
    auto binding = [](const QString &event, const QList<EventAction> &actions) {
        EventBinding b;
        b.eventName = event;
        b.actions = actions;
        return b;
    };
    auto load = [](const QString &target, const QString &value) {
        EventAction a = action(QStringLiteral("load_screen"), target);
        a.method = QStringLiteral("goto_page");
        if (!value.isNull())
            a.params[QStringLiteral("value")] = value;
        return a;
    };
    auto counter = [](const QString &variable, const QString &method, const QString &step) {
        EventAction a = action(QStringLiteral("data_variable"), variable);
        a.id += method;
        a.method = method;
        a.params[QStringLiteral("value")] = step;
        return a;
    };
    auto button = [&](const QString &id, int x, int y, const QList<EventAction> &actions) {
        WidgetInstance b = placedWidget(id, QStringLiteral("lv_button_basic"), x, y, 80, 30);
        b.events.append(binding(QStringLiteral("clicked"), actions));
        return b;
    };

    ScreenData main = page(QStringLiteral("main"), QStringLiteral("Main"), 0);
    main.widgets.append(button(QStringLiteral("to_third"), 10, 10, {load(QStringLiteral("second"), QStringLiteral("third"))}));
    main.widgets.append(button(QStringLiteral("by_name"), 110, 10, {load(QStringLiteral("third"), QStringLiteral("Second"))}));
    main.widgets.append(button(QStringLiteral("nowhere"), 210, 10, {load(QStringLiteral("second"), QStringLiteral("nowhere"))}));

    WidgetInstance sw = placedWidget(QStringLiteral("sw"), QStringLiteral("lv_switch_basic"), 10, 60, 60, 30);
    EventAction said_on = action(QStringLiteral("set_variable"), QStringLiteral("$status"));
    said_on.id = QStringLiteral("said_on");
    said_on.params[QStringLiteral("value")] = QStringLiteral("on");
    said_on.condition = QStringLiteral("e.value == true");
    EventAction said_off = said_on;
    said_off.id = QStringLiteral("said_off");
    said_off.params[QStringLiteral("value")] = QStringLiteral("off");
    said_off.condition = QStringLiteral("e.value == false and value == false");
    EventAction branches = load(QStringLiteral("main"), QString());
    branches.conditionalValues = {{QStringLiteral("e.value == true"), QStringLiteral("second"), QString()},
                                  {QStringLiteral("e.value == false"), QStringLiteral("third"), QString()},
                                  {QStringLiteral("true"), QStringLiteral("main"), QString()}};
    sw.events.append(binding(QStringLiteral("value_changed"), {said_on, said_off, branches}));
    main.widgets.append(sw);

    main.widgets.append(button(QStringLiteral("inc"), 110, 60,
                               {counter(QStringLiteral("$count"), QStringLiteral("increment"), QStringLiteral("2")),
                                counter(QStringLiteral("$limited"), QStringLiteral("increment"), QStringLiteral("2"))}));
    main.widgets.append(button(QStringLiteral("dec"), 210, 60,
                               {counter(QStringLiteral("$limited"), QStringLiteral("decrement"), QStringLiteral("3"))}));

    WidgetInstance typed = placedWidget(QStringLiteral("typed"), QStringLiteral("lv_textarea_basic"), 10, 110, 200, 40);
    EventAction from_event = load(QStringLiteral("main"), QString());
    from_event.params[QStringLiteral("valueSource")] = QStringLiteral("event");
    typed.events.append(binding(QStringLiteral("value_changed"), {from_event}));
    main.widgets.append(typed);

    p.screens = {main, page(QStringLiteral("second"), QStringLiteral("Second"), 1),
                 page(QStringLiteral("third"), QStringLiteral("Third"), 2)};
    return p;
}

class E2eActions : public E2eProject
{
  protected:
    void SetUp() override
    {
        build(actionsProject());
        ASSERT_EQ(lvgl_lua_runtime_run_script(L, script.c_str(), "e2e"), 0);
        lv_test_run(50);
    }
    // A click on the main page, which is shown again first.
    void clickOnMain(int x, int y)
    {
        eval("PageNavigation.go_to('main')");
        lv_test_run(50);
        lv_test_mouse_click_at(x, y);
        lv_test_run(300);
    }
};

TEST_F(E2eActions, PageLoadsFollowTheirValue)
{
    struct Case {
        const char *what;
        int x, y;
        const char *page;
    } cases[] = {
        {"a typed page id wins over the target", 50, 25, "third"},
        {"a typed page name", 150, 25, "second"},
        {"switch on: the IF branch", 40, 75, "second"},
        {"switch off: the ELSE IF branch on a false event value", 40, 75, "third"},
    };
    for (const Case &c : cases) {
        clickOnMain(c.x, c.y);
        EXPECT_EQ(eval("PageNavigation.current()"), c.page) << c.what;
    }

    // The text typed into the input is the page to show.
    eval("PageNavigation.go_to('main')");
    eval("R.widgets.typed.obj:set_text('third')");
    lv_test_run(50);
    EXPECT_EQ(eval("PageNavigation.current()"), "third");

    // An unknown page says so in one line and the page stays.
    testing::internal::CaptureStdout();
    clickOnMain(250, 25);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(eval("PageNavigation.current()"), "main");
    EXPECT_NE(out.find("[navigation] unknown page: nowhere\n"), std::string::npos) << out;
}

// Conditions read the event as e.value (the condition dialog's example) and see false as false.
TEST_F(E2eActions, ConditionsSeeTheEventAsE)
{
    testing::internal::CaptureStdout();
    clickOnMain(40, 75);
    EXPECT_EQ(eval("R.get_variable('$status')"), "on");
    clickOnMain(40, 75);
    EXPECT_EQ(eval("R.get_variable('$status')"), "off");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("failed"), std::string::npos) << out;
}

// "increment 2" clicked 55 times: past 100 on a variable without a range (equal bounds), held at
// the maximum of one with a range; decrements stop at its minimum.
TEST_F(E2eActions, CountersKeepTheVariableRange)
{
    for (int i = 0; i < 55; ++i) {
        lv_test_mouse_click_at(150, 75);
        lv_test_run(300);
    }
    EXPECT_EQ(eval("R.get_variable('$count')"), "110");
    EXPECT_EQ(eval("R.get_variable('$limited')"), "25");
    for (int i = 0; i < 8; ++i) {
        lv_test_mouse_click_at(250, 75);
        lv_test_run(300);
    }
    EXPECT_EQ(eval("R.get_variable('$limited')"), "5");
}

// Two pictures shown together that the image cache cannot hold within its limit: a redraw decodes
// neither again, and both stay drawn. Once their page is left, a picture of the next page may
// take their room, so the cache does not keep what nobody sees.
class E2eImages : public E2eProject
{
  protected:
    void SetUp() override {}
    void TearDown() override
    {
        lv_image_cache_set_size(32u * 1024 * 1024);
        E2eProject::TearDown();
    }
    // A w x h PNG of one colour in the project folder.
    QString picture(const QString &name, uint32_t rgba, unsigned side)
    {
        std::vector<unsigned char> px(size_t(side) * side * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = rgba >> 24;
            px[i + 1] = (rgba >> 16) & 0xFF;
            px[i + 2] = (rgba >> 8) & 0xFF;
            px[i + 3] = rgba & 0xFF;
        }
        const QString file = dir.filePath(name);
        EXPECT_EQ(lodepng_encode32_file(file.toUtf8().constData(), px.data(), side, side), 0u);
        return file;
    }
};

TEST_F(E2eImages, PicturesOnScreenAreNotDecodedAgainOnARedraw)
{
    ASSERT_TRUE(dir.isValid());
    const unsigned side = 300; // 360 000 bytes decoded, two of them past the limit set below
    ProjectData p = sampleProject();
    auto image = [](const QString &id, const QString &file, int x) {
        WidgetInstance w = placedWidget(id, QStringLiteral("lv_image_basic"), x, 40, 150, 150);
        w.properties[QStringLiteral("src")] = file;
        return w;
    };
    p.screens[0].widgets = {image(QStringLiteral("red"), picture(QStringLiteral("red.png"), 0xFF0000FF, side), 0),
                            image(QStringLiteral("green"), picture(QStringLiteral("green.png"), 0x00FF00FF, side),
                                  160)};
    p.screens[1].widgets = {image(QStringLiteral("blue"), picture(QStringLiteral("blue.png"), 0x0000FFFF, side), 0)};
    build(p);
    lv_image_cache_set_size(500 * 1000);
    ASSERT_EQ(lvgl_lua_runtime_run_script(L, script.c_str(), "e2e"), 0);
    lv_test_run(50);
    lv_refr_now(disp);

    const uint32_t first = lv_image_cache_get_decode_count();
    for (int i = 0; i < 5; ++i) {
        lv_obj_invalidate(lv_screen_active());
        lv_refr_now(disp);
    }
    EXPECT_EQ(lv_image_cache_get_decode_count(), first);
    EXPECT_EQ(lv_test_display_get_pixel(disp, 75, 115) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(lv_test_display_get_pixel(disp, 235, 115) & 0xFFFFFFu, 0x00FF00u);

    // The next page's picture replaces them; back on the first page they are decoded again.
    eval("PageNavigation.go_to('second')");
    lv_test_run(50);
    lv_refr_now(disp);
    EXPECT_EQ(lv_test_display_get_pixel(disp, 75, 115) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(lv_image_cache_get_decode_count(), first + 1);
    eval("PageNavigation.go_to('main')");
    lv_test_run(50);
    lv_refr_now(disp);
    EXPECT_EQ(lv_image_cache_get_decode_count(), first + 3);
}

// The gateway as the designer stores it ("host:port") is reached; its value shows in a bound
// label, and a value changed on the panel is written back and logged without an empty user.
class E2eGateway : public E2eProject
{
  protected:
    void SetUp() override {}
};

ProjectData gatewayProject(const std::string &server)
{
    ProjectData p = sampleProject();
    p.dataClient.enabled = true;
    p.dataClient.server = QString::fromStdString(server);
    DataVariable temp;
    temp.id = QStringLiteral("v_temp");
    temp.name = QStringLiteral("$temp");
    temp.type = QStringLiteral("number");
    temp.value = 0;
    temp.source = QStringLiteral("gateway");
    temp.externalId = QStringLiteral("Line1.Temp");
    p.dataVariables.append(temp);
    WidgetInstance shown = placedWidget(QStringLiteral("temp_lbl"), QStringLiteral("lv_label_basic"), 20, 200, 100, 30);
    shown.properties[QStringLiteral("text")] = QStringLiteral("$temp");
    p.screens[0].widgets.append(shown);
    return p;
}

TEST_F(E2eGateway, StoredServerAddressReceivesAndWritesValues)
{
    GatewayProcess gateway;
    ASSERT_NE(gateway.port(), 0);
    build(gatewayProject(gateway.address()));
    const std::string oplog = dir.filePath(QStringLiteral("HistoryLog.txt")).toStdString();
    lvgl_lua_network_set_oplog_path(oplog.c_str());
    testing::internal::CaptureStdout();
    ASSERT_EQ(lvgl_lua_runtime_run_script(L, script.c_str(), "e2e"), 0);
    const bool shown = waitFor("package.loaded.runtime.widgets.temp_lbl.obj:get_text()", "23.5");
    EXPECT_EQ(eval("package.loaded.runtime.set_variable('$temp', 30)"), "true");
    const bool written = waitFor("(function() local f = io.open('" + oplog +
                                     "') if f then f:close() end "
                                     "return f ~= nil end)()",
                                 "true");
    lv_test_run(200);
    const std::string out = testing::internal::GetCapturedStdout();
    lvgl_lua_network_set_oplog_path(nullptr);
    ASSERT_TRUE(shown) << out;
    ASSERT_TRUE(written) << out;
    // Each gateway reply was taken by the plug-in, so none is reported as unhandled.
    EXPECT_EQ(out.find("not handled"), std::string::npos) << out;
    std::ifstream log(oplog);
    std::string line;
    std::getline(log, line);
    EXPECT_NE(line.find("] [WS_WRITE] Write command sent: Line1.Temp = 30 ("), std::string::npos) << line;
    EXPECT_EQ(line.find("[]"), std::string::npos) << line;
    EXPECT_EQ(line.find("] ["), line.find("] [WS_WRITE]")) << "a user part where nobody is signed in: " << line;
}

// Address forms: with a scheme for plain WebSocket, refused for secure ones with one line.
TEST_F(E2eGateway, AddressForms)
{
    build(sampleProject());
    ASSERT_EQ(luaL_dostring(L, "package.path = '" TARN_SOURCE_DIR "/lua/?.lua;' .. package.path"), LUA_OK);
    const char *url = "require('networkplugin.fenhmi_network').gateway_url";
    const std::pair<std::string, std::string> cases[] = {
        {"'127.0.0.1:8085'", "ws://127.0.0.1:8085"},
        {"' ws://gw:9000/ '", "ws://gw:9000"},
        {"'HTTP://gw:9000'", "ws://gw:9000"},
        {"'wss://gw:9000'", "nil secure gateway connections (wss://) are not supported; use ws:// or http://"},
        {"'https://gw'", "nil secure gateway connections (https://) are not supported; use ws:// or http://"},
        {"'ftp://gw'", "nil unsupported gateway address scheme ftp://"},
        {"''", "nil no gateway address"},
        {"'http://'", "nil no gateway address"},
    };
    for (const auto &[server, want] : cases) {
        const std::string expr = "(function() local u, why = " + std::string(url) + "(" + server +
                                 ") return u and u or ('nil ' .. why) end)()";
        EXPECT_EQ(eval(expr), want) << server;
    }
}

// A message the plug-in does not take is printed with its head only.
TEST_F(E2eGateway, UnhandledMessageIsPrintedCapped)
{
    GatewayProcess gateway({"--oversize-reply", "4000"});
    ASSERT_NE(gateway.port(), 0);
    build(gatewayProject(gateway.address()));
    testing::internal::CaptureStdout();
    ASSERT_EQ(lvgl_lua_runtime_run_script(L, script.c_str(), "e2e"), 0);
    const bool shown = waitFor("package.loaded.runtime.widgets.temp_lbl.obj:get_text()", "23.5");
    // Replace the plug-in's message callback by one that takes nothing, then ask again.
    eval("select('#', lvgl.set_callbacks(nil, nil, nil, function() unhandled = true return false end))");
    eval("lvgl.read({ 'Line1.Temp' })");
    // The answer is reported once the callback has turned it down.
    const bool refused = waitFor("unhandled", "true");
    lv_test_run(10);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(shown) << out.substr(0, 2000);
    ASSERT_TRUE(refused) << out.substr(0, 2000);
    const std::string head = "[WS_EVENT] Raw message was not handled by Lua protocol plugin: ";
    const size_t at = out.find(head);
    ASSERT_NE(at, std::string::npos) << out.substr(0, 2000);
    const size_t end = out.find('\n', at);
    EXPECT_EQ(end - at - head.size(), 256u);
}

} // namespace
