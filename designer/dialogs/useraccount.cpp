#include "useraccount.h"

namespace
{
QString stringMember(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}
} // namespace

UserAccount UserAccount::fromJson(const QJsonObject &object)
{
    UserAccount user;
    user.name = stringMember(object, "name");
    user.password = stringMember(object, "password");
    const QJsonValue canManage = object.value(QLatin1String("canManage"));
    user.canManage = canManage.isBool() && canManage.toBool();
    user.notes = stringMember(object, "notes");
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
