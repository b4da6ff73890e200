/*
 * Passes the designer's calls on to a bar widget that belongs to the main window, through a
 * guarded pointer that turns null when the widget is destroyed. create() builds the pair and
 * relays the widget's signals, so callers connect to the facade alone. Pages and panels are handed
 * out as handles that the facade owns and deletes. It keeps the current index, the base metrics
 * and the compact mode itself; the remaining state is asked of the widget.
 */
#include "ribbonbar.h"

#include "ribbonbarwidget.h"
#include "ribbonpage.h"
#include "ribbonpanel.h"
#include "ribbontabbar.h"

#include <QApplication>
#include <QMainWindow>

namespace fenribbon
{

// Parented to the window, so the facade is deleted with it and callers need not delete it.
RibbonBar::RibbonBar(QMainWindow *window, ui::RibbonBarWidget *bar) : QObject(window), m_window(window), m_bar(bar) {}

RibbonBar *RibbonBar::create(QMainWindow *window)
{
    if (!window)
        return nullptr;
    auto *bar = new ui::RibbonBarWidget(window);
    // The window takes ownership of the bar and shows it where a menu bar would be.
    window->setMenuWidget(bar);
    auto *facade = new RibbonBar(window, bar);

    QFont font = QApplication::font();
    // A font sized in pixels reports -1 points and is left alone. Otherwise the bar's text is a
    // quarter larger than the application's: 9 points become 11.25.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.25);
    bar->setFont(font);

    connect(bar, &ui::RibbonBarWidget::currentPageChanged, facade, [facade](int index) {
        // Recorded before the signal is passed on, so a slot that calls currentIndex() already
        // gets the new value.
        facade->m_currentIndex = index;
        emit facade->currentPageChanged(index);
    });
    connect(bar, &ui::RibbonBarWidget::minimizedChanged, facade, &RibbonBar::minimizedChanged);
    connect(bar, &ui::RibbonBarWidget::quickAccessItemToggled, facade, &RibbonBar::quickAccessItemToggled);
    connect(bar, &ui::RibbonBarWidget::quickAccessBelowRibbonChanged, facade,
            &RibbonBar::quickAccessBelowRibbonChanged);
    // The signal's tab index is ignored: a double click anywhere on the tab bar switches the
    // minimised state.
    connect(bar->tabBar(), &QTabBar::tabBarDoubleClicked, facade, [facade] {
        if (facade->m_bar)
            facade->m_bar->setMinimized(!facade->m_bar->isMinimized());
    });

    // Gives the widget the facade's default metrics, so both start from the same values.
    bar->applyMetrics(facade->m_metrics);
    return facade;
}

// Handles are freed here, so any that callers still hold are invalid afterwards.
RibbonBar::~RibbonBar()
{
    for (RibbonPanelHandle *handle : qAsConst(m_panelHandles))
        delete handle;
    m_panelHandles.clear();
    for (RibbonPageHandle *handle : qAsConst(m_pageHandles))
        delete handle;
    m_pageHandles.clear();
}

RibbonPageHandle *RibbonBar::addPage(const QString &title)
{
    if (!m_bar)
        return nullptr;
    // The handle exists before the page's tab, whose first appearance reports the current page.
    auto *handle = new RibbonPageHandle(nullptr);
    m_pageHandles.append(handle);
    // Adding the first page can emit currentPageChanged from inside this call. A slot that runs
    // then finds the handle in pages(), but its page() is still null.
    handle->m_page = m_bar->addPage(title);
    return handle;
}

RibbonPanelHandle *RibbonBar::addPanel(RibbonPageHandle *page, const QString &title)
{
    // Also refuses a handle whose page widget has been destroyed.
    if (!page || !page->page() || !m_bar)
        return nullptr;
    auto *handle = new RibbonPanelHandle(page->page()->addPanel(title));
    m_panelHandles.append(handle);
    return handle;
}

// Drops the page's panel handles first, while their widgets can still be matched to the page, then
// the widget, then the page handle. The pointer passed in is invalid afterwards, as are its
// panels' handles.
void RibbonBar::removePage(RibbonPageHandle *page)
{
    if (!page || !m_bar)
        return;
    ui::RibbonPage *widget = page->page();
    // Goes backwards because removeAt shifts later entries down: removing entry 2 of 4 moves entry
    // 3 into its place, and that one has been checked already.
    for (int i = int(m_panelHandles.size()) - 1; i >= 0; --i) {
        RibbonPanelHandle *panel = m_panelHandles.at(i);
        // A panel that is already gone leaves a handle that nothing can use any more.
        if (!panel->panel() || (widget && panel->panel()->parentWidget() == widget)) {
            m_panelHandles.removeAt(i);
            delete panel;
        }
    }
    if (widget)
        m_bar->removePage(widget);
    m_pageHandles.removeOne(page);
    delete page;
    // Removing a tab in front of the current one moves its index, from 3 to 2 for instance, so the
    // value is read again even if the bar reported no change.
    syncCurrentIndex();
}

bool RibbonBar::isPageVisible(RibbonPageHandle *page) const
{
    return page && m_bar && m_bar->isPageVisible(page->page());
}

void RibbonBar::setPageVisible(RibbonPageHandle *page, bool visible)
{
    if (page && m_bar)
        m_bar->setPageVisible(page->page(), visible);
}

void RibbonBar::setCurrentPage(RibbonPageHandle *page)
{
    if (page && m_bar)
        m_bar->setCurrentPage(page->page());
}

void RibbonBar::setCurrentIndex(int index)
{
    if (!m_bar)
        return;
    // An index without a page changes nothing, so the recorded index always names the shown page.
    if (index < 0 || index >= m_bar->pages().size())
        return;
    m_bar->setCurrentIndex(index);
    // Reads back the tab the bar ended up on instead of assuming that the request was followed.
    syncCurrentIndex();
}

void RibbonBar::syncCurrentIndex()
{
    if (m_bar)
        m_currentIndex = m_bar->tabBar()->currentIndex();
}

void RibbonBar::setMinimized(bool minimized)
{
    if (m_bar)
        m_bar->setMinimized(minimized);
}

void RibbonBar::setTemporarilyExpanded(bool expanded)
{
    if (m_bar)
        m_bar->setTemporarilyExpanded(expanded);
}

void RibbonBar::setMetrics(const RibbonMetrics &metrics)
{
    m_metrics = metrics;
    if (m_bar)
        m_bar->applyMetrics(metrics);
}

void RibbonBar::setCompactMode(int mode)
{
    m_compactMode = mode;
    // Works on a copy, so the base values survive and leaving compact mode brings back the full
    // spacing.
    RibbonMetrics applied = m_metrics;
    if (mode == 1) {
        const int half = applied.panelSpacing / 2;
        // Halves the spacing but never goes below 2: 8 gives 4, 6 gives 3, and 5 gives 2. A
        // spacing already under 2 is raised to 2.
        applied.panelSpacing = half < 3 ? 2 : half;
    }
    if (m_bar)
        m_bar->applyMetrics(applied);
}

void RibbonBar::setQuickAccessItems(const QList<QuickAccessItem> &items)
{
    if (m_bar)
        m_bar->setQuickAccessItems(items);
}

void RibbonBar::setQuickAccessVisible(bool visible)
{
    if (m_bar)
        m_bar->setQuickAccessVisible(visible);
}

void RibbonBar::setQuickAccessBelowRibbon(bool below)
{
    if (m_bar)
        m_bar->setQuickAccessBelowRibbon(below);
}

bool RibbonBar::isQuickAccessBelowRibbon() const
{
    return m_bar && m_bar->isQuickAccessBelowRibbon();
}

void RibbonBar::addRightButtonAction(QAction *action)
{
    if (m_bar)
        m_bar->addRightButtonAction(action);
}

void RibbonBar::setLogoAction(QAction *action)
{
    if (m_bar)
        m_bar->setLogoAction(action);
}

void RibbonBar::setWindowButtonAction(int kind, QAction *action)
{
    if (m_bar)
        m_bar->setWindowButtonAction(kind, action);
}

void RibbonBar::setWindowButtonsVisible(bool visible)
{
    if (m_bar)
        m_bar->setWindowButtonsVisible(visible);
}

void RibbonBar::setWindowMaximized(bool maximized)
{
    if (m_bar)
        m_bar->setWindowMaximized(maximized);
}

QList<QWidget *> RibbonBar::dragAreaWidgets() const
{
    return m_bar ? m_bar->dragAreaWidgets() : QList<QWidget *>();
}

void RibbonBar::resetTabBarMargins()
{
    if (m_bar)
        m_bar->tabBar()->setContentsMargins(6, 0, 0, 0);
}

ui::RibbonTabBar *RibbonBar::tabBar() const
{
    return m_bar ? m_bar->tabBar() : nullptr;
}

void RibbonBar::setVisible(bool visible)
{
    if (m_bar)
        m_bar->setVisible(visible);
}

void RibbonBar::updateGeometry()
{
    if (m_bar)
        m_bar->updateGeometry();
}

} // namespace fenribbon
