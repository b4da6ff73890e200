#pragma once

#include "model/datavariable.h"

#include <QString>
#include <QUndoCommand>

class MainWindow;

// Removes a data variable; undo puts it back at its index.
class RemoveDataVariableCommand : public QUndoCommand
{
  public:
    RemoveDataVariableCommand(MainWindow *window, const QString &variableId);
    ~RemoveDataVariableCommand() override;
    void undo() override;
    void redo() override;

  private:
    MainWindow *m_window;
    QString m_variableId;
    DataVariable m_snapshot;
    int m_position = 0;
    bool m_removed = false;
};
