// A test display with the virtual pointer and a Lua state with the lvgl module, for running
// project programs; eval reads the running program's state.
#pragma once

#include <gtest/gtest.h>

#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "lvgl.h"
#include "lvgl_lua_runtime.h"
#include "src/indev/lv_test_indev.h"
#include "src/test/lv_test_display.h"

class PanelFixture : public ::testing::Test
{
  protected:
    void startPanel()
    {
        lv_init();
        lv_test_tick_set(1000);
        disp = lv_test_display_create(320, 240, LV_COLOR_FORMAT_ARGB8888);
        ASSERT_NE(disp, nullptr);
        lv_test_indev_create_all();
        L = lvgl_lua_runtime_create_state();
        ASSERT_NE(L, nullptr);
    }
    void TearDown() override
    {
        if (L)
            lua_close(L);
        L = nullptr;
        lv_test_indev_delete_all();
        lv_deinit();
    }

    // tostring of a Lua expression in the running program ("R" is the runtime framework), or
    // "error: " and the message.
    std::string eval(const std::string &expr)
    {
        const std::string code = "local R = package.loaded.runtime; return tostring(" + expr + ")";
        if (luaL_dostring(L, code.c_str()) != LUA_OK) {
            std::string msg = lua_tostring(L, -1);
            lua_pop(L, 1);
            return "error: " + msg;
        }
        std::string out = lua_tostring(L, -1);
        lua_pop(L, 1);
        return out;
    }

    lv_display_t *disp = nullptr;
    lua_State *L = nullptr;
};
