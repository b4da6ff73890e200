/**
 * @file lvgl_lua_network.cpp
 * The SCADA data client: the WebSocket channel with its reconnect pacing, the callbacks into Lua,
 * the operation log, and the blocking HTTP queries of current and history values.
 *
 * Lua arguments are read before any C++ object that owns memory exists, since a Lua argument error
 * unwinds with longjmp and would skip destructors.
 */
#include "lvgl_lua_network.h"

#include "brindle_net.h"
#include "lvgl.h"

#include <cjson/cJSON.h>

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <ctime>
#include <fstream>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

/* ---------------------------------------------------------------------------------------------- */
/* Process-wide state of the one data client. */

const char *const kDefaultOplogPath = "/root/HistoryLog.txt";
const int kOplogLines = 20;
// The poll timer drives both network managers and the reconnect check, so a WebSocket event or a
// due retry waits up to about this long while the toolkit's timers run.
const uint32_t kPollPeriodMs = 50;
const uint32_t kQueryTimeoutMs = 5000;
// Second bound on the wait, next to the time-out timer: 500 rounds that sleep 10 ms come to at
// least 5000 ms, so a query ends even when the timer does not fire.
const int kQueryRounds = 500;
/* Largest reply a query accepts; a longer one fails instead of being cut. */
const size_t kReplyLimit = 524287;
/* Most bytes of a gateway message that are printed. */
const size_t kPrintedMessageLimit = 256;

// A std::mutex is not recursive. Callbacks may call connect, disconnect or set_callbacks, which
// lock it again, so code in this unit leaves the locked scope before it enters Lua or closes a
// connection.
std::mutex g_lock; /* guards the connection and the callback references; never held while Lua runs */
bnet_mgr *g_ws_mgr = nullptr;
bnet_mgr *g_http_mgr = nullptr;
lv_timer_t *g_poll_timer = nullptr;
// Its address, not its value, is the mark: no other object can have the same address.
char g_poll_timer_tag; /* user data that marks the poll timer among the toolkit's timers */

bnet_conn g_ws_conn = 0;     /* the connection object, 0 for none */
// An error clears g_ws_conn at once, so the close event that follows would look like one from an
// unknown connection. This id lets that event through, and the script still gets its
// "disconnected" status.
bnet_conn g_failed_conn = 0; /* a connection whose error was handled and whose close is still due */
bool g_connected = false;
// Set when a link ends or a connect fails, cleared when try_reconnect has started a new
// connection. It may stay true while a link is up, since try_reconnect also checks g_ws_conn and
// g_connected.
bool g_reconnect_pending = false;
int64_t g_open_ms = 0; /* when the current link completed its handshake */
std::string g_saved_url;
bnet_backoff g_backoff = {0, 0, 0};

lua_State *g_cb_L = nullptr; /* main thread of the state that holds the callbacks */
// Registry references of the three callbacks, 0 for none. They belong to the state in g_cb_L and
// are replaced as one set.
int g_status_ref = 0, g_error_ref = 0, g_raw_ref = 0;
char g_state_guard_key; /* registry key of the guard whose collection tells that the state closes */

std::string g_oplog_path = kDefaultOplogPath;
// True while run_query waits. That wait runs toolkit timers and so possibly script code, which
// could otherwise start a second query inside the first; query_may_start refuses it.
bool g_query_running = false;

/* ---------------------------------------------------------------------------------------------- */
/* Helpers. */

/* Appends text as a JSON string (RFC 8259: quote, backslash and every control byte escaped). */
void json_string(std::string &out, const char *s, size_t n)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < n; i++) {
        // Without the unsigned type a byte from 0x80 up could be negative, pass the test for
        // control bytes below and index the hex table out of range. As it is, such bytes are
        // copied unchanged, which keeps UTF-8 text intact.
        unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void json_string(std::string &out, const std::string &s)
{
    json_string(out, s.data(), s.size());
}

/* A URL fit for a log line: user info and query hidden. */
std::string redacted(const std::string &url)
{
    std::vector<char> buf(url.size() + 16);
    if (bnet_redact_url(url.c_str(), buf.data(), buf.size()) != 0)
        return "(address hidden)";
    return buf.data();
}

/* The text of the string or number at idx, converted on a copy so a table traversal is not
 * disturbed; false for other types. */
bool text_of(lua_State *L, int idx, std::string *out)
{
    // The type test comes first because lua_tolstring returns NULL for other types, which assign
    // could not take. On false, out keeps its old content; in both cases the stack is as before.
    int t = lua_type(L, idx);
    if (t != LUA_TSTRING && t != LUA_TNUMBER)
        return false;
    lua_pushvalue(L, idx);
    size_t n = 0;
    const char *s = lua_tolstring(L, -1, &n);
    out->assign(s, n);
    lua_pop(L, 1);
    return true;
}

// The failure convention of this module: the Lua function returns false and a message instead of
// raising an error. Callers return this result count directly.
int push_failure(lua_State *L, const std::string &message)
{
    lua_pushboolean(L, 0);
    lua_pushlstring(L, message.data(), message.size());
    return 2;
}

/* ---------------------------------------------------------------------------------------------- */
/* Callbacks into Lua. */

void release_callbacks_locked(bool unref)
{
    // With unref false the references are merely forgotten. That is for a closing state, whose
    // registry goes away with it; with unref true the state lives on and the slots are given back
    // for reuse.
    if (g_cb_L && unref) {
        if (g_status_ref)
            luaL_unref(g_cb_L, LUA_REGISTRYINDEX, g_status_ref);
        if (g_error_ref)
            luaL_unref(g_cb_L, LUA_REGISTRYINDEX, g_error_ref);
        if (g_raw_ref)
            luaL_unref(g_cb_L, LUA_REGISTRYINDEX, g_raw_ref);
    }
    g_status_ref = g_error_ref = g_raw_ref = 0;
    g_cb_L = nullptr;
}

/* The state closes: the callbacks of that state must not be called after. */
void release_state(lua_State *main)
{
    std::lock_guard<std::mutex> hold(g_lock);
    // Another state may have set its callbacks since the guard was made, and those must survive
    // the closing of this one.
    if (g_cb_L == main)
        release_callbacks_locked(false);
}

/* Pushes the callback of ref onto its state; the state, or NULL when there is none. */
lua_State *push_callback(int *which)
{
    // State and reference are copied under one lock, so they belong together. The lock is gone
    // before the stack is touched, and the caller then owns the pushed function.
    lua_State *L;
    int ref;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        L = g_cb_L;
        ref = *which;
    }
    if (!L || !ref)
        return nullptr;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return nullptr;
    }
    return L;
}

void report_error(lua_State *L, const char *format)
{
    // A script can raise a table or nil as its error, which has no text to print; lua_type is
    // asked so that nothing but a real string reaches printf. The error value is popped here.
    const char *msg = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "unknown";
    printf(format, msg);
    lua_pop(L, 1);
}

void call_status(bool up, const char *text)
{
    lua_State *L = push_callback(&g_status_ref);
    if (!L)
        return;
    // One less than the current top, since the function is already pushed. Setting this top at the
    // end restores the stack of the main thread, which may be in the middle of other work, whether
    // the call succeeded or failed.
    int top = lua_gettop(L) - 1;
    lua_pushboolean(L, up);
    lua_pushstring(L, text);
    if (lua_pcall(L, 2, 0, 0) != LUA_OK)
        report_error(L, "[WS_EVENT] Lua callback error: %s\n");
    lua_settop(L, top);
}

void call_error(const char *text)
{
    lua_State *L = push_callback(&g_error_ref);
    if (!L)
        return;
    int top = lua_gettop(L) - 1;
    lua_pushstring(L, text);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK)
        report_error(L, "[WS_EVENT] Lua error callback error: %s\n");
    lua_settop(L, top);
}

} // namespace

// Gives a message to the raw callback, which tells by a true result that it dealt with it. No
// callback, an error inside it, or a false or nil result leave handled false, and the head of the
// message is printed. The data needs no terminating zero: both the Lua string and the print are
// bounded by a length, so a frame of 4096 bytes prints 256.
void lvgl_lua_network_deliver_message(const char *data, size_t len)
{
    bool handled = false;
    lua_State *L = push_callback(&g_raw_ref);
    if (L) {
        int top = lua_gettop(L) - 1;
        lua_pushlstring(L, data, len);
        if (lua_pcall(L, 1, 1, 0) != LUA_OK)
            report_error(L, "[WS_EVENT] Lua raw callback error: %s\n");
        else
            handled = lua_toboolean(L, -1);
        lua_settop(L, top);
    }
    if (!handled) /* a flood of big frames must not flood the log: the head says enough */
        printf("[WS_EVENT] Raw message was not handled by Lua protocol plugin: %.*s\n",
               static_cast<int>(len < kPrintedMessageLimit ? len : kPrintedMessageLimit), data);
}

namespace
{

/* ---------------------------------------------------------------------------------------------- */
/* The WebSocket channel. */

/* A link that stayed up this long counts as a success even when no message came. */
const int64_t kLinkProvenMs = 30000;

/* The current link ends (lock held): a long-lived one resets the attempt counter. */
void note_link_end_locked()
{
    // Must run while g_connected still tells about the ending link, so before it is cleared. A
    // link opened at 1000 ms and lost at 31000 ms lasted 30000 and resets the counter; one lost at
    // 20000 ms lasted 19000 and keeps it.
    if (g_connected && bnet_monotonic_ms() - g_open_ms >= kLinkProvenMs)
        g_backoff.attempts = 0;
}

// Turns network events into state changes and script callbacks. The cases for open, message, error
// and close share one order: compare the connection with the current one under the lock, update
// the state, leave the locked scope, then call Lua. The comparison drops late events of a
// connection that was already replaced, which would otherwise change the state of its successor.
void ws_handler(bnet_mgr *, const bnet_event *ev)
{
    switch (ev->kind) {
    case BNET_EV_WS_OPEN: {
        {
            std::lock_guard<std::mutex> hold(g_lock);
            if (ev->conn != g_ws_conn)
                return;
            g_connected = true;
            /* The counter is kept until the link proves itself: a gateway that accepts and drops
             * at once would otherwise be reconnected every poll. */
            g_open_ms = bnet_monotonic_ms();
        }
        printf("[WS_EVENT] WebSocket connected!\n");
        call_status(true, "connected");
        break;
    }
    case BNET_EV_WS_MESSAGE: {
        {
            std::lock_guard<std::mutex> hold(g_lock);
            if (ev->conn != g_ws_conn)
                return;
            g_backoff.attempts = 0; /* the link delivered: the next loss starts a fresh cycle */
        }
        lvgl_lua_network_deliver_message(ev->data, ev->len);
        break;
    }
    case BNET_EV_ERROR: {
        {
            std::lock_guard<std::mutex> hold(g_lock);
            if (ev->conn != g_ws_conn)
                return;
            // Has to come before g_connected is cleared two steps on, as it judges the link by
            // that flag.
            note_link_end_locked();
            g_ws_conn = 0;
            // The close event of this connection is still to come and will find g_ws_conn at 0, or
            // at a newer connection if a retry has started by then.
            g_failed_conn = ev->conn;
            g_connected = false;
            g_reconnect_pending = true;
        }
        const char *text = ev->error && *ev->error ? ev->error : "unknown error";
        printf("[WS_EVENT] Error: %s\n", text);
        call_error(text);
        break;
    }
    case BNET_EV_CLOSE: {
        {
            std::lock_guard<std::mutex> hold(g_lock);
            // A close without an earlier error ends the current link here. After an error the link
            // was already accounted for, so the second branch just consumes the remembered id.
            // Both paths end in the same status callback, so a failed link reports an error first
            // and "disconnected" after.
            if (ev->conn == g_ws_conn) {
                note_link_end_locked();
                g_ws_conn = 0;
                g_connected = false;
            } else if (ev->conn == g_failed_conn) {
                g_failed_conn = 0;
            } else {
                return;
            }
            g_reconnect_pending = true;
        }
        printf("[WS_EVENT] Connection closed\n");
        call_status(false, "disconnected");
        break;
    }
    default:
        break;
    }
}

/* Starts a connection to url; the new connection, or 0 with the reason in why. */
bnet_conn ws_open(const std::string &url, std::string *why)
{
    // The first byte is zero beforehand, so a connect that fails without writing a reason gives
    // "unknown reason" and not stack garbage. On success why is left untouched.
    char err[256] = "";
    bnet_conn c = bnet_ws_connect(g_ws_mgr, url.c_str(), nullptr, 0, ws_handler, nullptr, err, sizeof err);
    if (!c && why)
        *why = err[0] ? err : "unknown reason";
    return c;
}

// Called at the end of each poll tick, it starts at most one connection. It works in three parts:
// decide and copy the URL under the lock, connect without the lock, then record the result under
// the lock.
void try_reconnect()
{
    std::string url;
    int delay = 0, attempt = 0;
    int64_t now = bnet_monotonic_ms();
    {
        std::lock_guard<std::mutex> hold(g_lock);
        // The order of the tests matters for a quiet poll: with a connection that is up or still
        // in its handshake g_ws_conn is nonzero, and the backoff is not consulted.
        if (!g_reconnect_pending || g_connected || g_ws_conn)
            return;
        if (!bnet_backoff_due(&g_backoff, now, &delay))
            return;
        // An empty URL is how disconnect stops the retries: its close event still sets the pending
        // flag, but there is nowhere to connect to.
        if (g_saved_url.empty())
            return;
        url = g_saved_url;
        // The number is taken before the attempt is recorded, so with a counter of 0 the log says
        // attempt 1.
        attempt = g_backoff.attempts + 1;
    }
    printf("Attempting to reconnect to %s (attempt %d/%d, delay %ds)\n", redacted(url).c_str(), attempt, 5, delay);
    std::string why;
    bnet_conn c = ws_open(url, &why);
    {
        std::lock_guard<std::mutex> hold(g_lock);
        // Recorded for started and failed attempts alike, so a gateway that accepts the start and
        // then fails is paced as well. The same now is used for the due test and the record.
        bnet_backoff_attempted(&g_backoff, now);
        // A failure leaves the pending flag set, and a later tick tries again once the backoff is
        // due.
        if (c) {
            g_ws_conn = c;
            g_reconnect_pending = false;
        }
    }
    if (c)
        printf("Reconnection attempt started\n");
    else
        printf("Reconnection attempt failed; retry remains pending\n");
}

// The managers are polled first and the reconnect check comes last, so that it sees a link loss
// handled in the same tick. The calls use a wait of 0, since this runs in the toolkit's timer loop
// and a wait here would hold up drawing.
void poll_timer_cb(lv_timer_t *)
{
    if (g_ws_mgr)
        bnet_mgr_poll(g_ws_mgr, 0);
    if (g_http_mgr)
        bnet_mgr_poll(g_http_mgr, 0);
    try_reconnect();
}

// The saved pointer can outlive its timer, and a new timer can get the same address. So the timer
// must still exist and also carry this unit's tag; the user data is read after the validity test
// since a dead timer must not be touched.
bool poll_timer_alive()
{
    return g_poll_timer && lv_timer_is_valid(g_poll_timer) && lv_timer_get_user_data(g_poll_timer) == &g_poll_timer_tag;
}

// Creates the HTTP manager on first need. A query calls this itself, so it does not depend on
// start_network_service having run.
bool ensure_http_mgr()
{
    if (g_http_mgr)
        return true;
    printf("[SYNC_NET] Initializing sync network manager\n");
    g_http_mgr = bnet_mgr_create();
    if (!g_http_mgr)
        return false;
    bnet_limits limits;
    bnet_limits_default(&limits);
    limits.body_limit = kReplyLimit;
    // One second more than the query's own time-out, 6000 against 5000 ms, so the wait in
    // run_query normally ends first and gives its own time-out result.
    limits.timeout_ms = kQueryTimeoutMs + 1000;
    bnet_mgr_set_limits(g_http_mgr, &limits);
    return true;
}

/* Queues a text frame; the frame's bytes, or a negative value (-1000: not connected). */
int64_t ws_send_text(const char *data, size_t len)
{
    bnet_conn c;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (!g_ws_conn || !g_connected)
            return -1000;
        c = g_ws_conn;
    }
    // The id was copied under the lock and the lock is released before sending.
    return bnet_ws_send(g_ws_mgr, c, data, len, 0, 0);
}

/* ---------------------------------------------------------------------------------------------- */
/* Operation log. */

std::string escape_line_breaks(const std::string &s)
{
    // The log file counts entries by lines. A value holding a line feed would otherwise take
    // several of them and push older entries out; "a", line feed, "b" becomes the four characters
    // a\nb.
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

/* Keeps the newest lines and writes the file anew through a temporary file, so a failed write
 * leaves the old log whole. */
void oplog_append(const std::string &line)
{
    // The caller's line must end with its own line feed, since one is added here for the old lines
    // but not for the new one. A log that does not exist yet reads as no lines. Failures are
    // silent: the write command was already sent and its result does not depend on the log.
    std::vector<std::string> lines;
    {
        std::ifstream in(g_oplog_path, std::ios::binary);
        std::string l;
        while (static_cast<int>(lines.size()) <= kOplogLines && std::getline(in, l))
            lines.push_back(l);
    }
    if (static_cast<int>(lines.size()) > kOplogLines)
        lines.resize(kOplogLines);
    // Makes room for the new line by dropping the oldest.
    if (static_cast<int>(lines.size()) >= kOplogLines)
        lines.erase(lines.begin());
    // The temporary file lies in the same folder as the log, so rename stays within one file
    // system and replaces the old log in one step.
    std::string tmp = g_oplog_path + ".tmp";
    FILE *f = fopen(tmp.c_str(), "wb");
    if (!f)
        return;
    bool ok = true;
    for (const std::string &l : lines) {
        ok = ok && fwrite(l.data(), 1, l.size(), f) == l.size();
        ok = ok && fputc('\n', f) != EOF;
    }
    ok = ok && fwrite(line.data(), 1, line.size(), f) == line.size();
    // The call stands before "&& ok" on purpose: flush and close must run even after a failed
    // write, or the file handle would leak. Buffered data may reach the disk only here, so a full
    // disk can first show up in these two results.
    ok = fflush(f) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    if (!ok || rename(tmp.c_str(), g_oplog_path.c_str()) != 0)
        remove(tmp.c_str());
}

/* PermissionGroup.currentUser when it is a text or number, read without metamethods. */
bool current_user(lua_State *L, std::string *user)
{
    // Raw access matters because an __index function could run script code or raise an error in
    // the middle of a write. A missing or non-table PermissionGroup gives false, and the two final
    // pops remove the group value and the global table.
    bool found = false;
    lua_pushglobaltable(L);
    lua_pushliteral(L, "PermissionGroup");
    lua_rawget(L, -2);
    if (lua_istable(L, -1)) {
        lua_pushliteral(L, "currentUser");
        lua_rawget(L, -2);
        found = text_of(L, -1, user);
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return found;
}

/* ---------------------------------------------------------------------------------------------- */
/* Lua functions of the WebSocket channel. */

int l_start_network_service(lua_State *L)
{
    // Starting twice is harmless: a live timer gives true at once. If the toolkit has dropped the
    // timer, a new one is made while the managers, and with them an open connection, are kept.
    std::unique_lock<std::mutex> hold(g_lock);
    if (poll_timer_alive()) {
        hold.unlock();
        printf("[NETWORK] Network service already running\n");
        lua_pushboolean(L, 1);
        return 1;
    }
    if (!g_ws_mgr)
        g_ws_mgr = bnet_mgr_create();
    hold.unlock();
    // The result is not needed here: the poll skips a missing HTTP manager, and run_query tries
    // again to create it and reports the failure.
    ensure_http_mgr();
    g_poll_timer = g_ws_mgr ? lv_timer_create(poll_timer_cb, kPollPeriodMs, &g_poll_timer_tag) : nullptr;
    if (!g_poll_timer) {
        printf("[NETWORK] Failed to create timer\n");
        return push_failure(L, "Failed to create timer");
    }
    printf("[NETWORK] Network service started\n");
    lua_pushboolean(L, 1);
    return 1;
}

// True means that a connection attempt exists, not that the link is up; that is told later by the
// status callback with "connected". After a false caused by a failed start the poll timer keeps
// trying the saved URL, so the script need not call again.
int l_connect(lua_State *L)
{
    size_t n = 0;
    const char *url = luaL_checklstring(L, 1, &n);
    (void)luaL_optinteger(L, 2, 5000); /* the library's own time-outs apply */
    // The network library takes the URL as a zero-terminated string, so one with a zero byte
    // inside would be cut there and lead to another address than the script gave.
    if (strlen(url) != n)
        return push_failure(L, "URL holds a zero byte");
    std::string why;
    bnet_conn old;
    {
        std::string u(url, n);
        printf("[WS_CONNECT] Attempting to connect to: %s\n", redacted(u).c_str());
        std::lock_guard<std::mutex> hold(g_lock);
        // Stored before the old link is closed, so a retry caused by that close already goes to
        // the new URL.
        g_saved_url = u;
        old = g_ws_conn;
    }
    if (old && g_ws_mgr) {
        printf("[WS_CONNECT] Closing existing connection\n");
        bnet_conn_close(g_ws_mgr, old); /* its close event, with the status callback, runs first */
    }
    if (!g_ws_mgr) {
        printf("[WS_CONNECT] ERROR: Network service not started!\n");
        printf("[WS_CONNECT] Call lvgl.start_network_service() first\n");
        return push_failure(L, "Network service not started");
    }
    bnet_conn c = ws_open(std::string(url, n), &why);
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (c) {
            g_ws_conn = c;
            // The object exists but its handshake is still to come; until the open event sets this
            // flag, sends are refused as not connected.
            g_connected = false;
        } else {
            g_reconnect_pending = true; /* left to the poll timer */
        }
    }
    if (!c) {
        printf("[WS_CONNECT] FAILED: Could not create connection\n");
        return push_failure(L, "Could not create connection: " + why);
    }
    printf("[WS_CONNECT] SUCCESS: Connection object created\n");
    lua_pushboolean(L, 1);
    return 1;
}

// Ends the current link and its retries, and returns no values. Without a current connection it
// returns at once and changes nothing.
int l_disconnect(lua_State *)
{
    bnet_conn c;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        c = g_ws_conn;
        if (!c)
            return 0;
        g_saved_url.clear(); /* emptied first, so nothing reconnects from the close event */
    }
    bnet_conn_close(g_ws_mgr, c);
    {
        std::lock_guard<std::mutex> hold(g_lock);
        // The close event normally has cleared the id already. The status callback inside it may
        // even have connected anew, so the state is cleared only if it still names the connection
        // closed here.
        if (g_ws_conn == c) {
            g_ws_conn = 0;
            g_connected = false;
        }
    }
    printf("WebSocket disconnected\n");
    return 0;
}

// Takes the status callback as argument 1, the error callback as 3 and the raw message callback as
// 4; argument 2 is not read. The set is replaced as a whole, so an argument that is no function
// removes the callback held before.
int l_set_callbacks(lua_State *L)
{
    lua_State *main = main_thread(L);
    int refs[3] = {0, 0, 0};
    const int args[3] = {1, 3, 4};
    {
        // The old references are given back through the state that made them, which need not be
        // the calling one. Until the new set is stored, no callback is registered.
        std::lock_guard<std::mutex> hold(g_lock);
        release_callbacks_locked(true);
    }
    for (int i = 0; i < 3; i++) {
        if (lua_isfunction(L, args[i])) {
            lua_pushvalue(L, args[i]);
            // The registry is shared by the threads of a state, so a reference made through a
            // coroutine can be fetched later through the main thread.
            refs[i] = luaL_ref(L, LUA_REGISTRYINDEX);
        }
    }
    lvgl_lua_ensure_close_guard(L, &g_state_guard_key, release_state);
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_cb_L = main;
        g_status_ref = refs[0];
        g_error_ref = refs[1];
        g_raw_ref = refs[2];
    }
    if (refs[2])
        printf("[WS] Raw message callback set\n");
    return 0;
}

// Common end of send, send_raw and read: true and the byte count, or false and a text. The caller
// chooses the text for a missing link, and log decides whether the outcome is printed.
int send_common(lua_State *L, const char *data, size_t len, const char *not_connected, bool log)
{
    int64_t n = ws_send_text(data, len);
    if (n == -1000) {
        if (log)
            printf("Send failed: WebSocket not connected\n");
        return push_failure(L, not_connected);
    }
    if (n < 0) {
        if (log)
            printf("Send failed (returned %d)\n", static_cast<int>(n));
        return push_failure(L, "send failed");
    }
    if (log)
        printf("Sent message: %.*s (%d bytes)\n", static_cast<int>(len), data, static_cast<int>(n));
    lua_pushboolean(L, 1);
    lua_pushinteger(L, n);
    return 2;
}

int l_send(lua_State *L)
{
    size_t n = 0;
    const char *msg = luaL_checklstring(L, 1, &n);
    return send_common(L, msg, n, "not connected", true);
}

int l_send_raw(lua_State *L)
{
    // The length is that of the zero-terminated string, so the frame ends at the first zero byte;
    // l_send passes the full Lua length instead.
    const char *msg = luaL_checkstring(L, 1);
    return send_common(L, msg, strlen(msg), "WebSocket not connected", false);
}

// Takes either one table of ids or the ids as separate arguments. For {"a", 7, true} the frame is
// {"type":"read","ids":["a","7"]}: numbers become strings and other values are skipped. Table
// order is that of lua_next, which Lua does not define.
int l_read(lua_State *L)
{
    int argc = lua_gettop(L);
    bool from_table = argc == 1 && lua_istable(L, 1);
    // Checked before the message string exists, as a bad argument raises an error. It also
    // guarantees that text_of succeeds for each argument in the loop further down.
    if (!from_table)
        for (int i = 1; i <= argc; i++)
            luaL_checklstring(L, i, nullptr);
    std::string msg;
    try {
        msg = "{\"type\":\"read\",\"ids\":[";
        // The table branch cannot place commas by position, since skipped values would leave a
        // doubled or leading one.
        bool first = true;
        std::string id;
        if (from_table) {
            lua_pushnil(L);
            while (lua_next(L, 1)) {
                if (text_of(L, -1, &id)) {
                    if (!first)
                        msg += ',';
                    json_string(msg, id);
                    first = false;
                }
                lua_pop(L, 1);
            }
        } else {
            for (int i = 1; i <= argc; i++) {
                text_of(L, i, &id);
                if (i > 1)
                    msg += ',';
                json_string(msg, id);
            }
        }
        msg += "]}";
    } catch (const std::bad_alloc &) {
        // Gives the partly built message back before the failure text is pushed, which itself
        // needs memory from Lua.
        msg.clear();
        msg.shrink_to_fit();
        return push_failure(L, "内存分配失败");
    }
    return send_common(L, msg.data(), msg.size(), "WebSocket not connected", false);
}

// Sends one write command and, once it is queued, adds it to the operation log with time and user.
// The value travels as a JSON string even if the script passed a number, so 3.5 is sent as "3.5".
int l_write(lua_State *L)
{
    size_t id_len = 0, val_len = 0;
    const char *id = luaL_checklstring(L, 1, &id_len);
    const char *val = luaL_checklstring(L, 2, &val_len);
    std::string user;
    bool has_user = current_user(L, &user);
    std::string msg = "{\"type\":\"write\",\"id\":";
    json_string(msg, id, id_len);
    msg += ",\"val\":";
    json_string(msg, val, val_len);
    msg += '}';
    int64_t n = ws_send_text(msg.data(), msg.size());
    // Leaves before the log is touched, so the log holds only commands that were queued for
    // sending.
    if (n < 0) {
        printf("[WS_WRITE] Failed to send write command\n");
        return push_failure(L, n == -1000 ? "WebSocket not connected" : "send failed");
    }
    std::string sid = escape_line_breaks(std::string(id, id_len));
    std::string sval = escape_line_breaks(std::string(val, val_len));
    printf("[WS_WRITE] Write command sent: %s = %s (%d bytes)\n", sid.c_str(), sval.c_str(), static_cast<int>(n));

    // Stays empty if the local time cannot be worked out; the entry is then written with empty
    // brackets instead of being lost.
    char stamp[32] = "";
    time_t now = time(nullptr);
    struct tm tm_now;
    if (localtime_r(&now, &tm_now))
        strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm_now);
    std::string line = std::string("[") + stamp + "] ";
    if (has_user)
        line += "[" + escape_line_breaks(user) + "] ";
    line += "[WS_WRITE] Write command sent: " + sid + " = " + sval + " (" + std::to_string(n) + " bytes)\n";
    oplog_append(line);

    lua_pushboolean(L, 1);
    lua_pushinteger(L, n);
    return 2;
}

// Turns the table's keys into ids and its values into values. Pairs where either side is no string
// or number are left out. Numeric keys count too: {5, 6} writes "5" to id "1" and "6" to id "2".
int l_write_batch(lua_State *L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    std::string msg = "{\"type\":\"write_batch\",\"data\":[";
    bool first = true;
    std::string key, val;
    lua_pushnil(L);
    while (lua_next(L, 1)) {
        if (text_of(L, -2, &key) && text_of(L, -1, &val)) {
            if (!first)
                msg += ',';
            msg += "{\"id\":";
            json_string(msg, key);
            msg += ",\"val\":";
            json_string(msg, val);
            msg += '}';
            first = false;
        }
        lua_pop(L, 1);
    }
    // Still true means that no pair was usable, be the table empty or filled with other types.
    if (first) {
        /* Nothing to write: an empty batch sent as a success would hide a caller's mistake. */
        printf("[WS_WRITE] Batch write has no id/value pairs\n");
        return push_failure(L, "no id/value pairs");
    }
    msg += "]}";
    int64_t n = ws_send_text(msg.data(), msg.size());
    if (n < 0) {
        printf("[WS_WRITE] Failed to send batch write\n");
        return push_failure(L, n == -1000 ? "WebSocket not connected" : "send failed");
    }
    printf("[WS_WRITE] Batch write sent: %d bytes\n", static_cast<int>(n));
    lua_pushboolean(L, 1);
    lua_pushinteger(L, n);
    return 2;
}

/* ---------------------------------------------------------------------------------------------- */
/* HTTP queries. */

struct Query {
    // Lives on the stack of the calling Lua function, while the network handler and the timer hold
    // raw pointers to it. run_query therefore closes the connection and deletes the timer before
    // it returns. The first outcome sets completed, and later ones must not change status or
    // reply.
    bool completed = false;
    int status = 0; /* HTTP status, -1 network error, -2 time-out */
    std::string reply;
    bnet_conn conn = 0;
    lv_timer_t *timer = nullptr;
};

void query_handler(bnet_mgr *, const bnet_event *ev)
{
    Query *q = static_cast<Query *>(ev->user);
    switch (ev->kind) {
    case BNET_EV_HTTP_RESPONSE:
        // A reply that arrives after the time-out, in the moments before the connection is closed,
        // must not replace the outcome.
        if (q->completed)
            break;
        q->status = ev->status;
        q->reply.assign(ev->data ? ev->data : "", ev->len);
        q->completed = true;
        printf("[SYNC_HANDLER] Response status: %d, body len: %d\n", ev->status, static_cast<int>(ev->len));
        break;
    case BNET_EV_ERROR: {
        const char *text = ev->error && *ev->error ? ev->error : "unknown";
        printf("[SYNC_HANDLER] Error: %s\n", text);
        if (q->completed)
            break;
        q->status = -1;
        q->reply = std::string("Network error: ") + text;
        q->completed = true;
        break;
    }
    case BNET_EV_CLOSE:
        // Tells run_query that there is nothing left to close.
        q->conn = 0;
        printf("[SYNC_HANDLER] Connection closed\n");
        break;
    default:
        break;
    }
}

void query_timeout_cb(lv_timer_t *t)
{
    Query *q = static_cast<Query *>(lv_timer_get_user_data(t));
    // Cleared before the delete, so run_query does not delete the same timer again. The explicit
    // delete is needed because a toolkit timer repeats unless told otherwise.
    q->timer = nullptr;
    lv_timer_delete(t);
    // Possible within one round of the wait: the network poll completes the query and the timer
    // handler right after it finds the time-out due.
    if (q->completed) {
        printf("[SYNC_QUERY] Timeout triggered but already completed, ignoring\n");
        return;
    }
    printf("[SYNC_QUERY] Timeout reached - forcing completion\n");
    q->completed = true;
    q->status = -2;
    q->reply = "Timeout waiting for response";
}

/* "http://" plus the server (host and port, with or without "http://") plus path. */
bool query_url(const char *server, size_t n, const char *path, std::string *url, std::string *why)
{
    std::string s(server, n);
    if (s.size() >= 7 && strncasecmp(s.c_str(), "http://", 7) == 0)
        s.erase(0, 7);
    while (!s.empty() && s.back() == '/')
        s.pop_back();
    if (s.empty() || s[0] == '/' || s.find('\0') != std::string::npos) {
        *why = "Invalid server address";
        return false;
    }
    *url = "http://" + s + path;
    return true;
}

/* Runs one query to its outcome or to the end of the wait; false with why when it could not start. */
bool run_query(const std::string &url, const char *auth_name, const char *auth_value, const std::string &body, Query *q,
               std::string *why)
{
    if (!ensure_http_mgr()) {
        *why = "Failed to create connection";
        return false;
    }
    // The request holds pointers into the caller's strings. The authentication header differs by
    // query: "token" for two of them, "Authorization" for the aggregated one.
    bnet_header headers[2] = {{"Content-Type", "application/json"}, {auth_name, auth_value}};
    bnet_http_request req{"POST", url.c_str(), headers, 2, body.data(), body.size()};
    char err[256] = "";
    q->conn = bnet_http_start(g_http_mgr, &req, query_handler, q, err, sizeof err);
    if (!q->conn) {
        *why = err;
        return false;
    }
    g_query_running = true;
    // Started after the connection exists, so a failed start leaves no timer with a pointer to a
    // dead Query.
    q->timer = lv_timer_create(query_timeout_cb, kQueryTimeoutMs, q);
    int rounds = 0;
    // Blocks the script while the screen goes on: each round polls the network, advances the
    // toolkit's clock by the 10 ms it is about to sleep, and runs the toolkit's timers. If the
    // script itself was called from a toolkit timer, LVGL turns the nested handler call away, so
    // the time-out timer cannot fire. The round limit then ends the wait with completed still
    // false.
    while (rounds < kQueryRounds && !q->completed) {
        bnet_mgr_poll(g_http_mgr, 0);
        lv_tick_inc(10);
        lv_timer_handler();
        usleep(10000);
        rounds++;
    }
    // Still set when the query ended before the time-out; left alone it would fire later with a
    // pointer to a Query that is gone.
    if (q->timer) {
        lv_timer_delete(q->timer);
        q->timer = nullptr;
    }
    printf("[SYNC_QUERY] Wait ended after %d rounds, completed=%d, status=%d\n", rounds, q->completed ? 1 : 0,
           q->status);
    if (q->conn && bnet_conn_alive(g_http_mgr, q->conn))
        bnet_conn_close(g_http_mgr, q->conn); /* its close event runs inside, so q may go after */
    q->conn = 0;
    for (int i = 0; i < 10; i++) {
        bnet_mgr_poll(g_http_mgr, 1);
        usleep(1000);
    }
    g_query_running = false;
    // True says that the query was run, not that it succeeded: the outcome is in q, where
    // completed can still be false.
    return true;
}

/* The history body; false when ids is not a JSON array of strings. */
bool history_body(const char *ids, size_t ids_len, lua_Integer count, lua_Integer period, const char *start,
                  size_t start_len, const char *end, size_t end_len, const char *agg, size_t agg_len, std::string *body)
{
    const char *rest = nullptr;
    // The ids are parsed and written again instead of being pasted into the body, so a malformed
    // text cannot break the JSON around it. A parse failure gives NULL, which cJSON_IsArray
    // answers with false and cJSON_Delete accepts.
    cJSON *arr = cJSON_ParseWithLengthOpts(ids, ids_len, &rest, false);
    bool ok = cJSON_IsArray(arr);
    /* Text after the array would otherwise be ignored by the parser and reach no check. */
    for (const char *p = rest; ok && p && p < ids + ids_len; p++)
        ok = *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r';
    // An empty array passes and gives []. A number such as in ["a",5] makes the whole request
    // fail.
    std::string list = "[";
    for (cJSON *item = ok ? arr->child : nullptr; ok && item; item = item->next) {
        if (!cJSON_IsString(item) || !item->valuestring) {
            ok = false;
            break;
        }
        if (item != arr->child)
            list += ',';
        json_string(list, item->valuestring, strlen(item->valuestring));
    }
    cJSON_Delete(arr);
    if (!ok)
        return false;
    list += ']';
    *body = "{\"ids\":" + list + ",\"count\":" + std::to_string(count) + ",\"period\":" + std::to_string(period);
    // The range is sent when both ends are given; with one of them empty neither goes out.
    if (start_len && end_len) {
        *body += ",\"startTime\":";
        json_string(*body, start, start_len);
        *body += ",\"endTime\":";
        json_string(*body, end, end_len);
    }
    *body += ",\"aggType\":";
    json_string(*body, agg, agg_len);
    *body += '}';
    return true;
}

/* Refuses a query while another waits, and a header value that could split the request. */
bool query_may_start(const char *tag, const char *header, const char *value, size_t value_len, std::string *why)
{
    // The first test must come before a Query is started, as a nested query would clear
    // g_query_running on its end while the outer one still waits. The length comparison catches a
    // zero byte, behind which the header check could not see.
    if (g_query_running) {
        *why = "Another gateway query is still waiting for its reply";
    } else if (strlen(value) != value_len || !bnet_header_ok(header, value)) {
        *why = std::string("Invalid ") + header + " value: CR, LF and control bytes are not allowed";
    } else {
        return true;
    }
    printf("%s %s\n", tag, why->c_str());
    return false;
}

// Asks for one page of current values and returns true with the reply body, or false with a text.
// Page and size default to 1 and 15.
int l_get_real_data(lua_State *L)
{
    size_t server_len = 0, token_len = 0;
    const char *server = luaL_checklstring(L, 1, &server_len);
    const char *token = luaL_checklstring(L, 2, &token_len);
    lua_Integer page = luaL_optinteger(L, 3, 1);
    lua_Integer size = luaL_optinteger(L, 4, 15);
    std::string why, url, text;
    bool ok = false;
    {
        Query q;
        if (!query_may_start("[REAL_DATA]", "token", token, token_len, &why))
            return push_failure(L, why);
        if (!query_url(server, server_len, "/scada/getRealData", &url, &why))
            return push_failure(L, why);
        printf("[REAL_DATA] Querying %s (page %lld, size %lld)\n", redacted(url).c_str(), static_cast<long long>(page),
               static_cast<long long>(size));
        std::string body = "{\"page\":" + std::to_string(page) + ",\"size\":" + std::to_string(size) + "}";
        if (!run_query(url, "token", token, body, &q, &why)) {
            printf("[REAL_DATA] Failed to create connection: %s\n", why.c_str());
            return push_failure(L, "Failed to create connection: " + why);
        }
        // Reached when the rounds ran out before the time-out timer fired. A fired timer counts as
        // completed with status -2 and takes the last branch, whose text is the one set by
        // query_timeout_cb.
        if (!q.completed) {
            text = "Request timeout (5000ms)";
        } else if (q.status == 200) {
            ok = true;
            text = std::move(q.reply);
        } else if (q.status == 401) {
            text = "Token invalid or missing (status 401)";
        } else if (q.status == 404) {
            text = "API path not found: /scada/getRealData";
        } else if (q.status == 400) {
            text = "Bad request - check page/size parameters";
        } else {
            // Covers other HTTP codes, where the text is the server's body, and network errors
            // with status -1, where it is the message from query_handler.
            text = std::move(q.reply);
        }
        if (!ok)
            printf("[REAL_DATA] Failed (status %d)\n", q.status);
    }
    lua_pushboolean(L, ok);
    lua_pushlstring(L, text.data(), text.size());
    return 2;
}

// Plain history: period 0 and aggregation "LAST" are fixed, and start and end are required
// arguments, though an empty one leaves the range out. On an HTTP failure the second result is the
// body as received.
int l_query_history(lua_State *L)
{
    size_t server_len, token_len, ids_len, start_len, end_len;
    const char *server = luaL_checklstring(L, 1, &server_len);
    const char *token = luaL_checklstring(L, 2, &token_len);
    const char *ids = luaL_checklstring(L, 3, &ids_len);
    const char *start = luaL_checklstring(L, 4, &start_len);
    const char *end = luaL_checklstring(L, 5, &end_len);
    lua_Integer count = luaL_optinteger(L, 6, 100);
    std::string why, url, body, text;
    bool ok = false;
    {
        Query q;
        if (!query_may_start("[QUERY_HISTORY]", "token", token, token_len, &why))
            return push_failure(L, why);
        if (!query_url(server, server_len, "/scada/queryHistory", &url, &why))
            return push_failure(L, why);
        printf("[QUERY_HISTORY] Querying %s (count %lld)\n", redacted(url).c_str(), static_cast<long long>(count));
        if (!history_body(ids, ids_len, count, 0, start, start_len, end, end_len, "LAST", 4, &body)) {
            printf("[QUERY_HISTORY] ids is not a JSON array of strings\n");
            return push_failure(L, "构建JSON失败: ids must be a JSON array of strings");
        }
        if (!run_query(url, "token", token, body, &q, &why)) {
            printf("[QUERY_HISTORY] 创建连接失败: %s\n", why.c_str());
            return push_failure(L, "创建连接失败: " + why);
        }
        ok = q.completed && q.status == 200;
        text = q.completed ? std::move(q.reply) : std::string("Request timeout (5000ms)");
        if (!ok)
            printf("[QUERY_HISTORY] Failed (status %d)\n", q.status);
    }
    lua_pushboolean(L, ok);
    lua_pushlstring(L, text.data(), text.size());
    return 2;
}

// History with aggregation: period defaults to 60, aggregation to "LAST", and the time range is
// optional. Unlike the other two queries it also judges the code inside the body, since HTTP 200
// alone does not mean success here.
int l_query_sync(lua_State *L)
{
    size_t server_len, auth_len, ids_len, start_len, end_len, agg_len;
    const char *server = luaL_checklstring(L, 1, &server_len);
    const char *auth = luaL_checklstring(L, 2, &auth_len);
    const char *ids = luaL_checklstring(L, 3, &ids_len);
    lua_Integer count = luaL_optinteger(L, 4, 100);
    lua_Integer period = luaL_optinteger(L, 5, 60);
    const char *start = luaL_optlstring(L, 6, "", &start_len);
    const char *end = luaL_optlstring(L, 7, "", &end_len);
    const char *agg = luaL_optlstring(L, 8, "LAST", &agg_len);
    std::string why, url, body, text;
    bool ok = false;
    {
        Query q;
        if (!query_may_start("[HISTORY_SYNC]", "Authorization", auth, auth_len, &why))
            return push_failure(L, why);
        if (!query_url(server, server_len, "/scada/aggQueryHistory", &url, &why))
            return push_failure(L, why);
        printf("[HISTORY_SYNC] Querying %s (count %lld, period %lld, aggregation %.*s)\n", redacted(url).c_str(),
               static_cast<long long>(count), static_cast<long long>(period), static_cast<int>(agg_len), agg);
        if (!history_body(ids, ids_len, count, period, start, start_len, end, end_len, agg, agg_len, &body)) {
            printf("[HISTORY_SYNC] ids is not a JSON array of strings\n");
            return push_failure(L, "Failed to build JSON: ids must be a JSON array of strings");
        }
        if (!run_query(url, "Authorization", auth, body, &q, &why)) {
            printf("[HISTORY_SYNC] Failed to create connection: %s\n", why.c_str());
            return push_failure(L, "Failed to create connection: " + why);
        }
        if (!q.completed) {
            text = "Request timeout (5000ms)";
        } else {
            text = std::move(q.reply);
            if (q.status != 200)
                ok = false;
            else if (text.find("\"code\":\"200\"") != std::string::npos)
                ok = true;
            else if (text.find("\"code\":\"401\"") != std::string::npos)
                ok = false; /* token invalid */
            else
                ok = text.find("\"code\"") == std::string::npos; /* any other code is a business error */
        }
        if (!ok)
            printf("[HISTORY_SYNC] Failed (status %d)\n", q.status);
    }
    lua_pushboolean(L, ok);
    lua_pushlstring(L, text.data(), text.size());
    return 2;
}

// Names as the script sees them. read and read_multiple share one function, which accepts both
// call forms, and the empty pair ends the list for whoever walks it.
const luaL_Reg lv_network_methods[] = {
    {"connect", l_connect},
    {"send", l_send},
    {"send_raw", l_send_raw},
    {"disconnect", l_disconnect},
    {"set_callbacks", l_set_callbacks},
    {"write", l_write},
    {"write_batch", l_write_batch},
    {"read", l_read},
    {"read_multiple", l_read},
    {"query_sync", l_query_sync},
    {"query_history", l_query_history},
    {"get_real_data", l_get_real_data},
    {"start_network_service", l_start_network_service},
    {nullptr, nullptr},
};

} // namespace

// The table is static, so the pointer stays valid for the life of the process and must not be
// freed.
const luaL_Reg *lvgl_get_network_methods(void)
{
    return lv_network_methods;
}

void lvgl_lua_network_set_oplog_path(const char *path)
{
    // NULL or an empty path brings back the default. The text is copied, so the caller may free
    // its own, and the next logged write uses the new path; lines of the old file are not carried
    // over.
    g_oplog_path = path && *path ? path : kDefaultOplogPath;
}
