#include "removeglobalwidgetcommand.h"

#include "mainwindow/mainwindow.h"

#include <QCoreApplication>

RemoveGlobalWidgetCommand::RemoveGlobalWidgetCommand(MainWindow *window, const QString &instanceId)
    : m_window(window), m_instanceId(instanceId)
{
    setText(QCoreApplication::translate("QObject", "删除全局控件"));
}

RemoveGlobalWidgetCommand::~RemoveGlobalWidgetCommand() = default;

void RemoveGlobalWidgetCommand::undo()
{
    if (m_removed)
        m_window->insertGlobalWidget(m_snapshot);
}

void RemoveGlobalWidgetCommand::redo()
{
    m_removed = m_window->hasGlobalWidget(m_instanceId);
    if (!m_removed)
        return;
    m_snapshot = m_window->globalWidgetById(m_instanceId);
    setText(QCoreApplication::translate("QObject", "删除全局控件 %1").arg(m_snapshot.name));
    m_window->removeGlobalWidget(m_instanceId);
}
