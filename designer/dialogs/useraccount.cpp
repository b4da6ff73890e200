/*
 * Converts one user between its JSON object and the struct; both directions spell the same four
 * member names, so a change to one must be made in the other or the value is lost.
 */
#include "useraccount.h"

#include "model/projectjson.h"

UserAccount UserAccount::fromJson(const QJsonObject &object)
{
    UserAccount user;
    user.name = jsonText(object, QStringLiteral("name"));
    user.password = jsonText(object, QStringLiteral("password"));
    user.canManage = jsonBool(object, QStringLiteral("canManage"), false);
    user.notes = jsonText(object, QStringLiteral("notes"));
    return user;
}

QJsonObject UserAccount::toJson() const
{
    QJsonObject o;
    o.insert(QLatin1String("name"), name);
    o.insert(QLatin1String("password"), password);
    o.insert(QLatin1String("canManage"), canManage);
    o.insert(QLatin1String("notes"), notes);
    return o;
}
