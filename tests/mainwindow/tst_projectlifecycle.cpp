/*
 * Runs a MainWindow through whole project journeys and compares what is left in the window, on
 * disk and in the recent-projects list. Test projects come from projectbuilder and are written
 * into a temporary folder, so every path a test checks is one it made itself. ScriptedPrompts
 * stands in for the user: answers, saveNames and fillDialog are set before the call that needs
 * them, and asked, proposed and warnings() are read after it. The table-driven tests take their
 * rows from the function of the same name ending in _data.
 */
#include "mainwindowfixture.h"
#include "ribbon/ribbonbar.h"
#include "ribbon/ribbonbarwidget.h"
#include "ribbon/ribbonpagehandle.h"
#include "projectbuilder.h"

#include "canvas/canvasscene.h"
#include "canvas/screentab.h"
#include "dialogs/newprojectdialog.h"
#include "foundation/designerpalette.h"
#include "mainwindow/undotracker.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QUndoStack>

namespace pb = projectbuilder;

namespace
{
// Makes the template of that id current in the dialog, listing it first when no category holds it.
void chooseTemplate(NewProjectDialog *dialog, const QString &id)
{
    QListWidget *list = dialog->templateList();
    // Only the rows now in the list are searched, so the category must be chosen beforehand. An
    // empty id also matches a row that carries no id, because a missing value reads as an empty
    // string.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toString() == id) {
            list->setCurrentRow(i);
            return;
        }
    // Giving the list as parent both appends the item and hands its ownership to the list, so it
    // is not deleted here.
    auto *item = new QListWidgetItem(id, list);
    item->setData(Qt::UserRole, id);
    item->setData(Qt::UserRole + 2, id);
    list->setCurrentItem(item);
}

// Takes the last row of the resolution list as the custom entry. The row is chosen before the
// boxes are filled, so the width and height written here are the last word even if choosing a row
// changes them. A spin box clamps values outside its range.
void chooseCustomSize(NewProjectDialog *dialog, int width, int height)
{
    dialog->resolutionList()->setCurrentRow(dialog->resolutionList()->count() - 1);
    dialog->widthBox()->setValue(width);
    dialog->heightBox()->setValue(height);
}
} // namespace

// Opening, saving, closing and creating projects; the save question on every road out; the
// recent-projects list.
class TestProjectLifecycle : public QObject
{
    Q_OBJECT

    static QStringList tabTitles(MainWindow &w)
    {
        // Titles come in tab order, so comparing the list checks number, order and text of the
        // tabs in one step.
        QStringList out;
        for (int i = 0; i < w.centralTabWidget()->count(); ++i)
            out.append(w.centralTabWidget()->tabText(i));
        return out;
    }

    static QMenu *recentMenu(MainWindow &w)
    {
        // Looks at menus that are direct children of the window and accepts either title. The
        // result is null when there is none.
        for (QMenu *menu : w.findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
            if (menu->title() == QStringLiteral("最近工程") || menu->title() == QStringLiteral("最近打开工程"))
                return menu;
        return nullptr;
    }

  private slots:
    // Qt Test runs this once before the first test function, so the screen types are registered
    // before any project is built.
    void initTestCase() { pb::registerScreenTypes(); }

    // Answer x whether the project has a path x whether saving works: the close goes on exactly
    // when nothing is lost.
    void closeAsksTheSaveQuestion_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("path");       // "" none, "ok", "bad" (a folder that does not exist)
        QTest::addColumn<QString>("saveAsName"); // answer of the save-as dialog ("" cancels)
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("edited"); // an undoable edit after opening
        // No question is expected here, so the scripted answer goes unused.
        QTest::newRow("no project") << false << int(QMessageBox::Cancel) << ""
                                    << "" << true << 0 << true;
        QTest::newRow("cancel") << true << int(QMessageBox::Cancel) << "ok"
                                << "" << false << 1 << true;
        QTest::newRow("discard") << true << int(QMessageBox::Discard) << "ok"
                                 << "" << true << 1 << true;
        QTest::newRow("save, path") << true << int(QMessageBox::Save) << "ok"
                                    << "" << true << 1 << true;
        // The user agrees to save but the file cannot be written. The close must then be refused,
        // or the edit would be lost.
        QTest::newRow("save, failing path") << true << int(QMessageBox::Save) << "bad"
                                            << "" << false << 1 << true;
        QTest::newRow("save, no path, cancelled") << true << int(QMessageBox::Save) << ""
                                                  << "" << false << 1 << true;
        // The typed name has no suffix; the test later looks for "named.tarn".
        QTest::newRow("save, no path, named") << true << int(QMessageBox::Save) << ""
                                              << "named" << true << 1 << true;
        QTest::newRow("save, no path, failing") << true << int(QMessageBox::Save) << ""
                                                << "bad" << false << 1 << true;
        // The scripted answer is Cancel, which would keep the window open if the question came up.
        // Closing with 0 questions therefore shows that a project without edits is not asked
        // about.
        QTest::newRow("untouched") << true << int(QMessageBox::Cancel) << "ok"
                                   << "" << true << 0 << false;
    }
    void closeAsksTheSaveQuestion()
    {
        QFETCH(bool, open);
        QFETCH(int, answer);
        QFETCH(QString, path);
        QFETCH(QString, saveAsName);
        QFETCH(bool, closes);
        QFETCH(int, questions);
        QFETCH(bool, edited);
        // The window is declared last so that it is destroyed first, while the prompts, the
        // temporary folder and the fixture still exist.
        MainWindowFixture fx;
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString file = pb::write(pb::twoScreens(), dir.filePath(QStringLiteral("p.tarn")));
        if (open && path.isEmpty()) {
            // A new project without a folder has no path.
            prompts.fillDialog = [](QDialog *d) { static_cast<NewProjectDialog *>(d)->locationEdit()->clear(); };
            w.onNewProject();
            QVERIFY(w.isProjectOpen());
            QVERIFY(w.projectFilePath().isEmpty());
        } else if (open) {
            // Opening goes through the recent-project slot because it takes the path directly and
            // needs no file dialog.
            w.onOpenRecentProject(file);
            QVERIFY(w.isProjectOpen());
        }
        // The background colour of the current screen is changed through the scene, which leaves
        // the project with something to lose.
        if (open && edited)
            w.currentScreenTab()->scene()->editPageValue(CanvasScene::BackgroundColorValue, QString(),
                                                         QColor(QStringLiteral("#123456")));
        // Done only after the project was opened, since opening needs the real file in that place.
        if (path == QLatin1String("bad")) {
            // A directory in the file's place: the save cannot commit.
            QVERIFY(QFile::remove(file));
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("p.tarn")));
        }
        // The folder "missing" is never created, so a save to this path has nowhere to go.
        const QString bad = dir.filePath(QStringLiteral("missing/x.tarn"));
        prompts.answers = {QMessageBox::StandardButton(answer)};
        // When saveAsName is empty no name is scripted, which stands for a cancelled save-as
        // dialog.
        if (saveAsName == QLatin1String("named"))
            prompts.saveNames = {dir.filePath(QStringLiteral("named"))};
        else if (saveAsName == QLatin1String("bad"))
            prompts.saveNames = {bad};
        // close() returns whether the window accepted the close. Visibility is compared as well,
        // so the return value and the real state cannot drift apart.
        const bool closed = w.close();
        QCOMPARE(closed, closes);
        QCOMPARE(w.isVisible(), !closes);
        QCOMPARE(prompts.questions(), questions);
        // The title is read only when a question is expected, because first() must not be called
        // on an empty list.
        if (questions)
            QCOMPARE(prompts.asked.first().title, QStringLiteral("关闭工程"));
        if (saveAsName == QLatin1String("named"))
            QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("named.tarn"))));
        // Exit takes the same road.
        if (!closes) {
            // A refused close leaves the edit unsaved, so exit has to ask again. Each trigger gets
            // a fresh answer: Cancel keeps the window, then Discard lets it go.
            prompts.answers = {QMessageBox::Cancel};
            w.ribbonActions().value(QStringLiteral("exit"))->trigger();
            QVERIFY(w.isVisible());
            prompts.answers = {QMessageBox::Discard};
            w.ribbonActions().value(QStringLiteral("exit"))->trigger();
            QVERIFY(!w.isVisible());
        }
    }

    void saveAsNames_data()
    {
        QTest::addColumn<QString>("projectName");
        QTest::addColumn<QString>("proposedFile");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("savedFile");
        // A name typed without a suffix gets one: "x" is saved as "x.tarn".
        QTest::newRow("named") << "demo"
                               << "demo.tarn"
                               << "x"
                               << "x.tarn";
        // Without a project name the proposal falls back to "project.tarn".
        QTest::newRow("unnamed") << ""
                                 << "project.tarn"
                                 << "x.tarn"
                                 << "x.tarn";
        // The suffix is recognised whatever its case, so "x.TARN" stays as typed and does not
        // become "x.TARN.tarn".
        QTest::newRow("capitals") << "demo"
                                  << "demo.tarn"
                                  << "x.TARN"
                                  << "x.TARN";
        // A project name that already ends in the suffix is proposed as it is, not as
        // "old.tarn.tarn".
        QTest::newRow("name with suffix") << "old.tarn"
                                          << "old.tarn"
                                          << "y.tarn"
                                          << "y.tarn";
    }
    void saveAsNames()
    {
        QFETCH(QString, projectName);
        QFETCH(QString, proposedFile);
        QFETCH(QString, answer);
        QFETCH(QString, savedFile);
        MainWindowFixture fx;
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        MainWindow w;
        // The record's name differs from the file name "start.tarn", so the proposal can be seen
        // to come from the project name. The folder of the open file is still the one proposed.
        ProjectData p = pb::twoScreens();
        p.name = projectName;
        w.onOpenRecentProject(pb::write(p, dir.filePath(QStringLiteral("start.tarn"))));
        QVERIFY(w.isProjectOpen());
        prompts.saveNames = {dir.filePath(answer)};
        w.onSaveAs();
        QCOMPARE(prompts.proposed, QStringList{dir.filePath(proposedFile)});
        QCOMPARE(w.projectFilePath(), dir.filePath(savedFile));
        QVERIFY(QFileInfo::exists(dir.filePath(savedFile)));
        // The window title is two spaces followed by the file name alone, without its folder.
        QCOMPARE(w.windowTitle(), QStringLiteral("  ") + savedFile);
        // Saving under a new name puts that path at the front of the recent list.
        QCOMPARE(w.recentProjectList().first(), dir.filePath(savedFile));
    }

    void corruptOpenKeepsTheProject()
    {
        MainWindowFixture fx;
        fx.writeWidgetLibrary();
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        MainWindow w;
        const QString good = pb::write(pb::twoScreens(), dir.filePath(QStringLiteral("good.tarn")));
        w.onOpenRecentProject(good);
        settle();
        // A tab title is the position counted from 1, a dot and the screen's name.
        QCOMPARE(tabTitles(w), (QStringList{QStringLiteral("1. S_a"), QStringLiteral("2. S_b")}));
        ScreenTab *tab = w.screenTabMap().value(QStringLiteral("b"));
        // The added widget is an unsaved edit on screen "b". It gives that project an undo history
        // which a failed open must not throw away.
        QVERIFY(!tab->scene()->addWidget(QStringLiteral("w_button"), QPointF(200, 200)).isEmpty());
        // The list holds pointers, so comparing it again later shows that the very same stacks
        // survived, not merely as many of them.
        const QList<QUndoStack *> undo = w.undoTracker()->undoList();
        QCOMPARE(undo.size(), 1);
        const ProjectData before = w.projectRecord();

        QFile corrupt(dir.filePath(QStringLiteral("bad.tarn")));
        QVERIFY(corrupt.open(QIODevice::WriteOnly));
        // The JSON breaks off inside the array, so the file exists and can be read but does not
        // parse.
        corrupt.write("{ \"screens\": [ ");
        corrupt.close();
        // Discard is the harshest answer for the open project: even a user willing to lose the
        // changes keeps them when the other file turns out to be unreadable.
        prompts.answers = {QMessageBox::Discard};
        w.onOpenRecentProject(corrupt.fileName());
        settle();
        QCOMPARE(prompts.warnings().size(), 1);
        // A recorded warning is the title, a bar and the text. Only the start is compared, because
        // the rest gives the cause of the failure.
        QVERIFY(prompts.warnings().first().startsWith(QStringLiteral("打开失败|无法打开工程：")));
        QCOMPARE(w.projectRecord(), before);
        QCOMPARE(w.projectFilePath(), good);
        QCOMPARE(tabTitles(w), (QStringList{QStringLiteral("1. S_a"), QStringLiteral("2. S_b")}));
        // The same pointer means the tab was left alone, not closed and rebuilt from the record.
        QCOMPARE(w.screenTabMap().value(QStringLiteral("b")), tab);
        QCOMPARE(w.undoTracker()->undoList(), undo);
        QCOMPARE(tab->scene()->instances().size(), 2);
    }

    void closeProjectLeavesTheWelcomeLayout()
    {
        MainWindowFixture fx;
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        MainWindow w;
        // The title starts empty and must be empty again after the close.
        QCOMPARE(w.windowTitle(), QString());
        w.onOpenRecentProject(pb::write(pb::twoScreens(), dir.filePath(QStringLiteral("p.tarn"))));
        settle();
        QCOMPARE(w.windowTitle(), QStringLiteral("  p.tarn"));
        prompts.answers = {QMessageBox::Discard};
        w.onCloseProject();
        settle();
        QVERIFY(!w.isProjectOpen());
        QCOMPARE(tabTitles(w), QStringList{QStringLiteral("欢迎")});
        QVERIFY(w.screenTabMap().isEmpty());
        // The record is compared with a default-constructed one, so no field of the closed project
        // may linger.
        QCOMPARE(w.projectRecord(), ProjectData());
        QVERIFY(w.projectFilePath().isEmpty());
        QVERIFY(w.undoTracker()->undoList().isEmpty());
        // The screens' stacks are gone from the tracker, while the project stack belongs to the
        // window and stays tracked.
        QCOMPARE(w.undoTracker()->trackedStacks(), QList<QUndoStack *>{w.projectStack()});
        QCOMPARE(w.windowTitle(), QString());
        // Nothing open: save, save-as and close do nothing and ask nothing.
        prompts.asked.clear();
        w.onSave();
        w.onSaveAs();
        w.onCloseProject();
        QVERIFY(prompts.asked.isEmpty());
        QVERIFY(prompts.proposed.isEmpty());
    }

    void recentList()
    {
        MainWindowFixture fx;
        QTemporaryDir dir;
        QStringList files;
        for (int i = 0; i < 12; ++i)
            files.append(pb::write(pb::twoScreens(), dir.filePath(QStringLiteral("p%1.tarn").arg(i))));
        // These two paths differ only in the case of the file name, to show that entries are
        // compared by exact spelling.
        const QString lower = pb::write(pb::twoScreens(), dir.filePath(QStringLiteral("case.tarn")));
        const QString upper = pb::write(pb::twoScreens(), dir.filePath(QStringLiteral("CASE.tarn")));
        // 12 existing paths with blank lines and a deleted file between them: the first 10 remain.
        QStringList lines{QStringLiteral("  "), dir.filePath(QStringLiteral("gone.tarn")), QString()};
        lines += files;
        // The file holds 15 lines: two blank ones, one path that does not exist and 12 good ones.
        // Only usable paths count towards the limit of 10, so p0 to p9 are kept and p10 and p11
        // are cut.
        fx.writeProgramFile(QStringLiteral("recent_projects.txt"), (lines.join(QLatin1Char('\n')) + '\n').toUtf8());
        {
            // The inner block ends the window's life before the files on disk are examined.
            ScriptedPrompts prompts;
            MainWindow w;
            QCOMPARE(w.recentProjectList(), files.mid(0, 10));
            // Opening one already listed moves it to the front; two spellings are two entries.
            w.onOpenRecentProject(files.at(5));
            QCOMPARE(w.recentProjectList().first(), files.at(5));
            // The entry is moved, not copied: the path occurs once and the length stays 10.
            QCOMPARE(w.recentProjectList().count(files.at(5)), 1);
            QCOMPARE(w.recentProjectList().size(), 10);
            // Each added path goes to the front, so the later one, upper, precedes lower. Two
            // entries come in and the size stays 10, so two drop off the list.
            w.addRecentProject(lower);
            w.addRecentProject(upper);
            QCOMPARE(w.recentProjectList().mid(0, 2), (QStringList{upper, lower}));
            QCOMPARE(w.recentProjectList().size(), 10);
        }
        // Written per user; the copy beside the program is left as it was.
        QCOMPARE(QString::fromUtf8(fx.readConfigFile(QStringLiteral("recent_projects.txt"))).split(QLatin1Char('\n')).mid(0, 3),
                 (QStringList{upper, lower, files.at(5)}));
        // The file is compared byte for byte, blank lines and missing path included, so a mere
        // tidying of it would also fail the test.
        QFile beside(fx.program.filePath(QStringLiteral("recent_projects.txt")));
        QVERIFY(beside.open(QIODevice::ReadOnly));
        QCOMPARE(beside.readAll(), (lines.join(QLatin1Char('\n')) + '\n').toUtf8());
        {
            // Once the user has a list, the copy beside the program is not read again.
            fx.writeProgramFile(QStringLiteral("recent_projects.txt"), (files.at(11) + '\n').toUtf8());
            // The program's copy now names only p11, which the limit had cut from the user's list.
            // Finding it in the new window would prove that the copy had been read.
            ScriptedPrompts prompts;
            MainWindow w;
            QCOMPARE(w.recentProjectList().first(), upper);
            QVERIFY(!w.recentProjectList().contains(files.at(11)));
        }
    }

    void recentListFallsBackPerUser()
    {
        MainWindowFixture fx;
        QTemporaryDir dir;
        // A directory where the file would be: the program folder's copy cannot be written.
        QVERIFY(QDir(fx.program.path()).mkdir(QStringLiteral("recent_projects.txt")));
        const QString file = pb::write(pb::twoScreens(), dir.filePath(QStringLiteral("a&b.tarn")));
        {
            ScriptedPrompts prompts;
            MainWindow w;
            // A directory under the list's name must read as an empty list, not as an error.
            QVERIFY(w.recentProjectList().isEmpty());
            w.addRecentProject(file);
            QCOMPARE(w.recentProjectList(), QStringList{file});
            // Saving has to report success although the program folder offers no place for the
            // file.
            QVERIFY(w.saveRecentProjects());
            // iconText() is the action's text with mnemonic marks stripped. A text of "a&&b" reads
            // back as "a&b", while an unescaped "a&b" would come back as "ab".
            QMenu *menu = recentMenu(w);
            QVERIFY(menu);
            // "&" is shown as itself, not taken for a mnemonic.
            QCOMPARE(menu->actions().first()->iconText(),
                     QStringLiteral("a&b.tarn  [%1]").arg(QDir::toNativeSeparators(file)));
        }
        QCOMPARE(fx.readConfigFile(QStringLiteral("recent_projects.txt")), (file + QStringLiteral("\n")).toUtf8());
        ScriptedPrompts prompts;
        // A second window starts from disk alone, so this shows that the saved list is also found
        // and read again.
        MainWindow again;
        QCOMPARE(again.recentProjectList(), QStringList{file});
    }

    void deletedRecentEntryAsksNothing()
    {
        MainWindowFixture fx;
        QTemporaryDir dir;
        const QString open = pb::write(pb::twoScreens(), dir.filePath(QStringLiteral("open.tarn")));
        const QString gone = pb::write(pb::twoScreens(), dir.filePath(QStringLiteral("gone.tarn")));
        // Both files still exist when the window reads this list; a path already missing would be
        // dropped on load and never reach the menu.
        fx.writeProgramFile(QStringLiteral("recent_projects.txt"), (gone + '\n' + open + '\n').toUtf8());
        ScriptedPrompts prompts;
        MainWindow w;
        w.onOpenRecentProject(open);
        // Removed only after the window has listed it, so the menu still offers an entry whose
        // file is gone.
        QVERIFY(QFile::remove(gone));
        QMenu *menu = recentMenu(w);
        QAction *entry = nullptr;
        // The entry is found by the file name its text begins with.
        for (QAction *a : menu->actions())
            if (a->text().startsWith(QStringLiteral("gone.tarn")))
                entry = a;
        QVERIFY(entry);
        prompts.asked.clear();
        entry->trigger();
        QCOMPARE(prompts.questions(), 0);
        // One warning names the missing path and the entry leaves the list. No save question comes
        // up, because the open project is not going to be replaced.
        QCOMPARE(prompts.warnings(), QStringList{QStringLiteral("文件不存在|工程文件已移动或删除：\n%1").arg(gone)});
        QCOMPARE(w.recentProjectList(), QStringList{open});
        QCOMPARE(w.projectFilePath(), open);
    }

    void newProjectTypesAndFiles_data()
    {
        QTest::addColumn<QString>("templateId");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("programFont");
        QTest::newRow("hmi") << "hmi"
                             << "hmi" << true;
        // Here the font and the library are not put in the program folder, so the new project must
        // do without both and still raise no warning.
        QTest::newRow("svg") << "svg_basic"
                             << "svg" << false;
        // A template id that begins with "tpl_" gives the type "template".
        QTest::newRow("built-in template") << "tpl_dashboard"
                                           << "template" << true;
        // The prefix is matched with its case: "TPL_x" is not taken for a template and falls back
        // to "hmi", as the empty id below does.
        QTest::newRow("capital TPL_") << "TPL_x"
                                      << "hmi" << true;
        QTest::newRow("empty") << ""
                               << "hmi" << true;
    }
    void newProjectTypesAndFiles()
    {
        QFETCH(QString, templateId);
        QFETCH(QString, type);
        QFETCH(bool, programFont);
        MainWindowFixture fx;
        fx.writeWidgetLibrary();
        if (programFont)
            fx.writeProgramFile(QStringLiteral("fonts/YaHei.ttf"), "font bytes");
        fx.writeProgramFile(QStringLiteral("lua/runtime.lua"), "return {}\n");
        if (programFont)
            fx.writeProgramFile(QStringLiteral("lua/libBrindleHmi.so"), "library bytes");
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        prompts.fillDialog = [&](QDialog *d) {
            auto *dialog = static_cast<NewProjectDialog *>(d);
            // The blanks around the name must be trimmed: folder, file and record below all read
            // "plant".
            dialog->nameEdit()->setText(QStringLiteral(" plant "));
            dialog->locationEdit()->setText(dir.path());
            chooseTemplate(dialog, templateId);
            chooseCustomSize(dialog, 800, 480);
        };
        // In the dark theme too, the new page is drawn as the panel draws it.
        const int theme = DesignerPalette::instance()->theme();
        DesignerPalette::instance()->setTheme(1);
        MainWindow w;
        // Created from the file page, the new project shows the widget page its empty canvas points to.
        QVERIFY(w.ribbonBar() && w.ribbonPage(QStringLiteral("widgets")));
        // Starting on another page makes the switch to the widget page visible; otherwise it might
        // have been current all along.
        w.ribbonBar()->setCurrentPage(w.ribbonPage(QStringLiteral("file")));
        w.onNewProject();
        settle();
        QCOMPARE(w.ribbonBar()->currentIndex(), int(w.ribbonBar()->pages().indexOf(w.ribbonPage(QStringLiteral("widgets")))));
        DesignerPalette::instance()->setTheme(theme);
        QVERIFY(w.isProjectOpen());
        QCOMPARE(w.projectRecord().screens.value(0).bgColor, deviceScreenColor());
        QVERIFY(w.currentScene());
        QCOMPARE(w.currentScene()->backgroundColor(), QColor(deviceScreenColor()));
        // The project gets a folder of its own under the chosen location, and both folder and file
        // carry its name.
        const QString folder = dir.filePath(QStringLiteral("plant"));
        const QString file = folder + QStringLiteral("/plant.tarn");
        QCOMPARE(w.projectFilePath(), file);
        const ProjectData &p = w.projectRecord();
        QCOMPARE(p.name, QStringLiteral("plant"));
        QCOMPARE(p.projectType, type);
        QCOMPARE(p.templateId, templateId);
        QCOMPARE(p.target.width, 800);
        QCOMPARE(p.screens.size(), 1);
        QCOMPARE(p.screens.first().name, QStringLiteral("Screen"));
        QCOMPARE(p.screens.first().width, 800);
        QCOMPARE(p.screens.first().height, 480);
        // The font is named only when its file is in the project.
        QCOMPARE(QFileInfo::exists(folder + QStringLiteral("/fonts/YaHei.ttf")), programFont);
        QCOMPARE(p.font.file, programFont ? QStringLiteral("fonts/YaHei.ttf") : QString());
        // The library lies in the program's lua folder but is expected at the top of the project
        // folder.
        QCOMPARE(QFileInfo::exists(folder + QStringLiteral("/libBrindleHmi.so")), programFont);
        // Either place is accepted for the runtime script; what matters is that it was copied.
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/runtime.lua")) ||
                QFileInfo::exists(folder + QStringLiteral("/lua/runtime.lua")));
        // Reading the file back shows that the name and the font reached the disk and not only the
        // window's record.
        ProjectData stored;
        QVERIFY(loadProjectFile(&stored, file));
        QCOMPARE(stored.name, QStringLiteral("plant"));
        QCOMPARE(stored.font.file, p.font.file);
        QCOMPARE(w.recentProjectList().first(), file);
        QCOMPARE(w.screenTabMap().size(), 1);
        QVERIFY2(prompts.warnings().isEmpty(), qPrintable(prompts.warnings().join(QLatin1Char('\n'))));
    }

    // Every refusal comes before the open project is touched.
    void newProjectRefusalsKeepTheOpenProject_data()
    {
        // In these rows "dir" in the location and "%1" in the template id and the warning stand
        // for the temporary folder, whose path is known only at run time.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("templateId");
        QTest::addColumn<QString>("warning");
        QTest::newRow("separator") << "a/b"
                                   << "dir"
                                   << "hmi"
                                   << "新建失败|工程名称不能包含路径分隔符：a/b";
        QTest::newRow("backslash") << "a\\b"
                                   << "dir"
                                   << "hmi"
                                   << "新建失败|工程名称不能包含路径分隔符：a\\b";
        QTest::newRow("dots") << ".."
                              << "dir"
                              << "hmi"
                              << "新建失败|工程名称不能以点开头或包含“..”：..";
        // The location is empty as well, yet the warning is about the name, so the name is checked
        // first.
        QTest::newRow("leading dot") << ".x"
                                     << ""
                                     << "hmi"
                                     << "新建失败|工程名称不能以点开头或包含“..”：.x";
        QTest::newRow("control") << QStringLiteral("a\tb") << "dir"
                                 << "hmi"
                                 << "新建失败|工程名称不能包含控制字符";
        QTest::newRow("existing folder") << "taken"
                                         << "dir"
                                         << "hmi"
                                         << "新建失败|目录已存在：%1/taken";
        QTest::newRow("missing location") << "x"
                                          << "dir/nowhere"
                                          << "hmi"
                                          << "新建失败|存储路径不存在：%1/nowhere";
        // The template id names a file that does not exist. The text after the colon is left open
        // because the warning is compared only by its start.
        QTest::newRow("bad template") << "x"
                                      << "dir"
                                      << "tpl_file:%1/none.tarn"
                                      << "新建失败|无法加载模板：";
    }
    void newProjectRefusalsKeepTheOpenProject()
    {
        QFETCH(QString, name);
        QFETCH(QString, location);
        QFETCH(QString, templateId);
        QFETCH(QString, warning);
        MainWindowFixture fx;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
        // For example, "dir/nowhere" becomes the temporary path plus "/nowhere", which is also
        // what "%1/nowhere" in the warning turns into. An empty location stays empty.
        location.replace(QStringLiteral("dir"), dir.path());
        templateId.replace(QStringLiteral("%1"), dir.path());
        warning.replace(QStringLiteral("%1"), dir.path());
        ScriptedPrompts prompts;
        MainWindow w;
        const QString file = pb::write(pb::twoScreens(), dir.filePath(QStringLiteral("p.tarn")));
        w.onOpenRecentProject(file);
        settle();
        const ProjectData before = w.projectRecord();
        // The map holds tab pointers, so the later comparison fails if tabs were rebuilt, even
        // with the same keys.
        const QHash<QString, ScreenTab *> tabs = w.screenTabMap();
        // With Discard ready, a save question could not be what stops the creation; the refusal
        // itself has to protect the open project.
        prompts.answers = {QMessageBox::Discard};
        prompts.fillDialog = [&](QDialog *d) {
            auto *dialog = static_cast<NewProjectDialog *>(d);
            dialog->nameEdit()->setText(name);
            dialog->locationEdit()->setText(location);
            chooseTemplate(dialog, templateId);
        };
        w.onNewProject();
        settle();
        QCOMPARE(prompts.warnings().size(), 1);
        QVERIFY2(prompts.warnings().first().startsWith(warning), qPrintable(prompts.warnings().first()));
        QCOMPARE(w.projectRecord(), before);
        QCOMPARE(w.projectFilePath(), file);
        QCOMPARE(w.screenTabMap(), tabs);
        // "taken" was there before, so a refused creation must not leave a half-made project
        // folder behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("taken")});
    }

    void newProjectFromTemplateFile()
    {
        MainWindowFixture fx;
        QTemporaryDir dir;
        ProjectData t = pb::twoScreens();
        t.name = QStringLiteral("template name");
        // A third screen of another type with its own size shows which screens follow the chosen
        // resolution.
        t.screens.append(pb::screen(QStringLiteral("panel"), 2, QStringLiteral("notification_panel"), 300, 150));
        fx.writeProgramFile(QStringLiteral("template/dash.tarn"), QByteArray());
        pb::write(t, fx.program.filePath(QStringLiteral("template/dash.tarn")));
        ScriptedPrompts prompts;
        prompts.fillDialog = [&](QDialog *d) {
            auto *dialog = static_cast<NewProjectDialog *>(d);
            dialog->nameEdit()->setText(QStringLiteral("line2"));
            dialog->locationEdit()->setText(dir.path());
            // The category is chosen first, because the template is then looked up among the rows
            // the list shows. It appears as "dash", the file name without its suffix.
            dialog->categoryList()->setCurrentRow(1);
            dialog->templateList()->setCurrentItem(dialog->templateList()->findItems(QStringLiteral("dash"), Qt::MatchExactly).value(0));
            chooseCustomSize(dialog, 800, 480);
        };
        MainWindow w;
        w.onNewProject();
        settle();
        const ProjectData &p = w.projectRecord();
        QCOMPARE(p.name, QStringLiteral("line2"));
        QCOMPARE(p.projectType, QStringLiteral("template"));
        QVERIFY(p.templateId.startsWith(QStringLiteral("tpl_file:")));
        // The new project gets an id of its own; sharing the template's would make the two
        // indistinguishable by id.
        QVERIFY(p.id != t.id);
        QCOMPARE(p.screens.size(), 3);
        // The first two screens are resized to the chosen 800 by 480, while the notification panel
        // keeps the 300 by 150 it has in the template.
        QCOMPARE(p.screens.at(0).width, 800);
        QCOMPARE(p.screens.at(1).height, 480);
        QCOMPARE(p.screens.at(2).width, 300);
        QCOMPARE(p.screens.at(2).height, 150);
        QCOMPARE(w.screenTabMap().size(), 3);
        // The project file is named after the entered name, with one suffix.
        QCOMPARE(w.projectFilePath(), dir.filePath(QStringLiteral("line2/line2.tarn")));
    }
};

// Supplies main() with an application object, which the widgets need. The moc output is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestProjectLifecycle)
#include "tst_projectlifecycle.moc"
