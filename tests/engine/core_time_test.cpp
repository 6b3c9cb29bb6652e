// The game clock, fixed steps and time scale.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/support/engine_fixture.h"

namespace kestrel::testing {
namespace {

using TimeTest = EngineFixture;

/// Counts fixed steps and remembers what Time reported inside them.
class StepProbe : public Behaviour {
    KESTREL_COMPONENT(StepProbe)
public:
    int fixedSteps = 0;
    // The -1 starts are values no test expects, so a callback that never ran cannot pass for a
    // real reading of 0.
    float fixedDelta = -1.0f;
    bool fixedFlag = false;
    float updateDelta = -1.0f;
    float fixedClock = -1.0f;
    void FixedUpdate() override {
        ++fixedSteps;
        fixedClock = Time::time();
        fixedDelta = Time::deltaTime();
        fixedFlag = Time::inFixedTimeStep();
    }
    void Update() override { updateDelta = Time::deltaTime(); }
};

// Keeps both the argument and what Time reports, so a test can see that they agree. The world gets
// a pointer to it, so it has to be removed again before it goes out of scope.
class SystemProbe : public EngineSystem {
public:
    int steps = 0;
    float dtArg = 0.0f;
    float deltaTime = 0.0f;
    void FixedStep(float dt) override {
        ++steps;
        dtArg = dt;
        deltaTime = Time::deltaTime();
    }
};

// In each row dt times frames is one second, because the test compares the clock with 1.0; a new
// row must keep to that.
struct RateCase {
    const char* name;
    float dt;
    int frames;
    std::int64_t steps;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name instead
// of its raw bytes.
void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}

class FixedStepRates : public EngineFixture, public ::testing::WithParamInterface<RateCase> {};

// None of the deltas is exact in a float, so their sum may land just under 1.0. The step due at
// that moment must still run, hence an exact step count but a tolerance on the clock.
TEST_P(FixedStepRates, OneSecondOfFramesGivesExactlyFiftySteps) {
    const RateCase c = GetParam();
    StepProbe* probe = Create("P")->AddComponent<StepProbe>();
    Step(c.frames, c.dt);
    EXPECT_EQ(Time::fixedTicks(), c.steps);
    EXPECT_EQ(probe->fixedSteps, c.steps);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Rates, FixedStepRates,
                         ::testing::Values(RateCase{"50Hz", 0.02f, 50, 50},
                                           RateCase{"60Hz", 1.0f / 60.0f, 60, 50},
                                           RateCase{"30Hz", 1.0f / 30.0f, 30, 50},
                                           RateCase{"144Hz", 1.0f / 144.0f, 144, 50},
                                           RateCase{"75Hz", 1.0f / 75.0f, 75, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeTest, FixedStepRunsOnlyOnceTheClockReachesIt) {
    StepProbe* probe = Create("P")->AddComponent<StepProbe>();
    Step(1, 1.0f / 60.0f);
    EXPECT_EQ(probe->fixedSteps, 0);  // 0.0167 < 0.02
    Step(1, 1.0f / 60.0f);
    EXPECT_EQ(probe->fixedSteps, 1);  // 0.0333
    Step(1, 1.0f / 60.0f);
    EXPECT_EQ(probe->fixedSteps, 2);  // 0.05
}

TEST_F(TimeTest, HitchIsCappedAtAThirdOfASecond) {
    StepProbe* probe = Create("P")->AddComponent<StepProbe>();
    // Cut to 0.3333 s, the frame holds 16 steps (0.32 s) and leaves 0.0133 s. The next 0.02 s
    // takes the clock to 0.3533, past the step due at 0.34.
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
    EXPECT_EQ(probe->fixedSteps, 16);  // 0.333 s of game time
    EXPECT_NEAR(Time::time(), 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(Time::unscaledTime(), 0.5f, 1e-6f);
    Step(1, 0.02f);
    EXPECT_EQ(probe->fixedSteps, 17);  // the remainder carries over
}

TEST_F(TimeTest, InsideFixedStepsDeltaTimeIsTheFixedStep) {
    StepProbe* probe = Create("P")->AddComponent<StepProbe>();
    SystemProbe system;
    world.AddSystem(&system);
    Step(1, 0.05f);
    EXPECT_EQ(probe->fixedSteps, 2);
    EXPECT_EQ(system.steps, 2);
    EXPECT_FLOAT_EQ(probe->fixedDelta, 0.02f);
    EXPECT_FLOAT_EQ(probe->fixedClock, 0.04f);  // the clock of the step, not of the frame
    EXPECT_TRUE(probe->fixedFlag);
    EXPECT_FLOAT_EQ(system.dtArg, 0.02f);
    EXPECT_FLOAT_EQ(system.deltaTime, 0.02f);
    // Update must read the whole frame's delta, so the step's value may not be in place while it
    // runs.
    EXPECT_FLOAT_EQ(probe->updateDelta, 0.05f);
    EXPECT_FALSE(Time::inFixedTimeStep());
    // EXPECT does not leave the test on failure, so this line is always reached; a failing ASSERT
    // above would skip it.
    world.RemoveSystem(&system);
}

TEST_F(TimeTest, TimeScaleZeroStopsGameTimeAndFixedStepsButNotTheUnscaledClock) {
    StepProbe* probe = Create("P")->AddComponent<StepProbe>();
    Step(5);
    const float before = Time::time();
    const int stepsBefore = probe->fixedSteps;
    Time::SetTimeScale(0.0f);
    Step(10);
    EXPECT_EQ(Time::time(), before);
    EXPECT_EQ(probe->fixedSteps, stepsBefore);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(probe->updateDelta, 0.0f);
    EXPECT_NEAR(Time::unscaledTime(), 0.3f, 1e-5f);
    Time::SetTimeScale(1.0f);
    // Exactly one step: the ten paused frames are not caught up in a burst once the scale is back.
    Step(1);
    EXPECT_EQ(probe->fixedSteps, stepsBefore + 1);
}

TEST_F(TimeTest, TimeScaleChangeTakesEffectForTheNextFrameDelta) {
    StepProbe* probe = Create("P")->AddComponent<StepProbe>();
    Recorder* r = AddRecorder(Create("R"), {}, false);
    r->action = [](Recorder&, std::string_view hook) {
        // The scale changes in the middle of the second frame, whose delta is already settled. The
        // clock therefore adds 0.02 + 0.02 + 0.01 = 0.05.
        if (hook == "Update" && Time::frameCount() == 2)
            Time::SetTimeScale(0.5f);
    };
    Step(2);
    EXPECT_FLOAT_EQ(probe->updateDelta, 0.02f);  // probe updated before the change
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    Step(1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.01f);
    EXPECT_NEAR(Time::time(), 0.05f, 1e-6f);
}

TEST_F(TimeTest, NegativeOrInvalidScalesAndDeltasAreClamped) {
    Time::SetTimeScale(-2.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Time::SetTimeScale(NAN);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Back to 1 first, since a scale of 0 would hold the game clock at 0 whatever the deltas below
    // did.
    Time::SetTimeScale(1.0f);
    Step(1, -1.0f);
    Step(1, NAN);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::unscaledTime(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 2);
}

TEST_F(TimeTest, FixedTimeIsTheStepCountTimesTheStep) {
    Step(3, 0.03f);  // 0.09 s: 4 steps
    EXPECT_EQ(Time::fixedTicks(), 4);
    // Four steps of 0.02 s, so it trails the 0.09 s the frames have added up to.
    EXPECT_FLOAT_EQ(Time::fixedTime(), 0.08f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 1.0f / 3.0f);
}

}  // namespace
}  // namespace kestrel::testing
