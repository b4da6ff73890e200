/*
 * Writes and copies files by way of a temporary file that takes the target's name only at commit,
 * and compares two files by content. Both writing functions open a QSaveFile unbuffered, pass the
 * bytes through writeAllBytes and commit as the last write step; an error before that cancels the
 * temporary file. No state is kept between calls, and errors come back as false with an optional
 * text.
 */
#include "filecopy.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace
{
// Copying and comparing hold one piece of this size per file in memory, whatever the file's
// length.
constexpr qint64 kChunk = 64 * 1024;
constexpr QFileDevice::Permissions kOwnerWrite = QFileDevice::WriteOwner | QFileDevice::WriteUser;
} // namespace

bool copyFileReplacing(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    // A read-only target (copied earlier from a read-only source) is still replaced: the save
    // file refuses a target it cannot write, so make it writable, or else remove it.
    const QFileInfo existing(target);
    // The tests run left to right: permissions are changed only on an existing regular file that
    // is not writable, and the file is removed only when that change fails.
    if (existing.exists() && existing.isFile() && !existing.isWritable() &&
        !QFile::setPermissions(target, existing.permissions() | kOwnerWrite))
        QFile::remove(target);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    QByteArray buffer;
    for (;;) {
        buffer = in.read(kChunk);
        // read() returns an empty array at the end of the file and on an error alike. Without this
        // check a read that fails half-way would pass for the end, and a cut copy would be
        // committed.
        if (buffer.isEmpty()) {
            if (in.error() != QFileDevice::NoError || !in.atEnd()) {
                if (error)
                    *error = in.errorString();
                out.cancelWriting();
                return false;
            }
            break;
        }
        QString reason;
        if (!writeAllBytes(out, buffer, &reason)) {
            if (error)
                *error = reason;
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    // The copy belongs to the project: it keeps the source's modes but is always writable by
    // its owner, so the next deployment or import can replace it.
    QFile::setPermissions(target, QFileInfo(source).permissions() | kOwnerWrite);
    return true;
}

bool filesHaveSameContent(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    // Different sizes settle the answer without reading any content.
    if (fa.size() != fb.size())
        return false;
    for (;;) {
        const QByteArray ca = fa.read(kChunk);
        const QByteArray cb = fb.read(kChunk);
        if (ca != cb)
            return false;
        // The chunks were just found equal, so both are empty here. That means the end of both
        // files or a failed read, and a failed read must not count as equal content.
        if (ca.isEmpty())
            return fa.error() == QFileDevice::NoError && fb.error() == QFileDevice::NoError;
    }
}

bool writeAllBytes(QFileDevice &file, const QByteArray &bytes, QString *error)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 n = file.write(data, left);
        // A write may take fewer bytes than offered: with 100 left and 60 taken, the next turn
        // offers 40 from 60 bytes further on. Zero counts as failure too, otherwise the loop might
        // never end.
        if (n <= 0) {
            if (error)
                *error = file.errorString();
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error,
                         QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // An empty set of permissions skips this step. When the requested ones cannot be set, nothing
    // is written at all.
    if (permissions && !file.setPermissions(permissions)) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!writeAllBytes(file, bytes, error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
