#include "docks/projecttreedock.h"

#include "canvas/canvasscene.h"

#include <QWidget>

ProjectTreeDock::ProjectTreeDock(QWidget *parent) : QDockWidget(tr("工程树"), parent)
{
    setObjectName(QStringLiteral("projectTreeDock"));
    setWidget(new QWidget(this));
}

void ProjectTreeDock::setProject(ProjectData *project)
{
    m_project = project;
    rebuild();
}

void ProjectTreeDock::applyTheme()
{
    rebuild();
}

void ProjectTreeDock::rebuild()
{
    if (QWidget *body = widget())
        body->update();
}

void ProjectTreeDock::setActiveScene(CanvasScene *scene, const QString &screenId, const QString &screenName)
{
    m_scene = scene;
    m_screenId = screenId;
    m_screenName = screenName;
}

CanvasScene *ProjectTreeDock::activeScene() const
{
    return m_scene;
}
