/*
 * Loads a JSON file and saves it again, remembering in m_keepBackup whether the file on disk could
 * not be used. A failed read or markUnusable sets the flag, and the next write then copies the old
 * file aside before replacing it.
 */
#include "projectconfigfile.h"

#include "foundation/prompts.h"
#include "model/filecopy.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>

ProjectConfigFile::ProjectConfigFile(const QString &path) : m_path(path) {}

ProjectConfigFile::Status ProjectConfigFile::read(QJsonDocument *document, QString *error)
{
    // A missing file is no error: neither output is touched and no backup is due.
    if (!QFileInfo::exists(m_path))
        return Missing;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        m_keepBackup = true;
        return Unreadable;
    }
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own, so a broken read would otherwise be parsed as
    // shortened or empty content.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        m_keepBackup = true;
        return Unreadable;
    }
    QJsonParseError parseError;
    *document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString();
        m_keepBackup = true;
        return Malformed;
    }
    return Loaded;
}

void ProjectConfigFile::reportUnusable(QWidget *parent, const QString &title, const QString &reason) const
{
    // The three-argument arg() replaces in one pass, so a "%2" inside the reason or the path stays
    // as it is.
    Prompts::warning(parent, title,
                     QCoreApplication::translate("ProjectConfigFile", "%1\n\n文件：%2\n保存时原文件将保留为：%3")
                         .arg(reason, m_path, backupPath()));
}

bool ProjectConfigFile::write(const QJsonDocument &document, QString *error)
{
    if (m_keepBackup && QFileInfo::exists(m_path)) {
        QString reason;
        if (!copyFileReplacing(m_path, backupPath(), &reason)) {
            if (error)
                *error =
                    QCoreApplication::translate("ProjectConfigFile", "无法保留原文件 %1：%2").arg(backupPath(), reason);
            return false;
        }
    }
    if (!writeFileAtomically(m_path, document.toJson(QJsonDocument::Indented), error))
        return false;
    // Cleared only after success: a failed save tries the copy again, while a second save does not
    // overwrite the kept original with the dialog's own output.
    m_keepBackup = false;
    return true;
}
