#pragma once

#include "snap/core/snapitem.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The phase of one drag. A drag is active in Pressed and Dragging; Finishing and Cancelling
// last only for the end or cancel step.
enum class DragState : qint32 { Idle = 0, Pressed = 1, Dragging = 2, Finishing = 3, Cancelling = 4 };

// One dragged widget as it was at the press.
struct DragItemSnapshot {
    QString instanceId;
    QString widgetId;
    QRectF rect; // the widget's own rectangle
    QPointF center;
    QSizeF size;
    bool isLocked = false; // always false: locked and hidden widgets are not taken
    bool isHidden = false;
    qint32 zOrder = 0;
    bool isConnector = false; // no canvas widget is one
    qint64 captureTimeMs = 0;
};

// Whether the dragged widgets themselves stand in an equally spaced row or column.
struct EqualSpacingPattern {
    bool found = false;
    double horizontalGap = 0;
    double verticalGap = 0;
    bool horizontal = false;
    bool vertical = false;
    QList<qint32> horizontalOrder; // snapshot indices, left to right
    QList<qint32> verticalOrder;   // snapshot indices, top to bottom
};

// The record of one drag: what was taken at the press and how far the pointer has gone.
// Not a QObject; the caller passes the time in.
class DragStateController
{
  public:
    // Takes the widgets that are neither locked nor hidden; Idle when none qualifies.
    void beginDrag(const QList<SnapItem> &items, const QPointF &pressPos, qint64 nowMs);
    void updatePosition(const QPointF &pos, qint64 nowMs);
    void setSnappedPosition(const QPointF &topLeft, double dx, double dy);
    void endDrag();
    void cancelDrag();

    // Gaps are measured between the widgets' own rectangles; the first must be positive and
    // each later one within tolerance of it. Equal lefts (tops) keep their snapshot order.
    static EqualSpacingPattern detectEqualSpacing(const QList<DragItemSnapshot> &snapshots, double tolerance);

    DragState state() const { return m_state; }
    bool isActive() const { return m_state == DragState::Pressed || m_state == DragState::Dragging; }
    const QList<DragItemSnapshot> &snapshots() const { return m_snapshots; }
    QPointF pressPosition() const { return m_pressPos; }
    QPointF currentPosition() const { return m_currentPos; }
    QPointF delta() const { return m_delta; }
    bool equalSpacingDetected() const { return m_equalSpacingDetected; }
    double horizontalGap() const { return m_horizontalGap; }
    double verticalGap() const { return m_verticalGap; }
    const QList<qint32> &horizontalOrder() const { return m_horizontalOrder; }
    const QList<qint32> &verticalOrder() const { return m_verticalOrder; }
    QPointF snappedPosition() const { return m_snappedPos; }
    double snappedDx() const { return m_snappedDx; }
    double snappedDy() const { return m_snappedDy; }
    qint64 startTimeMs() const { return m_startTimeMs; }
    qint64 lastMoveTimeMs() const { return m_lastMoveTimeMs; }
    double equalSpacingTolerance() const { return m_equalSpacingTolerance; }
    void setEqualSpacingTolerance(double tolerance) { m_equalSpacingTolerance = tolerance; }

  private:
    void collectSnapshots(const QList<SnapItem> &items, qint64 nowMs);

    DragState m_state = DragState::Idle;
    QList<DragItemSnapshot> m_snapshots;
    QPointF m_pressPos;
    QPointF m_currentPos;
    QPointF m_delta;
    bool m_equalSpacingDetected = false;
    double m_horizontalGap = 0;
    double m_verticalGap = 0;
    QList<qint32> m_horizontalOrder;
    QList<qint32> m_verticalOrder;
    QPointF m_snappedPos;
    double m_snappedDx = 0;
    double m_snappedDy = 0;
    qint64 m_startTimeMs = 0;
    qint64 m_lastMoveTimeMs = 0;
    double m_equalSpacingTolerance = 1.0;
};
