/*
 * Switches a hole from driving to digging. The trigger handlers offer and withdraw the button, and
 * the press exchanges the driving excavator for the working one, then destroys the station. The
 * button handler relies on the freeze made on entry and lifts it itself.
 */
#include "game/mechanics/SandDropStation.h"

#include "game/levels/BodyFreeze.h"
#include "game/levels/SceneRefs.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

void SandDropStation::Start() {
    SetShown(SandDropBtn, false, *this);
    SetShown(ExcuvatorPickControls, false, *this);
    SetShown(ExcuvatorCarControls, true, *this);
    SetShown(SandDropPoint1AreaCollider, false, *this);
}

void SandDropStation::OnTriggerEnter(Collider* other) {
    if (other == nullptr || !other->CompareTag("ExcuvatorTag"))
        return;
    SetShown(SandDropBtn, true, *this);
    // Freezes the linked driving excavator, not the collider that entered; leaving only hides the
    // button.
    FreezeBody(ExcuvatorCarControls.get(), *this);
}

void SandDropStation::OnTriggerExit(Collider* other) {
    if (other == nullptr || !other->CompareTag("ExcuvatorTag"))
        return;
    SetShown(SandDropBtn, false, *this);
}

void SandDropStation::SandDropBtnClick() {
    GameManagerzz::MobileControlCounter = 0;
    SetShown(ExcuvatorPickControls, true, *this);
    // A hook for derived stations, called once the working excavator is shown and before it is
    // moved.
    ShowPickingArrows();
    // Without a pose object the working excavator appears where it already stands.
    if (ExcuvatorPickControls && ExcuvatorPickControlsTempPosition) {
        const Transform& pose = *ExcuvatorPickControlsTempPosition->transform();
        ExcuvatorPickControls->transform()->SetPositionAndRotation(pose.position(),
                                                                   pose.rotation());
    }
    SetShown(ExcuvatorCarControls, false, *this);
    SetShown(SandDropPoint1AreaCollider, true, *this);
    SetShown(SandDropBtn, false, *this);
    // The station is about to be destroyed and could not lift its freeze later, so the hidden
    // excavator is released now and can drive when shown again.
    ReleaseBody(ExcuvatorCarControls.get(), *this);
    Destroy(gameObject());
}

void SandDropStation::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(SandDropBtn);
    KESTREL_FIELD(ExcuvatorCarControls);
    KESTREL_FIELD(ExcuvatorPickControls);
    KESTREL_FIELD(ExcuvatorPickControlsTempPosition);
    KESTREL_FIELD(SandDropPoint1AreaCollider);
    KESTREL_METHOD(SandDropBtnClick);
}
