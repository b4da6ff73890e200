/*
 * Applies one of two stored values of a page setting through the scene. Merging keeps the oldest
 * before and takes the newest after: 10 to 11, then 11 to 12, becomes 10 to 12.
 */
#include "canvas/setpagevaluecommand.h"

#include "canvas/canvasscene.h"

SetPageValueCommand::SetPageValueCommand(const QString &text, CanvasScene *scene, int which, const QString &key,
                                         const QVariant &before, const QVariant &after)
    : QUndoCommand(text), m_scene(scene), m_which(which), m_key(key), m_before(before), m_after(after)
{
}

void SetPageValueCommand::undo()
{
    m_scene->applyPageValue(m_which, m_key, m_before);
}

void SetPageValueCommand::redo()
{
    m_scene->applyPageValue(m_which, m_key, m_after);
}

bool SetPageValueCommand::mergeWith(const QUndoCommand *other)
{
    // The equal id is what makes the static_cast below valid.
    if (other->id() != id())
        return false;
    const auto *newer = static_cast<const SetPageValueCommand *>(other);
    if (newer->m_which != m_which || newer->m_key != m_key)
        return false;
    m_after = newer->m_after;
    return true;
}
