#include "crashhandler.h"

#include "programenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <execinfo.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace
{

QString logDirPath;
QString crashDir;
QFile runLogFile;
QMutex runLogMutex;

// Set while this thread is inside the handler: a message raised from within it (a failing
// write, a clock that logs) must not lock the mutex a second time.
thread_local bool insideHandler = false;

// Everything the signal handler needs is prepared at install time, so that it only has to
// call async-signal-safe functions.
char crashDirBuffer[4096];
long utcOffsetSeconds = 0;
// The run log's descriptor, for the one line the signal handler writes (-1 while none is open).
std::atomic<int> runLogFd{-1};
// The thread that writes the dump; 0 while none does.
std::atomic<long> dumpingThread{0};
alignas(16) char alternateStack[64 * 1024];
const int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};

// Async-signal-safe text assembly into a fixed buffer.
struct SafeText {
    char data[512];
    size_t length = 0;

    void add(const char *text)
    {
        while (*text && length + 1 < sizeof data)
            data[length++] = *text++;
        data[length] = '\0';
    }
    void addNumber(unsigned long long value, int minDigits = 1, int base = 10)
    {
        char digits[32];
        int count = 0;
        do {
            const int d = int(value % unsigned(base));
            digits[count++] = char(d < 10 ? '0' + d : 'a' + d - 10);
            value /= unsigned(base);
        } while (value != 0 && count < 32);
        while (count < minDigits && count < 32)
            digits[count++] = '0';
        while (count > 0 && length + 1 < sizeof data)
            data[length++] = digits[--count];
        data[length] = '\0';
    }
    void addSigned(long long value)
    {
        if (value < 0) {
            add("-");
            addNumber(static_cast<unsigned long long>(-(value + 1)) + 1);
        } else {
            addNumber(static_cast<unsigned long long>(value));
        }
    }
};

void writeAll(int fd, const char *data, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written <= 0)
            return;
        data += written;
        length -= size_t(written);
    }
}

void writeText(int fd, const SafeText &text)
{
    writeAll(fd, text.data, text.length);
}

struct CivilTime {
    long long year;
    unsigned month, day, hour, minute, second, millisecond;
};

// Local time from the offset taken at install; localtime_r is not async-signal-safe.
CivilTime civilTimeNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long local = static_cast<long long>(now.tv_sec) + utcOffsetSeconds;
    long long days = local / 86400;
    long long secs = local % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // Days since 1970-01-01 to a proleptic Gregorian date.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = unsigned(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    CivilTime t{};
    t.day = doy - (153 * mp + 2) / 5 + 1;
    t.month = mp < 10 ? mp + 3 : mp - 9;
    t.year = static_cast<long long>(yoe) + era * 400 + (t.month <= 2 ? 1 : 0);
    t.hour = unsigned(secs / 3600);
    t.minute = unsigned(secs / 60 % 60);
    t.second = unsigned(secs % 60);
    t.millisecond = unsigned(now.tv_nsec / 1000000);
    return t;
}

// "yyyy-MM-dd HH:mm:ss.zzz", as the run log writes its times.
void addTimestamp(SafeText &text, const CivilTime &t)
{
    text.addNumber(static_cast<unsigned long long>(t.year), 4);
    const unsigned fields[] = {t.month, t.day, t.hour, t.minute, t.second, t.millisecond};
    const char separators[] = "-- ::.";
    for (int i = 0; i < 6; ++i) {
        const char separator[2] = {separators[i], '\0'};
        text.add(separator);
        text.addNumber(fields[i], i == 5 ? 3 : 2);
    }
}

const char *signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    case SIGTRAP:
        return "SIGTRAP";
    default:
        return "signal";
    }
}

void copyMemoryMap(int fd)
{
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return;
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(maps, buffer, sizeof buffer)) > 0)
        writeAll(fd, buffer, size_t(count));
    ::close(maps);
}

// Writes one dump; reason is a short text for crashes that carry no signal information.
void writeCrashDump(int signal, const siginfo_t *info, const char *reason)
{
    if (crashDirBuffer[0] == '\0')
        return;
    const long self = static_cast<long>(::syscall(SYS_gettid));
    long expected = 0;
    if (!dumpingThread.compare_exchange_strong(expected, self)) {
        if (expected == self)
            return; // a fault inside the dump writer itself
        // Another thread is writing the dump and will end the process; dying here first
        // would cut that dump short.
        for (int i = 0; i < 1000; ++i) {
            timespec pause{0, 10 * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
        }
        return;
    }
    const CivilTime t = civilTimeNow();

    SafeText path;
    path.add(crashDirBuffer);
    path.add("/crash_");
    path.addNumber(static_cast<unsigned long long>(t.year), 4);
    path.addNumber(t.month, 2);
    path.addNumber(t.day, 2);
    path.add("_");
    path.addNumber(t.hour, 2);
    path.addNumber(t.minute, 2);
    path.addNumber(t.second, 2);
    path.add("_");
    path.addNumber(t.millisecond, 3);
    path.add(".dmp");
    const int fd = ::open(path.data, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;

    SafeText head;
    head.add("TarnHMI crash dump\ntime: ");
    addTimestamp(head, t);
    head.add("\npid: ");
    head.addSigned(::getpid());
    head.add("\nthread: ");
    head.addSigned(static_cast<long long>(::syscall(SYS_gettid)));
    head.add("\nsignal: ");
    head.addSigned(signal);
    head.add(" (");
    head.add(signalName(signal));
    head.add(")\n");
    writeText(fd, head);

    SafeText detail;
    if (info) {
        detail.add("code: ");
        detail.addSigned(info->si_code);
        if (info->si_code <= 0) {
            // Sent by a process (kill, sigqueue, tgkill): there is no fault address, but a sender.
            detail.add("\nsender pid: ");
            detail.addSigned(info->si_pid);
            detail.add("\nsender uid: ");
            detail.addNumber(info->si_uid);
        } else {
            detail.add("\naddress: 0x");
            detail.addNumber(reinterpret_cast<unsigned long long>(info->si_addr), 16, 16);
        }
        detail.add("\n");
    }
    if (reason) {
        detail.add("reason: ");
        detail.add(reason);
        detail.add("\n");
    }
    writeText(fd, detail);

    const char backtraceHead[] = "\nbacktrace:\n";
    writeAll(fd, backtraceHead, sizeof backtraceHead - 1);
    void *frames[128];
    const int depth = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, depth, fd);

    const char mapHead[] = "\nmemory map:\n";
    writeAll(fd, mapHead, sizeof mapHead - 1);
    copyMemoryMap(fd);
    ::close(fd);

    // One line in the run log, in its usual form, so the log says that and where the program died.
    const int logFd = runLogFd.load();
    if (logFd >= 0) {
        SafeText line;
        line.add("[");
        addTimestamp(line, t);
        line.add("] [Fatal] crash: signal ");
        line.addSigned(signal);
        line.add(" (");
        line.add(signalName(signal));
        line.add("), dump ");
        writeText(logFd, line);
        writeAll(logFd, path.data, path.length);
        const char tail[] = " (crashhandler:0)\n";
        writeAll(logFd, tail, sizeof tail - 1);
    }
}

void terminateHandler()
{
    // Not a signal context: asking for the exception's text is allowed here.
    char reason[300] = "unhandled C++ exception";
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception &e) {
            std::strncpy(reason, "unhandled C++ exception: ", sizeof reason - 1);
            std::strncat(reason, e.what(), sizeof reason - std::strlen(reason) - 1);
        } catch (...) {
        }
    } else {
        std::strncpy(reason, "std::terminate called", sizeof reason - 1);
    }
    writeCrashDump(SIGABRT, nullptr, reason);
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void installCrashDumpHandlers()
{
    const QByteArray dir = QFile::encodeName(crashDir);
    std::memset(crashDirBuffer, 0, sizeof crashDirBuffer);
    if (size_t(dir.size()) < sizeof crashDirBuffer - 64)
        std::memcpy(crashDirBuffer, dir.constData(), size_t(dir.size()));
    utcOffsetSeconds = QDateTime::currentDateTime().offsetFromUtc();

    // backtrace loads its unwinder on first use; do that now, outside any signal handler.
    void *warmUp[2];
    ::backtrace(warmUp, 2);

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {
    };
    action.sa_sigaction = crashSignalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : fatalSignals)
        ::sigaction(sig, &action, nullptr);
    std::set_terminate(terminateHandler);
}

} // namespace

QString runLogLevelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Debug");
    case QtWarningMsg:
        return QStringLiteral("Warning");
    case QtCriticalMsg:
        return QStringLiteral("Critical");
    case QtFatalMsg:
        return QStringLiteral("Fatal");
    case QtInfoMsg:
        return QStringLiteral("Info");
    }
    return QStringLiteral("Debug");
}

QString formatRunLogLine(QtMsgType type, const QString &message, const char *file, int line, const QDateTime &time)
{
    // One multi-argument pass, so a "%1" inside the message is never substituted again.
    return QStringLiteral("[%1] [%2] %3 (%4:%5)\n")
        .arg(time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), runLogLevelWord(type), message,
             file ? QString::fromUtf8(file) : QString(), QString::number(file ? line : 0));
}

void purgeOldFiles(const QString &dir, const QString &suffix, int days)
{
    const QDateTime cutoff = ProgramEnvironment::now().addDays(-days);
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QStringList{QStringLiteral("*.") + suffix}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        if (entry.lastModified() < cutoff)
            QFile::remove(entry.absoluteFilePath());
    }
}

namespace
{
std::atomic<bool> runLogDebugOn{false};
} // namespace

void setRunLogDebug(bool on)
{
    runLogDebugOn.store(on);
}

bool runLogDebug()
{
    return runLogDebugOn.load();
}

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (insideHandler || (type == QtDebugMsg && !runLogDebugOn.load()))
        return;
    insideHandler = true;
    {
        QMutexLocker locker(&runLogMutex);
        if (runLogFile.isOpen()) {
            const QString line = formatRunLogLine(type, message, context.file, context.line, ProgramEnvironment::now());
            runLogFile.write(line.toUtf8());
            runLogFile.flush();
        }
    }
    insideHandler = false;
}

void crashSignalHandler(int signal, siginfo_t *info, void *)
{
    writeCrashDump(signal, info, nullptr);
    // Re-raise with the default action so the process ends as the signal demands.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

QString runLogFilePath()
{
    return runLogFile.fileName();
}

QString crashDirPath()
{
    return crashDir;
}

namespace
{
// A folder that exists and takes files: the one under the program folder, else the one under the
// per-user data folder (an install under /usr or /opt cannot write beside itself).
QString writableFolder(const QString &name)
{
    for (const QString &base : {ProgramEnvironment::programDir(), ProgramEnvironment::dataDir()}) {
        if (base.isEmpty())
            continue;
        const QString dir = base + QLatin1Char('/') + name;
        if (!QDir().mkpath(dir))
            continue;
        QFile probe(dir + QStringLiteral("/.write-test"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            return dir;
        }
    }
    return ProgramEnvironment::programDir() + QLatin1Char('/') + name;
}
} // namespace

void installCrashHandler()
{
    logDirPath = writableFolder(QStringLiteral("logs"));
    crashDir = writableFolder(QStringLiteral("crash"));
    purgeOldFiles(logDirPath, QStringLiteral("log"), 7);
    purgeOldFiles(crashDir, QStringLiteral("dmp"), 30);

    {
        QMutexLocker locker(&runLogMutex);
        runLogFd.store(-1);
        if (runLogFile.isOpen())
            runLogFile.close();
        runLogFile.setFileName(logDirPath + QStringLiteral("/run_") +
                               ProgramEnvironment::now().date().toString(QStringLiteral("yyyyMMdd")) +
                               QStringLiteral(".log"));
        runLogFile.open(QIODevice::Append | QIODevice::Text);
        runLogFd.store(runLogFile.isOpen() ? runLogFile.handle() : -1);
    }
    qInstallMessageHandler(logMessageHandler);
    installCrashDumpHandlers();
    qInfo("CrashHandler installed. log=%s crashDir=%s", runLogFile.fileName().toUtf8().constData(),
          crashDir.toUtf8().constData());
}
