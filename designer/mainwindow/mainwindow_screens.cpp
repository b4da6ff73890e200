// The screen commands: add, copy, delete, open, rename and the screen manager's reorder.
#include "mainwindow.h"

#include "canvas/canvasarrange.h"
#include "mainwindow/commands/addscreencommand.h"
#include "canvas/canvasscene.h"
#include "canvas/screentab.h"
#include "dialogs/newscreendialog.h"
#include "docks/screenmanagerdock.h"
#include "foundation/designerpalette.h"
#include "foundation/prompts.h"
#include "model/projectcommandutils.h"
#include "model/projectutils.h"
#include "mainwindow/commands/removescreencommand.h"
#include "mainwindow/commands/setscreenlistcommand.h"
#include "widgetlib/screentyperegistry.h"

#include <QHash>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>

namespace
{
// A page is ordinary if its type neither brings its own canvas nor is a status bar. Copying is
// limited to such pages, and deleting must leave at least one.
bool isOrdinaryScreen(const ScreenData &screen)
{
    const ScreenTypeInfo info = ScreenTypeRegistry::instance().info(screen.screenType);
    return !info.hasIndependentCanvas && !info.isStatusBar;
}

} // namespace

void MainWindow::relabelScreenTabs()
{
    if (!centralTabs)
        return;
    // Every insert, removal or move renumbers the pages, so every open page's label follows.
    for (const ScreenData &screen : std::as_const(project.screens)) {
        // A page without an open tab has no label to change, and pages with an independent canvas
        // keep theirs. The number shown is order plus 1, so order 0 with the name "Main" reads "1.
        // Main".
        ScreenTab *tab = screenTabs.value(screen.id);
        const int index = tab ? centralTabs->indexOf(tab) : -1;
        if (index < 0 || ScreenTypeRegistry::instance().info(screen.screenType).hasIndependentCanvas)
            continue;
        const QString label = QStringLiteral("%1. %2").arg(screen.order + 1).arg(screen.name);
        if (centralTabs->tabText(index) != label)
            centralTabs->setTabText(index, label);
    }
}

void MainWindow::onNewScreen()
{
    // The screen manager's add is this window's request; its own checks live there.
    if (screenManagerDock)
        screenManagerDock->onAddScreen();
}

void MainWindow::onDeleteScreen()
{
    // The screen manager refuses, confirms and then asks for the deletion.
    if (screenManagerDock)
        screenManagerDock->onDeleteScreen();
}

// Asks what kind of page to add. An ordinary page is made here as one undo step; both panel kinds
// go to onAddNotificationPanel, which gets either a name or a widget type and an empty text for
// the other.
void MainWindow::onScreenAddRequested()
{
    if (!projectOpen)
        return;
    QList<WidgetMeta> candidates;
    for (const WidgetMeta &meta : std::as_const(widgetLibrary))
        if (meta.isGlobal && meta.hasIndependentCanvas)
            candidates.append(meta);
    // Tells the dialog whether the project already holds one of the candidate widgets, compared by
    // widget id.
    bool globalExists = false;
    for (const WidgetInstance &w : std::as_const(project.globalWidgets))
        for (const WidgetMeta &meta : std::as_const(candidates))
            if (w.widgetId == meta.id)
                globalExists = true;

    NewScreenDialog dialog(candidates, globalExists, this);
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return;
    const QString type = dialog.screenType();
    if (type == QLatin1String("screen")) {
        const QString wanted = dialog.screenName();
        if (wanted.isEmpty())
            return;
        QSet<QString> names;
        for (const ScreenData &s : std::as_const(project.screens))
            names.insert(s.name);
        // A free name is used as typed; a taken one is replaced by a free name derived from it, so
        // the new page doesn't repeat the name of another.
        const QString name = names.contains(wanted) ? firstFreeName(wanted, names) : wanted;
        ScreenData screen;
        screen.id = newUuidText();
        screen.name = name;
        screen.order = int(project.screens.size());
        screen.bgColor = deviceScreenColor();
        screen.width = project.target.width;
        screen.height = project.target.height;
        // Pushing runs the command at once, so the page must be pushed before the manager is given
        // the list and before the tab is opened by its id.
        projectUndoStack->push(new AddScreenCommand(this, screen));
        if (screenManagerDock)
            screenManagerDock->setScreens(project.screens, widgetLibrary, project.globalWidgets);
        openScreenTab(screen.id);
    } else if (type == QLatin1String("notification_panel")) {
        onAddNotificationPanel(dialog.screenName(), QString());
    } else if (type == QLatin1String("global_widget")) {
        onAddNotificationPanel(QString(), dialog.globalWidgetType());
    }
}

// Copies an ordinary page as one undo step. The copy gets new ids, a page name no other page has,
// and the names already used by widgets in the whole project, so its own widgets can avoid them.
void MainWindow::onScreenCopyRequested(const QString &screenId)
{
    if (!projectOpen || !projectUndoStack || screenId.isEmpty() || !hasScreen(screenId))
        return;
    const ScreenData source = screenById(screenId);
    if (!isOrdinaryScreen(source))
        return;
    QSet<QString> screenNames;
    QSet<QString> instanceNames;
    for (const WidgetInstance &w : std::as_const(project.globalWidgets))
        if (!w.name.isEmpty())
            instanceNames.insert(w.name);
    for (const ScreenData &s : std::as_const(project.screens)) {
        screenNames.insert(s.name);
        ScreenTab *tab = screenTabs.value(s.id);
        // For an open page the scene is asked, because it may hold edits that aren't in the
        // project record yet. A name given a moment ago counts as taken too.
        const QList<WidgetInstance> shown = tab && tab->scene() ? tab->scene()->instances() : s.widgets;
        for (const WidgetInstance &w : shown)
            if (!w.name.isEmpty())
                instanceNames.insert(w.name);
    }
    ScreenData copy = copyScreenWithNewIds(source, uniqueScreenName(source.name, screenNames), instanceNames);
    // The copy goes directly behind its source. With 3 pages and a source at order 2, the place is
    // 3, which is the end of the list.
    copy.order = qBound(0, source.order + 1, int(project.screens.size()));
    projectUndoStack->push(new AddScreenCommand(this, copy));
}

// Refuses without a message when the page is unknown or is the only one left. A page that isn't
// ordinary can go as long as another page of some kind remains.
void MainWindow::onScreenDeleteRequested(const QString &screenId)
{
    if (!projectUndoStack || project.screens.size() <= 1 || !hasScreen(screenId))
        return;
    // The last ordinary screen stays, whatever other pages the project has.
    if (isOrdinaryScreen(screenById(screenId))) {
        int ordinary = 0;
        for (const ScreenData &s : std::as_const(project.screens))
            if (isOrdinaryScreen(s))
                ++ordinary;
        if (ordinary <= 1)
            return;
    }
    projectUndoStack->push(new RemoveScreenCommand(this, screenId));
}

void MainWindow::onScreenManagerOpenRequested(const QString &screenId)
{
    // The same request also carries closing: "__delete__:abc" closes the tab of page "abc" instead
    // of opening it. If that was the last tab, the first page is opened so the editor doesn't stay
    // empty.
    const QString prefix = QStringLiteral("__delete__:");
    if (screenId.startsWith(prefix)) {
        closeScreenTab(screenId.mid(prefix.size()));
        if (screenTabs.isEmpty() && !project.screens.isEmpty())
            openScreenTab(project.screens.first().id);
        return;
    }
    openScreenTab(screenId);
}

// Renames the page of the current tab. The tab carries its page id as a property, and the pointer
// found with it leads into project.screens, so it must not be used once that list has changed.
void MainWindow::onScreenProperties()
{
    ScreenTab *tab = currentScreenTab();
    if (!tab)
        return;
    const QString id = tab->property("screenId").toString();
    ScreenData *screen = nullptr;
    for (ScreenData &s : project.screens)
        if (s.id == id)
            screen = &s;
    if (!screen)
        return;
    QString text;
    if (!Prompts::handler()->getText(this, tr("图页属性"), tr("图页名称："), screen->name, &text))
        return;
    // Blank input comes back as the old name, so the comparison below ends the call without an
    // undo step.
    text = acceptedScreenName(id, text);
    if (text == screen->name || !projectUndoStack)
        return;
    // Both lists hold every page in the same order and differ in one name, so the command restores
    // names and order the same way as for a move.
    SetScreenListCommand::Entries before, after;
    for (const ScreenData &s : std::as_const(project.screens)) {
        before.append({s.id, s.name});
        after.append({s.id, s.id == id ? text : s.name});
    }
    projectUndoStack->push(new SetScreenListCommand(this, before, after, tr("重命名图页")));
}

// Takes pairs of page id and name in the wanted order. With pages A, S, B and the entries B, A,
// the unlisted S keeps its middle place and the result is B, S, A. Ids the project doesn't have
// are ignored.
void MainWindow::applyScreenList(const QList<QPair<QString, QString>> &entries)
{
    QHash<QString, int> at;
    for (int i = 0; i < entries.size(); ++i)
        at.insert(entries.at(i).first, i);
    // The records are copied out before a place is filled, because the loop further down
    // overwrites project.screens while it still needs the old contents.
    QList<ScreenData> listed;
    for (const auto &e : entries)
        for (const ScreenData &s : std::as_const(project.screens))
            if (s.id == e.first) {
                listed.append(s);
                listed.last().name = e.second;
            }
    // Listed pages fill the listed places in the new order; the others keep theirs.
    int next = 0;
    for (ScreenData &s : project.screens)
        if (at.contains(s.id) && next < listed.size())
            s = listed.at(next++);
    // The order follows the new positions and must be set before the relabelling, which builds the
    // tab numbers from it.
    for (int i = 0; i < project.screens.size(); ++i)
        project.screens[i].order = i;
    relabelScreenTabs();
    // The manager that reported the change already shows it; its cards stay while it is emitting.
    if (screenManagerDock && !screenListFromManager)
        screenManagerDock->setScreens(project.screens, widgetLibrary, project.globalWidgets);
    syncDocksToActiveScreen();
}

// Merges the manager's list into the project. If the pages are the same and only names or places
// differ, the change becomes an undo step; if pages were added, the list is replaced directly. The
// scenes are written back first, so the records used below contain the current edits.
void MainWindow::onScreensChanged(const QList<ScreenData> &screens)
{
    if (!projectOpen)
        return;
    syncScenesToProject();
    QSet<QString> listed;
    for (const ScreenData &s : screens)
        listed.insert(s.id);
    // Pages the screen manager does not list (status bars) stay in the project and keep their tab.
    QSet<QString> kept;
    for (const ScreenData &s : std::as_const(project.screens))
        if (!listed.contains(s.id))
            kept.insert(s.id);
    // The keys are copied, so closing a tab can't disturb the loop. A tab goes only when its page
    // is in neither the manager's list nor the project.
    const QStringList openKeys = screenTabs.keys();
    for (const QString &key : openKeys)
        if (!listed.contains(key) && !kept.contains(key))
            closeScreenTab(key);

    QHash<QString, ScreenData> before;
    for (const ScreenData &s : std::as_const(project.screens))
        before.insert(s.id, s);
    bool renamedHere = false;
    // The manager shows the name a page got, not the one typed; after its own handler returns.
    const auto showGivenNamesLater = [this, &renamedHere] {
        if (renamedHere && screenManagerDock)
            QTimer::singleShot(0, screenManagerDock, [this] {
                if (screenManagerDock)
                    screenManagerDock->setScreens(project.screens, widgetLibrary, project.globalWidgets);
            });
    };
    // Turns one entry of the manager into a full record. A known page gives everything but its
    // name from the project; an unknown one brings its id, name, background and gestures, and the
    // rest keeps its default values.
    auto rebuilt = [&](const ScreenData &incoming) {
        ScreenData entry;
        entry.id = incoming.id;
        entry.name = incoming.name;
        const auto old = before.constFind(incoming.id);
        // Only a changed name is checked. If the accepted name differs from the typed one, even
        // just by trimmed spaces, the flag makes the manager reload its list later.
        if (old != before.constEnd() && old->name != incoming.name) {
            entry.name = acceptedScreenName(incoming.id, incoming.name);
            renamedHere = renamedHere || entry.name != incoming.name;
        }
        const auto it = before.constFind(incoming.id);
        if (it == before.constEnd()) {
            entry.bgColor = incoming.bgColor;
            entry.gestureBindings = incoming.gestureBindings;
            return entry;
        }
        // Everything but name and place comes from the record just written back, gestures too.
        const QString name = entry.name;
        entry = it.value();
        entry.name = name;
        return entry;
    };
    // Unlisted pages hold their places and the manager's pages fill the others in order; what is
    // left over goes to the end. Project A, S, B with the list A, N, B and S unlisted gives A, S,
    // N, B.
    QList<ScreenData> result;
    int next = 0;
    for (const ScreenData &s : std::as_const(project.screens)) {
        if (kept.contains(s.id))
            result.append(s);
        else if (next < screens.size())
            result.append(rebuilt(screens.at(next++)));
    }
    while (next < screens.size())
        result.append(rebuilt(screens.at(next++)));
    for (int i = 0; i < result.size(); ++i)
        result[i].order = i;

    // The same pages renamed or moved: one undo step.
    SetScreenListCommand::Entries listBefore, listAfter;
    for (const ScreenData &s : std::as_const(project.screens))
        listBefore.append({s.id, s.name});
    for (const ScreenData &s : std::as_const(result))
        listAfter.append({s.id, s.name});
    // The ids are sorted only for this comparison, so two lists with the same pages in another
    // order count as equal.
    QStringList listBeforeIds, listAfterIds;
    for (const auto &e : std::as_const(listBefore))
        listBeforeIds.append(e.first);
    for (const auto &e : std::as_const(listAfter))
        listAfterIds.append(e.first);
    std::sort(listBeforeIds.begin(), listBeforeIds.end());
    std::sort(listAfterIds.begin(), listAfterIds.end());
    if (listBeforeIds == listAfterIds && projectUndoStack) {
        // Equal lists add no undo step, which happens when a blank name was turned back into the
        // old one. The manager is still refreshed below, so it stops showing the refused text.
        if (listBefore != listAfter) {
            // A change that both renames and moves is labelled as a rename; only a pure move gets
            // the reorder text.
            const bool renamed = [&] {
                QHash<QString, QString> names;
                for (const auto &e : std::as_const(listBefore))
                    names.insert(e.first, e.second);
                for (const auto &e : std::as_const(listAfter))
                    if (names.value(e.first) != e.second)
                        return true;
                return false;
            }();
            // Pushing runs the command at once, while the manager is still emitting. The flag is
            // up just for that time, so a later undo finds it down and applyScreenList refreshes
            // the manager.
            screenListFromManager = true;
            projectUndoStack->push(
                new SetScreenListCommand(this, listBefore, listAfter, renamed ? tr("重命名图页") : tr("调整图页顺序")));
            screenListFromManager = false;
        }
        showGivenNamesLater();
        syncDocksToActiveScreen();
        return;
    }
    // Reached when the set of pages differs or there is no undo stack. This path makes no undo
    // step, so the project has to be marked as modified here.
    project.screens = result;
    markProjectModified();

    for (const ScreenData &s : std::as_const(project.screens)) {
        ScreenTab *tab = screenTabs.value(s.id);
        if (!tab || !listed.contains(s.id))
            continue;
        if (CanvasScene *scene = tab->scene()) {
            // A page without a usable size of its own, for instance one just added with width 0,
            // is shown at the target's size.
            if (s.width > 0 && s.height > 0)
                scene->setCanvasSize(s.width, s.height);
            else
                scene->setCanvasSize(project.target.width, project.target.height);
        }
    }
    relabelScreenTabs();
    showGivenNamesLater();
    syncDocksToActiveScreen();
}

// Trims the wanted name and compares it with the other pages only, so a page may keep its own
// name. Blank input keeps the current name, and a name used elsewhere is changed to a free one.
// Both cases are logged, while mere trimming is not.
QString MainWindow::acceptedScreenName(const QString &screenId, const QString &wanted)
{
    QString current;
    QSet<QString> others;
    for (const ScreenData &s : std::as_const(project.screens)) {
        if (s.id == screenId)
            current = s.name;
        else
            others.insert(s.name);
    }
    const QString trimmed = wanted.trimmed();
    if (trimmed.isEmpty()) {
        appendLog(tr("图页名称不能为空，保留原名：%1").arg(current));
        return current;
    }
    const QString name = canvasarrange::nextFreeName(trimmed, others);
    if (name != trimmed)
        appendLog(tr("图页名称「%1」已被占用，改为：%2").arg(trimmed, name));
    return name;
}
