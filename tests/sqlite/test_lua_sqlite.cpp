// The lvgl.sqlite binding, driven from Lua in a bare Lua 5.4 state on temporary databases.

#include "lvgl_lua_sqlite.h"

#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{

// Each case gets its own directory and its own Lua state, so no database, global or open handle
// passes from one case to the next. The cases are Lua chunks whose asserts raise on failure; run()
// turns the error into text, and comparing it with "" prints that text when a case fails.
class LuaSqlite : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/tst_lua_sqlite_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        L = luaL_newstate();
        luaL_openlibs(L);
        // The register function adds to the table on top of the stack, so the new table must still
        // be there when it is called. lua_setglobal then pops it and leaves the stack empty.
        lua_newtable(L);
        lvgl_lua_sqlite_register(L);
        lua_setglobal(L, "lvgl");
        // The chunks build their database paths from this global.
        lua_pushstring(L, dir.c_str());
        lua_setglobal(L, "DIR");
    }
    void TearDown() override
    {
        // The state is closed first: this runs the finalizers of handles a chunk left open, so the
        // databases are closed before their files are deleted.
        lua_close(L);
        fs::remove_all(dir);
    }
    // Runs a chunk; returns "" on success or the error text.
    std::string run(const std::string &code)
    {
        // The text goes in as a C string, so it must hold no real NUL byte. The \0 in the chunks
        // is no problem: raw string literals leave it as two characters, and Lua makes the byte
        // when it parses them.
        if (luaL_dostring(L, code.c_str()) != LUA_OK) {
            // lua_tostring gives null for an error value that is neither a string nor a number,
            // hence the "?". The text is copied before the pop because Lua owns it and may free it
            // afterwards.
            std::string err = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
            lua_pop(L, 1);
            return err;
        }
        // Drops whatever the chunk returned, so values do not pile up between runs.
        lua_settop(L, 0);
        return "";
    }
    lua_State *L = nullptr;
    std::string dir;
};

// Lua helpers shared by the cases: a fresh database with table t(a, b) holding three rows.
const char *kPrelude = R"LUA(
local function fresh(name)
  local db = assert(lvgl.sqlite.open(DIR .. '/' .. name .. '.db'))
  assert(db:exec('CREATE TABLE t(a INTEGER, b TEXT)') == 0)
  assert(db:exec("INSERT INTO t VALUES (1,'x'),(2,'y'),(3,'z')") == 3)
  return db
end
local function count(db) return db:query('SELECT COUNT(*) AS n FROM t')[1].n end
)LUA";

// The prelude is joined to the front of the chunk, not run separately, because its functions are
// local and would be gone in a second chunk. Each case opens its own file, so the expected row
// count always starts from three. Changes are summed over the statements: two inserts give 2. When
// a later statement fails, the count must be back at 3, which shows that the earlier ones were
// undone.
TEST_F(LuaSqlite, ExecResultsAndStatements)
{
    // Each case: SQL given to exec on a fresh table of three rows, expected result
    // (a number, or the start of the error message) and the row count afterwards.
    EXPECT_EQ(run(std::string(kPrelude) + R"LUA(
local cases = {
  { "UPDATE t SET b = 'q'",                             3, 3 },
  { "UPDATE t SET b = 'q' WHERE a > 10",                0, 3 },
  { "DELETE FROM t WHERE a = 2",                        1, 2 },
  { "INSERT INTO t VALUES (4,'a'); INSERT INTO t VALUES (5,'b')", 2, 5 },
  { "INSERT INTO t VALUES (4,'a');\n-- trailing comment\n;;", 1, 4 },
  { "SELECT * FROM t",                                  0, 3 },
  -- Several statements apply whole or not at all.
  { "INSERT INTO t VALUES (4,'a'); SELEC oops",         "SQLite error (1): near \"SELEC\"", 3 },
  { "INSERT INTO t VALUES (4,'a'); INSERT INTO nowhere VALUES (1)", "SQLite error (1): no such table", 3 },
  { "DELETE FROM t; INSERT INTO t VALUES (NULL, zzz)",  "SQLite error (1): no such column", 3 },
  -- A text that runs its own transaction keeps it.
  { "BEGIN; INSERT INTO t VALUES (4,'a'); COMMIT",      1, 4 },
  { "INSERT INTO t VALUES (4,'a'); BEGIN; INSERT INTO t VALUES (5,'b'); COMMIT", 2, 5 },
  -- Text after a NUL byte would be dropped unseen: refused whole.
  { "INSERT INTO t VALUES (4,'a');\0DELETE FROM t",     "SQLite error (21): SQL text contains a NUL byte", 3 },
  { "DELETE FROM t\0 WHERE a = 1",                      "SQLite error (21): SQL text contains a NUL byte", 3 },
  { "",                                                 "SQLite error (21): no SQL statement", 3 },
  { "/* only a comment */",                             "SQLite error (21): no SQL statement", 3 },
  { "INSERT INTO nowhere VALUES (1)",                   "SQLite error (1): no such table: nowhere", 3 },
}
for i, c in ipairs(cases) do
  local db = fresh('exec' .. i)
  local r, msg = db:exec(c[1])
  if type(c[2]) == 'number' then
    assert(r == c[2], ('case %d: %s gave %s %s'):format(i, c[1], tostring(r), tostring(msg)))
  else
    assert(r == nil and msg:sub(1, #c[2]) == c[2], ('case %d: message %s'):format(i, tostring(msg)))
  end
  assert(count(db) == c[3], ('case %d: %d rows'):format(i, count(db)))
  db:close()
end

-- A statement that changes nothing reports 0, not the count left over from an earlier UPDATE.
local db = fresh('leftover')
assert(db:exec("UPDATE t SET b = 'w'") == 3)
assert(db:exec('CREATE TABLE u(x)') == 0)
assert(db:exec('CREATE INDEX ui ON u(x)') == 0)
-- Scripts of several statements run whole.
assert(db:exec('CREATE TABLE v(x); INSERT INTO v VALUES (1); INSERT INTO v VALUES (2); DROP TABLE u') == 2)
assert(db:query('SELECT COUNT(*) AS n FROM v')[1].n == 2)
assert(#db:query("SELECT name FROM sqlite_master WHERE name = 'u'") == 0)
)LUA"),
              "");
}

// Failure and emptiness must stay apart: a bad query gives nil and a message, while one that
// matches no rows gives an empty table.
TEST_F(LuaSqlite, QueryRowShapesAndValues)
{
    // A row is a table keyed by column name. A NULL column leaves no key, so the row with three
    // columns has only two entries, and of two columns with the same name the later one wins.
    // X'61620063' is the four bytes a, b, NUL, c, so text has to be copied by length and not up to
    // the first zero. A second statement is refused, but a comment after the semicolon is not.
    EXPECT_EQ(run(std::string(kPrelude) + R"LUA(
local db = fresh('q')
local rows = db:query('SELECT a, b FROM t ORDER BY a')
assert(#rows == 3 and rows[1].a == 1 and rows[3].b == 'z')
assert(math.type(rows[1].a) == 'integer')

local r = db:query('SELECT 1, 2')
assert(#r == 1 and r[1]['1'] == 1 and r[1]['2'] == 2)
r = db:query('SELECT NULL AS n, 1.5 AS f, 7 AS n2')
assert(r[1].n == nil and r[1].f == 1.5 and math.type(r[1].f) == 'float' and r[1].n2 == 7)
local present = 0 for _ in pairs(r[1]) do present = present + 1 end
assert(present == 2)
r = db:query('SELECT 1 AS k, 2 AS k')
assert(r[1].k == 2)

local none, nulmsg = db:query('SELECT * FROM t\0 WHERE a = 1')
assert(none == nil and nulmsg == 'SQLite error (21): SQL text contains a NUL byte', tostring(nulmsg))

local empty = db:query('SELECT * FROM t WHERE a > 100')
assert(type(empty) == 'table' and #empty == 0)

-- Zero bytes inside TEXT and BLOB values survive the round trip.
assert(db:exec('CREATE TABLE z(t TEXT, b BLOB)') == 0)
assert(db:exec('INSERT INTO z VALUES (?, ?)', { 'ab\0cd', 'x' }) == 1)
assert(db:exec("INSERT INTO z VALUES (CAST(X'61620063' AS TEXT), X'00FF00')") == 1)
r = db:query('SELECT t, b, typeof(t) AS ty FROM z ORDER BY rowid')
assert(r[1].t == 'ab\0cd' and #r[1].t == 5 and r[1].ty == 'text')
assert(r[2].t == 'ab\0c' and r[2].b == '\0\255\0')

-- Trailing statements are refused instead of silently dropped.
local none, msg = db:query('SELECT 1; DELETE FROM t')
assert(none == nil and msg:find('^SQLite error %(21%)'), msg)
assert(count(db) == 3)
assert(#db:query('SELECT 1;  -- fine\n') == 1)

local bad, m2 = db:query('SELEC 1')
assert(bad == nil and m2:find('^SQLite error %(1%): near "SELEC"'), m2)
)LUA"),
              "");
}

// Parameters are read from a Lua table by position. The row count is checked again after each
// refusal, since an error message alone would not prove that nothing ran.
TEST_F(LuaSqlite, BoundParameters)
{
    // Booleans are bound as integers, so true comes back as 1. In the named case ?1 takes number 1
    // and :b the next, so :b receives the second entry. The proxied table would answer 5 through
    // __index, but a raw read finds nothing and binds NULL. The count of 4 is the three starting
    // rows plus the one holding the hostile-looking text. In the last part the failed inserts
    // leave last_insert_rowid at 1.
    EXPECT_EQ(run(std::string(kPrelude) + R"LUA(
local db = fresh('p')
local r = db:query('SELECT typeof(?) AS t1, ? AS v1, typeof(?) AS t2, ? AS v2, typeof(?) AS t3, ? AS v3',
                   { true, true, 2.5, 2.5, 'str', 'str' })
assert(r[1].t1 == 'integer' and r[1].v1 == 1 and r[1].t2 == 'real' and r[1].v2 == 2.5)
assert(r[1].t3 == 'text' and r[1].v3 == 'str')
r = db:query('SELECT typeof(?) AS t, ? AS big', { false, math.maxinteger })
assert(r[1].t == 'integer' and r[1].big == math.maxinteger)

-- Missing entries bind NULL; named parameters are bound by position; extra entries are ignored.
r = db:query('SELECT ?1 IS NULL AS was_null, :b AS named', { nil, 'second', 'extra' })
assert(r[1].was_null == 1 and r[1].named == 'second')

-- Text that looks like SQL stays data.
local evil = "x'); DROP TABLE t; --"
assert(db:exec('INSERT INTO t VALUES (?, ?)', { 9, evil }) == 1)
assert(db:query('SELECT b FROM t WHERE a = ?', { 9 })[1].b == evil)
assert(count(db) == 4)

-- Metamethods are not consulted when reading params.
local proxied = setmetatable({}, { __index = function() return 5 end })
assert(db:query('SELECT ? IS NULL AS n', proxied)[1].n == 1)

-- An unsupported type stops the binding and nothing runs.
for _, v in ipairs({ {}, print, io.stdout }) do
  local res, msg = db:exec('INSERT INTO t VALUES (?, ?)', { 1, v })
  assert(res == nil and msg:find('^SQLite error %(21%): parameter 2 has unsupported type'), msg)
end
assert(count(db) == 4)

-- Parameters for a script of several statements are refused before anything runs.
local res, msg = db:exec('INSERT INTO t VALUES (?, 1); INSERT INTO t VALUES (?, 2)', { 1, 2 })
assert(res == nil and msg:find('^SQLite error %(21%): parameters can only be bound to a single'), msg)
assert(count(db) == 4)

-- Constraint violations report the step code and keep the data.
assert(db:exec('CREATE TABLE k(id INTEGER PRIMARY KEY, v TEXT NOT NULL)') == 0)
assert(db:exec('INSERT INTO k(v) VALUES (?)', { 'a' }) == 1)
assert(db:last_insert_rowid() == 1)
assert(db:exec('INSERT INTO k(id, v) VALUES (?, ?)', { 1, 'dup' }) == nil)
local _, cmsg = db:exec('INSERT INTO k(v) VALUES (?)', {})
assert(cmsg:find('^SQLite error %(19%)'), cmsg)
assert(db:last_insert_rowid() == 1)
)LUA"),
              "");
}

// The second argument of open selects read-only mode; without it a missing file is created.
TEST_F(LuaSqlite, OpenModesAndFailures)
{
    // Creating covers the file but not its folders, so the first open fails. A read-only open of a
    // missing file must fail too and leave no file behind, which io.open confirms. The writing
    // handle is closed before the same file is opened read-only, where reading works and the
    // insert is refused. The metatable is looked up on the closed handle, which keeps its type
    // after close.
    EXPECT_EQ(run(R"LUA(
local db, msg = lvgl.sqlite.open(DIR .. '/missing/folder/x.db')
assert(db == nil and msg == 'SQLite error (14): unable to open database file', msg)

local ro, m2 = lvgl.sqlite.open(DIR .. '/absent.db', true)
assert(ro == nil and m2:find('^SQLite error %(14%)'), m2)
assert(io.open(DIR .. '/absent.db') == nil)

local rw = assert(lvgl.sqlite.open(DIR .. '/made.db'))
assert(rw:exec('CREATE TABLE t(a)') == 0 and rw:exec('INSERT INTO t VALUES (1)') == 1)
rw:close()
local r = assert(lvgl.sqlite.open(DIR .. '/made.db', true))
assert(r:query('SELECT a FROM t')[1].a == 1)
local res, m3 = r:exec('INSERT INTO t VALUES (2)')
assert(res == nil and m3:find('^SQLite error %(8%)'), m3)
r:close()
assert(getmetatable(rw).__name == 'lvgl.sqlite.db')
)LUA"),
              "");
}

// SQL failures come back as nil and a message, but misuse of the interface raises a Lua error, so
// these calls go through pcall.
TEST_F(LuaSqlite, ClosedHandlesAndMisuseRaise)
{
    // Closing twice is allowed and does nothing the second time, whereas other methods on a closed
    // handle raise. In the second group the handles are open, so the "bad argument" error comes
    // from the argument itself and not from a closed database.
    EXPECT_EQ(run(R"LUA(
local db = assert(lvgl.sqlite.open(DIR .. '/c.db'))
db:close()
db:close()
for _, f in ipairs({ 'exec', 'query', 'last_insert_rowid' }) do
  local ok, err = pcall(db[f], db, 'SELECT 1')
  assert(not ok and err:find('database is closed'), err)
end
local cases = {
  function() return db.exec({}, 'SELECT 1') end,
  function() return lvgl.sqlite.open() end,
  function() local d = lvgl.sqlite.open(DIR .. '/c2.db'); return d:exec(nil) end,
  function() local d = lvgl.sqlite.open(DIR .. '/c3.db'); return d:query('SELECT 1', 'notatable') end,
}
for i, f in ipairs(cases) do
  local ok, err = pcall(f)
  assert(not ok and err:find('bad argument'), 'case ' .. i .. ': ' .. tostring(err))
end
)LUA"),
              "");
}

// The handle is local to the do block and unreachable after it, but it keeps its lock until it is
// finalized, so the first insert fails with the busy code. After the collection the same insert
// succeeds. The table was created before BEGIN and so outlives the abandoned transaction.
TEST_F(LuaSqlite, CollectingAnOpenHandleClosesIt)
{
    // An exclusive transaction held by a forgotten handle is released by the collector.
    EXPECT_EQ(run(R"LUA(
local path = DIR .. '/gc.db'
do
  local a = assert(lvgl.sqlite.open(path))
  assert(a:exec('CREATE TABLE t(x)') == 0)
  assert(a:exec('BEGIN EXCLUSIVE') == 0)
end
local b = assert(lvgl.sqlite.open(path))
local res, msg = b:exec('INSERT INTO t VALUES (1)')
assert(res == nil and msg:find('^SQLite error %(5%)'), msg)
collectgarbage(); collectgarbage()
assert(b:exec('INSERT INTO t VALUES (1)') == 1)
b:close()
)LUA"),
              "");
}

// Registering again must work on a table that already has the binding, and must neither break
// opening nor leave anything on the stack.
TEST_F(LuaSqlite, RegisteringTwiceKeepsOneWorkingMetatable)
{
    // Puts the existing lvgl table on top of the stack, where the register function expects it.
    lua_getglobal(L, "lvgl");
    lvgl_lua_sqlite_register(L);
    // Only the lvgl table should remain, so the height is 1. It is read before the pop and
    // compared after it, so the stack is empty again for run() whatever the outcome.
    int top = lua_gettop(L);
    lua_pop(L, 1);
    EXPECT_EQ(top, 1);
    // The module table holds open and nothing else, so the second registration added no further
    // entries.
    EXPECT_EQ(run(R"LUA(
local db = assert(lvgl.sqlite.open(DIR .. '/r.db'))
assert(db:query('SELECT 3 AS v')[1].v == 3)
local n = 0 for _ in pairs(lvgl.sqlite) do n = n + 1 end
assert(n == 1 and type(lvgl.sqlite.open) == 'function')
)LUA"),
              "");
}

} // namespace
