#include "variables/gatewaypointdock.h"

#include "model/projectdata.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

GatewayPointDock::GatewayPointDock(QWidget *parent) : QDockWidget(tr("网关点位"), parent)
{
    setObjectName(QStringLiteral("gatewayPointDock"));
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    setWidget(m_tree);
}

void GatewayPointDock::setProject(ProjectData *project)
{
    m_project = project;
    if (!project)
        return;
    m_server = project->dataClient.server;
    m_path = project->dataClient.websocketPath;
    m_token = project->dataClient.token;
}

bool GatewayPointDock::hasPoints() const
{
    return m_tree->topLevelItemCount() > 0;
}

QList<DataVariable> GatewayPointDock::gatewayVariables() const
{
    QList<DataVariable> variables;
    for (QTreeWidgetItemIterator it(m_tree, QTreeWidgetItemIterator::NoChildren); *it; ++it) {
        DataVariable variable;
        variable.name = (*it)->text(0);
        variable.source = QStringLiteral("gateway");
        variable.type = QStringLiteral("string");
        variables.append(variable);
    }
    return variables;
}

QList<VariableMetaField> GatewayPointDock::gatewayMetaFields() const
{
    return m_metaFields;
}

void GatewayPointDock::ensureVariableImported(const QString &reference)
{
    if (reference.isEmpty() || !hasPoints())
        return;
    QString name = reference.startsWith(QLatin1Char('$')) ? reference.mid(1) : reference;
    name = name.section(QLatin1Char('.'), 0, 0);
    if (m_project) {
        for (const DataVariable &variable : m_project->dataVariables)
            if (variable.name == name || variable.name == QLatin1Char('$') + name)
                return;
    }
    for (QTreeWidgetItemIterator it(m_tree, QTreeWidgetItemIterator::NoChildren); *it; ++it) {
        if ((*it)->text(0) == name) {
            emit importGatewayVariablesRequested((*it)->data(0, Qt::UserRole).toString());
            return;
        }
    }
}

void GatewayPointDock::connectGateway()
{
    emit gatewayConnectionFinished(false);
}
