/**
 * @file lvgl_lua_network.h
 * The SCADA data client of the lvgl Lua module: a WebSocket channel to the gateway that stays open
 * and reconnects by itself, and blocking HTTP queries for current and history values.
 *
 * Everything runs on the toolkit thread: a 50 ms toolkit timer polls the network, and the queries
 * wait inside the call while they keep the toolkit's timers running.
 */
#ifndef LVGL_LUA_NETWORK_H
#define LVGL_LUA_NETWORK_H

#include <lauxlib.h>
#include <lua.h>

#include "lvgl_lua_bindings.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The 13 data-client functions that the module stores as plain fields (NULL-terminated). */
BRINDLE_EXPORT const luaL_Reg *lvgl_get_network_methods(void);

/** File that every write request is recorded in (at most 20 lines); NULL or empty restores the
 *  device default "/root/HistoryLog.txt". */
BRINDLE_EXPORT void lvgl_lua_network_set_oplog_path(const char *path);

/** Hands one gateway message to the raw-message callback, as the WebSocket channel does with every
 *  data message it receives (len bytes, may hold zero bytes); printed when no callback handled it. */
BRINDLE_EXPORT void lvgl_lua_network_deliver_message(const char *data, size_t len);

#ifdef __cplusplus
}
#endif

#endif /* LVGL_LUA_NETWORK_H */
