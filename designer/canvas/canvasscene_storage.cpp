// Loading a page, the storage form of coordinates and the write-back queries.
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"

#include <QUndoStack>
#include <QUuid>

namespace
{

// Writes only what differs: a record that already holds its values shares its map, unchanged.
void setMirrorProperty(QVariantMap &properties, const QString &key, int value)
{
    const auto it = properties.constFind(key);
    if (it != properties.constEnd()) {
        // A number read from a file may be held as a double: the same number all the same.
        const int type = it->metaType().id();
        // A text such as "24" does not count as a number and is replaced by the integer.
        const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
        if (number && it->toDouble() == value)
            return;
    }
    properties.insert(key, value);
}

// Position and size are held twice, as fields and as entries of properties. Code that changes the
// fields must call this afterwards, or the two disagree.
void setMirrorProperties(WidgetInstance &inst)
{
    setMirrorProperty(inst.properties, QStringLiteral("x"), inst.x);
    setMirrorProperty(inst.properties, QStringLiteral("y"), inst.y);
    setMirrorProperty(inst.properties, QStringLiteral("width"), inst.width);
    setMirrorProperty(inst.properties, QStringLiteral("height"), inst.height);
}

// Only the child's top left corner is tested, and the edges count as inside; a child that sticks
// out to the right or below still passes.
bool insideParent(const WidgetInstance &child, const WidgetInstance &parent)
{
    return child.x >= parent.x && child.x <= parent.x + parent.width && child.y >= parent.y &&
           child.y <= parent.y + parent.height;
}

// Ids identify items, so a second record under one id would make the first unreachable: the
// copy gets a new id, and the run log says so.
void takeUniqueId(WidgetInstance &inst, QSet<QString> &seen)
{
    if (seen.contains(inst.instanceId)) {
        const QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces);
        qWarning("CanvasScene: instance id %s is loaded a second time; the copy gets the id %s",
                 qPrintable(inst.instanceId), qPrintable(fresh));
        inst.instanceId = fresh;
    }
    seen.insert(inst.instanceId);
}

} // namespace

// Turns stored coordinates into page coordinates. The list is walked again and again, and a child
// is settled only once its parent is, so the parents may stand anywhere in it. The mode stays
// "local" afterwards, so a second pass over the result would shift such children twice.
QList<WidgetInstance> CanvasScene::fromStorageCoordinates(QList<WidgetInstance> list)
{
    QHash<QString, WidgetInstance> index;
    for (const WidgetInstance &inst : std::as_const(list))
        index.insert(inst.instanceId, inst);
    QSet<QString> resolved;
    QVector<bool> done(list.size(), false);
    int remaining = list.size();
    while (remaining > 0) {
        bool progress = false;
        for (int i = 0; i < list.size(); ++i) {
            if (done[i])
                continue;
            WidgetInstance &inst = list[i];
            const auto parent = index.constFind(inst.parentId);
            // A record without a parent, or with one that is not in this list, already holds page
            // coordinates and is left as it is.
            if (inst.parentId.isEmpty() || parent == index.constEnd()) {
                done[i] = true;
            } else if (parent->parentId.isEmpty() || resolved.contains(parent->instanceId)) {
                // Without the "local" mark the position decides. A child at 24, 110 in a parent at
                // 16, 86 of 352 x 90 lies inside it and is taken as page coordinates already; a
                // child at 16, 60 in a parent at 400, 240 lies outside and becomes 416, 300.
                if (inst.coordinateMode == QLatin1String("local") || !insideParent(inst, *parent)) {
                    inst.x += parent->x;
                    inst.y += parent->y;
                }
                setMirrorProperties(inst);
                // The index must hold the shifted copy, because grandchildren add their parent's
                // page position from it.
                index.insert(inst.instanceId, inst);
                done[i] = true;
            } else {
                continue;
            }
            resolved.insert(inst.instanceId);
            --remaining;
            progress = true;
        }
        if (!progress)
            break; // the rest lie on a parent cycle and keep their stored coordinates
    }
    return list;
}

// The reverse of fromStorageCoordinates: a child whose parent is in the list is stored relative to
// it and marked "local". A record whose parent is not in the list keeps its page coordinates and
// loses the mark, so that loading does not shift it.
QList<WidgetInstance> CanvasScene::toStorageCoordinates(QList<WidgetInstance> list)
{
    // All page positions are noted before any record changes. With x values of 40, 100 and 130 for
    // grandparent, parent and child, the child must get 30; subtracting the parent's already
    // reduced 60 would give 70.
    QHash<QString, QPoint> positions;
    for (const WidgetInstance &inst : std::as_const(list))
        positions.insert(inst.instanceId, QPoint(inst.x, inst.y));
    for (WidgetInstance &inst : list) {
        const auto parent = positions.constFind(inst.parentId);
        if (!inst.parentId.isEmpty() && parent != positions.constEnd()) {
            inst.x -= parent->x();
            inst.y -= parent->y();
            inst.coordinateMode = QStringLiteral("local");
        } else if (!inst.coordinateMode.isEmpty()) {
            inst.coordinateMode.clear();
        }
        setMirrorProperties(inst);
    }
    return list;
}

QList<WidgetInstance> CanvasScene::screenInstances()
{
    QList<WidgetInstance> out;
    for (const WidgetInstance &inst : instances()) {
        if (!inst.isGlobal)
            out.append(inst);
    }
    // Converted after the filtering, so a widget whose parent is global keeps page coordinates:
    // its parent is not in this list.
    return toStorageCoordinates(out);
}

QList<WidgetInstance> CanvasScene::globalInstances()
{
    // Read after every edit of the page: a page with at most one global widget (the usual status
    // bar) needs neither the stacking order nor a fresh copy of every record.
    QList<const CanvasItem *> globals;
    for (const CanvasItem *item : std::as_const(m_items)) {
        if (item->instance().isGlobal)
            globals.append(item);
    }
    QList<WidgetInstance> out;
    if (globals.size() > 1 || !m_instanceCacheDirty) {
        for (const WidgetInstance &inst : instances()) {
            if (inst.isGlobal)
                out.append(inst);
        }
    } else if (!globals.isEmpty()) {
        out.append(globals.first()->instance());
    }
    return toStorageCoordinates(out);
}

// Replaces the whole page. The old items and all that refers to them go first, then the page's
// widgets and the global ones are added, and only then come the steps that need every item
// present: locking, the panel's root, docking, tabs, group frames and visibility.
void CanvasScene::loadInstances(const QList<WidgetInstance> &screenList, const QList<WidgetInstance> &globalList)
{
    SelectionBatch batch(this);
    ChangeBatch changes(this);
    m_bulkUpdate = true;
    const QList<CanvasItem *> old = canvasItems();
    for (CanvasItem *item : old)
        discardItem(item);
    m_heldInstances.clear();
    m_pasteCounter = 0;
    m_dragStartPositions.clear();
    m_resizedDuringDrag.clear();
    // The commands belong to the page that is being discarded; undoing one after the load would
    // act on the new page.
    m_undoStack->clear();
    m_items.clear();
    m_instanceCacheDirty = true;
    // Must come before the first new item: pending entries are pointers to items just discarded.
    snapIndexClear();
    if (!old.isEmpty())
        notifyItemsChanged();

    // One set serves both lists. The page's list goes through it first, so a global widget that
    // shares an id with a page widget is the one that gets a new id.
    QSet<QString> seen;
    auto uniqueIds = [&seen](QList<WidgetInstance> list) {
        for (WidgetInstance &inst : list)
            takeUniqueId(inst, seen);
        return list;
    };

    // Ids are made unique before the conversion, which finds parents by id: children of a doubled
    // id stay with the first record that had it.
    QList<WidgetInstance> page = sortAndRenumberZOrder(uniqueIds(screenList));
    for (WidgetInstance &inst : page)
        inst.isGlobal = false;
    page = fromStorageCoordinates(page);
    for (const WidgetInstance &inst : std::as_const(page))
        addInstanceItem(inst);

    QList<WidgetInstance> globals = fromStorageCoordinates(uniqueIds(globalList));
    for (WidgetInstance &inst : globals) {
        inst.isGlobal = true;
        addInstanceItem(inst);
    }

    if (m_kind == OrdinaryScreen)
        lockGlobalLayerItems();
    if (m_kind == NotificationPanel) {
        for (const WidgetInstance &inst : std::as_const(page)) {
            // The first widget of a screen type becomes the panel's root and the search ends
            // there. Without one, the root id is not set here.
            if (metaRef(inst.widgetId).isScreenTypeWidget) {
                m_rootInstanceId = inst.instanceId;
                if (const CanvasItem *root = itemForInstance(inst.instanceId))
                    m_panelEvents = root->instance().events;
                break;
            }
        }
    }
    dockAll();
    // Tab pages and hidden groups, now that every parent is on the canvas.
    for (CanvasItem *item : canvasItems()) {
        if (item->meta().isTabContainer) {
            const QString id = item->instance().instanceId;
            setActiveTab(id, activeTabIndex(id));
        }
    }
    // Frames stored by older versions may have gone stale when members moved.
    QList<CanvasItem *> groups;
    for (CanvasItem *item : std::as_const(m_items))
        if (item->instance().isGroup)
            groups.append(item);
    refitGroups(groups);
    applyVisibilityToAll();
    m_instanceCacheDirty = true;
    m_bulkUpdate = false;
}

// Swaps only the global widgets. The page's own items and the undo stack stay, unlike in
// loadInstances.
void CanvasScene::replaceGlobalInstances(const QList<WidgetInstance> &globalList)
{
    SelectionBatch batch(this);
    ChangeBatch changes(this);
    m_bulkUpdate = true;
    QSet<QString> seen;
    for (CanvasItem *item : canvasItems()) {
        if (item->instance().isGlobal)
            discardItem(item);
        else
            seen.insert(item->instance().instanceId);
    }
    for (WidgetInstance inst : fromStorageCoordinates(globalList)) {
        takeUniqueId(inst, seen);
        inst.isGlobal = true;
        addInstanceItem(inst);
    }
    if (m_kind == OrdinaryScreen)
        lockGlobalLayerItems();
    m_bulkUpdate = false;
    notifyItemsChanged();
    m_instanceCacheDirty = true;
}
