// Every edit is an undo step that undoes and redoes exactly, typed text reaches the files, and the
// project knows when it holds unsaved work. Driven through MainWindow, as a user does it.
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/moveitemscommand.h"
#include "canvas/screentab.h"
#include "events/eventbindingdock.h"
#include "mainwindow/undotracker.h"
#include "mainwindowfixture.h"
#include "model/projectfile.h"
#include "testfiles.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QUndoStack>

namespace
{
// The name is set to the id, which typedTextCommitsBeforeSaveCompileAndRun() relies on when it
// looks for a line edit that shows "a2". The text property starts as "Label", the value the undo
// tests expect to get back.
WidgetInstance label(const QString &id, int x)
{
    WidgetInstance w;
    w.instanceId = id;
    w.widgetId = QStringLiteral("w_label");
    w.name = id;
    w.x = x;
    w.y = 10;
    w.width = 60;
    w.height = 30;
    w.properties.insert(QStringLiteral("text"), QStringLiteral("Label"));
    return w;
}

// a2 as the saved file holds it.
WidgetInstance savedA2(const QString &path)
{
    // Reads the file from disk anew on each call, so a comparison sees what was written and not
    // what the canvas holds. The search covers the first screen, which is where open() puts a2.
    ProjectData p;
    if (loadProjectFile(&p, path) && !p.screens.isEmpty())
        for (const WidgetInstance &w : p.screens.first().widgets)
            if (w.instanceId == QLatin1String("a2"))
                return w;
    // A failed load and a missing a2 both end here with a default-made instance. Its event list
    // holds nothing, so a caller that takes events.first() needs a2 to be in the file.
    return WidgetInstance();
}

} // namespace

// init() prepares the program directory and the scripted answers, open() then writes a project and
// starts a window on it, and cleanup() takes it all down, so no test sees the undo history of
// another. Edits go in through a scene, a focused editor or a window command. Results are read
// back from the canvas, the project record, the undo stacks or the saved file.
class TestEditsNotLost : public QObject
{
    Q_OBJECT

  private:
    // Declared before the window, so that it also outlives the window if the members are destroyed
    // without cleanup().
    std::unique_ptr<MainWindowFixture> fixture;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<MainWindow> window;
    // Set by open() to the file it saved. It does not follow a later Save As, so
    // modifiedFlagFollowsTheStacks() keeps the new name in a variable of its own.
    QString path;

    // Screens s0 (a1, a2 at x 200; a2 carries a script action) and s1, and the notification panel.
    void open()
    {
        ProjectData p;
        p.name = QStringLiteral("T");
        p.target.width = 800;
        p.target.height = 480;
        ScreenData s0;
        s0.id = QStringLiteral("s0");
        s0.name = QStringLiteral("Main");
        s0.order = 0;
        // Only a2 gets an event binding. Its single action carries the Lua text that
        // scriptEditor() brings up for typing.
        WidgetInstance a2 = label(QStringLiteral("a2"), 200);
        EventAction script;
        script.id = QStringLiteral("act");
        script.type = QStringLiteral("custom_code");
        script.targetId = QStringLiteral("__custom_code__");
        script.code = QStringLiteral("-- Lua code here\n");
        EventBinding clicked;
        clicked.eventName = QStringLiteral("clicked");
        clicked.actions = {script};
        a2.events = {clicked};
        // Both labels start at x 200, so a moved a2 ends at 10 in the undo test, while ten key
        // presses take a1 to 210.
        s0.widgets = {label(QStringLiteral("a1"), 200), a2};
        ScreenData s1;
        s1.id = QStringLiteral("s1");
        s1.name = QStringLiteral("Second");
        s1.order = 1;
        ScreenData panel;
        panel.id = QStringLiteral("np");
        panel.name = QStringLiteral("Panel");
        panel.order = 2;
        panel.screenType = QStringLiteral("notification_panel");
        panel.width = 800;
        panel.height = 200;
        // The panel page holds one widget of the panel's own type and size. The "panel" edit kind
        // changes the radius through the root property calls of that page's scene.
        WidgetInstance root;
        root.instanceId = QStringLiteral("root");
        root.widgetId = QStringLiteral("notification_panel");
        root.name = QStringLiteral("Panel");
        root.width = 800;
        root.height = 200;
        panel.widgets = {root};
        p.screens = {s0, s1, panel};
        path = fixture->program.filePath(QStringLiteral("proj/t.tarn"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY(saveProjectFile(p, path));
        // The window is made after init() has written the widget files and after the project is on
        // disk, because it opens the project by path.
        window.reset(new MainWindow);
        window->onOpenRecentProject(path);
        QVERIFY(window->isProjectOpen());
        // scene("np") finds the panel through its tab, so the tab has to be opened first. Showing
        // s0 afterwards leaves the ordinary page as the current one when a test begins.
        window->openScreenTab(QStringLiteral("np"));
        showScreen(QStringLiteral("s0"));
    }
    CanvasScene *scene(const QString &key) const
    {
        // Pages and panels are kept in separate maps, and the page map is asked first. The result
        // is null while no tab is open for the key, so callers must use it before they close that
        // tab.
        ScreenTab *tab = window->screenTabMap().value(key);
        if (!tab)
            tab = window->panelTabMap().value(key);
        return tab ? tab->scene() : nullptr;
    }
    void showScreen(const QString &key)
    {
        window->centralTabWidget()->setCurrentWidget(window->screenTabMap().value(key));
    }
    WidgetInstance a2() const
    {
        WidgetInstance w;
        // Reads the live canvas, in contrast to savedA2(). The tab of s0 must be open, because the
        // scene pointer is used without a check.
        scene(QStringLiteral("s0"))->instanceData(QStringLiteral("a2"), &w);
        return w;
    }
    QAction *action(const QString &id) const { return window->ribbonActions().value(id); }
    // Shows the window and gives the widget the keyboard focus, as a click into it would.
    void focus(QWidget *w)
    {
        // A widget becomes the application's focus widget only inside an active window, so the
        // window is shown and activated before the focus is set.
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        w->setFocus(Qt::MouseFocusReason);
        // Focus may arrive through later events, so this polls for up to five seconds. Keys typed
        // before it arrived would not test an editor that really holds the focus.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), w, 5000);
    }
    QPlainTextEdit *scriptEditor()
    {
        // The editor is looked up anew on each call, and the tests call this again after a save or
        // a compile instead of keeping the old pointer. It returns null if the dock or its script
        // field is not found.
        showScreen(QStringLiteral("s0"));
        window->onEventPanelRequested(QStringLiteral("a2"));
        settle();
        auto *dock = window->findChild<EventBindingDock *>();
        return dock ? dock->findChild<QPlainTextEdit *>(QStringLiteral("scriptEdit")) : nullptr;
    }

  private slots:
    void init()
    {
        fixture.reset(new MainWindowFixture);
        // The metadata has to match what open() builds: the id is the widgetId used by label(),
        // "clicked" is the event a2 is bound to, and "text" is bindable, which the "bind" kind
        // needs for "$speed".
        fixture->writeProgramFile(QStringLiteral("lua/widgets/basic/label.lua"),
                                  "__widget_meta = { id = \"w_label\", name = \"Label\", category = \"basic\","
                                  " events = { { name = \"clicked\", label = \"Clicked\" } },"
                                  " properties = { { name = \"text\", type = \"string\", default = \"Label\","
                                  " bindable = true } } }\n");
        for (const char *file : {"notification_panel.lua", "status_bar.lua"}) {
            QFile f(QStringLiteral(TARN_PROGRAM_DIR "/lua/widgets/global_widgets/") + QLatin1String(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            fixture->writeProgramFile(QStringLiteral("lua/widgets/global_widgets/") + QLatin1String(file), f.readAll());
        }
        fixture->writeProgramFile(QStringLiteral("lua/runtime.lua"), "return {}\n");
        prompts.reset(new ScriptedPrompts);
    }
    void cleanup()
    {
        // The window goes first, while the prompts and the program directory it was started with
        // still exist. The order matters for a window that still holds unsaved edits.
        window.reset();
        prompts.reset();
        fixture.reset();
    }

    // Each kind of edit after an older, undoable move of a2 (x 200 -> 10): undo restores the value,
    // redo re-applies it, and undoing both and redoing both ends with the edit in place.
    void editKindsUndoAndRedoExactly_data()
    {
        // Each name picks a branch twice, once in read() and once in the edit chain. "panel" is
        // the final fallback in both, so a new kind without its own two branches would silently
        // run as "panel".
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"x", "text", "rename", "bind", "background", "swipe", "panel"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void editKindsUndoAndRedoExactly()
    {
        // Three readings carry the test: v0 before anything, v1 after the move, v2 after the edit.
        // For "x" they are 200, 10 and 300. For "text" they are "Label", "Label" and "typed", as
        // the move leaves the text alone.
        QFETCH(QString, kind);
        open();
        CanvasScene *page = scene(QStringLiteral("s0"));
        CanvasScene *panel = scene(QStringLiteral("np"));
        QVERIFY(page && panel);
        // Returning a QVariant lets numbers, texts and colour names go through the same
        // comparisons below.
        const auto read = [&]() -> QVariant {
            if (kind == QLatin1String("x"))
                return a2().x;
            if (kind == QLatin1String("text") || kind == QLatin1String("bind"))
                return a2().properties.value(QStringLiteral("text"));
            if (kind == QLatin1String("rename"))
                return a2().name;
            if (kind == QLatin1String("background"))
                return page->backgroundColor().name();
            if (kind == QLatin1String("swipe"))
                return page->screenConfig().value(QStringLiteral("left"));
            return panel->rootProperty(QStringLiteral("radius"));
        };
        // Nothing to undo yet: both commands are greyed.
        QVERIFY(!action(QStringLiteral("undo"))->isEnabled());
        QVERIFY(!action(QStringLiteral("redo"))->isEnabled());
        const QVariant v0 = read();
        // QUndoStack::push() runs the command's redo at once, so a2 is already at x 10 when v1 is
        // read. The two points are the old and the new position.
        page->undoStack()->push(
            new MoveItemsCommand(page, {{QStringLiteral("a2"), QPointF(200, 10), QPointF(10, 10)}}));
        const QVariant v1 = read();
        if (kind == QLatin1String("x"))
            page->setInstanceProperty(QStringLiteral("a2"), QStringLiteral("x"), 300);
        else if (kind == QLatin1String("text"))
            page->setInstanceProperty(QStringLiteral("a2"), QStringLiteral("text"), QStringLiteral("typed"));
        else if (kind == QLatin1String("bind"))
            page->setInstanceProperty(QStringLiteral("a2"), QStringLiteral("text"), QStringLiteral("$speed"));
        else if (kind == QLatin1String("rename"))
            page->renameInstance(QStringLiteral("a2"), QStringLiteral("Renamed"));
        else if (kind == QLatin1String("background"))
            page->editPageValue(CanvasScene::BackgroundColorValue, QString(), QColor(QStringLiteral("#123456")));
        else if (kind == QLatin1String("swipe"))
            page->editPageValue(CanvasScene::GestureTargetValue, QStringLiteral("left"), QStringLiteral("s1"));
        else
            panel->editPageValue(CanvasScene::RootPropertyValue, QStringLiteral("radius"), 12);
        const QVariant v2 = read();
        // Without a visible change the undo and redo checks below would pass even if the edit had
        // done nothing.
        QVERIFY2(v2 != v1, qPrintable(v2.toString()));
        QVERIFY(action(QStringLiteral("undo"))->isEnabled());
        QVERIFY(!action(QStringLiteral("redo"))->isEnabled());

        // For "panel" the edit went through another scene than the move. One undo must still take
        // back the edit and the next one the move, in the reverse of the order in which they were
        // made.
        window->onUndo();
        QCOMPARE(read(), v1);
        QVERIFY(action(QStringLiteral("redo"))->isEnabled());
        window->onRedo();
        QCOMPARE(read(), v2);
        window->onUndo();
        window->onUndo();
        QCOMPARE(read(), v0);
        // read() says nothing about the move for kinds other than "x", so the position is checked
        // separately here and again after the first redo.
        QCOMPARE(a2().x, 200);
        window->onRedo();
        QCOMPARE(read(), v1);
        QCOMPARE(a2().x, 10);
        window->onRedo();
        QCOMPARE(read(), v2);
        QVERIFY(!action(QStringLiteral("redo"))->isEnabled());

        // What the window saves is what the canvas shows.
        window->onSave();
        // The comparison with the file covers the kinds that live in a2 itself. Background, swipe
        // and panel values belong to a page and have been checked on the canvas above.
        const WidgetInstance saved = savedA2(path);
        if (kind == QLatin1String("x"))
            QCOMPARE(saved.x, 300);
        else if (kind == QLatin1String("rename"))
            QCOMPARE(saved.name, QStringLiteral("Renamed"));
        else if (kind == QLatin1String("text") || kind == QLatin1String("bind"))
            QCOMPARE(saved.properties.value(QStringLiteral("text")), v2);
    }

    // Typing in one field merges into one step; another property or another command starts a new one.
    void typingMergesPerInstanceAndProperty()
    {
        open();
        CanvasScene *page = scene(QStringLiteral("s0"));
        QUndoStack *stack = page->undoStack();
        // Three settings of the same property stand for three keystrokes, and the count below must
        // be 1.
        for (const char *text : {"t", "ty", "typ"})
            page->setInstanceProperty(QStringLiteral("a2"), QStringLiteral("text"), QString::fromLatin1(text));
        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->undoText(), QStringLiteral("修改属性 a2.text"));
        QVERIFY(action(QStringLiteral("undo"))->toolTip().contains(QStringLiteral("修改属性 a2.text")));
        // The edit of a1 separates two edits of the same a2 text, so "typed" cannot merge into
        // "typ". The count goes from 1 to 3.
        page->setInstanceProperty(QStringLiteral("a1"), QStringLiteral("text"), QStringLiteral("other"));
        page->setInstanceProperty(QStringLiteral("a2"), QStringLiteral("text"), QStringLiteral("typed"));
        QCOMPARE(stack->count(), 3);
        // This takes back "typed" alone and shows "typ". Of the next two undos, one removes the a1
        // edit and the other the merged step, which goes straight to "Label" without passing "ty"
        // or "t".
        window->onUndo();
        QCOMPARE(a2().properties.value(QStringLiteral("text")).toString(), QStringLiteral("typ"));
        window->onUndo();
        window->onUndo();
        QCOMPARE(a2().properties.value(QStringLiteral("text")).toString(), QStringLiteral("Label"));
        // An unchanged value is no step.
        page->setInstanceProperty(QStringLiteral("a2"), QStringLiteral("text"), QStringLiteral("Label"));
        // All three steps are undone, so the index was 0 before the call. A pushed step would have
        // made it 1.
        QCOMPARE(stack->index(), 0);

        // Ten arrow presses on one selection are one step.
        page->clearSelection();
        page->itemForInstance(QStringLiteral("a1"))->setSelected(true);
        for (int i = 0; i < 10; ++i) {
            // The event is sent straight to the scene and handled before sendEvent() returns, so
            // this part needs neither a visible window nor keyboard focus.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(page, &press);
        }
        WidgetInstance a1;
        page->instanceData(QStringLiteral("a1"), &a1);
        QCOMPARE(a1.x, 210);
        // Ten presses of one pixel take a1 from 200 to 210. Pushing at index 0 also discards the
        // undone steps, so index 1 means the presses form a single step.
        QCOMPARE(stack->index(), 1);
        window->onUndo();
        page->instanceData(QStringLiteral("a1"), &a1);
        QCOMPARE(a1.x, 200);

        // Redo answers Ctrl+Shift+Z and Ctrl+Y.
        const QList<QKeySequence> keys = action(QStringLiteral("redo"))->shortcuts();
        QVERIFY(keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
        QVERIFY(keys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    }

    // A script typed into the event dock and a name typed into the property panel reach the saved
    // file and the generated Lua, though the ribbon's buttons take no focus.
    void typedTextCommitsBeforeSaveCompileAndRun()
    {
        open();
        QPlainTextEdit *code = scriptEditor();
        QVERIFY(code);
        focus(code);
        // The stored script ends with a line break, so the typed code starts on a fresh line and
        // is not swallowed by the comment before it. The later additions extend the trailing
        // comment of that same line.
        code->moveCursor(QTextCursor::End);
        QTest::keyClicks(code, QStringLiteral("print(1) -- TYPED_SAVE"));
        // Called directly while the editor keeps the focus. No focus-out event has committed the
        // text, so the save has to fetch it from the editor itself.
        window->onSave();
        QVERIFY(savedA2(path).events.first().actions.first().code.contains("TYPED_SAVE"));

        code = scriptEditor();
        focus(code);
        code->moveCursor(QTextCursor::End);
        QTest::keyClicks(code, QStringLiteral(" -- TYPED_COMPILE"));
        // Compiling must commit the text to two places: the generated project.lua beside the
        // project, and the project file itself.
        QVERIFY(window->onCompileProject());
        const QString lua = QFileInfo(path).absolutePath() + QStringLiteral("/project.lua");
        QVERIFY(readTestFile(lua).contains("TYPED_COMPILE"));
        QVERIFY(savedA2(path).events.first().actions.first().code.contains("TYPED_COMPILE"));

        code = scriptEditor();
        focus(code);
        code->moveCursor(QTextCursor::End);
        QTest::keyClicks(code, QStringLiteral(" -- TYPED_RUN"));
        // The path names a file this test does not create. What counts is that the Lua generated
        // on the way to the start already holds the typed text.
        window->setSimulatorProgram(fixture->program.filePath(QStringLiteral("no-simulator")));
        window->onStartSimulate();
        QVERIFY(readTestFile(lua).contains("TYPED_RUN"));

        // The name row commits on focus-out too.
        QLineEdit *name = nullptr;
        // The field is recognised by its content, the name that label() copied from the id. The
        // visibility test leaves out fields on hidden pages.
        for (QLineEdit *e : window->findChildren<QLineEdit *>())
            if (e->text() == QLatin1String("a2") && e->isVisibleTo(window.get()))
                name = e;
        QVERIFY(name);
        focus(name);
        // With the old name selected, typing replaces it. Otherwise the result could be a mix of
        // "a2" and the new name.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("TypedName"));
        window->onSave();
        QVERIFY(savedA2(path).name == QLatin1String("TypedName"));
        QCOMPARE(scene(QStringLiteral("s0"))->undoStack()->undoText(), QStringLiteral("重命名 a2 -> TypedName"));

        // Destroyed with typed text in a focused editor: no crash.
        code = scriptEditor();
        focus(code);
        QTest::keyClicks(code, QStringLiteral(" -- LAST"));
        // Destroys the window before cleanup() does, while the editor still has focus and
        // uncommitted text. The reset in cleanup() then finds a null pointer and does nothing.
        window.reset();
    }

    // Modified while a stack is away from its clean index or a change outside the stacks happened;
    // only then does closing ask, and the title carries the mark.
    void modifiedFlagFollowsTheStacks()
    {
        open();
        QVERIFY(!window->isProjectModified());
        QVERIFY(!window->windowTitle().endsWith(QLatin1Char('*')));
        // With nothing to save maybeSave() answers true by itself, which the question count of 0
        // confirms.
        QVERIFY(window->maybeSave());
        QCOMPARE(prompts->questions(), 0);

        CanvasScene *page = scene(QStringLiteral("s0"));
        page->setInstanceProperty(QStringLiteral("a2"), QStringLiteral("text"), QStringLiteral("x"));
        QVERIFY(window->isProjectModified());
        QVERIFY(window->windowTitle().endsWith(QStringLiteral(" *")));
        // The freshly opened project is clean at index 0, so undoing the one edit clears the flag
        // without a save.
        window->onUndo();
        QVERIFY(!window->isProjectModified());
        window->onRedo();
        QVERIFY(window->isProjectModified());

        // Saving moves the clean index to 1. The undo below goes to 0, which now differs from the
        // file, and the redo returns to the clean index.
        window->onSave();
        QVERIFY(!window->isProjectModified());
        QVERIFY(!window->windowTitle().endsWith(QLatin1Char('*')));
        // Undoing below the saved state is a change too.
        window->onUndo();
        QVERIFY(window->isProjectModified());
        window->onRedo();
        QVERIFY(!window->isProjectModified());

        // A project-level step, then Save As.
        window->onScreenCopyRequested(QStringLiteral("s1"));
        QVERIFY(window->isProjectModified());
        const QString other = QFileInfo(path).absolutePath() + QStringLiteral("/other.tarn");
        prompts->saveNames = {other};
        window->onSaveAs();
        QCOMPARE(window->projectFilePath(), other);
        QVERIFY(!window->isProjectModified());

        // Edits of a page whose tab was closed stay unsaved work.
        page->setInstanceProperty(QStringLiteral("a2"), QStringLiteral("text"), QStringLiteral("y"));
        window->closeScreenTab(QStringLiteral("s0"));
        QVERIFY(window->isProjectModified());
        prompts->answers = {QMessageBox::Cancel};
        // Cancel must stop the caller, so the result is false, while Discard lets it go on.
        // Discarding here does not clear the flag, so the reopening below asks once more.
        QVERIFY(!window->maybeSave());
        QCOMPARE(prompts->questions(), 1);
        prompts->answers = {QMessageBox::Discard};
        QVERIFY(window->maybeSave());

        // Reopened untouched: nothing to ask.
        prompts->answers = {QMessageBox::Discard};
        window->onOpenRecentProject(other);
        QCOMPARE(window->projectFilePath(), other);
        QVERIFY(!window->isProjectModified());
        QVERIFY(window->maybeSave());
        // One question each for Cancel, Discard and the reopening make 3. The maybeSave() just
        // before adds none, because the project was read anew.
        QCOMPARE(prompts->questions(), 3);
    }

    // A new canvas size rescales every page, which no recorded step survives: with history the
    // user is asked first, and No keeps size and history; yes clears it and leaves the project modified.
    void canvasSizeAsksBeforeClearingHistory()
    {
        open();
        scene(QStringLiteral("s0"))
            ->setInstanceProperty(QStringLiteral("a2"), QStringLiteral("text"), QStringLiteral("kept"));
        prompts->fillDialog = [](QDialog *d) {
            // The width field is found by its limit of 9999 and its value of 800, and the height
            // of 480 does not match. After the No the width is still 800, so the same filler works
            // for the second run.
            for (QSpinBox *spin : d->findChildren<QSpinBox *>())
                if (spin->maximum() == 9999 && spin->value() == 800)
                    spin->setValue(1024);
        };
        prompts->answers = {QMessageBox::No};
        window->onProjectProperties();
        QCOMPARE(prompts->questions(), 1);
        QCOMPARE(window->projectRecord().target.width, 800);
        // A stack to undo from is still there, so the refused change has kept the history.
        QVERIFY(window->undoTracker()->nextUndoStack());
        prompts->answers = {QMessageBox::Yes};
        window->onProjectProperties();
        QCOMPARE(window->projectRecord().target.width, 1024);
        QVERIFY(!window->undoTracker()->nextUndoStack());
        QVERIFY(window->isProjectModified());
        // The file still has the old text because nothing was saved, while the canvas keeps the
        // edit. Clearing the history must not undo it or write it out.
        QCOMPARE(savedA2(path).properties.value(QStringLiteral("text")).toString(), QStringLiteral("Label"));
        QCOMPARE(a2().properties.value(QStringLiteral("text")).toString(), QStringLiteral("kept"));
    }

    // Adding the status bar turns it into its page in the same step: undo takes it away, redo
    // brings back the same page.
    void statusBarAddIsOneStep()
    {
        open();
        // Collects the ids and not just a count, so the comparison after redo can tell the same
        // page from a new one with another id.
        const auto barPages = [this] {
            QStringList ids;
            for (const ScreenData &s : window->projectRecord().screens)
                if (s.screenType == QLatin1String("status_bar"))
                    ids.append(s.id);
            return ids;
        };
        window->onAddNotificationPanel(QString(), QStringLiteral("status_bar"));
        const QStringList added = barPages();
        QCOMPARE(added.size(), 1);
        QVERIFY(window->isProjectModified());
        window->onUndo();
        QVERIFY(barPages().isEmpty());
        // The page and the entry among the global widgets must disappear with the same undo. The
        // unmodified flag below shows that no second step is left behind.
        QVERIFY(window->projectRecord().globalWidgets.isEmpty());
        QVERIFY(!window->isProjectModified());
        window->onRedo();
        QCOMPARE(barPages(), added);
        window->onUndo();
        QVERIFY(barPages().isEmpty());
    }

    // Tab numbers follow the page order after a copy, a delete, a reorder and their undo and redo.
    void tabLabelsFollowThePages()
    {
        open();
        const auto check = [this] {
            QTabWidget *tabs = window->centralTabWidget();
            for (const ScreenData &s : window->projectRecord().screens) {
                ScreenTab *tab = window->screenTabMap().value(s.id);
                // Pages without an open tab have no label to compare, and notification panels are
                // left out of the numbering check. An order of 0 with the name "Main" must read
                // "1. Main".
                if (!tab || s.screenType == QLatin1String("notification_panel"))
                    continue;
                QCOMPARE(tabs->tabText(tabs->indexOf(tab)), QStringLiteral("%1. %2").arg(s.order + 1).arg(s.name));
            }
        };
        window->onScreenCopyRequested(QStringLiteral("s0"));
        check();
        window->onScreenDeleteRequested(QStringLiteral("s0"));
        check();
        // The first undo brings back the deleted page and the second removes the copy. The redo
        // then makes the copy again, so the list below starts from the original pages and one
        // copy.
        window->onUndo();
        check();
        window->onUndo();
        check();
        window->onRedo();
        check();

        // Renaming and moving through the screen manager's list is one step.
        QList<ScreenData> listed;
        for (const ScreenData &s : window->projectRecord().screens)
            if (s.screenType.isEmpty())
                listed.prepend(s);
        listed.first().name = QStringLiteral("Moved");
        const int before = window->projectStack()->index();
        window->onScreensChanged(listed);
        QCOMPARE(window->projectStack()->index(), before + 1);
        QCOMPARE(window->projectRecord().screens.first().name, QStringLiteral("Moved"));
        check();
        window->onUndo();
        QVERIFY(window->projectRecord().screens.first().name != QLatin1String("Moved"));
        check();
        window->onRedo();
        QCOMPARE(window->projectRecord().screens.first().name, QStringLiteral("Moved"));
        check();
    }
};

QTEST_MAIN(TestEditsNotLost)
#include "tst_editsnotlost.moc"
