// The gateway import text: the reader's table of line forms, and every field the writer quotes
// read back unchanged.

#include "model/gatewayimport.h"

#include <QFile>
#include <QTest>

using Entries = QList<GatewayImportEntry>;
// Declaring the entry type lets QVariant carry Entries, its QList, which the data columns and
// QFETCH rely on.
Q_DECLARE_METATYPE(GatewayImportEntry)

namespace QTest
{
// QCOMPARE on two Entries lists names the first index that differs and prints both entries through
// this specialization. The buffer comes from qstrdup because QTest releases it with delete[].
template <> char *toString(const GatewayImportEntry &e)
{
    return qstrdup(QStringLiteral("{%1|%2|%3}").arg(e.pointId, e.name, e.type).toUtf8().constData());
}
} // namespace QTest

class TstGatewayImport : public QObject
{
    Q_OBJECT

  private slots:
    void reader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Entries>("expected");
        const QString s = QStringLiteral("string");
        QTest::newRow("plain") << "A.1,Temp,string" << Entries{{"A.1", "Temp", s}};
        // A run of mixed separators counts as one, so the tab and two semicolons split once and
        // number is still the third field.
        QTest::newRow("tabs semicolons runs") << "A\t;;B,,number" << Entries{{"A", "B", "number"}};
        QTest::newRow("missing name and type") << "A" << Entries{{"A", "", s}};
        QTest::newRow("unknown type") << "A,B,Number" << Entries{{"A", "B", s}};
        QTest::newRow("extra fields") << "A,B,list,x,y" << Entries{{"A", "B", "list"}};
        QTest::newRow("comments blanks crlf") << "# head\r\n\r\n  A , B , boolean \r\n\n#x,y\n"
                                              << Entries{{"A", "B", "boolean"}};
        QTest::newRow("leading separator dropped") << ",A,B" << Entries{{"A", "B", s}};
        // The blank between the commas makes this a field, which trims to an empty name. Without
        // it the two commas would be one separator and number would be read as the name.
        QTest::newRow("blank name field kept") << "A, ,number" << Entries{{"A", "", "number"}};
        // A blank first field is passed over instead of becoming an empty id, so A is the id here
        // and not the name.
        QTest::newRow("blank id skipped") << " ,A" << Entries{{"A", "", s}};
        QTest::newRow("repeated ids kept") << "A,x\nA,y" << Entries{{"A", "x", s}, {"A", "y", s}};
        QTest::newRow("quoted comma") << "\"a,b\",n,number" << Entries{{"a,b", "n", "number"}};
        QTest::newRow("quoted line break") << "\"a\nb\",n\r\nC,d" << Entries{{"a\nb", "n", s}, {"C", "d", s}};
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\",n" << Entries{{"say \"hi\"", "n", s}};
        QTest::newRow("quoted hash is no comment") << "\"#7\",n" << Entries{{"#7", "n", s}};
        QTest::newRow("quoted empty name") << "A,\"\",list" << Entries{{"A", "", "list"}};
        QTest::newRow("quote inside a field is plain") << "a\"b,n" << Entries{{"a\"b", "n", s}};
        QTest::newRow("unclosed quote is plain") << "\"a,b\nC,d" << Entries{{"\"a", "b", s}, {"C", "d", s}};
        QTest::newRow("only quotes") << "\"\"\"\"" << Entries{{"\"", "", s}};
        // After the opening quote the other two form one doubled quote, which leaves nothing to
        // close the field. It is read as plain text and keeps its three quotes.
        QTest::newRow("odd quotes unclosed") << "\"\"\",n" << Entries{{"\"\"\"", "n", s}};
        QTest::newRow("empty text") << "" << Entries{};
    }
    void reader()
    {
        QFETCH(QString, text);
        QFETCH(Entries, expected);
        QCOMPARE(parseGatewayImportText(text), expected);
    }

    // Lines the Part's plain form covers stay byte-identical to it.
    void writerPlain()
    {
        QCOMPARE(gatewayImportLine(QStringLiteral("B/2 c"), QStringLiteral("B_2_c")),
                 QStringLiteral("B/2 c,B_2_c,string"));
        QCOMPARE(gatewayImportLine(QStringLiteral("Line1.Temp"), QStringLiteral("Line1_Temp")),
                 QStringLiteral("Line1.Temp,Line1_Temp,string"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        for (const char *id : {"a\tb", "a,b", "a;b", "a\"b", "a\nb", "a\r\nb", "\"", "#7", "x,\"y\";\tz"})
            QTest::newRow(id) << QString::fromUtf8(id) << QStringLiteral("v");
        QTest::newRow("name with comma") << QStringLiteral("P") << QStringLiteral("n,m");
        // Unquoted fields are read trimmed.
        QTest::newRow("blank-edged id") << QStringLiteral(" P 1\u3000") << QStringLiteral("v");
        // The edge characters are a no-break space here and an ideographic space in the row above.
        // QString trims both, so a writer that looked for ASCII blanks alone would leave these
        // fields unquoted and lose them.
        QTest::newRow("blank-edged name") << QStringLiteral("P") << QStringLiteral("\u00a0n ");
    }
    void roundTrip()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        // The second line shows where the first one ended: a quote left open would swallow Q, and
        // an unquoted line break would add an entry.
        const QString text = gatewayImportLine(id, name) + QLatin1Char('\n') + gatewayImportLine("Q", "q");
        QCOMPARE(parseGatewayImportText(text), (Entries{{id, name, "string"}, {"Q", "q", "string"}}));
    }

    // The input the fuzzer found it with: a line without a name was written back with an empty
    // field, which the reader drops, so the type became the name.
    void fuzzFindingEmptyNameReadsBack()
    {
        QFile file(QFINDTESTDATA("fixtures/gatewayimport-empty-name.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Entries entries = parseGatewayImportText(QString::fromUtf8(file.readAll()));
        QCOMPARE(entries, (Entries{{"A.B.C", "", "string"}, {"D.E", "name", "string"}}));
        // Both entries have the type string, the one the writer puts on its lines, so each can be
        // expected back whole.
        for (const GatewayImportEntry &e : entries)
            QCOMPARE(parseGatewayImportText(gatewayImportLine(e.pointId, e.name)), Entries{e});
    }
};

QTEST_GUILESS_MAIN(TstGatewayImport)
#include "tst_gatewayimport.moc"
