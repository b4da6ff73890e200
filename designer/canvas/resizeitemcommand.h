#pragma once

#include <QRectF>
#include <QUndoCommand>

class CanvasScene;

// Gives one item the rectangle after (redo) or before (undo) a handle resize.
class ResizeItemCommand : public QUndoCommand
{
  public:
    ResizeItemCommand(const QString &text, CanvasScene *scene, const QString &instanceId, const QRectF &before,
                      const QRectF &after);
    void undo() override;
    void redo() override;

  private:
    CanvasScene *m_scene;
    QString m_instanceId;
    QRectF m_before;
    QRectF m_after;
};
