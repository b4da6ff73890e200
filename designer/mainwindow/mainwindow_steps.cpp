// The project edit steps that the project-level undo commands run, and their lookups.
#include "mainwindow.h"

#include "canvas/canvasscene.h"
#include "canvas/screentab.h"
#include "docks/projecttreedock.h"
#include "docks/screenmanagerdock.h"
#include "model/projectutils.h"

#include <QDateTime>
#include <QSet>
#include <QTabWidget>

namespace
{
QString nowStamp()
{
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}
} // namespace

// Linear search that gives the first match, or -1 for an unknown id. The edit steps below test for
// that before they index the list.
int MainWindow::dataVariableIndex(const QString &variableId) const
{
    for (int i = 0; i < project.dataVariables.size(); ++i)
        if (project.dataVariables.at(i).id == variableId)
            return i;
    return -1;
}

bool MainWindow::hasDataVariable(const QString &variableId) const
{
    return dataVariableIndex(variableId) >= 0;
}

bool MainWindow::hasScreen(const QString &screenId) const
{
    for (const ScreenData &s : project.screens)
        if (s.id == screenId)
            return true;
    return false;
}

bool MainWindow::hasGlobalWidget(const QString &instanceId) const
{
    for (const WidgetInstance &w : project.globalWidgets)
        if (w.instanceId == instanceId)
            return true;
    return false;
}

// Returns a copy, so the project's record stays as it is. When the page is open its tab writes its
// present state over the copy, and edits not yet in the record are included. An unknown id gives a
// default record with a black background, so test with hasScreen first when the difference
// matters.
ScreenData MainWindow::screenById(const QString &screenId) const
{
    for (const ScreenData &s : project.screens) {
        if (s.id != screenId)
            continue;
        ScreenData copy = s;
        if (ScreenTab *tab = screenTabs.value(screenId))
            tab->saveToScreen(copy);
        return copy;
    }
    ScreenData none;
    none.bgColor = QStringLiteral("#000000");
    return none;
}

DataVariable MainWindow::dataVariableById(const QString &variableId) const
{
    const int index = dataVariableIndex(variableId);
    return index >= 0 ? project.dataVariables.at(index) : DataVariable();
}

WidgetInstance MainWindow::globalWidgetById(const QString &instanceId) const
{
    for (const WidgetInstance &w : project.globalWidgets)
        if (w.instanceId == instanceId)
            return w;
    return WidgetInstance();
}

// While treeRefreshHold is above zero a request is just noted in treeRefreshPending, so a batch of
// steps can end in one rebuild. The code that lowers the hold has to look at that flag.
// treeRefreshes counts the requests that got past the hold.
void MainWindow::refreshProjectTree()
{
    if (treeRefreshHold > 0) {
        treeRefreshPending = true;
        return;
    }
    treeRefreshPending = false;
    ++treeRefreshes;
    if (projectTreeDock)
        projectTreeDock->setProject(&project);
}

// Running the step twice is harmless: a known id returns before the list, the time stamp or the
// tree is touched.
void MainWindow::insertDataVariable(const DataVariable &variable, int position)
{
    if (hasDataVariable(variable.id))
        return;
    // The position is clamped to the list: with three variables, 7 appends at 3 and -1 inserts at
    // 0.
    project.dataVariables.insert(qBound(0, position, int(project.dataVariables.size())), variable);
    project.updatedAt = nowStamp();
    refreshProjectTree();
}

void MainWindow::removeDataVariable(const QString &variableId)
{
    const int index = dataVariableIndex(variableId);
    if (index >= 0) {
        // A variable marked as not removable stays, and neither the time stamp nor the tree is
        // updated for it.
        if (!project.dataVariables.at(index).removable)
            return;
        project.dataVariables.removeAt(index);
    }
    project.updatedAt = nowStamp();
    refreshProjectTree();
}

void MainWindow::setDataVariableValue(const QString &variableId, const QVariant &value)
{
    const int index = dataVariableIndex(variableId);
    if (index >= 0)
        project.dataVariables[index].value = value;
    if (projectTreeDock)
        projectTreeDock->applyTheme();
}

// Both bounds are stored as given, and the current value is not moved into the new range; a caller
// that wants that sets it through setDataVariableValue.
void MainWindow::setDataVariableRange(const QString &variableId, double minimum, double maximum)
{
    const int index = dataVariableIndex(variableId);
    if (index >= 0) {
        project.dataVariables[index].min = minimum;
        project.dataVariables[index].max = maximum;
    }
    if (projectTreeDock)
        projectTreeDock->applyTheme();
}

void MainWindow::insertScreen(const ScreenData &screen, int position)
{
    // The record must be in the list before openScreenTab runs, which looks it up by id. The
    // position is clamped as for data variables.
    project.screens.insert(qBound(0, position, int(project.screens.size())), screen);
    // Order always equals the list index, and tab labels show order + 1. Inserting at 1 among
    // three pages gives the new page 1 and turns the old 1 and 2 into 2 and 3, hence the
    // relabelling at the end.
    for (int i = 0; i < project.screens.size(); ++i)
        project.screens[i].order = i;
    if (screenManagerDock)
        screenManagerDock->setScreens(project.screens, widgetLibrary, project.globalWidgets);
    updateNotificationPanelActions();
    openScreenTab(screen.id);
    relabelScreenTabs();
}

void MainWindow::removeScreen(const QString &screenId)
{
    // The tab closes while the record still exists. closeScreenTab writes into that record, and
    // without one it would take a global-widget page for a loose one and merge it into the
    // project's globals.
    closeScreenTab(screenId);
    for (int i = 0; i < project.screens.size(); ++i)
        if (project.screens.at(i).id == screenId) {
            project.screens.removeAt(i);
            break;
        }
    for (int i = 0; i < project.screens.size(); ++i)
        project.screens[i].order = i;
    if (screenManagerDock)
        screenManagerDock->setScreens(project.screens, widgetLibrary, project.globalWidgets);
    updateNotificationPanelActions();
    // If the removed page was the last one open, the first remaining page is opened in its place.
    if (screenTabs.isEmpty() && !project.screens.isEmpty())
        openScreenTab(project.screens.first().id);
    relabelScreenTabs();
    propagateGlobalWidgets(nullptr);
}

// Clears each swipe binding on the other pages that leads to this screen and returns the page and
// direction of each. Those pairs, with the screen id as target, are what setSwipeTarget takes to
// restore them.
QList<SwipeTarget> MainWindow::dropSwipeTargetsTo(const QString &screenId)
{
    QList<SwipeTarget> dropped;
    for (ScreenData &s : project.screens) {
        if (s.id == screenId)
            continue;
        ScreenTab *tab = screenTabs.value(s.id);
        CanvasScene *scene = tab ? tab->scene() : nullptr;
        // An open tab's scene holds the page's current map; the record is written from it.
        const QVariantMap map = scene ? scene->screenConfig() : s.gestureBindings;
        // The loop walks a separate map, so removing keys from the record does not invalidate the
        // iterator. With left to C and up to B on page A, dropping C yields the pair A, left and
        // keeps up.
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            if (it.value().toString() != screenId)
                continue;
            dropped.append({s.id, it.key()});
            if (scene)
                scene->setScreenConfigValue(it.key(), QString());
            s.gestureBindings.remove(it.key());
        }
    }
    return dropped;
}

void MainWindow::setSwipeTarget(const QString &screenId, const QString &direction, const QString &target)
{
    for (ScreenData &s : project.screens) {
        if (s.id != screenId)
            continue;
        // Record and open scene are both written, because dropSwipeTargetsTo reads the scene's map
        // whenever the page is open.
        s.gestureBindings.insert(direction, target);
        if (ScreenTab *tab = screenTabs.value(s.id); tab && tab->scene())
            tab->scene()->setScreenConfigValue(direction, target);
        break;
    }
    syncDocksToActiveScreen();
}

void MainWindow::insertGlobalWidget(const WidgetInstance &instance)
{
    insertGlobalWidgets({instance});
}

void MainWindow::insertGlobalWidgets(const QList<WidgetInstance> &instances)
{
    // The first instance stands for the group: if it is already present the whole call is skipped.
    // removeGlobalWidget returns its list with the root first, which fits this test.
    if (instances.isEmpty() || hasGlobalWidget(instances.first().instanceId))
        return;
    for (const WidgetInstance &w : instances)
        if (!hasGlobalWidget(w.instanceId))
            project.globalWidgets.append(w);
    propagateGlobalWidgets(nullptr);
    if (screenManagerDock)
        screenManagerDock->setScreens(project.screens, widgetLibrary, project.globalWidgets);
    // Comes after the append, since the page is opened by searching the global list for this
    // widget type.
    onGlobalWidgetOpenRequested(instances.first().widgetId);
}

QList<WidgetInstance> MainWindow::removeGlobalWidget(const QString &instanceId)
{
    QString typeId;
    for (const WidgetInstance &w : std::as_const(project.globalWidgets))
        if (w.instanceId == instanceId) {
            typeId = w.widgetId;
            break;
        }
    // The type id is needed for the page key below, so an unknown instance ends here with nothing
    // removed.
    if (typeId.isEmpty())
        return {};
    // The page is closed first: its write-back takes the page's edits into the list, and only
    // then is the instance taken out, so neither restores it nor drops another global widget.
    const QString pageKey = QStringLiteral("__global_%1__").arg(typeId);
    if (screenTabs.contains(pageKey))
        closeScreenTab(pageKey);
    // The children go with their container, or they would stay behind as parentless globals on
    // every page. The root comes first so that putting the list back restores parents first.
    const QSet<QString> doomed = subtreeIds(project.globalWidgets, instanceId);
    QList<WidgetInstance> removed;
    QList<WidgetInstance> kept;
    // Splits the list in one pass. From c1, root, c2 the removed list grows as c1, then root c1,
    // then root c1 c2. The root is recognised inside the doomed branch, so subtreeIds has to
    // include it.
    for (const WidgetInstance &w : std::as_const(project.globalWidgets)) {
        if (!doomed.contains(w.instanceId))
            kept.append(w);
        else if (w.instanceId == instanceId)
            removed.prepend(w);
        else
            removed.append(w);
    }
    project.globalWidgets = kept;
    propagateGlobalWidgets(nullptr);
    if (screenManagerDock)
        screenManagerDock->setScreens(project.screens, widgetLibrary, project.globalWidgets);
    return removed;
}
