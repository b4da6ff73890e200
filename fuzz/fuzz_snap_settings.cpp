// Feeds arbitrary bytes to the reader of the per-user snap settings file ("snap" object of
// fentarn-snap.json): whatever the file holds, the settings read keep a grid and a threshold of at
// least 1 and write back to what they read.
#include "fuzz_qt.h"
#include "snap/core/snapsettings.h"

#include <QJsonObject>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QJsonDocument doc;
    if (!fuzz_json(data, size, &doc) || !doc.isObject())
        return 0;
    const SnapSettings read = SnapSettings::fromJson(doc.object().value(QStringLiteral("snap")).toObject());
    if (read.gridSize < 1 || read.snapThreshold < 1 || SnapSettings::fromJson(read.toJson()) != read) {
        std::fprintf(stderr, "snap settings out of range or changed on a write and read\n");
        std::abort();
    }
    return 0;
}
