// The data variable commands and the two binding editors of one widget instance.
#include "mainwindow.h"

#include "mainwindow/commands/adddatavariablecommand.h"
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "mainwindow/commands/changedatavariablerangecommand.h"
#include "mainwindow/commands/changedatavariablevaluecommand.h"
#include "events/eventbindingdock.h"
#include "foundation/prompts.h"
#include "model/gatewayimport.h"
#include "model/projectcommandutils.h"
#include "model/projectutils.h"
#include "mainwindow/commands/removedatavariablecommand.h"
#include "variables/gatewaypointdock.h"
#include "variables/variablebindingdialog.h"

#include <QDockWidget>
#include <QSet>
#include <QUndoStack>

namespace
{
// Keeps the base name while it is unused, otherwise asks firstFreeName for a variant, counting
// from 2. It doesn't record the result, so a caller naming several variables in a row must add
// each one to the taken set itself.
QString freeVariableName(const QString &base, const QSet<QString> &taken)
{
    return taken.contains(base) ? firstFreeName(base, taken, 2) : base;
}
} // namespace

// Builds the complete variable first and changes the project only through the undo stack, so
// adding it is one undoable step.
void MainWindow::onDataVariableAddRequested(const QString &name, const QString &type, const QVariant &initialValue,
                                            double minimum, double maximum)
{
    if (!projectOpen || !projectUndoStack)
        return;
    QSet<QString> names;
    for (const DataVariable &v : std::as_const(project.dataVariables))
        names.insert(v.name);
    DataVariable variable;
    variable.id = newUuidText();
    variable.name = freeVariableName(normalizedVariableName(name), names);
    variable.type = type.isEmpty() ? QStringLiteral("number") : type;
    // An invalid QVariant means no initial value was given. The fallback depends on the type, so
    // the type has to be settled before this line.
    variable.value = initialValue.isValid() ? initialValue : defaultValueForType(variable.type);
    variable.defaultValue = variable.value;
    // A minimum above the maximum would clamp every count to one end on the device.
    variable.min = qMin(minimum, maximum);
    // Reversed arguments are put in order instead of rejected: 100 and 0 are stored as min 0 and
    // max 100.
    variable.max = qMax(minimum, maximum);
    variable.description = tr("项目级数据变量");
    variable.source = QStringLiteral("user");
    projectUndoStack->push(new AddDataVariableCommand(this, variable, int(project.dataVariables.size())));
}

void MainWindow::onDataVariableRemoveRequested(const QString &variableId)
{
    if (!projectOpen || !projectUndoStack || variableId.isEmpty())
        return;
    // A negative index means the id is unknown, and it has to be tested before the list is
    // accessed with it.
    const int index = dataVariableIndex(variableId);
    if (index < 0 || !project.dataVariables.at(index).removable)
        return;
    projectUndoStack->push(new RemoveDataVariableCommand(this, variableId));
}

void MainWindow::onDataVariableValueChangeRequested(const QString &variableId, const QVariant &newValue)
{
    if (!projectOpen || !projectUndoStack || variableId.isEmpty())
        return;
    const int index = dataVariableIndex(variableId);
    if (index < 0)
        return;
    // The old value goes into the command beside the new one. Equal values return early, because
    // even a push without effect would discard the redo steps.
    const QVariant oldValue = project.dataVariables.at(index).value;
    if (oldValue == newValue)
        return;
    projectUndoStack->push(new ChangeDataVariableValueCommand(this, variableId, oldValue, newValue));
}

// Applies a range and a value as one undoable step, pushing only what differs. Unlike adding a
// variable, a minimum above the maximum is refused here, not swapped.
void MainWindow::onDataVariableRangeChangeRequested(const QString &variableId, const QVariant &newValue,
                                                    double minimum, double maximum)
{
    if (!projectOpen || !projectUndoStack || variableId.isEmpty() || minimum > maximum)
        return;
    const int index = dataVariableIndex(variableId);
    if (index < 0)
        return;
    // A copy, not a reference: push runs the range command at once, and old.value is still read
    // after that.
    const DataVariable old = project.dataVariables.at(index);
    const bool rangeChanged = old.min != minimum || old.max != maximum;
    // An invalid newValue means only the range is to change.
    const bool valueChanged = newValue.isValid() && old.value != newValue;
    if (!rangeChanged) {
        if (valueChanged)
            onDataVariableValueChangeRequested(variableId, newValue);
        return;
    }
    auto *range = new ChangeDataVariableRangeCommand(this, variableId, old.min, old.max, minimum, maximum);
    if (!valueChanged) {
        projectUndoStack->push(range);
        return;
    }
    // The text is read before the push, since the stack owns the command afterwards. Going from
    // 0..100 with value 50 to 0..200 with value 150, the range widens first, and undo runs
    // backwards, restoring 50 before the maximum returns to 100.
    projectUndoStack->beginMacro(range->text());
    projectUndoStack->push(range);
    projectUndoStack->push(new ChangeDataVariableValueCommand(this, variableId, old.value, newValue));
    projectUndoStack->endMacro();
}

// Turns each point not yet in the project into a gateway variable, then adds them all as one undo
// step. Points are matched by externalId, not by name, so a renamed variable still counts as
// imported.
void MainWindow::onGatewayVariablesImportRequested(const QString &text)
{
    if (!projectOpen || !projectUndoStack || text.trimmed().isEmpty())
        return;
    QSet<QString> names;
    QSet<QString> externalIds;
    for (const DataVariable &v : std::as_const(project.dataVariables)) {
        names.insert(v.name);
        // Variables without an external id are left out, so an empty string never enters the set
        // from here.
        if (!v.externalId.isEmpty())
            externalIds.insert(v.externalId);
    }
    const QList<VariableMetaField> metaFields =
        gatewayPointDock ? gatewayPointDock->gatewayMetaFields() : QList<VariableMetaField>();
    QList<DataVariable> collected;
    for (const GatewayImportEntry &entry : parseGatewayImportText(text)) {
        if (externalIds.contains(entry.pointId))
            continue;
        DataVariable variable;
        variable.id = newUuidText();
        variable.name =
            freeVariableName(normalizedVariableName(entry.name.isEmpty() ? entry.pointId : entry.name), names);
        variable.type = entry.type;
        variable.value = defaultValueForType(entry.type);
        variable.defaultValue = variable.value;
        variable.description = tr("网关点位：%1").arg(entry.pointId);
        variable.source = QStringLiteral("gateway");
        // The part before the last dot becomes the subgroup: "a.b.c" adds ".a.b" to the group. An
        // id with no dot, or only a leading one, stays in the base group.
        const int lastDot = entry.pointId.lastIndexOf(QLatin1Char('.'));
        variable.group = tr("已绑定的网关变量");
        if (lastDot > 0)
            variable.group += QLatin1Char('.') + entry.pointId.left(lastDot);
        variable.externalId = entry.pointId;
        variable.metaFields = metaFields;
        // Both sets grow with each accepted entry, so a point repeated in the same text is skipped
        // and two equal names don't collide.
        names.insert(variable.name);
        externalIds.insert(entry.pointId);
        collected.append(variable);
    }
    if (collected.isEmpty())
        return;
    // Taken once before the first push: three imports into a list of five get the indexes 5, 6 and
    // 7.
    const int before = int(project.dataVariables.size());
    // The tree is rebuilt once for the whole import, not once per point.
    ++treeRefreshHold;
    projectUndoStack->beginMacro(tr("批量导入网关变量"));
    for (int i = 0; i < collected.size(); ++i)
        projectUndoStack->push(new AddDataVariableCommand(this, collected.at(i), before + i));
    projectUndoStack->endMacro();
    --treeRefreshHold;
    if (treeRefreshPending)
        refreshProjectTree();
}

// Filters the ids first, keeping removable gateway variables, then removes them in one undo step.
// Commands carry ids instead of indexes, so earlier removals can't shift later targets.
void MainWindow::onGatewayVariablesBatchRemoveRequested(const QStringList &variableIds)
{
    if (!projectOpen || !projectUndoStack || variableIds.isEmpty())
        return;
    QStringList qualifying;
    for (const QString &id : variableIds) {
        // A repeated id would otherwise push a second removal for the same variable.
        if (id.isEmpty() || qualifying.contains(id))
            continue;
        for (const DataVariable &v : std::as_const(project.dataVariables))
            if (v.id == id && v.source == QLatin1String("gateway") && v.removable) {
                qualifying.append(id);
                break;
            }
    }
    // No qualifying id, no step: an empty one would only clear the redo list.
    if (qualifying.isEmpty())
        return;
    ++treeRefreshHold;
    projectUndoStack->beginMacro(tr("批量删除网关变量"));
    for (const QString &id : std::as_const(qualifying))
        projectUndoStack->push(new RemoveDataVariableCommand(this, id));
    projectUndoStack->endMacro();
    --treeRefreshHold;
    if (treeRefreshPending)
        refreshProjectTree();
}

void MainWindow::onVariableBindingRequested(const QString &instanceId)
{
    if (!projectOpen || instanceId.isEmpty())
        return;
    CanvasScene *scene = targetScene();
    if (!scene)
        return;
    VariableBindingDialog dialog(scene, instanceId, widgetLibrary, project.dataVariables, gatewayPointDock, this);
    // Removals requested inside the dialog reach the undo stack while it is still open, as a step
    // of their own.
    connect(&dialog, &VariableBindingDialog::removeGatewayVariablesRequested, this,
            &MainWindow::onGatewayVariablesBatchRemoveRequested);
    if (Prompts::execDialog(&dialog) == QDialog::Accepted)
        appendLog(tr("变量绑定已更新：%1").arg(instanceId));
}

void MainWindow::onEventPanelRequested(const QString &instanceId)
{
    if (!projectOpen || instanceId.isEmpty() || !eventBindingDock)
        return;
    CanvasScene *scene = targetScene();
    if (!scene)
        return;
    eventBindingDock->setScene(scene, false);
    if (CanvasItem *item = scene->itemForInstance(instanceId)) {
        // Clearing and then selecting would announce two selection changes, the first one possibly
        // empty. Signals stay blocked meanwhile, and the dock is told once by hand below.
        const bool blocked = scene->blockSignals(true);
        scene->clearSelection();
        item->setSelected(true);
        scene->blockSignals(blocked);
        // The slot is looked up by its name at run time, so renaming it would still compile but
        // this call would no longer reach it.
        QMetaObject::invokeMethod(eventBindingDock, "onSceneSelectionChanged", Qt::DirectConnection);
    }
    eventBindingDock->show();
    eventBindingDock->raise();
    // Equal numbers ask for equal widths. This applies only when both docks are visible and
    // docked, as a floating one has no share in the layout.
    if (logDock && logDock->isVisible() && eventBindingDock->isVisible() && !logDock->isFloating() &&
        !eventBindingDock->isFloating())
        resizeDocks({eventBindingDock, logDock}, {100, 100}, Qt::Horizontal);
}

// Opens the event dock, not the variable binding dialog.
void MainWindow::openBindingForWidget(const QString &instanceId)
{
    onEventPanelRequested(instanceId);
}
