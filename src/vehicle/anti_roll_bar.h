#pragma once
/// AntiRollBar: the bar across an axle that keeps a wheeled body from leaning in turns and on
/// side slopes. Every physics step, the difference between the two wheels' suspension travel
/// (as a share of their travel) times `stiffness` pushes the body down over the more extended
/// wheel and up over the more compressed one, at the wheels, where each is on the ground.
///
/// Scene set-up: on the object of the body's Rigidbody (or below it), with the axle's two
/// wheels filled in.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace kestrel {

class WheelCollider;

class AntiRollBar : public Behaviour {
    KESTREL_COMPONENT(AntiRollBar)
public:
    AntiRollBar() = default;
    AntiRollBar(const AntiRollBar&) = default;

    Ref<WheelCollider> leftWheel;
    Ref<WheelCollider> rightWheel;
    /// Newtons for the whole travel of difference.
    float stiffness = 20000.0f;

    /// Extension of a wheel's suspension, 0 compressed to 1 fully extended (1 off the ground).
    static float Extension(const WheelCollider& wheel);

    void FixedUpdate() override;
    void Reflect(Reflector& r) override;
};

}  // namespace kestrel
