#pragma once

#include "model/processoutputsplitter.h"
#include "model/projectdata.h"
#include "model/widgetinstance.h"
#include "ribbon/quickaccessitem.h"
#include "snap/core/snapsettings.h"
#include "widgetlib/widgetmeta.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QPair>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>

class CanvasScene;
class DeviceTransfer;
class CanvasView;
class EventBindingDock;
class GatewayPointDock;
class MainWindowForm;
class ProjectTreeDock;
class PropertyPanelDock;
class QAction;
class QComboBox;
class QDockWidget;
class QFrame;
class QKeySequence;
class QMenu;
class QMenuBar;
class QNetworkAccessManager;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTranslator;
class QUndoStack;
class ScreenManagerDock;
class ScreenTab;
class UndoTracker;
class WelcomeWidget;
class WorkspaceLayout;

namespace fenribbon
{
class RibbonBar;
class RibbonPageHandle;
class RibbonPanelHandle;
} // namespace fenribbon

namespace fenwindow
{
class FrameHandler;
}

// One page's swipe: the direction key of its gesture map that leads to another page.
struct SwipeTarget {
    QString screenId;
    QString direction;
};

// The designer's shell: the central tabs with the welcome page, the docks, the log panel, the
// ribbon built from its layout file and the hidden legacy menus that own every command action.
// Each command is one QAction on the window, so its shortcut works whatever ribbon page is shown.
// GUI thread only.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    friend class WorkspaceLayout;

  public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Sets the palette's theme, then the application palette and style sheet from it.
    static void applyTheme(int theme);
    // The stored theme: 0 light or 1 dark; never fails.
    int loadThemeSetting() const;

    // Log panel
    void appendLog(const QString &message);
    void connectSceneOperationLog(CanvasScene *scene, const QString &screenId);
    QString screenOperationText(const QString &screenId, const QString &message) const;
    void logScreenOperation(const CanvasScene *scene, const QString &screenId, const QString &message);
    void reviseScreenOperation(const CanvasScene *scene, const QString &screenId, const QString &message,
                               bool *revised);

    // Action registry: the 54 command ids and one "insertWidget." id per placeable widget type.
    QHash<QString, QAction *> ribbonActions() const;
    QMenuBar *legacyMenuBar();

    // Ribbon
    void loadRibbonConfig(const QString &fileName);
    bool readRibbonConfigFile(const QString &path);
    bool buildRibbonPages(const QJsonObject &ribbonConfig);
    void clearRibbon();
    void applyRibbonIcons(const QJsonObject &icons, const QJsonObject &iconTheme);
    void applyQuickAccessConfig(const QJsonObject &ribbonConfig);
    void saveQuickAccessSettings();
    void collapseRibbonPopup();
    void showRibbonIfProjectOpen();
    void setRibbonMinimized(bool minimized);

    // Theme and snap settings
    void refreshThemedWidgets();
    void loadSnapSettings();
    void saveSnapSettings();
    void applySnapSettingsToScenes();

    // Window state
    void setProjectOpen(bool open);
    void updateWindowTitle();
    void showWidgetRibbonPage();
    void updateMaximizeButton();
    void updateNotificationPanelActions();
    int countNotificationPanels() const;
    bool hasNotificationPanel() const;

    // Language: replaces the catalogues of the last switch ("en" or "zh_CN") and has every window
    // retranslate; the pair start-up installed stays beneath.
    static void loadTranslations(const QString &locale);
    // The catalogues of the last switch that still exist (none before the first switch).
    static QList<QTranslator *> switchedTranslators();
    // Qt's own catalogue for the locale ("en" needs none), switched with ours; start-up calls it too.
    static void loadQtTranslations(const QString &locale);
    // Qt's catalogue in use, or null when none is loaded.
    static QTranslator *qtTranslations();
    void retranslateUi();
    void retranslateRibbonPanels();

    // Widget insert actions
    void rebuildWidgetInsertActions();
    void retranslateWidgetInsertActions();
    void insertWidgetIntoCurrentScreen(const QString &widgetId, const QString &displayName);
    CanvasScene *currentScene() const;

    // Recent projects
    void loadRecentProjects();
    // False when neither the program folder nor the per-user folder could be written.
    bool saveRecentProjects();
    void rebuildRecentProjectsMenu();
    void clearRecentProjects();
    void addRecentProject(const QString &path);
    void openRecentEntry(const QString &path);
    QStringList recentProjectList() const { return recentProjects; }

    // Project life cycle. The save question is asked only while the project is modified.
    bool maybeSave();
    bool isProjectModified() const;
    // A change of the record that no undo step carries (a dialog's settings) makes it modified.
    void markProjectModified();
    // Every editor holding typed text that it commits on focus-out or Enter commits it now.
    void commitPendingEdits();
    // Saved: every stack clean, no unsaved change.
    void markProjectSaved();
    bool saveProjectTo(const QString &path);
    void resetToNewProject();
    void syncScenesToProject();
    void syncGlobalWidgetScenesToProject();
    void loadProjectIntoUi();
    const ProjectData &projectRecord() const { return project; }
    QString projectFilePath() const { return projectPath; }
    // The absolute folder of the project file; empty while the project has no file path.
    QString projectFolder() const;
    bool isProjectOpen() const { return projectOpen; }

    // The properties dialog's result taken over: the whole record (a new canvas size rescales
    // the pages and rebuilds the tabs, a new font renews the previews), or only the data-client
    // and web-mirror settings, which are saved at once; false when that save failed.
    void applyProjectProperties(const ProjectData &edited);
    bool applyCommunication(const ProjectData &edited);

    // Layouts
    void enterProjectLayout();
    void enterWelcomeLayout();
    void hideWelcomeTab();
    void showWelcomeTab();
    void applyProjectDockLayout();

    // Screen tabs
    void openScreenTab(const QString &screenId);
    ScreenTab *currentScreenTab() const;
    CanvasView *currentCanvasView() const;
    void activateScreenTab(const QString &screenId);
    bool focusStackOwner(QUndoStack *stack);
    void closeScreenTab(const QString &screenId);
    void closeAllScreenTabs();
    void closeNotificationPanelTab(const QString &screenId);
    void relabelScreenTabs();
    void syncDocksToActiveScreen();
    void applyWidgetLibrary();
    void installSceneNameGenerator(CanvasScene *scene);
    void setShowItemNamesInScenes(bool on);
    void setShowItemOutlinesInScenes(bool on);
    QHash<QString, ScreenTab *> screenTabMap() const { return screenTabs; }
    QHash<QString, ScreenTab *> panelTabMap() const { return panelTabs; }
    QString activeScreen() const { return activeScreenId; }
    QTabWidget *centralTabWidget() const { return centralTabs; }

    // Global widgets and the status-bar band
    void propagateGlobalWidgets(CanvasScene *source);
    void applyStatusBarToScenes();

    // Names and utilities
    QString makeUniqueInstanceName(const QString &wanted);
    QStringList makeUniqueInstanceNames(const QStringList &wanted);
    void fillMissingInstanceNames();
    void reloadWidgetLibrary();
    QList<WidgetMeta> widgetLibraryList() const { return widgetLibrary; }

    // Undo and redo across stacks
    void trackUndoStack(QUndoStack *stack, const QString &screenId);
    void clearUndoStacks(bool keepProjectStack);
    UndoTracker *undoTracker() const { return undoTrackerObject; }
    void updateUndoActions();
    QUndoStack *projectStack() const { return projectUndoStack; }

    // Project edit steps, run by the project-level undo commands, and their lookups.
    void insertDataVariable(const DataVariable &variable, int position);
    void removeDataVariable(const QString &variableId);
    void setDataVariableValue(const QString &variableId, const QVariant &value);
    void setDataVariableRange(const QString &variableId, double minimum, double maximum);
    void insertScreen(const ScreenData &screen, int position);
    // Page names and order as (id, name) pairs in order; pages not listed keep their place.
    void applyScreenList(const QList<QPair<QString, QString>> &entries);
    void removeScreen(const QString &screenId);
    // Clears every other page's swipe (gesture map entry) that leads to screenId, in the open
    // tab's scene where there is one; returns what it cleared.
    QList<SwipeTarget> dropSwipeTargetsTo(const QString &screenId);
    void setSwipeTarget(const QString &screenId, const QString &direction, const QString &target);
    // A page name given by hand: trimmed, the old name when empty, made free of the other pages'
    // names (canvasarrange::nextFreeName); a changed or refused name is logged.
    QString acceptedScreenName(const QString &screenId, const QString &wanted);
    void insertGlobalWidget(const WidgetInstance &instance);
    // A global widget with its descendants, the root first.
    void insertGlobalWidgets(const QList<WidgetInstance> &instances);
    // Removes the global widget and every descendant; returns them, the root first.
    QList<WidgetInstance> removeGlobalWidget(const QString &instanceId);
    // A copy of the screen with its open tab's scene written in; a default record when absent.
    ScreenData screenById(const QString &screenId) const;
    DataVariable dataVariableById(const QString &variableId) const;
    WidgetInstance globalWidgetById(const QString &instanceId) const;
    int dataVariableIndex(const QString &variableId) const;
    bool hasScreen(const QString &screenId) const;
    bool hasDataVariable(const QString &variableId) const;
    bool hasGlobalWidget(const QString &instanceId) const;
    // The window's copied instances and paste counter.
    QList<WidgetInstance> clipboardList() const { return clipboardInstances; }
    int pasteCounter() const { return pasteCount; }
    void copySelectionToClipboard();
    // How often the steps handed the project tree the record (a batch hands it once).
    int projectTreeRefreshCount() const { return treeRefreshes; }

    // The widget library's folder below the program folder.
    static QString widgetLibraryPath();

    // Compile, run and device transfers (mainwindowcompile.cpp, mainwindowtransfer.cpp).
    // The simulator program; empty means "FenTarnSimulator" in the designer's own folder.
    void setSimulatorProgram(const QString &path) { simulatorProgramOverride = path; }
    QString simulatorProgram() const;
    QProcess *simulator() const { return simulatorProcess; }
    DeviceTransfer *deviceTransfer() const { return transfer; }

    // Read-only views for the window's own inspection (tests and the layouts).
    const SnapSettings &currentSnapSettings() const { return snapSettings; }
    fenribbon::RibbonBar *ribbonBar() const { return ribbon; }
    fenribbon::RibbonPageHandle *ribbonPage(const QString &id) const { return ribbonPagesById.value(id); }
    QList<fenribbon::QuickAccessItem> quickAccessItemList() const { return quickAccessItems; }
    QComboBox *themeSelector() const { return themeComboBox; }
    // The title bar's buttons: 0 minimise, 1 maximise or restore, 2 close; null without a ribbon.
    QAction *windowButtonAction(int kind) const
    {
        return kind == 0 ? minimizeAction : kind == 1 ? maximizeAction : kind == 2 ? closeAction : nullptr;
    }

  public slots:
    void onExit();
    void onNewProject();
    void onOpenProject();
    void onOpenRecentProject(const QString &path);
    void onCloseProject();
    void onSave();
    void onSaveAs();
    void onUndo();
    void onRedo();
    void openNotificationPanelTab(const QString &screenId);
    void onGlobalWidgetOpenRequested(const QString &widgetTypeId);
    // Screens
    void onScreenAddRequested();
    void onScreenCopyRequested(const QString &screenId);
    void onScreenDeleteRequested(const QString &screenId);
    void onScreenManagerOpenRequested(const QString &screenId);
    void onScreensChanged(const QList<ScreenData> &screens);
    void onScreenProperties();
    void onNewScreen();
    void onDeleteScreen();
    // Notification panel
    void onAddNotificationPanel(const QString &name = QString(), const QString &globalWidgetTypeId = QString());
    void onEditNotificationPanel();
    void onRemoveNotificationPanel(const QString &screenId = QString());
    // Edit and arrange
    void onAlignLeft();
    void onAlignRight();
    void onAlignTop();
    void onAlignBottom();
    void onAlignVCenter();
    void onAlignHCenter();
    void onAlignJustifyH();
    void onAlignJustifyV();
    void onMoveToFront();
    void onMoveToBack();
    void onMoveForward();
    void onMoveBackward();
    void onGroup();
    void onUngroup();
    void onSelectAll();
    void onCut();
    void onCopy();
    void onPaste();
    void onDelete();
    // Data variables
    void onDataVariableAddRequested(const QString &name, const QString &type, const QVariant &initialValue,
                                    double minimum = 0.0, double maximum = 100.0);
    void onDataVariableRemoveRequested(const QString &variableId);
    void onDataVariableValueChangeRequested(const QString &variableId, const QVariant &newValue);
    // One undo step for the range and, when it changed too, the value.
    void onDataVariableRangeChangeRequested(const QString &variableId, const QVariant &newValue, double minimum,
                                            double maximum);
    void onGatewayVariablesImportRequested(const QString &text);
    void onGatewayVariablesBatchRemoveRequested(const QStringList &variableIds);
    void onVariableBindingRequested(const QString &instanceId);
    void onEventPanelRequested(const QString &instanceId);
    void openBindingForWidget(const QString &instanceId);
    void onRibbonThemeIndexChanged(int index);
    void onGatewayConnectionFinished(bool ok);
    // True when the project was saved, deployed and compiled.
    bool onCompileProject();
    void onStartSimulate();
    void onStartRun();
    void onStopRun();
    void onUpload();
    void onFirmwareUpgrade();
    void onNewBindingPreviewSample();
    // Grid and snap switches, the grid size and the language
    void onToggleShowGrid();
    void onToggleSnapGrid();
    void onToggleSnapObjects();
    void onToggleSnapProximity();
    void onSetGridSize();
    void onSwitchToZhCN();
    void onSwitchToEn();
    void onLanguageSettings();
    // Project settings and the project's configuration dialogs
    void onProjectProperties();
    void onCommunication();
    void onAlarmAndEvent();
    void onScreenSaverSettings();
    void onUserManagement();

  protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
    void changeEvent(QEvent *event) override;

  private:
    void buildMenusAndRibbon();
    void buildFileMenu();
    void buildEditMenu();
    void buildViewMenu();
    void buildRunMenu();
    QAction *createAction(QWidget *parentWindow, QMenu *menu, const QString &text, const QKeySequence &shortcut,
                          bool checkable, bool checked);
    void logMenuOperation(QAction *action, bool checked);
    void createLogDock();
    void connectRunCommands();
    void connectDeviceTransfer();
    bool prepareRun(const QString &title, const QString &unsavedText);
    bool prepareDeviceTransfer(const QString &title, const QString &question, const QString &acceptText,
                               QMessageBox::ButtonRole acceptRole, QString *baseUrl);
    void appendSimulatorOutput(const QString &channel, const QByteArray &data, ProcessOutputSplitter *splitter);
    void flushSimulatorOutput(const QString &channel, ProcessOutputSplitter *splitter);
    void logSimulatorLine(const QString &channel, const QString &line, bool fromStandardError);
    void onSimulatorFinished(int exitCode, QProcess::ExitStatus status);
    bool openProjectFile(const QString &path);
    void wireSceneTab(ScreenTab *tab, const QString &key, bool globalPage);
    void disconnectTab(ScreenTab *tab);
    void mergeGlobalPage(CanvasScene *page);
    void onSceneInstanceChanged(CanvasScene *scene, const QString &instanceId);
    void onSceneItemsChanged();
    void onSceneInstancesChanged(const QStringList &instanceIds);
    void onSceneCanvasChanged();
    void onGlobalPageChanged();
    void takeGlobalsFrom(CanvasScene *scene);
    void flushGlobalChanges();
    bool isOpenScene(CanvasScene *scene) const;
    void forgetPanelTab(const QString &screenId);
    QSet<QString> takenInstanceNames();
    // The key of the open tab with the lowest index in the central tabs; empty when none.
    QString firstOpenTabKey() const;

    fenribbon::RibbonPageHandle *createRibbonPage(const QString &id, const QString &title);
    fenribbon::RibbonPanelHandle *createRibbonPanel(fenribbon::RibbonPageHandle *page, const QString &title,
                                                    const QByteArray &context);
    void addRibbonButton(fenribbon::RibbonPanelHandle *panel, QAction *action, int row, int column, int rowSpan,
                         int columnSpan, const QString &role);
    void addRibbonMenuButton(fenribbon::RibbonPanelHandle *panel, QAction *action, int row, int column, int rowSpan,
                             int columnSpan, const QString &role, const QList<QAction *> &menuActions);
    void buildWidgetCatalogPage(fenribbon::RibbonPageHandle *page, const QHash<QString, QAction *> &actions);
    QComboBox *createThemeComboBox(QWidget *parent);
    void connectCollapse(QAction *action);
    void connectProjectCommands();
    void connectSceneEditRequests(CanvasScene *scene);
    CanvasScene *targetScene() const;
    void refreshProjectTree();
    void onTabCloseRequested(int index);
    void onCurrentTabChanged(int index);
    void addCommandActionsToWindow();
    // A parentless welcome page with its three commands connected.
    WelcomeWidget *createWelcomePage();
    void rebuildWelcomePage();
    // One grid or snap switch: sets the field, applies and saves the settings, logs the state.
    void applySnapSwitch(bool SnapSettings::*field, QAction *action, const QString &onText, const QString &offText,
                         bool repaint);
    void repaintOpenScenes();
    // Shows "请先打开一个工程！" under the title and returns false without an open, saved project.
    bool requireSavedProject(const QString &title);

    MainWindowForm *ui = nullptr;
    ProjectTreeDock *projectTreeDock = nullptr;
    QList<WidgetMeta> widgetLibrary;
    QTabWidget *centralTabs = nullptr;
    WelcomeWidget *welcomeWidget = nullptr;
    ScreenManagerDock *screenManagerDock = nullptr;
    GatewayPointDock *gatewayPointDock = nullptr;
    PropertyPanelDock *propertyPanelDock = nullptr;
    EventBindingDock *eventBindingDock = nullptr;
    QDockWidget *logDock = nullptr;
    QFrame *logPanel = nullptr;
    QPlainTextEdit *logView = nullptr;
    // The scene whose line is the log's last one, which typing may revise, and the line count then.
    const CanvasScene *revisableLogScene = nullptr;
    int revisableLogBlocks = 0;
    QMenu *fileMenu = nullptr;
    QMenu *recentProjectsMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *viewMenu = nullptr;
    QMenu *widgetMenu = nullptr;
    QMenu *alignMenu = nullptr;
    QMenu *orderMenu = nullptr;
    QMenu *snapMenu = nullptr;
    QMenu *gridMenu = nullptr;
    QMenu *languageMenu = nullptr;
    QMenu *runMenu = nullptr;
    QMenu *globalWidgetMenu = nullptr;
    WorkspaceLayout *workspaceLayout = nullptr;
    fenribbon::RibbonBar *ribbon = nullptr;
    QMenuBar *legacyBar = nullptr;
    fenwindow::FrameHandler *frameHandler = nullptr;
    QAction *minimizeAction = nullptr;
    QAction *maximizeAction = nullptr;
    QAction *closeAction = nullptr;
    QHash<QString, fenribbon::RibbonPageHandle *> ribbonPagesById;
    QHash<fenribbon::RibbonPanelHandle *, QPair<QString, QByteArray>> ribbonPanelTitles;
    QAction *ribbonLogoAction = nullptr;
    QJsonObject ribbonIconsConfig;
    QJsonObject ribbonIconTheme;
    QList<fenribbon::QuickAccessItem> quickAccessItems;
    bool ribbonMinimized = false;
    bool ribbonTemporarilyExpanded = false;
    QProcess *simulatorProcess = nullptr;
    // A stop in progress: the window keeps working while the simulator ends, and says when it has.
    bool simulatorStopping = false;
    // The recent-projects menu also sits in the ribbon, which gives it its own caption.
    bool recentMenuInRibbon = false;
    int simulatorStopStep = 0;
    ProcessOutputSplitter simulatorStdout;
    ProcessOutputSplitter simulatorStderr;
    QString simulatorProgramOverride;
    DeviceTransfer *transfer = nullptr;
    QPushButton *cancelTransferButton = nullptr;

    // Command actions of the legacy menus, one per registry id.
    QAction *newProjectAction = nullptr;
    QAction *newBindingSampleAction = nullptr;
    QAction *openProjectAction = nullptr;
    QAction *closeProjectAction = nullptr;
    QAction *saveAction = nullptr;
    QAction *saveAsAction = nullptr;
    QAction *projectPropertiesAction = nullptr;
    QAction *communicationAction = nullptr;
    QAction *firmwareUpgradeAction = nullptr;
    QAction *screenSaverSettingsAction = nullptr;
    QAction *exitAction = nullptr;
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    QAction *cutAction = nullptr;
    QAction *copyAction = nullptr;
    QAction *pasteAction = nullptr;
    QAction *deleteAction = nullptr;
    QAction *selectAllAction = nullptr;
    QAction *groupAction = nullptr;
    QAction *ungroupAction = nullptr;
    QAction *collapseRibbonAction = nullptr;
    QAction *alignLeftAction = nullptr;
    QAction *alignRightAction = nullptr;
    QAction *alignTopAction = nullptr;
    QAction *alignBottomAction = nullptr;
    QAction *alignVCenterAction = nullptr;
    QAction *alignHCenterAction = nullptr;
    QAction *alignJustifyHAction = nullptr;
    QAction *alignJustifyVAction = nullptr;
    QAction *moveToFrontAction = nullptr;
    QAction *moveToBackAction = nullptr;
    QAction *moveForwardAction = nullptr;
    QAction *moveBackwardAction = nullptr;
    QAction *snapGridAction = nullptr;
    QAction *snapObjectsAction = nullptr;
    QAction *snapProximityAction = nullptr;
    QAction *showGridAction = nullptr;
    QAction *gridSizeAction = nullptr;
    QAction *switchZhCnAction = nullptr;
    QAction *switchEnAction = nullptr;
    QAction *notificationPanelAction = nullptr;
    QAction *addNotificationPanelAction = nullptr;
    QAction *removeNotificationPanelAction = nullptr;
    QAction *startRunAction = nullptr;
    QAction *stopRunAction = nullptr;
    QAction *compileProjectAction = nullptr;
    QAction *uploadAction = nullptr;
    QAction *zoomInAction = nullptr;
    QAction *zoomOutAction = nullptr;
    QAction *zoomResetAction = nullptr;
    QAction *showElementIdAction = nullptr;
    QAction *showTouchAreaAction = nullptr;
    QAction *userManagementAction = nullptr;
    QAction *alarmAndEventAction = nullptr;

    bool communicationReportPending = false;
    // Every open tab; the tabs openScreenTab opened (no global-widget pages); the notification
    // panels among them.
    QHash<QString, ScreenTab *> openScreenTabs;
    QHash<QString, ScreenTab *> panelTabs;
    QNetworkAccessManager *networkManager = nullptr;
    QString deviceBaseUrl = QStringLiteral("http://192.168.1.100:8086");
    QHash<QString, QAction *> widgetInsertActions;
    QHash<QString, QString> widgetInsertNames;
    QHash<QString, QString> widgetInsertIcons;
    QComboBox *themeComboBox = nullptr;
    QHash<QString, ScreenTab *> screenTabs;
    ProjectData project;
    QString projectPath;
    bool projectOpen = false;
    bool closing = false;
    bool unsavedChange = false; // a change outside the undo stacks since the last save
    bool screenListFromManager = false;
    // While a project's pages open one after another, the docks follow only the page shown last.
    bool openingProjectTabs = false;
    QString activeScreenId;
    QStringList recentProjects;
    QList<WidgetInstance> clipboardInstances;
    int pasteCount = 0;
    // While above 0 the variable steps leave the project tree to the batch that set it.
    int treeRefreshHold = 0;
    bool treeRefreshPending = false;
    int treeRefreshes = 0;
    bool propagatingGlobalWidgets = false;
    QList<QPointer<CanvasScene>> pendingGlobalSources;
    bool globalFlushQueued = false;
    SnapSettings snapSettings;
    QUndoStack *projectUndoStack = nullptr;
    UndoTracker *undoTrackerObject = nullptr;
    // The theme box that last reported a change.
    QComboBox *lastThemeBox = nullptr;
};

// Sets the style role "dockTabBar" on every tab bar of the window outside the two excluded widgets
// (null excludes nothing) and takes it back from tab bars inside them.
void markDockTabBars(QWidget *window, QWidget *excludedA, QWidget *excludedB);
// Unpolishes and polishes the widget and every descendant with a style, and repaints them.
void repolishWidgetTree(QWidget *widget);
// The built-in title of a ribbon page id, translated ("功能" for an id outside the table).
QString ribbonPageTitle(const QString &id);
