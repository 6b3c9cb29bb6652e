#include "engine/platform/url_allow_list.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"

namespace kestrel {

namespace {

constexpr std::string_view kHttpsPrefix = "https://";

// Spaces, controls and every byte outside ASCII: a no-break space, a line separator or a bidi
// control is text that reads like something else. Hosts outside ASCII are written in their
// punycode form (xn--...).
bool IsControlOrSpace(unsigned char c) {
    return c <= 0x20 || c >= 0x7F;
}

}  // namespace

bool IsSafeHttpsAddress(std::string_view url) {
    if (!url.starts_with(kHttpsPrefix)) {
        return false;
    }
    const std::string_view rest = url.substr(kHttpsPrefix.size());
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
        return false;
    }
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return IsControlOrSpace(static_cast<unsigned char>(c)); });
}

std::string EscapeForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += ch;
        }
    }
    return out;
}

void UrlAllowList::set(std::vector<std::string> urls) {
    entries_.clear();
    for (std::string& url : urls) {
        if (IsSafeHttpsAddress(url)) {
            entries_.push_back(std::move(url));
        } else {
            Debug::LogWarning("[platform] ignored configured address \"" + EscapeForLog(url) +
                              "\": not a plain https address");
        }
    }
}

bool UrlAllowList::allows(std::string_view url) const {
    return IsSafeHttpsAddress(url) &&
           std::find(entries_.begin(), entries_.end(), url) != entries_.end();
}

}  // namespace kestrel
