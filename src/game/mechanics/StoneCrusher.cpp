/*
 * Breaks numbered boulders with a drill that must be held on a stone. Trigger events set
 * BreakBool, the button handlers set ONBool, and Update runs the clock only while both hold, then
 * calls Break. Break picks the boulder by scene, and BreakBoulder swaps it for its pieces and
 * clears both flags. A delayed Invoke then either shows the next boulder's collider or clears the
 * mission. Each further boulder therefore takes a new press and a new entry into a stone's
 * collider.
 */
#include "game/mechanics/StoneCrusher.h"

#include "game/levels/SceneRefs.h"
#include "game/mechanics/ArmJoint.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

namespace {
/// Drill spin, degrees per second; seconds of drilling that break a boulder.
constexpr float kSpinRate = 100.0f;
constexpr int kSecondsToBreak = 5;
}  // namespace

void StoneCrusher::Show(const Ref<GameObject>& object, bool shown) {
    SetShown(object, shown, *this);
}

// ONBool and the three Instan_Bool flags are not reset here, so they start with the values they
// were given.
void StoneCrusher::Start() {
    instanBoolCounter = 0;
    breakTimeFloat = 0.0f;
    BreakTime = 0;
    Show(DrillingBtn, false);
    Show(ONImage, false);
    Show(RockDrillingEffect, false);
    Show(Drilling_SoundEffect, false);
    Show(OFFImage, true);
    Show(BreakableStoneCollider, true);
    if (SceneManager::activeBuildIndex() != 29 && StoneDropPoint2)
        Show(StoneDropPoint2, false);
    BreakBool = false;
}

void StoneCrusher::OnTriggerEnter(Collider* other) {
    if (other == nullptr || !other->CompareTag("stone"))
        return;
    Show(DrillingBtn, true);
    BreakBool = true;
}

void StoneCrusher::OnTriggerExit(Collider* other) {
    if (other == nullptr || !other->CompareTag("stone"))
        return;
    Show(DrillingBtn, false);
    BreakBool = false;
}

void StoneCrusher::Update() {
    const float dt = Time::deltaTime();

    // The bit spins and the pictures and sound follow the button.
    if (ONBool)
        transform()->Rotate(0.0f, 0.0f, kSpinRate * dt);
    // Set from ONBool on every frame, so BreakBoulder only has to clear the flag and the pictures
    // and sound follow on the next frame.
    arm::ShowOptional(ONImage, ONBool);
    arm::ShowOptional(Drilling_SoundEffect, ONBool);
    arm::ShowOptional(OFFImage, !ONBool);

    // Drilling into a stone: five uninterrupted seconds break it.
    if (ONBool && BreakBool) {
        arm::ShowOptional(RockDrillingEffect, true);
        if (BreakTime > kSecondsToBreak) {
            Break();
        } else {
            breakTimeFloat += dt;
            // Cut down to whole seconds: 4.98 gives 4 and drilling goes on, 5.01 gives 5 and the
            // boulder breaks.
            BreakTime = static_cast<int>(breakTimeFloat);
            if (BreakTime >= kSecondsToBreak)
                Break();
        }
    } else {
        arm::ShowOptional(RockDrillingEffect, false);
        // Letting go or leaving the stone loses all progress: 3 s and then another 4 s do not
        // break it.
        breakTimeFloat = 0.0f;
    }

    // The hint picture goes a little after the first press.
    if (starter) {
        // At 3 per second the limit of 2 is reached about 0.67 s after the first press. starter is
        // not cleared here, so the picture is then hidden on every frame.
        counter += 3.0f * dt;
        if (counter >= 2.0f)
            arm::ShowOptional(Fingeringimg, false);
    }
}

void StoneCrusher::Break() {
    switch (SceneManager::activeBuildIndex()) {
        case 14:
            // Allows a single break: once the flag is false, more drilling in this scene only
            // restarts the clock.
            if (Instan_Bool) {
                BreakBoulder(1);
                Show(BreakableStoneCollider, false);
                Instan_Bool = false;
                Invoke("DropPointActive", 4.5f);
            }
            break;
        case 26:
            // Tested first, so boulder 1 always goes first. The next press finds this flag false
            // and sets Instan_Bool2, which selects boulder 2.
            if (Instan_Bool) {
                BreakBoulder(1);
                Show(BreakableStoneCollider, false);
                Instan_Bool = false;
                Invoke("CrushPointManager", 0.5f);
                // The sand runs set the same value when their switch button hands over to driving.
                GameManagerzz::MobileControlCounter = 1;
            } else if (Instan_Bool2) {
                BreakBoulder(2);
                Instan_Bool2 = false;
                Invoke("DropPointActive", 4.5f);
            }
            break;
        case 29:
            // In this scene the press counter selects the boulder; the Instan_Bool flags are
            // cleared but not tested.
            if (instanBoolCounter == 1) {
                BreakBoulder(1);
                Instan_Bool = false;
                Invoke("CrushPointManager", 0.5f);
                GameManagerzz::MobileControlCounter = 1;
            } else if (instanBoolCounter == 2) {
                BreakBoulder(2);
                Instan_Bool2 = false;
                Invoke("CrushPointManager2", 0.5f);
                GameManagerzz::MobileControlCounter = 1;
            } else if (instanBoolCounter == 3) {
                BreakBoulder(3);
                Instan_Bool3 = false;
                Invoke("DropPointActive", 3.5f);
            }
            break;
        default:
            break;
    }
    // Broken or not, the drilling starts again from zero.
    breakTimeFloat = 0.0f;
}

// n must be 1 to 3 and is not checked. A boulder, template or place that is not set is passed
// over, yet the flags at the end change regardless, so the break still counts.
void StoneCrusher::BreakBoulder(int n) {
    const Ref<GameObject>* boulder[] = {&BreakableStone1, &BreakableStone2, &BreakableStone3};
    const Ref<GameObject>* pieces[] = {&BreakableStone1_Prefab, &BreakableStone2_Prefab,
                                       &BreakableStone3_Prefab};
    const Ref<GameObject>* place[] = {&BreakableStone1_Pos, &BreakableStone2_Pos,
                                      &BreakableStone3_Pos};
    const auto i = static_cast<std::size_t>(n - 1);
    if (GameObject* stone = boulder[i]->get())
        Destroy(stone);
    const GameObject* templ = pieces[i]->get();
    const GameObject* at = place[i]->get();
    if (templ != nullptr && at != nullptr) {
        GameObject* copy =
            Instantiate(*templ, at->transform()->position(), at->transform()->rotation());
        copy->SetActive(true);
    }
    if (AudioSource* source = GetComponent<AudioSource>())
        source->PlayOneShot(StoneCrushEffect, 1.0f);
    Show(DrillingBtn, false);
    ONBool = false;
    BreakBool = false;
    // Tells UpBtnClick that this press did its work, so the release leaves the count alone.
    pressBroke = true;
}

void StoneCrusher::DownBtnClick() {
    ONBool = true;
    starter = true;
    if (!Instan_Bool)
        Instan_Bool2 = true;
    // Counted in every scene but read only in scene 29. There a press and an early release give 1
    // and 0. If the next press, again 1, breaks boulder 1, its release keeps 1 and the press after
    // it selects boulder 2.
    ++instanBoolCounter;
    pressOpen = true;
    pressBroke = false;
}

void StoneCrusher::UpBtnClick() {
    ONBool = false;
    // A press in scene 29 that broke nothing does not move the boulder choice on.
    if (pressOpen && !pressBroke && SceneManager::activeBuildIndex() == 29 && instanBoolCounter > 0)
        --instanBoolCounter;
    // Closes the press, so a second release with no press in between takes nothing more off the
    // count.
    pressOpen = false;
}

void StoneCrusher::CrushPointManager() {
    Show(BreakableStoneCollider2, true);
}

void StoneCrusher::CrushPointManager2() {
    Show(BreakableStoneCollider3, true);
}

void StoneCrusher::DropPointActive() {
    GameManagerzz::LevelClear = true;
}

void StoneCrusher::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(ONBool);
    KESTREL_FIELD(BreakBool);
    KESTREL_FIELD(breakTimeFloat);
    KESTREL_FIELD(BreakTime);
    KESTREL_FIELD(instanBoolCounter);
    KESTREL_FIELD(Instan_Bool);
    KESTREL_FIELD(Instan_Bool2);
    KESTREL_FIELD(Instan_Bool3);
    KESTREL_FIELD(ONImage);
    KESTREL_FIELD(OFFImage);
    KESTREL_FIELD(DrillingBtn);
    KESTREL_FIELD(Drilling_SoundEffect);
    KESTREL_FIELD(RockDrillingEffect);
    r.field("StoneCrushEffect", StoneCrushEffect.name);  // the clip is reflected by its name
    KESTREL_FIELD(BreakableStone1);
    KESTREL_FIELD(BreakableStone2);
    KESTREL_FIELD(BreakableStone3);
    KESTREL_FIELD(BreakableStone1_Prefab);
    KESTREL_FIELD(BreakableStone2_Prefab);
    KESTREL_FIELD(BreakableStone3_Prefab);
    KESTREL_FIELD(BreakableStone1_Pos);
    KESTREL_FIELD(BreakableStone2_Pos);
    KESTREL_FIELD(BreakableStone3_Pos);
    KESTREL_FIELD(BreakableStoneCollider);
    KESTREL_FIELD(BreakableStoneCollider2);
    KESTREL_FIELD(BreakableStoneCollider3);
    KESTREL_FIELD(StoneDropPoint2);
    KESTREL_FIELD(Fingeringimg);
    KESTREL_FIELD(starter);
    KESTREL_FIELD(counter);
    KESTREL_FIELD(pressOpen);
    KESTREL_FIELD(pressBroke);
    KESTREL_METHOD(DownBtnClick);
    KESTREL_METHOD(UpBtnClick);
    // Break passes this name and the next two to Invoke as strings, so a rename has to be carried
    // over there by hand.
    KESTREL_METHOD(CrushPointManager);
    KESTREL_METHOD(CrushPointManager2);
    KESTREL_METHOD(DropPointActive);
}
