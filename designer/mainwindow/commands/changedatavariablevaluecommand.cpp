/*
 * Hands the window one of two stored values for a variable named by id, the old one on undo and
 * the new one on redo.
 */
#include "changedatavariablevaluecommand.h"

#include "mainwindow/mainwindow.h"

#include <QCoreApplication>

// The constructor changes nothing; the first redo, run by QUndoStack::push(), applies the new
// value.
ChangeDataVariableValueCommand::ChangeDataVariableValueCommand(MainWindow *window, const QString &variableId,
                                                               const QVariant &oldValue, const QVariant &newValue)
    : m_window(window), m_variableId(variableId), m_oldValue(oldValue), m_newValue(newValue)
{
    setText(QCoreApplication::translate("QObject", "修改变量值"));
}

ChangeDataVariableValueCommand::~ChangeDataVariableValueCommand() = default;

void ChangeDataVariableValueCommand::undo()
{
    m_window->setDataVariableValue(m_variableId, m_oldValue);
}

void ChangeDataVariableValueCommand::redo()
{
    m_window->setDataVariableValue(m_variableId, m_newValue);
}
