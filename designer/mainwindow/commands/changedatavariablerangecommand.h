#pragma once

#include <QString>
#include <QUndoCommand>

class MainWindow;

// Sets the range a number variable is counted up and down within on the device; undo restores
// the old bounds.
class ChangeDataVariableRangeCommand : public QUndoCommand
{
  public:
    ChangeDataVariableRangeCommand(MainWindow *window, const QString &variableId, double oldMin, double oldMax,
                                   double newMin, double newMax);
    ~ChangeDataVariableRangeCommand() override;
    void undo() override;
    void redo() override;

  private:
    MainWindow *m_window;
    QString m_variableId;
    double m_oldMin, m_oldMax, m_newMin, m_newMax;
};
