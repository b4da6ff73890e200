#pragma once

#include <QDockWidget>
#include <QPointer>
#include <QStringList>

class CanvasScene;
class GatewayPointDock;
struct ProjectData;

// The editor of the selected widget's or the canvas's properties. This is its stand-in: it keeps
// what the window hands it and shows nothing yet.
class PropertyPanelDock : public QDockWidget
{
    Q_OBJECT
  public:
    explicit PropertyPanelDock(QWidget *parent = nullptr);

    void setProject(ProjectData *project);
    void setGatewayPointDock(GatewayPointDock *dock);
    // The scene whose selection and canvas the panel shows; null shows nothing.
    void setScene(CanvasScene *scene);
    CanvasScene *scene() const { return m_scene; }

  signals:
    void removeGatewayVariablesRequested(const QStringList &variableIds);

  private:
    ProjectData *m_project = nullptr;
    QPointer<GatewayPointDock> m_gatewayDock;
    // Plain pointer until scenes exist: nothing dereferences it.
    CanvasScene *m_scene = nullptr;
};
