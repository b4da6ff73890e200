// Installs the crash handler with the program folder given as first argument and then fails
// the way the second argument says: "segv" (a write through a null pointer), "throw" (an
// unhandled exception) or "abort".
#include "crashhandler.h"
#include "programenvironment.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {
volatile int *nullTarget = nullptr;

[[noreturn]] void throwUnhandled() { throw std::runtime_error("project file vanished"); }
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    ProgramEnvironment::setProgramDir(QString::fromLocal8Bit(argv[1]));
    installCrashHandler();
    if (std::strcmp(argv[2], "segv") == 0)
        *nullTarget = 1;
    else if (std::strcmp(argv[2], "throw") == 0)
        throwUnhandled();
    else if (std::strcmp(argv[2], "abort") == 0)
        std::abort();
    return 0;
}
