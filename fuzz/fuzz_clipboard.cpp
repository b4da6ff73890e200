// Feeds arbitrary bytes to the reader of the widget clipboard document, which any program can put
// on the system clipboard: it must neither crash nor hang, and what it makes of a document must
// survive a copy and a paste unchanged from the first copy on.
#include "model/clipboardformat.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<WidgetInstance> pasted = widgetInstancesFromClipboard(bytes);
    if (pasted.isEmpty())
        return 0;
    const QList<WidgetInstance> again = widgetInstancesFromClipboard(widgetInstancesToClipboard(pasted));
    const QByteArray copied = widgetInstancesToClipboard(again);
    const QList<WidgetInstance> third = widgetInstancesFromClipboard(copied);
    if (third != again || widgetInstancesToClipboard(third) != copied) {
        std::fprintf(stderr, "widgets changed on a second copy and paste\n");
        std::abort();
    }
    return 0;
}
