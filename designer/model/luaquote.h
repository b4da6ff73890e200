#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Lua source literals for the values of the project model. Each result is one line and
// loads in Lua 5.4 whatever the value holds.

// A double-quoted Lua string literal: backslash, double quote, line feed and carriage
// return are escaped; every other character stays as it is.
QString luaQuote(const QString &text);

// The Lua literal of one value: lists as { a, b }, maps through variantMapToLua, booleans,
// integers in full (unsigned ones above the largest Lua integer as float literals), reals with
// 12 significant digits (not-a-number and the infinities as expressions Lua evaluates to them),
// other values with a text form as quoted texts, and "nil" for the empty value and JSON null.
QString variantToLua(const QVariant &value);

// The Lua table literal of a map: { ["key"] = value, ... } in ascending key order; { } when empty.
QString variantMapToLua(const QVariantMap &map);

// A real with 12 significant digits in the general number format; not-a-number and the
// infinities as (0/0), (1/0) and (-1/0), which Lua can load.
QString luaReal(double value);
