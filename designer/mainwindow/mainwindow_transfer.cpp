// Project download and firmware upgrade: the window asks, builds the list and hands it to its
// one DeviceTransfer, whose lines and toasts it shows.
#include "mainwindow/devicetransfer.h"
#include "mainwindow/mainwindow.h"
#include "model/uploadlist.h"

#include "foundation/notificationtoast.h"
#include "foundation/prompts.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QPushButton>

void MainWindow::connectDeviceTransfer()
{
    transfer = new DeviceTransfer(networkManager, this);
    connect(transfer, &DeviceTransfer::logLine, this, &MainWindow::appendLog);
    connect(transfer, &DeviceTransfer::toast, this,
            [this](const QString &text, int type) { NotificationToast::showToast(this, text, type, 3000); });
    if (cancelTransferButton) {
        connect(transfer, &DeviceTransfer::busyChanged, cancelTransferButton, &QWidget::setVisible);
        connect(cancelTransferButton, &QPushButton::clicked, transfer, &DeviceTransfer::cancel);
    }
}

// What a download and an upgrade share before they build a list: an open, saved project, no
// transfer running, the user's yes and a valid device address.
bool MainWindow::prepareDeviceTransfer(const QString &title, const QString &question, const QString &acceptText,
                                       QMessageBox::ButtonRole acceptRole, QString *baseUrl)
{
    commitPendingEdits();
    if (!projectOpen || projectPath.isEmpty()) {
        Prompts::warning(this, title, tr("请先打开一个工程！"));
        return false;
    }
    if (transfer->isBusy()) {
        Prompts::information(this, title, tr("已有传输正在进行。"));
        return false;
    }
    if (!Prompts::confirm(this, title, question, acceptText, acceptRole, tr("取消")))
        return false;
    QString error;
    if (!::deviceBaseUrl(project.dataClient.server, deviceBaseUrl, baseUrl, &error)) {
        Prompts::warning(this, title, error);
        return false;
    }
    return true;
}

void MainWindow::onUpload()
{
    const QString title = tr("下装");
    QString baseUrl;
    if (!prepareDeviceTransfer(title, tr("请选择下装："), tr("下装工程"), QMessageBox::ActionRole, &baseUrl))
        return;
    appendLog(tr("下装前自动编译工程..."));
    // An old project.lua must not go out in place of one that failed to build.
    if (!onCompileProject()) {
        appendLog(tr("下装已停止：编译失败"));
        return;
    }
    const QDir dir = QFileInfo(projectPath).absoluteDir();
    if (!QFileInfo::exists(dir.absoluteFilePath(QStringLiteral("project.lua")))) {
        Prompts::warning(this, title, tr("工程目录下未找到 project.lua 文件！\n请先编译工程。"));
        return;
    }
    const QList<UploadItem> items = buildDownloadList(dir.absolutePath(), projectPath, project);
    transfer->startDownload(items, baseUrl, folderHasUploadFiles(dir.absoluteFilePath(QStringLiteral("image"))));
}

void MainWindow::onFirmwareUpgrade()
{
    const QString title = tr("固件升级");
    QString baseUrl;
    if (!prepareDeviceTransfer(title, tr("是否开始升级？"), tr("开始升级"), QMessageBox::AcceptRole, &baseUrl))
        return;
    QStringList skipped;
    const QList<UploadItem> items = buildFirmwareList(QFileInfo(projectPath).absolutePath(), &skipped);
    for (const QString &line : std::as_const(skipped))
        appendLog(line);
    if (items.isEmpty()) {
        Prompts::warning(this, title, tr("工程目录下未找到可升级的文件，请先编译工程。"));
        return;
    }
    transfer->startUpgrade(items, baseUrl);
}
