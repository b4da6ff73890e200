/*
 * Drives the screen manager dock inside a live main window and checks what each request leaves in
 * the project record. A rig writes a project file, opens it through the window and finds cards by
 * screen id. The slots then drag, delete, copy or double-click a card and compare screen order,
 * tab labels and the undo stack. Screen types are registered once before the first rig is built.
 */
#include "mainwindowfixture.h"
#include "projectbuilder.h"

#include "canvas/screentab.h"
#include "docks/screencard.h"
#include "docks/screenmanagerdock.h"

#include <QDrag>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

namespace pb = projectbuilder;

// The screen manager inside the real window: its requests change the open project.
class TestScreenManagerWindow : public QObject
{
    Q_OBJECT

    struct Rig {
        // Members are destroyed in reverse order, so the window goes first, while the prompts, the
        // directory and the fixture still exist.
        MainWindowFixture fx;
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        std::unique_ptr<MainWindow> w;
        ScreenManagerDock *dock = nullptr;
        explicit Rig(const ProjectData &p)
        {
            fx.writeWidgetLibrary();
            const QString file = pb::write(p, dir.filePath(QStringLiteral("p.tarn")));
            w = std::make_unique<MainWindow>();
            w->onOpenRecentProject(file);
            w->show();
            dock = w->findChild<ScreenManagerDock *>();
            dock->group(QStringLiteral("screens")).header->setChecked(true);
            settle();
        }
        // Null for an id without a card. The slots look a card up again after each change instead
        // of keeping the pointer.
        ScreenCard *card(const QString &id) const
        {
            for (ScreenCard *c : dock->cards(QStringLiteral("screens")))
                if (c->screenData().id == id)
                    return c;
            return nullptr;
        }
        // Joins id and stored order in list sequence, as in "b@0", so one comparison catches a
        // wrong position as well as a stale order number.
        QStringList order() const
        {
            QStringList out;
            for (const ScreenData &s : w->projectRecord().screens)
                out.append(s.id + QLatin1Char('@') + QString::number(s.order));
            return out;
        }
    };

    static ProjectData threeScreens()
    {
        ProjectData p = pb::twoScreens();
        p.screens.append(pb::screen(QStringLiteral("c"), 2));
        return p;
    }

  private slots:
    void initTestCase() { pb::registerScreenTypes(); }
    // The runner is static and the test's lambda refers to locals of its slot, so it must not
    // outlive that slot.
    void cleanup() { ScreenCard::setDragRunner({}); }

    void dropReordersTheProject()
    {
        Rig r(threeScreens());
        QVERIFY(QTest::qWaitForWindowExposed(r.w.get()));
        QCOMPARE(r.order(), QStringList({"a@0", "b@1", "c@2"}));
        QWidget *container = r.dock->group(QStringLiteral("screens")).container;
        // The QPointer turns null if the card is deleted; the check after the move proves that the
        // card survives a drop handled inside its own mouse event.
        QPointer<ScreenCard> dragged = r.card(QStringLiteral("a"));
        const QPoint below(20, r.card(QStringLiteral("c"))->geometry().center().y() + 4);
        // The platform drag loop is replaced by the drop it would deliver to the container.
        ScreenCard::setDragRunner([&](ScreenCard *, QDrag *drag) {
            QDragEnterEvent enter(below, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(container, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(below), Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(container, &drop);
        });
        QTest::mousePress(dragged, Qt::LeftButton, {}, QPoint(8, 8));
        // From y 8 to 20 is 12 pixels, more than Qt's default drag distance of 10. A move event
        // names no button of its own but reports the left one as held.
        QMouseEvent move(QEvent::MouseMove, QPointF(8, 20), dragged->mapToGlobal(QPointF(8, 20)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dragged, &move);
        QVERIFY(dragged);
        settle();

        QCOMPARE(r.order(), QStringList({"b@0", "c@1", "a@2"}));
        QCOMPARE(r.w->projectRecord().screens.last().widgets.size(), 1); // the instances came along
        QTabWidget *tabs = r.w->centralTabWidget();
        QCOMPARE(tabs->tabText(tabs->indexOf(r.w->screenTabMap().value(QStringLiteral("a")))),
                 QStringLiteral("3. S_a"));
        // Reordering is one undo step; undo puts the pages and the tab numbers back.
        QCOMPARE(r.w->projectStack()->count(), 1);
        r.w->onUndo();
        settle();
        QCOMPARE(r.order(), QStringList({"a@0", "b@1", "c@2"}));
        QCOMPARE(tabs->tabText(tabs->indexOf(r.w->screenTabMap().value(QStringLiteral("a")))),
                 QStringLiteral("1. S_a"));
    }

    void commandsGoThroughTheDock()
    {
        Rig r(threeScreens());
        // The window's delete command asks the dock, which acts on its selection.
        r.dock->selectCard(r.card(QStringLiteral("b")));
        // The answer must be queued before the command that asks for it.
        r.prompts.answers = {QMessageBox::Yes};
        r.w->onDeleteScreen();
        settle();
        QCOMPARE(r.order(), QStringList({"a@0", "c@1"}));
        QCOMPARE(r.dock->cards(QStringLiteral("screens")).size(), 2);
        QCOMPARE(r.w->projectStack()->count(), 1);

        r.dock->selectCard(r.card(QStringLiteral("c")));
        r.dock->onCopyScreen();
        settle();
        QCOMPARE(r.w->projectRecord().screens.size(), 3);
        // Only a and c were left, so the copy of c stands at index 2.
        QCOMPARE(r.w->projectRecord().screens.at(2).name, QStringLiteral("S_c_copy"));

        QTest::mouseDClick(r.card(QStringLiteral("a")), Qt::LeftButton);
        QCOMPARE(r.w->centralTabWidget()->currentWidget(), r.w->screenTabMap().value(QStringLiteral("a")));
    }
};

QTEST_MAIN(TestScreenManagerWindow)
#include "tst_screenmanagerwindow.moc"
