// Compile, simulator start and stop with fake simulator scripts, download and upgrade through the
// window against the stand-in upload service, and the binding preview sample.
#include "mainwindow/devicetransfer.h"
#include "canvas/canvasscene.h"
#include "canvas/screentab.h"
#include "mainwindowfixture.h"
#include "model/projectfile.h"
#include "standin_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace
{
// Answers every prompt: questions with the next queued answer (Ok when none), folder dialogs
// with the folder set; records what was asked.
class AnsweringPrompts : public PromptHandler
{
  public:
    // The handler is one setting for the whole process, so constructing an instance is enough to
    // divert every later prompt, and destroying it sets the handler back to null. Keep one
    // instance alive at a time: when the first of two goes, it also clears the handler of the
    // second.
    AnsweringPrompts() { Prompts::setHandler(this); }
    ~AnsweringPrompts() override { Prompts::setHandler(nullptr); }
    QMessageBox::StandardButton message(QWidget *, QMessageBox::Icon, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        // Title and text form one string, so a test compares both at once, as in
        // "启动编译|请先打开或新建一个工程。".
        asked << title + "|" + text;
        // An answer is used up by the prompt that takes it. A test that queues one Cancel
        // therefore steers the next prompt only, and the ones after it get Ok again.
        return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
    }
    bool confirm(QWidget *parent, const QString &title, const QString &text, const QString &acceptText,
                 QMessageBox::ButtonRole, const QString &rejectText) override
    {
        // Button texts go to a list of their own because message() is never told them. The
        // question itself is then recorded and answered there, and an answer other than Ok, such
        // as a queued Cancel or Discard, counts as a refusal.
        confirmButtons << acceptText + "|" + rejectText;
        return message(parent, QMessageBox::Question, title, text, QMessageBox::NoButton, QMessageBox::NoButton) ==
               QMessageBox::Ok;
    }
    // The folder starts out empty, which is what a cancelled folder dialog returns;
    // bindingSampleCancelled relies on that for its first step.
    QString getExistingDirectory(QWidget *, const QString &, const QString &) override { return folder; }
    QStringList asked;
    QStringList confirmButtons;
    QList<QMessageBox::StandardButton> answers;
    QString folder;
};

// Creates missing parent folders and replaces an existing file. A failed QVERIFY here marks the
// test as failed but returns from this helper only, so the caller still runs its next lines.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    f.close();
    // The simulator scripts are started as programs and need the execute bit. Project and image
    // files written here get it too, which makes no difference to the tests.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// Returns a snapshot of the log, so the waiting macros must call it again on each try instead of
// keeping one list.
QStringList messages(MainWindow &window)
{
    QStringList out;
    // Cutting at the first "] " keeps a later "] " inside the message, while a line without that
    // mark would come out as an empty string.
    for (const QString &line : logLines(window))
        out << line.section("] ", 1); // without the time stamp
    return out;
}
} // namespace

class TestMainWindowRun : public QObject
{
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void compileReportsScreens();
    void compileNeedsSavedProject();
    void simulatorLifecycle();
    void simulatorIgnoringTermIsKilled();
    void simulatorCrashIsAbnormal();
    void downloadThroughWindow();
    void failedCompileSendsNothing();
    void shippedRuntimeFolderHoldsWhatTheDeviceNeeds();
    void invalidDeviceAddress();
    void secondTransferRefusedAndCancel();
    void upgradeWithNothingToSend();
    void bindingSample();
    void bindingSampleCancelled();

  private:
    // The default "{}" is an object without keys, so openProject() supplies target and name
    // itself.
    void openProject(const QString &fileName, const QByteArray &extra = "{}");
    QString script(const QByteArray &body);
    void startService(const std::vector<std::string> &answers = {});

    std::unique_ptr<MainWindowFixture> fixture;
    std::unique_ptr<AnsweringPrompts> prompts;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QTemporaryDir> work;
    // Stays null in tests that never call startService(); resetting it in cleanup() then does
    // nothing.
    std::unique_ptr<StandinProcess> service;
    // Only a path at first. The folder appears when openProject() writes the project file into it.
    QString projectDir;
};

// Program files are written and the prompt handler is installed before the window is constructed,
// so whatever the window reads or asks from its constructor on meets the fixture and not the
// user's own setup.
void TestMainWindowRun::init()
{
    fixture = std::make_unique<MainWindowFixture>();
    fixture->writeWidgetLibrary();
    fixture->writeProgramFile("lua/runtime.lua", "return {}\n");
    prompts = std::make_unique<AnsweringPrompts>();
    work = std::make_unique<QTemporaryDir>();
    projectDir = work->path() + "/proj";
    window = std::make_unique<MainWindow>();
    window->deviceTransfer()->setTimeoutMs(5000);
}

// The window goes first because it may still own a running simulator or transfer, or raise a
// prompt while closing, and these need the handler, the service and the folders. The work folder
// goes last, since scripts, projects and the service's files lie in it. A window a test has
// already reset is fine here.
void TestMainWindowRun::cleanup()
{
    window.reset();
    service.reset();
    prompts.reset();
    fixture.reset();
    work.reset();
}

// A project with three pages, one of them the notification panel, opened in the window.
void TestMainWindowRun::openProject(const QString &fileName, const QByteArray &extra)
{
    // The extra object is the base and its own keys win: target and name are filled in only where
    // missing, while "screens" is replaced in any case. Text that is no JSON object gives an empty
    // base.
    QJsonObject root = QJsonDocument::fromJson(extra).object();
    QJsonArray screens;
    // Id, name and order come from the array size before the append, which gives s0/P0, s1/P1 and
    // s2/P2. An empty kind leaves the "screenType" key out, so only s2 carries one.
    for (const char *kind : {"", "", "notification_panel"}) {
        QJsonObject s{{"id", QString("s%1").arg(screens.size())},
                      {"name", QString("P%1").arg(screens.size())},
                      {"order", screens.size()},
                      {"widgets", QJsonArray()}};
        if (*kind)
            s["screenType"] = kind;
        screens.append(s);
    }
    root["screens"] = screens;
    // The simulator test expects this default again on the command line, as "--width 800 --height
    // 480".
    if (!root.contains("target"))
        root["target"] = QJsonObject{{"width", 800}, {"height", 480}};
    // With an empty name the simulator title comes from the file name: simulatorLifecycle opens
    // "a.b.tarn" and expects "--title a".
    if (!root.contains("name"))
        root["name"] = "";
    writeFile(projectDir + "/" + fileName, QJsonDocument(root).toJson());
    window->onOpenRecentProject(projectDir + "/" + fileName);
    QVERIFY(window->isProjectOpen());
}

// Needs the window from init(), as the program path is set on it. The body is plain shell text,
// and the interpreter line is put in front here.
QString TestMainWindowRun::script(const QByteArray &body)
{
    const QString path = work->path() + "/FenTarnSimulator";
    writeFile(path, "#!/bin/sh\n" + body);
    window->setSimulatorProgram(path);
    return path;
}

// Each answer rule becomes an "--answer" pair on the command line. Uploaded files land under
// "device" and the requests are written to requests.jsonl, both in the work folder, where the
// tests look for them afterwards.
void TestMainWindowRun::startService(const std::vector<std::string> &answers)
{
    std::vector<std::string> args = {"--root", (work->path() + "/device").toStdString(), "--record",
                                     (work->path() + "/requests.jsonl").toStdString()};
    for (const std::string &a : answers) {
        args.push_back("--answer");
        args.push_back(a);
    }
    // The service's own port on an address of this test's own; the project names that host.
    service = std::make_unique<StandinProcess>(UPLOAD_STANDIN_PATH, ownLoopbackAddress(), args, 8086);
    QVERIFY2(service->port() == 8086, "the stand-in could not listen on port 8086");
}

void TestMainWindowRun::compileReportsScreens()
{
    openProject("c.tarn");
    QVERIFY(window->onCompileProject());
    QVERIFY(QFileInfo(projectDir + "/project.lua").isFile());
    QVERIFY(QFileInfo(projectDir + "/runtime.lua").isFile());
    // The text may sit in any label of the window, so the test does not depend on which one shows
    // it. The expected count of 3 includes the notification panel page.
    bool found = false;
    for (QLabel *label : window->findChildren<QLabel *>())
        found |= label->text() == QString("编译完成，共 3 个画面");
    QVERIFY(found);
}

void TestMainWindowRun::compileNeedsSavedProject()
{
    QVERIFY(!window->onCompileProject());
    // Comparing the whole list also proves that the refusal raised one prompt and no second one.
    QCOMPARE(prompts->asked, QStringList{"启动编译|请先打开或新建一个工程。"});
}

void TestMainWindowRun::simulatorLifecycle()
{
    // Each part of the script serves one check: the arguments on standard output, a line on
    // standard error, then "part" without a line end, which cannot be reported as a full line
    // while the script lives. The loop of short sleeps keeps it running until it is stopped.
    script("echo \"args:$*\"\necho 'to error' >&2\nprintf 'part'\nwhile :; do sleep 0.05; done\n");
    openProject("a.b.tarn");
    window->onStartRun();
    QVERIFY(window->simulator());
    QTRY_VERIFY(messages(*window).contains("仿真器错误：to error"));
    const QString lua = projectDir + "/project.lua";
    QVERIFY(messages(*window).contains(QString("仿真器输出：args:%1 --width 800 --height 480 --title a").arg(lua)));
    // List lookups compare whole lines, so the two expectations differ on purpose: the script
    // receives "--title a", while the logged argument line ends at "--title".
    QVERIFY(messages(*window).contains(QString("启动参数：%1 --width 800 --height 480 --title").arg(lua)));

    // A second start is refused before anything is saved.
    QFile::remove(lua);
    window->onStartRun();
    QCOMPARE(prompts->asked.last(), QString("启动仿真|仿真器已在运行。"));
    QVERIFY(!QFile::exists(lua));

    window->onStopRun();
    QTRY_VERIFY(messages(*window).contains("仿真器已停止"));
    // From the stop on the log must hold exactly four lines: stopping, the pending "part" now
    // flushed without its line end, the exit report, and stopped. Flushing after the exit report
    // would swap the second and third.
    QStringList tail = messages(*window);
    const int stopping = int(tail.indexOf("正在停止仿真器..."));
    QVERIFY(stopping >= 0);
    tail = tail.mid(stopping);
    QCOMPARE(tail.size(), 4);
    QCOMPARE(tail[1], QString("仿真器输出：part"));
    QVERIFY(tail[2].startsWith("仿真器已退出，退出码："));
    QCOMPARE(tail[3], QString("仿真器已停止"));
    window->onStopRun();
    QCOMPARE(messages(*window).last(), QString("仿真器未运行"));

    // Closing the window with a simulator running ends it without a report.
    window->onStartRun();
    QVERIFY(window->simulator()->state() != QProcess::NotRunning);
    window.reset();
}

void TestMainWindowRun::simulatorIgnoringTermIsKilled()
{
    // An empty trap makes the shell ignore the polite stop, which leaves the forced kill as the
    // only way to end it.
    script("trap '' TERM\necho ready\nwhile :; do sleep 0.05; done\n");
    openProject("t.tarn");
    window->onStartRun();
    // "ready" is printed after the trap is set. Stopping before that line arrives could end the
    // script by the ordinary signal, and the kill would never be tested.
    QTRY_VERIFY(messages(*window).contains("仿真器输出：ready"));
    window->onStopRun();
    // The window does not wait for the process: it is still running when the stop returns.
    QVERIFY(window->simulator()->state() != QProcess::NotRunning);
    // No events have been processed since the stop, so the forced end cannot have been reported
    // yet; it comes later from the event loop.
    QVERIFY(!messages(*window).contains("仿真器未响应，正在强制结束..."));
    QTRY_VERIFY_WITH_TIMEOUT(messages(*window).last() == QString("仿真器已停止"), 20000);
    const QStringList log = messages(*window);
    QVERIFY(log.contains("仿真器未响应，正在强制结束..."));
    // Either the exact line with code 9, the number of the kill signal, or exactly one line that
    // reports an abnormal end with whatever code.
    QVERIFY(log.contains("仿真器已退出，退出码：9，状态：异常退出") || log.filter("异常退出").size() == 1);
    QCOMPARE(log.last(), QString("仿真器已停止"));
}

void TestMainWindowRun::simulatorCrashIsAbnormal()
{
    // The shell sends the signal to itself after one line of output, so the test sees both the
    // output before the crash and the crash report. The exit code is left out of the check and
    // only the status at the end of the line counts.
    script("echo going\nkill -SEGV $$\n");
    openProject("x.tarn");
    window->onStartRun();
    QTRY_VERIFY(!messages(*window).filter("仿真器已退出").isEmpty());
    const QStringList log = messages(*window);
    QVERIFY(log.contains("仿真器输出：going"));
    QVERIFY(log.filter("仿真器已退出").first().endsWith("状态：异常退出"));
}

void TestMainWindowRun::downloadThroughWindow()
{
    startService();
    const QString host = QString::fromStdString(ownLoopbackAddress());
    // The data server's port 9000 must not be reused: the log further down has to show the same
    // host with port 8086.
    openProject("d.tarn", QString("{\"dataClient\":{\"server\":\"%1:9000\"}}").arg(host).toUtf8());
    writeFile(projectDir + "/image/i.png", "img");
    // Connected before the upload starts, so the one finished signal cannot be missed however
    // early it comes.
    QSignalSpy finished(window->deviceTransfer(), &DeviceTransfer::finished);
    window->onUpload();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QVERIFY(finished.first().first().toBool());
    const QStringList log = messages(*window);
    QVERIFY(log.contains("下装前自动编译工程..."));
    QVERIFY(log.contains(QString("开始下装 3 个文件 → http://%1:8086 ...").arg(host)));
    QCOMPARE(log.last(), QString("image 文件夹下装完成，等待板端清理并覆盖旧目录"));
    // Opening the file below the service's root shows that the compiled project arrived there,
    // which the log alone would not prove.
    QFile lua(work->path() + "/device/root/.script_upload/project.lua");
    QVERIFY(lua.open(QIODevice::ReadOnly));
}

void TestMainWindowRun::failedCompileSendsNothing()
{
    startService();
    const QString host = QString::fromStdString(ownLoopbackAddress());
    openProject("f.tarn", QString("{\"dataClient\":{\"server\":\"%1\"}}").arg(host).toUtf8());
    // A folder stands where the compiled file should be written, so the compile cannot produce it.
    // The inner folder keeps it from being removed as an empty one.
    QDir().mkpath(projectDir + "/project.lua/inside");
    window->onUpload();
    QTRY_VERIFY_WITH_TIMEOUT(!prompts->asked.isEmpty() && prompts->asked.last().startsWith("启动编译|编译为 Lua 失败："),
                             10000);
    QTest::qWait(200); // nothing is sent afterwards either
    QCOMPARE(messages(*window).last(), QString("下装已停止：编译失败"));
    QVERIFY(!window->deviceTransfer()->isBusy());
    // The record file may be missing or empty, and both mean that no request reached the service.
    QVERIFY(!QFile::exists(work->path() + "/requests.jsonl") ||
            QFileInfo(work->path() + "/requests.jsonl").size() == 0);
}

void TestMainWindowRun::shippedRuntimeFolderHoldsWhatTheDeviceNeeds()
{
    // New projects copy this folder and the library beside it, and take both to the device.
    const QDir lua(QStringLiteral(TARN_PROGRAM_DIR "/lua"));
    QVERIFY(lua.exists(QStringLiteral("runtime.lua")));
    QVERIFY(!lua.exists(QStringLiteral("README.md")));
    QFile library(lua.filePath(QStringLiteral("libBrindleHmi.so")));
    QVERIFY2(library.open(QIODevice::ReadOnly), qPrintable(library.fileName()));
    const QByteArray bytes = library.readAll();
    // The literal is split because a hex escape takes every hex digit that follows: written as one
    // piece, the E of ELF would become part of the escape.
    QVERIFY(bytes.startsWith("\x7f" "ELF"));
    // The section name stands as plain text in a library that has debug information, so a search
    // of the bytes is enough and no ELF tool is needed.
    QVERIFY2(!bytes.contains(QByteArrayLiteral(".debug_info")), "the device library keeps its debug information");
}

void TestMainWindowRun::invalidDeviceAddress()
{
    // The slash makes the host part invalid. The confirm question comes first and gets Ok from the
    // handler, and only then is the address refused, so the refusal is the last prompt recorded.
    openProject("v.tarn", "{\"dataClient\":{\"server\":\"host/x:80\"}}");
    window->onUpload();
    QCOMPARE(prompts->asked.last(), QString("下装|设备地址无效：host/x:80"));
    QVERIFY(!QFile::exists(projectDir + "/project.lua")); // refused before the compile
    window->onFirmwareUpgrade();
    QCOMPARE(prompts->asked.last(), QString("固件升级|设备地址无效：host/x:80"));
    // Both questions carry their own buttons, not OK/Cancel.
    QCOMPARE(prompts->confirmButtons, (QStringList{"下装工程|取消", "开始升级|取消"}));
    // The installed handler replaces the real message box, so its buttons and roles can be checked
    // only on a box built directly. The window is its parent, but the local pointer deletes it
    // first.
    std::unique_ptr<QMessageBox> box(
        Prompts::makeConfirmBox(window.get(), "下装", "请选择下装：", "下装工程", QMessageBox::ActionRole, "取消"));
    QCOMPARE(box->buttons().size(), 2);
    QCOMPARE(box->defaultButton()->text(), QString("下装工程"));
    QCOMPARE(box->buttonRole(box->defaultButton()), QMessageBox::ActionRole);
    // The escape button is the one that Esc or closing the box stands for, so leaving the question
    // in that way counts as a refusal.
    QAbstractButton *reject = box->escapeButton();
    QCOMPARE(reject->text(), QString("取消"));
    QCOMPARE(box->buttonRole(reject), QMessageBox::RejectRole);
    QCOMPARE(reject->size(), box->defaultButton()->sizeHint());
}

void TestMainWindowRun::secondTransferRefusedAndCancel()
{
    // The delayed answer keeps the first transfer open long enough for the second upload, the
    // upgrade and the cancel below to meet a busy window.
    startService({"/root/project.tarn=delay:4000"});
    const QString host = QString::fromStdString(ownLoopbackAddress());
    openProject("s.tarn", QString("{\"dataClient\":{\"server\":\"%1\"}}").arg(host).toUtf8());
    auto *cancel = window->findChild<QPushButton *>("cancelTransferBtn");
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QString("取消传输"));
    // The window is never shown in this test, so isVisible() would be false for each child;
    // isHidden() tells whether the button itself was hidden.
    QVERIFY(cancel->isHidden());
    window->onUpload();
    QVERIFY(window->deviceTransfer()->isBusy());
    QVERIFY(!cancel->isHidden());
    window->onUpload();
    QCOMPARE(prompts->asked.last(), QString("下装|已有传输正在进行。"));
    window->onFirmwareUpgrade();
    QCOMPARE(prompts->asked.last(), QString("固件升级|已有传输正在进行。"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Checked without waiting: the click has to end the transfer, hide the button and write the
    // log line before it returns.
    QVERIFY(!window->deviceTransfer()->isBusy());
    QVERIFY(cancel->isHidden());
    QCOMPARE(messages(*window).last(), QString("传输已取消"));
}

void TestMainWindowRun::upgradeWithNothingToSend()
{
    openProject("u.tarn");
    window->onFirmwareUpgrade();
    // The project was never compiled and has no other files beside it, so each of the ten files
    // looked for gives one such line.
    QCOMPARE(messages(*window).filter("  ! 未找到").size(), 10);
    QCOMPARE(prompts->asked.last(), QString("固件升级|工程目录下未找到可升级的文件，请先编译工程。"));
    // Cancel at the question sends nothing and logs nothing.
    const int lines = int(logLines(*window).size());
    prompts->answers = {QMessageBox::Cancel};
    window->onFirmwareUpgrade();
    QCOMPARE(int(logLines(*window).size()), lines);
}

void TestMainWindowRun::bindingSample()
{
    prompts->folder = work->path();
    window->onNewBindingPreviewSample();
    const QString first = work->path() + "/BindingPreviewSample/BindingPreviewSample.tarn";
    QVERIFY(QFileInfo(first).isFile());
    QVERIFY(QFileInfo(work->path() + "/BindingPreviewSample/project.lua").isFile());
    QCOMPARE(window->projectFilePath(), first);
    QVERIFY(window->isProjectOpen());
    QCOMPARE(messages(*window).last(), QString("端到端样例已创建：%1。按 F5 可预览运行。").arg(first));
    QCOMPARE(window->recentProjectList().first(), first);

    ProjectData saved;
    // Read back from disk and not from the window's record, so the checks below cover what was
    // saved.
    QVERIFY(loadProjectFile(&saved, first));
    QCOMPARE(saved.name, QString("BindingPreviewSample"));
    QCOMPARE(saved.target.width, 480);
    QCOMPARE(saved.target.height, 320);
    QCOMPARE(saved.target.platform, QString("windows"));
    QCOMPARE(saved.screens.size(), 1);
    const ScreenData &page = saved.screens.first();
    QCOMPARE(page.name, QString("BindingDemo"));
    QCOMPARE(page.bgColor, QString("#202020"));
    // Each widget is flattened to one string of id, type, name, position, size and z order, so a
    // single comparison covers count, order and values, and a failure prints the line that
    // differs.
    QStringList widgets;
    for (const WidgetInstance &w : page.widgets)
        widgets << QString("%1 %2 %3 %4,%5,%6,%7 z%8")
                       .arg(w.instanceId, w.widgetId, w.name)
                       .arg(w.x)
                       .arg(w.y)
                       .arg(w.width)
                       .arg(w.height)
                       .arg(w.zOrder);
    QCOMPARE(widgets, (QStringList{"btn_increment lv_button_basic Button_Update 36,48,160,52 z1",
                                   "lbl_direct lv_label_basic Label_Direct 230,48,210,42 z2",
                                   "lbl_message lv_label_basic Label_Message 36,140,404,48 z3"}));
    QCOMPARE(page.widgets[0].properties.value("label").toString(), QString("点击更新"));
    QCOMPARE(page.widgets[2].properties.value("font_size").toInt(), 18);
    // Searches for the one variable the sample needs and leaves room for others in the project.
    bool variable = false;
    for (const DataVariable &v : saved.dataVariables)
        variable |=
            v.id == "message" && v.name == "$message" && v.type == "string" && v.value.toString() == "等待变量绑定";
    QVERIFY(variable);
    QCOMPARE(saved.bindingGraph.views.keys(), QStringList{"btn_increment"});
    const BindingGraphView view = saved.bindingGraph.views.value("btn_increment");
    QCOMPARE(view.rootNodeId, QString("widget:btn_increment"));
    QStringList nodes;
    for (const BindingNode &n : view.nodes)
        nodes << QString("%1 %2 %3 %4,%5").arg(n.id, n.type, n.title).arg(n.x).arg(n.y);
    QCOMPARE(nodes, (QStringList{"widget:btn_increment widget Button_Update 40,80",
                                 "widget:lbl_direct widget Label_Direct 420,40", "data:message data $message 230,230",
                                 "widget:lbl_message widget Label_Message 420,250"}));
    // The first call fills %1 to %9 in one pass and the second fills %10 with the order. An edge
    // without a "value" parameter leaves %9 empty, hence the two spaces before the 3 in the last
    // expected line.
    QStringList edges;
    for (const BindingEdge &e : view.edges)
        edges << QString("%1 %2 %3.%4.%5 -> %6.%7.%8 %9 %10")
                     .arg(e.id, e.type, e.source.nodeId, e.source.portKind, e.source.portName, e.target.nodeId,
                          e.target.portKind, e.target.portName, e.params.value("value").toString())
                     .arg(e.order);
    QCOMPARE(edges, (QStringList{"edge_button_direct_label event_action widget:btn_increment.event.clicked -> "
                                 "widget:lbl_direct.action.setText 直接动作：按钮已点击 1",
                                 "edge_button_set_message event_data widget:btn_increment.event.clicked -> "
                                 "data:message.data_set.set 数据变量：按钮已点击 2",
                                 "edge_message_to_label property_binding data:message.data_get.onChange -> "
                                 "widget:lbl_message.property.text  3"}));

    // Again in the same folder, after the save question, gives the "_2" folder.
    prompts->answers = {QMessageBox::Discard};
    window->onNewBindingPreviewSample();
    QCOMPARE(window->projectFilePath(), work->path() + "/BindingPreviewSample_2/BindingPreviewSample_2.tarn");
    QVERIFY(QFileInfo(window->projectFilePath()).isFile());
}

void TestMainWindowRun::bindingSampleCancelled()
{
    // No folder chosen: nothing is created.
    window->onNewBindingPreviewSample();
    QVERIFY(!window->isProjectOpen());
    // Cancel at the save question of an open project: no folder, the project stays.
    openProject("keep.tarn");
    // An unsaved edit, so the question comes.
    window->currentScreenTab()->scene()->editPageValue(CanvasScene::BackgroundColorValue, QString(),
                                                       QColor(QStringLiteral("#123456")));
    prompts->folder = work->path();
    prompts->answers = {QMessageBox::Cancel};
    window->onNewBindingPreviewSample();
    QVERIFY(!QFileInfo::exists(work->path() + "/BindingPreviewSample"));
    QCOMPARE(window->projectFilePath(), projectDir + "/keep.tarn");

    // A compile that fails leaves the window on its own project.
    QDir().mkpath(work->path() + "/BindingPreviewSample/project.lua/x");
    QDir(work->path() + "/BindingPreviewSample").removeRecursively();
    // The background edit is still unsaved after the earlier Cancel, so the question comes again;
    // Discard lets the sample go on to the failing deployment.
    prompts->answers = {QMessageBox::Discard};
    const QString blocked = work->path() + "/BindingPreviewSample";
    QFile::remove(blocked);
    // The sample's folder is made anew, so a failure comes from a runtime folder that cannot be
    // deployed: a program folder without "lua".
    QDir(fixture->program.path() + "/lua").removeRecursively();
    window->onNewBindingPreviewSample();
    QVERIFY(prompts->asked.last().startsWith("创建样例失败|部署运行时失败："));
    QCOMPARE(window->projectFilePath(), projectDir + "/keep.tarn");
    // The three screens are those of keep.tarn, so the window's record was not swapped for the
    // sample's before the failure.
    QCOMPARE(window->projectRecord().screens.size(), 3);
    QVERIFY(window->isProjectOpen());
}

// Supplies a main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindowRun)
#include "tst_mainwindowrun.moc"
