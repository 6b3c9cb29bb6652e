/*
 * Runs three loads through one counter, EcuvatorCarFillHandSandCounter. Update polls the two
 * bucket tests inherited from SandRun: at an even count a scoop lowers the pile, at an odd count a
 * dump raises that load's heap, and the finished step shows the switch button. CarControlsBtnClick
 * then closes the step: it clears the sensor flags, sets the scene up for the drive and moves the
 * counter on. In scene 8 the same steps also switch the tutorial's pointers, arrows and message.
 */
#include "game/mechanics/SandPick.h"

#include "game/mechanics/ExcuvatorPartMove2.h"
#include "game/mechanics/ExcuvatorSandPart3.h"
#include "game/mechanics/SandZones.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

void SandPick::Start() {
    StartInWorkMode();
    Show(StaticSandDumb1, true);
    Show(StaticSandDumb2, false);
    Show(StaticSandDumb3, false);
}

// Also turns off the pointers of excavatorMove2, which ShowArmHints does not touch; the button
// handler therefore calls this before it sets new hints.
void SandPick::HideArmHints() {
    ShowArmHints(false, false);
    if (excavatorMove2) {
        Show(excavatorMove2->Hand1, false);
        Show(excavatorMove2->Hand2, false);
    }
}

void SandPick::ShowArmHints(bool bucketFirst, bool bucketSecond) {
    if (exvatorMove3) {
        Show(exvatorMove3->Hand1, bucketFirst);
        Show(exvatorMove3->Hand2, bucketSecond);
    }
}

void SandPick::Update() {
    const int scene = SceneManager::activeBuildIndex();
    const int k = EcuvatorCarFillHandSandCounter;

    // Scoop: the bucket held level in the pile fills it and takes the pile a stage down.
    if (BucketFillsHere()) {
        // Repeated on every frame the bucket stays level in the pile. That takes no second stage,
        // because k moves only on the button press.
        TakePileStageDown(k, StaticSandDumb1, StaticSandDumb2, StaticSandDumb3, *this);
        Show(EcuvatorSandPickFillHandSand, true);
        if (scene == 8)
            HideArmHints();
        Show(SwitchToBtn, true);
    }

    // Dump: the bucket in the hole's zone lets the current load's heap rise.
    if (BucketEmptiesHere()) {
        Ref<GameObject> heap, target;
        float lifetime = 4.5f;
        if (k == 1) {
            heap = Sand3dModel, target = SandUpTarget1, lifetime = 2.5f;
        } else if (k == 3) {
            heap = Sand3dModel2, target = SandUpTarget2;
        } else if (k == 5) {
            heap = Sand3dModel3, target = SandUpTarget3;
        } else {
            // Leaving here is possible only because the dump is the last step of Update; code
            // added below it would be skipped at even counts.
            return;
        }
        // Stays true on later frames while the bucket remains in the zone, so the lines inside
        // must bear being repeated.
        if (RiseHeap(heap, target, lifetime)) {
            stopSandParticle = true;
            Show(EcuvatorSandPickFillHandSand, false);
            if (scene != 17)
                HideArmHints();
            Show(SwitchToBtn, true);
        }
    }
}

void SandPick::CarControlsBtnClick() {
    Debug::Log("Clicked");
    // RiseHeap makes no falling sand while this is set, so it has to be cleared before the next
    // dump.
    stopSandParticle = false;
    GameManagerzz::MobileControlCounter = 1;
    Show(SandDropPoint1AreaCollider, false);
    Show(ExcuvatorCarControls, true);
    // The work-mode excavator is hidden further down, so the flags are cleared by hand instead of
    // waiting for an exit event.
    SandPick_Bool = false;
    SandDrop_Bool = false;
    // k keeps the step just finished while the field already holds the next one: the press after
    // the second scoop has k = 2 and leaves 3. The switch goes by k, the station tests below it by
    // the field.
    const int k = EcuvatorCarFillHandSandCounter++;

    const bool tutorial = SceneManager::activeBuildIndex() == 8;
    switch (k) {
        case 0:
        case 2:
            // A load is on its way to its hole.
            Show(EcuvatorCarFillHandSand, true);
            Show(SandPickCollider, false);
            if (tutorial) {
                Show(FillbucketAgain, false);
                // picksandArrow is on for the loaded trips, DropSandArrow for the empty ones.
                Show(picksandArrow, true);
                Show(DropSandArrow, false);
                HideArmHints();
                ShowArmHints(false, true);
            }
            break;
        case 1:
            // Dumped: back to the pile for the next load.
            Show(EcuvatorCarFillHandSand, false);
            Show(SandPickCollider, true);
            if (tutorial) {
                Show(FillbucketAgain, true);
                Show(DropSandArrow, true);
                Show(picksandArrow, false);
                HideArmHints();
                ShowArmHints(true, false);
            }
            break;
        case 3:
            Show(EcuvatorCarFillHandSand, false);
            Show(SandPickCollider, true);
            // Zone 2 goes only after its own dump, whereas zone 1 is hidden above on every press.
            Show(SandDropPoint2AreaCollider2, false);
            if (tutorial) {
                Show(FillbucketAgain, true);
                Show(DropSandArrow, true);
                Show(picksandArrow, false);
            }
            break;
        case 4:
            Show(EcuvatorCarFillHandSand, true);
            Show(SandPickCollider, false);
            if (tutorial) {
                Show(FillbucketAgain, false);
                Show(picksandArrow, true);
                Show(DropSandArrow, false);
            }
            break;
        case 5:
            // The third hole is filled: the mission is cleared.
            Show(EcuvatorCarFillHandSand, false);
            Show(SandPickCollider, false);
            Show(SandDropPoint3AreaCollider3, false);
            Show(ButtonCheckObject, false);
            GameManagerzz::LevelClear = true;
            break;
        default:
            break;
    }

    DriveFromWorkPose();
    // Tried on every press, since a station that has removed itself is skipped. The other two wait
    // for their load: 3 means load 2 is carried, 5 means load 3.
    ShowStation(SandDropCollider);
    if (EcuvatorCarFillHandSandCounter == 3)
        ShowStation(SandDropCollider2);
    if (EcuvatorCarFillHandSandCounter == 5)
        ShowStation(SandDropCollider3);
    Show(SwitchToBtn, false);
}

void SandPick::Reflect(Reflector& r) {
    SandRun::Reflect(r);
    KESTREL_FIELD(FillbucketAgain);
    KESTREL_FIELD(picksandArrow);
    KESTREL_FIELD(DropSandArrow);
    KESTREL_FIELD(excavatorMove2);
    KESTREL_FIELD(exvatorMove3);
    KESTREL_METHOD(CarControlsBtnClick);
}
