#include "canvas/removeitemscommand.h"

#include "canvas/canvasscene.h"

RemoveItemsCommand::RemoveItemsCommand(const QString &text, CanvasScene *scene, const QList<WidgetInstance> &instances)
    : QUndoCommand(text), m_scene(scene), m_instances(instances)
{
}

void RemoveItemsCommand::undo()
{
    // One selection change, one change signal and one log line for the whole list.
    CanvasScene::SelectionBatch batch(m_scene);
    CanvasScene::ChangeBatch changes(m_scene);
    for (const WidgetInstance &inst : std::as_const(m_instances))
        m_scene->addInstanceItem(inst);
}

void RemoveItemsCommand::redo()
{
    // One selection change, one change signal and one log line for the whole list.
    CanvasScene::SelectionBatch batch(m_scene);
    CanvasScene::ChangeBatch changes(m_scene);
    for (auto it = m_instances.crbegin(); it != m_instances.crend(); ++it)
        m_scene->removeInstanceItem(it->instanceId);
}
