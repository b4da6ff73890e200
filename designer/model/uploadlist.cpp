/*
 * Works out which local files go to a panel, under which remote paths, and at which URL; it sends
 * nothing itself. The download and firmware lists share two append functions, one for single files
 * and one for folders, so links are left out in both and dot names are left out of folders. List
 * order is fixed by the order of the calls and by sorting inside each folder. Separately, the
 * device setting is checked and reduced to a base URL, to which the upload path is then added for
 * each file.
 */
#include "model/uploadlist.h"

#include "model/projectdata.h"
#include "model/projectfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace
{

QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// Relative paths of the files appendUploadFolder takes, sorted so every download sends in one order.
QStringList uploadFiles(const QString &folder)
{
    QStringList out;
    QFileInfo root(folder);
    // isDir() follows links, so a linked root needs its own test; the iterator would walk into it.
    if (!root.isDir() || root.isSymLink())
        return out;
    const QDir dir(folder);
    // Without FollowSymlinks the walk does not enter linked folders; linked files are dropped below.
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink() || !info.isFile())
            continue;
        const QString rel = QDir::fromNativeSeparators(dir.relativeFilePath(info.filePath()));
        // Hidden files and files in hidden folders stay on the desktop.
        const QStringList parts = rel.split(QLatin1Char('/'));
        // Every part of the path is tested, so "a/.cache/b.png" is dropped for its folder. The
        // explicit test also covers Windows, where a leading dot does not make a file hidden.
        if (std::any_of(parts.begin(), parts.end(), [](const QString &p) { return p.startsWith(QLatin1Char('.')); }))
            continue;
        out.append(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

void appendRootFileIfExists(QList<UploadItem> *list, const QString &projectDir, const QString &name)
{
    const QString path = QDir(projectDir).absoluteFilePath(name);
    const QFileInfo info(path);
    if (info.exists() && !info.isSymLink())
        list->append({path, QStringLiteral("/root/") + name, name});
}

// The prefix is joined as it is and must end in "/". For folder "/p/image" and prefix
// "/root/.image_upload/", the file "icons/a.png" goes to "/root/.image_upload/icons/a.png" and is
// shown as "image/icons/a.png".
void appendUploadFolder(QList<UploadItem> *list, const QString &folder, const QString &remotePrefix)
{
    const QString base = QFileInfo(folder).absoluteFilePath();
    const QString name = QFileInfo(base).fileName();
    for (const QString &rel : uploadFiles(base))
        list->append({base + QLatin1Char('/') + rel, remotePrefix + rel, name + QLatin1Char('/') + rel});
}

bool folderHasUploadFiles(const QString &folder)
{
    return !uploadFiles(folder).isEmpty();
}

QString uploadWebRoot(const QString &setting)
{
    return setting.isEmpty() ? QStringLiteral("webroot") : setting;
}

// The name is joined into both the local and the remote path, so a separator or ".." would lead
// out of the project folder or "/root/".
bool isPlainWebRoot(const QString &webRoot)
{
    return !webRoot.isEmpty() && !webRoot.contains(QLatin1Char('/')) && !webRoot.contains(QLatin1Char('\\')) &&
           webRoot != QLatin1String(".") && webRoot != QLatin1String("..");
}

QList<UploadItem> buildDownloadList(const QString &projectDir, const QString &projectPath, const ProjectData &project)
{
    const QDir dir(projectDir);
    QList<UploadItem> list;
    // Listed without looking at the disk, unlike the configuration files below.
    list.append({dir.absoluteFilePath(QStringLiteral("project.lua")),
                 QStringLiteral("/root/.script_upload/project.lua"), QStringLiteral("project.lua")});
    for (const QString &name : projectConfigFileNames())
        appendRootFileIfExists(&list, projectDir, name);
    // The remote name is fixed, so "Line3.TARN" also arrives as project.tarn.
    if (projectPath.endsWith(QLatin1String(".tarn"), Qt::CaseInsensitive))
        list.append({QFileInfo(projectPath).absoluteFilePath(), QStringLiteral("/root/project.tarn"),
                     QStringLiteral("project.tarn")});
    appendUploadFolder(&list, dir.absoluteFilePath(QStringLiteral("image")), QStringLiteral("/root/.image_upload/"));
    // project.lua names its default font and widget fonts relative to its folder, which is /root
    // on the panel: without them the panel draws every text with the built-in font.
    appendUploadFolder(&list, dir.absoluteFilePath(QStringLiteral("fonts")), QStringLiteral("/root/fonts/"));
    const QString webRoot = uploadWebRoot(project.webmirror.webroot);
    if (project.webmirror.enabled && isPlainWebRoot(webRoot))
        appendUploadFolder(&list, dir.absoluteFilePath(webRoot), QStringLiteral("/root/") + webRoot + QLatin1Char('/'));
    return list;
}

QList<UploadItem> buildFirmwareList(const QString &projectDir, QStringList *skipped)
{
    const QDir dir(projectDir);
    QList<UploadItem> list;
    for (const char *folder : {"alarm", "common", "fonts", "networkplugin", "Verification", "widgets"}) {
        const QString name = QString::fromLatin1(folder);
        const QFileInfo info(dir.absoluteFilePath(name));
        // A folder that exists but holds nothing to send adds no items and no skip line either.
        if (info.isDir() && !info.isSymLink())
            appendUploadFolder(&list, info.absoluteFilePath(), QStringLiteral("/root/") + name + QLatin1Char('/'));
        else if (skipped)
            skipped->append(tr("  ! 未找到文件夹，跳过：%1").arg(name));
    }
    for (const char *file : {"libBrindleHmi.so", "manifest.lua", "PermissionGroup.lua", "runtime.lua"}) {
        const QString name = QString::fromLatin1(file);
        // The append function returns nothing, so an unchanged list size is what shows that the
        // file was not taken.
        const int before = int(list.size());
        appendRootFileIfExists(&list, projectDir, name);
        if (list.size() == before && skipped)
            skipped->append(tr("  ! 未找到文件，跳过：%1").arg(name));
    }
    return list;
}

bool deviceBaseUrl(const QString &server, const QString &fallback, QString *url, QString *error)
{
    QString text = server.trimmed();
    if (text.isEmpty()) {
        *url = fallback;
        return true;
    }
    if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        text = text.mid(7);
    QString host = text, port;
    if (text.startsWith(QLatin1Char('['))) {
        const int close = int(text.indexOf(QLatin1Char(']')));
        // Without a closing bracket the host stays empty and fails the name pattern.
        host = close > 0 ? text.left(close + 1) : QString();
        const QString rest = close > 0 ? text.mid(close + 1) : QString();
        // Text after "]" that does not start with a colon gets the port "x", which is sure to fail
        // the port check.
        if (!rest.isEmpty())
            port = rest.startsWith(QLatin1Char(':')) ? rest.mid(1) : QStringLiteral("x");
    } else {
        const int colon = int(text.lastIndexOf(QLatin1Char(':')));
        // A leading colon is not split off, so ":80" is taken as a host and refused.
        if (colon > 0) {
            host = text.left(colon);
            port = text.mid(colon + 1);
        }
    }
    // Each dot-separated label begins and ends with a letter or digit; one final dot is allowed.
    // Dotted IPv4 addresses match the same pattern.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9_-]*[A-Za-z0-9])?"
                                                        "(\\.[A-Za-z0-9]([A-Za-z0-9_-]*[A-Za-z0-9])?)*\\.?$"));
    bool hostOk = false;
    if (host.startsWith(QLatin1Char('['))) {
        // QUrl checks an IPv6 literal strictly; a host name inside brackets is refused.
        const QUrl probe(QStringLiteral("http://%1/").arg(host), QUrl::StrictMode);
        hostOk = host.size() > 2 && probe.isValid() && probe.host().contains(QLatin1Char(':'));
    } else {
        hostOk = host.size() <= 253 && name.match(host).hasMatch();
    }
    bool portOk = true;
    // A null port means none was given. "panel:" leaves an empty but non-null port, which is
    // refused.
    if (!port.isNull()) {
        const int value = port.toInt(&portOk);
        // toInt() would also accept a sign, as in "+80"; the pattern admits plain digits alone.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        portOk = portOk && digits.match(port).hasMatch() && value > 0 && value <= 65535;
    }
    if (!hostOk || !portOk) {
        if (error)
            *error = tr("设备地址无效：%1").arg(server.trimmed());
        return false;
    }
    *url = QStringLiteral("http://%1:8086").arg(host);
    return true;
}

// The base URL must not end in "/". The path "/root/a b.lua" becomes
// "/upload?path=/root/a%20b.lua", and a "&" or "#" in a file name is encoded too, so it cannot cut
// the query short.
QString uploadUrl(const QString &baseUrl, const QString &remotePath)
{
    return baseUrl + QStringLiteral("/upload?path=") +
           QString::fromLatin1(QUrl::toPercentEncoding(remotePath, QByteArrayLiteral("/")));
}
