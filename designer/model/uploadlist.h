#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct ProjectData;

// One file sent to a panel's upload service.
struct UploadItem {
    QString localPath;   // absolute path of the local file
    QString remotePath;  // absolute path on the device
    QString displayName; // shown in the log lines

    bool operator==(const UploadItem &o) const
    {
        return localPath == o.localPath && remotePath == o.remotePath && displayName == o.displayName;
    }
};

// Appends the file name of projectDir as { path, "/root/" + name, name } when it is a regular
// file; a missing file adds nothing.
void appendRootFileIfExists(QList<UploadItem> *list, const QString &projectDir, const QString &name);
// Appends every regular, visible file below folder (subfolders too, sorted by relative path) as
// { path, remotePrefix + relative path, folder name + "/" + relative path }. Symbolic links are
// neither taken nor followed, so nothing outside the folder is sent. A missing folder adds nothing.
void appendUploadFolder(QList<UploadItem> *list, const QString &folder, const QString &remotePrefix);
// True when the folder holds at least one file that appendUploadFolder would take.
bool folderHasUploadFiles(const QString &folder);

// The web root a download sends: the setting, or "webroot" when it is empty.
QString uploadWebRoot(const QString &setting);
// A web root is sent only when it is one folder name: no "/" or "\", not "." or "..".
bool isPlainWebRoot(const QString &webRoot);

// The ordered list of a project download from projectDir: project.lua, the three configuration
// files, the project file (when projectPath ends in ".tarn", any case), the image folder, the
// fonts folder (to "/root/fonts/") and, with the web mirror on and a plain web root, the web root
// folder.
QList<UploadItem> buildDownloadList(const QString &projectDir, const QString &projectPath, const ProjectData &project);
// The runtime files of a firmware upgrade from projectDir: six folders, then four files. Each
// missing one adds its skip line to *skipped ("  ! 未找到文件夹，跳过：%1" or "  ! 未找到文件，跳过：%1").
QList<UploadItem> buildFirmwareList(const QString &projectDir, QStringList *skipped);

// The base URL of the device: "http://HOST:8086" with the host of the data client's server
// setting (an optional "http://", a host name, IPv4 address or [IPv6] address, an optional port),
// or fallback when the setting is blank. False with *error naming the setting when it is anything
// else, so no request goes to an address nobody meant.
bool deviceBaseUrl(const QString &server, const QString &fallback, QString *url, QString *error = nullptr);
// baseUrl + "/upload?path=" + remotePath percent-encoded as a query value ("/" and the unreserved
// characters kept, every other byte of its UTF-8 form as "%XX").
QString uploadUrl(const QString &baseUrl, const QString &remotePath);
