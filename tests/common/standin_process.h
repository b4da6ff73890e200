// A stand-in server program as a child process, for tests that talk to it. The program prints
// "... listening on http://HOST:PORT" as its first line; the port is read from it.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

class StandinProcess
{
  public:
    StandinProcess(const std::string &program, const std::string &host, const std::vector<std::string> &args,
                   uint16_t port)
        : host_(host)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        std::vector<std::string> all = {program, "--host", host, "--port", std::to_string(port)};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (auto &a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &fa, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        FILE *out = fdopen(fds[0], "r");
        char line[256] = "";
        const std::string prefix = "http://" + host + ":";
        if (out && fgets(line, sizeof line, out)) {
            const char *p = std::strstr(line, prefix.c_str());
            if (p)
                port_ = static_cast<uint16_t>(std::atoi(p + prefix.size()));
        }
        if (out)
            fclose(out);
    }
    StandinProcess(const StandinProcess &) = delete;
    StandinProcess &operator=(const StandinProcess &) = delete;
    ~StandinProcess() { stop(); }
    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }
    uint16_t port() const { return port_; }
    std::string address() const { return host_ + ":" + std::to_string(port_); }

  private:
    std::string host_;
    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

// A loopback address of this process's own, 127.0.0.2 .. 127.0.0.251, so tests that run side by
// side never meet each other's servers.
inline std::string ownLoopbackAddress()
{
    return "127.0.0." + std::to_string(2 + getpid() % 250);
}
