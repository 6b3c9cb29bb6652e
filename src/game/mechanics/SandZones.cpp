#include "game/mechanics/SandZones.h"

#include "engine/physics/collider.h"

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
    if (GameObject* s = station.get(); s != nullptr && !s->destroyPending())
        s->SetActive(true);
}
