#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The gateway's HTTP replies the point browser reads.

// One node of the gateway's point table: a point when it has an id, else a folder of nodes.
struct GatewayPointNode {
    QString id;
    QString name;
    QString description;
    QList<GatewayPointNode> children;

    bool operator==(const GatewayPointNode &o) const
    {
        return id == o.id && name == o.name && description == o.description && children == o.children;
    }
};

// The nodes of a point-table reply: the objects of its "data" array, or the reply's object itself
// when that array is missing or empty; members that are not objects are skipped. False with the
// reason in *why for a body that is no JSON object.
bool parseGatewayPointTable(const QByteArray &body, QList<GatewayPointNode> *nodes, QString *why);

// The meta-field names of a real-data reply: the members other than "id" of the objects of its
// "data" array, each once, in order of appearance; empty for a body that is no JSON object.
QStringList parseGatewayRealDataFields(const QByteArray &body);
