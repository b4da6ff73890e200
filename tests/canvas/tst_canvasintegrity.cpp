// The page stays whole: delete and undo restore parents before children, pasted copies land in
// the layer of the page they are pasted on, loaded and pasted sizes keep the type's bounds, group
// frames follow their members, names stay unique and the bar of a bar page stays.
#include "canvas/canvasarrange.h"
#include "canvas/removeitemscommand.h"
#include "canvasfixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace
{
// Drives real CanvasScene objects through loading, pasting, deleting, renaming, moving and
// undoing, and checks the records they hold afterwards. The usual path is to build WidgetInstance
// records, hand them to loadInstances(), call one operation and read the result back through the
// small helpers here. Deletions are also undone through the scene's undo stack, so both directions
// are covered. Tests that need a scene create their own fixture and scene, and with a data table
// that happens again for every row, so nothing carries over. The name counting at the end works on
// plain strings and needs no scene.
QStringList idsOf(const QList<WidgetInstance> &list)
{
    QStringList out;
    for (const WidgetInstance &i : list)
        out.append(i.instanceId);
    return out;
}

// The id must be on the scene, because the item is used without a null check. Tests for a removed
// widget ask itemForInstance() directly instead.
const WidgetInstance &of(CanvasScene *s, const QString &id)
{
    return s->itemForInstance(id)->instance();
}

// Reads the geometry fields of the record, not its properties, so a test of both has to look at
// the properties separately.
QRect frameOf(CanvasScene *s, const QString &id)
{
    const WidgetInstance &i = of(s, id);
    return QRect(i.x, i.y, i.width, i.height);
}

// A hidden group "g" around two members, and a widget outside it.
QList<WidgetInstance> hiddenGroupPage()
{
    // The frame fits its members exactly: it starts at (10, 10) and ends at x 200 + 100 = 300,
    // which makes it 290 wide. Tests that move a member rely on this starting size.
    return {group(QStringLiteral("g"), 10, 10, 290, 40, false),
            inst(QStringLiteral("m1"), QStringLiteral("plain"), 10, 10, 100, 40, QStringLiteral("g")),
            inst(QStringLiteral("m2"), QStringLiteral("plain"), 200, 10, 100, 40, QStringLiteral("g")),
            inst(QStringLiteral("free"), QStringLiteral("plain"), 400, 300, 50, 50)};
}
} // namespace

// The fixture is declared before the scene in these tests, so the scene is destroyed first. The
// scene pointer from the fixture is owned by the unique_ptr that receives it.
class TstCanvasIntegrity : public QObject
{
    Q_OBJECT

  private slots:
    void recordsParentFirst_data();
    void recordsParentFirst();
    void deleteHiddenGroupAndUndo();
    void pasteSources_data();
    void pasteSources();
    void loadedAndPastedSizes_data();
    void loadedAndPastedSizes();
    void groupFramesFollowMembers();
    void renameRules();
    void nextFreeName_data();
    void nextFreeName();
    void barOfTheBarPageStays();
};

// Asking for the group brings in both members even if they were not named; asking for a member
// does not bring in its group.
void TstCanvasIntegrity::recordsParentFirst_data()
{
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("member before its group") << QStringList{"m1", "g"} << QStringList{"g", "m1", "m2"};
    QTest::newRow("both members, then group") << QStringList{"m2", "m1", "g"} << QStringList{"g", "m1", "m2"};
    QTest::newRow("group first") << QStringList{"g", "m2"} << QStringList{"g", "m1", "m2"};
    QTest::newRow("member alone") << QStringList{"m2"} << QStringList{"m2"};
    QTest::newRow("unrelated kept in order") << QStringList{"free", "m1", "g"} << QStringList{"free", "g", "m1", "m2"};
}

// The expected column is compared as a set, not as a sequence. The order is checked separately,
// and just between a parent and its children.
void TstCanvasIntegrity::recordsParentFirst()
{
    QFETCH(QStringList, asked);
    QFETCH(QStringList, expected);
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances(hiddenGroupPage(), {});
    QStringList got = idsOf(s->instancesWithDescendants(asked));
    // Siblings come in the page's order; only parent before child is the rule.
    QCOMPARE(got.size(), expected.size());
    for (const QString &id : expected)
        QVERIFY2(got.contains(id), qPrintable(id));
    // The parent rule applies when the parent is part of the result. For m2 alone the group is
    // absent and there is no order to check.
    for (const WidgetInstance &i : s->instancesWithDescendants(asked))
        if (got.contains(i.parentId))
            QVERIFY2(got.indexOf(i.parentId) < got.indexOf(i.instanceId), qPrintable(got.join(',')));
}

void TstCanvasIntegrity::deleteHiddenGroupAndUndo()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances(hiddenGroupPage(), {});
    // Confirms the starting state, since the checks after undo would prove little if the member
    // had not been hidden by its group before.
    QVERIFY(s->itemForInstance(QStringLiteral("m1"))->hiddenByGroup);

    // Whatever order the ids come in, undo adds the group before its members: they stay hidden.
    const QList<WidgetInstance> removed = s->instancesWithDescendants({QStringLiteral("m1"), QStringLiteral("g")});
    // Pushing runs the command's redo at once, so the widgets are already gone on the next line.
    // The stack takes ownership of the command.
    s->undoStack()->push(new RemoveItemsCommand(QStringLiteral("del"), s.get(), removed));
    QVERIFY(!s->itemForInstance(QStringLiteral("g")));
    QVERIFY(!s->itemForInstance(QStringLiteral("m1")));
    s->undoStack()->undo();
    for (const char *id : {"m1", "m2"}) {
        // Being hidden comes from the group, so a member added back before its group would have
        // nothing to take that state from and would show up.
        QVERIFY2(s->itemForInstance(QLatin1String(id))->hiddenByGroup, id);
        QCOMPARE(of(s.get(), QLatin1String(id)).parentId, QStringLiteral("g"));
    }

    // The same through the selection.
    s->itemForInstance(QStringLiteral("m2"))->setSelected(true);
    s->itemForInstance(QStringLiteral("g"))->setSelected(true);
    s->itemForInstance(QStringLiteral("m1"))->setSelected(true);
    s->deleteSelection();
    // What remains is the widget outside the group.
    QCOMPARE(s->instances().size(), 1);
    s->undoStack()->undo();
    QCOMPARE(s->instances().size(), 4);
    for (const char *id : {"m1", "m2"})
        QVERIFY2(s->itemForInstance(QLatin1String(id))->hiddenByGroup, id);
    s->undoStack()->redo();
    QCOMPARE(s->instances().size(), 1);
}

// Both rows paste the same records. They differ in whether the bar that the records came from is
// on the page, which must not change where the copies land.
void TstCanvasIntegrity::pasteSources_data()
{
    QTest::addColumn<bool>("barOnPage");
    QTest::newRow("bar shown on the page") << true;
    QTest::newRow("bar not on the page") << false;
}

void TstCanvasIntegrity::pasteSources()
{
    QFETCH(bool, barOnPage);
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    WidgetInstance bar = inst(QStringLiteral("bar1"), QStringLiteral("globalbox"), 0, 0, 1024, 40);
    bar.isGlobal = true;
    WidgetInstance child =
        inst(QStringLiteral("clock"), QStringLiteral("plain"), 10, 5, 60, 30, QStringLiteral("bar1"));
    child.isGlobal = true;
    // This record is not loaded onto the page in either row; it exists just in the pasted list,
    // where it stands before its parent to show that the order there does not matter.
    WidgetInstance inner = inst(QStringLiteral("dot"), QStringLiteral("plain"), 12, 6, 10, 10, QStringLiteral("clock"));
    inner.isGlobal = true;
    s->loadInstances({inst(QStringLiteral("w"), QStringLiteral("plain"), 300, 300)},
                     barOnPage ? QList<WidgetInstance>{bar, child} : QList<WidgetInstance>{});
    // Taken after loading and before the first paste, so that a copy wrongly added to the global
    // layer changes the count.
    const int globalsBefore = int(s->globalInstances().size());

    // A copied bar child (with one of its own) lands as an ordinary, selectable widget of the page.
    s->pasteInstances({inner, child}, 1);
    QCOMPARE(s->globalInstances().size(), globalsBefore);
    int pasted = 0;
    for (const WidgetInstance &i : s->instances()) {
        // Skips the bar and the widgets that were there before, which leaves the copies. A copy
        // that kept the id clock would be skipped as well and the count below would fail.
        if (i.widgetId != QLatin1String("plain") || i.instanceId == QLatin1String("w") ||
            i.instanceId == QLatin1String("clock"))
            continue;
        ++pasted;
        QVERIFY(!i.isGlobal);
        QVERIFY(s->itemForInstance(i.instanceId)->flags().testFlag(QGraphicsItem::ItemIsSelectable));
        if (i.name.startsWith(QLatin1String("clock"))) {
            // The bar itself was not copied, so the copy of its child loses the parent and becomes
            // a top-level widget, even when that bar is on the page.
            QVERIFY(i.parentId.isEmpty());
            // The step argument 1 shifts the copy by 20 on both axes: (10, 5) becomes (30, 25).
            QCOMPARE(QPoint(i.x, i.y), QPoint(30, 25));
        }
    }
    QCOMPARE(pasted, 2);
    // The widget w and the two copies.
    QCOMPARE(s->screenInstances().size(), 3);

    // A global type copied whole stays global (refused only when the page has one).
    s->pasteInstances({bar, child}, 2);
    // With the bar on the page the count must not move. Without it, the bar and its child both
    // arrive as global records, which makes 2.
    QCOMPARE(s->globalInstances().size(), barOnPage ? globalsBefore : 2);
}

// The type small allows at most 300 by 200 and at least 1 by 1. Width and height are limited
// independently, so 20000 by 50 becomes 300 by 50 and the proportions are not kept.
void TstCanvasIntegrity::loadedAndPastedSizes_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("far too large") << QSize(200000, 150000) << QSize(300, 200);
    QTest::newRow("too wide") << QSize(20000, 50) << QSize(300, 50);
    QTest::newRow("zero and negative") << QSize(0, -40) << QSize(1, 1);
    QTest::newRow("inside") << QSize(120, 80) << QSize(120, 80);
}

void TstCanvasIntegrity::loadedAndPastedSizes()
{
    QFETCH(QSize, stored);
    QFETCH(QSize, expected);
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    WidgetInstance big = inst(QStringLiteral("big"), QStringLiteral("small"), 0, 0, stored.width(), stored.height());
    // The size is stored in the fields and again in the properties. Both start out of bounds here,
    // so limiting one of them would not be enough.
    big.properties.insert(QStringLiteral("width"), stored.width());
    big.properties.insert(QStringLiteral("height"), stored.height());
    s->loadInstances({big}, {});
    const WidgetInstance &loaded = of(s.get(), QStringLiteral("big"));
    QCOMPARE(QSize(loaded.width, loaded.height), expected);
    QCOMPARE(QSize(loaded.properties.value("width").toInt(), loaded.properties.value("height").toInt()), expected);

    // The local record still carries the stored size, because loading worked on a copy. The paste
    // therefore has to apply the bounds itself.
    big.instanceId = QStringLiteral("clip");
    s->pasteInstances({big}, 1);
    QCOMPARE(s->instances().size(), 2);
    for (const WidgetInstance &i : s->instances())
        QCOMPARE(QSize(i.width, i.height), expected);

    // The preview is never asked for more than the bounds.
    QImage img(400, 300, QImage::Format_ARGB32);
    QPainter p(&img);
    s->render(&p, QRectF(0, 0, 400, 300), QRectF(0, 0, 400, 300));
    p.end();
    // Without this check the loop below would also pass if nothing had been drawn.
    QVERIFY(f.renderCalls > 0);
    for (const WidgetInstance &r : std::as_const(f.rendered))
        QVERIFY(r.width <= 300 && r.height <= 200);
}

void TstCanvasIntegrity::groupFramesFollowMembers()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    QList<WidgetInstance> page = hiddenGroupPage();
    // The shared page has the group hidden; this test needs it shown.
    page[0].properties.insert(QStringLiteral("visible"), true);
    // A frame stored stale by an older version is refitted on load (members stored relative).
    page[0].width = 50;
    // Positions become relative to the group's origin at (10, 10), so m2 is stored at (190, 0).
    // Only the width of the frame is stale; its origin must be right for the members to resolve
    // correctly.
    for (int k : {1, 2}) {
        page[k].coordinateMode = QStringLiteral("local");
        page[k].x -= 10;
        page[k].y -= 10;
    }
    s->loadInstances(page, {});
    QCOMPARE(frameOf(s.get(), QStringLiteral("g")), QRect(10, 10, 290, 40));

    // A member moved by a command: the frame follows, and follows back on undo.
    s->applyMoves({{QStringLiteral("m2"), QPointF(200, 10), QPointF(500, 200)}}, true);
    QCOMPARE(frameOf(s.get(), QStringLiteral("g")), QRect(10, 10, 590, 230));
    // The group is hit at its new border.
    CanvasItem *g = s->itemForInstance(QStringLiteral("g"));
    // The point lies just inside the new right border and on neither member. A graphics scene
    // finds items through their announced geometry, so a frame that grew without announcing it
    // could be missed here.
    QVERIFY(s->items(QPointF(599, 120)).contains(g));
    s->applyMoves({{QStringLiteral("m2"), QPointF(200, 10), QPointF(500, 200)}}, false);
    QCOMPARE(frameOf(s.get(), QStringLiteral("g")), QRect(10, 10, 290, 40));

    // Resized and set through the property panel.
    s->resizeInstance(QStringLiteral("m1"), QRectF(0, 0, 50, 100));
    QCOMPARE(frameOf(s.get(), QStringLiteral("g")), QRect(0, 0, 300, 100));
    // Setting a property has to refit the frame just like a move: m2 now ends at 20 + 100 = 120,
    // while the height of 100 still comes from m1.
    s->setInstanceProperty(QStringLiteral("m2"), QStringLiteral("x"), 20);
    QCOMPARE(frameOf(s.get(), QStringLiteral("g")), QRect(0, 0, 120, 100));

    // A member deleted shrinks the frame; undo brings it back.
    s->clearSelection();
    s->itemForInstance(QStringLiteral("m1"))->setSelected(true);
    s->deleteSelection();
    // With one member left, the frame is exactly that member's rectangle.
    QCOMPARE(frameOf(s.get(), QStringLiteral("g")), QRect(20, 10, 100, 40));
    s->undoStack()->undo();
    QCOMPARE(frameOf(s.get(), QStringLiteral("g")), QRect(0, 0, 120, 100));

    // Nested: the outer frame encloses the inner one as it ends up.
    WidgetInstance outer = group(QStringLiteral("o"), 0, 0, 10, 10);
    WidgetInstance inner = group(QStringLiteral("i"), 0, 0, 10, 10);
    inner.parentId = QStringLiteral("o");
    std::unique_ptr<CanvasScene> n(f.scene());
    n->loadInstances({outer, inner, inst(QStringLiteral("a"), QStringLiteral("plain"), 100, 100, 20, 20, "i"),
                      inst(QStringLiteral("b"), QStringLiteral("plain"), 0, 0, 20, 20, "o")},
                     {});
    QCOMPARE(frameOf(n.get(), QStringLiteral("i")), QRect(100, 100, 20, 20));
    // The inner frame has to be fitted first. It ends at (120, 120), and together with b at (0, 0)
    // that gives the outer frame; using the stored 10 by 10 inner frame would end at 20.
    QCOMPARE(frameOf(n.get(), QStringLiteral("o")), QRect(0, 0, 120, 120));
    n->moveInstances({{QStringLiteral("a"), QPointF(300, 50)}});
    QCOMPARE(frameOf(n.get(), QStringLiteral("i")), QRect(300, 50, 20, 20));
    // One move has to travel up two levels: the inner frame now ends at (320, 70), and the outer
    // one shrinks in height from 120 to 70 as it widens.
    QCOMPARE(frameOf(n.get(), QStringLiteral("o")), QRect(0, 0, 320, 70));
}

void TstCanvasIntegrity::renameRules()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    WidgetInstance a = inst(QStringLiteral("a"), QStringLiteral("plain"));
    a.name = QStringLiteral("Button_1");
    WidgetInstance b = inst(QStringLiteral("b"), QStringLiteral("plain"), 200);
    b.name = QStringLiteral("Label");
    s->loadInstances({a, b}, {});
    // Created after loading, so the spy holds just what the renames log.
    QSignalSpy log(s.get(), &CanvasScene::operationLogged);

    // A name of nothing but spaces is refused. The return value is the name the widget has
    // afterwards, here the old one, and the log mentions it.
    QCOMPARE(s->renameInstance(QStringLiteral("b"), QStringLiteral("  ")), QStringLiteral("Label"));
    QCOMPARE(of(s.get(), QStringLiteral("b")).name, QStringLiteral("Label"));
    QVERIFY(logged(log).join('\n').contains(QStringLiteral("Label")));
    // Button_1 belongs to a, so the number counts on to the next free one. The caller must use the
    // returned name, which can differ from the one asked for.
    QCOMPARE(s->renameInstance(QStringLiteral("b"), QStringLiteral("Button_1")), QStringLiteral("Button_2"));
    QCOMPARE(of(s.get(), QStringLiteral("b")).name, QStringLiteral("Button_2"));
    // Its own name is no clash.
    QCOMPARE(s->renameInstance(QStringLiteral("b"), QStringLiteral("Button_2")), QStringLiteral("Button_2"));
    QCOMPARE(s->renameInstance(QStringLiteral("a"), QStringLiteral("Start")), QStringLiteral("Start"));

    // The owner's names (the whole project) count too.
    s->setTakenNames([] { return QSet<QString>{QStringLiteral("Start"), QStringLiteral("Motor")}; });
    // No widget on this page is called Motor; the clash comes from the supplied set.
    QCOMPARE(s->renameInstance(QStringLiteral("b"), QStringLiteral("Motor")), QStringLiteral("Motor_2"));
    // An unknown id gives an empty string, which no successful rename in this test returns.
    QVERIFY(s->renameInstance(QStringLiteral("nobody"), QStringLiteral("x")).isEmpty());
}

// A name ending in an underscore and digits counts on from that number; other names get _2
// appended. The result is the first name not in the taken set, and a free name comes back
// unchanged.
void TstCanvasIntegrity::nextFreeName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << "Button_1" << QStringList{"Label_1"} << "Button_1";
    QTest::newRow("numbered counts on") << "Button_1" << QStringList{"Button_1"} << "Button_2";
    QTest::newRow("skips taken") << "Button_1" << QStringList{"Button_1", "Button_2", "Button_3"} << "Button_4";
    QTest::newRow("plain from 2") << "S_a" << QStringList{"S_a"} << "S_a_2";
    // Nothing stands before the underscore, so the digits are not read as a counter and the whole
    // name is the base.
    QTest::newRow("bare number") << "_7" << QStringList{"_7"} << "_7_2";
    // Fifteen digits still count, and the result may grow to sixteen. The value is far beyond a
    // 32-bit integer, so the counter needs a wider type.
    QTest::newRow("huge number") << "x_999999999999999" << QStringList{"x_999999999999999"} << "x_1000000000000000";
    QTest::newRow("longer digits are text")
        << "x_1234567890123456" << QStringList{"x_1234567890123456"} << "x_1234567890123456_2";
}

void TstCanvasIntegrity::nextFreeName()
{
    QFETCH(QString, name);
    QFETCH(QStringList, taken);
    QFETCH(QString, expected);
    QCOMPARE(canvasarrange::nextFreeName(name, QSet<QString>(taken.cbegin(), taken.cend())), expected);
}

// Deleting a mixed selection is not refused as a whole: the child goes, the bar stays, and the log
// names the widget that was kept.
void TstCanvasIntegrity::barOfTheBarPageStays()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::GlobalWidgetPage, QSize(1024, 40)));
    // The bar page's own records carry no global flag.
    WidgetInstance bar = inst(QStringLiteral("bar1"), QStringLiteral("bar"), 0, 0, 1024, 40);
    s->loadInstances({bar, inst(QStringLiteral("c"), QStringLiteral("plain"), 10, 5, 30, 30, "bar1")}, {});
    QSignalSpy log(s.get(), &CanvasScene::operationLogged);
    s->itemForInstance(QStringLiteral("bar1"))->setSelected(true);
    s->itemForInstance(QStringLiteral("c"))->setSelected(true);
    s->deleteSelection();
    QVERIFY(s->itemForInstance(QStringLiteral("bar1")));
    QVERIFY(!s->itemForInstance(QStringLiteral("c")));
    QVERIFY(logged(log).join('\n').contains(QStringLiteral("bar1")));
}

// Qt Test's main() creates the application object before the tests run, which the scenes and the
// painting above need.
QTEST_MAIN(TstCanvasIntegrity)
#include "tst_canvasintegrity.moc"
