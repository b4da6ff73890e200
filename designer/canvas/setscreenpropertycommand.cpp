/*
 * Passes a property's two values to the scene, the one being left first and the wanted one second,
 * so undo and redo are the same call with the values swapped.
 */
#include "canvas/setscreenpropertycommand.h"

#include "canvas/canvasscene.h"

SetScreenPropertyCommand::SetScreenPropertyCommand(const QString &text, CanvasScene *scene, const QString &instanceId,
                                                   const QString &name, const QVariant &before, const QVariant &after)
    : QUndoCommand(text), m_scene(scene), m_instanceId(instanceId), m_name(name), m_before(before), m_after(after)
{
}

void SetScreenPropertyCommand::undo()
{
    m_scene->applyScreenProperty(m_instanceId, m_name, m_after, m_before);
}

void SetScreenPropertyCommand::redo()
{
    m_scene->applyScreenProperty(m_instanceId, m_name, m_before, m_after);
}

bool SetScreenPropertyCommand::mergeWith(const QUndoCommand *other)
{
    if (other->id() != id())
        return false;
    const auto *newer = static_cast<const SetScreenPropertyCommand *>(other);
    if (newer->m_instanceId != m_instanceId || newer->m_name != m_name)
        return false;
    // The first before value stays, so one undo takes back the whole merged run.
    m_after = newer->m_after;
    return true;
}
