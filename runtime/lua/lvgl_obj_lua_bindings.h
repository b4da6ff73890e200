/**
 * @file lvgl_obj_lua_bindings.h
 * Methods that every widget handle offers: geometry, tree, flags and states, layout, text, Lua event
 * callbacks and local style setters. The table is reached through lvgl_get_obj_methods
 * (lvgl_lua_bindings.h).
 */
#ifndef LVGL_OBJ_LUA_BINDINGS_H
#define LVGL_OBJ_LUA_BINDINGS_H

#include "lvgl_lua_bindings.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Number of handler records allocated by add_event_cb and not yet released (for leak checks). */
size_t lvgl_lua_live_handler_count(void);

#ifdef __cplusplus
}
#endif

#endif /* LVGL_OBJ_LUA_BINDINGS_H */
