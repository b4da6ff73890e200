#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// One widget as the snap engine sees it: a plain copy, taken from the canvas when needed.
struct SnapItem {
    QString instanceId;
    QString widgetId;
    QRectF rect; // the widget's own rectangle in scene coordinates, without handle margins
    int zOrder = 0;
    bool isLocked = false;
    bool isHidden = false;
    bool visible = true;

    // Locked, hidden and invisible widgets neither drag nor attract.
    bool isSnapTarget() const { return !isLocked && !isHidden && visible; }
};

// Where the engine reads the current state of the widgets and the canvas. The engine holds
// instance ids only; an id that no longer resolves is a widget that has gone.
class SnapItemSource
{
  public:
    virtual ~SnapItemSource() = default;
    virtual std::optional<SnapItem> snapItem(const QString &instanceId) const = 0;
    virtual QSizeF canvasSize() const = 0;
};
