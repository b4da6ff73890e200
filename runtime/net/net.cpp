// Managers and connections on Boost.Asio and Boost.Beast: one io_context per manager, run
// only from bnet_mgr_poll, so every event reaches its handler on the polling thread.
//
// Lifetime: a connection is a shared object kept by its manager's table and by every pending
// operation. Closing marks it done, closes its sockets and drops it from the table; operations
// that finish later see the mark and return, and the last of them frees it.

#include "brindle_net.h"
#include "net_internal.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <climits>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using bnet_detail::log;

namespace
{

// The count covers both loops of bnet_mgr_poll. Handlers left over when it is reached stay queued
// in the io_context and run at the next poll, so nothing is lost, only delayed.
constexpr size_t kMaxHandlersPerPoll = 4096; // keeps one poll bounded while a peer floods us
// After the peer's close frame our answer needs a moment to leave; a peer that then keeps the
// TCP connection open is not waited for longer than this.
constexpr unsigned kCloseGraceMs = 1000;

// The kind tells which optional members of Conn get filled. A Listener has acceptor and
// retry_timer; both client kinds start with resolver and stream; a Server starts with stream.
// WsClient and an upgraded Server then move stream into ws. An upgraded connection keeps
// Kind::Server, which is how bnet_ws_send knows that its frames are not masked.
enum class Kind { Listener, HttpClient, WsClient, Server };

// One outgoing WebSocket message. The wire size is stored with it, so the amount later taken off
// Conn::queued is exactly the amount that was added. A key of 0 means that no later message may
// replace this one.
struct Frame {
    std::string data;
    bool binary = false;
    uint32_t key = 0;
    size_t wire = 0; // bytes on the wire, header included
};

struct Conn;
using ConnPtr = std::shared_ptr<Conn>;

// State of one listener or connection, used through shared pointers because each pending operation
// captures one. stream and ws are not in use together: the move into ws is followed by a reset of
// stream, and the helpers that need the socket test which of the two is filled.
struct Conn : std::enable_shared_from_this<Conn> {
    // Plain pointer, so the manager has to outlive the connection's operations; bnet_mgr_free
    // therefore runs the aborted ones before it deletes the manager.
    bnet_mgr *mgr = nullptr;
    bnet_conn id = 0;
    bnet_conn listener = 0;
    Kind kind = Kind::HttpClient;
    bnet_handler handler = nullptr;
    void *user = nullptr;
    // A copy taken when the connection is made. A later bnet_mgr_set_limits changes the manager's
    // values but not these.
    bnet_limits limits{};
    // Goes from false to true once, in finish, and is not set back. Completion handlers test it
    // before touching anything else, because they may still run in a later poll after the sockets
    // were closed.
    bool done = false;

    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::steady_timer> retry_timer;
    std::optional<asio::steady_timer> deadline; // states the stream's own timers do not cover
    std::optional<tcp::resolver> resolver;
    std::optional<beast::tcp_stream> stream;
    std::optional<websocket::stream<beast::tcp_stream>> ws;
    // Read buffer shared by successive reads. After an HTTP message it may already hold the start
    // of the next request on a connection that stays open, so read_request does not clear it.
    beast::flat_buffer buffer;

    // clients
    std::string host, port, host_header, target;
    // Copied from the caller's array because the handshake that uses them runs in a later poll,
    // after bnet_ws_connect has returned.
    std::vector<std::pair<std::string, std::string>> ws_headers;
    // Has to stay in place while it is being written, and is read again afterwards: a HEAD method
    // changes how the reply is parsed.
    std::shared_ptr<http::request<http::string_body>> request;
    std::optional<http::response_parser<http::string_body>> response;

    // server connections
    std::optional<http::request_parser<http::string_body>> request_parser;
    // The request last read from the peer. It outlives the HTTP_REQUEST event because an answer
    // may come later and needs its method (HEAD gets no body), its keep-alive wish, its target or
    // its upgrade fields.
    http::request<http::string_body> pending;
    bool awaiting = false;   // a request waits for its answer
    bool responding = false; // an answer is being written

    // WebSocket output
    bool ws_open = false;
    // Set once our close handshake has begun; from then on bnet_ws_send refuses messages and
    // ws_pump does not start a second close.
    bool ws_closing = false;
    bool close_when_sent = false;
    bool writing = false;
    // Messages waiting behind the one being written, oldest first. At most one of them carries a
    // given non-zero key, since bnet_ws_send overwrites a match instead of adding another.
    std::deque<Frame> queue;
    // The message being written. It is kept apart from the queue so that its bytes stay put until
    // the write completes and a replacement with the same key cannot alter a frame already on its
    // way.
    Frame inflight;
    // Sum of the wire sizes of the queue and of inflight, compared with send_queue_limit. A frame
    // counts until its write has completed, not just until it leaves the queue.
    size_t queued = 0;
    uint64_t sent = 0; // bytes of queued output the socket has taken
};

} // namespace

// The member order matters on destruction: members go in reverse, so the table with its
// connections is destroyed before the io_context their sockets and timers belong to.
struct bnet_mgr {
    asio::io_context ioc; // default hint: a caller may drive it from two threads under its own lock
    // Counts as outstanding work, so the io_context does not enter its stopped state when nothing
    // is pending. Without it an idle poll would stop the context, and later polls would return at
    // once without waiting until it was restarted.
    asio::executor_work_guard<asio::io_context::executor_type> guard{ioc.get_executor()};
    std::map<bnet_conn, ConnPtr> conns;
    // Incremented before use, so the first id is 1 and 0 stays free to mean "no connection".
    bnet_conn next_id = 0;
    bnet_limits limits{};
    // True while bnet_mgr_poll runs; a handler that polls its own manager is turned away by it.
    bool polling = false;
};

namespace
{

// Does nothing without a buffer, so callers may pass null or a capacity of 0. Otherwise the text
// is cut to fit and always terminated.
void set_err(char *err, size_t cap, const std::string &text)
{
    if (err && cap > 0)
        std::snprintf(err, cap, "%s", text.c_str()); // a reason text; cutting it loses no data
}

// Gives null for a null manager, an unknown id and a connection that is already ending. The last
// case is real: during the ERROR event the entry is still in the table, but done is set. The
// returned shared pointer keeps the object alive for the caller even if the connection is closed
// meanwhile.
ConnPtr find(bnet_mgr *mgr, bnet_conn id)
{
    if (!mgr)
        return nullptr;
    auto it = mgr->conns.find(id);
    if (it == mgr->conns.end() || it->second->done)
        return nullptr;
    return it->second;
}

// Messages are written whole, so Nagle's algorithm only holds back a message's last segment until
// the peer's delayed acknowledgement (40 ms on Linux): a mirror frame then takes 50 ms, not 3.
void set_no_delay(tcp::socket &socket)
{
    // A failure here costs some latency and nothing else, so the connection goes on without the
    // option.
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
}

// Builds the object but does not enter it in the manager's table; the caller does that once
// nothing can fail any more. A connection dropped before that point produces no events, though its
// id is used up.
ConnPtr make_conn(bnet_mgr *mgr, Kind kind, bnet_handler handler, void *user)
{
    auto c = std::make_shared<Conn>();
    c->mgr = mgr;
    c->id = ++mgr->next_id;
    c->kind = kind;
    c->handler = handler;
    c->user = user;
    c->limits = mgr->limits;
    return c;
}

// Fills in the fields common to all events and calls the handler directly. The handler may close
// this very connection before it returns, so code that continues after an emit has to test done
// first. Without a handler the event is dropped.
void emit(const ConnPtr &c, bnet_event &ev)
{
    ev.conn = c->id;
    ev.listener = c->listener;
    ev.user = c->user;
    if (c->handler)
        c->handler(c->mgr, &ev);
}

void emit_kind(const ConnPtr &c, int kind)
{
    bnet_event ev{};
    ev.kind = kind;
    emit(c, ev);
}

// Closes or cancels whatever exists and ignores errors, as the connection is ending anyway.
// Operations still pending complete as aborted in a later poll, where the done test makes them
// return.
void close_transport(Conn &c)
{
    beast::error_code ec;
    if (c.acceptor)
        c.acceptor->close(ec);
    if (c.retry_timer)
        c.retry_timer->cancel();
    if (c.deadline)
        c.deadline->cancel();
    if (c.resolver)
        c.resolver->cancel();
    if (c.stream)
        c.stream->close();
    if (c.ws)
        beast::get_lowest_layer(*c.ws).close();
}

// Ends a connection: ERROR (when error is given), then CLOSE, each exactly once.
void finish(ConnPtr c, const std::string *error)
{
    if (c->done)
        return;
    // Set before any event goes out. If the ERROR handler closes the same connection, find no
    // longer returns it and the call yields BNET_ERR_NO_CONN instead of starting a second finish.
    c->done = true;
    if (error) {
        log(1, "connection %llu: %s", static_cast<unsigned long long>(c->id), error->c_str());
        bnet_event ev{};
        ev.kind = BNET_EV_ERROR;
        ev.error = error->c_str();
        emit(c, ev);
    }
    close_transport(*c);
    c->queue.clear();
    c->queued = 0;
    // Removed before CLOSE is delivered, so the handler already sees a bnet_mgr_conn_count without
    // this connection. The parameter c is a copy of the shared pointer and keeps the object alive
    // although the table has let go of it.
    c->mgr->conns.erase(c->id);
    emit_kind(c, BNET_EV_CLOSE);
}

void fail(const ConnPtr &c, const std::string &what)
{
    finish(c, &what);
}

// Ends the connection ms from now unless the deadline is moved or cancelled first; a finish
// without an error (what empty) is the normal end of a close handshake.
void arm_deadline(const ConnPtr &c, unsigned ms, const std::string &what)
{
    if (!c->deadline)
        c->deadline.emplace(c->mgr->ioc);
    // Setting a new expiry cancels a wait already pending on this timer; that wait then completes
    // with an error and returns below. Arming twice therefore moves the deadline and does not
    // leave two of them.
    c->deadline->expires_after(std::chrono::milliseconds(ms));
    c->deadline->async_wait([c, what](beast::error_code ec) {
        if (ec || c->done)
            return;
        if (what.empty())
            finish(c, nullptr);
        else
            fail(c, what);
    });
}

// Stops only the connection's own timer. The expiry set on the TCP stream is separate and keeps
// running.
void cancel_deadline(Conn &c)
{
    if (c.deadline)
        c.deadline->cancel();
}

// Errors that mean the other side went away, whether between messages, in the middle of one or by
// a reset. describe gives them one common text, and read_request uses them to decide that no
// answer can be delivered.
bool peer_closed(const beast::error_code &ec)
{
    return ec == http::error::end_of_stream || ec == http::error::partial_message || ec == asio::error::eof ||
           ec == asio::error::connection_reset || ec == asio::error::broken_pipe;
}

// Turns an error code into the text for the log and the ERROR event. Limit errors name the limit
// of this connection, for example "body larger than the limit of 1048576 bytes" with the default
// of 1 MiB.
std::string describe(const Conn &c, const beast::error_code &ec)
{
    if (ec == beast::error::timeout)
        return "timed out";
    if (ec == http::error::body_limit)
        return "body larger than the limit of " + std::to_string(c.limits.body_limit) + " bytes";
    if (ec == http::error::header_limit)
        return "header larger than the limit of " + std::to_string(c.limits.header_limit) + " bytes";
    if (ec == websocket::error::message_too_big)
        return "message larger than the limit of " + std::to_string(c.limits.ws_message_limit) + " bytes";
    if (peer_closed(ec))
        return "connection closed before the whole message arrived";
    return ec.message();
}

bool ieq(beast::string_view a, const char *b)
{
    return beast::iequals(a, beast::string_view(b));
}

// The entries point into the strings of both vectors, so these must stay alive and unchanged until
// the event has been delivered. values needs at least as many elements as names, which
// collect_headers ensures by adding to both for each field.
std::vector<bnet_header> header_view(const std::vector<std::string> &names, const std::vector<std::string> &values)
{
    std::vector<bnet_header> out(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        out[i] = bnet_header{names[i].c_str(), values[i].c_str()};
    return out;
}

// Copies every field in order, with a repeated name giving one entry each time. The copies are
// needed because Beast hands out views with a length, while the event promises C strings.
template <class Fields>
void collect_headers(const Fields &fields, std::vector<std::string> &names, std::vector<std::string> &values)
{
    for (const auto &f : fields) {
        names.emplace_back(f.name_string());
        values.emplace_back(f.value());
    }
}

bool reserved(const char *name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (ieq(name, n))
            return true;
    return false;
}

// Checks the caller's headers before anything is built from them and stops at the first bad one. A
// null array is accepted when n is 0. why is written for BNET_ERR_HEADER but left as it was for
// BNET_ERR_ARG.
int check_headers(const bnet_header *headers, size_t n, std::initializer_list<const char *> forbidden, std::string *why)
{
    if (n && !headers)
        return BNET_ERR_ARG;
    for (size_t i = 0; i < n; ++i) {
        if (!bnet_header_ok(headers[i].name, headers[i].value)) {
            *why = "header refused: name not a token or value holding CR, LF or control bytes";
            return BNET_ERR_HEADER;
        }
        if (reserved(headers[i].name, forbidden)) {
            *why = std::string("header ") + headers[i].name + " is set by the network layer";
            return BNET_ERR_HEADER;
        }
    }
    return BNET_OK;
}

// ---------------------------------------------------------------- WebSocket output

void ws_start_close(const ConnPtr &c)
{
    // Set before the close starts, so a bnet_ws_send made while it is under way is refused. The
    // close completion, the pending read and the deadline may all try to end the connection; the
    // first one wins and the others find done set.
    c->ws_closing = true;
    // The stream keeps waiting for the peer's answer and its end of TCP; this bounds both.
    if (c->limits.timeout_ms)
        arm_deadline(c, c->limits.timeout_ms, "");
    c->ws->async_close(websocket::close_code::normal, [c](beast::error_code) {
        if (!c->done)
            finish(c, nullptr);
    });
}

// Sends the queue one message at a time, since a Beast WebSocket stream allows a single write in
// progress. The completion calls this function again, so three queued messages go out as three
// writes in a row. Calls made while a write runs return at once, and a requested close starts when
// the queue has run empty.
void ws_pump(const ConnPtr &c)
{
    if (c->done || c->writing || !c->ws_open)
        return;
    if (c->queue.empty()) {
        if (c->close_when_sent && !c->ws_closing)
            ws_start_close(c);
        return;
    }
    // Taken out of the queue before the write starts, so the buffer handed to async_write does not
    // depend on the deque and a replacement key no longer finds this message.
    c->inflight = std::move(c->queue.front());
    c->queue.pop_front();
    c->writing = true;
    // The text or binary mode belongs to the stream, not to the message, so it has to be set anew
    // before each write.
    c->ws->binary(c->inflight.binary);
    c->ws->async_write(asio::buffer(c->inflight.data), [c](beast::error_code ec, size_t) {
        if (c->done)
            return;
        c->writing = false;
        // Taken off whether or not the write worked, while sent grows only on success. A 200-byte
        // message from a server counts 204 here: 4 bytes of header plus the payload.
        c->queued -= c->inflight.wire;
        if (!ec)
            c->sent += c->inflight.wire;
        c->inflight = Frame{};
        if (ec) {
            fail(c, "send failed: " + describe(*c, ec));
            return;
        }
        ws_pump(c);
    });
}

// Keeps one read outstanding for the whole session. The next one starts after the handler has
// returned, so the payload it was given stays unchanged during the call, and a slow handler delays
// further reading.
void ws_read(const ConnPtr &c)
{
    c->ws->async_read(c->buffer, [c](beast::error_code ec, size_t) {
        if (c->done)
            return;
        if (ec) {
            // A close frame, or the peer ending the TCP connection between messages, is a close.
            if (ec == websocket::error::closed || ec == asio::error::eof)
                finish(c, nullptr);
            else
                fail(c, "receive failed: " + describe(*c, ec));
            return;
        }
        // A zero byte after the payload lets handlers treat a text as a C string.
        auto spare = c->buffer.prepare(1);
        // The byte is written but not committed, so size() leaves it out and ev.len is the true
        // payload length. prepare may move the storage, which is why the data pointer is fetched
        // after it and not before.
        static_cast<char *>(spare.data())[0] = '\0';
        bnet_event ev{};
        ev.kind = BNET_EV_WS_MESSAGE;
        ev.data = static_cast<const char *>(c->buffer.data().data());
        ev.len = c->buffer.size();
        ev.binary = c->ws->got_binary() ? 1 : 0;
        emit(c, ev);
        if (c->done)
            return;
        // Empties the buffer before the next read, which would otherwise append its message to
        // this one.
        c->buffer.consume(c->buffer.size());
        ws_read(c);
    });
}

void ws_opened(const ConnPtr &c)
{
    // Set before WS_OPEN is delivered, so the handler can already send from inside that event.
    c->ws_open = true;
    // A peer's close frame ends the session: once our answer had its moment, TCP is closed
    // whether or not the peer closes its end.
    Conn *raw = c.get(); // the stream belongs to the connection, so the callback never outlives it
    // Beast calls this from within a read, so it is installed before the first ws_read. Capturing
    // a shared pointer would make the connection own itself through its own stream and never be
    // freed; shared_from_this gets one just for the moment it is needed.
    c->ws->control_callback([raw](websocket::frame_type kind, beast::string_view) {
        if (kind == websocket::frame_type::close && !raw->done)
            arm_deadline(raw->shared_from_this(), kCloseGraceMs, "");
    });
    emit_kind(c, BNET_EV_WS_OPEN);
    if (c->done)
        return;
    ws_read(c);
    ws_pump(c);
}

// Builds the time-outs for both sides of a WebSocket. A timeout_ms of 0 means no handshake limit,
// but a ws_idle_ms of 0 still selects a default, so the idle check cannot be turned off. With
// 300000 ms a silent peer is pinged after 150000 ms.
websocket::stream_base::timeout ws_timeouts(const Conn &c, bool server)
{
    websocket::stream_base::timeout t{};
    t.handshake_timeout =
        c.limits.timeout_ms ? std::chrono::milliseconds(c.limits.timeout_ms) : websocket::stream_base::none();
    // Pings find a peer that vanished without closing; a silent but live peer answers them.
    const unsigned idle_ms = c.limits.ws_idle_ms ? c.limits.ws_idle_ms : (server ? 300000u : 120000u);
    t.idle_timeout = std::chrono::milliseconds(idle_ms);
    t.keep_alive_pings = true;
    return t;
}

// ---------------------------------------------------------------- clients

void client_read_body(const ConnPtr &c);

// Runs an HTTP exchange as a chain: write the request, read the head, then client_read_body. Each
// step starts in the completion of the one before, and the captured pointer keeps request, parser
// and buffer alive in between.
void client_exchange(const ConnPtr &c)
{
    http::async_write(*c->stream, *c->request, [c](beast::error_code ec, size_t) {
        if (c->done)
            return;
        if (ec) {
            fail(c, "send failed: " + describe(*c, ec));
            return;
        }
        c->response.emplace();
        if (c->request->method() == http::verb::head)
            c->response->skip(true); // the Content-Length of a HEAD answer announces no body
        // The parser takes 32 bits while the limit is a size_t. Without the clamp a limit of 4 GiB
        // + 1 would wrap to 1 byte and refuse every reply.
        c->response->header_limit(static_cast<uint32_t>(std::min<size_t>(c->limits.header_limit, UINT32_MAX)));
        c->response->body_limit(c->limits.body_limit);
        // The head first: this Beast release does not hold a response's Content-Length to the
        // body limit, so it is checked here before any of the body is read.
        http::async_read_header(*c->stream, c->buffer, *c->response, [c](beast::error_code ec2, size_t) {
            if (c->done)
                return;
            if (ec2) {
                fail(c, "reading the reply failed: " + describe(*c, ec2));
                return;
            }
            // Empty when the reply has no Content-Length, for example with chunked encoding. Such
            // a reply passes here, and its size is checked in client_read_body.
            auto length = c->response->content_length();
            if (length && *length > c->limits.body_limit) {
                fail(c, "reading the reply failed: " + describe(*c, http::error::body_limit));
                return;
            }
            client_read_body(c);
        });
    });
}

void client_read_body(const ConnPtr &c)
{
    http::async_read(*c->stream, c->buffer, *c->response, [c](beast::error_code ec2, size_t) {
        if (c->done)
            return;
        // Covers bodies whose length was not announced. It reuses Beast's own limit error, so both
        // cases give the same message.
        if (!ec2 && c->response->get().body().size() > c->limits.body_limit)
            ec2 = http::error::body_limit;
        if (ec2) {
            fail(c, "reading the reply failed: " + describe(*c, ec2));
            return;
        }
        auto &res = c->response->get();
        // These vectors back the header pointers in the event and must stay in scope until emit
        // returns.
        std::vector<std::string> names, values;
        collect_headers(res, names, values);
        auto headers = header_view(names, values);
        bnet_event ev{};
        ev.kind = BNET_EV_HTTP_RESPONSE;
        ev.status = static_cast<int>(res.result_int());
        ev.headers = headers.data();
        ev.header_count = headers.size();
        ev.data = res.body().c_str();
        ev.len = res.body().size();
        emit(c, ev);
        // One connection carries one request, so it ends here whatever the server said about
        // keeping it open. If the handler already closed it, finish returns at once.
        finish(c, nullptr);
    });
}

void client_connected(const ConnPtr &c)
{
    emit_kind(c, BNET_EV_CONNECT);
    if (c->done)
        return;
    if (c->kind == Kind::HttpClient) {
        client_exchange(c);
        return;
    }
    // From here the WebSocket stream owns the socket. The empty stream is then reset, because
    // close_transport, bnet_conn_fd and bnet_conn_peer use whichever of the two members is filled.
    c->ws.emplace(std::move(*c->stream));
    c->stream.reset();
    beast::get_lowest_layer(*c->ws).expires_never(); // the stream's own timeouts take over
    c->ws->set_option(ws_timeouts(*c, false));
    c->ws->read_message_max(c->limits.ws_message_limit);
    auto headers = c->ws_headers;
    // Runs when the handshake request is built, so it holds its own copy of the headers. set
    // replaces a field of the same name: if the caller gave a name twice, the last value is sent.
    // bnet_http_start differs here, as it inserts and keeps both.
    c->ws->set_option(websocket::stream_base::decorator([headers](websocket::request_type &req) {
        for (const auto &h : headers)
            req.set(h.first, h.second);
    }));
    c->ws->async_handshake(c->host_header, c->target, [c](beast::error_code ec) {
        if (c->done)
            return;
        if (ec) {
            fail(c, "WebSocket handshake failed: " + describe(*c, ec));
            return;
        }
        ws_opened(c);
    });
}

// Looks up the host and then connects, both asynchronously, so the function returns before any
// event is delivered. The caller must already have put the connection in the table.
void client_start(const ConnPtr &c)
{
    c->resolver->async_resolve(c->host, c->port, [c](beast::error_code ec, tcp::resolver::results_type results) {
        if (c->done)
            return;
        if (ec) {
            fail(c, "address lookup failed: " + ec.message());
            return;
        }
        // The expiry is a point in time that stays in force for the operations that follow on this
        // stream. With 30000 ms, a connect that takes 5 s leaves an HTTP exchange 25 s for sending
        // and for reading the whole reply.
        if (c->limits.timeout_ms)
            c->stream->expires_after(std::chrono::milliseconds(c->limits.timeout_ms));
        c->stream->async_connect(results, [c](beast::error_code ec2, const tcp::endpoint &) {
            if (c->done)
                return;
            if (ec2) {
                fail(c, "connect failed: " + describe(*c, ec2));
                return;
            }
            set_no_delay(c->stream->socket());
            client_connected(c);
        });
    });
}

// Shared first half of both client starts: checks the URL, fills in host, port and target, and
// creates resolver and stream. Nothing is started or entered in the table, so the caller can still
// give up by dropping the result. On null, why holds the reason.
ConnPtr client_prepare(bnet_mgr *mgr, Kind kind, const char *url, bnet_handler handler, void *user, std::string *why)
{
    bnet_url u;
    if (bnet_url_parse(url, &u) != BNET_OK || (u.websocket != 0) != (kind == Kind::WsClient)) {
        *why = kind == Kind::WsClient ? "URL refused: expected ws://host[:port][/path]"
                                      : "URL refused: expected http://host[:port][/path]";
        return nullptr;
    }
    // Enough for the longest parsed host: 255 characters, two brackets, a colon, five port digits
    // and the terminator make 264.
    char host_header[300];
    if (bnet_url_host_header(&u, host_header, sizeof host_header) != BNET_OK) {
        *why = "URL refused: host too long";
        return nullptr;
    }
    auto c = make_conn(mgr, kind, handler, user);
    c->host = u.host;
    c->port = std::to_string(u.port);
    c->host_header = host_header;
    // A request line needs a path that begins with a slash. No target becomes "/", and a bare
    // query such as "?a=1" becomes "/?a=1".
    c->target = url[u.target_offset] ? std::string(url + u.target_offset) : std::string("/");
    if (c->target[0] == '?')
        c->target.insert(0, "/");
    c->resolver.emplace(mgr->ioc);
    c->stream.emplace(mgr->ioc);
    return c;
}

// ---------------------------------------------------------------- server connections

void read_request(const ConnPtr &c);

// A peer that reads an answer too slowly (or not at all) loses the connection after the time-out.
void bound_write(const ConnPtr &c)
{
    // Ends the wait for the handler's answer that deliver_request may have armed. The stream's own
    // expiry takes over for the write; with a timeout_ms of 0 it stays at "never", as set when the
    // request had been read.
    cancel_deadline(*c);
    if (c->limits.timeout_ms)
        c->stream->expires_after(std::chrono::milliseconds(c->limits.timeout_ms));
}

// Writes a built response and decides what follows. The message is captured by the completion
// because Beast needs it until the write ends. The error text is copied because refuse_request's
// string is gone by then. The connection goes on to the next request only if the message says
// keep-alive, no error is given and no close was asked for.
template <class Message> void write_answer(const ConnPtr &c, std::shared_ptr<Message> msg, const std::string *error)
{
    c->responding = true;
    bound_write(c);
    const bool keep = msg->keep_alive() && !error;
    std::shared_ptr<std::string> err = error ? std::make_shared<std::string>(*error) : nullptr;
    http::async_write(*c->stream, *msg, [c, msg, keep, err](beast::error_code ec, size_t) {
        if (c->done)
            return;
        c->responding = false;
        if (ec) {
            fail(c, "send failed: " + describe(*c, ec));
            return;
        }
        // close_when_sent is tested now and not when the write started, since
        // bnet_conn_close_after_send may have been called while the answer was on its way.
        if (keep && !c->close_when_sent) {
            read_request(c);
            return;
        }
        beast::error_code ignored;
        // Ends our sending direction first, so the peer sees an orderly end of stream after the
        // last byte of the answer.
        c->stream->socket().shutdown(tcp::socket::shutdown_send, ignored);
        finish(c, err.get());
    });
}

std::shared_ptr<http::response<http::string_body>> text_answer(const Conn &c, unsigned status, const char *text)
{
    auto res = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(status), 11);
    res->set(http::field::content_type, "text/plain");
    res->keep_alive(c.pending.keep_alive());
    res->body() = text;
    // Derives Content-Length from the body, so it has to come after the body is set.
    res->prepare_payload();
    return res;
}

// Answers a request that could not be read, then closes with the reason as the ERROR.
void refuse_request(const ConnPtr &c, unsigned status, const char *text, const std::string &why)
{
    auto res = text_answer(*c, status, text);
    // The request was not read to its end, so the position of a following one in the byte stream
    // is unknown. This overrides the keep-alive value that text_answer took from pending, which is
    // not the refused request.
    res->keep_alive(false);
    write_answer(c, res, &why);
}

void deliver_request(const ConnPtr &c)
{
    // Set before the event, so the handler may answer from inside it. An answer clears it again,
    // and the test after emit then arms no deadline.
    c->awaiting = true;
    // Names, values, method and target are local copies that serve the event pointers and vanish
    // on return. Later answers work from c->pending instead.
    std::vector<std::string> names, values;
    collect_headers(c->pending, names, values);
    auto headers = header_view(names, values);
    std::string method(c->pending.method_string());
    std::string target(c->pending.target());
    bnet_event ev{};
    ev.kind = BNET_EV_HTTP_REQUEST;
    ev.method = method.c_str();
    ev.target = target.c_str();
    ev.headers = headers.data();
    ev.header_count = headers.size();
    ev.data = c->pending.body().c_str();
    ev.len = c->pending.body().size();
    emit(c, ev);
    // Nothing reads the connection while its answer is awaited, so a handler that never answers
    // would hold the descriptor for good.
    if (!c->done && c->awaiting && c->limits.timeout_ms)
        arm_deadline(c, c->limits.timeout_ms, "no answer to the request within the time-out");
}

void read_request(const ConnPtr &c)
{
    // A parser handles one message, so each request on the connection gets a new one, with its
    // limits set again. Bytes already in the buffer are parsed first.
    c->request_parser.emplace();
    c->request_parser->header_limit(static_cast<uint32_t>(std::min<size_t>(c->limits.header_limit, UINT32_MAX)));
    c->request_parser->body_limit(c->limits.body_limit);
    // Starts as soon as the previous answer is out, so it also bounds how long a connection may
    // sit idle before its next request.
    if (c->limits.timeout_ms)
        c->stream->expires_after(std::chrono::milliseconds(c->limits.timeout_ms));
    http::async_read(*c->stream, c->buffer, *c->request_parser, [c](beast::error_code ec, size_t) {
        if (c->done)
            return;
        if (ec) {
            // A peer that leaves before sending any byte of a request is a normal end, without an
            // ERROR. One that leaves halfway gives partial_message and is reported below. Size and
            // syntax errors can still be answered; after a time-out or a closed connection there
            // is no one to answer.
            if (ec == http::error::end_of_stream || ec == asio::error::eof || ec == asio::error::connection_reset)
                finish(c, nullptr); // the peer is done with the connection
            else if (ec == http::error::body_limit)
                refuse_request(c, 413, "Request body too large", "request refused: " + describe(*c, ec));
            else if (ec == http::error::header_limit)
                refuse_request(c, 431, "Request header too large", "request refused: " + describe(*c, ec));
            else if (ec == beast::error::timeout || peer_closed(ec))
                fail(c, "reading the request failed: " + describe(*c, ec));
            else
                refuse_request(c, 400, "Bad request", "request refused: " + describe(*c, ec));
            return;
        }
        // Waiting for the handler is bounded by the connection's deadline instead, so the stream's
        // expiry must not run on meanwhile.
        c->stream->expires_never();
        c->pending = c->request_parser->release();
        deliver_request(c);
    });
}

void accept_next(const ConnPtr &l);

void accepted(const ConnPtr &l, tcp::socket socket)
{
    set_no_delay(socket);
    auto c = make_conn(l->mgr, Kind::Server, l->handler, l->user);
    c->listener = l->id;
    c->limits = l->limits; // connections keep the limits their listener was made with
    c->stream.emplace(std::move(socket));
    // Entered before ACCEPT is delivered, so the handler can already use the id, for instance with
    // bnet_conn_peer or to close it. A connection closed there is not read from.
    l->mgr->conns[c->id] = c;
    emit_kind(c, BNET_EV_ACCEPT);
    if (!c->done)
        read_request(c);
}

// Keeps one accept outstanding and renews it after every connection. If the ACCEPT handler closes
// the listener, the renewed accept fails on the closed acceptor and returns at the done test.
void accept_next(const ConnPtr &l)
{
    l->acceptor->async_accept(l->mgr->ioc, [l](beast::error_code ec, tcp::socket socket) {
        if (l->done)
            return;
        if (ec) {
            // Out of descriptors and the like: try again shortly instead of spinning.
            log(1, "accept failed: %s", ec.message().c_str());
            l->retry_timer->expires_after(std::chrono::milliseconds(100));
            // The timer's error is not looked at: the wait is cancelled when the listener is
            // closed, and then done stops the loop.
            l->retry_timer->async_wait([l](beast::error_code) {
                if (!l->done)
                    accept_next(l);
            });
            return;
        }
        accepted(l, std::move(socket));
        accept_next(l);
    });
}

const char *mime_type(const std::string &path)
{
    static const std::pair<const char *, const char *> types[] = {
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".css", "text/css"},
        {".js", "text/javascript"},
        {".json", "application/json"},
        {".txt", "text/plain; charset=utf-8"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".wasm", "application/wasm"},
        {".woff2", "font/woff2"},
    };
    size_t dot = path.rfind('.');
    // The dot must lie in the last path part. In "/a.b/readme" the last dot is followed by a
    // slash, so the name has no extension and gets the general type. The comparison ignores case,
    // so ".PNG" is found as well.
    if (dot != std::string::npos && path.find('/', dot) == std::string::npos) {
        std::string ext = path.substr(dot);
        for (const auto &t : types)
            if (ieq(ext, t.first))
                return t.second;
    }
    return "application/octet-stream";
}

int answer_file(const ConnPtr &c, const std::string &path, const char *content_type)
{
    std::error_code fec;
    beast::error_code ec;
    http::file_body::value_type body;
    // Tested first because opening alone would not tell a folder or a device from a file. Anything
    // else takes the same path as a missing file and gets 404.
    if (std::filesystem::is_regular_file(path, fec))
        body.open(path.c_str(), beast::file_mode::scan, ec);
    else
        ec = beast::errc::make_error_code(beast::errc::no_such_file_or_directory);
    // The request counts as answered from here on, with the file or with 404, so a second answer
    // is refused with BNET_ERR_STATE.
    c->awaiting = false;
    if (ec) {
        write_answer(c, text_answer(*c, 404, "Not found"), nullptr);
        return BNET_OK;
    }
    // Read before the body is moved into the response, where this variable no longer describes the
    // open file.
    const auto size = body.size();
    if (c->pending.method() == http::verb::head) {
        // Headers only: a body after a HEAD answer would be read as the next response.
        auto head = std::make_shared<http::response<http::empty_body>>(http::status::ok, 11);
        head->set(http::field::content_type, content_type ? content_type : mime_type(path));
        head->content_length(size);
        head->keep_alive(c->pending.keep_alive());
        write_answer(c, head, nullptr);
        return BNET_OK;
    }
    auto res = std::make_shared<http::response<http::file_body>>(
        std::piecewise_construct, std::make_tuple(std::move(body)), std::make_tuple(http::status::ok, 11));
    res->set(http::field::content_type, content_type ? content_type : mime_type(path));
    res->content_length(size);
    res->keep_alive(c->pending.keep_alive());
    write_answer(c, res, nullptr);
    return BNET_OK;
}

// Percent-decodes a request path; false for a malformed escape or a zero byte.
bool url_decode(beast::string_view in, std::string &out)
{
    // Decodes once only: "%41" gives 4 * 16 + 1 = 65, the letter A, while "%252e" becomes the
    // literal text "%2e". A plus sign stays a plus sign. On false, out may hold a partial result.
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char ch = in[i];
        if (ch == '%') {
            auto hex = [](char h) -> int {
                if (h >= '0' && h <= '9')
                    return h - '0';
                if (h >= 'a' && h <= 'f')
                    return h - 'a' + 10;
                if (h >= 'A' && h <= 'F')
                    return h - 'A' + 10;
                return -1;
            };
            // Both digits must exist. For "%4" the index is 0 and the size 2, so it is refused;
            // "%41" with size 3 passes.
            if (i + 2 >= in.size())
                return false;
            int hi = hex(in[i + 1]), lo = hex(in[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            ch = static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        if (ch == '\0')
            return false;
        out.push_back(ch);
    }
    return true;
}

// A path part starting with "." or a project file (".tarn", the generated script that holds the
// password, the configuration files) is never served from a web root.
bool hidden_or_private(const std::string &path)
{
    static const char *const private_names[] = {"project.lua", "user_permissions.json", "alarm_config.json",
                                                "screensaver_config.json"};
    size_t start = 0;
    // Walks the path part by part. "a/.b/c" gives "a", then ".b", which ends it with true. Empty
    // parts from double or trailing slashes match nothing.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (!part.empty() && part[0] == '.')
            return true;
        // The length test comes first because the subtraction would wrap for shorter names. Case
        // is ignored, so "x.TARN" is caught too.
        if (part.size() >= 5 && ieq(beast::string_view(part).substr(part.size() - 5), ".tarn"))
            return true;
        for (const char *name : private_names)
            if (ieq(part, name))
                return true;
        start = end + 1;
    }
    return false;
}

// Compares canonical paths as text and requires a slash right after the base. With base
// "/srv/www", the path "/srv/www2/x" shares the first 8 characters but has a 2 next, so it is
// outside. The base itself does not count as inside.
bool inside(const std::filesystem::path &base, const std::filesystem::path &p)
{
    const std::string b = base.string(), s = p.string();
    return s.size() > b.size() && s.compare(0, b.size(), b) == 0 && s[b.size()] == '/';
}

// Common entry of the functions that answer a request. It returns the connection exactly when *rc
// is BNET_OK. Because awaiting is cleared by the first answer, a second one gets BNET_ERR_STATE,
// and so does a client connection or a listener.
ConnPtr waiting_request(bnet_mgr *mgr, bnet_conn conn, int *rc)
{
    ConnPtr c = find(mgr, conn);
    *rc = BNET_OK;
    if (!c)
        *rc = mgr ? BNET_ERR_NO_CONN : BNET_ERR_ARG;
    else if (c->kind != Kind::Server || !c->awaiting)
        *rc = BNET_ERR_STATE;
    return *rc == BNET_OK ? c : nullptr;
}

// Keeps C++ exceptions from crossing the C interface: they are logged and turned into on_error.
// Nothing is undone, so whatever f changed before it threw stays changed.
template <class F> auto guarded(F &&f, decltype(f()) on_error) -> decltype(f())
{
    try {
        return f();
    } catch (const std::exception &e) {
        log(1, "internal failure: %s", e.what());
    } catch (...) {
        log(1, "internal failure");
    }
    return on_error;
}

} // namespace

// ---------------------------------------------------------------- C API

extern "C" const char *bnet_event_header(const bnet_event *ev, const char *name)
{
    if (!ev || !name)
        return nullptr;
    // The first match wins; further headers of the same name can be found only by walking the
    // array.
    for (size_t i = 0; i < ev->header_count; ++i)
        if (ieq(ev->headers[i].name, name))
            return ev->headers[i].value;
    return nullptr;
}

extern "C" void bnet_limits_default(bnet_limits *out)
{
    if (!out)
        return;
    out->header_limit = 16 * 1024;
    out->body_limit = 1024 * 1024;
    out->ws_message_limit = 1024 * 1024;
    out->send_queue_limit = 8 * 1024 * 1024;
    out->timeout_ms = 30000;
    // Left at 0 because the default depends on the side; ws_timeouts picks it when the WebSocket
    // is set up.
    out->ws_idle_ms = 0;
}

extern "C" bnet_mgr *bnet_mgr_create(void)
{
    return guarded(
        []() -> bnet_mgr * {
            auto *mgr = new bnet_mgr;
            bnet_limits_default(&mgr->limits);
            return mgr;
        },
        static_cast<bnet_mgr *>(nullptr));
}

extern "C" void bnet_mgr_free(bnet_mgr *mgr)
{
    if (!mgr)
        return;
    guarded(
        [mgr]() -> int {
            // finish erases each connection from the table, so the loop that calls it runs over
            // this copy. CLOSE handlers run inside that loop, while the manager is still whole.
            std::vector<ConnPtr> all;
            for (auto &entry : mgr->conns)
                all.push_back(entry.second);
            for (auto &c : all)
                finish(c, nullptr);
            all.clear();
            // With the guard gone and the context restarted, the poll runs what was cancelled. The
            // completions return at the done test and release their connections. This must come
            // before the delete, because those objects use the io_context.
            mgr->guard.reset();
            mgr->ioc.restart();
            mgr->ioc.poll(); // aborted operations run and release their connections
            return 0;
        },
        0);
    delete mgr;
}

extern "C" int bnet_mgr_set_limits(bnet_mgr *mgr, const bnet_limits *limits)
{
    // Each size limit must be above zero. The two times are not checked, since 0 has a meaning for
    // both.
    if (!mgr || !limits || !limits->header_limit || !limits->body_limit || !limits->ws_message_limit ||
        !limits->send_queue_limit)
        return BNET_ERR_ARG;
    mgr->limits = *limits;
    return BNET_OK;
}

extern "C" int bnet_mgr_poll(bnet_mgr *mgr, int timeout_ms)
{
    if (!mgr)
        return BNET_ERR_ARG;
    if (mgr->polling)
        return BNET_ERR_RECURSIVE;
    // guarded catches whatever a handler throws, so the reset below is reached in that case too
    // and the manager can be polled again. The poll then reports 0.
    mgr->polling = true;
    size_t n = guarded(
        [&]() -> size_t {
            size_t ran = 0;
            // Runs ready work without waiting. The count includes internal steps such as a
            // finished write, so it can be higher than the number of events delivered.
            while (ran < kMaxHandlersPerPoll && mgr->ioc.poll_one())
                ++ran;
            // Waits only if nothing was ready. With 50 ms and work arriving after 20 ms, the wait
            // ends at 20 ms, that handler runs, and the loop takes whatever else has become ready.
            if (ran == 0 && timeout_ms > 0) {
                ran = mgr->ioc.run_one_for(std::chrono::milliseconds(timeout_ms));
                while (ran && ran < kMaxHandlersPerPoll && mgr->ioc.poll_one())
                    ++ran;
            }
            return ran;
        },
        size_t(0));
    mgr->polling = false;
    return static_cast<int>(n);
}

extern "C" size_t bnet_mgr_conn_count(bnet_mgr *mgr)
{
    return mgr ? mgr->conns.size() : 0;
}

extern "C" int bnet_conn_alive(bnet_mgr *mgr, bnet_conn conn)
{
    return find(mgr, conn) ? 1 : 0;
}

extern "C" int bnet_conn_fd(bnet_mgr *mgr, bnet_conn conn)
{
    ConnPtr c = find(mgr, conn);
    if (!c)
        return -1;
    if (c->acceptor && c->acceptor->is_open())
        return static_cast<int>(c->acceptor->native_handle());
    if (c->stream)
        return static_cast<int>(c->stream->socket().native_handle());
    if (c->ws)
        return static_cast<int>(beast::get_lowest_layer(*c->ws).socket().native_handle());
    return -1;
}

// Checks the arguments, prepares the connection, builds the request and starts the lookup. Events
// come only from a later poll or close, so the caller has the id before the first one arrives.
extern "C" bnet_conn bnet_http_start(bnet_mgr *mgr, const bnet_http_request *req, bnet_handler handler, void *user,
                                     char *err, size_t err_cap)
{
    if (!mgr || !req || !req->url || !req->method || (req->body_len && !req->body)) {
        set_err(err, err_cap, "bad argument");
        return 0;
    }
    return guarded(
        [&]() -> bnet_conn {
            std::string why;
            // A method must follow the same token rule as a header name, so the header check is
            // used with an empty value.
            if (!bnet_header_ok(req->method, "")) {
                set_err(err, err_cap, "method refused: not a token");
                return 0;
            }
            if (check_headers(req->headers, req->header_count, {"host", "content-length", "transfer-encoding"}, &why) !=
                BNET_OK) {
                set_err(err, err_cap, why);
                return 0;
            }
            ConnPtr c = client_prepare(mgr, Kind::HttpClient, req->url, handler, user, &why);
            if (!c) {
                set_err(err, err_cap, why);
                return 0;
            }
            auto r = std::make_shared<http::request<http::string_body>>();
            r->method_string(req->method);
            r->target(c->target);
            r->version(11);
            r->set(http::field::host, c->host_header);
            bool has_connection = false;
            for (size_t i = 0; i < req->header_count; ++i) {
                // insert keeps repeated names as separate fields, where set would leave only the
                // last.
                r->insert(beast::string_view(req->headers[i].name), req->headers[i].value);
                has_connection = has_connection || ieq(req->headers[i].name, "connection");
            }
            if (!has_connection)
                r->set(http::field::connection, "close"); // one request per connection
            r->body().assign(static_cast<const char *>(req->body ? req->body : ""), req->body_len);
            // A POST without a body still says "Content-Length: 0", so the server does not have to
            // guess whether one follows; a GET without a body says nothing.
            if (req->body_len || ieq(req->method, "POST") || ieq(req->method, "PUT") || ieq(req->method, "PATCH"))
                r->content_length(req->body_len);
            c->request = r;
            mgr->conns[c->id] = c;
            log(2, "HTTP %s %s", req->method, bnet_detail::redact_url(req->url).c_str());
            client_start(c);
            return c->id;
        },
        bnet_conn(0));
}

// Same course as bnet_http_start, with a longer list of refused headers: those that the handshake
// itself has to set.
extern "C" bnet_conn bnet_ws_connect(bnet_mgr *mgr, const char *url, const bnet_header *headers, size_t header_count,
                                     bnet_handler handler, void *user, char *err, size_t err_cap)
{
    if (!mgr || !url) {
        set_err(err, err_cap, "bad argument");
        return 0;
    }
    return guarded(
        [&]() -> bnet_conn {
            std::string why;
            if (check_headers(headers, header_count,
                              {"host", "upgrade", "connection", "sec-websocket-key", "sec-websocket-version",
                               "content-length", "transfer-encoding"},
                              &why) != BNET_OK) {
                set_err(err, err_cap, why);
                return 0;
            }
            ConnPtr c = client_prepare(mgr, Kind::WsClient, url, handler, user, &why);
            if (!c) {
                set_err(err, err_cap, why);
                return 0;
            }
            for (size_t i = 0; i < header_count; ++i)
                c->ws_headers.emplace_back(headers[i].name, headers[i].value);
            mgr->conns[c->id] = c;
            log(2, "WebSocket %s", bnet_detail::redact_url(url).c_str());
            client_start(c);
            return c->id;
        },
        bnet_conn(0));
}

extern "C" bnet_conn bnet_http_listen(bnet_mgr *mgr, const char *address, uint16_t port, bnet_handler handler,
                                      void *user, uint16_t *bound_port, char *err, size_t err_cap)
{
    if (!mgr || !address) {
        set_err(err, err_cap, "bad argument");
        return 0;
    }
    return guarded(
        [&]() -> bnet_conn {
            beast::error_code ec;
            // Takes address literals only; a host name is refused here because no lookup is made.
            auto addr = asio::ip::make_address(address, ec);
            if (ec) {
                set_err(err, err_cap, std::string("listen address refused: ") + ec.message());
                return 0;
            }
            auto l = make_conn(mgr, Kind::Listener, handler, user);
            l->acceptor.emplace(mgr->ioc);
            l->retry_timer.emplace(mgr->ioc);
            tcp::endpoint ep(addr, port);
            // Each further step runs only if the ones before succeeded, so ec keeps the first
            // failure for the message. On failure the listener is dropped before it enters the
            // table, which closes the socket without a CLOSE event.
            l->acceptor->open(ep.protocol(), ec);
            if (!ec)
                l->acceptor->set_option(asio::socket_base::reuse_address(true), ec);
            if (!ec)
                l->acceptor->bind(ep, ec);
            if (!ec)
                l->acceptor->listen(asio::socket_base::max_listen_connections, ec);
            if (ec) {
                set_err(err, err_cap, "listen failed on port " + std::to_string(port) + ": " + ec.message());
                return 0;
            }
            // Asks the socket and not the argument, because with port 0 the system chose the
            // number during bind.
            if (bound_port)
                *bound_port = l->acceptor->local_endpoint().port();
            mgr->conns[l->id] = l;
            accept_next(l);
            return l->id;
        },
        bnet_conn(0));
}

extern "C" int bnet_http_reply(bnet_mgr *mgr, bnet_conn conn, int status, const bnet_header *headers,
                               size_t header_count, const void *body, size_t body_len)
{
    int rc;
    ConnPtr c = waiting_request(mgr, conn, &rc);
    if (!c)
        return rc;
    if (status < 100 || status > 999 || (body_len && !body))
        return BNET_ERR_ARG;
    std::string why;
    if ((rc = check_headers(headers, header_count, {"content-length", "transfer-encoding"}, &why)) != BNET_OK)
        return rc;
    return guarded(
        [&]() -> int {
            auto res = std::make_shared<http::response<http::string_body>>();
            res->result(static_cast<unsigned>(status));
            res->version(11);
            for (size_t i = 0; i < header_count; ++i)
                res->insert(beast::string_view(headers[i].name), headers[i].value);
            // Comes after the caller's headers, so the peer's wish decides about keep-alive even
            // if a Connection header was given.
            res->keep_alive(c->pending.keep_alive());
            c->awaiting = false;
            // A HEAD answer states the length a GET would have had, for example 12 for a 12-byte
            // body, but sends no body. The header part is moved into a message type without one.
            if (c->pending.method() == http::verb::head) {
                http::response<http::empty_body> head(std::move(res->base()));
                head.content_length(body_len);
                write_answer(c, std::make_shared<http::response<http::empty_body>>(std::move(head)), nullptr);
                return BNET_OK;
            }
            res->body().assign(static_cast<const char *>(body ? body : ""), body_len);
            res->prepare_payload();
            write_answer(c, res, nullptr);
            return BNET_OK;
        },
        int(BNET_ERR_ARG));
}

extern "C" int bnet_http_reply_raw(bnet_mgr *mgr, bnet_conn conn, const void *bytes, size_t len)
{
    int rc;
    ConnPtr c = waiting_request(mgr, conn, &rc);
    if (!c)
        return rc;
    if (len && !bytes)
        return BNET_ERR_ARG;
    return guarded(
        [&]() -> int {
            c->awaiting = false;
            c->responding = true;
            bound_write(c);
            // Copied because the write finishes in a later poll, when the caller's memory may be
            // gone. The completion holds the copy until then.
            auto data = std::make_shared<std::string>(static_cast<const char *>(bytes ? bytes : ""), len);
            asio::async_write(*c->stream, asio::buffer(*data), [c, data](beast::error_code ec, size_t) {
                if (c->done)
                    return;
                c->responding = false;
                if (ec) {
                    fail(c, "send failed: " + describe(*c, ec));
                    return;
                }
                beast::error_code ignored;
                c->stream->socket().shutdown(tcp::socket::shutdown_send, ignored);
                finish(c, nullptr);
            });
            return BNET_OK;
        },
        int(BNET_ERR_ARG));
}

// Opens the path exactly as given; keeping requests within a folder is the work of
// bnet_http_serve_dir. A refused argument leaves the request waiting, so it can still be answered.
extern "C" int bnet_http_serve_file(bnet_mgr *mgr, bnet_conn conn, const char *path, const char *content_type)
{
    int rc;
    ConnPtr c = waiting_request(mgr, conn, &rc);
    if (!c)
        return rc;
    if (!path)
        return BNET_ERR_ARG;
    if (content_type && !bnet_header_ok("Content-Type", content_type))
        return BNET_ERR_HEADER;
    return guarded([&]() -> int { return answer_file(c, path, content_type); }, BNET_ERR_ARG);
}

extern "C" int bnet_http_resolve_served_path(const char *root, const char *target, char *out, size_t cap)
{
    if (!root || !*root || !target || !out || !cap)
        return BNET_ERR_ARG;
    *out = '\0';
    return guarded(
        [&]() -> int {
            const beast::string_view whole(target);
            // The query is cut off before decoding, so an escaped question mark ("%3F") stays part
            // of the file name.
            const beast::string_view path = whole.substr(0, whole.find('?'));
            std::string decoded;
            bool ok = url_decode(path, decoded);
            // Any form that could step out of the root is refused, whatever the file system would make of it.
            if (ok && (decoded.rfind("~", 0) == 0 || decoded.rfind("..", 0) == 0 ||
                       decoded.find("/..") != std::string::npos || decoded.find("\\..") != std::string::npos))
                ok = false;
            if (!ok)
                return 400;
            std::error_code fec;
            // Resolves links in the root, so that it can be compared with the resolved file path
            // further down. It fails for a root that does not exist.
            const std::filesystem::path base = std::filesystem::canonical(root, fec);
            if (fec || base == base.root_path())
                return int(BNET_ERR_ARG); // no root, or the whole file system
            std::string full = base.string();
            if (decoded.empty() || decoded[0] != '/')
                full += '/';
            full += decoded;
            // "/docs/" and "/docs", when docs is a folder, both lead to docs/index.html. Without
            // that file the canonical call below fails and the answer is 404.
            if (full.back() == '/')
                full += "index.html";
            else if (std::filesystem::is_directory(full, fec))
                full += "/index.html";
            // Served: regular files that resolve inside the root, through no hidden part, and
            // none of the project's own files; listings never.
            const std::filesystem::path resolved = std::filesystem::canonical(full, fec);
            // Both the requested and the resolved path are tested. A link with a harmless name
            // that points to a hidden file is caught by the second test, a hidden name that points
            // to a harmless file by the first.
            if (fec || hidden_or_private(decoded) || !inside(base, resolved) ||
                hidden_or_private(resolved.lexically_relative(base).generic_string()) ||
                !std::filesystem::is_regular_file(resolved, fec))
                return 404;
            const std::string found = resolved.string();
            // The terminator needs a place too: a buffer of 10 holds a path of at most 9
            // characters.
            if (found.size() >= cap)
                return 404;
            std::memcpy(out, found.c_str(), found.size() + 1);
            return 200;
        },
        int(BNET_ERR_ARG));
}

extern "C" int bnet_http_serve_dir(bnet_mgr *mgr, bnet_conn conn, const char *root)
{
    int rc;
    ConnPtr c = waiting_request(mgr, conn, &rc);
    if (!c)
        return rc;
    if (!root || !*root)
        return BNET_ERR_ARG;
    const std::string target(c->pending.target());
    std::string found(PATH_MAX, '\0');
    const int status = bnet_http_resolve_served_path(root, target.c_str(), &found[0], found.size());
    // The root was unusable and nothing has been sent. The request is still waiting, so the caller
    // can answer it in another way.
    if (status < 0)
        return status;
    if (status != 200) {
        c->awaiting = false;
        write_answer(c, text_answer(*c, status, status == 400 ? "Invalid path" : "Not found"), nullptr);
        return BNET_OK;
    }
    // Cuts the buffer to the path written into it; otherwise the string would carry its filling of
    // zero bytes along.
    found.resize(std::strlen(found.c_str()));
    return guarded([&]() -> int { return answer_file(c, found, nullptr); }, int(BNET_ERR_ARG));
}

extern "C" int bnet_ws_upgrade(bnet_mgr *mgr, bnet_conn conn)
{
    int rc;
    ConnPtr c = waiting_request(mgr, conn, &rc);
    if (!c)
        return rc;
    // Returns before anything is changed, so a request that is no handshake can still get an
    // ordinary answer.
    if (!websocket::is_upgrade(c->pending))
        return BNET_ERR_STATE;
    return guarded(
        [&]() -> int {
            c->awaiting = false;
            cancel_deadline(*c); // the handshake time-out takes over
            c->ws.emplace(std::move(*c->stream));
            c->stream.reset();
            beast::get_lowest_layer(*c->ws).expires_never();
            c->ws->set_option(ws_timeouts(*c, true));
            c->ws->read_message_max(c->limits.ws_message_limit);
            // The handshake request was already read from the socket by read_request, so it is
            // handed over in parsed form. It lives in the connection and stays valid until the
            // completion.
            c->ws->async_accept(c->pending, [c](beast::error_code ec) {
                if (c->done)
                    return;
                if (ec) {
                    fail(c, "WebSocket handshake failed: " + describe(*c, ec));
                    return;
                }
                ws_opened(c);
            });
            return BNET_OK;
        },
        int(BNET_ERR_ARG));
}

extern "C" size_t bnet_ws_frame_size(size_t len, int masked)
{
    // The length field grows in steps: 125 bytes make a frame of 127, 126 make 130, and 65536 make
    // 65546. A masked frame has 4 bytes more.
    size_t header = len < 126 ? 2 : len < 65536 ? 4 : 10;
    return header + (masked ? 4 : 0) + len;
}

extern "C" int64_t bnet_ws_send(bnet_mgr *mgr, bnet_conn conn, const void *data, size_t len, int binary,
                                uint32_t replace_key)
{
    ConnPtr c = find(mgr, conn);
    if (!c)
        return mgr ? BNET_ERR_NO_CONN : BNET_ERR_ARG;
    if (len && !data)
        return BNET_ERR_ARG;
    // Sending is possible from WS_OPEN until a close is requested. After that a new message could
    // keep the queue from running empty and so hold up the close.
    if (!c->ws || !c->ws_open || c->ws_closing || c->close_when_sent)
        return BNET_ERR_STATE;
    return guarded(
        [&]() -> int64_t {
            const size_t wire = bnet_ws_frame_size(len, c->kind == Kind::WsClient);
            const char *bytes = static_cast<const char *>(data ? data : "");
            // A waiting message with the same key is overwritten where it stands and keeps its
            // turn. No ws_pump call is needed, because a message waits in the queue only while
            // another is being written.
            if (replace_key) {
                for (auto &f : c->queue) {
                    if (f.key != replace_key)
                        continue;
                    // With 1000 bytes queued, an old frame of 204 and a new one of 104, the total
                    // becomes 900. If the limit would be passed, the old message stays queued
                    // unchanged.
                    const size_t after = c->queued - f.wire + wire;
                    if (after > c->limits.send_queue_limit)
                        return BNET_ERR_BACKLOG;
                    f.data.assign(bytes, len);
                    f.binary = binary != 0;
                    f.wire = wire;
                    c->queued = after;
                    return static_cast<int64_t>(wire);
                }
            }
            // Written as a subtraction so that adding two large sizes cannot overflow; the first
            // test keeps the difference from going below zero. With the default limit of 8388608,
            // a frame of 204 bytes fits while at most 8388404 are queued.
            if (wire > c->limits.send_queue_limit || c->queued > c->limits.send_queue_limit - wire)
                return BNET_ERR_BACKLOG;
            Frame f;
            f.data.assign(bytes, len);
            f.binary = binary != 0;
            f.key = replace_key;
            f.wire = wire;
            c->queue.push_back(std::move(f));
            // Counted before ws_pump, which may move the frame to inflight at once; its completion
            // takes the same amount off again.
            c->queued += wire;
            ws_pump(c);
            return static_cast<int64_t>(wire);
        },
        int64_t(BNET_ERR_ARG));
}

extern "C" size_t bnet_conn_queued(bnet_mgr *mgr, bnet_conn conn)
{
    ConnPtr c = find(mgr, conn);
    return c ? c->queued : 0;
}

extern "C" uint64_t bnet_conn_sent(bnet_mgr *mgr, bnet_conn conn)
{
    ConnPtr c = find(mgr, conn);
    return c ? c->sent : 0;
}

extern "C" int bnet_conn_close(bnet_mgr *mgr, bnet_conn conn)
{
    ConnPtr c = find(mgr, conn);
    if (!c)
        return mgr ? BNET_ERR_NO_CONN : BNET_ERR_ARG;
    guarded(
        [&]() -> int {
            finish(c, nullptr);
            return 0;
        },
        0);
    return BNET_OK;
}

extern "C" int bnet_conn_close_after_send(bnet_mgr *mgr, bnet_conn conn)
{
    ConnPtr c = find(mgr, conn);
    if (!c)
        return mgr ? BNET_ERR_NO_CONN : BNET_ERR_ARG;
    return guarded(
        [&]() -> int {
            // Set first because ws_pump and the completion of write_answer test it. An open
            // WebSocket closes once its queue is empty, a connection writing an answer closes
            // after it, and one with nothing to send closes right here.
            c->close_when_sent = true;
            if (c->ws && c->ws_open)
                ws_pump(c);
            else if (!c->responding)
                finish(c, nullptr);
            return BNET_OK;
        },
        int(BNET_ERR_ARG));
}

extern "C" int bnet_conn_peer(bnet_mgr *mgr, bnet_conn conn, bnet_addr *out)
{
    ConnPtr c = find(mgr, conn);
    if (!c)
        return mgr ? BNET_ERR_NO_CONN : BNET_ERR_ARG;
    if (!out)
        return BNET_ERR_ARG;
    beast::error_code ec;
    // A listener has neither kind of stream and gets BNET_ERR_STATE. So does a client that is not
    // connected yet, because its socket has no remote endpoint.
    tcp::endpoint ep;
    if (c->stream)
        ep = c->stream->socket().remote_endpoint(ec);
    else if (c->ws)
        ep = beast::get_lowest_layer(*c->ws).socket().remote_endpoint(ec);
    else
        return BNET_ERR_STATE;
    if (ec)
        return BNET_ERR_STATE;
    // Clears the whole structure, so the 12 bytes an IPv4 address does not use are zero and
    // results can be compared byte by byte. The address is in network order, the port an ordinary
    // number.
    std::memset(out, 0, sizeof *out);
    out->port = ep.port();
    if (ep.address().is_v4()) {
        out->family = 4;
        auto b = ep.address().to_v4().to_bytes();
        std::memcpy(out->bytes, b.data(), b.size());
    } else {
        out->family = 6;
        auto b = ep.address().to_v6().to_bytes();
        std::memcpy(out->bytes, b.data(), b.size());
    }
    return BNET_OK;
}
