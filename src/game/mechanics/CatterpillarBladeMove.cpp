#include "game/mechanics/CatterpillarBladeMove.h"

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/store/player_prefs.h"
#include "game/levels/SceneRefs.h"
#include "game/mechanics/StoneDropPoint.h"

using namespace kestrel;

bool CatterpillarBladeMove::RotationBladeBool = false;
bool CatterpillarBladeMove::dropStones = false;
KESTREL_STATIC_FIELD(CatterpillarBladeMove, RotationBladeBool);
KESTREL_STATIC_FIELD(CatterpillarBladeMove, dropStones);

namespace {
// The terrace mission teaches nothing: its hint pointers stay as the scene left them.
constexpr int kSceneWithoutHints = 15;
}  // namespace

float CatterpillarBladeMove::JointX() const {
    return transform()->localRotation().x;
}

void CatterpillarBladeMove::ShowIndicator(bool forward, bool neutral, bool reverse) {
    SetShown(ForwardImage, forward, *this);
    SetShown(NeutralImage, neutral, *this);
    SetShown(ReverseImage, reverse, *this);
}

void CatterpillarBladeMove::Start() {
    ActiobBool = false;
    ActiobBool2 = false;
    isGearImage1 = false;
    isGearImage2 = false;
    dropStones = false;
    RotationBladeBool = false;
    speed = 0.0f;
    speed2 = 0.0f;
    ShowIndicator(false, true, false);
}

void CatterpillarBladeMove::Update() {
    const float dt = Time::deltaTime();
    RotationBladeBool = JointX() > kRaisedFlag;

    // Lowering; while it runs, raising waits.
    bool lowered = false;
    if (ActiobBool && JointX() > kLoweredEnd) {
        lowered = true;
        ActiobBool2 = false;
        isGearImage1 = true;
        transform()->Rotate(Vector3::right(), -speed * dt);
        if (JointX() <= kLoweredEnd) {
            if (StoneDropPoint::DropPointBool)
                dropStones = true;
            ActiobBool = false;
            isGearImage1 = false;
        }
    }
    if (!lowered && ActiobBool2 && JointX() < kRaisedEnd) {
        ActiobBool = false;
        isGearImage2 = true;
        transform()->Rotate(Vector3::right(), speed2 * dt);
        if (JointX() >= kRaisedEnd) {
            ActiobBool2 = false;
            isGearImage2 = false;
        }
    }

    // The rate grows while a movement is under way; the indicator shows its direction.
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

    // Hint timers: each pointer goes after two thirds of a second of holding its button.
    const bool hints = SceneManager::activeBuildIndex() != kSceneWithoutHints;
    if (starter) {
        counter += 3.0f * dt;
        if (counter >= 2.0f) {
            if (hints)
                SetShown(Hand1, false, *this);
            starter = false;
            counter = 0.0f;
            PlayerPrefs::SetInt("bladfingeringup", 0);
        }
    }
    if (downstarter) {
        counterdown += 3.0f * dt;
        if (counterdown >= 2.0f) {
            if (hints)
                SetShown(Hand2, false, *this);
            downstarter = false;
            counterdown = 0.0f;
        }
    }
}

void CatterpillarBladeMove::NewDownBtnClickDown() {
    ActiobBool = true;
    downstarter = true;
    PlayerPrefs::SetInt("bladfingeringup", 1);
}

void CatterpillarBladeMove::NewDownBtnClickUp() {
    ActiobBool = false;
}

void CatterpillarBladeMove::NewUPBtnClickDown() {
    ActiobBool2 = true;
    starter = true;
}

void CatterpillarBladeMove::NewUpBtnClickUp() {
    ActiobBool2 = false;
}

void CatterpillarBladeMove::Reflect(Reflector& r) {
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
    KESTREL_FIELD(Hand1);
    KESTREL_FIELD(Hand2);
    KESTREL_FIELD(starter);
    KESTREL_FIELD(downstarter);
    KESTREL_FIELD(counter);
    KESTREL_FIELD(counterdown);
    KESTREL_METHOD(NewDownBtnClickDown);
    KESTREL_METHOD(NewDownBtnClickUp);
    KESTREL_METHOD(NewUPBtnClickDown);
    KESTREL_METHOD(NewUpBtnClickUp);
}
