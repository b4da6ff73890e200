/*
 * Follows one drag at a time and works out how far the dragged group must be shifted to line up
 * with other widgets, the canvas or the grid. A press takes the dragged widgets out of the spatial
 * index; each computed move then places the group from its press snapshots, gathers candidates,
 * arbitrates between them, clamps to the canvas and returns a correction. Moves that follow too
 * quickly reuse the last correction. Ending or cancelling the drag puts the widgets back into the
 * index, so beginDrag must come before the moves and one of those two after them.
 */
#include "snap/core/adsorbengine.h"

#include "snap/core/gridline.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace
{

// CenterPoint belongs to both axes, here and in isYType, so one centre-to-centre match competes in
// the X list and in the Y list.
bool isXType(qint32 t)
{
    return t == LeftEdge || t == RightEdge || t == CenterX || t == CenterPoint;
}

bool isYType(qint32 t)
{
    return t == TopEdge || t == BottomEdge || t == CenterY || t == CenterPoint;
}

// A candidate on one axis: the dragged value r against the target value k.
AdsorbMatchResult axisMatch(const QString &target, qint32 type, bool xAxis, double r, double k)
{
    // The offset is signed so that adding it to the dragged value lands on the target: r = 103
    // against k = 100 gives distance 3 and offset -3. The guide line is drawn at the target value,
    // not at the dragged one.
    AdsorbMatchResult m;
    m.targetId = target;
    m.type = type;
    const double d = std::abs(r - k);
    m.distance = d;
    if (xAxis) {
        m.distanceX = d;
        m.offsetX = k - r;
    } else {
        m.distanceY = d;
        m.offsetY = k - r;
    }
    m.guideLines.append({k, xAxis, type});
    return m;
}

// Callers make sure at least one axis snapped; with neither, the text would still read "Y only".
QString axesText(bool x, bool y)
{
    return x && y ? QStringLiteral("X and Y") : x ? QStringLiteral("X only") : QStringLiteral("Y only");
}

// Scoring uses the distance on one axis alone. A centre match 1 off in x and 5 off in y scores 1
// here, although its full distance is about 5.1.
double scoreX(const AdsorbMatchResult &m)
{
    return m.distanceX;
}

double scoreY(const AdsorbMatchResult &m)
{
    return m.distanceY;
}

} // namespace

// The index takes its cell size from m_config during initialisation, so m_config must stay
// declared before m_index in the class.
AdsorbEngine::AdsorbEngine(const SnapItemSource *source)
    : m_source(source), m_config(AdsorbConfig::balancedPreset()), m_index(m_config.spatialCellSize)
{
    m_drag.setEqualSpacingTolerance(m_config.equalSpacingTolerance);
}

void AdsorbEngine::setConfig(const AdsorbConfig &config)
{
    // The index and the drag state are handed their own settings and must be told of a change; the
    // other values are read from m_config when a move is computed.
    m_config = config;
    m_index.setCellSize(config.spatialCellSize);
    m_drag.setEqualSpacingTolerance(config.equalSpacingTolerance);
}

void AdsorbEngine::beginDrag(const QList<SnapItem> &items, const QStringList &followerIds, const QPointF &pos,
                             qint64 nowMs)
{
    // A press without a release before it (a lost mouse grab) must not leave the earlier
    // widgets out of the index.
    reindexDragged();
    // With no item the drag state goes idle, so a stale drag cannot continue.
    m_drag.beginDrag(items, pos, nowMs);
    // The dragged widgets leave the index for the drag; each position change may enter them
    // again, so the candidate search also excludes them by id.
    m_draggedIds.clear();
    for (const SnapItem &item : items) {
        if (item.instanceId.isEmpty())
            continue;
        m_index.removeItem(item.instanceId);
        m_draggedIds.append(item.instanceId);
    }
    // Followers stay in the index and are only excluded from the candidate search by id.
    m_followerIds = QSet<QString>(followerIds.begin(), followerIds.end());
    m_lastResult = AdsorbFinalResult();
    m_hasLastResult = false;
    m_lastComputeMs = nowMs;
}

QList<SnapItem> AdsorbEngine::resolveDragged() const
{
    // The snapshots hold the state at the press, while these records are asked for afresh, so
    // sizes are current and a widget deleted during the drag drops out. The order of the snapshots
    // is kept, which makes the first record the first surviving widget.
    QList<SnapItem> items;
    for (const DragItemSnapshot &s : m_drag.snapshots()) {
        if (const std::optional<SnapItem> item = m_source->snapItem(s.instanceId))
            items.append(*item);
    }
    return items;
}

AdsorbMoveOutcome AdsorbEngine::moveDrag(const QPointF &pos, qint64 nowMs)
{
    AdsorbMoveOutcome out;
    if (!m_drag.isActive())
        return out;

    // A clock that stepped back counts as elapsed, so a wall-clock jump cannot freeze snapping.
    const qint64 elapsed = nowMs - m_lastComputeMs;
    // With a throttle of 16 ms and a computation at 1000, a move at 1010 reuses its correction and
    // one at 1016 computes again. The first move after a press is computed whatever the time,
    // because no result exists yet.
    if (m_hasLastResult && elapsed >= 0 && elapsed < m_config.moveThrottleMs) {
        m_drag.updatePosition(pos, nowMs);
        out.hasCorrection = true;
        out.correction = QPointF(m_lastResult.offsetX, m_lastResult.offsetY);
        return out;
    }
    m_drag.updatePosition(pos, nowMs);

    const QList<SnapItem> items = resolveDragged();
    if (items.isEmpty())
        return out;

    const AdsorbFinalResult result = computeSnap(items, pos, nowMs);
    m_lastResult = result;
    m_lastPos = pos;
    m_hasLastResult = true;
    m_lastComputeMs = nowMs;

    double dx = result.offsetX;
    double dy = result.offsetY;
    // The travel is measured from the press and added to the press centres, not to the current
    // positions, so corrections from earlier moves do not pile up.
    const QPointF d = pos - m_drag.pressPosition();
    QHash<QString, const DragItemSnapshot *> snapOf;
    for (const DragItemSnapshot &s : m_drag.snapshots())
        snapOf.insert(s.instanceId, &s);

    QRectF u;
    // The snapshot lookup relies on the source returning a record under the same id it was asked
    // for.
    for (const SnapItem &item : items) {
        const DragItemSnapshot *s = snapOf.value(item.instanceId);
        QRectF target(QPointF(), item.rect.size());
        target.moveCenter(s->center + d + QPointF(dx, dy));
        u = u.isNull() ? target : u.united(target);
    }
    // Keep the group on the canvas; one wider or taller than the canvas aligns at 0 whichever
    // side it sticks out on.
    const QSizeF canvas = m_source->canvasSize();
    // This runs after snapping, so the canvas bounds win over a snap. On a canvas 800 wide, a
    // group spanning 750 to 830 has dx lowered by 30; a group 900 wide whose left is at 50 has it
    // lowered by 50 and starts at 0.
    if (u.left() < 0 || u.width() > canvas.width())
        dx += -u.left();
    else if (u.right() > canvas.width())
        dx += canvas.width() - u.right();
    if (u.top() < 0 || u.height() > canvas.height())
        dy += -u.top();
    else if (u.bottom() > canvas.height())
        dy += canvas.height() - u.bottom();

    // The correction is relative to where the first widget is now, and the one value serves the
    // whole group. With a press centre of 50, a width of 20, travel 7 and snap 1, the left edge
    // belongs at 48: a widget already moved to 47 needs 1, one still at 40 needs 8.
    const SnapItem &first = items.first();
    const DragItemSnapshot *fs = snapOf.value(first.instanceId);
    const QPointF target = fs->center - QPointF(first.rect.width(), first.rect.height()) / 2 + d + QPointF(dx, dy);
    const QPointF correction = target - first.rect.topLeft();
    m_drag.setSnappedPosition(target, correction.x(), correction.y());
    // The stored offsets are replaced by the final correction, because a throttled move returns
    // them as they are.
    m_lastResult.offsetX = correction.x();
    m_lastResult.offsetY = correction.y();

    out.hasCorrection = true;
    out.computed = true;
    out.correction = correction;
    out.drawGuides = m_config.showGuides;
    out.guideLines = result.guideLines;
    return out;
}

bool AdsorbEngine::endDrag()
{
    // An idle engine returns false and leaves the index untouched.
    if (!m_drag.isActive())
        return false;
    m_drag.endDrag();
    reindexDragged();
    m_followerIds.clear();
    m_hasLastResult = false;
    return true;
}

void AdsorbEngine::reindexDragged()
{
    // The record is read again at this point, so the index receives the widget's present position
    // rather than the one it had at the press.
    for (const QString &id : std::as_const(m_draggedIds)) {
        // A widget that went away during the drag stays out.
        if (const std::optional<SnapItem> item = m_source->snapItem(id))
            m_index.insertItem(*item);
    }
    m_draggedIds.clear();
}

QList<AdsorbItemRestore> AdsorbEngine::cancelDrag()
{
    QList<AdsorbItemRestore> restores;
    if (!m_drag.isActive())
        return restores;
    // The snapshots are still read below, so cancelling the drag state must not discard them.
    m_drag.cancelDrag();
    QHash<QString, QPointF> back;
    for (const DragItemSnapshot &s : m_drag.snapshots()) {
        const std::optional<SnapItem> item = m_source->snapItem(s.instanceId);
        if (!item)
            continue;
        // The press centre is kept, not the press corner: a centre at 100 and a current width of
        // 40 give a left edge of 80, even if the width changed during the drag.
        const QPointF topLeft = s.center - QPointF(item->rect.width(), item->rect.height()) / 2;
        restores.append({s.instanceId, topLeft});
        back.insert(s.instanceId, topLeft);
    }
    for (const QString &id : std::as_const(m_draggedIds)) {
        std::optional<SnapItem> item = m_source->snapItem(id);
        if (!item)
            continue;
        // The caller moves the widgets only after this method returns, so the source still reports
        // the dragged position. The record is shifted to the restored corner first, or the index
        // would keep the abandoned place.
        if (back.contains(id))
            item->rect.moveTopLeft(back.value(id));
        m_index.insertItem(*item);
    }
    m_draggedIds.clear();
    m_followerIds.clear();
    m_hasLastResult = false;
    return restores;
}

QRectF AdsorbEngine::draggedRect(const QList<SnapItem> &items, const QPointF &pos) const
{
    // Builds the bounding rectangle the group would have with no snapping at all: press centres
    // plus pointer travel, with current sizes. A null rectangle means there was nothing to place,
    // and the callers then stop without a snap.
    QHash<QString, QPointF> centreOf;
    for (const DragItemSnapshot &s : m_drag.snapshots())
        centreOf.insert(s.instanceId, s.center);
    const QPointF d = pos - m_drag.pressPosition();
    QRectF r;
    for (const SnapItem &item : items) {
        const auto it = centreOf.constFind(item.instanceId);
        if (it == centreOf.constEnd())
            continue;
        QRectF moved(QPointF(), item.rect.size());
        moved.moveCenter(*it + d);
        r = r.isNull() ? moved : r.united(moved);
    }
    return r;
}

AdsorbFinalResult AdsorbEngine::computeSnap(const QList<SnapItem> &items, const QPointF &pos, qint64 nowMs) const
{
    AdsorbFinalResult result;
    if (!m_config.gridEnabled && !m_config.objectsEnabled && !m_config.connectorEnabled) {
        result.reason = QStringLiteral("All snap features disabled");
        return result;
    }
    if (items.isEmpty())
        return result;
    const QRectF dragged = draggedRect(items, pos);
    if (dragged.isNull())
        return result;

    // Once there is a candidate, arbitrate has the final word, including the grid on an axis no
    // object captured. The grid step below is reached only when the candidate list is empty.
    const QList<AdsorbMatchResult> candidates = collectCandidates(items, pos, nowMs);
    if (!candidates.isEmpty())
        return arbitrate(candidates, dragged.topLeft());

    if (m_config.gridEnabled) {
        // Thresholds are divided by the zoom, so the reach in scene units shrinks as the zoom
        // grows: a threshold of 3 captures within 1.5 at zoom 2 and within 6 at zoom 0.5.
        const AdsorbGridSnap grid = snapToGrid(dragged.topLeft(), m_config.gridStep, m_config.gridThreshold / m_zoom);
        if (grid.snappedX || grid.snappedY) {
            result.offsetX = grid.dx;
            result.offsetY = grid.dy;
            result.snappedX = grid.snappedX;
            result.snappedY = grid.snappedY;
            result.priority = 3;
            result.strategy = m_config.strategy;
            result.reason = QStringLiteral("Grid snap (P3) - no object candidates");
        }
    }
    return result;
}

QList<AdsorbMatchResult> AdsorbEngine::collectCandidates(const QList<SnapItem> &items, const QPointF &pos,
                                                         qint64 nowMs) const
{
    QList<AdsorbMatchResult> out;
    if (!m_config.objectsEnabled)
        return out;
    const QRectF r = draggedRect(items, pos);
    if (r.isNull())
        return out;

    // A widget that moves with the drag could otherwise match its own current position and pull
    // the group back to it.
    QSet<QString> exclude = m_followerIds;
    for (const QString &id : m_draggedIds)
        exclude.insert(id);
    for (const SnapItem &item : items)
        exclude.insert(item.instanceId);

    // The search area must reach at least as far as the larger threshold, or a widget within
    // capture distance could be missed. Thresholds 5 and 6 at zoom 1 give a margin of 16.
    const double e = m_config.edgeThreshold / m_zoom;
    const double c = m_config.centerThreshold / m_zoom;
    const double margin = std::max(e, c) + 10;
    const QRectF area = r.adjusted(-margin, -margin, margin, margin);

    auto add = [&](AdsorbMatchResult m) {
        m.timestamp = nowMs;
        out.append(m);
    };
    for (const SnapItem &indexed : m_index.query(area, exclude)) {
        // The index may lag behind the canvas; the source says how the widget is now.
        const std::optional<SnapItem> now = m_source->snapItem(indexed.instanceId);
        if (!now || !now->isSnapTarget())
            continue;
        const QRectF &k = now->rect;
        const QString &id = now->instanceId;
        // Like is compared with like: left with left, right with right, centre with centre. The
        // tests are independent and include the limit itself, so a neighbour of equal size can add
        // a left, a right and a centre candidate at once.
        if (std::abs(r.left() - k.left()) <= e)
            add(axisMatch(id, LeftEdge, true, r.left(), k.left()));
        if (std::abs(r.right() - k.right()) <= e)
            add(axisMatch(id, RightEdge, true, r.right(), k.right()));
        if (std::abs(r.center().x() - k.center().x()) <= e)
            add(axisMatch(id, CenterX, true, r.center().x(), k.center().x()));
        if (std::abs(r.top() - k.top()) <= e)
            add(axisMatch(id, TopEdge, false, r.top(), k.top()));
        if (std::abs(r.bottom() - k.bottom()) <= e)
            add(axisMatch(id, BottomEdge, false, r.bottom(), k.bottom()));
        if (std::abs(r.center().y() - k.center().y()) <= e)
            add(axisMatch(id, CenterY, false, r.center().y(), k.center().y()));
        const double dc = pointDistance(r.center(), k.center());
        // This match carries offsets and guides for both axes. Centres 3 apart in x and 4 in y are
        // 5 apart, which a threshold of 6 accepts.
        if (dc <= c) {
            AdsorbMatchResult m;
            m.targetId = id;
            m.type = CenterPoint;
            m.distanceX = std::abs(r.center().x() - k.center().x());
            m.distanceY = std::abs(r.center().y() - k.center().y());
            m.distance = dc;
            m.offsetX = k.center().x() - r.center().x();
            m.offsetY = k.center().y() - r.center().y();
            m.guideLines.append({k.center().x(), true, CenterPoint});
            m.guideLines.append({k.center().y(), false, CenterPoint});
            add(m);
        }
    }

    // The canvas is tested directly, with its left and top at 0. Its candidates come last, and a
    // tie between equal kinds keeps the earlier one, so a widget beats the canvas at the same
    // distance.
    const QSizeF canvas = m_source->canvasSize();
    const double w = canvas.width(), h = canvas.height();
    const QString canvasId = adsorbCanvasTargetId();
    if (std::abs(r.left()) <= e)
        add(axisMatch(canvasId, LeftEdge, true, r.left(), 0));
    if (std::abs(r.right() - w) <= e)
        add(axisMatch(canvasId, RightEdge, true, r.right(), w));
    if (std::abs(r.top()) <= e)
        add(axisMatch(canvasId, TopEdge, false, r.top(), 0));
    if (std::abs(r.bottom() - h) <= e)
        add(axisMatch(canvasId, BottomEdge, false, r.bottom(), h));
    if (std::abs(r.center().x() - w / 2) <= e)
        add(axisMatch(canvasId, CenterX, true, r.center().x(), w / 2));
    if (std::abs(r.center().y() - h / 2) <= e)
        add(axisMatch(canvasId, CenterY, false, r.center().y(), h / 2));
    return out;
}

AdsorbFinalResult AdsorbEngine::arbitrate(const QList<AdsorbMatchResult> &candidates, const QPointF &gridPoint) const
{
    // The first snapshot alone decides whether this counts as a connector drag. Such a drag
    // returns from this branch in either case, without trying edges, spacing or the grid.
    const QList<DragItemSnapshot> &snaps = m_drag.snapshots();
    if (!snaps.isEmpty() && snaps.first().isConnector) {
        AdsorbFinalResult r;
        const auto it = std::find_if(candidates.begin(), candidates.end(),
                                     [](const AdsorbMatchResult &m) { return m.type == ConnectorEndpoint; });
        if (it == candidates.end()) {
            r.reason = QStringLiteral("P0: connector drag \u2014 no endpoint match found");
            return r;
        }
        r.offsetX = it->offsetX;
        r.offsetY = it->offsetY;
        r.snappedX = r.snappedY = true;
        r.matchX = r.matchY = *it;
        r.guideLines = it->guideLines;
        r.strategy = m_config.strategy;
        r.priority = 0;
        r.reason = QStringLiteral("P0: connector endpoint snap");
        return r;
    }

    AdsorbFinalResult r = arbitrateEdgeAndCenterSnaps(candidates);
    // Equal spacing adds per-widget offsets, a priority and a reason, but leaves the common
    // offsets and the snapped flags alone, so the checks below still go by the object matches.
    if (m_drag.equalSpacingDetected() && m_config.equalSpacingEnabled)
        snapEquidistant(r);
    if (r.snappedX && r.snappedY)
        return r;
    if (r.snappedX || r.snappedY) {
        // The axis that no object captured still follows the grid.
        if (m_config.gridEnabled) {
            // Only the offset is filled in. If an edge captured X and the top at 22 is pulled to a
            // grid line at 24, offsetY becomes 2 while snappedY stays false, so the flags go on
            // telling which axes an object captured.
            const AdsorbGridSnap grid = snapToGrid(gridPoint, m_config.gridStep, m_config.gridThreshold / m_zoom);
            if (!r.snappedX && grid.snappedX)
                r.offsetX = grid.dx;
            if (!r.snappedY && grid.snappedY)
                r.offsetY = grid.dy;
        }
        return r;
    }

    if (m_config.gridEnabled) {
        const AdsorbGridSnap grid = snapToGrid(gridPoint, m_config.gridStep, m_config.gridThreshold / m_zoom);
        if (grid.snappedX || grid.snappedY) {
            AdsorbFinalResult g;
            g.offsetX = grid.dx;
            g.offsetY = grid.dy;
            g.snappedX = grid.snappedX;
            g.snappedY = grid.snappedY;
            g.strategy = m_config.strategy;
            g.priority = 3;
            g.reason = QStringLiteral("P3: grid snap (%1)").arg(axesText(grid.snappedX, grid.snappedY));
            return g;
        }
    }
    AdsorbFinalResult none;
    none.reason = QStringLiteral("No snap: all priorities exhausted");
    return none;
}

AdsorbFinalResult AdsorbEngine::arbitrateEdgeAndCenterSnaps(const QList<AdsorbMatchResult> &candidates) const
{
    // The axes are settled separately, so X may come from one widget and Y from another.
    AdsorbFinalResult r;
    QList<AdsorbMatchResult> xs, ys;
    for (const AdsorbMatchResult &m : candidates) {
        if (isXType(m.type))
            xs.append(m);
        if (isYType(m.type))
            ys.append(m);
    }
    const bool centrePreferred = m_config.strategy == CenterPreferred;
    if (!xs.isEmpty()) {
        r.matchX = selectBestMatch(centrePreferred, xs, CenterX, CenterPoint, scoreX);
        r.offsetX = r.matchX.offsetX;
        r.snappedX = true;
        // A centre match brings a guide for each axis. Only the vertical one is taken here; the
        // horizontal one appears only if the match that wins Y brings it.
        for (const AdsorbGuideLine &g : std::as_const(r.matchX.guideLines))
            if (g.vertical)
                r.guideLines.append(g);
    }
    if (!ys.isEmpty()) {
        r.matchY = selectBestMatch(centrePreferred, ys, CenterY, CenterPoint, scoreY);
        r.offsetY = r.matchY.offsetY;
        r.snappedY = true;
        for (const AdsorbGuideLine &g : std::as_const(r.matchY.guideLines))
            if (!g.vertical)
                r.guideLines.append(g);
    }
    r.strategy = m_config.strategy;
    r.priority = 1;
    if (r.snappedX || r.snappedY) {
        r.reason = QStringLiteral("P1: edge + center snap (%1)").arg(axesText(r.snappedX, r.snappedY));
        if (centrePreferred)
            r.reason += QStringLiteral(" [center-preferred]");
    }
    return r;
}

void AdsorbEngine::snapEquidistant(AdsorbFinalResult &result) const
{
    // Each entry is only what the widget lacks to stand one gap after its placed predecessor;
    // the common correction is added by the caller already.
    const QList<DragItemSnapshot> &snaps = m_drag.snapshots();
    // The orders are indices into the snapshots. One index out of range makes the whole axis be
    // skipped instead of reading past the list.
    auto valid = [&](const QList<qint32> &order) {
        return std::all_of(order.begin(), order.end(), [&](qint32 i) { return i >= 0 && i < snaps.size(); });
    };
    result.priority = 2;
    const QList<qint32> &h = m_drag.horizontalOrder();
    if (!h.isEmpty() && valid(h)) {
        // With gap 10 and widgets at 0-20, 31-51 and 60-80, the second gets 20 + 10 - 31 = -1 and
        // then ends at 50; the third gets 50 + 10 - 60 = 0. Measuring from the placed edge keeps
        // an earlier shift from spoiling the next gap.
        const double g = m_drag.horizontalGap();
        double placedRight = snaps[h[0]].rect.right();
        for (int i = 1; i < h.size(); ++i) {
            const QRectF &rect = snaps[h[i]].rect;
            const double residual = placedRight + g - rect.left();
            result.itemOffsets.insert(snaps[h[i]].instanceId, QPointF(residual, 0));
            placedRight = rect.right() + residual;
        }
        result.reason = QStringLiteral("P2: equidistant horizontal (gap=%1px, %2 items)")
                            .arg(QString::number(g, 'f', 1))
                            .arg(h.size());
    }
    const QList<qint32> &v = m_drag.verticalOrder();
    if (!v.isEmpty() && valid(v)) {
        const double g = m_drag.verticalGap();
        double placedBottom = snaps[v[0]].rect.bottom();
        for (int i = 1; i < v.size(); ++i) {
            const QRectF &rect = snaps[v[i]].rect;
            const double residual = placedBottom + g - rect.top();
            // This keeps an x residual stored by the horizontal pass and creates an entry where
            // there is none. The horizontal pass must run first, since its insert replaces the
            // whole entry.
            QPointF &entry = result.itemOffsets[snaps[v[i]].instanceId];
            entry.setY(residual);
            placedBottom = rect.bottom() + residual;
        }
        result.reason =
            QStringLiteral("P2: equidistant (H:%1px V:%2px)")
                .arg(QString::number(m_drag.horizontalGap(), 'f', 1), QString::number(m_drag.verticalGap(), 'f', 1));
    }
}

AdsorbGridSnap AdsorbEngine::snapToGrid(const QPointF &point, int step, double threshold)
{
    // A step of zero or less yields no snap. The axes are tested separately, so one may be
    // captured without the other.
    AdsorbGridSnap g;
    if (step <= 0)
        return g;
    // Coordinates too far out to round to a grid line are not captured.
    auto axis = [&](double v, double *correction, bool *snapped) {
        const std::optional<double> line = nearestGridLine(v, step);
        if (!line)
            return;
        // With threshold 3, a value of 22 whose nearest line is 24 gets the correction 2; a value
        // of 20, 4 away from it, is left alone.
        const double c = *line - v;
        if (std::abs(c) <= threshold) {
            *correction = c;
            *snapped = true;
        }
    };
    axis(point.x(), &g.dx, &g.snappedX);
    axis(point.y(), &g.dy, &g.snappedY);
    return g;
}

double AdsorbEngine::pointDistance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

AdsorbMatchResult AdsorbEngine::selectBestMatch(bool centrePreferred, const QList<AdsorbMatchResult> &list,
                                                qint32 centreA, qint32 centreB, Score score)
{
    QList<AdsorbMatchResult> pool = list;
    if (centrePreferred) {
        // Preferring centres is absolute: if the axis has a centre candidate, the edges are
        // dropped, even one at distance 0 against a centre at 4. Without a centre candidate the
        // edges compete as usual.
        QList<AdsorbMatchResult> centres, rest;
        for (const AdsorbMatchResult &m : list)
            (m.type == centreA || m.type == centreB ? centres : rest).append(m);
        pool = centres.isEmpty() ? rest : centres;
    }
    if (pool.isEmpty())
        return AdsorbMatchResult();
    // A later entry replaces the best only when it is strictly better, so full ties go to the
    // candidate collected first.
    int best = 0;
    for (int i = 1; i < pool.size(); ++i)
        if (isBetterMatch(pool[i], pool[best], centreA, centreB, score))
            best = i;
    return pool[best];
}

bool AdsorbEngine::isBetterMatch(const AdsorbMatchResult &s, const AdsorbMatchResult &t, qint32 centreA, qint32 centreB,
                                 Score score)
{
    const double p = score(s);
    const double q = score(t);
    // The scores count as different only beyond a relative margin of about 1e-12, so rounding
    // noise cannot decide: 3 and 3.0000000000001 tie. If one score is exactly 0, the margin is 0
    // and the smaller score wins outright. In a tie a centre beats an edge.
    if (std::abs(p - q) * 1e12 > std::min(std::abs(p), std::abs(q)))
        return p < q;
    const bool sCentre = s.type == centreA || s.type == centreB;
    const bool tCentre = t.type == centreA || t.type == centreB;
    return sCentre && !tCentre;
}
