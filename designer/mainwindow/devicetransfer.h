#pragma once

#include "model/uploadlist.h"

#include <QList>
#include <QObject>
#include <QString>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

// One transfer to a panel's upload service at a time: a project download (files, then the script
// marker, then the image marker when the list holds images) or a firmware upgrade (files only).
// Every file is one PUT whose body streams from the open file; all requests start at once. A file
// that cannot be read, a transport error, a time-out without progress, a redirect or any status
// outside 2xx fail that file, and a failed download sends no marker. Progress and the outcome go
// out as log lines and one toast; finished reports the truth. GUI thread only.
class DeviceTransfer : public QObject
{
    Q_OBJECT
  public:
    explicit DeviceTransfer(QNetworkAccessManager *network, QObject *parent = nullptr);
    ~DeviceTransfer() override;

    bool isBusy() const { return busy; }
    // Milliseconds a request may go without progress before it fails; 30000 by default.
    void setTimeoutMs(int ms) { timeout = ms; }
    int timeoutMs() const { return timeout; }

    // False, and nothing sent, while another transfer runs.
    bool startDownload(const QList<UploadItem> &items, const QString &baseUrl, bool hasImages);
    bool startUpgrade(const QList<UploadItem> &items, const QString &baseUrl);
    // Ends the running transfer at once: pending requests are aborted and no marker follows.
    void cancel();

  signals:
    void logLine(const QString &line);
    // type as NotificationToast::Type (1 success, 3 error).
    void toast(const QString &text, int type);
    void busyChanged(bool busy);
    void finished(bool ok);

  private:
    enum class Kind { Download, Upgrade };

    bool start(Kind kind, const QList<UploadItem> &items, const QString &baseUrl, bool hasImages);
    QNetworkReply *put(const QString &remotePath, QIODevice *body);
    QString failure(QNetworkReply *reply) const;
    void onFileFinished(QNetworkReply *reply, const QString &displayName);
    void onFilesDone();
    void onMarkerFinished(QNetworkReply *reply, bool image);
    void finish(bool ok, const QString &line, const QString &toastText);
    void dropPending();

    QNetworkAccessManager *network;
    QList<QNetworkReply *> pending;
    Kind kind = Kind::Download;
    QString base;
    int timeout = 30000;
    int total = 0;
    int done = 0;
    int failed = 0;
    bool images = false;
    bool busy = false;
};
