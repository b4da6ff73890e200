/*
 * Checks the run log from the format of one line up to the files that installCrashHandler() leaves
 * on disk. Most tests point ProgramEnvironment at a temporary folder, often with a fixed clock,
 * install the handler, log through Qt's own message functions, and then read the file back. The
 * handler is process-wide, so these tests take it out again before reading, which keeps later
 * messages out of the counted lines. The clock and folders are shared state too, and must be set
 * before the install that uses them.
 */
#include "foundation/crashhandler.h"
#include "foundation/programenvironment.h"

#include <QtTest>

namespace
{
QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// Creates or truncates the file, then backdates it. The time is set through a second opening,
// after the write has been closed, so that the write cannot renew it; ReadWrite keeps the content.
// The folder must exist already, since opening a file creates no folders.
void touch(const QString &path, const QDateTime &modified)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

// An unreadable file gives an empty list, so callers check the size before they index. Skipping
// empty parts drops the piece after the final newline, which would otherwise count as a line.
QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
} // namespace

class TestRunLog : public QObject
{
    Q_OBJECT
  private slots:
    // Qt Test calls this after each test function, failed ones included, so a clock or program
    // folder set by one test does not reach the next.
    void cleanup()
    {
        ProgramEnvironment::setClock({});
        ProgramEnvironment::setProgramDir(QString());
    }

    void lineFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        // Default-constructed and therefore null, which lineFormat() turns into a null file
        // pointer, as a message without context has.
        const QByteArray none;
        QTest::newRow("info without location")
            << int(QtInfoMsg) << "hello" << none << 0 << "[2026-03-02 09:05:03.007] [Info] hello (:0)\n";
        QTest::newRow("debug") << int(QtDebugMsg) << "d" << none << 0 << "[2026-03-02 09:05:03.007] [Debug] d (:0)\n";
        QTest::newRow("warning with location") << int(QtWarningMsg) << "w" << QByteArray("canvas/ä.cpp") << 42
                                               << "[2026-03-02 09:05:03.007] [Warning] w (canvas/ä.cpp:42)\n";
        QTest::newRow("critical") << int(QtCriticalMsg) << "c" << none << 0
                                  << "[2026-03-02 09:05:03.007] [Critical] c (:0)\n";
        // Qt defines QtSystemMsg with the same value as QtCriticalMsg, so the two cannot be told
        // apart in the log.
        QTest::newRow("system is critical")
            << int(QtSystemMsg) << "s" << none << 0 << "[2026-03-02 09:05:03.007] [Critical] s (:0)\n";
        QTest::newRow("fatal") << int(QtFatalMsg) << "f" << none << 0 << "[2026-03-02 09:05:03.007] [Fatal] f (:0)\n";
        // Filling the line with chained arg() calls would replace markers inside the message
        // itself; this row catches that.
        QTest::newRow("placeholders in the text stay") << int(QtInfoMsg) << "50% %1 %4 %5" << QByteArray("a.cpp") << 7
                                                       << "[2026-03-02 09:05:03.007] [Info] 50% %1 %4 %5 (a.cpp:7)\n";
        QTest::newRow("chinese text") << int(QtWarningMsg) << QString::fromUtf8("样式表加载失败") << none << 0
                                      << QString::fromUtf8("[2026-03-02 09:05:03.007] [Warning] 样式表加载失败 (:0)\n");
    }
    void lineFormat()
    {
        QFETCH(int, type);
        QFETCH(QString, message);
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(QString, expected);
        const QString got = formatRunLogLine(QtMsgType(type), message, file.isNull() ? nullptr : file.constData(), line,
                                             at(2026, 3, 2, 9, 5, 3, 7));
        QCOMPARE(got, expected);
    }

    void purgeByAge()
    {
        QTemporaryDir dir;
        const QDateTime now = at(2026, 3, 10, 12, 0, 0);
        ProgramEnvironment::setClock([now] { return now; });
        // The limit is 2026-03-03 12:00:00. This file is one second older and must go, while
        // recent.log, at 13:00:00, must stay.
        touch(dir.filePath("old.log"), now.addDays(-7).addSecs(-1));
        // The upper-case ending must match the "log" passed in lower case.
        touch(dir.filePath("OLD2.LOG"), now.addDays(-8));
        touch(dir.filePath("recent.log"), now.addDays(-7).addSecs(3600));
        touch(dir.filePath("notes.txt"), now.addDays(-100));
        // A folder whose name matches the ending must survive, and so must the old file in it: the
        // purge neither removes folders nor descends into them.
        QVERIFY(QDir(dir.path()).mkdir("sub.log"));
        touch(dir.filePath("sub.log/inner.log"), now.addDays(-100));

        purgeOldFiles(dir.path(), "log", 7);

        QVERIFY(!QFile::exists(dir.filePath("old.log")));
        QVERIFY(!QFile::exists(dir.filePath("OLD2.LOG")));
        QVERIFY(QFile::exists(dir.filePath("recent.log")));
        QVERIFY(QFile::exists(dir.filePath("notes.txt")));
        QVERIFY(QFile::exists(dir.filePath("sub.log/inner.log")));
        // A missing folder is no error.
        purgeOldFiles(dir.filePath("missing"), "log", 7);
    }

    void installPurgesCreatesAndLogsFirstLine()
    {
        QTemporaryDir program;
        const QDateTime start = at(2026, 3, 10, 23, 59, 0);
        QDateTime now = start;
        // Captured by reference, unlike in the other tests, so that assigning to now later moves
        // the clock.
        ProgramEnvironment::setClock([&now] { return now; });
        ProgramEnvironment::setProgramDir(program.path());
        QVERIFY(QDir(program.path()).mkpath("logs"));
        QVERIFY(QDir(program.path()).mkpath("crash"));
        touch(program.filePath("logs/run_20260301.log"), start.addDays(-9));
        // The two dumps bracket the age limit for crash files: 31 days is too old, 29 is not. The
        // log above goes after only 9 days, so logs have a shorter limit.
        touch(program.filePath("crash/crash_20260208_100000_000.dmp"), start.addDays(-31));
        touch(program.filePath("crash/crash_20260210_100000_000.dmp"), start.addDays(-29));

        installCrashHandler();
        // Past midnight the run keeps writing into the file of the day it started.
        now = start.addSecs(120);
        qWarning("after midnight");
        qInstallMessageHandler(nullptr);

        const QString log = program.filePath("logs/run_20260310.log");
        QCOMPARE(runLogFilePath(), log);
        QVERIFY(!QFile::exists(program.filePath("logs/run_20260301.log")));
        QVERIFY(!QFile::exists(program.filePath("crash/crash_20260208_100000_000.dmp")));
        QVERIFY(QFile::exists(program.filePath("crash/crash_20260210_100000_000.dmp")));
        QVERIFY(!QFile::exists(program.filePath("logs/run_20260311.log")));

        const QStringList lines = readLines(log);
        QCOMPARE(lines.size(), 2);
        // Builds with message contexts add the source location; others end in "(:0)".
        const QString first = QStringLiteral("[2026-03-10 23:59:00.000] [Info] CrashHandler installed. log=%1 "
                                             "crashDir=%2 (")
                                  .arg(log, program.filePath("crash"));
        QVERIFY2(lines.at(0).startsWith(first) && lines.at(0).endsWith(")"), qPrintable(lines.at(0)));
        // The time stamp does follow the clock: 23:59:00 plus 120 seconds is 00:01:00 on the 11th,
        // though the file is still that of the 10th.
        QVERIFY(lines.at(1).startsWith("[2026-03-11 00:01:00.000] [Warning] after midnight ("));
    }

    void sameDayRunsAppend()
    {
        QTemporaryDir program;
        const QDateTime now = at(2026, 4, 1, 8, 0, 0);
        ProgramEnvironment::setClock([now] { return now; });
        ProgramEnvironment::setProgramDir(program.path());
        installCrashHandler();
        qInfo("first run");
        installCrashHandler();
        qInfo("second run");
        qInstallMessageHandler(nullptr);
        const QStringList lines = readLines(program.filePath("logs/run_20260401.log"));
        // Each install writes its own first line, so the messages sit at 1 and 3. Truncating on
        // the second install would leave only two lines.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines.at(1).contains("first run"));
        QVERIFY(lines.at(3).contains("second run"));
    }

    void debugLinesOnlyWithTheSwitch()
    {
        QTemporaryDir program;
        const QDateTime now = at(2026, 4, 2, 8, 0, 0);
        ProgramEnvironment::setClock([now] { return now; });
        ProgramEnvironment::setProgramDir(program.path());
        installCrashHandler();
        qDebug("hidden detail");
        qInfo("saved");
        setRunLogDebug(true);
        qDebug("shown detail");
        // cleanup() does not reset this switch, so the test turns it off itself.
        setRunLogDebug(false);
        qInstallMessageHandler(nullptr);
        const QStringList lines = readLines(program.filePath("logs/run_20260402.log"));
        // The install line, "saved" and "shown detail"; the debug message sent before the switch
        // was on left no line.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(1).contains("[Info] saved"));
        QVERIFY(lines.at(2).contains("[Debug] shown detail"));
    }

    void loggingFromInsideTheHandlerDoesNotDeadlock()
    {
        // The clock is read inside the handler; one that logs re-enters the message system on
        // the same thread, which must not block on the log's lock.
        QTemporaryDir program;
        ProgramEnvironment::setProgramDir(program.path());
        const QDateTime now = at(2026, 5, 5, 5, 5, 5);
        ProgramEnvironment::setClock([now] { return now; });
        // Installed while the clock is still silent, so that the nested message first occurs
        // during "outer".
        installCrashHandler();
        ProgramEnvironment::setClock([now] {
            qWarning("clock was read");
            return now;
        });
        qInfo("outer");
        ProgramEnvironment::setClock([now] { return now; });
        qInfo("after");
        qInstallMessageHandler(nullptr);
        const QStringList lines = readLines(program.filePath("logs/run_20260505.log"));
        // The clock's own warning is not in the file. "after" shows that the nested call left the
        // log usable.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(1).contains("[Info] outer"));
        QVERIFY(lines.at(2).contains("[Info] after"));
    }

    void linesFromManyThreadsNeverInterleave()
    {
        QTemporaryDir program;
        ProgramEnvironment::setProgramDir(program.path());
        installCrashHandler();
        QList<QThread *> threads;
        for (int t = 0; t < 4; ++t) {
            // t is captured by value because the loop changes it while the threads run.
            threads << QThread::create([t] {
                for (int i = 0; i < 200; ++i)
                    qInfo("thread %d line %d", t, i);
            });
            threads.last()->start();
        }
        for (QThread *t : threads) {
            // A QThread must have finished before it is deleted. Waiting for all of them also
            // ensures that the 800 messages are sent before the handler is removed.
            t->wait();
            delete t;
        }
        qInstallMessageHandler(nullptr);
        // No clock is set in this test, so the file name depends on the current day and has to be
        // asked for.
        const QStringList lines = readLines(runLogFilePath());
        QCOMPARE(lines.size(), 1 + 4 * 200);
        // Anchored at both ends, so a line that lost its start or its closing location does not
        // match; lost or joined lines show in the count above.
        static const QRegularExpression shape("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] \\[Info\\] "
                                              "(CrashHandler|thread \\d line \\d+).* \\(.*:\\d+\\)$");
        for (const QString &line : lines)
            QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
    }

    void unwritableProgramFolderLogsToTheDataFolder()
    {
        QTemporaryDir dir;
        touch(dir.filePath("file"), QDateTime::currentDateTime());
        // A folder below a plain file can never be created, whoever runs the test.
        ProgramEnvironment::setProgramDir(dir.filePath("file/program"));
        ProgramEnvironment::setDataDir(dir.filePath("data"));
        installCrashHandler();
        qWarning("kept");
        qInstallMessageHandler(nullptr);
        QVERIFY(!QFile::exists(dir.filePath("file/program/logs")));
        // Compares the folder only, since the file name carries the current date.
        QCOMPARE(QFileInfo(runLogFilePath()).absolutePath(), QFileInfo(dir.filePath("data/logs")).absoluteFilePath());
        QCOMPARE(crashDirPath(), dir.filePath("data/crash"));
        QVERIFY(readLines(runLogFilePath()).last().contains("[Warning] kept"));
    }

    void noWritableFolderDropsMessages()
    {
        QTemporaryDir dir;
        touch(dir.filePath("file"), QDateTime::currentDateTime());
        ProgramEnvironment::setProgramDir(dir.filePath("file/program"));
        // Both candidate folders now lie below a plain file, so neither can be created and the
        // message has nowhere to go.
        ProgramEnvironment::setDataDir(dir.filePath("file/data"));
        installCrashHandler();
        qWarning("dropped");
        qInstallMessageHandler(nullptr);
        // Cleared here because cleanup() resets only the clock and the program folder.
        ProgramEnvironment::setDataDir(QString());
        QVERIFY(!QFile::exists(dir.filePath("file/program/logs")));
        QVERIFY(!QFileInfo(runLogFilePath()).exists());
    }
};

QTEST_GUILESS_MAIN(TestRunLog)
#include "tst_runlog.moc"
