#include "game/mechanics/HoldJoint.h"

#include "game/mechanics/ArmJoint.h"

using namespace kestrel;

namespace {
// What a held button adds to its rate on every frame, degrees per second.
constexpr float kRateGrowth = 2.0f;
// Hint timer units per second held.
constexpr float kTimerRate = 3.0f;
}  // namespace

void HoldJoint::Start() {
    ActiobBool = false;
    ActiobBool2 = false;
    speed = 0.0f;
    speed2 = 0.0f;
    ShowIndicator(NeutralImage);
}

void HoldJoint::ShowIndicator(const Ref<GameObject>& shown) {
    arm::ShowOptional(NeutralImage, shown == NeutralImage);
    arm::ShowOptional(ForwardImage, shown == ForwardImage);
    arm::ShowOptional(ReverseImage, shown == ReverseImage);
}

void HoldJoint::Update() {
    const float dt = Time::deltaTime();
    // The hint timers.
    if (starter)
        counter += kTimerRate * dt;
    if (downstart)
        downCounter += kTimerRate * dt;
    RunHintTimers();

    Transform& joint = *transform();
    // The negative turn, then the positive one, each tested against its limit first.
    if (ActiobBool && arm::JointQx(joint) > LowerLimit() && !NegativeTurnBlocked())
        arm::TurnJoint(joint, -speed * dt, LowerLimit());
    if (ActiobBool2 && arm::JointQx(joint) < UpperLimit())
        arm::TurnJoint(joint, speed2 * dt, UpperLimit());

    // Rates for the next frame and the indicator.
    const bool forwardFirst = FirstButtonShowsForward();
    if (ActiobBool) {
        speed += kRateGrowth;
        ShowIndicator(forwardFirst ? ForwardImage : ReverseImage);
    } else if (ActiobBool2) {
        speed2 += kRateGrowth;
        ShowIndicator(forwardFirst ? ReverseImage : ForwardImage);
    } else {
        speed = 0.0f;
        speed2 = 0.0f;
        ShowIndicator(NeutralImage);
    }
}

void HoldJoint::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(speed);
    KESTREL_FIELD(speed2);
    KESTREL_FIELD(ActiobBool);
    KESTREL_FIELD(ActiobBool2);
    KESTREL_FIELD(ForwardImage);
    KESTREL_FIELD(NeutralImage);
    KESTREL_FIELD(ReverseImage);
    KESTREL_FIELD(starter);
    KESTREL_FIELD(downstart);
    KESTREL_FIELD(counter);
    KESTREL_FIELD(downCounter);
    KESTREL_FIELD(Once);
    KESTREL_FIELD(downOnce);
}
