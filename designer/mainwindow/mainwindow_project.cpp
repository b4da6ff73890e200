// The project life cycle (new, open, save, close), the recent-projects list, the two window
// layouts, names unique over the project, the widget library rescan and the cross-stack undo.
#include "mainwindow/mainwindow.h"

#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/screentab.h"
#include "dialogs/newprojectdialog.h"
#include "docks/projecttreedock.h"
#include "docks/propertypaneldock.h"
#include "docks/screenmanagerdock.h"
#include "events/eventbindingdock.h"
#include "foundation/designerpalette.h"
#include "foundation/notificationtoast.h"
#include "foundation/programenvironment.h"
#include "foundation/prompts.h"
#include "foundation/welcomewidget.h"
#include "model/projectutils.h"
#include "mainwindow/settingspaths.h"
#include "mainwindow/undotracker.h"
#include "mainwindow/workspacelayout.h"
#include "model/compileprojectfile.h"
#include "model/datavariable.h"
#include "model/projectfile.h"
#include "model/projectfolder.h"
#include "ribbon/ribbonbar.h"
#include "ribbon/ribbonbarwidget.h"
#include "variables/gatewaypointdock.h"
#include "widgetlib/actionlibrary.h"
#include "widgetlib/luaruntimefolder.h"
#include "widgetlib/screentyperegistry.h"
#include "widgetlib/widgetlibrary.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QSaveFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QUndoStack>

namespace
{
const QString kProjectFilter = QStringLiteral("FenTarn Projects (*.tarn);;HMI Project (*.tarn)");

// The text is local time in Qt's ISO form, which stops at whole seconds. Creation and update
// stamps both come from here, so they can be compared as text written in one format.
QString nowText()
{
    return ProgramEnvironment::now().toString(Qt::ISODate);
}

} // namespace

// --- save question, save, open, close --------------------------------------------------------

bool MainWindow::isProjectModified() const
{
    // Two sources count as a change: the flag set by markProjectModified and the tracker's undo
    // stacks. Undoing back to the saved state clears only the second, so once the flag is up the
    // project stays modified until markProjectSaved.
    return projectOpen && (unsavedChange || (undoTrackerObject && undoTrackerObject->isModified()));
}

void MainWindow::markProjectModified()
{
    // With the flag already up the title is left alone, so a run of edits refreshes it once.
    if (unsavedChange)
        return;
    unsavedChange = true;
    updateWindowTitle();
}

void MainWindow::commitPendingEdits()
{
    // The editors commit on focus-out; taking the focus away makes the one holding text commit,
    // while the window is whole. The focus returns to it afterwards when it still exists.
    QPointer<QWidget> focused = QApplication::focusWidget();
    // Focus held by another top-level window, or by nothing, is left alone: no editor of this
    // window has text waiting then.
    if (!focused || !(focused->window() == this || isAncestorOf(focused)))
        return;
    // Committing can run slots that delete the editor itself. The QPointer turns null in that
    // case, so the test below does not touch a dead widget. While the window is closing the focus
    // is not given back.
    focused->clearFocus();
    if (focused && !closing)
        focused->setFocus(Qt::OtherFocusReason);
}

// True means the caller may go on and replace or drop the project: nothing was open, nothing had
// changed, the user discarded the changes, or the save succeeded. Cancel and a failed save both
// give false, and callers must then leave the project as it is.
bool MainWindow::maybeSave()
{
    if (!projectOpen)
        return true;
    // The commit has to come before the modified test. Text still sitting in an editor has not
    // reached the project yet, and without this step the question would be skipped and the text
    // lost.
    commitPendingEdits();
    if (!isProjectModified())
        return true;
    const QMessageBox::StandardButton answer =
        Prompts::question(this, tr("关闭工程"), tr("是否保存当前工程的修改？"),
                          QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;
    // onSaveAs returns nothing, so its outcome is read from projectPath. The path is filled only
    // after a successful write, so a cancelled dialog or a failed save leaves it empty and the
    // answer is false.
    if (projectPath.isEmpty()) {
        onSaveAs();
        return !projectPath.isEmpty();
    }
    return saveProjectTo(projectPath);
}

// Writes the project to the path and, only once that has worked, takes the path over as the
// project's own. After a failure the old path and the modified state stay, so the user can try
// again.
bool MainWindow::saveProjectTo(const QString &path)
{
    commitPendingEdits();
    // The open canvases hold newer widgets than the project record, so they are read back before
    // the file is written. The pending edits are committed first because they may still change
    // those canvases.
    syncScenesToProject();
    QString error;
    if (!saveProjectFile(project, path, &error)) {
        Prompts::warning(this, tr("保存失败"), tr("无法保存工程：%1").arg(error));
        return false;
    }
    projectPath = path;
    markProjectSaved();
    // After a save under a new folder the open scenes must look for their files there and no
    // longer in the old one.
    const QString folder = QFileInfo(path).absolutePath();
    for (ScreenTab *tab : std::as_const(screenTabs))
        if (tab->scene())
            tab->scene()->setProjectDir(folder);
    updateWindowTitle();
    addRecentProject(path);
    NotificationToast::showToast(this, tr("工程已保存"), NotificationToast::Success, 3000);
    return true;
}

void MainWindow::onSave()
{
    if (!projectOpen)
        return;
    if (projectPath.isEmpty())
        onSaveAs();
    else
        saveProjectTo(projectPath);
}

// Asks for a file, brings the project's companion files along when it already has a folder, then
// hands over to saveProjectTo. It returns without saving when the dialog is cancelled or the copy
// is refused.
void MainWindow::onSaveAs()
{
    if (!projectOpen)
        return;
    commitPendingEdits();
    const QString base = project.name.isEmpty() ? QStringLiteral("project") : project.name;
    // A name that already ends in ".tarn" is proposed as it is, not with a second suffix.
    const QString fileName =
        base.endsWith(QLatin1String(".tarn"), Qt::CaseInsensitive) ? sanitizeFileName(base) : projectFileName(base);
    // A saved project proposes its own folder; one without a path proposes the current directory
    // of the process.
    const QString folder = projectPath.isEmpty() ? QDir::currentPath() : QFileInfo(projectPath).absolutePath();
    QString answer =
        Prompts::handler()->getSaveFileName(this, tr("另存为"), QDir(folder).filePath(fileName), kProjectFilter);
    if (answer.isEmpty())
        return;
    if (!answer.endsWith(QLatin1String(".tarn"), Qt::CaseInsensitive))
        answer = ensureProjectFileSuffix(answer);
    // The pages find their images, fonts and settings beside the project file, so they move
    // along; a different file of the same name in the new folder refuses the save instead.
    if (!projectPath.isEmpty()) {
        // The copy runs before the save, so when it is refused projectPath still names the old
        // file and the project goes on there. A project that was never saved has no old folder and
        // skips this step.
        const QString oldFolder = QFileInfo(projectPath).absolutePath();
        const QString newFolder = QFileInfo(answer).absolutePath();
        QStringList copied;
        QString error;
        if (!copyProjectFolderFiles(oldFolder, newFolder, &copied, &error)) {
            appendLog(tr("另存为失败：%1").arg(error));
            Prompts::warning(this, tr("保存失败"), tr("无法另存为：%1").arg(error));
            return;
        }
        if (!copied.isEmpty())
            appendLog(
                tr("另存为：已复制 %1 个工程文件到 %2").arg(copied.size()).arg(QDir::toNativeSeparators(newFolder)));
    }
    saveProjectTo(answer);
}

// Replaces the current project without asking about its changes, so callers run maybeSave first.
bool MainWindow::openProjectFile(const QString &path)
{
    // The file is read into a local record. When loading fails, the project on screen and its path
    // are still untouched.
    ProjectData loaded;
    QString error;
    if (!loadProjectFile(&loaded, path, &error)) {
        Prompts::warning(this, tr("打开失败"), tr("无法打开工程：%1").arg(error));
        return false;
    }
    project = loaded;
    // The path is set before the interface is rebuilt, so code running during the rebuild sees the
    // path of the project being loaded and not that of the previous one.
    projectPath = path;
    loadProjectIntoUi();
    setProjectOpen(true);
    addRecentProject(path);
    return true;
}

void MainWindow::onOpenProject()
{
    if (projectOpen && !maybeSave())
        return;
    const QString path = Prompts::handler()->getOpenFileName(this, tr("打开工程"), QString(), kProjectFilter);
    if (path.isEmpty())
        return;
    openProjectFile(path);
}

// Unlike openRecentEntry this does not test whether the file exists; a missing file ends in the
// warning of openProjectFile and the list keeps its entry.
void MainWindow::onOpenRecentProject(const QString &path)
{
    if (path.isEmpty())
        return;
    if (projectOpen && !maybeSave())
        return;
    openProjectFile(path);
}

// Takes the project down in order: tabs first, then undo stacks, then the record and path. The
// scenes are closed while the data they belong to still exists.
void MainWindow::onCloseProject()
{
    if (!projectOpen || !maybeSave())
        return;
    // keys() gives a separate list, so closing a tab may change panelTabs without disturbing the
    // loop.
    const QStringList panels = panelTabs.keys();
    for (const QString &id : panels)
        closeScreenTab(id);
    closeAllScreenTabs();
    clearUndoStacks(true);
    project = ProjectData();
    projectPath.clear();
    if (screenManagerDock)
        screenManagerDock->setScreens({}, {}, {});
    showWelcomeTab();
    // The font is set on the class, not on one scene, so it would otherwise carry over to what is
    // drawn after this project is gone.
    CanvasItem::setProjectFont(QString(), 0, QString());
    setProjectOpen(false);
    updateNotificationPanelActions();
}

// Builds a project in memory with one blank screen and opens its tab. It asks nothing, saves
// nothing and leaves projectOpen to the caller; onNewProject calls it only after its checks have
// passed.
void MainWindow::resetToNewProject()
{
    closeAllScreenTabs();
    clearUndoStacks(true);
    // Copied widgets and the paste counter belong to the project being replaced, so both start
    // afresh.
    clipboardInstances.clear();
    pasteCount = 0;
    project = ProjectData();
    project.id = newUuidText();
    project.createdAt = nowText();
    project.updatedAt = project.createdAt;
    ScreenData screen;
    // The local copy keeps this id after the append, which is why openScreenTab below can still
    // use it.
    screen.id = newUuidText();
    screen.name = QStringLiteral("Screen");
    screen.order = 0;
    screen.bgColor = deviceScreenColor();
    project.screens.append(screen);
    ensureBuiltinVariablesIfProject(&project);
    projectPath.clear();
    // The old id names a screen that no longer exists; it is emptied before the new tab opens.
    activeScreenId.clear();
    if (screenManagerDock)
        screenManagerDock->setScreens(project.screens, {}, {});
    openScreenTab(screen.id);
}

// Brings the project record up to date with the open tabs. Screens without a tab keep the data
// they have, since nothing could have edited them on a canvas. It must run before the record is
// written to disk.
void MainWindow::syncScenesToProject()
{
    for (ScreenData &screen : project.screens)
        if (ScreenTab *tab = screenTabs.value(screen.id))
            tab->saveToScreen(screen);
    // Any open scene that shows the global widgets holds all of them; the first by tab order.
    ScreenTab *source = nullptr;
    // The lowest tab index wins. A page that is not in the central tabs ranks INT_MAX - 1, behind
    // any real tab but still ahead of having no source. With pages at index 3, index 1 and one
    // outside the tabs, the page at index 1 is taken whatever order the map yields them in.
    int sourceIndex = INT_MAX;
    for (auto it = screenTabs.cbegin(); it != screenTabs.cend(); ++it) {
        CanvasScene *scene = it.value()->scene();
        if (!scene || !scene->property("tarnShowsGlobalWidgets").toBool())
            continue;
        const int index = centralTabs ? centralTabs->indexOf(it.value()) : -1;
        const int rank = index < 0 ? INT_MAX - 1 : index;
        if (!source || rank < sourceIndex) {
            source = it.value();
            sourceIndex = rank;
        }
    }
    // When no open scene shows the global widgets, the stored list stays; an empty list here would
    // delete them from the project.
    if (source)
        project.globalWidgets = source->globalInstances();
    syncGlobalWidgetScenesToProject();
    project.updatedAt = nowText();
}

// Copies size, settings and widgets of open notification panels into the screens with the same id.
// Scenes of other kinds are skipped, and a panel whose id matches no screen is ignored.
void MainWindow::syncGlobalWidgetScenesToProject()
{
    for (auto it = screenTabs.cbegin(); it != screenTabs.cend(); ++it) {
        CanvasScene *scene = it.value()->scene();
        if (!scene || scene->kind() != CanvasScene::NotificationPanel)
            continue;
        for (ScreenData &screen : project.screens) {
            if (screen.id != it.key())
                continue;
            screen.width = scene->canvasSize().width();
            screen.height = scene->canvasSize().height();
            screen.screenConfig = scene->panelConfig();
            screen.widgets = scene->screenInstances();
            break;
        }
    }
}

// --- new project -----------------------------------------------------------------------------

void MainWindow::onNewProject()
{
    if (projectOpen && !maybeSave())
        return;
    NewProjectDialog dialog(this);
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.projectName();
    const QString location = dialog.projectLocation();
    const QString templateId = dialog.templateId();
    const int width = dialog.resolutionWidth();
    const int height = dialog.resolutionHeight();
    const auto refuse = [this](const QString &text) { Prompts::warning(this, tr("新建失败"), text); };

    // Everything that can fail is checked before the open project is replaced.
    if (!name.isEmpty()) {
        const QString problem = projectNameProblem(name);
        if (!problem.isEmpty()) {
            refuse(problem);
            return;
        }
    }
    // The template is read now, although it is used only after the reset, because an unreadable
    // one must refuse the request while the old project is still there.
    ProjectData fromTemplate;
    const bool templateFile = templateId.startsWith(QLatin1String("tpl_file:"));
    if (templateFile) {
        QString error;
        // The prefix "tpl_file:" has nine characters, so mid(9) leaves the path:
        // "tpl_file:/t/base.tarn" gives "/t/base.tarn".
        if (!loadProjectFile(&fromTemplate, templateId.mid(9), &error)) {
            refuse(tr("无法加载模板：%1").arg(error));
            return;
        }
    }
    // A folder is made only when both name and location are given. With location "/work" and name
    // "Pump" it is "/work/Pump"; with either missing the project stays in memory without a path.
    const bool withFolder = !location.isEmpty() && !name.isEmpty();
    const QString folder = withFolder ? QDir(location).filePath(name) : QString();
    if (withFolder) {
        // Only the default location is created on demand. Any other location that does not exist
        // is refused by the next test, so a mistyped path does not grow a new directory tree.
        if (!QFileInfo::exists(location) && location == NewProjectDialog::defaultLocation()) {
            if (!QDir().mkpath(location)) {
                refuse(tr("无法创建存储路径：%1").arg(location));
                return;
            }
            appendLog(tr("已创建存储路径：%1").arg(location));
        }
        if (!QFileInfo(location).isDir()) {
            refuse(tr("存储路径不存在：%1").arg(location));
            return;
        }
        if (QFileInfo::exists(folder)) {
            refuse(tr("目录已存在：%1").arg(folder));
            return;
        }
        // Creating the folder comes last among the checks, so an earlier refusal leaves no empty
        // project folder behind. mkdir makes a single level, which is enough because the location
        // is known to be a directory.
        if (!QDir().mkdir(folder)) {
            refuse(tr("无法创建工程目录：%1").arg(folder));
            return;
        }
    }

    resetToNewProject();
    if (!name.isEmpty())
        project.name = name;
    project.templateId = templateId;
    // The template's record replaces the blank one whole, so the values that must belong to the
    // new project are put aside first: its id, its creation time and the entered name. Keeping the
    // template's id would give two projects the same identity.
    if (templateFile) {
        const QString id = project.id;
        const QString createdAt = project.createdAt;
        const QString enteredName = project.name;
        project = fromTemplate;
        project.id = id;
        project.createdAt = createdAt;
        // The folder and file bear the entered name, so the record does too.
        if (!name.isEmpty())
            project.name = enteredName;
        project.templateId = templateId;
        project.projectType = QStringLiteral("template");
        project.target.width = width;
        project.target.height = height;
        for (ScreenData &screen : project.screens) {
            // Screen types with their own canvas keep the size from the template; the others take
            // the chosen resolution.
            if (!ScreenTypeRegistry::instance().info(screen.screenType).hasIndependentCanvas) {
                screen.width = width;
                screen.height = height;
            }
        }
        // The reset has already opened a tab for the blank screen, which the template's record no
        // longer contains, so the interface is loaded again from the new record.
        loadProjectIntoUi();
    } else {
        project.projectType = projectTypeForTemplate(templateId);
        project.target.width = width;
        project.target.height = height;
        if (!project.screens.isEmpty()) {
            project.screens.first().width = width;
            project.screens.first().height = height;
        }
        // The tab was opened by the reset before the resolution was applied, so its scene is
        // resized as well as the stored screen. Otherwise the next sync could bring the old size
        // back.
        for (ScreenTab *tab : std::as_const(screenTabs))
            if (tab->scene())
                tab->scene()->setCanvasSize(width, height);
    }
    // Without a folder projectPath is still empty, so the first save goes through onSaveAs.
    if (!withFolder) {
        setProjectOpen(true);
        showWidgetRibbonPage();
        return;
    }

    // This comes before the file is written and before project.font is read for the canvas further
    // down.
    installDefaultFont(project, folder, ProgramEnvironment::programDir());
    const QString file = QDir(folder).filePath(projectFileName(name));
    QString error;
    // A failed write only warns. The project opens all the same with an empty path, so the next
    // save asks for a place.
    if (saveProjectFile(project, file, &error)) {
        projectPath = file;
        addRecentProject(file);
    } else {
        Prompts::warning(this, tr("保存失败"), tr("无法创建工程文件：%1").arg(error));
    }
    for (ScreenTab *tab : std::as_const(screenTabs))
        if (tab->scene())
            tab->scene()->setProjectDir(folder);
    // The runtime serves the simulation, not the editing, so a failed copy is reported and the
    // project opens anyway.
    if (!deployLuaRuntimeFromProgramDir(folder, ProgramEnvironment::programDir(), &error))
        Prompts::warning(this, tr("部署运行时失败"),
                         tr("拷贝 lua 运行时到工程目录失败：%1\n仿真功能在此工程中可能不可用。").arg(error));
    CanvasItem::setProjectFont(project.font.file, project.font.size, folder);
    const QString library = QDir(ProgramEnvironment::programDir()).filePath(QStringLiteral("lua/libBrindleHmi.so"));
    const QString libraryTarget = QDir(folder).filePath(QStringLiteral("libBrindleHmi.so"));
    // A program folder without the library is passed over, and a copy already in the project
    // folder is kept.
    if (QFileInfo::exists(library) && !QFileInfo::exists(libraryTarget))
        QFile::copy(library, libraryTarget);
    setProjectOpen(true);
    showWidgetRibbonPage();
}

void MainWindow::showWidgetRibbonPage()
{
    // The empty canvas of a new project points the user to the widget page.
    if (ribbon && ribbonPagesById.value(QStringLiteral("widgets")))
        ribbon->setCurrentPage(ribbonPagesById.value(QStringLiteral("widgets")));
}

// --- recent projects -------------------------------------------------------------------------

void MainWindow::loadRecentProjects()
{
    recentProjects.clear();
    // The per-user list comes first; the program folder's is read when there is none yet.
    QString path = userRecentProjectsFilePath();
    if (!QFileInfo(path).isFile())
        path = recentProjectsFilePath();
    recentProjects = readRecentProjectsFile(path);
}

// Writes to the per-user file even when the list was read from the program folder. From the first
// successful save on, the per-user file exists and is the one loaded.
bool MainWindow::saveRecentProjects()
{
    return writeRecentProjectsFile(userRecentProjectsFilePath(), recentProjects);
}

// Builds the menu from scratch, so it has to be called after each change to recentProjects;
// entries are not updated in place.
void MainWindow::rebuildRecentProjectsMenu()
{
    if (!recentProjectsMenu)
        return;
    recentProjectsMenu->clear();
    if (recentProjects.isEmpty()) {
        // The disabled line shows that the list is empty, and without entries there is nothing to
        // clear, so that command is left out.
        recentProjectsMenu->addAction(tr("(空)"))->setEnabled(false);
        return;
    }
    for (const QString &path : std::as_const(recentProjects)) {
        QString label = QStringLiteral("%1  [%2]").arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(path));
        // A menu would take "&" for a mnemonic and hide it.
        label.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *entry = recentProjectsMenu->addAction(label);
        // The path is captured by value. The reference points into recentProjects, which is
        // reordered and shortened long before the entry may be clicked.
        connect(entry, &QAction::triggered, this, [this, path] { openRecentEntry(path); });
    }
    recentProjectsMenu->addSeparator();
    connect(recentProjectsMenu->addAction(tr("清除最近记录")), &QAction::triggered, this,
            &MainWindow::clearRecentProjects);
}

void MainWindow::clearRecentProjects()
{
    recentProjects.clear();
    saveRecentProjects();
    rebuildRecentProjectsMenu();
}

// Moves the project to the front of the list, then stores the list and rebuilds the menu.
void MainWindow::addRecentProject(const QString &path)
{
    if (path.isEmpty())
        return;
    // The absolute form makes a relative and a full spelling of one file the same entry, so
    // removeAll finds the older one and the prepend causes no duplicate.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recentProjects.removeAll(absolute);
    recentProjects.prepend(absolute);
    // With ten entries stored, a new path makes eleven and the oldest, at the end, is dropped.
    // Reopening a listed project keeps the count.
    if (recentProjects.size() > 10)
        recentProjects = recentProjects.mid(0, 10);
    saveRecentProjects();
    rebuildRecentProjectsMenu();
}

void MainWindow::openRecentEntry(const QString &path)
{
    // The existence test comes before the save question, so a dead entry costs the user no
    // decision about the current project. The entry is removed from the list and from the stored
    // file.
    if (!QFileInfo::exists(path)) {
        Prompts::warning(this, tr("文件不存在"), tr("工程文件已移动或删除：\n%1").arg(path));
        recentProjects.removeAll(path);
        saveRecentProjects();
        rebuildRecentProjectsMenu();
        return;
    }
    // No test of projectOpen is needed, as maybeSave answers true when nothing is open.
    if (!maybeSave())
        return;
    openProjectFile(path);
}

// --- layouts ---------------------------------------------------------------------------------

void MainWindow::enterProjectLayout()
{
    collapseRibbonPopup();
    if (ribbon) {
        // Goes to the first visible page, since hidden ones may stand before it.
        for (fenribbon::RibbonPageHandle *page : ribbon->pages())
            if (ribbon->isPageVisible(page)) {
                ribbon->setCurrentPage(page);
                break;
            }
    }
    hideWelcomeTab();
    // The library is rescanned before a screen is opened, so the canvas is built with the current
    // widget types.
    reloadWidgetLibrary();
    // The first screen gets a tab only when none is open. The step below then brings the first
    // screen forward in either case.
    if (screenTabs.isEmpty() && !project.screens.isEmpty())
        openScreenTab(project.screens.first().id);
    if (!project.screens.isEmpty())
        activateScreenTab(project.screens.first().id);
    for (QDockWidget *dock :
         {static_cast<QDockWidget *>(screenManagerDock), static_cast<QDockWidget *>(projectTreeDock),
          static_cast<QDockWidget *>(propertyPanelDock), logDock})
        if (dock)
            dock->show();
    if (gatewayPointDock)
        gatewayPointDock->hide();
    // The docks have just been shown or hidden. Arranging them waits for the next turn of the
    // event loop, when those changes have been handled.
    QTimer::singleShot(0, this, &MainWindow::applyProjectDockLayout);
}

void MainWindow::enterWelcomeLayout()
{
    if (workspaceLayout)
        workspaceLayout->applyWelcomeLayout();
}

void MainWindow::hideWelcomeTab()
{
    if (!centralTabs)
        return;
    // Leaves the welcome page at once; it stands at index 0, so index 1 is the first page after
    // it. With a single tab there is nowhere to go yet, and the timer below sets the page.
    if (centralTabs->count() > 1)
        centralTabs->setCurrentIndex(1);
    QTimer::singleShot(0, this, [this] {
        // Tested again because the project may have been closed before the timer fires; the
        // welcome page must then stay.
        if (!projectOpen || !centralTabs || !welcomeWidget)
            return;
        const int index = centralTabs->indexOf(welcomeWidget);
        if (index < 0)
            return;
        // removeTab does not delete the page, so showWelcomeTab can insert the same widget again
        // later.
        centralTabs->removeTab(index);
        if (centralTabs->count() > 0)
            centralTabs->setCurrentIndex(0);
    });
}

void MainWindow::showWelcomeTab()
{
    if (!centralTabs || !welcomeWidget)
        return;
    // The page is inserted only when it is absent, so repeated calls do not add a second tab.
    // Clearing its right-hand button takes away the close button there.
    if (centralTabs->indexOf(welcomeWidget) < 0) {
        const int index = centralTabs->insertTab(0, welcomeWidget, tr("欢迎"));
        centralTabs->tabBar()->setTabButton(index, QTabBar::RightSide, nullptr);
    }
    if (centralTabs->count() > 0)
        centralTabs->setCurrentIndex(0);
}

void MainWindow::applyProjectDockLayout()
{
    // This runs from a timer, so the project may be gone by now.
    if (!projectOpen)
        return;
    // A dock that is hidden or floating is left as the user has it. Moving a floating one into an
    // area would dock it again.
    const auto placed = [](QDockWidget *dock) { return dock && dock->isVisible() && !dock->isFloating(); };
    QDockWidget *screens = screenManagerDock;
    QDockWidget *tree = projectTreeDock;
    QDockWidget *properties = propertyPanelDock;
    QDockWidget *events = eventBindingDock;
    if (placed(screens) && placed(tree)) {
        // A dock already in its area is not added again, which would disturb its place there. The
        // split then puts the tree below the screen list.
        if (dockWidgetArea(screens) != Qt::LeftDockWidgetArea)
            addDockWidget(Qt::LeftDockWidgetArea, screens);
        splitDockWidget(screens, tree, Qt::Vertical);
        tree->raise();
    }
    if (placed(properties) && dockWidgetArea(properties) != Qt::RightDockWidgetArea)
        addDockWidget(Qt::RightDockWidgetArea, properties);
    for (QDockWidget *dock : {logDock, events})
        if (placed(dock) && dockWidgetArea(dock) != Qt::BottomDockWidgetArea)
            addDockWidget(Qt::BottomDockWidgetArea, dock);
    // Sizes come after the moves because resizeDocks works on docks in their final areas. Qt
    // treats the numbers as wishes and fits them to the window and to minimum sizes; 180 and 360
    // below ask for a tree twice as high as the screen list.
    if (placed(screens) && placed(properties))
        resizeDocks({screens, properties}, {220, 360}, Qt::Horizontal);
    if (placed(screens) && placed(tree))
        resizeDocks({screens, tree}, {180, 360}, Qt::Vertical);
    if (placed(events) && placed(logDock))
        resizeDocks({events, logDock}, {100, 100}, Qt::Horizontal);
    markDockTabBars(this, ribbon ? ribbon->widget() : nullptr, centralTabs);
    // The marks are the only thing here that the style sheet reads: the tab bars take them up,
    // the rest of the window (ten thousand tree cards in a big project) is polished already.
    const QList<QTabBar *> bars = findChildren<QTabBar *>();
    for (QTabBar *bar : bars)
        repolishWidgetTree(bar);
}

// --- names and the library -------------------------------------------------------------------

QSet<QString> MainWindow::takenInstanceNames()
{
    QSet<QString> taken;
    const auto add = [&taken](const QList<WidgetInstance> &list) {
        for (const WidgetInstance &w : list)
            if (!w.name.isEmpty())
                taken.insert(w.name);
    };
    add(project.globalWidgets);
    for (const ScreenData &screen : std::as_const(project.screens)) {
        // An open screen is read from its scene, because widgets added or renamed there reach the
        // stored screen only at the next sync. Closed screens have just the stored list.
        ScreenTab *tab = screenTabs.value(screen.id);
        if (tab && tab->scene())
            add(tab->scene()->instances());
        else
            add(screen.widgets);
    }
    return taken;
}

QString MainWindow::makeUniqueInstanceName(const QString &wanted)
{
    return makeUniqueInstanceNames({wanted}).value(0);
}

// Each wish is cleaned first and then matched against the project's names. The result has the same
// length and order as the input, so callers can pair them by index.
QStringList MainWindow::makeUniqueInstanceNames(const QStringList &wanted)
{
    // The project's names are gathered once for the whole list.
    const QSet<QString> taken = takenInstanceNames();
    QStringList names;
    names.reserve(wanted.size());
    for (const QString &w : wanted)
        names.append(firstFreeName(cleanInstanceName(w), taken));
    return names;
}

// Names the nameless widgets in the stored record. It does not look at open scenes, so it belongs
// where the record is the current state, such as before the scenes are built from it.
void MainWindow::fillMissingInstanceNames()
{
    // All existing names are gathered before the first one is given out. Otherwise a widget on the
    // first screen could take a name that a later screen already uses.
    QSet<QString> taken;
    for (const WidgetInstance &w : std::as_const(project.globalWidgets))
        if (!w.name.isEmpty())
            taken.insert(w.name);
    for (const ScreenData &screen : std::as_const(project.screens))
        for (const WidgetInstance &w : screen.widgets)
            if (!w.name.isEmpty())
                taken.insert(w.name);
    QHash<QString, QString> names;
    // When the library lists an id twice, the first entry supplies the name.
    for (const WidgetMeta &meta : std::as_const(widgetLibrary))
        if (!names.contains(meta.id))
            names.insert(meta.id, meta.name);
    const auto fill = [&](WidgetInstance &w) {
        if (!w.name.isEmpty())
            return;
        // The base is the library's name for the type, or the widget id when the type is unknown.
        // If that is empty too, "widget" is used.
        QString base = names.contains(w.widgetId) ? names.value(w.widgetId) : w.widgetId;
        if (base.isEmpty())
            base = QStringLiteral("widget");
        w.name = firstFreeName(base, taken);
        // The new name counts as taken at once, so two nameless widgets of the same type end up
        // with different names.
        taken.insert(w.name);
    };
    for (ScreenData &screen : project.screens)
        for (WidgetInstance &w : screen.widgets)
            fill(w);
    for (WidgetInstance &w : project.globalWidgets)
        fill(w);
}

void MainWindow::reloadWidgetLibrary()
{
    const QString programDir = ProgramEnvironment::programDir();
    const QList<WidgetMeta> scanned = scanWidgetLibrary(widgetLibraryDir(programDir));
    const auto typesOf = [](const QList<WidgetMeta> &list) {
        QStringList ids;
        // The line breaks keep the parts apart: without them "ab" + "c" and "a" + "bc" would look
        // the same. The list keeps its order, so types that merely changed places count as a
        // change too.
        for (const WidgetMeta &meta : list)
            ids.append(meta.id + QLatin1Char('\n') + meta.name + QLatin1Char('\n') + meta.category);
        return ids;
    };
    // Must be worked out before widgetLibrary is overwritten, as it compares the scan with the
    // previous library.
    const bool typesChanged = typesOf(scanned) != typesOf(widgetLibrary);
    widgetLibrary = scanned;
    // Done on each reload, since details outside the compared id, name and category may have
    // changed. Only the costlier rebuild of commands and ribbon depends on the comparison.
    applyWidgetLibrary();
    if (eventBindingDock)
        eventBindingDock->setActionModules(scanActionLibrary(actionLibraryDir(programDir)));
    if (typesChanged) {
        // The insert commands and the ribbon's widget catalogue list the types.
        rebuildWidgetInsertActions();
        loadRibbonConfig(QStringLiteral("fentarn.json"));
        applyRibbonIcons(ribbonIconsConfig, ribbonIconTheme);
        addCommandActionsToWindow();
    }
}

// --- undo and redo ---------------------------------------------------------------------------

void MainWindow::trackUndoStack(QUndoStack *stack, const QString &screenId)
{
    if (undoTrackerObject)
        undoTrackerObject->track(stack, screenId);
}

// With true, the project's own stack is handed to the tracker as the one to keep; with false, none
// is named.
void MainWindow::clearUndoStacks(bool keepProjectStack)
{
    if (undoTrackerObject)
        undoTrackerObject->clearAll(keepProjectStack ? projectUndoStack : nullptr);
}

// Resets both sources that isProjectModified looks at. Clearing just one would leave the project
// marked as changed right after a save.
void MainWindow::markProjectSaved()
{
    unsavedChange = false;
    if (undoTrackerObject)
        undoTrackerObject->markClean();
    updateWindowTitle();
}

void MainWindow::updateUndoActions()
{
    // During shutdown stacks may still send signals while the window is being taken down, so the
    // actions are no longer touched.
    if (closing)
        return;
    // The tracker picks the stack whose step is next over all screens, so the button and its tip
    // describe what onUndo will act on. A null pointer means there is no step and disables the
    // action.
    QUndoStack *undoStack = undoTrackerObject ? undoTrackerObject->nextUndoStack() : nullptr;
    QUndoStack *redoStack = undoTrackerObject ? undoTrackerObject->nextRedoStack() : nullptr;
    if (undoAction) {
        undoAction->setEnabled(undoStack);
        undoAction->setToolTip(undoStack ? tr("撤销：%1").arg(undoStack->undoText()) : tr("撤销"));
    }
    if (redoAction) {
        redoAction->setEnabled(redoStack);
        redoAction->setToolTip(redoStack ? tr("重做：%1").arg(redoStack->redoText()) : tr("重做"));
    }
}

void MainWindow::onUndo()
{
    if (undoTrackerObject)
        undoTrackerObject->undo();
}

void MainWindow::onRedo()
{
    if (undoTrackerObject)
        undoTrackerObject->redo();
}
