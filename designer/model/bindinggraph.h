#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

struct BindingNode {
    QString id;
    QString type; // "widget", "data", ...
    QString refId;
    QString refName;
    QString title;
    int x = 0;
    int y = 0;
    bool collapsed = false;
    QVariantMap visualState;

    bool operator==(const BindingNode &o) const;
    bool operator!=(const BindingNode &o) const { return !(*this == o); }
};

// One connection point of a node.
struct BindingPort {
    QString nodeId;
    QString nodeType;
    QString refId;
    QString refName;
    QString portKind; // "event", "action", "data_set", "data_get", "property", ...
    QString portName;
    QString valueType;

    bool operator==(const BindingPort &o) const;
    bool operator!=(const BindingPort &o) const { return !(*this == o); }
};

struct BindingEdge {
    QString id;
    QString type; // "event_action", "event_data", "property_binding", ...
    BindingPort source;
    BindingPort target;
    QString label;
    QString executionMode = QStringLiteral("sequence");
    int order = 0;
    QString condition;
    int delayMs = 0;
    bool enabled = true;
    QVariantMap params;

    bool operator==(const BindingEdge &o) const;
    bool operator!=(const BindingEdge &o) const { return !(*this == o); }
};

struct BindingGraphView {
    QString rootInstanceId;
    QString rootNodeId;
    QList<BindingNode> nodes;
    QList<BindingEdge> edges;

    bool operator==(const BindingGraphView &o) const;
    bool operator!=(const BindingGraphView &o) const { return !(*this == o); }
};

struct BindingGraph {
    QString schemaVersion = QStringLiteral("4.0"); // only "4.0" is read
    QHash<QString, BindingGraphView> views;        // keyed by view id
    // A stored graph of another version, kept as it was read so that saving writes it back
    // unchanged instead of losing it. Empty for a graph of the current version. It is
    // written in place of the views while the graph has no views of its own.
    QJsonObject unsupportedForm;

    bool hasUnsupportedForm() const { return !unsupportedForm.isEmpty(); }
    bool operator==(const BindingGraph &o) const;
    bool operator!=(const BindingGraph &o) const { return !(*this == o); }
};

BindingGraph bindingGraphFromJson(const QJsonObject &obj);
QJsonObject bindingGraphToJson(const BindingGraph &graph);
BindingNode bindingNodeFromJson(const QJsonObject &obj);
QJsonObject bindingNodeToJson(const BindingNode &node);
BindingPort bindingPortFromJson(const QJsonObject &obj);
QJsonObject bindingPortToJson(const BindingPort &port);
BindingEdge bindingEdgeFromJson(const QJsonObject &obj);
QJsonObject bindingEdgeToJson(const BindingEdge &edge);
