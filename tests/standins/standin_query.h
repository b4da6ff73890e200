// The query items of a request target, as both stand-ins read them.
#pragma once

#include <cctype>
#include <string>

// The URL-decoded value of the query item name in target ("+" read as a blank); empty when absent.
inline std::string query_item(const std::string &target, const std::string &name)
{
    size_t q = target.find('?');
    if (q == std::string::npos)
        return "";
    std::string query = target.substr(q + 1);
    size_t pos = 0;
    while (pos <= query.size()) {
        size_t amp = query.find('&', pos);
        std::string item = query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        size_t eq = item.find('=');
        if (item.substr(0, eq) == name) {
            std::string raw = eq == std::string::npos ? "" : item.substr(eq + 1), out;
            for (size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '%' && i + 2 < raw.size() && std::isxdigit((unsigned char)raw[i + 1]) &&
                    std::isxdigit((unsigned char)raw[i + 2])) {
                    out.push_back(static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16)));
                    i += 2;
                } else {
                    out.push_back(raw[i] == '+' ? ' ' : raw[i]);
                }
            }
            return out;
        }
        if (amp == std::string::npos)
            break;
        pos = amp + 1;
    }
    return "";
}
