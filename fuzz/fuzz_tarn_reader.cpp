// Feeds arbitrary bytes to the ".tarn" reader the way loading a file does, then checks that
// what the writer makes of the result reads back to the same record.
#include "fuzz_qt.h"
#include "model/projectdata.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QJsonDocument doc;
    if (!fuzz_json(data, size, &doc) || !doc.isObject())
        return 0;
    const ProjectData first = projectFromJson(doc.object());
    // The first write may settle defaults and drop what the current form cannot hold; from
    // then on a write and a read must change nothing.
    const ProjectData second = projectFromJson(projectToJson(first));
    const QJsonObject written = projectToJson(second);
    const ProjectData third = projectFromJson(written);
    if (!(third == second) || projectToJson(third) != written) {
        std::fprintf(stderr, "project changed on a second write and read\n");
        std::abort();
    }
    // The file's text, put together from its parts on a large project, is the document's text.
    if (projectToJsonText(first) != QJsonDocument(projectToJson(first)).toJson(QJsonDocument::Indented)) {
        std::fprintf(stderr, "project file text differs from the document's text\n");
        std::abort();
    }
    return 0;
}
