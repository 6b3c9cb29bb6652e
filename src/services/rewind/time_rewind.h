#pragma once
/// TimeRewind: records the moving bodies and plays their history backwards.
///
/// An EngineSystem: install it on the world after physics, so that its FixedStep sees each
/// physics step's result. While recording, every fixed step stores the pose, velocity and
/// angular velocity of every non-kinematic Rigidbody in the world (a ring buffer of
/// historySeconds; the oldest step is dropped first).
///
/// The history holds still while the bodies rest: a step at which no recorded body has moved
/// more than restDistance or turned more than restAngle since the step recorded last (and
/// none has come or gone) is not recorded. So the history is of motion: a truck lying at the
/// bottom of a fall, or settling there slowly, is rewound through the fall within moments, not
/// through the seconds it lay there.
///
/// StartRewind(): every recorded body still alive is held kinematic; each following fixed step
/// puts the bodies back to one recorded step earlier (newest first). When the history runs out
/// the bodies stay at the oldest recorded pose. StopRewind(): the bodies get back their own
/// kinematic flag and the velocities recorded with the pose they are at; recording resumes.
///
/// HoldHistory(): recording stops until the next rewind starts (or the history is dropped), so
/// the history ends where it was called: a scene calls it when its vehicle falls, and a rewind
/// taken however long after the fall plays back the drive up to it.
///
/// FreezeAll(): every moving (non-kinematic) body is held still where it is (kinematic);
/// UnfreezeAll() releases them with the velocities they had. Bodies are referred to by handle:
/// one destroyed during the recording or the rewind is skipped, one created during it is
/// recorded from its first step on.
///
/// The two flags are global (the game polls them): IsRewinding() and IsFrozen(), false when no
/// facility is installed. A scene load drops the history and ends any rewind or freeze.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace kestrel {

class Rigidbody;

class TimeRewind final : public EngineSystem {
public:
    /// Creates the facility, registers it with `world` and makes it the current one. It
    /// unregisters itself when destroyed; keep it alive as long as the world runs.
    static std::unique_ptr<TimeRewind> Install(World& world, float historySeconds = 10.0f);
    /// The installed facility (the newest alive), or nullptr.
    static TimeRewind* Current();

    /// Global flags: a rewind is playing / all recorded bodies are frozen.
    static bool IsRewinding();
    static bool IsFrozen();

    ~TimeRewind() override;
    TimeRewind(const TimeRewind&) = delete;
    TimeRewind& operator=(const TimeRewind&) = delete;

    void StartRewind();
    void StopRewind();
    void HoldHistory();
    bool historyHeld() const { return held_; }
    void FreezeAll();
    void UnfreezeAll();

    /// Metres and degrees a body must move or turn for a step to be recorded.
    float restDistance = 0.03f;
    float restAngle = 1.0f;

    bool rewinding() const { return rewinding_; }
    bool frozen() const { return frozen_; }
    /// Recorded steps held now.
    std::size_t historySteps() const { return count_; }
    std::size_t capacitySteps() const { return capacity_; }
    /// Drops the history (a rewind or freeze in progress is ended first).
    void Clear();

    // EngineSystem
    void FixedStep(float dt) override;
    void SceneUnloading() override;

private:
    struct BodyState {
        Ref<Rigidbody> body;
        Vector3 position;
        Quaternion rotation;
        Vector3 velocity;
        Vector3 angularVelocity;
    };
    /// A body held by a rewind or a freeze, with what it gets back on release.
    struct Held {
        Ref<Rigidbody> body;
        bool wasKinematic = false;
        Vector3 velocity;
        Vector3 angularVelocity;
    };

    TimeRewind(World& world, std::size_t capacity);
    void Capture(std::vector<BodyState>& out) const;
    void Record();
    /// True when `now` holds the bodies of `last`, each where it was to within the rest limits.
    bool Resting(const std::vector<BodyState>& now, const std::vector<BodyState>& last) const;
    void PlayBackOneStep();
    void Hold(const std::vector<BodyState>& states, std::vector<Held>& out);
    void Release(std::vector<Held>& held);
    std::vector<BodyState>& Newest();

    World* world_;
    std::size_t capacity_;
    std::vector<std::vector<BodyState>> ring_;  // capacity_ steps, reused
    std::size_t head_ = 0;                      // index of the next step to write
    std::size_t count_ = 0;
    bool rewinding_ = false;
    bool frozen_ = false;
    bool held_ = false;
    std::vector<Held> rewindHeld_;
    std::vector<Held> frozenHeld_;
    std::vector<BodyState> scratch_;  // this step's capture, before it is kept
};

}  // namespace kestrel
