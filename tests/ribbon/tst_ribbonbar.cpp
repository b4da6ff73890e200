// The facade and the bar widget: heights, pages and tabs, minimised state, quick access, top row.
#include "ribbon/ribbonbar.h"
#include "ribbon/ribbonbarwidget.h"
#include "ribbon/ribbonchevronbutton.h"
#include "ribbon/ribboncustomizepopup.h"
#include "ribbon/ribbonpage.h"
#include "ribbon/ribbonpanel.h"
#include "ribbon/ribbontabbar.h"
#include "ribbon/ribbonwindowbutton.h"

#include <QAction>
#include <QLayout>
#include <QMainWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace fenribbon;
using fenribbon::ui::RibbonBarWidget;

namespace
{

// Puts a RibbonBar into a real main window, works it through the facade, mouse clicks or the
// popup's signals, and checks the child widgets found by object name. Tests that need a bar build
// their own Fixture, so no state passes from one to the next. Heights add up from rows: a top row
// of 32, tabs of 34 and pages of 88 give 154, and quick access below adds 32. Tests that expect
// something to be visible call show() first, since a child of a hidden window does not count as
// visible.
struct Fixture {
    // Owns the ribbon through the QObject tree, so the plain pointer below needs no delete and is
    // valid as long as the window is.
    QMainWindow window;
    RibbonBar *ribbon = nullptr;
    Fixture()
    {
        // Wide enough for empty space beside the tabs, and for several panels to fit without
        // folding.
        window.resize(1400, 600);
        ribbon = RibbonBar::create(&window);
    }
    RibbonBarWidget *bar() const { return ribbon->widget(); }
    // Looks a widget up by object name and type, at any depth. A wrong name or type gives null,
    // which most callers use without a check, so renaming a child in the bar breaks these tests.
    template <typename T = QWidget> T *child(const char *name) const
    {
        return bar()->findChild<T *>(QLatin1String(name));
    }
    // If the window does not appear, the failed check leaves this function alone. The test is
    // marked as failed but its remaining lines still run.
    void show()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

// Counts layout items instead of visible children, so it also works before the window is shown.
int quickAccessButtonCount(RibbonBarWidget *bar)
{
    auto *qa = bar->findChild<QWidget *>(QStringLiteral("ribbonQuickAccessBar"));
    return qa->layout()->count();
}

} // namespace

class TestRibbonBar : public QObject
{
    Q_OBJECT
  private slots:
    void createNeedsWindow();
    void createInstallsMenuWidgetAndDefaults();
    void heights_data();
    void heights();
    void topRowHeight_data();
    void topRowHeight();
    void shortTabBarWarns();
    void tabSizeHint();
    void firstPageBecomesCurrent();
    void setCurrentIndexOutOfRangeChangesNothing();
    void removePage();
    void removeOtherPageKeepsShownPage();
    void pageVisibility();
    void compactMode();
    void doubleClickEmptyTabBarToggles();
    void temporaryExpansionKeepsMinimizedSignalQuiet();
    void collapseButtonEndsExpansion();
    void quickAccessBar();
    void quickAccessPlacement();
    void customizeMenuSignalsReachFacade();
    void customizeMenuShowsCurrentState();
    void windowButtons();
    void logoAndRightButtons();
    void handlesSurviveDeletedWidgets();
    void narrowWindowFoldsPanels();
};

void TestRibbonBar::createNeedsWindow()
{
    // Without a window there is nothing to install the bar in or to own it, and the answer is
    // null.
    QCOMPARE(RibbonBar::create(nullptr), nullptr);
}

void TestRibbonBar::createInstallsMenuWidgetAndDefaults()
{
    Fixture f;
    QVERIFY(f.ribbon);
    // The window is the parent, so deleting it deletes the ribbon.
    QCOMPARE(f.ribbon->parent(), &f.window);
    QCOMPARE(f.window.menuWidget(), f.bar());
    QCOMPARE(f.ribbon->currentIndex(), -1);
    QCOMPARE(f.ribbon->compactMode(), 0);
    const RibbonMetrics m = f.ribbon->metrics();
    // 0 stands for the built-in height: the metrics read 0 while the row itself measures 32.
    QCOMPARE(m.topRowHeight, 0);
    QCOMPARE(m.tabBarHeight, 34);
    QCOMPARE(m.categoryHeight, 88);
    QCOMPARE(m.panelTitleHeight, 18);
    QCOMPARE(m.panelSpacing, 8);
    QCOMPARE(m.smallIconSize, QSize(22, 22));
    QCOMPARE(m.largeIconSize, QSize(30, 30));
    QCOMPARE(f.child("ribbonTopRow")->height(), 32);
    QCOMPARE(f.ribbon->tabBar()->height(), 34);
    QCOMPARE(f.child("ribbonPageStack")->height(), 88);
    const QFont app = QApplication::font();
    // A font sized in pixels reports -1 points, and then there is nothing to scale.
    if (app.pointSizeF() > 0)
        QCOMPARE(f.bar()->font().pointSizeF(), app.pointSizeF() * 1.25);
    // Compared as a list, so the order counts as well.
    QCOMPARE(f.ribbon->dragAreaWidgets(), (QList<QWidget *>{f.child("ribbonTopRow"), f.child("ribbonTitleLabel")}));
    // The title label is a drag area although it starts hidden.
    QVERIFY(f.child("ribbonTitleLabel")->isHidden());
}

// Minimising takes the 88 of the pages away, 154 - 88 = 66, and a temporary expansion brings them
// back. Quick access below adds its 32 in both states, giving 186 and 98.
void TestRibbonBar::heights_data()
{
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<bool>("below");
    QTest::addColumn<int>("height");
    QTest::newRow("normal") << false << false << false << 154;
    QTest::newRow("minimised") << true << false << false << 66;
    QTest::newRow("minimised, expanded") << true << true << false << 154;
    QTest::newRow("normal, quick access below") << false << false << true << 186;
    QTest::newRow("minimised, quick access below") << true << false << true << 98;
}

void TestRibbonBar::heights()
{
    QFETCH(bool, minimized);
    QFETCH(bool, expanded);
    QFETCH(bool, below);
    QFETCH(int, height);
    Fixture f;
    f.ribbon->addPage(QStringLiteral("A"));
    f.ribbon->setMinimized(minimized);
    f.ribbon->setTemporarilyExpanded(expanded);
    f.ribbon->setQuickAccessBelowRibbon(below);
    // The same before the window is shown and after.
    QCOMPARE(f.bar()->height(), height);
    f.show();
    QCOMPARE(f.bar()->height(), height);
    // Working the height out again must not change it, so nothing may add up from call to call.
    f.bar()->updateHeight();
    QCOMPARE(f.bar()->height(), height);
    // Meaningful only after show(): in a hidden window both rows would read as not visible.
    QCOMPARE(f.child("ribbonPageStack")->isVisible(), !minimized || expanded);
    QCOMPARE(f.child("ribbonQuickAccessBottomRow")->isVisible(), below);
}

void TestRibbonBar::topRowHeight_data()
{
    QTest::addColumn<int>("topRowHeight");
    QTest::addColumn<int>("effective");
    QTest::newRow("40") << 40 << 40;
    // 0 and negative heights are not used as they stand but fall back to 32.
    QTest::newRow("0") << 0 << 32;
    QTest::newRow("-5") << -5 << 32;
}

void TestRibbonBar::topRowHeight()
{
    QFETCH(int, topRowHeight);
    QFETCH(int, effective);
    Fixture f;
    RibbonMetrics m;
    m.topRowHeight = topRowHeight;
    f.ribbon->setMetrics(m);
    QCOMPARE(f.child("ribbonTopRow")->height(), effective);
    // The window buttons fill the height of the row and keep their width of 36.
    for (const char *name : {"ribbonWindowMin", "ribbonWindowMax", "ribbonWindowClose"})
        QCOMPARE(f.child(name)->size(), QSize(36, effective));
    // 162 for the row of 40 and 154 for the two fallbacks.
    QCOMPARE(f.bar()->height(), effective + 34 + 88);
    f.show();
    QCOMPARE(f.bar()->height(), effective + 34 + 88);
    QCOMPARE(f.child("ribbonTopRow")->height(), effective);
}

void TestRibbonBar::shortTabBarWarns()
{
    Fixture f;
    f.ribbon->addPage(QStringLiteral("Alpha"));
    RibbonMetrics m;
    m.tabBarHeight = 30;
    // Registered before the call that causes it. The test also fails if no warning comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^RibbonBarWidget: tabBarHeight=30 .* 34 ")));
    f.ribbon->setMetrics(m);
    QCOMPARE(f.ribbon->tabBar()->height(), 30);
    // The warning does not stop the value: 30 is used as given, and the bar comes to 150.
    QCOMPARE(f.bar()->height(), 32 + 30 + 88);
    f.show();
    QCOMPARE(f.ribbon->tabBar()->tabRect(0).height(), 30);
}

void TestRibbonBar::tabSizeHint()
{
    Fixture f;
    f.ribbon->addPage(QStringLiteral("控件"));
    f.ribbon->addPage(QStringLiteral("A much longer page title"));
    ui::RibbonTabBar *tabs = f.ribbon->tabBar();
    for (int i = 0; i < 2; ++i) {
        // The width is the measured text plus a fixed 42, so a title of 58 pixels asks for 100.
        // The height is the tab bar's 34.
        const int advance = tabs->fontMetrics().horizontalAdvance(tabs->tabText(i));
        QCOMPARE(tabs->tabSizeHint(i), QSize(advance + 42, 34));
    }
    // Titles are not shortened, so the hint has to leave room for the whole text.
    QCOMPARE(tabs->elideMode(), Qt::ElideNone);
}

void TestRibbonBar::firstPageBecomesCurrent()
{
    Fixture f;
    // Listens from before the first page, since adding that page is what sends the signal.
    QSignalSpy spy(f.ribbon, &RibbonBar::currentPageChanged);
    RibbonPageHandle *first = f.ribbon->addPage(QStringLiteral("A"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    QCOMPARE(f.ribbon->currentIndex(), 0);
    f.ribbon->addPage(QStringLiteral("B"));
    // The second page is added behind the current one, so nothing changes and nothing is sent.
    QCOMPARE(spy.count(), 1);
    auto *stack = f.child<QStackedWidget>("ribbonPageStack");
    QCOMPARE(stack->currentWidget(), first->page());
    QCOMPARE(f.ribbon->pages().size(), 2);
}

void TestRibbonBar::setCurrentIndexOutOfRangeChangesNothing()
{
    Fixture f;
    for (const char *t : {"A", "B", "C"})
        f.ribbon->addPage(QLatin1String(t));
    // Starts on the middle page, so that a fall to the first or last one would be noticed.
    f.ribbon->setCurrentIndex(1);
    QCOMPARE(f.ribbon->currentIndex(), 1);
    // Created after the change above, which therefore is not counted.
    QSignalSpy spy(f.ribbon, &RibbonBar::currentPageChanged);
    // With three pages, 3 is the first index past the end. -1 is refused too, although it is what
    // an empty ribbon reports.
    for (int index : {5, 3, -1, -7}) {
        f.ribbon->setCurrentIndex(index);
        QCOMPARE(f.ribbon->currentIndex(), 1);
        QCOMPARE(f.ribbon->tabBar()->currentIndex(), 1);
    }
    QCOMPARE(spy.count(), 0);
    // Shows that the refused calls left the bar working: a valid index switches the page and sends
    // one signal.
    f.ribbon->setCurrentIndex(2);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(f.ribbon->currentIndex(), 2);
    QCOMPARE(f.child<QStackedWidget>("ribbonPageStack")->currentWidget(), f.ribbon->pages().at(2)->page());
}

void TestRibbonBar::removePage()
{
    Fixture f;
    RibbonPageHandle *a = f.ribbon->addPage(QStringLiteral("A"));
    RibbonPageHandle *b = f.ribbon->addPage(QStringLiteral("B"));
    RibbonPageHandle *c = f.ribbon->addPage(QStringLiteral("C"));
    // Panels on two pages, so that removing one page shows which handles go with it.
    RibbonPanelHandle *pa = f.ribbon->addPanel(a, QStringLiteral("pa"));
    RibbonPanelHandle *pc1 = f.ribbon->addPanel(c, QStringLiteral("pc1"));
    RibbonPanelHandle *pc2 = f.ribbon->addPanel(c, QStringLiteral("pc2"));
    QVERIFY(pc1 && pc2);
    QCOMPARE(f.ribbon->panels().size(), 3);

    f.ribbon->setCurrentIndex(2);
    // Turns null by itself when the widget is deleted, so it can be asked after the removal.
    QPointer<ui::RibbonPage> removed = c->page();
    f.ribbon->removePage(c);
    // The page takes its own two panels along, and the panel on A stays.
    QCOMPARE(f.ribbon->pages(), (QList<RibbonPageHandle *>{a, b}));
    QCOMPARE(f.ribbon->panels(), QList<RibbonPanelHandle *>{pa});
    QCOMPARE(f.ribbon->tabBar()->count(), 2);
    // The current page was the last one, so the choice moves to the new last tab, index 1. Tab
    // bar, facade and page stack have to agree on it.
    QCOMPARE(f.ribbon->tabBar()->currentIndex(), 1);
    QCOMPARE(f.ribbon->currentIndex(), 1);
    QCOMPARE(f.child<QStackedWidget>("ribbonPageStack")->currentWidget(), b->page());
    // The widget still exists when removePage() returns. The wait runs the event loop, which
    // carries out the deletion.
    QTRY_VERIFY(removed.isNull()); // scheduled for deletion

    // Null is ignored.
    f.ribbon->removePage(nullptr);
    f.ribbon->removePage(a);
    f.ribbon->removePage(b);
    QCOMPARE(f.ribbon->tabBar()->count(), 0);
    QCOMPARE(f.ribbon->currentIndex(), -1);
    QVERIFY(f.ribbon->pages().isEmpty());
    QVERIFY(f.ribbon->panels().isEmpty());
}

void TestRibbonBar::removeOtherPageKeepsShownPage()
{
    Fixture f;
    RibbonPageHandle *a = f.ribbon->addPage(QStringLiteral("A"));
    RibbonPageHandle *b = f.ribbon->addPage(QStringLiteral("B"));
    RibbonPageHandle *c = f.ribbon->addPage(QStringLiteral("C"));
    f.ribbon->setCurrentPage(b);
    f.ribbon->removePage(a);
    QCOMPARE(f.child<QStackedWidget>("ribbonPageStack")->currentWidget(), b->page());
    // The shown page moves from index 1 to 0 because a tab in front of it went away. The index
    // changes while the page stays.
    QCOMPARE(f.ribbon->currentIndex(), 0);
    QCOMPARE(f.ribbon->tabBar()->tabText(f.ribbon->currentIndex()), QStringLiteral("B"));
    // C is there so that the shown page has a neighbour on its other side as well.
    Q_UNUSED(c)
}

void TestRibbonBar::pageVisibility()
{
    Fixture f;
    RibbonPageHandle *a = f.ribbon->addPage(QStringLiteral("A"));
    RibbonPageHandle *b = f.ribbon->addPage(QStringLiteral("B"));
    RibbonPageHandle *c = f.ribbon->addPage(QStringLiteral("C"));
    QVERIFY(f.ribbon->isPageVisible(a));
    // A null handle counts as not visible.
    QVERIFY(!f.ribbon->isPageVisible(nullptr));

    f.ribbon->setCurrentPage(b);
    f.ribbon->setPageVisible(b, false);
    QVERIFY(!f.ribbon->isPageVisible(b));
    const int current = f.ribbon->tabBar()->currentIndex();
    // Hiding the current page has to move the choice to a tab that still shows. Either neighbour
    // will do.
    QVERIFY(current == 0 || current == 2);
    QVERIFY(f.ribbon->tabBar()->isTabVisible(current));
    QCOMPARE(f.ribbon->currentIndex(), current);

    // Takes the bar to the state where no tab is left to choose.
    f.ribbon->setPageVisible(a, false);
    f.ribbon->setPageVisible(c, false);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!f.ribbon->tabBar()->isTabVisible(i));

    // Made visible before it is chosen, since the bar comes from having no visible tab.
    f.ribbon->setPageVisible(b, true);
    f.ribbon->setCurrentPage(b);
    QCOMPARE(f.ribbon->currentIndex(), 1);

    // The handle passes the title on to the tab, and the object name and property below to the
    // page widget.
    b->setTitle(QStringLiteral("Renamed"));
    QCOMPARE(f.ribbon->tabBar()->tabText(1), QStringLiteral("Renamed"));
    b->setObjectName(QStringLiteral("ribbon_b"));
    // The spaces around the value must arrive as they are.
    b->setProperty("fenRibbonPage", QStringLiteral(" b "));
    QCOMPARE(b->page()->objectName(), QStringLiteral("ribbon_b"));
    QCOMPARE(b->page()->property("fenRibbonPage").toString(), QStringLiteral(" b "));
}

void TestRibbonBar::compactMode()
{
    Fixture f;
    RibbonPageHandle *page = f.ribbon->addPage(QStringLiteral("A"));
    f.ribbon->addPanel(page, QStringLiteral("one"));
    f.ribbon->addPanel(page, QStringLiteral("two"));
    const struct {
        int spacing;
        int compact;
    } cases[] = {{8, 4}, {6, 3}, {5, 2}, {2, 2}};
    // Mode 1 halves the spacing but stops at 2. 8 gives 4 and 6 gives 3, 5 is rounded down to 2,
    // and 2 would give 1 and is held at 2.
    for (const auto &c : cases) {
        RibbonMetrics m;
        m.panelSpacing = c.spacing;
        f.ribbon->setMetrics(m);
        f.ribbon->setCompactMode(1);
        QCOMPARE(page->page()->spacing(), c.compact);
        QCOMPARE(page->page()->layout()->spacing(), c.compact);
        // The metrics keep the full spacing. Reporting the halved value would halve it again when
        // it is read and set back.
        QCOMPARE(f.ribbon->metrics().panelSpacing, c.spacing);
        // A new set of metrics applies the full spacing although the mode still reads 1.
        f.ribbon->setMetrics(m);
        QCOMPARE(page->page()->spacing(), c.spacing);
        QCOMPARE(f.ribbon->compactMode(), 1);
    }
    f.ribbon->setCompactMode(2);
    // The last case left panelSpacing at 2, and mode 2 shows that same value.
    QCOMPARE(page->page()->spacing(), 2);
    f.ribbon->setCompactMode(1);
    // Compact mode works on the gaps between panels and leaves the height alone.
    QCOMPARE(f.bar()->height(), 154);
}

void TestRibbonBar::doubleClickEmptyTabBarToggles()
{
    Fixture f;
    f.ribbon->addPage(QStringLiteral("A"));
    f.ribbon->addPage(QStringLiteral("B"));
    f.show();
    ui::RibbonTabBar *tabs = f.ribbon->tabBar();
    QSignalSpy minimized(f.ribbon, &RibbonBar::minimizedChanged);
    QSignalSpy onTab(tabs, &ui::RibbonTabBar::tabDoubleClicked);

    // A double click on a tab is passed on as a signal with its index and does not minimise the
    // bar.
    QTest::mouseDClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    QVERIFY(!f.bar()->isMinimized());
    QCOMPARE(onTab.count(), 1);
    QCOMPARE(onTab.at(0).at(0).toInt(), 1);

    // 40 pixels to the right of the last tab. The next check makes sure that this point still lies
    // on the tab bar.
    const QPoint empty(tabs->tabRect(1).right() + 40, tabs->height() / 2);
    QVERIFY(tabs->width() > empty.x());
    QTest::mouseDClick(tabs, Qt::LeftButton, Qt::NoModifier, empty);
    QVERIFY(f.bar()->isMinimized());
    QCOMPARE(f.bar()->height(), 66);
    QTest::mouseDClick(tabs, Qt::LeftButton, Qt::NoModifier, empty);
    QVERIFY(!f.bar()->isMinimized());
    // One signal for each of the two clicks beside the tabs, none for the click on the tab.
    QCOMPARE(minimized.count(), 2);
    QCOMPARE(f.bar()->height(), 154);
}

void TestRibbonBar::temporaryExpansionKeepsMinimizedSignalQuiet()
{
    Fixture f;
    f.ribbon->addPage(QStringLiteral("A"));
    f.show();
    // The main window keeps its own flag and clears it whenever minimizedChanged arrives.
    bool ownFlag = false;
    // Plays the part of that main window: if an expansion sent the signal, ownFlag would be false
    // afterwards.
    connect(f.ribbon, &RibbonBar::minimizedChanged, f.ribbon, [&ownFlag] { ownFlag = false; });
    QSignalSpy spy(f.ribbon, &RibbonBar::minimizedChanged);

    f.ribbon->setTemporarilyExpanded(true); // not minimised: nothing to see, nothing to report
    QCOMPARE(spy.count(), 0);
    QCOMPARE(f.bar()->height(), 154);
    f.ribbon->setTemporarilyExpanded(false);

    f.ribbon->setMinimized(true);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(f.bar()->height(), 66);
    QVERIFY(!f.child("ribbonPageStack")->isVisible());

    ownFlag = true;
    // The pages come back and the height returns to 154, yet the bar still counts as minimised.
    // That is why no signal is sent and the flag survives.
    f.ribbon->setTemporarilyExpanded(true);
    QVERIFY(ownFlag);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(f.bar()->height(), 154);
    QVERIFY(f.child("ribbonPageStack")->isVisible());
    QVERIFY(f.bar()->isMinimized());

    f.ribbon->setTemporarilyExpanded(false);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(f.bar()->height(), 66);
    QVERIFY(!f.child("ribbonPageStack")->isVisible());
}

void TestRibbonBar::collapseButtonEndsExpansion()
{
    Fixture f;
    f.ribbon->addPage(QStringLiteral("A"));
    f.show();
    auto *collapse = f.child<QToolButton>("ribbonCollapse");
    // The text tells what a click will do, so it changes with the state.
    QCOMPARE(collapse->toolTip(), QStringLiteral("折叠功能区"));
    QSignalSpy spy(f.ribbon, &RibbonBar::minimizedChanged);
    QTest::mouseClick(collapse, Qt::LeftButton);
    QVERIFY(f.bar()->isMinimized());
    QCOMPARE(collapse->toolTip(), QStringLiteral("展开功能区"));
    QCOMPARE(collapse->accessibleName(), QStringLiteral("展开功能区"));

    f.ribbon->setTemporarilyExpanded(true);
    // Clicked while the pages show for a moment only: the bar then leaves the minimised state for
    // good and the expansion ends with it.
    QTest::mouseClick(collapse, Qt::LeftButton);
    QVERIFY(!f.bar()->isMinimized());
    QVERIFY(!f.bar()->isTemporarilyExpanded());
    // One signal for each click. The expansion between them sent none.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
    QCOMPARE(f.bar()->height(), 154);
    // Minimising again does not bring the old expansion back.
    f.ribbon->setMinimized(true);
    QCOMPARE(f.bar()->height(), 66);
}

void TestRibbonBar::quickAccessBar()
{
    Fixture f;
    QAction save(QStringLiteral("Save")), undo(QStringLiteral("Undo")), redo(QStringLiteral("Redo"));
    auto *separator = f.child("ribbonQuickAccessSeparator");

    // Gives no button at all: save and redo are not marked visible, and ghost is but has no
    // action. The customise button stays, as the way to turn entries on.
    f.ribbon->setQuickAccessItems({{QStringLiteral("save"), &save, false, true},
                                   {QStringLiteral("ghost"), nullptr, true, true},
                                   {QStringLiteral("redo"), &redo, false, false}});
    QCOMPARE(quickAccessButtonCount(f.bar()), 0);
    // isHidden() tells the widget's own setting. isVisible() would be false for everything here
    // because the window is not shown.
    QVERIFY(separator->isHidden());
    QVERIFY(!f.child("ribbonQuickAccessCustomize")->isHidden());

    // Replaces the former list rather than adding to it, so two buttons are left and not more.
    f.ribbon->setQuickAccessItems({{QStringLiteral("save"), &save, true, true},
                                   {QStringLiteral("undo"), &undo, true, true},
                                   {QStringLiteral("redo"), &redo, false, false}});
    QCOMPARE(quickAccessButtonCount(f.bar()), 2);
    QVERIFY(!separator->isHidden());
    auto *qa = f.child("ribbonQuickAccessBar");
    // The first button belongs to the first visible entry, so the bar keeps the order of the list.
    auto *first = qobject_cast<QToolButton *>(qa->layout()->itemAt(0)->widget());
    QCOMPARE(first->defaultAction(), &save);
    QCOMPARE(first->iconSize(), QSize(14, 14));
    QCOMPARE(first->toolButtonStyle(), Qt::ToolButtonIconOnly);

    // A toggle from the customise menu changes the model and the bar; an unknown id changes nothing.
    QSignalSpy toggled(f.ribbon, &RibbonBar::quickAccessItemToggled);
    // Sending the popup's signal takes the same path as a click in the menu, without opening it.
    emit f.bar()->customizePopup()->quickAccessItemToggled(QStringLiteral("redo"), true);
    QCOMPARE(quickAccessButtonCount(f.bar()), 3);
    QCOMPARE(f.bar()->quickAccessItems().at(2).visible, true);
    emit f.bar()->customizePopup()->quickAccessItemToggled(QStringLiteral("nothing"), true);
    QCOMPARE(quickAccessButtonCount(f.bar()), 3);
    // The facade passes both toggles on, including the one whose id the bar does not know.
    QCOMPARE(toggled.count(), 2);
    QCOMPARE(toggled.at(1).at(0).toString(), QStringLiteral("nothing"));
}

void TestRibbonBar::quickAccessPlacement()
{
    Fixture f;
    auto *cluster = f.child("ribbonQuickAccessCluster");
    auto *topRow = f.child("ribbonTopRow");
    auto *bottomRow = f.child("ribbonQuickAccessBottomRow");
    QCOMPARE(cluster->parentWidget(), topRow);
    // The place matters: coming back from below, the cluster has to take index 1 again and not the
    // end of the row.
    QCOMPARE(topRow->layout()->indexOf(cluster), 1);
    QVERIFY(!f.ribbon->isQuickAccessBelowRibbon());

    f.ribbon->setQuickAccessBelowRibbon(true);
    QVERIFY(f.ribbon->isQuickAccessBelowRibbon());
    // The cluster moves as a whole to the other row, so its buttons are not built again.
    QCOMPARE(cluster->parentWidget(), bottomRow);
    QCOMPARE(bottomRow->layout()->indexOf(cluster), 0);
    QCOMPARE(f.bar()->height(), 186);
    f.show();
    QVERIFY(bottomRow->isVisible());
    QVERIFY(cluster->isVisible());

    f.ribbon->setQuickAccessVisible(false);
    QVERIFY(!bottomRow->isVisible());
    QVERIFY(!cluster->isVisible());
    // The bottom row goes together with its content. Otherwise an empty strip of 32 would remain,
    // although the placement is still set to below.
    QCOMPARE(f.bar()->height(), 154);

    f.ribbon->setQuickAccessVisible(true);
    f.ribbon->setQuickAccessBelowRibbon(false);
    QCOMPARE(cluster->parentWidget(), topRow);
    QCOMPARE(topRow->layout()->indexOf(cluster), 1);
    // Qt hides a widget when its parent changes, so the move has to show the cluster again.
    QVERIFY(cluster->isVisible());
    QVERIFY(!bottomRow->isVisible());
    QCOMPARE(f.bar()->height(), 154);
}

void TestRibbonBar::customizeMenuSignalsReachFacade()
{
    Fixture f;
    // The popup's signals are sent by hand here, so no menu has to open.
    ui::RibbonCustomizePopup *popup = f.bar()->customizePopup();
    QSignalSpy below(f.ribbon, &RibbonBar::quickAccessBelowRibbonChanged);
    QSignalSpy minimized(f.ribbon, &RibbonBar::minimizedChanged);

    emit popup->belowRibbonToggled(true);
    QVERIFY(f.ribbon->isQuickAccessBelowRibbon());
    // Reported also when the bar already is where it was asked to be.
    emit popup->belowRibbonToggled(true);
    QCOMPARE(below.count(), 2);
    QCOMPARE(below.at(1).at(0).toBool(), true);

    emit popup->minimizeToggled(true);
    QVERIFY(f.bar()->isMinimized());
    QCOMPARE(minimized.count(), 1);
    // The top row, the tabs and the quick access row below: 32 + 34 + 32.
    QCOMPARE(f.bar()->height(), 98);
}

void TestRibbonBar::customizeMenuShowsCurrentState()
{
    Fixture f;
    QAction save(QStringLiteral("Save"));
    f.ribbon->setQuickAccessItems({{QStringLiteral("save"), &save, true, true}});
    f.ribbon->setMinimized(true); // by other means than the menu
    f.show();
    auto *button = f.child<QToolButton>("ribbonQuickAccessCustomize");
    QCOMPARE(button->toolTip(), QStringLiteral("自定义快速访问工具栏"));

    ui::RibbonCustomizePopup *popup = f.bar()->customizePopup();
    bool minimizeChecked = false, saveChecked = false, opened = false;
    QPoint popupPos;
    // The click opens the popup and does not return until it is closed, so the readings are taken
    // by a timer that fires in the meantime. Its close() lets the click return, and without it the
    // test would hang.
    QTimer::singleShot(0, popup, [&] {
        // Stored here and checked later, because a failed check inside the lambda would leave just
        // the lambda, before the popup is closed.
        opened = popup->isVisible();
        minimizeChecked = popup->minimizeAction()->isChecked();
        saveChecked = popup->entryForId(QStringLiteral("save"))->isChecked();
        popupPos = popup->pos();
        popup->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // Stays false if the timer did not find the popup open, and the readings below would then mean
    // nothing.
    QVERIFY(opened);
    QVERIFY(minimizeChecked);
    QVERIFY(saveChecked);
    // Opened just below the chevron.
    QCOMPARE(popupPos.y(), button->mapToGlobal(QPoint(0, button->height())).y());
}

void TestRibbonBar::windowButtons()
{
    Fixture f;
    f.show();
    QAction minimize(QStringLiteral("最小化")), maximize(QStringLiteral("最大化")), close(QStringLiteral("关闭"));
    QSignalSpy minimizeSpy(&minimize, &QAction::triggered);
    QSignalSpy closeSpy(&close, &QAction::triggered);
    auto *minButton = f.child<ui::RibbonWindowButton>("ribbonWindowMin");
    auto *maxButton = f.child<ui::RibbonWindowButton>("ribbonWindowMax");
    auto *closeButton = f.child<ui::RibbonWindowButton>("ribbonWindowClose");

    QTest::mouseClick(minButton, Qt::LeftButton); // unbound: nothing
    // 0 is minimise, 1 maximise and 2 close.
    f.ribbon->setWindowButtonAction(0, &minimize);
    f.ribbon->setWindowButtonAction(1, &maximize);
    f.ribbon->setWindowButtonAction(2, &close);
    // An index without a button is ignored. The close action fires once below, so it was not bound
    // a second time.
    f.ribbon->setWindowButtonAction(7, &close);
    QTest::mouseClick(minButton, Qt::LeftButton);
    QTest::mouseClick(closeButton, Qt::LeftButton);
    QCOMPARE(minimizeSpy.count(), 1);
    QCOMPARE(closeSpy.count(), 1);
    // An action without a tool tip of its own offers its text instead.
    QCOMPARE(minButton->toolTip(), QStringLiteral("最小化"));
    QCOMPARE(minButton->accessibleName(), QStringLiteral("最小化"));

    // The binding is live: changes to the action after it was bound reach the button at once.
    close.setToolTip(QStringLiteral("Close the window"));
    close.setEnabled(false);
    QCOMPARE(closeButton->toolTip(), QStringLiteral("Close the window"));
    QVERIFY(!closeButton->isEnabled());

    // The glyph follows what setWindowMaximized() says. The maximise action is not triggered here.
    QCOMPARE(maxButton->glyph(), ui::RibbonWindowButton::Maximize);
    f.ribbon->setWindowMaximized(true);
    QCOMPARE(maxButton->glyph(), ui::RibbonWindowButton::Restore);
    f.ribbon->setWindowMaximized(false);
    QCOMPARE(maxButton->glyph(), ui::RibbonWindowButton::Maximize);

    {
        // A deleted action leaves its button unbound rather than dangling.
        QAction temporary(QStringLiteral("temporary"));
        // Replaces the minimise action. The new one is destroyed at the end of this block while it
        // is still bound.
        f.ribbon->setWindowButtonAction(0, &temporary);
    }
    QTest::mouseClick(minButton, Qt::LeftButton);
    f.ribbon->setWindowMaximized(true);
    // Losing its action leaves the button enabled. It just does nothing when clicked.
    QVERIFY(minButton->isEnabled());

    f.ribbon->setWindowButtonsVisible(false);
    QVERIFY(!f.child("ribbonWindowButtons")->isVisible());
    // The separator belongs to the window buttons and disappears with them.
    QVERIFY(!f.child("ribbonCaptionSeparator")->isVisible());
    f.ribbon->setWindowButtonsVisible(true);
    QVERIFY(f.child("ribbonWindowButtons")->isVisible());
}

void TestRibbonBar::logoAndRightButtons()
{
    Fixture f;
    f.show();
    auto *logo = f.child<QToolButton>("ribbonProductLogo");
    QVERIFY(!logo->isVisible());
    QAction logoAction;
    // The logo button shows while it has an action and hides again when that is set to null.
    f.ribbon->setLogoAction(&logoAction);
    QVERIFY(logo->isVisible());
    QCOMPARE(logo->defaultAction(), &logoAction);
    QCOMPARE(logo->size(), QSize(32, 30));
    f.ribbon->setLogoAction(nullptr);
    QVERIFY(!logo->isVisible());

    QAction zh(QStringLiteral("简体中文")), en(QStringLiteral("English"));
    f.ribbon->addRightButtonAction(&zh);
    // Null adds no button, so the second action lands at index 1.
    f.ribbon->addRightButtonAction(nullptr);
    f.ribbon->addRightButtonAction(&en);
    QLayout *group = f.child("ribbonRightButtonGroup")->layout();
    QCOMPARE(group->count(), 2);
    auto *second = qobject_cast<QToolButton *>(group->itemAt(1)->widget());
    QCOMPARE(second->defaultAction(), &en);
    QCOMPARE(second->toolButtonStyle(), Qt::ToolButtonTextOnly);

    f.ribbon->resetTabBarMargins();
    // Leaves a margin of 6 on the left and none elsewhere.
    QCOMPARE(f.ribbon->tabBar()->contentsMargins(), QMargins(6, 0, 0, 0));
}

void TestRibbonBar::handlesSurviveDeletedWidgets()
{
    Fixture f;
    RibbonPageHandle *a = f.ribbon->addPage(QStringLiteral("A"));
    RibbonPageHandle *b = f.ribbon->addPage(QStringLiteral("B"));
    RibbonPanelHandle *panel = f.ribbon->addPanel(a, QStringLiteral("panel"));
    RibbonPanelHandle *other = f.ribbon->addPanel(b, QStringLiteral("other"));
    QAction action(QStringLiteral("Cut"));

    // Deletes the widget behind the handle's back. The handle has to notice this and answer null.
    delete panel->panel();
    QCOMPARE(panel->panel(), nullptr);
    // These calls find no widget to work on and have to return without doing anything.
    panel->addLargeAction(&action);
    panel->setTitle(QStringLiteral("x"));
    panel->setIconSizes(QSize(1, 1), QSize(2, 2));
    panel->setIconRightText(true);
    panel->setObjectName(QStringLiteral("x"));

    // Goes one level up: now the page widget is gone while its handle is still in the ribbon's
    // list.
    delete a->page();
    QCOMPARE(a->page(), nullptr);
    a->setTitle(QStringLiteral("x"));
    a->setProperty("p", 1);
    // A page without a widget cannot take a panel, so there is no handle to return.
    QCOMPARE(f.ribbon->addPanel(a, QStringLiteral("late")), nullptr);
    QVERIFY(!f.ribbon->isPageVisible(a));
    f.ribbon->setCurrentPage(a);
    // The bar dropped the deleted page's tab.
    QCOMPARE(f.ribbon->tabBar()->count(), 1);
    QCOMPARE(f.ribbon->tabBar()->tabText(0), QStringLiteral("B"));

    // The dead handle is still listed until it is removed here. Its panel handle goes with it,
    // although that widget was deleted long before.
    f.ribbon->removePage(a);
    QCOMPARE(f.ribbon->pages(), QList<RibbonPageHandle *>{b});
    QCOMPARE(f.ribbon->panels(), QList<RibbonPanelHandle *>{other});
    // The other page and its panel have to work as before.
    other->addSmallAction(&action);
    QCOMPARE(other->panel()->itemCount(), 1);
}

void TestRibbonBar::narrowWindowFoldsPanels()
{
    // The bar must not hold the window at the width of its panels: a narrow window folds them away.
    Fixture f;
    RibbonPageHandle *page = f.ribbon->addPage(QStringLiteral("Edit"));
    // Five panels of three large buttons: they fit into 1400 pixels but not into 500.
    for (int p = 0; p < 5; ++p) {
        RibbonPanelHandle *panel = f.ribbon->addPanel(page, QStringLiteral("Panel %1").arg(p));
        for (int i = 0; i < 3; ++i) {
            // Owned by the window, so the actions live as long as the panels that show them.
            auto *a = new QAction(QStringLiteral("Cmd %1.%2").arg(p).arg(i), &f.window);
            panel->addLargeAction(a);
        }
    }
    f.show();
    ui::RibbonPage *widget = page->page();
    // Folding follows the layout, which settles through events, so the state is waited for and not
    // read once.
    QTRY_VERIFY(!widget->isOverflowActive());
    f.window.resize(500, 400);
    // A minimum width taken from the panels would stop the window above 500, and this wait would
    // fail.
    QTRY_COMPARE(f.window.width(), 500);
    QTRY_VERIFY(widget->isOverflowActive());
    QVERIFY(widget->width() <= 500);
    QVERIFY(widget->overflowButton()->isVisible());
    // The folded commands have to be reachable from the overflow menu.
    QVERIFY(!widget->overflowMenu()->actions().isEmpty());
    f.window.resize(1400, 400);
    // Folding can be undone: with the old width back, the panels return to the page.
    QTRY_VERIFY(!widget->isOverflowActive());
}

// The ribbon consists of widgets, so the macro has to set up an application object before the
// slots run.
QTEST_MAIN(TestRibbonBar)
#include "tst_ribbonbar.moc"
