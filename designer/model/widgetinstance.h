#pragma once

#include "eventbinding.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

// One placed widget, or one global widget shown on every page.
struct WidgetInstance {
    QString instanceId;
    QString widgetId; // widget type id; "__group__" for a group
    QString name;
    QString parentId;       // empty at the page's top level
    QString coordinateMode; // "local": x and y relative to the parent; empty: page coordinates
    int tabIndex = -1;      // tab page of a tab-container parent; -1 when none
    bool isGlobal = false;
    bool isGroup = false;
    int zOrder = 0;
    int x = 0;
    int y = 0;
    int width = 100;
    int height = 100;
    // Handed to the runtime.
    bool locked = false;
    bool visible = true;
    // A second, independent pair: stored and copied only.
    bool isLocked = false;
    bool isHidden = false;
    QVariantMap properties; // a property bound to a variable holds a "$" reference
    QList<EventBinding> events;

    bool operator==(const WidgetInstance &o) const;
    bool operator!=(const WidgetInstance &o) const { return !(*this == o); }
};

WidgetInstance widgetInstanceFromJson(const QJsonObject &obj);
QJsonObject widgetInstanceToJson(const WidgetInstance &inst);

// The members other than properties and events, stored alike by the project file and the
// clipboard; each keeps its own form of those two.
void writeWidgetInstanceFields(QJsonObject &obj, const WidgetInstance &inst);
void readWidgetInstanceFields(const QJsonObject &obj, WidgetInstance &w);
