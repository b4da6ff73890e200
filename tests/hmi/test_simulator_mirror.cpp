// FenTarnSimulator on SDL's dummy driver with a project whose web mirror is on: the mirror
// starts with the project, a browser gets the screen, and SIGTERM stops it cleanly.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "wm_test_client.h"

namespace
{

namespace fs = std::filesystem;

// The parent's side of a launched process: its pid, the read ends of its two pipes and the text
// gathered so far. There is no destructor, so the test itself reaps the pid and closes both
// descriptors.
struct Child {
    pid_t pid = -1;
    int out = -1, err = -1;
    std::string out_text, err_text;

    // Collects both streams until pred holds on stderr or timeout_ms passes.
    bool read_until(const std::function<bool(const std::string &)> &pred, int timeout_ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        // The text is tested before the first poll, so output gathered by an earlier call can
        // satisfy pred at once. Stdout is drained as well, since a full pipe would block the
        // child.
        while (!pred(err_text) && std::chrono::steady_clock::now() < end) {
            pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
            // Waits at most 20 ms at a time, so the deadline is still checked while the child is
            // silent.
            if (::poll(fds, 2, 20) <= 0)
                continue;
            char buf[4096];
            for (int i = 0; i < 2; i++) {
                // A hang-up counts too: output written just before the child ended can still be in
                // the pipe.
                if (!(fds[i].revents & (POLLIN | POLLHUP)))
                    continue;
                const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
                if (n > 0)
                    (i == 0 ? out_text : err_text).append(buf, static_cast<size_t>(n));
            }
        }
        return pred(err_text);
    }
};

Child launch(const std::string &script)
{
    int out[2], err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    Child c;
    c.pid = fork();
    if (c.pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        // Set after the fork, so the test's own environment stays unchanged; the 1 replaces a
        // value already set.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(SIMULATOR_PATH, SIMULATOR_PATH, script.c_str(), static_cast<char *>(nullptr));
        // Reached only when execl fails; _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    c.out = out[0];
    c.err = err[0];
    return c;
}

TEST(SimulatorMirror, StartsWithTheProjectAndStopsCleanlyOnSigterm)
{
    char tmpl[] = "/tmp/tarn_simwm_XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    fs::copy(LUA_FOLDER, dir, fs::copy_options::recursive);
    fs::create_directories(dir / "webroot");
    std::ofstream(dir / "webroot" / "index.html") << "<html></html>";
    const uint16_t port = wmtest::free_port();
    // Written after the copy, so it replaces a project.lua from LUA_FOLDER. The temporary stream
    // closes at the end of the statement, so the file is complete before the launch.
    std::ofstream(dir / "project.lua")
        << "local project = {}\n"
           "project.name = 'Mirror'\n"
           "project.target = { width = 800, height = 480, colorDepth = 16, platform = 'linux' }\n"
           "project.webmirror = { enabled = true, port = "
        << port
        << ", maxClients = 4, auth = false, password = '', webroot = 'webroot' }\n"
           "project.screens = {}\n"
           "local runtime = require('runtime')\n"
           "runtime.run(project)\n"
           "return project\n";

    Child c = launch((dir / "project.lua").string());
    const std::string started = "[webmirror] started: port=" + std::to_string(port) + " webroot=";
    ASSERT_TRUE(c.read_until([&](const std::string &e) { return e.find(started) != std::string::npos; }, 10000))
        << c.out_text << c.err_text;
    EXPECT_NE(c.err_text.find("display=800x480"), std::string::npos) << c.err_text;

    // A browser of the running simulator gets the screen.
    bnet_mgr *mgr = bnet_mgr_create();
    {
        // The inner scope destroys the client before the manager it uses is freed.
        wmtest::WsClient ws(mgr, port);
        EXPECT_TRUE(ws.wait_open()) << ws.error;
        EXPECT_TRUE(wmtest::until(
            mgr, [&] { return ws.binaries() >= 1; }, 5000));
    }
    bnet_mgr_free(mgr);

    ::kill(c.pid, SIGTERM);
    // Keeps draining the pipes during shutdown, before waitpid blocks without reading.
    c.read_until([](const std::string &e) { return e.find("[webmirror] stopped") != std::string::npos; }, 5000);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    // This predicate never holds, so the call reads for the full 50 ms and collects what the ended
    // child left in the pipes, for the checks below.
    c.read_until([](const std::string &) { return false; }, 50);
    ::close(c.out);
    ::close(c.err);
    // Death by an unhandled SIGTERM is not a normal exit, so WIFEXITED fails it.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << c.out_text << c.err_text;
    EXPECT_NE(c.err_text.find("[webmirror] stopped"), std::string::npos) << c.err_text;
    EXPECT_NE(c.out_text.find("[simulator] stopped"), std::string::npos) << c.out_text;
    fs::remove_all(dir);
}

} // namespace
