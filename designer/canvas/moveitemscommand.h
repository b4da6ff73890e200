#pragma once

#include "canvas/sceneentries.h"

#include <QList>
#include <QUndoCommand>

class CanvasScene;

// Moves items between two recorded positions; the text defaults to "移动 %1 个元素".
class MoveItemsCommand : public QUndoCommand
{
  public:
    MoveItemsCommand(CanvasScene *scene, const QList<MoveEntry> &entries, const QString &text = QString(),
                     QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

  private:
    CanvasScene *m_scene;
    QList<MoveEntry> m_entries;
};
