/*
 * Pins down how the Lua table readers pull blocks, fields, lists and sizes out of source text
 * without running Lua. Table-driven cases fix the exact results, including odd ones such as
 * cut-off numbers. Two randomized tests then feed the readers arbitrary text: one checks that they
 * return within bounds, the other compares them with regular expressions that define their
 * meaning. Blanking of comments underlies much of this, as it has to keep every index in place.
 */
#include "widgetlib/luatablereader.h"
#include "widgetlib/widgetmeta.h"
#include "widgetlib/actionlibrary.h"

#include <QtTest>

// Cases are written with '|' for a line feed so that a table row fits on one line.
static QString lines(const char *text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('|'), QLatin1Char('\n'));
}

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name without that ending.
class TestLuaTableReader : public QObject
{
    Q_OBJECT
  private slots:
    // The returned block is the source text unchanged, comments included, from the opening brace
    // to the one that balances it. Braces inside strings and comments must not count.
    void extractBlock_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("expected"); // "<null>" for no block

        QTest::newRow("quoted closing brace") << lines("{ a = \"}\", b = 1 } tail") << 0 << "{ a = \"}\", b = 1 }";
        QTest::newRow("single-quoted brace") << lines("{ a = '}' }") << 0 << "{ a = '}' }";
        // Lua sees \" as part of the string, so the string goes on and the brace after it is still
        // quoted.
        QTest::newRow("escaped quote in string") << lines("{ a = \"x\\\"}\" }") << 0 << "{ a = \"x\\\"}\" }";
        QTest::newRow("brace in line comment")
            << lines("{ a = 1 -- }|  b = 2 }") << 0 << lines("{ a = 1 -- }|  b = 2 }");
        QTest::newRow("braces in long comment")
            << lines("{ a = 1 --[[ }|} ]] b = 2 }") << 0 << lines("{ a = 1 --[[ }|} ]] b = 2 }");
        // A comment opened with two equal signs ends only at ]==], so the ]] and the brace before
        // that are plain comment text.
        QTest::newRow("levelled long comment")
            << lines("{ --[==[ ]] } ]==] x = 1 }") << 0 << lines("{ --[==[ ]] } ]==] x = 1 }");
        QTest::newRow("brace in long string") << lines("{ s = [[ } ]] }") << 0 << lines("{ s = [[ } ]] }");
        // Index 4 is the outer opening brace; the text after its partner is left out.
        QTest::newRow("nested from start index") << lines("x = { a = { b = 1 } } y") << 4 << "{ a = { b = 1 } }";
        QTest::newRow("unbalanced") << lines("{ a = { 1 }") << 0 << "<null>";
        // The comment swallows the rest of the text, so no closing brace is ever found.
        QTest::newRow("unterminated long comment") << lines("{ a = 1 --[[ } ") << 0 << "<null>";
        QTest::newRow("no brace") << lines("a = 1") << 0 << "<null>";
    }

    void extractBlock()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(QString, expected);
        const QString block = extractLuaTableBlock(text, start);
        // QCOMPARE treats a null QString and an empty one as equal, so a missing block needs its
        // own isNull() check.
        if (expected == QLatin1String("<null>"))
            QVERIFY(block.isNull());
        else
            QCOMPARE(block, expected);
    }

    // One table serves four readers, chosen by kind. The value column holds the result as text,
    // and for a field that is not found it holds what the reader must return then: an empty
    // string, false or 0.
    void fields_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value"); // the value as text

        QTest::newRow("string double quotes") << "string"
                                              << "{ name = \"Go\" }"
                                              << "name" << true << "Go";
        QTest::newRow("string single quotes") << "string"
                                              << "{ name = 'Go' }"
                                              << "name" << true << "Go";
        // An empty string is a found value; it must come back empty but not null.
        QTest::newRow("string empty") << "string"
                                      << "{ name = '' }"
                                      << "name" << true << "";
        QTest::newRow("string missing") << "string"
                                        << "{ other = 'x' }"
                                        << "name" << false << "";
        // Escapes are not translated: the result is the letter a, a backslash and the letter n.
        QTest::newRow("string verbatim escape") << "string"
                                                << "{ s = \"a\\n\" }"
                                                << "s" << true << "a\\n";
        // The readers do not track nesting. The earliest match in the text wins, so the id of the
        // inner table hides the outer one that follows it.
        QTest::newRow("string nested first") << "string"
                                             << "{ t = { id = \"inner\" }, id = \"outer\" }"
                                             << "id" << true << "inner";
        // The underscore belongs to the word, so id does not start a word here and must not match.
        QTest::newRow("string not inside longer word") << "string"
                                                       << "{ widget_id = \"w\" }"
                                                       << "id" << false << "";
        // A dot does end a word, and no surrounding braces are needed.
        QTest::newRow("string after dot") << "string"
                                          << "self.id = \"d\""
                                          << "id" << true << "d";
        QTest::newRow("string across line break") << "string" << lines("{ id|=|  \"x\" }") << "id" << true << "x";
        // A key with a value of another kind does not stop the search: id = 3 is passed over and
        // the nested string is taken.
        QTest::newRow("string wrong kind skipped") << "string"
                                                   << "{ id = 3, sub = { id = \"s\" } }"
                                                   << "id" << true << "s";
        QTest::newRow("string line comment ignored")
            << "string" << lines("{ -- id = \"old\"|  id = \"new\" }") << "id" << true << "new";
        QTest::newRow("string long comment ignored")
            << "string" << lines("{ --[[ id = \"old\"| ]] id = \"new\" }") << "id" << true << "new";
        QTest::newRow("string only commented") << "string" << lines("{ --id = \"x\"| }") << "id" << false << "";

        QTest::newRow("bool true") << "bool"
                                   << "{ on = true }"
                                   << "on" << true << "true";
        // nil is not a boolean, so the search moves on to the next field of that name.
        QTest::newRow("bool nil then nested false") << "bool"
                                                    << "{ on = nil, sub = { on = false } }"
                                                    << "on" << true << "false";
        QTest::newRow("bool number is absent") << "bool"
                                               << "{ on = 1 }"
                                               << "on" << false << "false";
        // true has to end at a word boundary, so a longer word starting with it does not count.
        QTest::newRow("bool word prefix is absent") << "bool"
                                                    << "{ on = trueish }"
                                                    << "on" << false << "false";
        QTest::newRow("bool commented") << "bool" << lines("{ --on = false| on = true }") << "on" << true << "true";

        QTest::newRow("number negative decimal") << "number"
                                                 << "{ v = -12.5 }"
                                                 << "v" << true << "-12.5";
        // Digits and points are taken as one run, "1.2.3". The field therefore counts as found,
        // but the run does not convert to a number and gives 0.
        QTest::newRow("number two points") << "number"
                                           << "{ v = 1.2.3 }"
                                           << "v" << true << "0";
        // Only a minus sign may lead a number, so with a plus sign the field counts as missing.
        QTest::newRow("number plus sign") << "number"
                                          << "{ v = +3 }"
                                          << "v" << false << "0";
        // The run of digits ends at the e, leaving 1 rather than 1000.
        QTest::newRow("number exponent cut") << "number"
                                             << "{ v = 1e3 }"
                                             << "v" << true << "1";
        // The same cut at the x leaves 0 rather than 16.
        QTest::newRow("number hex cut") << "number"
                                        << "{ v = 0x10 }"
                                        << "v" << true << "0";
        QTest::newRow("number unit ignored") << "number"
                                             << "{ v = 12px }"
                                             << "v" << true << "12";
        QTest::newRow("number commented") << "number" << lines("{ --[[v = 1]] v = 2 }") << "v" << true << "2";

        QTest::newRow("table") << "table"
                               << "{ size = { w = 1 }, x = 2 }"
                               << "size" << true << "{ w = 1 }";
        // The key is there, but a table that never closes is reported as missing.
        QTest::newRow("table unbalanced") << "table"
                                          << "{ size = { w = 1 "
                                          << "size" << false << "";
        QTest::newRow("table commented") << "table" << lines("{ -- size = { w = 2 }| size = { w = 3 } }") << "size"
                                         << true << "{ w = 3 }";
    }

    void fields()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(bool, found);
        QFETCH(QString, value);
        if (kind == QLatin1String("string") || kind == QLatin1String("table")) {
            const QString got =
                kind == QLatin1String("string") ? readLuaStringField(text, key) : readLuaTableField(text, key);
            // Null means not found. This needs its own check, because the comparison of the values
            // below cannot tell null from empty.
            QCOMPARE(!got.isNull(), found);
            QCOMPARE(got, value);
        } else if (kind == QLatin1String("bool")) {
            // The flag starts as the opposite of the expected result, so a reader that forgets to
            // write it fails the test.
            bool present = !found;
            const bool got = readLuaBoolField(text, key, &present);
            QCOMPARE(present, found);
            QCOMPARE(got, value == QLatin1String("true"));
            readLuaBoolField(text, key, nullptr); // a null flag is allowed
        } else {
            bool present = !found;
            const double got = readLuaNumberField(text, key, &present);
            QCOMPARE(present, found);
            QCOMPARE(got, value.toDouble());
        }
    }

    // Only double-quoted strings are collected: 'single' and 5 are skipped, while the empty ""
    // stays in the list as an entry of its own.
    void stringList()
    {
        QCOMPARE(readLuaStringList(QStringLiteral("{ \"word\", 'single', \"\", 5 }")),
                 (QStringList{QStringLiteral("word"), QString()}));
        QCOMPARE(readLuaStringList(lines("{ \"a\", -- \"b\"| \"c\", --[[ \"d\" ]] }")),
                 (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
        QVERIFY(readLuaStringList(QString()).isEmpty());
    }

    void size()
    {
        const QSize fallback(120, 60);
        // Each side falls back separately: w comes from the text, and the missing h is taken from
        // the fallback.
        QCOMPARE(readLuaSizeField(QStringLiteral("{ w = 200 }"), fallback), QSize(200, 60));
        // Fractions are cut towards zero, so -3.9 becomes -3 and not -4.
        QCOMPARE(readLuaSizeField(QStringLiteral("{ w = 10.9, h = -3.9 }"), fallback), QSize(10, -3));
        QCOMPARE(readLuaSizeField(QString(), fallback), fallback);
        // Out-of-range numbers saturate instead of overflowing the int.
        QCOMPARE(readLuaSizeField(QStringLiteral("{ w = 99999999999999999999, h = -99999999999999999999 }"), fallback),
                 QSize(std::numeric_limits<int>::max(), std::numeric_limits<int>::min()));
    }

    void entryWalk_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("entries");

        // Only tables directly inside the list are entries. The inner { c = 2 } stays part of its
        // parent and is not reported separately.
        QTest::newRow("bare string between")
            << "{ { a = 1 }, \"bare\", { b = { c = 2 } } }" << QStringList{"{ a = 1 }", "{ b = { c = 2 } }"};
        // The outer table is never closed here, and the expected list ends after the first entry.
        QTest::newRow("unbalanced keeps earlier") << "{ { a = 1 }, { b = 2 }" << QStringList{"{ a = 1 }"};
        QTest::newRow("commented entry skipped") << lines("{ { a = 1 }, -- { x = 1 },|  --[[ { y = 1 }, ]] { b = 2 } }")
                                                 << QStringList{"{ a = 1 }", "{ b = 2 }"};
        // The quoted brace must not open an entry, or the table after it would be lost.
        QTest::newRow("brace in string between")
            << "{ { a = 1 }, \"{\", { b = 2 } }" << QStringList{"{ a = 1 }", "{ b = 2 }"};
        QTest::newRow("no entries") << "{ \"x\", 1 }" << QStringList{};
        QTest::newRow("empty") << "{}" << QStringList{};
    }

    // The callback receives each entry as text, braces included; collecting them in a list checks
    // their order too.
    void entryWalk()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, entries);
        QStringList got;
        forEachLuaTableEntry(list, [&got](const QString &entry) { got.append(entry); });
        QCOMPARE(got, entries);
    }

    void loneSurrogatesAreReplaced()
    {
        // Texts may hold broken UTF-16; the readers must neither crash nor lose their place.
        QString text = QStringLiteral("{ name = \"x");
        // The text gets two broken places: a high surrogate inside the value of name and, through
        // the prepend, a low surrogate at index 0.
        text.append(QChar(0xD800));
        text.append(QStringLiteral("y\", id = \"k\" }"));
        text.prepend(QChar(0xDC00));
        const QString masked = blankLuaComments(text);
        // One replacement character stands in for one broken code unit, so the length and all
        // later positions stay the same.
        QCOMPARE(masked.size(), text.size());
        QCOMPARE(masked.at(0), QChar(QChar::ReplacementCharacter));
        // The replacement shows up in the value that is read, too.
        QCOMPARE(readLuaStringField(text, QStringLiteral("name")),
                 QStringLiteral("x") + QChar(QChar::ReplacementCharacter) + QStringLiteral("y"));
        // id stands after both broken places, so finding it shows that the reader kept its
        // position.
        QCOMPARE(readLuaStringField(text, QStringLiteral("id")), QStringLiteral("k"));
        const QString pair = QString::fromUtf8("{ s = \"\xF0\x9F\x98\x80\" }"); // a valid surrogate pair stays
        QCOMPARE(readLuaStringField(pair, QStringLiteral("s")), QString::fromUtf8("\xF0\x9F\x98\x80"));
    }

    // Texts made of the characters that matter to the readers, in random order: no reader may
    // crash, read out of bounds or hang, whatever the balance of braces, quotes and brackets.
    void arbitraryTextNeverBreaksTheReaders()
    {
        // Characters are drawn by position, so those listed more than once, such as braces and
        // quotes, turn up more often and form more nested or broken structures.
        static const char alphabet[] = "{}{}\"\"''--[[]]==\\\n id name default options w h true 1.5 ,";
        // The fixed seed repeats the same texts on every run, so a failure can be reproduced.
        QRandomGenerator rng(20261221);
        for (int round = 0; round < 3000; ++round) {
            QString text;
            const int length = int(rng.bounded(120));
            // The bound leaves out the terminating zero of the array.
            for (int i = 0; i < length; ++i)
                text.append(QLatin1Char(alphabet[rng.bounded(int(sizeof(alphabet) - 1))]));
            // About one text in four gets a lone surrogate. The + 1 lets it land at the very end
            // as well.
            if (rng.bounded(4) == 0)
                text.insert(int(rng.bounded(text.size() + 1)), QChar(0xD800));
            // The start index may equal the length of the text, one past the last character; the
            // reader has to accept that as well.
            const QString block = extractLuaTableBlock(text, int(rng.bounded(text.size() + 1)));
            // With random input the exact block is unknown, but whatever is returned must at least
            // start and end with a brace.
            QVERIFY(block.isNull() || (block.startsWith('{') && block.endsWith('}')));
            bool found = false;
            readLuaBoolField(text, QStringLiteral("id"), &found);
            readLuaNumberField(text, QStringLiteral("w"), &found);
            readLuaStringField(text, QStringLiteral("name"));
            readLuaTableField(text, QStringLiteral("options"));
            readLuaStringList(text);
            readLuaSizeField(text, QSize(1, 1));
            int entries = 0;
            forEachLuaTableEntry(text, [&entries](const QString &) { ++entries; });
            // An upper limit any correct walk keeps, since every entry takes up at least one
            // character of the text.
            QVERIFY(entries <= text.size());
            // The results of these parsers are not looked at; the test only needs them to return.
            parsePropertyMeta(text);
            parseWidgetActions(text);
            parseDrawHints(text);
            parseActionParams(text);
        }
    }

    // The field readers are defined by these patterns (earliest match in the text); the readers
    // are written out by hand for speed and must agree with them on any text.
    void readersAgreeWithTheirPatterns()
    {
        // Whole words instead of single characters, so that complete fields such as id=25 come up
        // by chance. "_" and "truex" probe the word boundaries, and the non-ASCII entries at the
        // end probe what counts as a letter, space or digit.
        static const char *const tokens[] = {
            "id", "w",  "on",    "x",  "_",        " ",        "\t",           "\n",      "=",
            "=",  "\"", "'",     "{",  "}",        "true",     "false",        "-",       ".",
            "1",  "25", "truex", "--", "\xC3\xA9", "\xC2\xA0", "\xE2\x80\xA8", "\xD9\xA3"};
        struct Patterns {
            QString key;
            QRegularExpression boolean, number, string, table;
        };
        QList<Patterns> patterns;
        for (const char *key : {"id", "w", "on"}) {
            // The key must begin at a word boundary and be followed by an equal sign, with
            // optional white space between. No Unicode option is set, so \b, \s and \d know ASCII
            // only, and the readers have to follow that.
            const QString prefix = QStringLiteral("\\b") + QRegularExpression::escape(QLatin1String(key));
            patterns.append({QLatin1String(key),
                             QRegularExpression(prefix + QStringLiteral("\\s*=\\s*(true|false)\\b")),
                             QRegularExpression(prefix + QStringLiteral("\\s*=\\s*(-?[\\d.]+)")),
                             QRegularExpression(prefix + QStringLiteral("\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')")),
                             QRegularExpression(prefix + QStringLiteral("\\s*=\\s*\\{"))});
        }
        QRandomGenerator rng(4242);
        for (int round = 0; round < 4000; ++round) {
            QString text;
            const int count = int(rng.bounded(30));
            for (int i = 0; i < count; ++i)
                text += QString::fromUtf8(tokens[rng.bounded(int(std::size(tokens)))]);
            // The patterns run on the blanked text while the readers get the original one. They
            // can agree only if the readers ignore comments by themselves.
            const QString masked = blankLuaComments(text);
            for (const Patterns &p : patterns) {
                const QRegularExpressionMatch b = p.boolean.match(masked);
                bool found = false;
                const bool value = readLuaBoolField(text, p.key, &found);
                // Without a match captured(1) is a null string, so the right-hand side is false: a
                // missing field must also read as false.
                QVERIFY2(found == b.hasMatch() && value == (b.captured(1) == QLatin1String("true")), qPrintable(text));

                const QRegularExpressionMatch n = p.number.match(masked);
                const double number = readLuaNumberField(text, p.key, &found);
                QVERIFY2(found == n.hasMatch() && number == (n.hasMatch() ? n.captured(1).toDouble() : 0.0),
                         qPrintable(text));

                const QRegularExpressionMatch st = p.string.match(masked);
                const QString string = readLuaStringField(text, p.key);
                // Group 1 is the double-quoted form and group 2 the single-quoted one. The start
                // position decides, not the text, because "" matches group 1 with an empty
                // capture.
                const QString expected = st.capturedStart(1) >= 0 ? st.captured(1) : st.captured(2);
                QVERIFY2(string.isNull() == !st.hasMatch() && string == expected, qPrintable(text));

                const QRegularExpressionMatch t = p.table.match(masked);
                const QString table = readLuaTableField(text, p.key);
                // The pattern ends with the opening brace, so capturedEnd(0) - 1 is the index of
                // that brace. If the table never closes, both sides are null.
                QVERIFY2(table == (t.hasMatch() ? extractLuaTableBlock(masked, t.capturedEnd(0) - 1) : QString()),
                         qPrintable(text));
            }
        }
    }

    // Positions found in the blanked text are used on the original, so blanking must not move
    // anything. Comment characters turn into spaces, line feeds inside a comment stay, and "--"
    // within a quoted or long string is left alone.
    void blankingKeepsIndices()
    {
        const QString text = lines("a = \"--x\" -- note|b = [[--]] --[[ c|d ]] e");
        const QString masked = blankLuaComments(text);
        QCOMPARE(masked.size(), text.size());
        // The first gap is 8 spaces: the one before the comment plus 7 for "-- note". The long
        // comment leaves spaces on both sides of its line feed.
        QCOMPARE(masked, lines("a = \"--x\"        |b = [[--]]       |     e"));
    }
};

QTEST_APPLESS_MAIN(TestLuaTableReader)
#include "tst_luatablereader.moc"
