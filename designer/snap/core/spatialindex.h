#pragma once

#include "snap/core/snapitem.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <limits>

// A uniform-grid index of widget rectangles, keyed by instance id, so a drag compares against
// the neighbours of the dragged group instead of every widget of the screen. Not a QObject:
// it holds copies, never pointers to canvas items.
class SpatialIndex
{
  public:
    static constexpr int kMinCellSize = 10;
    // A rectangle spanning more cells than this is kept in one list that every query reads,
    // so a huge or far-flung rectangle costs neither memory nor a long walk.
    static constexpr qint64 kMaxCellsPerRect = 16384;

    explicit SpatialIndex(int cellSize = 200);

    // Column in the high 32 bits, row in the low 32 bits, each with its two's-complement bits.
    static quint64 cellKey(qint32 column, qint32 row);

    // Keys of every cell the rectangle touches (right and bottom inclusive), columns outer and
    // rows inner, both ascending. Empty for a rectangle with a non-finite coordinate and for one
    // spanning more than kMaxCellsPerRect cells; indices beyond the int32 range are clamped.
    QList<quint64> cellsForRect(const QRectF &rect) const;

    // Enters the item under every cell of its rectangle; an indexed id is removed first, so
    // this also updates. Returns false, leaving the id unindexed, for an empty id or a
    // rectangle with a non-finite coordinate.
    bool insertItem(const SnapItem &item);
    void removeItem(const QString &instanceId);
    bool updateItem(const SnapItem &item);
    // updateItem of each, in order, with one pass over each cell the old entries were in
    // instead of one per item: the same entries, cell order and insertion order result.
    void updateItems(const QList<SnapItem> &items);

    // Every indexed item that shares a cell with rect, once, except those in exclude and those
    // locked, hidden or invisible: cell by cell in the order of cellsForRect, within a cell in
    // the order of insertion; rectangles kept outside the cells follow in insertion order.
    QList<SnapItem> query(const QRectF &rect, const QSet<QString> &exclude = {}) const;

    void clear();
    // Below kMinCellSize becomes kMinCellSize; a change re-enters every item in insertion order.
    void setCellSize(int size);
    int cellSize() const { return m_cellSize; }

    bool contains(const QString &instanceId) const { return m_entries.contains(instanceId); }
    int count() const { return int(m_entries.size()); }
    // The ids entered under one cell, in their order there.
    QStringList cellEntries(quint64 key) const { return m_cells.value(key); }
    int cellCount() const { return int(m_cells.size()); }

  private:
    struct CellSpan {
        bool valid = false;
        qint64 c0 = 0, c1 = -1, r0 = 0, r1 = -1;
        // Each side is up to 2^32 cells, so the product of two can pass the range of qint64:
        // it saturates at the largest qint64 instead.
        qint64 cellCount() const
        {
            if (!valid)
                return 0;
            const qint64 w = c1 - c0 + 1, h = r1 - r0 + 1;
            constexpr qint64 most = std::numeric_limits<qint64>::max();
            return w > most / h ? most : w * h;
        }
        bool overlaps(const CellSpan &o) const
        {
            return valid && o.valid && c0 <= o.c1 && o.c0 <= c1 && r0 <= o.r1 && o.r0 <= r1;
        }
    };
    struct Entry {
        SnapItem item;
        CellSpan span;
        quint64 seq = 0;
        bool wide = false; // kept in m_wide, not in cells
    };

    CellSpan spanOf(const QRectF &rect) const;
    static bool wideSpan(const CellSpan &span) { return span.cellCount() > kMaxCellsPerRect; }
    static QList<quint64> keysOf(const CellSpan &span);
    // Takes the ids that gone accepts out of the cells of keys; a cell left empty goes.
    template <typename Keys, typename Gone> void eraseFromCells(const Keys &keys, const Gone &gone);

    QHash<quint64, QStringList> m_cells;
    QHash<QString, Entry> m_entries;
    QStringList m_wide;
    quint64 m_nextSeq = 0;
    int m_cellSize;
};
