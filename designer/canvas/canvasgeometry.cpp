/*
 * Computes rectangles and positions for canvas widgets from plain values, without state of its
 * own. A handle drag takes two steps: draggedHandleRect turns the pointer's travel into a
 * rectangle, then constrainResize applies grid, docking, canvas and tab content rules and ends
 * with the type's size limits. The tab functions read the same bar properties to split a container
 * into bar and content. When a bar moves, followerPosition places its descendants, and clampInto
 * is the shared way to keep one rectangle inside another.
 */
#include "canvas/canvasgeometry.h"

#include "snap/core/snapsettings.h"
#include "model/widgetinstance.h"
#include "widgetlib/widgetmeta.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace canvasgeometry
{

namespace
{

bool fuzzyEqual(double a, double b)
{
    if (a == b)
        return true;
    // The tolerance shrinks with the values, so beside 0 nothing but 0 counts as equal.
    return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

// Nearest grid multiple, halves away from zero.
double toGrid(double v, int grid)
{
    // Callers check that grid is above 0 before they come here to divide by it.
    return grid * std::round(v / grid);
}

} // namespace

QRectF handleSquare(Handle handle, double w, double h)
{
    QPointF c;
    switch (handle) {
    case TopLeft:
        c = QPointF(0, 0);
        break;
    case Top:
        c = QPointF(w / 2, 0);
        break;
    case TopRight:
        c = QPointF(w, 0);
        break;
    case Left:
        c = QPointF(0, h / 2);
        break;
    case Right:
        c = QPointF(w, h / 2);
        break;
    case BottomLeft:
        c = QPointF(0, h);
        break;
    case Bottom:
        c = QPointF(w / 2, h);
        break;
    case BottomRight:
        c = QPointF(w, h);
        break;
    case None:
        return QRectF();
    }
    // Half of the square lies outside the item: the top handle of a 100 wide item starts at (46,
    // -4).
    return QRectF(c.x() - 4, c.y() - 4, 8, 8);
}

QSize minimumSize(const WidgetMeta &meta)
{
    // An unset QSize is -1 x -1 and so gives 1 x 1.
    return QSize(std::max(1, meta.minSize.width()), std::max(1, meta.minSize.height()));
}

QSizeF boundedSize(const WidgetMeta &meta, const QSizeF &size)
{
    const QSize lo = minimumSize(meta);
    // std::clamp needs an upper bound no lower than its lower one, so a maximum below the minimum
    // is raised to it.
    const double maxW = std::max(lo.width(), meta.maxSize.width());
    const double maxH = std::max(lo.height(), meta.maxSize.height());
    return QSizeF(std::clamp(size.width(), double(lo.width()), maxW),
                  std::clamp(size.height(), double(lo.height()), maxH));
}

QRectF draggedHandleRect(Handle handle, const QRectF &start, const QPointF &delta, const QSize &minSize)
{
    double x = start.x(), y = start.y(), w = start.width(), h = start.height();
    const double dx = delta.x(), dy = delta.y();
    const bool left = handle == TopLeft || handle == Left || handle == BottomLeft;
    const bool top = handle == TopLeft || handle == Top || handle == TopRight;
    const bool right = handle == TopRight || handle == Right || handle == BottomRight;
    const bool bottom = handle == BottomLeft || handle == Bottom || handle == BottomRight;
    if (left) {
        x += dx;
        w -= dx;
    }
    if (right)
        w += dx;
    if (top) {
        y += dy;
        h -= dy;
    }
    if (bottom)
        h += dy;
    // Past the minimum the dragged edge stops; the opposite edge stays where it was.
    if (w < minSize.width()) {
        // A left handle at 100 with width 50, moved by 40 against a minimum of 20, would give x
        // 140 and width 10; the width becomes 20 and x 130, so the right edge stays at 150.
        w = minSize.width();
        if (left)
            x = start.x() + start.width() - w;
    }
    if (h < minSize.height()) {
        h = minSize.height();
        if (top)
            y = start.y() + start.height() - h;
    }
    return QRectF(x, y, w, h);
}

QString dockedPosition(const WidgetInstance &instance)
{
    return instance.properties.value(QStringLiteral("position"), QStringLiteral("bottom")).toString();
}

QRectF constrainResize(const QRectF &rect, const WidgetMeta &meta, const WidgetInstance &instance,
                       const SnapSettings &snap, const QSize &canvas, const QRectF &contentRect)
{
    const QSize lo = minimumSize(meta);
    const double minW = lo.width(), minH = lo.height();
    const double W = canvas.width(), H = canvas.height();
    double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const bool grid = snap.snapToGrid && snap.gridSize > 0;
    if (meta.isGlobal) {
        const QString pos = dockedPosition(instance);
        const bool across = pos == QLatin1String("top") || pos == QLatin1String("bottom");
        // A docked bar rounds its thickness alone, before its place is worked out from it: 58 on a
        // grid of 10 gives 60, and a bottom bar on a 480 high canvas then starts at 420.
        if (grid) {
            if (across)
                h = std::max(minH, toGrid(h, snap.gridSize));
            else
                w = std::max(minW, toGrid(w, snap.gridSize));
        }
        if (pos == QLatin1String("bottom"))
            y = std::max(0.0, H - h);
        else if (pos == QLatin1String("top"))
            y = 0;
        else if (pos == QLatin1String("right"))
            x = std::max(0.0, W - w);
        else if (pos == QLatin1String("left"))
            x = 0;
        x = std::max(0.0, x);
        y = std::max(0.0, y);
        w = std::max(minW, std::min(w, W - x));
        h = std::max(minH, std::min(h, H - y));
    } else {
        if (grid) {
            x = toGrid(x, snap.gridSize);
            y = toGrid(y, snap.gridSize);
            // Rounding can take a small side to 0, which the minimum lifts again.
            w = std::max(minW, toGrid(w, snap.gridSize));
            h = std::max(minH, toGrid(h, snap.gridSize));
        }
        x = std::max(0.0, x);
        y = std::max(0.0, y);
        // The outer max lets the minimum size win over the canvas where both cannot hold.
        w = std::max(minW, std::min(w, W - x));
        h = std::max(minH, std::min(h, H - y));
        if (contentRect.isValid()) {
            // The place is settled before the size is cut down, so a widget larger than the
            // content area goes to its top left corner.
            const QPointF p = clampInto(QPointF(x, y), QSizeF(w, h), contentRect);
            x = p.x();
            y = p.y();
            w = std::max(minW, std::min(w, contentRect.width()));
            h = std::max(minH, std::min(h, contentRect.height()));
        }
    }
    const QSizeF s = boundedSize(meta, QSizeF(w, h));
    return QRectF(x, y, s.width(), s.height());
}

int tabBarSize(const WidgetInstance &instance)
{
    return std::max(0, instance.properties.value(QStringLiteral("tab_bar_size"), 44).toInt());
}

int tabBarHit(const WidgetInstance &instance, const QPointF &pos)
{
    const QString where =
        instance.properties.value(QStringLiteral("tab_bar_position"), QStringLiteral("top")).toString();
    const int size = tabBarSize(instance);
    const int count = instance.properties.value(QStringLiteral("tab_count"), 1).toInt();
    const double w = instance.width, h = instance.height;
    const bool horizontal = where == QLatin1String("top") || where == QLatin1String("bottom");
    bool hit;
    if (where == QLatin1String("top"))
        hit = pos.y() < size;
    else if (where == QLatin1String("bottom"))
        hit = pos.y() >= h - size;
    else if (where == QLatin1String("left"))
        hit = pos.x() < size;
    else
        hit = pos.x() >= w - size;
    if (!hit || size <= 0)
        return -1;
    const double along = horizontal ? pos.x() : pos.y();
    // Tabs share the bar's length evenly: in 300 with three tabs, 250 gives index 2. At 300 the
    // quotient is 3, which the bound brings back to 2; a count below 1 is taken as one tab.
    const double length = (horizontal ? w : h) / std::max(1, count);
    if (length <= 0)
        return -1;
    const int index = std::min(int(along / length), std::max(0, count - 1));
    return std::max(0, index);
}

QRectF tabContentRect(const WidgetInstance &instance)
{
    // A bar thicker than the container leaves a negative extent, such as 40 - 44; an isValid check
    // like the one in constrainResize then takes it for no content area.
    QRectF r(instance.x, instance.y, instance.width, instance.height);
    const int s = tabBarSize(instance);
    const QString where =
        instance.properties.value(QStringLiteral("tab_bar_position"), QStringLiteral("top")).toString();
    if (where == QLatin1String("top"))
        r.setTop(r.top() + s);
    else if (where == QLatin1String("bottom"))
        r.setBottom(r.bottom() - s);
    else if (where == QLatin1String("left"))
        r.setLeft(r.left() + s);
    else if (where == QLatin1String("right"))
        r.setRight(r.right() - s);
    return r;
}

QRectF dockTargetRect(const QString &position, int thickness, const QSize &canvas)
{
    const int t = std::max(1, thickness);
    const int W = canvas.width(), H = canvas.height();
    if (position == QLatin1String("top"))
        return QRectF(0, 0, W, t);
    if (position == QLatin1String("left"))
        return QRectF(0, 0, t, H);
    if (position == QLatin1String("right"))
        return QRectF(std::max(0, W - t), 0, t, H);
    // Any other text docks at the bottom as well.
    return QRectF(0, H - t < 1 ? 0 : H - t, W, t);
}

QPointF followerPosition(const QRectF &oldBar, const QRectF &newBar, const QPointF &p, const QSizeF &childSize)
{
    const bool wasWide = oldBar.width() > oldBar.height();
    const bool isWide = newBar.width() > newBar.height();
    QPointF q;
    // A bar without extent has nothing to scale from: carry the child along instead.
    if (wasWide == isWide || oldBar.width() <= 0 || oldBar.height() <= 0) {
        q = p + (newBar.topLeft() - oldBar.topLeft());
    } else {
        // An 800 x 50 bar at (0, 430) turned into a 50 x 480 one at (0, 0) takes a child at (400,
        // 455) to (25, 240): each axis is scaled by itself and the axes are not swapped.
        q = QPointF((p.x() - oldBar.x()) / oldBar.width() * newBar.width() + newBar.x(),
                    (p.y() - oldBar.y()) / oldBar.height() * newBar.height() + newBar.y());
    }
    const QSizeF s(std::max(1.0, childSize.width()), std::max(1.0, childSize.height()));
    return clampInto(q, s, newBar);
}

QPointF clampInto(const QPointF &p, const QSizeF &size, const QRectF &r)
{
    // The inner max keeps the upper bound from falling below the near edge, so a rectangle that
    // does not fit starts at the left or top.
    const double x = std::max(r.left(), std::min(p.x(), std::max(r.right() - size.width(), r.left())));
    const double y = std::max(r.top(), std::min(p.y(), std::max(r.bottom() - size.height(), r.top())));
    return QPointF(x, y);
}

bool samePosition(const QPointF &a, const QPointF &b)
{
    return fuzzyEqual(a.x(), b.x()) && fuzzyEqual(a.y(), b.y());
}

} // namespace canvasgeometry
