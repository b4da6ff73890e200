// Property, name and screen setters, and the snap settings a scene takes.
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/setscreenpropertycommand.h"

#include <QGraphicsRectItem>
#include <QUndoStack>

#include <algorithm>
#include <cmath>

void CanvasScene::applyCanvasBrush()
{
    if (!m_screenRect)
        return;
    // One rule: pages with their own panel body, and the grid, leave the canvas unfilled.
    const bool unfilled = m_kind == NotificationPanel || m_kind == GlobalWidgetPage || m_snapSettings.showGrid;
    m_screenRect->setBrush(unfilled ? QBrush(Qt::NoBrush) : QBrush(m_backgroundColor));
}

void CanvasScene::setInstanceProperty(const QString &instanceId, const QString &name, const QVariant &value)
{
    CanvasItem *item = itemForInstance(instanceId);
    if (!item)
        return;
    const WidgetInstance before = item->instance();
    WidgetInstance stored;
    instanceData(instanceId, &stored);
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
    if (isX || isY) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        const CanvasItem *parent = before.parentId.isEmpty() ? nullptr : itemForInstance(before.parentId);
        if (ok && parent)
            apply = int(std::lround(d)) + int(std::lround(isX ? parent->pos().x() : parent->pos().y()));
    }
    const QPointF posBefore = item->pos();
    if (!item->updateGeometryFromProperty(name, apply)) {
        emit operationLogged(tr("属性 %1.%2 需要数值，未采用：%3").arg(displayName(before), name, value.toString()));
        return;
    }
    if (before.isGroup && (isX || isY)) {
        const QPointF d = item->pos() - posBefore;
        if (std::abs(d.x()) > 1e-12 || std::abs(d.y()) > 1e-12) {
            for (const WidgetInstance &m : instancesWithDescendants({instanceId})) {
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
    const bool panelRoot = m_kind == NotificationPanel && !m_rootInstanceId.isEmpty() && instanceId == m_rootInstanceId;
    if (panelRoot)
        m_undoStack->push(
            new SetScreenPropertyCommand(QStringLiteral("修改通知面板属性"), this, instanceId, name, oldValue, value));
    // Typing writes every keystroke; the log shows the edit once, from its first old value.
    const QString key = instanceId + QLatin1Char('\n') + name;
    auto lineFrom = [&](const QString &old) {
        return tr("修改属性：%1.%2，%3 -> %4").arg(displayName(before), name, old, value.toString());
    };
    const QString line = lineFrom(continuesLoggedEdit(key) ? m_editLogFirstOld : oldValue.toString());
    if (!panelRoot)
        emit instanceChanged(instanceId);
    if (logContinuedEdit(key, line, lineFrom(oldValue.toString())))
        m_editLogFirstOld = oldValue.toString();
    if (panelRoot)
        return;
    m_instanceCacheDirty = true;
}

void CanvasScene::renameInstance(const QString &instanceId, const QString &newName)
{
    CanvasItem *item = itemForInstance(instanceId);
    if (!item || item->instance().name == newName)
        return;
    const QString oldName = item->instance().name;
    item->setName(newName);
    emit instanceChanged(instanceId);
    logLine(tr("修改元素名称：%1 -> %2").arg(oldName, newName));
    m_instanceCacheDirty = true;
}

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
    m_screenRect->setRect(0, 0, width, height);
    setSceneRect(-50, -50, width + 100, height + 100);
    if (old == m_canvasSize)
        return;
    dockAll();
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
    if (value.isEmpty())
        m_screenConfig.remove(key);
    else
        m_screenConfig.insert(key, value);
    emit canvasChanged();
}

void CanvasScene::setRootProperty(const QString &name, const QVariant &value)
{
    if (CanvasItem *root = m_rootInstanceId.isEmpty() ? nullptr : itemForInstance(m_rootInstanceId)) {
        root->updateGeometryFromProperty(name, value);
        if (name == QLatin1String("visible"))
            applyVisibilityToAll();
    }
    update();
    emit canvasChanged();
}

void CanvasScene::setSnapSettings(const SnapSettings &settings)
{
    m_snapSettings = settings;
    applyCanvasBrush();
    update();
    applySnapConfig();
}
