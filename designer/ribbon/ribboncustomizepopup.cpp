/*
 * Builds a menu of checkable entries from a list of quick-access items, followed by two ribbon
 * switches, and reports each flip by signal. setItems stores the state and rebuilds the whole
 * menu, whereas a language change only rewrites the texts in place. Clicks and activating keys on
 * top-level entries go through activateEntry, which flips the check mark and keeps the menu open.
 * Two hashes link ids and entries in both directions and a third remembers the source action, so
 * they must be cleared together with the entries. Check boxes are painted over the finished menu.
 */
#include "ribboncustomizepopup.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace fenribbon::ui
{

namespace
{

// Checkable entries that carry an icon get no check mark from the style (the icon takes its place),
// so every checkable entry gets a check box in a column of its own, left of the icon; the style
// sheet reserves the column and hides the style's own mark.
void paintCheckColumn(QMenu *menu)
{
    QPainter p(menu);
    p.setRenderHint(QPainter::Antialiasing);
    for (QAction *action : menu->actions()) {
        if (!action->isCheckable() || !action->isVisible() || action->isSeparator())
            continue;
        const QRect item = menu->actionGeometry(action);
        if (item.isEmpty())
            continue;
        const bool active = menu->activeAction() == action;
        QColor text = menu->palette().color(active ? QPalette::HighlightedText : QPalette::Text);
        if (!action->isEnabled())
            text = menu->palette().color(QPalette::Disabled, QPalette::Text);
        // The half-pixel offset puts the one-pixel outline on pixel centres, so it stays sharp
        // under antialiasing. For an item at 0, 0 that is 24 high, the box starts at 6.5, 5.5 and
        // measures 13 by 13, so its outline covers 14 by 14 pixels.
        const QRectF box(item.left() + RibbonCustomizePopup::kCheckBoxLeft + 0.5,
                         item.top() + (item.height() - RibbonCustomizePopup::kCheckBoxSize) / 2 + 0.5,
                         RibbonCustomizePopup::kCheckBoxSize - 1, RibbonCustomizePopup::kCheckBoxSize - 1);
        p.setPen(QPen(active ? text : QColor(140, 140, 140, 190), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 3, 3);
        if (!action->isChecked())
            continue;
        // The insets leave a 7 by 6 area for the tick, which starts a little below mid-height,
        // dips to the bottom at about a third of the width and rises to the top right corner.
        const QRectF mark = box.adjusted(3, 3.5, -3, -3.5);
        p.setPen(QPen(text, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(mark.left(), mark.top() + 0.55 * mark.height()),
                                 QPointF(mark.left() + 0.35 * mark.width(), mark.bottom()),
                                 QPointF(mark.right(), mark.top())});
    }
}

// The "More Commands" submenu keeps QMenu's behaviour and only adds the check column.
class CheckColumnMenu : public QMenu
{
  public:
    using QMenu::QMenu;

  protected:
    void paintEvent(QPaintEvent *event) override
    {
        // QMenu has to paint first, or its item backgrounds would cover the boxes.
        QMenu::paintEvent(event);
        paintCheckColumn(this);
    }
};

} // namespace

RibbonCustomizePopup::RibbonCustomizePopup(QWidget *parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("ribbonCustomizePopup"));
    // rebuild adds separators without checking what precedes them; collapsing hides one that ends
    // up first in the menu, as happens when there are no primary items.
    setSeparatorsCollapsible(true);
    rebuild();
}

// Entries are replaced on each call, so a pointer obtained earlier from entryForId or belowAction
// must not be kept across it.
void RibbonCustomizePopup::setItems(const QList<QuickAccessItem> &items, bool belowRibbon, bool minimized)
{
    m_items = items;
    m_belowRibbon = belowRibbon;
    m_minimized = minimized;
    rebuild();
}

void RibbonCustomizePopup::addItemEntry(QMenu *menu, const QuickAccessItem &item)
{
    if (!item.action)
        return;
    // The entry is a new action owned by the menu, not the command itself, so checking it changes
    // visibility and does not run the command.
    QAction *entry = menu->addAction(item.action->icon(), item.action->text());
    entry->setCheckable(true);
    entry->setChecked(item.visible);
    if (!item.action->toolTip().isEmpty())
        entry->setToolTip(item.action->toolTip());
    m_actionById.insert(item.id, entry);
    m_idByAction.insert(entry, item.id);
    m_sourceById.insert(item.id, item.action);
    const QString id = item.id;
    // Connected after setChecked, so the initial state is not reported as a change. The id is
    // captured by value because the item reference does not outlive this call.
    connect(entry, &QAction::toggled, this, [this, id](bool on) { emit quickAccessItemToggled(id, on); });
}

void RibbonCustomizePopup::rebuild()
{
    clear(); // deletes the entries and the submenu that this menu owns
    m_actionById.clear();
    m_idByAction.clear();
    m_sourceById.clear();
    m_belowAction = nullptr;
    m_minimizeAction = nullptr;
    // The submenu is a child widget of the popup and owns its entries, so deleting it removes them
    // too.
    if (m_moreMenu)
        delete m_moreMenu.data();
    m_moreMenu = nullptr;

    setTitle(tr("自定义快速访问工具栏"));

    // Primary items go straight into this menu and the others wait for the submenu, each group in
    // list order: with A and C primary and B not, the top level shows A, C and the submenu holds
    // B.
    bool primarySeen = false;
    QList<QuickAccessItem> others;
    for (const QuickAccessItem &item : qAsConst(m_items)) {
        if (!item.primary) {
            others.append(item);
            continue;
        }
        primarySeen = true;
        addItemEntry(this, item);
    }
    if (!others.isEmpty()) {
        addSeparator();
        m_moreMenu = new CheckColumnMenu(tr("其他命令"), this);
        m_moreMenu->setObjectName(QStringLiteral("ribbonCustomizeMoreMenu"));
        addMenu(m_moreMenu);
        for (const QuickAccessItem &item : qAsConst(others))
            addItemEntry(m_moreMenu, item);
    }
    if (primarySeen || m_moreMenu)
        addSeparator();

    m_belowAction = addAction(tr("在功能区下方显示"));
    m_belowAction->setCheckable(true);
    m_belowAction->setChecked(m_belowRibbon);
    m_minimizeAction = addAction(tr("最小化功能区"));
    m_minimizeAction->setCheckable(true);
    m_minimizeAction->setChecked(m_minimized);
}

// Returns true when the entry was flipped here. The submenu's own entry and separators are in
// neither hash, so they yield false and QMenu handles them, which is how the submenu still opens.
bool RibbonCustomizePopup::activateEntry(QAction *entry)
{
    if (!entry)
        return false;
    if (entry == m_belowAction) {
        entry->setChecked(!entry->isChecked());
        // The two switches have no toggled connection, so their signals must be sent by hand after
        // the flip.
        emit belowRibbonToggled(entry->isChecked());
        return true;
    }
    if (entry == m_minimizeAction) {
        entry->setChecked(!entry->isChecked());
        emit minimizeToggled(entry->isChecked());
        return true;
    }
    if (!m_idByAction.value(entry).isEmpty()) {
        entry->setChecked(!entry->isChecked()); // its toggled connection reports the change
        return true;
    }
    return false;
}

void RibbonCustomizePopup::mouseReleaseEvent(QMouseEvent *event)
{
    // The menu stays open so that several switches can be flipped in one opening.
    if (activateEntry(activeAction())) {
        event->accept();
        return;
    }
    QMenu::mouseReleaseEvent(event);
}

void RibbonCustomizePopup::keyPressEvent(QKeyEvent *event)
{
    // Keyboard activation must have the same effect as a click; QMenu's own triggering would flip the
    // switch entries without anyone being told.
    const int key = event->key();
    const bool activates =
        key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select ||
        (key == Qt::Key_Space && style()->styleHint(QStyle::SH_Menu_SpaceActivatesItem, nullptr, this));
    // The keypad modifier is masked out so that Enter on the numeric keypad counts; with Shift,
    // Ctrl or Alt held the key goes to QMenu.
    if (activates && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (activateEntry(activeAction())) {
            event->accept();
            return;
        }
    }
    QMenu::keyPressEvent(event);
}

void RibbonCustomizePopup::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMenu::changeEvent(event);
}

// Changes only texts, so check marks and entry pointers survive a language switch.
void RibbonCustomizePopup::retranslate()
{
    setTitle(tr("自定义快速访问工具栏"));
    for (const QuickAccessItem &item : qAsConst(m_items)) {
        QAction *entry = m_actionById.value(item.id);
        const QPointer<QAction> source = m_sourceById.value(item.id);
        if (entry && source) // the item's action may be gone by now
            entry->setText(source->text());
    }
    if (m_moreMenu)
        m_moreMenu->setTitle(tr("其他命令"));
    if (m_belowAction)
        m_belowAction->setText(tr("在功能区下方显示"));
    if (m_minimizeAction)
        m_minimizeAction->setText(tr("最小化功能区"));
}

void RibbonCustomizePopup::paintEvent(QPaintEvent *event)
{
    QMenu::paintEvent(event);
    paintCheckColumn(this);
}

} // namespace fenribbon::ui
