#pragma once

#include "model/widgetinstance.h"

#include <QUndoCommand>

class CanvasScene;

// Swaps the page's instances for another complete set (grouping and ungrouping).
class ReplaceInstancesCommand : public QUndoCommand
{
  public:
    ReplaceInstancesCommand(const QString &text, CanvasScene *scene, const QList<WidgetInstance> &before,
                            const QList<WidgetInstance> &after);
    ~ReplaceInstancesCommand() override;
    void undo() override;
    void redo() override;

  private:
    CanvasScene *m_scene;
    QList<WidgetInstance> m_before;
    QList<WidgetInstance> m_after;
};
