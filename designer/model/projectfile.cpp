#include "projectfile.h"

#include "projectdata.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "filecopy.h"
#include "passwordhash.h"

bool loadProjectFile(ProjectData *project, const QString &path, QString *error)
{
    if (!project)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString();
        return false;
    }
    if (!doc.isObject()) {
        if (error)
            *error = QCoreApplication::translate("ProjectFile", "工程文件的内容不是 JSON 对象");
        return false;
    }
    *project = projectFromJson(doc.object());
    return true;
}

bool saveProjectFile(const ProjectData &project, const QString &path, QString *error)
{
    // An old clear-text web mirror password is written in its hashed form (it keeps working).
    QByteArray text;
    if (!project.webmirror.password.isEmpty() && !isPasswordHash(project.webmirror.password)) {
        ProjectData stored = project;
        stored.webmirror.password = hashPassword(project.webmirror.password);
        text = projectToJsonText(stored);
    } else {
        text = projectToJsonText(project);
    }
    return writeFileAtomically(path, text, error);
}

QString sanitizeFileName(const QString &name)
{
    QString out = name;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        // ':' also counts: it names a drive or a stream on the desktop platform.
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            out[i] = u'_';
    }
    // Runs of dots could form a parent reference; a trailing dot is dropped by some file systems.
    for (qsizetype i = 0; i < out.size();) {
        if (out.at(i) != u'.') {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < out.size() && out.at(end) == u'.')
            ++end;
        if (end - i > 1 || end == out.size()) {
            for (qsizetype j = i; j < end; ++j)
                out[j] = u'_';
        }
        i = end;
    }
    if (out.trimmed().isEmpty())
        return QStringLiteral("project");
    return out;
}

QString projectFileName(const QString &projectName)
{
    return ensureProjectFileSuffix(sanitizeFileName(projectName));
}

QString ensureProjectFileSuffix(const QString &text)
{
    return text + QStringLiteral(".tarn");
}

QString generatedLuaFileName()
{
    return QStringLiteral("project.lua");
}
