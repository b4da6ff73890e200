/*
 * Puts the main window into the state it has without a project. It works directly on the window's
 * widgets through the pointer it was given, which it does not own. Each widget is tested for null
 * first, so a window that lacks some of them is still handled; only the window itself must exist.
 */
#include "mainwindow/workspacelayout.h"

#include "docks/projecttreedock.h"
#include "docks/propertypaneldock.h"
#include "docks/screenmanagerdock.h"
#include "events/eventbindingdock.h"
#include "foundation/welcomewidget.h"
#include "mainwindow/mainwindow.h"

#include <QDockWidget>
#include <QTabBar>
#include <QTabWidget>

void WorkspaceLayout::applyWelcomeLayout()
{
    MainWindow *w = m_window;
    if (w->centralTabs && w->welcomeWidget) {
        // The index is negative when the page is not among the tabs; it then goes back in as the
        // first one.
        int index = w->centralTabs->indexOf(w->welcomeWidget);
        if (index < 0) {
            index = w->centralTabs->insertTab(0, w->welcomeWidget, MainWindow::tr("欢迎"));
            // Takes away the button on the tab's right side, where a close button would sit.
            w->centralTabs->tabBar()->setTabButton(index, QTabBar::RightSide, nullptr);
        }
        w->centralTabs->setCurrentIndex(index);
    }
    // The project docks have nothing to show without a project.
    if (w->screenManagerDock)
        w->screenManagerDock->hide();
    if (w->projectTreeDock)
        w->projectTreeDock->hide();
    if (w->eventBindingDock)
        w->eventBindingDock->hide();
    if (w->propertyPanelDock)
        w->propertyPanelDock->hide();
    if (w->logDock)
        w->logDock->hide();
    if (w->welcomeWidget)
        w->welcomeWidget->setRecentProjects(w->recentProjects);
    w->collapseRibbonPopup();
}
