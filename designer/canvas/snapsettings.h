#pragma once

#include <QJsonObject>

// The user's grid and snapping switches, kept per user and copied into every open scene.
struct SnapSettings {
    bool enabled = true; // the scene's own snapping and drag guides
    int gridSize = 8;
    int snapThreshold = 5;
    bool showGrid = false;
    bool snapToGrid = true;
    bool snapToObjects = true;
    bool snapProximity = true;

    // Never fails: a missing key or a value of the wrong type keeps the default; gridSize and
    // snapThreshold come back at least 1.
    static SnapSettings fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;

    bool operator==(const SnapSettings &o) const
    {
        return enabled == o.enabled && gridSize == o.gridSize && snapThreshold == o.snapThreshold &&
               showGrid == o.showGrid && snapToGrid == o.snapToGrid && snapToObjects == o.snapToObjects &&
               snapProximity == o.snapProximity;
    }
};
