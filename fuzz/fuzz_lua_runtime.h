// The device's Lua state for the fuzz programs that drive the scripts of the Lua runtime folder:
// the toolkit on a test display, the `lvgl` module, and the folder on the module path.
#pragma once

#include "lvgl_lua_runtime.h"
#include "src/test/lv_test_display.h"

#include <lauxlib.h>
#include <lua.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Made once per process; aborts when the state or the chunk cannot be made, since every input
// would then test nothing.
inline lua_State *fuzz_lua_state(const char *setup)
{
    lv_init();
    lv_test_display_create(320, 240, LV_COLOR_FORMAT_ARGB8888);
    lua_State *L = lvgl_lua_runtime_create_state();
    if (!L) {
        std::fprintf(stderr, "no Lua state\n");
        std::abort();
    }
    const std::string path = std::string("package.path = '") + TARN_LUA_DIR + "/?.lua;' .. package.path\n" + setup;
    if (luaL_dostring(L, path.c_str()) != LUA_OK) {
        std::fprintf(stderr, "fuzz setup failed: %s\n", lua_tostring(L, -1));
        std::abort();
    }
    return L;
}

// Frees what the input left for the collector, so the fuzzer's leak check (run whenever an input
// allocated more than it freed) stays quiet and fast.
inline void fuzz_lua_settle(lua_State *L)
{
    lua_settop(L, 0);
    lua_gc(L, LUA_GCCOLLECT);
}

// Calls the global function name with the bytes as one string; its error is a finding only when
// the scripts promise not to raise on bad input, so the caller decides.
inline bool fuzz_lua_call(lua_State *L, const char *name, const uint8_t *data, size_t size, std::string *error)
{
    lua_settop(L, 0);
    lua_getglobal(L, name);
    lua_pushlstring(L, reinterpret_cast<const char *>(data), size);
    const bool ok = lua_pcall(L, 1, 0, 0) == LUA_OK;
    if (!ok && error)
        *error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
    fuzz_lua_settle(L);
    return ok;
}
