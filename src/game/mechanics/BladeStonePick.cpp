/*
 * Runs a gather, carry and drop loop for a blade. OnCollisionEnter counts stones and removes them;
 * Update turns the count into gauge, load model and FullBool, and holds a full blade at the drop
 * point until dropStones is set. The drop leaves a heap, empties the count and schedules
 * DelayFullBoolFalse, which releases the bulldozer for another round. Position and blade movement
 * arrive through static flags of StoneDropPoint, CatterpillarBladeMove and
 * CatterpillarBladeRotation, some of which this class also clears.
 */
#include "game/mechanics/BladeStonePick.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "game/levels/SceneRefs.h"
#include "game/mechanics/CatterpillarBladeMove.h"
#include "game/mechanics/CatterpillarBladeRotation.h"
#include "game/mechanics/StoneDropPoint.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

namespace {
// The terrace mission shows no message about the blade being off the ground.
constexpr int kSceneWithoutGroundMessage = 15;

// Switches the camera component and leaves its holder object active; an empty reference or a
// holder without a camera is skipped.
void EnableCamera(const Ref<GameObject>& holder, bool enabled) {
    if (GameObject* go = holder.get()) {
        if (auto* camera = go->GetComponent<Camera>())
            camera->SetEnabled(enabled);
    }
}

void MoveTo(const Ref<RectTransform>& rect, Vector2 position) {
    if (RectTransform* r = rect.get())
        r->anchoredPosition = position;
}
}  // namespace

void BladeStonePick::Start() {
    MissionClearBool = true;
    FullBool = false;
    isFirstTimePick = false;
    isReached = false;
    SetShown(RotationBladeButtons, false, *this);
    SetShown(MoveBladeButtons, true, *this);
    ShowLoadModels(false, false, false);
    SetShown(DropText, false, *this);
    SetShown(NotDropText, false, *this);
    SetShown(ParkMsg, false, *this);
    // A drop point left set by an earlier play (statics outlive the scene) would hold the
    // bulldozer from the start.
    StoneDropPoint::DropPointBool = false;
    CatterpillarBladeMove::dropStones = false;
}

void BladeStonePick::OnCollisionEnter(const Collision& collision) {
    GameObject* stone = collision.gameObject;
    // A destroyed stone can still report contacts until it is really gone, so the pending test
    // keeps it from being counted twice. A full blade takes no more stones and leaves them in the
    // scene.
    if (stone == nullptr || stone->destroyPending() || stone->tag != "stone" || FullBool)
        return;
    // FullBool is set in Update, so several contacts before the next Update can carry the count
    // past kFullLoad; Update brings it back.
    ++counter;
    Debug::Log("Counter : " + std::to_string(counter));
    Destroy(stone);
}

void BladeStonePick::ShowLoadModels(bool full, bool half, bool little) {
    SetShown(StoneFull, full, *this);
    SetShown(HalfFull, half, *this);
    SetShown(VeryHalf, little, *this);
}

void BladeStonePick::SetGauge(float size) {
    if (Scrollbar* gauge = FillFuel.get())
        gauge->SetSize(size);
}

// Runs every frame with the current state, so both directions are written in full and leaving the
// drop point undoes what arriving did. While held, the body is kinematic and physics does not move
// it.
void BladeStonePick::ShowDropPointView(bool atDropPoint) {
    SetShown(DropText, atDropPoint, *this);
    EnableCamera(mainCam, !atDropPoint);
    EnableCamera(fronCam, atDropPoint);
    if (Rigidbody* body = caterPillar.get())
        body->SetKinematic(atDropPoint);
    // The gear images are moved rather than hidden: y goes from 158 to -170 and back, while x
    // stays the same.
    MoveTo(gear1, {126.0f, atDropPoint ? -170.0f : 158.0f});
    MoveTo(gear2, {125.0f, atDropPoint ? -170.0f : 158.0f});
    SetShown(controls, !atDropPoint, *this);
    if (!atDropPoint) {
        SetShown(hand3, false, *this);
        return;
    }
    Debug::Log("bladfingering_OUT" + std::to_string(PlayerPrefs::GetInt("bladfingeringup")));
    // The stored value makes this hint appear on the first hold only, and it outlasts the scene.
    // The hint stays visible until the hold ends, when the branch above hides it.
    if (PlayerPrefs::GetInt("bladfingeringup") == 0) {
        SetShown(hand3, true, *this);
        PlayerPrefs::SetInt("bladfingeringup", 1);
        Debug::Log("bladfinger_IN" + std::to_string(PlayerPrefs::GetInt("bladfingeringup")));
    }
}

void BladeStonePick::Update() {
    // The blade follows its rest pose; an unchanged pose is not written again, so the blade's
    // colliders are not marked moved every frame.
    if (GameObject* pose = PosCubeStone.get()) {
        const Vector3 p = pose->transform()->localPosition();
        const Quaternion q = pose->transform()->localRotation().normalized();
        const Vector3 at = transform()->localPosition();
        const Quaternion turn = transform()->localRotation();
        // Exact comparison works because the blade's pose is copied from this one and not
        // computed. The rotation is normalised for the test alone.
        if (p.x != at.x || p.y != at.y || p.z != at.z)
            transform()->SetLocalPosition(p);
        if (q.x != turn.x || q.y != turn.y || q.z != turn.z || q.w != turn.w)
            transform()->SetLocalRotation(pose->transform()->localRotation());
    }
    if (Int_Rocks > 2)
        SetShown(Rocks, false, *this);
    // MissionClearBool lets this run once, when the third drop has been counted.
    // LastTimelaoderImage is set before the hint code further down, which would otherwise show
    // loadImage again in the same frame.
    if (MissionClearBool && MissionCompletecounter > 2) {
        GameManagerzz::LevelClear = true;
        LastTimelaoderImage = true;
        SetShown(loadImage, false, *this);
        MissionClearBool = false;
    }
    if (FullBool)
        SetShown(StoneDropCollider, true, *this);

    // Only a full blade is held at the drop point; a lowering there with a partial load
    // arms no drop.
    const bool atDropPoint = StoneDropPoint::DropPointBool;
    // FullBool is raised further down, so a blade that fills up in this frame is held from the
    // next one on.
    const bool holding = atDropPoint && FullBool;
    if (!FullBool)
        CatterpillarBladeMove::dropStones = false;
    ShowDropPointView(holding);

    SetShown(NotDropText,
             !atDropPoint && CatterpillarBladeRotation::StoneDropBool && FullBool &&
                 counter == kFullLoad,
             *this);
    // After a drop the blade still counts as held until the delayed release; isReached keeps the
    // hint from coming back in that time.
    if (holding && !isReached)
        SetShown(hand2, true, *this);

    // The unload hint, once per full load.
    if (!FullBool || atDropPoint) {
        SetShown(BladeFullMsg, false, *this);
        SetShown(unloadImage, false, *this);
        if (!LastTimelaoderImage) {
            if (isFirstTimePick)
                SetShown(loadImage, true, *this);
            else
                SetShown(loadFirstTimeArrows, true, *this);
        }
        // Clearing the mark while the blade is not full, or is at the drop point, lets the next
        // full load show the hint again.
        PlayerPrefs::SetInt("LeftFinger", 0);
    } else {
        SetShown(BladeFullMsg, true, *this);
        if (PlayerPrefs::GetInt("LeftFinger") == 0) {
            SetShown(hand1, true, *this);
            SetShown(unloadImage, true, *this);
            SetShown(loadImage, false, *this);
            SetShown(loadFirstTimeArrows, false, *this);
            PlayerPrefs::SetInt("LeftFinger", 1);
            isFirstTimePick = true;
        }
    }

    if (!CatterpillarBladeMove::RotationBladeBool || FullBool) {
        if (SceneManager::activeBuildIndex() != kSceneWithoutGroundMessage)
            SetShown(BladeGroundMsg, false, *this);
    } else {
        SetShown(BladeGroundMsg, true, *this);
    }

    SetShown(MoveBladeButtons, !CatterpillarBladeRotation::StoneDropBool, *this);

    // The gauge and the load model follow the count.
    if (counter <= 1) {
        SetGauge(0.0f);
    } else if (counter == 2) {
        SetGauge(0.2f);
        ShowLoadModels(false, false, true);
    } else if (counter == 3) {
        SetGauge(0.4f);
    } else if (counter <= 5) {
        SetGauge(0.5f);
    } else if (counter <= 8) {
        SetGauge(0.6f);
        ShowLoadModels(false, true, false);
    } else if (counter <= 12) {
        SetGauge(0.7f);
    } else if (counter <= 16) {
        SetGauge(0.8f);
    } else {
        SetGauge(0.9f);
    }

    // Setting the count back to exactly kFullLoad matters because the drop and the NotDropText
    // message test for equality. The block runs on every frame of a full load, so Rocks_bool makes
    // Int_Rocks grow once per load.
    if (counter >= kFullLoad) {
        FullBool = true;
        ShowLoadModels(true, false, false);
        counter = kFullLoad;
        if (!Rocks_bool) {
            Rocks_bool = true;
            ++Int_Rocks;
        }
    }

    // Runs once per load although FullBool and dropStones stay set afterwards, because the count
    // goes to 0 inside.
    if (CatterpillarBladeMove::dropStones && FullBool && counter == kFullLoad && atDropPoint) {
        if (GameObject* heap = StoneSetPrefab.get()) {
            // Without a set position the heap appears where its template stands.
            const Transform* at =
                StoneSetPosition ? StoneSetPosition->transform() : heap->transform();
            // The template is a hidden scene object; the heap left behind is shown.
            Instantiate(*heap, at->position(), at->rotation())->SetActive(true);
        }
        ShowLoadModels(false, false, false);
        counter = 0;
        ++MissionCompletecounter;
        isReached = true;
        // The blade stays full and held for 2.5 seconds after the drop, so no stone is counted and
        // the drop view remains during that time.
        Invoke("DelayFullBoolFalse", 2.5f);
        Rocks_bool = false;
        SetShown(hand2, false, *this);
    }
}

// Ends the hold by clearing the flags together; the next Update then restores the camera, the
// controls and the moving body. Clearing dropStones keeps this drop from triggering one for the
// next load.
void BladeStonePick::DelayFullBoolFalse() {
    FullBool = false;
    StoneDropPoint::DropPointBool = false;
    CatterpillarBladeMove::dropStones = false;
    isReached = false;
}

void BladeStonePick::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(counter);
    KESTREL_FIELD(FullBool);
    KESTREL_FIELD(MissionCompletecounter);
    KESTREL_FIELD(MissionClearBool);
    KESTREL_FIELD(Int_Rocks);
    KESTREL_FIELD(Rocks_bool);
    KESTREL_FIELD(isFirstTimePick);
    KESTREL_FIELD(isReached);
    KESTREL_FIELD(LastTimelaoderImage);
    KESTREL_FIELD(StoneFull);
    KESTREL_FIELD(HalfFull);
    KESTREL_FIELD(VeryHalf);
    KESTREL_FIELD(FillFuel);
    KESTREL_FIELD(StoneDropCollider);
    KESTREL_FIELD(StoneSetPrefab);
    KESTREL_FIELD(StoneSetPosition);
    KESTREL_FIELD(PosCubeStone);
    KESTREL_FIELD(Rocks);
    KESTREL_FIELD(RotationBladeButtons);
    KESTREL_FIELD(MoveBladeButtons);
    KESTREL_FIELD(caterPillar);
    KESTREL_FIELD(controls);
    KESTREL_FIELD(mainCam);
    KESTREL_FIELD(fronCam);
    KESTREL_FIELD(gear1);
    KESTREL_FIELD(gear2);
    KESTREL_FIELD(DropText);
    KESTREL_FIELD(NotDropText);
    KESTREL_FIELD(BladeFullMsg);
    KESTREL_FIELD(BladeGroundMsg);
    KESTREL_FIELD(hand1);
    KESTREL_FIELD(hand2);
    KESTREL_FIELD(hand3);
    KESTREL_FIELD(loadImage);
    KESTREL_FIELD(unloadImage);
    KESTREL_FIELD(loadFirstTimeArrows);
    KESTREL_FIELD(ParkMsg);
    // Invoke names this method by a string, so a rename has to change that string too.
    KESTREL_METHOD(DelayFullBoolFalse);
}
