// The page groups' card places and the cards made for the places in view.
#include "docks/projecttreedock.h"
#include "docks/projecttreedock_p.h"

#include "docks/projectitemcard.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

QSize ProjectCardSlot::sizeHint() const
{
    return ProjectItemCard::sizeForKind(1);
}

void ProjectCardSlot::setGeometry(const QRect &rect)
{
    m_rect = rect;
    if (card)
        card->setGeometry(rect);
}

QWidget *ProjectCardSlot::widget() const
{
    return card;
}

void ProjectCardFlow::setGeometry(const QRect &rect)
{
    FlowLayout::setGeometry(rect);
    if (m_placed)
        m_placed();
}

void ProjectCardFlow::invalidate()
{
    // A card of fixed size shown in its place changes nothing here; laying out thousands of
    // places again for each would.
    if (!quiet)
        FlowLayout::invalidate();
}

void ProjectCardFlow::removeSlots(const std::function<bool(ProjectCardSlot *)> &gone)
{
    const qsizetype removed = items().removeIf([&gone](QLayoutItem *item) {
        auto *slot = static_cast<ProjectCardSlot *>(item);
        if (!gone(slot))
            return false;
        delete slot;
        return true;
    });
    if (removed > 0)
        invalidate();
}

ProjectCardSlot *ProjectTreeDock::addSlot(ProjectCardFlow *flow, const WidgetInstance &instance,
                                          const QString &screenId)
{
    const QString name = instance.name.trimmed();
    auto *slot = new ProjectCardSlot(instance.instanceId, name.isEmpty() ? instance.widgetId : name,
                                     instance.widgetId, screenId);
    slot->filteredOut = !matchesFilter(slot->title);
    flow->addItem(slot);
    m_slotsByInstanceId.insert(instance.instanceId, slot);
    return slot;
}

ProjectItemCard *ProjectTreeDock::makeCard(ProjectCardSlot *slot)
{
    if (!slot)
        return nullptr;
    if (slot->card)
        return slot->card;
    const PageGroup group = m_pageGroups.value(slot->screenId);
    if (!group.flow)
        return nullptr;
    ProjectItemCard *card = newWidgetCard(slot->instanceId, slot->title, slot->widgetId, slot->screenId, group.body);
    connectCard(card);
    slot->card = card;
    if (slot->geometry().isValid())
        card->setGeometry(slot->geometry());
    m_cardsByInstanceId.insert(slot->instanceId, card);
    if (slot->filteredOut) {
        card->setVisible(false);
    } else if (group.body->isVisible()) {
        // A child made under a shown parent waits for show(); in its place it moves nothing.
        const bool wasQuiet = group.flow->quiet;
        group.flow->quiet = true;
        card->show();
        group.flow->quiet = wasQuiet;
    }
    if (!m_currentPendingId.isEmpty() && m_currentPendingId == slot->instanceId)
        setCurrentCard(card);
    return card;
}

void ProjectTreeDock::makeCardsInView()
{
    if (m_makingCards || m_rebuilding || !m_scrollArea || m_pageGroups.isEmpty())
        return;
    QWidget *viewport = m_scrollArea->viewport();
    if (!viewport->isVisible())
        return;
    m_makingCards = true;
    // Half a view above and below, so a short scroll finds its cards made.
    const int margin = viewport->height() / 2;
    for (const PageGroup &group : std::as_const(m_pageGroups)) {
        if (!group.body->isVisible() || group.flow->count() == 0)
            continue;
        const QRect view =
            QRect(group.body->mapFrom(viewport, QPoint(0, 0)), viewport->size()).adjusted(0, -margin, 0, margin);
        if (!view.intersects(group.body->rect()))
            continue;
        for (int i = 0, n = group.flow->count(); i < n; ++i) {
            ProjectCardSlot *slot = group.flow->slotAt(i);
            if (slot->card || slot->filteredOut)
                continue;
            const QRect place = slot->geometry();
            if (!place.isValid())
                continue;
            if (place.top() > view.bottom())
                break; // the places go down row by row
            if (place.intersects(view))
                makeCard(slot);
        }
    }
    m_makingCards = false;
}

bool ProjectTreeDock::eventFilter(QObject *watched, QEvent *event)
{
    // A page group shown or moved within the column brings other places into view.
    if (event->type() == QEvent::Show || event->type() == QEvent::Move)
        makeCardsInView();
    return QDockWidget::eventFilter(watched, event);
}
