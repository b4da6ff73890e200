/*
 * Runs a callback over an index range, in order on the calling thread or spread over Qt's thread
 * pool, and decides by size when spreading pays.
 */
#include "parallelwork.h"

#include <QtConcurrent/QtConcurrentMap>

#include <numeric>
#include <vector>

void forEachIndex(qsizetype count, const std::function<void(qsizetype)> &work, bool share)
{
    if (!share || count < 2) {
        for (qsizetype i = 0; i < count; ++i)
            work(i);
        return;
    }
    std::vector<qsizetype> indices(static_cast<size_t>(count));
    std::iota(indices.begin(), indices.end(), qsizetype(0));
    // Blocks until the last call returns, so the lambda may hold work by reference.
    QtConcurrent::blockingMap(indices, [&work](qsizetype i) { work(i); });
}

bool worthSharing(qsizetype widgets)
{
    return widgets >= 1000;
}
