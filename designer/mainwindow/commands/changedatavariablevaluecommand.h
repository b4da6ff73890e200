#pragma once

#include <QVariant>

#include <QString>
#include <QUndoCommand>

class MainWindow;

// Sets a data variable's current value; undo restores the old value, type included.
class ChangeDataVariableValueCommand : public QUndoCommand
{
  public:
    ChangeDataVariableValueCommand(MainWindow *window, const QString &variableId, const QVariant &oldValue,
                                   const QVariant &newValue);
    ~ChangeDataVariableValueCommand() override;
    void undo() override;
    void redo() override;

  private:
    MainWindow *m_window;
    QString m_variableId;
    QVariant m_oldValue;
    QVariant m_newValue;
};
