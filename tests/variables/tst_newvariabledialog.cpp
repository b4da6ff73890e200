// The new-variable dialog: what it returns per type, its number range and what it refuses.

#include "variables/newvariabledialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

// Drives a live NewVariableDialog through its child widgets, found by object name, and compares
// what its getters return with what was typed in. Each test builds its own dialog on the stack and
// shows it without exec(), so a click or slot call runs to its end before the next check. The two
// _data slots feed rows to the slot of the same name, which runs once per row. The type index
// links the combo box, the page of the value stack and the type name that comes back.
class TstNewVariableDialog : public QObject
{
    Q_OBJECT

  private slots:
    // The type column is an index for both the combo box and the value stack. The result column
    // has two uses: the expected name when the row is accepted, the expected error text when it is
    // refused. A refused row leaves value invalid, since accept() does not read it then.
    void accept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QVariant>("value");
        // Empty input leaves the number editor untouched, so 0.0 here is the dialog's own starting
        // value and not one the test set.
        QTest::newRow("defaults") << "$value" << 0 << "" << true << "$value" << QVariant(0.0);
        QTest::newRow("trimmed") << "  $speed  " << 0 << "2.5" << true << "$speed" << QVariant(2.5);
        QTest::newRow("no dollar added") << "speed" << 1 << "hello " << true << "speed" << QVariant("hello ");
        QTest::newRow("boolean") << "$b" << 2 << "true" << true << "$b" << QVariant(true);
        // A list comes back as the typed string, with its uneven spacing after the commas, and is
        // not split into items.
        QTest::newRow("list as typed") << "$l" << 3 << "a, b,c" << true << "$l" << QVariant("a, b,c");
        QTest::newRow("blank") << "   " << 0 << "" << false << "变量名不能为空" << QVariant();
        QTest::newRow("dot") << "$speed.quality" << 0 << "" << false << "变量名不能包含“.”" << QVariant();
    }
    void accept()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QString, input);
        QFETCH(bool, accepted);
        QFETCH(QString, result);
        QFETCH(QVariant, value);
        NewVariableDialog d;
        d.show();
        d.findChild<QLineEdit *>(QStringLiteral("variableNameEdit"))->setText(name);
        d.findChild<QComboBox *>(QStringLiteral("variableTypeCombo"))->setCurrentIndex(type);
        auto *stack = d.findChild<QStackedWidget *>(QStringLiteral("variableValueStack"));
        // Pages and combo entries must stay in the same order: picking entry 2 has to bring up
        // page 2, or the casts below would fill the wrong kind of editor.
        QCOMPARE(stack->currentIndex(), type);
        QWidget *editor = stack->currentWidget();
        // The page's class decides how the input is entered. With empty input a spin box fails
        // this test and both casts after it, so nothing is set.
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor); spin && !input.isEmpty())
            spin->setValue(input.toDouble());
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setText(input);
        else if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentIndex(input == QLatin1String("true") ? 1 : 0);
        d.findChild<QPushButton *>(QStringLiteral("variableOkButton"))->click();
        auto *error = d.findChild<QLabel *>(QStringLiteral("variableErrorLabel"));
        // result() is Rejected from construction on, so a refused dialog and an untouched one look
        // alike here. The visibility check in the else branch is what shows that OK kept the
        // dialog open.
        QCOMPARE(d.result() == QDialog::Accepted, accepted);
        if (accepted) {
            QCOMPARE(d.variableName(), result);
            // The index is turned into the stored type name, for example 2 into "boolean".
            QCOMPARE(d.variableType(), (QStringList{"number", "string", "boolean", "list"}).at(type));
            QCOMPARE(d.initialValue(), value);
            // Accepting hides the dialog and with it all its children, so isVisible() would be
            // false even for a label that is switched on. isHidden() asks for the label's own
            // state.
            QVERIFY(error->isHidden());
        } else {
            QVERIFY(d.isVisible());
            QCOMPARE(error->text(), result);
            QVERIFY(!error->isHidden());
        }
    }

    // A number's range: the record's defaults, as set, equal bounds for none; a minimum above the
    // maximum is refused. Only a number shows it.
    void range_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("defaults") << 0.0 << 100.0 << true;
        QTest::newRow("wider") << -50.0 << 5000.0 << true;
        // The bounds are refused only when the minimum is strictly greater: 0 and 0 pass, 10 and 5
        // do not.
        QTest::newRow("equal: no range") << 0.0 << 0.0 << true;
        QTest::newRow("minimum above maximum") << 10.0 << 5.0 << false;
    }
    void range()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(bool, accepted);
        NewVariableDialog d;
        d.show();
        auto *minEdit = d.findChild<QDoubleSpinBox *>(QStringLiteral("variableMinEdit"));
        auto *maxEdit = d.findChild<QDoubleSpinBox *>(QStringLiteral("variableMaxEdit"));
        // A missing editor ends the test here, before the pointers are used.
        QVERIFY(minEdit && maxEdit);
        QCOMPARE(minEdit->value(), 0.0);
        QCOMPARE(maxEdit->value(), 100.0);
        QVERIFY(minEdit->isVisible());
        // A spin box clamps setValue() to its own limits, and Qt's standard limits are 0 to 99.99.
        // Getting -50 and 5000 back below therefore also proves that the dialog widened them.
        minEdit->setValue(min);
        maxEdit->setValue(max);
        d.findChild<QPushButton *>(QStringLiteral("variableOkButton"))->click();
        auto *error = d.findChild<QLabel *>(QStringLiteral("variableErrorLabel"));
        QCOMPARE(d.result() == QDialog::Accepted, accepted);
        if (accepted) {
            QCOMPARE(d.minimum(), min);
            QCOMPARE(d.maximum(), max);
        } else {
            QCOMPARE(error->text(), QStringLiteral("最小值不能大于最大值"));
            QVERIFY(!error->isHidden());
        }
    }
    void rangeOnlyForNumbers()
    {
        NewVariableDialog d;
        // isVisible() needs a shown parent window, so without this call the visibility checks
        // below could not tell the types apart.
        d.show();
        auto *minEdit = d.findChild<QDoubleSpinBox *>(QStringLiteral("variableMinEdit"));
        auto *combo = d.findChild<QComboBox *>(QStringLiteral("variableTypeCombo"));
        minEdit->setValue(500); // above the maximum, but a text has no range
        combo->setCurrentIndex(1);
        QVERIFY(!minEdit->isVisible());
        combo->setCurrentIndex(0);
        QVERIFY(minEdit->isVisible());
        // The dialog must end on the text type before OK is clicked: with the number type, 500
        // against the default maximum of 100 would be refused.
        combo->setCurrentIndex(1);
        d.findChild<QPushButton *>(QStringLiteral("variableOkButton"))->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // Each type keeps its editor's content; switching types hides an error shown before.
    void switchingTypes()
    {
        NewVariableDialog d;
        d.show();
        QCOMPARE(d.minimumSize(), QSize(400, 260));
        auto *combo = d.findChild<QComboBox *>(QStringLiteral("variableTypeCombo"));
        auto *stack = d.findChild<QStackedWidget *>(QStringLiteral("variableValueStack"));
        combo->setCurrentIndex(1);
        qobject_cast<QLineEdit *>(stack->currentWidget())->setText(QStringLiteral("kept"));
        // An empty name is the simplest way to make onAccept() fail and show the error label.
        d.findChild<QLineEdit *>(QStringLiteral("variableNameEdit"))->clear();
        d.onAccept();
        auto *error = d.findChild<QLabel *>(QStringLiteral("variableErrorLabel"));
        QVERIFY(!error->isHidden());
        // The switch goes to a type other than the one with the text, so the way back also shows
        // that leaving a page does not clear its editor.
        combo->setCurrentIndex(3);
        QVERIFY(error->isHidden());
        combo->setCurrentIndex(1);
        QCOMPARE(d.initialValue(), QVariant(QStringLiteral("kept")));
    }
};

QTEST_MAIN(TstNewVariableDialog)
#include "tst_newvariabledialog.moc"
