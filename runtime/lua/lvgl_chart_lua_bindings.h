/**
 * @file lvgl_chart_lua_bindings.h
 * Chart methods of widget handles. Series and cursors reach scripts as light userdata and are
 * accepted only while they belong to the chart they are used with.
 */
#ifndef LVGL_CHART_LUA_BINDINGS_H
#define LVGL_CHART_LUA_BINDINGS_H

#include "lvgl_lua_bindings.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The chart method table (NULL-terminated). */
const luaL_Reg *lvgl_get_chart_methods(void);

#ifdef __cplusplus
}
#endif

#endif /* LVGL_CHART_LUA_BINDINGS_H */
