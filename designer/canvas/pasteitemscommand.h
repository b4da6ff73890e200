#pragma once

#include "model/widgetinstance.h"

#include <QUndoCommand>

class CanvasScene;

// Adds pasted subtrees in order; undo removes them in the same order.
class PasteItemsCommand : public QUndoCommand
{
  public:
    PasteItemsCommand(const QString &text, CanvasScene *scene, const QList<WidgetInstance> &instances);
    void undo() override;
    void redo() override;

  private:
    CanvasScene *m_scene;
    QList<WidgetInstance> m_instances;
};
