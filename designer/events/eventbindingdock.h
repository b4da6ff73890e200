#pragma once

#include "widgetlib/actionlibrary.h"
#include "widgetlib/widgetmeta.h"

#include <QDockWidget>
#include <QList>
#include <QPointer>

class CanvasScene;
class GatewayPointDock;
struct ProjectData;

// The editor of a widget's event bindings. This is its stand-in: it keeps what the window hands
// it (project, gateway dock, widget types, action modules, scene) and shows nothing yet.
class EventBindingDock : public QDockWidget
{
    Q_OBJECT
  public:
    explicit EventBindingDock(QWidget *parent = nullptr);

    void setProject(ProjectData *project);
    void setGatewayPointDock(GatewayPointDock *dock);
    void setWidgetMetas(const QList<WidgetMeta> &metas);
    // Replaces the offered action modules.
    void setActionModules(const QList<ActionModuleMeta> &modules);
    // Keeps the scene (null allowed); the view is rebuilt when rebuild is true.
    void setScene(CanvasScene *scene, bool rebuild);

  public slots:
    void onSceneSelectionChanged();

  private:
    ProjectData *m_project = nullptr;
    QPointer<GatewayPointDock> m_gatewayDock;
    QList<WidgetMeta> m_widgetMetas;
    QList<ActionModuleMeta> m_actionModules;
    // Plain pointer until scenes exist: nothing dereferences it.
    CanvasScene *m_scene = nullptr;
};
