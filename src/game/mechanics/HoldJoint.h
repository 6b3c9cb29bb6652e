#pragma once
/// What the five hold-to-move arm joints share (ExcuvatorPart1Move, ExcuvatorPartMove2,
/// ExcuvatorPartMove3, ExcuvatorSandPart1Move, ExcuvatorSandPart3): two on-screen buttons turn
/// the joint while held, faster the longer they are held, and a direction indicator shows which
/// way it turns. Each class gives its limits, its indicator pairing, its button handlers and
/// the tutorial hints its timers drive.
///
/// Every frame: the hint timers; the negative turn (`ActiobBool`, by −`speed` × Δt while q.x is
/// above the lower limit); the positive turn (`ActiobBool2`, by +`speed2` × Δt while q.x is
/// below the upper limit); then the rates and the indicator. A held button adds 2 degrees per
/// second to its rate on every frame, so the first frame of a press does not move; releasing
/// both buttons stops the joint at once. With both held the negative branch wins the rates.

#include "engine/engine.h"

class HoldJoint : public kestrel::Behaviour {
public:
    /// Rates of the negative and positive turn, degrees per second.
    float speed = 0.0f;
    float speed2 = 0.0f;
    /// The button of the negative / positive turn is held.
    bool ActiobBool = false;
    bool ActiobBool2 = false;
    /// Direction indicator: exactly one is shown.
    kestrel::Ref<kestrel::GameObject> ForwardImage, NeutralImage, ReverseImage;
    /// Hint timers of the first and second button (seconds held × 3) and whether they run.
    bool starter = false;
    bool downstart = false;
    float counter = 0.0f;
    float downCounter = 0.0f;
    /// A hint has already been hidden.
    bool Once = false;
    bool downOnce = false;

    /// First frame: both flags false, both rates 0, the neutral indicator.
    void Start() override;
    void Update() override;

    void Reflect(kestrel::Reflector& r) override;

protected:
    HoldJoint() = default;
    HoldJoint(const HoldJoint&) = default;

    /// The hint table's actions for timers that have reached their thresholds.
    virtual void RunHintTimers() = 0;
    virtual float LowerLimit() const = 0;
    virtual float UpperLimit() const = 0;
    /// An extra guard on the negative turn (the container drop's block on the third joint).
    virtual bool NegativeTurnBlocked() const { return false; }
    /// Whether `ActiobBool` shows `ForwardImage` (and `ActiobBool2` `ReverseImage`), or the
    /// other way round.
    virtual bool FirstButtonShowsForward() const { return true; }

private:
    void ShowIndicator(const kestrel::Ref<kestrel::GameObject>& shown);
};
