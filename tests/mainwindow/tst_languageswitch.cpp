/*
 * Checks that switching the interface language reaches the menus, ribbon, docks, dialogs and
 * hidden pages of a running window, and that the grid and snap switches reach their settings. Each
 * test builds a Rig, which writes a widget library and a two-page project before it starts a
 * MainWindow. Translators belong to the application and not to a window, so the start-up
 * catalogues are installed once and the switched pair lies on top of them. After each test the
 * language goes back to Chinese, which the next one relies on. The snap tests follow a value from
 * the ribbon action to the window, the scenes and the settings file.
 */
#include "mainwindowfixture.h"
#include "projectbuilder.h"

#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/screentab.h"
#include "foundation/welcomewidget.h"
#include "ribbon/ribbonbar.h"
#include "ribbon/ribbonbarwidget.h"
#include "ribbon/ribbonpagehandle.h"
#include "ribbon/ribbonpanelhandle.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDockWidget>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTranslator>

namespace pb = projectbuilder;

namespace
{
// A start-up catalogue with one widget label that only the Chinese metadata knows.
class ChineseOnlyMeta : public QTranslator
{
  public:
    // A null string tells Qt that this translator has no answer, and the next installed one is
    // asked. For "Gizmo Only" it does answer, which makes that label a probe for whether the
    // start-up catalogues are still installed.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "WidgetMeta") == 0 && qstrcmp(source, "Gizmo Only") == 0)
            return QStringLiteral("仅中文部件");
        return QString();
    }
    // The base class judges by loaded catalogue data. None is loaded here, so it would report
    // itself empty.
    bool isEmpty() const override { return false; }
};

// Answers the item and number questions from set values and records what was offered.
class ChoicePrompts : public ScriptedPrompts
{
  public:
    // Records the question before it decides, so a cancelled dialog can be checked as well. An
    // empty item stands for Cancel and leaves the caller's value untouched.
    bool getItem(QWidget *, const QString &title, const QString &label, const QStringList &items, int current,
                 QString *value) override
    {
        // Title, label and entries go into one list, so a test compares the whole dialog at once.
        offered = QStringList{title, label} + items;
        offeredCurrent = current;
        if (item.isEmpty())
            return false;
        *value = item;
        return true;
    }
    // Works like getItem(), with a negative number standing for Cancel.
    bool getInt(QWidget *, const QString &title, const QString &label, int initial, int minimum, int maximum, int step,
                int *value) override
    {
        intAsked = QStringList{title, label};
        // The order is initial value, minimum, maximum, step. gridSize() compares the whole list
        // once and later reads just the first entry.
        intRange = {initial, minimum, maximum, step};
        if (number < 0)
            return false;
        *value = number;
        return true;
    }
    QString item;
    QStringList offered;
    int offeredCurrent = -1;
    // The initial -1 makes a new Rig cancel number questions until a test sets a value.
    int number = -1;
    QStringList intAsked;
    QList<int> intRange;
};

// Matches a single Chinese character anywhere in a text, which is enough to show that a caption
// was not translated. The expression is built on the first call and then shared.
const QRegularExpression &cjk()
{
    static const QRegularExpression re(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    return re;
}

// The titles of the window's legacy menus, the file menu first.
QStringList menuTitles(MainWindow &w)
{
    QStringList titles;
    // Menus without a title are skipped. Equal titles are kept, so callers ask whether a title is
    // contained and do not rely on counts or places.
    for (QMenu *menu : w.findChildren<QMenu *>())
        if (!menu->title().isEmpty())
            titles.append(menu->title());
    return titles;
}

QString fileMenuTitle(MainWindow &w)
{
    // Accepts the caption in either language, so the result tells which language the window shows
    // now. An empty string means that neither caption was found.
    for (const QString &title : menuTitles(w))
        if (title == QLatin1String("File(&F)") || title == QStringLiteral("文件(&F)"))
            return title;
    return QString();
}
} // namespace

// The language switch and the grid and snap switches of the window.
class TestLanguageSwitch : public QObject
{
    Q_OBJECT

    QTranslator startupUi;
    // Like the other two translators it is a member of the test class, because the application
    // keeps pointers to installed translators and these must last for the whole run.
    QTranslator startupMeta;
    ChineseOnlyMeta chineseOnly;

    // The member order matters. The window comes after the program files, the directory and the
    // prompts, so it is destroyed before them when a test ends.
    struct Rig {
        MainWindowFixture fx;
        QTemporaryDir dir;
        ChoicePrompts prompts;
        std::unique_ptr<MainWindow> w;
        QString file;
        // With open set to false the window stays on its welcome page. With true it loads the
        // two-page project.
        explicit Rig(bool open)
        {
            fx.writeWidgetLibrary();
            // A widget whose name is translated by ChineseOnlyMeta. It has to be written before
            // the window starts, as the ribbon gets an insert action for it.
            fx.writeProgramFile(QStringLiteral("lua/widgets/basic/g_gizmo.lua"),
                                "__widget_meta = { id = \"w_gizmo\", name = \"Gizmo Only\", category = \"basic\" }\n");
            file = pb::write(pb::twoScreens(), dir.filePath(QStringLiteral("p.tarn")));
            w = std::make_unique<MainWindow>();
            if (open)
                w->onOpenRecentProject(file);
            settle();
        }
        QAction *action(const QString &id) const { return w->ribbonActions().value(id); }
        // Reads the settings file anew on each call. If the file is absent or not valid JSON the
        // result is an empty object, so each key then gives the default of the conversion used.
        QJsonObject snapFile() const
        {
            return QJsonDocument::fromJson(fx.readConfigFile(QStringLiteral("fentarn-snap.json")))
                .object()
                .value(QStringLiteral("snap"))
                .toObject();
        }
    };

  private slots:
    void initTestCase()
    {
        // Runs once, before the first Rig writes a project with screens.
        pb::registerScreenTypes();
        // The start-up pair as the program installs it, and one more start-up catalogue below.
        QCoreApplication::installTranslator(&chineseOnly);
        QVERIFY(startupUi.load(QStringLiteral(":/i18n/FenTarn_zh_CN")));
        QVERIFY(startupMeta.load(QStringLiteral(":/i18n/FenTarn_meta_zh_CN")));
        QCoreApplication::installTranslator(&startupUi);
        QCoreApplication::installTranslator(&startupMeta);
    }

    // Every test starts in Chinese.
    void cleanup()
    {
        // Called without a window, since the Rig of the finished test is already gone. The
        // switched translators are shared by the whole process and would otherwise carry English
        // over into the next test.
        MainWindow::loadTranslations(QStringLiteral("zh_CN"));
        settle();
    }

    void englishEverywhereAndBack()
    {
        Rig r(false);
        MainWindow &w = *r.w;
        w.loadTranslations(QStringLiteral("en"));
        QCOMPARE(fileMenuTitle(w), QStringLiteral("File(&F)"));
        // Compared by containment, so further menus or another order do not break the test.
        const QStringList english = {QStringLiteral("File(&F)"), QStringLiteral("Recent Projects"),
                                     QStringLiteral("&Widgets"), QStringLiteral("Edit(&E)"),
                                     QStringLiteral("Align"),    QStringLiteral("Z-Order"),
                                     QStringLiteral("Snap"),     QStringLiteral("Grid"),
                                     QStringLiteral("Language"), QStringLiteral("Global Widgets"),
                                     QStringLiteral("&View"),    QStringLiteral("Run(&R)")};
        const QStringList titles = menuTitles(w);
        for (const QString &title : english)
            QVERIFY2(titles.contains(title), qPrintable(title));
        const QHash<QString, QAction *> actions = w.ribbonActions();
        // Goes through all ribbon actions, so an action added later is covered without a change
        // here. One that stays Chinese on purpose needs an exception like the one below.
        for (auto it = actions.cbegin(); it != actions.cend(); ++it)
            if (it.key() != QLatin1String("insertWidget.w_gizmo")) // only the Chinese metadata knows it
                QVERIFY2(!cjk().match(it.value()->text()).hasMatch(), qPrintable(it.key() + ' ' + it.value()->text()));
        // The download action keeps the label it was made with.
        QCOMPARE(r.action(QStringLiteral("upload"))->text(), QStringLiteral("Download Project"));
        QCOMPARE(r.action(QStringLiteral("openProject"))->text(), QStringLiteral("Open Project"));
        const QStringList docks = {QStringLiteral("Log"),           QStringLiteral("Properties"),
                                   QStringLiteral("Project Tree"),  QStringLiteral("Screen Manager"),
                                   QStringLiteral("Event Binding"), QStringLiteral("Gateway Points")};
        QStringList dockTitles;
        for (QDockWidget *dock : w.findChildren<QDockWidget *>())
            dockTitles.append(dock->windowTitle());
        for (const QString &title : docks)
            QVERIFY2(dockTitles.contains(title), qPrintable(dockTitles.join(',')));
        for (fenribbon::RibbonPanelHandle *panel : w.ribbonBar()->panels())
            QVERIFY2(!cjk().match(panel->panel()->title()).hasMatch(), qPrintable(panel->panel()->title()));
        QStringList pages;
        for (fenribbon::RibbonPageHandle *page : w.ribbonBar()->pages())
            pages.append(page->page()->title());
        QVERIFY2(pages.contains(QStringLiteral("File")) && pages.contains(QStringLiteral("Edit")),
                 qPrintable(pages.join(',')));
        // The window buttons are addressed by position: 0 is minimise, 1 is maximise or restore,
        // and 2 is close.
        QCOMPARE(w.windowButtonAction(0)->text(), QStringLiteral("Minimize"));
        QCOMPARE(w.windowButtonAction(2)->toolTip(), QStringLiteral("Close"));
        QCOMPARE(w.centralTabWidget()->tabText(0), QStringLiteral("Welcome"));

        w.loadTranslations(QStringLiteral("zh_CN"));
        QCOMPARE(fileMenuTitle(w), QStringLiteral("文件(&F)"));
        // The ribbon's recent-projects button keeps its own caption across switches.
        QVERIFY(menuTitles(w).contains(QStringLiteral("最近工程")));
        QVERIFY(!menuTitles(w).contains(QStringLiteral("最近打开工程")));
        QCOMPARE(r.action(QStringLiteral("upload"))->text(), QStringLiteral("下装工程"));
        QCOMPARE(w.windowButtonAction(0)->text(), QStringLiteral("最小化"));
        QCOMPARE(w.centralTabWidget()->tabText(0), QStringLiteral("欢迎"));
        // The ribbon's own language buttons run the same switch.
        r.action(QStringLiteral("switchEn"))->trigger();
        QCOMPARE(fileMenuTitle(w), QStringLiteral("File(&F)"));
        r.action(QStringLiteral("switchZhCn"))->trigger();
        QCOMPARE(fileMenuTitle(w), QStringLiteral("文件(&F)"));
    }

    void onlyTheSwitchedPairIsReplaced()
    {
        Rig r(false);
        r.w->loadTranslations(QStringLiteral("en"));
        const QList<QTranslator *> first = MainWindow::switchedTranslators();
        QCOMPARE(first.size(), 2);
        // A QPointer turns null when its object is deleted. The checks below thus prove that the
        // replaced translators were destroyed and not merely uninstalled.
        const QPointer<QTranslator> firstUi = first.value(0);
        const QPointer<QTranslator> firstMeta = first.value(1);
        // Choosing the same language again still replaces the pair, so repeated switches do not
        // pile up translators.
        r.w->loadTranslations(QStringLiteral("en"));
        QVERIFY(firstUi.isNull());
        QVERIFY(firstMeta.isNull());
        const QList<QTranslator *> second = MainWindow::switchedTranslators();
        QCOMPARE(second.size(), 2);
        QVERIFY(!second.contains(nullptr));
        // One English catalogue answers: removing it brings the Chinese text back.
        QCOMPARE(QCoreApplication::translate("MainWindow", "打开工程"), QStringLiteral("Open Project"));
        // The source text is itself Chinese. If an English catalogue from the first switch were
        // still installed, the text would stay "Open Project" after this removal.
        QCoreApplication::removeTranslator(second.value(0));
        QCOMPARE(QCoreApplication::translate("MainWindow", "打开工程"), QStringLiteral("打开工程"));
        // Put back so that the window's pair is complete again for the checks below and for the
        // next switch.
        QCoreApplication::installTranslator(second.value(0));
        // The start-up catalogues stay installed beneath: a label only they translate stays Chinese.
        QCOMPARE(QCoreApplication::translate("WidgetMeta", "Gizmo Only"), QStringLiteral("仅中文部件"));
        QCOMPARE(r.action(QStringLiteral("insertWidget.w_gizmo"))->text(), QStringLiteral("仅中文部件"));
        QCOMPARE(r.action(QStringLiteral("insertWidget.w_button"))->text(), QStringLiteral("Button"));
    }

    void qtTextsFollowTheLanguage()
    {
        Rig r(false);
        // Makes a new box on each call, so its standard buttons take their texts from the
        // catalogue installed at that moment.
        const auto saveText = [] {
            QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Discard | QDialogButtonBox::Cancel);
            return QStringList{box.button(QDialogButtonBox::Save)->text(),
                               box.button(QDialogButtonBox::Discard)->text(),
                               box.button(QDialogButtonBox::Cancel)->text()};
        };
        r.w->loadTranslations(QStringLiteral("zh_CN"));
        QVERIFY(MainWindow::qtTranslations());
        // The extra brackets keep the commas inside the list from being read as further arguments
        // of the macro.
        QCOMPARE(saveText(), (QStringList{QStringLiteral("保存"), QStringLiteral("丢弃"), QStringLiteral("取消")}));
        r.w->loadTranslations(QStringLiteral("en"));
        // No Chinese catalogue of Qt's may stay beneath the English interface.
        QVERIFY(!MainWindow::qtTranslations());
        QCOMPARE(saveText(), (QStringList{QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")}));
        // Loads Qt's own catalogue without switching the window, which shows that the standard
        // buttons depend on this step alone.
        MainWindow::loadQtTranslations(QStringLiteral("zh_CN"));
        QCOMPARE(saveText().value(0), QStringLiteral("保存"));
    }

    void maximisedKeepsRestore()
    {
        Rig r(false);
        // Sets the state without showing the window. A switch rewrites the button texts, so it
        // must look at the current state and not fall back to the caption for maximise.
        r.w->setWindowState(Qt::WindowMaximized);
        QVERIFY(r.w->isMaximized());
        r.w->loadTranslations(QStringLiteral("zh_CN"));
        QCOMPARE(r.w->windowButtonAction(1)->text(), QStringLiteral("还原"));
        r.w->loadTranslations(QStringLiteral("en"));
        QCOMPARE(r.w->windowButtonAction(1)->text(), QStringLiteral("Restore"));
        QCOMPARE(r.w->windowButtonAction(1)->toolTip(), QStringLiteral("Restore"));
        // Leaving the maximised state changes the caption without a language switch, and the new
        // text must be in the language chosen last.
        r.w->setWindowState(Qt::WindowNoState);
        QCOMPARE(r.w->windowButtonAction(1)->text(), QStringLiteral("Maximize"));
    }

    void welcomePageFollowsWhileHidden()
    {
        Rig r(true);
        QTabWidget *tabs = r.w->centralTabWidget();
        QList<QWidget *> before;
        for (int i = 0; i < tabs->count(); ++i)
            before.append(tabs->widget(i));
        // The two tabs are the project's pages, so the welcome page is not among the tabs while
        // the language changes.
        QCOMPARE(before.size(), 2);
        QWidget *current = tabs->currentWidget();
        r.w->loadTranslations(QStringLiteral("en"));
        settle();
        // The page tabs are left alone.
        QList<QWidget *> after;
        for (int i = 0; i < tabs->count(); ++i)
            after.append(tabs->widget(i));
        // Compares widget pointers, so a page tab that was closed and built again would fail even
        // with the same label.
        QCOMPARE(after, before);
        QCOMPARE(tabs->currentWidget(), current);
        // Queued before the close, so a question about unsaved work would be answered and could
        // not stop it.
        r.prompts.answers = {QMessageBox::Discard};
        r.w->onCloseProject();
        settle();
        auto *welcome = qobject_cast<WelcomeWidget *>(tabs->widget(0));
        QVERIFY(welcome);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Welcome"));
        QStringList texts;
        for (QLabel *label : welcome->findChildren<QLabel *>())
            texts.append(label->text());
        QVERIFY2(texts.contains(QStringLiteral("Embedded HMI Configuration Design Tool")), qPrintable(texts.join('|')));
        // The rebuilt page still starts the welcome commands.
        emit welcome->openRecentRequested(r.file);
        QVERIFY(r.w->isProjectOpen());
    }

    void propertyPageFollowsWhileHidden()
    {
        Rig r(true);
        CanvasScene *a = r.w->screenTabMap().value(QStringLiteral("a"))->scene();
        QVERIFY(a);
        auto *dock = r.w->findChild<QDockWidget *>(QStringLiteral("propertyPanelDock"));
        QVERIFY(dock);
        // Lists the Chinese texts still on show in the dock, so an empty list means success and a
        // failure prints the culprits. Visibility is taken relative to the dock, so fields on its
        // hidden pages do not count.
        auto texts = [dock] {
            QStringList out;
            for (QLabel *l : dock->findChildren<QLabel *>())
                if (l->isVisibleTo(dock) && cjk().match(l->text()).hasMatch())
                    out.append(l->text());
            for (QAbstractButton *b : dock->findChildren<QAbstractButton *>())
                if (b->isVisibleTo(dock) && cjk().match(b->text()).hasMatch())
                    out.append(b->text());
            for (QGroupBox *g : dock->findChildren<QGroupBox *>())
                if (g->isVisibleTo(dock) && cjk().match(g->title()).hasMatch())
                    out.append(g->title());
            return out;
        };
        // Without a selection the dock has no widget to show, and with "wa" selected it shows that
        // widget. Both contents must follow the language.
        for (bool selected : {false, true}) {
            a->clearSelection();
            if (selected)
                a->itemForInstance(QStringLiteral("wa"))->setSelected(true);
            settle();
            // Hidden before the switch and shown after it, so the texts have to be right on return
            // even though the panel was out of sight when the language changed.
            dock->hide();
            r.w->loadTranslations(QStringLiteral("en"));
            settle();
            dock->show();
            settle();
            QVERIFY2(texts().isEmpty(), qPrintable(texts().join('|')));
            QCOMPARE(dock->windowTitle(), QStringLiteral("Properties"));
            // Back to Chinese, so that the second round again has Chinese texts to replace.
            // Otherwise it would start in English and prove nothing.
            r.w->loadTranslations(QStringLiteral("zh_CN"));
            settle();
        }
    }

    void languageDialog()
    {
        Rig r(false);
        r.w->loadTranslations(QStringLiteral("en"));
        // Cancel changes nothing.
        r.w->onLanguageSettings();
        QCOMPARE(r.prompts.offered,
                 (QStringList{QStringLiteral("Language Settings"), QStringLiteral("Select UI language:"),
                              QStringLiteral("Simplified Chinese"), QStringLiteral("English")}));
        QCOMPARE(r.prompts.offeredCurrent, 0);
        QCOMPARE(fileMenuTitle(*r.w), QStringLiteral("File(&F)"));
        r.prompts.item = QStringLiteral("简体中文");
        r.w->onLanguageSettings();
        QCOMPARE(fileMenuTitle(*r.w), QStringLiteral("文件(&F)"));
        r.prompts.item = QStringLiteral("English");
        r.w->onLanguageSettings();
        QCOMPARE(fileMenuTitle(*r.w), QStringLiteral("File(&F)"));
    }

    void switches_data()
    {
        // "id" names the ribbon action and "key" the entry in the settings JSON. They can differ,
        // as with "snapGrid" and "snapToGrid".
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("onText");
        QTest::addColumn<QString>("offText");
        QTest::newRow("show grid") << "showGrid"
                                   << "showGrid"
                                   << "已显示网格"
                                   << "已隐藏网格";
        QTest::newRow("snap to grid") << "snapGrid"
                                      << "snapToGrid"
                                      << "已开启网格对齐"
                                      << "已关闭网格对齐";
        QTest::newRow("snap to objects") << "snapObjects"
                                         << "snapToObjects"
                                         << "已开启方向对齐"
                                         << "已关闭方向对齐";
        QTest::newRow("proximity") << "snapProximity"
                                   << "snapProximity"
                                   << "已开启靠近吸附"
                                   << "已关闭靠近吸附";
    }

    void switches()
    {
        QFETCH(QString, id);
        QFETCH(QString, key);
        QFETCH(QString, onText);
        QFETCH(QString, offText);
        Rig r(true);
        QAction *action = r.action(id);
        QVERIFY(action && action->isEnabled() && action->isCheckable());
        // Reads through the JSON form, so the same key serves for the scenes, the window and the
        // file.
        const auto sceneValue = [&](CanvasScene *scene) { return scene->snapSettings().toJson().value(key).toBool(); };
        // Two rounds cover both directions whatever the starting state is, and the second leaves
        // the switch where it began.
        for (int round = 0; round < 2; ++round) {
            const bool was = action->isChecked();
            action->trigger();
            QCOMPARE(action->isChecked(), !was);
            // A log line has a prefix that ends in "] ". Taking what follows the first such mark
            // leaves the bare message to compare.
            QCOMPARE(logLines(*r.w).last().section(QStringLiteral("] "), 1), was ? offText : onText);
            QCOMPARE(r.w->currentSnapSettings().toJson().value(key).toBool(), !was);
            QCOMPARE(r.snapFile().value(key).toBool(), !was);
            // Makes sure the loop below really visits both pages, as it would also pass on an
            // empty map.
            QCOMPARE(r.w->screenTabMap().size(), 2);
            for (ScreenTab *tab : r.w->screenTabMap())
                QCOMPARE(sceneValue(tab->scene()), !was);
        }
        // A new page takes the settings of the moment.
        r.prompts.answers = {QMessageBox::Discard};
        // Closing and reopening builds new scenes, which have seen none of the triggers above and
        // must take their values from the window.
        r.w->onCloseProject();
        QVERIFY(!r.w->isProjectOpen());
        r.w->onOpenRecentProject(r.file);
        settle();
        for (ScreenTab *tab : r.w->screenTabMap())
            QCOMPARE(sceneValue(tab->scene()), action->isChecked());
    }

    void snapToGridOffFromTheRibbon()
    {
        Rig r(true);
        QAction *action = r.action(QStringLiteral("snapGrid"));
        // The switch has to start on, or the trigger below would turn it on instead of off.
        QVERIFY(action->isChecked());
        action->trigger();
        QVERIFY(logLines(*r.w).last().endsWith(QStringLiteral("] 已关闭网格对齐")));
        for (ScreenTab *tab : r.w->screenTabMap())
            QVERIFY(!tab->scene()->snapSettings().snapToGrid);
        // The default of true makes a missing file or key fail here, so the check passes only if
        // false was really written.
        QCOMPARE(r.snapFile().value(QStringLiteral("snapToGrid")).toBool(true), false);
    }

    void gridSize()
    {
        Rig r(true);
        CanvasScene *scene = r.w->screenTabMap().value(QStringLiteral("a"))->scene();
        // Cancel: nothing asked to change, nothing written.
        r.w->onSetGridSize();
        QCOMPARE(r.prompts.intAsked, (QStringList{QStringLiteral("设置网格大小"), QStringLiteral("网格大小 (px):")}));
        // The dialog starts at 8 and allows 1 to 200 in steps of 1.
        QCOMPARE(r.prompts.intRange, (QList<int>{8, 1, 200, 1}));
        QVERIFY(r.fx.readConfigFile(QStringLiteral("fentarn-snap.json")).isEmpty());
        // The unchanged value still saves and logs.
        r.prompts.number = 8;
        r.action(QStringLiteral("gridSize"))->trigger();
        QCOMPARE(r.snapFile().value(QStringLiteral("gridSize")).toInt(), 8);
        QVERIFY(logLines(*r.w).last().endsWith(QStringLiteral("] 网格大小已设置为 8 px")));
        r.prompts.number = 25;
        r.w->onSetGridSize();
        QCOMPARE(scene->snapSettings().gridSize, 25);
        QCOMPARE(r.snapFile().value(QStringLiteral("gridSize")).toInt(), 25);
        // The range is recorded before the answer takes effect, so the dialog that returned 25
        // still opened at 8. The next call must open at 25.
        QCOMPARE(r.prompts.intRange.first(), 8);
        r.w->onSetGridSize();
        QCOMPARE(r.prompts.intRange.first(), 25);
    }
};

QTEST_MAIN(TestLanguageSwitch)
#include "tst_languageswitch.moc"
