#pragma once

#include "model/widgetinstance.h"

#include <QUndoCommand>

class CanvasScene;

// Deletes complete subtrees; redo removes children before their parents, undo adds parents first.
class RemoveItemsCommand : public QUndoCommand
{
  public:
    RemoveItemsCommand(const QString &text, CanvasScene *scene, const QList<WidgetInstance> &instances);
    void undo() override;
    void redo() override;

  private:
    CanvasScene *m_scene;
    QList<WidgetInstance> m_instances;
};
