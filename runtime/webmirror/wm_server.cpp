// The mirror server on the network layer: one manager per server, polled without waiting on the
// server thread under the server's recursive mutex; every other network call takes that mutex too.

#include "wm_server.h"

#include "brindle_net.h"
#include "lvgl_lua_password.h"
#include "wm_frame.h"

#include <openssl/crypto.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <sys/stat.h>

namespace
{

// Tiers run from 0 to 3 and each owns one bit of force_full_mask, so tier 2 is bit value 4 and a
// mask asking for every tier is 15. The public calls reject a tier of 4 or more before they shift
// by it.
constexpr uint32_t kQualityTiers = 4;
constexpr uint64_t kOnceAfterMs = 1000;    // quality changes and full-frame takes
constexpr uint64_t kAuthTimeoutMs = 10000; // a session must log in within this
constexpr uint64_t kFailWindowMs = 60000;  // failed logins are counted over this window
constexpr uint64_t kBarMs = 60000;         // and bar the address this long
constexpr int kFailLimit = 5;
// Applies when the start options are absent or give a stall time of 0.
constexpr uint32_t kDefaultStallMs = 30000;
constexpr int kFailRecords = 32;
constexpr int kBearerSlots = 16;
// A browser that vanished without closing is pinged after half of this and dropped after all of
// it, so its place is free again well within half a minute.
constexpr unsigned kIdleMs = 20000;
constexpr long kIdlePauseMs = 20; // pause after an idle wake that found no connection
constexpr int kIdleWaitMs = 500;  // longest idle wait in the kernel

// The format attribute makes the compiler check the arguments against the format string. It goes
// on a separate declaration because GCC does not take it on a definition.
void wm_log(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void wm_log(const char *fmt, ...)
{
    // vsnprintf cuts a longer message at 511 characters, so a long path in the arguments shortens
    // the line and cannot overrun it.
    char line[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    std::fprintf(stderr, "[webmirror] wm_server: %s\n", line);
}

// One browser's place. It goes from active (WebSocket open) through an optional login_pending to
// joined, and on_close takes it back. A session that must still log in has sid 0, so by_sid cannot
// find it and the public calls cannot reach it.
struct Session {
    int active = 0; // WebSocket open
    int joined = 0; // admitted (logged in when auth is on); only then it has a sid
    int closing = 0;
    int sid = 0;
    // A hidden session receives no binary frames at all, but texts still reach it.
    int visible = 0;
    int tier = 0;
    uint64_t tier_changed_ms = 0;
    bnet_conn conn = 0;
    uint64_t opened_ms = 0;
    bnet_addr peer{};
    int has_peer = 0;
    char address[64] = "";
    int await_full = 0;    // no rectangles until a whole screen reached it
    int login_pending = 0; // a password waits to be checked outside the server mutex
    std::string login_typed;
    // The byte count last seen leaving the connection and the time it last moved; housekeeping
    // compares the two against stall_ms to find a peer that stopped reading.
    uint64_t last_sent = 0;
    uint64_t progress_ms = 0;
    // life events that found the hook queue full, delivered at the next drain
    int join_flag = 0, leave_flag = 0;
    int join_sid = 0, leave_sid = 0;
    char join_address[64] = "";
};

// The text carries no terminating zero here, len alone bounds it; wm_server_inbound_pop adds the
// zero in the caller's buffer.
struct InboxSlot {
    int sid;
    int len;
    char text[WM_INBOUND_MAX];
};

// One byte longer than the largest inbound text, because hooks receive the text zero-terminated as
// well as with its length.
struct HookEvent {
    int kind; // 1 join, 2 leave, 3 text
    int sid;
    int len;
    char text[WM_INBOUND_MAX + 1];
};

// Failed logins of one address. count belongs to the window that began at window_start, and
// barred_until in the future means the address is barred; count restarts at 0 when a bar is set.
struct FailRecord {
    int used;
    bnet_addr addr;
    int count;
    uint64_t window_start;
    uint64_t barred_until;
};

// Holds a password that came with the upgrade request until the session for that connection opens
// and claims it. conn 0 marks a slot with nothing to claim.
struct BearerSlot {
    bnet_conn conn = 0;
    std::string typed;
};

// The settings, port, webroot and hooks are written before the thread starts and stay fixed, so
// they are read without a lock. Sessions, inbox, hook queue, failure records and the full-frame
// request are guarded by mutex, gate_state by gate_mutex. The atomics are counters and flags that
// may be read with no lock held.
struct Server {
    pthread_t thread{};
    std::atomic<int> running{0};
    bnet_mgr *mgr = nullptr;
    Session sessions[WM_SERVER_MAX_SESSIONS];
    int max_clients = 4;
    int sid_counter = 0;
    int default_visible = 0;
    uint16_t port = 0;
    char webroot[WM_WEBROOT_MAX + 1] = "";
    wm_server_hooks hooks{};
    InboxSlot inbox[WM_INBOX_SLOTS];
    int inbox_read = 0, inbox_write = 0;
    std::atomic<int> inbox_dropped{0};
    HookEvent hook_queue[WM_HOOK_SLOTS];
    int hook_head = 0, hook_count = 0;
    std::atomic<int> pending_dropped{0};
    std::atomic<int> backlog_kicks{0};
    std::atomic<uint32_t> max_lock_hold_us{0};
    // A bit per tier that needs a whole screen. Bits collect here until
    // wm_server_take_force_full_mask hands them all out at once.
    int force_full_mask = 0;
    int force_full_now = 0; // a session became visible: the next take ignores the pacing
    uint64_t force_full_taken_ms = 0;
    uint64_t generation = 0;
    pthread_mutex_t mutex;
    pthread_mutex_t gate_mutex;
    pthread_cond_t gate_cond;
    // 0 while the thread is coming up, 1 once the listener passed its self test, -1 when it
    // failed.
    int gate_state = 0;
    bnet_conn listener = 0;
    int wake_fd = -1; // an eventfd: stop wakes the thread out of its idle wait
    std::atomic<int> selftest_armed{0};
    std::atomic<int> selftest_accepted{0};
    // settings
    int auth = 0;
    std::string password;
    std::string listen_address;
    uint32_t stall_ms = kDefaultStallMs;
    wm_clock_fn clock = nullptr;
    void *clock_user = nullptr;
    FailRecord fails[kFailRecords]{};
    uint64_t fails_full_until = 0; // new addresses are refused until then
    BearerSlot bearer[kBearerSlots];
    int bearer_next = 0;
};

class Lock
{
  public:
    explicit Lock(pthread_mutex_t *m) : m_(m) { pthread_mutex_lock(m_); }
    ~Lock() { pthread_mutex_unlock(m_); }
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

  private:
    pthread_mutex_t *m_;
};

// A clock supplied by the caller may step backwards, so code that subtracts a stored time first
// tests now >= stored. Without that test the unsigned difference would wrap to a huge value and
// every timeout would fire at once.
uint64_t now_ms(const Server *s)
{
    return s->clock ? s->clock(s->clock_user) : static_cast<uint64_t>(bnet_monotonic_ms());
}

// Kept apart from now_ms so that lock hold times are measured in real time even when the caller
// supplies its own clock.
uint64_t mono_us()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

// ---------------------------------------------------------------- server table

// Handles carry the table slot in the low bits and the generation above them.
constexpr unsigned kSlotBits = 4;
static_assert((1u << kSlotBits) >= WM_SERVER_MAX_LIVE, "slot bits");
// The largest generation that survives the shift in make_handle without losing high bits: 60 bits
// remain beside the 4 slot bits.
constexpr uint64_t kMaxGeneration = (UINT64_C(1) << (64 - kSlotBits)) - 1;

// A set server with live 0 is starting or stopping: the slot is taken, so no other start can claim
// it, yet handles to it resolve to nothing. users keeps the record in place until the calls in
// progress have returned.
struct TrackEntry {
    Server *server;
    uint64_t gen;
    int live;
    int users; // calls in progress on this server
};

std::recursive_mutex g_track_mtx;
std::condition_variable_any g_track_cv;
TrackEntry g_track[WM_SERVER_MAX_LIVE];
// Only ever grows, under g_track_mtx. A handle kept after its server stopped therefore fails the
// generation test even when a new server sits in the same slot.
uint64_t g_track_gen = 0;

// The handle is a number dressed as a pointer and must never be dereferenced. Slot 2 with
// generation 3 becomes 3 * 16 + 2 = 50. Generations start at 1, so even slot 0 yields a non-null
// handle.
wm_server *make_handle(int slot, uint64_t gen)
{
    return reinterpret_cast<wm_server *>(static_cast<uintptr_t>((gen << kSlotBits) | static_cast<uint64_t>(slot)));
}

// Undoes make_handle: 50 gives slot 2 and generation 3. Generation 0 was never handed out and a
// slot beyond the table would index past g_track, so both are rejected before the table is
// touched.
bool split_handle(const wm_server *h, int *slot, uint64_t *gen)
{
    const auto v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(h));
    *slot = static_cast<int>(v & ((1u << kSlotBits) - 1));
    *gen = v >> kSlotBits;
    return *gen != 0 && *slot < WM_SERVER_MAX_LIVE;
}

// Resolves a handle to a live server for the length of one call; stop waits for such calls.
class ServerRef
{
  public:
    // A null, malformed, stale or not yet live handle leaves s_ null, and callers must test the
    // reference before using it. The lookup and the count of users happen under one lock, so stop
    // cannot free the server between them.
    explicit ServerRef(wm_server *h)
    {
        uint64_t gen;
        if (!h || !split_handle(h, &slot_, &gen))
            return;
        std::lock_guard<std::recursive_mutex> lock(g_track_mtx);
        TrackEntry &e = g_track[slot_];
        if (e.server && e.live && e.gen == gen) {
            s_ = e.server;
            ++e.users;
        }
    }
    ~ServerRef()
    {
        if (!s_)
            return;
        std::lock_guard<std::recursive_mutex> lock(g_track_mtx);
        --g_track[slot_].users;
        // Wakes a wm_server_stop that waits for the user count of this slot to reach 0.
        g_track_cv.notify_all();
    }
    ServerRef(const ServerRef &) = delete;
    ServerRef &operator=(const ServerRef &) = delete;
    Server *get() const { return s_; }
    Server *operator->() const { return s_; }
    explicit operator bool() const { return s_ != nullptr; }

  private:
    Server *s_ = nullptr;
    int slot_ = 0;
};

// OPENSSL_cleanse is used because a plain memset on memory about to be dropped may be optimised
// away. It must run before clear, which sets the size to 0 and leaves the bytes in the buffer.
void forget(std::string &secret)
{
    if (!secret.empty())
        OPENSSL_cleanse(&secret[0], secret.size());
    secret.clear();
}

// Needs the thread joined or never started and no ServerRef left, since it destroys the mutexes
// those would lock. The manager is not freed here; the server thread does that before it ends.
void destroy_server(Server *s)
{
    pthread_cond_destroy(&s->gate_cond);
    pthread_mutex_destroy(&s->gate_mutex);
    pthread_mutex_destroy(&s->mutex);
    if (s->wake_fd >= 0)
        ::close(s->wake_fd);
    forget(s->password);
    for (auto &b : s->bearer)
        forget(b.typed);
    for (auto &ss : s->sessions)
        forget(ss.login_typed);
    delete s;
}

// ---------------------------------------------------------------- sessions and hooks

Session *by_conn(Server *s, bnet_conn conn)
{
    for (auto &ss : s->sessions)
        if (ss.active && ss.conn == conn)
            return &ss;
    return nullptr;
}

// Sids count up from 1, so 0 and negative values cannot name a session. A session still logging in
// is passed over even though it is active.
Session *by_sid(Server *s, int sid)
{
    if (sid <= 0)
        return nullptr;
    for (auto &ss : s->sessions)
        if (ss.active && ss.joined && ss.sid == sid)
            return &ss;
    return nullptr;
}

// A closed slot stays reserved while its join or leave waits for delivery, because opening a
// session resets the whole slot and would lose the event.
bool slot_free(const Session &ss)
{
    return !ss.active && !ss.join_flag && !ss.leave_flag;
}

// Appends at head + count, wrapped round the ring. A full queue returns false and leaves the
// choice to the caller: joins and leaves fall back to flags in the session, texts are counted as
// dropped.
bool hook_push(Server *s, int kind, int sid, const char *text, int len)
{
    if (s->hook_count >= WM_HOOK_SLOTS)
        return false;
    HookEvent &ev = s->hook_queue[(s->hook_head + s->hook_count) % WM_HOOK_SLOTS];
    ev.kind = kind;
    ev.sid = sid;
    // Clamped to the payload size so that the terminating zero written at ev.text[ev.len] always
    // lands inside the array.
    ev.len = len < 0 ? 0 : (len > WM_INBOUND_MAX ? WM_INBOUND_MAX : len);
    if (text && ev.len)
        std::memcpy(ev.text, text, static_cast<size_t>(ev.len));
    ev.text[ev.len] = '\0';
    ++s->hook_count;
    return true;
}

void queue_join(Server *s, Session &ss)
{
    if (!s->hooks.on_join)
        return;
    if (!hook_push(s, 1, ss.sid, ss.address, static_cast<int>(std::strlen(ss.address)))) {
        ss.join_flag = 1;
        ss.join_sid = ss.sid;
        std::snprintf(ss.join_address, sizeof ss.join_address, "%s", ss.address);
    }
}

// The sid comes as an argument because on_close has already reset the session by the time it calls
// this.
void queue_leave(Server *s, Session &ss, int sid)
{
    if (!s->hooks.on_leave)
        return;
    // A join still waiting in its slot flag must reach the script before this leave.
    if (ss.join_flag || !hook_push(s, 2, sid, nullptr, 0)) {
        ss.leave_flag = 1;
        ss.leave_sid = sid;
    }
}

// Takes the next event: the queue in order, then the flagged joins and leaves slot by slot.
bool hook_pop(Server *s, HookEvent *out)
{
    Lock lock(&s->mutex);
    if (s->hook_count) {
        *out = s->hook_queue[s->hook_head];
        s->hook_head = (s->hook_head + 1) % WM_HOOK_SLOTS;
        --s->hook_count;
        return true;
    }
    // The join flag is tested before the leave flag of the same slot, so a session that came and
    // went while the queue was full yields its join on one call and its leave on a later one.
    for (auto &ss : s->sessions) {
        if (ss.join_flag) {
            ss.join_flag = 0;
            out->kind = 1;
            out->sid = ss.join_sid;
            std::snprintf(out->text, sizeof out->text, "%s", ss.join_address);
            out->len = static_cast<int>(std::strlen(out->text));
            return true;
        }
        if (ss.leave_flag) {
            ss.leave_flag = 0;
            out->kind = 2;
            out->sid = ss.leave_sid;
            out->len = 0;
            out->text[0] = '\0';
            return true;
        }
    }
    return false;
}

// room is asked before each pop, so an event is taken off the queue only when the receiver can
// accept it; the rest wait for a later round. hook_pop has released the server mutex by the time a
// hook runs, so a slow hook does not hold up other threads.
void hooks_drain(Server *s)
{
    HookEvent ev;
    while ((!s->hooks.room || s->hooks.room(s->hooks.user)) && hook_pop(s, &ev)) {
        if (ev.kind == 1 && s->hooks.on_join)
            s->hooks.on_join(s->hooks.user, ev.sid, ev.text);
        else if (ev.kind == 2 && s->hooks.on_leave)
            s->hooks.on_leave(s->hooks.user, ev.sid);
        else if (ev.kind == 3 && s->hooks.on_text)
            s->hooks.on_text(s->hooks.user, ev.sid, ev.text, ev.len);
    }
}

// Writes IPv6 as eight groups without shortening runs of zeros: bytes 0x20 0x01 print as 2001,
// bytes 0x00 0x01 as 1. The longest result is 41 characters with its brackets, which fits the
// 64-byte address fields.
void format_peer(const bnet_addr &a, char *out, size_t cap)
{
    const uint8_t *b = a.bytes;
    if (a.family == 4) {
        std::snprintf(out, cap, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
        return;
    }
    // The prefix of an IPv4 address carried inside IPv6, as a dual-stack socket reports an IPv4
    // peer; it is printed with the dotted IPv4 part so that it stays readable in logs.
    static const uint8_t mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::memcmp(b, mapped, 12) == 0) {
        std::snprintf(out, cap, "::ffff:%u.%u.%u.%u", b[12], b[13], b[14], b[15]);
        return;
    }
    unsigned g[8];
    for (int i = 0; i < 8; ++i)
        g[i] = static_cast<unsigned>(b[2 * i] << 8 | b[2 * i + 1]);
    std::snprintf(out, cap, "[%x:%x:%x:%x:%x:%x:%x:%x]", g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7]);
}

// Becomes visible: no rectangles until a whole screen, and the pump is asked for one at once.
void await_first_frame(Server *s, Session &ss)
{
    ss.await_full = 1;
    // The bit is that of the session's current tier, so tier must be set before this is called, as
    // admit does.
    s->force_full_mask |= 1 << ss.tier;
    s->force_full_now = 1;
}

// Called once per session, either straight from on_ws_open without auth or from login after a good
// password. Sids are never reused within a server, so an old sid cannot reach a newer session.
void admit(Server *s, Session &ss)
{
    ss.joined = 1;
    ss.sid = ++s->sid_counter;
    ss.visible = s->default_visible ? 1 : 0;
    ss.tier = 0;
    ss.tier_changed_ms = 0;
    // Starts the stall timer from here: bytes already sent during the login form the baseline, and
    // the session has the full stall_ms from admission to take more.
    ss.last_sent = bnet_conn_sent(s->mgr, ss.conn);
    ss.progress_ms = now_ms(s);
    if (ss.visible)
        await_first_frame(s, ss);
    // Comes last because the queued event copies the sid and address out of the session.
    queue_join(s, ss);
}

// on_close has run by the time this returns, so the session is no longer active and callers must
// leave it alone and move on.
void close_now(Server *s, Session &ss)
{
    if (ss.conn)
        bnet_conn_close(s->mgr, ss.conn); // CLOSE arrives inside and frees the slot
}

void backlog_kick(Server *s, Session &ss, size_t backlog, uint32_t size)
{
    const int total = ++s->backlog_kicks;
    wm_log("sid %d backlog %lu + %lu exceeds cap, closing (%d kicks)", ss.sid, static_cast<unsigned long>(backlog),
           static_cast<unsigned long>(size), total);
    close_now(s, ss);
}

// ---------------------------------------------------------------- logins

bool same_addr(const bnet_addr &a, const bnet_addr &b)
{
    // All address bytes are compared whatever the family, so unused ones count too. The peers
    // passed in start out as zeroed records, which keeps IPv4 addresses comparable.
    return a.family == b.family && std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

// The record of addr. With create, a new one takes a free record or the oldest that bars no
// address; none when every record bars one, since reusing it would lift that bar.
FailRecord *fail_record(Server *s, const bnet_addr &addr, bool create, uint64_t now)
{
    FailRecord *victim = nullptr;
    // The whole table is searched before a victim is used, since a match may come later. A free
    // record beats any used one: once the victim is free, the window_start comparison no longer
    // applies. Among used records that bar nobody, window starts of 100 and 50 make the one with
    // 50 the victim.
    for (auto &r : s->fails) {
        if (r.used && same_addr(r.addr, addr))
            return &r;
        if (r.used && r.barred_until > now)
            continue;
        if (!victim || !r.used || (victim->used && r.window_start < victim->window_start))
            victim = &r;
    }
    if (!create || !victim)
        return nullptr;
    *victim = FailRecord{};
    victim->used = 1;
    victim->addr = addr;
    return victim;
}

// An address without a record is barred while the records were all taken by barred addresses.
bool barred_addr(Server *s, const bnet_addr &addr, uint64_t now)
{
    FailRecord *r = fail_record(s, addr, false, now);
    return r ? r->barred_until > now : s->fails_full_until > now;
}

bool barred(Server *s, const Session &ss, uint64_t now)
{
    return ss.has_peer && barred_addr(s, ss.peer, now);
}

void record_failure(Server *s, const Session &ss, uint64_t now, const char *what)
{
    wm_log("%s for a session from %s", what, ss.address);
    if (!ss.has_peer)
        return;
    FailRecord *r = fail_record(s, ss.peer, true, now);
    // Every record is barring some address, so this failure cannot be counted. Instead, all
    // addresses without a record are refused for kBarMs. The message appears only when that state
    // begins, not for each failure that prolongs it.
    if (!r) {
        if (s->fails_full_until <= now)
            wm_log("all %d login failure records bar an address: sign-ins from other addresses refused for %u s",
                   kFailRecords, static_cast<unsigned>(kBarMs / 1000));
        s->fails_full_until = now + kBarMs;
        return;
    }
    // Attempts made during a bar do not lengthen it.
    if (r->barred_until > now)
        return;
    // The window is fixed, starting at its first failure, and does not slide. Failures at 0, 10,
    // 20, 30 and 40 s reach the limit of 5 and bar the address until 100 s; had the fifth come at
    // 60 s, it would have opened a new window with a count of 1.
    if (r->count == 0 || now < r->window_start || now - r->window_start >= kFailWindowMs) {
        r->count = 0;
        r->window_start = now;
    }
    if (++r->count >= kFailLimit) {
        r->barred_until = now + kBarMs;
        r->count = 0;
        wm_log("%s barred for %u s after %d failed logins", ss.address, static_cast<unsigned>(kBarMs / 1000),
               kFailLimit);
    }
}

int password_ok(const Server *s, const std::string &typed)
{
    // An empty password with the login switched on admits nobody; a zero byte would cut the text.
    if (s->password.empty() || typed.find('\0') != std::string::npos)
        return 0;
    return lvgl_lua_password_check(s->password.c_str(), typed.c_str()) == LVGL_PASSWORD_MATCH;
}

void send_control(Server *s, Session &ss, const char *text)
{
    bnet_ws_send(s->mgr, ss.conn, text, std::strlen(text), 0, 0);
}

// Finishes a login either way and must run under the server mutex. A correct password from a
// barred address is refused as well. The session gets one attempt: after a failure it is closed
// once the answer has gone out.
void login(Server *s, Session &ss, int ok)
{
    const uint64_t now = now_ms(s);
    if (ok && !barred(s, ss, now)) {
        // Sent before admit so that the browser reads it ahead of any text or frame, which only
        // joined sessions receive.
        send_control(s, ss, "auth:ok");
        admit(s, ss);
        return;
    }
    record_failure(s, ss, now, barred(s, ss, now) && ok ? "login refused (address barred)" : "login failed");
    send_control(s, ss, "auth:failed");
    // Makes the session ignore further messages and skips it in sends and housekeeping while the
    // last answer drains.
    ss.closing = 1;
    bnet_conn_close_after_send(s->mgr, ss.conn);
}

// The slots form a ring: a seventeenth password waiting at the same time overwrites and wipes the
// oldest. The connection that lost its slot can still log in with an auth: message.
void remember_bearer(Server *s, bnet_conn conn, const char *typed)
{
    BearerSlot &b = s->bearer[s->bearer_next];
    forget(b.typed);
    b.conn = conn;
    b.typed = typed;
    s->bearer_next = (s->bearer_next + 1) % kBearerSlots;
}

// The password the upgrade carried, moved into typed; false when it carried none.
bool take_bearer(Server *s, bnet_conn conn, std::string *typed)
{
    // conn is cleared as soon as the slot matches, so a password can be claimed once. The string
    // is swapped out rather than copied, which leaves no second copy behind, and whatever remains
    // in the slot is wiped.
    for (auto &b : s->bearer) {
        if (b.conn == conn) {
            b.conn = 0;
            if (typed)
                typed->swap(b.typed);
            forget(b.typed);
            return true;
        }
    }
    return false;
}

// Deriving a stored hash takes long on a small device, so it runs after the poll without the
// server mutex: calls from the toolkit thread never wait for it.
void check_logins(Server *s)
{
    for (auto &ss : s->sessions) {
        std::string typed;
        bnet_conn conn = 0;
        {
            Lock lock(&s->mutex);
            if (!ss.active || !ss.login_pending)
                continue;
            // The password leaves the session while login_pending stays set. That flag keeps new
            // messages ignored and the login timeout from firing for as long as the check runs.
            typed.swap(ss.login_typed);
            conn = ss.conn;
        }
        const int ok = password_ok(s, typed);
        forget(typed);
        Lock lock(&s->mutex);
        // Another thread may have closed the connection during the check, for example through a
        // failed send, so the result counts only if the slot still holds the same connection and
        // still waits for it.
        if (ss.active && ss.conn == conn && ss.login_pending && s->mgr) {
            ss.login_pending = 0;
            login(s, ss, ok);
        }
    }
}

// ---------------------------------------------------------------- HTTP and WebSocket events

bool ieq(const char *a, const char *b)
{
    return strcasecmp(a, b) == 0;
}

void answer_text(bnet_mgr *mgr, bnet_conn conn, int status, const char *text)
{
    const bnet_header type{"Content-Type", "text/plain"};
    bnet_http_reply(mgr, conn, status, &type, 1, text, std::strlen(text));
}

// A browser's Origin must name this server as the browser reached it; no Origin is no browser.
bool origin_ok(const bnet_event *ev)
{
    const char *origin = bnet_event_header(ev, "Origin");
    if (!origin)
        return true;
    const char *host = bnet_event_header(ev, "Host");
    if (!host || !*host)
        return false;
    return ieq(origin, (std::string("http://") + host).c_str()) ||
           ieq(origin, (std::string("https://") + host).c_str());
}

void on_request(Server *s, const bnet_event *ev)
{
    std::string path(ev->target ? ev->target : "/");
    // The query is dropped before matching, so /ws?x=1 is handled as /ws. Without a question mark
    // find returns npos and substr keeps the whole path.
    path = path.substr(0, path.find('?'));
    const char *upgrade = bnet_event_header(ev, "Upgrade");
    if (ieq(path.c_str(), "/ws") && upgrade && ieq(upgrade, "websocket")) {
        if (!origin_ok(ev)) {
            wm_log("WebSocket from origin %.100s refused (host %.100s)", bnet_event_header(ev, "Origin"),
                   bnet_event_header(ev, "Host") ? bnet_event_header(ev, "Host") : "none");
            answer_text(s->mgr, ev->conn, 403, "Forbidden origin");
            return;
        }
        bnet_addr peer{};
        // This and the origin check come before the upgrade, because afterwards the connection
        // speaks WebSocket and can no longer carry an HTTP status.
        if (s->auth && bnet_conn_peer(s->mgr, ev->conn, &peer) == BNET_OK && barred_addr(s, peer, now_ms(s))) {
            answer_text(s->mgr, ev->conn, 429, "Too many failed logins");
            return;
        }
        if (bnet_ws_upgrade(s->mgr, ev->conn) != BNET_OK) {
            // Not a handshake the layer can complete (another method, HTTP/1.0, no "Connection:
            // upgrade"): answered and closed, or the socket would wait here for good.
            answer_text(s->mgr, ev->conn, 400, "Bad WebSocket upgrade");
            bnet_conn_close_after_send(s->mgr, ev->conn);
            return;
        }
        const char *authz = bnet_event_header(ev, "Authorization");
        // The scheme name is matched without regard to case and skipped with its space, 7
        // characters. The password is parked by connection until on_ws_open claims it.
        if (s->auth && authz && strncasecmp(authz, "Bearer ", 7) == 0)
            remember_bearer(s, ev->conn, authz + 7);
        return;
    }
    if (!ev->method || (std::strcmp(ev->method, "GET") != 0 && std::strcmp(ev->method, "HEAD") != 0)) {
        const bnet_header headers[] = {{"Content-Type", "text/plain"}, {"Allow", "GET, HEAD"}};
        static const char text[] = "Method not allowed";
        bnet_http_reply(s->mgr, ev->conn, 405, headers, 2, text, sizeof text - 1);
        return;
    }
    if (bnet_http_serve_dir(s->mgr, ev->conn, s->webroot) != BNET_OK)
        answer_text(s->mgr, ev->conn, 404, "Not found"); // the web root went away since the start
}

void on_ws_open(Server *s, const bnet_event *ev)
{
    int open = 0;
    // Sessions that have not logged in yet count towards max_clients too.
    for (const auto &ss : s->sessions)
        open += ss.active;
    Session *slot = nullptr;
    for (auto &ss : s->sessions) {
        if (slot_free(ss)) {
            slot = &ss;
            break;
        }
    }
    // A slot can be missing even below max_clients, when closed sessions still hold theirs for an
    // undelivered join or leave. No slot has been filled at this point, so the CLOSE that follows
    // finds no session and reports no leave.
    if (open >= s->max_clients || !slot) {
        wm_log("max_clients=%d reached, refusing sid-less session", s->max_clients);
        take_bearer(s, ev->conn, nullptr);
        bnet_conn_close(s->mgr, ev->conn);
        return;
    }
    *slot = Session{};
    slot->active = 1;
    slot->conn = ev->conn;
    slot->opened_ms = now_ms(s);
    if (bnet_conn_peer(s->mgr, ev->conn, &slot->peer) == BNET_OK) {
        slot->has_peer = 1;
        format_peer(slot->peer, slot->address, sizeof slot->address);
    } else {
        std::snprintf(slot->address, sizeof slot->address, "unknown");
    }
    if (!s->auth) {
        admit(s, *slot);
        return;
    }
    // Sent even when the upgrade carried a password; in that case check_logins answers after this
    // poll without waiting for a message.
    send_control(s, *slot, "auth:required");
    if (take_bearer(s, ev->conn, &slot->login_typed))
        slot->login_pending = 1;
}

void on_ws_message(Server *s, const bnet_event *ev)
{
    Session *ss = by_conn(s, ev->conn);
    // While a login is pending further messages are dropped, so a browser cannot queue several
    // guesses on one connection.
    if (!ss || ss->closing || ss->login_pending || ev->binary)
        return; // binary input carries nothing for the mirror
    if (!ss->joined) {
        // The password is everything after the prefix, taken by length: auth:abc gives abc, and
        // auth: alone gives an empty password, which fails the check.
        if (ev->len >= 5 && std::memcmp(ev->data, "auth:", 5) == 0) {
            ss->login_typed.assign(ev->data + 5, ev->len - 5);
            ss->login_pending = 1;
        } else {
            // Any other text before the login counts as a failed attempt, is recorded against the
            // address and ends the session.
            login(s, *ss, 0);
        }
        return;
    }
    if (ev->len > WM_INBOUND_MAX) { // the layer's limit closes first; kept should that limit change
        wm_log("inbound text %u > %d bytes, closing sid %d", static_cast<unsigned>(ev->len), WM_INBOUND_MAX, ss->sid);
        close_now(s, *ss);
        return;
    }
    const int len = static_cast<int>(ev->len);
    // One slot stays empty so that equal indexes can only mean an empty inbox; it therefore holds
    // WM_INBOX_SLOTS - 1 texts. When it is full the new text is dropped and the older ones stay.
    if ((s->inbox_write + 1) % WM_INBOX_SLOTS == s->inbox_read) {
        const int total = ++s->inbox_dropped;
        wm_log("inbox full (%d slots), dropping inbound of sid %d (total %d)", WM_INBOX_SLOTS, ss->sid, total);
    } else {
        InboxSlot &slot = s->inbox[s->inbox_write];
        slot.sid = ss->sid;
        slot.len = len;
        std::memcpy(slot.text, ev->data, static_cast<size_t>(len));
        s->inbox_write = (s->inbox_write + 1) % WM_INBOX_SLOTS;
    }
    // The same text goes both to the inbox, read by wm_server_inbound_pop, and to the hook queue.
    // The two fill and drop independently, each with its own counter.
    if (s->hooks.on_text && !hook_push(s, 3, ss->sid, ev->data, len)) {
        const int total = ++s->pending_dropped;
        wm_log("hook queue full (%d slots), dropping text of sid %d (total %d)", WM_HOOK_SLOTS, ss->sid, total);
    }
}

void on_close(Server *s, const bnet_event *ev)
{
    // Runs before the session lookup, since a connection can close after its upgrade without ever
    // having become a session.
    take_bearer(s, ev->conn, nullptr);
    Session *ss = by_conn(s, ev->conn);
    if (!ss)
        return;
    forget(ss->login_typed);
    ss->login_pending = 0;
    // Saved before the reset, because the leave is reported only for sessions whose join was, and
    // only after the slot reads as closed.
    const int was_joined = ss->joined;
    const int sid = ss->sid;
    ss->active = 0;
    ss->joined = 0;
    ss->visible = 0;
    ss->conn = 0;
    if (was_joined)
        queue_leave(s, *ss, sid);
}

// The network layer calls this from inside the poll, close and free calls, which are made with the
// server mutex held, so the handlers take no lock themselves.
void http_cb(bnet_mgr *, const bnet_event *ev)
{
    auto *s = static_cast<Server *>(ev->user);
    switch (ev->kind) {
    case BNET_EV_ACCEPT:
        if (s->selftest_armed.load())
            s->selftest_accepted.store(1);
        break;
    case BNET_EV_HTTP_REQUEST:
        on_request(s, ev);
        break;
    case BNET_EV_WS_OPEN:
        on_ws_open(s, ev);
        break;
    case BNET_EV_WS_MESSAGE:
        on_ws_message(s, ev);
        break;
    case BNET_EV_ERROR:
        if (Session *ss = by_conn(s, ev->conn))
            wm_log("sid %d closed: %s", ss->sid, ev->error ? ev->error : "error");
        break;
    case BNET_EV_CLOSE:
        on_close(s, ev);
        break;
    default:
        break;
    }
}

// After each poll: logins that took too long, queues that stopped draining, and slow sessions
// back under the mark that still wait for their whole screen.
void housekeeping(Server *s)
{
    const uint64_t now = now_ms(s);
    for (auto &ss : s->sessions) {
        if (!ss.active || ss.closing)
            continue;
        if (!ss.joined) {
            // A session whose password is being checked is exempt: the wait is then the server's,
            // not the browser's. The failure is recorded before the close, so silent connections
            // count towards the bar as well.
            if (!ss.login_pending && now >= ss.opened_ms && now - ss.opened_ms >= kAuthTimeoutMs) {
                record_failure(s, ss, now, "no login within 10 s");
                close_now(s, ss);
            }
            continue;
        }
        const size_t queued = bnet_conn_queued(s->mgr, ss.conn);
        const uint64_t sent = bnet_conn_sent(s->mgr, ss.conn);
        // An empty queue counts as progress, so an idle session never stalls. With 5000 bytes
        // queued, the session is closed only if the sent count has stood still for stall_ms; one
        // that drains slowly but steadily stays.
        if (queued == 0 || sent != ss.last_sent) {
            ss.last_sent = sent;
            ss.progress_ms = now;
        } else if (now >= ss.progress_ms && now - ss.progress_ms >= s->stall_ms) {
            wm_log("sid %d took none of its %lu queued bytes for %u ms, closing", ss.sid,
                   static_cast<unsigned long>(queued), static_cast<unsigned>(now - ss.progress_ms));
            close_now(s, ss);
            continue;
        }
        // Repeats every round until a whole screen has gone out and cleared await_full. The pacing
        // in wm_server_take_force_full_mask keeps this from producing a full frame per poll.
        if (ss.visible && ss.await_full && queued <= WM_SLOW_MARK)
            s->force_full_mask |= 1 << ss.tier;
    }
}

// ---------------------------------------------------------------- thread

bool port_listed(uint16_t port)
{
    for (const char *file : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        FILE *f = std::fopen(file, "r");
        if (!f)
            continue;
        char line[512];
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f)) {
            unsigned local = 0, state = 0;
            // The kernel lists ports and states in hexadecimal, and state 0A is a listening
            // socket: a local port field of 1F90 with state 0A means port 8080 is taken. The
            // heading line does not match the pattern and is skipped.
            if (std::sscanf(line, "%*s %*x:%x %*x:%*x %x", &local, &state) == 2 && state == 0x0A && local == port)
                found = true;
        }
        std::fclose(f);
        if (found)
            return true;
    }
    return false;
}

// Proves the listener answers: a loopback connection must be accepted within 30 polls.
bool self_test(Server *s)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(s->port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Armed before connecting, so that the accept event seen in the polls below is recorded. The
    // connect itself returns before any poll, because the kernel completes the handshake from the
    // listen backlog.
    s->selftest_armed.store(1);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0) {
        const int err = errno;
        s->selftest_armed.store(0);
        ::close(fd);
        wm_log("port %u listen not reachable on loopback (err %d)", s->port, err);
        return false;
    }
    // Each poll waits up to 10 ms, so the test gives up after about 300 ms. The lock is taken anew
    // for each round.
    for (int i = 0; i < 30 && !s->selftest_accepted.load(); ++i) {
        Lock lock(&s->mutex);
        bnet_mgr_poll(s->mgr, 10);
    }
    s->selftest_armed.store(0);
    ::close(fd);
    if (!s->selftest_accepted.exchange(0)) {
        wm_log("port %u accepted nothing within %d polls", s->port, 30);
        return false;
    }
    return true;
}

void set_gate(Server *s, int state)
{
    Lock lock(&s->gate_mutex);
    s->gate_state = state;
    pthread_cond_broadcast(&s->gate_cond);
}

// A failure after the manager was created leaves it in place; thread_entry frees it.
bool bring_up(Server *s)
{
    Lock lock(&s->mutex);
    s->mgr = bnet_mgr_create();
    if (!s->mgr) {
        wm_log("bnet_mgr_create failed for port %u", s->port);
        return false;
    }
    bnet_limits limits;
    bnet_limits_default(&limits);
    limits.header_limit = 8 * 1024;
    limits.ws_message_limit = WM_INBOUND_MAX; // binary too: a larger message closes the session
    limits.send_queue_limit = WM_BACKLOG_CAP; // texts included
    limits.timeout_ms = 10000;
    limits.ws_idle_ms = kIdleMs;
    // Set before listening, so that the first connection already falls under these limits.
    bnet_mgr_set_limits(s->mgr, &limits);
    char err[160] = "";
    // The bind decides whether the port is free; the listing only words the message.
    s->listener = bnet_http_listen(s->mgr, s->listen_address.c_str(), s->port, http_cb, s, nullptr, err, sizeof err);
    if (!s->listener) {
        if (port_listed(s->port))
            wm_log("port %u already LISTENed (see /proc/net/tcp)", s->port);
        else
            wm_log("bnet_http_listen failed on port %u (bind refused): %s", s->port, err);
        return false;
    }
    return true;
}

// With nobody connected only a new connection (or stop) can need the thread: it sleeps in the
// kernel until the listener is readable instead of waking the device 500 times a second. The
// wait holds no lock and runs nothing, so the toolkit thread is never held up by it. False when
// the descriptors are unknown (the caller pauses as usual).
bool idle_wait(Server *s, bool *woken)
{
    int fd = -1;
    {
        Lock lock(&s->mutex);
        fd = bnet_conn_fd(s->mgr, s->listener);
    }
    if (fd < 0 || s->wake_fd < 0)
        return false;
    if (*woken) {
        // Readable but still nobody connected (an accept that failed, say): no spinning on it.
        *woken = false;
        const timespec pause{0, kIdlePauseMs * 1000 * 1000};
        nanosleep(&pause, nullptr);
        return true;
    }
    // The eventfd is never read. One write leaves it readable, so a stop that comes just before
    // the poll still ends the wait at once, and the caller's loop then sees running at 0.
    pollfd fds[2] = {{fd, POLLIN, 0}, {s->wake_fd, POLLIN, 0}};
    // The manager's own timers (an accept retry) are due within this at the latest.
    *woken = ::poll(fds, 2, kIdleWaitMs) > 0 && (fds[0].revents & POLLIN);
    return true;
}

void *thread_entry(void *arg)
{
    auto *s = static_cast<Server *>(arg);
    // On failure the manager is freed before the gate reports -1, so the starter joins a thread
    // that has nothing left to clean up.
    if (!bring_up(s) || !self_test(s)) {
        Lock lock(&s->mutex);
        bnet_mgr_free(s->mgr);
        s->mgr = nullptr;
        set_gate(s, -1);
        return nullptr;
    }
    set_gate(s, 1);
    bool woken = false;
    while (s->running.load()) {
        bool idle = false;
        {
            Lock lock(&s->mutex);
            const uint64_t t0 = mono_us();
            // A poll time of 0 keeps the lock short: other threads needing the mutex wait only for
            // the work at hand, never for network traffic.
            bnet_mgr_poll(s->mgr, 0);
            housekeeping(s);
            idle = bnet_mgr_conn_count(s->mgr) <= 1; // the listener alone: nobody to serve
            const uint64_t held = mono_us() - t0;
            const uint32_t h = held > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(held);
            uint32_t prev = s->max_lock_hold_us.load();
            // Raises the maximum only. Another thread may reset it to 0 meanwhile; a failed
            // exchange reloads prev, and the comparison is made again with the fresh value.
            while (h > prev && !s->max_lock_hold_us.compare_exchange_weak(prev, h)) {
            }
        }
        // This and the hooks run with the mutex released, since both may take long.
        check_logins(s);
        hooks_drain(s);
        if (s->hooks.on_poll_round)
            s->hooks.on_poll_round(s->hooks.user);
        if (idle && idle_wait(s, &woken))
            continue;
        const timespec pause{0, 2 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    {
        Lock lock(&s->mutex);
        bnet_mgr_free(s->mgr); // closes every connection, queueing their leaves
        // Tells calls still in progress on other threads that the network is gone; the send
        // functions test for it under the same mutex.
        s->mgr = nullptr;
    }
    // Delivers the leaves that freeing the manager has just queued, as far as the room hook
    // allows.
    hooks_drain(s);
    return nullptr;
}

int init_locks(Server *s)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&s->mutex, &attr);
    pthread_mutex_init(&s->gate_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    pthread_condattr_t cattr;
    pthread_condattr_init(&cattr);
    // Must match the clock wait_gate reads for its deadline. With the default realtime clock, that
    // deadline would be compared with a quite different time and the wait would not last 2 s.
    pthread_condattr_setclock(&cattr, CLOCK_MONOTONIC);
    pthread_cond_init(&s->gate_cond, &cattr);
    pthread_condattr_destroy(&cattr);
    return 0;
}

void unregister(int slot)
{
    std::lock_guard<std::recursive_mutex> lock(g_track_mtx);
    g_track[slot] = TrackEntry{};
}

void wake(Server *s)
{
    if (s->wake_fd >= 0) {
        const uint64_t one = 1;
        ssize_t ignored = ::write(s->wake_fd, &one, sizeof one);
        (void)ignored; // the counter cannot overflow from one write per stop
    }
}

// The deadline is absolute, so repeated or spurious wakeups do not extend the 2 s. A timeout
// returns 0, the state of a thread that has not reported yet.
int wait_gate(Server *s)
{
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += 2;
    Lock lock(&s->gate_mutex);
    while (s->gate_state == 0) {
        if (pthread_cond_timedwait(&s->gate_cond, &s->gate_mutex, &deadline) == ETIMEDOUT)
            break;
    }
    return s->gate_state;
}

} // namespace

// ---------------------------------------------------------------- C API

extern "C" int wm_server_start_opts(wm_server **out, int port, const char *webroot, int max_clients,
                                    const wm_server_hooks *hooks, const wm_server_options *options)
{
    // Returns -1 for bad arguments and for resources or a listener that fail, -2 for an unusable
    // web root. Once past this check, *out stays null on every failure.
    if (!out || port <= 0 || port > 65535) {
        wm_log("invalid start args (out=%p port=%u)", static_cast<void *>(out), static_cast<unsigned>(port));
        return -1;
    }
    *out = nullptr;
    if (!webroot || !*webroot) {
        wm_log("empty webroot");
        return -2;
    }
    const size_t root_len = std::strlen(webroot);
    if (root_len > WM_WEBROOT_MAX) {
        wm_log("webroot path too long (%u > %u)", static_cast<unsigned>(root_len), WM_WEBROOT_MAX);
        return -2;
    }
    struct stat st;
    if (::stat(webroot, &st) != 0 || !S_ISDIR(st.st_mode)) {
        wm_log("webroot is not a directory: %s", webroot);
        return -2;
    }
    char resolved[PATH_MAX];
    // Comparing the resolved path also catches links and paths such as /usr/.. that end at the
    // root directory, which would otherwise publish the whole file system.
    if (!realpath(webroot, resolved) || std::strcmp(resolved, "/") == 0) {
        wm_log("webroot resolves to the file system's root: %s", webroot);
        return -2;
    }

    Server *s = new (std::nothrow) Server;
    if (!s) {
        wm_log("allocation of %u bytes failed", static_cast<unsigned>(sizeof(Server)));
        return -1;
    }
    s->port = static_cast<uint16_t>(port);
    // Values below 1 mean the default of 4, larger ones are cut to the size of the session array.
    s->max_clients =
        max_clients < 1 ? 4 : (max_clients > WM_SERVER_MAX_SESSIONS ? WM_SERVER_MAX_SESSIONS : max_clients);
    if (hooks)
        s->hooks = *hooks;
    std::snprintf(s->webroot, sizeof s->webroot, "%s", webroot);
    s->listen_address = "0.0.0.0";
    if (options) {
        s->auth = options->auth ? 1 : 0;
        s->password = options->password ? options->password : "";
        if (options->listen_address)
            s->listen_address = options->listen_address;
        if (options->stall_ms)
            s->stall_ms = options->stall_ms;
        s->clock = options->clock;
        s->clock_user = options->clock_user;
    }
    s->wake_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (s->auth && s->password.empty())
        wm_log("login required with an empty password: every session on port %u is refused", s->port);
    init_locks(s);

    int slot = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(g_track_mtx);
        for (int i = 0; i < WM_SERVER_MAX_LIVE && slot < 0; ++i)
            if (!g_track[i].server)
                slot = i;
        if (slot < 0) {
            wm_log("too many live servers (max %d)", WM_SERVER_MAX_LIVE);
        } else if (g_track_gen >= kMaxGeneration) {
            wm_log("server generations exhausted");
            slot = -1;
        } else {
            // Drawn under the table lock, so no two servers share a generation, whichever slots
            // they use.
            s->generation = ++g_track_gen;
            g_track[slot] = TrackEntry{s, s->generation, 0, 0}; // live once the listener is up
        }
    }
    if (slot < 0) {
        destroy_server(s);
        return -1;
    }

    s->running.store(1);
    if (pthread_create(&s->thread, nullptr, thread_entry, s) != 0) {
        wm_log("thread spawn failed for port %u", s->port);
        s->running.store(0);
        unregister(slot);
        destroy_server(s);
        return -1;
    }
    const int gate = wait_gate(s);
    if (gate != 1) {
        wm_log("start failed for port %u (gate state %d: %s)", s->port, gate,
               gate == 0    ? "readiness timeout"
               : gate == -1 ? "listener refused to come up"
                            : "unexpected");
        // After a readiness timeout the thread may still come up, so it is told to stop and joined
        // before its server is destroyed; destroying first would pull the mutexes from under it.
        s->running.store(0);
        wake(s);
        pthread_join(s->thread, nullptr);
        unregister(slot);
        destroy_server(s);
        return -1;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(g_track_mtx);
        g_track[slot].live = 1;
    }
    *out = make_handle(slot, s->generation);
    return 0;
}

extern "C" int wm_server_start(wm_server **out, int port, const char *webroot, int max_clients,
                               const wm_server_hooks *hooks)
{
    return wm_server_start_opts(out, port, webroot, max_clients, hooks, nullptr);
}

extern "C" int wm_server_start_auth(wm_server **out, int port, const char *webroot, int max_clients,
                                    const wm_server_hooks *hooks, int auth, const char *password)
{
    wm_server_options options{};
    options.auth = auth;
    options.password = password;
    return wm_server_start_opts(out, port, webroot, max_clients, hooks, &options);
}

extern "C" void wm_server_stop(wm_server *h)
{
    int slot;
    uint64_t gen;
    if (!h || !split_handle(h, &slot, &gen))
        return;
    Server *s = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(g_track_mtx);
        TrackEntry &e = g_track[slot];
        if (!e.server || !e.live || e.gen != gen)
            return; // stopped already, or a stale handle
        // A hook runs on the server thread, and a stop from there would have the thread join
        // itself and never return. The test comes before live is cleared, so the server keeps
        // working.
        if (pthread_equal(e.server->thread, pthread_self())) {
            wm_log("stop from the server's own thread ignored (port %u)", e.server->port);
            return;
        }
        // Changed under the lock, so of two simultaneous stops only one gets past the test above.
        e.live = 0; // new calls resolve to nothing from here on
        s = e.server;
    }
    // Cleared before the wake, so that the woken thread reads 0 and leaves its loop instead of
    // going back to sleep.
    s->running.store(0);
    wake(s);
    pthread_join(s->thread, nullptr);
    {
        std::unique_lock<std::recursive_mutex> lock(g_track_mtx);
        // The wait gives up the recursive mutex once, so it must be held exactly once here or the
        // finishing calls could not get in to lower the count. The slot is released only
        // afterwards, and the server destroyed last.
        g_track_cv.wait(lock, [slot] { return g_track[slot].users == 0; });
        g_track[slot] = TrackEntry{};
    }
    destroy_server(s);
}

namespace
{

// Runs f(server, session) under the server mutex for a live handle and an admitted sid; else fail.
template <class R, class F> R with_session(wm_server *h, int sid, R fail, F &&f)
{
    ServerRef s(h);
    if (!s)
        return fail;
    // Declared after the ServerRef and therefore released before it. In the other order stop could
    // destroy the server while its mutex is still being unlocked.
    Lock lock(&s->mutex);
    Session *ss = by_sid(s.get(), sid);
    return ss ? f(s.get(), *ss) : fail;
}

// Admitted sessions, visible ones only when asked.
int count_sessions(wm_server *h, bool visible_only)
{
    ServerRef s(h);
    if (!s)
        return 0;
    Lock lock(&s->mutex);
    int n = 0;
    for (const auto &ss : s->sessions)
        n += ss.active && ss.joined && (!visible_only || ss.visible);
    return n;
}

// Queues one frame for every visible session of the tier, or of all tiers when tier is -1, and
// returns how many took it completely. Data too short for a header, or whose header does not
// decode, is treated as no full frame.
int send_binary(Server *s, int tier, const void *data, uint32_t size)
{
    if (!data || !size)
        return 0;
    wm_frame_header hdr{};
    const bool full = size >= WM_FRAME_HEADER_SIZE &&
                      wm_frame_decode_header(static_cast<const uint8_t *>(data), &hdr) == 0 && hdr.kind == WM_KIND_FULL;
    Lock lock(&s->mutex);
    if (!s->mgr)
        return 0;
    int count = 0;
    for (auto &ss : s->sessions) {
        if (!ss.active || !ss.joined || !ss.visible || ss.closing || (tier >= 0 && ss.tier != tier))
            continue;
        const size_t queued = bnet_conn_queued(s->mgr, ss.conn);
        // A slow session skips rectangles and waits for one whole screen once it is back under the mark.
        if (queued > WM_SLOW_MARK)
            ss.await_full = 1;
        // Trace of a slow session: over the mark it is set to await a full frame and gets nothing,
        // not even a full one. Once it is at or under the mark, housekeeping asks for a whole
        // screen, and sending that clears await_full so rectangles flow again.
        if (ss.await_full && (!full || queued > WM_SLOW_MARK))
            continue;
        // Tested before sending, so a session whose queue cannot take the frame is closed without
        // attempting it. A queue size beyond 32 bits is clamped, which still counts as exceeding
        // the cap.
        if (wm_server_backlog_would_exceed(queued > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(queued), size)) {
            backlog_kick(s, ss, queued, size);
            continue;
        }
        const int64_t sent = bnet_ws_send(s->mgr, ss.conn, data, size, 1, 0);
        if (sent == BNET_ERR_BACKLOG) {
            backlog_kick(s, ss, queued, size);
        } else if (sent > 0 && sent <= INT_MAX && wm_ws_send_fully_queued(static_cast<int>(sent), size)) {
            ++count;
            if (full)
                ss.await_full = 0;
        } else {
            wm_log("binary frame of %u bytes NOT queued for sid %d (bnet_ws_send=%lld, want %u)", size, ss.sid,
                   static_cast<long long>(sent), static_cast<unsigned>(bnet_ws_frame_size(size, 0)));
        }
    }
    return count;
}

} // namespace

extern "C" int wm_server_send_binary(wm_server *h, const void *data, uint32_t size)
{
    ServerRef s(h);
    return s ? send_binary(s.get(), -1, data, size) : 0;
}

extern "C" int wm_server_send_binary_tier(wm_server *h, uint32_t tier, const void *data, uint32_t size)
{
    ServerRef s(h);
    if (!s || tier >= kQualityTiers)
        return 0;
    return send_binary(s.get(), static_cast<int>(tier), data, size);
}

// Returns the text length once the whole frame is queued, so an empty text succeeds with 0, and -1
// for an unknown sid or a failed send. Hidden sessions are served too.
extern "C" int wm_server_send_text(wm_server *h, int sid, const char *text)
{
    if (!text)
        return -1;
    return with_session(h, sid, -1, [&](Server *s, Session &ss) {
        const size_t len = std::strlen(text);
        // Leaves room for the frame header of at most 10 bytes, so that the total sent still fits
        // an int.
        if (ss.closing || !s->mgr || len > INT_MAX - 16)
            return -1;
        // Read before the send, because closing the connection would make the figure for the log
        // meaningless.
        const size_t queued = bnet_conn_queued(s->mgr, ss.conn);
        const int64_t sent = bnet_ws_send(s->mgr, ss.conn, text, len, 0, 0);
        if (sent == BNET_ERR_BACKLOG) {
            backlog_kick(s, ss, queued, static_cast<uint32_t>(len));
            return -1;
        }
        if (sent > 0 && wm_ws_send_fully_queued(static_cast<int>(sent), static_cast<uint32_t>(len)))
            return static_cast<int>(len);
        wm_log("text frame of %d bytes NOT queued for sid %d (bnet_ws_send=%lld)", static_cast<int>(len), sid,
               static_cast<long long>(sent));
        return -1;
    });
}

extern "C" int wm_server_client_count(wm_server *h)
{
    return count_sessions(h, false);
}

extern "C" int wm_server_visible_count(wm_server *h)
{
    return count_sessions(h, true);
}

extern "C" int wm_server_set_visible(wm_server *h, int sid, int visible)
{
    return with_session(h, sid, -1, [&](Server *s, Session &ss) {
        // Only the change from hidden to visible asks for a whole screen; repeating the call for a
        // visible session does not interrupt its rectangles.
        if (visible && !ss.visible)
            await_first_frame(s, ss);
        ss.visible = visible ? 1 : 0;
        return 0;
    });
}

extern "C" int wm_server_is_visible(wm_server *h, int sid)
{
    return with_session(h, sid, -1, [](Server *, Session &ss) { return ss.visible; });
}

// Affects sessions admitted from now on; those already joined keep their state.
extern "C" void wm_server_set_default_visible(wm_server *h, int visible)
{
    ServerRef s(h);
    if (!s)
        return;
    Lock lock(&s->mutex);
    s->default_visible = visible ? 1 : 0;
}

// Returns 1 when the tier changed, 0 when it is the same or the last change is under a second old,
// and -1 for a bad tier or sid. After a change at 5000 ms, a request at 5600 is ignored and not
// remembered, so the caller must ask again; from 6000 on it takes effect.
extern "C" int wm_server_set_quality(wm_server *h, int sid, uint32_t tier)
{
    if (tier >= kQualityTiers)
        return -1;
    return with_session(h, sid, -1, [&](Server *s, Session &ss) {
        const uint64_t now = now_ms(s);
        if (static_cast<int>(tier) == ss.tier ||
            (ss.tier_changed_ms != 0 && now >= ss.tier_changed_ms && now - ss.tier_changed_ms < kOnceAfterMs))
            return 0;
        ss.tier = static_cast<int>(tier);
        // 0 is reserved for a session that has not changed yet, so a clock reading of 0 is stored
        // as 1.
        ss.tier_changed_ms = now ? now : 1;
        s->force_full_mask |= 1 << tier;
        return 1;
    });
}

extern "C" int wm_server_quality_of(wm_server *h, int sid)
{
    return with_session(h, sid, -1, [](Server *, Session &ss) { return ss.tier; });
}

// Fills both arrays in step, for visible sessions only, and returns how many entries were written.
// Either array may be null when the caller does not need it.
extern "C" int wm_server_quality_snapshot(wm_server *h, int *sids, int *tiers, int max)
{
    ServerRef s(h);
    if (!s || max <= 0)
        return 0;
    Lock lock(&s->mutex);
    int n = 0;
    for (const auto &ss : s->sessions) {
        if (n >= max)
            break;
        if (!ss.active || !ss.joined || !ss.visible)
            continue;
        if (sids)
            sids[n] = ss.sid;
        if (tiers)
            tiers[n] = ss.tier;
        ++n;
    }
    return n;
}

// Returns 1 only when this call set the tier's bit, 0 when the session is hidden or a request for
// the tier is already waiting. Unlike a session becoming visible, it does not bypass the pacing.
extern "C" int wm_server_request_full(wm_server *h, int sid)
{
    return with_session(h, sid, -1, [](Server *s, Session &ss) {
        if (!ss.visible || (s->force_full_mask & (1 << ss.tier)))
            return 0;
        s->force_full_mask |= 1 << ss.tier;
        return 1;
    });
}

extern "C" int wm_server_take_force_full_mask(wm_server *h)
{
    ServerRef s(h);
    if (!s)
        return 0;
    Lock lock(&s->mutex);
    if (!s->force_full_mask)
        return 0;
    const uint64_t now = now_ms(s.get());
    const uint64_t last = s->force_full_taken_ms;
    // Requests that come too early stay in the mask. After a take at 5000 ms, a bit set at 5400 is
    // handed out at 6000, together with any others collected by then. A clock that stepped back
    // does not hold them up.
    if (!s->force_full_now && last != 0 && now >= last && now - last < kOnceAfterMs)
        return 0;
    const int mask = s->force_full_mask;
    s->force_full_mask = 0;
    s->force_full_now = 0;
    s->force_full_taken_ms = now ? now : 1;
    return mask;
}

// Returns 0 with one text in arrival order, 1 when the inbox is empty and -1 for bad arguments.
extern "C" int wm_server_inbound_pop(wm_server *h, int *sid_out, char *buf, int cap)
{
    ServerRef s(h);
    if (!s || !buf) {
        wm_log("inbound_pop misuse: illegal args (s=%p, buf_out=%p)", static_cast<void *>(h), static_cast<void *>(buf));
        return -1;
    }
    // Demanding room for the largest text and its zero up front means no text is ever cut short or
    // lost after being taken out.
    if (cap < WM_INBOUND_MAX + 1) {
        wm_log("inbound_pop cap %d < %d (WM_INBOUND_MAX + 1)", cap, WM_INBOUND_MAX + 1);
        return -1;
    }
    Lock lock(&s->mutex);
    if (s->inbox_read == s->inbox_write)
        return 1;
    const InboxSlot &slot = s->inbox[s->inbox_read];
    if (sid_out)
        *sid_out = slot.sid;
    const int n = slot.len < cap - 1 ? slot.len : cap - 1;
    std::memcpy(buf, slot.text, static_cast<size_t>(n));
    buf[n] = '\0';
    s->inbox_read = (s->inbox_read + 1) % WM_INBOX_SLOTS;
    return 0;
}

extern "C" int wm_server_inbox_dropped(wm_server *h)
{
    ServerRef s(h);
    // The counter is atomic, so this and the similar getters do not wait for the server mutex,
    // which a poll may be holding.
    return s ? s->inbox_dropped.load() : 0;
}

extern "C" int wm_server_pending_dropped(wm_server *h)
{
    ServerRef s(h);
    return s ? s->pending_dropped.load() : 0;
}

extern "C" int wm_server_backlog_kicks(wm_server *h)
{
    ServerRef s(h);
    return s ? s->backlog_kicks.load() : 0;
}

extern "C" uint32_t wm_server_max_lock_hold_us(wm_server *h, int reset)
{
    ServerRef s(h);
    if (!s)
        return 0;
    // exchange reads and clears in one step, so a maximum recorded in between cannot be lost.
    return reset ? s->max_lock_hold_us.exchange(0) : s->max_lock_hold_us.load();
}

extern "C" void wm_server_kick(wm_server *h, int sid)
{
    with_session(h, sid, 0, [](Server *s, Session &ss) {
        // What is already queued goes out first, so a text sent just before the kick can still
        // explain it.
        if (s->mgr)
            bnet_conn_close_after_send(s->mgr, ss.conn);
        return 0;
    });
}

extern "C" int wm_ws_send_fully_queued(int sent, uint32_t size)
{
    // Frames from a server are not masked, so the header is 2 bytes up to 125, 4 up to 65535 and
    // 10 beyond: 125 bytes must report 127, 126 must report 130 and 65536 must report 65546. Any
    // other number means the frame was not queued whole.
    const uint64_t header = size < 126 ? 2 : size < 65536 ? 4 : 10;
    return sent >= 0 && static_cast<uint64_t>(sent) == size + header;
}

extern "C" int wm_server_backlog_would_exceed(uint32_t backlog, uint32_t size)
{
    // Written as a subtraction because backlog + size could wrap in 32 bits; the first test keeps
    // the subtraction from going below 0. Reaching the cap exactly is still allowed.
    return size > WM_BACKLOG_CAP || backlog > WM_BACKLOG_CAP - size;
}
