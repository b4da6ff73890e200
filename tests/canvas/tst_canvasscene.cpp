// The scene: item life cycle and lookups, locks and visibility by kind, loading, groups and tab
// pages, docking, the undo commands (log lines and signals counted) and the setters.
#include "canvasfixture.h"

#include "canvas/additemcommand.h"
#include "canvas/changezordercommand.h"
#include "canvas/moveitemscommand.h"
#include "canvas/pasteitemscommand.h"
#include "canvas/removeitemscommand.h"
#include "canvas/replaceinstancescommand.h"
#include "canvas/resizeitemcommand.h"
#include "canvas/setscreenpropertycommand.h"

#include "snap/adsorbmanager.h"
#include "snap/renderguidelinehelper.h"

#include <QGraphicsRectItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace
{

// Finds the canvas rectangle by item type: the cast matches only plain QGraphicsRectItem objects
// and passes over widget items, which report a type of their own. With no rectangle the result is
// a default brush, whose style is Qt::NoBrush, so callers read that case as an unfilled canvas.
QBrush canvasBrush(CanvasScene *s)
{
    for (QGraphicsItem *g : s->items())
        if (auto *r = qgraphicsitem_cast<QGraphicsRectItem *>(g))
            return r->brush();
    return QBrush();
}

// Takes the record by value, so the flag is set on a copy and the caller's own record stays as it
// was.
WidgetInstance global(WidgetInstance i)
{
    i.isGlobal = true;
    return i;
}

} // namespace

// The class has no fields: each slot builds its own scene, so no slot relies on another having
// run. Where a slot uses a CanvasFixture, it is declared before the scene and is therefore
// destroyed after it. Slots with a _data partner run once per row. The log lines are compared word
// for word, so rewording a message in the scene means changing the expectations here too.
class TstCanvasScene : public QObject
{
    Q_OBJECT

  private slots:
    void newScene();
    void addAndRemove();
    void locksByKind_data();
    void locksByKind();
    void visibilityRule();
    void instanceDataAndDescendants();
    void eventsOfInstancesAndPanel();
    void groupSelection();
    void pinnedLeftOutOfMixedSelection();
    void loading();
    void duplicateIdsOnLoad();
    void replaceGlobals();
    void docking();
    void tabPages();
    void addRemovePasteUndo();
    void moveCommands();
    void resizeCommand();
    void zOrderCommand();
    void groupCommandsLeaveGlobalsAlone();
    void panelPropertyCommand();
    void setters();
    void groupMoveByProperty();
    void canvasBrushRule_data();
    void canvasBrushRule();
    void canvasSize();
    void snapEngineFollows();
    void snapSettingsReachEngine();
};

// The one scene here made without the fixture, so no widget library has been set and the values
// checked are the constructor's own.
void TstCanvasScene::newScene()
{
    CanvasScene s;
    QCOMPARE(s.canvasSize(), QSize(1024, 768));
    QCOMPARE(s.backgroundColor(), QColor("#000000"));
    QCOMPARE(s.undoStack()->count(), 0);
    QVERIFY(s.instances().isEmpty());
    QCOMPARE(s.nextZOrder(), 0);
    // A type that no library entry describes still gives a usable meta, with isGlobal false, so
    // callers need no check before reading it.
    QCOMPARE(s.widgetMetaForType("nothing").isGlobal, false);
}

// Follows one widget from adding to removal. The z order of 7 set on the record makes the next
// free one 8, one above the highest in use.
void TstCanvasScene::addAndRemove()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    QSignalSpy log(s.get(), &CanvasScene::operationLogged);
    QSignalSpy items(s.get(), &CanvasScene::sceneItemsChanged);
    WidgetInstance a = inst("a", "plain", 10, 20, 30, 40);
    a.zOrder = 7;
    s->addInstanceItem(a);
    QCOMPARE(logged(log), QStringList{"添加元素：a (plain)，位置 10,20，大小 30x40"});
    QCOMPARE(s->nextZOrder(), 8);
    QCOMPARE(s->instances().size(), 1);
    // Removing an unknown id is silent: the log and the sceneItemsChanged count both stay at the 1
    // that the add produced.
    s->removeInstanceItem("missing");
    QCOMPARE(log.size(), 1);
    QCOMPARE(items.size(), 1);
    s->removeInstanceItem("a");
    QCOMPARE(log.last().at(0).toString(), QString("删除元素：a (plain)"));
    QVERIFY(!s->itemForInstance("a"));
    QVERIFY(s->instances().isEmpty());
    // Later library entries replace earlier ones of the same id.
    WidgetMeta first = f.metas[0], second = f.metas[0];
    // The two entries differ only in isContainer, so the lookup below shows which of them the
    // scene kept.
    second.isContainer = true;
    s->setWidgetLibrary({first, second});
    QVERIFY(s->widgetMetaForType("plain").isContainer);
}

// The kind column holds the scene kind as a number: 0 is an ordinary screen, 1 the notification
// panel and 2 the global-widget page. Being selectable and being movable are separate columns
// because a bar on the global page or the panel can be picked but not dragged.
void TstCanvasScene::locksByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("selectable");
    QTest::addColumn<bool>("movable");
    QTest::newRow("screen: global bar") << 0 << "bar" << false << false;
    QTest::newRow("screen: in a global container") << 0 << "boxchild" << false << false;
    QTest::newRow("screen: deep in a global container") << 0 << "deep" << false << false;
    // The parent is global but its type is no container, so the lock does not pass down to the
    // child, unlike the rows for the box.
    QTest::newRow("screen: in a bar that is no container") << 0 << "barchild" << true << true;
    QTest::newRow("screen: own widget") << 0 << "own" << true << true;
    QTest::newRow("global page: bar") << 2 << "bar" << true << false;
    QTest::newRow("global page: in a container") << 2 << "boxchild" << true << true;
    QTest::newRow("panel: bar") << 1 << "bar" << true << false;
}

// Loads the same set of widgets for every row and checks the one item the row names, so a row
// depends on the whole parent structure built here.
void TstCanvasScene::locksByKind()
{
    QFETCH(int, kind);
    QFETCH(QString, id);
    QFETCH(bool, selectable);
    QFETCH(bool, movable);
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(kind));
    // The page widget deep names inner as its parent, and inner is found only in the globals list.
    // The chain runs deep, inner, box, so the lock of box has to reach two levels down and across
    // the two lists.
    const QList<WidgetInstance> page = {inst("own", "plain", 10, 10), inst("barchild", "plain", 5, 5, 20, 10, "bar"),
                                        inst("deep", "plain", 1, 1, 10, 10, "inner")};
    const QList<WidgetInstance> globals = {inst("bar", "bar", 0, 0, 1024, 40), inst("box", "globalbox", 0, 0, 300, 300),
                                           inst("boxchild", "plain", 5, 5, 20, 10, "box"),
                                           inst("inner", "container", 5, 5, 100, 100, "box")};
    s->loadInstances(page, globals);
    // The deep child is a page widget inside a global container's child: one walk covers the chain.
    CanvasItem *item = s->itemForInstance(id);
    QVERIFY(item);
    // The flag test yields a QFlags value; the cast turns it into a bool because QCOMPARE needs
    // both sides to have the same type.
    QCOMPARE(bool(item->flags() & QGraphicsItem::ItemIsSelectable), selectable);
    QCOMPARE(bool(item->flags() & QGraphicsItem::ItemIsMovable), movable);
    // Adding one later follows the same rule.
    s->addInstanceItem(inst("late", "plain", 1, 1, 10, 10, "inner"));
    // The added widget is a page widget placed inside inner, so it is locked on the ordinary
    // screen (kind 0) and selectable on the other two kinds.
    QCOMPARE(bool(s->itemForInstance("late")->flags() & QGraphicsItem::ItemIsSelectable), kind != 0);
}

// Several independent reasons can hide a widget: its own visible property or field, the tab page
// it is on, and the globals-only mode. The stages switch one reason at a time and check that
// lifting it does not reveal a widget that another reason still hides. A hidden group is
// different, as its members stay visible items and only carry the hiddenByGroup mark.
void TstCanvasScene::visibilityRule()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    WidgetInstance hidden = inst("hidden", "plain");
    hidden.properties.insert("visible", false);
    WidgetInstance hiddenField = inst("field", "plain");
    hiddenField.visible = false;
    WidgetInstance tabs = inst("tabs", "tabs", 0, 0, 300, 200);
    tabs.properties.insert("tab_count", 3);
    WidgetInstance onTab2 = inst("t2", "plain", 10, 60, 10, 10, "tabs");
    onTab2.tabIndex = 2;
    // No tab index is set on this one, and it is expected on page 0 as well as on page 2.
    WidgetInstance everyTab = inst("tall", "plain", 10, 60, 10, 10, "tabs");
    WidgetInstance hiddenOnTab2 = onTab2;
    // The copy needs an id of its own, since a repeated id would be changed on loading and the
    // lookups by name below would miss it.
    hiddenOnTab2.instanceId = "t2hidden";
    hiddenOnTab2.properties.insert("visible", false);
    // A page inside a container that is itself on tab 2 follows the container's page.
    WidgetInstance box = inst("box", "container", 10, 60, 50, 50, "tabs");
    box.tabIndex = 2;
    // Its own tab index is left alone: it appears and disappears only because its parent box is on
    // page 2.
    WidgetInstance inBox = inst("inbox", "plain", 12, 62, 10, 10, "box");
    WidgetInstance hiddenGroup = group("hg", 0, 0, 10, 10, false);
    WidgetInstance member = inst("member", "plain", 1, 1, 5, 5, "hg");
    s->loadInstances({hidden, hiddenField, tabs, onTab2, everyTab, hiddenOnTab2, box, inBox, hiddenGroup, member},
                     {global(inst("g", "plain", 500, 500))});
    // The item is used without a null check, so every id passed here must have been loaded.
    auto visible = [&](const char *id) { return s->itemForInstance(id)->isVisible(); };
    // Compares the complete list of visible ids, so a widget shown by mistake fails as surely as
    // one that is absent. Both lists keep their order, so the expected ids must be given in the
    // order of the loop below.
    auto check = [&](const char *stage, std::initializer_list<const char *> shown) {
        QStringList got, want;
        for (const char *id : {"hidden", "field", "t2", "tall", "t2hidden", "box", "inbox", "hg", "member", "g"})
            if (visible(id))
                got << id;
        for (const char *id : shown)
            want << id;
        // QCOMPARE reports the same line for every stage; the warning is what tells which stage
        // differed.
        if (got != want)
            qWarning("%s", stage);
        QCOMPARE(got, want);
    };
    // The active page is 0 here, so everything placed on page 2 is hidden, including inbox through
    // its container. The hidden group and its member still count as visible items.
    check("loaded", {"tall", "hg", "member", "g"});
    QVERIFY(s->itemForInstance("member")->hiddenByGroup);
    QVERIFY(!s->itemForInstance("tall")->hiddenByGroup);
    s->setActiveTab("tabs", 2);
    check("tab 2", {"t2", "tall", "box", "inbox", "hg", "member", "g"});
    // Recomputing the group marks must leave the other rules alone: a refresh that simply showed
    // items would bring back hidden, field and t2hidden.
    s->refreshGroupVisibility();
    check("group refresh", {"t2", "tall", "box", "inbox", "hg", "member", "g"});
    s->setGlobalWidgetsOnly(true);
    check("globals only", {"g"});
    // Leaving the globals-only mode has to work out each widget's state again rather than show
    // everything, so the list equals the one before the mode was entered.
    s->setGlobalWidgetsOnly(false);
    check("all again", {"t2", "tall", "box", "inbox", "hg", "member", "g"});
    s->setInstanceProperty("hidden", "visible", true);
    QVERIFY(visible("hidden"));
    // Hidden by its property while its page is showing. Going to page 0 and back afterwards must
    // not bring it up again, since the page is only one of the conditions.
    s->setInstanceProperty("t2", "visible", false);
    QVERIFY(!visible("t2"));
    s->setActiveTab("tabs", 0);
    s->setActiveTab("tabs", 2);
    QVERIFY(!visible("t2"));
    // Clamping of the chosen tab.
    s->setActiveTab("tabs", 7);
    // With tab_count 3 the valid pages are 0 to 2, so 7 becomes 2 and, below, -3 becomes 0. The
    // clamped number, not the requested one, is also written to the active_tab property.
    QCOMPARE(s->activeTabIndex("tabs"), 2);
    s->setActiveTab("tabs", -3);
    QCOMPARE(s->activeTabIndex("tabs"), 0);
    QCOMPARE(s->itemForInstance("tabs")->instance().properties.value("active_tab").toInt(), 0);
}

// The scene keeps items in canvas coordinates, while the record handed out for a child is relative
// to its parent and says so with the mode "local".
void TstCanvasScene::instanceDataAndDescendants()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->addInstanceItem(inst("p", "container", 0, 0, 300, 300));
    // A fractional place, set before the child is added, to show the rounding: 130 - 100.6 = 29.4
    // gives 29 and 50 - 20.4 = 29.6 gives 30. Cutting the fraction off would give 29 for both.
    s->itemForInstance("p")->setPos(100.6, 20.4);
    s->addInstanceItem(inst("c", "plain", 130, 50, 10, 10, "p"));
    s->addInstanceItem(group("g", 0, 0, 50, 50));
    s->addInstanceItem(inst("m1", "plain", 0, 0, 10, 10, "g"));
    s->addInstanceItem(group("g2", 0, 0, 50, 50));
    s->itemForInstance("g2")->setZOrder(-1);
    WidgetInstance out;
    QVERIFY(s->instanceData("c", &out));
    QCOMPARE(QPoint(out.x, out.y), QPoint(29, 30));
    QCOMPARE(out.coordinateMode, QString("local"));
    QCOMPARE(out.properties.value("x").toInt(), 29);
    QVERIFY(s->instanceData("p", &out));
    QVERIFY(out.coordinateMode.isEmpty());
    QVERIFY(!s->instanceData("missing", &out));
    // A null output pointer is answered with false, just like an unknown id.
    QVERIFY(!s->instanceData("p", nullptr));
    QStringList ids;
    // m1 is asked for by name and also follows from g, and g is given twice, yet each comes out
    // once, with the group before its member. The unknown id is skipped, and g2 stays out although
    // it has the lowest z order.
    for (const WidgetInstance &i : s->instancesWithDescendants({"g", "m1", "g", "missing"}))
        ids << i.instanceId;
    QCOMPARE(ids, QStringList({"g", "m1"}));
}

// The panel's root is found although it is second in the list. Its events go through the same
// calls as any widget's, but the log names the panel instead of the id.
void TstCanvasScene::eventsOfInstancesAndPanel()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::NotificationPanel));
    WidgetInstance root = inst("root", "panel", 0, 0, 720, 240);
    EventBinding b;
    b.eventName = "clicked";
    root.events = {b};
    s->loadInstances({inst("a", "plain"), root}, {});
    QCOMPARE(s->rootInstanceId(), QString("root"));
    QCOMPARE(s->instanceEvents("root").size(), 1);
    QSignalSpy log(s.get(), &CanvasScene::operationLogged);
    QSignalSpy changed(s.get(), &CanvasScene::instanceEventsChanged);
    s->setInstanceEvents("root", {});
    s->setInstanceEvents("a", {b, b});
    // An unknown id changes nothing, logs nothing and emits nothing, which is why both counts
    // below stop at two.
    s->setInstanceEvents("missing", {b});
    QCOMPARE(logged(log), QStringList({"修改事件：下拉屏", "修改事件：a"}));
    QCOMPARE(changed.size(), 2);
    QVERIFY(s->instanceEvents("root").isEmpty());
    QCOMPARE(s->instanceEvents("a").size(), 2);
    QVERIFY(s->instanceEvents("missing").isEmpty());
    // The second argument is the fallback, returned because the root has no such property.
    QCOMPARE(s->rootProperty("nothing", 5).toInt(), 5);
}

// Selecting a group takes in everything below it at any depth; deselecting the group does not
// release the members.
void TstCanvasScene::groupSelection()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->addInstanceItem(group("outer", 0, 0, 300, 300));
    s->addInstanceItem(group("inner", 10, 10, 100, 100));
    s->itemForInstance("inner")->setFlag(QGraphicsItem::ItemIsSelectable);
    // A copy of the record, taken before the item is removed, since it is added again below with
    // outer as its parent.
    WidgetInstance innerRec = s->itemForInstance("inner")->instance();
    s->removeInstanceItem("inner");
    innerRec.parentId = "outer";
    s->addInstanceItem(innerRec);
    s->addInstanceItem(inst("a", "plain", 20, 20, 10, 10, "inner"));
    s->addInstanceItem(inst("b", "plain", 200, 200, 10, 10, "outer"));
    s->itemForInstance("outer")->setSelected(true);
    // The four are outer, inner, a inside inner and b directly inside outer. After outer alone is
    // deselected, the other three remain.
    QCOMPARE(s->selectedItems().size(), 4);
    s->itemForInstance("outer")->setSelected(false);
    QCOMPARE(s->selectedItems().size(), 3);
}

void TstCanvasScene::pinnedLeftOutOfMixedSelection()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::GlobalWidgetPage));
    s->loadInstances({inst("own", "plain", 300, 300)}, {inst("bar", "bar", 0, 0, 1024, 40)});
    // On the global-widget page the bar is selectable; it is still pinned content.
    s->itemForInstance("bar")->setSelected(true);
    QCOMPARE(s->selectedItems().size(), 1);
    s->itemForInstance("own")->setSelected(true);
    // The count stays at 1 because own joining the selection drops the bar, so a drag of the
    // selection cannot include pinned content.
    QCOMPARE(s->selectedItems().size(), 1);
    QVERIFY(s->itemForInstance("own")->isSelected());
}

// A load replaces the scene's whole content and is not an edit: it logs nothing, leaves nothing to
// undo and is announced once.
void TstCanvasScene::loading()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    // Puts both an old widget and an undo step in place, so that the checks below can show that
    // the load clears the two of them.
    s->undoStack()->push(new AddItemCommand("x", s.get(), inst("old", "plain")));
    QSignalSpy log(s.get(), &CanvasScene::operationLogged);
    QSignalSpy items(s.get(), &CanvasScene::sceneItemsChanged);
    WidgetInstance a = inst("a", "plain"), b = inst("b", "plain"), c = inst("c", "plain");
    // Page widgets are numbered anew from 0 by their stored order, and equal orders keep their
    // place in the list. So c with 2 becomes 0, and a and b, both with 5, become 1 and 2.
    a.zOrder = 5;
    b.zOrder = 5;
    c.zOrder = 2;
    WidgetInstance local = inst("l", "plain", 10, 10, 5, 5, "a");
    // A stored place of (10, 10) relative to a, which stands at (100, 50), becomes (110, 60) on
    // the canvas. Writing back further down turns it into (10, 10) again, so a load and a save do
    // not shift the child.
    local.coordinateMode = "local";
    local.zOrder = 9;
    a.x = 100;
    a.y = 50;
    WidgetInstance g = group("g", 0, 0, 10, 10);
    g.zOrder = 10;
    s->loadInstances({a, b, c, local, g}, {inst("bar", "bar", 0, 0, 1024, 40)});
    QVERIFY(log.isEmpty());
    // The load is one change, whatever it replaced and added.
    QCOMPARE(items.size(), 1);
    QCOMPARE(s->undoStack()->count(), 0);
    QVERIFY(!s->itemForInstance("old"));
    QHash<QString, int> z;
    for (const WidgetInstance &i : s->instances())
        z.insert(i.instanceId, i.zOrder);
    QCOMPARE(z["c"], 0);
    QCOMPARE(z["a"], 1);
    QCOMPARE(z["b"], 2);
    QCOMPARE(s->itemForInstance("l")->pos(), QPointF(110, 60));
    QCOMPARE(s->itemForInstance("bar")->pos(), QPointF(0, 560));
    QVERIFY(s->itemForInstance("bar")->instance().isGlobal);
    // Written back: page and globals apart, in storage form.
    QList<WidgetInstance> page = s->screenInstances();
    QCOMPARE(page.size(), 5);
    for (const WidgetInstance &i : page)
        if (i.instanceId == "l")
            QCOMPARE(QPoint(i.x, i.y), QPoint(10, 10));
    QCOMPARE(s->globalInstances().size(), 1);
    // The load emptied the stack, so this undo does nothing and the five page widgets and the bar
    // are all still there.
    s->undoStack()->undo();
    QCOMPARE(s->instances().size(), 6);
}

// Ids must be unique across the page and the globals together, as items are looked up by id alone.
// A repeated id gets a new one instead of being dropped, and the first widget loaded keeps the
// original.
void TstCanvasScene::duplicateIdsOnLoad()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    // Each call accounts for one message, so two are needed for the two repeats. They have to
    // stand before the load, and the test fails if an announced message does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("instance id a is loaded a second time"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("instance id a is loaded a second time"));
    s->loadInstances({inst("a", "plain", 1, 1), inst("a", "plain", 2, 2)}, {inst("a", "bar")});
    const QList<WidgetInstance> all = s->instances();
    QCOMPARE(all.size(), 3);
    QSet<QString> ids;
    for (const WidgetInstance &i : all)
        ids.insert(i.instanceId);
    QCOMPARE(ids.size(), 3);
    QCOMPARE(s->itemForInstance("a")->pos(), QPointF(1, 1));
}

// Swapping the global widgets leaves the page's own ones in place and is not logged as an edit.
// The new bar must also get the lock that an ordinary screen puts on global widgets.
void TstCanvasScene::replaceGlobals()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("own", "plain", 300, 300)}, {inst("bar", "bar", 0, 0, 1024, 40)});
    QSignalSpy log(s.get(), &CanvasScene::operationLogged);
    s->replaceGlobalInstances({inst("bar2", "bar", 0, 560, 1024, 40)});
    QVERIFY(!s->itemForInstance("bar"));
    QVERIFY(!(s->itemForInstance("bar2")->flags() & QGraphicsItem::ItemIsSelectable));
    QCOMPARE(s->itemForInstance("own")->pos(), QPointF(300, 300));
    QVERIFY(log.isEmpty());
}

// Docking sets a bar's place and length from its edge and the canvas size, whatever the record
// says. The bar stored at y 0 with thickness 40 ends at 600 - 40 = 560.
void TstCanvasScene::docking()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::OrdinaryScreen, QSize(1024, 600)));
    WidgetInstance bar = inst("bar", "bar", 0, 0, 1024, 40);
    bar.properties.insert("thickness", 40);
    // The child's place is already inside the docked strip, y 560 to 600, and must not be shifted
    // when the load moves the bar there from y 0.
    s->loadInstances({}, {bar, inst("c1", "plain", 100, 570, 20, 10, "bar")});
    QCOMPARE(s->itemForInstance("bar")->pos(), QPointF(0, 560));
    QCOMPARE(s->itemForInstance("c1")->pos(), QPointF(100, 570));
    QSignalSpy geo(s.get(), &CanvasScene::instanceGeometryChanged);
    // The bar already stands where docking puts it, so repeating the call reports no geometry
    // change. Listeners that react to geometry by docking again would otherwise be called over and
    // over.
    s->dockGlobalItem(s->itemForInstance("bar"));
    QVERIFY(geo.isEmpty());
    // Turning the bar maps its children into the new strip, inside it.
    s->setInstanceProperty("bar", "position", "left");
    CanvasItem *b = s->itemForInstance("bar");
    QCOMPARE(QRectF(b->pos(), QSizeF(b->instance().width, b->instance().height)), QRectF(0, 0, 40, 600));
    const QPointF c = s->itemForInstance("c1")->pos();
    // The strip is now 40 wide and 600 high and the child is 20 by 10, so it fits for x up to 40 -
    // 20 = 20 and y up to 600 - 10 = 590.
    QVERIFY(c.x() >= 0 && c.x() <= 20 && c.y() >= 0 && c.y() <= 590);
    // A right bar thicker than the canvas docks at x 0, never at a negative x.
    s->setInstanceProperty("bar", "position", "right");
    s->setInstanceProperty("bar", "thickness", 2000);
    // The plain sum would be 1024 - 2000 = -976, which is held at 0.
    QCOMPARE(s->itemForInstance("bar")->pos().x(), 0.0);

    // On the global-widget page a bar type docks even when its record is not flagged global, and
    // grouping there replaces every instance.
    std::unique_ptr<CanvasScene> g(f.scene(CanvasScene::GlobalWidgetPage, QSize(800, 480)));
    WidgetInstance top = inst("top", "bar", 30, 30, 100, 40);
    top.properties.insert("position", "top");
    g->loadInstances({top}, {inst("gbar", "bar", 0, 0, 800, 30)});
    // Docked to the top edge, the bar gives up its stored (30, 30) and width of 100 for the full
    // canvas width of 800; only the height of 40 is kept.
    QCOMPARE(QRectF(g->itemForInstance("top")->pos(), QSizeF(g->itemForInstance("top")->instance().width, 40)),
             QRectF(0, 0, 800, 40));
    g->replaceAllInstances({inst("only", "plain")});
    QVERIFY(!g->itemForInstance("gbar"));
    QCOMPARE(g->instances().size(), 1);
}

// Children of a tab widget are shown by page. The content area begins 44 below the widget's top,
// which leaves 200 - 44 = 156 of its height.
void TstCanvasScene::tabPages()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    WidgetInstance tabs = inst("tabs", "tabs", 0, 0, 300, 200);
    tabs.properties.insert("tab_count", 3);
    tabs.properties.insert("active_tab", 1);
    WidgetInstance t1 = inst("t1", "plain", 10, 60, 10, 10, "tabs");
    t1.tabIndex = 1;
    s->loadInstances({tabs, t1}, {});
    QVERIFY(s->itemForInstance("t1")->isVisible());
    QCOMPARE(s->tabContainerFor("t1"), s->itemForInstance("tabs"));
    QCOMPARE(s->tabContentRectFor("t1"), QRectF(0, 44, 300, 156));
    QVERIFY(s->tabContentRectFor("tabs").isValid());
    QSignalSpy items(s.get(), &CanvasScene::sceneItemsChanged);
    // Emits the item's own signal in place of a mouse click, so this checks that the scene is
    // connected to it. Page 0 replaces page 1, which hides t1.
    emit s->itemForInstance("tabs")->tabViewTabClicked("tabs", 0);
    QVERIFY(!s->itemForInstance("t1")->isVisible());
    QCOMPARE(items.size(), 1);
    s->setActiveTab("t1", 1); // not a tab container: nothing
    QCOMPARE(items.size(), 1);
}

// Pushing a command runs its redo at once, so the commands themselves change the scene and write
// the log; nothing is added or removed by hand beside them.
void TstCanvasScene::addRemovePasteUndo()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    QSignalSpy log(s.get(), &CanvasScene::operationLogged);
    WidgetInstance a = inst("a", "plain", 10, 20, 30, 40);
    a.properties.insert("text", "hello");
    s->undoStack()->push(new AddItemCommand("添加 plain", s.get(), a));
    s->undoStack()->undo();
    s->undoStack()->redo();
    // The three lines are the push, the undo and the redo. The redo builds the item again from the
    // command's record, so the text property and the position must come back with it.
    QCOMPARE(log.size(), 3);
    QVERIFY(log[1].at(0).toString().startsWith("删除元素"));
    QCOMPARE(s->itemForInstance("a")->instance().properties.value("text").toString(), QString("hello"));
    QCOMPARE(s->itemForInstance("a")->pos(), QPointF(10, 20));

    log.clear();
    const QList<WidgetInstance> tree = {group("g", 0, 0, 100, 100), inst("m1", "plain", 1, 1, 5, 5, "g"),
                                        inst("m2", "plain", 2, 2, 5, 5, "g")};
    for (const WidgetInstance &i : tree)
        s->addInstanceItem(i);
    log.clear();
    // The command is given full records rather than ids, which is what its undo needs to create
    // the widgets again.
    s->undoStack()->push(new RemoveItemsCommand("删除 3 个元素", s.get(), tree));
    // One line for the action, however many widgets it took.
    QCOMPARE(logged(log), QStringList({"删除元素：3 个"}));
    log.clear();
    s->undoStack()->undo();
    QCOMPARE(logged(log), QStringList({"添加元素：3 个"}));

    log.clear();
    s->undoStack()->push(
        new PasteItemsCommand("粘贴 2 个元素", s.get(), {inst("p1", "plain", 1, 1), inst("p2", "plain", 2, 2)}));
    log.clear();
    s->undoStack()->undo();
    QCOMPARE(logged(log), QStringList({"删除元素：2 个"}));
    // A single widget keeps its own line.
    log.clear();
    s->undoStack()->push(new PasteItemsCommand("粘贴 1 个元素", s.get(), {inst("p3", "plain", 3, 4, 5, 6)}));
    QCOMPARE(logged(log), QStringList({"添加元素：p3 (plain)，位置 3,4，大小 5x6"}));
}

// Covers both forms of a move: several widgets share one log line and one instancesChanged with
// all ids, while a single widget gets its detailed line and instanceChanged.
void TstCanvasScene::moveCommands()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    for (const char *id : {"a", "b", "c"})
        s->addInstanceItem(inst(id, "plain", 100, 100, 20, 20));
    QSignalSpy log(s.get(), &CanvasScene::operationLogged);
    QSignalSpy changed(s.get(), &CanvasScene::instanceChanged);
    QSignalSpy several(s.get(), &CanvasScene::instancesChanged);
    QSignalSpy items(s.get(), &CanvasScene::sceneItemsChanged);
    // A drag has already put the items there; the push logs the drag once, from its own values.
    QList<MoveEntry> entries;
    for (const char *id : {"a", "b", "c"}) {
        s->itemForInstance(id)->setPos(130, 140);
        entries.append({id, QPointF(100, 100), QPointF(130, 140)});
    }
    QVERIFY(log.isEmpty());
    auto *cmd = new MoveItemsCommand(s.get(), entries);
    // The text is read before the push because the stack owns the command from then on.
    QCOMPARE(cmd->text(), QString("移动 3 个元素"));
    s->undoStack()->push(cmd);
    QCOMPARE(logged(log), QStringList({"移动元素：3 个"}));
    log.clear();
    // The spies have been counting since before the items were placed, so they are cleared to
    // count the undo alone.
    changed.clear();
    several.clear();
    items.clear();
    s->undoStack()->undo();
    // The listeners hear of the three moves once, with every id.
    QCOMPARE(logged(log), QStringList({"移动元素：3 个"}));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(items.size(), 1);
    QCOMPARE(several.size(), 1);
    QCOMPARE(several.first().at(0).toStringList(), QStringList({"a", "b", "c"}));
    QCOMPARE(s->itemForInstance("a")->pos(), QPointF(100, 100));
    s->undoStack()->redo();
    QCOMPARE(log.size(), 2);
    // One widget moved: its own line and its own instanceChanged, as before.
    log.clear();
    s->undoStack()->push(new MoveItemsCommand(s.get(), {{"c", QPointF(130, 140), QPointF(135, 140)}}));
    QCOMPARE(logged(log), QStringList({"移动元素：c，130,140 -> 135,140"}));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.last().at(0).toString(), QString("c"));
    s->undoStack()->undo();
    // Positions set by undo and redo are exact: off the canvas stays off the canvas.
    s->undoStack()->push(
        new MoveItemsCommand(s.get(), {{"a", QPointF(130, 140), QPointF(-20, 5000)}}, "左对齐 1 个元素"));
    // The index points at the next command to redo, so the one just pushed is at index - 1. A text
    // passed to the constructor replaces the one built from the number of entries.
    QCOMPARE(s->undoStack()->text(s->undoStack()->index() - 1), QString("左对齐 1 个元素"));
    QCOMPARE(s->itemForInstance("a")->pos(), QPointF(-20, 5000));
    s->undoStack()->undo();
    QCOMPARE(s->itemForInstance("a")->pos(), QPointF(130, 140));
    // The apply step for callers without a command logs from where the item stood.
    log.clear();
    // The unknown id is skipped before the form of the log line is chosen: one real move is left,
    // so the detailed line for b appears and not a count of two.
    s->moveInstances({{"b", QPointF(131, 140)}, {"missing", QPointF(0, 0)}});
    QCOMPARE(logged(log), QStringList{"移动元素：b，130,140 -> 131,140"});
}

// The scene turns an item's resizeCommitted signal into an undo command. The signal carries the
// old and new rectangles, and these are what the command logs and restores, as the item has its
// new size by then.
void TstCanvasScene::resizeCommand()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->addInstanceItem(inst("a", "plain", 10, 10, 100, 40));
    QSignalSpy log(s.get(), &CanvasScene::operationLogged);
    // The handle drag already resized the item; the push logs the real change.
    s->itemForInstance("a")->setGeometryRect(QRectF(10, 10, 120, 50));
    emit s->itemForInstance("a")->resizeCommitted("a", QRectF(10, 10, 100, 40), QRectF(10, 10, 120, 50));
    QCOMPARE(s->undoStack()->count(), 1);
    QCOMPARE(s->undoStack()->text(0), QString("缩放元素"));
    QCOMPARE(logged(log), QStringList{"调整元素：a，10,10 100x40 -> 10,10 120x50"});
    s->undoStack()->undo();
    QCOMPARE(log.last().at(0).toString(), QString("调整元素：a，10,10 120x50 -> 10,10 100x40"));
    // The size is held both as a field and as a property of the record, and undo has to set both.
    QCOMPARE(s->itemForInstance("a")->instance().properties.value("width").toInt(), 100);
}

// Each entry holds an id, the old z order and the new one. An id that no longer exists is passed
// over, so a command stays usable after one of its widgets has gone.
void TstCanvasScene::zOrderCommand()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->addInstanceItem(inst("a", "plain"));
    s->addInstanceItem(inst("b", "plain"));
    s->undoStack()->push(new ChangeZOrderCommand("置顶", s.get(), {{"a", 0, 5}, {"b", 0, 0}, {"gone", 1, 2}}));
    QCOMPARE(s->itemForInstance("a")->zValue(), 5.0);
    QSignalSpy several(s.get(), &CanvasScene::instancesChanged);
    QSignalSpy items(s.get(), &CanvasScene::sceneItemsChanged);
    s->undoStack()->undo();
    QCOMPARE(several.size(), 1);
    // b is reported although its order is 0 before and after: the list names every existing widget
    // of the command, not just those that changed.
    QCOMPARE(several.first().at(0).toStringList(), QStringList({"a", "b"}));
    QCOMPARE(items.size(), 1);
    QCOMPARE(s->itemForInstance("a")->instance().zOrder, 0);
}

// The command stores whole lists of instances, and those lists include the global widgets as they
// were at that time. Undo and redo must apply the page part alone, or they would revive an
// outdated bar.
void TstCanvasScene::groupCommandsLeaveGlobalsAlone()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("a", "plain", 10, 10), inst("b", "plain", 50, 50)}, {inst("bar", "bar", 0, 0, 1024, 40)});
    // A hidden member stays hidden through group, ungroup and their undo.
    s->setInstanceProperty("a", "visible", false);
    const QList<WidgetInstance> before = s->instances();
    QList<WidgetInstance> after = before;
    WidgetInstance g = group("g", 10, 10, 140, 80);
    // Gives only page widgets the new parent; the bar stays in the list unchanged.
    for (WidgetInstance &i : after)
        if (!i.isGlobal)
            i.parentId = "g";
    after.append(g);
    s->undoStack()->push(new ReplaceInstancesCommand("组合 2 个元素", s.get(), before, after));
    QCOMPARE(s->itemForInstance("a")->instance().parentId, QString("g"));
    QVERIFY(!s->itemForInstance("a")->isVisible());
    QVERIFY(s->itemForInstance("b")->isVisible());
    // The bar was changed elsewhere meanwhile; undoing the grouping must not bring the old one back.
    s->replaceGlobalInstances({inst("bar2", "bar", 0, 0, 1024, 30)});
    // The stored list still contains bar, while the scene now has bar2. Afterwards bar must be
    // absent and bar2 present and still locked.
    s->undoStack()->undo();
    QVERIFY(!s->itemForInstance("g"));
    QVERIFY(s->itemForInstance("a")->instance().parentId.isEmpty());
    QVERIFY(!s->itemForInstance("a")->isVisible());
    QVERIFY(!s->itemForInstance("bar"));
    QVERIFY(s->itemForInstance("bar2"));
    QVERIFY(!(s->itemForInstance("bar2")->flags() & QGraphicsItem::ItemIsSelectable));
    s->undoStack()->redo();
    QVERIFY(s->itemForInstance("bar2"));
    QVERIFY(!s->itemForInstance("a")->isVisible());
    QCOMPARE(s->globalInstances().size(), 1);
    // New page widgets number after the page's own, whatever the global widgets hold.
    s->itemForInstance("bar2")->setZOrder(500);
    // The page's highest order is 1, so the next is 2; the 500 just given to bar2 does not count.
    QCOMPARE(s->nextZOrder(), 2);
}

// Changing a property of the panel's root pushes an undo command by itself. The slide direction
// also decides the orientation: from bottom to left the canvas turns from 720x240 to 240x720.
void TstCanvasScene::panelPropertyCommand()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::NotificationPanel, QSize(720, 240)));
    WidgetInstance root = inst("root", "panel", 0, 0, 720, 240);
    root.properties.insert("slide_direction", "bottom");
    s->loadInstances({root}, {});
    QSignalSpy canvas(s.get(), &CanvasScene::canvasChanged);
    s->setInstanceProperty("root", "slide_direction", "left");
    QCOMPARE(s->canvasSize(), QSize(240, 720));
    QCOMPARE(s->undoStack()->count(), 1);
    QCOMPARE(s->undoStack()->text(0), QString("修改通知面板属性"));
    QVERIFY(!canvas.isEmpty());
    s->undoStack()->undo();
    QCOMPARE(s->canvasSize(), QSize(720, 240));
    s->undoStack()->redo();
    s->setInstanceProperty("root", "slide_direction", "right");
    // Left and right share one orientation, so the size stays. Swapping width and height on every
    // change of direction would wrongly give 720x240.
    QCOMPARE(s->canvasSize(), QSize(240, 720));
    // Successive changes of one property merge into one step back to the first value.
    for (const char *c : {"#111111", "#222222", "#333333"})
        s->setInstanceProperty("root", "bg_color", c);
    const int steps = s->undoStack()->count();
    s->undoStack()->undo();
    // The property did not exist before the first of the three changes, so undoing the merged step
    // removes the key instead of leaving an empty value behind.
    QVERIFY(!s->rootProperty("bg_color").isValid());
    QVERIFY(!s->itemForInstance("root")->instance().properties.contains("bg_color"));
    // Undo moves the stack's index back but keeps the command for redo, so the count does not
    // drop.
    QCOMPARE(s->undoStack()->count(), steps);
    // Other widgets' property changes are not undo steps.
    s->addInstanceItem(inst("x", "plain"));
    s->setInstanceProperty("x", "text", "t");
    QCOMPARE(s->undoStack()->count(), steps);
}

// Property values of a child are relative to its parent: setting x to 10 with the parent at 200
// puts the item at 210. The log shows the old value in the same terms, 220 - 200 = 20.
void TstCanvasScene::setters()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->addInstanceItem(inst("p", "container", 200, 100, 300, 300));
    s->addInstanceItem(inst("c", "plain", 220, 110, 20, 20, "p"));
    QSignalSpy log(s.get(), &CanvasScene::operationLogged);
    QSignalSpy changed(s.get(), &CanvasScene::instanceChanged);
    s->setInstanceProperty("c", "x", 10);
    QCOMPARE(s->itemForInstance("c")->pos().x(), 210.0);
    QCOMPARE(logged(log), QStringList{"修改属性：c.x，20 -> 10"});
    QCOMPARE(changed.size(), 1);
    // A binding is no coordinate: refused with a line, the widget stays.
    s->setInstanceProperty("c", "y", "$level");
    QCOMPARE(s->itemForInstance("c")->pos().y(), 110.0);
    QCOMPARE(changed.size(), 1);
    QVERIFY(log.last().at(0).toString().contains("$level"));
    log.clear();
    s->renameInstance("c", "c");
    s->renameInstance("missing", "x");
    QVERIFY(log.isEmpty());
    s->renameInstance("c", "label");
    QCOMPARE(logged(log), QStringList{"修改元素名称：c -> label"});
    log.clear();
    // The current colour and an invalid colour are both ignored without a log line. The log for a
    // real change writes the colours in upper case.
    s->setBackgroundColor(QColor("#000000"));
    s->setBackgroundColor(QColor());
    QVERIFY(log.isEmpty());
    s->setBackgroundColor(QColor("#12ab34"));
    QCOMPARE(logged(log), QStringList{"修改画布背景颜色：#000000 -> #12AB34"});
    QCOMPARE(canvasBrush(s.get()).color(), QColor("#12ab34"));
    QSignalSpy canvas(s.get(), &CanvasScene::canvasChanged);
    s->setScreenConfigValue("swipe_left", "page2");
    QCOMPARE(s->screenConfig().value("swipe_left").toString(), QString("page2"));
    // A null string removes the key rather than storing an empty entry. Setting and removing each
    // emit canvasChanged, which makes the two counted below.
    s->setScreenConfigValue("swipe_left", QString());
    QVERIFY(!s->screenConfig().contains("swipe_left"));
    QCOMPARE(canvas.size(), 2);
}

// Items are placed in canvas coordinates, so moving a group has to shift every descendant itself.
// Going from x 100 to -50 is a shift of -150, which takes inner and m, one and two levels down,
// from 110 to -40.
void TstCanvasScene::groupMoveByProperty()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->addInstanceItem(group("g", 100, 100, 200, 200));
    s->addInstanceItem(group("inner", 110, 110, 50, 50));
    WidgetInstance innerRec = s->itemForInstance("inner")->instance();
    s->removeInstanceItem("inner");
    innerRec.parentId = "g";
    s->addInstanceItem(innerRec);
    // The members span the frames (a group's frame is its members' extent).
    s->addInstanceItem(inst("m", "plain", 110, 110, 50, 50, "inner"));
    s->addInstanceItem(inst("c", "plain", 100, 100, 200, 200, "g"));
    // Members follow exactly, even past the canvas edge.
    s->setInstanceProperty("g", "x", -50);
    QCOMPARE(s->itemForInstance("inner")->pos(), QPointF(-40, 110));
    QCOMPARE(s->itemForInstance("m")->pos(), QPointF(-40, 110));
    // The same value again is a shift of 0: the members stay, and the undo stack still holds a
    // single step.
    s->setInstanceProperty("g", "x", -50);
    QCOMPARE(s->itemForInstance("m")->pos(), QPointF(-40, 110));
    // One step, and it carries the members back.
    QCOMPARE(s->undoStack()->count(), 1);
    s->undoStack()->undo();
    QCOMPARE(s->itemForInstance("inner")->pos(), QPointF(110, 110));
    QCOMPARE(s->itemForInstance("m")->pos(), QPointF(110, 110));
}

// The canvas rectangle is filled only on an ordinary screen with the grid off; each of the other
// three rows expects no brush.
void TstCanvasScene::canvasBrushRule_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<bool>("filled");
    QTest::newRow("screen") << 0 << false << true;
    QTest::newRow("screen with grid") << 0 << true << false;
    QTest::newRow("panel") << 1 << false << false;
    QTest::newRow("global page") << 2 << false << false;
}

void TstCanvasScene::canvasBrushRule()
{
    QFETCH(int, kind);
    QFETCH(bool, grid);
    QFETCH(bool, filled);
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(kind));
    SnapSettings snap;
    snap.showGrid = grid;
    s->setSnapSettings(snap);
    QCOMPARE(canvasBrush(s.get()).style() != Qt::NoBrush, filled);
    // The background setter follows the same rule.
    s->setBackgroundColor(QColor("#336699"));
    QCOMPARE(canvasBrush(s.get()).style() != Qt::NoBrush, filled);
    QCOMPARE(s->backgroundColor(), QColor("#336699"));
}

// The panel's size is kept in the canvas, in the root widget's record and in the panel
// configuration, and a change has to reach all three.
void TstCanvasScene::canvasSize()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::NotificationPanel, QSize(720, 240)));
    s->loadInstances({inst("root", "panel", 0, 0, 720, 240)}, {});
    QSignalSpy log(s.get(), &CanvasScene::operationLogged);
    s->setCanvasSize(720, 240);
    QVERIFY(log.isEmpty());
    // The scene reaches 50 beyond the canvas on each side: 720 + 100 = 820 wide and 240 + 100 =
    // 340 high.
    QCOMPARE(s->sceneRect(), QRectF(-50, -50, 820, 340));
    s->setCanvasSize(800, 300);
    QCOMPARE(logged(log), QStringList{"修改画布大小：720x240 -> 800x300"});
    QCOMPARE(s->itemForInstance("root")->instance().width, 800);
    QCOMPARE(s->panelConfig().value("height").toInt(), 300);
    // Each side is held at 1 or more, so neither zero nor a negative size can reach the canvas.
    s->setCanvasSize(0, -5);
    QCOMPARE(s->canvasSize(), QSize(1, 1));
}

// The snap engine finds widgets through a spatial index of its own, so each way of changing the
// scene (load, direct move, removal, addition) has to show up there.
void TstCanvasScene::snapEngineFollows()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    // Read through the scene, which enters an action's changes when the index is read.
    auto index = [&s]() -> SpatialIndex & { return s->adsorbManager()->spatialIndex(); };
    s->loadInstances({inst("a", "plain", 10, 10), inst("b", "plain", 400, 300)}, {});
    QCOMPARE(index().count(), 2);
    s->itemForInstance("a")->setPos(700, 500);
    QCOMPARE(index().query(QRectF(690, 490, 30, 30)).size(), 1);
    // The old place must be empty as well: the move has to replace the entry, not add a second
    // one.
    QVERIFY(index().query(QRectF(0, 0, 50, 50)).isEmpty());
    s->removeInstanceItem("b");
    QVERIFY(!index().contains("b"));
    s->addInstanceItem(inst("c", "plain"));
    QVERIFY(index().contains("c"));
    s->loadInstances({inst("d", "plain")}, {});
    // The second load leaves d alone in the index, so the entries for a and c went with their
    // items.
    QCOMPARE(index().count(), 1);
    QVERIFY(index().contains("d"));
    QVERIFY(!s->isSnapDragActive());
}

// Shows how the user's snap settings map to the engine's configuration. The one setting
// snapThreshold becomes the edge threshold, while the grid and centre thresholds keep their
// starting values.
void TstCanvasScene::snapSettingsReachEngine()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    const AdsorbConfig start = s->adsorbManager()->config();
    SnapSettings snap;
    snap.snapToObjects = false;
    snap.snapThreshold = 9;
    snap.gridSize = 12;
    snap.snapToGrid = false;
    snap.enabled = false;
    s->setSnapSettings(snap);
    AdsorbConfig c = s->adsorbManager()->config();
    // Still on although snapToObjects is off, since snapProximity has not been switched off. It
    // goes off below once both are false. The enabled switch, false here, does not turn it off
    // either.
    QVERIFY(c.objectsEnabled);
    QCOMPARE(c.edgeThreshold, 9);
    QCOMPARE(c.gridStep, 12);
    QVERIFY(!c.gridEnabled);
    QCOMPARE(c.gridThreshold, start.gridThreshold);
    QCOMPARE(c.centerThreshold, start.centerThreshold);
    snap.snapProximity = false;
    s->setSnapSettings(snap);
    QVERIFY(!s->adsorbManager()->config().objectsEnabled);
    QVERIFY(s->snapSettings() == snap);
}

// Supplies main and an application object, then runs the slots. The include after it brings in the
// meta-object code that Q_OBJECT needs when the class is declared in a source file.
QTEST_MAIN(TstCanvasScene)
#include "tst_canvasscene.moc"
