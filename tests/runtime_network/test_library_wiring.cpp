// The shared runtime libraries as a host loads them: the data-client table is exported, and a
// state made by the library carries the client functions and the lvgl.sqlite sub-table.

#include <gtest/gtest.h>

#include <dlfcn.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace
{

// Loads each shared library named by the test parameter, as a host would, and checks it through
// two functions looked up by name. The first returns the client's method table, which is walked
// entry by entry. The second makes a Lua state in which one script uses the sqlite and client
// functions together. The table, both function pointers and the state depend on the library
// staying loaded until the last step.
class LibraryWiring : public ::testing::TestWithParam<const char *>
{
};

TEST_P(LibraryWiring, ExportsTheClientAndCarriesSqlite)
{
    // RTLD_NOW resolves undefined functions at load, so a missing one fails here and not at its
    // first call.
    void *lib = dlopen(GetParam(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using Methods = const luaL_Reg *(*)();
    auto methods = reinterpret_cast<Methods>(dlsym(lib, "lvgl_get_network_methods"));
    ASSERT_NE(methods, nullptr);
    const char *expected[] = {"connect",
                              "send",
                              "send_raw",
                              "disconnect",
                              "set_callbacks",
                              "write",
                              "write_batch",
                              "read",
                              "read_multiple",
                              "query_sync",
                              "query_history",
                              "get_real_data",
                              "start_network_service"};
    const luaL_Reg *m = methods();
    for (const char *name : expected) {
        ASSERT_NE(m->name, nullptr);
        EXPECT_STREQ(m->name, name);
        m++;
    }
    // A null name ends the table, so a fourteenth method would fail here, just as a changed order
    // fails in the loop.
    EXPECT_EQ(m->name, nullptr);

    using Create = lua_State *(*)();
    auto create = reinterpret_cast<Create>(dlsym(lib, "lvgl_lua_runtime_create_state"));
    ASSERT_NE(create, nullptr);
    lua_State *L = create();
    ASSERT_NE(L, nullptr);
    ASSERT_EQ(luaL_dostring(L, "local db = assert(lvgl.sqlite.open(':memory:'))\n"
                               "assert(db:exec('CREATE TABLE t(v)') == 0)\n"
                               "local rows = assert(db:query('SELECT 42 AS v'))\n"
                               "db:close()\n"
                               "assert(type(lvgl.connect) == 'function' and type(lvgl.query_sync) == 'function')\n"
                               "return rows[1].v"),
              LUA_OK)
        << lua_tostring(L, -1);
    EXPECT_EQ(lua_tointeger(L, -1), 42);
    // The state holds pointers to functions inside the library, so it has to be closed before the
    // library is unloaded.
    lua_close(L);
    dlclose(lib);
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, LibraryWiring, ::testing::Values(HMI_LIBRARY, DESKTOP_LIBRARY));

} // namespace
