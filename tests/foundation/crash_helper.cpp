// Installs the crash handler with the program folder given as first argument (and the per-user
// data folder as the optional third) and then fails the way the second argument says: "segv" (a
// write through a null pointer), "throw" (an unhandled exception), "abort", "race" (four threads
// write to the read-only page at once) or "wait" (prints "ready" and waits to be sent a signal).
#include "foundation/crashhandler.h"
#include "foundation/programenvironment.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <sys/mman.h>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// A page that may be read but not written: the write faults in every build, also where the
// sanitizers would stop a null-pointer write before it happens.
volatile int *readOnlyPage()
{
    void *page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return static_cast<volatile int *>(page);
}

[[noreturn]] void throwUnhandled()
{
    throw std::runtime_error("project file vanished");
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    ProgramEnvironment::setProgramDir(QString::fromLocal8Bit(argv[1]));
    if (argc > 3)
        ProgramEnvironment::setDataDir(QString::fromLocal8Bit(argv[3]));
    installCrashHandler();
    if (std::strcmp(argv[2], "segv") == 0)
        *readOnlyPage() = 1;
    else if (std::strcmp(argv[2], "throw") == 0)
        throwUnhandled();
    else if (std::strcmp(argv[2], "abort") == 0)
        std::abort();
    else if (std::strcmp(argv[2], "wait") == 0) {
        std::puts("ready");
        std::fflush(stdout);
        ::sleep(30);
    }
    else if (std::strcmp(argv[2], "race") == 0) {
        volatile int *page = readOnlyPage();
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&] {
                ++ready;
                while (ready.load() < 4) {
                }
                *page = 1;
            });
        for (std::thread &t : threads)
            t.join();
    }
    return 0;
}
