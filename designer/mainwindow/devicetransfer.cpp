/*
 * Sends local files to a device as HTTP PUTs and reports through signals. start() resets the
 * counters and issues the requests, and each awaited reply comes back to onFileFinished(). When
 * done reaches total, onFilesDone() ends the transfer or sends the script marker, which
 * onMarkerFinished() follows with the image marker if there are images. The pending list holds the
 * replies still awaited, so that cancel() and the destructor can drop them.
 */
#include "mainwindow/devicetransfer.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace
{
const int ToastSuccess = 1;
const int ToastWarning = 2;
const int ToastError = 3;
const int ToastMs = 3000;
} // namespace

DeviceTransfer::DeviceTransfer(QNetworkAccessManager *network, QObject *parent) : QObject(parent), network(network) {}

DeviceTransfer::~DeviceTransfer()
{
    dropPending();
}

bool DeviceTransfer::startDownload(const QList<UploadItem> &items, const QString &baseUrl, bool hasImages)
{
    return start(Kind::Download, items, baseUrl, hasImages);
}

bool DeviceTransfer::startUpgrade(const QList<UploadItem> &items, const QString &baseUrl)
{
    return start(Kind::Upgrade, items, baseUrl, false);
}

bool DeviceTransfer::start(Kind k, const QList<UploadItem> &items, const QString &baseUrl, bool hasImages)
{
    if (busy)
        return false;
    kind = k;
    base = baseUrl;
    images = hasImages;
    total = int(items.size());
    done = 0;
    failed = 0;
    busy = true;
    emit busyChanged(true);
    emit logLine(kind == Kind::Download ? tr("开始下装 %1 个文件 → %2 ...").arg(total).arg(base)
                                        : tr("开始固件升级，共 %1 个文件 → %2").arg(total).arg(base));
    for (const UploadItem &item : items) {
        // A link could point anywhere on this machine, so it is never opened.
        auto *file = new QFile(item.localPath);
        const QFileInfo info(item.localPath);
        if (info.isSymLink() || !info.isFile() || !file->open(QIODevice::ReadOnly)) {
            delete file;
            emit logLine(kind == Kind::Download ? tr("  ✗ 无法读取 %1").arg(item.displayName)
                                                : tr("  ✗ 无法读取：%1").arg(item.displayName));
            // An unreadable file counts as done as well as failed, or done would never reach
            // total. With 3 files of which 1 is unreadable, done is 1 after the loop and the two
            // replies bring it to 3.
            ++failed;
            ++done;
            continue;
        }
        QNetworkReply *reply = put(item.remotePath, file);
        // The body is read while the request is being sent, so the file must live as long as the
        // reply; as its child it is deleted with it.
        file->setParent(reply);
        const QString name = item.displayName;
        connect(reply, &QNetworkReply::finished, this, [this, reply, name] { onFileFinished(reply, name); });
    }
    // Covers the case where no request was issued and no reply will call onFilesDone(): an empty
    // list, or a list with only unreadable files.
    if (done == total)
        onFilesDone();
    return true;
}

QNetworkReply *DeviceTransfer::put(const QString &remotePath, QIODevice *body)
{
    // The URL is taken as already percent-encoded; strict mode makes a malformed one invalid
    // instead of repairing it.
    QNetworkRequest request(QUrl::fromEncoded(uploadUrl(base, remotePath).toLatin1(), QUrl::StrictMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    // A redirect could send the project elsewhere; it is reported as a failure instead.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeout);
    // A null body gives an empty PUT, which is how the markers are sent.
    QNetworkReply *reply = body ? network->put(request, body) : network->put(request, QByteArray());
    pending.append(reply);
    return reply;
}

QString DeviceTransfer::failure(QNetworkReply *reply) const
{
    // Qt reports an expired transfer timeout as a cancelled operation. A cancel() is not mistaken
    // for one, because dropPending() disconnects the reply first.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return tr("传输超时（%1 秒无进展）").arg(timeout / 1000.0);
    if (reply->error() != QNetworkReply::NoError)
        return reply->errorString();
    // With manual redirects a 302 arrives without a network error, so this check is what fails it.
    // A missing status reads as 0 and fails too.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return tr("设备回复状态 %1").arg(status);
    return QString();
}

void DeviceTransfer::onFileFinished(QNetworkReply *reply, const QString &displayName)
{
    pending.removeOne(reply);
    // Deleted later, not now, because this runs inside the reply's own signal and failure() still
    // reads it.
    reply->deleteLater();
    const QString error = failure(reply);
    if (!error.isEmpty()) {
        ++failed;
        emit logLine(kind == Kind::Download ? tr("  ✗ %1 下装失败：%2").arg(displayName, error)
                                            : tr("  ✗ %1 升级失败：%2").arg(displayName, error));
    } else {
        emit logLine(kind == Kind::Download ? tr("  ✓ %1 下装完成").arg(displayName)
                                            : tr("  ✓ %1 升级完成").arg(displayName));
    }
    if (++done == total)
        onFilesDone();
}

void DeviceTransfer::onFilesDone()
{
    if (kind == Kind::Upgrade) {
        if (failed)
            finish(false, tr("固件升级失败：%1 个文件未完成", nullptr, int(failed)).arg(failed), tr("固件升级失败"));
        else
            finish(true, QString(), tr("固件升级完成"));
        return;
    }
    if (failed) {
        finish(false, tr("下装失败：%1 个文件未完成，未发送完成标记", nullptr, int(failed)).arg(failed), tr("下装失败"));
        return;
    }
    QNetworkReply *reply = put(QStringLiteral("/root/.script_upload/.ready"), nullptr);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onMarkerFinished(reply, false); });
}

void DeviceTransfer::onMarkerFinished(QNetworkReply *reply, bool image)
{
    pending.removeOne(reply);
    reply->deleteLater();
    const QString error = failure(reply);
    if (!error.isEmpty()) {
        emit logLine(image ? tr("  ✗ image 完成标记失败：%1").arg(error)
                           : tr("  ✗ script 完成标记失败：%1").arg(error));
        // The device acts only on a marker that arrived, so the next one would mean nothing.
        finish(false, tr("下装失败：完成标记未送达"), tr("下装失败"));
        return;
    }
    if (!image && images) {
        QNetworkReply *next = put(QStringLiteral("/root/.image_upload/.ready"), nullptr);
        connect(next, &QNetworkReply::finished, this, [this, next] { onMarkerFinished(next, true); });
        return;
    }
    finish(true, image ? tr("image 文件夹下装完成，等待板端清理并覆盖旧目录") : tr("下装完成，等待板端统一重启"),
           tr("下装完成"));
}

void DeviceTransfer::finish(bool ok, const QString &line, const QString &toastText)
{
    // Cleared before the signals go out, so a slot that asks isBusy() gets false.
    busy = false;
    if (!line.isEmpty())
        emit logLine(line);
    emit toast(toastText, ok ? ToastSuccess : ToastError);
    emit busyChanged(false);
    emit finished(ok);
}

void DeviceTransfer::cancel()
{
    if (!busy)
        return;
    dropPending();
    busy = false;
    emit logLine(tr("传输已取消"));
    emit toast(tr("传输已取消"), ToastWarning);
    emit busyChanged(false);
    emit finished(false);
}

void DeviceTransfer::dropPending()
{
    const QList<QNetworkReply *> replies = pending;
    pending.clear();
    for (QNetworkReply *reply : replies) {
        // abort() emits finished, so the connection is cut first; otherwise the dropped reply
        // would be counted as a failed file and could end the transfer a second time.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}
