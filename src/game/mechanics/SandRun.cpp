/*
 * Turns sensor events and the bucket's angle into the answers the derived runs act on. The trigger
 * handlers keep two flags, BucketFillsHere and BucketEmptiesHere each join one flag with an
 * orientation test, and RiseHeap performs one frame of a dump. Nothing here advances the load
 * counter: the derived class does that in its button handler, which also calls DriveFromWorkPose
 * and ShowStation. A derived Start has to call StartInWorkMode itself.
 */
#include "game/mechanics/SandRun.h"

#include <cmath>

#include "game/levels/SceneRefs.h"
#include "game/mechanics/SandZones.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

namespace {
constexpr float kArrivalTolerance = 1e-4f;
}  // namespace

void SandRun::Show(const Ref<GameObject>& object, bool shown) {
    SetShown(object, shown, *this);
}

// Leaves the load counter, the drive-mode bucket's sand and the dumping zones of points 2 and 3 as
// they are.
void SandRun::StartInWorkMode() {
    stopSandParticle = false;
    GameManagerzz::MobileControlCounter = 0;
    SandPick_Bool = false;
    SandDrop_Bool = false;
    Show(EcuvatorSandPickFillHandSand, false);
    Show(ExcuvatorPickControls, true);
    Show(ExcuvatorCarControls, false);
    Show(SwitchToBtn, false);
    Show(SandDropCollider, false);
    Show(SandDropCollider2, false);
    Show(SandDropCollider3, false);
    Show(SandDropPoint1AreaCollider, false);
    Show(SandPickCollider, false);
}

void SandRun::OnTriggerEnter(Collider* other) {
    TrackSandZones(other, true, SandPick_Bool, SandDrop_Bool);
}

void SandRun::OnTriggerExit(Collider* other) {
    TrackSandZones(other, false, SandPick_Bool, SandDrop_Bool);
}

bool SandRun::BucketFillsHere() const {
    if (!SandPick_Bool || !EcuvatorHandObj)
        return false;
    // For a turn about x alone, q.x is sin(angle / 2), so 0.1 is about 11.5 degrees either way.
    // The rotation is the world one, so the excavator's own tilt counts. Widened to double, 0.1f
    // is slightly more than 0.1 and falls outside.
    const double qx = EcuvatorHandObj->transform()->rotation().x;
    return qx >= -0.1 && qx <= 0.1;
}

bool SandRun::BucketEmptiesHere() const {
    if (!SandDrop_Bool || !EcuvatorHandObj)
        return false;
    // The local rotation leaves out how the excavator stands. For a turn about x alone the limits
    // are about −32.8 and 36.6 degrees.
    const float qx = EcuvatorHandObj->transform()->localRotation().x;
    return qx >= -0.2823351f && qx <= 0.3136212f;
}

bool SandRun::RiseHeap(const Ref<GameObject>& heap, const Ref<GameObject>& target, float lifetime) {
    // Without both objects a dump never reports arrival, so the callers do not show the switch
    // button for it.
    if (!heap || !target)
        return false;
    Transform& h = *heap->transform();
    const Vector3 goal = target->transform()->position();
    const Vector3 from = h.position();
    const float step = SandUpspeed * Time::deltaTime();
    h.SetPosition(Vector3::MoveTowards(from, goal, step));
    // Judged by the distance left before the move: at 0.5 units per second and a 0.02 s frame the
    // step is 0.01, so 0.008 left counts as reached.
    const bool arrived = Vector3::Distance(from, goal) <= step ||
                         Vector3::Distance(h.position(), goal) <= kArrivalTolerance;
    // One copy per frame adds up: at 50 frames per second and a lifetime of 4.5 s, up to about 225
    // exist at once.
    if (!arrived && !stopSandParticle && SandPrefab && SandDropPosition) {
        const Transform& at = *SandDropPosition->transform();
        GameObject* grain = Instantiate(*SandPrefab, at.position(), at.rotation());
        grain->SetActive(true);
        Destroy(grain, lifetime);
    }
    return arrived;
}

void SandRun::DriveFromWorkPose() {
    // The pose is copied only when both are set, but the work-mode copy is hidden even without a
    // drive-mode one.
    if (ExcuvatorCarControls && ExcuvatorPickControls) {
        const Transform& work = *ExcuvatorPickControls->transform();
        ExcuvatorCarControls->transform()->SetPositionAndRotation(work.position(), work.rotation());
    }
    Show(ExcuvatorPickControls, false);
}

void SandRun::ShowStation(const Ref<GameObject>& station) {
    ShowDropStation(station);
}

void SandRun::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(EcuvatorHandObj);
    KESTREL_FIELD(EcuvatorSandPickFillHandSand);
    KESTREL_FIELD(EcuvatorCarFillHandSand);
    KESTREL_FIELD(StaticSandDumb1);
    KESTREL_FIELD(StaticSandDumb2);
    KESTREL_FIELD(StaticSandDumb3);
    KESTREL_FIELD(SwitchToBtn);
    KESTREL_FIELD(ExcuvatorCarControls);
    KESTREL_FIELD(ExcuvatorPickControls);
    KESTREL_FIELD(SandDropCollider);
    KESTREL_FIELD(SandDropCollider2);
    KESTREL_FIELD(SandDropCollider3);
    KESTREL_FIELD(SandDropPoint1AreaCollider);
    KESTREL_FIELD(SandDropPoint2AreaCollider2);
    KESTREL_FIELD(SandDropPoint3AreaCollider3);
    KESTREL_FIELD(Sand3dModel);
    KESTREL_FIELD(Sand3dModel2);
    KESTREL_FIELD(Sand3dModel3);
    KESTREL_FIELD(SandUpTarget1);
    KESTREL_FIELD(SandUpTarget2);
    KESTREL_FIELD(SandUpTarget3);
    KESTREL_FIELD(SandPrefab);
    KESTREL_FIELD(SandDropPosition);
    KESTREL_FIELD(SandPickCollider);
    KESTREL_FIELD(ButtonCheckObject);
    KESTREL_FIELD(SandPick_Bool);
    KESTREL_FIELD(SandDrop_Bool);
    KESTREL_FIELD(EcuvatorCarFillHandSandCounter);
    KESTREL_FIELD(stopSandParticle);
    KESTREL_FIELD(SandUpspeed);
}
