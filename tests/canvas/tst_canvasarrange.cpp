// The pure placement, paste and arrange rules, case by case.
#include "canvas/canvasarrange.h"
#include "snap/core/snapsettings.h"
#include "widgetlib/widgetmeta.h"

#include <QTest>

using namespace canvasarrange;

namespace
{

// An invalid defaultValue stands for a property declared without a default.
PropertyMeta prop(const QString &name, const QString &type, const QVariant &defaultValue)
{
    PropertyMeta p;
    p.name = name;
    p.type = type;
    p.defaultValue = defaultValue;
    return p;
}

} // namespace

// Feeds the canvasarrange functions plain values and compares what they return; no scene or widget
// is created. Qt Test runs each private slot as a test and pairs a slot with the one of the same
// name ending in _data, running it once per row. A new rule case is therefore usually just a new
// row, while slots without a table spell out their cases in order.
class TstCanvasArrange : public QObject
{
    Q_OBJECT

  private slots:
    void placement_data();
    void placement();
    void placementDefaults();
    void pasteZ();
    void pasteNames();
    void pasteRemap();
    void selectedAncestor();
    void align_data();
    void align();
    void distribute();
    void reorder_data();
    void reorder();
};

// The point is where the widget's centre should go; expected is the final rectangle on the canvas.
void TstCanvasArrange::placement_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("global");
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("thickness"); // -1: no thickness property
    QTest::addColumn<bool>("grid");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QRect>("expected");

    // Centring gives 120 - 150 = -30, and no position fits 300 into 240. The lower bound wins, so
    // the left edge stays reachable at 0.
    QTest::newRow("wider than the canvas lands at 0") << QSize(300, 50) << false << QString() << -1 << false
                                                      << QPointF(120, 100) << QSize(240, 320) << QRect(0, 75, 300, 50);
    // Centring gives 63 - 50 = 13 across and 60 - 20 = 40 down; only the 13 is off the grid. The
    // next row is the same drop without the grid.
    QTest::newRow("grid rounds 13 to 16") << QSize(100, 40) << false << QString() << -1 << true << QPointF(63, 60)
                                          << QSize(800, 480) << QRect(16, 40, 100, 40);
    QTest::newRow("no grid keeps 13") << QSize(100, 40) << false << QString() << -1 << false << QPointF(63, 60)
                                      << QSize(800, 480) << QRect(13, 40, 100, 40);
    // The point is rounded first, 200.5 to 201 and 100.4 to 100, and then the integer halves 60
    // and 20 are taken off, giving (141, 80).
    QTest::newRow("odd width halves toward zero")
        << QSize(121, 41) << false << QString() << -1 << false << QPointF(200.5, 100.4) << QSize(800, 480)
        << QRect(201 - 60, 100 - 20, 121, 41);
    // Centring gives (740, 450); the limits are 800 - 100 = 700 and 480 - 40 = 440.
    QTest::newRow("kept inside at the bottom right")
        << QSize(100, 40) << false << QString() << -1 << false << QPointF(790, 470) << QSize(800, 480)
        << QRect(700, 440, 100, 40);
    // Thickness 0 is raised to 1, so the bar starts at 800 - 1 = 799. A global widget spans its
    // edge and ignores the drop point.
    QTest::newRow("right bar of thickness 0") << QSize(100, 40) << true << QStringLiteral("right") << 0 << false
                                              << QPointF(5, 5) << QSize(800, 480) << QRect(799, 0, 1, 480);
    // The thickness property beats the default height of 40, and the grid leaves the 30 alone.
    QTest::newRow("top bar of thickness 30") << QSize(100, 40) << true << QStringLiteral("top") << 30 << true
                                             << QPointF(400, 400) << QSize(800, 480) << QRect(0, 0, 800, 30);
    // With no thickness the default height of 40 is used, so the top is 480 - 40 = 440.
    QTest::newRow("bar without position or thickness docks at the bottom")
        << QSize(100, 40) << true << QString() << -1 << false << QPointF(5, 5) << QSize(800, 480)
        << QRect(0, 440, 800, 40);
}

void TstCanvasArrange::placement()
{
    QFETCH(QSize, size);
    QFETCH(bool, global);
    QFETCH(QString, position);
    QFETCH(int, thickness);
    QFETCH(bool, grid);
    QFETCH(QPointF, point);
    QFETCH(QSize, canvas);
    QFETCH(QRect, expected);
    // Only the properties a row asks for are declared, which keeps a missing thickness (-1)
    // distinct from a thickness of 0.
    WidgetMeta m;
    m.defaultSize = size;
    m.isGlobal = global;
    if (!position.isEmpty())
        m.properties.append(prop(QStringLiteral("position"), QStringLiteral("string"), position));
    if (thickness >= 0)
        m.properties.append(prop(QStringLiteral("thickness"), QStringLiteral("int"), thickness));
    SnapSettings snap;
    snap.snapToGrid = grid;
    QVariantMap props;
    QCOMPARE(placeNewWidget(m, point, snap, canvas, &props), expected);
    // A position must not appear in the new widget's properties unless its type declares one, even
    // for a bar that docks by default.
    QCOMPARE(props.contains(QStringLiteral("position")), !position.isEmpty());
}

void TstCanvasArrange::placementDefaults()
{
    SnapSettings snap;
    snap.snapToGrid = false;
    WidgetMeta m;
    m.defaultSize = QSize(80, 30);
    // A size property without a default leaves the default size; one with a default sets it.
    m.properties = {prop(QStringLiteral("width"), QStringLiteral("int"), QVariant()),
                    prop(QStringLiteral("height"), QStringLiteral("int"), 50),
                    prop(QStringLiteral("text"), QStringLiteral("string"), QStringLiteral("hi"))};
    QVariantMap props;
    const QRect r = placeNewWidget(m, QPointF(400, 200), snap, QSize(800, 480), &props);
    QCOMPARE(r.size(), QSize(80, 50));
    QCOMPARE(props.value(QStringLiteral("text")).toString(), QStringLiteral("hi"));
    // The key is copied although it has no default value.
    QVERIFY(props.contains(QStringLiteral("width")));
    // Then raised to the minimum and lowered to the maximum.
    m.properties.clear();
    m.defaultSize = QSize(10, 900);
    m.minSize = QSize(20, 20);
    m.maxSize = QSize(300, 200);
    // The width 10 rises to 20 and the height 900 drops to 200. The null argument shows that the
    // properties output is optional.
    QCOMPARE(placeNewWidget(m, QPointF(400, 200), snap, QSize(800, 480), nullptr).size(), QSize(20, 200));
    // An invalid default size falls back to 120 x 60.
    m = WidgetMeta();
    m.defaultSize = QSize();
    QCOMPARE(placeNewWidget(m, QPointF(400, 200), snap, QSize(800, 480), nullptr).size(), QSize(120, 60));
}

void TstCanvasArrange::pasteZ()
{
    // Sorted, the input is 2, 5, 5, 9 and takes 10, 11, 12, 13. Duplicates use up a number each,
    // which is why 9 becomes 13 and not 12.
    const QHash<int, int> map = pasteZOrders({5, 2, 5, 9}, 10);
    QCOMPARE(map.value(2), 10);
    QCOMPARE(map.value(5), 12); // the last of the two 5s
    QCOMPARE(map.value(9), 13);
    QVERIFY(pasteZOrders({}, 3).isEmpty());
}

// The calls share one set and each result is added to it, so their order matters. Outer blanks are
// trimmed, inner blanks and hyphens become underscores, letters outside ASCII stay, and an empty
// name becomes "widget". The counter starts at 1 and skips taken names. An existing number is not
// counted up: "Label_1" yields "Label_1_1".
void TstCanvasArrange::pasteNames()
{
    QSet<QString> used{QStringLiteral("Label_1")};
    QCOMPARE(uniquePasteName(QStringLiteral("Label"), used), QStringLiteral("Label_2"));
    QCOMPARE(uniquePasteName(QStringLiteral("  Start button "), used), QStringLiteral("Start_button_1"));
    QCOMPARE(uniquePasteName(QStringLiteral("按钮-1"), used), QStringLiteral("按钮_1_1"));
    QCOMPARE(uniquePasteName(QString(), used), QStringLiteral("widget_1"));
    QCOMPARE(uniquePasteName(QStringLiteral("Label_1"), used), QStringLiteral("Label_1_1"));
    QVERIFY(used.contains(QStringLiteral("Start_button_1")));
}

// Ids inside the copied set are renamed everywhere they are used, while references leaving the set
// stay as they are. The generator runs in list order, so g, a and b become new1, new2 and new3.
void TstCanvasArrange::pasteRemap()
{
    WidgetInstance g;
    g.instanceId = QStringLiteral("g");
    g.isGroup = true;
    WidgetInstance a;
    a.instanceId = QStringLiteral("a");
    a.parentId = QStringLiteral("g");
    a.x = 10;
    a.y = 20;
    EventBinding b;
    b.eventName = QStringLiteral("clicked");
    // The target b comes after a in the list, so the new ids must all be known before the actions
    // are rewritten.
    EventAction toB, toOutside;
    toB.targetId = QStringLiteral("b");
    toOutside.targetId = QStringLiteral("elsewhere");
    b.actions = {toB, toOutside};
    a.events = {b};
    // The variable is c but its id is "b", the target of the first action.
    WidgetInstance c;
    c.instanceId = QStringLiteral("b");
    c.parentId = QStringLiteral("outside");
    int n = 0;
    const QList<WidgetInstance> out =
        remapPasteCopies({g, a, c}, 60, [&n] { return QStringLiteral("new%1").arg(++n); });
    QCOMPARE(out.size(), 3);
    QCOMPARE(out[0].instanceId, QStringLiteral("new1"));
    QCOMPARE(out[1].parentId, QStringLiteral("new1"));
    QCOMPARE(out[1].events[0].actions[0].targetId, QStringLiteral("new3"));
    QCOMPARE(out[1].events[0].actions[1].targetId, QStringLiteral("elsewhere"));
    // The offset of 60 is added to a child too, even though its group is copied along with it.
    QCOMPARE(out[1].x, 70);
    QCOMPARE(out[1].y, 80);
    QCOMPARE(out[2].parentId, QStringLiteral("outside"));
}

void TstCanvasArrange::selectedAncestor()
{
    QHash<QString, WidgetInstance> byId;
    auto put = [&byId](const QString &id, const QString &parent) {
        WidgetInstance i;
        i.instanceId = id;
        i.parentId = parent;
        byId.insert(id, i);
    };
    put(QStringLiteral("a"), QString());
    put(QStringLiteral("b"), QStringLiteral("a"));
    put(QStringLiteral("c"), QStringLiteral("b"));
    put(QStringLiteral("x"), QStringLiteral("y"));
    put(QStringLiteral("y"), QStringLiteral("x")); // a loop
    // The chain is c inside b inside a. Only ancestors count, so selecting the descendant c says
    // nothing about b.
    QVERIFY(hasSelectedAncestor(QStringLiteral("b"), {QStringLiteral("a")}, byId));
    QVERIFY(!hasSelectedAncestor(QStringLiteral("b"), {QStringLiteral("c")}, byId));
    // The walk goes from y to x and back to y; without a guard against loops this call would never
    // return.
    QVERIFY(!hasSelectedAncestor(QStringLiteral("y"), {QStringLiteral("a")}, byId));
    QVERIFY(!hasSelectedAncestor(QStringLiteral("missing"), {QStringLiteral("a")}, byId));
}

// Targets are new top-left corners in list order, and the coordinate across the alignment axis is
// kept. Modes 0 to 5 are left, right, top, bottom, centre x and centre y, measured against the box
// around all the rectangles.
void TstCanvasArrange::align_data()
{
    QTest::addColumn<QList<QRectF>>("rects");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<QPointF>>("targets");
    const QList<QRectF> three = {QRectF(10, 0, 20, 20), QRectF(40, 5, 20, 20), QRectF(70, 9, 20, 20)};
    QTest::newRow("left") << three << 0 << QList<QPointF>{{10, 0}, {10, 5}, {10, 9}};
    // The box ends at 70 + 20 = 90, so widgets 20 wide start at 70.
    QTest::newRow("right") << three << 1 << QList<QPointF>{{70, 0}, {70, 5}, {70, 9}};
    QTest::newRow("top") << three << 2 << QList<QPointF>{{10, 0}, {40, 0}, {70, 0}};
    // The box ends at 50, so the widget 10 high moves to 40.
    QTest::newRow("bottom") << QList<QRectF>{QRectF(0, 0, 10, 50), QRectF(30, 20, 10, 10)} << 3
                            << QList<QPointF>{{0, 0}, {30, 40}};
    // The centre is 100 and half of 25 is 12.5, which gives 87.5; centre y likewise gives 50 - 5.5
    // = 44.5.
    QTest::newRow("centre x is not rounded")
        << QList<QRectF>{QRectF(0, 0, 200, 10), QRectF(10, 20, 25, 10)} << 4 << QList<QPointF>{{0, 0}, {87.5, 20}};
    QTest::newRow("centre y") << QList<QRectF>{QRectF(0, 0, 10, 100), QRectF(20, 0, 10, 11)} << 5
                              << QList<QPointF>{{0, 0}, {20, 44.5}};
    // The empty rectangle would pull the left edge to 0 if it counted. It still gets a target of
    // its own, so the results match the input one to one.
    QTest::newRow("empty rectangles do not widen the box")
        << QList<QRectF>{QRectF(0, 0, 0, 0), QRectF(40, 0, 10, 10), QRectF(60, 0, 10, 10)} << 0
        << QList<QPointF>{{40, 0}, {40, 0}, {40, 0}};
    // Every widget keeps its place instead of the list coming back empty.
    QTest::newRow("unknown mode") << three << 9 << QList<QPointF>{{10, 0}, {40, 5}, {70, 9}};
}

void TstCanvasArrange::align()
{
    QFETCH(QList<QRectF>, rects);
    QFETCH(int, mode);
    QFETCH(QList<QPointF>, targets);
    QCOMPARE(alignTargets(rects, mode), targets);
}

// The outermost two along the axis (0 horizontal, 1 vertical) stay put and the gaps between
// neighbours are made equal. In the first case the middle one lands at 0 + 10 + 35 = 45. With
// equal positions the gap is (100 - 40) / 2 = 30, so the second goes to 10 + 30 = 40. When
// overlapping it is (90 - 150) / 2 = -30, so the middle one goes to 50 - 30 = 20.
void TstCanvasArrange::distribute()
{
    // gap (110 - 0 - 40) / 2 = 35
    QCOMPARE(distributeTargets({QRectF(0, 0, 10, 5), QRectF(50, 0, 20, 5), QRectF(100, 0, 10, 5)}, 0),
             (QList<QPointF>{{0, 0}, {45, 0}, {100, 0}}));
    // The list order does not matter; the vertical axis likewise.
    QCOMPARE(distributeTargets({QRectF(0, 100, 5, 10), QRectF(0, 0, 5, 10), QRectF(0, 50, 5, 20)}, 1),
             (QList<QPointF>{{0, 100}, {0, 0}, {0, 45}}));
    // Equal positions keep their list order: the stable sort places the first of them first.
    QCOMPARE(distributeTargets({QRectF(0, 0, 10, 5), QRectF(0, 0, 20, 5), QRectF(90, 0, 10, 5)}, 0),
             (QList<QPointF>{{0, 0}, {40, 0}, {90, 0}}));
    // Overlapping widgets get a negative gap and overlap evenly.
    QCOMPARE(distributeTargets({QRectF(0, 0, 50, 5), QRectF(10, 0, 50, 5), QRectF(40, 0, 50, 5)}, 0),
             (QList<QPointF>{{0, 0}, {20, 0}, {40, 0}}));
}

// The result lists old indexes in their new order, with the frontmost last. Modes 0 to 3 are
// front, back, forward and backward; selected entries keep their order among themselves.
void TstCanvasArrange::reorder_data()
{
    QTest::addColumn<QList<bool>>("selected");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("order");
    const QList<bool> middle = {false, true, true, false};
    QTest::newRow("front") << middle << 0 << QList<int>{0, 3, 1, 2};
    QTest::newRow("back") << middle << 1 << QList<int>{1, 2, 0, 3};
    // The block passes one unselected neighbour, here index 3, and so ends up the same as with
    // front.
    QTest::newRow("forward moves the block") << middle << 2 << QList<int>{0, 3, 1, 2};
    QTest::newRow("backward moves the block") << middle << 3 << QList<int>{1, 2, 0, 3};
    QTest::newRow("forward at the top stays") << QList<bool>{false, true} << 2 << QList<int>{0, 1};
    // Each selected entry passes just its own upper neighbour: 0 swaps with 1, and 2 with 3.
    QTest::newRow("two apart forward") << QList<bool>{true, false, true, false} << 2 << QList<int>{1, 0, 3, 2};
}

void TstCanvasArrange::reorder()
{
    QFETCH(QList<bool>, selected);
    QFETCH(int, mode);
    QFETCH(QList<int>, order);
    QCOMPARE(reorderStack(selected, mode), order);
}

// The rules need no window system, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TstCanvasArrange)
#include "tst_canvasarrange.moc"
