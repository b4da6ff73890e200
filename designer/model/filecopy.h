#pragma once

#include <QString>

// Copies source to target through a save-and-commit file: the bytes go to a temporary file
// beside the target, which replaces the target only when complete. A failed copy leaves an
// existing target whole. The copy gets the source's permissions. On failure returns false
// and fills *error (when given) with the file layer's description.
bool copyFileReplacing(const QString &source, const QString &target, QString *error = nullptr);

// True when both paths name readable files with the same bytes.
bool filesHaveSameContent(const QString &a, const QString &b);
