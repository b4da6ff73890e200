#pragma once

#include <QByteArray>
#include <QList>
#include "ribbonpanel.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>

class QAction;
class QMenu;
class QWidget;

namespace fenribbon
{

class RibbonBar;

// Stands for one panel of a ribbon page and fills it with items. Created and owned by RibbonBar; the
// panel pointer turns null when the panel is deleted, and every operation then does nothing.
class RibbonPanelHandle
{
  public:
    ui::RibbonPanel *panel() const { return m_panel; }

    void addLargeAction(QAction *action);
    void addLargeActionWithMenu(QAction *action, const QList<QAction *> &actions);
    void addLargeMenu(QMenu *menu);
    void addSmallAction(QAction *action);
    void addSmallMenu(QMenu *menu);
    void addCheckItem(QAction *action);
    void addSeparator();
    void addWidget(QWidget *widget);

    void setTitle(const QString &title);
    bool iconRightText() const { return m_iconRightText; }
    void setIconRightText(bool on);
    void setIconSizes(const QSize &small, const QSize &large);
    void setActionDragData(QAction *action, const QString &mimeType, const QByteArray &payload);
    void setObjectName(const QString &name);
    void setProperty(const char *name, const QVariant &value);

  private:
    friend class RibbonBar;
    explicit RibbonPanelHandle(ui::RibbonPanel *panel) : m_panel(panel) {}
    ~RibbonPanelHandle() = default;
    RibbonPanelHandle(const RibbonPanelHandle &) = delete;
    RibbonPanelHandle &operator=(const RibbonPanelHandle &) = delete;

    QPointer<ui::RibbonPanel> m_panel;
    bool m_iconRightText = false;
};

} // namespace fenribbon
