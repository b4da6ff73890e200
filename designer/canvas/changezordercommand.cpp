/*
 * Both directions hand the same entries to the scene's applyZOrders; the flag selects the values
 * after (true) or before (false).
 */
#include "canvas/changezordercommand.h"

#include "canvas/canvasscene.h"

ChangeZOrderCommand::ChangeZOrderCommand(const QString &text, CanvasScene *scene, const QList<ZOrderEntry> &entries)
    : QUndoCommand(text), m_scene(scene), m_entries(entries)
{
}

void ChangeZOrderCommand::undo()
{
    m_scene->applyZOrders(m_entries, false);
}

void ChangeZOrderCommand::redo()
{
    m_scene->applyZOrders(m_entries, true);
}
