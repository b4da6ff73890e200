/*
 * Deletes a data variable by id, keeping a copy and its index for undo. Each redo takes both
 * afresh, so a change made between an undo and a redo survives the next undo.
 */
#include "removedatavariablecommand.h"

#include "mainwindow/mainwindow.h"

#include <QCoreApplication>

RemoveDataVariableCommand::RemoveDataVariableCommand(MainWindow *window, const QString &variableId)
    : m_window(window), m_variableId(variableId)
{
    setText(QCoreApplication::translate("QObject", "删除数据变量"));
}

RemoveDataVariableCommand::~RemoveDataVariableCommand() = default;

void RemoveDataVariableCommand::undo()
{
    if (m_removed)
        m_window->insertDataVariable(m_snapshot, m_position);
}

void RemoveDataVariableCommand::redo()
{
    const int index = m_window->dataVariableIndex(m_variableId);
    // Absent or not removable: the step changes nothing, so undo must insert nothing.
    m_removed = index >= 0 && m_window->dataVariableById(m_variableId).removable;
    if (!m_removed)
        return;
    // Copied before the removal, while the id can still be looked up.
    m_snapshot = m_window->dataVariableById(m_variableId);
    m_position = index;
    setText(QCoreApplication::translate("QObject", "删除数据变量 %1").arg(m_snapshot.name));
    m_window->removeDataVariable(m_variableId);
}
