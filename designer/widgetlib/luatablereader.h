#pragma once

#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// Readers for the Lua metadata tables of the widget and action files, working on plain text:
// the designer never runs Lua. A field that cannot be read is absent (a null string, an empty
// list, or false/0 with the found flag cleared); nothing is reported and nothing throws.
//
// Lua comments ("--" to the end of the line, and "--[[ ... ]]" long comments of any level) are
// not part of the table: a key or a brace inside a comment is not seen. Short strings ('...'
// and "...") and long strings ("[[ ... ]]") are skipped as a whole by the block cutter, so
// braces and dashes inside them do not count.

// Returns a copy of the text in which every character of a comment is replaced by a blank
// (line feeds stay), so indices into the copy are indices into the text. A lone surrogate
// becomes U+FFFD, so the copy is always valid UTF-16.
QString blankLuaComments(const QString &text);

// The balanced block "{ ... }" that opens at the first "{" at or after start (outside strings
// and comments), both braces included, or a null string when there is none or it is unbalanced.
QString extractLuaTableBlock(const QString &text, int start);

// Index of the first "{" at or after start that lies outside strings and comments, or -1.
int findLuaTableOpening(const QString &text, int start);

bool readLuaBoolField(const QString &text, const QString &key, bool *found = nullptr);
double readLuaNumberField(const QString &text, const QString &key, bool *found = nullptr);
QString readLuaStringField(const QString &text, const QString &key);
QString readLuaTableField(const QString &text, const QString &key);
QStringList readLuaStringList(const QString &tableText);
QSize readLuaSizeField(const QString &tableText, const QSize &fallback);

// Walks the entries of a list table (a block whose entries are brace tables) and hands each
// entry block to the visitor, in order. Values that are not brace tables are passed over; an
// unbalanced entry ends the walk.
void forEachLuaTableEntry(const QString &block, const std::function<void(const QString &entry)> &visit);

// Truncates toward zero into the int range (metadata numbers are doubles of any size).
int luaNumberToInt(double value);

namespace LuaTableReaderDetail
{
// Matching on a text from blankLuaComments: it is valid UTF-16, so the matcher does not check
// it again on every call (that check would scan the whole text each time).
inline QRegularExpressionMatch matchIn(const QRegularExpression &re, const QString &masked)
{
    return re.match(masked, 0, QRegularExpression::NormalMatch, QRegularExpression::DontCheckSubjectStringMatchOption);
}
inline QRegularExpressionMatchIterator matchAllIn(const QRegularExpression &re, const QString &masked)
{
    return re.globalMatch(masked, 0, QRegularExpression::NormalMatch,
                          QRegularExpression::DontCheckSubjectStringMatchOption);
}

// The same readers on a text whose comments are already blanked: the metadata parsers blank a
// file once and then read many fields of it.
bool readBool(const QString &masked, const QString &key, bool *found);
double readNumber(const QString &masked, const QString &key, bool *found);
QString readString(const QString &masked, const QString &key);
QString readTable(const QString &masked, const QString &key);
QSize readSize(const QString &maskedTable, const QSize &fallback);
} // namespace LuaTableReaderDetail
