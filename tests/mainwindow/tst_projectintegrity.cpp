// The project stays whole through the window: panel settings reach the file and the device,
// global containers go and come back with their children, the bar of the bar page stays, swipes
// to a deleted page go and come back with it, names stay unique and Save As takes the project's
// files along.
#include "mainwindowfixture.h"
#include "projectbuilder.h"

#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/screentab.h"
#include "dialogs/notificationpanelconfigdialog.h"
#include "mainwindow/commands/removeglobalwidgetcommand.h"
#include "model/compiletolua.h"
#include "model/projectfile.h"

#include <QCheckBox>
#include <QGraphicsRectItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QUndoStack>

namespace pb = projectbuilder;

namespace
{
// Answers the text prompt with whatever a test has put in text; the other prompts behave as in
// ScriptedPrompts.
class Prompts45 : public ScriptedPrompts
{
  public:
    bool getText(QWidget *, const QString &, const QString &, const QString &, QString *value) override
    {
        *value = text;
        // True means the prompt was accepted, so an empty text counts as an empty answer and not
        // as a cancel.
        return true;
    }
    QString text;
};

// A file that can't be opened reads as an empty array, the same as an empty file. Where a test is
// about a file being absent it asks QFileInfo::exists instead.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the missing folders first, so tests can write straight to nested paths such as
// image/icons/ok.png. An existing file is replaced, which lets a test change a file's bytes
// halfway through.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // On failure QVERIFY returns from the function it stands in, so this helper has to be void.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The result points into the list that was passed in: it holds only while that list lives and is
// not changed. An unknown id gives nullptr.
const WidgetInstance *findWidget(const QList<WidgetInstance> &list, const QString &id)
{
    for (const WidgetInstance &w : list)
        if (w.instanceId == id)
            return &w;
    return nullptr;
}

using projectbuilder::findScreen;
} // namespace

class TestProjectIntegrity : public QObject
{
    Q_OBJECT

    struct Rig {
        // Members are destroyed in reverse order, so the window goes before the prompts, the
        // project folder and the fixture. Keep w declared after those three.
        MainWindowFixture fx;
        QTemporaryDir dir;
        Prompts45 prompts;
        std::unique_ptr<MainWindow> w;
        QString file;
        explicit Rig(const ProjectData &p)
        {
            fx.writeWidgetLibrary();
            QFile panel(QStringLiteral(TARN_PROGRAM_DIR "/lua/widgets/global_widgets/notification_panel.lua"));
            QVERIFY(panel.open(QIODevice::ReadOnly));
            fx.writeProgramFile(QStringLiteral("lua/widgets/global_widgets/notification_panel.lua"), panel.readAll());
            // The default_thickness of 40 equals the band height that barOfTheBarPageStays
            // expects, also in its row where no bar widget sets a thickness.
            fx.writeProgramFile(QStringLiteral("lua/widgets/global_widgets/status_bar.lua"),
                                "__widget_meta = { id = \"status_bar\", name = \"Status bar\", category = \"global\","
                                " is_screen_type_widget = true, screen_type_name = \"status_bar\","
                                " is_status_bar_widget = true, has_independent_canvas = true,"
                                " default_thickness = 40, is_container = true, is_global = true }\n");
            // The box is both global and a container, so other global widgets can name it as their
            // parent.
            fx.writeProgramFile(QStringLiteral("lua/widgets/global_widgets/box.lua"),
                                "__widget_meta = { id = \"w_box\", name = \"Box\", category = \"global\","
                                " is_global = true, is_container = true }\n");
            file = pb::write(p, dir.filePath(QStringLiteral("p.tarn")));
            // The window is created after the widget files are written and the project is saved,
            // so nothing it loads can be missing yet.
            w = std::make_unique<MainWindow>();
            w->onOpenRecentProject(file);
            settle();
            QVERIFY(w->isProjectOpen());
        }
        // Gives nullptr for a page without an open tab, since value() returns a null pointer for
        // an unknown id. Panels sit in panelTabMap and are not found here.
        CanvasScene *scene(const QString &id) const
        {
            ScreenTab *tab = w->screenTabMap().value(id);
            return tab ? tab->scene() : nullptr;
        }
        // onDelete and onScreenProperties take no page id, so the page they are meant for has to
        // be made current first.
        void show(const QString &id) { w->centralTabWidget()->setCurrentWidget(w->screenTabMap().value(id)); }
        // A reference to the window's own record, not a snapshot: the same call after an undo or
        // redo shows the new state. Tests that want to edit the screens copy the list first.
        const ProjectData &record() const { return w->projectRecord(); }
    };

  private slots:
    // Qt Test runs this once, before the first test.
    void initTestCase() { pb::registerScreenTypes(); }

    void panelSettingsReachTheFileAndTheDevice()
    {
        Rig r(pb::twoScreens());
        r.w->onAddNotificationPanel(QStringLiteral("Drop"));
        // The new panel is expected at the end of the screen list; the check against panelTabMap
        // confirms that the id belongs to a panel.
        const QString id = r.record().screens.last().id;
        QVERIFY(r.w->panelTabMap().contains(id));
        // The script has to be set before onEditNotificationPanel is called, because it fills in
        // the dialog while that call runs.
        r.prompts.fillDialog = [](QDialog *d) {
            auto *dialog = qobject_cast<NotificationPanelConfigDialog *>(d);
            QVERIFY(dialog);
            qobject_cast<QCheckBox *>(dialog->editor("visible"))->setChecked(true);
            qobject_cast<QCheckBox *>(dialog->editor("gesture_enabled"))->setChecked(true);
            qobject_cast<QSpinBox *>(dialog->editor("gesture_threshold"))->setValue(70);
            qobject_cast<QSpinBox *>(dialog->editor("anim_duration"))->setValue(900);
        };
        r.w->onEditNotificationPanel();
        r.w->onSave();
        QVERIFY(r.prompts.warnings().isEmpty());

        ProjectData saved;
        QVERIFY(loadProjectFile(&saved, r.file));
        // The settings are kept twice, in the page's screenConfig and in the root widget's
        // properties. Both copies are checked against the same four values, 70 and 900 among them,
        // so a change that updates one of them fails here.
        const ScreenData *panel = findScreen(saved, id);
        QVERIFY(panel);
        QCOMPARE(panel->screenConfig.value("visible").toBool(), true);
        QCOMPARE(panel->screenConfig.value("gesture_enabled").toBool(), true);
        QCOMPARE(panel->screenConfig.value("gesture_threshold").toInt(), 70);
        QCOMPARE(panel->screenConfig.value("anim_duration").toInt(), 900);
        // The device builds the panel from the root widget.
        QCOMPARE(panel->widgets.size(), 1);
        const QVariantMap root = panel->widgets.first().properties;
        QCOMPARE(root.value("visible").toBool(), true);
        QCOMPARE(root.value("gesture_enabled").toBool(), true);
        QCOMPARE(root.value("gesture_threshold").toInt(), 70);
        QCOMPARE(root.value("anim_duration").toInt(), 900);
        // The Lua is compiled from the project read back from disk, so a value lost in saving or
        // loading would be missing here too.
        const QString lua = compileToLua(saved);
        // On failure the first 4000 characters of the generated Lua are printed.
        QVERIFY2(lua.contains(QStringLiteral("[\"gesture_enabled\"] = true")), qPrintable(lua.left(4000)));
        QVERIFY(lua.contains(QStringLiteral("[\"anim_duration\"] = 900")));

        // Reopened, the dialog starts from the saved settings.
        Prompts45 again;
        MainWindow reopened;
        reopened.onOpenRecentProject(r.file);
        settle();
        // The checks in the script run only if the dialog opens. Without this flag the test would
        // pass when no dialog appeared at all.
        bool seen = false;
        again.fillDialog = [&seen](QDialog *d) {
            auto *dialog = qobject_cast<NotificationPanelConfigDialog *>(d);
            seen = true;
            QVERIFY(qobject_cast<QCheckBox *>(dialog->editor("visible"))->isChecked());
            QVERIFY(qobject_cast<QCheckBox *>(dialog->editor("gesture_enabled"))->isChecked());
            QCOMPARE(qobject_cast<QSpinBox *>(dialog->editor("anim_duration"))->value(), 900);
            // Closed on the device at start: the page itself stays on the canvas.
            qobject_cast<QCheckBox *>(dialog->editor("visible"))->setChecked(false);
        };
        reopened.onEditNotificationPanel();
        QVERIFY(seen);
        ScreenTab *tab = reopened.panelTabMap().value(id);
        QVERIFY(tab && tab->scene());
        CanvasItem *rootItem = tab->scene()->itemForInstance(tab->scene()->rootInstanceId());
        QVERIFY(rootItem);
        // The property and the canvas item must differ here: visible is false in the widget's
        // data, while the item stays shown so the panel can still be edited.
        QCOMPARE(rootItem->instance().properties.value("visible").toBool(), false);
        QVERIFY(rootItem->isVisible());
    }

    void globalContainerGoesWithItsChildren()
    {
        ProjectData p = pb::twoScreens();
        // A chain of three: deep sits in kid and kid sits in box. Removing just the direct
        // children of box would leave deep behind with a parent that is gone.
        p.globalWidgets = {pb::widget(QStringLiteral("box"), QStringLiteral("w_box"), QString(), true),
                           pb::widget(QStringLiteral("kid"), QStringLiteral("w_button"), QStringLiteral("box"), true),
                           pb::widget(QStringLiteral("deep"), QStringLiteral("w_label"), QStringLiteral("kid"), true)};
        p.globalWidgets[0].width = 300;
        p.globalWidgets[0].height = 100;
        Rig r(p);
        QCOMPARE(r.scene(QStringLiteral("a"))->globalInstances().size(), 3);
        QUndoStack *stack = r.w->projectStack();
        // QUndoStack::push runs the command's redo at once, so the removal is done when this line
        // returns. The command is given the id of box alone and has to find the other two itself.
        stack->push(new RemoveGlobalWidgetCommand(r.w.get(), QStringLiteral("box")));
        QVERIFY(r.record().globalWidgets.isEmpty());
        // Global widgets appear on both pages, so both scenes must lose them, not just the record.
        for (const char *s : {"a", "b"})
            QVERIFY2(r.scene(QLatin1String(s))->globalInstances().isEmpty(), s);
        stack->undo();
        QCOMPARE(r.record().globalWidgets.size(), 3);
        // Undo has to restore the order as well as the number: box is first again, ahead of the
        // children that name it as parent.
        QCOMPARE(r.record().globalWidgets.first().instanceId, QStringLiteral("box"));
        QCOMPARE(findWidget(r.record().globalWidgets, QStringLiteral("deep"))->parentId, QStringLiteral("kid"));
        QCOMPARE(r.scene(QStringLiteral("a"))->globalInstances().size(), 3);
        // A second removal after an undo must take the whole chain again, and the file saved from
        // that state must hold no leftover child.
        stack->redo();
        QVERIFY(r.record().globalWidgets.isEmpty());
        r.w->onSave();
        ProjectData saved;
        QVERIFY(loadProjectFile(&saved, r.file));
        QVERIFY(saved.globalWidgets.isEmpty());
    }

    // Both rows expect the same band on page a, whether or not the bar page holds a bar widget.
    void barOfTheBarPageStays_data()
    {
        QTest::addColumn<bool>("withBar");
        QTest::newRow("bar selected and deleted") << true;
        QTest::newRow("page without a bar") << false;
    }
    void barOfTheBarPageStays()
    {
        QFETCH(bool, withBar);
        ProjectData p = pb::twoScreens();
        // A full-size page: without the fix its height became the band.
        ScreenData bar = pb::screen(QStringLiteral("bar"), 2, QStringLiteral("status_bar"));
        if (withBar) {
            WidgetInstance sb = pb::widget(QStringLiteral("sb"), QStringLiteral("status_bar"));
            sb.properties.insert(QStringLiteral("position"), QStringLiteral("bottom"));
            sb.properties.insert(QStringLiteral("thickness"), 40);
            bar.widgets.append(sb);
        }
        p.screens.append(bar);
        Rig r(p);
        r.show(QStringLiteral("bar"));
        CanvasScene *page = r.scene(QStringLiteral("bar"));
        QVERIFY(page);
        if (withBar) {
            // onDelete works on the selection, so the bar is selected to make it the widget that
            // would go. It must still be there afterwards.
            page->itemForInstance(QStringLiteral("sb"))->setSelected(true);
            r.w->onDelete();
            QVERIFY(page->itemForInstance(QStringLiteral("sb")));
        }
        r.w->applyStatusBarToScenes();
        // The band is drawn on the ordinary pages, so page a is checked and not the bar page.
        QVERIFY(r.scene(QStringLiteral("a"))->statusBarOverlayRect());
        // At the bottom, a band 40 high starts at 560 and ends at 600, the lower edge of the page;
        // it spans the full width of 1024.
        QCOMPARE(r.scene(QStringLiteral("a"))->statusBarOverlayRect()->rect(), QRectF(0, 560, 1024, 40));
    }

    void swipesToADeletedPage()
    {
        ProjectData p = pb::twoScreens();
        p.screens.append(pb::screen(QStringLiteral("c"), 2));
        // Page a has one swipe to b and one to c, so the test can tell removing the swipes to b
        // from clearing them all. Index 2 below is c, which was appended after a and b.
        p.screens[0].gestureBindings = {{QStringLiteral("left"), QStringLiteral("b")},
                                        {QStringLiteral("right"), QStringLiteral("c")}};
        p.screens[2].gestureBindings = {{QStringLiteral("top"), QStringLiteral("b")}};
        Rig r(p);
        r.w->closeScreenTab(QStringLiteral("c")); // one page open, one closed
        // With its tab closed, c has no scene, so its swipe has to be taken out of the record. For
        // a, the open scene must change as well.
        r.w->onScreenDeleteRequested(QStringLiteral("b"));
        QVERIFY(!findScreen(r.record(), QStringLiteral("b")));
        const QVariantMap right{{QStringLiteral("right"), QStringLiteral("c")}};
        QCOMPARE(r.scene(QStringLiteral("a"))->screenConfig(), right);
        QVERIFY(findScreen(r.record(), QStringLiteral("c"))->gestureBindings.isEmpty());
        r.w->onSave();
        ProjectData saved;
        QVERIFY(loadProjectFile(&saved, r.file));
        QCOMPARE(findScreen(saved, QStringLiteral("a"))->gestureBindings, right);
        // After the delete no reference to the id b may reach the device, neither as a page nor as
        // the target of a swipe.
        QVERIFY(!compileToLua(saved).contains(QStringLiteral("\"b\"")));

        // A single undo must bring back the page and the swipes on both other pages, so all of it
        // has to be one step on the stack.
        r.w->projectStack()->undo();
        QVERIFY(findScreen(r.record(), QStringLiteral("b")));
        // p is still the project as the test built it, so it serves as the expected state after
        // the undo.
        QCOMPARE(r.scene(QStringLiteral("a"))->screenConfig(), p.screens[0].gestureBindings);
        QCOMPARE(findScreen(r.record(), QStringLiteral("c"))->gestureBindings, p.screens[2].gestureBindings);
        r.w->projectStack()->redo();
        QCOMPARE(r.scene(QStringLiteral("a"))->screenConfig(), right);
    }

    void namesStayUnique()
    {
        Rig r(pb::twoScreens());
        // Pages: through the screen manager's list and the page properties.
        QList<ScreenData> list = r.record().screens;
        // S_a is already the name of page a, so b gets the first free number: S_a_2.
        list[1].name = QStringLiteral("S_a");
        r.w->onScreensChanged(list);
        QCOMPARE(findScreen(r.record(), QStringLiteral("b"))->name, QStringLiteral("S_a_2"));
        QVERIFY(logLines(*r.w).join('\n').contains(QStringLiteral("S_a_2")));
        list = r.record().screens;
        // An empty name is not applied, and the page keeps the one it had.
        list[1].name = QString();
        r.w->onScreensChanged(list);
        QCOMPARE(findScreen(r.record(), QStringLiteral("b"))->name, QStringLiteral("S_a_2"));
        r.show(QStringLiteral("a"));
        // S_a_2 now belongs to b. The existing number is counted up instead of a second one being
        // added, so a becomes S_a_3 and not S_a_2_2.
        r.prompts.text = QStringLiteral("S_a_2");
        r.w->onScreenProperties();
        QCOMPARE(findScreen(r.record(), QStringLiteral("a"))->name, QStringLiteral("S_a_3"));

        // Widgets: a name taken on another page is made free; an empty one is refused.
        CanvasScene *b = r.scene(QStringLiteral("b"));
        // renameInstance returns the name the widget really ends up with. wa is taken on page a,
        // so names are compared across pages, not just within one.
        QCOMPARE(b->renameInstance(QStringLiteral("wb"), QStringLiteral("wa")), QStringLiteral("wa_2"));
        // For a refused name the return value is the one kept, here still wa_2.
        QCOMPARE(b->renameInstance(QStringLiteral("wb"), QString()), QStringLiteral("wa_2"));
        r.w->onSave();
        ProjectData saved;
        QVERIFY(loadProjectFile(&saved, r.file));
        // Both pages are read back: b has the numbered name, and a's widget was not renamed to
        // make room.
        QCOMPARE(findScreen(saved, QStringLiteral("b"))->widgets.first().name, QStringLiteral("wa_2"));
        QCOMPARE(findScreen(saved, QStringLiteral("a"))->widgets.first().name, QStringLiteral("wa"));
    }

    void saveAsTakesTheFilesAlong()
    {
        Rig r(pb::twoScreens());
        const QString from = r.dir.path();
        // The set covers a nested image folder, a font and two config files beside the project, so
        // each kind has to be carried along.
        writeFile(from + QStringLiteral("/image/logo.png"), "PNG-logo");
        writeFile(from + QStringLiteral("/image/icons/ok.png"), "PNG-ok");
        writeFile(from + QStringLiteral("/fonts/own.ttf"), "TTF");
        writeFile(from + QStringLiteral("/user_permissions.json"), "{\"groups\":[]}");
        writeFile(from + QStringLiteral("/alarm_config.json"), "{\"rules\":[]}");

        // Into an empty folder: everything comes along.
        QTemporaryDir empty;
        const QString target = empty.filePath(QStringLiteral("sub/moved.tarn"));
        QDir().mkpath(empty.filePath(QStringLiteral("sub")));
        r.prompts.saveNames = {target};
        r.w->onSaveAs();
        QCOMPARE(r.w->projectFilePath(), target);
        for (const char *rel :
             {"image/logo.png", "image/icons/ok.png", "fonts/own.ttf", "user_permissions.json", "alarm_config.json"})
            QCOMPARE(readFile(empty.filePath(QStringLiteral("sub/")) + QLatin1String(rel)),
                     readFile(from + QLatin1Char('/') + QLatin1String(rel)));
        // The source folder has no screensaver_config.json, so none may turn up in the target.
        QVERIFY(!QFileInfo::exists(empty.filePath(QStringLiteral("sub/screensaver_config.json"))));

        // Into a folder holding another image of the same name: refused, nothing written there,
        // the project stays where it was.
        QTemporaryDir taken;
        // logo.png differs from the project's own while ok.png has the same bytes, so logo.png
        // alone is the conflict.
        writeFile(taken.filePath(QStringLiteral("image/logo.png")), "someone else's logo");
        writeFile(taken.filePath(QStringLiteral("image/icons/ok.png")), "PNG-ok");
        r.prompts.saveNames = {taken.filePath(QStringLiteral("p.tarn"))};
        r.w->onSaveAs();
        QCOMPARE(r.w->projectFilePath(), target);
        QVERIFY(!QFileInfo::exists(taken.filePath(QStringLiteral("p.tarn"))));
        QCOMPARE(readFile(taken.filePath(QStringLiteral("image/logo.png"))), QByteArray("someone else's logo"));
        // The font would not have clashed with anything. That it is absent shows conflicts are
        // looked for before the first file is copied.
        QVERIFY(!QFileInfo::exists(taken.filePath(QStringLiteral("fonts/own.ttf"))));
        // The warnings add up over the whole test, so a count of 1 also says that the first Save
        // As raised none.
        QCOMPARE(r.prompts.warnings().size(), 1);
        QVERIFY(r.prompts.warnings().first().contains(QStringLiteral("logo.png")));
        QVERIFY(logLines(*r.w).join('\n').contains(QStringLiteral("logo.png")));

        // The same bytes already there are no conflict.
        writeFile(taken.filePath(QStringLiteral("image/logo.png")), "PNG-logo");
        r.prompts.saveNames = {taken.filePath(QStringLiteral("p.tarn"))};
        // The project now lives in the sub folder, so the files come from the copies made by the
        // first Save As, not from the folder the test started with.
        r.w->onSaveAs();
        QCOMPARE(r.w->projectFilePath(), taken.filePath(QStringLiteral("p.tarn")));
        QCOMPARE(readFile(taken.filePath(QStringLiteral("fonts/own.ttf"))), QByteArray("TTF"));

        // Save As into the folder the project is in copies nothing and asks nothing.
        r.prompts.saveNames = {taken.filePath(QStringLiteral("again.tarn"))};
        r.w->onSaveAs();
        QCOMPARE(r.w->projectFilePath(), taken.filePath(QStringLiteral("again.tarn")));
        // Still the one warning from the refused save: neither of the two later saves added
        // another.
        QCOMPARE(r.prompts.warnings().size(), 1);
    }
};

// QTEST_MAIN supplies main() and the application object that the widgets need. The moc file is
// included below because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestProjectIntegrity)
#include "tst_projectintegrity.moc"
