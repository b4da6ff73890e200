#pragma once

#include "model/widgetinstance.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

// Copied widget instances travel through the system clipboard as one compact JSON document under
// this MIME type, so two running designers can exchange widgets.
inline constexpr const char *kWidgetInstancesMimeType = "application/x-peltra-FenTarn-widget-instances";

// The document: {"schema", "version": 1, "widgets": [...]}, one element per instance in list order.
QByteArray widgetInstancesToClipboard(const QList<WidgetInstance> &instances);
// The instances of a document; empty for bytes that are not such a document. Elements without a
// widget type id are dropped. Never fails.
QList<WidgetInstance> widgetInstancesFromClipboard(const QByteArray &bytes);

// One element: the instance's fields, "properties" as a nested object and "events" keyed by event
// name. Actions keep every field the project file keeps ("logValue", "conditionalValues"); two
// bindings of one event name are written as one, their actions in list order.
QJsonObject widgetInstanceToClipboardJson(const WidgetInstance &instance);
// Starts from a default instance; a member that is missing or of another type keeps its default.
// Numbers count only when whole and within 32 bits.
WidgetInstance widgetInstanceFromClipboardJson(const QJsonObject &object);
