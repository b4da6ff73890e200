// The panel side of the browser test: a sample project made with the model API, deployed and
// compiled like the designer does it, run by the script runner on an 800x480 RGB565 test display
// in real time with the web mirror on. Prints "port N" once the program runs; reads commands on
// standard input:
//   dump FILE   writes the display buffer (800x480 RGB565, little-endian rows) to FILE, then
//               prints "dumped FILE"
//   quit        stops the mirror and ends (so does the end of the input)
// Exits with 77 when the lvgl module has no web mirror functions.
// Options: --auth on|off, --password TEXT, --changing (every 20 ms a timer changes the bar and the gauge,
// for the frame-rate bench), --keep (the project folder is kept and printed), --port N (this port instead
// of a free one, to come back where a page waits).
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "lvgl.h"
#include "lvgl_lua_runtime.h"
#include "model/compileprojectfile.h"
#include "model/datavariable.h"
#include "model/projectdata.h"
#include "model/projectfile.h"
#include "placed_widget.h"
#include "src/test/lv_test_display.h"

namespace
{

constexpr int kWidth = 800;
constexpr int kHeight = 480;
// Exit code of a runtime built without the mirror's Lua functions: the test is skipped.
constexpr int kNoMirror = 77;

// One page: a status bar, Start and Stop buttons, a label bound to $status, a bar and a gauge
// bound to $level.
ProjectData sampleProject(int port, bool auth, const QString &password)
{
    ProjectData p;
    p.name = QStringLiteral("Mirror sample");
    p.target.width = kWidth;
    p.target.height = kHeight;
    ensureBuiltinVariables(p);

    DataVariable status;
    status.id = QStringLiteral("v_status");
    status.name = QStringLiteral("$status");
    status.type = QStringLiteral("string");
    status.value = QStringLiteral("stopped");
    DataVariable level;
    level.id = QStringLiteral("v_level");
    level.name = QStringLiteral("$level");
    level.type = QStringLiteral("number");
    level.value = 40;
    p.dataVariables.append(status);
    p.dataVariables.append(level);

    ScreenData main;
    main.id = QStringLiteral("main");
    main.name = QStringLiteral("Main");
    main.order = 0;
    main.bgColor = QStringLiteral("#20252b");
    // Start and Stop set $status, shown by a bound label.
    auto setter = [](const QString &id, const QString &caption, int x, const QString &value) {
        WidgetInstance button = placedWidget(id, QStringLiteral("lv_button_basic"), x, 110, 180, 70);
        button.properties[QStringLiteral("label")] = caption;
        EventBinding clicked;
        clicked.eventName = QStringLiteral("clicked");
        EventAction set;
        set.id = QStringLiteral("set_") + id;
        set.type = QStringLiteral("set_variable");
        set.targetId = QStringLiteral("$status");
        set.params[QStringLiteral("value")] = value;
        clicked.actions.append(set);
        button.events.append(clicked);
        return button;
    };
    const WidgetInstance start =
        setter(QStringLiteral("start"), QStringLiteral("Start"), 60, QStringLiteral("running"));
    const WidgetInstance stop = setter(QStringLiteral("stop"), QStringLiteral("Stop"), 260, QStringLiteral("stopped"));
    WidgetInstance label = placedWidget(QStringLiteral("state"), QStringLiteral("lv_label_basic"), 60, 220, 300, 40);
    label.properties[QStringLiteral("text")] = QStringLiteral("$status");
    WidgetInstance bar = placedWidget(QStringLiteral("level_bar"), QStringLiteral("lv_bar_basic"), 60, 320, 300, 30);
    bar.properties[QStringLiteral("value")] = QStringLiteral("$level");
    WidgetInstance gauge =
        placedWidget(QStringLiteral("level_gauge"), QStringLiteral("lv_scale_gauge"), 470, 100, 280, 280);
    gauge.properties[QStringLiteral("value")] = QStringLiteral("$level");
    main.widgets = {start, stop, label, bar, gauge};

    WidgetInstance top = placedWidget(QStringLiteral("bar"), QStringLiteral("status_bar"), 0, 0, kWidth, 40);
    top.isGlobal = true;
    top.properties[QStringLiteral("title")] = QStringLiteral("Filling line 3");
    p.globalWidgets = {top};
    p.screens = {main};

    p.webmirror.enabled = true;
    p.webmirror.port = port;
    p.webmirror.auth = auth;
    p.webmirror.password = password;
    p.webmirror.webroot = QStringLiteral("webroot");
    return p;
}

// A loopback port nobody listens on now.
int freePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

uint32_t monotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(ts.tv_sec * 1000u + ts.tv_nsec / 1000000u);
}

bool dumpDisplay(lv_display_t *disp, const std::string &path)
{
    lv_draw_buf_t *buf = lv_display_get_buf_active(disp);
    if (!buf || !buf->data)
        return false;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = true;
    for (int y = 0; y < kHeight && ok; ++y)
        ok = std::fwrite(buf->data + static_cast<size_t>(y) * buf->header.stride, 2, kWidth, f) == kWidth;
    return std::fclose(f) == 0 && ok;
}

int fail(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "mirror_host: %s %s\n", what, qPrintable(detail));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool auth = true;
    bool changing = false;
    bool keep = false;
    QString password = QStringLiteral("secret");
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--auth" && i + 1 < argc)
            auth = std::strcmp(argv[++i], "off") != 0;
        else if (arg == "--password" && i + 1 < argc)
            password = QString::fromUtf8(argv[++i]);
        else if (arg == "--changing")
            changing = true;
        else if (arg == "--keep")
            keep = true;
        else if (arg == "--port" && i + 1 < argc)
            port = std::atoi(argv[++i]);
        else
            return fail("unknown argument", QString::fromStdString(arg));
    }

    QTemporaryDir dir;
    if (!dir.isValid())
        return fail("no temporary folder");
    dir.setAutoRemove(!keep);
    if (port <= 0)
        port = freePort();
    if (port <= 0 || port > 65535)
        return fail("no free port");
    const ProjectData project = sampleProject(port, auth, password);
    QString error;
    const QString tarn = dir.filePath(QStringLiteral("mirror.tarn"));
    const QString lua = dir.filePath(QStringLiteral("project.lua"));
    if (!saveProjectFile(project, tarn, &error) ||
        !deployLuaRuntimeFromProgramDir(dir.path(), QStringLiteral(TARN_SOURCE_DIR), &error) ||
        !deployWebMirrorPage(dir.path(), project.webmirror, QStringLiteral(TARN_SOURCE_DIR), &error) ||
        !compileProjectFile(tarn, lua, &error))
        return fail("project preparation failed:", error);
    if (keep)
        std::printf("project %s\n", qPrintable(dir.path()));

    lv_init();
    lv_display_t *disp = lv_test_display_create(kWidth, kHeight, LV_COLOR_FORMAT_RGB565);
    if (!disp)
        return fail("no display");
    lv_tick_set_cb(monotonicMs);
    lua_State *L = lvgl_lua_runtime_create_state();
    if (!L)
        return fail("no Lua state");
    if (luaL_dostring(L, "return type(lvgl.webmirror_start) == 'function'") != LUA_OK || !lua_toboolean(L, -1)) {
        std::fprintf(stderr, "mirror_host: the lvgl module has no web mirror functions (webmirror_start)\n");
        return kNoMirror;
    }
    lua_pop(L, 1);
    if (lvgl_lua_runtime_run_script(L, qPrintable(lua), "mirror") != 0)
        return fail("the project did not run");
    if (luaL_dostring(L, "return lvgl.webmirror_status and lvgl.webmirror_status().running") != LUA_OK ||
        !lua_toboolean(L, -1))
        return fail("the web mirror did not start");
    lua_pop(L, 1);
    if (changing &&
        luaL_dostring(L,
                      "local R = package.loaded.runtime local n = 0 "
                      "lvgl.timer_create(function() n = (n + 7) % 101 R.set_variable('$level', n) end, 20)") != LUA_OK)
        return fail("changing timer:", QString::fromUtf8(lua_tostring(L, -1)));

    std::printf("port %d\n", port);
    std::fflush(stdout);

    std::string line;
    bool running = true;
    while (running) {
        lv_timer_handler();
        pollfd pfd{STDIN_FILENO, POLLIN, 0};
        if (poll(&pfd, 1, 5) <= 0)
            continue;
        char chunk[512];
        const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            break;
        }
        line.append(chunk, static_cast<size_t>(n));
        size_t eol;
        while ((eol = line.find('\n')) != std::string::npos) {
            const std::string cmd = line.substr(0, eol);
            line.erase(0, eol + 1);
            if (cmd.rfind("dump ", 0) == 0) {
                const std::string path = cmd.substr(5);
                if (dumpDisplay(disp, path))
                    std::printf("dumped %s\n", path.c_str());
                else
                    std::printf("dump failed %s\n", path.c_str());
                std::fflush(stdout);
            } else if (cmd == "quit") {
                running = false;
            }
        }
    }

    luaL_dostring(L, "if lvgl.webmirror_stop then lvgl.webmirror_stop() end");
    lua_close(L);
    lv_deinit();
    return 0;
}
