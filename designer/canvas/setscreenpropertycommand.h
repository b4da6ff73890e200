#pragma once

#include <QUndoCommand>
#include <QVariant>

class CanvasScene;

// One property of the notification panel's own widget; successive changes of one property merge.
class SetScreenPropertyCommand : public QUndoCommand
{
  public:
    enum { Id = 0xEB02 };

    SetScreenPropertyCommand(const QString &text, CanvasScene *scene, const QString &instanceId, const QString &name,
                             const QVariant &before, const QVariant &after);
    void undo() override;
    void redo() override;
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;

  private:
    CanvasScene *m_scene;
    QString m_instanceId;
    QString m_name;
    QVariant m_before;
    QVariant m_after;
};
