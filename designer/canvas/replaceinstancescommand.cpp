#include "canvas/replaceinstancescommand.h"

#include "canvas/canvasscene.h"

#include <QCoreApplication>
#include <QThreadPool>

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

ReplaceInstancesCommand::~ReplaceInstancesCommand()
{
    // Two copies of a whole page: freeing them took longer than the edit that drops this step
    // from the redo branch. Their strings and maps are reference-counted, so a worker frees them.
    // Without an application (its pool is waited for when it ends) they go here.
    QThreadPool *pool = QCoreApplication::instance() ? QThreadPool::globalInstance() : nullptr;
    if (!pool)
        return;
    pool->start([before = std::move(m_before), after = std::move(m_after)]() mutable {
        before.clear();
        after.clear();
    });
}

void ReplaceInstancesCommand::undo()
{
    m_scene->replaceAllInstances(m_before);
}

void ReplaceInstancesCommand::redo()
{
    m_scene->replaceAllInstances(m_after);
}
