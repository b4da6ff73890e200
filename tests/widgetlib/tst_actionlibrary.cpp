/*
 * Checks how action modules are read from Lua files, using a folder of fixture files named at
 * build time. One test scans the whole folder and looks at which modules survive; the others parse
 * single files and compare the fields. The expected values depend on the contents of those
 * fixtures, so both have to change together.
 */
#include "widgetlib/actionlibrary.h"

#include <QtTest>

static QString fixtures()
{
    return QStringLiteral(TARN_WIDGETLIB_FIXTURES "/actions");
}

class TestActionLibrary : public QObject
{
    Q_OBJECT
  private slots:
    // The comparison covers the order of the ids as well as the set, so a new usable fixture in
    // this folder has to be added to the list.
    void scanKeepsModulesWithIdAndActions()
    {
        const QList<ActionModuleMeta> modules = scanActionLibrary(fixtures());
        QStringList ids;
        for (const ActionModuleMeta &m : modules)
            ids.append(m.id);
        // No actions, no meta table, unbalanced meta, hidden file and subfolder: all left out.
        QCOMPARE(ids, (QStringList{"beside", "commented", "inner_action"}));
    }

    void moduleFieldsActionsAndParams()
    {
        const ActionModuleMeta m = parseActionModuleFile(fixtures() + "/a_beside.lua");
        QCOMPARE(m.name, QStringLiteral("Beside"));
        QCOMPARE(m.description, QStringLiteral("actions stand beside the meta table"));
        // The file name starts with "a_", yet the expected path has no such prefix.
        QCOMPARE(m.modulePath, QStringLiteral("common.beside"));
        QCOMPARE(m.actions.size(), 2); // the entry without id is skipped, the walk goes on
        QCOMPARE(m.actions.at(0).id, QStringLiteral("first"));
        QCOMPARE(m.actions.at(0).name, QStringLiteral("First"));
        QCOMPARE(m.actions.at(0).description, QStringLiteral("d1"));
        QCOMPARE(m.actions.at(1).id, QStringLiteral("second"));
        QVERIFY(m.actions.at(1).params.isEmpty());

        const QList<ActionParamMeta> &params = m.actions.at(0).params;
        QCOMPARE(params.size(), 4); // the nameless one is dropped
        QCOMPARE(params.at(0).label, QStringLiteral("Count"));
        QCOMPARE(params.at(0).type, QStringLiteral("number"));
        QCOMPARE(params.at(0).defaultValue.typeId(), QMetaType::Double);
        QCOMPARE(params.at(0).defaultValue.toDouble(), 5.0);
        QCOMPARE(params.at(1).defaultValue.typeId(), QMetaType::QString);
        QCOMPARE(params.at(1).defaultValue.toString(), QStringLiteral("5"));
        QCOMPARE(params.at(2).defaultValue.typeId(), QMetaType::Bool);
        QVERIFY(params.at(2).defaultValue.toBool());
        // A parameter without a default keeps an invalid QVariant, which differs from an empty
        // string, 0 or false.
        QVERIFY(!params.at(3).defaultValue.isValid());
    }

    // Only the action outside comments may be counted, so a size of 1 proves that the commented
    // ones were passed over.
    void commentedTablesAreNotRead()
    {
        const ActionModuleMeta m = parseActionModuleFile(fixtures() + "/c_commented.lua");
        QCOMPARE(m.actions.size(), 1);
        QCOMPARE(m.actions.at(0).id, QStringLiteral("live"));
    }

    // A missing folder, an empty folder name and a missing file are reported through empty
    // results. Callers have no separate error to look at, so an empty id or action list is the
    // sign of failure.
    void missingInputs()
    {
        QVERIFY(scanActionLibrary(fixtures() + "/nope").isEmpty());
        QVERIFY(scanActionLibrary(QString()).isEmpty());
        const ActionModuleMeta none = parseActionModuleFile(fixtures() + "/nope.lua");
        QVERIFY(none.id.isEmpty() && none.actions.isEmpty());
        QVERIFY(parseActionModuleFile(fixtures() + "/e_no_meta.lua").actions.isEmpty());
    }
};

// The tests need no event loop or application object, so the main function creates none.
QTEST_APPLESS_MAIN(TestActionLibrary)
#include "tst_actionlibrary.moc"
