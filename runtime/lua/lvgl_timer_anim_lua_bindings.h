/**
 * @file lvgl_timer_anim_lua_bindings.h
 * Timer and animation handles of the `lvgl` Lua module: the module functions that make them and
 * the method tables of the `lv_timer` and `lv_anim` metatables.
 *
 * A handle never outlives what it names unsafely: every use checks that the timer or running copy
 * still exists. Closing a Lua state deletes the timers and stops the animations made in it.
 */
#ifndef LVGL_TIMER_ANIM_LUA_BINDINGS_H
#define LVGL_TIMER_ANIM_LUA_BINDINGS_H

#include <lua.h>
#include <lauxlib.h>

#include "lvgl.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Module functions: timer_create(function, period), timer_onest(function, period, once),
 *  timer_delete(timer), anim_create(). */
int lvgl_lua_timer_create(lua_State *L);
int lvgl_lua_timer_onest(lua_State *L);
int lvgl_lua_timer_delete(lua_State *L);
int lvgl_lua_anim_create(lua_State *L);

/** The `__index` tables of `lv_timer` and `lv_anim` handles (NULL-terminated). */
const luaL_Reg *lvgl_get_timer_methods(void);
const luaL_Reg *lvgl_get_anim_methods(void);

/** The live timer the value at idx names (an `lv_timer` handle, or a light userdata naming a live
 *  toolkit timer), or NULL. Never raises. */
lv_timer_t *lvgl_lua_check_timer(lua_State *L, int idx);
/** The animation (description, or a copy that still runs) of the `lv_anim` handle at idx, or NULL. */
lv_anim_t *lvgl_lua_check_anim(lua_State *L, int idx);

#ifdef __cplusplus
}
#endif

#endif /* LVGL_TIMER_ANIM_LUA_BINDINGS_H */
