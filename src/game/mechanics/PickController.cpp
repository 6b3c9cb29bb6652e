/*
 * Watches two arm joints until both have been in range, then offers the pick button; the press
 * swaps the machines and ends the watching. Update only ever sets the two condition flags, and
 * PickBool shuts it off for good.
 */
#include "game/mechanics/PickController.h"

#include "engine/store/player_prefs.h"
#include "game/levels/SceneRefs.h"
#include "game/mechanics/ContainerHandOver.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

void PickController::Start() {
    SetShown(ContainerPickBtn, false, *this);
    SetShown(Gear1Button, true, *this);
    // The counter stays 0 during the arm work; the press sets it to 1.
    GameManagerzz::MobileControlCounter = 0;
}

void PickController::Update() {
    if (PickBool)
        return;
    if (Part1) {
        const float x = Part1->transform()->rotation().x;
        // For a pure x rotation q.x is the sine of half the angle, so this range is about −10.3°
        // to −4.6°.
        if (x >= -0.09f && x <= -0.04f)
            Conditionbool1 = true;
    }
    if (Part2) {
        const double x = Part2->transform()->rotation().x;
        // By the same measure, about −34.9° to −5.7°.
        if (x >= -0.3 && x <= -0.05)
            Conditionbool2 = true;
    }
    // The joints need not be in range in the same frame.
    if (Conditionbool1 && Conditionbool2) {
        SetShown(ContainerPickBtn, true, *this);
        SetShown(Gear1Button, false, *this);
    }
}

void PickController::ContainerPickBtnClick() {
    HandContainerToDriving(controls, ExacuvatorControls, ExacuvatorContainerPick, MainCam,
                           SandBinTemp, ContainerPickBtn, *this);
    // Without this, Update would show the pick button again on the next frame, because both
    // conditions stay true.
    PickBool = true;
    SetShown(Gear1Button, false, *this);
    SetShown(Gear2Button, false, *this);
    SetShown(Gear3Button, false, *this);
    GameManagerzz::MobileControlCounter = 1;
    SetShown(DumbinChild, true, *this);
    SetShown(DestinationTrailer, true, *this);
    SetShown(ExacuvatorContainerPick, false, *this);
    PlayerPrefs::SetInt("oncetruehand", 1);
}

void PickController::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(Part1);
    KESTREL_FIELD(Part2);
    KESTREL_FIELD(ContainerPickBtn);
    KESTREL_FIELD(controls);
    KESTREL_FIELD(ExacuvatorContainerPick);
    KESTREL_FIELD(ExacuvatorControls);
    KESTREL_FIELD(SandBinTemp);
    KESTREL_FIELD(DumbinChild);
    KESTREL_FIELD(Gear1Button);
    KESTREL_FIELD(Gear2Button);
    KESTREL_FIELD(Gear3Button);
    KESTREL_FIELD(DestinationTrailer);
    KESTREL_FIELD(MainCam);
    KESTREL_FIELD(Conditionbool1);
    KESTREL_FIELD(Conditionbool2);
    KESTREL_FIELD(PickBool);
    KESTREL_METHOD(ContainerPickBtnClick);
}
