/*
 * Finds the side files of a project folder and copies them into another folder. The listing yields
 * paths relative to the project folder, and the copy joins the same relative path to both folders
 * to get source and target. The copy runs in two passes: one compares what is already at the
 * target and gathers the missing files, the next creates folders and writes. The passes must stay
 * apart, or a conflict found late would leave a half-filled target.
 */
#include "projectfolder.h"

#include "filecopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace
{
const char *const kFolders[] = {"image", "fonts"};

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}
} // namespace

QStringList projectConfigFileNames()
{
    return {QStringLiteral("user_permissions.json"), QStringLiteral("alarm_config.json"),
            QStringLiteral("screensaver_config.json")};
}

QStringList projectFolderFiles(const QString &projectDir)
{
    const QDir dir(projectDir);
    QStringList out;
    for (const QString &name : projectConfigFileNames()) {
        const QFileInfo info(dir.filePath(name));
        // isFile() follows links and is true for a link to a file, hence the second test.
        if (info.isFile() && !info.isSymLink())
            out.append(name);
    }
    for (const char *folder : kFolders) {
        const QFileInfo top(dir.filePath(QString::fromLatin1(folder)));
        // NoSymLinks filters the entries found, not the starting folder, so a linked top folder
        // has to be turned away here.
        if (!top.isDir() || top.isSymLink())
            continue;
        // Links are left out: a link could bring in files from anywhere on the disk.
        QDirIterator it(top.absoluteFilePath(), QDir::Files | QDir::NoSymLinks | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out.append(dir.relativeFilePath(it.next()));
    }
    // The directory iterator promises no order; sorting makes the list, and with it the copy
    // order, repeatable.
    out.sort();
    return out;
}

bool copyProjectFolderFiles(const QString &fromDir, const QString &toDir, QStringList *copied, QString *error)
{
    const QDir from(fromDir);
    const QDir to(toDir);
    // Canonical paths resolve links and "..", so two spellings of one folder count as the same. A
    // folder that does not exist yet gives an empty path, which differs from that of an existing
    // source, and the copy goes on.
    if (QFileInfo(fromDir).canonicalFilePath() == QFileInfo(toDir).canonicalFilePath())
        return true;
    const QStringList files = projectFolderFiles(fromDir);
    QStringList pending;
    for (const QString &relative : files) {
        const QFileInfo target(to.filePath(relative));
        if (!target.exists()) {
            pending.append(relative);
            continue;
        }
        if (!target.isFile() || !filesHaveSameContent(from.filePath(relative), target.absoluteFilePath()))
            return fail(error, QCoreApplication::translate("QObject", "目标文件夹中已有不同的同名文件：%1")
                                   .arg(QDir::toNativeSeparators(target.absoluteFilePath())));
    }
    for (const QString &relative : std::as_const(pending)) {
        const QString target = to.filePath(relative);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return fail(error, QCoreApplication::translate("QObject", "无法创建文件夹：%1")
                                   .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath())));
        QString reason;
        if (!copyFileReplacing(from.filePath(relative), target, &reason))
            return fail(error, QCoreApplication::translate("QObject", "无法复制 %1：%2").arg(relative, reason));
        // Appended after the copy succeeded, so on a later failure the list names just the files
        // written; entries the caller already had stay.
        if (copied)
            copied->append(relative);
    }
    return true;
}
