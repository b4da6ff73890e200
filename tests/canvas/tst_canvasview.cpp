// The view and the screen tab, page painting by pixel probes, the status-bar overlay, and drags
// through a shown CanvasView with the button held.
#include "canvasfixture.h"
#include "sceneinput.h"

#include "canvas/canvasview.h"
#include "canvas/screentab.h"
#include "foundation/designerpalette.h"
#include "widgetlib/screentyperegistry.h"

#include <QApplication>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace
{

// Compares the red, green and blue channels one by one and leaves alpha out. With the default
// tolerance of 3, (24,24,43) matches (27,21,43) but not (28,24,43); a tolerance of 0 asks for an
// exact match.
bool near(QColor a, QColor b, int tol = 3)
{
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
}

QString rgb(QColor c)
{
    return QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Sends a synthetic wheel turn to the middle of the widget. Pass the viewport, not the view,
// because that is where a scroll area receives wheel input. sendEvent delivers synchronously, so
// callers can check the result on the next line.
void wheel(QWidget *w, int delta, Qt::KeyboardModifiers mods)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// b is the button that changed and held is the state after the event. A press therefore names the
// left button in both, a move has NoButton with left still held, and a release has the left button
// with nothing held. Both local and global positions are filled in from the same viewport point.
void viewMouse(QWidget *vp, QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(p), vp->mapToGlobal(QPointF(p)), b, held, mods);
    QApplication::sendEvent(vp, &e);
}

int countColour(const QImage &img, QColor c, int tol = 12)
{
    int n = 0;
    // near() returns a bool, so each match adds 1. Passing a tolerance of 0 and comparing the
    // count with width times height proves that a region is one flat colour.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += near(img.pixelColor(x, y), c, tol);
    return n;
}

ScreenTypeInfo screenType(const QString &id, bool independent, bool statusBar)
{
    ScreenTypeInfo t;
    t.id = id;
    t.widgetId = id;
    t.hasIndependentCanvas = independent;
    t.isStatusBar = statusBar;
    return t;
}

} // namespace

// Qt Test calls the private slots in declaration order. Each test builds its own scene, view or
// tab, so the tests share nothing but process-wide singletons such as the screen type registry.
class TstCanvasView : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void zoom();
    void dragThroughView();
    void ctrlRubberBandThroughView();
    void ordinaryBackgroundAndGrid();
    void gridThinsOut();
    void panelBody();
    void globalPageShade();
    void outlines();
    void movedItemRepaintsBothPlaces();
    void statusBarOverlay();
    void tabBuildsPage();
    void tabSaves();
};

// Runs once before the other slots, and the registrations last for the whole process. The two
// flags drive the tab tests: independent alone gives a notification panel, independent plus status
// bar gives a global widget page, and neither gives a page that leaves out the global widgets.
void TstCanvasView::initTestCase()
{
    ScreenTypeRegistry::instance().registerType(screenType(QStringLiteral("t_panel"), true, false));
    ScreenTypeRegistry::instance().registerType(screenType(QStringLiteral("t_bar"), true, true));
    ScreenTypeRegistry::instance().registerType(screenType(QStringLiteral("t_page"), false, false));
}

void TstCanvasView::zoom()
{
    CanvasView view;
    QGraphicsScene scene(0, 0, 4000, 4000);
    view.setScene(&scene);
    view.resize(400, 300);
    // Three notches at a step of 1.15 give 1.15 cubed = 1.5209, shown as 152%. One step down from
    // 100% is 1 / 1.15 = 0.8696, shown as 87%.
    for (int i = 0; i < 3; ++i)
        wheel(view.viewport(), 120, Qt::ControlModifier);
    QCOMPARE(view.zoomText(), QStringLiteral("152%"));
    QTest::keyClick(&view, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(view.zoomText(), QStringLiteral("100%"));
    wheel(view.viewport(), 0, Qt::ControlModifier); // zero zooms out
    QCOMPARE(view.zoomText(), QStringLiteral("87%"));
    view.resetZoom();
    // Read after the zoom is reset, so that the value belongs to the 100% scale. At that scale the
    // 4000 unit scene is far taller than the 300 pixel view, which leaves room to scroll down.
    const int before = view.verticalScrollBar()->value();
    wheel(view.viewport(), -120, Qt::NoModifier);
    QCOMPARE(view.zoom(), 1.0);
    QVERIFY(view.verticalScrollBar()->value() > before);
    // Bounded at both ends.
    for (int i = 0; i < 60; ++i)
        view.zoomOut();
    QVERIFY(qFuzzyCompare(view.zoom(), CanvasView::minimumZoom));
    QCOMPARE(view.zoomText(), QStringLiteral("5%"));
    // This climb starts from the lower bound, not from 100%. Going from 5% to 3200% is a factor of
    // 640, about 47 steps of 1.15, so 80 steps are enough to run into the upper limit.
    for (int i = 0; i < 80; ++i)
        view.zoomIn();
    QVERIFY(qFuzzyCompare(view.zoom(), CanvasView::maximumZoom));
    QCOMPARE(view.zoomText(), QStringLiteral("3200%"));
}

void TstCanvasView::dragThroughView()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("a", "plain", 0, 0, 100, 40), inst("b", "plain", 205, 50, 100, 40)}, {});
    AdsorbConfig config = s->adsorbManager()->config();
    // The moves below are sent in a tight loop with no time between them. A zero interval keeps
    // the throttle from holding any of them back, above all the last one, whose position is
    // checked.
    config.moveThrottleMs = 0;
    s->adsorbManager()->setConfig(config);
    CanvasView view;
    view.setScene(s.get());
    view.resize(1200, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QWidget *vp = view.viewport();
    // Mapped only once the window is exposed, because showing and sizing the view settles where
    // the scene sits in the viewport. The point is the centre of a, so the press grabs that item.
    const QPoint start = view.mapFromScene(QPointF(50, 20));
    viewMouse(vp, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(s->isSnapDragActive());
    for (int dx = 20; dx <= 200; dx += 20)
        viewMouse(vp, QEvent::MouseMove, start + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
    // Left edge at 203: b's left edge 2 px away beats the grid line 3 px away.
    viewMouse(vp, QEvent::MouseMove, start + QPoint(203, 0), Qt::NoButton, Qt::LeftButton);
    // Checked while the button is still down, so the snap has to act during the drag and not just
    // on release. Without it the item would stand at 203.
    QCOMPARE(s->itemForInstance(QStringLiteral("a"))->pos(), QPointF(205, 0));
    viewMouse(vp, QEvent::MouseButtonRelease, start + QPoint(203, 0), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!s->isSnapDragActive());
    // The press, eleven moves and release together make a single undo step, and no guide line
    // outlives the drag.
    QCOMPARE(s->undoStack()->count(), 1);
    QCOMPARE(s->guideLineCount(), 0);
}

void TstCanvasView::ctrlRubberBandThroughView()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->loadInstances({inst("a", "plain", 0, 0, 100, 40), inst("b", "plain", 400, 300, 100, 40)}, {});
    unthrottle(s.get());
    // With a already selected, a Ctrl press wrongly taken as the start of an item drag would have
    // something to move, which the position check below would show.
    s->itemForInstance(QStringLiteral("a"))->setSelected(true);
    CanvasView view;
    view.setScene(s.get());
    view.resize(1200, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QWidget *vp = view.viewport();
    // Empty canvas between the two items. The band runs from (350,250) to (550,400) and encloses
    // b, which spans 400 to 500 by 300 to 340, while a lies wholly outside it.
    const QPoint start = view.mapFromScene(QPointF(350, 250));
    viewMouse(vp, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    QVERIFY(!s->isSnapDragActive());
    viewMouse(vp, QEvent::MouseMove, start + QPoint(200, 150), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    viewMouse(vp, QEvent::MouseButtonRelease, start + QPoint(200, 150), Qt::LeftButton, Qt::NoButton,
              Qt::ControlModifier);
    QCOMPARE(s->itemForInstance(QStringLiteral("a"))->pos(), QPointF(0, 0));
    QVERIFY(s->itemForInstance(QStringLiteral("b"))->isSelected());
    QCOMPARE(s->undoStack()->count(), 0);
}

void TstCanvasView::ordinaryBackgroundAndGrid()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::OrdinaryScreen, QSize(200, 100)));
    s->setBackgroundColor(QColor(0, 0, 40));
    SnapSettings grid;
    grid.showGrid = true;
    s->setSnapSettings(grid);
    // Rendered 40 pixels wider and taller than the 200 x 100 canvas, so that the area beyond its
    // edges can be probed too. The probe at (12,12) falls midway between grid points at 8 and 16.
    const QImage img = renderScene(s.get(), QSize(240, 140));
    QVERIFY2(near(img.pixelColor(12, 12), QColor(0, 0, 40)), qPrintable(rgb(img.pixelColor(12, 12))));
    const QColor dot = DesignerPalette::instance()->color(QStringLiteral("canvas.gridDot"));
    // Searches a 4 x 4 window around the grid point (8,16) with a wide tolerance, because
    // smoothing can spread a dot over neighbouring pixels and blend it with the background.
    int dotsNearPoint = 0;
    for (int y = 14; y <= 17; ++y)
        for (int x = 6; x <= 9; ++x)
            dotsNearPoint += near(img.pixelColor(x, y), dot, 40);
    QVERIFY(dotsNearPoint > 0);
    // Nothing outside the canvas: beyond its right edge the page is one colour.
    const QColor outside = img.pixelColor(230, 70);
    // Starts at 204 to stay clear of anything drawn on the canvas edge at 200. All 36 x 140 = 5040
    // pixels must equal the probe exactly, so a single stray dot fails the check.
    QCOMPARE(countColour(img.copy(204, 0, 36, 140), outside, 0), 36 * 140);
    // showGrid stays on while the spacing becomes 0. The scene must then draw no dots at all; the
    // sampled strip is inset by 2 pixels to avoid the canvas edge.
    grid.gridSize = 0;
    s->setSnapSettings(grid);
    QCOMPARE(countColour(renderScene(s.get(), QSize(200, 100)).copy(2, 2, 196, 20), QColor(0, 0, 40), 0), 196 * 20);
}

void TstCanvasView::gridThinsOut()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::OrdinaryScreen, QSize(1024, 600)));
    s->setBackgroundColor(QColor(255, 255, 255));
    SnapSettings grid;
    grid.showGrid = true;
    s->setSnapSettings(grid);
    // At 25 % the 8 px grid would put a dot every 2 screen pixels.
    QImage img(256, 150, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Source and target have the same proportions, 1024 x 600 against 256 x 150, so the scale is
    // exactly a quarter and no unpainted margin is left to upset the count.
    s->render(&p, QRectF(0, 0, 256, 150), QRectF(0, 0, 1024, 600));
    p.end();
    // marked holds the pixels that are still background; dots is the remainder.
    const int marked = countColour(img, QColor(255, 255, 255), 10);
    const int dots = img.width() * img.height() - marked;
    QVERIFY(dots > 0);
    // The image has 38400 pixels, so the limit is 4800. A dot every 2 pixels in both directions
    // would touch at least one pixel in four, 9600, and fail; the grid must therefore get coarser
    // as the scale falls, yet not vanish.
    QVERIFY2(dots < img.width() * img.height() / 8, qPrintable(QString::number(dots)));
}

void TstCanvasView::panelBody()
{
    CanvasFixture f;
    // Without a root the defaults apply: #1a1a2e at 240 over the black page, a 40 x 5 grip.
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::NotificationPanel, QSize(400, 300)));
    QImage img = renderScene(s.get(), QSize(400, 300));
    // #1a1a2e is (26,26,46). At opacity 240 of 255 over black, each channel is scaled by 0.941,
    // which gives about (24,24,43).
    QVERIFY2(near(img.pixelColor(60, 60), QColor(24, 24, 43)), qPrintable(rgb(img.pixelColor(60, 60))));
    // The default grip lies along the bottom edge, centred on x = 200. Row 289 is inside its 5
    // pixel thickness and row 294 is already below it.
    QVERIFY(near(img.pixelColor(200, 289), QColor(0x7f, 0x8c, 0x8d), 8));
    QVERIFY(!near(img.pixelColor(200, 294), QColor(0x7f, 0x8c, 0x8d), 8));

    WidgetInstance root = inst("root", "panel", 0, 0, 400, 300);
    root.properties.insert(QStringLiteral("slide_direction"), QStringLiteral("left"));
    // A fully transparent body lets the page colour through, so the probe at (60,60) must read the
    // scene's red and not the panel's default.
    root.properties.insert(QStringLiteral("bg_opa"), 0);
    root.properties.insert(QStringLiteral("handle_color"), QStringLiteral("#00ff00"));
    std::unique_ptr<CanvasScene> left(f.scene(CanvasScene::NotificationPanel, QSize(400, 300)));
    left->setBackgroundColor(QColor(200, 0, 0));
    left->loadInstances({root}, {});
    img = renderScene(left.get(), QSize(400, 300));
    QVERIFY2(near(img.pixelColor(60, 60), QColor(200, 0, 0)), qPrintable(rgb(img.pixelColor(60, 60))));
    // For a panel sliding left the grip stands upright at the right edge: 5 wide from x = 387 and
    // 40 tall, from y = 130 to 170. Hence (389,150) hits it and (389,125) misses.
    QVERIFY(near(img.pixelColor(389, 150), QColor(0, 255, 0), 8)); // x = W - 13, centred
    QVERIFY(!near(img.pixelColor(389, 125), QColor(0, 255, 0), 8));
}

void TstCanvasView::globalPageShade()
{
    CanvasFixture f;
    // Copies an existing fixture entry by index, so this test depends on the order of the
    // fixture's list. The copy gets its own id and an independent canvas.
    WidgetMeta sbar = f.metas[3];
    sbar.id = QStringLiteral("sbar");
    sbar.hasIndependentCanvas = true;
    f.metas.append(sbar);
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::GlobalWidgetPage, QSize(1024, 600)));
    s->setBackgroundColor(Qt::white);
    QImage img = renderScene(s.get(), QSize(1024, 600));
    // White drops from 255 to 155, the result of black laid over it at alpha 100.
    QVERIFY2(near(img.pixelColor(500, 300), QColor(155, 155, 155)), qPrintable(rgb(img.pixelColor(500, 300))));
    WidgetInstance bar = inst("bar", "sbar", 0, 0, 1024, 40);
    bar.properties.insert(QStringLiteral("position"), QStringLiteral("top"));
    s->loadInstances({}, {bar});
    img = renderScene(s.get(), QSize(1024, 600));
    // The shade meets the bar's own edge at 40, not its handle margin.
    QVERIFY2(near(img.pixelColor(500, 41), QColor(155, 155, 155)), qPrintable(rgb(img.pixelColor(500, 41))));
    QVERIFY(near(img.pixelColor(500, 300), QColor(155, 155, 155)));
    // Inside the bar the item's own colour comes through undarkened, so the shade leaves the bar's
    // area out.
    QVERIFY(near(img.pixelColor(500, 20), f.renderColor));
}

void TstCanvasView::outlines()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::OrdinaryScreen, QSize(400, 300)));
    s->setBackgroundColor(Qt::black);
    s->loadInstances({inst("a", "plain", 100, 100, 100, 40)}, {});
    const QColor sel = DesignerPalette::instance()->color(QStringLiteral("canvas.selection"));
    // The strip covers x from 90 to 95, just left of the item that starts at 100. The zero count
    // is the baseline: only the outline switch may bring the selection colour there.
    QCOMPARE(countColour(renderScene(s.get()).copy(90, 100, 6, 40), sel, 40), 0);
    s->setShowItemOutlines(true);
    QVERIFY(countColour(renderScene(s.get()).copy(90, 100, 6, 40), sel, 40) > 0);
}

// What the window shows, as painted piece by piece (not painted afresh as grab() would).
QImage shownImage(CanvasView &view)
{
    // Lets pending paint events run first; otherwise the grab could still show the window as it
    // was before the last change.
    QCoreApplication::processEvents();
    return view.screen()->grabWindow(view.winId()).toImage();
}

void TstCanvasView::movedItemRepaintsBothPlaces()
{
    // With the outlines shown the page draws from every item's place; without, only the item does.
    for (const bool outlined : {false, true}) {
        CanvasFixture f;
        std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::OrdinaryScreen, QSize(600, 400)));
        s->setBackgroundColor(Qt::black);
        // Takes the current settings and turns off only the grid, whose dots would spoil the exact
        // counts of black pixels below.
        s->setSnapSettings([&] {
            SnapSettings g = s->snapSettings();
            g.showGrid = false;
            return g;
        }());
        s->loadInstances({inst("a", "plain", 100, 100, 100, 40)}, {});
        s->setShowItemOutlines(outlined);
        CanvasView view;
        view.setScene(s.get());
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Both rectangles are the item's 100 x 40 area with 4 units added on every side, to take
        // in what is drawn just outside it. mapFromScene answers in viewport coordinates while the
        // grab covers the window, hence the shift by the viewport's position.
        const QRect oldPlace = view.mapFromScene(QRectF(96, 96, 108, 48)).boundingRect().translated(view.viewport()->pos());
        const QRect newPlace = view.mapFromScene(QRectF(346, 246, 108, 48)).boundingRect().translated(view.viewport()->pos());
        QImage before = shownImage(view);
        QVERIFY2(!before.isNull(), "the platform grabs no window");
        QVERIFY(countColour(before.copy(oldPlace), Qt::black, 2) < oldPlace.width() * oldPlace.height());
        QCOMPARE(countColour(before.copy(newPlace), Qt::black, 2), newPlace.width() * newPlace.height());

        s->itemForInstance(QStringLiteral("a"))->setPos(350, 250);
        const QImage after = shownImage(view);
        // The old place must be entirely black again, so no trace of the item or its outline
        // remains. The new place must hold as many black pixels as the old one did before, which
        // means the item was drawn there in full and not clipped.
        QCOMPARE(countColour(after.copy(oldPlace), Qt::black, 2), oldPlace.width() * oldPlace.height());
        QCOMPARE(countColour(after.copy(newPlace), Qt::black, 2), countColour(before.copy(oldPlace), Qt::black, 2));
    }
}

void TstCanvasView::statusBarOverlay()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::OrdinaryScreen, QSize(1024, 600)));
    s->setStatusBarArea(QRectF(0, 0, 1024, 40));
    QGraphicsLineItem *line = s->statusBarOverlayLine();
    QVERIFY(line);
    // The line marks the edge of the bar that faces the rest of the screen: the lower edge for a
    // bar at the top, y = 560 for one at the bottom, and x = 60 for an upright bar on the left.
    QCOMPARE(line->line(), QLineF(0, 40, 1024, 40));
    QVERIFY(s->statusBarOverlayText()->text().contains(QStringLiteral("1024×40")));
    // A negative z value keeps the overlay behind items left at the default of 0.
    QCOMPARE(s->statusBarOverlayRect()->zValue(), -90.0);
    s->setStatusBarArea(QRectF(0, 0, 1024, 40));
    QCOMPARE(s->statusBarOverlayLine(), line); // not rebuilt
    s->setStatusBarArea(QRectF(0, 560, 1024, 40));
    QCOMPARE(s->statusBarOverlayLine()->line(), QLineF(0, 560, 1024, 560));
    s->setStatusBarArea(QRectF(0, 0, 60, 600));
    QCOMPARE(s->statusBarOverlayLine()->line(), QLineF(60, 0, 60, 600));
    // A null rectangle removes the overlay, and the accessors then return null. Fetch the items
    // again after each change of area instead of keeping earlier pointers.
    s->setStatusBarArea(QRectF());
    QVERIFY(!s->statusBarOverlayLine());
    QVERIFY(!s->statusBarOverlayRect());
    std::unique_ptr<CanvasScene> panel(f.scene(CanvasScene::NotificationPanel));
    panel->setStatusBarArea(QRectF(0, 0, 1024, 40));
    QVERIFY(!panel->statusBarOverlayRect());
}

void TstCanvasView::tabBuildsPage()
{
    CanvasFixture f;
    const QList<WidgetInstance> globals = {inst("g", "bar", 0, 560, 1024, 40)};
    ScreenData sd;
    sd.id = QStringLiteral("s1");
    sd.width = 800;
    // One unusable dimension discards the pair: the 800 width is dropped along with the zero
    // height, and the canvas takes the 1024 x 600 passed to the tab.
    sd.height = 0;
    sd.bgColor = QStringLiteral("not a colour");
    sd.widgets = {inst("a", "plain", 10, 10, 50, 20)};
    ScreenTab normal(sd, QSize(1024, 600), f.metas, globals);
    QCOMPARE(normal.scene()->canvasSize(), QSize(1024, 600));
    QCOMPARE(normal.scene()->kind(), int(CanvasScene::OrdinaryScreen));
    QVERIFY(normal.scene()->itemForInstance(QStringLiteral("g")));
    // A page without a usable colour shows the panel's screen colour, whatever the designer's theme.
    QCOMPARE(normal.scene()->backgroundColor(), QColor(deviceScreenColor()));
    QCOMPARE(normal.view()->scene(), normal.scene());
    normal.applyTheme();
    QCOMPARE(normal.scene()->backgroundColor(), QColor(deviceScreenColor()));

    // The same data with only the type changed, so the missing global widget can come only from
    // the registered type.
    sd.screenType = QStringLiteral("t_page");
    ScreenTab page(sd, QSize(1024, 600), f.metas, globals);
    QVERIFY(!page.scene()->itemForInstance(QStringLiteral("g")));
    QVERIFY(page.globalInstances().isEmpty());
}

void TstCanvasView::tabSaves()
{
    CanvasFixture f;
    ScreenData sd;
    sd.id = QStringLiteral("s1");
    sd.name = QStringLiteral("Main");
    sd.screenType = QStringLiteral("custom_kept");
    sd.width = 640;
    sd.height = 480;
    sd.bgColor = QStringLiteral("#ABCDEF");
    sd.gestureBindings = {{QStringLiteral("left"), QStringLiteral("s2")}};
    sd.widgets = {inst("a", "plain", 10, 10, 50, 20)};
    ScreenTab normal(sd, QSize(1024, 600), f.metas, {});
    // Filled beforehand with values that differ from the source, so that fields the save writes
    // can be told from those it leaves alone. For an ordinary screen the colour, gestures and
    // widgets are written, while type and size stay as they were.
    ScreenData out;
    out.name = QStringLiteral("Main");
    out.screenType = QStringLiteral("kept");
    out.width = 1;
    out.height = 2;
    normal.saveToScreen(out);
    // The colour is written back in normalised form, with lower-case hex digits.
    QCOMPARE(out.bgColor, QStringLiteral("#abcdef"));
    QCOMPARE(out.screenType, QStringLiteral("kept"));
    QCOMPARE(QSize(out.width, out.height), QSize(1, 2));
    QCOMPARE(out.gestureBindings, sd.gestureBindings);
    QCOMPARE(out.widgets.size(), 1);

    ScreenData bar = sd;
    bar.screenType = QStringLiteral("t_bar");
    bar.widgets.clear();
    ScreenTab barTab(bar, QSize(1024, 600), f.metas, {});
    QCOMPARE(barTab.scene()->kind(), int(CanvasScene::GlobalWidgetPage));
    barTab.saveToScreen(out);
    // Screens with an independent canvas do write their type and size. The type is a fixed name
    // for the kind of page, not the registered id t_bar, and the size replaces the 1 x 2 left by
    // the previous save.
    QCOMPARE(out.screenType, QStringLiteral("status_bar"));
    QCOMPARE(QSize(out.width, out.height), QSize(640, 480));

    ScreenData panel = sd;
    panel.screenType = QStringLiteral("t_panel");
    panel.screenConfig = {{QStringLiteral("k"), QStringLiteral("v")}};
    // The panel's root is an ordinary entry in the widget list. The scene takes it as its root,
    // and saving must return it as the single widget with its event binding intact.
    WidgetInstance root = inst("root", "panel", 0, 0, 640, 480);
    EventBinding b;
    b.eventName = QStringLiteral("opened");
    b.actions = {EventAction()};
    root.events = {b};
    panel.widgets = {root};
    ScreenTab panelTab(panel, QSize(1024, 600), f.metas, {});
    QCOMPARE(panelTab.scene()->kind(), int(CanvasScene::NotificationPanel));
    QCOMPARE(panelTab.scene()->rootInstanceId(), QStringLiteral("root"));
    panelTab.saveToScreen(out);
    QCOMPARE(out.screenType, QStringLiteral("notification_panel"));
    QCOMPARE(out.screenConfig, panel.screenConfig);
    QCOMPARE(out.widgets.size(), 1);
    QCOMPARE(out.widgets[0].events.size(), 1);
    QCOMPARE(out.widgets[0].events[0].eventName, QStringLiteral("opened"));
    QCOMPARE(out.name, QStringLiteral("Main")); // fields not written stay
}

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstCanvasView)
#include "tst_canvasview.moc"
