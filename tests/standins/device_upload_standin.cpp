// A stand-in for a panel's upload service: every PUT to /upload?path=P stores its body under a
// root folder at P, on the runtime's own network layer. See README.md for its use.

#include "brindle_net.h"
#include "standin_query.h"

#include <cjson/cJSON.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// What the service answers for one target path instead of storing the body.
struct Answer {
    // Filled by parse_answer and read once per request in on_event. A path with no entry uses
    // these defaults, which store the body and reply 200 at once.
    int status = 0;       // 0: store and answer 200
    std::string location; // a redirect (status 302 unless given)
    int delay_ms = 0;
    // Wins over status and location, because on_event turns it into status 0, the value that makes
    // answer() drop the connection.
    bool close = false; // close the connection without an answer
};

struct Options {
    std::string host = "127.0.0.1";
    int port = 8086;
    std::string root = "device_root";
    std::string record;
    // Keyed by the exact device path as on_event gets it from the query, including its leading
    // slash.
    std::map<std::string, Answer> answers;
};

// A reply waiting for its time. It holds no body, because the upload has been stored or refused
// before the entry is queued.
struct Deferred {
    int64_t due;
    bnet_conn conn;
    int status;
    std::string location;
};

// The state shared by the event handler and the main loop. Its address is given to the listener as
// user data, so it has to outlive the manager.
struct Service {
    Options opt;
    bnet_mgr *mgr = nullptr;
    std::vector<Deferred> deferred;
    FILE *record = nullptr;
};

// The handler does nothing but set this flag; the loop in main sees it after the current poll
// returns, so cleanup runs outside signal context.
volatile std::sig_atomic_t g_stop = 0;

void on_signal(int)
{
    g_stop = 1;
}

// One JSON line per request, in arrival order, before it is answered.
void record_request(Service &s, const bnet_event *ev, const std::string &path)
{
    if (!s.record)
        return;
    std::string target = ev->target;
    cJSON *o = cJSON_CreateObject();
    cJSON_AddStringToObject(o, "method", ev->method);
    cJSON_AddStringToObject(o, "target", target.c_str());
    cJSON_AddStringToObject(o, "path", path.c_str());
    const char *type = bnet_event_header(ev, "Content-Type");
    cJSON_AddStringToObject(o, "content_type", type ? type : "");
    cJSON_AddNumberToObject(o, "length", double(ev->len));
    char *text = cJSON_PrintUnformatted(o);
    std::fprintf(s.record, "%s\n", text ? text : "{}");
    // Flushed per line, so a test can read the entry as soon as it has its reply.
    std::fflush(s.record);
    cJSON_free(text);
    cJSON_Delete(o);
}

// An absolute device path without empty, "." or ".." parts, so nothing lands outside the root.
bool safe_device_path(const std::string &path)
{
    if (path.size() < 2 || path[0] != '/' || path.find('\0') != std::string::npos)
        return false;
    size_t pos = 1;
    // The bound is inclusive so that a trailing slash is seen as an empty last part: for "/a/" pos
    // reaches 3, equal to the size, and the path is refused.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string::npos)
            return false;
        if (slash == std::string::npos)
            break;
        pos = slash + 1;
    }
    return true;
}

// Creates each directory above the file from the top down, since mkdir makes one level at a time.
// "device_root/fw/app.bin" gives "device_root", then "device_root/fw"; the last part is left for
// store().
bool make_parents(const std::string &file)
{
    // The search starts at 1 so that the leading slash of an absolute root does not yield an empty
    // directory name.
    for (size_t pos = file.find('/', 1); pos != std::string::npos; pos = file.find('/', pos + 1)) {
        std::string dir = file.substr(0, pos);
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// Written to a temporary file first, so a reader never sees half a body.
bool store(const std::string &file, const char *data, size_t len)
{
    if (!make_parents(file))
        return false;
    // The temporary file sits beside the target, so both are on the same file system and rename
    // can replace an older upload in one step.
    std::string tmp = file + ".part";
    // O_TRUNC discards what an interrupted upload left behind, and O_NOFOLLOW makes the open fail
    // if the temporary name is a symbolic link.
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    // write may accept fewer bytes than asked, so the loop goes on from where it stopped. An empty
    // body skips the loop and still produces an empty file.
    while (done < len) {
        ssize_t n = write(fd, data + done, len - done);
        if (n <= 0) {
            close(fd);
            unlink(tmp.c_str());
            return false;
        }
        done += size_t(n);
    }
    close(fd);
    return rename(tmp.c_str(), file.c_str()) == 0;
}

void reply_text(Service &s, bnet_conn conn, int status, const char *text, const std::string &location = "")
{
    bnet_header h[] = {{"Content-Type", "text/plain"}, {"Location", location.c_str()}};
    // The header count leaves Location out when there is none, instead of sending it empty.
    bnet_http_reply(s.mgr, conn, status, h, location.empty() ? 1 : 2, text, std::strlen(text));
}

void answer(Service &s, bnet_conn conn, int status, const std::string &location)
{
    // Here 0 means "close without a reply", unlike Answer::status, where 0 means "nothing
    // scripted". on_event translates between the two.
    if (status == 0) {
        bnet_conn_close(s.mgr, conn);
        return;
    }
    reply_text(s, conn, status, status < 300 ? "ok\n" : status < 400 ? "moved\n" : "failed\n", location);
}

// Checks run from route to method to path, and the first failure decides the reply. Scripted
// answers are looked up after them, so a script cannot change the 404, 405 or 400 replies.
void on_event(bnet_mgr *, const bnet_event *ev)
{
    Service &s = *static_cast<Service *>(ev->user);
    if (ev->kind != BNET_EV_HTTP_REQUEST)
        return;
    std::string target = ev->target;
    std::string route = target.substr(0, target.find('?'));
    std::string path = query_item(target, "path");
    // Recorded before the checks, so refused requests show up in the record too.
    record_request(s, ev, path);
    if (route != "/upload") {
        reply_text(s, ev->conn, 404, "not found\n");
        return;
    }
    if (std::strcmp(ev->method, "PUT") != 0) {
        reply_text(s, ev->conn, 405, "PUT only\n");
        return;
    }
    if (!safe_device_path(path)) {
        reply_text(s, ev->conn, 400, "invalid path\n");
        return;
    }
    auto scripted = s.opt.answers.find(path);
    Answer a = scripted == s.opt.answers.end() ? Answer() : scripted->second;
    // The order of precedence is close, explicit status, redirect, then 200.
    // "redirect:/b,status:307" therefore replies 307 with a Location, while "redirect:/b" alone
    // replies 302.
    int status = a.close ? 0 : a.status ? a.status : !a.location.empty() ? 302 : 200;
    // The body is written just when the outcome is 200, so a scripted failure or redirect leaves
    // the root untouched. The checked path starts with "/", so it can be appended to the root
    // directly.
    if (status == 200 && !store(s.opt.root + path, ev->data, ev->len))
        status = 500;
    // A delay holds back the reply but not the storing: with "delay:500" the file is in place
    // about half a second before the client hears of it.
    if (a.delay_ms > 0)
        s.deferred.push_back({bnet_monotonic_ms() + a.delay_ms, ev->conn, status, a.location});
    else
        answer(s, ev->conn, status, a.location);
}

// "status:N", "redirect:URL", "delay:MS", "close", joined by ",".
bool parse_answer(const std::string &spec, Answer *a)
{
    size_t pos = 0;
    // The inclusive bound makes an empty spec or a trailing comma yield an empty item, which
    // matches no form and is refused.
    while (pos <= spec.size()) {
        size_t comma = spec.find(',', pos);
        std::string item = spec.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        if (item == "close")
            a->close = true;
        else if (item.rfind("status:", 0) == 0)
            a->status = std::atoi(item.c_str() + 7);
        else if (item.rfind("delay:", 0) == 0)
            a->delay_ms = std::atoi(item.c_str() + 6);
        else if (item.rfind("redirect:", 0) == 0 && item.size() > 9 && bnet_header_ok("Location", item.c_str() + 9))
            a->location = item.substr(9);
        else
            return false;
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    // Checked once after all items are read, so the items may come in any order. Status 0 passes
    // because it stands for "not given".
    return (a->status == 0 || (a->status >= 100 && a->status <= 599)) && a->delay_ms >= 0;
}

bool parse_args(int argc, char **argv, Options &o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Each option takes a value, so a name in last place is an error.
        if (i + 1 >= argc)
            return false;
        std::string v = argv[++i];
        if (a == "--host")
            o.host = v;
        else if (a == "--port") {
            char *end;
            long p = std::strtol(v.c_str(), &end, 10);
            if (*end || p < 0 || p > 65535)
                return false;
            o.port = int(p);
        } else if (a == "--root")
            o.root = v;
        else if (a == "--record")
            o.record = v;
        else if (a == "--answer") {
            // Split at the first "=", so what follows may contain more of them, as a redirect URL
            // with a query does. "/fw/a.bin=status:500,delay:200" gives the key "/fw/a.bin" and a
            // 500 after 200 ms.
            size_t eq = v.find('=');
            Answer ans;
            if (eq == std::string::npos || !parse_answer(v.substr(eq + 1), &ans))
                return false;
            // A later --answer for the same path replaces the earlier one as a whole; the two are
            // not merged.
            o.answers[v.substr(0, eq)] = ans;
        } else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    Service s;
    if (!parse_args(argc, argv, s.opt)) {
        std::fprintf(stderr, "usage: device_upload_standin [--host ADDR] [--port N] [--root DIR] [--record F]\n"
                             "         [--answer PATH=status:N|redirect:URL|delay:MS|close[,...]]...\n");
        return 2;
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM); // a test that dies takes its service with it
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    // With SIGPIPE ignored, writing to a connection the client has closed gives an error instead
    // of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    if (mkdir(s.opt.root.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "device_upload_standin: cannot create %s\n", s.opt.root.c_str());
        return 2;
    }
    if (!s.opt.record.empty() && !(s.record = std::fopen(s.opt.record.c_str(), "a"))) {
        std::fprintf(stderr, "device_upload_standin: cannot open %s\n", s.opt.record.c_str());
        return 2;
    }
    s.mgr = bnet_mgr_create();
    bnet_limits limits;
    bnet_limits_default(&limits);
    limits.body_limit = 1024u * 1024 * 1024; // firmware files and images, not just messages
    limits.timeout_ms = 0;                   // a slow sender is a case the designer must handle itself
    bnet_mgr_set_limits(s.mgr, &limits);
    char err[256] = "";
    uint16_t port = 0;
    if (!bnet_http_listen(s.mgr, s.opt.host.c_str(), static_cast<uint16_t>(s.opt.port), on_event, &s, &port, err,
                          sizeof err)) {
        std::fprintf(stderr, "device_upload_standin: %s\n", err);
        return 1;
    }
    // Prints the port reported by the listen call rather than the option. The flush matters when
    // stdout is a pipe, where the line would otherwise stay in the buffer.
    std::printf("device_upload_standin listening on http://%s:%u\n", s.opt.host.c_str(), unsigned(port));
    std::fflush(stdout);

    while (!g_stop) {
        // The 10 ms wait also limits how late a delayed reply or a stop request is noticed while
        // the network is idle.
        bnet_mgr_poll(s.mgr, 10);
        const int64_t now = bnet_monotonic_ms();
        // Moves entries that are still waiting to the front and due ones to the tail, keeping
        // arrival order within both groups.
        auto split =
            std::stable_partition(s.deferred.begin(), s.deferred.end(), [&](const Deferred &d) { return d.due > now; });
        // Due entries are taken out of the list before any is answered, so each is answered at
        // most once.
        std::vector<Deferred> due(split, s.deferred.end());
        s.deferred.erase(split, s.deferred.end());
        // The client may have gone during the delay, so the connection is checked before it is
        // used.
        for (const Deferred &d : due)
            if (bnet_conn_alive(s.mgr, d.conn))
                answer(s, d.conn, d.status, d.location);
    }
    // The manager goes first, since its event handler writes to the record file closed below.
    bnet_mgr_free(s.mgr);
    if (s.record)
        std::fclose(s.record);
    return 0;
}
