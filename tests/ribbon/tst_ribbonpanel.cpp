// Panels (rows, heights, how items are grouped) and pages (fitting to the width, the overflow menu).
#include "ribbon/ribbonchevronbutton.h"
#include "ribbon/ribboncheckitem.h"
#include "ribbon/ribbonpage.h"
#include "ribbon/ribbonpanel.h"
#include "ribbon/ribbontoolbutton.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QtTest>

using namespace fenribbon::ui;

namespace
{

// Fields not set here keep the defaults of RibbonMetrics.
fenribbon::RibbonMetrics metrics(int categoryHeight, int titleHeight, int spacing)
{
    fenribbon::RibbonMetrics m;
    m.categoryHeight = categoryHeight;
    m.panelTitleHeight = titleHeight;
    m.panelSpacing = spacing;
    return m;
}

// The owner object deletes the actions it made. The tests declare this before the panel or page,
// so the widgets that use the actions are destroyed first.
struct Actions {
    QObject owner;
    QAction *make(const QString &text)
    {
        auto *a = new QAction(text, &owner);
        return a;
    }
};

QStringList contentNames(RibbonPanel *panel)
{
    QStringList out;
    QLayout *layout = panel->contentWidget()->layout();
    // Each layout item is taken to hold a widget. A stretch or spacer in the content layout would
    // give a null widget here.
    for (int i = 0; i < layout->count(); ++i)
        out << layout->itemAt(i)->widget()->objectName();
    return out;
}

// Row and column of each widget of a grid container, in the panel's item order.
QList<QPoint> gridCells(QWidget *container)
{
    auto *grid = qobject_cast<QGridLayout *>(container->layout());
    QList<QPoint> cells;
    for (int i = 0; i < grid->count(); ++i) {
        int row, column, rs, cs;
        // The spans have to be passed to getItemPosition() but are not used. Each point has the
        // column as x and the row as y, so {0, 1} is the second row of the first column.
        grid->getItemPosition(i, &row, &column, &rs, &cs);
        cells << QPoint(column, row);
    }
    return cells;
}

QWidget *contentAt(RibbonPanel *panel, int index)
{
    // The index counts containers in the content layout, not panel items: three small buttons in a
    // row share one container. itemWidget() counts the single items.
    return panel->contentWidget()->layout()->itemAt(index)->widget();
}

// A page with three panels of three large buttons each.
struct PageFixture {
    // The actions come first so that the page and its buttons are destroyed before them.
    Actions actions;
    RibbonPage page{QStringLiteral("Page")};
    QList<RibbonPanel *> panels;
    PageFixture()
    {
        for (const char *title : {"First", "Second", "Third"}) {
            RibbonPanel *panel = page.addPanel(QLatin1String(title));
            for (int i = 0; i < 3; ++i)
                panel->addLargeAction(actions.make(QStringLiteral("%1 command %2").arg(QLatin1String(title)).arg(i)));
            panels << panel;
        }
        // The page starts far wider than its panels need, so they begin at full size and
        // naturalWidth() measures uncompacted panels.
        page.resize(2000, 88);
        // A visible widget gets its resize event straight from resize(), which is why the tests
        // can check the new fit on the next line.
        page.show();
    }
    int naturalWidth() const
    {
        // The sum is the fixed 12 plus, for each panel, its hint and one spacing. Three panels of
        // 150 with a spacing of 8 would give 12 + 3 * 158 = 486. The result is meaningful only
        // while no panel is compact.
        int w = 12;
        for (RibbonPanel *p : panels)
            w += p->sizeHint().width() + page.spacing();
        return w; // the fitting counts one spacing per panel
    }
};

} // namespace

class TestRibbonPanel : public QObject
{
    Q_OBJECT
  private slots:
    void rowAndHeights_data();
    void rowAndHeights();
    void itemGrouping();
    void separatorSplitsGrid();
    void largeButtonFillsContentHeight();
    void nullItemsAddNothing();
    void embeddedWidgetMinimum_data();
    void embeddedWidgetMinimum();
    void menuButtons();
    void largeActionWithMenu();
    void dragDataByAction();
    void overflowActions();
    void sizeHint();
    void pageFitsWhenWide();
    void pageCompactsFromTheRight();
    void pageOverflow();
    void openOverflowMenuSurvivesResize();
    void pageNothingFits();
    void pageMetricsAndTitle();
};

void TestRibbonPanel::rowAndHeights_data()
{
    QTest::addColumn<int>("categoryHeight");
    QTest::addColumn<int>("titleHeight");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("panelHeight");
    QTest::addColumn<int>("separatorHeight");
    // The numbers fit together as two rows plus the title plus 7: 2 * 31 + 18 + 7 = 87. The row is
    // half of what the page leaves, rounded down: (88 - 18 - 7) / 2 = 31.5 gives 31. The separator
    // is 16 less than the two rows: 62 - 16 = 46.
    QTest::newRow("defaults") << 88 << 18 << 31 << 87 << 46;
    // One more pixel of page height makes the division even: (89 - 18 - 7) / 2 = 32, and the panel
    // takes the full 89.
    QTest::newRow("odd page") << 89 << 18 << 32 << 89 << 48;
    // The remaining height is negative, so the row stops at 1 and the separator at 0. The panel is
    // then 2 + 18 + 7 = 27, higher than the page.
    QTest::newRow("tiny page") << 20 << 18 << 1 << 27 << 0;
    QTest::newRow("page lower than title") << 10 << 18 << 1 << 27 << 0;
}

void TestRibbonPanel::rowAndHeights()
{
    QFETCH(int, categoryHeight);
    QFETCH(int, titleHeight);
    QFETCH(int, row);
    QFETCH(int, panelHeight);
    QFETCH(int, separatorHeight);
    RibbonPanel panel(QStringLiteral("P"));
    // The separator is added before the metrics are set, so the test also shows that items already
    // in the panel are resized.
    panel.addSeparator();
    panel.setMetrics(metrics(categoryHeight, titleHeight, 8));
    QCOMPARE(panel.rowHeight(), row);
    // Equal minimum and maximum heights fix the panel's height, so a layout cannot stretch or
    // squeeze it.
    QCOMPARE(panel.minimumHeight(), panelHeight);
    QCOMPARE(panel.maximumHeight(), panelHeight);
    QCOMPARE(panel.sizeHint().height(), panelHeight);
    QCOMPARE(panel.itemWidget(0)->height(), separatorHeight);
    QCOMPARE(panel.itemWidget(0)->width(), 1);
    QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("ribbonPanelTitle"))->height(), titleHeight);
}

void TestRibbonPanel::itemGrouping()
{
    Actions a;
    RibbonPanel panel(QStringLiteral("P"));
    panel.addSmallAction(a.make(QStringLiteral("s1")));
    panel.addSmallAction(a.make(QStringLiteral("s2")));
    panel.addSmallAction(a.make(QStringLiteral("s3")));
    panel.addLargeAction(a.make(QStringLiteral("L")));
    panel.addSmallAction(a.make(QStringLiteral("s4")));
    for (const char *t : {"c1", "c2", "c3"}) {
        QAction *check = a.make(QLatin1String(t));
        check->setCheckable(true);
        panel.addCheckItem(check);
    }
    // Neighbouring items of the same kind share a grid. The large button ends the first run of
    // small ones, so s4 starts a grid of its own, and the check items get a third.
    QCOMPARE(contentNames(&panel),
             (QStringList{QStringLiteral("ribbonPanelSmallGrid"), QStringLiteral("ribbonPanelLargeColumn"),
                          QStringLiteral("ribbonPanelSmallGrid"), QStringLiteral("ribbonPanelCheckGrid")}));
    // A grid has two rows and fills column by column: s1 and s2 go under each other in column 0,
    // and s3 starts column 1.
    QCOMPARE(gridCells(contentAt(&panel, 0)), (QList<QPoint>{{0, 0}, {0, 1}, {1, 0}}));
    QCOMPARE(gridCells(contentAt(&panel, 2)), QList<QPoint>{QPoint(0, 0)});
    QCOMPARE(gridCells(contentAt(&panel, 3)), (QList<QPoint>{{0, 0}, {0, 1}, {1, 0}}));
    // Items are numbered across containers in the order they were added: s1 to s3 are 0 to 2, L is
    // 3, s4 is 4, and c1 is 5.
    auto *check = qobject_cast<RibbonCheckItem *>(panel.itemWidget(5));
    QCOMPARE(check->itemHeight(), 31);
    QCOMPARE(check->iconSize(), QSize(22, 22));
    auto *small = qobject_cast<RibbonToolButton *>(panel.itemWidget(0));
    QCOMPARE(small->kind(), int(RibbonToolButton::Small));
    QCOMPARE(small->rowHeight(), 31);
    auto *large = qobject_cast<RibbonToolButton *>(panel.itemWidget(3));
    // A large button spans both rows, 2 * 31 = 62.
    QCOMPARE(large->rowHeight(), 62);

    // Compact turns large buttons small and rebuilds the groups; the old containers go.
    panel.setCompact(true);
    QCOMPARE(large->kind(), int(RibbonToolButton::Small));
    QCOMPARE(contentNames(&panel),
             (QStringList{QStringLiteral("ribbonPanelSmallGrid"), QStringLiteral("ribbonPanelCheckGrid")}));
    // L no longer breaks the run, so s1, s2, s3, L and s4 end up in one grid.
    QCOMPARE(gridCells(contentAt(&panel, 0)).size(), 5);
    // The children are counted without running the event loop, so the old containers must have
    // left the content widget by the time setCompact() returns.
    QCOMPARE(panel.contentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
    panel.setCompact(false);
    // The pointer taken before the two rebuilds is still used here: the buttons are kept and
    // moved, and just the containers around them are replaced.
    QCOMPARE(large->kind(), int(RibbonToolButton::Large));
    QCOMPARE(contentNames(&panel).size(), 4);
}

void TestRibbonPanel::separatorSplitsGrid()
{
    Actions a;
    RibbonPanel panel(QStringLiteral("P"));
    panel.addSmallAction(a.make(QStringLiteral("one")));
    panel.addSeparator();
    panel.addSmallAction(a.make(QStringLiteral("two")));
    // The separator ends the run although both neighbours are small buttons. Without it they would
    // share one grid.
    QCOMPARE(contentNames(&panel),
             (QStringList{QStringLiteral("ribbonPanelSmallGrid"), QStringLiteral("ribbonSeparator"),
                          QStringLiteral("ribbonPanelSmallGrid")}));
    QCOMPARE(gridCells(contentAt(&panel, 0)).size(), 1);
    QCOMPARE(gridCells(contentAt(&panel, 2)).size(), 1);
    // A plain widget needs this attribute for a style sheet to paint its background, which is what
    // makes the line visible.
    QVERIFY(contentAt(&panel, 1)->testAttribute(Qt::WA_StyledBackground));
}

void TestRibbonPanel::largeButtonFillsContentHeight()
{
    Actions a;
    QWidget host;
    auto *layout = new QHBoxLayout(&host);
    // The panel is on the heap because the host becomes its parent through the layout and deletes
    // it.
    auto *panel = new RibbonPanel(QStringLiteral("P"));
    layout->addWidget(panel);
    panel->addLargeAction(a.make(QStringLiteral("Large")));
    panel->addSmallAction(a.make(QStringLiteral("Small")));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(panel->height(), 87);
    // The content gets the two rows, 2 * 31 = 62. The other 25 of the panel's 87 pixels are the
    // title's 18 and the 7 around them.
    QCOMPARE(panel->contentWidget()->height(), 62);
    QCOMPARE(panel->itemWidget(0)->height(), 62);
    QCOMPARE(panel->itemWidget(1)->height(), 31);
}

void TestRibbonPanel::nullItemsAddNothing()
{
    // Each call must tolerate null and leave the panel unchanged. An empty panel still asks for
    // its full height of 87 and a fixed width of 12.
    RibbonPanel panel(QStringLiteral("P"));
    panel.addLargeAction(nullptr);
    panel.addLargeActionWithMenu(nullptr, {});
    panel.addLargeMenu(nullptr);
    panel.addSmallAction(nullptr);
    panel.addSmallMenu(nullptr);
    panel.addCheckItem(nullptr);
    panel.addWidget(nullptr);
    panel.setActionDragData(nullptr, QStringLiteral("a/b"), "x");
    QCOMPARE(panel.itemCount(), 0);
    QCOMPARE(panel.sizeHint(), QSize(12, 87));
}

void TestRibbonPanel::embeddedWidgetMinimum_data()
{
    QTest::addColumn<QSize>("given");
    QTest::addColumn<QSize>("expected");
    // Width and height are raised separately to at least 120 and one row of 31. Thus 80x24 becomes
    // 120x31, 200x40 stays as it is, and 150x10 keeps its width and becomes 150x31.
    QTest::newRow("raised") << QSize(80, 24) << QSize(120, 31);
    QTest::newRow("kept") << QSize(200, 40) << QSize(200, 40);
    QTest::newRow("one side") << QSize(150, 10) << QSize(150, 31);
}

void TestRibbonPanel::embeddedWidgetMinimum()
{
    QFETCH(QSize, given);
    QFETCH(QSize, expected);
    RibbonPanel panel(QStringLiteral("P"));
    auto *combo = new QComboBox;
    combo->setMinimumSize(given);
    panel.addWidget(combo);
    QCOMPARE(combo->minimumSize(), expected);
    // Adding the widget also reparents it to the content widget, which then deletes it along with
    // the panel.
    QCOMPARE(combo->parentWidget(), panel.contentWidget());
    QCOMPARE(panel.itemKind(0), int(RibbonPanel::EmbeddedWidget));
    QCOMPARE(panel.contentWidget()->layout()->itemAt(0)->alignment(), Qt::AlignVCenter);
}

void TestRibbonPanel::menuButtons()
{
    RibbonPanel panel(QStringLiteral("P"));
    QMenu recent(QStringLiteral("最近工程"));
    QPixmap pm(16, 16);
    pm.fill(Qt::red);
    recent.setIcon(QIcon(pm));
    panel.addLargeMenu(&recent);
    // The same menu serves both buttons, so each has to work without owning it exclusively.
    panel.addSmallMenu(&recent);
    auto *large = qobject_cast<RibbonToolButton *>(panel.itemWidget(0));
    auto *small = qobject_cast<RibbonToolButton *>(panel.itemWidget(1));
    QCOMPARE(large->text(), QStringLiteral("最近工程"));
    QVERIFY(!large->icon().isNull());
    QCOMPARE(large->menu(), &recent);
    // The button has no action of its own, so a press opens the menu directly and defaultAction()
    // is null.
    QCOMPARE(large->popupMode(), QToolButton::InstantPopup);
    QCOMPARE(large->defaultAction(), nullptr);
    QCOMPARE(small->kind(), int(RibbonToolButton::Small));
    // The title is changed on the menu alone. Both buttons must follow it without any call on the
    // panel.
    recent.setTitle(QStringLiteral("Recent Projects"));
    QCOMPARE(large->text(), QStringLiteral("Recent Projects"));
    QCOMPARE(small->text(), QStringLiteral("Recent Projects"));
}

void TestRibbonPanel::largeActionWithMenu()
{
    Actions a;
    RibbonPanel panel(QStringLiteral("P"));
    QAction *open = a.make(QStringLiteral("Open"));
    QAction *close = a.make(QStringLiteral("Close"));
    QAction *props = a.make(QStringLiteral("Properties"));
    // An empty list gives an ordinary large button without a split menu.
    panel.addLargeActionWithMenu(a.make(QStringLiteral("Plain")), {});
    panel.addLargeActionWithMenu(open, {close, props});
    auto *plain = qobject_cast<RibbonToolButton *>(panel.itemWidget(0));
    auto *split = qobject_cast<RibbonToolButton *>(panel.itemWidget(1));
    QCOMPARE(plain->splitMenu(), nullptr);
    QVERIFY(split->splitMenu());
    // The menu holds the same action objects in the order given, while the button's own action
    // stays outside it as the default action.
    QCOMPARE(split->splitMenu()->actions(), (QList<QAction *>{close, props}));
    QCOMPARE(split->defaultAction(), open);
    QCOMPARE(panel.itemKind(1), int(RibbonPanel::LargeButton));
}

void TestRibbonPanel::dragDataByAction()
{
    Actions a;
    RibbonPanel panel(QStringLiteral("Widgets"));
    QAction *button = a.make(QStringLiteral("Button"));
    QAction *label = a.make(QStringLiteral("Label"));
    panel.addSmallAction(button);
    panel.addSmallAction(label);
    // The button is found through its action, so the action has to be in the panel already. The
    // other button must keep an empty mime type.
    panel.setActionDragData(label, QStringLiteral("application/x-lvgl-widget"), R"({"widgetId":"lv_label_basic"})");
    auto *first = qobject_cast<RibbonToolButton *>(panel.itemWidget(0));
    auto *second = qobject_cast<RibbonToolButton *>(panel.itemWidget(1));
    QVERIFY(first->dragMimeType().isEmpty());
    QCOMPARE(second->dragMimeType(), QStringLiteral("application/x-lvgl-widget"));
    QCOMPARE(second->dragPayload(), QByteArray(R"({"widgetId":"lv_label_basic"})"));
}

void TestRibbonPanel::overflowActions()
{
    Actions a;
    RibbonPanel panel(QStringLiteral("P"));
    QAction *large = a.make(QStringLiteral("Large"));
    QAction *extra = a.make(QStringLiteral("Extra"));
    QAction *check = a.make(QStringLiteral("Check"));
    check->setCheckable(true);
    QMenu recent(QStringLiteral("Recent"));
    QAction *recentEntry = recent.addAction(QStringLiteral("a.tarn"));
    panel.addLargeActionWithMenu(large, {extra});
    panel.addSeparator();
    panel.addCheckItem(check);
    panel.addWidget(new QComboBox);
    panel.addSmallMenu(&recent);

    QMenu parent;
    const QList<QAction *> actions = panel.overflowActions(&parent);
    // The five entries come from five items, but not one to one: the large action gives itself and
    // a submenu for its extra command, the separator and the check item give one each, the combo
    // box gives none, and the small menu gives one.
    QCOMPARE(actions.size(), 5);
    QCOMPARE(actions.at(0), large);
    QVERIFY(actions.at(1)->menu());
    QCOMPARE(actions.at(1)->menu()->actions(), QList<QAction *>{extra});
    QVERIFY(actions.at(2)->isSeparator());
    // The separator is made for the menu and owned by the given parent, whereas the command
    // entries are the program's own actions.
    QCOMPARE(actions.at(2)->parent(), &parent);
    QCOMPARE(actions.at(3), check);
    QCOMPARE(actions.at(4)->menu()->title(), QStringLiteral("Recent"));
    QCOMPARE(actions.at(4)->menu()->actions(), QList<QAction *>{recentEntry});
    // "recent" has no parent, so this menu is a separate one with the same title and the same
    // actions. It goes away with the given parent.
    QCOMPARE(actions.at(4)->menu()->parent(), &parent);
}

void TestRibbonPanel::sizeHint()
{
    Actions a;
    RibbonPanel panel(QStringLiteral("P"));
    panel.addLargeAction(a.make(QStringLiteral("Go")));
    panel.addSeparator();
    panel.addLargeAction(a.make(QStringLiteral("Stop")));
    const int w0 = contentAt(&panel, 0)->sizeHint().width();
    const int w2 = contentAt(&panel, 2)->sizeHint().width();
    // The width is the fixed 12, the three contents and a gap of 2 between neighbours. Contents of
    // 40, 1 and 48 would give 12 + 89 + 4 = 105.
    QCOMPARE(panel.sizeHint(), QSize(12 + w0 + 1 + w2 + 2 * 2, 87));
}

void TestRibbonPanel::pageFitsWhenWide()
{
    PageFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.page));
    for (RibbonPanel *p : f.panels) {
        QVERIFY(!p->isCompact());
        QVERIFY(!p->isCollapsed());
    }
    QVERIFY(!f.page.isOverflowActive());
    QVERIFY(!f.page.overflowButton()->isVisible());
    // Nothing to show: the overflow button does nothing while the menu is empty.
    f.page.showOverflowMenu();
    QVERIFY(!f.page.overflowMenu()->isVisible());
}

void TestRibbonPanel::pageCompactsFromTheRight()
{
    PageFixture f;
    // The width is taken before any resizing, while the panels are still at full size.
    const int natural = f.naturalWidth();
    // A width that fits exactly must not compact anything. One pixel less is enough to compact the
    // last panel and no other.
    f.page.resize(natural, 88);
    QVERIFY(!f.panels.at(2)->isCompact());
    f.page.resize(natural - 1, 88);
    QVERIFY(f.panels.at(2)->isCompact());
    QVERIFY(!f.panels.at(1)->isCompact());
    QVERIFY(!f.panels.at(0)->isCompact());
    QVERIFY(!f.page.isOverflowActive());
    f.page.resize(2000, 88);
    QVERIFY(!f.panels.at(2)->isCompact());
}

void TestRibbonPanel::pageOverflow()
{
    PageFixture f;
    // Too narrow even with every panel compact: panels fold away from the right.
    int allCompact = 12;
    for (RibbonPanel *p : f.panels) {
        // The panels are made compact by hand just to measure them. The resize below fits the page
        // again from its width.
        p->setCompact(true);
        allCompact += p->sizeHint().width() + f.page.spacing();
    }
    f.page.resize(allCompact - 1, 88);
    QVERIFY(f.page.isOverflowActive());
    QVERIFY(f.page.overflowButton()->isVisible());
    QVERIFY(f.panels.at(2)->isCollapsed());
    QVERIFY(!f.panels.at(2)->isVisible());
    // Panels are compacted before any is folded away, so the one that stays visible is compact
    // too.
    QVERIFY(f.panels.at(0)->isCompact());
    QVERIFY(!f.panels.at(0)->isCollapsed());

    QMenu *menu = f.page.overflowMenu();
    QStringList titles;
    for (QAction *entry : menu->actions())
        titles << entry->menu()->title();
    // How many panels fold is left open, so the expected titles are collected from isCollapsed().
    // The menu must list them in panel order.
    QStringList expected;
    for (RibbonPanel *p : f.panels) {
        if (p->isCollapsed())
            expected << p->title();
    }
    QCOMPARE(titles, expected);
    QVERIFY(titles.contains(QStringLiteral("Third")));
    // "Third" is the last entry, and its submenu must offer all three of its commands.
    QCOMPARE(menu->actions().last()->menu()->actions().size(), 3);

    QTest::mouseClick(f.page.overflowButton(), Qt::LeftButton);
    QTRY_VERIFY(f.page.overflowMenu()->isVisible());
    // The menu has to be closed before the page is widened, since an open menu keeps its entries
    // through a resize and the check for an empty one below would fail.
    f.page.overflowMenu()->hide();

    // Widening again restores everything.
    f.page.resize(2000, 88);
    QVERIFY(!f.page.isOverflowActive());
    QVERIFY(!f.page.overflowButton()->isVisible());
    for (RibbonPanel *p : f.panels) {
        QVERIFY(!p->isCompact());
        QVERIFY(p->isVisible());
    }
    QVERIFY(f.page.overflowMenu()->actions().isEmpty());
}

void TestRibbonPanel::openOverflowMenuSurvivesResize()
{
    PageFixture f;
    f.page.resize(200, 88);
    QVERIFY(f.page.isOverflowActive());
    QTest::mouseClick(f.page.overflowButton(), Qt::LeftButton);
    QTRY_VERIFY(f.page.overflowMenu()->isVisible());
    // The QPointer turns null if the menu is deleted, so the check after the resizes detects a
    // menu that was destroyed and made anew.
    const QPointer<QMenu> open = f.page.overflowMenu();
    // A rebuild would give three entries at width 20 and none at 2000, so an unchanged count shows
    // that the open menu was left alone.
    const int entries = open->actions().size();

    // Resizes while the menu is open keep it (and its entries) alive under the pointer.
    f.page.resize(20, 88);
    f.page.resize(2000, 88);
    QVERIFY(open);
    QCOMPARE(f.page.overflowMenu(), open.data());
    QVERIFY(open->isVisible());
    QCOMPARE(open->actions().size(), entries);

    // Once closed, the menu follows the page's state again.
    open->hide();
    // The update after closing may need the event loop, so the check retries. It asks the page for
    // the menu again instead of using the old pointer, and tests it for null first.
    QTRY_VERIFY(f.page.overflowMenu() && f.page.overflowMenu()->actions().isEmpty());
}

void TestRibbonPanel::pageNothingFits()
{
    PageFixture f;
    f.page.resize(20, 88);
    QVERIFY(f.page.isOverflowActive());
    for (RibbonPanel *p : f.panels)
        QVERIFY(p->isCollapsed());
    QCOMPARE(f.page.overflowMenu()->actions().size(), 3);
    // Folded panels add nothing to the hint. What remains is the fixed 12, one spacing and 28.
    QCOMPARE(f.page.sizeHint().width(), 12 + f.page.spacing() + 28);
    // The minimum leaves out the panels, so a surrounding layout can shrink the page to the point
    // where they fold.
    QCOMPARE(f.page.minimumSizeHint().width(), 12);
}

void TestRibbonPanel::pageMetricsAndTitle()
{
    PageFixture f;
    QSignalSpy titles(&f.page, &RibbonPage::titleChanged);
    f.page.setTitle(QStringLiteral("Page"));
    // Setting the title the page already has must not emit the signal.
    QCOMPARE(titles.count(), 0);
    f.page.setTitle(QStringLiteral("Renamed"));
    QCOMPARE(titles.count(), 1);

    f.page.setMetrics(metrics(89, 18, 4));
    QCOMPARE(f.page.spacing(), 4);
    // The page hands its metrics on to its panels. The values are those of the "odd page" row
    // above: a row of 32 and a height of 89.
    QCOMPARE(f.panels.at(0)->rowHeight(), 32);
    QCOMPARE(f.panels.at(0)->height(), 89);
    f.page.setMetrics(metrics(88, 18, -1)); // a negative spacing keeps the page's
    QCOMPARE(f.page.spacing(), 4);
    // Only the negative spacing is ignored. The heights passed in the same call take effect, and
    // the hint returns to 87.
    QCOMPARE(f.page.sizeHint().height(), 87);

    // The title strip follows the panel title.
    f.panels.at(0)->setTitle(QStringLiteral("Renamed panel"));
    QCOMPARE(f.panels.at(0)->findChild<QLabel *>(QStringLiteral("ribbonPanelTitle"))->text(),
             QStringLiteral("Renamed panel"));
}

// QTEST_MAIN supplies the QApplication and runs the private slots in the order they are declared,
// with the rows of each _data slot.
QTEST_MAIN(TestRibbonPanel)
#include "tst_ribbonpanel.moc"
