/**
 * @file lvgl_lua_webmirror.h
 * The web mirror's module functions. The mirror's Lua side is not built yet: its table is empty,
 * so the module's unit list is already whole.
 */
#ifndef LVGL_LUA_WEBMIRROR_H
#define LVGL_LUA_WEBMIRROR_H

#include "lvgl_lua_bindings.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Module functions of the web mirror (NULL-terminated; empty for now). */
const luaL_Reg *lvgl_get_webmirror_methods(void);

#ifdef __cplusplus
}
#endif

#endif /* LVGL_LUA_WEBMIRROR_H */
