#pragma once

class MainWindow;

// Switches the window between its layouts. The welcome layout (no project open) exists now; the
// project layout comes with the project life cycle.
class WorkspaceLayout
{
  public:
    explicit WorkspaceLayout(MainWindow *window) : m_window(window) {}

    // Shows the welcome tab again, hides the project docks (screen manager, project tree, event
    // binding, property panel, log), refreshes the welcome page's recent list and collapses the
    // ribbon drop-down.
    void applyWelcomeLayout();

  private:
    MainWindow *m_window;
};
