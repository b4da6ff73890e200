#include "events/eventbindingdock.h"

#include "variables/gatewaypointdock.h"

#include <QWidget>

EventBindingDock::EventBindingDock(QWidget *parent) : QDockWidget(tr("事件绑定"), parent)
{
    setObjectName(QStringLiteral("eventBindingDock"));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setWidget(new QWidget(this));
}

void EventBindingDock::setProject(ProjectData *project)
{
    m_project = project;
}

void EventBindingDock::setGatewayPointDock(GatewayPointDock *dock)
{
    m_gatewayDock = dock;
}

void EventBindingDock::setWidgetMetas(const QList<WidgetMeta> &metas)
{
    m_widgetMetas = metas;
}

void EventBindingDock::setActionModules(const QList<ActionModuleMeta> &modules)
{
    m_actionModules = modules;
}

void EventBindingDock::setScene(CanvasScene *scene, bool rebuild)
{
    m_scene = scene;
    if (rebuild)
        onSceneSelectionChanged();
}

void EventBindingDock::onSceneSelectionChanged() {}
