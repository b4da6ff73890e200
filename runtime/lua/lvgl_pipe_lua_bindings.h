/**
 * @file lvgl_pipe_lua_bindings.h
 * The pipe widget: a straight, L- or T-shaped pipe of plain objects with dashes sliding along its
 * track, driven by one timer per pipe. Created by the module function pipe_create.
 */
#ifndef LVGL_PIPE_LUA_BINDINGS_H
#define LVGL_PIPE_LUA_BINDINGS_H

#include "lvgl_lua_bindings.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The pipe method table (NULL-terminated). */
const luaL_Reg *lvgl_get_pipe_methods(void);
/** Module functions of this unit (pipe_create), NULL-terminated. */
const luaL_Reg *lvgl_get_pipe_funcs(void);

/** Number of pipes alive (for leak checks). */
size_t lvgl_pipe_live_count(void);

#ifdef __cplusplus
}
#endif

#endif /* LVGL_PIPE_LUA_BINDINGS_H */
