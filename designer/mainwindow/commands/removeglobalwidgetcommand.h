#pragma once

#include "model/widgetinstance.h"

#include <QString>
#include <QUndoCommand>

class MainWindow;

// Removes a global widget with its descendants; undo brings them back.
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
    QList<WidgetInstance> m_removed; // the root first, then its descendants
};
