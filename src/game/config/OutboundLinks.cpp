/*
 * Keeps one program-wide set of addresses, merges JSON text over it and hands the result to the
 * platform as the list it may open. A table pairing each key with a member pointer drives both the
 * loading and the list. Install passes a copy of the set as it stands at that moment, so a later
 * Set or load reaches the platform only after another Install.
 */
#include "game/config/OutboundLinks.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/url_allow_list.h"

namespace {

// A function-local static is built on first use, so callers do not depend on the order in which
// globals in other source files are initialised.
OutboundLinks& CurrentLinks() {
    static OutboundLinks links;
    return links;
}

}  // namespace

// A new address needs a row here as well as a member; without the row its key would be reported as
// unknown and All() would leave it out.
const std::vector<OutboundLinks::Entry>& OutboundLinks::Entries() {
    static const std::vector<Entry> entries = {
        {"privacyPolicy", &OutboundLinks::privacyPolicy},
        {"website", &OutboundLinks::website},
        {"socialPage", &OutboundLinks::socialPage},
        {"developerPage", &OutboundLinks::developerPage},
        {"gameStorePage", &OutboundLinks::gameStorePage},
        {"promotedGame1", &OutboundLinks::promotedGame1},
        {"promotedGame2", &OutboundLinks::promotedGame2},
        {"promotedGameA", &OutboundLinks::promotedGameA},
        {"promotedGameB", &OutboundLinks::promotedGameB},
    };
    return entries;
}

std::vector<std::string> OutboundLinks::All() const {
    std::vector<std::string> out;
    for (const Entry& e : Entries())
        out.push_back(this->*e.member);
    return out;
}

const OutboundLinks& OutboundLinks::Current() {
    return CurrentLinks();
}

void OutboundLinks::Set(OutboundLinks links) {
    CurrentLinks() = std::move(links);
}

void OutboundLinks::ResetToDefaults() {
    CurrentLinks() = OutboundLinks{};
}

bool OutboundLinks::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        kestrel::Debug::LogWarning("[links] cannot read " + path.string() +
                                   "; the built-in addresses stay");
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return LoadText(text, path.string());
}

// Only text that does not parse to an object gives false. A bad entry is logged and skipped, the
// others still apply, and the result is true even if none was accepted.
bool OutboundLinks::LoadText(std::string_view json, std::string_view origin) {
    const std::string where(origin);
    // No exceptions: a parse failure gives a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        kestrel::Debug::LogError("[links] " + where +
                                 " is not a JSON object of addresses; the built-in addresses stay");
        return false;
    }
    // Changes go into a copy of the current set, so members the text does not name keep their
    // values and the shared set is replaced in one go at the end.
    OutboundLinks links = Current();
    for (const auto& [key, value] : doc.items()) {
        const Entry* entry = nullptr;
        for (const Entry& e : Entries()) {
            if (e.key == key)
                entry = &e;
        }
        if (!entry) {
            kestrel::Debug::LogWarning("[links] " + where + ": unknown key \"" +
                                       kestrel::EscapeForLog(key) + "\" ignored");
            continue;
        }
        // The type test must come first: get<std::string>() on a number or null would throw.
        if (!value.is_string() || !kestrel::IsSafeHttpsAddress(value.get<std::string>())) {
            // A known key; the value may hold anything.
            const std::string shown =
                value.is_string()
                    ? value.get<std::string>()
                    : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            // The value is escaped because it can contain line breaks or control characters that
            // would garble the log; the key has already matched the table, so it is written as it
            // is.
            kestrel::Debug::LogError(
                "[links] " + where + ": \"" + key + "\" = \"" + kestrel::EscapeForLog(shown) +
                "\" refused (not an https address); it stays " + links.*entry->member);
            continue;
        }
        links.*entry->member = value.get<std::string>();
    }
    Set(std::move(links));
    return true;
}

void OutboundLinks::Install() {
    kestrel::Platform::Get().setAllowedUrls(Current().All());
}

namespace {
int failedOpens = 0;
std::string& LastFailed() {
    static std::string address;
    return address;
}
}  // namespace

// A later success neither lowers the count nor clears the address kept from the last failure.
bool OutboundLinks::Open(std::string_view url) {
    if (kestrel::Application::OpenURL(url))
        return true;
    ++failedOpens;
    LastFailed() = std::string(url);
    return false;
}

int OutboundLinks::FailedOpens() {
    return failedOpens;
}

const std::string& OutboundLinks::LastFailedAddress() {
    return LastFailed();
}

// The result of Open is dropped here, but a failure on Android still shows up in FailedOpens(). On
// other platforms nothing is opened or counted.
void OutboundLinks::OpenOnAndroid(std::string_view url) {
    if (kestrel::Application::platform() == kestrel::RuntimePlatform::Android)
        Open(url);
}
