/*
 * Adds a global widget by one of two routes. The first effective redo inserts it, then checks
 * whether it stayed in the global list or landed on a page, whose id goes into m_pageId. Undo
 * removes that page or the widget; once undo has captured a page, later redos reinsert the page
 * itself.
 */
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
    if (!m_inserted)
        return;
    if (!m_pageId.isEmpty() && m_window->hasScreen(m_pageId)) {
        // The lookup writes an open tab's scene into the copy.
        m_page = m_window->screenById(m_pageId);
        m_pagePosition = m_page.order;
        m_window->removeScreen(m_pageId);
        return;
    }
    m_window->removeGlobalWidget(m_instance.instanceId);
}

void AddGlobalWidgetCommand::redo()
{
    if (!m_page.id.isEmpty()) {
        m_inserted = !m_window->hasScreen(m_page.id);
        if (m_inserted)
            m_window->insertScreen(m_page, m_pagePosition);
        return;
    }
    // An id already in the list is left alone, and so is its undo.
    m_inserted = !m_window->hasGlobalWidget(m_instance.instanceId);
    if (!m_inserted)
        return;
    m_window->insertGlobalWidget(m_instance);
    if (m_window->hasGlobalWidget(m_instance.instanceId))
        return;
    // Absent from the global list after the insert, so the pages are searched for the widget to
    // learn which one undo must remove.
    for (const ScreenData &s : m_window->projectRecord().screens)
        for (const WidgetInstance &w : s.widgets)
            if (w.instanceId == m_instance.instanceId)
                m_pageId = s.id;
}
