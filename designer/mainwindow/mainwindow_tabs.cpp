// The page tabs: opening, activating and closing them, the wiring of their scenes, the global
// widgets every ordinary screen shows and the band a status bar reserves.
#include "mainwindow/mainwindow.h"

#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/canvasview.h"
#include "canvas/screentab.h"
#include "docks/projecttreedock.h"
#include "docks/propertypaneldock.h"
#include "docks/screenmanagerdock.h"
#include "events/eventbindingdock.h"
#include "foundation/prompts.h"
#include "foundation/welcomewidget.h"
#include "model/projectutils.h"
#include "mainwindow/undotracker.h"
#include "variables/gatewaypointdock.h"
#include "widgetlib/screentyperegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>

namespace
{
// Scenes that were given the project's global widgets carry this, so only they write them back
// and receive them again.
const char *const kShowsGlobals = "tarnShowsGlobalWidgets";
// The instance ids a global-widget page was given or last wrote back.
const char *const kPageIds = "tarnGlobalPageIds";

// The type "status_bar" gives "__global_status_bar__". removeGlobalWidget builds the same text
// itself, so the two formats must change together or it would no longer find the open page.
QString globalPageKey(const QString &typeId)
{
    return QStringLiteral("__global_%1__").arg(typeId);
}
} // namespace

// Empty for a project without a path, so callers need not handle a relative folder.
QString MainWindow::projectFolder() const
{
    return projectPath.isEmpty() ? QString() : QFileInfo(projectPath).absolutePath();
}

// Picks the leftmost open page. A page that is not in the tab widget ranks last with INT_MAX, and
// equal ranks are settled by the smaller key, so the result does not depend on the order of the
// container.
QString MainWindow::firstOpenTabKey() const
{
    QString best;
    int bestIndex = -1;
    for (auto it = screenTabs.cbegin(); it != screenTabs.cend(); ++it) {
        const int index = centralTabs ? centralTabs->indexOf(it.value()) : -1;
        const int rank = index < 0 ? INT_MAX : index;
        if (best.isEmpty() || rank < bestIndex || (rank == bestIndex && it.key() < best)) {
            best = it.key();
            bestIndex = rank;
        }
    }
    return best;
}

ScreenTab *MainWindow::currentScreenTab() const
{
    if (centralTabs) {
        // This search covers openScreenTabs, which holds the pages opened by openScreenTab. When
        // the welcome page or a global-widget page is in front nothing matches, and the answer
        // comes from activeScreenId below.
        for (ScreenTab *tab : openScreenTabs)
            if (tab == centralTabs->currentWidget())
                return tab;
    }
    // With no active id recorded, the leftmost open page stands in; null is returned only when no
    // page is open either.
    if (activeScreenId.isEmpty()) {
        const QString first = firstOpenTabKey();
        return first.isEmpty() ? nullptr : screenTabs.value(first);
    }
    return screenTabs.value(activeScreenId);
}

CanvasScene *MainWindow::currentScene() const
{
    ScreenTab *tab = currentScreenTab();
    return tab ? tab->scene() : nullptr;
}

CanvasView *MainWindow::currentCanvasView() const
{
    CanvasScene *scene = currentScene();
    if (!scene || scene->views().isEmpty())
        return nullptr;
    return qobject_cast<CanvasView *>(scene->views().first());
}

void MainWindow::activateScreenTab(const QString &screenId)
{
    if (closing)
        return;
    ScreenTab *tab = screenTabs.value(screenId);
    if (!tab)
        return;
    // The id is stored before the tab is switched because setCurrentIndex emits currentChanged at
    // once. A handler that calls back here with the same id finds the tab already current, so the
    // recursion ends after one round.
    activeScreenId = screenId;
    if (centralTabs) {
        const int index = centralTabs->indexOf(tab);
        if (index >= 0 && index != centralTabs->currentIndex())
            centralTabs->setCurrentIndex(index);
    }
    if (propertyPanelDock)
        propertyPanelDock->setScene(tab->scene());
    syncDocksToActiveScreen();
}

// Brings the page whose undo stack is about to act to the front. A stack without a recorded owner
// needs no page and gives true; false means that the owner is known but its page is not open.
bool MainWindow::focusStackOwner(QUndoStack *stack)
{
    const QString owner = undoTrackerObject ? undoTrackerObject->owner(stack) : QString();
    if (owner.isEmpty())
        return true;
    if (!screenTabs.contains(owner))
        return false;
    // The page already shown, with its docks on it: they follow the step's own signals, and
    // showing the page again would only rebuild the property panel.
    ScreenTab *tab = screenTabs.value(owner);
    if (owner == activeScreenId && centralTabs && centralTabs->currentWidget() == tab && propertyPanelDock &&
        propertyPanelDock->scene() == tab->scene())
        return true;
    activateScreenTab(owner);
    return true;
}

void MainWindow::syncDocksToActiveScreen()
{
    // loadProjectIntoUi opens its pages with this flag set and syncs once at the end, so the flag
    // has to be lowered before that last call.
    if (openingProjectTabs)
        return;
    if (gatewayPointDock)
        gatewayPointDock->setProject(&project);
    if (!projectTreeDock)
        return;
    ScreenTab *tab = currentScreenTab();
    if (!tab) {
        projectTreeDock->setActiveScene(nullptr, QString(), QString());
        return;
    }
    // The name stays empty for a global-widget page, whose key matches no record in
    // project.screens.
    QString name;
    for (const ScreenData &screen : std::as_const(project.screens))
        if (screen.id == tab->screenId()) {
            name = screen.name;
            break;
        }
    projectTreeDock->setActiveScene(tab->scene(), tab->property("screenId").toString(), name);
}

void MainWindow::applyWidgetLibrary()
{
    const QList<WidgetMeta> metas = widgetLibrary;
    for (ScreenTab *tab : std::as_const(screenTabs))
        if (tab->scene())
            tab->scene()->setWidgetLibrary(metas);
    if (eventBindingDock)
        eventBindingDock->setWidgetMetas(metas);
}

// Names come from the window and not from the scene, so uniqueness can be judged beyond a single
// page. Both callbacks capture the window, which must outlive their use by the scene.
void MainWindow::installSceneNameGenerator(CanvasScene *scene)
{
    if (!scene)
        return;
    scene->setNamesGenerator([this](const QStringList &wanted) { return makeUniqueInstanceNames(wanted); });
    scene->setTakenNames([this] { return takenInstanceNames(); });
}

void MainWindow::setShowItemNamesInScenes(bool on)
{
    for (ScreenTab *tab : std::as_const(screenTabs))
        if (tab->scene())
            tab->scene()->setShowItemNames(on);
}

void MainWindow::setShowItemOutlinesInScenes(bool on)
{
    for (ScreenTab *tab : std::as_const(screenTabs))
        if (tab->scene())
            tab->scene()->setShowItemOutlines(on);
}

// Connects a finished tab to the window, for ordinary pages and global-widget pages alike. It runs
// after the tab is constructed, so signals sent while the page was first filled do not reach the
// window's slots.
void MainWindow::wireSceneTab(ScreenTab *tab, const QString &key, bool globalPage)
{
    // The closing and switching handlers read this property back to find the page, so it must
    // equal the key used in screenTabs.
    tab->setProperty("screenId", key);
    tab->installEventFilter(this);
    if (CanvasView *view = tab->view()) {
        view->setProperty("screenId", key);
        view->installEventFilter(this);
        // A scroll area receives mouse and drag events on its viewport, so an event filter on the
        // view alone would not see them. For a global-widget page the viewport is left without
        // one.
        if (!globalPage && view->viewport()) {
            view->viewport()->setProperty("screenId", key);
            view->viewport()->installEventFilter(this);
        }
    }
    CanvasScene *scene = tab->scene();
    if (!scene)
        return;
    installSceneNameGenerator(scene);
    connectSceneOperationLog(scene, key);
    // Records the key as owner of the stack, which is how focusStackOwner later finds the page for
    // an undo step.
    trackUndoStack(scene->undoStack(), key);
    scene->setSnapSettings(snapSettings);
    // A global-widget page reports only item and instance changes, which onGlobalPageChanged
    // queues for merging. An ordinary page also reports grouped instance changes and changes of
    // its canvas.
    if (globalPage) {
        connect(scene, &CanvasScene::sceneItemsChanged, this, &MainWindow::onGlobalPageChanged);
        connect(scene, &CanvasScene::instanceChanged, this, &MainWindow::onGlobalPageChanged);
    } else {
        connect(scene, &CanvasScene::instancesChanged, this, &MainWindow::onSceneInstancesChanged);
        // The scene is captured: sender() walks every connection into the window, one per action
        // and per open page, on each change of a widget.
        connect(scene, &CanvasScene::instanceChanged, this,
                [this, scene](const QString &id) { onSceneInstanceChanged(scene, id); });
        connect(scene, &CanvasScene::sceneItemsChanged, this, &MainWindow::onSceneItemsChanged);
        connect(scene, &CanvasScene::canvasChanged, this, &MainWindow::onSceneCanvasChanged);
    }
    connectSceneEditRequests(scene);
}

void MainWindow::openScreenTab(const QString &screenId)
{
    if (!centralTabs)
        return;
    // There is one tab for each screen id, so a second request just brings the existing one
    // forward.
    if (screenTabs.contains(screenId)) {
        activateScreenTab(screenId);
        return;
    }
    // This points into project.screens and is read until near the end of the method; nothing
    // called before its last use may change that list, or the pointer would dangle.
    const ScreenData *screen = nullptr;
    for (const ScreenData &s : std::as_const(project.screens))
        if (s.id == screenId) {
            screen = &s;
            break;
        }
    if (!screen)
        return;
    const ScreenTypeInfo type = ScreenTypeRegistry::instance().info(screen->screenType);
    const bool normal = type.id == ScreenTypeRegistry::normalType().id;
    // With an 800 by 480 target, a page with its own canvas stored as 0 by 60 opens as 800 by 60,
    // and with no height as 800 by 200. Other pages need both values: 640 by 0 falls back to 800
    // by 480.
    QSize size;
    if (type.hasIndependentCanvas)
        size =
            QSize(screen->width > 0 ? screen->width : project.target.width, screen->height > 0 ? screen->height : 200);
    else if (screen->width > 0 && screen->height > 0)
        size = QSize(screen->width, screen->height);
    else
        size = QSize(project.target.width, project.target.height);
    // A page of a type registered from the widget library shows no global widgets.
    const QList<WidgetInstance> globals = normal ? project.globalWidgets : QList<WidgetInstance>();
    // The number is the order plus one, so the page with order 0 named Main is labelled "1. Main".
    // Pages with their own canvas carry no number.
    const QString label = type.hasIndependentCanvas ? QStringLiteral("🔽 %1").arg(screen->name)
                                                    : QStringLiteral("%1. %2").arg(screen->order + 1).arg(screen->name);
    // The computed size goes into a copy, so opening a page does not by itself alter its stored
    // size.
    ScreenData record = *screen;
    // The tab's own size rule would take a half-given size; the window's rule above holds.
    record.width = size.width();
    record.height = size.height();
    auto *tab = new ScreenTab(record, size, widgetLibrary, globals, centralTabs);
    if (CanvasScene *scene = tab->scene()) {
        scene->setProjectDir(projectFolder());
        if (type.hasIndependentCanvas)
            scene->setGlobalWidgetsOnly(false);
        // takeGlobalsFrom and propagateGlobalWidgets both test this mark. A page without it
        // neither writes the project's global widgets back nor has them replaced.
        scene->setProperty(kShowsGlobals, normal && scene->kind() == CanvasScene::OrdinaryScreen);
    }
    // onCurrentTabChanged and onTabCloseRequested choose their path by this text; a page with its
    // own canvas carries its type id, which they look up in the registry.
    tab->setProperty("tabKind", type.hasIndependentCanvas ? type.id : QStringLiteral("screen"));
    wireSceneTab(tab, screenId, false);
    // Registered before addTab, because a tab that becomes current emits currentChanged and
    // activateScreenTab looks the page up in this map.
    screenTabs.insert(screenId, tab);
    openScreenTabs.insert(screenId, tab);
    // A second clean-up beside the one in closeScreenTab, for a tab destroyed some other way.
    // While the window is closing the map is left alone.
    connect(tab, &QObject::destroyed, this, [this, screenId] {
        if (!closing)
            openScreenTabs.remove(screenId);
    });
    if (type.hasIndependentCanvas && !type.isStatusBar) {
        panelTabs.insert(screenId, tab);
        connect(tab, &QObject::destroyed, this, [this, screenId] { forgetPanelTab(screenId); });
    }
    centralTabs->setCurrentIndex(centralTabs->addTab(tab, label));
    // A new page has received no band or snap line yet, so they are worked out again once it is in
    // the maps.
    if (normal || screen->screenType.isEmpty())
        applyStatusBarToScenes();
    activateScreenTab(screenId);
}

void MainWindow::openNotificationPanelTab(const QString &screenId)
{
    if (!screenId.isEmpty())
        openScreenTab(screenId);
}

void MainWindow::forgetPanelTab(const QString &screenId)
{
    if (!closing)
        panelTabs.remove(screenId);
}

// Cuts the scene off from the window and its docks, so that a tab waiting for deletion can no
// longer change the project.
void MainWindow::disconnectTab(ScreenTab *tab)
{
    CanvasScene *scene = tab ? tab->scene() : nullptr;
    if (!scene)
        return;
    // This also drops the lambda connected in wireSceneTab, since the window is its context
    // object.
    disconnect(scene, nullptr, this, nullptr);
    if (QUndoStack *stack = scene->undoStack())
        undoTrackerObject->forget(stack);
    if (propertyPanelDock)
        disconnect(scene, nullptr, propertyPanelDock, nullptr);
    if (eventBindingDock)
        disconnect(scene, nullptr, eventBindingDock, nullptr);
    if (projectTreeDock)
        disconnect(scene, nullptr, projectTreeDock, nullptr);
}

// The order matters: the page's content is written back while its scene is still connected and
// registered, then it is disconnected and taken out of the maps, and only after that are a new
// active page chosen and the tab scheduled for deletion.
void MainWindow::closeScreenTab(const QString &screenId)
{
    ScreenTab *tab = screenTabs.value(screenId);
    if (!tab)
        return;
    CanvasScene *scene = tab->scene();
    // Tells a page of the project from a global-widget page opened under its own key. The latter
    // has no record, so its content is merged into the project's global widgets instead.
    bool found = false;
    for (ScreenData &screen : project.screens) {
        if (screen.id == screenId) {
            tab->saveToScreen(screen);
            found = true;
            break;
        }
    }
    if (scene && scene->kind() == CanvasScene::GlobalWidgetPage && !found) {
        mergeGlobalPage(scene);
        propagateGlobalWidgets(nullptr);
    } else if (scene && scene->kind() == CanvasScene::GlobalWidgetPage) {
        // A status-bar page of the project keeps its instances in its own record.
        propagateGlobalWidgets(nullptr);
    }
    disconnectTab(tab);
    // The scene is deleted later; until then it must not take part in propagation or the band.
    screenTabs.remove(screenId);
    openScreenTabs.remove(screenId);
    panelTabs.remove(screenId);
    if (centralTabs) {
        // removeTab takes the page out of the tab widget without deleting it, which is why
        // deleteLater is still needed at the end.
        const int index = centralTabs->indexOf(tab);
        if (index >= 0)
            centralTabs->removeTab(index);
    }
    // Removing the tab may already have made another page active through currentChanged; a
    // replacement is chosen only if the closed page's id is still recorded.
    if (activeScreenId == screenId) {
        activeScreenId = firstOpenTabKey();
        if (!activeScreenId.isEmpty() && propertyPanelDock)
            propertyPanelDock->setScene(screenTabs.value(activeScreenId)->scene());
    }
    // With no page left the property panel must let go of the scene, which is about to be deleted.
    if (propertyPanelDock && screenTabs.isEmpty())
        propertyPanelDock->setScene(nullptr);
    syncDocksToActiveScreen();
    // Deletion is put off so that a call which began in a signal of this tab or its scene can
    // return before the objects are gone.
    tab->deleteLater();
}

// Unlike closeScreenTab this writes nothing back to the project, so content that must survive has
// to be saved beforehand.
void MainWindow::closeAllScreenTabs()
{
    const QList<ScreenTab *> tabs = screenTabs.values();
    for (ScreenTab *tab : tabs)
        disconnectTab(tab);
    // The maps are emptied before the first removeTab. The currentChanged it emits then finds no
    // page to activate, and no other old page is brought forward on the way.
    screenTabs.clear();
    openScreenTabs.clear();
    panelTabs.clear();
    activeScreenId.clear();
    for (ScreenTab *tab : tabs) {
        if (centralTabs) {
            const int index = centralTabs->indexOf(tab);
            if (index >= 0)
                centralTabs->removeTab(index);
        }
        tab->deleteLater();
    }
    if (propertyPanelDock)
        propertyPanelDock->setScene(nullptr);
    syncDocksToActiveScreen();
}

void MainWindow::closeNotificationPanelTab(const QString &screenId)
{
    if (!screenId.isEmpty())
        closeScreenTab(screenId);
}

// Rebuilds the window around a project that is already in the project member. The pages of the
// previous one are closed without write-back, since their ids and content no longer belong to it.
void MainWindow::loadProjectIntoUi()
{
    hideWelcomeTab();
    closeAllScreenTabs();
    clearUndoStacks(true);
    clipboardInstances.clear();
    pasteCount = 0;
    activeScreenId.clear();
    // Missing names are filled in before the screens are handed to the dock and copied for the
    // loop below, so both get the completed records.
    fillMissingInstanceNames();
    // Set before any page is opened, so the font is in place when the canvas items are created.
    CanvasItem::setProjectFont(project.font.file, project.font.size, projectFolder());
    if (screenManagerDock)
        screenManagerDock->setScreens(project.screens, widgetLibrary, project.globalWidgets);
    const QList<ScreenData> screens = project.screens;
    // Each opened tab becomes current; rebuilding the project tree for every one of them made
    // opening a large project quadratic in its widgets.
    openingProjectTabs = true;
    // A shown tab bar lays out all its tabs on every insert; hidden, once when it shows again.
    QTabBar *bar = centralTabs ? centralTabs->tabBar() : nullptr;
    // isHidden reports an explicit hide, so a bar in a window not yet on screen still counts as
    // shown. A bar that was hidden beforehand is not shown again afterwards.
    const bool barShown = bar && !bar->isHidden();
    if (barShown)
        bar->hide();
    for (const ScreenData &screen : screens)
        openScreenTab(screen.id);
    if (barShown)
        bar->show();
    // Lowered before the activation below, because syncDocksToActiveScreen does nothing while the
    // flag is set.
    openingProjectTabs = false;
    // The loop leaves the last opened page current, so the first page of the project is brought
    // forward here.
    if (!project.screens.isEmpty())
        activateScreenTab(project.screens.first().id);
    syncDocksToActiveScreen();
    updateNotificationPanelActions();
}

void MainWindow::onTabCloseRequested(int index)
{
    if (!centralTabs)
        return;
    QWidget *page = centralTabs->widget(index);
    // Only the welcome page may not be closed, wherever it was dragged.
    if (!page || page == welcomeWidget)
        return;
    // The kind is set when a page is opened. A tab without a known kind or without an id is left
    // open.
    const QString kind = page->property("tabKind").toString();
    if (kind == QLatin1String("screen") || kind == QLatin1String("global_widget") ||
        ScreenTypeRegistry::instance().contains(kind)) {
        const QString id = page->property("screenId").toString();
        if (!id.isEmpty())
            closeScreenTab(id);
    }
}

// Follows a change of tab made by the user or by code. Only kind "screen" goes through
// activateScreenTab; the other kinds hand their scene to the property panel and leave
// activeScreenId as it was.
void MainWindow::onCurrentTabChanged(int index)
{
    if (closing || !centralTabs)
        return;
    QWidget *page = centralTabs->widget(index);
    // Qt reports index -1 when the last tab goes, and widget then returns null.
    if (!page)
        return;
    const QString kind = page->property("tabKind").toString();
    const QString id = page->property("screenId").toString();
    if (kind == QLatin1String("screen")) {
        if (!id.isEmpty())
            activateScreenTab(id);
        return;
    }
    ScreenTab *tab = nullptr;
    if (kind == QLatin1String("global_widget"))
        tab = screenTabs.value(id);
    else if (ScreenTypeRegistry::instance().contains(kind))
        // A status-bar page is no panel tab but still gives its scene to the property panel.
        tab = screenTabs.value(id);
    else
        return;
    if (tab && propertyPanelDock)
        propertyPanelDock->setScene(tab->scene());
    syncDocksToActiveScreen();
}

// --- global widgets -------------------------------------------------------------------------

void MainWindow::takeGlobalsFrom(CanvasScene *scene)
{
    // Replacing the global widgets in a scene makes it report changes itself. Taken as edits,
    // these would start another round of propagation.
    if (propagatingGlobalWidgets || !scene)
        return;
    // A global-widget page counts once its list of ids is set; until then a merge could not tell
    // which widgets it was given.
    const bool page = scene->kind() == CanvasScene::GlobalWidgetPage && scene->property(kPageIds).isValid();
    if (!page && !scene->property(kShowsGlobals).toBool())
        return;
    // A scene reports one change with several signals (one per item it rebuilds, then one for the
    // whole), some before its instance list is current; the change is taken once, after it.
    if (pendingGlobalSources.isEmpty() || pendingGlobalSources.last() != scene)
        pendingGlobalSources.append(scene);
    // One timer serves all changes reported before the event loop runs again, whichever scenes
    // they come from.
    if (!globalFlushQueued) {
        globalFlushQueued = true;
        QTimer::singleShot(0, this, &MainWindow::flushGlobalChanges);
    }
}

void MainWindow::flushGlobalChanges()
{
    // The flag is lowered and the list emptied before any work, so a change reported during this
    // flush queues a new one and is not lost.
    globalFlushQueued = false;
    const QList<QPointer<CanvasScene>> sources = pendingGlobalSources;
    pendingGlobalSources.clear();
    // Sources are handled in the order they reported. After changes in A, B and again A, the list
    // still holds all three, and the last one has the final word where they differ.
    for (const QPointer<CanvasScene> &scene : sources) {
        // A scene whose tab was closed meanwhile was written back by the close.
        if (closing || !scene || !isOpenScene(scene))
            continue;
        // An edit that leaves the global widgets as they were reaches no other page.
        const QList<WidgetInstance> before = project.globalWidgets;
        // A global-widget page holds just a part of the globals and must be merged. An ordinary
        // page holds the full set, so its list simply replaces the project's.
        if (scene->kind() == CanvasScene::GlobalWidgetPage)
            mergeGlobalPage(scene);
        else
            project.globalWidgets = scene->globalInstances();
        // The source is passed along so that the page being edited is not refilled with its own
        // change.
        if (project.globalWidgets != before)
            propagateGlobalWidgets(scene);
    }
}

bool MainWindow::isOpenScene(CanvasScene *scene) const
{
    for (ScreenTab *tab : screenTabs)
        if (tab->scene() == scene)
            return true;
    return false;
}

void MainWindow::onSceneInstanceChanged(CanvasScene *scene, const QString &instanceId)
{
    // A page's own widget changing leaves the project's global widgets as they are.
    const CanvasItem *item = scene->itemForInstance(instanceId);
    // The widget's own page is skipped only when the item is found, is not global and sits on an
    // ordinary screen; an item that no longer exists might have been global, so it is taken.
    if (!item || item->instance().isGlobal || scene->kind() != CanvasScene::OrdinaryScreen)
        takeGlobalsFrom(scene);
    // A change of a notification panel's root concerns the page itself, so the project is synced
    // first and the screen list is then rebuilt from it.
    if (scene->kind() == CanvasScene::NotificationPanel && instanceId == scene->rootInstanceId()) {
        syncGlobalWidgetScenesToProject();
        if (screenManagerDock)
            screenManagerDock->setScreens(project.screens, widgetLibrary, project.globalWidgets);
    }
    if (scene->kind() == CanvasScene::GlobalWidgetPage)
        applyStatusBarToScenes();
}

void MainWindow::onSceneInstancesChanged(const QStringList &instanceIds)
{
    // Its sceneItemsChanged came first and took the globals; what is left is the panel's root.
    auto *scene = qobject_cast<CanvasScene *>(sender());
    if (scene && scene->kind() == CanvasScene::NotificationPanel && instanceIds.contains(scene->rootInstanceId())) {
        syncGlobalWidgetScenesToProject();
        if (screenManagerDock)
            screenManagerDock->setScreens(project.screens, widgetLibrary, project.globalWidgets);
    }
}

void MainWindow::onSceneItemsChanged()
{
    auto *scene = qobject_cast<CanvasScene *>(sender());
    if (!scene)
        return;
    takeGlobalsFrom(scene);
    if (scene->kind() == CanvasScene::GlobalWidgetPage)
        applyStatusBarToScenes();
}

// The canvas height of a global-widget page can decide the thickness of the status-bar band, so a
// change of canvas recomputes it.
void MainWindow::onSceneCanvasChanged()
{
    auto *scene = qobject_cast<CanvasScene *>(sender());
    if (scene && scene->kind() == CanvasScene::GlobalWidgetPage)
        applyStatusBarToScenes();
}

void MainWindow::onGlobalPageChanged()
{
    takeGlobalsFrom(qobject_cast<CanvasScene *>(sender()));
}

void MainWindow::mergeGlobalPage(CanvasScene *page)
{
    // The page shows one global widget with its children: what it holds replaces the same ids,
    // what it was given and no longer holds is dropped, and every other global widget stays.
    const QList<WidgetInstance> shown = page->globalInstances();
    // The map gives quick lookup, while the id list keeps the page's order, in which new widgets
    // are appended below.
    QHash<QString, WidgetInstance> byId;
    QStringList ids;
    for (WidgetInstance w : shown) {
        // Whatever is on this page belongs to the global list, so a widget added here is marked
        // global even if it was not created as such.
        w.isGlobal = true;
        byId.insert(w.instanceId, w);
        ids.append(w.instanceId);
    }
    const QStringList given = page->property(kPageIds).toStringList();
    QList<WidgetInstance> merged;
    QSet<QString> placed;
    // With A, B, B1, C in the project, a page given B and B1 that now holds B and N yields A, the
    // new B, C, N. B1 was given and is gone, so it is dropped; A and C were not given, so they
    // stay in place.
    for (const WidgetInstance &w : std::as_const(project.globalWidgets)) {
        if (byId.contains(w.instanceId)) {
            merged.append(byId.value(w.instanceId));
            placed.insert(w.instanceId);
        } else if (!given.contains(w.instanceId)) {
            merged.append(w);
        }
    }
    for (const QString &id : std::as_const(ids))
        if (!placed.contains(id))
            merged.append(byId.value(id));
    project.globalWidgets = merged;
    // The present ids become the new given list. Without this, N from a first merge would count as
    // foreign in the next one and could not be deleted from the page.
    page->setProperty(kPageIds, ids);
}

// Pushes the project's global widgets into the open ordinary pages that show them. The source is
// the page the change came from and is left out; null refreshes them all.
void MainWindow::propagateGlobalWidgets(CanvasScene *source)
{
    if (propagatingGlobalWidgets)
        return;
    propagatingGlobalWidgets = true;
    for (ScreenTab *tab : std::as_const(screenTabs)) {
        CanvasScene *scene = tab->scene();
        if (scene && scene != source && scene->kind() == CanvasScene::OrdinaryScreen &&
            scene->property(kShowsGlobals).toBool())
            scene->replaceGlobalInstances(project.globalWidgets);
    }
    // Lowered as soon as the scenes are filled, so changes reported from the dock and band updates
    // below are taken again.
    propagatingGlobalWidgets = false;
    syncDocksToActiveScreen();
    applyStatusBarToScenes();
    if (screenManagerDock)
        screenManagerDock->setScreens(project.screens, widgetLibrary, project.globalWidgets);
}

// Opens the page for a global widget type in one of two ways. A type that registers a screen type
// with its own canvas lives on a real page of the project, created here if needed; another type
// gets a temporary page that is merged back on edits and on closing.
void MainWindow::onGlobalWidgetOpenRequested(const QString &widgetTypeId)
{
    if (widgetTypeId.isEmpty())
        return;
    // A type unknown to the library leaves this default record, which leads to the second way with
    // the type id as page name.
    WidgetMeta meta;
    for (const WidgetMeta &m : std::as_const(widgetLibrary))
        if (m.id == widgetTypeId) {
            meta = m;
            break;
        }
    if (meta.isScreenTypeWidget && !meta.screenTypeName.isEmpty()) {
        const ScreenTypeInfo type = ScreenTypeRegistry::instance().info(meta.screenTypeName);
        if (!type.hasIndependentCanvas)
            return;
        // An existing page of this type is reused, the first one in project order, so repeated
        // requests do not add more.
        QString screenId;
        for (const ScreenData &s : std::as_const(project.screens))
            if (s.screenType == type.id) {
                screenId = s.id;
                break;
            }
        if (screenId.isEmpty()) {
            ScreenData screen;
            screen.id = newUuidText();
            screen.name = meta.name.isEmpty() ? type.id : meta.name;
            screen.order = -1;
            screen.bgColor = QStringLiteral("#ffffff");
            screen.screenType = type.id;
            screen.width = project.target.width;
            screen.height = project.target.height;
            // The root moves with its whole subtree, not only its direct children.
            int rootAt = -1;
            // Searched from the end, so among several top-level instances of the type the one
            // added last becomes the root of the new page.
            for (int i = project.globalWidgets.size() - 1; i >= 0; --i) {
                const WidgetInstance &w = project.globalWidgets.at(i);
                if (w.widgetId == widgetTypeId && w.parentId.isEmpty()) {
                    rootAt = i;
                    break;
                }
            }
            // Without such an instance the new page simply starts empty.
            if (rootAt >= 0) {
                const QSet<QString> subtree =
                    subtreeIds(project.globalWidgets, project.globalWidgets.at(rootAt).instanceId);
                QList<WidgetInstance> kept;
                for (WidgetInstance w : std::as_const(project.globalWidgets)) {
                    if (subtree.contains(w.instanceId)) {
                        // The instance now belongs to the page's record and no longer to the
                        // shared list, so its mark changes with it.
                        w.isGlobal = false;
                        screen.widgets.append(w);
                    } else {
                        kept.append(w);
                    }
                }
                project.globalWidgets = kept;
            }
            project.screens.append(screen);
            // The new page takes its place in the order of the pages.
            for (int i = 0; i < project.screens.size(); ++i)
                project.screens[i].order = i;
            screenId = screen.id;
        }
        // This also runs for a page that already existed: instances of a type with its own page do
        // not remain in the global list.
        QList<WidgetInstance> kept;
        for (const WidgetInstance &w : std::as_const(project.globalWidgets))
            if (w.widgetId != widgetTypeId)
                kept.append(w);
        project.globalWidgets = kept;
        // The ordinary pages lose the moved widgets first; then the page opens from its record,
        // which is already in project.screens.
        propagateGlobalWidgets(nullptr);
        openScreenTab(screenId);
        return;
    }

    // The pointer leads into project.globalWidgets, which must not change until the root has been
    // copied into the page's list below.
    const WidgetInstance *root = nullptr;
    for (const WidgetInstance &w : std::as_const(project.globalWidgets))
        if (w.widgetId == widgetTypeId && !w.isGroup) {
            root = &w;
            break;
        }
    if (!root) {
        Prompts::information(this, tr("全局控件"),
                             tr("请先通过「图页管理 → 新增」添加「%1」全局控件。").arg(widgetTypeId));
        return;
    }
    const QString key = globalPageKey(widgetTypeId);
    if (screenTabs.contains(key)) {
        activateScreenTab(key);
        return;
    }
    // This record serves the tab alone and is not added to project.screens. That is how
    // closeScreenTab recognises the page as one to merge back.
    ScreenData page;
    page.id = key;
    page.name = meta.name.isEmpty() ? widgetTypeId : meta.name;
    page.order = 0;
    page.bgColor = QStringLiteral("#ffffff");
    page.screenType = meta.screenTypeName.isEmpty() ? QStringLiteral("status_bar") : meta.screenTypeName;
    page.width = project.target.width;
    page.height = project.target.height;
    // The page gets the root and its direct children, without groups. The same ids are recorded as
    // given, so mergeGlobalPage leaves a deeper descendant, which was never shown, in the project.
    QList<WidgetInstance> shown{*root};
    QStringList ids{root->instanceId};
    for (const WidgetInstance &w : std::as_const(project.globalWidgets))
        if (w.parentId == root->instanceId && !w.isGroup) {
            shown.append(w);
            ids.append(w.instanceId);
        }
    // The tab loads global widgets only for a page of no own type; the kind is set below.
    ScreenData built = page;
    built.screenType.clear();
    auto *tab =
        new ScreenTab(built, QSize(project.target.width, project.target.height), widgetLibrary, shown, centralTabs);
    if (CanvasScene *scene = tab->scene()) {
        scene->setGlobalWidgetsOnly(false);
        // The items were created while the scene still had another kind, so their flags are
        // refreshed after the switch.
        if (scene->kind() != CanvasScene::GlobalWidgetPage) {
            scene->setKind(CanvasScene::GlobalWidgetPage);
            scene->refreshItemFlags();
        }
        scene->setProjectDir(projectFolder());
        // Set before the tab is wired, because takeGlobalsFrom ignores a global-widget page
        // without this property.
        scene->setProperty(kPageIds, ids);
    }
    tab->setProperty("tabKind", QStringLiteral("global_widget"));
    wireSceneTab(tab, key, true);
    // Entered in screenTabs but not in openScreenTabs, so currentScreenTab finds this page through
    // activeScreenId.
    screenTabs.insert(key, tab);
    centralTabs->setCurrentIndex(centralTabs->addTab(tab, QStringLiteral("📌 %1").arg(page.name)));
    activateScreenTab(key);
}

// Works out the strip a status bar occupies and hands it, with a snap line along its inner edge,
// to the open ordinary pages. An open global-widget page takes precedence over the stored records,
// because it may hold edits they do not have yet.
void MainWindow::applyStatusBarToScenes()
{
    // A target without a usable size counts as 1024 by 768, so the divisions and edge tests below
    // have real numbers.
    const int W = project.target.width < 1 ? 1024 : project.target.width;
    const int H = project.target.height < 1 ? 768 : project.target.height;
    const auto isStatusBar = [](const WidgetInstance &w) {
        // Only a top-level status-bar instance describes the band.
        return w.widgetId == QLatin1String("status_bar") && w.parentId.isEmpty();
    };
    // A page without a usable bar reserves a bar's width, not the page: its own height when it is
    // a band, else the type's default thickness.
    const auto fallbackThickness = [H](int pageHeight, const ScreenTypeInfo &type) {
        // With a target height of 480 the limit is 160: a page 60 high is a band and reserves 60,
        // while one 200 high falls to the type's default thickness, or 32 without one.
        if (pageHeight > 0 && pageHeight < H / 3)
            return pageHeight;
        return type.defaultThickness > 0 ? type.defaultThickness : 32;
    };
    QRectF band;
    CanvasScene *page = nullptr;
    QString pageKey;
    int pageIndex = INT_MAX;
    // Of several open global-widget pages the leftmost one counts, so the choice does not depend
    // on the order of the map.
    for (auto it = screenTabs.cbegin(); it != screenTabs.cend(); ++it) {
        ScreenTab *tab = it.value();
        const int index = centralTabs ? centralTabs->indexOf(tab) : -1;
        if (tab->scene() && tab->scene()->kind() == CanvasScene::GlobalWidgetPage && index >= 0 && index < pageIndex) {
            page = tab->scene();
            pageKey = it.key();
            pageIndex = index;
        }
    }
    if (page) {
        QString position = QStringLiteral("bottom");
        int thickness = 0;
        for (const WidgetInstance &w : page->instances()) {
            if (!isStatusBar(w))
                continue;
            position = w.properties.value(QStringLiteral("position")).toString();
            // The instance's own height applies only when the property is missing. A stored 0 is
            // kept and leads to the fallback below.
            thickness = w.properties.value(QStringLiteral("thickness"), int(w.height)).toInt();
            break;
        }
        if (thickness < 1) {
            ScreenTypeInfo type;
            // The key matches a record only for a page of the project. For a temporary page the
            // type keeps its default values.
            for (const ScreenData &screen : std::as_const(project.screens))
                if (screen.id == pageKey)
                    type = ScreenTypeRegistry::instance().info(screen.screenType);
            thickness = fallbackThickness(page->canvasSize().height(), type);
        }
        band = statusBarBandRect(position, W, H, thickness);
    } else {
        // No such page is open, so the first status-bar page in project order decides.
        for (const ScreenData &screen : std::as_const(project.screens)) {
            const ScreenTypeInfo type = ScreenTypeRegistry::instance().info(screen.screenType);
            if (!type.isStatusBar)
                continue;
            QString position = QStringLiteral("bottom");
            int t = 0;
            for (const WidgetInstance &w : screen.widgets) {
                if (!isStatusBar(w))
                    continue;
                position = w.properties.value(QStringLiteral("position")).toString();
                // The first positive number wins, in this order. With no thickness or height
                // property, toInt gives 0 for both, and an instance 40 high yields 40.
                for (int v : {w.properties.value(QStringLiteral("thickness")).toInt(),
                              w.properties.value(QStringLiteral("height")).toInt(), int(w.height)})
                    if (v > 0) {
                        t = v;
                        break;
                    }
                break;
            }
            if (t < 1)
                t = fallbackThickness(screen.height, type);
            band = statusBarBandRect(position, W, H, t);
            break;
        }
    }
    QLineF line;
    if (band.isValid()) {
        // On an 800 by 480 target, a top band 40 high gives a line at y 40 and a bottom band one
        // at y 440. A left band 40 wide also starts at the top but is as high as the page, so it
        // fails both tests and gives a vertical line at x 40.
        if (band.top() <= 0 && band.height() < H)
            line = QLineF(0, band.bottom(), W, band.bottom());
        else if (band.bottom() >= H && band.top() > 0)
            line = QLineF(0, band.top(), W, band.top());
        else if (band.left() <= 0 && band.width() < W)
            line = QLineF(band.right(), 0, band.right(), H);
        else if (band.right() >= W && band.left() > 0)
            line = QLineF(band.left(), 0, band.left(), H);
    }
    // Without a status bar the band and line are still empty, and passing them on replaces what
    // the scenes were given earlier.
    for (ScreenTab *tab : std::as_const(screenTabs)) {
        CanvasScene *scene = tab->scene();
        if (scene && scene->kind() == CanvasScene::OrdinaryScreen) {
            scene->setStatusBarArea(band);
            scene->setSnapLine(line);
        }
    }
}
