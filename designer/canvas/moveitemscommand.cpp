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
