// The splash, the shared loading routine and the places a mission loads a scene.

#include <string>

#include "game/mission/LoadingRoutine.h"
#include "game/mission/SplashScript.h"
#include "support/mission_fixture.h"

namespace kestrel::testing {
namespace {

using MissionLoading = MissionFixture;
using Call = FakePlatform::IndicatorCall;

// A behaviour that starts the loading routine on request.
class RoutineOwner : public Behaviour {
    KESTREL_COMPONENT(RoutineOwner)
public:
    RoutineOwner() = default;
    RoutineOwner(const RoutineOwner&) = default;
};

TEST_F(MissionLoading, TheRoutineShowsTheSmallSpinnerAndNeverStopsIt) {
    GameObject* go = Create("Owner");
    auto* owner = go->AddComponent<RoutineOwner>();
    // Large is set first so that the Small in the log can only come from the routine. This call
    // may be logged too, so the log's size is taken after it.
    platform.setActivityIndicatorStyle(ActivityIndicatorStyle::Large);
    const std::size_t before = platform.indicatorCalls().size();
    owner->StartCoroutine(Load());
    // No frame has been stepped yet, so both calls must happen inside StartCoroutine, before the
    // routine's first wait. The style has to be set before the spinner starts.
    const std::vector<Call> calls(platform.indicatorCalls().begin() + before,
                                  platform.indicatorCalls().end());
    EXPECT_EQ(calls, (std::vector<Call>{{Call::Kind::SetStyle, ActivityIndicatorStyle::Small},
                                        {Call::Kind::Start, ActivityIndicatorStyle::Small}}));
    Step(3);
    EXPECT_TRUE(platform.isActivityIndicatorShown());
    // Three more frames may add nothing to the log; a stop would raise the count to three above
    // the starting size.
    EXPECT_EQ(platform.indicatorCalls().size(), before + 2);
}

TEST_F(MissionLoading, TheSplashReachesTheMenuAfterOneSecondOfGameTime) {
    SceneManager::Register(
        0, "Splash", [](World& w) { w.CreateGameObject("Splash")->AddComponent<SplashScript>(); });
    RegisterMarker(1, "Menu");
    // The splash must set the scale back to 1 itself, because its wait counts game time and would
    // never end in a stopped world.
    Time::SetTimeScale(0.0f);
    SceneManager::LoadScene(0);
    Step();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(platform.isActivityIndicatorShown());
    EXPECT_EQ(platform.activityIndicatorStyle(), ActivityIndicatorStyle::Small);
    // The two steps bracket the delay: after about 0.96 seconds the splash is still active, and at
    // about 1.02 the menu has been loaded.
    StepSeconds(0.96f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 0);
    StepSeconds(0.06f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
    // Nothing on the way stopped the spinner: the menu's first frame does.
    for (const Call& c : platform.indicatorCalls())
        EXPECT_NE(c.kind, Call::Kind::Stop);
    EXPECT_TRUE(platform.isActivityIndicatorShown());
}

TEST_F(MissionLoading, TheSplashWaitsForGameTime) {
    SceneManager::Register(
        0, "Splash", [](World& w) { w.CreateGameObject("Splash")->AddComponent<SplashScript>(); });
    RegisterMarker(1, "Menu");
    SceneManager::LoadScene(0);
    Step();
    Time::SetTimeScale(0.0f);
    // Three seconds of stepping is well over the delay, yet none of it counts while the scale is
    // 0. The wait goes on only once the scale is back at 1.
    StepSeconds(3.0f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 0);
    Time::SetTimeScale(1.0f);
    StepSeconds(1.1f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
}

struct LoadPlace {
    const char* name;
    int loads;    // build index loaded from the mission at build index 10
    float delay;  // seconds of game time
};

class MissionLoadPlaces : public MissionFixture, public ::testing::WithParamInterface<LoadPlace> {};

TEST_P(MissionLoadPlaces, EachShowsTheOverlayStartsTheSpinnerAndLoadsAfterItsDelay) {
    const LoadPlace& p = GetParam();
    const std::string name = p.name;
    RegisterMarker(1, "Menu");
    RegisterMarker(11, "Level11");
    StartMission(10);
    Level7Clear::LevelClear = true;
    StepSeconds(6.0f);  // completion dialogue up, world stopped
    ASSERT_EQ(Time::timeScale(), 0.0f);
    ASSERT_FALSE(Shown(scene.LoadingPanel));
    // The spinner is stopped by hand so that seeing it below proves the pressed button started it
    // again.
    platform.stopActivityIndicator();

    // Any name other than the first two falls through to the menu button, so a new row for another
    // place also needs its own branch here.
    Press(name == "Next"           ? scene.NextBtn
          : name == "RestartLevel" ? scene.CompleteRestartBtn
                                   : scene.CompleteMenuBtn);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Shown(scene.LoadingPanel));
    EXPECT_TRUE(platform.isActivityIndicatorShown());
    EXPECT_EQ(platform.activityIndicatorStyle(), ActivityIndicatorStyle::Small);
    // The reference turns false once its manager is destroyed. RestartLevel loads build index 10
    // from build index 10, so the active index alone could not tell whether a load took place.
    const Ref<GameManagerzz> old = scene.manager;
    // For MainMenu with 0.5 the old manager must be alive after 0.46 seconds and gone after 0.52.
    // Without a delay a single frame has to be enough.
    if (p.delay > 0.0f) {
        StepSeconds(p.delay - 0.04f);
        EXPECT_TRUE(old) << "loaded before its delay";
        StepSeconds(0.06f);
    } else {
        Step();
    }
    EXPECT_FALSE(old);
    EXPECT_EQ(SceneManager::activeBuildIndex(), p.loads);
}

// The name of each row becomes part of the test's name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Places, MissionLoadPlaces,
                         ::testing::Values(LoadPlace{"Next", 11, 0.0f},
                                           LoadPlace{"RestartLevel", 10, 0.0f},
                                           LoadPlace{"MainMenu", 1, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionLoading, AMissionsFirstFrameStopsTheSpinner) {
    // The spinner is started beforehand because the loading routine never stops it; the arriving
    // mission has to.
    platform.startActivityIndicator();
    StartMission(3);
    EXPECT_FALSE(platform.isActivityIndicatorShown());
}

TEST_F(MissionLoading, AnUnknownSceneLeavesTheMissionRunning) {
    StartMission(10);
    Level7Clear::LevelClear = true;
    StepSeconds(3.0f);
    Press(scene.NextBtn);  // build index 11 is not registered
    StepSeconds(1.0f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 10);
    // The reference must still hold, meaning the old scene is not torn down for a load that finds
    // no target.
    EXPECT_TRUE(scene.manager);
}

}  // namespace
}  // namespace kestrel::testing
