/**
 * @file lvgl_lua_runtime.cpp
 * Lua state creation and the entry-script runner.
 */
#include "lvgl_lua_runtime.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <lauxlib.h>
#include <lualib.h>

namespace
{

/* The part of path before its last '/' or '\' (the same code serves the desktop build); a leading
 * separator alone gives that separator, no separator gives ".". */
char *script_folder(const char *path)
{
    const char *last = nullptr;
    for (const char *p = path; *p; p++)
        if (*p == '/' || *p == '\\')
            last = p;
    size_t n = !last ? 1 : (last == path ? 1 : static_cast<size_t>(last - path));
    char *folder = static_cast<char *>(malloc(n + 1));
    if (!folder)
        return nullptr;
    if (!last)
        folder[0] = '.';
    else
        memcpy(folder, path, n);
    folder[n] = '\0';
    return folder;
}

void set_module_path(lua_State *L, const char *folder)
{
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "path");
        const char *old = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
        lua_pushfstring(L,
                        "%s/?.lua;%s/?/init.lua;%s/widgets/?.lua;%s/widgets/?/init.lua;%s/common/?.lua;"
                        "%s/common/?/init.lua;%s",
                        folder, folder, folder, folder, folder, folder, old);
        lua_setfield(L, -3, "path");
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

/* The Lua-file searcher of require, loading text only like the entry script: modules come from the
 * same uploaded project folder. Upvalue 1 is the package table. */
int text_only_searcher(lua_State *L)
{
    const char *name = luaL_checkstring(L, 1);
    lua_getfield(L, lua_upvalueindex(1), "searchpath");
    lua_pushstring(L, name);
    if (lua_getfield(L, lua_upvalueindex(1), "path") != LUA_TSTRING)
        return luaL_error(L, "'package.path' must be a string");
    lua_call(L, 2, 2);
    if (lua_isnil(L, -2))
        return 1; /* not found: the search message */
    lua_pop(L, 1);
    const char *filename = lua_tostring(L, -1);
    if (luaL_loadfilex(L, filename, "t") != LUA_OK)
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, filename, lua_tostring(L, -1));
    lua_pushstring(L, filename);
    return 2;
}

void install_text_only_searcher(lua_State *L)
{
    int top = lua_gettop(L);
    lua_getglobal(L, "package");
    if (lua_istable(L, -1) && lua_getfield(L, -1, "searchers") == LUA_TTABLE) {
        lua_pushvalue(L, -2);
        lua_pushcclosure(L, text_only_searcher, 1);
        lua_rawseti(L, -2, 2);
    }
    lua_settop(L, top);
}

} // namespace

lua_State *lvgl_lua_runtime_create_state(void)
{
    lua_State *L = luaL_newstate();
    if (!L)
        return nullptr;
    luaL_openlibs(L);
    install_text_only_searcher(L);
    lvgl_lua_register(L);
    return L;
}

int lvgl_lua_runtime_run_script(lua_State *L, const char *script_path, const char *tag)
{
    if (!tag || !*tag)
        tag = "runtime";
    if (!L) {
        fprintf(stderr, "[%s] lua state is null\n", tag);
        return 3;
    }
    if (!script_path || !*script_path) {
        fprintf(stderr, "[%s] lua_script_path is null or empty\n", tag);
        return 1;
    }
    char *folder = script_folder(script_path);
    if (folder)
        set_module_path(L, folder);

    printf("[%s] executing: %s\n", tag, script_path);
    fflush(stdout);

    /* Text only: a precompiled chunk is not verified by Lua and could crash the runtime. */
    int rc = luaL_loadfilex(L, script_path, "t");
    if (rc == LUA_OK)
        rc = lua_pcall(L, 0, LUA_MULTRET, 0);
    free(folder);
    if (rc == LUA_OK)
        return 0;

    const char *msg = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(unknown)";
    fprintf(stderr, "[%s] dofile failed: %s\n", tag, script_path);
    fprintf(stderr, "[%s] lua error: %s\n", tag, msg);
    fflush(stderr);
    return 4;
}
