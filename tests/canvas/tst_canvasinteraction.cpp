// The scene's pointer, key, menu and drop handling with synthesised scene events: drags with the
// snap engine (snap, keep-in, followers, tab pages, Escape, lost grabs, right and Ctrl presses),
// nudges, the context menu, double click and drops.
#include "canvasfixture.h"
#include "sceneinput.h"

#include "model/clipboardformat.h"

#include <QClipboard>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace
{

// Matches the label exactly and returns null when no action carries it. The callers use the result
// at once, so the text passed in has to be one of the menu's labels. The action still belongs to
// the menu and goes away with it.
QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Separators become "-", so one list comparison covers the labels, their order and the grouping.
QStringList entries(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Sends one drop of the widget drag format; returns whether the scene accepted it.
bool drop(CanvasScene *scene, const QByteArray &data, const QPointF &at, QEvent::Type type = QEvent::GraphicsSceneDrop)
{
    // The event keeps just a pointer to this data. A stack object is enough because sendEvent
    // returns after the scene has handled the event.
    QMimeData mime;
    mime.setData(QStringLiteral("application/x-lvgl-widget"), data);
    QGraphicsSceneDragDropEvent e(type);
    e.setMimeData(&mime);
    e.setScenePos(at);
    e.setPossibleActions(Qt::CopyAction);
    e.setProposedAction(Qt::CopyAction);
    // Qt events start out accepted. Clearing the flag first makes a true result mean that the
    // handling accepted the drop.
    e.setAccepted(false);
    QCoreApplication::sendEvent(scene, &e);
    return e.isAccepted();
}

// Reads where the graphics item stands now, which during a drag can differ from the x and y stored
// in its instance. The id must be loaded, since the item is used without a check.
QPointF posOf(CanvasScene *s, const char *id)
{
    return s->itemForInstance(QString::fromLatin1(id))->pos();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Each test builds its own fixture and scene, so selection, undo stack and widgets do
// not carry over; the clipboard does. The scene is declared after the fixture and is therefore
// destroyed before it. The usual order is load, set up snapping and throttling, then press, move
// and release, with checks in between because the drag state and guides exist just for that time.
class TstCanvasInteraction : public QObject
{
    Q_OBJECT

  private slots:
    void dragSnapsToNeighbour();
    void dragSnapsToArrangedNeighbour();
    void dragEndsOnGrid_data();
    void dragEndsOnGrid();
    void dropAndResizeOnGrid_data();
    void dropAndResizeOnGrid();
    void dragKeepsInsideCanvas();
    void dragCarriesChildren();
    void dragTakesWholeGroup();
    void dragConfinedToTabPage();
    void snapLineMovesWholeSelection();
    void escapeCancels();
    void rightPressThenHover();
    void ctrlRubberBandStartsNoDrag();
    void lostGrabEndsDrag();
    void pressWithoutMovePushesNothing();
    void resizePushesOnlyResize();
    void dragInsideBarPage();
    void guidesOfResult();
    void hoverShowsNoGuides();
    void panelPressOutsideClears();
    void deleteKeysOnlyAsk();
    void copyPasteKeys();
    void nudge();
    void nudgeCarriesChildrenAndStaysInside();
    void contextMenu();
    void panelContextMenu();
    void doubleClick();
    void drops_data();
    void drops();
    void dropPlacesAndAccepts();
};

// The press is 50 px right of a's left edge and that offset holds through the drag, so pointer x
// 253 asks for a left edge at 203. Vertically nothing changes, and y stays 0.
void TstCanvasInteraction::dragSnapsToNeighbour()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("a", "plain", 0, 0, 100, 40), inst("b", "plain", 205, 50, 100, 40)}, {});
    unthrottle(s.get());
    SceneMouse m(s.get());
    m.press(QPointF(50, 20));
    QVERIFY(s->isSnapDragActive());
    m.move(QPointF(150, 20));
    // Left edge at 203: b's left edge 2 px away beats the grid line 3 px away.
    m.move(QPointF(253, 20));
    QCOMPARE(posOf(s.get(), "a"), QPointF(205, 0));
    m.release(QPointF(253, 20));
    QVERIFY(!s->isSnapDragActive());
    // Both moves of the drag end up as one undo step, and the release has written the snapped
    // position into the instance.
    QCOMPARE(s->undoStack()->count(), 1);
    QCOMPARE(s->itemForInstance(QStringLiteral("a"))->instance().x, 205);
}

void TstCanvasInteraction::dragSnapsToArrangedNeighbour()
{
    // Widgets moved by one action (here an align) attract a drag that follows at their new place.
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("a", "plain", 0, 0, 100, 40), inst("b", "plain", 600, 50, 100, 40),
                      inst("c", "plain", 205, 600, 100, 40)},
                     {});
    unthrottle(s.get());
    s->itemForInstance(QStringLiteral("b"))->setSelected(true);
    s->itemForInstance(QStringLiteral("c"))->setSelected(true);
    s->alignSelection(0);
    // The align brings b from x 600 to 205, the left edge of c, which is the smaller of the two.
    // The drag below can snap to 205 only if the snap engine knows this new place.
    QCOMPARE(posOf(s.get(), "b"), QPointF(205, 50));
    s->clearSelection();
    SceneMouse m(s.get());
    m.press(QPointF(50, 20));
    m.move(QPointF(150, 20));
    m.move(QPointF(253, 20));
    QCOMPARE(posOf(s.get(), "a"), QPointF(205, 0));
    m.release(QPointF(253, 20));
    // Looks up b's old corner in the snap index. A leftover entry there would keep attracting
    // drags to a place where no widget stands.
    QCOMPARE(s->adsorbManager()->spatialIndex().query(QRectF(600, 50, 10, 10)).size(), 0);
}

void TstCanvasInteraction::dragEndsOnGrid_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QList<QPointF>>("ends"); // where the pointer lets go, pressed at (250, 220)
    const QList<QPointF> ends = {{253, 223},       {254, 224},     {255.5, 221.5}, {246.5, 216.5},
                                 {263.25, 239.75}, {281.3, 207.9}, {300, 260},     {212.5, 181.5},
                                 {250.5, 220.5},   {331.1, 287.7}, {267, 244},     {244.75, 228.25}};
    for (double zoom : {0.5, 1.0, 2.0})
        QTest::addRow("%d %%", int(zoom * 100)) << zoom << ends;
}

void TstCanvasInteraction::dragEndsOnGrid()
{
    QFETCH(double, zoom);
    QFETCH(QList<QPointF>, ends);
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    // The view supplies the zoom: the capture distance is measured in screen pixels, so the scene
    // needs a scaled view for the rows to differ. Being declared after the scene, it is destroyed
    // first.
    QGraphicsView view(s.get());
    view.scale(zoom, zoom);
    s->loadInstances({inst("a", "plain", 200, 200, 100, 40)}, {});
    unthrottle(s.get());
    for (const QPointF &end : ends) {
        // Puts the item back by hand, because the previous end left it elsewhere and the expected
        // value below counts from (200, 200).
        s->itemForInstance(QStringLiteral("a"))->setPos(200, 200);
        SceneMouse m(s.get());
        m.press(QPointF(250, 220));
        // The stop half way lets the last move start from an item that has already snapped. The
        // result must still follow from the press point alone, so rounding that adds up from move
        // to move would show here.
        m.move((QPointF(250, 220) + end) / 2);
        m.move(end);
        m.release(end);
        const QPointF p = posOf(s.get(), "a");
        // Unsnapped, the widget stands at 200 plus the pointer's travel; that is rounded to the
        // nearest multiple of 8. For the end (263.25, 239.75), x is 213.25, which gives 27 steps
        // or 216, and y is 219.75, which gives 27 steps or 216 as well.
        const QPointF expected(8 * std::round((200 + end.x() - 250) / 8), 8 * std::round((200 + end.y() - 220) / 8));
        QVERIFY2(
            p == expected,
            qPrintable(QStringLiteral("end (%1, %2): at (%3, %4)").arg(end.x()).arg(end.y()).arg(p.x()).arg(p.y())));
    }

    // A neighbour's top edge 3 scene pixels away holds y while x takes the grid; the capture
    // distance is 5 screen pixels, so at 200 % (2.5 scene pixels) the grid takes y too.
    s->loadInstances({inst("a", "plain", 200, 200, 100, 40), inst("b", "plain", 100, 298, 400, 40)}, {});
    unthrottle(s.get());
    SceneMouse m(s.get());
    m.press(QPointF(250, 220));
    m.move(QPointF(255, 260));
    m.move(QPointF(263, 321));
    m.release(QPointF(263, 321));
    const QPointF p = posOf(s.get(), "a");
    QCOMPARE(p.x(), 216.0);
    QCOMPARE(p.y(), zoom > 1 ? 304.0 : 298.0);
    QCOMPARE(s->itemForInstance(QStringLiteral("a"))->instance().y, int(p.y()));
}

void TstCanvasInteraction::dropAndResizeOnGrid_data()
{
    QTest::addColumn<double>("zoom");
    for (double zoom : {0.5, 1.0, 2.0})
        QTest::addRow("%d %%", int(zoom * 100)) << zoom;
}

void TstCanvasInteraction::dropAndResizeOnGrid()
{
    QFETCH(double, zoom);
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    QGraphicsView view(s.get());
    view.scale(zoom, zoom);
    QVERIFY(drop(s.get(), R"({"widgetId": "plain"})", QPointF(303.5, 205.25)));
    // A drop leaves the new widget selected, which is how the test finds it. With an empty
    // selection value(0) is null, so the next check reports the failure instead of a crash.
    const CanvasItem *dropped = static_cast<CanvasItem *>(s->selectedItems().value(0));
    QVERIFY(dropped);
    // The pointer was at fractional coordinates, yet the corner is on multiples of 8, and on the
    // same ones at each of the zoom levels.
    QCOMPARE(dropped->pos(), QPointF(248, 176));

    s->loadInstances({inst("a", "plain", 96, 96, 100, 40)}, {});
    CanvasItem *a = s->itemForInstance(QStringLiteral("a"));
    a->setSelected(true);
    SceneMouse m(s.get());
    m.press(QPointF(96, 96)); // the top-left handle
    m.move(QPointF(85.5, 90.25));
    m.release(QPointF(85.5, 90.25));
    QCOMPARE(a->pos(), QPointF(88, 88));
    // The size is held to the grid as well as the corner. Keeping the right edge at 196 would give
    // a width of 108; the expected 112 puts it at 200. The bottom edge stays at 136, since 88 + 48
    // is what it was.
    QCOMPARE(QSize(a->instance().width, a->instance().height), QSize(112, 48));

    // Without the grid a zoomed resize still stands on whole pixels.
    noSnapping(s.get());
    m.press(QPointF(88, 88));
    m.move(QPointF(80.5, 84.25));
    m.release(QPointF(80.5, 84.25));
    // std::round takes halves away from zero, so 80.5 becomes 81 and 84.25 becomes 84. The
    // instance stores integers, and the item has to stand on the same whole pixel.
    QCOMPARE(a->pos(), QPointF(std::round(80.5), std::round(84.25)));
    QCOMPARE(a->instance().x, int(a->pos().x()));
}

void TstCanvasInteraction::dragKeepsInsideCanvas()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("a", "plain", 0, 0, 100, 40), inst("b", "plain", 200, 100, 100, 40)}, {});
    unthrottle(s.get());
    s->itemForInstance(QStringLiteral("b"))->setSelected(true);
    SceneMouse m(s.get());
    m.press(QPointF(50, 20)); // a joins? no: a press on an unselected item selects it alone
    m.move(QPointF(2000, 2000));
    const QPointF a = posOf(s.get(), "a");
    // The canvas is 1024 by 600, so a widget of 100 by 40 can go no further than (924, 560). Just
    // the upper bound is checked because snapping is on here and may settle the widget before the
    // edge: 924 is no multiple of 8.
    QVERIFY2(a.x() <= 924 && a.y() <= 560, qPrintable(QStringLiteral("%1,%2").arg(a.x()).arg(a.y())));
    m.move(QPointF(-500, -500));
    QCOMPARE(posOf(s.get(), "a"), QPointF(0, 0));
    m.release(QPointF(-500, -500));
    // The group of two keeps its shape at the edge, and no member leaves the canvas.
    s->itemForInstance(QStringLiteral("a"))->setPos(10, 10);
    s->clearSelection();
    s->itemForInstance(QStringLiteral("a"))->setSelected(true);
    s->itemForInstance(QStringLiteral("b"))->setSelected(true);
    m.press(QPointF(20, 20));
    // The pointer travels 320 px to the left, but a has just 10 px of room. The whole selection
    // gets the shortened shift, so b goes from 200 to 190; limiting each widget by itself would
    // let b run on and change the distance.
    m.move(QPointF(-300, 20));
    QCOMPARE(posOf(s.get(), "a").x(), 0.0);
    QCOMPARE(posOf(s.get(), "b").x(), 190.0);
    m.release(QPointF(-300, 20));
}

void TstCanvasInteraction::dragCarriesChildren()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    WidgetInstance c = inst("c", "container", 100, 100, 200, 150);
    WidgetInstance k = inst("k", "plain", 120, 120, 50, 30, QStringLiteral("c"));
    // Puts the child above its container. The press at (250, 200) misses the child, which covers
    // (120, 120) to (170, 150), so it is the container that gets dragged.
    k.zOrder = 1;
    s->loadInstances({c, k}, {});
    noSnapping(s.get());
    unthrottle(s.get());
    SceneMouse m(s.get());
    m.press(QPointF(250, 200));
    m.move(QPointF(265, 210));
    m.move(QPointF(280, 220));
    QCOMPARE(posOf(s.get(), "c"), QPointF(130, 120));
    // The child's position is in canvas coordinates, not relative to the container, so it has to
    // be moved along explicitly. Both shift by (30, 20).
    QCOMPARE(posOf(s.get(), "k"), QPointF(150, 140));
    m.release(QPointF(280, 220));
    QCOMPARE(s->undoStack()->count(), 1);
    // The step counts the carried child too, and undoing it brings both widgets back together.
    QCOMPARE(s->undoStack()->text(0), QStringLiteral("移动 2 个元素"));
    s->undoStack()->undo();
    QCOMPARE(posOf(s.get(), "k"), QPointF(120, 120));
}

void TstCanvasInteraction::dragTakesWholeGroup()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({group("g", 100, 100, 300, 40), inst("a", "plain", 100, 100, 100, 40, "g"),
                      inst("b", "plain", 300, 100, 100, 40, "g"), inst("o", "plain", 600, 300, 50, 50)},
                     {});
    noSnapping(s.get());
    unthrottle(s.get());
    SceneMouse m(s.get());
    // The press lands on a, a member of the group. It has to select the other member and the group
    // itself before the first move, or they would stay behind.
    m.press(QPointF(150, 120));
    QVERIFY(s->itemForInstance(QStringLiteral("b"))->isSelected());
    QVERIFY(s->itemForInstance(QStringLiteral("g"))->isSelected());
    m.move(QPointF(160, 130));
    m.move(QPointF(170, 150));
    m.release(QPointF(170, 150));
    QCOMPARE(posOf(s.get(), "a"), QPointF(120, 130));
    QCOMPARE(posOf(s.get(), "b"), QPointF(320, 130));
    QCOMPARE(posOf(s.get(), "g"), QPointF(120, 130));
    QCOMPARE(posOf(s.get(), "o"), QPointF(600, 300));
    // Two members and the group make three; the group's own rectangle is moved and recorded like
    // the widgets. The widget o has no parent in the group and stays put.
    QCOMPARE(s->undoStack()->text(0), QStringLiteral("移动 3 个元素"));
}

void TstCanvasInteraction::dragConfinedToTabPage()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    WidgetInstance t = inst("t", "tabs", 100, 100, 300, 200);
    WidgetInstance k = inst("k", "plain", 120, 160, 50, 30, QStringLiteral("t"));
    // Assigns the child to the first tab page. The page's area, not the whole tab widget, then
    // limits the drag.
    k.tabIndex = 0;
    k.zOrder = 1;
    s->loadInstances({t, k}, {});
    noSnapping(s.get());
    unthrottle(s.get());
    SceneMouse m(s.get());
    m.press(QPointF(140, 170));
    m.move(QPointF(140, 120));
    m.move(QPointF(0, 70));
    QCOMPARE(posOf(s.get(), "k"), QPointF(100, 144)); // 44 px of tab bar stay free
    m.move(QPointF(900, 900));
    // The tab widget spans x 100 to 400 and y 100 to 300. Taking off the child's 50 by 30 leaves
    // (350, 270) as the furthest corner.
    QCOMPARE(posOf(s.get(), "k"), QPointF(350, 270));
    m.release(QPointF(900, 900));
    QCOMPARE(s->itemForInstance(QStringLiteral("k"))->instance().y, 270);
}

void TstCanvasInteraction::snapLineMovesWholeSelection()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("a", "plain", 0, 0, 100, 40), inst("b", "plain", 200, 0, 100, 40)}, {});
    noSnapping(s.get());
    unthrottle(s.get());
    // The snap line is a target of its own and still captures after noSnapping.
    s->setSnapLine(QLineF(0, 300, 1024, 300));
    s->itemForInstance(QStringLiteral("a"))->setSelected(true);
    s->itemForInstance(QStringLiteral("b"))->setSelected(true);
    SceneMouse m(s.get());
    m.press(QPointF(50, 20));
    m.move(QPointF(50, 100));
    // The pointer asks for a top edge at 257. The bottom edge at 297 is 3 px short of the line at
    // 300, so the whole selection moves 3 px further, to 260.
    m.move(QPointF(50, 277)); // a's bottom edge at 297
    QCOMPARE(posOf(s.get(), "a").y(), 260.0);
    QCOMPARE(posOf(s.get(), "b").y(), 260.0);
    QVERIFY(s->guideLineCount() > 0);
    m.release(QPointF(50, 277));
    // Guides belong to the running drag. The release has to take them away, or they would stay on
    // the canvas.
    QCOMPARE(s->guideLineCount(), 0);
}

void TstCanvasInteraction::escapeCancels()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    WidgetInstance k = inst("k", "plain", 120, 120, 50, 30, QStringLiteral("c"));
    k.zOrder = 1;
    s->loadInstances({inst("c", "container", 100, 100, 200, 150), k}, {});
    unthrottle(s.get());
    SceneMouse m(s.get());
    m.press(QPointF(250, 200));
    m.move(QPointF(300, 260));
    // Makes sure that the container really moved its child, so the position checks after Escape
    // prove a restore and not just a drag that never began.
    QVERIFY(posOf(s.get(), "k") != QPointF(120, 120));
    sendKey(s.get(), Qt::Key_Escape);
    QVERIFY(!s->isSnapDragActive());
    QCOMPARE(posOf(s.get(), "c"), QPointF(100, 100));
    QCOMPARE(posOf(s.get(), "k"), QPointF(120, 120));
    // Qt's own move has stopped too, and the release records nothing.
    m.move(QPointF(400, 300));
    QCOMPARE(posOf(s.get(), "c"), QPointF(100, 100));
    m.release(QPointF(400, 300));
    QCOMPARE(s->undoStack()->count(), 0);
}

void TstCanvasInteraction::rightPressThenHover()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("a", "plain", 0, 0, 100, 40)}, {});
    unthrottle(s.get());
    s->itemForInstance(QStringLiteral("a"))->setSelected(true);
    SceneMouse m(s.get());
    // The widget is selected and under the pointer, the same situation in which a left press would
    // start a drag. If the right press started one, the first hover would carry the widget off by
    // (250, 280).
    m.press(QPointF(50, 20), Qt::RightButton);
    QVERIFY(!s->isSnapDragActive());
    // The menu took the release; the pointer now wanders without a button.
    m.hover(QPointF(300, 300));
    m.hover(QPointF(500, 400));
    QCOMPARE(posOf(s.get(), "a"), QPointF(0, 0));
    QCOMPARE(s->undoStack()->count(), 0);
}

void TstCanvasInteraction::ctrlRubberBandStartsNoDrag()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("a", "plain", 0, 0, 100, 40)}, {});
    unthrottle(s.get());
    s->itemForInstance(QStringLiteral("a"))->setSelected(true);
    SceneMouse m(s.get());
    // The press is on empty canvas while a is selected, and Ctrl keeps that selection. A selected
    // widget alone must not be enough to start a drag; otherwise the band would pull a along by
    // (100, 50).
    m.press(QPointF(500, 500), Qt::LeftButton, Qt::ControlModifier);
    QVERIFY(!s->isSnapDragActive());
    QVERIFY(s->itemForInstance(QStringLiteral("a"))->isSelected());
    m.move(QPointF(600, 550), Qt::ControlModifier);
    QCOMPARE(posOf(s.get(), "a"), QPointF(0, 0));
    m.release(QPointF(600, 550));
    QCOMPARE(s->undoStack()->count(), 0);
}

void TstCanvasInteraction::lostGrabEndsDrag()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("a", "plain", 0, 0, 100, 40)}, {});
    noSnapping(s.get());
    unthrottle(s.get());
    SceneMouse m(s.get());
    m.press(QPointF(50, 20));
    m.move(QPointF(90, 60));
    // Takes the mouse away from the item in the middle of the drag. The next move has to notice
    // this and close the drag at the last position, (40, 40), instead of following the pointer.
    s->itemForInstance(QStringLiteral("a"))->ungrabMouse();
    m.move(QPointF(200, 200));
    QVERIFY(!s->isSnapDragActive());
    QCOMPARE(posOf(s.get(), "a"), QPointF(40, 40));
    QCOMPARE(s->undoStack()->count(), 1); // what was moved stays as one step
    // A release that never came: the next move without a button ends a new drag as well.
    m.release(QPointF(200, 200));
    m.press(QPointF(60, 60));
    m.move(QPointF(70, 60));
    // The button is no longer down, so this ends the drag without moving the widget: it stays at
    // (50, 40), where the move by 10 px had put it.
    m.hover(QPointF(400, 400));
    QVERIFY(!s->isSnapDragActive());
    QCOMPARE(posOf(s.get(), "a"), QPointF(50, 40));
}

// A plain click must select without filling the undo stack with an empty step.
void TstCanvasInteraction::pressWithoutMovePushesNothing()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("a", "plain", 0, 0, 100, 40)}, {});
    SceneMouse m(s.get());
    m.press(QPointF(50, 20));
    m.release(QPointF(50, 20));
    QCOMPARE(s->undoStack()->count(), 0);
    QVERIFY(s->itemForInstance(QStringLiteral("a"))->isSelected());
}

void TstCanvasInteraction::resizePushesOnlyResize()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("a", "plain", 100, 100, 100, 40)}, {});
    noSnapping(s.get());
    unthrottle(s.get());
    s->itemForInstance(QStringLiteral("a"))->setSelected(true);
    SceneMouse m(s.get());
    m.press(QPointF(100, 100)); // the top-left handle
    // The handle lies on the widget's corner, where a drag could start as well. The handle has to
    // win, or one gesture would both move and resize.
    QVERIFY(!s->isSnapDragActive());
    m.move(QPointF(90, 95));
    m.release(QPointF(90, 95));
    // Pulling the top-left handle changes the position too, but this is part of the resize step
    // and adds no separate move step.
    QCOMPARE(s->undoStack()->count(), 1);
    QCOMPARE(s->undoStack()->text(0), QStringLiteral("缩放元素"));
    QCOMPARE(posOf(s.get(), "a"), QPointF(90, 95));
}

void TstCanvasInteraction::dragInsideBarPage()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::GlobalWidgetPage));
    WidgetInstance bar = inst("bar", "globalbox", 0, 0, 1024, 60);
    bar.properties.insert(QStringLiteral("position"), QStringLiteral("top"));
    WidgetInstance k = inst("k", "plain", 100, 10, 50, 30, "bar");
    k.zOrder = 1;
    // On this page the widgets go into the second list; the first stays empty.
    s->loadInstances({}, {bar, k});
    noSnapping(s.get());
    unthrottle(s.get());
    SceneMouse m(s.get());
    m.press(QPointF(120, 20));
    QVERIFY(s->isSnapDragActive());
    m.move(QPointF(130, 200));
    // The pointer asks for (110, 190). The bar is 60 px high and the child 30 px, so y ends at 30
    // while x is free to follow. The bar itself must not move when its child is dragged.
    QCOMPARE(posOf(s.get(), "k"), QPointF(110, 30)); // kept inside the bar
    m.release(QPointF(130, 200));
    QCOMPARE(posOf(s.get(), "bar"), QPointF(0, 0));
}

void TstCanvasInteraction::guidesOfResult()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    // The result is filled in by hand, so the drawing rules are tested without the snap engine. An
    // axis shows its guides only when it was captured, empty entries are skipped, and each call
    // replaces the lines of the call before.
    SnapResult r;
    r.snappedX = true;
    r.verticalGuides = {50.0, std::nullopt, 70.0};
    r.horizontalGuides = {20.0, 20.0, 20.0}; // not captured: not shown
    s->showSnapGuides(r);
    QCOMPARE(s->guideLineCount(), 2);
    r.verticalGuides = {-3.0, std::nullopt, std::nullopt}; // a capture left of the canvas
    s->showSnapGuides(r);
    QCOMPARE(s->guideLineCount(), 0);
    r.snappedY = true;
    s->showSnapGuides(r);
    // The vertical guide at -3 still adds nothing, while the three horizontal guides at 20 are
    // drawn one by one although they coincide.
    QCOMPARE(s->guideLineCount(), 3);
    s->clearSnapGuides();
    QCOMPARE(s->guideLineCount(), 0);
}

void TstCanvasInteraction::hoverShowsNoGuides()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("a", "plain", 0, 0, 100, 40), inst("b", "plain", 103, 0, 100, 40)}, {});
    s->itemForInstance(QStringLiteral("a"))->setSelected(true);
    // Confirms that a capture is available at this position, with a's right edge at 100 just 3 px
    // from b. The missing guides below are therefore due to the hover, not to a lack of targets.
    // Asking for the snapped position does not draw any either.
    QVERIFY(s->snapPosition(s->itemForInstance(QStringLiteral("a")), QPointF(0, 0)).snappedX);
    SceneMouse m(s.get());
    m.hover(QPointF(600, 400));
    QCOMPARE(s->guideLineCount(), 0);
}

void TstCanvasInteraction::panelPressOutsideClears()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::NotificationPanel, QSize(400, 300)));
    s->loadInstances({inst("root", "panel", 0, 0, 200, 100), inst("a", "plain", 10, 10, 50, 20, "root")}, {});
    s->itemForInstance(QStringLiteral("a"))->setSelected(true);
    // Set up after the selection was made, so the count holds just the signals of the press.
    QSignalSpy changed(s.get(), &CanvasScene::canvasChanged);
    SceneMouse m(s.get());
    // The root panel ends at (200, 100) and the canvas goes on to (400, 300). A press in the
    // margin around the panel clears the selection and reports that once.
    m.press(QPointF(350, 250));
    QVERIFY(s->selectedItems().isEmpty());
    QCOMPARE(changed.count(), 1);
    QVERIFY(!s->isSnapDragActive());
}

void TstCanvasInteraction::deleteKeysOnlyAsk()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("a", "plain", 0, 0, 100, 40)}, {});
    s->itemForInstance(QStringLiteral("a"))->setSelected(true);
    QSignalSpy del(s.get(), &CanvasScene::deleteRequested);
    for (int key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        del.clear();
        sendKey(s.get(), key);
        QCOMPARE(del.count(), 1);
        // The scene only emits the request and leaves the widget and the undo stack alone;
        // deleting is up to whoever receives the signal.
        QVERIFY(s->itemForInstance(QStringLiteral("a")));
        QCOMPARE(s->undoStack()->count(), 0);
    }
    s->clearSelection();
    sendKey(s.get(), Qt::Key_Delete);
    // The count was 1 after Backspace, as it is cleared for each key. The request is sent even
    // with nothing selected.
    QCOMPARE(del.count(), 2);
}

void TstCanvasInteraction::copyPasteKeys()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    QSignalSpy copy(s.get(), &CanvasScene::copyRequested);
    QSignalSpy paste(s.get(), &CanvasScene::pasteRequested);
    sendKey(s.get(), Qt::Key_C, Qt::ControlModifier);
    sendKey(s.get(), Qt::Key_V, Qt::ControlModifier);
    // Without Ctrl the letter must not copy, so the count below stays at 1.
    sendKey(s.get(), Qt::Key_C);
    QCOMPARE(copy.count(), 1);
    QCOMPARE(paste.count(), 1);
}

void TstCanvasInteraction::nudge()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("a", "plain", 16, 16, 100, 40)}, {});
    sendKey(s.get(), Qt::Key_Right); // nothing selected: no step
    QCOMPARE(s->undoStack()->count(), 0);
    s->itemForInstance(QStringLiteral("a"))->setSelected(true);
    // Under the default grid, a nudge is still exact.
    sendKey(s.get(), Qt::Key_Right);
    QCOMPARE(posOf(s.get(), "a"), QPointF(17, 16));
    // Shift makes the step 10 px instead of 1, so y goes from 16 to 26.
    sendKey(s.get(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(posOf(s.get(), "a"), QPointF(17, 26));
    sendKey(s.get(), Qt::Key_Left);
    sendKey(s.get(), Qt::Key_Up);
    QCOMPARE(posOf(s.get(), "a"), QPointF(16, 25));
    // Nudges of one selection are one step.
    QCOMPARE(s->undoStack()->count(), 1);
    // The four nudges add up to (0, 9). Undo takes them back in one go, in the item and in its
    // instance, and redo goes straight to the sum.
    s->undoStack()->undo();
    QCOMPARE(posOf(s.get(), "a"), QPointF(16, 16));
    QCOMPARE(s->itemForInstance(QStringLiteral("a"))->instance().y, 16);
    s->undoStack()->redo();
    QCOMPARE(posOf(s.get(), "a"), QPointF(16, 25));
}

void TstCanvasInteraction::nudgeCarriesChildrenAndStaysInside()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("c", "container", 918, 100, 100, 100), inst("k", "plain", 930, 120, 20, 20, "c")}, {});
    s->itemForInstance(QStringLiteral("c"))->setSelected(true);
    sendKey(s.get(), Qt::Key_Down);
    QCOMPARE(posOf(s.get(), "k"), QPointF(930, 121));
    // The step is 10 px but the container's right edge is at 1018 of 1024, so it is cut to 6. The
    // child gets the same 6 px and keeps its place in the container.
    sendKey(s.get(), Qt::Key_Right, Qt::ShiftModifier); // 6 px to the edge
    QCOMPARE(posOf(s.get(), "c"), QPointF(924, 101));
    QCOMPARE(posOf(s.get(), "k"), QPointF(936, 121));
    const int steps = s->undoStack()->count();
    sendKey(s.get(), Qt::Key_Right);
    QCOMPARE(posOf(s.get(), "c"), QPointF(924, 101));
    // At the edge there is no room left. A nudge that moves nothing must not leave a step to undo.
    QCOMPARE(s->undoStack()->count(), steps);
}

void TstCanvasInteraction::contextMenu()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances(
        {inst("a", "plain", 0, 0, 100, 40), inst("b", "plain", 200, 0, 100, 40), group("g", 400, 0, 100, 40)}, {});
    s->itemForInstance(QStringLiteral("a"))->setSelected(true);
    // A right click on an unselected widget selects it alone.
    std::unique_ptr<QMenu> menu(s->buildContextMenu(QPointF(250, 20)));
    QCOMPARE(entries(menu.get()), (QStringList{"复制", "粘贴", "剪切", "删除", "-", "上移", "下移", "置顶", "置底", "-",
                                               "组合", "取消组合", "-", "动作绑定", "变量绑定"}));
    QCOMPARE(s->selectedItems().size(), 1);
    QVERIFY(s->itemForInstance(QStringLiteral("b"))->isSelected());
    QVERIFY(!entry(menu.get(), "组合")->isEnabled());
    QSignalSpy bind(s.get(), &CanvasScene::variableBindingRequested);
    entry(menu.get(), "变量绑定")->trigger();
    QCOMPARE(bind.count(), 1);
    // The signal carries the id of the clicked widget, not of a, which was selected before.
    QCOMPARE(bind.at(0).at(0).toString(), QStringLiteral("b"));
    // On a widget of the selection the selection stays; two plain widgets can be grouped.
    s->itemForInstance(QStringLiteral("a"))->setSelected(true);
    menu.reset(s->buildContextMenu(QPointF(50, 20)));
    QCOMPARE(s->selectedItems().size(), 2);
    QVERIFY(entry(menu.get(), "组合")->isEnabled());
    QVERIFY(!entry(menu.get(), "取消组合")->isEnabled());
    // Binding works on a single widget, so a selection of two turns it off.
    QVERIFY(!entry(menu.get(), "动作绑定")->isEnabled());
    QSignalSpy grouped(s.get(), &CanvasScene::groupRequested);
    entry(menu.get(), "组合")->trigger();
    QCOMPARE(grouped.count(), 1);
    // With a group in the selection it offers ungrouping instead.
    s->itemForInstance(QStringLiteral("g"))->setSelected(true);
    menu.reset(s->buildContextMenu(QPointF(450, 20)));
    QVERIFY(!entry(menu.get(), "组合")->isEnabled());
    QVERIFY(entry(menu.get(), "取消组合")->isEnabled());
    // Empty canvas keeps the selection.
    menu.reset(s->buildContextMenu(QPointF(800, 500)));
    QCOMPARE(s->selectedItems().size(), 3);
    s->clearSelection();
    menu.reset(s->buildContextMenu(QPointF(800, 500)));
    for (const char *needsSelection : {"复制", "剪切", "删除", "上移", "下移", "置顶", "置底", "组合", "取消组合", "动作绑定", "变量绑定"})
        QVERIFY2(!entry(menu.get(), needsSelection)->isEnabled(), needsSelection);
    // Paste only with something to paste: widgets the scene holds or a widget document on the clipboard.
    QGuiApplication::clipboard()->clear();
    s->setHeldInstances({});
    menu.reset(s->buildContextMenu(QPointF(800, 500)));
    QVERIFY(!entry(menu.get(), "粘贴")->isEnabled());
    // Allocated on the heap because the clipboard takes ownership of it.
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kWidgetInstancesMimeType), widgetInstancesToClipboard({inst("c", "plain", 0, 0, 10, 10)}));
    QGuiApplication::clipboard()->setMimeData(mime);
    menu.reset(s->buildContextMenu(QPointF(800, 500)));
    QVERIFY(entry(menu.get(), "粘贴")->isEnabled());
    QGuiApplication::clipboard()->clear();
    s->setHeldInstances({inst("c", "plain", 0, 0, 10, 10)});
    menu.reset(s->buildContextMenu(QPointF(800, 500)));
    QVERIFY(entry(menu.get(), "粘贴")->isEnabled());
}

void TstCanvasInteraction::panelContextMenu()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::NotificationPanel, QSize(400, 300)));
    s->loadInstances({inst("root", "panel", 0, 0, 200, 100)}, {});
    // The click is outside the root panel, but the binding entry still stands for the root, as the
    // signal below shows.
    std::unique_ptr<QMenu> menu(s->buildContextMenu(QPointF(350, 250)));
    QCOMPARE(entries(menu.get()), (QStringList{"动作绑定", "-", "粘贴"}));
    // Holds only while the clipboard has no widget document on it; contextMenu leaves it cleared.
    QVERIFY(!entry(menu.get(), "粘贴")->isEnabled());
    QSignalSpy bind(s.get(), &CanvasScene::widgetBindingRequested);
    entry(menu.get(), "动作绑定")->trigger();
    QCOMPARE(bind.at(0).at(0).toString(), QStringLiteral("root"));
    s->setHeldInstances({inst("x", "plain")});
    menu.reset(s->buildContextMenu(QPointF(350, 250)));
    QVERIFY(entry(menu.get(), "粘贴")->isEnabled());
}

void TstCanvasInteraction::doubleClick()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("a", "plain", 0, 0, 100, 40)}, {});
    QSignalSpy bind(s.get(), &CanvasScene::widgetBindingRequested);
    SceneMouse m(s.get());
    m.send(QEvent::GraphicsSceneMouseDoubleClick, QPointF(50, 20), Qt::LeftButton, Qt::NoModifier);
    m.send(QEvent::GraphicsSceneMouseDoubleClick, QPointF(500, 300), Qt::LeftButton, Qt::NoModifier);
    // One signal after two double clicks: on an ordinary canvas the click beside the widgets asks
    // for nothing. On a panel such a click stands for the root, as checked below.
    QCOMPARE(bind.count(), 1);
    QCOMPARE(bind.at(0).at(0).toString(), QStringLiteral("a"));

    std::unique_ptr<CanvasScene> panel(f.scene(CanvasScene::NotificationPanel, QSize(400, 300)));
    panel->loadInstances({inst("root", "panel", 0, 0, 200, 100)}, {});
    QSignalSpy panelBind(panel.get(), &CanvasScene::widgetBindingRequested);
    SceneMouse pm(panel.get());
    pm.send(QEvent::GraphicsSceneMouseDoubleClick, QPointF(350, 250), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(panelBind.count(), 1);
    QCOMPARE(panelBind.at(0).at(0).toString(), QStringLiteral("root"));
}

void TstCanvasInteraction::drops_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("accepted");
    // Unknown keys are ignored; what counts is a widgetId that the library has. The rows after
    // this one must be refused without an undo step.
    QTest::newRow("known type") << QByteArray(R"({"widgetId": "plain", "extra": 1})") << true;
    QTest::newRow("empty type id") << QByteArray(R"({"widgetId": ""})") << false;
    QTest::newRow("type the library lacks") << QByteArray(R"({"widgetId": "nosuch"})") << false;
    QTest::newRow("screen-type widget") << QByteArray(R"({"widgetId": "panel"})") << false;
    QTest::newRow("not JSON") << QByteArray("plain") << false;
    QTest::newRow("an array") << QByteArray(R"(["plain"])") << false;
    QTest::newRow("empty object") << QByteArray("{}") << false;
}

void TstCanvasInteraction::drops()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, accepted);
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    QCOMPARE(drop(s.get(), data, QPointF(300, 200)), accepted);
    QCOMPARE(s->undoStack()->count(), accepted ? 1 : 0);
}

void TstCanvasInteraction::dropPlacesAndAccepts()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    // Entering is decided by the data format alone. The same empty object is refused as a drop in
    // drops().
    QVERIFY(drop(s.get(), "{}", QPointF(10, 10), QEvent::GraphicsSceneDragEnter));
    QMimeData other;
    other.setText(QStringLiteral("x"));
    QGraphicsSceneDragDropEvent e(QEvent::GraphicsSceneDragMove);
    e.setMimeData(&other);
    e.setProposedAction(Qt::CopyAction);
    // The reverse of the helper above: starting out accepted, the event can end up refused only if
    // the scene turned it down.
    e.setAccepted(true);
    QCoreApplication::sendEvent(s.get(), &e);
    QVERIFY(!e.isAccepted());

    noSnapping(s.get());
    QVERIFY(drop(s.get(), R"({"widgetId": "plain"})", QPointF(300, 200)));
    const QList<QGraphicsItem *> sel = s->selectedItems();
    QCOMPARE(sel.size(), 1);
    const WidgetInstance &i = static_cast<CanvasItem *>(sel.first())->instance();
    // The widget is centred on the pointer with its default size of 120 by 60: 300 - 60 gives x
    // 240 and 200 - 30 gives y 170. With snapping off nothing rounds these.
    QCOMPARE(QRect(i.x, i.y, i.width, i.height), QRect(240, 170, 120, 60));
    QCOMPARE(i.name, QStringLiteral("plain_1"));
    QCOMPARE(s->undoStack()->text(0), QStringLiteral("添加 plain"));
}

// Supplies main with the application object that the views, menus and clipboard need. The moc file
// has to be included after the class because the class is declared in this source file and not in
// a header.
QTEST_MAIN(TstCanvasInteraction)
#include "tst_canvasinteraction.moc"
