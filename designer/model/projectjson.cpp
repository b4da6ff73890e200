/*
 * Converts between JSON and Qt values, tolerating members that are missing or of the wrong type.
 * The typed getters fall back to a default or an empty container instead of reporting an error.
 * Variant and JSON trees are converted by recursion in both directions. A variant map can also be
 * flattened into numbered members of an object that holds other data; reader and writer share that
 * naming scheme and pass the values through the same recursive converters.
 */
#include "projectjson.h"

#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariantHash>
#include <QVariantList>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <cmath>

QString jsonText(const QJsonObject &obj, const QString &key, const QString &def)
{
    const QJsonValue v = obj.value(key);
    // No conversion takes place: a number 12 gives def, not "12". An empty string that is present
    // is returned as it is.
    return v.isString() ? v.toString() : def;
}

namespace
{

// Nothing is rounded or clamped: with def 16, the value 24 gives 24, while 24.5 and 3000000000
// both give 16.
int intOf(const QJsonValue &v, int def)
{
    if (!v.isDouble())
        return def;
    // Qt keeps integral numbers as 64-bit integers and the others as doubles; accept
    // either form as long as the value is whole and fits 32 bits.
    const QVariant n = v.toVariant();
    if (n.typeId() == QMetaType::LongLong) {
        const qlonglong i = n.toLongLong();
        return (i >= INT_MIN && i <= INT_MAX) ? int(i) : def;
    }
    const double d = v.toDouble();
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined behaviour.
    if (std::isfinite(d) && d == std::floor(d) && d >= double(INT_MIN) && d <= double(INT_MAX))
        return int(d);
    return def;
}

} // namespace

int jsonInt(const QJsonObject &obj, const QString &key, int def)
{
    return intOf(obj.value(key), def);
}

double jsonReal(const QJsonObject &obj, const QString &key, double def)
{
    const QJsonValue v = obj.value(key);
    return v.isDouble() ? v.toDouble() : def;
}

bool jsonBool(const QJsonObject &obj, const QString &key, bool def)
{
    const QJsonValue v = obj.value(key);
    return v.isBool() ? v.toBool() : def;
}

QJsonObject jsonObject(const QJsonObject &obj, const QString &key)
{
    // A missing member or one of another type gives an empty object, so reads inside it fall
    // through to their own defaults.
    return obj.value(key).toObject();
}

QJsonArray jsonArray(const QJsonObject &obj, const QString &key)
{
    return obj.value(key).toArray();
}

QVariant jsonValueToVariant(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        // A JSON null becomes a valid variant holding nullptr, which keeps it distinct from the
        // invalid variant returned for Undefined; variantToJsonValue turns both into null.
        return QVariant::fromValue(nullptr);
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        // qlonglong for whole numbers that fit 64 bits, double otherwise.
        return value.toVariant();
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        const QJsonArray arr = value.toArray();
        QVariantList list;
        list.reserve(arr.size());
        for (const QJsonValue &e : arr)
            list.append(jsonValueToVariant(e));
        return list;
    }
    case QJsonValue::Object:
        return jsonObjectToVariantMap(value.toObject());
    case QJsonValue::Undefined:
        break;
    }
    return QVariant();
}

QVariantMap jsonObjectToVariantMap(const QJsonObject &obj)
{
    QVariantMap map;
    for (auto it = obj.begin(); it != obj.end(); ++it)
        map.insert(it.key(), jsonValueToVariant(it.value()));
    return map;
}

QJsonValue variantToJsonValue(const QVariant &value)
{
    if (!value.isValid())
        return QJsonValue(QJsonValue::Null);
    switch (value.typeId()) {
    case QMetaType::Nullptr:
        // Checked before the text conversion: Qt converts a null variant to "".
        return QJsonValue(QJsonValue::Null);
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        // Handed over as a 64-bit integer, since a double would round values above 2^53 such as
        // 9007199254740993.
        return QJsonValue(qint64(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QJsonValue(qint64(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    // The element type is not kept: read back through jsonValueToVariant, the array becomes a
    // QVariantList of strings. In the same way a QVariantHash comes back as a QVariantMap.
    case QMetaType::QStringList: {
        QJsonArray arr;
        for (const QString &s : value.toStringList())
            arr.append(s);
        return arr;
    }
    case QMetaType::QVariantList: {
        QJsonArray arr;
        for (const QVariant &e : value.toList())
            arr.append(variantToJsonValue(e));
        return arr;
    }
    case QMetaType::QVariantMap: {
        QJsonObject obj;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            obj.insert(it.key(), variantToJsonValue(it.value()));
        return obj;
    }
    case QMetaType::QVariantHash: {
        QJsonObject obj;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            obj.insert(it.key(), variantToJsonValue(it.value()));
        return obj;
    }
    // JSON values handed in as such are kept rather than lost as null.
    case QMetaType::QJsonValue:
        return value.toJsonValue();
    case QMetaType::QJsonObject:
        return value.toJsonObject();
    case QMetaType::QJsonArray:
        return value.toJsonArray();
    default:
        break;
    }
    // Types without a case of their own, such as QUrl or QDate, are stored as their text and read
    // back as plain strings.
    if (value.canConvert<QString>())
        return value.toString();
    return QJsonValue(QJsonValue::Null);
}

namespace
{

bool parseEntryIndex(QStringView digits, int count, int *index)
{
    // Ten digits cover every int and cannot overflow the qint64 below. Refusing leading zeros
    // gives each index a single spelling: with a count of 20, "7" is accepted, but "07", "20" and
    // an empty text are not.
    if (digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == u'0'))
        return false;
    qint64 n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
        n = n * 10 + (c.unicode() - u'0');
    }
    if (n >= count)
        return false;
    *index = int(n);
    return true;
}

} // namespace

QList<QPair<int, QJsonValue>> indexedMembers(const QJsonObject &obj, const QString &prefix, int count)
{
    QList<QPair<int, QJsonValue>> found;
    if (count <= 0)
        return found;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        int index = 0;
        const QString member = it.key();
        if (member.startsWith(prefix) && parseEntryIndex(QStringView(member).mid(prefix.size()), count, &index))
            found.append(qMakePair(index, it.value()));
    }
    // Members are visited in text order, where "k10" stands before "k2"; the numeric sort restores
    // entry order. Indices cannot repeat, so an unstable sort is enough.
    std::sort(found.begin(), found.end(),
              [](const QPair<int, QJsonValue> &a, const QPair<int, QJsonValue> &b) { return a.first < b.first; });
    return found;
}

// Adds the entries to what map already holds. Without a "_count" member map stays untouched.
void readFlattenedMap(const QJsonObject &obj, QLatin1String prefix, QVariantMap &map)
{
    // Member names built in place, without a text allocated for each.
    char name[64];
    // The 16 bytes held back fit the longest tail: "_count" takes 6, a tag letter with a ten-digit
    // index 11.
    if (prefix.size() > qsizetype(sizeof name) - 16)
        return;
    memcpy(name, prefix.data(), size_t(prefix.size()));
    // Each call overwrites the tail behind the prefix, which stays in place in the buffer. A
    // negative index means that no number follows the tag.
    const auto member = [&](const char *tag, qsizetype tagSize, int index) {
        char *end = name + prefix.size();
        memcpy(end, tag, size_t(tagSize));
        end += tagSize;
        if (index >= 0)
            end = std::to_chars(end, name + sizeof name, index).ptr;
        return obj.value(QLatin1String(name, end - name));
    };
    const QJsonValue countValue = member("_count", 6, -1);
    if (countValue.isUndefined())
        return;
    // A count that is not a whole 32-bit number becomes 0; that and a negative count lead to a
    // loop without passes.
    const int count = intOf(countValue, 0);
    // In entry order, so that a later entry with the same key replaces the earlier one. A count
    // above the members present is corrupt: then the entries are found among the members, so it
    // costs neither time nor memory.
    const auto add = [&](int index, const QJsonValue &key) {
        const QString text = key.isString() ? key.toString() : QString();
        // If the value member is missing the key is still entered, with an invalid variant.
        if (!text.isEmpty())
            map.insert(text, jsonValueToVariant(member("v", 1, index)));
    };
    // A sound map of 3 entries brings 7 members (the count, 3 keys, 3 values), so its count stays
    // below obj.size(). A count of 2000000000 in such an object goes to the scan below instead of
    // looping.
    if (count <= obj.size()) {
        for (int i = 0; i < count; ++i) {
            const QJsonValue key = member("k", 1, i);
            // A gap in the numbering skips that entry and does not end the reading.
            if (!key.isUndefined())
                add(i, key);
        }
        return;
    }
    for (const auto &e : indexedMembers(obj, QString(prefix) + QLatin1Char('k'), count))
        add(e.first, e.second);
}

// With prefix "cfg", the map {a: 1, b: true} becomes cfg_count 2, cfgk0 "a", cfgv0 1, cfgk1 "b"
// and cfgv1 true. An empty map writes nothing, not even a count, which readFlattenedMap takes as
// no entries.
void writeFlattenedMap(QJsonObject &obj, QLatin1String prefix, const QVariantMap &map)
{
    if (map.isEmpty())
        return;
    obj.insert(QString(prefix) + QStringLiteral("_count"), qint64(map.size()));
    const QString keyPrefix = QString(prefix) + QLatin1Char('k');
    const QString valuePrefix = QString(prefix) + QLatin1Char('v');
    int i = 0;
    // The map iterates in key order, so equal maps get the same numbering and produce the same
    // members.
    for (auto it = map.begin(); it != map.end(); ++it, ++i) {
        obj.insert(keyPrefix + QString::number(i), it.key());
        obj.insert(valuePrefix + QString::number(i), variantToJsonValue(it.value()));
    }
}
