// The desktop simulator entry: the generated script runs with the same module and script runner
// as on the device, in an SDL2 window with the mouse and the keyboard as input.
#include "lvgl_hmi.h"
#include "lvgl_hmi_loop.h"
#include "webmirror.h"

#include <cstdio>
#include <unistd.h>

#include <lauxlib.h>

extern "C" int lvgl_simulator_run(const char *script_path, int width, int height, const char *title)
{
    if (script_path == nullptr || script_path[0] == '\0') {
        std::fprintf(stderr, "[simulator] lua_script_path is null or empty\n");
        return 1;
    }
    lv_init();
    lv_tick_set_cb(lvgl_hmi_tick_ms);

    lv_display_t *disp = lv_sdl_window_create(width < 1 ? 1 : width, height < 1 ? 1 : height);
    if (disp == nullptr) {
        std::fprintf(stderr, "[simulator] failed to create the SDL window\n");
        lv_deinit();
        return 2;
    }
    lv_sdl_window_set_title(disp, title != nullptr ? title : "FenTarnSimulator");
    if (lv_sdl_mouse_create() == nullptr)
        std::fprintf(stderr, "[simulator] warning: no mouse input\n");
    if (lv_sdl_keyboard_create() == nullptr)
        std::fprintf(stderr, "[simulator] warning: no keyboard input\n");

    lua_State *L = lvgl_lua_runtime_create_state();
    if (L == nullptr) {
        std::fprintf(stderr, "[simulator] failed to create Lua state\n");
        lv_sdl_quit();
        lv_deinit();
        return 3;
    }
    // Armed before the script runs, so a script stuck in its first run can be stopped as well.
    lvgl_hmi_install_stop_handlers(L);
    const int rc = lvgl_lua_runtime_run_script(L, script_path, "simulator");
    if (rc != 0 && !lvgl_hmi_stop_requested()) {
        lvgl_hmi_restore_stop_handlers();
        // The mirror calls into the state and reads the display: it stops first.
        webmirror_stop();
        lua_close(L);
        lv_sdl_quit();
        lv_deinit();
        return rc;
    }

    while (!lvgl_hmi_stop_requested() && !lv_sdl_quit_requested()) {
        const uint32_t wait = lvgl_hmi_clamp_sleep(lv_timer_handler());
        usleep(wait * 1000u);
    }
    lvgl_hmi_restore_stop_handlers();
    std::fprintf(stdout, "[simulator] stopped\n");
    std::fflush(stdout);
    // The mirror calls into the state and reads the display: it stops first.
    webmirror_stop();
    lua_close(L);
    lv_sdl_quit();
    lv_deinit();
    return 0;
}
