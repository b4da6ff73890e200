// The user's main path through the designer window, offscreen: a new project from the welcome
// page, a button and a label placed from the ribbon's widget page (one by a click, one dragged onto
// the canvas), the label's text typed into the property panel, saved and compiled with the ribbon's
// buttons; then the compiled project runs with the runtime on the test display and shows the
// label's text where it was placed.
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "canvas/canvasview.h"
#include "dialogs/newprojectdialog.h"
#include "docks/propertypaneldock.h"
#include "foundation/programenvironment.h"
#include "foundation/prompts.h"
#include "foundation/welcomewidget.h"
#include "mainwindow/mainwindow.h"
#include "ribbon/ribbonbar.h"
#include "ribbon/ribbonbarwidget.h"
#include "ribbon/ribbonpage.h"
#include "ribbon/ribbonpagehandle.h"
#include "ribbon/ribbontabbar.h"
#include "ribbon/ribbontoolbutton.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "lvgl.h"
#include "lvgl_lua_runtime.h"
#include "src/indev/lv_test_indev.h"
#include "src/test/lv_test_display.h"

namespace
{

// Fills the new-project dialog and answers every other prompt. The dialog is filled as a user
// would type into it, and only its getters say which field is which: each text field and spin
// box is tried with the wanted value and kept where a getter then shows it.
class UserPrompts : public PromptHandler
{
  public:
    UserPrompts() { Prompts::setHandler(this); }
    ~UserPrompts() override { Prompts::setHandler(nullptr); }

    QMessageBox::StandardButton message(QWidget *, QMessageBox::Icon icon, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        if (icon != QMessageBox::Question)
            warnings << title + QLatin1Char('|') + text;
        return QMessageBox::Save;
    }
    bool getText(QWidget *, const QString &, const QString &, const QString &, QString *value) override
    {
        *value = QStringLiteral("e2e-secret");
        return true;
    }
    int execDialog(QDialog *dialog) override
    {
        auto *newProject = qobject_cast<NewProjectDialog *>(dialog);
        if (!newProject)
            return QDialog::Rejected;
        fill(
            newProject, [&] { return newProject->projectName(); }, name);
        fill(
            newProject, [&] { return newProject->projectLocation(); }, location);
        // A resolution is a row of a list, typed into spin boxes, or both (a "custom" row).
        const QSize wanted(width, height);
        const auto sizeRead = [&] { return QSize(newProject->resolutionWidth(), newProject->resolutionHeight()); };
        const auto typeSize = [&] {
            for (QSpinBox *box : newProject->findChildren<QSpinBox *>()) {
                const int old = box->value();
                const QSize before = sizeRead();
                box->setValue(old + 1);
                const bool isWidth = sizeRead().width() != before.width();
                const bool isHeight = sizeRead().height() != before.height();
                box->setValue(isWidth ? width : isHeight ? height : old);
            }
        };
        typeSize();
        for (QListWidget *list : newProject->findChildren<QListWidget *>()) {
            for (int row = 0; row < list->count() && sizeRead() != wanted; ++row) {
                const int old = list->currentRow();
                const QString before = newProject->templateId();
                list->setCurrentRow(row);
                typeSize();
                if (sizeRead() != wanted || newProject->templateId() != before)
                    list->setCurrentRow(old);
            }
        }
        readName = newProject->projectName();
        readLocation = newProject->projectLocation();
        readSize = QSize(newProject->resolutionWidth(), newProject->resolutionHeight());
        return QDialog::Accepted;
    }

    QString name = QStringLiteral("line1");
    QString location;
    int width = 800;
    int height = 480;
    QStringList warnings;
    QString readName;
    QString readLocation;
    QSize readSize;

  private:
    template <typename Getter> static void fill(QDialog *dialog, Getter getter, const QString &value)
    {
        for (QLineEdit *edit : dialog->findChildren<QLineEdit *>()) {
            const QString old = edit->text();
            edit->selectAll();
            QTest::keyClicks(edit, value);
            if (getter() == value)
                return;
            edit->setText(old);
        }
    }
};

// The ribbon's tool button for an action, with its page made current by a click on its tab.
fenribbon::ui::RibbonToolButton *showRibbonButton(MainWindow &w, const QString &actionId)
{
    QAction *action = w.ribbonActions().value(actionId);
    if (!action)
        return nullptr;
    for (auto *button : w.findChildren<fenribbon::ui::RibbonToolButton *>()) {
        if (button->defaultAction() != action)
            continue;
        const QList<fenribbon::RibbonPageHandle *> pages = w.ribbonBar()->pages();
        for (int i = 0; i < pages.size(); ++i) {
            if (!pages[i]->page() || !pages[i]->page()->isAncestorOf(button))
                continue;
            QTabBar *tabs = w.ribbonBar()->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            QCoreApplication::processEvents();
            if (button->isVisible())
                return button;
        }
    }
    return nullptr;
}

const WidgetInstance *findInstance(const QList<WidgetInstance> &all, const QString &widgetId)
{
    for (const WidgetInstance &i : all)
        if (i.widgetId == widgetId)
            return &i;
    return nullptr;
}

// tostring of a Lua expression in the running program ("R" is the runtime framework).
QString eval(lua_State *L, const QString &expr)
{
    const QByteArray code = "local R = package.loaded.runtime; return tostring(" + expr.toUtf8() + ")";
    if (luaL_dostring(L, code.constData()) != LUA_OK) {
        const QString message = QString::fromUtf8(lua_tostring(L, -1));
        lua_pop(L, 1);
        return QStringLiteral("error: ") + message;
    }
    const QString out = QString::fromUtf8(lua_tostring(L, -1));
    lua_pop(L, 1);
    return out;
}

} // namespace

class TestDesignerE2e : public QObject
{
    Q_OBJECT
  private slots:
    void newProjectToRunningPanel();
};

void TestDesignerE2e::newProjectToRunningPanel()
{
    // A program folder of its own whose entries link to the build's (Lua runtime, widgets, icons,
    // ribbon layout), and a fresh user folder: what the designer writes beside the program (the
    // recent list) stays in the test's folders, so the designer started from the build shows none of it.
    const QDir built(QStringLiteral(TARN_PROGRAM_DIR));
    const auto builtRecent = [&] {
        QFile file(built.filePath(QStringLiteral("recent_projects.txt")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    const QByteArray recentBefore = builtRecent();
    QTemporaryDir program;
    QTemporaryDir config;
    QTemporaryDir projects;
    const QStringList written = {QStringLiteral("recent_projects.txt"), QStringLiteral("logs"), QStringLiteral("crash")};
    for (const QFileInfo &entry : built.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (!written.contains(entry.fileName()))
            QVERIFY(QFile::link(entry.absoluteFilePath(), program.filePath(entry.fileName())));
    ProgramEnvironment::setProgramDir(program.path());
    ProgramEnvironment::setConfigDir(config.path());
    // Canvas previews from a fixed picture: the runtime library runs only on the test display.
    CanvasItem::setPreviewRenderer([](const WidgetMeta &, const WidgetInstance &, int w, int h) {
        QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32);
        image.fill(Qt::gray);
        return image;
    });
    UserPrompts prompts;
    prompts.location = projects.path();

    MainWindow w;
    w.resize(1280, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // The welcome page's "新建工程" button.
    auto *welcome = w.findChild<WelcomeWidget *>();
    QVERIFY(welcome);
    QPushButton *newButton = nullptr;
    for (QPushButton *button : welcome->findChildren<QPushButton *>())
        for (QLabel *caption : button->findChildren<QLabel *>())
            if (caption->text() == QStringLiteral("新建工程"))
                newButton = button;
    QVERIFY(newButton);
    QTest::mouseClick(newButton, Qt::LeftButton);
    QTRY_VERIFY(w.isProjectOpen());
    QCOMPARE(prompts.readName, QStringLiteral("line1"));
    QCOMPARE(prompts.readLocation, projects.path());
    QCOMPARE(prompts.readSize, QSize(800, 480));
    const QString folder = projects.filePath(QStringLiteral("line1"));
    QCOMPARE(QFileInfo(w.projectFilePath()).absolutePath(), folder);
    CanvasScene *scene = w.currentScene();
    CanvasView *view = w.currentCanvasView();
    QVERIFY(scene && view);
    QCOMPARE(scene->canvasSize(), QSize(800, 480));

    // A click on the button's item puts a button at the canvas centre.
    fenribbon::ui::RibbonToolButton *buttonTool = showRibbonButton(w, QStringLiteral("insertWidget.lv_button_basic"));
    QVERIFY(buttonTool);
    QTest::mouseClick(buttonTool, Qt::LeftButton);
    QTRY_VERIFY(findInstance(scene->screenInstances(), QStringLiteral("lv_button_basic")));
    const WidgetInstance button = *findInstance(scene->screenInstances(), QStringLiteral("lv_button_basic"));
    // Centred, give or take the snap grid.
    const QPoint offCentre = QPoint(button.x + button.width / 2, button.y + button.height / 2) - QPoint(400, 240);
    QVERIFY2(std::abs(offCentre.x()) <= 10 && std::abs(offCentre.y()) <= 10,
             qPrintable(QStringLiteral("button at %1,%2").arg(button.x).arg(button.y)));

    // The label is dragged from its item onto the canvas near its upper left. The press and the
    // move start the item's drag; the offscreen platform ends a drag at once, so the drop onto the
    // canvas is delivered as the platform would deliver it, with the item's own drag data.
    fenribbon::ui::RibbonToolButton *labelTool = showRibbonButton(w, QStringLiteral("insertWidget.lv_label_basic"));
    QVERIFY(labelTool);
    QCOMPARE(labelTool->dragMimeType(), QStringLiteral("application/x-lvgl-widget"));
    QWidget *viewport = view->viewport();
    const QRectF visible = view->mapToScene(viewport->rect()).boundingRect().intersected(QRectF(0, 0, 800, 480));
    QVERIFY(visible.width() > 100 && visible.height() > 100);
    const QPointF dropScene = visible.topLeft() + QPointF(40, 30);
    const QPoint dropAt = view->mapFromScene(dropScene);
    // On a real display the drag would wait for the real pointer: there the press is left out.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QTest::mousePress(labelTool, Qt::LeftButton, {}, labelTool->rect().center());
        QTest::mouseMove(labelTool, labelTool->rect().center() + QPoint(QApplication::startDragDistance() + 10, 12));
        QTest::mouseRelease(labelTool, Qt::LeftButton, {},
                            labelTool->rect().center() + QPoint(QApplication::startDragDistance() + 10, 12));
    }
    QMimeData mime;
    mime.setData(labelTool->dragMimeType(), labelTool->dragPayload());
    QDragEnterEvent enter(dropAt + QPoint(8, 8), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(dropAt, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(dropAt, Qt::CopyAction, &mime, Qt::NoButton, {});
    QCoreApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
    int labels = 0;
    for (const WidgetInstance &i : scene->screenInstances())
        labels += i.widgetId == QLatin1String("lv_label_basic");
    QCOMPARE(labels, 1); // the drag is no click: nothing at the centre
    QVERIFY(findInstance(scene->screenInstances(), QStringLiteral("lv_label_basic")));
    WidgetInstance label = *findInstance(scene->screenInstances(), QStringLiteral("lv_label_basic"));
    // Where it was let go, give or take the snap grid.
    QVERIFY2(QRectF(label.x - 10, label.y - 10, label.width + 20, label.height + 20).contains(dropScene),
             qPrintable(QStringLiteral("label at %1,%2").arg(label.x).arg(label.y)));

    // Selected by a click on the canvas, its text typed into the property panel.
    QTest::mouseClick(viewport, Qt::LeftButton, {},
                      view->mapFromScene(QPointF(label.x + label.width / 2.0, label.y + label.height / 2.0)));
    auto *panel = w.findChild<PropertyPanelDock *>();
    QVERIFY(panel);
    QTRY_VERIFY(qobject_cast<QPlainTextEdit *>(panel->editor(QStringLiteral("text"))));
    auto *textEdit = qobject_cast<QPlainTextEdit *>(panel->editor(QStringLiteral("text")));
    textEdit->setFocus();
    textEdit->selectAll();
    QTest::keyClicks(textEdit, QStringLiteral("Hello E2E"));
    QTRY_COMPARE(findInstance(scene->screenInstances(), QStringLiteral("lv_label_basic"))
                     ->properties.value(QStringLiteral("text"))
                     .toString(),
                 QStringLiteral("Hello E2E"));
    // A text colour of the user's own, typed into the colour editor, reaches the panel.
    QTRY_VERIFY(panel->editor(QStringLiteral("color")) &&
                panel->editor(QStringLiteral("color"))->findChild<QLineEdit *>());
    QLineEdit *colorEdit = panel->editor(QStringLiteral("color"))->findChild<QLineEdit *>();
    colorEdit->setFocus();
    colorEdit->selectAll();
    QTest::keyClicks(colorEdit, QStringLiteral("#1A5FB4"));
    QTest::keyClick(colorEdit, Qt::Key_Return);
    QTRY_COMPARE(findInstance(scene->screenInstances(), QStringLiteral("lv_label_basic"))
                     ->properties.value(QStringLiteral("color"))
                     .toString()
                     .toLower(),
                 QStringLiteral("#1a5fb4"));
    label = *findInstance(scene->screenInstances(), QStringLiteral("lv_label_basic"));

    // Saved and compiled with the ribbon's buttons.
    fenribbon::ui::RibbonToolButton *saveTool = showRibbonButton(w, QStringLiteral("save"));
    QVERIFY(saveTool);
    QTest::mouseClick(saveTool, Qt::LeftButton);
    QTRY_VERIFY(!w.isWindowModified());
    fenribbon::ui::RibbonToolButton *compileTool = showRibbonButton(w, QStringLiteral("compileProject"));
    QVERIFY(compileTool);
    QTest::mouseClick(compileTool, Qt::LeftButton);
    const QString script = folder + QStringLiteral("/project.lua");
    QTRY_VERIFY(QFileInfo::exists(script));
    QVERIFY2(prompts.warnings.isEmpty(), qPrintable(prompts.warnings.join(QLatin1Char('\n'))));
    // TARN_E2E_SIMULATE=ms (by hand, on a real display): the Run command starts the simulator
    // on the compiled project and the test waits that long, for a screenshot of both windows.
    if (const int ms = qEnvironmentVariableIntValue("TARN_E2E_SIMULATE")) {
        w.setSimulatorProgram(QStringLiteral(TARN_PROGRAM_DIR "/FenTarnSimulator"));
        fenribbon::ui::RibbonToolButton *runTool = showRibbonButton(w, QStringLiteral("startRun"));
        QVERIFY(runTool);
        QTest::mouseClick(runTool, Qt::LeftButton);
        QTest::qWait(ms);
        w.onStopRun();
    }
    CanvasItem::setPreviewRenderer({});

    // The compiled project on the runtime's test display at the project's resolution.
    lv_init();
    lv_test_tick_set(1000);
    lv_display_t *display = lv_test_display_create(800, 480, LV_COLOR_FORMAT_ARGB8888);
    QVERIFY(display);
    lv_test_indev_create_all();
    lua_State *L = lvgl_lua_runtime_create_state();
    QVERIFY(L);
    const int rc = lvgl_lua_runtime_run_script(L, QFile::encodeName(script).constData(), "e2e");
    lv_test_run(100);
    const QString obj = QStringLiteral("R.widgets['%1'].obj").arg(label.instanceId);
    const QString text = eval(L, obj + QStringLiteral(":get_text()"));
    const QString at = eval(L, obj + QStringLiteral(":get_x() .. ',' .. ") + obj + QStringLiteral(":get_y()"));
    const QString buttonAt = eval(L, QStringLiteral("R.widgets['%1'].obj:get_x()").arg(button.instanceId));
    // Text pixels in the chosen colour inside the label's box; just below it only the page.
    const uint32_t background = lv_test_display_get_pixel(display, 790, 470);
    const auto near = [](uint32_t pixel, uint32_t rgb) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 24)
                return false;
        return true;
    };
    int inked = 0;
    for (int y = label.y; y < label.y + label.height; ++y)
        for (int x = label.x; x < label.x + label.width; ++x)
            inked += near(lv_test_display_get_pixel(display, x, y), 0x1A5FB4);
    int outside = 0;
    for (int x = 0; x < 800; ++x)
        outside += lv_test_display_get_pixel(display, x, label.y + label.height + 3) != background &&
                   (x < button.x || x >= button.x + button.width);
    lua_close(L);
    lv_test_indev_delete_all();
    lv_deinit();

    QCOMPARE(rc, 0);
    QCOMPARE(text, QStringLiteral("Hello E2E"));
    QCOMPARE(at, QStringLiteral("%1,%2").arg(label.x).arg(label.y));
    QCOMPARE(buttonAt, QString::number(button.x));
    QVERIFY2(inked > 20, qPrintable(QString::number(inked)));
    QCOMPARE(outside, 0);

    // The project went into the test's own recent list, not into the build's.
    QFile recent(program.filePath(QStringLiteral("recent_projects.txt")));
    QVERIFY(recent.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(recent.readAll()).contains(QStringLiteral("line1")));
    QCOMPARE(builtRecent(), recentBefore);

    ProgramEnvironment::setProgramDir(QString());
    ProgramEnvironment::setConfigDir(QString());
}

QTEST_MAIN(TestDesignerE2e)
#include "tst_designer_e2e.moc"
