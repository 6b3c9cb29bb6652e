/*
 * Gives driving back in one step for both stations; whatever differs between them, such as
 * clearing the mission, stays with the caller.
 */
#include "game/mechanics/ContainerHandOver.h"

#include "engine/render/camera.h"
#include "game/levels/SceneRefs.h"

using namespace kestrel;

void HandContainerToDriving(const Ref<GameObject>& controls, const Ref<GameObject>& driveExcavator,
                            const Ref<GameObject>& workExcavator, const Ref<Camera>& mainCam,
                            const Ref<GameObject>& containerBefore, const Ref<GameObject>& button,
                            const Component& owner) {
    SetShown(controls, true, owner);
    SetShown(driveExcavator, true, owner);
    // The work excavator is only read here, not hidden; DropController::Drop hides it after this
    // call.
    if (driveExcavator && workExcavator) {
        const Transform& pose = *workExcavator->transform();
        driveExcavator->transform()->SetPositionAndRotation(pose.position(), pose.rotation());
    }
    if (mainCam)
        mainCam->SetEnabled(true);
    SetShown(containerBefore, false, owner);
    SetShown(button, false, owner);
}
