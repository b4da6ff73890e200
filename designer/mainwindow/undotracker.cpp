/*
 * Merges the histories of many undo stacks into one order of steps. The commands stay in their
 * stacks; m_undo and m_redo only record which stack each step belongs to. track() connects a
 * stack's signals, onIndexChanged() compares the new index with the last one seen and moves
 * entries, and stateChanged tells listeners to ask again. undo() and redo() pick a stack and step
 * it, leaving the entry of that step to the signal handler.
 */
#include "mainwindow/undotracker.h"

#include <QUndoStack>

UndoTracker::UndoTracker(QObject *parent) : QObject(parent) {}

int UndoTracker::find(const QUndoStack *stack) const
{
    for (int i = 0; i < m_stacks.size(); ++i)
        if (m_stacks.at(i).stack == stack)
            return i;
    return -1;
}

void UndoTracker::track(QUndoStack *stack, const QString &ownerId)
{
    if (!stack || find(stack) >= 0)
        return;
    // The current index is the starting point, so steps made before registration get no entry: a
    // stack tracked at index 3 adds its first one when it reaches 4.
    m_stacks.append({stack, stack->index(), ownerId, stack->isClean()});
    connect(stack, &QUndoStack::indexChanged, this, [this, stack](int index) { onIndexChanged(stack, index); });
    connect(stack, &QUndoStack::cleanChanged, this, [this, stack](bool clean) {
        const int at = find(stack);
        if (at >= 0)
            m_stacks[at].clean = clean;
        emit stateChanged();
    });
    // The pointer is only compared after destruction, never dereferenced; the clean state is the
    // one last seen.
    connect(stack, &QObject::destroyed, this, [this, stack] {
        // Runs backwards so that removing an entry does not shift those still to be visited.
        for (int i = m_stacks.size() - 1; i >= 0; --i) {
            if (m_stacks.at(i).stack.isNull() || m_stacks.at(i).stack == stack) {
                m_lostChanges = m_lostChanges || !m_stacks.at(i).clean;
                m_stacks.removeAt(i);
            }
        }
        dropDead();
        emit stateChanged();
    });
    emit stateChanged();
}

void UndoTracker::forget(QUndoStack *stack)
{
    const int at = find(stack);
    // Null is tested as well because find(nullptr) would match an entry whose stack is already
    // gone.
    if (!stack || at < 0)
        return;
    disconnect(stack, nullptr, this, nullptr);
    // A page closed with unsaved steps: its edits went into the record, unsaved still.
    m_lostChanges = m_lostChanges || !stack->isClean();
    m_stacks.removeAt(at);
    m_undo.removeAll(QPointer<QUndoStack>(stack));
    m_redo.removeAll(QPointer<QUndoStack>(stack));
    emit stateChanged();
}

bool UndoTracker::isTracked(QUndoStack *stack) const
{
    return stack && find(stack) >= 0;
}

QString UndoTracker::owner(QUndoStack *stack) const
{
    const int at = find(stack);
    return at >= 0 ? m_stacks.at(at).owner : QString();
}

void UndoTracker::dropDead()
{
    // A QPointer turns null when its stack is destroyed, so comparing with a null one finds the
    // dead entries.
    m_undo.removeAll(QPointer<QUndoStack>());
    m_redo.removeAll(QPointer<QUndoStack>());
}

// Translates an index change into list moves, whether it came from a push, from undo() or redo()
// here, or from the stack being stepped directly.
void UndoTracker::onIndexChanged(QUndoStack *stack, int index)
{
    const int at = find(stack);
    if (at < 0)
        return;
    const int previous = m_stacks.at(at).lastIndex;
    if (index > previous) {
        int k = index - previous;
        // During redo() the step already has an entry, which moves across instead of being added;
        // only further steps are appended below. A jump from 2 to 5 outside redo() appends three.
        if (m_redoing && !m_redo.isEmpty() && m_redo.last() == stack) {
            m_redo.removeLast();
            m_undo.append(stack);
            --k;
        }
        for (int i = 0; i < k; ++i)
            m_undo.append(stack);
        // A new edit makes the steps undone earlier unreachable, in whichever stack they were.
        if (!m_redoing)
            m_redo.clear();
    } else if (index < previous) {
        // Each step back moves this stack's newest entry, which need not be the last of the list.
        // With A, B, A in m_undo, stepping A from 2 to 1 leaves A, B and puts A into m_redo. If
        // the stack has no entry left, nothing moves.
        for (int i = 0; i < previous - index; ++i) {
            for (int j = m_undo.size() - 1; j >= 0; --j) {
                if (m_undo.at(j) == stack) {
                    m_undo.removeAt(j);
                    m_redo.append(stack);
                    break;
                }
            }
        }
    } else if (!m_redoing) {
        // A command merged into the top one (or pushed at the undo limit) keeps the index, yet it
        // is the newest edit: its stack's entry moves to the end and nothing older can be redone.
        for (int j = m_undo.size() - 1; j >= 0; --j) {
            if (m_undo.at(j) == stack) {
                m_undo.removeAt(j);
                m_undo.append(stack);
                break;
            }
        }
        m_redo.clear();
    }
    m_stacks[at].lastIndex = index;
    m_stacks[at].clean = stack->isClean();
    emit stateChanged();
}

void UndoTracker::undo()
{
    while (!m_undo.isEmpty()) {
        QUndoStack *stack = m_undo.last();
        // An entry that is dead, has nothing to undo or whose page cannot be shown is dropped and
        // the next older one tried.
        if (stack && stack->canUndo() && (!m_focus || m_focus(stack))) {
            // The entry is not removed here: the stack's indexChanged signal reaches
            // onIndexChanged(), which moves it to m_redo.
            stack->undo();
            return;
        }
        m_undo.removeLast();
    }
}

void UndoTracker::redo()
{
    while (!m_redo.isEmpty()) {
        QUndoStack *stack = m_redo.last();
        if (stack && stack->canRedo() && (!m_focus || m_focus(stack))) {
            // Tells onIndexChanged() that the rising index is a redo, not a new edit; otherwise it
            // would clear the remaining redo steps.
            m_redoing = true;
            stack->redo();
            m_redoing = false;
            return;
        }
        m_redo.removeLast();
    }
}

QUndoStack *UndoTracker::nextUndoStack() const
{
    // Skips unusable entries without removing them and does not call the focus function, so asking
    // has no side effect on the lists or on the page in front.
    for (qsizetype i = m_undo.size() - 1; i >= 0; --i)
        if (QUndoStack *stack = m_undo.at(i); stack && stack->canUndo())
            return stack;
    return nullptr;
}

QUndoStack *UndoTracker::nextRedoStack() const
{
    for (qsizetype i = m_redo.size() - 1; i >= 0; --i)
        if (QUndoStack *stack = m_redo.at(i); stack && stack->canRedo())
            return stack;
    return nullptr;
}

bool UndoTracker::isModified() const
{
    // Unsaved steps of a stack no longer tracked have no index left to test, so this flag stands
    // for them until markClean() or clearAll() resets it.
    if (m_lostChanges)
        return true;
    for (const Tracked &entry : m_stacks)
        if (entry.stack && !entry.stack->isClean())
            return true;
    return false;
}

void UndoTracker::markClean()
{
    m_lostChanges = false;
    // setClean() emits signals during the loop, whose listeners may change m_stacks, so a copy is
    // walked.
    const QList<Tracked> stacks = m_stacks;
    for (const Tracked &entry : stacks)
        if (entry.stack)
            entry.stack->setClean();
    emit stateChanged();
}

void UndoTracker::clearAll(QUndoStack *keep)
{
    const QList<Tracked> stacks = m_stacks;
    for (const Tracked &entry : stacks) {
        if (!entry.stack)
            continue;
        // Clearing while still connected moves entries to m_redo, which does no harm as both lists
        // are emptied after the loop.
        entry.stack->clear();
        disconnect(entry.stack, nullptr, this, nullptr);
    }
    m_stacks.clear();
    m_undo.clear();
    m_redo.clear();
    m_lostChanges = false;
    if (keep) {
        // Disconnected first, so that track() does not connect it twice and its clearing is not
        // followed; it is then registered at index 0.
        disconnect(keep, nullptr, this, nullptr);
        keep->clear();
        track(keep, QString());
    }
    emit stateChanged();
}

QList<QUndoStack *> UndoTracker::undoList() const
{
    QList<QUndoStack *> out;
    for (const QPointer<QUndoStack> &stack : m_undo)
        if (stack)
            out.append(stack);
    return out;
}

QList<QUndoStack *> UndoTracker::redoList() const
{
    QList<QUndoStack *> out;
    for (const QPointer<QUndoStack> &stack : m_redo)
        if (stack)
            out.append(stack);
    return out;
}

QList<QUndoStack *> UndoTracker::trackedStacks() const
{
    QList<QUndoStack *> out;
    for (const Tracked &entry : m_stacks)
        if (entry.stack)
            out.append(entry.stack);
    return out;
}
