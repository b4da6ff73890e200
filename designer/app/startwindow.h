#pragma once

#include <QMainWindow>

class QTabWidget;
class WelcomeWidget;

// The designer's window until the full main window lands: the central tab widget with the
// welcome page, themed the way the main window applies a theme.
class StartWindow : public QMainWindow
{
    Q_OBJECT
  public:
    explicit StartWindow(QWidget *parent = nullptr);

    // Sets the theme on the palette, then the application palette and style sheet from it.
    static void applyTheme(int theme);
    // The theme saved in "fentarn-theme.json" of the per-user configuration folder; 0 without one.
    static int savedTheme();

  private:
    QTabWidget *m_tabs = nullptr;
    WelcomeWidget *m_welcome = nullptr;
};
