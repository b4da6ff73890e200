// A full rebuild of the project tree makes one card per widget and variable, each reading and
// rendering its SVG icon; the incremental refresh after one added widget touches one card.
//
//   bench_docks [repetitions]            timings on 20 screens, 2,000 widgets and 500 variables
//   bench_docks --show dark|light [text] [ms]   a demonstration project in a window for that long
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "docks/projecttreedock.h"
#include "docks/widgeticons.h"
#include "foundation/designerpalette.h"
#include "foundation/designertheme.h"
#include "foundation/programenvironment.h"
#include "model/projectdata.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

// bigProject and the icon timing both index this list modulo its size, so the ten types recur in a
// fixed order: widget 23 gets entry 3, lv_textarea_basic.
const QStringList types = {"lv_button_basic", "lv_label_basic",  "lv_chart_basic", "lv_textarea_basic",
                           "lv_led_basic",    "clock_label",     "trend_chart",    "valve",
                           "lv_digit_8seg",   "lv_custom_widget"};

// z sets the stacking order and also the place on a 10 x 10 grid that repeats after 100 widgets: z
// = 37 gives x = 490 and y = 120, and z = 137 lands on the same spot.
WidgetInstance make(const QString &id, const QString &type, const QString &name, int z)
{
    WidgetInstance w;
    w.instanceId = id;
    w.widgetId = type;
    w.name = name;
    w.zOrder = z;
    w.x = (z % 10) * 70;
    w.y = (z / 10 % 10) * 40;
    w.width = 60;
    w.height = 30;
    return w;
}

// k runs on across screens, so instance ids stay unique in the project, while i restarts and
// numbers the z order of each screen from 0. The division drops a remainder: 2000 widgets on 20
// screens make 100 each, but 10 on 3 would make 9 in all.
ProjectData bigProject(int screens, int widgets, int variables)
{
    ProjectData p;
    int k = 0;
    for (int s = 0; s < screens; ++s) {
        ScreenData screen;
        screen.id = QStringLiteral("screen%1").arg(s);
        screen.name = QStringLiteral("Screen %1").arg(s + 1);
        screen.order = s;
        for (int i = 0; i < widgets / screens; ++i, ++k)
            screen.widgets.append(
                make(QStringLiteral("w%1").arg(k), types.at(k % types.size()), QStringLiteral("widget %1").arg(k), i));
        p.screens.append(screen);
    }
    const QStringList sources = {"user", "system", "gateway"};
    const QStringList kinds = {"number", "string", "boolean", "list"};
    // Four types against three sources repeat only after twelve variables, so every pairing
    // occurs. The value is the plain index, whatever the type says.
    for (int i = 0; i < variables; ++i) {
        DataVariable v;
        v.id = QStringLiteral("v%1").arg(i);
        v.name = QStringLiteral("$var%1").arg(i);
        v.type = kinds.at(i % kinds.size());
        v.source = sources.at(i % sources.size());
        v.value = i;
        p.dataVariables.append(v);
    }
    return p;
}

// Takes a copy, so sorting leaves the caller's samples in order. v must not be empty; an even
// count gives the upper of the two middle values, index 2 of 4.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The caller owns the scene; both callers put it in a unique_ptr.
CanvasScene *sceneFor(const ScreenData &screen)
{
    auto *scene = new CanvasScene;
    scene->setCanvasSize(800, 480);
    scene->loadInstances(screen.widgets, {});
    return scene;
}

int show(const QString &theme, const QString &search, int ms)
{
    DesignerTheme::applyApplicationFont();
    DesignerTheme::apply(theme == QLatin1String("dark") ? 1 : 0);
    // Six widgets per screen: w0 to w5, w6 to w11 and w12 to w17. The fixed indexes below and the
    // card of w1 rely on that split.
    ProjectData p = bigProject(3, 18, 0);
    p.screens[2].screenType = QString();
    p.screens[0].name = QStringLiteral("Main");
    p.screens[1].name = QStringLiteral("Pumps");
    p.screens[2].name = QStringLiteral("Trends");
    p.screens[0].widgets[3].name = QStringLiteral("motor start");
    p.screens[1].widgets[2].name = QStringLiteral("Motor speed");
    // The children name the group's instance id, g, as their parent, so the three ids have to
    // change together.
    WidgetInstance group = make("g", "__group__", "Header bar", 0);
    group.isGroup = true;
    WidgetInstance clock = make("c", "clock_label", "clock", 1);
    clock.parentId = "g";
    WidgetInstance bell = make("b", "notification_panel", "alarm bell", 2);
    bell.parentId = "g";
    p.globalWidgets = {group, clock, bell};
    p.dataVariables = {makeCurrentLanguageVariable()};
    const QStringList names = {"$motorSpeed", "$tankLevel", "$pumpOn", "$recipe"};
    const QStringList kinds = {"number", "number", "boolean", "list"};
    for (int i = 0; i < names.size(); ++i) {
        DataVariable v;
        v.id = names.at(i);
        v.name = names.at(i);
        v.type = kinds.at(i);
        v.source = i == 1 ? QStringLiteral("gateway") : QStringLiteral("user");
        p.dataVariables.append(v);
    }
    // The dock is declared after the project and this scene, so it is destroyed before either of
    // them.
    std::unique_ptr<CanvasScene> scene(sceneFor(p.screens.first()));
    ProjectTreeDock dock;
    dock.setFloating(true);
    dock.setProject(&p);
    dock.setActiveScene(scene.get(), p.screens.first().id, p.screens.first().name);
    for (const QString &key : dock.sectionKeys())
        dock.setSectionExpanded(key, true);
    // Runs after the sections are expanded, over a list of buttons taken once. Buttons that carry
    // a fenRole property are left alone.
    for (QToolButton *sub : dock.contentWidget()->findChildren<QToolButton *>())
        if (sub->isEnabled() && !sub->property("fenRole").isValid())
            sub->setChecked(true);
    dock.setCurrentCard(dock.cardForInstance("w1"));
    dock.searchEdit()->setText(search);
    dock.resize(420, 760);
    dock.move(20, 20);
    dock.show();
    QTimer::singleShot(ms, qApp, &QApplication::quit);
    return qApp->exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ProgramEnvironment::setProgramDir(QStringLiteral(TARN_PROGRAM_DIR));
    CanvasItem::setPreviewRenderer([](const WidgetMeta &, const WidgetInstance &, int w, int h) {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(Qt::gray);
        return img;
    });
    // Silences every Qt message, warnings included, so that the output holds only the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const QStringList args = app.arguments();
    if (args.size() > 2 && args.at(1) == QLatin1String("--show"))
        return show(args.at(2), args.value(3), args.value(4, QStringLiteral("3000")).toInt());

    // Text that is not a number converts to 0 and is raised to one repetition, which keeps median
    // from getting an empty vector.
    const int reps = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 5;
    ProjectData project = bigProject(20, 2000, 500);
    std::unique_ptr<CanvasScene> scene(sceneFor(project.screens.first()));
    ProjectTreeDock dock;
    dock.resize(320, 800);
    // Filled once before the loop, so the first timed rebuild replaces existing cards just as the
    // later ones do.
    dock.setProject(&project);
    dock.setActiveScene(scene.get(), project.screens.first().id, project.screens.first().name);

    std::vector<double> rebuild, refresh;
    int added = 0;
    for (int r = 0; r < reps; ++r) {
        QElapsedTimer t;
        t.start();
        dock.setProject(&project);
        rebuild.push_back(t.nsecsElapsed() / 1e6);
        // Objects given to deleteLater are destroyed here, outside the timing. No event loop runs
        // in this mode, so without this call they would pile up from one repetition to the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The counter keeps each new id unique, as the scene keeps the widgets of earlier
        // repetitions. Adding comes before the restart, so creating the canvas item is not part of
        // the refresh figure.
        scene->addInstanceItem(make(QStringLiteral("new%1").arg(added++), "lv_label_basic", "added", 500 + r));
        t.restart();
        dock.refreshCards();
        refresh.push_back(t.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    std::vector<double> icons;
    for (int r = 0; r < reps; ++r) {
        QElapsedTimer t;
        t.start();
        // 2500 is the number of cards in the project, 2000 widgets plus 500 variables, so this
        // figure can be set against the full rebuild.
        for (int i = 0; i < 2500; ++i)
            loadWidgetIcon(widgetTypeIconName(types.at(i % types.size())), 32);
        icons.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("2500 icons alone:                                       %.1f ms (median of %d)\n", median(icons),
                reps);
    std::printf("full rebuild, 20 screens / 2000 widgets / 500 variables: %.1f ms (median of %d)\n", median(rebuild),
                reps);
    std::printf("incremental refresh after one added widget:            %.2f ms (median of %d)\n", median(refresh),
                reps);
    return 0;
}
