// The device entry: the toolkit on a DRM/KMS display with evdev input, one Lua state running the
// generated entry script, and the toolkit's main loop on the calling thread.
#include "lvgl_hmi.h"
#include "lvgl_hmi_loop.h"
#include "webmirror.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <unistd.h>

#include <lauxlib.h>

namespace
{

volatile std::sig_atomic_t g_stop = 0;
lua_State *volatile g_stop_L = nullptr;
struct sigaction g_old_int;
struct sigaction g_old_term;
bool g_handlers_installed = false;

/* Instructions between two looks at the stop flag. Lua hands a thread's hook to every coroutine
 * it creates, so one installed on the main thread before the script runs also watches every
 * coroutine, which the signal handler cannot reach: hooks are per thread. */
constexpr int kStopWatchCount = 10000;

constexpr int kStopMask = LUA_MASKCALL | LUA_MASKRET | LUA_MASKCOUNT;

/* A script stuck in a loop, on the main thread or in a coroutine, never gets back to the main
 * loop, so it is ended here. From then on every instruction raises again, so a pcall that caught
 * the error is left at the first instruction after it. */
void stop_hook(lua_State *L, lua_Debug *)
{
    if (!g_stop)
        return;
    lua_sethook(L, stop_hook, kStopMask, 1);
    luaL_error(L, "stopped by signal");
}

void on_stop_signal(int)
{
    g_stop = 1;
    // Setting a hook is the one Lua call that is safe inside a signal handler; the main thread
    // stops at its next instruction, a running coroutine within kStopWatchCount of its own.
    if (lua_State *L = g_stop_L)
        lua_sethook(L, stop_hook, kStopMask, 1);
}

bool empty(const char *s)
{
    return s == nullptr || s[0] == '\0';
}

void open_input(lv_indev_type_t type, const char *path, const char *what)
{
    if (empty(path))
        return;
    if (lv_evdev_create(type, path) == nullptr)
        std::fprintf(stderr, "[hmi] warning: failed to open %s input: %s\n", what, path);
}

} // namespace

uint32_t lvgl_hmi_tick_ms(void)
{
    struct timespec ts;
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0)
        return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

uint32_t lvgl_hmi_clamp_sleep(uint32_t next_ms)
{
    if (next_ms < 1)
        return 1;
    return next_ms > 100 ? 100 : next_ms;
}

void lvgl_hmi_install_stop_handlers(lua_State *L)
{
    g_stop = 0;
    g_stop_L = L;
    if (L != nullptr)
        lua_sethook(L, stop_hook, LUA_MASKCOUNT, kStopWatchCount);
    struct sigaction sa = {};
    sa.sa_handler = on_stop_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &g_old_int);
    sigaction(SIGTERM, &sa, &g_old_term);
    g_handlers_installed = true;
}

bool lvgl_hmi_stop_requested(void)
{
    return g_stop != 0;
}

void lvgl_hmi_restore_stop_handlers(void)
{
    if (!g_handlers_installed)
        return;
    sigaction(SIGINT, &g_old_int, nullptr);
    sigaction(SIGTERM, &g_old_term, nullptr);
    g_handlers_installed = false;
    if (lua_State *L = g_stop_L)
        lua_sethook(L, nullptr, 0, 0);
    g_stop_L = nullptr;
}

extern "C" int lvgl_hmi_run(const char *lua_script_path, const char *drm_path, int64_t connector_id,
                            const char *pointer_path, const char *keypad_path)
{
    if (empty(lua_script_path)) {
        std::fprintf(stderr, "[hmi] lua_script_path is null or empty\n");
        return 1;
    }

    lv_init();
    lv_tick_set_cb(lvgl_hmi_tick_ms);

    lv_display_t *disp = lv_linux_drm_create();
    if (disp == nullptr) {
        std::fprintf(stderr, "[hmi] failed to create DRM display\n");
        return 2;
    }
    // A display that never reached a device would run a user interface nobody sees.
    if (lv_linux_drm_set_file(disp, empty(drm_path) ? "/dev/dri/card0" : drm_path, connector_id) != LV_RESULT_OK) {
        std::fprintf(stderr, "[hmi] failed to create DRM display\n");
        lv_display_delete(disp);
        return 2;
    }

    open_input(LV_INDEV_TYPE_POINTER, pointer_path, "pointer");
    open_input(LV_INDEV_TYPE_KEYPAD, keypad_path, "keypad");

    lua_State *L = lvgl_lua_runtime_create_state();
    if (L == nullptr) {
        std::fprintf(stderr, "[hmi] failed to create Lua state\n");
        return 3;
    }
    // Armed before the script runs, so a script stuck in its first run can be stopped as well.
    lvgl_hmi_install_stop_handlers(L);
    const int rc = lvgl_lua_runtime_run_script(L, lua_script_path, "hmi");
    if (rc != 0 && !lvgl_hmi_stop_requested()) {
        lvgl_hmi_restore_stop_handlers();
        // The mirror calls into the state and reads the display: it stops first.
        webmirror_stop();
        lua_close(L);
        return rc;
    }

    while (!lvgl_hmi_stop_requested()) {
        const uint32_t wait = lvgl_hmi_clamp_sleep(lv_timer_handler());
        usleep(wait * 1000u);
    }
    lvgl_hmi_restore_stop_handlers();
    std::fprintf(stderr, "[hmi] stopped by signal\n");
    // The mirror calls into the state and reads the display: it stops first.
    webmirror_stop();
    lua_close(L);
    lv_deinit();
    return 0;
}
