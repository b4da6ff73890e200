// Shared inside the network layer only.
#ifndef BRINDLE_NET_INTERNAL_H
#define BRINDLE_NET_INTERNAL_H

#include <string>

namespace bnet_detail {

// The one redaction rule for log lines: user info and query strings become "***".
std::string redact_url(const char *url);

// Writes a diagnostic line through the log hook when its level is enabled.
void log(int level, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

} // namespace bnet_detail

#endif
