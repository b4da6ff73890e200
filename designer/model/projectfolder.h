#pragma once

#include <QString>
#include <QStringList>

// The device's configuration files that a project keeps in its folder, by name.
QStringList projectConfigFileNames();

// The files a project keeps beside its ".tarn" file and reads back by relative path: the folders
// "image" and "fonts" and the configuration files of the device.
QStringList projectFolderFiles(const QString &projectDir);

// Brings the project's own files (projectFolderFiles) from fromDir into toDir, so that a project
// saved elsewhere still finds its images, fonts and settings. Nothing is overwritten: a file that
// is already in toDir with the same bytes is kept, one with other bytes refuses the whole copy
// before anything is written. Each file goes through a save-and-commit file. On failure returns
// false and fills *error (when given) with the reason; files copied before a write failure stay.
// *copied (when given) receives the relative paths written.
bool copyProjectFolderFiles(const QString &fromDir, const QString &toDir, QStringList *copied = nullptr,
                            QString *error = nullptr);
