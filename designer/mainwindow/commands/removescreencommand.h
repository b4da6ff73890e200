#pragma once

#include "model/screendata.h"

#include <QString>
#include <QUndoCommand>

class MainWindow;

// Removes a screen; undo puts it back where it was, with the edits its tab held.
class RemoveScreenCommand : public QUndoCommand
{
  public:
    RemoveScreenCommand(MainWindow *window, const QString &screenId);
    ~RemoveScreenCommand() override;
    void undo() override;
    void redo() override;

  private:
    MainWindow *m_window;
    QString m_screenId;
    ScreenData m_snapshot;
    int m_position = 0;
    bool m_removed = false;
};
