#include "widgetinstance.h"

#include "jsontextwriter.h"
#include "jsontreebuilder.h"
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
    for (const char *key : keys) {
        const QString k = QString::fromLatin1(key);
        if (obj.contains(k))
            return obj.value(k);
    }
    return QJsonValue(QJsonValue::Undefined);
}

QVariantMap legacyProperties(const QJsonObject &obj)
{
    const QJsonValue v = firstPresent(obj, {"_props", "props", "properties"});
    QVariantMap props;
    if (v.isObject())
        props = jsonObjectToVariantMap(v.toObject());
    else if (v.isString())
        props = jsonObjectToVariantMap(objectFromJsonText(v.toString()));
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
        result.append(read.isEmpty() ? EventBinding() : read.first());
    }
    return result;
}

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
        const QJsonValue v = firstPresent(obj, {"_evtsJson", "_evts", "evts", "events"});
        if (v.isString())
            events = eventBindingsFromJson(objectFromJsonText(v.toString()));
    }
    return events;
}

} // namespace

bool WidgetInstance::operator==(const WidgetInstance &o) const
{
    return instanceId == o.instanceId && widgetId == o.widgetId && name == o.name && parentId == o.parentId &&
           coordinateMode == o.coordinateMode && tabIndex == o.tabIndex && isGlobal == o.isGlobal &&
           isGroup == o.isGroup && zOrder == o.zOrder && x == o.x && y == o.y && width == o.width &&
           height == o.height && locked == o.locked && visible == o.visible && isLocked == o.isLocked &&
           isHidden == o.isHidden && properties == o.properties && events == o.events;
}

template <class Writer> void writeWidgetInstanceFields(Writer &out, const WidgetInstance &inst)
{
    out.key(QLatin1String("coordinateMode"));
    out.text(inst.coordinateMode);
    out.key(QLatin1String("height"));
    out.integer(inst.height);
    out.key(QLatin1String("instanceId"));
    out.text(inst.instanceId);
    out.key(QLatin1String("isGlobal"));
    out.boolean(inst.isGlobal);
    out.key(QLatin1String("isGroup"));
    out.boolean(inst.isGroup);
    out.key(QLatin1String("isHidden"));
    out.boolean(inst.isHidden);
    out.key(QLatin1String("isLocked"));
    out.boolean(inst.isLocked);
    out.key(QLatin1String("locked"));
    out.boolean(inst.locked);
    out.key(QLatin1String("name"));
    out.text(inst.name);
    out.key(QLatin1String("parentId"));
    out.text(inst.parentId);
    out.key(QLatin1String("tabIndex"));
    out.integer(inst.tabIndex);
    out.key(QLatin1String("visible"));
    out.boolean(inst.visible);
    out.key(QLatin1String("widgetId"));
    out.text(inst.widgetId);
    out.key(QLatin1String("width"));
    out.integer(inst.width);
    out.key(QLatin1String("x"));
    out.integer(inst.x);
    out.key(QLatin1String("y"));
    out.integer(inst.y);
    out.key(QLatin1String("zOrder"));
    out.integer(inst.zOrder);
}

template void writeWidgetInstanceFields<JsonTextWriter>(JsonTextWriter &, const WidgetInstance &);
template void writeWidgetInstanceFields<JsonTreeBuilder>(JsonTreeBuilder &, const WidgetInstance &);

void writeWidgetInstanceFields(QJsonObject &obj, const WidgetInstance &inst)
{
    JsonTreeBuilder out(std::move(obj));
    writeWidgetInstanceFields(out, inst);
    obj = out.takeObject();
}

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
    if (w.properties.isEmpty())
        w.properties = legacyProperties(obj);

    const QJsonValue raw = obj.value(QStringLiteral("_e_raw"));
    if (raw.isString()) {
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

template <class Writer> void writeWidgetInstance(Writer &out, const WidgetInstance &inst)
{
    out.beginObject();
    // The events as the base64 of their compact text ("_e_raw" sorts before "_p").
    if (!inst.events.isEmpty()) {
        JsonTextWriter events(JsonTextWriter::Format::Compact);
        writeEventBindings(events, inst.events);
        const QByteArray raw = events.take().toBase64();
        out.key(QLatin1String("_e_raw"));
        out.text(QLatin1String(raw.constData(), raw.size()));
    }
    writeFlattenedMap(out, QLatin1String("_p"), inst.properties);
    writeWidgetInstanceFields(out, inst);
    out.endObject();
}

template void writeWidgetInstance<JsonTextWriter>(JsonTextWriter &, const WidgetInstance &);
template void writeWidgetInstance<JsonTreeBuilder>(JsonTreeBuilder &, const WidgetInstance &);

QJsonObject widgetInstanceToJson(const WidgetInstance &inst)
{
    return documentOf(inst, writeWidgetInstance<JsonTreeBuilder>);
}
