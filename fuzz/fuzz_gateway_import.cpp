// Feeds arbitrary bytes to the reader of the gateway import text (a file or pasted text of
// "point id,variable name,type" lines): every entry has a point id and a known type, and the
// line the designer writes for an entry reads back as that entry.
#include "model/gatewayimport.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    static const QStringList types = {QStringLiteral("number"), QStringLiteral("string"), QStringLiteral("boolean"),
                                      QStringLiteral("list")};
    for (const GatewayImportEntry &entry : parseGatewayImportText(text)) {
        if (entry.pointId.isEmpty() || !types.contains(entry.type)) {
            std::fprintf(stderr, "entry without a point id or of an unknown type\n");
            std::abort();
        }
        const QList<GatewayImportEntry> again = parseGatewayImportText(gatewayImportLine(entry.pointId, entry.name));
        if (again.size() != 1 || again[0].pointId != entry.pointId || again[0].name != entry.name) {
            std::fprintf(stderr, "the written line of an entry reads back otherwise\n");
            std::abort();
        }
    }
    return 0;
}
