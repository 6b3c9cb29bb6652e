/*
 * Runs a three-load excavator job from one load counter. The trigger callbacks record which zone
 * the bucket is in, and Update combines those two flags with the bucket's rotation to scoop or
 * dump, revealing the switch button after either. Update reads the counter and CarControlsBtnClick
 * advances it, so every change of load state waits for a press: six presses take it from 0 to 6,
 * and the sixth clears the mission.
 */
#include "game/mechanics/StoneDrop.h"

#include <algorithm>

#include "game/levels/SceneRefs.h"
#include "game/mechanics/SandZones.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

namespace {
/// How long a falling-material copy lives, seconds.
constexpr float kEffectLifetime = 4.5f;
}  // namespace

void StoneDrop::Show(const Ref<GameObject>& object, bool shown) {
    SetShown(object, shown, *this);
}

void StoneDrop::ShowStation(const Ref<GameObject>& station) {
    ShowDropStation(station);
}

void StoneDrop::Start() {
    GameManagerzz::MobileControlCounter = 0;
    SandPick_Bool = false;
    SandDrop_Bool = false;
    Show(EcuvatorSandPickFillHandSand, false);
    Show(StaticSandDumb1, true);
    Show(StaticSandDumb2, false);
    Show(StaticSandDumb3, false);
    Show(ExcuvatorPickControls, true);
    Show(ExcuvatorCarControls, false);
    // Stays hidden until Update sees a scoop or a dump, so the first switch to driving has to be
    // earned.
    Show(SwitchToBtn, false);
    Show(SandDropCollider, false);
    Show(SandDropCollider2, false);
    Show(SandDropCollider3, false);
    Show(SandDropPoint1AreaCollider, false);
    Show(SandPickCollider, false);
}

void StoneDrop::OnEnable() {
    // Without this, the first frame of a new visit would be compared with a bucket angle from the
    // previous one, and that false sweep could cross the level window and count as a scoop.
    haveLastWorldQx = false;
}

void StoneDrop::OnTriggerEnter(Collider* other) {
    TrackSandZones(other, true, SandPick_Bool, SandDrop_Bool);
}

void StoneDrop::OnTriggerExit(Collider* other) {
    TrackSandZones(other, false, SandPick_Bool, SandDrop_Bool);
}

void StoneDrop::Update() {
    if (!EcuvatorHandObj)
        return;
    const int k = EcuvatorCarFillHandSandCounter;

    // Scoop: the bucket held level in the pile fills it and takes the pile a stage down. Level
    // is the window on the world q.x; a bucket turning fast passes it between two frames, so
    // the turn since the last frame counts as well as where the bucket is now.
    const float worldQx = EcuvatorHandObj->transform()->rotation().x;
    // On the first frame of a visit both ends are the current reading, so the sweep shrinks to a
    // single point.
    const float lastQx = haveLastWorldQx ? lastWorldQx : worldQx;
    // Stored on each frame with a bucket, in the pile or not, so a sweep spans one frame even when
    // the bucket has just entered.
    lastWorldQx = worldQx;
    haveLastWorldQx = true;
    const float low = std::min(lastQx, worldQx), high = std::max(lastQx, worldQx);
    // Tests whether the sweep overlaps the window, not whether an end lies in it: from 0.02 to
    // -0.01 both ends are outside, yet high 0.02 and low -0.01 straddle the window and the scoop
    // counts.
    if (SandPick_Bool && high >= -0.007375402f && low <= 0.004137508f) {
        TakePileStageDown(k, StaticSandDumb1, StaticSandDumb2, StaticSandDumb3, *this);
        Show(EcuvatorSandPickFillHandSand, true);
        Show(SwitchToBtn, true);
    }

    // Dump: the bucket curled over the drop point lets the current load's rock set appear, once.
    const float localQx = EcuvatorHandObj->transform()->localRotation().x;
    // For a turn purely about the local x axis, q.x is sin(angle / 2), so this window runs from
    // about -43 to -3 degrees.
    if (!SandDrop_Bool || localQx < -0.3647904f || localQx > -0.02868863f)
        return;
    // Points at the flag of the load being carried. An even counter leaves it null, so curling an
    // empty bucket over the drop point does nothing.
    bool* notShown = nullptr;
    Ref<GameObject> rockSet;
    if (k == 1) {
        notShown = &Stone1DropBool, rockSet = StaticRockSet1;
    } else if (k == 3) {
        notShown = &Stone2DropBool, rockSet = StaticRockSet2;
    } else if (k == 5) {
        notShown = &Stone3DropBool, rockSet = StaticRockSet3;
    }
    // Update runs every frame while the bucket stays curled; this stops a second falling copy for
    // the same load.
    if (notShown == nullptr || !*notShown)
        return;
    const int scene = SceneManager::activeBuildIndex();
    if (scene != 22 && scene != 31 && SandPrefab && SandDropPosition) {
        const Transform& at = *SandDropPosition->transform();
        GameObject* falling = Instantiate(*SandPrefab, at.position(), at.rotation());
        falling->SetActive(true);
        Destroy(falling, kEffectLifetime);
    }
    Show(EcuvatorSandPickFillHandSand, false);
    Show(rockSet, true);
    Show(SwitchToBtn, true);
    *notShown = false;
}

void StoneDrop::CarControlsBtnClick() {
    GameManagerzz::MobileControlCounter = 1;
    // Hidden on every press, whereas zones 2 and 3 are hidden only by the press that follows their
    // own dump (k of 3 and 5).
    Show(SandDropPoint1AreaCollider, false);
    Show(ExcuvatorCarControls, true);
    // Both flags are cleared by hand so that no zone from this visit carries over into the next
    // one.
    SandPick_Bool = false;
    SandDrop_Bool = false;
    // k keeps the value before the press: the switch below acts on the step just finished, while
    // the later tests for 3 and 5 see the new value.
    const int k = EcuvatorCarFillHandSandCounter++;

    switch (k) {
        case 0:
        case 2:
        case 4:
            // A load is on its way to its drop point.
            Show(EcuvatorCarFillHandSand, true);
            Show(SandPickCollider, false);
            break;
        case 1:
            // Dumped: back to the pile for the next load.
            Show(EcuvatorCarFillHandSand, false);
            Show(SandPickCollider, true);
            break;
        case 3:
            Show(EcuvatorCarFillHandSand, false);
            Show(SandPickCollider, true);
            Show(SandDropPoint2AreaCollider2, false);
            break;
        case 5:
            // The third rock set is in place: the mission is cleared.
            Show(EcuvatorCarFillHandSand, false);
            Show(SandPickCollider, false);
            Show(SandDropPoint3AreaCollider3, false);
            Show(ButtonCheckObject, false);
            GameManagerzz::LevelClear = true;
            break;
        default:
            break;
    }

    if (ExcuvatorCarControls && ExcuvatorPickControls) {
        // The driving excavator takes over the work copy's pose, so the vehicle does not appear to
        // jump at the switch.
        const Transform& work = *ExcuvatorPickControls->transform();
        ExcuvatorCarControls->transform()->SetPositionAndRotation(work.position(), work.rotation());
    }
    Show(ExcuvatorPickControls, false);
    // Requested on every press, relying on ShowStation to skip a station that has already removed
    // itself. Stations 2 and 3 are requested only when their load has just been scooped, at 3 and
    // 5.
    ShowStation(SandDropCollider);
    if (EcuvatorCarFillHandSandCounter == 3)
        ShowStation(SandDropCollider2);
    if (EcuvatorCarFillHandSandCounter == 5)
        ShowStation(SandDropCollider3);
    Show(SwitchToBtn, false);
}

void StoneDrop::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(EcuvatorHandObj);
    KESTREL_FIELD(EcuvatorSandPickFillHandSand);
    KESTREL_FIELD(EcuvatorCarFillHandSand);
    KESTREL_FIELD(StaticSandDumb1);
    KESTREL_FIELD(StaticSandDumb2);
    KESTREL_FIELD(StaticSandDumb3);
    KESTREL_FIELD(SwitchToBtn);
    KESTREL_FIELD(ExcuvatorCarControls);
    KESTREL_FIELD(ExcuvatorPickControls);
    KESTREL_FIELD(SandDropCollider);
    KESTREL_FIELD(SandDropCollider2);
    KESTREL_FIELD(SandDropCollider3);
    KESTREL_FIELD(SandDropPoint1AreaCollider);
    KESTREL_FIELD(SandDropPoint2AreaCollider2);
    KESTREL_FIELD(SandDropPoint3AreaCollider3);
    KESTREL_FIELD(StaticRockSet1);
    KESTREL_FIELD(StaticRockSet2);
    KESTREL_FIELD(StaticRockSet3);
    KESTREL_FIELD(SandPrefab);
    KESTREL_FIELD(SandDropPosition);
    KESTREL_FIELD(SandPickCollider);
    KESTREL_FIELD(ButtonCheckObject);
    KESTREL_FIELD(SandPick_Bool);
    KESTREL_FIELD(SandDrop_Bool);
    KESTREL_FIELD(EcuvatorCarFillHandSandCounter);
    KESTREL_FIELD(Stone1DropBool);
    KESTREL_FIELD(Stone2DropBool);
    KESTREL_FIELD(Stone3DropBool);
    KESTREL_FIELD(lastWorldQx);
    KESTREL_FIELD(haveLastWorldQx);
    KESTREL_METHOD(CarControlsBtnClick);
}
