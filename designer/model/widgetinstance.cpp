/*
 * Converts a widget instance to and from JSON and compares two instances. Writing produces a
 * single form: plain fields, properties flattened under "_p", and events as Base64 text in
 * "_e_raw". Reading tries that form first; properties and events then fall back, independently of
 * each other, to older keys handled by the helpers in the unnamed namespace. An empty result is
 * what triggers each fallback, so the order of the attempts decides which stored form wins.
 */
#include "widgetinstance.h"

#include "projectjson.h"

#include <QJsonDocument>

namespace
{

// The object held by a JSON text, or an empty object when the text holds anything else.
QJsonObject objectFromJsonText(const QString &text)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &err);
    return (err.error == QJsonParseError::NoError && doc.isObject()) ? doc.object() : QJsonObject();
}

// The value of the first of keys present in obj (undefined when none is).
QJsonValue firstPresent(const QJsonObject &obj, std::initializer_list<const char *> keys)
{
    // The order of keys is their priority, and presence alone counts: with {"props": null,
    // "properties": {...}} the null is returned and "properties" is not looked at.
    for (const char *key : keys) {
        const QString k = QString::fromLatin1(key);
        if (obj.contains(k))
            return obj.value(k);
    }
    // Undefined is neither an object nor a string, so callers need no separate test for a missing
    // key.
    return QJsonValue(QJsonValue::Undefined);
}

// Accepts the properties either as a nested object or as a string containing JSON, since both
// occur under the same keys.
QVariantMap legacyProperties(const QJsonObject &obj)
{
    const QJsonValue v = firstPresent(obj, {"_props", "props", "properties"});
    QVariantMap props;
    if (v.isObject())
        props = jsonObjectToVariantMap(v.toObject());
    else if (v.isString())
        props = jsonObjectToVariantMap(objectFromJsonText(v.toString()));
    // An empty map counts as missing: {"_props": {}, "_propsJson": "{\"a\":1}"} gives a = 1.
    if (props.isEmpty()) {
        const QJsonValue json = obj.value(QStringLiteral("_propsJson"));
        if (json.isString())
            props = jsonObjectToVariantMap(objectFromJsonText(json.toString()));
    }
    return props;
}

// Older per-binding form: "_e_count" and one JSON text "_ev<i>" per binding. Bounded by the
// members present, not by the stored count.
QList<EventBinding> countedEvents(const QJsonObject &obj)
{
    QList<EventBinding> result;
    const int count = jsonInt(obj, QStringLiteral("_e_count"), 0);
    for (const auto &m : indexedMembers(obj, QStringLiteral("_ev"), count)) {
        if (!m.second.isString())
            continue;
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(m.second.toString().toUtf8(), &err);
        if (err.error != QJsonParseError::NoError || !doc.isObject())
            continue;
        const QList<EventBinding> read = eventBindingsFromJson(doc.object());
        // A text contributes one binding at most. An object that yields none still adds a default
        // binding, whereas a text that is not a JSON object was skipped above and adds nothing.
        result.append(read.isEmpty() ? EventBinding() : read.first());
    }
    return result;
}

// Tries the counted form, then a nested object, then JSON text. Each step runs only while the list
// is still empty, so bindings from two forms are not mixed.
QList<EventBinding> legacyEvents(const QJsonObject &obj)
{
    QList<EventBinding> events;
    if (obj.contains(QStringLiteral("_e_count")))
        events = countedEvents(obj);
    if (events.isEmpty()) {
        const QJsonValue v = firstPresent(obj, {"_evts", "evts", "events"});
        if (v.isObject())
            events = eventBindingsFromJson(v.toObject());
    }
    if (events.isEmpty()) {
        // A second lookup is needed because "_evtsJson" takes priority here and because the object
        // attempt ignores strings. If the first key present holds an object, this attempt adds
        // nothing.
        const QJsonValue v = firstPresent(obj, {"_evtsJson", "_evts", "evts", "events"});
        if (v.isString())
            events = eventBindingsFromJson(objectFromJsonText(v.toString()));
    }
    return events;
}

} // namespace

// Compares every member of the struct. A new member has to be added here too, or two instances
// that differ only in it count as equal; operator!= follows from this result.
bool WidgetInstance::operator==(const WidgetInstance &o) const
{
    return instanceId == o.instanceId && widgetId == o.widgetId && name == o.name && parentId == o.parentId &&
           coordinateMode == o.coordinateMode && tabIndex == o.tabIndex && isGlobal == o.isGlobal &&
           isGroup == o.isGroup && zOrder == o.zOrder && x == o.x && y == o.y && width == o.width &&
           height == o.height && locked == o.locked && visible == o.visible && isLocked == o.isLocked &&
           isHidden == o.isHidden && properties == o.properties && events == o.events;
}

// Writes each plain field even when it has its default value, and leaves other members of obj
// alone. The keys must stay the same as in readWidgetInstanceFields.
void writeWidgetInstanceFields(QJsonObject &obj, const WidgetInstance &inst)
{
    obj.insert(QStringLiteral("instanceId"), inst.instanceId);
    obj.insert(QStringLiteral("widgetId"), inst.widgetId);
    obj.insert(QStringLiteral("name"), inst.name);
    obj.insert(QStringLiteral("parentId"), inst.parentId);
    obj.insert(QStringLiteral("tabIndex"), inst.tabIndex);
    obj.insert(QStringLiteral("coordinateMode"), inst.coordinateMode);
    obj.insert(QStringLiteral("isGlobal"), inst.isGlobal);
    obj.insert(QStringLiteral("isGroup"), inst.isGroup);
    obj.insert(QStringLiteral("zOrder"), inst.zOrder);
    obj.insert(QStringLiteral("x"), inst.x);
    obj.insert(QStringLiteral("y"), inst.y);
    obj.insert(QStringLiteral("width"), inst.width);
    obj.insert(QStringLiteral("height"), inst.height);
    obj.insert(QStringLiteral("locked"), inst.locked);
    obj.insert(QStringLiteral("visible"), inst.visible);
    obj.insert(QStringLiteral("isLocked"), inst.isLocked);
    obj.insert(QStringLiteral("isHidden"), inst.isHidden);
}

// The fallbacks passed here repeat the struct's initial values, such as -1 for tabIndex, 100 for
// width and height, and true for visible. Change both places together.
void readWidgetInstanceFields(const QJsonObject &obj, WidgetInstance &w)
{
    w.instanceId = jsonText(obj, QStringLiteral("instanceId"));
    w.widgetId = jsonText(obj, QStringLiteral("widgetId"));
    w.name = jsonText(obj, QStringLiteral("name"));
    w.parentId = jsonText(obj, QStringLiteral("parentId"));
    w.tabIndex = jsonInt(obj, QStringLiteral("tabIndex"), -1);
    w.coordinateMode = jsonText(obj, QStringLiteral("coordinateMode"));
    w.isGlobal = jsonBool(obj, QStringLiteral("isGlobal"), false);
    w.isGroup = jsonBool(obj, QStringLiteral("isGroup"), false);
    w.zOrder = jsonInt(obj, QStringLiteral("zOrder"), 0);
    w.x = jsonInt(obj, QStringLiteral("x"), 0);
    w.y = jsonInt(obj, QStringLiteral("y"), 0);
    w.width = jsonInt(obj, QStringLiteral("width"), 100);
    w.height = jsonInt(obj, QStringLiteral("height"), 100);
    w.locked = jsonBool(obj, QStringLiteral("locked"), false);
    w.visible = jsonBool(obj, QStringLiteral("visible"), true);
    w.isLocked = jsonBool(obj, QStringLiteral("isLocked"), false);
    w.isHidden = jsonBool(obj, QStringLiteral("isHidden"), false);
}

WidgetInstance widgetInstanceFromJson(const QJsonObject &obj)
{
    WidgetInstance w;
    readWidgetInstanceFields(obj, w);
    readFlattenedMap(obj, QLatin1String("_p"), w.properties);
    // An instance stored without properties comes through here as well, and stays empty when none
    // of the older keys is present.
    if (w.properties.isEmpty())
        w.properties = legacyProperties(obj);

    const QJsonValue raw = obj.value(QStringLiteral("_e_raw"));
    if (raw.isString()) {
        // fromBase64 skips invalid characters instead of failing, so damaged text shows up only in
        // the JSON parse below. For example, "e30=" decodes to "{}".
        const QByteArray json = QByteArray::fromBase64(raw.toString().toLatin1());
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
        if (err.error == QJsonParseError::NoError && doc.isObject())
            w.events = eventBindingsFromJson(doc.object());
    }
    if (w.events.isEmpty())
        w.events = legacyEvents(obj);
    return w;
}

QJsonObject widgetInstanceToJson(const WidgetInstance &inst)
{
    QJsonObject obj;
    writeWidgetInstanceFields(obj, inst);
    writeFlattenedMap(obj, QLatin1String("_p"), inst.properties);
    // Without bindings "_e_raw" is left out, which sends a later read on to the older event keys.
    if (!inst.events.isEmpty()) {
        const QByteArray json = QJsonDocument(eventBindingsToJson(inst.events)).toJson(QJsonDocument::Compact);
        obj.insert(QStringLiteral("_e_raw"), QString::fromLatin1(json.toBase64()));
    }
    return obj;
}
