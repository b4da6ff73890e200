/*
 * Converts the binding graph between its structs and JSON, and compares graphs by value. A graph
 * holds views, a view holds nodes and edges, and an edge holds two ports; each level has a reader
 * and a writer that calls the level below. Only the current version is taken apart, while any
 * other non-empty form is carried whole from reader to writer. A new field has to be added to the
 * reader, the writer and the comparison of its struct, or it is lost on saving or its changes go
 * unseen.
 */
#include "bindinggraph.h"

#include "projectjson.h"

#include <QJsonArray>

namespace
{

// The same text is the default of BindingGraph::schemaVersion and is what the writer stores for a
// new graph. The two have to change together, or a graph just saved would be read back as
// unsupported.
const QString kCurrentVersion = QStringLiteral("4.0");

} // namespace

// Layout counts too: a node that was only moved or collapsed is unequal to its earlier self.
bool BindingNode::operator==(const BindingNode &o) const
{
    return id == o.id && type == o.type && refId == o.refId && refName == o.refName && title == o.title && x == o.x &&
           y == o.y && collapsed == o.collapsed && visualState == o.visualState;
}

bool BindingPort::operator==(const BindingPort &o) const
{
    return nodeId == o.nodeId && nodeType == o.nodeType && refId == o.refId && refName == o.refName &&
           portKind == o.portKind && portName == o.portName && valueType == o.valueType;
}

// The ports are compared by value through their own operator, and params as a whole map.
bool BindingEdge::operator==(const BindingEdge &o) const
{
    return id == o.id && type == o.type && source == o.source && target == o.target && label == o.label &&
           executionMode == o.executionMode && order == o.order && condition == o.condition && delayMs == o.delayMs &&
           enabled == o.enabled && params == o.params;
}

bool BindingGraphView::operator==(const BindingGraphView &o) const
{
    // Both lists are compared in order, so the same nodes in another sequence make a different
    // view.
    return rootInstanceId == o.rootInstanceId && rootNodeId == o.rootNodeId && nodes == o.nodes && edges == o.edges;
}

bool BindingGraph::operator==(const BindingGraph &o) const
{
    // The views are a hash, so the order in which they were inserted does not matter.
    return schemaVersion == o.schemaVersion && views == o.views && unsupportedForm == o.unsupportedForm;
}

// Reads the views of a current graph, or keeps the object unread. An empty object gives a default
// graph: version "4.0", no views and nothing kept.
BindingGraph bindingGraphFromJson(const QJsonObject &obj)
{
    BindingGraph graph;
    // A graph without a version counts as "1.0" and so takes the unsupported path below.
    const QString version = jsonText(obj, QStringLiteral("schemaVersion"), QStringLiteral("1.0"));
    if (version != kCurrentVersion) {
        // Not readable as views, but kept whole so that saving the project does not lose it.
        if (!obj.isEmpty())
            graph.unsupportedForm = obj;
        // schemaVersion keeps its default here; the stored version, for example "3.0", survives
        // only inside unsupportedForm.
        return graph;
    }
    const QJsonObject views = jsonObject(obj, QStringLiteral("views"));
    for (auto it = views.begin(); it != views.end(); ++it) {
        // Entries that are not objects are skipped, here and in the two lists below, so one
        // damaged item does not cost the rest of the graph.
        if (!it.value().isObject())
            continue;
        const QJsonObject v = it.value().toObject();
        BindingGraphView view;
        // The key of the view is the fallback: a view stored under "btn_increment" without this
        // field gets "btn_increment" as its root instance.
        view.rootInstanceId = jsonText(v, QStringLiteral("rootInstanceId"), it.key());
        view.rootNodeId = jsonText(v, QStringLiteral("rootNodeId"));
        for (const QJsonValue &n : jsonArray(v, QStringLiteral("nodes"))) {
            if (n.isObject())
                view.nodes.append(bindingNodeFromJson(n.toObject()));
        }
        for (const QJsonValue &e : jsonArray(v, QStringLiteral("edges"))) {
            if (e.isObject())
                view.edges.append(bindingEdgeFromJson(e.toObject()));
        }
        graph.views.insert(it.key(), view);
    }
    return graph;
}

// Writes the kept form back only while there are no views. Once the graph has a view, the current
// form is written and the kept one is left out.
QJsonObject bindingGraphToJson(const BindingGraph &graph)
{
    if (graph.views.isEmpty() && graph.hasUnsupportedForm())
        return graph.unsupportedForm;
    QJsonObject views;
    // A hash has no fixed order, but QJsonObject sorts its keys, so the same views give the same
    // object.
    for (auto it = graph.views.begin(); it != graph.views.end(); ++it) {
        QJsonObject v;
        v.insert(QStringLiteral("rootInstanceId"), it.value().rootInstanceId);
        v.insert(QStringLiteral("rootNodeId"), it.value().rootNodeId);
        QJsonArray nodes;
        for (const BindingNode &n : it.value().nodes)
            nodes.append(bindingNodeToJson(n));
        v.insert(QStringLiteral("nodes"), nodes);
        QJsonArray edges;
        for (const BindingEdge &e : it.value().edges)
            edges.append(bindingEdgeToJson(e));
        v.insert(QStringLiteral("edges"), edges);
        views.insert(it.key(), v);
    }
    QJsonObject obj;
    obj.insert(QStringLiteral("schemaVersion"), graph.schemaVersion);
    obj.insert(QStringLiteral("views"), views);
    return obj;
}

// Fields are copied as text or numbers without checking that the type is known or the referenced
// item exists.
BindingNode bindingNodeFromJson(const QJsonObject &obj)
{
    BindingNode n;
    n.id = jsonText(obj, QStringLiteral("id"));
    n.type = jsonText(obj, QStringLiteral("type"));
    n.refId = jsonText(obj, QStringLiteral("refId"));
    n.refName = jsonText(obj, QStringLiteral("refName"));
    n.title = jsonText(obj, QStringLiteral("title"));
    n.x = jsonInt(obj, QStringLiteral("x"), 0);
    n.y = jsonInt(obj, QStringLiteral("y"), 0);
    n.collapsed = jsonBool(obj, QStringLiteral("collapsed"), false);
    // The map is looked for first in its flattened form under the "_vs" prefix, and only if that
    // gives nothing in a nested "visualState" object. The writer uses the flattened form, so a
    // nested map changes form at the next save.
    readFlattenedMap(obj, QLatin1String("_vs"), n.visualState);
    if (n.visualState.isEmpty())
        n.visualState = jsonObjectToVariantMap(jsonObject(obj, QStringLiteral("visualState")));
    return n;
}

QJsonObject bindingNodeToJson(const BindingNode &node)
{
    QJsonObject obj;
    obj.insert(QStringLiteral("id"), node.id);
    obj.insert(QStringLiteral("type"), node.type);
    obj.insert(QStringLiteral("refId"), node.refId);
    obj.insert(QStringLiteral("refName"), node.refName);
    obj.insert(QStringLiteral("title"), node.title);
    obj.insert(QStringLiteral("x"), node.x);
    obj.insert(QStringLiteral("y"), node.y);
    obj.insert(QStringLiteral("collapsed"), node.collapsed);
    writeFlattenedMap(obj, QLatin1String("_vs"), node.visualState);
    return obj;
}

BindingPort bindingPortFromJson(const QJsonObject &obj)
{
    BindingPort p;
    p.nodeId = jsonText(obj, QStringLiteral("nodeId"));
    p.nodeType = jsonText(obj, QStringLiteral("nodeType"));
    p.refId = jsonText(obj, QStringLiteral("refId"));
    p.refName = jsonText(obj, QStringLiteral("refName"));
    p.portKind = jsonText(obj, QStringLiteral("portKind"));
    p.portName = jsonText(obj, QStringLiteral("portName"));
    p.valueType = jsonText(obj, QStringLiteral("valueType"));
    return p;
}

QJsonObject bindingPortToJson(const BindingPort &port)
{
    QJsonObject obj;
    obj.insert(QStringLiteral("nodeId"), port.nodeId);
    obj.insert(QStringLiteral("nodeType"), port.nodeType);
    obj.insert(QStringLiteral("refId"), port.refId);
    obj.insert(QStringLiteral("refName"), port.refName);
    obj.insert(QStringLiteral("portKind"), port.portKind);
    obj.insert(QStringLiteral("portName"), port.portName);
    obj.insert(QStringLiteral("valueType"), port.valueType);
    return obj;
}

BindingEdge bindingEdgeFromJson(const QJsonObject &obj)
{
    BindingEdge e;
    e.id = jsonText(obj, QStringLiteral("id"));
    e.type = jsonText(obj, QStringLiteral("type"));
    e.source = bindingPortFromJson(jsonObject(obj, QStringLiteral("source")));
    e.target = bindingPortFromJson(jsonObject(obj, QStringLiteral("target")));
    e.label = jsonText(obj, QStringLiteral("label"));
    // The fallbacks match the defaults of BindingEdge. An edge stored without "enabled" is
    // therefore active, and one without a mode runs as "sequence".
    e.executionMode = jsonText(obj, QStringLiteral("executionMode"), QStringLiteral("sequence"));
    e.order = jsonInt(obj, QStringLiteral("order"), 0);
    e.condition = jsonText(obj, QStringLiteral("condition"));
    e.delayMs = jsonInt(obj, QStringLiteral("delayMs"), 0);
    e.enabled = jsonBool(obj, QStringLiteral("enabled"), true);
    // Read like visualState of a node: flattened under "_ep" first, then the nested "params"
    // object.
    readFlattenedMap(obj, QLatin1String("_ep"), e.params);
    if (e.params.isEmpty())
        e.params = jsonObjectToVariantMap(jsonObject(obj, QStringLiteral("params")));
    return e;
}

// Every field is written, also one that holds its default, so the stored edge does not depend on
// the reader's fallbacks.
QJsonObject bindingEdgeToJson(const BindingEdge &edge)
{
    QJsonObject obj;
    obj.insert(QStringLiteral("id"), edge.id);
    obj.insert(QStringLiteral("type"), edge.type);
    obj.insert(QStringLiteral("source"), bindingPortToJson(edge.source));
    obj.insert(QStringLiteral("target"), bindingPortToJson(edge.target));
    obj.insert(QStringLiteral("label"), edge.label);
    obj.insert(QStringLiteral("executionMode"), edge.executionMode);
    obj.insert(QStringLiteral("order"), edge.order);
    obj.insert(QStringLiteral("condition"), edge.condition);
    obj.insert(QStringLiteral("delayMs"), edge.delayMs);
    obj.insert(QStringLiteral("enabled"), edge.enabled);
    writeFlattenedMap(obj, QLatin1String("_ep"), edge.params);
    return obj;
}
