/*
 * Turns widget instances into the compact JSON text that the clipboard carries, and back. Both
 * directions hand the plain fields and the actions to the project file's own JSON routines and
 * treat here what the clipboard form does differently: action parameters, properties and events
 * are nested objects. Writing merges the bindings of one event name into one entry; reading
 * accepts that entry as well as a bare array of actions. Reading reports no errors: what does not
 * fit is left out of the result.
 */
#include "clipboardformat.h"

#include "model/projectjson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace
{
const QString kSchema = QStringLiteral("peltra-FenTarn-widget-instances");

QJsonObject actionToJson(const EventAction &action)
{
    // The project file's form of an action, with the parameters nested instead of flattened.
    QJsonObject obj = eventActionToJson(action);
    // The keys are a list of their own, so members can be removed from obj while the loop runs.
    const QStringList keys = obj.keys();
    for (const QString &key : keys)
        if (key.startsWith(QLatin1String("_ap")))
            obj.remove(key);
    QJsonObject params;
    for (auto it = action.params.constBegin(); it != action.params.constEnd(); ++it)
        params.insert(it.key(), variantToJsonValue(it.value()));
    obj.insert(QStringLiteral("params"), params);
    return obj;
}

EventAction actionFromJson(const QJsonObject &obj)
{
    EventAction action = eventActionFromJson(obj);
    // Only the nested form belongs to the clipboard.
    action.params = jsonObjectToVariantMap(jsonObject(obj, QStringLiteral("params")));
    return action;
}
} // namespace

QJsonObject widgetInstanceToClipboardJson(const WidgetInstance &w)
{
    QJsonObject obj;
    writeWidgetInstanceFields(obj, w);
    QJsonObject properties;
    for (auto it = w.properties.constBegin(); it != w.properties.constEnd(); ++it)
        properties.insert(it.key(), variantToJsonValue(it.value()));
    obj.insert(QStringLiteral("properties"), properties);

    // One member per event name: a later binding of a name adds its actions after the earlier
    // one's instead of replacing them, so nothing copied is lost.
    QJsonObject events;
    for (const EventBinding &binding : w.events) {
        QJsonObject entry = events.value(binding.eventName).toObject();
        QJsonArray actions = entry.value(QStringLiteral("actions")).toArray();
        for (const EventAction &action : binding.actions)
            actions.append(actionToJson(action));
        // The first binding of a name decides the mode: with modes "a" and then "b" the merged
        // entry keeps "a". An empty mode is stored as "sequence" and counts as decided too.
        if (!entry.contains(QStringLiteral("executionMode")))
            entry.insert(QStringLiteral("executionMode"),
                         binding.executionMode.isEmpty() ? QStringLiteral("sequence") : binding.executionMode);
        // entry and actions are copies taken out of their containers, so both have to be put back
        // or the appended actions would be lost.
        entry.insert(QStringLiteral("actions"), actions);
        events.insert(binding.eventName, entry);
    }
    obj.insert(QStringLiteral("events"), events);
    return obj;
}

WidgetInstance widgetInstanceFromClipboardJson(const QJsonObject &obj)
{
    WidgetInstance w;
    readWidgetInstanceFields(obj, w);
    w.properties = jsonObjectToVariantMap(jsonObject(obj, QStringLiteral("properties")));

    const QJsonObject events = jsonObject(obj, QStringLiteral("events"));
    // QJsonObject holds its members sorted by key, so the bindings come back in name order,
    // whatever order they were copied in.
    for (auto it = events.constBegin(); it != events.constEnd(); ++it) {
        EventBinding binding;
        binding.eventName = it.key();
        binding.executionMode = QStringLiteral("sequence");
        QJsonArray actions;
        if (it.value().isArray()) {
            // The older form: the event maps straight to its actions.
            actions = it.value().toArray();
        } else {
            const QJsonObject entry = it.value().toObject();
            binding.executionMode = jsonText(entry, QStringLiteral("executionMode"), QStringLiteral("sequence"));
            actions = jsonArray(entry, QStringLiteral("actions"));
        }
        for (const QJsonValue &value : std::as_const(actions))
            if (value.isObject())
                binding.actions.append(actionFromJson(value.toObject()));
        // An event without a single action object leaves no binding behind.
        if (!binding.actions.isEmpty())
            w.events.append(binding);
    }
    return w;
}

QByteArray widgetInstancesToClipboard(const QList<WidgetInstance> &instances)
{
    QJsonArray widgets;
    for (const WidgetInstance &w : instances)
        widgets.append(widgetInstanceToClipboardJson(w));
    QJsonObject doc;
    doc.insert(QStringLiteral("schema"), kSchema);
    doc.insert(QStringLiteral("version"), 1);
    doc.insert(QStringLiteral("widgets"), widgets);
    return QJsonDocument(doc).toJson(QJsonDocument::Compact);
}

QList<WidgetInstance> widgetInstancesFromClipboard(const QByteArray &bytes)
{
    QList<WidgetInstance> result;
    // Bytes that do not parse give a null document, which the isObject test turns away together
    // with a top-level array.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return result;
    const QJsonObject root = doc.object();
    // The schema text alone decides whether the widgets are read; the version has no say.
    if (root.value(QStringLiteral("schema")).toString() != kSchema)
        return result;
    for (const QJsonValue &value : jsonArray(root, QStringLiteral("widgets"))) {
        if (!value.isObject())
            continue;
        WidgetInstance w = widgetInstanceFromClipboardJson(value.toObject());
        if (!w.widgetId.isEmpty())
            result.append(w);
    }
    return result;
}
