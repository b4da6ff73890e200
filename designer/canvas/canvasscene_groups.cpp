// Groups, tab pages, pinned global content and the docking of global bars.
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"

#include <QQueue>

#include <algorithm>
#include <cmath>

// Works out which items the scene shows, and keeps bars and group frames in place when geometry
// changes. Visibility goes through one function that reads an item's properties, its ancestors,
// the active tab table and the global-only flag; the setters change one of those inputs first and
// then run it again. Docking moves a top-level bar to its target rectangle and carries its
// descendants along, using an index from parent to children. Refitting takes groups, innermost
// first, and sets each frame to the union of its direct members.
void CanvasScene::applyVisibility(CanvasItem *item)
{
    const WidgetInstance &inst = item->instance();
    // The panel page's root is the page: its "visible" says whether the panel starts open.
    const bool pageRoot = m_kind == NotificationPanel && inst.instanceId == m_rootInstanceId;
    // A group item stays visible even when its own "visible" is false; that value acts on its
    // members, through hiddenByGroup below.
    bool visible = inst.isGroup || pageRoot || inst.properties.value(QStringLiteral("visible"), inst.visible).toBool();
    bool hiddenByGroup = false;
    // Walk up: each tab container on the way shows only the page its child on this path sits on.
    const WidgetInstance *onPath = &inst;
    for (const CanvasItem *a : ancestors(inst.parentId)) {
        const WidgetInstance &ai = a->instance();
        // The index compared is that of the item directly under the container, not of the widget
        // itself. A button in a group on page 1 is hidden while page 0 is active, because by then
        // onPath is the group.
        if (a->meta().isTabContainer && onPath->tabIndex >= 0 && onPath->tabIndex != activeTabIndex(ai.instanceId))
            visible = false;
        // A hidden group only flags the item and leaves it in the scene; inner groups are not
        // flagged, but widgets inside them are, since the walk passes every ancestor.
        if (!inst.isGroup && ai.isGroup && !ai.properties.value(QStringLiteral("visible"), true).toBool())
            hiddenByGroup = true;
        onPath = &ai;
    }
    if (m_globalWidgetsOnly && !inst.isGlobal)
        visible = false;
    const bool changed = item->hiddenByGroup != hiddenByGroup || item->isVisible() != visible;
    if (item->hiddenByGroup != hiddenByGroup) {
        item->hiddenByGroup = hiddenByGroup;
        item->update();
    }
    item->setVisible(visible);
    // Hidden widgets neither drag nor attract; the engine's index follows.
    if (changed)
        snapIndexUpdate(item);
}

void CanvasScene::applyVisibilityToAll()
{
    for (CanvasItem *item : canvasItems())
        applyVisibility(item);
    update();
}

void CanvasScene::refreshGroupVisibility()
{
    applyVisibilityToAll();
}

void CanvasScene::setGlobalWidgetsOnly(bool on)
{
    // Must be set before the pass, which reads it for each item.
    m_globalWidgetsOnly = on;
    applyVisibilityToAll();
}

void CanvasScene::lockGlobalLayerItems()
{
    for (CanvasItem *item : canvasItems()) {
        if (isPinnedGlobalContent(item))
            item->setLocked(true);
    }
}

// Clears the lock on every item, including locks set by lockGlobalLayerItems, so a caller that
// wants those must lock again afterwards. Top-level bars on the global page then lose only their
// movability.
void CanvasScene::refreshItemFlags()
{
    for (CanvasItem *item : canvasItems()) {
        item->setLocked(false);
        const WidgetInstance &inst = item->instance();
        if (m_kind == GlobalWidgetPage && inst.isGlobal && inst.parentId.isEmpty() && metaRef(inst.widgetId).isGlobal)
            item->setFlag(QGraphicsItem::ItemIsMovable, false);
    }
}

// The table of pages chosen in the editor wins over the stored "active_tab" property; a negative
// index from either reads as 0, and so does an unknown container.
int CanvasScene::activeTabIndex(const QString &containerId) const
{
    const auto it = m_activeTabs.constFind(containerId);
    if (it != m_activeTabs.constEnd())
        return std::max(0, it.value());
    if (const CanvasItem *item = itemForInstance(containerId))
        return std::max(0, item->instance().properties.value(QStringLiteral("active_tab"), 0).toInt());
    return 0;
}

void CanvasScene::setActiveTab(const QString &containerId, int index)
{
    CanvasItem *container = itemForInstance(containerId);
    if (!container || !container->meta().isTabContainer)
        return;
    const int count = container->instance().properties.value(QStringLiteral("tab_count"), 1).toInt();
    // With 3 tabs, index 5 becomes 2; a count of 0 or 1 leaves page 0 as the only choice, which
    // also keeps the upper bound of the clamp from going below 0.
    const int last = count < 2 ? 0 : count - 1;
    const int clamped = std::clamp(index, 0, last);
    // The table has to hold the new page before the loop below, because applyVisibility asks
    // activeTabIndex for it.
    m_activeTabs.insert(containerId, clamped);
    container->updateGeometryFromProperty(QStringLiteral("active_tab"), clamped);
    m_instanceCacheDirty = true;
    // Only items below this container can change, at whatever depth, so the rest are left alone.
    for (CanvasItem *item : canvasItems()) {
        const QList<CanvasItem *> up = ancestors(item->instance().parentId);
        if (up.contains(container))
            applyVisibility(item);
    }
    update();
    notifyItemsChanged();
}

// Breadth-first walk, so parents come before their children. The start id counts as seen, which
// keeps it out of the result and ends the walk even if the parent links form a loop.
QStringList CanvasScene::descendantIds(const QHash<QString, QStringList> &children, const QString &id)
{
    QStringList out;
    QQueue<QString> queue;
    QSet<QString> seen{id};
    for (const QString &c : children.value(id))
        queue.enqueue(c);
    while (!queue.isEmpty()) {
        const QString next = queue.dequeue();
        if (seen.contains(next))
            continue;
        seen.insert(next);
        out.append(next);
        for (const QString &c : children.value(next))
            queue.enqueue(c);
    }
    return out;
}

QHash<QString, QStringList> CanvasScene::childrenIndex()
{
    QHash<QString, QStringList> children;
    for (const WidgetInstance &inst : instances()) {
        if (!inst.parentId.isEmpty())
            children[inst.parentId].append(inst.instanceId);
    }
    return children;
}

void CanvasScene::dockAll()
{
    // One index serves all bars: docking changes positions and sizes, not parents, so it stays
    // valid through the loop.
    const QHash<QString, QStringList> children = childrenIndex();
    for (CanvasItem *item : canvasItems())
        dockGlobalItemIndexed(item, children);
}

void CanvasScene::dockGlobalItem(CanvasItem *item)
{
    if (!item)
        return;
    // Only bars dock; the children index costs a pass over all items, so build it only for them.
    const WidgetInstance &inst = item->instance();
    if (!inst.parentId.isEmpty() || !item->meta().isGlobal || !(inst.isGlobal || m_kind == GlobalWidgetPage))
        return;
    dockGlobalItemIndexed(item, childrenIndex());
}

// Repeats the bar test because dockAll hands over every item unfiltered.
void CanvasScene::dockGlobalItemIndexed(CanvasItem *item, const QHash<QString, QStringList> &children)
{
    if (!item)
        return;
    const WidgetInstance &inst = item->instance();
    if (!inst.parentId.isEmpty() || !item->meta().isGlobal || !(inst.isGlobal || m_kind == GlobalWidgetPage))
        return;
    bool ok = false;
    // A missing or non-numeric thickness falls back to the current height.
    int thickness = inst.properties.value(QStringLiteral("thickness")).toInt(&ok);
    if (!ok)
        thickness = inst.height;
    const QRectF target = canvasgeometry::dockTargetRect(canvasgeometry::dockedPosition(inst), thickness, m_canvasSize);
    const QRectF old(item->pos(), QSizeF(inst.width, inst.height));
    // A bar already in place returns here, so repeated docking emits no signal and does not shift
    // the children again.
    if (old.topLeft() == target.topLeft() && old.size() == target.size())
        return;
    item->setGeometryRect(target);
    // Read back from the item rather than taken from target, so the children follow the rectangle
    // the bar really has.
    const QRectF now(item->pos(), QSizeF(item->instance().width, item->instance().height));
    emit instanceGeometryChanged(inst.instanceId);
    // Every descendant is placed from the bar's old and new rectangles, not from its direct
    // parent, and keeps its own size.
    for (const QString &id : descendantIds(children, inst.instanceId)) {
        CanvasItem *child = itemForInstance(id);
        if (!child)
            continue;
        const QSizeF size(child->instance().width, child->instance().height);
        const QPointF p = canvasgeometry::followerPosition(old, now, child->pos(), size);
        child->setGeometryRect(QRectF(p, size));
    }
}

void CanvasScene::refitGroupsAbove(const QStringList &ids)
{
    // A page without groups has nothing to refit: the thousands of widgets an arrangement moved
    // need not be looked up one by one. (One widget is looked up at once: items are added singly.)
    if (ids.size() > 1 &&
        std::none_of(m_items.cbegin(), m_items.cend(), [](const CanvasItem *i) { return i->instance().isGroup; }))
        return;
    QList<CanvasItem *> groups;
    // Several ids may share a group; each group is collected once.
    QSet<const CanvasItem *> taken;
    for (const QString &id : ids) {
        const CanvasItem *item = itemForInstance(id);
        for (CanvasItem *a : ancestors(item ? item->instance().parentId : QString()))
            if (a->instance().isGroup && !taken.contains(a)) {
                taken.insert(a);
                groups.append(a);
            }
    }
    refitGroups(groups);
}

// Refits just the groups passed in, so a caller must include the outer groups too, as
// refitGroupsAbove does.
void CanvasScene::refitGroups(QList<CanvasItem *> groups)
{
    if (groups.isEmpty())
        return;
    // Inner groups first: an outer group encloses the inner frames as they end up.
    QHash<const CanvasItem *, int> depth;
    for (const CanvasItem *g : std::as_const(groups))
        depth.insert(g, int(ancestors(g->instance().parentId).size()));
    // A group with two ancestors comes before one with none; groups of equal depth keep their
    // order.
    std::stable_sort(groups.begin(), groups.end(),
                     [&depth](const CanvasItem *a, const CanvasItem *b) { return depth.value(a) > depth.value(b); });
    // Filled in a single pass over the items. It holds pointers, so an outer group reads the frame
    // an inner group got earlier in the loop below.
    QHash<QString, QList<const CanvasItem *>> members;
    for (const CanvasItem *g : std::as_const(groups))
        members.insert(g->instance().instanceId, {});
    for (const CanvasItem *item : std::as_const(m_items)) {
        const auto it = members.find(item->instance().parentId);
        if (it != members.end())
            it->append(item);
    }
    for (CanvasItem *g : std::as_const(groups)) {
        QRectF box;
        for (const CanvasItem *m : members.value(g->instance().instanceId)) {
            const QRectF r(m->pos(), QSizeF(m->instance().width, m->instance().height));
            // Members at (10, 10) sized 20x20 and (50, 30) sized 10x10 give a box at (10, 10)
            // sized 50x30.
            box = box.isNull() ? r : box.united(r);
        }
        // A group left without members keeps its last frame.
        if (box.isNull())
            continue;
        const QRect frame(int(std::lround(box.x())), int(std::lround(box.y())), int(std::lround(box.width())),
                          int(std::lround(box.height())));
        const WidgetInstance &gi = g->instance();
        // An unchanged frame touches neither the snap index nor the instance cache.
        if (frame == QRect(gi.x, gi.y, gi.width, gi.height))
            continue;
        g->setGeometryRect(frame);
        snapIndexUpdate(g);
        m_instanceCacheDirty = true;
    }
}
