#include "docks/propertypaneldock.h"

#include "variables/gatewaypointdock.h"

#include <QWidget>

PropertyPanelDock::PropertyPanelDock(QWidget *parent) : QDockWidget(tr("属性"), parent)
{
    setObjectName(QStringLiteral("propertyPanelDock"));
    setWidget(new QWidget(this));
}

void PropertyPanelDock::setProject(ProjectData *project)
{
    m_project = project;
}

void PropertyPanelDock::setGatewayPointDock(GatewayPointDock *dock)
{
    m_gatewayDock = dock;
}

void PropertyPanelDock::setScene(CanvasScene *scene)
{
    m_scene = scene;
}
