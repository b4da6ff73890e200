// The screen-saver dialog: "screensaver_config.json" read with its fallbacks, written byte for
// byte, and the failures that keep the dialog open with the old file whole.

#include "dialogfilesfixture.h"
#include "dialogs/screensaverconfigurationdialog.h"
#include "filelimit.h"

#include <QCheckBox>
#include <QDir>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

// Runs the screen-saver dialog on a JSON file in the test folder and compares what its widgets
// show, what it reports and the exact bytes it saves. One test takes its inputs from a table, from
// a missing file to malformed text; the other walks through refused saves, a retry and a cancel.
// Both use the folder and the prompt recorder inherited from the base class, where a message is
// kept as title and text joined by a bar.
class TstScreenSaverConfigurationDialog : public DialogFilesTest
{
    Q_OBJECT

    QString configPath() const { return m_dir->filePath(QStringLiteral("screensaver_config.json")); }

  private slots:
    void fileIsReadAndWrittenBack_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("reported");
        // A null QByteArray, unlike an empty one, tells the test to create no file at all.
        QTest::newRow("missing") << QByteArray() << false << 300 << false;
        QTest::newRow("both") << QByteArray(R"({"enabled": true, "timeoutSeconds": 45, "x": 1})") << true << 45
                              << false;
        QTest::newRow("only enabled") << QByteArray(R"({"enabled": true})") << true << 300 << false;
        QTest::newRow("zero shows 1") << QByteArray(R"({"timeoutSeconds": 0})") << false << 1 << false;
        QTest::newRow("large shows 86400") << QByteArray(R"({"timeoutSeconds": 100000})") << false << 86400 << false;
        // 1e300 does not fit an int, and converting such a double to int is undefined in C++, so
        // the upper bound has to be applied while the value is still a double.
        QTest::newRow("huge shows 86400") << QByteArray(R"({"timeoutSeconds": 1e300})") << false << 86400 << false;
        // A fraction is not rounded to 12: the timeout falls back to 300, while "enabled" from the
        // same file still counts.
        QTest::newRow("fraction") << QByteArray(R"({"enabled": true, "timeoutSeconds": 12.5})") << true << 300 << false;
        QTest::newRow("digits as text") << QByteArray(R"({"timeoutSeconds": "60"})") << false << 300 << false;
        QTest::newRow("enabled as number")
            << QByteArray(R"({"enabled": 1, "timeoutSeconds": 60})") << false << 60 << false;
        // This is valid JSON, but its root is not an object, so it is reported just like the
        // malformed text below.
        QTest::newRow("array") << QByteArray(R"([{"enabled": true}])") << false << 300 << true;
        QTest::newRow("malformed") << QByteArray(R"({"enabled": tru)") << false << 300 << true;
    }
    void fileIsReadAndWrittenBack()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, checked);
        QFETCH(int, seconds);
        QFETCH(bool, reported);
        if (!input.isNull())
            writeBytes(configPath(), input);
        ScreenSaverConfigurationDialog dialog(m_dir->path());
        QCOMPARE(dialog.enabledBox()->isChecked(), checked);
        QCOMPARE(dialog.timeoutSpin()->value(), seconds);
        QCOMPARE(m_prompts->messages.size(), reported ? 1 : 0);
        if (reported)
            QVERIFY2(m_prompts->messages.at(0).startsWith(QString::fromUtf8("加载失败|无法读取屏保配置：")) &&
                         m_prompts->messages.at(0).contains(configPath() + ".bak"),
                     qPrintable(m_prompts->messages.at(0)));
        dialog.onSave();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The file is rebuilt from the two widgets alone. The "both" row therefore saves true and
        // 45 and loses its "x" key, and "zero shows 1" saves 1.
        QCOMPARE(readBytes(configPath()), QStringLiteral("{\n    \"enabled\": %1,\n    \"timeoutSeconds\": %2\n}\n")
                                              .arg(checked ? "true" : "false")
                                              .arg(seconds)
                                              .toUtf8());
        // Only a file the dialog could not use is kept aside.
        QCOMPARE(readBytes(configPath() + ".bak"), reported ? input : QByteArray("<missing>"));
    }

    void failuresKeepTheDialogOpen()
    {
        // The braces matter: with parentheses, this line would declare a function taking a
        // function.
        ScreenSaverConfigurationDialog none{QString()};
        QCOMPARE(none.timeoutSpin()->value(), 300);
        none.onSave();
        // Rejected is 0, the value a QDialog starts with, so this shows that accept() did not run.
        QCOMPARE(none.result(), int(QDialog::Rejected));
        QCOMPARE(m_prompts->messages, QStringList{QString::fromUtf8("保存失败|请先打开或保存工程。")});

        const QByteArray old = R"({"enabled": false, "timeoutSeconds": 120})";
        writeBytes(configPath(), old);
        m_prompts->messages.clear();
        ScreenSaverConfigurationDialog dialog(m_dir->path());
        dialog.enabledBox()->setChecked(true);
        {
            // The limit covers just this block, so the second save below can succeed.
            FileSizeLimit limit(10);
            dialog.onSave();
        }
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(readBytes(configPath()), old);
        QCOMPARE(m_prompts->messages.size(), 1);
        const QString prefix = QString::fromUtf8("保存失败|无法保存屏保配置文件。\n");
        QVERIFY2(m_prompts->messages.at(0).startsWith(prefix) && m_prompts->messages.at(0).size() > prefix.size(),
                 qPrintable(m_prompts->messages.at(0)));
        // The exact list shows that the failed save left neither a temporary file nor a ".bak"
        // behind; hidden files would not be listed with this filter.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"screensaver_config.json"});
        // The same dialog saves again, so the box ticked before the failure must have kept its
        // state.
        dialog.onSave();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(readBytes(configPath()).contains("\"enabled\": true"));

        // Cancel leaves the file as it was.
        ScreenSaverConfigurationDialog again(m_dir->path());
        again.timeoutSpin()->setValue(5);
        again.reject();
        QVERIFY(readBytes(configPath()).contains("\"timeoutSeconds\": 120"));
    }
};

QTEST_MAIN(TstScreenSaverConfigurationDialog)
#include "tst_screensaverconfigurationdialog.moc"
