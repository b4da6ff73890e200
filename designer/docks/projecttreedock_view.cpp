// The page groups' card places and the cards made for the places in view.
#include "docks/projecttreedock.h"
#include "docks/projecttreedock_p.h"

#include "docks/projectitemcard.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <utility>

QString widgetCardTitle(const WidgetInstance &instance)
{
    const QString name = instance.name.trimmed();
    return name.isEmpty() ? instance.widgetId : name;
}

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
    auto *slot = new ProjectCardSlot(instance.instanceId, instance.name, widgetCardTitle(instance),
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
    // Cards are made half a view above and below, so a short scroll finds them made, and let go
    // two views away, so scrolling to and fro does not make the same cards again and again.
    const int margin = viewport->height() / 2;
    const int keepMargin = std::max(2 * viewport->height(), 400);
    for (const PageGroup &group : std::as_const(m_pageGroups)) {
        if (!group.body->isVisible() || group.flow->count() == 0)
            continue;
        const QRect seen = QRect(group.body->mapFrom(viewport, QPoint(0, 0)), viewport->size());
        const QRect view = seen.adjusted(0, -margin, 0, margin);
        const QRect keep = seen.adjusted(0, -keepMargin, 0, keepMargin);
        for (int i = 0, n = group.flow->count(); i < n; ++i) {
            ProjectCardSlot *slot = group.flow->slotAt(i);
            const QRect place = slot->geometry();
            if (slot->card) {
                // The highlighted card and the one under the mouse stay.
                if (place.isValid() && !place.intersects(keep) && slot->card != m_currentCard &&
                    !slot->card->underMouse())
                    releaseCard(slot, group.flow);
                continue;
            }
            if (!slot->filteredOut && place.isValid() && place.intersects(view))
                makeCard(slot);
        }
    }
    m_makingCards = false;
}

void ProjectTreeDock::releaseCard(ProjectCardSlot *slot, ProjectCardFlow *flow)
{
    ProjectItemCard *card = std::exchange(slot->card, nullptr);
    m_cardsByInstanceId.remove(slot->instanceId);
    const bool wasQuiet = flow->quiet;
    flow->quiet = true;
    card->hide();
    flow->quiet = wasQuiet;
    // It may be the sender of what is being answered.
    card->deleteLater();
}

bool ProjectTreeDock::eventFilter(QObject *watched, QEvent *event)
{
    // A page group shown or moved within the column brings other places into view.
    if (event->type() == QEvent::Show || event->type() == QEvent::Move)
        makeCardsInView();
    return QDockWidget::eventFilter(watched, event);
}
