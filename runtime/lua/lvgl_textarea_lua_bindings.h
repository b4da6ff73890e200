/**
 * @file lvgl_textarea_lua_bindings.h
 * Text area methods of widget handles and the module function textarea_get_text.
 */
#ifndef LVGL_TEXTAREA_LUA_BINDINGS_H
#define LVGL_TEXTAREA_LUA_BINDINGS_H

#include "lvgl_lua_bindings.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The text area method table (NULL-terminated). */
const luaL_Reg *lvgl_get_textarea_methods(void);
/** Module functions of this unit (textarea_get_text), NULL-terminated. */
const luaL_Reg *lvgl_get_textarea_funcs(void);

/** Text area set_cursor_pos(position), shared with the chart table, whose entry of the same name
 *  wins the merge and hands text areas on to this one. */
int lvgl_lua_textarea_set_cursor_pos(lua_State *L);
/** Text area add_text(text) at the cursor, shared with the list's add_text of the same name, which
 *  hands text areas on to this one. */
int lvgl_lua_textarea_add_text(lua_State *L);

#ifdef __cplusplus
}
#endif

#endif /* LVGL_TEXTAREA_LUA_BINDINGS_H */
