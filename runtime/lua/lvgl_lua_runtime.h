/**
 * @file lvgl_lua_runtime.h
 * The script runner: a Lua state with the standard libraries and the `lvgl` module, and running an
 * entry script with the module search path rooted at the script's folder.
 */
#ifndef LVGL_LUA_RUNTIME_H
#define LVGL_LUA_RUNTIME_H

#include <lua.h>

#include "lvgl_lua_bindings.h"

#ifdef __cplusplus
extern "C" {
#endif

/** A new Lua state with every standard library and the `lvgl` module; NULL when out of memory. */
BRINDLE_EXPORT lua_State *lvgl_lua_runtime_create_state(void);

/**
 * Run the script at script_path (text only; precompiled chunks are refused) after putting its
 * folder, its "widgets" and "common" subfolders at the head of package.path. tag (NULL or empty:
 * "runtime") opens every line printed.
 * Returns 0 when the script ran to its end, 1 for a NULL or empty path, 3 for a NULL state, 4 when
 * loading or running failed (the error value stays on the stack).
 */
BRINDLE_EXPORT int lvgl_lua_runtime_run_script(lua_State *L, const char *script_path, const char *tag);

#ifdef __cplusplus
}
#endif

#endif /* LVGL_LUA_RUNTIME_H */
