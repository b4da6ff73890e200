/*
 * Turns the snap settings into a JSON object and back. Reading starts from the struct's defaults,
 * lets a key replace its field only if the value has the right type, and then corrects numbers
 * below 1. Both directions must use the same key names, or a saved setting comes back as its
 * default.
 */
#include "canvas/snapsettings.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

namespace
{

bool readBool(const QJsonObject &obj, const char *key, bool fallback)
{
    const QJsonValue v = obj.value(QLatin1String(key));
    return v.isBool() ? v.toBool() : fallback;
}

// Only a whole number in the int range counts; 12.5 or "12" keep the default.
int readInt(const QJsonObject &obj, const char *key, int fallback)
{
    const QJsonValue v = obj.value(QLatin1String(key));
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    // The range is tested before the cast, since converting a double that does not fit into int is
    // undefined behaviour.
    if (!std::isfinite(d) || std::floor(d) != d || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(d);
}

} // namespace

SnapSettings SnapSettings::fromJson(const QJsonObject &obj)
{
    SnapSettings s;
    s.enabled = readBool(obj, "enabled", s.enabled);
    s.gridSize = readInt(obj, "gridSize", s.gridSize);
    s.snapThreshold = readInt(obj, "snapThreshold", s.snapThreshold);
    s.showGrid = readBool(obj, "showGrid", s.showGrid);
    s.snapToGrid = readBool(obj, "snapToGrid", s.snapToGrid);
    s.snapToObjects = readBool(obj, "snapToObjects", s.snapToObjects);
    s.snapProximity = readBool(obj, "snapProximity", s.snapProximity);
    // readInt accepts 0 or -4 as whole numbers, so they are caught here and become 8, not 1.
    if (s.gridSize < 1)
        s.gridSize = 8;
    if (s.snapThreshold < 1)
        s.snapThreshold = 5;
    return s;
}

QJsonObject SnapSettings::toJson() const
{
    return QJsonObject{{QStringLiteral("enabled"), enabled},
                       {QStringLiteral("gridSize"), gridSize},
                       {QStringLiteral("snapThreshold"), snapThreshold},
                       {QStringLiteral("showGrid"), showGrid},
                       {QStringLiteral("snapToGrid"), snapToGrid},
                       {QStringLiteral("snapToObjects"), snapToObjects},
                       {QStringLiteral("snapProximity"), snapProximity}};
}
