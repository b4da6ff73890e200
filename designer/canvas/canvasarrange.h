#pragma once

#include "model/widgetinstance.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <functional>

struct WidgetMeta;
struct SnapSettings;

// The placement, paste and arrange rules of the canvas, free of any scene so they can be tested
// by table.
namespace canvasarrange
{

// Where a new widget of a type goes when dropped at a point: its size (default size, then the
// "width"/"height" property defaults that exist, bounded to the type's limits), centred on the
// point, rounded to the grid, kept on the canvas; a global bar docks to its edge instead.
// properties receives the default of every property the type defines.
QRect placeNewWidget(const WidgetMeta &meta, const QPointF &point, const SnapSettings &snap, const QSize &canvas,
                     QVariantMap *properties);

// The z orders a paste gives: the old values sorted ascending, the i-th mapped to nextZ + i; a
// value that occurs several times takes the number of its last occurrence.
QHash<int, int> pasteZOrders(const QList<int> &oldZ, int nextZ);

// "%1_%2" with the cleaned base (letters and digits kept, everything else "_"; "widget" when
// nothing is left) and the smallest n >= 1 not in used; the result joins used.
QString uniquePasteName(const QString &base, QSet<QString> &used);

// A name given by hand made free of taken: kept when free; else the number after its last "_"
// counts on ("Button_1" -> "Button_2"), or "_2", "_3", ... are tried after a name without one.
QString nextFreeName(const QString &name, const QSet<QString> &taken);

// Copies of the instances with new ids from newId, parents and action targets that name a copied
// instance remapped, moved by offset in both axes. A parent outside the copied set stays as it is.
QList<WidgetInstance> remapPasteCopies(const QList<WidgetInstance> &instances, int offset,
                                       const std::function<QString()> &newId);

// Whether a widget's parent chain, through the snapshot, reaches an id of selected; a cycle ends it.
bool hasSelectedAncestor(const QString &parentId, const QSet<QString> &selected,
                         const QHash<QString, WidgetInstance> &byId);
// The same through a lookup: parentOf gives the parent id of an instance, null for one missing.
bool hasSelectedAncestor(const QString &parentId, const QSet<QString> &selected,
                         const std::function<const QString *(const QString &)> &parentOf);

// The targets of align mode 0..5 for each rectangle, in the same order; an unknown mode gives the
// positions unchanged. Empty rectangles do not widen the common box.
QList<QPointF> alignTargets(const QList<QRectF> &rects, int mode);
// The targets of distributing along x (orientation 0) or y (1) with equal gaps; the first and the
// last by position keep theirs, equal positions keep their list order.
QList<QPointF> distributeTargets(const QList<QRectF> &rects, int orientation);

// The stacking list rearranged by mode (0 front, 1 back, 2 forward, 3 backward): selected[i] tells
// whether the i-th item, lowest first, is selected. Returns the old indices in their new order.
QList<int> reorderStack(const QList<bool> &selected, int mode);

} // namespace canvasarrange
