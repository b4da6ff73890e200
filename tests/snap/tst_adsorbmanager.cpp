// The snap engine's QObject face and its guide lines on a plain graphics scene, with items
// that stand in for canvas items and a clock the test sets.
#include "snap/adsorbmanager.h"
#include "snap/renderguidelinehelper.h"

#include <QGraphicsLineItem>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace
{

// A widget item: its position is its top-left corner; its bounding rectangle carries a
// 6-pixel handle margin, as the canvas draws one.
class TestItem : public QGraphicsObject
{
  public:
    TestItem(const QString &id, const QRectF &rect) : id(id), size(rect.size()) { setPos(rect.topLeft()); }
    // A 40 by 40 item therefore reports 52 by 52, starting at -6. Snapping to this rectangle would
    // put every edge 6 px off, so snapItemOf() uses the size instead.
    QRectF boundingRect() const override { return QRectF(QPointF(), size).adjusted(-6, -6, 6, 6); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
    QString id;
    QSizeF size;
    bool locked = false;
};

// Plays both parts the manager needs: the scene that holds items and guide lines, and the
// interface through which the manager looks up items, reads their geometry and moves them back on
// a cancel.
class TestScene : public QGraphicsScene, public AdsorbSceneAccess
{
  public:
    TestScene() : QGraphicsScene(0, 0, 800, 480)
    {
        manager = new AdsorbManager(this, this);
        // The lambda reads the member at each call, so a test advances time just by adding to now.
        manager->setClock([this] { return now; });
    }

    QObject *itemForInstance(const QString &id) const override
    {
        // The scene also contains guide lines, which the cast filters out. While two items share
        // an id, the one that items() lists first is returned.
        for (QGraphicsItem *gi : items())
            if (auto *t = dynamic_cast<TestItem *>(gi); t && t->id == id)
                return t;
        return nullptr;
    }
    std::optional<SnapItem> snapItemOf(const QObject *obj) const override
    {
        // The cast gives null for a null pointer and for an object of another class, and both end
        // as an empty optional instead of a record with made-up geometry.
        const auto *t = dynamic_cast<const TestItem *>(obj);
        if (!t)
            return std::nullopt;
        SnapItem s;
        s.instanceId = t->id;
        s.rect = QRectF(t->pos(), t->size);
        s.isLocked = t->locked;
        s.visible = t->isVisible();
        return s;
    }
    void moveItemTo(QObject *obj, const QPointF &topLeft) override
    {
        if (auto *t = dynamic_cast<TestItem *>(obj)) {
            t->setPos(topLeft);
            // setPos() alone tells the manager nothing, so without this call the index would keep
            // the old place of the item.
            manager->itemGeometryChanged(t);
        }
    }
    QSizeF canvasSize() const override { return sceneRect().size(); }

    TestItem *add(const QString &id, const QRectF &rect)
    {
        auto *t = new TestItem(id, rect);
        // The item enters the scene before the manager hears of it, so a lookup by id already
        // succeeds at that point. From here on the scene owns the item.
        addItem(t);
        manager->itemAdded(t);
        return t;
    }
    // What the canvas scene does around the engine's hooks: the press hands over the selection,
    // a move first moves the selection with the pointer, then adds the correction and offsets.
    void press(const QList<TestItem *> &items, const QPointF &pos, const QList<QObject *> &followers = {})
    {
        dragged = items;
        start.clear();
        // start runs parallel to dragged, index by index. A test that removes an item from one
        // list must remove it from the other as well.
        for (TestItem *t : items)
            start << t->pos();
        pressPos = pos;
        manager->handleMousePress({items.begin(), items.end()}, pos, followers);
    }
    QPointF drag(const QPointF &d)
    {
        // The items are set from their start positions plus the whole distance, so corrections
        // added by earlier moves don't pile up. This must happen before handleMouseMove(), which
        // computes from the positions it finds.
        for (int i = 0; i < dragged.size(); ++i)
            dragged[i]->setPos(start[i] + d);
        QPointF correction;
        manager->handleMouseMove(pressPos + d, correction);
        // An item without an entry gets (0, 0) from value() and so receives the common correction
        // only.
        for (TestItem *t : std::as_const(dragged))
            t->setPos(t->pos() + correction + manager->lastResult().itemOffsets.value(t->id));
        return correction;
    }
    QList<QGraphicsLineItem *> guides() const
    {
        QList<QGraphicsLineItem *> out;
        for (QGraphicsItem *gi : items())
            if (auto *l = qgraphicsitem_cast<QGraphicsLineItem *>(gi))
                out << l;
        return out;
    }

    AdsorbManager *manager;
    qint64 now = 1000;
    QList<TestItem *> dragged;
    QList<QPointF> start;
    QPointF pressPos;
};

} // namespace

class TstAdsorbManager : public QObject
{
    Q_OBJECT

  private slots:
    void dragWithGuides();
    void guidesSwitchedOff();
    void escapeCancels();
    void lockedOnly();
    void destroyedItems();
    void groupFollowers();
    void guidePens();
    void guidesOutliveSceneClear();
};

void TstAdsorbManager::dragWithGuides()
{
    TestScene scene;
    AdsorbConfig c = scene.manager->config();
    c.guideColor = qRgba(200, 0, 0, 255);
    scene.manager->setConfig(c);
    scene.add("n", QRectF(300, 300, 60, 20));
    TestItem *a = scene.add("a", QRectF(100, 100, 40, 40));
    // The spies are set up after the items are added and before the press, so they count the
    // signals of this one drag.
    QSignalSpy started(scene.manager, &AdsorbManager::dragStarted);
    QSignalSpy moved(scene.manager, &AdsorbManager::dragMoved);
    QSignalSpy finished(scene.manager, &AdsorbManager::dragFinished);

    scene.press({a}, QPointF(120, 120));
    QCOMPARE(started.count(), 1);
    QVERIFY(scene.manager->isDragActive());
    QVERIFY(!scene.manager->spatialIndex().contains("a"));

    // The left edge comes 3 px short of the neighbour's; y, which no object holds, takes the grid.
    scene.now += 1;
    // The item comes to (297, 271). Its left edge needs +3 to reach 300, and the nearest grid line
    // for y is 272.
    QCOMPARE(scene.drag(QPointF(197, 171)), QPointF(3, 1));
    QCOMPARE(a->pos(), QPointF(300, 272));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.last().first().toPointF(), QPointF(3, 1));
    QList<QGraphicsLineItem *> lines = scene.guides();
    QCOMPARE(lines.size(), 1);
    // The line runs 5000 px beyond the scene at both ends: from 0 - 5000 to 480 + 5000.
    QCOMPARE(lines[0]->line(), QLineF(300, -5000, 300, 5480));
    QCOMPARE(lines[0]->zValue(), 99999.0);
    QCOMPARE(lines[0]->pen().color(), QColor(200, 0, 0));

    // 5 ms later: the same correction, the guides stay, no signal.
    scene.now += 5;
    QCOMPARE(scene.drag(QPointF(240, 171)), QPointF(3, 1));
    QCOMPARE(moved.count(), 1);
    // Comparing the pointers shows that the line items themselves survive a throttled move and are
    // not deleted and drawn again.
    QCOMPARE(scene.guides(), lines);

    // 20 ms later: computed anew; nothing near, so only the grid.
    scene.now += 20;
    scene.drag(QPointF(241, 171));
    QCOMPARE(moved.count(), 2);
    QCOMPARE(a->pos(), QPointF(344, 272));
    QVERIFY(scene.guides().isEmpty());

    scene.manager->handleMouseRelease();
    QCOMPARE(finished.count(), 1);
    QVERIFY(!scene.manager->isDragActive());
    QVERIFY(scene.manager->spatialIndex().contains("a"));
}

void TstAdsorbManager::guidesSwitchedOff()
{
    TestScene scene;
    scene.add("n", QRectF(300, 300, 60, 20));
    scene.press({scene.add("a", QRectF(100, 100, 40, 40))}, QPointF(120, 120));
    scene.now += 100;
    scene.drag(QPointF(197, 171));
    QCOMPARE(scene.guides().size(), 1);

    AdsorbConfig c = scene.manager->config();
    c.showGuides = false;
    scene.manager->setConfig(c);
    scene.now += 100;
    // At (298, 298) the item is 2 px short of the neighbour's left and top edges, both at 300, and
    // the correction follows them.
    QCOMPARE(scene.drag(QPointF(198, 198)), QPointF(2, 2)); // onto the grid
    QCOMPARE(scene.guides().size(), 1);                     // the earlier line stays until the release
    scene.manager->handleMouseRelease();
    QVERIFY(scene.guides().isEmpty());
}

void TstAdsorbManager::escapeCancels()
{
    TestScene scene;
    scene.add("n", QRectF(300, 300, 60, 20));
    TestItem *a = scene.add("a", QRectF(100, 100, 40, 40));
    TestItem *b = scene.add("b", QRectF(160, 100, 40, 40));
    scene.press({a, b}, QPointF(120, 120));
    scene.now += 50;
    scene.drag(QPointF(197, 171));
    QVERIFY(!scene.guides().isEmpty());

    // Set up only now, so that the signals of the drag itself don't count. Cancelling must emit
    // neither of them, and the sum at the end checks this.
    QSignalSpy moved(scene.manager, &AdsorbManager::dragMoved);
    QSignalSpy finished(scene.manager, &AdsorbManager::dragFinished);
    scene.manager->cancelDrag();
    QCOMPARE(a->pos(), QPointF(100, 100));
    QCOMPARE(b->pos(), QPointF(160, 100));
    QVERIFY(scene.guides().isEmpty());
    QVERIFY(!scene.manager->isDragActive());
    // The query works by cells, not by exact overlap: b starts at x = 160, outside the 1 px
    // rectangle, but shares a cell with a.
    QCOMPARE(scene.manager->spatialIndex().query(QRectF(100, 100, 1, 1)).size(), 2);

    // The release that follows, and a move, do nothing more.
    QPointF correction(7, 7);
    scene.manager->handleMouseMove(QPointF(300, 300), correction);
    // Without an active drag the output argument is left as it was, so a caller has to initialise
    // it, as drag() does.
    QCOMPARE(correction, QPointF(7, 7));
    scene.manager->handleMouseRelease();
    scene.manager->cancelDrag();
    QCOMPARE(moved.count() + finished.count(), 0);
}

void TstAdsorbManager::lockedOnly()
{
    TestScene scene;
    TestItem *a = scene.add("a", QRectF(100, 100, 40, 40));
    a->locked = true;
    QSignalSpy started(scene.manager, &AdsorbManager::dragStarted);
    scene.press({a}, QPointF(110, 110));
    // dragStarted is emitted even though nothing can be dragged, so a receiver must ask
    // isDragActive() before taking the signal for a running drag.
    QCOMPARE(started.count(), 1);
    QVERIFY(!scene.manager->isDragActive());
    scene.manager->handleMousePress({}, QPointF(110, 110)); // nothing at all
    QCOMPARE(started.count(), 1);
}

void TstAdsorbManager::destroyedItems()
{
    TestScene scene;
    TestItem *gone = scene.add("gone", QRectF(10, 10, 20, 20));
    QVERIFY(scene.manager->spatialIndex().contains("gone"));
    delete gone; // without telling the manager
    // The id has to vanish on destruction alone. When QObject announces its end the TestItem part
    // is already gone, so snapItemOf() could no longer supply the id.
    QVERIFY(!scene.manager->spatialIndex().contains("gone"));

    // An item deleted mid-drag is skipped and not indexed again.
    TestItem *a = scene.add("a", QRectF(100, 100, 40, 40));
    TestItem *b = scene.add("b", QRectF(200, 100, 40, 40));
    scene.press({a, b}, QPointF(120, 120));
    // The order matters: the manager is told while a still exists, both lists drop it, and only
    // then is it deleted. Otherwise drag() would use a dangling pointer.
    scene.manager->itemRemoved(a);
    scene.dragged.removeFirst();
    scene.start.removeFirst();
    delete a;
    scene.now += 50;
    // The surviving b is at (203, 101) and goes to the grid point (200, 104).
    QCOMPARE(scene.drag(QPointF(3, 1)), QPointF(-3, 3));
    scene.manager->handleMouseRelease();
    QVERIFY(!scene.manager->spatialIndex().contains("a"));
    QVERIFY(scene.manager->spatialIndex().contains("b"));

    // An id taken over by a new item survives the old item's deletion.
    TestItem *old = scene.add("same", QRectF(400, 10, 20, 20));
    scene.manager->itemRemoved(old);
    scene.add("same", QRectF(500, 10, 20, 20));
    // Destroying the old item must not remove the entry by id alone, since that id now belongs to
    // the item at x = 500.
    delete old;
    QVERIFY(scene.manager->spatialIndex().contains("same"));

    scene.manager->itemAdded(nullptr);
    scene.manager->itemRemoved(nullptr);
    scene.manager->clearIndex();
    QCOMPARE(scene.manager->spatialIndex().count(), 0);
}

void TstAdsorbManager::groupFollowers()
{
    TestScene scene;
    TestItem *group = scene.add("group", QRectF(101, 101, 100, 100));
    TestItem *member = scene.add("member", QRectF(103, 150, 20, 20));
    scene.press({group}, QPointF(150, 150), {member});
    // A move of zero distance is enough, and the clock needn't advance, because the first move
    // after a press is always computed.
    scene.drag(QPointF());
    QCOMPARE(scene.manager->lastResult().priority, 3); // the member does not attract its group
}

void TstAdsorbManager::guidePens()
{
    // The origin is off zero, so that the line ends checked below show whether the scene's offset
    // is taken into account.
    QGraphicsScene scene(-10, -20, 100, 50);
    RenderGuideLineHelper guides(&scene);
    QPen pen = guides.guidePen();
    QCOMPARE(pen.color(), QColor(66, 133, 244));
    QCOMPARE(pen.width(), 1);
    QCOMPARE(pen.style(), Qt::CustomDashLine);
    QCOMPARE(pen.dashPattern(), QList<qreal>({4, 4}));
    QCOMPARE(pen.capStyle(), Qt::SquareCap);
    QCOMPARE(pen.joinStyle(), Qt::BevelJoin);
    guides.setLineStyle(RenderGuideLineHelper::Dotted);
    QCOMPARE(guides.guidePen().style(), Qt::DotLine);
    guides.setLineStyle(RenderGuideLineHelper::Solid);
    QCOMPARE(guides.guidePen().style(), Qt::SolidLine);
    // A number outside the known styles yields a solid pen.
    guides.setLineStyle(7);
    QCOMPARE(guides.guidePen().style(), Qt::SolidLine);

    guides.addHorizontalGuide(-3);
    guides.addVerticalGuide(12);
    // The scene spans x from -10 to 90 and y from -20 to 30, and each line reaches 5000 px further
    // on both sides, which gives -5010 to 5090 and -5020 to 5030.
    QCOMPARE(guides.horizontalLines().first()->line(), QLineF(-5010, -3, 5090, -3));
    QCOMPARE(guides.verticalLines().first()->line(), QLineF(12, -5020, 12, 5030));
    QCOMPARE(scene.items().size(), 2);
    guides.clearGuides();
    // The second call finds no lines left and must not delete the first ones twice.
    guides.clearGuides();
    QVERIFY(scene.items().isEmpty());
    QVERIFY(guides.verticalLines().isEmpty());
}

void TstAdsorbManager::guidesOutliveSceneClear()
{
    auto *scene = new QGraphicsScene(0, 0, 100, 100);
    auto *guides = new RenderGuideLineHelper(scene);
    guides->addVerticalGuide(5);
    guides->addHorizontalGuide(5);
    scene->clear(); // the scene deletes the lines itself
    // The lists must not keep pointers to lines the scene has deleted, or the clearGuides() that
    // follows would delete them a second time.
    QVERIFY(guides->verticalLines().isEmpty());
    guides->clearGuides();
    guides->addVerticalGuide(7);
    delete scene; // takes the helper and its line with it
}

// Graphics items and scenes need a full application object, unlike the engine test, which runs
// without one.
QTEST_MAIN(TstAdsorbManager)
#include "tst_adsorbmanager.moc"
