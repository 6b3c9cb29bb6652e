#pragma once
/// The stick worked with a position slider: 0 → 0°, then 5° further in per band down to −40°
/// at 1.

#include "game/mechanics/SliderJoint.h"

class ExcuvatorHand2 : public SliderJoint {
    KESTREL_COMPONENT(ExcuvatorHand2)
public:
    ExcuvatorHand2() = default;
    ExcuvatorHand2(const ExcuvatorHand2&) = default;

protected:
    float EndAngle() const override { return -40.0f; }
    float Fraction(float dt) const override { return dt; }
    float BandAngle(float v, float current) const override;
};
