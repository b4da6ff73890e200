/*
 * Keeps the widgets of one design page as graphics items and turns edits to them into change
 * signals, log lines and repaints. Records enter through addInstanceItem() or
 * replaceAllInstances(); from then on the items hold the live data, m_items finds them by id, and
 * instances() hands out a cached copy that edits must mark dirty. Edits report through the notify
 * and log helpers, which emit at once or, inside a ChangeBatch, collect until the outermost batch
 * ends and flushChanges() sends a summary. Selection works in a similar way: a SelectionBatch
 * delays settleSelection(), which applies the group and pinned-widget rules and then announces the
 * result.
 */
#include "canvas/canvasscene.h"

#include "canvas/canvasitem.h"
#include "canvas/resizeitemcommand.h"
#include "canvas/canvassnapaccess.h"
#include "foundation/designerpalette.h"
#include "snap/adsorbmanager.h"
#include "snap/renderguidelinehelper.h"

#include <QGraphicsRectItem>
#include <QPen>
#include <QQueue>
#include <QScopedValueRollback>
#include <QUndoStack>

#include <algorithm>
#include <utility>
#include <cmath>

CanvasScene::CanvasScene(QObject *parent) : QGraphicsScene(parent)
{
    m_undoStack = new QUndoStack(this);
    m_snapAccess = std::make_unique<CanvasSnapAccess>(this);
    // The manager is given a raw pointer to the access object, so that object has to exist first
    // and outlive the manager; the destructor keeps to the same order.
    m_adsorbManager = new AdsorbManager(this, m_snapAccess.get());
    const CanvasColors colors = DesignerPalette::instance()->canvasColors();
    m_screenRect = addRect(QRectF(QPointF(0, 0), m_canvasSize), QPen(colors.canvasBorder, 1, Qt::SolidLine),
                           QBrush(m_backgroundColor));
    // The page rectangle is a scene item too. A z value of -100 keeps it behind the widgets, whose
    // numbering from nextZOrder() starts at 0.
    m_screenRect->setZValue(-100);
    setBackgroundBrush(colors.outerBackground);
    connect(this, &QGraphicsScene::selectionChanged, this, &CanvasScene::syncSelection);
    // Any other line ends the edit that typing continues.
    connect(this, &CanvasScene::operationLogged, this, [this] { m_editLogKey.clear(); });
}

CanvasScene::~CanvasScene()
{
    // flushChanges(), syncSelection() and the end of a SelectionBatch test this flag and do
    // nothing more during teardown. Blocking the scene's signals also silences the selection
    // changes that removing selected items would cause.
    m_destroying = true;
    blockSignals(true);
    // Items go before the members they might reach through their scene.
    const QList<CanvasItem *> all = canvasItems();
    // Emptied before the deletes, so a lookup by id made while the items go finds nothing instead
    // of an item already freed.
    m_items.clear();
    for (CanvasItem *item : all) {
        // removeItem() hands ownership back to the caller, which is why the delete follows.
        removeItem(item);
        delete item;
    }
    // The engine reads the scene through the access object, which goes with the members.
    delete m_adsorbManager;
    m_adsorbManager = nullptr;
}

// addInstanceItem() reads the kind to decide locking and movability, so set it before adding
// widgets: changing it here does not go through the flags of items already on the page.
void CanvasScene::setKind(int kind)
{
    m_kind = kind;
    applyCanvasBrush();
}

// The scene also holds items that are not widgets, such as the page rectangle, so the type test
// must come before the static cast. The list follows the scene's stacking order in the direction
// asked for.
QList<CanvasItem *> CanvasScene::canvasItems(Qt::SortOrder order) const
{
    QList<CanvasItem *> out;
    const QList<QGraphicsItem *> all = items(order);
    out.reserve(all.size());
    for (QGraphicsItem *g : all) {
        if (g->type() == CanvasItem::Type)
            out.append(static_cast<CanvasItem *>(g));
    }
    return out;
}

void CanvasScene::setWidgetLibrary(const QList<WidgetMeta> &metas)
{
    m_widgetMetas.clear();
    for (const WidgetMeta &m : metas)
        m_widgetMetas.insert(m.id, m);
}

// Returns a reference to avoid copying the metadata. An empty or unknown id gives a shared default
// entry, so callers need no null test. The reference points into m_widgetMetas and must not be
// kept across setWidgetLibrary(), which clears that table.
const WidgetMeta &CanvasScene::metaRef(const QString &typeId) const
{
    static const WidgetMeta none;
    if (typeId.isEmpty())
        return none;
    const auto it = m_widgetMetas.constFind(typeId);
    return it == m_widgetMetas.constEnd() ? none : it.value();
}

WidgetMeta CanvasScene::widgetMetaForType(const QString &typeId) const
{
    return metaRef(typeId);
}

QString CanvasScene::displayName(const WidgetInstance &instance)
{
    return instance.name.isEmpty() ? instance.widgetId : instance.name;
}

// Inside a batch the lines of a countable kind are held back for flushChanges(), while an
// OtherLine still goes out at once and so can precede lines that were logged before it. A bulk
// update logs nothing.
void CanvasScene::logLine(const QString &line, LogKind kind)
{
    if (m_bulkUpdate)
        return;
    if (m_changeBatchDepth > 0 && kind != OtherLine) {
        // Just the first text of each kind is kept. Adding three widgets in one batch stores the
        // first line and a count of 3, and the flush then sends a single counted line.
        if (m_batchLineCounts[kind]++ == 0)
            m_batchLines[kind] = line;
        return;
    }
    emit operationLogged(line);
}

// Tells whether a text is worth building. When the batch already holds a line of this kind, the
// new one is counted here and false is returned; when true is returned nothing has been counted
// yet, and passing the text to logLine() does that.
bool CanvasScene::takesLogLine(LogKind kind)
{
    if (m_bulkUpdate)
        return false;
    if (m_changeBatchDepth > 0 && kind != OtherLine && m_batchLineCounts[kind] > 0) {
        ++m_batchLineCounts[kind];
        return false;
    }
    return true;
}

void CanvasScene::notifyItemsChanged()
{
    if (m_changeBatchDepth > 0) {
        m_itemsChangedPending = true;
    } else {
        // m_itemsChangeListed is true during sceneItemsChanged() only when a full list of the
        // changed ids follows. A change sent from here has no such list, so the flag is held false
        // for the emission and then restored.
        const QScopedValueRollback listed(m_itemsChangeListed, false);
        emit sceneItemsChanged();
    }
}

void CanvasScene::notifyInstanceChanged(const QString &instanceId)
{
    if (m_changeBatchDepth == 0) {
        emit instanceChanged(instanceId);
        return;
    }
    // The set makes repeated reports of one widget cheap to drop, while the list keeps the order
    // in which widgets first changed.
    if (!m_changedIdSet.contains(instanceId)) {
        m_changedIdSet.insert(instanceId);
        m_changedIds.append(instanceId);
    }
}

// Takes all collected state into locals and resets the members before emitting anything. A slot
// that opens its own batch in reply therefore starts empty, and nothing is sent twice.
void CanvasScene::flushChanges()
{
    const bool itemsChanged = m_itemsChangedPending;
    const QStringList ids = std::exchange(m_changedIds, {});
    m_changedIdSet.clear();
    m_itemsChangedPending = false;
    QString lines[LogKindCount];
    int counts[LogKindCount] = {};
    for (int k = 0; k < LogKindCount; ++k) {
        lines[k] = std::exchange(m_batchLines[k], {});
        counts[k] = std::exchange(m_batchLineCounts[k], 0);
    }
    if (m_destroying)
        return;
    // Two changed ids with no pending item change give sceneItemsChanged() with the listed flag
    // true, then instancesChanged() with both ids. A pending item change sends the same signals
    // with the flag false. One id alone gives just instanceChanged().
    if (itemsChanged || ids.size() > 1) {
        {
            const QScopedValueRollback listed(m_itemsChangeListed, !itemsChanged);
            emit sceneItemsChanged();
        }
        if (!ids.isEmpty())
            emit instancesChanged(ids);
    } else if (ids.size() == 1) {
        emit instanceChanged(ids.first());
    }
    // One line for the action: a single widget keeps its own line, several are counted.
    for (int k = 0; k < LogKindCount; ++k) {
        if (counts[k] == 1) {
            emit operationLogged(lines[k]);
        } else if (counts[k] > 1) {
            switch (k) {
            case AddedLine:
                emit operationLogged(tr("添加元素：%n 个", nullptr, counts[k]));
                break;
            case RemovedLine:
                emit operationLogged(tr("删除元素：%n 个", nullptr, counts[k]));
                break;
            case MovedLine:
                emit operationLogged(tr("移动元素：%n 个", nullptr, counts[k]));
                break;
            default:
                break;
            }
        }
    }
}

bool CanvasScene::continuesLoggedEdit(const QString &key) const
{
    // A keystroke merged into the edit's undo command leaves the stack where it was; a new command
    // (or an undo) moves it and starts a new line.
    return !key.isEmpty() && key == m_editLogKey && m_undoStack->index() == m_editLogIndex;
}

// Replaces the last log line while the same edit goes on, or starts a new one. A listener reports
// through the bool pointer that it revised the line; with no such answer a fresh line is emitted
// from the text in alone. Returns true only when a new line was emitted.
bool CanvasScene::logContinuedEdit(const QString &key, const QString &line, const QString &alone)
{
    if (m_bulkUpdate)
        return false;
    if (continuesLoggedEdit(key)) {
        bool revised = false;
        emit operationLogRevised(line, &revised);
        if (revised)
            return false;
    }
    emit operationLogged(alone);
    // Stored after the emission on purpose: operationLogged() runs the constructor's handler,
    // which clears m_editLogKey, so a key set earlier would be lost and the next keystroke would
    // start another line.
    m_editLogKey = key;
    m_editLogIndex = m_undoStack->index();
    return true;
}

// Walks up from parentId and returns the nearest ancestor first, beginning with the item parentId
// itself names. The walk ends at an empty parent id, at an id without an item, or at an id already
// seen, so a parent loop cannot hang it.
QList<CanvasItem *> CanvasScene::ancestors(const QString &parentId) const
{
    QList<CanvasItem *> out;
    QSet<QString> seen;
    QString id = parentId;
    while (!id.isEmpty() && !seen.contains(id)) {
        seen.insert(id);
        CanvasItem *item = m_items.value(id);
        if (!item)
            break;
        out.append(item);
        id = item->instance().parentId;
    }
    return out;
}

CanvasItem *CanvasScene::createItem(const WidgetInstance &instance)
{
    auto *item = new CanvasItem(instance, metaRef(instance.widgetId));
    connect(item, &CanvasItem::resizeCommitted, this, &CanvasScene::onResizeCommitted);
    connect(item, &CanvasItem::tabViewTabClicked, this, &CanvasScene::setActiveTab);
    connect(item, &CanvasItem::geometryChanged, this, &CanvasScene::instanceGeometryChanged);
    // An item can change its own geometry, for example under the mouse, so the cached records and
    // the snap index are kept current from its signal instead of relying on each caller.
    connect(item, &CanvasItem::geometryChanged, this, [this, item] {
        m_instanceCacheDirty = true;
        snapIndexUpdate(item);
    });
    return item;
}

void CanvasScene::addInstanceItem(const WidgetInstance &instance)
{
    CanvasItem *item = createItem(instance);
    addItem(item);
    // Entered before the rules below, which walk the table.
    m_items.insert(instance.instanceId, item);
    dockGlobalItem(item);
    applyVisibility(item);
    // On an ordinary screen pinned global content is locked altogether. On the global widget page
    // a top-level global widget merely loses its movable flag, so it can still be selected there.
    if (m_kind == OrdinaryScreen && isPinnedGlobalContent(item)) {
        item->setLocked(true);
    } else if (m_kind == GlobalWidgetPage && instance.isGlobal && instance.parentId.isEmpty()) {
        item->setFlag(QGraphicsItem::ItemIsMovable, false);
    }
    snapIndexAdd(item);
    // During a bulk update the group frames come with their own records, so refitting after each
    // single widget is skipped.
    if (!m_bulkUpdate)
        refitGroupsAbove({instance.instanceId});
    notifyItemsChanged();
    logLineOf(AddedLine, [&] {
        return tr("添加元素：%1 (%2)，位置 %3,%4，大小 %5x%6")
            .arg(displayName(item->instance()), instance.widgetId)
            .arg(item->instance().x)
            .arg(item->instance().y)
            .arg(item->instance().width)
            .arg(item->instance().height);
    });
    m_instanceCacheDirty = true;
}

// Takes the item out of the snap index, the id table and the scene before freeing it, so that none
// of them is left with a dangling pointer. The table entry goes only if it still names this very
// item, since another item may have been entered under the same id.
void CanvasScene::discardItem(CanvasItem *item)
{
    snapIndexRemove(item);
    const QString id = item->instance().instanceId;
    if (m_items.value(id) == item)
        m_items.remove(id);
    removeItem(item);
    delete item;
}

void CanvasScene::removeInstanceItem(const QString &instanceId)
{
    CanvasItem *item = itemForInstance(instanceId);
    if (item) {
        // The log line and the walk up to the enclosing groups both need the record after the item
        // has been deleted, hence the copy.
        const WidgetInstance copy = item->instance();
        discardItem(item);
        if (!m_bulkUpdate) {
            QList<CanvasItem *> groups;
            for (CanvasItem *a : ancestors(copy.parentId))
                if (a->instance().isGroup)
                    groups.append(a);
            refitGroups(groups);
        }
        notifyItemsChanged();
        logLineOf(RemovedLine, [&] { return tr("删除元素：%1 (%2)").arg(displayName(copy), copy.widgetId); });
    }
    m_instanceCacheDirty = true;
}

CanvasItem *CanvasScene::itemForInstance(const QString &instanceId) const
{
    return m_items.value(instanceId);
}

// Rebuilds the list only when an edit has marked it dirty; otherwise the caller gets an implicitly
// shared copy. The build counter lets applyMoves() notice that somebody read the page in the
// middle of its moves.
QList<WidgetInstance> CanvasScene::instances()
{
    if (m_instanceCacheDirty) {
        m_instanceCache.clear();
        const QList<CanvasItem *> all = canvasItems();
        m_instanceCache.reserve(all.size());
        for (const CanvasItem *item : all)
            m_instanceCache.append(item->instance());
        m_instanceCacheDirty = false;
        ++m_instanceCacheBuilds;
    }
    return m_instanceCache;
}

// Returns the asked records and everything below them, breadth first and without duplicates. With
// ids {child, group}, where child sits in group, only group is queued at the start and the result
// is group, child. Ids not on the page are skipped.
QList<WidgetInstance> CanvasScene::instancesWithDescendants(const QStringList &ids)
{
    const QList<WidgetInstance> all = instances();
    QHash<QString, int> index;
    QHash<QString, QStringList> children;
    for (int i = 0; i < all.size(); ++i) {
        index.insert(all[i].instanceId, i);
        if (!all[i].parentId.isEmpty())
            children[all[i].parentId].append(all[i].instanceId);
    }
    // An id whose ancestor is also asked for is reached through that ancestor, so every record
    // comes after its parent whatever the order of ids: removing backwards and adding forwards
    // then never meets a child without its group.
    const QSet<QString> asked(ids.cbegin(), ids.cend());
    QList<WidgetInstance> out;
    QSet<QString> taken;
    QQueue<QString> queue;
    for (const QString &id : ids) {
        bool reachedFromAbove = false;
        // Remembers the ids passed on the way up, so that a loop in the parent links ends the
        // walk.
        QSet<QString> seen{id};
        for (QString p = index.contains(id) ? all[index.value(id)].parentId : QString();
             !p.isEmpty() && index.contains(p) && !seen.contains(p); p = all[index.value(p)].parentId) {
            seen.insert(p);
            if (asked.contains(p)) {
                reachedFromAbove = true;
                break;
            }
        }
        if (!reachedFromAbove)
            queue.enqueue(id);
    }
    while (!queue.isEmpty()) {
        const QString id = queue.dequeue();
        if (taken.contains(id) || !index.contains(id))
            continue;
        taken.insert(id);
        out.append(all[index.value(id)]);
        for (const QString &c : children.value(id))
            queue.enqueue(c);
    }
    return out;
}

// Copies a widget's record in the form that reports positions relative to the parent. Returns
// false and leaves out untouched when there is no such widget or no place to write to.
bool CanvasScene::instanceData(const QString &instanceId, WidgetInstance *out) const
{
    const CanvasItem *item = itemForInstance(instanceId);
    if (!out || !item)
        return false;
    *out = item->instance();
    if (out->parentId.isEmpty()) {
        out->coordinateMode.clear();
    } else if (const CanvasItem *parent = itemForInstance(out->parentId)) {
        // Items keep page coordinates even inside a parent. With the parent at 100,50 and the
        // child at 130,70, the caller gets 30,20 and the mode "local". If the parent has no item,
        // the page coordinates and the stored mode stay as they are.
        out->x -= int(std::lround(parent->pos().x()));
        out->y -= int(std::lround(parent->pos().y()));
        out->coordinateMode = QStringLiteral("local");
    }
    // The property map carries the geometry a second time; it is rewritten so that both places
    // agree after the shift to local coordinates.
    out->properties.insert(QStringLiteral("x"), out->x);
    out->properties.insert(QStringLiteral("y"), out->y);
    out->properties.insert(QStringLiteral("width"), out->width);
    out->properties.insert(QStringLiteral("height"), out->height);
    return true;
}

// For the root of a notification panel the events come from m_panelEvents, not from the item, so
// they can be read even when the root has no item. setInstanceEvents() writes both.
QList<EventBinding> CanvasScene::instanceEvents(const QString &instanceId) const
{
    if (m_kind == NotificationPanel && !m_rootInstanceId.isEmpty() && instanceId == m_rootInstanceId)
        return m_panelEvents;
    const CanvasItem *item = itemForInstance(instanceId);
    return item ? item->instance().events : QList<EventBinding>();
}

void CanvasScene::setInstanceEvents(const QString &instanceId, const QList<EventBinding> &events)
{
    m_instanceCacheDirty = true;
    CanvasItem *item = itemForInstance(instanceId);
    if (m_kind == NotificationPanel && !m_rootInstanceId.isEmpty() && instanceId == m_rootInstanceId) {
        m_panelEvents = events;
        if (item)
            item->setEvents(events);
        emit instanceEventsChanged(instanceId);
        notifyInstanceChanged(instanceId);
        // The key joins the kind of edit with the widget id, so that successive event changes to
        // one widget can share a log line while another widget starts its own.
        logContinuedEdit(QStringLiteral("events\n") + instanceId, tr("修改事件：下拉屏"), tr("修改事件：下拉屏"));
        return;
    }
    if (!item)
        return;
    item->setEvents(events);
    emit instanceEventsChanged(instanceId);
    notifyInstanceChanged(instanceId);
    const QString line = tr("修改事件：%1").arg(displayName(item->instance()));
    logContinuedEdit(QStringLiteral("events\n") + instanceId, line, line);
}

// The default is returned both when the page has no root item and when the root lacks the
// property.
QVariant CanvasScene::rootProperty(const QString &name, const QVariant &defaultValue) const
{
    const CanvasItem *root = m_rootInstanceId.isEmpty() ? nullptr : itemForInstance(m_rootInstanceId);
    if (!root)
        return defaultValue;
    return root->instance().properties.value(name, defaultValue);
}

CanvasScene::ChangeBatch::ChangeBatch(CanvasScene *scene) : m_scene(scene)
{
    ++m_scene->m_changeBatchDepth;
}

CanvasScene::ChangeBatch::~ChangeBatch()
{
    // Batches nest: inner ones just lower the depth, and the outermost one sends everything
    // collected. The scene must therefore outlive the batch object.
    if (--m_scene->m_changeBatchDepth == 0)
        m_scene->flushChanges();
}

CanvasScene::SelectionBatch::SelectionBatch(CanvasScene *scene) : m_scene(scene)
{
    ++m_scene->m_selectionBatchDepth;
}

CanvasScene::SelectionBatch::~SelectionBatch()
{
    // Settles only if a selection change was marked while the batch was open, so an idle batch
    // emits no selectionSettled().
    if (--m_scene->m_selectionBatchDepth == 0 && m_scene->m_selectionDirty && !m_scene->m_destroying)
        m_scene->settleSelection();
}

void CanvasScene::setNameGenerator(NameGenerator generator)
{
    if (!generator) {
        m_nameGenerator = nullptr;
        return;
    }
    // The scene keeps a generator that works on whole lists. A one-name generator is wrapped so
    // that it is called once per wanted name, in order, and the result has the same length as the
    // request.
    m_nameGenerator = [generator = std::move(generator)](const QStringList &wanted) {
        QStringList names;
        names.reserve(wanted.size());
        for (const QString &w : wanted)
            names.append(generator(w));
        return names;
    };
}

int CanvasScene::selectedItemCount() const
{
    // A negative value means the count is not known. It is worked out on the first question after
    // a selection change, because selectedItems() builds a whole list.
    if (m_selectedItemCount < 0)
        m_selectedItemCount = int(selectedItems().size());
    return m_selectedItemCount;
}

void CanvasScene::syncSelection()
{
    // Done before the early returns, because the count is out of date as soon as the selection
    // changes, even inside a batch.
    forgetSelectedItemCount();
    if (m_destroying)
        return;
    m_selectionDirty = true;
    // Inside a batch every item's change only marks it; the batch settles once at its end.
    if (m_selectionBatchDepth > 0)
        return;
    settleSelection();
}

// Brings a changed selection to its final form: pinned widgets leave a mixed selection, selected
// groups pull in their descendants, affected items repaint, and selectionSettled() goes out once
// at the end.
void CanvasScene::settleSelection()
{
    const auto selectedIds = [this] {
        QSet<QString> ids;
        for (QGraphicsItem *g : selectedItems()) {
            if (g->type() == CanvasItem::Type)
                ids.insert(static_cast<CanvasItem *>(g)->instance().instanceId);
        }
        return ids;
    };
    m_selectionDirty = false;
    QSet<QString> current = selectedIds();
    if (!m_syncingSelection && !m_normalizingSelection) {
        // The rules below change the selection again; those changes belong to this one.
        ++m_selectionBatchDepth;
        deselectPinnedInMixedSelection();
        QSet<QString> groups;
        for (QGraphicsItem *g : selectedItems()) {
            if (g->type() == CanvasItem::Type && static_cast<CanvasItem *>(g)->instance().isGroup)
                groups.insert(static_cast<CanvasItem *>(g)->instance().instanceId);
        }
        // Repeats until a pass selects nothing new, which covers nested groups whatever the item
        // order. If group A holds group B and B holds a widget, one pass selects B and adds its
        // id, and the widget follows in the same pass or the next.
        while (!groups.isEmpty()) {
            bool selectedAny = false;
            for (CanvasItem *item : canvasItems()) {
                if (item->isSelected() || !groups.contains(item->instance().parentId))
                    continue;
                m_syncingSelection = true;
                item->setSelected(true);
                m_syncingSelection = false;
                if (!item->isSelected())
                    continue; // locked items cannot be selected
                selectedAny = true;
                if (item->instance().isGroup)
                    groups.insert(item->instance().instanceId);
            }
            if (!selectedAny)
                break;
        }
        --m_selectionBatchDepth;
        if (m_selectionDirty)
            current = selectedIds();
    }
    // Handles and outlines depend on the whole selection, so every item in it or just out of it repaints.
    for (const QString &id : m_previousSelection | current) {
        if (CanvasItem *item = itemForInstance(id))
            item->update();
    }
    m_previousSelection = current;
    m_selectionDirty = false;
    emit selectionSettled();
}

void CanvasScene::onResizeCommitted(const QString &instanceId, const QRectF &before, const QRectF &after)
{
    m_resizedDuringDrag.insert(instanceId);
    // push() runs the command's redo() immediately, so the resize passes through the command even
    // the first time.
    m_undoStack->push(new ResizeItemCommand(QStringLiteral("缩放元素"), this, instanceId, before, after));
}

// Moves one widget, then logs and reports it only if its rounded position differs from the start.
// With logFromGiven the start is taken from the argument: after a drag from 10,10 to 40,10 the
// item already stands at 40,10, and its own old place would make the move look like none.
void CanvasScene::moveOne(const QString &instanceId, const QPointF &from, const QPointF &to, bool logFromGiven)
{
    CanvasItem *item = itemForInstance(instanceId);
    if (!item)
        return;
    // Only the old place is kept: a copy of the whole record would make the move copy its properties.
    const int beforeX = item->instance().x, beforeY = item->instance().y;
    item->setPos(to);
    const WidgetInstance &after = item->instance();
    // A command knows where the move started (a drag has already put the item there).
    const int fromX = logFromGiven ? int(std::lround(from.x())) : beforeX;
    const int fromY = logFromGiven ? int(std::lround(from.y())) : beforeY;
    if (fromX == after.x && fromY == after.y)
        return;
    logLineOf(MovedLine, [&] {
        return tr("移动元素：%1，%2,%3 -> %4,%5")
            .arg(displayName(after))
            .arg(fromX)
            .arg(fromY)
            .arg(after.x)
            .arg(after.y);
    });
    notifyInstanceChanged(instanceId);
}

void CanvasScene::releaseInstanceCache()
{
    // The copies share the items' property maps: a move writes "x" and "y" into its item's map,
    // which would copy the whole map while the cache still holds it.
    m_instanceCache.clear();
    m_instanceCacheDirty = true;
}

void CanvasScene::moveInstances(const QList<InstancePosition> &positions)
{
    releaseInstanceCache();
    ChangeBatch batch(this);
    QStringList moved;
    for (const InstancePosition &p : positions) {
        moveOne(p.instanceId, QPointF(), p.pos, false);
        moved.append(p.instanceId);
    }
    // Runs while the batch is still open, so changes to the group frames are reported together
    // with the moves that caused them.
    refitGroupsAbove(moved);
    // Marked again because a read during the moves or the refit may have rebuilt the cache with
    // positions that were not final.
    m_instanceCacheDirty = true;
}

// A nudge moves a widget or two of a large page: only their records leave the cache, and the
// moved ones take their places, where letting the whole cache go freed a record per widget.
// Anything else (a group frame to refit, a cache shared with a caller) lets the cache go.
QList<qsizetype> CanvasScene::takeCachedRecords(const QList<MoveEntry> &entries)
{
    constexpr qsizetype kFewMoved = 4;
    QList<qsizetype> places;
    // isDetached() is false while a caller still holds the list; writing to it would then copy the
    // whole list, which costs more than letting it go. An empty result tells applyMoves() to take
    // the general way.
    if (m_instanceCacheDirty || entries.size() > kFewMoved || !m_instanceCache.isDetached())
        return places;
    for (const MoveEntry &e : entries) {
        const CanvasItem *item = itemForInstance(e.instanceId);
        // A widget with a parent may cause a group frame to be refitted. That frame's record would
        // change too without being among the places, so such moves give up the cache.
        if (!item || !item->instance().parentId.isEmpty())
            return {};
        qsizetype place = -1;
        for (qsizetype i = 0; i < m_instanceCache.size() && place < 0; ++i)
            if (m_instanceCache.at(i).instanceId == e.instanceId)
                place = i;
        if (place < 0)
            return {};
        places.append(place);
    }
    // Overwriting the record with an empty one drops its share of the item's property map, so the
    // move can write x and y without copying the map. The slot itself stays, which keeps the other
    // places valid.
    for (qsizetype place : std::as_const(places))
        m_instanceCache[place] = WidgetInstance();
    // Whoever asks during the moves gets the page read afresh.
    m_instanceCacheDirty = true;
    return places;
}

void CanvasScene::putBackCachedRecords(const QList<qsizetype> &places, const QList<MoveEntry> &entries)
{
    // places and entries run in parallel: slot places[i] belongs to entries[i]. If an item has
    // gone, the function returns with the dirty flag still set, and the next reader rebuilds the
    // list.
    for (qsizetype i = 0; i < places.size(); ++i) {
        const CanvasItem *item = itemForInstance(entries.at(i).instanceId);
        if (!item)
            return;
        m_instanceCache[places.at(i)] = item->instance();
    }
    m_instanceCacheDirty = false;
}

// Plays a move in either direction from the same entries, swapping before and after when forward
// is false. The batch is destroyed at the very end, after the cache has been put back, so
// listeners to the collected signals can read it without a rebuild.
void CanvasScene::applyMoves(const QList<MoveEntry> &entries, bool forward)
{
    const QList<qsizetype> places = takeCachedRecords(entries);
    const int builds = m_instanceCacheBuilds;
    if (places.isEmpty())
        releaseInstanceCache();
    ChangeBatch batch(this);
    QStringList moved;
    for (const MoveEntry &e : entries) {
        moveOne(e.instanceId, forward ? e.before : e.after, forward ? e.after : e.before, true);
        moved.append(e.instanceId);
    }
    refitGroupsAbove(moved);
    m_instanceCacheDirty = true;
    // An unchanged build count proves that nobody rebuilt the cache during the moves and that the
    // emptied slots are still where they were. Otherwise the cache stays dirty.
    if (!places.isEmpty() && builds == m_instanceCacheBuilds)
        putBackCachedRecords(places, entries);
}

void CanvasScene::applyResize(const QString &instanceId, const QRectF &from, const QRectF &to)
{
    m_instanceCacheDirty = true;
    CanvasItem *item = itemForInstance(instanceId);
    if (!item)
        return;
    item->setGeometryRect(to);
    const WidgetInstance &a = item->instance();
    // from serves only as the old half of the text. The new half is read back from the item, so
    // the log shows the geometry it really took.
    logLine(tr("调整元素：%1，%2,%3 %4x%5 -> %6,%7 %8x%9")
                .arg(displayName(a))
                .arg(std::lround(from.x()))
                .arg(std::lround(from.y()))
                .arg(std::lround(from.width()))
                .arg(std::lround(from.height()))
                .arg(a.x)
                .arg(a.y)
                .arg(a.width)
                .arg(a.height));
    refitGroupsAbove({instanceId});
}

void CanvasScene::resizeInstance(const QString &instanceId, const QRectF &rect)
{
    const CanvasItem *item = itemForInstance(instanceId);
    const QRectF from = item ? QRectF(item->pos(), QSizeF(item->instance().width, item->instance().height)) : QRectF();
    applyResize(instanceId, from, rect);
}

// Reports every listed widget found on the page, but sends the wider item change only if at least
// one z value really differs. Entries whose widget has gone are skipped.
void CanvasScene::applyZOrders(const QList<ZOrderEntry> &entries, bool forward)
{
    ChangeBatch batch(this);
    bool changed = false;
    for (const ZOrderEntry &e : entries) {
        CanvasItem *item = itemForInstance(e.instanceId);
        if (!item)
            continue;
        const int old = item->instance().zOrder;
        const int z = forward ? e.after : e.before;
        item->setZOrder(z);
        notifyInstanceChanged(e.instanceId);
        changed = changed || z != old;
    }
    if (changed)
        notifyItemsChanged();
    m_instanceCacheDirty = true;
}

// Makes the page match the list by changing as little as possible: items missing from it are
// dropped, unknown records are added, and differing ones are restored in place. On an ordinary
// screen global widgets are neither dropped nor changed.
void CanvasScene::replaceAllInstances(const QList<WidgetInstance> &list)
{
    SelectionBatch batch(this);
    // Declared second and so destroyed first: the change signals go out before the selection
    // settles.
    ChangeBatch changes(this);
    m_bulkUpdate = true;
    // On an ordinary screen the global widgets belong to the project, not to this page's edits.
    const bool keepGlobals = m_kind == OrdinaryScreen;
    auto replaced = [keepGlobals](const WidgetInstance &inst) { return !(keepGlobals && inst.isGlobal); };
    // Group, ungroup and their undo change parents and add or drop a group frame: the items stay
    // and keep their pictures, only what differs is applied. The page's own items leave the
    // selection as re-created ones would.
    QHash<QString, const WidgetInstance *> wanted;
    // The table stores pointers into list, which must not be altered while the table is in use.
    wanted.reserve(list.size());
    for (const WidgetInstance &rec : list) {
        if (replaced(rec))
            wanted.insert(rec.instanceId, &rec);
    }
    for (QGraphicsItem *g : selectedItems()) {
        if (g->type() == CanvasItem::Type && replaced(static_cast<CanvasItem *>(g)->instance()))
            g->setSelected(false);
    }
    // When only group frames come or go, the change is listed in full (the frames' ids with the
    // members'), so a listener can follow these widgets alone instead of the whole page.
    const bool itemsPendingBefore = m_itemsChangedPending;
    bool onlyGroupsCameOrWent = true;
    QStringList framesCameOrWent;
    // Collected first because discardItem() removes entries from m_items, which must not happen
    // while that table is being iterated.
    QList<CanvasItem *> dropped;
    for (CanvasItem *item : std::as_const(m_items)) {
        if (replaced(item->instance()) && !wanted.contains(item->instance().instanceId))
            dropped.append(item);
    }
    for (CanvasItem *item : std::as_const(dropped)) {
        onlyGroupsCameOrWent = onlyGroupsCameOrWent && item->instance().isGroup;
        framesCameOrWent.append(item->instance().instanceId);
        discardItem(item);
        notifyItemsChanged();
    }
    m_dragStartPositions.clear();
    m_resizedDuringDrag.clear();
    QSet<QString> touched; // added or changed: their visibility, and their descendants', is applied again
    for (const WidgetInstance &rec : list) {
        if (!replaced(rec))
            continue;
        CanvasItem *item = itemForInstance(rec.instanceId);
        if (!item) {
            addInstanceItem(rec);
            touched.insert(rec.instanceId);
            onlyGroupsCameOrWent = onlyGroupsCameOrWent && rec.isGroup;
            framesCameOrWent.append(rec.instanceId);
            continue;
        }
        const WidgetInstance &now = item->instance();
        if (now == rec)
            continue;
        // Worked out before restoreInstance() replaces the item's record; afterwards the old
        // parent and global state could no longer be compared.
        const bool placeChanged = now.parentId != rec.parentId || now.isGlobal != rec.isGlobal;
        item->restoreInstance(rec);
        if (placeChanged) {
            // The flags a new item in this place gets.
            item->setLocked(false);
            if (m_kind == OrdinaryScreen && isPinnedGlobalContent(item))
                item->setLocked(true);
            else if (rec.isGlobal && rec.parentId.isEmpty() && (m_kind == GlobalWidgetPage || item->meta().isGlobal))
                item->setFlag(QGraphicsItem::ItemIsMovable, false);
        }
        snapIndexUpdate(item);
        touched.insert(rec.instanceId);
        notifyInstanceChanged(rec.instanceId);
    }
    if (!touched.isEmpty()) {
        // Built after all records have been applied. A child may stand before its parent in the
        // list, so its visibility can be settled only once every item and parent link is in place.
        QHash<QString, QList<CanvasItem *>> children;
        for (CanvasItem *item : std::as_const(m_items)) {
            if (!item->instance().parentId.isEmpty())
                children[item->instance().parentId].append(item);
        }
        QSet<QString> seen;
        QList<CanvasItem *> queue;
        for (const QString &id : std::as_const(touched))
            if (CanvasItem *item = itemForInstance(id))
                queue.append(item);
        // The queue grows while it is walked, so each touched item is followed by its descendants.
        // The seen set handles items reached twice, such as a changed child of a changed parent,
        // and also ends a loop.
        for (qsizetype i = 0; i < queue.size(); ++i) {
            CanvasItem *item = queue.at(i);
            if (seen.contains(item->instance().instanceId))
                continue;
            seen.insert(item->instance().instanceId);
            applyVisibility(item);
            dockGlobalItem(item);
            queue.append(children.value(item->instance().instanceId));
        }
        update();
    }
    m_instanceCacheDirty = true;
    m_bulkUpdate = false;
    // Grouping two widgets adds one frame and changes two parents, so three ids are listed and no
    // general item change is needed. A depth of 1 means no outer batch can mix in other changes.
    // With fewer than two ids, even when nothing differed, the general change is sent instead.
    if (onlyGroupsCameOrWent && !itemsPendingBefore && m_changeBatchDepth == 1) {
        for (const QString &id : std::as_const(framesCameOrWent))
            notifyInstanceChanged(id);
        // One widget alone would be reported by itself; the page's change is sent as before then.
        m_itemsChangedPending = m_changedIds.size() < 2;
    } else {
        notifyItemsChanged();
    }
}

void CanvasScene::applyScreenProperty(const QString &instanceId, const QString &name, const QVariant &before,
                                      const QVariant &after)
{
    if (CanvasItem *item = itemForInstance(instanceId)) {
        item->updateGeometryFromProperty(name, after);
        if (name == QLatin1String("visible"))
            applyVisibilityToAll();
        dockGlobalItem(item);
        m_instanceCacheDirty = true;
    }
    if (name == QLatin1String("slide_direction")) {
        auto horizontal = [](const QVariant &v) {
            const QString s = v.toString();
            return s == QLatin1String("left") || s == QLatin1String("right");
        };
        // The canvas turns only when the slide axis changes. Going from "left" to "right" keeps
        // its size, while "left" to "top" makes an 800x200 canvas 200x800; any value other than
        // left or right counts as vertical. Undo swaps the sides back by the same rule.
        if (horizontal(before) != horizontal(after))
            setCanvasSize(m_canvasSize.height(), m_canvasSize.width());
    } else if (name == QLatin1String("width") || name == QLatin1String("height")) {
        int v = 0;
        bool ok = false;
        v = after.toInt(&ok);
        // A value that does not convert to an integer leaves the canvas size alone.
        if (ok) {
            if (name == QLatin1String("width"))
                setCanvasSize(v, m_canvasSize.height());
            else
                setCanvasSize(m_canvasSize.width(), v);
        }
    }
    update();
    notifyInstanceChanged(instanceId);
    emit canvasChanged();
}

// True for a top-level global widget whose type is global as well, and for anything at any depth
// inside such a widget if its type is also a container. Both the record's flag and the type's flag
// must be set.
bool CanvasScene::isPinnedGlobalContent(const CanvasItem *item) const
{
    if (!item)
        return false;
    const WidgetInstance &inst = item->instance();
    if (inst.isGlobal && inst.parentId.isEmpty() && metaRef(inst.widgetId).isGlobal)
        return true;
    for (const CanvasItem *a : ancestors(inst.parentId)) {
        const WidgetInstance &ai = a->instance();
        const WidgetMeta &m = metaRef(ai.widgetId);
        if (ai.isGlobal && ai.parentId.isEmpty() && m.isGlobal && m.isContainer)
            return true;
    }
    return false;
}

void CanvasScene::deselectPinnedInMixedSelection()
{
    QList<CanvasItem *> selected, pinned;
    for (QGraphicsItem *g : selectedItems()) {
        if (g->type() != CanvasItem::Type)
            continue;
        auto *item = static_cast<CanvasItem *>(g);
        selected.append(item);
        if (isPinnedGlobalContent(item))
            pinned.append(item);
    }
    // Acts only on a real mixture. With three widgets selected, one of them pinned, the pinned one
    // is dropped; a single widget or an entirely pinned selection stays as it is.
    if (selected.size() <= 1 || pinned.isEmpty() || pinned.size() == selected.size())
        return;
    // Should a selection change settle while this flag is set, settleSelection() skips its rules
    // instead of starting them again from inside.
    m_normalizingSelection = true;
    for (CanvasItem *item : pinned)
        item->setSelected(false);
    m_normalizingSelection = false;
}

CanvasItem *CanvasScene::tabContainerFor(const QString &instanceId) const
{
    // The walk begins with the item instanceId names, so a tab container given by its own id is
    // returned itself; otherwise the nearest enclosing one is.
    for (CanvasItem *item : ancestors(instanceId)) {
        if (item->meta().isTabContainer)
            return item;
    }
    return nullptr;
}

QRectF CanvasScene::tabContentRectFor(const QString &instanceId) const
{
    const CanvasItem *c = tabContainerFor(instanceId);
    return c ? canvasgeometry::tabContentRect(c->instance()) : QRectF();
}

int CanvasScene::nextZOrder() const
{
    // The global widgets' order lives in the project; a page's own widgets number among themselves.
    bool any = false;
    int top = 0;
    for (const CanvasItem *item : std::as_const(m_items)) {
        if (m_kind == OrdinaryScreen && item->instance().isGlobal)
            continue;
        // The first widget sets the top value instead of being compared with 0. If the highest
        // order on the page is -5 the next one is therefore -4, and an empty page starts at 0.
        top = any ? std::max(top, item->instance().zOrder) : item->instance().zOrder;
        any = true;
    }
    return any ? top + 1 : 0;
}

QList<WidgetInstance> CanvasScene::sortAndRenumberZOrder(QList<WidgetInstance> list)
{
    // The stable sort keeps equal orders in their list sequence: orders 5, 2, 5 put the second
    // record first, then the first and third, numbered 0, 1, 2. The caller's list is untouched,
    // since the parameter is a copy.
    std::stable_sort(list.begin(), list.end(),
                     [](const WidgetInstance &a, const WidgetInstance &b) { return a.zOrder < b.zOrder; });
    for (int i = 0; i < list.size(); ++i)
        list[i].zOrder = i;
    return list;
}

bool CanvasScene::isSnapDragActive() const
{
    return snapDragActive();
}

QRectF CanvasScene::pinnedGlobalRect() const
{
    // The first match in the scene's item order decides. The null rectangle at the end means that
    // the page has no pinned global widget.
    for (const CanvasItem *item : canvasItems()) {
        const WidgetInstance &inst = item->instance();
        if (inst.isGlobal && inst.parentId.isEmpty() && metaRef(inst.widgetId).isGlobal)
            return QRectF(item->pos(), QSizeF(inst.width, inst.height));
    }
    return QRectF();
}
