/*
 * Places items from left to right and starts a new line when the next one would pass the right
 * edge, like words in a paragraph. layoutItems does the work for both setGeometry, which moves the
 * items, and heightForWidth, which only measures, so the two agree.
 */
#include "docks/flowlayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int margin, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), m_hSpacing(horizontalSpacing), m_vSpacing(verticalSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop. The layout owns its items,
    // while the widgets belong to their parent widget.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

// Swaps the widget in place, keeping its position. The old item is no longer in the list, so the
// caller must delete it.
QLayoutItem *FlowLayout::replaceWidget(QWidget *from, QWidget *to, Qt::FindChildOptions options)
{
    if (!from || !to)
        return nullptr;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i)->widget() != from)
            continue;
        QLayoutItem *old = m_items.at(i);
        addChildWidget(to);
        m_items[i] = new QWidgetItem(to);
        invalidate();
        return old;
    }
    return QLayout::replaceWidget(from, to, options);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

// The largest single item plus margins, since the rest can wrap: 80x30 and 60x50 with margins of 4
// give 88x58.
QSize FlowLayout::minimumSize() const
{
    QSize size(-1, -1);
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    layoutItems(rect, false);
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return layoutItems(QRect(0, 0, width, 0), true);
}

int FlowLayout::horizontalSpacing() const
{
    return m_hSpacing >= 0 ? m_hSpacing : spacingFromParent(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const
{
    return m_vSpacing >= 0 ? m_vSpacing : spacingFromParent(QStyle::PM_LayoutVerticalSpacing);
}

int FlowLayout::spacingFromParent(QStyle::PixelMetric metric) const
{
    QObject *owner = parent();
    if (!owner)
        return -1;
    if (owner->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(owner);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    return static_cast<QLayout *>(owner)->spacing();
}

// At width 100, without margins and with spacing 6, two 50x20 items need 106, so the second moves
// to y 26 and the height is 46.
int FlowLayout::layoutItems(const QRect &rect, bool measureOnly) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    const int right = area.left() + area.width() - 1;
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        // A card hidden by the search filter leaves no gap.
        if (item->isEmpty())
            continue;
        const int sx = horizontalSpacing();
        if (sx == -1)
            return -1;
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + sx;
        // The lineHeight test keeps an item wider than the area on its line when it comes first,
        // instead of leaving an empty line above it.
        if (nextX - sx > right && lineHeight > 0) {
            x = area.x();
            y = y + lineHeight + verticalSpacing();
            nextX = x + hint.width() + sx;
            lineHeight = 0;
        }
        if (!measureOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        lineHeight = qMax(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y() + m.bottom();
}
