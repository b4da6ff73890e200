/*
 * Replays one item's resize through the scene: undo and redo make the same applyResize call, with
 * the rectangle being left first and the one being taken second.
 */
#include "canvas/resizeitemcommand.h"

#include "canvas/canvasscene.h"

ResizeItemCommand::ResizeItemCommand(const QString &text, CanvasScene *scene, const QString &instanceId,
                                     const QRectF &before, const QRectF &after)
    : QUndoCommand(text), m_scene(scene), m_instanceId(instanceId), m_before(before), m_after(after)
{
}

void ResizeItemCommand::undo()
{
    m_scene->applyResize(m_instanceId, m_after, m_before);
}

void ResizeItemCommand::redo()
{
    m_scene->applyResize(m_instanceId, m_before, m_after);
}
