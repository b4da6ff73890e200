#pragma once

#include "canvas/sceneentries.h"

#include <QList>
#include <QUndoCommand>

class CanvasScene;

// Moves items between two recorded positions; the text defaults to "移动 %1 个元素".
class MoveItemsCommand : public QUndoCommand
{
  public:
    enum { NudgeId = 0xEB05 };

    MoveItemsCommand(CanvasScene *scene, const QList<MoveEntry> &entries, const QString &text = QString(),
                     QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;
    // Arrow-key nudges of one selection merge into one step.
    void setNudge(bool nudge) { m_nudge = nudge; }
    int id() const override { return m_nudge ? int(NudgeId) : -1; }
    bool mergeWith(const QUndoCommand *other) override;

  private:
    CanvasScene *m_scene;
    QList<MoveEntry> m_entries;
    bool m_nudge = false;
};
