// The device and simulator entries, each run in a child process whose exit code and standard
// streams are checked: start-up failures, a script failure, a running loop ended by SIGTERM and a
// simulator window closed by the user.
#include <gtest/gtest.h>

#include <SDL.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "lvgl_hmi.h"
#include "lvgl_hmi_loop.h"
#include "src/drivers/drm/lv_linux_drm_private.h"

namespace
{

/* ---- a DRM device in memory: one connector with an 800x480 mode ---- */
std::map<uint32_t, std::vector<uint8_t>> g_dumbs;

int f_open(const char *path)
{
    std::fprintf(stderr, "[fake] open %s\n", path);
    if (std::string(path) != "/dev/dri/fake") {
        errno = ENOENT;
        return -1;
    }
    return 42;
}
void f_close(int) {}
bool f_probe(int, lv_linux_drm_device_info_t *out)
{
    drmModeModeInfo m;
    memset(&m, 0, sizeof(m));
    m.hdisplay = 800;
    m.vdisplay = 480;
    m.vrefresh = 60;
    m.type = DRM_MODE_TYPE_PREFERRED;
    lv_linux_drm_connector_info_t c;
    c.id = 7;
    c.connected = true;
    c.possible_crtcs = 1;
    c.modes = {m};
    out->crtcs = {30};
    out->connectors = {c};
    return true;
}
bool f_create_dumb(int, uint32_t w, uint32_t h, uint32_t bpp, lv_linux_drm_dumb_t *out)
{
    out->handle = static_cast<uint32_t>(g_dumbs.size() + 1);
    out->pitch = w * bpp / 8;
    out->size = static_cast<uint64_t>(out->pitch) * h;
    g_dumbs[out->handle].assign(out->size, 0);
    return true;
}
void f_destroy_dumb(int, uint32_t handle)
{
    g_dumbs.erase(handle);
}
bool f_add_fb(int, uint32_t, uint32_t, uint32_t, const lv_linux_drm_dumb_t *dumb, uint32_t *fb_id)
{
    *fb_id = 100 + dumb->handle;
    return true;
}
void f_remove_fb(int, uint32_t) {}
void *f_map(int, const lv_linux_drm_dumb_t *dumb)
{
    return g_dumbs[dumb->handle].data();
}
void f_unmap(void *, uint64_t) {}
bool f_set_crtc(int, uint32_t, uint32_t, uint32_t, const drmModeModeInfo *)
{
    return true;
}
const lv_linux_drm_ops_t kFakeOps = {f_open,      f_close, f_probe, f_create_dumb, f_destroy_dumb, f_add_fb,
                                     f_remove_fb, f_map,   f_unmap, f_set_crtc,    nullptr};

struct Outcome {
    int code = -1; // exit code, or -signal
    std::string out, err;
    std::chrono::milliseconds stop_to_exit{0}; // from SIGTERM to the child's end
};

// Runs body in a child whose result becomes the exit code, reading both of its streams as it
// runs. With stop_when the child gets SIGTERM once its output holds that text (a sign that it
// is running; a fixed delay may be too short on a loaded machine), or after 30 s without it.
// A child still there 30 s after that is killed, so the test never waits without end.
Outcome inChild(const std::function<int()> &body, const std::string &stop_when = "")
{
    int out[2], err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        const int rc = body();
        fflush(stdout);
        fflush(stderr);
        _exit(rc);
    }
    close(out[1]);
    close(err[1]);
    Outcome o;
    bool signalled = stop_when.empty(), killed = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto stopped = std::chrono::steady_clock::now();
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string *texts[2] = {&o.out, &o.err};
    int open = 2;
    while (open > 0) {
        const auto now = std::chrono::steady_clock::now();
        if (!signalled && ((o.out + o.err).find(stop_when) != std::string::npos || now >= deadline)) {
            kill(pid, SIGTERM);
            signalled = true;
            stopped = now;
            deadline = now + std::chrono::seconds(30);
        } else if (!killed && now >= deadline) {
            ADD_FAILURE() << "the child did not end in time: killed";
            kill(pid, SIGKILL);
            killed = true;
        }
        if (poll(fds, 2, 20) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buf[512];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                texts[i]->append(buf, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd &f : fds)
        if (f.fd >= 0)
            close(f.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    o.stop_to_exit = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - stopped);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return o;
}

class HmiEntry : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("tst_hmi_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        write("ok.lua", "local o = lvgl.obj_create(lvgl.screen_active()); print('script ran') io.stdout:flush()\n");
        write("broken.lua", "this is not lua\n");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string &name, const std::string &text)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }
    std::string path(const std::string &name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

TEST(HmiLoop, SleepIsClampedBetweenOneAndHundredMs)
{
    const struct {
        uint32_t next, sleep;
    } cases[] = {{0, 1}, {1, 1}, {57, 57}, {100, 100}, {101, 100}, {0xFFFFFFFFu, 100}};
    for (const auto &c : cases)
        EXPECT_EQ(lvgl_hmi_clamp_sleep(c.next), c.sleep) << c.next;
}

TEST(HmiLoop, TickFollowsTheMonotonicClock)
{
    const uint32_t a = lvgl_hmi_tick_ms();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const uint32_t b = lvgl_hmi_tick_ms();
    EXPECT_GE(static_cast<uint32_t>(b - a), 19u);
    EXPECT_LT(static_cast<uint32_t>(b - a), 5000u);
}

TEST_F(HmiEntry, StartUpFailuresReturnTheirCodeAndLine)
{
    const std::string ok = path("ok.lua");
    const struct {
        const char *name;
        const char *script;
        const char *drm;
        int code;
        const char *line;
        const char *opened; // the device the entry tried, or null for none
    } cases[] = {
        {"null script", nullptr, "/dev/dri/fake", 1, "[hmi] lua_script_path is null or empty\n", nullptr},
        {"empty script", "", "/dev/dri/fake", 1, "[hmi] lua_script_path is null or empty\n", nullptr},
        // Without a device the interface would run unseen: the entry refuses to start.
        {"no DRM device", ok.c_str(), "/dev/dri/none", 2, "[hmi] failed to create DRM display\n", "/dev/dri/none"},
        {"default device", ok.c_str(), nullptr, 2, "[hmi] failed to create DRM display\n", "/dev/dri/card0"},
        {"empty device path", ok.c_str(), "", 2, "[hmi] failed to create DRM display\n", "/dev/dri/card0"},
    };
    for (const auto &c : cases) {
        const Outcome o = inChild([&] {
            lv_linux_drm_set_ops(&kFakeOps);
            return lvgl_hmi_run(c.script, c.drm, -1, nullptr, nullptr);
        });
        EXPECT_EQ(o.code, c.code) << c.name;
        EXPECT_NE(o.err.find(c.line), std::string::npos) << c.name << ": " << o.err;
        EXPECT_EQ(o.out.find("executing"), std::string::npos) << c.name;
        if (c.opened)
            EXPECT_NE(o.err.find(std::string("[fake] open ") + c.opened + "\n"), std::string::npos) << c.name << o.err;
        else
            EXPECT_EQ(o.err.find("[fake] open"), std::string::npos) << c.name;
    }
}

TEST_F(HmiEntry, ScriptThatCannotRunReturnsFourWithBothLines)
{
    const std::string scripts[] = {path("missing.lua"), path("broken.lua")};
    for (const std::string &script : scripts) {
        const Outcome o = inChild([&] {
            lv_linux_drm_set_ops(&kFakeOps);
            return lvgl_hmi_run(script.c_str(), "/dev/dri/fake", -1, "", nullptr);
        });
        EXPECT_EQ(o.code, 4) << script;
        EXPECT_NE(o.out.find("[hmi] executing: " + script + "\n"), std::string::npos) << o.out;
        EXPECT_NE(o.err.find("[hmi] dofile failed: " + script + "\n"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("[hmi] lua error: "), std::string::npos) << o.err;
    }
}

TEST_F(HmiEntry, RunningLoopEndsCleanlyOnSigterm)
{
    const std::string script = path("ok.lua");
    const Outcome o = inChild(
        [&] {
            lv_linux_drm_set_ops(&kFakeOps);
            return lvgl_hmi_run(script.c_str(), "/dev/dri/fake", -1, "/dev/input/none", nullptr);
        },
        "script ran");
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.out.find("script ran"), std::string::npos) << o.out;
    // A pointer that cannot be opened is a warning; the script still runs.
    EXPECT_NE(o.err.find("[hmi] warning: failed to open pointer input: /dev/input/none\n"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("keypad"), std::string::npos) << o.err;
}

// The device entry stops a running web mirror before it closes the script and the toolkit.
TEST_F(HmiEntry, SigtermStopsTheWebMirrorFirst)
{
    std::filesystem::create_directories(dir / "web");
    const std::string script =
        write("mirror.lua", "assert(lvgl.webmirror_start(0x10000 + " + std::to_string(20000 + getpid() % 20000) +
                                ", {webroot = '" + (dir / "web").string() + "', auth = false}))\n");
    const Outcome o = inChild(
        [&] {
            lv_linux_drm_set_ops(&kFakeOps);
            return lvgl_hmi_run(script.c_str(), "/dev/dri/fake", -1, nullptr, nullptr);
        },
        "[webmirror] started: ");
    EXPECT_EQ(o.code, 0) << o.err;
    const size_t started = o.err.find("[webmirror] started: ");
    const size_t stopped = o.err.find("[webmirror] stopped\n");
    ASSERT_NE(started, std::string::npos) << o.err;
    ASSERT_NE(stopped, std::string::npos) << o.err;
    EXPECT_LT(o.err.find("[hmi] stopped by signal"), stopped) << o.err;
}

// A script stuck in a loop never returns to the main loop; the signal must still end the run,
// also when the loop runs inside a coroutine (hooks are per thread) or a pcall catches the stop.
TEST_F(HmiEntry, SignalEndsAScriptStuckInALoop)
{
    const std::string first_run = write("stuck.lua", "print('looping') io.stdout:flush() while true do end\n");
    const std::string in_timer =
        write("stuck_timer.lua", "lvgl.timer_create(function() print('looping') io.stdout:flush() "
                                 "while true do end end, 10)\n");
    const std::string in_coroutine =
        write("stuck_co.lua", "local co = coroutine.create(function() print('looping') io.stdout:flush() "
                              "while true do end end)\n"
                              "print(coroutine.resume(co))\n");
    const std::string in_timer_coroutine =
        write("stuck_timer_co.lua", "lvgl.timer_create(function() coroutine.wrap(function() "
                                    "print('looping') io.stdout:flush() while true do end end)() end, 10)\n");
    const std::string caught =
        write("stuck_pcall.lua", "print('looping') io.stdout:flush() "
                                 "while true do pcall(function() while true do end end) end\n");
    struct Case {
        const char *what;
        std::string script;
        bool simulator;
    };
    const Case cases[] = {
        {"device entry, first run", first_run, false},
        {"device entry, timer callback", in_timer, false},
        {"device entry, coroutine in the first run", in_coroutine, false},
        {"device entry, coroutine in a timer callback", in_timer_coroutine, false},
        {"device entry, loop around a pcall", caught, false},
        {"simulator, first run", first_run, true},
        {"simulator, timer callback", in_timer, true},
        {"simulator, coroutine in a timer callback", in_timer_coroutine, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = inChild(
            [&] {
                alarm(10); // a run that ignores the signal ends here instead of hanging the test
                if (c.simulator)
                    return lvgl_simulator_run(c.script.c_str(), 320, 240, "t");
                lv_linux_drm_set_ops(&kFakeOps);
                return lvgl_hmi_run(c.script.c_str(), "/dev/dri/fake", -1, nullptr, nullptr);
            },
            "looping");
        EXPECT_EQ(o.code, 0) << o.out << o.err;
        EXPECT_NE(o.out.find("looping"), std::string::npos) << o.out;
        EXPECT_NE((o.out + o.err).find("stopped by signal"), std::string::npos) << o.out << o.err;
        EXPECT_LT(o.stop_to_exit.count(), 5000);
    }
}

TEST_F(HmiEntry, SimulatorReportsScriptFailuresAndEndsWhenTheWindowCloses)
{
    const std::string broken = path("broken.lua");
    Outcome o = inChild([&] { return lvgl_simulator_run(broken.c_str(), 320, 240, "t"); });
    EXPECT_EQ(o.code, 4);
    EXPECT_NE(o.err.find("[simulator] dofile failed: " + broken), std::string::npos) << o.err;

    o = inChild([] { return lvgl_simulator_run("", 320, 240, "t"); });
    EXPECT_EQ(o.code, 1);

    const std::string ok = path("ok.lua");
    o = inChild([&] {
        // The user closes the window once it is there: a close pushed before the window's
        // events are set up would be lost, so it waits for them (at most 20 s).
        std::thread closer([] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!SDL_WasInit(SDL_INIT_VIDEO) && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            SDL_Event quit;
            memset(&quit, 0, sizeof quit);
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        const int rc = lvgl_simulator_run(ok.c_str(), 320, 240, "Sample");
        closer.join();
        return rc;
    });
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.out.find("script ran"), std::string::npos) << o.out;

    o = inChild([&] { return lvgl_simulator_run(ok.c_str(), 320, 240, "Sample"); }, "script ran");
    EXPECT_EQ(o.code, 0) << o.err;
}

} // namespace
