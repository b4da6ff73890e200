// The network layer's helpers: URL parsing, Host derivation, redaction, header checks, pacing.

#include "brindle_net.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(NetHelpers, UrlParsing)
{
    struct Case {
        const char *url;
        int rc;
        int ws;
        const char *host;
        unsigned port;
        const char *target;
        const char *host_header;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8085/scada/getRealData", BNET_OK, 0, "127.0.0.1", 8085, "/scada/getRealData",
         "127.0.0.1:8085"},
        {"HTTP://Gateway.local", BNET_OK, 0, "Gateway.local", 80, "", "Gateway.local"},
        {"ws://10.0.0.5:9001/ws/?token=abc", BNET_OK, 1, "10.0.0.5", 9001, "/ws/?token=abc", "10.0.0.5:9001"},
        {"ws://[::1]:81/x", BNET_OK, 1, "::1", 81, "/x", "[::1]:81"},
        {"http://host?q=1", BNET_OK, 0, "host", 80, "?q=1", "host"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        bnet_url u;
        ASSERT_EQ(bnet_url_parse(c.url, &u), c.rc);
        EXPECT_EQ(u.websocket, c.ws);
        EXPECT_STREQ(u.host, c.host);
        EXPECT_EQ(u.port, c.port);
        EXPECT_STREQ(c.url + u.target_offset, c.target);
        char host[300];
        ASSERT_EQ(bnet_url_host_header(&u, host, sizeof host), BNET_OK);
        EXPECT_STREQ(host, c.host_header);
    }
    const char *refused[] = {
        "https://host/",        "wss://host/",       "http://http://host/",   "ftp://host/",    "host:8080/path",
        "http://user:pw@host/", "http://host/a b",   "http://host/a\r\nX: y", "http://host:0/", "http://host:65536/",
        "http://host:/",        "http://host:12ab/", "http:///path",          "http://[::1/",   "http://host/#frag",
    };
    for (const char *url : refused) {
        bnet_url u;
        EXPECT_EQ(bnet_url_parse(url, &u), BNET_ERR_URL) << url;
    }
    std::string long_host = "http://" + std::string(300, 'a') + "/";
    bnet_url u;
    EXPECT_EQ(bnet_url_parse(long_host.c_str(), &u), BNET_ERR_URL);
}

TEST(NetHelpers, RedactionHidesCredentialsAndQueries)
{
    const std::pair<const char *, const char *> cases[] = {
        {"ws://10.0.0.5:9001/ws/?token=abc", "ws://10.0.0.5:9001/ws/?***"},
        {"http://user:secret@host/p?a=1&token=x", "http://***@host/p?***"},
        {"http://host/plain", "http://host/plain"},
        {"http://host/p#frag", "http://host/p#***"},
        {"http://host?token=t", "http://host?***"},
        {"", ""},
    };
    for (const auto &c : cases) {
        char out[128];
        ASSERT_EQ(bnet_redact_url(c.first, out, sizeof out), BNET_OK);
        EXPECT_STREQ(out, c.second);
    }
    // Too small a buffer gives an error and an empty text, never a cut URL.
    char tiny[8] = "zzzzzzz";
    EXPECT_EQ(bnet_redact_url("http://host/long/path", tiny, sizeof tiny), BNET_ERR_ARG);
    EXPECT_STREQ(tiny, "");
}

TEST(NetHelpers, HeaderChecks)
{
    EXPECT_EQ(bnet_header_ok("token", "abc def\tghi"), 1);
    EXPECT_EQ(bnet_header_ok("Content-Type", "application/json"), 1);
    EXPECT_EQ(bnet_header_ok("token", "abc\r\nX-Injected: 1"), 0);
    EXPECT_EQ(bnet_header_ok("token", "abc\ndef"), 0);
    EXPECT_EQ(bnet_header_ok("token", "abc\rdef"), 0);
    EXPECT_EQ(bnet_header_ok("bad name", "v"), 0);
    EXPECT_EQ(bnet_header_ok("bad:name", "v"), 0);
    EXPECT_EQ(bnet_header_ok("", "v"), 0);
    EXPECT_EQ(bnet_header_ok(nullptr, "v"), 0);
}

TEST(NetHelpers, FrameSizes)
{
    EXPECT_EQ(bnet_ws_frame_size(0, 0), 2u);
    EXPECT_EQ(bnet_ws_frame_size(125, 0), 127u);
    EXPECT_EQ(bnet_ws_frame_size(126, 0), 130u);
    EXPECT_EQ(bnet_ws_frame_size(65535, 0), 65539u);
    EXPECT_EQ(bnet_ws_frame_size(65536, 0), 65546u);
    EXPECT_EQ(bnet_ws_frame_size(33, 1), 39u);
}

TEST(NetHelpers, ReconnectPacing)
{
    // Gateway down for good: attempts at 0, 4, 12, 28, 58 s, then a pause of more than 60 s.
    bnet_backoff b;
    bnet_backoff_reset(&b);
    std::vector<int64_t> attempts;
    for (int64_t t = 0; t <= 250000; t += 500) {
        int delay = 0;
        if (bnet_backoff_due(&b, t, &delay)) {
            attempts.push_back(t);
            bnet_backoff_attempted(&b, t);
        }
    }
    ASSERT_GE(attempts.size(), 7u);
    const int64_t expected[] = {0, 4000, 12000, 28000, 58000, 118500, 122500};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(attempts[i], expected[i]) << "attempt " << i;

    // A success starts over: the next loss is retried at once.
    bnet_backoff_reset(&b);
    EXPECT_EQ(bnet_backoff_due(&b, 999999, nullptr), 1);
}

} // namespace
