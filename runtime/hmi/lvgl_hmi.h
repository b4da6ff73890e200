/**
 * @file lvgl_hmi.h
 * The runtime library's entries: the device entry (DRM/KMS display, evdev input) in both builds,
 * and the desktop simulator entry (an SDL2 window) in the desktop build only.
 */
#ifndef LVGL_HMI_H
#define LVGL_HMI_H

#include <stdint.h>

#include "lvgl_lua_runtime.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Start the toolkit on the DRM device drm_path (NULL or empty: "/dev/dri/card0") through
 * connector_id (-1: the first connected one), with evdev pointer and keypad devices (NULL or
 * empty: none), run the Lua script at lua_script_path once and serve the toolkit's main loop.
 * Returns only when start-up fails or when SIGINT or SIGTERM ends the loop:
 * 0 the loop ended on SIGINT/SIGTERM (the Lua state and the toolkit are closed),
 * 1 script path NULL or empty, 2 the DRM display could not be created or the device not opened,
 * 3 no Lua state, 4 the script failed to load or raised an error.
 * Every failure prints one "[hmi]" line (two for a script error) on standard error.
 */
BRINDLE_EXPORT int lvgl_hmi_run(const char *lua_script_path, const char *drm_path, int64_t connector_id,
                                const char *pointer_path, const char *keypad_path);

/**
 * Desktop build only: run the Lua script at script_path in an SDL2 window whose drawing area is
 * width x height (values below 1 become 1) with the given UTF-8 title (NULL: "FenTarnSimulator"),
 * the mouse as pointer and the keyboard as keypad, until the window is closed or SIGINT/SIGTERM
 * arrives. Returns 0 after such a clean end, the script runner's code (1, 3, 4) when the script
 * could not run, and 2 when no window can be made. Lines are tagged "[simulator]".
 */
BRINDLE_EXPORT int lvgl_simulator_run(const char *script_path, int width, int height, const char *title);

#ifdef __cplusplus
}
#endif

#endif /* LVGL_HMI_H */
