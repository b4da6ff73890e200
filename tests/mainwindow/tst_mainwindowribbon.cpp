/*
 * Exercises the main window's ribbon through real MainWindow objects, checking pages, panels, item
 * kinds, icons, translated texts and the quick-access list. Most tests follow one path: a
 * MainWindowFixture is made, a layout or per-user file is written into it, and only then is the
 * window built, because the expected ribbon already has to be there when construction ends. Static
 * helpers turn the finished ribbon into short strings, so a whole panel is compared with one
 * string list. Data-driven tests pair a slot with its _data slot, and each row gets a fresh
 * fixture and window.
 */
#include "mainwindowfixture.h"

#include "foundation/designerpalette.h"

#include "ribbon/ribbonbar.h"
#include "ribbon/ribbonbarwidget.h"
#include "ribbon/ribboncheckitem.h"
#include "ribbon/ribbonpage.h"
#include "ribbon/ribbonpagehandle.h"
#include "ribbon/ribbonpanel.h"
#include "ribbon/ribbonpanelhandle.h"
#include "ribbon/ribbontabbar.h"
#include "ribbon/ribbontoolbutton.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QMenu>
#include <QToolButton>
#include <QTranslator>

// The ribbon built from the layout file, its fallbacks, the quick-access bar and its per-user file.
class TestMainWindowRibbon : public QObject
{
    Q_OBJECT

    static QStringList pageTitles(MainWindow &w)
    {
        // The text is read from the tab bar at the page's own index in pages(), so a tab order
        // that differs from the page order shows up as wrong titles too.
        QStringList titles;
        for (fenribbon::RibbonPageHandle *page : w.ribbonBar()->pages())
            titles.append(w.ribbonBar()->widget()->tabBar()->tabText(w.ribbonBar()->pages().indexOf(page)));
        return titles;
    }

    // Finds a panel by object name, "ribbonPanel_" followed by the title as the layout gives it,
    // not by the title shown. An empty title therefore looks up the bare prefix, which is how
    // groupRules reaches the untitled group.
    static fenribbon::ui::RibbonPanel *panelNamed(MainWindow &w, const QString &title)
    {
        for (fenribbon::RibbonPanelHandle *panel : w.ribbonBar()->panels())
            if (panel->panel() && panel->panel()->objectName() == QStringLiteral("ribbonPanel_") + title)
                return panel->panel();
        // Null means no such panel was built. Tests for hidden groups rely on this, while a caller
        // that passes the result on to items() needs the panel to exist.
        return nullptr;
    }

    // Kind and action of each item of a panel; "large:save", "small:undo", "check:showGrid".
    static QStringList items(MainWindow &w, fenribbon::ui::RibbonPanel *panel)
    {
        // The map runs from id to action, so key() is a reverse lookup by pointer. An action that
        // isn't in the map yields an empty string, leaving nothing after the colon.
        const QHash<QString, QAction *> actions = w.ribbonActions();
        QStringList out;
        for (int i = 0; i < panel->itemCount(); ++i) {
            // Indexed directly by itemKind(), so the order and number of these names must match
            // the panel's kind enumeration. A new kind needs its name here at the same position.
            static const char *kinds[] = {"large", "small", "check", "separator", "widget"};
            QString entry = QLatin1String(kinds[panel->itemKind(i)]);
            // A separator matches none of the casts below and stays a bare "separator", since
            // qobject_cast gives null for a null pointer or another class.
            if (auto *check = qobject_cast<fenribbon::ui::RibbonCheckItem *>(panel->itemWidget(i))) {
                entry += QLatin1Char(':') + actions.key(check->action());
            } else if (auto *button = qobject_cast<QToolButton *>(panel->itemWidget(i))) {
                // A button with a default action is named by its id. Without one, the title of its
                // menu is used, as for "small:menu 最近工程".
                if (button->defaultAction())
                    entry += QLatin1Char(':') + actions.key(button->defaultAction());
                else if (button->menu())
                    entry += QStringLiteral(":menu ") + button->menu()->title();
                auto *tool = qobject_cast<fenribbon::ui::RibbonToolButton *>(button);
                // The split menu is added to the button's own entry, in menu order: a large save
                // button offering saveAs reads "large:save [saveAs]".
                if (tool && tool->splitMenu()) {
                    QStringList menu;
                    for (QAction *a : tool->splitMenu()->actions())
                        menu.append(actions.key(a));
                    entry += QStringLiteral(" [") + menu.join(QLatin1Char(',')) + QLatin1Char(']');
                }
            } else if (panel->itemKind(i) == fenribbon::ui::RibbonPanel::EmbeddedWidget) {
                // An embedded widget has no action to name, so the entry ends at the colon. The
                // theme selector thus reads "widget:".
                entry += QLatin1Char(':');
            }
            out.append(entry);
        }
        return out;
    }

    // Wraps group objects in a layout with the single page "edit". Several groups are passed
    // separated by commas and without brackets; extra lands inside the ribbon object after the
    // pages array, so it has to begin with a comma.
    static QByteArray layout(const QByteArray &groups, const QByteArray &extra = QByteArray())
    {
        return "{\"ribbon\":{\"pages\":[{\"id\":\"edit\",\"groups\":[" + groups + "]}]" + extra + "}}";
    }

  private slots:
    // Writes no layout file, so the window shows its built-in layout. The seven pages and the
    // start index 1 checked here are the same values fallbackToEmbedded uses to recognise that
    // layout.
    void embeddedLayout()
    {
        MainWindowFixture fx;
        MainWindow w;
        QCOMPARE(pageTitles(w), (QStringList{QStringLiteral("文件"), QStringLiteral("控件"), QStringLiteral("编辑"),
                                             QStringLiteral("视图"), QStringLiteral("运行"),
                                             QStringLiteral("用户权限管理"), QStringLiteral("报警配置")}));
        QCOMPARE(w.ribbonBar()->currentIndex(), 1);
        // The global-widget group gets no panel, yet its commands remain available to the
        // quick-access list, as embeddedQuickAccessAndToggleFile checks.
        QVERIFY(!panelNamed(w, QStringLiteral("全局控件")));
        QVERIFY(panelNamed(w, QStringLiteral("网格")));
        QCOMPARE(items(w, panelNamed(w, QStringLiteral("保存"))), (QStringList{"large:save [saveAs]", "small:saveAs"}));
        QCOMPARE(items(w, panelNamed(w, QStringLiteral("工程"))),
                 (QStringList{"large:newProject", "small:newBindingSample",
                              "large:openProject [closeProject,projectProperties]", "small:closeProject"}));
        // A separator counts as an item of the panel, so it appears in the list after the buttons.
        QCOMPARE(items(w, panelNamed(w, QStringLiteral("网格"))),
                 (QStringList{"small:showGrid", "small:gridSize", "separator"}));
        // Only the first entry is compared, which leaves the rest of this panel free to change.
        QCOMPARE(items(w, panelNamed(w, QStringLiteral("最近"))).first(), QStringLiteral("small:menu 最近工程"));
        QVERIFY(w.themeSelector());
        QCOMPARE(w.themeSelector()->count(), 2);
        QVERIFY(!w.ribbonActions().value(QStringLiteral("save"))->icon().isNull());
        QVERIFY(!w.ribbonActions().value(QStringLiteral("zoomIn"))->icon().isNull());
        // A panel of the run page shows its texts beside the icons.
        QVERIFY(panelNamed(w, QStringLiteral("仿真"))->iconRightText());
    }

    void pageTitlesAndVisibility()
    {
        MainWindowFixture fx;
        // Six entries give four pages: the number 3 and the object without an id are skipped. The
        // string "yes" is not a boolean false, so the page "own" stays visible.
        fx.writeProgramFile(QStringLiteral("themes/fentarn.json"),
                            "{\"ribbon\":{\"defaultPage\":\"hidden\",\"pages\":["
                            "{\"id\":\"preview\",\"groups\":[]},{\"id\":\"xyz\"},"
                            "{\"id\":\"hidden\",\"title\":\"Hidden\",\"visible\":false},"
                            "{\"id\":\"own\",\"title\":\"Own\",\"visible\":\"yes\"}, 3, {}]}}");
        MainWindow w;
        // "preview" has a built-in title, "xyz" falls back to the general one, and the last two
        // use the title from the file.
        QCOMPARE(pageTitles(w), (QStringList{QStringLiteral("运行"), QStringLiteral("功能"), QStringLiteral("Hidden"),
                                             QStringLiteral("Own")}));
        const QList<fenribbon::RibbonPageHandle *> pages = w.ribbonBar()->pages();
        // A hidden page is still built and keeps its place in pages(), so the indexes of the pages
        // after it don't shift.
        QVERIFY(!w.ribbonBar()->isPageVisible(pages.at(2)));
        QVERIFY(w.ribbonBar()->isPageVisible(pages.at(3)));
        // defaultPage names the hidden page at index 2, which can't be shown, so the first page is
        // current instead.
        QCOMPARE(w.ribbonBar()->currentIndex(), 0);
        QCOMPARE(pages.at(1)->page()->objectName(), QStringLiteral("ribbon_xyz"));
    }

    // Each row gives the items of one group as comma-separated JSON objects and the strings
    // items() should return for the panel. Together the rows fix which key wins when role, size,
    // rowSpan, itemKind and menu meet.
    void itemDispatch_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("small role with rowSpan 2 is large")
            << QByteArray("{\"action\":\"save\",\"role\":\"ribbonSmallButton\",\"rowSpan\":2}")
            << QStringList{"large:save"};
        // Only a JSON number counts as a row span. With neither role nor size given, the button
        // then takes the default small form.
        QTest::newRow("rowSpan as a string counts as 1")
            << QByteArray("{\"action\":\"save\",\"rowSpan\":\"2\"}") << QStringList{"small:save"};
        QTest::newRow("size large without role")
            << QByteArray("{\"action\":\"save\",\"size\":\"large\"}") << QStringList{"large:save"};
        // Once a role is present, size is not consulted, even if the role is an unknown one such
        // as "x".
        QTest::newRow("role beats size") << QByteArray("{\"action\":\"save\",\"role\":\"x\",\"size\":\"large\"}")
                                         << QStringList{"small:save"};
        QTest::newRow("menu on a small button is dropped")
            << QByteArray("{\"action\":\"save\",\"menu\":[\"saveAs\"]}") << QStringList{"small:save"};
        // A menu holds an action once, however often the list names it.
        QTest::newRow("own action left out of the menu")
            << QByteArray("{\"action\":\"save\",\"size\":\"large\",\"menu\":[\"save\",\"saveAs\",\"nope\",\"undo\"]}")
            << QStringList{"large:save [saveAs,undo]"};
        // The only menu id is unknown, so no entry remains and the button gets no split menu; an
        // empty one would read "large:save []".
        QTest::newRow("menu of unknown ids is a plain large button")
            << QByteArray("{\"action\":\"save\",\"size\":\"large\",\"menu\":[\"nope\"]}") << QStringList{"large:save"};
        QTest::newRow("check item of a checkable action")
            << QByteArray("{\"action\":\"showGrid\",\"itemKind\":\"check\"}") << QStringList{"check:showGrid"};
        // save can't be checked, so the check item becomes a button, and the requested large size
        // is ignored on this path.
        QTest::newRow("check item of a plain action is a small button")
            << QByteArray("{\"action\":\"save\",\"itemKind\":\"check\",\"size\":\"large\"}")
            << QStringList{"small:save"};
        // Three entries, three reasons to be skipped: an id without an action, visible set to
        // false, and no action key. The panel itself is still built, only empty.
        QTest::newRow("unknown id and hidden item add nothing")
            << QByteArray("{\"action\":\"nope\"},{\"action\":\"save\",\"visible\":false},{}") << QStringList{};
        // For the recent-projects menu rowSpan decides the size and the size key has no effect, as
        // this row and the next show together.
        QTest::newRow("recent projects large by size stays small")
            << QByteArray("{\"action\":\"recentProjects\",\"size\":\"large\"}") << QStringList{"small:menu 最近工程"};
        QTest::newRow("recent projects with rowSpan 2 is large")
            << QByteArray("{\"action\":\"recentProjects\",\"rowSpan\":2}") << QStringList{"large:menu 最近工程"};
        QTest::newRow("theme selector") << QByteArray("{\"action\":\"themeSelector\"}") << QStringList{"widget:"};
    }

    void itemDispatch()
    {
        QFETCH(QByteArray, items);
        QFETCH(QStringList, expected);
        MainWindowFixture fx;
        fx.writeProgramFile(QStringLiteral("themes/fentarn.json"),
                            layout("{\"title\":\"T\",\"items\":[" + items + "]}"));
        MainWindow w;
        QCOMPARE(w.ribbonBar()->pages().size(), 1);
        fenribbon::ui::RibbonPanel *panel = panelNamed(w, QStringLiteral("T"));
        QVERIFY(panel);
        // The fetched local named items hides the static helper, so the call has to go through
        // this.
        QCOMPARE(this->items(w, panel), expected);
    }

    void groupRules()
    {
        MainWindowFixture fx;
        fx.writeProgramFile(QStringLiteral("themes/fentarn.json"),
                            layout("{\"title\":\"Off\",\"visible\":false,\"items\":[{\"action\":\"save\"}]},"
                                   "{\"items\":[{\"action\":\"undo\"}],\"trailingSeparator\":true},"
                                   "{\"title\":\"历史\",\"iconRightText\":true,\"items\":[{\"action\":\"redo\"}]}"));
        MainWindow w;
        QVERIFY(!panelNamed(w, QStringLiteral("Off")));
        // The object name keeps the empty title while the displayed title falls back to a default,
        // so the lookup uses an empty string and the title is checked separately.
        fenribbon::ui::RibbonPanel *untitled = panelNamed(w, QString());
        QVERIFY(untitled);
        QCOMPARE(untitled->title(), QStringLiteral("未分类"));
        // trailingSeparator adds one separator item after the group's own buttons.
        QCOMPARE(items(w, untitled), (QStringList{"small:undo", "separator"}));
        QVERIFY(panelNamed(w, QStringLiteral("历史"))->iconRightText());
    }

    // Rows with a warning text are files whose root can't be read as a JSON object. The others
    // parse but yield no page: no ribbon key, an empty pages array, or entries that are a number
    // and an object without an id.
    void fallbackToEmbedded_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("warning");
        QTest::newRow("not JSON") << QByteArray("{nope") << QStringLiteral("Invalid ribbon config");
        QTest::newRow("array root") << QByteArray("[]") << QStringLiteral("Invalid ribbon config");
        QTest::newRow("no ribbon") << QByteArray("{\"icons\":{}}") << QString();
        QTest::newRow("no pages") << QByteArray("{\"ribbon\":{\"pages\":[]}}") << QString();
        QTest::newRow("no page built") << QByteArray("{\"ribbon\":{\"pages\":[1,{}]}}") << QString();
    }

    void fallbackToEmbedded()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, warning);
        MainWindowFixture fx;
        fx.writeProgramFile(QStringLiteral("themes/fentarn.json"), content);
        // Must be registered before the window is built, since the warning comes during
        // construction. QtTest also fails the test if an announced message never arrives, so this
        // checks the warning as well as silencing it.
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1Char('^') + warning));
        MainWindow w;
        QCOMPARE(w.ribbonBar()->pages().size(), 7);
        QCOMPARE(w.ribbonBar()->currentIndex(), 1);
    }

    void icons()
    {
        MainWindowFixture fx;
        fx.writeWidgetLibrary();
        // The rectangle fills the whole 4 by 4 view box, so the centre of the rendered icon is
        // certain to lie on the shape and not on a transparent edge.
        fx.writeProgramFile(QStringLiteral("img/mine.svg"),
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4 4\">"
                            "<rect fill=\"#333\" width=\"4\" height=\"4\"/></svg>");
        fx.writeProgramFile(QStringLiteral("themes/fentarn.json"),
                            "{\"ribbon\":{\"pages\":[{\"id\":\"widgets\",\"groupsSource\":\"widgetCatalog\"}]},"
                            "\"icons\":{\"save\":\"img/mine.svg\",\"undo\":\"no-such-icon\","
                            "\"insertWidget.w_label\":\"img/mine.svg\",\"recentProjects\":\"img/mine.svg\"},"
                            "\"iconTheme\":{\"themes\":{\"light\":\"not a colour\"}}}");
        MainWindow w;
        const QHash<QString, QAction *> actions = w.ribbonActions();
        const QColor accent = DesignerPalette::instance()->accentColor();
        const QImage save = actions.value(QStringLiteral("save"))->icon().pixmap(64, 64).toImage();
        // The file paints the shape #333, yet the pixel has the accent colour: the icon is
        // recoloured on loading. The expected accent is the palette's own, despite the unparsable
        // colour under iconTheme. name() compares red, green and blue without alpha.
        QCOMPARE(save.pixelColor(32, 32).name(), accent.name());
        // An icon name that can't be resolved leaves the action without an icon.
        QVERIFY(actions.value(QStringLiteral("undo"))->icon().isNull());
        // Insert actions take their icons from the library only.
        QVERIFY(actions.value(QStringLiteral("insertWidget.w_label"))->icon().isNull());
        QVERIFY(!actions.value(QStringLiteral("insertWidget.w_button"))->icon().isNull());
        // The catalogue: one panel per category, a small button per type carrying its drag data.
        QStringList panels;
        for (fenribbon::RibbonPanelHandle *panel : w.ribbonBar()->panels())
            panels.append(items(w, panel->panel()).join(QLatin1Char(' ')));
        // A second file with a type's id lists the id again; its button shows the same action.
        QCOMPARE(panels,
                 (QStringList{"small:insertWidget.w_button small:insertWidget.w_label small:insertWidget.w_button",
                              "small:insertWidget.w_bar"}));
    }

    // Each row combines a per-user file with the quickAccess part of the layout; an empty user
    // value means no file is written. Expected strings hold the id, then visible and primary as 0
    // or 1.
    void quickAccessTable_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("quickAccess");
        QTest::addColumn<QStringList>("expected"); // "id visible primary"
        // Five entries yield two primary items: "nope" is unknown, the second save is a duplicate,
        // and recentProjects is not offered. undo has no visible flag and so starts hidden. The
        // leading comma continues the ribbon object after its pages.
        const QByteArray standard =
            ",\"quickAccess\":{\"items\":[{\"action\":\"save\",\"visible\":true},{\"action\":\"undo\"},"
            "{\"action\":\"nope\"},{\"action\":\"save\"},{\"action\":\"recentProjects\"}]}";
        QTest::newRow("layout flags") << QByteArray() << standard
                                      << QStringList{"save 1 1", "undo 0 1", "redo 0 0", "copy 0 0"};
        QTest::newRow("empty visibleItems hides everything")
            << QByteArray("{\"quickAccess\":{\"visibleItems\":[]}}") << standard
            << QStringList{"save 0 1", "undo 0 1", "redo 0 0", "copy 0 0"};
        // The user's list decides visibility alone: save loses its layout flag, undo and redo gain
        // theirs, and the number 7 is ignored. The order stays that of the layout, not that of
        // visibleItems.
        QTest::newRow("visibleItems replaces the flags")
            << QByteArray("{\"quickAccess\":{\"visibleItems\":[\"redo\",\"undo\",7]}}") << standard
            << QStringList{"save 0 1", "undo 1 1", "redo 1 0", "copy 0 0"};
        QTest::newRow("user file without visibleItems")
            << QByteArray("{\"quickAccess\":{\"belowRibbon\":true}}") << standard
            << QStringList{"save 1 1", "undo 0 1", "redo 0 0", "copy 0 0"};
        // A user file that can't be parsed acts like a missing one, so the layout flags apply.
        QTest::newRow("broken user file")
            << QByteArray("{oops") << standard << QStringList{"save 1 1", "undo 0 1", "redo 0 0", "copy 0 0"};
        // Without a quickAccess part, even the commands of the groups are not offered, although
        // the same groups supply redo and copy in the other rows.
        QTest::newRow("no quickAccess empties the list") << QByteArray() << QByteArray() << QStringList{};
    }

    void quickAccessTable()
    {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, quickAccess);
        QFETCH(QStringList, expected);
        MainWindowFixture fx;
        if (!user.isEmpty())
            fx.writeConfigFile(QStringLiteral("fentarn-qat.json"), user);
        // redo sits in a hidden group and copy is a hidden item, yet both are offered as
        // non-primary entries after the layout's own. undo is already listed as primary and isn't
        // repeated.
        fx.writeProgramFile(QStringLiteral("themes/fentarn.json"),
                            "{\"ribbon\":{\"pages\":[{\"id\":\"edit\",\"groups\":[{\"title\":\"G\",\"visible\":false,"
                            "\"items\":[{\"action\":\"undo\"},{\"action\":\"redo\"}]},{\"items\":[{\"action\":\"copy\","
                            "\"visible\":false},{\"action\":\"recentProjects\"}]}]}]" +
                                quickAccess + "}}");
        MainWindow w;
        QStringList got;
        for (const fenribbon::QuickAccessItem &item : w.quickAccessItemList())
            got.append(QStringLiteral("%1 %2 %3").arg(item.id).arg(int(item.visible)).arg(int(item.primary)));
        QCOMPARE(got, expected);
        // The ribbon widget must hold as many items as the window's list, hidden ones included.
        QCOMPARE(w.ribbonBar()->widget()->quickAccessItems().size(), expected.size());
        // The expected position is read from the raw user text, so only the row that contains
        // belowRibbon set to true expects the bar below the ribbon.
        QCOMPARE(w.ribbonBar()->isQuickAccessBelowRibbon(), user.contains("belowRibbon\":true"));
    }

    void embeddedQuickAccessAndToggleFile()
    {
        MainWindowFixture fx;
        MainWindow w;
        QStringList visible;
        for (const fenribbon::QuickAccessItem &item : w.quickAccessItemList())
            if (item.visible)
                visible.append(item.id);
        QCOMPARE(visible, (QStringList{QStringLiteral("save"), QStringLiteral("undo"), QStringLiteral("redo")}));
        // Building the window must not create a user file; one appears only after a change.
        QVERIFY(fx.configFiles().isEmpty());
        // Emitting the ribbon's signal directly stands in for the user unticking undo in the bar.
        emit w.ribbonBar()->quickAccessItemToggled(QStringLiteral("undo"), false);
        // The file stores the full list of visible ids, not just the change: save, undo, redo
        // without undo leaves save and redo. The bytes are compared exactly, so compact output and
        // key order matter.
        QCOMPARE(fx.readConfigFile(QStringLiteral("fentarn-qat.json")),
                 QByteArray("{\"quickAccess\":{\"belowRibbon\":false,\"visibleItems\":[\"save\",\"redo\"]}}"));
        // Commands of the hidden global-widget group are offered too.
        bool offered = false;
        for (const fenribbon::QuickAccessItem &item : w.quickAccessItemList())
            offered |= item.id == QLatin1String("addNotificationPanel") && !item.primary;
        QVERIFY(offered);
    }

    void englishCatalogues()
    {
        QTranslator ui;
        QTranslator meta;
        QVERIFY(ui.load(QStringLiteral(":/i18n/FenTarn_en")));
        QVERIFY(meta.load(QStringLiteral(":/i18n/FenTarn_meta_en")));
        // Both catalogues are installed before the window is built, so its texts are already
        // English when they are created.
        QCoreApplication::installTranslator(&ui);
        QCoreApplication::installTranslator(&meta);
        {
            // The inner block destroys the window and then the fixture before the translators are
            // removed below.
            MainWindowFixture fx;
            MainWindow w;
            // Every command, page and panel title of the window has its English text.
            const QRegularExpression cjk(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
            // The pattern above covers the main block of Chinese ideographs. Full-width
            // punctuation lies outside it and would go unnoticed.
            const QHash<QString, QAction *> actions = w.ribbonActions();
            for (auto it = actions.cbegin(); it != actions.cend(); ++it)
                QVERIFY2(!cjk.match(it.value()->text()).hasMatch(), qPrintable(it.key() + ' ' + it.value()->text()));
            QCOMPARE(actions.value(QStringLiteral("upload"))->text(), QStringLiteral("Download Project"));
            // The layout's page titles stand as written; the built-in ones are translated.
            QCOMPARE(ribbonPageTitle(QStringLiteral(" preview ")), QStringLiteral("Run"));
            // An id without a built-in title gets the general one, while the spaces around
            // "preview" above don't prevent its match.
            QCOMPARE(ribbonPageTitle(QStringLiteral("other")), QStringLiteral("Features"));
            for (fenribbon::RibbonPanelHandle *panel : w.ribbonBar()->panels())
                QVERIFY2(!cjk.match(panel->panel()->title()).hasMatch(), qPrintable(panel->panel()->title()));
            // Only the end of the first log line is compared, because the part before the bracket
            // is not fixed here.
            QVERIFY(logLines(w).first().endsWith(QStringLiteral("] Log window started")));
        }
        QCoreApplication::removeTranslator(&meta);
        QCoreApplication::removeTranslator(&ui);
    }

    // Covers a failed save: the position change triggers a write that can't succeed, and the
    // window has to carry on.
    void unwritableQuickAccessFileStaysSilent()
    {
        MainWindowFixture fx;
        MainWindow w;
        // A folder where the file should be: nothing is written and nothing is reported.
        QDir().mkpath(fx.config.path() + QStringLiteral("/tarnhmi/fentarn-qat.json"));
        // The folder already occupies the file's path at this point, so it can't be opened for
        // writing. That it is still a folder afterwards shows it was not replaced.
        emit w.ribbonBar()->quickAccessBelowRibbonChanged(true);
        QVERIFY(QFileInfo(fx.config.path() + QStringLiteral("/tarnhmi/fentarn-qat.json")).isDir());
    }
};

// Supplies main() and runs the private slots, feeding each test the rows of its _data slot. The
// moc file has to be included after it because the Q_OBJECT class is defined in this source and
// not in a header.
QTEST_MAIN(TestMainWindowRibbon)
#include "tst_mainwindowribbon.moc"
