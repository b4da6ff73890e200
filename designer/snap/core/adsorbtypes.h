#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

// The kind of one snap candidate, as bit values.
enum AdsorbMatchType : qint32 {
    LeftEdge = 2,
    RightEdge = 4,
    CenterX = 8,
    TopEdge = 16,
    BottomEdge = 32,
    CenterY = 64,
    CenterPoint = 128, // centre to centre; counts on both axes
    ConnectorEndpoint = 512,
};

// The target id of candidates that come from the canvas itself.
inline QString adsorbCanvasTargetId()
{
    return QStringLiteral("__canvas__");
}

struct AdsorbGuideLine {
    double position = 0; // x of a vertical line, y of a horizontal one
    bool vertical = false;
    qint32 type = 0; // the AdsorbMatchType that made it
};

// One way in which the dragged group could line up with something.
struct AdsorbMatchResult {
    static constexpr double kNoDistance = 3.4028234663852886e38; // largest float, as a double

    QString targetId;
    qint32 type = 0;
    double distanceX = kNoDistance;
    double distanceY = kNoDistance;
    double distance = kNoDistance;
    double offsetX = 0;
    double offsetY = 0;
    QList<AdsorbGuideLine> guideLines;
    qint64 timestamp = 0;
};

// The decision of one snap computation.
struct AdsorbFinalResult {
    double offsetX = 0;
    double offsetY = 0;
    bool snappedX = false;
    bool snappedY = false;
    AdsorbMatchResult matchX;
    AdsorbMatchResult matchY;
    QList<AdsorbGuideLine> guideLines;
    QString reason; // English diagnostic text; empty when nothing snapped
    qint32 strategy = 2;
    qint32 priority = 3; // 0 connector, 1 edges and centres, 2 equal spacing, 3 grid
    // Extra per-widget corrections of the equal-spacing rule, added after the common one.
    QHash<QString, QPointF> itemOffsets;
};

// The x and y corrections of the grid rule.
struct AdsorbGridSnap {
    double dx = 0;
    double dy = 0;
    bool snappedX = false;
    bool snappedY = false;
};
