#pragma once

#include "eventbinding.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

struct ProjectData;

// Descriptor of one named field of a variable's value.
struct VariableMetaField {
    QString name;
    QString type = QStringLiteral("string");
    QString label;
    QString description;

    bool operator==(const VariableMetaField &o) const;
    bool operator!=(const VariableMetaField &o) const { return !(*this == o); }
};

// A named value of the project. A widget property bound to it holds "$" + name
// (optionally "." + field name) as its value.
struct DataVariable {
    QString id;
    QString name;
    QString type = QStringLiteral("number"); // "number", "string", "boolean" or "list"
    QVariant value;                          // invalid when there is none
    QVariant defaultValue;
    double min = 0.0;
    double max = 100.0;
    double limit = 0.0;
    QString description;
    QString source = QStringLiteral("user"); // "user", "system" or "gateway"
    QString group;
    QString externalId; // the gateway point a gateway variable mirrors
    QList<VariableMetaField> metaFields;
    bool builtIn = false;
    bool removable = true;
    bool editable = true;
    QList<EventBinding> events;

    bool operator==(const DataVariable &o) const;
    bool operator!=(const DataVariable &o) const { return !(*this == o); }
};

DataVariable dataVariableFromJson(const QJsonObject &obj);
QJsonObject dataVariableToJson(const DataVariable &var);
VariableMetaField metaFieldFromJson(const QJsonObject &obj);
QJsonObject metaFieldToJson(const VariableMetaField &field);

// The built-in variable every project carries: id "system.currentLanguage", name "$currentLanguage".
DataVariable makeCurrentLanguageVariable();
// Adds the built-in variable at the front, or repairs the first variable matching its id or name.
void ensureBuiltinVariables(ProjectData &project);
// The same for a pointer; does nothing for null.
void ensureBuiltinVariablesIfProject(ProjectData *project);
