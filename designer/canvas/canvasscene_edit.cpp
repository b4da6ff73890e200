// Structural edits, layer order, align and distribute of a page.
#include "canvas/additemcommand.h"
#include "canvas/canvasarrange.h"
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/changezordercommand.h"
#include "canvas/moveitemscommand.h"
#include "canvas/pasteitemscommand.h"
#include "canvas/removeitemscommand.h"
#include "canvas/replaceinstancescommand.h"

#include <QUndoStack>
#include <QUuid>

#include <algorithm>
#include <cmath>

using canvasgeometry::samePosition;

namespace
{

// Ids are random UUID texts without braces, such as 8-4-4-4-12 hex digits. The function is also
// handed to remapPasteCopies as its id generator, so pasted copies are numbered in the same way as
// new widgets.
QString newInstanceId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Widget id carried by group frames. pasteInstances accepts it by name, next to the types it finds
// in m_widgetMetas, so a frame can be pasted without an entry in that table.
const QString kGroupType = QStringLiteral("__group__");

} // namespace

// The scene also holds plain graphics items such as the page rectangle and the guide lines. The
// type test keeps them out of the result and is what makes the static_cast valid.
QList<CanvasItem *> CanvasScene::selectedCanvasItems() const
{
    QList<CanvasItem *> out;
    for (QGraphicsItem *g : selectedItems()) {
        if (g->type() == CanvasItem::Type)
            out.append(static_cast<CanvasItem *>(g));
    }
    return out;
}

// Qt returns the hits topmost first, so the first CanvasItem is the one seen at that point. Other
// kinds of graphics item lying above it are looked through. Null means that no widget is there.
CanvasItem *CanvasScene::canvasItemAt(const QPointF &scenePos) const
{
    for (QGraphicsItem *g : items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
        if (g->type() == CanvasItem::Type)
            return static_cast<CanvasItem *>(g);
    }
    return nullptr;
}

// Searches downwards from the topmost hit and passes through whatever cannot take the widget: a
// button lying on a panel does not hide the panel from a drop. The result is null when no
// container at the point accepts the type.
CanvasItem *CanvasScene::containerAt(const QPointF &scenePos, const QString &widgetTypeId) const
{
    for (QGraphicsItem *g : items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
        if (g->type() != CanvasItem::Type)
            continue;
        auto *item = static_cast<CanvasItem *>(g);
        const WidgetMeta &m = item->meta();
        if (!m.isContainer)
            continue;
        const QStringList &allowed = m.allowedChildren;
        // An empty list means no restriction, the same as a list holding "*". Otherwise the type
        // id has to be listed by name.
        if (allowed.isEmpty() || allowed.contains(QStringLiteral("*")) || allowed.contains(widgetTypeId))
            return item;
    }
    return nullptr;
}

// Returns the id of the new widget, the id of the existing one when a global type is already on
// the page, or an empty string when the add is refused. A refusal or an existing global leaves the
// undo stack untouched.
QString CanvasScene::addWidget(const QString &widgetTypeId, const QPointF &scenePos)
{
    if (widgetTypeId.isEmpty() || !m_widgetMetas.contains(widgetTypeId))
        return QString();
    const WidgetMeta &meta = metaRef(widgetTypeId);
    if (meta.isScreenTypeWidget)
        return QString();

    WidgetInstance inst;
    // The rectangle is settled before a parent is looked for and is not changed afterwards, so the
    // position stays in scene coordinates even when the widget lands in a container. The
    // properties map is passed for the function to write to.
    const QRect r = canvasarrange::placeNewWidget(meta, scenePos, m_snapSettings, m_canvasSize, &inst.properties);
    inst.instanceId = newInstanceId();
    inst.widgetId = widgetTypeId;
    inst.x = r.x();
    inst.y = r.y();
    inst.width = r.width();
    inst.height = r.height();
    inst.zOrder = nextZOrder();

    // A page holds one top-level instance of a global type. Adding the type again selects the one
    // already there and returns its id, so the caller still gets a widget it can work with.
    if (meta.isGlobal) {
        for (CanvasItem *item : canvasItems()) {
            const WidgetInstance &e = item->instance();
            if (e.isGlobal && e.parentId.isEmpty() && e.widgetId == widgetTypeId) {
                clearSelection();
                item->setSelected(true);
                emit operationLogged(tr("全局控件已存在：%1").arg(displayName(e)));
                return e.instanceId;
            }
        }
        inst.isGlobal = true;
    } else {
        const CanvasItem *c = containerAt(scenePos, widgetTypeId);
        // On an ordinary screen a global container under the drop point is not taken as parent,
        // and the widget becomes a top-level one of the page. On the other page kinds the new
        // widget joins the container and copies its global flag.
        if (c && (m_kind != OrdinaryScreen || !c->instance().isGlobal)) {
            inst.parentId = c->instance().instanceId;
            inst.isGlobal = c->instance().isGlobal;
            // The widget goes onto the tab page that is showing now. With another index it would
            // be hidden as soon as it was dropped.
            if (c->meta().isTabContainer)
                inst.tabIndex = activeTabIndex(inst.parentId);
        } else if (!c && m_kind == GlobalWidgetPage) {
            // The page of the global widgets takes new ordinary widgets inside a container alone;
            // a drop beside it is refused.
            return QString();
        }
    }

    const QString base = meta.name.isEmpty() ? QStringLiteral("widget") : meta.name;
    if (m_nameGenerator) {
        inst.name = m_nameGenerator({base}).value(0);
    } else {
        // Without a generator the lowest free number on this page is used: with Button_1 and
        // Button_3 present, the loop stops at n = 2 and the name is Button_2.
        QSet<QString> used;
        for (const WidgetInstance &e : instances())
            used.insert(e.name);
        for (int n = 1;; ++n) {
            inst.name = QStringLiteral("%1_%2").arg(base).arg(n);
            if (!used.contains(inst.name))
                break;
        }
    }
    // Geometry is held twice, in the record's fields and in its property map. Both have to agree
    // before the record goes into the command, as redo works from this copy.
    inst.properties.insert(QStringLiteral("x"), inst.x);
    inst.properties.insert(QStringLiteral("y"), inst.y);
    inst.properties.insert(QStringLiteral("width"), inst.width);
    inst.properties.insert(QStringLiteral("height"), inst.height);

    // The batch spans the push and both selection changes, so listeners get one selectionSettled()
    // rather than one for the clearing and another for the new item.
    SelectionBatch batch(this);
    // QUndoStack::push runs the command's redo at once. The item therefore exists on the next
    // lines, which could not find it any earlier.
    m_undoStack->push(new AddItemCommand(QStringLiteral("添加 %1").arg(widgetTypeId), this, inst));
    clearSelection();
    if (CanvasItem *item = itemForInstance(inst.instanceId))
        item->setSelected(true);
    return inst.instanceId;
}

// Collects the ids that may go, widens them to their whole subtrees and removes those in one undo
// step. Page roots in the selection are skipped with a log line while the rest is still deleted.
void CanvasScene::deleteSelection()
{
    QStringList ids;
    for (const CanvasItem *item : selectedCanvasItems()) {
        const WidgetInstance &i = item->instance();
        // The page's own root is the page itself: without it the panel or the bar page is lost.
        const bool panelRoot =
            m_kind == NotificationPanel && !m_rootInstanceId.isEmpty() && i.instanceId == m_rootInstanceId;
        // The bar is the page's root whether or not its record still carries the global flag.
        const bool pageBar = m_kind == GlobalWidgetPage && i.parentId.isEmpty() && item->meta().isGlobal;
        if (panelRoot || pageBar) {
            emit operationLogged(tr("不能删除页面的根控件：%1").arg(displayName(i)));
            continue;
        }
        ids.append(i.instanceId);
    }
    if (ids.isEmpty())
        return;
    // The command needs the records of the descendants too, so that undo can bring back the full
    // subtree. The step's text counts them: deleting a container with three children reads 4.
    const QList<WidgetInstance> removed = instancesWithDescendants(ids);
    if (removed.isEmpty())
        return;
    m_undoStack->push(new RemoveItemsCommand(QStringLiteral("删除 %1 个元素").arg(removed.size()), this, removed));
}

// What a copy takes: a selected member stands for the nearest group above it, so copying one
// member copies that group with everything in it. The returned records include the descendants of
// the chosen widgets.
QList<WidgetInstance> CanvasScene::selectedInstances()
{
    QStringList ids;
    QSet<QString> taken;
    for (const CanvasItem *item : selectedCanvasItems()) {
        QString id = item->instance().instanceId;
        for (const CanvasItem *a : ancestors(item->instance().parentId)) {
            // ancestors() lists the nearest first, so stopping at the first group picks the
            // innermost one around the item.
            if (a->instance().isGroup) {
                id = a->instance().instanceId;
                break;
            }
        }
        // Several selected members of one group lead to the same group id, which must enter the
        // list once.
        if (!taken.contains(id)) {
            taken.insert(id);
            ids.append(id);
        }
    }
    return instancesWithDescendants(ids);
}

void CanvasScene::paste()
{
    if (m_heldInstances.isEmpty())
        return;
    // The count becomes the paste index, which pasteInstances multiplies by 20. Repeated pastes of
    // the same widgets thus step away from each other: 20 for the first, 40 for the second.
    ++m_pasteCounter;
    pasteInstances(m_heldInstances, m_pasteCounter);
}

// Works in stages whose order matters: drop what the page cannot take, copy with new ids, repair
// parents and global flags, fit copies into tab pages, name them, then push one command. Nothing
// on the page changes before that push.
void CanvasScene::pasteInstances(const QList<WidgetInstance> &list, int pasteIndex)
{
    if (list.isEmpty())
        return;
    // The refusals of adding apply to a paste as well.
    QSet<QString> globalTypes;
    for (const CanvasItem *item : canvasItems()) {
        if (item->instance().isGlobal && item->instance().parentId.isEmpty())
            globalTypes.insert(item->instance().widgetId);
    }
    QList<WidgetInstance> parts;
    for (const WidgetInstance &i : list) {
        const bool known = i.widgetId == kGroupType || m_widgetMetas.contains(i.widgetId);
        const WidgetMeta &meta = metaRef(i.widgetId);
        if (!known || meta.isScreenTypeWidget) {
            emit operationLogged(tr("跳过不支持的控件类型：%1").arg(i.widgetId));
            continue;
        }
        if (meta.isGlobal && i.isGlobal && i.parentId.isEmpty()) {
            if (globalTypes.contains(i.widgetId)) {
                emit operationLogged(tr("全局控件已存在：%1").arg(displayName(i)));
                continue;
            }
            // Entering the type here makes the test cover the pasted list itself: of two bars of
            // one type in the list, the second is refused as well.
            globalTypes.insert(i.widgetId);
        }
        parts.append(i);
    }
    if (parts.isEmpty())
        return;

    QSet<QString> used;
    for (const WidgetInstance &e : instances()) {
        if (!e.name.isEmpty())
            used.insert(e.name);
    }
    QList<int> oldZ;
    for (const WidgetInstance &i : parts)
        oldZ.append(i.zOrder);
    // Maps the old zOrder values to new ones, starting from the page's next one. The map is keyed
    // by value, so parts that had the same zOrder share the new one too.
    const QHash<int, int> zmap = canvasarrange::pasteZOrders(oldZ, nextZOrder());
    QList<WidgetInstance> copies = canvasarrange::remapPasteCopies(parts, pasteIndex * 20, newInstanceId);
    QSet<QString> newIds;
    for (const WidgetInstance &c : copies)
        newIds.insert(c.instanceId);

    QStringList bases;
    bases.reserve(copies.size());
    QHash<QString, bool> copyIsGlobal;
    for (int k = 0; k < copies.size(); ++k) {
        WidgetInstance &c = copies[k];
        // A parent has to be either another copy or a widget of this page. A copy with neither,
        // for instance one from another page taken without its container, becomes top level, and
        // its tab index goes with the parent it referred to.
        if (!c.parentId.isEmpty() && !newIds.contains(c.parentId) && !m_items.contains(c.parentId)) {
            c.parentId.clear();
            c.tabIndex = -1;
        }
        // Looks at the roots of the pasted trees: copies whose parent is not itself among the
        // copies. Their descendants get the matching flag in the rounds below.
        if (m_kind == OrdinaryScreen && !newIds.contains(c.parentId)) {
            // An ordinary page adds nothing into a global widget, and only a global type is global
            // by itself: a copied bar child lands as an ordinary widget of this page.
            const CanvasItem *parent = c.parentId.isEmpty() ? nullptr : itemForInstance(c.parentId);
            if (parent && parent->instance().isGlobal) {
                c.parentId.clear();
                c.tabIndex = -1;
            }
            if (c.isGlobal && !(c.parentId.isEmpty() && metaRef(c.widgetId).isGlobal))
                c.isGlobal = false;
        }
        // Entered after the repairs above, so the rounds below spread the corrected flags and not
        // those the widgets were copied with.
        copyIsGlobal.insert(c.instanceId, c.isGlobal);
    }
    // Members of a copied tree share their root's layer, in whatever order the list came.
    for (qsizetype round = 0, changed = 1; changed && m_kind == OrdinaryScreen && round <= copies.size(); ++round) {
        changed = 0;
        for (WidgetInstance &c : copies) {
            const auto p = copyIsGlobal.constFind(c.parentId);
            if (p != copyIsGlobal.constEnd() && c.isGlobal != p.value()) {
                c.isGlobal = p.value();
                copyIsGlobal.insert(c.instanceId, c.isGlobal);
                changed = 1;
            }
        }
    }
    // Only a page with tab containers adopts a top-level copy into a container under its centre.
    bool pageHasTabs = false;
    for (const CanvasItem *item : std::as_const(m_items))
        pageHasTabs = pageHasTabs || item->meta().isTabContainer;
    for (int k = 0; k < copies.size(); ++k) {
        WidgetInstance &c = copies[k];
        if (pageHasTabs && c.parentId.isEmpty() && !c.isGlobal) {
            const QPointF centre(c.x + c.width / 2.0, c.y + c.height / 2.0);
            const CanvasItem *cont = containerAt(centre, c.widgetId);
            // The container under the centre may be nested deeper inside a tab page, so the tab
            // container is looked up from it. A container outside tab pages adopts nothing here.
            const CanvasItem *tabs = cont ? tabContainerFor(cont->instance().instanceId) : nullptr;
            if (cont && tabs) {
                c.parentId = cont->instance().instanceId;
                c.isGlobal = cont->instance().isGlobal;
                // The parent is the container that was hit, but the tab index comes from the
                // surrounding tab container, since that one decides which page is showing.
                c.tabIndex = activeTabIndex(tabs->instance().instanceId);
            }
        }
        // Applies to copies that kept their parent as well as to those just adopted: the paste
        // offset could have pushed either of them out of the tab page's content area. Positions go
        // back to whole numbers, as the record stores integers.
        if (!c.parentId.isEmpty()) {
            if (const CanvasItem *tabs = tabContainerFor(c.parentId)) {
                const QRectF r = canvasgeometry::tabContentRect(tabs->instance());
                if (r.isValid()) {
                    const QPointF p = canvasgeometry::clampInto(QPointF(c.x, c.y), QSizeF(c.width, c.height), r);
                    c.x = int(std::lround(p.x()));
                    c.y = int(std::lround(p.y()));
                }
            }
        }
        const WidgetMeta &meta = metaRef(c.widgetId);
        bases.append(!c.name.isEmpty() ? c.name : (!meta.name.isEmpty() ? meta.name : c.widgetId));
        // Relies on copies[k] being the copy of parts[k]. The old zOrder is read from the part
        // because that is the key the map was built with.
        c.zOrder = zmap.value(parts[k].zOrder);
        // Position alone is written again, since the offset and the clamping change x and y but
        // not the size.
        c.properties.insert(QStringLiteral("x"), c.x);
        c.properties.insert(QStringLiteral("y"), c.y);
    }
    // One call for the whole paste: the generator looks at the project's names once, not per copy.
    const QStringList generated = m_nameGenerator ? m_nameGenerator(bases) : QStringList();
    for (int k = 0; k < copies.size(); ++k) {
        WidgetInstance &c = copies[k];
        if (m_nameGenerator) {
            c.name = generated.value(k);
            // A generated name is still checked against this page and the copies named before it.
            // Each accepted name joins the set, so two copies in one paste cannot end up with the
            // same one.
            if (used.contains(c.name))
                c.name = canvasarrange::uniquePasteName(c.name, used);
            used.insert(c.name);
        } else {
            c.name = canvasarrange::uniquePasteName(bases.at(k), used);
        }
    }
    SelectionBatch batch(this);
    m_undoStack->push(new PasteItemsCommand(QStringLiteral("粘贴 %1 个元素").arg(copies.size()), this, copies));
    clearSelection();
    for (const WidgetInstance &c : copies) {
        if (CanvasItem *item = itemForInstance(c.instanceId))
            item->setSelected(true);
    }
}

// Takes the lowest free number on this page: with Group_1 and Group_3 in use the result is
// Group_2. Numbers of dissolved groups are therefore used again.
QString CanvasScene::nextGroupName()
{
    QSet<QString> used;
    for (const WidgetInstance &e : instances())
        used.insert(e.name);
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Group_%1").arg(n);
        if (!used.contains(name))
            return name;
    }
}

// Puts a new frame between the selected widgets and their common parent. Selected group frames are
// not counted as members, and fewer than two other widgets make the call do nothing.
void CanvasScene::groupSelection()
{
    QList<WidgetInstance> members;
    for (const CanvasItem *item : selectedCanvasItems()) {
        if (!item->instance().isGroup)
            members.append(item->instance());
    }
    if (members.size() < 2)
        return;
    // The frame takes over this one parent, so members from different levels cannot be joined and
    // the call ends with a log line. Members that share a group give a group nested inside it.
    const QString parent = members.first().parentId;
    for (const WidgetInstance &m : members) {
        if (m.parentId != parent) {
            emit operationLogged(tr("组合失败：请选择同一组合层级下的元素"));
            return;
        }
    }
    QRectF box;
    int topZ = members.first().zOrder;
    QSet<QString> memberIds;
    for (const WidgetInstance &m : members) {
        const QRectF r(m.x, m.y, m.width, m.height);
        // The frame is the extent of its members. One at (10, 10) sized 50 x 20 and one at (40,
        // 50) sized 30 x 10 give a frame at (10, 10) sized 60 x 50.
        box = box.isNull() ? r : box.united(r);
        topZ = std::max(topZ, m.zOrder);
        memberIds.insert(m.instanceId);
    }
    WidgetInstance g;
    g.instanceId = newInstanceId();
    g.widgetId = kGroupType;
    g.name = nextGroupName();
    g.parentId = parent;
    g.isGroup = true;
    g.properties.insert(QStringLiteral("visible"), true);
    g.zOrder = topZ + 1;
    g.x = int(std::lround(box.x()));
    g.y = int(std::lround(box.y()));
    g.width = int(std::lround(box.width()));
    g.height = int(std::lround(box.height()));

    // The command takes the page's full list before and after. Members change nothing but their
    // parent id: instances() gives scene coordinates, so a new parent does not shift them.
    const QList<WidgetInstance> before = instances();
    QList<WidgetInstance> after = before;
    for (WidgetInstance &i : after) {
        if (memberIds.contains(i.instanceId))
            i.parentId = g.instanceId;
    }
    after.append(g);
    SelectionBatch batch(this);
    m_undoStack->push(new ReplaceInstancesCommand(
        tr("组合 %1 个元素", nullptr, int(members.size())).arg(members.size()), this, before, after));
    clearSelection();
    if (CanvasItem *item = itemForInstance(g.instanceId))
        item->setSelected(true);
    emit operationLogged(tr("组合元素：%1 个 -> %2").arg(members.size()).arg(g.name));
}

// Removes the selected frames, hands their children to the frame's own parent and leaves those
// children selected. Children of a top-level group become top level, as its parent id is empty.
void CanvasScene::ungroupSelection()
{
    QHash<QString, QString> dissolved; // group id -> its parent
    for (const CanvasItem *item : selectedCanvasItems()) {
        if (item->instance().isGroup)
            dissolved.insert(item->instance().instanceId, item->instance().parentId);
    }
    if (dissolved.isEmpty())
        return;
    const QList<WidgetInstance> before = instances();
    QList<WidgetInstance> after;
    QStringList released;
    // Iterates by value on purpose: the parent id is changed on the copy, while the list called
    // before has to stay as it was for undo.
    for (WidgetInstance i : before) {
        if (dissolved.contains(i.instanceId))
            continue;
        if (dissolved.contains(i.parentId)) {
            i.parentId = dissolved.value(i.parentId);
            released.append(i.instanceId);
        }
        after.append(i);
    }
    SelectionBatch batch(this);
    m_undoStack->push(new ReplaceInstancesCommand(
        tr("取消组合 %1 个组合", nullptr, int(dissolved.size())).arg(dissolved.size()), this, before, after));
    clearSelection();
    for (const QString &id : released) {
        if (CanvasItem *item = itemForInstance(id))
            item->setSelected(true);
    }
    emit operationLogged(tr("取消组合：%1 个组合").arg(dissolved.size()));
}

// Adds the rest of a group to the selection when its frame or one of its direct members is
// selected. Only the immediate parent is tested on the way up, but the expansion then goes down
// through all descendants.
void CanvasScene::expandSelectionToGroups()
{
    QStringList groups;
    for (const CanvasItem *item : selectedCanvasItems()) {
        const WidgetInstance &i = item->instance();
        if (i.isGroup) {
            groups.append(i.instanceId);
        } else if (const CanvasItem *p = itemForInstance(i.parentId)) {
            if (p->instance().isGroup)
                groups.append(p->instance().instanceId);
        }
    }
    if (groups.isEmpty())
        return;
    bool any = false;
    // The flag is raised while this method itself selects items. It is lowered after the inner
    // scope has closed, so that what the end of the batch triggers still sees it set.
    m_syncingSelection = true;
    {
        SelectionBatch batch(this);
        for (const WidgetInstance &i : instancesWithDescendants(groups)) {
            CanvasItem *item = itemForInstance(i.instanceId);
            if (item && !item->isSelected()) {
                item->setSelected(true);
                // Qt ignores setSelected(true) on an item that is not selectable, so the result is
                // read back. Without a real change the repaint below is skipped.
                any = any || item->isSelected();
            }
        }
    }
    m_syncingSelection = false;
    if (any) {
        for (CanvasItem *item : std::as_const(m_items))
            item->update();
    }
}

QList<CanvasItem *> CanvasScene::itemsByZOrder() const
{
    QList<CanvasItem *> list;
    for (CanvasItem *item : canvasItems()) {
        // The order of the global widgets belongs to the project, not to one screen's layers.
        if (m_kind == OrdinaryScreen && item->instance().isGlobal)
            continue;
        list.append(item);
    }
    // The result runs from the lowest layer to the highest. The stable sort keeps widgets with
    // equal zOrder in the order canvasItems() gave them, so they do not swap places at random.
    std::stable_sort(list.begin(), list.end(), [](const CanvasItem *a, const CanvasItem *b) {
        return a->instance().zOrder < b->instance().zOrder;
    });
    return list;
}

// Modes 0 to 3 are to front, to back, up and down. The new stack is numbered from 0 without gaps,
// and the command records just the widgets whose number differs.
void CanvasScene::changeZOrder(int mode)
{
    if (selectedCanvasItems().isEmpty() || mode < 0 || mode > 3)
        return;
    // Has to come before the ids are collected: a group is moved through the layers together with
    // its members, even if one member was all the user had selected.
    expandSelectionToGroups();
    QSet<QString> selected;
    for (const CanvasItem *item : selectedCanvasItems())
        selected.insert(item->instance().instanceId);
    if (selected.isEmpty())
        return;
    const QList<CanvasItem *> stack = itemsByZOrder();
    if (stack.size() < 2)
        return;
    QList<bool> flags;
    for (const CanvasItem *item : stack)
        flags.append(selected.contains(item->instance().instanceId));
    const QList<int> order = canvasarrange::reorderStack(flags, mode);
    QList<ZOrderEntry> entries;
    // order[i] is the old index of the widget that now belongs at layer i. If widgets numbered 0,
    // 1, 2 come back as 1, 2, 0, the former bottom one gets 2 and the others 0 and 1.
    for (int i = 0; i < order.size(); ++i) {
        const WidgetInstance &inst = stack[order[i]]->instance();
        if (inst.zOrder != i)
            entries.append({inst.instanceId, inst.zOrder, i});
    }
    if (entries.isEmpty())
        return;
    static const char *const names[] = {QT_TR_NOOP("置顶"), QT_TR_NOOP("置底"), QT_TR_NOOP("上移"), QT_TR_NOOP("下移")};
    const QString name = tr(names[mode]);
    m_undoStack->push(new ChangeZOrderCommand(name, this, entries));
    emit operationLogged(tr("调整层级：%1，影响 %2 个元素").arg(name).arg(entries.size()));
}

// Gives the widgets that align and distribute really place. One lying inside another selected
// widget is left out, because pushArrangeMoves carries it along with its ancestor and a target of
// its own would compete with that.
QList<CanvasItem *> CanvasScene::arrangedTopLevel()
{
    // The items are the snapshot: their records are read in place, not copied.
    const auto parentOf = [this](const QString &id) -> const QString * {
        const CanvasItem *item = itemForInstance(id);
        return item ? &item->instance().parentId : nullptr;
    };
    QList<CanvasItem *> arranged;
    QSet<QString> ids;
    for (CanvasItem *item : selectedCanvasItems()) {
        if (m_kind == OrdinaryScreen && isPinnedGlobalContent(item))
            continue;
        arranged.append(item);
        ids.insert(item->instance().instanceId);
    }
    QList<CanvasItem *> top;
    // A second pass is needed because the ancestor may come later in the selection than its child;
    // the id set has to be complete before the test.
    for (CanvasItem *item : arranged) {
        if (!canvasarrange::hasSelectedAncestor(item->instance().parentId, ids, parentOf))
            top.append(item);
    }
    return top;
}

// targets[i] belongs to arranged[i], so both lists must have the same length and order. The moves,
// descendants included, form one undo step, and no step is pushed when nothing would move.
void CanvasScene::pushArrangeMoves(const QList<CanvasItem *> &arranged, const QList<QPointF> &targets,
                                   const QString &text)
{
    // One children index for the whole arrangement (in the page's order); each moved item's
    // descendants follow it, breadth first. Made only when an arranged widget has children.
    QSet<QString> parents;
    for (const CanvasItem *item : std::as_const(m_items)) {
        if (!item->instance().parentId.isEmpty())
            parents.insert(item->instance().parentId);
    }
    bool anyChildren = false;
    for (const CanvasItem *item : arranged)
        anyChildren = anyChildren || parents.contains(item->instance().instanceId);
    QHash<QString, QStringList> children;
    if (anyChildren) {
        for (const CanvasItem *item : canvasItems()) {
            if (!item->instance().parentId.isEmpty())
                children[item->instance().parentId].append(item->instance().instanceId);
        }
    }
    QList<MoveEntry> entries;
    QSet<QString> taken;
    for (int i = 0; i < arranged.size(); ++i) {
        const CanvasItem *item = arranged[i];
        const QString id = item->instance().instanceId;
        const QPointF cur = item->pos();
        if (!taken.contains(id) && !samePosition(cur, targets[i])) {
            entries.append({id, cur, targets[i]});
            taken.insert(id);
        }
        const QPointF d = targets[i] - cur;
        // The ids in parents show which widgets have children, so a widget without any skips the
        // walk.
        if (d == QPointF(0, 0) || !parents.contains(id))
            continue;
        for (const QString &cid : descendantIds(children, id)) {
            const CanvasItem *child = itemForInstance(cid);
            if (!child || taken.contains(cid))
                continue;
            // Items of children do not move with their parent's item, so they get entries of their
            // own with the same shift: a parent going from (10, 10) to (30, 10) takes a child at
            // (15, 20) to (35, 20).
            const QPointF to = child->pos() + d;
            if (samePosition(to, child->pos()))
                continue;
            entries.append({cid, child->pos(), to});
            taken.insert(cid);
        }
    }
    if (entries.isEmpty())
        return;
    // The steps that could be redone go before the moves run rather than after (as the push
    // would): a removal's records share their property maps with the widgets brought back, and
    // every move would copy its widget's map first.
    auto *dropRedo = new QUndoCommand;
    // Pushing any command discards the steps that could be redone. Being obsolete already, this
    // empty one is deleted by the stack instead of kept, so the user sees no extra undo step.
    dropRedo->setObsolete(true);
    m_undoStack->push(dropRedo);
    m_undoStack->push(new MoveItemsCommand(this, entries, text));
}

void CanvasScene::alignSelection(int mode)
{
    const QList<CanvasItem *> top = arrangedTopLevel();
    // Widgets are counted after nested ones are dropped: a container selected with its own child
    // is one widget and has nothing to align to. The mode is checked here because it indexes the
    // text table below.
    if (top.size() < 2 || mode < 0 || mode > 5)
        return;
    QList<QRectF> rects;
    for (const CanvasItem *item : top)
        rects.append(QRectF(item->pos(), QSizeF(item->instance().width, item->instance().height)));
    static const char *const texts[] = {QT_TR_NOOP("左对齐 %1 个元素"),       QT_TR_NOOP("右对齐 %1 个元素"),
                                        QT_TR_NOOP("顶部对齐 %1 个元素"),     QT_TR_NOOP("底部对齐 %1 个元素"),
                                        QT_TR_NOOP("垂直居中对齐 %1 个元素"), QT_TR_NOOP("水平居中对齐 %1 个元素")};
    pushArrangeMoves(top, canvasarrange::alignTargets(rects, mode), tr(texts[mode]).arg(top.size()));
}

void CanvasScene::distributeSelection(int orientation)
{
    const QList<CanvasItem *> top = arrangedTopLevel();
    // Even spacing needs at least two gaps to compare, hence three widgets. Orientation 0 is
    // horizontal and 1 is vertical.
    if (top.size() < 3 || orientation < 0 || orientation > 1)
        return;
    QList<QRectF> rects;
    for (const CanvasItem *item : top)
        rects.append(QRectF(item->pos(), QSizeF(item->instance().width, item->instance().height)));
    const QString text = orientation == 0 ? tr("水平等距 %1 个元素") : tr("垂直等距 %1 个元素");
    pushArrangeMoves(top, canvasarrange::distributeTargets(rects, orientation), text.arg(top.size()));
}
