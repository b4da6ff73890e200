#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

class QFileDevice;

// Copies source to target through a save-and-commit file: the bytes go to a temporary file
// beside the target, which replaces the target only when complete. A failed copy leaves an
// existing target whole; a target that is read-only is replaced all the same. The copy gets
// the source's permissions plus owner write. On failure returns false and fills *error (when
// given) with the file layer's description.
bool copyFileReplacing(const QString &source, const QString &target, QString *error = nullptr);

// True when both paths name readable files with the same bytes.
bool filesHaveSameContent(const QString &a, const QString &b);

// Writes all of bytes to a file that was opened with QIODevice::Unbuffered. A buffered
// file reports a short write (a disk that fills up mid-way) to nobody and commits the cut
// file; unbuffered, the write of the rest fails with the system's reason. On failure
// returns false and fills *error (when given) with that reason.
bool writeAllBytes(QFileDevice &file, const QByteArray &bytes, QString *error = nullptr);

// Replaces path with bytes through a save-and-commit file opened unbuffered: the target changes
// only when every byte reached the disk, so a full disk or a size limit keeps the old file whole.
// On failure returns false and fills *error (when given) with the system's reason. Given
// permissions are set before the first byte is written (a secret is never readable by others).
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                         QFileDevice::Permissions permissions = {});
