// The project tree dock on small project records and a real canvas scene: full rebuilds, the
// incremental refresh, the filter, two-way selection, the cards, their menus and the value editor.
#include "docksfixture.h"

#include "canvas/canvasitem.h"
#include "canvas/pasteitemscommand.h"
#include "docks/projectitemcard.h"
#include "docks/projecttreedock.h"
#include "foundation/designerpalette.h"
#include "foundation/programenvironment.h"
#include "widgetlib/screentyperegistry.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QTranslator>
#include <QUndoStack>
#include <QtTest>

namespace
{

// Full rebuilds seen so far. init() zeroes it before each test, and many tests zero it again after
// their set-up, so that a later 0 or 1 speaks for the steps under test alone.
int g_rebuilds = 0;
// The handler in place before initTestCase installed countRebuilds. It gets the messages that are
// not counted and is put back in cleanupTestCase.
QtMessageHandler g_previous = nullptr;

// Learns of a rebuild from the debug message the dock logs, so the dock needs no hook for tests.
// If that message were dropped or its text changed, checks for 0 rebuilds would pass without
// proving anything; emptyDock, which expects exactly 1, is the test that would notice.
void countRebuilds(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Type and whole text must both match: the text is the function's full signature, so changing
    // its name, class or parameters means changing this string too. A counted message is swallowed
    // and does not reach the test output.
    if (type == QtDebugMsg && message == QLatin1String("void ProjectTreeDock::fullRebuild()")) {
        ++g_rebuilds;
        return;
    }
    // With no earlier handler there is nobody to pass the message to, and it is dropped.
    if (g_previous)
        g_previous(type, context, message);
}

// Counts the deferred calls posted to an object (zero-delay single-shot timers with it as context).
struct DeferredCallCounter : QObject {
    // Adds up from the moment the filter is installed; nothing resets it.
    int calls = 0;
    // An event filter sees each event before the object it is installed on. The watched object is
    // left unnamed because one counter serves one object.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A queued or deferred call reaches its receiver as a MetaCall event, so one such event
        // stands for one posted call.
        if (event->type() == QEvent::MetaCall)
            ++calls;
        // False lets the event go on to its receiver. Returning true would swallow the very
        // refresh the test is counting.
        return false;
    }
};

// The texts of a section's group headers, in child order, with " [off]" added to disabled ones, so
// that one string comparison covers name, count and state. A page without cards reads "Zero  (0)
// [off]".
QStringList subHeaderTexts(const ProjectTreeSection &section)
{
    // The search takes direct children of the body only, so buttons deeper inside a group are not
    // mistaken for group headers.
    QStringList texts;
    for (QToolButton *b : section.body->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        texts.append(b->text() + (b->isEnabled() ? QString() : QStringLiteral(" [off]")));
    return texts;
}

// The titles in the order given, hidden cards included, so a list can be checked whatever the
// filter has done to it.
QStringList titles(const QList<ProjectItemCard *> &cards)
{
    QStringList out;
    for (const ProjectItemCard *c : cards)
        out.append(c->title());
    return out;
}

// Asks isHidden(), not isVisible(): a card inside a folded section is not visible on screen, yet
// it is not hidden itself. That lets the filter be checked while the sections stay folded.
QStringList visibleTitles(const QList<ProjectItemCard *> &cards)
{
    QStringList out;
    for (const ProjectItemCard *c : cards)
        if (!c->isHidden())
            out.append(c->title());
    return out;
}

// The dock shown on the project's page "s", as the window shows it.
void showOnPage(ProjectTreeDock &dock, ProjectData *project, CanvasScene *scene)
{
    // A fixed size makes the amount of content in view predictable. The dock is shown before it
    // gets its project, and the project is set before the scene, which belongs to that project's
    // page "s"; callers must therefore have a page with that id.
    dock.resize(300, 600);
    dock.show();
    dock.setProject(project);
    dock.setActiveScene(scene, "s", "S");
}

// Runs the work posted by the last step and then the pending deletions. Tests call it before they
// check anything the dock puts off to the event loop.
void flush()
{
    // Covers deferred calls, due timers and layout requests.
    QCoreApplication::processEvents();
    // processEvents() alone does not carry out deleteLater() when called outside a running event
    // loop, so the deletions are delivered here by hand; null means for all receivers. Without
    // this line, a QPointer to a replaced card would not turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The dock shown on a page of `count` widgets "w0".. with that page's group unfolded.
struct UnfoldedPage {
    // The order of these members matters: they are destroyed in reverse, so the dock goes before
    // the scene and the project it was given pointers to, and the scene goes before the fixture
    // that made it.
    SceneFixture fx;
    ProjectData project;
    std::unique_ptr<CanvasScene> scene;
    ProjectTreeDock dock;
    QList<WidgetInstance> widgets;

    // The page and its scene start from the same list, so the saved record and the canvas agree.
    // Unfolding has to follow showOnPage(), since the section and its group header exist only once
    // the dock has its project.
    explicit UnfoldedPage(const QList<WidgetInstance> &list) : widgets(list)
    {
        project.screens = {screen("s", "S", 0, widgets)};
        // The scene comes back as a raw pointer, and the unique_ptr takes ownership of it.
        scene.reset(fx.scene(widgets));
        showOnPage(dock, &project, scene.get());
        dock.setSectionExpanded("screens", true);
        // The first tool button found is the header of the one page's group. Checking it unfolds
        // the group, just as a click would.
        dock.section("screens").body->findChild<QToolButton *>()->setChecked(true);
        flush();
    }
    QScrollBar *scrollBar() const
    {
        // Found by object name, so the dock has to keep this name on its scroll area.
        return dock.findChild<QScrollArea *>(QStringLiteral("projectTreeScroll"))->verticalScrollBar();
    }
    // The widget cards that exist now, by instance id.
    QHash<QString, ProjectItemCard *> made() const
    {
        // Uses findChildren() because it looks without touching: sectionCards() and
        // cardForInstance() make the cards they are asked for and would spoil a check on which
        // cards exist. Kind 1 is a widget card; variable cards are left out.
        QHash<QString, ProjectItemCard *> cards;
        for (ProjectItemCard *card : dock.findChildren<ProjectItemCard *>())
            if (card->kind() == 1)
                cards.insert(card->itemId(), card);
        return cards;
    }
};

} // namespace

// Each private slot is a test of its own with its own dock and project; a slot named with _data
// supplies the rows for the slot of the same name. Much of the class tells two paths apart by
// g_rebuilds: the full rebuild, and the incremental refresh that must leave untouched cards alone.
class TestProjectTreeDock : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        // The directory comes from the build as a macro and is set before the first dock is made.
        ProgramEnvironment::setProgramDir(QStringLiteral(TARN_PROGRAM_DIR));
        // A fixed theme to start from; themeSwitchRebuilds also ends on theme 0, so the other
        // tests see the same colours in whatever order they run.
        DesignerPalette::instance()->setTheme(0);
        // Pages of this type get a section of their own in the tree, while a type the registry
        // does not know counts as normal. The registry is shared by the whole process, so
        // registering once serves every test.
        ScreenTypeInfo panel;
        panel.id = QStringLiteral("notification_panel");
        panel.widgetId = QStringLiteral("notification_panel");
        panel.hasIndependentCanvas = true;
        ScreenTypeRegistry::instance().registerType(panel);
        // Installed once for the whole run, with the earlier handler kept so it can be called and
        // restored.
        g_previous = qInstallMessageHandler(countRebuilds);
    }
    // Puts the earlier handler back, so messages logged after the tests no longer pass through
    // countRebuilds.
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }
    // Qt Test calls this before each test function, and for data-driven tests before each row.
    void init() { g_rebuilds = 0; }

    // The constructor alone builds the tree once, without any setProject(). With no project only
    // the variables section is there, holding a hint label in place of cards, and the count label
    // says that no page is active.
    void emptyDock()
    {
        ProjectTreeDock dock;
        QCOMPARE(g_rebuilds, 1);
        QCOMPARE(dock.windowTitle(), QStringLiteral("工程树"));
        QCOMPARE(dock.sectionKeys(), QStringList{QStringLiteral("variables")});
        QCOMPARE(dock.section("variables").header->text(), QStringLiteral("数据变量  (0)"));
        QCOMPARE(dock.section("variables").header->property("fenRole").toString(), QStringLiteral("dockToggle"));
        QVERIFY(dock.section("variables").body->findChild<QLabel *>()->text() == QStringLiteral("右键此处新增变量"));
        QCOMPARE(dock.countLabel()->text(), QStringLiteral("未激活图页"));
        QCOMPARE(dock.searchEdit()->objectName(), QStringLiteral("projectTreeSearchEdit"));
    }

    void screenSections_data()
    {
        // An empty screensHeader means that the row expects no "screens" section, and the test
        // then skips the checks on that section's header, groups and cards.
        QTest::addColumn<QList<ScreenData>>("screens");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("screensHeader");
        QTest::addColumn<QStringList>("screenGroups");
        QTest::addColumn<QStringList>("screenCards");
        QTest::addColumn<QString>("count");
        const QString panel = QStringLiteral("notification_panel");
        // A page of the drop-down type still counts as a page, and its widget as a widget,
        // although there is no normal section at all.
        QTest::newRow("only a drop-down screen") << QList<ScreenData>{screen("p", "Panel", 0, {widget("a")}, panel)}
                                                 << QStringList{"notification_panels", "variables"} << QString()
                                                 << QStringList() << QStringList() << "1 个图页 / 1 个控件 / 0 个变量";
        QTest::newRow("equal orders keep project order, blank name")
            << QList<ScreenData>{screen("s2", "Two", 1, {widget("b", "plain", 1), widget("a", "plain", 0)}),
                                 screen("s1", "   ", 1, {widget("c")}), screen("s0", "Zero", 0)}
            << QStringList{"screens", "variables"} << "普通图页  (3)"
            << QStringList{"Zero  (0) [off]", "Two  (2)", "未命名图页  (1)"} << QStringList{"a", "b", "c"}
            << "3 个图页 / 3 个控件 / 0 个变量";
        // Page g holds two group frames and no widget, so it counts 0 and its header is disabled.
        // In page u the frame g3 is skipped but its member x counts, which makes 1 widget in all.
        // The unregistered type "nope" lands among the normal pages.
        QTest::newRow("groups get no card, unknown type is normal")
            << QList<ScreenData>{screen("g", "Groups", 0, {groupWidget("g1"), groupWidget("g2")}),
                                 screen("u", "Odd", 1, {groupWidget("g3"), widget("x", "plain", 0, "x", "g3")}, "nope"),
                                 screen("p", "Panel", 2, {}, panel)}
            << QStringList{"screens", "notification_panels", "variables"} << "普通图页  (2)"
            << QStringList{"Groups  (0) [off]", "Odd  (1)"} << QStringList{"x"} << "3 个图页 / 1 个控件 / 0 个变量";
    }
    // No scene is set here, so the tree is built from the widgets saved in the project, and the
    // count label gives totals as soon as there is a project.
    void screenSections()
    {
        QFETCH(QList<ScreenData>, screens);
        QFETCH(QStringList, keys);
        QFETCH(QString, screensHeader);
        QFETCH(QStringList, screenGroups);
        QFETCH(QStringList, screenCards);
        QFETCH(QString, count);
        ProjectData project;
        project.screens = screens;
        ProjectTreeDock dock;
        dock.setProject(&project);
        QCOMPARE(dock.sectionKeys(), keys);
        // Asking for the header of a section that the row does not expect would make no sense, so
        // these three checks depend on it.
        if (!screensHeader.isEmpty()) {
            QCOMPARE(dock.section("screens").header->text(), screensHeader);
            QCOMPARE(subHeaderTexts(dock.section("screens")), screenGroups);
            QCOMPARE(titles(dock.sectionCards("screens")), screenCards);
        }
        QCOMPARE(dock.countLabel()->text(), count);
        if (keys.contains("notification_panels"))
            QCOMPARE(dock.section("notification_panels").header->text(), QStringLiteral("下拉屏  (1)"));
    }

    // Global widgets are grouped by their group frames. Frames become sub-headers and are not
    // counted: six records, two of them frames, give the 4 in the header and in the count label.
    void globalGroupsAndOrphans()
    {
        ProjectData project;
        WidgetInstance g1 = groupWidget("g1", "Top"), g2 = groupWidget("g2", " "),
                       a = widget("a", "plain", 3, "a", "g1"), b = widget("b", "plain", 1, "b", "g1"),
                       o = widget("o", "plain", 2, "o", "lost"), n = widget("n", "plain", 4, "n", "a");
        // The name of g2 is a single space, which counts as blank, so its header falls back to
        // this widget id.
        g2.widgetId = QStringLiteral("__group__");
        // Listed out of order on purpose: the expected order must come from the z order and not
        // from the place in this list.
        project.globalWidgets = {a, g1, o, b, g2, n};
        ProjectTreeDock dock;
        dock.setProject(&project);
        const ProjectTreeSection s = dock.section("global_widgets");
        QVERIFY(s.header);
        QCOMPARE(s.header->text(), QStringLiteral("全局控件  (4)"));
        // The members of g1 are a and b, hence (2). An empty group of global widgets keeps an
        // enabled header, unlike an empty page.
        QCOMPARE(subHeaderTexts(s), (QStringList{"Top  (2)", "__group__  (0)"}));
        // Members in zOrder, then the orphans (a parent that is no group counts as none).
        QCOMPARE(titles(dock.sectionCards("global_widgets")), (QStringList{"b", "a", "o", "n"}));
        // A global widget belongs to no page, so its card carries an empty screenId.
        for (ProjectItemCard *c : dock.sectionCards("global_widgets"))
            QCOMPARE(c->itemData().value("screenId").toString(), QString());
        QCOMPARE(dock.countLabel()->text(), QStringLiteral("0 个图页 / 4 个控件 / 0 个变量"));
    }

    // Variables are grouped by source in a fixed order, not in project order: $s is third in the
    // list but its system group comes first.
    void variableGroupsBySource()
    {
        ProjectData project;
        // The sources "" and " " both count as blank, so $e and $e2 share the user group. The
        // source "plc" is none of the known ones and gets a separate group at the end under the
        // same heading, which is why that text is expected twice.
        project.dataVariables = {variable("1", "$g", "number", 1, "gateway"), variable("2", "$e", "string", "x", ""),
                                 variable("3", "$s", "number", 2, "system"), variable("4", "$o", "", 3, "plc"),
                                 variable("5", "$e2", "boolean", true, " ")};
        ProjectTreeDock dock;
        dock.setProject(&project);
        const ProjectTreeSection s = dock.section("variables");
        QCOMPARE(s.header->text(), QStringLiteral("数据变量  (5)"));
        QCOMPARE(subHeaderTexts(s),
                 (QStringList{"系统变量  (1)", "用户变量  (2)", "工程已绑定的网关变量  (1)", "用户变量  (1)"}));
        // A variable with an empty type is shown as a number, as with $o. Inside a group the
        // project order holds: $e before $e2.
        QCOMPARE(titles(dock.sectionCards("variables")),
                 (QStringList{"$s  <number>", "$e  <string>", "$e2  <boolean>", "$g  <number>", "$o  <number>"}));
    }

    // A rebuild replaces the sections, so whatever the user set must be carried over: the
    // section's unfolded state and the highlighted card are, while the groups inside a section
    // start folded again.
    void expandedStateAndSelectionKeptAcrossRebuilds()
    {
        SceneFixture fx;
        ProjectData project;
        project.screens = {screen("s", "S", 0, {widget("a"), widget("b")})};
        project.dataVariables = {variable("u", "$u", "number", 1)};
        std::unique_ptr<CanvasScene> scene(fx.scene(project.screens.first().widgets));
        ProjectTreeDock dock;
        dock.setProject(&project);
        dock.setActiveScene(scene.get(), "s", "S");
        dock.setSectionExpanded("variables", true);
        // This pointer is good until the next rebuild; after setProject() the buttons are looked
        // up afresh.
        QToolButton *sub = dock.section("variables").body->findChild<QToolButton *>();
        sub->setChecked(true);
        // The highlight follows the canvas at once, so no flush() is needed before the check.
        scene->itemForInstance("b")->setSelected(true);
        QCOMPARE(dock.currentCard(), dock.cardForInstance("b"));

        project.dataVariables.append(variable("v", "$v", "number", 1));
        // Passing the same project again makes the dock read it anew, which is how the appended
        // variable gets in.
        dock.setProject(&project);
        QVERIFY(dock.section("variables").expanded);
        QVERIFY(dock.section("variables").header->isChecked());
        // The section that was never unfolded stays folded, so the state is kept for each section
        // separately.
        QVERIFY(!dock.section("screens").expanded);
        for (QToolButton *b : dock.section("variables").body->findChildren<QToolButton *>())
            QVERIFY(!b->isChecked());
        QCOMPARE(dock.currentCard(), dock.cardForInstance("b"));
        QVERIFY(dock.currentCard()->isSelected());

        // Widget b is still selected, which makes two. The highlight stands for a single widget,
        // so it goes away.
        scene->itemForInstance("a")->setSelected(true);
        QCOMPARE(dock.currentCard(), nullptr);
        // With two widgets still selected, a rebuild must not bring the old highlight back.
        dock.setProject(&project);
        QCOMPARE(dock.currentCard(), nullptr);
    }

    // For the active page the tree lists the widgets of its scene, which may hold edits that are
    // not in the project yet; every other page is read from the project. The names here differ on
    // purpose, so each title tells where it came from.
    void activeScreenShowsTheLiveScene()
    {
        SceneFixture fx;
        ProjectData project;
        project.screens = {screen("s", "S", 0, {widget("old")}), screen("t", "T", 1, {widget("saved")})};
        std::unique_ptr<CanvasScene> scene(fx.scene({widget("live1"), widget("live2")}));
        ProjectTreeDock dock;
        dock.setProject(&project);
        dock.setActiveScene(scene.get(), "s", "S");
        QCOMPARE(titles(dock.sectionCards("screens")), (QStringList{"live1", "live2", "saved"}));
        // A closed tab's scene reads as null: the saved lists again.
        scene.reset();
        dock.setProject(&project);
        QCOMPARE(titles(dock.sectionCards("screens")), (QStringList{"old", "saved"}));
    }

    // Small edits on the active page must be taken in card by card. Each step ends with a check
    // that no full rebuild ran, since a rebuild would give the right titles too and hide a broken
    // incremental path.
    void incrementalRefresh()
    {
        SceneFixture fx;
        ProjectData project;
        project.screens = {screen("s", "S", 0, {widget("a")}), screen("e", "Empty", 1)};
        std::unique_ptr<CanvasScene> scene(fx.scene(project.screens.first().widgets));
        ProjectTreeDock dock;
        dock.setProject(&project);
        dock.setActiveScene(scene.get(), "s", "S");
        // Setting the project and the scene has rebuilt the tree already; the count starts after
        // that.
        g_rebuilds = 0;

        // One more widget on a screen with cards: one card at the group's end, no rebuild.
        scene->addInstanceItem(widget("b", "lv_label_basic"));
        // The scene's signals only schedule the refresh, so the new card appears with this turn of
        // the event loop.
        flush();
        QCOMPARE(g_rebuilds, 0);
        QCOMPARE(titles(dock.sectionCards("screens")), (QStringList{"a", "b"}));
        // The incremental path does not touch the header: it keeps the count written by the last
        // rebuild, so it reads (1) with two cards under it.
        QCOMPARE(subHeaderTexts(dock.section("screens")).first(), QStringLiteral("S  (1)"));
        ProjectItemCard *b = dock.cardForInstance("b");
        // The same parent means that the new card went into the page's existing group.
        QCOMPARE(b->parentWidget(), dock.cardForInstance("a")->parentWidget());

        // A rename shows at once, in the card's place, the highlight kept.
        dock.setCurrentCard(b);
        // A QPointer turns null when its object is deleted, which shows here that a rename
        // replaces the card instead of changing its text.
        QPointer<ProjectItemCard> old = b;
        scene->renameInstance("b", "Renamed");
        flush();
        QCOMPARE(g_rebuilds, 0);
        QCOMPARE(titles(dock.sectionCards("screens")), (QStringList{"a", "Renamed"}));
        QVERIFY(old.isNull());
        QVERIFY(dock.cardForInstance("b")->isSelected());
        QCOMPARE(dock.currentCard(), dock.cardForInstance("b"));
        // Index 1 is the place behind a: the replacement was put where the old card stood and not
        // added at the end by chance of order.
        QCOMPARE(dock.cardForInstance("b")->parentWidget()->layout()->indexOf(dock.cardForInstance("b")), 1);

        // Deleting the highlighted widget: its card goes through the event loop, nothing highlighted.
        QPointer<ProjectItemCard> doomed = dock.cardForInstance("b");
        scene->removeInstanceItem("b");
        // Called directly instead of through flush(), so that the moment between the removal and
        // the deletion of the card can be looked at.
        dock.refreshCards();
        QVERIFY(!doomed.isNull());
        // The card is hidden at once and forgotten by the dock, although the object lives on until
        // the event loop deletes it.
        QVERIFY(doomed->isHidden());
        QCOMPARE(dock.currentCard(), nullptr);
        QCOMPARE(dock.cardForInstance("b"), nullptr);
        flush();
        QVERIFY(doomed.isNull());
        QCOMPARE(g_rebuilds, 0);
    }

    // Grouping, ungrouping and their undo bring a group frame (which has no card) and go: the
    // members keep their cards, nothing is rebuilt or made anew.
    void groupingKeepsCards()
    {
        SceneFixture fx;
        ProjectData project;
        project.screens = {screen("s", "S", 0, {widget("a", "plain", 0), widget("b", "plain", 1), widget("c", "plain", 2)})};
        std::unique_ptr<CanvasScene> scene(fx.scene(project.screens.first().widgets));
        ProjectTreeDock dock;
        dock.setProject(&project);
        dock.setActiveScene(scene.get(), "s", "S");
        // Asking for the list also makes the cards, which the pointers collected below need.
        const QStringList cards = titles(dock.sectionCards("screens"));
        QCOMPARE(cards, (QStringList{"a", "b", "c"}));
        // QPointers rather than plain pointers: a card that was deleted and made anew would leave
        // null here and fail the comparison, even if the new one got the same address.
        QList<QPointer<ProjectItemCard>> made;
        for (const char *id : {"a", "b", "c"})
            made.append(dock.cardForInstance(id));
        g_rebuilds = 0;
        // Checks after each step that the tree is just as it was. A failed QCOMPARE leaves only
        // this lambda, but it is still recorded as a failure of the test.
        auto unchanged = [&] {
            flush();
            QCOMPARE(g_rebuilds, 0);
            QCOMPARE(titles(dock.sectionCards("screens")), cards);
            QCOMPARE(subHeaderTexts(dock.section("screens")).first(), QStringLiteral("S  (3)"));
            const QStringList ids{"a", "b", "c"};
            for (int i = 0; i < ids.size(); ++i)
                QCOMPARE(dock.cardForInstance(ids[i]), made[i].data());
        };
        scene->itemForInstance("a")->setSelected(true);
        scene->itemForInstance("b")->setSelected(true);
        // Puts a new group frame around a and b. Its id is not known beforehand, so it is read
        // from a member's parentId.
        scene->groupSelection();
        const QString group = scene->itemForInstance("a")->instance().parentId;
        QVERIFY(!group.isEmpty());
        unchanged();
        // Ungrouping works on the selection, so the frame alone has to be selected first.
        scene->clearSelection();
        scene->itemForInstance(group)->setSelected(true);
        scene->ungroupSelection();
        QVERIFY(!scene->itemForInstance(group));
        unchanged();
        // The first undo takes back the ungrouping, and the frame returns under the same id. The
        // second one below takes back the grouping, and the frame is gone again.
        scene->undoStack()->undo();
        QVERIFY(scene->itemForInstance(group));
        unchanged();
        scene->undoStack()->undo();
        QVERIFY(!scene->itemForInstance(group));
        unchanged();
    }

    // The first widget on an empty page is the case the incremental path leaves to a full rebuild,
    // which here also brings the header count up to date: "Empty  (1)".
    void firstWidgetsRebuild()
    {
        SceneFixture fx;
        ProjectData project;
        project.screens = {screen("e", "Empty", 0), screen("f", "Full", 1, {widget("z")})};
        std::unique_ptr<CanvasScene> scene(fx.scene());
        ProjectTreeDock dock;
        dock.setProject(&project);
        dock.setActiveScene(scene.get(), "e", "Empty");
        g_rebuilds = 0;
        scene->addInstanceItem(widget("first"));
        flush();
        // Exactly one: a rebuild for each signal would show up as a higher number.
        QCOMPARE(g_rebuilds, 1);
        QCOMPARE(subHeaderTexts(dock.section("screens")).first(), QStringLiteral("Empty  (1)"));

        // Three pasted at once onto another empty screen: three cards, each once.
        std::unique_ptr<CanvasScene> other(fx.scene());
        project.screens.append(screen("p", "Paste", 2));
        // The project has gained a page, so it is passed again before that page is made the active
        // one.
        dock.setProject(&project);
        dock.setActiveScene(other.get(), "p", "Paste");
        g_rebuilds = 0;
        // Pushing a command on an undo stack also runs it, so the three widgets are added here.
        other->undoStack()->push(
            new PasteItemsCommand(QStringLiteral("paste"), other.get(), {widget("p1"), widget("p2"), widget("p3")}));
        flush();
        // The three additions come before the event loop turns and must lead to one rebuild
        // between them.
        QCOMPARE(g_rebuilds, 1);
        QStringList ids;
        for (ProjectItemCard *c : dock.sectionCards("screens"))
            ids.append(c->itemId());
        ids.sort();
        // The widget "first" is missing for a reason: it was added to a scene that is no longer
        // active, and the saved list of that page is still empty. Sorted, because only the set
        // matters and no card may be there twice.
        QCOMPARE(ids, (QStringList{"p1", "p2", "p3", "z"}));
    }

    // Signals that arrive before the event loop turns are gathered into one refresh, so a burst of
    // edits costs no more than a single one.
    void tenSignalsOneRefresh()
    {
        SceneFixture fx;
        ProjectData project;
        project.screens = {screen("s", "S", 0, {widget("a")})};
        std::unique_ptr<CanvasScene> scene(fx.scene(project.screens.first().widgets));
        ProjectTreeDock dock;
        dock.setProject(&project);
        dock.setActiveScene(scene.get(), "s", "S");
        DeferredCallCounter counter;
        // The dock is the receiver of its own deferred calls, so the filter goes on the dock and
        // not on the scene.
        dock.installEventFilter(&counter);
        // Odd turns send the scene-wide signal and even turns the one for widget a, so both kinds
        // have to share the same pending refresh.
        for (int i = 0; i < 10; ++i)
            emit i % 2 ? scene->sceneItemsChanged() : scene->instanceChanged(QStringLiteral("a"));
        flush();
        QCOMPARE(counter.calls, 1);
        // A second round shows that the refresh does not schedule another one after itself.
        flush();
        QCOMPARE(counter.calls, 1);
    }

    // Each change of the active scene costs one rebuild, including the way back to a page seen
    // before.
    void switchingScreensRebuilds()
    {
        SceneFixture fx;
        ProjectData project;
        project.screens = {screen("s", "S", 0, {widget("a")}), screen("t", "T", 1, {widget("b")})};
        std::unique_ptr<CanvasScene> first(fx.scene({widget("a")})), second(fx.scene({widget("b")}));
        ProjectTreeDock dock;
        dock.setProject(&project);
        dock.setActiveScene(first.get(), "s", "S");
        g_rebuilds = 0;
        dock.setActiveScene(second.get(), "t", "T");
        QCOMPARE(g_rebuilds, 1);
        dock.setActiveScene(first.get(), "s", "S");
        QCOMPARE(g_rebuilds, 2);
        // The old scene's signals no longer reach the dock.
        second->addInstanceItem(widget("c"));
        flush();
        QCOMPARE(g_rebuilds, 2);
        QCOMPARE(dock.cardForInstance("c"), nullptr);
    }

    // The search text is matched against the titles without regard to case and with the blanks
    // around it removed: "  moTor " finds "Motor", "GMOTOR" and "$motorSpeed".
    void filterEverySectionAndAfterRebuild()
    {
        SceneFixture fx;
        ProjectData project;
        project.screens = {screen("s", "S", 0, {widget("Motor"), widget("pump")})};
        project.globalWidgets = {widget("gmotor", "plain", 0, "GMOTOR"), widget("clock")};
        project.dataVariables.append(variable("v", "$motorSpeed", "number", 1));
        std::unique_ptr<CanvasScene> scene(fx.scene(project.screens.first().widgets));
        ProjectTreeDock dock;
        dock.setProject(&project);
        dock.setActiveScene(scene.get(), "s", "S");
        // An empty filter leaves the new cards of folded sections alone: showing each one would
        // polish it under the style sheet, which made opening a large project slow.
        for (ProjectItemCard *card : dock.sectionCards("screens"))
            QVERIFY(!card->testAttribute(Qt::WA_WState_Polished));
        dock.searchEdit()->setText(QStringLiteral("  moTor "));
        QCOMPARE(visibleTitles(dock.sectionCards("screens")), QStringList{"Motor"});
        QCOMPARE(visibleTitles(dock.sectionCards("global_widgets")), QStringList{"GMOTOR"});
        QCOMPARE(visibleTitles(dock.sectionCards("variables")), QStringList{"$motorSpeed  <number>"});
        // Filtering hides cards but does not unfold a section to show the matches.
        QVERIFY(!dock.section("screens").expanded);

        // A rebuild and an incremental card keep the filter.
        dock.setProject(&project);
        QCOMPARE(visibleTitles(dock.sectionCards("global_widgets")), QStringList{"GMOTOR"});
        // One new widget matches and one does not, so a card that arrives later must be hidden or
        // left shown by the same rule.
        scene->addInstanceItem(widget("motor2"));
        scene->addInstanceItem(widget("valve"));
        flush();
        QCOMPARE(visibleTitles(dock.sectionCards("screens")), (QStringList{"Motor", "motor2"}));

        dock.searchEdit()->clear();
        // Motor, pump, motor2 and valve: clearing the text also brings back the card that arrived
        // while it was ruled out.
        QCOMPARE(visibleTitles(dock.sectionCards("screens")).size(), 4);
        QCOMPARE(visibleTitles(dock.sectionCards("variables")).size(), 1);
    }

    // Selection runs both ways between tree and canvas. The dock emits its requests for
    // double-clicks on the next turn of the event loop, so these checks look before and after it.
    void clickAndDoubleClick()
    {
        SceneFixture fx;
        ProjectData project;
        project.screens = {screen("s", "S", 0, {widget("a"), widget("b")}), screen("t", "T", 1, {widget("c")})};
        project.globalWidgets = {widget("g")};
        project.dataVariables = {variable("v", "$v", "number", 1)};
        std::unique_ptr<CanvasScene> scene(fx.scene(project.screens.first().widgets));
        ProjectTreeDock dock;
        dock.setProject(&project);
        dock.setActiveScene(scene.get(), "s", "S");
        QSignalSpy binding(&dock, &ProjectTreeDock::widgetBindingRequested);
        QSignalSpy opened(&dock, &ProjectTreeDock::screenOpenRequested);

        QTest::mouseClick(dock.cardForInstance("b"), Qt::LeftButton);
        // Comparing the whole list also shows that nothing else is selected along with b.
        QCOMPARE(scene->selectedItems(), QList<QGraphicsItem *>{scene->itemForInstance("b")});
        QCOMPARE(dock.currentCard(), dock.cardForInstance("b"));

        // Another screen's widget: highlighted, canvas left alone.
        QTest::mouseClick(dock.cardForInstance("c"), Qt::LeftButton);
        QCOMPARE(dock.currentCard(), dock.cardForInstance("c"));
        QCOMPARE(scene->selectedItems(), QList<QGraphicsItem *>{scene->itemForInstance("b")});

        // Canvas to card, and two selected clear a widget card's highlight.
        scene->itemForInstance("a")->setSelected(true);
        QCOMPARE(dock.currentCard(), nullptr);
        // Cleared first, so that a is the only widget selected and may take the highlight.
        scene->clearSelection();
        scene->itemForInstance("a")->setSelected(true);
        QCOMPARE(dock.currentCard(), dock.cardForInstance("a"));
        ProjectItemCard *var = dock.sectionCards("variables").first();
        QTest::mouseClick(var, Qt::LeftButton);
        QCOMPARE(dock.currentCard(), var);
        // This makes two selected widgets, which would clear the highlight of a widget card. The
        // current card is a variable's, which the canvas has no say over, so it stays.
        scene->itemForInstance("b")->setSelected(true);
        QCOMPARE(dock.currentCard(), var);
        QVERIFY(var->isSelected());

        QTest::mouseDClick(dock.cardForInstance("a"), Qt::LeftButton);
        // Nothing yet: the request waits for the event loop, so the double-click is over before
        // anyone acts on it.
        QCOMPARE(binding.size(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(binding.size(), 1);
        QCOMPARE(binding.first().first().toString(), QStringLiteral("a"));

        // A screen card opens its screen on the next turn; null cards do nothing.
        ProjectItemCard screenCard(0, "S", QIcon(), "s", {});
        // Called by name through the meta-object. Caller and dock share a thread, so the slot runs
        // at once, and the delay seen below is the dock's own.
        QMetaObject::invokeMethod(&dock, "onCardDoubleClicked", Q_ARG(ProjectItemCard *, &screenCard));
        QMetaObject::invokeMethod(&dock, "onCardClicked", Q_ARG(ProjectItemCard *, nullptr));
        QCOMPARE(opened.size(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(opened.size(), 1);
        // A page card has no menu, and the answer is null rather than an empty menu.
        QCOMPARE(dock.buildCardContextMenu(&screenCard), nullptr);
    }

    void cardContents()
    {
        ProjectTreeDock dock;
        WidgetInstance blank = widget("w1", "lv_label_basic", 0, "   ");
        // The card is deleted before the dock, as it is declared after it; a widget deleted on its
        // own leaves its parent cleanly. The name is blank, so title and tooltip fall back to the
        // widget id.
        std::unique_ptr<ProjectItemCard> w(dock.makeWidgetCard(blank, "scr"));
        QCOMPARE(w->kind(), 1);
        QCOMPARE(w->title(), QStringLiteral("lv_label_basic"));
        QCOMPARE(w->toolTip(), QStringLiteral("lv_label_basic"));
        QCOMPARE(w->itemId(), QStringLiteral("w1"));
        QCOMPARE(w->itemData().value("widgetId").toString(), QStringLiteral("lv_label_basic"));
        QCOMPARE(w->itemData().value("screenId").toString(), QStringLiteral("scr"));
        QVERIFY(!w->iconLabel()->pixmap().isNull());

        // One variable and what its card should show. The tooltip is written out in full, so the
        // order of its lines is checked as well.
        struct Row {
            DataVariable v;
            QString title, type, tooltip;
        };
        // A point with a description and an external id: the description takes the place of the
        // title in the first line of the tooltip, and the external id adds a third line.
        DataVariable point = variable("p", "$p", "number", 2.5, "gateway");
        point.externalId = QStringLiteral("plc.7");
        point.description = QStringLiteral("Pressure");
        // A built-in variable is marked as such in its title. Its value is the text "true" and not
        // a boolean, and must be shown as it is.
        DataVariable builtIn = variable("b", "$b", "boolean", QStringLiteral("true"), "system");
        builtIn.builtIn = true;
        builtIn.removable = false;
        // The first row has no type and reads as a number; the last shows a list joined with ", ",
        // so 1 and "two" become "1, two".
        const QList<Row> rows = {
            {variable("n", "$n", "", 7), "$n  <number>", "number", "$n  <number>\n当前值: 7"},
            {builtIn, "$b  <boolean>  [内置]", "boolean", "$b  <boolean>  [内置]\n当前值: true"},
            {point, "$p  <number>", "number", "Pressure\n当前值: 2.5\n外部点位: plc.7"},
            {variable("l", "$l", "list", QVariantList{1, "two"}), "$l  <list>", "list", "$l  <list>\n当前值: 1, two"},
        };
        for (const Row &row : rows) {
            std::unique_ptr<ProjectItemCard> c(dock.makeVariableCard(row.v));
            QCOMPARE(c->kind(), 2);
            QCOMPARE(c->title(), row.title);
            QCOMPARE(c->itemData().value("variableType").toString(), row.type);
            // The card carries the value itself, not the text in the tooltip, so it keeps its type
            // for later editing.
            QCOMPARE(c->itemData().value("variableValue"), row.v.value);
            QCOMPARE(c->itemData().value("variableRemovable").toBool(), row.v.removable);
            QCOMPARE(c->toolTip(), row.tooltip);
        }
    }

    void menus()
    {
        ProjectTreeDock dock;
        // Builds a card's menu, reads its entries and deletes it again. If there is no menu the
        // list is empty.
        auto entries = [&dock](ProjectItemCard *card) {
            std::unique_ptr<QMenu> menu(dock.buildCardContextMenu(card));
            QStringList texts;
            if (menu)
                for (QAction *a : menu->actions())
                    texts.append(a->text());
            return texts;
        };
        ProjectItemCard widgetCard(1, "w", QIcon(), "w", {});
        // The delete entry hangs on variableRemovable in the card's data. A card without that key
        // counts as removable, so the unmarked one below gets all three entries.
        ProjectItemCard fixed(2, "v", QIcon(), "v", {{"variableRemovable", false}});
        ProjectItemCard removable(2, "v", QIcon(), "v", {{"variableRemovable", true}});
        ProjectItemCard unmarked(2, "v", QIcon(), "v", {});
        QCOMPARE(entries(&widgetCard), (QStringList{"动作绑定", "变量绑定"}));
        QCOMPARE(entries(&fixed), (QStringList{"新增数据变量", "批量导入网关变量"}));
        QCOMPARE(entries(&removable), (QStringList{"新增数据变量", "批量导入网关变量", "删除数据变量"}));
        QCOMPARE(entries(&unmarked).size(), 3);
        // No card at all gives the two general entries, the same number as the menu of the empty
        // area.
        QCOMPARE(entries(nullptr), (QStringList{"新增数据变量", "批量导入网关变量"}));
        std::unique_ptr<QMenu> area(dock.buildAreaContextMenu());
        QCOMPARE(area->actions().size(), 2);
    }

    void valueEditor_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("current");
        // Which prompt is expected; empty means that none may open. "shown" is what the prompt
        // starts with and "answer" what the scripted user enters. An invalid QVariant in "emitted"
        // means that no change may be requested.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("shown");
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QVariant>("emitted");
        QTest::newRow("string") << "string" << QVariant("a") << "text" << QVariant("a") << QVariant("b")
                                << QVariant("b");
        // An answer equal to what was shown asks for no change, so that opening and confirming the
        // prompt leaves the project alone.
        QTest::newRow("string unchanged")
            << "string" << QVariant("a") << "text" << QVariant("a") << QVariant("a") << QVariant();
        // The stored value is text, but the answer goes out as a real boolean.
        QTest::newRow("boolean text true to false")
            << "boolean" << QVariant("true") << "item" << QVariant("true") << QVariant("false") << QVariant(false);
        QTest::newRow("boolean unchanged")
            << "boolean" << QVariant(false) << "item" << QVariant("false") << QVariant("false") << QVariant();
        // A list is edited as one entry per line, and every entry comes back as text: the number 2
        // returns as "2".
        QTest::newRow("list round trip") << "list" << QVariant(QVariantList{"a", 2}) << "lines" << QVariant("a\n2")
                                         << QVariant("a\n2\nc") << QVariant(QVariantList{"a", "2", "c"});
        // The entry 2 would come back as "2", a different type, yet an untouched text must not
        // count as a change.
        QTest::newRow("list unchanged") << "list" << QVariant(QVariantList{"a", 2}) << "lines" << QVariant("a\n2")
                                        << QVariant("a\n2") << QVariant();
        // Empty text means an empty list, not a list with one empty entry.
        QTest::newRow("list emptied") << "list" << QVariant(QVariantList{"a"}) << "lines" << QVariant("a")
                                      << QVariant("") << QVariant(QVariantList{});
        // A variable of type list may hold plain text. It is shown unsplit and returned as text,
        // not turned into a list.
        QTest::newRow("list holding text stays text")
            << "list" << QVariant("x,y") << "lines" << QVariant("x,y") << QVariant("x,z") << QVariant("x,z");
        // A type without an editor opens nothing and requests nothing, even though an answer
        // stands ready.
        QTest::newRow("other type: no dialog")
            << "color" << QVariant(1) << "" << QVariant() << QVariant(2) << QVariant();
    }
    void valueEditor()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, current);
        QFETCH(QString, kind);
        QFETCH(QVariant, shown);
        QFETCH(QVariant, answer);
        QFETCH(QVariant, emitted);
        ScriptedPrompts prompts;
        // One answer is enough, as a double-click may ask no more than once; the size of the asked
        // list confirms that.
        prompts.answers = {answer};
        ProjectData project;
        project.dataVariables = {variable("v", "$v", type, current)};
        ProjectTreeDock dock;
        dock.setProject(&project);
        QSignalSpy changed(&dock, &ProjectTreeDock::variableValueChangeRequested);
        ProjectItemCard *card = dock.sectionCards("variables").last();
        // The prompt opens and is answered inside the double-click; only the request that follows
        // is put off.
        QTest::mouseDClick(card, Qt::LeftButton);
        if (kind.isEmpty()) {
            QVERIFY(prompts.asked.isEmpty());
        } else {
            QCOMPARE(prompts.asked.size(), 1);
            QCOMPARE(prompts.asked.first().kind, kind);
            QCOMPARE(prompts.asked.first().title, QStringLiteral("编辑变量值"));
            QCOMPARE(prompts.asked.first().label, QStringLiteral("$v 的初始值"));
            QCOMPARE(prompts.asked.first().initial, shown);
        }
        // Still nothing before the event loop turns, for the rows that expect a change as well.
        QCOMPARE(changed.size(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), emitted.isValid() ? 1 : 0);
        if (emitted.isValid()) {
            QCOMPARE(changed.first().at(0).toString(), QStringLiteral("v"));
            QCOMPARE(changed.first().at(1), emitted);
            // Variants of different number types can compare equal, so the type is checked
            // separately.
            QCOMPARE(changed.first().at(1).typeId(), emitted.typeId());
        }
    }

    // A number is edited with its range: a value change alone, a range change (with the value in
    // the same request), an unchanged or cancelled dialog, and a range the dialog refuses.
    void numberValueEditor_data()
    {
        QTest::addColumn<QVariant>("current");
        // These three are what the scripted user types into the dialog, not what the variable
        // holds.
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<bool>("accept");
        // Invalid means that no request for the value alone may be sent. It is invalid in the
        // range rows too, because there the value travels with the range.
        QTest::addColumn<QVariant>("valueEmitted");
        QTest::addColumn<QVariantList>("rangeEmitted"); // value, min, max
        QTest::newRow("value changed") << QVariant(5) << 5.5 << 0.0 << 100.0 << true << QVariant(5.5) << QVariantList();
        // The text "abc" converts to 0, so the dialog opens on 0 and typing 1 is a change.
        QTest::newRow("value from text") << QVariant("abc") << 1.0 << 0.0 << 100.0 << true << QVariant(1.0)
                                         << QVariantList();
        QTest::newRow("unchanged") << QVariant(5) << 5.0 << 0.0 << 100.0 << true << QVariant() << QVariantList();
        // Both value and maximum are changed before the dialog is cancelled, and neither may get
        // out.
        QTest::newRow("cancelled") << QVariant(5) << 7.0 << 0.0 << 9.0 << false << QVariant() << QVariantList();
        // The value stays 5, yet it is part of the request: a range change sends value, minimum
        // and maximum together.
        QTest::newRow("range widened") << QVariant(5) << 5.0 << -10.0 << 1000.0 << true << QVariant()
                                       << QVariantList{5.0, -10.0, 1000.0};
        // Equal bounds are accepted, since only a minimum above the maximum is refused. The value
        // 7 lies outside 0 to 0 and is passed on unclamped.
        QTest::newRow("range and value") << QVariant(5) << 7.0 << 0.0 << 0.0 << true << QVariant()
                                         << QVariantList{7.0, 0.0, 0.0};
        QTest::newRow("minimum above maximum")
            << QVariant(5) << 5.0 << 9.0 << 1.0 << true << QVariant() << QVariantList();
    }
    void numberValueEditor()
    {
        QFETCH(QVariant, current);
        QFETCH(double, value);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(bool, accept);
        QFETCH(QVariant, valueEmitted);
        QFETCH(QVariantList, rangeEmitted);
        ScriptedPrompts prompts;
        // Set only once the OK button has been pressed, so a cancelled dialog does not count as a
        // refused one.
        bool refused = false;
        // Plays the user: it gets the open dialog, fills it in and returns whether the dialog was
        // accepted. The fields are found by object name, which the dialog has to keep.
        prompts.dialogAnswer = [&](QDialog *dialog) {
            auto *valueEdit = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("variableValueEdit"));
            auto *minEdit = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("variableMinEdit"));
            auto *maxEdit = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("variableMaxEdit"));
            // The dialog opens on what the variable holds.
            if (!valueEdit || !minEdit || !maxEdit || valueEdit->value() != current.toDouble() ||
                minEdit->value() != 0.0 || maxEdit->value() != 100.0)
                return false;
            valueEdit->setValue(value);
            minEdit->setValue(min);
            maxEdit->setValue(max);
            if (!accept)
                return false;
            // Pressing the real button, instead of accepting the dialog from here, brings the
            // dialog's own check of the range into play.
            dialog->findChild<QPushButton *>(QStringLiteral("variableOkButton"))->click();
            // A refused range leaves the dialog open, so its result is not Accepted after the
            // click.
            refused = dialog->result() != QDialog::Accepted;
            return !refused;
        };
        ProjectData project;
        project.dataVariables = {variable("v", "$v", "number", current)};
        ProjectTreeDock dock;
        dock.setProject(&project);
        QSignalSpy changed(&dock, &ProjectTreeDock::variableValueChangeRequested);
        QSignalSpy ranged(&dock, &ProjectTreeDock::variableRangeChangeRequested);
        QTest::mouseDClick(dock.sectionCards("variables").last(), Qt::LeftButton);
        QCOMPARE(prompts.asked.size(), 1);
        QCOMPARE(prompts.asked.first().title, QStringLiteral("编辑变量值"));
        // Holds for all rows: 9 above 1 is refused, 0 and 0 is not, and the cancelled row has 0
        // below 9 and never pressed OK.
        QCOMPARE(refused, min > max);
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), valueEmitted.isValid() ? 1 : 0);
        if (valueEmitted.isValid())
            QCOMPARE(changed.first().at(1), valueEmitted);
        // At most one of the two requests goes out for a dialog; both are counted in each row so
        // that a doubled one would show.
        QCOMPARE(ranged.size(), rangeEmitted.isEmpty() ? 0 : 1);
        if (!rangeEmitted.isEmpty()) {
            QCOMPARE(ranged.first().at(0).toString(), QStringLiteral("v"));
            QCOMPARE(ranged.first().at(1).toDouble(), rangeEmitted.at(0).toDouble());
            QCOMPARE(ranged.first().at(2).toDouble(), rangeEmitted.at(1).toDouble());
            QCOMPARE(ranged.first().at(3).toDouble(), rangeEmitted.at(2).toDouble());
        }
    }

    // The two actions behind the menu entries, called directly. Their requests are checked right
    // after the call, without a turn of the event loop.
    void variableActions()
    {
        ScriptedPrompts prompts;
        ProjectTreeDock dock;
        QSignalSpy imported(&dock, &ProjectTreeDock::importGatewayVariablesRequested);
        QSignalSpy added(&dock, &ProjectTreeDock::addDataVariableRequested);
        // Nothing but blanks and line ends is left empty by trimming, and an empty import is not
        // requested.
        prompts.answers = {QStringLiteral(" \n \n ")};
        dock.onImportGatewayVariables();
        QCOMPARE(imported.size(), 0);
        // Only the two ends are trimmed: the line break between the entries has to survive, as it
        // separates them.
        prompts.answers = {QStringLiteral("  p1,$a\np2\n")};
        dock.onImportGatewayVariables();
        QCOMPARE(imported.size(), 1);
        QCOMPARE(imported.first().first().toString(), QStringLiteral("p1,$a\np2"));
        QCOMPARE(prompts.asked.last().title, QStringLiteral("批量导入网关变量"));

        // The data-variable dialog, filled in as a user would.
        prompts.dialogAnswer = [](QDialog *dialog) {
            // The first line edit found is the field for the name. The blanks around it must be
            // gone in the request.
            dialog->findChild<QLineEdit *>()->setText(QStringLiteral(" $speed "));
            return true;
        };
        dock.onAddDataVariable();
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().at(0).toString(), QStringLiteral("$speed"));
        // What the dialog gives when only the name is filled in: type number, a value of type
        // double, and the range 0 to 100.
        QCOMPARE(added.first().at(1).toString(), QStringLiteral("number"));
        QCOMPARE(added.first().at(2).typeId(), QMetaType::Double);
        QCOMPARE(added.first().at(3).toDouble(), 0.0);
        QCOMPARE(added.first().at(4).toDouble(), 100.0);
        // A cancelled dialog must not send a request, so the count stays at 1.
        prompts.dialogAnswer = [](QDialog *) { return false; };
        dock.onAddDataVariable();
        QCOMPARE(added.size(), 1);
    }

    // A theme switch rebuilds the cards, whose icons and sub-headers take the new text colour.
    void themeSwitchRebuilds()
    {
        ProjectData project;
        project.screens = {screen("s", "S", 0, {widget("b", "lv_button_basic")})};
        ProjectTreeDock dock;
        dock.setProject(&project);
        DesignerPalette *palette = DesignerPalette::instance();
        // Away from the starting theme and back again, so the check sees two different palettes
        // and leaves theme 0 for the tests that follow.
        for (int theme : {1, 0}) {
            palette->setTheme(theme);
            // Zeroed after the palette has changed, so the count covers applyTheme() alone.
            g_rebuilds = 0;
            dock.applyTheme();
            QCOMPARE(g_rebuilds, 1);
            const QString text = palette->color(QStringLiteral("windowText")).name();
            // The card is fetched after applyTheme(), because the one from before belongs to the
            // old tree.
            const QImage icon = dock.cardForInstance("b")->iconLabel()->pixmap().toImage();
            // The middle pixel stands for the whole icon; this widget's icon has to be painted
            // there for the check to mean anything.
            QCOMPARE(icon.pixelColor(icon.width() / 2, icon.height() / 2).name(), text);
            QToolButton *sub = dock.section("screens").body->findChild<QToolButton *>();
            QVERIFY(sub->styleSheet().contains(QStringLiteral("color: %1;").arg(text)));
        }
    }

    // The texts in the code are Chinese and the catalogues replace them. The dock must take them
    // up when it is made and again whenever the language changes while it is open.
    void englishCatalogue()
    {
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/i18n/FenTarn_en")));
        // Installed before the dock is made, so that its first build is in English already.
        QCoreApplication::installTranslator(&english);
        ProjectData project;
        project.screens = {screen("s", " ", 0)};
        project.dataVariables = {makeCurrentLanguageVariable(), variable("g", "$g", "number", 1, "gateway")};
        ProjectTreeDock dock;
        dock.setProject(&project);
        QCOMPARE(dock.windowTitle(), QStringLiteral("Project Tree"));
        QCOMPARE(dock.searchEdit()->placeholderText(), QStringLiteral("Search..."));
        QCOMPARE(dock.section("screens").header->text(), QStringLiteral("Normal Screen  (1)"));
        QCOMPARE(subHeaderTexts(dock.section("screens")), QStringList{"Unnamed Screen  (0) [off]"});
        QCOMPARE(subHeaderTexts(dock.section("variables")),
                 (QStringList{"System Variables  (1)", "Gateway Variables  (1)"}));
        QCOMPARE(dock.sectionCards("variables").first()->title(),
                 QStringLiteral("$currentLanguage  <string>  [Built-in]"));
        // One page but no widgets and two variables: the singular and plural forms come from the
        // catalogue.
        QCOMPARE(dock.countLabel()->text(), QStringLiteral("1 screen / 0 widgets / 2 variables"));
        // A language change rebuilds the tree in the new language.
        g_rebuilds = 0;
        // Removing a translator makes Qt send language change events, and the dock receives them
        // as the event loop turns. One change must give one rebuild.
        QCoreApplication::removeTranslator(&english);
        QCoreApplication::processEvents();
        QCOMPARE(g_rebuilds, 1);
        QCOMPARE(dock.windowTitle(), QStringLiteral("工程树"));
        QCOMPARE(dock.section("screens").header->text(), QStringLiteral("普通图页  (1)"));

        // The Chinese catalogue names the gateway group shorter.
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(":/i18n/FenTarn_zh_CN")));
        QCoreApplication::installTranslator(&chinese);
        QCoreApplication::processEvents();
        QCOMPARE(subHeaderTexts(dock.section("variables")), (QStringList{"系统变量  (1)", "网关变量  (1)"}));
        // Taken out again so that the tests after this one find the built-in texts they compare
        // with.
        QCoreApplication::removeTranslator(&chinese);
    }
    // A page's cards are made when its group unfolds or a card is asked for; until then the tree
    // must answer the filter, the canvas selection and refreshes as if they were there.
    void foldedGroupsMakeCardsWhenShown()
    {
        SceneFixture fx;
        ProjectData project;
        project.screens = {screen("s", "S", 0, {widget("a", "plain", 0), widget("b", "plain", 1)}),
                           screen("t", "T", 1, {widget("c"), widget("d")})};
        std::unique_ptr<CanvasScene> scene(fx.scene(project.screens.first().widgets));
        ProjectTreeDock dock;
        showOnPage(dock, &project, scene.get());
        flush();
        // Lists the widget cards that exist without making any, sorted so that the order in which
        // they were made does not matter.
        const auto made = [&dock] {
            QStringList ids;
            for (ProjectItemCard *card : dock.findChildren<ProjectItemCard *>())
                if (card->kind() == 1)
                    ids.append(card->itemId());
            ids.sort();
            return ids;
        };
        QCOMPARE(made(), QStringList());
        // The counts come from the widgets and not from cards, so they are right before a single
        // card exists.
        QCOMPARE(subHeaderTexts(dock.section("screens")), (QStringList{"S  (2)", "T  (2)"}));

        // The second page unfolded first: its cards, shown with their labels; the list keeps page order.
        dock.setSectionExpanded("screens", true);
        // The page headers in page order: index 0 is S and index 1 is T.
        const QList<QToolButton *> subs =
            dock.section("screens").body->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
        subs.at(1)->setChecked(true);
        flush();
        // Unfolding one group makes its own cards and leaves the other page's unmade.
        QCOMPARE(made(), (QStringList{"c", "d"}));
        for (ProjectItemCard *card : dock.findChildren<ProjectItemCard *>()) {
            QVERIFY(card->isVisible());
            // Whatever can be seen must be complete, labels included, and not an empty frame.
            QVERIFY(card->hasContents());
            QCOMPARE(card->titleLabel()->text(), card->title());
        }
        // Asking for the whole section makes the missing cards a and b too, which is why all four
        // exist in the last check. They go before c and d although they were made later.
        QCOMPARE(titles(dock.sectionCards("screens")), (QStringList{"a", "b", "c", "d"}));

        // Unfolding made every card of the group once; folding and unfolding makes none again.
        subs.at(1)->setChecked(false);
        subs.at(1)->setChecked(true);
        flush();
        QCOMPARE(made(), (QStringList{"a", "b", "c", "d"}));
    }

    void foldedGroupFollowsFilterSelectionAndRefresh()
    {
        SceneFixture fx;
        ProjectData project;
        project.screens = {screen("s", "S", 0, {widget("Motor", "plain", 0), widget("pump", "plain", 1)})};
        project.dataVariables = {variable("u", "$u", "number", 1)};
        std::unique_ptr<CanvasScene> scene(fx.scene(project.screens.first().widgets));
        ProjectTreeDock dock;
        // The page group stays folded through the first half of the test, so each change has to be
        // remembered without a card to hold it.
        showOnPage(dock, &project, scene.get());
        flush();
        g_rebuilds = 0;
        QCOMPARE(dock.findChildren<ProjectItemCard *>().size(), 1); // the variable's

        // Edits while folded: a rename, a removal and two new widgets, without a rebuild.
        scene->renameInstance("pump", "Pump 2");
        scene->removeInstanceItem("Motor");
        scene->addInstanceItem(widget("motor3", "plain", 2));
        scene->addInstanceItem(widget("valve", "plain", 3));
        flush();
        QCOMPARE(g_rebuilds, 0);
        QCOMPARE(dock.findChildren<ProjectItemCard *>().size(), 1);

        // A widget selected on the canvas: its card is the current one, highlighted once made.
        scene->itemForInstance("valve")->setSelected(true);
        // Selecting a widget does not make its card; the dock has to remember which one is meant.
        QCOMPARE(dock.findChildren<ProjectItemCard *>().size(), 1);
        // The search text rules over cards made later.
        dock.searchEdit()->setText(QStringLiteral("MOTOR"));

        dock.setSectionExpanded("screens", true);
        dock.section("screens").body->findChild<QToolButton *>()->setChecked(true);
        flush();
        // Sorted because the order is not the point here. Capitals sort first, so "Pump 2" leads.
        QStringList now = titles(dock.sectionCards("screens"));
        now.sort();
        QCOMPARE(now, (QStringList{"Pump 2", "motor3", "valve"}));
        // The text was typed before these cards existed and still rules them: "MOTOR" matches
        // "motor3" only.
        QCOMPARE(visibleTitles(dock.sectionCards("screens")), QStringList{"motor3"});
        QVERIFY(dock.cardForInstance("motor3")->isVisible());
        // The card of valve is hidden by the filter but is still the highlighted one, as filter
        // and selection are independent.
        QVERIFY(dock.cardForInstance("valve")->isSelected());
        QCOMPARE(dock.currentCard(), dock.cardForInstance("valve"));
        QCOMPARE(g_rebuilds, 0);

        // Selecting another widget and clearing the selection follow as before.
        scene->clearSelection();
        // A rename changes the title and not the id, so the widget now titled "Pump 2" is still
        // found as "pump".
        scene->itemForInstance("pump")->setSelected(true);
        QCOMPARE(dock.currentCard(), dock.cardForInstance("pump"));
        QVERIFY(!dock.cardForInstance("valve")->isSelected());
        scene->clearSelection();
        QCOMPARE(dock.currentCard(), nullptr);
    }

    // A change to a widget may replace its own card and no other, and only if the title changes.
    // Moves leave all cards alone.
    void changedWidgetsUpdateOnlyTheirCards()
    {
        SceneFixture fx;
        ProjectData project;
        project.screens = {screen("s", "S", 0, {widget("a", "plain", 0), widget("b", "plain", 1), widget("c", "plain", 2)})};
        std::unique_ptr<CanvasScene> scene(fx.scene(project.screens.first().widgets));
        ProjectTreeDock dock;
        showOnPage(dock, &project, scene.get());
        dock.setSectionExpanded("screens", true);
        dock.section("screens").body->findChild<QToolButton *>()->setChecked(true);
        // A second dock on the same scene receives the same signals but has no cards to update, so
        // it shows whether the changes are kept for later.
        ProjectTreeDock folded; // its page's group never unfolded
        showOnPage(folded, &project, scene.get());
        flush();
        g_rebuilds = 0;
        // QPointers, so each card can be followed: null means it was replaced, a matching pointer
        // means it stayed.
        const QPointer<ProjectItemCard> a = dock.cardForInstance("a"), b = dock.cardForInstance("b"),
                                        c = dock.cardForInstance("c");
        scene->itemForInstance("b")->setSelected(true);
        QCOMPARE(dock.currentCard(), b.data());

        // A nudge and an align move widgets only: the same cards, the highlight kept.
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        // The arrow key goes to the scene and moves the selected b by 1. The position is checked
        // afterwards, because unchanged cards would prove nothing if the widget had not moved.
        QCoreApplication::sendEvent(scene.get(), &right);
        flush();
        QCOMPARE(scene->itemForInstance("b")->pos().x(), 1.0);
        scene->itemForInstance("a")->setSelected(true);
        scene->itemForInstance("c")->setSelected(true);
        // Moved aside first, so that the alignment has something to do; afterwards c must have the
        // same x as a.
        scene->itemForInstance("c")->setPos(40, 30);
        scene->alignSelection(0);
        flush();
        QCOMPARE(scene->itemForInstance("c")->pos().x(), scene->itemForInstance("a")->pos().x());
        QVERIFY(a && b && c);
        QCOMPARE(dock.cardForInstance("a"), a.data());
        QCOMPARE(titles(dock.sectionCards("screens")), (QStringList{"a", "b", "c"}));
        scene->clearSelection();
        scene->itemForInstance("b")->setSelected(true);
        QCOMPARE(dock.currentCard(), b.data());
        QVERIFY(b->isSelected());

        // Two renames in one action: those two cards are new, in their places; b stays.
        {
            // Gathers the changes made in this scope. The braces matter: the batch has to end
            // before flush() runs.
            CanvasScene::ChangeBatch batch(scene.get());
            scene->renameInstance("a", "Alpha");
            scene->renameInstance("c", "Gamma");
        }
        flush();
        QCOMPARE(titles(dock.sectionCards("screens")), (QStringList{"Alpha", "b", "Gamma"}));
        // The two renamed cards were replaced and deleted, while b, which lies between them, is
        // still the same object.
        QVERIFY(a.isNull() && c.isNull());
        QCOMPARE(dock.cardForInstance("b"), b.data());
        QCOMPARE(dock.currentCard(), b.data());
        // A new name with the same title keeps the card; the next real rename still shows.
        scene->renameInstance("b", " b ");
        flush();
        QCOMPARE(dock.cardForInstance("b"), b.data());
        scene->renameInstance("b", "Beta");
        flush();
        QVERIFY(b.isNull());
        QCOMPARE(titles(dock.sectionCards("screens")), (QStringList{"Alpha", "Beta", "Gamma"}));
        // Back to "b", the title the folded dock is expected to show below.
        scene->renameInstance("b", "b");
        flush();
        QCOMPARE(g_rebuilds, 0);

        // The folded tree makes its cards from the widgets as they are now.
        QCOMPARE(folded.findChildren<ProjectItemCard *>().size(), 0);
        // Asking for the list makes the cards now. Names taken from the project as it was loaded
        // would give a, b and c.
        QCOMPARE(titles(folded.sectionCards("screens")), (QStringList{"Alpha", "b", "Gamma"}));
        // The selection on the canvas was made before these cards existed and must apply to the
        // new one.
        QCOMPARE(folded.currentCard(), folded.cardForInstance("b"));
    }

    void canvasSelectionOfAnUnmadeCardAndItsRemoval()
    {
        SceneFixture fx;
        ProjectData project;
        project.screens = {screen("s", "S", 0, {widget("a"), widget("b")})};
        std::unique_ptr<CanvasScene> scene(fx.scene(project.screens.first().widgets));
        ProjectTreeDock dock;
        dock.setProject(&project);
        dock.setActiveScene(scene.get(), "s", "S");
        // No group has been unfolded and no card asked for, so b is selected while it has no card.
        scene->itemForInstance("b")->setSelected(true);
        // Deleted before its card was ever made: nothing is left highlighted.
        scene->removeInstanceItem("b");
        // Refreshes at once, without waiting for the deferred call.
        dock.refreshCards();
        QCOMPARE(dock.currentCard(), nullptr);
        QCOMPARE(dock.cardForInstance("b"), nullptr);
        // Asking for the cards must not bring the removed widget back.
        QCOMPARE(titles(dock.sectionCards("screens")), QStringList{"a"});
    }

    void manyCardsIntoAnUnfoldedGroup()
    {
        SceneFixture fx;
        ProjectData project;
        project.screens = {screen("s", "S", 0, {widget("a")})};
        std::unique_ptr<CanvasScene> scene(fx.scene(project.screens.first().widgets));
        ProjectTreeDock dock;
        showOnPage(dock, &project, scene.get());
        dock.setSectionExpanded("screens", true);
        QToolButton *sub = dock.section("screens").body->findChild<QToolButton *>();
        sub->setChecked(true);
        flush();
        QList<WidgetInstance> pasted;
        // The widgets p0 to p29 get the z orders 1 to 30, behind a. With a that makes the 31 cards
        // expected below.
        for (int i = 0; i < 30; ++i)
            pasted.append(widget(QStringLiteral("p%1").arg(i), "plain", i + 1));
        scene->undoStack()->push(new PasteItemsCommand(QStringLiteral("paste"), scene.get(), pasted));
        flush();
        // Held on to, to show that both the paste and its undo work inside the same group body
        // without replacing it.
        QWidget *groupBody = dock.cardForInstance("a")->parentWidget();
        QVERIFY(groupBody->isVisible());
        QCOMPARE(dock.sectionCards("screens").size(), 31);
        for (ProjectItemCard *card : dock.sectionCards("screens")) {
            QVERIFY(card->isVisible());
            QCOMPARE(card->parentWidget(), groupBody);
        }
        // Laid out in a flow: the cards do not all sit at one place.
        QVERIFY(dock.cardForInstance("p29")->geometry() != dock.cardForInstance("a")->geometry());
        // Takes back the whole paste in one step, so 30 cards go at once.
        scene->undoStack()->undo();
        flush();
        QVERIFY(groupBody->isVisible());
        QCOMPARE(titles(dock.sectionCards("screens")), QStringList{"a"});
        // Counts the objects left under the body, so cards that were merely hidden instead of
        // deleted would show up.
        QCOMPARE(groupBody->findChildren<ProjectItemCard *>().size(), 1);
    }

    // A big page's group holds a place for every widget and makes the cards of the places in
    // view: each shows its own name, icon and selection in its place, whatever was selected,
    // removed or filtered before it came into view.
    void cardsAreMadeForThePlacesInView()
    {
        // Ids are padded to three digits, so a prefix picks a known set: "w27" means w270 to w279
        // and "w1" means w100 to w199. The two widget types alternate, so a card with its
        // neighbour's icon would be noticed.
        QList<WidgetInstance> many;
        for (int i = 0; i < 300; ++i)
            many.append(widget(QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0')),
                               i % 2 ? "lv_label_basic" : "lv_button_basic", i));
        UnfoldedPage page(many);
        ProjectTreeDock &dock = page.dock;
        CanvasScene *scene = page.scene.get();
        g_rebuilds = 0;
        const auto made = [&page] { return page.made(); };
        // A card outside the viewport counts as visible for Qt but has an empty visible region, so
        // both are asked. A null card gives false, which lets the callers pass a lookup that found
        // nothing.
        const auto shownInView = [](ProjectItemCard *card) {
            return card && card->isVisible() && !card->visibleRegion().isEmpty() &&
                   card->titleLabel()->text() == card->title();
        };
        QHash<QString, ProjectItemCard *> cards = made();
        QVERIFY(shownInView(cards.value("w000")));
        // Far fewer than 300: the bound is loose because the exact number depends on the size of a
        // card.
        QVERIFY(cards.size() < 100);
        QVERIFY(!cards.contains("w299"));
        // In their places: left to right, then the next row.
        QCOMPARE(cards.value("w001")->y(), cards.value("w000")->y());
        QVERIFY(cards.value("w001")->x() > cards.value("w000")->x());

        // Selected on the canvas before its card exists: highlighted as it is scrolled into view.
        scene->itemForInstance("w290")->setSelected(true);
        QVERIFY(!made().contains("w290"));
        page.scrollBar()->setValue(page.scrollBar()->maximum());
        flush(); // the cards let go are deleted through the event loop
        // Only the cards near the view are made; those far above are let go.
        cards = made();
        QVERIFY(cards.size() < 100);
        // The jump to the end passes over the middle, so w150 has no card.
        QVERIFY(!cards.contains("w150"));
        QVERIFY(!cards.contains("w000"));
        ProjectItemCard *selected = cards.value("w290");
        QVERIFY(shownInView(selected));
        QVERIFY(selected->isSelected());
        QCOMPARE(dock.currentCard(), selected);
        // A card for the same widget made on its own, to compare the icon with.
        const std::unique_ptr<ProjectItemCard> label(dock.makeWidgetCard(many.at(290), "s"));
        // Taken off the dock, so that made() does not find a second card for w290 among the dock's
        // children.
        label->setParent(nullptr);
        QCOMPARE(selected->iconLabel()->pixmap().toImage(), label->iconLabel()->pixmap().toImage());
        QCOMPARE(selected->toolTip(), QStringLiteral("w290"));
        // The card is below the dock's full height inside its group: the places above it keep
        // their room although their cards do not exist.
        QVERIFY(selected->y() > dock.height()); // far down the group

        // Removed before their cards were made: no place, no card, no gap.
        {
            // The hundred removals are gathered into one change.
            CanvasScene::ChangeBatch batch(scene);
            for (int i = 100; i < 200; ++i)
                scene->removeInstanceItem(QStringLiteral("w%1").arg(i));
        }
        flush();
        // Every id from w100 to w199 was removed, so none with this prefix may have a card.
        for (const QString &id : made().keys())
            QVERIFY2(!id.startsWith(QLatin1String("w1")), qPrintable(id));
        QVERIFY(shownInView(made().value("w299")));
        QVERIFY(made().value("w290")->isSelected());

        // The search text: only matching places take room, so the matches far down are in view
        // at once; cards that do not match are hidden.
        dock.searchEdit()->setText(QStringLiteral("W27"));
        // The group's flow is laid out, then the column around it, each on a turn of the loop.
        QTRY_VERIFY(shownInView(made().value("w270")));
        cards = made();
        for (int i = 270; i < 280; ++i)
            QVERIFY2(shownInView(cards.value(QStringLiteral("w%1").arg(i))), qPrintable(QString::number(i)));
        // The hidden state must agree with the text for each card that exists, in both directions:
        // a match that is hidden fails as well.
        for (ProjectItemCard *card : std::as_const(cards))
            QVERIFY2(card->isHidden() == !card->title().startsWith(QLatin1String("w27")), qPrintable(card->title()));
        QVERIFY(cards.value("w290")->isHidden()); // highlighted, kept, and ruled out by the text
        dock.searchEdit()->clear();
        flush();
        page.scrollBar()->setValue(0);
        QVERIFY(shownInView(made().value("w000")));
        // 300 widgets less the 100 removed. Asking for the list makes all the remaining cards, so
        // this comes after the checks on which ones exist.
        QCOMPARE(titles(dock.sectionCards("screens")).size(), 200);
        // Scrolling, the removals and the filter together must not have cost a full rebuild.
        QCOMPARE(g_rebuilds, 0);
    }

    // Cards made while the group is shown keep clicks and the selection in both directions.
    void cardMadeInViewSelectsOnTheCanvas()
    {
        QList<WidgetInstance> many;
        for (int i = 0; i < 120; ++i)
            many.append(widget(QStringLiteral("w%1").arg(i), "plain", i));
        UnfoldedPage page(many);
        ProjectTreeDock &dock = page.dock;
        CanvasScene *scene = page.scene.get();
        page.scrollBar()->setValue(page.scrollBar()->maximum());
        // Looked up right after the scroll, without a flush(): the card has to be there as soon as
        // its place is in view.
        ProjectItemCard *last = page.made().value("w119");
        QVERIFY(last && last->isVisible());
        QTest::mouseClick(last, Qt::LeftButton);
        QCOMPARE(scene->selectedItems(), QList<QGraphicsItem *>{scene->itemForInstance("w119")});
        QCOMPARE(dock.currentCard(), last);
        // The other direction: clearing the canvas selection takes the highlight off the card the
        // click had set.
        scene->clearSelection();
        QCOMPARE(dock.currentCard(), nullptr);
        QVERIFY(!last->isSelected());
        std::unique_ptr<QMenu> menu(dock.buildCardContextMenu(last));
        // The two binding entries of a widget card, so a card made on scrolling is known as a
        // widget like any other.
        QCOMPARE(menu->actions().size(), 2);
    }
};

// Provides main() with a QApplication, which widgets need. The .moc file has to be included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestProjectTreeDock)
#include "tst_projecttreedock.moc"
