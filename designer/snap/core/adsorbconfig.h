#pragma once

#include <QtGlobal>
#include <QtGui/qrgb.h> // the colour type alone: inline helpers, nothing of Qt Gui is linked

// How the snap engine weighs its rules. Only CenterPreferred changes the arbitration; the
// others are recorded in the results of the rules that decide.
enum AdsorbStrategy : qint32 { GridOnly = 0, ObjectsOverGrid = 1, Balanced = 2, CenterPreferred = 3 };

// The tuning of one snap engine. All distances are scene pixels. A plain value, copied whole.
struct AdsorbConfig {
    bool gridEnabled = true;
    bool objectsEnabled = true;
    bool connectorEnabled = true;
    bool dynamicGuidesEnabled = true;
    bool equalSpacingEnabled = true;
    qint32 gridStep = 8;
    qint32 gridThreshold = 3;
    qint32 edgeThreshold = 5;   // an edge, or a centre on one axis, captures within this
    qint32 centerThreshold = 6; // centre-to-centre capture distance
    qint32 connectorThreshold = 8;
    double equalSpacingTolerance = 1.0; // largest deviation of a gap from the first gap of a row
    qint32 spatialCellSize = 200;
    qint32 spare1 = 1000; // carried, read by nothing
    qint32 moveThrottleMs = 16;
    bool showGuides = true;
    QRgb guideColor = qRgba(66, 133, 244, 255);
    qint32 spare2 = 1; // carried, read by nothing
    qint32 strategy = Balanced;

    static AdsorbConfig balancedPreset();
    static AdsorbConfig industrialPrecisionPreset();
    static AdsorbConfig loosePreset();

    bool operator==(const AdsorbConfig &o) const;
    bool operator!=(const AdsorbConfig &o) const { return !(*this == o); }
};
