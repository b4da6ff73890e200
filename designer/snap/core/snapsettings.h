#pragma once

#include <QJsonObject>

// The designer's per-user grid and snapping switches; each canvas scene keeps a copy.
struct SnapSettings {
    bool enabled = true; // the scene's own snapping and guides; never reaches the snap engine
    int gridSize = 8;
    int snapThreshold = 5;
    bool showGrid = false;
    bool snapToGrid = true;
    bool snapToObjects = true;
    bool snapProximity = true; // object snapping is on when this or snapToObjects is

    // Never fails: missing keys and values of the wrong type keep their defaults, and the
    // result always has gridSize >= 1 and snapThreshold >= 1.
    static SnapSettings fromJson(const QJsonObject &obj);
    // All seven keys, values as they are.
    QJsonObject toJson() const;

    bool operator==(const SnapSettings &o) const;
    bool operator!=(const SnapSettings &o) const { return !(*this == o); }
};
