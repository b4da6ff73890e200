// Keeping the project tree in step with the active scene: full or incremental refresh, the
// search filter and the selection in both directions.
#include "docks/flowlayout.h"
#include "docks/projectitemcard.h"
#include "docks/projecttreedock.h"
#include "docks/projecttreedock_p.h"
#include "docks/widgeticons.h"

#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "model/projectdata.h"

#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTimer>

namespace
{

FlowLayout *flowOf(const QWidget *card)
{
    QWidget *parent = card ? card->parentWidget() : nullptr;
    return parent ? dynamic_cast<FlowLayout *>(parent->layout()) : nullptr;
}

} // namespace

QString ProjectTreeDock::countText(int screens, int widgets, int variables)
{
    // Each count by itself, so a language with plural forms says "1 screen" and "2 screens".
    return tr("%n 个图页", nullptr, screens) + QStringLiteral(" / ") + tr("%n 个控件", nullptr, widgets) +
           QStringLiteral(" / ") + tr("%n 个变量", nullptr, variables);
}

void ProjectTreeDock::setActiveScene(CanvasScene *scene, const QString &screenId, const QString &screenName)
{
    // The page shown again (an undo focuses its page first) with every change of it answered:
    // its cards are as they are, reading the whole page again would find nothing.
    if (scene && scene == m_scene.data() && screenId == m_activeScreenId && m_contentWidget && m_built &&
        m_builtForScreenId == screenId && !m_refreshPending) {
        m_activeScreenName = screenName;
        updateCountLabel();
        syncSelectionFromScene();
        return;
    }
    if (scene == m_scene.data()) {
        m_activeScreenId = screenId;
        m_activeScreenName = screenName;
    } else {
        if (m_scene) {
            disconnect(m_scene, &CanvasScene::sceneItemsChanged, this, &ProjectTreeDock::onSceneItemsChanged);
            disconnect(m_scene, &CanvasScene::instanceChanged, this, &ProjectTreeDock::onInstanceChanged);
            disconnect(m_scene, &CanvasScene::instancesChanged, this, &ProjectTreeDock::onInstancesChanged);
            disconnect(m_scene, &CanvasScene::selectionSettled, this, &ProjectTreeDock::syncSelectionFromScene);
        }
        m_scene = scene;
        m_activeScreenId = screenId;
        m_activeScreenName = screenName;
        m_changedCardIds.clear();
        if (scene) {
            connect(scene, &CanvasScene::sceneItemsChanged, this, &ProjectTreeDock::onSceneItemsChanged);
            connect(scene, &CanvasScene::instanceChanged, this, &ProjectTreeDock::onInstanceChanged);
            connect(scene, &CanvasScene::instancesChanged, this, &ProjectTreeDock::onInstancesChanged);
            connect(scene, &CanvasScene::selectionSettled, this, &ProjectTreeDock::syncSelectionFromScene);
        }
    }
    refreshCards();
    syncSelectionFromScene();
}

void ProjectTreeDock::refreshCards()
{
    if (!m_contentWidget)
        return;
    if (m_built && m_activeScreenId == m_builtForScreenId) {
        refreshActiveScreenCards();
        return;
    }
    rebuildAndMark();
}

void ProjectTreeDock::scheduleRefresh()
{
    m_fullRefreshPending = true;
    scheduleCardWork();
}

void ProjectTreeDock::onSceneItemsChanged()
{
    // Widgets only changed, none came or went: the instancesChanged that follows names them.
    if (m_scene && m_scene->itemsChangeListsEveryChange())
        return;
    scheduleRefresh();
}

void ProjectTreeDock::onInstancesChanged(const QStringList &instanceIds)
{
    for (const QString &id : instanceIds)
        m_changedCardIds.insert(id);
    scheduleCardWork();
}

void ProjectTreeDock::onInstanceChanged(const QString &instanceId)
{
    m_changedCardIds.insert(instanceId);
    scheduleCardWork();
}

void ProjectTreeDock::scheduleCardWork()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this]() {
        m_refreshPending = false;
        const bool full = std::exchange(m_fullRefreshPending, false);
        const QSet<QString> changed = std::exchange(m_changedCardIds, {});
        if (full || !refreshChangedCards(changed))
            refreshCards();
    });
}

bool ProjectTreeDock::refreshChangedCards(const QSet<QString> &instanceIds)
{
    if (!m_contentWidget)
        return true;
    if (!m_scene || m_activeScreenId.isEmpty() || !m_built || m_activeScreenId != m_builtForScreenId)
        return false;
    // The same rules as the whole refresh, for these widgets alone: groups and global widgets
    // have no card here, a renamed or retyped widget shows its new title and icon.
    for (const QString &id : instanceIds) {
        const CanvasItem *item = m_scene->itemForInstance(id);
        if (!item) {
            // Gone: nothing to do unless it had a card (a group frame has none).
            if (m_knownInstanceIds.contains(id))
                return false;
            continue;
        }
        const WidgetInstance &w = item->instance();
        const bool carded = !w.isGroup && !w.isGlobal;
        if (carded != m_knownInstanceIds.contains(id))
            return false;
        if (carded)
            if (ProjectCardSlot *slot = m_slotsByInstanceId.value(id))
                updateSlot(slot, w);
    }
    updateCountLabel();
    return true;
}

void ProjectTreeDock::refreshActiveScreenCards()
{
    if (!m_scene || m_activeScreenId.isEmpty())
        return;
    QStringList ids;
    QHash<QString, WidgetInstance> byId;
    for (const WidgetInstance &w : m_scene->screenInstances()) {
        if (w.isGroup)
            continue;
        ids.append(w.instanceId);
        byId.insert(w.instanceId, w);
    }
    const QSet<QString> known = m_knownInstanceIds;
    const QSet<QString> now(ids.cbegin(), ids.cend());

    QSet<QString> gone;
    for (const QString &id : std::as_const(m_knownInstanceIds))
        if (!now.contains(id))
            gone.insert(id);
    if (!gone.isEmpty())
        removeWidgetCards(gone);

    // A renamed or retyped widget shows its new title and icon at once.
    for (const QString &id : std::as_const(ids))
        if (known.contains(id))
            if (ProjectCardSlot *slot = m_slotsByInstanceId.value(id))
                updateSlot(slot, byId[id]);

    for (const QString &id : std::as_const(ids)) {
        if (known.contains(id))
            continue;
        if (addWidgetCard(byId.value(id), m_activeScreenId)) {
            // The rebuild made the cards of every instance and the id lists.
            return;
        }
    }
    m_knownInstanceIds = now;
    updateCountLabel();
}

void ProjectTreeDock::removeWidgetCards(const QSet<QString> &instanceIds)
{
    // In one pass over each flow and list: a page's worth of widgets can go at once.
    QSet<ProjectCardSlot *> slotsGone;
    QSet<ProjectCardFlow *> flows;
    QSet<ProjectItemCard *> cardsGone;
    for (const QString &id : instanceIds) {
        if (id == m_currentPendingId)
            m_currentPendingId.clear();
        ProjectCardSlot *slot = m_slotsByInstanceId.take(id);
        if (slot) {
            slotsGone.insert(slot);
            if (ProjectCardFlow *flow = m_pageGroups.value(slot->screenId).flow)
                flows.insert(flow);
        }
        ProjectItemCard *card = m_cardsByInstanceId.take(id);
        if (!card)
            continue;
        if (!slot)
            if (FlowLayout *flow = flowOf(card))
                flow->removeWidget(card);
        card->hide();
        // The card may be emitting the signal this refresh answers.
        card->deleteLater();
        cardsGone.insert(card);
        if (m_currentCard == card)
            m_currentCard = nullptr;
    }
    for (ProjectCardFlow *flow : std::as_const(flows))
        flow->removeSlots([&slotsGone](ProjectCardSlot *slot) { return slotsGone.contains(slot); });
    if (!cardsGone.isEmpty())
        for (QList<ProjectItemCard *> &cards : m_sectionCards)
            cards.removeIf([&](ProjectItemCard *card) { return cardsGone.contains(card); });
}

void ProjectTreeDock::updateSlot(ProjectCardSlot *slot, const WidgetInstance &instance)
{
    if (slot->name == instance.name && slot->widgetId == instance.widgetId)
        return;
    slot->name = instance.name;
    const QString title = widgetCardTitle(instance);
    if (slot->title == title && slot->widgetId == instance.widgetId)
        return;
    slot->title = title;
    slot->widgetId = instance.widgetId;
    const bool filteredOut = !matchesFilter(title);
    if (filteredOut != slot->filteredOut) {
        slot->filteredOut = filteredOut;
        if (ProjectCardFlow *flow = m_pageGroups.value(slot->screenId).flow)
            flow->invalidate();
    }
    ProjectItemCard *old = slot->card;
    if (!old)
        return;
    // The new card takes the old one's place before the old one goes, so the place stays.
    slot->card = nullptr;
    ProjectItemCard *card = makeCard(slot);
    old->hide();
    old->deleteLater();
    if (m_currentCard == old) {
        m_currentCard = card;
        card->setSelected(true);
    }
}

bool ProjectTreeDock::addWidgetCard(const WidgetInstance &instance, const QString &screenId)
{
    // A page whose group is empty (or had no widgets when the tree was built) needs a rebuild.
    const PageGroup group = m_pageGroups.value(screenId);
    if (!group.flow || group.flow->count() == 0) {
        fullRebuild();
        return true;
    }
    addSlot(group.flow, instance, screenId);
    group.flow->invalidate();
    return false;
}

bool ProjectTreeDock::matchesFilter(const QString &title) const
{
    const QString needle = m_searchEdit ? m_searchEdit->text().trimmed() : QString();
    return needle.isEmpty() || title.contains(needle, Qt::CaseInsensitive);
}

void ProjectTreeDock::onFilterChanged(const QString &text)
{
    const QString needle = text.trimmed();
    const auto applyTo = [&needle](ProjectItemCard *card, bool shown) {
        // Showing a card polishes it under the dock's style sheet even inside a folded body;
        // after a rebuild every card is new and not hidden by hand, so most need nothing.
        const bool hiddenByFilter = card->isHidden() && card->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (hiddenByFilter == shown)
            card->setVisible(shown);
    };
    for (const QList<ProjectItemCard *> &cards : std::as_const(m_sectionCards))
        for (ProjectItemCard *card : cards)
            applyTo(card, needle.isEmpty() || card->title().contains(needle, Qt::CaseInsensitive));
    for (const PageGroup &group : std::as_const(m_pageGroups)) {
        bool changed = false;
        for (int i = 0, n = group.flow->count(); i < n; ++i) {
            ProjectCardSlot *slot = group.flow->slotAt(i);
            const bool shown = needle.isEmpty() || slot->title.contains(needle, Qt::CaseInsensitive);
            changed = changed || slot->filteredOut == shown;
            slot->filteredOut = !shown;
            if (slot->card) {
                const bool wasQuiet = group.flow->quiet;
                group.flow->quiet = true;
                applyTo(slot->card, shown);
                group.flow->quiet = wasQuiet;
            }
        }
        // The places that came into view get their cards once the flow is laid out again.
        if (changed)
            group.flow->invalidate();
    }
}

void ProjectTreeDock::onCardClicked(ProjectItemCard *card)
{
    if (!card)
        return;
    setCurrentCard(card);
    if (card->kind() != 1 || !m_scene)
        return;
    const QString screenId = card->itemData().value(QStringLiteral("screenId")).toString();
    if (!screenId.isEmpty() && !m_activeScreenId.isEmpty() && screenId != m_activeScreenId)
        return;
    if (CanvasItem *item = m_scene->itemForInstance(card->itemId())) {
        m_selecting = true;
        m_scene->clearSelection();
        item->setSelected(true);
        m_selecting = false;
    }
}

void ProjectTreeDock::onCardDoubleClicked(ProjectItemCard *card)
{
    if (!card)
        return;
    if (card->kind() == 2) {
        editVariableValue(card);
        return;
    }
    const int kind = card->kind();
    const QString id = card->itemId();
    // Not while the card's own double-click is being handled: the answer may rebuild the tree.
    QTimer::singleShot(0, this, [this, kind, id]() {
        if (kind == 1)
            emit widgetBindingRequested(id);
        else if (kind == 0)
            emit screenOpenRequested(id);
    });
}

void ProjectTreeDock::syncSelectionFromScene()
{
    if (!m_scene || m_rebuilding || m_selecting)
        return;
    const QString selected = selectedInstanceId();
    m_selecting = true;
    // A widget selected on the canvas whose card is not made yet: highlighted when it is made.
    if (!selected.isEmpty() && !m_cardsByInstanceId.contains(selected) && m_slotsByInstanceId.contains(selected)) {
        setCurrentCard(nullptr);
        m_currentPendingId = selected;
        m_selecting = false;
        return;
    }
    ProjectItemCard *found = selected.isEmpty() ? nullptr : m_cardsByInstanceId.value(selected);
    if (found) {
        setCurrentCard(found);
    } else if (m_currentCard && m_currentCard->kind() == 1) {
        m_currentCard->setSelected(false);
        m_currentCard = nullptr;
    } else {
        m_currentPendingId.clear();
    }
    m_selecting = false;
}

void ProjectTreeDock::updateCountLabel()
{
    if (!m_scene)
        return;
    int screens = 0, widgets = 0, variables = 0;
    if (m_project) {
        screens = int(m_project->screens.size());
        for (const ScreenData &s : std::as_const(m_project->screens))
            for (const WidgetInstance &w : s.widgets)
                widgets += w.isGroup ? 0 : 1;
        for (const WidgetInstance &w : std::as_const(m_project->globalWidgets))
            widgets += w.isGroup ? 0 : 1;
        variables = int(m_project->dataVariables.size());
    }
    m_countLabel->setText(countText(screens, widgets, variables));
}

CanvasScene *ProjectTreeDock::activeScene() const
{
    return m_scene;
}
