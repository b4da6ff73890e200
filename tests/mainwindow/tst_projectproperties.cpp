/*
 * Drives a real main window through its project commands and checks three results: the record in
 * memory, the file on disk and the messages shown. A test builds a project with `withPanel`, hands
 * it to a `Rig`, which writes it, fixes the clock and opens it in a window, then scripts the
 * coming dialog with `onDialog` before triggering the command. The script has to be in place
 * first, because modal dialogs run inside the command call. Accepted project properties stay in
 * memory until a save, while accepted communication settings go to the file at once if the project
 * has one.
 */
#include "mainwindowfixture.h"
#include "projectbuilder.h"

#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/screentab.h"
#include "dialogs/alarmconfigurationdialog.h"
#include "dialogs/newprojectdialog.h"
#include "dialogs/projectpropertiesdialog.h"
#include "dialogs/screensaverconfigurationdialog.h"
#include "dialogs/userpermissionsdialog.h"
#include "gateway_process.h"
#include "model/projectfile.h"
#include "variables/gatewaypointdock.h"

#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QUndoStack>

namespace pb = projectbuilder;

namespace
{
// The width and height editors of the project view (the only spin boxes up to 9999) and its
// font size (6 to 200).
QList<QSpinBox *> sizeSpins(QDialog *dialog)
{
    // Callers rely on the order of the result: index 0 is taken as the width and index 1 as the
    // height.
    QList<QSpinBox *> out;
    for (QSpinBox *spin : dialog->findChildren<QSpinBox *>())
        if (spin->maximum() == 9999)
            out.append(spin);
    return out;
}

QSpinBox *fontSizeSpin(QDialog *dialog)
{
    // Both bounds are compared, so a spin box that shares just one of them with the font size is
    // passed over.
    for (QSpinBox *spin : dialog->findChildren<QSpinBox *>())
        if (spin->minimum() == 6 && spin->maximum() == 200)
            return spin;
    return nullptr;
}

// A fixed time lets the tests compare `updatedAt` exactly, and its presence in a record proves
// that an accepted dialog stamped it.
const QDateTime kNow(QDate(2026, 3, 4), QTime(5, 6, 7));

// A page's rendering: paints every item once, so their previews are asked for.
void paintScene(CanvasScene *scene)
{
    // An empty scene rectangle would give a null image, on which a painter cannot begin, hence the
    // minimum of one pixel. The pixels are never looked at; painting matters just for the preview
    // requests it causes.
    QImage image(scene->sceneRect().size().toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    QPainter painter(&image);
    scene->render(&painter);
}
} // namespace

// Project properties and communication through the window, and the commands that open the
// project's configuration dialogs.
class TestProjectProperties : public QObject
{
    Q_OBJECT

    struct Rig {
        // Declaration order matters here: members are destroyed in reverse, so the window goes
        // first, while the prompts, the project folder and the fixture it works with still exist.
        MainWindowFixture fx;
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        std::unique_ptr<MainWindow> w;
        QString file;
        // Counts the dialogs that went through `onDialog`. One rejected by a null `fillDialog` is
        // not counted.
        int dialogs = 0;
        explicit Rig(const ProjectData &p)
        {
            // The widget library, the project file and the clock are all set up before the window
            // is made, and the project is then opened by its path as a recent one.
            fx.writeWidgetLibrary();
            file = pb::write(p, dir.filePath(QStringLiteral("p.tarn")));
            ProgramEnvironment::setClock([] { return kNow; });
            w = std::make_unique<MainWindow>();
            w->onOpenRecentProject(file);
            settle();
        }
        // The clock is global to the program, so the fixed one is dropped here and does not leak
        // into the next test.
        ~Rig() { ProgramEnvironment::setClock({}); }
        // Runs every dialog through the callback and accepts it.
        void onDialog(std::function<void(QDialog *)> fill)
        {
            // The callback keeps `this`, so it counts into this very rig, and a copy of `fill`, so
            // a temporary lambda may be passed in. A later call replaces the earlier script.
            prompts.fillDialog = [this, fill](QDialog *d) {
                ++dialogs;
                fill(d);
            };
        }
        CanvasScene *scene(const QString &id) const
        {
            // An unknown id gives null instead of adding an entry. Fetch the scene again after a
            // command that rebuilds the tabs, since an older pointer then belongs to a tab that
            // was replaced.
            ScreenTab *tab = w->screenTabMap().value(id);
            return tab ? tab->scene() : nullptr;
        }
        ProjectData saved() const
        {
            // Reads the file afresh, so comparing this with `projectRecord()` tells what was saved
            // from what is merely held in memory.
            ProjectData p;
            loadProjectFile(&p, file);
            return p;
        }
        GatewayPointDock *gateway() const { return w->findChild<GatewayPointDock *>(); }
    };

    static ProjectData withPanel()
    {
        // Two ordinary screens at indexes 0 and 1, a notification panel at index 2 and one global
        // widget. The tests address the screens by these indexes. Positions and sizes are set
        // explicitly where a test calculates their scaled values.
        ProjectData p = pb::twoScreens();
        WidgetInstance &wa = p.screens[0].widgets[0];
        wa.x = 100;
        wa.y = 100;
        wa.width = 200;
        wa.height = 50;
        ScreenData panel = pb::screen(QStringLiteral("panel"), 2, QStringLiteral("notification_panel"), 1024, 200);
        panel.widgets.append(pb::widget(QStringLiteral("wp"), QStringLiteral("w_label")));
        p.screens.append(panel);
        WidgetInstance global = pb::widget(QStringLiteral("g1"), QStringLiteral("w_label"), QString(), true);
        global.x = 512;
        global.y = 300;
        p.globalWidgets = {global};
        // Nothing listens on port 1 of loopback: a request fails at once.
        p.dataClient.server = QStringLiteral("127.0.0.1:1");
        return p;
    }

  private slots:
    void initTestCase() { pb::registerScreenTypes(); }

    void newSizeRescalesOrdinaryScreens()
    {
        Rig r(withPanel());
        // Adding a widget pushes a step on this stack, which is what makes the command ask its
        // question later. The pointer is used only before the dialog, as the tabs are rebuilt
        // afterwards.
        QUndoStack *before = r.scene(QStringLiteral("a"))->undoStack();
        r.scene(QStringLiteral("a"))->addWidget(QStringLiteral("w_bar"), QPointF(600, 400));
        QVERIFY(before->count() > 0);
        r.onDialog([](QDialog *d) {
            // A failed check inside a callback leaves just the callback, not the test. The failure
            // is still recorded, and the dialog count checked below proves that the callback ran
            // at all.
            QVERIFY(qobject_cast<ProjectPropertiesDialog *>(d));
            QCOMPARE(d->windowTitle(), QStringLiteral("工程属性"));
            const QList<QSpinBox *> spins = sizeSpins(d);
            QCOMPARE(spins.size(), 2);
            spins[0]->setValue(800);
            spins[1]->setValue(480);
        });
        // The history cannot survive the rescale: the user is asked first.
        r.prompts.answers = {QMessageBox::Yes};
        r.w->ribbonActions().value(QStringLiteral("projectProperties"))->trigger();
        settle();
        QCOMPARE(r.dialogs, 1);
        QCOMPARE(r.prompts.questions(), 1);
        QVERIFY(r.w->isProjectModified());
        const ProjectData &p = r.w->projectRecord();
        QCOMPARE(p.updatedAt, kNow.toString(Qt::ISODate));
        QCOMPARE(QSize(p.target.width, p.target.height), QSize(800, 480));
        const ScreenData &a = p.screens[0];
        QCOMPARE(QSize(a.width, a.height), QSize(800, 480));
        WidgetInstance wa;
        // The widget is looked up by id because writing the scene back need not keep the order. If
        // it were missing, the empty `wa` would fail the comparison that follows.
        for (const WidgetInstance &w : a.widgets)
            if (w.instanceId == QLatin1String("wa"))
                wa = w;
        // The factors are 800/1024 = 0.78125 across and 480/600 = 0.8 down. So x 100 becomes
        // 78.125, stored as 78, width 200 becomes 156.25, stored as 156, y 100 becomes 80 and
        // height 50 becomes 40.
        QCOMPARE(QRect(wa.x, wa.y, wa.width, wa.height), QRect(78, 80, 156, 40));
        // The widget added before the dialog was written back and scaled too.
        QCOMPARE(a.widgets.size(), 2);
        QCOMPARE(QSize(p.screens[1].width, p.screens[1].height), QSize(800, 480));
        // The panel keeps its own canvas and its widget.
        const ScreenData &panel = p.screens[2];
        QCOMPARE(QSize(panel.width, panel.height), QSize(1024, 200));
        QCOMPARE(QRect(panel.widgets[0].x, panel.widgets[0].y, panel.widgets[0].width, panel.widgets[0].height),
                 QRect(10, 10, 50, 30));
        // Global widgets scale with the target: 512 × 0.78125 = 400 and 300 × 0.8 = 240.
        QCOMPARE(QPoint(p.globalWidgets[0].x, p.globalWidgets[0].y), QPoint(400, 240));
        // The tabs were rebuilt from the scaled records with a fresh history.
        CanvasScene *scene = r.scene(QStringLiteral("a"));
        QCOMPARE(scene->canvasSize(), QSize(800, 480));
        QCOMPARE(scene->undoStack()->count(), 0);
        QCOMPARE(r.w->projectStack()->count(), 0);
        QCOMPARE(r.scene(QStringLiteral("panel"))->canvasSize(), QSize(1024, 200));
        // Nothing is written until the next save.
        QCOMPARE(r.saved().target.width, 1024);
        QVERIFY(r.prompts.warnings().isEmpty());
    }

    void oldWidthZeroScalesByOne()
    {
        ProjectData p = withPanel();
        // A ratio to an old width of zero cannot be formed, so the horizontal factor has to fall
        // back to 1.
        p.target.width = 0;
        Rig r(p);
        r.onDialog([](QDialog *d) {
            const QList<QSpinBox *> spins = sizeSpins(d);
            spins[0]->setValue(800);
            spins[1]->setValue(300);
        });
        r.w->onProjectProperties();
        settle();
        const WidgetInstance &wa = r.w->projectRecord().screens[0].widgets[0];
        // Across, 100 and 200 stay as they are. Down, the factor is 300/600 = 0.5, so y 100
        // becomes 50 and height 50 becomes 25. The two axes are handled independently.
        QCOMPARE(QRect(wa.x, wa.y, wa.width, wa.height), QRect(100, 50, 200, 25));
        QCOMPARE(r.w->projectRecord().screens[0].width, 800);
    }

    void fontChangeRenewsPreviewsAndKeepsTabs()
    {
        int renders = 0;
        // The renderer is shared by all canvas items, so the previous one is kept and put back at
        // the end. The replacement counts its calls and returns a plain image of at least one
        // pixel.
        const CanvasItem::PreviewRenderer previous =
            CanvasItem::setPreviewRenderer([&renders](const WidgetMeta &, const WidgetInstance &, int w, int h) {
                ++renders;
                QImage image(qMax(1, w), qMax(1, h), QImage::Format_ARGB32);
                image.fill(Qt::red);
                return image;
            });
        {
            // The rig lives in an inner block so that its window is gone before the renderer is
            // put back and before `renders`, which the renderer holds by reference, goes out of
            // scope.
            Rig r(withPanel());
            CanvasScene *scene = r.scene(QStringLiteral("a"));
            ScreenTab *tab = r.w->screenTabMap().value(QStringLiteral("a"));
            scene->addWidget(QStringLiteral("w_bar"), QPointF(600, 400));
            const int steps = scene->undoStack()->count();
            paintScene(scene);
            const int cached = renders;
            paintScene(scene);
            // A second paint must be served from the cached previews. Without this check, a higher
            // count after the font change would prove nothing.
            QCOMPARE(renders, cached);
            r.onDialog([](QDialog *d) { fontSizeSpin(d)->setValue(22); });
            r.w->onProjectProperties();
            settle();
            QCOMPARE(CanvasItem::fontPointSize(), 22);
            // The same tab pointer and the same number of undo steps show that a font change alone
            // does not rebuild the pages, unlike a change of size.
            QCOMPARE(r.w->screenTabMap().value(QStringLiteral("a")), tab);
            QCOMPARE(scene->undoStack()->count(), steps);
            paintScene(scene);
            QVERIFY(renders > cached);
        }
        CanvasItem::setPreviewRenderer(previous);
    }

    void unchangedAcceptStampsAndAsksTheGateway()
    {
        Rig r(withPanel());
        // The spy is attached before the command so that it cannot miss the signal.
        QSignalSpy finished(r.gateway(), &GatewayPointDock::gatewayConnectionFinished);
        const QList<ScreenTab *> tabs = r.w->screenTabMap().values();
        r.onDialog([](QDialog *) {});
        r.w->onProjectProperties();
        QCOMPARE(r.w->projectRecord().updatedAt, kNow.toString(Qt::ISODate));
        // Queued: the request starts from the event loop, after the command.
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(5000));
        // The refused connection counts as a finished request too: the signal arrives with false.
        QCOMPARE(finished.first().first().toBool(), false);
        settle();
        QCOMPARE(r.w->screenTabMap().values(), tabs);
        // Its outcome is not reported.
        QVERIFY(r.prompts.warnings().isEmpty());
    }

    void rejectedOrClosedChangesNothing()
    {
        Rig r(withPanel());
        r.prompts.fillDialog = nullptr; // rejects
        const QList<ScreenTab *> tabs = r.w->screenTabMap().values();
        // The bytes are taken before the commands and compared afterwards, which would also reveal
        // a new time stamp in an otherwise equal project.
        const QByteArray file = [&] {
            QFile f(r.file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        r.w->onProjectProperties();
        r.w->onCommunication();
        QCOMPARE(r.w->screenTabMap().values(), tabs);
        QFile f(r.file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), file);
        r.prompts.answers = {QMessageBox::Discard};
        r.w->onCloseProject();
        // From here on a dialog would be a failure. The count of zero below also holds for the two
        // earlier dialogs, because a null script rejects without counting.
        r.onDialog([](QDialog *) { QFAIL("no dialog without a project"); });
        r.w->onProjectProperties();
        r.w->onCommunication();
        QCOMPARE(r.dialogs, 0);
    }

    void communicationOfAnUnsavedProjectWritesNothing()
    {
        Rig r(withPanel());
        r.prompts.answers = {QMessageBox::Discard};
        r.onDialog([](QDialog *d) {
            // An empty location makes the new project open without a file path, which is the state
            // this test needs.
            if (auto *create = qobject_cast<NewProjectDialog *>(d))
                create->locationEdit()->clear();
        });
        r.w->onNewProject();
        QVERIFY(r.w->isProjectOpen());
        QVERIFY(r.w->projectFilePath().isEmpty());
        const QStringList files = QDir(r.dir.path()).entryList(QDir::Files);
        r.onDialog([](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("通信"));
            d->findChild<QLineEdit *>(QStringLiteral("serverEdit"))->setText(QStringLiteral("10.0.0.5"));
        });
        r.w->onCommunication();
        QCOMPARE(r.w->projectRecord().dataClient.server, QStringLiteral("10.0.0.5:8085"));
        // With no path to save to, the command must neither write into the old project's folder
        // nor complain.
        QCOMPARE(QDir(r.dir.path()).entryList(QDir::Files), files);
        QVERIFY(r.prompts.warnings().isEmpty());
    }

    void communicationSavesWithTheScenesWrittenBack()
    {
        Rig r(withPanel());
        // An edit of the open page that no save has written yet.
        r.scene(QStringLiteral("a"))->addWidget(QStringLiteral("w_bar"), QPointF(600, 400));
        r.onDialog([](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("serverEdit"))->setText(QStringLiteral("10.0.0.5:9000"));
        });
        r.w->ribbonActions().value(QStringLiteral("communication"))->trigger();
        const ProjectData saved = r.saved();
        QCOMPARE(saved.dataClient.server, QStringLiteral("10.0.0.5:9000"));
        QCOMPARE(saved.updatedAt, kNow.toString(Qt::ISODate));
        // One widget from the project plus the one just added: the open scene was written back
        // into the record before the file was saved.
        QCOMPARE(saved.screens[0].widgets.size(), 2);
        QCOMPARE(saved.target.width, 1024);
        QVERIFY(r.prompts.warnings().isEmpty());
    }

    void communicationReportsAFailedSave()
    {
        Rig r(withPanel());
        // A folder in the file's place: the save cannot commit.
        QVERIFY(QFile::remove(r.file));
        QVERIFY(QDir().mkpath(r.file));
        r.onDialog([](QDialog *) {});
        r.w->onCommunication();
        const QStringList warnings = r.prompts.warnings();
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith(QStringLiteral("保存失败|无法保存工程：")), qPrintable(warnings.first()));
        // The record keeps the accepted settings for a later save.
        QCOMPARE(r.w->projectRecord().updatedAt, kNow.toString(Qt::ISODate));
    }

    void communicationReportsTheGatewayOutcome()
    {
        GatewayProcess gateway;
        QVERIFY(gateway.port() > 0);
        Rig r(withPanel());
        // Shorter than the 5000 ms waited below, so a request that times out still reports its end
        // within the wait.
        r.gateway()->setRequestTimeout(3000);
        QSignalSpy finished(r.gateway(), &GatewayPointDock::gatewayConnectionFinished);
        const QString address = QStringLiteral("127.0.0.1:%1").arg(gateway.port());
        r.onDialog(
            [address](QDialog *d) { d->findChild<QLineEdit *>(QStringLiteral("serverEdit"))->setText(address); });
        r.w->onCommunication();
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), true);
        // `warnings()` lists the success message as well, in the form title, bar, text. That is
        // why the failing case further down checks the icon separately.
        QCOMPARE(r.prompts.warnings(), QStringList{QStringLiteral("通信|获取设备数据点成功")});
        // Only the request the command started is reported.
        emit r.gateway()->gatewayConnectionFinished(false);
        QCOMPARE(r.prompts.warnings().size(), 1);
        // A gateway that does not answer gives the warning.
        r.onDialog([](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("serverEdit"))->setText(QStringLiteral("127.0.0.1:1"));
        });
        // Drops the outcomes recorded so far, including the one emitted by hand.
        finished.clear();
        r.w->onCommunication();
        QVERIFY(finished.wait(5000));
        // It says why, and the log panel keeps the reason.
        QVERIFY2(r.prompts.warnings().last().startsWith(QStringLiteral("通信|获取设备数据点失败\n连接失败：http://127.0.0.1:1")),
                 qPrintable(r.prompts.warnings().last()));
        QCOMPARE(r.prompts.asked.last().icon, QMessageBox::Warning);
        QVERIFY(logLines(*r.w).last().contains(QStringLiteral("连接失败：http://127.0.0.1:1")));
    }

    void configurationCommandsNeedASavedProject_data()
    {
        // The columns are the key of the ribbon action, the title of the expected message and the
        // file the dialog would write for a saved project.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("alarms") << "alarmAndEvent"
                                << "报警与事件"
                                << "alarm_config.json";
        QTest::newRow("screen saver") << "screenSaverSettings"
                                      << "屏保设置"
                                      << "screensaver_config.json";
        QTest::newRow("users") << "userManagement"
                               << "用户管理"
                               << "user_permissions.json";
    }

    void configurationCommandsNeedASavedProject()
    {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, fileName);
        MainWindowFixture fx;
        QTemporaryDir work;
        const QString cwd = QDir::currentPath();
        // With an empty project path, a file name could resolve against the working folder or,
        // after a joining slash, against the root. Working in a temporary folder lets both places
        // be checked at the end.
        QDir::setCurrent(work.path());
        ScriptedPrompts prompts;
        int dialogs = 0;
        prompts.fillDialog = [&dialogs](QDialog *d) {
            // The new project dialog of the second round is part of the setup, so it is left out
            // of the count and just has its location cleared.
            if (!qobject_cast<NewProjectDialog *>(d))
                ++dialogs;
            else
                static_cast<NewProjectDialog *>(d)->locationEdit()->clear();
        };
        {
            MainWindow w;
            const QString expected = title + QStringLiteral("|请先打开一个工程！");
            // The welcome layout offers the command in the ribbon; then an open project with no file.
            for (int round = 0; round < 2; ++round) {
                if (round == 1) {
                    w.onNewProject();
                    QVERIFY(w.isProjectOpen() && w.projectFilePath().isEmpty());
                }
                // Cleared in each round, so exactly one message has to come from the command
                // itself.
                prompts.asked.clear();
                w.ribbonActions().value(id)->trigger();
                QCOMPARE(prompts.warnings(), QStringList{expected});
                // The alarm and user dialogs are not run modally but live as children of the
                // window, so the dialog count alone might not notice them.
                QVERIFY(w.findChildren<QDialog *>().isEmpty());
            }
            QCOMPARE(dialogs, 0);
        }
        QVERIFY(!QFileInfo::exists(work.filePath(fileName)));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/") + fileName));
        QDir::setCurrent(cwd);
    }

    void configurationDialogsOpenForTheProject()
    {
        ProjectData p = withPanel();
        DataVariable v;
        v.id = QStringLiteral("v1");
        v.name = QStringLiteral("$speed");
        p.dataVariables.append(v);
        Rig r(p);
        // The alarm and user dialogs open window-modal and stay with the window.
        r.w->onAlarmAndEvent();
        // The command returns while the dialog is still open, so it is found among the window's
        // children instead of through the script.
        auto *alarms = r.w->findChild<AlarmConfigurationDialog *>();
        QVERIFY(alarms && alarms->isVisible());
        QCOMPARE(alarms->windowModality(), Qt::WindowModal);
        QVERIFY(alarms->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(logLines(*r.w).last().endsWith(QStringLiteral("] 打开报警配置")));
        alarms->onSave();
        settle();
        QVERIFY(QFileInfo::exists(r.dir.filePath(QStringLiteral("alarm_config.json"))));
        // Saving also closes the dialog, and the delete-on-close attribute then removes it from
        // the window.
        QVERIFY(!r.w->findChild<AlarmConfigurationDialog *>());

        r.w->onUserManagement();
        auto *users = r.w->findChild<UserPermissionsDialog *>();
        QVERIFY(users && users->isVisible());
        QCOMPARE(users->windowModality(), Qt::WindowModal);
        QVERIFY(logLines(*r.w).last().endsWith(QStringLiteral("] 打开用户权限管理")));
        users->close();
        settle();
        QVERIFY(!r.w->findChild<UserPermissionsDialog *>());

        // The screen saver runs modally: a rejected dialog logs nothing, a saved one logs.
        const int lines = logLines(*r.w).size();
        r.prompts.fillDialog = nullptr;
        r.w->onScreenSaverSettings();
        QCOMPARE(logLines(*r.w).size(), lines);
        r.onDialog([](QDialog *d) {
            auto *saver = qobject_cast<ScreenSaverConfigurationDialog *>(d);
            QVERIFY(saver);
            saver->onSave();
        });
        r.w->onScreenSaverSettings();
        // One, not two: the rejected run before it had a null script and was not counted.
        QCOMPARE(r.dialogs, 1);
        QVERIFY(logLines(*r.w).last().endsWith(QStringLiteral("] 保存屏保配置")));
        QVERIFY(QFileInfo::exists(r.dir.filePath(QStringLiteral("screensaver_config.json"))));
    }
};

// Supplies `main` with an application object, which the widgets need, and runs the private slots.
// The moc output is included after the class because the class is declared in this source file.
QTEST_MAIN(TestProjectProperties)
#include "tst_projectproperties.moc"
