// Feeds arbitrary bytes to the widget and action file readers as if they were Lua files of the
// library: they must neither crash nor hang, whatever a file holds.
#include "fuzz_qt.h"
#include "widgetlib/actionlibrary.h"
#include "widgetlib/widgetmeta.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("fuzz_widget.lua"));
    if (!fuzz_write_file(path, data, size))
        return 0;
    const WidgetMeta meta = parseWidgetMetaFile(path);
    const ActionModuleMeta actions = parseActionModuleFile(path);
    (void)meta;
    (void)actions;
    return 0;
}
