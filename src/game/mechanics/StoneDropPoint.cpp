/*
 * Publishes whether the bulldozer is in the volume as one static flag, which the trigger callbacks
 * set and clear.
 */
#include "game/mechanics/StoneDropPoint.h"

#include "engine/physics/collider.h"

bool StoneDropPoint::DropPointBool = false;
KESTREL_STATIC_FIELD(StoneDropPoint, DropPointBool);

void StoneDropPoint::Start() {
    // Static storage outlives the object, so a value left by an earlier run is dropped.
    DropPointBool = false;
}

void StoneDropPoint::OnTriggerEnter(kestrel::Collider* other) {
    if (other != nullptr && other->CompareTag("CatterpillarTag"))
        DropPointBool = true;
}

void StoneDropPoint::OnTriggerExit(kestrel::Collider* other) {
    if (other != nullptr && other->CompareTag("CatterpillarTag"))
        DropPointBool = false;
}

void StoneDropPoint::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
}
