/*
 * Gives the mirror server tests three ways to talk to a server on loopback. WsClient and http()
 * run on the network layer, so their state changes only while until() polls the manager: callbacks
 * record events, and the wait methods test what was recorded. RawWs works on a bare socket
 * instead, where read_some() moves bytes into pending and next() cuts messages out of them. Both
 * sides of a RawWs exchange are framed here, by client_frame() for sending and by next() for
 * receiving.
 */
#include "wm_test_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <strings.h>
#include <thread>

namespace wmtest
{

uint16_t free_port()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // sin_port stays 0, which makes bind() let the kernel pick an unused port; getsockname() then
    // writes that port back into sa.
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &len);
    ::close(fd);
    return ntohs(sa.sin_port);
}

// The condition is tested before the clock on every round, so one that already holds succeeds even
// with a timeout of 0, and one that becomes true during the last poll is still noticed.
bool until(bnet_mgr *mgr, const std::function<bool()> &pred, int timeout_ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Without a manager there is nothing to drive from here, so the loop just sleeps between
        // tests of pred.
        if (mgr)
            bnet_mgr_poll(mgr, 2);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

WsClient::WsClient(bnet_mgr *m, uint16_t port, const std::vector<std::pair<std::string, std::string>> &headers,
                   const std::string &path)
    : mgr(m)
{
    // The bnet_header entries only point into the strings of headers, which therefore have to stay
    // alive until the connect call below returns.
    std::vector<bnet_header> h;
    for (const auto &p : headers)
        h.push_back(bnet_header{p.first.c_str(), p.second.c_str()});
    const std::string url = "ws://127.0.0.1:" + std::to_string(port) + path;
    char err[200] = "";
    // The object's own address goes along as user data and comes back in handler() as ev->user, so
    // a WsClient must stay where it was built; its copy operations are deleted.
    conn = bnet_ws_connect(mgr, url.c_str(), h.data(), h.size(), handler, this, err, sizeof err);
    // A connect that fails at once counts as closed, so the wait methods end on their first test
    // instead of running into their timeout.
    if (!conn) {
        closed = true;
        error = err;
    }
}

WsClient::~WsClient()
{
    // A connection whose CLOSE event was already recorded is not closed a second time.
    if (conn && !closed)
        bnet_conn_close(mgr, conn); // its CLOSE still finds this object
}

// Static because the layer takes a plain function; the object is recovered from the event. An
// ERROR event only stores its text, and waits go on until CLOSE sets closed.
void WsClient::handler(bnet_mgr *, const bnet_event *ev)
{
    auto *self = static_cast<WsClient *>(ev->user);
    switch (ev->kind) {
    case BNET_EV_WS_OPEN:
        self->opened = true;
        break;
    case BNET_EV_WS_MESSAGE:
        // The payload is copied with its explicit length, so zero bytes in binary messages survive
        // and the message does not depend on the event's buffer.
        self->messages.push_back(Message{ev->binary != 0, std::string(ev->data, ev->len)});
        break;
    case BNET_EV_ERROR:
        self->error = ev->error ? ev->error : "";
        break;
    case BNET_EV_CLOSE:
        self->closed = true;
        break;
    default:
        break;
    }
}

// Closing also ends the wait, so a refused connection returns false early. The result rests on
// opened alone: a connection that opened and then closed still gives true.
bool WsClient::wait_open(int timeout_ms)
{
    return until(
               mgr, [&] { return opened || closed; }, timeout_ms) &&
           opened;
}

bool WsClient::wait_closed(int timeout_ms)
{
    return until(
        mgr, [&] { return closed; }, timeout_ms);
}

// n is the total held in messages, not the number of new arrivals. After a close the result still
// depends on the count, so messages that came in before it are not lost.
bool WsClient::wait_messages(size_t n, int timeout_ms)
{
    return until(
               mgr, [&] { return messages.size() >= n || closed; }, timeout_ms) &&
           messages.size() >= n;
}

// The fifth argument of bnet_ws_send tells text (0) from binary (1); it is what sets this method
// apart from send_binary().
int WsClient::send_text(const std::string &text)
{
    return static_cast<int>(bnet_ws_send(mgr, conn, text.data(), text.size(), 0, 0));
}

int WsClient::send_binary(const std::string &data)
{
    return static_cast<int>(bnet_ws_send(mgr, conn, data.data(), data.size(), 1, 0));
}

std::vector<std::string> WsClient::texts() const
{
    std::vector<std::string> out;
    for (const auto &m : messages)
        if (!m.binary)
            out.push_back(m.data);
    return out;
}

size_t WsClient::binaries() const
{
    size_t n = 0;
    // A bool adds 0 or 1, so the sum is the number of binary messages.
    for (const auto &m : messages)
        n += m.binary;
    return n;
}

// Names are compared without regard to case, as HTTP requires. The first match wins when a header
// is repeated, and a missing header gives the same empty string as an empty one.
std::string HttpResult::header(const std::string &name) const
{
    for (const auto &h : headers)
        if (strcasecmp(h.first.c_str(), name.c_str()) == 0)
            return h.second;
    return "";
}

namespace
{
// ok is set only here, so a request that got no response comes back from http() with ok false and
// status 0.
void http_handler(bnet_mgr *, const bnet_event *ev)
{
    auto *r = static_cast<HttpResult *>(ev->user);
    if (ev->kind == BNET_EV_HTTP_RESPONSE) {
        r->ok = true;
        r->status = ev->status;
        r->body.assign(ev->data, ev->len);
        for (size_t i = 0; i < ev->header_count; ++i)
            r->headers.emplace_back(ev->headers[i].name, ev->headers[i].value);
    }
}
} // namespace

HttpResult http(uint16_t port, const std::string &method, const std::string &target,
                const std::vector<std::pair<std::string, std::string>> &headers)
{
    HttpResult r;
    bnet_mgr *mgr = bnet_mgr_create();
    std::vector<bnet_header> h;
    for (const auto &p : headers)
        h.push_back(bnet_header{p.first.c_str(), p.second.c_str()});
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + target;
    bnet_http_request req{};
    req.method = method.c_str();
    req.url = url.c_str();
    req.headers = h.data();
    req.header_count = h.size();
    // The handler writes straight into the local r. No error buffer is passed, so a failed start
    // shows only as ok staying false.
    bnet_conn c = bnet_http_start(mgr, &req, http_handler, &r, nullptr, 0);
    // Waits for the connection to end rather than for the response, for at most 10 seconds.
    if (c)
        until(
            mgr, [&] { return !bnet_conn_alive(mgr, c); }, 10000);
    // The manager goes first, while r, which the handler points to, still exists.
    bnet_mgr_free(mgr);
    return r;
}

// Builds a single final frame with the mask bit set, as a client must send it. Opcode 1 with "hi"
// gives 81 82, four zero bytes, then 68 69.
std::string client_frame(int opcode, const std::string &payload)
{
    std::string f;
    f.push_back(static_cast<char>(0x80 | opcode));
    const size_t n = payload.size();
    if (n < 126) {
        f.push_back(static_cast<char>(0x80 | n));
    } else if (n < 65536) {
        // 126 announces a 16-bit length with the high byte first: 300 bytes are written as FE 01
        // 2C.
        f.push_back(static_cast<char>(0x80 | 126));
        f.push_back(static_cast<char>(n >> 8));
        f.push_back(static_cast<char>(n & 0xFF));
    } else {
        // 127 announces a 64-bit length, also high byte first: 65536 is written as FF 00 00 00 00
        // 00 01 00 00.
        f.push_back(static_cast<char>(0x80 | 127));
        for (int i = 7; i >= 0; --i)
            f.push_back(static_cast<char>((static_cast<uint64_t>(n) >> (8 * i)) & 0xFF));
    }
    f.append(4, '\0'); // a zero mask key leaves the payload as it is
    f += payload;
    return f;
}

RawWs::~RawWs()
{
    close_now();
}

// Setting fd to -1 makes a second call, such as the destructor's, do nothing instead of closing a
// number that may belong to another socket by then. Bytes already in pending stay available to
// next().
void RawWs::close_now()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The socket blocks during the handshake and turns non-blocking only at the end, which read_some()
// needs in order to report that nothing is waiting. After a failure past socket(), fd stays open
// until close_now() or the destructor.
bool RawWs::open(uint16_t port, int rcvbuf, const char *from)
{
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // Has to come before connect(), because TCP settles its window scaling while the connection is
    // being set up.
    if (rcvbuf > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf);
    // The local port is left at 0, so only the source address is fixed and the kernel chooses the
    // port.
    if (from) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        if (::inet_pton(AF_INET, from, &local.sin_addr) != 1 ||
            ::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0)
            return false;
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0)
        return false;
    const std::string req = "GET /ws HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                            "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    if (!send_raw(req))
        return false;
    std::string head;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Waits in slices of 10 ms so that the 3 second limit is checked even when the server
        // sends nothing.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0)
            continue;
        char c;
        if (::recv(fd, &c, 1, 0) != 1) // byte by byte: nothing past the head is taken
            return false;
        head.push_back(c);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // rfind with position 0 is a starts-with test: only status 101 means the server switched to
    // WebSocket.
    return head.rfind("HTTP/1.1 101", 0) == 0;
}

bool RawWs::send_raw(const std::string &bytes)
{
    size_t off = 0;
    while (off < bytes.size()) {
        // send() may take only part of the data, hence the loop over off. MSG_NOSIGNAL turns
        // writing to a closed peer into an error return instead of a SIGPIPE that would end the
        // test.
        const ssize_t n = ::send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        off += static_cast<size_t>(n);
    }
    return true;
}

bool RawWs::send_text(const std::string &text)
{
    return send_raw(client_frame(1, text));
}

long RawWs::read_some(size_t max)
{
    std::string buf(max, '\0');
    const ssize_t n = ::recv(fd, &buf[0], max, 0);
    // recv() returning 0 is the peer's orderly end; it is mapped to -1 because 0 here means that
    // nothing is waiting.
    if (n == 0)
        return -1;
    if (n < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    pending.append(buf.data(), static_cast<size_t>(n));
    return n;
}

// Works only on pending and never reads the socket, so call read_some() first. Ping and pong
// frames are handed out too, looking like text messages; only a close frame sets close_frame.
bool RawWs::next(Message *out, bool *close_frame)
{
    *close_frame = false;
    for (;;) {
        if (pending.size() < 2)
            return false;
        const auto *p = reinterpret_cast<const uint8_t *>(pending.data());
        const bool fin = (p[0] & 0x80) != 0;
        const int opcode = p[0] & 0x0F;
        // The low seven bits hold the length itself up to 125, while 126 and 127 say that 2 or 8
        // length bytes follow. No mask key is expected, since servers send unmasked frames.
        uint64_t len = p[1] & 0x7F;
        size_t head = 2;
        if (len == 126) {
            if (pending.size() < 4)
                return false;
            len = static_cast<uint64_t>(p[2]) << 8 | p[3];
            head = 4;
        } else if (len == 127) {
            if (pending.size() < 10)
                return false;
            len = 0;
            for (int i = 0; i < 8; ++i)
                len = len << 8 | p[2 + i];
            head = 10;
        }
        // Nothing has been erased yet, so an incomplete frame is parsed again from its first byte
        // once more data is there. Fragments taken earlier wait in fragments.
        if (pending.size() < head + len)
            return false;
        const std::string payload = pending.substr(head, len);
        pending.erase(0, head + len);
        if (opcode >= 8) { // control frames come whole, also between fragments
            out->binary = false;
            out->data = payload;
            *close_frame = opcode == 8;
            return true;
        }
        // Opcode 0 continues the current message and keeps its kind. "ab" with opcode 1 and no
        // final bit, then "cd" with opcode 0 and the final bit, come out as one text "abcd".
        if (opcode != 0) {
            fragments.clear();
            fragments_binary = opcode == 2;
        }
        fragments += payload;
        if (fin) {
            out->binary = fragments_binary;
            // The swap leaves the caller's old string in fragments, which is why it is cleared
            // next.
            out->data.swap(fragments);
            fragments.clear();
            return true;
        }
    }
}

} // namespace wmtest
