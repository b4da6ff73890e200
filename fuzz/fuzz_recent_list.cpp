// Feeds arbitrary bytes to the designer as its recent-projects file: the list read holds at most
// ten existing paths and survives a write and a read unchanged.
#include "fuzz_qt.h"
#include "mainwindow/settingspaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // In memory when the machine has such a folder: the write commits through a synced file.
    static QTemporaryDir dir((QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                  : QDir::tempPath()) +
                             QStringLiteral("/fuzz_recent_XXXXXX"));
    static const QString path = dir.filePath(QStringLiteral("recent_projects.txt"));
    if (!fuzz_write_file(path, data, size))
        return 0;
    const QStringList read = readRecentProjectsFile(path);
    if (read.size() > 10 || !writeRecentProjectsFile(path, read) || readRecentProjectsFile(path) != read) {
        std::fprintf(stderr, "recent list too long or changed on a write and read\n");
        std::abort();
    }
    return 0;
}
