/*
 * Builds the main window and runs its frame, ribbon, title and closing. The constructor creates
 * the ribbon, then undo tracking, the docks, the central tabs and the layout object, and ends in
 * the welcome state. Ribbon and undo signals come back through small handlers that keep the
 * minimized and expanded flags, the undo actions and the title in step. An application-wide event
 * filter opens and closes the minimized ribbon and activates screen tabs. Several docks are given
 * a pointer to the same project member, and the closing flag silences undo updates during
 * destruction.
 */
#include "mainwindow/mainwindow.h"

#include "canvas/canvasscene.h"
#include "canvas/canvasview.h"
#include "canvas/screentab.h"
#include "docks/projecttreedock.h"
#include "docks/propertypaneldock.h"
#include "docks/screenmanagerdock.h"
#include "events/eventbindingdock.h"
#include "foundation/framehandler.h"
#include "foundation/prompts.h"
#include "foundation/programenvironment.h"
#include "foundation/welcomewidget.h"
#include "mainwindow/mainwindowform.h"
#include "mainwindow/settingspaths.h"
#include "mainwindow/undotracker.h"
#include "mainwindow/workspacelayout.h"
#include "ribbon/ribbonbar.h"
#include "ribbon/ribbonbarwidget.h"
#include "ribbon/ribbontabbar.h"
#include "variables/gatewaypointdock.h"
#include "widgetlib/actionlibrary.h"
#include "widgetlib/luaruntimefolder.h"
#include "widgetlib/screentyperegistry.h"
#include "widgetlib/widgetlibrary.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QUndoStack>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new MainWindowForm)
{
    ui->setupUi(this);

    ribbon = fenribbon::RibbonBar::create(this);
    if (ribbon)
        ribbon->resetTabBarMargins();

    setStyleSheet(QString());
    applyTheme(loadThemeSetting());

    widgetLibrary = scanWidgetLibrary(widgetLibraryPath());

    buildMenusAndRibbon();

    if (ribbon) {
        minimizeAction = new QAction(tr("最小化"), this);
        minimizeAction->setToolTip(minimizeAction->text());
        maximizeAction = new QAction(tr("最大化"), this);
        maximizeAction->setToolTip(maximizeAction->text());
        closeAction = new QAction(tr("关闭"), this);
        closeAction->setToolTip(closeAction->text());
        connect(minimizeAction, &QAction::triggered, this, &QWidget::showMinimized);
        // One action serves both directions; updateMaximizeButton() changes its text to match.
        connect(maximizeAction, &QAction::triggered, this, [this] {
            if (isMaximized())
                showNormal();
            else
                showMaximized();
        });
        connect(closeAction, &QAction::triggered, this, &MainWindow::onExit);
        // The ribbon shows window buttons only when the program draws its own frame. With the
        // native title bar they are hidden and no frame handler is made, which nativeEvent()
        // allows for.
        ribbon->setWindowButtonsVisible(!fenwindow::FrameHandler::useNativeFrame());
        ribbon->setWindowButtonAction(0, minimizeAction);
        ribbon->setWindowButtonAction(1, maximizeAction);
        ribbon->setWindowButtonAction(2, closeAction);
        updateMaximizeButton();
        if (fenwindow::FrameHandler::useNativeFrame()) {
            qInfo().noquote() << QStringLiteral("FenTarn: FENTARN_NATIVE_FRAME 已置位 —— 保留系统原生标题栏");
        } else {
            frameHandler = new fenwindow::FrameHandler(this, this);
            frameHandler->setDragWidgets(ribbon->dragAreaWidgets());
        }
    }

    loadSnapSettings();

    if (ribbon) {
        ribbon->setMetrics(fenribbon::RibbonMetrics());
        ribbon->setCompactMode(0);
        connect(ribbon, &fenribbon::RibbonBar::currentPageChanged, this, [this] {
            // Restyling waits 50 ms, until the page change has been handled. With this as context
            // the timer does not fire into a destroyed window.
            QTimer::singleShot(50, this, [this] {
                if (ribbon)
                    repolishWidgetTree(ribbon->widget());
            });
        });
        connect(ribbon, &fenribbon::RibbonBar::minimizedChanged, this, [this](bool minimized) {
            ribbonMinimized = minimized;
            ribbonTemporarilyExpanded = false;
            if (collapseRibbonAction) {
                // Blocks the action's signals, so that updating the check mark to follow the
                // ribbon does not set off whatever is connected to it.
                const QSignalBlocker blocker(collapseRibbonAction);
                collapseRibbonAction->setChecked(minimized);
            }
        });
        connect(ribbon, &fenribbon::RibbonBar::quickAccessItemToggled, this, [this](const QString &id, bool visible) {
            for (fenribbon::QuickAccessItem &item : quickAccessItems) {
                if (item.id == id) {
                    item.visible = visible;
                    break;
                }
            }
            saveQuickAccessSettings();
        });
        connect(ribbon, &fenribbon::RibbonBar::quickAccessBelowRibbonChanged, this,
                &MainWindow::saveQuickAccessSettings);
        ribbon->setVisible(true);
        ribbon->addRightButtonAction(switchZhCnAction);
        ribbon->addRightButtonAction(switchEnAction);
        if (QWidget *tabBar = ribbon->tabBar()) {
            tabBar->setMouseTracking(true);
            tabBar->setAttribute(Qt::WA_Hover, true);
        }
    }

    // Installed on the application, not the window, so eventFilter() sees events for all objects
    // of the GUI thread, including menus and other top-level windows.
    if (qApp)
        qApp->installEventFilter(this);

    undoTrackerObject = new UndoTracker(this);
    undoTrackerObject->setFocusFunction([this](QUndoStack *stack) { return focusStackOwner(stack); });
    projectUndoStack = new QUndoStack(this);
    trackUndoStack(projectUndoStack, QString());
    connect(undoTrackerObject, &UndoTracker::stateChanged, this, [this] {
        // Clearing the undo stacks in the destructor can still change the undo state; there is no
        // point in refreshing a window that is going away.
        if (closing)
            return;
        updateUndoActions();
        updateWindowTitle();
    });
    updateUndoActions();

    screenManagerDock = new ScreenManagerDock(this);
    addDockWidget(Qt::LeftDockWidgetArea, screenManagerDock);
    projectTreeDock = new ProjectTreeDock(this);
    projectTreeDock->setProject(&project);
    addDockWidget(Qt::LeftDockWidgetArea, projectTreeDock);
    splitDockWidget(screenManagerDock, projectTreeDock, Qt::Vertical);

    gatewayPointDock = new GatewayPointDock(this);
    gatewayPointDock->setProject(&project);
    connect(gatewayPointDock, &GatewayPointDock::gatewayConnectionFinished, this,
            &MainWindow::onGatewayConnectionFinished);

    networkManager = new QNetworkAccessManager(this);

    setTabPosition(Qt::LeftDockWidgetArea, QTabWidget::North);
    projectTreeDock->raise();
    // Runs before the central tab widget exists, so its tab bar is not marked as a dock's; the
    // ribbon's is excluded by argument. The repolish afterwards lets style rules see the new
    // property.
    markDockTabBars(this, ribbon ? ribbon->widget() : nullptr, nullptr);
    repolishWidgetTree(this);

    connect(screenManagerDock, &ScreenManagerDock::globalWidgetRequested, this,
            &MainWindow::onGlobalWidgetOpenRequested);

    propertyPanelDock = new PropertyPanelDock(this);
    propertyPanelDock->setProject(&project);
    propertyPanelDock->setGatewayPointDock(gatewayPointDock);
    addDockWidget(Qt::RightDockWidgetArea, propertyPanelDock);

    eventBindingDock = new EventBindingDock(this);
    eventBindingDock->setProject(&project);
    eventBindingDock->setGatewayPointDock(gatewayPointDock);
    eventBindingDock->setWidgetMetas(widgetLibrary);
    eventBindingDock->setActionModules(scanActionLibrary(actionLibraryDir(ProgramEnvironment::programDir())));
    addDockWidget(Qt::BottomDockWidgetArea, eventBindingDock);

    createLogDock();
    connectRunCommands();
    if (logDock && eventBindingDock) {
        // The log and the event bindings share one tab group, with the event bindings in front.
        tabifyDockWidget(eventBindingDock, logDock);
        eventBindingDock->raise();
    }

    welcomeWidget = createWelcomePage();

    centralTabs = new QTabWidget(this);
    centralTabs->setObjectName(QStringLiteral("centralTabs"));
    centralTabs->setDocumentMode(true);
    centralTabs->setMovable(true);
    centralTabs->setTabsClosable(true);
    centralTabs->setUsesScrollButtons(true);
    // Both signals are connected before the first tab is added, so onCurrentTabChanged() already
    // runs during construction, before workspaceLayout is created below.
    connect(centralTabs, &QTabWidget::tabCloseRequested, this, &MainWindow::onTabCloseRequested);
    connect(centralTabs, &QTabWidget::currentChanged, this, &MainWindow::onCurrentTabChanged);
    const int welcomeIndex = centralTabs->addTab(welcomeWidget, tr("欢迎"));
    // setTabsClosable() gives every tab a close button; a null widget takes it off the welcome
    // tab.
    centralTabs->tabBar()->setTabButton(welcomeIndex, QTabBar::RightSide, nullptr);
    centralTabs->setCurrentIndex(welcomeIndex);
    setCentralWidget(centralTabs);
    centralTabs->setMinimumHeight(100);

    setDockNestingEnabled(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks |
                   QMainWindow::GroupedDragging);
    // The side areas own all four corners, so docks at the top and bottom span only the width
    // between them.
    setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    setTabPosition(Qt::TopDockWidgetArea, QTabWidget::North);

    workspaceLayout = new WorkspaceLayout(this);
    connectProjectCommands();

    loadRecentProjects();
    rebuildRecentProjectsMenu();
    welcomeWidget->setRecentProjects(recentProjects);

    applyRibbonIcons(ribbonIconsConfig, ribbonIconTheme);

    // Sets the welcome layout, the first title and the state of the notification panel actions; it
    // needs the docks and actions made above.
    setProjectOpen(false);

    refreshThemedWidgets();

    setWindowState(windowState() | Qt::WindowMaximized);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const int screenWidth = screen->geometry().width();
        // Keeps the minimum width below the screen's own: 1920 pixels give 974, while 800 give
        // 700.
        setMinimumWidth(screenWidth >= 1024 ? 974 : screenWidth - 100);
    }
}

MainWindow::~MainWindow()
{
    // Taken off first, so that no event reaches eventFilter() while the members it reads are being
    // deleted.
    if (qApp)
        qApp->removeEventFilter(this);
    // An editor with focus commits on focus-out; that must happen while the window is whole, not
    // when hiding the dying window takes the focus away.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    closing = true;
    // The simulator ends with the window; its exit must not reach members already gone.
    if (simulatorProcess) {
        simulatorProcess->disconnect(this);
        delete simulatorProcess;
        simulatorProcess = nullptr;
    }
    clearUndoStacks(false);
    delete workspaceLayout;
    workspaceLayout = nullptr;
    delete ui;
    ui = nullptr;
}

// Watches without consuming: it ends in QObject::eventFilter(), which returns false, so each event
// still reaches its target. In order, it collapses the expanded ribbon on a press elsewhere, opens
// or closes a minimized ribbon on hover, and activates the screen tab that a watched object names.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && ribbonTemporarilyExpanded && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        QWidget *ribbonWidget = ribbon ? ribbon->widget() : nullptr;
        const bool inRibbon = ribbonWidget && (widget == ribbonWidget || ribbonWidget->isAncestorOf(widget));
        // A press in the recent projects menu counts as inside, so using that menu does not
        // collapse the ribbon.
        const bool inRecent =
            recentProjectsMenu && (widget == recentProjectsMenu || recentProjectsMenu->isAncestorOf(widget));
        if (!inRibbon && !inRecent)
            collapseRibbonPopup();
    }
    if (ribbonMinimized && ribbon && ribbon->tabBar() && ribbon->widget()) {
        QWidget *tabBar = ribbon->tabBar();
        QWidget *ribbonWidget = ribbon->widget();
        if (watched == tabBar && (type == QEvent::Enter || type == QEvent::HoverEnter)) {
            const int index = ribbon->currentIndex();
            if (index >= 0) {
                ribbon->setCurrentIndex(index);
                // Tested again in case setCurrentIndex() led to minimizedChanged, whose handler
                // writes this flag.
                if (ribbonMinimized) {
                    ribbonTemporarilyExpanded = true;
                    ribbon->setTemporarilyExpanded(true);
                }
            }
        } else if (watched == ribbonWidget && (type == QEvent::Leave || type == QEvent::HoverLeave)) {
            // A leave event alone does not close the ribbon. It stays open while the cursor is
            // still within its rectangle, while a popup is showing, or while the left button is
            // held, as in a drag.
            const QPoint local = ribbonWidget->mapFromGlobal(QCursor::pos());
            if (!ribbonWidget->rect().contains(local) && !QApplication::activePopupWidget() &&
                !(QGuiApplication::mouseButtons() & Qt::LeftButton))
                collapseRibbonPopup();
        }
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::FocusIn || type == QEvent::WindowActivate) {
        // An object without the property yields an invalid variant and so an empty string, which
        // is passed over.
        const QString id = watched->property("screenId").toString();
        if (!id.isEmpty())
            activateScreenTab(id);
    }
    return QObject::eventFilter(watched, event);
}

bool MainWindow::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // The frame handler gets each message first and Qt gets what it leaves. There is no handler
    // with the native title bar or without a ribbon.
    if (frameHandler && frameHandler->handleNativeEvent(eventType, message, result))
        return true;
    return QMainWindow::nativeEvent(eventType, message, result);
}

void MainWindow::updateMaximizeButton()
{
    const bool maximized = isMaximized();
    if (ribbon)
        ribbon->setWindowMaximized(maximized);
    if (maximizeAction) {
        // The text names what the next click does: restore while maximized, maximize otherwise.
        const QString text = maximized ? tr("还原") : tr("最大化");
        if (maximizeAction->text() != text)
            maximizeAction->setText(text);
        maximizeAction->setToolTip(text);
    }
}

// Ends only the temporary expansion; the ribbon stays minimized. If it is not minimized, just the
// flag is cleared.
void MainWindow::collapseRibbonPopup()
{
    if (!ribbon)
        return;
    ribbonTemporarilyExpanded = false;
    if (ribbonMinimized) {
        ribbon->setTemporarilyExpanded(false);
        ribbon->updateGeometry();
    }
}

// Can show the ribbon but never hides it, so a call with no project open changes nothing.
void MainWindow::showRibbonIfProjectOpen()
{
    if (ribbon && projectOpen)
        ribbon->setVisible(true);
}

void MainWindow::setRibbonMinimized(bool minimized)
{
    // Both flags are set before the ribbon is told, so they already hold their new values if
    // minimizedChanged fires during the call.
    ribbonMinimized = minimized;
    ribbonTemporarilyExpanded = false;
    if (ribbon)
        ribbon->setMinimized(minimized);
}

void MainWindow::onExit()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The close button, Alt+F4 and Exit all come here: a modified project gets the save question,
    // and the window stays open on Cancel or a failed save.
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    event->accept();
    QMainWindow::closeEvent(event);
}

// Logs a failure when its reason is known, whoever asked for the connection, but shows a message
// box only if a report is pending.
void MainWindow::onGatewayConnectionFinished(bool ok)
{
    const QString why = gatewayPointDock ? gatewayPointDock->lastConnectionError() : QString();
    if (!ok && !why.isEmpty())
        appendLog(why);
    if (!communicationReportPending)
        return;
    // One request gets one report. The flag is cleared before the box opens, so a result arriving
    // meanwhile does not open another.
    communicationReportPending = false;
    if (ok)
        Prompts::information(this, tr("通信"), tr("获取设备数据点成功"));
    else
        Prompts::warning(this, tr("通信"),
                         why.isEmpty() ? tr("获取设备数据点失败") : tr("获取设备数据点失败") + QLatin1Char('\n') + why);
}

// The one place where the window switches between project and welcome state. The project data must
// be in place before the call, since the title and the panel actions are worked out from it.
void MainWindow::setProjectOpen(bool open)
{
    // Set first, because the ribbon, title and action updates below all read it.
    projectOpen = open;
    // A project just opened, created or closed has nothing unsaved.
    unsavedChange = false;
    if (gatewayPointDock) {
        gatewayPointDock->setProject(&project);
        gatewayPointDock->hide();
    }
    if (open)
        enterProjectLayout();
    else
        enterWelcomeLayout();
    showRibbonIfProjectOpen();
    updateWindowTitle();
    updateNotificationPanelActions();
}

void MainWindow::updateWindowTitle()
{
    QString title;
    if (projectOpen) {
        // The file name comes first, then the project's name while there is no path, then a
        // placeholder if that is empty too.
        QString display = projectPath.isEmpty() ? project.name : QFileInfo(projectPath).fileName();
        if (display.isEmpty())
            display = tr("未命名");
        // Both values go into one arg() call, so a "%1" inside a file name is not substituted
        // again. The first is empty, so a modified plant.json gives two spaces, then "plant.json
        // *".
        title = QStringLiteral("%1  %2").arg(QString(), display);
        if (isProjectModified())
            title += QStringLiteral(" *");
    }
    setWindowTitle(title);
}

int MainWindow::countNotificationPanels() const
{
    int count = 0;
    for (const ScreenData &screen : project.screens) {
        const ScreenTypeInfo info = ScreenTypeRegistry::instance().info(screen.screenType);
        // A page counts as a notification panel when its type has a canvas of its own and is not
        // the status bar.
        if (info.hasIndependentCanvas && !info.isStatusBar)
            ++count;
    }
    return count;
}

bool MainWindow::hasNotificationPanel() const
{
    return countNotificationPanels() > 0;
}

// Keeps the add action to a single panel: with none only adding is enabled, and with one or more
// only the other two actions are. Without an open project, or with a target width or height of 0,
// all three are off.
void MainWindow::updateNotificationPanelActions()
{
    const bool canvas = projectOpen && project.target.width > 0 && project.target.height > 0;
    const int panels = canvas ? countNotificationPanels() : 0;
    if (addNotificationPanelAction)
        addNotificationPanelAction->setEnabled(canvas && panels == 0);
    if (notificationPanelAction)
        notificationPanelAction->setEnabled(canvas && panels > 0);
    if (removeNotificationPanelAction)
        removeNotificationPanelAction->setEnabled(canvas && panels > 0);
}

QString MainWindow::widgetLibraryPath()
{
    return widgetLibraryDir(ProgramEnvironment::programDir());
}

// Tags the tab bars below window with a fenRole property that style rules can select on, leaving
// out those inside the two excluded widgets; a null exclusion matches nothing. A bar that was
// tagged earlier but is now excluded loses the tag, while any other fenRole value on it is kept,
// so the function can be run again after the docks change.
void markDockTabBars(QWidget *window, QWidget *excludedA, QWidget *excludedB)
{
    if (!window)
        return;
    // The outer widget is compared as well, because isAncestorOf() is false for a widget and
    // itself.
    const auto inside = [](QWidget *outer, QWidget *widget) {
        return outer && (outer == widget || outer->isAncestorOf(widget));
    };
    const QList<QTabBar *> bars = window->findChildren<QTabBar *>();
    for (QTabBar *bar : bars) {
        if (!inside(excludedA, bar) && !inside(excludedB, bar))
            bar->setProperty("fenRole", QStringLiteral("dockTabBar"));
        else if (bar->property("fenRole").toString() == QLatin1String("dockTabBar"))
            bar->setProperty("fenRole", QVariant());
    }
}

// Makes the style evaluate a whole widget tree again. Qt does not reapply style sheet rules when a
// dynamic property such as fenRole changes, so callers run this after setting one.
void repolishWidgetTree(QWidget *widget)
{
    if (!widget || !widget->style())
        return;
    const auto repolish = [](QWidget *w) {
        QStyle *style = w->style();
        style->unpolish(w);
        style->polish(w);
        w->update();
    };
    repolish(widget);
    // Polishing a widget does not reach its children, so each descendant is repolished too;
    // findChildren() searches at every depth.
    const QList<QWidget *> children = widget->findChildren<QWidget *>();
    for (QWidget *child : children)
        if (child->style())
            repolish(child);
}
