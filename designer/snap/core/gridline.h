#pragma once

#include <QtGlobal>

#include <cmath>
#include <optional>

// The grid line nearest to v on a grid of the given step (> 0), halves away from zero, formed in
// integers so that the line is exact; nothing for values too far out to round safely.
inline std::optional<double> nearestGridLine(double v, int step)
{
    const double q = v / step;
    if (!std::isfinite(q) || std::abs(q) > 1e15)
        return std::nullopt;
    return double(qint64(std::round(q)) * qint64(step));
}
