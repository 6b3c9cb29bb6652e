#pragma once
/// The game's deterministic random numbers: one global std::mt19937 (32-bit Mersenne Twister).
/// The same seed gives the same sequence in every run of one build; before any InitState the
/// state is that of seed 5489 (the generator's standard default). Not for security.

#include <cstdint>
#include <random>

namespace kestrel {

struct Random {
    /// Restart the global sequence from `seed`.
    static void InitState(std::uint32_t seed) { Engine().seed(seed); }

    /// Whole number in minInclusive..maxExclusive-1; minInclusive when maxExclusive <= min.
    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) {
            return minInclusive;
        }
        std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
        return dist(Engine());
    }
    /// Number between min and max, both ends included (max < min is allowed and mirrored).
    static float Range(float min, float max) { return min + (max - min) * value(); }
    /// Number in 0..1, both ends included.
    static float value() {
        // 24 random bits over 2^24 - 1 steps: evenly spaced, 0 and 1 both reachable, which
        // std::uniform_real_distribution (half-open) does not give.
        constexpr std::uint32_t kSteps = (1u << 24) - 1u;
        return static_cast<float>(Engine()() >> 8) / static_cast<float>(kSteps);
    }

    /// The whole generator state, for saving and restoring a sequence (replays).
    static std::mt19937 GetState() { return Engine(); }
    static void SetState(const std::mt19937& state) { Engine() = state; }

private:
    static std::mt19937& Engine() {
        static std::mt19937 engine;
        return engine;
    }
};

}  // namespace kestrel
