/* brindle_net: HTTP and WebSocket clients and servers for the runtime.
 *
 * A manager owns one event loop and every connection made on it. Nothing blocks: the owner
 * calls bnet_mgr_poll() from its own loop, and every event of every connection is delivered
 * to the connection's handler from inside that poll. Exceptions, stated at each function:
 * closing a connection at once and freeing the manager deliver the CLOSE events before they
 * return. A manager and its connections are used by one thread at a time; different managers
 * are independent, so each thread may own its own.
 *
 * Connections are named by ids that are never reused within a manager, so a stale id is
 * recognised (BNET_ERR_NO_CONN) instead of reaching another connection. The user pointer given
 * with a connection or listener must stay valid until that connection's CLOSE event. */
#ifndef BRINDLE_NET_H
#define BRINDLE_NET_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct bnet_mgr bnet_mgr;
typedef uint64_t bnet_conn; /* 0 = no connection */

/* Result codes: 0 or a count for success, negative for failure. */
enum {
    BNET_OK = 0,
    BNET_ERR_ARG = -1,       /* null or out-of-range argument */
    BNET_ERR_URL = -2,       /* URL not understood or of another scheme */
    BNET_ERR_HEADER = -3,    /* header name or value refused (CR, LF, reserved name) */
    BNET_ERR_NO_CONN = -4,   /* unknown or already closed connection */
    BNET_ERR_STATE = -5,     /* not possible in the connection's state (not a WebSocket yet, no request waiting) */
    BNET_ERR_BACKLOG = -6,   /* the connection's send queue limit would be passed */
    BNET_ERR_LISTEN = -7,    /* the address cannot be bound */
    BNET_ERR_RECURSIVE = -8, /* a manager polled from inside one of its own handlers */
};

enum bnet_event_kind {
    BNET_EV_ACCEPT = 1,    /* server: a connection was accepted; conn is the new one */
    BNET_EV_CONNECT,       /* client: the TCP connection is up */
    BNET_EV_HTTP_REQUEST,  /* server: a whole request arrived; reply, serve or upgrade it (now or later) */
    BNET_EV_HTTP_RESPONSE, /* client: a whole response arrived; the connection closes right after */
    BNET_EV_WS_OPEN,       /* WebSocket handshake completed (client and server) */
    BNET_EV_WS_MESSAGE,    /* a whole WebSocket data message */
    BNET_EV_ERROR,         /* a failure; error says what; CLOSE follows */
    BNET_EV_CLOSE,         /* the last event of every connection */
};

typedef struct bnet_header {
    const char *name;
    const char *value;
} bnet_header;

/* Everything points into memory that is valid only during the handler call. */
typedef struct bnet_event {
    int kind;
    bnet_conn conn;
    bnet_conn listener;         /* server connections: the listener that accepted them; else 0 */
    void *user;                 /* as given when the connection or its listener was made */
    const char *method;         /* HTTP_REQUEST */
    const char *target;         /* HTTP_REQUEST: path and query as sent */
    int status;                 /* HTTP_RESPONSE */
    const bnet_header *headers; /* HTTP_REQUEST, HTTP_RESPONSE */
    size_t header_count;
    const char *data; /* HTTP body or WebSocket payload; NUL-terminated, may hold zero bytes */
    size_t len;
    int binary;        /* WS_MESSAGE: 1 binary, 0 text */
    const char *error; /* ERROR: what failed, without addresses or URLs */
} bnet_event;

typedef void (*bnet_handler)(bnet_mgr *mgr, const bnet_event *ev);

/* Case-insensitive header lookup in an HTTP event; NULL when absent. */
const char *bnet_event_header(const bnet_event *ev, const char *name);

/* Limits applied to connections made after they are set. Peer input is checked against them
 * before it is stored; a connection that passes one gets an ERROR and is closed. */
typedef struct bnet_limits {
    size_t header_limit;     /* bytes of one HTTP head (request or response); default 16 KiB */
    size_t body_limit;       /* bytes of one HTTP body; default 1 MiB */
    size_t ws_message_limit; /* bytes of one inbound WebSocket message; default 1 MiB */
    size_t send_queue_limit; /* bytes waiting to be sent on one connection; default 8 MiB */
    unsigned timeout_ms;     /* client: connect and handshake (WebSocket) or the whole exchange (HTTP);
                                server: reading one request, the handler's answer to it, writing that
                                answer, the WebSocket handshake and a close we start; 0 = none; default 30000 */
    unsigned ws_idle_ms;     /* WebSocket: a peer silent this long is closed; it is pinged after half of it;
                                0 = the default, 300000 for servers and 120000 for clients */
} bnet_limits;

void bnet_limits_default(bnet_limits *out);

/* ---- manager ---- */

bnet_mgr *bnet_mgr_create(void);
/* Closes every connection (CLOSE events delivered inside) and frees the manager.
 * Not from inside one of its handlers. */
void bnet_mgr_free(bnet_mgr *mgr);
int bnet_mgr_set_limits(bnet_mgr *mgr, const bnet_limits *limits);
/* Runs the work that is ready. timeout_ms 0 never waits; above 0 waits up to that long for
 * the first piece of work when none is ready. Returns the handlers run, or a negative code. */
int bnet_mgr_poll(bnet_mgr *mgr, int timeout_ms);
/* Open connections and listeners. */
size_t bnet_mgr_conn_count(bnet_mgr *mgr);
/* 1 when the id names an open connection or listener of this manager. */
int bnet_conn_alive(bnet_mgr *mgr, bnet_conn conn);
/* The socket descriptor of a listener or connection (-1 for an unknown one), for an owner that
 * waits for readiness itself, outside the lock it polls under; never read, write or close it. */
int bnet_conn_fd(bnet_mgr *mgr, bnet_conn conn);

/* ---- clients ---- */

typedef struct bnet_http_request {
    const char *method; /* "GET", "POST", ... */
    const char *url;    /* "http://host[:port][/path][?query]" */
    const bnet_header *headers;
    size_t header_count;
    const void *body;
    size_t body_len;
} bnet_http_request;

/* Starts one request; Host, Content-Length (for a body or a POST/PUT/PATCH) and
 * "Connection: close" (unless given) are added here, so callers may not set Host,
 * Content-Length or Transfer-Encoding. Events: CONNECT, HTTP_RESPONSE or ERROR, CLOSE.
 * Returns the connection, or 0 with a reason in err (when err_cap > 0). */
bnet_conn bnet_http_start(bnet_mgr *mgr, const bnet_http_request *req, bnet_handler handler, void *user, char *err,
                          size_t err_cap);

/* Opens a WebSocket to "ws://host[:port][/path][?query]". Events: CONNECT, WS_OPEN,
 * WS_MESSAGE..., ERROR, CLOSE. Returns the connection, or 0 with a reason in err. */
bnet_conn bnet_ws_connect(bnet_mgr *mgr, const char *url, const bnet_header *headers, size_t header_count,
                          bnet_handler handler, void *user, char *err, size_t err_cap);

/* ---- servers ---- */

/* Listens on an IPv4 or IPv6 address ("0.0.0.0", "127.0.0.1", "::") and port; port 0 picks
 * a free one, reported in *bound_port. Connections accepted get ACCEPT, HTTP_REQUEST,
 * WS_OPEN, WS_MESSAGE, ERROR and CLOSE on this handler. Returns the listener, or 0. */
bnet_conn bnet_http_listen(bnet_mgr *mgr, const char *address, uint16_t port, bnet_handler handler, void *user,
                           uint16_t *bound_port, char *err, size_t err_cap);

/* Answers the waiting request of a server connection. Content-Length is set here.
 * The connection stays open for the next request when the client asked for that. */
int bnet_http_reply(bnet_mgr *mgr, bnet_conn conn, int status, const bnet_header *headers, size_t header_count,
                    const void *body, size_t body_len);
/* Answers the waiting request with bytes sent exactly as given; the connection closes after. */
int bnet_http_reply_raw(bnet_mgr *mgr, bnet_conn conn, const void *bytes, size_t len);
/* Answers with a file (404 when it is not a regular file). content_type NULL: by extension. */
int bnet_http_serve_file(bnet_mgr *mgr, bnet_conn conn, const char *path, const char *content_type);
/* Answers with the file the request path names inside root: the path is URL-decoded, a path
 * that could leave root ("..", "~", backslash forms), a bad escape or a zero byte gets 400
 * "Invalid path", a folder gives its index.html. 404 for anything else that is not a regular
 * file resolving inside the resolved root (no link out), for path parts starting with ".",
 * and for project files (any ".tarn", "project.lua", "user_permissions.json",
 * "alarm_config.json", "screensaver_config.json"). BNET_ERR_ARG, nothing answered, for a root
 * that does not exist or resolves to "/". */
int bnet_http_serve_dir(bnet_mgr *mgr, bnet_conn conn, const char *root);
/* The answer bnet_http_serve_dir gives a request target (path and query as sent) inside root:
 * 200 with the resolved path of the file in out, 400 or 404 (out empty), or BNET_ERR_ARG for a
 * root as above or a null argument. A path that does not fit cap is not served (404). */
int bnet_http_resolve_served_path(const char *root, const char *target, char *out, size_t cap);
/* Accepts the waiting request as a WebSocket handshake (BNET_ERR_STATE when it is none). */
int bnet_ws_upgrade(bnet_mgr *mgr, bnet_conn conn);

/* ---- both sides ---- */

/* Queues one WebSocket message on an open WebSocket. A non-zero replace_key lets this message
 * take the place of a queued, not yet started message with the same key, so a slow receiver
 * gets the newest state instead of a growing backlog. Returns the bytes of the frame queued
 * (header and mask included, see bnet_ws_frame_size) or a negative code; BNET_ERR_BACKLOG
 * when the send queue limit would be passed. */
int64_t bnet_ws_send(bnet_mgr *mgr, bnet_conn conn, const void *data, size_t len, int binary, uint32_t replace_key);
/* Bytes of a WebSocket frame carrying len payload bytes (masked: sent by a client). */
size_t bnet_ws_frame_size(size_t len, int masked);
/* Bytes queued and not yet sent on the connection (0 for an unknown one). */
size_t bnet_conn_queued(bnet_mgr *mgr, bnet_conn conn);
/* Bytes of queued output the socket has taken so far, counted per whole frame (0 for an
 * unknown connection); unchanged while the queue is not empty means the peer reads nothing. */
uint64_t bnet_conn_sent(bnet_mgr *mgr, bnet_conn conn);
/* Closes at once, dropping queued output; the CLOSE event is delivered before this returns. */
int bnet_conn_close(bnet_mgr *mgr, bnet_conn conn);
/* Closes once the queued output is sent (a WebSocket with a close frame). */
int bnet_conn_close_after_send(bnet_mgr *mgr, bnet_conn conn);

typedef struct bnet_addr {
    int family;        /* 4 or 6 */
    uint8_t bytes[16]; /* 4 bytes for IPv4, 16 for IPv6, network order */
    uint16_t port;
} bnet_addr;
int bnet_conn_peer(bnet_mgr *mgr, bnet_conn conn, bnet_addr *out);

/* ---- helpers (no manager needed) ---- */

/* The one URL parser: "http://" and "ws://" (scheme case-insensitive), host name, IPv4 or
 * [IPv6] literal, optional port (default 80), target (path and query, "/" when absent).
 * User info, fragments, other schemes, CR, LF, blanks and control bytes are refused. */
typedef struct bnet_url {
    int websocket; /* 1 for ws:// */
    char host[256];
    uint16_t port;
    size_t target_offset; /* target = url + target_offset; empty means "/" */
} bnet_url;
int bnet_url_parse(const char *url, bnet_url *out);

/* The Host header value for a parsed URL ("host" or "host:port", IPv6 in brackets). */
int bnet_url_host_header(const bnet_url *url, char *out, size_t cap);

/* Copies url into out with user info and the query string replaced by "***", for log lines.
 * Returns 0, or -1 when out is too small (out is then empty, never a cut URL). */
int bnet_redact_url(const char *url, char *out, size_t cap);

/* 1 when name is a header token and value holds no CR, LF or other control byte but tab. */
int bnet_header_ok(const char *name, const char *value);

/* Milliseconds of the monotonic clock. */
int64_t bnet_monotonic_ms(void);

/* Reconnect pacing on the monotonic clock: after a loss the first attempt is due at once,
 * then 4, 8, 16 and 30 s after the previous one; after five attempts more than 60 s must pass,
 * and the cycle starts again. */
typedef struct bnet_backoff {
    int attempts;    /* since the last success */
    int64_t last_ms; /* time of the last attempt */
    int has_last;    /* 0 until the first attempt */
} bnet_backoff;
void bnet_backoff_reset(bnet_backoff *b);
/* 1 when an attempt is due at now_ms, with its delay in seconds in *delay_s (for messages). */
int bnet_backoff_due(bnet_backoff *b, int64_t now_ms, int *delay_s);
void bnet_backoff_attempted(bnet_backoff *b, int64_t now_ms);

/* Diagnostic lines of the layer (level 1 failures, 2 also progress). Level 0, the default,
 * writes nothing. fn NULL writes "[net] ..." lines to stderr. URLs in them are redacted. */
typedef void (*bnet_log_fn)(int level, const char *line, void *user);
void bnet_set_log(int level, bnet_log_fn fn, void *user);

#ifdef __cplusplus
}
#endif

#endif
