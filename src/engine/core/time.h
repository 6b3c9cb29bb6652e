#pragma once
/// Game time. One game clock advanced once per frame by the scaled frame time; physics runs in
/// integer ticks of fixedDeltaTime (0.02 s) of game time. Inside FixedUpdate and physics
/// callbacks deltaTime() is fixedDeltaTime().

#include <cstdint>

namespace kestrel {

class Time {
public:
    /// Scaled frame time: min(real frame time, maximumDeltaTime) * timeScale.
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Game time since the start, in seconds.
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float fixedDeltaTime();
    /// Game time at the start of the current (or last) fixed step.
    static float fixedTime();
    static std::int64_t fixedTicks();
    static float timeScale();
    /// 1 running, 0 stopped; negative values are clamped to 0.
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();  // 1/3 s
    static int frameCount();
    static bool inFixedTimeStep();
};

}  // namespace kestrel
