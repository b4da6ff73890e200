#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// One rule of "alarm_config.json": a watched data variable, the kind of alarm, an interval, four
// limits and a debounce delay. The designer only stores rules; the device scripts evaluate them.
struct AlarmRule {
    QString name;
    QString description;
    bool enabled = true;
    QString alarmType = QString::fromUtf8(kOutOfRange); // the kind's source text, in any UI language
    int interval = 30;
    QString intervalUnit = QStringLiteral("min"); // "sec", "min" or "hour"
    QString relatedPointId;                       // the variable reference as the picker returns it
    double lowLow = 0;
    double low = 0;
    double high = 0;
    double highHigh = 0;
    int jitterDelayMs = 0;

    // The two kinds as the file stores them.
    static constexpr const char *kOutOfRange = "点值超出范围";
    static constexpr const char *kQualityNotGood = "质量不为 Good";

    // The rule an element of the file array stands for; missing or mistyped members take the
    // defaults above ("variable" stands in for a missing "relatedPointId").
    static AlarmRule fromJson(const QJsonValue &value);
    // The twelve members, values as held.
    QJsonObject toJson() const;

    bool operator==(const AlarmRule &o) const;
    bool operator!=(const AlarmRule &o) const { return !(*this == o); }
};
