#pragma once

#include <QString>

// The per-user settings files, all in the per-user configuration folder, which each call
// creates (with its parents) also when the file is only going to be read.
QString themeSettingsFilePath();
QString snapSettingsFilePath();
QString quickAccessSettingsFilePath();
// The recent-projects list beside the program.
QString recentProjectsFilePath();
