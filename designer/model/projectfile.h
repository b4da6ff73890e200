#pragma once

#include <QString>

struct ProjectData;

// Reads a ".tarn" file and replaces *project with it. On failure (no project, open failure,
// malformed JSON, a document that is not an object) returns false, fills *error when given
// (not for a null project) and leaves *project as it was.
bool loadProjectFile(ProjectData *project, const QString &path, QString *error = nullptr);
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
