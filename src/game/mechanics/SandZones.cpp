/*
 * Holds no state of its own: the caller keeps the flags and the load counter and passes them in.
 */
#include "game/mechanics/SandZones.h"

#include "engine/physics/collider.h"
#include "game/levels/SceneRefs.h"

using namespace kestrel;

void TrackSandZones(const Collider* other, bool inside, bool& inPile, bool& inDropZone) {
    if (other == nullptr)
        return;
    if (other->CompareTag("SandObj"))
        inPile = inside;
    if (other->CompareTag("SandDropObj"))
        inDropZone = inside;
}

void ShowDropStation(const Ref<GameObject>& station) {
    // An object waiting to be destroyed can still be reached through its reference, so a null test
    // alone would show it again.
    if (GameObject* s = station.get(); s != nullptr && !s->destroyPending())
        s->SetActive(true);
}

void TakePileStageDown(int k, const Ref<GameObject>& stage1, const Ref<GameObject>& stage2,
                       const Ref<GameObject>& stage3, const Component& owner) {
    // All three stages are set each time, so the result does not depend on which were showing, and
    // repeated calls with the same k change nothing more.
    if (k == 0) {
        SetShown(stage1, false, owner);
        SetShown(stage2, true, owner);
        SetShown(stage3, false, owner);
    } else if (k == 2) {
        SetShown(stage1, false, owner);
        SetShown(stage2, false, owner);
        SetShown(stage3, true, owner);
    } else if (k == 4) {
        SetShown(stage1, false, owner);
        SetShown(stage2, false, owner);
        SetShown(stage3, false, owner);
    }
}
