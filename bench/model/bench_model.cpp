// Times saving, loading and compiling projects of growing size, to show that each step
// stays near linear in the number of widgets. Usage: bench_model [screens] [widgets per screen]
// (default 100 x 100; the smaller sizes 10% and 30% of the screens are timed first).

#include "model/compileprojectfile.h"
#include "model/compiletolua.h"
#include "model/projectdata.h"
#include "model/projectfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

// Everything is derived from the loop indices, so the same arguments give the same project, and
// each widget carries the same kinds of data. The work per widget therefore stays about even as
// the project grows.
ProjectData makeProject(int screens, int widgetsPerScreen)
{
    ProjectData p;
    p.name = QStringLiteral("Bench");
    // These names pair with the "$tag" references below, which use w % 100. Lower this count and
    // some widgets would refer to variables that are not in the project.
    for (int v = 0; v < 100; ++v) {
        DataVariable var;
        var.id = QStringLiteral("var%1").arg(v);
        var.name = QStringLiteral("tag%1").arg(v);
        var.value = v * 1.5;
        p.dataVariables.append(var);
    }
    for (int s = 0; s < screens; ++s) {
        ScreenData screen;
        screen.id = QStringLiteral("screen%1").arg(s);
        screen.name = QStringLiteral("Screen %1").arg(s);
        screen.order = s;
        for (int w = 0; w < widgetsPerScreen; ++w) {
            WidgetInstance inst;
            inst.instanceId = QStringLiteral("s%1_w%2").arg(s).arg(w);
            inst.widgetId = w % 2 ? QStringLiteral("lv_label_basic") : QStringLiteral("lv_button_basic");
            inst.name = QStringLiteral("Widget %1").arg(w);
            // Ten columns on an 80 x 48 pitch: widget 23 lands at x = 240, y = 96. The 76 x 44
            // size leaves a gap of 4 between neighbours.
            inst.x = (w % 10) * 80;
            inst.y = (w / 10) * 48;
            inst.width = 76;
            inst.height = 44;
            inst.zOrder = w;
            // The values mix strings, an integer, a double, a boolean and a nested map, so saving
            // and loading handle more than plain text.
            inst.properties = {
                {QStringLiteral("text"), QStringLiteral("$tag%1").arg(w % 100)},
                {QStringLiteral("bg_color"), QStringLiteral("#336699")},
                {QStringLiteral("font_size"), 16},
                {QStringLiteral("opacity"), 0.85},
                {QStringLiteral("checked"), false},
                {QStringLiteral("style"), QVariantMap{{QStringLiteral("radius"), 4}, {QStringLiteral("border"), 1}}}};
            EventAction action;
            action.id = QStringLiteral("a_%1").arg(inst.instanceId);
            action.type = QStringLiteral("set_variable");
            action.targetId = QStringLiteral("$tag%1").arg(w % 100);
            action.params = {{QStringLiteral("property"), QStringLiteral("value")}, {QStringLiteral("value"), w}};
            action.conditionalValues = {{QStringLiteral("tag1 > 5"), QStringLiteral("1"), QStringLiteral("high")},
                                        {QStringLiteral("true"), QStringLiteral("0"), QString()}};
            EventBinding binding;
            binding.eventName = QStringLiteral("clicked");
            binding.actions = {action};
            inst.events = {binding};
            screen.widgets.append(inst);
        }
        p.screens.append(screen);
    }
    return p;
}

// The median of five runs, in milliseconds.
double median(const std::function<bool()> &step)
{
    std::vector<double> ms;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        // A failed step ends the program with status 1, so its time never enters the table.
        if (!step()) {
            std::fprintf(stderr, "step failed\n");
            std::exit(1);
        }
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // With five sorted samples this is index 2, so one slow run, such as a cold first one, does
    // not shift the figure.
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number; the floor of 1 keeps the widget count, a divisor
    // below, above zero.
    const int screens = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int perScreen = argc > 2 ? std::max(1, atoi(argv[2])) : 100;
    QTemporaryDir dir;
    const QString tarn = dir.filePath(QStringLiteral("Bench.tarn"));
    const QString lua = dir.filePath(QStringLiteral("project.lua"));

    std::printf("%8s %8s %10s %10s %10s %12s %10s %10s %10s\n", "screens", "widgets", "save ms", "load ms", "gen ms",
                "compile ms", "tarn MB", "lua MB", "us/widget");
    // Integer division: 100 screens give 10, 30 and 100, while 3 screens give 1, 1 and 3.
    for (const int count : {std::max(1, screens / 10), std::max(1, screens * 3 / 10), screens}) {
        const ProjectData project = makeProject(count, perScreen);
        const int widgets = count * perScreen;
        // Saving comes first because the load and compile steps below take the file it writes.
        const double saveMs = median([&] { return saveProjectFile(project, tarn); });
        // Each run fills a fresh object, whose destruction also falls inside the measured time.
        const double loadMs = median([&] {
            ProjectData loaded;
            return loadProjectFile(&loaded, tarn);
        });
        // Generation works from the project in memory, and an empty result counts as a failure.
        const double genMs = median([&] { return !compileToLua(project).isEmpty(); });
        const double compileMs = median([&] { return compileProjectFile(tarn, lua); });
        // The last column adds save, load and compile but not gen: 50 ms over 1,000 widgets prints
        // 50.0. Near-linear steps keep it roughly level from row to row.
        std::printf("%8d %8d %10.1f %10.1f %10.1f %12.1f %10.2f %10.2f %10.1f\n", count, widgets, saveMs, loadMs, genMs,
                    compileMs, QFileInfo(tarn).size() / 1e6, QFileInfo(lua).size() / 1e6,
                    (saveMs + loadMs + compileMs) * 1000.0 / widgets);
    }
    return 0;
}
