// Feeds arbitrary bytes to the reader of a project's "alarm_config.json" as the alarm dialog reads
// it (an array of rules): every element gives a rule, and a rule written back reads the same.
#include "dialogs/alarmrule.h"
#include "fuzz_qt.h"

#include <QJsonArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QJsonDocument doc;
    if (!fuzz_json(data, size, &doc) || !doc.isArray())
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
