// The one merge of project and gateway variables.

#include "model/mergedatavariables.h"

#include <QTest>

namespace
{
// The id defaults to empty, which is how the rows build gateway variables; an id in a result
// therefore shows that the entry came from the project.
DataVariable var(const QString &name, const QString &source, const QString &id = QString())
{
    DataVariable v;
    v.name = name;
    v.source = source;
    v.id = id;
    return v;
}

// "name/source/id" per entry.
QStringList describe(const QList<DataVariable> &list)
{
    // Comparing texts instead of records puts name, source and id into the failure message and
    // fixes their order in the list.
    QStringList out;
    for (const DataVariable &v : list)
        out << v.name + QLatin1Char('/') + v.source + QLatin1Char('/') + v.id;
    return out;
}
} // namespace

class TstMergeDataVariables : public QObject
{
    Q_OBJECT

  private slots:
    void merge_data()
    {
        QTest::addColumn<QList<DataVariable>>("project");
        QTest::addColumn<QList<DataVariable>>("gateway");
        QTest::addColumn<QStringList>("expected");
        const QString u = QStringLiteral("user"), g = QStringLiteral("gateway");
        QTest::newRow("both empty") << QList<DataVariable>{} << QList<DataVariable>{} << QStringList{};
        QTest::newRow("project only") << QList<DataVariable>{var("$a", u, "1"), var("$b", u, "2")}
                                      << QList<DataVariable>{} << QStringList{"$a/user/1", "$b/user/2"};
        // The gateway list sets the order: $s stays first, and the project's $t, known by its id
        // 2, takes the second place. $u has no gateway partner and follows at the end.
        QTest::newRow("project takes the gateway place") << QList<DataVariable>{var("$u", u, "1"), var("$t", g, "2")}
                                                         << QList<DataVariable>{var("$s", g), var("$t", g)}
                                                         << QStringList{"$s/gateway/", "$t/gateway/2", "$u/user/1"};
        // Two project variables compete for one gateway place and the later one, id 2, gets it.
        // Without a gateway partner, as in the next row, the earlier one stays.
        QTest::newRow("last project variable of a name")
            << QList<DataVariable>{var("$t", u, "1"), var("$t", u, "2")} << QList<DataVariable>{var("$t", g)}
            << QStringList{"$t/user/2"};
        QTest::newRow("first occurrence among project only")
            << QList<DataVariable>{var("$x", u, "1"), var("$x", u, "2")} << QList<DataVariable>{}
            << QStringList{"$x/user/1"};
        QTest::newRow("repeated gateway names once")
            << QList<DataVariable>{} << QList<DataVariable>{var("$p", g), var("$p", g), var("$q", g)}
            << QStringList{"$p/gateway/", "$q/gateway/"};
        // $T and $t differ in case, so neither replaces the other and both are kept, the gateway's
        // first.
        QTest::newRow("names compare exactly")
            << QList<DataVariable>{var("$T", u, "1")} << QList<DataVariable>{var("$t", g)}
            << QStringList{"$t/gateway/", "$T/user/1"};
    }
    void merge()
    {
        QFETCH(QList<DataVariable>, project);
        QFETCH(QList<DataVariable>, gateway);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(mergeDataVariables(project, gateway)), expected);
    }
};

QTEST_GUILESS_MAIN(TstMergeDataVariables)
#include "tst_mergedatavariables.moc"
