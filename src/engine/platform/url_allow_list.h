#pragma once
/// The outbound-address policy: only a fixed list of configured https addresses may be opened.
///
/// The system opener is a script, so every address that reaches it must be one the game's own
/// configuration listed, matched exactly, in a form that cannot be read as anything but one
/// https address (no spaces, no control characters).

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

/// True when `url` starts with "https://", names a host and holds only printable ASCII (no
/// space, no control character, no byte outside ASCII).
bool IsSafeHttpsAddress(std::string_view url);

/// `text` with every byte outside printable ASCII written as \xNN, so that untrusted text cannot
/// break or forge a log line.
std::string EscapeForLog(std::string_view text);

class UrlAllowList {
public:
    /// Replaces the list. Entries that are not safe https addresses are dropped with a log line.
    void set(std::vector<std::string> urls);
    /// True when `url` is exactly one of the listed addresses.
    bool allows(std::string_view url) const;
    const std::vector<std::string>& entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
};

}  // namespace kestrel
