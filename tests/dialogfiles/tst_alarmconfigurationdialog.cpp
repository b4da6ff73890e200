// The alarm rules dialog: "alarm_config.json" read and written byte for byte, kinds in either
// language, edits that write only their field, the rule list, the related-point picker and the
// failures that keep the dialog open.

#include "dialogfilesfixture.h"
#include "dialogs/alarmconfigurationdialog.h"
#include "filelimit.h"
#include "variables/variableselectdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>

namespace
{

// Compared byte for byte with saved files, so member order, indentation and the final newline all
// count. Each value differs from the one in kDefaultRule, so a member lost on reading or writing
// shows up as a difference.
const char kFullRule[] = R"([
    {
        "alarmType": "质量不为 Good",
        "description": "tank",
        "enabled": false,
        "high": 80.5,
        "highHigh": 95,
        "interval": 10,
        "intervalUnit": "sec",
        "jitterDelayMs": 250,
        "low": 10,
        "lowLow": -5.25,
        "name": "Level",
        "relatedPointId": "$tank.level"
    }
]
)";

// What a save writes when the file was absent or held an empty array. Other expected outputs are
// derived from it by replacing one member, so the replaced text must match this spelling exactly.
const char kDefaultRule[] = R"([
    {
        "alarmType": "点值超出范围",
        "description": "",
        "enabled": true,
        "high": 0,
        "highHigh": 0,
        "interval": 30,
        "intervalUnit": "min",
        "jitterDelayMs": 0,
        "low": 0,
        "lowLow": 0,
        "name": "New Event",
        "relatedPointId": ""
    }
]
)";

// Id and name are the same text, and the one meta field lets the picker offer a reference such as
// "tank.level" beside "tank".
DataVariable variable(const QString &name)
{
    DataVariable v;
    v.id = name;
    v.name = name;
    VariableMetaField f;
    f.name = QStringLiteral("level");
    v.metaFields = {f};
    return v;
}

} // namespace

// Each test works on alarm_config.json in the fresh folder from init(), drives the dialog through
// its widgets and slots, then checks the held rules or the bytes on disk. Prompts go to m_prompts,
// so no modal box waits for a user; its answers must be set before the call that asks.
class TstAlarmConfigurationDialog : public DialogFilesTest
{
    Q_OBJECT

    QString configPath() const { return m_dir->filePath(QStringLiteral("alarm_config.json")); }

    // Opens the dialog on the file's bytes and saves at once.
    QByteArray resave(const QByteArray &input, QList<AlarmRule> *rules = nullptr)
    {
        // Null means "write no file", which is different from an empty one.
        if (!input.isNull())
            writeBytes(configPath(), input);
        AlarmConfigurationDialog dialog(m_dir->path(), {});
        // Taken before saving, so the caller sees the rules as they were loaded.
        if (rules)
            *rules = dialog.rules();
        dialog.onSave();
        return readBytes(configPath());
    }

  private slots:
    void fileRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("full rule, unknown member dropped")
            << QByteArray(kFullRule).replace("\"tank\",", "\"tank\",\n        \"colour\": \"red\",")
            << QByteArray(kFullRule);
        QTest::newRow("empty array") << QByteArray("[]") << QByteArray(kDefaultRule);
        QTest::newRow("missing file") << QByteArray() << QByteArray(kDefaultRule);
        // "variable" is the older name of relatedPointId: its value "$pump" is taken over, and the
        // save writes it under the new name only.
        QTest::newRow("legacy variable member")
            << QByteArray(R"([{"name": "New Event", "variable": "$pump"}])")
            << QByteArray(kDefaultRule).replace("\"relatedPointId\": \"\"", "\"relatedPointId\": \"$pump\"");
        // Nothing is converted: interval 1.5 becomes 30 rather than 1, and the delay "9" becomes
        // 0. The name turns empty, because "New Event" belongs to the rule the dialog adds itself
        // and is not the default of a rule read from a file.
        QTest::newRow("wrong types take the defaults")
            << QByteArray(R"([{"name": 7, "enabled": "no", "interval": 1.5, "jitterDelayMs": "9", "lowLow": "1",
                              "alarmType": 3, "intervalUnit": null, "relatedPointId": 4, "variable": 5}])")
            << QByteArray(kDefaultRule).replace("\"New Event\"", "\"\"");
    }
    void fileRoundTrips()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        if (input.isNull())
            QFile::remove(configPath());
        QCOMPARE(resave(input), output);
        // A missing file or a wrongly typed member is no error: no message appears, and no backup
        // is made.
        QVERIFY2(m_prompts->messages.isEmpty(), qPrintable(m_prompts->messages.join('\n')));
        QVERIFY(!QFile::exists(configPath() + ".bak"));
    }

    void elementsThatAreNoObjectsBecomeDefaultRules()
    {
        // The number and the string each keep their place as a default rule, so three elements
        // give three rules and the object stays at index 2.
        QList<AlarmRule> rules;
        const QByteArray out = resave(R"([5, "x", {"name": "B", "lowLow": 1.23456, "interval": 100000}])", &rules);
        QCOMPARE(rules.size(), 3);
        AlarmRule defaults;
        QCOMPARE(rules.at(0), defaults);
        QCOMPARE(rules.at(1), defaults);
        QCOMPARE(rules.at(2).lowLow, 1.23456);
        QCOMPARE(rules.at(2).interval, 100000);
        // Values are written as held, never clamped to what the editors show.
        QVERIFY(out.contains("\"lowLow\": 1.23456") && out.contains("\"interval\": 100000"));
        QVERIFY(!out.contains("variable"));
    }

    void kindsReadInEitherLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("source out of range") << QString::fromUtf8("点值超出范围") << 0;
        QTest::newRow("source quality") << QString::fromUtf8("质量不为 Good") << 1;
        // The hyphens are U+2011, the non-breaking kind, which compare unequal to ASCII hyphens.
        QTest::newRow("english out of range") << QString::fromUtf8("Point Value Out\u2011of\u2011Range") << 0;
        QTest::newRow("english quality") << QStringLiteral("Quality Not Good") << 1;
        // Differs from the English text only in case, so the match is case-sensitive; an unknown
        // text leaves the combo without a selection.
        QTest::newRow("other text") << QStringLiteral("quality not good") << -1;
    }
    void kindsReadInEitherLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(int, index);
        AlarmRule rule;
        rule.name = QStringLiteral("R");
        rule.alarmType = stored;
        writeBytes(configPath(), QJsonDocument(QJsonArray{rule.toJson()}).toJson());
        AlarmConfigurationDialog dialog(m_dir->path(), {});
        QCOMPARE(dialog.kindCombo()->currentIndex(), index);
        // Another field's edit keeps the stored text, whatever it is.
        dialog.nameEdit()->setText(QStringLiteral("R2"));
        QCOMPARE(dialog.rules().at(0).alarmType, stored);
        // Choosing a kind stores its source text.
        dialog.kindCombo()->setCurrentIndex(1);
        // A combo signals only a change of index. Going to 1 first makes this step a real change
        // in every row, including those that start at 0.
        dialog.kindCombo()->setCurrentIndex(0);
        QCOMPARE(dialog.rules().at(0).alarmType, QString::fromUtf8("点值超出范围"));
        dialog.kindCombo()->setCurrentIndex(1);
        QCOMPARE(dialog.rules().at(0).alarmType, QString::fromUtf8("质量不为 Good"));
    }

    // Labels follow the installed language, but the file must not, or a project saved in English
    // would depend on the language it is opened in.
    void theEnglishCatalogueStillStoresSourceText()
    {
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/i18n/FenTarn_en.qm")));
        QCoreApplication::installTranslator(&english);
        {
            AlarmConfigurationDialog dialog(m_dir->path(), {});
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Alarms and Events Edit"));
            QCOMPARE(dialog.kindCombo()->itemText(1), QStringLiteral("Quality Not Good"));
            QCOMPARE(dialog.rules().at(0).name, QStringLiteral("New Event"));
            dialog.kindCombo()->setCurrentIndex(1);
            dialog.onSave();
        }
        // The English dialog is already destroyed by the scope above. The catalogue has to go
        // before the next dialog is built, which is to read the stored text under its Chinese
        // labels.
        QCoreApplication::removeTranslator(&english);
        const QByteArray out = readBytes(configPath());
        QVERIFY2(out.contains(QString::fromUtf8("\"alarmType\": \"质量不为 Good\"").toUtf8()), out.constData());
        AlarmConfigurationDialog chinese(m_dir->path(), {});
        QCOMPARE(chinese.kindCombo()->currentIndex(), 1);
    }

    void anEditWritesOnlyItsField()
    {
        // Most of these values do not fit their editors: 100000 is shown as 86400, 2000000 as
        // 999999 and 700000 as 600000, 1.23456 is rounded to 1.235, and "day" and "other" are not
        // in the combos. Filling the editors must not write such shown values back into the rule.
        writeBytes(configPath(), R"([{"name": "A", "interval": 100000, "intervalUnit": "day", "lowLow": 1.23456,
                                     "high": 2000000, "jitterDelayMs": 700000, "alarmType": "other"}])");
        AlarmConfigurationDialog dialog(m_dir->path(), {});
        QCOMPARE(dialog.intervalSpin()->value(), 86400);
        QCOMPARE(dialog.unitCombo()->currentIndex(), -1);
        QCOMPARE(dialog.limitSpin(0)->value(), 1.235);
        QCOMPARE(dialog.limitSpin(2)->value(), 999999.0);
        QCOMPARE(dialog.delaySpin()->value(), 600000);
        dialog.nameEdit()->setText(QStringLiteral("B"));
        dialog.descriptionEdit()->setText(QStringLiteral(" d "));
        // The limit editors are indexed from the lowest up: 0 is lowLow, 1 is low, 2 is high.
        dialog.limitSpin(1)->setValue(-3);
        dialog.enabledBox()->setChecked(false);
        // The list entry follows the edits at once; the hollow mark stands for a disabled rule,
        // the filled one for an enabled rule.
        QCOMPARE(dialog.ruleList()->item(0)->text(), QString::fromUtf8("○ B"));
        const AlarmRule r = dialog.rules().at(0);
        QCOMPARE(r.name, QStringLiteral("B"));
        QCOMPARE(r.description, QStringLiteral(" d "));
        QCOMPARE(r.low, -3.0);
        // From here on the untouched members still hold what the file said, although their editors
        // show something else.
        QCOMPARE(r.interval, 100000);
        QCOMPARE(r.intervalUnit, QStringLiteral("day"));
        QCOMPARE(r.lowLow, 1.23456);
        QCOMPARE(r.high, 2000000.0);
        QCOMPARE(r.jitterDelayMs, 700000);
        QCOMPARE(r.alarmType, QStringLiteral("other"));
        // Only a change made in the editor itself replaces the held value, here 100000 by 60.
        dialog.intervalSpin()->setValue(60);
        dialog.unitCombo()->setCurrentText(QStringLiteral("hour"));
        QCOMPARE(dialog.rules().at(0).interval, 60);
        QCOMPARE(dialog.rules().at(0).intervalUnit, QStringLiteral("hour"));
    }

    void rulesAreAddedNumberedAndDeleted()
    {
        AlarmConfigurationDialog dialog(m_dir->path(), {});
        QCOMPARE(dialog.ruleList()->count(), 1);
        QCOMPARE(dialog.ruleList()->item(0)->text(), QString::fromUtf8("● New Event"));
        dialog.onAddRule();
        QCOMPARE(dialog.ruleList()->currentRow(), 1);
        // The number is the new rule's position counted from 1: the second rule gets 2, the third
        // gets 3, and the first one in an emptied list gets 1.
        QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("New Event 2"));
        dialog.onAddRule();
        // Deleting the last of several selects the first; "No" deletes nothing.
        m_prompts->answer = QMessageBox::No;
        dialog.onDeleteRule();
        QCOMPARE(dialog.rules().size(), 3);
        m_prompts->answer = QMessageBox::Yes;
        dialog.onDeleteRule();
        QCOMPARE(m_prompts->messages.last(), QString::fromUtf8("删除确认|确定要删除报警规则「New Event 3」吗？"));
        QCOMPARE(dialog.ruleList()->currentRow(), 0);
        QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("New Event"));
        dialog.onDeleteRule();
        dialog.onDeleteRule();
        QCOMPARE(dialog.rules().size(), 0);
        // With no rule left the index is -1 and the editors are disabled.
        QCOMPARE(dialog.selectedIndex(), -1);
        QVERIFY(!dialog.nameEdit()->isEnabled() && !dialog.deleteButton()->isEnabled());
        // setText() emits textChanged even on a disabled field, so the edit handler runs with no
        // rule selected and must not index the empty list.
        dialog.nameEdit()->setText(QStringLiteral("ignored"));
        dialog.onAddRule();
        QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("New Event 1"));
        QVERIFY(dialog.nameEdit()->isEnabled() && dialog.addPointButton()->isEnabled());
        dialog.onDeleteRule();
        dialog.onSave();
        // A list emptied by the user is saved as an empty array, not as the default rule; the
        // default comes in only when such a file is loaded.
        QCOMPARE(readBytes(configPath()), QByteArray("[\n]\n"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void relatedPointIsPickedFromTheVariables()
    {
        AlarmConfigurationDialog empty(m_dir->path(), {});
        // Without variables the user gets a message and the picker is never opened, hence the
        // count of 0 below.
        empty.onAddPoint();
        QCOMPARE(m_prompts->messages,
                 QStringList{QString::fromUtf8("无可用变量|当前工程没有可选择的数据变量，请先在工程中导入变量。")});
        QCOMPARE(m_prompts->dialogs, 0);

        AlarmConfigurationDialog dialog(m_dir->path(), {variable("tank"), variable("pump")});
        QSignalSpy picked(&dialog, &AlarmConfigurationDialog::pointSelected);
        QString preselected;
        // Runs inside onAddPoint() while the picker is open. It captures locals by reference, so
        // it must not be called after this test function returns.
        m_prompts->dialogAnswer = [&](QDialog *d) {
            auto *picker = qobject_cast<VariableSelectDialog *>(d);
            auto *tree = d->findChild<QTreeWidget *>();
            if (!picker || !tree)
                return int(QDialog::Rejected);
            // Only marks that the picker and its tree were found; an early return leaves the text
            // empty and the check below fails.
            preselected = QStringLiteral("seen");
            // The recursive wildcard matches items at every depth, so the nested field is found
            // too. It is then chosen by its stored reference, not by its label.
            const auto items = tree->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
            for (QTreeWidgetItem *item : items)
                if (item->data(0, VariableSelectDialog::ReferenceRole).toString() == QStringLiteral("tank.level"))
                    tree->setCurrentItem(item);
            return int(QDialog::Accepted);
        };
        dialog.onAddPoint();
        QCOMPARE(preselected, QStringLiteral("seen"));
        QCOMPARE(dialog.pointEdit()->text(), QStringLiteral("tank.level"));
        QCOMPARE(dialog.rules().at(0).relatedPointId, QStringLiteral("tank.level"));
        QCOMPARE(picked.size(), 1);
        // The signal carries the variable alone, "tank", while the rule and the field hold the
        // full reference "tank.level".
        QCOMPARE(picked.at(0).at(0).toString(), QStringLiteral("tank"));
        // A cancelled pick changes nothing.
        m_prompts->dialogAnswer = nullptr;
        // With no dialogAnswer set, the scripted prompts reject the picker.
        dialog.onAddPoint();
        QCOMPARE(picked.size(), 1);
        QCOMPARE(dialog.pointEdit()->text(), QStringLiteral("tank.level"));
    }

    void cancelAndFailedSavesKeepTheFile()
    {
        writeBytes(configPath(), kFullRule);
        {
            AlarmConfigurationDialog dialog(m_dir->path(), {});
            dialog.nameEdit()->setText(QStringLiteral("changed"));
            dialog.reject();
        }
        QCOMPARE(readBytes(configPath()), QByteArray(kFullRule));

        // A write cut short by the disk keeps the old file and the dialog open.
        AlarmConfigurationDialog dialog(m_dir->path(), {});
        // Makes the new file far larger than the limit of 600 set below, so the save cannot
        // complete.
        dialog.descriptionEdit()->setText(QString(4000, QLatin1Char('x')));
        {
            FileSizeLimit limit(600);
            dialog.onSave();
        }
        QCOMPARE(readBytes(configPath()), QByteArray(kFullRule));
        // Rejected is also the result of a dialog that was never finished, so this shows that the
        // failed save did not accept it.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(m_prompts->messages.size(), 1);
        QVERIFY2(m_prompts->messages.at(0).startsWith(QString::fromUtf8("保存失败|无法写入文件：") + configPath()),
                 qPrintable(m_prompts->messages.at(0)));
        // The message has to be longer than its fixed text plus the path, which means a reason
        // follows the path.
        QVERIFY(m_prompts->messages.at(0).size() >
                QString::fromUtf8("保存失败|无法写入文件：").size() + configPath().size() + 2);
        // The same dialog saves again once the limit's scope has ended; the edit survived the
        // failure.
        dialog.onSave();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(readBytes(configPath()).contains("xxxx"));
        // Neither a partial file nor a backup is left beside the configuration.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"alarm_config.json"});

        // Without a project folder "确定" writes nothing and says why.
        m_prompts->messages.clear();
        AlarmConfigurationDialog none(QString(), {});
        none.onSave();
        QCOMPARE(m_prompts->messages, QStringList{QString::fromUtf8("保存失败|请先打开或保存工程。")});
        QCOMPARE(none.result(), int(QDialog::Rejected));
    }

    void anUnusableFileIsReportedAndKept_data()
    {
        // One input is not valid JSON; the other is valid, but its root is an object where an
        // array of rules is expected.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("malformed") << QByteArray("[{\"name\": ");
        QTest::newRow("object") << QByteArray("{\"name\": \"A\"}");
    }
    void anUnusableFileIsReportedAndKept()
    {
        QFETCH(QByteArray, bytes);
        writeBytes(configPath(), bytes);
        AlarmConfigurationDialog dialog(m_dir->path(), {});
        // The dialog stays usable with one default rule, and the message names the backup path
        // before that file is needed.
        QCOMPARE(dialog.rules().size(), 1);
        QCOMPARE(m_prompts->messages.size(), 1);
        QVERIFY2(m_prompts->messages.at(0).startsWith(QString::fromUtf8("加载失败|无法读取报警配置：")) &&
                     m_prompts->messages.at(0).contains(configPath() + ".bak"),
                 qPrintable(m_prompts->messages.at(0)));
        // The unreadable bytes move to the .bak file only now, on saving, and the default rule
        // takes their place.
        dialog.onSave();
        QCOMPARE(readBytes(configPath() + ".bak"), bytes);
        QCOMPARE(readBytes(configPath()), QByteArray(kDefaultRule));
    }
};

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// moc code for the Q_OBJECT class defined in this source file.
QTEST_MAIN(TstAlarmConfigurationDialog)
#include "tst_alarmconfigurationdialog.moc"
