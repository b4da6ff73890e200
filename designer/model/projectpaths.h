#pragma once

#include <QString>

// The path cleaned (".", ".." and doubled separators resolved) with every backslash made "/".
QString normalizeRelativePath(const QString &path);

// The path (absolute, or relative to the project folder) as a project-relative path with "/"
// separators. False, *relativePath untouched, when the project folder is empty or the path lies
// outside it or is the folder itself.
bool projectRelativePath(const QString &projectDir, const QString &path, QString *relativePath);
