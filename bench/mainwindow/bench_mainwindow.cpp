// Opening a project in the designer: the file is read, the window's record and docks are filled
// and a tab with its scene is built for every page, then the current page is painted. Previews
// come from a cache here; the runtime library's renders of the first page are timed apart.
//
//   bench_mainwindow [screens] [widgets per screen]   timings (default 100 x 100 = 10,000 widgets)
//   bench_mainwindow --show [ms]                      a small project in the window for that long
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/gallery/demopage.h"
#include "benchenvironment.h"
#include "canvas/canvasview.h"
#include "canvas/screentab.h"
#include "foundation/programenvironment.h"
#include "foundation/prompts.h"
#include "mainwindow/mainwindow.h"
#include "preview/lvglpreviewrenderer.h"
#include "model/projectfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace
{

// Buttons and labels in a grid with a text, a colour and a variable reference each, the size of
// the model benchmark's project.
ProjectData bigProject(int screens, int perScreen)
{
    ProjectData p;
    p.name = QStringLiteral("Bench");
    for (int s = 0; s < screens; ++s) {
        ScreenData screen;
        screen.id = QStringLiteral("screen%1").arg(s);
        screen.name = QStringLiteral("Screen %1").arg(s);
        screen.order = s;
        for (int w = 0; w < perScreen; ++w) {
            WidgetInstance inst =
                demopage::make(QStringLiteral("s%1_w%2").arg(s).arg(w),
                               w % 2 ? QStringLiteral("lv_label_basic") : QStringLiteral("lv_button_basic"),
                               (w % 10) * 100, 10 + (w / 10) * 58, 96, 52);
            inst.zOrder = w;
            inst.properties = {{QStringLiteral("text"), QStringLiteral("$tag%1").arg(w % 100)},
                               {QStringLiteral("bg_color"), QStringLiteral("#336699")}};
            screen.widgets.append(inst);
        }
        p.screens.append(screen);
    }
    return p;
}

ProjectData showProject()
{
    ProjectData p;
    p.name = QStringLiteral("Line 2");
    ScreenData main;
    main.id = QStringLiteral("main");
    main.name = QStringLiteral("Overview");
    main.bgColor = QStringLiteral("#20252B");
    WidgetInstance title = demopage::make(QStringLiteral("title"), QStringLiteral("lv_label_basic"), 40, 70, 360, 40);
    title.properties.insert(QStringLiteral("text"), QStringLiteral("Line 2 overview"));
    main.widgets = {title,
                    demopage::make(QStringLiteral("start"), QStringLiteral("lv_button_basic"), 40, 140, 160, 60),
                    demopage::make(QStringLiteral("stop"), QStringLiteral("lv_button_basic"), 220, 140, 160, 60),
                    demopage::make(QStringLiteral("speed"), QStringLiteral("lv_slider_basic"), 40, 240, 340, 30),
                    demopage::make(QStringLiteral("level"), QStringLiteral("lv_bar_basic"), 40, 300, 340, 30),
                    demopage::make(QStringLiteral("gauge"), QStringLiteral("lv_arc_basic"), 480, 120, 220, 220)};
    main.widgets[1].properties.insert(QStringLiteral("text"), QStringLiteral("Start"));
    main.widgets[2].properties.insert(QStringLiteral("text"), QStringLiteral("Stop"));
    ScreenData second = main;
    second.id = QStringLiteral("alarms");
    second.name = QStringLiteral("Alarms");
    second.order = 1;
    for (WidgetInstance &w : second.widgets)
        w.instanceId += QStringLiteral("_2");
    ScreenData bar;
    bar.id = QStringLiteral("bar");
    bar.name = QStringLiteral("Status Bar");
    bar.order = 2;
    bar.screenType = QStringLiteral("status_bar");
    bar.width = 1024;
    bar.height = 48;
    WidgetInstance band = demopage::make(QStringLiteral("band"), QStringLiteral("status_bar"), 0, 0, 1024, 48);
    band.properties.insert(QStringLiteral("position"), QStringLiteral("top"));
    band.properties.insert(QStringLiteral("thickness"), 48);
    bar.widgets = {band};
    p.screens = {main, second, bar};
    return p;
}

// The event loop until a pass of it handles nothing for 250 ms; the time up to that pass.
double runUntilIdleMs()
{
    QElapsedTimer t, quiet;
    t.start();
    double busyUntil = 0;
    quiet.start();
    while (quiet.elapsed() < 250) {
        QElapsedTimer pass;
        pass.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (pass.nsecsElapsed() > 2000000) { // a pass that did real work
            busyUntil = t.nsecsElapsed() / 1e6;
            quiet.restart();
        }
    }
    return busyUntil;
}

double paintMs(CanvasScene *scene)
{
    QImage img(scene->canvasSize(), QImage::Format_ARGB32);
    QPainter painter(&img);
    QElapsedTimer t;
    t.start();
    scene->render(&painter, QRectF(QPointF(0, 0), scene->canvasSize()), QRectF(QPointF(0, 0), scene->canvasSize()));
    return t.nsecsElapsed() / 1e6;
}

int runBench(int screens, int perScreen)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.tarn"));
    if (!saveProjectFile(bigProject(screens, perScreen), file))
        return 1;
    int renders = 0;
    const QImage cached(96, 52, QImage::Format_ARGB32);
    CanvasItem::setPreviewRenderer([&](const WidgetMeta &, const WidgetInstance &, int, int) {
        ++renders;
        return cached;
    });
    MainWindow w;
    w.resize(1280, 800);
    w.show();
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    ProjectData read;
    loadProjectFile(&read, file);
    const double readMs = t.nsecsElapsed() / 1e6;
    t.restart();
    w.onOpenRecentProject(file);
    const double openMs = t.nsecsElapsed() / 1e6;
    // The window is usable once the work the open queued has run: the event loop until it is idle
    // (the dock layout waits on a short timer, so idle means no event for a while).
    const double usableMs = openMs + runUntilIdleMs();
    CanvasScene *scene = w.currentScene();
    if (!scene || w.screenTabMap().size() != screens)
        return 2;
    const double firstMs = paintMs(scene);
    const double againMs = paintMs(scene);
    std::printf("project of %d screens x %d widgets = %d widgets\n", screens, perScreen, screens * perScreen);
    std::printf("  read the file (loadProjectFile alone)                  %9.1f ms\n", readMs);
    std::printf("  open: read, loadProjectIntoUi, %d tabs, layout         %9.1f ms\n", screens, openMs);
    std::printf("  open through the first event-loop pass, until idle     %9.1f ms\n", usableMs);
    std::printf("  first paint of the current page, cached (%d renders)  %9.1f ms\n", renders, firstMs);
    std::printf("  repaint, nothing changed                               %9.1f ms\n", againMs);

    // The compile command as the user runs it; the Lua runtime comes from the build's program folder.
    t.restart();
    const bool compiled = w.onCompileProject();
    const double compileMs = t.nsecsElapsed() / 1e6;
    std::printf("  compile: write back, save, deploy, generate            %9.1f ms%s\n", compileMs,
                compiled ? "" : " (failed)");

    // The runtime library's renders, apart: a fresh window on the real renderer.
    CanvasItem::setPreviewRenderer({});
    LvglPreviewRenderer::resetBindingForTesting(QStringLiteral(TARN_PROGRAM_DIR));
    QString error;
    if (!LvglPreviewRenderer::resolveRenderFunction(&error)) {
        std::printf("  no runtime library: %s\n", qPrintable(error));
        return 0;
    }
    MainWindow real;
    real.onOpenRecentProject(file);
    QCoreApplication::processEvents();
    std::printf("  first paint through the runtime library                %9.1f ms\n", paintMs(real.currentScene()));
    return 0;
}

int runShow(int ms)
{
    LvglPreviewRenderer::resetBindingForTesting(QStringLiteral(TARN_PROGRAM_DIR));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("line2.tarn"));
    if (!saveProjectFile(showProject(), file))
        return 1;
    auto *w = new MainWindow;
    w->show();
    w->onOpenRecentProject(file);
    // The status-bar page's tab is closed so the band shows on the two ordinary pages.
    w->closeScreenTab(QStringLiteral("bar"));
    w->activateScreenTab(QStringLiteral("main"));
    // The whole canvas in view, band included.
    QTimer::singleShot(1500, w, [w] {
        for (int i = 0; i < 3; ++i)
            if (CanvasView *view = w->currentCanvasView())
                view->zoomOut();
    });
    QTimer::singleShot(ms, qApp, [w] {
        delete w;
        qApp->quit();
    });
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BenchEnvironment environment;
    const QStringList args = app.arguments();
    int result = 0;
    if (args.size() > 1 && args.at(1) == QLatin1String("--show"))
        result = runShow(args.size() > 2 ? args.at(2).toInt() : 5000);
    else
        result = runBench(args.size() > 1 ? args.at(1).toInt() : 100, args.size() > 2 ? args.at(2).toInt() : 100);
    return result;
}
