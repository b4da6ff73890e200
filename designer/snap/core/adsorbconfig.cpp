/*
 * Supplies the three ready-made snap tunings and the field-by-field comparison; a preset is the
 * member defaults, with some values replaced where it differs.
 */
#include "snap/core/adsorbconfig.h"

AdsorbConfig AdsorbConfig::balancedPreset()
{
    return AdsorbConfig();
}

AdsorbConfig AdsorbConfig::industrialPrecisionPreset()
{
    // What is not set here, such as the 16 ms move throttle, keeps its default.
    AdsorbConfig c;
    c.gridStep = 4;
    c.gridThreshold = 2;
    c.edgeThreshold = 2;
    c.centerThreshold = 3;
    c.connectorThreshold = 5;
    c.equalSpacingTolerance = 0.5;
    return c;
}

AdsorbConfig AdsorbConfig::loosePreset()
{
    AdsorbConfig c;
    c.gridStep = 16;
    c.gridThreshold = 6;
    c.edgeThreshold = 10;
    c.centerThreshold = 12;
    c.connectorThreshold = 12;
    c.equalSpacingTolerance = 2.0;
    c.moveThrottleMs = 33;
    // The engine tests only for CenterPreferred, so this value does not switch object snapping
    // off; it is passed on in the results.
    c.strategy = GridOnly;
    return c;
}

bool AdsorbConfig::operator==(const AdsorbConfig &o) const
{
    // A new field must be added here too, or configurations differing only in it compare equal.
    return gridEnabled == o.gridEnabled && objectsEnabled == o.objectsEnabled &&
           connectorEnabled == o.connectorEnabled && dynamicGuidesEnabled == o.dynamicGuidesEnabled &&
           equalSpacingEnabled == o.equalSpacingEnabled && gridStep == o.gridStep && gridThreshold == o.gridThreshold &&
           edgeThreshold == o.edgeThreshold && centerThreshold == o.centerThreshold &&
           connectorThreshold == o.connectorThreshold && equalSpacingTolerance == o.equalSpacingTolerance &&
           spatialCellSize == o.spatialCellSize && spare1 == o.spare1 && moveThrottleMs == o.moveThrottleMs &&
           showGuides == o.showGuides && guideColor == o.guideColor && spare2 == o.spare2 && strategy == o.strategy;
}
