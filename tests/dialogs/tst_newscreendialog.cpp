// The new-page dialog: the default answer, the refused blank name, the three kinds with their
// boxes, one choice per global-widget type, and the type already taken.

#include "dialogprompts.h"
#include "dialogs/newscreendialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace
{
// Fills in the id and name, which these tests check; the other members keep their defaults.
WidgetMeta type(const QString &id, const QString &name)
{
    WidgetMeta m;
    m.id = id;
    m.name = name;
    return m;
}
} // namespace

class TestNewScreenDialog : public QObject
{
    Q_OBJECT

  private slots:
    // Covers the answers for an empty list of widget types and the refusal of blank names.
    void defaultsAndNames()
    {
        DialogPrompts prompts;
        NewScreenDialog d({}, false);
        QCOMPARE(d.windowTitle(), QStringLiteral("新增页面"));
        QCOMPARE(d.screenType(), QStringLiteral("screen"));
        QCOMPARE(d.screenName(), QStringLiteral("Screen"));
        QCOMPARE(d.globalWidgetType(), QString());
        QVERIFY(d.globalTypeButtons().isEmpty());

        // Kinds 0 and 1, the plain page and the notification panel, both need a name.
        for (int kind : {0, 1}) {
            d.typeGroup()->button(kind)->click();
            d.nameEdit()->setText(QStringLiteral("   "));
            // Called directly, without exec(). A new dialog's result is already Rejected, so a
            // refused accept leaves it unchanged, while a mistaken one would turn it into
            // Accepted.
            d.onAccept();
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QCOMPARE(prompts.messages.last(), QStringLiteral("提示: 请输入图页名称。"));
        }
        // The loop ended on kind 1, so the panel kind is still selected here.
        QCOMPARE(d.screenType(), QStringLiteral("notification_panel"));
        QVERIFY(!d.panelBox()->isHidden());
        d.nameEdit()->setText(QStringLiteral("  Drop "));
        d.onAccept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.screenName(), QStringLiteral("Drop"));
    }

    void globalWidgetTypes()
    {
        DialogPrompts prompts;
        NewScreenDialog d({type("status_bar", "Status Bar"), type("w_clock", "Clock")}, false);
        // The first type is preselected even before the global-widget kind is chosen.
        QCOMPARE(d.globalWidgetType(), QStringLiteral("status_bar"));
        const QList<QRadioButton *> buttons = d.globalTypeButtons();
        QCOMPARE(buttons.size(), 2);
        QVERIFY(buttons.at(0)->isChecked());
        QVERIFY(buttons.at(1)->text().endsWith(QStringLiteral("Clock")));

        d.typeGroup()->button(2)->click();
        QCOMPARE(d.screenType(), QStringLiteral("global_widget"));
        // A global widget is identified by its type, so the name edit is switched off.
        QVERIFY(!d.nameEdit()->isEnabled());
        QVERIFY(!d.globalBox()->isHidden());
        QVERIFY(d.panelBox()->isHidden());
        buttons.at(1)->click();
        QCOMPARE(d.globalWidgetType(), QStringLiteral("w_clock"));
        // No name needed; the text left in the disabled edit is still returned trimmed.
        d.nameEdit()->setText(QStringLiteral("  "));
        d.onAccept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(prompts.messages.isEmpty());

        // Returning to the plain page has to undo both changes: the name edit is enabled and the
        // type box hidden again.
        d.typeGroup()->button(0)->click();
        QVERIFY(d.nameEdit()->isEnabled());
        QVERIFY(d.globalBox()->isHidden());
        QCOMPARE(d.screenType(), QStringLiteral("screen"));
    }

    // With the second constructor argument true, the kind cannot be chosen and a tooltip gives the
    // reason. The type getter still returns the first entry, so its value does not show that the
    // kind is available.
    void globalWidgetTaken()
    {
        NewScreenDialog d({type("status_bar", "Status Bar")}, true);
        QVERIFY(!d.globalWidgetButton()->isEnabled());
        QCOMPARE(d.globalWidgetButton()->toolTip(), QStringLiteral("全局控件已存在"));
        QVERIFY(!d.globalBox()->isEnabled());
        QCOMPARE(d.globalWidgetType(), QStringLiteral("status_bar"));
    }
};

QTEST_MAIN(TestNewScreenDialog)
#include "tst_newscreendialog.moc"
