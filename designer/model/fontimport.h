#pragma once

#include <QString>

// Brings a font file into <projectDir>/fonts and gives its project-relative path ("fonts/" and the
// file name). A file already in place is not copied; a different file of that name is replaced
// only once the new copy is complete, so a failed copy keeps the old font. On failure returns
// false with *error (when given) set; the out-parameters may be null.
bool importFontFile(const QString &projectDir, const QString &sourcePath, QString *relativePath, QString *error);
