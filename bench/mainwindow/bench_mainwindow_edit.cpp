// Editing a large page in the designer window: select all, paste, delete, their undo and redo,
// align, distribute, group and ungroup, a nudge with many screens open and a tab switch. Every figure runs
// the command as the window's action does and then the event loop until it is idle, so queued
// work (tree refresh, global propagation) counts. Previews come from a fixed picture; the number
// of renders each step asked for is printed beside it.
//
//   bench_mainwindow_edit [widgets on the page] [other screens] [repetitions] [open]
//   open = 1: the big page's group in the project tree is unfolded, so the cards in its view are made and shown
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/gallery/demopage.h"
#include "docks/projectitemcard.h"
#include "docks/projecttreedock.h"
#include "benchenvironment.h"
#include "foundation/programenvironment.h"
#include "foundation/prompts.h"
#include "mainwindow/mainwindow.h"
#include "model/projectfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace
{

WidgetInstance widget(const QString &id, const QString &type, int x, int y, int w, int h)
{
    WidgetInstance i = demopage::make(id, type, x, y, w, h);
    i.properties = {{QStringLiteral("text"), id}, {QStringLiteral("bg_color"), QStringLiteral("#336699")}};
    return i;
}

// One big page (50 columns on a 60 x 45 pitch) and small ones, with a status bar as the global widget.
ProjectData editProject(int widgets, int others)
{
    ProjectData p;
    p.name = QStringLiteral("Edit");
    p.target.width = 3020;
    p.target.height = 45 * ((widgets + 49) / 50) + 20;
    for (int s = 0; s <= others; ++s) {
        ScreenData screen;
        screen.id = QStringLiteral("screen%1").arg(s);
        screen.name = QStringLiteral("Screen %1").arg(s);
        screen.order = s;
        const int n = s == 0 ? widgets : 10;
        for (int w = 0; w < n; ++w) {
            WidgetInstance inst = widget(QStringLiteral("s%1_w%2").arg(s).arg(w),
                                         w % 2 ? QStringLiteral("lv_label_basic") : QStringLiteral("lv_button_basic"),
                                         10 + (w % 50) * 60, 60 + (w / 50) * 45, 50, 36);
            inst.zOrder = w;
            screen.widgets.append(inst);
        }
        p.screens.append(screen);
    }
    WidgetInstance bar = widget(QStringLiteral("bar"), QStringLiteral("status_bar"), 0, 0, 3020, 48);
    bar.isGlobal = true;
    p.globalWidgets.append(bar);
    return p;
}

void settle()
{
    // Without exec() no event loop returns, so objects given to deleteLater would never go and
    // every later pass would walk them again; the window's own loop deletes them after each turn.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void selectPage(CanvasScene *scene, int count)
{
    scene->clearSelection();
    int n = 0;
    for (const WidgetInstance &inst : scene->instances()) {
        if (inst.isGlobal || n >= count)
            continue;
        if (CanvasItem *item = scene->itemForInstance(inst.instanceId))
            item->setSelected(true);
        ++n;
    }
    settle();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BenchEnvironment environment;
    const QStringList args = app.arguments();
    const int widgets = args.size() > 1 ? args.at(1).toInt() : 2000;
    const int others = args.size() > 2 ? args.at(2).toInt() : 29;
    const int reps = args.size() > 3 ? args.at(3).toInt() : 5;
    const bool treeOpen = args.size() > 4 && args.at(4).toInt() != 0;

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("edit.tarn"));
    if (!saveProjectFile(editProject(widgets, others), file))
        return 1;
    int renders = 0;
    const QImage cached(50, 36, QImage::Format_ARGB32);
    CanvasItem::setPreviewRenderer([&](const WidgetMeta &, const WidgetInstance &, int, int) {
        ++renders;
        return cached;
    });
    MainWindow w;
    w.resize(1280, 800);
    w.show();
    w.onOpenRecentProject(file);
    settle();
    for (int s = others; s >= 0; --s)
        w.activateScreenTab(QStringLiteral("screen%1").arg(s));
    settle();
    CanvasScene *scene = w.currentScene();
    if (!scene || w.screenTabMap().size() != others + 1)
        return 2;
    auto *tree = w.findChild<ProjectTreeDock *>();
    auto unfoldBigPage = [&] {
        if (!treeOpen || !tree)
            return;
        tree->setSectionExpanded(QStringLiteral("screens"), true);
        const ProjectTreeSection section = tree->section(QStringLiteral("screens"));
        if (auto *sub = section.body ? section.body->findChild<QToolButton *>() : nullptr)
            sub->setChecked(true);
        settle();
    };
    unfoldBigPage();
    if (treeOpen)
        std::printf("project tree: the big page's group unfolded, %d cards made\n",
                    tree ? int(tree->findChildren<ProjectItemCard *>().size()) : 0);

    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, int> rendersOf;
    int r = 0;
    auto timed = [&](const char *name, const std::function<void()> &step) {
        const int before = renders;
        QElapsedTimer t;
        t.start();
        step();
        settle();
        if (!times.count(name))
            order.push_back(name);
        times[name].push_back(t.nsecsElapsed() / 1e6);
        rendersOf[name] = renders - before;
        if (r == 0) { // the first round as it goes, for slow builds
            std::printf("    %-45s %9.2f ms\n", name, times[name].back());
            std::fflush(stdout);
        }
    };
    auto pageCount = [&] { return int(scene->instances().size()); };
    const int full = pageCount();
    for (r = 0; r < reps; ++r) {
        scene->clearSelection();
        settle();
        timed("select all", [&] { w.onSelectAll(); });
        w.onCopy();
        timed("paste (all selected)", [&] { w.onPaste(); });
        timed("undo of the paste, pasted still selected", [&] { w.onUndo(); });
        timed("redo of the paste", [&] { w.onRedo(); });
        w.onUndo();
        settle();
        w.onSelectAll();
        settle();
        timed("delete (all selected)", [&] { w.onDelete(); });
        timed("undo of the delete", [&] { w.onUndo(); });
        timed("redo of the delete", [&] { w.onRedo(); });
        w.onUndo();
        settle();
        selectPage(scene, widgets);
        timed("align left (all selected)", [&] { w.onAlignLeft(); });
        timed("undo of the align", [&] { w.onUndo(); });
        selectPage(scene, widgets);
        timed("distribute horizontally (all selected)", [&] { w.onAlignJustifyH(); });
        timed("undo of the distribute", [&] { w.onUndo(); });
        selectPage(scene, 2);
        timed("group 2 widgets", [&] { w.onGroup(); });
        timed("ungroup", [&] { w.onUngroup(); });
        timed("undo of the ungroup", [&] { w.onUndo(); });
        timed("undo of the group", [&] { w.onUndo(); });
        selectPage(scene, 1);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        timed("arrow-key nudge of one widget", [&] { QCoreApplication::sendEvent(scene, &right); });
        w.onUndo();
        settle();
        timed("switch to another tab", [&] { w.activateScreenTab(QStringLiteral("screen1")); });
        timed("switch back to the big page", [&] { w.activateScreenTab(QStringLiteral("screen0")); });
        // A switch rebuilds the tree with its groups folded.
        unfoldBigPage();
        if (pageCount() != full) {
            std::printf("page has %d items, expected %d\n", pageCount(), full);
            return 3;
        }
    }
    std::printf("page of %d widgets, %d other screens open, median of %d\n", widgets, others, reps);
    for (const std::string &name : order)
        std::printf("  %-45s %9.2f ms  (%d renders)\n", name.c_str(), median(times[name]), rendersOf[name]);
    return 0;
}
