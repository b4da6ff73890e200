/*
 * Deletes a global widget and keeps the list that the removal returns, which undo hands back in
 * one call. When that list is empty, undo does nothing and the command text stays as it was.
 */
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
    if (!m_removed.isEmpty())
        m_window->insertGlobalWidgets(m_removed);
}

void RemoveGlobalWidgetCommand::redo()
{
    m_removed = m_window->removeGlobalWidget(m_instanceId);
    if (!m_removed.isEmpty())
        setText(QCoreApplication::translate("QObject", "删除全局控件 %1").arg(m_removed.first().name));
}
