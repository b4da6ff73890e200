#include "luatablereader.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace
{

// Level of the long bracket "[", "="*level, "[" that starts at i, or -1 when none starts there.
int longBracketLevel(const QString &t, int i)
{
    const int n = t.size();
    if (i >= n || t.at(i) != QLatin1Char('['))
        return -1;
    int j = i + 1;
    while (j < n && t.at(j) == QLatin1Char('='))
        ++j;
    if (j < n && t.at(j) == QLatin1Char('['))
        return j - i - 1;
    return -1;
}

// Index just past the long bracket closing "]", "="*level, "]" searched from i; the text's
// length when it never closes.
int endOfLongBracket(const QString &t, int i, int level)
{
    const int n = t.size();
    for (int k = i; k < n; ++k) {
        if (t.at(k) != QLatin1Char(']'))
            continue;
        int j = k + 1;
        int eq = 0;
        while (j < n && t.at(j) == QLatin1Char('=')) {
            ++j;
            ++eq;
        }
        if (eq == level && j < n && t.at(j) == QLatin1Char(']'))
            return j + 1;
    }
    return n;
}

// When a string or a comment starts at i, returns the index just past it and tells which it
// was; otherwise returns i. A line comment ends before its line feed.
inline bool mayStartStringOrComment(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'-' || u == u'"' || u == u'\'' || u == u'[';
}

int skipStringOrComment(const QString &t, int i, bool *isComment)
{
    const int n = t.size();
    const QChar c = t.at(i);
    if (!mayStartStringOrComment(c))
        return i;
    if (c == QLatin1Char('-') && i + 1 < n && t.at(i + 1) == QLatin1Char('-')) {
        *isComment = true;
        const int level = longBracketLevel(t, i + 2);
        if (level >= 0)
            return endOfLongBracket(t, i + 2 + level + 2, level);
        const int lf = t.indexOf(QLatin1Char('\n'), i + 2);
        return lf < 0 ? n : lf;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        *isComment = false;
        int k = i + 1;
        while (k < n) {
            const QChar d = t.at(k);
            if (d == QLatin1Char('\\')) {
                k += 2;
                continue;
            }
            if (d == c)
                return k + 1;
            ++k;
        }
        return n;
    }
    if (c == QLatin1Char('[')) {
        const int level = longBracketLevel(t, i);
        if (level >= 0) {
            *isComment = false;
            return endOfLongBracket(t, i + level + 2, level);
        }
    }
    return i;
}

// Patterns are built from a key and a kind; compiling them is the bulk of a field read, so each
// distinct pattern is compiled once per thread. The kinds are the few suffix literals below.
const QRegularExpression &fieldPattern(const QString &key, const char *suffix)
{
    thread_local QHash<const char *, QHash<QString, QRegularExpression>> cache;
    QHash<QString, QRegularExpression> &byKey = cache[suffix];
    auto it = byKey.find(key);
    if (it == byKey.end()) {
        // A word boundary before a key that starts with a word character is "not preceded by a
        // word character"; written so, the pattern starts with a literal and is found faster.
        const bool wordStart = !key.isEmpty() && (key.at(0).isLetterOrNumber() || key.at(0) == QLatin1Char('_'));
        QRegularExpression re((wordStart ? QStringLiteral("(?<!\\w)") : QStringLiteral("\\b")) +
                              QRegularExpression::escape(key) + QLatin1String(suffix));
        re.optimize();
        it = byKey.insert(key, re);
    }
    return it.value();
}

} // namespace

QString blankLuaComments(const QString &text)
{
    QString out = text;
    const int n = text.size();
    for (int k = 0; k < n; ++k) {
        const QChar c = out.at(k);
        if (c.isHighSurrogate() && k + 1 < n && out.at(k + 1).isLowSurrogate())
            ++k;
        else if (c.isSurrogate())
            out[k] = QChar::ReplacementCharacter;
    }
    int i = 0;
    while (i < n) {
        bool isComment = false;
        const int end = skipStringOrComment(text, i, &isComment);
        if (end == i) {
            ++i;
            continue;
        }
        if (isComment) {
            for (int k = i; k < end; ++k) {
                if (out.at(k) != QLatin1Char('\n'))
                    out[k] = QLatin1Char(' ');
            }
        }
        i = end;
    }
    return out;
}

int findLuaTableOpening(const QString &text, int start)
{
    const int n = text.size();
    int i = qMax(0, start);
    while (i < n) {
        bool isComment = false;
        const int end = skipStringOrComment(text, i, &isComment);
        if (end != i) {
            i = end;
            continue;
        }
        if (text.at(i) == QLatin1Char('{'))
            return i;
        ++i;
    }
    return -1;
}

QString extractLuaTableBlock(const QString &text, int start)
{
    const int n = text.size();
    int depth = 0;
    int open = -1;
    int i = qMax(0, start);
    while (i < n) {
        bool isComment = false;
        const int end = skipStringOrComment(text, i, &isComment);
        if (end != i) {
            i = end;
            continue;
        }
        const QChar c = text.at(i);
        if (c == QLatin1Char('{')) {
            if (depth == 0)
                open = i;
            ++depth;
        } else if (c == QLatin1Char('}') && open >= 0) {
            if (depth == 1)
                return text.mid(open, i - open + 1);
            --depth;
        }
        ++i;
    }
    return QString();
}

namespace LuaTableReaderDetail
{

bool readBool(const QString &masked, const QString &key, bool *found)
{
    const QRegularExpressionMatch m = matchIn(fieldPattern(key, "\\s*=\\s*(true|false)\\b"), masked);
    if (found)
        *found = m.hasMatch();
    return m.hasMatch() && m.capturedView(1) == QLatin1String("true");
}

double readNumber(const QString &masked, const QString &key, bool *found)
{
    const QRegularExpressionMatch m = matchIn(fieldPattern(key, "\\s*=\\s*(-?[\\d.]+)"), masked);
    if (found)
        *found = m.hasMatch();
    if (!m.hasMatch())
        return 0.0;
    bool ok = false;
    const double v = m.captured(1).toDouble(&ok);
    return ok ? v : 0.0;
}

QString readString(const QString &masked, const QString &key)
{
    const QRegularExpressionMatch m = matchIn(fieldPattern(key, "\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"), masked);
    if (!m.hasMatch())
        return QString();
    // An empty string is present: captured() of an empty capture is empty but not null.
    QString value = m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2);
    if (value.isNull())
        value = QStringLiteral("");
    return value;
}

QString readTable(const QString &masked, const QString &key)
{
    const QRegularExpressionMatch m = matchIn(fieldPattern(key, "\\s*=\\s*\\{"), masked);
    if (!m.hasMatch())
        return QString();
    return extractLuaTableBlock(masked, m.capturedEnd(0) - 1);
}

QSize readSize(const QString &maskedTable, const QSize &fallback)
{
    if (maskedTable.isEmpty())
        return fallback;
    QSize size = fallback;
    bool found = false;
    const double w = readNumber(maskedTable, QStringLiteral("w"), &found);
    if (found)
        size.setWidth(luaNumberToInt(w));
    const double h = readNumber(maskedTable, QStringLiteral("h"), &found);
    if (found)
        size.setHeight(luaNumberToInt(h));
    return size;
}

} // namespace LuaTableReaderDetail

int luaNumberToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(t);
}

bool readLuaBoolField(const QString &text, const QString &key, bool *found)
{
    return LuaTableReaderDetail::readBool(blankLuaComments(text), key, found);
}

double readLuaNumberField(const QString &text, const QString &key, bool *found)
{
    return LuaTableReaderDetail::readNumber(blankLuaComments(text), key, found);
}

QString readLuaStringField(const QString &text, const QString &key)
{
    return LuaTableReaderDetail::readString(blankLuaComments(text), key);
}

QString readLuaTableField(const QString &text, const QString &key)
{
    return LuaTableReaderDetail::readTable(blankLuaComments(text), key);
}

QStringList readLuaStringList(const QString &tableText)
{
    QStringList list;
    if (tableText.isEmpty())
        return list;
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    QRegularExpressionMatchIterator it = LuaTableReaderDetail::matchAllIn(quoted, blankLuaComments(tableText));
    while (it.hasNext())
        list.append(it.next().captured(1));
    return list;
}

QSize readLuaSizeField(const QString &tableText, const QSize &fallback)
{
    return LuaTableReaderDetail::readSize(blankLuaComments(tableText), fallback);
}

void forEachLuaTableEntry(const QString &block, const std::function<void(const QString &entry)> &visit)
{
    if (block.size() < 2)
        return;
    const QString inner = block.mid(1, block.size() - 2);
    int pos = 0;
    while (pos < inner.size()) {
        const int open = findLuaTableOpening(inner, pos);
        if (open < 0)
            return;
        const QString entry = extractLuaTableBlock(inner, open);
        if (entry.isNull())
            return;
        visit(entry);
        pos = open + entry.size();
    }
}
