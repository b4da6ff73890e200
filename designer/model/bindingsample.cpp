/*
 * Fills a project with a small working example of the binding graph. It places a button and two
 * labels on the first screen, adds a string variable and links them in one view: the click sets
 * one label directly and also writes the variable, whose change sets the other label. The small
 * builders above the main function make widgets, nodes, ports and edges. Ports copy from nodes and
 * nodes from widgets or the variable, so they have to be built in that order.
 */
#include "model/bindingsample.h"

#include "model/datavariable.h"
#include "model/projectdata.h"
#include "model/widgetinstance.h"

#include <QCoreApplication>
#include <QRect>

namespace
{
QString tr(const char *text)
{
    // These are free functions without a QObject's tr(), so the context is named here;
    // translations are looked up under "MainWindow".
    return QCoreApplication::translate("MainWindow", text);
}

// The identifiers are read as Latin-1, so translated text has to come in through the properties.
WidgetInstance sampleWidget(const char *id, const char *type, const char *name, QRect rect, int z,
                            const QVariantMap &properties)
{
    WidgetInstance w;
    w.instanceId = QString::fromLatin1(id);
    w.widgetId = QString::fromLatin1(type);
    w.name = QString::fromLatin1(name);
    w.x = rect.x();
    w.y = rect.y();
    w.width = rect.width();
    w.height = rect.height();
    w.zOrder = z;
    w.properties = properties;
    return w;
}

// Mode, condition, delay and enabled state keep the defaults of BindingEdge: an enabled "sequence"
// edge without delay.
BindingEdge sampleEdge(const char *id, const char *type, const BindingPort &source, const BindingPort &target,
                       const QString &label, int order, const QVariantMap &params)
{
    BindingEdge e;
    e.id = QString::fromLatin1(id);
    e.type = QString::fromLatin1(type);
    e.source = source;
    e.target = target;
    e.label = label;
    e.order = order;
    e.params = params;
    return e;
}
// A node of type for the item refId named name, with the id "<type>:<refId>".
BindingNode graphNode(const QString &type, const QString &refId, const QString &name, int x, int y)
{
    BindingNode node;
    // Type "widget" and refId "btn_increment" give "widget:btn_increment". The type in front keeps
    // a widget and a variable with the same id apart.
    node.id = QStringLiteral("%1:%2").arg(type, refId);
    node.type = type;
    node.refId = refId;
    node.refName = name;
    node.title = name;
    node.x = x;
    node.y = y;
    return node;
}
} // namespace

// x and y are the place in the graph, unrelated to the widget's own position on the screen.
BindingNode makeWidgetBindingNode(const WidgetInstance &instance, int x, int y)
{
    return graphNode(QStringLiteral("widget"), instance.instanceId, instance.name, x, y);
}

BindingNode makeDataBindingNode(const DataVariable &variable, int x, int y)
{
    // The id serves as the reference and the name as the title: here "message" is referred to and
    // "$message" is shown.
    return graphNode(QStringLiteral("data"), variable.id, variable.name, x, y);
}

// Copies the node's identity into the port. It is a snapshot, so a node changed afterwards does
// not change ports already made.
BindingPort makeBindingPort(const BindingNode &node, const QString &portKind, const QString &portName,
                            const QString &valueType)
{
    BindingPort port;
    port.nodeId = node.id;
    port.nodeType = node.type;
    port.refId = node.refId;
    port.refName = node.refName;
    port.portKind = portKind;
    port.portName = portName;
    port.valueType = valueType;
    return port;
}

void fillBindingPreviewSample(ProjectData &project, const QString &name)
{
    project.name = name;
    project.projectType = QStringLiteral("hmi");
    project.templateId = QStringLiteral("hmi");
    project.description = tr("图形化绑定系统端到端预览样例：按钮事件写入数据变量，变量变化驱动标签文本。");
    // The widgets below are laid out for this size: both labels end at x = 440 (230 + 210 and 36 +
    // 404), and the lowest one at y = 188.
    project.target.width = 480;
    project.target.height = 320;
    project.target.platform = QStringLiteral("windows");

    const WidgetInstance button =
        sampleWidget("btn_increment", "lv_button_basic", "Button_Update", QRect(36, 48, 160, 52), 1,
                     {{"label", tr("点击更新")},
                      {"bg_color", "#007acc"},
                      {"color", "#ffffff"},
                      {"enabled", true},
                      {"visible", true}});
    const WidgetInstance direct =
        sampleWidget("lbl_direct", "lv_label_basic", "Label_Direct", QRect(230, 48, 210, 42), 2,
                     {{"text", tr("等待直接动作")}, {"color", "#ffffff"}, {"font_size", 16}, {"visible", true}});
    const WidgetInstance message =
        sampleWidget("lbl_message", "lv_label_basic", "Label_Message", QRect(36, 140, 404, 48), 3,
                     {{"text", tr("等待变量绑定")}, {"color", "#9cdcfe"}, {"font_size", 18}, {"visible", true}});
    // first() needs a screen to return. The reference is taken after the append, as growing the
    // list could move its elements.
    if (project.screens.isEmpty())
        project.screens.append(ScreenData());
    ScreenData &page = project.screens.first();
    page.name = QStringLiteral("BindingDemo");
    page.bgColor = QStringLiteral("#202020");
    // Replaces whatever widgets the first screen had; further screens are left alone.
    page.widgets = {button, direct, message};

    DataVariable variable;
    variable.id = QStringLiteral("message");
    variable.name = QStringLiteral("$message");
    variable.type = QStringLiteral("string");
    // The same text as Label_Message starts with, so label and variable agree before the first
    // click.
    variable.value = tr("等待变量绑定");
    variable.defaultValue = variable.value;
    variable.description = tr("按钮点击后写入，并通过 BindingGraph 更新 Label_Message.text");
    // Added behind any variables the project already has, without looking for an equal id.
    project.dataVariables.append(variable);

    BindingGraphView view;
    const BindingNode buttonNode = makeWidgetBindingNode(button, 40, 80);
    const BindingNode directNode = makeWidgetBindingNode(direct, 420, 40);
    const BindingNode dataNode = makeDataBindingNode(variable, 230, 230);
    const BindingNode messageNode = makeWidgetBindingNode(message, 420, 250);
    view.rootInstanceId = button.instanceId;
    // The view starts at the button, from whose click both chains begin.
    view.rootNodeId = buttonNode.id;
    view.nodes = {buttonNode, directNode, dataNode, messageNode};
    const QString str = QStringLiteral("string");
    // One port serves as the source of the first two edges, whose order values 1 and 2 put the
    // direct action before the variable.
    const BindingPort clicked =
        makeBindingPort(buttonNode, QStringLiteral("event"), QStringLiteral("clicked"), QStringLiteral("event"));
    // The first two edges carry their text in the "value" parameter. The third has no parameters,
    // as it links the variable's onChange port to the label's text property.
    view.edges = {
        sampleEdge("edge_button_direct_label", "event_action", clicked,
                   makeBindingPort(directNode, QStringLiteral("action"), QStringLiteral("setText"), str),
                   tr("按钮点击 -> 直接设置标签"), 1, {{"value", tr("直接动作：按钮已点击")}}),
        sampleEdge("edge_button_set_message", "event_data", clicked,
                   makeBindingPort(dataNode, QStringLiteral("data_set"), QStringLiteral("set"), str),
                   tr("按钮点击 -> 写入 $message"), 2, {{"value", tr("数据变量：按钮已点击")}}),
        sampleEdge("edge_message_to_label", "property_binding",
                   makeBindingPort(dataNode, QStringLiteral("data_get"), QStringLiteral("onChange"), str),
                   makeBindingPort(messageNode, QStringLiteral("property"), QStringLiteral("text"), str),
                   QStringLiteral("$message -> Label_Message.text"), 3, {}),
    };
    project.bindingGraph.views.clear();
    // Keyed by the button's instance id, the same value as rootInstanceId, which is also what the
    // reader falls back to when that field is absent.
    project.bindingGraph.views.insert(button.instanceId, view);
}
