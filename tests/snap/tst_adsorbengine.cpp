// The snap engine over plain records: candidates, arbitration and whole drags with a clock
// the test sets.
#include "fakesnapsource.h"
#include "snap/core/adsorbengine.h"

#include <QtTest>

// Drives the snap engine with hand-made rectangles and times, and checks the offsets, flags,
// matches and guide lines it reports. Screen puts the rectangles into a fake source, which the
// engine reads, and registers each one with the engine's spatial index. A drag then runs as
// beginDrag, any number of moveDrag calls and finally endDrag or cancelDrag; before a move the
// test itself shifts the dragged rectangles in the source, since the engine only returns a
// correction and moves nothing. The table in arbitration_data covers single computations, while
// the later tests follow state that lasts across moves, such as the throttle, the index and the
// last result.
Q_DECLARE_METATYPE(QList<QRectF>)
Q_DECLARE_METATYPE(AdsorbConfig)

namespace
{

// Takes a plain function pointer, so the lambdas passed in must capture nothing. Whatever the
// lambda leaves alone keeps its default value.
AdsorbConfig configWith(void (*change)(AdsorbConfig &))
{
    AdsorbConfig c;
    change(c);
    return c;
}

// Type 0 stands for no match and gives an empty string, which is how a table row says that no
// object holds an axis. Otherwise the target id and the numeric type are joined, so n1 matched
// with type 8 reads "n1:8".
QString matchText(const AdsorbMatchResult &m)
{
    return m.type ? QStringLiteral("%1:%2").arg(m.targetId).arg(m.type) : QString();
}

// Turns a vertical line at x = 129 into "v129" and a horizontal one at y = 102 into "h102". The
// order of the lines is kept, so the expected lists depend on it too.
QStringList guideText(const QList<AdsorbGuideLine> &lines)
{
    QStringList out;
    for (const AdsorbGuideLine &g : lines)
        out << QStringLiteral("%1%2").arg(g.vertical ? 'v' : 'h').arg(g.position);
    return out;
}

// A screen with neighbours n0, n1, ... and dragged widgets d0, d1, ..., all indexed.
struct Screen {
    FakeSnapSource source;
    // Holds the address of source, so source has to be declared first: it is then built before the
    // engine and destroyed after it.
    AdsorbEngine engine{&source};
    QList<SnapItem> dragged;

    Screen(const QList<QRectF> &draggedRects, const QList<QRectF> &neighbours, const AdsorbConfig &config = {})
    {
        // The configuration goes in before any item, so the index is filled with the cell size
        // under test.
        engine.setConfig(config);
        for (int i = 0; i < neighbours.size(); ++i)
            engine.itemAdded(source.add(QStringLiteral("n%1").arg(i), neighbours[i]));
        for (int i = 0; i < draggedRects.size(); ++i) {
            // The list keeps a copy of each record with its starting rectangle. Later changes to
            // source.items don't reach these copies, and followPointer() relies on that.
            dragged << source.add(QStringLiteral("d%1").arg(i), draggedRects[i]);
            engine.itemAdded(dragged.last());
        }
    }
    // What the scene's base class does on a move: every dragged widget follows the pointer.
    void followPointer(const QPointF &d)
    {
        // The distance counts from the start of the drag, not from the previous move, because
        // s.rect is the untouched starting rectangle. Calling with (3, 1) and then (5, 1) leaves a
        // widget from (100, 100) at (105, 101), not at (108, 102).
        for (const SnapItem &s : dragged)
            source.items[s.instanceId].rect = s.rect.translated(d);
    }
    QPointF topLeft(const QString &id) const { return source.items.value(id).rect.topLeft(); }
};

} // namespace

// Each slot builds the Screen it needs, or calls only static functions of the engine, so no test
// depends on what an earlier one left behind.
class TstAdsorbEngine : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test pairs this slot with arbitration() by the _data suffix and runs arbitration() once
    // for each row, so the two must be renamed together.
    void arbitration_data();
    void arbitration();
    void gridRule();
    void bestMatch();
    void followersAreNoCandidates();
    void throttle();
    void keepOnCanvas();
    void cancelRestores();
    void vanishingItems();
    void lockedOnlyStaysIdle();
    void configChanges();
    void equalSpacingThroughMoves();
};

void TstAdsorbEngine::arbitration_data()
{
    // Each row has to stream its values in exactly this column order and with these types; Qt Test
    // checks the types at run time. A plain string literal is accepted for a QString column.
    QTest::addColumn<QList<QRectF>>("dragged");
    QTest::addColumn<QList<QRectF>>("neighbours");
    QTest::addColumn<AdsorbConfig>("config");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<bool>("snappedX");
    QTest::addColumn<bool>("snappedY");
    // 1 means an object match, 2 an object match combined with equal spacing, and 3 everything
    // else. A 3 alone doesn't say that something snapped: the rows that are too far from the grid
    // or have all switches off expect it too, with both flags false.
    QTest::addColumn<int>("priority");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("matchX");
    QTest::addColumn<QString>("matchY");
    QTest::addColumn<QStringList>("guides");
    // Keyed by instance id. In the spacing rows the first widget has no entry, while one that
    // needs no shift still has an entry of (0, 0).
    QTest::addColumn<QVariantMap>("itemOffsets");

    const AdsorbConfig def;
    const AdsorbConfig gridOnly = configWith([](AdsorbConfig &c) { c.objectsEnabled = c.connectorEnabled = false; });
    const AdsorbConfig allOff =
        configWith([](AdsorbConfig &c) { c.gridEnabled = c.objectsEnabled = c.connectorEnabled = false; });
    const AdsorbConfig centre = configWith([](AdsorbConfig &c) { c.strategy = CenterPreferred; });
    // Used by the centre point row, whose offsets of 4 and 3 both exceed this limit of 2. That row
    // still expects a snap, so the edge limit must not bound centre matches.
    const AdsorbConfig tightEdges = configWith([](AdsorbConfig &c) { c.edgeThreshold = 2; });
    const AdsorbConfig noSpacing = configWith([](AdsorbConfig &c) { c.equalSpacingEnabled = false; });
    // At 100 the corner is 4 px from both grid lines, 96 and 104, which is beyond the reach of the
    // default grid. An axis without an object match therefore stays at offset 0, and the rows can
    // tell objects from grid.
    const QRectF box(100, 100, 50, 50);
    // Neighbours: n0's left edge 4 px right of the box's, n1's centre 4 px right of the box's.
    const QList<QRectF> tie = {QRectF(104, 170, 60, 20), QRectF(119, 10, 20, 20)};
    const QList<QRectF> closeEdge = {QRectF(101, 170, 60, 20), QRectF(119, 10, 20, 20)};
    // Widgets 20 and 20.5 apart, and a neighbour whose top is 2 px below theirs.
    const QList<QRectF> row = {QRectF(100, 100, 50, 30), QRectF(170, 100, 50, 30), QRectF(240.5, 100, 50, 30)};
    // The top edge at 102 needs +2 from the row's top at 100, while the centre at 112 would need
    // -3 from the row's centre at 115. The edge is closer, so y is decided without a tie.
    const QList<QRectF> rowEdge = {QRectF(300, 102, 20, 20)};
    const QVariantMap none;

    // The corner (13, 22) goes to the nearest multiples of 8, which are 16 and 24, hence the
    // offset (3, 2).
    QTest::newRow("grid only: the group's corner, not the pointer")
        << QList<QRectF>{QRectF(13, 22, 40, 30)} << QList<QRectF>() << gridOnly << QPointF(3, 2) << true << true << 3
        << "Grid snap (P3) - no object candidates"
        << ""
        << "" << QStringList() << none;
    QTest::newRow("grid only: halves go away from zero, too far")
        << QList<QRectF>{QRectF(12, 20, 40, 30)} << QList<QRectF>() << gridOnly << QPointF() << false << false << 3
        << ""
        << ""
        << "" << QStringList() << none;
    QTest::newRow("tie: the centre displaces the edge")
        << QList<QRectF>{box} << tie << def << QPointF(4, 0) << true << false << 1 << "P1: edge + center snap (X only)"
        << "n1:8"
        << "" << QStringList{"v129"} << none;
    QTest::newRow("closer edge wins") << QList<QRectF>{box} << closeEdge << def << QPointF(1, 0) << true << false << 1
                                      << "P1: edge + center snap (X only)"
                                      << "n0:2"
                                      << "" << QStringList{"v101"} << none;
    QTest::newRow("centre-preferred: far centre over close edge")
        << QList<QRectF>{box} << closeEdge << centre << QPointF(4, 0) << true << false << 1
        << "P1: edge + center snap (X only) [center-preferred]"
        << "n1:8"
        << "" << QStringList{"v129"} << none;
    QTest::newRow("centre point in both axis lists")
        << QList<QRectF>{box} << QList<QRectF>{QRectF(119, 118, 20, 20)} << tightEdges << QPointF(4, 3) << true << true
        << 1 << "P1: edge + center snap (X and Y)"
        << "n0:128"
        << "n0:128" << QStringList{"v129", "h128"} << none;
    // The canvas takes part as a target with the id __canvas__, and its edges and centre lines
    // compete under the same type numbers as those of a neighbour: 2 for a left edge, 8 for a
    // vertical centre line, 32 for a bottom edge.
    QTest::newRow("canvas left edge") << QList<QRectF>{QRectF(2, 100, 50, 50)} << QList<QRectF>() << def
                                      << QPointF(-2, 0) << true << false << 1 << "P1: edge + center snap (X only)"
                                      << "__canvas__:2"
                                      << "" << QStringList{"v0"} << none;
    QTest::newRow("canvas bottom edge") << QList<QRectF>{QRectF(300, 428, 50, 50)} << QList<QRectF>() << def
                                        << QPointF(0, 2) << false << true << 1 << "P1: edge + center snap (Y only)"
                                        << ""
                                        << "__canvas__:32" << QStringList{"h480"} << none;
    QTest::newRow("canvas centre") << QList<QRectF>{QRectF(373, 300, 50, 20)} << QList<QRectF>() << def << QPointF(2, 0)
                                   << true << false << 1 << "P1: edge + center snap (X only)"
                                   << "__canvas__:8"
                                   << "" << QStringList{"v400"} << none;
    QTest::newRow("Y only") << QList<QRectF>{box} << QList<QRectF>{QRectF(170, 103, 20, 20)} << def << QPointF(0, 3)
                            << false << true << 1 << "P1: edge + center snap (Y only)"
                            << ""
                            << "n0:16" << QStringList{"h103"} << none;
    // Only the residual: the third widget lacks half a pixel; the common +2 on y is not repeated.
    QTest::newRow("a row plus an edge") << row << rowEdge << def << QPointF(0, 2) << false << true << 2
                                        << "P2: equidistant horizontal (gap=20.0px, 3 items)"
                                        << ""
                                        << "n0:16" << QStringList{"h102"}
                                        << QVariantMap{{"d1", QPointF(0, 0)}, {"d2", QPointF(-0.5, 0)}};
    // The gaps are 10 and 10.5, so the third widget moves up by half a pixel. The +3 on x belongs
    // to the whole group and appears only in the common offset, not in the entries.
    QTest::newRow("a column plus an edge")
        << QList<QRectF>{QRectF(100, 100, 50, 30), QRectF(100, 140, 50, 30), QRectF(100, 180.5, 50, 30)}
        << QList<QRectF>{QRectF(103, 300, 20, 20)} << def << QPointF(3, 0) << true << false << 2
        << "P2: equidistant (H:0.0px V:10.0px)"
        << "n0:2"
        << "" << QStringList{"v103"} << QVariantMap{{"d1", QPointF(0, 0)}, {"d2", QPointF(0, -0.5)}};
    // The gaps are already equal at 20 px, but equal spacing counts only alongside an object
    // match. Without one the priority falls to 3, and the corner (101, 101) goes to (104, 104).
    QTest::newRow("a row without candidates goes to the grid")
        << QList<QRectF>{QRectF(101, 101, 50, 30), QRectF(171, 101, 50, 30), QRectF(241, 101, 50, 30)}
        << QList<QRectF>() << def << QPointF(3, 3) << true << true << 3 << "Grid snap (P3) - no object candidates"
        << ""
        << "" << QStringList() << none;
    QTest::newRow("equal spacing switched off")
        << row << rowEdge << noSpacing << QPointF(0, 2) << false << true << 1 << "P1: edge + center snap (Y only)"
        << ""
        << "n0:16" << QStringList{"h102"} << none;
    // The neighbours are the same ones that produce a snap in the tie row, so the zero offset
    // comes from the switches and not from a lack of candidates.
    QTest::newRow("all switches off") << QList<QRectF>{box} << tie << allOff << QPointF() << false << false << 3
                                      << "All snap features disabled"
                                      << ""
                                      << "" << QStringList() << none;
}

void TstAdsorbEngine::arbitration()
{
    QFETCH(QList<QRectF>, dragged);
    QFETCH(QList<QRectF>, neighbours);
    QFETCH(AdsorbConfig, config);
    Screen s(dragged, neighbours, config);
    // The pointer lies well off the grid, so only the group's corner can be what snaps.
    const QPointF press(100, 100);
    // beginDrag comes first because it takes the dragged widgets out of the index; left inside,
    // they could match themselves at distance 0.
    s.engine.beginDrag(s.dragged, {}, press, 1000);
    const AdsorbFinalResult r = s.engine.computeSnap(s.dragged, press, 1000);

    QTEST(QPointF(r.offsetX, r.offsetY), "offset");
    QTEST(r.snappedX, "snappedX");
    QTEST(r.snappedY, "snappedY");
    QTEST(int(r.priority), "priority");
    QTEST(r.reason, "reason");
    QTEST(matchText(r.matchX), "matchX");
    QTEST(matchText(r.matchY), "matchY");
    QTEST(guideText(r.guideLines), "guides");
    QFETCH(QVariantMap, itemOffsets);
    // The sizes are compared first because value() returns (0, 0) for a missing key, so a missing
    // entry for d1, whose expected offset is (0, 0), would otherwise pass unnoticed.
    QCOMPARE(r.itemOffsets.size(), itemOffsets.size());
    for (auto it = itemOffsets.cbegin(); it != itemOffsets.cend(); ++it)
        QCOMPARE(r.itemOffsets.value(it.key()), it.value().toPointF());
}

void TstAdsorbEngine::gridRule()
{
    struct Case {
        QPointF p;
        int step, thr;
        AdsorbGridSnap expected;
    };
    // The cases fix the edge rules. With step 8 and threshold 4, -12 is 1.5 steps from zero,
    // rounds away from it to -16 and still snaps, since a distance equal to the threshold counts.
    // The same half step with threshold 3 is too far. A step of 0 snaps nothing, and 1e300 fails
    // on x without stopping y, where 5 goes to 8.
    const QList<Case> cases = {
        {{13, 22}, 8, 3, {3, 2, true, true}},     {{12, 20}, 8, 3, {0, 0, false, false}},
        {{-12, -13}, 8, 4, {-4, -3, true, true}}, {{13, 22}, 0, 3, {0, 0, false, false}},
        {{1e300, 5}, 8, 3, {0, 3, false, true}},
    };
    for (const Case &c : cases) {
        const AdsorbGridSnap g = AdsorbEngine::snapToGrid(c.p, c.step, c.thr);
        QCOMPARE(g.snappedX, c.expected.snappedX);
        QCOMPARE(g.snappedY, c.expected.snappedY);
        QCOMPARE(g.dx, c.expected.dx);
        QCOMPARE(g.dy, c.expected.dy);
    }
    QCOMPARE(AdsorbEngine::pointDistance(QPointF(1, 1), QPointF(4, 5)), 5.0);
}

void TstAdsorbEngine::bestMatch()
{
    // The score is also written into targetId, and score() reads distanceX back, so the order of
    // the list and the numbers given here are all that decide the winner.
    auto m = [](qint32 type, double dx) {
        AdsorbMatchResult r;
        r.type = type;
        r.distanceX = dx;
        r.targetId = QString::number(dx);
        return r;
    };
    auto score = [](const AdsorbMatchResult &r) { return r.distanceX; };
    // Equal scores keep the earlier one unless a centre displaces an edge.
    QCOMPARE(AdsorbEngine::selectBestMatch(false, {m(LeftEdge, 4), m(RightEdge, 4)}, CenterX, CenterPoint, score).type,
             qint32(LeftEdge));
    // Both entries count as centres, so neither displaces the other and the first one stays.
    QCOMPARE(AdsorbEngine::selectBestMatch(false, {m(CenterX, 4), m(CenterPoint, 4)}, CenterX, CenterPoint, score).type,
             qint32(CenterX));
    // The two scores differ by a few rounding steps of a double. They must still count as a tie,
    // or the centre would lose to the edge through arithmetic noise alone.
    QCOMPARE(
        AdsorbEngine::selectBestMatch(false, {m(LeftEdge, 4), m(CenterPoint, 4 + 1e-14)}, CenterX, CenterPoint, score)
            .type,
        qint32(CenterPoint));
    // Centre preference without any centre falls back to the rest.
    QCOMPARE(AdsorbEngine::selectBestMatch(true, {m(LeftEdge, 3), m(RightEdge, 1)}, CenterX, CenterPoint, score).type,
             qint32(RightEdge));
    // An empty list yields a result of type 0, the same value that matchText() shows as no match.
    QCOMPARE(AdsorbEngine::selectBestMatch(true, {}, CenterX, CenterPoint, score).type, 0);
}

void TstAdsorbEngine::followersAreNoCandidates()
{
    // A group dragged with a member whose left edge lies 2 px inside the group's.
    for (bool passFollower : {false, true}) {
        Screen s({QRectF(101, 101, 100, 100)}, {});
        s.engine.itemAdded(s.source.add("member", QRectF(103, 150, 20, 20)));
        s.engine.beginDrag(s.dragged, passFollower ? QStringList{"member"} : QStringList(), QPointF(150, 150), 0);
        const AdsorbFinalResult r = s.engine.computeSnap(s.dragged, QPointF(150, 150), 0);
        QCOMPARE(r.priority, passFollower ? 3 : 1);
        QCOMPARE(matchText(r.matchX), passFollower ? QString() : QString("member:2"));
    }
}

void TstAdsorbEngine::throttle()
{
    Screen s({QRectF(100, 100, 40, 40)}, {});
    s.engine.beginDrag(s.dragged, {}, QPointF(120, 120), 1000);
    QVERIFY(s.engine.isDragActive());

    // The first move computes even 1 ms after the press.
    s.followPointer(QPointF(3, 1));
    AdsorbMoveOutcome o = s.engine.moveDrag(QPointF(123, 121), 1001);
    QVERIFY(o.computed && o.hasCorrection);
    QCOMPARE(o.correction, QPointF(1, 3)); // the corner (103, 101) onto the grid point (104, 104)
    QCOMPARE(s.engine.dragState().state(), DragState::Dragging);

    // 5 ms later: the same correction, no new computation.
    s.followPointer(QPointF(5, 1));
    o = s.engine.moveDrag(QPointF(125, 121), 1006);
    QVERIFY(!o.computed && o.hasCorrection && !o.drawGuides);
    QCOMPARE(o.correction, QPointF(1, 3));
    QCOMPARE(s.engine.dragState().currentPosition(), QPointF(125, 121));

    // 20 ms after the computation: anew.
    o = s.engine.moveDrag(QPointF(125, 121), 1021);
    QVERIFY(o.computed);
    QCOMPARE(o.correction, QPointF(-1, 3));
    QCOMPARE(QPointF(s.engine.lastResult().offsetX, s.engine.lastResult().offsetY), QPointF(-1, 3));

    // A clock that stepped back does not freeze the drag.
    o = s.engine.moveDrag(QPointF(125, 121), 10);
    QVERIFY(o.computed);

    // A second press without a release first: the first drag's widget returns to the index.
    s.engine.beginDrag({s.source.add("other", QRectF(400, 400, 10, 10))}, {}, QPointF(405, 405), 1030);
    QVERIFY(s.engine.spatialIndex().contains("d0"));
    QVERIFY(!s.engine.spatialIndex().contains("other"));

    QVERIFY(s.engine.endDrag());
    QVERIFY(s.engine.spatialIndex().contains("other"));
    QVERIFY(!s.engine.isDragActive());
    QVERIFY(!s.engine.hasLastResult());
    // Once the drag has ended, a late move yields no correction and a second endDrag() reports
    // false, so callers may send either without asking first.
    QVERIFY(!s.engine.moveDrag(QPointF(1, 1), 2000).hasCorrection);
    QVERIFY(!s.engine.endDrag());
}

void TstAdsorbEngine::keepOnCanvas()
{
    {
        // A lone widget dragged to start at x = -7 ends at x = 0.
        Screen s({QRectF(50, 100, 40, 40)}, {});
        s.engine.beginDrag(s.dragged, {}, QPointF(60, 110), 0);
        // This puts the widget at x = -7, where the nearest grid line is -8, only 1 px away. The
        // canvas limit has to win over it, which makes the correction +7.
        s.followPointer(QPointF(-57, 0));
        const AdsorbMoveOutcome o = s.engine.moveDrag(QPointF(3, 110), 100);
        QCOMPARE(s.topLeft("d0") + o.correction, QPointF(0, 100));
        // The snapped position is the widget's corner after the correction, not the corrected
        // pointer, which is at x = 3 here.
        QCOMPARE(s.engine.dragState().snappedPosition(), QPointF(0, 100));
    }
    {
        // Wider than the canvas: its left edge goes to 0; beyond the bottom: back inside.
        Screen s({QRectF(10, 300, 900, 50)}, {});
        s.engine.beginDrag(s.dragged, {}, QPointF(20, 310), 0);
        // The widget now covers x from 43 to 943 and y from 457 to 507 on a canvas of 800 by 480.
        // It can't fit across, so the left edge takes precedence, and y becomes 480 - 50 = 430.
        s.followPointer(QPointF(33, 157));
        const AdsorbMoveOutcome o = s.engine.moveDrag(QPointF(53, 467), 100);
        QCOMPARE(s.topLeft("d0") + o.correction, QPointF(0, 430));
    }
}

void TstAdsorbEngine::cancelRestores()
{
    Screen s({QRectF(100, 100, 40, 40), QRectF(200, 100, 40, 40)}, {});
    s.engine.beginDrag(s.dragged, {}, QPointF(120, 120), 0);
    QVERIFY(!s.engine.spatialIndex().contains("d0"));
    s.followPointer(QPointF(37, 51));
    s.engine.moveDrag(QPointF(157, 171), 100);

    // The engine only reports where each widget started, in the order of the press; putting them
    // back is up to the caller, and the source still holds the moved rectangles here.
    const QList<AdsorbItemRestore> back = s.engine.cancelDrag();
    QCOMPARE(back.size(), 2);
    QCOMPARE(back[0].instanceId, QString("d0"));
    QCOMPARE(back[0].topLeft, QPointF(100, 100));
    QCOMPARE(back[1].topLeft, QPointF(200, 100));
    QVERIFY(!s.engine.isDragActive());
    QVERIFY(!s.engine.hasLastResult());
    // Back in the index where they will stand again.
    QCOMPARE(s.engine.spatialIndex().cellEntries(SpatialIndex::cellKey(0, 0)), QStringList({"d0"}));
    // The cells are 200 px wide. A widget that starts exactly at 200 belongs to cell 1 and is not
    // listed in cell 0 as well.
    QCOMPARE(s.engine.spatialIndex().cellEntries(SpatialIndex::cellKey(1, 0)), QStringList({"d1"}));
    // A second cancel or a release afterwards does nothing.
    QVERIFY(s.engine.cancelDrag().isEmpty());
    QVERIFY(!s.engine.endDrag());
}

void TstAdsorbEngine::vanishingItems()
{
    Screen s({QRectF(100, 100, 40, 40), QRectF(200, 100, 40, 40)}, {});
    s.engine.beginDrag(s.dragged, {}, QPointF(120, 120), 0);
    // The scene deletes the first dragged widget mid-drag.
    s.source.items.remove("d0");
    s.engine.itemRemoved("d0");
    // This has to come before followPointer(), which writes through source.items[id]: that
    // operator would create a new record for d0 and bring the deleted widget back to life.
    s.dragged.removeFirst();
    s.followPointer(QPointF(3, 1));
    const AdsorbMoveOutcome o = s.engine.moveDrag(QPointF(123, 121), 100);
    QVERIFY(o.computed);
    // d1 stands at (203, 101) and needs (-3, 3). Had the deleted d0 still led, its corner at (103,
    // 101) would have given (1, 3).
    QCOMPARE(s.topLeft("d1") + o.correction, QPointF(200, 104)); // the survivor leads now
    QVERIFY(s.engine.endDrag());
    QVERIFY(!s.engine.spatialIndex().contains("d0"));
    QVERIFY(s.engine.spatialIndex().contains("d1"));

    // All gone: no correction, and a cancel has nothing to put back.
    s.engine.beginDrag({s.source.items.value("d1")}, {}, QPointF(), 200);
    s.source.items.clear();
    QVERIFY(!s.engine.moveDrag(QPointF(5, 5), 300).hasCorrection);
    QVERIFY(s.engine.cancelDrag().isEmpty());
    QCOMPARE(s.engine.spatialIndex().count(), 0);
}

void TstAdsorbEngine::lockedOnlyStaysIdle()
{
    Screen s({QRectF(100, 100, 40, 40)}, {});
    s.source.items["d0"].isLocked = true;
    // The record is read from the source again because the copy in s.dragged was made before the
    // lock was set.
    s.engine.beginDrag({s.source.items.value("d0")}, {}, QPointF(110, 110), 0);
    QVERIFY(!s.engine.isDragActive());
    QVERIFY(!s.engine.moveDrag(QPointF(120, 120), 100).hasCorrection);
    QVERIFY(s.engine.cancelDrag().isEmpty());
}

void TstAdsorbEngine::configChanges()
{
    Screen s({QRectF(100, 100, 40, 40)}, {QRectF(250, 10, 20, 20), QRectF(10, 10, 20, 20)});
    QCOMPARE(s.engine.spatialIndex().cellSize(), 200);
    AdsorbConfig c = s.engine.config();
    c.spatialCellSize = 1000;
    c.equalSpacingTolerance = 1.5;
    c.moveThrottleMs = 50;
    // A new cell size forces the index to be rebuilt. With cells of 200 px n0 at x = 250 lies in
    // column 1; with 1000 px all three share one cell, listed in the order in which Screen added
    // them.
    s.engine.setConfig(c);
    QCOMPARE(s.engine.spatialIndex().cellSize(), 1000);
    QCOMPARE(s.engine.spatialIndex().cellEntries(SpatialIndex::cellKey(0, 0)), QStringList({"n0", "n1", "d0"}));
    QCOMPARE(s.engine.dragState().equalSpacingTolerance(), 1.5);

    s.engine.beginDrag(s.dragged, {}, QPointF(120, 120), 0);
    QVERIFY(s.engine.moveDrag(QPointF(121, 121), 1).computed);
    QVERIFY(!s.engine.moveDrag(QPointF(122, 121), 40).computed);
    c.showGuides = false;
    c.moveThrottleMs = 16;
    // Changes apply in the middle of a drag. The last computation was at 1 and the clock shows 40,
    // so 39 ms have passed: too few for an interval of 50, enough for 16. The throttled move at 40
    // must not have restarted that count.
    s.engine.setConfig(c);
    const AdsorbMoveOutcome o = s.engine.moveDrag(QPointF(122, 121), 40);
    QVERIFY(o.computed);
    QVERIFY(!o.drawGuides);
}

void TstAdsorbEngine::equalSpacingThroughMoves()
{
    Screen s({QRectF(100, 100, 50, 30), QRectF(170, 100, 50, 30), QRectF(240.5, 100, 50, 30)},
             {QRectF(300, 162, 20, 20)});
    s.engine.beginDrag(s.dragged, {}, QPointF(120, 110), 0);
    s.followPointer(QPointF(0, 60));
    const AdsorbMoveOutcome o = s.engine.moveDrag(QPointF(120, 170), 100);
    QCOMPARE(o.correction, QPointF(0, 2));
    QVERIFY(o.drawGuides);
    QCOMPARE(guideText(o.guideLines), QStringList({"h162"}));
    const AdsorbFinalResult &r = s.engine.lastResult();
    QCOMPARE(r.priority, 2);
    // Where the scene puts them: position + correction + entry; equally spaced again.
    const QPointF d2 = s.topLeft("d2") + o.correction + r.itemOffsets.value("d2");
    const QPointF d1 = s.topLeft("d1") + o.correction + r.itemOffsets.value("d1");
    // d1 ends at 170 + 50 = 220 and d2 starts at 240.5 - 0.5 = 240, which restores the first gap
    // of 20.
    QCOMPARE(d2.x() - (d1.x() + 50), 20.0);
    QCOMPARE(d2.y(), 162.0);
}

// Only a QCoreApplication is created, as nothing here draws or needs a screen.
QTEST_GUILESS_MAIN(TstAdsorbEngine)
#include "tst_adsorbengine.moc"
