#include "addglobalwidgetcommand.h"

#include "mainwindow/mainwindow.h"

#include <QCoreApplication>

AddGlobalWidgetCommand::AddGlobalWidgetCommand(MainWindow *window, const WidgetInstance &instance, const QString &text)
    : m_window(window), m_instance(instance)
{
    setText(text);
}

AddGlobalWidgetCommand::~AddGlobalWidgetCommand() = default;

void AddGlobalWidgetCommand::undo()
{
    if (m_inserted)
        m_window->removeGlobalWidget(m_instance.instanceId);
}

void AddGlobalWidgetCommand::redo()
{
    // An id already in the list is left alone, and so is its undo.
    m_inserted = !m_window->hasGlobalWidget(m_instance.instanceId);
    if (m_inserted)
        m_window->insertGlobalWidget(m_instance);
}
