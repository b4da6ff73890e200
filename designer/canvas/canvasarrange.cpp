/*
 * Works out where widgets go and what they are called when they are dropped, pasted, aligned,
 * spread out or restacked, as plain functions that keep no state between calls. A drop settles the
 * size and type limits first, then the grid, then the canvas edge. Align, distribute and restack
 * return targets or indices in step with their input, for the caller to apply.
 */
#include "canvas/canvasarrange.h"

#include "canvas/canvasgeometry.h"
#include "snap/core/snapsettings.h"
#include "widgetlib/widgetmeta.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace canvasarrange
{

QRect placeNewWidget(const WidgetMeta &meta, const QPointF &point, const SnapSettings &snap, const QSize &canvas,
                     QVariantMap *properties)
{
    int w = meta.defaultSize.isValid() ? meta.defaultSize.width() : 120;
    int h = meta.defaultSize.isValid() ? meta.defaultSize.height() : 60;
    QVariantMap props;
    for (const PropertyMeta &p : meta.properties) {
        // A size property without a default leaves the type's default size alone.
        if (p.defaultValue.isValid()) {
            if (p.name == QLatin1String("width"))
                w = p.defaultValue.toInt();
            else if (p.name == QLatin1String("height"))
                h = p.defaultValue.toInt();
        }
        props.insert(p.name, p.defaultValue);
    }
    // The maximum is applied after the minimum and so wins where the two conflict. An unset limit
    // is an invalid QSize and bounds nothing.
    if (meta.minSize.isValid()) {
        w = std::max(w, meta.minSize.width());
        h = std::max(h, meta.minSize.height());
    }
    if (meta.maxSize.isValid()) {
        w = std::min(w, meta.maxSize.width());
        h = std::min(h, meta.maxSize.height());
    }
    if (properties)
        *properties = props;

    if (meta.isGlobal) {
        const QString position = props.value(QStringLiteral("position")).toString().isEmpty()
                                     ? QStringLiteral("bottom")
                                     : props.value(QStringLiteral("position")).toString();
        // A thickness that is missing or no number falls back on h, which already carries the
        // height default and the type's limits.
        bool ok = false;
        int thickness = props.value(QStringLiteral("thickness")).toInt(&ok);
        if (!ok)
            thickness = h;
        return canvasgeometry::dockTargetRect(position, thickness, canvas).toRect();
    }

    // The grid rounds the top left corner, not the centre: at x 103 with width 50 the corner is
    // 78, and a grid of 10 makes it 80.
    int x = int(std::lround(point.x())) - w / 2;
    int y = int(std::lround(point.y())) - h / 2;
    if (snap.snapToGrid && snap.gridSize > 0) {
        const double g = snap.gridSize;
        x = int(g * std::round(x / g));
        y = int(g * std::round(y / g));
    }
    // Bounding comes after rounding, so the canvas edge wins over the grid. The outer max puts a
    // widget larger than the canvas at 0 instead of a negative position.
    x = std::max(0, std::min(x, canvas.width() - w));
    y = std::max(0, std::min(y, canvas.height() - h));
    return QRect(x, y, w, h);
}

QHash<int, int> pasteZOrders(const QList<int> &oldZ, int nextZ)
{
    QList<int> sorted = oldZ;
    std::sort(sorted.begin(), sorted.end());
    QHash<int, int> map;
    // With old values 5, 2, 5 and nextZ 10 the sorted list is 2, 5, 5: 2 gets 10, and 5 gets 11,
    // then 12 in its place.
    for (int i = 0; i < sorted.size(); ++i)
        map.insert(sorted[i], nextZ + i);
    return map;
}

QString uniquePasteName(const QString &base, QSet<QString> &used)
{
    QString text = base.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("widget");
    for (QChar &c : text) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    }
    if (text.isEmpty())
        text = QStringLiteral("widget");
    for (int n = 1;; ++n) {
        // The cleaned text holds no percent sign, so the second arg cannot mistake part of it for
        // a place marker.
        const QString name = QStringLiteral("%1_%2").arg(text).arg(n);
        if (!used.contains(name)) {
            used.insert(name);
            return name;
        }
    }
}

QString nextFreeName(const QString &name, const QSet<QString> &taken)
{
    if (!taken.contains(name))
        return name;
    // The greedy first group leaves just the last number to count on, so a_1_2 goes on as a_1_3.
    // Fifteen digits fit a qint64 with room to count; a longer number stays part of the stem.
    static const QRegularExpression numbered(QStringLiteral("^(.+)_([0-9]{1,15})$"));
    const QRegularExpressionMatch m = numbered.match(name);
    const QString stem = m.hasMatch() ? m.captured(1) : name;
    for (qint64 n = m.hasMatch() ? m.captured(2).toLongLong() + 1 : 2;; ++n) {
        const QString candidate = QStringLiteral("%1_%2").arg(stem).arg(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}

QList<WidgetInstance> remapPasteCopies(const QList<WidgetInstance> &instances, int offset,
                                       const std::function<QString()> &newId)
{
    // The ids are drawn in a pass of their own, so a child or an action listed before its target
    // still finds the new id.
    QHash<QString, QString> ids;
    for (const WidgetInstance &i : instances)
        ids.insert(i.instanceId, newId());
    QList<WidgetInstance> out;
    out.reserve(instances.size());
    for (const WidgetInstance &i : instances) {
        WidgetInstance c = i;
        c.instanceId = ids.value(i.instanceId);
        if (ids.contains(c.parentId))
            c.parentId = ids.value(c.parentId);
        for (EventBinding &b : c.events) {
            for (EventAction &a : b.actions) {
                if (ids.contains(a.targetId))
                    a.targetId = ids.value(a.targetId);
            }
        }
        c.x += offset;
        c.y += offset;
        out.append(c);
    }
    return out;
}

bool hasSelectedAncestor(const QString &parentId, const QSet<QString> &selected,
                         const QHash<QString, WidgetInstance> &byId)
{
    return hasSelectedAncestor(parentId, selected, [&byId](const QString &id) -> const QString * {
        const auto it = byId.constFind(id);
        return it == byId.constEnd() ? nullptr : &it->parentId;
    });
}

bool hasSelectedAncestor(const QString &parentId, const QSet<QString> &selected,
                         const std::function<const QString *(const QString &)> &parentOf)
{
    // The walk starts with the parent, so a widget that is itself selected does not count. With a
    // under b and b under a, seen ends the loop at the second visit.
    QSet<QString> seen;
    QString id = parentId;
    while (!id.isEmpty() && !seen.contains(id)) {
        if (selected.contains(id))
            return true;
        seen.insert(id);
        const QString *parent = parentOf(id);
        if (!parent)
            return false;
        id = *parent;
    }
    return false;
}

QList<QPointF> alignTargets(const QList<QRectF> &rects, int mode)
{
    QRectF box;
    for (const QRectF &r : rects) {
        if (r.width() == 0 && r.height() == 0)
            continue;
        box = box.isNull() ? r : box.united(r);
    }
    QList<QPointF> out;
    out.reserve(rects.size());
    for (const QRectF &r : rects) {
        QPointF t = r.topLeft();
        switch (mode) {
        case 0:
            t.setX(box.left());
            break;
        case 1:
            t.setX(box.right() - r.width());
            break;
        case 2:
            t.setY(box.top());
            break;
        case 3:
            t.setY(box.bottom() - r.height());
            break;
        case 4:
            t.setX(box.center().x() - r.width() * 0.5);
            break;
        case 5:
            t.setY(box.center().y() - r.height() * 0.5);
            break;
        default:
            break;
        }
        out.append(t);
    }
    return out;
}

QList<QPointF> distributeTargets(const QList<QRectF> &rects, int orientation)
{
    QList<QPointF> out;
    for (const QRectF &r : rects)
        out.append(r.topLeft());
    const int n = int(rects.size());
    if (n < 2)
        return out;
    const bool horizontal = orientation == 0;
    auto pos = [horizontal](const QRectF &r) { return horizontal ? r.x() : r.y(); };
    auto extent = [horizontal](const QRectF &r) { return horizontal ? r.width() : r.height(); };
    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return pos(rects[a]) < pos(rects[b]); });
    double sum = 0;
    for (const QRectF &r : rects)
        sum += extent(r);
    const double start = pos(rects[order.first()]);
    const double end = pos(rects[order.last()]) + extent(rects[order.last()]);
    // Rectangles at 0, 50 and 170 with widths 30, 40 and 30 span 200 and fill 100, which leaves
    // two gaps of 50 and the targets 0, 80 and 170. Overlapping ones can give a negative gap, an
    // equal overlap.
    const double gap = (end - start - sum) / (n - 1);
    double cursor = start;
    for (int i : order) {
        if (horizontal)
            out[i].setX(cursor);
        else
            out[i].setY(cursor);
        cursor += gap + extent(rects[i]);
    }
    return out;
}

QList<int> reorderStack(const QList<bool> &selected, int mode)
{
    const int n = int(selected.size());
    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    switch (mode) {
    case 0:
    case 1: {
        QList<int> sel, rest;
        for (int i : order)
            (selected[i] ? sel : rest).append(i);
        return mode == 0 ? rest + sel : sel + rest;
    }
    case 2:
        // Walking down from the top lets a selected block climb one place as a whole: with the
        // lowest two of four selected the order becomes 2, 0, 1, 3. A block already on top stays.
        for (int i = n - 2; i >= 0; --i) {
            if (selected[order[i]] && !selected[order[i + 1]])
                std::swap(order[i], order[i + 1]);
        }
        return order;
    case 3:
        // The mirror walk, from the bottom up: with the upper two of four selected the order
        // becomes 0, 2, 3, 1.
        for (int i = 1; i < n; ++i) {
            if (selected[order[i]] && !selected[order[i - 1]])
                std::swap(order[i], order[i - 1]);
        }
        return order;
    default:
        return order;
    }
}

} // namespace canvasarrange
