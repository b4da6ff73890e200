#pragma once

#include <QUndoCommand>
#include <QVariant>

class CanvasScene;

// One value of the page itself (background colour, canvas size, a swipe target, a setting of the
// notification panel); successive changes of the same value merge while the user types or drags.
class SetPageValueCommand : public QUndoCommand
{
  public:
    enum { Id = 0xEB04 };

    SetPageValueCommand(const QString &text, CanvasScene *scene, int which, const QString &key, const QVariant &before,
                        const QVariant &after);
    void undo() override;
    void redo() override;
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;

  private:
    CanvasScene *m_scene;
    int m_which;
    QString m_key;
    QVariant m_before;
    QVariant m_after;
};
