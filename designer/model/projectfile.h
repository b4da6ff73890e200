#pragma once

#include "projectdata.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// Reads a ".tarn" file and replaces *project with it. On failure (no project, open failure,
// malformed JSON, a document that is not an object) returns false, fills *error when given
// (not for a null project) and leaves *project as it was.
bool loadProjectFile(ProjectData *project, const QString &path, QString *error = nullptr);
// The steps of loadProjectFile, for a reader that works on the screens itself.
// The bytes of the file; on failure false with the file layer's reason.
bool readProjectFileText(const QString &path, QByteArray *text, QString *error = nullptr);
// The record a file's text holds, as loadProjectFile reads it (*project left alone on failure).
bool projectFromFileText(const QByteArray &text, ProjectData *project, QString *error = nullptr);

// A large project file's text with its screens found, so they can be read side by side: the
// record without its screens, and where each screen's text lies.
struct ProjectFileParts {
    ProjectData head;
    QByteArray text;
    QList<QPair<qsizetype, qsizetype>> screens; // start and length in text
};
// Splits the text of a file of a megabyte or more. False when the file is smaller or its text
// is not laid out as a saved project is (any doubt); it is then to be read as one, which also
// names any fault. Whatever is accepted is checked by the parser: the text without the screens
// here, each screen's text by readProjectFileScreens.
bool splitProjectFileText(const QByteArray &text, ProjectFileParts *parts);
// Reads every screen of the parts, side by side on the thread pool, and hands each to
// take(index, screen) on the thread that read it (take may keep or move the screen). False
// when any screen's text is no JSON object: then read the whole text as one.
bool readProjectFileScreens(const ProjectFileParts &parts, const std::function<void(qsizetype, ScreenData &)> &take);

// Writes the project through a save-and-commit file: on failure the previous file stays whole.
bool saveProjectFile(const ProjectData &project, const QString &path, QString *error = nullptr);

// The project file name of a project name: the name made safe as a file name, then ".tarn"
// (appended in every case, also when the name already ends in ".tarn").
QString projectFileName(const QString &projectName);
// The text with ".tarn" appended, in every case.
QString ensureProjectFileSuffix(const QString &text);
// Always "project.lua".
QString generatedLuaFileName();
// A text made safe as a single file name: path separators (/ \ :), control characters, runs of
// two or more dots and a trailing dot become "_"; an empty or blank text gives "project".
QString sanitizeFileName(const QString &name);
