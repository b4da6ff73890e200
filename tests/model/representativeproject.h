/*
 * Builds one fixed ProjectData in memory. representativeProject() makes its widgets with
 * representativeWidget(), which attaches events from representativeEvents(), which in turn fills
 * its bindings through representativeAction(). Ids are passed down and extended on the way, so
 * widget "b1" owns actions "b1_a1" to "b1_a5". The values set here come from literals, loop
 * counters and those ids, not from a clock or a random source, which keeps the output comparable
 * between runs.
 */
#pragma once

// A small project that uses every part of the file: settings off their defaults, variables with
// meta fields and events, a binding graph, global widgets, groups inside groups, a tab container,
// pages of other types, more than ten properties on a widget (entry 10 sorts before entry 2),
// nested values, numbers of every kind and texts that need escapes. Its saved bytes and its
// generated Lua are kept as files beside the tests, so any change to either shows.

#include "model/projectdata.h"

#include <QDateTime>

#include <cmath>
#include <limits>

inline EventAction representativeAction(const QString &id, const QString &type)
{
    EventAction a;
    a.id = id;
    a.type = type;
    a.label = QStringLiteral("Label of ") + id;
    a.targetId = QStringLiteral("$tag1");
    a.targetName = QStringLiteral("tag1");
    a.method = QStringLiteral("setValue");
    a.code = QStringLiteral("print(\"hi\")\nlocal t = {1, 2}\t-- tab");
    a.condition = QStringLiteral("tag1 > 5 and tag2 ~= \"x\"");
    a.delayMs = 250;
    // Both flags follow from the id, so renaming an id changes the output. A suffix such as "_a1"
    // adds three characters: "g1_a1" has five, an odd length, so enabled is false, and its final 1
    // makes logValue true. "g1_a2" has logValue false.
    a.enabled = id.size() % 2 == 0;
    a.logValue = id.endsWith(QLatin1Char('1'));
    a.params = {{QStringLiteral("property"), QStringLiteral("value")},
                {QStringLiteral("value"), 12},
                {QStringLiteral("ratio"), 0.25},
                {QStringLiteral("list"), QVariantList{1, QStringLiteral("two"), 3.5, true}}};
    a.conditionalValues = {{QStringLiteral("tag1 > 5"), QStringLiteral("1"), QStringLiteral("high")},
                           {QStringLiteral("true"), QStringLiteral("0"), QString()}};
    return a;
}

// Gives five bindings in which "clicked" occurs twice. By the rules noted below, three names reach
// the file: "pressed" with _a3, the non-ASCII name with _a5, and "clicked" with _a4 alone, since
// the later binding displaces _a1 and _a2. The order of the returned list therefore matters:
// "again" has to come after "clicked".
inline QList<EventBinding> representativeEvents(const QString &stem)
{
    EventBinding clicked;
    clicked.eventName = QStringLiteral("clicked");
    clicked.actions = {representativeAction(stem + QStringLiteral("_a1"), QStringLiteral("set_variable")),
                       representativeAction(stem + QStringLiteral("_a2"), QStringLiteral("load_screen"))};
    EventBinding pressed;
    pressed.eventName = QStringLiteral("pressed");
    pressed.executionMode = QStringLiteral("parallel");
    pressed.actions = {representativeAction(stem + QStringLiteral("_a3"), QStringLiteral("custom_code"))};
    EventBinding empty; // no actions: left out of the file
    empty.eventName = QStringLiteral("released");
    EventBinding again; // a second binding of a name replaces the first in the file
    again.eventName = QStringLiteral("clicked");
    again.executionMode = QString();
    again.actions = {representativeAction(stem + QStringLiteral("_a4"), QStringLiteral("call_module"))};
    EventBinding named; // names out of order, one of them not ASCII
    named.eventName = QString::fromUtf8("按下");
    named.actions = {representativeAction(stem + QStringLiteral("_a5"), QStringLiteral("set_property"))};
    return {pressed, clicked, empty, named, again};
}

inline WidgetInstance representativeWidget(const QString &id, const QString &type, int x, int y)
{
    WidgetInstance w;
    w.instanceId = id;
    w.widgetId = type;
    w.name = QStringLiteral("Name \"") + id + QStringLiteral("\"");
    w.x = x;
    w.y = y;
    w.width = 120;
    w.height = 40;
    // Integer division: x = 300 gives 30, while 4 and 5 both give 0, so several widgets share a
    // z-order.
    w.zOrder = x / 10;
    // Several values sit on a boundary. "big" is 2^53 + 1, which a double cannot hold, so a detour
    // through double would turn the final 3 into a 2. "whole" is a double without a fraction, and
    // "nothing" holds a null pointer value, not an invalid QVariant. In "text", the emoji takes
    // two UTF-16 units, and the space after \x01 ends the hex escape: without it the "e" of "end"
    // would be read as another digit.
    w.properties = {
        {QStringLiteral("text"), QString::fromUtf8("启动 \\ \"Start\"\n😀 é\t\x01 end")},
        {QStringLiteral("bg_color"), QStringLiteral("#336699")},
        {QStringLiteral("font_size"), 16},
        {QStringLiteral("opacity"), 0.85},
        {QStringLiteral("checked"), false},
        {QStringLiteral("value"), QStringLiteral("$tag2")},
        {QStringLiteral("big"), qlonglong(9007199254740993LL)},
        {QStringLiteral("huge"), 1e21},
        {QStringLiteral("tiny"), 1.5e-7},
        {QStringLiteral("whole"), 3.0},
        {QStringLiteral("negative"), -42},
        {QStringLiteral("nothing"), QVariant::fromValue(nullptr)},
        {QStringLiteral("style"), QVariantMap{{QStringLiteral("radius"), 4},
                                              {QStringLiteral("border"), QVariantMap{{QStringLiteral("width"), 1}}},
                                              {QString::fromUtf8("名"), QStringLiteral("x")}}},
        {QStringLiteral("points"), QVariantList{QVariantList{0, 0}, QVariantList{10, 20.5}}},
        {QStringLiteral("empty_map"), QVariantMap()},
        {QStringLiteral("empty_list"), QVariantList()}};
    w.events = representativeEvents(id);
    return w;
}

inline ProjectData representativeProject()
{
    ProjectData p;
    p.id = QStringLiteral("proj-1");
    p.name = QString::fromUtf8("代表 \"Project\"\nline");
    p.description = QStringLiteral("A project with every part");
    p.author = QStringLiteral("Tester");
    p.createdAt = QStringLiteral("2026-01-02T03:04:05");
    p.updatedAt = QStringLiteral("2026-02-03T04:05:06");
    p.target.width = 800;
    p.target.height = 480;
    p.font.file = QStringLiteral("fonts/YaHei.ttf");
    p.font.size = 18;
    p.i18n.locales = {QStringLiteral("zh_CN"), QStringLiteral("en"), QStringLiteral("de")};
    p.dataClient.server = QStringLiteral("127.0.0.1:8080");
    p.dataClient.token = QStringLiteral("tok\"en");
    p.dataClient.protocolConfig = {{QStringLiteral("station"), 3}, {QStringLiteral("mode"), QStringLiteral("fast")}};
    p.webmirror.enabled = true;
    p.webmirror.port = 8091;

    for (int v = 0; v < 3; ++v) {
        DataVariable var;
        var.id = QStringLiteral("var%1").arg(v);
        var.name = QStringLiteral("tag%1").arg(v);
        // The three variables hold a number, a text and an invalid QVariant. The last one still
        // has a list as its default, so value and default differ there, while the other two use
        // one value for both.
        var.value = v == 0 ? QVariant(1.5) : v == 1 ? QVariant(QStringLiteral("text")) : QVariant();
        var.defaultValue = v == 2 ? QVariant(QVariantList{1, 2}) : var.value;
        var.min = -10.5;
        var.max = v * 1000.0;
        var.metaFields = {{QStringLiteral("unit"), QString(), QStringLiteral("Unit"), QStringLiteral("°C")}};
        if (v == 1)
            var.events = representativeEvents(var.id);
        p.dataVariables.append(var);
    }

    // The graph refers to things by id text alone. "b1" must match the button created further
    // down, and it is also the key under which the view is inserted; "n1" must match the node. The
    // edge runs from that node back to itself.
    BindingGraphView view;
    view.rootInstanceId = QStringLiteral("b1");
    view.rootNodeId = QStringLiteral("n1");
    BindingNode node;
    node.id = QStringLiteral("n1");
    node.type = QStringLiteral("widget");
    node.refId = QStringLiteral("b1");
    node.x = 10;
    node.y = 20;
    node.visualState = {{QStringLiteral("color"), QStringLiteral("#fff")}};
    view.nodes = {node};
    BindingEdge edge;
    edge.id = QStringLiteral("e1");
    edge.type = QStringLiteral("event_action");
    edge.source.nodeId = QStringLiteral("n1");
    edge.target.nodeId = QStringLiteral("n1");
    edge.params = {{QStringLiteral("k"), 1}};
    view.edges = {edge};
    p.bindingGraph.views.insert(QStringLiteral("b1"), view);

    WidgetInstance global = representativeWidget(QStringLiteral("g1"), QStringLiteral("status_bar"), 0, 0);
    global.isGlobal = true;
    p.globalWidgets = {global};

    ScreenData main;
    main.id = QStringLiteral("s1");
    main.name = QStringLiteral("Main");
    main.bgColor = QStringLiteral("#102030");
    main.gestureBindings = {{QStringLiteral("left"), QStringLiteral("s2")}};
    // Nesting is expressed through parentId, not through pointers or list position: b1 sits in
    // grp2, which sits in grp1. Renaming a group means changing its children too.
    WidgetInstance outer = representativeWidget(QStringLiteral("grp1"), QStringLiteral("__group__"), 100, 100);
    outer.isGroup = true;
    WidgetInstance inner = representativeWidget(QStringLiteral("grp2"), QStringLiteral("__group__"), 10, 10);
    inner.isGroup = true;
    inner.parentId = QStringLiteral("grp1");
    // Visibility is given twice, as the bool field and as a property holding the text "false", so
    // both forms appear in the output.
    inner.visible = false;
    inner.properties.insert(QStringLiteral("visible"), QStringLiteral("false"));
    WidgetInstance b1 = representativeWidget(QStringLiteral("b1"), QStringLiteral("lv_button_basic"), 5, 5);
    b1.parentId = QStringLiteral("grp2");
    WidgetInstance tabs = representativeWidget(QStringLiteral("tabs"), QStringLiteral("lv_tabview_basic"), 300, 0);
    WidgetInstance l1 = representativeWidget(QStringLiteral("l1"), QStringLiteral("lv_label_basic"), 4, 8);
    l1.parentId = QStringLiteral("tabs");
    l1.tabIndex = 1;
    l1.coordinateMode = QStringLiteral("local");
    l1.locked = true;
    l1.isLocked = true;
    l1.isHidden = true;
    l1.events.clear();
    // The list takes copies, so a change made to these widgets after this line would not reach the
    // project.
    main.widgets = {outer, inner, b1, tabs, l1};
    p.screens.append(main);

    ScreenData panel;
    panel.id = QStringLiteral("s2");
    panel.name = QString::fromUtf8("通知");
    panel.order = 1;
    panel.screenType = QStringLiteral("notification_panel");
    panel.width = 400;
    panel.height = 120;
    // Multiples of 3 are stored as integers and the rest as doubles: c3 is the integer 3, c1 is
    // 0.5 and c2 is 1.0, a double with a whole value. Twelve keys also make text order differ from
    // number order, as c10 sorts before c2.
    for (int i = 0; i < 12; ++i)
        panel.screenConfig.insert(QStringLiteral("c%1").arg(i), i % 3 == 0 ? QVariant(i) : QVariant(i * 0.5));
    p.screens.append(panel);

    // Sets nothing but the id, so the other fields show what a screen holds by default.
    ScreenData empty;
    empty.id = QStringLiteral("s3");
    p.screens.append(empty);
    return p;
}

// The time written into the generated file's header, fixed so the file can be compared.
inline QDateTime representativeGenerationTime()
{
    // Local time, so the written stamp is the same in every time zone.
    return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
}
