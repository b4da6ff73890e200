// A Lua state with the lvgl module on the test display; the module lists this folder's
// module functions.
#pragma once

#include "../runtime_lua/lua_fixture.h"

#include "lvgl_chart_lua_bindings.h"
#include "lvgl_keyboard_lua_bindings.h"
#include "lvgl_pipe_lua_bindings.h"
#include "lvgl_slider_lua_bindings.h"
#include "lvgl_textarea_lua_bindings.h"

class WidgetLuaTest : public LuaTest
{
  protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        if (HasFatalFailure())
            return;
        // The module itself must list this folder's module functions.
        lua_getglobal(L, "lvgl");
        for (const luaL_Reg *table : {lvgl_get_textarea_funcs(), lvgl_get_pipe_funcs(), lvgl_get_keyboard_funcs()}) {
            for (const luaL_Reg *r = table; r->name; r++) {
                EXPECT_EQ(lua_getfield(L, -1, r->name), LUA_TFUNCTION) << r->name;
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
    }

    /* The widget held by a global handle. */
    lv_obj_t *global(const char *name)
    {
        lua_getglobal(L, name);
        lv_obj_t *obj = check_lv_obj(L, -1);
        lua_pop(L, 1);
        return obj;
    }
};
