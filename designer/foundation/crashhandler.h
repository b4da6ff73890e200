#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <csignal>

// The run log and the crash dumps beside the program.
//
// installCrashHandler creates "logs" and "crash" in the program folder (in the per-user data
// folder when the program folder is not writable), purges old files
// (run logs after 7 days, dumps after 30), opens the day's run log "run_yyyyMMdd.log" and routes
// every Qt message into it. Fatal signals and unhandled C++ exceptions write
// "crash/crash_yyyyMMdd_HHmmss_zzz.dmp" (signal, fault address or, for a signal sent by another
// process, its sender; backtrace, memory map), add one "[Fatal] crash" line to the run log and
// then end the process the way the signal would have.

// Installs the run log, the message handler and the crash handlers. Needs the application
// object (for the program folder); call once, before any window exists.
void installCrashHandler();

// Deletes the files "*.<suffix>" (not case-sensitive, not recursive) of dir whose modification
// time is strictly earlier than now minus the given days. Failures are ignored.
void purgeOldFiles(const QString &dir, const QString &suffix, int days);

// Debug messages reach the run log only when switched on (the designer's "--debug" option); off by
// default, so the log holds what a user did and what went wrong.
void setRunLogDebug(bool on);
bool runLogDebug();

// The message handler installed in Qt; writes one flushed line per message.
void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

// The level word of a message type: "Debug", "Warning", "Critical", "Fatal" or "Info".
QString runLogLevelWord(QtMsgType type);

// One run-log line: "[time] [level] message (file:line)" and a line end.
QString formatRunLogLine(QtMsgType type, const QString &message, const char *file, int line, const QDateTime &time);

// The run log's path and the crash folder, empty before installCrashHandler.
QString runLogFilePath();
QString crashDirPath();

// Handler of the fatal signals: writes a dump, then re-raises the signal with its default action.
void crashSignalHandler(int signal, siginfo_t *info, void *context);
