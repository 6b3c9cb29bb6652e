#include "game/levels/VehicleDrop.h"

#include "engine/physics/collider.h"
#include "services/rewind/time_rewind.h"

bool VehicleDrop::VehicleDropBool = false;
KESTREL_STATIC_FIELD(VehicleDrop, VehicleDropBool);

void VehicleDrop::Start() {
    VehicleDropBool = false;
}

void VehicleDrop::OnTriggerEnter(kestrel::Collider* other) {
    if (other == nullptr || !other->CompareTag("DropCollider"))
        return;
    // A body passing through the volume while its history plays back is no new fall.
    if (kestrel::TimeRewind::IsRewinding())
        return;
    VehicleDropBool = true;
}

void VehicleDrop::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
}
