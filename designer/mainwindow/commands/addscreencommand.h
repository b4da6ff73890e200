#pragma once

#include "model/screendata.h"

#include <QString>
#include <QUndoCommand>

class MainWindow;

// Adds a screen at the position its record's order names; undo removes it again.
class AddScreenCommand : public QUndoCommand
{
  public:
    AddScreenCommand(MainWindow *window, const ScreenData &screen);
    ~AddScreenCommand() override;
    void undo() override;
    void redo() override;

  private:
    MainWindow *m_window;
    ScreenData m_screen;
    int m_position = 0;
    bool m_inserted = false;
};
