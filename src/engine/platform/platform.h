#pragma once
/// Platform services: what the game asks of the device it runs on.
///
/// Game code calls the static forwarders at the bottom of this header (`Application`,
/// `SystemInfo`, `Screen`, `Handheld`, `QualitySettings`, `WallClock`) from any phase of the
/// frame, on the main thread. They reach the one installed `PlatformServices`:
/// - the desktop app installs a `DesktopPlatform` (desktop_platform.h) at start-up;
/// - tests install a `FakePlatform` (fake_platform.h); until something is installed a fake with
///   plain defaults answers, so unit tests need no set-up.
///
/// Nothing in game logic reads the wall clock, the environment or the screen any other way.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/date_time.h"
#include "engine/platform/quality.h"
#include "engine/platform/url_allow_list.h"

namespace kestrel {

// ---------------------------------------------------------------------------------------------
// Platform kind

enum class RuntimePlatform {
    Android,
    IPhonePlayer,
    WindowsPlayer,
    OSXPlayer,
    LinuxPlayer,
    WindowsEditor,
};

/// "Android", "IPhonePlayer", ... (the enumerator's own name).
std::string_view PlatformName(RuntimePlatform platform);
/// The command-line name: "android", "ios", "windows", "macos", "linux" or "editor".
std::string_view PlatformOptionName(RuntimePlatform platform);
/// Reads a command-line name (exact, lower case). An unknown name logs an error naming the
/// accepted ones and gives nothing, so the caller keeps the platform it had.
std::optional<RuntimePlatform> ParsePlatformOption(std::string_view name);

/// Windows, macOS and Linux, as player or editor: the keyboard scheme is offered there.
bool IsDesktopPlatform(RuntimePlatform platform);
/// Android and iOS.
bool IsMobilePlatform(RuntimePlatform platform);

// ---------------------------------------------------------------------------------------------
// System language

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    Unknown,
};

/// The enumerator's own name, for logs.
std::string_view LanguageName(SystemLanguage language);

/// The language of an OS locale name, POSIX ("de_DE.UTF-8", "zh_TW", "sr_RS@latin") or BCP 47
/// ("zh-Hant-TW", "en-US"). Chinese is told apart by script (Hans, Hant), else by region
/// (CN, SG, MY simplified; TW, HK, MO traditional), else it is plain Chinese. "C", "POSIX",
/// an empty name and unknown languages give Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

/// The locale that decides the language of messages: the first non-empty one of LC_ALL,
/// LC_MESSAGES and LANG, read through `lookup` (getenv in the app); "" when none is set.
std::string LocaleFromEnvironment(const std::function<const char*(const char*)>& lookup);

/// The languages the game's interface has (English, Chinese in any form, German, Spanish,
/// French, Hindi, Japanese).
bool IsInterfaceLanguage(SystemLanguage language);

/// The system language by the desktop's convention, as gettext reads it: unless the locale of
/// messages (LocaleFromEnvironment) is the C locale ("", "C", "POSIX", with or without a codeset),
/// the colon-separated preference list in LANGUAGE wins, and its first entry that is an interface
/// language is taken; otherwise (no such entry, or the C locale) the locale's own language.
SystemLanguage SystemLanguageFromEnvironment(const std::function<const char*(const char*)>& lookup);

// ---------------------------------------------------------------------------------------------
// Network, activity indicator

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

/// The native loading spinner's look. DontShow keeps it hidden even while it is started.
enum class ActivityIndicatorStyle {
    DontShow,
    Large,
    Small,
    InversedLarge,
    InversedSmall,
};

std::string_view ActivityIndicatorStyleName(ActivityIndicatorStyle style);

// ---------------------------------------------------------------------------------------------
// The service

/// The device behind the game. Device facts are answered by the implementation; the outbound
/// address policy, the activity indicator's state, the quit request and the quality level are
/// kept here so that every implementation treats them alike.
class PlatformServices {
public:
    PlatformServices() = default;
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;
    virtual ~PlatformServices() = default;

    // Device facts.
    virtual RuntimePlatform platform() const = 0;
    /// Physical memory in MB (1 MB = 1024 × 1024 bytes); 0 when it cannot be told.
    virtual int systemMemorySize() const = 0;
    virtual SystemLanguage systemLanguage() const = 0;
    /// The game's drawing surface in pixels.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual NetworkReachability internetReachability() const = 0;
    /// Whether a launchable app with this package name is installed; false when unknown.
    virtual bool isAppInstalled(std::string_view packageName) const = 0;
    /// The local wall clock.
    virtual LocalDateTime now() const = 0;
    /// Asks for the platform's in-app review prompt; does nothing where there is none.
    virtual void requestReview() = 0;

    // Outbound addresses.
    /// The addresses that may be opened, from the game's configuration at start-up.
    void setAllowedUrls(std::vector<std::string> urls);
    const std::vector<std::string>& allowedUrls() const { return allowList_.entries(); }
    /// Opens `url` in the browser or store when it is exactly one of the allowed addresses.
    /// Anything else is refused with a log line and gives false; so does a failed launch.
    bool openURL(std::string_view url);
    /// Every address opened so far, oldest first.
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // Activity indicator: a state the front-end draws over the scene.
    virtual void startActivityIndicator();
    virtual void stopActivityIndicator();
    virtual void setActivityIndicatorStyle(ActivityIndicatorStyle style);
    ActivityIndicatorStyle activityIndicatorStyle() const { return indicatorStyle_; }
    /// Started and of a visible style.
    bool isActivityIndicatorShown() const;

    // Quit: a request that the app loop reads at the end of the frame.
    virtual void quit();
    bool quitRequested() const { return quitRequested_; }

    // Quality level, 0 to kQualityLevelCount - 1.
    int qualityLevel() const { return qualityLevel_; }
    /// Sets the level. A level out of range is clamped to the nearest one with a log line, and
    /// the call gives false. `applyExpensiveChanges` is accepted for the game's calls; the
    /// renderer applies every change from the next frame on either way.
    bool setQualityLevel(int level, bool applyExpensiveChanges = true);
    std::span<const std::string_view> qualityNames() const;

protected:
    /// Hands an allowed address to the system. True when the hand-over started.
    virtual bool launchUrl(const std::string& url) = 0;

private:
    UrlAllowList allowList_;
    std::vector<std::string> openedUrls_;
    ActivityIndicatorStyle indicatorStyle_ = ActivityIndicatorStyle::Small;
    bool indicatorRunning_ = false;
    bool quitRequested_ = false;
    int qualityLevel_ = kDefaultQualityLevel;
};

/// The installed platform services.
class Platform {
public:
    /// The installed services; a default fake until something else is installed.
    static PlatformServices& Get();
    /// Installs `services`; null puts back a fresh default fake. References obtained from Get()
    /// before the call refer to the services it replaced and must not be used after it.
    static void Set(std::unique_ptr<PlatformServices> services);
};

// ---------------------------------------------------------------------------------------------
// Forwarders used by game code: each is one call on Platform::Get().

class Application {
public:
    static RuntimePlatform platform() { return Platform::Get().platform(); }
    static SystemLanguage systemLanguage() { return Platform::Get().systemLanguage(); }
    static NetworkReachability internetReachability() {
        return Platform::Get().internetReachability();
    }
    static bool isAppInstalled(std::string_view packageName) {
        return Platform::Get().isAppInstalled(packageName);
    }
    static bool OpenURL(std::string_view url) { return Platform::Get().openURL(url); }
    static void RequestReview() { Platform::Get().requestReview(); }
    static void Quit() { Platform::Get().quit(); }
    static bool isDesktopPlatform() { return IsDesktopPlatform(platform()); }
    static bool isMobilePlatform() { return IsMobilePlatform(platform()); }
};

class SystemInfo {
public:
    static int systemMemorySize() { return Platform::Get().systemMemorySize(); }
};

class Screen {
public:
    static int width() { return Platform::Get().screenWidth(); }
    static int height() { return Platform::Get().screenHeight(); }
};

class Handheld {
public:
    static void StartActivityIndicator() { Platform::Get().startActivityIndicator(); }
    static void StopActivityIndicator() { Platform::Get().stopActivityIndicator(); }
    static void SetActivityIndicatorStyle(ActivityIndicatorStyle style) {
        Platform::Get().setActivityIndicatorStyle(style);
    }
};

class QualitySettings {
public:
    static bool SetQualityLevel(int level, bool applyExpensiveChanges = true) {
        return Platform::Get().setQualityLevel(level, applyExpensiveChanges);
    }
    static int GetQualityLevel() { return Platform::Get().qualityLevel(); }
    static std::span<const std::string_view> names() { return Platform::Get().qualityNames(); }
};

class WallClock {
public:
    static LocalDateTime Now() { return Platform::Get().now(); }
};

}  // namespace kestrel
