/*
 * Converts the snapping switches to and from JSON and compares them. Reading starts from a default
 * object and checks each value's type before taking it, so one bad key does not affect the others.
 * The key strings in the reader and the writer have to stay identical, or a saved value would come
 * back as its default.
 */
#include "snap/core/snapsettings.h"

#include <cmath>
#include <limits>

namespace
{

bool readBool(const QJsonObject &obj, const char *key, bool fallback)
{
    // A missing key gives an undefined value, which is not a bool and so takes the fallback too.
    const QJsonValue v = obj.value(QLatin1String(key));
    return v.isBool() ? v.toBool() : fallback;
}

// A whole JSON number within the int range; anything else (12.5, "12", 1e12) is the fallback.
int readWholeInt(const QJsonObject &obj, const char *key, int fallback)
{
    const QJsonValue v = obj.value(QLatin1String(key));
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    // The range is checked before the cast, since converting an out-of-range double to int is
    // undefined.
    if (!std::isfinite(d) || std::floor(d) != d || d < double(std::numeric_limits<int>::min()) ||
        d > double(std::numeric_limits<int>::max()))
        return fallback;
    return int(d);
}

} // namespace

SnapSettings SnapSettings::fromJson(const QJsonObject &obj)
{
    const SnapSettings def;
    SnapSettings s;
    s.enabled = readBool(obj, "enabled", def.enabled);
    s.gridSize = readWholeInt(obj, "gridSize", def.gridSize);
    s.snapThreshold = readWholeInt(obj, "snapThreshold", def.snapThreshold);
    s.showGrid = readBool(obj, "showGrid", def.showGrid);
    s.snapToGrid = readBool(obj, "snapToGrid", def.snapToGrid);
    s.snapToObjects = readBool(obj, "snapToObjects", def.snapToObjects);
    s.snapProximity = readBool(obj, "snapProximity", def.snapProximity);
    // Catches whole numbers that parsed well but are too small: 0 or -4 becomes 8. The grid rule
    // divides by this step.
    if (s.gridSize < 1)
        s.gridSize = def.gridSize;
    if (s.snapThreshold < 1)
        s.snapThreshold = def.snapThreshold;
    return s;
}

QJsonObject SnapSettings::toJson() const
{
    QJsonObject obj;
    obj.insert(QStringLiteral("enabled"), enabled);
    obj.insert(QStringLiteral("gridSize"), gridSize);
    obj.insert(QStringLiteral("snapThreshold"), snapThreshold);
    obj.insert(QStringLiteral("showGrid"), showGrid);
    obj.insert(QStringLiteral("snapToGrid"), snapToGrid);
    obj.insert(QStringLiteral("snapToObjects"), snapToObjects);
    obj.insert(QStringLiteral("snapProximity"), snapProximity);
    return obj;
}

bool SnapSettings::operator==(const SnapSettings &o) const
{
    return enabled == o.enabled && gridSize == o.gridSize && snapThreshold == o.snapThreshold &&
           showGrid == o.showGrid && snapToGrid == o.snapToGrid && snapToObjects == o.snapToObjects &&
           snapProximity == o.snapProximity;
}
