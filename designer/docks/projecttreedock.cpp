#include "docks/projecttreedock.h"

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
