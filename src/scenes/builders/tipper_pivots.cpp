#include "scenes/builders/tipper_pivots.h"

#include "game/mechanics/DumperRotationManager.h"
#include "game/mechanics/LidRotationManager.h"
#include "scenes/builders/models.h"

namespace kestrel::scenes {

namespace {

// The tipper's frame in the truck body (see the truck's look): its centre 1.25 m behind the
// body's origin, 4.6 m long, the floor at 1.05 m and the tailgate's top at 2.2 m.
constexpr float kTipperZ = -1.25f;
constexpr float kHalfLength = 2.33f;

}  // namespace

TipperPivots AddTipperPivots(World& world, const TruckRig& rig, int truckIndex) {
    const float s = TruckLookOf(truckIndex).scale;
    Transform* body = rig.truck->transform();
    TipperPivots p;
    p.tipper =
        models::Pivot(world, "TipperPivot", body, Vector3(0, 1.0f, kTipperZ - kHalfLength) * s);
    for (const char* part :
         {"TipperFloor", "TipperSideL", "TipperSideR", "TipperFront", "SandLoad"}) {
        if (Transform* t = body->Find(part))
            t->SetParent(p.tipper->transform(), true);
    }
    GameObject* mount = models::Pivot(world, "TailgateMount", p.tipper->transform(),
                                      Vector3(0, 1.2f, -0.02f) * s, {0.0f, 180.0f, 0.0f});
    p.tailgate = models::Pivot(world, "TailgatePivot", mount->transform(), Vector3::zero());
    if (Transform* gate = body->Find("TipperGate"))
        gate->SetParent(p.tailgate->transform(), true);
    p.tailgate->AddComponent<LidRotationManager>();
    p.tipper->AddComponent<DumperRotationManager>();
    return p;
}

}  // namespace kestrel::scenes
