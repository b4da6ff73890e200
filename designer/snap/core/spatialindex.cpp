/*
 * Finds the widgets near a rectangle without testing them all, by listing their ids under the
 * fixed-size grid cells they touch. Each entry keeps a copy of its widget, the cell span it was
 * filed under and a sequence number. Rectangles covering too many cells go to a separate wide
 * list, which queries check in addition to the cells. Cells, wide list and entries have to change
 * together, because removal relies on the stored span to find the ids again.
 */
#include "snap/core/spatialindex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// Floor, not truncation, keeps both sides of zero apart: with cells of 100, -1 falls in cell -1
// and 1 in cell 0.
qint64 cellIndex(double coord, int cellSize)
{
    // Clamped before the conversion: a float-to-int conversion out of range is undefined.
    const double c = std::floor(coord / cellSize);
    constexpr double lo = double(std::numeric_limits<qint32>::min());
    constexpr double hi = double(std::numeric_limits<qint32>::max());
    return qint64(std::clamp(c, lo, hi));
}

} // namespace

SpatialIndex::SpatialIndex(int cellSize) : m_cellSize(std::max(cellSize, kMinCellSize)) {}

quint64 SpatialIndex::cellKey(qint32 column, qint32 row)
{
    // The row passes through quint32 first, since a negative row widened directly would fill the
    // upper half with ones and erase the column. Column 1, row -1 gives 0x00000001FFFFFFFF.
    return (quint64(quint32(column)) << 32) | quint64(quint32(row));
}

SpatialIndex::CellSpan SpatialIndex::spanOf(const QRectF &rect) const
{
    CellSpan s;
    // Checking the sums also catches a far edge that overflows to infinity. The min and max below
    // accept negative widths and heights.
    const double l = rect.left(), t = rect.top(), r = rect.left() + rect.width(), b = rect.top() + rect.height();
    if (!std::isfinite(l) || !std::isfinite(t) || !std::isfinite(r) || !std::isfinite(b))
        return s;
    s.c0 = cellIndex(std::min(l, r), m_cellSize);
    s.c1 = cellIndex(std::max(l, r), m_cellSize);
    s.r0 = cellIndex(std::min(t, b), m_cellSize);
    s.r1 = cellIndex(std::max(t, b), m_cellSize);
    s.valid = true;
    return s;
}

QList<quint64> SpatialIndex::keysOf(const CellSpan &span)
{
    QList<quint64> keys;
    if (!span.valid || wideSpan(span))
        return keys;
    keys.reserve(span.cellCount());
    for (qint64 c = span.c0; c <= span.c1; ++c)
        for (qint64 r = span.r0; r <= span.r1; ++r)
            keys.append(cellKey(qint32(c), qint32(r)));
    return keys;
}

QList<quint64> SpatialIndex::cellsForRect(const QRectF &rect) const
{
    return keysOf(spanOf(rect));
}

template <typename Keys, typename Gone> void SpatialIndex::eraseFromCells(const Keys &keys, const Gone &gone)
{
    for (quint64 key : keys) {
        auto cell = m_cells.find(key);
        if (cell == m_cells.end())
            continue;
        cell->removeIf(gone);
        if (cell->isEmpty())
            m_cells.erase(cell);
    }
}

bool SpatialIndex::insertItem(const SnapItem &item)
{
    // Comes before the checks, so a widget whose new rectangle is rejected also loses its old
    // entry.
    removeItem(item.instanceId);
    if (item.instanceId.isEmpty())
        return false;
    Entry e;
    e.span = spanOf(item.rect);
    if (!e.span.valid)
        return false;
    e.item = item;
    e.seq = m_nextSeq++;
    e.wide = wideSpan(e.span);
    if (e.wide) {
        m_wide.append(item.instanceId);
    } else {
        for (quint64 key : keysOf(e.span))
            m_cells[key].append(item.instanceId);
    }
    m_entries.insert(item.instanceId, e);
    return true;
}

void SpatialIndex::removeItem(const QString &instanceId)
{
    const auto it = m_entries.constFind(instanceId);
    if (it == m_entries.constEnd())
        return;
    // Uses the span stored at insertion, as the widget may have moved since.
    if (it->wide)
        m_wide.removeAll(instanceId);
    else
        eraseFromCells(keysOf(it->span), [&instanceId](const QString &id) { return id == instanceId; });
    m_entries.erase(it);
}

bool SpatialIndex::updateItem(const SnapItem &item)
{
    removeItem(item.instanceId);
    return insertItem(item);
}

void SpatialIndex::updateItems(const QList<SnapItem> &items)
{
    QSet<QString> gone;
    QSet<quint64> cells;
    bool wide = false;
    // Gathers the touched cells first so that each is filtered once, however many moved widgets it
    // holds. An id listed twice is no longer found the second time, and the insertions below let
    // its last copy win.
    for (const SnapItem &item : items) {
        const auto it = m_entries.constFind(item.instanceId);
        if (it == m_entries.constEnd())
            continue;
        gone.insert(item.instanceId);
        if (it->wide)
            wide = true;
        else
            for (quint64 key : keysOf(it->span))
                cells.insert(key);
        m_entries.erase(it);
    }
    if (!gone.isEmpty()) {
        const auto isGone = [&gone](const QString &id) { return gone.contains(id); };
        eraseFromCells(std::as_const(cells), isGone);
        if (wide)
            m_wide.removeIf(isGone);
    }
    for (const SnapItem &item : items)
        insertItem(item);
}

QList<SnapItem> SpatialIndex::query(const QRectF &rect, const QSet<QString> &exclude) const
{
    QList<SnapItem> result;
    const CellSpan span = spanOf(rect);
    if (!span.valid || m_entries.isEmpty())
        return result;
    QSet<QString> seen;
    // A widget is listed in each cell it touches, so seen keeps it from being returned twice.
    auto take = [&](const QString &id) {
        if (id.isEmpty() || exclude.contains(id) || seen.contains(id))
            return;
        const auto it = m_entries.constFind(id);
        if (it == m_entries.constEnd() || !it->item.isSnapTarget())
            return;
        seen.insert(id);
        result.append(it->item);
    };

    if (wideSpan(span)) {
        // Too many cells to walk: read every entry, in insertion order.
        QList<const Entry *> all;
        all.reserve(m_entries.size());
        for (const Entry &e : m_entries)
            if (e.span.overlaps(span))
                all.append(&e);
        std::sort(all.begin(), all.end(), [](const Entry *a, const Entry *b) { return a->seq < b->seq; });
        for (const Entry *e : all)
            take(e->item.instanceId);
        return result;
    }

    for (quint64 key : keysOf(span)) {
        const auto cell = m_cells.constFind(key);
        if (cell == m_cells.constEnd())
            continue;
        for (const QString &id : *cell)
            take(id);
    }
    // Wide widgets are in no cell, so they are matched by span here. As with the cells, sharing a
    // cell is enough; the rectangles themselves need not intersect.
    for (const QString &id : m_wide) {
        const auto it = m_entries.constFind(id);
        if (it != m_entries.constEnd() && it->span.overlaps(span))
            take(id);
    }
    return result;
}

void SpatialIndex::clear()
{
    m_cells.clear();
    m_entries.clear();
    m_wide.clear();
}

void SpatialIndex::setCellSize(int size)
{
    size = std::max(size, kMinCellSize);
    if (size == m_cellSize)
        return;
    QList<SnapItem> items;
    {
        // The pointers lead into m_entries and are used up before clear() empties it; items holds
        // copies. Refiling in sequence order keeps the widgets' relative order, and the new size
        // must be set first because insertItem computes spans from it.
        QList<const Entry *> ordered;
        ordered.reserve(m_entries.size());
        for (const Entry &e : m_entries)
            ordered.append(&e);
        std::sort(ordered.begin(), ordered.end(), [](const Entry *a, const Entry *b) { return a->seq < b->seq; });
        for (const Entry *e : ordered)
            items.append(e->item);
    }
    m_cellSize = size;
    clear();
    for (const SnapItem &item : items)
        insertItem(item);
}
