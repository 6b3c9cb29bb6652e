/*
 * Stops the bulldozer at a trigger, offers a button, and on the press stages the rescue. Entry and
 * exit react to the tag of whatever collider arrives, while freezing, moving and releasing go
 * through the CaterPillarPos reference, which must therefore name that same bulldozer.
 */
#include "game/levels/RescueFamily.h"

#include "engine/render/camera.h"
#include "game/levels/BodyFreeze.h"
#include "game/levels/FamilyAnim.h"
#include "game/levels/SceneRefs.h"

using namespace kestrel;

void RescueFamily::Start() {
    SetShown(RescueBtn, false, *this);
}

void RescueFamily::OnTriggerEnter(Collider* other) {
    if (other == nullptr || !other->CompareTag("CatterpillarTag"))
        return;
    SetShown(RescueBtn, true, *this);
    FreezeBody(CaterPillarPos.get(), *this);
}

// Leaving takes the button away but does not undo the freeze.
void RescueFamily::OnTriggerExit(Collider* other) {
    if (other != nullptr && other->CompareTag("CatterpillarTag"))
        SetShown(RescueBtn, false, *this);
}

void RescueFamily::RescueBtn_Click() {
    // Without both references the move is skipped and the rescue plays from where the bulldozer
    // stands.
    if (CaterPillarPos && CaterPillarTempPos) {
        CaterPillarPos->transform()->SetPositionAndRotation(
            CaterPillarTempPos->transform()->position(),
            CaterPillarTempPos->transform()->rotation());
    }
    FreezeBody(CaterPillarPos.get(), *this);
    SetShown(AnimationCam, true, *this);
    if (VehicleCamera)
        VehicleCamera->SetEnabled(false);
    // Setting the counter to 1 is what starts each family member.
    if (BoyScript)
        BoyScript->counter = 1;
    if (FemaleScript)
        FemaleScript->counter = 1;
    SetShown(RescueBtn, false, *this);
    // Undoes the freeze made on entry and again above; without it the bulldozer would stay stuck.
    ReleaseBody(CaterPillarPos.get(), *this);
    Destroy(gameObject());
}

void RescueFamily::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(RescueBtn);
    KESTREL_FIELD(CaterPillarPos);
    KESTREL_FIELD(CaterPillarTempPos);
    KESTREL_FIELD(AnimationCam);
    KESTREL_FIELD(VehicleCamera);
    KESTREL_FIELD(BoyScript);
    KESTREL_FIELD(FemaleScript);
    KESTREL_METHOD(RescueBtn_Click);
}
