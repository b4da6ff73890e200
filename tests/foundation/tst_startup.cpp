#include <QtTest>

// Starts a copy of the designer program in a folder of its own (its program folder), so the
// run log and the files beside the program are the test's.
class TestStartup : public QObject
{
    Q_OBJECT

    static QStringList logLines(const QString &programDir)
    {
        const QStringList logs = QDir(programDir + "/logs").entryList({"run_*.log"}, QDir::Files);
        if (logs.isEmpty())
            return {};
        QFile f(programDir + "/logs/" + logs.first());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Runs the copy until its log has a line matching until, then ends it.
    static QStringList runUntil(const QString &programDir, const QString &configDir, const QString &until,
                                const QStringList &extraEnv = {})
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", configDir);
        env.insert("QT_ACCESSIBILITY", "1");
        for (const QString &pair : extraEnv)
            env.insert(pair.section('=', 0, 0), pair.section('=', 1));
        program.setProcessEnvironment(env);
        program.start(programDir + "/TarnHMI", {});
        if (!program.waitForStarted(10000))
            return {};
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && !logLines(programDir).join('\n').contains(until) &&
               program.state() == QProcess::Running)
            QTest::qWait(50);
        // The splash and the window are up once the event loop runs; give it a moment.
        QTest::qWait(300);
        program.terminate();
        program.waitForFinished(10000);
        return logLines(programDir);
    }

  private slots:
    void firstLineAndEmbeddedTheme()
    {
        QTemporaryDir programDir;
        QTemporaryDir configDir;
        QVERIFY(QFile::copy(QStringLiteral(TARNHMI_PROGRAM), programDir.filePath("TarnHMI")));
        QFile(programDir.filePath("TarnHMI")).setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);

        const QStringList lines = runUntil(programDir.path(), configDir.path(), "CrashHandler installed");
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.first().contains("] [Info] CrashHandler installed. log=" + programDir.path() + "/logs/run_"),
                 qPrintable(lines.first()));
        QVERIFY(QDir(programDir.filePath("crash")).exists());
        // Without files beside the program the embedded theme and style sheet serve silently.
        for (const QString &line : lines)
            QVERIFY2(!line.contains("DesignerPalette"), qPrintable(line));
    }

    void startsInTheMainWindow()
    {
        QTemporaryDir programDir;
        QTemporaryDir configDir;
        QVERIFY(QFile::copy(QStringLiteral(TARNHMI_PROGRAM), programDir.filePath("TarnHMI")));
        QFile(programDir.filePath("TarnHMI")).setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
        // The main window's construction reports the kept system frame in the run log.
        const QStringList lines = runUntil(programDir.path(), configDir.path(), "FENTARN_NATIVE_FRAME",
                                           {QStringLiteral("FENTARN_NATIVE_FRAME=1")});
        QVERIFY2(lines.join('\n').contains(QStringLiteral("[Info] FenTarn: FENTARN_NATIVE_FRAME 已置位 —— 保留系统原生标题栏")),
                 qPrintable(lines.join('\n')));
        // Without a layout beside the program the embedded one builds the ribbon silently.
        QVERIFY(!lines.join('\n').contains(QStringLiteral("ribbon config")));
    }

    void editedStyleSheetBesideProgramIsReported()
    {
        QTemporaryDir programDir;
        QTemporaryDir configDir;
        QVERIFY(QFile::copy(QStringLiteral(TARNHMI_PROGRAM), programDir.filePath("TarnHMI")));
        QFile(programDir.filePath("TarnHMI")).setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
        QDir().mkpath(programDir.filePath("themes/qss"));
        QFile qss(programDir.filePath("themes/qss/common.qss"));
        QVERIFY(qss.open(QIODevice::WriteOnly));
        qss.write("QLabel { color: %2; }\n");
        qss.close();
        const QStringList lines = runUntil(programDir.path(), configDir.path(), "disk=22 / embedded=");
        QVERIFY(lines.join('\n').contains("[Warning] DesignerPalette: "));
        QVERIFY(lines.join('\n').contains("disk=22 / embedded="));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
