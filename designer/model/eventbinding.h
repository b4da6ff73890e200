#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

// One branch of a value chosen by conditions; the condition "true" marks the else branch.
struct ConditionalValue {
    QString condition;
    QString value;
    QString label;

    bool operator==(const ConditionalValue &o) const;
    bool operator!=(const ConditionalValue &o) const { return !(*this == o); }
};

// One action run when an event fires.
struct EventAction {
    QString id;
    QString type; // "load_screen", "set_property", "set_variable", "call_method", "call_module", "custom_code", ...
    QString label;
    QString targetId;   // instance id, or "$" reference of a variable
    QString targetName; // display name; the module for "call_module"
    QString method;
    QVariantMap params;
    QString code;      // Lua code of a custom-code action
    QString condition; // Lua expression; empty runs always
    int delayMs = 0;
    bool enabled = true;
    bool logValue = false;
    QList<ConditionalValue> conditionalValues;

    bool operator==(const EventAction &o) const;
    bool operator!=(const EventAction &o) const { return !(*this == o); }
};

// The actions bound to one event of a widget instance or data variable.
struct EventBinding {
    QString eventName;
    QString executionMode = QStringLiteral("sequence");
    QList<EventAction> actions;

    bool operator==(const EventBinding &o) const;
    bool operator!=(const EventBinding &o) const { return !(*this == o); }
};

// The events object: one member per event name holding {"executionMode", "actions"}.
// Bindings without an event name or without actions are dropped both ways; reading yields
// the bindings in ascending event-name order.
QList<EventBinding> eventBindingsFromJson(const QJsonObject &events);
QJsonObject eventBindingsToJson(const QList<EventBinding> &bindings);

EventAction eventActionFromJson(const QJsonObject &obj);
QJsonObject eventActionToJson(const EventAction &action);
