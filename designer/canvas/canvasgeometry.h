#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

struct WidgetInstance;
struct WidgetMeta;
struct SnapSettings;

// The geometry rules of widgets on the canvas, free of any scene so they can be tested by table.
namespace canvasgeometry
{

// The eight resize handles, in hit-test and paint order; the values are stable.
enum Handle { None = 0, TopLeft, Top, TopRight, Left, Right, BottomLeft, Bottom, BottomRight };

// The 8 x 8 square of a handle, centred on its point of the w x h item rectangle; null for None.
QRectF handleSquare(Handle handle, double w, double h);

// The smallest size a type may take: its min_size, each side at least 1.
QSize minimumSize(const WidgetMeta &meta);
// w and h bounded to [min_size, max_size] of the type (max_size never below the minimum).
QSizeF boundedSize(const WidgetMeta &meta, const QSizeF &size);

// The rectangle a handle drag gives, from the rectangle at the press and the pointer's travel,
// before any canvas rule: no smaller than the minimum size, and a left or top handle dragged past
// the opposite edge keeps that edge where it was.
QRectF draggedHandleRect(Handle handle, const QRectF &start, const QPointF &delta, const QSize &minSize);

// The canvas rules of a handle resize: grid rounding, docking of global bars, the canvas bounds and
// the content area of an enclosing tab container (null when none).
QRectF constrainResize(const QRectF &rect, const WidgetMeta &meta, const WidgetInstance &instance,
                       const SnapSettings &snap, const QSize &canvas, const QRectF &contentRect);

// The docked edge of a global bar: its "position", "bottom" when missing.
QString dockedPosition(const WidgetInstance &instance);

// "tab_bar_size" of a tab container: 44 when missing, below 0 counts as 0.
int tabBarSize(const WidgetInstance &instance);
// The tab a press at pos (item coordinates) hits in the tab bar, or -1 outside the bar.
int tabBarHit(const WidgetInstance &instance, const QPointF &pos);
// The instance's rectangle less its tab bar.
QRectF tabContentRect(const WidgetInstance &instance);

// The rectangle a global bar docks into on a canvas; a bar thicker than the canvas starts at 0.
QRectF dockTargetRect(const QString &position, int thickness, const QSize &canvas);
// Where a descendant at p (size childSize) of a bar that moved from oldBar to newBar goes: carried
// along, mapped proportionally when the bar turned, and kept inside the bar.
QPointF followerPosition(const QRectF &oldBar, const QRectF &newBar, const QPointF &p, const QSizeF &childSize);

// x bounded to [r.left, max(r.right - w, r.left)], y likewise.
QPointF clampInto(const QPointF &p, const QSizeF &size, const QRectF &r);

// Positions compared with a relative tolerance of 1e-12 per coordinate.
bool samePosition(const QPointF &a, const QPointF &b);

} // namespace canvasgeometry
