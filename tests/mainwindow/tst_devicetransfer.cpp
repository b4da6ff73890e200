// Downloads and upgrades against the stand-in upload service, on a loopback address of this
// process's own.
#include "mainwindow/devicetransfer.h"
#include "model/compileprojectfile.h"
#include "model/datavariable.h"
#include "model/fontimport.h"
#include "model/projectdata.h"
#include "model/projectfile.h"
#include "model/projectutils.h"
#include "model/uploadlist.h"
#include "placed_widget.h"
#include "standin_process.h"
#include "stdoutcapture.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

extern "C" {
#include <lua.h>
}

#include "lvgl.h"
#include "lvgl_lua_bindings.h"
#include "lvgl_lua_runtime.h"
#include "src/test/lv_test_display.h"

namespace
{
// The marker text keeps a file that never arrived apart from one that arrived empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// One transfer with what it said.
struct Run {
    // finished is kept apart from ok because a transfer that was refused or ran out of time leaves
    // both false, while one that failed sets finished alone.
    QStringList log;
    QList<QPair<QString, int>> toasts;
    bool ok = false;
    bool finished = false;
};
} // namespace

class TestDeviceTransfer : public QObject
{
    Q_OBJECT
  private slots:
    // Qt Test calls init before and cleanup after each test function, so no test sees the folders
    // or requests of another.
    void init();
    void cleanup();
    void downloadWithImages();
    void downloadWithoutImages();
    void oneFileFails();
    void scriptMarkerFails();
    void redirectIsAFailure();
    void replyPastTimeout();
    void cancelEndsTransfer();
    void unreadableProjectScript();
    void fontsReachTheRuntime();
    void upgradeAllOk();
    void upgradeOneFails();

  private:
    // Each answer pairs a device path with a behaviour, such as a status, a delay or a redirect.
    // Paths without one are accepted and stored under deviceRoot.
    void startService(const std::vector<std::string> &answers = {});
    QString baseUrl() const { return QString("http://%1").arg(QString::fromStdString(service->address())); }
    QList<QJsonObject> records() const;
    QStringList recordedPaths() const;
    void makeProject(bool images);
    Run download(DeviceTransfer *transfer = nullptr);

    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<StandinProcess> service;
    std::unique_ptr<QNetworkAccessManager> network;
    QString projectDir, deviceRoot, recordFile;
};

// Prepares paths only. The service is started by each test, since its answers must be known when
// the process starts.
void TestDeviceTransfer::init()
{
    tmp = std::make_unique<QTemporaryDir>();
    projectDir = tmp->path() + "/proj";
    deviceRoot = tmp->path() + "/device";
    recordFile = tmp->path() + "/requests.jsonl";
    network = std::make_unique<QNetworkAccessManager>();
    // A proxy set on the machine could otherwise catch requests meant for the local service.
    network->setProxy(QNetworkProxy::NoProxy);
}

void TestDeviceTransfer::cleanup()
{
    // The service goes first, since it writes below the temporary folder, and the folder goes
    // last.
    service.reset();
    network.reset();
    tmp.reset();
}

void TestDeviceTransfer::startService(const std::vector<std::string> &answers)
{
    std::vector<std::string> args = {"--root", deviceRoot.toStdString(), "--record", recordFile.toStdString()};
    // The option is repeated for each answer, so a test can give several paths a behaviour of
    // their own.
    for (const std::string &a : answers) {
        args.push_back("--answer");
        args.push_back(a);
    }
    service = std::make_unique<StandinProcess>(UPLOAD_STANDIN_PATH, ownLoopbackAddress(), args, 0);
    // Port 0 means that no service came up. The check ends only this helper, so the test itself
    // goes on and fails at its own checks.
    QVERIFY(service->port() != 0);
}

// The service writes one JSON object per line in the order of the requests, and the tests rely on
// that order. The line break at the end leaves an empty last piece when splitting, which is
// skipped.
QList<QJsonObject> TestDeviceTransfer::records() const
{
    QList<QJsonObject> out;
    for (const QByteArray &line : readFile(recordFile).split('\n'))
        if (!line.isEmpty())
            out.append(QJsonDocument::fromJson(line).object());
    return out;
}

QStringList TestDeviceTransfer::recordedPaths() const
{
    QStringList out;
    for (const QJsonObject &r : records())
        out << r.value("path").toString();
    return out;
}

// Writes four files, or six with images. The first image has a space and a # in its name, which a
// URL cannot carry as they are, and at 70000 bytes its body is long enough to show a cut. The
// second lies in a subfolder, which must be kept on the device.
void TestDeviceTransfer::makeProject(bool images)
{
    writeFile(projectDir + "/project.lua", "return {}\n");
    writeFile(projectDir + "/alarm_config.json", "{\"alarms\":[]}");
    writeFile(projectDir + "/p.tarn", "{\"name\":\"p\"}");
    writeFile(projectDir + "/user_permissions.json", "{}");
    if (images) {
        writeFile(projectDir + "/image/a b#c.png", QByteArray(70000, 'I'));
        writeFile(projectDir + "/image/sub/x.png", "png");
    }
}

// Runs one whole download and returns what it said. A test passes its own transfer only when it
// has to set it up first, as for the timeout; otherwise one is made here and ends with the call.
Run TestDeviceTransfer::download(DeviceTransfer *transfer)
{
    std::unique_ptr<DeviceTransfer> own;
    if (!transfer) {
        own = std::make_unique<DeviceTransfer>(network.get());
        transfer = own.get();
    }
    ProjectData project;
    // The list is built from what is on disk at this moment, so a test writes or removes its files
    // before calling.
    const QList<UploadItem> list = buildDownloadList(projectDir, projectDir + "/p.tarn", project);
    Run run;
    // The lambdas hold a reference to the local run. They are disconnected before returning
    // because a transfer passed in lives on and could emit into a variable that is gone.
    auto c1 = connect(transfer, &DeviceTransfer::logLine, this, [&](const QString &l) { run.log << l; });
    auto c2 = connect(transfer, &DeviceTransfer::toast, this, [&](const QString &t, int type) {
        run.toasts.append({t, type});
    });
    auto c3 = connect(transfer, &DeviceTransfer::finished, this, [&](bool ok) {
        run.ok = ok;
        run.finished = true;
    });
    // The last argument says whether an image folder has to be completed, which decides whether an
    // image marker follows the script marker. When the start is refused no finished signal will
    // come, so the wait is skipped.
    const bool started = transfer->startDownload(list, baseUrl(), folderHasUploadFiles(projectDir + "/image"));
    // The result of the wait is dropped because run.finished already tells whether the end came
    // within 15 seconds.
    if (started)
        (void)QTest::qWaitFor([&] { return run.finished; }, 15000);
    disconnect(c1);
    disconnect(c2);
    disconnect(c3);
    return run;
}

void TestDeviceTransfer::downloadWithImages()
{
    startService();
    makeProject(true);
    const Run run = download();
    QVERIFY(run.ok);
    // Toast type 1 goes with success; the failing tests expect type 3.
    QCOMPARE(run.toasts, (QList<QPair<QString, int>>{{"下装完成", 1}}));
    QCOMPARE(run.log.last(), QString("image 文件夹下装完成，等待板端清理并覆盖旧目录"));
    QCOMPARE(run.log.filter("下装完成").size(), 6 + 1); // six file lines, then the image marker line

    // Every body arrived whole under its full name.
    for (const char *pair :
         {"project.lua|/root/.script_upload/project.lua", "p.tarn|/root/project.tarn",
          "image/a b#c.png|/root/.image_upload/a b#c.png", "image/sub/x.png|/root/.image_upload/sub/x.png"}) {
        // The left part is the path in the project and the right part the path on the device.
        // Scripts and images go to upload folders of their own, and the project file is renamed to
        // project.tarn.
        const QStringList p = QString(pair).split('|');
        QCOMPARE(readFile(deviceRoot + p[1]), readFile(projectDir + "/" + p[0]));
    }
    const QList<QJsonObject> recs = records();
    // Six files and two markers.
    QCOMPARE(recs.size(), 8);
    bool escaped = false;
    for (const QJsonObject &r : recs) {
        QCOMPARE(r.value("method").toString(), QString("PUT"));
        QCOMPARE(r.value("content_type").toString(), QString("application/octet-stream"));
        // The target is the request line as sent, while path is the decoded form. An unescaped #
        // would start a fragment, and the rest of the name would never reach the device.
        escaped |= r.value("target").toString().endsWith("a%20b%23c.png");
    }
    QVERIFY(escaped);
    // The markers come last, script first, and only after every file was answered.
    QCOMPARE(recs[6].value("path").toString(), QString("/root/.script_upload/.ready"));
    QCOMPARE(recs[7].value("path").toString(), QString("/root/.image_upload/.ready"));
    // A marker is an empty file; its arrival is the whole message.
    QCOMPARE(recs[7].value("length").toInt(), 0);
}

// Without an image folder there is one marker only, and the last log line speaks of a restart and
// not of replacing the old image folder.
void TestDeviceTransfer::downloadWithoutImages()
{
    startService();
    makeProject(false);
    const Run run = download();
    QVERIFY(run.ok);
    QCOMPARE(run.log.last(), QString("下装完成，等待板端统一重启"));
    QCOMPARE(recordedPaths().filter(".ready"), QStringList{"/root/.script_upload/.ready"});
    QCOMPARE(run.toasts.size(), 1);
}

// One refused file does not stop the others: of the five files four get a tick and one a cross.
// The marker is held back, because the panel puts the new script in place when the marker arrives
// and would do so with an incomplete set.
void TestDeviceTransfer::oneFileFails()
{
    startService({"/root/alarm_config.json=status:500"});
    makeProject(false);
    writeFile(projectDir + "/screensaver_config.json", "{}");
    const Run run = download();
    QVERIFY(!run.ok);
    QCOMPARE(run.log.filter("  ✓ ").size(), 4);
    QCOMPARE(run.log.filter("  ✗ alarm_config.json 下装失败：").size(), 1);
    QCOMPARE(run.log.last(), QString("下装失败：1 个文件未完成，未发送完成标记"));
    QCOMPARE(run.toasts, (QList<QPair<QString, int>>{{"下装失败", 3}}));
    QVERIFY(recordedPaths().filter(".ready").isEmpty());
}

// All files arrive here and only the script marker is refused. The image marker must then not be
// sent, so the panel does not take over new images alongside the old script.
void TestDeviceTransfer::scriptMarkerFails()
{
    startService({"/root/.script_upload/.ready=status:500"});
    makeProject(true);
    const Run run = download();
    QVERIFY(!run.ok);
    QCOMPARE(run.log.filter("  ✗ script 完成标记失败：").size(), 1);
    QCOMPARE(run.log.last(), QString("下装失败：完成标记未送达"));
    QCOMPARE(run.toasts, (QList<QPair<QString, int>>{{"下装失败", 3}}));
    QVERIFY(!recordedPaths().contains("/root/.image_upload/.ready"));
}

// The redirect is not followed. Status 302 is reported as the failure of that one file, and no
// request other than a PUT reaches the service.
void TestDeviceTransfer::redirectIsAFailure()
{
    startService({"/root/project.tarn=redirect:http://127.0.0.1:1/elsewhere"});
    makeProject(false);
    const Run run = download();
    QVERIFY(!run.ok);
    QCOMPARE(run.log.filter("  ✗ project.tarn 下装失败：设备回复状态 302").size(), 1);
    for (const QJsonObject &r : records())
        QCOMPARE(r.value("method").toString(), QString("PUT"));
    QVERIFY(recordedPaths().filter(".ready").isEmpty());
}

// The answer takes 4000 ms and the limit is 400 ms, so the timeout ends the wait long before the
// reply. It is set before the download starts.
void TestDeviceTransfer::replyPastTimeout()
{
    startService({"/root/project.tarn=delay:4000"});
    makeProject(false);
    DeviceTransfer transfer(network.get());
    transfer.setTimeoutMs(400);
    const Run run = download(&transfer);
    QVERIFY(!run.ok);
    QCOMPARE(run.log.filter("  ✗ project.tarn 下装失败：传输超时").size(), 1);
    QCOMPARE(run.log.last(), QString("下装失败：1 个文件未完成，未发送完成标记"));
}

// The delayed answer holds back one of four files, so the transfer is still running when it is
// cancelled. This test starts the transfer itself because download() waits for the end.
void TestDeviceTransfer::cancelEndsTransfer()
{
    startService({"/root/project.tarn=delay:3000"});
    makeProject(false);
    DeviceTransfer transfer(network.get());
    ProjectData project;
    QSignalSpy finished(&transfer, &DeviceTransfer::finished);
    QSignalSpy lines(&transfer, &DeviceTransfer::logLine);
    const QList<UploadItem> list = buildDownloadList(projectDir, projectDir + "/p.tarn", project);
    QVERIFY(transfer.startDownload(list, baseUrl(), false));
    // A second transfer waits for none: it is refused while this one runs.
    QVERIFY(!transfer.startUpgrade(list, baseUrl()));
    QTRY_COMPARE_WITH_TIMEOUT(lines.size(), 1 + 3, 10000); // the start line and three answered files
    QVERIFY(transfer.isBusy());
    transfer.cancel();
    // The count is checked without returning to the event loop, so cancel() must emit finished
    // before it returns.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(lines.last().first().toString(), QString("传输已取消"));
    QVERIFY(!transfer.isBusy());
    // Gives requests that were cut off time to report back. Their late answers must not produce a
    // second finished signal.
    QTest::qWait(200);
    QCOMPARE(finished.size(), 1);
    QVERIFY(recordedPaths().filter(".ready").isEmpty());
}

// A folder under the name project.lua makes the path exist but impossible to read as a file. The
// failure is noticed before sending, so no request for it is recorded, and it counts as one
// unfinished file.
void TestDeviceTransfer::unreadableProjectScript()
{
    startService();
    makeProject(false);
    QFile::remove(projectDir + "/project.lua");
    QDir().mkpath(projectDir + "/project.lua");
    const Run run = download();
    QVERIFY(!run.ok);
    QVERIFY(run.log.contains("  ✗ 无法读取 project.lua"));
    QCOMPARE(run.log.last(), QString("下装失败：1 个文件未完成，未发送完成标记"));
    QVERIFY(!recordedPaths().contains("/root/.script_upload/project.lua"));
}

// The project's default font and an imported one arrive in /root/fonts, where the panel's runtime,
// upgraded from the same project and running the downloaded project.lua from /root, finds them.
void TestDeviceTransfer::fontsReachTheRuntime()
{
    // The project is filled in completely before it is saved, because the compiler reads p.tarn
    // from disk and not this object. The compiled project.lua must exist before download() builds
    // its list.
    startService();
    ProjectData project;
    project.target.width = 320;
    project.target.height = 120;
    ensureBuiltinVariables(project);
    QString error;
    QVERIFY(QDir().mkpath(projectDir));
    QVERIFY(deployLuaRuntimeFromProgramDir(projectDir, QStringLiteral(TARN_PROGRAM_DIR), &error));
    QVERIFY(installDefaultFont(project, projectDir, QStringLiteral(TARN_PROGRAM_DIR)));
    QString imported;
    QVERIFY2(importFontFile(projectDir, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", &imported, &error),
             qPrintable(error));
    ScreenData page;
    page.id = page.name = QStringLiteral("main");
    WidgetInstance label = placedWidget("lbl", "lv_label_basic", 10, 10, 200, 30);
    // Chinese and Latin characters together make the label need a font that covers both.
    label.properties["text"] = QStringLiteral("液位 Tank");
    page.widgets = {label};
    project.screens = {page};
    QVERIFY(saveProjectFile(project, projectDir + "/p.tarn", &error));
    QVERIFY2(compileProjectFile(projectDir + "/p.tarn", projectDir + "/project.lua", &error), qPrintable(error));

    QVERIFY(download().ok);
    // The imported name is relative to the project folder, like the first one, so the same string
    // gives the path on both sides.
    for (const QString &font : {QStringLiteral("fonts/YaHei.ttf"), imported}) {
        QVERIFY2(recordedPaths().contains("/root/" + font), qPrintable(recordedPaths().join('\n')));
        QCOMPARE(readFile(deviceRoot + "/root/" + font), readFile(projectDir + "/" + font));
    }
    // The panel's runtime (what a firmware upgrade puts in /root; its fonts are the downloaded
    // ones), and what the panel does on the script marker: the new script takes its place there.
    const QString root = deviceRoot + "/root";
    for (const QString &file : allFiles(projectDir)) {
        const QString target = root + "/" + file;
        // Fonts are left out on purpose, so a font that was not downloaded stays missing and shows
        // up below. Files that did arrive are not replaced either.
        if (!file.startsWith("fonts/") && !QFileInfo::exists(target))
            QVERIFY(writeTestFile(target, readTestFile(projectDir + "/" + file)));
    }
    // The loop above has just put the project's own project.lua here, and QFile::copy does not
    // overwrite, so it has to go first. The script that runs is then the downloaded one.
    QFile::remove(root + "/project.lua");
    QVERIFY(QFile::copy(root + "/.script_upload/project.lua", root + "/project.lua"));
    // Capturing starts before LVGL and the runtime, so messages from their start are included.
    StdoutCapture capture;
    lv_init();
    lv_display_t *display = lv_test_display_create(320, 120, LV_COLOR_FORMAT_ARGB8888);
    lua_State *L = lvgl_lua_runtime_create_state();
    const int rc = lvgl_lua_runtime_run_script(L, QFile::encodeName(root + "/project.lua").constData(), "panel");
    // Asks for the default font, with no file named, while the Lua state is still open.
    const lv_font_t *font = lvgl_lua_font_get(nullptr, 16);
    lua_close(L);
    lv_display_delete(display);
    lv_deinit();
    const QByteArray output = capture.text();
    // The checks wait until everything is closed. A failing check returns from the function at
    // once and would otherwise leave LVGL running for the next test.
    QCOMPARE(rc, 0);
    QVERIFY2(!output.contains("project font"), output.constData());
    // A built-in font would mean that the runtime fell back and did not use the file from the
    // fonts folder.
    QVERIFY(!lv_font_is_builtin(font));
    // These settings belong to the process and outlast the Lua state, so they are put back for the
    // tests that follow.
    lvgl_lua_set_font_root(nullptr);
    lvgl_lua_set_default_font_file(nullptr, 16);
    set_current_ttf_font(nullptr);
}

void TestDeviceTransfer::upgradeAllOk()
{
    startService();
    // Each file contains its own relative path, so a file stored in the wrong place would show in
    // its content.
    for (const char *f : {"common/c.lua", "widgets/w/b.lua", "runtime.lua", "libBrindleHmi.so"})
        writeFile(projectDir + "/" + f, f);
    QStringList skipped;
    const QList<UploadItem> list = buildFirmwareList(projectDir, &skipped);
    DeviceTransfer transfer(network.get());
    QSignalSpy finished(&transfer, &DeviceTransfer::finished);
    QSignalSpy toasts(&transfer, &DeviceTransfer::toast);
    QVERIFY(transfer.startUpgrade(list, baseUrl()));
    // Waits for the signal with a limit of 15 seconds; the spies were attached before the start,
    // so nothing emitted early is lost.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    QVERIFY(finished.first().first().toBool());
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().first().toString(), QString("固件升级完成"));
    QCOMPARE(readFile(deviceRoot + "/root/widgets/w/b.lua"), QByteArray("widgets/w/b.lua"));
    // Four files and nothing more: an upgrade sends no markers, unlike a download.
    QCOMPARE(records().size(), 4);
    QVERIFY(recordedPaths().filter(".ready").isEmpty());
}

void TestDeviceTransfer::upgradeOneFails()
{
    // The service closes the connection for this file, so the failure comes without any status to
    // report.
    startService({"/root/runtime.lua=close"});
    for (const char *f : {"common/c.lua", "runtime.lua", "manifest.lua"})
        writeFile(projectDir + "/" + f, "x");
    const QList<UploadItem> list = buildFirmwareList(projectDir, nullptr);
    DeviceTransfer transfer(network.get());
    QStringList log;
    // Connected before the start, so the log also holds lines emitted during startUpgrade.
    connect(&transfer, &DeviceTransfer::logLine, this, [&](const QString &l) { log << l; });
    QSignalSpy finished(&transfer, &DeviceTransfer::finished);
    QSignalSpy toasts(&transfer, &DeviceTransfer::toast);
    QVERIFY(transfer.startUpgrade(list, baseUrl()));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    QVERIFY(!finished.first().first().toBool());
    QCOMPARE(log.filter("  ✗ runtime.lua 升级失败：").size(), 1);
    // The two other files do not save the upgrade: a single unfinished file makes the whole result
    // a failure.
    QCOMPARE(log.last(), QString("固件升级失败：1 个文件未完成"));
    QCOMPARE(toasts.first().first().toString(), QString("固件升级失败"));
    QCOMPARE(toasts.first().at(1).toInt(), 3);
}

QTEST_GUILESS_MAIN(TestDeviceTransfer)
#include "tst_devicetransfer.moc"
