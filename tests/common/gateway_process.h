// The stand-in SCADA gateway program as a child process on loopback, for tests that talk to it.
// STANDIN_PATH names the program.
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

/* scada_gateway_standin on 127.0.0.1, on a free port or on the port given. */
class GatewayProcess
{
  public:
    explicit GatewayProcess(const std::vector<std::string> &args = {}, uint16_t port = 0)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        std::vector<std::string> all = {STANDIN_PATH, "--host", "127.0.0.1", "--port", std::to_string(port)};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (auto &a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, STANDIN_PATH, &fa, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        FILE *out = fdopen(fds[0], "r");
        char line[256] = "";
        if (out && fgets(line, sizeof line, out)) {
            const char *p = std::strstr(line, "http://127.0.0.1:");
            if (p)
                port_ = static_cast<uint16_t>(std::atoi(p + 17));
        }
        if (out)
            fclose(out);
    }
    ~GatewayProcess() { stop(); }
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
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
};
