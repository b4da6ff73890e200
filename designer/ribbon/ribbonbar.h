#pragma once

#include "quickaccessitem.h"
#include "ribbonmetrics.h"
#include "ribbonpagehandle.h"
#include "ribbonpanelhandle.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMainWindow;
class QWidget;

namespace fenribbon
{

namespace ui
{
class RibbonBarWidget;
class RibbonTabBar;
} // namespace ui

// The ribbon's facade: creates the bar widget on a main window and offers everything the designer
// needs through page and panel handles. Every operation is a no-op (or returns null, false, -1 or an
// empty list) once the bar widget is gone.
class RibbonBar : public QObject
{
    Q_OBJECT
  public:
    static RibbonBar *create(QMainWindow *window);
    ~RibbonBar() override;

    // Pages
    RibbonPageHandle *addPage(const QString &title);
    RibbonPanelHandle *addPanel(RibbonPageHandle *page, const QString &title);
    void removePage(RibbonPageHandle *page);
    QList<RibbonPageHandle *> pages() const { return m_pageHandles; }
    QList<RibbonPanelHandle *> panels() const { return m_panelHandles; }
    bool isPageVisible(RibbonPageHandle *page) const;
    void setPageVisible(RibbonPageHandle *page, bool visible);
    void setCurrentPage(RibbonPageHandle *page);
    void setCurrentIndex(int index);
    int currentIndex() const { return m_currentIndex; }

    // Minimised state
    void setMinimized(bool minimized);
    void setTemporarilyExpanded(bool expanded);

    // Metrics
    const RibbonMetrics &metrics() const { return m_metrics; }
    void setMetrics(const RibbonMetrics &metrics);
    int compactMode() const { return m_compactMode; }
    void setCompactMode(int mode);

    // Quick access and top row
    void setQuickAccessItems(const QList<QuickAccessItem> &items);
    void setQuickAccessVisible(bool visible);
    void setQuickAccessBelowRibbon(bool below);
    bool isQuickAccessBelowRibbon() const;
    void addRightButtonAction(QAction *action);
    void setLogoAction(QAction *action);
    void setWindowButtonAction(int kind, QAction *action);
    void setWindowButtonsVisible(bool visible);
    void setWindowMaximized(bool maximized);
    QList<QWidget *> dragAreaWidgets() const;
    void resetTabBarMargins();

    // Access
    ui::RibbonBarWidget *widget() const { return m_bar; }
    ui::RibbonTabBar *tabBar() const;
    void setVisible(bool visible);
    void updateGeometry();

  signals:
    void currentPageChanged(int index);
    void minimizedChanged(bool minimized);
    void quickAccessItemToggled(const QString &id, bool visible);
    void quickAccessBelowRibbonChanged(bool below);

  private:
    RibbonBar(QMainWindow *window, ui::RibbonBarWidget *bar);
    void syncCurrentIndex();

    QPointer<QMainWindow> m_window;
    QPointer<ui::RibbonBarWidget> m_bar;
    RibbonMetrics m_metrics;
    int m_compactMode = 0;
    int m_currentIndex = -1;
    QList<RibbonPageHandle *> m_pageHandles;
    QList<RibbonPanelHandle *> m_panelHandles;
};

} // namespace fenribbon
