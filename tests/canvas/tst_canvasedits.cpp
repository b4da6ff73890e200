// Structural edits, layer order, align and distribute on a scene: what each pushes, logs and
// refuses, and what undo gives back.
#include "canvasfixture.h"
#include "sceneinput.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace
{

// Replaces the selection with the given ids. Each id must be on the scene, because the looked-up
// item is used without a null check. The items are selected one at a time, so selection signals
// sent here must be cleared by a test that counts them, and the scene's group rule may select more
// than was asked for.
void select(CanvasScene *s, const QStringList &ids)
{
    s->clearSelection();
    for (const QString &id : ids)
        s->itemForInstance(id)->setSelected(true);
}

// The reference points into the live item. It shows later changes to that widget and must not be
// used once the item is gone. The id must be on the scene.
const WidgetInstance &of(CanvasScene *s, const QString &id)
{
    return s->itemForInstance(id)->instance();
}

// Takes the instance by value, so it can wrap a fresh record inside an initialiser list and leave
// a named one untouched.
WidgetInstance withZ(WidgetInstance i, int z)
{
    i.zOrder = z;
    return i;
}

// The cast relies on every selected item being a CanvasItem. The scene also holds the canvas
// rectangle, which is not one, so the same loop over items() would need a type check first. A set
// is returned because the order of selectedItems() does not matter to the callers.
QSet<QString> selectedIds(CanvasScene *s)
{
    QSet<QString> ids;
    for (QGraphicsItem *g : s->selectedItems())
        ids.insert(static_cast<CanvasItem *>(g)->instance().instanceId);
    return ids;
}

} // namespace

// Each test makes its own CanvasFixture and scenes, so no state passes from one test to the next.
// The fixture is declared before the scenes, so it outlives them. The tests act through the
// scene's public calls and then read three things: the items' records, the undo stack (count,
// index, text) and the operationLogged lines.
class TstCanvasEdits : public QObject
{
    Q_OBJECT

  private slots:
    void addWidgetRefusals();
    void addGlobalTwice();
    void addIntoContainers();
    void deleteSelection();
    void copySet();
    void pasteOffsetsAndRemaps();
    void pasteOrphansAndNames();
    void pasteRefusals();
    void groupAndUngroup();
    void expandToGroups();
    void selectionSettlesOncePerAction();
    void groupKeepsPreviews();
    void groupInPlace();
    // Qt Test pairs this with zOrder() by the _data suffix and runs zOrder() once for each row
    // added here.
    void zOrder_data();
    void zOrder();
    void zOrderGroupAndGlobals();
    void align();
    void alignCarriesChildren();
    void distribute();
    void alignAfterUndoneDelete();
    void nudgeKeepsThePageRecords();
};

void TstCanvasEdits::addWidgetRefusals()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    // An empty type, an unknown type and "panel" are each answered with an empty id. The stack
    // count below shows that a refusal leaves no undo step behind.
    QVERIFY(s->addWidget(QString(), QPointF(10, 10)).isEmpty());
    QVERIFY(s->addWidget(QStringLiteral("nosuch"), QPointF(10, 10)).isEmpty());
    QVERIFY(s->addWidget(QStringLiteral("panel"), QPointF(10, 10)).isEmpty());
    QCOMPARE(s->undoStack()->count(), 0);
    // A global-widget page takes widgets only into a container.
    std::unique_ptr<CanvasScene> page(f.scene(CanvasScene::GlobalWidgetPage));
    QVERIFY(page->addWidget(QStringLiteral("plain"), QPointF(10, 10)).isEmpty());
    WidgetInstance box = inst("box", "globalbox", 0, 0, 1024, 60);
    box.properties.insert(QStringLiteral("position"), QStringLiteral("top"));
    page->loadInstances({}, {box});
    // The point (100, 30) lies inside the 1024 by 60 box, so the widget gets the box as its parent
    // and becomes global as well. The same type was refused above, when the page had no container.
    const QString id = page->addWidget(QStringLiteral("plain"), QPointF(100, 30));
    QVERIFY(!id.isEmpty());
    QCOMPARE(of(page.get(), id).parentId, QStringLiteral("box"));
    QVERIFY(of(page.get(), id).isGlobal);
}

void TstCanvasEdits::addGlobalTwice()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::OrdinaryScreen, QSize(800, 480)));
    QSignalSpy log(s.get(), &CanvasScene::operationLogged);
    const QString first = s->addWidget(QStringLiteral("bar"), QPointF(100, 100));
    QVERIFY(!first.isEmpty());
    const WidgetInstance &bar = of(s.get(), first);
    QVERIFY(bar.isGlobal);
    // The drop point (100, 100) has no effect on a docked bar: it takes the full width of 800, and
    // its top is 480 - 60 = 420.
    QCOMPARE(QRect(bar.x, bar.y, bar.width, bar.height), QRect(0, 420, 800, 60)); // docked at the bottom
    // Cleared so that the comparison at the end sees only the line logged by the second add.
    log.clear();
    s->clearSelection();
    // The second add returns the id of the bar already there instead of an empty id. It pushes no
    // step, so the count stays at 1 from the first add, and the log line carries the existing
    // bar's name.
    QCOMPARE(s->addWidget(QStringLiteral("bar"), QPointF(300, 300)), first);
    QCOMPARE(s->undoStack()->count(), 1);
    QCOMPARE(logged(log), QStringList{QStringLiteral("全局控件已存在：%1").arg(bar.name)});
}

void TstCanvasEdits::addIntoContainers()
{
    CanvasFixture f;
    // Copies the fixture's second type and changes its id and its allowed children, so this test
    // depends on the order of f.metas. The type is added before the scene is made.
    WidgetMeta picky = f.metas[1];
    picky.id = QStringLiteral("picky");
    picky.allowedChildren = {QStringLiteral("small")};
    f.metas.append(picky);
    std::unique_ptr<CanvasScene> s(f.scene());
    WidgetInstance t = inst("t", "tabs", 0, 0, 600, 400);
    t.properties.insert(QStringLiteral("tab_count"), 3);
    // Covers x 50 to 350 and y 100 to 300, and lies above the tab container through its z order of
    // 1. The point (200, 200) is therefore inside both containers, and the upper one is asked
    // first.
    WidgetInstance p = withZ(inst("p", "picky", 50, 100, 300, 200), 1);
    s->loadInstances({t, p}, {inst("gbox", "globalbox", 700, 0, 300, 300)});
    s->setActiveTab(QStringLiteral("t"), 2);
    // The picky container refuses "plain"; the tab container under it adopts, on its active tab.
    const QString a = s->addWidget(QStringLiteral("plain"), QPointF(200, 200));
    QCOMPARE(of(s.get(), a).parentId, QStringLiteral("t"));
    QCOMPARE(of(s.get(), a).tabIndex, 2);
    // Same point as before, but "small" is on the picky container's list, so the upper container
    // now adopts it.
    const QString b = s->addWidget(QStringLiteral("small"), QPointF(200, 200));
    QCOMPARE(of(s.get(), b).parentId, QStringLiteral("p"));
    // On an ordinary screen a global container adopts nothing.
    const QString c = s->addWidget(QStringLiteral("plain"), QPointF(800, 100));
    QVERIFY(of(s.get(), c).parentId.isEmpty());
    QVERIFY(!of(s.get(), c).isGlobal);
    // Names are unique within the page without a generator; with one, it decides.
    QCOMPARE(of(s.get(), c).name, QStringLiteral("plain_2"));
    s->setNameGenerator([](const QString &base) { return base + QStringLiteral("_X"); });
    QCOMPARE(of(s.get(), s->addWidget(QStringLiteral("plain"), QPointF(900, 500))).name, QStringLiteral("plain_X"));
    // A panel page adopts into its root.
    std::unique_ptr<CanvasScene> panel(f.scene(CanvasScene::NotificationPanel, QSize(400, 300)));
    panel->loadInstances({inst("gb", "globalbox", 0, 0, 400, 300)}, {});
    QCOMPARE(of(panel.get(), panel->addWidget(QStringLiteral("plain"), QPointF(100, 100))).parentId,
             QStringLiteral("gb"));
}

void TstCanvasEdits::deleteSelection()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    // A chain of three, c over k over kk, with o outside it. Only c is selected for the delete,
    // yet the step text counts 3, because descendants go with their ancestor at any depth.
    s->loadInstances({inst("c", "container", 0, 0, 300, 300), inst("k", "plain", 10, 10, 20, 20, "c"),
                      inst("kk", "plain", 12, 12, 5, 5, "k"), inst("o", "plain", 400, 0, 20, 20)},
                     {});
    s->deleteSelection(); // nothing selected: nothing happens
    QCOMPARE(s->undoStack()->count(), 0);
    select(s.get(), {"c"});
    s->deleteSelection();
    QCOMPARE(s->undoStack()->count(), 1);
    QCOMPARE(s->undoStack()->text(0), QStringLiteral("删除 3 个元素"));
    QVERIFY(!s->itemForInstance(QStringLiteral("kk")));
    QVERIFY(s->itemForInstance(QStringLiteral("o")));
    s->undoStack()->undo();
    // The undo must bring back the parent links inside the removed tree too, not just the topmost
    // widget.
    QCOMPARE(of(s.get(), "kk").parentId, QStringLiteral("k"));

    // The page's own root is refused with a log line; the rest of the selection goes.
    std::unique_ptr<CanvasScene> panel(f.scene(CanvasScene::NotificationPanel, QSize(400, 300)));
    panel->loadInstances({inst("root", "panel", 0, 0, 400, 300), inst("a", "plain", 10, 10, 50, 20, "root")}, {});
    QSignalSpy log(panel.get(), &CanvasScene::operationLogged);
    select(panel.get(), {"root", "a"});
    panel->deleteSelection();
    QVERIFY(panel->itemForInstance(QStringLiteral("root")));
    QVERIFY(!panel->itemForInstance(QStringLiteral("a")));
    QVERIFY(logged(log).first().contains(QStringLiteral("root")));
    select(panel.get(), {"root"});
    // Read after the first delete, which did push a step for "a". With the root alone selected
    // there is nothing left to delete, so the count must not move.
    const int steps = panel->undoStack()->count();
    panel->deleteSelection();
    QCOMPARE(panel->undoStack()->count(), steps);

    // On a global-widget page the page's own global widget is protected in the same way as a
    // panel's root.
    std::unique_ptr<CanvasScene> page(f.scene(CanvasScene::GlobalWidgetPage));
    page->loadInstances({}, {inst("bar", "bar", 0, 0, 1024, 40)});
    select(page.get(), {"bar"});
    page->deleteSelection();
    QVERIFY(page->itemForInstance(QStringLiteral("bar")));
    QCOMPARE(page->undoStack()->count(), 0);
}

void TstCanvasEdits::copySet()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({group("g", 0, 0, 200, 100), inst("c", "container", 0, 0, 100, 100, "g"),
                      inst("k", "plain", 10, 10, 20, 20, "c"), inst("o", "plain", 400, 0, 20, 20)},
                     {});
    s->clearSelection();
    // Selecting a grandchild lifts the copy to the group above it, with all descendants.
    s->itemForInstance(QStringLiteral("k"))->setSelected(true);
    s->itemForInstance(QStringLiteral("o"))->setSelected(true);
    QStringList ids;
    for (const WidgetInstance &i : s->selectedInstances())
        ids << i.instanceId;
    // Sorted because the test fixes which instances are copied, not the order in which they come.
    ids.sort();
    QCOMPARE(ids, (QStringList{"c", "g", "k", "o"}));
}

void TstCanvasEdits::pasteOffsetsAndRemaps()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    WidgetInstance a = inst("a", "plain", 10, 10, 50, 20, "g");
    EventBinding b;
    b.eventName = QStringLiteral("clicked");
    EventAction act;
    // The action points at the sibling "b", which is copied along. After the paste it must point
    // at the copy of b, not keep the old id.
    act.targetId = QStringLiteral("b");
    b.actions = {act};
    a.events = {b};
    const QList<WidgetInstance> copied = {group("g", 10, 10, 200, 50), a, inst("b", "plain", 100, 10, 50, 20, "g")};
    s->loadInstances({withZ(inst("x", "plain", 500, 500, 10, 10), 7)}, {});
    // Index 3 moves the copies by 60 in both directions, 20 for each step of the index, so a goes
    // from (10, 10) to (70, 70).
    s->pasteInstances(copied, 3);
    QCOMPARE(s->undoStack()->text(0), QStringLiteral("粘贴 3 个元素"));
    QCOMPARE(s->selectedItems().size(), 3);
    // The copies get new ids that the test cannot know, so they are found by name. The names come
    // from the originals with "_1" added.
    QHash<QString, WidgetInstance> byName;
    for (QGraphicsItem *g : s->selectedItems())
        byName.insert(static_cast<CanvasItem *>(g)->instance().name, static_cast<CanvasItem *>(g)->instance());
    const WidgetInstance ga = byName.value(QStringLiteral("a_1"));
    const WidgetInstance gb = byName.value(QStringLiteral("b_1"));
    const WidgetInstance gg = byName.value(QStringLiteral("g_1"));
    QCOMPARE(ga.x, 70);
    QCOMPARE(ga.y, 70);
    QCOMPARE(ga.parentId, gg.instanceId);
    QCOMPARE(ga.events[0].actions[0].targetId, gb.instanceId);
    // Only the length is checked, as the new id differs on each run. It is enough to tell it from
    // the copied id "g".
    QCOMPARE(gg.instanceId.size(), 36);
    // Above the page's widgets; equal old z orders share the number of the last of them.
    QCOMPARE(gg.zOrder, 3);
    // With one widget below them the three copies would take 1, 2 and 3. Their old z orders were
    // all equal, so all of them get the last number, 3.
    QCOMPARE(ga.zOrder, 3);
    s->undoStack()->undo();
    QCOMPARE(s->items().size(), 2); // x and the canvas rectangle
    // The held list pastes with a rising index.
    s->setHeldInstances({inst("h", "plain", 0, 0, 10, 10)});
    s->paste();
    s->paste();
    QList<int> xs;
    // items() also returns the canvas rectangle, so the type is checked before the cast.
    for (QGraphicsItem *g : s->items())
        if (g->type() == CanvasItem::Type &&
            static_cast<CanvasItem *>(g)->instance().widgetId == QLatin1String("plain"))
            xs << static_cast<CanvasItem *>(g)->instance().x;
    std::sort(xs.begin(), xs.end());
    // The held widget sits at x 0. The first paste puts it at 20 and the second at 40, while 500
    // is x, which was on the page from the start.
    QCOMPARE(xs, (QList<int>{20, 40, 500}));
}

void TstCanvasEdits::pasteOrphansAndNames()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    WidgetInstance t = inst("t", "tabs", 0, 0, 400, 300);
    WidgetInstance c = withZ(inst("c", "container", 50, 100, 200, 150, "t"), 1);
    c.tabIndex = 0;
    s->loadInstances({t, c}, {});
    // Both pasted widgets name a parent that is neither on the page nor in the pasted list, and a
    // tab index that belonged to it. Neither value may survive the paste.
    WidgetInstance orphan = inst("o", "plain", 500, 500, 20, 20, "gone");
    orphan.tabIndex = 3;
    WidgetInstance adopted = inst("p", "plain", 80, 120, 20, 20, "gone");
    adopted.tabIndex = 3;
    // Returns the same name on every call, so the paste itself has to keep the names apart: the
    // second copy becomes "Label_1_1".
    s->setNameGenerator([](const QString &) { return QStringLiteral("Label_1"); });
    s->pasteInstances({orphan, adopted}, 0);
    QList<WidgetInstance> pasted;
    for (QGraphicsItem *g : s->selectedItems())
        pasted << static_cast<CanvasItem *>(g)->instance();
    QCOMPARE(pasted.size(), 2);
    // Puts the larger x first, so pasted[0] is the orphan at 500 and pasted[1] the one at 80.
    // Index 0 adds no offset, so both are still where they were copied.
    std::sort(pasted.begin(), pasted.end(), [](const WidgetInstance &a, const WidgetInstance &b) { return a.x > b.x; });
    QVERIFY(pasted[0].parentId.isEmpty());
    QCOMPARE(pasted[0].tabIndex, -1);
    // A container inside a tab container adopts at the copy's centre.
    QCOMPARE(pasted[1].parentId, QStringLiteral("c"));
    // The copy's centre is (90, 130), inside c, which covers x 50 to 250 and y 100 to 250. The tab
    // index becomes 0, the same as c's, in place of the stale 3.
    QCOMPARE(pasted[1].tabIndex, 0);
    QStringList names{pasted[0].name, pasted[1].name};
    names.sort();
    QCOMPARE(names, (QStringList{"Label_1", "Label_1_1"}));
}

void TstCanvasEdits::pasteRefusals()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({}, {inst("bar", "bar", 0, 560, 1024, 40)});
    QSignalSpy log(s.get(), &CanvasScene::operationLogged);
    WidgetInstance bar2 = inst("bar2", "bar", 0, 0, 1024, 40);
    bar2.isGlobal = true;
    // Nothing in this list can be pasted: a second bar on a page that has one, and two types that
    // are not supported. Each refusal logs its own line, in list order, and no empty step is
    // pushed.
    s->pasteInstances({bar2, inst("p", "panel"), inst("u", "nosuch")}, 1);
    QCOMPARE(s->undoStack()->count(), 0);
    QCOMPARE(logged(log),
             (QStringList{QStringLiteral("全局控件已存在：bar2"), QStringLiteral("跳过不支持的控件类型：panel"),
                          QStringLiteral("跳过不支持的控件类型：nosuch")}));
    log.clear();
    // One unsupported entry does not stop the rest. The step text counts what was pasted, 1, not
    // the 2 that were handed in.
    s->pasteInstances({inst("u", "nosuch"), inst("ok", "plain")}, 1);
    QCOMPARE(s->undoStack()->text(0), QStringLiteral("粘贴 1 个元素"));
    QCOMPARE(logged(log).first(), QStringLiteral("跳过不支持的控件类型：nosuch"));
}

void TstCanvasEdits::groupAndUngroup()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->replaceAllInstances({withZ(inst("a", "plain", 10, 10, 50, 20), 2), withZ(inst("b", "plain", 100, 50, 50, 20), 7),
                            withZ(inst("c", "plain", 30, 200, 50, 20), 4), inst("k", "plain", 0, 0, 5, 5, "a")});
    QSignalSpy log(s.get(), &CanvasScene::operationLogged);
    // The widget k is a child of a, so the two are on different levels and cannot share a new
    // parent. The refusal is logged and pushes nothing.
    select(s.get(), {"a", "k"});
    s->groupSelection();
    QCOMPARE(logged(log), QStringList{QStringLiteral("组合失败：请选择同一组合层级下的元素")});
    QCOMPARE(s->undoStack()->count(), 0);
    // All three are top-level widgets. The child k comes along under a and is not counted, so the
    // step text says 3.
    select(s.get(), {"a", "b", "c"});
    s->groupSelection();
    QCOMPARE(s->undoStack()->text(0), QStringLiteral("组合 3 个元素"));
    const QList<QGraphicsItem *> sel = s->selectedItems();
    QString gid;
    for (QGraphicsItem *g : sel)
        if (static_cast<CanvasItem *>(g)->instance().isGroup)
            gid = static_cast<CanvasItem *>(g)->instance().instanceId;
    QVERIFY(!gid.isEmpty());
    const WidgetInstance &g = of(s.get(), gid);
    QCOMPARE(g.name, QStringLiteral("Group_1"));
    // One above the highest z order on the page, which is b's 7.
    QCOMPARE(g.zOrder, 8);
    // The frame is the union of its members: left 10 from a, top 10 from a, right 150 from b and
    // bottom 220 from c, so 140 wide and 210 high.
    QCOMPARE(QRect(g.x, g.y, g.width, g.height), QRect(10, 10, 140, 210));
    QCOMPARE(of(s.get(), "b").parentId, gid);
    QCOMPARE(logged(log).last(), QStringLiteral("组合元素：3 个 -> Group_1"));
    select(s.get(), {gid});
    s->ungroupSelection();
    QVERIFY(!s->itemForInstance(gid));
    QVERIFY(of(s.get(), "b").parentId.isEmpty());
    // Dissolving the group leaves its former members selected.
    QCOMPARE(s->selectedItems().size(), 3);
    QCOMPARE(logged(log).last(), QStringLiteral("取消组合：1 个组合"));
    s->undoStack()->undo();
    s->undoStack()->undo();
    QVERIFY(!s->itemForInstance(gid));
    QVERIFY(of(s.get(), "b").parentId.isEmpty());
    // A new step drops both from the redo branch; the page and the step before are as they were.
    select(s.get(), {"b"});
    // The event is sent straight to the scene, without a view or focus. sendEvent delivers it
    // before returning, so the result can be read on the next line. One arrow key moves the widget
    // by one unit.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(s.get(), &right);
    QCOMPARE(s->undoStack()->count(), 1);
    QCOMPARE(of(s.get(), "b").x, 101);
    s->undoStack()->undo();
    QCOMPARE(of(s.get(), "b").x, 100);
    QCOMPARE(s->instances().size(), 4);
    QCOMPARE(of(s.get(), "k").parentId, QStringLiteral("a"));
    // Fewer than two non-group members, or no group to dissolve: nothing.
    select(s.get(), {"a"});
    s->groupSelection();
    s->ungroupSelection();
    // The index is read here, not the count: the undone nudge is still on the redo branch, so the
    // count is 1 although no step is applied.
    QCOMPARE(s->undoStack()->index(), 0);
}

void TstCanvasEdits::expandToGroups()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({group("g", 0, 0, 200, 100), inst("a", "plain", 0, 0, 50, 20, "g"),
                      inst("b", "plain", 100, 0, 50, 20, "g"), inst("o", "plain", 400, 0, 20, 20)},
                     {});
    s->clearSelection();
    s->itemForInstance(QStringLiteral("a"))->setSelected(true);
    s->expandSelectionToGroups();
    QVERIFY(s->itemForInstance(QStringLiteral("g"))->isSelected());
    QVERIFY(s->itemForInstance(QStringLiteral("b"))->isSelected());
    QVERIFY(!s->itemForInstance(QStringLiteral("o"))->isSelected());
}

// Every action hands the docks one settled selection, whatever number of items it changed, and
// that selection already has the scene's group rule applied.
void TstCanvasEdits::selectionSettlesOncePerAction()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    QList<WidgetInstance> page;
    // Builds w0 to w5 in a row at x 10, 70, 130 and so on, with z orders 0 to 5. The group and its
    // two members follow with 6 to 8, so no two widgets share a z order.
    for (int i = 0; i < 6; ++i)
        page.append(withZ(inst(QStringLiteral("w%1").arg(i), "plain", 10 + 60 * i, 10, 50, 20), i));
    page.append(withZ(group("g", 10, 100, 200, 40), 6));
    page.append(withZ(inst("m1", "plain", 10, 100, 50, 20, "g"), 7));
    page.append(withZ(inst("m2", "plain", 100, 100, 50, 20, "g"), 8));
    s->replaceAllInstances(page);
    const QSet<QString> all{"w0", "w1", "w2", "w3", "w4", "w5", "g", "m1", "m2"};
    QSignalSpy settled(s.get(), &CanvasScene::selectionSettled);
    QSet<QString> seenBySlot;
    // Reads the selection while the signal is being sent. A signal sent too early would show a
    // half-changed selection here, even if the final one is right.
    connect(s.get(), &CanvasScene::selectionSettled, s.get(), [&] { seenBySlot = selectedIds(s.get()); });
    // Checks one action: exactly one signal, the expected selection afterwards, and the same
    // selection as seen by the listener. It then clears the spy, so each call counts only from the
    // previous one.
    const auto expectOne = [&](const char *action, const QSet<QString> &selection) {
        QVERIFY2(settled.count() == 1, qPrintable(QStringLiteral("%1: %2 signals").arg(action).arg(settled.count())));
        QVERIFY2(selectedIds(s.get()) == selection, action);
        QVERIFY2(seenBySlot == selection, action);
        settled.clear();
    };

    // A click on the group: the group and its members, in one signal.
    s->itemForInstance("g")->setSelected(true);
    expectOne("group click", {"g", "m1", "m2"});
    s->clearSelection();
    settled.clear();
    {
        // The batch holds the signal back while it lives. The inner braces matter: the single
        // signal comes when the batch is destroyed at their end, before expectOne() counts it.
        CanvasScene::SelectionBatch batch(s.get());
        for (const QString &id : all)
            s->itemForInstance(id)->setSelected(true);
        QCOMPARE(settled.count(), 0);
    }
    expectOne("select all", all);

    s->pasteInstances(s->selectedInstances(), 1);
    QCOMPARE(selectedIds(s.get()).size(), all.size());
    // The selection must consist of the copies alone. Nine new ids, none shared with the
    // originals, show that the originals were deselected.
    QVERIFY((selectedIds(s.get()) & all).isEmpty());
    // The expected set is read from the scene itself, as the new ids are unknown. What this call
    // tests is the single signal and what the listener saw.
    expectOne("paste", selectedIds(s.get()));
    s->undoStack()->undo(); // the pasted items go while selected
    expectOne("undo of the paste", {});

    select(s.get(), {"w0", "w1", "w2"});
    // select() changes the selection several times, so its signals are dropped before the action
    // under test.
    settled.clear();
    s->deleteSelection();
    expectOne("delete", {});
    s->undoStack()->undo();
    QCOMPARE(settled.count(), 0); // restored items come back unselected: nothing changed

    select(s.get(), {"w0", "w1"});
    settled.clear();
    s->groupSelection();
    // The new group frame and its two members.
    QCOMPARE(selectedIds(s.get()).size(), 3);
    expectOne("group", selectedIds(s.get()));
    s->ungroupSelection();
    expectOne("ungroup", {"w0", "w1"});
}

// Grouping changes parents only: the pictures already drawn are kept through group, ungroup and
// their undo, and a widget whose looks change still draws anew.
void TstCanvasEdits::groupKeepsPreviews()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    // Three sizes, so that each widget has a picture of its own.
    s->replaceAllInstances({withZ(inst("a", "plain", 10, 10, 50, 20), 0), withZ(inst("b", "plain", 100, 10, 52, 20), 1),
                            withZ(inst("c", "plain", 200, 10, 54, 20), 2)});
    renderScene(s.get());
    QCOMPARE(f.renderCalls, 3);
    select(s.get(), {"a", "b"});
    s->groupSelection();
    // Drawing after every step is what makes the test work: a picture lost in the step would be
    // made again here and raise renderCalls.
    renderScene(s.get());
    const QString gid = of(s.get(), "a").parentId;
    QVERIFY(!gid.isEmpty());
    select(s.get(), {gid});
    s->ungroupSelection();
    QVERIFY(!s->itemForInstance(gid));
    renderScene(s.get());
    s->undoStack()->undo();
    renderScene(s.get());
    s->undoStack()->undo();
    renderScene(s.get());
    // Still the three calls of the first drawing, after four more drawings of the page.
    QCOMPARE(f.renderCalls, 3);
    QVERIFY(s->itemForInstance("a")->instance().parentId.isEmpty());
    // The width goes from 54 to 60, so c alone needs a new picture and the total becomes 4. This
    // also shows that the counter was still counting.
    s->resizeInstance(QStringLiteral("c"), QRectF(200, 10, 60, 20));
    renderScene(s.get());
    QCOMPARE(f.renderCalls, 4);
}

// Group, ungroup and their undo and redo change the items in place: the same items, and the page
// (records, stacking order, visibility, what can be selected) exactly as before each step.
void TstCanvasEdits::groupInPlace()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    // A group that is hidden by its own property, with a member below it. The steps on other
    // widgets must not bring either of them back into view.
    WidgetInstance hidden = withZ(group("h", 300, 300, 60, 30), 5);
    hidden.properties.insert(QStringLiteral("visible"), false);
    s->replaceAllInstances(
        {withZ(inst("a", "plain", 10, 10, 50, 20), 0), withZ(inst("b", "container", 100, 10, 80, 60), 1),
         withZ(inst("k", "plain", 110, 20, 20, 20, "b"), 2), withZ(inst("c", "plain", 200, 10, 50, 20), 3), hidden,
         withZ(inst("hm", "plain", 300, 300, 60, 30, "h"), 6)});
    struct State {
        QList<WidgetInstance> records;
        QList<bool> visible, selectable;
    };
    auto state = [&s] {
        State st;
        st.records = s->instances();
        for (const WidgetInstance &i : st.records) {
            const CanvasItem *item = s->itemForInstance(i.instanceId);
            // A widget can be out of sight for two reasons, its item being invisible or its group
            // being hidden, so both are folded into one value.
            st.visible.append(item->isVisible() && !item->hiddenByGroup);
            st.selectable.append(s->itemForInstance(i.instanceId)->flags().testFlag(QGraphicsItem::ItemIsSelectable));
        }
        return st;
    };
    auto same = [](const State &x, const State &y) {
        return x.records == y.records && x.visible == y.visible && x.selectable == y.selectable;
    };
    const State start = state();
    // These pointers are only compared at the end and never followed, so the comparison would
    // fail, not crash, if a step had replaced an item.
    QHash<QString, CanvasItem *> items;
    for (const WidgetInstance &i : start.records)
        items.insert(i.instanceId, s->itemForInstance(i.instanceId));
    QSignalSpy changes(s.get(), &CanvasScene::sceneItemsChanged);
    QSignalSpy listedIds(s.get(), &CanvasScene::instancesChanged);
    QList<bool> listed; // what listeners read while each sceneItemsChanged is sent
    // The answer is taken inside the signal because it is meant for listeners while the change is
    // being sent. Asking after the call could give another result.
    connect(s.get(), &CanvasScene::sceneItemsChanged, s.get(),
            [&] { listed.append(s->itemsChangeListsEveryChange()); });
    select(s.get(), {"b", "c"});
    s->groupSelection();
    QCOMPARE(changes.count(), 1);
    const QString gid = of(s.get(), "c").parentId;
    // Only a group frame came: the change names it with the members, so every change is listed.
    QCOMPARE(listed, QList<bool>{true});
    QCOMPARE(listedIds.count(), 1);
    // The first argument of the first signal holds the changed ids. The child k is not among them,
    // since its parent is still b. Both lists are sorted because the group's id is new on each
    // run.
    QStringList ids = listedIds.first().first().toStringList();
    ids.sort();
    QStringList expected{QStringLiteral("b"), QStringLiteral("c"), gid};
    expected.sort();
    QCOMPARE(ids, expected);
    QCOMPARE(of(s.get(), "b").parentId, gid);
    QCOMPARE(of(s.get(), "k").parentId, QStringLiteral("b"));
    const State grouped = state();
    select(s.get(), {gid});
    s->ungroupSelection();
    // Compares whole records in list order, so a parent, z order or position that ungrouping
    // failed to restore would show up here.
    QVERIFY(same(state(), start));
    s->undoStack()->undo();
    QVERIFY(same(state(), grouped));
    s->undoStack()->undo();
    QVERIFY(same(state(), start));
    QVERIFY(s->selectedItems().isEmpty()); // as when the items were made anew
    s->undoStack()->redo();
    QVERIFY(same(state(), grouped));
    s->undoStack()->undo();
    // After group, ungroup, undo and redo, each widget that was there at the start must still have
    // the very same item.
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        QCOMPARE(s->itemForInstance(it.key()), it.value());
    QVERIFY(s->itemForInstance("hm")->hiddenByGroup);
}

void TstCanvasEdits::zOrder_data()
{
    QTest::addColumn<QList<int>>("z");
    QTest::addColumn<QStringList>("selected");
    // As the rows and the results show, 0 is to the front, 1 to the back, 2 one step forward and 3
    // one step backward.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("after"); // z of w0..w3
    // The number of widgets whose z order changes, not the number selected. In the "forward" row
    // w1 goes from 1 to 2, w2 from 2 to 3 and w3 from 3 to 1, which makes 3; w0 keeps 0.
    QTest::addColumn<int>("records");
    const QList<int> dense = {0, 1, 2, 3};
    QTest::newRow("forward") << dense << QStringList{"w1", "w2"} << 2 << QList<int>{0, 2, 3, 1} << 3;
    QTest::newRow("backward") << dense << QStringList{"w1", "w2"} << 3 << QList<int>{2, 0, 1, 3} << 3;
    QTest::newRow("front") << dense << QStringList{"w0"} << 0 << QList<int>{3, 0, 1, 2} << 4;
    QTest::newRow("back") << dense << QStringList{"w3"} << 1 << QList<int>{1, 2, 3, 0} << 4;
    // The widget w2 is already on top, but the gaps are closed: w1 goes from 5 to 1 and w2 from 9
    // to 2, so two widgets change and a step is pushed.
    QTest::newRow("front of the top renumbers gaps")
        << QList<int>{0, 5, 9} << QStringList{"w2"} << 0 << QList<int>{0, 1, 2} << 2;
    // On top and without gaps, so no number changes and no step may be pushed.
    QTest::newRow("front of the top of a dense screen") << dense << QStringList{"w3"} << 0 << dense << 0;
}

void TstCanvasEdits::zOrder()
{
    QFETCH(QList<int>, z);
    QFETCH(QStringList, selected);
    QFETCH(int, mode);
    QFETCH(QList<int>, after);
    QFETCH(int, records);
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    QList<WidgetInstance> list;
    for (int i = 0; i < z.size(); ++i)
        list << withZ(inst(QStringLiteral("w%1").arg(i), "plain", i * 10, 0, 10, 10), z[i]);
    s->replaceAllInstances(list); // keeps the given z orders
    QSignalSpy log(s.get(), &CanvasScene::operationLogged);
    select(s.get(), selected);
    s->changeZOrder(mode);
    for (int i = 0; i < z.size(); ++i)
        QCOMPARE(of(s.get(), QStringLiteral("w%1").arg(i)).zOrder, after[i]);
    QCOMPARE(s->undoStack()->count(), records ? 1 : 0);
    if (records) {
        QVERIFY(logged(log).last().endsWith(QStringLiteral("影响 %1 个元素").arg(records)));
        // The undo must give back the numbers as they were, gaps included, and not a renumbered
        // order.
        s->undoStack()->undo();
        for (int i = 0; i < z.size(); ++i)
            QCOMPARE(of(s.get(), QStringLiteral("w%1").arg(i)).zOrder, z[i]);
    }
}

void TstCanvasEdits::zOrderGroupAndGlobals()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->replaceAllInstances({withZ(inst("o", "plain", 0, 0, 10, 10), 0), withZ(group("g", 50, 0, 100, 10), 1),
                            withZ(inst("a", "plain", 50, 0, 10, 10, "g"), 2),
                            withZ(inst("b", "plain", 80, 0, 10, 10, "g"), 3)});
    // Selecting one member is enough to move the whole group. The frame and both members go below
    // o and keep their order among themselves: 0, 1 and 2, with o pushed up to 3.
    select(s.get(), {"b"});
    s->changeZOrder(1);
    QCOMPARE(of(s.get(), "g").zOrder, 0);
    QCOMPARE(of(s.get(), "a").zOrder, 1);
    QCOMPARE(of(s.get(), "b").zOrder, 2);
    QCOMPARE(of(s.get(), "o").zOrder, 3);
    QCOMPARE(s->undoStack()->text(0), QStringLiteral("置底"));

    // On an ordinary screen the global widgets keep the project's order and stay drawn on top.
    std::unique_ptr<CanvasScene> screen(f.scene());
    screen->loadInstances({inst("a", "plain", 0, 0, 10, 10), inst("b", "plain", 20, 0, 10, 10)},
                          {withZ(inst("bar", "bar", 0, 560, 1024, 40), 5)});
    select(screen.get(), {"a"});
    // Only the page's own widgets are renumbered, so a gets 1 and the bar keeps 5. The drawing
    // order is a separate value, zValue(), and is compared on its own.
    screen->changeZOrder(0);
    QCOMPARE(of(screen.get(), "a").zOrder, 1);
    QCOMPARE(of(screen.get(), "bar").zOrder, 5);
    QVERIFY(screen->itemForInstance(QStringLiteral("bar"))->zValue() >
            screen->itemForInstance(QStringLiteral("a"))->zValue());
}

// Three widgets on a diagonal, for the align cases.
CanvasScene *threeInARow(CanvasFixture &f)
{
    // The caller owns the returned scene and puts it in a unique_ptr. The last widget is 25 wide,
    // not 20, so that centring gives half units.
    CanvasScene *s = f.scene();
    s->loadInstances(
        {inst("a", "plain", 10, 0, 20, 20), inst("b", "plain", 40, 30, 20, 20), inst("c", "plain", 70, 60, 25, 20)},
        {});
    return s;
}

void TstCanvasEdits::align()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(threeInARow(f));
    select(s.get(), {"a"});
    s->alignSelection(0);
    QCOMPARE(s->undoStack()->count(), 0); // one widget is not aligned
    select(s.get(), {"a", "b", "c"});
    // 7 is not one of the align modes, so the call changes nothing and pushes nothing.
    s->alignSelection(7);
    QCOMPARE(s->undoStack()->count(), 0);
    s->alignSelection(0);
    QCOMPARE(s->undoStack()->text(0), QStringLiteral("左对齐 3 个元素"));
    QCOMPARE(s->itemForInstance(QStringLiteral("c"))->pos(), QPointF(10, 60));
    s->alignSelection(0); // already aligned: nothing more
    QCOMPARE(s->undoStack()->count(), 1);
    // Centres on one vertical line, without rounding: box 10..35, centre 22.5.
    s->alignSelection(4);
    // The widget a is 20 wide, so its left edge is 22.5 - 10 = 12.5. The widget c is 25 wide and
    // spans the whole box, so it stays at 10.
    QCOMPARE(s->itemForInstance(QStringLiteral("a"))->pos().x(), 12.5);
    QCOMPARE(s->itemForInstance(QStringLiteral("c"))->pos().x(), 10.0);
}

void TstCanvasEdits::alignCarriesChildren()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("c", "container", 100, 100, 100, 100), inst("k", "plain", 110, 110, 20, 20, "c"),
                      inst("kk", "plain", 112, 112, 5, 5, "k"), inst("o", "plain", 20, 300, 20, 20)},
                     {});
    // A container with its own child is one top-level widget: not enough to align.
    select(s.get(), {"c", "k"});
    s->alignSelection(0);
    QCOMPARE(s->undoStack()->count(), 0);
    select(s.get(), {"c", "o"});
    // The common left edge is 20, from o, so c moves by -80. Its descendants move by the same
    // amount, and kk goes from 112 to 32. The step text counts the 2 aligned widgets, not the ones
    // carried along.
    s->alignSelection(0);
    QCOMPARE(s->itemForInstance(QStringLiteral("c"))->pos(), QPointF(20, 100));
    QCOMPARE(s->itemForInstance(QStringLiteral("kk"))->pos(), QPointF(32, 112));
    QCOMPARE(s->undoStack()->text(0), QStringLiteral("左对齐 2 个元素"));
    s->undoStack()->undo();
    QCOMPARE(s->itemForInstance(QStringLiteral("k"))->pos(), QPointF(110, 110));
    QCOMPARE(s->itemForInstance(QStringLiteral("kk"))->pos(), QPointF(112, 112));
}

void TstCanvasEdits::distribute()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances(
        {inst("a", "plain", 0, 0, 10, 10), inst("b", "plain", 50, 40, 20, 10), inst("c", "plain", 100, 80, 10, 10)},
        {});
    // Two widgets have one gap between them, so there is nothing to even out.
    select(s.get(), {"a", "c"});
    s->distributeSelection(0);
    QCOMPARE(s->undoStack()->count(), 0);
    // Selected out of order on purpose: the spacing goes by position, not by the order of
    // selection.
    select(s.get(), {"c", "a", "b"});
    s->distributeSelection(0);
    // The span is 0 to 110 and the widths add up to 40, which leaves 70 for two gaps of 35. So b
    // starts at 10 + 35 = 45, and a and c stay where they are.
    QCOMPARE(s->itemForInstance(QStringLiteral("b"))->pos(), QPointF(45, 40));
    QCOMPARE(s->undoStack()->text(0), QStringLiteral("水平等距 3 个元素"));
    QCOMPARE(s->undoStack()->count(), 1);
    s->distributeSelection(1); // y 0, 40, 80 with equal heights: already spaced
    QCOMPARE(s->undoStack()->count(), 1);
}

// The undone delete that could be redone is dropped as by any new step, with one
// index change and the saved state gone with it; the undo of the align puts everything back.
void TstCanvasEdits::alignAfterUndoneDelete()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(threeInARow(f));
    select(s.get(), {"b"});
    s->deleteSelection();
    // Marks the state after the delete, index 1, as the saved one. The undo then goes back to
    // index 0, so the stack is not clean when the align starts.
    s->undoStack()->setClean();
    s->undoStack()->undo();
    QVERIFY(s->itemForInstance(QStringLiteral("b")));
    QVERIFY(s->undoStack()->canRedo());
    select(s.get(), {"a", "b", "c"});
    // The spies are made only now, so they count the align alone and not the delete or its undo.
    QSignalSpy index(s->undoStack(), &QUndoStack::indexChanged);
    QSignalSpy clean(s->undoStack(), &QUndoStack::cleanChanged);
    s->alignSelection(0);
    QCOMPARE(index.count(), 1);
    // The stack was not clean before the align and is not clean after it, so there is no change to
    // announce.
    QCOMPARE(clean.count(), 0);
    QCOMPARE(s->undoStack()->count(), 1);
    QCOMPARE(s->undoStack()->index(), 1);
    QVERIFY(!s->undoStack()->canRedo());
    // The index is 1 again, the number that was marked clean, but that state went away with the
    // dropped delete. The stack must not take the align for the saved state.
    QVERIFY(!s->undoStack()->isClean());
    QCOMPARE(s->undoStack()->undoText(), QStringLiteral("左对齐 3 个元素"));
    QCOMPARE(s->itemForInstance(QStringLiteral("b"))->pos(), QPointF(10, 30));
    QCOMPARE(s->itemForInstance(QStringLiteral("c"))->pos(), QPointF(10, 60));
    // The position is also kept in the property map, and it has to follow the move there too.
    QCOMPARE(s->itemForInstance(QStringLiteral("c"))->instance().properties.value(QStringLiteral("x")).toInt(), 10);
    s->undoStack()->undo();
    QCOMPARE(s->itemForInstance(QStringLiteral("b"))->pos(), QPointF(40, 30));
    QCOMPARE(s->itemForInstance(QStringLiteral("c"))->pos(), QPointF(70, 60));
    QCOMPARE(s->instances().size(), 3);
    QVERIFY(!s->undoStack()->canUndo());
}

// Makes main() with an application object and runs the test slots. The slot defined below runs as
// well, since the class declares it. The .moc file is included at the end because a Q_OBJECT class
// defined in a .cpp file needs its generated code there.
QTEST_MAIN(TstCanvasEdits)
// After nudges and their undo the page's records are the widgets' own, however they were asked
// for: kept from before the move, read afresh in the middle of it, or held by a caller meanwhile.
void TstCanvasEdits::nudgeKeepsThePageRecords()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->replaceAllInstances({withZ(inst("a", "plain", 10, 10, 50, 20), 2), withZ(inst("b", "plain", 100, 50, 50, 20), 7),
                            withZ(inst("c", "plain", 30, 200, 50, 20), 4), inst("k", "plain", 0, 0, 5, 5, "a")});
    // Collects the records from the items themselves, in the order of the page's list. Comparing
    // instances() with this shows whether the scene's list has fallen behind its widgets.
    const auto current = [&s] {
        QList<WidgetInstance> out;
        for (const WidgetInstance &cached : s->instances())
            out.append(s->itemForInstance(cached.instanceId)->instance());
        return out;
    };
    const auto nudge = [&s](Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(s.get(), &press);
    };
    // More than a size check: the list is read before the first nudge, so the scene has handed it
    // out once and must bring it up to date after the move.
    QCOMPARE(s->instances().size(), 4);
    select(s.get(), {"b"});
    nudge(Qt::Key_Right);
    QCOMPARE(of(s.get(), "b").x, 101);
    QCOMPARE(s->instances(), current());
    // The property maps are compared on their own as well, on the record that the list holds for
    // b.
    QCOMPARE(s->instances().at(s->instances().indexOf(of(s.get(), "b"))).properties, of(s.get(), "b").properties);

    // A listener reads the page while the move runs.
    QList<WidgetInstance> seen;
    auto reader = connect(s.get(), &CanvasScene::instanceGeometryChanged, s.get(), [&] { seen = s->instances(); });
    nudge(Qt::Key_Down);
    // Disconnected so that the next nudge runs without a reader in the middle of it.
    disconnect(reader);
    QCOMPARE(s->instances(), current());
    QCOMPARE(of(s.get(), "b").y, 51);

    // A caller holds the page's list; a container carries its child.
    const QList<WidgetInstance> held = s->instances();
    const QList<WidgetInstance> before = current();
    select(s.get(), {"a"});
    nudge(Qt::Key_Right);
    QCOMPARE(of(s.get(), "a").x, 11);
    // Covers the child k as well, which moves with a although only a is selected.
    QCOMPARE(s->instances(), current());
    QCOMPARE(held, before);

    // One undo for each of the three nudges: a to the right, b down, b to the right. That puts a
    // back at x 10 and b at (100, 50).
    for (int i = 0; i < 3; ++i)
        s->undoStack()->undo();
    QCOMPARE(s->instances(), current());
    QCOMPARE(QPoint(of(s.get(), "a").x, of(s.get(), "b").y), QPoint(10, 50));
    QCOMPARE(of(s.get(), "b").x, 100);
}

#include "tst_canvasedits.moc"
