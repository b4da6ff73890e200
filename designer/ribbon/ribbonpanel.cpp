/*
 * Arranges buttons, check items, separators and embedded widgets in a row above a title, from an
 * ordered item list that is the single source for the layout. The add methods create or adopt a
 * widget and pass it to appendItem, which calls relayout; changes of metrics, icon sizes, text
 * placement or compactness end there too. relayout discards the grouping containers and builds new
 * ones around the surviving item widgets. sizeHint measures the resulting row, and the page uses
 * that to decide which panels to compact or collapse. For a collapsed panel, overflowActions turns
 * the same list into menu entries.
 */
#include "ribbonpanel.h"

#include "ribboncheckitem.h"
#include "ribbonstyle.h"
#include "ribbontoolbutton.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace fenribbon::ui
{

namespace
{

// Used by both the content layout and sizeHint; the two must agree or the panel asks for the wrong
// width.
constexpr int kContentSpacing = 2;

// Splits the height left for content into two rows. The 7 is the top margin of 4 plus the spacing
// of 3 above the title. With the default 88 and 18, 63 pixels remain and each row gets 31; when
// nothing remains the row height is 1.
int rowHeightFor(int categoryHeight, int titleHeight)
{
    const int diff = categoryHeight - titleHeight - 7;
    return diff > 0 ? diff / 2 : 1;
}

// The width a box layout gives a widget that asks for its size hint.
int layoutWidth(const QWidget *w)
{
    const int hint = w->sizeHint().width();
    // The upper bound is raised to the minimum width because std::clamp requires ordered bounds. A
    // separator, a plain widget whose hint is -1, comes out at its fixed width of 1.
    return std::clamp(hint, w->minimumWidth(), std::max(w->minimumWidth(), w->maximumWidth()));
}

} // namespace

RibbonPanel::RibbonPanel(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    // Must precede the panelHeight call below, which reads the row height.
    m_rowHeight = rowHeightFor(m_metrics.categoryHeight, m_metrics.panelTitleHeight);
    setObjectName(QStringLiteral("ribbonPanel"));
    setAttribute(Qt::WA_StyledBackground);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(6, 4, 6, 0);
    m_layout->setSpacing(3);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("ribbonPanelContent"));
    m_contentLayout = new QHBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(kContentSpacing);
    m_layout->addWidget(m_content, 1);

    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setObjectName(QStringLiteral("ribbonPanelTitle"));
    m_titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleLabel->setFixedHeight(m_metrics.panelTitleHeight);
    m_layout->addWidget(m_titleLabel);

    setFixedHeight(panelHeight());
}

int RibbonPanel::panelHeight() const
{
    // With the defaults this gives 18 + 62 + 7 = 87, one less than the category height because
    // halving 63 drops a pixel.
    return m_metrics.panelTitleHeight + 2 * m_rowHeight + 7;
}

void RibbonPanel::setTitle(const QString &title)
{
    m_title = title;
    if (auto *label = findChild<QLabel *>(QStringLiteral("ribbonPanelTitle"), Qt::FindDirectChildrenOnly))
        label->setText(title);
    updateGeometry();
}

// Takes over only the two heights; icon sizes arrive through setIconSizes.
void RibbonPanel::setMetrics(const RibbonMetrics &metrics)
{
    m_metrics.categoryHeight = metrics.categoryHeight;
    m_metrics.panelTitleHeight = metrics.panelTitleHeight;
    m_rowHeight = rowHeightFor(metrics.categoryHeight, metrics.panelTitleHeight);
    m_titleLabel->setFixedHeight(std::max(0, metrics.panelTitleHeight));
    relayout();
}

// List order is display order. The relayout also shows the new widget.
void RibbonPanel::appendItem(int kind, QWidget *widget)
{
    m_items.append({kind, widget});
    relayout();
}

void RibbonPanel::addLargeAction(QAction *action)
{
    if (!action)
        return;
    appendItem(LargeButton, new RibbonToolButton(action, RibbonToolButton::Large, m_content));
}

void RibbonPanel::addLargeActionWithMenu(QAction *action, const QList<QAction *> &actions)
{
    if (!action)
        return;
    auto *button = new RibbonToolButton(action, RibbonToolButton::Large, m_content);
    if (!actions.isEmpty()) {
        auto *menu = new QMenu(button);
        // The menu belongs to the button, but the actions are shared with the caller and stay
        // owned by whoever owns them. With an empty list the button gets no split menu.
        menu->addActions(actions);
        button->setSplitMenu(menu);
    }
    appendItem(LargeButton, button);
}

void RibbonPanel::addMenuButton(QMenu *menu, int kind)
{
    if (!menu)
        return;
    // There is no default action to supply text and icon, so both are copied from the menu and
    // refreshed whenever its menu action changes. With the button as context, the connection ends
    // when the button is deleted. setMenu does not take ownership of the menu.
    auto *button = new RibbonToolButton(nullptr, kind, m_content);
    button->setText(menu->title());
    button->setIcon(menu->icon());
    connect(menu->menuAction(), &QAction::changed, button, [button, menu] {
        button->setText(menu->title());
        button->setIcon(menu->icon());
        button->updateGeometry();
        button->update();
    });
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    appendItem(kind, button);
}

void RibbonPanel::addLargeMenu(QMenu *menu)
{
    addMenuButton(menu, LargeButton);
}

void RibbonPanel::addSmallAction(QAction *action)
{
    if (!action)
        return;
    appendItem(SmallButton, new RibbonToolButton(action, RibbonToolButton::Small, m_content));
}

void RibbonPanel::addSmallMenu(QMenu *menu)
{
    addMenuButton(menu, SmallButton);
}

void RibbonPanel::addCheckItem(QAction *action)
{
    if (!action)
        return;
    appendItem(CheckItem, new RibbonCheckItem(action, m_content));
}

void RibbonPanel::addSeparator()
{
    auto *separator = new QWidget(m_content);
    separator->setObjectName(QStringLiteral("ribbonSeparator"));
    separator->setAttribute(Qt::WA_StyledBackground);
    appendItem(Separator, separator);
}

void RibbonPanel::addWidget(QWidget *widget)
{
    if (!widget)
        return;
    // From here on the panel's content widget owns the widget. Reparenting hides it, and relayout
    // shows it again.
    widget->setParent(m_content);
    // Raises each dimension to at least the embedded minimum and keeps a larger minimum set by the
    // caller.
    widget->setMinimumSize(widget->minimumSize().expandedTo(kMinEmbeddedWidgetSize));
    appendItem(EmbeddedWidget, widget);
}

void RibbonPanel::setIconRightText(bool on)
{
    if (on == m_iconRightText)
        return;
    m_iconRightText = on;
    relayout();
}

void RibbonPanel::setIconSizes(const QSize &small, const QSize &large)
{
    if (small == m_metrics.smallIconSize && large == m_metrics.largeIconSize)
        return;
    m_metrics.smallIconSize = small;
    m_metrics.largeIconSize = large;
    relayout();
}

void RibbonPanel::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    // Laid out at once rather than later, because the page reads sizeHint straight after this call
    // to see whether compacting saved any width.
    relayout();
}

void RibbonPanel::setCollapsed(bool collapsed)
{
    if (collapsed == m_collapsed)
        return;
    // Kept as a flag of its own since isVisible is also false for panels on a hidden page, and the
    // page's width sums must still count those.
    m_collapsed = collapsed;
    setVisible(!collapsed);
}

// Reaches each button already in the panel that has this default action, including duplicates.
// Menu buttons have no default action and never match, and buttons added later need another call.
void RibbonPanel::setActionDragData(QAction *action, const QString &mimeType, const QByteArray &payload)
{
    if (!action)
        return;
    for (const Item &item : qAsConst(m_items)) {
        if (item.kind != LargeButton && item.kind != SmallButton)
            continue;
        auto *button = qobject_cast<RibbonToolButton *>(item.widget.data());
        if (button && button->defaultAction() == action)
            button->setDragData(mimeType, payload);
    }
}

// Default actions are returned as they are, so they stay live, while separators and menu copies
// are created with menuParent as their parent. Embedded widgets have no menu form and are left
// out. An action with a split menu yields two entries, the action and then a submenu.
QList<QAction *> RibbonPanel::overflowActions(QWidget *menuParent) const
{
    QList<QAction *> out;
    auto copyMenu = [&](QMenu *source) {
        if (!source)
            return;
        // The copy shares the source's actions but lists only those present now.
        auto *copy = new QMenu(source->title(), menuParent);
        copy->addActions(source->actions());
        out.append(copy->menuAction());
    };
    for (const Item &item : m_items) {
        if (!item.widget)
            continue;
        if (item.kind == Separator) {
            auto *separator = new QAction(menuParent);
            separator->setSeparator(true);
            out.append(separator);
            continue;
        }
        if (item.kind == EmbeddedWidget)
            continue;
        auto *button = qobject_cast<QToolButton *>(item.widget.data());
        if (!button)
            continue;
        if (button->defaultAction())
            out.append(button->defaultAction());
        if (auto *rb = qobject_cast<RibbonToolButton *>(button)) {
            if (rb->splitMenu())
                copyMenu(rb->splitMenu());
        }
        if (!button->defaultAction())
            copyMenu(button->menu());
    }
    return out;
}

// Rebuilds the row from m_items. The order matters: detach layout entries, move the item widgets
// back to the content widget, and only then delete the containers.
void RibbonPanel::relayout()
{
    // Take the old layout apart; the item widgets stay, the group containers go.
    while (QLayoutItem *entry = m_contentLayout->takeAt(0))
        delete entry;
    QList<QWidget *> itemWidgets;
    for (const Item &item : qAsConst(m_items)) {
        if (!item.widget)
            continue;
        itemWidgets.append(item.widget);
        // Buttons and check items sit inside a group container after the previous pass. Deleting a
        // container deletes its children, so they have to be moved out first.
        if (item.widget->parentWidget() != m_content)
            item.widget->setParent(m_content);
    }
    const QList<QWidget *> children = m_content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        // Any direct child that is not an item goes, so a helper widget placed in m_content would
        // not survive the next pass. Child windows are spared.
        if (!itemWidgets.contains(child) && !child->isWindow())
            delete child;
    }

    enum Group { None, LargeColumn, SmallGrid, CheckGrid };
    // Tells which kind of group the next item may join. Neighbouring small buttons share one grid,
    // as do neighbouring check items; anything else in between starts a new one.
    Group group = None;
    QGridLayout *grid = nullptr;
    int entries = 0;

    auto newContainer = [this](const char *name) {
        auto *container = new QWidget(m_content);
        container->setObjectName(QLatin1String(name));
        return container;
    };
    auto newGrid = [&](const char *name, int vSpacing) {
        QWidget *container = newContainer(name);
        grid = new QGridLayout(container);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(1);
        grid->setVerticalSpacing(vSpacing);
        m_contentLayout->addWidget(container, 0, Qt::AlignTop);
        container->show();
        entries = 0;
    };

    for (const Item &item : qAsConst(m_items)) {
        QWidget *w = item.widget;
        if (!w)
            continue;
        switch (item.kind) {
        case LargeButton:
        case SmallButton: {
            auto *button = qobject_cast<RibbonToolButton *>(w);
            if (!button)
                break;
            // Compactness affects only how the item is shown. Its kind stays LargeButton, so
            // leaving compact mode restores the large form.
            const bool large = item.kind == LargeButton && !m_compact;
            button->setKind(large ? RibbonToolButton::Large : RibbonToolButton::Small);
            button->setIconRightText(m_iconRightText);
            button->setIconSizes(m_metrics.smallIconSize, m_metrics.largeIconSize);
            // A large button spans both rows, 62 pixels against 31 for a small one with the
            // default metrics.
            button->setRowHeight(large ? 2 * m_rowHeight : m_rowHeight);
            if (large) {
                QWidget *column = newContainer("ribbonPanelLargeColumn");
                auto *columnLayout = new QVBoxLayout(column);
                columnLayout->setContentsMargins(0, 0, 0, 0);
                columnLayout->setSpacing(1);
                columnLayout->addWidget(button, 0, Qt::AlignTop);
                m_contentLayout->addWidget(column, 0, Qt::AlignTop);
                column->show();
                group = LargeColumn;
            } else {
                if (group != SmallGrid) {
                    newGrid("ribbonPanelSmallGrid", 1);
                    group = SmallGrid;
                }
                // Fills top to bottom, then left to right: the fourth entry, index 3, lands in row
                // 1, column 1 and the fifth starts column 2. A compacted large button joins the
                // grid of the small buttons beside it.
                grid->addWidget(button, entries % 2, entries / 2);
                ++entries;
            }
            break;
        }
        case CheckItem: {
            if (auto *check = qobject_cast<RibbonCheckItem *>(w)) {
                check->setIconSize(m_metrics.smallIconSize);
                check->setItemHeight(m_rowHeight);
            }
            if (group != CheckGrid) {
                newGrid("ribbonPanelCheckGrid", 0);
                group = CheckGrid;
            }
            grid->addWidget(w, entries % 2, entries / 2);
            ++entries;
            break;
        }
        case Separator:
            // Closes the open group, so small buttons after the separator start a grid of their
            // own instead of joining the one before it.
            group = None;
            w->setFixedWidth(1);
            // Eight pixels shorter than the two rows at each end on average, 46 with the default
            // metrics, and never negative for tiny rows.
            w->setFixedHeight(std::max(2 * m_rowHeight - 16, 0));
            m_contentLayout->addWidget(w);
            break;
        case EmbeddedWidget:
            group = None;
            m_contentLayout->addWidget(w, 0, Qt::AlignVCenter);
            break;
        }
        // Needed because the reparenting above hides a widget.
        w->show();
    }

    setFixedHeight(panelHeight());
    // Makes the page's layout ask for a new pass, after which the page refits its panels if their
    // needs changed.
    updateGeometry();
}

// Adds up the widgets in the content row, so two of 40 and 30 give 72 plus the side margins. The
// title's width plays no part.
QSize RibbonPanel::sizeHint() const
{
    int width = kPanelSideMargins;
    int count = 0;
    for (int i = 0; i < m_contentLayout->count(); ++i) {
        if (QWidget *w = m_contentLayout->itemAt(i)->widget()) {
            width += layoutWidth(w);
            ++count;
        }
    }
    if (count > 1)
        width += (count - 1) * kContentSpacing;
    return QSize(width, panelHeight());
}

void RibbonPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Midlight));
    // Lands in the gap between content and title: at a height of 87 with an 18 pixel title, the
    // line is at 66, just below the rows that end at 65.
    const int y = height() - m_metrics.panelTitleHeight - 3;
    p.drawLine(3, y, width() - 3, y);
}

} // namespace fenribbon::ui
