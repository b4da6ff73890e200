// URL parsing, Host derivation, redaction, header checks, reconnect pacing and the log hook:
// the pieces of the network layer that need no event loop.

#include "brindle_net.h"
#include "net_internal.h"

#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace
{

// The prefix must be given in lower case, because only the character from s is folded. If s is
// shorter, its terminator fails the comparison, so nothing beyond it is read.
bool ieq_prefix(const char *s, const char *prefix)
{
    for (; *prefix; ++s, ++prefix)
        if (std::tolower(static_cast<unsigned char>(*s)) != *prefix)
            return false;
    return true;
}

// c must not be zero, since strchr also finds the terminator of its own string. bnet_header_ok
// meets this by stopping at the end of the name.
bool is_tchar(unsigned char c)
{
    return std::isalnum(c) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// Guards the three values below, so that log() never pairs one hook with the user pointer of
// another.
std::mutex g_log_mutex;
int g_log_level = 0;
bnet_log_fn g_log_fn = nullptr;
void *g_log_user = nullptr;

} // namespace

extern "C" int bnet_url_parse(const char *url, bnet_url *out)
{
    if (!url || !out)
        return BNET_ERR_ARG;
    // Clearing first means that no field from an earlier use of out survives, even when parsing
    // fails further down.
    std::memset(out, 0, sizeof *out);
    const char *p;
    if (ieq_prefix(url, "http://")) {
        p = url + 7;
    } else if (ieq_prefix(url, "ws://")) {
        p = url + 5;
        out->websocket = 1;
    } else {
        return BNET_ERR_URL;
    }
    for (const char *q = url; *q; ++q) {
        unsigned char c = static_cast<unsigned char>(*q);
        if (c <= 0x20 || c == 0x7f)
            return BNET_ERR_URL; // blanks and control bytes (CR, LF) never reach a request line
    }
    const char *auth_end = p + std::strcspn(p, "/?#");
    if (*auth_end == '#' || std::strchr(auth_end, '#'))
        return BNET_ERR_URL;
    if (std::memchr(p, '@', static_cast<size_t>(auth_end - p)))
        return BNET_ERR_URL; // credentials in URLs would end up in logs and proxies
    const char *host_begin = p, *host_end;
    const char *port_begin = nullptr;
    if (*p == '[') {
        const char *close = static_cast<const char *>(std::memchr(p, ']', static_cast<size_t>(auth_end - p)));
        if (!close)
            return BNET_ERR_URL;
        host_begin = p + 1;
        host_end = close;
        for (const char *h = host_begin; h < host_end; ++h)
            if (!std::isxdigit(static_cast<unsigned char>(*h)) && *h != ':' && *h != '.')
                return BNET_ERR_URL;
        // After the closing bracket only a colon and a port may follow. The brackets themselves
        // are not stored in the host.
        if (close + 1 < auth_end) {
            if (close[1] != ':')
                return BNET_ERR_URL;
            port_begin = close + 2;
        }
    } else {
        const char *colon = static_cast<const char *>(std::memchr(p, ':', static_cast<size_t>(auth_end - p)));
        host_end = colon ? colon : auth_end;
        if (colon)
            port_begin = colon + 1;
        for (const char *h = host_begin; h < host_end; ++h) {
            unsigned char c = static_cast<unsigned char>(*h);
            if (!std::isalnum(c) && c != '-' && c != '.' && c != '_')
                return BNET_ERR_URL;
        }
    }
    size_t host_len = static_cast<size_t>(host_end - host_begin);
    if (host_len == 0 || host_len >= sizeof out->host)
        return BNET_ERR_URL;
    std::memcpy(out->host, host_begin, host_len);
    out->host[host_len] = '\0';
    out->port = 80;
    if (port_begin) {
        if (port_begin == auth_end || auth_end - port_begin > 5)
            return BNET_ERR_URL;
        unsigned long port = 0;
        for (const char *d = port_begin; d < auth_end; ++d) {
            if (!std::isdigit(static_cast<unsigned char>(*d)))
                return BNET_ERR_URL;
            port = port * 10 + static_cast<unsigned long>(*d - '0');
        }
        if (port == 0 || port > 65535)
            return BNET_ERR_URL;
        out->port = static_cast<uint16_t>(port);
    }
    // An offset into the caller's string, not a copy. It may point at '/', at '?' or at the
    // terminator when the URL has no path.
    out->target_offset = static_cast<size_t>(auth_end - url);
    return BNET_OK;
}

extern "C" int bnet_url_host_header(const bnet_url *url, char *out, size_t cap)
{
    if (!url || !out || cap == 0)
        return BNET_ERR_ARG;
    // A parsed host holds a colon only if it came in brackets, because the other branch of
    // bnet_url_parse ends the host at the first colon.
    const bool v6 = std::strchr(url->host, ':') != nullptr;
    int n = url->port == 80 ? std::snprintf(out, cap, v6 ? "[%s]" : "%s", url->host)
                            : std::snprintf(out, cap, v6 ? "[%s]:%u" : "%s:%u", url->host, unsigned(url->port));
    // snprintf returns the length it needed without the terminator, so a result equal to cap is
    // already a cut string.
    if (n < 0 || static_cast<size_t>(n) >= cap) {
        out[0] = '\0';
        return BNET_ERR_ARG;
    }
    return BNET_OK;
}

namespace bnet_detail
{

std::string redact_url(const char *url)
{
    std::string in = url ? url : "";
    std::string out;
    size_t scheme = in.find("://");
    size_t auth_begin = scheme == std::string::npos ? 0 : scheme + 3;
    out.append(in, 0, auth_begin);
    size_t auth_end = in.find_first_of("/?#", auth_begin);
    if (auth_end == std::string::npos)
        auth_end = in.size();
    std::string authority = in.substr(auth_begin, auth_end - auth_begin);
    // The last '@' is taken, so user info that itself contains one is covered in full: "a@b@host"
    // becomes "***@host".
    size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority = "***@" + authority.substr(at + 1);
    out += authority;
    size_t query = in.find('?', auth_end);
    size_t fragment = in.find('#', auth_end);
    // npos is the largest size_t, so the minimum is whichever mark comes first, and npos only if
    // both are absent.
    size_t path_end = std::min(query, fragment);
    out.append(in, auth_end, (path_end == std::string::npos ? in.size() : path_end) - auth_end);
    // A '?' behind a '#' is part of the fragment: "/a#b?c" gives "/a#***".
    if (query != std::string::npos && (fragment == std::string::npos || query < fragment))
        out += "?***";
    if (fragment != std::string::npos)
        out += "#***";
    return out;
}

void log(int level, const char *fmt, ...)
{
    bnet_log_fn fn;
    void *user;
    {
        // The hook is copied under the lock and called after its release, so a hook that logs or
        // calls bnet_set_log does not deadlock.
        std::lock_guard<std::mutex> lock(g_log_mutex);
        if (level > g_log_level)
            return;
        fn = g_log_fn;
        user = g_log_user;
    }
    char line[1024];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) >= sizeof line)
        std::memcpy(line + sizeof line - 5, "...", 4); // a diagnostic line, marked as cut
    if (fn)
        fn(level, line, user);
    else
        std::fprintf(stderr, "[net] %s\n", line);
}

} // namespace bnet_detail

extern "C" int bnet_redact_url(const char *url, char *out, size_t cap)
{
    if (!out || cap == 0)
        return BNET_ERR_ARG;
    std::string r = bnet_detail::redact_url(url);
    if (r.size() >= cap) {
        out[0] = '\0';
        return BNET_ERR_ARG;
    }
    std::memcpy(out, r.c_str(), r.size() + 1);
    return BNET_OK;
}

extern "C" int bnet_header_ok(const char *name, const char *value)
{
    if (!name || !*name || !value)
        return 0;
    for (const char *p = name; *p; ++p)
        if (!is_tchar(static_cast<unsigned char>(*p)))
            return 0;
    // An empty value, tabs and bytes from 0x80 up are accepted. CR and LF are refused, so a value
    // cannot start another header line.
    for (const char *p = value; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if ((c < 0x20 && c != '\t') || c == 0x7f)
            return 0;
    }
    return 1;
}

extern "C" int64_t bnet_monotonic_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

extern "C" void bnet_backoff_reset(bnet_backoff *b)
{
    if (b)
        *b = bnet_backoff{0, 0, 0};
}

extern "C" int bnet_backoff_due(bnet_backoff *b, int64_t now_ms, int *delay_s)
{
    if (!b)
        return 0;
    // The delays run 2, 4, 8, 16 and then 30 seconds. With each try recorded through
    // bnet_backoff_attempted, the first is due at once and the next four follow after 4, 8, 16 and
    // 30 seconds.
    int delay = b->attempts >= 4 ? 30 : 2 << b->attempts;
    if (b->has_last) {
        const int64_t elapsed = now_ms - b->last_ms;
        if (elapsed < int64_t(delay) * 1000)
            return 0;
        // After five attempts the wait grows to more than 60 seconds. Then the count starts over,
        // and the call that reports this already returns the short delay.
        if (b->attempts >= 5) {
            if (elapsed <= 60000)
                return 0;
            b->attempts = 0;
            delay = 2;
        }
    }
    if (delay_s)
        *delay_s = delay;
    return 1;
}

extern "C" void bnet_backoff_attempted(bnet_backoff *b, int64_t now_ms)
{
    if (!b)
        return;
    // bnet_backoff_due records no attempt, so the caller must do it here for each try; otherwise
    // the next query is due again immediately.
    ++b->attempts;
    b->last_ms = now_ms;
    b->has_last = 1;
}

extern "C" void bnet_set_log(int level, bnet_log_fn fn, void *user)
{
    std::lock_guard<std::mutex> lock(g_log_mutex);
    g_log_level = level;
    g_log_fn = fn;
    g_log_user = user;
}
