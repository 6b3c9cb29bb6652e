#pragma once
/// The roadworks around the city avenue's closed lane (build index 20): the road roller working
/// a strip of its own beside the lane, its drum's texture rolling with its wheel
/// (`RoadRollerScrollingText`); the flagman waving his flag (an animation of his own, which
/// `AnimStepper` steps through a pose per tap); amber beacons turning on the barriers
/// (`rotateCube`); and the pointer's target on the next pothole still to level.
///
///     RoadRoller          kinematic Rigidbody, box collider, RollerShuttle
///       Drum              the front drum's look (RoadRollerScrollingText)
///       RearWheel         the WheelCollider the drum's scroller reads
///     Flagman             Animation ("FlagmanWave", "FlagmanStop"), AnimStepper
///       FlagArm           the arm with the flag, turned by the clips

#include <string>
#include <vector>

#include "engine/engine.h"

class BladeSurfaceStaright;

namespace kestrel {
class Rigidbody;
}  // namespace kestrel

namespace kestrel::scenes {

/// Drives its kinematic body forward from `from` to `to` at `speed` (m/s), waits `pause`
/// seconds, reverses back to `from` and waits again, over and over: a road roller compacting a
/// strip. The body keeps facing from `from` to `to`.
class RollerShuttle : public Behaviour {
    KESTREL_COMPONENT(RollerShuttle)
public:
    RollerShuttle() = default;
    RollerShuttle(const RollerShuttle&) = default;

    Ref<Rigidbody> body;
    Vector3 from;
    Vector3 to;
    float speed = 1.6f;
    float pause = 2.0f;

    void FixedUpdate() override;
    void Reflect(Reflector& r) override;

private:
    /// Metres from `from` along the strip; +1 going to `to`, -1 coming back.
    float along = 0.0f;
    int direction = 1;
    float waited = 0.0f;
};

/// Shows the target of the first hole that still needs a pass (fewer than three) and hides the
/// others, so the guidance pointer has one "ArrowTarget" at a time; none once all are level.
class HoleTargets : public Behaviour {
    KESTREL_COMPONENT(HoleTargets)
public:
    HoleTargets() = default;
    HoleTargets(const HoleTargets&) = default;

    Ref<BladeSurfaceStaright> level;
    /// Hole 1, 2 and 3's targets.
    std::vector<Ref<GameObject>> targets;

    void Update() override;
    void Reflect(Reflector& r) override;
};

/// The road roller named "RoadRoller", shuttling between the ground points `from` and `to`.
GameObject* BuildRoadRoller(World& world, Vector3 from, Vector3 to);

/// The flagman "Flagman" standing at `at`, facing `yaw`, waving his flag.
GameObject* BuildFlagman(World& world, Vector3 at, float yaw);

/// Registers the flagman's two clips (wave, stop) with the animation library.
void RegisterFlagmanClips();

}  // namespace kestrel::scenes
