/*
 * Draws and drives a panel button that mirrors a QAction. The action's state is copied in by
 * syncFromAction, while kind, row height and icon sizes feed sizeHint, whose side paddings match
 * those contentRect takes off again for painting. Mouse input splits three ways: a press in the
 * bottom strip belongs to the split menu, a press elsewhere that travels far enough can become a
 * drag, and the rest goes to QToolButton as a normal click. The flags set on press are shared by
 * the move, release and paint handlers, so each path has to reset its own.
 */
#include "ribbontoolbutton.h"

#include "ribbonstyle.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>

#include <algorithm>
#include <cmath>

namespace fenribbon::ui
{

namespace
{
// Room left and right of a small button's icon and caption; a large button keeps 6.
constexpr int kSmallSidePadding = 4;
} // namespace

// The sync follows setDefaultAction so that the caption and tooltip picked there replace the ones
// Qt copies from the action. setKind runs even without an action, since it sets the style and icon
// size and turns the raw kind into a valid one.
RibbonToolButton::RibbonToolButton(QAction *action, int kind, QWidget *parent)
    : QToolButton(parent), m_action(action), m_kind(kind)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setAutoRaise(true);
    setObjectName(QStringLiteral("ribbonToolButton"));
    if (action) {
        setDefaultAction(action);
        syncFromAction();
        connect(action, &QAction::changed, this, &RibbonToolButton::syncFromAction);
    }
    setKind(kind);
}

void RibbonToolButton::syncFromAction()
{
    if (!m_action)
        return;
    setText(m_action->iconText().isEmpty() ? m_action->text() : m_action->iconText());
    setIcon(m_action->icon());
    setToolTip(m_action->toolTip().isEmpty() ? m_action->text() : m_action->toolTip());
    setEnabled(m_action->isEnabled());
    // Checkable has to be set first, because Qt ignores setChecked on a button that is not
    // checkable.
    setCheckable(m_action->isCheckable());
    if (m_action->isCheckable())
        setChecked(m_action->isChecked());
    updateGeometry();
    update();
}

void RibbonToolButton::setKind(int kind)
{
    m_kind = kind == Large ? Large : Small;
    if (m_kind == Large) {
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setIconSize(m_largeIconSize);
    } else {
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setIconSize(m_smallIconSize);
    }
    updateGeometry();
    update();
}

void RibbonToolButton::setIconRightText(bool on)
{
    m_iconRightText = on;
    if (on)
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    updateGeometry();
    update();
}

void RibbonToolButton::setIconSizes(const QSize &small, const QSize &large)
{
    m_smallIconSize = small;
    m_largeIconSize = large;
    setIconSize(m_kind == Large ? large : small);
    updateGeometry();
    update();
}

void RibbonToolButton::setRowHeight(int height)
{
    if (height <= 0 || height == m_rowHeight)
        return;
    m_rowHeight = height;
    updateGeometry();
    update();
}

void RibbonToolButton::setSplitMenu(QMenu *menu)
{
    if (menu == m_splitMenu)
        return;
    m_splitMenu = menu;
    update();
}

void RibbonToolButton::setDragData(const QString &mimeType, const QByteArray &payload)
{
    // Type and payload are stored as a pair or not at all; mouseMoveEvent tests only the type to
    // decide whether the button can be dragged.
    m_dragMimeType = payload.isEmpty() ? QString() : mimeType;
    m_dragPayload = m_dragMimeType.isEmpty() ? QByteArray() : payload;
}

QRect RibbonToolButton::menuZoneRect() const
{
    const int h = std::min(height(), kMenuZoneHeight);
    return QRect(0, height() - h, width(), h);
}

QSize RibbonToolButton::sizeHint() const
{
    int w = 0;
    // Rounded up from the exact advance: Latin text has fractional glyph widths, and a width
    // rounded down makes the painter elide or wrap a caption that was meant to fit.
    const QFontMetricsF fm(font());
    if (!text().isEmpty()) {
        const QStringList lines = text().split(QLatin1Char('\n'));
        for (const QString &line : lines)
            w = std::max(w, int(std::ceil(fm.horizontalAdvance(line))) + 1);
    }
    QSize s;
    // With 24-pixel rows, a 32-pixel icon and a caption 40.2 wide, w is 42 and a large button asks
    // for 54 by 48. A small one with a 16-pixel icon asks for 16 + 8 + 4 + 42 = 70 by 24.
    if (m_kind == Large)
        s = QSize(std::max(m_largeIconSize.width(), w) + 12, 2 * m_rowHeight);
    else
        s = QSize(m_smallIconSize.width() + 2 * kSmallSidePadding + 4 + w, m_rowHeight);
    s.setWidth(std::max(s.width(), kMinButtonWidth));
    return s;
}

QRect RibbonToolButton::contentRect() const
{
    const int side = m_kind == Large ? 6 : kSmallSidePadding;
    return rect().adjusted(side, 3, -side, -3);
}

QString RibbonToolButton::shownText() const
{
    const QRect r = contentRect();
    if (m_kind == Large) {
        // A large caption wraps when it is wider than the button; report the first line as it would be cut.
        int widest = 0;
        for (const QString &line : text().split(QLatin1Char('\n')))
            widest = std::max(widest, fontMetrics().horizontalAdvance(line));
        return widest <= r.width() ? text() : fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
    }
    // The caption gets what is left after the icon and a 4-pixel gap: a small button 70 wide has
    // 62 inside its padding, and a 16-pixel icon leaves 42. The lower bound of 0 covers a button
    // too narrow for its icon.
    const int iconW = icon().isNull() ? 0 : iconSize().width();
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(r.width() - iconW - 4, 0));
}

QSize RibbonToolButton::minimumSizeHint() const
{
    return QSize(kMinButtonWidth, sizeHint().height());
}

void RibbonToolButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // A press in the zone stops here, so QToolButton never lowers the button or clicks the
        // action for it.
        if (m_splitMenu && menuZoneRect().contains(event->position().toPoint())) {
            m_menuZonePressed = true;
            update();
            event->accept();
            return;
        }
        m_pressed = true;
        m_pressPos = event->position().toPoint();
        m_dragging = false;
        update();
    }
    QToolButton::mousePressEvent(event);
}

void RibbonToolButton::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_splitMenu) {
        const bool hovered = menuZoneRect().contains(pos);
        if (hovered != m_menuZoneHovered) {
            m_menuZoneHovered = hovered;
            update();
        }
    }
    // With a start distance of 10, a move of 6 across and 4 down is enough to start.
    if (!m_dragMimeType.isEmpty() && !m_dragging && m_pressed && !m_menuZonePressed &&
        (event->buttons() & Qt::LeftButton) &&
        (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        startDrag();
        event->accept();
        return;
    }
    QAbstractButton::mouseMoveEvent(event);
}

void RibbonToolButton::startDrag()
{
    // Set before exec so that moves during the drag cannot start another one and a release that
    // follows is not taken for a click.
    m_dragging = true;
    m_pressed = false;
    update();
    auto *mime = new QMimeData;
    mime->setData(m_dragMimeType, m_dragPayload);
    // The drag runs a nested event loop in which the ribbon may be rebuilt and this button deleted
    // (a language switch, a drop that reloads the page): the drag belongs to the window, which
    // outlives it, and the button touches itself afterwards only if it still exists.
    auto *drag = new QDrag(window());
    drag->setMimeData(mime);
    const QPixmap pixmap = grab();
    drag->setPixmap(pixmap);
    drag->setHotSpot(QPoint(pixmap.width() / 2, pixmap.height() / 2));
    const QPointer<RibbonToolButton> self(this);
    drag->exec(Qt::CopyAction);
    if (!self)
        return;
    // The press had lowered the button through the base class, and the drag may swallow the
    // release that would raise it.
    setDown(false);
    update();
}

void RibbonToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging) {
        // A drag ends the press without a click.
        m_dragging = false;
        m_pressed = false;
        setDown(false);
        update();
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && m_menuZonePressed) {
        m_menuZonePressed = false;
        update();
        // Releasing outside the zone cancels. The menu pointer is tested again because the menu
        // may have been deleted since the press.
        if (m_splitMenu && menuZoneRect().contains(event->position().toPoint()))
            m_splitMenu->popup(mapToGlobal(QPoint(0, height() + 1)));
        event->accept();
        return;
    }
    m_pressed = false;
    update();
    // Comes last because it can emit clicked and run slots; nothing of the button is touched
    // afterwards.
    QToolButton::mouseReleaseEvent(event);
}

void RibbonToolButton::enterEvent(QEnterEvent *event)
{
    setAttribute(Qt::WA_UnderMouse, true);
    update();
    QToolButton::enterEvent(event);
}

void RibbonToolButton::leaveEvent(QEvent *event)
{
    m_pressed = false;
    m_menuZoneHovered = false;
    m_menuZonePressed = false;
    update();
    QToolButton::leaveEvent(event);
}

void RibbonToolButton::paintEvent(QPaintEvent *)
{
    {
        // This painter lives in its own block so that it has ended before the next one begins; a
        // widget takes only one active painter at a time.
        QPainter bg(this);
        bg.setRenderHint(QPainter::SmoothPixmapTransform);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, &bg, this);
    }

    QPainter p(this);
    p.setFont(font());
    const QColor textColor = palette().color(QPalette::ButtonText);
    p.setPen(textColor);
    const QRect r = contentRect();
    const bool hasIcon = !icon().isNull();
    const QSize is = iconSize();
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;

    if (m_kind == Large) {
        const QRect iconRect(r.left() + (r.width() - is.width()) / 2, r.top(), is.width(), is.height());
        if (hasIcon)
            p.drawPixmap(iconRect, icon().pixmap(is, mode, QIcon::Off));
        // QRect::bottom() is the last row inside the rectangle, so adding 5 leaves a gap of 4 rows
        // under the icon.
        const int areaTop = iconRect.bottom() + 5;
        const QRect area(r.left(), areaTop, r.width(), std::max(0, r.bottom() - areaTop + 1));
        const QRect wrapped =
            p.fontMetrics().boundingRect(QRect(0, 0, area.width(), 10000), Qt::TextWordWrap | Qt::AlignHCenter, text());
        int bandTop = area.top() + (area.height() - wrapped.height()) / 2;
        // A caption taller than its area starts at the top and runs downward instead of climbing
        // over the icon.
        bandTop = std::max(bandTop, area.top());
        p.drawText(QRect(area.left(), bandTop, area.width(), wrapped.height()),
                   Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop, text());
    } else {
        const int iconW = hasIcon ? is.width() : 0;
        const QString caption = shownText();
        const int blockW = iconW + 4 + p.fontMetrics().horizontalAdvance(caption);
        // Icon and caption are centred as one block: with 62 pixels inside from x 4, a 16-pixel
        // icon and a 30-pixel caption make 50, so the block starts at x 10 and the text at 30. A
        // block that fills the width starts at the left edge.
        const int left = blockW < r.width() ? r.left() + (r.width() - blockW) / 2 : r.left();
        const QRect iconRect(left, r.top() + (r.height() - is.height()) / 2, iconW, is.height());
        if (hasIcon)
            p.drawPixmap(iconRect, icon().pixmap(is, mode, QIcon::Off));
        const int textLeft = iconRect.right() + 5;
        p.drawText(QRect(textLeft, r.top(), std::max(0, r.right() - textLeft + 1), r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, caption);
    }

    if (m_kind == Large && (m_splitMenu || menu())) {
        if (m_splitMenu && (m_menuZonePressed || m_menuZoneHovered)) {
            QColor fill = textColor;
            fill.setAlpha(m_menuZonePressed ? 34 : 22);
            const QRect zone = menuZoneRect();
            p.fillRect(zone, fill);
            QColor line = textColor;
            line.setAlpha(46);
            p.setPen(line);
            p.drawLine(zone.topLeft(), zone.topRight());
        }
        // On a button 54 by 48 the arrow spans x 24 to 30 and runs from y 42 to its tip at 46.
        const QRect tri(rect().left() + (width() - 6) / 2, rect().bottom() + 1 - 6, 6, 4);
        const QPointF pts[3] = {QPointF(tri.left(), tri.top()), QPointF(tri.left() + tri.width(), tri.top()),
                                QPointF(tri.left() + tri.width() / 2.0, tri.top() + tri.height())};
        p.setPen(Qt::NoPen);
        p.setBrush(textColor);
        p.drawPolygon(pts, 3);
    }
}

} // namespace fenribbon::ui
