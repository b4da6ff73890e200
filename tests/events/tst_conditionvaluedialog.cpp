// The conditional value dialog: conditions read back and written out unchanged (a table of
// round trips, each compiled by Lua 5.4), widget keys for unique, duplicated and non-identifier
// names, the IF without a condition, edits through the cards.
#include "events/conditionvaluedialog.h"
#include "luastate.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace
{
// The default type `sw` is the id of the type that metas() describes, so an instance built without
// a third argument has that type's properties to offer.
WidgetInstance instance(const QString &id, const QString &name, const QString &type = QStringLiteral("sw"))
{
    WidgetInstance w;
    w.instanceId = id;
    w.name = name;
    w.widgetId = type;
    return w;
}

// One property of each kind: plain, hidden and read-only. editsThroughCardsCompile() counts two in
// the property list, because the hidden one drops out.
QList<WidgetMeta> metas()
{
    WidgetMeta sw;
    sw.id = QStringLiteral("sw");
    PropertyMeta checked, hidden, text;
    checked.name = QStringLiteral("checked");
    hidden.name = QStringLiteral("secret");
    hidden.hidden = true;
    text.name = QStringLiteral("text");
    text.readOnly = true;
    sw.properties = {checked, hidden, text};
    return {sw};
}

// Loading only parses: the condition sits in an inner function that even a run of the chunk would
// return uncalled, so no widget has to exist. The text goes in as UTF-8 for names such as 温度, and
// *error is empty on success.
bool compiles(const QString &condition, QString *error)
{
    LuaState lua;
    *error = lua.load(("local widgets = {}; return function() return " + condition + " end").toUtf8());
    return error->isEmpty();
}
} // namespace

class TstConditionValueDialog : public QObject
{
    Q_OBJECT

    QList<WidgetInstance> m_instances = {instance("i1", "sw_1"),
                                         instance("i2", "温度"),
                                         instance("i3", "dup"),
                                         instance("i4", "dup"),
                                         instance("i5", "end"),
                                         instance("i6", ""),
                                         instance("g", "grp", "__group__")};

  private slots:
    // instance() leaves isGroup alone, so the group has to stay the last entry of m_instances to
    // be marked here. widgetKeysAndReferences() expects no key for it.
    void initTestCase() { m_instances.last().isGroup = true; }

    void roundTrips_data()
    {
        QTest::addColumn<QStringList>("conditions");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<int>("blocksOfFirst");
        QTest::newRow("template pair") << QStringList{"widgets.sw_1:get_property(\"checked\") == true",
                                                      "widgets.sw_1:get_property(\"checked\") == false"}
                                       << QStringList{"if", "else_if"} << 1;
        QTest::newRow(">=") << QStringList{"widgets.sw_1:get_property(\"checked\") >= 10"} << QStringList{"if"} << 1;
        QTest::newRow("<=") << QStringList{"widgets.sw_1:get_property(\"checked\") <= -2.5"} << QStringList{"if"} << 1;
        // Two comparisons joined by `or` stay together as one block, whereas separate blocks of a
        // branch are written out joined by `and`.
        QTest::newRow("or") << QStringList{"widgets.sw_1:get_property(\"checked\") == 1 or "
                                           "widgets.i3:get_property(\"checked\") ~= 2"}
                            << QStringList{"if"} << 1;
        // A condition that names no widget still makes one block. The closing `true` is read as
        // the ELSE branch.
        QTest::newRow("free expression") << QStringList{"e.value == true", "true"} << QStringList{"if", "else"} << 1;
        QTest::newRow("text before a comparison")
            << QStringList{"x > 1 and widgets.sw_1:get_property(\"checked\") == true"} << QStringList{"if"} << 1;
        QTest::newRow("chinese name") << QStringList{"widgets[\"温度\"]:get_property(\"text\") == \"hot\""}
                                      << QStringList{"if"} << 1;
        // Two instances share the name `dup`, so the name cannot tell them apart and the instance
        // id i3 serves as the key.
        QTest::newRow("duplicated name as id")
            << QStringList{"widgets.i3:get_property(\"checked\") == true"} << QStringList{"if"} << 1;
        // `end` is a Lua keyword, so `widgets.end` would not parse and the key has to stand in
        // brackets.
        QTest::newRow("keyword name") << QStringList{"widgets[\"end\"]:get_property(\"checked\") ~= nil"}
                                      << QStringList{"if"} << 1;
        // The right-hand side is missing. The text must still come back untouched, and
        // roundTrips() leaves this row out of the Lua check, which it could not pass.
        QTest::newRow("unparseable kept")
            << QStringList{"widgets.sw_1:get_property(\"checked\") =="} << QStringList{"if"} << 1;
    }
    void roundTrips()
    {
        QFETCH(QStringList, conditions);
        QFETCH(QStringList, types);
        QFETCH(int, blocksOfFirst);
        ConditionValueDialog d(m_instances, {}, metas());
        QList<ConditionalValue> in;
        for (const QString &c : conditions)
            in.append({c, QStringLiteral("v"), QStringLiteral("label")});
        d.setConditionalValues(in);
        QCOMPARE(d.branches().size(), types.size());
        for (int i = 0; i < types.size(); ++i)
            QCOMPARE(d.branches().at(i).type, types.at(i));
        QCOMPARE(d.branches().first().blocks.size(), blocksOfFirst);
        const QList<ConditionalValue> out = d.conditionalValues();
        QCOMPARE(out, in); // conditions as written, labels kept
        if (QTest::currentDataTag() != QLatin1String("unparseable kept")) {
            for (const ConditionalValue &cv : out) {
                QString error;
                QVERIFY2(compiles(cv.condition, &error), qPrintable(error));
            }
        }
    }

    // A key is the name if it is unique, else the instance id: `dup` occurs twice and gives i3 and
    // i4, the empty name gives i6. The keyword `end` is still a valid key, and widgetReference()
    // deals with it by using brackets.
    void widgetKeysAndReferences()
    {
        ConditionValueDialog d(m_instances, {}, metas());
        QCOMPARE(d.widgetKeys(), QStringList({"sw_1", "温度", "i3", "i4", "end", "i6"}));
        QCOMPARE(ConditionValueDialog::widgetReference("sw_1"), QStringLiteral("widgets.sw_1"));
        QCOMPARE(ConditionValueDialog::widgetReference("温度"), QStringLiteral("widgets[\"温度\"]"));
        QCOMPARE(ConditionValueDialog::widgetReference("end"), QStringLiteral("widgets[\"end\"]"));
        // The list offers `!=`, while the condition texts hold Lua's own `~=`, as in the "or" row
        // of roundTrips_data().
        QCOMPARE(conditionOperators, QStringList({"==", "!=", ">", "<", ">=", "<="}));
    }

    void editsThroughCardsCompile()
    {
        ConditionValueDialog d(m_instances, {}, metas());
        QPushButton *ok = d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        d.addBranch(QStringLiteral("if"));
        QVERIFY(!ok->isEnabled()); // an IF without a condition would read back as ELSE
        auto *widget = d.findChild<QComboBox *>(QStringLiteral("blockWidget"));
        widget->setCurrentText(QStringLiteral("温度"));
        auto *prop = d.findChild<QComboBox *>(QStringLiteral("blockProperty"));
        QCOMPARE(prop->count(), 2); // hidden left out, read-only offered
        // Choosing the widget is enough to settle the property too: the first one offered is
        // taken.
        QCOMPARE(d.branches().first().blocks.first().property, QStringLiteral("checked"));
        d.findChild<QLineEdit *>(QStringLiteral("blockValue"))->setText(QStringLiteral("true"));
        QVERIFY(ok->isEnabled());
        d.addConditionBlock(0);
        d.addBranch(QStringLiteral("else"));
        // The second block has nothing to write yet, so the text breaks off after the joining `
        // and `.
        QCOMPARE(d.branchCondition(0), QStringLiteral("widgets[\"温度\"]:get_property(\"checked\") == true and "));
        QVERIFY(!ok->isEnabled()); // the empty second block would not load
        QVERIFY(d.findChild<QPlainTextEdit *>(QStringLiteral("manualCode"))->isReadOnly());
        // Index 1 is the empty block. Without it the dangling `and` goes too, and the first
        // comparison compiles on its own.
        d.removeConditionBlock(0, 1);
        QVERIFY(ok->isEnabled());
        QString error;
        QVERIFY2(compiles(d.branchCondition(0), &error), qPrintable(error));
        QCOMPARE(d.conditionalValues().size(), 2);
        // ELSE is stored as the literal `true`, the form that roundTrips() reads back as `else`.
        QCOMPARE(d.conditionalValues().last().condition, QStringLiteral("true"));
    }
};

QTEST_MAIN(TstConditionValueDialog)
#include "tst_conditionvaluedialog.moc"
