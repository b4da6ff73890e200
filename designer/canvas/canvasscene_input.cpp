// The scene's pointer, keyboard, context-menu and drop handling.
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "model/clipboardformat.h"
#include "canvas/moveitemscommand.h"
#include "snap/adsorbmanager.h"
#include "snap/core/gridline.h"
#include "snap/renderguidelinehelper.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QUndoStack>

#include <algorithm>
#include <cmath>

using canvasgeometry::samePosition;

namespace
{

// Turns pointer, key, menu and drop events into moves and requests. A left press records where the
// selected items and their descendants start; each move lets Qt place the items, adds the snap
// corrections, brings the descendants along and keeps all within bounds; the release settles the
// positions and pushes one undo command. The start table ties these steps together: it says what
// is being dragged and is emptied when the drag ends or is cancelled. Arrow keys build their own
// move command, while copy, paste, delete and the menu entries only emit signals.
const QString kWidgetDragFormat = QString::fromLatin1(kWidgetDragMimeType);

// A shift that brings r inside bound; a rectangle wider than the bound keeps its left edge on it.
double shiftInto(double lo, double hi, double boundLo, double boundHi)
{
    // With bounds 0 to 100, a span of 90 to 120 shifts by -20. A span of -30 to 120 is too wide,
    // so the larger shift, 30, wins and its left edge lands on 0.
    if (hi > boundHi)
        return std::max(boundHi - hi, boundLo - lo);
    if (lo < boundLo)
        return boundLo - lo;
    return 0;
}

// The dragged items the drag rules may shift (not pinned, movable, not skipped) and the
// rectangle they span together.
template <typename Lookup, typename Skip>
QList<CanvasItem *> movableDragged(const QHash<QString, QPointF> &starts, Lookup lookup, Skip skip, QRectF *united)
{
    // The caller passes in a null rectangle; the first item found sets it and later ones widen it.
    // It stays null when nothing qualifies.
    QList<CanvasItem *> out;
    for (auto it = starts.constBegin(); it != starts.constEnd(); ++it) {
        CanvasItem *item = lookup(it.key());
        if (!item || item->isPinnedGlobal() || !(item->flags() & QGraphicsItem::ItemIsMovable) ||
            skip(item, it.key(), it.value()))
            continue;
        out.append(item);
        const QRectF r(item->pos(), QSizeF(item->instance().width, item->instance().height));
        *united = united->isNull() ? r : united->united(r);
    }
    return out;
}

// The view reads the event's accepted flag, which taking the proposed action alone leaves unset.
void acceptDrop(QGraphicsSceneDragDropEvent *event)
{
    event->acceptProposedAction();
    event->accept();
}

} // namespace

// Places each dragged item that sits below a selected one by that ancestor's total displacement.
// The result is computed from start positions, so it can be called several times per move without
// adding up.
void CanvasScene::followDraggedAncestors()
{
    if (m_dragStartPositions.isEmpty())
        return;
    QSet<QString> selected;
    for (const CanvasItem *item : selectedCanvasItems())
        selected.insert(item->instance().instanceId);
    for (auto it = m_dragStartPositions.constBegin(); it != m_dragStartPositions.constEnd(); ++it) {
        CanvasItem *item = itemForInstance(it.key());
        if (!item)
            continue;
        for (const CanvasItem *a : ancestors(item->instance().parentId)) {
            const QString aid = a->instance().instanceId;
            if (!selected.contains(aid))
                continue;
            if (m_dragStartPositions.contains(aid)) {
                // An ancestor gone from (10, 10) to (30, 15) takes a child that started at (50,
                // 50) to (70, 55).
                const QPointF to = a->pos() - m_dragStartPositions.value(aid) + it.value();
                if (!samePosition(to, item->pos()))
                    item->setPos(to);
            }
            // Only the nearest selected ancestor counts; the ones further up are not consulted.
            break;
        }
    }
}

// Runs after snapping and following, so that neither can leave an item out of bounds. It covers
// followers as well, since they are in the start table.
void CanvasScene::confineDraggedItems()
{
    QRectF united;
    const QList<CanvasItem *> moved = movableDragged(
        m_dragStartPositions, [this](const QString &id) { return itemForInstance(id); },
        [](const CanvasItem *, const QString &, const QPointF &) { return false; }, &united);
    if (moved.isEmpty())
        return;
    QRectF bound(QPointF(0, 0), QSizeF(m_canvasSize));
    // On the global page the widgets belong inside the bar, so its rectangle replaces the canvas
    // when there is a valid one.
    if (m_kind == GlobalWidgetPage) {
        const QRectF bar = pinnedGlobalRect();
        if (bar.isValid())
            bound = bar;
    }
    // The group moves as one, so its shape survives; then each child keeps to its tab page.
    const QPointF shift(shiftInto(united.left(), united.right(), bound.left(), bound.right()),
                        shiftInto(united.top(), united.bottom(), bound.top(), bound.bottom()));
    for (CanvasItem *item : moved) {
        QPointF p = item->pos() + shift;
        const QSizeF size(item->instance().width, item->instance().height);
        // A child of a tab container is first held to the page area, then to the outer bound,
        // which has the last word.
        if (const CanvasItem *tabs = tabContainerFor(item->instance().parentId)) {
            const QRectF content = canvasgeometry::tabContentRect(tabs->instance());
            if (content.isValid())
                p = canvasgeometry::clampInto(p, size, content);
        }
        // A group larger than the bound still leaves no item outside it.
        p = canvasgeometry::clampInto(p, size, bound);
        if (!samePosition(p, item->pos()))
            item->setPos(p);
    }
}

// Starts a drag by recording start positions, but only once Qt has handled the press, because that
// decides the selection and the mouse grabber.
void CanvasScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_kind == NotificationPanel) {
        QGraphicsItem *g = itemAt(event->scenePos(), QTransform());
        // The item hit may be a part of a widget, so climb to the canvas item that holds it.
        while (g && g->type() != CanvasItem::Type)
            g = g->parentItem();
        // An empty spot on the panel clears the selection and stops here, before Qt could start a
        // rubber band.
        if (!g) {
            clearSelection();
            emit canvasChanged();
            event->accept();
            return;
        }
    }
    // Nothing of an earlier drag may remain: finishDrag turns every entry of the start table that
    // has moved into an undo entry.
    m_dragStartPositions.clear();
    m_resizedDuringDrag.clear();
    m_snapLineCapturedX = m_snapLineCapturedY = false;
    clearSnapGuides();
    QGraphicsScene::mousePressEvent(event);
    // A right press opens the menu, which takes the release; a press beside every widget draws a
    // rubber band. Neither moves widgets, so neither starts a drag.
    if (event->button() != Qt::LeftButton)
        return;
    // Must come before the selection is read below, so that items it adds are recorded too.
    expandSelectionToGroups();
    // A drag needs a grabbed item that is selected and movable; otherwise the start table stays
    // empty and the later steps have nothing to work on.
    QGraphicsItem *grabber = mouseGrabberItem();
    if (!grabber || grabber->type() != CanvasItem::Type || !grabber->isSelected() ||
        !(grabber->flags() & QGraphicsItem::ItemIsMovable))
        return;
    const QList<CanvasItem *> selected = selectedCanvasItems();
    QSet<QString> selectedIds;
    for (const CanvasItem *item : selected) {
        m_dragStartPositions.insert(item->instance().instanceId, item->pos());
        selectedIds.insert(item->instance().instanceId);
    }
    QList<QObject *> followers;
    // Unselected items below a selected one move with it. They get start positions as well, so
    // undo and cancel bring them back.
    for (CanvasItem *item : std::as_const(m_items)) {
        if (selectedIds.contains(item->instance().instanceId))
            continue;
        for (const CanvasItem *a : ancestors(item->instance().parentId)) {
            if (selectedIds.contains(a->instance().instanceId)) {
                m_dragStartPositions.insert(item->instance().instanceId, item->pos());
                followers.append(item);
                break;
            }
        }
    }
    // A resize still records its start positions but does not start the snap engine's move
    // handling.
    const bool resizing =
        std::any_of(selected.begin(), selected.end(), [](const CanvasItem *i) { return i->isResizing(); });
    if (m_adsorbManager && !selected.isEmpty() && !resizing) {
        QList<QObject *> objects;
        for (CanvasItem *item : selected)
            objects.append(item);
        // Pending index changes go in before the engine starts, so it works with the current
        // geometry.
        flushSnapIndex();
        m_adsorbManager->setZoom(viewZoom());
        m_adsorbManager->handleMousePress(objects, event->scenePos(), followers);
    }
}

// The order matters: Qt's move, followers, engine correction, snap line, followers again, bounds.
// Qt places the selected items from where the press began, so corrections do not pile up from one
// move to the next.
void CanvasScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseMoveEvent(event);
    followDraggedAncestors();
    if (snapDragActive()) {
        // The button is up or the grab is lost although no release ended the drag, so it is
        // finished here, undo entry included.
        if (!(event->buttons() & Qt::LeftButton) || !mouseGrabberItem()) {
            finishDrag();
            return;
        }
        QPointF correction(0, 0);
        flushSnapIndex();
        m_adsorbManager->handleMouseMove(event->scenePos(), correction);
        // Pinned content and items being resized take no correction.
        QList<CanvasItem *> movable;
        for (CanvasItem *item : selectedCanvasItems()) {
            if (!item->isPinnedGlobal() && !item->isResizing())
                movable.append(item);
        }
        if (!samePosition(correction, QPointF(0, 0))) {
            for (CanvasItem *item : std::as_const(movable))
                item->setPos(item->pos() + correction);
            // Offsets for single items come on top of the shared correction, and only when that is
            // not zero.
            const QHash<QString, QPointF> &offsets = m_adsorbManager->lastResult().itemOffsets;
            if (!offsets.isEmpty()) {
                for (CanvasItem *item : std::as_const(movable)) {
                    const auto it = offsets.constFind(item->instance().instanceId);
                    if (it != offsets.constEnd())
                        item->setPos(item->pos() + it.value());
                }
            }
        }
        // Set afresh on every move, so the values left at the release describe the last position,
        // which settleDraggedItems relies on.
        m_snapLineCapturedX = m_snapLineCapturedY = false;
        if (m_snapLineActive && !movable.isEmpty()) {
            // One item is measured against the snap line for the whole selection.
            const CanvasItem *lead = movable.first();
            const SnapResult r = snapToSnapLine(lead, lead->pos());
            m_snapLineCapturedX = r.snappedX;
            m_snapLineCapturedY = r.snappedY;
            if (r.snappedX || r.snappedY) {
                showSnapGuides(r);
                // The whole selection takes the capture, so the dragged group keeps its shape.
                const QPointF d((r.snappedX && correction.x() == 0) ? r.pos.x() - lead->pos().x() : 0,
                                (r.snappedY && correction.y() == 0) ? r.pos.y() - lead->pos().y() : 0);
                // An axis the engine has already corrected is not moved again: with a correction
                // of (4, 0) and both axes captured, only y goes to the line.
                if (d != QPointF(0, 0)) {
                    for (CanvasItem *item : std::as_const(movable))
                        item->setPos(item->pos() + d);
                }
            }
        }
        // The corrections above moved selected items only, so their descendants must catch up
        // before the bounds are checked.
        followDraggedAncestors();
        confineDraggedItems();
        return;
    }
    // Without an engine drag this part only shows guides; it changes no position.
    if (!m_snapSettings.enabled || !(m_snapSettings.snapToObjects || m_snapSettings.snapProximity))
        return;
    // Guides belong to a drag in progress: a hovering pointer shows none.
    if ((event->modifiers() & Qt::AltModifier) || !(event->buttons() & Qt::LeftButton)) {
        clearSnapGuides();
        return;
    }
    for (const CanvasItem *item : selectedCanvasItems()) {
        if (item->isPinnedGlobal())
            continue;
        const SnapResult r = snapPosition(item, item->pos());
        if (r.snappedX || r.snappedY)
            showSnapGuides(r);
        else
            clearSnapGuides();
        // The first selected item that is not pinned decides the guides, and the others are not
        // measured.
        break;
    }
}

// Gives the drag its final positions: grid first, then bounds, then whole pixels. It must run
// while the start table and the engine's last result still exist.
void CanvasScene::settleDraggedItems()
{
    QRectF united;
    const QList<CanvasItem *> moved = movableDragged(
        m_dragStartPositions, [this](const QString &id) { return itemForInstance(id); },
        [this](const CanvasItem *item, const QString &id, const QPointF &start) {
            // Resized and unmoved items are left out, so a plain click does not pull a widget onto
            // the grid.
            return m_resizedDuringDrag.contains(id) || samePosition(item->pos(), start);
        },
        &united);
    if (moved.isEmpty())
        return;
    // Holding Alt at the release leaves the grid out.
    const bool alt = QGuiApplication::keyboardModifiers() & Qt::AltModifier;
    if (m_snapSettings.enabled && m_snapSettings.snapToGrid && m_snapSettings.gridSize > 0 && !alt) {
        // The engine's last decision says which axes an object holds; the group's corner takes the
        // grid on the others, as during the drag.
        bool heldX = m_snapLineCapturedX, heldY = m_snapLineCapturedY;
        if (m_adsorbManager && m_adsorbManager->engine().hasLastResult()) {
            const AdsorbFinalResult &last = m_adsorbManager->lastResult();
            // A snap of priority 3 or higher does not hold its axis, which is then free for the
            // grid.
            heldX = heldX || (last.snappedX && last.priority < 3);
            heldY = heldY || (last.snappedY && last.priority < 3);
        }
        const std::optional<double> gx = nearestGridLine(united.left(), m_snapSettings.gridSize);
        const std::optional<double> gy = nearestGridLine(united.top(), m_snapSettings.gridSize);
        // The corner of the common rectangle is aligned, not each item: if the left edge is at 47
        // and the nearest line at 50, all move by 3 and keep their spacing. A held axis, or one
        // without a grid line, gets 0.
        const QPointF shift(!heldX && gx ? *gx - united.left() : 0, !heldY && gy ? *gy - united.top() : 0);
        if (!samePosition(shift, QPointF(0, 0))) {
            for (CanvasItem *item : std::as_const(moved))
                item->setPos(item->pos() + shift);
            // The shift may have carried items over an edge; the bounds win over the grid here.
            followDraggedAncestors();
            confineDraggedItems();
        }
    }
    // A zoomed view moves by fractions of a scene pixel; what is stored is whole.
    for (auto it = m_dragStartPositions.constBegin(); it != m_dragStartPositions.constEnd(); ++it) {
        CanvasItem *item = itemForInstance(it.key());
        if (!item || m_resizedDuringDrag.contains(it.key()))
            continue;
        // An item at 20.3 that started at 20 returns to 20, so finishDrag sees no move and records
        // none.
        const QPointF whole(std::round(item->pos().x()), std::round(item->pos().y()));
        if (whole != item->pos())
            item->setPos(whole);
    }
}

// Ends a drag once. With the start table emptied, a second call, such as the release after a drag
// that ended in mouseMoveEvent, pushes nothing.
void CanvasScene::finishDrag()
{
    // Comes before the engine's release, because it reads the engine's last result, and before the
    // entries, which store the final positions.
    settleDraggedItems();
    if (m_adsorbManager)
        m_adsorbManager->handleMouseRelease();
    clearSnapGuides();
    QList<MoveEntry> entries;
    for (auto it = m_dragStartPositions.constBegin(); it != m_dragStartPositions.constEnd(); ++it) {
        const CanvasItem *item = itemForInstance(it.key());
        // Items that were resized or ended where they began get no move entry.
        if (item && !m_resizedDuringDrag.contains(it.key()) && !samePosition(item->pos(), it.value()))
            entries.append({it.key(), it.value(), item->pos()});
    }
    // Cleared before the push, because QUndoStack::push runs the command at once and the drag must
    // be over by then.
    m_dragStartPositions.clear();
    m_resizedDuringDrag.clear();
    if (!entries.isEmpty())
        m_undoStack->push(new MoveItemsCommand(this, entries));
}

void CanvasScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    finishDrag();
}

// Asks for the binding of the widget hit or, on the panel page, of the root when no widget is hit.
// In both cases Qt's own handling is skipped.
void CanvasScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (const CanvasItem *item = canvasItemAt(event->scenePos())) {
        emit widgetBindingRequested(item->instance().instanceId);
        event->accept();
        return;
    }
    if (m_kind == NotificationPanel && !m_rootInstanceId.isEmpty()) {
        emit widgetBindingRequested(m_rootInstanceId);
        event->accept();
        return;
    }
    QGraphicsScene::mouseDoubleClickEvent(event);
}

void CanvasScene::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Escape is taken only during an engine drag; at other times it goes on to the handling below.
    if (key == Qt::Key_Escape && snapDragActive()) {
        flushSnapIndex();
        // The engine is cancelled first, so the recorded start positions set next are the ones
        // that stand.
        m_adsorbManager->cancelDrag();
        // Followers go back too, Qt's own item move stops, and the release finds nothing to push.
        for (auto it = m_dragStartPositions.constBegin(); it != m_dragStartPositions.constEnd(); ++it) {
            if (CanvasItem *item = itemForInstance(it.key()))
                item->setPos(it.value());
        }
        if (QGraphicsItem *grabber = mouseGrabberItem())
            grabber->ungrabMouse();
        m_dragStartPositions.clear();
        m_resizedDuringDrag.clear();
        clearSnapGuides();
        event->accept();
        return;
    }
    if (ctrl && key == Qt::Key_C) {
        emit copyRequested();
        event->accept();
        return;
    }
    if (ctrl && key == Qt::Key_V) {
        emit pasteRequested();
        event->accept();
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        // The window's delete command decides (and logs); the scene only asks.
        emit deleteRequested();
        event->accept();
        return;
    }
    // Without a selection the arrow keys are left to Qt, as is any key not handled here.
    if (selectedCanvasItems().isEmpty()) {
        QGraphicsScene::keyPressEvent(event);
        return;
    }
    // Shift makes the step ten times as long: Shift+Left gives (-10, 0).
    const double step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    QPointF d;
    switch (key) {
    case Qt::Key_Left:
        d = QPointF(-step, 0);
        break;
    case Qt::Key_Right:
        d = QPointF(step, 0);
        break;
    case Qt::Key_Up:
        d = QPointF(0, -step);
        break;
    case Qt::Key_Down:
        d = QPointF(0, step);
        break;
    default:
        QGraphicsScene::keyPressEvent(event);
        return;
    }
    nudgeSelection(d);
    event->accept();
}

// Moves the selection and its descendants by one common step through a single undo command. The
// items are not touched here; the command moves them when it is pushed.
void CanvasScene::nudgeSelection(const QPointF &step)
{
    expandSelectionToGroups();
    QStringList ids;
    for (const CanvasItem *item : selectedCanvasItems()) {
        // On an ordinary screen, pinned global content cannot be nudged even when selected.
        if (!(m_kind == OrdinaryScreen && isPinnedGlobalContent(item)))
            ids.append(item->instance().instanceId);
    }
    // A container carries its children, as when it is dragged. When no selected item has any,
    // the selection is all there is to move, and the page's instance list is not needed.
    const QSet<QString> idSet(ids.cbegin(), ids.cend());
    // One selected item with a child is enough to need the full list, so the scan stops at the
    // first.
    bool carries = false;
    for (const CanvasItem *item : std::as_const(m_items)) {
        if (!item->instance().parentId.isEmpty() && idSet.contains(item->instance().parentId)) {
            carries = true;
            break;
        }
    }
    QList<WidgetInstance> records;
    if (carries) {
        records = instancesWithDescendants(ids);
    } else {
        for (const QString &id : std::as_const(ids))
            records.append(itemForInstance(id)->instance());
    }
    QList<CanvasItem *> moved;
    QRectF united;
    for (const WidgetInstance &i : std::as_const(records)) {
        CanvasItem *item = itemForInstance(i.instanceId);
        // Checked again because the records may include descendants that were not in the
        // selection.
        if (!item || (m_kind == OrdinaryScreen && isPinnedGlobalContent(item)))
            continue;
        moved.append(item);
        const QRectF r(item->pos(), QSizeF(i.width, i.height));
        united = united.isNull() ? r : united.united(r);
    }
    if (moved.isEmpty())
        return;
    // One step for all, shortened at the canvas edge; never pushes further out what already is.
    QPointF d = step;
    const double W = m_canvasSize.width(), H = m_canvasSize.height();
    // On a canvas 800 wide, a right edge at 795 cuts a step of 10 to 5. If the edge is already at
    // 820, the room counts as 0, so nothing moves right, while a step to the left is still
    // allowed.
    if (d.x() > 0)
        d.setX(std::min(d.x(), std::max(0.0, W - united.right())));
    else if (d.x() < 0)
        d.setX(std::max(d.x(), std::min(0.0, -united.left())));
    if (d.y() > 0)
        d.setY(std::min(d.y(), std::max(0.0, H - united.bottom())));
    else if (d.y() < 0)
        d.setY(std::max(d.y(), std::min(0.0, -united.top())));
    // A step cut to nothing leaves no empty entry on the undo stack.
    if (d == QPointF(0, 0))
        return;
    QList<MoveEntry> entries;
    for (const CanvasItem *item : std::as_const(moved))
        entries.append({item->instance().instanceId, item->pos(), item->pos() + d});
    auto *command = new MoveItemsCommand(this, entries);
    // Has to be set before the push, which runs the command and may try to merge it with the
    // previous one.
    command->setNudge(true);
    m_undoStack->push(command);
}

// Looks at held instances first, then at the system clipboard. Only the format is checked, not
// whether the data can be read.
bool CanvasScene::canPaste() const
{
    if (!m_heldInstances.isEmpty())
        return true;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return mime && mime->hasFormat(QString::fromLatin1(kWidgetInstancesMimeType));
}

// Builds the menu without showing it. It may change the selection on the way, and the caller must
// delete the menu if it passes no parent.
QMenu *CanvasScene::buildContextMenu(const QPointF &scenePos, QWidget *menuParent)
{
    auto *menu = new QMenu(menuParent);
    CanvasItem *hit = canvasItemAt(scenePos);
    // Connects the action straight to a scene signal, so the menu does none of the work itself.
    auto add = [this, menu](const QString &text, bool enabled, auto signal) {
        QAction *a = menu->addAction(text);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, signal);
        return a;
    };
    if (m_kind == NotificationPanel && !hit) {
        QAction *bind = menu->addAction(tr("动作绑定"));
        // Copied, so the action keeps the id that was current when the menu was built.
        const QString root = m_rootInstanceId;
        connect(bind, &QAction::triggered, this, [this, root] { emit widgetBindingRequested(root); });
        menu->addSeparator();
        add(tr("粘贴"), canPaste(), &CanvasScene::pasteRequested);
        return menu;
    }
    // A click on an unselected widget makes it the whole selection. One on a selected widget, or
    // beside all widgets, keeps the selection, and the entries then act on that. The counts below
    // must therefore be taken afterwards.
    if (hit && !hit->isSelected()) {
        clearSelection();
        hit->setSelected(true);
    }
    const QList<CanvasItem *> selected = selectedCanvasItems();
    const int n = int(selected.size());
    const bool anyGroup =
        std::any_of(selected.begin(), selected.end(), [](const CanvasItem *i) { return i->instance().isGroup; });
    add(tr("复制"), n >= 1, &CanvasScene::copyRequested);
    add(tr("粘贴"), canPaste(), &CanvasScene::pasteRequested);
    add(tr("剪切"), n >= 1, &CanvasScene::cutRequested);
    add(tr("删除"), n >= 1, &CanvasScene::deleteRequested);
    menu->addSeparator();
    add(tr("上移"), n >= 1, &CanvasScene::moveForwardRequested);
    add(tr("下移"), n >= 1, &CanvasScene::moveBackwardRequested);
    add(tr("置顶"), n >= 1, &CanvasScene::moveToFrontRequested);
    add(tr("置底"), n >= 1, &CanvasScene::moveToBackRequested);
    menu->addSeparator();
    // Grouping needs two or more items with no group among them; ungrouping needs at least one
    // group. The two are never enabled together.
    add(tr("组合"), n >= 2 && !anyGroup, &CanvasScene::groupRequested);
    add(tr("取消组合"), anyGroup, &CanvasScene::ungroupRequested);
    menu->addSeparator();
    // Bindings concern a single widget. With any other count the id is empty, and both binding
    // actions are disabled.
    const QString id = n == 1 ? selected.first()->instance().instanceId : QString();
    QAction *bind = menu->addAction(tr("动作绑定"));
    bind->setEnabled(n == 1);
    connect(bind, &QAction::triggered, this, [this, id] { emit widgetBindingRequested(id); });
    QAction *vars = menu->addAction(tr("变量绑定"));
    vars->setEnabled(n == 1);
    connect(vars, &QAction::triggered, this, [this, id] { emit variableBindingRequested(id); });
    return menu;
}

void CanvasScene::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    QMenu *menu = buildContextMenu(event->scenePos());
    // Blocks until the menu closes; the chosen action's signal has been sent by then.
    QAction *chosen = menu->exec(event->screenPos());
    delete menu;
    // The action was deleted along with the menu, so the pointer may only be tested, not used.
    if (chosen)
        event->accept();
}

void CanvasScene::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasFormat(kWidgetDragFormat))
        acceptDrop(event);
    else
        event->ignore();
}

// Answers as on entry. Qt's default would look for an item under the pointer that accepts drops,
// and an empty canvas has none.
void CanvasScene::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    dragEnterEvent(event);
}

void CanvasScene::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    // Missing data and broken JSON both end up as an empty object, which refuses the drop.
    const QByteArray data = event->mimeData() ? event->mimeData()->data(kWidgetDragFormat) : QByteArray();
    const QJsonObject obj = QJsonDocument::fromJson(data).object();
    if (obj.isEmpty()) {
        event->ignore();
        return;
    }
    // An empty id from addWidget means that no widget was added, so the drag source is told that
    // the drop was not taken.
    if (addWidget(obj.value(QStringLiteral("widgetId")).toString(), event->scenePos()).isEmpty())
        event->ignore();
    else
        acceptDrop(event);
}
