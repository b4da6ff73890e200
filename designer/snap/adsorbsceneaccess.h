#pragma once

#include "snap/core/snapitem.h"

#include <QObject>
#include <QPointF>

// What the snap engine needs of the scene it serves. The canvas scene implements it; the
// engine keeps instance ids and asks again each time, so a deleted item is simply not found.
class AdsorbSceneAccess : public SnapItemSource
{
  public:
    // The canvas item of an instance id, or null.
    virtual QObject *itemForInstance(const QString &instanceId) const = 0;
    // The record of a canvas item (its instance id, type, own rectangle and flags); nothing for
    // null or for an object that is not a canvas item.
    virtual std::optional<SnapItem> snapItemOf(const QObject *item) const = 0;
    // Puts an item's top-left corner at a scene position (a cancelled drag).
    virtual void moveItemTo(QObject *item, const QPointF &topLeft) = 0;

    std::optional<SnapItem> snapItem(const QString &instanceId) const override
    {
        return snapItemOf(itemForInstance(instanceId));
    }
};
