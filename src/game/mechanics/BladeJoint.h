#pragma once
/// What the bulldozer blade's two joints share (CatterpillarBladeMove, CatterpillarBladeRotation):
/// two hold buttons turn the joint about its local x axis between a negative and a positive end,
/// the rate of a movement growing by 2 degrees per second every frame while it runs, and a
/// direction indicator shows which way it turns. Each class gives its ends, the flags it reads
/// off the joint and the hint timers its buttons drive.
///
/// A movement flag is cleared only when its end is reached, not when the button is released:
/// after an early release the indicator keeps that direction (and its rate keeps growing without
/// a turn) until a later press carries the blade to that end.

#include "engine/engine.h"

class BladeJoint : public kestrel::Behaviour {
public:
    /// Rates of the negative and the positive turn, degrees per second.
    float speed = 0.0f;
    float speed2 = 0.0f;
    /// The button of the negative / positive turn is held and the joint is not yet at that end.
    bool ActiobBool = false;
    bool ActiobBool2 = false;
    /// A negative / positive movement is under way.
    bool isGearImage1 = false;
    bool isGearImage2 = false;
    /// Direction indicator.
    kestrel::Ref<kestrel::GameObject> ForwardImage;
    kestrel::Ref<kestrel::GameObject> NeutralImage;
    kestrel::Ref<kestrel::GameObject> ReverseImage;

    /// First frame: no movement, both rates 0, the neutral indicator.
    void Start() override;

    void Reflect(kestrel::Reflector& r) override;

protected:
    BladeJoint() = default;
    BladeJoint(const BladeJoint&) = default;

    float JointX() const;
    /// The negative turn toward `negativeEnd`, or else the positive one toward `positiveEnd`;
    /// true on the frame the negative end is reached.
    bool Turn(float negativeEnd, float positiveEnd, float dt);
    /// The rate grows while a movement is under way; the indicator shows its direction.
    void UpdateRatesAndIndicator();

private:
    void ShowIndicator(bool forward, bool neutral, bool reverse);
};
