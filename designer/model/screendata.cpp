/*
 * Compares screens and converts them to and from their JSON objects. Reading accepts the screen
 * configuration in flattened or nested form, while writing produces the flattened form alone, so
 * loading and saving a screen converts it. The widgets pass through their own conversion functions
 * in list order, and that order survives the round trip.
 */
#include "screendata.h"

#include "projectjson.h"

#include <QJsonArray>

// The widget lists must match in order as well as content, so reordering widgets makes two screens
// differ. They come last, after the cheaper members.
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
    // The nested objects are consulted just when the forms before them gave no entries; they are
    // never merged. Gesture bindings have no such fallback.
    if (s.screenConfig.isEmpty())
        s.screenConfig = jsonObjectToVariantMap(jsonObject(obj, QStringLiteral("screenConfig")));
    if (s.screenConfig.isEmpty())
        s.screenConfig = jsonObjectToVariantMap(jsonObject(obj, QStringLiteral("notificationPanelConfig")));
    // A non-object element still holds a place: it reads as an instance with all defaults.
    for (const QJsonValue &e : jsonArray(obj, QStringLiteral("widgets")))
        s.widgets.append(widgetInstanceFromJson(e.toObject()));
    return s;
}

QJsonObject screenToJson(const ScreenData &screen)
{
    QJsonObject obj;
    obj.insert(QStringLiteral("id"), screen.id);
    obj.insert(QStringLiteral("name"), screen.name);
    obj.insert(QStringLiteral("order"), screen.order);
    obj.insert(QStringLiteral("bgColor"), screen.bgColor);
    if (!screen.screenType.isEmpty())
        obj.insert(QStringLiteral("screenType"), screen.screenType);
    // The size is stored as a pair: 800 by 0 writes neither member and reads back as 0 by 0, which
    // stands for the project's target size.
    if (screen.width > 0 && screen.height > 0) {
        obj.insert(QStringLiteral("width"), screen.width);
        obj.insert(QStringLiteral("height"), screen.height);
    }
    writeFlattenedMap(obj, QLatin1String("_sc"), screen.screenConfig);
    writeFlattenedMap(obj, QLatin1String("_gesture"), screen.gestureBindings);
    QJsonArray widgets;
    for (const WidgetInstance &w : screen.widgets)
        widgets.append(widgetInstanceToJson(w));
    obj.insert(QStringLiteral("widgets"), widgets);
    return obj;
}
