#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Forgiving access to the members of the project document. A missing member, or one of
// another JSON type, gives the caller's default; nothing here fails or reports.

// A JSON string (also an empty one), else def.
QString jsonText(const QJsonObject &obj, const QString &key, const QString &def = QString());
// A JSON number that is a whole number within the 32-bit range, else def (2.5 and 3e9 give def).
int jsonInt(const QJsonObject &obj, const QString &key, int def = 0);
// Any JSON number, else def.
double jsonReal(const QJsonObject &obj, const QString &key, double def = 0.0);
// true or false, else def; numbers and texts are not converted.
bool jsonBool(const QJsonObject &obj, const QString &key, bool def = false);
// A JSON object, else an empty one.
QJsonObject jsonObject(const QJsonObject &obj, const QString &key);
// A JSON array, else an empty one.
QJsonArray jsonArray(const QJsonObject &obj, const QString &key);

// A JSON value as a variant: undefined gives an invalid variant, null a null variant
// (holding nullptr), a whole number that fits 64 bits a qlonglong, any other number a double,
// arrays and objects variant lists and maps (recursively). Qt 6.4's parser already keeps
// whole numbers as integers, also where the text was written as 1.0 or 1e2.
QVariant jsonValueToVariant(const QJsonValue &value);
// The members of an object as a variant map, each value converted as above.
QVariantMap jsonObjectToVariantMap(const QJsonObject &obj);
// The JSON form of a variant: booleans, integers (unsigned ones taken as signed 64-bit),
// reals, texts, lists and maps as themselves; other types that convert to text as that
// text; anything else, also invalid and null variants, as null.
QJsonValue variantToJsonValue(const QVariant &value);

// The members named prefix + i, i in plain decimal (as a writer forms it) and below count,
// as (i, value) pairs in ascending i. The work is bounded by the members present, whatever count says.
QList<QPair<int, QJsonValue>> indexedMembers(const QJsonObject &obj, const QString &prefix, int count);

// A text-keyed map stored as members of its owner's object: <prefix>_count, and for the
// i-th entry in key order <prefix>k<i> (the key) and <prefix>v<i> (the value).
// Reading adds the entries found to map; with no count member nothing is read. The work is
// bounded by the members present, so a corrupt count cannot make reading loop or allocate.
void readFlattenedMap(const QJsonObject &obj, QLatin1String prefix, QVariantMap &map);
// Writes nothing for an empty map.
void writeFlattenedMap(QJsonObject &obj, QLatin1String prefix, const QVariantMap &map);
