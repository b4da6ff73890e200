#pragma once

#include "model/widgetinstance.h"

#include <QList>
#include <QUndoCommand>

class CanvasScene;

// One edit of instances in place (a property, a name, a binding): their full records before and
// after, in scene coordinates, so undo and redo restore exactly whatever the edit touched. Edits
// with the same merge key (one instance and property) merge while typing; an empty key never merges.
class SetInstanceStateCommand : public QUndoCommand
{
  public:
    enum { Id = 0xEB03 };

    SetInstanceStateCommand(const QString &text, CanvasScene *scene, const QList<WidgetInstance> &before,
                            const QList<WidgetInstance> &after, const QString &mergeKey);
    void undo() override;
    void redo() override;
    int id() const override { return m_mergeKey.isEmpty() ? -1 : int(Id); }
    bool mergeWith(const QUndoCommand *other) override;

  private:
    CanvasScene *m_scene;
    QList<WidgetInstance> m_before;
    QList<WidgetInstance> m_after;
    QString m_mergeKey;
};
