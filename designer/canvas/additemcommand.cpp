/*
 * Replays an add from its stored copy: redo hands the scene the instance, undo asks for removal by
 * its id.
 */
#include "canvas/additemcommand.h"

#include "canvas/canvasscene.h"

AddItemCommand::AddItemCommand(const QString &text, CanvasScene *scene, const WidgetInstance &instance)
    : QUndoCommand(text), m_scene(scene), m_instance(instance)
{
}

void AddItemCommand::undo()
{
    m_scene->removeInstanceItem(m_instance.instanceId);
}

void AddItemCommand::redo()
{
    m_scene->addInstanceItem(m_instance);
}
