/* The web mirror's control: start and stop of its pieces, the one mirror state of the process,
 * the 10 ms dispatch timer that hands session events, browser texts and local presses to Lua
 * handlers, the frame pump of the server thread, and the sixteen "webmirror_" functions of the
 * `lvgl` module. Everything runs on the toolkit thread except the server hooks and the pump. */
#ifndef WEBMIRROR_H
#define WEBMIRROR_H

#include "wm_export.h"
#include "wm_frame.h"
#include "wm_ring.h"
#include "wm_server.h"

#include <lauxlib.h>
#include <lua.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _lv_display_t lv_display_t;

#define WEBMIRROR_DEFAULT_PORT 8090
#define WEBMIRROR_CB_COUNT 13
#define WEBMIRROR_LIFE_SLOTS 16
#define WEBMIRROR_NO_REF (-2)

typedef struct webmirror_options {
    char *webroot;
    int auth;
    char *pass; /* the password (or its stored hash) sessions must send when auth is on */
    int max_clients;
    int takeover_timeout_ms; /* carried for the scripts, not read */
    int idle_timeout_ms;     /* carried for the scripts, not read */
} webmirror_options;

/* 0 started or already running; -1 bad arguments, no display or a failed step; -2 web root
 * missing or invalid. A failure leaves the mirror stopped with every earlier step undone. */
WM_EXPORT int webmirror_start(uint16_t port, const webmirror_options *opts);
/* Stops everything (safe from inside a handler) and forgets the handlers. */
WM_EXPORT void webmirror_stop(void);
WM_EXPORT lv_display_t *webmirror_installed_display(void);
WM_EXPORT wm_ring *webmirror_ring(void);
WM_EXPORT int webmirror_last_sid(void);
WM_EXPORT int webmirror_set_visible(int sid, int visible);
WM_EXPORT int webmirror_is_visible(int sid);
WM_EXPORT int webmirror_operator_sid(void);
WM_EXPORT int webmirror_set_operator_sid(int sid);
WM_EXPORT uint64_t webmirror_bytes_sent(void);
WM_EXPORT const char *webmirror_encoder_name(void);
WM_EXPORT int webmirror_rects_last(void);
WM_EXPORT int webmirror_life_dropped(void);
WM_EXPORT int webmirror_cb_count(void);
WM_EXPORT int webmirror_cb_enum_slots(void);
WM_EXPORT void webmirror_grant(int sid);
WM_EXPORT void webmirror_deny(int sid);
WM_EXPORT void webmirror_emit_ui_handler(const char *name, int sid, const char *text);
WM_EXPORT void webmirror_post_tick(int ms);
WM_EXPORT void webmirror_reinstall_local_sniff(void);

/* One pump round (server thread): the visible sessions' tiers get the ring's update. */
WM_EXPORT void wm_pump_frames(void);
/* Crops the template's rectangle from a whole-screen snapshot, deflates it and sends it to the
 * tiers of tier_mask (0: every visible session). */
WM_EXPORT void wm_send_frame_sw(wm_server *server, const wm_frame_header *tmpl, const uint16_t *snapshot,
                                int tier_mask);

/* Adds a frame message handed to at least one session to the mirror's byte count. */
void webmirror_account_sent(uint32_t size);

/* The Lua functions, as the module table lists them. */
WM_EXPORT int l_webmirror_start(lua_State *L);
WM_EXPORT int l_webmirror_stop(lua_State *L);
WM_EXPORT int l_webmirror_send(lua_State *L);
WM_EXPORT int l_webmirror_kick(lua_State *L);
WM_EXPORT int l_webmirror_set_visible(lua_State *L);
WM_EXPORT int l_webmirror_grant(lua_State *L);
WM_EXPORT int l_webmirror_deny(lua_State *L);
WM_EXPORT int l_webmirror_status(lua_State *L);
WM_EXPORT int l_webmirror_request_keyframe(lua_State *L);
WM_EXPORT int l_webmirror_set_quality(lua_State *L);
WM_EXPORT int l_webmirror_request_full(lua_State *L);
WM_EXPORT int l_webmirror_post_input(lua_State *L);
WM_EXPORT int l_webmirror_set_operator_sid(lua_State *L);
WM_EXPORT int l_webmirror_set_ui_handlers(lua_State *L);
WM_EXPORT int l_webmirror_emit_ui_handler(lua_State *L);
WM_EXPORT int l_webmirror_screen(lua_State *L);

/* The module functions (NULL-terminated), the same array on every call. */
WM_EXPORT const luaL_Reg *lvgl_get_webmirror_methods(void);

#ifdef __cplusplus
}
#endif

#endif
