// What the page paints besides its widgets: canvas, grid, panel body, bar page, overlays.
#include "canvas/canvasitem.h"
#include "canvas/canvasitempreviewqueue.h"
#include "canvas/canvasscene.h"
#include "foundation/designerpalette.h"

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPainter>

#include <cmath>

namespace
{

// The colour is looked up at each call and not kept here, so code that paints with it follows
// whatever the palette holds at that paint.
QColor paletteColor(const char *key)
{
    return DesignerPalette::instance()->color(QString::fromLatin1(key));
}

// Grid dots closer than this on screen are thinned out: a zoomed-out page would be a grey blur.
constexpr double kMinDotSpacingPx = 4.0;

} // namespace

// Runs before the scene's items are drawn. Panel and global pages hand over to their own painter
// and return, so the grid belongs to the remaining kinds alone.
void CanvasScene::drawBackground(QPainter *painter, const QRectF &exposed)
{
    // A page shown in a view renders the previews it does not show yet on idle, so scrolling to
    // them finds them drawn.
    if (painter->device() && painter->device()->devType() == QInternal::Widget)
        CanvasItemPreviewQueue::instance().schedule(this);
    // The base class fills the exposed area with the brush set by applyThemeColors. It must come
    // first, since the page painted below would otherwise be covered by it.
    QGraphicsScene::drawBackground(painter, exposed);
    if (m_kind == NotificationPanel) {
        drawPanelBody(painter);
        return;
    }
    if (m_kind == GlobalWidgetPage) {
        drawGlobalPage(painter);
        return;
    }
    const QRectF canvas(QPointF(0, 0), QSizeF(m_canvasSize));
    painter->save();
    painter->setPen(Qt::NoPen);
    // Only the exposed part of the canvas is filled. With the grid on, applyCanvasBrush leaves the
    // screen rectangle unfilled; a filled item would lie over this background and hide the dots.
    painter->fillRect(canvas & exposed, m_backgroundColor);
    painter->restore();
    // A grid size of zero has to stop here: doubling it below would never reach the minimum
    // spacing, and the loop would not end.
    if (!m_snapSettings.showGrid || m_snapSettings.gridSize <= 0)
        return;
    double g = m_snapSettings.gridSize;
    // The absolute value keeps a mirrored view working. A transform whose m11 is 0, such as a
    // quarter turn, skips the thinning, because no doubling could widen a spacing of 0.
    const double scale = std::abs(painter->worldTransform().m11());
    if (scale > 0) {
        // Doubling keeps the remaining dots on positions of the original grid. A grid of 5 at
        // scale 0.25 is 1.25 px apart, so it goes to 10 (2.5 px) and then to 20 (5 px), which is
        // enough.
        while (g * scale < kMinDotSpacingPx)
            g *= 2;
    }
    painter->save();
    // The loops below run over the exposed area, which can reach past the page; the clip keeps
    // dots off the surroundings.
    painter->setClipRect(canvas);
    painter->setPen(Qt::NoPen);
    painter->setBrush(paletteColor("canvas.gridDot"));
    // Starts on a multiple of g, so dots stay in place whichever strip is repainted. With g 10, an
    // exposed left of 23 gives 23 - 3 = 20. fmod keeps the sign, so -23 gives -20, still on the
    // grid.
    const double x0 = exposed.left() - std::fmod(exposed.left(), g);
    const double y0 = exposed.top() - std::fmod(exposed.top(), g);
    for (double x = x0; x <= exposed.right(); x += g) {
        for (double y = y0; y <= exposed.bottom(); y += g)
            painter->drawEllipse(QPointF(x, y), 1, 1);
    }
    painter->restore();
}

// Paints canvas colour, body, border, handle and caption in that order, each over the one before.
// Most settings carry a fallback for a root that does not hold them, and an empty slide direction
// becomes "top". A radius below 1 selects plain rectangles.
void CanvasScene::drawPanelBody(QPainter *painter)
{
    const double W = m_canvasSize.width(), H = m_canvasSize.height();
    const QRectF canvas(0, 0, W, H);
    const int radius = rootProperty(QStringLiteral("radius"), 0).toInt();
    QColor bg(rootProperty(QStringLiteral("bg_color"), QStringLiteral("#1a1a2e")).toString());
    // Opacity runs from 0 to 255 and is clamped, so 300 paints as 255. The fallback of 240 lets a
    // little of the canvas colour through.
    bg.setAlpha(std::clamp(rootProperty(QStringLiteral("bg_opa"), 240).toInt(), 0, 255));
    QString dir = rootProperty(QStringLiteral("slide_direction")).toString();
    if (dir.isEmpty())
        dir = QStringLiteral("top");
    const int borderWidth = rootProperty(QStringLiteral("border_width"), 0).toInt();
    const QColor borderColor(rootProperty(QStringLiteral("border_color"), QStringLiteral("#3498db")).toString());
    const bool showHandle = rootProperty(QStringLiteral("show_handle"), true).toBool();
    const double hw = rootProperty(QStringLiteral("handle_width"), 40).toDouble();
    const double hh = rootProperty(QStringLiteral("handle_height"), 5).toDouble();
    const QColor handleColor(rootProperty(QStringLiteral("handle_color"), QStringLiteral("#7f8c8d")).toString());

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->fillRect(canvas, m_backgroundColor);
    painter->setBrush(bg);
    if (radius < 1)
        painter->drawRect(canvas);
    else
        painter->drawRoundedRect(canvas, radius, radius);
    if (borderWidth >= 1) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(borderColor, borderWidth));
        // Qt centres a stroke on its path, so the rectangle is inset by half the pen. A border of
        // 4 is inset by 2 and covers 0 to 4, staying inside the canvas.
        const double in = borderWidth / 2.0;
        const QRectF r = canvas.adjusted(in, in, -in, -in);
        if (radius < 1)
            painter->drawRect(r);
        else
            painter->drawRoundedRect(r, radius, radius);
    }
    if (showHandle) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(handleColor);
        // The grip sits 8 units in from the edge opposite the slide side. For "top" on a 400×300
        // panel with a 40×5 handle, x is 180 and y is 300 - 5 - 8 = 287. The side directions swap
        // handle width and height, so the grip stands upright.
        QRectF grip;
        if (dir == QLatin1String("top"))
            grip = QRectF(std::round((W - hw) / 2), H - hh - 8, hw, hh);
        else if (dir == QLatin1String("bottom"))
            grip = QRectF(std::round((W - hw) / 2), 8, hw, hh);
        else if (dir == QLatin1String("left"))
            grip = QRectF(W - hh - 8, std::round((H - hw) / 2), hh, hw);
        else
            grip = QRectF(8, std::round((H - hw) / 2), hh, hw);
        painter->drawRoundedRect(grip, 2.5, 2.5);
    }
    QString arrow = QStringLiteral("↑");
    if (dir == QLatin1String("bottom"))
        arrow = QStringLiteral("↓");
    else if (dir == QLatin1String("left"))
        arrow = QStringLiteral("←");
    else if (dir == QLatin1String("right"))
        arrow = QStringLiteral("→");
    painter->setPen(QColor(160, 160, 160));
    QFont f = painter->font();
    f.setPixelSize(11);
    painter->setFont(f);
    painter->drawText(
        QRectF(0, 3, W, 18), Qt::AlignHCenter | Qt::AlignTop,
        QStringLiteral("%1 通知面板 %2×%3").arg(arrow).arg(m_canvasSize.width()).arg(m_canvasSize.height()));
    painter->restore();
}

// Fills the page, then darkens what lies above and below the bar being edited, so the bar stands
// out at full brightness.
void CanvasScene::drawGlobalPage(QPainter *painter)
{
    const double W = m_canvasSize.width(), H = m_canvasSize.height();
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->fillRect(QRectF(0, 0, W, H), m_backgroundColor);
    const CanvasItem *bar = nullptr;
    // The first match wins. The instance must be marked global, and its type must be global with a
    // canvas of its own. Without a match the whole page is shaded.
    for (const CanvasItem *item : canvasItems()) {
        if (item->instance().isGlobal && item->meta().isGlobal && item->meta().hasIndependentCanvas) {
            bar = item;
            break;
        }
    }
    const QColor shade(0, 0, 0, 100);
    if (!bar) {
        painter->fillRect(QRectF(0, 0, W, H), shade);
    } else {
        // The bar's own rectangle, not its handle margin: the darkening meets the bar's edge.
        const QRectF b(bar->pos(), QSizeF(bar->instance().width, bar->instance().height));
        // A band is drawn only if it has height. A bar from 0 to 40 on a page 480 high gets no
        // upper band and a lower one from 40 to 480.
        if (b.top() > 0)
            painter->fillRect(QRectF(0, 0, W, b.top()), shade);
        if (b.bottom() < H)
            painter->fillRect(QRectF(0, b.bottom(), W, H - b.bottom()), shade);
    }
    painter->setPen(QColor(180, 180, 180));
    QFont f = painter->font();
    f.setPixelSize(11);
    painter->setFont(f);
    painter->drawText(QRectF(0, 3, W, 18), Qt::AlignHCenter | Qt::AlignTop,
                      QStringLiteral("📌 状态栏独立组态 — %1×%2").arg(m_canvasSize.width()).arg(m_canvasSize.height()));
    painter->restore();
}

// Runs after the items, so names, outlines and the hint lie on top of them.
void CanvasScene::drawForeground(QPainter *painter, const QRectF &)
{
    if (m_showItemNames || m_showItemOutlines)
        drawItemOverlays(painter);
    // The hint is for an ordinary page without items and disappears with the next paint after one
    // is added.
    if (m_kind == OrdinaryScreen && m_items.isEmpty() && m_canvasSize.width() >= 1) {
        painter->save();
        painter->setPen(paletteColor("text.secondary"));
        QFont f = painter->font();
        f.setPointSize(13);
        painter->setFont(f);
        painter->drawText(QRectF(QPointF(0, 0), QSizeF(m_canvasSize)), Qt::AlignCenter,
                          tr("从上方「控件」页拖拽控件到此处开始设计"));
        painter->restore();
    }
}

void CanvasScene::drawItemOverlays(QPainter *painter)
{
    painter->save();
    const QColor selection = paletteColor("canvas.selection");
    QColor labelBg = paletteColor("canvas.background");
    labelBg.setAlpha(210);
    const QColor labelText = paletteColor("text.secondary");
    QFont f = painter->font();
    f.setPointSize(8);
    // Measured with the same font that is set on the painter further down; if the two differ, the
    // label boxes no longer fit their text.
    const QFontMetricsF fm(f);
    for (const CanvasItem *item : canvasItems()) {
        const QRectF b = item->sceneBoundingRect();
        if (m_showItemOutlines) {
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(selection, 1, Qt::DashLine));
            // Moving the box out by half a unit puts the 1-unit dashed pen, centred on its path,
            // just outside the item's bounds instead of across them.
            painter->drawRect(b.adjusted(-0.5, -0.5, 0.5, 0.5));
        }
        if (m_showItemNames) {
            // An empty label skips the rest of this pass. The outline is drawn earlier for that
            // reason, and a step added after the label would be skipped too.
            const QString label = displayName(item->instance());
            if (label.isEmpty())
                continue;
            const QRectF m = fm.boundingRect(label);
            // The box stands on the item's top edge. Text of 40×10 gets a box of 46×12 starting 12
            // above the item, and the inset used for drawing gives the 40×10 back.
            const QRectF l(b.left(), b.top() - m.height() - 2, m.width() + 6, m.height() + 2);
            painter->setPen(Qt::NoPen);
            painter->setBrush(labelBg);
            painter->drawRect(l);
            painter->setFont(f);
            painter->setPen(labelText);
            painter->setBrush(Qt::NoBrush);
            painter->drawText(l.adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignVCenter, label);
        }
    }
    painter->restore();
}

void CanvasScene::setShowItemNames(bool on)
{
    if (on == m_showItemNames)
        return;
    m_showItemNames = on;
    update();
}

void CanvasScene::setShowItemOutlines(bool on)
{
    if (on == m_showItemOutlines)
        return;
    m_showItemOutlines = on;
    update();
}

void CanvasScene::setStatusBarArea(const QRectF &area)
{
    // qFuzzyCompare is relative and finds 0 different from even a tiny value. Adding 1 to both
    // sides makes edges at 0, usual for a bar, comparable.
    auto near = [](double a, double b) { return qFuzzyCompare(a + 1.0, b + 1.0); };
    const bool valid = area.isValid();
    const QRectF &o = m_statusBarArea;
    const bool same = valid == m_statusBarAreaValid && near(area.x(), o.x()) && near(area.y(), o.y()) &&
                      near(area.width(), o.width()) && near(area.height(), o.height());
    // The comparison has to be finished before this line: o refers to m_statusBarArea, so
    // afterwards the area would be compared with itself.
    m_statusBarArea = area;
    m_statusBarAreaValid = valid;
    if (!same)
        statusBarOverlay();
}

// Rebuilds the overlay from nothing: old items go first, and new ones are made only for a valid
// area on an ordinary screen.
void CanvasScene::statusBarOverlay()
{
    for (QGraphicsItem *g : {static_cast<QGraphicsItem *>(m_overlayRect), static_cast<QGraphicsItem *>(m_overlayLine),
                             static_cast<QGraphicsItem *>(m_overlayText)}) {
        if (g) {
            // removeItem passes ownership back to the caller, hence the delete. The pointers are
            // cleared below, since the early return would otherwise leave them dangling for the
            // next call.
            removeItem(g);
            delete g;
        }
    }
    m_overlayRect = nullptr;
    m_overlayLine = nullptr;
    m_overlayText = nullptr;
    const QRectF a = m_statusBarArea;
    if (!m_statusBarAreaValid || !a.isValid() || m_kind != OrdinaryScreen)
        return;
    const double W = m_canvasSize.width(), H = m_canvasSize.height();
    auto inert = [](QGraphicsItem *g, double z) {
        g->setZValue(z);
        g->setFlag(QGraphicsItem::ItemIsSelectable, false);
        g->setFlag(QGraphicsItem::ItemIsFocusable, false);
    };
    m_overlayRect = addRect(a, Qt::NoPen, QColor(0, 120, 200, 40));
    inert(m_overlayRect, -90);
    QPen pen(QColor(100, 160, 220, 180), 2, Qt::CustomDashLine);
    pen.setDashPattern({6, 4});
    // The line marks the side of the area that faces the page. On 800×480, an area 0 to 40 high at
    // the top gives y = 40, and one from 440 to 480 gives y = 440. A full-height strip 60 wide at
    // the left falls to the last branch and gives x = 60.
    QLineF line;
    if (a.top() <= 0 && H > a.height())
        line = QLineF(0, a.bottom(), W, a.bottom());
    else if (H <= a.bottom() && a.top() > 0)
        line = QLineF(0, a.top(), W, a.top());
    else {
        const double x = (a.left() <= 0 && W > a.width()) ? a.right() : a.left();
        line = QLineF(x, 0, x, H);
    }
    m_overlayLine = addLine(line, pen);
    inert(m_overlayLine, -89);
    m_overlayText = addSimpleText(QStringLiteral("⏣ 状态栏预留区域 %1×%2").arg(int(a.width())).arg(int(a.height())));
    QFont f;
    f.setPixelSize(10);
    m_overlayText->setFont(f);
    m_overlayText->setBrush(QColor(130, 150, 170));
    const QRectF tb = m_overlayText->boundingRect();
    // The text's bounds need not start at its origin, so their centre, not half their size, is
    // subtracted.
    m_overlayText->setPos(a.center() - tb.center());
    inert(m_overlayText, -89);
}

// The background brush and border pen are stored in the scene and the item, so unlike colours
// fetched while painting they must be set again when the theme changes.
void CanvasScene::applyThemeColors()
{
    setBackgroundBrush(QBrush(paletteColor("canvas.outerBackground")));
    if (m_screenRect)
        m_screenRect->setPen(QPen(paletteColor("canvas.border"), 1, Qt::SolidLine));
}
