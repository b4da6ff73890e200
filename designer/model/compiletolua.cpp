// Concatenations below build each line in one allocation.
#define QT_USE_QSTRINGBUILDER

#include "compiletolua.h"

#include "bindinggraph.h"
#include "datavariable.h"
#include "eventbinding.h"
#include "luaquote.h"
#include "parallelwork.h"
#include "projectdata.h"
#include "screendata.h"
#include "widgetlib/screentyperegistry.h"
#include "widgetinstance.h"

#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QPoint>
#include <QSet>

#include <algorithm>

namespace
{

// Gives the indent of a line. In the functions below, n is the indent of a table's closing brace,
// and entries are written from n + 2 on. A negative count gives an empty string.
QString blanks(int n)
{
    return QString(qMax(0, n), QLatin1Char(' '));
}

QString flag(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// QString::number does not follow the user's locale, so 1000 comes out as "1000" without a group
// separator, which Lua could not read.
QString num(int v)
{
    return QString::number(v);
}

// A text for a "--" comment line: Lua ends a comment at a line feed or carriage return, so
// those (and the backslash, to keep the form readable back) are written as escapes.
QString commentText(const QString &text)
{
    // Without the escapes a project name made of "a", a line feed and "b" would put b on a line of
    // its own, where Lua reads it as code.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

// Holds the one clock of the process. Being a local static, it is made at the first call, whatever
// order other static objects are built in. Access takes no lock, so the clock has to be set before
// a compilation starts on another thread.
GenerationClock &generationClock()
{
    static GenerationClock clock;
    return clock;
}

// The time of the "-- Generated:" line: local time to the second.
QString generatedStamp()
{
    const GenerationClock &clock = generationClock();
    // An empty clock means the system time. A clock that returns UTC is still printed as local
    // time, by the conversion in the next line.
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    return now.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

// An empty text counts as not set; a text made of blanks is kept as it is.
QString orDefault(const QString &text, const QString &def)
{
    return text.isEmpty() ? def : text;
}

// Writes a group as a reduced record without position, size, order or coordinate mode:
// widgetRecord has already added the group's position to the widgets inside it. The parentId stays
// as stored, so nested groups can still be followed upwards, although the widgets no longer hang
// below them.
QString groupRecord(const WidgetInstance &w, int n)
{
    const QString p = blanks(n + 2);
    const QVariant visibleProp = w.properties.value(QStringLiteral("visible"));
    // Absent means visible; otherwise the usual variant truth (numbers not 0; texts other
    // than empty, "0" and "false" in any case).
    const bool visible = w.properties.contains(QStringLiteral("visible")) ? visibleProp.toBool() : true;
    QString out;
    out += p + QLatin1String("{\n");
    out += p + QLatin1String("  instanceId = ") + luaQuote(w.instanceId) + QLatin1String(",\n");
    out += p + QLatin1String("  widgetId   = ") + luaQuote(QStringLiteral("__group__")) + QLatin1String(",\n");
    out += p + QLatin1String("  name       = ") + luaQuote(w.name) + QLatin1String(",\n");
    out += p + QLatin1String("  parentId   = ") + luaQuote(w.parentId) + QLatin1String(",\n");
    out += p + QLatin1String("  isGroup    = true,\n");
    // The instance's own flag and the property "visible" are separate values and both are written.
    // An instance that is shown but has the property "0" gets visible = true here and false in its
    // properties. Other properties of a group are dropped.
    out += p + QLatin1String("  visible    = ") + flag(w.visible) + QLatin1String(",\n");
    out += p + QLatin1String("  properties = { [\"visible\"] = ") + flag(visible) + QLatin1String(" },\n");
    out += p + QLatin1String("  events     = ") + eventBindingsToLua(w.events, n + 2) + QLatin1String(",\n");
    out += p + QLatin1String("},\n");
    return out;
}

// Lookup tables for one widget list, filled by widgetsToLua before the first record is written.
// The two hashes hold each widget of the list, but widgetRecord asks them about groups alone. A
// parent from another list is not in groupIds and therefore counts as an ordinary parent.
struct GroupIndex {
    QSet<QString> groupIds;
    QHash<QString, QString> parentOf;
    QHash<QString, QPoint> positionOf;
};

QString widgetRecord(const WidgetInstance &w, const GroupIndex &index, int n)
{
    // Groups are editing aids: a widget inside groups goes to the nearest ancestor that is
    // not a group, shifted by the positions of the groups in between. Visited sets stop a
    // cycle of groups.
    QString effectiveParent = w.parentId;
    // Sums the positions of the groups that are stepped over. A button at (10, 20) in group g2 at
    // (5, 5), itself in the top-level group g1 at (100, 50), collects (5, 5) and (100, 50). The
    // offset is (105, 55), the parent becomes empty and the button is written at (115, 75).
    QPoint offset(0, 0);
    {
        QSet<QString> visited;
        // The walk ends at an empty parent, at an id that is no group of this list, or at a group
        // met for the second time. The position of each group is therefore counted once at most,
        // also in a cycle.
        while (!effectiveParent.isEmpty() && index.groupIds.contains(effectiveParent) &&
               !visited.contains(effectiveParent)) {
            visited.insert(effectiveParent);
            offset += index.positionOf.value(effectiveParent);
            effectiveParent = index.parentOf.value(effectiveParent);
        }
    }
    // Overwritten at each step of the walk below, so it ends as the outermost group: g1 in the
    // example above, not g2. For a widget whose parent is no group it stays empty, and the record
    // then has no groupId line.
    QString groupId;
    {
        QString c = w.parentId;
        QSet<QString> visited;
        while (!c.isEmpty() && index.groupIds.contains(c) && !visited.contains(c)) {
            visited.insert(c);
            groupId = c;
            c = index.parentOf.value(c);
        }
    }
    // The shift goes into copies of x, y and the mode, so the instance itself keeps the position
    // relative to its group.
    int x = w.x;
    int y = w.y;
    QString coordinateMode = w.coordinateMode;
    if (effectiveParent != w.parentId && !offset.isNull()) {
        x += offset.x();
        y += offset.y();
        if (effectiveParent.isEmpty())
            coordinateMode.clear();
    }

    const QString p = blanks(n + 2);
    QString out;
    out += p + QLatin1String("{\n");
    out += p + QLatin1String("  instanceId = ") + luaQuote(w.instanceId) + QLatin1String(",\n");
    out += p + QLatin1String("  widgetId   = ") + luaQuote(w.widgetId) + QLatin1String(",\n");
    out += p + QLatin1String("  name       = ") + luaQuote(w.name) + QLatin1String(",\n");
    // The parent written is the one found by the walk; the group that the widget came from
    // survives in groupId alone.
    out += p + QLatin1String("  parentId   = ") + luaQuote(effectiveParent) + QLatin1String(",\n");
    if (!groupId.isEmpty())
        out += p + QLatin1String("  groupId    = ") + luaQuote(groupId) + QLatin1String(",\n");
    out += p + QLatin1String("  tabIndex   = ") + num(w.tabIndex) + QLatin1String(",\n");
    out += p + QLatin1String("  coordinateMode = ") + luaQuote(coordinateMode) + QLatin1String(",\n");
    out += p + QLatin1String("  isGlobal   = ") + flag(w.isGlobal) + QLatin1String(",\n");
    out += p + QLatin1String("  zOrder     = ") + num(w.zOrder) + QLatin1String(",\n");
    out += p + QLatin1String("  x          = ") + num(x) + QLatin1String(",\n");
    out += p + QLatin1String("  y          = ") + num(y) + QLatin1String(",\n");
    out += p + QLatin1String("  width      = ") + num(w.width) + QLatin1String(",\n");
    out += p + QLatin1String("  height     = ") + num(w.height) + QLatin1String(",\n");
    out += p + QLatin1String("  locked     = ") + flag(w.locked) + QLatin1String(",\n");
    out += p + QLatin1String("  visible    = ") + flag(w.visible) + QLatin1String(",\n");
    out += p + QLatin1String("  properties = ") + variantMapToLua(w.properties) + QLatin1String(",\n");
    out += p + QLatin1String("  events     = ") + eventBindingsToLua(w.events, n + 2) + QLatin1String(",\n");
    out += p + QLatin1String("},\n");
    return out;
}

// Writes one element of an "actions" list, where b is the indent of the line that opens the list.
// The members for conditional values and logging, and the label of a conditional value, appear
// when they are set; the other members are written even when empty, so the reading side can count
// on them.
QString actionLines(const EventAction &a, const QString &b)
{
    QString out;
    out += b + QLatin1String("  {\n");
    out += b + QLatin1String("    id = ") + luaQuote(a.id) + QLatin1String(",\n");
    out += b + QLatin1String("    type = ") + luaQuote(a.type) + QLatin1String(",\n");
    out += b + QLatin1String("    label = ") + luaQuote(a.label) + QLatin1String(",\n");
    out += b + QLatin1String("    targetId = ") + luaQuote(a.targetId) + QLatin1String(",\n");
    out += b + QLatin1String("    targetName = ") + luaQuote(a.targetName) + QLatin1String(",\n");
    out += b + QLatin1String("    method = ") + luaQuote(a.method) + QLatin1String(",\n");
    out += b + QLatin1String("    params = ") + variantMapToLua(a.params) + QLatin1String(",\n");
    out += b + QLatin1String("    code = ") + luaQuote(a.code) + QLatin1String(",\n");
    if (!a.conditionalValues.isEmpty()) {
        out += b + QLatin1String("    conditionalValues = {\n");
        for (const ConditionalValue &cv : a.conditionalValues) {
            out += b + QLatin1String("      { condition = ") + luaQuote(cv.condition) + QLatin1String(", value = ") +
                   luaQuote(cv.value);
            if (!cv.label.isEmpty())
                out += QLatin1String(", label = ") + luaQuote(cv.label);
            out += QLatin1String(" },\n");
        }
        out += b + QLatin1String("    },\n");
    }
    out += b + QLatin1String("    condition = ") + luaQuote(a.condition) + QLatin1String(",\n");
    // A negative delay is written as 0: -50 gives 0, while 50 stays 50.
    out += b + QLatin1String("    delayMs = ") + num(qMax(0, a.delayMs)) + QLatin1String(",\n");
    out += b + QLatin1String("    enabled = ") + flag(a.enabled) + QLatin1String(",\n");
    if (a.logValue)
        out += b + QLatin1String("    logValue = true,\n");
    out += b + QLatin1String("  },\n");
    return out;
}

// May run for several screens at the same time, so it has to leave the project and the registry
// unchanged and hand its text back by value. From the project it needs nothing but target.width,
// which is why compileProjectFile can pass a head record that holds no screens.
QString screenBlock(const ProjectData &project, const ScreenData &screen)
{
    const QString type = orDefault(screen.screenType, QStringLiteral("normal"));
    const ScreenTypeRegistry &registry = ScreenTypeRegistry::instance();
    // This test does no more than log. The type keeps its own text, both for the lookup that
    // follows and in the output.
    if (type != QLatin1String("normal") && !registry.contains(type))
        qWarning() << "[compileToLua] unknown screenType:" << type << "for screen:" << screen.id << screen.name
                   << "- treating as normal";
    const ScreenTypeInfo info = registry.info(type);

    QString out;
    out += QLatin1String("  {\n");
    out += QLatin1String("    id      = ") + luaQuote(screen.id) + QLatin1String(",\n");
    out += QLatin1String("    name    = ") + luaQuote(screen.name) + QLatin1String(",\n");
    out += QLatin1String("    order   = ") + num(screen.order) + QLatin1String(",\n");
    out += QLatin1String("    bgColor = ") + luaQuote(screen.bgColor) + QLatin1String(",\n");
    out += QLatin1String("    screenType = ") + luaQuote(type) + QLatin1String(",\n");
    out += QLatin1String("    gestureBindings = ") + variantMapToLua(screen.gestureBindings) + QLatin1String(",\n");
    // A screen whose type has no canvas of its own gets no width and height lines at all.
    if (info.hasIndependentCanvas) {
        if (!screen.screenConfig.isEmpty())
            qWarning() << "[compileToLua] screenConfig non-empty for screen:" << screen.id << screen.name
                       << "- widget properties should be in widgets[0].properties";
        // The first positive value wins: the screen's own, then the default of its type, then the
        // width of the target. The height ends in 200 instead. A screen of 0 x 0 whose type has
        // the default 300 x 0 comes out as 300 x 200.
        const int width = screen.width > 0               ? screen.width
                          : info.defaultSize.width() > 0 ? info.defaultSize.width()
                                                         : project.target.width;
        const int height = screen.height > 0               ? screen.height
                           : info.defaultSize.height() > 0 ? info.defaultSize.height()
                                                           : 200;
        out += QLatin1String("    width  = ") + num(width) + QLatin1String(",\n");
        out += QLatin1String("    height = ") + num(height) + QLatin1String(",\n");
    }
    // The 4 is the indent of this line, so the closing brace of the list lines up with the word
    // "widgets".
    out += QLatin1String("    widgets = ") + widgetsToLua(screen.widgets, 4) + QLatin1String(",\n");
    out += QLatin1String("  },\n");
    return out;
}

// The fixed end of each program. Navigation is loaded first, because the project table has to
// carry it before runtime.run receives that table. Its absence costs a warning and the program
// goes on. The runtime is required: if it cannot be loaded or has no run function, the reason is
// printed and raised again, with level 0 so that Lua puts no position in front of the message. The
// final return is reached once run has come back.
const char kTail[] = "local ok_nav, page_navigation = pcall(require, \"common.page_navigation\")\n"
                     "if ok_nav and page_navigation then\n"
                     "    PageNavigation = page_navigation\n"
                     "    _G.PageNavigation = page_navigation\n"
                     "    project.page_navigation = page_navigation\n"
                     "else\n"
                     "    print(\"[project] warning: failed to load common.page_navigation: \" .. "
                     "tostring(page_navigation))\n"
                     "end\n"
                     "\n"
                     "local ok, runtime = pcall(require, \"runtime\")\n"
                     "if ok and runtime and type(runtime.run) == \"function\" then\n"
                     "    runtime.run(project)\n"
                     "else\n"
                     "    local reason = ok and \"module has no run function\" or tostring(runtime)\n"
                     "    print(\"[project] error: failed to load runtime: \" .. reason)\n"
                     "    error(\"failed to load runtime: \" .. reason, 0)\n"
                     "end\n"
                     "\n"
                     "return project\n";

} // namespace

QString widgetsToLua(const QList<WidgetInstance> &widgets, int n)
{
    if (widgets.isEmpty())
        return QStringLiteral("{}");
    // The index needs a pass of its own over the whole list, because a widget may stand before the
    // group that holds it.
    GroupIndex index;
    for (const WidgetInstance &w : widgets) {
        if (w.isGroup)
            index.groupIds.insert(w.instanceId);
        index.parentOf.insert(w.instanceId, w.parentId); // a repeated id: the later one wins
        index.positionOf.insert(w.instanceId, QPoint(w.x, w.y));
    }
    QString out = QStringLiteral("{\n");
    // Groups are written first and the other widgets after them, each kind in list order. A reader
    // that goes through the table from the front therefore knows each group before the first
    // groupId that names it.
    for (const WidgetInstance &w : widgets) {
        if (w.isGroup)
            out += groupRecord(w, n);
    }
    for (const WidgetInstance &w : widgets) {
        if (!w.isGroup)
            out += widgetRecord(w, index, n);
    }
    out += blanks(n) + QLatin1Char('}');
    return out;
}

QString eventBindingsToLua(const QList<EventBinding> &bindings, int n)
{
    if (bindings.isEmpty())
        return QStringLiteral("{}");
    const QString a = blanks(n + 2);
    const QString b = blanks(n + 4);
    QString out = QStringLiteral("{\n");
    for (const EventBinding &binding : bindings) {
        // A binding without a name has no key to stand under, and one without actions has nothing
        // to run. If that leaves out each of them, the result is still a valid empty table.
        if (binding.eventName.isEmpty() || binding.actions.isEmpty())
            continue;
        // The bracketed, quoted form accepts any text as a key. A name with a blank or a hyphen,
        // or a Lua keyword such as "end", would be a syntax error if it stood there bare.
        out += a + QLatin1Char('[') + luaQuote(binding.eventName) + QLatin1String("] = {\n");
        out += b + QLatin1String("executionMode = ") +
               luaQuote(orDefault(binding.executionMode, QStringLiteral("sequence"))) + QLatin1String(",\n");
        out += b + QLatin1String("actions = {\n");
        for (const EventAction &action : binding.actions)
            out += actionLines(action, b);
        out += b + QLatin1String("},\n");
        out += a + QLatin1String("},\n");
    }
    out += blanks(n) + QLatin1Char('}');
    return out;
}

QString metaFieldsToLua(const QList<VariableMetaField> &fields, int n)
{
    if (fields.isEmpty())
        return QStringLiteral("{}");
    const QString p = blanks(n + 2);
    QString out = QStringLiteral("{\n");
    // Fields without a name are left out and the rest keep their order. An empty type becomes
    // "string" here, unlike the type of a variable itself, which becomes "number".
    for (const VariableMetaField &f : fields) {
        if (f.name.isEmpty())
            continue;
        out += p + QLatin1String("{ name = ") + luaQuote(f.name) + QLatin1String(", type = ") +
               luaQuote(orDefault(f.type, QStringLiteral("string"))) + QLatin1String(", label = ") + luaQuote(f.label) +
               QLatin1String(", description = ") + luaQuote(f.description) + QLatin1String(" },\n");
    }
    out += blanks(n) + QLatin1Char('}');
    return out;
}

QString dataVariablesToLua(const QList<DataVariable> &variables, int n)
{
    if (variables.isEmpty())
        return QStringLiteral("{}");
    const QString p = blanks(n + 2);
    QString out = QStringLiteral("{\n");
    // Variables without a name are left out; an empty id alone does not drop one. The value and
    // its default go through the variant writer because their type differs from variable to
    // variable, while the three bounds are real numbers and go through luaReal.
    for (const DataVariable &v : variables) {
        if (v.name.isEmpty())
            continue;
        out += p + QLatin1String("{\n");
        out += p + QLatin1String("  id = ") + luaQuote(v.id) + QLatin1String(",\n");
        out += p + QLatin1String("  name = ") + luaQuote(v.name) + QLatin1String(",\n");
        out += p + QLatin1String("  type = ") + luaQuote(orDefault(v.type, QStringLiteral("number"))) +
               QLatin1String(",\n");
        out += p + QLatin1String("  value = ") + variantToLua(v.value) + QLatin1String(",\n");
        out += p + QLatin1String("  defaultValue = ") + variantToLua(v.defaultValue) + QLatin1String(",\n");
        out += p + QLatin1String("  min = ") + luaReal(v.min) + QLatin1String(",\n");
        out += p + QLatin1String("  max = ") + luaReal(v.max) + QLatin1String(",\n");
        out += p + QLatin1String("  limit = ") + luaReal(v.limit) + QLatin1String(",\n");
        out += p + QLatin1String("  description = ") + luaQuote(v.description) + QLatin1String(",\n");
        out += p + QLatin1String("  source = ") + luaQuote(orDefault(v.source, QStringLiteral("user"))) +
               QLatin1String(",\n");
        out += p + QLatin1String("  group = ") + luaQuote(v.group) + QLatin1String(",\n");
        out += p + QLatin1String("  externalId = ") + luaQuote(v.externalId) + QLatin1String(",\n");
        out += p + QLatin1String("  metaFields = ") + metaFieldsToLua(v.metaFields, n + 2) + QLatin1String(",\n");
        out += p + QLatin1String("  builtIn = ") + flag(v.builtIn) + QLatin1String(",\n");
        out += p + QLatin1String("  removable = ") + flag(v.removable) + QLatin1String(",\n");
        out += p + QLatin1String("  editable = ") + flag(v.editable) + QLatin1String(",\n");
        out += p + QLatin1String("  events = ") + eventBindingsToLua(v.events, n + 2) + QLatin1String(",\n");
        out += p + QLatin1String("},\n");
    }
    out += blanks(n) + QLatin1Char('}');
    return out;
}

// Writes the full set of members even for a port that was left blank, so both ends of an edge have
// the same shape. Nothing is checked against the nodes of the view.
QString bindingPortToLua(const BindingPort &port, int n)
{
    const QString p = blanks(n + 2);
    QString out = QStringLiteral("{\n");
    out += p + QLatin1String("nodeId = ") + luaQuote(port.nodeId) + QLatin1String(",\n");
    out += p + QLatin1String("nodeType = ") + luaQuote(port.nodeType) + QLatin1String(",\n");
    out += p + QLatin1String("refId = ") + luaQuote(port.refId) + QLatin1String(",\n");
    out += p + QLatin1String("refName = ") + luaQuote(port.refName) + QLatin1String(",\n");
    out += p + QLatin1String("portKind = ") + luaQuote(port.portKind) + QLatin1String(",\n");
    out += p + QLatin1String("portName = ") + luaQuote(port.portName) + QLatin1String(",\n");
    out += p + QLatin1String("valueType = ") + luaQuote(port.valueType) + QLatin1String(",\n");
    out += blanks(n) + QLatin1Char('}');
    return out;
}

QString bindingGraphToLua(const BindingGraph &graph, int n)
{
    const QString p = blanks(n + 2);
    QString out = QStringLiteral("{\n");
    out += p + QLatin1String("schemaVersion = ") + luaQuote(graph.schemaVersion) + QLatin1String(",\n");
    out += p + QLatin1String("views = {\n");
    // Views are kept in a hash; sorting the keys keeps the generated file the same from run to run.
    QStringList keys = graph.views.keys();
    std::sort(keys.begin(), keys.end());
    for (const QString &key : keys) {
        // The graph is const here, so looking up a key cannot add an empty view to it.
        const BindingGraphView &view = graph.views[key];
        out += p + QLatin1String("  [") + luaQuote(key) + QLatin1String("] = {\n");
        out += p + QLatin1String("    rootInstanceId = ") + luaQuote(view.rootInstanceId) + QLatin1String(",\n");
        out += p + QLatin1String("    rootNodeId = ") + luaQuote(view.rootNodeId) + QLatin1String(",\n");
        out += p + QLatin1String("    nodes = {\n");
        // Nodes keep the order of the list, and those without an id are left out, since an edge
        // could not refer to them.
        for (const BindingNode &node : view.nodes) {
            if (node.id.isEmpty())
                continue;
            out += p + QLatin1String("      {\n");
            out += p + QLatin1String("        id = ") + luaQuote(node.id) + QLatin1String(",\n");
            out += p + QLatin1String("        type = ") + luaQuote(node.type) + QLatin1String(",\n");
            out += p + QLatin1String("        refId = ") + luaQuote(node.refId) + QLatin1String(",\n");
            out += p + QLatin1String("        refName = ") + luaQuote(node.refName) + QLatin1String(",\n");
            out += p + QLatin1String("        title = ") + luaQuote(node.title) + QLatin1String(",\n");
            out += p + QLatin1String("        x = ") + num(node.x) + QLatin1String(",\n");
            out += p + QLatin1String("        y = ") + num(node.y) + QLatin1String(",\n");
            out += p + QLatin1String("        collapsed = ") + flag(node.collapsed) + QLatin1String(",\n");
            out +=
                p + QLatin1String("        visualState = ") + variantMapToLua(node.visualState) + QLatin1String(",\n");
            out += p + QLatin1String("      },\n");
        }
        out += p + QLatin1String("    },\n");
        out += p + QLatin1String("    edges = {\n");
        // Edges follow the same rule as nodes. Their "order" value is written as a number and does
        // not sort them here. An empty execution mode becomes "sequence" and a negative delay
        // becomes 0, as in the event actions.
        for (const BindingEdge &edge : view.edges) {
            if (edge.id.isEmpty())
                continue;
            out += p + QLatin1String("      {\n");
            out += p + QLatin1String("        id = ") + luaQuote(edge.id) + QLatin1String(",\n");
            out += p + QLatin1String("        type = ") + luaQuote(edge.type) + QLatin1String(",\n");
            out += p + QLatin1String("        source = ") + bindingPortToLua(edge.source, n + 8) + QLatin1String(",\n");
            out += p + QLatin1String("        target = ") + bindingPortToLua(edge.target, n + 8) + QLatin1String(",\n");
            out += p + QLatin1String("        label = ") + luaQuote(edge.label) + QLatin1String(",\n");
            out += p + QLatin1String("        executionMode = ") +
                   luaQuote(orDefault(edge.executionMode, QStringLiteral("sequence"))) + QLatin1String(",\n");
            out += p + QLatin1String("        order = ") + num(edge.order) + QLatin1String(",\n");
            out += p + QLatin1String("        condition = ") + luaQuote(edge.condition) + QLatin1String(",\n");
            out += p + QLatin1String("        delayMs = ") + num(qMax(0, edge.delayMs)) + QLatin1String(",\n");
            out += p + QLatin1String("        enabled = ") + flag(edge.enabled) + QLatin1String(",\n");
            out += p + QLatin1String("        params = ") + variantMapToLua(edge.params) + QLatin1String(",\n");
            out += p + QLatin1String("      },\n");
        }
        out += p + QLatin1String("    },\n");
        out += p + QLatin1String("  },\n");
    }
    out += p + QLatin1String("},\n");
    out += blanks(n) + QLatin1Char('}');
    return out;
}

// Applies to all later compilations in the process. A clock that returns a fixed time makes the
// stamp line the same on each run; an empty one goes back to the system time.
void setGenerationClock(GenerationClock clock)
{
    generationClock() = std::move(clock);
}

namespace
{

// Serves QString and QByteArray alike. The sizes are added up first so that the text is allocated
// once and does not grow step by step: a head of 4000, three blocks of 20000 and a tail of 900
// reserve 64900.
template <class Text> Text joined(const Text &head, const QList<Text> &blocks, const Text &tail)
{
    qsizetype size = head.size() + tail.size();
    for (const Text &block : blocks)
        size += block.size();
    Text out;
    out.reserve(size);
    out += head;
    for (const Text &block : blocks)
        out += block;
    out += tail;
    return out;
}

// Everything before the screens' blocks; it does not depend on the screens.
QString luaHead(const ProjectData &source)
{
    // The next step changes the record, so it works on a copy and the caller's project stays as it
    // was. Qt's containers share their data until one side is changed, which keeps the copy cheap.
    ProjectData project = source;
    // Has to come before the variables are written below, or a built-in variable that the record
    // lacks would be missing from the program.
    ensureBuiltinVariables(project);

    QString out;
    out.reserve(4096);
    out += QLatin1String("-- Auto-generated by FenTarn\n");
    out += QLatin1String("-- Project: ") + commentText(project.name) + QLatin1Char('\n');
    out += QLatin1String("-- Generated: ") + generatedStamp() + QLatin1Char('\n');
    out += QLatin1Char('\n');
    out += QLatin1String("local project = {}\n");
    out += QLatin1String("project.name        = ") + luaQuote(project.name) + QLatin1Char('\n');
    out += QLatin1String("project.description = ") + luaQuote(project.description) + QLatin1Char('\n');
    out += QLatin1String("project.author      = ") + luaQuote(project.author) + QLatin1Char('\n');
    out += QLatin1String("project.target = { width = ") + num(project.target.width) + QLatin1String(", height = ") +
           num(project.target.height) + QLatin1String(", colorDepth = ") + num(project.target.colorDepth) +
           QLatin1String(", platform = ") + luaQuote(project.target.platform) + QLatin1String(" }\n");
    out += QLatin1String("project.resources = { imagePath = ") + luaQuote(project.resources.imagePath) +
           QLatin1String(", linuxPath = ") + luaQuote(project.resources.linuxPath) + QLatin1String(" }\n");
    out += QLatin1String("project.font = { file = ") + luaQuote(project.font.file) + QLatin1String(", size = ") +
           num(project.font.size) + QLatin1String(" }\n");
    out += QLatin1Char('\n');

    out += QLatin1String("project.i18n = {\n");
    out += QLatin1String("    separator = ") + luaQuote(orDefault(project.i18n.separator, QStringLiteral("||"))) +
           QLatin1String(",\n");
    // A project without locales gets the two defaults, so the list in the program is not empty.
    // Each name is quoted before the join, which keeps a comma inside a name from splitting it.
    QStringList locales = project.i18n.locales;
    if (locales.isEmpty())
        locales = QStringList{QStringLiteral("en"), QStringLiteral("zh_CN")};
    QStringList quotedLocales;
    for (const QString &locale : locales)
        quotedLocales.append(luaQuote(locale));
    out += QLatin1String("    locales = { ") + quotedLocales.join(QLatin1String(", ")) + QLatin1String(" }\n");
    out += QLatin1String("}\n");
    out += QLatin1Char('\n');

    // Empty texts and values below 1 are replaced while writing, and the record is left alone. A
    // timeout of 0 or -1 is written as 5000, one of 1 stays 1. The token and the server have no
    // default and go out as they are.
    const DataClientSettings &dc = project.dataClient;
    out += QLatin1String("project.dataClient = { enabled = ") + flag(dc.enabled) + QLatin1String(", server = ") +
           luaQuote(dc.server) + QLatin1String(", websocketPath = ") +
           luaQuote(orDefault(dc.websocketPath, QStringLiteral("/ws/"))) + QLatin1String(", token = ") +
           luaQuote(dc.token) + QLatin1String(", timeoutMs = ") + num(dc.timeoutMs < 1 ? 5000 : dc.timeoutMs) +
           QLatin1String(", protocolPlugin = ") +
           luaQuote(orDefault(dc.protocolPlugin, QStringLiteral("networkplugin.fenhmi_network"))) +
           QLatin1String(", protocolConfig = ") + variantMapToLua(dc.protocolConfig) + QLatin1String(" }\n");
    out += QLatin1Char('\n');

    // Port and client count follow the same rule: 0 becomes 8090 and 4. The default web root has
    // to match the one in deployWebMirrorPage, or the page would be copied to a folder other than
    // the one the program names.
    const WebMirrorSettings &wm = project.webmirror;
    out += QLatin1String("project.webmirror = { enabled = ") + flag(wm.enabled) + QLatin1String(", port = ") +
           num(wm.port < 1 ? 8090 : wm.port) + QLatin1String(", maxClients = ") +
           num(wm.maxClients < 1 ? 4 : wm.maxClients) + QLatin1String(", auth = ") + flag(wm.auth) +
           QLatin1String(", password = ") + luaQuote(wm.password) + QLatin1String(", webroot = ") +
           luaQuote(orDefault(wm.webroot, QStringLiteral("webroot"))) + QLatin1String(" }\n");
    out += QLatin1Char('\n');

    out += QLatin1String("project.dataVariables = ") + dataVariablesToLua(project.dataVariables, 0) +
           QLatin1String("\n\n");
    out +=
        QLatin1String("project.bindingGraph = ") + bindingGraphToLua(project.bindingGraph, 0) + QLatin1String("\n\n");
    // The flag is set on a copy of the list, so widgetRecord writes isGlobal = true whatever was
    // stored. The list gets a group index of its own, apart from those of the screens.
    QList<WidgetInstance> globals = project.globalWidgets;
    for (WidgetInstance &w : globals)
        w.isGlobal = true;
    out += QLatin1String("project.globalWidgets = ") + widgetsToLua(globals, 0) + QLatin1String("\n\n");

    // The table is left open on purpose: the screen blocks are appended next, and luaTail begins
    // with the brace that closes it. The three pieces are valid Lua only when joined in this
    // order.
    out += QLatin1String("project.screens = {\n");
    return out;
}

QString luaTail()
{
    return QLatin1String("}\n\n") + QLatin1String(kTail);
}

} // namespace

// Gives a single block in the form that luaAroundScreenBlocks takes once it is encoded as UTF-8,
// so a caller can make the blocks one by one without holding all the screens.
QString screenToLua(const ProjectData &project, const ScreenData &screen)
{
    return screenBlock(project, screen);
}

// Puts the blocks in unchanged and without a separator, since each one ends in a comma and a line
// feed. The caller has to pass them in screen order; an empty list gives an empty screens table.
QByteArray luaAroundScreenBlocks(const ProjectData &project, const QList<QByteArray> &screenBlocks)
{
    return joined(luaHead(project).toUtf8(), screenBlocks, luaTail().toUtf8());
}

QString compileToLua(const ProjectData &project)
{
    // The slots exist before the work is shared out, and each call writes the slot of its own
    // index, so neither a lock nor a later sort is needed. The head and tail are made after the
    // blocks, on the calling thread.
    QList<QString> blocks(project.screens.size());
    QString *made = blocks.data();
    forEachIndex(
        project.screens.size(), [&](qsizetype i) { made[i] = screenBlock(project, project.screens.at(i)); },
        worthSharing(widgetCount(project)));
    return joined(luaHead(project), blocks, luaTail());
}

QByteArray compileToLuaUtf8(const ProjectData &project)
{
    QList<QByteArray> blocks(project.screens.size());
    QByteArray *made = blocks.data();
    // Each block is encoded inside its own call, so the encoding is shared out too and the UTF-16
    // text of a screen is freed at once. Converting the finished program instead would hold the
    // whole of it in both forms.
    forEachIndex(
        project.screens.size(), [&](qsizetype i) { made[i] = screenBlock(project, project.screens.at(i)).toUtf8(); },
        worthSharing(widgetCount(project)));
    return luaAroundScreenBlocks(project, blocks);
}
