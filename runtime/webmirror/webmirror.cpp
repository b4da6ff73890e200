/* The mirror's control, dispatch, frame pump and Lua functions. */
#include "webmirror.h"

#include "lvgl_lua_bindings.h"
#include "wm_codec.h"
#include "wm_emit.h"
#include "wm_frame_source.h"
#include "wm_input.h"

#include "lvgl.h"

#include <atomic>
#include <mutex>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace
{

// Mirrors an LVGL display to browser sessions and reports what they do to Lua. Two sides share the
// record g_wm: the LVGL side starts, stops and dispatches, while the server thread queues joins
// and leaves and pumps changed pixels from the ring to the sessions. The server hooks do not enter
// Lua themselves; a timer drains the event queue and the inbound texts into the registered
// handlers. webmirror_start builds upwards from the ring to the server and the timer, and
// webmirror_stop ends the server thread before the ring is freed.
struct wm_life_event {
    int kind; /* 0 join, 1 leave */
    int sid;
    char address[64];
};

// One mirror per process. Fields that both threads change are atomic or guarded by g_wm_acct_mtx.
// The plain ones the pump reads, such as codec, are set before the server starts and released
// after its thread has been joined.
struct webmirror_state {
    int running;
    uint16_t port;
    std::atomic<wm_server *> server; /* read by the pump while start stores it */
    wm_frame_source *frame_source;
    wm_input_state *input;
    wm_ring ring;
    // 0 means there is no hardware codec, and frames are then compressed in software.
    int codec;
    // Set by the pump when the codec offers no usable tier; it stays set until the mirror is
    // stopped or started anew.
    std::atomic<int> codec_given_up;
    std::atomic<int> rects_last;
    lv_display_t *display;
    lv_timer_t *dispatch_timer;
    lua_State *lua;
    // Registry references that are valid only in the state held in lua; WEBMIRROR_NO_REF marks an
    // empty slot.
    int handlers[WEBMIRROR_CB_COUNT];
    std::atomic<int> last_sid;
    int operator_sid;
    uint64_t bytes_sent;
    // Circular queue with one writer (the server thread) and one reader (the dispatch timer). One
    // slot stays free to tell full from empty.
    wm_life_event life[WEBMIRROR_LIFE_SLOTS];
    std::atomic<int> life_write, life_read;
    std::atomic<int> life_dropped;
    // Holds one press: a second one before the next dispatch overwrites the first.
    int local_press_pending;
    int local_press_x, local_press_y;
    uint32_t last_tick;
    int pop_error_reported;
};

webmirror_state g_wm;
/* Moves at every start and stop, so a handler that restarted or stopped the mirror is noticed. */
uint32_t g_wm_generation = 0;
std::recursive_mutex g_wm_acct_mtx; /* guards bytes_sent; constructed before any use */
// Its address is the key under which the close guard is registered.
char g_state_guard_key;

// Indexed by the CB_ values below, so both must keep the same order. The strings are also the
// field names looked up in the Lua handler table.
const char *const k_cb_names[WEBMIRROR_CB_COUNT] = {
    "on_join",
    "on_leave",
    "on_text",
    "on_local_press",
    "on_tick",
    "on_grant",
    "on_deny",
    "on_takeover_request",
    "on_takeover_denied",
    "on_granted",
    "on_revoked",
    "on_client_joined",
    "on_client_left",
};
// CB_FIRST_UI is the index of on_takeover_request; webmirror_emit_ui_handler accepts the names
// from there to the end.
enum { CB_JOIN, CB_LEAVE, CB_TEXT, CB_LOCAL_PRESS, CB_TICK, CB_GRANT, CB_DENY, CB_FIRST_UI = 7 };

const int kDispatchMs = 10;
// Bounds the work of one timer run; what is left waits for the next.
const int kDrainPerTick = 32;
const int kInboundCap = WM_INBOUND_MAX + 1;

void mirror_log(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void mirror_log(const char *fmt, ...)
{
    char line[640];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    // Prefix and text go out in a single call because both threads log.
    fprintf(stderr, "[webmirror] %s\n", line);
}

void forget_handlers_no_unref()
{
    for (int &h : g_wm.handlers)
        h = WEBMIRROR_NO_REF;
}

void release_handlers()
{
    // References can be given back only to a live state, so this runs before g_wm.lua is cleared.
    if (g_wm.lua)
        for (int &h : g_wm.handlers)
            if (h != WEBMIRROR_NO_REF)
                luaL_unref(g_wm.lua, LUA_REGISTRYINDEX, h);
    forget_handlers_no_unref();
}

/* The state is closing: its references die with it, so they are only forgotten. */
void on_state_close(lua_State *main)
{
    // Another state closing must not drop handlers that belong to this one.
    if (g_wm.lua != main)
        return;
    forget_handlers_no_unref();
    g_wm.lua = nullptr;
}

// One handler argument: a non-null s is passed as a string, otherwise i is passed as an integer.
struct Arg {
    const char *s;
    lua_Integer i;
};

void call_handler(int slot, const Arg *args, int nargs)
{
    // Kept in a local because the handler may call webmirror_stop, which clears g_wm.lua while
    // this call is still using the stack.
    lua_State *L = g_wm.lua;
    const int ref = g_wm.handlers[slot];
    if (!L || ref == WEBMIRROR_NO_REF)
        return;
    const int top = lua_gettop(L);
    // With the function on the stack, a handler may replace or release its own reference while it
    // runs.
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    for (int i = 0; i < nargs; i++) {
        if (args[i].s)
            lua_pushstring(L, args[i].s);
        else
            lua_pushinteger(L, args[i].i);
    }
    if (lua_pcall(L, nargs, 0, 0) != LUA_OK) {
        // An error value need not be a string; a table, for instance, is logged as unknown.
        const char *msg = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "unknown";
        mirror_log("Lua %s callback failed: %s", k_cb_names[slot], msg);
    }
    // Drops the error value too, so repeated failures do not pile up on the stack.
    lua_settop(L, top);
}

void call_int(int slot, lua_Integer a)
{
    const Arg args[] = {{nullptr, a}};
    call_handler(slot, args, 1);
}

void call_int_text(int slot, lua_Integer a, const char *text)
{
    const Arg args[] = {{nullptr, a}, {text ? text : "", 0}};
    call_handler(slot, args, 2);
}

// running alone is not enough: a handler may stop and start the mirror within one call, which
// leaves running at 1 but with a new server and emptied queues.
bool same_mirror(uint32_t generation)
{
    return g_wm.running && g_wm_generation == generation;
}

/* Hands queued joins and leaves to Lua; false once a handler stopped or replaced the mirror. */
bool deliver_life(uint32_t generation)
{
    for (int n = 0; n < kDrainPerTick; n++) {
        const int r = g_wm.life_read.load();
        if (r == g_wm.life_write.load())
            return true;
        // Copied out before life_read frees the slot, since the server thread may refill it at
        // once and the handler may reset the whole queue.
        const wm_life_event ev = g_wm.life[r];
        g_wm.life_read.store((r + 1) % WEBMIRROR_LIFE_SLOTS);
        if (ev.kind == 0)
            call_int_text(CB_JOIN, ev.sid, ev.address);
        else
            call_int(CB_LEAVE, ev.sid);
        if (!same_mirror(generation))
            return false;
    }
    return true;
}

void wm_dispatch_cb(lv_timer_t *)
{
    if (!g_wm.running)
        return;
    // Remembered before the first handler runs; after a handler returns, a different value means
    // that the server and queue seen here are gone.
    const uint32_t generation = g_wm_generation;
    if (!deliver_life(generation))
        return;
    char buf[kInboundCap];
    for (int n = 0; n < kDrainPerTick; n++) {
        int sid = 0;
        const int rc = wm_server_inbound_pop(g_wm.server.load(), &sid, buf, sizeof buf);
        if (rc == 1)
            break;
        if (rc != 0) {
            // Reported once per start; otherwise a lasting error would fill the log at every timer
            // run.
            if (!g_wm.pop_error_reported) {
                g_wm.pop_error_reported = 1;
                mirror_log("inbound_pop returned -1: bad handle or cap (cap=%d requires >= %d), stop draining this "
                           "tick",
                           kInboundCap, kInboundCap);
            }
            break;
        }
        // A session's join reaches Lua before its texts.
        if (!deliver_life(generation))
            return;
        call_int_text(CB_TEXT, sid, buf);
        if (!same_mirror(generation))
            return;
    }
    if (g_wm.local_press_pending) {
        // Cleared before the call, so a press that arrives while the handler runs is kept for the
        // next dispatch.
        g_wm.local_press_pending = 0;
        const Arg args[] = {{nullptr, g_wm.local_press_x}, {nullptr, g_wm.local_press_y}};
        call_handler(CB_LOCAL_PRESS, args, 2);
        if (!same_mirror(generation))
            return;
    }
    const uint32_t now = lv_tick_get();
    // on_tick gets the time that really passed, as the timer can run late; the tick difference
    // also holds across a wrap of the counter.
    const uint32_t elapsed = lv_tick_diff(now, g_wm.last_tick);
    g_wm.last_tick = now;
    call_int(CB_TICK, elapsed);
}

/* Server thread. */
int wm_hook_room(void *)
{
    // Nonzero while one more event fits. With 8 slots, write at 7 and read at 0, the next index is
    // 0 again, so the queue counts as full with 7 events in it.
    return (g_wm.life_write.load() + 1) % WEBMIRROR_LIFE_SLOTS != g_wm.life_read.load();
}

void life_push(int kind, int sid, const char *address)
{
    const int w = g_wm.life_write.load();
    const int next = (w + 1) % WEBMIRROR_LIFE_SLOTS;
    // A full queue drops the new event and counts it, rather than making the server thread wait
    // for the LVGL side.
    if (next == g_wm.life_read.load()) {
        g_wm.life_dropped.fetch_add(1);
        return;
    }
    // The slot is filled first and life_write moved last, so deliver_life cannot see a
    // half-written event.
    wm_life_event &ev = g_wm.life[w];
    ev.kind = kind;
    ev.sid = sid;
    // An address longer than 63 characters is cut.
    snprintf(ev.address, sizeof ev.address, "%s", address ? address : "");
    g_wm.life_write.store(next);
}

void wm_hook_on_join(void *, int sid, const char *address)
{
    // Set even when the queue is full and the join itself is dropped.
    g_wm.last_sid.store(sid);
    life_push(0, sid, address);
}

void wm_hook_on_leave(void *, int sid)
{
    life_push(1, sid, "");
}

void wm_hook_poll_round(void *)
{
    // Frames are therefore sent from the server thread, between its rounds of polling.
    wm_pump_frames();
}

// Just notes the press; the Lua handler is called later by the dispatch timer, outside input
// processing.
int wm_hook_local_press(int, int x, int y)
{
    g_wm.local_press_x = x;
    g_wm.local_press_y = y;
    g_wm.local_press_pending = 1;
    return 0;
}

void on_display_deleted(lv_event_t *e)
{
    // The ring, the flush observer and the pointer all depend on this display, so the mirror is
    // taken down while its delete event is being handled.
    if (g_wm.running && g_wm.display == lv_event_get_display(e))
        webmirror_stop();
}

// Leaves the Lua state, the handlers and the generation alone. The ring is overwritten rather than
// freed, so this may run only when the mirror is stopped.
void reset_record()
{
    g_wm.running = 0;
    g_wm.port = 0;
    g_wm.server.store(nullptr);
    g_wm.frame_source = nullptr;
    g_wm.input = nullptr;
    memset(static_cast<void *>(&g_wm.ring), 0, sizeof g_wm.ring);
    g_wm.codec = 0;
    g_wm.codec_given_up.store(0);
    g_wm.rects_last.store(0);
    g_wm.display = nullptr;
    g_wm.dispatch_timer = nullptr;
    g_wm.last_sid.store(0);
    g_wm.operator_sid = 0;
    {
        std::lock_guard<std::recursive_mutex> hold(g_wm_acct_mtx);
        g_wm.bytes_sent = 0;
    }
    memset(g_wm.life, 0, sizeof g_wm.life);
    g_wm.life_write.store(0);
    g_wm.life_read.store(0);
    g_wm.life_dropped.store(0);
    g_wm.local_press_pending = 0;
    g_wm.local_press_x = g_wm.local_press_y = 0;
    g_wm.last_tick = 0;
    g_wm.pop_error_reported = 0;
}

struct HandlerSetInit {
    // A zeroed slot is not the same as an empty one, so the table is filled before a handler can
    // be looked up.
    HandlerSetInit() { forget_handlers_no_unref(); }
} g_handler_init;

// Undoes what start attached below the server: the pointer, the flush observer, the codec and the
// ring. Each piece tolerates not being there, so a failed start and stop share it.
void release_capture()
{
    wm_input_detach(g_wm.input);
    g_wm.input = nullptr;
    // The observer was attached with the ring as its target, so it has to go before the ring is
    // freed.
    wm_frame_source_detach(g_wm.frame_source);
    g_wm.frame_source = nullptr;
    wm_codec_destroy(g_wm.codec);
    g_wm.codec = 0;
    wm_ring_free(&g_wm.ring);
}

} // namespace

/* ---------------------------------------------------------------------------------------------- */
/* Start and stop. */

extern "C" int webmirror_start(uint16_t port, const webmirror_options *opts)
{
    // A second start succeeds without applying its port or options; stop the mirror first to
    // change them.
    if (g_wm.running)
        return 0;
    if (!opts)
        return -1;
    if (!opts->webroot || !opts->webroot[0]) {
        mirror_log("webroot is required: refusing to serve the process current directory");
        // The Lua wrapper turns -2 into "webroot-invalid", while -1 stands for the other failures.
        return -2;
    }
    lv_display_t *disp = lv_display_get_default();
    if (!disp) {
        mirror_log("no display available, webmirror not started");
        return -1;
    }
    const uint16_t w = static_cast<uint16_t>(lv_display_get_horizontal_resolution(disp));
    const uint16_t h = static_cast<uint16_t>(lv_display_get_vertical_resolution(disp));
    if (!w || !h)
        return -1;

    // Handlers can be registered before the mirror is started, and they stay in force through the
    // reset below.
    lua_State *keep_lua = g_wm.lua;
    int keep_handlers[WEBMIRROR_CB_COUNT];
    memcpy(keep_handlers, g_wm.handlers, sizeof keep_handlers);
    reset_record();
    g_wm.lua = keep_lua;
    if (keep_lua)
        memcpy(g_wm.handlers, keep_handlers, sizeof keep_handlers);
    else
        forget_handlers_no_unref();
    g_wm.display = disp;
    g_wm.port = port;

    if (wm_ring_init(&g_wm.ring, w, h) != 0) {
        mirror_log("wm_ring_init failed");
        wm_ring_free(&g_wm.ring);
        return -1;
    }
    // A missing codec does not stop the start: with the handle at 0 the pump takes its software
    // path.
    if (wm_codec_init(&g_wm.codec, w, h) != 0) {
        g_wm.codec = 0;
        mirror_log("hardware codec unavailable, falling back to DEFLATE");
    } else {
        mirror_log("hardware codec ready: %s", wm_codec_name(g_wm.codec));
    }
    if (wm_frame_source_attach(&g_wm.frame_source, disp, &g_wm.ring) != 0) {
        mirror_log("wm_frame_source_attach failed (observer already installed?)");
        g_wm.frame_source = nullptr;
        release_capture();
        return -1;
    }
    if (wm_input_attach(&g_wm.input, disp) != 0) {
        mirror_log("wm_input_attach failed");
        g_wm.input = nullptr;
        release_capture();
        return -1;
    }
    // The ring only sees flushes from now on: draw the screen into it before the server can take
    // a browser, so the first frame anyone gets is the picture on the panel, not a black ring.
    // Inside a running refresh this only marks the screen; the next refresh draws it.
    const lv_area_t whole = {0, 0, static_cast<int32_t>(w) - 1, static_cast<int32_t>(h) - 1};
    lv_inv_area(disp, &whole);
    lv_refr_now(disp);
    wm_server_hooks hooks{};
    hooks.user = nullptr;
    hooks.on_join = wm_hook_on_join;
    hooks.on_leave = wm_hook_on_leave;
    // Texts are not handled on the server thread; wm_dispatch_cb pops them from the server's
    // inbound queue.
    hooks.on_text = nullptr;
    hooks.on_poll_round = wm_hook_poll_round;
    hooks.room = wm_hook_room;
    wm_server *server = nullptr;
    // A limit of zero or less falls back to 4 clients.
    const int rc = wm_server_start_auth(&server, port, opts->webroot, opts->max_clients > 0 ? opts->max_clients : 4,
                                        &hooks, opts->auth ? 1 : 0, opts->pass ? opts->pass : "");
    if (rc != 0) {
        mirror_log("wm_server_start failed rc=%d (port=%u)", rc, static_cast<unsigned>(port));
        release_capture();
        return rc == -2 ? -2 : -1;
    }
    // The server thread may already be polling by now; until this store the pump finds a null
    // server and returns.
    g_wm.server.store(server);
    // With authentication on, new sessions start hidden until webmirror_set_visible shows them;
    // without it they see the screen at once.
    wm_server_set_default_visible(server, opts->auth ? 0 : 1);
    const int sniffed = wm_input_local_sniff_install(wm_hook_local_press, 0);
    if (sniffed < 0)
        mirror_log("local sniff install failed (null cb? the local-override red line is dead)");
    g_wm.dispatch_timer = lv_timer_create(wm_dispatch_cb, kDispatchMs, nullptr);
    // Both are required: the timer feeds Lua, and the event stops the mirror when its display
    // goes. If either is missing, the steps so far are undone, the server before the ring its
    // thread reads from.
    if (!g_wm.dispatch_timer || !lv_display_add_event_cb(disp, on_display_deleted, LV_EVENT_DELETE, nullptr)) {
        mirror_log("dispatch timer creation failed");
        lv_timer_delete(g_wm.dispatch_timer);
        g_wm.dispatch_timer = nullptr;
        wm_input_local_sniff_uninstall();
        wm_server_stop(server);
        g_wm.server.store(nullptr);
        release_capture();
        return -1;
    }
    // Without this the first on_tick would report the time since tick 0 instead of since the
    // start.
    g_wm.last_tick = lv_tick_get();
    g_wm.running = 1;
    ++g_wm_generation;
    mirror_log("started: port=%u webroot=%s display=%ux%u sniffed=%d", static_cast<unsigned>(port), opts->webroot,
               static_cast<unsigned>(w), static_cast<unsigned>(h), sniffed);
    return 0;
}

extern "C" void webmirror_stop(void)
{
    if (!g_wm.running) {
        // Handlers may have been registered without a start, so their references are given back
        // here too.
        release_handlers();
        g_wm.lua = nullptr;
        return;
    }
    // Cleared first, so a stop reached again during the teardown takes the short path above.
    g_wm.running = 0;
    // Stop can be called from a Lua handler inside wm_dispatch_cb; the new generation makes that
    // callback return before it touches the server again.
    ++g_wm_generation;
    lv_timer_delete(g_wm.dispatch_timer);
    g_wm.dispatch_timer = nullptr;
    // Matches the null user data given when the callback was added.
    lv_display_remove_event_cb_with_user_data(g_wm.display, on_display_deleted, nullptr);
    wm_input_local_sniff_uninstall();
    // Joins the server thread, so the pump is done with the ring before it goes.
    wm_server_stop(g_wm.server.load());
    g_wm.server.store(nullptr);
    release_capture();
    g_wm.codec_given_up.store(0);
    // Handlers do not outlive a stop, so a script has to register them again before or after the
    // next start.
    release_handlers();
    g_wm.last_sid.store(0);
    g_wm.lua = nullptr;
    g_wm.display = nullptr;
    g_wm.operator_sid = 0;
    g_wm.rects_last.store(0);
    std::lock_guard<std::recursive_mutex> hold(g_wm_acct_mtx);
    g_wm.bytes_sent = 0;
    mirror_log("stopped");
}

/* ---------------------------------------------------------------------------------------------- */
/* Queries and requests. */

extern "C" lv_display_t *webmirror_installed_display(void)
{
    return g_wm.running ? g_wm.display : nullptr;
}

extern "C" wm_ring *webmirror_ring(void)
{
    // The pointer is good only until the mirror stops, when the ring is freed.
    return g_wm.running ? &g_wm.ring : nullptr;
}

extern "C" int webmirror_last_sid(void)
{
    // Keeps the id of the newest join even after that session has left; 0 after a stop.
    return g_wm.last_sid.load();
}

extern "C" int webmirror_set_visible(int sid, int visible)
{
    wm_server *s = g_wm.server.load();
    if (!s)
        return -1;
    if (wm_server_set_visible(s, sid, visible ? 1 : 0) < 0)
        return -1;
    // A session that was hidden has missed earlier changes, so changed rectangles alone would not
    // give it a complete picture.
    if (visible)
        wm_server_request_full(s, sid);
    return 0;
}

extern "C" int webmirror_is_visible(int sid)
{
    wm_server *s = g_wm.server.load();
    return s ? wm_server_is_visible(s, sid) : -1;
}

extern "C" int webmirror_operator_sid(void)
{
    return g_wm.operator_sid;
}

extern "C" int webmirror_set_operator_sid(int sid)
{
    // Only records the id; it is not checked against the sessions the server has.
    g_wm.operator_sid = sid;
    return 0;
}

extern "C" uint64_t webmirror_bytes_sent(void)
{
    // The pump adds to the total on the server thread while the LVGL side reads it.
    std::lock_guard<std::recursive_mutex> hold(g_wm_acct_mtx);
    return g_wm.bytes_sent;
}

extern "C" void webmirror_account_sent(uint32_t size)
{
    std::lock_guard<std::recursive_mutex> hold(g_wm_acct_mtx);
    g_wm.bytes_sent += size;
}

extern "C" const char *webmirror_encoder_name(void)
{
    // A codec that was opened but then given up by the pump counts as software.
    return g_wm.codec && !g_wm.codec_given_up.load() ? "hw" : "sw";
}

extern "C" int webmirror_rects_last(void)
{
    return g_wm.rects_last.load();
}

extern "C" int webmirror_life_dropped(void)
{
    // Still readable after a stop; the next start sets it back to 0.
    return g_wm.life_dropped.load();
}

extern "C" int webmirror_cb_count(void)
{
    return WEBMIRROR_CB_COUNT;
}

extern "C" int webmirror_cb_enum_slots(void)
{
    return WEBMIRROR_CB_COUNT;
}

extern "C" void webmirror_grant(int sid)
{
    // Only calls the Lua handler, which has to change visibility or operator itself. It enters Lua
    // directly, so call it on the thread that runs the Lua state.
    call_int(CB_GRANT, sid);
}

extern "C" void webmirror_deny(int sid)
{
    call_int(CB_DENY, sid);
}

extern "C" void webmirror_emit_ui_handler(const char *name, int sid, const char *text)
{
    if (!name)
        name = "(null)";
    // Starting at CB_FIRST_UI keeps the names of the core events out: "on_join" is logged and
    // ignored, so it cannot be raised this way.
    for (int i = CB_FIRST_UI; i < WEBMIRROR_CB_COUNT; i++) {
        if (strcmp(name, k_cb_names[i]) == 0) {
            call_int_text(i, sid, text);
            return;
        }
    }
    mirror_log("ignored non-UI handler name: %s", name);
}

extern "C" void webmirror_post_tick(int ms)
{
    // An extra on_tick with the caller's value; the time measured by the dispatch timer is not
    // affected.
    call_int(CB_TICK, ms);
}

extern "C" void webmirror_reinstall_local_sniff(void)
{
    if (wm_input_local_sniff_install(wm_hook_local_press, 0) < 0)
        mirror_log("local sniff reinstall failed");
}

/* ---------------------------------------------------------------------------------------------- */
/* Frames (server thread). */

extern "C" void wm_send_frame_sw(wm_server *server, const wm_frame_header *tmpl, const uint16_t *snapshot,
                                 int tier_mask)
{
    if (!server || !snapshot || !tmpl || !tmpl->screen_w || !tmpl->screen_h)
        return;
    const unsigned sw = tmpl->screen_w, sh = tmpl->screen_h;
    // Corners are inclusive, so x1 equal to x2 is one pixel wide; an inverted pair would make the
    // sizes below wrong.
    if (tmpl->y1 > tmpl->y2 || tmpl->x1 > tmpl->x2) {
        mirror_log("frame rect inverted (%u,%u-%u,%u), dropped", tmpl->x1, tmpl->y1, tmpl->x2, tmpl->y2);
        return;
    }
    wm_frame_header hdr = *tmpl;
    bool full = tmpl->kind != WM_KIND_RECT;
    if (!full) {
        const uint64_t area = static_cast<uint64_t>(tmpl->x2 - tmpl->x1 + 1) * (tmpl->y2 - tmpl->y1 + 1);
        // From 60 percent of the screen on, the whole screen is sent. On 800x480 (384000 pixels) a
        // rectangle of 800x288 (230400) just reaches that. The bounds test follows for smaller
        // ones only, because a full frame replaces the corners anyway.
        if (100u * area >= 60u * static_cast<uint64_t>(sw) * sh) {
            full = true;
        } else if (tmpl->x2 >= sw || tmpl->y2 >= sh) {
            mirror_log("frame rect out of bounds (%u,%u-%u,%u vs %ux%u), dropped", tmpl->x1, tmpl->y1, tmpl->x2,
                       tmpl->y2, sw, sh);
            return;
        }
    }
    if (full) {
        hdr.kind = WM_KIND_FULL;
        hdr.x1 = hdr.y1 = 0;
        hdr.x2 = static_cast<uint16_t>(sw - 1);
        hdr.y2 = static_cast<uint16_t>(sh - 1);
    }
    // The rows are compressed where they lie in the snapshot, straight into the message after
    // its header: no crop and no second copy of the payload.
    const uint32_t row_bytes = static_cast<uint32_t>(hdr.x2 - hdr.x1 + 1) * 2u;
    // Counted in pixels: on a screen 800 wide, a rectangle starting at (10, 2) begins at 2 * 800 +
    // 10 = 1610.
    const uint16_t *first = snapshot + static_cast<size_t>(hdr.y1) * sw + hdr.x1;
    void *buf = nullptr;
    uint32_t zlen = 0;
    if (wm_deflate_rows(first, row_bytes, static_cast<uint32_t>(hdr.y2 - hdr.y1 + 1), sw * 2u, WM_FRAME_HEADER_SIZE,
                        &buf, &zlen) != 0) {
        mirror_log("deflate failed (seq=%u), frame dropped", tmpl->seq);
        return;
    }
    hdr.encoding = WM_ENCODING_DEFLATE;
    hdr.payload_len = zlen;
    auto *msg = static_cast<uint8_t *>(buf);
    // The header is written after compression, into the space left in front of the payload,
    // because it carries the payload length.
    wm_frame_encode_header(msg, &hdr);
    const uint32_t size = WM_FRAME_HEADER_SIZE + zlen;
    // Mask 0 sends to the server's sessions without regard to tier; otherwise bit k stands for
    // tier k, so mask 6 goes to tiers 1 and 2. Bytes are counted once per successful send call,
    // not per session.
    if (tier_mask == 0) {
        if (wm_server_send_binary(server, msg, size) > 0)
            webmirror_account_sent(size);
    } else {
        for (uint32_t k = 0; k < 4; k++)
            if ((tier_mask & (1 << k)) && wm_server_send_binary_tier(server, k, msg, size) > 0)
                webmirror_account_sent(size);
    }
    // wm_deflate_rows allocated the message, and it is released here whether or not a send
    // succeeded.
    lv_free(msg);
}

namespace
{

// Filled by position, so the order has to follow the fields of wm_emit_ops.
const wm_emit_ops k_pump_ops = {wm_prepare_adapter, wm_release_adapter, wm_encode_tier_adapter, wm_lossless_adapter,
                                wm_send_tier_adapter};

/* A whole screen to the forced tiers: through the emitters for the encoder's tiers (a software
 * frame for each that failed), else and for the rest in software. */
void send_full(wm_server *server, const wm_frame_header *full, const uint16_t *px, int forced, bool hw, int hw_tiers,
               wm_emit_ctx *ctx)
{
    if (!forced)
        return;
    if (!hw) {
        wm_send_frame_sw(server, full, px, forced);
        return;
    }
    // Bit 0 goes through the emitters too, although the codec is asked only about tiers 1 to 3.
    // With forced 1011 and hw_tiers 0010 in binary, the emitters get 0011 and software gets 1000.
    const int emit_mask = forced & (hw_tiers | 1);
    int failed = 0;
    // A negative result means that the call failed as a whole, so each tier in the mask gets a
    // software frame.
    if (emit_mask && wm_emit_full_tiers(full, px, emit_mask, &k_pump_ops, ctx, &failed) < 0)
        failed = emit_mask;
    if (failed)
        wm_send_frame_sw(server, full, px, failed);
    if (forced & ~(hw_tiers | 1))
        wm_send_frame_sw(server, full, px, forced & ~(hw_tiers | 1));
}

} // namespace

extern "C" void wm_pump_frames(void)
{
    wm_server *server = g_wm.server.load();
    // With nobody watching, the ring is left as it is and no encoding is done.
    if (!server || wm_server_visible_count(server) <= 0)
        return;
    int sids[WM_SERVER_MAX_SESSIONS], tiers[WM_SERVER_MAX_SESSIONS];
    const int n = wm_server_quality_snapshot(server, sids, tiers, WM_SERVER_MAX_SESSIONS);
    if (n <= 0)
        return;
    int want = 0;
    // Builds one bit per tier in use, so a frame is encoded per tier and not per session: tiers 0,
    // 2 and 2 give binary 101.
    for (int i = 0; i < n; i++)
        if (tiers[i] >= 0 && tiers[i] < 4)
            want |= 1 << tiers[i];

    bool hw = false;
    int hw_tiers = 0, sw_tiers = 0;
    if (g_wm.codec && !g_wm.codec_given_up.load()) {
        int offered = 0;
        for (int k = 1; k <= 3; k++)
            if (wm_codec_tier_available(g_wm.codec, k))
                offered |= 1 << k;
        if (!offered) {
            mirror_log("hardware codec has no usable JPEG tier, switching to DEFLATE");
            // Remembered, so that later rounds skip the query and do not log it again.
            g_wm.codec_given_up.store(1);
        } else {
            hw = true;
            hw_tiers = want & offered;
            // 0xE covers tiers 1 to 3; tier 0 is left out because the emitters take it. With want
            // 1101 and offered 0100 in binary, hw_tiers is 0100 and sw_tiers is 1000.
            sw_tiers = want & 0xE & ~offered;
        }
    }
    wm_emit_ctx ctx = {g_wm.codec, server};
    // Taken once before the loop, so whole screens are sent in the first pass only.
    const int forced_first = wm_server_take_force_full_mask(server) & want;

    // At most two batches are taken from the ring per call. The second pass has no forced tiers
    // and returns as soon as the ring has nothing more.
    for (int pass = 0; pass < 2; pass++) {
        const int forced = pass == 0 ? forced_first : 0;
        wm_frame_header hdr{};
        wm_rect rects[WM_RING_MAX_RECTS];
        int count = 0;
        const void *pixels = nullptr;
        if (wm_ring_pop_rects(&g_wm.ring, &hdr, rects, &count, &pixels, hw ? 1 : 0) != 0) {
            // Nothing has changed on screen, but a session that asked for a whole picture must not
            // wait for the next change, so the full screen is taken instead.
            if (!forced)
                return;
            wm_frame_header full{};
            const void *snap = nullptr;
            if (wm_ring_pop_full(&g_wm.ring, &full, &snap) != 0)
                return;
            send_full(server, &full, static_cast<const uint16_t *>(snap), forced, hw, hw_tiers, &ctx);
            g_wm.rects_last.store(1);
            return;
        }
        const uint16_t *px = static_cast<const uint16_t *>(pixels);
        g_wm.rects_last.store(count);
        // Forced tiers get the whole screen at the end of this pass, so sending them the
        // rectangles as well would be wasted.
        const int normal = want & ~forced;
        wm_frame_header fallback{};
        // One header that stands for the whole batch: used for tiers whose encoding failed, and
        // again for the forced tiers below.
        wm_emit_make_fallback(&hdr, count, &fallback);
        if (!hw) {
            if (normal)
                wm_send_frame_sw(server, &hdr, px, normal);
        } else {
            const int emit_mask = (hw_tiers | 1) & normal;
            int failed = 0;
            if (emit_mask && wm_emit_tiers(&hdr, rects, count, px, emit_mask, &k_pump_ops, &ctx, &failed) < 0)
                failed = emit_mask;
            if (failed)
                wm_send_frame_sw(server, &fallback, px, failed);
            if (sw_tiers & normal) {
                for (int k = 0; k < count; k++) {
                    wm_frame_header one = hdr;
                    one.kind = WM_KIND_RECT;
                    // Each rectangle becomes a message of its own with consecutive numbers: a
                    // batch at seq 40 with three rectangles goes out as 40, 41 and 42.
                    one.seq = hdr.seq + static_cast<uint32_t>(k);
                    one.x1 = rects[k].x1;
                    one.y1 = rects[k].y1;
                    one.x2 = rects[k].x2;
                    one.y2 = rects[k].y2;
                    wm_send_frame_sw(server, &one, px, sw_tiers & normal);
                }
            }
        }
        send_full(server, &fallback, px, forced, hw, hw_tiers, &ctx);
    }
}

/* ---------------------------------------------------------------------------------------------- */
/* Lua functions. */

extern "C" int l_webmirror_start(lua_State *L)
{
    int port = WEBMIRROR_DEFAULT_PORT;
    if (lua_type(L, 1) == LUA_TNUMBER)
        port = static_cast<int>(lua_tointegerx(L, 1, nullptr) & 0xFFFF);
    char webroot[512] = "";
    char pass[512] = "";
    bool have_pass = false;
    webmirror_options opts{};
    // These defaults hold when the option table is absent, lacks a field or has one of the wrong
    // type.
    opts.auth = 1;
    opts.max_clients = 4;
    opts.takeover_timeout_ms = 30000;
    opts.idle_timeout_ms = 60000;
    if (lua_istable(L, 2)) {
        lua_getfield(L, 2, "webroot");
        size_t len = 0;
        if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
            const char *s = lua_tolstring(L, -1, &len);
            // The copy includes the terminating zero, so 511 bytes is the longest path. A longer
            // one leaves webroot empty, which webmirror_start refuses with -2.
            if (len + 1 <= sizeof webroot)
                memcpy(webroot, s, len + 1);
        }
        lua_pop(L, 1);
        lua_getfield(L, 2, "auth");
        // Only a missing field keeps authentication on by default; an explicit false turns it off.
        if (!lua_isnil(L, -1))
            opts.auth = lua_toboolean(L, -1);
        lua_pop(L, 1);
        lua_getfield(L, 2, "pass");
        if (lua_type(L, -1) == LUA_TSTRING) {
            const char *s = lua_tolstring(L, -1, &len);
            // A password that does not fit (or holds a zero byte) would be checked cut: refuse
            // every login instead.
            if (len + 1 <= sizeof pass && strlen(s) == len) {
                memcpy(pass, s, len + 1);
                have_pass = true;
            }
        }
        lua_pop(L, 1);
        lua_getfield(L, 2, "max_clients");
        if (lua_type(L, -1) == LUA_TNUMBER)
            opts.max_clients = static_cast<int>(lua_tointegerx(L, -1, nullptr));
        lua_pop(L, 1);
        lua_getfield(L, 2, "takeover_timeout_ms");
        if (lua_type(L, -1) == LUA_TNUMBER)
            opts.takeover_timeout_ms = static_cast<int>(lua_tointegerx(L, -1, nullptr));
        lua_pop(L, 1);
        lua_getfield(L, 2, "idle_timeout_ms");
        if (lua_type(L, -1) == LUA_TNUMBER)
            opts.idle_timeout_ms = static_cast<int>(lua_tointegerx(L, -1, nullptr));
        lua_pop(L, 1);
    }
    opts.webroot = webroot;
    opts.pass = have_pass ? pass : nullptr;
    const int rc = webmirror_start(static_cast<uint16_t>(port), &opts);
    memset(pass, 0, sizeof pass);
    if (rc == 0) {
        lua_pushboolean(L, 1);
        return 1;
    }
    lua_pushboolean(L, 0);
    // -1 covers several causes, from a missing display to a server that could not start, so the
    // log tells more than this string.
    lua_pushstring(L, rc == -2 ? "webroot-invalid" : rc == -1 ? "port-busy-or-no-display" : "start-failed");
    return 2;
}

extern "C" int l_webmirror_stop(lua_State *L)
{
    webmirror_stop();
    lua_pushboolean(L, 1);
    return 1;
}

extern "C" int l_webmirror_send(lua_State *L)
{
    const int sid = lvgl_lua_check_i32(L, 1);
    const char *text = luaL_checkstring(L, 2);
    wm_server *s = g_wm.server.load();
    // -1 also stands for a mirror that is not running.
    lua_pushinteger(L, s ? wm_server_send_text(s, sid, text) : -1);
    return 1;
}

extern "C" int l_webmirror_kick(lua_State *L)
{
    const int sid = lvgl_lua_check_i32(L, 1);
    if (wm_server *s = g_wm.server.load())
        wm_server_kick(s, sid);
    return 0;
}

extern "C" int l_webmirror_set_visible(lua_State *L)
{
    const int sid = lvgl_lua_check_i32(L, 1);
    // Called with just a session id, it shows the screen to that session.
    const int visible = lua_isnoneornil(L, 2) ? 1 : lua_toboolean(L, 2);
    lua_pushinteger(L, webmirror_set_visible(sid, visible));
    return 1;
}

extern "C" int l_webmirror_grant(lua_State *L)
{
    webmirror_grant(lvgl_lua_check_i32(L, 1));
    return 0;
}

extern "C" int l_webmirror_deny(lua_State *L)
{
    webmirror_deny(lvgl_lua_check_i32(L, 1));
    return 0;
}

extern "C" int l_webmirror_status(lua_State *L)
{
    // Works while the mirror is stopped: clients and backlog_kicks are then 0, while port still
    // shows the last start.
    wm_server *s = g_wm.server.load();
    lua_createtable(L, 0, 9);
    lua_pushboolean(L, g_wm.running);
    lua_setfield(L, -2, "running");
    lua_pushinteger(L, g_wm.port);
    lua_setfield(L, -2, "port");
    lua_pushinteger(L, s ? wm_server_client_count(s) : 0);
    lua_setfield(L, -2, "clients");
    lua_pushinteger(L, g_wm.operator_sid);
    lua_setfield(L, -2, "operator_sid");
    // The ring is freed on stop, so its number is read only while the mirror runs.
    lua_pushinteger(L, g_wm.running ? wm_ring_seq(&g_wm.ring) : 0);
    lua_setfield(L, -2, "seq");
    lua_pushinteger(L, static_cast<lua_Integer>(webmirror_bytes_sent()));
    lua_setfield(L, -2, "bytes_sent");
    lua_pushstring(L, webmirror_encoder_name());
    lua_setfield(L, -2, "encoder");
    lua_pushinteger(L, webmirror_rects_last());
    lua_setfield(L, -2, "rects_last");
    lua_pushinteger(L, s ? wm_server_backlog_kicks(s) : 0);
    lua_setfield(L, -2, "backlog_kicks");
    return 1;
}

extern "C" int l_webmirror_request_keyframe(lua_State *)
{
    if (g_wm.running)
        wm_ring_request_keyframe(&g_wm.ring);
    return 0;
}

extern "C" int l_webmirror_set_quality(lua_State *L)
{
    const int sid = lvgl_lua_check_i32(L, 1);
    const int tier = wm_quality_parse(luaL_checkstring(L, 2));
    wm_server *s = g_wm.server.load();
    // An unknown quality name and a stopped mirror both give 0, the same as a change that did not
    // take effect.
    if (tier < 0 || !s) {
        lua_pushinteger(L, 0);
        return 1;
    }
    const int rc = wm_server_set_quality(s, sid, static_cast<uint32_t>(tier));
    lua_pushinteger(L, rc > 0 ? 1 : rc < 0 ? -1 : 0);
    return 1;
}

extern "C" int l_webmirror_request_full(lua_State *L)
{
    const int sid = lvgl_lua_check_i32(L, 1);
    wm_server *s = g_wm.server.load();
    lua_pushinteger(L, s ? wm_server_request_full(s, sid) : 0);
    return 1;
}

extern "C" int l_webmirror_post_input(lua_State *L)
{
    const int x = lvgl_lua_check_i32(L, 1);
    const int y = lvgl_lua_check_i32(L, 2);
    // A missing third argument means pressed, so a release has to be posted with an explicit 0.
    const int pressed = lvgl_lua_opt_i32(L, 3, 1);
    // There is no pointer to post to before a start or after a stop, and the call then does
    // nothing.
    if (g_wm.input)
        wm_input_post(g_wm.input, x, y, pressed);
    return 0;
}

extern "C" int l_webmirror_set_operator_sid(lua_State *L)
{
    webmirror_set_operator_sid(lvgl_lua_check_i32(L, 1));
    return 0;
}

extern "C" int l_webmirror_set_ui_handlers(lua_State *L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    // The caller may be a coroutine that is collected later, so the main thread is what gets
    // stored for calling handlers.
    lua_State *main = main_thread(L);
    lvgl_lua_ensure_close_guard(L, &g_state_guard_key, on_state_close);
    if (!g_wm.lua) {
        forget_handlers_no_unref();
    } else if (g_wm.lua != main) {
        // The old references belong to the other state's registry and must be given back there
        // before g_wm.lua is replaced.
        release_handlers();
    }
    g_wm.lua = main;
    // The table replaces the whole set: a name it lacks, or whose value is not a function, loses
    // its handler, so an empty table clears them all.
    for (int i = 0; i < WEBMIRROR_CB_COUNT; i++) {
        lua_getfield(L, 1, k_cb_names[i]);
        if (g_wm.handlers[i] != WEBMIRROR_NO_REF) {
            luaL_unref(L, LUA_REGISTRYINDEX, g_wm.handlers[i]);
            g_wm.handlers[i] = WEBMIRROR_NO_REF;
        }
        // luaL_ref takes the function off the stack; the other branch pops the value itself, so
        // both leave the stack level.
        if (lua_isfunction(L, -1))
            g_wm.handlers[i] = luaL_ref(L, LUA_REGISTRYINDEX);
        else
            lua_pop(L, 1);
    }
    lua_pushboolean(L, 1);
    return 1;
}

extern "C" int l_webmirror_emit_ui_handler(lua_State *L)
{
    const char *name = luaL_checkstring(L, 1);
    const int sid = static_cast<int>(luaL_optinteger(L, 2, 0));
    const char *text = luaL_optstring(L, 3, nullptr);
    webmirror_emit_ui_handler(name, sid, text);
    return 0;
}

extern "C" int l_webmirror_screen(lua_State *L)
{
    // Before a start this reports the default display, which is the one webmirror_start would
    // pick.
    lv_display_t *d = g_wm.running ? g_wm.display : lv_display_get_default();
    lua_pushinteger(L, d ? lv_display_get_horizontal_resolution(d) : 0);
    lua_pushinteger(L, d ? lv_display_get_vertical_resolution(d) : 0);
    return 2;
}

namespace
{

// The null pair at the end marks the end of the list for whoever registers these functions.
const luaL_Reg lv_webmirror_methods[] = {
    {"webmirror_start", l_webmirror_start},
    {"webmirror_stop", l_webmirror_stop},
    {"webmirror_send", l_webmirror_send},
    {"webmirror_kick", l_webmirror_kick},
    {"webmirror_set_visible", l_webmirror_set_visible},
    {"webmirror_grant", l_webmirror_grant},
    {"webmirror_deny", l_webmirror_deny},
    {"webmirror_status", l_webmirror_status},
    {"webmirror_request_keyframe", l_webmirror_request_keyframe},
    {"webmirror_set_quality", l_webmirror_set_quality},
    {"webmirror_request_full", l_webmirror_request_full},
    {"webmirror_post_input", l_webmirror_post_input},
    {"webmirror_set_operator_sid", l_webmirror_set_operator_sid},
    {"webmirror_set_ui_handlers", l_webmirror_set_ui_handlers},
    {"webmirror_emit_ui_handler", l_webmirror_emit_ui_handler},
    {"webmirror_screen", l_webmirror_screen},
    {nullptr, nullptr},
};

} // namespace

extern "C" const luaL_Reg *lvgl_get_webmirror_methods(void)
{
    return lv_webmirror_methods;
}
