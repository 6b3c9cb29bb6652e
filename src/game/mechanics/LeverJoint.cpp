/*
 * Turns a slider's position into joint rotation. The two button handlers only flip sliderUpdate,
 * and Update reads it to choose between springing the slider back and turning the joint through
 * the arm helpers.
 */
#include "game/mechanics/LeverJoint.h"

#include "game/mechanics/ArmJoint.h"

using namespace kestrel;

namespace {
constexpr float kCentre = 0.5f;
constexpr float kLowerLimit = -0.26f;
constexpr float kReturnRate = 10.0f;
}  // namespace

void LeverJoint::Start() {
    if (Inert())
        return;
    if (SliderUPDown)
        SliderUPDown->SetValue(kCentre);
    sliderUpdate = true;
    speed = 0.0f;
}

float LeverJoint::RateFor(float v, float current) {
    if (v < kCentre) {
        if (v < 0.1f)
            return 15.0f;
        if (v < 0.2f)
            return 13.0f;
        if (v < 0.3f)
            return 11.0f;
        if (v < 0.4f)
            return 9.0f;
        return 7.0f;
    }
    if (v > kCentre) {
        if (v <= 0.6f)
            return 7.0f;
        if (v <= 0.7f)
            return 9.0f;
        if (v <= 0.8f)
            return 11.0f;
        if (v <= 0.9f)
            return 13.0f;
        return 15.0f;
    }
    return current;
}

void LeverJoint::Update() {
    if (Inert() || !SliderUPDown)
        return;
    Slider& lever = *SliderUPDown;
    const float dt = Time::deltaTime();
    // At Δt 1/60 the fraction is 1/6, so a lever at 0.8 moves to 0.75.
    if (sliderUpdate)
        lever.SetValue(Mathf::Lerp(lever.value(), kCentre, kReturnRate * dt));
    const float v = lever.value();
    Transform& joint = *transform();
    if (v < kCentre && !sliderUpdate && arm::JointQx(joint) > kLowerLimit)
        arm::TurnJoint(joint, -speed * dt, kLowerLimit);
    if (v > kCentre && !sliderUpdate && arm::JointQx(joint) < UpperLimit())
        arm::TurnJoint(joint, speed * dt, UpperLimit());
    // Chosen after the turn, so a lever pulled straight from the Start state turns nothing in its
    // first frame.
    speed = RateFor(v, speed);
}

void LeverJoint::BtnClickDown() {
    sliderUpdate = false;
}

void LeverJoint::BtnClickUp() {
    sliderUpdate = true;
}

void LeverJoint::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(SliderUPDown);
    KESTREL_FIELD(sliderUpdate);
    KESTREL_FIELD(speed);
    KESTREL_METHOD(BtnClickDown);
    KESTREL_METHOD(BtnClickUp);
}
