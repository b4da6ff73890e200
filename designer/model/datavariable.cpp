/*
 * Converts project variables and their field descriptors to and from JSON, compares them, and
 * guarantees that a project holds the built-in language variable. Reading fills gaps with
 * defaults, and both directions drop descriptors that have no name. The built-in step works on the
 * list in an already filled project record: it repairs the first match in place or inserts a fresh
 * variable at the front. Running it again is harmless, because the variable it inserted or
 * repaired then matches.
 */
#include "datavariable.h"

#include "projectdata.h"
#include "projectjson.h"

#include <QJsonArray>

bool VariableMetaField::operator==(const VariableMetaField &o) const
{
    return name == o.name && type == o.type && label == o.label && description == o.description;
}

bool DataVariable::operator==(const DataVariable &o) const
{
    // Every stored field counts, so a change to the description alone makes two variables unequal.
    // The doubles are compared exactly, and the lists must agree in order as well as content. A
    // field added to the struct must be added here too.
    return id == o.id && name == o.name && type == o.type && value == o.value && defaultValue == o.defaultValue &&
           min == o.min && max == o.max && limit == o.limit && description == o.description && source == o.source &&
           group == o.group && externalId == o.externalId && metaFields == o.metaFields && builtIn == o.builtIn &&
           removable == o.removable && editable == o.editable && events == o.events;
}

VariableMetaField metaFieldFromJson(const QJsonObject &obj)
{
    VariableMetaField f;
    f.name = jsonText(obj, QStringLiteral("name"));
    f.type = jsonText(obj, QStringLiteral("type"), QStringLiteral("string"));
    f.label = jsonText(obj, QStringLiteral("label"));
    f.description = jsonText(obj, QStringLiteral("description"));
    return f;
}

QJsonObject metaFieldToJson(const VariableMetaField &field)
{
    QJsonObject obj;
    obj.insert(QStringLiteral("name"), field.name);
    // An empty type is written as "string", so such a descriptor does not compare equal to itself
    // after saving and loading.
    obj.insert(QStringLiteral("type"), field.type.isEmpty() ? QStringLiteral("string") : field.type);
    obj.insert(QStringLiteral("label"), field.label);
    obj.insert(QStringLiteral("description"), field.description);
    return obj;
}

DataVariable dataVariableFromJson(const QJsonObject &obj)
{
    DataVariable v;
    v.id = jsonText(obj, QStringLiteral("id"));
    v.name = jsonText(obj, QStringLiteral("name"));
    v.type = jsonText(obj, QStringLiteral("type"), QStringLiteral("number"));
    // A missing key gives an invalid variant, a stored null a null one.
    v.value = jsonValueToVariant(obj.value(QStringLiteral("value")));
    v.defaultValue = jsonValueToVariant(obj.value(QStringLiteral("defaultValue")));
    v.min = jsonReal(obj, QStringLiteral("min"), 0.0);
    v.max = jsonReal(obj, QStringLiteral("max"), 100.0);
    v.limit = jsonReal(obj, QStringLiteral("limit"), 0.0);
    v.description = jsonText(obj, QStringLiteral("description"));
    v.source = jsonText(obj, QStringLiteral("source"), QStringLiteral("user"));
    v.group = jsonText(obj, QStringLiteral("group"));
    v.externalId = jsonText(obj, QStringLiteral("externalId"));
    for (const QJsonValue &e : jsonArray(obj, QStringLiteral("metaFields"))) {
        // Entries that are not objects are skipped, and one bad entry does not reject the
        // variable.
        if (!e.isObject())
            continue;
        const VariableMetaField f = metaFieldFromJson(e.toObject());
        if (!f.name.isEmpty())
            v.metaFields.append(f);
    }
    v.builtIn = jsonBool(obj, QStringLiteral("builtIn"), false);
    // builtIn must be read before this line, since its negation is the fallback for both flags.
    // With builtIn true and neither flag stored, removable and editable both become false.
    v.removable = jsonBool(obj, QStringLiteral("removable"), !v.builtIn);
    v.editable = jsonBool(obj, QStringLiteral("editable"), !v.builtIn);
    v.events = eventBindingsFromJson(jsonObject(obj, QStringLiteral("events")));
    // Runs after both values are read. A value of 5 with no stored default gives a default of 5; a
    // stored null is valid and stays.
    if (!v.defaultValue.isValid())
        v.defaultValue = v.value;
    return v;
}

QJsonObject dataVariableToJson(const DataVariable &var)
{
    QJsonObject obj;
    obj.insert(QStringLiteral("id"), var.id);
    obj.insert(QStringLiteral("name"), var.name);
    obj.insert(QStringLiteral("type"), var.type);
    obj.insert(QStringLiteral("value"), variantToJsonValue(var.value));
    obj.insert(QStringLiteral("defaultValue"), variantToJsonValue(var.defaultValue));
    obj.insert(QStringLiteral("min"), var.min);
    obj.insert(QStringLiteral("max"), var.max);
    obj.insert(QStringLiteral("limit"), var.limit);
    obj.insert(QStringLiteral("description"), var.description);
    obj.insert(QStringLiteral("source"), var.source);
    obj.insert(QStringLiteral("group"), var.group);
    obj.insert(QStringLiteral("externalId"), var.externalId);
    QJsonArray fields;
    for (const VariableMetaField &f : var.metaFields) {
        // Nameless descriptors are left out here as in reading, so they are lost on saving.
        if (!f.name.isEmpty())
            fields.append(metaFieldToJson(f));
    }
    obj.insert(QStringLiteral("metaFields"), fields);
    obj.insert(QStringLiteral("builtIn"), var.builtIn);
    obj.insert(QStringLiteral("removable"), var.removable);
    obj.insert(QStringLiteral("editable"), var.editable);
    obj.insert(QStringLiteral("events"), eventBindingsToJson(var.events));
    return obj;
}

DataVariable makeCurrentLanguageVariable()
{
    DataVariable v;
    // This id and the name below are the two keys ensureBuiltinVariables matches on; changing
    // either affects which stored variables are recognised.
    v.id = QStringLiteral("system.currentLanguage");
    v.name = QStringLiteral("$currentLanguage");
    v.type = QStringLiteral("string");
    v.value = QStringLiteral("zh_CN");
    v.defaultValue = QStringLiteral("zh_CN");
    // Translated for display under the context "VariableMeta" by the views.
    v.description = QStringLiteral("Current UI language, switchable via button action or gateway point");
    v.source = QStringLiteral("system");
    v.group = QStringLiteral("I18n");
    v.builtIn = true;
    v.removable = false;
    v.editable = true;
    return v;
}

void ensureBuiltinVariables(ProjectData &project)
{
    const DataVariable b = makeCurrentLanguageVariable();
    for (DataVariable &v : project.dataVariables) {
        // Either key is enough. A variable with id "v7" and name "$currentLanguage" is adopted and
        // keeps "v7", because only empty texts are filled below.
        if (v.id != b.id && v.name != b.name)
            continue;
        if (v.id.isEmpty())
            v.id = b.id;
        if (v.name.isEmpty())
            v.name = b.name;
        if (v.type.isEmpty())
            v.type = b.type;
        if (v.description.isEmpty())
            v.description = b.description;
        if (v.externalId.isEmpty())
            v.externalId = b.externalId;
        if (!v.value.isValid())
            v.value = b.value;
        // Must follow the repair of value: a stored "en" without a default gives the default "en",
        // while a variable lacking both ends with "zh_CN" twice.
        if (!v.defaultValue.isValid())
            v.defaultValue = v.value;
        // These four are overwritten whatever was stored, unlike the fields above. The editable
        // flag, limits and events stay as they were.
        v.source = b.source;
        v.group = b.group;
        v.builtIn = true;
        v.removable = false;
        return; // later variables that would also match are left alone
    }
    // Reached only when nothing matched, also for an empty list. Existing variables move up by one
    // index, so positions held from before the call no longer fit.
    project.dataVariables.prepend(b);
}

void ensureBuiltinVariablesIfProject(ProjectData *project)
{
    if (project)
        ensureBuiltinVariables(*project);
}
