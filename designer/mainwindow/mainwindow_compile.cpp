// Compile, simulator run and the binding preview sample.
#include "model/bindingsample.h"
#include "mainwindow/mainwindow.h"
#include "model/projectutils.h"
#include "model/simulatorcommand.h"

#include "foundation/notificationtoast.h"
#include "foundation/programenvironment.h"
#include "foundation/prompts.h"
#include "model/compileprojectfile.h"
#include "model/datavariable.h"
#include "model/projectfile.h"

#include <QDebug>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QTimer>

namespace
{
// In milliseconds. onStopRun waits this long after terminate() and again after kill(), so a
// simulator that ignores both is reported after about 6 seconds.
const int ProcessWaitMs = 3000;

enum class BuildStep { Done, Save, Deploy, Compile };

// Save, deploy and generate, the steps compile, start and the sample share; the step that
// failed, with its error.
BuildStep buildProjectFolder(const ProjectData &project, const QString &projectPath, QString *error)
{
    const QString dir = QFileInfo(projectPath).absolutePath();
    const QString programDir = ProgramEnvironment::programDir();
    // The save comes first because the compile step is given the path and not the record, so it
    // depends on the file on disk. A failure ends the sequence, so a later step cannot overwrite
    // the error text of an earlier one.
    if (!saveProjectFile(project, projectPath, error))
        return BuildStep::Save;
    if (!deployLuaRuntimeFromProgramDir(dir, programDir, error) ||
        !deployWebMirrorPage(dir, project.webmirror, programDir, error))
        return BuildStep::Deploy;
    if (!compileProjectFile(projectPath, QDir(dir).absoluteFilePath(generatedLuaFileName()), error))
        return BuildStep::Compile;
    return BuildStep::Done;
}
} // namespace

// Returns true only when the project folder is saved, deployed and compiled. Otherwise the user
// has already been told why, so callers return without a message of their own.
bool MainWindow::prepareRun(const QString &title, const QString &unsavedText)
{
    if (!projectOpen) {
        Prompts::information(this, title, tr("请先打开或新建一个工程。"));
        return false;
    }
    if (projectPath.isEmpty()) {
        Prompts::information(this, title, unsavedText);
        return false;
    }
    // Both calls must come before the build: buildProjectFolder takes the project record as it
    // stands, so edits not yet in the record would be left out of the saved file and the Lua.
    commitPendingEdits();
    syncScenesToProject();
    QString error;
    const BuildStep step = buildProjectFolder(project, projectPath, &error);
    // Every later step runs on a project file that was written.
    if (step != BuildStep::Save)
        markProjectSaved();
    switch (step) {
    case BuildStep::Done:
        return true;
    case BuildStep::Save:
        Prompts::warning(this, title, tr("保存工程失败：%1").arg(error));
        break;
    case BuildStep::Deploy:
        Prompts::warning(this, title, tr("部署运行时失败：%1").arg(error));
        break;
    case BuildStep::Compile:
        Prompts::warning(this, title, tr("编译为 Lua 失败：%1").arg(error));
        break;
    }
    return false;
}

bool MainWindow::onCompileProject()
{
    if (!prepareRun(tr("启动编译"), tr("当前工程尚未保存，请先保存到工程目录后再启动编译。")))
        return false;
    NotificationToast::showToast(this, tr("编译完成，共 %n 个画面", nullptr, int(project.screens.size())),
                                 NotificationToast::Success, 3000);
    return true;
}

QString MainWindow::simulatorProgram() const
{
    if (!simulatorProgramOverride.isEmpty())
        return simulatorProgramOverride;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("FenTarnSimulator"));
}

void MainWindow::onStartSimulate()
{
    const QString title = tr("启动仿真");
    // Checked first, so a running simulator's project is not rewritten under it.
    if (simulatorProcess && simulatorProcess->state() != QProcess::NotRunning) {
        Prompts::information(this, title, tr("仿真器已在运行。"));
        return;
    }
    if (!prepareRun(title, tr("当前工程尚未保存，请先保存到工程目录后再启动仿真。")))
        return;
    const QString program = simulatorProgram();
    // Checked after prepareRun, so a missing simulator still leaves the project saved and
    // compiled. A folder of that name does not pass isFile().
    if (!QFileInfo(program).isFile()) {
        Prompts::warning(this, title, tr("未找到仿真器可执行文件：%1").arg(program));
        return;
    }
    const QStringList arguments = simulatorArguments(project, projectPath);
    // One process object serves every run of this window, and its signals are connected here once.
    // Connecting them at each start would report the second run's start and exit twice.
    if (!simulatorProcess) {
        simulatorProcess = new QProcess(this);
        simulatorProcess->setProcessChannelMode(QProcess::SeparateChannels);
        connect(simulatorProcess, &QProcess::readyReadStandardOutput, this, [this] {
            appendSimulatorOutput(tr("输出"), simulatorProcess->readAllStandardOutput(), &simulatorStdout);
        });
        connect(simulatorProcess, &QProcess::readyReadStandardError, this, [this] {
            appendSimulatorOutput(tr("错误"), simulatorProcess->readAllStandardError(), &simulatorStderr);
        });
        connect(simulatorProcess, &QProcess::finished, this, &MainWindow::onSimulatorFinished);
        // Started and failed are reported as they happen: the window never waits for the process.
        connect(simulatorProcess, &QProcess::started, this, [this] {
            // Read back from the process, because the lambda outlives the local variables of
            // onStartSimulate. value() gives an empty string past the end of a shorter list, where
            // at() would be out of range.
            const QStringList arguments = simulatorProcess->arguments();
            appendLog(tr("仿真器已启动：%1").arg(simulatorProcess->program()));
            appendLog(tr("启动参数：%0 %1 %2 %3 %4 %5")
                          .arg(arguments.value(0), arguments.value(1), arguments.value(2), arguments.value(3),
                               arguments.value(4), arguments.value(5)));
        });
        connect(simulatorProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            // QProcess emits finished() after a crash, so onSimulatorFinished reports that case.
            // After FailedToStart there is no finished(), so the output is drained and flushed
            // here instead.
            if (error != QProcess::FailedToStart)
                return;
            appendSimulatorOutput(tr("输出"), simulatorProcess->readAllStandardOutput(), &simulatorStdout);
            appendSimulatorOutput(tr("错误"), simulatorProcess->readAllStandardError(), &simulatorStderr);
            flushSimulatorOutput(tr("输出"), &simulatorStdout);
            flushSimulatorOutput(tr("错误"), &simulatorStderr);
            Prompts::warning(this, tr("启动仿真"),
                             tr("无法启动仿真器：%1\n%2").arg(simulatorProcess->program(), simulatorProcess->errorString()));
        });
    }
    // No process is running at this point, so the splitters can drop what an earlier run left.
    // Otherwise half a line from that run could be joined to the first line of this one.
    simulatorStdout.reset();
    simulatorStderr.reset();
    simulatorStopping = false;
    if (logDock) {
        logDock->show();
        logDock->raise();
    }
    // The simulator runs in the folder buildProjectFolder has just filled, so its relative paths
    // resolve there.
    simulatorProcess->setWorkingDirectory(QFileInfo(projectPath).absolutePath());
    simulatorProcess->start(program, arguments, QIODevice::ReadWrite);
}

void MainWindow::onStartRun()
{
    onStartSimulate();
}

void MainWindow::onStopRun()
{
    if (!simulatorProcess || simulatorProcess->state() == QProcess::NotRunning) {
        appendLog(tr("仿真器未运行"));
        return;
    }
    // A repeated stop is ignored until onSimulatorFinished or the last timer below clears the
    // flag.
    if (simulatorStopping)
        return;
    appendLog(tr("正在停止仿真器..."));
    simulatorStopping = true;
    // Numbers this stop so that its timers can tell it from a later one. If stop 1 ends the
    // process after 1 second and a new run is stopped at 2 seconds as stop 2, the first timer
    // fires at 3 seconds, sees 1 against 2 and leaves the new run its full wait.
    const int step = ++simulatorStopStep;
    simulatorProcess->terminate();
    // Asked to end, then ended by force, then reported: each step after its own wait, off the event loop.
    QTimer::singleShot(ProcessWaitMs, this, [this, step] {
        if (!simulatorStopping || step != simulatorStopStep || simulatorProcess->state() == QProcess::NotRunning)
            return;
        appendLog(tr("仿真器未响应，正在强制结束..."));
        simulatorProcess->kill();
        QTimer::singleShot(ProcessWaitMs, this, [this, step] {
            if (!simulatorStopping || step != simulatorStopStep || simulatorProcess->state() == QProcess::NotRunning)
                return;
            // Clearing the flag lets the user try to stop the same process again.
            simulatorStopping = false;
            Prompts::warning(this, tr("停止运行"), tr("无法停止仿真器：%1").arg(simulatorProcess->errorString()));
        });
    });
}

void MainWindow::appendSimulatorOutput(const QString &channel, const QByteArray &data, ProcessOutputSplitter *splitter)
{
    if (!splitter)
        return;
    // One block of data may complete no line or several; pending text is written later by
    // flushSimulatorOutput. The address of the splitter, not the translated channel label, tells
    // which stream a line came from.
    for (const QString &line : splitter->feed(data))
        logSimulatorLine(channel, line, splitter == &simulatorStderr);
}

void MainWindow::flushSimulatorOutput(const QString &channel, ProcessOutputSplitter *splitter)
{
    // Call this after the last appendSimulatorOutput for the stream: the pending text is logged as
    // a line of its own, so data that came later would be cut off from it.
    if (splitter && splitter->hasPending())
        logSimulatorLine(channel, splitter->flush(), splitter == &simulatorStderr);
}

void MainWindow::logSimulatorLine(const QString &channel, const QString &line, bool fromStandardError)
{
    switch (simulatorLineKind(line, fromStandardError)) {
    case SimulatorLineKind::Debug:
        qDebug().noquote() << QStringLiteral("simulator:") << line;
        return;
    case SimulatorLineKind::Output:
        // A standard error line that is classed as Output takes the output label (输出) instead of
        // the error label (错误) its channel carries.
        appendLog(tr("仿真器%1：%2").arg(fromStandardError ? tr("输出") : channel, line));
        return;
    case SimulatorLineKind::Error:
        appendLog(tr("仿真器%1：%2").arg(channel, line));
        return;
    }
}

void MainWindow::onSimulatorFinished(int exitCode, QProcess::ExitStatus status)
{
    // Both streams are drained before they are flushed, and the exit line comes after them, so the
    // log shows the run's remaining output above its exit code.
    appendSimulatorOutput(tr("输出"), simulatorProcess->readAllStandardOutput(), &simulatorStdout);
    appendSimulatorOutput(tr("错误"), simulatorProcess->readAllStandardError(), &simulatorStderr);
    flushSimulatorOutput(tr("输出"), &simulatorStdout);
    flushSimulatorOutput(tr("错误"), &simulatorStderr);
    appendLog(tr("仿真器已退出，退出码：%1，状态：%2")
                  .arg(exitCode)
                  .arg(status == QProcess::CrashExit ? tr("异常退出") : tr("正常退出")));
    if (simulatorStopping) {
        simulatorStopping = false;
        appendLog(tr("仿真器已停止"));
    }
}

void MainWindow::onNewBindingPreviewSample()
{
    if (projectOpen && !maybeSave())
        return;
    // The dialog opens in the open project's folder, as the other file dialogs do.
    const QString start = projectPath.isEmpty() ? QString() : QFileInfo(projectPath).absolutePath();
    const QString parent = Prompts::handler()->getExistingDirectory(this, tr("选择样例保存目录"), start);
    if (parent.isEmpty())
        return;
    const QDir parentDir(parent);
    const QString base = QStringLiteral("BindingPreviewSample");
    QString name = base;
    // Takes the first free name; a file of that name counts as taken too. With
    // BindingPreviewSample and BindingPreviewSample_2 present, n = 2 gives the second name, n = 3
    // gives BindingPreviewSample_3 and the loop ends there.
    for (int n = 2; parentDir.exists(name); ++n)
        name = QStringLiteral("%1_%2").arg(base).arg(n);
    const QString folder = parentDir.absoluteFilePath(name);
    const QString title = tr("创建样例失败");
    if (!parentDir.mkdir(name)) {
        Prompts::warning(this, title, tr("无法创建工程目录：%1").arg(folder));
        return;
    }
    // The sample is built in a record of its own and becomes the window's only once its folder
    // is whole, so a failed save, deploy or compile leaves the window and its record as they were.
    ProjectData sample;
    sample.id = newUuidText();
    sample.createdAt = ProgramEnvironment::now().toString(Qt::ISODate);
    ScreenData page;
    page.id = newUuidText();
    page.order = 0;
    sample.screens.append(page);
    ensureBuiltinVariablesIfProject(&sample);
    fillBindingPreviewSample(sample, name);
    const QString path = QDir(folder).absoluteFilePath(ensureProjectFileSuffix(name));
    // Receives the record as well as the folder, so it runs before buildProjectFolder writes the
    // record to disk.
    installDefaultFont(sample, folder, ProgramEnvironment::programDir());
    sample.updatedAt = ProgramEnvironment::now().toString(Qt::ISODate);
    QString error;
    switch (buildProjectFolder(sample, path, &error)) {
    case BuildStep::Done:
        break;
    case BuildStep::Save:
        Prompts::warning(this, title, tr("保存工程失败：%1").arg(error));
        return;
    case BuildStep::Deploy:
        Prompts::warning(this, title, tr("部署运行时失败：%1").arg(error));
        return;
    case BuildStep::Compile:
        Prompts::warning(this, title, tr("编译 Lua 失败：%1").arg(error));
        return;
    }
    // loadProjectIntoUi takes no arguments and has to work from the window's members, so the
    // record and its path are set before it runs.
    project = sample;
    projectPath = path;
    addRecentProject(path);
    loadProjectIntoUi();
    setProjectOpen(true);
    appendLog(tr("端到端样例已创建：%1。按 F5 可预览运行。").arg(path));
}

void MainWindow::connectRunCommands()
{
    // The actions must exist before this runs, and it must run once: a second call would connect
    // each action again and run its command twice per click.
    connect(compileProjectAction, &QAction::triggered, this, &MainWindow::onCompileProject);
    connect(startRunAction, &QAction::triggered, this, &MainWindow::onStartRun);
    connect(stopRunAction, &QAction::triggered, this, &MainWindow::onStopRun);
    connect(uploadAction, &QAction::triggered, this, &MainWindow::onUpload);
    connect(firmwareUpgradeAction, &QAction::triggered, this, &MainWindow::onFirmwareUpgrade);
    connect(newBindingSampleAction, &QAction::triggered, this, &MainWindow::onNewBindingPreviewSample);
    connectDeviceTransfer();
}
