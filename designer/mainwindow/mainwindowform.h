#pragma once

class QMainWindow;
class QMenuBar;
class QStatusBar;
class QWidget;

// The window's form, built in code: a central widget, a menu bar and a status bar. The ribbon and
// the central tabs take the places of the first two later in the window's construction.
class MainWindowForm
{
  public:
    QWidget *centralwidget = nullptr;
    QMenuBar *menubar = nullptr;
    QStatusBar *statusbar = nullptr;

    void setupUi(QMainWindow *window);
    void retranslateUi(QMainWindow *window);
};
