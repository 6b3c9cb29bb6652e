/*
 * Button handlers only set flags; Update does the work, handing the frame time to the turn
 * inherited from BladeJoint and then running the hint timers. RotationBladeBool and dropStones are
 * static, so other classes can read them without a reference to the blade.
 */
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

void CatterpillarBladeMove::Start() {
    BladeJoint::Start();
    // Statics outlive the scene, so a drop left set by an earlier mission would otherwise still
    // count at the start of this one.
    dropStones = false;
    RotationBladeBool = false;
}

void CatterpillarBladeMove::Update() {
    const float dt = Time::deltaTime();
    // Read before Turn, so it tells the pose before this frame's movement. The limit lies just
    // below kRaisedEnd: at q.x = -0.00493 the flag is already true though the end is not reached.
    RotationBladeBool = JointX() > kRaisedFlag;

    // Lowering, or else raising; lowered to its end at the drop point, the stones are left.
    if (Turn(kLoweredEnd, kRaisedEnd, dt) && StoneDropPoint::DropPointBool)
        dropStones = true;
    UpdateRatesAndIndicator();

    // Hint timers: each pointer goes after two thirds of a second of holding its button.
    const bool hints = SceneManager::activeBuildIndex() != kSceneWithoutHints;
    if (starter) {
        counter += 3.0f * dt;
        // The counter gains 3 per second, so 2.0 takes about 0.67 s. Releasing the button does not
        // stop it, as NewUpBtnClickUp clears only ActiobBool2.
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
    BladeJoint::Reflect(r);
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
