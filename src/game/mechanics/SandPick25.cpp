/*
 * Follows the same cycle of scoop, switch, dump and switch as SandPick, with counts 0 to 7 and
 * separate objects for each load. Update hides a heap at an even count or raises one at an odd
 * count, then shows the button. CarControlsBtnClick opens or closes the pit station for that step
 * and moves the counter on. Loads are picked by literal counter values, so a further load needs
 * matching branches in Update, in the switch and in the station tests.
 */
#include "game/mechanics/SandPick25.h"

#include "game/mission/GameManagerzz.h"

using namespace kestrel;

// Of the pit stations only the first is hidden by StartInWorkMode; the other three keep the state
// the scene gave them until the button handler reaches them.
void SandPick25::Start() {
    StartInWorkMode();
}

void SandPick25::Update() {
    const int k = EcuvatorCarFillHandSandCounter;

    // Scoop: each load takes one whole heap.
    if (BucketFillsHere()) {
        // Load i + 1 is scooped at count 2i, so the third heap goes at k = 4.
        if (k == 0)
            Show(StaticSandDumb1, false);
        else if (k == 2)
            Show(StaticSandDumb2, false);
        else if (k == 4)
            Show(StaticSandDumb3, false);
        else if (k == 6)
            Show(StaticSandDumb4, false);
        Show(EcuvatorSandPickFillHandSand, true);
        Show(SwitchToBtn, true);
    }

    // Dump: the current load's heap rises in its trench.
    if (BucketEmptiesHere()) {
        Ref<GameObject> heap, target;
        float lifetime = 4.5f;
        // Load i + 1 is dumped at count 2i + 1, so k = 5 raises Sand3dModel3. An even count has no
        // heap to raise and leaves the method.
        if (k == 1) {
            heap = Sand3dModel, target = SandUpTarget1, lifetime = 2.5f;
        } else if (k == 3) {
            heap = Sand3dModel2, target = SandUpTarget2;
        } else if (k == 5) {
            heap = Sand3dModel3, target = SandUpTarget3;
        } else if (k == 7) {
            heap = Sand4dModel4, target = SandUpTarget4;
        } else {
            return;
        }
        if (RiseHeap(heap, target, lifetime)) {
            stopSandParticle = true;
            Show(EcuvatorSandPickFillHandSand, false);
            Show(SwitchToBtn, true);
        }
    }
}

void SandPick25::CarControlsBtnClick() {
    stopSandParticle = false;
    GameManagerzz::MobileControlCounter = 1;
    Show(SandDropPoint1AreaCollider, false);
    Show(ExcuvatorCarControls, true);
    SandPick_Bool = false;
    SandDrop_Bool = false;
    const int k = EcuvatorCarFillHandSandCounter++;

    switch (k) {
        case 0:
            Show(EcuvatorCarFillHandSand, true);
            Show(SandPickCollider, false);
            break;
        case 1:
            Show(EcuvatorCarFillHandSand, false);
            // An odd step follows a dump and opens the next heap's pit station; the even step
            // after it closes the same one. So k = 3 shows SandPickCollider3 and k = 4 hides it.
            Show(SandPickCollider2, true);
            break;
        case 2:
            Show(EcuvatorCarFillHandSand, true);
            Show(SandPickCollider2, false);
            break;
        case 3:
            Show(EcuvatorCarFillHandSand, false);
            Show(SandPickCollider3, true);
            Show(SandDropPoint2AreaCollider2, false);
            break;
        case 4:
            Show(EcuvatorCarFillHandSand, true);
            Show(SandPickCollider3, false);
            break;
        case 5:
            Show(EcuvatorCarFillHandSand, false);
            Show(SandPickCollider4, true);
            Show(SandDropPoint3AreaCollider3, false);
            break;
        case 6:
            Show(EcuvatorCarFillHandSand, true);
            Show(SandPickCollider4, false);
            break;
        case 7:
            // The fourth trench is filled: the mission is cleared.
            Show(EcuvatorCarFillHandSand, false);
            Show(SandPickCollider4, false);
            Show(SandDropPoint4AreaCollider4, false);
            Show(ButtonCheckObject, false);
            GameManagerzz::LevelClear = true;
            break;
        default:
            break;
    }

    DriveFromWorkPose();
    // The counter is already one past k here. The press after the second scoop has k = 2 and
    // leaves 3, which shows station 2 for the load now carried.
    ShowStation(SandDropCollider);
    if (EcuvatorCarFillHandSandCounter == 3)
        ShowStation(SandDropCollider2);
    if (EcuvatorCarFillHandSandCounter == 5)
        ShowStation(SandDropCollider3);
    if (EcuvatorCarFillHandSandCounter == 7)
        ShowStation(SandDropCollider4);
    Show(SwitchToBtn, false);
}

void SandPick25::MudHighLighterManager(int spot) {
    (void)spot;
}

void SandPick25::Reflect(Reflector& r) {
    SandRun::Reflect(r);
    KESTREL_FIELD(StaticSandDumb4);
    KESTREL_FIELD(SandDropCollider4);
    KESTREL_FIELD(Sand4dModel4);
    KESTREL_FIELD(SandUpTarget4);
    KESTREL_FIELD(SandDropPoint4AreaCollider4);
    KESTREL_FIELD(SandPickCollider2);
    KESTREL_FIELD(SandPickCollider3);
    KESTREL_FIELD(SandPickCollider4);
    KESTREL_METHOD(CarControlsBtnClick);
    KESTREL_METHOD_ARG(MudHighLighterManager, int);
}
