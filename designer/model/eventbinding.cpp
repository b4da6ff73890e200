/*
 * Turns event bindings into JSON and back, and compares them field by field. Reading starts in
 * eventBindingsFromJson, which takes one JSON member per event and hands each object in its
 * actions array to eventActionFromJson; writing takes the same path in reverse. The functions
 * share no state, but the two directions must agree on member names, on the prefix of the
 * flattened parameters and on defaults. No error is reported: unusable entries are left out of the
 * result.
 */
#include "eventbinding.h"

#include "projectjson.h"

#include <QJsonArray>

bool ConditionalValue::operator==(const ConditionalValue &o) const
{
    return condition == o.condition && value == o.value && label == o.label;
}

// Compares all the fields of the struct. A field added to EventAction must be added here too, or
// two actions that differ only in it count as equal, and so do the bindings that hold them.
bool EventAction::operator==(const EventAction &o) const
{
    return id == o.id && type == o.type && label == o.label && targetId == o.targetId && targetName == o.targetName &&
           method == o.method && params == o.params && code == o.code && condition == o.condition &&
           delayMs == o.delayMs && enabled == o.enabled && logValue == o.logValue &&
           conditionalValues == o.conditionalValues;
}

// The order of actions counts, since the lists are compared element by element. An empty
// executionMode differs from "sequence" here, although both are written to JSON as "sequence".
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
        // The short form leaves executionMode at the struct's default. Writing uses the long form
        // only, so {"click": [...]} comes back out as {"click": {"executionMode": "sequence",
        // "actions": [...]}}.
        if (it.value().isArray()) {
            // Older short form: the member holds the actions array itself.
            actions = it.value().toArray();
        } else {
            // toObject() yields an empty object for a value of another type, such as a string or
            // null, so no type check is needed first.
            const QJsonObject obj = it.value().toObject();
            binding.executionMode = jsonText(obj, QStringLiteral("executionMode"), QStringLiteral("sequence"));
            actions = jsonArray(obj, QStringLiteral("actions"));
        }
        for (const QJsonValue &a : actions) {
            // Elements that are not objects are skipped, so a binding whose array holds nothing
            // else ends up without actions and is dropped below.
            if (a.isObject())
                binding.actions.append(eventActionFromJson(a.toObject()));
        }
        if (!binding.eventName.isEmpty() && !binding.actions.isEmpty())
            result.append(binding);
    }
    return result;
}

QJsonObject eventBindingsToJson(const QList<EventBinding> &bindings)
{
    QJsonObject events;
    for (const EventBinding &binding : bindings) {
        if (binding.eventName.isEmpty())
            continue;
        QJsonArray actions;
        for (const EventAction &a : binding.actions)
            actions.append(eventActionToJson(a));
        if (actions.isEmpty())
            continue;
        QJsonObject obj;
        obj.insert(QStringLiteral("executionMode"),
                   binding.executionMode.isEmpty() ? QStringLiteral("sequence") : binding.executionMode);
        obj.insert(QStringLiteral("actions"), actions);
        // The event name is the member's key and insert() replaces an existing member: of two
        // bindings with the same name only the later one's actions are kept, so names must be
        // unique in the list.
        events.insert(binding.eventName, obj);
    }
    return events;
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
    // The nested "params" object is read only when the flattened members gave no entry, so the
    // flattened form wins where both are present. eventActionToJson writes only the flattened
    // form.
    if (a.params.isEmpty())
        a.params = jsonObjectToVariantMap(jsonObject(obj, QStringLiteral("params")));
    a.code = jsonText(obj, QStringLiteral("code"));
    a.condition = jsonText(obj, QStringLiteral("condition"));
    a.delayMs = jsonInt(obj, QStringLiteral("delayMs"), 0);
    a.enabled = jsonBool(obj, QStringLiteral("enabled"), true);
    a.logValue = jsonBool(obj, QStringLiteral("logValue"), false);
    for (const QJsonValue &e : jsonArray(obj, QStringLiteral("conditionalValues"))) {
        // Unlike the actions of a binding, an element that is not an object is not skipped: it is
        // read as an empty object and still adds an entry, so the list stays as long as the array.
        const QJsonObject c = e.toObject();
        ConditionalValue cv;
        cv.condition = jsonText(c, QStringLiteral("condition"));
        cv.value = jsonText(c, QStringLiteral("value"));
        cv.label = jsonText(c, QStringLiteral("label"));
        a.conditionalValues.append(cv);
    }
    return a;
}

QJsonObject eventActionToJson(const EventAction &action)
{
    QJsonObject obj;
    obj.insert(QStringLiteral("id"), action.id);
    obj.insert(QStringLiteral("type"), action.type);
    obj.insert(QStringLiteral("label"), action.label);
    obj.insert(QStringLiteral("targetId"), action.targetId);
    obj.insert(QStringLiteral("targetName"), action.targetName);
    obj.insert(QStringLiteral("method"), action.method);
    // The prefix must be the one eventActionFromJson reads with, or the parameters are not found
    // again.
    writeFlattenedMap(obj, QLatin1String("_ap"), action.params);
    obj.insert(QStringLiteral("code"), action.code);
    obj.insert(QStringLiteral("condition"), action.condition);
    obj.insert(QStringLiteral("delayMs"), action.delayMs);
    obj.insert(QStringLiteral("enabled"), action.enabled);
    // False is what the reader assumes for a missing logValue, so leaving it out loses nothing.
    if (action.logValue)
        obj.insert(QStringLiteral("logValue"), true);
    if (!action.conditionalValues.isEmpty()) {
        QJsonArray arr;
        for (const ConditionalValue &cv : action.conditionalValues) {
            QJsonObject c;
            c.insert(QStringLiteral("condition"), cv.condition);
            c.insert(QStringLiteral("value"), cv.value);
            if (!cv.label.isEmpty())
                c.insert(QStringLiteral("label"), cv.label);
            arr.append(c);
        }
        obj.insert(QStringLiteral("conditionalValues"), arr);
    }
    return obj;
}
