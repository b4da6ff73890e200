// Scanning the widget library: the designer does it on the GUI thread at start-up and at every
// reload, so it must stay well below what a user would notice.
#include "widgetlib/actionlibrary.h"
#include "widgetlib/luaruntimefolder.h"
#include "widgetlib/widgetlibrary.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace
{

QString shippedWidgets()
{
    return widgetLibraryDir(QStringLiteral(TARN_PROGRAM_DIR));
}

// A library of `count` widget files made from the shipped ones, spread over eight category
// folders with two levels of nesting, each file with its own id.
struct GeneratedLibrary {
    QTemporaryDir dir;

    explicit GeneratedLibrary(int count)
    {
        QStringList sources;
        QDirIterator it(shippedWidgets(), {QStringLiteral("*.lua")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            sources.append(it.next());
        sources.sort();
        QList<QByteArray> texts;
        for (const QString &path : sources) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            texts.append(f.readAll());
        }
        const QRegularExpression firstId(QStringLiteral("id = \"([^\"]*)\""));
        for (int i = 0; i < count && !texts.isEmpty(); ++i) {
            QString text = QString::fromUtf8(texts.at(i % texts.size()));
            const QRegularExpressionMatch m = firstId.match(text);
            text.replace(m.capturedStart(1), m.capturedLength(1), QStringLiteral("gen_%1").arg(i));
            const QString folder = dir.path() + QStringLiteral("/cat%1/sub%2").arg(i % 8).arg(i % 3);
            QDir().mkpath(folder);
            QFile out(folder + QStringLiteral("/w%1.lua").arg(i));
            out.open(QIODevice::WriteOnly);
            out.write(text.toUtf8());
        }
    }
};

void BM_ScanGeneratedLibrary(benchmark::State &state)
{
    GeneratedLibrary library(int(state.range(0)));
    for (auto _ : state) {
        const QList<WidgetMeta> metas = scanWidgetLibrary(library.dir.path());
        if (metas.size() != state.range(0))
            state.SkipWithError("not every generated file was read");
        benchmark::DoNotOptimize(metas);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScanGeneratedLibrary)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ScanShippedLibrary(benchmark::State &state)
{
    const QString dir = shippedWidgets();
    for (auto _ : state) {
        const QList<WidgetMeta> metas = scanWidgetLibrary(dir);
        benchmark::DoNotOptimize(metas);
        benchmark::DoNotOptimize(groupWidgetMetasByCategory(metas));
    }
}
BENCHMARK(BM_ScanShippedLibrary)->Unit(benchmark::kMillisecond);

void BM_ScanShippedActions(benchmark::State &state)
{
    const QString dir = actionLibraryDir(QStringLiteral(TARN_PROGRAM_DIR));
    for (auto _ : state)
        benchmark::DoNotOptimize(scanActionLibrary(dir));
}
BENCHMARK(BM_ScanShippedActions)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
