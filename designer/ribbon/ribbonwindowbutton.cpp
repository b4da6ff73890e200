/*
 * Paints a caption button by hand: the style draws the button panel for the current state, then
 * drawGlyph strokes or fills the glyph in a 12-pixel box centred on it. The glyph value picks the
 * shape and also decides whether hovering changes the colour, so swapping maximise for restore
 * needs only setGlyph and the repaint it requests.
 */
#include "ribbonwindowbutton.h"

#include "ribbonstyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionToolButton>

#include <algorithm>
#include <cmath>

namespace fenribbon::ui
{

RibbonWindowButton::RibbonWindowButton(Glyph glyph, QWidget *parent) : QToolButton(parent), m_glyph(glyph)
{
    setAutoRaise(false);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFixedSize(kWindowButtonWidth, kDefaultTopRowHeight);
}

void RibbonWindowButton::setGlyph(Glyph glyph)
{
    if (glyph == m_glyph)
        return;
    m_glyph = glyph;
    update();
}

void RibbonWindowButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    opt.icon = QIcon();
    opt.text.clear();
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, &p, this);

    // The hover fill is a light tint in the light theme, so the glyph keeps the button text colour
    // there; only the accent pressed fill and the close button's red hover carry a light glyph.
    const bool pressed = opt.state & QStyle::State_Sunken;
    const bool closeHover = m_glyph == Close && (opt.state & QStyle::State_MouseOver);
    const QColor color = palette().color(pressed || closeHover ? QPalette::HighlightedText : QPalette::ButtonText);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = 12;
    // Rounded so the box starts on whole pixels; at the fixed size of 36 by 32 it starts at (12,
    // 10).
    const QRectF box(std::round((width() - w) / 2.0), std::round((height() - w) / 2.0), w, w);
    drawGlyph(p, box, color);
}

void RibbonWindowButton::drawGlyph(QPainter &p, const QRectF &box, const QColor &color) const
{
    const qreal w = box.width();
    const qreal left = box.left();
    const qreal top = box.top();
    const qreal right = left + w;
    const qreal bottom = top + w;
    QPen pen(color, 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);

    switch (m_glyph) {
    case Minimize: {
        // A 12-pixel box gives round(2.04) = 2 pixels of thickness, and rounding y keeps the bar's
        // edges sharp under antialiasing.
        const qreal t = std::max(1.0, std::round(w * 0.17));
        const qreal y = std::round(box.center().y() - t / 2);
        p.fillRect(QRectF(left, y, w, t), color);
        break;
    }
    case Maximize:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Insetting by half a pixel puts the 1-pixel pen on pixel centres, so antialiasing does
        // not smear the straight edges over two rows.
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        break;
    case Restore: {
        // The offset is 3 for a 12-pixel box: one square takes 9 pixels at the top left, the other
        // starts 3 right and 3 down and is a path left open on its left side.
        const qreal o = std::max(2.0, std::round(w * 0.25));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(left, top, w - o, w - o).adjusted(0.5, 0.5, -0.5, -0.5), 1, 1);
        QPainterPath path;
        path.moveTo(left + o, top + o);
        path.lineTo(right - 0.5, top + o);
        path.lineTo(right - 0.5, bottom - 0.5);
        path.lineTo(left + o, bottom - 0.5);
        p.drawPath(path);
        break;
    }
    case Close:
        pen.setWidthF(std::max(1.0, w * 0.12));
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(left, top), QPointF(right, bottom));
        p.drawLine(QPointF(right, top), QPointF(left, bottom));
        break;
    }
}

} // namespace fenribbon::ui
