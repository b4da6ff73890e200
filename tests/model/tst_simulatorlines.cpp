// How the log panel reads the simulator's output lines.
#include "model/simulatorcommand.h"

#include <QTest>

Q_DECLARE_METATYPE(SimulatorLineKind)

class TestSimulatorLines : public QObject
{
    Q_OBJECT
  private slots:
    void kinds_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("fromStandardError");
        QTest::addColumn<SimulatorLineKind>("kind");
        const auto out = SimulatorLineKind::Output;
        const auto err = SimulatorLineKind::Error;
        const auto dbg = SimulatorLineKind::Debug;
        QTest::newRow("print") << "hello" << false << out;
        QTest::newRow("debug on stdout") << "[DEBUG] l_chart_add_series: series=0x1" << false << dbg;
        QTest::newRow("debug on stderr") << "  [DEBUG] x" << true << dbg;
        QTest::newRow("progress on stderr") << "[webmirror] listening on 0.0.0.0:8080" << true << out;
        QTest::newRow("warning on stderr") << "[hmi] warning: no touch device" << true << out;
        QTest::newRow("lua error") << "[simulator] lua error: project.lua:3: attempt to call a nil value" << true << err;
        QTest::newRow("failed") << "[simulator] dofile failed: project.lua" << true << err;
        QTest::newRow("cannot") << "Cannot open display" << true << err;
        QTest::newRow("chinese") << "加载失败" << true << err;
        QTest::newRow("word inside another") << "terrorist" << true << out;
        QTest::newRow("error word on stdout stays output") << "error count: 0" << false << out;
    }
    void kinds()
    {
        QFETCH(QString, line);
        QFETCH(bool, fromStandardError);
        QFETCH(SimulatorLineKind, kind);
        QCOMPARE(simulatorLineKind(line, fromStandardError), kind);
    }
};

QTEST_GUILESS_MAIN(TestSimulatorLines)
#include "tst_simulatorlines.moc"
