// Feeds arbitrary bytes to the point browser's readers of the gateway's HTTP replies: the point
// table ("/scada/getRealData" and its tree path) and the real-data reply that names the points'
// meta fields. Whatever the gateway answers, the readers give a tree or a reason, never a crash.
#include "model/gatewayreply.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<GatewayPointNode> nodes;
    QString why;
    const bool ok = parseGatewayPointTable(body, &nodes, &why);
    if (ok != why.isEmpty()) {
        std::fprintf(stderr, "a refused reply without a reason, or a read one with a reason\n");
        std::abort();
    }
    QStringList fields = parseGatewayRealDataFields(body);
    if (fields.removeDuplicates() != 0 || fields.contains(QStringLiteral("id"))) {
        std::fprintf(stderr, "meta fields repeated or holding the point id\n");
        std::abort();
    }
    return 0;
}
