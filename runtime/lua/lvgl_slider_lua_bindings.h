/**
 * @file lvgl_slider_lua_bindings.h
 * Slider methods of widget handles.
 */
#ifndef LVGL_SLIDER_LUA_BINDINGS_H
#define LVGL_SLIDER_LUA_BINDINGS_H

#include "lvgl_lua_bindings.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The slider method table (NULL-terminated). */
const luaL_Reg *lvgl_get_slider_methods(void);

#ifdef __cplusplus
}
#endif

#endif /* LVGL_SLIDER_LUA_BINDINGS_H */
