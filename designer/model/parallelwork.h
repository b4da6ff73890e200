#pragma once

#include <QtGlobal>

#include <functional>

// Calls work(i) for every i below count and returns when all calls are done. With share set
// (and more than one index) the calls are spread over the global thread pool; each call then
// may only write what belongs to its own index. The result is the same either way.
void forEachIndex(qsizetype count, const std::function<void(qsizetype)> &work, bool share);

// True when there are enough widgets for work on them to be shared out over threads; below
// that the threads cost more than they save.
bool worthSharing(qsizetype widgets);
