// The gateway point browser on a large point table: 500 folders of 100 points served by the
// stand-in gateway. Times the whole load (request, JSON parse, tree, filter, gateway variables),
// the JSON parse alone, three searches, the copy of the gateway variables and the import on
// demand against an empty project and one of 50,000 variables. Medians of 5 runs.
//   QT_QPA_PLATFORM=offscreen bench_variables [points-per-folder]

#include "gateway_process.h"
#include "model/projectdata.h"
#include "variables/gatewaypointdock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
// Builds a point tree as JSON, writes it to a temporary file and lets a local gateway process
// serve it to the dock under test. The steps build on each other: the reload leaves the dock
// filled, and the searches, the copy and the imports then work on that content. Each printed time
// is the middle one of the sorted runs, so a single slow or unusual run does not show. The exit
// code also tells whether the number of import requests was as expected.
double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Makes two levels: folders with an empty id, and leaf points inside them. Ids are padded with
// zeros while names are not, so folder 3, point 42 has the id "Area003.Tag00042" and the name
// "Tag42".
QByteArray makeTree(int folders, int perFolder)
{
    QJsonArray data;
    for (int f = 0; f < folders; ++f) {
        QJsonArray children;
        for (int p = 0; p < perFolder; ++p) {
            const QString id =
                QStringLiteral("Area%1.Tag%2").arg(f, 3, 10, QLatin1Char('0')).arg(p, 5, 10, QLatin1Char('0'));
            children.append(QJsonObject{{"id", id},
                                        {"name", QStringLiteral("Tag%1").arg(p)},
                                        {"description", QStringLiteral("Area %1 sensor %2").arg(f).arg(p)},
                                        {"children", QJsonArray()}});
        }
        data.append(QJsonObject{{"id", ""}, {"name", QStringLiteral("Area%1").arg(f)}, {"children", children}});
    }
    return QJsonDocument(QJsonObject{{"code", "200"}, {"data", data}}).toJson(QJsonDocument::Compact);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Text that is not a number makes atoi return 0, which is raised to 1 so that a last point
    // always exists.
    const int perFolder = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int folders = 500;
    const int points = folders * perFolder;
    const int runs = 5;

    // Declared before the gateway, so it is destroyed after it and the served files exist for as
    // long as the gateway object does.
    QTemporaryDir dir;
    const QByteArray tree = makeTree(folders, perFolder);
    QFile treeFile(dir.filePath(QStringLiteral("tree.json")));
    treeFile.open(QIODevice::WriteOnly);
    treeFile.write(tree);
    // Closing writes out buffered data, so the file is complete before the gateway starts.
    treeFile.close();
    QFile realFile(dir.filePath(QStringLiteral("real.json")));
    realFile.open(QIODevice::WriteOnly);
    // The id "a" belongs to none of the generated points.
    realFile.write(R"({"data":[{"id":"a","value":"1","quality":"good","time":"t"}]})");
    realFile.close();
    GatewayProcess gateway(
        {"--tree-file", treeFile.fileName().toStdString(), "--real-file", realFile.fileName().toStdString()});
    if (!gateway.port()) {
        std::fprintf(stderr, "bench_variables: the stand-in gateway did not start\n");
        return 1;
    }

    const QString server = QStringLiteral("http://127.0.0.1:%1").arg(gateway.port());
    auto loadInto = [&](GatewayPointDock &d) {
        QEventLoop loop;
        // Connected before the request is made, so the finish signal has a receiver. The timer
        // ends the wait after 60 s if no signal comes, in which case the run counts with that
        // time.
        QObject::connect(&d, &GatewayPointDock::gatewayConnectionFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        d.connectGateway();
        loop.exec();
    };
    auto prepare = [&](GatewayPointDock &d) {
        d.setRequestTimeout(60000);
        // The fields are found by object name, so the names here must agree with those the dock
        // gives its widgets.
        d.findChild<QLineEdit *>(QStringLiteral("gwServerEdit"))->setText(server);
    };
    GatewayPointDock dock;
    prepare(dock);
    auto *search = dock.findChild<QLineEdit *>(QStringLiteral("gwSearchEdit"));

    std::printf("%d points in %d folders, tree body %.1f MB\n", points, folders, tree.size() / 1e6);
    const double parse = medianMs(runs, [&] { (void)QJsonDocument::fromJson(tree); });
    // Building and destroying the dock falls inside the timed work as well.
    const double first = medianMs(runs, [&] {
        GatewayPointDock fresh;
        prepare(fresh);
        loadInto(fresh);
    });
    // A reload waits for the real data too: its meta fields rebuild the 50,000 variables once more.
    const double reload = medianMs(runs, [&] {
        // The first of the five runs fills a dock that is still empty; the other four are true
        // reloads, and the median passes over the odd one.
        QEventLoop loop;
        int changes = 0;
        auto c = QObject::connect(&dock, &GatewayPointDock::gatewayVariablesChanged, &loop, [&] {
            if (++changes == 2)
                loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        dock.connectGateway();
        loop.exec();
        // The handler refers to locals of this run, so it is removed before they go away.
        QObject::disconnect(c);
    });
    std::printf("load into an empty dock (request, parse, tree, filter, variables) %9.1f ms\n", first);
    std::printf("reload over a loaded tree, with the real data  %9.1f ms\n", reload);
    std::printf("  of which JSON parse alone                   %9.1f ms\n", parse);
    std::printf("gateway variables                             %9d\n", int(dock.gatewayVariables().size()));
    // The computed width pads after the search text so that the times line up in one column.
    for (const char *needle : {"tag00042", "area", ""})
        std::printf("filter \"%s\"%*s %9.1f ms\n", needle, int(36 - std::strlen(needle)), "",
                    medianMs(runs, [&] {
                        // Setting a line edit to the text it already holds signals no change, so
                        // "x" is put in between to make the next run filter again. A run thus
                        // covers two filter passes, and the halved time is their average.
                        search->setText(QString::fromLatin1(needle));
                        search->setText(QStringLiteral("x"));
                    }) / 2);
    search->clear();
    std::printf("copy of the gateway variables                 %9.2f ms\n",
                medianMs(runs, [&] { (void)dock.gatewayVariables(); }));

    ProjectData project;
    project.dataVariables.clear();
    dock.setProject(&project);
    // The dot of the id becomes an underscore and a field name follows: with 100 points per folder
    // this is "$Area499_Tag00099.value".
    const QString last = QStringLiteral("$Area%1_Tag%2.value")
                             .arg(folders - 1, 3, 10, QLatin1Char('0'))
                             .arg(perFolder - 1, 5, 10, QLatin1Char('0'));
    int imports = 0;
    // Only counts the request and adds nothing to the project, so the variable is still missing on
    // the next run and is asked for again.
    QObject::connect(&dock, &GatewayPointDock::importGatewayVariablesRequested, [&] { ++imports; });
    std::printf("ensureVariableImported, last point, empty project %6.2f ms\n",
                medianMs(runs, [&] { dock.ensureVariableImported(last); }));
    // None of these names matches the wanted one, so the lookup runs against a full project
    // without a hit.
    for (int i = 0; i < points; ++i) {
        DataVariable v;
        v.name = QStringLiteral("$user_%1").arg(i);
        project.dataVariables.append(v);
    }
    std::printf("ensureVariableImported, last point, %d variables %6.2f ms\n", points,
                medianMs(runs, [&] { dock.ensureVariableImported(last); }));
    DataVariable known;
    // Keeps the part before the first dot, which is the variable name without its field.
    known.name = last.section(QLatin1Char('.'), 0, 0);
    project.dataVariables.append(known);
    std::printf("ensureVariableImported, already a variable     %6.2f ms\n",
                medianMs(runs, [&] { dock.ensureVariableImported(last); }));
    // Five requests come from the empty project and five from the full one; the runs with the
    // known variable should add none.
    std::printf("imports asked: %d (expected %d)\n", imports, 2 * runs);
    return imports == 2 * runs ? 0 : 1;
}
