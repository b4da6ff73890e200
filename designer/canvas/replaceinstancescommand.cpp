#include "canvas/replaceinstancescommand.h"

#include "canvas/canvasscene.h"

namespace
{

// On an ordinary screen the global widgets are the project's: the page's edits hold only its own.
QList<WidgetInstance> pageOwn(const CanvasScene *scene, const QList<WidgetInstance> &list)
{
    if (scene->kind() != CanvasScene::OrdinaryScreen)
        return list;
    QList<WidgetInstance> out;
    for (const WidgetInstance &inst : list) {
        if (!inst.isGlobal)
            out.append(inst);
    }
    return out;
}

} // namespace

ReplaceInstancesCommand::ReplaceInstancesCommand(const QString &text, CanvasScene *scene,
                                                 const QList<WidgetInstance> &before,
                                                 const QList<WidgetInstance> &after)
    : QUndoCommand(text), m_scene(scene), m_before(pageOwn(scene, before)), m_after(pageOwn(scene, after))
{
}

void ReplaceInstancesCommand::undo()
{
    m_scene->replaceAllInstances(m_before);
}

void ReplaceInstancesCommand::redo()
{
    m_scene->replaceAllInstances(m_after);
}
