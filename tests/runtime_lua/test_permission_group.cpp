/* Operator logins against "user_permissions.json": lvgl.password_check on its own, and
 * PermissionGroup.login over the committed fixture the designer's dialog reads too (one user with
 * a hashed password, one with an older clear-text one, one without). */

#include "lua_fixture.h"

namespace
{

// Base for the login tests: each one starts with the Lua module loaded as the global P, its users
// read from the fixture, and print() replaced so that its lines end up in the global table
// printed.
class PermissionGroupTest : public LuaTest
{
  protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        // print is replaced before require(), so whatever the module prints is recorded from the
        // start. The first path does not exist, so load() has to go on to the second.
        ASSERT_EQ(run("package.path = '" TARN_LUA_DIR "/?.lua;' .. package.path\n"
                      "printed = {}\n"
                      "print = function(...) printed[#printed + 1] = table.concat({...}, ' ') end\n"
                      "P = require('PermissionGroup')\n"
                      "assert(P.load({'/nonexistent/user_permissions.json', '" TARN_USERS_FIXTURE "'}))"),
                  "");
    }
};

TEST_F(LuaTest, PasswordCheckTakesHashesAndClearTextAndRefusesMalformedOnes)
{
    ASSERT_TRUE(has("password_check"));
    // The first 32 bytes of RFC 7914's c=1 vector ("passwd", salt "salt").
    const std::string good = "pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=";
    struct Case {
        std::string stored, typed, result;
    };
    // The malformed rows break one field each: an iteration count of 0, a salt one padding sign
    // short, and a digest of 4 bytes instead of 32. The second result separates them from a wrong
    // password, where it is nil.
    const Case cases[] = {
        {good, "passwd", "true nil"},
        {good, "passwd ", "false nil"},
        {"1234", "1234", "true nil"},
        {"1234", "123", "false nil"},
        {"", "", "true nil"},
        {"pbkdf2-sha256$0$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=", "passwd",
         "false malformed stored password"},
        {"pbkdf2-sha256$1$c2FsdA=$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=", "passwd",
         "false malformed stored password"},
        // A malformed hash is never compared as text, not even with itself.
        {"pbkdf2-sha256$1$c2FsdA==$c2FsdA==", "pbkdf2-sha256$1$c2FsdA==$c2FsdA==", "false malformed stored password"},
        {"1234", std::string("1234\0x", 6), "false password text holds a NUL byte"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored + " / " + c.typed);
        // Passed by length through globals, not pasted into the chunk, so that the NUL byte in the
        // last row arrives unchanged.
        lua_pushlstring(L, c.stored.data(), c.stored.size());
        lua_setglobal(L, "stored");
        lua_pushlstring(L, c.typed.data(), c.typed.size());
        lua_setglobal(L, "typed");
        EXPECT_EQ(
            text("local ok, why = lvgl.password_check(stored, typed) return tostring(ok) .. ' ' .. tostring(why)"),
            c.result);
    }
    EXPECT_NE(run("lvgl.password_check(nil, 'x')"), "");
}

TEST_F(PermissionGroupTest, LoginChecksTheStoredForms)
{
    struct Case {
        const char *user, *typed;
        bool ok;
    };
    // An unknown user is refused even with an empty password, and the user without a password
    // accepts the empty one only.
    const Case cases[] = {
        {"admin", "Tarn-2026!", true}, {"admin", "tarn-2026!", false}, {"admin", "", false},
        {"operator", "1234", true},    {"operator", "12345", false},   {"operator", "", false},
        {"guest", "", true},           {"guest", "x", false},          {"nobody", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.user) + " / " + c.typed);
        // Logging out first clears currentUser, so a refused login must leave it nil instead of
        // showing the previous user.
        EXPECT_EQ(boolean(std::string("P.logout() return P.login('") + c.user + "', '" + c.typed + "')"), c.ok);
        EXPECT_EQ(text("return tostring(P.currentUser)"), c.ok ? c.user : "nil");
    }
    EXPECT_FALSE(boolean("P.logout() return P.login('operator', 1234)"));
    EXPECT_TRUE(boolean("P.logout() return P.login('guest')"));
}

TEST_F(PermissionGroupTest, AnOlderLibraryRefusesHashesWithATaggedLine)
{
    // P was already loaded in SetUp, so this takes effect only because the module looks the
    // function up at login.
    ASSERT_EQ(run("lvgl.password_check = nil"), "");
    EXPECT_FALSE(boolean("return P.login('admin', 'Tarn-2026!')"));
    EXPECT_EQ(text("return printed[1]"),
              "[PermissionGroup] admin: the password is stored hashed and this library has no "
              "lvgl.password_check; login refused");
    // The stored hash typed as the password is refused too: without the function there is no
    // fallback to comparing text.
    EXPECT_FALSE(boolean("return P.login('admin', P.groups[1].users[1].password)"));
    EXPECT_TRUE(boolean("return P.login('operator', '1234')"));
    EXPECT_FALSE(boolean("return P.login('operator', '123')"));
}

} // namespace
