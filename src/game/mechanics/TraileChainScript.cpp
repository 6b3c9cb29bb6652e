/*
 * Swaps the solo truck for the truck-with-trailer rig once the heading fits. Update keeps a window
 * around the truck's heading, OnTriggerStay tests the wanted heading against it, and
 * ChainTrailerBtnClick makes the swap.
 */
#include "game/mechanics/TraileChainScript.h"

#include "engine/physics/collider.h"
#include "game/levels/SceneRefs.h"
#include "vehicle/chase_camera.h"

using namespace kestrel;

namespace {

/// The hitch button is optional: the volume hitches by itself.
void ShowButton(const Ref<GameObject>& button, bool shown) {
    if (button)
        button->SetActive(shown);
}

}  // namespace

void TraileChainScript::Start() {
    ShowButton(ChainTrailerBtn, false);
    SetShown(LevelClearCollider, false, *this);
}

void TraileChainScript::Update() {
    if (!ChainVehicle)
        return;
    const float heading = ChainVehicle->transform()->eulerAngles().y;
    val1 = heading - 20.0f;
    val2 = heading + 20.0f;
}

void TraileChainScript::OnTriggerStay(Collider* other) {
    if (other == nullptr || !other->CompareTag("PlayerTruck"))
        return;
    // Both comparisons are strict: for a wanted 90, a heading of 75 gives 55 to 95 and hitches,
    // while 70 gives 50 to 90 and does not.
    if (val1 < VehicleFixedValue && VehicleFixedValue < val2)
        ChainTrailerBtnClick();
}

void TraileChainScript::OnTriggerExit(Collider* other) {
    if (other != nullptr && other->CompareTag("PlayerTruck"))
        ShowButton(ChainTrailerBtn, false);
}

void TraileChainScript::ChainTrailerBtnClick() {
    if (chained)
        return;
    // Set before the swap because the stay callback can repeat until the delayed removal.
    chained = true;
    SetShown(TempTrailerVehicle, false, *this);
    SetShown(TrailerVehicle, true, *this);
    if (TrailerVehicle && ChainVehicle) {
        const Transform& pose = *ChainVehicle->transform();
        TrailerVehicle->transform()->SetPositionAndRotation(pose.position(), pose.rotation());
    }
    // Detached before the solo truck is hidden; a camera parented under the truck would be hidden
    // along with it.
    if (CarMainCamera)
        CarMainCamera->transform()->SetParent(nullptr, true);
    if (cARcAMsCRIPT)
        cARcAMsCRIPT->SetEnabled(true);
    SetShown(LevelClearCollider, true, *this);
    SetShown(ChainVehicle, false, *this);
    ShowButton(ChainTrailerBtn, false);
    Destroy(gameObject(), 0.5f);
}

void TraileChainScript::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(ChainVehicle);
    KESTREL_FIELD(TrailerVehicle);
    KESTREL_FIELD(TempTrailerVehicle);
    KESTREL_FIELD(VehicleFixedValue);
    KESTREL_FIELD(val1);
    KESTREL_FIELD(val2);
    KESTREL_FIELD(ChainTrailerBtn);
    KESTREL_FIELD(LevelClearCollider);
    KESTREL_FIELD(CarMainCamera);
    KESTREL_FIELD(cARcAMsCRIPT);
    KESTREL_FIELD(chained);
    KESTREL_METHOD(ChainTrailerBtnClick);
}
