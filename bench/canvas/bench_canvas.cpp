// Opening a page builds one item per widget and the scene's indexes; the first paint then renders
// the widgets it shows through the runtime library. Both happen on the GUI thread when a tab opens.
// A page in a view is also timed the way the window paints it: the first paint, then the event
// loop until every preview is drawn, with the longest pause of the loop meanwhile.
//
//   bench_canvas [widgets] [repetitions]    timings of a page of that many widgets
//   bench_canvas --show [ms]                a demonstration page in a window for that long
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/canvasview.h"
#include "canvas/gallery/demopage.h"
#include "preview/lvglpreviewrenderer.h"
#include "widgetlib/widgetlibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsView>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

using demopage::make;

// A page of n widgets in storage form: plain widgets of every preview type, groups of four, tab
// containers with children on their three pages, and containers holding local children.
QList<WidgetInstance> bigPage(const QList<WidgetMeta> &metas, int n)
{
    QList<QString> plain;
    for (const WidgetMeta &m : metas)
        if (!m.isGlobal && !m.isContainer && !m.isScreenTypeWidget && !m.skipLvglPreview)
            plain.append(m.id);
    QList<WidgetInstance> out;
    int k = 0;
    auto next = [&]() { return QStringLiteral("w%1").arg(k++); };
    while (out.size() < n) {
        const int cell = out.size() % 64;
        const int x = (cell % 8) * 125, y = 50 + (cell / 8) * 85;
        switch ((out.size() / 7) % 4) {
        case 0: {
            const QString g = next();
            WidgetInstance grp = make(g, QStringLiteral("__group__"), x, y, 120, 80);
            grp.isGroup = true;
            grp.properties.insert(QStringLiteral("visible"), true);
            out.append(grp);
            for (int j = 0; j < 4; ++j)
                out.append(make(next(), plain[k % plain.size()], x + (j % 2) * 60, y + (j / 2) * 40, 58, 38, g));
            break;
        }
        case 1: {
            const QString t = next();
            WidgetInstance tabs = make(t, QStringLiteral("lv_tabview_basic"), x, y, 120, 80);
            tabs.properties.insert(QStringLiteral("tab_count"), 3);
            out.append(tabs);
            for (int j = 0; j < 3; ++j) {
                WidgetInstance c = make(next(), plain[k % plain.size()], 5, 46, 100, 30, t);
                c.coordinateMode = QStringLiteral("local");
                c.tabIndex = j;
                out.append(c);
            }
            break;
        }
        case 2: {
            const QString c = next();
            out.append(make(c, QStringLiteral("lv_container_basic"), x, y, 120, 80));
            WidgetInstance child = make(next(), plain[k % plain.size()], 10, 10, 100, 60, c);
            child.coordinateMode = QStringLiteral("local");
            out.append(child);
            break;
        }
        default:
            out.append(make(next(), plain[k % plain.size()], x, y, 120, 80));
        }
    }
    while (out.size() > n)
        out.removeLast();
    return out;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double paintMs(CanvasScene *scene)
{
    QImage img(scene->canvasSize(), QImage::Format_ARGB32);
    QPainter p(&img);
    QElapsedTimer t;
    t.start();
    scene->render(&p, QRectF(QPointF(0, 0), scene->canvasSize()), QRectF(QPointF(0, 0), scene->canvasSize()));
    return t.nsecsElapsed() / 1e6;
}

// n buttons on a grid of 40 columns; identical ones, or each with a label of its own.
QList<WidgetInstance> buttonPage(int n, bool identical)
{
    QList<WidgetInstance> out;
    for (int i = 0; i < n; ++i) {
        WidgetInstance b = make(QStringLiteral("b%1").arg(i), QStringLiteral("lv_button_basic"), (i % 40) * 110,
                                50 + (i / 40) * 50, 100, 40);
        b.properties.insert(QStringLiteral("label"),
                            identical ? QStringLiteral("Pump") : QStringLiteral("Pump %1").arg(i));
        out.append(b);
    }
    return out;
}

struct ViewPaint {
    double firstPaintMs = 0;
    int firstPaintRenders = 0;
    double completeMs = 0; // from the first paint to the last render
    int renders = 0;
    double longestPauseMs = 0;
};

// The page in a 1024x768 view at 100 %, its top-left corner shown (or all of it, zoomed out): one
// paint as the window does it, then the event loop until no preview has been rendered for a second.
ViewPaint paintInView(const QList<WidgetMeta> &metas, const QList<WidgetInstance> &page, QSize canvas,
                      bool wholePage = false)
{
    ViewPaint out;
    QElapsedTimer clock;
    qint64 lastRenderNs = 0;
    CanvasItem::setPreviewRenderer([&](const WidgetMeta &m, const WidgetInstance &i, int w, int h) {
        ++out.renders;
        QImage image = LvglPreviewRenderer::render(m, i, w, h, nullptr);
        lastRenderNs = clock.nsecsElapsed();
        return image;
    });
    CanvasScene scene;
    scene.setCanvasSize(canvas.width(), canvas.height());
    scene.setWidgetLibrary(metas);
    scene.loadInstances(page, {});
    // Shown empty first, so that the paint timed is the page's first.
    CanvasView view;
    view.resize(1024 + 2 * view.frameWidth(), 768 + 2 * view.frameWidth());
    view.show();
    QCoreApplication::processEvents();
    view.setScene(&scene);
    if (wholePage)
        view.fitInView(QRectF(QPointF(0, 0), QSizeF(canvas)), Qt::KeepAspectRatio);
    else
        view.centerOn(512, 384);
    clock.start();
    view.viewport()->repaint();
    out.firstPaintMs = clock.nsecsElapsed() / 1e6;
    out.firstPaintRenders = out.renders;

    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    qint64 lastTick = clock.nsecsElapsed();
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        out.longestPauseMs = std::max(out.longestPauseMs, (now - lastTick) / 1e6);
        lastTick = now;
        if (now - std::max(lastRenderNs, qint64(out.firstPaintMs * 1e6)) > 1'000'000'000 || now > 120'000'000'000)
            loop.quit();
    });
    ticker.start(1);
    loop.exec();
    out.completeMs = std::max(lastRenderNs / 1e6, out.firstPaintMs);
    CanvasItem::setPreviewRenderer({});
    return out;
}

void printViewPaint(const char *what, const ViewPaint &v)
{
    std::printf("  %s\n", what);
    std::printf("    first paint                                     %9.2f ms, %d renders\n", v.firstPaintMs,
                v.firstPaintRenders);
    std::printf("    until every preview is drawn                    %9.2f ms, %d renders\n", v.completeMs, v.renders);
    std::printf("    longest pause of the event loop meanwhile       %9.2f ms\n", v.longestPauseMs);
}

int runBench(const QList<WidgetMeta> &metas, int n, int reps)
{
    const QList<WidgetInstance> page = bigPage(metas, n);
    const QList<WidgetInstance> globals = {make(QStringLiteral("bar"), QStringLiteral("status_bar"), 0, 0, 1024, 40)};
    // Loading renders nothing; the paints that follow count the renderer's calls.
    int calls = 0;
    QImage cached(120, 80, QImage::Format_ARGB32);
    cached.fill(QColor(40, 120, 200)); // a picture, not whatever the allocation held
    CanvasItem::setPreviewRenderer([&](const WidgetMeta &, const WidgetInstance &, int, int) {
        ++calls;
        return cached;
    });
    std::vector<double> load, firstCached, again;
    for (int r = 0; r < reps; ++r) {
        CanvasScene scene;
        scene.setCanvasSize(1024, 768);
        scene.setWidgetLibrary(metas);
        QElapsedTimer t;
        t.start();
        scene.loadInstances(page, globals);
        load.push_back(t.nsecsElapsed() / 1e6);
        firstCached.push_back(paintMs(&scene));
        again.push_back(paintMs(&scene));
    }
    std::printf("page of %d widgets (+1 global bar), median of %d\n", n, reps);
    std::printf("  loadInstances (items, index, groups, tab pages)   %9.2f ms\n", median(load));
    std::printf("  first paint, previews from a cache (%d renders)  %9.2f ms\n", calls / reps, median(firstCached));
    std::printf("  repaint, nothing changed                          %9.2f ms\n", median(again));

    CanvasItem::setPreviewRenderer({});
    {
        CanvasScene scene;
        scene.setCanvasSize(1024, 768);
        scene.setWidgetLibrary(metas);
        scene.loadInstances(page, globals);
        const double real = paintMs(&scene);
        const double realAgain = paintMs(&scene);
        std::printf("  first paint through the runtime library           %9.2f ms\n", real);
        std::printf("  repaint after it, nothing changed                 %9.2f ms\n", realAgain);
    }

    printViewPaint("the same page in a 1024x768 view", paintInView(metas, page, QSize(1024, 768)));
    const QSize wide(40 * 110, 50 + (n + 39) / 40 * 50);
    printViewPaint("buttons of one look, a 4400-wide page, its corner in the view",
                   paintInView(metas, buttonPage(n, true), wide));
    printViewPaint("buttons each with its own label, the same page", paintInView(metas, buttonPage(n, false), wide));
    printViewPaint("the same, the whole page in the view (zoomed out)",
                   paintInView(metas, buttonPage(n, false), wide, true));

    int identicalRenders = 0;
    CanvasItem::setPreviewRenderer([&](const WidgetMeta &m, const WidgetInstance &i, int w, int h) {
        ++identicalRenders;
        return LvglPreviewRenderer::render(m, i, w, h, nullptr);
    });
    CanvasScene buttons;
    buttons.setCanvasSize(wide.width(), wide.height());
    buttons.setWidgetLibrary(metas);
    buttons.loadInstances(buttonPage(n, true), {});
    QImage all(wide, QImage::Format_ARGB32);
    QPainter p(&all);
    QElapsedTimer t;
    t.start();
    buttons.render(&p, QRectF(QPointF(0, 0), wide), QRectF(QPointF(0, 0), wide));
    std::printf("  %d buttons of one look, whole page drawn at once   %9.2f ms, %d renders\n", n,
                t.nsecsElapsed() / 1e6, identicalRenders);
    CanvasItem::setPreviewRenderer({});
    return 0;
}

int runShow(const QList<WidgetMeta> &metas, int ms)
{
    auto *scene = new CanvasScene;
    scene->setCanvasSize(800, 480);
    scene->setBackgroundColor(QColor(QStringLiteral("#1e2a33")));
    scene->setWidgetLibrary(metas);
    QList<WidgetInstance> globals;
    const QList<WidgetInstance> page = demopage::widgets(&globals);
    scene->loadInstances(page, globals);
    scene->itemForInstance(QStringLiteral("arc"))->setSelected(true);

    auto *view = new QGraphicsView(scene);
    view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    view->resize(920, 600);
    view->setWindowTitle(QStringLiteral("Canvas"));
    view->show();
    QTimer::singleShot(ms, qApp, &QApplication::quit);
    return qApp->exec();
}

} // namespace

int main(int argc, char **argv)
{
    const bool show = argc > 1 && QByteArray(argv[1]) == "--show";
    if (!show && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    QList<WidgetMeta> metas;
    if (!demopage::useRuntimeLibrary(QStringLiteral(TARN_PROGRAM_DIR), &metas))
        return 1;
    if (show)
        return runShow(metas, argc > 2 ? std::max(100, std::atoi(argv[2])) : 4000);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int reps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    return runBench(metas, n, reps);
}
