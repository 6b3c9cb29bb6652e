/*
 * Update watches the two joints until both have reached their range, then offers the button;
 * either click handler leads to Drop. Drop first runs the shared hand-over and then does what
 * belongs to this station: it ends the watching, swaps the container models and clears the
 * mission.
 */
#include "game/mechanics/DropController.h"

#include "game/levels/SceneRefs.h"
#include "game/mechanics/ContainerHandOver.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

bool DropController::isRotated = false;
KESTREL_STATIC_FIELD(DropController, isRotated);

void DropController::Start() {
    // Static, so without this a position reached in an earlier scene would still count as reached.
    isRotated = false;
    SetShown(ContainerPickBtn, false, *this);
    SetShown(Gear1DropButton, true, *this);
    SetShown(Gear2DropButton, true, *this);
    SetShown(Gear3DropButton, true, *this);
    GameManagerzz::MobileControlCounter = 0;
}

void DropController::Update() {
    if (PickBool)
        return;
    if (Part1) {
        const float x = Part1->transform()->localRotation().x;
        // The condition latches. A boom at -0.3 for one frame satisfies it for good, even if it
        // has moved to 0 by the time the grab reaches 0.45.
        if (x >= -0.46f && x <= -0.16f)
            Conditionbool1 = true;
    }
    if (Part3) {
        const float x = Part3->transform()->localRotation().x;
        if (x >= 0.4f && x <= 0.5f)
            Conditionbool3 = true;
    }
    // Runs again every frame until PickBool is set, so hiding the button alone would not last.
    if (Conditionbool1 && Conditionbool3) {
        isRotated = true;
        SetShown(ContainerPickBtn, true, *this);
    }
}

void DropController::ContainerDropBtnClick() {
    Debug::Log("ContainerDropBtnClicked");
    Drop();
}

void DropController::ContainerDropBtnClickLevel20() {
    Drop();
}

void DropController::Drop() {
    HandContainerToDriving(controls, ExacuvatorControls, ExacuvatorContainerPick, MainCam,
                           SandBinTemp, ContainerPickBtn, *this);
    // Stops Update from showing the button that the hand-over has just hidden.
    PickBool = true;
    SetShown(Gear1DropButton, false, *this);
    SetShown(Gear2DropButton, false, *this);
    SetShown(Gear3DropButton, false, *this);
    GameManagerzz::MobileControlCounter = 1;
    GameManagerzz::LevelClear = true;
    SetShown(DropCollider, false, *this);
    SetShown(DumbinChild, true, *this);
    // Hidden only after the hand-over has copied its pose to the drive excavator.
    SetShown(ExacuvatorContainerPick, false, *this);
}

void DropController::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(Part1);
    KESTREL_FIELD(Part3);
    KESTREL_FIELD(ContainerPickBtn);
    KESTREL_FIELD(controls);
    KESTREL_FIELD(ExacuvatorContainerPick);
    KESTREL_FIELD(ExacuvatorControls);
    KESTREL_FIELD(SandBinTemp);
    KESTREL_FIELD(DumbinChild);
    KESTREL_FIELD(Gear1DropButton);
    KESTREL_FIELD(Gear2DropButton);
    KESTREL_FIELD(Gear3DropButton);
    KESTREL_FIELD(DropCollider);
    KESTREL_FIELD(MainCam);
    KESTREL_FIELD(Conditionbool1);
    KESTREL_FIELD(Conditionbool3);
    KESTREL_FIELD(PickBool);
    KESTREL_METHOD(ContainerDropBtnClick);
    KESTREL_METHOD(ContainerDropBtnClickLevel20);
}
