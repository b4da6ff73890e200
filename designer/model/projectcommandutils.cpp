/*
 * Small helpers behind project edits: unique screen names, rescaling of widgets, and starting
 * values for new variables and panels. Scaling runs each coordinate through one rounding function,
 * which keeps results in the int range, and then applies the same factors to matching entries in
 * the property map.
 */
#include "projectcommandutils.h"

#include <cmath>
#include <limits>

QString uniqueScreenName(const QString &sourceName, const QSet<QString> &takenNames)
{
    QString base = sourceName.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("Screen");
    const QString first = QStringLiteral("%1_copy").arg(base);
    if (!takenNames.contains(first))
        return first;
    // Ends because the set of taken names is finite; counting starts at 2, as the plain suffix
    // stands for the first copy.
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1_copy_%2").arg(base).arg(n);
        if (!takenNames.contains(candidate))
            return candidate;
    }
}

namespace
{
int roundAway(double value)
{
    const double r = value >= 0 ? value + 0.5 : value - 0.5;
    // Out-of-range products saturate instead of overflowing the conversion.
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(std::trunc(r));
}

// Changes a property only if it exists and reads as a finite number, so a missing key is not added
// and other text stays as it is. The result is stored as an int, whatever numeric type was there.
void scaleProperty(QVariantMap &properties, const QString &key, double factor, int minimum)
{
    auto it = properties.find(key);
    if (it == properties.end())
        return;
    bool ok = false;
    const double value = it.value().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return;
    it.value() = qMax(minimum, roundAway(value * factor));
}
} // namespace

void scaleWidgetInstance(WidgetInstance &w, double sx, double sy)
{
    // Besides saving work, this leaves the property values with their types, which scaling would
    // turn into ints.
    if (sx == 1.0 && sy == 1.0)
        return;
    w.x = roundAway(w.x * sx);
    w.y = roundAway(w.y * sy);
    // Keeps a strongly shrunk widget from vanishing: width 3 at factor 0.1 gives 0.3, rounds to 0
    // and is raised to 1.
    w.width = qMax(1, roundAway(w.width * sx));
    w.height = qMax(1, roundAway(w.height * sy));
    // The properties scale from their own values, not from the fields above, and unlike the x and
    // y fields they are held at 0 or more.
    scaleProperty(w.properties, QStringLiteral("x"), sx, 0);
    scaleProperty(w.properties, QStringLiteral("width"), sx, 1);
    scaleProperty(w.properties, QStringLiteral("y"), sy, 0);
    scaleProperty(w.properties, QStringLiteral("height"), sy, 1);
}

void scaleWidgetInstances(QList<WidgetInstance> &instances, double sx, double sy)
{
    for (WidgetInstance &w : instances)
        scaleWidgetInstance(w, sx, sy);
}

QVariant defaultValueForType(const QString &type)
{
    if (type == QLatin1String("string"))
        return QString();
    if (type == QLatin1String("boolean"))
        return false;
    if (type == QLatin1String("list"))
        return QVariantList();
    return 0.0;
}

QString normalizedVariableName(const QString &name)
{
    QString n = name.trimmed();
    if (n.isEmpty())
        n = QStringLiteral("value");
    // An existing leading $ is kept, so applying the function twice changes nothing: speed and
    // $speed both give $speed.
    if (!n.startsWith(QLatin1Char('$')))
        n.prepend(QLatin1Char('$'));
    return n;
}

QVariantMap defaultNotificationPanelConfig(int width, int height)
{
    return QVariantMap{
        {QStringLiteral("width"), width},
        {QStringLiteral("height"), height},
        {QStringLiteral("slide_direction"), QStringLiteral("top")},
        {QStringLiteral("bg_color"), QStringLiteral("#1a1a2e")},
        {QStringLiteral("bg_opa"), 240},
        {QStringLiteral("border_color"), QStringLiteral("#3498db")},
        {QStringLiteral("border_width"), 0},
        {QStringLiteral("radius"), 0},
        {QStringLiteral("show_handle"), true},
        {QStringLiteral("handle_color"), QStringLiteral("#7f8c8d")},
        {QStringLiteral("handle_width"), 40},
        {QStringLiteral("handle_height"), 5},
        {QStringLiteral("anim_duration"), 280},
    };
}
