// Feeds arbitrary bytes to the web mirror's HTTP side as requests: read by the same Beast request
// parser with the network layer's default limits, then the target answered as the mirror's file
// server answers it. Whatever the request, a file is served only from inside the web root, never
// a hidden one, a project file or one reached through a link out of the root.
#include "brindle_net.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
namespace http = boost::beast::http;

namespace
{

struct WebRoot {
    fs::path base;
    std::string root;
    ~WebRoot()
    {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    WebRoot()
    {
        char tmpl[] = "/tmp/fuzz_mirror_http_XXXXXX";
        const char *made = mkdtemp(tmpl);
        if (!made)
            std::abort();
        base = fs::canonical(made);
        root = (base / "webroot").string();
        fs::create_directories(base / "webroot/js");
        fs::create_directories(base / "webroot/.git");
        for (const char *name : {"webroot/index.html", "webroot/js/app.js", "webroot/.git/config", "webroot/.env",
                                 "webroot/project.lua", "webroot/demo.tarn", "webroot/alarm_config.json",
                                 "webroot/user_permissions.json", "outside.txt"})
            std::ofstream(base / name) << "x";
        fs::create_symlink(base / "outside.txt", base / "webroot/link.txt");
        fs::create_directory_symlink(base, base / "webroot/up");
    }
};

bool hidden_or_private(const fs::path &relative)
{
    for (const fs::path &part : relative) {
        const std::string p = part.string();
        if ((!p.empty() && p[0] == '.') || p == "project.lua" || p == "user_permissions.json" ||
            p == "alarm_config.json" || p == "screensaver_config.json" ||
            (p.size() >= 5 && p.compare(p.size() - 5, 5, ".tarn") == 0))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static WebRoot web;
    bnet_limits limits;
    bnet_limits_default(&limits);
    http::request_parser<http::string_body> parser;
    parser.header_limit(static_cast<uint32_t>(limits.header_limit));
    parser.body_limit(limits.body_limit);
    parser.eager(true);
    boost::beast::error_code ec;
    parser.put(boost::asio::buffer(data, size), ec);
    if (ec || !parser.is_header_done())
        return 0;
    const std::string target(parser.get().target());
    char found[4096];
    const int status = bnet_http_resolve_served_path(web.root.c_str(), target.c_str(), found, sizeof found);
    if (status != 200 && status != 400 && status != 404) {
        std::fprintf(stderr, "unexpected answer %d\n", status);
        std::abort();
    }
    if (status == 200) {
        const fs::path file(found);
        const fs::path relative = file.lexically_relative(web.root);
        if (relative.empty() || *relative.begin() == ".." || hidden_or_private(relative) || !fs::is_regular_file(file)) {
            std::fprintf(stderr, "target %s served %s\n", target.c_str(), found);
            std::abort();
        }
    }
    return 0;
}
