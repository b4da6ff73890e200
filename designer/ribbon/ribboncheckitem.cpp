/*
 * Draws a ribbon check box as a tool button: box, check mark, optional icon and caption. The
 * action is the source of its state, and each change of it is copied into the button, followed by
 * a new layout and repaint. Size hint, elision and painting share textStart() and a right margin
 * of 6, so they must stay in step.
 */
#include "ribboncheckitem.h"

#include "ribbonstyle.h"

#include <QAction>
#include <QPainter>
#include <QStyleOptionToolButton>

#include <algorithm>
#include <cmath>

namespace fenribbon::ui
{

namespace
{
constexpr int kBoxX = 5;
constexpr int kBoxSize = 16;
// QRect::right() is the last pixel inside the box: 5 + 16 - 1 = 20, and 20 + 9 = 29.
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

// Falls back to the action's full text when its icon text or tooltip is empty. The caption and
// icon affect the width, hence updateGeometry().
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

// Heights below 1 and an unchanged height are ignored.
void RibbonCheckItem::setItemHeight(int height)
{
    if (height < 1 || height == m_itemHeight)
        return;
    m_itemHeight = height;
    updateGeometry();
    update();
}

// An icon starts where the text otherwise would. At 16 pixels wide it moves the text to 29 + 16 +
// 4 = 49.
int RibbonCheckItem::textStart() const
{
    return icon().isNull() ? kTextStartNoIcon : kTextStartNoIcon + iconSize().width() + 4;
}

QSize RibbonCheckItem::sizeHint() const
{
    // Rounded up: Latin text has fractional advances, and a width rounded down elides a caption that fits.
    const int text = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(this->text())));
    // Without an icon, a text of 40.2 becomes 41 and the width 29 + 41 + 6 = 76, unless the
    // minimum is larger. At that width shownText() has exactly 41 left, and nothing is elided.
    const int w = std::max(kMinButtonWidth, textStart() + text + 6);
    return QSize(w, m_itemHeight);
}

QString RibbonCheckItem::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, width() - textStart() - 6));
}

// Lets a layout squeeze the item below the width of its caption, which is then elided.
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
    // Still draws the hover and pressed-down look, as those flags stay in the option.
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, &p, this);

    p.setRenderHint(QPainter::Antialiasing);
    const QColor textColor =
        palette().color(isEnabled() ? palette().currentColorGroup() : QPalette::Disabled, QPalette::ButtonText);

    const QRect box(kBoxX, (height() - kBoxSize) / 2, kBoxSize, kBoxSize);
    p.setPen(QPen(QColor(140, 140, 140, 190), 1));
    p.setBrush(Qt::NoBrush);
    // Half a pixel inwards puts the one-pixel pen on pixel centres, so the straight edges stay
    // sharp under antialiasing.
    p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);

    if (isChecked()) {
        const QRect mark = box.adjusted(3, 4, -3, -4);
        QColor c = textColor;
        c.setAlpha(235);
        QPen pen(c, 3);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        // In an item 24 high the box starts at y = 4 and the mark covers x 8 to 17 and y 8 to 15.
        // The stroke then runs from (8, 12.4) down to (11.5, 15) and up to (17, 8).
        const QPointF pts[3] = {QPointF(mark.left(), mark.top() + 0.55 * mark.height()),
                                QPointF(mark.left() + 0.35 * mark.width(), mark.bottom()),
                                QPointF(mark.right(), mark.top())};
        p.drawPolyline(pts, 3);
    }

    if (!icon().isNull()) {
        const QSize is = iconSize();
        const QRect iconRect(box.right() + 9, height() / 2 - is.height() / 2 + 1, is.width(), is.height());
        // The Off picture is used even when checked, since the box already shows that state.
        p.drawPixmap(iconRect, icon().pixmap(is, isEnabled() ? QIcon::Normal : QIcon::Disabled, QIcon::Off));
    }
    const int start = textStart();
    p.setPen(textColor);
    // The width is kept from going negative when the item is narrower than its text start.
    p.drawText(QRect(start, 0, std::max(0, width() - start - 6), height()), Qt::AlignLeft | Qt::AlignVCenter,
               shownText());
}

} // namespace fenribbon::ui
