#include "eventbinding.h"

#include "jsontextwriter.h"
#include "jsontreebuilder.h"
#include "projectjson.h"

#include <QJsonArray>
#include <QVarLengthArray>

#include <algorithm>

bool ConditionalValue::operator==(const ConditionalValue &o) const
{
    return condition == o.condition && value == o.value && label == o.label;
}

bool EventAction::operator==(const EventAction &o) const
{
    return id == o.id && type == o.type && label == o.label && targetId == o.targetId && targetName == o.targetName &&
           method == o.method && params == o.params && code == o.code && condition == o.condition &&
           delayMs == o.delayMs && enabled == o.enabled && logValue == o.logValue &&
           conditionalValues == o.conditionalValues;
}

bool EventBinding::operator==(const EventBinding &o) const
{
    return eventName == o.eventName && executionMode == o.executionMode && actions == o.actions;
}

QList<EventBinding> eventBindingsFromJson(const QJsonObject &events)
{
    QList<EventBinding> result;
    for (auto it = events.begin(); it != events.end(); ++it) {
        EventBinding binding;
        binding.eventName = it.key();
        QJsonArray actions;
        if (it.value().isArray()) {
            // Older short form: the member holds the actions array itself.
            actions = it.value().toArray();
        } else {
            const QJsonObject obj = it.value().toObject();
            binding.executionMode = jsonText(obj, QStringLiteral("executionMode"), QStringLiteral("sequence"));
            actions = jsonArray(obj, QStringLiteral("actions"));
        }
        for (const QJsonValue &a : actions) {
            if (a.isObject())
                binding.actions.append(eventActionFromJson(a.toObject()));
        }
        if (!binding.eventName.isEmpty() && !binding.actions.isEmpty())
            result.append(binding);
    }
    return result;
}

template <class Writer> void writeEventBindings(Writer &out, const QList<EventBinding> &bindings)
{
    // One member per event name, in name order; as in an object, a later binding of a name
    // takes the place of an earlier one.
    QVarLengthArray<const EventBinding *, 8> kept;
    for (const EventBinding &binding : bindings) {
        if (!binding.eventName.isEmpty() && !binding.actions.isEmpty())
            kept.append(&binding);
    }
    if (kept.size() > 1)
        std::stable_sort(kept.begin(), kept.end(),
                         [](const EventBinding *a, const EventBinding *b) { return a->eventName < b->eventName; });
    out.beginObject();
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const EventBinding &binding = *kept[i];
        if (i + 1 < kept.size() && kept[i + 1]->eventName == binding.eventName)
            continue;
        out.key(binding.eventName);
        out.beginObject();
        out.key(QLatin1String("actions"));
        out.beginArray();
        for (const EventAction &a : binding.actions)
            writeEventAction(out, a);
        out.endArray();
        out.key(QLatin1String("executionMode"));
        if (binding.executionMode.isEmpty())
            out.text(QLatin1String("sequence"));
        else
            out.text(binding.executionMode);
        out.endObject();
    }
    out.endObject();
}

template void writeEventBindings<JsonTextWriter>(JsonTextWriter &, const QList<EventBinding> &);
template void writeEventBindings<JsonTreeBuilder>(JsonTreeBuilder &, const QList<EventBinding> &);

QJsonObject eventBindingsToJson(const QList<EventBinding> &bindings)
{
    return documentOf(bindings, writeEventBindings<JsonTreeBuilder>);
}

EventAction eventActionFromJson(const QJsonObject &obj)
{
    EventAction a;
    a.id = jsonText(obj, QStringLiteral("id"));
    a.type = jsonText(obj, QStringLiteral("type"));
    a.label = jsonText(obj, QStringLiteral("label"));
    a.targetId = jsonText(obj, QStringLiteral("targetId"));
    a.targetName = jsonText(obj, QStringLiteral("targetName"));
    a.method = jsonText(obj, QStringLiteral("method"));
    readFlattenedMap(obj, QLatin1String("_ap"), a.params);
    if (a.params.isEmpty())
        a.params = jsonObjectToVariantMap(jsonObject(obj, QStringLiteral("params")));
    a.code = jsonText(obj, QStringLiteral("code"));
    a.condition = jsonText(obj, QStringLiteral("condition"));
    a.delayMs = jsonInt(obj, QStringLiteral("delayMs"), 0);
    a.enabled = jsonBool(obj, QStringLiteral("enabled"), true);
    a.logValue = jsonBool(obj, QStringLiteral("logValue"), false);
    for (const QJsonValue &e : jsonArray(obj, QStringLiteral("conditionalValues"))) {
        const QJsonObject c = e.toObject();
        ConditionalValue cv;
        cv.condition = jsonText(c, QStringLiteral("condition"));
        cv.value = jsonText(c, QStringLiteral("value"));
        cv.label = jsonText(c, QStringLiteral("label"));
        a.conditionalValues.append(cv);
    }
    return a;
}

template <class Writer> void writeEventAction(Writer &out, const EventAction &action)
{
    out.beginObject();
    writeFlattenedMap(out, QLatin1String("_ap"), action.params);
    out.key(QLatin1String("code"));
    out.text(action.code);
    out.key(QLatin1String("condition"));
    out.text(action.condition);
    if (!action.conditionalValues.isEmpty()) {
        out.key(QLatin1String("conditionalValues"));
        out.beginArray();
        for (const ConditionalValue &cv : action.conditionalValues) {
            out.beginObject();
            out.key(QLatin1String("condition"));
            out.text(cv.condition);
            if (!cv.label.isEmpty()) {
                out.key(QLatin1String("label"));
                out.text(cv.label);
            }
            out.key(QLatin1String("value"));
            out.text(cv.value);
            out.endObject();
        }
        out.endArray();
    }
    out.key(QLatin1String("delayMs"));
    out.integer(action.delayMs);
    out.key(QLatin1String("enabled"));
    out.boolean(action.enabled);
    out.key(QLatin1String("id"));
    out.text(action.id);
    out.key(QLatin1String("label"));
    out.text(action.label);
    if (action.logValue) {
        out.key(QLatin1String("logValue"));
        out.boolean(true);
    }
    out.key(QLatin1String("method"));
    out.text(action.method);
    out.key(QLatin1String("targetId"));
    out.text(action.targetId);
    out.key(QLatin1String("targetName"));
    out.text(action.targetName);
    out.key(QLatin1String("type"));
    out.text(action.type);
    out.endObject();
}

template void writeEventAction<JsonTextWriter>(JsonTextWriter &, const EventAction &);
template void writeEventAction<JsonTreeBuilder>(JsonTreeBuilder &, const EventAction &);

QJsonObject eventActionToJson(const EventAction &action)
{
    return documentOf(action, writeEventAction<JsonTreeBuilder>);
}
