/*
 * Turns canvas mouse and item events into calls on the snap engine and brings the answers back as
 * a position correction, guide lines and signals. A press starts the drag, moves ask for
 * corrections, and a release or a cancel ends it; the engine decides whether a drag is running.
 * Beside that, two hashes tie a tracked object to its instance id in both directions, so that an
 * object being destroyed can still be taken out of the index.
 */
#include "snap/adsorbmanager.h"

#include "snap/renderguidelinehelper.h"

#include <QDateTime>
#include <QGraphicsScene>

AdsorbManager::AdsorbManager(QGraphicsScene *scene, AdsorbSceneAccess *access)
    : QObject(scene), m_access(access), m_engine(access), m_guides(new RenderGuideLineHelper(scene)),
      m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    m_guides->setColor(QColor::fromRgba(m_engine.config().guideColor));
}

void AdsorbManager::setConfig(const AdsorbConfig &config)
{
    m_engine.setConfig(config);
    if (m_guides)
        m_guides->setColor(QColor::fromRgba(config.guideColor));
}

void AdsorbManager::clearGuides()
{
    if (m_guides)
        m_guides->clearGuides();
}

void AdsorbManager::handleMousePress(const QList<QObject *> &items, const QPointF &pos,
                                     const QList<QObject *> &followers)
{
    if (items.isEmpty())
        return;
    QList<SnapItem> records;
    for (QObject *item : items) {
        if (const std::optional<SnapItem> s = m_access->snapItemOf(item))
            records.append(*s);
    }
    QStringList followerIds;
    for (QObject *item : followers) {
        if (const std::optional<SnapItem> s = m_access->snapItemOf(item))
            followerIds.append(s->instanceId);
    }
    m_engine.beginDrag(records, followerIds, pos, m_clock());
    clearGuides();
    emit dragStarted();
}

void AdsorbManager::handleMouseMove(const QPointF &pos, QPointF &correction)
{
    const AdsorbMoveOutcome out = m_engine.moveDrag(pos, m_clock());
    if (!out.hasCorrection)
        return;
    correction = out.correction;
    // A throttled move repeats the last correction without a new computation, so the guide lines
    // already drawn stay and no signal is sent.
    if (!out.computed)
        return;
    if (out.drawGuides && m_guides) {
        m_guides->clearGuides();
        for (const AdsorbGuideLine &g : out.guideLines) {
            if (g.vertical)
                m_guides->addVerticalGuide(g.position);
            else
                m_guides->addHorizontalGuide(g.position);
        }
    }
    emit dragMoved(correction);
}

void AdsorbManager::handleMouseRelease()
{
    // The engine reports whether a drag was running, so a release with none running clears the
    // guides but emits nothing.
    const bool wasActive = m_engine.endDrag();
    clearGuides();
    if (wasActive)
        emit dragFinished();
}

void AdsorbManager::cancelDrag()
{
    if (!m_engine.isDragActive())
        return;
    // The engine has ended its drag and indexed the press positions by the time it returns this
    // list; the items themselves still have to be moved here.
    for (const AdsorbItemRestore &r : m_engine.cancelDrag()) {
        if (QObject *item = m_access->itemForInstance(r.instanceId))
            m_access->moveItemTo(item, r.topLeft);
    }
    clearGuides();
}

void AdsorbManager::track(QObject *item, const QString &instanceId)
{
    // The destroyed signal is connected once, when the item is first tracked. When an item changes
    // its id, say from a to b, the reverse entry for a is removed only if it still points at this
    // item, since another item may have taken a over.
    const QString previous = m_idOf.value(item);
    if (!m_idOf.contains(item))
        connect(item, &QObject::destroyed, this, &AdsorbManager::onItemDestroyed, Qt::UniqueConnection);
    else if (previous != instanceId && m_objectOf.value(previous) == item)
        m_objectOf.remove(previous);
    m_idOf.insert(item, instanceId);
    m_objectOf.insert(instanceId, item);
}

void AdsorbManager::itemAdded(QObject *item)
{
    const std::optional<SnapItem> s = m_access->snapItemOf(item);
    if (!s)
        return;
    m_engine.itemAdded(*s);
    track(item, s->instanceId);
}

void AdsorbManager::itemRemoved(QObject *item)
{
    if (!item)
        return;
    const std::optional<SnapItem> s = m_access->snapItemOf(item);
    // An item that no longer yields a record is looked up by its remembered id.
    const QString id = s ? s->instanceId : m_idOf.value(item);
    if (!id.isEmpty())
        m_engine.itemRemoved(id);
}

void AdsorbManager::itemGeometryChanged(QObject *item)
{
    const std::optional<SnapItem> s = m_access->snapItemOf(item);
    if (!s)
        return;
    m_engine.spatialIndex().updateItem(*s);
    track(item, s->instanceId);
}

void AdsorbManager::itemsGeometryChanged(const QList<QObject *> &items)
{
    QList<SnapItem> records;
    QList<QObject *> objects;
    records.reserve(items.size());
    objects.reserve(items.size());
    for (QObject *item : items) {
        if (const std::optional<SnapItem> s = m_access->snapItemOf(item)) {
            records.append(*s);
            objects.append(item);
        }
    }
    m_engine.spatialIndex().updateItems(records);
    for (qsizetype i = 0; i < objects.size(); ++i)
        track(objects.at(i), records.at(i).instanceId);
}

void AdsorbManager::clearIndex()
{
    m_engine.clearIndex();
}

void AdsorbManager::onItemDestroyed(QObject *obj)
{
    // By now the object is only an address, used as a hash key.
    const QString id = m_idOf.take(obj);
    // Another item may carry the id by now (an undone delete); its entry stays.
    if (m_objectOf.value(id) == obj) {
        m_objectOf.remove(id);
        m_engine.itemRemoved(id);
    }
}
