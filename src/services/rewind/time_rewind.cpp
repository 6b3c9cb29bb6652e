/*
 * Keeps a ring of body snapshots, one per recorded physics step, and walks it backwards to rewind.
 * FixedStep drives it: during a rewind it plays back one step, otherwise it records unless a
 * freeze or a history hold is on. Rewind and freeze share Hold and Release, which make bodies
 * kinematic and later give back their flag and velocities. Each ends the other before it starts,
 * so the two are never on together. head_ is the next slot to write and count_ the number of valid
 * steps behind it.
 */
#include "services/rewind/time_rewind.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace kestrel {

namespace {
// Installed facilities, newest last. Main thread only.
std::vector<TimeRewind*>& Installed() {
    static std::vector<TimeRewind*> list;
    return list;
}
}  // namespace

std::unique_ptr<TimeRewind> TimeRewind::Install(World& world, float historySeconds) {
    const float step = Time::fixedDeltaTime() > 0.0f ? Time::fixedDeltaTime() : 0.02f;
    // The negated test refuses NaN as well as zero and negative lengths.
    if (!(historySeconds > 0.0f) || !std::isfinite(historySeconds)) {
        Debug::LogWarning("[rewind] history length must be positive; using 10 s");
        historySeconds = 10.0f;
    }
    // 10 s at 0.02 s a step gives 500 slots, and 0.05 s gives 3. The small subtraction keeps a
    // quotient rounded just above a whole number from adding a slot. At least one is needed, as
    // the ring indices are taken modulo the capacity.
    const auto capacity =
        static_cast<std::size_t>(std::max(1.0f, std::ceil(historySeconds / step - 1e-3f)));
    std::unique_ptr<TimeRewind> r(new TimeRewind(world, capacity));
    world.AddSystem(r.get());
    Installed().push_back(r.get());
    return r;
}

TimeRewind::TimeRewind(World& world, std::size_t capacity)
    : world_(&world), capacity_(capacity), ring_(capacity) {}

TimeRewind::~TimeRewind() {
    // The world is called here, so it must outlive this object.
    world_->RemoveSystem(this);
    std::erase(Installed(), this);
}

TimeRewind* TimeRewind::Current() {
    return Installed().empty() ? nullptr : Installed().back();
}

bool TimeRewind::IsRewinding() {
    const TimeRewind* r = Current();
    return r && r->rewinding_;
}

bool TimeRewind::IsFrozen() {
    const TimeRewind* r = Current();
    return r && r->frozen_;
}

std::vector<TimeRewind::BodyState>& TimeRewind::Newest() {
    // Adding capacity_ first keeps the unsigned index from wrapping: with 500 slots and head_ at 0
    // this is slot 499. Only meaningful while count_ is above 0.
    return ring_[(head_ + capacity_ - 1) % capacity_];
}

void TimeRewind::Capture(std::vector<BodyState>& out) const {
    out.clear();
    PhysicsWorld* physics = PhysicsWorld::Of(*world_);
    if (!physics)
        return;
    // Only the physics world's bodies, in their objects' creation order, skipping what a scan
    // of the scene would not see: objects inactive or being destroyed, bodies being removed.
    for (Rigidbody* rb : physics->bodies()) {
        const GameObject* o = rb->gameObject();
        if (rb->isKinematic() || rb->destroyPending() || o->destroyPending() ||
            !o->activeInHierarchy()) {
            continue;
        }
        const Transform* t = rb->transform();
        out.push_back({Ref<Rigidbody>(rb), t->position(), t->rotation(), rb->velocity(),
                       rb->angularVelocity()});
    }
}

bool TimeRewind::Resting(const std::vector<BodyState>& now,
                         const std::vector<BodyState>& last) const {
    if (now.size() != last.size())
        return false;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const BodyState& a = now[i];
        const BodyState& b = last[i];
        // Bodies are compared slot by slot, so a changed order counts as a change too.
        if (a.body.get() != b.body.get())
            return false;
        if (Vector3::Distance(a.position, b.position) > restDistance ||
            Quaternion::Angle(a.rotation, b.rotation) > restAngle) {
            return false;
        }
    }
    return true;
}

void TimeRewind::Record() {
    Capture(scratch_);
    // The comparison is with the last recorded step, not the last physics step, so slow motion
    // adds up: at 0.02 m a step the first is skipped, and the second, now 0.04 m away, passes the
    // 0.03 m limit and is kept.
    if (count_ > 0 && Resting(scratch_, Newest()))
        return;
    // The swap hands the old slot's storage to scratch_, which the next Capture clears and fills
    // again.
    std::swap(ring_[head_], scratch_);
    head_ = (head_ + 1) % capacity_;
    count_ = std::min(count_ + 1, capacity_);
}

void TimeRewind::Hold(const std::vector<BodyState>& states, std::vector<Held>& out) {
    for (const BodyState& s : states) {
        Rigidbody* rb = s.body.get();
        if (!rb)
            continue;
        const bool already =
            std::any_of(out.begin(), out.end(), [rb](const Held& h) { return h.body.get() == rb; });
        // A second entry would note the body as kinematic, since the first hold made it so, and
        // Release would then leave it stuck that way.
        if (already)
            continue;
        out.push_back({s.body, rb->isKinematic(), rb->velocity(), rb->angularVelocity()});
        if (!rb->isKinematic())
            rb->SetKinematic(true);
    }
}

void TimeRewind::Release(std::vector<Held>& held) {
    for (const Held& h : held) {
        Rigidbody* rb = h.body.get();
        if (!rb)
            continue;
        if (rb->isKinematic() != h.wasKinematic)
            rb->SetKinematic(h.wasKinematic);
        // Velocities go back only to bodies that were dynamic, and only after the flag above is
        // restored.
        if (!h.wasKinematic) {
            rb->SetVelocity(h.velocity);
            rb->SetAngularVelocity(h.angularVelocity);
            rb->WakeUp();
        }
    }
    held.clear();
}

void TimeRewind::HoldHistory() {
    held_ = true;
}

void TimeRewind::StartRewind() {
    if (rewinding_)
        return;
    held_ = false;
    // This must come before Hold: bodies still frozen would be noted as kinematic and stay so
    // after the rewind.
    if (frozen_)
        UnfreezeAll();
    rewinding_ = true;
    rewindHeld_.clear();
    if (count_ == 0)
        return;
    // The newest step is the present: playback starts one step before it.
    const std::vector<BodyState> present = Newest();
    if (present.empty()) {
        // Nothing moved at the last step; hold whatever moves now.
        std::vector<BodyState> now;
        Capture(now);
        Hold(now, rewindHeld_);
    }
    Hold(present, rewindHeld_);
    head_ = (head_ + capacity_ - 1) % capacity_;
    --count_;
    // Until a step has been played back, a stop resumes with the present velocities.
    for (Held& h : rewindHeld_) {
        for (const BodyState& s : present) {
            if (s.body.get() == h.body.get()) {
                h.velocity = s.velocity;
                h.angularVelocity = s.angularVelocity;
            }
        }
    }
}

void TimeRewind::PlayBackOneStep() {
    if (count_ == 0)
        return;  // out of history: the bodies stay at the oldest pose
    head_ = (head_ + capacity_ - 1) % capacity_;
    --count_;
    std::vector<BodyState>& frame = ring_[head_];
    // A body that was not moving when the rewind started but is recorded here (it stood
    // kinematic for a while, or was created since) is held from now on too.
    Hold(frame, rewindHeld_);
    for (const BodyState& s : frame) {
        Rigidbody* rb = s.body.get();
        if (!rb)
            continue;
        rb->transform()->SetPositionAndRotation(s.position, s.rotation);
        for (Held& h : rewindHeld_) {
            if (h.body.get() == rb) {
                h.velocity = s.velocity;
                h.angularVelocity = s.angularVelocity;
            }
        }
    }
    frame.clear();
}

void TimeRewind::StopRewind() {
    if (!rewinding_)
        return;
    rewinding_ = false;
    // The steps played back are gone from the history, so the next recorded step follows the pose
    // reached here.
    Release(rewindHeld_);
}

void TimeRewind::FreezeAll() {
    if (frozen_)
        return;
    // Capture skips kinematic bodies, so the rewind has to release its own first or the freeze
    // would miss them.
    if (rewinding_)
        StopRewind();
    frozen_ = true;
    frozenHeld_.clear();
    std::vector<BodyState> now;
    Capture(now);
    Hold(now, frozenHeld_);
}

void TimeRewind::UnfreezeAll() {
    if (!frozen_)
        return;
    frozen_ = false;
    Release(frozenHeld_);
}

void TimeRewind::Clear() {
    StopRewind();
    UnfreezeAll();
    for (auto& frame : ring_)
        frame.clear();
    head_ = 0;
    count_ = 0;
    held_ = false;
}

void TimeRewind::FixedStep(float) {
    if (rewinding_) {
        PlayBackOneStep();
    } else if (!frozen_ && !held_) {
        Record();
    }
}

void TimeRewind::SceneUnloading() {
    Clear();
}

}  // namespace kestrel
