#pragma once

#include "mainwindow/mainwindow.h"
#include "model/screendata.h"

#include <QString>
#include <QUndoCommand>

// Removes a screen and the other pages' swipes to it; undo puts both back, the screen where it
// was, with the edits its tab held.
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
    QList<SwipeTarget> m_droppedSwipes; // other pages' swipes to this page, put back by undo
};
