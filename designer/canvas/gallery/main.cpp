// canvas_gallery: one page of a small project in a ScreenTab, in a light or a dark look.
//
//   canvas_gallery [--theme light|dark] [--page screen|panel|statusbar] [--screenshot file.png]
//
// "screen" is an ordinary page with the grid, the reserved status-bar band and a widget held
// mid-drag next to a neighbour, so the guide lines show; "panel" is the drop-down notification
// panel; "statusbar" is the status bar edited on its own page. Previews are drawn by the runtime
// library beside the program. --screenshot saves the tab and quits.
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/canvasview.h"
#include "canvas/gallery/demopage.h"
#include "canvas/screentab.h"
#include "foundation/designertheme.h"
#include "preview/lvglpreviewrenderer.h"
#include "snap/adsorbmanager.h"
#include "snap/renderguidelinehelper.h"
#include "widgetlib/widgetlibrary.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMouseEvent>
#include <QTimer>

#include <cstdio>

namespace
{

using demopage::make;

ScreenData screenPage()
{
    ScreenData s;
    s.id = QStringLiteral("main");
    s.bgColor = QStringLiteral("#1e2a33");
    s.width = 800;
    s.height = 480;
    s.widgets = demopage::widgets(nullptr);
    return s;
}

ScreenData panelPage()
{
    ScreenData s;
    s.id = QStringLiteral("panel");
    s.screenType = QStringLiteral("notification_panel");
    s.bgColor = QStringLiteral("#101820");
    s.width = 800;
    s.height = 300;
    WidgetInstance root = make(QStringLiteral("panel"), QStringLiteral("notification_panel"), 0, 0, 800, 300);
    root.properties.insert(QStringLiteral("radius"), 12);
    root.properties.insert(QStringLiteral("border_width"), 2);
    WidgetInstance label =
        make(QStringLiteral("msg"), QStringLiteral("lv_label_basic"), 32, 40, 400, 36, root.instanceId);
    label.properties.insert(QStringLiteral("text"), QStringLiteral("3 alarms acknowledged"));
    WidgetInstance bright =
        make(QStringLiteral("bright"), QStringLiteral("lv_slider_basic"), 32, 110, 480, 30, root.instanceId);
    WidgetInstance wifi =
        make(QStringLiteral("wifi"), QStringLiteral("lv_switch_basic"), 560, 104, 80, 40, root.instanceId);
    WidgetInstance ok =
        make(QStringLiteral("close"), QStringLiteral("lv_button_basic"), 32, 180, 160, 56, root.instanceId);
    ok.properties.insert(QStringLiteral("label"), QStringLiteral("Close"));
    s.widgets = {root, label, bright, wifi, ok};
    return s;
}

ScreenData statusBarPage(QList<WidgetInstance> *globals)
{
    ScreenData s;
    s.id = QStringLiteral("statusbar");
    s.screenType = QStringLiteral("status_bar");
    s.bgColor = QStringLiteral("#1e2a33");
    s.width = 800;
    s.height = 480;
    WidgetInstance bar = make(QStringLiteral("status"), QStringLiteral("status_bar"), 0, 0, 800, 40);
    bar.isGlobal = true;
    bar.properties.insert(QStringLiteral("position"), QStringLiteral("top"));
    *globals = {bar};
    return s;
}

void mouse(QWidget *vp, QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(p), vp->mapToGlobal(QPointF(p)), b, held, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
}

// Holds the LED mid-drag with its left edge 3 px right of the switch's, so the engine snaps it
// onto that edge and draws the guide.
void holdDrag(ScreenTab *tab)
{
    CanvasView *view = tab->view();
    QWidget *vp = view->viewport();
    const QPoint from = view->mapFromScene(QPointF(720, 100));
    mouse(vp, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 10; ++i)
        mouse(vp, QEvent::MouseMove, from + QPoint(-97 * i / 10, 0), Qt::NoButton, Qt::LeftButton);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption themeOption(QStringLiteral("theme"), QStringLiteral("light or dark"),
                                         QStringLiteral("theme"), QStringLiteral("light"));
    const QCommandLineOption pageOption(QStringLiteral("page"), QStringLiteral("screen, panel or statusbar"),
                                        QStringLiteral("page"), QStringLiteral("screen"));
    const QCommandLineOption shotOption(QStringLiteral("screenshot"), QStringLiteral("save the tab and quit"),
                                        QStringLiteral("file"));
    parser.addOptions({themeOption, pageOption, shotOption});
    parser.addHelpOption();
    parser.process(app);
    DesignerTheme::apply(parser.value(themeOption) == QLatin1String("dark") ? 1 : 0);
    DesignerTheme::applyApplicationFont();

    QList<WidgetMeta> metas;
    if (!demopage::useRuntimeLibrary(QStringLiteral(TARN_PROGRAM_DIR), &metas))
        return 1;

    const QString page = parser.value(pageOption);
    QList<WidgetInstance> globals;
    ScreenData data = page == QLatin1String("panel")       ? panelPage()
                      : page == QLatin1String("statusbar") ? statusBarPage(&globals)
                                                           : screenPage();
    auto *tab = new ScreenTab(data, QSize(800, 480), metas, globals);
    tab->setWindowTitle(QStringLiteral("Canvas"));
    tab->resize(920, 600);
    CanvasScene *scene = tab->scene();
    if (page == QLatin1String("screen")) {
        SnapSettings snap;
        snap.showGrid = true;
        scene->setSnapSettings(snap);
        // What the main window does for a project with a status bar at the top.
        scene->setStatusBarArea(QRectF(0, 0, 800, 40));
        scene->setSnapLine(QLineF(0, 40, 800, 40));
        AdsorbConfig config = scene->adsorbManager()->config();
        config.moveThrottleMs = 0;
        scene->adsorbManager()->setConfig(config);
    } else if (page == QLatin1String("statusbar")) {
        scene->setKind(CanvasScene::GlobalWidgetPage);
        scene->loadInstances({}, globals);
    }
    tab->applyTheme();
    tab->show();
    if (page == QLatin1String("screen"))
        holdDrag(tab);

    if (parser.isSet(shotOption)) {
        const QString file = parser.value(shotOption);
        QTimer::singleShot(300, &app, [tab, file] {
            const bool ok = tab->grab().save(file);
            std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "saved" : "could not save", qPrintable(file));
            qApp->exit(ok ? 0 : 1);
        });
    }
    const int rc = app.exec();
    delete tab;
    return rc;
}
