#include "canvas/pasteitemscommand.h"

#include "canvas/canvasscene.h"

PasteItemsCommand::PasteItemsCommand(const QString &text, CanvasScene *scene, const QList<WidgetInstance> &instances)
    : QUndoCommand(text), m_scene(scene), m_instances(instances)
{
}

void PasteItemsCommand::undo()
{
    // One selection change, one change signal and one log line for the whole list.
    CanvasScene::SelectionBatch batch(m_scene);
    CanvasScene::ChangeBatch changes(m_scene);
    for (const WidgetInstance &inst : std::as_const(m_instances))
        m_scene->removeInstanceItem(inst.instanceId);
}

void PasteItemsCommand::redo()
{
    // One selection change, one change signal and one log line for the whole list.
    CanvasScene::SelectionBatch batch(m_scene);
    CanvasScene::ChangeBatch changes(m_scene);
    for (const WidgetInstance &inst : std::as_const(m_instances))
        m_scene->addInstanceItem(inst);
}
