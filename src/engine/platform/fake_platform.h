#pragma once
/// A platform whose every answer is set by the test, and which records what the game asked of it.
///
/// Defaults: Linux player, 4096 MB, English, 1280 × 720, reachable over a local network, no apps
/// installed, the clock standing at 2024-01-01 12:00:00 until set or advanced.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform.h"

namespace kestrel {

class FakePlatform : public PlatformServices {
public:
    /// One call made on the activity indicator.
    struct IndicatorCall {
        enum class Kind { Start, Stop, SetStyle };
        Kind kind = Kind::Start;
        ActivityIndicatorStyle style = ActivityIndicatorStyle::Small;  ///< for SetStyle
        friend bool operator==(const IndicatorCall&, const IndicatorCall&) = default;
    };

    RuntimePlatform platform() const override { return platform_; }
    int systemMemorySize() const override { return memoryMb_; }
    SystemLanguage systemLanguage() const override { return language_; }
    int screenWidth() const override { return screenWidth_; }
    int screenHeight() const override { return screenHeight_; }
    NetworkReachability internetReachability() const override { return reachability_; }
    bool isAppInstalled(std::string_view packageName) const override;
    LocalDateTime now() const override { return now_; }
    void requestReview() override { ++reviewRequests_; }

    void startActivityIndicator() override;
    void stopActivityIndicator() override;
    void setActivityIndicatorStyle(ActivityIndicatorStyle style) override;
    void quit() override;

    void setPlatform(RuntimePlatform platform) { platform_ = platform; }
    void setSystemMemorySize(int megabytes) { memoryMb_ = megabytes; }
    void setSystemLanguage(SystemLanguage language) { language_ = language; }
    void setScreenSize(int width, int height);
    void setInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }
    void setInstalledApps(std::vector<std::string> packageNames);
    /// Sets the clock; `now` must be a valid reading.
    void setNow(const LocalDateTime& now);
    /// Moves the clock on (or back, for a negative span).
    void advanceClock(std::chrono::seconds span);
    /// Makes the next launches of allowed addresses fail (as a missing browser would).
    void setLaunchFails(bool fails) { launchFails_ = fails; }

    int reviewRequests() const { return reviewRequests_; }
    int quitRequests() const { return quitRequests_; }
    const std::vector<IndicatorCall>& indicatorCalls() const { return indicatorCalls_; }

protected:
    bool launchUrl(const std::string& url) override;

private:
    RuntimePlatform platform_ = RuntimePlatform::LinuxPlayer;
    int memoryMb_ = 4096;
    SystemLanguage language_ = SystemLanguage::English;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> installedApps_;
    LocalDateTime now_{2024, 1, 1, 12, 0, 0};
    bool launchFails_ = false;
    int reviewRequests_ = 0;
    int quitRequests_ = 0;
    std::vector<IndicatorCall> indicatorCalls_;
};

/// Installs a fresh fake as the platform and returns it (valid until the next Platform::Set).
FakePlatform& InstallFakePlatform();

}  // namespace kestrel
