/*
 * Maps platform enumerators to names and back through one table, keeps the state that
 * implementations of PlatformServices share, and owns the installed service object. Game calls
 * reach that object through Platform::Get(), which creates a FakePlatform if nothing was
 * installed. Opening an address passes the allow list here before the subclass's launchUrl sees
 * it. The indicator, quit and quality setters just record values that others read later. Nothing
 * here takes a lock, so calls must stay on one thread.
 */
#include "engine/platform/platform.h"

#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/fake_platform.h"

namespace kestrel {

namespace {

struct PlatformNames {
    RuntimePlatform platform;
    std::string_view name;
    std::string_view option;
};

// A new enumerator needs a row here and a larger array size. Row order matters twice: Names()
// falls back to a row by index, and ParsePlatformOption lists the options in this order.
constexpr std::array<PlatformNames, 6> kPlatforms = {{
    {RuntimePlatform::Android, "Android", "android"},
    {RuntimePlatform::IPhonePlayer, "IPhonePlayer", "ios"},
    {RuntimePlatform::WindowsPlayer, "WindowsPlayer", "windows"},
    {RuntimePlatform::OSXPlayer, "OSXPlayer", "macos"},
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer", "linux"},
    {RuntimePlatform::WindowsEditor, "WindowsEditor", "editor"},
}};

// The result refers into a constant table, so the views taken from it stay valid for the whole
// run.
const PlatformNames& Names(RuntimePlatform platform) {
    for (const PlatformNames& entry : kPlatforms) {
        if (entry.platform == platform) {
            return entry;
        }
    }
    return kPlatforms[4];  // unreachable for a valid enumerator
}

// Built on first use, so it works even when called during static initialisation. It returns the
// pointer itself by reference, which lets Get() and Set() replace its content.
std::unique_ptr<PlatformServices>& Installed() {
    static std::unique_ptr<PlatformServices> installed;
    return installed;
}

}  // namespace

std::string_view PlatformName(RuntimePlatform platform) {
    return Names(platform).name;
}

std::string_view PlatformOptionName(RuntimePlatform platform) {
    return Names(platform).option;
}

std::optional<RuntimePlatform> ParsePlatformOption(std::string_view name) {
    for (const PlatformNames& entry : kPlatforms) {
        if (entry.option == name) {
            return entry.platform;
        }
    }
    std::string accepted;
    for (const PlatformNames& entry : kPlatforms) {
        // The separator goes in from the second entry on, giving
        // "android|ios|windows|macos|linux|editor".
        accepted += accepted.empty() ? "" : "|";
        accepted += entry.option;
    }
    Debug::LogError("[platform] unknown platform \"" + EscapeForLog(name) + "\" (expected " +
                    accepted + "); platform unchanged");
    return std::nullopt;
}

bool IsDesktopPlatform(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::WindowsPlayer:
        case RuntimePlatform::OSXPlayer:
        case RuntimePlatform::LinuxPlayer:
        case RuntimePlatform::WindowsEditor:
            return true;
        case RuntimePlatform::Android:
        case RuntimePlatform::IPhonePlayer:
            return false;
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets the
    // compiler warn when a new platform is not handled above.
    return false;
}

bool IsMobilePlatform(RuntimePlatform platform) {
    return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
}

std::string_view ActivityIndicatorStyleName(ActivityIndicatorStyle style) {
    switch (style) {
        case ActivityIndicatorStyle::DontShow:
            return "DontShow";
        case ActivityIndicatorStyle::Large:
            return "Large";
        case ActivityIndicatorStyle::Small:
            return "Small";
        case ActivityIndicatorStyle::InversedLarge:
            return "InversedLarge";
        case ActivityIndicatorStyle::InversedSmall:
            return "InversedSmall";
    }
    return "DontShow";
}

// ---------------------------------------------------------------------------------------------

void PlatformServices::setAllowedUrls(std::vector<std::string> urls) {
    allowList_.set(std::move(urls));
}

bool PlatformServices::openURL(std::string_view url) {
    if (!allowList_.allows(url)) {
        Debug::LogWarning("[platform] refused to open \"" + EscapeForLog(url) +
                          "\": not a configured https address");
        return false;
    }
    std::string address(url);
    if (!launchUrl(address)) {
        // Logged without EscapeForLog because allows() passed it, so it holds printable ASCII
        // only.
        Debug::LogError("[platform] could not open " + address);
        return false;
    }
    Debug::Log("[platform] opened " + address);
    // Recorded after a successful launch only, and once per opening, so repeats appear again. The
    // move comes last because the log line above still reads the string.
    openedUrls_.push_back(std::move(address));
    return true;
}

void PlatformServices::startActivityIndicator() {
    indicatorRunning_ = true;
}

void PlatformServices::stopActivityIndicator() {
    indicatorRunning_ = false;
}

void PlatformServices::setActivityIndicatorStyle(ActivityIndicatorStyle style) {
    indicatorStyle_ = style;
}

bool PlatformServices::isActivityIndicatorShown() const {
    // Style and running state are independent: after a start with DontShow, switching to Large
    // shows the indicator without a second start.
    return indicatorRunning_ && indicatorStyle_ != ActivityIndicatorStyle::DontShow;
}

void PlatformServices::quit() {
    quitRequested_ = true;
}

bool PlatformServices::setQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    const int clamped = ClampQualityLevel(level);
    // Stored before the range check, so false means the level was adjusted, not ignored: 9 stores
    // 5 and returns false, -1 stores 0.
    qualityLevel_ = clamped;
    if (clamped != level) {
        Debug::LogWarning("[platform] quality level " + std::to_string(level) +
                          " is out of range 0.." + std::to_string(kQualityLevelCount - 1) +
                          "; using " + std::to_string(clamped));
        return false;
    }
    return true;
}

std::span<const std::string_view> PlatformServices::qualityNames() const {
    return QualityLevelNames();
}

// ---------------------------------------------------------------------------------------------

PlatformServices& Platform::Get() {
    std::unique_ptr<PlatformServices>& installed = Installed();
    if (!installed) {
        installed = std::make_unique<FakePlatform>();
    }
    return *installed;
}

void Platform::Set(std::unique_ptr<PlatformServices> services) {
    // The new object exists before the assignment destroys the old one, so both are alive for a
    // moment.
    Installed() = services ? std::move(services) : std::make_unique<FakePlatform>();
}

}  // namespace kestrel
