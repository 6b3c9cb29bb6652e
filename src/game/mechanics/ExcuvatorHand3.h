#pragma once
/// The bucket worked with a position slider: 0 → 50° (tipped out) down to −80° (curled in)
/// at 1. It closes in on its end angle slowly (`speed` scales the fraction).

#include "game/mechanics/SliderJoint.h"

class ExcuvatorHand3 : public SliderJoint {
    KESTREL_COMPONENT(ExcuvatorHand3)
public:
    ExcuvatorHand3() = default;
    ExcuvatorHand3(const ExcuvatorHand3&) = default;

    /// Scales the fraction of the way to the end angle moved per frame.
    float speed = 0.01f;

    void Reflect(kestrel::Reflector& r) override;

protected:
    float EndAngle() const override { return -80.0f; }
    float Fraction(float dt) const override { return dt * speed; }
    float BandAngle(float v, float current) const override;
};
