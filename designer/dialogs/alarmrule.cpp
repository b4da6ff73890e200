#include "alarmrule.h"

#include <cmath>
#include <limits>

namespace
{

QString stringMember(const QJsonObject &o, const char *key, const QString &fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : fallback;
}

// A whole number within int; anything else (a fraction, a string of digits) takes the fallback.
int intMember(const QJsonObject &o, const char *key, int fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(d);
}

double doubleMember(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? v.toDouble() : 0.0;
}

} // namespace

AlarmRule AlarmRule::fromJson(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    AlarmRule r;
    r.name = stringMember(o, "name", QString());
    r.description = stringMember(o, "description", QString());
    const QJsonValue enabled = o.value(QLatin1String("enabled"));
    r.enabled = enabled.isBool() ? enabled.toBool() : true;
    r.alarmType = stringMember(o, "alarmType", QString::fromUtf8(kOutOfRange));
    r.interval = intMember(o, "interval", 30);
    r.intervalUnit = stringMember(o, "intervalUnit", QStringLiteral("min"));
    r.relatedPointId = stringMember(o, "relatedPointId", stringMember(o, "variable", QString()));
    r.lowLow = doubleMember(o, "lowLow");
    r.low = doubleMember(o, "low");
    r.high = doubleMember(o, "high");
    r.highHigh = doubleMember(o, "highHigh");
    r.jitterDelayMs = intMember(o, "jitterDelayMs", 0);
    return r;
}

QJsonObject AlarmRule::toJson() const
{
    QJsonObject o;
    o.insert(QLatin1String("name"), name);
    o.insert(QLatin1String("description"), description);
    o.insert(QLatin1String("enabled"), enabled);
    o.insert(QLatin1String("alarmType"), alarmType);
    o.insert(QLatin1String("interval"), interval);
    o.insert(QLatin1String("intervalUnit"), intervalUnit);
    o.insert(QLatin1String("relatedPointId"), relatedPointId);
    o.insert(QLatin1String("lowLow"), lowLow);
    o.insert(QLatin1String("low"), low);
    o.insert(QLatin1String("high"), high);
    o.insert(QLatin1String("highHigh"), highHigh);
    o.insert(QLatin1String("jitterDelayMs"), jitterDelayMs);
    return o;
}

bool AlarmRule::operator==(const AlarmRule &o) const
{
    return name == o.name && description == o.description && enabled == o.enabled && alarmType == o.alarmType &&
           interval == o.interval && intervalUnit == o.intervalUnit && relatedPointId == o.relatedPointId &&
           lowLow == o.lowLow && low == o.low && high == o.high && highHigh == o.highHigh &&
           jitterDelayMs == o.jitterDelayMs;
}
