#pragma once

#include <QString>

// Brings an image file into the folder "image" of the project folder and returns its
// project-relative path ("image/" and the file name), or an empty text on failure with
// *error (when given) filled. An empty source path returns an empty text and no error.
// Without overwrite an existing file of the same name is reused when it holds the same
// bytes, else the copy gets the first free name base_1.suffix, base_2.suffix, ...
QString copyImageIntoProject(const QString &projectDir, const QString &sourcePath, bool overwrite,
                             QString *error = nullptr);
