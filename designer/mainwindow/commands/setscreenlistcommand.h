#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUndoCommand>

class MainWindow;

// Renames and reorders pages: the (id, name) list of every page, in order, before and after.
class SetScreenListCommand : public QUndoCommand
{
  public:
    using Entries = QList<QPair<QString, QString>>;

    SetScreenListCommand(MainWindow *window, const Entries &before, const Entries &after, const QString &text);
    ~SetScreenListCommand() override;
    void undo() override;
    void redo() override;

  private:
    MainWindow *m_window;
    Entries m_before;
    Entries m_after;
};
