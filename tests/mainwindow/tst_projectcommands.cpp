/*
 * Drives a real main window through its request slots and commands, then checks the project
 * record, the undo stack and the open tabs. A test describes its screens, variables and global
 * widgets; open() saves them to t.tarn in the fixture's program folder and loads that file into a
 * new window, so the data takes the same path as a user's project. Prompts and dialogs end in
 * Answers, which replies at once or works the dialog through a callback. The program folder must
 * be written before a window exists, and the window must go before the handler and the fixture.
 */
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/canvasview.h"
#include "canvas/screentab.h"
#include "dialogs/newscreendialog.h"
#include "dialogs/notificationpanelconfigdialog.h"
#include "mainwindow/commands/adddatavariablecommand.h"
#include "mainwindow/commands/addglobalwidgetcommand.h"
#include "model/clipboardformat.h"
#include "mainwindow/commands/removedatavariablecommand.h"
#include "mainwindow/commands/removeglobalwidgetcommand.h"
#include "mainwindowfixture.h"
#include "projectbuilder.h"
#include "docks/projectitemcard.h"
#include "docks/projecttreedock.h"
#include "model/compileprojectfile.h"
#include "model/projectfile.h"

#include <QAction>
#include <QButtonGroup>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QSignalSpy>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUndoStack>

#include <functional>

namespace
{
// Answers every prompt: message boxes with the set answer, dialogs through a callback.
class Answers : public PromptHandler
{
  public:
    Answers() { Prompts::setHandler(this); }
    ~Answers() override { Prompts::setHandler(nullptr); }

    QMessageBox::StandardButton message(QWidget *, QMessageBox::Icon, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton) override
    {
        asked.append(title + QLatin1Char('|') + text);
        // Only a box that offers Yes gets the set answer. Plain notices get Ok, so setting No for
        // a delete question does not disturb the warnings around it.
        return buttons.testFlag(QMessageBox::Yes) ? answer : QMessageBox::Ok;
    }
    // Counts as accepted with whatever text is set, blanks included, so trimming and refusing
    // empty names is left to the window.
    bool getText(QWidget *, const QString &, const QString &, const QString &, QString *value) override
    {
        *value = text;
        return true;
    }
    // The dialog is never run: the callback finds its widgets, changes them and returns the result
    // code. Without a callback the dialog counts as cancelled, but it is still counted, so a test
    // can prove that none was opened.
    int execDialog(QDialog *dialog) override
    {
        ++dialogs;
        return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
    }
    // A default QColor is invalid, which is what a cancelled colour dialog returns.
    QColor getColor(QWidget *, const QColor &, const QString &) override { return color; }

    QStringList asked;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    QString text;
    int dialogs = 0;
    std::function<int(QDialog *)> onDialog;
    QColor color;
};

// The default type matches the button that init() writes into the widget library. Width and height
// keep the defaults of the struct.
WidgetInstance widget(const QString &id, const QString &name, const QString &type = QStringLiteral("w_button"))
{
    WidgetInstance w;
    w.instanceId = id;
    w.widgetId = type;
    w.name = name;
    w.x = 10;
    w.y = 10;
    return w;
}

// The one widget is named after the screen: screen "s0" holds "w_s0" with the name "Button_s0".
// The tests find widgets by these derived ids, so the pattern must stay. An empty type means an
// ordinary screen.
ScreenData screen(const QString &id, const QString &name, int order, const QString &type = QString())
{
    ScreenData s;
    s.id = id;
    s.name = name;
    s.order = order;
    s.screenType = type;
    s.widgets = {widget(QStringLiteral("w_") + id, QStringLiteral("Button_") + id)};
    return s;
}

// Gives the ids in list order, which is checked separately from each screen's order field.
QStringList screenIds(const ProjectData &p)
{
    QStringList ids;
    for (const ScreenData &s : p.screens)
        ids.append(s.id);
    return ids;
}

using projectbuilder::findScreen;
} // namespace

class TestProjectCommands : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<MainWindowFixture> fixture;
    std::unique_ptr<Answers> answers;
    std::unique_ptr<MainWindow> window;

    // Opens a project of the given screens on a canvas of width by height.
    void open(const QList<ScreenData> &screens, int width = 1024, int height = 600,
              const QList<DataVariable> &variables = {}, const QList<WidgetInstance> &globals = {})
    {
        // The project goes through saving and loading, so the record may hold more than was passed
        // in. Tests therefore measure list sizes after opening instead of assuming them.
        ProjectData p;
        p.name = QStringLiteral("T");
        p.target.width = width;
        p.target.height = height;
        p.screens = screens;
        p.dataVariables = variables;
        p.globalWidgets = globals;
        const QString path = fixture->program.filePath(QStringLiteral("t.tarn"));
        QVERIFY(saveProjectFile(p, path));
        // The new window is built before the old one is deleted, so two exist for a moment when a
        // test already had one. Pointers into the old window are dead afterwards.
        window.reset(new MainWindow);
        window->onOpenRecentProject(path);
        QVERIFY(window->isProjectOpen());
    }
    // A reference into the current window. It ends with that window, and pointers to list entries,
    // such as those from findScreen(), should be fetched again after each change.
    const ProjectData &record() const { return window->projectRecord(); }
    QUndoStack *stack() const { return window->projectStack(); }
    void showScreen(const QString &key)
    {
        // Panel and global pages sit in the same map as screens, global ones under keys like
        // "__global_w_clock__", so this helper serves every kind of page.
        window->centralTabWidget()->setCurrentWidget(window->screenTabMap().value(key));
        QCOMPARE(window->currentScreenTab(), window->screenTabMap().value(key));
    }
    // Null when the page has no open tab; tests that depend on an open tab verify the result
    // first.
    CanvasScene *sceneOf(const QString &key) const
    {
        ScreenTab *tab = window->screenTabMap().value(key);
        return tab ? tab->scene() : nullptr;
    }

  private slots:
    // Creates no window: each test opens its own, after these library files are in place. The two
    // made-up global widgets differ in default size, 0 by 0 for the clock and 50 by 30 for the
    // ticker, so only the clock needs a substitute size.
    void init()
    {
        fixture.reset(new MainWindowFixture);
        fixture->writeProgramFile(QStringLiteral("lua/widgets/basic/button.lua"),
                                  "__widget_meta = { id = \"w_button\", name = \"Button\", category = \"basic\" }\n");
        fixture->writeProgramFile(
            QStringLiteral("lua/widgets/global/clock.lua"),
            "__widget_meta = { id = \"w_clock\", name = \"Clock\", category = \"global\","
            " is_global = true, has_independent_canvas = true, default_size = { w = 0, h = 0 } }\n");
        fixture->writeProgramFile(
            QStringLiteral("lua/widgets/global/ticker.lua"),
            "__widget_meta = { id = \"w_ticker\", name = \"Ticker\", category = \"global\","
            " is_global = true, has_independent_canvas = true, default_size = { w = 50, h = 30 } }\n");
        // The panel and status bar scripts are copied from the real program folder, because the
        // panel tests count and read the properties that this script defines.
        QFile panel(QStringLiteral(TARN_PROGRAM_DIR "/lua/widgets/global_widgets/notification_panel.lua"));
        QVERIFY(panel.open(QIODevice::ReadOnly));
        fixture->writeProgramFile(QStringLiteral("lua/widgets/global_widgets/notification_panel.lua"), panel.readAll());
        QFile bar(QStringLiteral(TARN_PROGRAM_DIR "/lua/widgets/global_widgets/status_bar.lua"));
        QVERIFY(bar.open(QIODevice::ReadOnly));
        fixture->writeProgramFile(QStringLiteral("lua/widgets/global_widgets/status_bar.lua"), bar.readAll());
        answers.reset(new Answers);
    }
    void cleanup()
    {
        window.reset();
        answers.reset();
        fixture.reset();
    }

    // ---- Steps and commands ----

    void variableSteps()
    {
        DataVariable fixed;
        fixed.id = QStringLiteral("fixed");
        fixed.name = QStringLiteral("$fixed");
        fixed.removable = false;
        DataVariable speed;
        speed.id = QStringLiteral("speed");
        speed.name = QStringLiteral("$speed");
        speed.value = 3;
        open({screen("s0", "Main", 0)}, 1024, 600, {fixed, speed});
        // Taken after loading, since the record may contain variables besides the two given here.
        const int base = record().dataVariables.size();

        // Removing a variable that is not removable: nothing, and its undo inserts nothing.
        const QString stamp = record().updatedAt;
        // Two ways to the same refusal: the request must not push a command, and the direct call
        // must not touch the record. The unchanged time stamp shows that the project was not even
        // marked as modified.
        window->onDataVariableRemoveRequested(QStringLiteral("fixed"));
        QCOMPARE(stack()->count(), 0);
        window->removeDataVariable(QStringLiteral("fixed"));
        QCOMPARE(record().updatedAt, stamp);
        QCOMPARE(record().dataVariables.size(), base);

        // An equal value pushes nothing; a change undoes to the exact old variant.
        window->onDataVariableValueChangeRequested(QStringLiteral("speed"), 3);
        window->onDataVariableValueChangeRequested(QStringLiteral("nobody"), 4);
        QCOMPARE(stack()->count(), 0);
        // The value has been through the file, so its type need not be the int that was set. The
        // type found after loading is remembered and compared after the undo.
        const QVariant original = window->dataVariableById(QStringLiteral("speed")).value;
        // A number may be replaced by text. Undo must then restore the type as well as the value,
        // which a plain conversion back from "fast" could not do.
        window->onDataVariableValueChangeRequested(QStringLiteral("speed"), QStringLiteral("fast"));
        QCOMPARE(stack()->undoText(), QStringLiteral("修改变量值"));
        QCOMPARE(window->dataVariableById(QStringLiteral("speed")).value, QVariant(QStringLiteral("fast")));
        window->onUndo();
        const QVariant back = window->dataVariableById(QStringLiteral("speed")).value;
        QCOMPARE(back.typeId(), original.typeId());
        QCOMPARE(back.toInt(), 3);

        // Remove and undo: back at its index; the text names it.
        window->onDataVariableRemoveRequested(QStringLiteral("speed"));
        QCOMPARE(stack()->undoText(), QStringLiteral("删除数据变量 $speed"));
        QVERIFY(!window->hasDataVariable(QStringLiteral("speed")));
        window->onUndo();
        // The variable was the last one loaded, so its index is one below the count taken at the
        // start.
        QCOMPARE(window->dataVariableIndex(QStringLiteral("speed")), base - 1);

        // An add of an id already there inserts nothing, and its undo removes nothing.
        const int before = record().dataVariables.size();
        // The pushed command finds the id in place and must remember that it inserted nothing. An
        // undo that simply removed by id would delete the variable that was there before.
        stack()->push(new AddDataVariableCommand(window.get(), speed, 0));
        QCOMPARE(record().dataVariables.size(), before);
        stack()->undo();
        QVERIFY(window->hasDataVariable(QStringLiteral("speed")));
        // A remove of an absent id does nothing either way.
        stack()->push(new RemoveDataVariableCommand(window.get(), QStringLiteral("nobody")));
        stack()->undo();
        QCOMPARE(record().dataVariables.size(), before);

        // Lookups of absent ids give the defaults.
        QCOMPARE(window->dataVariableById(QStringLiteral("nobody")).type, QStringLiteral("number"));
        QCOMPARE(window->screenById(QStringLiteral("nobody")).bgColor, QStringLiteral("#000000"));
    }

    void screenSteps()
    {
        open({screen("s0", "Main", 0), screen("s1", "Second", 1), screen("s2", "Third", 2)});
        ScreenData extra = screen("x", "Extra", 99);
        // An index past the end is brought back to the end: with three screens, 99 becomes
        // position 3, and the order field follows the position instead of keeping the 99 it came
        // with.
        window->insertScreen(extra, 99);
        QCOMPARE(findScreen(record(), "x")->order, 3);
        window->removeScreen(QStringLiteral("x"));
        // A negative index goes to the front. The screens behind are renumbered, so s2 moves from
        // order 2 to 3.
        window->insertScreen(extra, -1);
        QCOMPARE(screenIds(record()), (QStringList{"x", "s0", "s1", "s2"}));
        QCOMPARE(findScreen(record(), "s2")->order, 3);
        window->removeScreen(QStringLiteral("x"));

        // Delete a screen whose tab holds an unsaved edit, then undo: back in place, edit kept,
        // tab open again.
        sceneOf("s1")->renameInstance(QStringLiteral("w_s1"), QStringLiteral("Edited"));
        window->onScreenDeleteRequested(QStringLiteral("s1"));
        QCOMPARE(stack()->undoText(), QStringLiteral("删除图页 Second"));
        QCOMPARE(screenIds(record()), (QStringList{"s0", "s2"}));
        QVERIFY(!window->screenTabMap().contains("s1"));
        window->onUndo();
        QCOMPARE(screenIds(record()), (QStringList{"s0", "s1", "s2"}));
        QVERIFY(window->screenTabMap().contains("s1"));
        QCOMPARE(window->screenById(QStringLiteral("s1")).widgets.value(0).name, QStringLiteral("Edited"));

        // Removing the screen of the only open tab opens the first remaining one.
        window->closeScreenTab(QStringLiteral("s0"));
        window->closeScreenTab(QStringLiteral("s1"));
        QCOMPARE(window->screenTabMap().keys(), QStringList{"s2"});
        window->onScreenDeleteRequested(QStringLiteral("s2"));
        QCOMPARE(window->screenTabMap().keys(), QStringList{"s0"});
        window->onUndo();
        QVERIFY(window->screenTabMap().contains("s2"));
    }

    void globalWidgetSteps()
    {
        open({screen("s0", "Main", 0)});
        // Adding opens its page; the clock's default size is not valid: width of the canvas, height 100.
        window->onAddNotificationPanel(QString(), QStringLiteral("w_clock"));
        QCOMPARE(stack()->undoText(), QStringLiteral("新增全局控件 Clock"));
        QCOMPARE(record().globalWidgets.size(), 1);
        QCOMPARE(record().globalWidgets.first().width, 1024);
        QCOMPARE(record().globalWidgets.first().height, 100);
        QVERIFY(window->screenTabMap().contains("__global_w_clock__"));
        // A second one of the type is refused with a box.
        window->onAddNotificationPanel(QString(), QStringLiteral("w_clock"));
        // The refusal comes before anything is pushed, so the stack still holds the one step of
        // the first add.
        QCOMPARE(answers->asked.last(), QStringLiteral("全局控件|「Clock」已存在，无需重复添加。"));
        QCOMPARE(stack()->count(), 1);
        window->onUndo();
        QVERIFY(record().globalWidgets.isEmpty());
        QVERIFY(!window->screenTabMap().contains("__global_w_clock__"));
        window->onRedo();

        // An add whose id exists stays on the stack and changes nothing; undo removes nothing.
        const WidgetInstance clock = record().globalWidgets.first();
        // The command carries an instance id that is already present. It takes a place on the
        // stack without effect, so the undo and redo that follow must leave the one clock alone.
        stack()->push(new AddGlobalWidgetCommand(window.get(), clock, QStringLiteral("again")));
        QCOMPARE(stack()->count(), 2);
        stack()->undo();
        QCOMPARE(record().globalWidgets.size(), 1);
        stack()->redo();

        // Removing the widget of the open page: it goes, the other global widget stays, whatever
        // the page wrote back when it closed.
        window->onAddNotificationPanel(QString(), QStringLiteral("w_ticker"));
        // Brings the clock's page to the front, so the removal has to close the very page that
        // shows the widget.
        window->onGlobalWidgetOpenRequested(QStringLiteral("w_clock"));
        QVERIFY(window->screenTabMap().contains("__global_w_clock__"));
        stack()->push(new RemoveGlobalWidgetCommand(window.get(), clock.instanceId));
        QCOMPARE(stack()->undoText(), QStringLiteral("删除全局控件 Clock"));
        QCOMPARE(record().globalWidgets.size(), 1);
        QCOMPARE(record().globalWidgets.first().widgetId, QStringLiteral("w_ticker"));
        QVERIFY(!window->screenTabMap().contains("__global_w_clock__"));
        stack()->undo();
        QCOMPARE(record().globalWidgets.size(), 2);
    }

    // ---- Screens ----

    void addScreenNames()
    {
        // Both "Main" and "Main_1" are taken, so the typed "  Main " is trimmed first and then
        // numbered up to "Main_2".
        open({screen("s0", "Main", 0), screen("s1", "Main_1", 1)});
        // The callback also checks the dialog's defaults. If the dialog is of another class or
        // starts with other values it returns Rejected, no screen is added, and the size check
        // after the request fails.
        answers->onDialog = [](QDialog *d) {
            auto *dialog = qobject_cast<NewScreenDialog *>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            // Without a change: an ordinary screen named "Screen".
            if (dialog->screenType() != QLatin1String("screen") || dialog->screenName() != QLatin1String("Screen"))
                return int(QDialog::Rejected);
            dialog->nameEdit()->setText(QStringLiteral("  Main "));
            return int(QDialog::Accepted);
        };
        window->onScreenAddRequested();
        QCOMPARE(record().screens.size(), 3);
        QCOMPARE(record().screens.last().name, QStringLiteral("Main_2"));
        QCOMPARE(record().screens.last().width, 1024);
        QVERIFY(window->screenTabMap().contains(record().screens.last().id));
        // A cancelled dialog adds nothing.
        answers->onDialog = nullptr;
        window->onScreenAddRequested();
        QCOMPARE(record().screens.size(), 3);
    }

    void copyScreens()
    {
        QList<ScreenData> screens;
        for (int i = 0; i < 5; ++i)
            screens.append(screen(QStringLiteral("s%1").arg(i), QStringLiteral("P%1").arg(i), i));
        // The name the copy would get first is already used by s0, so copying "Gauge" has to skip
        // "Gauge_copy" and arrive at "Gauge_copy_2".
        screens[3].name = QStringLiteral("Gauge");
        screens[0].name = QStringLiteral("Gauge_copy");
        screens.append(screen("np", "Panel", 5, "notification_panel"));
        open(screens);
        window->onScreenCopyRequested(QStringLiteral("s3"));
        // The copy goes right behind its source: s3 is at index 3, the copy at 4, and s4 moves
        // from order 4 to 5.
        const ScreenData copy = record().screens.at(4);
        QCOMPARE(copy.name, QStringLiteral("Gauge_copy_2"));
        QCOMPARE(copy.order, 4);
        QCOMPARE(findScreen(record(), "s4")->order, 5);
        // The screen and its widgets need new ids, and the widgets new names too; otherwise a
        // lookup by id could find the original in place of the copy.
        QVERIFY(copy.id != QLatin1String("s3"));
        QVERIFY(copy.widgets.first().instanceId != QLatin1String("w_s3"));
        QVERIFY(copy.widgets.first().name != QLatin1String("Button_s3"));
        window->onUndo();
        QCOMPARE(record().screens.size(), 6);

        // A panel is not copied; an unknown id neither.
        window->onScreenCopyRequested(QStringLiteral("np"));
        window->onScreenCopyRequested(QStringLiteral("nobody"));
        QCOMPARE(record().screens.size(), 6);
    }

    void lastOrdinaryScreenStays()
    {
        // The ordinary screen is of the type named "normal": it still counts as the last one.
        open({screen("s0", "Main", 0, "normal"), screen("np", "Panel", 1, "notification_panel")});
        // The panel does not count as a page to fall back on. With one ordinary screen left the
        // request is dropped without a step on the stack.
        window->onScreenDeleteRequested(QStringLiteral("s0"));
        QCOMPARE(record().screens.size(), 2);
        QCOMPARE(stack()->count(), 0);
        // The panel itself may go.
        window->onScreenDeleteRequested(QStringLiteral("np"));
        QCOMPARE(screenIds(record()), QStringList{"s0"});
        // Asked again with s0 alone in the project, to show that the rule does not depend on a
        // panel being there.
        window->onScreenDeleteRequested(QStringLiteral("s0"));
        QCOMPARE(screenIds(record()), QStringList{"s0"});
    }

    void openRequestOfDelete()
    {
        open({screen("s0", "Main", 0), screen("s1", "Second", 1)});
        // With the tab of s0 closed, s1 holds the only open page. The final check then covers both
        // results of the request: s1 is gone, and s0 was opened in its stead.
        window->closeScreenTab(QStringLiteral("s0"));
        // The open request doubles as a delete request when the key starts with "__delete__:"; the
        // rest of the key is the screen id.
        window->onScreenManagerOpenRequested(QStringLiteral("__delete__:s1"));
        QCOMPARE(window->screenTabMap().keys(), QStringList{"s0"});
    }

    void reorderKeepsStatusBarAndGestures()
    {
        ScreenData s0 = screen("s0", "Main", 0);
        s0.gestureBindings = {{QStringLiteral("left"), QStringLiteral("s2")}};
        open({s0, screen("bar", "Bar", 1, "status_bar"), screen("s2", "Third", 2)});
        // The dock's copy: reordered, renamed, with a stale gesture map and without the status bar.
        ScreenData a = record().screens.at(2);
        ScreenData b = record().screens.at(0);
        b.gestureBindings.clear();
        b.name = QStringLiteral("Renamed");
        window->onAddNotificationPanel(QString(), QStringLiteral("w_clock"));
        QVERIFY(window->screenTabMap().contains("__global_w_clock__"));
        // The status bar is missing from the list passed in, yet it must keep its place: s2 and s0
        // are placed around it, which gives s2, bar, s0. The new name is taken from the passed
        // copy, while the gestures stay those of the record.
        window->onScreensChanged({a, b});
        // A global page is no page of the list: it closes, its widget stays.
        QVERIFY(!window->screenTabMap().contains("__global_w_clock__"));
        QCOMPARE(record().globalWidgets.size(), 1);
        QCOMPARE(screenIds(record()), (QStringList{"s2", "bar", "s0"}));
        QCOMPARE(findScreen(record(), "s0")->name, QStringLiteral("Renamed"));
        QCOMPARE(findScreen(record(), "s0")->gestureBindings.value("left").toString(), QStringLiteral("s2"));
        QCOMPARE(findScreen(record(), "s0")->widgets.size(), 1);
        QCOMPARE(findScreen(record(), "s0")->order, 2);
        QVERIFY(window->screenTabMap().contains("bar"));
        QTabWidget *tabs = window->centralTabWidget();
        // The tab label shows the order plus one, so order 2 reads "3.", and it takes up the new
        // name.
        QCOMPARE(tabs->tabText(tabs->indexOf(window->screenTabMap().value("s0"))), QStringLiteral("3. Renamed"));
    }

    void renameScreen()
    {
        open({screen("s0", "Main", 0)});
        // A name of blanks only is ignored, while " Home " further down is stored without its
        // spaces.
        answers->text = QStringLiteral("   ");
        window->onScreenProperties();
        QCOMPARE(record().screens.first().name, QStringLiteral("Main"));
        answers->text = QStringLiteral(" Home ");
        window->onScreenProperties();
        QCOMPARE(record().screens.first().name, QStringLiteral("Home"));
        // One undo step, which the tab label follows.
        QCOMPARE(stack()->undoText(), QStringLiteral("重命名图页"));
        QTabWidget *tabs = window->centralTabWidget();
        window->onUndo();
        QCOMPARE(record().screens.first().name, QStringLiteral("Main"));
        QCOMPARE(tabs->tabText(tabs->indexOf(window->screenTabMap().value("s0"))), QStringLiteral("1. Main"));
        window->onRedo();
        QCOMPARE(tabs->tabText(tabs->indexOf(window->screenTabMap().value("s0"))), QStringLiteral("1. Home"));
    }

    // ---- Notification panel ----

    void panelSizesAndConfig_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("panelHeight");
        // The panel is 200 high unless the canvas is lower. A canvas of 600 gives 200, and one of
        // 150 gives 150.
        QTest::newRow("1024x600") << 1024 << 600 << 200;
        QTest::newRow("800x150") << 800 << 150 << 150;
    }
    void panelSizesAndConfig()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, panelHeight);
        // The ordinary screen already has the name a new panel would get, so the panel must be
        // numbered "通知面板_1".
        open({screen("s0", "通知面板", 0)}, width, height);
        // The map is a copy, but the actions belong to the window, so their enabled state can be
        // read again after each step without fetching the map anew.
        QHash<QString, QAction *> actions = window->ribbonActions();
        QVERIFY(actions.value("addNotificationPanel")->isEnabled());
        QVERIFY(!actions.value("removeNotificationPanel")->isEnabled());
        window->onAddNotificationPanel();
        const ScreenData panel = record().screens.last();
        QCOMPARE(panel.name, QStringLiteral("通知面板_1"));
        QCOMPARE(panel.screenType, QStringLiteral("notification_panel"));
        QCOMPARE(panel.width, width);
        QCOMPARE(panel.height, panelHeight);
        QCOMPARE(panel.bgColor, QStringLiteral("#000000"));
        // The settings are held twice, in the screen's configuration and as properties of the
        // panel's root widget. Both must have the same 13 entries, and the configured height must
        // match the screen's.
        QCOMPARE(panel.screenConfig.size(), 13);
        QCOMPARE(panel.screenConfig.value("height").toInt(), panelHeight);
        QCOMPARE(panel.screenConfig.value("bg_opa").toInt(), 240);
        QCOMPARE(panel.screenConfig.value("anim_duration").toInt(), 280);
        QCOMPARE(panel.screenConfig.value("slide_direction").toString(), QStringLiteral("top"));
        QCOMPARE(panel.widgets.size(), 1);
        QCOMPARE(panel.widgets.first().widgetId, QStringLiteral("notification_panel"));
        QCOMPARE(panel.widgets.first().properties.size(), 13);
        QVERIFY(window->panelTabMap().contains(panel.id));
        QVERIFY(!actions.value("addNotificationPanel")->isEnabled());
        QVERIFY(actions.value("notificationPanel")->isEnabled());
        QVERIFY(actions.value("removeNotificationPanel")->isEnabled());

        // A second one, from the action or the new-page dialog, is refused.
        window->onAddNotificationPanel();
        answers->onDialog = [](QDialog *d) {
            auto *dialog = qobject_cast<NewScreenDialog *>(d);
            // Button 1 is the panel type. The dialog lets it be chosen and accepted here, so the
            // limit of one panel has to be enforced by the window afterwards.
            dialog->typeGroup()->button(1)->click();
            return int(QDialog::Accepted);
        };
        window->onScreenAddRequested();
        QCOMPARE(answers->asked.count(QStringLiteral("数量限制|工程仅支持一个通知面板。")), 2);
        QCOMPARE(record().screens.size(), 2);
        // Undoing the add takes the panel away and must make the add action available again, so
        // the action states follow the undo stack and not just the slots.
        window->onUndo();
        QVERIFY(actions.value("addNotificationPanel")->isEnabled());
    }

    void panelActionsNeedCanvas()
    {
        // A canvas of 0 by 0 leaves a panel nothing to be measured against, so its three actions
        // stay disabled although a project is open.
        open({screen("s0", "Main", 0)}, 0, 0);
        const QHash<QString, QAction *> actions = window->ribbonActions();
        for (const char *id : {"addNotificationPanel", "notificationPanel", "removeNotificationPanel"})
            QVERIFY2(!actions.value(id)->isEnabled(), id);
    }

    void panelEdits()
    {
        open({screen("s0", "Main", 0)});
        window->onAddNotificationPanel(QStringLiteral("Drop"));
        const QString id = record().screens.last().id;
        // Editors are looked up by property name. The colour is set before the click, because the
        // click asks the handler for a colour at once and takes what it finds there.
        answers->onDialog = [this](QDialog *d) {
            auto *dialog = qobject_cast<NotificationPanelConfigDialog *>(d);
            qobject_cast<QSpinBox *>(dialog->editor("height"))->setValue(150);
            answers->color = QColor(QStringLiteral("#102030"));
            qobject_cast<QPushButton *>(dialog->editor("bg_color"))->click();
            return int(QDialog::Accepted);
        };
        // Tab open: the scene follows.
        window->onEditNotificationPanel();
        QCOMPARE(findScreen(record(), id)->height, 150);
        CanvasScene *scene = sceneOf(id);
        QVERIFY(scene);
        QCOMPARE(scene->rootProperty("bg_color").toString(), QStringLiteral("#102030"));
        QCOMPARE(scene->canvasSize().height(), 150);

        // Tab closed: the stored root instance follows too.
        window->closeScreenTab(id);
        answers->onDialog = [this](QDialog *d) {
            auto *dialog = qobject_cast<NotificationPanelConfigDialog *>(d);
            answers->color = QColor(QStringLiteral("#abcdef"));
            qobject_cast<QPushButton *>(dialog->editor("bg_color"))->click();
            qobject_cast<QSpinBox *>(dialog->editor("handle_width"))->setValue(60);
            return int(QDialog::Accepted);
        };
        window->onEditNotificationPanel();
        // Fetched after the edit, since the edit may replace the stored screen that an earlier
        // pointer referred to.
        const ScreenData *panel = findScreen(record(), id);
        QCOMPARE(panel->screenConfig.value("bg_color").toString(), QStringLiteral("#abcdef"));
        QCOMPARE(panel->widgets.first().properties.value("bg_color").toString(), QStringLiteral("#abcdef"));
        QCOMPARE(panel->widgets.first().properties.value("handle_width").toInt(), 60);

        // The remove action names no panel: the only one goes after the question; undo restores it.
        window->ribbonActions().value("removeNotificationPanel")->trigger();
        QCOMPARE(answers->asked.last(), QStringLiteral("确认删除|确定要删除「Drop」吗？此操作可通过撤销恢复。"));
        QVERIFY(!findScreen(record(), id));
        window->onUndo();
        QCOMPARE(findScreen(record(), id)->screenConfig.value("bg_color").toString(), QStringLiteral("#abcdef"));
        // Answered No: nothing goes.
        answers->answer = QMessageBox::No;
        window->onRemoveNotificationPanel();
        QVERIFY(findScreen(record(), id));
    }

    void panelEditRefusals()
    {
        // A window without a project, built directly because open() would load one. The missing
        // project is checked before the missing panel, so the two refusals carry different texts.
        window.reset(new MainWindow);
        window->onEditNotificationPanel();
        QCOMPARE(answers->asked.last(), QStringLiteral("警告|请先创建或打开工程"));
        open({screen("s0", "Main", 0)});
        window->onEditNotificationPanel();
        QCOMPARE(answers->asked.last(), QStringLiteral("提示|没有通知面板，请先新增。"));
        QCOMPARE(answers->dialogs, 0);
    }

    // ---- Edit ----

    void copyPaste()
    {
        open({screen("s0", "Main", 0), screen("s1", "Second", 1)});
        showScreen("s0");
        CanvasScene *scene = sceneOf("s0");
        // Plain text on the system clipboard must neither be taken for widgets nor be lost when a
        // copy finds nothing selected.
        QApplication::clipboard()->setText(QStringLiteral("plain"));

        // Nothing copied, only text on the clipboard: the scene's own paste, which has nothing.
        window->onPaste();
        QCOMPARE(scene->instances().size(), 1);
        // Copy with nothing selected: empty list, counter 0, no line, the clipboard kept.
        window->onCopy();
        QVERIFY(window->clipboardList().isEmpty());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("plain"));

        scene->itemForInstance(QStringLiteral("w_s0"))->setSelected(true);
        window->onCopy();
        QCOMPARE(window->clipboardList().size(), 1);
        // The log lines carry a time stamp, so the text is looked for in the joined log as well as
        // among whole lines.
        QVERIFY(logLines(*window).contains(QStringLiteral("复制元素：1 个")) ||
                logLines(*window).join('\n').contains(QStringLiteral("复制元素：1 个")));
        const QMimeData *mime = QApplication::clipboard()->mimeData();
        QVERIFY(mime->hasFormat(QString::fromLatin1(kWidgetInstancesMimeType)));
        window->onPaste();
        // The counter rises with each paste of the same copy and returns to 0 with the next copy.
        // Two pastes onto the one original make three instances.
        QCOMPARE(window->pasteCounter(), 1);
        window->onPaste();
        QCOMPARE(window->pasteCounter(), 2);
        QCOMPARE(scene->instances().size(), 3);
        window->onCopy();
        QCOMPARE(window->pasteCounter(), 0);

        // Another screen takes the same copy; a copy of nothing keeps the system clipboard, which
        // a paste then reads.
        showScreen("s1");
        sceneOf("s1")->clearSelection();
        // This copy empties the window's own list but leaves the widget data on the system
        // clipboard. The paste after it has to fall back to that data, refill the list with one
        // entry and start counting at 1.
        window->onCopy();
        QVERIFY(window->clipboardList().isEmpty());
        window->onPaste();
        QCOMPARE(window->pasteCounter(), 1);
        QCOMPARE(window->clipboardList().size(), 1);
        QCOMPARE(sceneOf("s1")->instances().size(), 2);
    }

    void textEditorsFirst()
    {
        open({screen("s0", "Main", 0)});
        showScreen("s0");
        // A widget gets the keyboard focus only in an active window. Without showing it and
        // waiting, focusWidget() would not return the editor and the copy would go to the canvas.
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        CanvasScene *scene = sceneOf("s0");
        auto *line = new QLineEdit(QStringLiteral("hello"), window.get());
        line->show();
        line->setFocus();
        line->selectAll();
        QCOMPARE(QApplication::focusWidget(), line);
        // A widget is selected beside the selected text, so copy has two candidates and must
        // choose the focused editor. The window's own list staying empty proves that the widget
        // was not copied as well.
        scene->itemForInstance(QStringLiteral("w_s0"))->setSelected(true);
        window->onCopy();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello"));
        QVERIFY(window->clipboardList().isEmpty());

        // A plain-text editor without a selection: delete changes nothing at all.
        auto *plain = new QPlainTextEdit(QStringLiteral("text"), window.get());
        plain->show();
        plain->setFocus();
        QCOMPARE(QApplication::focusWidget(), plain);
        // The widget is still selected, so falling through to the canvas would delete it. A
        // focused plain-text editor uses up the command even when it has nothing to delete.
        window->onDelete();
        QCOMPARE(plain->toPlainText(), QStringLiteral("text"));
        QVERIFY(scene->itemForInstance(QStringLiteral("w_s0")));
        // A line editor is not served by delete: the selected widget goes.
        line->setFocus();
        window->onDelete();
        QVERIFY(!scene->itemForInstance(QStringLiteral("w_s0")));
        QCOMPARE(line->text(), QStringLiteral("hello"));
    }

    void deleteKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Delete") << int(Qt::Key_Delete);
        QTest::newRow("Backspace") << int(Qt::Key_Backspace);
    }
    void deleteKeys()
    {
        QFETCH(int, key);
        // Both rows run the same steps, so Delete and Backspace are held to the same behaviour.
        open({screen("s0", "Main", 0)});
        showScreen("s0");
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        CanvasView *view = window->currentCanvasView();
        QVERIFY(view);
        view->setFocus();
        CanvasScene *scene = sceneOf("s0");
        // No selection: nothing.
        QTest::keyClick(view, Qt::Key(key));
        QVERIFY(scene->itemForInstance(QStringLiteral("w_s0")));
        scene->itemForInstance(QStringLiteral("w_s0"))->setSelected(true);
        QTest::keyClick(view, Qt::Key(key));
        QVERIFY(!scene->itemForInstance(QStringLiteral("w_s0")));
        // One step on the scene's own stack, not the project's: the first key press, with nothing
        // selected, must not have left an empty step behind.
        QCOMPARE(scene->undoStack()->count(), 1);
    }

    void deletePanelAndGlobalPage()
    {
        open({screen("s0", "Main", 0)});
        window->onAddNotificationPanel(QStringLiteral("Drop"));
        const QString id = record().screens.last().id;
        CanvasScene *panel = sceneOf(id);
        QVERIFY(panel);
        showScreen(id);
        // The root stands for the whole panel, so deleting it removes the screen from the project.
        // The default answer Yes covers a question on the way.
        panel->itemForInstance(panel->rootInstanceId())->setSelected(true);
        window->onDelete();
        QVERIFY(!findScreen(record(), id));
        window->onUndo();
        QVERIFY(findScreen(record(), id));

        // A global page: the widget goes only with its root selected.
        window->onAddNotificationPanel(QString(), QStringLiteral("w_clock"));
        const QString key = QStringLiteral("__global_w_clock__");
        CanvasScene *page = sceneOf(key);
        QVERIFY(page);
        showScreen(key);
        // With nothing selected, delete must not take the page's widget; the unchanged step count
        // shows that no command without effect was pushed either.
        page->clearSelection();
        const int steps = stack()->count();
        window->onDelete();
        QCOMPARE(record().globalWidgets.size(), 1);
        QCOMPARE(stack()->count(), steps);
        // Where the page type is a registered one the tab leaves its global widget off the canvas;
        // put it there as the page would show it.
        if (!page->itemForInstance(record().globalWidgets.first().instanceId))
            page->addInstanceItem(record().globalWidgets.first());
        CanvasItem *root = page->itemForInstance(record().globalWidgets.first().instanceId);
        QVERIFY(root);
        root->setSelected(true);
        window->onDelete();
        QVERIFY(record().globalWidgets.isEmpty());
        // The removal was pushed on the project's stack, so the window's undo restores the widget
        // whichever page is in front by now.
        window->onUndo();
        QCOMPARE(record().globalWidgets.size(), 1);
    }

    // ---- Data variables ----

    void addVariables()
    {
        DataVariable speed;
        speed.id = QStringLiteral("speed");
        speed.name = QStringLiteral("$speed");
        open({screen("s0", "Main", 0)}, 1024, 600, {speed});
        // The name is trimmed, gets a "$" in front and then clashes with the existing "$speed",
        // which gives "$speed_2". An invalid value becomes the empty string for the type "string".
        window->onDataVariableAddRequested(QStringLiteral(" speed "), QStringLiteral("string"), QVariant());
        // With neither name nor type given, the variable is called "$value" and becomes a number
        // with a double as its value. The next add finds that name taken and gets "$value_2".
        window->onDataVariableAddRequested(QString(), QString(), QVariant());
        window->onDataVariableAddRequested(QString(), QStringLiteral("boolean"), true);
        const QList<DataVariable> &v = record().dataVariables;
        // The new variables are counted from the end, because the record may hold others in front
        // of them.
        QCOMPARE(v.at(v.size() - 3).name, QStringLiteral("$speed_2"));
        QCOMPARE(v.at(v.size() - 3).value, QVariant(QString()));
        QCOMPARE(v.at(v.size() - 2).name, QStringLiteral("$value"));
        QCOMPARE(v.at(v.size() - 2).type, QStringLiteral("number"));
        QCOMPARE(v.at(v.size() - 2).value.typeId(), QMetaType::Double);
        QCOMPARE(v.at(v.size() - 1).name, QStringLiteral("$value_2"));
        QCOMPARE(v.at(v.size() - 1).defaultValue, QVariant(true));
        QCOMPARE(v.last().source, QStringLiteral("user"));
        // 36 characters are the length of a UUID written without braces.
        QCOMPARE(v.last().id.size(), 36);
        QCOMPARE(stack()->undoText(), QStringLiteral("新增数据变量 $value_2"));
    }

    // A counter's range as the user sets it: the new-variable dialog's bounds (equal: no range),
    // then the value editor's, each edit one undo step; saved, reopened and compiled, the
    // generated program carries the bounds the device counts within.
    void variableRangeFromTheTree()
    {
        open({screen("s0", "Main", 0)});
        auto *tree = window->findChild<ProjectTreeDock *>();
        QVERIFY(tree);
        auto spin = [](QDialog *dialog, const char *name) {
            return dialog->findChild<QDoubleSpinBox *>(QLatin1String(name));
        };
        // The callback presses the dialog's own OK button and returns the dialog's result, so the
        // dialog's checks run as they do for a user. Returning Accepted directly would pass over
        // them.
        answers->onDialog = [&](QDialog *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("variableNameEdit"))->setText(QStringLiteral("$count"));
            spin(dialog, "variableMinEdit")->setValue(0);
            spin(dialog, "variableMaxEdit")->setValue(0);
            dialog->findChild<QPushButton *>(QStringLiteral("variableOkButton"))->click();
            return dialog->result();
        };
        tree->onAddDataVariable();
        // Reads the record anew at each call and goes through the window member, so it also works
        // after the window is replaced further down. When the variable is missing it returns a
        // default one, so a lost variable shows up as wrong bounds.
        const auto count = [&] {
            for (const DataVariable &v : record().dataVariables)
                if (v.name == QLatin1String("$count"))
                    return v;
            return DataVariable();
        };
        QCOMPARE(count().min, 0.0);
        QCOMPARE(count().max, 0.0);

        ProjectItemCard *card = nullptr;
        // The card is looked up after the variable was added, as the card for it does not exist
        // before. The name in the card's data is what ties it to the variable.
        for (ProjectItemCard *c : tree->sectionCards(QStringLiteral("variables")))
            if (c->itemData().value(QStringLiteral("variableName")).toString() == QLatin1String("$count"))
                card = c;
        QVERIFY(card);
        answers->onDialog = [&](QDialog *dialog) {
            // The value 7 lies within the new bounds 5 and 25. All three are set in one dialog and
            // must arrive as one step, since a single undo below returns each of them to 0.
            spin(dialog, "variableValueEdit")->setValue(7);
            spin(dialog, "variableMinEdit")->setValue(5);
            spin(dialog, "variableMaxEdit")->setValue(25);
            dialog->findChild<QPushButton *>(QStringLiteral("variableOkButton"))->click();
            return dialog->result();
        };
        QTest::mouseDClick(card, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(count().min, 5.0);
        QCOMPARE(count().max, 25.0);
        QCOMPARE(count().value.toDouble(), 7.0);
        QCOMPARE(stack()->undoText(), QStringLiteral("修改变量范围"));
        window->onUndo();
        QCOMPARE(count().min, 0.0);
        QCOMPARE(count().max, 0.0);
        QCOMPARE(count().value.toDouble(), 0.0);
        window->onRedo();
        QCOMPARE(count().max, 25.0);

        window->onSave();
        const QString path = fixture->program.filePath(QStringLiteral("t.tarn"));
        // The tree and card pointers belong to the old window and must not be used from here on.
        window.reset(new MainWindow);
        window->onOpenRecentProject(path);
        QVERIFY(window->isProjectOpen());
        QCOMPARE(count().min, 5.0);
        QCOMPARE(count().max, 25.0);
        const QString lua = fixture->program.filePath(QStringLiteral("project.lua"));
        QString error;
        QVERIFY2(compileProjectFile(path, lua, &error), qPrintable(error));
        QFile generated(lua);
        QVERIFY(generated.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(generated.readAll());
        // The bounds are looked for behind the variable's name, so those of an entry written
        // earlier in the file cannot satisfy the check.
        const qsizetype at = text.indexOf(QStringLiteral("\"$count\""));
        QVERIFY(at >= 0);
        QVERIFY(text.indexOf(QStringLiteral("min = 5,"), at) > at);
        QVERIFY(text.indexOf(QStringLiteral("max = 25,"), at) > at);
    }

    void importTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected"); // "name|type|externalId|group"
        // The base name of the group. An external id with a dot adds what stands before its last
        // dot: "A.B.C1" gives this text plus ".A.B", while "P7" and ".x" have nothing there and
        // keep the base alone.
        const QString g = QStringLiteral("已绑定的网关变量");
        // Two lines for one external id: the first wins, and the second adds nothing, though its
        // name and type differ.
        QTest::newRow("repeated point") << "A.B.C1,tempA,number\nA.B.C1,tempB,string"
                                        << QStringList{"$tempA|number|A.B.C1|" + g + ".A.B"};
        QTest::newRow("id only") << "P7" << QStringList{"$P7|string|P7|" + g};
        QTest::newRow("leading dot only") << ".x" << QStringList{"$.x|string|.x|" + g};
        // Comment and blank lines are skipped, and empty columns count as absent: "P8;;;" is read
        // like "P8", with the name taken from the id and the type falling back to "string".
        QTest::newRow("comments, blanks, semicolons") << "# c\n\n   \r\nP8;;;" << QStringList{"$P8|string|P8|" + g};
        // Type names are matched by case, so "Number" is unknown and falls back to "string".
        QTest::newRow("unknown type") << "P9\tn9\tNumber" << QStringList{"$n9|string|P9|" + g};
        // The external id decides whether a point is already there. A known id adds nothing, while
        // a new id with a taken name, as in the next row, is added as "$speed_2".
        QTest::newRow("known point and name") << "known,$speed" << QStringList();
        QTest::newRow("name taken") << "Q1,speed,boolean" << QStringList{"$speed_2|boolean|Q1|" + g};
        // Within quotes the comma and the semicolon belong to the id, and only the tabs outside
        // separate columns.
        QTest::newRow("quoted separators") << "\"A,B;C\"\tname\tlist" << QStringList{"$name|list|A,B;C|" + g};
        // A quoted field may run over a line break, and a doubled quote inside it stands for one.
        QTest::newRow("quoted line break and quote") << "\"L1\nL\"\"2\";q" << QStringList{"$q|string|L1\nL\"2|" + g};
    }
    void importTable()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        DataVariable speed;
        speed.id = QStringLiteral("speed");
        speed.name = QStringLiteral("$speed");
        speed.externalId = QStringLiteral("known");
        open({screen("s0", "Main", 0)}, 1024, 600, {speed});
        const int before = record().dataVariables.size();
        const int steps = stack()->count();
        const int refreshes = window->projectTreeRefreshCount();
        window->onGatewayVariablesImportRequested(text);
        QStringList got;
        // Imported variables are appended, so those from the old size onwards are the new ones, in
        // the order of the table.
        for (int i = before; i < record().dataVariables.size(); ++i) {
            const DataVariable &v = record().dataVariables.at(i);
            got.append(QStringList{v.name, v.type, v.externalId, v.group}.join('|'));
            QCOMPARE(v.source, QStringLiteral("gateway"));
            QCOMPARE(v.value, v.defaultValue);
        }
        QCOMPARE(got, expected);
        // One step and one tree rebuild for an import; none when nothing was new.
        QCOMPARE(stack()->count(), steps + (expected.isEmpty() ? 0 : 1));
        QCOMPARE(window->projectTreeRefreshCount(), refreshes + (expected.isEmpty() ? 0 : 1));
    }

    void importUndoAndBatchRemove()
    {
        DataVariable user;
        user.id = QStringLiteral("user");
        user.name = QStringLiteral("$user");
        open({screen("s0", "Main", 0)}, 1024, 600, {user});
        const int before = record().dataVariables.size();
        const int refreshes = window->projectTreeRefreshCount();
        window->onGatewayVariablesImportRequested(QStringLiteral("G.a\nG.b\nG.c"));
        QCOMPARE(record().dataVariables.size(), before + 3);
        // Three variables arrive with one refresh of the tree. A refresh for each variable would
        // raise the count by three.
        QCOMPARE(window->projectTreeRefreshCount(), refreshes + 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("批量导入网关变量"));
        window->onUndo();
        QCOMPARE(record().dataVariables.size(), before);
        window->onRedo();
        QCOMPARE(record().dataVariables.size(), before + 3);

        // Only user variables named: no step at all, the redo kept.
        window->onUndo();
        const int steps = stack()->count();
        // A user variable, an unknown id and an empty one leave no gateway variable to remove.
        // Pushing even an empty command would discard the redo, so canRedo() shows that nothing
        // was pushed.
        window->onGatewayVariablesBatchRemoveRequested({QStringLiteral("user"), QStringLiteral("nobody"), QString()});
        QCOMPARE(stack()->count(), steps);
        QVERIFY(stack()->canRedo());
        window->onRedo();

        // The first and the third import are removed while the second stays, so the undo has to
        // put two entries back at separate places. Appending them, or inserting them in the wrong
        // order, would change the indexes compared at the end.
        const QString a = record().dataVariables.at(before).id;
        const QString c = record().dataVariables.at(before + 2).id;
        window->onGatewayVariablesBatchRemoveRequested({a, QStringLiteral("user"), c});
        QCOMPARE(stack()->undoText(), QStringLiteral("批量删除网关变量"));
        QCOMPARE(record().dataVariables.size(), before + 1);
        QVERIFY(window->hasDataVariable(QStringLiteral("user")));
        window->onUndo();
        QCOMPARE(record().dataVariables.at(before).id, a);
        QCOMPARE(record().dataVariables.at(before + 2).id, c);
    }
    // ---- Dialogs and binding editors ----

    void newScreenDialog()
    {
        WidgetMeta clock;
        clock.id = QStringLiteral("w_clock");
        NewScreenDialog plain({}, false);
        QCOMPARE(plain.screenType(), QStringLiteral("screen"));
        QCOMPARE(plain.screenName(), QStringLiteral("Screen"));
        QCOMPARE(plain.globalWidgetType(), QString());
        plain.nameEdit()->setText(QStringLiteral("   "));
        // Called directly on a dialog that was never shown. A refused accept leaves the result at
        // its initial Rejected, which is how the test sees that the blank name did not close the
        // dialog.
        plain.onAccept();
        QCOMPARE(plain.result(), int(QDialog::Rejected));
        QCOMPARE(answers->asked.last(), QStringLiteral("提示|请输入图页名称。"));
        // The button ids are 0 for an ordinary screen, 1 for the panel and 2 for a global widget.
        // A global widget is not named by the user, so the name field is switched off until
        // another type is chosen.
        plain.typeGroup()->button(2)->click();
        QVERIFY(!plain.nameEdit()->isEnabled());
        QCOMPARE(plain.screenType(), QStringLiteral("global_widget"));
        plain.typeGroup()->button(0)->click();
        QVERIFY(plain.nameEdit()->isEnabled());
        QVERIFY(plain.globalBox()->isHidden());

        // The flag says that the global widget already exists: its type is still offered, but the
        // button is disabled and its tooltip tells why.
        NewScreenDialog taken({clock}, true);
        QCOMPARE(taken.globalWidgetType(), QStringLiteral("w_clock"));
        QVERIFY(!taken.globalWidgetButton()->isEnabled());
        QCOMPARE(taken.globalWidgetButton()->toolTip(), QStringLiteral("全局控件已存在"));
    }

    void bindingEditors()
    {
        open({screen("s0", "Main", 0)});
        showScreen("s0");
        // Compared by class name, so the dialog's header is not needed. Another dialog would
        // return 0, which means rejected, and the log line checked below would not appear.
        answers->onDialog = [](QDialog *d) {
            return d->inherits("VariableBindingDialog") ? int(QDialog::Accepted) : 0;
        };
        window->onVariableBindingRequested(QStringLiteral("w_s0"));
        QCOMPARE(answers->dialogs, 1);
        // The log is joined because a list lookup compares whole lines, and these begin with a
        // time stamp.
        QVERIFY(logLines(*window).join('\n').contains(QStringLiteral("变量绑定已更新：w_s0")));
        // An empty instance id is dropped before a dialog is made, so the count stays at 1.
        window->onVariableBindingRequested(QString());
        QCOMPARE(answers->dialogs, 1);

        // The event panel selects the instance without announcing it and shows its dock.
        CanvasScene *scene = sceneOf("s0");
        // The spy is attached before the request and must stay at zero, although the item does end
        // up selected.
        QSignalSpy selection(scene, &QGraphicsScene::selectionChanged);
        window->onEventPanelRequested(QStringLiteral("w_s0"));
        QVERIFY(scene->itemForInstance(QStringLiteral("w_s0"))->isSelected());
        QCOMPARE(selection.count(), 0);
        QDockWidget *dock = nullptr;
        for (QDockWidget *d : window->findChildren<QDockWidget *>())
            if (d->inherits("EventBindingDock"))
                dock = d;
        // The window is not shown here, so the dock cannot be visible; what is checked is that it
        // is no longer explicitly hidden.
        QVERIFY(dock && !dock->isHidden());
    }
};

QTEST_MAIN(TestProjectCommands)
#include "tst_projectcommands.moc"
