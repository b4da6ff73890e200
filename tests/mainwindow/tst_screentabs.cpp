/*
 * Opens small projects in a real main window and checks its page tabs against the project record,
 * the undo tracker, the log and the docks. Most slots build a rig, which writes a widget library
 * and a project file, opens the file and settles; they then edit scenes or call window commands
 * and read the outcome. Scene edits are usually followed by a settle before the record is read.
 * The band arithmetic and the copying of a screen are tested as free functions, without a window.
 */
#include "mainwindowfixture.h"
#include "projectbuilder.h"

#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/canvasview.h"
#include "canvas/screentab.h"
#include "docks/projecttreedock.h"
#include "docks/propertypaneldock.h"
#include "docks/screenmanagerdock.h"
#include "model/projectfile.h"
#include "model/projectutils.h"
#include "mainwindow/undotracker.h"

#include <QGraphicsRectItem>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QUndoCommand>
#include <QUndoStack>

namespace pb = projectbuilder;

// Page tabs: opening, sizes and labels, activation, closing; the global widgets every ordinary
// screen shows and the band a status bar reserves.
class TestScreenTabs : public QObject
{
    Q_OBJECT

    struct Rig {
        // The order matters on destruction: the window is declared last and goes first, before the
        // prompts, the directory with the open project and the fixture.
        MainWindowFixture fx;
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        std::unique_ptr<MainWindow> w;
        // A non-empty extraWidget is stored as one more global widget file. The library files must
        // be on disk before the window is constructed, because its scan picks them up.
        explicit Rig(const ProjectData &p, const QByteArray &extraWidget = QByteArray())
        {
            if (!extraWidget.isEmpty())
                fx.writeProgramFile(QStringLiteral("lua/widgets/global_widgets/extra.lua"), extraWidget);
            fx.writeWidgetLibrary();
            // bandsFromAStatusBarScreen relies on the default thickness of 40: where neither an
            // instance nor the page gives a usable one, the band starts at 600 - 40 = 560.
            fx.writeProgramFile(QStringLiteral("lua/widgets/global_widgets/status_bar.lua"),
                                "__widget_meta = { id = \"status_bar\", name = \"Status bar\", category = \"global\","
                                " is_screen_type_widget = true, screen_type_name = \"status_bar\","
                                " is_status_bar_widget = true, has_independent_canvas = true,"
                                " default_thickness = 40, is_container = true, is_global = true }\n");
            // The empty name makes the tab label fall back to the id, which
            // globalPageKeepsTheOtherGlobals checks.
            fx.writeProgramFile(QStringLiteral("lua/widgets/global_widgets/clock.lua"),
                                "__widget_meta = { id = \"w_clock\", name = \"\", category = \"global\","
                                " is_global = true }\n");
            // Written before the window's scan registers the fixture's screen types.
            const QString file = pb::write(p, dir.filePath(QStringLiteral("p.tarn")));
            w = std::make_unique<MainWindow>();
            w->onOpenRecentProject(file);
            settle();
        }
        // Null for a page that is not open, since value() returns a default pointer for a missing
        // key.
        ScreenTab *tab(const QString &id) const { return w->screenTabMap().value(id); }
        CanvasScene *scene(const QString &id) const { return tab(id) ? tab(id)->scene() : nullptr; }
        // Gives -1 for a page without a tab.
        int index(const QString &id) const { return w->centralTabWidget()->indexOf(tab(id)); }
    };

    // Adds one special case each to the two plain screens: c has a height of 480 but a width of 0,
    // panel is a notification panel, and own has a type that comes from the widget library. One
    // global widget, g1, shows which of the pages display globals.
    static ProjectData withPages()
    {
        ProjectData p = pb::twoScreens();
        p.screens.append(pb::screen(QStringLiteral("c"), 2, QString(), 0, 480));
        p.screens.append(pb::screen(QStringLiteral("panel"), 3, QStringLiteral("notification_panel")));
        p.screens.append(pb::screen(QStringLiteral("own"), 4, QStringLiteral("w_page")));
        p.globalWidgets = {pb::widget(QStringLiteral("g1"), QStringLiteral("w_clock"), QString(), true)};
        return p;
    }

  private slots:
    void initTestCase() { pb::registerScreenTypes(); }

    void sizesLabelsAndKinds()
    {
        Rig r(withPages());
        QCOMPARE(r.w->screenTabMap().size(), 5);
        QTabWidget *tabs = r.w->centralTabWidget();
        // The number is the stored order plus one: c has order 2 and reads "3.". A panel gets a
        // symbol in place of the number.
        QCOMPARE(tabs->tabText(r.index(QStringLiteral("c"))), QStringLiteral("3. S_c"));
        QCOMPARE(tabs->tabText(r.index(QStringLiteral("panel"))), QStringLiteral("🔽 S_panel"));
        // Half a stored size takes the project's whole size; a panel without one is 200 high.
        QCOMPARE(r.scene(QStringLiteral("c"))->canvasSize(), QSize(1024, 600));
        QCOMPARE(r.scene(QStringLiteral("panel"))->canvasSize(), QSize(1024, 200));
        QCOMPARE(r.tab(QStringLiteral("panel"))->property("tabKind").toString(), QStringLiteral("notification_panel"));
        QCOMPARE(r.tab(QStringLiteral("a"))->property("tabKind").toString(), QStringLiteral("screen"));
        QCOMPARE(r.tab(QStringLiteral("a"))->view()->viewport()->property("screenId").toString(), QStringLiteral("a"));
        // A panel is listed in both maps: it counts among the five screen tabs above and is the
        // sole entry here.
        QCOMPARE(r.w->panelTabMap().keys(), QStringList{QStringLiteral("panel")});
        // A page of a library-registered type shows no global widgets.
        QCOMPARE(r.scene(QStringLiteral("a"))->globalInstances().size(), 1);
        QVERIFY(r.scene(QStringLiteral("own"))->globalInstances().isEmpty());
        // The first page is active after loading; opening an open page only raises it.
        QCOMPARE(r.w->activeScreen(), QStringLiteral("a"));
        // The pointer is kept to prove that opening the page again reuses the tab instead of
        // building a second one under the same id.
        ScreenTab *b = r.tab(QStringLiteral("b"));
        r.w->openScreenTab(QStringLiteral("b"));
        QCOMPARE(r.w->screenTabMap().size(), 5);
        QCOMPARE(r.tab(QStringLiteral("b")), b);
        QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(b));
        QCOMPARE(r.w->activeScreen(), QStringLiteral("b"));
        auto *panelDock = r.w->findChild<PropertyPanelDock *>();
        QCOMPARE(panelDock->scene(), r.scene(QStringLiteral("b")));
        // A panel tab made current gives its scene to the panel, the active screen stays.
        tabs->setCurrentWidget(r.tab(QStringLiteral("panel")));
        QCOMPARE(panelDock->scene(), r.scene(QStringLiteral("panel")));
        QCOMPARE(r.w->activeScreen(), QStringLiteral("b"));
        // A click into a page's view activates it.
        QTest::mousePress(r.tab(QStringLiteral("c"))->view()->viewport(), Qt::LeftButton);
        QCOMPARE(r.w->activeScreen(), QStringLiteral("c"));
        // The tree dock has to follow the activation as well; it reports the screen's name, not
        // its id.
        QCOMPARE(r.w->findChild<ProjectTreeDock *>()->activeScreenName(), QStringLiteral("S_c"));
    }

    void closingTabs()
    {
        Rig r(pb::twoScreens());
        QTabWidget *tabs = r.w->centralTabWidget();
        // The welcome tab is gone; the page at index 0 can be closed like any other.
        QCOMPARE(tabs->count(), 2);
        CanvasScene *a = r.scene(QStringLiteral("a"));
        // The stack belongs to a page that is closed below. From then on the slot uses the pointer
        // only as a key for the tracker and does not dereference it.
        QUndoStack *aStack = a->undoStack();
        const QString added = a->addWidget(QStringLiteral("w_button"), QPointF(300, 300));
        QVERIFY(!added.isEmpty());
        // Loading leaves no entry behind, so the one edit just made is the whole undo list.
        QCOMPARE(r.w->undoTracker()->undoList(), QList<QUndoStack *>{aStack});
        QCOMPARE(r.w->activeScreen(), QStringLiteral("a"));
        // Calling the signal emits it, as a click on the tab's close button would. Index 0 is page
        // a, the active one, so b has to take over as active screen.
        tabs->tabCloseRequested(0);
        QCOMPARE(r.w->screenTabMap().keys(), QStringList{QStringLiteral("b")});
        QCOMPARE(r.w->activeScreen(), QStringLiteral("b"));
        // The closed page's edit is kept in the record, its undo history is gone.
        bool kept = false;
        // addWidget returned a generated id, so the record is searched for it rather than for a
        // fixed position.
        for (const WidgetInstance &inst : r.w->projectRecord().screens.first().widgets)
            kept |= inst.instanceId == added;
        QVERIFY(kept);
        QVERIFY(r.w->undoTracker()->undoList().isEmpty());
        QVERIFY(!r.w->undoTracker()->isTracked(aStack));
        QVERIFY(r.w->focusStackOwner(r.w->projectStack()));
        // With a gone, b has moved down to index 0. Closing it leaves the window without a page,
        // and the active screen and current scene must become empty rather than keep pointing at
        // b.
        tabs->tabCloseRequested(0);
        settle();
        QVERIFY(r.w->screenTabMap().isEmpty());
        QVERIFY(r.w->activeScreen().isEmpty());
        QVERIFY(!r.w->currentScene());
        QCOMPARE(tabs->count(), 0);
        // Reopened, the page shows the kept edit.
        r.w->openScreenTab(QStringLiteral("a"));
        // The scene is built anew from the record, so finding the item proves that the edit
        // survived the closing of its tab.
        QVERIFY(r.scene(QStringLiteral("a"))->itemForInstance(added));
    }

    void undoFollowsPagesAcrossTabs()
    {
        Rig r(pb::twoScreens());
        QTabWidget *tabs = r.w->centralTabWidget();
        // The sequence of the two edits matters: a is changed first and b last, so undo has to
        // visit b before a.
        const QString inA = r.scene(QStringLiteral("a"))->addWidget(QStringLiteral("w_button"), QPointF(300, 300));
        const QString inB = r.scene(QStringLiteral("b"))->addWidget(QStringLiteral("w_label"), QPointF(300, 300));
        QVERIFY(!inA.isEmpty() && !inB.isEmpty());
        // Page a is in front while the latest edit is on b. Undo must take the latest edit of all
        // pages, not that of the visible page, and raise the page it changes.
        tabs->setCurrentIndex(r.index(QStringLiteral("a")));
        r.w->onUndo();
        QVERIFY(!r.scene(QStringLiteral("b"))->itemForInstance(inB));
        QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(r.tab(QStringLiteral("b"))));
        // The second undo reaches the older edit and brings a back to the front.
        r.w->onUndo();
        QVERIFY(!r.scene(QStringLiteral("a"))->itemForInstance(inA));
        QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(r.tab(QStringLiteral("a"))));
        // Redo starts with the edit undone last, which is the one on a; b stays undone.
        r.w->onRedo();
        QVERIFY(r.scene(QStringLiteral("a"))->itemForInstance(inA));
    }

    void globalsReachOnlyScenesThatShowThem()
    {
        Rig r(withPages());
        QHash<QString, int> replaced;
        // The id is copied into the lambda, because the list of keys is gone by the time the
        // signals arrive.
        for (const QString &id : r.w->screenTabMap().keys())
            connect(r.scene(id), &CanvasScene::sceneItemsChanged, r.w.get(), [&replaced, id] { ++replaced[id]; });
        // The new list differs from the old one in two ways: g1 moves to x = 77 and g2 is added.
        // The other scenes must still take it over in a single change.
        WidgetInstance moved = pb::widget(QStringLiteral("g1"), QStringLiteral("w_clock"), QString(), true);
        moved.x = 77;
        WidgetInstance extra = pb::widget(QStringLiteral("g2"), QStringLiteral("w_clock"), QString(), true);
        r.scene(QStringLiteral("a"))->replaceGlobalInstances({moved, extra});
        settle();
        QCOMPARE(r.w->projectRecord().globalWidgets.size(), 2);
        // One replacement per other ordinary scene, none for the panel or the library-type page.
        // One replacement is one change.
        QCOMPARE(replaced.value(QStringLiteral("b")), 1);
        QCOMPARE(replaced.value(QStringLiteral("c")), 1);
        QCOMPARE(replaced.value(QStringLiteral("panel")), 0);
        QCOMPARE(replaced.value(QStringLiteral("own")), 0);
        QCOMPARE(r.scene(QStringLiteral("c"))->globalInstances().size(), 2);
        // A change on the page without global widgets leaves the project's list alone.
        r.scene(QStringLiteral("own"))->replaceAllInstances({});
        settle();
        // The page named own holds no globals. If its empty set were taken for the project's list,
        // both widgets would be lost here.
        QCOMPARE(r.w->projectRecord().globalWidgets.size(), 2);
        QCOMPARE(r.w->findChild<ScreenManagerDock *>()->globalWidgets().size(), 2);
    }

    void typingLogsOneLinePerEdit()
    {
        Rig r(pb::twoScreens());
        CanvasScene *a = r.scene(QStringLiteral("a"));
        QVERIFY(a);
        const QString wa = QStringLiteral("wa"), text = QStringLiteral("text");
        // This write sets the old value "before". The unrelated log line after it ends that run,
        // so the keystrokes below cannot merge with it.
        a->setInstanceProperty(wa, text, QStringLiteral("before"));
        r.w->appendLog(QStringLiteral("elsewhere"));
        const int start = int(logLines(*r.w).size());
        // The start index stays fixed in this slot, so the counts add up from step to step: 1, 3,
        // 6 and 7.
        auto added = [&] { return logLines(*r.w).mid(start); };
        // Each keystroke writes the property; the log keeps one line from the first old value.
        for (const char *typed : {"O", "OK", "OK!"})
            a->setInstanceProperty(wa, text, QString::fromLatin1(typed));
        // Three writes give one line that joins the first old value with the last new one: before,
        // O, OK, OK! becomes "before -> OK!".
        QCOMPARE(added().size(), 1);
        QVERIFY2(added()[0].endsWith(QStringLiteral(".text，before -> OK!")), qPrintable(added()[0]));
        QVERIFY(added()[0].contains(QStringLiteral("画面[S_a]：修改属性：")));
        // Another edit between gives the next keystrokes a line of their own.
        a->setInstanceProperty(wa, QStringLiteral("width"), 90);
        a->setInstanceProperty(wa, text, QStringLiteral("OK!?"));
        // The width edit is the second line and the new text edit the third. That one begins at
        // "OK!", the value when the run was broken, and not at "before".
        QCOMPARE(added().size(), 3);
        QVERIFY2(added()[2].endsWith(QStringLiteral(".text，OK! -> OK!?")), qPrintable(added()[2]));
        // An undo command between (a drag, a nudge) does too, and so does any other log line.
        a->undoStack()->push(new QUndoCommand(QStringLiteral("other")));
        a->setInstanceProperty(wa, text, QStringLiteral("A"));
        r.w->appendLog(QStringLiteral("elsewhere"));
        a->setInstanceProperty(wa, text, QStringLiteral("AB"));
        a->setInstanceProperty(wa, text, QStringLiteral("ABC"));
        // Three lines stood before. "A" is the fourth, the foreign line the fifth, and "AB" and
        // "ABC" share the sixth, which therefore starts at "A". The pushed command adds no line
        // itself but still separates "A" from "OK!?".
        QCOMPARE(added().size(), 6);
        QVERIFY2(added()[5].endsWith(QStringLiteral(".text，A -> ABC")), qPrintable(added()[5]));
        // The event list written on every keystroke of an action value: one line as well.
        for (int i = 0; i < 3; ++i)
            a->setInstanceEvents(wa, {});
        QCOMPARE(added().size(), 7);
        QVERIFY(added()[6].endsWith(QStringLiteral("修改事件：") + a->itemForInstance(wa)->instance().name));
    }

    // An action on many widgets reaches the window once: one change signal, one log line, and
    // the tree and the property panel end as a widget-by-widget edit would leave them. Group,
    // ungroup and their undo, done in place, store the page as it was.
    void manyWidgetsOneChangeOneLine()
    {
        // Places twelve labels in two rows of six: x runs from 10 to 360 in steps of 70, y is 60
        // or 100. With the widget already on the screen the page holds 13, the base of the counts
        // below.
        ProjectData p = pb::twoScreens();
        for (int i = 0; i < 12; ++i) {
            WidgetInstance w = pb::widget(QStringLiteral("m%1").arg(i), QStringLiteral("w_label"));
            w.x = 10 + 70 * (i % 6);
            w.y = 60 + 40 * (i / 6);
            w.zOrder = i + 1;
            p.screens[0].widgets.append(w);
        }
        Rig r(p);
        CanvasScene *a = r.scene(QStringLiteral("a"));
        QVERIFY(a);
        auto *tree = r.w->findChild<ProjectTreeDock *>();
        auto *panel = r.w->findChild<PropertyPanelDock *>();
        QCOMPARE(tree->activeScene(), a);
        // Saves the project and reads the file back, so comparisons see what is stored and not the
        // scene's memory. It covers the first screen only and is keyed by id, so the order of the
        // widgets in the list is not compared.
        auto stored = [&r] {
            ProjectData saved;
            r.w->onSave();
            loadProjectFile(&saved, r.w->projectFilePath());
            QHash<QString, WidgetInstance> byId;
            for (const WidgetInstance &w : saved.screens.first().widgets)
                byId.insert(w.instanceId, w);
            return byId;
        };
        const QHash<QString, WidgetInstance> original = stored();
        QCOMPARE(original.size(), 13);
        // A bulk action has to emit the first signal once and the second one not at all; an
        // instanceChanged per widget would mean that the edit ran widget by widget.
        QSignalSpy items(a, &CanvasScene::sceneItemsChanged);
        QSignalSpy each(a, &CanvasScene::instanceChanged);
        int start = 0;
        auto added = [&] { return logLines(*r.w).mid(start); };
        // Settles before clearing, so that late signals and log lines of the previous step are not
        // counted for the next one.
        auto begin = [&] {
            settle();
            items.clear();
            each.clear();
            start = int(logLines(*r.w).size());
        };
        // What the action left wrong, empty when nothing.
        auto check = [&](const QString &line, int cards) -> QString {
            settle();
            if (items.count() != 1 || !each.isEmpty())
                return QStringLiteral("%1 sceneItemsChanged, %2 instanceChanged").arg(items.count()).arg(each.count());
            if (added() != QStringList{added().value(0)} ||
                !added().first().endsWith(QStringLiteral("画面[S_a]：") + line))
                return added().join(QLatin1Char('|'));
            int shown = 0;
            // Groups are left out, so the number of cards is the number of real widgets on the
            // page that the tree shows.
            for (const WidgetInstance &w : a->screenInstances())
                shown += !w.isGroup && tree->cardForInstance(w.instanceId) ? 1 : 0;
            if (shown != cards)
                return QStringLiteral("%1 cards").arg(shown);
            return QString();
        };
// A macro and not a lambda, because QVERIFY2 returns from the function it stands in; here that
// ends the slot. It finishes with begin(), so the next action starts with cleared counters.
#define EXPECT(line, cards)                                                                                            \
    do {                                                                                                               \
        const QString wrong = check(line, cards);                                                                      \
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));                                                                  \
        begin();                                                                                                       \
    } while (false)

        r.w->onSelectAll();
        r.w->onCopy();
        // Called after selecting and copying, so that only the paste is measured.
        begin();
        r.w->onPaste();
        // The paste moves the selection to the 13 new widgets. The page then has 13 + 13 = 26
        // cards, and each undo brings it back to 13.
        QCOMPARE(a->selectedItems().size(), 13);
        EXPECT(QStringLiteral("添加元素：13 个"), 26);
        // The property panel may show nothing or one of the selected widgets, but not a widget
        // that is no longer selected.
        QVERIFY(panel->currentInstanceId().isEmpty() || a->itemForInstance(panel->currentInstanceId())->isSelected());
        r.w->onUndo();
        EXPECT(QStringLiteral("删除元素：13 个"), 13);
        r.w->onRedo();
        EXPECT(QStringLiteral("添加元素：13 个"), 26);
        r.w->onUndo();
        EXPECT(QStringLiteral("删除元素：13 个"), 13);

        // Align: one step, one line; its undo puts every widget back.
        r.w->onSelectAll();
        begin();
        r.w->onAlignLeft();
        // Ten of 13 move: m0 and m6 start their rows at x = 10, and the screen's first widget
        // stands there too. Widgets that stay in place are not counted in the line.
        EXPECT(QStringLiteral("移动元素：10 个"), 13);
        for (const WidgetInstance &w : a->screenInstances())
            QCOMPARE(w.x, 10);
        r.w->onUndo();
        EXPECT(QStringLiteral("移动元素：10 个"), 13);
        // The comparison goes through the saved file, so a position restored on screen but not in
        // the record would show up.
        QCOMPARE(stored(), original);
#undef EXPECT

        // Group two, ungroup, undo both: the same items throughout, the page stored as before.
        QList<const CanvasItem *> itemsBefore;
        // Collects the item addresses, not copies. The later comparison fails if grouping or its
        // undo rebuilds an item instead of changing it in place. Both loops walk the keys of the
        // same unchanged hash, so the lists have the same sequence.
        for (const QString &id : original.keys())
            itemsBefore.append(a->itemForInstance(id));
        // Drops the selection left by the align step; otherwise more than m3 and m4 would be
        // grouped.
        a->clearSelection();
        a->itemForInstance(QStringLiteral("m3"))->setSelected(true);
        a->itemForInstance(QStringLiteral("m4"))->setSelected(true);
        settle();
        r.w->onGroup();
        settle();
        // The group's id is generated, so it is read from a member's parent.
        const QString gid = a->itemForInstance(QStringLiteral("m3"))->instance().parentId;
        QVERIFY(!gid.isEmpty());
        QCOMPARE(a->itemForInstance(QStringLiteral("m4"))->instance().parentId, gid);
        QHash<QString, WidgetInstance> grouped = stored();
        // The 13 widgets plus the group itself, which is stored as an instance of its own.
        QCOMPARE(grouped.size(), 14);
        QCOMPARE(grouped.value(QStringLiteral("m3")).parentId, gid);
        r.w->onUngroup();
        settle();
        QVERIFY(!a->itemForInstance(gid));
        r.w->onUndo();
        settle();
        // Undoing the ungroup must restore the group under its former id, or the members' parent
        // ids and the stored page would differ.
        QCOMPARE(a->itemForInstance(QStringLiteral("m3"))->instance().parentId, gid);
        QCOMPARE(stored(), grouped);
        r.w->onUndo();
        settle();
        QVERIFY(!a->itemForInstance(gid));
        // The group was what had been selected; undoing it must leave no selection on the members.
        QVERIFY(a->selectedItems().isEmpty());
        QCOMPARE(stored(), original);
        QList<const CanvasItem *> itemsAfter;
        for (const QString &id : original.keys())
            itemsAfter.append(a->itemForInstance(id));
        QCOMPARE(itemsAfter, itemsBefore);
        r.w->onRedo();
        settle();
        // Redo has to reuse the first group's id as well: the whole stored page is compared, ids
        // included.
        QCOMPARE(stored(), grouped);
    }

    void globalPageKeepsTheOtherGlobals()
    {
        ProjectData p = pb::twoScreens();
        // Two separate trees: sb with sbText, and clock with hand. Opening the page for w_clock
        // may show and change the second tree only.
        p.globalWidgets = {
            pb::widget(QStringLiteral("sb"), QStringLiteral("w_bar"), QString(), true),
            pb::widget(QStringLiteral("sbText"), QStringLiteral("w_label"), QStringLiteral("sb"), true),
            pb::widget(QStringLiteral("clock"), QStringLiteral("w_clock"), QString(), true),
            pb::widget(QStringLiteral("hand"), QStringLiteral("w_label"), QStringLiteral("clock"), true)};
        Rig r(p);
        r.w->onGlobalWidgetOpenRequested(QStringLiteral("w_clock"));
        const QString key = QStringLiteral("__global_w_clock__");
        QVERIFY(r.tab(key));
        // A type without a name is labelled with its id.
        QCOMPARE(r.w->centralTabWidget()->tabText(r.index(key)), QStringLiteral("📌 w_clock"));
        r.w->onGlobalWidgetOpenRequested(QStringLiteral("w_clock"));
        // Screens a and b plus one global page. The second request found the page open and added
        // none.
        QCOMPARE(r.w->screenTabMap().size(), 3);
        CanvasScene *page = r.scene(key);
        // The page holds the clock and its child, not the tree under sb.
        QCOMPARE(page->instances().size(), 2);
        page->setInstanceProperty(QStringLiteral("hand"), QStringLiteral("text"), QStringLiteral("12:00"));
        page->removeInstanceItem(QStringLiteral("hand"));
        // The test emits the signal itself; settle then gives the window time to write the page
        // back to the project.
        emit page->sceneItemsChanged();
        settle();
        QStringList ids;
        for (const WidgetInstance &w : r.w->projectRecord().globalWidgets)
            ids.append(w.instanceId);
        // Only hand is gone. The page never contained sb and sbText, so writing it back has to
        // merge its widgets into the list and keep the rest, in the old sequence.
        QCOMPARE(ids, (QStringList{QStringLiteral("sb"), QStringLiteral("sbText"), QStringLiteral("clock")}));
        r.w->closeScreenTab(key);
        ids.clear();
        for (const WidgetInstance &w : r.w->projectRecord().globalWidgets)
            ids.append(w.instanceId);
        // Closing the page must leave the same list: hand does not return and the clock is not
        // added twice.
        QCOMPARE(ids, (QStringList{QStringLiteral("sb"), QStringLiteral("sbText"), QStringLiteral("clock")}));
        // The ordinary screens show all three remaining globals, not just those of the edited
        // page.
        QCOMPARE(r.scene(QStringLiteral("a"))->globalInstances().size(), 3);
        // A type without a root shows the information box and opens nothing.
        r.prompts.asked.clear();
        r.w->onGlobalWidgetOpenRequested(QStringLiteral("w_button"));
        QCOMPARE(r.prompts.warnings().size(), 1);
        // Back to two, since the global page was closed above and the failed request left no empty
        // tab.
        QCOMPARE(r.w->screenTabMap().size(), 2);
    }

    void convertingAScreenTypeGlobalMovesItsSubtree()
    {
        // A screen-type widget the file writer does not know yet (it keeps known ones out of the
        // global list), registered by the window's scan.
        ProjectData p = pb::twoScreens();
        // The chain sb, box, deep is two levels below its root, so a move that took direct
        // children only would leave deep behind. The clock belongs to another tree and has to stay
        // global.
        p.globalWidgets = {pb::widget(QStringLiteral("sb"), QStringLiteral("w_side"), QString(), true),
                           pb::widget(QStringLiteral("box"), QStringLiteral("w_label"), QStringLiteral("sb"), true),
                           pb::widget(QStringLiteral("deep"), QStringLiteral("w_label"), QStringLiteral("box"), true),
                           pb::widget(QStringLiteral("clock"), QStringLiteral("w_clock"), QString(), true)};
        Rig r(p, "__widget_meta = { id = \"w_side\", name = \"Side\", category = \"global\","
                 " is_screen_type_widget = true, screen_type_name = \"side_bar\", is_status_bar_widget = true,"
                 " has_independent_canvas = true, default_thickness = 48, is_global = true }\n");
        r.w->onGlobalWidgetOpenRequested(QStringLiteral("w_side"));
        // A reference to the window's own record, read after the conversion has added the new
        // screen.
        const ProjectData &now = r.w->projectRecord();
        QCOMPARE(now.screens.size(), 3);
        const ScreenData &bar = now.screens.last();
        // The type is the screen_type_name from the widget's file, not the widget's id.
        QCOMPARE(bar.screenType, QStringLiteral("side_bar"));
        QStringList moved;
        for (const WidgetInstance &w : bar.widgets)
            moved.append(w.instanceId);
        // All three levels move, parents before children.
        QCOMPARE(moved, (QStringList{QStringLiteral("sb"), QStringLiteral("box"), QStringLiteral("deep")}));
        QCOMPARE(now.globalWidgets.size(), 1);
        QCOMPARE(now.globalWidgets.first().instanceId, QStringLiteral("clock"));
        // Appending the screen must keep the order numbers equal to the positions, 0 to 2.
        for (int i = 0; i < now.screens.size(); ++i)
            QCOMPARE(now.screens.at(i).order, i);
        QCOMPARE(r.w->findChild<ScreenManagerDock *>()->screens().size(), 3);
        QVERIFY(r.tab(bar.id));
        // The ordinary screens no longer show the moved widgets, and reserve the band.
        QCOMPARE(r.scene(QStringLiteral("a"))->globalInstances().size(), 1);
        QVERIFY(r.scene(QStringLiteral("a"))->statusBarOverlayRect());
        // No "status_bar" instance and a full-height page: the type's default thickness.
        QCOMPARE(r.scene(QStringLiteral("a"))->statusBarOverlayRect()->rect(), QRectF(0, 552, 1024, 48));
        QCOMPARE(r.scene(QStringLiteral("a"))->snapLine(), QLineF(0, 552, 1024, 552));
    }

    // Rows for a page of 1024 by 600. Thickness counts along the height for top and bottom and
    // along the width for left and right.
    void bandRectangles_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("thickness");
        QTest::addColumn<QRectF>("band");
        QTest::newRow("top") << "top" << 40 << QRectF(0, 0, 1024, 40);
        QTest::newRow("bottom") << "bottom" << 40 << QRectF(0, 560, 1024, 40);
        QTest::newRow("empty is bottom") << "" << 40 << QRectF(0, 560, 1024, 40);
        // 900 is cut to the page height of 600, so the band starts at 0 and not at 600 - 900 =
        // -300.
        QTest::newRow("bottom too thick") << "bottom" << 900 << QRectF(0, 0, 1024, 600);
        QTest::newRow("top too thick") << "top" << 900 << QRectF(0, 0, 1024, 600);
        QTest::newRow("left") << "left" << 60 << QRectF(0, 0, 60, 600);
        QTest::newRow("left too thick") << "left" << 2000 << QRectF(0, 0, 1024, 600);
        // Starts at 1024 - 60 = 964 and takes the full height.
        QTest::newRow("right") << "right" << 60 << QRectF(964, 0, 60, 600);
        // An unknown text is accepted. With 2000 the band fills the page, as it would after a cut
        // on either axis.
        QTest::newRow("other text too thick") << "east" << 2000 << QRectF(0, 0, 1024, 600);
    }
    void bandRectangles()
    {
        QFETCH(QString, position);
        QFETCH(int, thickness);
        QFETCH(QRectF, band);
        QCOMPARE(statusBarBandRect(position, 1024, 600, thickness), band);
    }

    // The band on 1024 by 600 from a status-bar page of the project.
    void bandsFromAStatusBarScreen_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("thickness"); // 0: no status-bar instance
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<bool>("nested"); // the instance sits inside another: not a source
        QTest::addColumn<QRectF>("band");
        QTest::addColumn<QLineF>("line");
        // For a band at the top the line lies on its lower edge, y = 40.
        QTest::newRow("top 40") << "top" << 40 << 0 << false << QRectF(0, 0, 1024, 40) << QLineF(0, 40, 1024, 40);
        // A band that fills the page leaves no free area to snap to, so the line is null.
        QTest::newRow("bottom 900") << "bottom" << 900 << 0 << false << QRectF(0, 0, 1024, 600) << QLineF();
        // Without an instance the page's own height can serve as thickness: 600 - 150 = 450. The
        // position is then the bottom.
        QTest::newRow("no instance, 150")
            << "" << 0 << 150 << false << QRectF(0, 450, 1024, 150) << QLineF(0, 450, 1024, 450);
        // A page height of 200 is not taken as thickness; the type's default of 40 applies and
        // gives 560.
        QTest::newRow("no instance, 200")
            << "" << 0 << 200 << false << QRectF(0, 560, 1024, 40) << QLineF(0, 560, 1024, 560);
        // Neither "top" nor 70 of the nested instance counts, so the result is the same default
        // band as in the row above.
        QTest::newRow("nested instance") << "top" << 70 << 0 << true << QRectF(0, 560, 1024, 40)
                                         << QLineF(0, 560, 1024, 560);
    }
    void bandsFromAStatusBarScreen()
    {
        QFETCH(QString, position);
        QFETCH(int, thickness);
        QFETCH(int, screenHeight);
        QFETCH(bool, nested);
        QFETCH(QRectF, band);
        QFETCH(QLineF, line);
        ProjectData p = pb::twoScreens();
        ScreenData bar = pb::screen(QStringLiteral("bar"), 2, QStringLiteral("status_bar"), 1024, screenHeight);
        // A row with thickness 0 creates no instance at all, which differs from an instance with
        // thickness 0.
        if (thickness > 0) {
            WidgetInstance sb = pb::widget(QStringLiteral("sb"), QStringLiteral("status_bar"),
                                           nested ? QStringLiteral("frame") : QString());
            sb.properties.insert(QStringLiteral("position"), position);
            sb.properties.insert(QStringLiteral("thickness"), thickness);
            // The frame is appended before the instance that names it as parent.
            if (nested)
                bar.widgets.append(pb::widget(QStringLiteral("frame"), QStringLiteral("w_label")));
            bar.widgets.append(sb);
        }
        p.screens.append(bar);
        Rig r(p);
        // A status-bar page is no panel tab, yet made current it gives its scene to the panel.
        QVERIFY(!r.w->panelTabMap().contains(QStringLiteral("bar")));
        r.w->centralTabWidget()->setCurrentWidget(r.tab(QStringLiteral("bar")));
        QCOMPARE(r.w->findChild<PropertyPanelDock *>()->scene(), r.scene(QStringLiteral("bar")));
        QCOMPARE(r.w->centralTabWidget()->tabText(r.index(QStringLiteral("bar"))), QStringLiteral("🔽 S_bar"));
        // The page is closed before the band is applied, so position and thickness have to come
        // from the project record and not from an open scene.
        r.w->closeScreenTab(QStringLiteral("bar"));
        r.w->applyStatusBarToScenes();
        for (const QString &id : {QStringLiteral("a"), QStringLiteral("b")}) {
            QVERIFY(r.scene(id)->statusBarOverlayRect());
            QCOMPARE(r.scene(id)->statusBarOverlayRect()->rect(), band);
            QCOMPARE(r.scene(id)->snapLine(), line);
        }
    }

    void noStatusBarClearsTheBand()
    {
        // Neither screen is a status bar, so even an explicit call must leave no overlay item and
        // a null snap line.
        Rig r(pb::twoScreens());
        r.w->applyStatusBarToScenes();
        QVERIFY(!r.scene(QStringLiteral("a"))->statusBarOverlayRect());
        QVERIFY(r.scene(QStringLiteral("a"))->snapLine().isNull());
    }

    void copiedScreenGetsNewIdsAndNames()
    {
        // A group and one member, so that the copy has a parent link to carry over. No window is
        // needed.
        ScreenData source = pb::screen(QStringLiteral("s"), 0);
        WidgetInstance group = pb::widget(QStringLiteral("g"), QStringLiteral("__group__"));
        group.isGroup = true;
        group.name = QStringLiteral("title");
        WidgetInstance member = pb::widget(QStringLiteral("m"), QStringLiteral("w_label"), QStringLiteral("g"));
        member.name = QStringLiteral("title_2");
        EventBinding binding;
        EventAction inside;
        // The three actions cover the three kinds of target: a widget inside the copied screen, an
        // id outside it, and the screen itself. Only the first and the last have to be redirected
        // to the copy.
        inside.id = QStringLiteral("a1");
        inside.targetId = QStringLiteral("g");
        EventAction outside;
        outside.id = QStringLiteral("a2");
        outside.targetId = QStringLiteral("elsewhere");
        EventAction toScreen;
        toScreen.targetId = QStringLiteral("s");
        binding.actions = {inside, outside, toScreen};
        member.events = {binding};
        source.widgets = {group, member};
        // Both source names are taken, so each widget of the copy needs a new one.
        QSet<QString> taken{QStringLiteral("title"), QStringLiteral("title_2")};
        const ScreenData copy = copyScreenWithNewIds(source, QStringLiteral("Copy"), taken);
        // The caller's set still has its two entries: the names given to the copy are not added to
        // it.
        QCOMPARE(taken.size(), 2);
        QCOMPARE(copy.name, QStringLiteral("Copy"));
        // 36 characters is the length of a UUID written without braces.
        QVERIFY(copy.id != source.id && copy.id.size() == 36);
        // "title" and "title_2" are taken, so the next free name is "title_3".
        QCOMPARE(copy.widgets.at(0).name, QStringLiteral("title_3"));
        // The suffix is added to the whole name; the existing "_2" is not counted up.
        QCOMPARE(copy.widgets.at(1).name, QStringLiteral("title_2_2"));
        // The parent link must point to the copied group, or the member would hang on the original
        // screen's group.
        QCOMPARE(copy.widgets.at(1).parentId, copy.widgets.at(0).instanceId);
        const QList<EventAction> &actions = copy.widgets.at(1).events.first().actions;
        QCOMPARE(actions.at(0).targetId, copy.widgets.at(0).instanceId);
        QCOMPARE(actions.at(1).targetId, QStringLiteral("elsewhere"));
        QCOMPARE(actions.at(2).targetId, copy.id);
        // Actions get new ids too, so source and copy do not share any.
        QVERIFY(actions.at(0).id != QStringLiteral("a1"));
    }

    void uniqueNames()
    {
        ProjectData p = pb::twoScreens();
        // Two widgets are stored without a name, one on each screen, so that loading has to name
        // them.
        p.screens[0].widgets.append(pb::widget(QString(), QStringLiteral("w_button")));
        p.screens[0].widgets.last().instanceId = QStringLiteral("n1");
        p.screens[0].widgets.last().name.clear();
        p.screens[1].widgets.append(pb::widget(QStringLiteral("n2"), QStringLiteral("w_gone")));
        p.screens[1].widgets.last().name.clear();
        Rig r(p);
        QStringList names;
        for (const ScreenData &s : r.w->projectRecord().screens)
            for (const WidgetInstance &w : s.widgets)
                names.append(w.name);
        // The unnamed button takes its base from the library name, "Button", and the other one
        // falls back to its type id. The names already present, wa and wb, stay as they are.
        QCOMPARE(names, (QStringList{QStringLiteral("wa"), QStringLiteral("Button_1"), QStringLiteral("wb"),
                                     QStringLiteral("w_gone_1")}));
        // The space becomes an underscore, which gives "Button_1". That name belongs to n1, and
        // the number is added behind it.
        QCOMPARE(r.w->makeUniqueInstanceName(QStringLiteral("Button 1")), QStringLiteral("Button_1_1"));
        // A text of blanks leaves nothing to build on, so "widget" is the base.
        QCOMPARE(r.w->makeUniqueInstanceName(QStringLiteral("   ")), QStringLiteral("widget_1"));
        // Letters outside ASCII are kept. The number is added although the plain name is free.
        QCOMPARE(r.w->makeUniqueInstanceName(QStringLiteral("按钮")), QStringLiteral("按钮_1"));
        // A widget added to an open scene blocks its name before it is written back.
        r.scene(QStringLiteral("b"))->addWidget(QStringLiteral("w_label"), QPointF(300, 300));
        // The added widget holds "Label_1" in the scene; without a settle in between, a search of
        // the record alone would offer that name again.
        QCOMPARE(r.w->makeUniqueInstanceName(QStringLiteral("Label")), QStringLiteral("Label_2"));
    }
};

// Creates the QApplication that widgets need and runs the private slots. The moc output is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestScreenTabs)
#include "tst_screentabs.moc"
