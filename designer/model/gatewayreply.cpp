/*
 * Reads two kinds of JSON reply: one into a tree of point nodes, the other into a list of field
 * names. Both parsers need a JSON object at the top and look at its "data" array. The first
 * reports a bad body through its result and *why, the second only by an empty list. Neither keeps
 * state between calls.
 */
#include "gatewayreply.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace
{

// Builds the node and, by recursion, the whole tree below it, keeping the order of the children.
// toString() gives an empty string for a member that is missing or not a string, so a numeric id
// such as 12 is read as no id.
GatewayPointNode pointNode(const QJsonObject &object)
{
    GatewayPointNode node;
    node.id = object.value(QStringLiteral("id")).toString();
    node.name = object.value(QStringLiteral("name")).toString();
    node.description = object.value(QStringLiteral("description")).toString();
    for (const QJsonValue &child : object.value(QStringLiteral("children")).toArray())
        if (child.isObject())
            node.children.append(pointNode(child.toObject()));
    return node;
}

} // namespace

bool parseGatewayPointTable(const QByteArray &body, QList<GatewayPointNode> *nodes, QString *why)
{
    // Cleared before parsing, so a failed call leaves no nodes of an earlier reply. nodes must not
    // be null, whereas why may be.
    nodes->clear();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        // A well-formed array has no parser error to show; say what is wrong instead.
        if (why)
            *why = parseError.error != QJsonParseError::NoError
                       ? parseError.errorString()
                       : QCoreApplication::translate("GatewayPointDock", "顶层不是 JSON 对象");
        return false;
    }
    const QJsonObject root = doc.object();
    const QJsonArray data = root.value(QStringLiteral("data")).toArray();
    // toArray() is empty for a missing member and for one of another type, so those cases also
    // take the root as the single node. An array such as [1, 2] is not empty: it gives no nodes,
    // yet the result is true.
    if (data.isEmpty()) {
        nodes->append(pointNode(root));
        return true;
    }
    for (const QJsonValue &value : data)
        if (value.isObject())
            nodes->append(pointNode(value.toObject()));
    return true;
}

QStringList parseGatewayRealDataFields(const QByteArray &body)
{
    QStringList keys;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return keys;
    QSet<QString> seen;
    for (const QJsonValue &entry : doc.object().value(QStringLiteral("data")).toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonObject object = entry.toObject();
        // QJsonObject runs through its keys in sorted order, so order of appearance holds between
        // objects only: [{"v":1,"q":0},{"t":2,"v":3}] gives q, v, t.
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() == QLatin1String("id") || seen.contains(it.key()))
                continue;
            seen.insert(it.key());
            keys.append(it.key());
        }
    }
    return keys;
}
