#include "addscreencommand.h"

#include "mainwindow/mainwindow.h"

#include <QCoreApplication>

AddScreenCommand::AddScreenCommand(MainWindow *window, const ScreenData &screen)
    : m_window(window), m_screen(screen), m_position(screen.order)
{
    setText(QCoreApplication::translate("QObject", "新增图页 %1").arg(screen.name));
}

AddScreenCommand::~AddScreenCommand() = default;

void AddScreenCommand::undo()
{
    if (m_inserted)
        m_window->removeScreen(m_screen.id);
}

void AddScreenCommand::redo()
{
    // An id already in the list is left alone, and so is its undo.
    m_inserted = !m_window->hasScreen(m_screen.id);
    if (m_inserted)
        m_window->insertScreen(m_screen, m_position);
}
