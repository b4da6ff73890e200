/*
 * Switches the page list between two complete snapshots; each step applies a whole list, not a
 * difference, so neither needs state from the other.
 */
#include "setscreenlistcommand.h"

#include "mainwindow/mainwindow.h"

SetScreenListCommand::SetScreenListCommand(MainWindow *window, const Entries &before, const Entries &after,
                                           const QString &text)
    : m_window(window), m_before(before), m_after(after)
{
    setText(text);
}

SetScreenListCommand::~SetScreenListCommand() = default;

void SetScreenListCommand::undo()
{
    m_window->applyScreenList(m_before);
}

void SetScreenListCommand::redo()
{
    m_window->applyScreenList(m_after);
}
