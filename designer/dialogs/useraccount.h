#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// One user of "user_permissions.json". The password is kept in its stored form: a
// "pbkdf2-sha256$..." hash, "" for none, or (in files written before hashes) the clear text,
// which the next save hashes.
struct UserAccount {
    QString name;
    QString password;
    bool canManage = false;
    QString notes;

    // A user object of the file; missing or mistyped members take "" and false.
    static UserAccount fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    bool operator==(const UserAccount &o) const
    {
        return name == o.name && password == o.password && canManage == o.canManage && notes == o.notes;
    }
};
