#pragma once

#include "model/widgetinstance.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The name of a copied screen: "<base>_copy", else "<base>_copy_2", "_3", ...; the base is the
// trimmed name, "Screen" when blank.
QString uniqueScreenName(const QString &sourceName, const QSet<QString> &takenNames);

// Rescales position and size (and the "x", "y", "width", "height" properties that hold numbers)
// rounding half away from zero; sizes stay at least 1, property positions at least 0.
void scaleWidgetInstance(WidgetInstance &instance, double sx, double sy);
void scaleWidgetInstances(QList<WidgetInstance> &instances, double sx, double sy);

// The initial value of a new variable: "" for "string", false for "boolean", an empty list for
// "list", 0.0 for anything else.
QVariant defaultValueForType(const QString &type);

// Trimmed, "value" when blank, with a leading "$".
QString normalizedVariableName(const QString &name);

// The 13 keys of a new notification panel's configuration for its size.
QVariantMap defaultNotificationPanelConfig(int width, int height);
