/*
 * Copies a chosen font file into the project's fonts folder and reports its path relative to the
 * project. The checks run in order: the project folder is given, the source is an existing file,
 * the fonts folder can be made. Then a source that is already the target is accepted as it stands,
 * and anything else goes through copyFileReplacing. Failures leave through fail(), and
 * *relativePath is set only on success.
 */
#include "model/fontimport.h"

#include "model/projectpaths.h"
#include "model/filecopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{
// Texts are looked up under the context "PropertyPanelDock", so their translations must be filed
// under that name to be found.
QString tr(const char *text)
{
    return QCoreApplication::translate("PropertyPanelDock", text);
}

// Returns false in all cases, so a caller can set the message and leave in one statement.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}
} // namespace

bool importFontFile(const QString &projectDir, const QString &sourcePath, QString *relativePath, QString *error)
{
    if (projectDir.isEmpty())
        return fail(error, tr("请先保存工程后再导入字体文件。"));
    const QFileInfo source(sourcePath);
    if (sourcePath.isEmpty() || !source.exists() || !source.isFile())
        return fail(error, tr("字体文件不存在：%1").arg(sourcePath));
    const QString fontsDir = QDir(projectDir).filePath(QStringLiteral("fonts"));
    // mkpath() also succeeds when the folder exists already.
    if (!QDir().mkpath(fontsDir))
        return fail(error, tr("无法创建字体目录：%1").arg(fontsDir));
    // Only the file name of the source is used: "/tmp/A.ttf" leads to "fonts/A.ttf", so fonts of
    // the same name from different folders share one target.
    const QString rel = normalizeRelativePath(QStringLiteral("fonts/") + source.fileName());
    const QString target = QDir(projectDir).filePath(rel);
    const QFileInfo targetInfo(target);
    // Case matters on this file system: "A.ttf" and "a.ttf" are two fonts.
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == source.canonicalFilePath()) {
        // Canonical paths have symbolic links resolved, so a source that reaches the target
        // through a link also ends here instead of being copied over itself.
        if (relativePath)
            *relativePath = rel;
        return true;
    }
    QString copyError;
    if (!copyFileReplacing(sourcePath, target, &copyError))
        return fail(error, tr("无法拷贝字体文件到：%1").arg(target) +
                               (copyError.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(copyError)));
    if (relativePath)
        *relativePath = rel;
    return true;
}
