#pragma once

#include "widgetinstance.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

// One page of the project: a normal screen, the notification panel or another screen type.
struct ScreenData {
    QString id;
    QString name;
    int order = 0;
    QString bgColor = QStringLiteral("#000000");
    QString screenType; // empty: normal screen; "notification_panel" for the panel page
    int width = 0;      // 0: the project's target size
    int height = 0;
    QVariantMap screenConfig;
    QVariantMap gestureBindings; // "left", "right", "top", "bottom" -> target screen id
    QList<WidgetInstance> widgets;

    bool operator==(const ScreenData &o) const;
    bool operator!=(const ScreenData &o) const { return !(*this == o); }
};

// The colour the panel's theme paints a page with when the page sets none. New pages take it and
// the canvas shows an unset page in it, so a page looks as on the panel whatever the designer's
// own theme; the designer's theme colours only what surrounds the page.
QString deviceScreenColor();

ScreenData screenFromJson(const QJsonObject &obj);
QJsonObject screenToJson(const ScreenData &screen);
