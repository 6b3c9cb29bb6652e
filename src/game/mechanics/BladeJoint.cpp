/*
 * Turns a joint between two ends while request flags are set. Turn rotates it and raises or clears
 * the isGearImage flags, and UpdateRatesAndIndicator reads those to grow the rates, so a new rate
 * takes effect at the next Turn.
 */
#include "game/mechanics/BladeJoint.h"

#include "game/levels/SceneRefs.h"

using namespace kestrel;

namespace {
// What a running movement adds to its rate on every frame, degrees per second.
constexpr float kRateGrowth = 2.0f;
}  // namespace

// This is a quaternion component, not an angle, and the ends are given in the same unit: for a
// turn about x alone, -0.5 means -60 degrees.
float BladeJoint::JointX() const {
    return transform()->localRotation().x;
}

void BladeJoint::ShowIndicator(bool forward, bool neutral, bool reverse) {
    SetShown(ForwardImage, forward, *this);
    SetShown(NeutralImage, neutral, *this);
    SetShown(ReverseImage, reverse, *this);
}

void BladeJoint::Start() {
    ActiobBool = false;
    ActiobBool2 = false;
    isGearImage1 = false;
    isGearImage2 = false;
    speed = 0.0f;
    speed2 = 0.0f;
    ShowIndicator(false, true, false);
}

bool BladeJoint::Turn(float negativeEnd, float positiveEnd, float dt) {
    // The negative turn; while it runs, the positive one waits.
    if (ActiobBool && JointX() > negativeEnd) {
        ActiobBool2 = false;
        isGearImage1 = true;
        transform()->Rotate(Vector3::right(), -speed * dt);
        if (JointX() <= negativeEnd) {
            ActiobBool = false;
            isGearImage1 = false;
            return true;
        }
        return false;
    }
    if (ActiobBool2 && JointX() < positiveEnd) {
        ActiobBool = false;
        isGearImage2 = true;
        transform()->Rotate(Vector3::right(), speed2 * dt);
        if (JointX() >= positiveEnd) {
            ActiobBool2 = false;
            isGearImage2 = false;
        }
    }
    return false;
}

void BladeJoint::UpdateRatesAndIndicator() {
    if (isGearImage1) {
        // The growth is per call and not scaled by time: after 30 calls the rate is 60, which
        // turns the joint 1.2 degrees in a frame of 0.02 s.
        speed += kRateGrowth;
        ShowIndicator(false, false, true);
    } else if (isGearImage2) {
        speed2 += kRateGrowth;
        ShowIndicator(true, false, false);
    } else {
        // Dropping both rates here makes the next movement start slowly again.
        speed = 0.0f;
        speed2 = 0.0f;
        ShowIndicator(false, true, false);
    }
}

void BladeJoint::Reflect(Reflector& r) {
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
}
