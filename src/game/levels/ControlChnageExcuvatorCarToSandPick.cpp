/*
 * Swaps a drive-mode excavator for a work-mode one at a station that can be used repeatedly.
 * Entering the trigger freezes the drive-mode body and offers the button. The press counts the
 * visit, picks a pose from the scene's build index and that count, moves the work-mode excavator
 * there and hides the drive-mode one.
 */
#include "game/levels/ControlChnageExcuvatorCarToSandPick.h"

#include "game/levels/BodyFreeze.h"
#include "game/levels/SceneRefs.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

void ControlChnageExcuvatorCarToSandPick::Start() {
    SetShown(SandPickBtn, false, *this);
    SetShown(ExcuvatorPickControls, false, *this);
    SetShown(ExcuvatorCarControls, true, *this);
    // The count is a reflected field; the reset makes the first press visit 1 whatever value it
    // held before.
    pickPointCounter = 0;
}

void ControlChnageExcuvatorCarToSandPick::OnTriggerEnter(Collider* other) {
    if (other == nullptr || !other->CompareTag("ExcuvatorTag"))
        return;
    SetShown(SandPickBtn, true, *this);
    FreezeBody(ExcuvatorCarControls.get(), *this);
}

void ControlChnageExcuvatorCarToSandPick::OnTriggerExit(Collider* other) {
    if (other == nullptr || !other->CompareTag("ExcuvatorTag"))
        return;
    SetShown(SandPickBtn, false, *this);
}

void ControlChnageExcuvatorCarToSandPick::SandPickBtnClick() {
    GameManagerzz::MobileControlCounter = 0;
    SetShown(ExcuvatorPickControls, true, *this);
    // Undoes the freeze made in OnTriggerEnter, so the drive-mode excavator is not still held when
    // it is next shown.
    ReleaseBody(ExcuvatorCarControls.get(), *this);
    // Counted before the pose is chosen, so the code below sees 1 on the first press.
    ++pickPointCounter;

    // The working pose of this visit.
    const int scene = SceneManager::activeBuildIndex();
    // Pose 1 is the default: it serves the scenes not listed below, and the first visit in those
    // that are.
    Ref<GameObject> pose = ExcuvatorPickPos1;
    if (scene == 8 || scene == 17 || scene == 22) {
        // Visit 1 matches neither test and keeps pose 1; visits after the third stay on pose 3.
        if (pickPointCounter == 2)
            pose = ExcuvatorPickPos2;
        else if (pickPointCounter >= 3)
            pose = ExcuvatorPickPos3;
    } else if (scene == 27) {
        const Ref<GameObject> poses[] = {ExcuvatorPickPos1, ExcuvatorPickPos2, ExcuvatorPickPos3,
                                         ExcuvatorPickPos4};
        const Ref<GameObject> lights[] = {MudHighLighter1, MudHighLighter2, MudHighLighter3,
                                          MudHighLighter4};
        // Caps the visit at 4 and makes it zero-based: visit 2 gives index 1 and visit 6 gives 3,
        // so later visits reuse the last pose and light without leaving the arrays.
        const int visit = (pickPointCounter < 4 ? pickPointCounter : 4) - 1;
        pose = poses[visit];
        SetShown(lights[visit], true, *this);
    }

    // With no pose or no work-mode excavator only the move is skipped; the swap below still goes
    // ahead.
    if (pose && ExcuvatorPickControls) {
        ExcuvatorPickControls->transform()->SetPositionAndRotation(pose->transform()->position(),
                                                                   pose->transform()->rotation());
    }
    SetShown(ExcuvatorCarControls, false, *this);
    SetShown(SandPickBtn, false, *this);
    SetShown(pickPoint, false, *this);
}

void ControlChnageExcuvatorCarToSandPick::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(SandPickBtn);
    KESTREL_FIELD(ExcuvatorCarControls);
    KESTREL_FIELD(ExcuvatorPickControls);
    KESTREL_FIELD(ExcuvatorPickPos1);
    KESTREL_FIELD(ExcuvatorPickPos2);
    KESTREL_FIELD(ExcuvatorPickPos3);
    KESTREL_FIELD(ExcuvatorPickPos4);
    KESTREL_FIELD(MudHighLighter1);
    KESTREL_FIELD(MudHighLighter2);
    KESTREL_FIELD(MudHighLighter3);
    KESTREL_FIELD(MudHighLighter4);
    KESTREL_FIELD(pickPoint);
    KESTREL_FIELD(controls);
    KESTREL_FIELD(Hand1);
    KESTREL_FIELD(MainCarCamera);
    KESTREL_FIELD(pickPointCounter);
    KESTREL_METHOD(SandPickBtnClick);
}
