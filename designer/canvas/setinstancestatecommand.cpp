/*
 * Restores full instance records from one of two lists. Merging takes over the newer edit's after
 * list and keeps the first before list, so one undo goes back to the state before the first edit.
 */
#include "canvas/setinstancestatecommand.h"

#include "canvas/canvasscene.h"

SetInstanceStateCommand::SetInstanceStateCommand(const QString &text, CanvasScene *scene,
                                                 const QList<WidgetInstance> &before,
                                                 const QList<WidgetInstance> &after, const QString &mergeKey)
    : QUndoCommand(text), m_scene(scene), m_before(before), m_after(after), m_mergeKey(mergeKey)
{
}

void SetInstanceStateCommand::undo()
{
    m_scene->restoreInstances(m_before);
}

void SetInstanceStateCommand::redo()
{
    m_scene->restoreInstances(m_after);
}

bool SetInstanceStateCommand::mergeWith(const QUndoCommand *other)
{
    if (other->id() != id())
        return false;
    const auto *newer = static_cast<const SetInstanceStateCommand *>(other);
    if (newer->m_mergeKey != m_mergeKey || newer->m_after.size() != m_after.size())
        return false;
    // Ids are compared position by position: after lists holding a, b and b, a do not merge.
    for (qsizetype i = 0; i < m_after.size(); ++i)
        if (newer->m_after.at(i).instanceId != m_after.at(i).instanceId)
            return false;
    m_after = newer->m_after;
    return true;
}
