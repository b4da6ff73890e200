/*
 * Undo and redo each write a complete binding list back to the scene, so neither step has to know
 * which binding changed. QUndoStack calls redo() once on push, which is how the edit first reaches
 * the scene.
 */
#include "events/seteventbindingscommand.h"

#include "canvas/canvasscene.h"

#include <QObject>

SetEventBindingsCommand::SetEventBindingsCommand(CanvasScene *scene, const QString &instanceId,
                                                 QList<EventBinding> oldEvents, QList<EventBinding> newEvents,
                                                 const QString &text, QUndoCommand *parent)
    : QUndoCommand(parent), m_scene(scene), m_instanceId(instanceId), m_oldEvents(std::move(oldEvents)),
      m_newEvents(std::move(newEvents))
{
    setText(text.isEmpty() ? QObject::tr("修改事件绑定") : text);
}

SetEventBindingsCommand::~SetEventBindingsCommand() = default;

void SetEventBindingsCommand::undo()
{
    if (m_scene)
        m_scene->setInstanceEvents(m_instanceId, m_oldEvents);
}

void SetEventBindingsCommand::redo()
{
    if (m_scene)
        m_scene->setInstanceEvents(m_instanceId, m_newEvents);
}

bool SetEventBindingsCommand::mergeWith(const QUndoCommand *other)
{
    const auto *o = dynamic_cast<const SetEventBindingsCommand *>(other);
    if (!o || o->m_instanceId != m_instanceId || m_mergeKey.isEmpty() || o->m_mergeKey != m_mergeKey)
        return false;
    // Only the new list is taken over. m_oldEvents stays as it was, so one undo returns to the
    // state before the first edit of the run.
    m_newEvents = o->m_newEvents;
    return true;
}
