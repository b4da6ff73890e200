// events_gallery [dock|conditions|module]: one window to look at; nothing is saved.
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "events/conditionvaluedialog.h"
#include "events/eventactiondialog.h"
#include "events/eventbindingdock.h"
#include "model/projectdata.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QImage>
#include <QTranslator>

namespace
{
// The id doubles as the name, which is enough for samples that are looked up by id.
WidgetMeta meta(const QString &id, const QList<PropertyMeta> &props, const QList<WidgetEventMeta> &events)
{
    WidgetMeta m;
    m.id = m.name = id;
    m.properties = props;
    m.events = events;
    return m;
}

PropertyMeta prop(const QString &name, const QString &type, const QString &label)
{
    PropertyMeta p;
    p.name = name;
    p.type = type;
    p.label = label;
    return p;
}

// Only x varies; the shared y and size put the samples in one row.
WidgetInstance widget(const QString &id, const QString &type, const QString &name, int x)
{
    WidgetInstance w;
    w.instanceId = id;
    w.widgetId = type;
    w.name = name;
    w.x = x;
    w.y = 20;
    w.width = 120;
    w.height = 40;
    return w;
}

EventAction action(const QString &target, const QString &name, const QString &type, const QVariantMap &params,
                   const QString &method = QString())
{
    EventAction a;
    // The id joins target, method and property, which keeps the sample actions distinct: the two
    // on "l1" become "l1brightness" and "l1color", and the variable step becomes
    // "$speedincrement".
    a.id = target + method + params.value("property").toString();
    a.type = type;
    a.targetId = target;
    a.targetName = name;
    a.method = method;
    a.params = params;
    return a;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The designer's start-up catalogue, so the English-source dialogs read as they do there.
    QTranslator chinese;
    // Installed before any dialog or dock exists, because texts passed through tr() in a
    // constructor are translated at that moment. If loading fails, the source texts are shown.
    if (chinese.load(QStringLiteral(":/i18n/FenTarn_zh_CN")))
        QApplication::installTranslator(&chinese);
    // A plain tile of the requested size stands in for the drawn widget, so the gallery needs no
    // real preview renderer.
    CanvasItem::setPreviewRenderer([](const WidgetMeta &, const WidgetInstance &, int w, int h) {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(QColor(200, 210, 230));
        return img;
    });
    // value_changed declares a numeric parameter and Clicked declares none, so the sample types
    // include an event with a value and events without one.
    WidgetEventMeta changed, clicked;
    changed.name = QStringLiteral("value_changed");
    changed.label = QStringLiteral("值改变");
    changed.params = {{QStringLiteral("value"), QString(), QStringLiteral("number"), QString()}};
    clicked.name = QStringLiteral("Clicked");
    clicked.label = QStringLiteral("点击");
    // The three types together offer number, color and boolean properties. Their ids are what the
    // instances below name as their type.
    const QList<WidgetMeta> metas = {meta("slider", {prop("value", "number", "数值")}, {changed}),
                                     meta("led",
                                          {prop("brightness", "number", "亮度"), prop("color", "color", "颜色"),
                                           prop("visible", "boolean", "是否可见")},
                                          {clicked}),
                                     meta("switch", {prop("checked", "boolean", "开关状态")}, {clicked})};
    CanvasScene scene;
    scene.setCanvasSize(800, 480);
    scene.setWidgetLibrary(metas);
    scene.addInstanceItem(widget("s1", "slider", "亮度滑块", 20));
    scene.addInstanceItem(widget("l1", "led", "指示灯", 200));
    scene.addInstanceItem(widget("w1", "switch", "sw_1", 400));
    // This action names the event as its value source and still stores "0" as its value; the color
    // action after it has a fixed value and no source entry.
    EventAction bright =
        action("l1", "指示灯", "set_property", {{"property", "brightness"}, {"value", "0"}, {"valueSource", "event"}});
    EventAction color = action("l1", "指示灯", "set_property", {{"property", "color"}, {"value", "#22c55e"}});
    // The entry with condition "true" comes last because it is the fallback, shown as [ELSE] in
    // the summary. Placed first, it would match before the switch is tested in a top-down
    // evaluation.
    color.conditionalValues = {{"widgets.sw_1:get_property(\"checked\") == true", "#22c55e", ""},
                               {"true", "#94a3b8", ""}};
    // The summary is written by hand, so a change to the conditional values above has to be
    // repeated here.
    color.params.insert("_condSummary", "[IF] widgets.sw_1:get_property(\"checked\") == true → #22c55e | "
                                        "[ELSE]  → #94a3b8");
    EventAction speed = action("$speed", "$speed", "data_variable", {{"value", "1"}}, "increment");
    // It has a target but neither method nor parameters, the state of a variable action whose
    // method is still to be picked.
    EventAction pending = action("$mode", "$mode", "data_variable", {});
    EventBinding b;
    b.eventName = QStringLiteral("value_changed");
    b.actions = {bright, color, speed, pending};
    // The module path travels in targetName and the function in method. Both equal the path and
    // action id of the navigation module defined further down, so the call refers to a module that
    // is on offer.
    EventAction module =
        action("__call_module__", "common.page_navigation", "call_module", {{"page", "main"}}, "goto_page");
    module.condition = QStringLiteral("e.value > 50");
    EventAction script = action("__custom_code__", "自定义脚本", "custom_code", {});
    script.code = QStringLiteral("local v = e.value\nprint('value', v)\n");
    EventBinding released;
    released.eventName = QStringLiteral("released");
    released.actions = {module, script};
    // No actions are added to this binding, so the sample also contains an event with an empty
    // action list.
    EventBinding pressed;
    pressed.eventName = QStringLiteral("pressed");
    scene.setInstanceEvents("s1", {b, released, pressed});

    ProjectData project;
    // Each mode runs its own event loop and returns, so its dialog can live on the stack and the
    // dock is not built. An absent or different argument falls through to the dock.
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("conditions")) {
        ConditionValueDialog dialog(scene.instances(), {}, metas);
        dialog.setConditionalValues(color.conditionalValues);
        dialog.resize(700, 520);
        dialog.show();
        return app.exec();
    }
    ActionModuleMeta navigation;
    navigation.id = QStringLiteral("page_navigation");
    navigation.name = QStringLiteral("页面导航");
    navigation.modulePath = QStringLiteral("common.page_navigation");
    ModuleActionMeta go;
    go.id = QStringLiteral("goto_page");
    go.name = QStringLiteral("Go to page");
    // One parameter each of type string, boolean and number, all with a default value, so that the
    // module dialog has different kinds to present.
    go.params = {{QStringLiteral("page"), QStringLiteral("string"), QStringLiteral("Page"), QStringLiteral("main")},
                 {QStringLiteral("animate"), QStringLiteral("boolean"), QStringLiteral("Animate"), true},
                 {QStringLiteral("time"), QStringLiteral("number"), QStringLiteral("Duration"), 300}};
    navigation.actions = {go};
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("module")) {
        EventActionDialog dialog(QStringLiteral("value_changed"), {}, scene.instances(), metas, {}, {navigation});
        // The dialog is tied to the call_module type, the one that uses the module passed in
        // above.
        dialog.fixActionType(QStringLiteral("call_module"));
        dialog.show();
        return app.exec();
    }
    // The dock is given the addresses of project and scene. Both are declared earlier and are
    // therefore destroyed after it.
    EventBindingDock dock;
    dock.setProject(&project);
    dock.setWidgetMetas(metas);
    dock.setActionModules({navigation});
    // No rebuild is requested here; the selection made below picks the instance to look at.
    dock.setScene(&scene, false);
    for (QGraphicsItem *item : scene.items()) {
        // The cast gives null for scene items of another type. Only "s1" is selected because it is
        // the instance that holds the sample bindings.
        auto *ci = qgraphicsitem_cast<CanvasItem *>(item);
        if (ci && ci->instance().instanceId == QLatin1String("s1"))
            ci->setSelected(true);
    }
    dock.resize(900, 460);
    dock.show();
    return app.exec();
}
