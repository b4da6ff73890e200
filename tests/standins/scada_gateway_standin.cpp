// A stand-in SCADA gateway: an in-memory tag table behind the gateway's HTTP endpoints and its
// WebSocket data connection, on the runtime's own network layer. See README.md for its use.

#include "brindle_net.h"
#include "standin_query.h"

#include <cjson/cJSON.h>

#include <sys/prctl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

struct Sample {
    // Seconds since the Unix epoch in UTC, as are Tag::time and the bounds of a history query.
    int64_t time;
    std::string value;
};

struct Tag {
    // id is the key clients use and the key of Gateway::index; folder just groups the tag in the
    // tree reply.
    std::string id, name, description, folder, unit;
    bool writable = true;
    // The current value is kept as text even for numbers. seed() and write_tag() keep it, and
    // time, equal to the newest history sample.
    std::string value;
    int64_t time = 0;
    std::vector<Sample> history;
};

struct Options {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string token;
    int delay_ms = 0;
    bool close_mid_reply = false;
    size_t oversize = 0;
    // 0 leaves the status of each HTTP reply as it is; another value replaces it in send_now.
    int status = 0;
    std::string tree_path = "/scada/getTagsTree";
    std::string real_path = "/scada/getRealData";
    std::string tree_body, real_body; // served as given when set
    // Separate flags, so that an empty file is still served as given rather than taken for "not
    // set".
    bool tree_file = false, real_file = false;
    bool hang = false;
    std::string record;
};

// A finished reply waiting for its time. The body is already serialised, so it shows the tags as
// they were when the request was handled, not when it is sent.
struct Deferred {
    int64_t due;
    bnet_conn conn;
    bool ws;
    int status;
    std::string body;
};

struct Gateway {
    Options opt;
    bnet_mgr *mgr = nullptr;
    std::vector<Tag> tags;
    // Maps a tag id to its position in tags. Positions stay valid because tags are added in seed()
    // and not removed or reordered afterwards.
    std::map<std::string, size_t> index;
    // In order of first appearance, which is the order of the tree reply.
    std::vector<std::string> folders;
    // Connections with an open WebSocket, added on open and removed on close; push_updates sends
    // to these.
    std::set<bnet_conn> sessions;
    std::vector<Deferred> deferred;
    FILE *record = nullptr;
};

volatile std::sig_atomic_t g_stop = 0;

void on_signal(int)
{
    g_stop = 1;
}

using Json = std::unique_ptr<cJSON, void (*)(cJSON *)>;

// Gives a cJSON tree an owner that deletes it on every return path. Use it for roots alone: a node
// added to a parent is freed with that parent.
Json json(cJSON *j)
{
    return Json(j, cJSON_Delete);
}

// Copies the text and frees cJSON's buffer. The tree stays with the caller, and a failed print
// gives an empty string.
std::string print(cJSON *j)
{
    char *text = cJSON_PrintUnformatted(j);
    std::string out = text ? text : "";
    cJSON_free(text);
    return out;
}

std::string format_time(int64_t t)
{
    time_t tt = static_cast<time_t>(t);
    struct tm tm;
    gmtime_r(&tt, &tm);
    char buf[32];
    strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// The inverse of format_time, also in UTC. The whole text must match, so trailing characters fail,
// and on failure *out keeps the caller's value.
bool parse_time(const std::string &text, int64_t *out)
{
    struct tm tm = {};
    const char *end = strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &tm);
    if (!end || *end)
        return false;
    *out = static_cast<int64_t>(timegm(&tm));
    return true;
}

// Fills tags, index and folders together. Must run before the gateway starts to listen, since the
// handlers expect the three to agree.
void seed(Gateway &g)
{
    struct Seed {
        const char *folder, *id, *name, *description, *unit, *value;
        bool writable;
    };
    const Seed seeds[] = {
        {"Line1", "Line1.Temp", "Temp", "Line 1 temperature", "°C", "23.5", true},
        {"Line1", "Line1.Pressure", "Pressure", "Line 1 pressure", "bar", "1.2", true},
        {"Line1", "Line1.Running", "Running", "Line 1 running", "", "1", true},
        {"Line2", "Line2.Temp", "Temp", "Line 2 temperature", "°C", "21.8", true},
        {"Line2", "Line2.Speed", "Speed", "Line 2 motor speed", "rpm", "1450", true},
        {"Tank", "Tank.Level", "Level", "Tank level", "%", "67", true},
        {"Tank", "Tank.Mode", "Mode", "Tank fill mode", "", "auto", true},
        {"System", "System.Uptime", "Uptime", "Gateway uptime", "s", "0", false},
    };
    // Rounded down to the full minute, so the samples fall on minute boundaries and line up with
    // history buckets of whole minutes.
    const int64_t now = static_cast<int64_t>(time(nullptr)) / 60 * 60;
    for (const Seed &s : seeds) {
        Tag t;
        t.folder = s.folder;
        t.id = s.id;
        t.name = s.name;
        t.description = s.description;
        t.unit = s.unit;
        t.value = s.value;
        t.writable = s.writable;
        t.time = now;
        // Two hours of minute samples; numeric tags wander around their value.
        char *end = nullptr;
        double base = std::strtod(s.value, &end);
        // Numeric means that strtod read something and stopped at the very end. "auto" fails this,
        // so its samples all repeat the text.
        bool numeric = end && *end == '\0' && end != s.value;
        for (int i = 119; i >= 0; --i) {
            std::string v = s.value;
            if (numeric) {
                char buf[32];
                // The offset climbs in steps of 0.5 and restarts every ten samples. From 23.5 the
                // series runs 23.5, 24, up to 28, then 23.5 again.
                std::snprintf(buf, sizeof buf, "%g", base + ((119 - i) % 10) * 0.5);
                v = buf;
            }
            t.history.push_back({now - int64_t(i) * 60, v});
        }
        // The pattern would end at base + 4.5, so the last sample is reset to make the newest
        // history entry agree with the current value.
        t.history.back().value = s.value;
        // The size before the push is the position this tag is about to take.
        g.index[t.id] = g.tags.size();
        if (std::find(g.folders.begin(), g.folders.end(), t.folder) == g.folders.end())
            g.folders.push_back(t.folder);
        g.tags.push_back(std::move(t));
    }
}

// One JSON line per HTTP request, written before it is answered: method, path, query (without
// "?"), headers (names lower-cased) and body.
void record_request(Gateway &g, const bnet_event *ev)
{
    if (!g.record)
        return;
    std::string target = ev->target;
    size_t q = target.find('?');
    Json o = json(cJSON_CreateObject());
    cJSON_AddStringToObject(o.get(), "method", ev->method);
    // With no "?" q is npos, and substr(0, npos) yields the whole target.
    cJSON_AddStringToObject(o.get(), "path", target.substr(0, q).c_str());
    cJSON_AddStringToObject(o.get(), "query", q == std::string::npos ? "" : target.substr(q + 1).c_str());
    cJSON *headers = cJSON_AddObjectToObject(o.get(), "headers");
    for (size_t i = 0; i < ev->header_count; ++i) {
        std::string name = ev->headers[i].name;
        // The unsigned char parameter matters: tolower is undefined for negative values, which a
        // plain char can hold.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        cJSON_AddStringToObject(headers, name.c_str(), ev->headers[i].value);
    }
    cJSON_AddStringToObject(o.get(), "body", std::string(ev->data ? ev->data : "", ev->len).c_str());
    std::string line = print(o.get()) + "\n";
    std::fwrite(line.data(), 1, line.size(), g.record);
    std::fflush(g.record);
}

bool read_file(const std::string &path, std::string *out)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buf[65536];
    size_t n;
    out->clear();
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out->append(buf, n);
    // fread returns 0 both at the end of the file and on an error, so ferror has to tell them
    // apart.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// The real-data path beside a tree path: every "getTagsTree" (any letter case) becomes
// "getRealData"; without one it is "/scada/getRealData".
std::string real_path_for(const std::string &tree)
{
    std::string lower = tree, out;
    // Lower-casing keeps the length, so a position found in the copy is valid in the original,
    // whose letter case is kept outside the matches.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string key = "gettagstree";
    size_t pos = 0, hit;
    bool found = false;
    // For "/api/GetTagsTree/v1" the match is at 5, out becomes "/api/getRealData", pos moves to
    // 16, and the remaining "/v1" is added after the loop.
    while ((hit = lower.find(key, pos)) != std::string::npos) {
        out += tree.substr(pos, hit - pos) + "getRealData";
        pos = hit + key.size();
        found = true;
    }
    return found ? out + tree.substr(pos) : "/scada/getRealData";
}

// With no token configured every request passes. Otherwise one match is enough: the "token"
// header, Authorization with or without "Bearer ", or the "token" query item. A wrong header does
// not rule out a correct query item.
bool authorised(const Gateway &g, const bnet_event *ev)
{
    if (g.opt.token.empty())
        return true;
    const char *token = bnet_event_header(ev, "token");
    const char *auth = bnet_event_header(ev, "Authorization");
    if (token && g.opt.token == token)
        return true;
    if (auth && (g.opt.token == auth || "Bearer " + g.opt.token == auth))
        return true;
    return query_item(ev->target, "token") == g.opt.token;
}

// The code is text inside the JSON body and independent of the HTTP status; history() relies on
// that to report failures in a 200 reply. The caller owns the result, which is normally handed to
// answer().
cJSON *reply_object(const char *code, const char *msg)
{
    cJSON *o = cJSON_CreateObject();
    cJSON_AddStringToObject(o, "code", code);
    cJSON_AddStringToObject(o, "msg", msg);
    return o;
}

// Enlarges replies built as JSON. Bodies served from a file go through answer_text and are left as
// they are.
void pad(const Gateway &g, cJSON *o)
{
    if (g.opt.oversize)
        cJSON_AddStringToObject(o, "pad", std::string(g.opt.oversize, 'p').c_str());
}

// The last step of each direct or delayed reply, where the simulated faults are applied. Status
// counts for HTTP alone; WebSocket callers pass 0.
void send_now(Gateway &g, bnet_conn conn, bool ws, int status, const std::string &body)
{
    if (ws) {
        if (g.opt.close_mid_reply) {
            bnet_conn_close(g.mgr, conn);
            return;
        }
        bnet_ws_send(g.mgr, conn, body.data(), body.size(), 0, 0);
        return;
    }
    if (g.opt.status)
        status = g.opt.status;
    if (g.opt.close_mid_reply) {
        // The header announces the full length but half the body follows: a 100-byte body is
        // announced as 100 and 50 bytes are sent, so the client is left waiting for the rest. It
        // is sent raw because an ordinary reply would carry a matching length.
        std::string head = "HTTP/1.1 " + std::to_string(status) +
                           " OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\n\r\n";
        std::string raw = head + body.substr(0, body.size() / 2);
        bnet_http_reply_raw(g.mgr, conn, raw.data(), raw.size());
        return;
    }
    bnet_header h[] = {{"Content-Type", "application/json"}};
    bnet_http_reply(g.mgr, conn, status, h, 1, body.data(), body.size());
}

// Takes ownership of body and deletes it, so callers must not touch it afterwards. Padding comes
// before printing so that it becomes part of the valid JSON.
void answer(Gateway &g, bnet_conn conn, bool ws, int status, cJSON *body)
{
    pad(g, body);
    std::string text = print(body);
    cJSON_Delete(body);
    if (g.opt.delay_ms > 0)
        g.deferred.push_back({bnet_monotonic_ms() + g.opt.delay_ms, conn, ws, status, text});
    else
        send_now(g, conn, ws, status, text);
}

// The counterpart of answer() for text that is sent unchanged. It serves the HTTP file bodies,
// hence the fixed false for ws.
void answer_text(Gateway &g, bnet_conn conn, int status, const std::string &text)
{
    if (g.opt.delay_ms > 0)
        g.deferred.push_back({bnet_monotonic_ms() + g.opt.delay_ms, conn, false, status, text});
    else
        send_now(g, conn, false, status, text);
}

cJSON *tag_json(const Tag &t)
{
    cJSON *o = cJSON_CreateObject();
    cJSON_AddStringToObject(o, "id", t.id.c_str());
    cJSON_AddStringToObject(o, "name", t.name.c_str());
    cJSON_AddStringToObject(o, "description", t.description.c_str());
    cJSON_AddStringToObject(o, "value", t.value.c_str());
    cJSON_AddStringToObject(o, "unit", t.unit.c_str());
    cJSON_AddStringToObject(o, "quality", "good");
    cJSON_AddStringToObject(o, "time", format_time(t.time).c_str());
    return o;
}

// Reads an integer member; absent gives the default; anything but a whole number fails.
bool int_member(cJSON *o, const char *name, long def, long *out)
{
    cJSON *v = o ? cJSON_GetObjectItemCaseSensitive(o, name) : nullptr;
    if (!v) {
        *out = def;
        return true;
    }
    if (!cJSON_IsNumber(v) || v->valuedouble != std::floor(v->valuedouble))
        return false;
    *out = static_cast<long>(v->valuedouble);
    return true;
}

// Serves one page of the tag table. GET takes page and size from the query, any other method from
// a JSON body; whatever is missing falls back to page 1 and size 15.
void real_data(Gateway &g, const bnet_event *ev)
{
    if (g.opt.real_file) {
        answer_text(g, ev->conn, 200, g.opt.real_body);
        return;
    }
    long page = 1, size = 15;
    bool ok = true;
    if (std::strcmp(ev->method, "GET") == 0) {
        std::string p = query_item(ev->target, "page"), s = query_item(ev->target, "size");
        char *end;
        // The comma keeps both steps under the one if. Leftover characters such as in "2x" clear
        // ok, and a later good value cannot set it again.
        if (!p.empty())
            page = std::strtol(p.c_str(), &end, 10), ok = ok && *end == '\0';
        if (!s.empty())
            size = std::strtol(s.c_str(), &end, 10), ok = ok && *end == '\0';
    } else if (ev->len) {
        Json body = json(cJSON_ParseWithLength(ev->data, ev->len));
        ok = body && cJSON_IsObject(body.get()) && int_member(body.get(), "page", 1, &page) &&
             int_member(body.get(), "size", 15, &size);
    }
    if (!ok || page < 1 || size < 1 || size > 1000) {
        answer(g, ev->conn, false, 400, reply_object("400", "bad page or size"));
        return;
    }
    cJSON *o = reply_object("200", "success");
    cJSON_AddNumberToObject(o, "total", static_cast<double>(g.tags.size()));
    cJSON_AddNumberToObject(o, "page", page);
    cJSON_AddNumberToObject(o, "size", size);
    cJSON *data = cJSON_AddArrayToObject(o, "data");
    // Pages count from 1: page 2 with size 3 covers indexes 3 to 5. A page past the end gives an
    // empty "data" array while "total" still shows the full count.
    for (size_t i = size_t(page - 1) * size_t(size); i < g.tags.size() && i < size_t(page) * size_t(size); ++i)
        cJSON_AddItemToArray(data, tag_json(g.tags[i]));
    answer(g, ev->conn, false, 200, o);
}

// Builds two levels, folders and their tags. Each node has the same four members, so a client can
// walk it uniformly: a folder has an empty id, and a tag has an empty "children" array.
void tags_tree(Gateway &g, const bnet_event *ev)
{
    if (g.opt.tree_file) {
        answer_text(g, ev->conn, 200, g.opt.tree_body);
        return;
    }
    cJSON *o = reply_object("200", "success");
    cJSON *data = cJSON_AddArrayToObject(o, "data");
    for (const std::string &folder : g.folders) {
        cJSON *node = cJSON_CreateObject();
        cJSON_AddStringToObject(node, "id", "");
        cJSON_AddStringToObject(node, "name", folder.c_str());
        cJSON_AddStringToObject(node, "description", folder.c_str());
        cJSON *children = cJSON_AddArrayToObject(node, "children");
        for (const Tag &t : g.tags) {
            if (t.folder != folder)
                continue;
            cJSON *leaf = cJSON_CreateObject();
            cJSON_AddStringToObject(leaf, "id", t.id.c_str());
            cJSON_AddStringToObject(leaf, "name", t.name.c_str());
            cJSON_AddStringToObject(leaf, "description", t.description.c_str());
            cJSON_AddArrayToObject(leaf, "children");
            cJSON_AddItemToArray(children, leaf);
        }
        cJSON_AddItemToArray(data, node);
    }
    answer(g, ev->conn, false, 200, o);
}

// Requires the whole text to be a number. The empty string is excluded explicitly, because strtod
// stops at its end at once and would look successful.
bool numeric(const std::string &s, double *out)
{
    char *end = nullptr;
    *out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

// Aggregates one bucket; false when the aggregation needs numbers and the bucket has none.
bool aggregate(const std::string &agg, const std::vector<const Sample *> &bucket, std::string *out)
{
    if (agg == "LAST") {
        *out = bucket.back()->value;
        return true;
    }
    if (agg == "FIRST") {
        *out = bucket.front()->value;
        return true;
    }
    if (agg == "COUNT") {
        *out = std::to_string(bucket.size());
        return true;
    }
    // Starting from the infinities lets the first number replace both. They cannot reach the
    // output, as a bucket without numbers returns false.
    double sum = 0, mn = INFINITY, mx = -INFINITY;
    size_t n = 0;
    for (const Sample *s : bucket) {
        double v;
        if (!numeric(s->value, &v))
            continue;
        sum += v;
        mn = std::min(mn, v);
        mx = std::max(mx, v);
        ++n;
    }
    if (n == 0)
        return false;
    // SUM is the fallback of this chain, so an unknown name would be summed too; history() checks
    // the name against its list beforehand.
    double r = agg == "AVG" ? sum / double(n) : agg == "MAX" ? mx : agg == "MIN" ? mn : sum;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%g", r);
    *out = buf;
    return true;
}

// Shared by queryHistory and aggQueryHistory; business_codes puts failures in a 200 reply.
void history(Gateway &g, const bnet_event *ev, bool business_codes)
{
    auto refuse = [&](int status, const char *code, const char *msg) {
        answer(g, ev->conn, false, business_codes ? 200 : status, reply_object(code, msg));
    };
    Json body = json(cJSON_ParseWithLength(ev->data, ev->len));
    if (!body || !cJSON_IsObject(body.get())) {
        refuse(400, "400", "body is not a JSON object");
        return;
    }
    cJSON *ids = cJSON_GetObjectItemCaseSensitive(body.get(), "ids");
    long count = 100, period = 0;
    if (!cJSON_IsArray(ids) || !int_member(body.get(), "count", 100, &count) ||
        !int_member(body.get(), "period", 0, &period) || count < 1 || count > 100000 || period < 0) {
        refuse(400, "400", "ids must be an array; count and period whole numbers");
        return;
    }
    cJSON *agg_item = cJSON_GetObjectItemCaseSensitive(body.get(), "aggType");
    // A missing aggType, or one that is not text, means LAST. The name is checked even when period
    // is 0, where it has no effect.
    std::string agg = cJSON_IsString(agg_item) ? agg_item->valuestring : "LAST";
    static const char *const known[] = {"LAST", "FIRST", "AVG", "MAX", "MIN", "SUM", "COUNT"};
    if (std::none_of(std::begin(known), std::end(known), [&](const char *k) { return agg == k; })) {
        refuse(400, "400", "unknown aggType");
        return;
    }
    cJSON *st = cJSON_GetObjectItemCaseSensitive(body.get(), "startTime");
    cJSON *et = cJSON_GetObjectItemCaseSensitive(body.get(), "endTime");
    // The widest possible range, so that a missing bound does not filter. Both bounds are
    // inclusive.
    int64_t from = INT64_MIN, to = INT64_MAX;
    if ((st && (!cJSON_IsString(st) || !parse_time(st->valuestring, &from))) ||
        (et && (!cJSON_IsString(et) || !parse_time(et->valuestring, &to)))) {
        refuse(400, "400", "startTime and endTime are texts of the form YYYY-MM-DD HH:MM:SS (UTC)");
        return;
    }
    cJSON *o = reply_object("200", "success");
    cJSON *data = cJSON_AddArrayToObject(o, "data");
    cJSON *id;
    cJSON_ArrayForEach(id, ids)
    {
        cJSON *entry = cJSON_CreateObject();
        // Attached before it is filled, so the continue below still leaves an entry for an unknown
        // id, with an error and empty values, and the reply keeps one entry per requested id.
        cJSON_AddItemToArray(data, entry);
        // An id that is not text becomes "", which no seeded tag uses, so it is reported as
        // unknown.
        const char *name = cJSON_IsString(id) ? id->valuestring : "";
        cJSON_AddStringToObject(entry, "id", name);
        cJSON *values = cJSON_AddArrayToObject(entry, "values");
        auto it = g.index.find(name);
        if (it == g.index.end()) {
            cJSON_AddStringToObject(entry, "error", "unknown id");
            continue;
        }
        std::vector<std::pair<int64_t, std::string>> points;
        const auto &hist = g.tags[it->second].history;
        if (period == 0) {
            for (const Sample &s : hist)
                if (s.time >= from && s.time <= to)
                    points.emplace_back(s.time, s.value);
        } else {
            // Points into the tag's history, which does not change during this call.
            std::vector<const Sample *> bucket;
            int64_t bucket_start = 0;
            // Closes the current bucket. One that cannot be aggregated, such as AVG over the texts
            // of Tank.Mode, gives no point rather than a zero.
            auto flush = [&] {
                std::string v;
                if (!bucket.empty() && aggregate(agg, bucket, &v))
                    points.emplace_back(bucket_start, v);
                bucket.clear();
            };
            for (const Sample &s : hist) {
                if (s.time < from || s.time > to)
                    continue;
                // Rounds down to a multiple of period seconds: with 300, time 1000 goes to 900.
                // The second modulo does the same before 1970, where % gives a negative rest: -100
                // goes to -300.
                int64_t start = s.time - ((s.time % period) + period) % period;
                // A change of start ends a bucket, which relies on history being in time order.
                // Periods without samples leave gaps in the result.
                if (!bucket.empty() && start != bucket_start)
                    flush();
                // A point carries the start of its bucket, which can be earlier than startTime:
                // from 10:02 with a period of 300, the first point is labelled 10:00.
                bucket_start = start;
                bucket.push_back(&s);
            }
            // No later sample follows to end the last bucket, so it is closed here.
            flush();
        }
        // Keeps the newest points of each id, still oldest first: 120 points with the default
        // count of 100 start at index 20.
        size_t first = points.size() > size_t(count) ? points.size() - size_t(count) : 0;
        for (size_t i = first; i < points.size(); ++i) {
            cJSON *p = cJSON_CreateObject();
            cJSON_AddStringToObject(p, "time", format_time(points[i].first).c_str());
            cJSON_AddStringToObject(p, "value", points[i].second.c_str());
            cJSON_AddItemToArray(values, p);
        }
    }
    answer(g, ev->conn, false, 200, o);
}

// ---------------------------------------------------------------- WebSocket data connection

const char *write_tag(Gateway &g, const char *id, const char *value, std::vector<const Tag *> &changed)
{
    auto it = g.index.find(id);
    if (it == g.index.end())
        return "404";
    Tag &t = g.tags[it->second];
    if (!t.writable)
        return "403";
    t.value = value;
    t.time = static_cast<int64_t>(time(nullptr));
    t.history.push_back({t.time, t.value});
    // The pointer stays good because the tags vector does not grow once seeding is done.
    changed.push_back(&t);
    return "200";
}

// Tells every open session except the writer, which gets its own reply. The message is built once
// and shared. Values are read here, so a tag written twice in one batch appears twice, both times
// with its final value.
void push_updates(Gateway &g, bnet_conn from, const std::vector<const Tag *> &changed)
{
    if (changed.empty())
        return;
    Json o = json(cJSON_CreateObject());
    cJSON_AddStringToObject(o.get(), "type", "update");
    cJSON *data = cJSON_AddArrayToObject(o.get(), "data");
    for (const Tag *t : changed) {
        cJSON *e = cJSON_CreateObject();
        cJSON_AddStringToObject(e, "id", t->id.c_str());
        cJSON_AddStringToObject(e, "val", t->value.c_str());
        cJSON_AddStringToObject(e, "time", format_time(t->time).c_str());
        cJSON_AddItemToArray(data, e);
    }
    std::string text = print(o.get());
    // Sent directly rather than through answer(), so delay, padding and mid-reply closing do not
    // apply. With --delay-ms, other sessions hear of a write before the writer has its reply.
    for (bnet_conn s : g.sessions)
        if (s != from)
            bnet_ws_send(g.mgr, s, text.data(), text.size(), 0, 0);
}

void ws_message(Gateway &g, const bnet_event *ev)
{
    // Builds its own reply object, so a branch that has already created o must delete it before
    // calling this.
    auto error = [&](const char *code, const char *msg) {
        cJSON *o = cJSON_CreateObject();
        cJSON_AddStringToObject(o, "type", "error");
        cJSON_AddStringToObject(o, "code", code);
        cJSON_AddStringToObject(o, "msg", msg);
        answer(g, ev->conn, true, 0, o);
    };
    if (ev->binary) {
        error("400", "binary messages are not understood");
        return;
    }
    // Owns the parsed message until the function returns; the id and value texts used below point
    // into it.
    Json msg = json(cJSON_ParseWithLength(ev->data, ev->len));
    cJSON *type = msg ? cJSON_GetObjectItemCaseSensitive(msg.get(), "type") : nullptr;
    if (!msg || !cJSON_IsObject(msg.get()) || !cJSON_IsString(type)) {
        error("400", "malformed message: expected a JSON object with a \"type\"");
        return;
    }
    std::string kind = type->valuestring;
    cJSON *o = cJSON_CreateObject();
    // The reply repeats the request's type, so a client can match the two.
    cJSON_AddStringToObject(o, "type", kind.c_str());
    // Collected by the write branches and pushed at the end; it stays empty for a read, which
    // makes push_updates return at once.
    std::vector<const Tag *> changed;
    if (kind == "read") {
        cJSON *ids = cJSON_GetObjectItemCaseSensitive(msg.get(), "ids");
        if (!cJSON_IsArray(ids)) {
            cJSON_Delete(o);
            error("400", "read needs an array \"ids\"");
            return;
        }
        cJSON_AddStringToObject(o, "code", "200");
        cJSON *data = cJSON_AddArrayToObject(o, "data");
        cJSON *id;
        cJSON_ArrayForEach(id, ids)
        {
            cJSON *e = cJSON_CreateObject();
            const char *name = cJSON_IsString(id) ? id->valuestring : "";
            cJSON_AddStringToObject(e, "id", name);
            auto it = g.index.find(name);
            if (it == g.index.end()) {
                cJSON_AddStringToObject(e, "error", "unknown id");
            } else {
                cJSON_AddStringToObject(e, "val", g.tags[it->second].value.c_str());
                cJSON_AddStringToObject(e, "time", format_time(g.tags[it->second].time).c_str());
            }
            cJSON_AddItemToArray(data, e);
        }
    } else if (kind == "write") {
        cJSON *id = cJSON_GetObjectItemCaseSensitive(msg.get(), "id");
        cJSON *val = cJSON_GetObjectItemCaseSensitive(msg.get(), "val");
        if (!cJSON_IsString(id) || !cJSON_IsString(val)) {
            cJSON_Delete(o);
            error("400", "write needs the texts \"id\" and \"val\"");
            return;
        }
        // The write happens while the reply is being built, so it stands even if the reply is
        // later delayed or cut off.
        cJSON_AddStringToObject(o, "code", write_tag(g, id->valuestring, val->valuestring, changed));
        cJSON_AddStringToObject(o, "id", id->valuestring);
        cJSON_AddStringToObject(o, "val", val->valuestring);
    } else if (kind == "write_batch") {
        cJSON *items = cJSON_GetObjectItemCaseSensitive(msg.get(), "data");
        if (!cJSON_IsArray(items)) {
            cJSON_Delete(o);
            error("400", "write_batch needs an array \"data\"");
            return;
        }
        // Covers the batch as a whole. Each item gets its own code in results, and a refused item
        // neither stops nor undoes the others: a good write followed by one to System.Uptime gives
        // "200" and "403".
        cJSON_AddStringToObject(o, "code", "200");
        cJSON *results = cJSON_AddArrayToObject(o, "results");
        cJSON *item;
        cJSON_ArrayForEach(item, items)
        {
            cJSON *id = cJSON_GetObjectItemCaseSensitive(item, "id");
            cJSON *val = cJSON_GetObjectItemCaseSensitive(item, "val");
            cJSON *r = cJSON_CreateObject();
            bool ok = cJSON_IsString(id) && cJSON_IsString(val);
            cJSON_AddStringToObject(r, "id", cJSON_IsString(id) ? id->valuestring : "");
            cJSON_AddStringToObject(r, "code", ok ? write_tag(g, id->valuestring, val->valuestring, changed) : "400");
            cJSON_AddItemToArray(results, r);
        }
    } else {
        cJSON_Delete(o);
        error("400", "unknown type");
        return;
    }
    answer(g, ev->conn, true, 0, o);
    // Pushed after the reply has been handed over, so without a delay the writer is answered
    // first.
    push_updates(g, ev->conn, changed);
}

// ---------------------------------------------------------------- server events

void on_event(bnet_mgr *mgr, const bnet_event *ev)
{
    Gateway &g = *static_cast<Gateway *>(ev->user);
    switch (ev->kind) {
    case BNET_EV_HTTP_REQUEST: {
        std::string target = ev->target;
        std::string path = target.substr(0, target.find('?'));
        const bool ws_path = path.rfind("/ws", 0) == 0;
        const char *upgrade = bnet_event_header(ev, "Upgrade");
        // The handshake is handled before recording and hanging, so neither --record nor --hang
        // affects it. A request to "/ws" without the upgrade header goes on and ends in the 404
        // below.
        if (ws_path && upgrade && strcasecmp(upgrade, "websocket") == 0) {
            if (!authorised(g, ev)) {
                const char *text = "{\"code\":\"401\",\"msg\":\"token invalid or missing\"}";
                // Sent directly, so the simulated delay and status do not change a refused
                // handshake.
                bnet_http_reply(mgr, ev->conn, 401, nullptr, 0, text, std::strlen(text));
            } else {
                bnet_ws_upgrade(mgr, ev->conn);
            }
            return;
        }
        record_request(g, ev);
        if (g.opt.hang)
            return; // the connection stays open and unanswered
        const bool agg = path == "/scada/aggQueryHistory";
        const bool real = path == g.opt.real_path, tree = path == g.opt.tree_path;
        // Unknown paths are refused before the token is checked, so they give 404 with or without
        // one.
        if (!real && path != "/scada/queryHistory" && !agg && !tree) {
            answer(g, ev->conn, false, 404, reply_object("404", "not found"));
            return;
        }
        if (!authorised(g, ev)) {
            // aggQueryHistory reports failures inside a 200 reply, here as in history().
            answer(g, ev->conn, false, agg ? 200 : 401, reply_object("401", "token invalid or missing"));
            return;
        }
        // The tree comes first, so it wins if --tree-path makes both paths the same.
        if (tree)
            tags_tree(g, ev);
        else if (real)
            real_data(g, ev);
        else
            history(g, ev, agg);
        return;
    }
    case BNET_EV_WS_OPEN:
        g.sessions.insert(ev->conn);
        return;
    case BNET_EV_WS_MESSAGE:
        ws_message(g, ev);
        return;
    case BNET_EV_CLOSE:
        // Close events may concern plain HTTP connections too; erasing one that is not in the set
        // does nothing.
        g.sessions.erase(ev->conn);
        return;
    default:
        return;
    }
}

void usage()
{
    std::fprintf(stderr, "usage: scada_gateway_standin [--host ADDR] [--port N] [--token TEXT]\n"
                         "         [--delay-ms N] [--close-mid-reply] [--oversize-reply BYTES] [--status CODE]\n"
                         "         [--tree-path P] [--tree-file F] [--real-file F] [--hang] [--record F]\n");
}

bool parse_args(int argc, char **argv, Options &o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as a whole number within the limits and moves i past it. It must
        // come after the name comparison in each condition, or it would consume an argument that
        // belongs to another option.
        auto value = [&](long lo, long hi, long *out) {
            if (i + 1 >= argc)
                return false;
            char *end;
            errno = 0;
            *out = std::strtol(argv[++i], &end, 10);
            // errno catches numbers too large for long, which strtol would otherwise return as its
            // limit.
            return errno == 0 && *end == '\0' && *out >= lo && *out <= hi;
        };
        long v = 0;
        // A matching name with a missing or bad value fails its condition, falls through the chain
        // and ends in the final return false.
        if (a == "--host" && i + 1 < argc)
            o.host = argv[++i];
        else if (a == "--token" && i + 1 < argc)
            o.token = argv[++i];
        else if (a == "--port" && value(0, 65535, &v))
            o.port = int(v);
        else if (a == "--delay-ms" && value(0, 3600000, &v))
            o.delay_ms = int(v);
        else if (a == "--oversize-reply" && value(1, 256L * 1024 * 1024, &v))
            o.oversize = size_t(v);
        else if (a == "--status" && value(100, 599, &v))
            o.status = int(v);
        else if (a == "--close-mid-reply")
            o.close_mid_reply = true;
        else if (a == "--hang")
            o.hang = true;
        else if (a == "--tree-path" && i + 1 < argc) {
            o.tree_path = argv[++i];
            // Requests are compared without their query, so one given here is cut off. A missing
            // leading slash is added as well: "api/tree?x=1" becomes "/api/tree".
            o.tree_path = o.tree_path.substr(0, o.tree_path.find('?'));
            if (o.tree_path.empty() || o.tree_path[0] != '/')
                o.tree_path.insert(0, "/");
            // The real-data path follows the tree path, so moving one endpoint moves both.
            o.real_path = real_path_for(o.tree_path);
        } else if (a == "--tree-file" && i + 1 < argc) {
            o.tree_file = true;
            // Read once at start, so later changes to the file do not show, and an unreadable file
            // stops the program with the usage text.
            if (!read_file(argv[++i], &o.tree_body))
                return false;
        } else if (a == "--real-file" && i + 1 < argc) {
            o.real_file = true;
            if (!read_file(argv[++i], &o.real_body))
                return false;
        } else if (a == "--record" && i + 1 < argc)
            o.record = argv[++i];
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    Gateway g;
    if (!parse_args(argc, argv, g.opt)) {
        usage();
        return 2;
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM); // a test that dies takes its gateway with it
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    // Clients may vanish in the middle of a reply; ignoring SIGPIPE turns the failed write into an
    // error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    if (!g.opt.record.empty() && !(g.record = std::fopen(g.opt.record.c_str(), "a"))) {
        std::fprintf(stderr, "scada_gateway_standin: cannot open %s\n", g.opt.record.c_str());
        return 2;
    }
    seed(g);

    g.mgr = bnet_mgr_create();
    bnet_limits limits;
    bnet_limits_default(&limits);
    // --oversize-reply allows up to 256 MiB of padding, so this leaves room for the rest of the
    // reply and its framing.
    limits.send_queue_limit = 512u * 1024 * 1024; // room for --oversize-reply
    bnet_mgr_set_limits(g.mgr, &limits);
    char err[256] = "";
    uint16_t port = 0;
    if (!bnet_http_listen(g.mgr, g.opt.host.c_str(), static_cast<uint16_t>(g.opt.port), on_event, &g, &port, err,
                          sizeof err)) {
        std::fprintf(stderr, "scada_gateway_standin: %s\n", err);
        return 1;
    }
    std::printf("scada_gateway_standin listening on http://%s:%u\n", g.opt.host.c_str(), unsigned(port));
    std::fflush(stdout);

    while (!g_stop) {
        // A short wait, so that delayed replies and the stop flag are looked at about every 10 ms
        // even when no traffic arrives.
        bnet_mgr_poll(g.mgr, 10);
        if (g.deferred.empty())
            continue;
        const int64_t now = bnet_monotonic_ms();
        std::vector<Deferred> due;
        // The stable partition keeps arrival order, and as the delay is the same for all replies,
        // they go out in the order in which they were queued.
        auto split =
            std::stable_partition(g.deferred.begin(), g.deferred.end(), [&](const Deferred &d) { return d.due > now; });
        due.assign(split, g.deferred.end());
        // Removed before sending, so the loop works on its own copy and no reply is sent twice.
        g.deferred.erase(split, g.deferred.end());
        for (const Deferred &d : due)
            send_now(g, d.conn, d.ws, d.status, d.body);
    }
    // Freed while g is still alive and before the record file is closed, because the event handler
    // uses both.
    bnet_mgr_free(g.mgr);
    if (g.record)
        std::fclose(g.record);
    return 0;
}
