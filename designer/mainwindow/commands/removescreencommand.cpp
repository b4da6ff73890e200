#include "removescreencommand.h"

#include "mainwindow/mainwindow.h"

#include <QCoreApplication>

RemoveScreenCommand::RemoveScreenCommand(MainWindow *window, const QString &screenId)
    : m_window(window), m_screenId(screenId)
{
    setText(QCoreApplication::translate("QObject", "删除图页"));
}

RemoveScreenCommand::~RemoveScreenCommand() = default;

void RemoveScreenCommand::undo()
{
    if (!m_removed)
        return;
    m_window->insertScreen(m_snapshot, m_position);
    for (const SwipeTarget &t : std::as_const(m_droppedSwipes))
        m_window->setSwipeTarget(t.screenId, t.direction, m_screenId);
}

void RemoveScreenCommand::redo()
{
    // Taken again at every redo, so edits made after an undo are kept; the lookup writes an
    // open tab's scene into the copy.
    m_removed = m_window->hasScreen(m_screenId);
    if (!m_removed)
        return;
    m_snapshot = m_window->screenById(m_screenId);
    m_position = m_snapshot.order;
    setText(QCoreApplication::translate("QObject", "删除图页 %1").arg(m_snapshot.name));
    // Other pages' swipes to this page would lead nowhere on the device.
    m_droppedSwipes = m_window->dropSwipeTargetsTo(m_screenId);
    m_window->removeScreen(m_screenId);
}
