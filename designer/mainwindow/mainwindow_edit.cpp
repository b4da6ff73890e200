// The edit and arrange commands, the window's clipboard, and the wiring of the project commands.
#include "mainwindow.h"

#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/screentab.h"
#include "docks/projecttreedock.h"
#include "docks/propertypaneldock.h"
#include "docks/screenmanagerdock.h"
#include "model/clipboardformat.h"
#include "mainwindow/commands/removeglobalwidgetcommand.h"
#include "mainwindow/commands/removescreencommand.h"
#include "variables/gatewaypointdock.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUndoStack>

namespace
{
// Hands a text command to the focused text editor; true when one took it.
template <typename Command> bool toTextEditor(Command command)
{
    // QPlainTextEdit and QTextEdit do not derive from one another, hence a cast for each, and the
    // generic lambda is instantiated per editor type. With no focused widget the casts give null
    // and the result is false. True means an editor had the focus, even if the command changed
    // nothing, so callers leave the canvas alone.
    QWidget *focus = QApplication::focusWidget();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focus)) {
        command(plain);
        return true;
    }
    if (auto *rich = qobject_cast<QTextEdit *>(focus)) {
        command(rich);
        return true;
    }
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        command(line);
        return true;
    }
    return false;
}

// Returns true for an editor without a selection too, so Delete pressed in such an editor does not
// fall through to the canvas and remove widgets.
template <typename Editor> bool deleteInEditor(Editor *editor)
{
    if (!editor)
        return false;
    // textCursor() returns a copy. Removing the text through it edits the document, and
    // setTextCursor() then gives the editor the collapsed cursor.
    QTextCursor cursor = editor->textCursor();
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        editor->setTextCursor(cursor);
    }
    return true;
}
} // namespace

CanvasScene *MainWindow::targetScene() const
{
    ScreenTab *tab = currentScreenTab();
    return tab ? tab->scene() : nullptr;
}

void MainWindow::connectProjectCommands()
{
    // Each slot here takes no arguments and returns nothing, so one pointer type fits the whole
    // table. A command of that shape is added by one more row.
    const QList<QPair<QAction *, void (MainWindow::*)()>> actions = {
        {alignLeftAction, &MainWindow::onAlignLeft},
        {alignRightAction, &MainWindow::onAlignRight},
        {alignTopAction, &MainWindow::onAlignTop},
        {alignBottomAction, &MainWindow::onAlignBottom},
        {alignVCenterAction, &MainWindow::onAlignVCenter},
        {alignHCenterAction, &MainWindow::onAlignHCenter},
        {alignJustifyHAction, &MainWindow::onAlignJustifyH},
        {alignJustifyVAction, &MainWindow::onAlignJustifyV},
        {moveToFrontAction, &MainWindow::onMoveToFront},
        {moveToBackAction, &MainWindow::onMoveToBack},
        {moveForwardAction, &MainWindow::onMoveForward},
        {moveBackwardAction, &MainWindow::onMoveBackward},
        {groupAction, &MainWindow::onGroup},
        {ungroupAction, &MainWindow::onUngroup},
        {selectAllAction, &MainWindow::onSelectAll},
        {cutAction, &MainWindow::onCut},
        {copyAction, &MainWindow::onCopy},
        {pasteAction, &MainWindow::onPaste},
        {deleteAction, &MainWindow::onDelete},
        {notificationPanelAction, &MainWindow::onEditNotificationPanel},
    };
    // An action that was not created is skipped, since connect() with a null sender only prints a
    // warning and fails.
    for (const auto &entry : actions)
        if (entry.first)
            connect(entry.first, &QAction::triggered, this, entry.second);
    // Connected through lambdas, so the checked flag that triggered carries does not reach the
    // slots.
    if (addNotificationPanelAction)
        connect(addNotificationPanelAction, &QAction::triggered, this, [this] { onAddNotificationPanel(); });
    if (removeNotificationPanelAction)
        connect(removeNotificationPanelAction, &QAction::triggered, this, [this] { onRemoveNotificationPanel(); });

    if (screenManagerDock) {
        connect(screenManagerDock, &ScreenManagerDock::addScreenRequested, this, &MainWindow::onScreenAddRequested);
        connect(screenManagerDock, &ScreenManagerDock::copyScreenRequested, this, &MainWindow::onScreenCopyRequested);
        connect(screenManagerDock, &ScreenManagerDock::deleteScreenRequested, this,
                &MainWindow::onScreenDeleteRequested);
        connect(screenManagerDock, &ScreenManagerDock::openScreenRequested, this,
                &MainWindow::onScreenManagerOpenRequested);
        connect(screenManagerDock, &ScreenManagerDock::screensChanged, this, &MainWindow::onScreensChanged);
    }
    if (projectTreeDock) {
        connect(projectTreeDock, &ProjectTreeDock::screenOpenRequested, this,
                &MainWindow::onScreenManagerOpenRequested);
        connect(projectTreeDock, &ProjectTreeDock::addDataVariableRequested, this,
                &MainWindow::onDataVariableAddRequested);
        connect(projectTreeDock, &ProjectTreeDock::removeDataVariableRequested, this,
                &MainWindow::onDataVariableRemoveRequested);
        connect(projectTreeDock, &ProjectTreeDock::variableValueChangeRequested, this,
                &MainWindow::onDataVariableValueChangeRequested);
        connect(projectTreeDock, &ProjectTreeDock::variableRangeChangeRequested, this,
                &MainWindow::onDataVariableRangeChangeRequested);
        connect(projectTreeDock, &ProjectTreeDock::importGatewayVariablesRequested, this,
                &MainWindow::onGatewayVariablesImportRequested);
        connect(projectTreeDock, &ProjectTreeDock::variableBindingRequested, this,
                &MainWindow::onVariableBindingRequested);
        connect(projectTreeDock, &ProjectTreeDock::widgetBindingRequested, this, &MainWindow::openBindingForWidget);
    }
    if (gatewayPointDock)
        connect(gatewayPointDock, &GatewayPointDock::importGatewayVariablesRequested, this,
                &MainWindow::onGatewayVariablesImportRequested);
    if (propertyPanelDock)
        connect(propertyPanelDock, &PropertyPanelDock::removeGatewayVariablesRequested, this,
                &MainWindow::onGatewayVariablesBatchRemoveRequested);
}

// Call it once for each scene: a second call would double the connections, and one paste request
// would paste twice. The slots from cut to ungroup do not look at the sender; they act on
// targetScene(), and cut, copy, paste and delete try the focused text editor before that.
void MainWindow::connectSceneEditRequests(CanvasScene *scene)
{
    connect(scene, &CanvasScene::cutRequested, this, &MainWindow::onCut);
    connect(scene, &CanvasScene::copyRequested, this, &MainWindow::onCopy);
    connect(scene, &CanvasScene::pasteRequested, this, &MainWindow::onPaste);
    connect(scene, &CanvasScene::deleteRequested, this, &MainWindow::onDelete);
    connect(scene, &CanvasScene::moveToFrontRequested, this, &MainWindow::onMoveToFront);
    connect(scene, &CanvasScene::moveToBackRequested, this, &MainWindow::onMoveToBack);
    connect(scene, &CanvasScene::moveForwardRequested, this, &MainWindow::onMoveForward);
    connect(scene, &CanvasScene::moveBackwardRequested, this, &MainWindow::onMoveBackward);
    connect(scene, &CanvasScene::groupRequested, this, &MainWindow::onGroup);
    connect(scene, &CanvasScene::ungroupRequested, this, &MainWindow::onUngroup);
    connect(scene, &CanvasScene::variableBindingRequested, this, &MainWindow::onVariableBindingRequested);
    connect(scene, &CanvasScene::widgetBindingRequested, this, &MainWindow::onEventPanelRequested);
}

// Defines a slot that does nothing without a current scene. The call argument is pasted in as text
// behind the scene pointer, so it must be a member call of CanvasScene complete with its
// arguments.
#define TARN_SCENE_COMMAND(slot, call)                                                                                 \
    void MainWindow::slot()                                                                                            \
    {                                                                                                                  \
        if (CanvasScene *scene = targetScene())                                                                        \
            scene->call;                                                                                               \
    }
// The numbers select the operation inside CanvasScene and must agree with it: alignSelection takes
// 0 to 5 for left, right, top, bottom, vertical centre and horizontal centre, distributeSelection
// 0 and 1 for horizontal and vertical, changeZOrder 0 to 3 for front, back, forward and backward.
TARN_SCENE_COMMAND(onAlignLeft, alignSelection(0))
TARN_SCENE_COMMAND(onAlignRight, alignSelection(1))
TARN_SCENE_COMMAND(onAlignTop, alignSelection(2))
TARN_SCENE_COMMAND(onAlignBottom, alignSelection(3))
TARN_SCENE_COMMAND(onAlignVCenter, alignSelection(4))
TARN_SCENE_COMMAND(onAlignHCenter, alignSelection(5))
TARN_SCENE_COMMAND(onAlignJustifyH, distributeSelection(0))
TARN_SCENE_COMMAND(onAlignJustifyV, distributeSelection(1))
TARN_SCENE_COMMAND(onMoveToFront, changeZOrder(0))
TARN_SCENE_COMMAND(onMoveToBack, changeZOrder(1))
TARN_SCENE_COMMAND(onMoveForward, changeZOrder(2))
TARN_SCENE_COMMAND(onMoveBackward, changeZOrder(3))
TARN_SCENE_COMMAND(onGroup, groupSelection())
TARN_SCENE_COMMAND(onUngroup, ungroupSelection())
#undef TARN_SCENE_COMMAND

void MainWindow::copySelectionToClipboard()
{
    // With nothing to copy, the system clipboard keeps what it held, so a cut with an empty
    // selection does not wipe it.
    if (clipboardInstances.isEmpty())
        return;
    auto *mime = new QMimeData;
    // Stored under one custom format and without plain text. onPaste looks for the same constant,
    // so writer and reader must change together.
    mime->setData(QString::fromLatin1(kWidgetInstancesMimeType), widgetInstancesToClipboard(clipboardInstances));
    // The clipboard takes ownership of mime, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

void MainWindow::onSelectAll()
{
    if (toTextEditor([](auto *editor) { editor->selectAll(); }))
        return;
    CanvasScene *scene = targetScene();
    if (!scene)
        return;
    // Works on a list taken beforehand, as setSelected() can set off selection handlers. Items
    // without the selectable flag are passed over.
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items)
        if (item->flags() & QGraphicsItem::ItemIsSelectable)
            item->setSelected(true);
}

void MainWindow::onCopy()
{
    if (toTextEditor([](auto *editor) { editor->copy(); }))
        return;
    CanvasScene *scene = targetScene();
    if (!scene)
        return;
    // The window's own copy is replaced even by an empty selection, but the system clipboard is
    // not. A paste after that still finds widgets copied earlier, if the clipboard still holds
    // them.
    clipboardInstances = scene->selectedInstances();
    pasteCount = 0;
    if (clipboardInstances.isEmpty())
        return;
    copySelectionToClipboard();
    appendLog(tr("复制元素：%1 个").arg(clipboardInstances.size()));
}

void MainWindow::onCut()
{
    if (toTextEditor([](auto *editor) { editor->cut(); }))
        return;
    CanvasScene *scene = targetScene();
    if (!scene)
        return;
    // Taken before deleteSelection(), after which the cut widgets could no longer be read from the
    // scene.
    clipboardInstances = scene->selectedInstances();
    pasteCount = 0;
    copySelectionToClipboard();
    scene->deleteSelection();
}

void MainWindow::onPaste()
{
    if (toTextEditor([](auto *editor) { editor->paste(); }))
        return;
    CanvasScene *scene = targetScene();
    if (!scene)
        return;
    QList<WidgetInstance> decoded;
    const QMimeData *mime = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    const QString format = QString::fromLatin1(kWidgetInstancesMimeType);
    // The system clipboard comes first, so widgets copied there by another running designer win
    // over this window's own copy. An empty decoding result leaves clipboardInstances as it was.
    if (mime && mime->hasFormat(format))
        decoded = widgetInstancesFromClipboard(mime->data(format));
    if (!decoded.isEmpty())
        clipboardInstances = decoded;
    if (!clipboardInstances.isEmpty()) {
        // Copy and cut set the count to 0, so repeated pastes of one copy hand the scene 1, 2, 3
        // and so on.
        ++pasteCount;
        scene->pasteInstances(clipboardInstances, pasteCount);
        return;
    }
    // Reached only when neither the system clipboard nor the window holds widgets.
    scene->paste();
}

void MainWindow::onDelete()
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focus); deleteInEditor(plain))
        return;
    if (auto *rich = qobject_cast<QTextEdit *>(focus); deleteInEditor(rich))
        return;
    CanvasScene *scene = targetScene();
    if (!scene)
        return;
    const QList<QGraphicsItem *> selected = scene->selectedItems();
    // On a notification panel, deleting the root widget means removing the whole screen that holds
    // it, as one undoable command. Selecting just its children leaves rootSelected false and ends
    // in the ordinary deletion at the bottom.
    if (scene->kind() == CanvasScene::NotificationPanel && !scene->rootInstanceId().isEmpty()) {
        const QString root = scene->rootInstanceId();
        bool rootSelected = false;
        for (QGraphicsItem *item : selected)
            if (auto *canvasItem = dynamic_cast<CanvasItem *>(item);
                canvasItem && canvasItem->instance().instanceId == root)
                rootSelected = true;
        if (rootSelected) {
            for (const ScreenData &s : std::as_const(project.screens)) {
                bool holds = false;
                for (const WidgetInstance &w : s.widgets)
                    holds = holds || w.instanceId == root;
                if (!holds)
                    continue;
                // The last screen stays: with two screens the push goes ahead, with one nothing is
                // deleted. The return below is taken either way, so the root is not removed from
                // under its screen. push() also runs the command at once, which may change
                // project.screens, so the loop must not go on after it.
                if (projectUndoStack && project.screens.size() >= 2)
                    projectUndoStack->push(new RemoveScreenCommand(this, s.id));
                return;
            }
        }
    }
    if (scene->kind() == CanvasScene::GlobalWidgetPage) {
        // The page's global widget goes only when its root is selected; a selected child is an
        // ordinary deletion, and an empty selection deletes nothing.
        const QList<QGraphicsItem *> items = scene->items(Qt::DescendingOrder);
        for (QGraphicsItem *item : items) {
            auto *canvasItem = dynamic_cast<CanvasItem *>(item);
            if (!canvasItem)
                continue;
            const WidgetInstance &instance = canvasItem->instance();
            // The root of a global widget is the item that is global and has no parent. The first
            // one found decides: if it is selected, the widget goes through an undoable command,
            // otherwise the loop stops and the ordinary deletion below handles the selection.
            if (!instance.isGlobal || !instance.parentId.isEmpty())
                continue;
            if (canvasItem->isSelected()) {
                if (projectUndoStack)
                    projectUndoStack->push(new RemoveGlobalWidgetCommand(this, instance.instanceId));
                return;
            }
            break;
        }
    }
    scene->deleteSelection();
}
