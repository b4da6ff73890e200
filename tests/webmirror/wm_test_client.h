// Clients for the mirror server tests: a WebSocket and HTTP client on the network layer's own
// client (polled by the test thread), and a raw socket WebSocket that reads only when told.
#ifndef WM_TEST_CLIENT_H
#define WM_TEST_CLIENT_H

#include "brindle_net.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wmtest
{

// A port that was free a moment ago on 127.0.0.1.
uint16_t free_port();

// Polls mgr (when given) in 2 ms steps until pred holds or timeout_ms passes. The default is
// generous: a wait ends as soon as pred holds, and sanitizer builds on a loaded machine are slow.
bool until(bnet_mgr *mgr, const std::function<bool()> &pred, int timeout_ms = 10000);

struct Message {
    bool binary;
    std::string data;
};

// One WebSocket on the layer's client; every event is recorded.
struct WsClient {
    bnet_mgr *mgr = nullptr;
    bnet_conn conn = 0;
    bool opened = false, closed = false;
    std::string error;
    std::vector<Message> messages;

    WsClient(bnet_mgr *m, uint16_t port, const std::vector<std::pair<std::string, std::string>> &headers = {},
             const std::string &path = "/ws");
    ~WsClient();
    WsClient(const WsClient &) = delete;
    WsClient &operator=(const WsClient &) = delete;
    bool wait_open(int timeout_ms = 10000);
    bool wait_closed(int timeout_ms = 10000);
    bool wait_messages(size_t n, int timeout_ms = 10000);
    int send_text(const std::string &text);
    int send_binary(const std::string &data);
    std::vector<std::string> texts() const;
    size_t binaries() const;
    static void handler(bnet_mgr *mgr, const bnet_event *ev);
};

struct HttpResult {
    int status = 0;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool ok = false;
    std::string header(const std::string &name) const;
};

// One request to 127.0.0.1:port on a manager of its own.
HttpResult http(uint16_t port, const std::string &method, const std::string &target,
                const std::vector<std::pair<std::string, std::string>> &headers = {});

// A WebSocket over a plain socket with a small receive buffer: nothing is read unless asked,
// so the server's queue grows like it does for a browser that stopped reading.
struct RawWs {
    int fd = -1;
    std::string pending;   // bytes read but not yet a whole frame
    std::string fragments; // data of a message sent in several frames
    bool fragments_binary = false;
    RawWs() = default;
    ~RawWs();
    RawWs(const RawWs &) = delete;
    RawWs &operator=(const RawWs &) = delete;
    // Connects and completes the handshake; rcvbuf sets the socket's receive buffer first, from
    // (a loopback address such as "127.0.0.7") the address the server sees.
    bool open(uint16_t port, int rcvbuf = 16 * 1024, const char *from = nullptr);
    bool send_text(const std::string &text);
    bool send_raw(const std::string &bytes);
    // Reads at most max bytes (0: none waiting); -1 once the server closed.
    long read_some(size_t max);
    // Takes one whole message from what was read; false when none is complete.
    bool next(Message *out, bool *close_frame);
    void close_now();
};

std::string client_frame(int opcode, const std::string &payload);

} // namespace wmtest

#endif
