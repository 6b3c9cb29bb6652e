/*
 * Parks the arriving truck, switches the view and raises a static flag after a delay.
 * OnTriggerEnter does the visible work at once and leaves the flag to BoolManager.
 */
#include "game/mechanics/TruckUnloader.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/levels/SceneRefs.h"

using namespace kestrel;

bool TruckUnloader::isUnloadedPosition = false;
KESTREL_STATIC_FIELD(TruckUnloader, isUnloadedPosition);

void TruckUnloader::Start() {
    // The flag is static and outlives the scene, so a replay would otherwise begin with it already
    // true.
    isUnloadedPosition = false;
}

void TruckUnloader::OnTriggerEnter(Collider* other) {
    // The tag is tested on the collider's own object, which is also the one searched for a
    // Rigidbody and moved.
    if (other == nullptr || !other->gameObject()->CompareTag("PlayerTruck"))
        return;
    GameObject* truck = other->gameObject();
    if (Rigidbody* body = truck->GetComponent<Rigidbody>())
        body->SetKinematic(true);
    const Transform& here = *transform();
    truck->transform()->SetPositionAndRotation(here.position(), here.rotation());
    if (mainCamera)
        mainCamera->SetEnabled(false);
    if (dumBinCamera)
        dumBinCamera->SetEnabled(true);
    SetShown(controls, false, *this);
    Invoke("BoolManager", 1.0f);
    gameObject()->SetActive(false);
}

void TruckUnloader::BoolManager() {
    isUnloadedPosition = true;
}

void TruckUnloader::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(mainCamera);
    KESTREL_FIELD(dumBinCamera);
    KESTREL_FIELD(controls);
    KESTREL_METHOD(BoolManager);
}
