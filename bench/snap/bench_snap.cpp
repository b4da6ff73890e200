// Time per computed drag move of the snap engine, and of the scene's own snap rule, on a
// screen of 2,000 widgets.
#include "fakesnapsource.h"
#include "snap/core/adsorbengine.h"
#include "snap/core/scenesnap.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr int kColumns = 50;
constexpr int kRows = 40; // 2,000 widgets of 40x30 on a 60x45 pitch, 3000 x 1800 px

QRectF widgetRect(int i)
{
    return QRectF((i % kColumns) * 60.0, (i / kColumns) * 45.0, 40, 30);
}

struct Screen {
    FakeSnapSource source;
    AdsorbEngine engine{&source};
    QList<SnapItem> dragged;

    explicit Screen(int draggedCount)
    {
        source.canvas = QSizeF(kColumns * 60.0, kRows * 45.0);
        for (int i = 0; i < kColumns * kRows; ++i)
            engine.itemAdded(source.add(QStringLiteral("w%1").arg(i), widgetRect(i)));
        // The dragged block: the first widgets of the top rows, five to a row.
        for (int i = 0; i < draggedCount; ++i)
            dragged << source.items.value(QStringLiteral("w%1").arg((i / 5) * kColumns + i % 5));
    }
};

// Every move is computed: the clock advances past the throttle each time.
void ComputedMove(benchmark::State &state)
{
    Screen s(int(state.range(0)));
    const QPointF press(20, 15);
    qint64 now = 0;
    s.engine.beginDrag(s.dragged, {}, press, now);
    int step = 0;
    for (auto _ : state) {
        // A path across the whole screen, off the widget pitch so the candidates vary.
        const QPointF d((step * 37) % 2600 + 0.5, (step * 23) % 1500 + 0.25);
        ++step;
        for (const SnapItem &item : std::as_const(s.dragged))
            s.source.items[item.instanceId].rect = item.rect.translated(d);
        now += 17;
        const AdsorbMoveOutcome out = s.engine.moveDrag(press + d, now);
        benchmark::DoNotOptimize(out.correction);
    }
    state.SetLabel(QStringLiteral("%1 dragged, 2000 indexed").arg(s.dragged.size()).toStdString());
}
BENCHMARK(ComputedMove)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// The scene's own rule compares against every other widget, without an index.
void SnapPositionAllCandidates(benchmark::State &state)
{
    QList<QRectF> others;
    for (int i = 0; i < kColumns * kRows; ++i)
        others << widgetRect(i);
    const SnapSettings settings;
    int step = 0;
    for (auto _ : state) {
        const QPointF proposed((step * 37) % 2600 + 0.5, (step * 23) % 1500 + 0.25);
        ++step;
        const SnapResult r = snapPosition(settings, QSizeF(40, 30), proposed, others, false);
        benchmark::DoNotOptimize(r.pos);
    }
}
BENCHMARK(SnapPositionAllCandidates)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
