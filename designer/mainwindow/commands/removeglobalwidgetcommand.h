#pragma once

#include "model/widgetinstance.h"

#include <QString>
#include <QUndoCommand>

class MainWindow;

// Removes a global widget; undo brings it back.
class RemoveGlobalWidgetCommand : public QUndoCommand
{
  public:
    RemoveGlobalWidgetCommand(MainWindow *window, const QString &instanceId);
    ~RemoveGlobalWidgetCommand() override;
    void undo() override;
    void redo() override;

  private:
    MainWindow *m_window;
    QString m_instanceId;
    WidgetInstance m_snapshot;
    bool m_removed = false;
};
