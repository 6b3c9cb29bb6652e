#pragma once
/// Game time. One game clock advanced once per frame by the scaled frame time; physics runs in
/// integer ticks of fixedDeltaTime (0.02 s) of game time. Inside FixedUpdate and physics
/// callbacks deltaTime() is fixedDeltaTime() and time() is fixedTime().
///
/// Rounding: the game clock counts integer units of 1/39 600 000 s. Each frame's scaled delta
/// is rounded to the nearest unit; the unit divides the fixed step and the frame times of every
/// common display rate (24, 25, 30, 48, 50, 60, 72, 75, 90, 100, 120, 144, 165, 240 Hz), so such
/// frames add up exactly: 50 frames of 0.02 s or 60 frames of 1/60 s are 1 s, 50 fixed steps.
/// Fixed step k (1-based) runs in the first frame whose clock reaches k * 0.02 s.
/// All values read the current World; with none they are 0 (timeScale 1).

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
    /// Game time the current (or last) fixed step advances the simulation to:
    /// fixedTicks() * fixedDeltaTime().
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
