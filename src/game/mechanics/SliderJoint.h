#pragma once
/// What the two position-slider joints share (ExcuvatorHand2, ExcuvatorHand3): while the slider
/// is touched its value picks an angle band, and the joint's local x angle follows it.
///
/// Every frame while touched: the angle is moved a fraction of the way toward the class's end
/// angle, applied to the joint's local x euler angle (y and z kept), and then set from the
/// slider's band for the next frame. So a frame applies the band of the frame before.

#include "engine/engine.h"

class SliderJoint : public kestrel::Behaviour {
public:
    /// The slider, 0..1.
    kestrel::Ref<kestrel::Slider> SliderUPDown2;
    /// The joint's local x euler angle to apply, degrees.
    float UpDownValue2 = 0.0f;
    /// The slider is being touched.
    bool ActionBool = false;

    /// First frame (except in scene 4): slider and angle at 0.
    void Start() override;
    void Update() override;

    void BtnClickDown();
    void BtnClickUp();

    void Reflect(kestrel::Reflector& r) override;

protected:
    SliderJoint() = default;
    SliderJoint(const SliderJoint&) = default;

    virtual float EndAngle() const = 0;
    /// The fraction of the way to the end angle moved this frame.
    virtual float Fraction(float dt) const = 0;
    /// The band angle for slider value `v`; a value above 1 keeps `current`.
    virtual float BandAngle(float v, float current) const = 0;
};
