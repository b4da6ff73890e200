#pragma once

#include "snap/adsorbsceneaccess.h"
#include "snap/core/adsorbengine.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QGraphicsScene;
class RenderGuideLineHelper;

// The snapping engine of one screen: follows a drag of canvas items, tells the scene by how
// much to correct their positions, shows guide lines and keeps the spatial index of the
// scene's items. The arithmetic lives in AdsorbEngine; this class maps canvas items to plain
// records, reads the clock and draws.
class AdsorbManager : public QObject
{
    Q_OBJECT

  public:
    using Clock = std::function<qint64()>; // milliseconds

    // scene is also the QObject parent; access is usually the same scene object.
    AdsorbManager(QGraphicsScene *scene, AdsorbSceneAccess *access);

    AdsorbConfig config() const { return m_engine.config(); }
    void setConfig(const AdsorbConfig &config);
    bool isDragActive() const { return m_engine.isDragActive(); }

    // items: the selected canvas items; followers: items the scene moves along with them
    // (members of a dragged group), which must not attract the group.
    void handleMousePress(const QList<QObject *> &items, const QPointF &pos, const QList<QObject *> &followers = {});
    // correction is left alone when no drag is active or no dragged item is left.
    void handleMouseMove(const QPointF &pos, QPointF &correction);
    void handleMouseRelease();
    void cancelDrag();

    void itemAdded(QObject *item);
    void itemRemoved(QObject *item);
    // The scene's handler of an item's geometry change.
    void itemGeometryChanged(QObject *item);
    // itemGeometryChanged of each, in order, as one update of the index (items added count too).
    void itemsGeometryChanged(const QList<QObject *> &items);
    void clearIndex();

    // The last computed move; the scene adds its itemOffsets after the correction.
    const AdsorbFinalResult &lastResult() const { return m_engine.lastResult(); }
    SpatialIndex &spatialIndex() { return m_engine.spatialIndex(); }
    const AdsorbEngine &engine() const { return m_engine; }
    RenderGuideLineHelper *guideRenderer() const { return m_guides; }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setZoom(double zoom) { m_engine.setZoom(zoom); }

  signals:
    void dragStarted();
    void dragMoved(QPointF adjustedPos);
    void dragFinished();

  private slots:
    void onItemDestroyed(QObject *obj);

  private:
    void track(QObject *item, const QString &instanceId);
    void clearGuides();

    AdsorbSceneAccess *m_access;
    AdsorbEngine m_engine;
    QPointer<RenderGuideLineHelper> m_guides;
    Clock m_clock;
    // Only keys: a destroyed item can no longer say its id.
    QHash<const QObject *, QString> m_idOf;
    QHash<QString, const QObject *> m_objectOf;
};
