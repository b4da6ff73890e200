/*
 * Extracts fields and nested tables from Lua source by scanning characters, without running or
 * fully parsing it. One skipping routine recognises strings and comments, and the brace scans rely
 * on it so that a brace inside either is not counted. The readers in the detail namespace search
 * plain text and therefore need comments blanked beforehand; the public field functions do that on
 * each call. A caller with many fields to read can blank the text once and use the detail readers
 * directly. Missing strings and tables come back as null texts.
 */
#include "luatablereader.h"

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
    // "[[" gives level 0 and "[==[" gives level 2; "[=x" is no long bracket and gives -1.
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
        // After a mismatch the search moves on by one character only, because the "]" that ended
        // the failed attempt may begin the real closing: in "]]=]" at level 1, index 0 fails and
        // index 1 matches, giving 4.
        if (eq == level && j < n && t.at(j) == QLatin1Char(']'))
            return j + 1;
    }
    return n;
}

// A cheap filter, since the scanners call skipStringOrComment at nearly every character. It only
// says that something may start: a single minus sign passes it and is turned down later. A new
// kind of string or comment must be added here too.
inline bool mayStartStringOrComment(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'-' || u == u'"' || u == u'\'' || u == u'[';
}

// When a string or a comment starts at i, returns the index just past it and tells which it
// was; otherwise returns i. A line comment ends before its line feed.
int skipStringOrComment(const QString &t, int i, bool *isComment)
{
    const int n = t.size();
    const QChar c = t.at(i);
    if (!mayStartStringOrComment(c))
        return i;
    if (c == QLatin1Char('-') && i + 1 < n && t.at(i + 1) == QLatin1Char('-')) {
        *isComment = true;
        const int level = longBracketLevel(t, i + 2);
        // Skips the two dashes and the opening bracket of level + 2 characters: the body of
        // "--[==[" starts at i + 6.
        if (level >= 0)
            return endOfLongBracket(t, i + 2 + level + 2, level);
        // The line feed is left out of the comment so that blanking keeps the line structure.
        const int lf = t.indexOf(QLatin1Char('\n'), i + 2);
        return lf < 0 ? n : lf;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        *isComment = false;
        int k = i + 1;
        while (k < n) {
            const QChar d = t.at(k);
            if (d == QLatin1Char('\\')) {
                // An escaped character cannot close the string, so \" is stepped over as a pair.
                // This may carry k past the end, which is why the text's length is returned below,
                // as for an unterminated string.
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

// The field readers look for the key as a whole word (not preceded by a letter, digit or
// underscore), then blanks, "=", blanks and a value of their kind; the earliest occurrence that
// has such a value wins. They are written out by hand: they run some forty times per widget file.

// Word characters, blanks and digits are those of ASCII, as in the patterns these readers
// stand for.
bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'_' || (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    // The range from tab to carriage return includes the line feed, so a key, its "=" and its
    // value may stand on different lines.
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

int skipBlanks(const QString &t, int i)
{
    while (i < t.size() && isBlank(t.at(i)))
        ++i;
    return i;
}

// Calls value(index) for each occurrence of "key = " in order, with the index just after the
// blanks that follow "="; stops at the first occurrence for which value returns true.
template <typename Value> bool findField(const QString &t, const QString &key, Value value)
{
    const int k = key.size();
    if (k == 0)
        return false;
    const bool keyStartsWord = isWordChar(key.at(0));
    const QChar first = key.at(0);
    // Negative when the key is longer than the text, in which case the loop does not run.
    const int last = t.size() - k;
    const QStringView keyView(key);
    for (int p = 0; p <= last; ++p) {
        if (t.at(p) != first || QStringView(t).mid(p, k) != keyView)
            continue;
        // For a key that starts with a word character, the character before it must not be one:
        // "id" is not found inside "grid = 5". The end of the key needs no such test, since only
        // blanks and "=" may follow it.
        if ((p > 0 && isWordChar(t.at(p - 1))) == keyStartsWord)
            continue; // not at a word boundary
        int j = skipBlanks(t, p + k);
        if (j >= t.size() || t.at(j) != QLatin1Char('='))
            continue;
        j = skipBlanks(t, j + 1);
        // The callback gets a valid index and may read that character unchecked. Returning false
        // resumes the search, so a comparison such as name == "x" is passed over: its value would
        // start with "=".
        if (j < t.size() && value(j))
            return true;
    }
    return false;
}

bool isNumberChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'.' || (u >= u'0' && u <= u'9');
}

} // namespace

// Replaces characters one for one, so every index and line in the result matches the input.
// Strings are stepped over as a whole, hence the dashes in "a--b" stay. Callers depend on this
// before they search for fields, or commented-out ones would be read.
QString blankLuaComments(const QString &text)
{
    QString out = text;
    const int n = text.size();
    for (int k = 0; k < n; ++k) {
        const QChar c = out.at(k);
        // Valid surrogate pairs are kept. A lone surrogate would make the text invalid UTF-16,
        // which QRegularExpression cannot match against, so it is replaced.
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

// The start must lie outside strings and comments, because the scan knows nothing of the text
// before it. A negative start counts as 0.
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

// Returns the first table at or after start, braces included, by counting nesting depth. From "x =
// {a={1}}" it takes index 4 to 10, "{a={1}}". A table that never closes gives a null text, which
// callers test with isNull.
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
        // A closing brace before the first opening one is ignored, so depth cannot go below zero.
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
    bool value = false;
    const bool present = findField(masked, key, [&](int j) {
        for (const char *word : {"true", "false"}) {
            const QLatin1String w(word);
            // The word must end here: "trueish" is not taken as true, and the search goes on to
            // the next occurrence of the key.
            if (QStringView(masked).mid(j).startsWith(w) &&
                (j + w.size() >= masked.size() || !isWordChar(masked.at(j + int(w.size()))))) {
                value = w == QLatin1String("true");
                return true;
            }
        }
        return false;
    });
    // Lets the caller tell an absent field from one that is false; a null pointer is accepted.
    if (found)
        *found = present;
    return present && value;
}

double readNumber(const QString &masked, const QString &key, bool *found)
{
    QStringView digits;
    const bool present = findField(masked, key, [&](int j) {
        int e = j;
        if (masked.at(e) == QLatin1Char('-'))
            ++e;
        // At least one digit or dot must follow the optional minus sign, otherwise this occurrence
        // is skipped. "-4.5," yields the run "-4.5".
        const int runStart = e;
        while (e < masked.size() && isNumberChar(masked.at(e)))
            ++e;
        if (e == runStart)
            return false;
        digits = QStringView(masked).mid(j, e - j);
        return true;
    });
    if (found)
        *found = present;
    if (!present)
        return 0.0;
    bool ok = false;
    const double v = digits.toDouble(&ok);
    // A run such as "1.2.3" counts as found, yet is no number and gives 0.0.
    return ok ? v : 0.0;
}

QString readString(const QString &masked, const QString &key)
{
    QString value;
    findField(masked, key, [&](int j) {
        const QChar quote = masked.at(j);
        if (quote != QLatin1Char('"') && quote != QLatin1Char('\''))
            return false;
        // Only the same kind of quote closes the string, so "it's" is read whole.
        const int close = masked.indexOf(quote, j + 1);
        if (close < 0)
            return false;
        // Taken verbatim: no escape is processed. An empty string is present and empty, not null.
        value = close == j + 1 ? QStringLiteral("") : masked.mid(j + 1, close - j - 1);
        return true;
    });
    return value;
}

QString readTable(const QString &masked, const QString &key)
{
    int brace = -1;
    findField(masked, key, [&](int j) {
        if (masked.at(j) != QLatin1Char('{'))
            return false;
        brace = j;
        return true;
    });
    // The index of the brace is passed on, so the block returned is this field's own table with
    // its nested tables.
    return brace < 0 ? QString() : extractLuaTableBlock(masked, brace);
}

// Width and height are taken independently: "{ w = 120 }" with a fallback of 80 by 30 gives 120 by
// 30.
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

// Truncates toward zero, so 12.9 gives 12 and -12.9 gives -12. Larger values are held at the int
// limits, 3e9 becoming 2147483647, because converting an out-of-range double to int is undefined
// in C++; NaN gives 0 for the same reason.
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
    // Collects double-quoted texts at any depth and keeps empty ones: { "a", "", "b" } gives three
    // items.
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

// Passes each directly nested table, braces included, to visit in source order; values that are
// not tables are skipped. The block must include its own outer braces, as extractLuaTableBlock
// returns it, since the first and last characters are cut off unseen.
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
        // An entry that never closes ends the walk; those visited before it stand.
        if (entry.isNull())
            return;
        visit(entry);
        // Jumps past the whole entry, so tables inside it are not visited on their own. In " {a},
        // {b} " the first entry opens at 1 with size 3, and the search resumes at 4.
        pos = open + entry.size();
    }
}
