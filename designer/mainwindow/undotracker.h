#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QUndoStack;

// Follows every registered undo stack so that Undo and Redo act on the newest step anywhere.
// Two activity lists, oldest first, hold one entry per undoable and per redoable step; each index
// change of a stack moves entries between them. Stacks are held by QPointer, so a stack deleted
// with its tab leaves no dangling entry. GUI thread only.
class UndoTracker : public QObject
{
    Q_OBJECT

  public:
    // Brings the stack's page to the front; false when that page has no open tab.
    using FocusFunction = std::function<bool(QUndoStack *stack)>;

    explicit UndoTracker(QObject *parent = nullptr);

    void setFocusFunction(FocusFunction focus) { m_focus = std::move(focus); }

    // Registers a stack once; a second registration changes nothing, not even the owner.
    void track(QUndoStack *stack, const QString &ownerId);
    // Drops the stack from the maps and both lists and disconnects it.
    void forget(QUndoStack *stack);
    bool isTracked(QUndoStack *stack) const;
    // The owning page id; empty for the project stack and for an unknown stack.
    QString owner(QUndoStack *stack) const;

    void undo();
    void redo();
    // The stacks that Undo and Redo would act on now (null when there is none), for the commands'
    // enabled state and tool tips.
    QUndoStack *nextUndoStack() const;
    QUndoStack *nextRedoStack() const;

    // Modified: a tracked stack away from its clean index, or a stack with unsaved steps that was
    // destroyed (its page's edits went into the project record when its tab closed).
    bool isModified() const;
    // Saved: every tracked stack takes its current index as clean.
    void markClean();
    // Clears every registered stack and forgets everything; keep (may be null) is cleared and
    // registered anew without an owner.
    void clearAll(QUndoStack *keep);

    // Read-only views of the lists (live stacks only), for inspection.
    QList<QUndoStack *> undoList() const;
    QList<QUndoStack *> redoList() const;
    QList<QUndoStack *> trackedStacks() const;

    void onIndexChanged(QUndoStack *stack, int index);

  signals:
    // Any change of the lists, of a stack's clean state or of the tracked stacks.
    void stateChanged();

  private:
    struct Tracked {
        QPointer<QUndoStack> stack;
        int lastIndex = 0;
        QString owner;
        bool clean = true;
    };
    int find(const QUndoStack *stack) const;
    void dropDead();

    QList<Tracked> m_stacks;
    QList<QPointer<QUndoStack>> m_undo;
    QList<QPointer<QUndoStack>> m_redo;
    bool m_redoing = false;
    bool m_lostChanges = false;
    FocusFunction m_focus;
};
