/*
 * Keeps the zoom in the view's transformation and nowhere else, so the keys, the wheel and the
 * read-out cannot disagree. Zoom steps pass through zoomBy, which holds the bounds, while
 * resetZoom goes straight back to 100%. Each paint lays the current percentage over the finished
 * page.
 */
#include "canvas/canvasview.h"

#include "foundation/designerfonts.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

CanvasView::CanvasView(QWidget *parent) : QGraphicsView(parent)
{
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setDragMode(QGraphicsView::RubberBandDrag);
    // The read-out is fixed to the viewport and not to the scene, so scrolling or a partial
    // repaint would leave old pieces of it behind.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

double CanvasView::zoom() const
{
    return transform().m11();
}

QString CanvasView::zoomText() const
{
    return QStringLiteral("%1%").arg(std::lround(zoom() * 100));
}

void CanvasView::zoomBy(double factor)
{
    // Far beyond these bounds the page is a dot or a single pixel fills the view.
    const double current = zoom();
    // The target is bounded, not the factor: at zoom 30 a step in asks for 34.5, gets 32 and
    // scales by 32 / 30. At a bound the target equals the current zoom and nothing happens.
    const double target = std::clamp(current * factor, minimumZoom, maximumZoom);
    if (current > 0 && target != current)
        scale(target / current, target / current);
}

void CanvasView::zoomIn()
{
    zoomBy(zoomStep);
}

void CanvasView::zoomOut()
{
    zoomBy(1.0 / zoomStep);
}

void CanvasView::resetZoom()
{
    resetTransform();
}

void CanvasView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0)
            zoomIn();
        else
            zoomOut();
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

void CanvasView::keyPressEvent(QKeyEvent *event)
{
    if ((event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_0) {
        resetZoom();
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void CanvasView::paintEvent(QPaintEvent *event)
{
    QGraphicsView::paintEvent(event);
    const QString text = zoomText();
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = DesignerFonts::uiFont(9);
    p.setFont(font);
    const QFontMetrics fm(font);
    const int tw = fm.horizontalAdvance(text);
    const int th = fm.height();
    // In viewport pixels, so the zoom does not change its size: 8 pixels beside the text on each
    // side, 14 to the right edge of the view and 8 to the bottom.
    const QRect box(viewport()->width() - tw - 30, viewport()->height() - th - 14, tw + 16, th + 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 130));
    p.drawRoundedRect(box, 4, 4);
    p.setPen(QColor(255, 255, 255, 220));
    p.drawText(box, Qt::AlignCenter, text);
}
