#pragma once
// A world with a fake platform, an in-memory progress store and the stand-in ad service
// pumped at the end of every frame, for the ad tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/time.h"
#include "engine/platform/fake_platform.h"
#include "engine/store/player_prefs.h"
#include "engine/support/engine_fixture.h"
#include "services/ads/ad_service_pump.h"
#include "services/ads/ads.h"
#include "services/ads/stand_in_ad_service.h"

class AdsFixture : public kestrel::testing::EngineFixture {
protected:
    AdsFixture()
        : platform(kestrel::InstallFakePlatform()),
          ads(kestrel::Ads::InstallStandIn()),
          pump(kestrel::AdServicePump::Install(world)) {
        kestrel::PlayerPrefs::OpenInMemory();
        kestrel::Time::SetTimeScale(1.0f);
        // Interstitials back to back: the frequency cap has its own tests.
        kestrel::StandInAdTimings timings = ads.timings();
        timings.interstitialIntervalSeconds = 0.0f;
        ads.SetTimings(timings);
    }
    ~AdsFixture() override {
        world.Clear();
        pump.reset();
        kestrel::Ads::Set(nullptr);
        kestrel::Platform::Set(nullptr);
        kestrel::PlayerPrefs::OpenInMemory();
        kestrel::Time::SetTimeScale(1.0f);
    }

    /// Steps frames of 0.1 s until `done` holds; false when it did not within `seconds`.
    template <class Pred>
    bool StepUntil(Pred done, float seconds = 10.0f) {
        for (float t = 0.0f; t < seconds; t += 0.1f) {
            if (done())
                return true;
            Step(1, 0.1f);
        }
        return done();
    }

    kestrel::FakePlatform& platform;
    kestrel::StandInAdService& ads;
    std::unique_ptr<kestrel::AdServicePump> pump;
};
