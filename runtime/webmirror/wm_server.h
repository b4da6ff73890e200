/* The mirror server: HTTP and WebSocket on its own thread, around one network manager.
 *
 * It serves the web root, upgrades "/ws" to a session (up to max_clients at a time, sids from 1,
 * never reused by one server), queues the sessions' texts for the toolkit thread, and sends
 * frame and text messages with per-session backlog rules. Handles are table slot and generation,
 * never dereferenced: a stopped server's handle acts as null and never reaches another server.
 * Every function may be called from any thread; all take the server mutex except the counters. */
#ifndef WM_SERVER_H
#define WM_SERVER_H

#include "wm_export.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define WM_SERVER_MAX_SESSIONS 16
#define WM_SERVER_MAX_LIVE 16
#define WM_INBOUND_MAX 256
#define WM_INBOX_SLOTS 32
#define WM_HOOK_SLOTS 8
#define WM_BACKLOG_CAP (4u * 1024u * 1024u)
#define WM_SLOW_MARK (1u * 1024u * 1024u)
#define WM_WEBROOT_MAX 511

typedef struct wm_server wm_server; /* opaque handle */

typedef struct wm_server_hooks {
    void *user;
    void (*on_join)(void *user, int sid, const char *address);
    void (*on_leave)(void *user, int sid);
    void (*on_text)(void *user, int sid, const char *text, int len);
    void (*on_poll_round)(void *user);
    /* Optional: 0 while the consumer of joins and leaves is full; they then wait in the
     * server's queue and slot flags and are delivered once it has room again. */
    int (*room)(void *user);
} wm_server_hooks;

typedef uint64_t (*wm_clock_fn)(void *user);

/* Settings beyond the start arguments; zero fields take the defaults. */
typedef struct wm_server_options {
    int auth;                   /* 1: sessions must send the password first */
    const char *password;       /* stored form (hash or clear text); empty with auth refuses every login */
    const char *listen_address; /* NULL: "0.0.0.0", every IPv4 address of the device */
    uint32_t stall_ms;          /* a session whose queue drains nothing for this long is closed; 0: 30000 */
    wm_clock_fn clock;          /* milliseconds of a monotonic clock; NULL: the system's */
    void *clock_user;
} wm_server_options;

/* 0 with *out set once the listener answers; -1 bad arguments, out of memory, table full,
 * thread or listener failure (a busy port included); -2 web root empty, too long, not a
 * directory or the file system's root. */
WM_EXPORT int wm_server_start(wm_server **out, int port, const char *webroot, int max_clients,
                              const wm_server_hooks *hooks);
WM_EXPORT int wm_server_start_auth(wm_server **out, int port, const char *webroot, int max_clients,
                                   const wm_server_hooks *hooks, int auth, const char *password);
WM_EXPORT int wm_server_start_opts(wm_server **out, int port, const char *webroot, int max_clients,
                                   const wm_server_hooks *hooks, const wm_server_options *options);
/* Stops, joins and frees a live server; a null, stale or stopped handle does nothing. */
WM_EXPORT void wm_server_stop(wm_server *s);

WM_EXPORT int wm_server_send_text(wm_server *s, int sid, const char *text);
WM_EXPORT int wm_server_send_binary(wm_server *s, const void *data, uint32_t size);
WM_EXPORT int wm_server_send_binary_tier(wm_server *s, uint32_t tier, const void *data, uint32_t size);
WM_EXPORT int wm_server_client_count(wm_server *s);
WM_EXPORT int wm_server_visible_count(wm_server *s);
WM_EXPORT int wm_server_set_visible(wm_server *s, int sid, int visible);
WM_EXPORT int wm_server_is_visible(wm_server *s, int sid);
WM_EXPORT void wm_server_set_default_visible(wm_server *s, int visible);
WM_EXPORT int wm_server_set_quality(wm_server *s, int sid, uint32_t tier);
WM_EXPORT int wm_server_quality_of(wm_server *s, int sid);
WM_EXPORT int wm_server_quality_snapshot(wm_server *s, int *sids, int *tiers, int max);
WM_EXPORT int wm_server_request_full(wm_server *s, int sid);
WM_EXPORT int wm_server_take_force_full_mask(wm_server *s);
/* 0 one text taken (NUL-terminated in buf), 1 inbox empty, -1 misuse (cap below 257). */
WM_EXPORT int wm_server_inbound_pop(wm_server *s, int *sid_out, char *buf, int cap);
WM_EXPORT int wm_server_inbox_dropped(wm_server *s);
WM_EXPORT int wm_server_pending_dropped(wm_server *s);
WM_EXPORT int wm_server_backlog_kicks(wm_server *s);
WM_EXPORT uint32_t wm_server_max_lock_hold_us(wm_server *s, int reset);
/* Closes the session once its queued output has been sent. */
WM_EXPORT void wm_server_kick(wm_server *s, int sid);

WM_EXPORT int wm_ws_send_fully_queued(int sent, uint32_t size);
WM_EXPORT int wm_server_backlog_would_exceed(uint32_t backlog, uint32_t size);

#ifdef __cplusplus
}
#endif

#endif
