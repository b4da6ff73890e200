#pragma once

#include "useraccount.h"

#include <QJsonArray>
#include <QList>
#include <QString>

// One user group of "user_permissions.json" with its users in order.
struct UserGroup {
    QString name;
    QList<UserAccount> users;

    // A group object of the file; elements of "users" that are not objects are skipped.
    static UserGroup fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    // The groups of a file array (elements that are not objects skipped) and back.
    static QList<UserGroup> listFromJson(const QJsonArray &array);
    static QJsonArray listToJson(const QList<UserGroup> &groups);

    bool operator==(const UserGroup &o) const { return name == o.name && users == o.users; }
};
