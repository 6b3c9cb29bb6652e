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

float CatterpillarBladeRotation::JointX() const {
    return transform()->localRotation().x;
}

void CatterpillarBladeRotation::ShowIndicator(bool forward, bool neutral, bool reverse) {
    SetShown(ForwardImage, forward, *this);
    SetShown(NeutralImage, neutral, *this);
    SetShown(ReverseImage, reverse, *this);
}

void CatterpillarBladeRotation::Start() {
    ActiobBool = false;
    ActiobBool2 = false;
    isGearImage1 = false;
    isGearImage2 = false;
    StoneDropBool = false;
    speed = 0.0f;
    speed2 = 0.0f;
    ShowIndicator(false, true, false);
}

void CatterpillarBladeRotation::Update() {
    const float dt = Time::deltaTime();
    StoneDropBool = JointX() <= kTiltedFlag;
    if (StoneDropBool)
        Debug::Log("Dropped");

    bool tilted = false;
    if (ActiobBool && JointX() > kTiltedEnd) {
        tilted = true;
        ActiobBool2 = false;
        isGearImage1 = true;
        transform()->Rotate(Vector3::right(), -speed * dt);
        if (JointX() <= kTiltedEnd) {
            ActiobBool = false;
            isGearImage1 = false;
        }
    }
    if (!tilted && ActiobBool2 && JointX() < kUprightEnd) {
        ActiobBool = false;
        isGearImage2 = true;
        transform()->Rotate(Vector3::right(), speed2 * dt);
        if (JointX() >= kUprightEnd) {
            ActiobBool2 = false;
            isGearImage2 = false;
        }
    }

    if (isGearImage1) {
        speed += 2.0f;
        ShowIndicator(false, false, true);
    } else if (isGearImage2) {
        speed2 += 2.0f;
        ShowIndicator(true, false, false);
    } else {
        speed = 0.0f;
        speed2 = 0.0f;
        ShowIndicator(false, true, false);
    }

    // Hint timers (started only in the tutorial): one second of holding each button.
    if (starter) {
        counter += 3.0f * dt;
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
    Behaviour::Reflect(r);
    KESTREL_FIELD(speed);
    KESTREL_FIELD(speed2);
    KESTREL_FIELD(ActiobBool);
    KESTREL_FIELD(ActiobBool2);
    KESTREL_FIELD(isGearImage1);
    KESTREL_FIELD(isGearImage2);
    KESTREL_FIELD(ForwardImage);
    KESTREL_FIELD(NeutralImage);
    KESTREL_FIELD(ReverseImage);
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
