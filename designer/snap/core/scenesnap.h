#pragma once

#include "snap/core/snapsettings.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>

// Where a proposed widget position is captured by the scene's own snapping, outside a drag of
// the snap engine, and which guide lines show it.
struct SnapResult {
    bool snappedX = false;
    bool snappedY = false;
    QPointF pos; // the proposed position with each captured coordinate replaced
    // x of vertical guides in the slots left edge, right edge, centre; empty slot: no guide.
    std::array<std::optional<double>, 3> verticalGuides;
    // y of horizontal guides in the slots top edge, bottom edge, centre.
    std::array<std::optional<double>, 3> horizontalGuides;
};

// Edges and centres of the other widgets, then the grid for an axis they did not capture.
// others: the rectangles of the other visible widgets in descending stacking order; on equal
// distance the first one met wins. With snapping disabled or Alt held nothing is captured.
// zoom: screen pixels per scene pixel; the threshold is in screen pixels.
SnapResult snapPosition(const SnapSettings &settings, const QSizeF &size, const QPointF &proposed,
                        const QList<QRectF> &others, bool altHeld, double zoom = 1.0);

// Capture by one snap line: a horizontal line takes the top edge, else the bottom edge; any
// other line counts as vertical at its first point and takes the left, else the right edge.
// A null line (both ends equal) captures nothing.
SnapResult snapToSnapLine(const QLineF &line, double threshold, const QSizeF &size, const QPointF &proposed);
