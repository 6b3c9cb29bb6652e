/*
 * Plays the part of an ad SDK without a network: loads and full-screen ads are countdowns, and
 * Poll moves them on by the time passed since the previous poll. Load and Show calls just record
 * state; Advance finishes what came due and puts the matching handler in a queue. Poll then runs
 * that queue, so handlers are not called from inside a Load, Show or CloseOverlay call. One
 * full-screen ad can be up at a time, shared between interstitials and rewarded videos, and the
 * overlay state mirrors it for drawing.
 */
#include "services/ads/stand_in_ad_service.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace kestrel {

namespace {

/// Countdowns are sums of frame times: a countdown this close to its end has ended.
constexpr float kTimeEpsilon = 1e-4f;

}  // namespace

std::string_view RewardedOutcomeName(RewardedOutcome outcome) {
    return outcome == RewardedOutcome::Watched ? "watched" : "closed-early";
}

// Compares against RewardedOutcomeName, so parsing and printing share one spelling. The match is
// exact, including case; the list of accepted names in the error text is written by hand and must
// follow any new outcome.
std::optional<RewardedOutcome> ParseRewardedOutcome(std::string_view name) {
    for (RewardedOutcome outcome : {RewardedOutcome::Watched, RewardedOutcome::ClosedEarly}) {
        if (name == RewardedOutcomeName(outcome))
            return outcome;
    }
    Debug::LogError("[ads] unknown rewarded-video outcome \"" + std::string(name) +
                    "\" (accepted: watched, closed-early)");
    return std::nullopt;
}

StandInAdService::StandInAdService(StandInAdTimings timings) : timings_(timings) {}

void StandInAdService::Initialize(std::string_view appId) {
    appId_ = std::string(appId);
    initialized_ = true;
}

// ---------------------------------------------------------------------------------------------
// Banners

BannerId StandInAdService::CreateBanner(std::string_view unitId, AdSize size, AdPosition position) {
    // Ids count up and are not taken back on destroy, so an old id does not come to mean a newer
    // banner.
    BannerId id{nextBanner_++};
    BannerSlot& slot = banners_[id.value];
    slot.state.unitId = std::string(unitId);
    slot.state.size = size;
    slot.state.position = position;
    return id;
}

void StandInAdService::SubscribeBanner(BannerId banner, BannerEvents events) {
    if (auto it = banners_.find(banner.value); it != banners_.end()) {
        it->second.events = std::move(events);
    }
}

void StandInAdService::LoadBanner(BannerId banner, const AdRequest& request) {
    auto it = banners_.find(banner.value);
    if (it == banners_.end())
        return;
    BannerSlot& slot = it->second;
    // The loaded and visible flags keep their values during a reload; they are settled when the
    // countdown ends in Advance.
    slot.state.loading = true;
    slot.state.lastRequest = request;
    slot.loadRemaining = timings_.loadDelaySeconds;
}

void StandInAdService::ShowBanner(BannerId banner) {
    if (auto it = banners_.find(banner.value); it != banners_.end())
        it->second.state.visible = true;
}

void StandInAdService::HideBanner(BannerId banner) {
    if (auto it = banners_.find(banner.value); it != banners_.end())
        it->second.state.visible = false;
}

void StandInAdService::DestroyBanner(BannerId banner) {
    banners_.erase(banner.value);
}

// Points into the service's own record, so the pointer must not be kept past DestroyBanner for
// this id. Null means an unknown id.
const StandInBanner* StandInAdService::banner(BannerId id) const {
    auto it = banners_.find(id.value);
    return it == banners_.end() ? nullptr : &it->second.state;
}

std::vector<BannerId> StandInAdService::banners() const {
    std::vector<BannerId> out;
    for (const auto& [id, slot] : banners_)
        out.push_back(BannerId{id});
    return out;
}

AdSize StandInAdService::bannerPixelSize(BannerId id) const {
    const StandInBanner* b = banner(id);
    if (!b)
        return AdSize::Fixed(0, 0);
    if (b->size.kind == AdSize::Kind::Fixed)
        return b->size;
    // An adaptive banner spans the screen, and its height depends on the screen's: 1280x720 gives
    // 1280x90, 640x360 gives 640x50.
    return AdSize::Fixed(Screen::width(), Screen::height() >= 720 ? 90 : 50);
}

// ---------------------------------------------------------------------------------------------
// Full-screen ads

void StandInAdService::StartLoad(FullScreenLoad& load, std::string_view unitId, LoadEvents events) {
    // An ad that is already loaded stays showable while the new load runs. Starting again before
    // the countdown ends restarts it and replaces the handlers, so the earlier request's handlers
    // are not called.
    load.loading = true;
    load.remaining = timings_.loadDelaySeconds;
    load.unitId = std::string(unitId);
    load.events = std::move(events);
}

void StandInAdService::LoadInterstitial(std::string_view unitId, const AdRequest& request,
                                        LoadEvents events) {
    (void)request;
    StartLoad(interstitialLoad_, unitId, std::move(events));
}

bool StandInAdService::IsInterstitialLoaded() const {
    return interstitialLoad_.loaded;
}

bool StandInAdService::ShowInterstitial(InterstitialEvents events) {
    if (showing_ || !interstitialLoad_.loaded)
        return false;
    const float cap = timings_.interstitialIntervalSeconds;
    // Time is measured from the start of the last interstitial shown, so the first one is never
    // held back. With a cap of 60, a last show at 100 and played_ at 130, 30 is under 60 and the
    // call is refused; at 160 it goes through. A refusal leaves the ad loaded, so it can be shown
    // later without a new load.
    if (lastInterstitialAt_ && cap > 0.0f && played_ - *lastInterstitialAt_ < cap) {
        ++interstitialsCapped_;
        Debug::Log("[ads] interstitial held back: " +
                   std::to_string(static_cast<int>(played_ - *lastInterstitialAt_)) +
                   " s since the last one, at most one every " +
                   std::to_string(static_cast<int>(cap)) + " s");
        return false;
    }
    lastInterstitialAt_ = played_;
    interstitialLoad_.loaded = false;
    Showing s;
    s.kind = AdOverlay::Kind::Interstitial;
    s.duration = timings_.interstitialSeconds;
    s.interstitial = std::move(events);
    showing_ = std::move(s);
    overlay_ = AdOverlay{AdOverlay::Kind::Interstitial, kInterstitialTitle, 0, true};
    // Fills in the 0 seconds set just above. It reads showing_, so showing_ has to be set first.
    UpdateOverlayCountdown();
    ++interstitialsShown_;
    return true;
}

void StandInAdService::LoadRewardedVideo(std::string_view unitId, const AdRequest& request,
                                         LoadEvents events) {
    (void)request;
    StartLoad(rewardedLoad_, unitId, std::move(events));
}

bool StandInAdService::IsRewardedVideoLoaded() const {
    return rewardedLoad_.loaded;
}

bool StandInAdService::ShowRewardedVideo(RewardedEvents events) {
    if (showing_ || !rewardedLoad_.loaded)
        return false;
    rewardedLoad_.loaded = false;
    Showing s;
    s.kind = AdOverlay::Kind::RewardedVideo;
    s.duration = timings_.rewardedSeconds;
    // Headless, nobody presses close: the chosen outcome decides when the video ends.
    s.closesAt = (!interactive_ && rewardedOutcome_ == RewardedOutcome::ClosedEarly)
                     ? timings_.earlyCloseSeconds
                     : s.duration;
    s.rewarded = std::move(events);
    showing_ = std::move(s);
    overlay_ = AdOverlay{AdOverlay::Kind::RewardedVideo, kRewardedTitle, 0, true};
    UpdateOverlayCountdown();
    ++rewardedShown_;
    return true;
}

bool StandInAdService::IsShowingFullScreenAd() const {
    return showing_.has_value();
}

void StandInAdService::CloseOverlay() {
    if (!showing_)
        return;
    // Closing a rewarded video earns the reward just when it has run its full length, within the
    // tolerance. For an interstitial the flag makes no difference.
    EndShowing(showing_->elapsed >= showing_->duration - kTimeEpsilon);
}

void StandInAdService::EndShowing(bool ranToEnd) {
    // Callers must have checked that an ad is up. Its handlers are moved out before the slot is
    // cleared, so the slot is already free when the queued handler runs and that handler may show
    // another ad.
    Showing s = std::move(*showing_);
    showing_.reset();
    overlay_.visible = false;
    overlay_.secondsLeft = 0;
    if (s.kind == AdOverlay::Kind::Interstitial) {
        Queue(std::move(s.interstitial.closed));
    } else if (ranToEnd) {
        Queue(std::move(s.rewarded.completed));
    } else {
        Queue(std::move(s.rewarded.closedEarly));
    }
}

void StandInAdService::UpdateOverlayCountdown() {
    if (!showing_)
        return;
    // Taking the tolerance off before rounding up keeps float error from adding a second. For a 5
    // s ad at 1.99995 s, 3.00005 would round up to 4; less 0.0001 it gives 3.
    const float left = std::max(0.0f, showing_->duration - showing_->elapsed - kTimeEpsilon);
    overlay_.secondsLeft = static_cast<int>(std::ceil(left));
}

// ---------------------------------------------------------------------------------------------
// Time

std::optional<std::string> StandInAdService::LoadFailure() const {
    // A forced failure wins over the device checks. The checks run when a load's countdown ends,
    // not when it is requested, so a connection lost during the delay fails the load.
    if (forcedFailure_)
        return forcedFailure_;
    if (Application::internetReachability() == NetworkReachability::NotReachable) {
        return std::string("Network Error: no connection");
    }
    if (SystemInfo::systemMemorySize() <= kMinimumMemoryMb) {
        return std::string("No fill: device memory too small");
    }
    return std::nullopt;
}

bool StandInAdService::QueueLoadOutcome(const std::function<void()>& loaded,
                                        const std::function<void(const std::string&)>& failed) {
    if (auto failure = LoadFailure()) {
        // The message is copied into the queued call because the local failure is gone by the time
        // Poll runs it.
        if (failed)
            Queue([failed, message = *failure] { failed(message); });
        return false;
    }
    // Queues a copy, so a banner's handlers remain in place for its next load. An empty handler is
    // dropped by Queue, yet the load still counts as successful.
    Queue(loaded);
    return true;
}

void StandInAdService::FinishLoad(FullScreenLoad& load) {
    load.loading = false;
    load.loaded = QueueLoadOutcome(load.events.loaded, load.events.failedToLoad);
}

void StandInAdService::Advance(float seconds) {
    // Handlers are queued rather than called in this loop; one that created or destroyed a banner
    // here would change the map during iteration.
    for (auto& [id, slot] : banners_) {
        if (!slot.state.loading)
            continue;
        slot.loadRemaining -= seconds;
        if (slot.loadRemaining > kTimeEpsilon)
            continue;
        slot.state.loading = false;
        slot.state.loaded = QueueLoadOutcome(slot.events.loaded, slot.events.failedToLoad);
        if (slot.state.loaded) {
            // A loaded banner shows itself until hidden.
            slot.state.visible = true;
            ++slot.state.loadCount;
        }
    }
    for (FullScreenLoad* load : {&interstitialLoad_, &rewardedLoad_}) {
        if (!load->loading)
            continue;
        load->remaining -= seconds;
        if (load->remaining <= kTimeEpsilon)
            FinishLoad(*load);
    }
    if (showing_) {
        showing_->elapsed += seconds;
        UpdateOverlayCountdown();
        // The early close is tested before the full length, so it wins even when one long step
        // passes both: closing at 3 s of 10 s, a 12 s step still ends as closed early.
        if (showing_->kind == AdOverlay::Kind::RewardedVideo &&
            showing_->closesAt < showing_->duration &&
            showing_->elapsed >= showing_->closesAt - kTimeEpsilon) {
            EndShowing(false);
        } else if (showing_->elapsed >= showing_->duration - kTimeEpsilon) {
            EndShowing(true);
        }
    }
}

void StandInAdService::Queue(std::function<void()> event) {
    if (event)
        pending_.push_back(std::move(event));
}

void StandInAdService::Poll(double unscaledNow) {
    if (!polled_) {
        polled_ = true;
        // The first poll sets the base time, so elapsed is 0 and the clock's starting value is not
        // counted as waiting time.
        now_ = unscaledNow;
    }
    // A clock that went back (a new world) only moves the base.
    const double elapsed = unscaledNow - now_;
    now_ = unscaledNow;
    if (elapsed > 0.0) {
        played_ += elapsed;
        Advance(static_cast<float>(elapsed));
    }
    // Handlers may call back into the service (a closed ad asks for the next one), which can
    // queue further events: those wait for the next poll.
    std::vector<std::function<void()>> due;
    // Running the handlers from a separate list matters because a push to pending_ during the loop
    // could reallocate it and invalidate the iteration.
    due.swap(pending_);
    for (auto& event : due)
        event();
}

void LoadStandInAdSettings(const std::string& file, StandInAdTimings& timings) {
    std::error_code ec;
    // A missing file is normal and leaves the timings alone without a message; the error_code
    // overload reports trouble without throwing.
    if (!std::filesystem::exists(file, ec))
        return;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches together with a failed open.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || doc.is_discarded() || !doc.is_object()) {
        Debug::LogWarning("[ads] cannot read " + file + "; the ad settings stay as they were");
        return;
    }
    if (const auto it = doc.find("interstitialIntervalSeconds"); it != doc.end()) {
        // A value that is not a number becomes -1, so it takes the same warning path as a negative
        // one. 0 is accepted and switches the interval off, since ShowInterstitial applies a cap
        // above 0 only.
        const double v = it->is_number() ? it->get<double>() : -1.0;
        if (std::isfinite(v) && v >= 0.0)
            timings.interstitialIntervalSeconds = static_cast<float>(v);
        else
            Debug::LogWarning("[ads] " + file +
                              ": interstitialIntervalSeconds must be a number of seconds, 0 or "
                              "more; kept " +
                              std::to_string(timings.interstitialIntervalSeconds));
    }
}

}  // namespace kestrel
