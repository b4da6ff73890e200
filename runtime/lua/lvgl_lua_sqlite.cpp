// lvgl.sqlite: scripts keep local data in SQLite databases through database handles.
// Database failures come back as nil plus a message; misuse of the binding raises.
// Lua raises with longjmp, so functions that can raise keep no C++ objects with destructors alive.

#include "lvgl_lua_sqlite.h"

#include <sqlite3.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{

struct sqlite_db {
    sqlite3 *connection; // null after closing
    int closed;          // 1 after close or collection
};

const char *const kStmtGuardMeta = "lvgl.sqlite.stmt_guard";

int l_stmt_guard_gc(lua_State *L)
{
    auto **guard = static_cast<sqlite3_stmt **>(lua_touserdata(L, 1));
    if (guard && *guard) {
        sqlite3_finalize(*guard);
        *guard = nullptr;
    }
    return 0;
}

// Misuse code of SQLite, used for the binding's own refusals so callers see one code family.
constexpr int kMisuse = SQLITE_MISUSE;

// Pushes nil and "SQLite error (code): text"; text defaults to the connection's error message.
int push_failure(lua_State *L, sqlite3 *db, int code, const char *text)
{
    lua_pushnil(L);
    if (!db && !text) {
        lua_pushstring(L, "sqlite error");
        return 2;
    }
    if (!text)
        text = sqlite3_errmsg(db);
    if (!text || !*text)
        text = "unknown error";
    lua_pushfstring(L, "SQLite error (%d): %s", code, text);
    return 2;
}

// Returns the open handle at argument 1 or raises.
sqlite_db *check_open_db(lua_State *L)
{
    auto *h = static_cast<sqlite_db *>(luaL_checkudata(L, 1, LVGL_LUA_SQLITE_DB_META));
    if (!h->connection || h->closed)
        luaL_argerror(L, 1, "database is closed");
    return h;
}

// Reads the optional params argument at index 3: 0 when absent or nil, else its index (raises otherwise).
int check_params(lua_State *L)
{
    if (lua_isnoneornil(L, 3))
        return 0;
    luaL_checktype(L, 3, LUA_TTABLE);
    return 3;
}

// The first character of p that is not a blank, a comment or a semicolon (the end when none is).
const char *skip_trivia(const char *p)
{
    while (*p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n')
                ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char *end = std::strstr(p + 2, "*/");
            if (!end)
                return p + std::strlen(p); // an unterminated comment runs to the end of the text
            p = end + 2;
        } else {
            break;
        }
    }
    return p;
}

// True when the text holds nothing but blanks, comments and semicolons, i.e. no further statement.
bool only_trivia(const char *p)
{
    return !p || !*skip_trivia(p);
}

// True for a statement that starts, ends or names a transaction or savepoint itself.
bool is_transaction_control(sqlite3_stmt *stmt)
{
    const char *sql = sqlite3_sql(stmt);
    if (!sql)
        return false;
    const char *p = skip_trivia(sql);
    static const char *const kWords[] = {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"};
    for (const char *word : kWords) {
        const size_t n = std::strlen(word);
        if (strncasecmp(p, word, n) == 0) {
            const unsigned char next = static_cast<unsigned char>(p[n]);
            if (!(std::isalnum(next) || next == '_' || next >= 0x80))
                return true;
        }
    }
    return false;
}

// A text of several statements runs inside this savepoint, so a failure part-way undoes the
// statements before it: the text applies whole or not at all.
const char *const kExecSavepoint = "SAVEPOINT lvgl_exec";
const char *const kExecRelease = "RELEASE lvgl_exec";
const char *const kExecRollback = "ROLLBACK TO lvgl_exec; RELEASE lvgl_exec";

// Pushes nil and the failure of rc (the message is taken before the savepoint is rolled back),
// finalizes stmt and undoes the statements run so far when a savepoint is open.
int fail_exec(lua_State *L, sqlite3 *db, int rc, const char *text, sqlite3_stmt *stmt, bool in_savepoint)
{
    const int n = push_failure(L, db, rc, text);
    sqlite3_finalize(stmt);
    if (in_savepoint)
        sqlite3_exec(db, kExecRollback, nullptr, nullptr, nullptr);
    return n;
}

// Text with a NUL byte: SQLite would stop reading at it, so what follows would be dropped unseen.
bool has_nul(const char *sql, size_t len)
{
    return std::memchr(sql, '\0', len) != nullptr;
}

// Binds params[1..count] by position, read without metamethods. Returns SQLITE_OK or the first
// failing code; for an unsupported Lua type `why` says which parameter it was.
int bind_params(lua_State *L, sqlite3_stmt *stmt, int params, char *why, size_t why_cap)
{
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, params, i);
        int rc = SQLITE_OK;
        switch (lua_type(L, -1)) {
        case LUA_TNIL:
            rc = sqlite3_bind_null(stmt, i);
            break;
        case LUA_TBOOLEAN:
            rc = sqlite3_bind_int64(stmt, i, lua_toboolean(L, -1) ? 1 : 0);
            break;
        case LUA_TNUMBER:
            if (lua_isinteger(L, -1))
                rc = sqlite3_bind_int64(stmt, i, static_cast<sqlite3_int64>(lua_tointeger(L, -1)));
            else
                rc = sqlite3_bind_double(stmt, i, static_cast<double>(lua_tonumber(L, -1)));
            break;
        case LUA_TSTRING: {
            size_t len = 0;
            const char *s = lua_tolstring(L, -1, &len);
            rc = sqlite3_bind_text64(stmt, i, s, static_cast<sqlite3_uint64>(len), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        default:
            snprintf(why, why_cap, "parameter %d has unsupported type %s", i, luaL_typename(L, -1));
            rc = kMisuse;
            break;
        }
        lua_pop(L, 1);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

void push_column(lua_State *L, sqlite3_stmt *stmt, int col)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
        lua_pushinteger(L, static_cast<lua_Integer>(sqlite3_column_int64(stmt, col)));
        break;
    case SQLITE_FLOAT:
        lua_pushnumber(L, static_cast<lua_Number>(sqlite3_column_double(stmt, col)));
        break;
    case SQLITE_TEXT: {
        // Keep every byte: a zero byte inside a text is data, not its end.
        const unsigned char *t = sqlite3_column_text(stmt, col);
        int n = sqlite3_column_bytes(stmt, col);
        lua_pushlstring(L, t ? reinterpret_cast<const char *>(t) : "", t ? static_cast<size_t>(n) : 0);
        break;
    }
    case SQLITE_BLOB: {
        const void *b = sqlite3_column_blob(stmt, col);
        int n = sqlite3_column_bytes(stmt, col);
        lua_pushlstring(L, b ? static_cast<const char *>(b) : "", b ? static_cast<size_t>(n) : 0);
        break;
    }
    default:
        lua_pushnil(L);
        break;
    }
}

// lvgl.sqlite.open(path, read_only) -> handle | nil, message
int l_sqlite_open(lua_State *L)
{
    const char *path = luaL_checkstring(L, 1);
    const bool read_only = lua_toboolean(L, 2) != 0;
    const int flags = read_only ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);

    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(path, &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        int n = push_failure(L, db, rc, nullptr);
        if (db)
            sqlite3_close(db);
        return n;
    }
    auto *h = static_cast<sqlite_db *>(lua_newuserdatauv(L, sizeof(sqlite_db), 0));
    h->connection = db;
    h->closed = 0;
    luaL_setmetatable(L, LVGL_LUA_SQLITE_DB_META);
    return 1;
}

int l_db_close(lua_State *L)
{
    auto *h = static_cast<sqlite_db *>(luaL_checkudata(L, 1, LVGL_LUA_SQLITE_DB_META));
    if (h->connection) {
        // No statement outlives its call, so a plain close succeeds; close_v2 covers anything else.
        if (sqlite3_close(h->connection) != SQLITE_OK)
            sqlite3_close_v2(h->connection);
        h->connection = nullptr;
    }
    h->closed = 1;
    return 0;
}

// db:exec(sql, params) -> changed rows | nil, message
// Runs every statement of the text in order; the result counts the rows changed by them. Several
// statements apply all or nothing, unless the text manages its transactions itself.
// Parameters can only go to a text of one statement, since their split would be a guess.
int l_db_exec(lua_State *L)
{
    sqlite_db *h = check_open_db(L);
    size_t sql_len = 0;
    const char *sql = luaL_checklstring(L, 2, &sql_len);
    const int params = check_params(L);
    sqlite3 *db = h->connection;
    if (sql_len > static_cast<size_t>(INT_MAX))
        return push_failure(L, db, SQLITE_TOOBIG, "SQL text too long");
    if (has_nul(sql, sql_len))
        return push_failure(L, db, kMisuse, "SQL text contains a NUL byte");

    const char *cursor = sql;
    const char *end = sql + sql_len;
    sqlite3_int64 changed = 0;
    bool ran_any = false;
    bool in_savepoint = false;
    char why[128];

    while (cursor < end) {
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        int rc = sqlite3_prepare_v2(db, cursor, static_cast<int>(end - cursor), &stmt, &tail);
        if (rc != SQLITE_OK)
            return fail_exec(L, db, rc, nullptr, nullptr, in_savepoint);
        if (!stmt) // only blanks or comments remained
            break;
        const bool last = only_trivia(tail);
        if (!ran_any && params && !last) {
            sqlite3_finalize(stmt);
            return push_failure(L, db, kMisuse, "parameters can only be bound to a single statement");
        }
        if (is_transaction_control(stmt)) {
            // The text takes over its transactions; what ran before it stays applied.
            if (in_savepoint)
                sqlite3_exec(db, kExecRelease, nullptr, nullptr, nullptr);
            in_savepoint = false;
        } else if (!ran_any && !last) {
            rc = sqlite3_exec(db, kExecSavepoint, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                return fail_exec(L, db, rc, nullptr, stmt, false);
            in_savepoint = true;
        }
        if (params) {
            why[0] = '\0';
            rc = bind_params(L, stmt, params, why, sizeof why);
            if (rc != SQLITE_OK)
                return fail_exec(L, db, rc, why[0] ? why : nullptr, stmt, in_savepoint);
        }
        const sqlite3_int64 before = sqlite3_total_changes64(db);
        do {
            rc = sqlite3_step(stmt);
        } while (rc == SQLITE_ROW);
        if (rc != SQLITE_DONE)
            return fail_exec(L, db, rc, nullptr, stmt, in_savepoint);
        // The connection's change count is left over from the last INSERT/UPDATE/DELETE, so it
        // only counts when this statement changed rows at all.
        const sqlite3_int64 delta = sqlite3_total_changes64(db) - before;
        if (delta > 0) {
            sqlite3_int64 direct = sqlite3_changes64(db);
            changed += direct < delta ? direct : delta;
        }
        sqlite3_finalize(stmt);
        ran_any = true;
        cursor = tail;
    }
    if (in_savepoint) {
        const int rc = sqlite3_exec(db, kExecRelease, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return fail_exec(L, db, rc, nullptr, nullptr, true);
    }
    if (!ran_any)
        return push_failure(L, db, kMisuse, "no SQL statement to run");
    lua_pushinteger(L, static_cast<lua_Integer>(changed));
    return 1;
}

// db:query(sql, params) -> rows | nil, message
// One statement only: trailing statements would otherwise be dropped without notice.
int l_db_query(lua_State *L)
{
    sqlite_db *h = check_open_db(L);
    size_t sql_len = 0;
    const char *sql = luaL_checklstring(L, 2, &sql_len);
    const int params = check_params(L);
    sqlite3 *db = h->connection;
    if (sql_len > static_cast<size_t>(INT_MAX))
        return push_failure(L, db, SQLITE_TOOBIG, "SQL text too long");
    if (has_nul(sql, sql_len))
        return push_failure(L, db, kMisuse, "SQL text contains a NUL byte");

    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, static_cast<int>(sql_len), &stmt, &tail);
    if (rc != SQLITE_OK)
        return push_failure(L, db, rc, nullptr);
    if (!stmt)
        return push_failure(L, db, kMisuse, "no SQL statement to run");
    if (tail && tail < sql + sql_len && !only_trivia(tail)) {
        sqlite3_finalize(stmt);
        return push_failure(L, db, kMisuse, "query runs a single statement; use exec for several");
    }
    if (params) {
        char why[128] = "";
        rc = bind_params(L, stmt, params, why, sizeof why);
        if (rc != SQLITE_OK) {
            int n = push_failure(L, db, rc, why[0] ? why : nullptr);
            sqlite3_finalize(stmt);
            return n;
        }
    }

    // Building rows can raise a memory error; the guard finalizes the statement then.
    auto **guard = static_cast<sqlite3_stmt **>(lua_newuserdatauv(L, sizeof(sqlite3_stmt *), 0));
    *guard = stmt;
    luaL_setmetatable(L, kStmtGuardMeta);
    lua_newtable(L);
    lua_Integer row = 0;
    const int cols = sqlite3_column_count(stmt);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        lua_createtable(L, 0, cols);
        for (int c = 0; c < cols; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_NULL)
                continue; // an absent key stands for NULL
            const char *name = sqlite3_column_name(stmt, c);
            push_column(L, stmt, c);
            lua_setfield(L, -2, name ? name : "column");
        }
        lua_rawseti(L, -2, ++row);
    }
    if (rc != SQLITE_DONE) {
        lua_pop(L, 1); // drop the rows collected so far
        int n = push_failure(L, db, rc, nullptr);
        sqlite3_finalize(stmt);
        *guard = nullptr;
        return n;
    }
    sqlite3_finalize(stmt);
    *guard = nullptr;
    return 1;
}

int l_db_last_insert_rowid(lua_State *L)
{
    sqlite_db *h = check_open_db(L);
    lua_pushinteger(L, static_cast<lua_Integer>(sqlite3_last_insert_rowid(h->connection)));
    return 1;
}

const luaL_Reg sqlite_db_methods[] = {
    {"close", l_db_close}, {"query", l_db_query}, {"exec", l_db_exec}, {"last_insert_rowid", l_db_last_insert_rowid},
    {nullptr, nullptr},
};

const luaL_Reg sqlite_functions[] = {
    {"open", l_sqlite_open},
    {nullptr, nullptr},
};

} // namespace

extern "C" void lvgl_lua_sqlite_register(lua_State *L)
{
    luaL_newmetatable(L, LVGL_LUA_SQLITE_DB_META); // reuses the existing one on a second call
    lua_pushcfunction(L, l_db_close);
    lua_setfield(L, -2, "__gc");
    luaL_newlib(L, sqlite_db_methods);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);

    luaL_newmetatable(L, kStmtGuardMeta);
    lua_pushcfunction(L, l_stmt_guard_gc);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);

    luaL_newlib(L, sqlite_functions);
    lua_setfield(L, -2, "sqlite");
}
