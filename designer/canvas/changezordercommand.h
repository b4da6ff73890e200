#pragma once

#include "canvas/sceneentries.h"

#include <QList>
#include <QUndoCommand>

class CanvasScene;

// Sets the zOrder of several instances; undo restores the values before.
class ChangeZOrderCommand : public QUndoCommand
{
  public:
    ChangeZOrderCommand(const QString &text, CanvasScene *scene, const QList<ZOrderEntry> &entries);
    void undo() override;
    void redo() override;

  private:
    CanvasScene *m_scene;
    QList<ZOrderEntry> m_entries;
};
