/*
 * Sets up an unmovable, non-elided row of tabs, reports double clicks by tab index and sizes each
 * tab from its text.
 */
#include "ribbontabbar.h"

#include "ribbonstyle.h"

#include <QMouseEvent>

namespace fenribbon::ui
{

RibbonTabBar::RibbonTabBar(QWidget *parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("ribbonTabBar"));
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
    setMovable(false);
    setFocusPolicy(Qt::NoFocus);
    setElideMode(Qt::ElideNone);
}

void RibbonTabBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int index = tabAt(event->position().toPoint());
    if (index >= 0) {
        emit tabDoubleClicked(index);
        event->accept();
        return;
    }
    QTabBar::mouseDoubleClickEvent(event);
}

QSize RibbonTabBar::tabSizeHint(int index) const
{
    const int w = fontMetrics().horizontalAdvance(tabText(index)) + kTabTextPadding;
    // A bar squeezed below 34 pixels gives its tabs its own height, so 30 yields 30, while an
    // unsized (0) or taller bar yields 34.
    const int h = (height() > 0 && height() < kMinTabBarHeight) ? height() : kMinTabBarHeight;
    return QSize(w, h);
}

} // namespace fenribbon::ui
