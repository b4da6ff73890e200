#pragma once

// Runs a check as an unprivileged user. Root ignores file modes, so under root the check runs
// in a forked child under the uid and gid of "nobody"; elsewhere it runs in place.

#include <QByteArray>
#include <QString>

#include <functional>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

struct UnprivilegedRun {
    bool ran = false; // false: the uid could not be dropped, failure says why
    QString failure;  // empty when the check passed
};

// check returns an empty text when it passes, else what failed.
inline UnprivilegedRun runUnprivileged(const std::function<QString()> &check)
{
    if (geteuid() != 0)
        return {true, check()};
    const passwd *pw = getpwnam("nobody");
    const uid_t uid = pw ? pw->pw_uid : 65534;
    const gid_t gid = pw ? pw->pw_gid : 65534;
    int fds[2];
    if (pipe(fds) != 0)
        return {false, QStringLiteral("no pipe to a child process")};
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {false, QStringLiteral("fork failed")};
    }
    if (pid == 0) {
        close(fds[0]);
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0 || geteuid() == 0)
            _exit(77);
        const QByteArray out = check().toUtf8();
        for (qsizetype done = 0; done < out.size();) {
            const ssize_t n = write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        _exit(out.isEmpty() ? 0 : 1);
    }
    close(fds[1]);
    QByteArray out;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        return {false, QStringLiteral("cannot drop root to the user nobody")};
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && out.isEmpty()))
        return {true, QStringLiteral("the unprivileged check ended abnormally (status %1)").arg(status)};
    return {true, QString::fromUtf8(out)};
}

// QtTest form: skips with the reason when the uid cannot be dropped, fails with the check's text.
#define TARN_VERIFY_UNPRIVILEGED(check)                                                                                \
    do {                                                                                                               \
        const UnprivilegedRun run_ = runUnprivileged(check);                                                           \
        if (!run_.ran)                                                                                                 \
            QSKIP(qPrintable(QStringLiteral("needs an unprivileged user: ") + run_.failure));                          \
        QVERIFY2(run_.failure.isEmpty(), qPrintable(run_.failure));                                                    \
    } while (false)
