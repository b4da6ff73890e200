// The quick-access customise menu: its structure, clicks and keyboard activation, retranslation.
#include "ribbon/ribboncustomizepopup.h"

#include <QAction>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

using fenribbon::QuickAccessItem;
using fenribbon::ui::RibbonCustomizePopup;

namespace
{

// The top-level entries as text, separators as "-", the submenu as its title followed by ">".
QStringList shape(QMenu *menu)
{
    // The separator test comes first, so a separator is written as "-" whatever text it holds. For
    // the fixture's items the result is 保存, 撤销, "-", 其他命令>, "-" and then the two switches.
    QStringList out;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            out << QStringLiteral("-");
        else if (a->menu())
            out << a->text() + QLatin1Char('>');
        else
            out << a->text();
    }
    return out;
}

// The actions are declared before the popup. Members are destroyed in reverse order, so the popup
// goes while the actions its items point to still exist.
struct Fixture {
    QAction save{QStringLiteral("保存")};
    QAction undo{QStringLiteral("撤销")};
    QAction run{QStringLiteral("运行")};
    RibbonCustomizePopup popup;
    QList<QuickAccessItem> items()
    {
        // The first flag is the initial check state, the second puts the entry at the top level.
        // Here "save" starts checked, "undo" starts unchecked, and "startRun" goes into the
        // submenu because its second flag is false.
        return {{QStringLiteral("save"), &save, true, true},
                {QStringLiteral("undo"), &undo, false, true},
                {QStringLiteral("startRun"), &run, false, false}};
    }
    // popup() returns at once where exec() would block the test. Waiting for exposure makes sure
    // the window is on screen before any mouse or key event is sent to it.
    void open()
    {
        popup.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
    }
    // The point is in the menu's own coordinates, which is what QTest::mouseClick expects when the
    // menu is the target widget.
    QPoint centreOf(QAction *a) const { return popup.actionGeometry(a).center(); }
};

// Answers every lookup of the menu's context with an English text.
class EnglishCatalogue : public QTranslator
{
  public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // tr() passes the qualified class name as the context, so this string has to follow any
        // rename of the class or its namespace. A null string means "no translation here", and Qt
        // then falls back to the source text.
        if (qstrcmp(context, "fenribbon::ui::RibbonCustomizePopup") != 0)
            return QString();
        const QString s = QString::fromUtf8(source);
        if (s == QStringLiteral("最小化功能区"))
            return QStringLiteral("Minimize the Ribbon");
        if (s == QStringLiteral("其他命令"))
            return QStringLiteral("More Commands");
        return QString();
    }
    // A QTranslator with nothing loaded counts as empty, and installTranslator() sends no
    // LanguageChange event for an empty one. Without this override retranslate() would wait for
    // texts that never change.
    bool isEmpty() const override { return false; }
};

} // namespace

// Each test slot builds its own Fixture, so no check state or menu carries over from one to the
// next. A slot ending in _data supplies the rows for the slot of the same name.
class TestRibbonCustomizePopup : public QObject
{
    Q_OBJECT
  private slots:
    void structure_data();
    void structure();
    void entriesMirrorItems();
    void clickTopLevelEntryKeepsMenuOpen();
    void clickSwitchesKeepsMenuOpen();
    void keyboardActivatesSwitchesLikeAClick_data();
    void keyboardActivatesSwitchesLikeAClick();
    void keyboardOnCommandEntry();
    void moreCommandsEntryClosesMenus();
    void retranslate();
};

void TestRibbonCustomizePopup::structure_data()
{
    // Rows hold an index and not the items themselves, because the items point to actions of a
    // Fixture that exists only while structure() runs.
    QTest::addColumn<int>("which");
    QTest::addColumn<QStringList>("expected");
    const QString below = QStringLiteral("在功能区下方显示");
    const QString minimize = QStringLiteral("最小化功能区");
    const QString more = QStringLiteral("其他命令>");
    // With no items there is nothing to divide from the switches, so no separator is added.
    QTest::newRow("empty") << 0 << QStringList{below, minimize};
    // A separator is expected in front of the submenu even though no top-level entry stands above
    // it.
    QTest::newRow("only non-primary") << 1
                                      << QStringList{QStringLiteral("-"), more, QStringLiteral("-"), below, minimize};
    // The item has no action and so gets no entry, yet the list is not empty and the separator
    // before the switches stays.
    QTest::newRow("primary without action") << 2 << QStringList{QStringLiteral("-"), below, minimize};
    QTest::newRow("mixed") << 3 << QStringList{QStringLiteral("保存"),
                                               QStringLiteral("撤销"),
                                               QStringLiteral("-"),
                                               more,
                                               QStringLiteral("-"),
                                               below,
                                               minimize};
}

void TestRibbonCustomizePopup::structure()
{
    QFETCH(int, which);
    QFETCH(QStringList, expected);
    Fixture f;
    // The order must match the "which" numbers of structure_data(): 0 is the empty list, 1 the
    // single non-primary item, 2 the item without an action, 3 the fixture's mixed list.
    QList<QList<QuickAccessItem>> lists = {
        {},
        {{QStringLiteral("startRun"), &f.run, false, false}},
        {{QStringLiteral("ghost"), nullptr, true, true}},
        f.items(),
    };
    // The two flags after the list are the initial states of the "below the ribbon" switch and the
    // "minimise" switch, in that order.
    f.popup.setItems(lists.at(which), false, false);
    QCOMPARE(f.popup.objectName(), QStringLiteral("ribbonCustomizePopup"));
    QCOMPARE(f.popup.title(), QStringLiteral("自定义快速访问工具栏"));
    QVERIFY(f.popup.separatorsCollapsible());
    // Separators at the edges would be collapsed when shown; compare what the menu holds.
    QCOMPARE(shape(&f.popup), expected);
    // The rows without a non-primary item expect no submenu, so the pointer is tested before it is
    // used.
    if (f.popup.moreMenu())
        QCOMPARE(f.popup.moreMenu()->objectName(), QStringLiteral("ribbonCustomizeMoreMenu"));
}

void TestRibbonCustomizePopup::entriesMirrorItems()
{
    Fixture f;
    // An action without a tool tip reports its text as one. A tip that differs from the text shows
    // that the tip itself reaches the entry.
    f.save.setToolTip(QStringLiteral("Save the project"));
    f.popup.setItems(f.items(), true, true);
    QAction *save = f.popup.entryForId(QStringLiteral("save"));
    QVERIFY(save->isCheckable());
    QVERIFY(save->isChecked());
    QCOMPARE(save->toolTip(), QStringLiteral("Save the project"));
    QVERIFY(!f.popup.entryForId(QStringLiteral("undo"))->isChecked());
    // The fixture's action has no parent. Finding the submenu as parent shows that the entry is a
    // separate action belonging to the menu.
    QCOMPARE(f.popup.entryForId(QStringLiteral("startRun"))->parent(), f.popup.moreMenu());
    QVERIFY(f.popup.belowAction()->isChecked());
    QVERIFY(f.popup.minimizeAction()->isChecked());
    // A rebuild starts from the state handed in, not from earlier clicks.
    f.popup.setItems(f.items(), false, false);
    QVERIFY(!f.popup.belowAction()->isChecked());
    QVERIFY(!f.popup.minimizeAction()->isChecked());
}

void TestRibbonCustomizePopup::clickTopLevelEntryKeepsMenuOpen()
{
    Fixture f;
    f.popup.setItems(f.items(), false, false);
    f.open();
    // The spy is created after setItems() and open(), so it counts nothing but the clicks that
    // follow.
    QSignalSpy toggled(&f.popup, &RibbonCustomizePopup::quickAccessItemToggled);
    QAction *undo = f.popup.entryForId(QStringLiteral("undo"));
    QTest::mouseClick(&f.popup, Qt::LeftButton, Qt::NoModifier, f.centreOf(undo));
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.at(0).at(0).toString(), QStringLiteral("undo"));
    QCOMPARE(toggled.at(0).at(1).toBool(), true);
    QVERIFY(undo->isChecked());
    // A plain QMenu closes once an entry is triggered. This one has to stay open so that several
    // entries can be switched in a row.
    QVERIFY(f.popup.isVisible());
    QTest::mouseClick(&f.popup, Qt::LeftButton, Qt::NoModifier, f.centreOf(undo));
    // The spy keeps earlier emissions, so the second click is read at index 1: "undo" went from
    // false to true and now back to false.
    QCOMPARE(toggled.count(), 2);
    QCOMPARE(toggled.at(1).at(1).toBool(), false);
    f.popup.hide();
}

void TestRibbonCustomizePopup::clickSwitchesKeepsMenuOpen()
{
    Fixture f;
    // The switches start in opposite states, so the clicks must report true for one and false for
    // the other. Mixed-up signals or flags would show.
    f.popup.setItems(f.items(), false, true);
    f.open();
    QSignalSpy below(&f.popup, &RibbonCustomizePopup::belowRibbonToggled);
    QSignalSpy minimize(&f.popup, &RibbonCustomizePopup::minimizeToggled);
    QSignalSpy items(&f.popup, &RibbonCustomizePopup::quickAccessItemToggled);
    QTest::mouseClick(&f.popup, Qt::LeftButton, Qt::NoModifier, f.centreOf(f.popup.belowAction()));
    QTest::mouseClick(&f.popup, Qt::LeftButton, Qt::NoModifier, f.centreOf(f.popup.minimizeAction()));
    QCOMPARE(below.count(), 1);
    QCOMPARE(below.at(0).at(0).toBool(), true);
    QCOMPARE(minimize.count(), 1);
    QCOMPARE(minimize.at(0).at(0).toBool(), false);
    // The switches have signals of their own and must not also be reported as quick-access items.
    QCOMPARE(items.count(), 0);
    QVERIFY(f.popup.isVisible());
    f.popup.hide();
}

void TestRibbonCustomizePopup::keyboardActivatesSwitchesLikeAClick_data()
{
    QTest::addColumn<int>("key");
    // Qt has separate key codes for the main Return key and the keypad's Enter, so each gets a
    // row.
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("enter") << int(Qt::Key_Enter);
}

void TestRibbonCustomizePopup::keyboardActivatesSwitchesLikeAClick()
{
    QFETCH(int, key);
    Fixture f;
    f.popup.setItems(f.items(), false, false);
    f.open();
    QSignalSpy below(&f.popup, &RibbonCustomizePopup::belowRibbonToggled);
    QSignalSpy minimize(&f.popup, &RibbonCustomizePopup::minimizeToggled);

    // A key press acts on the highlighted entry, so the entry is made active first.
    f.popup.setActiveAction(f.popup.belowAction());
    QTest::keyClick(&f.popup, Qt::Key(key));
    QCOMPARE(below.count(), 1);
    QCOMPARE(below.at(0).at(0).toBool(), true);
    QVERIFY(f.popup.belowAction()->isChecked());
    QVERIFY(f.popup.isVisible());

    f.popup.setActiveAction(f.popup.minimizeAction());
    QTest::keyClick(&f.popup, Qt::Key(key));
    QCOMPARE(minimize.count(), 1);
    QCOMPARE(minimize.at(0).at(0).toBool(), true);
    QVERIFY(f.popup.isVisible());
    f.popup.hide();
}

void TestRibbonCustomizePopup::keyboardOnCommandEntry()
{
    Fixture f;
    f.popup.setItems(f.items(), false, false);
    f.open();
    QSignalSpy toggled(&f.popup, &RibbonCustomizePopup::quickAccessItemToggled);
    f.popup.setActiveAction(f.popup.entryForId(QStringLiteral("save")));
    QTest::keyClick(&f.popup, Qt::Key_Return);
    QCOMPARE(toggled.count(), 1);
    // "save" starts out checked in the fixture's items, so activating it once reports false.
    QCOMPARE(toggled.at(0).at(1).toBool(), false);
    QVERIFY(f.popup.isVisible());
    f.popup.hide();
}

void TestRibbonCustomizePopup::moreCommandsEntryClosesMenus()
{
    Fixture f;
    f.popup.setItems(f.items(), false, false);
    f.open();
    QSignalSpy toggled(&f.popup, &RibbonCustomizePopup::quickAccessItemToggled);
    QMenu *more = f.popup.moreMenu();
    f.popup.setActiveAction(more->menuAction());
    // actionGeometry() is relative to the menu while popup() takes a screen position, hence the
    // mapping. The submenu opens at the top right corner of its entry.
    more->popup(f.popup.mapToGlobal(f.popup.actionGeometry(more->menuAction()).topRight()));
    QVERIFY(QTest::qWaitForWindowExposed(more));
    QAction *run = f.popup.entryForId(QStringLiteral("startRun"));
    QTest::mouseClick(more, Qt::LeftButton, Qt::NoModifier, more->actionGeometry(run).center());
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.at(0).at(0).toString(), QStringLiteral("startRun"));
    QCOMPARE(toggled.at(0).at(1).toBool(), true);
    // In contrast to the top-level entries, a command in the submenu closes both menus. The checks
    // retry because the menus may close only after further events are processed.
    QTRY_VERIFY(!more->isVisible());
    QTRY_VERIFY(!f.popup.isVisible());
}

void TestRibbonCustomizePopup::retranslate()
{
    Fixture f;
    f.popup.setItems(f.items(), false, false);
    EnglishCatalogue catalogue;
    f.save.setText(QStringLiteral("Save")); // the main window retranslates its actions first
    QCoreApplication::installTranslator(&catalogue);
    // Installing the translator leads to posted LanguageChange events, which have to be delivered
    // before the texts are compared.
    QCoreApplication::processEvents();
    // The catalogue has no text for 保存, so "Save" can only have come from the action, whose text
    // the entry must follow.
    QCOMPARE(f.popup.entryForId(QStringLiteral("save"))->text(), QStringLiteral("Save"));
    QCOMPARE(f.popup.minimizeAction()->text(), QStringLiteral("Minimize the Ribbon"));
    QCOMPARE(f.popup.moreMenu()->title(), QStringLiteral("More Commands"));
    QCoreApplication::removeTranslator(&catalogue);
}

// QTEST_MAIN creates the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestRibbonCustomizePopup)
#include "tst_ribboncustomizepopup.moc"
