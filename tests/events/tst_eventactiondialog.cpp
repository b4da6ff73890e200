// The event action dialog built directly: its target table per type, property and value filling,
// the module form and the action it returns; the module-call form that the dock opens.
#include "events/eventactiondialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

namespace
{
ScreenData page(const QString &id, const QString &name)
{
    ScreenData s;
    s.id = id;
    s.name = name;
    return s;
}

DataVariable variable(const QString &name, const QString &type, const QVariant &value = QVariant())
{
    DataVariable v;
    v.name = name;
    v.type = type;
    v.value = value;
    return v;
}

// With no label and no default given, the property has to be shown by its name and has an invalid
// QVariant to fall back on, which are the cases that propertyFillsValue() and propertyValueText()
// look at.
PropertyMeta prop(const QString &name, const QString &type, const QString &label = QString(),
                  const QVariant &def = QVariant())
{
    PropertyMeta p;
    p.name = name;
    p.type = type;
    p.label = label;
    p.defaultValue = def;
    return p;
}

ModuleActionParam param(const QString &name, const QString &type, const QVariant &def)
{
    ModuleActionParam p;
    p.name = name;
    p.type = type;
    p.defaultValue = def;
    return p;
}

// Reads the cell texts from top to bottom. Each row must hold an item in column c, because the
// result of item() is used without a null check.
QStringList column(const QTableWidget *table, int c)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->item(r, c)->text();
    return out;
}

// Goes by the item data, not by the translated text. For an unknown type findData() gives -1,
// which leaves the combo box without a current entry.
void selectType(EventActionDialog &d, const QString &type)
{
    d.typeCombo()->setCurrentIndex(d.typeCombo()->findData(type));
}

// The whole cell text has to match, so `lamp` does not hit `lamp2`. A failed QVERIFY2 leaves only
// this helper, and the calling test runs on with the old target.
void selectTarget(EventActionDialog &d, const QString &text)
{
    const QList<QTableWidgetItem *> found = d.targetTable()->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    d.targetTable()->setCurrentCell(found.first()->row(), 1);
}
} // namespace

// The lists are filled once in initTestCase() and only read afterwards. The tests that need a
// dialog build their own from them, so no edit in one test reaches another.
class TstEventActionDialog : public QObject
{
    Q_OBJECT

    QList<ScreenData> m_pages;
    QList<WidgetInstance> m_instances;
    QList<WidgetMeta> m_metas;
    QList<DataVariable> m_variables;
    QList<ActionModuleMeta> m_modules;

  private slots:
    void initTestCase()
    {
        m_pages = {page("p1", "Main"), page("p2", "Settings")};
        WidgetInstance lamp;
        lamp.instanceId = QStringLiteral("w1");
        lamp.widgetId = QStringLiteral("led");
        lamp.name = QStringLiteral("lamp");
        // The width lives in the instance's own field and not in its property map.
        // propertyFillsValue() expects 140 for `width` all the same.
        lamp.width = 140;
        lamp.properties.insert(QStringLiteral("on"), false);
        WidgetInstance nameless;
        nameless.instanceId = QStringLiteral("w2");
        nameless.widgetId = QStringLiteral("label");
        // A copy of the lamp that differs in id, name and `on`. The type is the same, so a move
        // from one to the other offers the same properties with another stored value.
        WidgetInstance lamp2 = lamp;
        lamp2.instanceId = QStringLiteral("w3");
        lamp2.name = QStringLiteral("lamp2");
        lamp2.properties.insert(QStringLiteral("on"), true);
        m_instances = {lamp, nameless, lamp2};
        WidgetMeta led;
        led.id = QStringLiteral("led");
        PropertyMeta hidden = prop("secret", "string");
        hidden.hidden = true;
        // Four properties, three of them offered. `on` has a label unlike its name, `width` a
        // label equal to it, and `color` has no label and no stored value, just a default.
        led.properties = {prop("on", "boolean", "开关"), prop("width", "number", "width"), hidden,
                          prop("color", "color", QString(), QStringLiteral("#ff0000"))};
        m_metas = {led};
        DataVariable speed = variable("$speed", "number", 7);
        // One meta field, so the property list of $speed has exactly one entry.
        speed.metaFields = {{QStringLiteral("quality"), QStringLiteral("number"), QStringLiteral("Quality"), {}}};
        // `plain` lacks the leading `$`, which decides whether a row counts as a variable target;
        // see variableTargets().
        m_variables = {speed, variable("$alarm", "boolean", true), variable("plain", "string", "x")};
        ActionModuleMeta nav;
        nav.name = QStringLiteral("Navigation");
        nav.modulePath = QStringLiteral("common.page_navigation");
        ModuleActionMeta go;
        go.id = QStringLiteral("goto_page");
        // One parameter for each editor of the form: text, number, check box, and a type the
        // dialog does not know. The step of 2.5 shows what an integer spin box makes of a
        // fraction.
        go.params = {param("page", "string", "main"), param("step", "number", 2.5), param("animate", "boolean", true),
                     param("mode", "enumish", QVariant())};
        // The counterpart to goto_page: it has a display name but no parameters, so choosing it
        // must empty the form.
        ModuleActionMeta back;
        back.id = QStringLiteral("back");
        back.name = QStringLiteral("Go Back");
        nav.actions = {go, back};
        // A module without functions leaves nothing to call, which
        // fixedModuleCallNeedsModuleAndFunction() uses to disable OK.
        ActionModuleMeta empty;
        empty.name = QStringLiteral("Empty");
        empty.modulePath = QStringLiteral("common.empty");
        m_modules = {nav, empty};
    }

    // Nothing is chosen by hand here, so the values checked are those that the constructor sets
    // up: the first type, the first page as target, and the first module behind it.
    void opensOnLoadScreenWithPages()
    {
        EventActionDialog d(QStringLiteral("clicked"), m_pages, m_instances, m_metas, m_variables, m_modules);
        QCOMPARE(d.windowTitle(), QStringLiteral("Configure Event Action - clicked"));
        QCOMPARE(d.currentType(), QStringLiteral("load_screen"));
        QCOMPARE(d.editorStack()->currentIndex(), 0);
        QCOMPARE(column(d.targetTable(), 0), QStringList({"Screen", "Screen"}));
        QCOMPARE(column(d.targetTable(), 1), QStringList({"Main", "Settings"}));
        QCOMPARE(d.targetTable()->currentRow(), 0);
        QVERIFY(d.buttons()->button(QDialogButtonBox::Ok)->isEnabled());
        // The first module and its first function are ready with their defaults.
        QCOMPARE(d.functionCombo()->currentData().toString(), QStringLiteral("goto_page"));
        QCOMPARE(d.parameterForm()->rowCount(), 4);
        const EventAction a = d.action();
        QCOMPARE(a.type, QStringLiteral("load_screen"));
        QCOMPARE(a.method, QStringLiteral("goto_page"));
        QCOMPARE(a.targetId, QStringLiteral("p1"));
        QCOMPARE(a.targetName, QStringLiteral("Main"));
        QCOMPARE(a.label, QStringLiteral("Load Screen"));
        // The id is a UUID-like text without its braces, and each call of action() makes a new
        // one. Two results of the same dialog therefore compare unequal by id.
        QVERIFY(!a.id.isEmpty() && !a.id.startsWith(QLatin1Char('{')));
        QVERIFY(d.action().id != a.id);
    }

    // Six rows are the three instances plus the three variables. Custom code needs no target, so
    // its table is disabled but keeps those rows, while a module call empties it. Load Screen,
    // with stack page 0, is covered by the opening test.
    void pagesAndTablePerType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("tableEnabled");
        QTest::addColumn<int>("rows");
        QTest::newRow("custom code") << "custom_code" << 1 << false << 6;
        QTest::newRow("set property") << "set_property" << 2 << true << 6;
        QTest::newRow("call method") << "call_method" << 3 << true << 6;
        QTest::newRow("call module") << "call_module" << 4 << false << 0;
    }
    void pagesAndTablePerType()
    {
        QFETCH(QString, type);
        QFETCH(int, page);
        QFETCH(bool, tableEnabled);
        QFETCH(int, rows);
        EventActionDialog d(QStringLiteral("e"), m_pages, m_instances, m_metas, m_variables, m_modules);
        selectType(d, type);
        QCOMPARE(d.editorStack()->currentIndex(), page);
        QCOMPARE(d.targetTable()->isEnabled(), tableEnabled);
        QCOMPARE(d.searchEdit()->isEnabled(), tableEnabled);
        QCOMPARE(d.targetTable()->rowCount(), rows);
    }

    void widgetAndVariableRows()
    {
        EventActionDialog d(QStringLiteral("e"), m_pages, m_instances, m_metas, m_variables, m_modules);
        selectType(d, QStringLiteral("set_property"));
        // Instances come first and variables after them, both in the order of their lists. The
        // first column gives the widget type, or the variable's type in words.
        QCOMPARE(column(d.targetTable(), 0),
                 QStringList({"led", "label", "led", "变量 [数值]", "变量 [布尔]", "变量 [字符串]"}));
        // The second instance has no name and is listed by its type id, `label`.
        QCOMPARE(column(d.targetTable(), 1), QStringList({"lamp", "label", "lamp2", "$speed", "$alarm", "plain"}));
        // A type word is searched like the rest of a row's texts.
        d.searchEdit()->setText(QStringLiteral(" 布尔 "));
        // The blanks around the search text are dropped. 布尔 stands in the type column of $alarm
        // alone, so one row is left.
        QCOMPARE(column(d.targetTable(), 1), QStringList({"$alarm"}));
        // The instance id w2 is found although neither column shows it, and the capital W does not
        // matter.
        d.searchEdit()->setText(QStringLiteral("W2"));
        QCOMPARE(column(d.targetTable(), 1), QStringList({"label"}));
    }

    void propertyFillsValue()
    {
        EventActionDialog d(QStringLiteral("e"), m_pages, m_instances, m_metas, m_variables, m_modules);
        selectType(d, QStringLiteral("set_property"));
        QCOMPARE(d.targetTable()->currentRow(), 0); // the lamp
        QComboBox *combo = d.propertyCombo();
        QCOMPARE(combo->count(), 3); // hidden left out
        // A label that differs from the name is followed by the name in brackets. `width`, whose
        // label equals its name, is shown once.
        QCOMPARE(combo->itemText(0), QStringLiteral("开关 (on)"));
        QCOMPARE(combo->itemText(1), QStringLiteral("width"));
        QCOMPARE(d.currentPropertyKey(), QStringLiteral("on"));
        // The stored `false` of the lamp, written as the Lua-style word and not as 0.
        QCOMPARE(d.valueEdit()->text(), QStringLiteral("false"));
        combo->setCurrentIndex(1);
        // `width` is not in the property map, so the text comes from the instance's width field.
        QCOMPARE(d.valueEdit()->text(), QStringLiteral("140"));
        combo->setCurrentIndex(2); // not set on the instance: its default
        QCOMPARE(d.valueEdit()->text(), QStringLiteral("#ff0000"));
        d.valueEdit()->setText(QStringLiteral("#00ff00"));
        EventAction a = d.action();
        QCOMPARE(a.type, QStringLiteral("set_property"));
        QCOMPARE(a.method, QStringLiteral("set_property"));
        QCOMPARE(a.targetId, QStringLiteral("w1"));
        // The parameter holds the bare key `color`, not the text shown in the combo box.
        QCOMPARE(a.params.value("property").toString(), QStringLiteral("color"));
        QCOMPARE(a.params.value("value").toString(), QStringLiteral("#00ff00"));

        // A typed key that no entry has is kept as typed.
        combo->setEditText(QStringLiteral("blink"));
        QCOMPARE(d.currentPropertyKey(), QStringLiteral("blink"));
    }

    void variableTargets()
    {
        EventActionDialog d(QStringLiteral("e"), m_pages, m_instances, m_metas, m_variables, m_modules);
        selectType(d, QStringLiteral("set_property"));
        // Another target keeps the chosen key: the entry of the same key, else the key as typed.
        selectTarget(d, QStringLiteral("lamp2"));
        // lamp2 has the same type, so the key `on` finds its entry again and the label comes back
        // with it. The value is read afresh and changes from false to true.
        QCOMPARE(d.propertyCombo()->currentText(), QStringLiteral("开关 (on)"));
        QCOMPARE(d.currentPropertyKey(), QStringLiteral("on"));
        QCOMPARE(d.valueEdit()->text(), QStringLiteral("true"));
        selectTarget(d, QStringLiteral("$speed"));
        QCOMPARE(d.propertyCombo()->count(), 1);
        // $speed has no `on`, so the old key stays as typed text beside the one entry `quality`
        // until that entry is picked.
        QCOMPARE(d.currentPropertyKey(), QStringLiteral("on"));
        d.propertyCombo()->setCurrentIndex(0);
        QCOMPARE(d.propertyCombo()->currentText(), QStringLiteral("Quality (quality)"));
        QCOMPARE(d.currentPropertyKey(), QStringLiteral("quality"));
        // The value offered for a meta field is the variable's own value, the 7 from
        // initTestCase().
        QCOMPARE(d.valueEdit()->text(), QStringLiteral("7"));
        EventAction a = d.action();
        // The type combo still says set_property. The `$` target turns the result into
        // set_variable, which carries no method.
        QCOMPARE(a.type, QStringLiteral("set_variable"));
        QVERIFY(a.method.isEmpty());
        QCOMPARE(a.params.value("property").toString(), QStringLiteral("quality"));
        QCOMPARE(a.params.value("value").toString(), QStringLiteral("7"));

        // A variable without "$" is no variable target: nothing offered, the value stays.
        d.valueEdit()->setText(QStringLiteral("kept"));
        selectTarget(d, QStringLiteral("plain"));
        QCOMPARE(d.propertyCombo()->count(), 0);
        QCOMPARE(d.valueEdit()->text(), QStringLiteral("kept"));
        a = d.action();
        // Without the `$` the result stays a set_property action, with the variable's name as its
        // target id.
        QCOMPARE(a.type, QStringLiteral("set_property"));
        QCOMPARE(a.targetId, QStringLiteral("plain"));
    }

    void otherTypesResults()
    {
        EventActionDialog d(QStringLiteral("e"), m_pages, m_instances, m_metas, m_variables, m_modules);
        selectType(d, QStringLiteral("call_method"));
        d.methodEdit()->setText(QStringLiteral("show"));
        // The condition is trimmed when the action is built, so the blanks on both sides must be
        // gone below.
        d.conditionEdit()->setText(QStringLiteral("  value > 10 "));
        d.delaySpin()->setValue(250);
        d.enabledCheck()->setChecked(false);
        EventAction a = d.action();
        QCOMPARE(a.method, QStringLiteral("show"));
        // The method name is stored twice, in the action's field and among its parameters.
        QCOMPARE(a.params.value("method").toString(), QStringLiteral("show"));
        QCOMPARE(a.condition, QStringLiteral("value > 10"));
        QCOMPARE(a.delayMs, 250);
        QVERIFY(!a.enabled);
        QVERIFY(!a.logValue && a.conditionalValues.isEmpty());
        // The same dialog goes on with another type. The label follows the type, and the code
        // keeps its line break.
        selectType(d, QStringLiteral("custom_code"));
        d.codeEdit()->setPlainText(QStringLiteral("print(1)\nprint(2)"));
        a = d.action();
        QCOMPARE(a.code, QStringLiteral("print(1)\nprint(2)"));
        QCOMPARE(a.label, QStringLiteral("Custom Code"));
    }

    // The form rows follow the parameters of goto_page: 0 page, 1 step, 2 animate, 3 mode. The
    // editor in each row gives the type of the value that action() returns.
    void moduleForm()
    {
        EventActionDialog d(QStringLiteral("e"), m_pages, m_instances, m_metas, m_variables, m_modules);
        selectType(d, QStringLiteral("call_module"));
        QFormLayout *form = d.parameterForm();
        QCOMPARE(form->rowCount(), 4);
        auto *spin = qobject_cast<QSpinBox *>(form->itemAt(1, QFormLayout::FieldRole)->widget());
        QVERIFY(spin);
        QCOMPARE(spin->value(), 2); // 2.5 truncated
        QVERIFY(qobject_cast<QCheckBox *>(form->itemAt(2, QFormLayout::FieldRole)->widget())->isChecked());
        QVERIFY(qobject_cast<QLineEdit *>(form->itemAt(3, QFormLayout::FieldRole)->widget())); // unknown type
        qobject_cast<QLineEdit *>(form->itemAt(0, QFormLayout::FieldRole)->widget())->setText(QStringLiteral("alarm"));
        EventAction a = d.action();
        QCOMPARE(a.type, QStringLiteral("call_module"));
        QVERIFY(a.targetId.isEmpty());
        QCOMPARE(a.targetName, QStringLiteral("common.page_navigation"));
        QCOMPARE(a.method, QStringLiteral("goto_page"));
        QCOMPARE(a.params.value("page"), QVariant(QStringLiteral("alarm")));
        // An int, since it comes from the spin box. The declared default of 2.5 is lost as soon as
        // the form is filled.
        QCOMPARE(a.params.value("step"), QVariant(2));
        QCOMPARE(a.params.value("animate"), QVariant(true));
        // The unknown type without a default gives an empty string, and the parameter is still
        // present.
        QCOMPARE(a.params.value("mode"), QVariant(QString()));

        // The form layout is reused: the rows of goto_page are taken out, and `form` stays valid
        // for the check below.
        d.functionCombo()->setCurrentIndex(1);
        QCOMPARE(d.functionCombo()->currentText(), QStringLiteral("Go Back"));
        QCOMPARE(form->rowCount(), 0);
        QCOMPARE(d.action().method, QStringLiteral("back"));
        QVERIFY(d.action().params.isEmpty());
    }

    // The form the dock opens for a module call: its type stays, and OK waits for a module and a
    // function, so no call to nothing reaches the binding.
    void fixedModuleCallNeedsModuleAndFunction()
    {
        EventActionDialog d(QStringLiteral("e"), m_pages, m_instances, m_metas, m_variables, m_modules);
        d.fixActionType(QStringLiteral("call_module"));
        QCOMPARE(d.currentType(), QStringLiteral("call_module"));
        QVERIFY(!d.typeCombo()->isEnabled());
        QPushButton *ok = d.buttons()->button(QDialogButtonBox::Ok);
        QVERIFY(ok->isEnabled());
        // Both halves of the check matter: here a module is chosen but has no function, and in the
        // dialog `none` below there is no module at all.
        d.moduleCombo()->setCurrentIndex(1); // a module without functions
        QVERIFY(!ok->isEnabled());
        d.moduleCombo()->setCurrentIndex(0);
        QVERIFY(ok->isEnabled());

        EventActionDialog none(QStringLiteral("e"), m_pages, m_instances, m_metas, m_variables, {});
        none.fixActionType(QStringLiteral("call_module"));
        QVERIFY(!none.buttons()->button(QDialogButtonBox::Ok)->isEnabled());
        // Asking for the action with OK disabled is still allowed and gives empty fields in place
        // of a crash.
        const EventAction a = none.action();
        QVERIFY(a.targetName.isEmpty() && a.method.isEmpty() && a.params.isEmpty());

        // Unfixed, the form accepts anything, as it always did.
        EventActionDialog free(QStringLiteral("e"), {}, {}, {}, {}, {});
        selectType(free, QStringLiteral("call_module"));
        QVERIFY(free.buttons()->button(QDialogButtonBox::Ok)->isEnabled());
        QVERIFY(free.action().targetId.isEmpty());
    }

    // An invalid QVariant stands for "not there". The order tried is stored value, then default,
    // then empty text.
    void propertyValueText_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("fallback");
        QTest::addColumn<QString>("text");
        QTest::newRow("bool") << QVariant(true) << QVariant() << "true";
        QTest::newRow("number") << QVariant(2.5) << QVariant() << "2.5";
        QTest::newRow("default") << QVariant() << QVariant(false) << "false";
        QTest::newRow("nothing") << QVariant() << QVariant() << "";
    }
    void propertyValueText()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, fallback);
        QFETCH(QString, text);
        WidgetInstance w;
        w.height = 33;
        // An invalid value is left out of the map and not inserted, so that the last two rows test
        // a missing key.
        if (stored.isValid())
            w.properties.insert(QStringLiteral("p"), stored);
        QCOMPARE(EventActionDialog::propertyValueText(w, prop("p", "string", QString(), fallback)), text);
        // `height` is not in the map either, and the text comes from the instance's own field, as
        // with `width` above.
        QCOMPARE(EventActionDialog::propertyValueText(w, prop("height", "number")), QStringLiteral("33"));
    }
};

QTEST_MAIN(TstEventActionDialog)
#include "tst_eventactiondialog.moc"
