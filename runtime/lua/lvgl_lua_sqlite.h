/* lvgl.sqlite: the SQLite binding of the lvgl Lua module. */
#ifndef LVGL_LUA_SQLITE_H
#define LVGL_LUA_SQLITE_H

#ifdef __cplusplus
extern "C" {
#endif

struct lua_State;

/* Name of the metatable of database handles. */
#define LVGL_LUA_SQLITE_DB_META "lvgl.sqlite.db"

/* With the module table on top of the stack: creates (or refreshes) the metatable of
 * database handles and sets the module's field `sqlite` to a new table holding `open`.
 * Leaves the stack as it found it. */
void lvgl_lua_sqlite_register(struct lua_State *L);

#ifdef __cplusplus
}
#endif

#endif
