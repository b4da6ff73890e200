// The project edit steps that the project-level undo commands run, and their lookups.
#include "mainwindow.h"

#include "canvas/canvasscene.h"
#include "canvas/screentab.h"
#include "docks/projecttreedock.h"
#include "docks/screenmanagerdock.h"

#include <QDateTime>
#include <QTabWidget>

namespace
{
QString nowStamp()
{
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}
} // namespace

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

void MainWindow::insertDataVariable(const DataVariable &variable, int position)
{
    if (hasDataVariable(variable.id))
        return;
    project.dataVariables.insert(qBound(0, position, int(project.dataVariables.size())), variable);
    project.updatedAt = nowStamp();
    refreshProjectTree();
}

void MainWindow::removeDataVariable(const QString &variableId)
{
    const int index = dataVariableIndex(variableId);
    if (index >= 0) {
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
    project.screens.insert(qBound(0, position, int(project.screens.size())), screen);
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
    if (screenTabs.isEmpty() && !project.screens.isEmpty())
        openScreenTab(project.screens.first().id);
    relabelScreenTabs();
    propagateGlobalWidgets(nullptr);
}

void MainWindow::insertGlobalWidget(const WidgetInstance &instance)
{
    if (hasGlobalWidget(instance.instanceId))
        return;
    project.globalWidgets.append(instance);
    propagateGlobalWidgets(nullptr);
    if (screenManagerDock)
        screenManagerDock->setScreens(project.screens, widgetLibrary, project.globalWidgets);
    onGlobalWidgetOpenRequested(instance.widgetId);
}

void MainWindow::removeGlobalWidget(const QString &instanceId)
{
    QString typeId;
    for (const WidgetInstance &w : std::as_const(project.globalWidgets))
        if (w.instanceId == instanceId) {
            typeId = w.widgetId;
            break;
        }
    // The page is closed first: its write-back takes the page's edits into the list, and only
    // then is the instance taken out, so neither restores it nor drops another global widget.
    const QString pageKey = QStringLiteral("__global_%1__").arg(typeId);
    if (!typeId.isEmpty() && screenTabs.contains(pageKey))
        closeScreenTab(pageKey);
    for (int i = 0; i < project.globalWidgets.size(); ++i)
        if (project.globalWidgets.at(i).instanceId == instanceId) {
            project.globalWidgets.removeAt(i);
            break;
        }
    propagateGlobalWidgets(nullptr);
    if (screenManagerDock)
        screenManagerDock->setScreens(project.screens, widgetLibrary, project.globalWidgets);
}
