/*
 * Turns control from the excavator over to the bulldozer. Entry freezes the arriving excavator and
 * offers the button; the press releases it, swaps both vehicles with their static copies and
 * removes the station after a delay. ExacuvatorControl links the two steps, since the press works
 * on that reference and not on the collider that entered.
 */
#include "game/levels/RescueLevel2ChangetoCatterpillar.h"

#include "game/levels/BodyFreeze.h"
#include "game/levels/SceneRefs.h"
#include "game/levels/VehicleHandOver.h"
#include "vehicle/chase_camera.h"

using namespace kestrel;

void RescueLevel2ChangetoCatterpillar::Start() {
    SetShown(CatterpillarChangeBtn, false, *this);
}

void RescueLevel2ChangetoCatterpillar::OnTriggerEnter(Collider* other) {
    if (other == nullptr || !other->CompareTag("ExcuvatorTag"))
        return;
    SetShown(CatterpillarChangeBtn, true, *this);
    FreezeBody(other->gameObject(), *this);
    // Fills an empty reference once; a later excavator does not replace it.
    if (!ExacuvatorControl)
        ExacuvatorControl = other->gameObject();
}

// The freeze from entry stays in force here; the release belongs to the press.
void RescueLevel2ChangetoCatterpillar::OnTriggerExit(Collider* other) {
    if (other != nullptr && other->CompareTag("ExcuvatorTag"))
        SetShown(CatterpillarChangeBtn, false, *this);
}

void RescueLevel2ChangetoCatterpillar::SwitchtoCatterPillarBtnClick() {
    // Released before it is hidden, so the excavator is not left frozen if it is shown again.
    ReleaseBody(VehicleBodyObject(ExacuvatorControl.get()), *this);
    ShowAtPose(ExacuvatorTemp, ExacuvatorControl, *this);
    SetShown(ExacuvatorControl, false, *this);
    HandOverVehicleCamera(CarMainCamera, cARcAMsCRIPT);
    // Here the drivable machine takes the static copy's pose, the reverse of the excavator above,
    // whose copy takes the driven one's.
    ShowAtPose(CatterpillarControl, CatterpillarTemp, *this);
    SetShown(CatterpillarTemp, false, *this);
    ReleaseBody(VehicleBodyObject(CatterpillarControl.get()), *this);
    SetShown(DisplayMsg, true, *this);
    SetShown(DestinationPoint, true, *this);
    SetShown(CatterpillarChangeBtn, false, *this);
    Destroy(gameObject(), 0.5f);
    // The family rescue: the machine the camera follows now is brought to the bulldozer too.
    if (SceneManager::activeBuildIndex() == 4 && cARcAMsCRIPT && cARcAMsCRIPT->target &&
        CatterpillarControl) {
        // Moves position alone; the target keeps its rotation.
        cARcAMsCRIPT->target->SetPosition(CatterpillarControl->transform()->position());
    }
}

void RescueLevel2ChangetoCatterpillar::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(CarMainCamera);
    KESTREL_FIELD(cARcAMsCRIPT);
    KESTREL_FIELD(CatterpillarChangeBtn);
    KESTREL_FIELD(ExacuvatorControl);
    KESTREL_FIELD(ExacuvatorTemp);
    KESTREL_FIELD(CatterpillarControl);
    KESTREL_FIELD(CatterpillarTemp);
    KESTREL_FIELD(DestinationPoint);
    KESTREL_FIELD(DisplayMsg);
    KESTREL_METHOD(SwitchtoCatterPillarBtnClick);
}
