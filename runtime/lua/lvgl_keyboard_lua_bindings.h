/**
 * @file lvgl_keyboard_lua_bindings.h
 * The industrial numeric keypad (module function keyboard_create_industrial_numeric) and the
 * keyboard styling methods of widget handles.
 */
#ifndef LVGL_KEYBOARD_LUA_BINDINGS_H
#define LVGL_KEYBOARD_LUA_BINDINGS_H

#include "lvgl_lua_bindings.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The keyboard method table (NULL-terminated). */
const luaL_Reg *lvgl_get_keyboard_methods(void);
/** Module functions of this unit (keyboard_create_industrial_numeric), NULL-terminated. */
const luaL_Reg *lvgl_get_keyboard_funcs(void);

#ifdef __cplusplus
}
#endif

#endif /* LVGL_KEYBOARD_LUA_BINDINGS_H */
