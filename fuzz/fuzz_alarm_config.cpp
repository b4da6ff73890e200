// Feeds arbitrary bytes to the reader of a project's "alarm_config.json" as the alarm dialog reads
// it (an array of rules): every element gives a rule, and a rule written back reads the same.
#include "dialogs/alarmrule.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return 0;
    for (const QJsonValue &element : doc.array()) {
        const AlarmRule rule = AlarmRule::fromJson(element);
        if (AlarmRule::fromJson(rule.toJson()) != rule) {
            std::fprintf(stderr, "alarm rule changed on a write and read\n");
            std::abort();
        }
    }
    return 0;
}
