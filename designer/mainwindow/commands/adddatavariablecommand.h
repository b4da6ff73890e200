#pragma once

#include "model/datavariable.h"

#include <QString>
#include <QUndoCommand>

class MainWindow;

// Inserts a data variable at a position; undo removes it.
class AddDataVariableCommand : public QUndoCommand
{
  public:
    AddDataVariableCommand(MainWindow *window, const DataVariable &variable, int position);
    ~AddDataVariableCommand() override;
    void undo() override;
    void redo() override;

  private:
    MainWindow *m_window;
    DataVariable m_variable;
    int m_position = 0;
    bool m_inserted = false;
};
