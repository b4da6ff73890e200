/*
 * Moves items by handing its entries to the scene's applyMoves, with true for the new positions
 * and false for the old ones.
 */
#include "canvas/moveitemscommand.h"

#include "canvas/canvasscene.h"

MoveItemsCommand::MoveItemsCommand(CanvasScene *scene, const QList<MoveEntry> &entries, const QString &text,
                                   QUndoCommand *parent)
    : QUndoCommand(parent), m_scene(scene), m_entries(entries)
{
    setText(text.isEmpty() ? QStringLiteral("移动 %1 个元素").arg(entries.size()) : text);
}

void MoveItemsCommand::undo()
{
    m_scene->applyMoves(m_entries, false);
}

void MoveItemsCommand::redo()
{
    m_scene->applyMoves(m_entries, true);
}

bool MoveItemsCommand::mergeWith(const QUndoCommand *other)
{
    if (other->id() != id())
        return false;
    const auto *newer = static_cast<const MoveItemsCommand *>(other);
    if (newer->m_entries.size() != m_entries.size())
        return false;
    // The same items must stand in the same order, since the entries are paired by index below.
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (newer->m_entries.at(i).instanceId != m_entries.at(i).instanceId)
            return false;
    // Only the end positions are taken over: 10 to 12 followed by 12 to 15 becomes 10 to 15, and
    // one undo goes back to 10.
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_entries[i].after = newer->m_entries.at(i).after;
    return true;
}
