/*
 * Checks how Qt values become Lua source, in two ways. The table-driven literals test compares the
 * exact text and lets Lua compile it, while the other tests run the text in a fresh Lua state and
 * ask Lua what it got. The second way matters where correct-looking text could still mean another
 * value, as with quotes, very large integers and reals that are not finite. A LuaState belongs to
 * one test call, so globals set by one case never reach the next.
 */
#include "model/luaquote.h"
#include "luastate.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestLuaQuote : public QObject
{
    Q_OBJECT
  private slots:
    // Each row holds a value and its exact text, spaces included, so a change in spacing or number
    // format shows up here.
    void literals_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("lua");

        QTest::newRow("empty text") << QVariant(QString()) << QStringLiteral("\"\"");
        // Four characters go in and eight come out between the outer quotes, since each one
        // becomes a backslash pair. Line breaks have to be escaped because the literal must stay
        // on one line.
        QTest::newRow("quote backslash cr lf")
            << QVariant(QStringLiteral("\"\\\r\n")) << QStringLiteral("\"\\\"\\\\\\r\\n\"");
        QTest::newRow("tab and Chinese pass") << QVariant(QString::fromUtf8("a\t中")) << QString::fromUtf8("\"a\t中\"");
        // Integers keep every digit and do not take the twelve-digit form that reals get further
        // down.
        QTest::newRow("sixteen digits") << QVariant(qlonglong(1234567890123456)) << QStringLiteral("1234567890123456");
        QTest::newRow("negative int") << QVariant(-42) << QStringLiteral("-42");
        // This is 2^64 - 1, beyond the signed 64-bit integers of Lua. The .0 at the end marks it
        // as a float in the source.
        QTest::newRow("largest unsigned")
            << QVariant(std::numeric_limits<qulonglong>::max()) << QStringLiteral("18446744073709551615.0");
        // 2^63 is the first value that no longer fits a Lua integer and so the first to get .0;
        // the next row, one lower, is the last that stays a plain integer.
        QTest::newRow("unsigned just above 2^63")
            << QVariant(qulonglong(9223372036854775808ull)) << QStringLiteral("9223372036854775808.0");
        QTest::newRow("unsigned largest Lua integer")
            << QVariant(qulonglong(9223372036854775807ull)) << QStringLiteral("9223372036854775807");
        QTest::newRow("uint") << QVariant(4000000000u) << QStringLiteral("4000000000");
        // Reals are written with twelve significant digits. This one has thirteen, so its final 3
        // is dropped and the exponent form is used.
        QTest::newRow("13 integer digits") << QVariant(1234567890123.0) << QStringLiteral("1.23456789012e+12");
        QTest::newRow("0.1") << QVariant(0.1) << QStringLiteral("0.1");
        QTest::newRow("one third") << QVariant(1.0 / 3) << QStringLiteral("0.333333333333");
        QTest::newRow("2.5e-7") << QVariant(2.5e-7) << QStringLiteral("2.5e-07");
        // A whole real loses its fraction, so Lua reads it back as an integer that compares equal
        // to 100.0.
        QTest::newRow("100.0") << QVariant(100.0) << QStringLiteral("100");
        // The smallest power of ten still written in plain form. One step lower, at 0.00001, the
        // exponent drops below -4 and the text turns into 1e-05.
        QTest::newRow("0.0001") << QVariant(0.0001) << QStringLiteral("0.0001");
        QTest::newRow("0.00001") << QVariant(0.00001) << QStringLiteral("1e-05");
        QTest::newRow("float") << QVariant(1.5f) << QStringLiteral("1.5");
        // Lua has no literal for not-a-number or the infinities, so a division by zero stands in
        // the text. The parentheses keep it one operand wherever it is placed.
        QTest::newRow("nan") << QVariant(std::nan("")) << QStringLiteral("(0/0)");
        QTest::newRow("inf") << QVariant(std::numeric_limits<double>::infinity()) << QStringLiteral("(1/0)");
        QTest::newRow("-inf") << QVariant(-std::numeric_limits<double>::infinity()) << QStringLiteral("(-1/0)");
        QTest::newRow("bools") << QVariant(QVariantList{true, false}) << QStringLiteral("{ true, false }");
        QTest::newRow("list") << QVariant(QVariantList{1, 2, 3}) << QStringLiteral("{ 1, 2, 3 }");
        QTest::newRow("empty list") << QVariant(QVariantList()) << QStringLiteral("{}");
        QTest::newRow("string list") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")})
                                     << QStringLiteral("{ \"a\", \"b\" }");
        QTest::newRow("map sorted by key")
            << QVariant(QVariantMap{{QStringLiteral("b"), true}, {QStringLiteral("a"), QVariantList{1, 2}}})
            << QStringLiteral("{ [\"a\"] = { 1, 2 }, [\"b\"] = true }");
        // Upper-case B is 0x42 and sorts before a at 0x61. An order that ignored case would put a
        // first and fail this row.
        QTest::newRow("key order is by code unit")
            << QVariant(QVariantMap{{QStringLiteral("b"), 1}, {QStringLiteral("B"), 2}, {QStringLiteral("a"), 3}})
            << QStringLiteral("{ [\"B\"] = 2, [\"a\"] = 3, [\"b\"] = 1 }");
        // An empty map has a space between its braces and an empty list has none. Lua sees the
        // same empty table, but the text differs and is compared exactly.
        QTest::newRow("empty map") << QVariant(QVariantMap()) << QStringLiteral("{ }");
        QTest::newRow("empty list in map")
            << QVariant(QVariantMap{{QStringLiteral("x"), QVariantList()}}) << QStringLiteral("{ [\"x\"] = {} }");
        QTest::newRow("empty map in list") << QVariant(QVariantList{QVariantMap()}) << QStringLiteral("{ { } }");
        // The key goes through the same escaping as a text value. Otherwise its quote and bracket
        // would end the key after the a.
        QTest::newRow("quoted key") << QVariant(QVariantMap{{QStringLiteral("a\"]b"), 1}})
                                    << QStringLiteral("{ [\"a\\\"]b\"] = 1 }");
        QTest::newRow("invalid") << QVariant() << QStringLiteral("nil");
        QTest::newRow("json null") << QVariant::fromValue(nullptr) << QStringLiteral("nil");
        // The nil keeps its place, so the 1 stays at index 2 as it is in the list.
        QTest::newRow("null inside list") << QVariant(QVariantList{QVariant(), 1}) << QStringLiteral("{ nil, 1 }");
        QTest::newRow("byte array as text") << QVariant(QByteArray("ab")) << QStringLiteral("\"ab\"");
        // A QSize has no conversion to a string, so it takes the same nil as an invalid value and
        // the text still loads.
        QTest::newRow("no text form") << QVariant(QSize(1, 2)) << QStringLiteral("nil");
    }

    // Every literal is the expected text and loads in Lua.
    void literals()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, lua);
        const QString text = variantToLua(value);
        QCOMPARE(text, lua);
        QVERIFY(!text.contains(QLatin1Char('\n')));
        // Loading compiles the chunk without running it, and an empty string back means no error.
        // This catches text that equals the expectation where the expectation itself is not valid
        // Lua.
        LuaState L;
        QCOMPARE(L.load("local v = " + text.toUtf8()), QString());
    }

    // Whatever a text holds, its literal reads back in Lua as exactly its UTF-8 bytes, and
    // nothing after it is taken as code.
    void textsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("escapes") << QStringLiteral("a\"b\\c\r\nd");
        // If the quotes were left unescaped, Lua would run os.exit here and the test process would
        // end.
        QTest::newRow("break out attempt") << QStringLiteral("\" .. os.exit(1) .. \"");
        QTest::newRow("long bracket and comment") << QStringLiteral("]] -- [[ x");
        // Escaping only the quote would give two backslashes and then a bare quote, which closes
        // the literal early. The backslash has to be escaped too.
        QTest::newRow("backslash before quote") << QStringLiteral("\\\"");
        // A single backslash left at the end would swallow the closing quote.
        QTest::newRow("trailing backslash") << QStringLiteral("end\\");
        QTest::newRow("lone carriage return") << QStringLiteral("a\rb");
        // These look like Lua escapes but are plain characters, so Lua must hand back the
        // backslashes and not what the escapes mean.
        QTest::newRow("escape-like text") << QStringLiteral("\\n\\x41\\u{41}\\z");
        QTest::newRow("control characters") << QString::fromUtf8("\t\x01\x1f\x7f", 4);
        // The x after the zero character shows that the text is not cut off at it.
        QTest::newRow("nul") << QString(QChar(0)) + QStringLiteral("x");
        QTest::newRow("non-ASCII") << QString::fromUtf8("温度 °C ✓ 😀");
    }

    // The chunk returns the literal first and INJECTED second. Code that slipped out of the
    // literal would break the chunk or change a result, and comparing UTF-8 bytes also catches
    // characters altered on the way.
    void textsRoundTrip()
    {
        QFETCH(QString, text);
        LuaState L;
        const QString lit = luaQuote(text);
        QCOMPARE(L.run("INJECTED = false; return " + lit.toUtf8() + ", INJECTED"), QString());
        QCOMPARE(L.eval("__result"), text.toUtf8());
        QCOMPARE(L.eval("INJECTED"), QByteArray("false"));
    }

    // Not-a-number and the infinities load and evaluate to themselves, also inside tables.
    void nonFiniteRealsEvaluate()
    {
        const double inf = std::numeric_limits<double>::infinity();
        const QString table = variantToLua(QVariantList{std::nan(""), inf, -inf, 1.5});
        LuaState L;
        QCOMPARE(L.run("t = " + table.toUtf8()), QString());
        // Not-a-number is the one value in Lua that differs from itself, so this holds for nothing
        // else.
        QCOMPARE(L.eval("t[1] ~= t[1]"), QByteArray("true"));
        QCOMPARE(L.eval("t[2] == math.huge"), QByteArray("true"));
        QCOMPARE(L.eval("t[3] == -math.huge"), QByteArray("true"));
        QCOMPARE(L.eval("t[4]"), QByteArray("1.5"));
        QCOMPARE(luaReal(-inf), QStringLiteral("(-1/0)"));
    }

    // An unsigned value above the largest Lua integer reads back as a positive float, not -1.
    void bigUnsignedEvaluates()
    {
        LuaState L;
        // 2^64 - 1 has no exact double and rounds up to 2^64, which is why the check below
        // compares with 2^64.
        const QString big = variantToLua(QVariant(std::numeric_limits<qulonglong>::max()));
        QCOMPARE(L.run("v = " + big.toUtf8()), QString());
        QCOMPARE(L.eval("math.type(v) .. ' ' .. tostring(v == 2^64)"), QByteArray("float true"));
    }

    // Nested values keep one line and their structure in Lua.
    void nestedValuesEvaluate()
    {
        // 9007199254740993 is 2^53 + 1, which a double cannot hold. It arrives unchanged only if
        // it never passes through a real on its way to Lua.
        const QVariantMap map{{QStringLiteral("list"), QVariantList{1, QStringLiteral("two"), QVariantMap()}},
                              {QStringLiteral("map"), QVariantMap{{QStringLiteral("k"), 2.5}}},
                              {QStringLiteral("big"), qlonglong(9007199254740993LL)}};
        const QString text = variantMapToLua(map);
        QVERIFY(!text.contains(QLatin1Char('\n')));
        LuaState L;
        QCOMPARE(L.run("t = " + text.toUtf8()), QString());
        // The empty map at the end must count as an element, so the length is 3 and not 2.
        QCOMPARE(L.eval("#t.list"), QByteArray("3"));
        QCOMPARE(L.eval("t.list[2]"), QByteArray("two"));
        QCOMPARE(L.eval("type(t.list[3])"), QByteArray("table"));
        QCOMPARE(L.eval("t.map.k"), QByteArray("2.5"));
        QCOMPARE(L.eval("math.type(t.big) .. ' ' .. t.big"), QByteArray("integer 9007199254740993"));
    }
};

QTEST_GUILESS_MAIN(TestLuaQuote)
#include "tst_luaquote.moc"
