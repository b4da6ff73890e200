// A project large enough to be read, written and compiled in parts side by side loses nothing
// through the window: text typed into it reaches the file, the file reopens as it was saved, and
// the compiled program holds the typed text and every page.
#include "canvas/canvasscene.h"
#include "canvas/screentab.h"
#include "events/eventbindingdock.h"
#include "mainwindowfixture.h"
#include "model/compiletolua.h"
#include "model/projectfile.h"
#include "testfiles.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace
{

WidgetInstance label(const QString &id, int x, const QString &text)
{
    WidgetInstance w;
    w.instanceId = id;
    w.widgetId = QStringLiteral("w_label");
    w.name = id;
    w.x = x;
    w.y = 10;
    w.width = 60;
    w.height = 30;
    w.properties.insert(QStringLiteral("text"), text);
    return w;
}

WidgetInstance find(const ScreenData &screen, const QString &id)
{
    for (const WidgetInstance &w : screen.widgets)
        if (w.instanceId == id)
            return w;
    return WidgetInstance();
}

} // namespace

class TestLargeProjectWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> fixture;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<MainWindow> window;

    // Page s0 with a2 carrying a script action, then 40 pages of 40 labels with long texts:
    // 1,602 widgets, well over a megabyte.
    ProjectData largeProject() const
    {
        ProjectData p;
        p.name = QStringLiteral("Large");
        ScreenData s0;
        s0.id = QStringLiteral("s0");
        s0.name = QStringLiteral("Main");
        WidgetInstance a2 = label(QStringLiteral("a2"), 200, QStringLiteral("A2"));
        EventAction script;
        script.id = QStringLiteral("act");
        script.type = QStringLiteral("custom_code");
        script.targetId = QStringLiteral("__custom_code__");
        script.code = QStringLiteral("-- Lua code here\n");
        EventBinding clicked;
        clicked.eventName = QStringLiteral("clicked");
        clicked.actions = {script};
        a2.events = {clicked};
        s0.widgets = {label(QStringLiteral("a1"), 10, QStringLiteral("A1")), a2};
        p.screens.append(s0);
        for (int s = 1; s <= 40; ++s) {
            ScreenData page;
            page.id = QStringLiteral("s%1").arg(s);
            page.name = QStringLiteral("Page %1").arg(s);
            page.order = s;
            for (int w = 0; w < 40; ++w)
                page.widgets.append(label(QStringLiteral("p%1w%2").arg(s).arg(w), w * 10,
                                          QStringLiteral("Text %1/%2 \"{[ ").arg(s).arg(w) + QString(400, u'x')));
            p.screens.append(page);
        }
        return p;
    }

    QPlainTextEdit *scriptEditor()
    {
        window->centralTabWidget()->setCurrentWidget(window->screenTabMap().value(QStringLiteral("s0")));
        window->onEventPanelRequested(QStringLiteral("a2"));
        QCoreApplication::processEvents();
        auto *dock = window->findChild<EventBindingDock *>();
        return dock ? dock->findChild<QPlainTextEdit *>(QStringLiteral("scriptEdit")) : nullptr;
    }

  private slots:
    void init()
    {
        fixture.reset(new MainWindowFixture);
        fixture->writeProgramFile(QStringLiteral("lua/widgets/basic/label.lua"),
                                  "__widget_meta = { id = \"w_label\", name = \"Label\", category = \"basic\","
                                  " events = { { name = \"clicked\", label = \"Clicked\" } },"
                                  " properties = { { name = \"text\", type = \"string\", default = \"Label\","
                                  " bindable = true } } }\n");
        fixture->writeProgramFile(QStringLiteral("lua/runtime.lua"), "return {}\n");
        prompts.reset(new ScriptedPrompts);
    }
    void cleanup()
    {
        window.reset();
        prompts.reset();
        fixture.reset();
    }

    void typedTextSurvivesSaveReopenAndCompile()
    {
        const QString path = fixture->program.filePath(QStringLiteral("proj/large.tarn"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY(saveProjectFile(largeProject(), path));
        QVERIFY(readTestFile(path).size() > 1024 * 1024);
        window.reset(new MainWindow);
        window->onOpenRecentProject(path);
        QVERIFY(window->isProjectOpen());
        QCOMPARE(window->screenTabMap().size(), 41);

        QPlainTextEdit *code = scriptEditor();
        QVERIFY(code);
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        code->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), code, 5000);
        code->moveCursor(QTextCursor::End);
        QTest::keyClicks(code, QStringLiteral("print(1) -- TYPED_LARGE"));
        window->onSave();

        // The saved file reads back to a record that writes the same bytes, with the typed text
        // and every page and widget.
        const QByteArray saved = readTestFile(path);
        ProjectData reread;
        QVERIFY(loadProjectFile(&reread, path));
        QVERIFY(projectToJsonText(reread) == saved);
        QCOMPARE(reread.screens.size(), 41);
        QCOMPARE(widgetCount(reread), 1602);
        QVERIFY(find(reread.screens.at(0), QStringLiteral("a2"))
                    .events.value(0)
                    .actions.value(0)
                    .code.contains("TYPED_LARGE"));
        QCOMPARE(find(reread.screens.at(40), QStringLiteral("p40w39"))
                     .properties.value(QStringLiteral("text"))
                     .toString()
                     .left(20),
                 QStringLiteral("Text 40/39 \"{[ xxxxx"));

        // Reopened in a new window and compiled: the program holds the typed text and the last page.
        window.reset(new MainWindow);
        window->onOpenRecentProject(path);
        QVERIFY(window->isProjectOpen());
        QCOMPARE(window->screenTabMap().size(), 41);
        QVERIFY(window->onCompileProject());
        const QByteArray lua = readTestFile(QFileInfo(path).absolutePath() + QStringLiteral("/project.lua"));
        QVERIFY(lua.contains("TYPED_LARGE"));
        QVERIFY(lua.contains("id      = \"s40\""));
        QVERIFY(lua.contains("p40w39"));
        // The compile saved the project again: the same record, but for the time of the save.
        ProjectData again;
        QVERIFY(loadProjectFile(&again, path));
        again.updatedAt = reread.updatedAt;
        QVERIFY(again == reread);
    }
};

QTEST_MAIN(TestLargeProjectWindow)
#include "tst_largeprojectwindow.moc"
