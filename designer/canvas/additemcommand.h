#pragma once

#include "model/widgetinstance.h"

#include <QUndoCommand>

class CanvasScene;

// Adds one widget; undo removes it again by id.
class AddItemCommand : public QUndoCommand
{
  public:
    AddItemCommand(const QString &text, CanvasScene *scene, const WidgetInstance &instance);
    void undo() override;
    void redo() override;

  private:
    CanvasScene *m_scene;
    WidgetInstance m_instance;
};
