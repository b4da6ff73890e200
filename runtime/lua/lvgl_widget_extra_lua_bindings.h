/**
 * @file lvgl_widget_extra_lua_bindings.h
 * Class-bound methods of every widget handle (arcs, bars, drop-downs, labels, lists, menus,
 * rollers, scales, lines, tables, tab views, tile views, images, GIFs), the methods one name serves
 * for several classes, and the LED methods.
 */
#ifndef LVGL_WIDGET_EXTRA_LUA_BINDINGS_H
#define LVGL_WIDGET_EXTRA_LUA_BINDINGS_H

#include "lvgl_lua_bindings.h"

#ifdef __cplusplus
extern "C" {
#endif

const luaL_Reg *lvgl_get_led_methods(void);
const luaL_Reg *lvgl_get_widget_extra_methods(void);
const luaL_Reg *lvgl_get_widget_dispatch_methods(void);

#ifdef __cplusplus
}
#endif

#endif /* LVGL_WIDGET_EXTRA_LUA_BINDINGS_H */
