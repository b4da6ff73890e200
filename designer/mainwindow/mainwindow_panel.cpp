// The notification panel commands: add (also a global widget), edit, remove, and their actions.
#include "mainwindow.h"

#include "mainwindow/commands/addglobalwidgetcommand.h"
#include "mainwindow/commands/addscreencommand.h"
#include "canvas/canvasscene.h"
#include "canvas/screentab.h"
#include "dialogs/notificationpanelconfigdialog.h"
#include "docks/screenmanagerdock.h"
#include "foundation/prompts.h"
#include "model/projectcommandutils.h"
#include "model/projectutils.h"
#include "mainwindow/commands/removescreencommand.h"
#include "widgetlib/screentyperegistry.h"

#include <QCoreApplication>
#include <QSet>
#include <QTabWidget>
#include <QUndoStack>

namespace
{
// Adds, edits and removes the project's notification panel, a screen whose type has its own canvas
// and is not a status bar. Adding and removing go through commands on the undo stack, whose push
// applies the change at once, so the refreshes that follow already see the new list. Editing
// writes straight into the stored screen, then into the open tab's scene or, with the tab closed,
// into the stored root widget. The configuration is held twice, on the screen and on its root
// widget, and both copies have to agree.
bool isPanelScreen(const ScreenData &screen)
{
    const ScreenTypeInfo info = ScreenTypeRegistry::instance().info(screen.screenType);
    return info.hasIndependentCanvas && !info.isStatusBar;
}
} // namespace

// An empty type id adds the panel screen. Any other id adds one global widget of that type, and
// name is then ignored.
void MainWindow::onAddNotificationPanel(const QString &name, const QString &globalWidgetTypeId)
{
    if (!projectOpen || !projectUndoStack)
        return;
    if (globalWidgetTypeId.isEmpty()) {
        if (countNotificationPanels() >= 1) {
            Prompts::warning(this, tr("数量限制"), tr("工程仅支持一个通知面板。"));
            return;
        }
        QSet<QString> names;
        for (const ScreenData &s : std::as_const(project.screens))
            names.insert(s.name);
        // The wanted name is kept when it is free; firstFreeName is asked only on a clash.
        const QString wanted = name.isEmpty() ? tr("通知面板") : name;
        const int width = project.target.width;
        // The panel is at most 200 high: a target height of 480 gives 200, and one of 160 stays
        // 160.
        const int height = qMin(project.target.height, 200);
        ScreenData screen;
        screen.id = newUuidText();
        screen.name = names.contains(wanted) ? firstFreeName(wanted, names) : wanted;
        // Puts the panel last: with three screens in the project it gets order 3.
        screen.order = int(project.screens.size());
        screen.bgColor = QStringLiteral("#000000");
        screen.screenType = QStringLiteral("notification_panel");
        screen.width = width;
        screen.height = height;
        screen.screenConfig = defaultNotificationPanelConfig(width, height);
        // The root widget starts with the same size and configuration as its screen. Its empty
        // parentId matters, as onEditNotificationPanel finds the root by that and by the widget
        // id.
        WidgetInstance root;
        root.instanceId = newUuidText();
        root.widgetId = QStringLiteral("notification_panel");
        root.name = screen.name;
        root.width = width;
        root.height = height;
        root.properties = screen.screenConfig;
        screen.widgets = {root};
        // The stack takes ownership of the command and runs its redo at once, so the dock and the
        // new tab must come after this line.
        projectUndoStack->push(new AddScreenCommand(this, screen));
        updateNotificationPanelActions();
        if (screenManagerDock)
            screenManagerDock->setScreens(project.screens, widgetLibrary, project.globalWidgets);
        openScreenTab(screen.id);
        return;
    }

    const WidgetMeta *meta = nullptr;
    for (const WidgetMeta &m : std::as_const(widgetLibrary))
        if (m.id == globalWidgetTypeId) {
            meta = &m;
            break;
        }
    // A type that the library does not know is dropped without a message.
    if (!meta)
        return;
    // One instance per type is allowed; groups do not count as one.
    for (const WidgetInstance &w : std::as_const(project.globalWidgets))
        if (w.widgetId == globalWidgetTypeId && !w.isGroup) {
            Prompts::information(this, tr("全局控件"), tr("「%1」已存在，无需重复添加。").arg(meta->name));
            return;
        }
    WidgetInstance instance;
    instance.instanceId = newUuidText();
    instance.widgetId = meta->id;
    instance.name = meta->name;
    instance.isGlobal = true;
    // The widget spans the full target width. isEmpty is true when either side is 0, so a default
    // size of 320 by 0 also leads to a height of 100.
    instance.width = project.target.width;
    // A 0 by 0 size reads as valid, yet no widget has it: such a type gets the stand-in height.
    instance.height = qMax(1, !meta->defaultSize.isEmpty() ? meta->defaultSize.height() : 100);
    // Each property is stored with its default, so the instance is complete from the start.
    for (const PropertyMeta &p : meta->properties)
        instance.properties.insert(p.name, p.defaultValue);
    projectUndoStack->push(new AddGlobalWidgetCommand(
        this, instance, QCoreApplication::translate("QObject", "新增全局控件 %1").arg(instance.name)));
}

void MainWindow::onEditNotificationPanel()
{
    if (!projectOpen) {
        Prompts::warning(this, tr("警告"), tr("请先创建或打开工程"));
        return;
    }
    if (project.target.width < 1 || project.target.height < 1) {
        Prompts::warning(this, tr("警告"), tr("请先设置工程画布尺寸"));
        return;
    }
    // The panel in the current tab comes first; without one, the first panel in project order is
    // edited.
    QString panelId;
    if (centralTabs)
        for (auto it = panelTabs.constBegin(); it != panelTabs.constEnd(); ++it)
            if (it.value() == centralTabs->currentWidget())
                panelId = it.key();
    if (panelId.isEmpty())
        for (const ScreenData &s : std::as_const(project.screens))
            if (isPanelScreen(s)) {
                panelId = s.id;
                break;
            }
    if (panelId.isEmpty()) {
        Prompts::information(this, tr("提示"), tr("没有通知面板，请先新增。"));
        return;
    }
    // The loop is not const because the result is written into the project itself. The pointer is
    // used again after the dialog closes, so the screen list must not change while it is open.
    ScreenData *screen = nullptr;
    for (ScreenData &s : project.screens)
        if (s.id == panelId)
            screen = &s;
    if (!screen)
        return;
    // Stays default-built if the library has no such type, and the dialog still opens.
    WidgetMeta panelType;
    for (const WidgetMeta &m : std::as_const(widgetLibrary))
        if (m.id == QLatin1String("notification_panel"))
            panelType = m;
    NotificationPanelConfigDialog dialog(project.target.width, project.target.height, screen->screenConfig, panelType,
                                         this);
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return;
    const QVariantMap result = dialog.config();
    // A merge, not a replacement: keys that the dialog does not return keep their values. The same
    // goes for the size, which falls back to the current one.
    for (auto it = result.constBegin(); it != result.constEnd(); ++it)
        screen->screenConfig.insert(it.key(), it.value());
    screen->width = result.value(QStringLiteral("width"), screen->width).toInt();
    screen->height = result.value(QStringLiteral("height"), screen->height).toInt();

    // The device builds the panel from its root widget's properties, so the behaviour keys go
    // there as well as the look.
    static const char *const previewKeys[] = {"bg_color",         "bg_opa",        "border_color", "border_width",
                                              "radius",           "show_handle",   "handle_color", "handle_width",
                                              "handle_height",    "anim_duration", "visible",      "gesture_enabled",
                                              "gesture_threshold"};
    ScreenTab *tab = panelTabs.value(panelId);
    // An open tab takes the change through its scene. Keys absent from the configuration are
    // skipped, so the root keeps its own value for them.
    if (CanvasScene *scene = tab ? tab->scene() : nullptr) {
        scene->setCanvasSize(screen->width, screen->height);
        // The tab writes the scene's panel map back at save; its screen map is the swipe map.
        scene->setPanelConfig(screen->screenConfig);
        for (const char *key : previewKeys) {
            const QString k = QLatin1String(key);
            if (screen->screenConfig.contains(k))
                scene->setRootProperty(k, screen->screenConfig.value(k));
        }
    } else {
        // With the tab closed the stored root instance follows too, or the next opening of the
        // panel would show the old look.
        for (WidgetInstance &w : screen->widgets) {
            if (w.widgetId != QLatin1String("notification_panel") || !w.parentId.isEmpty())
                continue;
            for (const char *key : previewKeys) {
                const QString k = QLatin1String(key);
                if (screen->screenConfig.contains(k))
                    w.properties.insert(k, screen->screenConfig.value(k));
            }
            // The size is kept both in the instance's fields and in its properties, so both are
            // set.
            w.width = screen->width;
            w.height = screen->height;
            w.properties.insert(QStringLiteral("width"), screen->width);
            w.properties.insert(QStringLiteral("height"), screen->height);
            break;
        }
    }
    // No undo command is pushed on this path, so the project has to be marked as changed here.
    markProjectModified();
    if (screenManagerDock)
        screenManagerDock->setScreens(project.screens, widgetLibrary, project.globalWidgets);
}

void MainWindow::onRemoveNotificationPanel(const QString &screenId)
{
    if (!projectOpen || !projectUndoStack)
        return;
    // A local copy, since it may be filled in below and is still needed once the screen has been
    // removed.
    QString id = screenId;
    const bool fromAction = id.isEmpty();
    if (fromAction) {
        // The action names no panel: the current panel tab's, else the only one.
        if (centralTabs)
            for (auto it = panelTabs.constBegin(); it != panelTabs.constEnd(); ++it)
                if (it.value() == centralTabs->currentWidget())
                    id = it.key();
        // With two or more panels and none in front, nothing is guessed and the call ends.
        if (id.isEmpty() && countNotificationPanels() == 1)
            for (const ScreenData &s : std::as_const(project.screens))
                if (isPanelScreen(s))
                    id = s.id;
        if (id.isEmpty())
            return;
    }
    // The id is checked again, so a caller cannot remove an ordinary screen this way. The pointer
    // is good only until the removal below.
    const ScreenData *panel = nullptr;
    for (const ScreenData &s : std::as_const(project.screens))
        if (s.id == id && isPanelScreen(s))
            panel = &s;
    if (!panel)
        return;
    // Only the action asks, with No as the default button; a caller that passes an id gets no
    // question here.
    if (fromAction &&
        Prompts::question(this, tr("确认删除"), tr("确定要删除「%1」吗？此操作可通过撤销恢复。").arg(panel->name),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // The tab is closed while its screen is still in the project, and only then is the screen
    // removed.
    closeScreenTab(id);
    projectUndoStack->push(new RemoveScreenCommand(this, id));
    updateNotificationPanelActions();
    if (screenManagerDock)
        screenManagerDock->setScreens(project.screens, widgetLibrary, project.globalWidgets);
}
