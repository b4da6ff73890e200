#pragma once

#include "model/eventbinding.h"

#include <QList>
#include <QPointer>
#include <QUndoCommand>

class CanvasScene;

// Replaces the whole binding list of one instance. A run of edits of one field of one row (the same
// merge key) is one undo step; a command without a key never merges.
class SetEventBindingsCommand : public QUndoCommand
{
  public:
    enum { Id = 0xEB01 };

    SetEventBindingsCommand(CanvasScene *scene, const QString &instanceId, QList<EventBinding> oldEvents,
                            QList<EventBinding> newEvents, const QString &text, QUndoCommand *parent = nullptr);
    ~SetEventBindingsCommand() override;

    void undo() override;
    void redo() override;
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;

    QString instanceId() const { return m_instanceId; }
    void setMergeKey(const QString &key) { m_mergeKey = key; }

  private:
    // Guarded: a stack can outlive its scene's tab during teardown.
    QPointer<CanvasScene> m_scene;
    QString m_instanceId;
    QList<EventBinding> m_oldEvents;
    QList<EventBinding> m_newEvents;
    QString m_mergeKey;
};
