/*
 * Declares the widget that ties tab bar, pages, quick access and window buttons together. Callers
 * add pages and actions, then steer the ribbon through setters that update the child widgets and
 * the height at once. The quick-access signals report choices made in the customise popup, while
 * the matching setters emit nothing. Actions stay with the caller; pages and child widgets belong
 * to the Qt parent tree.
 */
#pragma once

#include "quickaccessitem.h"
#include "ribbonmetrics.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QToolButton;

namespace fenribbon::ui
{

class RibbonChevronButton;
class RibbonCustomizePopup;
class RibbonPage;
class RibbonTabBar;
class RibbonWindowButton;

// The whole visible ribbon: the top row that doubles as the window's title row, the tab row, the page
// stack, the optional quick-access row below the pages and a one-pixel bottom line. Its height is fixed
// and computed from the metrics and the state, so it is the same before and after the bar is shown.
class RibbonBarWidget : public QWidget
{
    Q_OBJECT
  public:
    explicit RibbonBarWidget(QWidget *parent = nullptr);
    ~RibbonBarWidget() override;

    // May be called again at any time; existing pages get the new sizes too.
    void applyMetrics(const RibbonMetrics &m);
    const RibbonMetrics &metrics() const { return m_metrics; }
    void updateHeight();

    bool isMinimized() const { return m_minimized; }
    void setMinimized(bool minimized);
    bool isTemporarilyExpanded() const { return m_temporarilyExpanded; }
    // Opens the pages of a minimised ribbon as a drop-down without ending the minimised state.
    void setTemporarilyExpanded(bool expanded);

    RibbonPage *addPage(const QString &title);
    // Deletes the page later, so the caller must drop its pointer.
    void removePage(RibbonPage *page);
    // A copy of the list in tab order; changing it does not affect the ribbon.
    QList<RibbonPage *> pages() const;
    bool hasPage(RibbonPage *page) const;
    void setPageVisible(RibbonPage *page, bool visible);
    bool isPageVisible(RibbonPage *page) const;
    void setCurrentPage(RibbonPage *page);
    void setCurrentIndex(int index);

    // Includes items that are switched off, with the choices the user made in the popup.
    QList<QuickAccessItem> quickAccessItems() const { return m_quickAccessItems; }
    void setQuickAccessItems(const QList<QuickAccessItem> &items);
    void rebuildQuickAccessBar();
    bool isQuickAccessVisible() const { return m_quickAccessVisible; }
    void setQuickAccessVisible(bool visible);
    bool isQuickAccessBelowRibbon() const { return m_quickAccessBelow; }
    void setQuickAccessBelowRibbon(bool below);
    void showCustomizePopup();

    void addRightButtonAction(QAction *action);
    void setLogoAction(QAction *action);
    // The kinds are 0 minimise, 1 maximise and 2 close.
    void setWindowButtonAction(int kind, QAction *action);
    void setWindowMaximized(bool maximized);
    void setWindowButtonsVisible(bool visible);
    QList<QWidget *> dragAreaWidgets() const;

    RibbonTabBar *tabBar() const { return m_tabBar; }
    RibbonCustomizePopup *customizePopup() const { return m_customizePopup; }

  signals:
    // Also sent when the first page is added, but not when the last one goes.
    void currentPageChanged(int index);
    // Sent on real changes only, whether they come from the button, the popup or a caller.
    void minimizedChanged(bool minimized);
    void quickAccessItemToggled(const QString &id, bool visible);
    // Carries the popup's choice, even if it equals the present state.
    void quickAccessBelowRibbonChanged(bool below);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    void retranslate();
    int effectiveTopRowHeight() const;
    void updateCollapseButton();
    void placeQuickAccess();
    void refreshWindowButtons();
    void updateTitleGeometry();
    void updateBottomLineGeometry();
    void onTabChanged(int index);
    void onPageDestroyed(QObject *page);
    void onCustomizeItemToggled(const QString &id, bool visible);
    void onCustomizeBelowToggled(bool below);
    RibbonWindowButton *windowButton(int kind) const;

    RibbonMetrics m_metrics;
    // Same order as the tabs; both must change together.
    QList<RibbonPage *> m_pages;
    QList<QuickAccessItem> m_quickAccessItems;
    bool m_minimized = false;
    // Matters only while m_minimized is set, and each change of that flag clears it.
    bool m_temporarilyExpanded = false;
    bool m_quickAccessBelow = false;
    bool m_quickAccessVisible = true;
    bool m_windowMaximized = false;
    bool m_windowButtonsVisible = true;
    // Guarded pointers, since the caller may delete an action before the ribbon goes; such an
    // entry then reads as null.
    QPointer<QAction> m_windowActions[3];

    // The pointers below start as null because events can reach the widget while its constructor
    // still runs. The objects are children in the widget tree and are not deleted by hand.
    QWidget *m_topRow = nullptr;
    QHBoxLayout *m_topLayout = nullptr;
    QToolButton *m_logoButton = nullptr;
    QWidget *m_quickAccessCluster = nullptr;
    QWidget *m_quickAccessBar = nullptr;
    QHBoxLayout *m_quickAccessBarLayout = nullptr;
    QWidget *m_quickAccessSeparator = nullptr;
    RibbonChevronButton *m_customizeButton = nullptr;
    QWidget *m_rightButtonGroup = nullptr;
    QHBoxLayout *m_rightLayout = nullptr;
    QWidget *m_captionSeparator = nullptr;
    QWidget *m_windowButtonGroup = nullptr;
    RibbonWindowButton *m_windowButtons[3] = {nullptr, nullptr, nullptr};
    QLabel *m_titleLabel = nullptr;
    QWidget *m_tabRow = nullptr;
    RibbonTabBar *m_tabBar = nullptr;
    RibbonChevronButton *m_collapseButton = nullptr;
    QStackedWidget *m_pageStack = nullptr;
    QWidget *m_bottomRow = nullptr;
    QHBoxLayout *m_bottomLayout = nullptr;
    QWidget *m_bottomLine = nullptr;
    RibbonCustomizePopup *m_customizePopup = nullptr;
};

} // namespace fenribbon::ui
