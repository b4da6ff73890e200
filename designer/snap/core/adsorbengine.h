#pragma once

#include "snap/core/adsorbconfig.h"
#include "snap/core/adsorbtypes.h"
#include "snap/core/dragstatecontroller.h"
#include "snap/core/snapitem.h"
#include "snap/core/spatialindex.h"

#include <QList>
#include <QPointF>
#include <QSet>
#include <QStringList>

// What one pointer move of a drag asks of the caller.
struct AdsorbMoveOutcome {
    bool hasCorrection = false; // false: leave the caller's correction as it was
    bool computed = false;      // false when the throttle reused the previous correction
    QPointF correction;         // to add to the dragged widgets' positions
    bool drawGuides = false;    // replace the shown guides by guideLines
    QList<AdsorbGuideLine> guideLines;
};

// Where a cancelled drag puts a widget back.
struct AdsorbItemRestore {
    QString instanceId;
    QPointF topLeft;
};

// The snapping engine of one screen, free of widgets: it follows a drag through its press,
// moves and release, finds where the dragged group snaps to and keeps the spatial index of the
// screen's widgets. It holds instance ids only and reads the widgets through its source; the
// caller passes the time in.
class AdsorbEngine
{
  public:
    explicit AdsorbEngine(const SnapItemSource *source);

    const AdsorbConfig &config() const { return m_config; }
    void setConfig(const AdsorbConfig &config);
    // Screen pixels per scene pixel: capture distances are screen pixels, so they follow the zoom.
    void setZoom(double zoom) { m_zoom = zoom > 0 ? zoom : 1.0; }
    double zoom() const { return m_zoom; }
    bool isDragActive() const { return m_drag.isActive(); }

    void itemAdded(const SnapItem &item) { m_index.insertItem(item); }
    void itemRemoved(const QString &instanceId) { m_index.removeItem(instanceId); }
    void clearIndex() { m_index.clear(); }
    SpatialIndex &spatialIndex() { return m_index; }
    const SpatialIndex &spatialIndex() const { return m_index; }
    const DragStateController &dragState() const { return m_drag; }

    // items: the pressed widgets; followers: widgets that move with them without being
    // dragged themselves (members of a dragged group). Neither is ever a snap candidate.
    void beginDrag(const QList<SnapItem> &items, const QStringList &followerIds, const QPointF &pos, qint64 nowMs);
    AdsorbMoveOutcome moveDrag(const QPointF &pos, qint64 nowMs);
    // Returns whether a drag was active. The dragged widgets that still exist re-enter the index.
    bool endDrag();
    // The press positions of the dragged widgets that still exist; nothing when no drag is active.
    QList<AdsorbItemRestore> cancelDrag();

    // The last computed move, its offsets replaced by the correction reported.
    const AdsorbFinalResult &lastResult() const { return m_lastResult; }
    bool hasLastResult() const { return m_hasLastResult; }

    // The steps of one computation, over the dragged widgets as they are now.
    AdsorbFinalResult computeSnap(const QList<SnapItem> &items, const QPointF &pos, qint64 nowMs) const;
    QList<AdsorbMatchResult> collectCandidates(const QList<SnapItem> &items, const QPointF &pos, qint64 nowMs) const;
    // gridPoint: the dragged group's top-left corner, which the grid rule snaps.
    AdsorbFinalResult arbitrate(const QList<AdsorbMatchResult> &candidates, const QPointF &gridPoint) const;
    AdsorbFinalResult arbitrateEdgeAndCenterSnaps(const QList<AdsorbMatchResult> &candidates) const;
    void snapEquidistant(AdsorbFinalResult &result) const;
    // The union of the dragged widgets' rectangles moved with the pointer; null without snapshots.
    QRectF draggedRect(const QList<SnapItem> &items, const QPointF &pos) const;

    static AdsorbGridSnap snapToGrid(const QPointF &point, int step, double threshold);
    static double pointDistance(const QPointF &a, const QPointF &b);
    using Score = double (*)(const AdsorbMatchResult &);
    static AdsorbMatchResult selectBestMatch(bool centrePreferred, const QList<AdsorbMatchResult> &list, qint32 centreA,
                                             qint32 centreB, Score score);
    static bool isBetterMatch(const AdsorbMatchResult &s, const AdsorbMatchResult &t, qint32 centreA, qint32 centreB,
                              Score score);

  private:
    QList<SnapItem> resolveDragged() const;
    void reindexDragged();

    const SnapItemSource *m_source;
    AdsorbConfig m_config;
    double m_zoom = 1.0;
    DragStateController m_drag;
    SpatialIndex m_index;
    AdsorbFinalResult m_lastResult;
    QPointF m_lastPos;
    bool m_hasLastResult = false;
    qint64 m_lastComputeMs = 0;
    QStringList m_draggedIds;
    QSet<QString> m_followerIds;
};
