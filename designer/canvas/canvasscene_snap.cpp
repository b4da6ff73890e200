// The scene's side of its snap engine.
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/canvassnapaccess.h"
#include "snap/adsorbmanager.h"
#include "snap/renderguidelinehelper.h"

#include <QGuiApplication>

CanvasSnapAccess::CanvasSnapAccess(CanvasScene *scene) : m_scene(scene) {}

QObject *CanvasSnapAccess::itemForInstance(const QString &instanceId) const
{
    return m_scene->itemForInstance(instanceId);
}

std::optional<SnapItem> CanvasSnapAccess::snapItemOf(const QObject *object) const
{
    const auto *item = qobject_cast<const CanvasItem *>(object);
    if (!item)
        return std::nullopt;
    const WidgetInstance &inst = item->instance();
    SnapItem s;
    s.instanceId = inst.instanceId;
    s.widgetId = inst.widgetId;
    s.rect = QRectF(item->pos(), QSizeF(inst.width, inst.height));
    s.zOrder = inst.zOrder;
    s.isLocked = inst.isLocked;
    s.isHidden = inst.isHidden;
    s.visible = item->isVisible() && !item->hiddenByGroup;
    return s;
}

void CanvasSnapAccess::moveItemTo(QObject *object, const QPointF &topLeft)
{
    if (auto *item = qobject_cast<CanvasItem *>(object))
        item->setPos(topLeft);
}

QSizeF CanvasSnapAccess::canvasSize() const
{
    return m_scene->canvasSize();
}

void CanvasScene::snapIndexAdd(CanvasItem *item)
{
    if (m_adsorbManager)
        m_adsorbManager->itemAdded(item);
}

void CanvasScene::snapIndexRemove(CanvasItem *item)
{
    if (m_adsorbManager)
        m_adsorbManager->itemRemoved(item);
}

void CanvasScene::snapIndexUpdate(CanvasItem *item)
{
    if (m_adsorbManager)
        m_adsorbManager->itemGeometryChanged(item);
}

void CanvasScene::snapIndexClear()
{
    if (m_adsorbManager)
        m_adsorbManager->clearIndex();
}

bool CanvasScene::snapDragActive() const
{
    return m_adsorbManager && m_adsorbManager->isDragActive();
}

void CanvasScene::applySnapConfig()
{
    if (!m_adsorbManager)
        return;
    // Only these five follow the user's switches; the rest keep what the engine was given.
    AdsorbConfig config = m_adsorbManager->config();
    config.gridEnabled = m_snapSettings.snapToGrid;
    config.objectsEnabled = m_snapSettings.snapToObjects || m_snapSettings.snapProximity;
    config.gridStep = m_snapSettings.gridSize;
    config.edgeThreshold = m_snapSettings.snapThreshold;
    config.showGuides = true;
    m_adsorbManager->setConfig(config);
}

SnapResult CanvasScene::snapPosition(const CanvasItem *item, const QPointF &proposed) const
{
    if (!item) {
        SnapResult none;
        none.pos = proposed;
        return none;
    }
    QList<QRectF> others;
    for (const CanvasItem *other : canvasItems()) {
        if (other != item && other->isVisible())
            others.append(QRectF(other->pos(), QSizeF(other->instance().width, other->instance().height)));
    }
    const QSizeF size(item->instance().width, item->instance().height);
    const bool alt = QGuiApplication::keyboardModifiers() & Qt::AltModifier;
    return ::snapPosition(m_snapSettings, size, proposed, others, alt);
}
