/*
 * Turns variant values into Lua source text by recursion: the type picks the form, lists and maps
 * call back for their elements, and everything ends in quoted text, a number, a fixed word or a
 * table. Map keys and texts share one quoting function, so both follow the same escapes. Types
 * without a form of their own are tried as text last.
 */
#include "luaquote.h"

#include <QStringList>

#include <cmath>
#include <limits>

QString luaQuote(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    // Runs without anything to escape are copied whole.
    const QChar *run = text.constData();
    const QChar *const end = run + text.size();
    for (const QChar *c = run; c != end; ++c) {
        const char16_t u = c->unicode();
        if (u != '\\' && u != '"' && u != '\n' && u != '\r')
            continue;
        // Flushes the plain characters gathered so far, then the escape follows and the next run
        // starts behind c. For a"b this appends a, then the escaped quote, and the final append
        // adds b.
        out.append(run, c - run);
        switch (u) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        default:
            out += QLatin1String("\\r");
            break;
        }
        run = c + 1;
    }
    out.append(run, end - run);
    out += QLatin1Char('"');
    return out;
}

QString luaReal(double value)
{
    // The plain %g forms "nan" and "inf" would read as undefined globals in Lua, and "-inf"
    // would fail when the table is built; these expressions give the value itself.
    if (std::isnan(value))
        return QStringLiteral("(0/0)");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("(1/0)") : QStringLiteral("(-1/0)");
    // Twelve digits hide binary rounding noise: 0.1 + 0.2 comes out as 0.3. A whole value such as
    // 5.0 comes out as 5, which Lua reads as an integer.
    return QString::number(value, 'g', 12);
}

namespace
{

QString listToLua(const QVariantList &list)
{
    QString out = QStringLiteral("{");
    for (int i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += QLatin1Char(' ');
        out += variantToLua(list.at(i));
    }
    // Only a list with elements gets the inner space, so an empty one is {} while one element
    // gives { 1 }.
    if (!list.isEmpty())
        out += QLatin1Char(' ');
    out += QLatin1Char('}');
    return out;
}

} // namespace

QString variantToLua(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("nil");
    switch (value.typeId()) {
    case QMetaType::QVariantList:
        return listToLua(value.toList());
    // Rebuilt as a variant list so that both list types share one layout and each string is quoted
    // like any other text.
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString &s : value.toStringList())
            list.append(s);
        return listToLua(list);
    }
    case QMetaType::QVariantMap:
        return variantMapToLua(value.toMap());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        // The three types fit a signed 64-bit integer, so one conversion serves them without loss.
        return QString::number(value.toLongLong());
    case QMetaType::ULongLong: {
        // Above the largest Lua integer the value is written as a float literal, which Lua
        // reads as the nearest float instead of wrapping to a negative number.
        const qulonglong u = value.toULongLong();
        // 9223372036854775807 is still written as an integer; 9223372036854775808 becomes
        // 9223372036854775808.0.
        if (u > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return QString::number(u) + QLatin1String(".0");
        return QString::number(u);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return luaReal(value.toDouble());
    case QMetaType::Nullptr:
        return QStringLiteral("nil");
    default:
        break;
    }
    // Strings take this path too, as do other types that Qt can convert to text; what has no text
    // form becomes nil.
    if (value.canConvert<QString>())
        return luaQuote(value.toString());
    return QStringLiteral("nil");
}

QString variantMapToLua(const QVariantMap &map)
{
    QString out = QStringLiteral("{");
    bool first = true;
    // QMap iterates in ascending key order, so equal maps give equal text.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!first)
            out += QLatin1Char(',');
        first = false;
        out += QLatin1String(" [");
        out += luaQuote(it.key());
        out += QLatin1String("] = ");
        out += variantToLua(it.value());
    }
    out += QLatin1String(" }");
    return out;
}
