/*
 * Applies one of two stored min/max pairs to a variable named by id, so neither undo nor redo
 * depends on the range in force.
 */
#include "changedatavariablerangecommand.h"

#include "mainwindow/mainwindow.h"

#include <QCoreApplication>

// The old bounds are the caller's and must be read before the push, because QUndoStack::push()
// runs redo at once.
ChangeDataVariableRangeCommand::ChangeDataVariableRangeCommand(MainWindow *window, const QString &variableId,
                                                               double oldMin, double oldMax, double newMin,
                                                               double newMax)
    : m_window(window), m_variableId(variableId), m_oldMin(oldMin), m_oldMax(oldMax),
      m_newMin(newMin), m_newMax(newMax)
{
    setText(QCoreApplication::translate("QObject", "修改变量范围"));
}

ChangeDataVariableRangeCommand::~ChangeDataVariableRangeCommand() = default;

void ChangeDataVariableRangeCommand::undo()
{
    m_window->setDataVariableRange(m_variableId, m_oldMin, m_oldMax);
}

void ChangeDataVariableRangeCommand::redo()
{
    m_window->setDataVariableRange(m_variableId, m_newMin, m_newMax);
}
