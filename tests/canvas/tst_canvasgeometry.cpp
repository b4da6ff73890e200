// The canvas's pure rules, by table: handles and resizing, tab bars, docking, the storage form of
// coordinates and z renumbering.
#include "canvasfixture.h"

#include "snap/core/snapsettings.h"

#include <QTest>

using namespace canvasgeometry;

// Checks the canvas's geometry functions against fixed expected numbers. Qt Test runs the private
// slots in turn; a slot ending in _data fills a table, and its partner without the suffix then
// runs once per row and reads the columns with QFETCH, so column names and types must match within
// a pair. No test here asks for a scene: plain rectangles, sizes and widget records go in and new
// values come out, and the storage and z checks call static functions of CanvasScene. The tests
// share no state, so none depends on another having run.
class TstCanvasGeometry : public QObject
{
    Q_OBJECT

  private slots:
    void handleSquares();
    void handleDrag_data();
    void handleDrag();
    void resizeRules_data();
    void resizeRules();
    void tabBarHit_data();
    void tabBarHit();
    void tabContent_data();
    void tabContent();
    void dockTargets_data();
    void dockTargets();
    void followers_data();
    void followers();
    void fromStorage();
    void toStorageRoundTrip();
    void zRenumbering();
};

// A handle is an 8 by 8 square centred on its point of the border, so half of it lies outside the
// widget. For Top on a 100 by 40 widget the point is (50, 0), which gives the corner (46, -4).
// None has no square and yields a null rectangle.
void TstCanvasGeometry::handleSquares()
{
    QCOMPARE(handleSquare(Top, 100, 40), QRectF(46, -4, 8, 8));
    QCOMPARE(handleSquare(BottomRight, 100, 40), QRectF(96, 36, 8, 8));
    QCOMPARE(handleSquare(Left, 100, 40), QRectF(-4, 16, 8, 8));
    QVERIFY(handleSquare(None, 100, 40).isNull());
}

// The expected values start from the rectangle (100, 100, 100, 40) used in handleDrag(), so its
// right edge is 200 and its bottom edge 140. A handle moves the edges it names and leaves the
// opposite ones fixed.
void TstCanvasGeometry::handleDrag_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<QSize>("minSize");
    QTest::addColumn<QRectF>("expected");
    const QSize one(1, 1);
    QTest::newRow("bottom-right grows") << int(BottomRight) << QPointF(10, 5) << one << QRectF(100, 100, 110, 45);
    QTest::newRow("top-left moves and shrinks") << int(TopLeft) << QPointF(10, 5) << one << QRectF(110, 105, 90, 35);
    // Past the opposite edge the dragged edge stops at the minimum; the far edge stays put.
    QTest::newRow("top-left past the corner") << int(TopLeft) << QPointF(150, 90) << one << QRectF(199, 139, 1, 1);
    // The left edge would land at 400, so it stops at 200 - 20 = 180. The minimum height of 10
    // plays no part because Left does not change the height.
    QTest::newRow("left past the edge, min 20")
        << int(Left) << QPointF(300, 0) << QSize(20, 10) << QRectF(180, 100, 20, 40);
    QTest::newRow("top past the edge") << int(Top) << QPointF(0, 70) << one << QRectF(100, 139, 100, 1);
    // Here the left edge is the fixed one: the width would become -200 and is held at 1, while x
    // stays 100.
    QTest::newRow("right past the edge") << int(Right) << QPointF(-300, 0) << one << QRectF(100, 100, 1, 40);
    QTest::newRow("bottom-left") << int(BottomLeft) << QPointF(-10, 10) << one << QRectF(90, 100, 110, 50);
}

void TstCanvasGeometry::handleDrag()
{
    QFETCH(int, handle);
    QFETCH(QPointF, delta);
    QFETCH(QSize, minSize);
    QFETCH(QRectF, expected);
    // The handle travels through the table as an int and is turned back into the enum here.
    QCOMPARE(draggedHandleRect(Handle(handle), QRectF(100, 100, 100, 40), delta, minSize), expected);
}

// The rows run against a canvas of 1024 by 600. The empty rectangle in the content column stands
// for a widget that is not inside a tab area, and an empty position leaves that property unset.
void TstCanvasGeometry::resizeRules_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("position");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QRectF>("in");
    QTest::addColumn<QRectF>("content");
    QTest::addColumn<QRectF>("expected");
    const QRectF none;
    // With 8 as the step, 13 rounds to the nearest multiple, 16. The other values, 8 and 40, are
    // multiples already and stay as they are.
    QTest::newRow("grid rounds width 13 to 16")
        << "plain"
        << "" << true << true << QRectF(8, 8, 13, 40) << none << QRectF(8, 8, 16, 40);
    // Rounding to the grid depends on snapToGrid alone; switching off the enabled flag does not
    // stop it.
    QTest::newRow("grid rounds with snapping disabled")
        << "plain"
        << "" << true << false << QRectF(8, 8, 13, 40) << none << QRectF(8, 8, 16, 40);
    QTest::newRow("no grid") << "plain"
                             << "" << false << true << QRectF(3, 3, 13, 41) << none << QRectF(3, 3, 13, 41);
    // The two axes end differently: x moves from -10 to 0 and the width of 100 still fits, while y
    // stays at 590 and the height is cut to the 10 left above the bottom edge at 600.
    QTest::newRow("clamped to the canvas")
        << "plain"
        << "" << false << true << QRectF(-10, 590, 100, 40) << none << QRectF(0, 590, 100, 10);
    // The rectangle is moved to the corner of the content area and keeps its size, since 50 by 50
    // fits there.
    QTest::newRow("kept inside the tab content")
        << "plain"
        << "" << false << true << QRectF(0, 0, 50, 50) << QRectF(100, 144, 300, 156) << QRectF(100, 144, 50, 50);
    QTest::newRow("max size holds") << "small"
                                    << "" << false << true << QRectF(0, 0, 500, 500) << none << QRectF(0, 0, 300, 200);
    // The height 43 rounds to 40 first and the bar is then placed at 600 - 40 = 560. Docking with
    // the unrounded height would give 557 and leave a gap below the bar. The dragged y of 400 is
    // ignored.
    QTest::newRow("bottom bar docks and rounds height")
        << "bar"
        << "bottom" << true << true << QRectF(0, 400, 1024, 43) << none << QRectF(0, 560, 1024, 40);
    QTest::newRow("right bar docks") << "bar"
                                     << "right" << false << true << QRectF(500, 0, 60, 600) << none
                                     << QRectF(964, 0, 60, 600);
}

void TstCanvasGeometry::resizeRules()
{
    QFETCH(QString, type);
    QFETCH(QString, position);
    QFETCH(bool, grid);
    QFETCH(bool, enabled);
    QFETCH(QRectF, in);
    QFETCH(QRectF, content);
    QFETCH(QRectF, expected);
    CanvasFixture f;
    WidgetMeta meta;
    // If no type has the id, meta stays default constructed, so the ids used in the table have to
    // exist in the fixture.
    for (const WidgetMeta &m : f.metas)
        if (m.id == type)
            meta = m;
    WidgetInstance i = inst(QStringLiteral("a"), type);
    if (!position.isEmpty())
        i.properties.insert(QStringLiteral("position"), position);
    SnapSettings snap;
    snap.snapToGrid = grid;
    snap.enabled = enabled;
    QCOMPARE(constrainResize(in, meta, i, snap, QSize(1024, 600), content), expected);
}

// The widget is 300 by 200 with three tabs, so a tab is 100 wide in a horizontal bar and about
// 66.7 high in a vertical one. The result is the zero-based tab index, or -1 when the press misses
// the bar.
void TstCanvasGeometry::tabBarHit_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QVariant>("size");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<int>("tab");
    QTest::newRow("top, third tab") << "top" << QVariant() << QPointF(250, 10) << 2;
    QTest::newRow("top, below the bar") << "top" << QVariant() << QPointF(250, 50) << -1;
    QTest::newRow("bottom") << "bottom" << QVariant(20) << QPointF(10, 190) << 0;
    // 199 / 66.7 is just under 3, so a press on the last pixel row still belongs to tab 2 and does
    // not run past the end.
    QTest::newRow("left") << "left" << QVariant(30) << QPointF(5, 199) << 2;
    // The bar covers x from 270 to 300, so 290 hits it, and 70 / 66.7 gives tab 1.
    QTest::newRow("right is the fallback") << "side" << QVariant(30) << QPointF(290, 70) << 1;
    // One rule with the content area: a negative size is no bar at all.
    QTest::newRow("negative size") << "top" << QVariant(-5) << QPointF(10, 0) << -1;
    QTest::newRow("zero size") << "top" << QVariant(0) << QPointF(10, 0) << -1;
}

void TstCanvasGeometry::tabBarHit()
{
    QFETCH(QString, position);
    QFETCH(QVariant, size);
    QFETCH(QPointF, press);
    QFETCH(int, tab);
    WidgetInstance i = inst(QStringLiteral("t"), QStringLiteral("tabs"), 0, 0, 300, 200);
    i.properties.insert(QStringLiteral("tab_bar_position"), position);
    i.properties.insert(QStringLiteral("tab_count"), 3);
    // An invalid variant leaves the property out, so the built-in bar size applies; that is not
    // the same as storing 0, which means no bar.
    if (size.isValid())
        i.properties.insert(QStringLiteral("tab_bar_size"), size);
    // The qualified name is needed: inside this class, plain tabBarHit finds the test slot, which
    // hides the function brought in by the using directive.
    QCOMPARE(canvasgeometry::tabBarHit(i, press), tab);
}

// The widget sits at (10, 20) with a size of 300 by 200, and the result is in the same coordinates
// as the widget. By default the bar takes 44 from the top: y becomes 64 and the height 156.
void TstCanvasGeometry::tabContent_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QVariant>("size");
    QTest::addColumn<QRectF>("expected");
    QTest::newRow("default top 44") << "" << QVariant() << QRectF(10, 64, 300, 156);
    QTest::newRow("bottom") << "bottom" << QVariant(20) << QRectF(10, 20, 300, 180);
    QTest::newRow("left") << "left" << QVariant(20) << QRectF(30, 20, 280, 200);
    QTest::newRow("right") << "right" << QVariant(20) << QRectF(10, 20, 280, 200);
    QTest::newRow("negative counts as 0") << "top" << QVariant(-8) << QRectF(10, 20, 300, 200);
    // An unknown position takes nothing off the content, although tabBarHit() treats such a
    // position as a bar on the right.
    QTest::newRow("unknown keeps it whole") << "middle" << QVariant(20) << QRectF(10, 20, 300, 200);
}

void TstCanvasGeometry::tabContent()
{
    QFETCH(QString, position);
    QFETCH(QVariant, size);
    QFETCH(QRectF, expected);
    WidgetInstance i = inst(QStringLiteral("t"), QStringLiteral("tabs"), 10, 20, 300, 200);
    if (!position.isEmpty())
        i.properties.insert(QStringLiteral("tab_bar_position"), position);
    if (size.isValid())
        i.properties.insert(QStringLiteral("tab_bar_size"), size);
    QCOMPARE(tabContentRect(i), expected);
}

void TstCanvasGeometry::dockTargets_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<QRectF>("expected");
    QTest::newRow("bottom") << "bottom" << 40 << QRectF(0, 560, 1024, 40);
    QTest::newRow("anything else is bottom") << "middle" << 40 << QRectF(0, 560, 1024, 40);
    QTest::newRow("top") << "top" << 30 << QRectF(0, 0, 1024, 30);
    QTest::newRow("left") << "left" << 60 << QRectF(0, 0, 60, 600);
    QTest::newRow("right") << "right" << 60 << QRectF(964, 0, 60, 600);
    // 1024 - 2000 would put the bar at -976; the origin is held at 0 instead. The thickness is not
    // cut, so the bar reaches past the canvas.
    QTest::newRow("too thick right docks at 0") << "right" << 2000 << QRectF(0, 0, 2000, 600);
    QTest::newRow("too thick bottom docks at 0") << "bottom" << 700 << QRectF(0, 0, 1024, 700);
    QTest::newRow("thickness below 1") << "top" << 0 << QRectF(0, 0, 1024, 1);
}

void TstCanvasGeometry::dockTargets()
{
    QFETCH(QString, position);
    QFETCH(int, thickness);
    QFETCH(QRectF, expected);
    QCOMPARE(dockTargetRect(position, thickness, QSize(1024, 600)), expected);
}

// The follower is 20 by 10 in all rows. Its offset within the old bar is scaled to the new bar
// axis by axis, then limited so that the widget still fits.
void TstCanvasGeometry::followers_data()
{
    QTest::addColumn<QRectF>("oldBar");
    QTest::addColumn<QRectF>("newBar");
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<QPointF>("expected");
    QTest::newRow("carried along") << QRectF(0, 500, 1024, 40) << QRectF(0, 560, 1024, 40) << QPointF(100, 505)
                                   << QPointF(100, 565);
    // x lies at 512 / 1024 = 0.5 of the old width, giving 0.5 * 40 = 20; y lies at 10 / 40 = 0.25
    // of the old height, giving 0.25 * 600 = 150.
    QTest::newRow("turned: mapped into the strip")
        << QRectF(0, 560, 1024, 40) << QRectF(0, 0, 40, 600) << QPointF(512, 570) << QPointF(20, 150);
    // The largest x that keeps a 20 wide widget inside is 1024 - 20 = 1004.
    QTest::newRow("kept inside") << QRectF(0, 500, 1024, 40) << QRectF(0, 560, 1024, 40) << QPointF(1010, 500)
                                 << QPointF(1004, 560);
    // A bar without extent cannot be scaled from; no division by zero.
    QTest::newRow("zero-size bar") << QRectF(0, 0, 0, 0) << QRectF(0, 0, 40, 600) << QPointF(5, 5) << QPointF(5, 5);
}

void TstCanvasGeometry::followers()
{
    QFETCH(QRectF, oldBar);
    QFETCH(QRectF, newBar);
    QFETCH(QPointF, p);
    QFETCH(QPointF, expected);
    const QPointF got = followerPosition(oldBar, newBar, p, QSizeF(20, 10));
    // Dividing by a zero extent would give infinity or NaN; testing for that first makes such a
    // failure easy to tell from a wrong position.
    QVERIFY(std::isfinite(got.x()) && std::isfinite(got.y()));
    QCOMPARE(got, expected);
}

// Stored positions become absolute ones. A record marked local gets its parent's position added;
// one without a mark is judged by whether its point lies in the parent's rectangle, here (100, 50)
// to (140, 90).
void TstCanvasGeometry::fromStorage()
{
    WidgetInstance parent = inst("p", "container", 100, 50, 40, 40);
    WidgetInstance local = inst("l", "plain", 10, 10, 5, 5, "p");
    local.coordinateMode = "local";
    WidgetInstance inside = inst("in", "plain", 120, 60, 5, 5, "p");
    WidgetInstance outside = inst("out", "plain", 10, 10, 5, 5, "p");
    // The point is exactly the parent's bottom-right corner. The border counts as inside, so it is
    // read as absolute and kept.
    WidgetInstance edge = inst("edge", "plain", 140, 90, 5, 5, "p");
    // Listed before its own parent, which itself has a parent: waits for a later pass.
    WidgetInstance grand = inst("g", "plain", 1, 2, 5, 5, "l");
    grand.coordinateMode = "local";
    WidgetInstance orphan = inst("o", "plain", 7, 8, 5, 5, "missing");
    // These two name each other as parent, so neither can be resolved first. The conversion must
    // still end, and it leaves their positions alone.
    WidgetInstance c1 = inst("c1", "plain", 3, 3, 5, 5, "c2");
    WidgetInstance c2 = inst("c2", "plain", 4, 4, 5, 5, "c1");
    c1.coordinateMode = c2.coordinateMode = "local";
    const QList<WidgetInstance> out =
        CanvasScene::fromStorageCoordinates({grand, local, inside, outside, edge, parent, orphan, c1, c2});
    QHash<QString, QPoint> at;
    for (const WidgetInstance &i : out)
        at.insert(i.instanceId, QPoint(i.x, i.y));
    QCOMPARE(at["l"], QPoint(110, 60));
    QCOMPARE(at["in"], QPoint(120, 60));
    QCOMPARE(at["out"], QPoint(110, 60));
    QCOMPARE(at["edge"], QPoint(140, 90));
    // The parent l resolves to (110, 60) first, and adding (1, 2) gives (111, 62). Adding to the
    // stored (10, 10) would give (11, 12).
    QCOMPARE(at["g"], QPoint(111, 62));
    QCOMPARE(at["o"], QPoint(7, 8));
    QCOMPARE(at["c1"], QPoint(3, 3));
    QCOMPARE(at["c2"], QPoint(4, 4));
    // Index 1 is l as passed in, so the input order is kept. The position is held twice, in the
    // fields and in the properties, and both have to change together.
    QCOMPARE(out[1].properties.value("x").toInt(), 110);
    QCOMPARE(out[1].coordinateMode, QString("local"));
}

void TstCanvasGeometry::toStorageRoundTrip()
{
    WidgetInstance parent = inst("p", "container", 100, 50, 40, 40);
    WidgetInstance child = inst("c", "plain", 110, 60, 5, 5, "p");
    WidgetInstance orphan = inst("o", "plain", 7, 8, 5, 5, "global");
    orphan.coordinateMode = "local";
    // The parent of the orphan is not in the list, so there is nothing to subtract: its position
    // stays and the local mark is removed, or a later load would read it as relative.
    const QList<WidgetInstance> stored = CanvasScene::toStorageCoordinates({parent, child, orphan});
    QCOMPARE(QPoint(stored[1].x, stored[1].y), QPoint(10, 10));
    QCOMPARE(stored[1].coordinateMode, QString("local"));
    QCOMPARE(stored[1].properties.value("y").toInt(), 10);
    QCOMPARE(QPoint(stored[2].x, stored[2].y), QPoint(7, 8));
    QVERIFY(stored[2].coordinateMode.isEmpty());
    QVERIFY(stored[0].coordinateMode.isEmpty());
    const QList<WidgetInstance> back = CanvasScene::fromStorageCoordinates(stored);
    QCOMPARE(QPoint(back[1].x, back[1].y), QPoint(110, 60));
}

// Equal values keep their list order: 0 and 2 both have z 5, and 0 stays below 2. The result is
// sorted from back to front and numbered from 0 without gaps.
void TstCanvasGeometry::zRenumbering()
{
    QList<WidgetInstance> list;
    const int z[] = {5, 2, 5, 9};
    for (int i = 0; i < 4; ++i) {
        list.append(inst(QString::number(i), "plain"));
        list.last().zOrder = z[i];
    }
    const QList<WidgetInstance> out = CanvasScene::sortAndRenumberZOrder(list);
    QStringList ids;
    for (const WidgetInstance &i : out)
        ids << i.instanceId + ":" + QString::number(i.zOrder);
    QCOMPARE(ids, QStringList({"1:0", "0:1", "2:2", "3:3"}));
}

// Supplies main(), so this file builds into a test program of its own. The moc file is included
// below because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TstCanvasGeometry)
#include "tst_canvasgeometry.moc"
