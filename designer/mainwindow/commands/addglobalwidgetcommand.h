#pragma once

#include "model/screendata.h"
#include "model/widgetinstance.h"

#include <QString>
#include <QUndoCommand>

class MainWindow;

// Adds a global widget and opens its page; the pusher gives the text. A type with a page of its own
// (the status bar) is moved onto that page by the add: undo then removes the page, with what was
// drawn on it, and redo puts that page back.
class AddGlobalWidgetCommand : public QUndoCommand
{
  public:
    AddGlobalWidgetCommand(MainWindow *window, const WidgetInstance &instance, const QString &text);
    ~AddGlobalWidgetCommand() override;
    void undo() override;
    void redo() override;

  private:
    MainWindow *m_window;
    WidgetInstance m_instance;
    bool m_inserted = false;
    QString m_pageId;
    ScreenData m_page; // the page as it was undone; empty id before the first undo
    int m_pagePosition = 0;
};
