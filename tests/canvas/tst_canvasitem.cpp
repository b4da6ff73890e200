// The widget item: handles, resizing, user moves against moves set by code, property application,
// and its painting from the preview cache (renderer calls counted, pixels probed).
#include "canvasfixture.h"

#include "canvas/canvasitempreviewqueue.h"
#include "canvas/canvasview.h"
#include "canvas/selectionglow.h"
#include "foundation/designerpalette.h"
#include "preview/previewcache.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace canvasgeometry;

namespace
{

void sendMouse(QGraphicsScene *scene, QEvent::Type type, QPointF scenePos, QPointF pressPos, Qt::MouseButtons buttons)
{
    QGraphicsSceneMouseEvent ev(type);
    ev.setScenePos(scenePos);
    ev.setLastScenePos(scenePos);
    ev.setButtonDownScenePos(Qt::LeftButton, pressPos);
    ev.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    ev.setButtons(buttons);
    QApplication::sendEvent(scene, &ev);
}

void drag(QGraphicsScene *scene, QPointF from, QPointF to)
{
    sendMouse(scene, QEvent::GraphicsSceneMousePress, from, from, Qt::LeftButton);
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, to, from, Qt::LeftButton);
    sendMouse(scene, QEvent::GraphicsSceneMouseRelease, to, from, Qt::NoButton);
}

// The glow as the item painted it before its pictures were kept: the shapes one by one.
void referenceGlow(QPainter *painter, const QSize &size, const QColor &glow, const QColor &frame)
{
    const QRectF r(0, 0, size.width(), size.height());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    for (int n = 3; n >= 1; --n) {
        QColor c = glow;
        c.setAlpha(50 / n);
        painter->setBrush(c);
        painter->drawRoundedRect(r.adjusted(-2 * n, -2 * n, 2 * n, 2 * n), 3, 3);
    }
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(frame, 1.5, Qt::SolidLine));
    painter->drawRoundedRect(r.adjusted(-0.5, -0.5, 0.5, 0.5), 3, 3);
    painter->restore();
}

// A background of every colour and (for a format with alpha) every opacity, so that any
// difference in blending shows.
QImage noisyImage(QImage::Format format, QSize size)
{
    QImage img(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const quint32 v = quint32(x) * 2654435761u ^ quint32(y) * 40503u;
            const int alpha = img.hasAlphaChannel() ? int(v >> 24) : 255;
            img.setPixel(x, y, qPremultiply(qRgba(int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255), alpha)));
        }
    return img;
}

bool isReddish(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) < 130 && qBlue(c) < 130;
}

} // namespace

class TstCanvasItem : public QObject
{
    Q_OBJECT

  private slots:
    void typeAndShape();
    void handlesEnabled_data();
    void handlesEnabled();
    void handleGrabAndResize();
    void userDragConstrainedCodeExact();
    void properties_data();
    void properties();
    void geometryRefusesBindings();
    void projectFontForwards();
    void previewCache();
    void twinsSharePreview();
    void lazyPaintInView();
    void failedRenderFallback();
    void badges_data();
    void badges();
    void rotationRenderedFlat();
    void groupAndHiddenPainting();
    void selectionGlowAndGreyHandles();
    void selectionGlowSamePixels();
    void selectionGlowPicturesInAView();
};

void TstCanvasItem::typeAndShape()
{
    CanvasFixture f;
    CanvasItem item(inst("a", "plain", 0, 0, 100, 40), f.metas[0]);
    QCOMPARE(item.type(), 65537);
    QCOMPARE(item.boundingRect(), QRectF(-6, -6, 112, 52));
    QVERIFY(item.shape().contains(QPointF(50, 20)));
    CanvasItem g(group("g", 0, 0, 100, 40), WidgetMeta());
    // A group reaches above its frame, where its name is drawn.
    QCOMPARE(g.boundingRect(), QRectF(-6, -22, 112, 68));
    QVERIFY(!g.shape().contains(QPointF(50, 20)));
    QVERIFY(g.shape().contains(QPointF(2, 20)));
}

void TstCanvasItem::handlesEnabled_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("enabled");
    QTest::newRow("plain") << "plain"
                           << "" << 0 << "12345678";
    QTest::newRow("no handles type") << "nohandles"
                                     << "" << 0 << "";
    QTest::newRow("bottom bar on the global page") << "bar"
                                                   << "bottom" << 2 << "27";
    QTest::newRow("left bar on the global page") << "bar"
                                                 << "left" << 2 << "45";
    QTest::newRow("pinned bar on a screen") << "bar"
                                            << "bottom" << 0 << "";
}

void TstCanvasItem::handlesEnabled()
{
    QFETCH(QString, type);
    QFETCH(QString, position);
    QFETCH(int, kind);
    QFETCH(QString, enabled);
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(kind));
    WidgetInstance i = inst("a", type, 0, 0, 200, 40);
    i.isGlobal = type == "bar";
    if (!position.isEmpty())
        i.properties.insert("position", position);
    s->addInstanceItem(i);
    QString got;
    for (int h = TopLeft; h <= BottomRight; ++h)
        if (s->itemForInstance("a")->isHandleEnabled(Handle(h)))
            got += QString::number(h);
    QCOMPARE(got, enabled);
}

void TstCanvasItem::handleGrabAndResize()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    SnapSettings snap;
    snap.snapToGrid = false;
    s->setSnapSettings(snap);
    s->addInstanceItem(inst("a", "plain", 100, 100, 100, 40));
    s->addInstanceItem(inst("b", "plain", 400, 100, 100, 40));
    CanvasItem *a = s->itemForInstance("a");
    a->setSelected(true);
    QVERIFY(a->showsResizeHandles());
    QSignalSpy committed(a, &CanvasItem::resizeCommitted);
    // The top-left handle's square ends at (104, 104); up to 2 more still grab it.
    drag(s.get(), QPointF(105.9, 105.9), QPointF(95.9, 95.9));
    QCOMPARE(committed.size(), 1);
    QCOMPARE(committed[0][1].toRectF(), QRectF(100, 100, 100, 40));
    QCOMPARE(committed[0][2].toRectF(), QRectF(90, 90, 110, 50));
    // A press and release on the handle without travel commits nothing.
    drag(s.get(), QPointF(91, 91), QPointF(91, 91));
    QCOMPARE(committed.size(), 1);
    // 3 beyond the square is a move of the item, not a resize.
    drag(s.get(), QPointF(97, 97), QPointF(107, 97));
    QCOMPARE(committed.size(), 1);
    QCOMPARE(a->pos(), QPointF(100, 90));
    // With two selected no handles show, so the same press is no resize.
    s->itemForInstance("b")->setSelected(true);
    QVERIFY(!a->showsResizeHandles());
}

void TstCanvasItem::userDragConstrainedCodeExact()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::OrdinaryScreen, QSize(1024, 600)));
    s->addInstanceItem(inst("a", "plain", 100, 100, 100, 40));
    CanvasItem *a = s->itemForInstance("a");
    // The user's drag stays on the canvas.
    drag(s.get(), QPointF(150, 120), QPointF(150 - 500, 120 + 5000));
    QCOMPARE(a->pos(), QPointF(0, 560));
    // A press on the widget starts the scene's snap-engine drag, which captures the left edge
    // 3 px short of another widget's left edge onto it; y, which nothing holds, ends on the grid.
    s->addInstanceItem(inst("b", "plain", 300, 150, 100, 40));
    a->setPos(100, 100);
    drag(s.get(), QPointF(150, 120), QPointF(150 + 197, 120));
    QCOMPARE(a->pos(), QPointF(300, 104));
    // A position set by code is taken exactly, as undo, redo and docking rely on.
    a->setPos(-20, 5000);
    QCOMPARE(a->pos(), QPointF(-20, 5000));
    QCOMPARE(a->instance().y, 5000);
    QCOMPARE(a->instance().properties.value("x").toInt(), -20);
}

void TstCanvasItem::properties_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QVariant>("thickness");
    QTest::newRow("height 0 is 1") << "plain"
                                   << ""
                                   << "height" << QVariant(0) << QRect(10, 20, 100, 1) << QVariant();
    QTest::newRow("width above max") << "small"
                                     << ""
                                     << "width" << QVariant(999) << QRect(10, 20, 300, 40) << QVariant();
    QTest::newRow("x as text") << "plain"
                               << ""
                               << "x" << QVariant("33") << QRect(33, 20, 100, 40) << QVariant();
    QTest::newRow("bottom bar height") << "bar"
                                       << "bottom"
                                       << "height" << QVariant(40) << QRect(10, 560, 100, 40) << QVariant(40);
    QTest::newRow("left bar height") << "bar"
                                     << "left"
                                     << "height" << QVariant(50) << QRect(10, 20, 100, 50) << QVariant();
    QTest::newRow("left bar width") << "bar"
                                    << "left"
                                    << "width" << QVariant(30) << QRect(10, 20, 30, 40) << QVariant(30);
    QTest::newRow("right bar thickness") << "bar"
                                         << "right"
                                         << "thickness" << QVariant(60) << QRect(964, 20, 60, 40) << QVariant(60);
    QTest::newRow("bottom bar thickness") << "bar"
                                          << "bottom"
                                          << "thickness" << QVariant(30) << QRect(10, 570, 100, 30) << QVariant(30);
}

void TstCanvasItem::properties()
{
    QFETCH(QString, type);
    QFETCH(QString, position);
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(QRect, rect);
    QFETCH(QVariant, thickness);
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene(CanvasScene::GlobalWidgetPage));
    WidgetInstance i = inst("a", type, 10, 20, 100, 40);
    if (!position.isEmpty())
        i.properties.insert("position", position);
    CanvasItem *item = s->createItem(i);
    s->addItem(item);
    QVERIFY(item->updateGeometryFromProperty(name, value));
    const WidgetInstance &r = item->instance();
    QCOMPARE(QRect(r.x, r.y, r.width, r.height), rect);
    QCOMPARE(item->pos(), QPointF(rect.topLeft()));
    QCOMPARE(r.properties.value("thickness"), thickness);
}

void TstCanvasItem::geometryRefusesBindings()
{
    CanvasFixture f;
    CanvasItem item(inst("a", "plain", 10, 20, 100, 40), f.metas[0]);
    for (const char *name : {"x", "y", "width", "height"})
        QVERIFY(!item.updateGeometryFromProperty(name, QStringLiteral("$level")));
    QCOMPARE(item.pos(), QPointF(10, 20));
    QCOMPARE(item.instance().width, 100);
    // Other properties take bindings as they are; an invalid value removes the key.
    QVERIFY(item.updateGeometryFromProperty("text", QStringLiteral("$level")));
    QCOMPARE(item.instance().properties.value("text").toString(), QString("$level"));
    QVERIFY(item.updateGeometryFromProperty("text", QVariant()));
    QVERIFY(!item.instance().properties.contains("text"));
}

void TstCanvasItem::projectFontForwards()
{
    CanvasItem::setProjectFont(QString(), 0, "/tmp/project");
    QCOMPARE(CanvasItem::fontPointSize(), 8);
    QVERIFY(CanvasItem::fontFilePath().isEmpty());
    QCOMPARE(CanvasItem::projectDirectory(), QString("/tmp/project"));
    const QString system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (QFileInfo::exists(system)) {
        QTemporaryDir dir;
        QVERIFY(QFile::copy(system, dir.filePath("font.ttf")));
        CanvasItem::setProjectFont("font.ttf", 20, dir.path());
        QCOMPARE(CanvasItem::fontFilePath(), QFileInfo(dir.filePath("font.ttf")).absoluteFilePath());
        QCOMPARE(CanvasItem::previewFont().family(), QString("DejaVu Sans"));
        QCOMPARE(CanvasItem::previewFont().pointSize(), 20);
        // The same file again with another size: one registration, the new size.
        CanvasItem::setProjectFont("font.ttf", 11, dir.path());
        QCOMPARE(CanvasItem::previewFont().pointSize(), 11);
        QCOMPARE(CanvasItem::previewFont().family(), QString("DejaVu Sans"));
    }
    CanvasItem::setProjectFont(QString(), 16, QString());
    QCOMPARE(CanvasItem::previewFont().pointSize(), 16);
}

void TstCanvasItem::previewCache()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->addInstanceItem(inst("a", "plain", 10, 10, 100, 40));
    CanvasItem *a = s->itemForInstance("a");
    QImage img = renderScene(s.get());
    QCOMPARE(f.renderCalls, 1);
    QCOMPARE(img.pixel(60, 30), qRgb(255, 0, 0));
    renderScene(s.get());
    QCOMPARE(f.renderCalls, 1);
    // A move never renders.
    a->updateGeometryFromProperty("x", 50);
    renderScene(s.get());
    QCOMPARE(f.renderCalls, 1);
    // A change and back: two renders.
    a->updateGeometryFromProperty("color", "#00ff00");
    renderScene(s.get());
    a->updateGeometryFromProperty("color", QVariant());
    renderScene(s.get());
    QCOMPARE(f.renderCalls, 3);
    // Touching the Lua file alone renders nothing; the next edit does.
    QFile lua(f.metas[0].luaFilePath);
    QVERIFY(lua.open(QIODevice::ReadWrite));
    QVERIFY(lua.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    lua.close();
    renderScene(s.get());
    QCOMPARE(f.renderCalls, 3);
    a->updateGeometryFromProperty("y", 12);
    renderScene(s.get());
    QCOMPARE(f.renderCalls, 3);
    a->updateGeometryFromProperty("width", 100);
    renderScene(s.get());
    QCOMPARE(f.renderCalls, 4);
    a->invalidatePreview();
    renderScene(s.get());
    QCOMPARE(f.renderCalls, 5);
}

// Widgets of one look share one picture wherever they stand; a widget whose look changes draws
// anew alone, and a look that nothing shows any more is let go.
void TstCanvasItem::twinsSharePreview()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    const int held = PreviewCache::size();
    for (int i = 0; i < 3; ++i)
        s->addInstanceItem(inst(QStringLiteral("t%1").arg(i), "plain", 10 + i * 120, 10, 100, 40));
    s->addInstanceItem(inst("wide", "plain", 10, 100, 200, 40));
    QImage img = renderScene(s.get());
    QCOMPARE(f.renderCalls, 2);
    QCOMPARE(PreviewCache::size(), held + 2);
    QCOMPARE(img.pixel(300, 30), qRgb(255, 0, 0));
    QCOMPARE(img.pixel(150, 120), qRgb(255, 0, 0));

    f.renderColor = QColor(0, 0, 255);
    CanvasItem *t1 = s->itemForInstance("t1");
    t1->updateGeometryFromProperty("text", "other");
    img = renderScene(s.get());
    QCOMPARE(f.renderCalls, 3);
    QCOMPARE(f.rendered.last().instanceId, QString("t1"));
    QCOMPARE(img.pixel(60, 30), qRgb(255, 0, 0));
    QCOMPARE(img.pixel(180, 30), qRgb(0, 0, 255));
    QCOMPARE(img.pixel(300, 30), qRgb(255, 0, 0));

    // Back to its twins' look, and moved: their picture again, no render.
    t1->updateGeometryFromProperty("text", QVariant());
    t1->updateGeometryFromProperty("y", 200);
    img = renderScene(s.get());
    QCOMPARE(f.renderCalls, 3);
    QCOMPARE(img.pixel(180, 220), qRgb(255, 0, 0));
    QCOMPARE(PreviewCache::size(), held + 2);

    // A new twin and a predecessor's picture taken over render nothing either.
    s->addInstanceItem(inst("t3", "plain", 250, 200, 100, 40));
    CanvasItem copy(inst("t4", "plain", 0, 0, 100, 40), f.metas[0]);
    copy.adoptPreview(t1->previewKey(), t1->previewImage());
    img = renderScene(s.get());
    QCOMPARE(f.renderCalls, 3);
    QCOMPARE(img.pixel(300, 220), qRgb(255, 0, 0));
    QCOMPARE(PreviewCache::size(), held + 2);

    // Another renderer draws its own pictures: a twin made after the switch is rendered anew.
    const CanvasItem::PreviewRenderer previous = CanvasItem::setPreviewRenderer(
        [&f](const WidgetMeta &, const WidgetInstance &, int w, int h) {
            ++f.renderCalls;
            QImage img(w, h, QImage::Format_ARGB32);
            img.fill(Qt::green);
            return img;
        });
    s->addInstanceItem(inst("t5", "plain", 250, 100, 100, 40));
    img = renderScene(s.get());
    QCOMPARE(f.renderCalls, 4);
    QCOMPARE(img.pixel(300, 120), qRgb(0, 255, 0));
    CanvasItem::setPreviewRenderer(previous);

    s.reset();
    QCOMPARE(PreviewCache::size(), held + 1); // the item outside the scene still holds its picture
}

// A page shown in a view: a paint renders within its time budget and draws the rest as
// placeholders; the idle queue then renders every item, those out of view too, while the event
// loop keeps running, and each item is drawn from its picture once shown.
void TstCanvasItem::lazyPaintInView()
{
    CanvasFixture f;
    constexpr int kItems = 40;
    CanvasItem::setPreviewRenderer([&f](const WidgetMeta &, const WidgetInstance &, int w, int h) {
        ++f.renderCalls;
        QElapsedTimer slow;
        slow.start();
        while (slow.elapsed() < 25) {
        }
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(Qt::red);
        return img;
    });
    std::unique_ptr<CanvasScene> s(f.scene());
    s->setBackgroundColor(Qt::black);
    for (int i = 0; i < kItems; ++i) {
        WidgetInstance w = inst(QStringLiteral("w%1").arg(i), "plain", 10 + (i % 8) * 125, 10 + (i / 8) * 110, 100, 40);
        w.properties.insert("text", i); // forty looks
        s->addInstanceItem(w);
    }
    CanvasView view;
    view.setScene(s.get());
    view.resize(420, 320);
    view.centerOn(0, 0);
    view.show();

    const auto shownRed = [&](const QImage &shot) {
        int red = 0, shown = 0;
        for (int i = 0; i < kItems; ++i) {
            const QPoint at =
                view.mapFromScene(s->itemForInstance(QStringLiteral("w%1").arg(i))->sceneBoundingRect().center());
            if (!view.viewport()->rect().contains(at))
                continue;
            ++shown;
            red += isReddish(shot.pixel(at + view.viewport()->pos()));
        }
        return std::make_pair(red, shown);
    };
    const QImage first = view.grab().toImage();
    QVERIFY(f.renderCalls >= 1 && f.renderCalls < kItems);
    const auto [redFirst, shownFirst] = shownRed(first);
    QVERIFY(shownFirst >= 6);
    QVERIFY2(redFirst < shownFirst, "the first paint left some items to the queue");

    bool handledWhileFilling = false;
    QTimer::singleShot(0, [&] { handledWhileFilling = !CanvasItemPreviewQueue::instance().isIdle(); });
    QTRY_VERIFY_WITH_TIMEOUT(CanvasItemPreviewQueue::instance().isIdle(), 30000);
    QVERIFY(handledWhileFilling);
    QCOMPARE(f.renderCalls, kItems);
    const auto [red, shown] = shownRed(view.grab().toImage());
    QCOMPARE(red, shown);

    // The far corner was rendered on idle: scrolled to, it is drawn at once.
    view.centerOn(s->itemForInstance(QStringLiteral("w%1").arg(kItems - 1)));
    const auto [redFar, shownFar] = shownRed(view.grab().toImage());
    QVERIFY(shownFar >= 6);
    QCOMPARE(redFar, shownFar);
    QCOMPARE(f.renderCalls, kItems);
}

void TstCanvasItem::failedRenderFallback()
{
    CanvasFixture f;
    f.renderFails = true;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->addInstanceItem(inst("a", "plain", 10, 10, 160, 60));
    renderScene(s.get());
    renderScene(s.get());
    QCOMPARE(f.renderCalls, 1);
    s->itemForInstance("a")->updateGeometryFromProperty("text", "hi");
    renderScene(s.get());
    QCOMPARE(f.renderCalls, 2);
}

void TstCanvasItem::badges_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("badge");
    QTest::newRow("skipped preview with a file") << "skip" << true;
    QTest::newRow("no Lua file") << "nofile" << false;
}

void TstCanvasItem::badges()
{
    QFETCH(QString, type);
    QFETCH(bool, badge);
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->setBackgroundColor(Qt::black);
    s->addInstanceItem(inst("a", type, 10, 10, 160, 60));
    const QImage img = renderScene(s.get());
    QCOMPARE(f.renderCalls, 0);
    bool red = false;
    for (int y = 40; y < 70 && !red; ++y)
        for (int x = 110; x < 170 && !red; ++x)
            red = isReddish(img.pixel(x, y));
    QCOMPARE(red, badge);
    // The dashed grey frame is drawn either way.
    bool grey = false;
    for (int x = 10; x < 40 && !grey; ++x)
        grey = qGray(img.pixel(x, 10)) > 60;
    QVERIFY(grey);
}

void TstCanvasItem::rotationRenderedFlat()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    WidgetInstance i = inst("r", "rot", 100, 100, 80, 40);
    i.properties.insert("rotation", 450);
    s->addInstanceItem(i);
    renderScene(s.get());
    QCOMPARE(f.renderCalls, 1);
    QCOMPARE(f.rendered[0].properties.value("rotation").toInt(), 0);
    QCOMPARE(s->itemForInstance("r")->rotation(), 45.0);
    QCOMPARE(s->itemForInstance("r")->instance().properties.value("rotation").toInt(), 450);
}

void TstCanvasItem::groupAndHiddenPainting()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    WidgetInstance g = group("g", 10, 20, 200, 100);
    g.name.clear();
    s->addInstanceItem(g);
    // The group's frame is its members' extent: (10, 20) to (210, 120).
    s->addInstanceItem(inst("m", "plain", 20, 30, 50, 50, "g"));
    // A member in the group's top-left corner, where a caption inside the frame would sit.
    s->addInstanceItem(inst("c", "plain", 10, 20, 60, 12, "g"));
    s->addInstanceItem(inst("m2", "plain", 150, 90, 60, 30, "g"));
    QImage img = renderScene(s.get());
    QCOMPARE(img.pixel(40, 40), qRgb(255, 0, 0));
    for (int x = 12; x < 70; ++x)
        for (int y = 22; y < 32; ++y)
            QVERIFY2(img.pixel(x, y) == qRgb(255, 0, 0), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    // The caption is drawn on the strip above the frame.
    bool caption = false;
    for (int y = 5; y < 19 && !caption; ++y)
        for (int x = 12; x < 60 && !caption; ++x)
            caption = img.pixel(x, y) != img.pixel(150, 12);
    QVERIFY(caption);
    // The group's dashed frame: some pixels of its left border below the corner member are drawn.
    bool frame = false;
    for (int y = 34; y < 118 && !frame; ++y)
        frame = img.pixel(10, y) != img.pixel(5, y);
    QVERIFY(frame);
    // Hidden group: the member stays on the canvas but paints nothing.
    s->setInstanceProperty("g", "visible", false);
    QVERIFY(s->itemForInstance("m")->isVisible());
    QVERIFY(s->itemForInstance("m")->hiddenByGroup);
    img = renderScene(s.get());
    QVERIFY(img.pixel(40, 40) != qRgb(255, 0, 0));
    // The group itself never renders a preview or shows handles.
    s->itemForInstance("g")->setSelected(true);
    QVERIFY(!s->itemForInstance("g")->showsResizeHandles());
    QCOMPARE(f.renderCalls, 3); // one per member
}

void TstCanvasItem::selectionGlowAndGreyHandles()
{
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->addInstanceItem(inst("a", "nohandles", 100, 100, 100, 40));
    s->addInstanceItem(inst("b", "plain", 100, 200, 100, 40));
    const QImage before = renderScene(s.get());
    s->itemForInstance("a")->setSelected(true);
    const QImage after = renderScene(s.get());
    // The glow lies outside the item, within 6 px.
    QVERIFY(before.pixel(150, 96) != after.pixel(150, 96));
    // Handle squares are drawn greyed for a type without handles, white for others.
    QVERIFY(after.pixel(150, 100) != qRgb(255, 255, 255));
    QVERIFY(after.pixel(150, 100) != before.pixel(150, 100));
    s->itemForInstance("a")->setSelected(false);
    s->itemForInstance("b")->setSelected(true);
    QCOMPARE(renderScene(s.get()).pixel(150, 200), qRgb(255, 255, 255));
}

void TstCanvasItem::selectionGlowSamePixels()
{
    // Whole-pixel places take the kept pictures, others the shapes in bands; either way every
    // pixel is the one the shapes drawn one by one give, in both themes and after a switch.
    DesignerPalette *palette = DesignerPalette::instance();
    const int theme = palette->theme();
    const QList<QSize> sizes = {{50, 36}, {120, 90}, {1, 1}, {7, 300}};
    const QList<QPointF> places = {{20, 30}, {20.25, 30}, {17.5, 12.75}, {33, 40.5}};
    QImage lastLight;
    for (int t : {0, 1, 0}) {
        palette->setTheme(t);
        const QColor glow = palette->color(QStringLiteral("canvas.selectionGlow"));
        const QColor frame = palette->canvasColors().canvasSelection;
        for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            const QImage background = noisyImage(format, QSize(400, 400));
            QImage expected = background, actual = background;
            QPainter e(&expected), a(&actual);
            for (const QSize &size : sizes)
                for (const QPointF &place : places) {
                    const QPointF at = place + QPointF(size.width() % 3 * 41, size.height() % 5 * 13);
                    e.save();
                    e.translate(at);
                    referenceGlow(&e, size, glow, frame);
                    e.restore();
                    a.save();
                    a.translate(at);
                    selectionglow::paint(&a, size, glow, frame);
                    a.restore();
                }
            e.end();
            a.end();
            QVERIFY2(actual == expected, qPrintable(QStringLiteral("theme %1, format %2").arg(t).arg(int(format))));
            QVERIFY(actual != background);
            if (format == QImage::Format_RGB32) {
                if (t == 0 && !lastLight.isNull())
                    QCOMPARE(actual, lastLight);
                if (t == 1)
                    QVERIFY(actual != lastLight);
                lastLight = t == 0 ? actual : lastLight;
            }
        }
        QVERIFY(selectionglow::cachedLooks() > 0);
    }
    palette->setTheme(theme);
}

void TstCanvasItem::selectionGlowPicturesInAView()
{
    // A view on whole pixels draws the glow from the kept pictures: one look per size and colours.
    CanvasFixture f;
    std::unique_ptr<CanvasScene> s(f.scene());
    s->addInstanceItem(inst("a", "plain", 100, 100, 61, 23));
    s->addInstanceItem(inst("b", "plain", 200, 100, 61, 23));
    s->itemForInstance("a")->setSelected(true);
    s->itemForInstance("b")->setSelected(true);
    CanvasView view;
    view.setScene(s.get());
    view.resize(400, 300);
    view.centerOn(0, 0);
    const int before = selectionglow::cachedLooks();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE_WITH_TIMEOUT(selectionglow::cachedLooks(), before + 1, 5000);
    view.viewport()->repaint();
    QCOMPARE(selectionglow::cachedLooks(), before + 1);
}

QTEST_MAIN(TstCanvasItem)
#include "tst_canvasitem.moc"
