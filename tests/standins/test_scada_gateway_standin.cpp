// The stand-in gateway program, started on a free loopback port and queried over HTTP and WebSocket.

#include "brindle_net.h"
#include "gateway_process.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Runs a gateway process for each scenario and checks its answers as a client would see them. The
// Gateway fixture owns one network manager; request() starts a call on it, polls until the
// connection closes and returns a Reply, whose body the tests parse into JSON. GatewayWs reuses
// that manager for two WebSocket clients, whose callbacks fill them in while until() polls.
// Nothing moves without polling, so each wait has to go through one of these loops. GatewayProcess
// arguments select the behaviour under test: a token, failures, moved paths or a request record.
struct Reply {
    // Set by the response event alone, so it says nothing of the status: a complete 500 reply is
    // also ok.
    bool ok = false; // a whole reply arrived
    int status = 0;
    std::string body, error;
};

using Json = std::unique_ptr<cJSON, void (*)(cJSON *)>;

// The result owns the whole tree, and pointers fetched from it are valid only while it lives.
// Malformed text gives a null Json.
Json parse(const std::string &text)
{
    return Json(cJSON_ParseWithLength(text.data(), text.size()), cJSON_Delete);
}

// A missing member, one that is not a string and a null object all read as "", so a failed parse
// shows up as a mismatch instead of a crash.
std::string str(cJSON *o, const char *name)
{
    cJSON *v = cJSON_GetObjectItemCaseSensitive(o, name);
    return cJSON_IsString(v) ? v->valuestring : "";
}

class Gateway : public ::testing::Test
{
  protected:
    void SetUp() override { mgr = bnet_mgr_create(); }
    void TearDown() override { bnet_mgr_free(mgr); }

    // Expects ev->user to point to a Reply. An error event records only its text and leaves ok
    // alone, so a failed request ends with ok false and the reason in error.
    static void on_http(bnet_mgr *, const bnet_event *ev)
    {
        auto *r = static_cast<Reply *>(ev->user);
        if (ev->kind == BNET_EV_HTTP_RESPONSE) {
            r->ok = true;
            r->status = ev->status;
            r->body.assign(ev->data, ev->len);
        } else if (ev->kind == BNET_EV_ERROR) {
            r->error = ev->error;
        } else if (ev->kind == BNET_EV_CLOSE) {
            // CLOSE follows a good reply as well, so the status is overwritten with -1 only when
            // no response came.
            r->status = r->ok ? r->status : -1;
        }
    }
    // Blocks until the connection closes, not merely until the reply arrives, so no event for this
    // call is left to reach the locals below once it returns.
    Reply request(uint16_t port, const char *method, const std::string &target, const std::string &body,
                  std::vector<bnet_header> headers = {}, unsigned timeout_ms = 5000)
    {
        bnet_limits l;
        // Limits belong to the manager and are set afresh for each call, so a short time-out in
        // one request does not carry over to the next.
        bnet_limits_default(&l);
        l.timeout_ms = timeout_ms;
        bnet_mgr_set_limits(mgr, &l);
        headers.push_back({"Content-Type", "application/json"});
        // Kept in a named variable because req holds only raw pointers; url, headers and body all
        // have to stay in place while the request runs.
        std::string url = "http://127.0.0.1:" + std::to_string(port) + target;
        bnet_http_request req{method, url.c_str(), headers.data(), headers.size(), body.data(), body.size()};
        Reply r;
        bool closed = false;
        struct Ctx {
            Reply *r;
            bool *closed;
        } ctx{&r, &closed};
        // Captures nothing, so that it converts to the plain function pointer the library takes;
        // its state travels through ctx instead.
        auto handler = [](bnet_mgr *m, const bnet_event *ev) {
            auto *c = static_cast<Ctx *>(ev->user);
            // on_http expects a Reply as the user pointer, whereas this event carries a Ctx, so it
            // is handed a copy with that pointer swapped.
            bnet_event copy = *ev;
            copy.user = c->r;
            on_http(m, &copy);
            if (ev->kind == BNET_EV_CLOSE)
                *c->closed = true;
        };
        EXPECT_NE(bnet_http_start(mgr, &req, handler, &ctx, nullptr, 0), 0u);
        // Ten seconds is above the default 5000 ms client time-out, so a silent gateway normally
        // ends in a reported error before this loop gives up.
        int64_t end = bnet_monotonic_ms() + 10000;
        while (!closed && bnet_monotonic_ms() < end)
            bnet_mgr_poll(mgr, 5);
        EXPECT_TRUE(closed);
        return r;
    }

    bnet_mgr *mgr = nullptr;
};

TEST_F(Gateway, RealDataPagesAndErrors)
{
    GatewayProcess gw;
    ASSERT_NE(gw.port(), 0);
    Reply r = request(gw.port(), "POST", "/scada/getRealData", R"({"page":1,"size":3})");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    Json j = parse(r.body);
    ASSERT_TRUE(j);
    EXPECT_EQ(str(j.get(), "code"), "200");
    EXPECT_EQ(cJSON_GetObjectItem(j.get(), "total")->valueint, 8);
    cJSON *data = cJSON_GetObjectItem(j.get(), "data");
    ASSERT_EQ(cJSON_GetArraySize(data), 3);
    cJSON *first = cJSON_GetArrayItem(data, 0);
    EXPECT_EQ(str(first, "id"), "Line1.Temp");
    EXPECT_EQ(str(first, "value"), "23.5");
    for (const char *key : {"name", "description", "unit", "quality", "time"})
        EXPECT_NE(cJSON_GetObjectItem(first, key), nullptr) << key;

    // Defaults page 1, size 15; the last page is short, one past it empty; GET with a query works too.
    struct Case {
        const char *method, *target, *body;
        int status;
        int rows;
    };
    // With 8 points, page 3 of size 3 starts at index 6 and has 2 rows, page 9 starts at 24 and
    // has none yet is still a 200, and page 2 of size 5 starts at index 5 and has 3. Page 0, a
    // fractional page and broken JSON are refused. Rows of -1 skips the row check.
    const Case cases[] = {
        {"POST", "/scada/getRealData", "{}", 200, 8},
        {"POST", "/scada/getRealData", R"({"page":3,"size":3})", 200, 2},
        {"POST", "/scada/getRealData", R"({"page":9,"size":3})", 200, 0},
        {"GET", "/scada/getRealData?page=2&size=5", "", 200, 3},
        {"POST", "/scada/getRealData", R"({"page":0,"size":3})", 400, -1},
        {"POST", "/scada/getRealData", R"({"page":1.5})", 400, -1},
        {"POST", "/scada/getRealData", R"({"page":)", 400, -1},
        {"POST", "/scada/nothing", "{}", 404, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.body);
        Reply x = request(gw.port(), c.method, c.target, c.body);
        ASSERT_TRUE(x.ok) << x.error;
        EXPECT_EQ(x.status, c.status);
        Json b = parse(x.body);
        ASSERT_TRUE(b);
        // The body repeats the HTTP status as a string, for errors too, so a 404 carries "404".
        EXPECT_EQ(str(b.get(), "code"), std::to_string(c.status));
        if (c.rows >= 0) {
            EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(b.get(), "data")), c.rows);
        }
    }
}

TEST_F(Gateway, TokenIsChecked)
{
    GatewayProcess gw({"--token", "s3cr3t"});
    ASSERT_NE(gw.port(), 0);
    // The HTTP status and the code in the body are separate fields because one endpoint lets them
    // differ.
    struct Case {
        const char *method, *target;
        std::vector<bnet_header> headers;
        int status;
        const char *code;
    };
    // The token is accepted from a token header, from Authorization with or without the Bearer
    // prefix, and from the query string.
    const Case cases[] = {
        {"POST", "/scada/getRealData", {}, 401, "401"},
        {"POST", "/scada/getRealData", {{"token", "wrong"}}, 401, "401"},
        {"POST", "/scada/getRealData", {{"token", "s3cr3t"}}, 200, "200"},
        {"GET", "/scada/getRealData", {{"Authorization", "Bearer s3cr3t"}}, 200, "200"},
        {"POST", "/scada/getTagsTree?token=s3cr3t", {}, 200, "200"},
        {"POST", "/scada/queryHistory", {{"token", "s3cr3t"}}, 200, "200"},
        {"POST", "/scada/queryHistory", {}, 401, "401"},
        // The aggregated query reports a bad authorization as a business code in a 200 reply.
        {"POST", "/scada/aggQueryHistory", {{"Authorization", "nope"}}, 200, "401"},
        {"POST", "/scada/aggQueryHistory", {{"Authorization", "s3cr3t"}}, 200, "200"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        // One body serves every row; the endpoints that need no ids still have to accept it.
        Reply r = request(gw.port(), c.method, c.target, R"({"ids":["Tank.Level"],"count":2})", c.headers);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.status, c.status);
        Json b = parse(r.body);
        ASSERT_TRUE(b);
        EXPECT_EQ(str(b.get(), "code"), c.code);
    }
}

TEST_F(Gateway, TagsTree)
{
    GatewayProcess gw;
    Reply r = request(gw.port(), "POST", "/scada/getTagsTree", "{}");
    ASSERT_TRUE(r.ok);
    Json j = parse(r.body);
    cJSON *data = cJSON_GetObjectItem(j.get(), "data");
    ASSERT_EQ(cJSON_GetArraySize(data), 4);
    int points = 0;
    cJSON *folder;
    cJSON_ArrayForEach(folder, data)
    {
        // Passes for an absent id as well as an empty one, since str() reads both as "".
        EXPECT_EQ(str(folder, "id"), "");
        EXPECT_FALSE(str(folder, "name").empty());
        cJSON *leaf;
        cJSON_ArrayForEach(leaf, cJSON_GetObjectItem(folder, "children"))
        {
            // rfind with position 0 tries only the start of the string, so this is a prefix test:
            // Line1.Temp passes under a folder named Line1.
            EXPECT_EQ(str(leaf, "id").rfind(str(folder, "name") + ".", 0), 0u);
            EXPECT_TRUE(cJSON_IsArray(cJSON_GetObjectItem(leaf, "children")));
            ++points;
        }
    }
    // Equals the total that the real data reports, and keeps the checks in the loop from passing
    // merely because the folders were empty.
    EXPECT_EQ(points, 8);
}

TEST_F(Gateway, HistoryQueries)
{
    GatewayProcess gw;
    // Raw history: the newest `count` samples, oldest first; unknown ids are named.
    Reply r = request(gw.port(), "POST", "/scada/queryHistory",
                      R"({"ids":["Line1.Temp","Nope"],"count":5,"period":0,"aggType":"LAST"})");
    ASSERT_TRUE(r.ok);
    Json j = parse(r.body);
    cJSON *data = cJSON_GetObjectItem(j.get(), "data");
    ASSERT_EQ(cJSON_GetArraySize(data), 2);
    cJSON *values = cJSON_GetObjectItem(cJSON_GetArrayItem(data, 0), "values");
    ASSERT_EQ(cJSON_GetArraySize(values), 5);
    // The last raw sample equals the current value that getRealData gives for this point.
    EXPECT_EQ(str(cJSON_GetArrayItem(values, 4), "value"), "23.5");
    // The times are compared as text, which needs a format whose alphabetical order is also its
    // order in time.
    EXPECT_LT(str(cJSON_GetArrayItem(values, 0), "time"), str(cJSON_GetArrayItem(values, 4), "time"));
    EXPECT_EQ(str(cJSON_GetArrayItem(data, 1), "error"), "unknown id");

    // A time window from the first to the last of those samples holds exactly them.
    std::string t0 = str(cJSON_GetArrayItem(values, 0), "time");
    std::string t4 = str(cJSON_GetArrayItem(values, 4), "time");
    // A count of 100 is far above 5, so the window alone limits the result. Both ends have to be
    // inclusive: leaving out either one would give 4 samples.
    r = request(gw.port(), "POST", "/scada/queryHistory",
                R"({"ids":["Line1.Temp"],"count":100,"period":0,"startTime":")" + t0 + R"(","endTime":")" + t4 +
                    R"(","aggType":"LAST"})");
    // Assigning to j frees the previous tree, so data and values dangle from here on; rows have to
    // be looked up again from the new tree.
    j = parse(r.body);
    EXPECT_EQ(
        cJSON_GetArraySize(cJSON_GetObjectItem(cJSON_GetArrayItem(cJSON_GetObjectItem(j.get(), "data"), 0), "values")),
        5);

    // Aggregation by period: 120 minute samples make 12 ten-minute buckets (13 when not aligned).
    r = request(gw.port(), "POST", "/scada/aggQueryHistory",
                R"({"ids":["Line2.Speed"],"count":100,"period":600,"aggType":"MAX"})");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.status, 200);
    j = parse(r.body);
    EXPECT_EQ(str(j.get(), "code"), "200");
    values = cJSON_GetObjectItem(cJSON_GetArrayItem(cJSON_GetObjectItem(j.get(), "data"), 0), "values");
    int buckets = cJSON_GetArraySize(values);
    // If the first sample falls 3 minutes into a bucket, that bucket holds 7 samples, 11 full ones
    // hold 110 and the last holds 3, which makes 13.
    EXPECT_TRUE(buckets == 12 || buckets == 13) << buckets;
    double top = 0;
    cJSON *v;
    // The largest of the bucket maxima is the maximum of the whole series, wherever the bucket
    // borders fall. A bucket without a string value makes stod throw and so fails the test.
    cJSON_ArrayForEach(v, values) top = std::max(top, std::stod(str(v, "value")));
    EXPECT_DOUBLE_EQ(top, 1454.5);

    // The number is the HTTP status of the raw query. The aggregated query answers the same bodies
    // with status 200 and puts the 400 in its code.
    const std::pair<const char *, int> bad[] = {
        {R"({"ids":"Line1.Temp"})", 400},
        {R"({"ids":["Line1.Temp"],"aggType":"MEDIAN"})", 400},
        {R"({"ids":["Line1.Temp"],"startTime":"yesterday","endTime":"today"})", 400},
        {"not json", 400},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b.first);
        Reply x = request(gw.port(), "POST", "/scada/queryHistory", b.first);
        ASSERT_TRUE(x.ok);
        EXPECT_EQ(x.status, b.second);
        Reply y = request(gw.port(), "POST", "/scada/aggQueryHistory", b.first);
        EXPECT_EQ(y.status, 200);
        // The temporary Json lives until the end of the full expression, and str() returns a copy,
        // so nothing dangles.
        EXPECT_EQ(str(parse(y.body).get(), "code"), "400");
    }
}

// A WebSocket client of the stand-in that collects the texts it receives.
struct WsClient {
    // Zero stands for no connection; connect() checks for it.
    bnet_conn conn = 0;
    // open is not cleared on close, so a session that opened and later ended has both set.
    bool open = false, closed = false;
    // In order of arrival, with pushed updates and replies mixed; exchange() relies on the index
    // to pick its reply.
    std::vector<std::string> texts;
    static void handler(bnet_mgr *, const bnet_event *ev)
    {
        auto *c = static_cast<WsClient *>(ev->user);
        if (ev->kind == BNET_EV_WS_OPEN)
            c->open = true;
        else if (ev->kind == BNET_EV_WS_MESSAGE)
            c->texts.emplace_back(ev->data, ev->len);
        else if (ev->kind == BNET_EV_CLOSE)
            c->closed = true;
    }
};

class GatewayWs : public Gateway
{
  protected:
    // Members, so that they outlive the manager, which reports the last CLOSE events to them.
    WsClient a, b;

    // Tests the condition before the first poll, so one that already holds returns at once.
    // Polling serves both clients, so waiting for one may also add texts to the other. Gives false
    // after 15 seconds.
    bool until(const std::function<bool()> &f)
    {
        int64_t end = bnet_monotonic_ms() + 15000;
        while (!f()) {
            if (bnet_monotonic_ms() > end)
                return false;
            bnet_mgr_poll(mgr, 5);
        }
        return true;
    }
    // A refused handshake is not a failure here: the wait ends on either open or closed, and the
    // caller has to check which. A failed ASSERT leaves only this helper, not the calling test.
    void connect(WsClient &c, uint16_t port, const std::string &path = "/ws/")
    {
        std::string url = "ws://127.0.0.1:" + std::to_string(port) + path;
        c.conn = bnet_ws_connect(mgr, url.c_str(), nullptr, 0, WsClient::handler, &c, nullptr, 0);
        ASSERT_NE(c.conn, 0u);
        ASSERT_TRUE(until([&] { return c.open || c.closed; }));
    }
    // Takes the first text that arrives after the send as the reply, so no pushed update may still
    // be on its way to this client. On a time-out the result is a null Json.
    Json exchange(WsClient &c, const std::string &msg)
    {
        size_t before = c.texts.size();
        EXPECT_GT(bnet_ws_send(mgr, c.conn, msg.data(), msg.size(), 0, 0), 0);
        EXPECT_TRUE(until([&] { return c.texts.size() > before; }));
        return parse(c.texts.size() > before ? c.texts[before] : "");
    }
};

TEST_F(GatewayWs, ReadWriteAndBatch)
{
    GatewayProcess gw;
    connect(a, gw.port());
    // The path is accepted with and without the trailing slash.
    connect(b, gw.port(), "/ws");
    ASSERT_TRUE(a.open && b.open);

    // Results come back in the order of the ids asked for, and an unknown id gets its own error
    // entry without failing the rest.
    Json r = exchange(a, R"({"type":"read","ids":["Line1.Temp","Tank.Mode","Nope"]})");
    ASSERT_TRUE(r);
    EXPECT_EQ(str(r.get(), "type"), "read");
    cJSON *data = cJSON_GetObjectItem(r.get(), "data");
    ASSERT_EQ(cJSON_GetArraySize(data), 3);
    EXPECT_EQ(str(cJSON_GetArrayItem(data, 0), "val"), "23.5");
    EXPECT_EQ(str(cJSON_GetArrayItem(data, 1), "val"), "auto");
    EXPECT_EQ(str(cJSON_GetArrayItem(data, 2), "error"), "unknown id");

    // The value contains quotes, so storing, pushing and reading it back each have to escape it
    // properly.
    r = exchange(a, R"({"type":"write","id":"Tank.Mode","val":"manual \"M\""})");
    EXPECT_EQ(str(r.get(), "code"), "200");
    // The other session hears of the change.
    ASSERT_TRUE(until([&] { return !b.texts.empty(); }));
    // b has sent nothing yet, so its first text has to be the push. Waiting for it here also keeps
    // the read below from mistaking it for its reply.
    Json push = parse(b.texts[0]);
    EXPECT_EQ(str(push.get(), "type"), "update");
    EXPECT_EQ(str(cJSON_GetArrayItem(cJSON_GetObjectItem(push.get(), "data"), 0), "val"), "manual \"M\"");
    r = exchange(b, R"({"type":"read","ids":["Tank.Mode"]})");
    EXPECT_EQ(str(cJSON_GetArrayItem(cJSON_GetObjectItem(r.get(), "data"), 0), "val"), "manual \"M\"");

    // Each item is judged by itself, in order: a write that succeeds, a point that refuses writes,
    // an unknown id and an item without val.
    r = exchange(a, R"({"type":"write_batch","data":[{"id":"Line2.Speed","val":"1500"},)"
                    R"({"id":"System.Uptime","val":"9"},{"id":"Nope","val":"1"},{"id":"Tank.Level"}]})");
    cJSON *results = cJSON_GetObjectItem(r.get(), "results");
    ASSERT_EQ(cJSON_GetArraySize(results), 4);
    const char *codes[] = {"200", "403", "404", "400"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(str(cJSON_GetArrayItem(results, i), "code"), codes[i]) << i;
    // The good item took effect although others in the batch failed, and the refused one left its
    // point unchanged.
    r = exchange(a, R"({"type":"read","ids":["Line2.Speed","System.Uptime"]})");
    data = cJSON_GetObjectItem(r.get(), "data");
    EXPECT_EQ(str(cJSON_GetArrayItem(data, 0), "val"), "1500");
    EXPECT_EQ(str(cJSON_GetArrayItem(data, 1), "val"), "0");

    // Malformed messages get an error reply and the session stays open.
    for (const char *bad : {"not json", R"({"ids":[]})", R"({"type":"dance"})", R"({"type":"read"})",
                            R"({"type":"write","id":"Tank.Mode","val":5})"}) {
        SCOPED_TRACE(bad);
        r = exchange(a, bad);
        ASSERT_TRUE(r);
        EXPECT_EQ(str(r.get(), "code"), "400");
    }
    EXPECT_FALSE(a.closed);
}

TEST_F(GatewayWs, WebSocketNeedsTheTokenWhenOneIsSet)
{
    GatewayProcess gw({"--token", "tk"});
    // Without the token the session goes straight to closed and never opens; a browser-style token
    // in the query string is enough for b.
    connect(a, gw.port());
    EXPECT_FALSE(a.open);
    EXPECT_TRUE(a.closed);
    connect(b, gw.port(), "/ws/?token=tk");
    EXPECT_TRUE(b.open);
}

TEST_F(Gateway, FailureBehaviours)
{
    {
        // Cut replies are errors for the client, never a success with part of the body.
        GatewayProcess gw({"--close-mid-reply"});
        Reply r = request(gw.port(), "POST", "/scada/getRealData", "{}");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("closed before the whole message"), std::string::npos) << r.error;
    }
    {
        // A reply over the client's 1 MiB default limit is refused.
        GatewayProcess gw({"--oversize-reply", "2000000"});
        // 2000000 bytes is well over the limit of 1048576.
        Reply r = request(gw.port(), "POST", "/scada/getRealData", "{}");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("body larger than the limit"), std::string::npos) << r.error;
    }
    {
        // A delayed reply outlasts a short client time-out, and arrives for a patient one.
        GatewayProcess gw({"--delay-ms", "400"});
        // The 100 ms time-out ends before the 400 ms delay; the 5000 ms one below leaves ample
        // room.
        Reply r = request(gw.port(), "POST", "/scada/getRealData", "{}", {}, 100);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
        r = request(gw.port(), "POST", "/scada/getRealData", "{}", {}, 5000);
        EXPECT_TRUE(r.ok);
    }
    {
        GatewayProcess gw({"--status", "500"});
        Reply r = request(gw.port(), "POST", "/scada/getRealData", "{}");
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.status, 500);
        // A forced error status still comes with a JSON body.
        EXPECT_TRUE(parse(r.body));
    }
}

// The point browser's options: moved endpoints, bodies served as given, a gateway that never
// answers, and the request record.
TEST_F(Gateway, BrowserOptions)
{
    // mkdtemp writes the final name over the X characters, so this has to be a writable array, and
    // the paths below can be built only after the call.
    char dir[] = "/tmp/standin_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string record = std::string(dir) + "/record.jsonl", tree = std::string(dir) + "/tree.json";
    FILE *f = std::fopen(tree.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("[not json", f);
    // Closing flushes the text, so the file is complete before the gateway starts.
    std::fclose(f);
    {
        // The tree path is given without a leading slash and is still served as /api/GetTagsTree.
        GatewayProcess gw({"--tree-path", "api/GetTagsTree", "--tree-file", tree, "--record", record});
        Reply r = request(gw.port(), "POST", "/api/GetTagsTree?x=1", "{}", {{"token", "t"}});
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, "[not json"); // as given, byte for byte
        // Real data moves along with the tree: the last part of the configured path is replaced,
        // giving /api/getRealData, and the old tree path is gone.
        EXPECT_EQ(request(gw.port(), "GET", "/api/getRealData", "").status, 200);
        EXPECT_EQ(request(gw.port(), "POST", "/scada/getTagsTree", "{}").status, 404);
    }
    {
        GatewayProcess gw({"--tree-path", "/points"}); // no "getTagsTree": real data stays put
        EXPECT_EQ(request(gw.port(), "POST", "/points", "{}").status, 200);
        EXPECT_EQ(request(gw.port(), "GET", "/scada/getRealData", "").status, 200);
    }
    {
        GatewayProcess gw({"--hang"});
        // The client's own 300 ms time-out is what ends this call.
        Reply r = request(gw.port(), "POST", "/scada/getTagsTree", "{}", {}, 300);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    }
    std::vector<Json> lines;
    // Read only after the recording gateway has gone out of scope.
    FILE *in = std::fopen(record.c_str(), "r");
    ASSERT_NE(in, nullptr);
    // fgets splits anything longer than the buffer, so a record has to stay below 4096 bytes to
    // count as one line.
    char line[4096];
    while (std::fgets(line, sizeof line, in))
        lines.push_back(parse(line));
    std::fclose(in);
    // One record for each request to the first gateway, the 404 included; the later two were
    // started without --record.
    ASSERT_EQ(lines.size(), 3u);
    cJSON *first = lines[0].get();
    EXPECT_EQ(str(first, "method"), "POST");
    EXPECT_EQ(str(first, "path"), "/api/GetTagsTree");
    EXPECT_EQ(str(first, "query"), "x=1");
    EXPECT_EQ(str(first, "body"), "{}");
    EXPECT_EQ(str(cJSON_GetObjectItem(first, "headers"), "token"), "t");
    // The header was sent as Content-Type and str() matches case, so the record has to hold header
    // names in lower case.
    EXPECT_EQ(str(cJSON_GetObjectItem(first, "headers"), "content-type"), "application/json");
    EXPECT_EQ(str(lines[1].get(), "path"), "/api/getRealData");
    // Both files go first, because rmdir removes only an empty directory.
    std::remove(record.c_str());
    std::remove(tree.c_str());
    rmdir(dir);
}

} // namespace
