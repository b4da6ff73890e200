#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the launcher (linked against the stand-in entry) and checks the command-line table.
class TestSimulatorLauncher : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object and then deletes the folder, so the script path stays valid
    // for every slot.
    QTemporaryDir m_dir;
    QString m_script;

    struct Run {
        int code;
        QString out;
        QString err;
    };

    // The variable goes into a copy of the system environment, so one run's result code cannot
    // leak into the next.
    Run run(const QStringList &args, const QByteArray &result = "0")
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FAKE_SIM_RESULT"), QString::fromLatin1(result));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LAUNCHER_PATH), args);
        // False covers both a launcher that did not start and one still running after 20 seconds.
        // No test expects -100, so either case fails the exit code comparison.
        if (!p.waitForFinished(20000))
            return {-100, {}, {}};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_script = m_dir.filePath(QStringLiteral("project.lua"));
        // Leaving the scope flushes and closes the file before a slot starts the launcher.
        QFile f(m_script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("-- generated\n");
    }

    void handOver_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("expected");
        QTest::newRow("defaults") << QStringList{} << "width=800 height=480 title=[PeltraSimu]";
        QTest::newRow("size and title") << QStringList{"--width", "1024", "--height", "600", "--title", "线路 1"}
                                        << "width=1024 height=600 title=[线路 1]";
        // An unusable size falls back to its default instead of ending the run: abc, 0 and -5 each
        // give width 800, while a height of 1 is accepted. The title is left out of these
        // fragments.
        QTest::newRow("bad width") << QStringList{"--width", "abc"} << "width=800 height=480";
        QTest::newRow("zero width") << QStringList{"--width", "0"} << "width=800 height=480";
        QTest::newRow("negative width") << QStringList{"--width=-5"} << "width=800 height=480";
        QTest::newRow("height one") << QStringList{"--height", "1"} << "width=800 height=1";
        // An empty title is a given value, so it is handed over as it is and not replaced by the
        // default.
        QTest::newRow("empty title") << QStringList{"--title", ""} << "title=[]";
    }

    void handOver()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, expected);
        const Run r = run(options + QStringList{m_script});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(QStringLiteral("CALL script=[%1] ").arg(m_script)), qPrintable(r.out));
        QVERIFY2(r.out.contains(expected), qPrintable(r.out));
    }

    void onlyFirstScriptIsUsed()
    {
        // The second path does not exist, yet the code is 0, so extra paths are neither checked
        // nor passed on.
        const Run r = run({m_script, QStringLiteral("/nonexistent/other.lua")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QStringLiteral("script=[%1]").arg(m_script)));
    }

    void folderPassesTheExistenceCheck()
    {
        // The check asks only whether the path exists, not whether it is a regular file.
        const Run r = run({m_dir.path()});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QStringLiteral("script=[%1]").arg(m_dir.path())));
    }

    void linesAroundTheRun()
    {
        // The closing line says "error code" even for a successful run with 0.
        const Run r = run({m_script}, "0");
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.contains(QStringLiteral("Starting simulator: script=%1, size=800x480").arg(m_script)));
        QVERIFY(r.err.contains(QStringLiteral("Simulator exited with error code 0 for script: %1").arg(m_script)));
        const Run failed = run({m_script}, "7");
        QCOMPARE(failed.code, 7);
        QVERIFY(failed.err.contains(QStringLiteral("Simulator exited with error code 7 for script: %1").arg(m_script)));
    }

    void failures()
    {
        // Code 1 stands for a wrong command line and code 2 for a script that is not there. The
        // error goes to standard error, the usage text to standard output.
        Run r = run({});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("Error: missing Lua script path.")));
        QVERIFY(r.out.contains(QStringLiteral("PeltraDesigner Simulator - run designer-generated Lua scripts")));

        r = run({QStringLiteral("/nonexistent/project.lua")});
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains(QStringLiteral("Error: script not found: /nonexistent/project.lua")));
        QVERIFY(!r.out.contains(QStringLiteral("CALL")));

        r = run({QStringLiteral("--bogus"), m_script});
        QCOMPARE(r.code, 1);
        QVERIFY(!r.out.contains(QStringLiteral("CALL")));

        // The option comes last, so no value is left for it.
        r = run({m_script, QStringLiteral("--width")});
        QCOMPARE(r.code, 1);

        r = run({QStringLiteral("--help")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QStringLiteral("--width <px>")));

        r = run({QStringLiteral("--version")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QStringLiteral("PeltraSimu 1.0.0")));
    }
};

QTEST_GUILESS_MAIN(TestSimulatorLauncher)
#include "tst_simulatorlauncher.moc"
