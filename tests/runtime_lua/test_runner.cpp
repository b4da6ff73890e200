// The script runner: result codes, its lines, text-only loading and the module search path.
#include "lua_fixture.h"

namespace
{

// One run's result code with all the text it put on each stream, the script's own prints included.
struct RunResult {
    int rc;
    std::string out, err;
};

// Captures both streams around a single call, so a row can compare its whole output. GoogleTest
// allows one capture per stream at a time, so calls must not nest. The Lua stack is not touched
// here: what the runner leaves on it is for the caller to read or clear.
RunResult run_script(lua_State *L, const char *path, const char *tag)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int rc = lvgl_lua_runtime_run_script(L, path, tag);
    std::string out = testing::internal::GetCapturedStdout();
    return {rc, out, testing::internal::GetCapturedStderr()};
}

// lua_dump calls this once per piece of the chunk, so the pieces are appended. The explicit size
// keeps zero bytes inside the bytecode, and returning 0 tells lua_dump to go on; another value
// would stop it and become its result.
int dump_writer(lua_State *, const void *p, size_t sz, void *ud)
{
    static_cast<std::string *>(ud)->append(static_cast<const char *>(p), sz);
    return 0;
}

} // namespace

TEST_F(LuaTest, StateHasTheStandardLibrariesAndTheModule)
{
    EXPECT_TRUE(boolean("return type(string.format) == 'function' and type(table.concat) == 'function' and "
                        "type(io.open) == 'function' and type(os.time) == 'function' and type(utf8.char) == "
                        "'function' and type(coroutine.wrap) == 'function' and type(debug.traceback) == "
                        "'function' and type(math.floor) == 'function' and type(lvgl.obj_create) == 'function'"));
}

TEST_F(LuaTest, RunnerResultCodesAndLines)
{
    TempDir dir;
    std::string ok = dir.file("ok.lua", "ran = (ran or 0) + 1 return 'r1', 2");
    std::string syntax = dir.file("syntax.lua", "this is not lua");
    std::string fails = dir.file("fails.lua", "error('went wrong')");
    // The error value is a table without a string form, so there is no message text to print.
    std::string table_err = dir.file("tableerr.lua", "error({})");

    // A null tag prints as "runtime". The path is a good one here, so code 3 can only come from
    // the state.
    RunResult r = run_script(nullptr, ok.c_str(), nullptr);
    EXPECT_EQ(r.rc, 3);
    EXPECT_EQ(r.err, "[runtime] lua state is null\n");
    r = run_script(nullptr, nullptr, "hmi"); // the state is tested first
    EXPECT_EQ(r.rc, 3);
    EXPECT_EQ(r.err, "[hmi] lua state is null\n");

    // The cast gives both list elements the type const char *; a bare nullptr beside "" would not
    // compile. The empty tag falls back to "runtime" just as a null one does.
    for (const char *empty : {(const char *)nullptr, ""}) {
        r = run_script(L, empty, "");
        EXPECT_EQ(r.rc, 1);
        EXPECT_EQ(r.err, "[runtime] lua_script_path is null or empty\n");
        EXPECT_EQ(r.out, "");
    }

    // Starts from an empty stack, so the count of 2 below is exactly the chunk's two return
    // values.
    lua_settop(L, 0);
    r = run_script(L, ok.c_str(), "sim");
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out, "[sim] executing: " + ok + "\n");
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(lua_gettop(L), 2); // the chunk's results stay
    EXPECT_STREQ(lua_tostring(L, 1), "r1");
    lua_settop(L, 0);

    struct Row {
        std::string path, message;
    } rows[] = {
        {syntax, "syntax.lua:1:"},
        {fails, "went wrong"},
        {table_err, "(unknown)"},
        {dir.path + "/missing.lua", "cannot open"},
    };
    // The rows fail while compiling, while running, with a non-string error and while opening the
    // file, yet share one result code and one two-line prefix.
    for (const Row &row : rows) {
        r = run_script(L, row.path.c_str(), "hmi");
        EXPECT_EQ(r.rc, 4) << row.path;
        // Expected for the missing file too, so this line has to be printed before the file is
        // opened.
        EXPECT_EQ(r.out, "[hmi] executing: " + row.path + "\n");
        // rfind with start 0 can only match at position 0, which makes this a "starts with" test.
        EXPECT_EQ(r.err.rfind("[hmi] dofile failed: " + row.path + "\n[hmi] lua error: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
        lua_settop(L, 0);
    }
}

TEST_F(LuaTest, RunnerRefusesPrecompiledChunks)
{
    // Compiles the text without running it, so ran_binary stays unset unless the dumped bytes are
    // executed later.
    ASSERT_EQ(luaL_loadstring(L, "ran_binary = true"), LUA_OK);
    std::string bytes;
    ASSERT_EQ(lua_dump(L, dump_writer, &bytes, 0), 0);
    // lua_dump leaves the function on the stack, so it is dropped here.
    lua_settop(L, 0);
    TempDir dir;
    // The name ends in .lua, so the refusal has to come from the content and not from the
    // extension.
    std::string path = dir.file("project.lua", bytes);
    RunResult r = run_script(L, path.c_str(), "hmi");
    EXPECT_EQ(r.rc, 4);
    EXPECT_NE(r.err.find("binary chunk"), std::string::npos) << r.err;
    // An unset global reads as nil and so as false: the refused chunk never ran.
    EXPECT_FALSE(boolean("return ran_binary"));
}

TEST_F(LuaTest, RequireRefusesPrecompiledModulesToo)
{
    ASSERT_EQ(luaL_loadstring(L, "return { binary = true }"), LUA_OK);
    std::string bytes;
    ASSERT_EQ(lua_dump(L, dump_writer, &bytes, 0), 0);
    lua_settop(L, 0);
    TempDir dir;
    dir.file("widgets/compiled.lua", bytes);
    dir.file("widgets/plain.lua", "return { binary = false }");
    // Loading 'plain' first proves that the widgets folder is searched, so 'compiled' is refused
    // for its content and not for being out of reach. The true passed to find turns pattern
    // matching off. Both pcalls catch their errors, which is why the run as a whole still returns
    // 0.
    std::string main = dir.file("project.lua", R"(
        assert(require('plain').binary == false)
        local ok, err = pcall(require, 'compiled')
        refused = not ok and err:find('binary chunk', 1, true) ~= nil and err:find('compiled.lua', 1, true) ~= nil
        local ok2, err2 = pcall(require, 'nowhere')
        missing = not ok2 and err2:find("module 'nowhere' not found", 1, true) ~= nil)");
    RunResult r = run_script(L, main.c_str(), "hmi");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_TRUE(boolean("return refused"));
    EXPECT_TRUE(boolean("return missing"));
}

TEST_F(LuaTest, RunnerPutsTheScriptFolderAtTheHeadOfTheSearchPath)
{
    // The folder is the text before the last separator of either kind: "C:\proj/sub\project.lua"
    // is cut at its second backslash. A bare name gives ".", and a file in the root keeps "/", so
    // its first entry reads "//?.lua".
    struct Row {
        const char *path;
        const char *folder;
    } rows[] = {
        {"project.lua", "."},
        {"/project.lua", "/"},
        {"/root/app/project.lua", "/root/app"},
        {"C:\\proj\\project.lua", "C:\\proj"},
        {"C:\\proj/sub\\project.lua", "C:\\proj/sub"},
    };
    for (const Row &r : rows) {
        // Resets the path for each row; otherwise the entries of earlier rows would pile up in
        // front of OLD.
        ASSERT_EQ(run("package.path = 'OLD'"), "");
        run_script(L, r.path, nullptr); // the files do not exist; the path is set before loading
        std::string f = r.folder;
        EXPECT_EQ(text("return package.path"), f + "/?.lua;" + f + "/?/init.lua;" + f + "/widgets/?.lua;" + f +
                                                   "/widgets/?/init.lua;" + f + "/common/?.lua;" + f +
                                                   "/common/?/init.lua;OLD")
            << r.path;
    }
    // A path that is not a string is replaced by an empty text; no package table changes nothing.
    ASSERT_EQ(run("package.path = nil"), "");
    run_script(L, "/x/p.lua", nullptr);
    // "/x/common/?/init.lua;" has 21 characters, so the path must end in the last separator with
    // nothing after it.
    EXPECT_EQ(text("return package.path").substr(text("return package.path").size() - 21), "/x/common/?/init.lua;");
    ASSERT_EQ(run("saved = package package = nil"), "");
    // Code 4 is the ordinary missing-file failure, reached although there is no package table to
    // change.
    EXPECT_EQ(run_script(L, "/x/p.lua", nullptr).rc, 4);
    ASSERT_EQ(run("package = saved"), "");
}

TEST_F(LuaTest, ScriptsRequireModulesBesideThemAndInWidgetsAndCommon)
{
    TempDir dir;
    dir.file("widgets/gauge.lua", "return { kind = 'gauge' }");
    dir.file("common/util/init.lua", "return { twice = function(x) return 2 * x end }");
    dir.file("helper.lua", "return 'helper'");
    std::string main = dir.file("project.lua", R"(
        local g = require('gauge')
        local u = require('util')
        result = g.kind .. ':' .. u.twice(21) .. ':' .. require('helper')
        lvgl.obj_create(lvgl.scr_act()))");
    RunResult r = run_script(L, main.c_str(), "hmi");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(text("return result"), "gauge:42:helper");
    // The object the script made is a child of the active screen as seen from C++.
    EXPECT_EQ(lv_obj_get_child_count(lv_screen_active()), 1u);
}
