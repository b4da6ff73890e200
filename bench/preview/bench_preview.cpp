// The canvas renders a preview whenever an item's picture is out of date, on the GUI thread, so
// one preview must take a few milliseconds at most and a long session of them must not grow.
//
//   bench_preview [runs per type] [previews in a row]
#include "preview/lvglpreviewrenderer.h"
#include "model/widgetinstance.h"
#include "widgetlib/widgetlibrary.h"
#include "widgetlib/widgetmeta.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

long rssKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : -1;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int longRun = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;

    // Types that cannot render yet log their errors at debug level; keep the table readable.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    LvglPreviewRenderer::resetBindingForTesting(QStringLiteral(TARN_PROGRAM_DIR));
    QString error;
    if (!LvglPreviewRenderer::resolveRenderFunction(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QList<WidgetMeta> metas = scanWidgetLibrary(QStringLiteral(TARN_PROGRAM_DIR "/lua/widgets"));
    metas.erase(std::remove_if(metas.begin(), metas.end(), [](const WidgetMeta &m) { return m.skipLvglPreview; }),
                metas.end());
    if (metas.isEmpty()) {
        std::fprintf(stderr, "no widget types in %s\n", TARN_PROGRAM_DIR "/lua/widgets");
        return 1;
    }

    std::printf("%-28s %9s %9s %9s  %s\n", "type", "size", "median ms", "max ms", "result");
    for (const WidgetMeta &m : metas) {
        std::vector<double> ms;
        bool ok = true;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            ok = !LvglPreviewRenderer::render(m, WidgetInstance(), m.defaultSize.width(), m.defaultSize.height())
                      .isNull();
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        const QString size = QStringLiteral("%1x%2").arg(m.defaultSize.width()).arg(m.defaultSize.height());
        std::printf("%-28s %9s %9.3f %9.3f  %s\n", qPrintable(m.id), qPrintable(size), ms[ms.size() / 2], ms.back(),
                    ok ? "picture" : "error");
    }

    const long before = rssKiB();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < longRun; ++i) {
        const WidgetMeta &m = metas[i % metas.size()];
        (void)LvglPreviewRenderer::render(m, WidgetInstance(), m.defaultSize.width(), m.defaultSize.height());
    }
    const double total = t.nsecsElapsed() / 1e6;
    const long after = rssKiB();
    std::printf("%d previews in a row: %.1f ms (%.3f ms each); RSS %ld KiB before, %ld KiB after (%+ld KiB)\n", longRun,
                total, total / longRun, before, after, after - before);
    return 0;
}
