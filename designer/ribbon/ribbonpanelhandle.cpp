/*
 * Passes each item and setting call on to the RibbonPanel the handle stands for, testing the
 * guarded pointer first, so a call made after the panel is gone ends quietly. The panel does the
 * layout and holds the items. The one piece of state kept here besides the pointer is the
 * icon-right flag, which the getter returns without asking the panel.
 */
#include "ribbonpanelhandle.h"

#include "ribbonpanel.h"

namespace fenribbon
{

void RibbonPanelHandle::addLargeAction(QAction *action)
{
    if (m_panel)
        m_panel->addLargeAction(action);
}

void RibbonPanelHandle::addLargeActionWithMenu(QAction *action, const QList<QAction *> &actions)
{
    if (m_panel)
        m_panel->addLargeActionWithMenu(action, actions);
}

void RibbonPanelHandle::addLargeMenu(QMenu *menu)
{
    if (m_panel)
        m_panel->addLargeMenu(menu);
}

void RibbonPanelHandle::addSmallAction(QAction *action)
{
    if (m_panel)
        m_panel->addSmallAction(action);
}

void RibbonPanelHandle::addSmallMenu(QMenu *menu)
{
    if (m_panel)
        m_panel->addSmallMenu(menu);
}

void RibbonPanelHandle::addCheckItem(QAction *action)
{
    if (m_panel)
        m_panel->addCheckItem(action);
}

void RibbonPanelHandle::addSeparator()
{
    if (m_panel)
        m_panel->addSeparator();
}

void RibbonPanelHandle::addWidget(QWidget *widget)
{
    if (m_panel)
        m_panel->addWidget(widget);
}

void RibbonPanelHandle::setTitle(const QString &title)
{
    if (m_panel)
        m_panel->setTitle(title);
}

void RibbonPanelHandle::setIconRightText(bool on)
{
    // Returning before the assignment leaves the stored flag at the last value a live panel
    // received, so iconRightText() still reports that value once the panel is gone.
    if (!m_panel)
        return;
    m_iconRightText = on;
    m_panel->setIconRightText(on); // relays out only when the panel's flag differs
}

void RibbonPanelHandle::setIconSizes(const QSize &small, const QSize &large)
{
    if (m_panel)
        m_panel->setIconSizes(small, large);
}

void RibbonPanelHandle::setActionDragData(QAction *action, const QString &mimeType, const QByteArray &payload)
{
    if (m_panel)
        m_panel->setActionDragData(action, mimeType, payload);
}

void RibbonPanelHandle::setObjectName(const QString &name)
{
    if (m_panel)
        m_panel->setObjectName(name);
}

void RibbonPanelHandle::setProperty(const char *name, const QVariant &value)
{
    if (m_panel)
        m_panel->setProperty(name, value);
}

} // namespace fenribbon
