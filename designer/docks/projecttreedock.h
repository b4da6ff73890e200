#pragma once

#include "foundation/themeaware.h"

#include <QDockWidget>
#include <QPointer>
#include <QVariant>

class CanvasScene;
struct ProjectData;

// The project's screens, widgets and data variables as a tree. This is its stand-in: it keeps
// the project pointer and shows nothing yet; the requests are those the window listens to.
class ProjectTreeDock : public QDockWidget, public ThemeAware
{
    Q_OBJECT
    Q_INTERFACES(ThemeAware)
  public:
    explicit ProjectTreeDock(QWidget *parent = nullptr);

    // Keeps the pointer for the window's lifetime and rebuilds the tree.
    void setProject(ProjectData *project);
    void applyTheme() override;
    // The scene of the current page (null: none) with the page's id and name.
    void setActiveScene(CanvasScene *scene, const QString &screenId, const QString &screenName);
    CanvasScene *activeScene() const;
    QString activeScreenName() const { return m_screenName; }

  signals:
    void addDataVariableRequested(const QString &name, const QString &type, const QVariant &initialValue);
    void importGatewayVariablesRequested(const QString &text);
    void removeDataVariableRequested(const QString &id);
    void variableValueChangeRequested(const QString &variableId, const QVariant &newValue);
    void widgetBindingRequested(const QString &instanceId);
    void variableBindingRequested(const QString &instanceId);
    void screenOpenRequested(const QString &screenId);

  private:
    void rebuild();

    ProjectData *m_project = nullptr;
    QPointer<CanvasScene> m_scene;
    QString m_screenId;
    QString m_screenName;
};
