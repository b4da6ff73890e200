/*
 * Records what a drag started from and how far the pointer has gone, and finds whether the grabbed
 * widgets already stand at equal distances in a row or column. A press fills the snapshots and,
 * from three of them up, runs the spacing test once, so its gaps and orders stay fixed for that
 * drag. Pointer moves are ignored unless the drag is active. Ending or cancelling changes the
 * phase alone.
 */
#include "snap/core/dragstatecontroller.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{

// One direction of the detection: lo and hi give a rectangle's near and far edge on the axis.
template <typename Lo, typename Hi>
bool detectAxis(const QList<DragItemSnapshot> &snaps, double tolerance, Lo lo, Hi hi, double *gap, QList<qint32> *order)
{
    QList<qint32> idx(snaps.size());
    std::iota(idx.begin(), idx.end(), 0);
    // Sorts indices and leaves the snapshots in place, so the order handed back still points into
    // the caller's list.
    std::stable_sort(idx.begin(), idx.end(), [&](qint32 a, qint32 b) { return lo(snaps[a].rect) < lo(snaps[b].rect); });
    double g0 = 0;
    // The first gap is the reference for the later ones, so drift cannot add up: with tolerance 1,
    // gaps of 10, 11 and 9 pass and report 10, while 10, 11 and 12 fail because 12 is 2 away from
    // 10. The negated comparisons also turn away NaN.
    for (int i = 0; i + 1 < idx.size(); ++i) {
        const QRectF &cur = snaps[idx[i]].rect;
        const QRectF &next = snaps[idx[i + 1]].rect;
        if (hi(cur) > lo(next))
            return false;
        const double g = lo(next) - hi(cur);
        if (i == 0) {
            if (!(g > 0))
                return false;
            g0 = g;
        } else if (!(std::abs(g - g0) <= tolerance)) {
            return false;
        }
    }
    *gap = g0;
    *order = idx;
    return true;
}

} // namespace

void DragStateController::beginDrag(const QList<SnapItem> &items, const QPointF &pressPos, qint64 nowMs)
{
    if (items.isEmpty()) {
        m_state = DragState::Idle;
        return;
    }
    // The reset below wipes the whole object, so the tolerance, a setting and not drag data, has
    // to be carried across it.
    const double tolerance = m_equalSpacingTolerance;
    *this = DragStateController();
    m_equalSpacingTolerance = tolerance;
    collectSnapshots(items, nowMs);
    if (m_snapshots.isEmpty()) {
        m_state = DragState::Idle;
        return;
    }
    m_pressPos = m_currentPos = pressPos;
    m_startTimeMs = m_lastMoveTimeMs = nowMs;
    if (m_snapshots.size() >= 3) {
        const EqualSpacingPattern p = detectEqualSpacing(m_snapshots, m_equalSpacingTolerance);
        if (p.found) {
            m_equalSpacingDetected = true;
            if (p.horizontal) {
                m_horizontalGap = p.horizontalGap;
                m_horizontalOrder = p.horizontalOrder;
            }
            if (p.vertical) {
                m_verticalGap = p.verticalGap;
                m_verticalOrder = p.verticalOrder;
            }
        }
    }
    m_state = DragState::Pressed;
}

void DragStateController::collectSnapshots(const QList<SnapItem> &items, qint64 nowMs)
{
    // Skipped widgets leave no hole: the spacing orders index m_snapshots, not items.
    for (const SnapItem &item : items) {
        if (item.isLocked || item.isHidden)
            continue;
        DragItemSnapshot s;
        s.instanceId = item.instanceId;
        s.widgetId = item.widgetId;
        s.rect = item.rect;
        s.center = item.rect.center();
        s.size = item.rect.size();
        s.zOrder = item.zOrder;
        s.captureTimeMs = nowMs;
        m_snapshots.append(s);
    }
}

void DragStateController::updatePosition(const QPointF &pos, qint64 nowMs)
{
    if (!isActive())
        return;
    // Measured from the press and not from the previous move, so a skipped move loses nothing.
    m_delta = pos - m_pressPos;
    m_currentPos = pos;
    m_lastMoveTimeMs = nowMs;
    m_state = DragState::Dragging;
}

void DragStateController::setSnappedPosition(const QPointF &topLeft, double dx, double dy)
{
    m_snappedPos = topLeft;
    m_snappedDx = dx;
    m_snappedDy = dy;
}

// Finishing and Cancelling would only be seen by code running inside these steps, and none
// does; snapshots and positions stay readable until the next press.
void DragStateController::endDrag()
{
    m_state = DragState::Idle;
}

void DragStateController::cancelDrag()
{
    m_state = DragState::Idle;
}

EqualSpacingPattern DragStateController::detectEqualSpacing(const QList<DragItemSnapshot> &snapshots, double tolerance)
{
    EqualSpacingPattern p;
    if (snapshots.size() < 3)
        return p;
    p.horizontal = detectAxis(
        snapshots, tolerance, [](const QRectF &r) { return r.left(); }, [](const QRectF &r) { return r.right(); },
        &p.horizontalGap, &p.horizontalOrder);
    p.vertical = detectAxis(
        snapshots, tolerance, [](const QRectF &r) { return r.top(); }, [](const QRectF &r) { return r.bottom(); },
        &p.verticalGap, &p.verticalOrder);
    p.found = p.horizontal || p.vertical;
    return p;
}
