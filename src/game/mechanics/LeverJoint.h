#pragma once
/// What the two self-centring lever joints share (ExcuvatorHand1, ExcuvatorPartMove2Drop): a
/// slider whose distance from its centre 0.5 sets the joint's turning rate. Released, the lever
/// springs back to the centre and the joint stands still.
///
/// Every frame: a released lever moves toward 0.5 by a fraction 10 × Δt; a held lever below
/// 0.5 turns the joint negatively while q.x is above −0.26, above 0.5 positively while q.x is
/// below the class's upper limit; then the rate for the next frame is chosen from the lever's
/// position (7 near the centre to 15 degrees per second at either end).

#include "engine/engine.h"

class LeverJoint : public kestrel::Behaviour {
public:
    /// The lever, 0..1; 0.5 is the rest position.
    kestrel::Ref<kestrel::Slider> SliderUPDown;
    /// The lever is released and returns to the centre.
    bool sliderUpdate = true;
    /// Turning rate chosen from the lever position, degrees per second.
    float speed = 0.0f;

    /// First frame: the lever at 0.5, released, rate 0.
    void Start() override;
    void Update() override;

    void BtnClickDown();
    void BtnClickUp();

    /// The rate the lever position `v` asks for; the centre itself keeps `current`.
    static float RateFor(float v, float current);

    void Reflect(kestrel::Reflector& r) override;

protected:
    LeverJoint() = default;
    LeverJoint(const LeverJoint&) = default;

    virtual float UpperLimit() const = 0;
    /// A lever that does nothing at all in this scene.
    virtual bool Inert() const { return false; }
};
