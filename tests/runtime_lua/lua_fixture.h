// A toolkit with a test display and a Lua state carrying the lvgl module, per test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "lvgl.h"
#include "lvgl_lua_bindings.h"
#include "lvgl_lua_runtime.h"
#include "lvgl_obj_lua_bindings.h"
#include "src/test/lv_test_display.h"

// Gives each test its own toolkit, display and Lua state, with helpers that run Lua source and
// turn its first result into a C++ value. The typed helpers go through run(), which empties the
// stack first, so that result sits at index 1 until the next chunk runs. Globals set by one chunk
// remain for later ones in the same test.
class LuaTest : public ::testing::Test
{
  protected:
    // A fixture built on this one may ask for another test display.
    explicit LuaTest(int32_t width = 320, int32_t height = 240, lv_color_format_t format = LV_COLOR_FORMAT_ARGB8888)
        : width_(width), height_(height), format_(format)
    {
    }
    void SetUp() override
    {
        lv_init();
        lv_test_tick_set(1000);
        disp = lv_test_display_create(width_, height_, format_);
        ASSERT_NE(disp, nullptr);
        L = lvgl_lua_runtime_create_state();
        ASSERT_NE(L, nullptr);
    }
    void TearDown() override
    {
        // Closing the state can run finalizers, so it comes before the toolkit shuts down.
        if (L)
            lua_close(L);
        lv_deinit();
    }

    /* Run a chunk; "" on success, else the error message. Results stay on the stack. */
    std::string run(const std::string &code)
    {
        lua_settop(L, 0);
        if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, LUA_MULTRET, 0) != LUA_OK) {
            // The message is copied before the stack is cleared, since Lua may then free it. An
            // error value such as a table has no string form.
            std::string msg = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(non-string error)";
            lua_settop(L, 0);
            return msg;
        }
        return "";
    }
    lua_Integer integer(const std::string &code)
    {
        EXPECT_EQ(run(code), "") << code;
        // After a failed chunk the stack is empty, so this yields 0, as it does for a non-numeric
        // result.
        return lua_tointeger(L, 1);
    }
    bool boolean(const std::string &code)
    {
        EXPECT_EQ(run(code), "") << code;
        // Lua truth applies: 0 and "" count as true; nil, false or no result as false.
        return lua_toboolean(L, 1);
    }
    std::string text(const std::string &code)
    {
        EXPECT_EQ(run(code), "") << code;
        const char *s = lua_tostring(L, 1);
        return s ? s : "<nil>";
    }
    /* The widget of the handle a chunk returns. */
    lv_obj_t *widget(const std::string &code)
    {
        EXPECT_EQ(run(code), "") << code;
        return check_lv_obj(L, 1);
    }
    const lv_font_t *font(const std::string &code)
    {
        EXPECT_EQ(run(code), "") << code;
        return lvgl_lua_check_font(L, 1);
    }
    bool has(const char *name)
    {
        lua_getglobal(L, "lvgl");
        lua_getfield(L, -1, name);
        bool present = !lua_isnil(L, -1);
        lua_pop(L, 2);
        return present;
    }

    lv_display_t *disp = nullptr;
    lua_State *L = nullptr;

  private:
    int32_t width_;
    int32_t height_;
    lv_color_format_t format_;
};

/* A fresh temporary folder, removed with the object. */
struct TempDir {
    TempDir()
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/tarn_lua_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const std::string &name, const std::string &content) const
    {
        std::filesystem::path p = std::filesystem::path(path) / name;
        // The name may hold folders: "fonts/a.ttf" creates "fonts" first.
        std::filesystem::create_directories(p.parent_path());
        // An existing file is replaced, and the temporary stream closes here, so the content is
        // written before the path is returned.
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
    std::string path;
};

inline std::string read_all(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened gives "", just like an empty one.
    return std::string(std::istreambuf_iterator<char>(in), {});
}
