#pragma once

#include <QJsonObject>
#include <QString>

// The per-user settings files, all in the per-user configuration folder, which each call
// creates (with its parents) also when the file is only going to be read.
QString themeSettingsFilePath();
QString snapSettingsFilePath();
QString quickAccessSettingsFilePath();
// The recent-projects list beside the program, read only by a user who has no list of their own.
QString recentProjectsFilePath();

// Replaces a settings file with the compact object; a failed write keeps the old file whole and
// is not reported (the setting just is not kept).
void writeSettingsFile(const QString &path, const QJsonObject &object);
