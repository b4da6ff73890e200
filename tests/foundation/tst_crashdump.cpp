/*
 * Starts a helper process that crashes in a chosen way and then checks the files its crash handler
 * left behind. The crash has to happen in another process because it ends that process, and the
 * tests go on to read its exit status, dump and run log. Each run gets a new temporary folder as
 * its program folder, so exactly one dump and one log are expected there. Further tests send the
 * signal from outside and block the program folder to force the use of the data folder.
 */
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace
{
// A file that cannot be opened gives an empty string, so it shows up as a failed content check in
// the caller.
QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

class TestCrashDump : public QObject
{
    Q_OBJECT
  private slots:
    void faultLeavesWellFormedDump_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("detail");
        QTest::newRow("segmentation fault") << "segv" << int(SIGSEGV) << "address: 0x";
        // An exception nobody catches ends in std::terminate, which aborts, hence SIGABRT. The
        // exception's own text must still reach the dump.
        QTest::newRow("unhandled exception")
            << "throw" << int(SIGABRT) << "reason: unhandled C++ exception: project file vanished";
        QTest::newRow("abort") << "abort" << int(SIGABRT) << "code: ";
        // One dump, written whole, although several threads fault together.
        QTest::newRow("threads fault at once") << "race" << int(SIGSEGV) << "address: 0x";
    }
    void faultLeavesWellFormedDump()
    {
        QFETCH(QString, mode);
        QFETCH(int, signal);
        QFETCH(QString, detail);
        QTemporaryDir program;
        QProcess helper;
        helper.start(QStringLiteral(CRASH_HELPER), {program.path(), mode});
        QVERIFY(helper.waitForStarted(30000));
        // Taken while the helper runs, because QProcess reports 0 once the process has ended. The
        // dump's pid line is compared with it below.
        const qint64 pid = helper.processId();
        QVERIFY(helper.waitForFinished(30000));
        // The process still ends by its signal after the dump is written.
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);

        const QStringList dumps = QDir(program.filePath("crash")).entryList({"*.dmp"}, QDir::Files);
        QCOMPARE(dumps.size(), 1);
        static const QRegularExpression name("^crash_\\d{8}_\\d{6}_\\d{3}\\.dmp$");
        QVERIFY2(name.match(dumps.first()).hasMatch(), qPrintable(dumps.first()));
        // The name carries the local time of the crash.
        const QDateTime stamp = QDateTime::fromString(dumps.first().mid(6, 19), "yyyyMMdd_HHmmss_zzz");
        // "crash_" is 6 characters long and the stamp 19: 8 for the date, 6 for the time, 3 for
        // the milliseconds and two underscores.
        QVERIFY(stamp.isValid());
        // Two minutes leave room for a slow machine but still expose a stamp in UTC wherever local
        // time differs from it.
        QVERIFY(qAbs(stamp.secsTo(QDateTime::currentDateTime())) < 120);

        QFile dump(program.filePath("crash/" + dumps.first()));
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(dump.readAll());
        QVERIFY(text.startsWith("TarnHMI crash dump\ntime: "));
        QVERIFY(text.contains(QStringLiteral("\npid: %1\n").arg(pid)));
        // The line break before and the " (" after the number keep 6 from matching inside a longer
        // number.
        QVERIFY(text.contains(QStringLiteral("\nsignal: %1 (").arg(signal)));
        QVERIFY2(text.contains(detail), qPrintable(text.left(600)));
        const int backtrace = text.indexOf("\nbacktrace:\n");
        const int maps = text.indexOf("\nmemory map:\n");
        // indexOf gives -1 for a missing section, so this also proves that both exist, in this
        // order.
        QVERIFY(backtrace > 0 && maps > backtrace);
        // The backtrace names the helper's frames and the map lists the helper's own image.
        QVERIFY(text.mid(backtrace, maps - backtrace).count('\n') > 3);
        QVERIFY(text.mid(maps).contains("tst_crash_helper"));
        QVERIFY(text.endsWith('\n'));
        QVERIFY(text.contains("[vdso]") || text.contains("[stack]"));

        // The run log of the crashed run is complete up to its first line.
        const QStringList logs = QDir(program.filePath("logs")).entryList({"run_*.log"}, QDir::Files);
        QCOMPARE(logs.size(), 1);
        // ... and ends with the handler's line that names the signal and the dump.
        const QString log = readFile(program.filePath("logs/" + logs.first()));
        // Anchored at the end of the log: nothing may be written after the fatal line, and the
        // line break in front shows that it does not continue an unfinished entry.
        static const QRegularExpression fatal(
            "\\n\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] \\[Fatal\\] crash: signal (\\d+) \\(\\w+\\), dump (.+) "
            "\\(crashhandler:0\\)\\n$");
        const QRegularExpressionMatch line = fatal.match(log);
        QVERIFY2(line.hasMatch(), qPrintable(log.right(300)));
        QCOMPARE(line.captured(1).toInt(), signal);
        // Only the file name is compared, as the log line may spell the folder differently.
        QCOMPARE(QFileInfo(line.captured(2)).fileName(), dumps.first());
    }

    void signalFromAnotherProcessNamesTheSender()
    {
        QTemporaryDir program;
        QProcess helper;
        helper.start(QStringLiteral(CRASH_HELPER), {program.path(), QStringLiteral("wait")});
        QVERIFY(helper.waitForStarted(30000));
        // The helper prints "ready" only after installing the handler. A signal sent earlier would
        // end it without a dump.
        QVERIFY(helper.waitForReadyRead(30000));
        QCOMPARE(helper.readLine().trimmed(), QByteArray("ready"));
        QCOMPARE(::kill(pid_t(helper.processId()), SIGSEGV), 0);
        QVERIFY(helper.waitForFinished(30000));
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
        const QStringList dumps = QDir(program.filePath("crash")).entryList({"*.dmp"}, QDir::Files);
        QCOMPARE(dumps.size(), 1);
        const QString text = readFile(program.filePath("crash/" + dumps.first()));
        // kill was called from here, so the sender is this test process. A sent signal has no
        // faulting address, which is why the dump must not show one.
        QVERIFY2(text.contains(QStringLiteral("\nsender pid: %1\n").arg(::getpid())), qPrintable(text.left(400)));
        QVERIFY(text.contains(QStringLiteral("\nsender uid: %1\n").arg(::getuid())));
        QVERIFY(!text.contains("address: 0x"));
    }

    void unwritableProgramFolderUsesTheDataFolder()
    {
        // Files where the folders would go stand in for an install folder the user cannot write
        // (a permission bit would not stop a test run as root).
        QTemporaryDir program;
        QTemporaryDir data;
        // A plain file named like the folder makes creating that folder fail. Each file is closed
        // at the end of its loop pass, before the helper starts.
        for (const char *name : {"logs", "crash"}) {
            QFile blocker(program.filePath(name));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QProcess helper;
        helper.start(QStringLiteral(CRASH_HELPER), {program.path(), QStringLiteral("abort"), data.path()});
        QVERIFY(helper.waitForFinished(30000));
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
        // The dump and the log have to move together, and the log must still receive its fatal
        // line in the new place.
        QCOMPARE(QDir(data.filePath("crash")).entryList({"*.dmp"}, QDir::Files).size(), 1);
        const QStringList logs = QDir(data.filePath("logs")).entryList({"run_*.log"}, QDir::Files);
        QCOMPARE(logs.size(), 1);
        QVERIFY(readFile(data.filePath("logs/" + logs.first())).contains("[Fatal] crash: signal"));
    }
};

QTEST_GUILESS_MAIN(TestCrashDump)
#include "tst_crashdump.moc"
