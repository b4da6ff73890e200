#include "screendata.h"

#include "jsontextwriter.h"
#include "jsontreebuilder.h"
#include "projectjson.h"

#include <QJsonArray>

bool ScreenData::operator==(const ScreenData &o) const
{
    return id == o.id && name == o.name && order == o.order && bgColor == o.bgColor && screenType == o.screenType &&
           width == o.width && height == o.height && screenConfig == o.screenConfig &&
           gestureBindings == o.gestureBindings && widgets == o.widgets;
}

QString deviceScreenColor()
{
    // The screen colour of the runtime toolkit's default theme.
    return QStringLiteral("#F5F5F5");
}

ScreenData screenFromJson(const QJsonObject &obj)
{
    ScreenData s;
    s.id = jsonText(obj, QStringLiteral("id"));
    s.name = jsonText(obj, QStringLiteral("name"));
    s.order = jsonInt(obj, QStringLiteral("order"), 0);
    s.bgColor = jsonText(obj, QStringLiteral("bgColor"), QStringLiteral("#000000"));
    s.screenType = jsonText(obj, QStringLiteral("screenType"));
    s.width = jsonInt(obj, QStringLiteral("width"), 0);
    s.height = jsonInt(obj, QStringLiteral("height"), 0);
    readFlattenedMap(obj, QLatin1String("_sc"), s.screenConfig);
    readFlattenedMap(obj, QLatin1String("_gesture"), s.gestureBindings);
    if (s.screenConfig.isEmpty())
        s.screenConfig = jsonObjectToVariantMap(jsonObject(obj, QStringLiteral("screenConfig")));
    if (s.screenConfig.isEmpty())
        s.screenConfig = jsonObjectToVariantMap(jsonObject(obj, QStringLiteral("notificationPanelConfig")));
    // A non-object element still holds a place: it reads as an instance with all defaults.
    for (const QJsonValue &e : jsonArray(obj, QStringLiteral("widgets")))
        s.widgets.append(widgetInstanceFromJson(e.toObject()));
    return s;
}

template <class Writer> void writeScreen(Writer &out, const ScreenData &screen)
{
    out.beginObject();
    writeFlattenedMap(out, QLatin1String("_gesture"), screen.gestureBindings);
    writeFlattenedMap(out, QLatin1String("_sc"), screen.screenConfig);
    out.key(QLatin1String("bgColor"));
    out.text(screen.bgColor);
    const bool sized = screen.width > 0 && screen.height > 0;
    if (sized) {
        out.key(QLatin1String("height"));
        out.integer(screen.height);
    }
    out.key(QLatin1String("id"));
    out.text(screen.id);
    out.key(QLatin1String("name"));
    out.text(screen.name);
    out.key(QLatin1String("order"));
    out.integer(screen.order);
    if (!screen.screenType.isEmpty()) {
        out.key(QLatin1String("screenType"));
        out.text(screen.screenType);
    }
    out.key(QLatin1String("widgets"));
    out.beginArray();
    for (const WidgetInstance &w : screen.widgets)
        writeWidgetInstance(out, w);
    out.endArray();
    if (sized) {
        out.key(QLatin1String("width"));
        out.integer(screen.width);
    }
    out.endObject();
}

template void writeScreen<JsonTextWriter>(JsonTextWriter &, const ScreenData &);
template void writeScreen<JsonTreeBuilder>(JsonTreeBuilder &, const ScreenData &);

QJsonObject screenToJson(const ScreenData &screen)
{
    return documentOf(screen, writeScreen<JsonTreeBuilder>);
}
