// Groups, tab pages, pinned global content and the docking of global bars.
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"

#include <QQueue>

#include <algorithm>

void CanvasScene::applyVisibility(CanvasItem *item)
{
    const WidgetInstance &inst = item->instance();
    bool visible = inst.isGroup || inst.properties.value(QStringLiteral("visible"), inst.visible).toBool();
    bool hiddenByGroup = false;
    // Walk up: each tab container on the way shows only the page its child on this path sits on.
    const WidgetInstance *onPath = &inst;
    for (const CanvasItem *a : ancestors(inst.parentId)) {
        const WidgetInstance &ai = a->instance();
        if (a->meta().isTabContainer && onPath->tabIndex >= 0 && onPath->tabIndex != activeTabIndex(ai.instanceId))
            visible = false;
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

void CanvasScene::refreshItemFlags()
{
    for (CanvasItem *item : canvasItems()) {
        item->setLocked(false);
        const WidgetInstance &inst = item->instance();
        if (m_kind == GlobalWidgetPage && inst.isGlobal && inst.parentId.isEmpty() && metaRef(inst.widgetId).isGlobal)
            item->setFlag(QGraphicsItem::ItemIsMovable, false);
    }
}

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
    const int last = count < 2 ? 0 : count - 1;
    const int clamped = std::clamp(index, 0, last);
    m_activeTabs.insert(containerId, clamped);
    container->updateGeometryFromProperty(QStringLiteral("active_tab"), clamped);
    m_instanceCacheDirty = true;
    for (CanvasItem *item : canvasItems()) {
        const QList<CanvasItem *> up = ancestors(item->instance().parentId);
        if (up.contains(container))
            applyVisibility(item);
    }
    update();
    emit sceneItemsChanged();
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

void CanvasScene::dockGlobalItemIndexed(CanvasItem *item, const QHash<QString, QStringList> &children)
{
    if (!item)
        return;
    const WidgetInstance &inst = item->instance();
    if (!inst.parentId.isEmpty() || !item->meta().isGlobal || !(inst.isGlobal || m_kind == GlobalWidgetPage))
        return;
    bool ok = false;
    int thickness = inst.properties.value(QStringLiteral("thickness")).toInt(&ok);
    if (!ok)
        thickness = inst.height;
    const QRectF target = canvasgeometry::dockTargetRect(canvasgeometry::dockedPosition(inst), thickness, m_canvasSize);
    const QRectF old(item->pos(), QSizeF(inst.width, inst.height));
    if (old.topLeft() == target.topLeft() && old.size() == target.size())
        return;
    item->setGeometryRect(target);
    const QRectF now(item->pos(), QSizeF(item->instance().width, item->instance().height));
    emit instanceGeometryChanged(inst.instanceId);
    QQueue<QString> queue;
    QSet<QString> seen{inst.instanceId};
    for (const QString &c : children.value(inst.instanceId))
        queue.enqueue(c);
    while (!queue.isEmpty()) {
        const QString id = queue.dequeue();
        if (seen.contains(id))
            continue;
        seen.insert(id);
        for (const QString &c : children.value(id))
            queue.enqueue(c);
        CanvasItem *child = itemForInstance(id);
        if (!child)
            continue;
        const QSizeF size(child->instance().width, child->instance().height);
        const QPointF p = canvasgeometry::followerPosition(old, now, child->pos(), size);
        child->setGeometryRect(QRectF(p, size));
    }
}
