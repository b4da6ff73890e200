#include "canvas/pasteitemscommand.h"

#include "canvas/canvasscene.h"

PasteItemsCommand::PasteItemsCommand(const QString &text, CanvasScene *scene, const QList<WidgetInstance> &instances)
    : QUndoCommand(text), m_scene(scene), m_instances(instances)
{
}

void PasteItemsCommand::undo()
{
    for (const WidgetInstance &inst : std::as_const(m_instances))
        m_scene->removeInstanceItem(inst.instanceId);
}

void PasteItemsCommand::redo()
{
    for (const WidgetInstance &inst : std::as_const(m_instances))
        m_scene->addInstanceItem(inst);
}
