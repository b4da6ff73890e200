// Clients against servers of the network layer itself, on 127.0.0.1 in one process.

#include "brindle_net.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

struct Seen {
    int kind = 0;
    bnet_conn conn = 0;
    int status = 0;
    std::string data;
    int binary = 0;
    std::string error;
    std::string method, target;
    std::vector<std::pair<std::string, std::string>> headers;
};

// Records every event of the connections that use it; the server side may answer through `on`.
struct Recorder {
    std::vector<Seen> events;
    std::function<void(bnet_mgr *, const bnet_event *)> on;

    static void handler(bnet_mgr *mgr, const bnet_event *ev)
    {
        auto *self = static_cast<Recorder *>(ev->user);
        Seen s;
        s.kind = ev->kind;
        s.conn = ev->conn;
        s.status = ev->status;
        if (ev->data)
            s.data.assign(ev->data, ev->len);
        s.binary = ev->binary;
        if (ev->error)
            s.error = ev->error;
        if (ev->method)
            s.method = ev->method;
        if (ev->target)
            s.target = ev->target;
        for (size_t i = 0; i < ev->header_count; ++i)
            s.headers.emplace_back(ev->headers[i].name, ev->headers[i].value);
        self->events.push_back(s);
        if (self->on)
            self->on(mgr, ev);
    }
    int count(int kind) const
    {
        int n = 0;
        for (const auto &e : events)
            n += e.kind == kind;
        return n;
    }
    const Seen *first(int kind) const
    {
        for (const auto &e : events)
            if (e.kind == kind)
                return &e;
        return nullptr;
    }
    std::string header(const Seen &s, const std::string &name) const
    {
        for (const auto &h : s.headers)
            if (strcasecmp(h.first.c_str(), name.c_str()) == 0)
                return h.second;
        return "";
    }
};

class Loopback : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mgr = bnet_mgr_create();
        ASSERT_NE(mgr, nullptr);
    }
    void TearDown() override { bnet_mgr_free(mgr); }

    void listen(const bnet_limits *limits = nullptr)
    {
        if (limits) {
            ASSERT_EQ(bnet_mgr_set_limits(mgr, limits), BNET_OK);
        }
        char err[200] = "";
        listener = bnet_http_listen(mgr, "127.0.0.1", 0, Recorder::handler, &server, &port, err, sizeof err);
        ASSERT_NE(listener, 0u) << err;
        ASSERT_NE(port, 0);
        base = "http://127.0.0.1:" + std::to_string(port);
        if (limits) {
            bnet_limits d;
            bnet_limits_default(&d);
            bnet_mgr_set_limits(mgr, &d);
        }
    }
    // Polls until the predicate holds or 15 seconds pass (a loaded sanitizer build is slow).
    bool until(const std::function<bool()> &done)
    {
        int64_t end = bnet_monotonic_ms() + 15000;
        while (!done()) {
            if (bnet_monotonic_ms() > end)
                return false;
            bnet_mgr_poll(mgr, 5);
        }
        return true;
    }
    bnet_conn get(const std::string &target, const std::vector<bnet_header> &headers = {}, const char *method = "GET",
                  const std::string &body = "")
    {
        std::string url = base + target;
        bnet_http_request req{method, url.c_str(), headers.data(), headers.size(), body.data(), body.size()};
        char err[200] = "";
        bnet_conn c = bnet_http_start(mgr, &req, Recorder::handler, &client, err, sizeof err);
        EXPECT_NE(c, 0u) << err;
        return c;
    }
    bool client_closed() { return client.count(BNET_EV_CLOSE) > 0; }

    bnet_mgr *mgr = nullptr;
    Recorder server, client;
    bnet_conn listener = 0;
    uint16_t port = 0;
    std::string base;
};

// A server handler that answers each request with what it received.
void echo_http(Recorder &server)
{
    server.on = [](bnet_mgr *mgr, const bnet_event *ev) {
        if (ev->kind != BNET_EV_HTTP_REQUEST)
            return;
        std::string body = std::string(ev->method) + " " + ev->target + " " + std::string(ev->data, ev->len);
        const char *test = bnet_event_header(ev, "x-test");
        bnet_header h[] = {{"Content-Type", "text/plain"}, {"X-Echo", test ? test : ""}};
        bnet_http_reply(mgr, ev->conn, 200, h, 2, body.data(), body.size());
    };
}

TEST_F(Loopback, HttpGetAndPostRoundTrip)
{
    listen();
    echo_http(server);
    bnet_header h[] = {{"X-Test", "one"}, {"Content-Type", "application/json"}};
    get("/scada/getRealData?page=2", {h[0]});
    ASSERT_TRUE(until([&] { return client_closed(); }));
    const Seen *res = client.first(BNET_EV_HTTP_RESPONSE);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->data, "GET /scada/getRealData?page=2 ");
    EXPECT_EQ(client.header(*res, "X-Echo"), "one");
    EXPECT_EQ(client.count(BNET_EV_CONNECT), 1);
    EXPECT_EQ(client.count(BNET_EV_ERROR), 0);
    EXPECT_EQ(client.events.back().kind, BNET_EV_CLOSE);

    const Seen *req = server.first(BNET_EV_HTTP_REQUEST);
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(server.header(*req, "Host"), "127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(server.header(*req, "Connection"), "close");
    EXPECT_EQ(server.count(BNET_EV_ACCEPT), 1);

    client.events.clear();
    server.events.clear();
    std::string body = std::string("{\"page\":1,\"size\":15}") + '\0' + "tail";
    get("/scada/queryHistory", {h[1]}, "POST", body);
    ASSERT_TRUE(until([&] { return client_closed(); }));
    res = client.first(BNET_EV_HTTP_RESPONSE);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->data, "POST /scada/queryHistory " + body);
    req = server.first(BNET_EV_HTTP_REQUEST);
    EXPECT_EQ(server.header(*req, "Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(server.header(*req, "Content-Type"), "application/json");
    // A HEAD request learns the length and gets no body.
    EXPECT_TRUE(until([&] { return server.count(BNET_EV_CLOSE) == 1; }));
    client.events.clear();
    server.events.clear();
    get("/scada/getRealData", {}, "HEAD");
    ASSERT_TRUE(until([&] { return client_closed(); }));
    res = client.first(BNET_EV_HTTP_RESPONSE);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->data, "");
    EXPECT_EQ(client.header(*res, "Content-Length"), std::to_string(std::string("HEAD /scada/getRealData ").size()));

    // The server connection ends after the client's "Connection: close".
    EXPECT_TRUE(until([&] { return server.count(BNET_EV_CLOSE) == 1; }));
    EXPECT_EQ(bnet_mgr_conn_count(mgr), 1u); // the listener alone
}

TEST_F(Loopback, KeepAliveConnectionServesSeveralRequests)
{
    listen();
    echo_http(server);
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    const std::string two = "GET /one HTTP/1.1\r\nHost: x\r\n\r\nGET /two HTTP/1.1\r\nHost: x\r\n\r\n";
    ASSERT_EQ(send(fd, two.data(), two.size(), 0), ssize_t(two.size()));
    std::string got;
    EXPECT_TRUE(until([&] {
        char buf[4096];
        ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0)
            got.append(buf, size_t(n));
        return got.find("GET /two ") != std::string::npos;
    }));
    close(fd);
    EXPECT_NE(got.find("GET /one "), std::string::npos);
    EXPECT_LT(got.find("GET /one "), got.find("GET /two "));
    EXPECT_EQ(server.count(BNET_EV_ACCEPT), 1);
    EXPECT_EQ(server.count(BNET_EV_HTTP_REQUEST), 2);
}

TEST_F(Loopback, DeferredReplyAndTimeout)
{
    bnet_limits l;
    bnet_limits_default(&l);
    l.timeout_ms = 300;
    ASSERT_EQ(bnet_mgr_set_limits(mgr, &l), BNET_OK);
    listen();
    bnet_conn waiting = 0;
    server.on = [&](bnet_mgr *, const bnet_event *ev) {
        if (ev->kind == BNET_EV_HTTP_REQUEST)
            waiting = ev->conn; // answered later, or never
    };
    get("/slow");
    ASSERT_TRUE(until([&] { return waiting != 0; }));
    EXPECT_EQ(bnet_http_reply(mgr, waiting, 200, nullptr, 0, "late", 4), BNET_OK);
    EXPECT_EQ(bnet_http_reply(mgr, waiting, 200, nullptr, 0, "twice", 5), BNET_ERR_STATE);
    ASSERT_TRUE(until([&] { return client_closed(); }));
    ASSERT_NE(client.first(BNET_EV_HTTP_RESPONSE), nullptr);
    EXPECT_EQ(client.first(BNET_EV_HTTP_RESPONSE)->data, "late");

    client.events.clear();
    waiting = 0;
    get("/never");
    ASSERT_TRUE(until([&] { return client_closed(); }));
    EXPECT_EQ(client.first(BNET_EV_HTTP_RESPONSE), nullptr);
    ASSERT_NE(client.first(BNET_EV_ERROR), nullptr);
    EXPECT_NE(client.first(BNET_EV_ERROR)->error.find("timed out"), std::string::npos);
}

// Nothing reads a connection while its answer is awaited, so the server's time-out covers that
// wait too: a handler that never answers does not hold the descriptor for good.
TEST_F(Loopback, UnansweredRequestIsClosedByTheServersTimeOut)
{
    bnet_limits l;
    bnet_limits_default(&l);
    l.timeout_ms = 300;
    listen(&l); // the client keeps the default 30 s
    get("/never");
    const int64_t start = bnet_monotonic_ms();
    ASSERT_TRUE(until([&] { return server.count(BNET_EV_CLOSE) > 0 && client_closed(); }));
    EXPECT_LT(bnet_monotonic_ms() - start, 3000);
    ASSERT_NE(server.first(BNET_EV_ERROR), nullptr);
    EXPECT_NE(server.first(BNET_EV_ERROR)->error.find("no answer"), std::string::npos);
    EXPECT_EQ(client.first(BNET_EV_HTTP_RESPONSE), nullptr);
    EXPECT_EQ(bnet_mgr_conn_count(mgr), 1u); // the listener only
}

TEST_F(Loopback, ReplyCutShortIsAnErrorNotASuccess)
{
    listen();
    const std::vector<std::string> raw = {
        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"code\":\"200\",\"da", // body cut
        "HTTP/1.1 200 OK\r\nContent-Le",                                        // head cut
        "",                                                                     // nothing at all
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n",  // no last chunk
    };
    for (const auto &r : raw) {
        SCOPED_TRACE(r);
        client.events.clear();
        server.on = [&](bnet_mgr *m, const bnet_event *ev) {
            if (ev->kind == BNET_EV_HTTP_REQUEST)
                bnet_http_reply_raw(m, ev->conn, r.data(), r.size());
        };
        get("/scada/getRealData");
        ASSERT_TRUE(until([&] { return client_closed(); }));
        EXPECT_EQ(client.first(BNET_EV_HTTP_RESPONSE), nullptr);
        ASSERT_NE(client.first(BNET_EV_ERROR), nullptr);
        EXPECT_NE(client.first(BNET_EV_ERROR)->error.find("closed before the whole message"), std::string::npos)
            << client.first(BNET_EV_ERROR)->error;
    }
    // A reply that ends with the connection and says so is whole.
    client.events.clear();
    std::string eof_body = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nall of it";
    server.on = [&](bnet_mgr *m, const bnet_event *ev) {
        if (ev->kind == BNET_EV_HTTP_REQUEST)
            bnet_http_reply_raw(m, ev->conn, eof_body.data(), eof_body.size());
    };
    get("/x");
    ASSERT_TRUE(until([&] { return client_closed(); }));
    ASSERT_NE(client.first(BNET_EV_HTTP_RESPONSE), nullptr);
    EXPECT_EQ(client.first(BNET_EV_HTTP_RESPONSE)->data, "all of it");
}

TEST_F(Loopback, SizeCapsRefuseOversizeInput)
{
    bnet_limits l;
    bnet_limits_default(&l);
    l.body_limit = 1000;
    l.header_limit = 512;
    listen(&l); // the server gets the small limits, the client the defaults
    echo_http(server);

    // Request body over the server's limit: 413 for the client, an error on the server side.
    get("/up", {}, "POST", std::string(2000, 'x'));
    ASSERT_TRUE(until([&] { return client_closed() && server.count(BNET_EV_CLOSE) == 1; }));
    ASSERT_NE(client.first(BNET_EV_HTTP_RESPONSE), nullptr);
    EXPECT_EQ(client.first(BNET_EV_HTTP_RESPONSE)->status, 413);
    EXPECT_EQ(server.count(BNET_EV_HTTP_REQUEST), 0);
    ASSERT_NE(server.first(BNET_EV_ERROR), nullptr);
    EXPECT_NE(server.first(BNET_EV_ERROR)->error.find("body larger than the limit of 1000"), std::string::npos);

    // Header over the limit: 431.
    client.events.clear();
    std::string big(1000, 'h');
    get("/h", {{"X-Big", big.c_str()}});
    ASSERT_TRUE(until([&] { return client_closed(); }));
    ASSERT_NE(client.first(BNET_EV_HTTP_RESPONSE), nullptr);
    EXPECT_EQ(client.first(BNET_EV_HTTP_RESPONSE)->status, 431);

    // Reply body over the client's limit: an error, and no part of the reply as a success.
    bnet_limits small = l;
    small.body_limit = 100;
    ASSERT_EQ(bnet_mgr_set_limits(mgr, &small), BNET_OK);
    client.events.clear();
    server.on = [](bnet_mgr *m, const bnet_event *ev) {
        if (ev->kind == BNET_EV_HTTP_REQUEST) {
            std::string body(500, 'r');
            bnet_http_reply(m, ev->conn, 200, nullptr, 0, body.data(), body.size());
        }
    };
    get("/big");
    ASSERT_TRUE(until([&] { return client_closed(); }));
    EXPECT_EQ(client.first(BNET_EV_HTTP_RESPONSE), nullptr);
    ASSERT_NE(client.first(BNET_EV_ERROR), nullptr);
    EXPECT_NE(client.first(BNET_EV_ERROR)->error.find("body larger than the limit of 100"), std::string::npos);
}

TEST_F(Loopback, HeadersWithLineBreaksAreRefused)
{
    listen();
    echo_http(server);
    std::string url = base + "/x";
    const bnet_header bad[][1] = {
        {{"token", "abc\r\nX-Injected: 1"}}, {{"token", "abc\ndef"}},   {{"Bad Name", "v"}},
        {{"Host", "evil.example"}},          {{"Content-Length", "5"}},
    };
    for (const auto &h : bad) {
        SCOPED_TRACE(h[0].name);
        bnet_http_request req{"POST", url.c_str(), h, 1, "{}", 2};
        char err[200] = "";
        EXPECT_EQ(bnet_http_start(mgr, &req, Recorder::handler, &client, err, sizeof err), 0u);
        EXPECT_NE(std::string(err).find("header"), std::string::npos) << err;
        std::string ws = "ws://127.0.0.1:" + std::to_string(port) + "/ws";
        EXPECT_EQ(bnet_ws_connect(mgr, ws.c_str(), h, 1, Recorder::handler, &client, err, sizeof err), 0u);
    }
    bnet_http_request bad_method{"GET /x HTTP/1.1\r\n", url.c_str(), nullptr, 0, nullptr, 0};
    EXPECT_EQ(bnet_http_start(mgr, &bad_method, Recorder::handler, &client, nullptr, 0), 0u);
    EXPECT_EQ(bnet_mgr_conn_count(mgr), 1u);

    // The server side refuses them too.
    server.on = [](bnet_mgr *m, const bnet_event *ev) {
        if (ev->kind != BNET_EV_HTTP_REQUEST)
            return;
        bnet_header evil[] = {{"X-Reply", "a\r\nSet-Cookie: x=1"}};
        EXPECT_EQ(bnet_http_reply(m, ev->conn, 200, evil, 1, "", 0), BNET_ERR_HEADER);
        bnet_http_reply(m, ev->conn, 204, nullptr, 0, nullptr, 0);
    };
    get("/x");
    ASSERT_TRUE(until([&] { return client_closed(); }));
    ASSERT_NE(client.first(BNET_EV_HTTP_RESPONSE), nullptr);
    EXPECT_EQ(client.first(BNET_EV_HTTP_RESPONSE)->status, 204);
}

struct LogLines {
    std::vector<std::string> lines;
    static void fn(int, const char *line, void *user) { static_cast<LogLines *>(user)->lines.push_back(line); }
};

TEST_F(Loopback, LogLinesNeverShowTokens)
{
    listen();
    echo_http(server);
    LogLines log;
    bnet_set_log(2, LogLines::fn, &log);
    get("/scada/getRealData?token=SECRET123&page=1");
    std::string ws = "ws://127.0.0.1:" + std::to_string(port) + "/ws?token=SECRET123";
    bnet_ws_connect(mgr, ws.c_str(), nullptr, 0, Recorder::handler, &client, nullptr, 0);
    until([&] { return client.count(BNET_EV_CLOSE) >= 1; });
    bnet_set_log(0, nullptr, nullptr);
    ASSERT_GE(log.lines.size(), 2u);
    bool saw_redacted = false;
    for (const auto &line : log.lines) {
        EXPECT_EQ(line.find("SECRET123"), std::string::npos) << line;
        saw_redacted = saw_redacted || line.find("/scada/getRealData?***") != std::string::npos;
    }
    EXPECT_TRUE(saw_redacted);
    // The token still reached the server.
    const Seen *req = server.first(BNET_EV_HTTP_REQUEST);
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->target, "/scada/getRealData?token=SECRET123&page=1");
}

// WebSocket server that echoes each message in its own type, and upgrades only "/ws".
void echo_ws(Recorder &server)
{
    server.on = [](bnet_mgr *m, const bnet_event *ev) {
        if (ev->kind == BNET_EV_HTTP_REQUEST) {
            if (std::string(ev->target) == "/ws") {
                EXPECT_EQ(bnet_ws_upgrade(m, ev->conn), BNET_OK);
            } else
                EXPECT_EQ(bnet_ws_upgrade(m, ev->conn), BNET_ERR_STATE); // not an upgrade request
            if (bnet_conn_alive(m, ev->conn) && std::string(ev->target) != "/ws")
                bnet_http_reply(m, ev->conn, 404, nullptr, 0, "no", 2);
        } else if (ev->kind == BNET_EV_WS_MESSAGE) {
            bnet_ws_send(m, ev->conn, ev->data, ev->len, ev->binary, 0);
        }
    };
}

TEST_F(Loopback, WebSocketTextAndBinary)
{
    listen();
    echo_ws(server);
    std::string url = "ws://127.0.0.1:" + std::to_string(port) + "/ws";
    bnet_header h[] = {{"token", "t1"}};
    bnet_conn c = bnet_ws_connect(mgr, url.c_str(), h, 1, Recorder::handler, &client, nullptr, 0);
    ASSERT_NE(c, 0u);
    EXPECT_EQ(bnet_ws_send(mgr, c, "early", 5, 0, 0), BNET_ERR_STATE); // before the handshake
    ASSERT_TRUE(until([&] { return client.count(BNET_EV_WS_OPEN) == 1; }));
    EXPECT_TRUE(until([&] { return server.count(BNET_EV_WS_OPEN) == 1; }));
    EXPECT_EQ(server.header(*server.first(BNET_EV_HTTP_REQUEST), "token"), "t1");

    const std::string read_msg = R"({"type":"read","ids":["ab","cd"]})";
    EXPECT_EQ(bnet_ws_send(mgr, c, read_msg.data(), read_msg.size(), 0, 0),
              int64_t(read_msg.size() + 2 + 4)); // client frames are masked
    const std::string bin("\0\1\2\0\377", 5);
    EXPECT_EQ(bnet_ws_send(mgr, c, bin.data(), bin.size(), 1, 0), int64_t(5 + 6));
    std::string big(70000, 'b');
    EXPECT_EQ(bnet_ws_send(mgr, c, big.data(), big.size(), 0, 0), int64_t(70000 + 14));
    ASSERT_TRUE(until([&] { return client.count(BNET_EV_WS_MESSAGE) == 3; }));
    std::vector<const Seen *> got;
    for (const auto &e : client.events)
        if (e.kind == BNET_EV_WS_MESSAGE)
            got.push_back(&e);
    EXPECT_EQ(got[0]->data, read_msg);
    EXPECT_EQ(got[0]->binary, 0);
    EXPECT_EQ(got[1]->data, bin);
    EXPECT_EQ(got[1]->binary, 1);
    EXPECT_EQ(got[2]->data, big);
    EXPECT_EQ(bnet_conn_queued(mgr, c), 0u);

    bnet_addr peer;
    bnet_conn sc = server.first(BNET_EV_WS_OPEN)->conn;
    ASSERT_EQ(bnet_conn_peer(mgr, sc, &peer), BNET_OK);
    EXPECT_EQ(peer.family, 4);
    EXPECT_EQ(peer.bytes[0], 127);
    // Server frames are not masked.
    EXPECT_EQ(bnet_ws_send(mgr, sc, "hi", 2, 0, 0), 4);

    // A graceful close reaches the other side as a close.
    EXPECT_EQ(bnet_conn_close_after_send(mgr, c), BNET_OK);
    EXPECT_EQ(bnet_ws_send(mgr, c, "late", 4, 0, 0), BNET_ERR_STATE);
    ASSERT_TRUE(until([&] { return client_closed() && server.count(BNET_EV_CLOSE) == 1; }));
    EXPECT_EQ(client.count(BNET_EV_ERROR), 0);
    EXPECT_EQ(bnet_ws_send(mgr, c, "x", 1, 0, 0), BNET_ERR_NO_CONN);

    // The server dropping the TCP connection without a close frame is a close, not an error.
    client.events.clear();
    server.events.clear();
    c = bnet_ws_connect(mgr, url.c_str(), nullptr, 0, Recorder::handler, &client, nullptr, 0);
    ASSERT_TRUE(until([&] { return client.count(BNET_EV_WS_OPEN) == 1 && server.count(BNET_EV_WS_OPEN) == 1; }));
    EXPECT_EQ(bnet_conn_close(mgr, server.first(BNET_EV_WS_OPEN)->conn), BNET_OK);
    ASSERT_TRUE(until([&] { return client_closed(); }));
    EXPECT_EQ(client.count(BNET_EV_ERROR), 0);

    // A plain request to the WebSocket server is not upgraded.
    client.events.clear();
    get("/other");
    ASSERT_TRUE(until([&] { return client_closed(); }));
    ASSERT_NE(client.first(BNET_EV_HTTP_RESPONSE), nullptr);
    EXPECT_EQ(client.first(BNET_EV_HTTP_RESPONSE)->status, 404);
}

TEST_F(Loopback, SendQueueReplacesUnsentFramesAndStaysBounded)
{
    listen();
    echo_ws(server);
    std::vector<std::string> received;
    server.on = [&](bnet_mgr *m, const bnet_event *ev) {
        if (ev->kind == BNET_EV_HTTP_REQUEST)
            bnet_ws_upgrade(m, ev->conn);
        if (ev->kind == BNET_EV_WS_MESSAGE)
            received.emplace_back(ev->data, ev->len);
    };
    bnet_limits l;
    bnet_limits_default(&l);
    l.send_queue_limit = 1000;
    ASSERT_EQ(bnet_mgr_set_limits(mgr, &l), BNET_OK);
    std::string url = "ws://127.0.0.1:" + std::to_string(port) + "/ws";
    bnet_conn c = bnet_ws_connect(mgr, url.c_str(), nullptr, 0, Recorder::handler, &client, nullptr, 0);
    ASSERT_TRUE(until([&] { return client.count(BNET_EV_WS_OPEN) == 1; }));

    // Without polling in between: frame 1 starts at once, 2 waits and is replaced by 3 and 4.
    const char *frames[] = {"frame-1", "frame-2", "frame-3", "frame-4"};
    for (const char *f : frames)
        EXPECT_GT(bnet_ws_send(mgr, c, f, 7, 1, 42), 0);
    EXPECT_GT(bnet_ws_send(mgr, c, "other", 5, 0, 0), 0);
    // The queue limit refuses what does not fit, and a replacement that would not fit either.
    std::string big(980, 'x');
    EXPECT_EQ(bnet_ws_send(mgr, c, big.data(), big.size(), 1, 0), BNET_ERR_BACKLOG);
    EXPECT_EQ(bnet_ws_send(mgr, c, big.data(), big.size(), 1, 42), BNET_ERR_BACKLOG);
    EXPECT_LE(bnet_conn_queued(mgr, c), 1000u);
    ASSERT_TRUE(until([&] { return received.size() == 3; }));
    EXPECT_EQ(received, (std::vector<std::string>{"frame-1", "frame-4", "other"}));
    EXPECT_EQ(bnet_conn_queued(mgr, c), 0u);
}

TEST_F(Loopback, OversizeWebSocketMessageClosesTheConnection)
{
    bnet_limits l;
    bnet_limits_default(&l);
    l.ws_message_limit = 256;
    listen(&l);
    echo_ws(server);
    std::string url = "ws://127.0.0.1:" + std::to_string(port) + "/ws";
    bnet_conn c = bnet_ws_connect(mgr, url.c_str(), nullptr, 0, Recorder::handler, &client, nullptr, 0);
    ASSERT_TRUE(until([&] { return client.count(BNET_EV_WS_OPEN) == 1; }));
    std::string ok(256, 'a'), over(257, 'b');
    bnet_ws_send(mgr, c, ok.data(), ok.size(), 0, 0);
    ASSERT_TRUE(until([&] { return client.count(BNET_EV_WS_MESSAGE) == 1; }));
    bnet_ws_send(mgr, c, over.data(), over.size(), 0, 0);
    ASSERT_TRUE(until([&] { return client_closed() && server.count(BNET_EV_CLOSE) == 1; }));
    EXPECT_EQ(client.count(BNET_EV_WS_MESSAGE), 1);
    ASSERT_NE(server.first(BNET_EV_ERROR), nullptr);
    EXPECT_NE(server.first(BNET_EV_ERROR)->error.find("message larger than the limit of 256"), std::string::npos);
}

TEST_F(Loopback, StaticFilesStayInsideTheRoot)
{
    char tmpl[] = "/tmp/tst_net_root_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    fs::path dir = tmpl;
    fs::create_directories(dir / "root" / "sub");
    std::ofstream(dir / "root" / "index.html") << "<html>index</html>";
    std::ofstream(dir / "root" / "app.js") << "let a = 1;";
    std::ofstream(dir / "root" / "sub" / "index.html") << "sub index";
    std::ofstream(dir / "secret.txt") << "secret";
    std::string root = (dir / "root").string();

    listen();
    server.on = [&](bnet_mgr *m, const bnet_event *ev) {
        if (ev->kind == BNET_EV_HTTP_REQUEST) {
            EXPECT_EQ(bnet_http_serve_dir(m, ev->conn, root.c_str()), BNET_OK);
        }
    };
    struct Case {
        const char *target;
        int status;
        const char *body;
        const char *type;
    };
    const Case cases[] = {
        {"/", 200, "<html>index</html>", "text/html; charset=utf-8"},
        {"/app.js?v=3", 200, "let a = 1;", "text/javascript"},
        {"/sub", 200, "sub index", nullptr},
        {"/sub/", 200, "sub index", nullptr},
        {"/%61pp.js", 200, "let a = 1;", nullptr},
        {"/missing.png", 404, nullptr, nullptr},
        {"/../secret.txt", 400, "Invalid path", nullptr},
        {"/%2e%2e/secret.txt", 400, "Invalid path", nullptr},
        {"/sub/%2E%2E/%2E%2E/secret.txt", 400, "Invalid path", nullptr},
        {"/..%5c..%5csecret.txt", 400, "Invalid path", nullptr},
        {"/bad%zzescape", 400, "Invalid path", nullptr},
        {"/nul%00byte", 400, "Invalid path", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        client.events.clear();
        get(c.target);
        ASSERT_TRUE(until([&] { return client_closed(); }));
        const Seen *res = client.first(BNET_EV_HTTP_RESPONSE);
        ASSERT_NE(res, nullptr);
        EXPECT_EQ(res->status, c.status);
        if (c.body) {
            EXPECT_EQ(res->data, c.body);
        }
        if (c.type) {
            EXPECT_EQ(client.header(*res, "Content-Type"), c.type);
        }
        EXPECT_EQ(res->data.find("secret"), std::string::npos);
    }
    // HEAD gets the headers of the file and no body.
    client.events.clear();
    get("/app.js", {}, "HEAD");
    ASSERT_TRUE(until([&] { return client_closed(); }));
    ASSERT_NE(client.first(BNET_EV_HTTP_RESPONSE), nullptr);
    EXPECT_EQ(client.first(BNET_EV_HTTP_RESPONSE)->status, 200);
    EXPECT_EQ(client.header(*client.first(BNET_EV_HTTP_RESPONSE), "Content-Length"), "10");
    EXPECT_EQ(client.first(BNET_EV_HTTP_RESPONSE)->data, "");
    fs::remove_all(dir);
}

TEST_F(Loopback, ClosingFailuresAndStaleIds)
{
    // A port that nobody listens on: ERROR, then CLOSE.
    char err[200];
    uint16_t free_port = 0;
    bnet_conn l = bnet_http_listen(mgr, "127.0.0.1", 0, nullptr, nullptr, &free_port, err, sizeof err);
    ASSERT_NE(l, 0u);
    // A second listener on the same port is refused.
    EXPECT_EQ(bnet_http_listen(mgr, "127.0.0.1", free_port, nullptr, nullptr, nullptr, err, sizeof err), 0u);
    EXPECT_NE(std::string(err).find("listen failed"), std::string::npos);
    EXPECT_EQ(bnet_conn_close(mgr, l), BNET_OK);
    std::string url = "ws://127.0.0.1:" + std::to_string(free_port) + "/ws";
    bnet_conn c = bnet_ws_connect(mgr, url.c_str(), nullptr, 0, Recorder::handler, &client, nullptr, 0);
    ASSERT_NE(c, 0u);
    ASSERT_TRUE(until([&] { return client_closed(); }));
    ASSERT_EQ(client.events.size(), 2u);
    EXPECT_EQ(client.events[0].kind, BNET_EV_ERROR);
    EXPECT_NE(client.events[0].error.find("connect failed"), std::string::npos);
    EXPECT_EQ(client.events[1].kind, BNET_EV_CLOSE);

    // Closing at once delivers CLOSE before returning; the id is dead afterwards.
    listen();
    echo_ws(server);
    client.events.clear();
    url = "ws://127.0.0.1:" + std::to_string(port) + "/ws";
    c = bnet_ws_connect(mgr, url.c_str(), nullptr, 0, Recorder::handler, &client, nullptr, 0);
    ASSERT_TRUE(until([&] { return client.count(BNET_EV_WS_OPEN) == 1; }));
    EXPECT_EQ(bnet_conn_close(mgr, c), BNET_OK);
    EXPECT_EQ(client.events.back().kind, BNET_EV_CLOSE);
    EXPECT_EQ(bnet_conn_close(mgr, c), BNET_ERR_NO_CONN);
    EXPECT_EQ(bnet_conn_alive(mgr, c), 0);
    EXPECT_TRUE(until([&] { return server.count(BNET_EV_CLOSE) == 1; }));

    // A handler may close its own connection, and polling its manager from inside is refused.
    client.events.clear();
    client.on = [&](bnet_mgr *m, const bnet_event *ev) {
        if (ev->kind == BNET_EV_WS_OPEN) {
            EXPECT_EQ(bnet_mgr_poll(m, 0), BNET_ERR_RECURSIVE);
            bnet_conn_close(m, ev->conn);
        }
    };
    c = bnet_ws_connect(mgr, url.c_str(), nullptr, 0, Recorder::handler, &client, nullptr, 0);
    ASSERT_TRUE(until([&] { return client_closed(); }));
    EXPECT_EQ(client.count(BNET_EV_CLOSE), 1);
    client.on = nullptr;

    // Freeing the manager closes what is still open and tells each handler.
    client.events.clear();
    c = bnet_ws_connect(mgr, url.c_str(), nullptr, 0, Recorder::handler, &client, nullptr, 0);
    ASSERT_TRUE(until([&] { return client.count(BNET_EV_WS_OPEN) == 1; }));
    bnet_mgr_free(mgr);
    mgr = bnet_mgr_create();
    EXPECT_EQ(client.events.back().kind, BNET_EV_CLOSE);
}

} // namespace

namespace
{

// The web mirror's pattern: a server thread polls its manager under a mutex, another thread
// sends frames under the same mutex; a client on its own manager receives them all, in order.
TEST(LoopbackThreads, ServerPolledOnItsOwnThreadTakesSendsFromAnother)
{
    bnet_mgr *server_mgr = bnet_mgr_create();
    bnet_mgr *client_mgr = bnet_mgr_create();
    std::mutex lock;
    std::atomic<bool> running{true};
    std::atomic<bnet_conn> session{0};
    Recorder server, client;
    server.on = [&](bnet_mgr *m, const bnet_event *ev) {
        if (ev->kind == BNET_EV_HTTP_REQUEST)
            bnet_ws_upgrade(m, ev->conn);
        else if (ev->kind == BNET_EV_WS_OPEN)
            session = ev->conn;
    };
    uint16_t port = 0;
    ASSERT_NE(bnet_http_listen(server_mgr, "127.0.0.1", 0, Recorder::handler, &server, &port, nullptr, 0), 0u);
    std::thread poller([&] {
        while (running) {
            {
                std::lock_guard<std::mutex> g(lock);
                bnet_mgr_poll(server_mgr, 0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::string url = "ws://127.0.0.1:" + std::to_string(port) + "/ws";
    ASSERT_NE(bnet_ws_connect(client_mgr, url.c_str(), nullptr, 0, Recorder::handler, &client, nullptr, 0), 0u);
    int64_t end = bnet_monotonic_ms() + 5000;
    while (session == 0 && bnet_monotonic_ms() < end)
        bnet_mgr_poll(client_mgr, 5);
    ASSERT_NE(session.load(), 0u);
    const int frames = 200;
    for (int i = 0; i < frames; ++i) {
        std::string f = "frame " + std::to_string(i) + std::string(1000, 'x');
        std::lock_guard<std::mutex> g(lock);
        EXPECT_GT(bnet_ws_send(server_mgr, session, f.data(), f.size(), 1, 0), 0);
    }
    while (client.count(BNET_EV_WS_MESSAGE) < frames && bnet_monotonic_ms() < end + 5000)
        bnet_mgr_poll(client_mgr, 5);
    running = false;
    poller.join();
    ASSERT_EQ(client.count(BNET_EV_WS_MESSAGE), frames);
    int i = 0;
    for (const auto &e : client.events) {
        if (e.kind == BNET_EV_WS_MESSAGE) {
            EXPECT_EQ(e.data.rfind("frame " + std::to_string(i++) + "x", 0), 0u);
        }
    }
    bnet_mgr_free(client_mgr);
    bnet_mgr_free(server_mgr);
}

} // namespace
