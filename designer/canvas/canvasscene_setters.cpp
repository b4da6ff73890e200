// Property, name and screen setters, and the snap settings a scene takes.
#include "canvas/canvasarrange.h"
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/setinstancestatecommand.h"
#include "canvas/setpagevaluecommand.h"
#include "canvas/setscreenpropertycommand.h"

#include <QGraphicsRectItem>
#include <QUndoStack>

#include <algorithm>
#include <cmath>

// Applies edits to widgets, page values and snap settings, and turns user edits into undo steps. A
// widget edit is made on the canvas first: editSnapshot copies the records, the item is changed,
// and pushInstanceEdit compares both states and pushes a command, whose records restoreInstances
// can put back. The snapshot must therefore be taken before anything changes. A page value works
// the other way round: editPageValue only pushes a command, while applyPageValue passes a value to
// the matching setter. Those setters make no undo step themselves. The canvas brush depends on
// both the background colour and the grid setting, so both of their setters refresh it.
void CanvasScene::applyCanvasBrush()
{
    if (!m_screenRect)
        return;
    // One rule: pages with their own panel body, and the grid, leave the canvas unfilled.
    const bool unfilled = m_kind == NotificationPanel || m_kind == GlobalWidgetPage || m_snapSettings.showGrid;
    m_screenRect->setBrush(unfilled ? QBrush(Qt::NoBrush) : QBrush(m_backgroundColor));
}

// Returns copies, so later changes to the items do not reach the snapshot. Without descendants, an
// unknown id gives an empty list.
QList<WidgetInstance> CanvasScene::editSnapshot(const QString &instanceId, bool withDescendants)
{
    if (withDescendants)
        return instancesWithDescendants({instanceId});
    const CanvasItem *item = itemForInstance(instanceId);
    return item ? QList<WidgetInstance>{item->instance()} : QList<WidgetInstance>{};
}

// Reads the new state back from the items named in the snapshot, in the same order. An instance
// changed by the edit but not in the snapshot is not part of the step, so callers must record
// everything they intend to undo.
void CanvasScene::pushInstanceEdit(const QString &text, const QList<WidgetInstance> &before, const QString &mergeKey)
{
    QStringList ids;
    for (const WidgetInstance &b : before)
        ids.append(b.instanceId);
    QList<WidgetInstance> after;
    for (const QString &id : std::as_const(ids))
        if (const CanvasItem *item = itemForInstance(id))
            after.append(item->instance());
    // Equal lists mean the edit had no effect, and an empty undo step would cost the user a
    // keypress that does nothing.
    if (after == before)
        return;
    // The edit is already on the canvas; the push's redo puts the same records back.
    m_undoStack->push(new SetInstanceStateCommand(text, this, before, after, mergeKey));
}

// Puts whole records back and reports only those that really changed. Ids no longer on the canvas
// are skipped.
void CanvasScene::restoreInstances(const QList<WidgetInstance> &records)
{
    ChangeBatch batch(this);
    bool group = false;
    QStringList changed;
    for (const WidgetInstance &r : records) {
        CanvasItem *item = itemForInstance(r.instanceId);
        // The push's redo finds the records in place already: nothing to repeat or report.
        if (!item || item->instance() == r)
            continue;
        item->restoreInstance(r);
        changed.append(r.instanceId);
        // Once a group has been restored, single items need no visibility update, since the pass
        // over all items after the loop covers them.
        group = group || r.isGroup;
        if (!group)
            applyVisibility(item);
    }
    // A group's "visible" hides or shows its members too.
    if (group)
        applyVisibilityToAll();
    if (changed.isEmpty())
        return;
    m_instanceCacheDirty = true;
    for (const QString &id : std::as_const(changed))
        notifyInstanceChanged(id);
    if (!m_rootInstanceId.isEmpty())
        emit canvasChanged();
}

// Order matters here: record the old state, apply the value, move a group's members, then settle
// visibility, docking and the groups above. Only then is the step pushed, so its new records hold
// the final geometry.
void CanvasScene::setInstanceProperty(const QString &instanceId, const QString &name, const QVariant &value)
{
    CanvasItem *item = itemForInstance(instanceId);
    if (!item)
        return;
    const WidgetInstance before = item->instance();
    // The panel's root takes another undo path: a command holding the old and new value of one
    // property. It needs no snapshot, which is why the list is left empty.
    const bool isRootEdit =
        m_kind == NotificationPanel && !m_rootInstanceId.isEmpty() && instanceId == m_rootInstanceId;
    // A group carries its members, a docked bar its content: the step records them too.
    const QList<WidgetInstance> snapshot =
        isRootEdit ? QList<WidgetInstance>{} : editSnapshot(instanceId, before.isGroup || item->meta().isGlobal);
    WidgetInstance stored;
    instanceData(instanceId, &stored);
    // For the panel's root this value goes into the undo command. For other widgets it serves only
    // the log, as their undo uses the snapshot.
    QVariant oldValue;
    if (name == QLatin1String("x"))
        oldValue = stored.x;
    else if (name == QLatin1String("y"))
        oldValue = stored.y;
    else if (name == QLatin1String("width"))
        oldValue = before.width;
    else if (name == QLatin1String("height"))
        oldValue = before.height;
    else
        oldValue = before.properties.value(name);

    QVariant apply = value;
    const bool isX = name == QLatin1String("x"), isY = name == QLatin1String("y");
    // A child's x and y are entered relative to its parent, while items are placed in page
    // coordinates. An x of 12 in a parent at 100 becomes 112. Both parts are rounded separately,
    // so 12.4 and 100.6 give 12 + 101 = 113. Text that is not a number passes through unchanged to
    // the update below.
    if (isX || isY) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        const CanvasItem *parent = before.parentId.isEmpty() ? nullptr : itemForInstance(before.parentId);
        if (ok && parent)
            apply = int(std::lround(d)) + int(std::lround(isX ? parent->pos().x() : parent->pos().y()));
    }
    const QPointF posBefore = item->pos();
    // A refused value ends here with a message, before any docking, notification or undo step.
    if (!item->updateGeometryFromProperty(name, apply)) {
        emit operationLogged(tr("属性 %1.%2 需要数值，未采用：%3").arg(displayName(before), name, value.toString()));
        return;
    }
    if (before.isGroup && (isX || isY)) {
        // Members follow the distance the group really moved, not the number entered. If its x
        // goes from 50 to 80, each member shifts by 30 and keeps its place within the group.
        const QPointF d = item->pos() - posBefore;
        if (std::abs(d.x()) > 1e-12 || std::abs(d.y()) > 1e-12) {
            for (const WidgetInstance &m : instancesWithDescendants({instanceId})) {
                // The list holds the group as well, which has moved already and would otherwise
                // move twice.
                if (m.instanceId == instanceId)
                    continue;
                if (CanvasItem *member = itemForInstance(m.instanceId))
                    member->setPos(member->pos() + d);
            }
        }
    }
    if (name == QLatin1String("visible"))
        applyVisibilityToAll();
    dockGlobalItem(item);
    // Only position and size can alter the bounds of an enclosing group, so other properties skip
    // the refit.
    if (isX || isY || name == QLatin1String("width") || name == QLatin1String("height"))
        refitGroupsAbove({instanceId});
    if (isRootEdit) {
        m_undoStack->push(
            new SetScreenPropertyCommand(QStringLiteral("修改通知面板属性"), this, instanceId, name, oldValue, value));
    } else {
        notifyInstanceChanged(instanceId);
        m_instanceCacheDirty = true;
        // The merge key joins id and property name, so typing in one field shares a key while
        // another field or widget gets its own.
        pushInstanceEdit(tr("修改属性 %1.%2").arg(displayName(before), name), snapshot,
                         instanceId + QLatin1Char('\n') + name);
    }
    // Typing writes every keystroke and its commands merge; the log shows the edit once, from its
    // first old value. Logged after the push, so a merged keystroke finds the stack where it was.
    const QString key = instanceId + QLatin1Char('\n') + name;
    auto lineFrom = [&](const QString &old) {
        return tr("修改属性：%1.%2，%3 -> %4").arg(displayName(before), name, old, value.toString());
    };
    // With a width of 100 typed over as 1, 12 and 120, the continued line reads 100 -> 120 instead
    // of 12 -> 120. The second text passed below starts from this edit's own old value; when the
    // call returns true, that value becomes the first one for the edits that follow.
    const QString line = lineFrom(continuesLoggedEdit(key) ? m_editLogFirstOld : oldValue.toString());
    if (logContinuedEdit(key, line, lineFrom(oldValue.toString())))
        m_editLogFirstOld = oldValue.toString();
}

// Returns the name now in force, which may differ from the one asked for: the old name if the new
// one is blank, a free variant if it is taken, and an empty string for an unknown id. Callers
// should show the result, not their input.
QString CanvasScene::renameInstance(const QString &instanceId, const QString &newName)
{
    CanvasItem *item = itemForInstance(instanceId);
    if (!item)
        return QString();
    const QList<WidgetInstance> snapshot{item->instance()};
    const QString oldName = item->instance().name;
    if (oldName == newName)
        return oldName;
    // The device finds widgets by name: an empty one finds nothing, a shared one the wrong widget.
    if (newName.trimmed().isEmpty()) {
        emit operationLogged(tr("名称不能为空，保留原名：%1").arg(oldName));
        return oldName;
    }
    QSet<QString> taken;
    // A supplied callback replaces the scan of this scene's own instances as the source of names
    // in use.
    if (m_takenNames) {
        taken = m_takenNames();
    } else {
        for (const WidgetInstance &e : instances())
            if (!e.name.isEmpty())
                taken.insert(e.name);
    }
    // The widget's own name must not count as a conflict with itself. The search can therefore
    // come back to the old name, and the check below then ends without a step.
    taken.remove(oldName);
    const QString name = canvasarrange::nextFreeName(newName, taken);
    if (name != newName)
        emit operationLogged(tr("名称「%1」已被占用，改为：%2").arg(newName, name));
    if (name == oldName)
        return oldName;
    item->setName(name);
    notifyInstanceChanged(instanceId);
    logLine(tr("修改元素名称：%1 -> %2").arg(oldName, name));
    m_instanceCacheDirty = true;
    pushInstanceEdit(tr("重命名 %1 -> %2").arg(oldName, name), snapshot, QString());
    return name;
}

// Invalid and unchanged colours are ignored, so neither causes a signal or a log line.
void CanvasScene::setBackgroundColor(const QColor &color)
{
    if (!color.isValid() || color == m_backgroundColor)
        return;
    const QColor old = m_backgroundColor;
    m_backgroundColor = color;
    applyCanvasBrush();
    emit canvasChanged();
    logLine(tr("修改画布背景颜色：%1 -> %2").arg(old.name().toUpper(), color.name().toUpper()));
}

void CanvasScene::setCanvasSize(int width, int height)
{
    // A canvas always has an extent: the docking and clamping rules divide and subtract by it.
    width = std::max(1, width);
    height = std::max(1, height);
    const QSize old = m_canvasSize;
    m_canvasSize = QSize(width, height);
    // Both rectangles are set before the check for an unchanged size, so a call with the current
    // size still lays them out. m_screenRect must exist by then. The scene gets a margin of 50 on
    // each side: 800×480 spans -50 to 850 and -50 to 530.
    m_screenRect->setRect(0, 0, width, height);
    setSceneRect(-50, -50, width + 100, height + 100);
    if (old == m_canvasSize)
        return;
    // Docking comes after m_canvasSize is updated, because bars have to line up with the new
    // edges.
    dockAll();
    // A panel's size is held in the canvas size, the panel configuration and the root item, and
    // all three must agree.
    if (m_kind == NotificationPanel) {
        m_panelConfig.insert(QStringLiteral("width"), width);
        m_panelConfig.insert(QStringLiteral("height"), height);
        if (CanvasItem *root = m_rootInstanceId.isEmpty() ? nullptr : itemForInstance(m_rootInstanceId)) {
            root->updateGeometryFromProperty(QStringLiteral("width"), width);
            root->updateGeometryFromProperty(QStringLiteral("height"), height);
        }
    }
    emit canvasChanged();
    logLine(tr("修改画布大小：%1x%2 -> %3x%4").arg(old.width()).arg(old.height()).arg(width).arg(height));
}

void CanvasScene::setScreenConfigValue(const QString &key, const QString &value)
{
    // An empty value removes the key, so no blank entries build up in the configuration.
    if (value.isEmpty())
        m_screenConfig.remove(key);
    else
        m_screenConfig.insert(key, value);
    emit canvasChanged();
}

// The repaint is needed because drawPanelBody reads the root's properties while painting. It and
// the signal also happen when there is no root item.
void CanvasScene::setRootProperty(const QString &name, const QVariant &value)
{
    if (CanvasItem *root = m_rootInstanceId.isEmpty() ? nullptr : itemForInstance(m_rootInstanceId)) {
        root->updateGeometryFromProperty(name, value);
        if (name == QLatin1String("visible"))
            applyVisibilityToAll();
        // The page is written back from the instance list: it must not keep the old value.
        m_instanceCacheDirty = true;
    }
    update();
    emit canvasChanged();
}

// Reads what applyPageValue writes. A new kind of value needs a case in both and in editPageValue.
// The key is ignored for colour and canvas size, and an unknown kind gives an invalid value.
QVariant CanvasScene::pageValue(int which, const QString &key) const
{
    switch (which) {
    case BackgroundColorValue:
        return m_backgroundColor;
    case CanvasSizeValue:
        return m_canvasSize;
    case GestureTargetValue:
        return m_screenConfig.value(key);
    case RootPropertyValue:
        return rootProperty(key);
    default:
        return QVariant();
    }
}

void CanvasScene::applyPageValue(int which, const QString &key, const QVariant &value)
{
    switch (which) {
    case BackgroundColorValue:
        setBackgroundColor(value.value<QColor>());
        break;
    case CanvasSizeValue: {
        // A value that holds no size converts to -1×-1, which setCanvasSize raises to 1×1.
        const QSize size = value.toSize();
        setCanvasSize(size.width(), size.height());
        break;
    }
    case GestureTargetValue:
        setScreenConfigValue(key, value.toString());
        break;
    case RootPropertyValue:
        // An invalid value stands for a setting the page did not hold before.
        setRootProperty(key, value);
        break;
    default:
        break;
    }
}

// Reads the current value, names the step and pushes it. An unknown kind returns before anything
// is pushed.
void CanvasScene::editPageValue(int which, const QString &key, const QVariant &value)
{
    const QVariant before = pageValue(which, key);
    QString text;
    switch (which) {
    case BackgroundColorValue:
        text = tr("修改画布背景颜色");
        break;
    case CanvasSizeValue:
        text = tr("修改画布大小");
        break;
    case GestureTargetValue:
        text = tr("修改滑动切换 %1").arg(key);
        break;
    case RootPropertyValue:
        text = tr("修改通知面板 %1").arg(key);
        break;
    default:
        return;
    }
    // Unchanged values make no step; an empty swipe target and a missing one are the same.
    if (before == value || (which == GestureTargetValue && before.toString() == value.toString()))
        return;
    // Nothing has been changed up to this point: QUndoStack calls the command's redo during push,
    // and the edit takes effect there.
    m_undoStack->push(new SetPageValueCommand(text, this, which, key, before, value));
}

// Showing or hiding the grid also decides whether the screen rectangle is filled, so the brush is
// refreshed along with the repaint that redraws the dots.
void CanvasScene::setSnapSettings(const SnapSettings &settings)
{
    m_snapSettings = settings;
    applyCanvasBrush();
    update();
    applySnapConfig();
}
