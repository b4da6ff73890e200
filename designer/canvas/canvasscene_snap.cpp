// The scene's side of its snap engine.
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/canvassnapaccess.h"
#include "snap/adsorbmanager.h"
#include "snap/renderguidelinehelper.h"

#include <QGraphicsLineItem>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPen>

// The access keeps a bare pointer to the scene and each call goes through it, so the scene must
// outlive this object.
CanvasSnapAccess::CanvasSnapAccess(CanvasScene *scene) : m_scene(scene) {}

QObject *CanvasSnapAccess::itemForInstance(const QString &instanceId) const
{
    return m_scene->itemForInstance(instanceId);
}

// An object that is not a CanvasItem, null included, gives nullopt. Otherwise the answer is built
// afresh from the item on each call, so the engine gets a copy and cannot change the record
// through it.
std::optional<SnapItem> CanvasSnapAccess::snapItemOf(const QObject *object) const
{
    const auto *item = qobject_cast<const CanvasItem *>(object);
    if (!item)
        return std::nullopt;
    const WidgetInstance &inst = item->instance();
    SnapItem s;
    s.instanceId = inst.instanceId;
    s.widgetId = inst.widgetId;
    // The position comes from the graphics item and not from the record's x and y; it is the same
    // position that moveItemTo sets. The size comes from the record.
    s.rect = QRectF(item->pos(), QSizeF(inst.width, inst.height));
    s.zOrder = inst.zOrder;
    s.isLocked = inst.isLocked;
    s.isHidden = inst.isHidden;
    // Stricter than isHidden, which is only the record's own flag: an item whose group is hidden
    // counts as not visible too.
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
    snapIndexUpdate(item);
}

// The pending entry goes first, whether or not there is an engine: a later flush would otherwise
// hand the engine a pointer to an item that has left the index.
void CanvasScene::snapIndexRemove(CanvasItem *item)
{
    m_pendingSnapItems.remove(item);
    if (m_adsorbManager)
        m_adsorbManager->itemRemoved(item);
}

// Callers get the engine with all waiting changes entered, so the index they read is current. The
// result is null while the scene has no engine.
AdsorbManager *CanvasScene::adsorbManager() const
{
    flushSnapIndex();
    return m_adsorbManager;
}

void CanvasScene::snapIndexUpdate(CanvasItem *item)
{
    if (!m_adsorbManager)
        return;
    // Only a drag reads the index: the items changed by an action (align, paste, undo, ...) are
    // entered once, when a drag is about to read it, in the order of their last changes, as the
    // changes one by one would have left it. Once one waits, later ones wait behind it.
    if (m_changeBatchDepth > 0 || !m_pendingSnapItems.isEmpty()) {
        // A second change replaces the item's earlier stamp, so only its last change counts: A, B,
        // A takes the stamps 0, 1, 2 and leaves B at 1 and A at 2, which the flush enters as B,
        // then A.
        m_pendingSnapItems.insert(item, m_pendingSnapStamp++);
        return;
    }
    m_adsorbManager->itemGeometryChanged(item);
}

void CanvasScene::flushSnapIndex() const
{
    if (m_pendingSnapItems.isEmpty())
        return;
    QList<std::pair<quint64, CanvasItem *>> order;
    order.reserve(m_pendingSnapItems.size());
    for (auto it = m_pendingSnapItems.cbegin(); it != m_pendingSnapItems.cend(); ++it)
        order.append({it.value(), it.key()});
    // Emptied before the engine is called, so a call that comes back here finds nothing to do.
    // Without an engine, or while the scene is being destroyed, the waiting changes are simply
    // dropped.
    m_pendingSnapItems.clear();
    if (!m_adsorbManager || m_destroying)
        return;
    // Pairs sort by stamp first. Each insert takes a new stamp, so the pointers do not have to
    // decide the order.
    std::sort(order.begin(), order.end());
    QList<QObject *> items;
    items.reserve(order.size());
    for (const auto &entry : std::as_const(order))
        items.append(entry.second);
    m_adsorbManager->itemsGeometryChanged(items);
}

void CanvasScene::snapIndexClear()
{
    m_pendingSnapItems.clear();
    if (m_adsorbManager)
        m_adsorbManager->clearIndex();
}

// Asks the engine directly instead of through adsorbManager(), so the question does not flush the
// pending changes.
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
    // One engine switch serves two user settings: either of them turns snapping to objects on.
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
    // Every other visible item is a candidate, whatever its lock or group, with the size from its
    // record.
    for (const CanvasItem *other : canvasItems()) {
        if (other != item && other->isVisible())
            others.append(QRectF(other->pos(), QSizeF(other->instance().width, other->instance().height)));
    }
    const QSizeF size(item->instance().width, item->instance().height);
    // The Alt key is read at the moment of the call, not taken from an event, and passed on to the
    // free function that does the work.
    const bool alt = QGuiApplication::keyboardModifiers() & Qt::AltModifier;
    return ::snapPosition(m_snapSettings, size, proposed, others, alt, viewZoom());
}

SnapResult CanvasScene::snapToSnapLine(const CanvasItem *item, const QPointF &proposed) const
{
    if (!m_snapLineActive || !item || item->isPinnedGlobal()) {
        SnapResult none;
        none.pos = proposed;
        return none;
    }
    // The threshold is divided by the zoom, so the line catches at the same distance on screen at
    // any zoom: a threshold of 8 is 4 scene units at zoom 2 and 16 at zoom 0.5.
    return ::snapToSnapLine(m_snapLine, m_snapSettings.snapThreshold / viewZoom(),
                            QSizeF(item->instance().width, item->instance().height), proposed);
}

// The first view decides when there are several. Without a view, or with a scale that is zero or
// negative, the answer is 1.0, so callers can divide by it.
double CanvasScene::viewZoom() const
{
    const QList<QGraphicsView *> shown = views();
    const double zoom = shown.isEmpty() ? 1.0 : shown.first()->transform().m11();
    return zoom > 0 ? zoom : 1.0;
}

void CanvasScene::setSnapLine(const QLineF &line)
{
    m_snapLine = line;
    // A line whose ends coincide, such as a default QLineF, switches the snap line off.
    m_snapLineActive = line.p1() != line.p2();
}

void CanvasScene::showSnapGuides(const SnapResult &result)
{
    clearSnapGuides();
    const QRectF r = sceneRect();
    QPen pen(QColor(128, 128, 128, 180), 1, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setDashPattern({4, 4});
    auto add = [this, &pen](const QLineF &l) {
        QGraphicsLineItem *line = addLine(l, pen);
        line->setZValue(99999);
        m_guideItems.append(line);
    };
    if (result.snappedX) {
        for (const std::optional<double> &x : result.verticalGuides) {
            // An empty entry and a negative coordinate draw nothing; a guide at 0 is drawn. Each
            // line runs 5000 units past both ends of the scene rectangle: on a page from 0 to 480
            // it goes from -5000 to 5480.
            if (x && *x >= 0)
                add(QLineF(*x, r.top() - 5000, *x, r.bottom() + 5000));
        }
    }
    if (result.snappedY) {
        for (const std::optional<double> &y : result.horizontalGuides) {
            if (y && *y >= 0)
                add(QLineF(r.left() - 5000, *y, r.right() + 5000, *y));
        }
    }
}

void CanvasScene::clearSnapGuides()
{
    for (QGraphicsLineItem *line : std::as_const(m_guideItems)) {
        // removeItem hands the line back to the caller, so it must be deleted here. The list is
        // emptied afterwards, or the next call would delete the same lines again.
        removeItem(line);
        delete line;
    }
    m_guideItems.clear();
}
