/*
 * Answers the snap engine's queries from a hash and a canvas size that tests may change between
 * calls.
 */
#pragma once

#include "snap/core/snapitem.h"

#include <QHash>
#include <QPointF>

// A canvas of plain records: what the engine reads instead of a scene.
class FakeSnapSource : public SnapItemSource
{
  public:
    QHash<QString, SnapItem> items;
    QSizeF canvas{800, 480};

    std::optional<SnapItem> snapItem(const QString &id) const override
    {
        const auto it = items.constFind(id);
        if (it == items.constEnd())
            return std::nullopt;
        return *it;
    }
    QSizeF canvasSize() const override { return canvas; }

    // Reusing an id overwrites its record. The reference lets callers set further fields in place,
    // but a later insertion may invalidate it.
    SnapItem &add(const QString &id, const QRectF &rect)
    {
        SnapItem s;
        s.instanceId = id;
        s.widgetId = QStringLiteral("lv_button_basic");
        s.rect = rect;
        return items[id] = s;
    }
};
