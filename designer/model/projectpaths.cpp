/*
 * Brings paths to one textual form and decides from that text whether a path belongs to the
 * project folder; the file itself need not exist.
 */
#include "model/projectpaths.h"

#include <QDir>

QString normalizeRelativePath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(p);
}

bool projectRelativePath(const QString &projectDir, const QString &path, QString *relativePath)
{
    if (projectDir.isEmpty())
        return false;
    const QDir dir(projectDir);
    const QString absolute = dir.absoluteFilePath(normalizeRelativePath(path));
    const QString rel = normalizeRelativePath(dir.relativeFilePath(absolute));
    // Testing for "../" with its slash lets a file named "..data" pass. A path on another Windows
    // drive has no relative form and stays absolute, hence the last test.
    if (rel == QLatin1String(".") || rel == QLatin1String("..") || rel.startsWith(QLatin1String("../")) ||
        QDir::isAbsolutePath(rel))
        return false;
    if (relativePath)
        *relativePath = rel;
    return true;
}
