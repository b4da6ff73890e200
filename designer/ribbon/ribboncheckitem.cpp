#include "ribboncheckitem.h"

#include "ribbonstyle.h"

#include <QAction>
#include <QPainter>
#include <QStyleOptionToolButton>

#include <algorithm>

namespace fenribbon::ui
{

namespace
{
constexpr int kBoxX = 5;
constexpr int kBoxSize = 16;
constexpr int kTextStartNoIcon = 29; // box right edge + 9
} // namespace

RibbonCheckItem::RibbonCheckItem(QAction *action, QWidget *parent) : QToolButton(parent), m_action(action)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setObjectName(QStringLiteral("ribbonCheckItem"));
    if (action) {
        setDefaultAction(action);
        syncFromAction();
        connect(action, &QAction::changed, this, &RibbonCheckItem::syncFromAction);
    }
}

void RibbonCheckItem::syncFromAction()
{
    if (!m_action)
        return;
    setText(m_action->iconText().isEmpty() ? m_action->text() : m_action->iconText());
    setIcon(m_action->icon());
    setToolTip(m_action->toolTip().isEmpty() ? m_action->text() : m_action->toolTip());
    setEnabled(m_action->isEnabled());
    setCheckable(m_action->isCheckable());
    if (m_action->isCheckable())
        setChecked(m_action->isChecked());
    updateGeometry();
    update();
}

void RibbonCheckItem::setItemHeight(int height)
{
    if (height < 1 || height == m_itemHeight)
        return;
    m_itemHeight = height;
    updateGeometry();
    update();
}

QSize RibbonCheckItem::sizeHint() const
{
    const int x0 = icon().isNull() ? kTextStartNoIcon : iconSize().width() + 33;
    const int w = std::max(kMinButtonWidth, x0 + fontMetrics().horizontalAdvance(text()) + 6);
    return QSize(w, m_itemHeight);
}

QSize RibbonCheckItem::minimumSizeHint() const
{
    return QSize(kMinButtonWidth, m_itemHeight);
}

void RibbonCheckItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    // A checked item shows its check mark, never a pressed panel.
    opt.state &= ~(QStyle::State_On | QStyle::State_NoChange);
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, &p, this);

    p.setRenderHint(QPainter::Antialiasing);
    const QColor textColor =
        palette().color(isEnabled() ? palette().currentColorGroup() : QPalette::Disabled, QPalette::ButtonText);

    const QRect box(kBoxX, (height() - kBoxSize) / 2, kBoxSize, kBoxSize);
    p.setPen(QPen(QColor(140, 140, 140, 190), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);

    if (isChecked()) {
        const QRect mark = box.adjusted(3, 4, -3, -4);
        QColor c = textColor;
        c.setAlpha(235);
        QPen pen(c, 3);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        const QPointF pts[3] = {QPointF(mark.left(), mark.top() + 0.55 * mark.height()),
                                QPointF(mark.left() + 0.35 * mark.width(), mark.bottom()),
                                QPointF(mark.right(), mark.top())};
        p.drawPolyline(pts, 3);
    }

    int start = box.right() + 9;
    if (!icon().isNull()) {
        const QSize is = iconSize();
        const QRect iconRect(start, height() / 2 - is.height() / 2 + 1, is.width(), is.height());
        p.drawPixmap(iconRect, icon().pixmap(is, isEnabled() ? QIcon::Normal : QIcon::Disabled, QIcon::Off));
        start = iconRect.right() + 5;
    }
    const int textWidth = std::max(0, width() - start - 6);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, textWidth);
    p.setPen(textColor);
    p.drawText(QRect(start, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace fenribbon::ui
