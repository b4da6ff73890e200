#include "adddatavariablecommand.h"

#include "mainwindow/mainwindow.h"

#include <QCoreApplication>

AddDataVariableCommand::AddDataVariableCommand(MainWindow *window, const DataVariable &variable, int position)
    : m_window(window), m_variable(variable), m_position(position)
{
    setText(QCoreApplication::translate("QObject", "新增数据变量 %1").arg(variable.name));
}

AddDataVariableCommand::~AddDataVariableCommand() = default;

void AddDataVariableCommand::undo()
{
    if (m_inserted)
        m_window->removeDataVariable(m_variable.id);
}

void AddDataVariableCommand::redo()
{
    // An id already in the list is left alone, and so is its undo.
    m_inserted = !m_window->hasDataVariable(m_variable.id);
    if (m_inserted)
        m_window->insertDataVariable(m_variable, m_position);
}
