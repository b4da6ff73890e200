/*
 * Produces JSON text piece by piece as calls arrive, compact or indented by four blanks a level,
 * without building a document first. m_empty has one entry per open container, true until its
 * first member is placed, so its size is the nesting depth. m_afterKey tells that a name was just
 * written and its value is due. Values pass through beforeValue(), which puts commas, line breaks
 * and indentation, so it must run exactly once per value. In an object a key call comes before
 * each value, and each opened container must be closed; json() and variant() do this for whole
 * trees.
 */
#include "jsontextwriter.h"

#include "projectjson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{

// v must lie in 0 to 15: 9 gives '9' and 10 gives 'a'. Callers shift or mask to four bits first.
char hexDigit(unsigned v)
{
    return char(v < 10 ? '0' + v : 'a' + v - 10);
}

// Appending from a run of blanks is much cheaper than QByteArray's fill-append.
constexpr char kBlanks[] = "                                                                ";
// sizeof counts the terminating zero of the literal too, hence the minus one.
constexpr qsizetype kBlankCount = sizeof kBlanks - 1;

} // namespace

void JsonTextWriter::indent(qsizetype depth)
{
    // Depth 3 needs 12 blanks. A need longer than kBlanks is met in several pieces, the last one
    // cut to what is left.
    for (qsizetype n = 4 * depth; n > 0; n -= kBlankCount)
        put(kBlanks, qMin(n, kBlankCount));
}

void JsonTextWriter::open(char bracket)
{
    // Must come before the append below: it places the bracket as a member of the enclosing
    // container, whose entry is still the last one.
    beforeValue();
    put(bracket);
    if (!m_compact)
        put('\n');
    m_empty.append(true);
}

void JsonTextWriter::close(char bracket)
{
    // Needs an open container. The flag is read before its entry goes; after that the size is the
    // parent's depth, which is where the closing bracket is indented.
    const bool wasEmpty = m_empty.back();
    m_empty.removeLast();
    if (!m_compact) {
        // open() has already ended the line, so an empty container needs no second break and is
        // written as "[", a line break and "]".
        if (!wasEmpty)
            put('\n');
        indent(m_empty.size());
    }
    put(bracket);
    // Only the outermost container ends with a line break. A writer from nestedWriter() made
    // inside a container starts with entries in m_empty and so adds none.
    if (m_empty.isEmpty() && !m_compact)
        put('\n');
}

// The separator goes before a member rather than after it, because the writer cannot know whether
// another follows. Indented, the array 1, 2 becomes "[", break, blanks and 1, then ",", break,
// blanks and 2, and close() adds the last break. Outside any container there is nothing to place.
void JsonTextWriter::beforeMember()
{
    if (m_empty.isEmpty())
        return;
    if (!m_empty.back()) {
        if (m_compact)
            put(',');
        else
            put(",\n");
    }
    m_empty.back() = false;
    if (!m_compact)
        indent(m_empty.size());
}

void JsonTextWriter::beforeValue()
{
    // A member's value follows its name; an element of an array is placed like a member.
    if (m_afterKey)
        m_afterKey = false;
    else
        beforeMember();
}

// Gives a writer for one value whose text is later handed to written(). It takes over the depth,
// so at depth 2 the members of a nested object are indented by 12 blanks, as if written here. A
// second value at its top level would get a comma in front.
JsonTextWriter JsonTextWriter::nestedWriter() const
{
    JsonTextWriter nested(m_compact ? Format::Compact : Format::Indented);
    nested.m_empty.resize(m_empty.size());
    std::fill(nested.m_empty.begin(), nested.m_empty.end(), false);
    nested.m_afterKey = true; // the value's place is written by this writer
    return nested;
}

// valueText is put in unchanged, so it must be finished JSON indented for the present depth.
void JsonTextWriter::written(const QByteArray &valueText)
{
    beforeValue();
    put(valueText.constData(), valueText.size());
}

void JsonTextWriter::key(QLatin1String name)
{
    key(name, QLatin1String(), -1);
}

void JsonTextWriter::key(const QString &name)
{
    beforeMember();
    quoted(name);
    afterKey();
}

// Joins the parts into one name without building a string: "_ap", "k" and 3 give "_apk3". A
// negative index adds no digits, but 0 does. Nothing is escaped, so prefix and tag must be plain
// ASCII without quotes, backslashes or control characters.
void JsonTextWriter::key(QLatin1String prefix, QLatin1String tag, int index)
{
    beforeMember();
    put('"');
    put(prefix.data(), prefix.size());
    put(tag.data(), tag.size());
    if (index >= 0) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
        put(digits, end - digits);
    }
    put('"');
    afterKey();
}

void JsonTextWriter::afterKey()
{
    if (m_compact)
        put(':');
    else
        put(": ");
    // The next beforeValue() clears this and places nothing, which keeps the value on the line of
    // its name.
    m_afterKey = true;
}

void JsonTextWriter::text(const QString &value)
{
    beforeValue();
    quoted(value);
}

// Copies the bytes as they are, unlike the QString form, which escapes and encodes. The text must
// therefore be ASCII that needs no escape.
void JsonTextWriter::text(QLatin1String value)
{
    beforeValue();
    put('"');
    put(value.data(), value.size());
    put('"');
}

void JsonTextWriter::integer(qint64 value)
{
    beforeValue();
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    put(digits, end - digits);
}

void JsonTextWriter::boolean(bool value)
{
    beforeValue();
    if (value)
        put("true");
    else
        put("false");
}

void JsonTextWriter::real(double value)
{
    // The document keeps a double that is a whole number of at most 53 bits as an integer
    // (and so writes 3.0 as 3 and -0.0 as 0); ask it rather than repeat its rule.
    const QJsonValue stored(value);
    if (stored.toVariant().typeId() == QMetaType::LongLong) {
        integer(stored.toInteger());
        return;
    }
    // Called only now because integer() above places its own value; calling it earlier would place
    // a whole number twice.
    beforeValue();
    if (std::isfinite(value)) {
        // The shortest form has just enough digits to read back as the same double, so 0.1 stays
        // 0.1.
        const QByteArray digits = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
        put(digits.constData(), digits.size());
    } else
        put("null"); // JSON has no infinities and no NaN
}

void JsonTextWriter::json(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        boolean(value.toBool());
        return;
    case QJsonValue::Double:
        // Integers are taken out as integers, since a double would round large ones:
        // 9007199254740993 would become 9007199254740992.
        if (value.toVariant().typeId() == QMetaType::LongLong)
            integer(value.toInteger());
        else
            real(value.toDouble());
        return;
    case QJsonValue::String:
        text(value.toString());
        return;
    case QJsonValue::Array: {
        beginArray();
        const QJsonArray array = value.toArray();
        for (const QJsonValue &element : array)
            json(element);
        endArray();
        return;
    }
    case QJsonValue::Object: {
        beginObject();
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            key(it.key());
            json(it.value());
        }
        endObject();
        return;
    }
    // An undefined value is written as null as well, so a key written before it still gets a
    // value.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    beforeValue();
    put("null");
}

void JsonTextWriter::variant(const QVariant &value)
{
    // The common scalar types directly; the rest as the document form converts them.
    switch (value.typeId()) {
    case QMetaType::QString:
        text(value.toString());
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
        integer(value.toLongLong());
        return;
    case QMetaType::Double:
        real(value.toDouble());
        return;
    case QMetaType::Bool:
        boolean(value.toBool());
        return;
    case QMetaType::QVariantMap: {
        // A map's keys are in the order of an object's members already.
        const QVariantMap map = value.toMap();
        beginObject();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            key(it.key());
            variant(it.value());
        }
        endObject();
        return;
    }
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        beginArray();
        for (const QVariant &element : list)
            variant(element);
        endArray();
        return;
    }
    default:
        json(variantToJsonValue(value));
        return;
    }
}

// Writes the text in quotes, turning UTF-16 into UTF-8 and escaping in a single pass. The pointer
// from room() is written through without further checks, so no branch may put out more than six
// bytes a unit.
void JsonTextWriter::quoted(QStringView text)
{
    // Room for the worst case, six bytes a unit (\u0001), then given back past what was written.
    char *const start = room(6 * text.size() + 2);
    char *out = start;
    *out++ = '"';
    const char16_t *u = text.utf16();
    const char16_t *const end = u + text.size();
    while (u < end) {
        const char16_t c = *u++;
        // Units below 0x80 are one byte each, and those below 0x800 two: U+00E9 becomes C3 A9.
        // Other units take three, except surrogates, which are handled last.
        if (c < 0x80) {
            if (c >= 0x20 && c != u'"' && c != u'\\') {
                *out++ = char(c);
                continue;
            }
            *out++ = '\\';
            switch (c) {
            case u'"':
                *out++ = '"';
                break;
            case u'\\':
                *out++ = '\\';
                break;
            case u'\b':
                *out++ = 'b';
                break;
            case u'\f':
                *out++ = 'f';
                break;
            case u'\n':
                *out++ = 'n';
                break;
            case u'\r':
                *out++ = 'r';
                break;
            case u'\t':
                *out++ = 't';
                break;
            default:
                *out++ = 'u';
                *out++ = '0';
                *out++ = '0';
                *out++ = hexDigit(c >> 4);
                *out++ = hexDigit(c & 0xf);
            }
        } else if (c < 0x800) {
            *out++ = char(0xc0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3f));
        } else if (!QChar::isSurrogate(c)) {
            *out++ = char(0xe0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3f));
            *out++ = char(0x80 | (c & 0x3f));
        } else if (QChar::isHighSurrogate(c) && u < end && QChar::isLowSurrogate(*u)) {
            // Takes the second unit of the pair as well, so it is not seen again as a lone
            // surrogate. D83D DE00 is U+1F600 and becomes F0 9F 98 80.
            const char32_t code = QChar::surrogateToUcs4(c, *u++);
            *out++ = char(0xf0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3f));
            *out++ = char(0x80 | ((code >> 6) & 0x3f));
            *out++ = char(0x80 | (code & 0x3f));
        } else {
            // A surrogate without its partner has no UTF-8 form: written as an escape.
            *out++ = '\\';
            *out++ = 'u';
            *out++ = hexDigit(c >> 12);
            *out++ = hexDigit((c >> 8) & 0xf);
            *out++ = hexDigit((c >> 4) & 0xf);
            *out++ = hexDigit(c & 0xf);
        }
    }
    *out++ = '"';
    // Takes the unused part of the reservation off the size: for "ab", 14 bytes were reserved and
    // 4 written, so 10 are given back.
    m_size -= 6 * text.size() + 2 - (out - start);
}
