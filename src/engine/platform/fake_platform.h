#pragma once
/// A platform whose every answer is set by the test, and which records what the game asked of it.
///
/// Defaults: Linux player, 4096 MB, English, 1280 × 720, reachable over a local network, no apps
/// installed, the clock standing at 2024-01-01 12:00:00 until set or advanced.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/device_facts_platform.h"

namespace kestrel {

class FakePlatform : public DeviceFactsPlatform {
public:
    /// One call made on the activity indicator.
    struct IndicatorCall {
        enum class Kind { Start, Stop, SetStyle };
        Kind kind = Kind::Start;
        ActivityIndicatorStyle style = ActivityIndicatorStyle::Small;  ///< for SetStyle
        friend bool operator==(const IndicatorCall&, const IndicatorCall&) = default;
    };

    FakePlatform() : DeviceFactsPlatform(4096, SystemLanguage::English) {}

    LocalDateTime now() const override { return now_; }
    void requestReview() override { ++reviewRequests_; }

    void startActivityIndicator() override;
    void stopActivityIndicator() override;
    void setActivityIndicatorStyle(ActivityIndicatorStyle style) override;
    void quit() override;

    using DeviceFactsPlatform::setSystemMemorySize;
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
    LocalDateTime now_{2024, 1, 1, 12, 0, 0};
    bool launchFails_ = false;
    int reviewRequests_ = 0;
    int quitRequests_ = 0;
    std::vector<IndicatorCall> indicatorCalls_;
};

/// Installs a fresh fake as the platform and returns it (valid until the next Platform::Set).
FakePlatform& InstallFakePlatform();

}  // namespace kestrel
