/*
 * Builds the bare widgets of a main window and names them. setupUi() creates them as children of
 * the window, so Qt deletes them and the fields only point at them; it ends by setting the
 * translated title and connecting slots by name.
 */
#include "mainwindow/mainwindowform.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaObject>
#include <QStatusBar>
#include <QWidget>

void MainWindowForm::setupUi(QMainWindow *window)
{
    // A name given by the caller is kept.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(1920, 1080);
    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    // The window owns its central widget and deletes it when another one is set, so the field
    // holds only until then.
    window->setCentralWidget(centralwidget);
    menubar = new QMenuBar(window);
    menubar->setObjectName(QStringLiteral("menubar"));
    menubar->setGeometry(0, 0, 1920, 21);
    window->setMenuBar(menubar);
    statusbar = new QStatusBar(window);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    window->setStatusBar(statusbar);
    retranslateUi(window);
    // Matches slots named on_<objectName>_<signal> to child objects, so it has to run after the
    // children exist and have their names.
    QMetaObject::connectSlotsByName(window);
}

void MainWindowForm::retranslateUi(QMainWindow *window)
{
    window->setWindowTitle(QCoreApplication::translate("MainWindow", "MainWindow"));
}
