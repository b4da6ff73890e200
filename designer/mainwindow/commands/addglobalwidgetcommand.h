#pragma once

#include "model/widgetinstance.h"

#include <QString>
#include <QUndoCommand>

class MainWindow;

// Adds a global widget and opens its page; the pusher gives the text.
class AddGlobalWidgetCommand : public QUndoCommand
{
  public:
    AddGlobalWidgetCommand(MainWindow *window, const WidgetInstance &instance, const QString &text);
    ~AddGlobalWidgetCommand() override;
    void undo() override;
    void redo() override;

  private:
    MainWindow *m_window;
    WidgetInstance m_instance;
    bool m_inserted = false;
};
