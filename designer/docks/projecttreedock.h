#pragma once

#include "foundation/themeaware.h"

#include <QDockWidget>
#include <QVariant>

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
};
