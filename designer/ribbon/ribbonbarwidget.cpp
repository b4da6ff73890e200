/*
 * Builds and runs the ribbon at the top of a window, as rows of widgets in one vertical layout
 * with the pages in a stack under the tabs. The page setters only move the tab bar; its
 * currentChanged signal then switches the stack and tells listeners. Tab i belongs to m_pages[i],
 * so adding and removing a page must change both in a fixed order. The minimised, expanded and
 * quick-access flags decide the height, which is recomputed after each of them changes. Actions
 * handed in by the caller drive the quick-access, logo, right-hand and window buttons.
 */
#include "ribbonbarwidget.h"

#include "ribbonchevronbutton.h"
#include "ribboncustomizepopup.h"
#include "ribbonpage.h"
#include "ribbonstyle.h"
#include "ribbontabbar.h"
#include "ribbonwindowbutton.h"

#include <QAction>
#include <QActionEvent>
#include <QMenu>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace fenribbon::ui
{

namespace
{

// A quick-access button whose action changed only in state (enabled, checked, the undo text in
// its tooltip) keeps its size: the stock button asks for a new layout on every change, and the
// request climbs to the main window, which lays out all its docks again.
class QuickAccessButton : public QToolButton
{
  public:
    using QToolButton::QToolButton;

    // The action must not be null, because its look is read straight away. That snapshot is what
    // the next change is compared with.
    void setQuickAction(QAction *action)
    {
        setDefaultAction(action);
        rememberLook(action);
    }

  protected:
    // Handles a change of the default action itself when the look is the same, and leaves the rest
    // to the stock button. Example: an undo action that goes from enabled to disabled takes the
    // short path, while one that gets a new icon takes the long one.
    void actionEvent(QActionEvent *event) override
    {
        QAction *action = event->action();
        if (event->type() == QEvent::ActionChanged && action && action == defaultAction() && sameLook(action)) {
            setToolTip(action->toolTip());
            setStatusTip(action->statusTip());
            setWhatsThis(action->whatsThis());
            // Checkable goes first, since setChecked() has no effect on a button that is not
            // checkable.
            setCheckable(action->isCheckable());
            setChecked(action->isChecked());
            setEnabled(action->isEnabled());
            // Returning before the base call is what avoids the layout request.
            return;
        }
        // The stock handler copies the new look and may resize the button, so the snapshot is
        // renewed afterwards. Without that, later state changes would be compared with the old
        // look and would take the long path again.
        QToolButton::actionEvent(event);
        if (action && action == defaultAction())
            rememberLook(action);
    }

  private:
    // Records the properties that can alter the size or drawing of the button. Icons are compared
    // by cache key, which is cheap; an equal picture in a separately made icon has another key and
    // merely costs a full update.
    void rememberLook(const QAction *action)
    {
        m_iconKey = action->icon().cacheKey();
        m_iconText = action->iconText();
        m_font = action->font();
        m_menu = action->menu();
    }
    bool sameLook(const QAction *action) const
    {
        return action->icon().cacheKey() == m_iconKey && action->iconText() == m_iconText && action->font() == m_font &&
               action->menu() == m_menu;
    }

    qint64 m_iconKey = 0;
    QString m_iconText;
    QFont m_font;
    // Kept for comparison and not dereferenced, so it may outlive the menu it pointed to.
    QMenu *m_menu = nullptr;
};

// A plain QWidget ignores a style sheet background unless WA_StyledBackground is set; the object
// name lets the sheet select it. The parent owns the result.
QWidget *styledWidget(const char *name, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setAttribute(Qt::WA_StyledBackground);
    return w;
}

// Shared set-up of the customise and collapse buttons. They take no focus, so a click leaves the
// keyboard focus where it was, and they set their own arrow cursor because a widget without one
// inherits its parent's. The caller supplies tooltip and accessible name.
RibbonChevronButton *chevronButton(const char *name, QSize size, bool up, QWidget *parent)
{
    auto *b = new RibbonChevronButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setCursor(Qt::ArrowCursor);
    b->setFixedSize(size);
    b->setPointsUp(up);
    return b;
}

} // namespace

// Creates the rows from top to bottom, then applies the metrics, and connects the signals last.
// applyMetrics() touches the top row, tab bar, page stack and window buttons, so it cannot run
// before they exist.
RibbonBarWidget::RibbonBarWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ribbonBar"));
    setAttribute(Qt::WA_StyledBackground);
    // Toasts of the window are placed below the ribbon rather than over its tabs.
    setProperty("fenToastAnchor", true);
    // The bar sets its own height, so the parent layout may stretch it in width only.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Top row: logo, quick access, stretch, right-hand buttons, caption separator, window buttons.
    m_topRow = styledWidget("ribbonTopRow", this);
    m_topLayout = new QHBoxLayout(m_topRow);
    m_topLayout->setContentsMargins(5, 0, 0, 0);
    m_topLayout->setSpacing(2);

    m_logoButton = new QToolButton(m_topRow);
    m_logoButton->setObjectName(QStringLiteral("ribbonProductLogo"));
    m_logoButton->setAutoRaise(false);
    m_logoButton->setFocusPolicy(Qt::NoFocus);
    m_logoButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_logoButton->setIconSize(kProductLogoSize);
    m_logoButton->setFixedSize(kProductLogoButtonSize);
    // Stays hidden until setLogoAction() supplies an action.
    m_logoButton->hide();
    m_topLayout->addWidget(m_logoButton, 0, Qt::AlignVCenter);

    m_quickAccessCluster = new QWidget(m_topRow);
    m_quickAccessCluster->setObjectName(QStringLiteral("ribbonQuickAccessCluster"));
    auto *clusterLayout = new QHBoxLayout(m_quickAccessCluster);
    clusterLayout->setContentsMargins(0, 0, 0, 0);
    clusterLayout->setSpacing(2);
    m_quickAccessBar = new QWidget(m_quickAccessCluster);
    m_quickAccessBar->setObjectName(QStringLiteral("ribbonQuickAccessBar"));
    m_quickAccessBarLayout = new QHBoxLayout(m_quickAccessBar);
    m_quickAccessBarLayout->setContentsMargins(0, 0, 0, 0);
    m_quickAccessBarLayout->setSpacing(1);
    clusterLayout->addWidget(m_quickAccessBar, 0, Qt::AlignVCenter);
    m_quickAccessSeparator = styledWidget("ribbonQuickAccessSeparator", m_quickAccessCluster);
    m_quickAccessSeparator->setFixedSize(kTopRowSeparatorSize);
    m_quickAccessSeparator->hide();
    clusterLayout->addWidget(m_quickAccessSeparator, 0, Qt::AlignVCenter);
    m_customizeButton = chevronButton("ribbonQuickAccessCustomize", kCustomizeButtonSize, false, m_quickAccessCluster);
    // Needs only the customise button, so it can run here; the collapse button gets its texts from
    // updateCollapseButton() further down.
    retranslate();
    clusterLayout->addWidget(m_customizeButton, 0, Qt::AlignVCenter);
    m_topLayout->addWidget(m_quickAccessCluster, 0, Qt::AlignVCenter);

    // Takes up the free width and so pushes the groups added after it to the right edge.
    m_topLayout->addStretch();

    m_rightButtonGroup = new QWidget(m_topRow);
    m_rightButtonGroup->setObjectName(QStringLiteral("ribbonRightButtonGroup"));
    m_rightLayout = new QHBoxLayout(m_rightButtonGroup);
    m_rightLayout->setContentsMargins(0, 0, 0, 0);
    m_rightLayout->setSpacing(1);
    m_topLayout->addWidget(m_rightButtonGroup, 0, Qt::AlignVCenter);

    m_captionSeparator = styledWidget("ribbonCaptionSeparator", m_topRow);
    m_captionSeparator->setFixedSize(kTopRowSeparatorSize);
    m_topLayout->addWidget(m_captionSeparator, 0, Qt::AlignVCenter);

    m_windowButtonGroup = new QWidget(m_topRow);
    m_windowButtonGroup->setObjectName(QStringLiteral("ribbonWindowButtons"));
    auto *windowLayout = new QHBoxLayout(m_windowButtonGroup);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->setSpacing(0);
    const char *windowNames[3] = {"ribbonWindowMin", "ribbonWindowMax", "ribbonWindowClose"};
    const RibbonWindowButton::Glyph glyphs[3] = {RibbonWindowButton::Minimize, RibbonWindowButton::Maximize,
                                                 RibbonWindowButton::Close};
    // The index is the button kind used throughout the class: 0 minimise, 1 maximise, 2 close.
    for (int kind = 0; kind < 3; ++kind) {
        auto *button = new RibbonWindowButton(glyphs[kind], m_windowButtonGroup);
        button->setObjectName(QLatin1String(windowNames[kind]));
        windowLayout->addWidget(button);
        // The action is looked up at click time, so a later setWindowButtonAction() needs no new
        // connection. A kind without an action, or whose action was deleted, ignores the click.
        connect(button, &QToolButton::clicked, this, [this, kind] {
            if (m_windowActions[kind])
                m_windowActions[kind]->trigger();
        });
        m_windowButtons[kind] = button;
    }
    m_topLayout->addWidget(m_windowButtonGroup, 0, Qt::AlignVCenter);

    // Not added to the top layout, so it takes no room in the row.
    m_titleLabel = new QLabel(m_topRow);
    m_titleLabel->setObjectName(QStringLiteral("ribbonTitleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    m_titleLabel->hide();
    // The row is a plain widget, so its resize and layout events are seen through eventFilter().
    m_topRow->installEventFilter(this);
    layout->addWidget(m_topRow);

    // Tab row.
    m_tabRow = styledWidget("ribbonTabRow", this);
    auto *tabLayout = new QHBoxLayout(m_tabRow);
    tabLayout->setContentsMargins(0, 0, 5, 0);
    tabLayout->setSpacing(0);
    m_tabBar = new RibbonTabBar(m_tabRow);
    tabLayout->addWidget(m_tabBar, 1);
    m_collapseButton = chevronButton("ribbonCollapse", kCollapseButtonSize, true, m_tabRow);
    tabLayout->addWidget(m_collapseButton, 0, Qt::AlignVCenter);
    layout->addWidget(m_tabRow);

    m_pageStack = new QStackedWidget(this);
    m_pageStack->setObjectName(QStringLiteral("ribbonPageStack"));
    layout->addWidget(m_pageStack);

    m_bottomRow = styledWidget("ribbonQuickAccessBottomRow", this);
    m_bottomRow->setFixedHeight(kQuickAccessRowHeight);
    m_bottomLayout = new QHBoxLayout(m_bottomRow);
    m_bottomLayout->setContentsMargins(5, 0, 5, 0);
    m_bottomLayout->setSpacing(2);
    // The cluster is inserted before this stretch, which keeps it at the left when it moves below
    // the pages.
    m_bottomLayout->addStretch();
    m_bottomRow->hide();
    layout->addWidget(m_bottomRow);

    m_bottomLine = styledWidget("ribbonBottomLine", this);
    // The line lies over the last pixel row of the bar, so the mouse must reach the widgets
    // beneath it. It is in no layout and is placed by updateBottomLineGeometry().
    m_bottomLine->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_customizePopup = new RibbonCustomizePopup(this);

    applyMetrics(m_metrics);
    updateCollapseButton();

    connect(m_tabBar, &QTabBar::currentChanged, this, &RibbonBarWidget::onTabChanged);
    connect(m_customizeButton, &QToolButton::clicked, this, &RibbonBarWidget::showCustomizePopup);
    connect(m_collapseButton, &QToolButton::clicked, this, [this] { setMinimized(!m_minimized); });
    connect(m_customizePopup, &RibbonCustomizePopup::quickAccessItemToggled, this,
            &RibbonBarWidget::onCustomizeItemToggled);
    connect(m_customizePopup, &RibbonCustomizePopup::belowRibbonToggled, this,
            &RibbonBarWidget::onCustomizeBelowToggled);
    connect(m_customizePopup, &RibbonCustomizePopup::minimizeToggled, this, &RibbonBarWidget::setMinimized);
}

RibbonBarWidget::~RibbonBarWidget()
{
    // The pages die with the page stack after this object is gone; they must not call back into it.
    for (RibbonPage *page : qAsConst(m_pages))
        disconnect(page, nullptr, this, nullptr);
}

int RibbonBarWidget::effectiveTopRowHeight() const
{
    // Zero or a negative value in the metrics selects the default height.
    return m_metrics.topRowHeight > 0 ? m_metrics.topRowHeight : kDefaultTopRowHeight;
}

// Pushes one set of sizes into the rows, the existing pages and the window buttons; pages added
// later get the same set in addPage().
void RibbonBarWidget::applyMetrics(const RibbonMetrics &m)
{
    // Stored first, because effectiveTopRowHeight() and updateHeight() read the member and not the
    // parameter.
    m_metrics = m;
    const int top = effectiveTopRowHeight();
    m_topRow->setFixedHeight(top);
    // Only a warning: the requested height is still applied below.
    if (m.tabBarHeight < kMinTabBarHeight)
        qWarning("RibbonBarWidget: tabBarHeight=%d 小于页签自然高度 %d —— 页签底部会被裁掉（选中态 accent 下划线消失）",
                 m.tabBarHeight, kMinTabBarHeight);
    m_tabBar->setFixedHeight(m.tabBarHeight);
    m_pageStack->setFixedHeight(m.categoryHeight);
    for (RibbonPage *page : qAsConst(m_pages))
        page->setMetrics(m);
    // Window buttons fill the full height of the top row, so they must follow each change of it.
    for (RibbonWindowButton *button : m_windowButtons)
        button->setFixedSize(kWindowButtonWidth, top);
    updateHeight();
    updateTitleGeometry();
}

void RibbonBarWidget::updateHeight()
{
    // Computed from the state rather than from child visibility, which reads false until the bar is shown.
    int h = m_topRow->isHidden() ? kDefaultTopRowHeight : effectiveTopRowHeight();
    h += m_metrics.tabBarHeight;
    // Pages count when the ribbon is open or its drop-down is. Minimised without a drop-down, and
    // with quick access above, the height is just the top row plus the tab bar.
    if (!m_minimized || m_temporarilyExpanded)
        h += m_metrics.categoryHeight;
    // Both flags are needed, matching the condition under which placeQuickAccess() shows the
    // bottom row.
    if (m_quickAccessBelow && m_quickAccessVisible)
        h += kQuickAccessRowHeight;
    // The new height leads to a resizeEvent(), which moves the bottom line to the new lower edge.
    setFixedHeight(h);
    updateGeometry();
}

// Ends a temporary expansion in both directions, so a ribbon that has just been minimised starts
// out closed. Listeners are told after the height is updated and can read the new size in their
// slot.
void RibbonBarWidget::setMinimized(bool minimized)
{
    if (minimized == m_minimized)
        return;
    m_minimized = minimized;
    m_temporarilyExpanded = false;
    m_pageStack->setVisible(!minimized);
    updateHeight();
    updateCollapseButton();
    emit minimizedChanged(minimized);
    m_tabBar->update();
}

void RibbonBarWidget::setTemporarilyExpanded(bool expanded)
{
    if (expanded == m_temporarilyExpanded)
        return;
    m_temporarilyExpanded = expanded;
    // On a ribbon that is not minimised the pages stay visible whatever the flag says.
    m_pageStack->setVisible(!m_minimized || expanded);
    updateHeight();
    updateCollapseButton();
    // No minimizedChanged here: the minimised state did not change, and listeners that reset their own
    // expansion flag on that signal would otherwise lose track of the open drop-down.
    m_tabBar->update();
}

void RibbonBarWidget::retranslate()
{
    m_customizeButton->setToolTip(tr("自定义快速访问工具栏"));
    m_customizeButton->setAccessibleName(tr("自定义快速访问工具栏"));
}

void RibbonBarWidget::changeEvent(QEvent *event)
{
    // A language switch that keeps the ribbon re-reads its own texts; page titles and commands
    // belong to whoever built them.
    if (event->type() == QEvent::LanguageChange && m_collapseButton) {
        retranslate();
        updateCollapseButton();
    }
    QWidget::changeEvent(event);
}

// Depends on m_minimized alone: a temporary drop-down leaves the arrow and text in their minimised
// form.
void RibbonBarWidget::updateCollapseButton()
{
    m_collapseButton->setPointsUp(!m_minimized);
    const QString tip = m_minimized ? tr("展开功能区") : tr("折叠功能区");
    m_collapseButton->setToolTip(tip);
    m_collapseButton->setAccessibleName(tip);
}

// The page is put into the stack and m_pages before its tab is added. The first tab becomes
// current at once, and onTabChanged() must already find the page at index 0. The page stack is the
// page's parent and owns it.
RibbonPage *RibbonBarWidget::addPage(const QString &title)
{
    auto *page = new RibbonPage(title, m_pageStack);
    page->setMetrics(m_metrics);
    m_pageStack->addWidget(page);
    m_pages.append(page);
    connect(page, &RibbonPage::titleChanged, this, [this, page](const QString &text) {
        // The index is looked up on each signal, since removing an earlier page shifts it.
        const int index = int(m_pages.indexOf(page));
        if (index >= 0)
            m_tabBar->setTabText(index, text);
    });
    connect(page, &QObject::destroyed, this, &RibbonBarWidget::onPageDestroyed);
    m_tabBar->addTab(title);
    if (m_tabBar->currentIndex() < 0)
        m_tabBar->setCurrentIndex(0);
    return page;
}

// Takes the page out of the list, the stack and the tab bar, then deletes it later. A page that is
// not in the list is ignored.
void RibbonBarWidget::removePage(RibbonPage *page)
{
    const int index = int(m_pages.indexOf(page));
    if (index < 0)
        return;
    const int previous = m_tabBar->currentIndex();
    // Must precede removeTab(), whose currentChanged signal carries an index into the shortened
    // list.
    m_pages.removeAt(index);
    disconnect(page, &QObject::destroyed, this, &RibbonBarWidget::onPageDestroyed);
    m_pageStack->removeWidget(page);
    m_tabBar->removeTab(index);
    // Deferred, so that a slot of the page itself may lead here.
    page->deleteLater();
    // Removing another page keeps the shown page; only the removed current page hands over to its
    // nearest neighbour.
    if (m_tabBar->count() > 0 && previous == index)
        m_tabBar->setCurrentIndex(std::clamp(previous, 0, m_tabBar->count() - 1));
}

// The signal comes from the QObject destructor, when the RibbonPage part is already gone, so
// addresses are compared and the object is not used. The list shrinks before the tab bar, as in
// removePage().
void RibbonBarWidget::onPageDestroyed(QObject *object)
{
    // A page deleted behind the bar's back takes its tab with it.
    for (int i = 0; i < m_pages.size(); ++i) {
        if (static_cast<QObject *>(m_pages.at(i)) == object) {
            m_pages.removeAt(i);
            m_tabBar->removeTab(i);
            return;
        }
    }
}

QList<RibbonPage *> RibbonBarWidget::pages() const
{
    return m_pages;
}

// Compares pointers without reading the page; null gives false.
bool RibbonBarWidget::hasPage(RibbonPage *page) const
{
    return page && m_pages.contains(page);
}

// Hides or shows the tab only; the page keeps its place in m_pages and its index.
void RibbonBarWidget::setPageVisible(RibbonPage *page, bool visible)
{
    const int index = int(m_pages.indexOf(page));
    if (index < 0)
        return;
    m_tabBar->setTabVisible(index, visible);
    // If the hidden tab is still current, the first visible tab from the left takes over. With no
    // visible tab left the selection stays as it is.
    if (!visible && m_tabBar->currentIndex() == index) {
        for (int i = 0; i < m_tabBar->count(); ++i) {
            if (m_tabBar->isTabVisible(i)) {
                m_tabBar->setCurrentIndex(i);
                break;
            }
        }
    }
}

// Reports the state of the tab, not whether the page is the one on screen. An unknown page gives
// false.
bool RibbonBarWidget::isPageVisible(RibbonPage *page) const
{
    const int index = int(m_pages.indexOf(page));
    return index >= 0 && m_tabBar->isTabVisible(index);
}

void RibbonBarWidget::setCurrentPage(RibbonPage *page)
{
    const int index = int(m_pages.indexOf(page));
    if (index >= 0)
        m_tabBar->setCurrentIndex(index);
}

void RibbonBarWidget::setCurrentIndex(int index)
{
    if (index >= 0 && index < m_pages.size())
        m_tabBar->setCurrentIndex(index);
}

// The tab bar reports -1 when its last tab goes; that is dropped here and listeners get no signal.
void RibbonBarWidget::onTabChanged(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    m_pageStack->setCurrentWidget(m_pages.at(index));
    emit currentPageChanged(index);
}

void RibbonBarWidget::setQuickAccessItems(const QList<QuickAccessItem> &items)
{
    m_quickAccessItems = items;
    rebuildQuickAccessBar();
}

// Throws away the old buttons and creates new ones in list order. Items that are switched off or
// have no action are skipped but stay in the list, so the popup can still offer them.
void RibbonBarWidget::rebuildQuickAccessBar()
{
    while (QLayoutItem *entry = m_quickAccessBarLayout->takeAt(0)) {
        if (QWidget *w = entry->widget()) {
            // Hidden at once, since the deferred deletion leaves it a child of the bar for a
            // while.
            w->hide();
            w->deleteLater(); // the button may be the sender of what led here
        }
        // takeAt() hands over the layout item, which does not own its widget; both need their own
        // deletion.
        delete entry;
    }
    int added = 0;
    for (const QuickAccessItem &item : qAsConst(m_quickAccessItems)) {
        if (!item.visible || !item.action)
            continue;
        auto *button = new QuickAccessButton(m_quickAccessBar);
        button->setQuickAction(item.action);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIconSize(kQuickAccessIconSize);
        m_quickAccessBarLayout->addWidget(button, 0, Qt::AlignVCenter);
        ++added;
    }
    // Of three items, one switched off and one without an action leave one button, and the
    // separator shows. With no button it would divide nothing.
    m_quickAccessSeparator->setVisible(added > 0);
}

void RibbonBarWidget::setQuickAccessVisible(bool visible)
{
    m_quickAccessVisible = visible;
    placeQuickAccess();
}

void RibbonBarWidget::setQuickAccessBelowRibbon(bool below)
{
    if (below == m_quickAccessBelow)
        return;
    m_quickAccessBelow = below;
    placeQuickAccess();
}

// Moves the whole cluster, customise button included, between the top and the bottom row.
// Inserting it into the other layout also gives it the other row as parent.
void RibbonBarWidget::placeQuickAccess()
{
    if (!m_quickAccessCluster || !m_topLayout || !m_bottomLayout)
        return;
    // Removing it from the layout that does not hold it does nothing, so the current place need
    // not be known.
    m_topLayout->removeWidget(m_quickAccessCluster);
    m_bottomLayout->removeWidget(m_quickAccessCluster);
    if (m_quickAccessBelow)
        m_bottomLayout->insertWidget(0, m_quickAccessCluster, 0, Qt::AlignVCenter);
    else
        m_topLayout->insertWidget(1, m_quickAccessCluster, 0, Qt::AlignVCenter);
    // Set after the move, because a change of parent hides a widget.
    m_quickAccessCluster->setVisible(m_quickAccessVisible);
    m_bottomRow->setVisible(m_quickAccessBelow && m_quickAccessVisible);
    updateHeight();
}

void RibbonBarWidget::showCustomizePopup()
{
    if (!m_customizePopup || !m_customizeButton)
        return;
    m_customizePopup->setItems(m_quickAccessItems, m_quickAccessBelow, m_minimized);
    // Lines up the right edges and opens below the button. A button 16 wide and a popup 200 wide
    // give x = -184 relative to the button. The size hint is read after setItems(), so it belongs
    // to the current list.
    const QPoint local(m_customizeButton->width() - m_customizePopup->sizeHint().width(), m_customizeButton->height());
    m_customizePopup->exec(m_customizeButton->mapToGlobal(local));
}

// Changes the first item with this id, rebuilds the buttons and then emits, so listeners see the
// updated list.
void RibbonBarWidget::onCustomizeItemToggled(const QString &id, bool visible)
{
    for (QuickAccessItem &item : m_quickAccessItems) {
        if (item.id == id) {
            item.visible = visible;
            break;
        }
    }
    rebuildQuickAccessBar();
    emit quickAccessItemToggled(id, visible);
}

void RibbonBarWidget::onCustomizeBelowToggled(bool below)
{
    if (below != m_quickAccessBelow) {
        m_quickAccessBelow = below;
        placeQuickAccess();
    }
    // Sent from the popup path only; setQuickAccessBelowRibbon() stays silent, so a caller that
    // restores a saved state gets no echo.
    emit quickAccessBelowRibbonChanged(below);
}

// Appends a text button that follows the action, in the order of the calls. Null is ignored.
void RibbonBarWidget::addRightButtonAction(QAction *action)
{
    if (!action)
        return;
    auto *button = new QToolButton(m_rightButtonGroup);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_rightLayout->addWidget(button, 0, Qt::AlignVCenter);
}

void RibbonBarWidget::setLogoAction(QAction *action)
{
    if (!m_logoButton)
        return;
    if (action) {
        m_logoButton->setDefaultAction(action);
        m_logoButton->show();
    } else {
        m_logoButton->hide();
    }
    updateTitleGeometry();
}

RibbonWindowButton *RibbonBarWidget::windowButton(int kind) const
{
    return kind >= 0 && kind < 3 ? m_windowButtons[kind] : nullptr;
}

// Passing null detaches the button from its action. A kind outside 0 to 2 changes no action.
void RibbonBarWidget::setWindowButtonAction(int kind, QAction *action)
{
    if (windowButton(kind)) {
        // The old action is released first, or its changes would go on refreshing the buttons.
        if (m_windowActions[kind] && m_windowActions[kind] != action)
            disconnect(m_windowActions[kind], &QAction::changed, this, &RibbonBarWidget::refreshWindowButtons);
        m_windowActions[kind] = action;
        if (action)
            connect(action, &QAction::changed, this, &RibbonBarWidget::refreshWindowButtons, Qt::UniqueConnection);
    }
    refreshWindowButtons();
}

// Brings the three buttons in line with their actions. A button without an action stays enabled,
// and its empty tip clears whatever an earlier action left there.
void RibbonBarWidget::refreshWindowButtons()
{
    for (int kind = 0; kind < 3; ++kind) {
        RibbonWindowButton *button = m_windowButtons[kind];
        QAction *action = m_windowActions[kind];
        button->setEnabled(!action || action->isEnabled());
        QString tip;
        if (action)
            tip = action->toolTip().isEmpty() ? action->text() : action->toolTip();
        button->setToolTip(tip);
        button->setAccessibleName(tip);
    }
    m_windowButtons[1]->setGlyph(m_windowMaximized ? RibbonWindowButton::Restore : RibbonWindowButton::Maximize);
}

// Selects the glyph of the middle button and does not touch the window, so the owner must report
// each change of window state.
void RibbonBarWidget::setWindowMaximized(bool maximized)
{
    if (maximized == m_windowMaximized)
        return;
    m_windowMaximized = maximized;
    refreshWindowButtons();
}

void RibbonBarWidget::setWindowButtonsVisible(bool visible)
{
    if (visible == m_windowButtonsVisible)
        return;
    m_windowButtonsVisible = visible;
    m_windowButtonGroup->setVisible(visible);
    // The separator sets off the window buttons and goes away with them.
    m_captionSeparator->setVisible(visible);
    updateTitleGeometry();
}

// The widgets still belong to the bar; callers must not delete them.
QList<QWidget *> RibbonBarWidget::dragAreaWidgets() const
{
    return {m_topRow, m_titleLabel};
}

void RibbonBarWidget::updateTitleGeometry()
{
    if (m_topLayout)
        m_topLayout->activate();
    // Nothing gives the ribbon a title text, so the label only serves as a styled, hidden drag area.
    if (m_titleLabel)
        m_titleLabel->hide();
}

// At a height of 120 the line sits at y = 119. Raising it keeps the rows and pages from covering
// it.
void RibbonBarWidget::updateBottomLineGeometry()
{
    m_bottomLine->setGeometry(0, height() - 1, width(), 1);
    m_bottomLine->raise();
}

// Observes without consuming: the row still handles its own events.
bool RibbonBarWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_topRow && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        updateTitleGeometry();
    return QWidget::eventFilter(watched, event);
}

void RibbonBarWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateTitleGeometry();
    updateBottomLineGeometry();
}

} // namespace fenribbon::ui
