#include "copyimageintoproject.h"

#include "filecopy.h"

#include <QDir>
#include <QFileInfo>

namespace
{

QString fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return QString();
}

// A file without a suffix keeps its bare name: no trailing dot.
QString imageName(const QString &base, const QString &suffix, int n)
{
    QString name = base;
    if (n > 0)
        name += QLatin1Char('_') + QString::number(n);
    if (!suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    return name;
}

} // namespace

QString copyImageIntoProject(const QString &projectDir, const QString &sourcePath, bool overwrite, QString *error)
{
    if (sourcePath.isEmpty())
        return QString();
    const QFileInfo source(sourcePath);
    if (!source.exists() || !source.isFile())
        return fail(error, QStringLiteral("Source image not found: ") + sourcePath);
    // An empty path would mean the working folder, which is no project.
    if (projectDir.isEmpty() || !QFileInfo(projectDir).isDir())
        return fail(error, QStringLiteral("Project folder not found: ") + projectDir);

    const QString imageDirPath = QDir(projectDir).absoluteFilePath(QStringLiteral("image"));
    const QFileInfo imageDirInfo(imageDirPath);
    if (imageDirInfo.exists() ? !imageDirInfo.isDir() : !QDir().mkpath(imageDirPath))
        return fail(error, QStringLiteral("Failed to create image folder: ") + imageDirPath);
    const QDir imageDir(imageDirPath);

    const QString base = source.completeBaseName();
    const QString suffix = source.suffix();
    QString name = imageName(base, suffix, 0);
    if (!overwrite) {
        // Reuse a file only when it is the same image, byte for byte.
        for (int n = 1; QFileInfo::exists(imageDir.filePath(name)); ++n) {
            const QString existing = imageDir.filePath(name);
            if (QFileInfo(existing).isFile() && filesHaveSameContent(existing, source.absoluteFilePath()))
                return QStringLiteral("image/") + name;
            name = imageName(base, suffix, n);
        }
    }

    const QString target = imageDir.filePath(name);
    // Importing a file that already lies at its place copies nothing.
    if (QFileInfo(target).canonicalFilePath() == source.canonicalFilePath())
        return QStringLiteral("image/") + name;
    QString reason;
    if (!copyFileReplacing(source.absoluteFilePath(), target, &reason))
        return fail(error, QStringLiteral("Failed to copy image to: ") + QFileInfo(target).absoluteFilePath() +
                               QStringLiteral(": ") + reason);
    return QStringLiteral("image/") + name;
}
