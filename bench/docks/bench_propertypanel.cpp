// The property panel rebuilds its page on every selection change, and refreshes only the values
// when the new widget has the type already shown. Both run on the GUI thread under the pointer.
//
//   bench_propertypanel [repetitions]                  page build and selection-switch timings
//   bench_propertypanel --show widget|canvas|panel light|dark [ms]   the panel in a window (screenshots)
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/gallery/demopage.h"
#include "docks/propertypaneldock.h"
#include "foundation/designertheme.h"
#include "model/projectdata.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QGroupBox>
#include <QMainWindow>
#include <QPainter>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
using demopage::make;

// Sets only what every property needs; callers add the bindable and advanced flags and the options
// afterwards.
PropertyMeta prop(const QString &name, const QString &type, const QVariant &def, const QString &group,
                  const QString &label = QString())
{
    PropertyMeta p;
    p.name = name;
    p.type = type;
    p.defaultValue = def;
    p.group = group;
    p.label = label;
    return p;
}

// A widget type of n properties of every editor kind, in groups of ten, a third of them bindable.
WidgetMeta wideType(const QString &id, int n)
{
    WidgetMeta m;
    m.id = id;
    m.name = id;
    // enum stands twice in the eight kinds, at i % 8 of 5 and 7, so a quarter of a full cycle are
    // choice lists.
    const QStringList types = {"int", "number", "string", "boolean", "color", "enum", "code", "enum"};
    for (int i = 0; i < n; ++i) {
        const QString type = types[i % types.size()];
        PropertyMeta p = prop(QStringLiteral("p%1").arg(i), type, QVariant(), QStringLiteral("Group %1").arg(i / 10));
        // Lists come in two lengths: i = 5 and 21 get three options, while 7, 13 and 15 get eight.
        // The test for 5 modulo 16 can only meet an enum, since such an i is also 5 modulo 8.
        if (type == QLatin1String("enum"))
            for (int k = 0; k < (i % 16 == 5 ? 3 : 8); ++k)
                p.options << PropertyOption{QStringLiteral("o%1").arg(k), QString()};
        // The two flags overlap at times: property 6 is both bindable and advanced, 3 is only
        // bindable and 13 only advanced. Of 150 properties, 50 are bindable and 21 advanced.
        p.bindable = i % 3 == 0;
        p.advanced = i % 7 == 6;
        m.properties << p;
    }
    return m;
}

// The widget of the screenshots: geometry, bound data rows, a style group with a folded box. Its texts
// are those of the shipped widget files, so the metadata catalogue shows them as the designer does.
WidgetMeta demoType()
{
    WidgetMeta m;
    m.id = QStringLiteral("lv_bar_basic");
    m.name = QStringLiteral("Bar");
    m.type = QStringLiteral("bar");
    m.category = QStringLiteral("Data and Information Display");
    m.description = QStringLiteral("Shows a value as a filled bar");
    m.schemaVersion = QStringLiteral("1");
    m.version = QStringLiteral("1.0.0");
    PropertyMeta value = prop("value", "number", 50, "Data", "Value");
    value.bindable = true;
    PropertyMeta visible = prop("visible", "boolean", true, "Behaviour", "Visible");
    visible.bindable = true;
    PropertyMeta fill = prop("indicator_color", "color", "#2196f3", "Style", "Fill colour");
    fill.bindable = true;
    PropertyMeta radius = prop("radius", "int", 4, "Style", "Corner radius");
    radius.advanced = true;
    PropertyMeta border = prop("border_color", "color", "#3498db", "Style", "Border colour");
    border.advanced = true;
    PropertyMeta orient = prop("orientation", "enum", "auto", "Layout", "Orientation");
    orient.options = {{"auto", "Automatic"}, {"horizontal", "Horizontal"}, {"vertical", "Vertical"}};
    // The list copies the properties, so their flags and options have to be set before this point.
    // The Layout group is split on purpose of order: four entries lead and orientation comes last.
    m.properties = {prop("x", "int", 0, "Layout", "X"),
                    prop("y", "int", 0, "Layout", "Y"),
                    prop("width", "int", 0, "Layout", "Width"),
                    prop("height", "int", 0, "Layout", "Height"),
                    value,
                    visible,
                    prop("bg_color", "color", "#2d3a4a", "Style", "Track colour"),
                    fill,
                    radius,
                    border,
                    orient};
    return m;
}

// Its id has to match the widget id of the instance that runShow loads for the panel page.
WidgetMeta panelType()
{
    WidgetMeta m;
    m.id = QStringLiteral("notification_panel");
    m.name = QStringLiteral("Notification Panel");
    m.isScreenTypeWidget = true;
    m.hasIndependentCanvas = true;
    return m;
}

// Runs the queued events first, then destroys what they or earlier code gave to deleteLater.
// processEvents alone leaves those deletions pending when no event loop is running, and old
// editors would add up over thousands of switches.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Clearing is done with the scene's signals blocked, so listeners hear of one change, straight to
// the new widget, and not of an empty selection in between. Signals must be on again before
// setSelected, or the panel would miss the switch. The id must exist in the scene.
void select(CanvasScene *scene, const QString &id)
{
    scene->blockSignals(true);
    scene->clearSelection();
    scene->blockSignals(false);
    scene->itemForInstance(id)->setSelected(true);
}

// Sorts its own copy of the samples. It needs at least one, which the minimum of one repetition in
// main provides.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int runBench(int reps)
{
    // wide and wide2 have the same 150 properties but different ids, so going from one to the
    // other is a change of type with no change of size.
    const QList<WidgetMeta> metas = {wideType(QStringLiteral("wide"), 150), wideType(QStringLiteral("small"), 12),
                                     wideType(QStringLiteral("wide2"), 150)};
    CanvasScene scene;
    scene.setWidgetLibrary(metas);
    scene.loadInstances({make("a", "wide", 10, 10, 100, 40), make("b", "wide", 200, 10, 100, 40),
                         make("c", "small", 400, 10, 100, 40), make("d", "wide2", 600, 10, 100, 40)},
                        {});
    // The dock is never shown, so the figures cover building and updating the page, not painting
    // it.
    PropertyPanelDock dock;
    dock.resize(420, 900);
    dock.setScene(&scene);
    // Start-up work is finished here so that it does not fall into the first sample.
    settle();

    std::vector<double> build, diff, same;
    for (int r = 0; r < reps; ++r) {
        QElapsedTimer t;
        // A 150-property page from scratch: the other wide type first, so nothing is reused.
        select(&scene, "d");
        settle();
        // Only the work done inside select is counted for the build; the settle after it is
        // outside the timing, unlike in the two loops below.
        t.start();
        select(&scene, "a");
        build.push_back(t.nsecsElapsed() / 1e6);
        settle();

        t.restart();
        // Widget a is selected on entry and even steps pick c, so all 1000 steps change the type.
        // The last step, 999, leaves a selected again for the next loop.
        for (int i = 0; i < 1000; ++i) {
            select(&scene, i % 2 ? "a" : "c");
            settle();
        }
        // Nanoseconds to microseconds, then per switch: 500 ms for the loop gives 500 us.
        diff.push_back(t.nsecsElapsed() / 1e3 / 1000);

        t.restart();
        // Starts from a and goes to b first, so every step changes the widget but keeps the type
        // wide.
        for (int i = 0; i < 1000; ++i) {
            select(&scene, i % 2 ? "a" : "b");
            settle();
        }
        same.push_back(t.nsecsElapsed() / 1e3 / 1000);
    }
    std::printf("page of 150 properties, built:               %.2f ms\n", median(build));
    std::printf("switch between types (150 / 12 properties):  %.0f us per switch\n", median(diff));
    std::printf("switch within one type (150 properties):      %.0f us per switch\n", median(same));
    return 0;
}

// widget and panel are the page names tested for; any other name gives the canvas page, which has
// the same scene as widget but nothing selected.
int runShow(const QString &page, int theme, int ms)
{
    DesignerTheme::apply(theme);
    // The catalogues the designer installs at start, so the panel shows its start-up language.
    QTranslator ui, meta;
    // Installed before the dock is created, so texts translated during its construction are found.
    // A catalogue that fails to load is skipped and its texts stay untranslated. Both translators
    // live until exec returns.
    if (ui.load(QStringLiteral(":/i18n/FenTarn_zh_CN")))
        QCoreApplication::installTranslator(&ui);
    if (meta.load(QStringLiteral(":/i18n/FenTarn_meta_zh_CN")))
        QCoreApplication::installTranslator(&meta);
    auto *scene = new CanvasScene;
    ProjectData *project = new ProjectData;
    ScreenData s1, s2;
    s1.id = QStringLiteral("main");
    s1.name = QStringLiteral("主页面");
    s2.id = QStringLiteral("alarms");
    s2.name = QStringLiteral("报警");
    project->screens = {s1, s2};
    if (page == QLatin1String("panel")) {
        scene->setKind(CanvasScene::NotificationPanel);
        scene->setCanvasSize(800, 240);
        scene->setWidgetLibrary({panelType()});
        scene->loadInstances({make("panel", "notification_panel", 0, 0, 800, 240)}, {});
        // The root's item gone: the page of the panel's own settings.
        scene->removeInstanceItem(QStringLiteral("panel"));
    } else {
        scene->setCanvasSize(800, 480);
        scene->setBackgroundColor(QColor(QStringLiteral("#1e2a38")));
        scene->setWidgetLibrary({demoType()});
        WidgetInstance bar = make("level", "lv_bar_basic", 40, 60, 300, 30);
        // Three properties that demoType marks as bindable get names starting with $ in place of
        // plain values, which makes their rows show as bound.
        bar.properties.insert(QStringLiteral("value"), QStringLiteral("$tank_level"));
        bar.properties.insert(QStringLiteral("visible"), QStringLiteral("$pump_running.state"));
        bar.properties.insert(QStringLiteral("indicator_color"), QStringLiteral("$alarm_colour"));
        scene->loadInstances({bar}, {});
        // The value is the id of the second screen above, so the two have to stay the same.
        scene->setScreenConfigValue(QStringLiteral("left"), QStringLiteral("alarms"));
    }
    QMainWindow window;
    auto *view = new QGraphicsView(scene, &window);
    view->setBackgroundBrush(QColor(QStringLiteral("#303030")));
    window.setCentralWidget(view);
    auto *dock = new PropertyPanelDock(&window);
    // The project is handed over before the scene, so the dock already has it when the scene
    // arrives.
    dock->setProject(project);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->setScene(scene);
    window.resize(1280, 800);
    window.setWindowTitle(QStringLiteral("Property panel"));
    window.show();
    // Selection waits until the window has been up for 50 ms, and unfolding waits another 50 ms
    // for the page that the selection brings. An ms below about 100 would quit before the boxes
    // open. The captured locals stay valid because exec runs inside this function.
    QTimer::singleShot(50, &window, [&] {
        if (page == QLatin1String("widget"))
            scene->itemForInstance(QStringLiteral("level"))->setSelected(true);
        QTimer::singleShot(50, &window, [&] {
            // Checking a box unfolds it. The test on the parent's visibility leaves out boxes on
            // pages that are not showing.
            for (QGroupBox *box : dock->findChildren<QGroupBox *>())
                if (box->isCheckable() && box->parentWidget() && box->parentWidget()->isVisible())
                    box->setChecked(true);
        });
    });
    QTimer::singleShot(ms, qApp, &QApplication::quit);
    return qApp->exec();
}

} // namespace

int main(int argc, char **argv)
{
    const bool show = argc > 1 && QByteArray(argv[1]) == "--show";
    // Has to come before QApplication, which picks its platform on construction. A platform set by
    // the caller is kept, and --show uses the real display.
    if (!show && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A flat picture of the requested size stands for every preview, so rendering widgets adds
    // next to nothing to the timings.
    CanvasItem::setPreviewRenderer([](const WidgetMeta &, const WidgetInstance &, int w, int h) {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(QColor(QStringLiteral("#2196f3")));
        return img;
    });
    // Only the exact word dark selects theme 1; anything else, or no argument, gives the light
    // one.
    if (show)
        return runShow(argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("widget"),
                       argc > 3 && QByteArray(argv[3]) == "dark" ? 1 : 0, argc > 4 ? std::atoi(argv[4]) : 4000);
    return runBench(argc > 1 ? std::max(1, std::atoi(argv[1])) : 3);
}
