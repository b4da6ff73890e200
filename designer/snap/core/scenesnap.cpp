/*
 * Works out where a proposed widget position is captured, through stateless functions that return
 * the corrected position with its guide coordinates. One path compares edges and centres with the
 * other rectangles, each axis on its own, and then offers the grid what is left uncaptured. The
 * other path tests a single line against two opposite edges of the widget. In both, an uncaptured
 * coordinate comes back unchanged.
 */
#include "snap/core/scenesnap.h"

#include "snap/core/gridline.h"

#include <cmath>

namespace
{

// The tolerance scales with the smaller magnitude, so zero matches only zero.
bool relativelyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

// One axis of the object step: moving edges a[] against candidate edges b[], pairs tried in a
// fixed order; a later pair wins only when strictly closer.
void captureAxis(const double (&a)[3], const double (&b)[3], double thr, double proposed, double *best, double *out,
                 bool *snapped, double *guide)
{
    // With x 103, width 50 and threshold 5 against a widget at 100 of width 60, the left edges are
    // 3 apart and give 100; then the centres, 128 and 130, are 2 apart and win with 105. best
    // carries over from one candidate rectangle to the next.
    for (double e : a)
        for (double k : b) {
            const double d = std::abs(e - k);
            if (d < *best && d <= thr) {
                *out = proposed + (k - e);
                *snapped = true;
                *best = d;
                *guide = k;
            }
        }
}

} // namespace

SnapResult snapPosition(const SnapSettings &settings, const QSizeF &size, const QPointF &proposed,
                        const QList<QRectF> &others, bool altHeld, double zoom)
{
    SnapResult r;
    r.pos = proposed;
    if (!settings.enabled || altHeld)
        return r;
    const double thr = settings.snapThreshold / (zoom > 0 ? zoom : 1.0);
    const double w = size.width(), h = size.height();
    const double x = proposed.x(), y = proposed.y();

    if (settings.snapToObjects || settings.snapProximity) {
        const double ax[3] = {x, x + w, x + w * 0.5};
        const double ay[3] = {y, y + h, y + h * 0.5};
        // Starts beyond the threshold because the capture test is strict: starting at thr would
        // lose a pair exactly thr apart.
        double bestX = thr + 1, bestY = thr + 1;
        double outX = x, outY = y, guideX = 0, guideY = 0;
        for (const QRectF &o : others) {
            const double bx[3] = {o.x(), o.x() + o.width(), o.x() + o.width() * 0.5};
            const double by[3] = {o.y(), o.y() + o.height(), o.y() + o.height() * 0.5};
            captureAxis(ax, bx, thr, x, &bestX, &outX, &r.snappedX, &guideX);
            captureAxis(ay, by, thr, y, &bestY, &outY, &r.snappedY, &guideY);
        }
        r.pos = QPointF(outX, outY);
        // Optional slots rather than a -1 marker, so an edge at a negative coordinate shows too.
        if (r.snappedX)
            r.verticalGuides = {guideX, guideX, guideX};
        if (r.snappedY)
            r.horizontalGuides = {guideY, guideY, guideY};
    }

    if (settings.snapToGrid && settings.gridSize > 0) {
        auto grid = [&](double v, bool *snapped, double *out) {
            if (*snapped)
                return;
            // On a grid of 8, 21 goes to 24, 3 away. A threshold of 5 allows that at zoom 1, but
            // at zoom 2 the limit is 2.5 and 21 stays.
            const std::optional<double> g = nearestGridLine(v, settings.gridSize);
            if (g && std::abs(*g - v) <= thr) {
                *out = *g;
                *snapped = true;
            }
        };
        double px = r.pos.x(), py = r.pos.y();
        grid(x, &r.snappedX, &px);
        grid(y, &r.snappedY, &py);
        r.pos = QPointF(px, py);
    }
    return r;
}

SnapResult snapToSnapLine(const QLineF &line, double threshold, const QSizeF &size, const QPointF &proposed)
{
    SnapResult r;
    r.pos = proposed;
    if (line.p1() == line.p2())
        return r;
    const double thr = threshold;
    if (relativelyEqual(line.y1(), line.y2())) {
        const double c = line.y1();
        // The top edge wins whenever it is in reach, even if the bottom is closer.
        if (std::abs(proposed.y() - c) <= thr) {
            r.pos.setY(c);
            r.horizontalGuides[0] = c;
            r.snappedY = true;
        } else if (std::abs(proposed.y() + size.height() - c) <= thr) {
            r.pos.setY(c - size.height());
            r.horizontalGuides[1] = c;
            r.snappedY = true;
        }
        return r;
    }
    const double c = line.x1();
    if (std::abs(proposed.x() - c) <= thr) {
        r.pos.setX(c);
        r.verticalGuides[0] = c;
        r.snappedX = true;
    } else if (std::abs(proposed.x() + size.width() - c) <= thr) {
        r.pos.setX(c - size.width());
        r.verticalGuides[1] = c;
        r.snappedX = true;
    }
    return r;
}
