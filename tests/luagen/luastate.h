#pragma once

// A Lua 5.4 state for checking generated Lua: runs chunks and turns expressions into texts.

#include <lua.hpp>

#include <QByteArray>
#include <QString>

class LuaState
{
  public:
    LuaState() : L(luaL_newstate()) { luaL_openlibs(L); }
    ~LuaState() { lua_close(L); }
    LuaState(const LuaState &) = delete;
    LuaState &operator=(const LuaState &) = delete;

    // Loads and runs a chunk; returns the error message, or an empty text on success.
    // The chunk's first result (if any) is stored in the global "__result".
    QString run(const QByteArray &chunk, const char *name = "=chunk")
    {
        if (luaL_loadbuffer(L, chunk.constData(), size_t(chunk.size()), name) != LUA_OK)
            return popError();
        if (lua_pcall(L, 0, 1, 0) != LUA_OK)
            return popError();
        lua_setglobal(L, "__result");
        return QString();
    }

    // Only loads (compiles) a chunk; returns the error message, or an empty text.
    QString load(const QByteArray &chunk)
    {
        if (luaL_loadbuffer(L, chunk.constData(), size_t(chunk.size()), "=chunk") != LUA_OK)
            return popError();
        lua_pop(L, 1);
        return QString();
    }

    // tostring() of an expression, as raw bytes; errors come back as "ERROR: ..." texts.
    QByteArray eval(const QByteArray &expression)
    {
        const QByteArray chunk = "return tostring(" + expression + ")";
        if (luaL_loadbuffer(L, chunk.constData(), size_t(chunk.size()), "=eval") != LUA_OK ||
            lua_pcall(L, 0, 1, 0) != LUA_OK)
            return "ERROR: " + popError().toUtf8();
        size_t len = 0;
        const char *s = lua_tolstring(L, -1, &len);
        QByteArray out(s, qsizetype(len));
        lua_pop(L, 1);
        return out;
    }

    lua_State *state() const { return L; }

  private:
    QString popError()
    {
        const QString message = QString::fromUtf8(lua_tostring(L, -1));
        lua_pop(L, 1);
        return message;
    }

    lua_State *L;
};
