#pragma once
/// The game's outbound addresses: privacy policy, the maker's (Kestrel's) web and social pages,
/// store pages of this game and of the maker's promoted games.
///
/// Defaults are compiled in; the file data/links.json may replace any of them at start-up.
/// Every address is an https address. The app loads the file, then calls Install(), which
/// gives the platform its allow-list: the platform opens nothing but these addresses, so a
/// handler that asks for anything else is refused and logged there.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct OutboundLinks {
    /// The maker's privacy-policy page.
    std::string privacyPolicy = "https://kestrel.example/privacy";
    /// The maker's web site.
    std::string website = "https://kestrel.example/";
    /// The maker's page on a social network.
    std::string socialPage = "https://social.kestrel.example/kestrelgames";
    /// The maker's developer page on the Android app store.
    std::string developerPage = "https://play.kestrel.example/store/apps/developer?id=Kestrel";
    /// This game's Android store page.
    std::string gameStorePage =
        "https://play.kestrel.example/store/apps/details?id=com.kestrel.rescue";
    /// Store pages of promoted games 1 and 2 (the cross-promotion buttons, the menu's button).
    std::string promotedGame1 =
        "https://play.kestrel.example/store/apps/details?id=com.kestrel.harbourcrane";
    std::string promotedGame2 =
        "https://play.kestrel.example/store/apps/details?id=com.kestrel.snowplough";
    /// Store pages of promoted games A and B (the animated cross-promotion button).
    std::string promotedGameA =
        "https://play.kestrel.example/store/apps/details?id=com.kestrel.forklift";
    std::string promotedGameB =
        "https://play.kestrel.example/store/apps/details?id=com.kestrel.tractor";

    /// The configuration keys in file order, with the member each one sets.
    struct Entry {
        std::string_view key;
        std::string OutboundLinks::*member;
    };
    static const std::vector<Entry>& Entries();

    /// Every address, in Entries() order.
    std::vector<std::string> All() const;

    /// The links in use (the defaults until Set or LoadFile changes them).
    static const OutboundLinks& Current();
    static void Set(OutboundLinks links);
    /// Back to the compiled-in defaults (tests).
    static void ResetToDefaults();

    /// Reads a JSON object of key → address. A key it names replaces that address when the
    /// value is a safe https address; anything else (unknown key, a value that is not such an
    /// address, a file that cannot be read or parsed) is logged with "[links]" and the address
    /// it concerns keeps its current value. Gives false when the file itself was unusable.
    static bool LoadFile(const std::filesystem::path& path);
    /// The same from JSON text.
    static bool LoadText(std::string_view json, std::string_view origin = "links");

    /// Gives the platform the current addresses as its allow-list.
    static void Install();
    /// Opens one address through the platform (which refuses anything not installed). A
    /// refusal or failure is counted, with the address, for the player to be told.
    static bool Open(std::string_view url);
    /// Opens that failed so far, and the address of the last one.
    static int FailedOpens();
    static const std::string& LastFailedAddress();
    /// Opens `url` on Android only, where the store pages are; elsewhere nothing.
    static void OpenOnAndroid(std::string_view url);
};
