#pragma once

#include "model/datavariable.h"

#include <QDockWidget>
#include <QList>
#include <QString>

struct ProjectData;
class QTreeWidget;

// The browser of the SCADA gateway's points. This is its stand-in: it keeps the project and the
// gateway settings it is given and holds an empty point tree until the gateway client lands, so
// every request it answers is the answer of a gateway without points.
class GatewayPointDock : public QDockWidget
{
    Q_OBJECT
  public:
    explicit GatewayPointDock(QWidget *parent = nullptr);

    // Keeps the pointer and reloads the gateway server, path and token from the record.
    void setProject(ProjectData *project);

    bool hasPoints() const;
    // One variable per leaf point of the tree (source "gateway", type "string").
    QList<DataVariable> gatewayVariables() const;
    QList<VariableMetaField> gatewayMetaFields() const;
    // Strips a leading "$" and everything from the first "."; when no project variable has that
    // name and the tree holds that point, asks for its import.
    void ensureVariableImported(const QString &reference);

  public slots:
    // Asks the gateway for its point tree; the stand-in has no client, so the check fails at once.
    void connectGateway();

  signals:
    void importGatewayVariablesRequested(const QString &text);
    void gatewayConnectionFinished(bool ok);

  private:
    ProjectData *m_project = nullptr;
    QString m_server;
    QString m_path;
    QString m_token;
    QTreeWidget *m_tree = nullptr;
    QList<VariableMetaField> m_metaFields;
};
