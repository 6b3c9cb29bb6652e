/*
 * Records the game's indicator and quit calls before passing them to the base class, and runs on a
 * clock that moves when told to. Launches open nothing and return the outcome the test has chosen.
 */
#include "engine/platform/fake_platform.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <utility>

namespace kestrel {

void FakePlatform::startActivityIndicator() {
    // Start and stop are logged with the style in force at the call.
    indicatorCalls_.push_back({IndicatorCall::Kind::Start, activityIndicatorStyle()});
    PlatformServices::startActivityIndicator();
}

void FakePlatform::stopActivityIndicator() {
    indicatorCalls_.push_back({IndicatorCall::Kind::Stop, activityIndicatorStyle()});
    PlatformServices::stopActivityIndicator();
}

void FakePlatform::setActivityIndicatorStyle(ActivityIndicatorStyle style) {
    indicatorCalls_.push_back({IndicatorCall::Kind::SetStyle, style});
    PlatformServices::setActivityIndicatorStyle(style);
}

void FakePlatform::quit() {
    ++quitRequests_;
    PlatformServices::quit();
}

void FakePlatform::setNow(const LocalDateTime& now) {
    assert(now.isValid());
    now_ = now;
}

void FakePlatform::advanceClock(std::chrono::seconds span) {
    // Real time plays no part.
    now_ = now_.plus(span);
}

bool FakePlatform::launchUrl(const std::string& /*url*/) {
    return !launchFails_;
}

FakePlatform& InstallFakePlatform() {
    auto fake = std::make_unique<FakePlatform>();
    // Taken before the move, which empties the pointer but leaves the object where it is.
    FakePlatform& ref = *fake;
    Platform::Set(std::move(fake));
    return ref;
}

}  // namespace kestrel
