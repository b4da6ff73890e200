// Project settings and communication taken over from the properties dialog, and the commands that
// open the project's alarm, screen-saver and user configuration.
#include "mainwindow/mainwindow.h"

#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/screentab.h"
#include "dialogs/alarmconfigurationdialog.h"
#include "dialogs/projectpropertiesdialog.h"
#include "dialogs/screensaverconfigurationdialog.h"
#include "dialogs/userpermissionsdialog.h"
#include "foundation/programenvironment.h"
#include "foundation/prompts.h"
#include "model/mergedatavariables.h"
#include "model/projectcommandutils.h"
#include "mainwindow/undotracker.h"
#include "variables/gatewaypointdock.h"
#include "widgetlib/screentyperegistry.h"

#include <QGraphicsItem>
#include <QMessageBox>
#include <QMetaObject>

namespace
{
// The scale factor of one axis; an old size below 1 gives 1, so nothing collapses or divides by 0.
double axisFactor(int newSize, int oldSize)
{
    return oldSize < 1 ? 1.0 : double(newSize) / double(oldSize);
}
} // namespace

bool MainWindow::requireSavedProject(const QString &title)
{
    // The configuration files live beside the project file; without one they would be written
    // into the working folder or the file-system root.
    if (projectOpen && !projectPath.isEmpty())
        return true;
    Prompts::warning(this, title, tr("请先打开一个工程！"));
    return false;
}

void MainWindow::applyProjectProperties(const ProjectData &edited)
{
    const TargetSettings oldTarget = project.target;
    const bool sizeChanged = edited.target.width != oldTarget.width || edited.target.height != oldTarget.height;
    const bool fontChanged = edited.font.file != project.font.file || edited.font.size != project.font.size;
    // Assigned in place: the docks keep a pointer to this record.
    project = edited;
    project.updatedAt = ProgramEnvironment::now().toString(Qt::ISODate);

    if (sizeChanged) {
        const double sx = axisFactor(project.target.width, oldTarget.width);
        const double sy = axisFactor(project.target.height, oldTarget.height);
        for (ScreenData &screen : project.screens) {
            if (ScreenTypeRegistry::instance().info(screen.screenType).hasIndependentCanvas)
                continue;
            screen.width = project.target.width;
            screen.height = project.target.height;
            scaleWidgetInstances(screen.widgets, sx, sy);
        }
        scaleWidgetInstances(project.globalWidgets, sx, sy);
        loadProjectIntoUi();
    }
    if (fontChanged) {
        CanvasItem::setProjectFont(project.font.file, project.font.size, projectFolder());
        for (ScreenTab *tab : std::as_const(screenTabs)) {
            CanvasScene *scene = tab ? tab->scene() : nullptr;
            if (!scene)
                continue;
            for (QGraphicsItem *item : scene->items())
                if (item->type() == CanvasItem::Type)
                    static_cast<CanvasItem *>(item)->invalidatePreview();
            scene->update();
        }
    }
    markProjectModified();
    updateWindowTitle();
    if (gatewayPointDock) {
        gatewayPointDock->setProject(&project);
        // Queued, so the request starts after the dialog is gone; its outcome is not reported.
        QMetaObject::invokeMethod(gatewayPointDock, "connectGateway", Qt::QueuedConnection);
    }
}

bool MainWindow::applyCommunication(const ProjectData &edited)
{
    project.dataClient = edited.dataClient;
    project.webmirror = edited.webmirror;
    project.updatedAt = ProgramEnvironment::now().toString(Qt::ISODate);
    if (gatewayPointDock) {
        gatewayPointDock->setProject(&project);
        communicationReportPending = true;
        QMetaObject::invokeMethod(gatewayPointDock, "connectGateway", Qt::QueuedConnection);
    }
    if (projectPath.isEmpty())
        return true;
    // Written with the open pages as they are now, so the file never pairs the new settings with
    // pages older than the editor shows; a failed write is reported.
    return saveProjectTo(projectPath);
}

void MainWindow::onProjectProperties()
{
    if (!projectOpen)
        return;
    // The dialog and a rescaling see the pages as they are edited now.
    syncScenesToProject();
    ProjectPropertiesDialog dialog(project, projectFolder(), this, 0);
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return;
    const ProjectData edited = dialog.editedProject();
    // Rescaling every page moves what the undo steps recorded, so no step survives it.
    const bool sizeChanged =
        edited.target.width != project.target.width || edited.target.height != project.target.height;
    const bool hasHistory =
        undoTrackerObject && (undoTrackerObject->nextUndoStack() || undoTrackerObject->nextRedoStack());
    if (sizeChanged && hasHistory &&
        Prompts::question(this, tr("工程属性"), tr("修改画布尺寸将清除撤销历史，是否继续？"),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    applyProjectProperties(edited);
}

void MainWindow::onCommunication()
{
    if (!projectOpen)
        return;
    ProjectPropertiesDialog dialog(project, projectFolder(), this, 1);
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return;
    applyCommunication(dialog.editedProject());
}

void MainWindow::onAlarmAndEvent()
{
    if (!requireSavedProject(tr("报警与事件")))
        return;
    const bool gateway = gatewayPointDock && gatewayPointDock->hasPoints();
    const QList<DataVariable> variables = mergeDataVariables(
        project.dataVariables, gateway ? gatewayPointDock->gatewayVariables() : QList<DataVariable>());
    auto *dialog = new AlarmConfigurationDialog(projectFolder(), variables, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (gatewayPointDock)
        connect(dialog, &AlarmConfigurationDialog::pointSelected, gatewayPointDock,
                &GatewayPointDock::ensureVariableImported);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    appendLog(tr("打开报警配置"));
}

void MainWindow::onScreenSaverSettings()
{
    if (!requireSavedProject(tr("屏保设置")))
        return;
    ScreenSaverConfigurationDialog dialog(projectFolder(), this);
    if (Prompts::execDialog(&dialog) == QDialog::Accepted)
        appendLog(tr("保存屏保配置"));
}

void MainWindow::onUserManagement()
{
    if (!requireSavedProject(tr("用户管理")))
        return;
    auto *dialog = new UserPermissionsDialog(projectFolder(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    appendLog(tr("打开用户权限管理"));
}
