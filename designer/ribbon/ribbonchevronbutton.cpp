/*
 * Draws a two-stroke chevron over whatever QToolButton paints, pointing up or down as the stored
 * flag says. Changing the flag through setPointsUp schedules a repaint.
 */
#include "ribbonchevronbutton.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace fenribbon::ui
{

RibbonChevronButton::RibbonChevronButton(QWidget *parent) : QToolButton(parent) {}

void RibbonChevronButton::setPointsUp(bool up)
{
    if (up == m_pointsUp)
        return;
    m_pointsUp = up;
    update();
}

void RibbonChevronButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything scales from the shorter side: in a 20 by 20 button the chevron is 8.4 wide, its
    // tip lies 2.86 from the centre and the pen is 1.34 thick.
    const qreal s = std::min(width(), height()) * 0.42;
    const qreal h = s * 0.34;
    const qreal cx = width() / 2.0;
    const qreal cy = height() / 2.0;
    QPen pen(palette().color(QPalette::ButtonText), std::max(s * 0.16, 1.2));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    const qreal tipY = m_pointsUp ? cy - h : cy + h;
    const qreal baseY = m_pointsUp ? cy + h : cy - h;
    p.drawLine(QPointF(cx - s / 2, baseY), QPointF(cx, tipY));
    p.drawLine(QPointF(cx, tipY), QPointF(cx + s / 2, baseY));
}

} // namespace fenribbon::ui
