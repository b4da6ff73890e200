// The hidden legacy menus that own every command action, the action registry and the widget
// insert actions.
#include "mainwindow/mainwindow.h"

#include "canvas/canvasscene.h"
#include "canvas/canvasview.h"
#include "foundation/designerpalette.h"
#include "mainwindow/themedicon.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

// Builds the window's command actions inside menus, wires them to their slots and offers them by
// text id to the rest of the window. buildMenusAndRibbon drives it: the builders fill the action
// members first, then the connections are made, and last the ribbon is loaded and the actions are
// put on the window. createAction connects the log before a command's own slot is connected, so
// the log line comes first. Insert actions live in three maps that share the key "insertWidget."
// plus the widget id, and are rebuilt from widgetLibrary. The hidden bar is created at its first
// request and belongs to the window.
QMenuBar *MainWindow::legacyMenuBar()
{
    if (!legacyBar) {
        legacyBar = new QMenuBar(this);
        legacyBar->setObjectName(QStringLiteral("legacyMenuBar"));
        legacyBar->hide();
    }
    return legacyBar;
}

// The parent owns the action and the menu merely lists it, so a null menu is fine and gives an
// action outside the menus. Slots run in the order they were connected, so callers that connect
// their command to the result get the log line written before the command runs.
QAction *MainWindow::createAction(QWidget *parentWindow, QMenu *menu, const QString &text, const QKeySequence &shortcut,
                                  bool checkable, bool checked)
{
    auto *action = new QAction(text, parentWindow);
    // QKeySequence() means no shortcut. A standard key such as SaveAs also turns into an empty
    // sequence on a platform that has no binding for it, and the action is then left without keys.
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    if (checkable) {
        // The starting state is set before anything is connected, and setChecked emits toggled but
        // not triggered, so building the menus neither logs nor runs a command.
        action->setCheckable(true);
        action->setChecked(checked);
    }
    // Because triggered is used and not toggled, only a user's choice is logged; code that calls
    // setChecked leaves no line. The captured action is the sender itself, so it is alive whenever
    // the lambda runs.
    connect(action, &QAction::triggered, this, [this, action](bool on) { logMenuOperation(action, on); });
    if (menu)
        menu->addAction(action);
    return action;
}

// The text is read at the moment of the click, so the line follows a label that was changed after
// creation. For a checkable action the flag is the state after the click: switching grid snapping
// on logs "菜单操作：网格对齐（开启）".
void MainWindow::logMenuOperation(QAction *action, bool checked)
{
    if (!action)
        return;
    // text() returns a copy, so stripping the mnemonic marks leaves the action's own label alone.
    const QString text = action->text().remove(QLatin1Char('&'));
    if (action->isCheckable())
        appendLog(tr("菜单操作：%1（%2）").arg(text, checked ? tr("开启") : tr("关闭")));
    else
        appendLog(tr("菜单操作：%1").arg(text));
}

// The order matters: connect on a null action only prints a warning and wires nothing, so each
// builder has to run before the connections that use its members.
void MainWindow::buildMenusAndRibbon()
{
    buildFileMenu();
    // The menu must exist before rebuildWidgetInsertActions, which makes no insert actions while
    // widgetMenu is null.
    widgetMenu = new QMenu(tr("控件(&W)"), this);
    legacyMenuBar()->addMenu(widgetMenu);
    rebuildWidgetInsertActions();
    buildEditMenu();
    buildViewMenu();
    buildRunMenu();
    themeComboBox = nullptr;
    // These two bypass createAction, so they sit in no menu and write no menu line to the log;
    // they are reached through their ids in ribbonActions().
    userManagementAction = new QAction(tr("用户管理"), this);
    alarmAndEventAction = new QAction(tr("报警与事件"), this);
    // The slots in this table take no arguments, so the checked flag of triggered is dropped on
    // the way. A new plain command needs one more row here, with its action created above this
    // point.
    const QList<QPair<QAction *, void (MainWindow::*)()>> commands = {
        {projectPropertiesAction, &MainWindow::onProjectProperties},
        {communicationAction, &MainWindow::onCommunication},
        {screenSaverSettingsAction, &MainWindow::onScreenSaverSettings},
        {snapGridAction, &MainWindow::onToggleSnapGrid},
        {snapObjectsAction, &MainWindow::onToggleSnapObjects},
        {snapProximityAction, &MainWindow::onToggleSnapProximity},
        {showGridAction, &MainWindow::onToggleShowGrid},
        {gridSizeAction, &MainWindow::onSetGridSize},
        {switchZhCnAction, &MainWindow::onSwitchToZhCN},
        {switchEnAction, &MainWindow::onSwitchToEn},
        {userManagementAction, &MainWindow::onUserManagement},
        {alarmAndEventAction, &MainWindow::onAlarmAndEvent},
    };
    for (const auto &command : commands)
        connect(command.first, &QAction::triggered, this, command.second);
    connect(newProjectAction, &QAction::triggered, this, &MainWindow::onNewProject);
    connect(openProjectAction, &QAction::triggered, this, &MainWindow::onOpenProject);
    connect(closeProjectAction, &QAction::triggered, this, &MainWindow::onCloseProject);
    connect(saveAction, &QAction::triggered, this, &MainWindow::onSave);
    connect(saveAsAction, &QAction::triggered, this, &MainWindow::onSaveAs);
    connect(undoAction, &QAction::triggered, this, &MainWindow::onUndo);
    connect(redoAction, &QAction::triggered, this, &MainWindow::onRedo);
    // toggled, unlike triggered, also fires when code changes the check mark, so the scenes follow
    // either way, and the new state arrives as the argument.
    connect(showElementIdAction, &QAction::toggled, this, &MainWindow::setShowItemNamesInScenes);
    connect(showTouchAreaAction, &QAction::toggled, this, &MainWindow::setShowItemOutlinesInScenes);
    // The view is looked up at each click, as the current tab may have changed since the menus
    // were built. With no canvas view in front, the three zoom commands do nothing.
    connect(zoomInAction, &QAction::triggered, this, [this] {
        if (CanvasView *view = currentCanvasView())
            view->zoomIn();
    });
    connect(zoomOutAction, &QAction::triggered, this, [this] {
        if (CanvasView *view = currentCanvasView())
            view->zoomOut();
    });
    connect(zoomResetAction, &QAction::triggered, this, [this] {
        if (CanvasView *view = currentCanvasView())
            view->resetTransform();
    });
    // By now each action that ribbonActions() lists has been created. Moving this call or the next
    // one above the builders would hand out null entries.
    loadRibbonConfig(QStringLiteral("fentarn.json"));
    addCommandActionsToWindow();
}

// Takes its list from ribbonActions(), so a command left out of that map gets no window-wide keys
// even if createAction gave it a shortcut. Insert actions made by a later rebuild are not added
// here, and they carry no shortcut that would need it.
void MainWindow::addCommandActionsToWindow()
{
    // The legacy bar is hidden and a ribbon button is hidden with its page, so neither would
    // deliver a shortcut; on the window every command's keys work whatever page is shown.
    const QHash<QString, QAction *> actions = ribbonActions();
    // addAction does not take ownership; an action stays with the parent it was created with, and
    // deleting it takes it off the window too.
    for (auto it = actions.cbegin(); it != actions.cend(); ++it)
        if (it.value())
            addAction(it.value());
}

void MainWindow::buildFileMenu()
{
    fileMenu = new QMenu(tr("文件(&F)"), this);
    fileMenu->setFont(font());
    newProjectAction = createAction(this, fileMenu, tr("新建工程"), QKeySequence::New, false, false);
    newBindingSampleAction = createAction(this, fileMenu, tr("新建端到端样例工程"), QKeySequence(), false, false);
    openProjectAction = createAction(this, fileMenu, tr("打开工程"), QKeySequence::Open, false, false);
    closeProjectAction = createAction(this, fileMenu, tr("关闭工程"), QKeySequence(), false, false);
    fileMenu->addSeparator();
    saveAction = createAction(this, fileMenu, tr("保存"), QKeySequence::Save, false, false);
    saveAsAction = createAction(this, fileMenu, tr("另存为"), QKeySequence::SaveAs, false, false);
    fileMenu->addSeparator();
    projectPropertiesAction = createAction(this, fileMenu, tr("工程属性"), QKeySequence(), false, false);
    communicationAction = createAction(this, fileMenu, tr("通信"), QKeySequence(), false, false);
    firmwareUpgradeAction = createAction(this, fileMenu, tr("固件升级"), QKeySequence(), false, false);
    screenSaverSettingsAction = createAction(this, fileMenu, tr("屏保设置"), QKeySequence(), false, false);
    recentProjectsMenu = new QMenu(tr("最近打开工程"), this);
    rebuildRecentProjectsMenu();
    fileMenu->addSeparator();
    exitAction = createAction(this, fileMenu, tr("退出"), QKeySequence(QStringLiteral("Alt+F4")), false, false);
    // Exit is wired here and not beside the other file commands in buildMenusAndRibbon.
    // createAction has already connected the log, so the exit line is written before onExit runs.
    connect(exitAction, &QAction::triggered, this, &MainWindow::onExit);
}

// Submenus made with editMenu->addMenu belong to editMenu, while the actions in them belong to the
// window. Removing a submenu therefore leaves its actions, and the pointers to them, valid.
void MainWindow::buildEditMenu()
{
    editMenu = new QMenu(tr("编辑(&E)"), this);
    editMenu->setFont(font());
    undoAction = createAction(this, editMenu, tr("撤销"), QKeySequence::Undo, false, false);
    // The key passed here is short-lived: setShortcuts below replaces the whole list. The shortcut
    // context set by createAction stays.
    redoAction = createAction(this, editMenu, tr("重做"), QKeySequence::Redo, false, false);
    // Both spellings users know from other editors.
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    editMenu->addSeparator();
    // These are window-wide shortcuts, yet an editable Qt text field with the focus claims such
    // editing keys first, so Ctrl+C in a text field copies its text and does not trigger this
    // command.
    cutAction = createAction(this, editMenu, tr("剪切"), QKeySequence::Cut, false, false);
    copyAction = createAction(this, editMenu, tr("复制"), QKeySequence::Copy, false, false);
    pasteAction = createAction(this, editMenu, tr("粘贴"), QKeySequence::Paste, false, false);
    deleteAction = createAction(this, editMenu, tr("删除"), QKeySequence::Delete, false, false);
    selectAllAction = createAction(this, editMenu, tr("全选"), QKeySequence::SelectAll, false, false);
    editMenu->addSeparator();

    alignMenu = editMenu->addMenu(tr("对齐方式"));
    alignMenu->setFont(font());
    alignLeftAction = createAction(this, alignMenu, tr("左对齐"), QKeySequence(), false, false);
    alignRightAction = createAction(this, alignMenu, tr("右对齐"), QKeySequence(), false, false);
    alignTopAction = createAction(this, alignMenu, tr("顶部对齐"), QKeySequence(), false, false);
    alignBottomAction = createAction(this, alignMenu, tr("底部对齐"), QKeySequence(), false, false);
    alignVCenterAction = createAction(this, alignMenu, tr("垂直居中对齐"), QKeySequence(), false, false);
    alignHCenterAction = createAction(this, alignMenu, tr("水平居中对齐"), QKeySequence(), false, false);
    alignMenu->addSeparator();
    alignJustifyHAction = createAction(this, alignMenu, tr("水平等距"), QKeySequence(), false, false);
    alignJustifyVAction = createAction(this, alignMenu, tr("垂直等距"), QKeySequence(), false, false);

    orderMenu = editMenu->addMenu(tr("层级顺序"));
    orderMenu->setFont(font());
    // Shift marks the jump to the end of the stack: Ctrl+Shift+] brings to the front and Ctrl+]
    // moves one step up, with [ doing the same downwards.
    moveToFrontAction = createAction(this, orderMenu, tr("置顶"),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight), false, false);
    moveToBackAction = createAction(this, orderMenu, tr("置底"),
                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft), false, false);
    orderMenu->addSeparator();
    moveForwardAction =
        createAction(this, orderMenu, tr("上移"), QKeySequence(Qt::CTRL | Qt::Key_BracketRight), false, false);
    moveBackwardAction =
        createAction(this, orderMenu, tr("下移"), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), false, false);

    groupAction = createAction(this, editMenu, tr("组合"), QKeySequence(Qt::CTRL | Qt::Key_G), false, false);
    ungroupAction =
        createAction(this, editMenu, tr("取消组合"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), false, false);
    editMenu->addSeparator();

    const QColor accent = DesignerPalette::instance()->color(QStringLiteral("accent"));
    snapMenu = editMenu->addMenu(tr("吸附"));
    snapMenu->setFont(font());
    snapMenu->setIcon(themedIcon(QStringLiteral("magnet"), accent));
    // The snap actions start checked and the grid starts unchecked. No toggle slot runs for these
    // starting values, so changing a default here moves only the check mark, and the setting
    // behind it has to be changed along with it.
    snapGridAction = createAction(this, snapMenu, tr("网格对齐"), QKeySequence(), true, true);
    snapObjectsAction = createAction(this, snapMenu, tr("方向对齐"), QKeySequence(), true, true);
    snapProximityAction = createAction(this, snapMenu, tr("靠近吸附"), QKeySequence(), true, true);

    gridMenu = editMenu->addMenu(tr("网格"));
    gridMenu->setFont(font());
    gridMenu->setIcon(themedIcon(QStringLiteral("border-all"), accent));
    showGridAction = createAction(this, gridMenu, tr("显示网格"), QKeySequence(), true, false);
    gridSizeAction = createAction(this, gridMenu, tr("设置网格大小..."), QKeySequence(), false, false);
    editMenu->addSeparator();

    languageMenu = editMenu->addMenu(tr("语言"));
    languageMenu->setFont(font());
    languageMenu->setIcon(themedIcon(QStringLiteral("language"), accent));
    switchZhCnAction = createAction(this, languageMenu, tr("简体中文"), QKeySequence(), false, false);
    switchEnAction = createAction(this, languageMenu, tr("English"), QKeySequence(), false, false);
    editMenu->addSeparator();

    collapseRibbonAction = createAction(this, editMenu, tr("最小化功能区"), QKeySequence(), true, false);
    collapseRibbonAction->setIcon(themedIcon(QStringLiteral("chevron-up"), Qt::black));
    // Connected after creation and to toggled, so building the menu does not touch the ribbon,
    // while a later setChecked from code minimizes or restores it just as a click does.
    connect(collapseRibbonAction, &QAction::toggled, this, &MainWindow::setRibbonMinimized);

    globalWidgetMenu = editMenu->addMenu(tr("全局控件"));
    globalWidgetMenu->setFont(font());
    addNotificationPanelAction = createAction(this, globalWidgetMenu, tr("添加下拉屏"), QKeySequence(), false, false);
    addNotificationPanelAction->setIcon(themedIcon(QStringLiteral("square-plus"), accent));
    notificationPanelAction = createAction(this, globalWidgetMenu, tr("下拉屏配置..."), QKeySequence(), false, false);
    notificationPanelAction->setIcon(themedIcon(QStringLiteral("file-half-dashed"), accent));
    removeNotificationPanelAction =
        createAction(this, globalWidgetMenu, tr("删除下拉屏"), QKeySequence(), false, false);
    removeNotificationPanelAction->setIcon(themedIcon(QStringLiteral("trash-can"), accent));
    // Needs all three panel actions above to exist.
    updateNotificationPanelActions();
    // Hides only the submenu's entry in the edit menu. The actions inside keep their own state and
    // can still be triggered through their ids.
    globalWidgetMenu->menuAction()->setVisible(false);
    editMenu->addSeparator();
    legacyMenuBar()->addMenu(editMenu);
}

void MainWindow::buildViewMenu()
{
    viewMenu = new QMenu(tr("视图(&V)"), this);
    zoomInAction = createAction(this, viewMenu, tr("放大"), QKeySequence(Qt::CTRL | Qt::Key_Plus), false, false);
    zoomOutAction = createAction(this, viewMenu, tr("缩小"), QKeySequence(Qt::CTRL | Qt::Key_Minus), false, false);
    zoomResetAction = createAction(this, viewMenu, tr("原始大小"), QKeySequence(Qt::CTRL | Qt::Key_0), false, false);
    viewMenu->addSeparator();
    showElementIdAction = createAction(this, viewMenu, tr("显示元件ID"), QKeySequence(), true, false);
    showTouchAreaAction = createAction(this, viewMenu, tr("显示触控区域"), QKeySequence(), true, false);
    legacyMenuBar()->addMenu(viewMenu);
}

// The run commands use bare function keys, F5 to F8. They work from anywhere in the window only
// once addCommandActionsToWindow has added them to it.
void MainWindow::buildRunMenu()
{
    runMenu = new QMenu(tr("运行(&R)"), this);
    startRunAction = createAction(this, runMenu, tr("预览运行"), QKeySequence(Qt::Key_F5), false, false);
    stopRunAction = createAction(this, runMenu, tr("停止运行"), QKeySequence(Qt::Key_F6), false, false);
    runMenu->addSeparator();
    compileProjectAction = createAction(this, runMenu, tr("编译工程"), QKeySequence(Qt::Key_F7), false, false);
    runMenu->addSeparator();
    uploadAction = createAction(this, runMenu, tr("下装工程"), QKeySequence(Qt::Key_F8), false, false);
}

// Builds a fresh map on each call, so changing the result does not alter the window's own set.
// Called before the builders have run, it holds null or unset entries. The ids are plain text
// keys, so renaming one means changing whatever looks it up.
QHash<QString, QAction *> MainWindow::ribbonActions() const
{
    QHash<QString, QAction *> actions = {
        {QStringLiteral("newProject"), newProjectAction},
        {QStringLiteral("newBindingSample"), newBindingSampleAction},
        {QStringLiteral("openProject"), openProjectAction},
        {QStringLiteral("closeProject"), closeProjectAction},
        {QStringLiteral("save"), saveAction},
        {QStringLiteral("saveAs"), saveAsAction},
        {QStringLiteral("projectProperties"), projectPropertiesAction},
        {QStringLiteral("communication"), communicationAction},
        {QStringLiteral("firmwareUpgrade"), firmwareUpgradeAction},
        {QStringLiteral("screenSaverSettings"), screenSaverSettingsAction},
        {QStringLiteral("exit"), exitAction},
        {QStringLiteral("undo"), undoAction},
        {QStringLiteral("redo"), redoAction},
        {QStringLiteral("cut"), cutAction},
        {QStringLiteral("copy"), copyAction},
        {QStringLiteral("paste"), pasteAction},
        {QStringLiteral("delete"), deleteAction},
        {QStringLiteral("selectAll"), selectAllAction},
        {QStringLiteral("group"), groupAction},
        {QStringLiteral("ungroup"), ungroupAction},
        {QStringLiteral("collapseRibbon"), collapseRibbonAction},
        {QStringLiteral("alignLeft"), alignLeftAction},
        {QStringLiteral("alignRight"), alignRightAction},
        {QStringLiteral("alignTop"), alignTopAction},
        {QStringLiteral("alignBottom"), alignBottomAction},
        {QStringLiteral("alignVCenter"), alignVCenterAction},
        {QStringLiteral("alignHCenter"), alignHCenterAction},
        {QStringLiteral("alignJustifyH"), alignJustifyHAction},
        {QStringLiteral("alignJustifyV"), alignJustifyVAction},
        {QStringLiteral("moveToFront"), moveToFrontAction},
        {QStringLiteral("moveToBack"), moveToBackAction},
        {QStringLiteral("moveForward"), moveForwardAction},
        {QStringLiteral("moveBackward"), moveBackwardAction},
        {QStringLiteral("snapGrid"), snapGridAction},
        {QStringLiteral("snapObjects"), snapObjectsAction},
        {QStringLiteral("snapProximity"), snapProximityAction},
        {QStringLiteral("showGrid"), showGridAction},
        {QStringLiteral("gridSize"), gridSizeAction},
        {QStringLiteral("switchZhCn"), switchZhCnAction},
        {QStringLiteral("switchEn"), switchEnAction},
        {QStringLiteral("notificationPanel"), notificationPanelAction},
        {QStringLiteral("addNotificationPanel"), addNotificationPanelAction},
        {QStringLiteral("removeNotificationPanel"), removeNotificationPanelAction},
        {QStringLiteral("startRun"), startRunAction},
        {QStringLiteral("stopRun"), stopRunAction},
        {QStringLiteral("compileProject"), compileProjectAction},
        {QStringLiteral("upload"), uploadAction},
        {QStringLiteral("zoomIn"), zoomInAction},
        {QStringLiteral("zoomOut"), zoomOutAction},
        {QStringLiteral("zoomReset"), zoomResetAction},
        {QStringLiteral("showElementId"), showElementIdAction},
        {QStringLiteral("showTouchArea"), showTouchAreaAction},
        {QStringLiteral("userManagement"), userManagementAction},
        {QStringLiteral("alarmAndEvent"), alarmAndEventAction},
    };
    // The "insertWidget." prefix keeps these ids apart from the commands above; insert would
    // silently replace an entry with an equal key.
    for (auto it = widgetInsertActions.cbegin(); it != widgetInsertActions.cend(); ++it)
        actions.insert(it.key(), it.value());
    return actions;
}

// The old actions are deleted at once, so pointers taken earlier from ribbonActions() dangle after
// this call and the map has to be fetched again. For the same reason this must not run from inside
// the triggered signal of an insert action.
void MainWindow::rebuildWidgetInsertActions()
{
    for (QAction *action : std::as_const(widgetInsertActions)) {
        if (widgetMenu)
            widgetMenu->removeAction(action);
        delete action;
    }
    // The maps are emptied before the check for the menu, so even the early return leaves no
    // deleted action in them.
    widgetInsertActions.clear();
    widgetInsertNames.clear();
    widgetInsertIcons.clear();
    if (!widgetMenu)
        return;
    for (const WidgetMeta &meta : std::as_const(widgetLibrary)) {
        // Screen types and widgets hidden from the toolbox get no insert action, and an entry
        // without an id could not be addressed.
        if (meta.id.isEmpty() || meta.isScreenTypeWidget || meta.hideInWidgetToolbox)
            continue;
        const QString id = QStringLiteral("insertWidget.") + meta.id;
        // The first entry with an id wins. A second one would replace the first in the map while
        // both stayed in the menu.
        if (widgetInsertActions.contains(id))
            continue;
        // Made without createAction, so there is no menu line in the log;
        // insertWidgetIntoCurrentScreen reports the outcome instead. The action has no text until
        // the retranslation at the end.
        auto *action = new QAction(this);
        widgetMenu->addAction(action);
        widgetInsertActions.insert(id, action);
        widgetInsertNames.insert(id, meta.name);
        widgetInsertIcons.insert(id, meta.icon);
        // The lambda outlives the loop and perhaps the library entry, so it holds its own copy of
        // the id. The label is read at the click, which puts the current language in the log.
        const QString widgetId = meta.id;
        connect(action, &QAction::triggered, this,
                [this, action, widgetId] { insertWidgetIntoCurrentScreen(widgetId, action->text()); });
    }
    retranslateWidgetInsertActions();
}

// Translates from the stored source name and never from the label shown, so it can run again after
// each language switch. A name with no translation in the WidgetMeta context is shown as it is.
void MainWindow::retranslateWidgetInsertActions()
{
    for (auto it = widgetInsertNames.cbegin(); it != widgetInsertNames.cend(); ++it) {
        if (QAction *action = widgetInsertActions.value(it.key()))
            action->setText(QCoreApplication::translate("WidgetMeta", it.value().toUtf8().constData()));
    }
}

// displayName serves only the log lines; the scene works with widgetId alone.
void MainWindow::insertWidgetIntoCurrentScreen(const QString &widgetId, const QString &displayName)
{
    CanvasScene *scene = currentScene();
    if (!scene) {
        appendLog(tr("请先打开一个图页，再插入控件。"));
        return;
    }
    // The point handed over is the middle of the canvas: 800 by 480 gives (400, 240). Dividing by
    // 2.0 keeps the half of an odd size, so a width of 801 gives 400.5.
    const QSize canvas = scene->canvasSize();
    const QString instanceId = scene->addWidget(widgetId, QPointF(canvas.width() / 2.0, canvas.height() / 2.0));
    // An empty instance id is how the scene says that it refused the widget.
    appendLog(instanceId.isEmpty() ? tr("当前画布不接受该控件：%1").arg(displayName)
                                   : tr("已插入控件：%1").arg(displayName));
}
