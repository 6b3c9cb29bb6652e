/*
 * Works like the lift: the handlers raise movement and hint flags, and Update turns the joint
 * through BladeJoint and then advances the timers. StoneDropBool is refreshed from the joint angle
 * each frame, so it falls back to false once the blade leaves full tilt.
 */
#include "game/mechanics/CatterpillarBladeRotation.h"

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/store/player_prefs.h"
#include "game/levels/SceneRefs.h"

using namespace kestrel;

bool CatterpillarBladeRotation::StoneDropBool = false;
KESTREL_STATIC_FIELD(CatterpillarBladeRotation, StoneDropBool);

namespace {
// The stone-gathering tutorial: the only scene whose tilt buttons drive hints.
constexpr int kTutorialScene = 6;

bool InTutorial() {
    return SceneManager::activeBuildIndex() == kTutorialScene;
}
}  // namespace

void CatterpillarBladeRotation::Start() {
    BladeJoint::Start();
    StoneDropBool = false;
}

void CatterpillarBladeRotation::Update() {
    const float dt = Time::deltaTime();
    // The limit lies slightly past kTiltedEnd: q.x = -0.2601 meets the end test but leaves this
    // flag false. It is taken before Turn, so a tilt completed in this frame shows in the next.
    StoneDropBool = JointX() <= kTiltedFlag;
    if (StoneDropBool)
        Debug::Log("Dropped");

    // Tilting, or else setting upright.
    Turn(kTiltedEnd, kUprightEnd, dt);
    UpdateRatesAndIndicator();

    // Hint timers (started only in the tutorial): one second of holding each button.
    if (starter) {
        counter += 3.0f * dt;
        // At 3 per second the limit of 3.0 is one second. The release handler does not touch
        // starter, so a short press also runs the timer out and moves the hint on.
        if (counter >= 3.0f) {
            SetShown(hand1, false, *this);
            SetShown(hand2, true, *this);
            starter = false;
            counter = 0.0f;
            PlayerPrefs::SetInt("bladfingeringup", 1);
        }
    }
    if (Starterdown) {
        counterdown += 3.0f * dt;
        if (counterdown >= 3.0f) {
            SetShown(hand2, false, *this);
            Starterdown = false;
            counterdown = 0.0f;
            PlayerPrefs::SetInt("bladfingeringup", 1);
        }
    }
}

void CatterpillarBladeRotation::NewDownBtnClickDown() {
    ActiobBool = true;
    // Outside the tutorial the timer never starts from here, so hand1 and hand2 are left alone
    // while the blade still tilts.
    if (InTutorial())
        starter = true;
    PlayerPrefs::SetInt("bladfingeringup", 1);
}

void CatterpillarBladeRotation::NewDownBtnClickUp() {
    ActiobBool = false;
}

void CatterpillarBladeRotation::NewUPBtnClickDown() {
    ActiobBool2 = true;
    if (InTutorial())
        Starterdown = true;
    PlayerPrefs::SetInt("bladfingeringup", 1);
}

void CatterpillarBladeRotation::NewUPBtnClickUp() {
    ActiobBool2 = false;
}

void CatterpillarBladeRotation::Reflect(Reflector& r) {
    BladeJoint::Reflect(r);
    KESTREL_FIELD(hand1);
    KESTREL_FIELD(hand2);
    KESTREL_FIELD(starter);
    KESTREL_FIELD(Starterdown);
    KESTREL_FIELD(counter);
    KESTREL_FIELD(counterdown);
    KESTREL_METHOD(NewDownBtnClickDown);
    KESTREL_METHOD(NewDownBtnClickUp);
    KESTREL_METHOD(NewUPBtnClickDown);
    KESTREL_METHOD(NewUPBtnClickUp);
}
