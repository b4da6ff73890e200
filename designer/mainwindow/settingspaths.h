#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The per-user settings files, all in the per-user configuration folder, which each call
// creates (with its parents) also when the file is only going to be read.
QString themeSettingsFilePath();
QString snapSettingsFilePath();
QString quickAccessSettingsFilePath();
// The recent list is each user's own, in the same folder; the copy beside the program is read
// only by a user who has no list of their own yet.
QString userRecentProjectsFilePath();
QString recentProjectsFilePath();

// The recent list of a file: its lines trimmed, blank lines and paths that no longer exist left
// out, at most the first ten; empty for a file that cannot be read.
QStringList readRecentProjectsFile(const QString &path);
// One path a line, through save-and-commit; false when the file could not be written.
bool writeRecentProjectsFile(const QString &path, const QStringList &entries);

// Replaces a settings file with the compact object; a failed write keeps the old file whole and
// is not reported (the setting just is not kept).
void writeSettingsFile(const QString &path, const QJsonObject &object);
