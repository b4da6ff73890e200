/*
 * Converts user groups to and from the JSON array of the permissions file, leaving each user to
 * UserAccount and keeping the order of groups and users both ways.
 */
#include "usergroup.h"

#include "model/projectjson.h"

UserGroup UserGroup::fromJson(const QJsonObject &object)
{
    UserGroup group;
    group.name = jsonText(object, QStringLiteral("name"));
    // A missing "users" member, or one that is not an array, gives an empty array here, so the
    // group still loads, without users.
    const QJsonArray users = object.value(QLatin1String("users")).toArray();
    for (const QJsonValue &u : users)
        if (u.isObject())
            group.users.append(UserAccount::fromJson(u.toObject()));
    return group;
}

QJsonObject UserGroup::toJson() const
{
    QJsonArray array;
    for (const UserAccount &user : users)
        array.append(user.toJson());
    QJsonObject o;
    o.insert(QLatin1String("name"), name);
    o.insert(QLatin1String("users"), array);
    return o;
}

QList<UserGroup> UserGroup::listFromJson(const QJsonArray &array)
{
    QList<UserGroup> groups;
    for (const QJsonValue &g : array)
        if (g.isObject())
            groups.append(fromJson(g.toObject()));
    return groups;
}

QJsonArray UserGroup::listToJson(const QList<UserGroup> &groups)
{
    QJsonArray array;
    for (const UserGroup &group : groups)
        array.append(group.toJson());
    return array;
}
