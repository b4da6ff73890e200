/*
 * Builds a fixed ProjectData record, and registers two screen types, for tests that compile it to
 * Lua. Call registerSampleScreenTypes() before compiling what sampleProject() returns, because two
 * of its screens name those types; building the record needs no registration. The small helpers
 * fill the common fields of actions, widgets and groups, and sampleProject() sets the rest by
 * hand. The tests and the golden file depend on the exact values and list positions here, so they
 * have to change together.
 */
#pragma once

// A compact project that touches every part of the generated Lua: settings that fall back
// to defaults, variables with meta fields and events, a binding graph with two views,
// global widgets, nested groups, bound properties, conditional values and screen types
// with and without a canvas of their own.

#include "model/projectdata.h"
#include "widgetlib/screentyperegistry.h"

#include <limits>

// The registry is a shared instance that keeps the types after this returns, so one call per
// process is enough. Both types have an independent canvas, which is why their screens get a width
// and height in the Lua while the normal screen s1 gets neither.
inline void registerSampleScreenTypes()
{
    ScreenTypeInfo panel;
    panel.id = QStringLiteral("notification_panel");
    panel.widgetId = QStringLiteral("notification_panel");
    panel.hasIndependentCanvas = true;
    panel.hidesGlobalWidgets = true;
    ScreenTypeRegistry::instance().registerType(panel);

    ScreenTypeInfo bar;
    bar.id = QStringLiteral("status_bar");
    bar.widgetId = QStringLiteral("status_bar");
    bar.hasIndependentCanvas = true;
    bar.isStatusBar = true;
    // Stands in for a dimension the screen leaves unset: s3 sets height 32 but no width, and comes
    // out as 300x32.
    bar.defaultSize = QSize(300, 40);
    ScreenTypeRegistry::instance().registerType(bar);
}

inline EventAction sampleAction(const QString &id, const QString &type, const QString &method)
{
    EventAction a;
    a.id = id;
    a.type = type;
    a.method = method;
    return a;
}

// The name is derived from the id, so "clock" is named "clock_name". An empty parent puts the
// widget directly on its screen.
inline WidgetInstance sampleWidget(const QString &id, const QString &type, const QString &parent, int x, int y)
{
    WidgetInstance w;
    w.instanceId = id;
    w.widgetId = type;
    w.name = id + QStringLiteral("_name");
    w.parentId = parent;
    w.x = x;
    w.y = y;
    return w;
}

// A group is a widget record carrying both the "__group__" widget id and isGroup. Its x and y are
// not written for the group itself; they are added to the positions of the widgets below it.
inline WidgetInstance sampleGroup(const QString &id, const QString &parent, int x, int y)
{
    WidgetInstance g = sampleWidget(id, QStringLiteral("__group__"), parent, x, y);
    g.isGroup = true;
    return g;
}

// Returns a fresh record on each call, so a test can cut or change its copy without affecting the
// others.
inline ProjectData sampleProject()
{
    ProjectData p;
    p.id = QStringLiteral("not written");
    p.createdAt = QStringLiteral("2026-01-01T08:00:00"); // not written
    p.updatedAt = QStringLiteral("2025-01-01T08:00:00"); // not the time of generation
    p.name = QStringLiteral("Boiler Panel");
    p.description = QStringLiteral("Line 1\nsays \"hot\"");
    p.author = QString::fromUtf8("张工");
    p.target.width = 800;
    p.target.height = 480;
    p.resources.imagePath = QStringLiteral("./img/");
    p.font.file = QStringLiteral("fonts/a.ttf");
    p.font.size = -3; // written as stored
    // Emptied to reach the fallbacks: the separator comes back as "||" and the locales as en and
    // zh_CN.
    p.i18n.separator.clear();
    p.i18n.locales.clear();
    p.dataClient.server = QStringLiteral("10.0.0.2:8080");
    p.dataClient.websocketPath.clear();
    p.dataClient.timeoutMs = 0;
    p.dataClient.protocolPlugin.clear();
    p.dataClient.protocolConfig = {{QStringLiteral("station"), 7}, {QStringLiteral("mode"), QStringLiteral("fast")}};
    p.webmirror.enabled = true;
    // Zero counts as unset here, so the port becomes 8090 and the client limit 4. The backslash in
    // the password has to be escaped in the Lua string to read back unchanged.
    p.webmirror.port = 0;
    p.webmirror.maxClients = 0;
    p.webmirror.password = QStringLiteral("pw\\1");
    p.webmirror.webroot.clear();

    DataVariable speed;
    speed.id = QStringLiteral("v1");
    speed.name = QStringLiteral("speed");
    speed.value = 12;
    speed.defaultValue = 0.5;
    speed.min = -10.25;
    // Lua has no numeral for infinity; the generated value must still compare equal to math.huge.
    speed.max = std::numeric_limits<double>::infinity();
    speed.group = QStringLiteral("Motor");
    VariableMetaField unit;
    unit.name = QStringLiteral("unit");
    unit.type.clear();
    unit.label = QStringLiteral("Unit");
    // Has no name, so it is dropped and one meta field remains. The cleared type of "unit" is
    // written as "string".
    VariableMetaField unnamed;
    speed.metaFields = {unit, unnamed};
    EventBinding changed;
    changed.eventName = QStringLiteral("changed");
    changed.executionMode.clear();
    EventAction code = sampleAction(QStringLiteral("a9"), QStringLiteral("custom_code"), QString());
    code.code = QStringLiteral("print(\"v\")\nreturn 1");
    changed.actions = {code};
    speed.events = {changed};
    DataVariable items;
    items.id = QStringLiteral("v2");
    items.name = QStringLiteral("items");
    // The cleared type and source are written as "number" and "user", even though the value is a
    // list. No default is set, so defaultValue is nil in Lua.
    items.type.clear();
    items.source.clear();
    items.value = QVariantList{1, QStringLiteral("two"), QVariantMap{{QStringLiteral("k"), true}}};
    items.builtIn = true;
    items.removable = false;
    // Dropped for lack of a name. The Lua list still has three entries, because the built-in
    // language variable is put first and moves speed to index 2 and items to index 3.
    DataVariable nameless;
    nameless.id = QStringLiteral("skipped");
    p.dataVariables = {speed, items, nameless};

    BindingGraphView view;
    view.rootInstanceId = QStringLiteral("btn1");
    view.rootNodeId = QStringLiteral("widget:btn1");
    BindingNode node;
    node.id = QStringLiteral("widget:btn1");
    node.type = QStringLiteral("widget");
    node.refId = QStringLiteral("btn1");
    node.refName = QStringLiteral("Start");
    node.title = QStringLiteral("Start");
    node.x = 40;
    node.y = -8;
    node.collapsed = true;
    node.visualState = {{QStringLiteral("color"), QStringLiteral("#ff0000")}};
    // The default-constructed node is left out of the Lua, as is the default edge further down, so
    // one of each remains.
    view.nodes = {node, BindingNode()};
    BindingEdge edge;
    edge.id = QStringLiteral("e1");
    edge.type = QStringLiteral("event_data");
    edge.source.nodeId = QStringLiteral("widget:btn1");
    edge.source.portKind = QStringLiteral("event");
    edge.source.portName = QStringLiteral("clicked");
    edge.target.nodeId = QStringLiteral("data:speed");
    edge.target.portKind = QStringLiteral("data_set");
    edge.target.valueType = QStringLiteral("number");
    edge.label = QStringLiteral("clicked -> $speed");
    edge.executionMode.clear();
    edge.order = 2;
    // A negative delay is written as 0.
    edge.delayMs = -5;
    edge.enabled = false;
    edge.params = {{QStringLiteral("value"), 3}};
    view.edges = {edge, BindingEdge()};
    BindingGraphView other;
    other.rootInstanceId = QStringLiteral("lbl");
    p.bindingGraph.views.insert(QStringLiteral("zeta"), view);
    p.bindingGraph.views.insert(QStringLiteral("alpha"), other);

    WidgetInstance clock = sampleWidget(QStringLiteral("clock"), QStringLiteral("lv_label_basic"), QString(), 900, 4);
    clock.isGlobal = false; // written as global whatever the record says
    WidgetInstance bar = sampleWidget(QStringLiteral("bar1"), QStringLiteral("status_bar"), QString(), 0, 0);
    bar.isGlobal = true;
    p.globalWidgets = {clock, bar};

    ScreenData main;
    main.id = QStringLiteral("s1");
    main.name = QString::fromUtf8("主页");
    main.bgColor = QStringLiteral("#102030");
    main.gestureBindings = {{QStringLiteral("left"), QStringLiteral("s2")}};
    main.screenConfig = {{QStringLiteral("ignored"), 1}};
    WidgetInstance panel = sampleWidget(QStringLiteral("panel1"), QStringLiteral("lv_container"), QString(), 20, 30);
    // Two nested groups inside a container. For w_inner the offsets add up to x = 10 + 5 + 100 =
    // 115 and y = 20 + 5 + 50 = 75; its parent becomes panel1 and its groupId the outermost group,
    // g1.
    WidgetInstance g1 = sampleGroup(QStringLiteral("g1"), QStringLiteral("panel1"), 100, 50);
    // The text "FALSE" is turned into the boolean false, and "other" is not written for a group.
    g1.properties = {{QStringLiteral("visible"), QStringLiteral("FALSE")}, {QStringLiteral("other"), 1}};
    WidgetInstance g2 = sampleGroup(QStringLiteral("g2"), QStringLiteral("g1"), 5, 5);
    g2.visible = false;
    WidgetInstance inner =
        sampleWidget(QStringLiteral("w_inner"), QStringLiteral("lv_label_basic"), QStringLiteral("g2"), 10, 20);
    inner.coordinateMode = QStringLiteral("local");
    // A group without a container: w_top moves to 110,70, its parent is empty and its "local" mode
    // is emptied too. Compare g0 below, whose zero offset leaves w_still at 7,8 and still "local".
    WidgetInstance g3 = sampleGroup(QStringLiteral("g3"), QString(), 100, 50);
    WidgetInstance top =
        sampleWidget(QStringLiteral("w_top"), QStringLiteral("lv_label_basic"), QStringLiteral("g3"), 10, 20);
    top.coordinateMode = QStringLiteral("local");
    WidgetInstance g0 = sampleGroup(QStringLiteral("g0"), QString(), 0, 0);
    WidgetInstance still =
        sampleWidget(QStringLiteral("w_still"), QStringLiteral("lv_label_basic"), QStringLiteral("g0"), 7, 8);
    still.coordinateMode = QStringLiteral("local");
    WidgetInstance btn = sampleWidget(QStringLiteral("btn1"), QStringLiteral("lv_button_basic"), QString(), 1, 2);
    btn.name = QStringLiteral("Start");
    btn.tabIndex = 2;
    btn.zOrder = 5;
    btn.width = 120;
    btn.height = 48;
    btn.locked = true;
    btn.visible = false;
    btn.isLocked = true; // not written
    btn.isHidden = true; // not written
    btn.properties = {{QStringLiteral("text"), QStringLiteral("$speed")},
                      {QStringLiteral("ratio"), 0.25},
                      {QStringLiteral("checked"), false},
                      {QStringLiteral("points"), QVariantList{1, 2}},
                      {QStringLiteral("style"), QVariantMap{{QStringLiteral("radius"), 4}}}};
    EventBinding clicked;
    clicked.eventName = QStringLiteral("clicked");
    EventAction go = sampleAction(QStringLiteral("a1"), QStringLiteral("load_screen"), QStringLiteral("goto_page"));
    go.label = QStringLiteral("Go");
    go.targetId = QStringLiteral("s2");
    go.targetName = QStringLiteral("Settings");
    go.delayMs = -100;
    EventAction set = sampleAction(QStringLiteral("a2"), QStringLiteral("set_variable"), QString());
    set.targetId = QStringLiteral("$speed");
    set.params = {{QStringLiteral("property"), QStringLiteral("value")}, {QStringLiteral("value"), 5}};
    set.condition = QStringLiteral("speed < 10");
    set.delayMs = 250;
    set.enabled = false;
    set.logValue = true;
    ConditionalValue high{QStringLiteral("speed > 50"), QStringLiteral("\"high\""), QStringLiteral("High")};
    ConditionalValue otherwise{QStringLiteral("true"), QStringLiteral("low"), QString()};
    set.conditionalValues = {high, otherwise};
    clicked.actions = {go, set};
    // Neither this binding, which has no name, nor noActions, which has no actions, reaches the
    // Lua. clickedAgain shares its key with the first binding and replaces it there.
    EventBinding unnamedBinding;
    unnamedBinding.actions = {go};
    EventBinding noActions;
    noActions.eventName = QStringLiteral("pressed");
    EventBinding clickedAgain;
    clickedAgain.eventName = QStringLiteral("clicked");
    clickedAgain.executionMode = QStringLiteral("parallel");
    clickedAgain.actions = {sampleAction(QStringLiteral("a3"), QStringLiteral("call_method"), QStringLiteral("blink"))};
    btn.events = {clicked, unnamedBinding, noActions, clickedAgain};
    WidgetInstance idle = sampleWidget(QStringLiteral("idle"), QStringLiteral("lv_label_basic"), QString(), 0, 0);
    EventBinding onlyEmpty;
    onlyEmpty.eventName = QStringLiteral("pressed");
    idle.events = {onlyEmpty};
    // Groups stand between the widgets so that the groups-first order of the output shows. btn1
    // has to stay at index 6, where a test picks it by position.
    main.widgets = {panel, g1, g2, inner, g3, top, btn, still, idle, g0};

    ScreenData notice;
    notice.id = QStringLiteral("s2");
    notice.name = QStringLiteral("Notice");
    notice.order = 1;
    notice.screenType = QStringLiteral("notification_panel");
    // Causes a warning and does not set the size: the screen comes out 200 high, not 300.
    notice.screenConfig = {{QStringLiteral("height"), 300}};

    ScreenData status;
    status.id = QStringLiteral("s3");
    status.name = QStringLiteral("Status");
    status.order = 2;
    status.screenType = QStringLiteral("status_bar");
    status.height = 32;

    ScreenData odd;
    odd.id = QStringLiteral("s4");
    odd.name = QStringLiteral("Odd");
    odd.order = 3;
    // An unregistered type, which causes two warnings. The screen is then treated as normal, so
    // the size of 10 by 10 is not written.
    odd.screenType = QStringLiteral("foo");
    odd.width = 10;
    odd.height = 10;

    p.screens = {main, notice, status, odd};
    return p;
}
