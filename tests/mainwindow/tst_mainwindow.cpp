/*
 * Drives a real MainWindow through Qt Test and checks what can be seen from outside: dock places,
 * action states, ribbon folding, painted pixels, log lines and stored files. A test that needs a
 * window declares the MainWindowFixture ahead of it, so files and environment are prepared before
 * construction and the window is destroyed before the fixture. Input comes in as triggered
 * actions, hand-made events or key clicks, and the result is often read back as the newest log
 * line. Window changes that arrive through the event loop are awaited with settle() or the QTRY
 * macros before they are compared. One test starts this same program again as a child process,
 * because the screen size cannot change within a run.
 */
#include "mainwindowfixture.h"
#include "projectbuilder.h"
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"

#include "docks/propertypaneldock.h"
#include "ribbon/ribbonbar.h"
#include "ribbon/ribbonbarwidget.h"
#include "ribbon/ribbontabbar.h"
#include "ribbon/ribbonwindowbutton.h"

#include <QApplication>
#include <QBackingStore>
#include <QCursor>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QUndoStack>

#include <algorithm>

// Returning true for a press ends its delivery at the watched object, so the press is not passed
// up to parent widgets; other events go through untouched. Qt runs filters installed on the
// application before those on an object, so an application-wide filter still sees the press.
class SwallowPresses : public QObject
{
  protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::MouseButtonPress; }
};

// Construction, teardown, the legacy menus and the action registry, the window's shortcuts,
// the log panel, the ribbon's drop-down and the widget insert actions.
class TestMainWindow : public QObject
{
    Q_OBJECT

    // The recent-projects menu, retitled by the ribbon item that shows it (the ribbon's overflow
    // copies of it lie deeper).
    static QMenu *recentMenu(MainWindow &w)
    {
        // The first direct child with the title is taken. With no match the result is null, which
        // the callers check before using it.
        for (QMenu *menu : w.findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
            if (menu->title() == QStringLiteral("最近工程"))
                return menu;
        return nullptr;
    }

    // Looks the dock up by object name at any depth below the window, so docks that are hidden or
    // were not added to a dock area are found too. An unknown name gives null.
    static QDockWidget *dock(MainWindow &w, const char *name)
    {
        return w.findChild<QDockWidget *>(QLatin1String(name));
    }

    // The window shown at a size with room for the docks, the two-screen project open in it.
    static void showTwoScreens(MainWindow &w, const QTemporaryDir &dir)
    {
        w.resize(1200, 800);
        w.show();
        // The project file lives in the caller's temporary folder, which is deleted together with
        // dir. Both callers declare dir before the window, so the file outlasts it.
        w.onOpenRecentProject(projectbuilder::write(projectbuilder::twoScreens(), dir.filePath("p.tarn")));
        settle();
    }

  private slots:
    void construction()
    {
        MainWindowFixture fx;
        MainWindow w;
        const QStringList lines = logLines(w);
        // Exactly one line exists after construction, the start message. Other tests here count
        // from that one line.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().endsWith(QStringLiteral("] 日志窗口已启动")), qPrintable(lines.first()));
        QVERIFY(QRegularExpression(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\] "))
                    .match(lines.first())
                    .hasMatch());

        // dockWidgetArea() asks the window's layout, so it answers for hidden docks as well.
        QCOMPARE(w.dockWidgetArea(dock(w, "screenManagerDock")), Qt::LeftDockWidgetArea);
        QCOMPARE(w.dockWidgetArea(dock(w, "projectTreeDock")), Qt::LeftDockWidgetArea);
        QCOMPARE(w.dockWidgetArea(dock(w, "propertyPanelDock")), Qt::RightDockWidgetArea);
        QCOMPARE(w.dockWidgetArea(dock(w, "eventBindingDock")), Qt::BottomDockWidgetArea);
        QCOMPARE(w.dockWidgetArea(dock(w, "logDock")), Qt::BottomDockWidgetArea);
        dock(w, "eventBindingDock")->show();
        dock(w, "logDock")->show();
        QVERIFY(w.tabifiedDockWidgets(dock(w, "eventBindingDock")).contains(dock(w, "logDock")));
        // Hidden again because the loop below expects these two docks hidden along with the rest.
        // It asks isHidden(), the dock's own state; the window is not shown here, so isVisible()
        // would be false for every dock whatever its state.
        dock(w, "eventBindingDock")->hide();
        dock(w, "logDock")->hide();
        // The gateway browser is made but never docked.
        QCOMPARE(w.dockWidgetArea(dock(w, "gatewayPointDock")), Qt::NoDockWidgetArea);
        // The welcome layout hides the project docks.
        for (const char *name : {"screenManagerDock", "projectTreeDock", "propertyPanelDock", "eventBindingDock",
                                 "logDock", "gatewayPointDock"})
            QVERIFY2(dock(w, name)->isHidden(), name);

        auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("centralTabs"));
        QVERIFY(tabs);
        QCOMPARE(w.centralWidget(), tabs);
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QStringLiteral("欢迎"));
        // Tabs are closable in general, yet the welcome tab must have no close button, so
        // tabButton() has to return null for it.
        QVERIFY(!tabs->tabBar()->tabButton(0, QTabBar::RightSide));
        QVERIFY(tabs->tabsClosable() && tabs->isMovable() && tabs->documentMode());
        // The state is tested with & since windowState() is a set of flags. It is already set
        // before the first show(), so showing the window brings it up maximized.
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QCOMPARE(w.windowTitle(), QString());
    }

    void maximizeButtonFollowsWindowState()
    {
        MainWindowFixture fx;
        MainWindow w;
        auto buttons = w.ribbonBar()->widget()->findChildren<fenribbon::ui::RibbonWindowButton *>();
        QAction *maximize = nullptr;
        // The action changes its text with the window state, so the search accepts both wordings.
        for (QAction *action : w.findChildren<QAction *>())
            if (action->text() == QStringLiteral("最大化") || action->text() == QStringLiteral("还原"))
                maximize = action;
        QVERIFY(maximize);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The window starts maximized, so the first wording awaited is the one for restoring. The
        // state change is delivered through events, hence QTRY_COMPARE, which keeps polling until
        // its timeout.
        QTRY_COMPARE(maximize->text(), QStringLiteral("还原"));
        QCOMPARE(maximize->toolTip(), QStringLiteral("还原"));
        w.showNormal();
        QTRY_COMPARE(maximize->text(), QStringLiteral("最大化"));
        QCOMPARE(maximize->toolTip(), QStringLiteral("最大化"));
        Q_UNUSED(buttons);
    }

    // The rows stand on both sides of a step: going from 1023 to 1024 pixels of screen moves the
    // minimum from 923 to 974. The 1920 row gives 974 again, so a wider screen does not raise it.
    void minimumWidthFollowsScreen_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("minimumWidth");
        QTest::newRow("1023") << 1023 << 923;
        QTest::newRow("1024") << 1024 << 974;
        QTest::newRow("1920") << 1920 << 974;
    }

    void minimumWidthFollowsScreen()
    {
        QFETCH(int, screenWidth);
        QFETCH(int, minimumWidth);
        // The offscreen screen size is fixed when the application starts, so a child run measures.
        QTemporaryDir dir;
        // This file describes a single screen to Qt's offscreen platform. Only the width varies
        // between rows; the height, DPI and pixel ratio stay fixed.
        QFile config(dir.filePath(QStringLiteral("screen.json")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("{\"screens\":[{\"name\":\"s\",\"x\":0,\"y\":0,\"width\":%1,\"height\":768,"
                                    "\"logicalDpi\":96,\"dpr\":1}]}")
                         .arg(screenWidth)
                         .toUtf8());
        // Closing flushes the buffered text, so the child finds the whole file when it starts.
        config.close();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child inherits the complete environment and gets two changes: the platform with its
        // screen file, and the variable that lets the probe run instead of skipping.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
        env.insert(QStringLiteral("TARN_MINIMUM_WIDTH_PROBE"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        // Qt Test takes a function name as argument and runs just that test, so the child does not
        // come back into this one.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("probeMinimumWidth")});
        // Returns false when the child has not finished within 60 seconds, which fails the row
        // instead of blocking the run.
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        // Qt Test prints its own report to the same output, so the number is picked out by its
        // marker. Without a match the failure message carries all the child printed.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("MINIMUM_WIDTH=(\\d+)")).match(out);
        QVERIFY2(m.hasMatch(), qPrintable(out + QString::fromUtf8(child.readAllStandardError())));
        QCOMPARE(m.captured(1).toInt(), minimumWidth);
    }

    // Runs only as the child of minimumWidthFollowsScreen.
    void probeMinimumWidth()
    {
        // Qt Test calls every private slot, so an ordinary run reaches this one too. Without the
        // variable it skips and no window is built.
        if (qEnvironmentVariableIsEmpty("TARN_MINIMUM_WIDTH_PROBE"))
            QSKIP("run by minimumWidthFollowsScreen");
        MainWindowFixture fx;
        MainWindow w;
        // Written with printf because the parent reads standard output. The flush pushes the line
        // out of the C buffer at once, whatever happens while the window is torn down.
        printf("MINIMUM_WIDTH=%d\n", w.minimumWidth());
        fflush(stdout);
    }

    // The null QByteArray stands for a variable that is not set at all. The padded upper-case row
    // shows that spaces and letter case do not matter, and the last row that a variable can be set
    // and still mean no.
    void nativeFrameHidesWindowButtons_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("native");
        QTest::newRow("unset") << QByteArray() << false;
        QTest::newRow(" YES ") << QByteArray(" YES ") << true;
        QTest::newRow("0") << QByteArray("0") << false;
    }

    void nativeFrameHidesWindowButtons()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, native);
        // isNull() tells the unset row from a row with a value; isEmpty() would also catch a
        // variable set to nothing. The variable has to be in place before the window is
        // constructed.
        if (value.isNull())
            qunsetenv("FENTARN_NATIVE_FRAME");
        else
            qputenv("FENTARN_NATIVE_FRAME", value);
        MainWindowFixture fx;
        MainWindow w;
        // Removed as soon as the window exists and ahead of the checks: a failing check returns
        // from the function at once and would leave the variable set for the tests that follow.
        qunsetenv("FENTARN_NATIVE_FRAME");
        const auto buttons = w.ribbonBar()->widget()->findChildren<fenribbon::ui::RibbonWindowButton *>();
        QCOMPARE(buttons.size(), 3);
        // The window is not shown, so isVisible() would be false for all three buttons.
        // isVisibleTo() asks whether a button would appear if the ribbon did.
        for (auto *button : buttons)
            QCOMPARE(button->isVisibleTo(w.ribbonBar()->widget()), !native);
        // Without the system frame the frame handler takes over the caption.
        QCOMPARE(bool(w.windowFlags() & Qt::FramelessWindowHint), !native);
    }

    void destructionWritesNothing()
    {
        MainWindowFixture fx;
        // The listing is taken after the fixture has set up its files and before the window
        // exists, so a difference at the end comes from the window. It compares names, not
        // contents.
        const QStringList programBefore = QDir(fx.program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        {
            // The inner block ends the window's life before the checks, so they cover
            // construction, a log line and the destructor together.
            MainWindow w;
            w.appendLog(QStringLiteral("x"));
        }
        QCOMPARE(fx.configFiles(), QStringList());
        QCOMPARE(QDir(fx.program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), programBefore);
    }

    void hiddenBarHoldsThreeMenus()
    {
        MainWindowFixture fx;
        MainWindow w;
        auto *bar = w.findChild<QMenuBar *>(QStringLiteral("legacyMenuBar"));
        QVERIFY(bar);
        QVERIFY(bar->isHidden());
        QVERIFY(w.menuWidget() != bar);
        QStringList titles;
        // text() keeps the ampersand that marks the mnemonic, so the expected titles carry it. The
        // comparison also fixes the order of the menus.
        for (QAction *action : bar->actions())
            titles.append(action->text());
        QCOMPARE(titles,
                 (QStringList{QStringLiteral("控件(&W)"), QStringLiteral("编辑(&E)"), QStringLiteral("视图(&V)")}));
        // The ribbon takes the menu-widget place.
        QCOMPARE(w.menuWidget(), static_cast<QWidget *>(w.ribbonBar()->widget()));
    }

    void registryHoldsEveryCommandOnTheWindow()
    {
        MainWindowFixture fx;
        // The library must be on disk before the window is built, because the insert actions are
        // expected in the registry straight after construction.
        fx.writeWidgetLibrary();
        MainWindow w;
        const QHash<QString, QAction *> actions = w.ribbonActions();
        QStringList fixed;
        QStringList inserts;
        for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
            QVERIFY2(it.value(), qPrintable(it.key()));
            // A shortcut reacts through the widgets its action was added to. With the action on
            // the window itself, its keys do not depend on which ribbon page is showing.
            QVERIFY2(w.actions().contains(it.value()), qPrintable(it.key()));
            (it.key().startsWith(QStringLiteral("insertWidget.")) ? inserts : fixed).append(it.key());
        }
        // Counts the commands outside the insertWidget. group. Adding or removing a command means
        // changing this number too.
        QCOMPARE(fixed.size(), 54);
        // QHash iterates in no fixed order, so the names are sorted before they are compared as a
        // list.
        inserts.sort();
        QCOMPARE(inserts, (QStringList{QStringLiteral("insertWidget.w_bar"), QStringLiteral("insertWidget.w_button"),
                                       QStringLiteral("insertWidget.w_label")}));
        QVERIFY(!actions.contains(QStringLiteral("recentProjects")));
        QVERIFY(!actions.contains(QStringLiteral("themeSelector")));
        // Every command works; the notification-panel commands wait for an open project, Undo and
        // Redo for a step to act on.
        const QSet<QString> waiting = {QStringLiteral("notificationPanel"), QStringLiteral("addNotificationPanel"),
                                       QStringLiteral("removeNotificationPanel"), QStringLiteral("undo"),
                                       QStringLiteral("redo")};
        for (const QString &id : std::as_const(fixed))
            QCOMPARE(actions.value(id)->isEnabled(), !waiting.contains(id));
        for (const QString &id : std::as_const(inserts))
            QVERIFY(actions.value(id)->isEnabled());
        // Check states and shortcuts of the table.
        QVERIFY(actions.value(QStringLiteral("snapGrid"))->isChecked());
        QVERIFY(!actions.value(QStringLiteral("showGrid"))->isChecked());
        QCOMPARE(actions.value(QStringLiteral("moveToFront"))->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight));
        QCOMPARE(actions.value(QStringLiteral("exit"))->shortcut(), QKeySequence(QStringLiteral("Alt+F4")));
        QCOMPARE(actions.value(QStringLiteral("upload"))->text(), QStringLiteral("下装工程"));
    }

    void triggeredActionsLog()
    {
        MainWindowFixture fx;
        MainWindow w;
        const QHash<QString, QAction *> actions = w.ribbonActions();
        QAction *saveAs = actions.value(QStringLiteral("saveAs"));
        // trigger() does nothing on a disabled action, so the action is enabled first to make the
        // check independent of its current state.
        saveAs->setEnabled(true);
        saveAs->trigger();
        QVERIFY(logLines(w).last().endsWith(QStringLiteral("] 菜单操作：另存为")));

        QAction *collapse = actions.value(QStringLiteral("collapseRibbon"));
        // The action is checkable: each trigger flips it. The log line states the new state in
        // brackets, on for the first trigger and off for the second, and the ribbon follows it.
        collapse->trigger();
        QVERIFY(logLines(w).last().endsWith(QStringLiteral("] 菜单操作：最小化功能区（开启）")));
        QVERIFY(w.ribbonBar()->widget()->isMinimized());
        collapse->trigger();
        QVERIFY(logLines(w).last().endsWith(QStringLiteral("] 菜单操作：最小化功能区（关闭）")));
        QVERIFY(!w.ribbonBar()->widget()->isMinimized());

        QAction *group = actions.value(QStringLiteral("group"));
        group->setEnabled(true);
        // The ampersand is put into the text on purpose. The expected line has the text without
        // it, so the mnemonic mark must be stripped before logging.
        group->setText(QStringLiteral("组&合"));
        group->trigger();
        QVERIFY(logLines(w).last().endsWith(QStringLiteral("] 菜单操作：组合")));

        // Actions made outside the legacy menus write no menu line.
        RecordingPrompts prompts;
        // The count is compared over both triggers together, so a line from either one would show.
        const int before = logLines(w).size();
        for (const char *id : {"userManagement", "alarmAndEvent"})
            actions.value(QLatin1String(id))->trigger();
        QCOMPARE(logLines(w).size(), before);
    }

    void exitWithoutProjectClosesWithoutAsking()
    {
        MainWindowFixture fx;
        // Set up before the window so that a question asked at any point is recorded. The empty
        // list at the end shows that closing went through without one.
        RecordingPrompts prompts;
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ribbonActions().value(QStringLiteral("exit"))->trigger();
        QVERIFY(!w.isVisible());
        QVERIFY(prompts.asked.isEmpty());
    }

    void shortcutsWorkOnEveryRibbonPage()
    {
        struct Key {
            const char *id;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        // Each row pairs a command id with the keys it must answer to. The id is also the failure
        // message, so a broken shortcut is named directly.
        const Key keys[] = {
            {"startRun", Qt::Key_F5, Qt::NoModifier},       {"stopRun", Qt::Key_F6, Qt::NoModifier},
            {"compileProject", Qt::Key_F7, Qt::NoModifier}, {"upload", Qt::Key_F8, Qt::NoModifier},
            {"save", Qt::Key_S, Qt::ControlModifier},       {"undo", Qt::Key_Z, Qt::ControlModifier},
            {"group", Qt::Key_G, Qt::ControlModifier},      {"delete", Qt::Key_Delete, Qt::NoModifier},
            {"zoomIn", Qt::Key_Plus, Qt::ControlModifier},  {"zoomOut", Qt::Key_Minus, Qt::ControlModifier},
            {"zoomReset", Qt::Key_0, Qt::ControlModifier},
        };
        MainWindowFixture fx;
        RecordingPrompts prompts; // the run commands answer "no project" with a box
        MainWindow w;
        w.show();
        // Waits for the active window, not merely an exposed one, because Qt matches shortcuts
        // against the active window.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The last page, "alarm", holds none of these commands.
        w.ribbonBar()->setCurrentIndex(w.ribbonBar()->pages().size() - 1);
        for (const Key &k : keys) {
            QAction *action = w.ribbonActions().value(QLatin1String(k.id));
            // Some of these commands start disabled, undo for one, and a disabled action does not
            // answer its keys.
            action->setEnabled(true);
            QSignalSpy spy(action, &QAction::triggered);
            // The line count is taken before the key goes out, so mid(before) yields just the
            // lines this key added. The first of them must be the menu line.
            const qsizetype before = logLines(w).size();
            QTest::keyClick(&w, k.key, k.modifiers);
            QVERIFY2(spy.count() == 1, k.id);
            // The command's own report (stop: "not running") may follow the menu line.
            const QStringList added = logLines(w).mid(before);
            QVERIFY2(!added.isEmpty() && added.first().endsWith(QStringLiteral("] 菜单操作：") + action->text()), k.id);
        }
        // A disabled command's keys do nothing.
        QAction *redo = w.ribbonActions().value(QStringLiteral("redo"));
        redo->setEnabled(false);
        QSignalSpy spy(redo, &QAction::triggered);
        // Tries both usual redo keys while the action is disabled; neither may set off a signal.
        QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(spy.count(), 0);
    }

    void dockTabBarMarks()
    {
        // A small tree shows the rules: one bar outside both excluded widgets, one directly inside
        // the first, and one a level deeper inside the second, so exclusion has to look at all
        // ancestors and not just the parent.
        QWidget window;
        auto *excludedA = new QWidget(&window);
        auto *excludedB = new QWidget(&window);
        auto *outside = new QTabBar(&window);
        auto *inA = new QTabBar(excludedA);
        auto *inB = new QTabBar(new QWidget(excludedB));
        // The two excluded bars start with different values. The mark that the function itself
        // sets must be taken away again, while a foreign value must survive.
        inA->setProperty("fenRole", QStringLiteral("dockTabBar"));
        inB->setProperty("fenRole", QStringLiteral("other"));
        markDockTabBars(&window, excludedA, excludedB);
        QCOMPARE(outside->property("fenRole").toString(), QStringLiteral("dockTabBar"));
        QVERIFY(!inA->property("fenRole").isValid());
        QCOMPARE(inB->property("fenRole").toString(), QStringLiteral("other"));
        // A null excluded widget contains nothing.
        markDockTabBars(&window, nullptr, nullptr);
        QCOMPARE(inA->property("fenRole").toString(), QStringLiteral("dockTabBar"));
        // A null root must be accepted. There is nothing to compare, so the check is that the call
        // returns.
        repolishWidgetTree(nullptr);

        // In the window the central tabs are excluded, the tabs of tabified docks are marked.
        MainWindowFixture fx;
        MainWindow w;
        // Both docks have to be shown, as QMainWindow needs a tab bar for them only while they
        // share one place.
        dock(w, "eventBindingDock")->show();
        dock(w, "logDock")->show();
        markDockTabBars(&w, w.ribbonBar()->widget(), w.centralWidget());
        auto *central = static_cast<QTabWidget *>(w.centralWidget());
        QVERIFY(!central->tabBar()->property("fenRole").isValid());
        bool marked = false;
        // QMainWindow creates the tab bars for tabified docks as its own children. The parent test
        // therefore leaves out bars that sit deeper, such as the one of the central tabs.
        for (QTabBar *bar : w.findChildren<QTabBar *>())
            marked |= bar->parentWidget() == &w && bar->property("fenRole").toString() == QLatin1String("dockTabBar");
        QVERIFY(marked);
    }

    void logPanel()
    {
        MainWindowFixture fx;
        MainWindow w;
        // An empty message adds no line, so the count stays at the single start message.
        w.appendLog(QString());
        QCOMPARE(logLines(w).size(), 1);
        for (int i = 0; i < 1001; ++i)
            w.appendLog(QStringLiteral("line %1").arg(i));
        const QStringList lines = logLines(w);
        QCOMPARE(lines.size(), 1000);
        QVERIFY(lines.first().endsWith(QStringLiteral("] line 1")));
        QVERIFY(lines.last().endsWith(QStringLiteral("] line 1000")));

        auto *clear = w.findChild<QPushButton *>(QStringLiteral("clearLogBtn"));
        QVERIFY(clear);
        QCOMPARE(clear->text(), QStringLiteral("清除日志"));
        // Clearing leaves one line, since the message about it is written after the old lines are
        // gone.
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(logLines(w).size(), 1);
        QVERIFY(logLines(w).first().endsWith(QStringLiteral("] 日志已清除")));

        // A page's operation line names the screen, or its id when no screen has it.
        w.logScreenOperation(nullptr, QStringLiteral("s-unknown"), QStringLiteral("移动 1 个元素"));
        QVERIFY(logLines(w).last().endsWith(QStringLiteral("] 画面[s-unknown]：移动 1 个元素")));
    }

    // An arrow key on the page reaches everything that shows the widget: the panel's X, the log
    // line at the bottom of the view, the undo button's text; undo takes all of it back. The log
    // view paints its own field in the colour the theme gives the view's frame.
    void nudgeReachesPanelLogAndUndoButton()
    {
        MainWindowFixture fx;
        QTemporaryDir dir;
        MainWindow w;
        showTwoScreens(w, dir);
        CanvasScene *scene = w.currentScene();
        QVERIFY(scene);
        // The selection is what the panel shows and what the arrow key moves, so it must be made
        // before either is looked at.
        scene->itemForInstance(QStringLiteral("wa"))->setSelected(true);
        settle();
        auto *panel = w.findChild<PropertyPanelDock *>();
        QVERIFY(panel);
        // The window's own deferred work (the dock layout after opening) may rebuild the page at
        // any time: the row is looked up each time.
        const auto x = [panel] {
            // A missing row or a different editor type gives -1, which makes the comparison fail
            // instead of using a null pointer.
            auto *spin = qobject_cast<QSpinBox *>(panel->geometryEditor(QStringLiteral("x")));
            return spin ? spin->value() : -1;
        };
        QCOMPARE(x(), 10);
        QAction *undo = w.ribbonActions().value(QStringLiteral("undo"));
        QToolButton *undoButton = nullptr;
        // The same action may have several buttons in the ribbon. The parent's name singles out
        // the one in the quick access bar.
        for (auto *b : w.ribbonBar()->widget()->findChildren<QToolButton *>())
            if (b->defaultAction() == undo && b->parentWidget()->objectName() == QLatin1String("ribbonQuickAccessBar"))
                undoButton = b;
        QVERIFY(undo && undoButton);
        auto *log = w.findChild<QPlainTextEdit *>(QStringLiteral("logView"));
        QVERIFY(log);

        // Sent straight to the scene, so the test does not depend on which widget has the focus.
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(scene, &right);
        settle();
        QCOMPARE(x(), 11);
        QVERIFY2(logLines(w).last().endsWith(QStringLiteral("移动元素：wa，10,10 -> 11,10")),
                 qPrintable(logLines(w).last()));
        QCOMPARE(log->verticalScrollBar()->value(), log->verticalScrollBar()->maximum());
        QVERIFY(undoButton->isEnabled());
        QVERIFY2(undoButton->toolTip().contains(QStringLiteral("移动 1 个元素")), qPrintable(undoButton->toolTip()));

        w.onUndo();
        settle();
        QCOMPARE(x(), 10);
        // While there is a step to undo, the button's tooltip names it. With the step taken back,
        // the button must match its action again in tooltip and enabled state.
        QCOMPARE(undoButton->toolTip(), undo->toolTip());
        QCOMPARE(undoButton->isEnabled(), undo->isEnabled());

        for (int theme : {1, 0}) {
            MainWindow::applyTheme(theme);
            settle();
            // The grab covers the whole view with its frame, and the viewport's geometry is in the
            // same coordinates. The two sampled points lie 4 pixels inside the field's left edge
            // and 2 pixels outside it.
            const QImage shown = log->grab().toImage();
            const QRect field = log->viewport()->geometry();
            // Below the few lines of a new window the field is empty; left of it the frame's padding.
            QCOMPARE(shown.pixelColor(field.left() + 4, field.bottom() - 4),
                     shown.pixelColor(field.left() - 2, field.center().y()));
        }
    }

    // The log's scroll bars come and go with the lines, and what the window shows of the view after
    // each line (the bar's slider shrinking, then staying at its smallest) is what it would paint
    // afresh.
    void logScrollBarsFollowTheLines()
    {
        MainWindowFixture fx;
        QTemporaryDir dir;
        MainWindow w;
        showTwoScreens(w, dir);
        auto *log = w.findChild<QPlainTextEdit *>(QStringLiteral("logView"));
        QVERIFY(log);
        QScrollBar *bar = log->verticalScrollBar();
        QScrollBar *across = log->horizontalScrollBar();
        // QAbstractScrollArea puts each scroll bar into a container and shows or hides that
        // container, so the question goes to the bar's parent.
        const auto shown = [log](const QScrollBar *b) { return b->parentWidget()->isVisibleTo(log); };
        // Shown exactly when there is somewhere to scroll to.
        const auto barsFit = [&] {
            // The layout may change the ranges and the bars only when events run, so both are read
            // after settling.
            settle();
            return shown(bar) == (bar->minimum() < bar->maximum()) &&
                   shown(across) == (across->minimum() < across->maximum());
        };
        // The window's backing store holds what was last painted.
        const auto onScreen = [&w](QWidget *part) {
            settle();
            // The cast succeeds when the store paints into a QImage. On another kind of store the
            // result is false and the calling check fails.
            const auto *stored = dynamic_cast<const QImage *>(w.backingStore()->paintDevice());
            if (!stored)
                return false;
            // QImage compares equal only between matching formats, so the fresh picture is
            // converted to the stored one's format first.
            const QImage fresh = part->grab().toImage().convertToFormat(stored->format());
            return stored->copy(QRect(part->mapTo(&w, QPoint(0, 0)), part->size())) == fresh;
        };
        QVERIFY(!shown(bar));
        QVERIFY(barsFit());

        // How many lines fill the view depends on font and height, so the loop stops when the bar
        // appears. The limit of 400 keeps it finite, and the check after it reports a bar that did
        // not come.
        for (int i = 0; i < 400 && !shown(bar); ++i) {
            w.appendLog(QStringLiteral("line %1").arg(i));
            QVERIFY(barsFit());
        }
        QVERIFY(shown(bar));
        // The text view scrolls by lines, so its page step is the number of lines in one view.
        const int pageLines = bar->pageStep();
        for (int i = 0; i < 8 * pageLines; ++i) {
            w.appendLog(QStringLiteral("line %1").arg(i));
            // Compares pixels once per page and after the last line. With a page of 10 lines that
            // is i = 0, 10, up to 70, and then 79.
            if (i % pageLines == 0 || i == 8 * pageLines - 1) {
                QVERIFY2(onScreen(bar), qPrintable(QStringLiteral("after %1 more lines").arg(i + 1)));
                QVERIFY(onScreen(log->viewport()));
                QCOMPARE(bar->value(), bar->maximum());
            }
        }
        // A page step from the end shows the lines one page up.
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        settle();
        // A value below the maximum proves that the view left the end, so the picture compared
        // next shows the bar in a new position.
        QVERIFY(bar->value() < bar->maximum());
        QVERIFY(onScreen(bar));

        // Eight repeats in one line make it wider than the view, which must bring up the
        // horizontal bar as well.
        w.appendLog(QStringLiteral("a line much longer than the view is wide: ").repeated(8));
        QVERIFY(barsFit());
        QVERIFY(shown(across));
        QVERIFY(onScreen(across));

        w.findChild<QPushButton *>(QStringLiteral("clearLogBtn"))->click();
        QVERIFY(barsFit());
        QVERIFY(!shown(bar));
        QVERIFY(onScreen(log->viewport()));
    }

    void logUsesTheProgramClock()
    {
        MainWindowFixture fx;
        // The clock has to be replaced before the window exists, because the first log line is
        // stamped during construction.
        ProgramEnvironment::setClock([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
        MainWindow w;
        // The clock is put back before the comparison. QCOMPARE returns on failure, and a later
        // reset would then be skipped and leave the fixed time to other tests.
        ProgramEnvironment::setClock({});
        QCOMPARE(logLines(w).first(), QStringLiteral("[2026-03-04 05:06:07] 日志窗口已启动"));
    }

    void ribbonDropDownFollowsHoverAndClicks()
    {
        MainWindowFixture fx;
        MainWindow w;
        fenribbon::ui::RibbonBarWidget *bar = w.ribbonBar()->widget();
        w.ribbonActions().value(QStringLiteral("collapseRibbon"))->trigger();
        QVERIFY(bar->isMinimized());

        // Entering the tab row of the collapsed ribbon shows the current page as a drop-down.
        QEvent enter(QEvent::Enter);
        // The event is sent by hand, so neither a real mouse pointer nor a shown window is needed.
        QCoreApplication::sendEvent(w.ribbonBar()->tabBar(), &enter);
        QVERIFY(bar->isTemporarilyExpanded());

        // A press inside the recent-projects menu keeps it; a press elsewhere closes it.
        QMenu *recent = recentMenu(w);
        QVERIFY(recent);
        // The presses stop at their widget, as a shown popup or ribbon takes them; an ignored press
        // would travel on to the window, which lies outside.
        SwallowPresses swallow;
        recent->installEventFilter(&swallow);
        bar->installEventFilter(&swallow);
        // All three presses carry the same coordinates. What differs is the receiving widget, so
        // that alone must decide whether the drop-down stays.
        QMouseEvent inRecent(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
        QCoreApplication::sendEvent(recent, &inRecent);
        QVERIFY(bar->isTemporarilyExpanded());
        QMouseEvent inRibbon(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &inRibbon);
        QVERIFY(bar->isTemporarilyExpanded());
        QMouseEvent outside(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(w.centralWidget(), &outside);
        QVERIFY(!bar->isTemporarilyExpanded());
        // Closing the drop-down must not expand the ribbon for good: it is still collapsed
        // afterwards.
        QVERIFY(bar->isMinimized());

        // A command run from the drop-down folds it back.
        QCoreApplication::sendEvent(w.ribbonBar()->tabBar(), &enter);
        QVERIFY(bar->isTemporarilyExpanded());
        w.ribbonActions().value(QStringLiteral("exit"))->trigger();
        QVERIFY(!bar->isTemporarilyExpanded());
    }

    void leavingTheRibbon()
    {
        MainWindowFixture fx;
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        fenribbon::ui::RibbonBarWidget *bar = w.ribbonBar()->widget();
        w.ribbonActions().value(QStringLiteral("collapseRibbon"))->trigger();
        QEvent enter(QEvent::Enter);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w.ribbonBar()->tabBar(), &enter);
        QVERIFY(bar->isTemporarilyExpanded());
        // While a popup menu is open the drop-down stays.
        QMenu popup;
        popup.addAction(QStringLiteral("x"));
        // Opened 300 pixels below the ribbon, clear of both the ribbon and the point where the
        // cursor goes next.
        popup.popup(bar->mapToGlobal(QPoint(0, bar->height() + 300)));
        QTRY_VERIFY(QApplication::activePopupWidget());
        // The cursor is outside the ribbon here, at the very point used for the last step. The
        // open popup is thus the one thing that keeps the drop-down.
        QCursor::setPos(bar->mapToGlobal(QPoint(bar->width() / 2, bar->height() + 200)));
        QCoreApplication::sendEvent(bar, &leave);
        QVERIFY(bar->isTemporarilyExpanded());
        popup.close();
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // With the cursor inside the ribbon it stays; outside, leaving folds it back.
        QCursor::setPos(bar->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(bar, &leave);
        QVERIFY(bar->isTemporarilyExpanded());
        QCursor::setPos(bar->mapToGlobal(QPoint(bar->width() / 2, bar->height() + 200)));
        QCoreApplication::sendEvent(bar, &leave);
        // Polled, so folding may happen a moment after the leave event instead of inside it.
        QTRY_VERIFY(!bar->isTemporarilyExpanded());
    }

    void ribbonStaysWhenExpanded()
    {
        // A ribbon that is not collapsed ignores hovering and clicks.
        MainWindowFixture fx;
        MainWindow w;
        fenribbon::ui::RibbonBarWidget *bar = w.ribbonBar()->widget();
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(w.ribbonBar()->tabBar(), &enter);
        QVERIFY(!bar->isTemporarilyExpanded());
        QVERIFY(!bar->isMinimized());
    }

    void insertActions()
    {
        MainWindowFixture fx;
        fx.writeWidgetLibrary();
        MainWindow w;
        const QHash<QString, QAction *> actions = w.ribbonActions();
        // The first type with an id wins; hidden and screen-type widgets get no action.
        QCOMPARE(actions.value(QStringLiteral("insertWidget.w_button"))->text(), QStringLiteral("Button"));
        QVERIFY(!actions.contains(QStringLiteral("insertWidget.w_hidden")));
        QVERIFY(!actions.contains(QStringLiteral("insertWidget.w_page")));
        QVERIFY(!actions.value(QStringLiteral("insertWidget.w_button"))->icon().isNull());
        // No page is open yet. The actions stay enabled, and triggering one asks in the log for a
        // page to be opened first.
        for (const char *id : {"insertWidget.w_button", "insertWidget.w_label", "insertWidget.w_bar"}) {
            actions.value(QLatin1String(id))->trigger();
            QVERIFY(logLines(w).last().endsWith(QStringLiteral("] 请先打开一个图页，再插入控件。")));
        }
        // The insert actions sit in the hidden widget menu.
        auto *bar = w.findChild<QMenuBar *>(QStringLiteral("legacyMenuBar"));
        QCOMPARE(bar->actions().first()->menu()->actions().size(), 3);

        // With a page open the widget lands at the centre of its canvas, one undo step.
        QTemporaryDir dir;
        w.onOpenRecentProject(projectbuilder::write(projectbuilder::twoScreens(), dir.filePath("p.tarn")));
        CanvasScene *scene = w.currentScene();
        QVERIFY(scene);
        // Taken before the insert, so that exactly one new instance can be shown.
        const int before = int(scene->screenInstances().size());
        actions.value(QStringLiteral("insertWidget.w_bar"))->trigger();
        QVERIFY(logLines(w).last().endsWith(QStringLiteral("] 已插入控件：Bar")));
        const QList<WidgetInstance> after = scene->screenInstances();
        QCOMPARE(int(after.size()), before + 1);
        // Takes the first instance with this widget id. It is the inserted one as long as the
        // two-screen project contains no w_bar of its own.
        const auto found = std::find_if(after.cbegin(), after.cend(),
                                        [](const WidgetInstance &i) { return i.widgetId == QLatin1String("w_bar"); });
        QVERIFY(found != after.cend());
        const WidgetInstance &added = *found;
        const QPoint centre(scene->canvasSize().width() / 2, scene->canvasSize().height() / 2);
        // Compares the two centres by the sum of their x and y offsets, with up to 20 allowed. An
        // offset of 8 and 12 passes with 20, while 15 and 10 fails with 25.
        QVERIFY((QPoint(added.x + added.width / 2, added.y + added.height / 2) - centre).manhattanLength() <= 20);
        QVERIFY(scene->undoStack()->canUndo());
    }

    void recentProjectsMenu()
    {
        MainWindowFixture fx;
        QTemporaryDir projects;
        // The file may be empty, but it has to exist: the menu lists entries whose file is there
        // and drops the others.
        QFile a(projects.filePath(QStringLiteral("a.tarn")));
        QVERIFY(a.open(QIODevice::WriteOnly));
        a.close();
        // The list holds an existing file, a line of spaces and a path with no file behind it.
        // Just the first may reach the menu, and the list must be written before the window is
        // built.
        fx.writeProgramFile(QStringLiteral("recent_projects.txt"),
                            (a.fileName() + QStringLiteral("\n  \n") + projects.filePath(QStringLiteral("gone.tarn")) +
                             QStringLiteral("\n"))
                                .toUtf8());
        MainWindow w;
        QMenu *recent = recentMenu(w);
        QVERIFY(recent);
        QStringList entries;
        for (QAction *action : recent->actions())
            if (!action->isSeparator())
                entries.append(action->text());
        QCOMPARE(entries, (QStringList{QStringLiteral("a.tarn  [%1]").arg(QDir::toNativeSeparators(a.fileName())),
                                       QStringLiteral("清除最近记录")}));
        // The clearing entry comes last. Afterwards one disabled entry remains, so the separator
        // has gone as well as the files.
        recent->actions().last()->trigger();
        QCOMPARE(recent->actions().size(), 1);
        QCOMPARE(recent->actions().first()->text(), QStringLiteral("(空)"));
        QVERIFY(!recent->actions().first()->isEnabled());
        // The starting list was placed among the program files, while the cleared one is read from
        // the configuration folder, where it must be empty.
        QCOMPARE(fx.readConfigFile(QStringLiteral("recent_projects.txt")), QByteArray());
    }
};

// Supplies main() with a QApplication and handles the command line, including the function name
// that the minimum-width test passes to its child.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
