// The spatial index of widget rectangles and the record of one drag.
#include "snap/core/dragstatecontroller.h"
#include "snap/core/spatialindex.h"
#include "memorylimit.h"

#include <QtTest>

#include <limits>

// Lets a list of rectangles travel through the test table as a column of its own type.
Q_DECLARE_METATYPE(QList<QRectF>)

namespace
{

// The lock and visibility flags keep their SnapItem defaults; tests that need a locked or hidden
// item set the flag afterwards.
SnapItem item(const QString &id, const QRectF &rect)
{
    SnapItem s;
    s.instanceId = id;
    s.widgetId = QStringLiteral("lv_button_basic");
    s.rect = rect;
    return s;
}

// Order and repeats are kept, so comparing the result also checks the order of a query and that no
// item is reported twice.
QStringList ids(const QList<SnapItem> &items)
{
    QStringList out;
    for (const SnapItem &i : items)
        out << i.instanceId;
    return out;
}

// Ids are the positions in the list: "0", "1" and so on.
QList<SnapItem> row(const QList<QRectF> &rects)
{
    QList<SnapItem> out;
    for (int i = 0; i < rects.size(); ++i)
        out << item(QString::number(i), rects[i]);
    return out;
}

// Takes the snapshots through a real press rather than building them by hand. They are returned by
// value, because the controller is destroyed when the function ends.
QList<DragItemSnapshot> snapshotsOf(const QList<QRectF> &rects)
{
    DragStateController c;
    c.beginDrag(row(rects), QPointF(), 0);
    return c.snapshots();
}

} // namespace

// The index sorts rectangles into square cells and answers a query from the cells it touches; a
// rectangle covering too many cells is held apart from them. Much of what is checked is order,
// since callers see items in the order the cells and insertions give. The last tests cover the
// drag record, which snapshots the movable items at the press and looks for equal gaps among them.
class TstSpatialIndex : public QObject
{
    Q_OBJECT

  private slots:
    void cellKeys();
    void cellsForRectBounds();
    void insertRemoveUpdate();
    void updateManyAsOne();
    void queryOrderAndFilters();
    void cellSize();
    void wideRectangles();
    void vastRectangles_data();
    void vastRectangles();
    void equalSpacing_data();
    void equalSpacing();
    void dragStates();
};

void TstSpatialIndex::cellKeys()
{
    // The default cell size is 200, so 190 lies in column 0 and the right edge at 290 in column 1.
    SpatialIndex index;
    // A 100x100 widget at (190, 10) touches columns 0 and 1 of row 0.
    QCOMPARE(index.cellsForRect(QRectF(190, 10, 100, 100)),
             QList<quint64>({SpatialIndex::cellKey(0, 0), SpatialIndex::cellKey(1, 0)}));
    // An edge exactly on a boundary enters the next cell too.
    QCOMPARE(index.cellsForRect(QRectF(0, 0, 200, 10)).size(), 2);
    // Negative indices keep their bits, and the row does not spill into the column half.
    QCOMPARE(SpatialIndex::cellKey(-1, 0), quint64(0xFFFFFFFF00000000ull));
    // The column fills the upper 32 bits and the row the lower 32. If row -1 were sign-extended to
    // 64 bits, it would overwrite the column with ones as well.
    QCOMPARE(SpatialIndex::cellKey(0, -1), quint64(0x00000000FFFFFFFFull));
    QVERIFY(SpatialIndex::cellKey(-1, -1) != SpatialIndex::cellKey(1, 1));
    // Indices are floored: -250 / 200 = -1.25 gives column -2, where truncation would give -1. The
    // rectangle spans y from -10 to 10, so it touches rows -1 and 0.
    QCOMPARE(index.cellsForRect(QRectF(-250, -10, 20, 20)),
             QList<quint64>({SpatialIndex::cellKey(-2, -1), SpatialIndex::cellKey(-2, 0)}));
    // Columns outer, rows inner, both ascending.
    QCOMPARE(index.cellsForRect(QRectF(150, 150, 100, 100)),
             QList<quint64>({SpatialIndex::cellKey(0, 0), SpatialIndex::cellKey(0, 1), SpatialIndex::cellKey(1, 0),
                             SpatialIndex::cellKey(1, 1)}));
}

void TstSpatialIndex::cellsForRectBounds()
{
    SpatialIndex index(10);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A coordinate that is NaN or infinite has no cell index, so the list is empty instead of the
    // value being cast to an integer.
    QVERIFY(index.cellsForRect(QRectF(nan, 0, 10, 10)).isEmpty());
    QVERIFY(index.cellsForRect(QRectF(0, 0, inf, 10)).isEmpty());
    // Far beyond the int32 range of cell indices: clamped, not wrapped or undefined.
    QCOMPARE(index.cellsForRect(QRectF(1e300, -1e300, 1, 1)),
             QList<quint64>(
                 {SpatialIndex::cellKey(std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::min())}));
    // Too many cells: none listed rather than millions.
    QVERIFY(index.cellsForRect(QRectF(0, 0, 1e7, 1e7)).isEmpty());
    // With cells of 10, an edge at 1270 falls on a boundary and enters cell 127, giving 128 cells
    // a side. A rectangle of 16384 cells must still be listed in full.
    QCOMPARE(index.cellsForRect(QRectF(0, 0, 1270, 1270)).size(), 128 * 128);

    // A false return means that nothing was stored, for a rectangle that is not finite as well as
    // for an empty id.
    QVERIFY(!index.insertItem(item("nan", QRectF(nan, 0, 10, 10))));
    QVERIFY(!index.insertItem(item("", QRectF(0, 0, 10, 10))));
    QCOMPARE(index.count(), 0);
}

void TstSpatialIndex::insertRemoveUpdate()
{
    SpatialIndex index;
    QVERIFY(index.query(QRectF(0, 0, 1000, 1000)).isEmpty());
    index.removeItem("never"); // nothing to do

    QVERIFY(index.insertItem(item("a", QRectF(190, 10, 100, 100))));
    // Inserting a known id again replaces its entry; the cells must list it once and not twice.
    QVERIFY(index.insertItem(item("a", QRectF(190, 10, 100, 100))));
    QCOMPARE(index.count(), 1);
    QCOMPARE(index.cellEntries(SpatialIndex::cellKey(0, 0)), QStringList({"a"}));
    QCOMPARE(index.cellEntries(SpatialIndex::cellKey(1, 0)), QStringList({"a"}));

    // An update leaves the old cells.
    QVERIFY(index.updateItem(item("a", QRectF(450, 10, 20, 20))));
    // The old rectangle covered two cells and the new one only column 2, since 450 and 470 both
    // lie between 400 and 600. Cells left empty are dropped, so the count falls to 1.
    QCOMPARE(index.cellCount(), 1);
    QCOMPARE(index.cellEntries(SpatialIndex::cellKey(2, 0)), QStringList({"a"}));

    // A rectangle gone bad takes the entry out.
    QVERIFY(!index.updateItem(item("a", QRectF(std::numeric_limits<double>::quiet_NaN(), 0, 1, 1))));
    // The failed update does not leave the item at its old place: the id is gone and its cell with
    // it.
    QVERIFY(!index.contains("a"));
    QCOMPARE(index.cellCount(), 0);

    index.insertItem(item("b", QRectF(0, 0, 10, 10)));
    index.removeItem("b");
    QCOMPARE(index.cellCount(), 0);
    index.insertItem(item("c", QRectF(0, 0, 10, 10)));
    index.clear();
    QCOMPARE(index.count(), 0);
    // Clearing removes the entries but keeps the configured cell size.
    QCOMPARE(index.cellSize(), 200);
}

void TstSpatialIndex::updateManyAsOne()
{
    // Many entries updated at once end exactly as one update after another: the same cells, the
    // same order within each, the same insertion order for the wide ones.
    auto filled = [] {
        // The 12x12 rectangles stand 7 apart on cells of 10, so cells hold several entries and
        // their order can differ. The two huge ones cover far too many cells and are held outside
        // them, in an order of their own.
        SpatialIndex index(10);
        for (int i = 0; i < 30; ++i)
            index.insertItem(item(QString::number(i), QRectF((i % 6) * 7, (i / 6) * 7, 12, 12)));
        index.insertItem(item("huge", QRectF(-1e6, -1e6, 2e6, 2e6)));
        index.insertItem(item("huge2", QRectF(-1e6, -1e6, 2e6, 2e6)));
        return index;
    };
    // The batch mixes the cases where order matters: "3" comes twice and the later rectangle must
    // win, "huge" shrinks into the cells, "12" grows out of them, "new" is added, and "7" is
    // removed by its NaN.
    const QList<SnapItem> changes = {
        item("3", QRectF(0, 0, 5, 5)),      item("huge", QRectF(20, 20, 5, 5)),
        item("new", QRectF(3, 3, 30, 30)), item("7", QRectF(std::numeric_limits<double>::quiet_NaN(), 0, 1, 1)),
        item("12", QRectF(-1e6, 0, 2e6, 2e6)), item("3", QRectF(14, 14, 5, 5)),
        item("20", QRectF(21, 21, 1, 1)),
    };
    SpatialIndex oneByOne = filled();
    for (const SnapItem &c : changes)
        oneByOne.updateItem(c);
    // Both indexes start from the same contents, so any difference comes from the way the changes
    // were applied.
    SpatialIndex atOnce = filled();
    atOnce.updateItems(changes);
    QCOMPARE(atOnce.count(), oneByOne.count());
    QCOMPARE(atOnce.cellCount(), oneByOne.cellCount());
    QVERIFY(!atOnce.contains("7"));
    // The ordinary rectangles reach at most x 47 and y 40, cells 4 and 4, so -1 to 5 covers the
    // occupied cells and a ring around them.
    for (int c = -1; c < 6; ++c)
        for (int r = -1; r < 6; ++r)
            QCOMPARE(atOnce.cellEntries(SpatialIndex::cellKey(c, r)), oneByOne.cellEntries(SpatialIndex::cellKey(c, r)));
    // The small query goes through the cells, while the next one is so large that it reads the
    // entries in insertion order. Together they compare both orders.
    QCOMPARE(ids(atOnce.query(QRectF(0, 0, 50, 50))), ids(oneByOne.query(QRectF(0, 0, 50, 50))));
    QCOMPARE(ids(atOnce.query(QRectF(-1e7, -1e7, 2e7, 2e7))), ids(oneByOne.query(QRectF(-1e7, -1e7, 2e7, 2e7))));
}

// The query from 100 to 250 touches columns 0 and 1 and rows 0 and 1. "right" was inserted first
// but comes last, because column 0 is read before column 1, and "wideTop" is in both columns but
// is reported only at its first cell.
void TstSpatialIndex::queryOrderAndFilters()
{
    SpatialIndex index;
    index.insertItem(item("right", QRectF(250, 10, 20, 20)));     // column 1
    index.insertItem(item("wideTop", QRectF(10, 10, 300, 20)));   // columns 0 and 1
    index.insertItem(item("left", QRectF(50, 50, 20, 20)));       // column 0
    index.insertItem(item("far", QRectF(900, 900, 20, 20)));      // outside
    index.insertItem(item("lowerLeft", QRectF(50, 250, 20, 20))); // column 0, row 1
    // The locked, hidden and invisible items share a rectangle inside the queried cells, so
    // nothing but the flag can keep each one out of the result.
    SnapItem locked = item("locked", QRectF(60, 60, 5, 5));
    locked.isLocked = true;
    SnapItem hidden = item("hidden", QRectF(60, 60, 5, 5));
    hidden.isHidden = true;
    SnapItem invisible = item("invisible", QRectF(60, 60, 5, 5));
    invisible.visible = false;
    index.insertItem(locked);
    index.insertItem(hidden);
    index.insertItem(invisible);

    // Column 0 (rows 0, 1), then column 1; within a cell in insertion order; each item once,
    // whether or not its rectangle overlaps the query.
    QCOMPARE(ids(index.query(QRectF(100, 100, 150, 150))), QStringList({"wideTop", "left", "lowerLeft", "right"}));
    // Ids in the second argument are left out, and the rest keep their order. A drag needs this so
    // that the moving widgets do not meet themselves.
    QCOMPARE(ids(index.query(QRectF(100, 100, 150, 150), {"left", "right"})), QStringList({"wideTop", "lowerLeft"}));
    QVERIFY(index.query(QRectF(2000, 2000, 10, 10)).isEmpty());
    QVERIFY(index.query(QRectF(0, std::numeric_limits<double>::infinity(), 10, 10)).isEmpty());
}

void TstSpatialIndex::cellSize()
{
    SpatialIndex index;
    // Sizes below 10 are raised to 10.
    index.setCellSize(5);
    QCOMPARE(index.cellSize(), 10);
    // "a" spans 0 to 15 and so lies in columns 0 and 1. "b" ends exactly at 10, which also enters
    // column 1, and "c" lies in column 1 alone, so that cell holds all three in insertion order.
    index.insertItem(item("a", QRectF(0, 0, 15, 5)));
    index.insertItem(item("b", QRectF(5, 0, 5, 5)));
    index.insertItem(item("c", QRectF(12, 0, 5, 5)));
    QCOMPARE(index.cellEntries(SpatialIndex::cellKey(1, 0)), QStringList({"a", "b", "c"}));
    index.setCellSize(10); // unchanged: no re-bucketing
    QCOMPARE(index.cellCount(), 2);
    // A new size re-enters every item, keeping the order in which they came.
    index.setCellSize(100);
    QCOMPARE(index.cellCount(), 1);
    // Had the items been re-entered by walking the old cells or a hash, this order could change.
    QCOMPARE(index.cellEntries(SpatialIndex::cellKey(0, 0)), QStringList({"a", "b", "c"}));
    QCOMPARE(ids(index.query(QRectF(0, 0, 1, 1))), QStringList({"a", "b", "c"}));
}

void TstSpatialIndex::wideRectangles()
{
    SpatialIndex index(10);
    index.insertItem(item("small", QRectF(5, 5, 2, 2)));
    index.insertItem(item("huge", QRectF(-1e6, -1e6, 2e6, 2e6)));
    index.insertItem(item("elsewhere", QRectF(5000, 5000, 2, 2)));
    QCOMPARE(index.cellCount(), 2); // the huge one is held outside the cells
    QCOMPARE(ids(index.query(QRectF(0, 0, 10, 10))), QStringList({"small", "huge"}));
    // An entry held outside the cells is still matched by position: the huge one ends at 1e6 and
    // the query starts at 2e6.
    QCOMPARE(ids(index.query(QRectF(2e6, 2e6, 10, 10))), QStringList());
    // A huge query reads every entry, in insertion order.
    QCOMPARE(ids(index.query(QRectF(-1e7, -1e7, 2e7, 2e7))), QStringList({"small", "huge", "elsewhere"}));
    // Removal has to find entries that are in no cell, or the huge one would go on appearing in
    // queries.
    index.removeItem("huge");
    QCOMPARE(ids(index.query(QRectF(0, 0, 10, 10))), QStringList({"small"}));
}

// These rectangles are finite and so valid, but their cell counts cannot simply be multiplied out
// and compared with a limit.
void TstSpatialIndex::vastRectangles_data()
{
    QTest::addColumn<QRectF>("rect");
    // Sides of 2^32 and 3.5e9 cells: their product passes the range of a 64-bit count.
    QTest::newRow("every cell of the range") << QRectF(-1e13, -1e13, 2e13, 2e13);
    // 7e11 / 200 is 3.5e9 cells a side, and the square, about 1.2e19, is above the signed 64-bit
    // maximum of about 9.2e18. A wrapped product could look small or negative and pass a limit
    // check.
    QTest::newRow("just past the count's range") << QRectF(-3.5e11, -3.5e11, 7e11, 7e11);
    // Here the product fits in 64 bits, as there is a single row, yet some 2^32 columns are still
    // far too many to list.
    QTest::newRow("one side vast") << QRectF(-1e13, 0, 2e13, 50);
}

void TstSpatialIndex::vastRectangles()
{
    QFETCH(QRectF, rect);
    // Walking such a rectangle cell by cell would claim memory without end.
    MemoryLimit limit(256u << 20);
    SpatialIndex index(200);
    index.insertItem(item("small", QRectF(5, 5, 2, 2)));
    // An empty list does not mean an invalid rectangle: this one is accepted by insertItem just
    // below, while a NaN one is refused. Code that inserts must tell the two cases apart.
    QVERIFY(index.cellsForRect(rect).isEmpty());
    QVERIFY(index.insertItem(item("vast", rect)));
    // Only "small" occupies a cell.
    QCOMPARE(index.cellCount(), 1);
    QCOMPARE(ids(index.query(QRectF(0, 0, 10, 10))), QStringList({"small", "vast"}));
    // The query rectangle itself is too wide to walk, so the query has to go over the entries
    // instead.
    QCOMPARE(ids(index.query(rect)), QStringList({"small", "vast"}));
    index.removeItem("vast");
    QCOMPARE(ids(index.query(rect)), QStringList({"small"}));
}

// The gap and order columns are compared only when their direction is expected and found. In the
// other rows their 0.0 and empty list say nothing about the result.
void TstSpatialIndex::equalSpacing_data()
{
    QTest::addColumn<QList<QRectF>>("rects");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<double>("hgap");
    QTest::addColumn<QList<qint32>>("horder");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<double>("vgap");

    auto r = [](double x, double y, double w = 50, double h = 30) { return QRectF(x, y, w, h); };
    // Widgets 50 wide at x 0, 70 and 140 stand 20 apart.
    QTest::newRow("row of three") << QList<QRectF>{r(0, 0), r(70, 0), r(140, 0)} << 1.0 << true << 20.0
                                  << QList<qint32>{0, 1, 2} << false << 0.0;
    // Two widgets have a single gap, with nothing to compare it to; a pattern takes at least
    // three.
    QTest::newRow("two never") << QList<QRectF>{r(0, 0), r(70, 0)} << 1.0 << false << 0.0 << QList<qint32>{} << false
                               << 0.0;
    // The order lists positions in the input, sorted by left edge: x 0 is entry 1, x 70 is entry 2
    // and x 140 is entry 0.
    QTest::newRow("sorted by left") << QList<QRectF>{r(140, 0), r(0, 0), r(70, 0)} << 1.0 << true << 20.0
                                    << QList<qint32>{1, 2, 0} << false << 0.0;
    // The gaps are 8, 9 and 7.5. Each is measured against the first, so the deviations are 1 and
    // 0.5, and a deviation equal to the tolerance passes. The gap reported is the first one, 8,
    // not an average.
    QTest::newRow("deviations 1 and 0.5") << QList<QRectF>{r(0, 0), r(58, 0), r(117, 0), r(174.5, 0)} << 1.0 << true
                                          << 8.0 << QList<qint32>{0, 1, 2, 3} << false << 0.0;
    // The gaps are 8 and 9.5, so the second is off by 1.5 and there is no pattern.
    QTest::newRow("deviation 1.5") << QList<QRectF>{r(0, 0), r(58, 0), r(117.5, 0)} << 1.0 << false << 0.0
                                   << QList<qint32>{} << false << 0.0;
    // A first gap of 0 is not spacing, even though the gaps agree perfectly.
    QTest::newRow("touching: no first gap")
        << QList<QRectF>{r(0, 0), r(50, 0), r(100, 0)} << 1.0 << false << 0.0 << QList<qint32>{} << false << 0.0;
    QTest::newRow("small gaps count") << QList<QRectF>{r(0, 0), r(53, 0), r(106, 0)} << 1.0 << true << 3.0
                                      << QList<qint32>{0, 1, 2} << false << 0.0;
    // The tops are 40 apart and each widget is 30 high, which leaves 10. All three share the same
    // left edge, so they overlap on x and the horizontal direction fails.
    QTest::newRow("column") << QList<QRectF>{r(0, 0), r(0, 40), r(0, 80)} << 1.0 << false << 0.0 << QList<qint32>{}
                            << true << 10.0;
    // Overlap in x order ends that direction only.
    QTest::newRow("diagonal") << QList<QRectF>{r(0, 0), r(40, 40), r(80, 80)} << 1.0 << false << 0.0 << QList<qint32>{}
                              << true << 10.0;
}

void TstSpatialIndex::equalSpacing()
{
    QFETCH(QList<QRectF>, rects);
    QFETCH(double, tolerance);
    QList<DragItemSnapshot> snaps;
    for (int i = 0; i < rects.size(); ++i) {
        // Only the id and the rectangle are set, which is all the detection needs here.
        DragItemSnapshot s;
        s.instanceId = QString::number(i);
        s.rect = rects[i];
        snaps << s;
    }
    const EqualSpacingPattern p = DragStateController::detectEqualSpacing(snaps, tolerance);
    QTEST(p.horizontal, "horizontal");
    QTEST(p.vertical, "vertical");
    QCOMPARE(p.found, p.horizontal || p.vertical);
    // Values of a direction that was not found are left unchecked.
    if (p.horizontal) {
        QTEST(p.horizontalGap, "hgap");
        QTEST(p.horizontalOrder, "horder");
    }
    if (p.vertical)
        QTEST(p.verticalGap, "vgap");
}

void TstSpatialIndex::dragStates()
{
    DragStateController c;
    c.setEqualSpacingTolerance(2.0);
    c.updatePosition(QPointF(5, 5), 1); // idle: nothing
    QCOMPARE(c.state(), DragState::Idle);
    QCOMPARE(c.delta(), QPointF());

    // Only locked or hidden widgets: the drag does not start.
    SnapItem locked = item("l", QRectF(0, 0, 10, 10));
    locked.isLocked = true;
    SnapItem hidden = item("h", QRectF(0, 0, 10, 10));
    hidden.isHidden = true;
    // With no movable item there is nothing to snapshot, so the controller stays idle instead of
    // entering a press without items.
    c.beginDrag({locked, hidden}, QPointF(1, 1), 100);
    QCOMPARE(c.state(), DragState::Idle);
    QVERIFY(!c.isActive());

    const QList<SnapItem> items = {item("a", QRectF(0, 0, 50, 30)), locked, item("b", QRectF(70, 0, 50, 30)),
                                   item("c", QRectF(140, 0, 50, 30))};
    c.beginDrag(items, QPointF(10, 10), 200);
    QCOMPARE(c.state(), DragState::Pressed);
    QCOMPARE(c.snapshots().size(), 3);
    // Snapshots are numbered without the locked item, so "b" is at 1 here although it is at 2 in
    // the list passed in. Match them by id, not by index.
    QCOMPARE(c.snapshots()[1].instanceId, QString("b"));
    QCOMPARE(c.snapshots()[1].center, QPointF(95, 15));
    QCOMPARE(c.snapshots()[1].captureTimeMs, qint64(200));
    // Detection runs at the press, over the snapshots only: the gaps are 70 - 50 and 140 - 120,
    // both 20. The locked rectangle overlaps "a" and would have broken the row if it had been
    // counted.
    QVERIFY(c.equalSpacingDetected());
    QCOMPARE(c.horizontalGap(), 20.0);
    QCOMPARE(c.equalSpacingTolerance(), 2.0); // survives the reset of a new drag

    c.updatePosition(QPointF(15, 8), 210);
    QCOMPARE(c.state(), DragState::Dragging);
    // The delta is measured from the press point (10, 10), not from the previous move.
    QCOMPARE(c.delta(), QPointF(5, -2));
    QCOMPARE(c.lastMoveTimeMs(), qint64(210));
    c.endDrag();
    QCOMPARE(c.state(), DragState::Idle);
    QCOMPARE(c.snapshots().size(), 3); // readable until the next press

    // These two items are "a" and the locked one, so a single snapshot remains. The pattern and
    // the gap of 20 from the previous drag must be cleared and not carried over.
    c.beginDrag(items.mid(0, 2), QPointF(), 300);
    QVERIFY(!c.equalSpacingDetected());
    QCOMPARE(c.horizontalGap(), 0.0);
    c.cancelDrag();
    QCOMPARE(c.state(), DragState::Idle);

    // A single free rectangle is enough to start a drag.
    QCOMPARE(snapshotsOf({QRectF(0, 0, 10, 10)}).size(), 1);
}

QTEST_GUILESS_MAIN(TstSpatialIndex)
#include "tst_spatialindex.moc"
