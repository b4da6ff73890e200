#include "mainwindow/undotracker.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace
{
// Sets one int; commands with the same merge id fold into the top one.
class SetValue : public QUndoCommand
{
  public:
    SetValue(int *target, int value, int mergeId = -1)
        : m_target(target), m_before(*target), m_after(value), m_mergeId(mergeId)
    {
    }
    void redo() override { *m_target = m_after; }
    void undo() override { *m_target = m_before; }
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand *other) override
    {
        m_after = static_cast<const SetValue *>(other)->m_after;
        return true;
    }

  private:
    int *m_target;
    int m_before;
    int m_after;
    int m_mergeId;
};
} // namespace

// The cross-stack bookkeeping on three stacks (pages A and B, the project stack P) with a fake
// focus that records which page was brought to the front.
class TestUndoTracker : public QObject
{
    Q_OBJECT

    struct Rig {
        UndoTracker tracker;
        QUndoStack a, b, p;
        int va = 0, vb = 0, vp = 0;
        QStringList focused;
        QSet<QString> open{QStringLiteral("A"), QStringLiteral("B")};
        Rig()
        {
            tracker.setFocusFunction([this](QUndoStack *stack) {
                const QString owner = tracker.owner(stack);
                if (owner.isEmpty())
                    return true;
                if (!open.contains(owner))
                    return false;
                focused.append(owner);
                return true;
            });
            tracker.track(&a, QStringLiteral("A"));
            tracker.track(&b, QStringLiteral("B"));
            tracker.track(&p, QString());
        }
    };

  private slots:
    void newestEditAnywhereFirst()
    {
        Rig r;
        r.a.push(new SetValue(&r.va, 1));
        r.b.push(new SetValue(&r.vb, 1));
        r.tracker.undo();
        QCOMPARE(r.vb, 0);
        QCOMPARE(r.va, 1);
        r.tracker.undo();
        QCOMPARE(r.va, 0);
        QCOMPARE(r.focused, (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
        // Redo takes the most recently undone step first, then the next older one.
        r.tracker.redo();
        QCOMPARE(r.va, 1);
        QCOMPARE(r.vb, 0);
        r.tracker.redo();
        QCOMPARE(r.vb, 1);
        QVERIFY(r.tracker.redoList().isEmpty());
        QCOMPARE(r.tracker.undoList(), (QList<QUndoStack *>{&r.a, &r.b}));
    }

    void aNewEditEmptiesRedoEverywhere()
    {
        Rig r;
        r.a.push(new SetValue(&r.va, 1));
        r.tracker.undo();
        r.b.push(new SetValue(&r.vb, 1));
        r.tracker.redo();
        QCOMPARE(r.va, 0);
        QVERIFY(r.a.canRedo());
        // A stack moved forward outside the Redo command also counts as a new edit.
        r.b.undo();
        QCOMPARE(r.tracker.redoList(), QList<QUndoStack *>{&r.b});
        r.b.redo();
        QVERIFY(r.tracker.redoList().isEmpty());
    }

    void mergedPushIsANewEdit()
    {
        Rig r;
        r.a.push(new SetValue(&r.va, 1, 7));
        r.b.push(new SetValue(&r.vb, 1));
        r.p.push(new SetValue(&r.vp, 1));
        r.tracker.undo(); // P's step goes to the redo list
        QCOMPARE(r.tracker.redoList(), QList<QUndoStack *>{&r.p});
        // Merging into A's top command keeps A's index, yet it is the newest edit.
        r.a.push(new SetValue(&r.va, 2, 7));
        QCOMPARE(r.a.index(), 1);
        QVERIFY(r.tracker.redoList().isEmpty());
        QCOMPARE(r.tracker.undoList(), (QList<QUndoStack *>{&r.b, &r.a}));
        r.tracker.undo();
        QCOMPARE(r.va, 0);
        QCOMPARE(r.vb, 1);
        r.tracker.redo();
        QCOMPARE(r.va, 2);
    }

    void projectStepChangesNoPage()
    {
        Rig r;
        r.a.push(new SetValue(&r.va, 1));
        r.p.push(new SetValue(&r.vp, 1));
        r.tracker.undo();
        QCOMPARE(r.vp, 0);
        QVERIFY(r.focused.isEmpty());
    }

    void secondRegistrationKeepsTheFirstOwner()
    {
        Rig r;
        r.tracker.track(&r.a, QStringLiteral("B"));
        QCOMPARE(r.tracker.owner(&r.a), QStringLiteral("A"));
        r.a.push(new SetValue(&r.va, 1));
        QCOMPARE(r.tracker.undoList().size(), 1);
    }

    void closedOrDeletedPagesDropOut()
    {
        Rig r;
        auto c = std::make_unique<QUndoStack>();
        int vc = 0;
        r.tracker.track(c.get(), QStringLiteral("C"));
        r.a.push(new SetValue(&r.va, 1));
        c->push(new SetValue(&vc, 1));
        r.b.push(new SetValue(&r.vb, 1));
        // B's page has no open tab: its entry is skipped and dropped, A's step is undone.
        r.open.remove(QStringLiteral("B"));
        c.reset();
        r.tracker.undo();
        QCOMPARE(r.vb, 1);
        QCOMPARE(r.va, 0);
        QVERIFY(r.tracker.undoList().isEmpty());
        QCOMPARE(r.tracker.trackedStacks().size(), 3);
    }

    void clearingLeavesNothingToDo()
    {
        Rig r;
        r.a.push(new SetValue(&r.va, 1));
        r.p.push(new SetValue(&r.vp, 1));
        r.tracker.clearAll(&r.p);
        QCOMPARE(r.tracker.trackedStacks(), QList<QUndoStack *>{&r.p});
        QVERIFY(r.tracker.undoList().isEmpty());
        r.tracker.undo();
        r.tracker.redo();
        QCOMPARE(r.a.count(), 0);
        // The kept stack is still followed.
        r.p.push(new SetValue(&r.vp, 5));
        QCOMPARE(r.tracker.undoList(), QList<QUndoStack *>{&r.p});
        r.a.push(new SetValue(&r.va, 2));
        QCOMPARE(r.tracker.undoList().size(), 1);
    }
};

QTEST_MAIN(TestUndoTracker)
#include "tst_undotracker.moc"
