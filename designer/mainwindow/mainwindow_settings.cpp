// The per-user theme and snap files, the theme switch and the restyling after it.
#include "mainwindow/mainwindow.h"

#include "docks/projecttreedock.h"
#include "docks/propertypaneldock.h"
#include "docks/screenmanagerdock.h"
#include "events/eventbindingdock.h"
#include "canvas/canvasscene.h"
#include "canvas/screentab.h"
#include "foundation/designerpalette.h"
#include "foundation/designertheme.h"
#include "foundation/prompts.h"
#include "foundation/themeaware.h"
#include "foundation/welcomewidget.h"
#include "mainwindow/settingspaths.h"
#include "ribbon/ribbonbar.h"
#include "ribbon/ribbonbarwidget.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonParseError>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>
#include <QTimer>

namespace
{
// The file's top-level object; false when it is missing, unreadable or no JSON object. The caller
// falls back to its default either way; a file that is there but rejected leaves a run-log line.
bool readJsonFile(const QString &path, QJsonObject *object)
{
    QFile file(path);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning("settings file %s unreadable (%s); using the default", qPrintable(QDir::toNativeSeparators(path)),
                 qPrintable(file.errorString()));
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // A bare array or value can parse without an error, so isObject is tested too, and the log
    // text below tells the two cases apart. The output object is written after both tests, so a
    // false return leaves the caller's object untouched.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning("settings file %s rejected (%s); using the default", qPrintable(QDir::toNativeSeparators(path)),
                 qPrintable(error.error != QJsonParseError::NoError ? error.errorString()
                                                                    : QStringLiteral("not a JSON object")));
        return false;
    }
    *object = doc.object();
    return true;
}
} // namespace

void MainWindow::applyTheme(int theme)
{
    DesignerTheme::apply(theme);
}

// Folds the stored number into two results: 1, 2 and 3 all load as 1, while 0, any other number
// and a missing file load as 0. A stored 2 passes the whole-number test as 2 and is returned as 1.
int MainWindow::loadThemeSetting() const
{
    QJsonObject root;
    if (!readJsonFile(themeSettingsFilePath(), &root))
        return 0;
    // A missing key gives an undefined value, for which isDouble is false, so it takes the same -1
    // path as text and ends as 0.
    const QJsonValue value = root.value(QStringLiteral("theme"));
    // Only whole numbers count; 1.5 or "1" read as the fallback.
    const double number = value.toDouble(-1);
    const int theme = (value.isDouble() && number == static_cast<int>(number)) ? static_cast<int>(number) : -1;
    return (theme >= 1 && theme <= 3) ? 1 : 0;
}

// Runs as a combo box slot or as a plain call. With no combo box as sender it goes back to the
// last box used, and without one, or with the -1 that Qt reports for an empty selection, nothing
// changes.
void MainWindow::onRibbonThemeIndexChanged(int index)
{
    auto *box = qobject_cast<QComboBox *>(sender());
    if (!box)
        box = lastThemeBox;
    if (!box || index < 0)
        return;
    lastThemeBox = box;
    // The theme number is the item's user data, not its row, so the entries can be reordered
    // without changing what they select.
    const int theme = box->itemData(index, Qt::UserRole).toInt();
    if (ribbon)
        ribbon->resetTabBarMargins();
    // A style sheet set on the window takes precedence over an application-wide one for the whole
    // window, so it is emptied before the theme is applied.
    setStyleSheet(QString());
    applyTheme(theme);
    applyRibbonIcons(ribbonIconsConfig, ribbonIconTheme);
    refreshThemedWidgets();
    // The object is built new with just the theme key, the one loadThemeSetting reads back.
    QJsonObject root;
    root.insert(QStringLiteral("theme"), DesignerPalette::themeFromIndex(theme));
    writeSettingsFile(themeSettingsFilePath(), root);
    appendLog(tr("已切换主题：%1").arg(box->itemText(index)));
    if (ribbon) {
        // The flag is cleared in both ribbon states, but the ribbon itself is folded again only
        // when it is minimized.
        ribbonTemporarilyExpanded = false;
        if (ribbonMinimized) {
            ribbon->setTemporarilyExpanded(false);
            ribbon->updateGeometry();
        }
    }
}

void MainWindow::refreshThemedWidgets()
{
    // Any of these pointers may still be null; the loop below skips those, so the method can run
    // before the docks exist.
    QList<ThemeAware *> themed = {screenManagerDock, projectTreeDock, welcomeWidget};
    // Every open page too: the area around its canvas and the canvas border follow the theme.
    for (ScreenTab *tab : std::as_const(screenTabs))
        themed.append(tab);
    for (ThemeAware *widget : std::as_const(themed))
        if (widget)
            widget->applyTheme();
    if (centralTabs)
        centralTabs->update();
    if (eventBindingDock)
        eventBindingDock->update();
    if (propertyPanelDock)
        propertyPanelDock->update();
    markDockTabBars(this, ribbon ? ribbon->widget() : nullptr, centralTabs);
    // The repolish waits for the next pass of the event loop, after the calls above have returned.
    // With the window as context object, Qt drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { repolishWidgetTree(this); });
}

void MainWindow::loadSnapSettings()
{
    QJsonObject root;
    if (!readJsonFile(snapSettingsFilePath(), &root))
        return;
    // A missing or empty "snap" entry keeps the current settings, yet the actions below are still
    // brought in line with them. Without a readable file the method has already returned and the
    // actions stay as they are.
    const QJsonObject snap = root.value(QStringLiteral("snap")).toObject();
    if (!snap.isEmpty())
        snapSettings = SnapSettings::fromJson(snap);
    // QAction::setChecked emits toggled on a change but not triggered, so a handler connected to
    // triggered does not run and save from here.
    if (snapGridAction)
        snapGridAction->setChecked(snapSettings.snapToGrid);
    if (snapObjectsAction)
        snapObjectsAction->setChecked(snapSettings.snapToObjects);
    if (snapProximityAction)
        snapProximityAction->setChecked(snapSettings.snapProximity);
    if (showGridAction)
        showGridAction->setChecked(snapSettings.showGrid);
}

void MainWindow::saveSnapSettings()
{
    QJsonObject root;
    root.insert(QStringLiteral("snap"), snapSettings.toJson());
    writeSettingsFile(snapSettingsFilePath(), root);
}

// Reaches the pages open now; a page opened later gets the same settings in wireSceneTab.
void MainWindow::applySnapSettingsToScenes()
{
    for (ScreenTab *tab : std::as_const(screenTabs))
        if (tab && tab->scene())
            tab->scene()->setSnapSettings(snapSettings);
}

namespace
{
// The new state of a switch: its action's check state (the action toggled itself before its
// handler ran), or the current value inverted when there is no action.
bool nextSwitchState(const QAction *action, bool current)
{
    return action ? action->isChecked() : !current;
}
} // namespace

// Shared body of the four switches below; the member pointer picks the flag. The flag is stored
// first because both the scenes and the file are then given the whole settings object. If the grid
// is shown and a click unchecks its action, showGrid becomes false and the off text is logged.
void MainWindow::applySnapSwitch(bool SnapSettings::*field, QAction *action, const QString &onText,
                                 const QString &offText, bool repaint)
{
    const bool on = nextSwitchState(action, snapSettings.*field);
    snapSettings.*field = on;
    applySnapSettingsToScenes();
    saveSnapSettings();
    if (repaint)
        repaintOpenScenes();
    appendLog(on ? onText : offText);
}

void MainWindow::repaintOpenScenes()
{
    for (ScreenTab *tab : std::as_const(screenTabs))
        if (tab && tab->scene())
            tab->scene()->update();
}

void MainWindow::onToggleShowGrid()
{
    applySnapSwitch(&SnapSettings::showGrid, showGridAction, tr("已显示网格"), tr("已隐藏网格"), true);
}

void MainWindow::onToggleSnapGrid()
{
    applySnapSwitch(&SnapSettings::snapToGrid, snapGridAction, tr("已开启网格对齐"), tr("已关闭网格对齐"), false);
}

void MainWindow::onToggleSnapObjects()
{
    applySnapSwitch(&SnapSettings::snapToObjects, snapObjectsAction, tr("已开启方向对齐"), tr("已关闭方向对齐"), false);
}

void MainWindow::onToggleSnapProximity()
{
    applySnapSwitch(&SnapSettings::snapProximity, snapProximityAction, tr("已开启靠近吸附"), tr("已关闭靠近吸附"),
                    false);
}

void MainWindow::onSetGridSize()
{
    // The dialog accepts 1 to 200. When it is cancelled the method returns before the settings,
    // the scenes or the file are touched.
    int size = snapSettings.gridSize;
    if (!Prompts::handler()->getInt(this, tr("设置网格大小"), tr("网格大小 (px):"), snapSettings.gridSize, 1, 200, 1,
                                    &size))
        return;
    // Accepting the unchanged value still saves and repaints: the file and the canvas are
    // brought in line with what the dialog showed.
    snapSettings.gridSize = size;
    applySnapSettingsToScenes();
    saveSnapSettings();
    repaintOpenScenes();
    appendLog(tr("网格大小已设置为 %1 px").arg(size));
}
