/*
 * Converts an alarm rule to and from its JSON object and compares two rules by value. Reading
 * fills gaps with defaults while writing puts out every member, so a sparse element becomes a
 * complete one after a load and a save. A new field has to be added to the reader, the writer and
 * the comparison alike.
 */
#include "alarmrule.h"

#include "model/projectjson.h"

AlarmRule AlarmRule::fromJson(const QJsonValue &value)
{
    // A value that is not an object becomes an empty one here, so the result is a default rule and
    // not a failure.
    const QJsonObject o = value.toObject();
    AlarmRule r;
    r.name = jsonText(o, QStringLiteral("name"));
    r.description = jsonText(o, QStringLiteral("description"));
    r.enabled = jsonBool(o, QStringLiteral("enabled"), true);
    r.alarmType = jsonText(o, QStringLiteral("alarmType"), QString::fromUtf8(kOutOfRange));
    // The fallbacks given here repeat the member initialisers of the struct; change both together.
    r.interval = jsonInt(o, QStringLiteral("interval"), 30);
    r.intervalUnit = jsonText(o, QStringLiteral("intervalUnit"), QStringLiteral("min"));
    // {"variable": "a.b"} yields relatedPointId "a.b", which toJson() then writes under
    // "relatedPointId" alone.
    r.relatedPointId = jsonText(o, QStringLiteral("relatedPointId"), jsonText(o, QStringLiteral("variable")));
    r.lowLow = jsonReal(o, QStringLiteral("lowLow"));
    r.low = jsonReal(o, QStringLiteral("low"));
    r.high = jsonReal(o, QStringLiteral("high"));
    r.highHigh = jsonReal(o, QStringLiteral("highHigh"));
    r.jitterDelayMs = jsonInt(o, QStringLiteral("jitterDelayMs"), 0);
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
    // The limits are compared exactly, with no tolerance: a limit computed as 0.1 + 0.2 does not
    // equal one entered as 0.3.
    return name == o.name && description == o.description && enabled == o.enabled && alarmType == o.alarmType &&
           interval == o.interval && intervalUnit == o.intervalUnit && relatedPointId == o.relatedPointId &&
           lowLow == o.lowLow && low == o.low && high == o.high && highHigh == o.highHigh &&
           jitterDelayMs == o.jitterDelayMs;
}
